// The general movement report on a small company of 2025 (see the fixture):
// the movement kinds, opening and closing balances per book, the allocations
// without movement, the sections and the report's order and columns.

#include "Nprocesso.h"
#include "Nrelatorio.h"
#include "TnDMPowerParam.h"
#include "VexaDPMovimentacaoGeral_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"

#include <gtest/gtest.h>
#include <map>

namespace
{

using namespace VexaTest;

const QString Movimentacao = QStringLiteral("TVexaDPMovimentacaoGeral");

class MovimentacaoGeral : public TesteEsquema
{
protected:
    // Company 1, branches 1 and 2; accounts 100 and 200 (fixed assets), 900 (intangible).
    //   asset 1: bought 2023 for 1,200 (branch 1, account 100); no movement in 2025; two
    //            corporate configurations one after the other (methods 2 and 3).
    //   asset 2: bought 15/03/2025 for 600; a fair-value book beside the fiscal one.
    //   asset 3: bought 2023 for 2,000; moved on 10/05 to branch 2 and on 01/10 back to
    //            branch 1, account 100 (method 4), its accumulated charges moving along.
    //   asset 4: bought 2023 for 1,000; 400 of it sold on 20/08 (method 5).
    //   asset 5: software of 2023 for 300 (account 900); no movement.
    // Monthly charges from the month after purchase, per book; before 2025 they come to
    // 18 months for the assets of 2023.
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {{"CODIGOEMPRESA", 1}, {"NOMEEMPRESA", "Empresa"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB"},
                {{1, 1, "Matriz", "Matriz"}, {1, 2, "Filial Sul", "Sul"}});
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "TAXAENCARGO"},
                {{1, 100, "1.2.01", "Máquinas", 2, 10.0}, {1, 200, "1.2.02", "Veículos", 2, 20.0},
                 {1, 900, "1.3.01", "Software", 2, 20.0}});
        const QDate compra2023 = D(1, 6, 2023);
        // asset, value, acquisition
        const QList<QVariantList> bens = {{1, 1200.0, compra2023}, {2, 600.0, D(15, 3, 2025)},
                                          {3, 2000.0, compra2023}, {4, 1000.0, compra2023},
                                          {5, 300.0, compra2023}};
        std::map<qint64, TBemTeste> ativos;
        for (const QVariantList &b : bens)
            ativos.emplace(b[0].toLongLong(),
                           TBemTeste(b[0].toLongLong(),
                                     {{"NUMEROBEM", b[0].toInt() * 10}, {"ADICAO", 0}, {"VALOR", b[1]},
                                      {"DATAAQUISICAO", b[2]}, {"DATAINCORPORACAO", b[2]}, {"QUANTIDADE", 1},
                                      {"NUMEROCHAPEIRA", QStringLiteral("CH-%1").arg(b[0].toInt())},
                                      {"DESCRISAO", QStringLiteral("Bem %1").arg(b[0].toInt())}}));
        // configuration, asset, method, kind, start, end, rate, corporate value
        const QList<QVariantList> cfgs = {
            {11, 1, 1, 1, compra2023, NuloData, 10.0, NuloReal},
            {12, 1, 2, 1, compra2023, D(30, 6, 2025), 12.0, 1000.0},
            {13, 1, 3, 1, D(1, 7, 2025), NuloData, 15.0, 1000.0},
            {21, 2, 1, 1, D(15, 3, 2025), NuloData, 10.0, NuloReal},
            {22, 2, 4, 2, D(15, 3, 2025), NuloData, 12.0, 650.0},
            {31, 3, 1, 1, compra2023, NuloData, 12.0, NuloReal},
            {32, 3, 4, 1, compra2023, NuloData, 12.0, 1800.0},
            {41, 4, 1, 1, compra2023, NuloData, 12.0, NuloReal},
            {42, 4, 5, 1, compra2023, NuloData, 12.0, 900.0},
            {51, 5, 1, 1, compra2023, NuloData, 20.0, NuloReal},
        };
        for (const QVariantList &c : cfgs)
            ativos.at(c[1].toLongLong())
                .Livro(c[0].toLongLong(), {{"TIPODEPRECIACAO", c[2]}, {"TIPOCONFIGURACAO", c[3]},
                                           {"DATAINICIAL", c[4]}, {"DATAFINAL", c[5]},
                                           {"PERCENTUALENCARGO", c[6]}, {"VALORSOCIETARIO", c[7]}});
        // allocation, origin, asset, branch, account, start, end, value
        const QList<QVariantList> alocacoes = {
            {11, NuloInteiro, 1, 1, 100, compra2023, NuloData, 1200.0},
            {21, NuloInteiro, 2, 1, 100, D(15, 3, 2025), NuloData, 600.0},
            {31, NuloInteiro, 3, 1, 200, compra2023, D(9, 5, 2025), 2000.0},
            {32, 31, 3, 2, 200, D(10, 5, 2025), D(30, 9, 2025), 2000.0},
            {33, 32, 3, 1, 100, D(1, 10, 2025), NuloData, 2000.0},
            {41, NuloInteiro, 4, 1, 200, compra2023, D(19, 8, 2025), 1000.0},
            {42, 41, 4, 1, 200, D(20, 8, 2025), D(20, 8, 2025), 400.0},
            {43, 41, 4, 1, 200, D(20, 8, 2025), NuloData, 600.0},
            {51, NuloInteiro, 5, 1, 900, compra2023, NuloData, 300.0},
        };
        for (const QVariantList &a : alocacoes)
            ativos.at(a[2].toLongLong())
                .Alocacao(a[0].toLongLong(), {{"CODIGOORIGEM", a[1]}, {"CODIGOESTAB", a[3]}, {"CONTACTB", a[4]},
                                              {"DATAINICIAL", a[5]}, {"DATAFINAL", a[6]}, {"VALOR", a[7]}});
        Inserir("PATTRANSFBEMCONTACONTABIL",
                {"CODIGOTRANSFBEMCONTACONTABIL", "CODIGOEMPRESA", "CODIGOBEMCONTACONTABIL", "DATATRANSF", "QUANTIDADE",
                 "VALOR", "CONTACTB"},
                {{1, 1, 31, D(10, 5, 2025), 1, 2000.0, 200}, {2, 1, 32, D(1, 10, 2025), 1, 2000.0, 100}});
        Inserir("PATBAIXABEMCONTACONTABIL",
                {"CODIGOBAIXABEMCONTACONTABIL", "CODIGOBEMCONTACONTABIL", "DATABAIXA", "QUANTIDADE", "VALOR",
                 "TIPOBAIXA", "SUMARIABAIXA", "CODIGOCONTROLEBAIXA"},
                {{1, 42, D(20, 8, 2025), 1, 400.0, 3, "Venda parcial", 1}});
        // Charges: asset, method, kind, monthly value, first month; the branch and account
        // of each month follow the allocations.
        const QList<QVariantList> encargos = {
            {1, 1, 1, 10.0, D(1, 7, 2023)}, {1, 2, 1, 8.0, D(1, 7, 2023)},
            {2, 1, 1, 5.0, D(1, 4, 2025)},  {2, 4, 2, 6.0, D(1, 4, 2025)},
            {3, 1, 1, 20.0, D(1, 7, 2023)}, {3, 4, 1, 18.0, D(1, 7, 2023)},
            {4, 1, 1, 10.0, D(1, 7, 2023)}, {4, 5, 1, 9.0, D(1, 7, 2023)},
            {5, 1, 1, 5.0, D(1, 7, 2023)},
        };
        qint64 codigo = 0;
        for (const QVariantList &e : encargos)
            for (QDate mes = e[4].toDate(); mes <= D(1, 12, 2025); mes = mes.addMonths(1)) {
                const int bem = e[0].toInt();
                int estab = 1, conta = bem == 5 ? 900 : bem <= 2 ? 100 : 200;
                if (bem == 3 && mes >= D(1, 6, 2025))
                    std::tie(estab, conta) = mes >= D(1, 10, 2025) ? std::pair(1, 100) : std::pair(2, 200);
                // Asset 1's method 3 takes over in July 2025.
                const int metodo = bem == 1 && e[1].toInt() == 2 && mes >= D(1, 7, 2025) ? 3 : e[1].toInt();
                ativos.at(bem).Encargo(++codigo, {{"CODIGOESTAB", estab}, {"CONTACTB", conta}, {"DATAINICIAL", mes},
                                                  {"DATAFINAL", mes.addMonths(1).addDays(-1)}, {"VALOR", e[3]},
                                                  {"TIPOENCARGO", 1}, {"TIPODEPRECIACAO", metodo},
                                                  {"TIPOCONFIGURACAO", e[2]}});
            }
        // Asset 3's transfers: what the allocation left had accumulated leaves it on
        // its last day and enters the new one on its first. Method, branch and
        // account left, day, branch and account entered, day, value.
        const QList<QVariantList> transferidos = {
            {1, 1, 200, D(9, 5, 2025), 2, 200, D(10, 5, 2025), 460.0},
            {1, 2, 200, D(30, 9, 2025), 1, 100, D(1, 10, 2025), 540.0},
            {4, 1, 200, D(9, 5, 2025), 2, 200, D(10, 5, 2025), 414.0},
            {4, 2, 200, D(30, 9, 2025), 1, 100, D(1, 10, 2025), 486.0},
        };
        for (const QVariantList &t : transferidos)
            for (int lado = 0; lado < 2; ++lado)
                ativos.at(3).Encargo(++codigo, {{"CODIGOESTAB", t[1 + 3 * lado]}, {"CONTACTB", t[2 + 3 * lado]},
                                                {"DATAINICIAL", t[3 + 3 * lado]}, {"DATAFINAL", t[3 + 3 * lado]},
                                                {"VALOR", t[7]}, {"TIPOENCARGO", lado == 0 ? 4 : 5},
                                                {"TIPODEPRECIACAO", t[0]}, {"TIPOCONFIGURACAO", 1}});
    }

    static TParametros Parametros(const char *livro, const TParametros &extras = {})
    {
        return TParametros{{"pModelo", "1"}, {"pFormaDeprec", QLatin1String(livro)}, {"pDataInicial", "01/01/2025"},
                           {"pDataFinal", "31/12/2025"}, {"pListarTaxaEncargo", "0"}, {"pOrdem", "1"}}
               + extras;
    }
};

} // namespace

