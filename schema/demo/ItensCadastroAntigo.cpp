/*
 * Extends company E's item model for February 2026. It adds item 11 under header 2 with one
 * cost-centre and one location allocation, records the sale of item 5 and flags that item as
 * written off, and links item 1 from LCTOBEM. The two allocation column lists come from one
 * template whose third entry is replaced per table.
 */
#include "NesquemaDemoKit.h"

#include "SqlExecucao.h"
#include "TnDMConexao.h"

namespace NesquemaDemo {
namespace {

// The item register in February 2026: item 11, the drill press moved to the
// Joinville branch's account row of header 2 (the header keeps its value), the
// sale of item 5 (the printer) and a CIAP asset linked to item 1, which keeps
// item 1 from being deleted.
void ItensCadastroAntigo(TnDMConexao &c)
{
    const QDateTime gravacao(AMD(2026, 2, 5), QTime(10, 15));
    const QDate aquisicao = AMD(2026, 2, 3);
    // Item 11 hangs on header 2 in establishment 2; the header row is not updated, so its value
    // stays as ItensAntigos wrote it.
    TInsercao(c, "PATRIMONIOOBJCTB",
              {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOPATRIMONIOOBJ", "CODIGOESTAB", "CONTACTB",
               "NUMEROITEM", "NUMEROADICAO", "DATALCTOPAT", "QUANTIDADE", "VALORPATRIMONIO", "PERCENTENCARGO",
               "VALORENCARGOACUM", "BAIXADO", "CODIGOUSUARIO", "DATAHORAUSUARIO", "ORIGEMDADO", "TIPOENTRADA"})
        .L({E, 11, 2, 2, 201, 1, 0, aquisicao, 1, 9300.00, 10, 0.00, T("0"), CodigoUsuario, gravacao, 2, 1});
    const QStringList alocacao{"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "", "DATALCTOPAT", "QUANTIDADE",
                               "VALORPATRIMONIO", "CODIGOUSUARIO", "DATAHORAUSUARIO"};
    // Slot 2 is the empty placeholder in alocacao; each copy fills it with its own key column.
    QStringList centro = alocacao, local = alocacao;
    centro[2] = QStringLiteral("CODIGOCENTROCUSTO");
    local[2] = QStringLiteral("CODIGOLOCALFISICO");
    TInsercao(c, "PATRIMONIOOBJCCUSTO", centro).L({E, 11, 32, aquisicao, 1, 9300.00, CodigoUsuario, gravacao});
    TInsercao(c, "PATRIMONIOOBJLFISICO", local).L({E, 11, 16, aquisicao, 1, 9300.00, CodigoUsuario, gravacao});

    const QDate venda = AMD(2026, 2, 5);
    // The quantity and value written off equal the whole of item 5, 1 unit and 6900.00.
    TInsercao(c, "PATRIMONIOOBJBAIXA",
              {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "SEQ", "TIPOBAIXA", "DATABAIXA",
               "QUANTIDADE", "VALORPATRIMONIO", "QUANTIDADEBAIXA", "VALORBAIXA", "SUMARIABAIXA", "CODIGOUSUARIO",
               "DATAHORAUSUARIO", "ORIGEMDADO", "BAIXA"})
        .L({E, 1, 5, 204, 1, 1, venda, 1, 6900.00, 1, 6900.00, T("Venda da impressora multifuncional"), CodigoUsuario,
            gravacao, 1, 1});
    // The write-off row alone leaves item 5's BAIXADO and DATAFINALCRED unchanged; this statement
    // sets them, the latter to the sale date.
    SqlExecucao::TComando(c, QStringLiteral("UPDATE PATRIMONIOOBJCTB SET BAIXADO = '1', DATAFINALCRED = :D "
                                            "WHERE CODIGOEMPRESA = :E AND CODIGOPATRIMONIOOBJCTB = 5"))
        .Executar({venda, E});

    // Row 9001 of establishment 1 points at item 1.
    TInsercao(c, "LCTOBEM", {"CODIGOEMPRESA", "CHAVELCTOBEM", "CODIGOESTAB", "DESCRBEM", "CODIGOPATRIMONIOOBJCTB"})
        .L({E, 9001, 1, T("Fresadora ferramenteira universal"), 1});
}
VEXA_PASSO_DEMO(ItensCadastroAntigo, 2000);

} // namespace
} // namespace NesquemaDemo
