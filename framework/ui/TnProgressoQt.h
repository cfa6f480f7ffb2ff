#pragma once
// The desktop's progress: a small modal window over the active form showing
// the text and the two bars of the run. It repaints after every change by
// processing pending events except user input, so that nothing typed or
// clicked re-enters the running process; such input waits for the run's end.

#include "TnProgresso.h"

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
    void CriarJanela();
    void Repintar();

    QWidget *FPai;
    QDialog *FJanela = nullptr;
    QLabel *FRotulo = nullptr;
    QProgressBar *FTotal = nullptr;
    QProgressBar *FParcial = nullptr;
    QPushButton *FCancelar = nullptr;
    bool FMultiplo = false;
    bool FCancelarVisivel = false;
    bool FCursorEspera = false;
};