// Per book: the fiscal book with its opening balances from the allocations' values,
// the corporate one (one row per allocation whatever its configurations), the fair
// value one (asset 2 only); the intangible section by its account; no movement at
// all in 2026 beyond the charges.
TEST_F(MovimentacaoGeral, LinhasPorLivroESecao)
{
    struct Caso {
        const char *Pasta;
        TParametros Parametros;
    };
    const Caso casos[] = {
        {"fiscal", Parametros("0")},
        {"societario", Parametros("1")},
        {"valor-justo", Parametros("2")},
        {"intangivel", Parametros("0", {{"pContaCtbImo", "100;200"}, {"pContaCtbInt", "900"}})},
        {"filial-2", Parametros("0", {{"pCodigoEstab", "2"}})},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Pasta);
        ConferirExecucao(QStringLiteral("esperado/movimentacao-geral/%1").arg(QLatin1String(c.Pasta)), Movimentacao,
                         c.Parametros, {"cdsDados"});
    }
}

// Allocations charged in the period with no movement, on branch 3 only: a charge
// begun before the period and ended in it, one of another kind, one on an account
// the asset has no allocation in, an allocation in two parts, a charge after the
// period, an asset outside the book.
TEST_F(MovimentacaoGeral, AlocacoesSoComEncargos)
{
    Inserir("ESTAB", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 3}, {"NOMEESTAB", "Filial Norte"}, {"APELIDOESTAB", "Norte"}});
    const QDate compra2023 = D(1, 6, 2023);
    std::map<qint64, TBemTeste> ativos;
    for (int bem = 6; bem <= 9; ++bem)
        ativos.emplace(bem, TBemTeste(bem, {{"NUMEROBEM", bem * 10}, {"ADICAO", 0}, {"VALOR", 1000.0},
                                            {"DATAAQUISICAO", compra2023}, {"DATAINCORPORACAO", compra2023},
                                            {"QUANTIDADE", 1}, {"DESCRISAO", QStringLiteral("Bem %1").arg(bem)}}));
    // configuration, asset, method
    for (const QVariantList &c : QList<QVariantList>{{61, 6, 1}, {71, 7, 1}, {81, 8, 1}, {91, 9, 2}})
        ativos.at(c[1].toLongLong())
            .Livro(c[0].toLongLong(), {{"TIPODEPRECIACAO", c[2]}, {"TIPOCONFIGURACAO", 1}, {"PERCENTUALENCARGO", 10.0},
                                       {"VALORSOCIETARIO", 900.0}});
    // allocation, asset, account, value
    const QList<QVariantList> alocacoes = {
        {61, 6, 100, 500.0}, {71, 7, 200, 800.0}, {81, 8, 100, 300.0}, {82, 8, 100, 200.0}, {91, 9, 100, 700.0}};
    for (const QVariantList &a : alocacoes)
        ativos.at(a[1].toLongLong())
            .Alocacao(a[0].toLongLong(), {{"CODIGOESTAB", 3}, {"CONTACTB", a[2]}, {"VALOR", a[3]}});
    // charge, asset, account, start, end, value, kind, method
    const QList<QVariantList> encargos = {
        {601, 6, 100, D(15, 12, 2024), D(14, 1, 2025), 7.0, 1, 1},
        {701, 7, 200, D(1, 3, 2025), D(31, 3, 2025), 3.0, 2, 1},
        {702, 7, 900, D(1, 4, 2025), D(30, 4, 2025), 4.0, 1, 1},
        {801, 8, 100, D(1, 2, 2025), D(28, 2, 2025), 5.0, 1, 1},
        {802, 8, 100, D(1, 1, 2026), D(31, 1, 2026), 6.0, 1, 1},
        {901, 9, 100, D(1, 2, 2025), D(28, 2, 2025), 8.0, 1, 2},
    };
    for (const QVariantList &e : encargos)
        ativos.at(e[1].toLongLong())
            .Encargo(e[0].toLongLong(), {{"CODIGOESTAB", 3}, {"CONTACTB", e[2]}, {"DATAINICIAL", e[3]},
                                         {"DATAFINAL", e[4]}, {"VALOR", e[5]}, {"TIPOENCARGO", e[6]},
                                         {"TIPODEPRECIACAO", e[7]}, {"TIPOCONFIGURACAO", 1}});
    ConferirExecucao(QStringLiteral("esperado/movimentacao-geral/so-encargos"), Movimentacao,
                     Parametros("0", {{"pCodigoEstab", "3"}, {"pContaCtbImo", "100;200"}, {"pContaCtbInt", "900"}}),
                     {"cdsDados"});
}

