/*
 * Provides the kit's date builders, its one value-to-text format, the capture of expected errors
 * and the comparison with expected files. Texto is the formatter that Linhas and the dataset text
 * share. ErroDe turns whatever a callable throws into a TErro that tests compare with ==, and
 * PrintTo gives gtest readable sides. ConferirTexto, ConferirArquivo and ConferirPasta all go
 * through Conferir, which reads the expected file and passes on equality. Otherwise it rewrites
 * the file when AtualizandoEsperados says so, or reports a failure showing the Diferencas line
 * diff. Failures go through ADD_FAILURE, so the test keeps running after a mismatch.
 */
#include "VexaTestKit.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnField.h"
#include "EnParam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <gtest/gtest.h>
#include <ostream>

namespace VexaTest {

QDate D(int dia, int mes, int ano)
{
    // QDate takes the year first, so the arguments are reordered. An impossible date such as D(31,
    // 2, 2024) gives an invalid QDate, not an exception.
    return QDate(ano, mes, dia);
}

QDateTime DH(int dia, int mes, int ano, int hora, int minuto, int segundo)
{
    return QDateTime(QDate(ano, mes, dia), QTime(hora, minuto, segundo));
}

QString Texto(const QVariant &valor)
{
    // An empty QVariant and a typed null such as NuloTexto both print "null".
    if (!valor.isValid() || valor.isNull())
        return QStringLiteral("null");
    switch (valor.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Six fixed decimals, then trimmed. 4.5 gives "4.500000" and then "4.5". 250.0 loses its
        // zeros and then the dot, giving "250". A tiny negative that rounds to "-0.000000" ends as
        // "-0" and is shown as "0".
        QString t = QString::number(valor.toDouble(), 'f', 6);
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        return t == QLatin1String("-0") ? QStringLiteral("0") : t;
    }
    case QMetaType::QDate:
        return valor.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        // Integers and text fall through to toString, so whole numbers carry no decimals.
        return valor.toString();
    }
}

// ---- Expected errors ------------------------------------------------------------------

TErro ErroDe(const std::function<void()> &acao)
{
    // Handlers are tried top to bottom, so an exception matching EnField or EnParam keeps its
    // field or alias name before the EnErro handler is reached. Any other std::exception gives its
    // what() text with no field.
    try {
        acao();
    } catch (const EnField &e) {
        return {true, e.Mensagem(), e.NomeCampo()};
    } catch (const EnParam &e) {
        return {true, e.Mensagem(), e.Alias()};
    } catch (const EnErro &e) {
        return {true, e.Mensagem(), {}};
    } catch (const EAbort &) {
        // The abort carries no message or field, so it equals only Abortado().
        return Abortado();
    } catch (const std::exception &e) {
        return {true, QString::fromLocal8Bit(e.what()), {}};
    }
    return SemErro;
}

TErro Erro(const QString &mensagem, const QString &campo)
{
    return {true, mensagem, campo};
}

TErro Abortado()
{
    TErro e;
    e.Houve = true;
    e.Abortou = true;
    return e;
}

void PrintTo(const TErro &erro, std::ostream *os)
{
    // gtest finds this PrintTo by argument-dependent lookup and uses it for both sides of a failed
    // EXPECT_EQ on TErro.
    if (!erro.Houve)
        *os << "(nenhum erro)";
    else if (erro.Abortou)
        *os << "(Abort)";
    else
        *os << '"' << erro.Mensagem.toStdString() << '"'
            << (erro.Campo.isEmpty() ? std::string() : " em " + erro.Campo.toStdString());
}

// ---- Expected files -----------------------------------------------------------------

namespace {

// existe tells a missing or unreadable file apart from an empty one, since both give empty bytes.
QByteArray Ler(const QString &caminho, bool *existe = nullptr)
{
    QFile f(caminho);
    const bool ok = f.open(QIODevice::ReadOnly);
    if (existe)
        *existe = ok;
    return ok ? f.readAll() : QByteArray();
}

void Gravar(const QString &caminho, const QByteArray &conteudo)
{
    // Parent folders are created so an expected file in a new subfolder can be written. A failed
    // or short write becomes a test failure, not an exception.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
        ADD_FAILURE() << "Não foi possível gravar " << caminho.toStdString();
}

// Bytes as text to show: UTF-8 when valid, Windows-1252 otherwise; CR shown.
QString Mostravel(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString t = utf8.decode(bytes);
    if (utf8.hasError())
        t = QStringDecoder("Windows-1252").decode(bytes);
    // Each CRLF gets a visible "\r" before its newline, so a line-ending difference shows in the
    // diff.
    return t.replace(QLatin1String("\r\n"), QLatin1String("\\r\n"));
}

// Compares bytes with the expected file, or rewrites it when asked.
void Conferir(const QString &arquivoEsperado, const QByteArray &obtido)
{
    // The absolute path makes messages name the file fully. Relative names resolve against the
    // working directory.
    const QString caminho = QFileInfo(arquivoEsperado).absoluteFilePath();
    bool existe = false;
    const QByteArray esperado = Ler(caminho, &existe);
    // Equal content passes even in update mode, so updating only writes files that differ or are
    // missing.
    if (existe && esperado == obtido)
        return;
    // In update mode a difference is rewritten silently and the test passes.
    if (AtualizandoEsperados()) {
        Gravar(caminho, obtido);
        return;
    }
    if (!existe)
        ADD_FAILURE() << "Arquivo esperado ausente: " << caminho.toStdString()
                      << " (VEXA_ATUALIZAR_ESPERADOS=1 o cria). Obtido:\n"
                      << Mostravel(obtido).toStdString();
    else
        ADD_FAILURE() << "Difere de " << caminho.toStdString() << " (- esperado, + obtido):\n"
                      << Diferencas(Mostravel(esperado), Mostravel(obtido)).toStdString();
}

// Lists files recursively as relative '/' paths, sorted by name within each folder. A missing
// folder gives an empty list. Folders are descended into, not listed, so an empty subfolder is
// never compared.
QStringList Arquivos(const QString &pasta)
{
    QStringList nomes;
    const QDir raiz(pasta);
    std::function<void(const QString &)> percorrer = [&](const QString &sub) {
        const QDir d(raiz.filePath(sub));
        for (const QFileInfo &fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString rel = sub.isEmpty() ? fi.fileName() : sub + QLatin1Char('/') + fi.fileName();
            if (fi.isDir())
                percorrer(rel);
            else
                nomes << rel;
        }
    };
    if (raiz.exists())
        percorrer(QString());
    return nomes;
}

} // namespace

