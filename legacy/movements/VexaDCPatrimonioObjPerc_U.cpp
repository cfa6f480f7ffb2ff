/*
 * Describes the lookup of the items' charge percentages (PATRIMONIOOBJPERC) entirely as a
 * TnDMTabela description. Its rows are selected by company and ordered by company, item and start
 * date. Its fields come from VexaPercentuaisItem::Campos(), so it shows whatever that shared list
 * defines.
 */
#include "VexaDCPatrimonioObjPerc_U.h"

#include "VexaPercentuaisItem.h"

// The key cannot be altered from this lookup. Its single action sits fourth under the item
// queries, with Menu and Direito false. Parceiro names VexaDMPatrimonioObjPerc as its register.
TVexaDCPatrimonioObjPerc::TVexaDCPatrimonioObjPerc(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("PATRIMONIOOBJPERC"),
                  .Caption = QStringLiteral("Percentuais de Encargo"),
                  .OrdemCaption = QStringLiteral("Percentual"),
                  .TipoObjeto = 2,
                  .TipoForm = ntfConGrid,
                  .Selecao = QStringLiteral("CodigoEmpresa"),
                  .Parceiro = QStringLiteral("VexaDMPatrimonioObjPerc"),
                  .Ordem = QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJCTB;DATAINICIAL"),
                  .PodeAlterarChave = false,
                  .Acoes = {{.Categoria = QStringLiteral("Antigo Patrimonial\\02 Movimentos\\01 Item\\00 Consultas"),
                             .Caption = QStringLiteral("Percentuais de Encargo"),
                             .Ordem = 4,
                             .Menu = false,
                             .Direito = false}},
                  .Campos = VexaPercentuaisItem::Campos()},
                 parent)
{
}

VEXA_REGISTRAR_CLASSE(TVexaDCPatrimonioObjPerc);
