#pragma once
// The base of every data module: table modules, lookups and processes derive
// from it. The registry creates modules by class name and gives each its
// identity (class, instance name, key, action) before the creation step runs.

#include "TnApresentacaoForm.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

class TnAction;
class TnActionList;

// The handler every menu action of a class runs (the menu form's).
using TnNotifyAction = std::function<void(TnAction *)>;
// Suite modules a menu is built for: 12 is this module, 4 the fiscal one.
using TnConjuntoModulos = QSet<int>;

// The module's declared extras: the library it belongs to ("Pb", "PbCfg"), the
// default order and its caption, the attribute list, the selection it requires
// and its lookup and maintenance partners (by instance name). Menu entries are
// not kept here: the actions the class builds at run time stand for them.
struct TnDefAdic {
    QString Pacote;
    QString Ordem;
    QString OrdemCaption;
    QString Atributos;
    QString VerificaSelecao;
    QString Lookup;
    QString Manutencao;
};

class TnDM : public QObject {
    Q_OBJECT
public:
    explicit TnDM(QObject *parent = nullptr);
    ~TnDM() override;

    // Identity. NomeClasse is the registered name ("TVexaDMPatBem"); without a
    // registry it is the meta-object's class name.
    QString NomeClasse() const;
    const QString &NomeInstancia() const { return FNomeInstancia; }
    void SetNomeInstancia(const QString &nome) { FNomeInstancia = nome; }
    const QString &Chave() const { return FChave; }
    const QString &Acao() const { return FAcao; }
    void DefinirIdentidade(const QString &nomeClasse, const QString &acao, const QString &chave);

    // The company the module was opened for (0: none).
    qint64 CodigoEmpresa() const { return FCodigoEmpresa; }
    void SetCodigoEmpresa(qint64 codigo) { FCodigoEmpresa = codigo; }

    // Life cycle. The registry calls Criar() once after construction and
    // Liberar() instead of a plain delete, so that both steps dispatch to the
    // derived class.
    void Criar();
    void Liberar();
    bool Criado() const { return FCriado; }
    virtual void DataModuleCreate();
    virtual void DataModuleDestroy();

    // Reloads the module's data (Nutildb::AtualizarDM). Nothing to do here.
    virtual void Refresh();

    // Builds the module's form model. Instances created by name have none until
    // this runs.
    virtual void CriarForm();
    bool TemForm() const { return FTemForm; }
    // How the desktop shows the module's form.
    TnApresentacaoForm &Apresentacao() { return FApresentacao; }
    const TnApresentacaoForm &Apresentacao() const { return FApresentacao; }

    // The selection names this module requires for one opening instead of its
    // class's own ("CODIGOEMPRESA;CODIGOESTAB;CODIGOPATRIMONIOOBJCTB").
    void SetVerificaSelecaoManual(const QString &texto);
    const QString &VerificaSelecaoManual() const { return FVerificaSelecaoManual; }
    bool TemVerificaSelecaoManual() const { return FTemVerificaSelecaoManual; }

    // Set by the derived class's constructor.
    TnDefAdic &DefAdic() { return FDefAdic; }
    const TnDefAdic &DefAdic() const { return FDefAdic; }

    // Components (child objects, at any depth) by object name, ignoring case.
    QObject *FindComponent(const QString &nome) const;
    // The same, raising EnErro when absent.
    QObject *Componente(const QString &nome) const;
    template <class T> T *Componente(const QString &nome) const
    {
        T *c = qobject_cast<T *>(Componente(nome));
        if (!c)
            ErroTipoComponente(nome);
        return c;
    }

    // Class operations, asked of the class model (Nutilform::ClasseModelo).
    // GerarPrincAction adds the class's menu actions to the list when the module
    // set holds its module; the base adds none. PegarVerificaSelecao gives the
    // selection names the class requires (the declared extras' by default).
    // GetFormClass names the form class a view builds for the module (empty: the
    // view's default).
    virtual void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                  const TnConjuntoModulos &modulos) const;
    virtual QString PegarVerificaSelecao() const;
    virtual QString GetFormClass() const;

    // Each thread is a session of its own (a test's second session runs on a
    // thread with its own connection): the modules a thread creates are its
    // session's, and the open modules, the framework-owned instances and the
    // message sink it sees are its session's only. The number of the calling
    // thread's session, never reused in the process.
    static quint64 SessaoAtual();
    // The session the module was created in.
    quint64 Sessao() const { return FSessao; }

    // Every data module alive in the calling thread's session, in order of
    // creation.
    static QList<TnDM *> InstanciasAbertas();

protected:
    void SetTemForm(bool temForm) { FTemForm = temForm; }

private:
    [[noreturn]] void ErroTipoComponente(const QString &nome) const;

    TnDefAdic FDefAdic;
    TnApresentacaoForm FApresentacao;
    QString FNomeClasse;
    QString FNomeInstancia;
    QString FChave;
    QString FAcao;
    QString FVerificaSelecaoManual;
    const quint64 FSessao;
    qint64 FCodigoEmpresa = 0;
    bool FTemForm = false;
    bool FTemVerificaSelecaoManual = false;
    bool FCriado = false;
    bool FLiberando = false;
};
