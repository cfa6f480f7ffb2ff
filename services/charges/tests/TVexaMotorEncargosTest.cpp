#include "TVexaMotorEncargos.h"

#include "EnErro.h"
#include "Nutil.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace {

using VexaTest::D;

TAlocacaoEncargo Alocacao(qint64 codigo, double valor, const QDate &inicio, qint64 origem = 0)
{
    TAlocacaoEncargo a;
    a.CodigoBemContaContabil = codigo;
    a.CodigoOrigem = origem;
    a.CodigoEstab = 1;
    a.ContaCtb = 100 + codigo;
    a.DataInicial = inicio;
    a.Valor = valor;
    a.ValorSocietario = valor;
    return a;
}

TConfiguracaoEncargo Fiscal(qint64 codigo, const QDate &inicio, double taxa, double acumulado = 0)
{
    TConfiguracaoEncargo c;
    c.CodigoCfgBem = codigo;
    c.TipoDepreciacao = tdFiscal;
    c.DataInicial = inicio;
    c.PercentualEncargo = taxa;
    c.EncargoAcumulado = acumulado;
    return c;
}

TConfiguracaoEncargo Societaria(qint64 codigo, int metodo, const QDate &inicio, double valor, double residual,
                                int vida, int tipoCfg = 1)
{
    TConfiguracaoEncargo c;
    c.CodigoCfgBem = codigo;
    c.TipoDepreciacao = metodo;
    c.TipoConfiguracao = tipoCfg;
    c.DataInicial = inicio;
    c.ValorSocietario = valor;
    c.ValorResidual = residual;
    c.VidaUtil = vida;
    return c;
}

std::string Texto(const TLinhaEncargo &l)
{
    return std::to_string(l.CodigoBemContaContabil) + " " + l.DataInicial.toString("dd/MM/yyyy").toStdString() + "-"
           + l.DataFinal.toString("dd/MM/yyyy").toStdString() + " k" + std::to_string(l.TipoEncargo) + " "
           + std::to_string(l.Valor);
}

double Sinal(int tipo) { return tipo == 1 || tipo == 5 || tipo == 6 ? 1 : -1; }

// The rows of a book, in the engine's order.
std::vector<TLinhaEncargo> DoLivro(const TSaidaEncargos &s, TLivroEncargo livro)
{
    std::vector<TLinhaEncargo> r;
    for (const auto &l : s.Linhas)
        if (LivroDe(l.TipoDepreciacao, l.TipoConfiguracao) == livro)
            r.push_back(l);
    return r;
}

// Every book with a configuration: the rows' signed sum is the summary's total,
// every value is positive with cents only, and the total reaches `base`.
void ConferirLivro(const TSaidaEncargos &s, TLivroEncargo livro, double base)
{
    const auto &resumo = s.Livros[livro];
    ASSERT_TRUE(resumo.Existe);
    double soma = 0;
    for (const auto &l : DoLivro(s, livro)) {
        EXPECT_GT(l.Valor, 0) << Texto(l);
        EXPECT_EQ(l.Valor, Nutil::RoundValor(l.Valor, 2)) << Texto(l);
        EXPECT_LE(l.DataInicial, l.DataFinal) << Texto(l);
        EXPECT_EQ(Nutil::StartOfTheMonth(l.DataInicial), Nutil::StartOfTheMonth(l.DataFinal)) << Texto(l);
        soma += Sinal(l.TipoEncargo) * l.Valor;
    }
    if (!s.DataInicioRegeracao.isValid()) {
        EXPECT_NEAR(soma, resumo.TotalApropriado, 0.001);
    }
    EXPECT_NEAR(resumo.TotalApropriado, base, 0.001) << "book " << livro;
    EXPECT_NEAR(resumo.Base, base, 0.001) << "book " << livro;
}

struct Linha {
    qint64 aloc;
    QDate ini, fim;
    int tipo;
    double valor;
};

// Expects the book to hold `quantidade` rows, `esperadas` among them, in order, as
// a contiguous run starting at the row with the first one's start.
void ConferirLinhas(const std::vector<TLinhaEncargo> &linhas, size_t quantidade, const std::vector<Linha> &esperadas)
{
    ASSERT_EQ(linhas.size(), quantidade);
    size_t i = 0;
    while (i < linhas.size()
           && !(linhas[i].DataInicial == esperadas.front().ini && linhas[i].TipoEncargo == esperadas.front().tipo
                && linhas[i].CodigoBemContaContabil == esperadas.front().aloc))
        ++i;
    ASSERT_LT(i, linhas.size()) << "no row starting " << esperadas.front().ini.toString().toStdString();
    for (const auto &e : esperadas) {
        ASSERT_LT(i, linhas.size());
        const auto &l = linhas[i++];
        EXPECT_EQ(l.CodigoBemContaContabil, e.aloc) << Texto(l);
        EXPECT_EQ(l.DataInicial, e.ini) << Texto(l);
        EXPECT_EQ(l.DataFinal, e.fim) << Texto(l);
        EXPECT_EQ(l.TipoEncargo, e.tipo) << Texto(l);
        EXPECT_NEAR(l.Valor, e.valor, 0.0001) << Texto(l);
    }
}

class MotorEncargos : public ::testing::Test {
protected:
    TVexaMotorEncargos motor;
    TEntradaEncargos in;
    TSaidaEncargos out;
    void Calcular() { motor.Calcular(in, out); }
    // 12,000.00 at 10 % from 01/01/2024, transferred on 20/03/2024 to account 999.
    void TransferidoEm20DeMarco()
    {
        in.DataAquisicao = D(1, 1, 2024);
        in.Alocacoes = {Alocacao(1, 12000, in.DataAquisicao), Alocacao(2, 12000, D(21, 3, 2024), 1)};
        in.Alocacoes[0].DataFinal = D(20, 3, 2024);
        in.Alocacoes[1].ContaCtb = 999;
        in.Transferencias = {{1, D(20, 3, 2024)}};
        in.Configuracoes = {Fiscal(1, in.DataAquisicao, 10)};
        Calcular();
    }
};

