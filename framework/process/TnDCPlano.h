#pragma once
// The lookup of a chart (locations, groups): a table module declared as data
// whose rows show their classification, a marker for analytic rows and their
// description in one column ("Classificação / Descrição"), the kind as "S" for
// synthetic rows, the classification and the company hidden. A row saved by the
// chart's register is shown composed the same way.
//
//   TVexaDCPatGrupo::TVexaDCPatGrupo(QObject *parent)
//       : TnDCPlano({.Tabela = QStringLiteral("PATGRUPO"), ...},
//                   {.Descricao = QStringLiteral("DESCRICAO"), .Tipo = QStringLiteral("TIPO"),
//                    .Classificacao = QStringLiteral("CLASSIFICACAO")},
//                   parent) {}

#include "TnDMTabela.h"

struct TnColunasPlano {
    QString Descricao;
    // 1 synthetic, 2 analytic.
    QString Tipo;
    QString Classificacao;
};

class TnDCPlano : public TnDMTabela {
    Q_OBJECT
public:
    TnDCPlano(TnDeclaracaoTabela declaracao, TnColunasPlano colunas, QObject *parent = nullptr);

    void DataModuleCreate() override;
    void AntesConfigurar(QObject *form) override;
    void SincroCopiarDados(TnClientDataSet *origem) override;

private:
    void ConfigurarColunas();

    TnColunasPlano FColunas;
};
