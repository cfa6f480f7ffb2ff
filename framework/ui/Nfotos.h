#pragma once
// Screenshots of the desktop for review (scripts/screenshots): each module or
// process declares its screens beside it, in a unit built with the desktop, and the
// screenshot program takes every one declared, in order of its key, over a
// demo database with the packages loaded and the main window open.
//
//   void RelacaoGeral(TnFotos &f)
//   {
//       f.Processo("TVexaDPRelacGeralBemContaContabil", {{"pCodigoEmpresa", "1"}}, "relacao-geral-bens.png", 1000,
//                  600, true);
//   }
//   VEXA_FOTO(RelacaoGeral, 2000);

#include "Ndialogs.h"
#include "TnProgressoQt.h"

#include <QDir>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <QTextStream>
#include <QWidget>
#include <functional>
#include <memory>

class TnDM;
class TnDMPowerParam;
class TnFrmMenuOstrane;
class TnFrmPowerParam;

using TnValoresFoto = QList<QPair<const char *, const char *>>;

// Nothing waits for a user: questions are written to the error output and
// answered as if closed, modal windows are cancelled (shown while Mostrar is set).
class TnResponderSemUsuario : public TnResponder
{
public:
    int Perguntar(const TnPergunta &p) override;
    std::optional<QString> PedirTexto(const TnPedidoTexto &) override { return std::nullopt; }
    int ExibirModal(const TnPedidoModal &p) override;
    bool Mostrar = false;
};

// What a screenshot works with.
class TnFotos
{
public:
    TnFotos(const QDir &dir, QTextStream &saida, TnFrmMenuOstrane *menu, TnResponderSemUsuario *responder);

    // The main window (open, at the size it opens) and the program's responder.
    TnFrmMenuOstrane *const Menu;
    TnResponderSemUsuario *const Responder;
    // Failures so far: a picture not saved, a screen that did not open.
    int Falhas = 0;

    const QDir &Dir() const { return FDir; }
    QTextStream &Saida() { return FSaida; }

    // Saves a picture into the folder (a failure counted).
    bool SalvarImagem(const QPixmap &imagem, const QString &nome);
    // Shows the widget and saves its picture.
    bool Salvar(QWidget *w, const QString &nome);
    // The main window with the windows standing over it painted in (offscreen,
    // each top-level window is grabbed on its own).
    QPixmap ComJanelasSobre(const QList<QWidget *> &sobre) const;

    // The process's form with the values set (nullptr when the class is not
    // registered): sized, run when asked.
    std::unique_ptr<TnFrmPowerParam> FormProcesso(const QString &classe, const TnValoresFoto &valores, int largura,
                                                  int altura, bool executar);
    // The same, saved into the file.
    void Processo(const char *classe, const TnValoresFoto &valores, const char *arquivo, int largura, int altura,
                  bool executar);
    // A module's window (nullptr when the class is not registered), sized.
    std::unique_ptr<QWidget> JanelaModulo(const QString &classe, int largura, int altura);

private:
    QDir FDir;
    QTextStream &FSaida;
};

// Pictures each parameter dialog into a file instead of waiting for a user
// (then cancels it); answers questions with their first button.
class TnResponderCaptura : public TnResponder
{
public:
    explicit TnResponderCaptura(TnFotos &fotos) : FFotos(fotos) {}
    int Perguntar(const TnPergunta &) override { return 0; }
    std::optional<QString> PedirTexto(const TnPedidoTexto &) override { return std::nullopt; }
    int ExibirModal(const TnPedidoModal &pedido) override;
    // The next dialog's file; emptied once taken.
    QString Arquivo;

private:
    TnFotos &FFotos;
};

// The desktop's progress window, pictured over the main window halfway through the run.
class TnProgressoFoto : public TnProgressoQt
{
public:
    TnProgressoFoto(QWidget *pai, std::function<void(QWidget *)> foto) : TnProgressoQt(pai), FFoto(std::move(foto)) {}

protected:
    void Mudou(const QString &operacao, const QString &texto) override;

private:
    std::function<void(QWidget *)> FFoto;
};

namespace Nfotos
{

struct TnFoto {
    QString Nome;
    int Ordem = 0;
    void (*Tirar)(TnFotos &) = nullptr;
};
// The declared screenshots in order of their keys.
QList<TnFoto> Fotos();

class TnRegistro
{
public:
    TnRegistro(const char *nome, int ordem, void (*tirar)(TnFotos &));
    ~TnRegistro();
    TnRegistro(const TnRegistro &) = delete;
    TnRegistro &operator=(const TnRegistro &) = delete;

private:
    QString FNome;
};

} // namespace Nfotos

#define VEXA_FOTO(Nome, Ordem) static const Nfotos::TnRegistro vexaFoto_##Nome(#Nome, Ordem, &Nome)
