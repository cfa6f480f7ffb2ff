/*
 * Writes demonstration rows for one item merge. The three items are listed once in a local table.
 * Each pass of the first loop feeds one item through four TInsercao builders: the header, the
 * item, and its cost-centre and physical-location allocations. A second loop adds a write-off and
 * a merge link for the two source items only. The function is registered through VEXA_PASSO_DEMO.
 */
#include "NesquemaDemoKit.h"

#include "TnDMConexao.h"

namespace NesquemaDemo {
namespace {

// The item merge of February 2026: a monitor set and a workstation bought on
// 10/02 in the head office (account 204) are joined on 20/02 into item 45, as
// the merge writes it: the two items written off on 19/02 by the merge, the new
// header and item with their allocations, and the two merge links.
void AglutinacaoItensFevereiro2026(TnDMConexao &c)
{
    // The write-off falls the day before the merge. The sources' DATAFINALCRED and the write-off
    // rows both carry that date.
    const QDate compra = AMD(2026, 2, 10), aglutinacao = AMD(2026, 2, 20), baixa = AMD(2026, 2, 19);
    // cadastro stamps the source items' rows. gravacao stamps the merged item's rows and the
    // write-offs.
    const QDateTime cadastro(compra, QTime(14, 0)), gravacao(aglutinacao, QTime(16, 30));
    struct TItem {
        qint64 Codigo;
        qint64 NumeroItem;
        QDate Data;
        double Valor;
        const char *Descricao;
        QVariant Garantia;
        QVariant Baixado, TipoEntrada, FinalCred;
        QDateTime Gravacao;
    };
    // 1200.00 + 800.00 gives item 45's value of 2000.00. Only item 45 has a warranty date, an
    // entry type (4) and no credit end.
    const QList<TItem> itens{
        {43, 3, compra, 1200.00, "Monitores de 27 polegadas com suporte articulado", N, T("1"), N, baixa, cadastro},
        {44, 4, compra, 800.00, "Gabinete de estação de trabalho", N, T("1"), N, baixa, cadastro},
        {45, 5, aglutinacao, 2000.00, "Estação de trabalho completa", AMD(2027, 2, 20), T("0"), 4, N, gravacao},
    };
    TInsercao cabecalho(c, "PATRIMONIOOBJ", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJ", "TIPOPATRIMONIO", "DATALCTOPAT",
                                             "QUANTIDADE", "VALORPATRIMONIO", "DACONCREDITO", "DATAGARANTIA",
                                             "DESCRPATRIMONIO"});
    TInsercao item(c, "PATRIMONIOOBJCTB",
                   {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOPATRIMONIOOBJ", "CODIGOESTAB", "CONTACTB",
                    "NUMEROITEM", "NUMEROADICAO", "DATALCTOPAT", "QUANTIDADE", "VALORPATRIMONIO", "PERCENTENCARGO",
                    "VALORENCARGOACUM", "BAIXADO", "CODIGOUSUARIO", "DATAHORAUSUARIO", "ORIGEMDADO", "TIPOENTRADA",
                    "DATAFINALCRED"});
    // The empty third name is a placeholder, replaced below by the centre or location column. This
    // lets both allocation tables share one list.
    const QStringList alocacao{"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "", "DATALCTOPAT", "QUANTIDADE",
                               "VALORPATRIMONIO", "CODIGOUSUARIO", "DATAHORAUSUARIO"};
    QStringList colunasCentro = alocacao, colunasLocal = alocacao;
    colunasCentro[2] = QStringLiteral("CODIGOCENTROCUSTO");
    colunasLocal[2] = QStringLiteral("CODIGOLOCALFISICO");
    TInsercao centro(c, "PATRIMONIOOBJCCUSTO", colunasCentro), local(c, "PATRIMONIOOBJLFISICO", colunasLocal);
    for (const TItem &i : itens) {
        cabecalho.L({E, i.Codigo, 1, i.Data, 1, i.Valor, 1, i.Garantia, T(i.Descricao)});
        // Each item is its own header, since both codes are i.Codigo. All items use establishment
        // 1, account 204 and rate 20, with nothing accumulated. ORIGEMDADO is 1 for item 45 and 2
        // for the sources.
        item.L({E, i.Codigo, i.Codigo, 1, 204, i.NumeroItem, 0, i.Data, 1, i.Valor, 20, 0.00, i.Baixado, CodigoUsuario,
                i.Gravacao, i.Codigo == 45 ? 1 : 2, i.TipoEntrada, i.FinalCred});
        // All three items go to centre 13 and location 5, with their full quantity and value.
        centro.L({E, i.Codigo, 13, i.Data, 1, i.Valor, CodigoUsuario, i.Gravacao});
        local.L({E, i.Codigo, 5, i.Data, 1, i.Valor, CodigoUsuario, i.Gravacao});
    }
    TInsercao baixas(c, "PATRIMONIOOBJBAIXA",
                     {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "SEQ", "TIPOBAIXA",
                      "DATABAIXA", "QUANTIDADE", "VALORPATRIMONIO", "QUANTIDADEBAIXA", "VALORBAIXA", "SUMARIABAIXA",
                      "CODIGOUSUARIO", "DATAHORAUSUARIO", "ORIGEMDADO", "BAIXA", "DATAFINALCREDANT"});
    TInsercao grupo(c, "PATRIMONIOOBJGRUPO", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOPATRIMONIOOBJCTBORI"});
    // Only items 43 and 44 are written off. Each write-off removes its whole quantity of 1 and its
    // value, with TIPOBAIXA 4.
    for (const TItem &i : itens.mid(0, 2)) {
        baixas.L({E, 1, i.Codigo, 204, 1, 4, baixa, 1, i.Valor, 1, i.Valor, T("Baixa realizada por aglutinação."),
                  CodigoUsuario, gravacao, 1, 1, N});
        // The link names 45 as the merged item and the source as its origin.
        grupo.L({E, 45, i.Codigo});
    }
}
VEXA_PASSO_DEMO(AglutinacaoItensFevereiro2026, 3500);

} // namespace
} // namespace NesquemaDemo
