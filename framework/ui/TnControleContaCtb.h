#pragma once
// The ledger-account editor: bound to a field of a form's dataset (SetContaCtb)
// or to a process parameter (SetEhProcesso, SetContaCtbProcesso), it shows the
// account's classification and description and takes what the user types as a
// classification or, failing that, as an account code of the company. Asset
// control (SetEhControlePatrimonial) admits only the fixed-asset accounts of the
// chart (CONTAIMOB other than '0'). A refused text leaves the value as it was and
// is shown as an error. The desktop's field and parameter panels give a bound
// field or parameter this editor (TnEditorContaCtb) instead of their own.

#include <QObject>
#include <QPointer>
#include <QString>

class TnField;
class TnFormModelo;
class TnPowerParamItem;

class TnControleContaCtb;

class TnAvisosContaCtb : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void Criado(TnControleContaCtb *controle);
};

class TnControleContaCtb : public QObject {
    Q_OBJECT
public:
    // The owner is the form, the module or the process; the editor dies with it.
    explicit TnControleContaCtb(QObject *dono = nullptr);
    ~TnControleContaCtb() override;

    void SetEhControlePatrimonial(bool valor) { FPatrimonial = valor; }
    bool EhControlePatrimonial() const { return FPatrimonial; }
    void SetEhProcesso(bool valor) { FProcesso = valor; }
    bool EhProcesso() const { return FProcesso; }
    void SetContaCtb(TnField *campo) { FCampo = campo; }
    void SetContaCtbProcesso(TnPowerParamItem *param) { FParam = param; }
    // The company whose chart is read; 0 (the default): the CODIGOEMPRESA of the
    // bound row or the process's pCodigoEmpresa, else the chosen company.
    void SetCodigoEmpresa(qint64 codigo) { FCodigoEmpresa = codigo; }

    // Builds the editor over its binding (the field when not a process, the
    // parameter in a process); raises EnErro when that binding is missing. On a
    // form model the editor follows the form's changes.
    void CriarControleConta();
    bool Criado() const { return FCriado; }
    TnField *Campo() const { return FCampo; }
    TnPowerParamItem *Parametro() const { return FParam; }
    // The form model the field's editor stands on, when the editor's owner is
    // not that form (a module owns it): typed values then go through the form.
    void SetForm(TnFormModelo *form);

    // The built editor bound to a field, or to a parameter item (nullptr: none).
    static TnControleContaCtb *DoCampo(const TnField *campo);
    static TnControleContaCtb *DoParametro(const TnPowerParamItem *item);

    // The user typed a text: empty clears the account; otherwise a known (and,
    // under asset control, fixed-asset) account is stored by its code. False and
    // the error shown when refused.
    bool DefinirTexto(const QString &texto);
    const QString &UltimoErro() const { return FErro; }

    // The bound account as shown: its classification and description (empty
    // when there is no such account).
    const QString &Classificacao() const { return FClassificacao; }
    const QString &Descricao() const { return FDescricao; }
    // Reads the bound value again.
    void Ler();

    // Told of every editor built (CriarControleConta), so that a panel shown
    // before the binding takes the editor on.
    static TnAvisosContaCtb &Avisos();

Q_SIGNALS:
    void Mudou();

private:
    struct TConta {
        qint64 Codigo = 0;
        QString Classificacao;
        QString Descricao;
        bool Imobilizado = false;
    };
    bool Buscar(const QString &coluna, const QVariant &valor, TConta &conta) const;
    qint64 Empresa() const;
    QVariant ValorAtual() const;
    void Mostrar(const QString &erro);

    bool FPatrimonial = false;
    bool FProcesso = false;
    bool FCriado = false;
    TnField *FCampo = nullptr;
    TnPowerParamItem *FParam = nullptr;
    QPointer<TnFormModelo> FForm;
    qint64 FCodigoEmpresa = 0;
    QString FClassificacao;
    QString FDescricao;
    QString FErro;
};
