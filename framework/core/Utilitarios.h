#pragma once
// The utility registry: program-wide helper objects created on first use and
// freed at shutdown in reverse order of creation.
//   auto &f = Utilitarios::Obter<TVexaFieldExpressions>();
// A utility's destructor may call DesRegistrarUtilitarios(this); freeing by the
// registry and that call may meet without harm.

#include <typeinfo>

namespace Utilitarios {

using Liberador = void (*)(void *);

void *Procurar(const char *chave);
void Registrar(const char *chave, void *objeto, Liberador liberar);
// Frees every utility, newest first.
void LiberarTodos();

template <class T> T &Obter()
{
    const char *chave = typeid(T).name();
    if (void *p = Procurar(chave))
        return *static_cast<T *>(p);
    T *novo = new T();
    Registrar(chave, novo, [](void *p) { delete static_cast<T *>(p); });
    return *novo;
}

} // namespace Utilitarios

// Removes an object from the registry without freeing it.
void DesRegistrarUtilitarios(const void *objeto);
