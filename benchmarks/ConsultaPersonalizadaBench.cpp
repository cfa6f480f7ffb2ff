// Speed of a saved custom query (fiscal documents, assets and suppliers) over
// generated assets, each with one document of one of a thousand suppliers
// (after the company's own): the runner by name against the same SELECT written
// by hand, loaded into a dataset as a grid's rows (GradeManual: what the builder
// adds) and read to the end (LeituraDireta). SQLite in a temporary file by
// default; PostgreSQL when VEXA_DB (or --db) names a server.
//
//   ./build/bin/VexaBenchConsultaPersonalizada [--bens=N]

#include "Ndireito.h"
#include "NesquemaAtualizacao.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutildb.h"
#include "SqlExecucao.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMPowerParamGrid.h"
#include "TnDPConsultaPersonalizada.h"
#include "TnSelecao.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaBenchProcesso.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace
{

int GBens = 100000;

void GerarDocumentos(TnDMConexao &c, int n)
{
    TnTransacao t(&c);
    GerarEmpresaGerada(c, 5);
    TnBulkInsert bem(QStringLiteral("PATBEM"), ColunasBemGerado(), &c);
    TnBulkInsert pessoa(QStringLiteral("PESSOA"), {"CODIGOPESSOA", "NOMEPESSOA"}, &c);
    TnBulkInsert documento(QStringLiteral("LCTODOCUMENTOFISCAL"),
                           {"CODIGODOCUMENTOFISCAL", "CODIGOPESSOA", "NUMERONF", "ESPECIENF", "SERIENF", "DATALCTO",
                            "VALORCONTABIL", "EMITENTENF", "CDMODELO"},
                           &c);
    TnBulkInsert vinculo(QStringLiteral("PATBEMDOCUMENTOFISCAL"),
                         {"CODIGOBEM", "CODIGODOCUMENTOFISCAL", "TIPODOCUMENTO"}, &c);
    for (int p = 2; p <= 1001; ++p)
        pessoa.Adicionar({p, QStringLiteral("Fornecedor gerado %1").arg(p)});
    for (int i = 1; i <= n; ++i) {
        const qint64 b = i;
        const QDate aquisicao(2015 + i % 10, 1 + i % 12, 1 + i % 28);
        const double valor = 1000.0 + (i % 97) * 137.31;
        bem.Adicionar({b, 1, b, 0, aquisicao, aquisicao, 1.0, valor, QStringLiteral("Bem gerado %1").arg(i)});
        documento.Adicionar({b, 2 + i % 1000, b, QStringLiteral("NFE"), QStringLiteral("1"), aquisicao, valor,
                             QStringLiteral("T"), QStringLiteral("55")});
        vinculo.Adicionar({b, b, 0});
    }
    bem.Finalizar();
    pessoa.Finalizar();
    documento.Finalizar();
    vinculo.Finalizar();
    NesquemaAtualizacao::AjustarGeradores(c);
    TnDefinicaoConsulta d;
    d.Nome = QStringLiteral("Bens por fornecedor");
    d.Tabelas = {{QStringLiteral("TVexaDMPATBEMDOCUMENTOFISCAL"), QStringLiteral("Cadastro"),
                  QStringLiteral("PATBEMDOCUMENTOFISCALCOMP")},
                 {QStringLiteral("TVexaDMPATBEM")},
                 {QStringLiteral("TCorvoDMPessoa")}};
    d.Colunas = {{1, QStringLiteral("CODIGOBEM")},
                 {1, QStringLiteral("DESCRISAO")},
                 {0, QStringLiteral("NUMERONF")},
                 {2, QStringLiteral("NOMEPESSOA")}};
    NconsultaPersonalizada::Salvar(d);
    t.Commit();
}

// The saved query by name; its rows are counted.
void Consulta(benchmark::State &state)
{
    MedirPorNome(state, QStringLiteral("TVexaDPConsultaPersonalizada"),
                 {{QStringLiteral("pConsulta"), QStringLiteral("1")}});
}

// Held to company 1 as the builder holds the query to the active company.
const QString SelectManual = QStringLiteral("select B.CODIGOBEM, B.DESCRISAO, D.NUMERONF, P.NOMEPESSOA "
                                            "from PATBEMDOCUMENTOFISCALCOMP D "
                                            "left join PATBEM B on B.CODIGOBEM = D.CODIGOBEM and B.CODIGOEMPRESA = 1 "
                                            "left join PESSOA P on P.CODIGOPESSOA = D.CODIGOPESSOA "
                                            "where exists (select 1 from PATBEM E where E.CODIGOBEM = D.CODIGOBEM "
                                            "and E.CODIGOEMPRESA = 1) "
                                            "order by 1, 2, 3, 4");

// The reference of what the builder adds: the same SELECT written by hand,
// its rows loaded into a dataset as a grid query's are.
void GradeManual(benchmark::State &state)
{
    int linhas = 0;
    for (auto _ : state) {
        TnClientDataSet ds;
        SqlExecucao::Preencher(&ds, Nutildb::ConsultarSQL(SelectManual));
        ds.FinalizarCarga();
        linhas = ds.RecordCount();
    }
    state.counters["linhas"] = linhas;
}

// The usual reference of a query: the same SELECT read to the end.
void LeituraDireta(benchmark::State &state)
{
    MedirLeitura(state, SelectManual, {}, 0);
}

BENCHMARK(Consulta)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(GradeManual)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(LeituraDireta)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    for (const char *pacote : {"VexaPkPb", "VexaPk", "VexaPkDevExpress"})
        Npacotes::CarregarPacote(QLatin1String(pacote));
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("consultapersonalizada"));
        GerarDocumentos(banco.Conexao(), GBens);
        if (banco.PostgreSQL())
            banco.Conexao().Executar(QStringLiteral("analyze"));
        Selecao().SetCodigoEmpresa(1);
        RodarBenchmarks(banco, GBens);
    }
    return 0;
}
