// Speed of the write-offs and acquisitions queries over generated assets of one
// company in two books (a tenth of them partly sold in 2025, with the charges the
// sale writes): each query by name, against its reference, one SELECT of the
// rows it reads, read to the end. SQLite in a temporary file by default;
// PostgreSQL when VEXA_DB (or --db) names a server.
//
//   ./build/bin/VexaBenchConsultasPeriodo [--bens=N]

#include "Ndireito.h"
#include "NesquemaAtualizacao.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMPowerParamGrid.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaBenchProcesso.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace
{

int GBens = 100000;

// Every tenth asset sells half of its allocation in 2025: one operation, the
// write-off row and the sale's charge in each book.
void GerarBaixas(TnDMConexao &c, int bens)
{
    TnTransacao t(&c);
    TnBulkInsert operacao(QStringLiteral("PATCONTROLEOPERACAO"), {"CODIGOCONTROLEOPERACAO", "DATAOPERACAO"}, &c);
    TnBulkInsert baixa(QStringLiteral("PATBAIXABEMCONTACONTABIL"),
                       {"CODIGOBAIXABEMCONTACONTABIL", "CODIGOBEMCONTACONTABIL", "DATABAIXA", "QUANTIDADE", "VALOR",
                        "TIPOBAIXA", "SUMARIABAIXA", "CODIGOCONTROLEBAIXA"},
                       &c);
    TnBulkInsert encargo(QStringLiteral("PATENCCONTACONTABIL"),
                         {"CODIGOENCCONTACONTABIL", "CODIGOBEM", "CODIGOEMPRESA", "CODIGOESTAB", "CONTACTB",
                          "DATAINICIAL", "DATAFINAL", "VALOR", "TIPOENCARGO", "TIPODEPRECIACAO", "TIPOCONFIGURACAO"},
                         &c);
    qint64 codigoEncargo = 100000000;
    for (int i = 10; i <= bens; i += 10) {
        const qint64 b = i;
        const QDate data(2025, 1 + i % 12, 1 + i % 28);
        const double valor = 1000.0 + (i % 97) * 137.31;
        operacao.Adicionar({b, data});
        baixa.Adicionar({b, b, data, 0.5, valor / 2, 3, QStringLiteral("Venda parcial %1").arg(i), b});
        for (int livro = 1; livro <= 2; ++livro)
            encargo.Adicionar({++codigoEncargo, b, 1, 1 + i % 2, 201 + i % 5, data, data, valor / 20, 3, livro, 1});
    }
    for (TnBulkInsert *tabela : {&operacao, &baixa, &encargo})
        tabela->Finalizar();
    NesquemaAtualizacao::AjustarGeradores(c);
    t.Commit();
}

// The write-offs of 2025 in the fiscal book.
void Baixas(benchmark::State &state)
{
    MedirPorNome(state, QStringLiteral("TVexaDPConsultaBaixasPeriodo"),
                 {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                  {QStringLiteral("pDataInicial"), QStringLiteral("01/01/2025")},
                  {QStringLiteral("pDataFinal"), QStringLiteral("31/12/2025")},
                  {QStringLiteral("pFormaDepreciacao"), QStringLiteral("1")}});
}

// The write-off rows of the company in 2025 with their allocation, asset,
// purchase document and supplier; `colunas` and `juncoes` add to them.
QString SQLLeituraBaixas(const QString &colunas, const QString &juncoes)
{
    return QStringLiteral("SELECT B.CODIGOBEM ,B.NUMEROBEM ,B.ADICAO ,B.CHAVELCTOFISENT ,B.DESCRISAO ,B.VALOR VALORBEM "
                          ",B.DATAAQUISICAO ,CO.CODIGOESTAB ,CO.CODIGOEMPRESA ,CO.CONTACTB ,CO.CODIGOCENTROCUSTO "
                          ",CO.CODIGOLOCALFISICO ,CB.CODIGOCONTROLEOPERACAO ,CB.DATAOPERACAO ,B.DATAGARANTIA "
                          ",B.NUMEROCHAPEIRA ,D.NUMERONF ,D.ESPECIENF ,D.SERIENF ,D.DATALCTO ,PE.CODIGOPESSOA "
                          ",PE.NOMEPESSOA ,PE.INSCRFEDERAL ,BCO.QUANTIDADE ,BCO.VALOR ,BCO.TIPOBAIXA ,BCO.SUMARIABAIXA")
           + colunas
           + QStringLiteral(" FROM PATCONTROLEOPERACAO CB JOIN PATBAIXABEMCONTACONTABIL BCO ON "
                            "CB.CODIGOCONTROLEOPERACAO = BCO.CODIGOCONTROLEBAIXA JOIN PATBEMCONTACONTABIL CO ON "
                            "BCO.CODIGOBEMCONTACONTABIL = CO.CODIGOBEMCONTACONTABIL JOIN PATBEM B ON CO.CODIGOBEM = "
                            "B.CODIGOBEM")
           + juncoes
           + QStringLiteral(" LEFT JOIN patbemdocumentofiscal PD ON PD.CODIGOBEM = B.CODIGOBEM AND PD.TIPODOCUMENTO = "
                            "0 LEFT JOIN lctodocumentofiscal D ON D.CODIGODOCUMENTOFISCAL = PD.CODIGODOCUMENTOFISCAL "
                            "LEFT JOIN PESSOA PE ON PE.CODIGOPESSOA = D.CODIGOPESSOA WHERE CO.CODIGOEMPRESA = :E AND "
                            "CB.DATAOPERACAO BETWEEN :I AND :F");
}

// The rows the write-offs query reads: the write-off rows, the asset's
// configuration in the book and the sums of its charges in the book (written
// off with it, and of the period's months). The sums as sub-selects per row,
// each read from the charge index alone: a grouped sub-query of the charges
// (restricted to the period's assets, or not) joined instead was slower on
// both engines.
void LeituraBaixas(benchmark::State &state)
{
    MedirLeitura(state,
                 SQLLeituraBaixas(
                     QStringLiteral(" ,CFG.TIPODEPRECIACAO ,CFG.VALORSOCIETARIO ,CFG.PERCENTUALENCARGO ,CFG.VIDAUTIL "
                                    ",CFG.UNIDADEMEDIDA ,(select sum(E.VALOR) from PATENCCONTACONTABIL E where "
                                    "E.CODIGOBEM = B.CODIGOBEM and E.TIPODEPRECIACAO = 1 and E.TIPOCONFIGURACAO = 1 "
                                    "and E.TIPOENCARGO in (2, 3, 7)) ,(select sum(E.VALOR) from PATENCCONTACONTABIL E "
                                    "where E.CODIGOBEM = B.CODIGOBEM and E.TIPODEPRECIACAO = 1 and E.TIPOCONFIGURACAO "
                                    "= 1 and E.TIPOENCARGO = 1 and E.DATAFINAL between :I and :F)"),
                     QStringLiteral(" JOIN PATCFGBEM CFG ON CFG.CODIGOBEM = B.CODIGOBEM AND CFG.TIPODEPRECIACAO = 1 "
                                    "AND CFG.TIPOCONFIGURACAO = 1")),
                 // The names in their first order: the period, then the company.
                 {QDate(2025, 1, 1), QDate(2025, 12, 31), 1}, 24);
}

// For comparison, the write-off rows alone (no configuration, no charges): the
// reference this benchmark had first.
void LeituraBaixasSemLivro(benchmark::State &state)
{
    MedirLeitura(state, SQLLeituraBaixas(QString(), QString()), {1, QDate(2025, 1, 1), QDate(2025, 12, 31)}, 24);
}

// Every asset incorporated from 2020 to 2024 in the fiscal book.
void Aquisicoes(benchmark::State &state)
{
    MedirPorNome(state, QStringLiteral("TVexaDPConsultaAquisicaoPeriodo"),
                 {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                  {QStringLiteral("pDataInicial"), QStringLiteral("01/01/2020")},
                  {QStringLiteral("pDataFinal"), QStringLiteral("31/12/2024")},
                  {QStringLiteral("pTipoDepreciacao"), QStringLiteral("0")}});
}

// The rows of the acquisitions' statement: the asset, its acquisition
// allocation, the book's first configuration, document, supplier and group.
void LeituraAquisicoes(benchmark::State &state)
{
    MedirLeitura(
        state,
        QStringLiteral(
            "select B.CODIGOBEM, B.NUMEROBEM, B.ADICAO, B.DESCRISAO, B.DATAAQUISICAO, B.NUMEROCHAPEIRA, "
            "B.DATAGARANTIA, LD.NUMERONF, LD.ESPECIENF, LD.SERIENF, LD.DATALCTO, PE.CODIGOPESSOA, PE.NOMEPESSOA, "
            "PE.INSCRFEDERAL, GF.CODIGOGRUPO, GF.DESCRICAO, B.QUANTIDADE, BCT.VALOR, CF.PERCENTUALENCARGO, "
            "BCT.CODIGOESTAB, BCT.CODIGOEMPRESA, BCT.CONTACTB, BCT.CODIGOCENTROCUSTO, BCT.CODIGOLOCALFISICO, "
            "PC.CLASSIFCONTA, PC.DESCRCONTA from PATBEM B left join PATGRUPO GF on GF.CODIGOGRUPO = "
            "B.CODIGOGRUPO left join PATBEMDOCUMENTOFISCAL D on D.CODIGOBEM = B.CODIGOBEM and D.TIPODOCUMENTO = 0 "
            "left join LCTODOCUMENTOFISCAL LD on LD.CODIGODOCUMENTOFISCAL = D.CODIGODOCUMENTOFISCAL left join "
            "PESSOA PE on PE.CODIGOPESSOA = LD.CODIGOPESSOA left join PATBEMCONTACONTABIL BCT on B.CODIGOBEM = "
            "BCT.CODIGOBEM and BCT.DATAINICIAL = B.DATAAQUISICAO left join PLANOESPEC PC on PC.CODIGOEMPRESA = "
            "B.CODIGOEMPRESA and PC.CONTACTB = BCT.CONTACTB join PATCFGBEM CF on CF.CODIGOBEM = B.CODIGOBEM and "
            "CF.TIPODEPRECIACAO = 1 and CF.TIPOCONFIGURACAO = 1 where B.CODIGOEMPRESA = :E and "
            "B.DATAINCORPORACAO between :I and :F"),
        {1, QDate(2020, 1, 1), QDate(2024, 12, 31)}, 17);
}

BENCHMARK(Baixas)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(LeituraBaixas)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(LeituraBaixasSemLivro)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(Aquisicoes)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(LeituraAquisicoes)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("consultasperiodo"));
        GerarBensComLivros(banco.Conexao(), GBens, 2, 6);
        GerarBaixas(banco.Conexao(), GBens);
        // As autovacuum leaves a server's tables: statistics, and the visibility
        // map that lets an index alone answer (the charge sums).
        if (banco.PostgreSQL()) {
            banco.Conexao().Executar(QStringLiteral("vacuum analyze"));
            // Each side with the plans of a statement's first runs, as a user's run
            // gets them: kept statements switch to a generic plan at their sixth
            // run, and in the same time the references run many more times than
            // the queries, so they would be measured mostly on the other plan.
            banco.Conexao().Executar(QStringLiteral("set plan_cache_mode = force_custom_plan"));
        }
        RodarBenchmarks(banco, GBens);
    }
    return 0;
}
