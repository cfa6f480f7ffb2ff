#pragma once
// The test kit: what tests of every layer share, so that no test copies it.
//
//   using namespace VexaTest;
//   Inserir("PATBEM", {{"CODIGOBEM", 1}, {"CODIGOEMPRESA", 1}, {"DATAAQUISICAO", D(10, 2, 2024)}});
//   Sql("update PATBEM set VALOR = :V where CODIGOBEM = 1", {250.0});
//   EXPECT_EQ(Valor("select count(*) from PATBEM").toInt(), 1);
//   EXPECT_EQ(Linhas("select CODIGOBEM, VALOR from PATBEM order by 1"), "1|250");
//   EXPECT_EQ(ErroDe([&] { cds->Post(); }), Erro("Informe a descrição.", "DESCRISAO"));
//   ConferirTexto("esperado/relatorio.txt", texto);
//
// - Dates: D(dia, mes, ano), day first as people write them; DH adds the time.
// - SQL runs on the current connection (the fixture's), values always bound.
// - Inserir fills every NOT NULL column the caller leaves out and the table's
//   catalogue gives no default for (0, "X" or "0" for a one-character flag,
//   01/01/2000); declared references stay the caller's business.
// - ErroDe runs a call and gives what it raised; gtest prints both sides.
// - Expected files are kept beside the test (paths are relative to the test's
//   folder, ctest's working directory); VEXA_ATUALIZAR_ESPERADOS=1 rewrites them
//   from what the test got, and a mismatch shows the lines that differ.
//
// Link: VexaTestingKit (dates, errors, expected files), VexaTestingDb (SQL); rows need the
// catalogue of the tables (VexaSchemaTesting for the module's tables).

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <exception>
#include <iosfwd>

namespace VexaTest {

// ---- Dates ------------------------------------------------------------------------
QDate D(int dia, int mes, int ano);
QDateTime DH(int dia, int mes, int ano, int hora = 0, int minuto = 0, int segundo = 0);

// ---- SQL on the current connection ------------------------------------------------
// Typed NULLs to bind.
inline const QVariant NuloInteiro{QMetaType::fromType<qint64>()};
inline const QVariant NuloReal{QMetaType::fromType<double>()};
inline const QVariant NuloTexto{QMetaType::fromType<QString>()};
inline const QVariant NuloData{QMetaType::fromType<QDate>()};
// Runs a statement; gives the rows it touched.
qint64 Sql(const QString &sql, const QVariantList &valores = {});
// The first column of the first row; invalid (null) when there is no row.
QVariant Valor(const QString &sql, const QVariantList &valores = {});
// The rows as text, one line each, values joined by "|" (see Texto); lines joined by "\n".
QString Linhas(const QString &sql, const QVariantList &valores = {});
// A value as the kit writes it, the same on both engines: NULL "null", whole
// numbers without decimals, others with up to 6 decimals ("." separator, no
// trailing zeros), dates "yyyy-MM-dd", date-times "yyyy-MM-dd hh:mm:ss".
QString Texto(const QVariant &valor);

// ---- Rows -------------------------------------------------------------------------
using TCampos = QList<QPair<QString, QVariant>>;
// One row: the given columns, and the NOT NULL ones left out filled as above.
void Inserir(const QString &tabela, const TCampos &campos);
// Several rows with the same columns: Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "A"}, {2, "B"}}).
void Inserir(const QString &tabela, const QStringList &colunas, const QList<QVariantList> &linhas);

// ---- Expected errors ----------------------------------------------------------------
// What a call raised: an EnErro's message; for an error bound to a field
// (EnField) or a parameter (EnParam) also its name; the silent abort as Abortou.
struct TErro {
    bool Houve = false;
    QString Mensagem;
    QString Campo;
    bool Abortou = false;
    bool operator==(const TErro &) const = default;
};
TErro ErroDe(const std::function<void()> &acao);
// The same, for an error that must be of class E: another class's message comes
// back marked "(outro tipo) ".
template <class E> TErro ErroDe(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const E &) {
        return ErroDe([] { throw; });
    } catch (const std::exception &) {
        TErro outro = ErroDe([] { throw; });
        outro.Mensagem.prepend(QStringLiteral("(outro tipo) "));
        return outro;
    }
    return TErro{};
}
// The expected side: no error, an error with its message (and field), the abort.
inline const TErro SemErro{};
TErro Erro(const QString &mensagem, const QString &campo = {});
TErro Abortado();
void PrintTo(const TErro &erro, std::ostream *os);

// ---- Expected files -----------------------------------------------------------------
// Compares a text (UTF-8, "\n" line ends) with the expected file.
void ConferirTexto(const QString &arquivoEsperado, const QString &obtido);
// Compares a file byte for byte with the expected file (text files shown as Windows-1252).
void ConferirArquivo(const QString &arquivoEsperado, const QString &arquivoObtido);
// Compares every file of a folder with the expected folder, both ways: a missing or
// an extra file fails too.
void ConferirPasta(const QString &pastaEsperada, const QString &pastaObtida);
// True when VEXA_ATUALIZAR_ESPERADOS asks to rewrite the expected files.
bool AtualizandoEsperados();
// The lines that differ, "-" expected, "+" obtained, with two lines of context.
QString Diferencas(const QString &esperado, const QString &obtido);

} // namespace VexaTest
