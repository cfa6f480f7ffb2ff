// Each allocation's part of the corporate and fair-value books, on both engines:
// the weights and rounding of the charge engine's split, and what a transfer
// carries.

#include "TLeitorSQL.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaValorLivroAlocacao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace VexaTest;

namespace {

class ValorLivroAlocacao : public TesteEsquema {};

// The values in force on `data` that the one-pass form gives for the corporate
// and fair-value books at once are the rows of SqlValores in force then, book by
// book (company 1; `bens` as SqlValores takes it).
void ComoOsValoresDoSql(const QDate &data, const QString &bens = QString())
{
    SCOPED_TRACE(data.toString(Qt::ISODate).toStdString() + " " + bens.toStdString());
    const int tipos[] = {1, 2};
    std::vector<QSet<qint64>> comValoresFiscais;
    const std::vector<QHash<qint64, double>> livros = VexaValorLivroAlocacao::ValoresEmVigor(
        QStringLiteral(":E"), {tipos[0], tipos[1]}, data, {{QStringLiteral("E"), 1}}, bens, &comValoresFiscais);
    ASSERT_EQ(livros.size(), 2u);
    ASSERT_EQ(comValoresFiscais.size(), 2u);
    // The assets read that hold their fiscal figures in each book, as the SQL form finds them.
    for (size_t k = 0; k < 2; ++k) {
        QList<qint64> fiscais = comValoresFiscais[k].values();
        std::sort(fiscais.begin(), fiscais.end());
        QStringList linhas;
        for (const qint64 c : fiscais)
            linhas << QString::number(c);
        EXPECT_EQ(linhas.join(QLatin1Char('\n')),
                  Linhas(QStringLiteral("select A.CODIGOBEM from (%1) A where 1 = 1 %2 order by 1")
                             .arg(VexaValorLivroAlocacao::SqlBensComValoresFiscais(QStringLiteral(":E"), tipos[k]),
                                  bens.isEmpty() ? QString() : QStringLiteral("and ") + bens),
                         {1}))
            << "tipo de configuração " << tipos[k];
    }
    for (size_t k = 0; k < 2; ++k) {
        QList<qint64> codigos = livros[k].keys();
        std::sort(codigos.begin(), codigos.end());
        QStringList linhas;
        for (const qint64 c : codigos)
            linhas << QString::number(c) + QLatin1Char('|') + VexaTest::Texto(QVariant(livros[k].value(c)));
        EXPECT_EQ(linhas.join(QLatin1Char('\n')),
                  Linhas(QStringLiteral("select R.CODIGOBEMCONTACONTABIL, R.VALOR from %1 R where %2 order by 1")
                             .arg(VexaValorLivroAlocacao::SqlValores(QStringLiteral(":E"), tipos[k], bens),
                                  VexaValorLivroAlocacao::EmVigor(QStringLiteral("R"), QStringLiteral(":D"))),
                         {1, data}))
            << "tipo de configuração " << tipos[k];
    }
}

// One asset per case, its allocations typed on acquisition (VALOR, VALORSOCIETARIO)
// and the book value shared among them.
TEST_F(ValorLivroAlocacao, PartesComoORateioDosEncargos)
{
    struct Caso {
        const char *Nome;
        double ValorLivro;
        QList<std::pair<double, double>> Alocacoes;
        const char *Partes;
    };
    const Caso casos[] = {
        {"pesos societários, o último fica com o arredondamento", 1000.0, {{100.0, 100.0}, {200.0, 200.0}},
         "1|333.33\n2|666.67"},
        {"pesos societários fora da proporção dos valores", 1000.0, {{100.0, 30.0}, {100.0, 70.0}}, "1|300\n2|700"},
        {"valores societários todos 0: pesos pelos valores", 100.0, {{1.0, 0.0}, {1.0, 0.0}, {1.0, 0.0}},
         "1|33.33\n2|33.33\n3|33.34"},
        {"pesos que somam 0: partes iguais", 10.0, {{0.0, 0.0}, {0.0, 0.0}}, "1|5\n2|5"},
        {"uma alocação leva tudo", 1234.56, {{10.0, 10.0}}, "1|1234.56"},
    };
    int bem = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        ++bem;
        // A later configuration of the book, with another value, is shared on its own.
        const TBemTeste ativo = TBemTeste(bem, {{"VALOR", 1.0}, {"DATAAQUISICAO", D(1, 1, 2025)}})
                                    .Livros({"CODIGOCFGBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO", "DATAINICIAL",
                                             "VALORSOCIETARIO"},
                                            {{bem * 10, 2, 1, D(1, 1, 2025), c.ValorLivro},
                                             {bem * 10 + 1, 3, 1, D(1, 1, 2026), 99999.0},
                                             {bem * 10 + 2, 1, 1, D(1, 1, 2025), NuloReal}});
        int n = 0;
        for (const auto &[valor, societario] : c.Alocacoes)
            ativo.Alocacao(bem * 10 + ++n, {{"CONTACTB", 100}, {"VALOR", valor}, {"VALORSOCIETARIO", societario}});
        EXPECT_EQ(Linhas(QStringLiteral("select R.CODIGOBEMCONTACONTABIL - :B * 10, R.VALOR from %1 R where "
                                        "R.CODIGOBEM = :B and R.CODIGOCFGBEM = :B * 10 order by 1")
                             .arg(VexaValorLivroAlocacao::SqlValores(QStringLiteral("1"), 1)),
                         {bem}),
                  c.Partes);
    }
    for (const QDate &data : {D(31, 12, 2024), D(31, 12, 2025), D(1, 1, 2026)})
        ComoOsValoresDoSql(data);
}

