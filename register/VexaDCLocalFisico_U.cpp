/*
 * Builds the lookup over the LOCALFISICO chart. The constructor hands TnDCPlano the query,
 * indexes, actions and code range, along with the names of the description, type and
 * classification columns. ConfigurarCampo then hooks the description field so that its displayed
 * text is rewritten per row.
 */
#include "VexaDCLocalFisico_U.h"

#include "TnClientDataSet.h"
#include "TnField.h"

// The query builds the description from the classification, two spaces, a marker (blank for type
// 1, '.' for type 2), two spaces and the description. Classification 1.01 with description Sala
// gives "1.01  .  Sala" for type 2. The first index sorts on this combined text within the
// company. Codes are accepted from 1 to 9999999999. The two actions differ only in the second
// being limited to module 4.
TVexaDCLocalFisico::TVexaDCLocalFisico(QObject *parent)
    : TnDCPlano(
          {.Tabela = QStringLiteral("LOCALFISICO"),
           .Caption = QStringLiteral("Local Físico"),
           .OrdemCaption = QStringLiteral("Local Físico"),
           .TipoObjeto = 2,
           .TipoForm = ntfConPersonalizado,
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Parceiro = QStringLiteral("VexaDMLocalFisico"),
           .Pacote = QStringLiteral("Pb"),
           .CommandText = QStringLiteral(
               "select CODIGOEMPRESA, CODIGOLOCALFISICO, TIPOLOCALFISICO, cast(CLASSIFLOCALFISICO || '  ' || case "
               "TIPOLOCALFISICO WHEN 1 then ' ' WHEN 2 then '.' end || '  ' || DESCRLOCALFISICO as varchar(90)) "
               "DESCRLOCALFISICO, CLASSIFLOCALFISICO from LOCALFISICO ORDER BY CodigoEmpresa, CodigoLocalFisico"),
           .Indices = {{QStringLiteral("Classificação / Descrição"), QStringLiteral("CODIGOEMPRESA;DESCRLOCALFISICO")},
                       {QStringLiteral("Local Físico"), QStringLiteral("CODIGOLOCALFISICO")}},
           .Form = QStringLiteral("TVexaFCLocalFisico"),
           .Acoes = {{.Categoria = QStringLiteral("01 Cadastros\\00 Consultas"),
                      .Caption = QStringLiteral("Local Físico"),
                      .Ordem = 5,
                      .Menu = false,
                      .Direito = false},
                     {.Categoria = QStringLiteral("01 Cadastros\\00 Consultas"),
                      .Caption = QStringLiteral("Local Físico"),
                      .Ordem = 5,
                      .Modulos = {4},
                      .Menu = false,
                      .Direito = false}},
           .Campos = {{.Campo = QStringLiteral("CODIGOLOCALFISICO"),
                       .Minimo = 1,
                       .Maximo = 9999999999LL,
                       .MensagemFaixa = QStringLiteral("Código do local físico inválido!")}}},
          {.Descricao = QStringLiteral("DESCRLOCALFISICO"),
           .Tipo = QStringLiteral("TIPOLOCALFISICO"),
           .Classificacao = QStringLiteral("CLASSIFLOCALFISICO")},
          parent)
{
}

void TVexaDCLocalFisico::ConfigurarCampo(TnField *campo)
{
    // The base setup runs first, so the handler assigned below replaces any text handler it left
    // on the description field.
    TnDCPlano::ConfigurarCampo(campo);
    // The name match ignores case, so the handler is attached whether the field is named
    // DESCRLOCALFISICO or descrlocalfisico.
    if (campo->FieldName().compare(QLatin1String("DESCRLOCALFISICO"), Qt::CaseInsensitive) == 0)
        campo->OnGetText = [](TnField *f, QString &texto, bool displayText) {
            nClientDataSetDESCRLOCALFISICOGetText(f, texto, displayText);
        };
}

// The displayText flag is ignored, so display and edit both get the same rewritten text.
void TVexaDCLocalFisico::nClientDataSetDESCRLOCALFISICOGetText(TnField *campo, QString &texto, bool)
{
    texto = campo->AsString();
    // An analytic row shows its marker as blanks; the stored text keeps it for the order.
    TnField *tipo = campo->DataSet()->FindField(QStringLiteral("TIPOLOCALFISICO"));
    // A missing TIPOLOCALFISICO field, or any type other than 2, leaves the stored text unchanged.
    if (tipo && tipo->AsInteger() == 2) {
        // Only the first "  .  " is replaced, and five spaces keep the width. "1.01  .  Sala"
        // becomes "1.01     Sala", matching a type 1 row.
        const qsizetype i = texto.indexOf(QLatin1String("  .  "));
        if (i >= 0)
            texto.replace(i, 5, QStringLiteral("     "));
    }
}

VEXA_REGISTRAR_CLASSE(TVexaDCLocalFisico);
