#pragma once
// The desktop's progress: a small modal window over the active form showing
// the text and the two bars of the run, with "Cancelar" when the run offers
// it. While it is shown the program keeps painting: pending events are
// processed after every change (at most every few hundredths of a second),
// but user input reaches only this window and the dialogs the run opens;
// input for the main window and its forms is dropped, and their controls are
// disabled, so that nothing re-enters the running process.

#include "TnProgresso.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <memory>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

class TnProgressoQt : public TnProgresso {
public:
    explicit TnProgressoQt(QWidget *pai = nullptr);
    ~TnProgressoQt() override;

    // Installs this window as the program's progress (TnProgresso::Criar).
    static void Instalar();

    // The window (nullptr until first shown).
    QDialog *Janela() const { return FJanela; }
    QLabel *Rotulo() const { return FRotulo; }
    QProgressBar *BarraTotal() const { return FTotal; }
    QProgressBar *BarraParcial() const { return FParcial; }
    QPushButton *BotaoCancelar() const { return FCancelar; }

protected:
    void Mudou(const QString &operacao, const QString &texto) override;

private:
    class TnFiltroEntrada;
    void CriarJanela();
    void Repintar();
    void Bloquear(bool bloquear);

    QWidget *FPai;
    QDialog *FJanela = nullptr;
    QLabel *FRotulo = nullptr;
    QProgressBar *FTotal = nullptr;
    QProgressBar *FParcial = nullptr;
    QPushButton *FCancelar = nullptr;
    bool FMultiplo = false;
    bool FCancelarVisivel = false;
    bool FCursorEspera = false;
    std::unique_ptr<TnFiltroEntrada> FFiltro;
    QList<QPointer<QWidget>> FDesabilitados;
    // The widget that had the focus when the run started: it gets it back.
    QPointer<QWidget> FFoco;
    QElapsedTimer FUltimaPintura;
};
