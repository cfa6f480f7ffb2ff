/*
 * Builds Qt's non-native file dialogs for saving a file or choosing a folder, each passed through
 * Preparar first. Preparar sets one shared icon provider that answers from the entry's kind and
 * suffix alone. Escolha runs the dialog and returns the first selected path, or empty.
 */
#include "NdialogoArquivo.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>

namespace {

// Icons and type names from the entry's kind and name alone. Qt's provider
// sniffs a file's contents for its type, opening every file listed.
class TnIconesSemLeitura : public QFileIconProvider {
public:
    TnIconesSemLeitura() { setOptions(DontUseCustomDirectoryIcons); }
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override
    {
        // A root such as a drive gets the drive icon; every other entry is only a folder or a
        // file.
        if (info.isRoot())
            return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QStringLiteral("Pasta");
        const QString extensao = info.suffix();
        // "nota.pdf" gives "Arquivo PDF", and a name without a suffix gives "Arquivo".
        return extensao.isEmpty() ? QStringLiteral("Arquivo") : QStringLiteral("Arquivo ") + extensao.toUpper();
    }
};

TnIconesSemLeitura &Icones()
{
    // One provider serves every dialog: setIconProvider keeps only a pointer, so the provider must
    // outlive them.
    static TnIconesSemLeitura icones;
    return icones;
}

QString Escolha(QFileDialog &dialogo)
{
    return dialogo.exec() == QDialog::Accepted ? dialogo.selectedFiles().value(0) : QString();
}

} // namespace

namespace NdialogoArquivo {

void Preparar(QFileDialog &dialogo)
{
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialogo.setIconProvider(&Icones());
}

QString SalvarArquivo(QWidget *pai, const QString &titulo, const QString &sugestao, const QString &filtro)
{
    QFileDialog dialogo(pai, titulo);
    Preparar(dialogo);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    if (!filtro.isEmpty())
        dialogo.setNameFilters(filtro.split(QStringLiteral(";;")));
    const QFileInfo proposto(sugestao);
    // A folder opens as it is; a file opens its folder with its name already selected.
    if (!sugestao.isEmpty() && proposto.isDir())
        dialogo.setDirectory(sugestao);
    else if (!sugestao.isEmpty()) {
        dialogo.setDirectory(proposto.absolutePath());
        dialogo.selectFile(proposto.fileName());
    }
    return Escolha(dialogo);
}

QString EscolherPasta(QWidget *pai, const QString &titulo, const QString &pasta)
{
    QFileDialog dialogo(pai, titulo, pasta);
    Preparar(dialogo);
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setOption(QFileDialog::ShowDirsOnly);
    return Escolha(dialogo);
}

} // namespace NdialogoArquivo