// Two vans, one sold, the other moved twice: the allocations the transfers created
// carry what remained of the typed allocation's part; in the fair-value book the
// asset's only configuration is used; another company's assets are not listed.
TEST_F(ValorLivroAlocacao, TransferenciaLevaOQueRestou)
{
    TBemTeste(1, {{"VALOR", 180000.0}, {"DATAAQUISICAO", D(1, 2, 2024)}})
        .Livros({"CODIGOCFGBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO", "VALORSOCIETARIO"},
                {{1, 2, 1, 150000.0}, {2, 2, 2, 200000.0}})
        .Alocacoes({"CODIGOBEMCONTACONTABIL", "CODIGOORIGEM", "CONTACTB", "DATAINICIAL", "DATAFINAL", "QUANTIDADE",
                    "VALOR", "VALORSOCIETARIO"},
                   {{1, NuloInteiro, 203, D(1, 2, 2024), D(20, 1, 2026), 2, 180000.0, 180000.0},
                    {2, 1, 201, D(21, 1, 2026), D(1, 3, 2026), 1, 90000.0, 90000.0},
                    {3, 2, 204, D(2, 3, 2026), NuloData, 1, 90000.0, 90000.0}});
    TBemTeste(2, {{"CODIGOEMPRESA", 2}, {"NUMEROBEM", 1}, {"VALOR", 10.0}, {"DATAAQUISICAO", D(1, 2, 2024)}})
        .Livro(3, {{"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", 1}, {"VALORSOCIETARIO", 10.0}})
        .Alocacao(4, {{"CONTACTB", 203}, {"VALOR", 10.0}, {"VALORSOCIETARIO", 10.0}});
    const auto partes = [](int tipoConfiguracao) {
        return Linhas(QStringLiteral("select CODIGOBEMCONTACONTABIL, VALOR from %1 R order by 1")
                          .arg(VexaValorLivroAlocacao::SqlValores(QStringLiteral(":E"), tipoConfiguracao)),
                      {1});
    };
    EXPECT_EQ(partes(1), "1|150000\n2|75000\n3|75000");
    EXPECT_EQ(partes(2), "1|200000\n2|100000\n3|100000");
    for (const QDate &data : {D(1, 2, 2024), D(1, 3, 2026)})
        ComoOsValoresDoSql(data);
}

