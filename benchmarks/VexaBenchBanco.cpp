/*
 * Creates a throwaway database for benchmarks, drives Google Benchmark and fills the schema with
 * synthetic rows. TBancoDeMedida creates either a PostgreSQL database for this process or an
 * SQLite file, makes its connection current and creates the schema. The destructor closes that
 * connection and drops the PostgreSQL database. IniciarBenchmark must run before RodarBenchmarks,
 * which runs the registered benchmarks and then shuts the library down. The Gerar… helpers write
 * related tables through bulk inserts that are flushed before a single commit. The Medir… helpers
 * time bulk loads and reads, and CpuDoServidorMs adds PostgreSQL server CPU time read from /proc.
 */
#include "VexaBenchBanco.h"

#include "Ncatalogo.h"
#include "NesquemaAtualizacao.h"
#include "Nutil.h"
#include "SqlExecucao.h"
#include "TLeitorSQL.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <tuple>
#include <unistd.h>
#include <vector>

TBancoDeMedida::TBancoDeMedida(const QStringList &argumentos, const QString &nome)
{
    // The configuration string picks the engine: a value starting with "postgres:" creates a new
    // database on that server, and any other value uses an SQLite file.
    const QString configuracao = TnDMConexao::ConfiguracaoDoAmbiente(argumentos);
    QString texto;
    if (configuracao.startsWith(QLatin1String("postgres:"))) {
        FServidor = std::make_unique<TnDMConexao>(configuracao);
        // The process id keeps two runs with the same name apart; for example, name "carga" and
        // pid 4242 give vexa_bench_carga_4242.
        FBanco = QStringLiteral("vexa_bench_%1_%2").arg(nome).arg(QCoreApplication::applicationPid());
        // FServidor stays connected to the configured database so the destructor can drop the
        // benchmark database through it.
        FServidor->Executar(QStringLiteral("create database ") + FBanco);
        texto = configuracao;
        // Any existing dbname=… token is pointed at the new database. For example, "postgres:
        // host=h dbname=app" becomes "postgres: host=h dbname=vexa_bench_carga_4242". When there
        // is no token, the next line appends one.
        texto.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + FBanco);
        if (!texto.contains(QLatin1String("dbname=")))
            texto += QStringLiteral(" dbname=") + FBanco;
    } else {
        // The SQLite file is named bench.db inside FPasta.
        texto = QStringLiteral("sqlite:") + FPasta.filePath(QStringLiteral("bench.db"));
    }
    // The connection is opened with TAberturaBanco::Criar and made current before the schema is
    // created. Code that later uses the current connection then works on this database.
    FConexao = std::make_unique<TnDMConexao>(texto, TAberturaBanco::Criar);
    FConexao->TornarAtual();
    NesquemaAtualizacao::Criar(*FConexao);
}

TBancoDeMedida::~TBancoDeMedida()
{
    // The benchmark connection is closed first, because PostgreSQL refuses to drop a database that
    // still has open sessions.
    FConexao.reset();
    // Only the PostgreSQL case drops anything; the SQLite file is left to FPasta.
    if (FServidor)
        FServidor->Executar(QStringLiteral("drop database ") + FBanco);
}

// Pulls this program's own "name=value" options out of argv and hands every other argument to
// Google Benchmark unchanged.
void IniciarBenchmark(int argc, char **argv, const QList<QPair<QString, int *>> &opcoes)
{
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        bool propria = false;
        // For example, with opcoes {{"--bens", &bens}}, the argument "--bens=5000" sets bens to
        // 5000 and is hidden from the library. A value that is not a number sets 0, because
        // QString::toInt returns 0 on failure.
        for (const auto &[nome, valor] : opcoes)
            if (a.startsWith(nome + QLatin1Char('='))) {
                *valor = a.mid(nome.size() + 1).toInt();
                propria = true;
            }
        if (!propria)
            args.push_back(argv[i]);
    }
    // Initialize takes the count by pointer and may lower it as it consumes its own flags. The
    // pointers in args still refer to the original argv strings.
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
}

void RodarBenchmarks(const TBancoDeMedida &banco, int bens)
{
    // The engine and the number of assets are printed in the report's context, so results from
    // SQLite and PostgreSQL runs can be told apart.
    benchmark::AddCustomContext("motor", banco.PostgreSQL() ? "PostgreSQL" : "SQLite");
    benchmark::AddCustomContext("bens", std::to_string(bens));
    benchmark::RunSpecifiedBenchmarks();
    // Shutdown comes after the run; no benchmark call is made after it.
    benchmark::Shutdown();
}

void MedirCargaEmMassa(benchmark::State &state, const QString &tabela, const QStringList &colunas,
                       const QList<QVariantList> &linhas, int linhasPorLote)
{
    // Wraps a single table in the list form, so both overloads share one loop.
    MedirCargaEmMassa(state, {{tabela, colunas, linhas}}, linhasPorLote);
}

