#include "NesquemaDemoKit.h"

#include "SqlExecucao.h"
#include "TnDMConexao.h"

namespace NesquemaDemo
{
namespace
{

// The item transfers of February 2026, as the transfer processes write them:
// the milling machine (item 1) moved from the machining line (location 7) to
// the machine house (9) on 10/02; one of the two drill presses (item 2) moved
// to the furniture account 202 on 12/02: item 41 in account 202, item 42 what
// stays in account 201, both on header 2 with their share of the accumulated
// charge and the charge of 2026 up to the transfer, allocated where item 2 was,
// and item 2 written off by transfer.
void TransferenciasItensFevereiro2026(TnDMConexao &c)
{
    const QDateTime gravacao(AMD(2026, 2, 12), QTime(14, 20));
    TInsercao(c, "PATRIMONIOOBJLFISICO",
              {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOLOCALFISICO", "DATALCTOPAT", "CODIGOPESSOA",
               "NUMERONF", "QUANTIDADE", "VALORPATRIMONIO", "CODIGOUSUARIO", "DATAHORAUSUARIO",
               "CODIGOLOCALFISICOORIG"})
        .L({E, 1, 9, AMD(2026, 2, 10), N, N, 1, 74000.00, CodigoUsuario, gravacao, 7});

    const QDate transferencia = AMD(2026, 2, 12);
    TInsercao(c, "PATRIMONIOOBJCTB",
              {"CODIGOEMPRESA",
               "CODIGOPATRIMONIOOBJCTB",
               "CODIGOPATRIMONIOOBJ",
               "CODIGOESTAB",
               "CONTACTB",
               "NUMEROITEM",
               "NUMEROADICAO",
               "DATALCTOPAT",
               "CODIGOPESSOA",
               "NUMERONF",
               "QUANTIDADE",
               "VALORPATRIMONIO",
               "PERCENTENCARGO",
               "VALORENCARGOACUM",
               "CODIGOUSUARIO",
               "DATAHORAUSUARIO",
               "ORIGEMDADO",
               "CODIGOPATRIMONIOOBJCTBORI",
               "BAIXADO",
               "TIPOENTRADA",
               "DATAINICIALCRED",
               "DATAFINALCRED"})
        .L({E,        41, 2, 1,      202, 1, 0, transferencia, N, N, 1, 9300.00, 10, 5923.21, CodigoUsuario,
            gravacao, 1,  2, T("0"), 3,   N, N})
        .L({E,        42, 2, 1,      201, 2, 0, transferencia, 101, 2398, 1, 9300.00, 10, 5923.21, CodigoUsuario,
            gravacao, 1,  2, T("0"), 3,   N, N});
    for (const char *tabela : {"PATRIMONIOOBJCCUSTO", "PATRIMONIOOBJLFISICO"}) {
        const bool centro = QByteArray(tabela).endsWith("CCUSTO");
        TInsercao alocacao(c, tabela,
                           {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB",
                            centro ? "CODIGOCENTROCUSTO" : "CODIGOLOCALFISICO", "DATALCTOPAT", "QUANTIDADE",
                            "VALORPATRIMONIO", "CODIGOUSUARIO", "DATAHORAUSUARIO"});
        for (const int item : {41, 42})
            alocacao.L({E, item, centro ? 22 : 8, transferencia, 1, 9300.00, CodigoUsuario, gravacao});
    }
    TInsercao(c, "PATRIMONIOOBJBAIXA",
              {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "SEQ", "TIPOBAIXA", "DATABAIXA",
               "QUANTIDADE", "VALORPATRIMONIO", "QUANTIDADEBAIXA", "VALORBAIXA", "SUMARIABAIXA", "CODIGOUSUARIO",
               "DATAHORAUSUARIO", "ORIGEMDADO", "BAIXA"})
        .L({E, 1, 2, 201, 1, 3, transferencia, 2, 18600.00, 2, 18600.00,
            T("Baixa realizada por transferência de conta contábil."), CodigoUsuario, gravacao, 1, 1});
    SqlExecucao::TComando(c, QStringLiteral("UPDATE PATRIMONIOOBJCTB SET BAIXADO = '1', DATAFINALCRED = :D "
                                            "WHERE CODIGOEMPRESA = :E AND CODIGOPATRIMONIOOBJCTB = 2"))
        .Executar({transferencia, E});
}
VEXA_PASSO_DEMO(TransferenciasItensFevereiro2026, 3450);

} // namespace
} // namespace NesquemaDemo
