// The demo database after the recalculations the main job runs (every asset's
// charges and PIS/COFINS credits of company 1 from 01/2019): assets split and
// their quantities changed down to one unit keep no allocation without units
// holding a value, and every book of every part still reaches its base; the
// yearly integration file carries every month charge, debit and credit side.

#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutildb.h"
#include "TVexaMotorEncargos.h"
#include "TVexaRegeradorEncargos.h"
#include "TVexaServicoContabilizacaoVandra.h"
#include "VexaDesmembramento.h"
#include "VexaLancamento.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace VexaTest;

namespace
{

class DemoRecalculada : public TesteEsquemaDemo
{
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("recalculo"), QStringLiteral("s3nha-Rc"));
        Ndireito::LoginLocal(QStringLiteral("recalculo"));
        FGuarda.emplace();
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        ASSERT_EQ(Rodar("TVexaDPRecalculoEncargo",
                        {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "1..999"}, {"pPeriodoInicial", "01/2019"}}),
                  0);
        ASSERT_EQ(Rodar("TVexaDPRegerarCreditosDACON",
                        {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "1..999"}, {"pPeriodo", "01/2019"}}),
                  0);
    }
    void TearDown() override
    {
        FGuarda.reset();
        Ndireito::Logout();
        TesteEsquemaDemo::TearDown();
    }

    static int Rodar(const char *classe, const TParametros &parametros, QString *mensagens = nullptr)
    {
        const auto r = Nprocesso::ExecutarPorNome(QLatin1String(classe), parametros);
        if (mensagens)
            *mensagens = r.Erro + r.Mensagens;
        return r.Status;
    }

    // Allocations without units that hold a value or a corporate value.
    static QString SemUnidadesComValor()
    {
        return Linhas("select CODIGOBEM, CODIGOBEMCONTACONTABIL, VALOR, VALORSOCIETARIO from PATBEMCONTACONTABIL "
                      "where QUANTIDADE = 0 and (VALOR <> 0 or VALORSOCIETARIO <> 0) order by 1, 2");
    }

    std::optional<Nmodos::TnGuardaModos> FGuarda;
};

} // namespace

TEST_F(DemoRecalculada, DesmembramentoEQuantidadeAteUmaUnidade)
{
    ASSERT_EQ(SemUnidadesComValor(), "");
    const QString alocacoes10 = Linhas("select * from PATBEMCONTACONTABIL where CODIGOBEM = 10");

    // The chairs (20, allocated 12 + 8, 23,800.00): the asset cannot keep one chair on
    // two allocations; nothing changes.
    EXPECT_EQ(ErroDe([] {
                  VexaDesmembramento::Desmembrar(
                      10, {{QStringLiteral("Cadeira"), 1, 1190.0}, {QStringLiteral("Cadeiras"), 19, 22610.0}});
              }).Mensagem,
              "O bem 10 tem 2 alocações e não pode ficar com menos de 2 unidades no desmembramento.");
    EXPECT_EQ(Linhas("select * from PATBEMCONTACONTABIL where CODIGOBEM = 10"), alocacoes10);

    // Two chairs kept, one split alone, seventeen together.
    const std::vector<qint64> novos =
        VexaDesmembramento::Desmembrar(10, {{QStringLiteral("Cadeiras"), 2, 2380.0},
                                            {QStringLiteral("Cadeira avulsa"), 1, 1190.0},
                                            {QStringLiteral("Cadeiras do auditório"), 17, 20230.0}});
    ASSERT_EQ(novos.size(), 2u);
    // The single chair stands on one allocation; within each part a chair is worth the same everywhere.
    EXPECT_EQ(Linhas("select count(*) from PATBEMCONTACONTABIL where CODIGOBEM = :N", {novos[0]}), "1");
    EXPECT_EQ(
        Linhas("select A.CODIGOBEM, A.QUANTIDADE, A.VALOR from PATBEMCONTACONTABIL A join PATBEM B on "
               "B.CODIGOBEM = A.CODIGOBEM where B.NUMEROBEM = (select NUMEROBEM from PATBEM where CODIGOBEM = 10) "
               "and B.CODIGOEMPRESA = 1 and abs(A.VALOR - A.QUANTIDADE * B.VALOR / B.QUANTIDADE) > 0.011"),
        "");

    // The machines (15, allocated 10 + 5): one unit is refused, two keep one on each allocation.
    QString mensagens;
    EXPECT_EQ(Rodar("TVexaDPAlterarQuantidadeBem",
                    {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "14"}, {"pQuantidade", "1"}}, &mensagens),
              1);
    EXPECT_TRUE(mensagens.contains("O bem 14 tem 2 alocações em vigor e não pode ficar com menos de 2 unidades"))
        << mensagens.toStdString();
    EXPECT_TRUE(mensagens.contains("Não foi possível alterar a quantidade do bem"));
    EXPECT_EQ(Linhas("select QUANTIDADE from PATBEM where CODIGOBEM = 14"), "15");
    EXPECT_EQ(Rodar("TVexaDPAlterarQuantidadeBem",
                    {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "14"}, {"pQuantidade", "2"}}, &mensagens),
              0);
    EXPECT_EQ(Linhas("select QUANTIDADE, VALOR from PATBEMCONTACONTABIL where CODIGOBEM = 14 "
                     "order by CODIGOBEMCONTACONTABIL"),
              "1|65000\n1|32500");

    EXPECT_EQ(SemUnidadesComValor(), "");
    // Every book of every part of the chairs reaches its base to the cent.
    TVexaRegeradorEncargos regerador;
    TSaidaEncargos saida;
    for (qint64 bem : {qint64(10), novos[0], novos[1]}) {
        ASSERT_TRUE(regerador.Resumir(bem, saida));
        for (const TResumoLivroEncargo &livro : saida.Livros) {
            if (livro.Existe) {
                EXPECT_NEAR(livro.TotalApropriado, livro.Base, 0.001)
                    << "bem " << bem << " livro " << (&livro - saida.Livros);
            }
        }
    }
}

