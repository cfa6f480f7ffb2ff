#pragma once
// The base of the small table modules that keep the suite's shared registers
// (companies, branches, chart of accounts, cost centres, people, histories,
// users): one table, its key and required fields, the selection that limits its
// rows, and, for maintenance modules, a menu entry. Lookups (kind 2) only read.
//
// Each module is registered under its class name and under the same name
// without the leading "T", the two spellings the other modules use; only the
// first one builds the menu action.

#include "TnDMClientDataSet.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

struct TnDeclaracaoSuite {
    QString Tabela;
    QString Caption;
    // 1 maintenance, 2 lookup.
    int TipoObjeto = 1;
    // Selection names that limit the rows ("CodigoEmpresa"); empty: every row.
    QString Selecao;
    // Instance name of the partner module (the lookup's register, or the reverse).
    QString Parceiro;
    // Menu category and order of a maintenance module; no category: no entry.
    QString Categoria;
    int Ordem = -1;
    QStringList Requeridos;
    // Values of a new row (the table's own defaults, which a new row does not get).
    QList<QPair<QString, QVariant>> Padroes;
    // The reading statement when it is not every column of the table.
    QString CommandText;
};

class TnDMTabelaSuite : public TnDMClientDataSet
{
    Q_OBJECT
public:
    explicit TnDMTabelaSuite(TnDeclaracaoSuite declaracao, QObject *parent = nullptr);

    const TnDeclaracaoSuite &Declaracao() const { return FDeclaracao; }

    int PegarTipoObjeto() const override { return FDeclaracao.TipoObjeto; }
    QString PegarVerificaSelecao() const override { return FDeclaracao.Selecao; }
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    void DataModuleCreate() override;
    // The form model holds the rows: the dataset is open once the form exists.
    void CriarForm() override;

protected:
    // A field error unless the field holds one of the values.
    void ExigirUmDe(const QString &campo, const QVariantList &valores, const QString &mensagem);

private:
    TnDeclaracaoSuite FDeclaracao;
};

// Registers Classe as "Classe" and as the name without its leading "T".
#define VEXA_REGISTRAR_SUITE(Classe)                                                                                   \
    VEXA_REGISTRAR_CLASSE(Classe);                                                                                     \
    static const TnRegistroClasse vexaRegistroSemT_##Classe(#Classe + 1, TnRegistroClasse::Fabrica<Classe>())