// 12,000.00 at 10 % from 10/01/2024: 67.74, then 119 x 100.00, then 32.26 up to
// 10/01/2034; the straight line over 120 months on the same value gives the same rows.
TEST_F(MotorEncargos, FiscalELinhaRetaComAquisicaoNoMeioDoMes)
{
    in.DataAquisicao = D(10, 1, 2024);
    in.Alocacoes = {Alocacao(1, 12000, in.DataAquisicao)};
    in.Configuracoes = {Fiscal(1, in.DataAquisicao, 10), Societaria(2, tdLinhaReta, in.DataAquisicao, 12000, 0, 120)};
    Calcular();
    for (auto livro : {leFiscal, leSocietario}) {
        SCOPED_TRACE(livro);
        const auto linhas = DoLivro(out, livro);
        ASSERT_EQ(linhas.size(), 121u);
        ConferirLinhas(linhas, 121, {{1, D(11, 1, 2024), D(31, 1, 2024), 1, 67.74},
                                {1, D(1, 2, 2024), D(29, 2, 2024), 1, 100.00},
                                {1, D(1, 3, 2024), D(31, 3, 2024), 1, 100.00}});
        ConferirLinhas(linhas, 121, {{1, D(1, 12, 2033), D(31, 12, 2033), 1, 100.00},
                                {1, D(1, 1, 2034), D(10, 1, 2034), 1, 32.26}});
        for (size_t i = 1; i + 1 < linhas.size(); ++i)
            EXPECT_EQ(linhas[i].Valor, 100.00) << Texto(linhas[i]);
        ConferirLivro(out, livro, 12000);
    }
    EXPECT_FALSE(out.Livros[leValorJusto].Existe);
    EXPECT_EQ(out.Livros[leFiscal].DataFinalUltimoEncargo, D(10, 1, 2034));
}