bool AtualizandoEsperados()
{
    // Any trimmed value other than empty or "0" turns updating on: "1" or "sim" do, " 0 " does
    // not.
    const QString v = qEnvironmentVariable("VEXA_ATUALIZAR_ESPERADOS").trimmed();
    return !v.isEmpty() && v != QLatin1String("0");
}

void ConferirTexto(const QString &arquivoEsperado, const QString &obtido)
{
    Conferir(arquivoEsperado, obtido.toUtf8());
}

void ConferirArquivo(const QString &arquivoEsperado, const QString &arquivoObtido)
{
    bool existe = false;
    const QByteArray obtido = Ler(arquivoObtido, &existe);
    if (!existe) {
        ADD_FAILURE() << "Arquivo não gravado: " << arquivoObtido.toStdString();
        return;
    }
    Conferir(arquivoEsperado, obtido);
}

void ConferirPasta(const QString &pastaEsperada, const QString &pastaObtida)
{
    // Obtained files are compared first, and are created in update mode. Expected files the run
    // did not write are then deleted in update mode, or else each one fails.
    const QStringList obtidos = Arquivos(pastaObtida);
    for (const QString &nome : obtidos)
        ConferirArquivo(QDir(pastaEsperada).filePath(nome), QDir(pastaObtida).filePath(nome));
    for (const QString &nome : Arquivos(pastaEsperada)) {
        if (obtidos.contains(nome))
            continue;
        if (AtualizandoEsperados())
            QFile::remove(QDir(pastaEsperada).filePath(nome));
        else
            ADD_FAILURE() << "Arquivo esperado não gravado: " << QDir(pastaEsperada).filePath(nome).toStdString();
    }
}

QString Diferencas(const QString &esperado, const QString &obtido)
{
    // The texts are split on '\n' only, so a CR stays inside its line.
    const QStringList a = esperado.split(QLatin1Char('\n')), b = obtido.split(QLatin1Char('\n'));
    // Longest common subsequence over the lines between the common head and tail.
    qsizetype ini = 0;
    // The common head and tail are trimmed so the table covers only the middle. For a = x,y,z and
    // b = x,w,z this gives ini 1, fa = fb = 2 and n = m = 1.
    while (ini < a.size() && ini < b.size() && a[ini] == b[ini])
        ++ini;
    qsizetype fa = a.size(), fb = b.size();
    while (fa > ini && fb > ini && a[fa - 1] == b[fb - 1])
        --fa, --fb;
    const qsizetype n = fa - ini, m = fb - ini;
    QStringList saida;
    // Above four million cells the int table is not built. All the expected middle lines are
    // listed, then all the obtained ones.
    if (n * m > 4'000'000) {   // too large to align: show both middles
        for (qsizetype i = ini; i < fa; ++i)
            saida << QStringLiteral("- ") + a[i];
        for (qsizetype j = ini; j < fb; ++j)
            saida << QStringLiteral("+ ") + b[j];
    } else {
        std::vector<std::vector<int>> l(n + 1, std::vector<int>(m + 1, 0));
        // l[i][j] is the length of the longest common subsequence of the suffixes from a[ini+i]
        // and b[ini+j]. It is filled bottom-up, so row n and column m stay 0.
        for (qsizetype i = n - 1; i >= 0; --i)
            for (qsizetype j = m - 1; j >= 0; --j)
                l[i][j] = a[ini + i] == b[ini + j] ? l[i + 1][j + 1] + 1 : std::max(l[i + 1][j], l[i][j + 1]);
        qsizetype i = 0, j = 0;
        // Equal lines are kept as "  ". Otherwise an expected line is dropped when that keeps at
        // least as long a common run, so on ties "-" comes before "+". x,y,z against x,w,z gives
        // "- y" then "+ w".
        while (i < n || j < m) {
            if (i < n && j < m && a[ini + i] == b[ini + j]) {
                saida << QStringLiteral("  ") + a[ini + i];
                ++i, ++j;
            } else if (i < n && (j == m || l[i + 1][j] >= l[i][j + 1])) {
                saida << QStringLiteral("- ") + a[ini + i++];
            } else {
                saida << QStringLiteral("+ ") + b[ini + j++];
            }
        }
    }
    // Two lines of context around the changes, with their line numbers.
    QStringList contexto;
    // Up to two lines before and after the changed block come from the expected side, which equals
    // the obtained side there.
    for (qsizetype k = std::max<qsizetype>(0, ini - 2); k < ini; ++k)
        contexto << QStringLiteral("  ") + a[k];
    contexto << saida;
    for (qsizetype k = fa; k < std::min<qsizetype>(a.size(), fa + 2); ++k)
        contexto << QStringLiteral("  ") + a[k];
    return QStringLiteral("@@ linha %1\n").arg(std::max<qsizetype>(1, ini - 1)) + contexto.join(QLatin1Char('\n'));
}

} // namespace VexaTest
