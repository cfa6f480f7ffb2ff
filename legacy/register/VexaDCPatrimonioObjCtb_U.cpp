/*
 * Declares the lookup grid over PATRIMONIOOBJCTB, shown in the TnFrmConGridInativo form, with two
 * menu entries built by AcaoItem and the labels, hints, ranges and lookup of its fields. Its
 * command left-joins PATRIMONIOOBJ for the description and date. Once a form is configured,
 * DepoisConfigurar marks rows whose Baixado is 1 as the inactive ones and filters them out at once
 * if the data set is already open. The class is registered by name at the end.
 */
#include "VexaDCPatrimonioObjCtb_U.h"

#include "TnClientDataSet.h"

namespace {

// Both entries share the caption "Item", order 1 and the Menu and Direito flags set false; only
// the category and the module vary, module 12 for the item consults and module 4 for the write-off
// consult.
TnAcaoMenu AcaoItem(const char *categoria, int modulo)
{
    // The category is read as UTF-8 because it may hold non-ASCII text, such as the "Saídas" path.
    return {.Categoria = QString::fromUtf8(categoria),
            .Caption = QStringLiteral("Item"),
            .Ordem = 1,
            .Modulos = {modulo},
            .Menu = false,
            .Direito = false};
}

} // namespace

TVexaDCPatrimonioObjCtb::TVexaDCPatrimonioObjCtb(QObject *parent)
    : TnDMTabela(
          {.Tabela = QStringLiteral("PATRIMONIOOBJCTB"),
           .Caption = QStringLiteral("Item"),
           .OrdemCaption = QStringLiteral("Item"),
           .TipoObjeto = 2,
           .TipoForm = ntfConPersonalizado,
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Parceiro = QStringLiteral("VexaDMPatrimonioObjCtb"),
           .Pacote = QStringLiteral("Pb"),
           // The description and the acquisition date are the header's (a
           // transfer row shows its header's date); a row without header shows
           // no description.
           .CommandText = QStringLiteral(
               "select POC.CODIGOEMPRESA, POC.CODIGOPATRIMONIOOBJ, POC.CODIGOPATRIMONIOOBJCTB, PO.DESCRPATRIMONIO, "
               "POC.CODIGOESTAB, POC.CONTACTB, PO.DATALCTOPAT, POC.NUMERONF, POC.QUANTIDADE, POC.VALORPATRIMONIO, "
               "POC.CONTACTBENCARGO, POC.BAIXADO from PATRIMONIOOBJCTB POC left join PATRIMONIOOBJ PO on "
               "PO.CODIGOEMPRESA = POC.CODIGOEMPRESA and PO.CODIGOPATRIMONIOOBJ = POC.CODIGOPATRIMONIOOBJ "
               "order by POC.CODIGOEMPRESA, POC.CODIGOPATRIMONIOOBJCTB"),
           .PodeAlterarChave = false,
           .Form = QStringLiteral("TnFrmConGridInativo"),
           .Acoes = {AcaoItem("Antigo Patrimonial\\02 Movimentos\\01 Item\\00 Consultas", 12),
                     AcaoItem("Antigo Patrimonial\\02 Movimentos\\20 Saídas\\01 Baixar Item\\00 Consulta Item", 4)},
           .Campos = {{.Campo = QStringLiteral("CODIGOPATRIMONIOOBJ"), .Visivel = false},
                      {.Campo = QStringLiteral("DESCRPATRIMONIO"), .Rotulo = QStringLiteral("Descrição")},
                      {.Campo = QStringLiteral("DATALCTOPAT"),
                       .Rotulo = QStringLiteral("Data de Aquisição"),
                       .Dica = QStringLiteral("Informe a data de aquisição do item.")},
                      {.Campo = QStringLiteral("NUMERONF"), .Rotulo = QStringLiteral("Número da NF")},
                      {.Campo = QStringLiteral("QUANTIDADE"),
                       .Rotulo = QStringLiteral("Quantidade"),
                       .Minimo = 1,
                       .Maximo = 999999999,
                       .MensagemFaixa = QStringLiteral("Quantidade inválida!")},
                      {.Campo = QStringLiteral("VALORPATRIMONIO"),
                       .Rotulo = QStringLiteral("Valor do Item"),
                       .FormatoExibicao = QStringLiteral("#,##0.00")},
                      {.Campo = QStringLiteral("CONTACTBENCARGO"),
                       .Rotulo = QStringLiteral("Conta Contábil Encargo"),
                       .CamposChaveLookup = QStringLiteral("CONTACTB"),
                       .Ajustar = [](TnDefinicaoCampo &d) { d.ClasseLookup = QStringLiteral("TLanzaDCPlanoEspec"); }},
                      {.Campo = QStringLiteral("BAIXADO"),
                       .Rotulo = QStringLiteral("Baixado"),
                       .Lista = QStringLiteral("Não=0;Sim=1")}}},
          parent)
{
    // Qualified by POC, the alias the command gives PATRIMONIOOBJCTB, because both joined tables
    // have a CODIGOEMPRESA column.
    DefAdic().Ordem = QStringLiteral("POC.CodigoEmpresa, POC.CodigoPatrimonioObjCtb");
}

void TVexaDCPatrimonioObjCtb::DepoisConfigurar(QObject *form)
{
    // The base configuration runs first, so the inactive filter set below is not overwritten by
    // it.
    TnDMTabela::DepoisConfigurar(form);
    FiltroInativos().SetTipo(2);
    FiltroInativos().SetCampoString(QStringLiteral("Baixado"));
    FiltroInativos().SetFiltroString(QStringLiteral("1"));
    // Applied only when the data set is already open; a closed one has no rows to filter yet.
    if (nClientDataSet()->Active())
        FiltroInativos().Aplicar(nClientDataSet());
}

VEXA_REGISTRAR_CLASSE(TVexaDCPatrimonioObjCtb);
