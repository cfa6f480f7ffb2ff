/*
 * Keeps the registered utilities in one vector in creation order, found by comparing key strings
 * one by one. They are freed newest first, by LiberarTodos or when the static list is destroyed at
 * shutdown.
 */
#include "Utilitarios.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Item {
    std::string Chave;
    void *Objeto;
    Utilitarios::Liberador Liberar;
};

struct Lista {
    std::vector<Item> Itens;
    // Frees whatever is still registered when the static list itself is destroyed.
    ~Lista() { Utilitarios::LiberarTodos(); }
};

Lista &L()
{
    static Lista l;
    return l;
}

} // namespace

namespace Utilitarios {

void *Procurar(const char *chave)
{
    for (const Item &i : L().Itens)
        if (i.Chave == chave)
            return i.Objeto;
    return nullptr;
}

void Registrar(const char *chave, void *objeto, Liberador liberar)
{
    L().Itens.push_back({chave, objeto, liberar});
}

void LiberarTodos()
{
    auto &v = L().Itens;
    while (!v.empty()) {
        // The item leaves the vector before its freer runs. A destructor calling
        // DesRegistrarUtilitarios then no longer finds itself, and the loop continues on a
        // consistent vector.
        Item i = v.back();
        v.pop_back();
        i.Liberar(i.Objeto);
    }
}

} // namespace Utilitarios

void DesRegistrarUtilitarios(const void *objeto)
{
    auto &v = L().Itens;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->Objeto == objeto) {
            v.erase(it);
            return;
        }
}
