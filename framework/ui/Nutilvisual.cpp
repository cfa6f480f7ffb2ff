/*
 * Turns the numbers that modules carry into Qt presentation. Image numbers map through a fixed
 * table to freedesktop theme icon names. Shortcut codes hold modifier bits above a key code in the
 * low byte, and are rendered through QKeySequence. Help page names resolve to files in a help
 * folder and open with the desktop's handler.
 */
#include "Nutilvisual.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <QIcon>
#include <QKeySequence>

namespace Nutilvisual {

namespace {

// Image numbers in use by the modules and the standard form actions, with the
// freedesktop icon that carries the same meaning.
const QHash<int, QString> &Icones()
{
    // Numbers absent from this table give an empty name, and therefore a null icon.
    static const QHash<int, QString> icones = {
        {0, QStringLiteral("document-new")},         {1, QStringLiteral("document-edit")},
        {2, QStringLiteral("document-save")},        {3, QStringLiteral("process-stop")},
        {4, QStringLiteral("edit-delete")},          {5, QStringLiteral("view-refresh")},
        {6, QStringLiteral("edit-delete")},          {7, QStringLiteral("go-previous")},
        {8, QStringLiteral("go-next")},              {9, QStringLiteral("go-last")},
        {27, QStringLiteral("edit-find")},           {38, QStringLiteral("dialog-cancel")},
        {39, QStringLiteral("dialog-ok")},           {88, QStringLiteral("document-print")},
        {101, QStringLiteral("preferences-system")}, {122, QStringLiteral("x-office-spreadsheet")},
        {126, QStringLiteral("view-refresh")},       {226, QStringLiteral("go-previous")},
        {227, QStringLiteral("go-next")},            {232, QStringLiteral("go-up")},
        {233, QStringLiteral("go-down")},
    };
    return icones;
}

QString NomeTecla(int vk)
{
    // Digits and capital letters are their own character codes.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return QString(QChar(vk));
    // Codes 0x70 to 0x87 map to F1 to F24; for example, 0x7B minus 0x6F gives "F12".
    if (vk >= 0x70 && vk <= 0x87)
        return QStringLiteral("F%1").arg(vk - 0x6F);
    // The keypad digits 0x60 to 0x69 are named as plain digits, so 0x65 gives "5".
    if (vk >= 0x60 && vk <= 0x69)
        return QString(QChar('0' + vk - 0x60));
    switch (vk) {
    case 8: return QStringLiteral("Backspace");
    case 9: return QStringLiteral("Tab");
    case 13: return QStringLiteral("Return");
    case 27: return QStringLiteral("Esc");
    case 32: return QStringLiteral("Space");
    case 33: return QStringLiteral("PgUp");
    case 34: return QStringLiteral("PgDown");
    case 35: return QStringLiteral("End");
    case 36: return QStringLiteral("Home");
    case 37: return QStringLiteral("Left");
    case 38: return QStringLiteral("Up");
    case 39: return QStringLiteral("Right");
    case 40: return QStringLiteral("Down");
    case 45: return QStringLiteral("Ins");
    case 46: return QStringLiteral("Del");
    default: return QString();
    }
}

} // namespace

QString NomeIcone(int imagem)
{
    return Icones().value(imagem);
}

QIcon Icone(int imagem)
{
    const QString nome = NomeIcone(imagem);
    return nome.isEmpty() ? QIcon() : QIcon::fromTheme(nome);
}

QString TextoAtalho(int codigo)
{
    // Only the low byte names the key; bits 0x2000, 0x4000 and 0x8000 add Shift, Ctrl and Alt. For
    // example, 0x207B gives "Shift+F12". A code with no key name, or zero or less, gives empty
    // text.
    const QString tecla = NomeTecla(codigo & 0xFF);
    if (codigo <= 0 || tecla.isEmpty())
        return QString();
    QString texto;
    if (codigo & 0x2000)
        texto += QStringLiteral("Shift+");
    if (codigo & 0x4000)
        texto += QStringLiteral("Ctrl+");
    if (codigo & 0x8000)
        texto += QStringLiteral("Alt+");
    // Through QKeySequence, so the text is the one Qt gives back for it.
    return QKeySequence(texto + tecla).toString(QKeySequence::PortableText);
}

QString ArquivoAjuda(const QString &pagina)
{
    // The variable counts only when set and non-empty.
    const QString pasta = qEnvironmentVariableIsEmpty("VEXA_AJUDA")
                              ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ajuda"))
                              : qEnvironmentVariable("VEXA_AJUDA");
    // Backslashes are turned into slashes first so that a Windows-style path also reduces to its
    // last component. For example, "ajuda\\pag.htm" becomes "pag.htm".
    const QString nome = QFileInfo(QString(pagina).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    return nome.isEmpty() ? QString() : QDir(pasta).filePath(nome);
}

bool AbrirAjuda(const QString &pagina)
{
    const QString arquivo = ArquivoAjuda(pagina);
    // False when the page name is empty, the file is missing, or the desktop refuses to open it.
    return !arquivo.isEmpty() && QFileInfo::exists(arquivo) && QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

} // namespace Nutilvisual
