#pragma once
// The widget of a ledger-account editor (TnControleContaCtb): the account's
// classification, where the user types a classification or a code, and beside
// it the account's description, read-only and out of the Tab order. The panel
// that holds it confirms the typed text through the editor and names the
// classification's line edit as the field's or parameter's editor.

#include <QPointer>
#include <QWidget>

class QLineEdit;
class TnControleContaCtb;

class TnEditorContaCtb : public QWidget {
    Q_OBJECT
public:
    TnEditorContaCtb(TnControleContaCtb *controle, const QString &nome, QWidget *pai = nullptr);

    // nullptr once the editor's owner has freed it.
    TnControleContaCtb *Controle() const { return FControle; }
    QLineEdit *Classificacao() const { return FClassificacao; }
    QLineEdit *Descricao() const { return FDescricao; }
    // The text the classification shows: the account's, or `semConta` (the
    // bound value as it is) when the chart has no such account.
    QString TextoConta(const QString &semConta) const;
    // Shows the account again (the typed text is dropped).
    void Mostrar(const QString &semConta);

private:
    QPointer<TnControleContaCtb> FControle;
    QLineEdit *FClassificacao;
    QLineEdit *FDescricao;
};