// November 2025 to February 2026 with the corporate area accounts named: per
// branch, month and book, the entries of each pass add up to the month's charges
// on both sides; the file's records of a branch and month, debits and credits
// (account 0) apart, add up to all its books' charges.
TEST_F(DemoRecalculada, IntegracaoAnualComTodosOsEncargos)
{
    using TChave = std::tuple<int, QString, int>; // branch, month, book (0 fiscal, 1 corporate, 2 fair value)
    std::map<TChave, double> encargos;
    for (const QVariantList &l :
         Nutildb::ConsultarSQL(
             QStringLiteral("select E.CODIGOESTAB, E.DATAINICIAL, case when E.TIPODEPRECIACAO = 1 then 0 "
                            "when E.TIPOCONFIGURACAO = 2 then 2 else 1 end, E.VALOR from PATENCCONTACONTABIL E "
                            "where E.CODIGOEMPRESA = 1 and E.TIPOENCARGO = 1 and E.DATAINICIAL between :I and :F"),
             QVariantList{D(1, 11, 2025), D(28, 2, 2026)})
             .Linhas)
        encargos[{l[0].toInt(), l[1].toDate().toString("yyyyMM"), l[2].toInt()}] += l[3].toDouble();
    ASSERT_FALSE(encargos.empty());

    // The passes the file makes, book by book: each side of a book adds up to its charges.
    std::map<TChave, std::pair<double, double>> lancado; // debits, credits
    TVexaServicoContabilizacaoVandra servico;
    for (int estab : {1, 2})
        for (QDate mes = D(1, 11, 2025); mes <= D(1, 2, 2026); mes = mes.addMonths(1)) {
            const QString chaveMes = mes.toString("yyyyMM");
            for (const auto &[tipo, contasA, contasB, entrada, variavel, livro] :
                 {std::tuple{"LF", "", "504;505", 1, "VlrEnc", 0}, std::tuple{"LS", "504;505", "", 2, "VlrEncSoc", 1},
                  std::tuple{"LS", "504;505", "", 2, "VlrEncJus", 2}}) {
                TGrupoLancamento grupo;
                servico.DescartarMesLido();
                servico.GerarLancamentosComFiltro(grupo, 1, estab, mes.addMonths(1).addDays(-1), tipo, contasA, contasB,
                                                  entrada, {variavel}, true);
                for (const TVexaLancamento &l : grupo) {
                    auto &[debitos, creditos] = lancado[{estab, chaveMes, livro}];
                    (l.ContaCtbDeb != 0 ? debitos : creditos) += l.Valor;
                }
            }
        }
    for (const auto &[chave, valor] : encargos) {
        const auto &[debitos, creditos] = lancado[chave];
        EXPECT_NEAR(debitos, valor, 0.001)
            << std::get<0>(chave) << ' ' << std::get<1>(chave).toStdString() << ' ' << std::get<2>(chave);
        EXPECT_NEAR(creditos, valor, 0.001)
            << std::get<0>(chave) << ' ' << std::get<1>(chave).toStdString() << ' ' << std::get<2>(chave);
    }

    // The file itself.
    QTemporaryDir pasta;
    QString mensagens;
    {
        Nmodos::TnGuardaModos vandra;
        Nmodos::DefinirFlag(TnFlagModo::Vandra, true);
        ASSERT_EQ(Rodar("TVexaDPIntegracaoAnualVandra",
                        {{"pCodigoEmpresa", "1"},
                         {"pDataInicial", "11/2025"},
                         {"pDataFinal", "02/2026"},
                         {"pContasSocietarias", "504;505"},
                         {"pCaminhoArquivo", pasta.path()}},
                        &mensagens),
                  0)
            << mensagens.toStdString();
    }
    QFile arquivo(QDir(pasta.path()).filePath("IntegracaoContabilAnual2026.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    std::map<std::pair<int, QString>, std::pair<double, double>> noArquivo; // debits, credits
    for (const QByteArray &linha : arquivo.readAll().split('\n')) {
        const QList<QByteArray> campos = linha.trimmed().split(';');
        if (campos.size() < 5)
            continue;
        auto &[debitos, creditos] = noArquivo[{campos[0].toInt(), QString::fromLatin1(campos[3].left(6))}];
        (campos[1].toLongLong() != 0 ? debitos : creditos) +=
            QString::fromLatin1(campos[4]).replace(',', '.').toDouble();
    }
    std::map<std::pair<int, QString>, double> porMes;
    for (const auto &[chave, valor] : encargos)
        porMes[{std::get<0>(chave), std::get<1>(chave)}] += valor;
    EXPECT_EQ(noArquivo.size(), porMes.size());
    for (const auto &[chave, valor] : porMes) {
        const auto &[debitos, creditos] = noArquivo[chave];
        EXPECT_NEAR(debitos, valor, 0.001) << chave.first << ' ' << chave.second.toStdString();
        EXPECT_NEAR(creditos, valor, 0.001) << chave.first << ' ' << chave.second.toStdString();
    }
}
