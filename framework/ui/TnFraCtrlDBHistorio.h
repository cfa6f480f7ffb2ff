#pragma once
// The editor of a history complement: beside the complement's text it shows
// the text of the chosen history (asked of the module through the handler set
// with SetOnGetHistorico, or set with SetHistorio) and offers the placeholders
// that postings replace, inserted into the complement where the cursor stands.
// One control per field of a form (a TnFormModelo), made on first request.

#include <QObject>
#include <QStringList>
#include <functional>

class TnFormModelo;

class TnFraCtrlDBHistorio : public QObject {
    Q_OBJECT
public:
    // The control of the field on the form; raises EnErro when the form is not
    // a form model or has no such field.
    static TnFraCtrlDBHistorio *Controle(QObject *form, const QString &campo);
    // The controls of a form, in order of creation.
    static QList<TnFraCtrlDBHistorio *> Controles(const TnFormModelo *form);

    // "[DATA]", "[COMPET]", "[DESCRBEM]", "[DESCRCONTACTB]".
    static const QStringList &Marcadores();
    // The items the control offers (default: Marcadores()); an item may carry a
    // text before its placeholder ("Período (Mês/Ano) [COMPET]"): only the
    // placeholder, from its last "[", goes into the complement.
    const QStringList &Itens() const { return FItens; }
    void SetItens(const QStringList &itens) { FItens = itens; }
    static QString MarcadorDoItem(const QString &item);

    const QString &Campo() const { return FCampo; }
    void SetOnGetHistorico(std::function<QString()> handler);
    void SetHistorio(const QString &texto);
    const QString &Historio() const { return FHistorio; }
    // Asks the handler for the history's text again (after its code changed).
    void AtualizarHistorio();
    // Puts the placeholder into the complement at the position (clamped to the
    // text), editing the row; gives the position after it.
    int InserirMarcador(const QString &marcador, int posicao);

Q_SIGNALS:
    void Mudou();

private:
    TnFraCtrlDBHistorio(TnFormModelo *form, const QString &campo);
    TnFormModelo *FForm;
    QString FCampo;
    QString FHistorio;
    QStringList FItens = Marcadores();
    std::function<QString()> FOnGetHistorico;
};
