// The transferred-assets reports: one row per asset, one per transfer and
// destination, the total over every transfer row; filters on the origin.

#include "Nprocesso.h"
#include "Nrelatorio.h"
#include "TnDMPowerParam.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace VexaTest;

class RelacBensTransf : public TesteEsquema {
protected:
    // Company 1, branches 1 and 2, in 2025:
    //   asset 1: two purchase documents; allocation 11 (branch 1, account 100, cost centre 10)
    //            transferred on 10/03 to two allocations, 12 (branch 2, account 200) and 13
    //            (branch 2, account 300).
    //   asset 2: allocation 21 (branch 1, account 100) moved on 05/02 to 22 (branch 2, account
    //            200), which is moved on 20/04 to 23 (branch 1, account 300).
    //   asset 3: moved in 2024, outside the period.
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {{"CODIGOEMPRESA", 1}, {"NOMEEMPRESA", "Empresa"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB"},
                {{1, 1, "Matriz", "Matriz"}, {1, 2, "Filial Sul", "Sul"}});
        Inserir("PESSOA", {{"CODIGOPESSOA", 40}, {"NOMEPESSOA", "Fornecedora Ltda"}});
        std::map<qint64, TBemTeste> ativos;
        for (int bem = 1; bem <= 3; ++bem)
            ativos.emplace(bem, TBemTeste(bem, {{"ADICAO", 0}, {"VALOR", 1000.0 * bem},
                                                {"DATAAQUISICAO", D(1, 6, 2023)}, {"DATAINCORPORACAO", D(1, 6, 2023)},
                                                {"QUANTIDADE", 2}, {"DESCRISAO", QStringLiteral("Bem %1").arg(bem)}}));
        Inserir("LCTODOCUMENTOFISCAL",
                {"CODIGODOCUMENTOFISCAL", "CODIGOPESSOA", "NUMERONF", "ESPECIENF", "DATALCTO", "VALORCONTABIL"},
                {{501, 40, 1001, "NFE", D(15, 5, 2023), 600.0}, {502, 40, 1002, "NFE", D(20, 5, 2023), 400.0}});
        Inserir("PATBEMDOCUMENTOFISCAL", {"CODIGOBEM", "CODIGODOCUMENTOFISCAL", "TIPODOCUMENTO"},
                {{1, 501, 0}, {1, 502, 0}});
        // allocation, origin, asset, branch, account, cost centre, start, end
        const QList<QVariantList> alocacoes = {
            {11, NuloInteiro, 1, 1, 100, 10, D(1, 6, 2023), D(9, 3, 2025)},
            {12, 11, 1, 2, 200, 20, D(10, 3, 2025), NuloData},
            {13, 11, 1, 2, 300, 20, D(10, 3, 2025), NuloData},
            {21, NuloInteiro, 2, 1, 100, 10, D(1, 6, 2023), D(4, 2, 2025)},
            {22, 21, 2, 2, 200, 20, D(5, 2, 2025), D(19, 4, 2025)},
            {23, 22, 2, 1, 300, NuloInteiro, D(20, 4, 2025), NuloData},
            {31, NuloInteiro, 3, 1, 100, 10, D(1, 6, 2023), D(9, 9, 2024)},
            {32, 31, 3, 2, 200, 20, D(10, 9, 2024), NuloData},
        };
        for (const QVariantList &a : alocacoes)
            ativos.at(a[2].toLongLong())
                .Alocacao(a[0].toLongLong(), {{"CODIGOORIGEM", a[1]}, {"CODIGOESTAB", a[3]}, {"CONTACTB", a[4]},
                                              {"CODIGOCENTROCUSTO", a[5]}, {"DATAINICIAL", a[6]}, {"DATAFINAL", a[7]},
                                              {"VALOR", 500.0}});
        // transfer, allocation transferred, date, quantity, value
        const QList<QVariantList> transferencias = {
            {1, 11, D(10, 3, 2025), 2, 1000.0},
            {2, 21, D(5, 2, 2025), 2, 2000.0},
            {3, 22, D(20, 4, 2025), 2, 1900.0},
            {4, 31, D(10, 9, 2024), 2, 3000.0},
        };
        for (const QVariantList &t : transferencias)
            Inserir("PATTRANSFBEMCONTACONTABIL",
                    {{"CODIGOTRANSFBEMCONTACONTABIL", t[0]}, {"CODIGOEMPRESA", 1}, {"CODIGOBEMCONTACONTABIL", t[1]},
                     {"DATATRANSF", t[2]}, {"QUANTIDADE", t[3]}, {"VALOR", t[4]}, {"CONTACTB", 100}});
    }

