/*
 * Declares the write-off operations lookup and the declaration builder that the operation lookups
 * share. The dictionary entry, built when the file loads, makes the field CODIGOCONTROLEBAIXA a
 * lookup into this class, matched on CODIGOCONTROLEOPERACAO and showing SUMARIABAIXA. Consulta
 * fills in the table, the company selection, the action and two leading fields, then appends the
 * caller's fields. The constructor gives it the join of operation, write-off and allocation rows.
 */
#include "VexaDCPATCONTROLEBAIXA_U.h"

#include "Nutildicionario.h"

namespace {

// The operation is chosen in this lookup.
const TnRegistroDicionario vexaDicionarioTVexaDCPATCONTROLEBAIXA({
    {.Nome = QStringLiteral("CODIGOCONTROLEBAIXA"),
     .Tipo = ftLargeint,
     .Rotulo = QStringLiteral("Código do Controle da Baixa"),
     .ClasseLookup = QStringLiteral("TVexaDCPATCONTROLEBAIXA"),
     .CamposChaveLookup = QStringLiteral("CODIGOCONTROLEOPERACAO"),
     .CampoResultadoLookup = QStringLiteral("SUMARIABAIXA")},
});

} // namespace

namespace VexaControleOperacao {

// CODIGOEMPRESA (hidden) and CODIGOBEM (required) always come first, followed by `campos` in the
// order given.
TnDeclaracaoTabela Consulta(const QString &comando, const QList<TnCampoTabela> &campos)
{
    return {.Tabela = QStringLiteral("PATCONTROLEOPERACAO"),
            .Caption = QStringLiteral("Controle Operação"),
            .TipoObjeto = 2,
            .TipoForm = ntfConGrid,
            .Selecao = QStringLiteral("CodigoEmpresa"),
            .CommandText = comando,
            .PodeAlterarChave = false,
            .Acoes = {{.Categoria = QStringLiteral("30 Movimentação"),
                       .Caption = QStringLiteral("Controle Operação"),
                       .Ordem = 10,
                       .Menu = false,
                       .Direito = false}},
            .Campos = QList<TnCampoTabela>{{.Campo = QStringLiteral("CODIGOEMPRESA"), .Visivel = false},
                                           {.Campo = QStringLiteral("CODIGOBEM"), .Requerido = true}}
                      + campos};
}

} // namespace VexaControleOperacao

// Each operation joins its write-off rows by CODIGOCONTROLEBAIXA, and each write-off joins its
// allocation, which supplies the company and the asset. An operation that wrote off two
// allocations therefore gives two lines. Lines are ordered by asset, then by operation.
TVexaDCPATCONTROLEBAIXA::TVexaDCPATCONTROLEBAIXA(QObject *parent)
    : TnDMTabela(VexaControleOperacao::Consulta(
                     QStringLiteral("select P.CODIGOEMPRESA, P.CODIGOBEM ,C.CODIGOCONTROLEOPERACAO ,B.DATABAIXA "
                                    ",B.QUANTIDADE ,B.VALOR, B.SUMARIABAIXA from PATCONTROLEOPERACAO C join "
                                    "PATBAIXABEMCONTACONTABIL B on B.CODIGOCONTROLEBAIXA = C.CODIGOCONTROLEOPERACAO "
                                    "JOIN PATBEMCONTACONTABIL P ON B.CODIGOBEMCONTACONTABIL = "
                                    "P.CODIGOBEMCONTACONTABIL ORDER BY P.CODIGOBEM ,C.CODIGOCONTROLEOPERACAO"),
                     {{.Campo = QStringLiteral("DATABAIXA"), .Rotulo = QStringLiteral("Data da Baixa"),
                       .Requerido = true},
                      {.Campo = QStringLiteral("QUANTIDADE"), .Rotulo = QStringLiteral("Quantidade "),
                       .Requerido = true},
                      {.Campo = QStringLiteral("VALOR"), .Rotulo = QStringLiteral("Valor da Baixa"),
                       .FormatoExibicao = QStringLiteral("###,###,##0.00"), .Requerido = true},
                      {.Campo = QStringLiteral("SUMARIABAIXA"), .Rotulo = QStringLiteral("Sumária da Baixa"),
                       .Requerido = true}}),
                 parent)
{
    OnLine = false;
}

VEXA_REGISTRAR_CLASSE(TVexaDCPATCONTROLEBAIXA);
