/*
 * Writes files for other systems to read: lines become Windows-1252 or UTF-8 bytes, each ended by
 * CR LF, and go into a newly created, randomly named file beside the target. That file is flushed
 * to disk, and the caller then moves it onto the final name with RenomearArquivo, after
 * GravarConteudoTemporario or GravarBytesTemporario. In web-executable mode the target goes into a
 * per-user folder. Its base is chosen from DefinirPastaDownload, the VEXA_DOWNLOAD_DIR variable,
 * the system download folder or the temp folder, in that order. Errors raise EnErro carrying the
 * system's message.
 */
#include "Nutilarquivo.h"

#include "EnErro.h"
#include "Ndireito.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 where the code page leaves the byte unused.
const char16_t Cp1252Alto[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Empty until DefinirPastaDownload sets it; PastaDownload reads it before any other source.
QString &PastaConfigurada()
{
    static QString p;
    return p;
}

} // namespace

namespace Nutilarquivo {

QByteArray ParaWindows1252(const QString &texto)
{
    QByteArray r;
    // One byte per UTF-16 unit at most; a surrogate pair gives one byte for its two units.
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        // A pair stands for a character above U+FFFF, which the code page cannot hold, so both
        // units become one '?'; a lone surrogate falls through to the table search.
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            ++i;
            r += '?';
            continue;
        }
        // ASCII and 0xA0..0xFF keep their value as the byte: 'é' (U+00E9) becomes byte 0xE9.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            r += char(c);
            continue;
        }
        char b = '?';
        // Index k of the table maps to byte 0x80 + k; zero entries never match, and a code unit
        // that no entry equals stays '?'.
        for (int k = 0; k < 32; ++k)
            if (Cp1252Alto[k] != 0 && Cp1252Alto[k] == c) {
                b = char(0x80 + k);
                break;
            }
        r += b;
    }
    return r;
}

namespace {

// The name the file gets, without the extension, and its content.
QString NomeFinal(const QString &nomeArquivo, bool webExe, const QString &extensao)
{
    QString nome = nomeArquivo;
    // Example: "Saida.TXT" with ".txt" becomes "Saida", the extension being appended again by the
    // caller.
    if (!extensao.isEmpty() && nome.endsWith(extensao, Qt::CaseInsensitive))
        nome.chop(extensao.size());
    if (webExe) {
        const QString pasta = PastaDownload();
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(pasta))
            throw EnErro(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta));
        // Any folders in the given name are dropped: "a/b/Saida" becomes "Saida" inside the user's
        // download folder.
        nome = QDir(pasta).filePath(QFileInfo(nome).fileName());
    }
    return nome;
}

QByteArray Conteudo(const QStringList &linhas, const QString &codificacao)
{
    // Names are compared trimmed and upper-cased; an empty name means Windows-1252.
    const QString cod = codificacao.trimmed().toUpper();
    const bool utf8 = cod == QLatin1String("UTF-8") || cod == QLatin1String("UTF8");
    if (!utf8 && !cod.isEmpty() && cod != QLatin1String("WINDOWS-1252") && cod != QLatin1String("ANSI")
        && cod != QLatin1String("CP1252"))
        throw EnErro(QStringLiteral("Codificação de arquivo não suportada: %1").arg(codificacao));
    QByteArray bytes;
    for (const QString &l : linhas) {
        bytes += utf8 ? l.toUtf8() : ParaWindows1252(l);
        // Every line, the last included, gets CR LF; an empty list gives empty content.
        bytes += "\r\n";
    }
    return bytes;
}

// Reads errno when called, so it must come right after the failing call, before anything else can
// change errno.
QString ErroSistema() { return QString::fromLocal8Bit(std::strerror(errno)); }

} // namespace

QString GravarConteudoTemporario(const QStringList &linhas, QString &nomeArquivo, bool webExe, const QString &extensao,
                                 const QString &codificacao)
{
    return GravarBytesTemporario(Conteudo(linhas, codificacao), nomeArquivo, webExe, extensao);
}

