/*
 * Builds the two-part account widget and keeps it in step with its controller. The classification
 * edit takes the focus and the typed text, while the description edit only mirrors the
 * controller's description, refreshed on each Mudou signal. Mostrar rewrites the classification
 * from the controller, or from the caller's fallback text, and clears the modified flag.
 */
#include "TnEditorContaCtb.h"

#include "TnControleContaCtb.h"

#include <QHBoxLayout>
#include <QLineEdit>

TnEditorContaCtb::TnEditorContaCtb(TnControleContaCtb *controle, const QString &nome, QWidget *pai)
    : QWidget(pai), FControle(controle), FClassificacao(new QLineEdit(this)), FDescricao(new QLineEdit(this))
{
    setObjectName(QStringLiteral("fraConta") + nome);
    FClassificacao->setObjectName(QStringLiteral("ed") + nome);
    FDescricao->setObjectName(QStringLiteral("edDescr") + nome);
    FDescricao->setReadOnly(true);
    FDescricao->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FClassificacao, 1);
    layout->addWidget(FDescricao, 2);
    setFocusProxy(FClassificacao);
    FDescricao->setText(controle->Descricao());
    connect(controle, &TnControleContaCtb::Mudou, this, [this] { FDescricao->setText(FControle->Descricao()); });
}

QString TnEditorContaCtb::TextoConta(const QString &semConta) const
{
    // A freed controller (the QPointer reads null) and a controller with an empty classification
    // both fall back to semConta.
    return !FControle || FControle->Classificacao().isEmpty() ? semConta : FControle->Classificacao();
}

void TnEditorContaCtb::Mostrar(const QString &semConta)
{
    const QString texto = TextoConta(semConta);
    if (FClassificacao->text() != texto)
        FClassificacao->setText(texto);
    FClassificacao->setModified(false);
    FDescricao->setText(FControle ? FControle->Descricao() : QString());
}
