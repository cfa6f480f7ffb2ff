#pragma once
// Menu actions: every class contributes its actions (GerarPrincAction) to an
// action list; the menu, the tool bar, the web client and the rights all work
// from that list. Names are "act" + class name; lookups ignore letter case.

#include "TnDM.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

class TnActionList;

class TnAction {
public:
    TnAction();
    virtual ~TnAction();
    TnAction(const TnAction &) = delete;
    TnAction &operator=(const TnAction &) = delete;

    // "30 Movimentos\10 Transferências": levels separated by "\", each with an
    // optional numeric prefix that orders it. Empty: no menu entry.
    QString Category;
    QString Caption;
    // "act" + class name.
    QString Name;
    QString Hint;
    TnNotifyAction OnExecute;
    // Order among the items of one menu level; -1 is unset (last).
    int MenuIndex = -1;
    int ImageIndex = -1;
    int ShortCut = 0;
    // Selection names the action requires ("CodigoEmpresa;CodigoEstab").
    QString VerificaSelecao;
    bool CriarMenu = true;
    bool CriarHTTP = false;
    bool FDireitoProprio = false;
    bool MenuSeparador = false;
    bool IgnorarAbreFecha = false;
    // 3: a right the user may hold, not a command.
    int Tag = 0;
    // The parent action's hash (TnActionList::Hash of its name); 0: none.
    quint32 FHash = 0;
    // Further options, kept as data.
    QVariantMap Opcoes;
    TnActionList *CustomActionList = nullptr;

    bool ControlaDireito() const { return FControlaDireito; }
    void SetControlaDireito(bool controla) { FControlaDireito = controla; }
    void SetCustomActionList(TnActionList *lista) { CustomActionList = lista; }

    // The class the action opens: the name without "act".
    QString NomeClasse() const;

    // Run-time state, switched by the menu (EdEnabledAction, EdVisibleAction).
    bool Enabled = true;
    bool Visible = true;

    // Runs the handler: the rights check comes first (Ndireito), then the
    // selection the action requires; raises EnErro when either refuses.
    virtual void Execute();

private:
    bool FControlaDireito = true;
};

// An action of a form that opens another class with values of the current row:
// a process (master fields to parameters) or a register (master fields to the
// detail's fields). Opening always goes through PrepararDM, so the target
// class's own right is checked even when this action does not control rights.
class TnActAbrirForm : public TnAction {
public:
    QString ClasseAbrir;
    // The dataset the values come from, by component name in the form's module.
    QString DataSetMestre;
    // "CODIGOEMPRESA;CODIGOBEM": the fields read from the master row.
    QString CamposMestre;
    // "CODIGOBEM=pCodigoBem;...": the target of each master field (parameter or
    // field); a master field without one goes to the target of the same name.
    QString CamposDetalhe;
    bool Modal = false;
    bool ExecutarAoAbrir = false;
    bool ExecuteLocal = false;
    bool LogarDB = false;
    QString DadoAdicional;
    QString TipoWeb;
    QString ClasseCSS;

    // Master field -> target name, in the order of CamposMestre.
    QList<QPair<QString, QString>> Mapeamento() const;
};

class TnActAbrirProcesso : public TnActAbrirForm {
public:
    TnActAbrirProcesso();
};

class TnActAbrirCadastro : public TnActAbrirForm {
public:
    TnActAbrirCadastro();
};

class TnActionList {
public:
    TnActionList();
    ~TnActionList();
    TnActionList(const TnActionList &) = delete;
    TnActionList &operator=(const TnActionList &) = delete;

    // Takes ownership; gives the action.
    TnAction *Add(TnAction *action);
    template <class T = TnAction> T *Add() { return static_cast<T *>(Add(new T())); }
    // A new action for a class: name "act" + class name, the handler and the
    // class's selection text (PegarVerificaSelecao).
    TnAction *NovaAction(const TnDM *classe, const TnNotifyAction &onExecute);

    int Count() const { return int(FItens.size()); }
    TnAction *Items(int i) const { return FItens.at(size_t(i)).get(); }
    // The first action of the name, ignoring case; nullptr when none.
    TnAction *Find(const QString &nome) const;
    // The first action opening the class ("TVexaDMPatCFGGrupo" finds
    // actTVexaDMPatCfgGrupo).
    TnAction *FindClasse(const QString &nomeClasse) const;
    // Actions whose parent link is the hash of the named action.
    QList<TnAction *> Detalhes(const QString &nomePai) const;
    void Clear() { FItens.clear(); }

    // FNV-1a, 32 bits, over the upper-cased UTF-8 text.
    static quint32 Hash(const QString &texto);

private:
    std::vector<std::unique_ptr<TnAction>> FItens;
};
