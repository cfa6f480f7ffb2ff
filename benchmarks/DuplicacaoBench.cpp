// Speed of the two duplications on generated data, each against the bulk insert
// of the rows it writes: "Duplicar Bem" writing N copies of one asset (its row
// and every detail row, new keys from the generators, under the numbering lock)
// and "Duplicar Adição" copying one addition onto N asset numbers (run by class
// name as vexa-job runs it, charges regenerated). The reference of each takes
// the rows the operation wrote for its first new asset in its first run and
// bulk-inserts them N times under new codes and keys. At the end the program
// prints, for each pair, the medians of the runs and their ratio. Each run is
// rolled back (not timed). SQLite in a temporary file by default; PostgreSQL
// when VEXA_DB (or --db) names a server.
//
//   taskset -c 3 ./build/bin/VexaBenchDuplicacao [--copias=N]

#include "Nmodos.h"
#include "Npacotes.h"
#include "Ndireito.h"
#include "Nprocesso.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TVexaCopiadorBem.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnSelecao.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaServicoDuplicarBem_U.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

int GCopias = 10000;
TnDMConexao *GConexao = nullptr;

// Codes above this one are written by the operations.
constexpr qint64 PrimeiroCodigoNovo = 1000000;

QDate D(int d, int m, int a) { return QDate(a, m, d); }

// The tables an operation writes and the column that holds each row's own key.
struct TTabelaEscrita {
    const char *Tabela, *Chave;
};
constexpr TTabelaEscrita TABELAS_ESCRITAS[] = {{"PATBEM", "CODIGOBEM"},
                                              {"PATBEMCONTACONTABIL", "CODIGOBEMCONTACONTABIL"},
                                              {"PATCFGBEM", "CODIGOCFGBEM"},
                                              {"PATCFGDACON", nullptr},
                                              {"PATCREDITODACON", nullptr},
                                              {"PATBEMDOCUMENTOFISCAL", nullptr},
                                              {"PATBEMGRUPODETALHE", nullptr},
                                              {"PATENCCONTACONTABIL", "CODIGOENCCONTACONTABIL"}};