// Twenty chairs of 100 in two allocations of branch 4, account 100 (12 in cost
// centre 11, 8 in 12), each charged apart; 4 of the 12 sold on 20/08/2025 with 52
// of their charges: the sale row takes out only the 400 sold and its charges
// (its allocation's charges alone), the other allocation is listed on its own.
TEST_F(MovimentacaoGeral, VendaParcialDeUmaDeDuasAlocacoes)
{
    Inserir("ESTAB", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 4}, {"NOMEESTAB", "Filial Leste"}, {"APELIDOESTAB", "Leste"}});
    const QDate compra2023 = D(1, 6, 2023);
    const TBemTeste cadeiras(6, {{"NUMEROBEM", 60}, {"ADICAO", 0}, {"VALOR", 2000.0}, {"DATAAQUISICAO", compra2023},
                                 {"DATAINCORPORACAO", compra2023}, {"QUANTIDADE", 20}, {"DESCRISAO", "Cadeiras"}});
    cadeiras.Livro(61, {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}, {"PERCENTUALENCARGO", 6.0}});
    // allocation, cost centre, quantity, value
    cadeiras.Alocacoes(
        {"CODIGOBEMCONTACONTABIL", "CODIGOESTAB", "CONTACTB", "CODIGOCENTROCUSTO", "QUANTIDADE", "VALOR"},
        {{61, 4, 100, 11, 12, 1200.0}, {62, 4, 100, 12, 8, 800.0}});
    Inserir("PATBAIXABEMCONTACONTABIL",
            {{"CODIGOBAIXABEMCONTACONTABIL", 6}, {"CODIGOBEMCONTACONTABIL", 61}, {"DATABAIXA", D(20, 8, 2025)},
             {"QUANTIDADE", 4}, {"VALOR", 400.0}, {"TIPOBAIXA", 3}, {"CODIGOCONTROLEBAIXA", 6}});
    // Cost centre 11: 6 a month, 4 after the sale; 12: 4 a month.
    qint64 codigo = 6000;
    const auto encargo = [&](qint64 centro, const QDate &inicio, const QDate &fim, double valor, int tipo) {
        cadeiras.Encargo(++codigo, {{"CODIGOESTAB", 4}, {"CONTACTB", 100}, {"CODIGOCENTROCUSTO", centro},
                                    {"DATAINICIAL", inicio}, {"DATAFINAL", fim}, {"VALOR", valor},
                                    {"TIPOENCARGO", tipo}, {"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}});
    };
    for (QDate mes = D(1, 7, 2023); mes <= D(1, 12, 2025); mes = mes.addMonths(1)) {
        encargo(11, mes, mes.addMonths(1).addDays(-1), mes > D(1, 8, 2025) ? 4.0 : 6.0, 1);
        encargo(12, mes, mes.addMonths(1).addDays(-1), 4.0, 1);
    }
    encargo(11, D(20, 8, 2025), D(20, 8, 2025), 52.0, 3);
    ConferirExecucao(QStringLiteral("esperado/movimentacao-geral/venda-parcial"), Movimentacao,
                     Parametros("0", {{"pCodigoEstab", "4"}}), {"cdsDados"});
}

TEST_F(MovimentacaoGeral, PeriodoRecusado)
{
    struct Caso {
        const char *Inicial, *Final, *Mensagem;
        int Status;
    } casos[] = {
        {"01/07/2025", "30/06/2025", "A data inicial deve ser menor que a final", 1},
        // A date that is not one is refused before the run, naming the form.
        {"31/02/2025", "30/06/2025", "Valor inválido para Data Inicial. Formato esperado: dd/mm/aaaa.", 2},
    };
    for (const Caso &c : casos) {
        const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(
            Movimentacao, Parametros("0", {{"pDataInicial", c.Inicial}, {"pDataFinal", c.Final}}));
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_TRUE(QString(r.Erro + r.Mensagens).contains(QString::fromUtf8(c.Mensagem))) << r.Mensagens.toStdString();
    }
    // One day is a period.
    EXPECT_EQ(VexaTest::ExecutarPorNome(Movimentacao, Parametros("0", {{"pDataInicial", "20/08/2025"},
                                                                       {"pDataFinal", "20/08/2025"}}))
                  .Status,
              0);
}

// The report: the order chosen, the rate column when asked for, the synthetic model.
TEST_F(MovimentacaoGeral, Relatorio)
{
    struct Caso {
        const char *Arquivo;
        TParametros Parametros;
    };
    const Caso casos[] = {
        {"relatorio-saldo-final.txt", Parametros("0", {{"pOrdem", "4"}, {"pListarTaxaEncargo", "1"}})},
        {"relatorio-sintetico.txt", Parametros("0", {{"pModelo", "2"}})},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Arquivo);
        const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(Movimentacao, c.Parametros);
        ASSERT_EQ(r.Status, 0) << r.Mensagens.toStdString();
        const std::optional<TnRelatorio> relatorio =
            Nprocesso::RelatorioDoProcesso(*qobject_cast<TnDMPowerParam *>(r.Dm.get()));
        ASSERT_TRUE(relatorio);
        QStringList linhas;
        for (const TnLinhaRelatorio &l : Nrelatorio::MontarLinhas(*relatorio))
            linhas << QString(QLatin1String("DTSBM")[int(l.Tipo)]) + QLatin1Char('|') + l.Textos.join(QLatin1Char('|'));
        ConferirTexto(QStringLiteral("esperado/movimentacao-geral/%1").arg(QLatin1String(c.Arquivo)),
                      linhas.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
}

// The figures of a row over its stretch of the period, apart from the database:
// each row foots (opening + acquisitions - write-offs - depreciation + the
// charges that left = closing), its depreciation and charges those of its
// stretch.
TEST(MovimentacaoGeralCalculo, SaldosDasLinhas)
{
    using namespace VexaMovimentacaoGeral;
    TEncargosBem encargos;
    encargos.Anteriores = 360;
    for (int mes = 1; mes <= 12; ++mes)
        encargos.Periodo[QDate(2025, mes, 1)] = 20;
    // What left with the transfer out and with the sale, and what the transfer brought in.
    encargos.Baixados[QDate(2025, 5, 9)] = 460;
    encargos.Baixados[QDate(2025, 8, 20)] = 80;
    encargos.Entradas[QDate(2025, 5, 10)] = 460;
    const QDate inicio(2025, 1, 1), fim(2025, 12, 31);
    struct Caso {
        const char *Tipo;
        QDate Data;
        double Valor, SaldoInicial;
        QDate De, Ate;
        TValores Esperado;
    } casos[] = {
        // Bought in the period, a later row of its allocation to come: the months to its date.
        {"COMPRA", QDate(2025, 3, 15), 2000, 0, inicio, QDate(2025, 3, 15), {0, 2000, 0, 60, 1940, 0}},
        {"TRANSFERÊNCIA ORIGEM", QDate(2025, 5, 9), 2000, 1640, inicio, QDate(2025, 5, 9), {1640, 0, 2000, 100, 0, 460}},
        // Brought in with its charges; the sale's charges leave later in its stretch.
        {"TRANSFERÊNCIA DESTINO", QDate(2025, 5, 10), 2000, 0, QDate(2025, 5, 10), fim, {0, 2000, 0, 140, 1480, -380}},
        {"VENDA", QDate(2025, 8, 20), 400, 1640, inicio, fim, {1640, 0, 400, 240, 1080, 80}},
        // Another write-off kind: neither acquisition nor write-off.
        {"", QDate(2025, 8, 20), 400, 1640, inicio, fim, {1640, 0, 0, 240, 1480, 80}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Tipo);
        TMapDados linha;
        linha.TIPO = QString::fromUtf8(c.Tipo);
        linha.DATA = c.Data;
        linha.VALOR = c.Valor;
        const TValores v = CalcularMovimento(linha, c.SaldoInicial, encargos, c.De, c.Ate);
        EXPECT_EQ(std::tie(v.SaldoInicial, v.Aquisicoes, v.Baixas, v.Depreciacao, v.SaldoFinal, v.EncargosBaixados),
                  std::tie(c.Esperado.SaldoInicial, c.Esperado.Aquisicoes, c.Esperado.Baixas, c.Esperado.Depreciacao,
                           c.Esperado.SaldoFinal, c.Esperado.EncargosBaixados));
    }
    // Never below 0; what entered and left in the period counts.
    EXPECT_EQ(CalcularSemMovimento(500, encargos, inicio, fim).SaldoFinal, 0);
    EXPECT_EQ(CalcularSemMovimento(1000, encargos, inicio, fim).SaldoFinal, 480);
}
