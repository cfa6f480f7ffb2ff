// Speed of the two duplications on generated data: one asset copied as new
// assets (the copier of "Duplicar Bem": its row and every detail row, new keys
// from the generators) and one addition copied onto many asset numbers
// ("Duplicar Adição", run by class name as vexa-job runs it, charges
// regenerated), each against the bulk insert of the rows it writes. SQLite in a
// temporary file by default; PostgreSQL when VEXA_DB (or --db) names a server.
//
//   ./build/bin/VexaBenchDuplicacao [--copias=N]

#include "Nmodos.h"
#include "Npacotes.h"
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

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

int GCopias = 10000;

QDate D(int d, int m, int a) { return QDate(a, m, d); }

// The copied tables, the column that takes a new key (empty: none) and its generator.
struct TTabelaMedida {
    const char *Tabela, *Chave;
};
const TTabelaMedida TABELAS[] = {{"PATBEMCONTACONTABIL", "CODIGOBEMCONTACONTABIL"},
                                 {"PATCFGBEM", "CODIGOCFGBEM"},
                                 {"PATCFGDACON", ""},
                                 {"PATCREDITODACON", ""},
                                 {"PATBEMDOCUMENTOFISCAL", ""},
                                 {"PATBEMGRUPODETALHE", ""},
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
    Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOBEM"), 1000000);
    Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOBEMCONTACONTABIL"), 1000000);
    Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOCFGBEM"), 1000000);
    Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOENCCONTACONTABIL"), 1000000);
    t.Commit();
}

TnDMConexao *GConexao = nullptr;

// "Duplicar Bem" writing GCopias new assets from asset 1.
void CopiarBens(benchmark::State &state)
{
    TnDMConexao &c = *GConexao;
    const TTabelaCopiaBem tabelas[] = {TTabelaCopiaBem::Alocacoes,     TTabelaCopiaBem::Configuracoes,
                                       TTabelaCopiaBem::RegrasDacon,   TTabelaCopiaBem::CreditosDacon,
                                       TTabelaCopiaBem::DocumentosCompra, TTabelaCopiaBem::DadosGrupo,
                                       TTabelaCopiaBem::Encargos};
    for (auto _ : state) {
        TnTransacao t(&c);
        TVexaCopiadorBem copiador(c);
        for (int k = 0; k < GCopias; ++k) {
            const qint64 novo = Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOBEM"));
            copiador.CopiarBem(1, novo, {.NumeroBem = 5000 + k, .Adicao = 0, .Valor = 12000, .Descricao = QStringLiteral("Torno")});
            for (const TTabelaCopiaBem tabela : tabelas)
                copiador.Copiar(tabela, 1, novo);
        }
        t.RollBack();
    }
}

// The same rows with the bulk insert alone.
void CargaEmMassaBens(benchmark::State &state)
{
    TnDMConexao &c = *GConexao;
    struct TFonte {
        QString Tabela;
        QStringList Colunas;
        QList<QVariantList> Linhas;
        int Bem = -1, Chave = -1;
    };
    QList<TFonte> fontes;
    for (const char *t : {"PATBEM"})
        fontes << TFonte{QString::fromLatin1(t), {}, {}, -1, -1};
    for (const TTabelaMedida &t : TABELAS)
        fontes << TFonte{QString::fromLatin1(t.Tabela), {}, {}, -1, -1};
    for (int i = 0; i < fontes.size(); ++i) {
        TFonte &f = fontes[i];
        const TResultadoSQL r =
            Nutildb::ConsultarSQL(QStringLiteral("select * from %1 where CODIGOBEM = 1").arg(f.Tabela));
        for (const TColunaSQL &col : r.Colunas)
            f.Colunas << col.Nome.toUpper();
        f.Linhas = r.Linhas;
        f.Bem = int(f.Colunas.indexOf(QStringLiteral("CODIGOBEM")));
        const QString chave = i == 0 ? QString() : QString::fromLatin1(TABELAS[i - 1].Chave);
        f.Chave = chave.isEmpty() ? -1 : int(f.Colunas.indexOf(chave));
    }
    qint64 chave = 2000000;
    for (auto _ : state) {
        TnTransacao t(&c);
        for (const TFonte &f : fontes) {
            TnBulkInsert carga(f.Tabela, f.Colunas, &c);
            for (int k = 0; k < GCopias; ++k)
                for (QVariantList l : f.Linhas) {
                    l[f.Bem] = 3000000 + k;
                    if (f.Chave >= 0)
                        l[f.Chave] = ++chave;
                    carga.Adicionar(l);
                }
            carga.Finalizar();
        }
        t.RollBack();
    }
}

// "Duplicar Adição": addition 1 of asset 1 onto GCopias asset numbers, by name.
void DuplicarAdicao(benchmark::State &state)
{
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    for (auto _ : state) {
        TnTransacao t(GConexao);
        const Nprocesso::TExecucaoPorNome r = Nprocesso::ExecutarPorNome(
            QStringLiteral("TVexaDPDuplicarAdicao"),
            {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
             {QStringLiteral("pNumeroBemOrigem"), QStringLiteral("1")},
             {QStringLiteral("pAdicaoOrigem"), QStringLiteral("1")},
             {QStringLiteral("pNumeroBem"), QStringLiteral("1001..%1").arg(1000 + GCopias)}});
        if (r.Status != 0)
            state.SkipWithError(r.Mensagens.toStdString().c_str());
        t.RollBack();
    }
}

BENCHMARK(CopiarBens)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CargaEmMassaBens)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DuplicarAdicao)->Unit(benchmark::kMillisecond)->UseRealTime();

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
        Nutilform::DestruirTodosDM();
    }
    return 0;
}
