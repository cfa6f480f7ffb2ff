#include "TnProgressoQt.h"

#include "TnResponderQt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TnProgressoQt::TnProgressoQt(QWidget *pai) : FPai(pai) {}

TnProgressoQt::~TnProgressoQt()
{
    if (FCursorEspera)
        QApplication::restoreOverrideCursor();
    delete FJanela;
}

void TnProgressoQt::Instalar()
{
    TnProgresso::InstalarFabrica([](QObject *dono) -> std::unique_ptr<TnProgresso> {
        QWidget *pai = qobject_cast<QWidget *>(dono);
        return std::make_unique<TnProgressoQt>(pai ? pai : TnResponderQt::JanelaAtiva());
    });
}

void TnProgressoQt::CriarJanela()
{
    if (FJanela)
        return;
    FJanela = new QDialog(FPai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FJanela->setObjectName(QStringLiteral("frmProgresso"));
    FJanela->setWindowTitle(QStringLiteral("Aguarde..."));
    FJanela->setWindowModality(Qt::ApplicationModal);
    FJanela->setMinimumSize(350, 120);
    FRotulo = new QLabel(FJanela);
    FRotulo->setWordWrap(true);
    FTotal = new QProgressBar(FJanela);
    FParcial = new QProgressBar(FJanela);
    FCancelar = new QPushButton(QStringLiteral("Cancelar"), FJanela);
    QObject::connect(FCancelar, &QPushButton::clicked, FJanela, [this] { Cancelar(); });
    auto *layout = new QVBoxLayout(FJanela);
    layout->addWidget(FRotulo);
    layout->addWidget(FTotal);
    layout->addWidget(FParcial);
    layout->addWidget(FCancelar, 0, Qt::AlignRight);
}

void TnProgressoQt::Mudou(const QString &operacao, const QString &texto)
{
    const bool ligado = texto == QLatin1String("1");
    if (operacao == QLatin1String("SetCursorEspera")) {
        // Only a change of state touches the cursor stack.
        if (ligado != FCursorEspera) {
            FCursorEspera = ligado;
            if (ligado)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        }
        return;
    }
    if (operacao == QLatin1String("MostrarMultiplo"))
        FMultiplo = true;
    else if (operacao == QLatin1String("MostrarSimples"))
        FMultiplo = false;
    else if (operacao == QLatin1String("SetbtnCancelarVisible"))
        FCancelarVisivel = ligado;
    Repintar();
}

void TnProgressoQt::Repintar()
{
    if (!Visivel()) {
        if (FJanela)
            FJanela->hide();
        return;
    }
    CriarJanela();
    FRotulo->setText(Texto());
    FTotal->setVisible(FMultiplo || Total() > 0);
    FTotal->setRange(0, EhCircular() ? 0 : qMax(Total(), 1));
    FTotal->setValue(Posicao());
    FParcial->setVisible(FMultiplo && TotalParcial() > 0);
    FParcial->setRange(0, qMax(TotalParcial(), 1));
    FParcial->setValue(PosicaoParcial());
    FCancelar->setVisible(FCancelarVisivel);
    if (!FJanela->isVisible())
        FJanela->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
