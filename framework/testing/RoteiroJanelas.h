#pragma once
// Acts on the windows a run opens, as a user would: each step waits for a
// visible top-level window of its object name and then acts on it. Modal
// dialogs run their own event loops, so the steps are taken from a timer.
// Steps never taken fail the test; after the time limit every modal dialog is
// rejected and the application's loop left, so a broken run cannot hang.

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace VexaTest {

class RoteiroJanelas : public QObject {
public:
    explicit RoteiroJanelas(int limiteMs = 20000)
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Verificar(); });
        FTimer.start();
        FLimite.setSingleShot(true);
        QObject::connect(&FLimite, &QTimer::timeout, this, [this] { Abandonar(); });
        FLimite.start(limiteMs);
    }
    ~RoteiroJanelas() override
    {
        for (const Passo &p : FPassos)
            ADD_FAILURE() << "Janela esperada não apareceu: " << p.Janela.toStdString();
    }
    RoteiroJanelas &Em(const QString &janela, std::function<void(QWidget *)> agir)
    {
        FPassos.push_back({janela, std::move(agir)});
        return *this;
    }
    bool Abandonou() const { return FAbandonou; }

private:
    struct Passo {
        QString Janela;
        std::function<void(QWidget *)> Agir;
    };
    void Verificar()
    {
        if (FPassos.isEmpty() || FAgendado)
            return;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == FPassos.first().Janela) {
                // Acted on from the event loop, so that a dialog the step opens
                // runs its loop while this timer keeps going.
                FAgendado = true;
                QTimer::singleShot(0, w, [this, w, agir = FPassos.takeFirst().Agir] {
                    FAgendado = false;
                    agir(w);
                });
                return;
            }
    }
    void Abandonar()
    {
        FAbandonou = true;
        ADD_FAILURE() << "Tempo esgotado esperando as janelas do roteiro";
        FTimer.stop();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        QApplication::quit();
    }
    QList<Passo> FPassos;
    QTimer FTimer;
    QTimer FLimite;
    bool FAgendado = false;
    bool FAbandonou = false;
};

} // namespace VexaTest
