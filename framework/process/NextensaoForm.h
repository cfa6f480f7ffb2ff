#pragma once
// Extensions of a module's form by the desktop: pages, tool buttons, group
// titles that only a desktop form has. An extension is registered for a class
// name beside the part it belongs to; the form builder, once the module has
// configured its form (DepoisConfigurar), runs the extensions of the module's
// class and of its bases, bases first.
//
//   VEXA_EXTENSAO_FORM(TVexaDMPATCREDITODACON, [](TVexaDMPATCREDITODACON &dm, QObject *form) {
//       if (auto *f = qobject_cast<TnFormModelo *>(form))
//           f->CriarToolButton(...);
//   });

#include <QObject>
#include <QString>
#include <functional>

class TnDM;

namespace NextensaoForm
{

using TnExtensao = std::function<void(TnDM &modulo, QObject *form)>;

// One extension per class; registering again replaces it.
void Registrar(const QString &classe, TnExtensao extensao);
void Remover(const QString &classe);
// Runs the extensions of the module's class and bases on the form.
void Aplicar(TnDM &modulo, QObject *form);

// Registers an extension for the lifetime of its library.
template <class T> class TnRegistro
{
public:
    TnRegistro(const char *classe, std::function<void(T &, QObject *)> extensao) : FClasse(QLatin1String(classe))
    {
        Registrar(FClasse, [extensao = std::move(extensao)](TnDM &modulo, QObject *form) {
            if (auto *m = dynamic_cast<T *>(&modulo))
                extensao(*m, form);
        });
    }
    ~TnRegistro() { Remover(FClasse); }
    TnRegistro(const TnRegistro &) = delete;
    TnRegistro &operator=(const TnRegistro &) = delete;

private:
    QString FClasse;
};

} // namespace NextensaoForm

#define VEXA_EXTENSAO_FORM(Classe, ...)                                                                                \
    static const NextensaoForm::TnRegistro<Classe> vexaExtensaoForm_##Classe(#Classe, __VA_ARGS__)
