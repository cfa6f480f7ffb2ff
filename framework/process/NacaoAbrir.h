#pragma once
// The "Abrir" action of grid queries and their forms: opens the register of
// the row under the cursor (Ctrl+Enter, no menu entry). It controls no right
// of its own; the register's right is checked when it opens.

#include "TnAction.h"

#include <memory>

namespace NacaoAbrir {
std::unique_ptr<TnActAbrirCadastro> AbrirCadastroRelacionado(const QString &nome);
} // namespace NacaoAbrir
