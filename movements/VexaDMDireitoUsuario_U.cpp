/*
 * Extends the module's generated action list with two rights that are not commands. This happens
 * only when the module set contains 12; for any other set the list is left exactly as the base
 * built it.
 */
#include "VexaDMDireitoUsuario_U.h"

#include "Nutilform.h"
#include "TnAction.h"

VEXA_REGISTRAR_CLASSE(TVexaDMDireitoUsuario);

TVexaDMDireitoUsuario::TVexaDMDireitoUsuario(QObject *parent) : TnDM(parent) {}

void TVexaDMDireitoUsuario::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                             const TnConjuntoModulos &modulos) const
{
    TnDM::GerarPrincAction(lista, onExecute, modulos);
    // Without module 12, neither right exists, so no user can be granted it.
    if (!modulos.contains(12))
        return;
    static const struct {
        const char *Nome, *Categoria;
    } direitos[] = {{"DireitoLctoPat", "03 Lançamento Patrimonial"}, {"DireitoLctoCtb", "03 Lançamento Contábil"}};
    // Both entries share one caption and differ only by Name and Category, so the rights are told
    // apart by Name.
    for (const auto &d : direitos) {
        TnAction *a = lista.Add();
        a->SetCustomActionList(&lista);
        a->Category = QString::fromUtf8(d.Categoria);
        a->Caption = QStringLiteral("Usuário pode Lançar fora do Período Definido");
        a->Name = QString::fromLatin1(d.Nome);
        a->CriarMenu = false;
        a->SetControlaDireito(true);
        a->Tag = 3;
    }
}
