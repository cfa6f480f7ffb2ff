#pragma once
// The main menu as a model: the top entries declared by the program's menu
// class, filled from the categories of the actions; views render it.
//   - A category's first level goes under the top entry of the same text
//     (numeric prefix and "&" dropped, case ignored); an unmatched first level
//     gets its own top entry after the declared ones when it holds at least one
//     action shown in the menu.
//   - Sub-levels come before the actions of a level, ordered by numeric prefix
//     (levels without one last), then text; levels of the same text merge.
//   - Actions are ordered by MenuIndex, unset last, ties in list order. Only
//     actions with CriarMenu, a category and Tag other than 3 are entered.
//   - The tree is the logged-in user's: the entry of an action under rights
//     control whose right the user lacks is hidden, and no switch shows it
//     again. With nobody logged in (tools, tests) every entry is kept.
//   - A level whose entries are all hidden, or that has none, is hidden as well.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TnAction;
class TnActionList;

class TnMenuItem {
public:
    TnMenuItem(QString caption, TnMenuItem *pai, TnAction *action = nullptr);
    ~TnMenuItem();

    // Shown text: the declared caption of a top entry, a level's text without
    // its prefix, an action's caption.
    const QString &Caption() const { return FCaption; }
    TnAction *Action() const { return FAction; }
    TnMenuItem *Pai() const { return FPai; }
    int Count() const { return int(FFilhos.size()); }
    TnMenuItem *Items(int i) const { return FFilhos.at(size_t(i)).get(); }
    // A child by shown text, "&" dropped and case ignored.
    TnMenuItem *Find(const QString &caption) const;

    // An action's entry follows its action's state; a level is hidden when all
    // of its entries are.
    bool Enabled() const;
    void SetEnabled(bool e) { FEnabled = e; }
    bool Visible() const;
    void SetVisible(bool v) { FVisible = v; }
    // The user lacks the right of the entry's action.
    bool SemDireito() const { return FSemDireito; }

    // The tree as text, one entry a line, two spaces per level (tests, logs).
    QString Texto(int nivel = 0) const;

private:
    friend class TnMenuModelo;
    QString FCaption;
    TnMenuItem *FPai;
    TnAction *FAction;
    bool FEnabled = true;
    bool FVisible = true;
    bool FSemDireito = false;
    int FPrefixo = -1;
    std::vector<std::unique_ptr<TnMenuItem>> FFilhos;
};

class TnMenuModelo {
public:
    // The program's top entries, in order ("&Cadastros", "&Movimentos", ...).
    explicit TnMenuModelo(const QStringList &itensTopo);
    ~TnMenuModelo();

    // Rebuilds the tree from the list (not owned; it must outlive the model)
    // and applies the logged-in user's rights.
    void Montar(TnActionList *acoes);
    // Hides the entries of the actions the logged-in user may not run (after a
    // change of user or of rights); with nobody logged in, hides none.
    void AplicarDireitos();
    TnMenuItem *Raiz() const { return FRaiz.get(); }
    TnActionList *Acoes() const { return FAcoes; }

    // Switch every action of the class (case ignored); false when none exists.
    bool EdEnabledAction(const QString &nomeClasse, bool enabled);
    bool EdVisibleAction(const QString &nomeClasse, bool visible);
    // Switch the entry of that caption found under the top entry `pai` (any
    // depth; "&" and case ignored); false when none exists.
    bool EdEnabledMenu(const QString &caption, bool enabled, const QString &pai);

    TnMenuItem *FindMenu(const QString &caption, const QString &pai) const;

private:
    QStringList FTopo;
    TnActionList *FAcoes = nullptr;
    std::unique_ptr<TnMenuItem> FRaiz;
};