// Sum-of-digits per month, first month prorated; a life from the 1st takes whole months.
TEST_F(MotorEncargos, SaldosDecrescentesECrescentes)
{
    struct Caso {
        int metodo;
        QDate inicio;
        std::vector<Linha> linhas;
    };
    const Caso casos[] = {
        {tdSaldosDecrescentes, D(11, 4, 2024),
         {{1, D(12, 4, 2024), D(30, 4, 2024), 1, 190.00},
          {1, D(1, 5, 2024), D(31, 5, 2024), 1, 236.67},
          {1, D(1, 6, 2024), D(30, 6, 2024), 1, 136.67},
          {1, D(1, 7, 2024), D(11, 7, 2024), 1, 36.66}}},
        {tdSaldosCrescentes, D(1, 4, 2024),
         {{1, D(1, 4, 2024), D(30, 4, 2024), 1, 100.00},
          {1, D(1, 5, 2024), D(31, 5, 2024), 1, 200.00},
          {1, D(1, 6, 2024), D(30, 6, 2024), 1, 300.00}}},
        {tdSaldosDecrescentes, D(1, 4, 2024),
         {{1, D(1, 4, 2024), D(30, 4, 2024), 1, 300.00},
          {1, D(1, 5, 2024), D(31, 5, 2024), 1, 200.00},
          {1, D(1, 6, 2024), D(30, 6, 2024), 1, 100.00}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.metodo);
        in.Limpar();
        in.DataAquisicao = c.inicio;
        in.Alocacoes = {Alocacao(1, 600, c.inicio)};
        in.Configuracoes = {Societaria(1, c.metodo, c.inicio, 600, 0, 3)};
        Calcular();
        const auto linhas = DoLivro(out, leSocietario);
        EXPECT_EQ(linhas.size(), c.linhas.size());
        ConferirLinhas(linhas, c.linhas.size(), c.linhas);
        ConferirLivro(out, leSocietario, 600);
    }
}

// Units produced: A x U / capacity per month, the stored figure before the
// estimate, capped at what is left; no proration of the acquisition month.
TEST_F(MotorEncargos, UnidadesProduzidas)
{
    in.DataAquisicao = D(15, 3, 2024);
    in.Alocacoes = {Alocacao(1, 12000, in.DataAquisicao)};
    auto cfg = Societaria(7, tdUnidadesProduzidas, in.DataAquisicao, 12000, 2000, 0);
    cfg.ProducaoTotalUnidades = 1000;
    cfg.ProducaoMensalUnidades = 50;
    in.Configuracoes = {cfg};
    in.UnidadesProduzidas = {{7, D(1, 3, 2024), 30}, {7, D(1, 5, 2024), 0}};
    Calcular();
    const auto linhas = DoLivro(out, leSocietario);
    ConferirLinhas(linhas, 21, {{1, D(16, 3, 2024), D(31, 3, 2024), 1, 300.00},
                            {1, D(1, 4, 2024), D(30, 4, 2024), 1, 500.00},
                            {1, D(1, 6, 2024), D(30, 6, 2024), 1, 500.00}});
    // 300 + 19 x 500 = 9,800.00; the 21st month takes the 200.00 left.
    EXPECT_EQ(linhas.size(), 21u);
    EXPECT_EQ(linhas.back().Valor, 200.00);
    EXPECT_EQ(linhas.back().DataInicial, D(1, 12, 2025));
    ConferirLivro(out, leSocietario, 10000);
}

// Under '1' the month of the end of life takes the remainder and ends on that day;
// under '2' whole quotas go on until the base is reached.
TEST_F(MotorEncargos, ControleEncargoPorDataOuPorValor)
{
    struct Caso {
        int controle;
        size_t quantidade;
        std::vector<Linha> fim;
    };
    const Caso casos[] = {
        // The end of life would take 86.45, more than a month's quota: the rate goes on.
        {1, 173,
         {{1, D(1, 3, 2038), D(31, 3, 2038), 1, 70.00},
          {1, D(1, 4, 2038), D(30, 4, 2038), 1, 70.00},
          {1, D(1, 5, 2038), D(31, 5, 2038), 1, 16.45}}},
        {2, 173,
         {{1, D(1, 3, 2038), D(31, 3, 2038), 1, 70.00},
          {1, D(1, 4, 2038), D(30, 4, 2038), 1, 70.00},
          {1, D(1, 5, 2038), D(31, 5, 2038), 1, 16.45}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.controle);
        in.Limpar();
        in.ControleEncargo = c.controle;
        in.DataAquisicao = D(25, 1, 2024);
        in.Alocacoes = {Alocacao(1, 12000, in.DataAquisicao)};
        in.Configuracoes = {Fiscal(1, in.DataAquisicao, 7)};
        Calcular();
        const auto linhas = DoLivro(out, leFiscal);
        ConferirLinhas(linhas, c.quantidade, {{1, D(26, 1, 2024), D(31, 1, 2024), 1, 13.55}});
        ConferirLinhas(linhas, c.quantidade, c.fim);
        EXPECT_EQ(linhas.back().DataFinal, c.fim.back().fim);
        ConferirLivro(out, leFiscal, 12000);
    }
}

// A residual change on 01/07/2024: the new configuration spreads V - R - what
// was charged over its own life. A fiscal rate change keeps the base.
TEST_F(MotorEncargos, MudancaDeConfiguracaoNoMeioDaVida)
{
    in.DataAquisicao = D(1, 1, 2024);
    in.Alocacoes = {Alocacao(1, 1200, in.DataAquisicao)};
    in.Configuracoes = {Societaria(1, tdLinhaReta, in.DataAquisicao, 1200, 0, 12),
                        Societaria(2, tdLinhaReta, D(1, 7, 2024), 1200, 300, 6),
                        Fiscal(3, in.DataAquisicao, 100), Fiscal(4, D(16, 3, 2024), 50)};
    VexaEncargos::CalcularDatasFinais(in.Configuracoes);
    EXPECT_EQ(in.Configuracoes[0].DataFinal, D(30, 6, 2024));
    EXPECT_FALSE(in.Configuracoes[1].DataFinal.isValid());
    EXPECT_EQ(in.Configuracoes[2].DataFinal, D(15, 3, 2024));
    Calcular();
    const auto soc = DoLivro(out, leSocietario);
    ASSERT_EQ(soc.size(), 12u);
    for (size_t i = 0; i < soc.size(); ++i)
        EXPECT_EQ(soc[i].Valor, i < 6 ? 100.00 : 50.00) << Texto(soc[i]);
    EXPECT_EQ(soc[6].TipoDepreciacao, tdLinhaReta);
    ConferirLivro(out, leSocietario, 900);
    // 100 a month: 100, 100, 15/31 of 100 under the first rate; then 50 a month
    // on the same base: 16/31 of 50 and whole months up to the base.
    const auto fis = DoLivro(out, leFiscal);
    ConferirLinhas(fis, 23, {{1, D(1, 3, 2024), D(15, 3, 2024), 1, 48.39},
                         {1, D(16, 3, 2024), D(31, 3, 2024), 1, 25.81},
                         {1, D(1, 4, 2024), D(30, 4, 2024), 1, 50.00}});
    ConferirLivro(out, leFiscal, 1200);
}

// An opening balance stands for what was charged before the configuration; the
// rest follows the method's proportions. The fake configuration gives that balance.
TEST_F(MotorEncargos, SaldoAnterior)
{
    TConfiguracaoEncargo fake = Fiscal(0, QDate(), 10);
    EXPECT_EQ(motor.EncargoAcumuladoAte(fake, D(10, 1, 2020), 12000, 1, D(1, 4, 2020)), 267.74);
    EXPECT_EQ(motor.EncargoAcumuladoAte(fake, D(10, 1, 2020), 12000, 1, D(10, 1, 2020)), 0);
    TConfiguracaoEncargo linha = Societaria(0, tdLinhaReta, QDate(), 1200, 0, 12);
    EXPECT_EQ(motor.EncargoAcumuladoAte(linha, D(1, 1, 2024), 0, 1, D(1, 4, 2024)), 300.00);

    in.DataAquisicao = D(10, 1, 2024);
    in.Alocacoes = {Alocacao(1, 8000, in.DataAquisicao), Alocacao(2, 4000, in.DataAquisicao)};
    in.Configuracoes = {Fiscal(1, D(1, 4, 2024), 10, 267.74),
                        Societaria(2, tdLinhaReta, D(1, 4, 2024), 1200, 0, 12)};
    in.Configuracoes[1].EncargoAcumulado = 270;
    in.Alocacoes[0].ValorSocietario = 800;
    in.Alocacoes[1].ValorSocietario = 400;
    Calcular();
    const auto fis = DoLivro(out, leFiscal);
    ConferirLinhas(fis, 238, {{1, D(31, 3, 2024), D(31, 3, 2024), 6, 178.49},
                         {2, D(31, 3, 2024), D(31, 3, 2024), 6, 89.25},
                         {1, D(1, 4, 2024), D(30, 4, 2024), 1, 66.67},
                         {2, D(1, 4, 2024), D(30, 4, 2024), 1, 33.33}});
    ConferirLinhas(fis, 238, {{1, D(1, 1, 2034), D(10, 1, 2034), 1, 21.12}});
    ConferirLivro(out, leFiscal, 12000);
    // Corporate: 930.00 left over the 9 + 10/31 months that remain of 12, in equal parts.
    const auto soc = DoLivro(out, leSocietario);
    ConferirLinhas(soc, 22, {{1, D(31, 3, 2024), D(31, 3, 2024), 6, 180.00},
                         {2, D(31, 3, 2024), D(31, 3, 2024), 6, 90.00},
                         {1, D(1, 4, 2024), D(30, 4, 2024), 1, 66.51}});
    ConferirLivro(out, leSocietario, 1200);
}

// Write-offs: the written-off share of what was charged goes out on the day, the
// rest of the month runs on the reduced base; a total write-off ends the allocation.
TEST_F(MotorEncargos, BaixaParcialETotal)
{
    in.DataAquisicao = D(1, 1, 2024);
    in.Alocacoes = {Alocacao(1, 12000, in.DataAquisicao), Alocacao(2, 3000, in.DataAquisicao)};
    in.Configuracoes = {Fiscal(1, in.DataAquisicao, 10), Societaria(2, tdLinhaReta, in.DataAquisicao, 15000, 0, 120)};
    in.Baixas = {{10, 1, D(20, 3, 2024), 3000, teBaixaVenda}, {11, 2, D(20, 3, 2024), 3000, teBaixaPerda}};
    Calcular();
    const auto fis = DoLivro(out, leFiscal);
    ConferirLinhas(fis, 126, {{1, D(1, 3, 2024), D(20, 3, 2024), 1, 64.52},
                         {2, D(1, 3, 2024), D(20, 3, 2024), 1, 16.13},
                         {1, D(20, 3, 2024), D(20, 3, 2024), 3, 66.13},
                         {2, D(20, 3, 2024), D(20, 3, 2024), 2, 66.13},
                         {1, D(21, 3, 2024), D(31, 3, 2024), 1, 26.61},
                         {1, D(1, 4, 2024), D(30, 4, 2024), 1, 75.00}});
    for (const auto &l : fis)
        if (l.CodigoBemContaContabil == 2) {
            EXPECT_LE(l.DataFinal, D(20, 3, 2024)) << Texto(l);
        }
    EXPECT_EQ(fis.back().DataFinal, D(31, 12, 2033));
    ConferirLivro(out, leFiscal, 9000);
    // The corporate book loses the same shares: 12,000 x 3/4 on the first allocation.
    ConferirLinhas(DoLivro(out, leSocietario), 126, {{1, D(20, 3, 2024), D(20, 3, 2024), 3, 66.13},
                                                {2, D(20, 3, 2024), D(20, 3, 2024), 2, 66.13}});
    ConferirLivro(out, leSocietario, 9000);
}

// A transfer on 20/03 with a 100.00 quota: the origin is charged 20/31, the
// destination 11/31 and carries the balance; no day is lost.
TEST_F(MotorEncargos, TransferenciaNoMeioDoMes)
{
    TransferidoEm20DeMarco();
    const auto fis = DoLivro(out, leFiscal);
    ConferirLinhas(fis, 123, {{1, D(1, 3, 2024), D(20, 3, 2024), 1, 64.52},
                         {1, D(20, 3, 2024), D(20, 3, 2024), 4, 264.52},
                         {2, D(21, 3, 2024), D(21, 3, 2024), 5, 264.52},
                         {2, D(21, 3, 2024), D(31, 3, 2024), 1, 35.48},
                         {2, D(1, 4, 2024), D(30, 4, 2024), 1, 100.00}});
    EXPECT_EQ(fis.back().CodigoBemContaContabil, 2);
    EXPECT_EQ(fis.back().DataFinal, D(31, 12, 2033));
    ConferirLivro(out, leFiscal, 12000);
}

// Two transfers in one month: each allocation keeps its own days.
TEST_F(MotorEncargos, DuasTransferenciasNoMesmoMes)
{
    in.DataAquisicao = D(1, 1, 2024);
    in.Alocacoes = {Alocacao(1, 12000, in.DataAquisicao), Alocacao(2, 12000, D(6, 3, 2024), 1),
                    Alocacao(3, 12000, D(21, 3, 2024), 2)};
    in.Alocacoes[0].DataFinal = D(5, 3, 2024);
    in.Alocacoes[1].DataFinal = D(20, 3, 2024);
    in.Transferencias = {{1, D(5, 3, 2024)}, {2, D(20, 3, 2024)}};
    in.Configuracoes = {Fiscal(1, in.DataAquisicao, 10)};
    Calcular();
    ConferirLinhas(DoLivro(out, leFiscal), 126, {{1, D(1, 3, 2024), D(5, 3, 2024), 1, 16.13},
                                            {1, D(5, 3, 2024), D(5, 3, 2024), 4, 216.13},
                                            {2, D(6, 3, 2024), D(6, 3, 2024), 5, 216.13},
                                            {2, D(6, 3, 2024), D(20, 3, 2024), 1, 48.39},
                                            {2, D(20, 3, 2024), D(20, 3, 2024), 4, 264.52},
                                            {3, D(21, 3, 2024), D(21, 3, 2024), 5, 264.52},
                                            {3, D(21, 3, 2024), D(31, 3, 2024), 1, 35.48}});
    ConferirLivro(out, leFiscal, 12000);
}

// A transfer to two allocations shares the balance and the schedule by value.
TEST_F(MotorEncargos, TransferenciaParaDuasAlocacoes)
{
    in.DataAquisicao = D(1, 1, 2024);
    in.Alocacoes = {Alocacao(1, 12000, in.DataAquisicao), Alocacao(3, 4000, D(1, 4, 2024), 1),
                    Alocacao(2, 8000, D(1, 4, 2024), 1)};
    in.Alocacoes[0].DataFinal = D(31, 3, 2024);
    in.Transferencias = {{1, D(31, 3, 2024)}};
    in.Configuracoes = {Fiscal(1, in.DataAquisicao, 10)};
    Calcular();
    // 4,000.00 at 33.33 a month leaves 0.40 after 120 months: no month takes
    // more than its quota, so the 0.40 is a month of its own.
    ConferirLinhas(DoLivro(out, leFiscal), 241, {{1, D(31, 3, 2024), D(31, 3, 2024), 4, 300.00},
                                            {2, D(1, 4, 2024), D(1, 4, 2024), 5, 200.00},
                                            {3, D(1, 4, 2024), D(1, 4, 2024), 5, 100.00},
                                            {2, D(1, 4, 2024), D(30, 4, 2024), 1, 66.67},
                                            {3, D(1, 4, 2024), D(30, 4, 2024), 1, 33.33}});
    ConferirLivro(out, leFiscal, 12000);
}

// A configuration that starts before the acquisition starts the life.
TEST_F(MotorEncargos, DepreciacaoRetroativa)
{
    in.DataAquisicao = D(10, 3, 2024);
    in.Alocacoes = {Alocacao(1, 1200, in.DataAquisicao)};
    in.Configuracoes = {Fiscal(1, D(1, 1, 2024), 10)};
    Calcular();
    const auto fis = DoLivro(out, leFiscal);
    ASSERT_EQ(fis.size(), 120u);
    ConferirLinhas(fis, 120, {{1, D(1, 1, 2024), D(31, 1, 2024), 1, 10.00}});
    EXPECT_EQ(fis.back().DataFinal, D(31, 12, 2033));
    ConferirLivro(out, leFiscal, 1200);
}

// Fair value ignores the residual value; a revaluation spreads the new fair value
// less what was charged over its own life.
TEST_F(MotorEncargos, ValorJustoEReavaliacao)
{
    in.DataAquisicao = D(1, 1, 2024);
    in.Alocacoes = {Alocacao(1, 1000, in.DataAquisicao)};
    in.Configuracoes = {Societaria(1, tdLinhaReta, in.DataAquisicao, 1000, 400, 3, 2)};
    Calcular();
    ConferirLinhas(DoLivro(out, leValorJusto), 3, {{1, D(1, 1, 2024), D(31, 1, 2024), 1, 333.33},
                                                {1, D(1, 2, 2024), D(29, 2, 2024), 1, 333.33},
                                                {1, D(1, 3, 2024), D(31, 3, 2024), 1, 333.34}});
    EXPECT_EQ(out.Livros[leValorJusto].DataFinalUltimoEncargo, D(31, 3, 2024));
    ConferirLivro(out, leValorJusto, 1000);

    in.Configuracoes.push_back(Societaria(2, tdLinhaReta, D(1, 2, 2024), 1500, 333.33, 2, 2));
    VexaEncargos::CalcularDatasFinais(in.Configuracoes);
    Calcular();
    ConferirLinhas(DoLivro(out, leValorJusto), 3, {{1, D(1, 1, 2024), D(31, 1, 2024), 1, 333.33},
                                                {1, D(1, 2, 2024), D(29, 2, 2024), 1, 583.34},
                                                {1, D(1, 3, 2024), D(31, 3, 2024), 1, 583.33}});
    ConferirLivro(out, leValorJusto, 1500);
}

// A merged source is charged up to its situation date and no further.
TEST_F(MotorEncargos, BemAglutinadoParaNoDia)
{
    in.DataAquisicao = D(1, 1, 2024);
    in.DataParada = D(15, 3, 2024);
    in.Alocacoes = {Alocacao(1, 12000, in.DataAquisicao)};
    in.Configuracoes = {Fiscal(1, in.DataAquisicao, 10)};
    Calcular();
    const auto fis = DoLivro(out, leFiscal);
    ASSERT_EQ(fis.size(), 3u);
    ConferirLinhas(fis, 3, {{1, D(1, 3, 2024), D(15, 3, 2024), 1, 48.39}});
}

// Regenerating from a month: stored rows before it stand, the new rows continue
// from them, and the end of life takes whatever the history left.
TEST_F(MotorEncargos, RegeracaoApartirDeUmMesRespeitaOHistorico)
{
    in.DataAquisicao = D(1, 1, 2024);
    in.Alocacoes = {Alocacao(1, 1200, in.DataAquisicao)};
    in.Configuracoes = {Fiscal(1, in.DataAquisicao, 10)};
    Calcular();
    const TSaidaEncargos completo = out;
    ASSERT_EQ(completo.Linhas.size(), 120u);
    auto gravado = [&](const TLinhaEncargo &l, double valor) {
        TEncargoGravado g;
        g.CodigoEstab = 1;
        g.ContaCtb = 101;
        g.DataInicial = l.DataInicial;
        g.DataFinal = l.DataFinal;
        g.Valor = valor;
        g.TipoDepreciacao = l.TipoDepreciacao;
        g.TipoConfiguracao = l.TipoConfiguracao;
        g.TipoEncargo = l.TipoEncargo;
        return g;
    };
    struct Caso {
        double fevereiro;     // stored February charge
        double ultimo;        // the last new row
        size_t linhas;        // new rows
    };
    // 2.50 short: more than a quota is left for the end of life, so the rate
    // goes on one month more.
    for (const Caso c : {Caso{10.00, 10.00, 118}, Caso{7.50, 2.50, 119}, Caso{12.50, 7.50, 118}}) {
        SCOPED_TRACE(c.fevereiro);
        in.EncargosGravados = {gravado(completo.Linhas[0], 10.00), gravado(completo.Linhas[1], c.fevereiro)};
        in.DataRegeracao = D(17, 3, 2024);
        Calcular();
        EXPECT_EQ(out.DataInicioRegeracao, D(1, 3, 2024));
        ASSERT_EQ(out.Linhas.size(), c.linhas);
        EXPECT_EQ(out.Linhas.front().DataInicial, D(1, 3, 2024));
        EXPECT_EQ(out.Linhas.front().Valor, 10.00);
        EXPECT_EQ(out.Linhas.back().Valor, c.ultimo);
        EXPECT_NEAR(out.Livros[leFiscal].TotalApropriado, 1200, 0.001);
    }
}

// Three allocations share the corporate amount by weight, the last takes the cents.
TEST_F(MotorEncargos, RateioEntreAlocacoes)
{
    in.DataAquisicao = D(1, 1, 2024);
    in.Alocacoes = {Alocacao(3, 100, in.DataAquisicao), Alocacao(1, 100, in.DataAquisicao),
                    Alocacao(2, 100, in.DataAquisicao)};
    in.Configuracoes = {Societaria(1, tdSaldosDecrescentes, in.DataAquisicao, 1000, 0, 7)};
    Calcular();
    ConferirLivro(out, leSocietario, 1000);
    double porAlocacao[4] = {};
    for (const auto &l : out.Linhas)
        porAlocacao[l.CodigoBemContaContabil] += l.Valor;
    EXPECT_NEAR(porAlocacao[1], 333.33, 0.001);
    EXPECT_NEAR(porAlocacao[2], 333.33, 0.001);
    EXPECT_NEAR(porAlocacao[3], 333.34, 0.001);

    double partes[3];
    const double pesos[3] = {0, 0, 0};
    VexaEncargos::Ratear(100, pesos, 3, partes);
    EXPECT_EQ(partes[0], 33.33);
    EXPECT_EQ(partes[2], 33.34);
}

// An asset's units over its allocations: every allocation keeps a unit when
// there are enough; with fewer units than allocations some get none.
TEST(RateioUnidades, CadaAlocacaoGuardaUmaUnidadeQuandoHaUnidades)
{
    const struct {
        double Total;
        std::vector<double> Pesos, Esperado;
    } casos[] = {
        {25, {12, 8}, {15, 10}},
        {2, {19, 1}, {1, 1}},
        {3, {18, 1, 1}, {1, 1, 1}},
        {4, {18, 1, 1}, {2, 1, 1}},
        {1, {12, 8}, {1, 0}},
        {2, {0, 0}, {1, 1}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(VexaEncargos::RatearUnidadesAlocacoes(c.Total, c.Pesos), c.Esperado) << c.Total;
}

// Without allocations or configurations there is nothing to charge; a zero rate
// or life charges nothing but the opening balance.
TEST_F(MotorEncargos, SemEncargos)
{
    in.DataAquisicao = D(1, 1, 2024);
    in.Configuracoes = {Fiscal(1, in.DataAquisicao, 10)};
    Calcular();
    EXPECT_TRUE(out.Linhas.empty());
    in.Alocacoes = {Alocacao(1, 1000, in.DataAquisicao)};
    in.Configuracoes = {Fiscal(1, D(1, 2, 2024), 0, 50), Societaria(2, tdLinhaReta, in.DataAquisicao, 1000, 0, 0)};
    Calcular();
    ASSERT_EQ(out.Linhas.size(), 1u);
    EXPECT_EQ(out.Linhas[0].TipoEncargo, teSaldoAnterior);
    EXPECT_EQ(out.Linhas[0].DataFinal, D(31, 1, 2024));
}

// The summary of stored rows: a book is done once its rows reach the base the
// schedule aims at (the corporate one net of the residual value).
TEST_F(MotorEncargos, ResumoDosEncargosGravados)
{
    in.DataAquisicao = D(1, 1, 2024);
    in.Alocacoes = {Alocacao(1, 1200, in.DataAquisicao)};
    in.Configuracoes = {Fiscal(1, in.DataAquisicao, 50), Societaria(2, tdLinhaReta, in.DataAquisicao, 1200, 200, 12)};
    Calcular();
    for (const auto &l : out.Linhas) {
        TEncargoGravado g;
        g.DataInicial = l.DataInicial;
        g.DataFinal = l.DataFinal;
        g.Valor = l.Valor;
        g.TipoEncargo = l.TipoEncargo;
        g.TipoDepreciacao = l.TipoDepreciacao;
        g.TipoConfiguracao = l.TipoConfiguracao;
        in.EncargosGravados.push_back(g);
    }
    in.EncargosGravados.pop_back();      // the corporate book misses its last month
    TSaidaEncargos resumo;
    motor.Resumir(in, resumo);
    EXPECT_TRUE(resumo.Linhas.empty());
    EXPECT_EQ(resumo.Livros[leFiscal].Base, 1200);
    EXPECT_EQ(resumo.Livros[leFiscal].TotalApropriado, 1200);
    EXPECT_EQ(resumo.Livros[leFiscal].DataFinalUltimoEncargo, D(31, 12, 2025));
    EXPECT_EQ(resumo.Livros[leSocietario].Base, 1000);
    EXPECT_NEAR(resumo.Livros[leSocietario].TotalApropriado, 1000 - 83.37, 0.001);
    auto s = VexaEncargos::CalcularSituacaoDepreciacao(resumo.Livros[leFiscal], resumo.Livros[leSocietario], D(1, 1, 2026));
    EXPECT_EQ(s.Situacao, 4);
    EXPECT_EQ(s.DataFinalDeprFiscal, D(31, 12, 2025));
    in.EncargosGravados.push_back({0, 0, 0, 0, D(1, 12, 2024), D(31, 12, 2024), 83.37, teEncargoMes, tdLinhaReta, 1});
    motor.Resumir(in, resumo);
    s = VexaEncargos::CalcularSituacaoDepreciacao(resumo.Livros[leFiscal], resumo.Livros[leSocietario], D(1, 1, 2026));
    EXPECT_EQ(s.Situacao, 6);
    EXPECT_EQ(s.DataFinalDeprSocietaria, D(31, 12, 2024));
    EXPECT_EQ(s.DataSituacao, D(31, 12, 2025));
}

// Generated assets: several allocations, all books and methods, opening balances,
// later configurations, write-offs and transfers. Every book reaches its base to
// the cent; regenerating from any month over the stored history changes nothing.
TEST_F(MotorEncargos, BensGeradosFechamOsLivrosERegeneramIgual)
{
    std::mt19937 gerador(20240131);
    auto sorteio = [&](int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(gerador); };
    auto centavos = [&](int de, int ate) { return sorteio(de * 100, ate * 100) / 100.0; };
    const double taxas[] = {5, 7, 10, 12.5, 20, 33.33, 100};
    for (int caso = 0; caso < 300; ++caso) {
        SCOPED_TRACE(caso);
        in.Limpar();
        in.ControleEncargo = sorteio(1, 2);
        in.DataAquisicao = D(1, 1, 2020).addDays(sorteio(0, 1500));
        const QDate aq = in.DataAquisicao;
        const int nAloc = sorteio(1, 3);
        for (int k = 1; k <= nAloc; ++k)
            in.Alocacoes.push_back(Alocacao(k, centavos(100, 20000), aq));
        double total = 0;
        for (const auto &a : in.Alocacoes)
            total += a.Valor;
        // Books.
        const QDate inicioFiscal = sorteio(0, 2) ? aq : aq.addDays(sorteio(1, 200));
        in.Configuracoes.push_back(Fiscal(1, inicioFiscal, taxas[sorteio(0, 6)]));
        const int metodo = sorteio(2, 5);
        const double residual = centavos(0, int(total / 4));
        auto soc = Societaria(2, metodo, aq, total, residual, sorteio(1, 60));
        soc.ProducaoTotalUnidades = sorteio(10, 1000);
        soc.ProducaoMensalUnidades = sorteio(1, int(soc.ProducaoTotalUnidades));
        in.Configuracoes.push_back(soc);
        if (sorteio(0, 1))
            in.Configuracoes.push_back(Societaria(3, sorteio(2, 5) == 4 ? 2 : metodo == 4 ? 2 : metodo,
                                                  aq, total, 0, sorteio(1, 48), 2));
        if (sorteio(0, 2) == 0 && inicioFiscal > aq)
            in.Configuracoes[0].EncargoAcumulado =
                motor.EncargoAcumuladoAte(in.Configuracoes[0], aq, total, in.ControleEncargo, inicioFiscal);
        if (sorteio(0, 2) == 0 && metodo != 4)
            in.Configuracoes.push_back(Societaria(4, metodo, aq.addDays(sorteio(20, 400)), total,
                                                  residual / 2, sorteio(1, 36)));
        if (sorteio(0, 2) == 0)
            in.Configuracoes.push_back(Fiscal(5, inicioFiscal.addDays(sorteio(1, 500)), taxas[sorteio(0, 6)]));
        VexaEncargos::CalcularDatasFinais(in.Configuracoes);
        // Movements on the first allocation, in date order.
        QDate dia = aq.addDays(sorteio(1, 400));
        if (sorteio(0, 1)) {
            in.Baixas.push_back({1, 1, dia, Nutil::RoundValor(in.Alocacoes[0].Valor * sorteio(1, 99) / 100.0, 2),
                                 teBaixaVenda});
            dia = dia.addDays(sorteio(0, 300));
        }
        if (sorteio(0, 1)) {
            auto destino = Alocacao(9, in.Alocacoes[0].Valor, dia.addDays(1), 1);
            in.Alocacoes[0].DataFinal = dia;
            in.Transferencias.push_back({1, dia});
            in.Alocacoes.push_back(destino);
            dia = dia.addDays(sorteio(1, 300));
            if (sorteio(0, 1))
                in.Baixas.push_back({2, 9, dia, in.Alocacoes.back().Valor, teBaixaPerda});
        }
        Calcular();
        const TSaidaEncargos completo = out;
        for (int livro = 0; livro < QtdeLivrosEncargo; ++livro)
            if (completo.Livros[livro].Existe) {
                SCOPED_TRACE(livro);
                ConferirLivro(completo, TLivroEncargo(livro), completo.Livros[livro].Base);
            }
        // The fiscal base: the value less the sale, or less the whole first
        // allocation when its transferred remainder is lost.
        double baseFiscal = total;
        for (const auto &b : in.Baixas)
            baseFiscal -= b.CodigoBemContaContabil == 1 ? b.Valor : 0;
        if (in.Baixas.size() > 0 && in.Baixas.back().CodigoBemContaContabil == 9)
            baseFiscal = total - in.Alocacoes[0].Valor;
        EXPECT_NEAR(completo.Livros[leFiscal].Base, baseFiscal, 0.001);

        // Regenerate from a month over the stored rows before it.
        in.DataRegeracao = aq.addDays(sorteio(0, 1200));
        const QDate d0 = Nutil::StartOfTheMonth(in.DataRegeracao);
        std::vector<TLinhaEncargo> esperadas;
        for (const auto &l : completo.Linhas) {
            if (l.DataFinal >= d0 || l.TipoEncargo == teSaldoAnterior) {
                esperadas.push_back(l);
                continue;
            }
            const auto &a = in.Alocacoes[size_t(l.IndiceAlocacao)];
            EXPECT_EQ(a.CodigoBemContaContabil, l.CodigoBemContaContabil);
            in.EncargosGravados.push_back({a.CodigoEstab, a.ContaCtb, a.CodigoCentroCusto, a.CodigoLocalFisico,
                                           l.DataInicial, l.DataFinal, l.Valor, l.TipoEncargo, l.TipoDepreciacao,
                                           l.TipoConfiguracao});
        }
        Calcular();
        ASSERT_EQ(out.Linhas.size(), esperadas.size());
        for (size_t i = 0; i < esperadas.size(); ++i) {
            EXPECT_EQ(Texto(out.Linhas[i]), Texto(esperadas[i]));
            EXPECT_EQ(out.Linhas[i].TipoDepreciacao, esperadas[i].TipoDepreciacao);
        }
        for (int livro = 0; livro < QtdeLivrosEncargo; ++livro)
            EXPECT_NEAR(out.Livros[livro].TotalApropriado, completo.Livros[livro].TotalApropriado, 0.001);
    }
}

TEST(SituacaoDepreciacao, LivrosConcluidosAteAData)
{
    auto livro = [](bool existe, double base, double total, const QDate &fim) {
        TResumoLivroEncargo r;
        r.Existe = existe;
        r.Base = base;
        r.TotalApropriado = total;
        r.DataFinalUltimoEncargo = fim;
        return r;
    };
    const QDate f = D(31, 12, 2025), s = D(30, 6, 2026);
    struct Caso {
        TResumoLivroEncargo fiscal, soc;
        QDate data;
        int situacao;
        QDate dataSituacao;
    };
    const Caso casos[] = {
        {livro(true, 100, 100, f), livro(true, 50, 50, s), D(1, 7, 2026), 6, s},
        {livro(true, 100, 100, f), livro(true, 50, 50, s), D(1, 1, 2026), 4, f},
        {livro(true, 100, 99.99, f), livro(true, 50, 50, s), D(1, 7, 2026), 5, s},
        {livro(true, 100, 100, f), livro(false, 0, 0, QDate()), D(31, 12, 2025), 4, f},
        {livro(true, 100, 100, f), livro(true, 50, 50, s), QDate(), 0, QDate()},
    };
    for (const auto &c : casos) {
        const auto r = VexaEncargos::CalcularSituacaoDepreciacao(c.fiscal, c.soc, c.data);
        EXPECT_EQ(r.Situacao, c.situacao);
        EXPECT_EQ(r.DataSituacao, c.dataSituacao);
    }
}

TEST(DatasFinaisConfiguracoes, PorLivroNaOrdemDeInicio)
{
    std::vector<TConfiguracaoEncargo> cfgs = {
        Societaria(5, tdLinhaReta, D(1, 7, 2023), 0, 0, 1, 2), Societaria(3, tdLinhaReta, D(1, 1, 2023), 0, 0, 1, 2),
        Fiscal(4, D(1, 1, 2023), 10), Fiscal(2, D(1, 1, 2023), 10),
        Societaria(1, tdLinhaReta, D(1, 1, 2023), 0, 0, 1, 1)};
    cfgs[4].DataFinal = D(1, 1, 2020);
    VexaEncargos::CalcularDatasFinais(cfgs);
    EXPECT_FALSE(cfgs[0].DataFinal.isValid());
    EXPECT_EQ(cfgs[1].DataFinal, D(30, 6, 2023));
    EXPECT_FALSE(cfgs[2].DataFinal.isValid());
    EXPECT_EQ(cfgs[3].DataFinal, D(31, 12, 2022));   // same day: ended before it starts, ignored
    EXPECT_FALSE(cfgs[4].DataFinal.isValid());
}

} // namespace

namespace {

// The highest month charge of a book, summed per month.
double MaiorMes(const std::vector<TLinhaEncargo> &linhas)
{
    std::map<QDate, double> meses;
    for (const auto &l : linhas)
        if (l.TipoEncargo == teEncargoMes)
            meses[Nutil::StartOfTheMonth(l.DataInicial)] += l.Valor;
    double maior = 0;
    for (const auto &[mes, valor] : meses)
        maior = std::max(maior, Nutil::RoundValor(valor, 2));
    return maior;
}

} // namespace

// A fiscal configuration that starts years after the acquisition, with no
// opening balance: the months before it are not charged, and the end of life
// does not take them in one month either; the rate goes on until the base.
TEST_F(MotorEncargos, FiscalIniciadaDepoisDaAquisicaoSegueNaTaxa)
{
    for (int controle : {1, 2}) {
        SCOPED_TRACE(controle);
        in.Limpar();
        in.ControleEncargo = controle;
        in.DataAquisicao = D(15, 3, 2019);
        in.Alocacoes = {Alocacao(1, 320000, in.DataAquisicao)};
        in.Configuracoes = {Fiscal(1, D(1, 1, 2024), 10)};
        Calcular();
        const auto linhas = DoLivro(out, leFiscal);
        EXPECT_EQ(MaiorMes(linhas), 2666.67);
        ConferirLinhas(linhas, 120, {{1, D(1, 1, 2024), D(31, 1, 2024), 1, 2666.67}});
        ConferirLinhas(linhas, 120, {{1, D(1, 3, 2029), D(31, 3, 2029), 1, 2666.67}});
        ConferirLinhas(linhas, 120, {{1, D(1, 12, 2033), D(31, 12, 2033), 1, 2666.27}});
        EXPECT_EQ(linhas.back().DataFinal, D(31, 12, 2033));
        ConferirLivro(out, leFiscal, 320000);
    }
}

// A schedule that would run past the horizon short of its base is refused by
// the check and raises in the engine, naming the asset and the book; a rate or
// life of 0 means "not depreciated".
TEST_F(MotorEncargos, HorizonteDoCronograma)
{
    struct Caso {
        const char *nome;
        TConfiguracaoEncargo cfg;
        double base;
        int meses;             // MesesDoCronograma
        const char *erro;      // the engine's error, empty when it computes
    };
    auto unidades = [](double total, double mensal) {
        auto c = Societaria(1, tdUnidadesProduzidas, D(1, 1, 2024), 150000, 0, 0);
        c.ProducaoTotalUnidades = total;
        c.ProducaoMensalUnidades = mensal;
        return c;
    };
    const char *fiscal = "O cronograma de depreciação do bem 77 no livro fiscal passa do limite de 1.200 meses (100 "
                         "anos) sem chegar à base.";
    const char *societario = "O cronograma de depreciação do bem 77 no livro societário passa do limite de 1.200 "
                             "meses (100 anos) sem chegar à base.";
    const Caso casos[] = {
        {"fiscal 10 %", Fiscal(1, D(1, 1, 2024), 10), 150000, 120, ""},
        {"fiscal 1 %", Fiscal(1, D(1, 1, 2024), 1), 150000, 1200, ""},
        {"fiscal 0,99 %", Fiscal(1, D(1, 1, 2024), 0.99), 150000, 1213, fiscal},
        {"fiscal 0,01 %", Fiscal(1, D(1, 1, 2024), 0.01), 150000, 120000, fiscal},
        {"fiscal 0 %", Fiscal(1, D(1, 1, 2024), 0), 150000, 0, ""},
        {"fiscal de quota nula", Fiscal(1, D(1, 1, 2024), 10), 0.5, -1, ""},
        {"vida 1.200", Societaria(1, tdLinhaReta, D(1, 1, 2024), 150000, 0, 1200), 150000, 1200, ""},
        {"vida 1.500", Societaria(1, tdLinhaReta, D(1, 1, 2024), 150000, 0, 1500), 150000, 1500, societario},
        {"vida 1.500 decrescente", Societaria(1, tdSaldosDecrescentes, D(1, 1, 2024), 150000, 0, 1500), 150000, 1500,
         societario},
        {"vida 0", Societaria(1, tdLinhaReta, D(1, 1, 2024), 150000, 0, 0), 150000, 0, ""},
        {"unidades pela estimativa", unidades(1000, 1), 150000, 1000, ""},
        {"unidades além do horizonte", unidades(1000, 0.5), 150000, 2000, societario},
        {"unidades sem estimativa", unidades(1000, 0), 150000, 0, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(VexaEncargos::MesesDoCronograma(c.cfg, c.base), c.meses);
        EXPECT_EQ(VexaEncargos::PassaDoHorizonte(c.cfg, c.base), c.meses < 0 || c.meses > 1200);
        in.Limpar();
        in.CodigoBem = 77;
        in.DataAquisicao = D(1, 1, 2024);
        in.Alocacoes = {Alocacao(1, c.base, in.DataAquisicao)};
        in.Configuracoes = {c.cfg};
        if (*c.erro) {
            try {
                Calcular();
                ADD_FAILURE() << "sem erro";
            } catch (const EnErro &e) {
                EXPECT_EQ(e.Mensagem().toStdString(), c.erro);
            }
        } else {
            EXPECT_NO_THROW(Calcular());
        }
    }
}

// Regenerating from a month after a transfer, over a history whose origin
// allocation was charged 10.00 more than the schedule: the allocation is no
// longer in force, so its successor absorbs the difference and the book still
// ends at its base.
TEST_F(MotorEncargos, HistoricoDeAlocacaoEncerradaPorTransferencia)
{
    TransferidoEm20DeMarco();
    const TSaidaEncargos completo = out;
    const QDate d0 = D(1, 6, 2024);
    for (const auto &l : completo.Linhas) {
        if (l.DataFinal >= d0)
            continue;
        const auto &a = in.Alocacoes[size_t(l.IndiceAlocacao)];
        const bool alterada = l.CodigoBemContaContabil == 1 && l.DataInicial == D(1, 2, 2024);
        in.EncargosGravados.push_back({a.CodigoEstab, a.ContaCtb, 0, 0, l.DataInicial, l.DataFinal,
                                       l.Valor + (alterada ? 10 : 0), l.TipoEncargo, l.TipoDepreciacao,
                                       l.TipoConfiguracao});
    }
    in.DataRegeracao = d0;
    Calcular();
    EXPECT_NEAR(out.Livros[leFiscal].TotalApropriado, 12000, 0.001);
    ASSERT_FALSE(out.Linhas.empty());
    EXPECT_EQ(out.Linhas.back().CodigoBemContaContabil, 2);
    EXPECT_NEAR(out.Linhas.back().Valor, completo.Linhas.back().Valor - 10, 0.001);
}

// A corporate or fair-value configuration's value is the whole asset's, whenever
// it starts: one that starts after a write-off spreads what the asset still
// holds of it (as the ledgers value it) less its residual value and less what
// the book has charged on what is left. Acquired 01/01/2024 for 3,000.00
// (corporate and fair value 4,500.00 over 24 months: 187.50 a month); a third
// of it sold on 20/03/2024, or its second allocation (1,000.00 of 3,000.00)
// sold whole; from 01/07/2024 a configuration of 12 months with a residual value
// of 300.00 (none in the fair-value book): by then 750.00 was charged on what
// is left, so it spreads (3,000.00 - 300.00 - 750.00) / 12 = 162.50 a month.
TEST_F(MotorEncargos, ConfiguracaoDepoisDeBaixa)
{
    struct Caso {
        const char *Nome;
        std::vector<double> Alocacoes;   // values of allocations 1, 2, ...
        qint64 Vendida;                  // the allocation the sale takes 1,000.00 from
        bool Transferida;                // allocation 1's remainder moved to allocation 9 on 31/05/2024
        bool Primeira;                   // the book had no configuration before 01/07/2024
        int TipoConfiguracao;
        double Valor;                    // VALORSOCIETARIO of the configuration from 01/07/2024
        double Julho, Base;              // July's charge; where the book ends
    };
    const Caso casos[] = {
        {"residual change after a partial sale", {3000}, 1, false, false, 1, 4500, 162.50, 2700},
        {"after the sale of a whole allocation", {2000, 1000}, 2, false, false, 1, 4500, 162.50, 2700},
        {"after a partial sale and a transfer", {3000}, 1, true, false, 1, 4500, 162.50, 2700},
        // The first configuration starts on the life's seventh month: 2,700.00 over 6.
        {"first configuration after a partial sale", {3000}, 1, false, true, 1, 4500, 450.00, 2700},
        // 6,000.00 holding two thirds: (4,000.00 - 750.00) / 12.
        {"revaluation after a partial sale", {3000}, 1, false, false, 2, 6000, 270.83, 4000},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        in.Limpar();
        in.DataAquisicao = D(1, 1, 2024);
        for (size_t k = 0; k < c.Alocacoes.size(); ++k)
            in.Alocacoes.push_back(Alocacao(qint64(k + 1), c.Alocacoes[k], in.DataAquisicao));
        in.Baixas = {{1, c.Vendida, D(20, 3, 2024), 1000, teBaixaVenda}};
        if (c.Transferida) {
            in.Alocacoes[0].DataFinal = D(31, 5, 2024);
            in.Alocacoes.push_back(Alocacao(9, 2000, D(1, 6, 2024), 1));
            in.Transferencias = {{1, D(31, 5, 2024)}};
        }
        in.Configuracoes = {Fiscal(1, in.DataAquisicao, 10)};
        if (!c.Primeira)
            in.Configuracoes.push_back(Societaria(2, tdLinhaReta, in.DataAquisicao, 4500, 0, 24, c.TipoConfiguracao));
        in.Configuracoes.push_back(
            Societaria(3, tdLinhaReta, D(1, 7, 2024), c.Valor, 300, 12, c.TipoConfiguracao));
        VexaEncargos::CalcularDatasFinais(in.Configuracoes);
        Calcular();
        const TLivroEncargo livro = c.TipoConfiguracao == 2 ? leValorJusto : leSocietario;
        double julho = 0;
        for (const auto &l : DoLivro(out, livro))
            if (l.TipoEncargo == teEncargoMes && l.DataInicial == D(1, 7, 2024))
                julho += l.Valor;
        EXPECT_NEAR(julho, c.Julho, 0.001);
        ConferirLivro(out, livro, c.Base);
    }
}
