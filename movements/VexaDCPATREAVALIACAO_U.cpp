/*
 * Declares and registers the lookup of residual value changes. A dictionary entry built when the
 * file loads makes the field CODIGOREAVALIACAO a lookup into this class, matched on the same key
 * and showing the change's DATA.
 */
#include "VexaDCPATREAVALIACAO_U.h"

#include "Nutildicionario.h"

namespace
{

// The change is chosen in this lookup.
const TnRegistroDicionario vexaDicionarioTVexaDCPATREAVALIACAO({
    {.Nome = QStringLiteral("CODIGOREAVALIACAO"),
     .Tipo = ftLargeint,
     .Rotulo = QStringLiteral("Código Reavaliação"),
     .ClasseLookup = QStringLiteral("TVexaDCPATREAVALIACAO"),
     .CamposChaveLookup = QStringLiteral("CODIGOREAVALIACAO"),
     .CampoResultadoLookup = QStringLiteral("DATA")},
});

} // namespace

// Each change reaches its asset through its configuration: PATREAVALIACAO joins PATCFGBEM by
// CODIGOCFGBEM, then PATBEM by CODIGOBEM. That asset row supplies the company for the selection
// and the description. Inner joins drop a change whose configuration or asset row is not found.
// Rows are ordered by asset, then date, so each asset's changes appear oldest first, with the old
// value, the new value and the charge residual value beside each.
TVexaDCPATREAVALIACAO::TVexaDCPATREAVALIACAO(QObject *parent)
    : TnDMTabela(
          {.Tabela = QStringLiteral("PATREAVALIACAO"),
           .Caption = QStringLiteral("Reavaliação Societária"),
           .TipoObjeto = 2,
           .TipoForm = ntfConGrid,
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .CommandText = QStringLiteral(
               "select B.CODIGOEMPRESA, C.CODIGOBEM, B.DESCRISAO, R.CODIGOREAVALIACAO, R.CODIGOCFGBEM, R.DATA, "
               "R.VALORANTIGO, R.VALORNOVO, R.VALORRESIDUALENCARGO from PATREAVALIACAO R "
               "join PATCFGBEM C on C.CODIGOCFGBEM = R.CODIGOCFGBEM join PATBEM B on B.CODIGOBEM = C.CODIGOBEM "
               "order by C.CODIGOBEM, R.DATA"),
           .PodeAlterarChave = false,
           .Acoes = {{.Categoria = QStringLiteral("01 Cadastros\\Consultas"),
                      .Caption = QStringLiteral("Reavaliação Societária"),
                      .Menu = false,
                      .Direito = false}},
           .Campos = {{.Campo = QStringLiteral("CODIGOEMPRESA"), .Visivel = false},
                      {.Campo = QStringLiteral("CODIGOBEM"), .Requerido = true},
                      {.Campo = QStringLiteral("DESCRISAO"), .Requerido = true},
                      {.Campo = QStringLiteral("CODIGOREAVALIACAO"),
                       .Rotulo = QStringLiteral("Código Reavaliação")},
                      {.Campo = QStringLiteral("CODIGOCFGBEM"),
                       .Rotulo = QStringLiteral("Codigo Configuração Bem")},
                      {.Campo = QStringLiteral("DATA"),
                       .Rotulo = QStringLiteral("Data da Reavaliação"),
                       .Dicionario = QStringLiteral("DICDATA")},
                      {.Campo = QStringLiteral("VALORANTIGO"),
                       .Rotulo = QStringLiteral("Valor Antigo")},
                      {.Campo = QStringLiteral("VALORNOVO"), .Rotulo = QStringLiteral("Valor Novo")},
                      {.Campo = QStringLiteral("VALORRESIDUALENCARGO"),
                       .Rotulo = QStringLiteral("Valor Residual Encargo")}}},
          parent)
{
    OnLine = false;
}

VEXA_REGISTRAR_CLASSE(TVexaDCPATREAVALIACAO);