// Asset 1 (number 1, additions 0 and 1: codes 1 and 2) with two allocations, a
// fiscal configuration, a credit rule with 24 instalments, a purchase document,
// a group detail and 24 months of charges; asset numbers 1001.. with addition 0.
void GerarDados(TnDMConexao &c, int alvos)
{
    using SqlExecucao::TComando;
    TnTransacao t(&c);
    auto sql = [&c](const char *texto, const QVariantList &v = {}) { TComando(c, QString::fromUtf8(texto)).Executar(v); };
    sql("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
    sql("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC) values (1, :I, :F)",
        {D(1, 1, 2025), D(31, 12, 2025)});
    TnBulkInsert bem(QStringLiteral("PATBEM"), {"CODIGOBEM", "CODIGOEMPRESA", "NUMEROBEM", "ADICAO", "DATAAQUISICAO",
                                                "DATAINCORPORACAO", "QUANTIDADE", "VALOR", "DESCRISAO", "SITUACAO"},
                     &c);
    bem.Adicionar({1, 1, 1, 0, D(1, 1, 2024), D(1, 1, 2024), 1.0, 12000.0, QStringLiteral("Torno"), 0});
    bem.Adicionar({2, 1, 1, 1, D(1, 1, 2024), D(1, 1, 2024), 1.0, 2400.0, QStringLiteral("Reforma"), 0});
    for (qint64 n = 1; n <= alvos; ++n)
        bem.Adicionar({100 + n, 1, 1000 + n, 0, D(1, 1, 2024), D(1, 1, 2024), 1.0, 5000.0, QStringLiteral("Máquina"), 0});
    bem.Finalizar();
    for (qint64 codigo : {1, 2}) {
        for (int i = 0; i < 2; ++i)
            sql("insert into PATBEMCONTACONTABIL (CODIGOBEMCONTACONTABIL, CODIGOEMPRESA, CODIGOBEM, CODIGOESTAB, "
                "CONTACTB, DATAINICIAL, QUANTIDADE, VALOR, VALORSOCIETARIO) values (:A, 1, :B, 1, 1000, :D, 1, 600, 600)",
                {codigo * 10 + i, codigo, D(1, 1, 2024)});
        sql("insert into PATCFGBEM (CODIGOCFGBEM, CODIGOEMPRESA, CODIGOBEM, TIPODEPRECIACAO, TIPOCONFIGURACAO, "
            "DATAINICIAL, VALORSOCIETARIO, VALORRESIDUAL, PERCENTUALENCARGO, VIDAUTIL, ENCARGOACUMULADO) values (:C, 1, "
            ":B, 1, 1, :D, 0, 0, 10, 0, 0)",
            {codigo, codigo, D(1, 1, 2024)});
        sql("insert into PATCFGDACON (CODIGOBEM, SEQ, TIPODACONCREDITO, DATAINICIAL, BASECALCULO, VALOROPERACAO, "
            "TIPOAPURACAO, IDENTIFICACAOBEM, ORIGEMBEM, UTILIZACAOBEM) values (:B, 1, 1, :D, 1, 1000, 1, 1, 0, 1)",
            {codigo, D(1, 1, 2024)});
        for (int p = 1; p <= 24; ++p) {
            sql("insert into PATCREDITODACON (CODIGOBEM, SEQ, CODIGOESTAB, PARCELA, PERIODO, QUOTAMENSAL, VALORPIS, "
                "VALORCOFINS, VALOROPERACAO, CDSITUATRIBUTPIS, CDSITUATRIBUTCOFINS) values (:B, 1, 1, :P, :D, 20, 0.33, 1.52, 1000, 50, 50)",
                {codigo, p, D(1, 1, 2024).addMonths(p - 1)});
            sql("insert into PATENCCONTACONTABIL (CODIGOENCCONTACONTABIL, CODIGOBEM, CODIGOEMPRESA, CODIGOESTAB, "
                "CONTACTB, DATAINICIAL, DATAFINAL, VALOR, TIPOENCARGO, TIPODEPRECIACAO, TIPOCONFIGURACAO) values (:C, :B, "
                "1, 1, 1000, :I, :F, 100, 1, 1, 1)",
                {codigo * 100 + p, codigo, D(1, 1, 2024).addMonths(p - 1), D(1, 1, 2024).addMonths(p).addDays(-1)});
        }
        sql("insert into PATBEMGRUPODETALHE (CODIGOBEM, CODIGODETALHE, VALOR) values (:B, 1, 'Azul')", {codigo});
    }
    sql("insert into LCTODOCUMENTOFISCAL (CODIGODOCUMENTOFISCAL, CODIGOPESSOA, NUMERONF, ESPECIENF, DATALCTO, VALORCONTABIL, EMITENTENF) values (7, 1, 10, 'NF', :D, 100, 'P')",
        {D(1, 1, 2024)});
    sql("insert into PATBEMDOCUMENTOFISCAL (CODIGOBEM, CODIGODOCUMENTOFISCAL, TIPODOCUMENTO) values (1, 7, 0), (2, 7, 0)");
    for (const char *gerador : {"GEN_CODIGOBEM", "GEN_CODIGOBEMCONTACONTABIL", "GEN_CODIGOCFGBEM",
                                "GEN_CODIGOENCCONTACONTABIL"})
        Nutildb::DefinirValorGerador(QString::fromLatin1(gerador), PrimeiroCodigoNovo);
    t.Commit();
}

// One table's rows of one new asset, as the operation wrote them.
struct TLinhasTabela {
    QString Tabela;
    QStringList Colunas;
    QList<QVariantList> Linhas;
    int Bem = -1, Chave = -1;
};
// What an operation wrote: the rows of its first new asset and the count of all.
struct TEscrita {
    QList<TLinhasTabela> PrimeiroBem;
    qint64 Linhas = 0;
};
QMap<QString, TEscrita> GEscritas;
// The timed runs of each benchmark, in ms.
QMap<QString, QList<double>> GTempos;

// Reads what the operation has just written (before its roll-back).
TEscrita LerEscrita()
{
    TEscrita e;
    const qint64 primeiro =
        Nutildb::ConsultarSQL(QStringLiteral("select min(CODIGOBEM) from PATBEM where CODIGOBEM > :C"),
                              {PrimeiroCodigoNovo})
            .Linhas.value(0)
            .value(0)
            .toLongLong();
    for (const TTabelaEscrita &t : TABELAS_ESCRITAS) {
        const QString tabela = QString::fromLatin1(t.Tabela);
        e.Linhas += Nutildb::ConsultarSQL(QStringLiteral("select count(*) from %1 where CODIGOBEM > :C").arg(tabela),
                                          {PrimeiroCodigoNovo})
                        .Linhas.value(0)
                        .value(0)
                        .toLongLong();
        const TResultadoSQL r =
            Nutildb::ConsultarSQL(QStringLiteral("select * from %1 where CODIGOBEM = :C").arg(tabela), {primeiro});
        if (r.Linhas.isEmpty())
            continue;
        TLinhasTabela l{tabela, {}, r.Linhas};
        for (const TColunaSQL &col : r.Colunas)
            l.Colunas << col.Nome.toUpper();
        l.Bem = int(l.Colunas.indexOf(QStringLiteral("CODIGOBEM")));
        l.Chave = t.Chave ? int(l.Colunas.indexOf(QString::fromLatin1(t.Chave))) : -1;
        e.PrimeiroBem << l;
    }
    return e;
}

// Runs `operacao` once per iteration in a transaction rolled back afterwards;
// the first run's rows are kept for the reference.
template <typename F> void Medir(benchmark::State &state, const QString &nome, F &&operacao)
{
    for (auto _ : state) {
        TnTransacao t(GConexao);
        QElapsedTimer relogio;
        relogio.start();
        operacao();
        GTempos[nome] << double(relogio.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (!GEscritas.contains(nome))
            GEscritas.insert(nome, LerEscrita());
        t.RollBack();
        state.ResumeTiming();
    }
    state.counters["linhas"] = double(GEscritas.value(nome).Linhas);
}

// The reference: the rows `nome` wrote for its first new asset, bulk-inserted
// GCopias times under new codes and keys.
void MedirCarga(benchmark::State &state, const QString &nome)
{
    if (!GEscritas.contains(nome)) {
        state.SkipWithError("the operation has not run");
        return;
    }
    const TEscrita &escrita = GEscritas[nome];
    qint64 linhas = 0;
    for (auto _ : state) {
        TnTransacao t(GConexao);
        QElapsedTimer relogio;
        relogio.start();
        qint64 chave = 3 * PrimeiroCodigoNovo;
        linhas = 0;
        for (const TLinhasTabela &tabela : escrita.PrimeiroBem) {
            TnBulkInsert carga(tabela.Tabela, tabela.Colunas, GConexao);
            for (int k = 0; k < GCopias; ++k)
                for (QVariantList l : tabela.Linhas) {
                    l[tabela.Bem] = 2 * PrimeiroCodigoNovo + k;
                    if (tabela.Chave >= 0 && tabela.Chave != tabela.Bem)
                        l[tabela.Chave] = ++chave;
                    carga.Adicionar(l);
                }
            linhas += carga.Finalizar();
        }
        GTempos[QStringLiteral("Carga") + nome] << double(relogio.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        t.RollBack();
        state.ResumeTiming();
    }
    state.counters["linhas"] = double(linhas);
}

// "Duplicar Bem": GCopias new assets (numbers from 20001, addition 0) from asset 1.
void DuplicarBens(benchmark::State &state)
{
    QList<TValoresNovoBem> bens;
    for (int k = 0; k < GCopias; ++k)
        bens << TValoresNovoBem{.NumeroBem = 20001 + k, .Adicao = 0, .Valor = 12000, .Descricao = QStringLiteral("Torno")};
    Medir(state, QStringLiteral("DuplicarBens"), [&] { TVexaServicoDuplicarBem::GravarBens(1, 1, bens); });
}

void CargaDuplicarBens(benchmark::State &state)
{
    MedirCarga(state, QStringLiteral("DuplicarBens"));
}

// "Duplicar Adição": addition 1 of asset 1 onto asset numbers 1001.., by name.
void DuplicarAdicao(benchmark::State &state)
{
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    // Run by name as an administrator, as the job executor's login would.
    const Ndireito::TnAdministradorLocal administrador;
    Medir(state, QStringLiteral("DuplicarAdicao"), [&] {
        const Nprocesso::TExecucaoPorNome r = Nprocesso::ExecutarPorNome(
            QStringLiteral("TVexaDPDuplicarAdicao"),
            {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
             {QStringLiteral("pNumeroBemOrigem"), QStringLiteral("1")},
             {QStringLiteral("pAdicaoOrigem"), QStringLiteral("1")},
             {QStringLiteral("pNumeroBem"), QStringLiteral("1001..%1").arg(1000 + GCopias)}});
        if (r.Status != 0)
            state.SkipWithError(r.Mensagens.toStdString().c_str());
    });
}

void CargaDuplicarAdicao(benchmark::State &state)
{
    MedirCarga(state, QStringLiteral("DuplicarAdicao"));
}

BENCHMARK(DuplicarBens)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(CargaDuplicarBens)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(DuplicarAdicao)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(CargaDuplicarAdicao)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

double Mediana(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Each operation's median against its reference's.
void ImprimirRazoes()
{
    for (const char *nome : {"DuplicarBens", "DuplicarAdicao"}) {
        const double op = Mediana(GTempos.value(QString::fromLatin1(nome)));
        const double carga = Mediana(GTempos.value(QStringLiteral("Carga") + QString::fromLatin1(nome)));
        if (op > 0 && carga > 0)
            std::printf("%s: mediana %.0f ms, carga em massa das mesmas linhas %.0f ms, razão %.2f\n", nome, op,
                        carga, op / carga);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--copias"), &GCopias}});
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("duplicacao"));
        GConexao = &banco.Conexao();
        GerarDados(banco.Conexao(), GCopias);
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        Selecao().SetCodigoEmpresa(1);
        RodarBenchmarks(banco, GCopias);
        ImprimirRazoes();
        Nutilform::DestruirTodosDM();
    }
    return 0;
}
