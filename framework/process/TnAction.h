#pragma once
// Menu actions: every class contributes its actions (GerarPrincAction) to an
// action list; the menu, the tool bar, the web client and the rights all work
// from that list. Names are "act" + class name; lookups ignore letter case.

#include "TnDM.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class TnActionList;
class TnClientDataSet;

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
    // Qt key combination (QKeyCombination::toCombined()); 0: none.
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
    // Further options, kept as data. "Classe": the class opened, when the name
    // is not "act" + its name; "Parametros": parameter values the opened process
    // takes (a map), "ExecutarAoAbrir": and then runs.
    QVariantMap Opcoes;
    TnActionList *CustomActionList = nullptr;

    bool ControlaDireito() const { return FControlaDireito; }
    void SetControlaDireito(bool controla) { FControlaDireito = controla; }
    void SetCustomActionList(TnActionList *lista) { CustomActionList = lista; }

    // The class the action opens: Opcoes' "Classe", else the name without "act".
    QString NomeClasse() const;

    // Run-time state, switched by the menu (EdEnabledAction, EdVisibleAction).
    bool Enabled = true;
    bool Visible = true;

    // Runs the handler: the rights check comes first (Ndireito), then the
    // selection the action requires; raises EnErro when either refuses.
    virtual void Execute();

protected:
    // The rights check, then the selection the action requires.
    void VerificarExecucao() const;

private:
    bool FControlaDireito = true;
};

// An action of a form that opens another class with values of the current row:
// a process (master fields to parameters) or a register (master fields to the
// detail's fields). Opening always goes through the target's right (PrepararDM
// for a register), so the target class's own right is checked even when this
// action does not control rights.
//
// Execute runs the handler when one is set (the form decides); without one it
// opens the target itself (Abrir). The view shows what was opened through the
// installed exhibitor; headless, a process that runs at once is run.
class TnActAbrirForm : public TnAction {
public:
    QString ClasseAbrir;
    // The dataset the values come from: Mestre, or the component of that name
    // in the owning module (Dono). Without one, an owning process's parameters
    // are the master row (a master field names a parameter: "pCodigoBem").
    QString DataSetMestre;
    TnClientDataSet *Mestre = nullptr;
    TnDM *Dono = nullptr;
    // "CODIGOEMPRESA;CODIGOBEM": the fields read from the master row.
    QString CamposMestre;
    // The targets of the master fields, in the same order ("pCodigoBem"), or as
    // "CODIGOBEM=pCodigoBem" pairs; a master field without one goes to the
    // target of the same name.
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
    // The target name -> value of the master's current row, in mapping order.
    // Raises EnErro when there is no master dataset, no current row, or a
    // master field is missing.
    QList<QPair<QString, QVariant>> ValoresMestre() const;

    // Opens the target with the master row's values; raises EnErro when the
    // class is not registered, is not of the kind opened or the user lacks its
    // right. Gives the instance (framework-owned, under the action's name).
    virtual TnDM *Abrir() = 0;
    void Execute() override;

    // The view's part: shows the opened instance (modal when the action says
    // so). Without one nothing is shown.
    using TnExibidor = std::function<void(TnActAbrirForm &acao, TnDM *instancia)>;
    static void SetExibidor(TnExibidor exibidor);

protected:
    TnClientDataSet *DataSetDoMestre() const;
    static void Exibir(TnActAbrirForm &acao, TnDM *instancia);
};

// Opens a process: its form model is built (the user's last values loaded),
// then the master values set to the parameters (typed); shown, and run at once
// with ExecutarAoAbrir.
class TnActAbrirProcesso : public TnActAbrirForm {
public:
    TnActAbrirProcesso();
    TnDM *Abrir() override;
};

// Opens a register prepared on the rows whose detail fields equal the master
// row's values (PrepararDM).
class TnActAbrirCadastro : public TnActAbrirForm {
public:
    TnActAbrirCadastro();
    TnDM *Abrir() override;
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
