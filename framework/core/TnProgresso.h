#pragma once
// Progress of a long run. The base keeps the state (texts, bars, cancel flag);
// a view derives and repaints in Mudou(). Cancel is a flag the run polls.
// TnProgresso::Criar gives the implementation installed by the program (the
// desktop's window, or a recording one in tests); the default shows nothing.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QObject;

class TnProgresso {
public:
    TnProgresso();
    virtual ~TnProgresso();
    TnProgresso(const TnProgresso &) = delete;
    TnProgresso &operator=(const TnProgresso &) = delete;

    using Fabrica = std::function<std::unique_ptr<TnProgresso>(QObject *dono)>;
    static std::unique_ptr<TnProgresso> Criar(QObject *dono = nullptr);
    // Installs the factory and returns the previous one; an empty one restores
    // the default.
    static Fabrica InstalarFabrica(Fabrica fabrica);

    // One text line; a text over the bars; two bars (total and partial).
    void MostrarSimples(const QString &texto);
    void MostrarTexto(const QString &texto);
    void MostrarMultiplo();

    void ConfigurarProgressoTotal(int total, const QString &texto = QString());
    void IncProgressoTotal(const QString &texto);
    void IncProgressoTotal(int passo = 1);
    void ConfigurarProgressoParcial(int total, const QString &texto = QString());
    void IncProgressoParcial(const QString &texto);
    void IncProgressoParcial(int passo = 1);

    void SetEhCircular(bool circular);
    void SetProgressoVisivel(bool visivel);
    void SetbtnCancelarVisible(bool visivel);
    void SetCursorEspera(bool espera);
    // The cancel button: sets the flag, then runs the handler if any.
    void Cancelar();
    // A stop of the run asked: a progress's cancel since the run began, or the
    // job executor's signal (TnProgressoConsole). What a transaction rolled
    // back meanwhile said was done is undone with it (TnMsgTreeLista).
    static bool ParadaPedida();
    // A new run: a cancel of an earlier one is forgotten.
    static void EsquecerCancelamento();
    void SetAoCancelar(std::function<void()> f) { FAoCancelar = std::move(f); }
    bool Cancelado() const { return FCancelado; }
    void ProgressoDestruir();

    const QString &Texto() const { return FTexto; }
    int Total() const { return FTotal; }
    int Posicao() const { return FPosicao; }
    int TotalParcial() const { return FTotalParcial; }
    int PosicaoParcial() const { return FPosicaoParcial; }
    bool EhCircular() const { return FCircular; }
    bool Visivel() const { return FVisivel; }

protected:
    // Called after every change with the operation's name and its text.
    virtual void Mudou(const QString &operacao, const QString &texto);

private:
    QString FTexto;
    int FTotal = 0;
    int FPosicao = 0;
    int FTotalParcial = 0;
    int FPosicaoParcial = 0;
    bool FCircular = false;
    bool FVisivel = false;
    bool FCancelarVisivel = false;
    bool FCancelado = false;
    std::function<void()> FAoCancelar;
};

// Records every operation as "Operation: text" lines; installs itself as the
// factory for its lifetime, so that runs under test are recorded.
class TnGravacaoProgresso {
public:
    TnGravacaoProgresso();
    ~TnGravacaoProgresso();
    TnGravacaoProgresso(const TnGravacaoProgresso &) = delete;
    TnGravacaoProgresso &operator=(const TnGravacaoProgresso &) = delete;

    QStringList Eventos() const { return *FEventos; }
    // The latest progress created while recording (nullptr once freed).
    TnProgresso *Ultimo() const;

private:
    std::shared_ptr<QStringList> FEventos;
    std::shared_ptr<TnProgresso *> FUltimo;
    TnProgresso::Fabrica FAnterior;
};
