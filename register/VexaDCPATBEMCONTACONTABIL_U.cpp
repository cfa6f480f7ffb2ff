/*
 * Sets up the grid table PATBEMCONTACONTABIL, whose rows tie an asset to an account, a cost centre
 * and a physical location over a date range, with a quantity and values. Campos builds the column
 * list, and the constructor passes it with the table settings to TnDMTabela. Rows are selected by
 * company and asset and ordered by their own code.
 */
#include "VexaDCPATBEMCONTACONTABIL_U.h"

namespace VexaPatBemContaContabil {

// A fresh list is returned on each call. The three code columns are hidden. CONTACTB takes its
// dictionary entry from CONTACTBIMOB rather than its own name. Each of the three lookups filters
// on its type column being 2.
QList<TnCampoTabela> Campos()
{
    // The one format string is shared by both value columns, so 1234567.5 shows as 1,234,567.50.
    // QUANTIDADE instead uses #0, so it is displayed and edited as a whole number.
    const QString formatoValor = QStringLiteral("###,###,###.00");
    return {{.Campo = QStringLiteral("CODIGOBEMCONTACONTABIL"),
             .Rotulo = QStringLiteral("Código Bem por Conta Contábil"),
             .Visivel = false},
            {.Campo = QStringLiteral("CODIGOORIGEM"), .Rotulo = QStringLiteral("Código Conta Contabil Origem"), .Visivel = false},
            {.Campo = QStringLiteral("CODIGOBEM"), .Visivel = false},
            // The lookups offer the analytic rows only, which the save accepts.
            {.Campo = QStringLiteral("CONTACTB"),
             .Dicionario = QStringLiteral("CONTACTBIMOB"),
             .RestricaoLookup = QStringLiteral("TIPOCONTA = 2")},
            {.Campo = QStringLiteral("CODIGOCENTROCUSTO"), .RestricaoLookup = QStringLiteral("TIPOCENTROCUSTO = 2")},
            {.Campo = QStringLiteral("CODIGOLOCALFISICO"), .RestricaoLookup = QStringLiteral("TIPOLOCALFISICO = 2")},
            {.Campo = QStringLiteral("DATAINICIAL"),
             .Rotulo = QStringLiteral("Data Inicial"),
             .Dica = QStringLiteral("Informe a data inicial em que o bem passará para a conta contábil")},
            {.Campo = QStringLiteral("DATAFINAL"), .Rotulo = QStringLiteral("Data Final")},
            {.Campo = QStringLiteral("QUANTIDADE"),
             .Rotulo = QStringLiteral(" Quantidade"),
             .Dica = QStringLiteral("Informe a quantidade do bem pertencente a conta contábil"),
             .FormatoExibicao = QStringLiteral("#0"),
             .FormatoEdicao = QStringLiteral("#0")},
            {.Campo = QStringLiteral("VALOR"),
             .Rotulo = QStringLiteral(" Valor"),
             .Dica = QStringLiteral("Informe o valor do bem pertencente a conta contábil"),
             .FormatoExibicao = formatoValor},
            {.Campo = QStringLiteral("VALORSOCIETARIO"),
             .Rotulo = QStringLiteral("Valor Societário a Depreciar"),
             .FormatoExibicao = formatoValor}};
}

} // namespace VexaPatBemContaContabil

// The grid is filtered on CODIGOEMPRESA and CODIGOBEM together. Its actions come from a single
// template through Nmenu::UmaPorModulo, hidden from the menu and with Direito false.
TVexaDCPATBEMCONTACONTABIL::TVexaDCPATBEMCONTACONTABIL(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("PATBEMCONTACONTABIL"),
                  .Caption = QStringLiteral("Conta Contabil"),
                  .TipoObjeto = 2,
                  .TipoForm = ntfConGrid,
                  .Selecao = QStringLiteral("CODIGOEMPRESA;CODIGOBEM"),
                  .Parceiro = QStringLiteral("VexaDMPATBEMCONTACONTABIL"),
                  .Pacote = QStringLiteral("Pb"),
                  .Ordem = QStringLiteral("CODIGOBEMCONTACONTABIL"),
                  .Acoes = Nmenu::UmaPorModulo({.Categoria = QStringLiteral("01 Cadastros\\00 Consultas"),
                                                .Caption = QStringLiteral("Patrimonio por Conta Contabil"),
                                                .Ordem = 10,
                                                .Menu = false,
                                                .Direito = false}),
                  .Campos = VexaPatBemContaContabil::Campos()},
                 parent)
{
    // OnLine is set in the body, after TnDMTabela has finished construction, so this value
    // replaces whatever the base left.
    OnLine = false;
}

VEXA_REGISTRAR_CLASSE(TVexaDCPATBEMCONTACONTABIL);