QString GravarBytesTemporario(const QByteArray &bytes, QString &nomeArquivo, bool webExe, const QString &extensao)
{
    const QString nome = NomeFinal(nomeArquivo, webExe, extensao);
    // Both the name as given and the name the file would get are checked.
    for (const QString &pasta : {nomeArquivo, QString(nome + extensao)})
        if (QFileInfo(pasta).isDir())
            throw EnErro(QStringLiteral("O arquivo informado é uma pasta: %1").arg(QDir::cleanPath(pasta)));
    // A name ending in a separator, such as "out/", has an empty file name.
    if (QFileInfo(nome).fileName().isEmpty())
        throw EnErro(QStringLiteral("O arquivo informado é uma pasta: %1").arg(QDir::cleanPath(nome)));
    // A new name of its own: created here, never through a link someone left.
    QString temporario;
    int fd = -1;
    for (int tentativa = 0; fd < 0 && tentativa < 100; ++tentativa) {
        // Example: target "Saida.txt" gives a name like "Saida.txt.tmp" followed by eight hex
        // digits, in the same folder as the target.
        temporario = nome + extensao + QStringLiteral(".tmp%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                    QLatin1Char('0'));
        // O_EXCL together with O_NOFOLLOW fails on any existing entry of that name, a link
        // included, so only a file made by this call is written; the mode is reduced by the umask.
        fd = ::open(QFile::encodeName(temporario).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
        // Only a name clash tries another random name, up to 100 times; any other error stops the
        // loop at once.
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw EnErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nome + extensao, ErroSistema()));
    qsizetype gravados = 0;
    while (gravados < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + gravados, size_t(bytes.size() - gravados));
        // A write interrupted by a signal is retried; a short count resumes after the bytes
        // already written.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        gravados += n;
    }
    // The content must reach the disk before the rename makes it visible under the final name.
    const QString erro = gravados < bytes.size() || ::fsync(fd) != 0 ? ErroSistema() : QString();
    // The descriptor is closed in every case; on any error the partial file is removed before
    // raising.
    if (::close(fd) != 0 || !erro.isEmpty()) {
        const QString mensagem = erro.isEmpty() ? ErroSistema() : erro;
        QFile::remove(temporario);
        throw EnErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nome + extensao, mensagem));
    }
    // The caller's name changes only on success and then holds the final path without its
    // extension.
    nomeArquivo = nome;
    return temporario;
}

void RenomearArquivo(const QString &temporario, const QString &final)
{
    // rename replaces an existing target in one step, and replaces a link there rather than
    // following it; on failure the written file stays where the message says.
    if (::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(final).constData()) != 0)
        throw EnErro(QStringLiteral("Não foi possível renomear o arquivo %1 para %2: %3. O arquivo gravado está em %1.")
                         .arg(temporario, final, ErroSistema()));
}

QString PastaDownload()
{
    QString base = PastaConfigurada();
    if (base.isEmpty())
        base = qEnvironmentVariable("VEXA_DOWNLOAD_DIR");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    QString usuario = Ndireito::UsuarioAtual().Nome;
    // Every character other than letters, digits, '_', '.' and '-' becomes '_': "a b/c" gives
    // "a_b_c".
    usuario.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    // An empty name or one starting with '.', such as "..", is replaced, so the user part never
    // names the base's parent or a hidden folder.
    if (usuario.isEmpty() || usuario.startsWith(QLatin1Char('.')))
        usuario = QStringLiteral("usuario");
    return QDir(base).filePath(usuario);
}

void DefinirPastaDownload(const QString &pasta)
{
    // Takes precedence over VEXA_DOWNLOAD_DIR; an empty text brings back the other sources.
    PastaConfigurada() = pasta;
}

} // namespace Nutilarquivo

namespace Nutil {

QString PegarDirTemp()
{
    // A "vexa" folder inside the system temp folder, created when missing.
    const QString p = QDir(QDir::tempPath()).filePath(QStringLiteral("vexa"));
    QDir().mkpath(p);
    return p;
}

} // namespace Nutil
