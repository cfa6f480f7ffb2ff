/*
 * Shows and maintains the calculated periods per company, ordered by initial date, with labels for
 * the two dates. The constructor is its only code. The class is registered so it can be opened
 * without a menu entry.
 */
#include "VexaDMPeriodoApuradoPat_U.h"

TVexaDMPeriodoApuradoPat::TVexaDMPeriodoApuradoPat(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("PERIODOAPURADOPAT"),
                  .Caption = QStringLiteral("Período Apurado"),
                  .Selecao = QStringLiteral("CodigoEmpresa"),
                  .Ordem = QStringLiteral("CODIGOEMPRESA;DATAINICIAL"),
                  .Acoes = {{.Categoria = QStringLiteral("Outros"),
                             .Caption = QStringLiteral("Período Apurado"),
                             .Menu = false}},
                  .Campos = {{.Campo = QStringLiteral("DATAINICIAL"), .Rotulo = QStringLiteral("Data Inicial")},
                             {.Campo = QStringLiteral("DATAFINAL"), .Rotulo = QStringLiteral("Data Final")}}},
                 parent)
{
}

VEXA_REGISTRAR_CLASSE(TVexaDMPeriodoApuradoPat);