namespace {

// The rows by the bulk insert in one transaction, committed or rolled back.
void CarregarEmMassa(const QList<TLinhasTabela> &tabelas, int linhasPorLote, bool confirmar)
{
    // The load uses the current connection, which is the one TBancoDeMedida made current.
    TnDMConexao &c = nDMConexao();
    TnTransacao t(&c);
    for (const TLinhasTabela &tabela : tabelas) {
        // Each table gets its own bulk insert, which sends rows in batches of linhasPorLote.
        // Finalizar sends the remainder before the next table starts.
        TnBulkInsert insercao(tabela.Tabela, tabela.Colunas, &c, linhasPorLote);
        for (const QVariantList &l : tabela.Linhas)
            insercao.Adicionar(l);
        insercao.Finalizar();
    }
    // Rolling back returns the tables to their earlier state, so the next iteration can insert the
    // same keys again.
    if (confirmar)
        t.Commit();
    else
        t.RollBack();
}

void ContarLinhas(benchmark::State &state, const QList<TLinhasTabela> &tabelas)
{
    // Counts rows per iteration across all tables; for example, three tables of 1000 rows give
    // 3000.
    qsizetype total = 0;
    for (const TLinhasTabela &t : tabelas)
        total += t.Linhas.size();
    // kIsIterationInvariantRate multiplies the value by the iteration count and divides by elapsed
    // time. For example, 3000 rows over 50 iterations in 2 s reports 75 000 rows per second.
    state.counters["linhas/s"] = benchmark::Counter(double(total), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["linhas"] = double(total);
}

} // namespace

void MedirCargaEmMassa(benchmark::State &state, const QList<TLinhasTabela> &tabelas, int linhasPorLote)
{
    // The rollback is inside the timed loop, so its cost is part of each measurement.
    for (auto _ : state)
        CarregarEmMassa(tabelas, linhasPorLote, false);
    ContarLinhas(state, tabelas);
}

void MedirCargaConfirmada(benchmark::State &state, const QList<TLinhasTabela> &tabelas,
                          const std::function<void()> &desfazer, int linhasPorLote)
{
    // Here the commit is timed. The cleanup runs with the timer paused, in its own committed
    // transaction, so every iteration starts with the same table contents.
    for (auto _ : state) {
        CarregarEmMassa(tabelas, linhasPorLote, true);
        state.PauseTiming();
        {
            TnTransacao t(&nDMConexao());
            desfazer();
            t.Commit();
        }
        state.ResumeTiming();
    }
    ContarLinhas(state, tabelas);
}

// Runs execucao inside a transaction, reads the named tables while its writes are visible, then
// rolls back. The database is left unchanged, and the returned rows fit MedirCargaEmMassa and
// MedirCargaConfirmada.
QList<TLinhasTabela> LinhasEscritasPor(const std::function<void()> &execucao, const QStringList &tabelas)
{
    QList<TLinhasTabela> lidas;
    TnTransacao t(&nDMConexao());
    execucao();
    for (const QString &tabela : tabelas)
        lidas << LerLinhasTabela(tabela);
    t.RollBack();
    return lidas;
}

// Reads every column of a table in catalog order and converts each value by its logical type. Each
// column therefore holds one QVariant type whichever driver returned it.
TLinhasTabela LerLinhasTabela(const QString &tabela, const QString &condicao)
{
    using Nesquema::TTipoLogico;
    const Nesquema::TTabela *t = Ncatalogo::Tabela(tabela);
    TLinhasTabela lidas{tabela, {}, {}};
    QList<TTipoLogico> tipos;
    for (const Nesquema::TColuna &coluna : t->Colunas) {
        lidas.Colunas << coluna.Nome;
        tipos << coluna.Tipo.Logico;
    }
    // condicao, when given, is pasted as is after "where"; an empty one reads the whole table.
    const TResultadoSQL r =
        SqlExecucao::TComando(nDMConexao(), QStringLiteral("select ") + lidas.Colunas.join(QStringLiteral(", "))
                                                + QStringLiteral(" from ") + tabela
                                                + (condicao.isEmpty() ? QString() : QStringLiteral(" where ") + condicao))
            .Consultar({});
    for (const QVariantList &l : r.Linhas) {
        QVariantList v = l;
        for (qsizetype i = 0; i < v.size(); ++i) {
            // A null of any type becomes an untyped QVariant.
            if (v[i].isNull()) {
                v[i] = QVariant();
                continue;
            }
            switch (tipos[i]) {
            case TTipoLogico::SmallInt:
            case TTipoLogico::Integer:
            case TTipoLogico::BigInt:
                v[i] = v[i].toLongLong();
                break;
            case TTipoLogico::Float:
            case TTipoLogico::Decimal:
                v[i] = v[i].toDouble();
                break;
            case TTipoLogico::Date:
                // A value already returned as a QDate is kept. Otherwise the first ten characters
                // are parsed as an ISO date, so "2026-01-15 00:00:00" becomes 2026-01-15.
                v[i] = v[i].typeId() == QMetaType::QDate ? v[i]
                                                         : QVariant(QDate::fromString(v[i].toString().left(10), Qt::ISODate));
                break;
            case TTipoLogico::Timestamp:
                v[i] = v[i].toDateTime();
                break;
            default:
                // Types not listed above, text among them, are kept as strings.
                v[i] = v[i].toString();
            }
        }
        lidas.Linhas.append(v);
    }
    return lidas;
}

const QStringList &ColunasBemGerado()
{
    // The order of these names must match the order of the values the generators pass to
    // Adicionar.
    static const QStringList colunas{"CODIGOBEM",        "CODIGOEMPRESA", "NUMEROBEM", "ADICAO",   "DATAAQUISICAO",
                                     "DATAINCORPORACAO", "QUANTIDADE",    "VALOR",     "DESCRISAO"};
    return colunas;
}

const QStringList &ColunasAlocacaoGerada()
{
    static const QStringList colunas{"CODIGOBEMCONTACONTABIL", "CODIGOEMPRESA", "CODIGOBEM",
                                     "CODIGOESTAB",            "CONTACTB",      "DATAINICIAL",
                                     "QUANTIDADE",             "VALOR",         "VALORSOCIETARIO"};
    return colunas;
}

const QStringList &ColunasConfiguracaoGerada()
{
    static const QStringList colunas{"CODIGOCFGBEM",      "CODIGOEMPRESA", "CODIGOBEM",     "TIPODEPRECIACAO",
                                     "TIPOCONFIGURACAO",  "DATAINICIAL",   "VALORSOCIETARIO", "VALORRESIDUAL",
                                     "PERCENTUALENCARGO", "VIDAUTIL",      "ENCARGOACUMULADO"};
    return colunas;
}

// Opens no transaction of its own: the callers wrap it in theirs. It writes company 1,
// establishments 1 and 2, one supplier with code 1, and accounts 201 through 200 + contas. With
// contas = 5 that is 201–205, the range the generators reach through 201 + i % 5.
void GerarEmpresaGerada(TnDMConexao &c, int contas)
{
    TnBulkInsert empresa(QStringLiteral("EMPRESA"), {"CODIGOEMPRESA", "NOMEEMPRESA"}, &c);
    empresa.Adicionar({1, QStringLiteral("Empresa")});
    empresa.Finalizar();
    TnBulkInsert estab(QStringLiteral("ESTAB"), {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB"}, &c);
    estab.Adicionar({1, 1, QStringLiteral("Matriz"), QStringLiteral("Matriz")});
    estab.Adicionar({1, 2, QStringLiteral("Filial"), QStringLiteral("Filial")});
    estab.Finalizar();
    TnBulkInsert plano(QStringLiteral("PLANOESPEC"), {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"},
                       &c);
    for (int conta = 201; conta < 201 + contas; ++conta)
        plano.Adicionar({1, conta, QStringLiteral("1.2.3.%1").arg(conta), QStringLiteral("Imobilizado"), 2});
    plano.Finalizar();
    TnBulkInsert pessoa(QStringLiteral("PESSOA"), {"CODIGOPESSOA", "NOMEPESSOA"}, &c);
    pessoa.Adicionar({1, QStringLiteral("Fornecedor")});
    pessoa.Finalizar();
}

void GerarItensGerados(TnDMConexao &c, int itens, int contas)
{
    TnTransacao t(&c);
    GerarEmpresaGerada(c, contas);
    // Marks every account loaded just above; the update has no where clause.
    SqlExecucao::TComando(c, QStringLiteral("update PLANOESPEC set CONTAIMOB = '1', TIPOENCARGO = 2"))
        .Executar({});
    TnBulkInsert cfg(QStringLiteral("CFGEMPRESAPAT"), {"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC"}, &c);
    cfg.Adicionar({1, QDate(2026, 1, 1), QDate(2026, 12, 31)});
    cfg.Finalizar();
    TnBulkInsert cabecalho(QStringLiteral("PATRIMONIOOBJ"),
                           {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJ", "DATALCTOPAT", "QUANTIDADE", "VALORPATRIMONIO",
                            "DESCRPATRIMONIO"},
                           &c);
    TnBulkInsert item(QStringLiteral("PATRIMONIOOBJCTB"), ColunasItemGerado(), &c);
    const QDateTime agora(QDate(2026, 1, 2), QTime(8, 0));
    for (int i = 1; i <= itens; ++i) {
        // The day 1 + i % 28 stays between 1 and 28, so it is valid in any month.
        const QDate aquisicao(2026, 1, 1 + i % 28);
        // Value formula shared by the generators: for i = 100, 100 % 97 = 3, giving 1000 + 3 ×
        // 137.31 = 1411.93.
        const double valor = 1000.0 + (i % 97) * 137.31;
        cabecalho.Adicionar({1, i, aquisicao, 10, valor, QStringLiteral("Item %1").arg(i)});
        // The 16 values follow ColunasItemGerado. The item code, header code and item number are
        // all i, and the account cycles through the contas accounts from 201.
        item.Adicionar({1, i, i, 1, 201 + i % contas, i, 0, aquisicao, 10, valor, 10.0, 0.0, QStringLiteral("0"), 1,
                        agora, 2});
    }
    cabecalho.Finalizar();
    item.Finalizar();
    t.Commit();
}

// For each asset this writes the asset row, one allocation, up to three book configurations, a
// fiscal document and its link, and one charge per book per month from January 2025. Every tenth
// asset also gets a rule and twelve monthly installments. All of it goes in one transaction.
void GerarBensComLivros(TnDMConexao &c, int bens, int livros, int meses)
{
    TnTransacao t(&c);
    GerarEmpresaGerada(c, 5);
    TnBulkInsert bem(QStringLiteral("PATBEM"), ColunasBemGerado(), &c);
    TnBulkInsert alocacao(QStringLiteral("PATBEMCONTACONTABIL"), ColunasAlocacaoGerada(), &c);
    TnBulkInsert cfg(QStringLiteral("PATCFGBEM"), ColunasConfiguracaoGerada(), &c);
    TnBulkInsert documento(QStringLiteral("LCTODOCUMENTOFISCAL"),
                           {"CODIGODOCUMENTOFISCAL", "CODIGOPESSOA", "NUMERONF", "ESPECIENF", "DATALCTO",
                            "VALORCONTABIL"},
                           &c);
    TnBulkInsert documentoBem(QStringLiteral("PATBEMDOCUMENTOFISCAL"), {"CODIGOBEM", "CODIGODOCUMENTOFISCAL"}, &c);
    TnBulkInsert encargo(QStringLiteral("PATENCCONTACONTABIL"),
                         {"CODIGOENCCONTACONTABIL", "CODIGOBEM", "CODIGOEMPRESA", "CODIGOESTAB", "CONTACTB",
                          "DATAINICIAL", "DATAFINAL", "VALOR", "TIPOENCARGO", "TIPODEPRECIACAO", "TIPOCONFIGURACAO"},
                         &c);
    TnBulkInsert regra(QStringLiteral("PATCFGDACON"),
                       {"CODIGOBEM", "SEQ", "TIPODACONCREDITO", "DATAINICIAL", "DATAFINAL", "VALOROPERACAO",
                        "BASECALCULO"},
                       &c);
    TnBulkInsert parcela(QStringLiteral("PATCREDITODACON"),
                         {"CODIGOBEM", "SEQ", "CODIGOESTAB", "PARCELA", "PERIODO", "VALOROPERACAO", "QUOTAMENSAL",
                          "VALORPIS", "VALORCOFINS", "CDSITUATRIBUTPIS", "CDSITUATRIBUTCOFINS"},
                         &c);
    // A typed integer null, used for the VIDAUTIL column.
    const QVariant nulo(QMetaType(QMetaType::Int));
    qint64 codigoEncargo = 0;
    qint64 codigoCfg = 0;
    for (int i = 1; i <= bens; ++i) {
        const qint64 b = i;
        // Acquisition dates spread over 2020–2024, months 1–12 and days 1–28.
        const QDate aquisicao(2020 + i % 5, 1 + i % 12, 1 + i % 28);
        const double valor = 1000.0 + (i % 97) * 137.31;
        // Establishment alternates between 1 and 2, and the account cycles through 201–205. For
        // example, i = 7 gives establishment 2 and account 203.
        const int estab = 1 + i % 2;
        const int conta = 201 + i % 5;
        bem.Adicionar({b, 1, b, 0, aquisicao, aquisicao, 1.0, valor, QStringLiteral("Bem gerado %1").arg(i)});
        alocacao.Adicionar({b, 1, b, estab, conta, aquisicao, 1.0, valor, valor});
        // method, configuration kind: fiscal, corporate (straight line), fair value
        const std::pair<int, int> livrosBem[] = {{1, 1}, {2, 1}, {2, 2}};
        // At most three books are written, whatever livros says.
        for (int l = 0; l < livros && l < 3; ++l)
            cfg.Adicionar({++codigoCfg, 1, b, livrosBem[l].first, livrosBem[l].second, aquisicao,
                           l == 0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(valor * (l == 2 ? 1.1 : 0.9)),
                           l == 1 ? QVariant(valor * 0.1) : QVariant(0.0), 10.0, nulo, 0.0});
        documento.Adicionar({b, 1, 1000 + b, QStringLiteral("NFE"), aquisicao, valor});
        documentoBem.Adicionar({b, b});
        for (int mes = 0; mes < meses; ++mes) {
            const QDate inicio = QDate(2025, 1, 1).addMonths(mes);
            for (int l = 0; l < livros && l < 3; ++l)
                encargo.Adicionar({++codigoEncargo, b, 1, estab, conta, inicio, inicio.addMonths(1).addDays(-1),
                                   valor / (l == 0 ? 120 : 100), 1, livrosBem[l].first, livrosBem[l].second});
        }
        // Only every tenth asset, i = 10, 20, …, gets a rule and installments.
        if (i % 10 == 0) {
            regra.Adicionar({b, 1, 2, QDate(2025, 1, 1), QDate(2025, 12, 31), valor, valor});
            for (int p = 1; p <= 12; ++p)
                parcela.Adicionar({b, 1, estab, p, QDate(2025, p, 1), valor, valor / 12, valor / 12 * 0.0165,
                                   valor / 12 * 0.076, 50, 50});
        }
    }
    // Every table is flushed only after all assets were added, and then everything is committed at
    // once.
    for (TnBulkInsert *tabela : {&bem, &alocacao, &cfg, &documento, &documentoBem, &encargo, &regra, &parcela})
        tabela->Finalizar();
    t.Commit();
}

const QStringList &ColunasItemGerado()
{
    // Sixteen columns, in the order of the item value lists built by the generators that use this
    // list.
    static const QStringList c{"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOPATRIMONIOOBJ", "CODIGOESTAB",
                               "CONTACTB", "NUMEROITEM", "NUMEROADICAO", "DATALCTOPAT", "QUANTIDADE",
                               "VALORPATRIMONIO", "PERCENTENCARGO", "VALORENCARGOACUM", "BAIXADO", "CODIGOUSUARIO",
                               "DATAHORAUSUARIO", "ORIGEMDADO"};
    return c;
}

QStringList ColunasAlocacaoItem(const char *dimensao)
{
    // The dimension column is the third, so cost-centre and location allocation rows share one
    // value layout.
    return {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", QLatin1String(dimensao), "DATALCTOPAT", "QUANTIDADE",
            "VALORPATRIMONIO", "CODIGOUSUARIO", "DATAHORAUSUARIO"};
}

// Writes items with one cost centre (10–16) and one location (20–24) each, and monthly charges by
// account, cost centre and location from January 2025. Every fiftieth item is sold on 30 June
// 2025.
void GerarItensComEncargos(TnDMConexao &c, int itens, int meses)
{
    TnTransacao t(&c);
    GerarEmpresaGerada(c, 5);
    TnBulkInsert item(QStringLiteral("PATRIMONIOOBJCTB"),
                      {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOPATRIMONIOOBJ", "CODIGOESTAB", "CONTACTB",
                       "NUMEROITEM", "NUMEROADICAO", "DATALCTOPAT", "QUANTIDADE", "VALORPATRIMONIO", "PERCENTENCARGO",
                       "VALORENCARGOACUM", "BAIXADO", "CODIGOUSUARIO", "DATAHORAUSUARIO", "ORIGEMDADO", "TIPOENTRADA"},
                      &c);
    TnBulkInsert centros(QStringLiteral("PATRIMONIOOBJCCUSTO"), ColunasAlocacaoItem("CODIGOCENTROCUSTO"), &c);
    TnBulkInsert locais(QStringLiteral("PATRIMONIOOBJLFISICO"), ColunasAlocacaoItem("CODIGOLOCALFISICO"), &c);
    TnBulkInsert encConta(QStringLiteral("PATRIMONIOENCCTB"),
                          {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "DATAINICIAL", "DATAFINAL",
                           "VALORENCARGO", "VALORPATRIMONIO", "QUANTIDADE", "CODIGOESTAB"},
                          &c);
    const auto encargo = [](const char *dimensao) {
        return QStringList{"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", QLatin1String(dimensao), "DATAINICIAL",
                           "DATAFINAL", "CONTACTB", "VALORENCARGO"};
    };
    TnBulkInsert encCentros(QStringLiteral("PATRIMONIOENCCCUSTO"), encargo("CODIGOCENTROCUSTO"), &c);
    TnBulkInsert encLocais(QStringLiteral("PATRIMONIOENCLFISICO"), encargo("CODIGOLOCALFISICO"), &c);
    TnBulkInsert baixa(QStringLiteral("PATRIMONIOOBJBAIXA"),
                       {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "SEQ", "TIPOBAIXA",
                        "DATABAIXA", "QUANTIDADE", "VALORPATRIMONIO", "QUANTIDADEBAIXA", "VALORBAIXA", "CODIGOUSUARIO",
                        "DATAHORAUSUARIO", "ORIGEMDADO"},
                       &c);
    const QDateTime agora(QDate(2024, 12, 31), QTime(8, 0));
    const QDate venda(2025, 6, 30);
    for (int i = 1; i <= itens; ++i) {
        const int estab = 1 + i % 2, conta = 201 + i % 5;
        const qint64 centroCusto = 10 + i % 7, localFisico = 20 + i % 5;
        const QDate aquisicao(2022 + i % 3, 1 + i % 12, 1 + i % 28);
        const double valor = 1000.0 + (i % 97) * 137.31;
        // Ten percent a year spread over twelve months and rounded to cents. For example, i = 1
        // has value 1137.31, and 1137.31 × 0.10 / 12 = 9.4776 rounds to 9.48.
        const double mensal = Nutil::RoundValor(valor * 0.10 / 12, 2);
        const bool vendido = i % 50 == 0;
        // The accumulated charge is a tenth of the value. A sold item is flagged "1", and the last
        // value sets TIPOENTRADA to 1.
        item.Adicionar({1, i, i, estab, conta, i, 0, aquisicao, 1, valor, 10.0, Nutil::RoundValor(valor / 10, 2),
                        QLatin1String(vendido ? "1" : "0"), 1, agora, 2, 1});
        centros.Adicionar({1, i, centroCusto, aquisicao, 1, valor, 1, agora});
        locais.Adicionar({1, i, localFisico, aquisicao, 1, valor, 1, agora});
        // A sold item gets charges only for months 0–5, January to June, and stops at the month of
        // its sale.
        for (int m = 0; m < meses && !(vendido && m > 5); ++m) {
            const QDate inicio = QDate(2025, 1, 1).addMonths(m);
            const QDate fim = inicio.addMonths(1).addDays(-1);
            encConta.Adicionar({1, i, conta, inicio, fim, mensal, valor, 1, estab});
            encCentros.Adicionar({1, i, centroCusto, inicio, fim, conta, mensal});
            encLocais.Adicionar({1, i, localFisico, inicio, fim, conta, mensal});
        }
        if (vendido)
            baixa.Adicionar({1, estab, i, conta, 1, 1, venda, 1, valor, 1, valor, 1, agora, 1});
    }
    for (TnBulkInsert *x : {&item, &centros, &locais, &encConta, &encCentros, &encLocais, &baixa})
        x->Finalizar();
    t.Commit();
}

// Reads the query to the end and sums one column as a real number, so every row's value is
// actually fetched. DoNotOptimize keeps the sum from being discarded.
qint64 LerAteOFim(const QString &sql, const QVariantList &valores, int coluna)
{
    qint64 linhas = 0;
    double soma = 0;
    for (TLeitorSQL l(sql, valores); l.Proxima(); ++linhas)
        soma += l.Real(coluna);
    benchmark::DoNotOptimize(soma);
    return linhas;
}

void MedirLeitura(benchmark::State &state, const QString &sql, const QVariantList &valores, int coluna)
{
    // Server CPU is sampled once before the loop; linhas keeps the row count of the last
    // iteration.
    const double servidor = CpuDoServidorMs();
    qint64 linhas = 0;
    for (auto _ : state)
        linhas = LerAteOFim(sql, valores, coluna);
    state.counters["linhas"] = double(linhas);
    ContarCpuDoServidor(state, servidor);
}

void ContarCpuDoServidor(benchmark::State &state, double inicio)
{
    // kAvgIterations divides the CPU total by the iteration count; for example, 300 ms over 30
    // iterations reports 10.
    state.counters["cpu_servidor_ms"] =
        benchmark::Counter(CpuDoServidorMs() - inicio, benchmark::Counter::kAvgIterations);
}

namespace {

// Fields of /proc/PID/stat after the command's name (field 3 is the first).
QList<QByteArray> CamposStat(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray texto = stat.readAll();
    // The name in parentheses may contain spaces or ')', so the split starts after the last ')'.
    // The +2 skips ") ". Index 0 is field 3, so index 1 is the parent pid. An unreadable file
    // gives an empty list.
    return texto.mid(texto.lastIndexOf(')') + 2).split(' ');
}

// utime + stime (fields 14 and 15), and with `filhos` also the CPU of the
// children the process has reaped (cutime and cstime, 16 and 17), in ticks.
qint64 TicksDe(const QList<QByteArray> &campos, bool filhos)
{
    // Index equals field number minus 3. Missing fields read as 0, because value() returns an
    // empty array.
    qint64 ticks = campos.value(11).toLongLong() + campos.value(12).toLongLong();
    if (filhos)
        ticks += campos.value(13).toLongLong() + campos.value(14).toLongLong();
    return ticks;
}

} // namespace

// Returns 0 for SQLite. For PostgreSQL it returns, in milliseconds, the CPU of the server's parent
// process, of the children that process has reaped, and of its living children. Only differences
// between two readings are meaningful.
double CpuDoServidorMs()
{
    if (!nDMConexao().Dialeto().EhPostgreSQL())
        return 0;
    // Proxima moves to the single row holding this session's backend pid.
    TLeitorSQL l(QStringLiteral("select pg_backend_pid()"), QVariantList());
    l.Proxima();
    // The postmaster, the backend's parent: its own CPU, what its children
    // that ended took (parallel workers, backends of other connections) and
    // what its living children have taken so far (this backend among them).
    const qint64 postmaster = CamposStat(l.Inteiro(0)).value(1).toLongLong();
    const QList<QByteArray> doPostmaster = CamposStat(postmaster);
    if (doPostmaster.isEmpty())
        return 0;
    qint64 ticks = TicksDe(doPostmaster, true);
    // Scans every numeric directory in /proc and skips the postmaster itself.
    for (const QFileInfo &processo : QDir(QStringLiteral("/proc")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        const qint64 pid = processo.fileName().toLongLong(&numero);
        if (!numero || pid == postmaster)
            continue;
        const QList<QByteArray> campos = CamposStat(pid);
        // Only direct children of the postmaster are added, and only their own time. Their reaped
        // children are left out.
        if (campos.value(1).toLongLong() == postmaster)
            ticks += TicksDe(campos, false);
    }
    // Ticks become milliseconds through the kernel's clock rate; for example, 250 ticks at 100 per
    // second are 2500 ms.
    return double(ticks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Writes, for each item, a header, an item, one cost centre (10–16), one location (20–24) and
// monthly account charges from January 2025. The 2025 fiscal year is configured with cost centres
// and locations enabled.
void GerarItensComCabecalhos(TnDMConexao &c, int itens, int meses)
{
    TnTransacao t(&c);
    GerarEmpresaGerada(c, 5);
    TnBulkInsert cfg(QStringLiteral("CFGEMPRESAPAT"),
                     {"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC", "UTILCENTROCUSTO", "UTILLOCALFISICO"}, &c);
    cfg.Adicionar({1, QDate(2025, 1, 1), QDate(2025, 12, 31), QStringLiteral("1"), QStringLiteral("1")});
    cfg.Finalizar();
    TnBulkInsert cabecalho(QStringLiteral("PATRIMONIOOBJ"),
                           {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJ", "TIPOPATRIMONIO", "DATALCTOPAT", "QUANTIDADE",
                            "VALORPATRIMONIO", "NUMEROCHAP", "DESCRPATRIMONIO"},
                           &c);
    TnBulkInsert item(QStringLiteral("PATRIMONIOOBJCTB"), ColunasItemGerado(), &c);
    TnBulkInsert centro(QStringLiteral("PATRIMONIOOBJCCUSTO"), ColunasAlocacaoItem("CODIGOCENTROCUSTO"), &c);
    TnBulkInsert local(QStringLiteral("PATRIMONIOOBJLFISICO"), ColunasAlocacaoItem("CODIGOLOCALFISICO"), &c);
    TnBulkInsert encargo(QStringLiteral("PATRIMONIOENCCTB"),
                         {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "DATAINICIAL", "DATAFINAL",
                          "VALORENCARGO", "VALORPATRIMONIO", "QUANTIDADE", "CODIGOESTAB"},
                         &c);
    const QVariant semChapeira(QMetaType(QMetaType::QString));
    const QDateTime gravacao(QDate(2024, 12, 31), QTime(8, 0));
    for (int i = 1; i <= itens; ++i) {
        const qint64 codigo = i;
        const int estab = 1 + i % 2;
        const int conta = 201 + i % 5;
        const QDate aquisicao(2023 + i % 2, 1 + i % 12, 1 + i % 28);
        const double valor = 1000.0 + (i % 97) * 137.31;
        cabecalho.Adicionar({1, codigo, 1, aquisicao, 1, valor,
                             i % 2 ? QVariant(QStringLiteral("P-%1").arg(i, 6, 10, QLatin1Char('0'))) : semChapeira,
                             QStringLiteral("Item gerado %1").arg(i)});
        item.Adicionar({1, codigo, codigo, estab, conta, codigo, 0, aquisicao, 1, valor, 10.0, 0.0, QStringLiteral("0"), 1,
                        gravacao, 2});
        centro.Adicionar({1, codigo, 10 + i % 7, aquisicao, 1, valor, 1, gravacao});
        local.Adicionar({1, codigo, 20 + i % 5, aquisicao, 1, valor, 1, gravacao});
        // The same ten-percent monthly charge rounded to cents. For example, i = 1 gives 1137.31 ×
        // 10 / 12 = 947.76, which rounds to 948 and becomes 9.48.
        const double mensal = std::round(valor * 10.0 / 12.0) / 100.0;
        for (int m = 0; m < meses; ++m) {
            const QDate inicio = QDate(2025, 1, 1).addMonths(m);
            encargo.Adicionar({1, codigo, conta, inicio, inicio.addMonths(1).addDays(-1), mensal, valor, 1, estab});
        }
    }
    for (TnBulkInsert *x : {&cabecalho, &item, &centro, &local, &encargo})
        x->Finalizar();
    t.Commit();
}

// Writes its own company, 2026 configuration and single account 201 with plain inserts, not
// through GerarEmpresaGerada. It then adds seven cost centres (10–16), seven locations (20–26) and
// n items, all in establishment 1 with quantity 10.
void GerarItensComAlocacoes(TnDMConexao &c, int n)
{
    using SqlExecucao::TComando;
    TnTransacao t(&c);
    TComando(c, QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')")).Executar({});
    TComando(c, QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, "
                               "CONTROLEENCARGO, UTILCENTROCUSTO, UTILLOCALFISICO) values (1, :I, :F, '1', '1', '1')"))
        .Executar({QDate(2026, 1, 1), QDate(2026, 12, 31)});
    TComando(c, QStringLiteral("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA, "
                               "TIPOENCARGO, LIMITEENCARGO) values (1, 201, '1.2.3.01', 'Máquinas', 2, 2, 100)"))
        .Executar({});
    TnBulkInsert cabecalho(QStringLiteral("PATRIMONIOOBJ"),
                           {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJ", "TIPOPATRIMONIO", "DATALCTOPAT", "QUANTIDADE",
                            "VALORPATRIMONIO", "DACONCREDITO", "DESCRPATRIMONIO"},
                           &c);
    TnBulkInsert item(QStringLiteral("PATRIMONIOOBJCTB"), ColunasItemGerado(), &c);
    TnBulkInsert centros(QStringLiteral("PATRIMONIOOBJCCUSTO"), ColunasAlocacaoItem("CODIGOCENTROCUSTO"), &c);
    TnBulkInsert locais(QStringLiteral("PATRIMONIOOBJLFISICO"), ColunasAlocacaoItem("CODIGOLOCALFISICO"), &c);
    TnBulkInsert planoCentros(QStringLiteral("CENTROCUSTO"),
                              {"CODIGOEMPRESA", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO", "DESCRCENTROCUSTO",
                               "TIPOCENTROCUSTO"},
                              &c);
    TnBulkInsert planoLocais(QStringLiteral("LOCALFISICO"),
                             {"CODIGOEMPRESA", "CODIGOLOCALFISICO", "TIPOLOCALFISICO", "CLASSIFLOCALFISICO",
                              "DESCRLOCALFISICO"},
                             &c);
    // Seven entries per plan, so 10 + i % 7 and 20 + i % 7 below always name codes created here.
    for (int k = 0; k < 7; ++k) {
        planoCentros.Adicionar({1, 10 + k, QStringLiteral("1.%1").arg(k), QStringLiteral("Centro %1").arg(k), 2});
        planoLocais.Adicionar({1, 20 + k, 2, QStringLiteral("1.%1").arg(k), QStringLiteral("Local %1").arg(k)});
    }
    const QDateTime agora(QDate(2026, 1, 2), QTime(8, 0));
    for (int i = 1; i <= n; ++i) {
        const qint64 codigo = i;
        const QDate aquisicao(2026, 1, 1 + i % 28);
        const double valor = 1000.0 + (i % 97) * 137.31;
        // Each header sets DACONCREDITO to 1.
        cabecalho.Adicionar({1, codigo, 1, aquisicao, 10, valor, 1, QStringLiteral("Item %1").arg(i)});
        item.Adicionar({1, codigo, codigo, 1, 201, codigo, 0, aquisicao, 10, valor, 10.0, 0.0, QStringLiteral("0"), 1,
                        agora, 2});
        centros.Adicionar({1, codigo, 10 + i % 7, aquisicao, 10, valor, 1, agora});
        locais.Adicionar({1, codigo, 20 + i % 7, aquisicao, 10, valor, 1, agora});
    }
    // The plan rows are flushed before the items and allocations that refer to their codes.
    for (TnBulkInsert *x : {&planoCentros, &planoLocais, &cabecalho, &item, &centros, &locais})
        x->Finalizar();
    t.Commit();
}

// Disposes of every cada-th item starting at cada / 2; for example, itens = 100 and cada = 10 give
// items 5, 15, …, 95. Each disposal is for the full quantity of 10 and the full value, in
// establishment 1 and account 201, as GerarItensComAlocacoes wrote them.
void BaixarItensEmJaneiro(TnDMConexao &c, int itens, int cada)
{
    using SqlExecucao::TComando;
    TnTransacao t(&c);
    const QDate data(2026, 1, 31);
    const QDateTime agora(data, QTime(8, 0));
    TnBulkInsert baixas(QStringLiteral("PATRIMONIOOBJBAIXA"),
                        {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "SEQ", "TIPOBAIXA",
                         "DATABAIXA", "QUANTIDADE", "VALORPATRIMONIO", "QUANTIDADEBAIXA", "VALORBAIXA", "CODIGOUSUARIO",
                         "DATAHORAUSUARIO", "ORIGEMDADO", "BAIXA"},
                        &c);
    for (int i = cada / 2; i <= itens; i += cada) {
        const double valor = 1000.0 + (i % 97) * 137.31;   // GerarItensComAlocacoes' value
        baixas.Adicionar({1, 1, i, 201, 1, 1, data, 10, valor, 10, valor, 1, agora, 1, 1});
    }
    baixas.Finalizar();
    // Flags every item that has any disposal row, including rows written before this call.
    TComando(c, QStringLiteral("update PATRIMONIOOBJCTB set BAIXADO = '1' where CODIGOPATRIMONIOOBJCTB in (select "
                               "CODIGOPATRIMONIOOBJCTB from PATRIMONIOOBJBAIXA)"))
        .Executar({});
    t.Commit();
}

void GerarItensComEstrutura(TnDMConexao &c, int itens, int meses, bool alocacoes)
{
    using SqlExecucao::TComando;
    TnTransacao t(&c);
    GerarEmpresaGerada(c, 5);
    // The update runs before the summary accounts 1, 12 and 123 are added, so it marks only the
    // accounts from GerarEmpresaGerada.
    TComando(c, QStringLiteral("update PLANOESPEC set CONTAIMOB = '1', TIPOENCARGO = 2")).Executar({});
    TnBulkInsert plano(QStringLiteral("PLANOESPEC"), {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"},
                       &c);
    // Summary accounts are type 1 and form the chain "1", "1.2", "1.2.3" above the detail
    // accounts.
    for (const auto &[conta, classif] : {std::pair{1, "1"}, std::pair{12, "1.2"}, std::pair{123, "1.2.3"}})
        plano.Adicionar({1, conta, QLatin1String(classif), QStringLiteral("Sintética"), 1});
    plano.Finalizar();
    TnBulkInsert centro(QStringLiteral("CENTROCUSTO"), {"CODIGOEMPRESA", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO",
                                                        "DESCRCENTROCUSTO", "TIPOCENTROCUSTO"}, &c);
    TnBulkInsert local(QStringLiteral("LOCALFISICO"), {"CODIGOEMPRESA", "CODIGOLOCALFISICO", "CLASSIFLOCALFISICO",
                                                       "DESCRLOCALFISICO", "TIPOLOCALFISICO"}, &c);
    // Each hierarchy has one summary root, centre 1 "1" and location 2 "2", with detail entries of
    // type 2 under it.
    centro.Adicionar({1, 1, QStringLiteral("1"), QStringLiteral("Centros"), 1});
    local.Adicionar({1, 2, QStringLiteral("2"), QStringLiteral("Locais"), 1});
    for (int i = 0; i < 7; ++i)
        centro.Adicionar({1, 10 + i, QStringLiteral("1.%1").arg(i + 1, 2, 10, QLatin1Char('0')), QStringLiteral("Centro"), 2});
    for (int i = 0; i < 5; ++i)
        local.Adicionar({1, 20 + i, QStringLiteral("2.%1").arg(i + 1, 2, 10, QLatin1Char('0')), QStringLiteral("Local"), 2});
    centro.Finalizar();
    local.Finalizar();

    TnBulkInsert item(QStringLiteral("PATRIMONIOOBJCTB"), ColunasItemGerado(), &c);
    TnBulkInsert encargo(QStringLiteral("PATRIMONIOENCCTB"),
                         {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "DATAINICIAL", "DATAFINAL",
                          "VALORENCARGO", "VALORPATRIMONIO", "QUANTIDADE", "CODIGOESTAB"},
                         &c);
    // The empty third name is a slot that each level fills with its own dimension column.
    const QStringList colunasAlocacao{"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "", "DATALCTOPAT", "QUANTIDADE",
                                      "VALORPATRIMONIO", "CODIGOUSUARIO", "DATAHORAUSUARIO"};
    const QStringList colunasEncargo{"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "", "DATAINICIAL", "DATAFINAL",
                                     "CONTACTB", "VALORENCARGO"};
    // One level per dimension, owning the allocation and charge bulk inserts. An item's code in
    // that dimension is Primeiro + i % Quantos.
    struct TNivel {
        std::unique_ptr<TnBulkInsert> Alocacao, Encargo;
        int Primeiro, Quantos;
    };
    std::vector<TNivel> niveis;
    // Without alocacoes the list stays empty, and only items and account charges are written.
    if (alocacoes)
        for (const auto &[alocacao, enc, coluna, primeiro, quantos] :
             {std::tuple{"PATRIMONIOOBJCCUSTO", "PATRIMONIOENCCCUSTO", "CODIGOCENTROCUSTO", 10, 7},
              std::tuple{"PATRIMONIOOBJLFISICO", "PATRIMONIOENCLFISICO", "CODIGOLOCALFISICO", 20, 5}}) {
            QStringList a = colunasAlocacao, e = colunasEncargo;
            a[2] = e[2] = QLatin1String(coluna);
            niveis.push_back({std::make_unique<TnBulkInsert>(QLatin1String(alocacao), a, &c),
                              std::make_unique<TnBulkInsert>(QLatin1String(enc), e, &c), primeiro, quantos});
        }
    const QDateTime agora(QDate(2025, 1, 2), QTime(8, 0));
    for (int i = 1; i <= itens; ++i) {
        const qint64 codigo = i;
        const int estab = 1 + i % 2, conta = 201 + i % 5;
        const QDate aquisicao(2024, 1 + i % 12, 1 + i % 28);
        const double valor = 1000.0 + (i % 97) * 137.31;
        const double mensal = Nutil::RoundValor(valor * 0.10 / 12, 2);
        item.Adicionar({1, codigo, codigo, estab, conta, codigo, 0, aquisicao, 1, valor, 10.0,
                        Nutil::RoundValor(mensal * (13 - aquisicao.month()), 2), QStringLiteral("0"), 1, agora, 2});
        for (TNivel &n : niveis)
            n.Alocacao->Adicionar({1, codigo, n.Primeiro + i % n.Quantos, aquisicao, 1, valor, 1, agora});
        for (int m = 0; m < meses; ++m) {
            const QDate inicio = QDate(2025, 1, 1).addMonths(m);
            const QDate fim = inicio.addMonths(1).addDays(-1);
            encargo.Adicionar({1, codigo, conta, inicio, fim, mensal, valor, 1, estab});
            for (TNivel &n : niveis)
                n.Encargo->Adicionar({1, codigo, n.Primeiro + i % n.Quantos, inicio, fim, conta, mensal});
        }
    }
    item.Finalizar();
    encargo.Finalizar();
    // The level tables are flushed after the item and charge tables, still inside the same
    // transaction.
    for (TNivel &n : niveis) {
        n.Alocacao->Finalizar();
        n.Encargo->Finalizar();
    }
    t.Commit();
}

// Adds accounting setup on top of GerarItensComEstrutura's data: the 2025 fiscal year with cost
// centres in use from 2024, expense and accumulated accounts 301 and 302, and history 1. It also
// adds one posting rule per account and establishment.
void GerarContabilizacaoItensEstrutura(TnDMConexao &c)
{
    TnTransacao t(&c);
    TnBulkInsert cfg(QStringLiteral("CFGEMPRESAPAT"),
                     {"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC", "UTILCENTROCUSTO", "INICIOUTILCENTROCUSTO",
                      "TIPOCONTABILIZACAO"},
                     &c);
    cfg.Adicionar({1, QDate(2025, 1, 1), QDate(2025, 12, 31), QStringLiteral("1"), QDate(2024, 1, 1), 2});
    cfg.Finalizar();
    TnBulkInsert plano(QStringLiteral("PLANOESPEC"),
                       {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "CONTAGERENCIAL"}, &c);
    plano.Adicionar({1, 301, QStringLiteral("3.1.1"), QStringLiteral("Despesa de depreciação"), 2, QStringLiteral("1")});
    plano.Adicionar({1, 302, QStringLiteral("1.2.9"), QStringLiteral("Depreciação acumulada"), 2, QStringLiteral("1")});
    plano.Finalizar();
    TnBulkInsert historico(QStringLiteral("HISTORICOCTB"), {"CODIGOHISTCTB", "DESCRHISTCTB"}, &c);
    historico.Adicionar({1, QStringLiteral("Depreciação")});
    historico.Finalizar();
    TnBulkInsert tabela(QStringLiteral("TABELACTBPAT"),
                        {"CODIGOEMPRESA", "CONTACTB", "CODIGOESTAB", "CONTACTBDEBENC", "CODIGOHISTCTBDEBENC",
                         "COMPLHISTCTBDEBENC", "CONTACTBCREDENC", "CODIGOHISTCTBCREDENC", "COMPLHISTCTBCREDENC"},
                        &c);
    // Five accounts times two establishments give ten rules, each debiting 301 and crediting 302.
    for (int conta = 201; conta <= 205; ++conta)
        for (int estab : {1, 2})
            tabela.Adicionar({1, conta, estab, 301, 1, QStringLiteral("Depreciação [COMPET]"), 302, 1,
                              QStringLiteral("Depreciação acumulada [COMPET]")});
    tabela.Finalizar();
    // The charges of January 2025 calculated: the run posts only a calculated month.
    TnBulkInsert apurado(QStringLiteral("PERIODOAPURADOPAT"),
                         {"CODIGOEMPRESA", "DATAINICIAL", "DATAFINAL", "CODIGOUSUARIO", "DATAHORAUSUARIO"}, &c);
    apurado.Adicionar({1, QDate(2025, 1, 1), QDate(2025, 1, 31), 1, QDateTime(QDate(2025, 2, 1), QTime(8, 0))});
    apurado.Finalizar();
    // The load is committed before the statistics are gathered.
    t.Commit();
    // The planner's statistics of the rows just loaded, as a database in use has them.
    c.Executar(QStringLiteral("ANALYZE"));
}

// Turns the last encadeados items into transfers in chains of three, dated March, June and
// September 2026. Each item's position after primeiro, taken mod 3, gives its step.
void EncadearTransferenciasItens(TnDMConexao &c, int itens, int encadeados)
{
    TnTransacao t(&c);
    // First chained code. For example, itens = 100 and encadeados = 9 give 92, so chains start at
    // 92, 95 and 98.
    const qint64 primeiro = itens - encadeados + 1;
    const QDate datas[] = {QDate(2026, 3, 10), QDate(2026, 6, 10), QDate(2026, 9, 10)};
    for (int passo = 0; passo < 3; ++passo) {
        // The first of a chain comes from an ordinary item, the others from the one before.
        const QString origem = passo == 0 ? QStringLiteral("1 + ((CODIGOPATRIMONIOOBJCTB - :P) / 3) % ")
                                                + QString::number(qMax<qint64>(1, primeiro - 1))
                                          : QStringLiteral("CODIGOPATRIMONIOOBJCTB - 1");
        // Each pass updates one step of every chain, setting TIPOENTRADA to 3, the pass's date and
        // the origin code.
        SqlExecucao::TComando(c, QStringLiteral("update PATRIMONIOOBJCTB set TIPOENTRADA = 3, DATALCTOPAT = :D, "
                                                "CODIGOPATRIMONIOOBJCTBORI = ")
                                     + origem
                                     + QStringLiteral(" where CODIGOEMPRESA = 1 and CODIGOPATRIMONIOOBJCTB >= :P and "
                                                      "(CODIGOPATRIMONIOOBJCTB - :P) % 3 = ")
                                     + QString::number(passo))
            .Executar({datas[passo], primeiro});
    }
    t.Commit();
}
