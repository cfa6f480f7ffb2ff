// Speed of the legacy item account transfer tree on generated items: the
// period's last transfers of chains of three, each chain loaded back to its
// first item, by class name as vexa-job runs it, against its reference: one
// SELECT of the item rows the tree shows, read to the end.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchItemTransferQuery [--itens=N] [--encadeados=N]

#include "NesquemaAtualizacao.h"
#include "Npacotes.h"
#include "TnDMConexao.h"
#include "VexaBenchBanco.h"
#include "VexaBenchProcesso.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

namespace
{

int GItens = 100000;
int GEncadeados = 10000;

const QString SqlItens = QStringLiteral(
    "select P.CODIGOPATRIMONIOOBJCTB, P.CODIGOPATRIMONIOOBJCTBORI, P.CONTACTB, P.VALORPATRIMONIO, P.QUANTIDADE, "
    "P.PERCENTENCARGO, P.DATALCTOPAT, P.CODIGOESTAB, P.NUMEROITEM, P.NUMEROADICAO, PE.DESCRCONTA, O.DESCRPATRIMONIO "
    "from PATRIMONIOOBJCTB P "
    "join PLANOESPEC PE on PE.CODIGOEMPRESA = P.CODIGOEMPRESA and PE.CONTACTB = P.CONTACTB "
    "join PATRIMONIOOBJ O on O.CODIGOEMPRESA = P.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJ = P.CODIGOPATRIMONIOOBJ "
    "where P.CODIGOEMPRESA = :E and (P.CODIGOPATRIMONIOOBJCTBORI is not null or P.CODIGOPATRIMONIOOBJCTB in "
    "(select CODIGOPATRIMONIOOBJCTBORI from PATRIMONIOOBJCTB where CODIGOEMPRESA = :E))");

void ArvoreContas(benchmark::State &state)
{
    MedirPorNome(state, QStringLiteral("TVexaDPConsultaTransCCtb"),
                 {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                  {QStringLiteral("pDataInicial"), QStringLiteral("01/09/2026")},
                  {QStringLiteral("pDataFinal"), QStringLiteral("30/09/2026")}},
                 QStringLiteral("cdsObjeto"));
}

void ArvoreContasLeituraDireta(benchmark::State &state)
{
    MedirLeitura(state, SqlItens, {1}, 0);
}

BENCHMARK(ArvoreContas)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(ArvoreContasLeituraDireta)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv,
                     {{QStringLiteral("--itens"), &GItens}, {QStringLiteral("--encadeados"), &GEncadeados}});
    Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("transferenciasitens"));
        GerarItensComAlocacoes(banco.Conexao(), GItens);
        EncadearTransferenciasItens(banco.Conexao(), GItens, GEncadeados);
        NesquemaAtualizacao::AjustarGeradores(banco.Conexao());
        if (banco.PostgreSQL())
            banco.Conexao().Executar(QStringLiteral("analyze"));
        RodarBenchmarks(banco, GItens);
    }
    return 0;
}
