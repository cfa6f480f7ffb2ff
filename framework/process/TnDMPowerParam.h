#pragma once
// The process base: a data module with a parameter panel (npqPowerParam), the
// validation and execution steps and the run rule.
//
// Run rule: a run (menu, tool bar, form action, web dispatcher, job executor,
// or a driving process) calls ValidarDado, then Executar. The inherited
// Executar, which every override calls first, runs ValidarDado itself when it
// has not run for the current parameter values (the panel's version), so a
// process driven by class name is validated too, exactly once. When ValidarDado
// returns but left error messages, the inherited Executar raises EnErro with
// the first of them, and the override's own work does not run.
//
// Messages go to the process's tree, or to the caller's after SetMsgTreeLista.

#include "TnAction.h"
#include "TnDM.h"
#include "TnDeclaracaoProcesso.h"
#include "TnRelatorio.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <optional>

class TnClientDataSet;
class TnMsgTreeLista;
struct TResultadoSQL;
class TnPowerParam;
class TnPowerParamItem;

class TnDMPowerParam : public TnDM {
    Q_OBJECT
public:
    explicit TnDMPowerParam(QObject *parent = nullptr);
    // A process declared as data (TnDeclaracaoProcesso.h).
    explicit TnDMPowerParam(TnDeclaracaoProcesso declaracao, QObject *parent = nullptr);
    ~TnDMPowerParam() override;

    const TnDeclaracaoProcesso &Declaracao() const { return FDeclaracao; }
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    QString GetFormClass() const override;
    void DataModuleCreate() override;

    // The parameter panel (component "npqPowerParam").
    TnPowerParam *npqPowerParam;
    // Case ignored; raises EnErro when absent.
    TnPowerParamItem *Param(const QString &alias) const;
    // The panel's current value of the parameter bound to `membro`, converted as
    // the run's binding converts it, for change and exit handlers (which run
    // before the members are bound): the type's empty value (0, "", a null
    // date) when the item is empty or its value does not convert.
    //   const qint64 empresa = ValorAtual(&FParams.pCodigoEmpresa);
    template <class T>
    T ValorAtual(const T *membro) const
    {
        T valor{};
        // The member only names the parameter: it is compared, never written.
        Nparametros::Ler(*npqPowerParam, FDeclaracao.Parametros, const_cast<T *>(membro), &valor);
        return valor;
    }

    // ---- Steps --------------------------------------------------------------------
    virtual void AntesConfigurar(QObject *form);
    virtual void DepoisConfigurar(QObject *form);
    // The inherited step copies the bound parameters into their members
    // (TnParametro::Membro): an override calls it first.
    virtual void ValidarDado();
    virtual void Executar();
    virtual void Notification(QObject *componente, int operacao);
    virtual void npqPowerParamParamChange(TnPowerParam *sender, TnPowerParamItem *item);
    virtual void npqPowerParamParamExit(TnPowerParam *sender, TnPowerParamItem *item);

    // The form model: the last used values of this user are loaded and the
    // panel's expressions evaluated. Views call AntesConfigurar and
    // DepoisConfigurar around building their form.
    void CriarForm() override;
    // Driven by name (no form): it asks no question of its own.
    bool EhConduzido() const { return !TemForm(); }

    // ---- Run rule -------------------------------------------------------------------
    // Required items, then ValidarDado, with the messages bound to this
    // process's tree; records the panel's version and the errors it left.
    void ExecutarValidacao();
    bool ValidadoParaVersaoAtual() const;
    // Error messages left by the last validation, and the first of them.
    int ErrosValidacao() const { return FErrosValidacao; }
    const QString &PrimeiroErroValidacao() const { return FPrimeiroErroValidacao; }
    // Error messages added since the last Executar began (validation included),
    // also when written into a redirected tree.
    int ErrosUltimaExecucao() const;

    // Set by a process that opens its own transactions: the runner does not wrap
    // its Executar in one.
    bool NaoCriarTrans() const { return FNaoCriarTrans; }
    void SetNaoCriarTrans(bool valor) { FNaoCriarTrans = valor; }
    // Further process options, kept as data.
    QVariantMap Opcoes;

    // ---- Messages ---------------------------------------------------------------------
    // nullptr returns to the process's own tree.
    void SetMsgTreeLista(TnMsgTreeLista *arvore);
    TnMsgTreeLista *GetMsgTreeLista() const;