// The value of an allocation on a date is that of the book's configuration in
// force on it: the highest code started by then, before any start the one in
// force on the first; a configuration that a higher code started before it never
// holds. An asset posted the normal way with no configuration of the book holds
// its fiscal values there; posted by book, it is not in the book.
TEST_F(ValorLivroAlocacao, ConfiguracaoEmVigorNaData)
{
    // 10 from 01/2025 (1,000.00); 11 from 07/2025 (1,200.00), never in force: 12,
    // a higher code, from 05/2025 (900.00); the fair value 13 from 01/2025.
    TBemTeste(1, {{"VALOR", 500.0}, {"DATAAQUISICAO", D(1, 1, 2025)}})
        .Livros({"CODIGOCFGBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO", "DATAINICIAL", "VALORSOCIETARIO"},
                {{10, 2, 1, D(1, 1, 2025), 1000.0}, {11, 2, 1, D(1, 7, 2025), 1200.0},
                 {12, 2, 1, D(1, 5, 2025), 900.0}, {13, 2, 2, D(1, 1, 2025), 700.0}})
        .Alocacoes({"CODIGOBEMCONTACONTABIL", "CONTACTB", "VALOR", "VALORSOCIETARIO"},
                   {{1, 100, 100.0, 100.0}, {2, 200, 400.0, 400.0}});
    // Only fiscal, posted the normal way (1) and by book (3).
    for (const int tipo : {1, 3})
        TBemTeste(tipo + 1, {{"VALOR", 300.0}, {"DATAAQUISICAO", D(1, 1, 2025)}, {"TIPOLANCAMENTOCONTABIL", tipo}})
            .Livro((tipo + 1) * 10, {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}})
            .Alocacao((tipo + 1) * 10, {{"CONTACTB", 100}, {"VALOR", 300.0}});
    struct Caso {
        int TipoConfiguracao;
        QDate Data;
        const char *Valores;
    };
    const Caso casos[] = {
        {1, D(31, 12, 2024), "1|200\n2|800\n20|300"},
        {1, D(30, 4, 2025), "1|200\n2|800\n20|300"},
        {1, D(1, 5, 2025), "1|180\n2|720\n20|300"},
        {1, D(31, 12, 2025), "1|180\n2|720\n20|300"},
        {2, D(1, 8, 2025), "1|140\n2|560"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Data.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(Linhas(QStringLiteral("select R.CODIGOBEMCONTACONTABIL, R.VALOR from %1 R where %2 order by 1")
                             .arg(VexaValorLivroAlocacao::SqlValores(QStringLiteral(":E"), c.TipoConfiguracao),
                                  VexaValorLivroAlocacao::EmVigor(QStringLiteral("R"), QStringLiteral(":D"))),
                         {1, c.Data}),
                  c.Valores);
        ComoOsValoresDoSql(c.Data);
    }
    ComoOsValoresDoSql(D(1, 5, 2025), QStringLiteral("A.CODIGOBEM in (1, 2)"));
    // The same rule on the configurations' own dates (Vigencias): 10 until 12
    // starts, also before its own start; 11 never; 12 from its start on.
    std::vector<VexaValorLivroAlocacao::TVigencia> vigencias = {
        {.Codigo = 10, .Inicio = D(1, 1, 2025)}, {.Codigo = 11, .Inicio = D(1, 7, 2025)}, {.Codigo = 12, .Inicio = D(1, 5, 2025)}};
    VexaValorLivroAlocacao::Vigencias(vigencias);
    QStringList regra;
    for (const VexaValorLivroAlocacao::TVigencia &v : vigencias)
        if (v.Vigora)
            regra << QStringLiteral("%1|%2|%3").arg(v.Codigo).arg(VexaTest::Texto(v.Desde.isValid() ? v.Desde : NuloData),
                                                                  VexaTest::Texto(v.Ate.isValid() ? v.Ate : NuloData));
    EXPECT_EQ(regra.join(QLatin1Char('\n')),
              Linhas(QStringLiteral("select distinct R.CODIGOCFGBEM, R.DESDE, R.ATE from %1 R where R.CODIGOBEM = 1 order "
                                    "by 1")
                         .arg(VexaValorLivroAlocacao::SqlValores(QStringLiteral(":E"), 1)),
                     {1}));
}