    static TParametros Periodo(const TParametros &extras)
    {
        return TParametros{{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}} + extras;
    }
};

const QString TransfConta = QStringLiteral("TVexaDPRelacBensTransfContaContabil");

} // namespace

// Asset 1 once (not once per purchase document) with both destinations; asset
// 2 with both of its transfers; the total over the four transfer rows; the
// destination's branch. The origin filters: branch 2 leaves the second move
// of asset 2, account 100 the first moves of both.
TEST_F(RelacBensTransf, UmaLinhaPorBemEUmaPorTransferenciaEDestino)
{
    struct Caso {
        const char *Pasta;
        TParametros Parametros;
    };
    const Caso casos[] = {
        {"todas", Periodo({{"pCodigoEmpresa", "1"}})},
        {"filial-origem-2", Periodo({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "2"}})},
        {"conta-origem-100", Periodo({{"pCodigoEmpresa", "1"}, {"pCodigoLocal", "100"}})},
        {"sem-transferencias", {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/12/2026"}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Pasta);
        ConferirExecucao(QStringLiteral("esperado/bens-transferidos/%1").arg(QLatin1String(c.Pasta)), TransfConta,
                         c.Parametros, {"nClientDataSet", "nClientDataSetReg"});
    }
}

TEST_F(RelacBensTransf, UmaSoEmpresa)
{
    // Two companies that exist: the report takes one only.
    Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{2, "Dois"}});
    for (const char *empresa : {"x", "1;2", ""}) {
        SCOPED_TRACE(empresa);
        const Nprocesso::TExecucaoPorNome r =
            VexaTest::ExecutarPorNome(TransfConta, Periodo({{"pCodigoEmpresa", QString::fromLatin1(empresa)}}));
        EXPECT_EQ(r.Status, 1);
        EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("Codigo de Empresa inválido"))) << r.Mensagens.toStdString();
    }
}

// The report: each asset, its transfers under it, the total last.
TEST_F(RelacBensTransf, RelatorioDoBemComSuasTransferencias)
{
    const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(TransfConta, Periodo({{"pCodigoEmpresa", "1"}}));
    ASSERT_EQ(r.Status, 0) << r.Mensagens.toStdString();
    const std::optional<TnRelatorio> relatorio =
        Nprocesso::RelatorioDoProcesso(*qobject_cast<TnDMPowerParam *>(r.Dm.get()));
    ASSERT_TRUE(relatorio);
    QStringList linhas;
    for (const TnLinhaRelatorio &l : Nrelatorio::MontarLinhas(*relatorio))
        linhas << QString(QLatin1String("DTSBM")[int(l.Tipo)]) + QLatin1Char('|') + l.Textos.join(QLatin1Char('|'));
    ConferirTexto(QStringLiteral("esperado/bens-transferidos/relatorio.txt"), linhas.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    // The CSV read back as a spreadsheet would: the "Detalhe" rows add up to the total.
    QTemporaryDir dir;
    QFile arquivo(Nrelatorio::ExportarCSV(*relatorio, dir.filePath(QStringLiteral("transferidos"))));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QStringDecoder cp1252("Windows-1252");
    const QString conteudo = cp1252.decode(arquivo.readAll());
    const QStringList csv = conteudo.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList rotulos = csv.value(0).split(QLatin1Char(';'));
    ASSERT_EQ(rotulos.value(0), QStringLiteral("TipoRegistro"));
    const qsizetype valor = rotulos.lastIndexOf(QStringLiteral("Valor"));
    ASSERT_GT(valor, 0);
    const auto numero = [](QString t) { return t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); };
    double detalhes = 0, total = -1;
    int linhasDetalhe = 0;
    for (const QString &l : csv.mid(1)) {
        const QStringList v = l.split(QLatin1Char(';'));
        if (v[0] == QLatin1String("Detalhe")) {
            detalhes += numero(v[valor]);
            ++linhasDetalhe;
        } else if (v[0] == QLatin1String("Total")) {
            total = numero(v[valor]);
        }
    }
    EXPECT_EQ(linhasDetalhe, 4);
    EXPECT_NEAR(detalhes, total, 0.001);
    EXPECT_NEAR(total, 5900.0, 0.001);
}
