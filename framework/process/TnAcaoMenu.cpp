/*
 * Turns menu action declarations into actions of a list, and splits one declaration into a copy
 * per module.
 */
#include "TnAcaoMenu.h"

#include "TnAction.h"

#include <algorithm>

namespace Nmenu {

void AdicionarAcoes(TnActionList &lista, const TnDM *classe, const TnNotifyAction &onExecute,
                    const TnConjuntoModulos &modulos, const QList<TnAcaoMenu> &acoes)
{
    for (const TnAcaoMenu &declarada : acoes) {
        // A declaration with an empty module list never matches, so it adds no action.
        if (std::none_of(declarada.Modulos.begin(), declarada.Modulos.end(),
                         [&](int m) { return modulos.contains(m); }))
            continue;
        TnAction *a = lista.NovaAction(classe, onExecute);
        a->Category = declarada.Categoria;
        a->Caption = declarada.Caption;
        a->MenuIndex = declarada.Ordem;
        a->MenuSeparador = declarada.Separador;
        a->ImageIndex = declarada.Imagem;
        a->ShortCut = declarada.Atalho;
        a->CriarMenu = declarada.Menu;
        a->CriarHTTP = declarada.Http;
        a->SetControlaDireito(declarada.Direito);
        // Stores the parent's name hash, the key TnActionList::Detalhes compares against.
        if (!declarada.Pai.isEmpty())
            a->FHash = TnActionList::Hash(declarada.Pai);
        if (!declarada.AcessoPor.isEmpty())
            a->Opcoes.insert(QStringLiteral("AcessoPor"), declarada.AcessoPor);
    }
}

QList<TnAcaoMenu> UmaPorModulo(const TnAcaoMenu &acao, const QList<int> &modulos)
{
    QList<TnAcaoMenu> acoes;
    for (int modulo : modulos) {
        acoes << acao;
        // With the default {12, 4} this gives two copies, one holding only 12 and one only 4; an
        // empty list gives none.
        acoes.last().Modulos = {modulo};
    }
    return acoes;
}

} // namespace Nmenu
