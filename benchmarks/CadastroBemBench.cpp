// The asset register over a large database: generated assets spread over
// companies. For one company: the time until the register's form shows its
// first rows (module opened through the registry, rows read, form model built,
// the shown rows' texts made) and the peak memory it takes, next to one SELECT
// of the same rows in the same run. For the whole register (every company): a
// user step on the open form (next row, then the shown rows read again).
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server: the run then works in a scratch database of its own, created
// beside the named one and dropped at the end.
//
//   ./build/bin/VexaBenchCadastroBem [--bens=100000] [--empresas=10]
//
// Peak memory: the process's peak resident size, reset before each iteration
// (/proc/self/clear_refs), less the resident size at its start.

#include "Npacotes.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMConexao.h"
#include "TnFormModelo.h"
#include "TnSelecao.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <benchmark/benchmark.h>
#include <functional>
#include <malloc.h>

namespace {

int GBens = 100000;
int GEmpresas = 10;
// Rows a grid window shows.
constexpr int LinhasVisiveis = 40;

const QString ColunasBem = QStringLiteral(
    "CODIGOBEM, CODIGOEMPRESA, NUMEROBEM, ADICAO, DATAAQUISICAO, TIPOPATRIMONIO, DATAINCORPORACAO, QUANTIDADE, "
    "VALOR, CODIGOGRUPO, CHAVELCTOFISENT, NUMEROCHAPEIRA, DATAGARANTIA, TIPOLANCAMENTOCONTABIL, DESCRISAO, "
    "SITUACAO, DATASITUACAO, BEMAGLUTINADO, DATAFINALDEPRFISCAL, DATAFINALDEPRSOCIETARIA");

// Assets numbered per company, acquired over five years, a third with a plate
// and a warranty.
void GerarBens(TnDMConexao &c)
{
    TnTransacao t(&c);
    TnBulkInsert empresas(QStringLiteral("CFGEMPRESAPAT"),
                          {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("DATAINICIALEXERC"),
                           QStringLiteral("DATAFINALEXERC")},
                          &c);
    for (int e = 1; e <= GEmpresas; ++e)
        empresas.Adicionar({qint64(e), QDate(2026, 1, 1), QDate(2026, 12, 31)});
    empresas.Finalizar();
    TnBulkInsert bens(QStringLiteral("PATBEM"), ColunasBem.split(QStringLiteral(", ")), &c);
    const QVariant semData{QMetaType(QMetaType::QDate)};
    const QVariant semCodigo{QMetaType(QMetaType::LongLong)};
    const QVariant semTexto{QMetaType(QMetaType::QString)};
    for (int i = 1; i <= GBens; ++i) {
        const qint64 empresa = 1 + (i - 1) % GEmpresas;
        const QDate aquisicao = QDate(2021 + i % 5, 1 + i % 12, 1 + i % 28);
        const bool chapa = i % 3 == 0;
        bens.Adicionar({qint64(i), empresa, qint64(1 + (i - 1) / GEmpresas), qint64(0), aquisicao, qint64(1),
                        aquisicao, 1.0 + i % 4, 1000.0 + (i % 97) * 137.31, semCodigo, semCodigo,
                        chapa ? QVariant(QStringLiteral("CH-%1").arg(i)) : semTexto,
                        chapa ? QVariant(aquisicao.addYears(1)) : semData, qint64(1),
                        QStringLiteral("Bem gerado %1 da empresa %2").arg(i).arg(empresa), qint64(0), semData,
                        QStringLiteral("0"), semData, semData});
    }
    bens.Finalizar();
    Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOBEM"), GBens);
    t.Commit();
}

qint64 LerKb(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray nome = QByteArray(campo) + ':';
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith(nome))
            return linha.mid(nome.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Measures the peak resident size of one iteration above its start.
class TPico {
public:
    TPico()
    {
        malloc_trim(0);
        QFile f(QStringLiteral("/proc/self/clear_refs"));
        if (f.open(QIODevice::WriteOnly))
            f.write("5");
        FInicio = LerKb("VmRSS");
    }
    double Mb() const { return double(LerKb("VmHWM") - FInicio) / 1024.0; }

private:
    qint64 FInicio = 0;
};

// The texts of the rows the grid shows first.
qint64 LerJanela(const TnFormModelo &m, int primeira)
{
    qint64 letras = 0;
    for (int linha = primeira; linha < std::min(m.LinhaCount(), primeira + LinhasVisiveis); ++linha)
        for (int coluna = 0; coluna < m.Colunas().size(); ++coluna)
            letras += m.Celula(linha, coluna).size();
    return letras;
}

// Runs the step once per iteration and reports the rows it gave and its peak
// memory (the largest of the iterations).
void Medir(benchmark::State &state, const std::function<qint64()> &passo)
{
    double pico = 0;
    qint64 linhas = 0;
    for (auto _ : state) {
        TPico p;
        linhas = passo();
        pico = std::max(pico, p.Mb());
    }
    state.counters["linhas"] = double(linhas);
    state.counters["pico_MB"] = pico;
}

// One SELECT of the company's rows, read in full: the reference.
void SelectDaEmpresa(benchmark::State &state)
{
    Selecao().SetCodigoEmpresa(1);
    Medir(state, [] {
        return Nutildb::ConsultarSQL(QStringLiteral("select ") + ColunasBem
                                         + QStringLiteral(" from PATBEM where CODIGOEMPRESA = :E order by CODIGOBEM"),
                                     {qint64(1)})
            .Linhas.size();
    });
}

// The register of one company opened as the menu opens it, up to its first
// shown rows (the module and its form freed within the iteration).
void CadastroDaEmpresa(benchmark::State &state)
{
    Selecao().SetCodigoEmpresa(1);
    Medir(state, [] {
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATBEM"));
        std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(static_cast<TnDMClientDataSet *>(dm.get()));
        benchmark::DoNotOptimize(LerJanela(*m, 0));
        return qint64(m->LinhaCount());
    });
}

// A user step on the register of every company: the next row, and the shown
// rows read again (the grid repaints after each step).
void PassoNoCadastroInteiro(benchmark::State &state)
{
    Selecao().LimparEmpresa();
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATBEM"));
    std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(static_cast<TnDMClientDataSet *>(dm.get()));
    for (auto _ : state) {
        m->Proximo();
        if (m->LinhaAtual() + 1 >= m->LinhaCount())
            m->Primeiro();
        benchmark::DoNotOptimize(LerJanela(*m, std::max(0, m->LinhaAtual() - LinhasVisiveis / 2)));
    }
    state.counters["linhas"] = double(m->LinhaCount());
}

BENCHMARK(SelectDaEmpresa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(CadastroDaEmpresa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(PassoNoCadastroInteiro)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}, {QStringLiteral("--empresas"), &GEmpresas}});
    GEmpresas = std::max(1, GEmpresas);
    Npacotes::CarregarPacotes({QStringLiteral("VexaPkPbCfg"), QStringLiteral("VexaPkPb")});

    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("cadastro"));
        GerarBens(banco.Conexao());
        if (banco.PostgreSQL())
            banco.Conexao().Executar(QStringLiteral("analyze"));
        benchmark::AddCustomContext("empresas", std::to_string(GEmpresas));
        RodarBenchmarks(banco, GBens);
        Npacotes::Finalizar();
    }
    return 0;
}
