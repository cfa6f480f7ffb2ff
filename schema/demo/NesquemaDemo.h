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

// Loads the demo data in one transaction and moves the generators past its keys.
// Raises EnErro unless the schema is current and holds no company yet.
void Carregar(TnDMConexao &conexao);

// Rows per table of the schema, for the tables that hold any, in description order.
QList<QPair<QString, qint64>> Contagens(TnDMConexao &conexao);

} // namespace NesquemaDemo
