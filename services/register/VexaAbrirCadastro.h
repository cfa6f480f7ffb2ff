#pragma once
// The desktop's tool button "Abrir Cadastro" of a query whose rows are assets:
// image 88, Ctrl+Enter, open to every user who sees the query; it runs the
// query's own way of opening the asset of the current row.

#include <functional>

class TnDMPowerParam;

namespace VexaAbrirCadastro {
// Adds the button to the query's actions, once (a second call leaves the first).
void AdicionarAcao(TnDMPowerParam &dm, std::function<void()> abrir);
} // namespace VexaAbrirCadastro
