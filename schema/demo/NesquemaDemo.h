#pragma once
// Demo data: one company with two branches and its settings, charts of accounts,
// cost centres, locations and groups, histories, suppliers, fiscal documents,
// about twenty assets with additions, depreciation configurations and allocations,
// and a few items of the older item model with their allocations.

#include <QList>
#include <QPair>
#include <QString>

class TnDMConexao;

namespace NesquemaDemo {

// The company of the demo data.
constexpr int CodigoEmpresa = 1;
// The user code that the demo rows carry (the first administrator's).
constexpr int CodigoUsuario = 1;

// A step of the demo data (a function of its own, registered with
// VEXA_PASSO_DEMO, NesquemaDemoKit.h): its name and order key.
struct TPasso {
    QString Nome;
    int Ordem = 0;
    void (*Funcao)(TnDMConexao &) = nullptr;
};
// The registered steps in the order they run.
QList<TPasso> Passos();

// Loads the demo data: every step, in one transaction, then moves the
// generators past its keys.
// Raises EnErro unless the schema is current and holds no company yet.
void Carregar(TnDMConexao &conexao);

// Rows per table of the schema, for the tables that hold any, in description order.
QList<QPair<QString, qint64>> Contagens(TnDMConexao &conexao);

} // namespace NesquemaDemo
