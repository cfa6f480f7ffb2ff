#pragma once
// The database side of the item charge balance (VexaSaldoEncargo): the chart of
// one dimension, the branches, the items' movement rows and the period's charges
// of the detail, each in one statement per run. Reads only.

#include "VexaSaldoEncargo.h"

#include <QDate>
#include <QString>
#include <vector>

namespace VexaSaldoEncargoBD {

using namespace VexaSaldoEncargo;

// The three plans a balance is given by.
enum class TDimensao { Conta, CentroCusto, LocalFisico };

// The run's choices; the texts are inclusion texts (empty: all).
struct TFiltros {
    int Empresa = 0;
    QString Itens;
    QString Filiais;
    QString Codigos;
    QString Classif;
    QDate Inicio;
    QDate Fim;
};

// The chart rows the filters choose, in "CLASSIF;TIPO;CODIGO" order: with items
// chosen, only the codes holding them.
std::vector<TPlano> PlanoEscolhido(TDimensao d, const TFiltros &f);
// The company's whole chart.
std::vector<TPlano> Plano(TDimensao d, int empresa);
// The company's branches the filter keeps, by code.
std::vector<TFilial> Filiais(const TFiltros &f);
// The movement rows of the items, in item then code order: items dated up to
// the final date and without a write-off on or before it, each with its charges
// under the code; `codigos` (an inclusion text) limits the codes read. For cost
// centres and locations one row per item and code, with the value of the
// item's latest allocation row to that code up to the final date.
std::vector<TMovimento> Movimentos(TDimensao d, const TFiltros &f, const QString &codigos);
// The period's charges of the cost centres or locations, with the item's
// account, for items not written off on or before the final date whose account
// bears charges.
std::vector<TEncargoDetalhe> EncargosDetalhe(TDimensao d, const TFiltros &f);

} // namespace VexaSaldoEncargoBD
