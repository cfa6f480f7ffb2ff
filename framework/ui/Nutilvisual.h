#pragma once
// What the desktop makes of the visual numbers the modules carry: image
// numbers of the framework's image list become theme icons, and shortcut codes
// (modifier bits plus a virtual-key code, as the modules declare them) become
// key-sequence text.

#include <QString>

class QIcon;

namespace Nutilvisual {

// The theme icon name of an image number; empty when the number has none.
QString NomeIcone(int imagem);
// The icon of an image number; a null icon when it has none or the theme
// lacks it.
QIcon Icone(int imagem);

// "Ctrl+Return" for 16397, "Ctrl+E" for 16453, "Shift+Ctrl+F12"'s code, ...;
// empty for 0 or a key without a name.
QString TextoAtalho(int codigo);

// The help page's file ("VexaDPDefLctoUsu.htm") in the help folder: the
// folder VEXA_AJUDA names, else "ajuda" beside the program. Only the file name
// is taken from the page given.
QString ArquivoAjuda(const QString &pagina);
// Opens the help page in the desktop's browser; false when it does not exist.
bool AbrirAjuda(const QString &pagina);

} // namespace Nutilvisual
