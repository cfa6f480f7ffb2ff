/*
 * Builds a frameless splash window: inside the background label, a vertical layout centres the
 * item list between two stretches and puts the status line at the bottom. Exibir and SetStatus
 * process pending events, leaving user input out, so the window repaints while startup holds the
 * event loop.
 */
#include "TnFrmSplashOstrane.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QVBoxLayout>

TnFrmSplashOstrane::TnFrmSplashOstrane(QWidget *pai)
    : QWidget(pai, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    nImageFundo = new QLabel(this);
    nImageFundo->setObjectName(QStringLiteral("nImageFundo"));
    nImageFundo->setMinimumSize(700, 467);
    nImageFundo->setAlignment(Qt::AlignCenter);
    nImageFundo->setAutoFillBackground(true);
    // The inner layout belongs to nImageFundo, so the texts sit over its background.
    auto *interno = new QVBoxLayout(nImageFundo);
    lblItens = new QLabel(nImageFundo);
    lblItens->setObjectName(QStringLiteral("lblItens"));
    lblItens->setAlignment(Qt::AlignCenter);
    lblStatus = new QLabel(nImageFundo);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    interno->addStretch();
    interno->addWidget(lblItens);
    interno->addStretch();
    interno->addWidget(lblStatus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(nImageFundo);
}

TnFrmSplashOstrane::~TnFrmSplashOstrane() = default;

QStringList TnFrmSplashOstrane::GetListaSplashItens()
{
    return QStringList();
}

void TnFrmSplashOstrane::Exibir()
{
    lblItens->setText(GetListaSplashItens().join(QLatin1Char('\n')));
    show();
    // Without this the window would stay unpainted until the loop next runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TnFrmSplashOstrane::SetStatus(const QString &texto)
{
    lblStatus->setText(texto);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
