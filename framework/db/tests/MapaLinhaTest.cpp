#include "NmapaLinha.h"

#include <gtest/gtest.h>

namespace {

struct TCfg {
    qint64 Codigo = 0;
    int Tipo = 1;
    QDate Inicio;
    double Valor = 0;
    QString Nome = QStringLiteral("sem nome");
};

const TnMapaLinha<TCfg> &Mapa()
{
    static const TnMapaLinha<TCfg> mapa{{"CODIGO", &TCfg::Codigo},
                                        {"TIPO", &TCfg::Tipo},
                                        {"DATAINICIAL", &TCfg::Inicio},
                                        {"VALOR", &TCfg::Valor},
                                        {"NOME", &TCfg::Nome}};
    return mapa;
}

TResultadoSQL Resultado(const QStringList &colunas, const QList<QVariantList> &linhas)
{
    TResultadoSQL r;
    for (const QString &c : colunas)
        r.Colunas << TColunaSQL{c, TTipoValorSQL::Indefinido};
    r.Linhas = linhas;
    return r;
}

} // namespace

// Two statements over one table, with other columns in other orders, share the
// mapping; a column the result lacks or a NULL keeps the member's default; the
// engines' representations (SQLite texts, PostgreSQL typed values) read alike.
TEST(MapaLinha, ColunasPorNomeEmQualquerOrdem)
{
    const TResultadoSQL completo = Resultado(
        {QStringLiteral("NOME"), QStringLiteral("valor"), QStringLiteral("CODIGOBEM"), QStringLiteral("DATAINICIAL"),
         QStringLiteral("TIPO"), QStringLiteral("CODIGO")},
        {{QStringLiteral("Torno"), 10.5, 7, QDate(2024, 3, 1), 2, qint64(11)},
         {QVariant(), QVariant(), 7, QStringLiteral("2024-04-01"), QVariant(), QStringLiteral(" 12 ")},
         {QStringLiteral("Prensa"), QStringLiteral("3.25"), 7, QDateTime(QDate(2024, 5, 1), QTime(10, 0)), qint64(5),
          qint64(13)}});
    const auto leitor = Mapa().Ligar(completo);
    const TCfg a = leitor.Ler(completo.Linhas[0]);
    EXPECT_EQ(a.Codigo, 11);
    EXPECT_EQ(a.Tipo, 2);
    EXPECT_EQ(a.Inicio, QDate(2024, 3, 1));
    EXPECT_DOUBLE_EQ(a.Valor, 10.5);
    EXPECT_EQ(a.Nome, QStringLiteral("Torno"));
    const TCfg b = leitor.Ler(completo.Linhas[1]);
    EXPECT_EQ(b.Codigo, 12);
    EXPECT_EQ(b.Tipo, 1);
    EXPECT_EQ(b.Inicio, QDate(2024, 4, 1));
    EXPECT_DOUBLE_EQ(b.Valor, 0);
    EXPECT_EQ(b.Nome, QStringLiteral("sem nome"));
    const TCfg c = leitor.Ler(completo.Linhas[2]);
    EXPECT_EQ(c.Tipo, 5);
    EXPECT_DOUBLE_EQ(c.Valor, 3.25);
    EXPECT_EQ(c.Inicio, QDate(2024, 5, 1));

    const TResultadoSQL parcial =
        Resultado({QStringLiteral("TIPO"), QStringLiteral("CODIGO")}, {{3, qint64(21)}});
    const TCfg d = Mapa().Ligar(parcial).Ler(parcial.Linhas[0]);
    EXPECT_EQ(d.Codigo, 21);
    EXPECT_EQ(d.Tipo, 3);
    EXPECT_FALSE(d.Inicio.isValid());
    EXPECT_EQ(d.Nome, QStringLiteral("sem nome"));
}

// Dates as texts: the ISO day, with a time after it, and texts that are not a
// valid day (left as an invalid date).
TEST(MapaLinha, DataEmTexto)
{
    const struct {
        const char *Texto;
        QDate Esperada;
    } casos[] = {
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2025-12-31 10:30:00", QDate(2025, 12, 31)},
        {"2025-02-29", QDate()},
        {"2025-13-01", QDate()},
        {"20250101", QDate()},
        {"", QDate()},
    };
    for (const auto &c : casos) {
        QDate d;
        NmapaLinha::Atribuir(d, QVariant(QString::fromLatin1(c.Texto)));
        EXPECT_EQ(d, c.Esperada) << c.Texto;
    }
}