// A charge row's book decided in memory (LivroDoEncargo, DoLivro, with the
// assets ValoresEmVigor finds holding their fiscal figures in the book) takes
// the rows the SQL condition takes: per book, the rows of each method and
// configuration type of an asset with a corporate configuration, of one posted
// the normal way with only a fiscal one, and of one posted by book.
TEST_F(ValorLivroAlocacao, LivroDoEncargoComoACondicaoSql)
{
    const int lancamentos[] = {1, 1, 3};
    for (int bem = 1; bem <= 3; ++bem) {
        const TBemTeste b(bem, {{"VALOR", 100.0}, {"DATAAQUISICAO", D(1, 1, 2025)},
                                {"TIPOLANCAMENTOCONTABIL", lancamentos[bem - 1]}});
        b.Livro(bem * 10, {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}});
        if (bem == 1)
            b.Livro(bem * 10 + 1, {{"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", 1}, {"VALORSOCIETARIO", 100.0}});
        b.Alocacao(bem * 10, {{"CONTACTB", 100}, {"VALOR", 100.0}});
        int codigo = bem * 100;
        for (const int metodo : {1, 2, 3})
            for (const int tipo : {1, 2})
                b.Encargo(++codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"VALOR", 1.0}, {"TIPOENCARGO", 1},
                                     {"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", tipo}});
    }
    std::vector<QSet<qint64>> comValoresFiscais;
    VexaValorLivroAlocacao::ValoresEmVigor(QStringLiteral(":E"), {1, 2}, D(31, 12, 2025), {{QStringLiteral("E"), 1}},
                                           QString(), &comValoresFiscais);
    const QSet<qint64> nenhum;
    const struct {
        bool Fiscal;
        int TipoConfiguracao;
        const QSet<qint64> &ComValoresFiscais;
    } livros[] = {{true, 1, nenhum}, {false, 1, comValoresFiscais[0]}, {false, 2, comValoresFiscais[1]}};
    for (const auto &livro : livros) {
        SCOPED_TRACE(std::to_string(livro.Fiscal) + " " + std::to_string(livro.TipoConfiguracao));
        QStringList emMemoria;
        for (TLeitorSQL l(QStringLiteral("select CODIGOENCCONTACONTABIL, CODIGOBEM, TIPODEPRECIACAO, TIPOCONFIGURACAO "
                                         "from PATENCCONTACONTABIL order by 1"));
             l.Proxima();)
            if (VexaValorLivroAlocacao::DoLivro(
                    VexaValorLivroAlocacao::LivroDoEncargo(l.Inteiro(2), l.Inteiro(3), livro.Fiscal,
                                                           livro.TipoConfiguracao),
                    livro.ComValoresFiscais, l.Inteiro(1)))
                emMemoria << QString::number(l.Inteiro(0));
        EXPECT_EQ(emMemoria.join(QLatin1Char('\n')),
                  Linhas(QStringLiteral("select E.CODIGOENCCONTACONTABIL from PATENCCONTACONTABIL E where "
                                        "E.CODIGOEMPRESA = :E %1 order by 1")
                             .arg(VexaValorLivroAlocacao::CondicaoEncargos(QStringLiteral("E."), livro.Fiscal,
                                                                           QStringLiteral(":E"), livro.TipoConfiguracao)),
                         {1}));
    }
}

} // namespace
