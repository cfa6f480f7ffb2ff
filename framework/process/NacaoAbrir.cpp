/*
 * Builds a new action owned by the caller, with the given name, a fixed caption, hint and image,
 * the Ctrl+Enter shortcut, no menu entry and no right of its own to control.
 */
#include "NacaoAbrir.h"

#include <QKeyCombination>

namespace NacaoAbrir {

std::unique_ptr<TnActAbrirCadastro> AbrirCadastroRelacionado(const QString &nome)
{
    auto a = std::make_unique<TnActAbrirCadastro>();
    a->Name = nome;
    a->Caption = QStringLiteral("Abrir");
    a->Hint = QStringLiteral("Abrir cadastro relacionado");
    a->ImageIndex = 88;
    a->ShortCut = QKeyCombination(Qt::CTRL, Qt::Key_Return).toCombined();
    a->CriarMenu = false;
    a->SetControlaDireito(false);
    a->DadoAdicional = QStringLiteral("custom");
    a->LogarDB = true;
    return a;
}

} // namespace NacaoAbrir
