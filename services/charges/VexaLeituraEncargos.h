#pragma once
// Small helpers of the charge services' database layer: values read from the
// engine as numbers and dates, and the company settings the engine needs.

#include <QDate>
#include <QVariant>

class TnDMConexao;

namespace VexaLeituraEncargos {

// NULL gives 0 / a null date; texts (SQLite) are parsed.
qint64 Inteiro(const QVariant &v);
double Numero(const QVariant &v);
QDate Data(const QVariant &v);

// CFGEMPRESAPAT.CONTROLEENCARGO of the company: 1 useful life (also when the
// company has no settings), 2 residual value.
int ControleEncargoEmpresa(TnDMConexao &conexao, int codigoEmpresa);
// The last day of the company's posted periods (any branch); null when none.
QDate DataUltimaContabilizacaoEmpresa(TnDMConexao &conexao, int codigoEmpresa);

} // namespace VexaLeituraEncargos