    // ---- Objects and form actions ---------------------------------------------------
    // The dictionary shared with the view form: name -> object (case ignored).
    void AddObjeto(const QString &nome, QObject *objeto);
    // Raises EnErro when the name is absent.
    QObject *Objetos(const QString &nome) const;
    // Form actions (owned; an opening action without owner takes this process,
    // where it finds its master dataset by name); ExecutarAction runs one by
    // name and does nothing when there is none (a run without a form).
    TnAction *AddAction(TnAction *action);
    void ExecutarAction(const QString &nome);
    TnActionList &ActionsForm() { return FActionsForm; }

    // Appends the rows of a query to a result dataset, each column into the
    // field of its name (case ignored; columns without a field are left out).
    static void PreencherResultado(TnClientDataSet *ds, const TResultadoSQL &linhas);
    // ---- Report ------------------------------------------------------------------------
    // The report of the process's results, printed by the form's "Imprimir PDF",
    // exported by its "Exportar CSV" and written by the job executor's --pdf and
    // --csv after a run. It describes, it does not run: it is asked before a run
    // too (whether there is one) and must not raise then. None by default; a
    // grid process without one prints its grid (Nprocesso::RelatorioDoProcesso).
    virtual std::optional<TnRelatorio> Relatorio();
    // The report's title (also the name proposed for its files): the panel's
    // caption, the class name without one; a process whose report has a title
    // of its own gives it here.
    virtual QString TituloRelatorio() const;
    // A report's heading: the class name, TituloRelatorio, the company (code
    // and name: the panel's company parameter, else the session's company), the
    // period of the pDataInicial and pDataFinal parameters (else of the months
    // pPeriodoInicial and pPeriodoFinal, else the month pPeriodo, else the month
    // pPeriodoFinal of a range given only its end), each other visible
    // filled parameter's caption (the item's, else its dictionary entry's label)
    // and value as the panel shows it (Nparametros::TextoMostrado), in the
    // panel's order, and the issue
    // instant (Nutil::Now) and the user logged in.
    TnRelatorio CabecalhoRelatorio() const;

    // ---- Values -------------------------------------------------------------------------
    // Empties every parameter value, including this user's saved last used ones.
    void LimparParamsINI();
    // Saves this user's values of the panel (the runner does it after a run from
    // the form); loads them back.
    void SalvarParamsINI();
    void CarregarParamsINI();

private:
    // An object's name as a key with its case ignored, looked up with no
    // upper-case copy made of it: names equal but for case hash alike (the
    // characters whose case-folded form is not ASCII all hash as one).
    struct TNomeObjeto {
        QString Nome;
        bool operator==(const TNomeObjeto &outro) const
        {
            return Nome.size() == outro.Nome.size() && Nome.compare(outro.Nome, Qt::CaseInsensitive) == 0;
        }
        friend size_t qHash(const TNomeObjeto &nome, size_t semente) noexcept
        {
            size_t h = semente;
            for (const QChar c : nome.Nome) {
                char16_t u = c.unicode();
                u = u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u < 128 ? u : c.toCaseFolded().unicode();
                h = h * 31 + (u < 128 ? u : 128);
            }
            return h;
        }
    };

    TnDeclaracaoProcesso FDeclaracao;
    QList<Nparametros::TnValorPadrao> FPadroes;
    std::unique_ptr<TnMsgTreeLista> FArvorePropria;
    TnMsgTreeLista *FArvore;
    QHash<TNomeObjeto, QPointer<QObject>> FObjetos;
    TnActionList FActionsForm;
    quint64 FVersaoValidada = 0;
    bool FValidado = false;
    int FErrosValidacao = 0;
    QString FPrimeiroErroValidacao;
    TnMsgTreeLista *FArvoreExecucao = nullptr;
    int FErrosInicioExecucao = 0;
    bool FNaoCriarTrans = false;
};

// A process without a panel form, used as a provider by other classes.
class TnDMPowerParamInterno : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TnDMPowerParamInterno(QObject *parent = nullptr);
    explicit TnDMPowerParamInterno(TnDeclaracaoProcesso declaracao, QObject *parent = nullptr);
    // It never has a form.
    void CriarForm() override;
};
