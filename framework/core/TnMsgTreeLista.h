#pragma once
// The messages of a run: a tree of nodes {kind, text, error mark, children}
// and a flat list. Views render it; tests and the job executor read it.
//
// A stopped run names only what is stored: a message that says something was
// done (information, confirmation, deletion), said while a transaction bracket
// was open, is undone with that bracket when it is rolled back once a stop of
// the run was asked (TnProgresso::ParadaPedida: an inner roll-back to its
// savepoint, or the outermost roll-back, as when the stop refuses the
// outermost commit), unless it is the detail of a notice (an error, a
// warning). An undone message is not shown (Texto, the views), except as the
// heading of a message still shown. A released savepoint keeps its messages
// pending until the outermost commit. A run that fails shows no undone work as
// done: a roll-back for an error undoes in the same way the messages that
// claim work done (confirmation, deletion), and leaves the information said
// in the bracket, which gives the run's error its context (the company or
// branch it concerns, the notice of a question).

#include <QList>
#include "Ntransacao.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

enum TnTipoMensagem : int {
    ntMsgErro = 0,
    ntMsgAviso = 1,
    ntMsgInconsistencia = 2,
    ntMsgSQL = 3,
    ntMsgInformacao = 4,
    ntMsgConfirmacao = 5,
    ntMsgExclusao = 6,
    ntMsgRobo = 7,
    ntMsgAlertaRobo = 8,
    ntMsgHome = 9,
    // The same kinds under the other names the module's code uses.
    ntMsgIncosistencia = ntMsgInconsistencia,
    ntMsgRoboAlerta = ntMsgAlertaRobo,
};

class TnMsgNode {
public:
    TnMsgNode(TnTipoMensagem tipo, QString texto, TnMsgNode *pai);
    ~TnMsgNode();

    TnTipoMensagem Tipo() const { return FTipo; }
    const QString &Texto() const { return FTexto; }
    TnMsgNode *Pai() const { return FPai; }
    int Count() const { return int(FFilhos.size()); }
    TnMsgNode *Filho(int i) const { return FFilhos.at(size_t(i)).get(); }

    // Marked as failed (a company or branch that did not complete). A failed
    // node that confirmed its company or month becomes its information: it
    // names what failed, it no longer says it was done.
    bool Erro() const { return FErro; }
    void SetErro(bool erro);
    bool Expandido() const { return FExpandido; }
    void Expand(bool expandir = true) { FExpandido = expandir; }
    // Said in a transaction that was rolled back.
    bool Desfeito() const { return FDesfeito; }
    // Shown: not undone, or the heading of a message shown.
    bool Mostrado() const;

private:
    friend class TnMsgTreeLista;
    TnTipoMensagem FTipo;
    QString FTexto;
    TnMsgNode *FPai;
    bool FErro = false;
    bool FExpandido = false;
    bool FDesfeito = false;
    std::vector<std::unique_ptr<TnMsgNode>> FFilhos;
};

struct TnMensagem {
    TnTipoMensagem Tipo;
    QString Texto;
    bool Desfeito = false;   // said in a transaction that was rolled back: not shown
};

class TnMsgTreeLista final : private Ntransacao::TParticipante {
public:
    TnMsgTreeLista();
    ~TnMsgTreeLista();
    TnMsgTreeLista(const TnMsgTreeLista &) = delete;
    TnMsgTreeLista &operator=(const TnMsgTreeLista &) = delete;

    // A node under the parent; a null parent makes a top-level node. The parent
    // must belong to this tree.
    TnMsgNode *MsgTree(TnTipoMensagem tipo, const QString &texto, TnMsgNode *pai = nullptr);
    // An entry of the flat list.
    void Msg(TnTipoMensagem tipo, const QString &texto);

    void SetMsgTreeExibir(bool exibir) { FMsgTreeExibir = exibir; }
    bool MsgTreeExibir() const { return FMsgTreeExibir; }
    void SetMsgExibir(bool exibir) { FMsgExibir = exibir; }
    bool MsgExibir() const { return FMsgExibir; }

    // Empties the tree and the list.
    void LimparListaMensagem();

    int Count() const { return int(FRaizes.size()); }
    TnMsgNode *Raiz(int i) const { return FRaizes.at(size_t(i)).get(); }
    const QList<TnMensagem> &Lista() const { return FLista; }
    bool Vazia() const { return FRaizes.empty() && FLista.isEmpty(); }

    // Whether a message of the kind says something was done, and so is undone
    // with the transaction it was said in.
    static bool DizFeito(TnTipoMensagem tipo);

    // Messages of a kind now shown in the tree and the list.
    int Quantidade(TnTipoMensagem tipo) const;
    // Error messages added since this object was made; clearing does not reset
    // it, so a caller can tell what one run added.
    int ErrosAdicionados() const { return FErrosAdicionados; }
    // The first error text in the tree (depth first) or else the list.
    QString PrimeiroErro() const;

    // The tree then the list as text, one message shown per line, two spaces of
    // indent per level, each line prefixed by its kind ("Erro: ").
    QString Texto() const;
    static QString NomeTipo(TnTipoMensagem tipo);

    // Called after every change (views repaint).
    void SetAoAlterar(std::function<void()> f) { FAoAlterar = std::move(f); }
    // Called with each message as it is added, as its line of Texto().
    void SetAoAdicionar(std::function<void(const QString &linha)> f) { FAoAdicionar = std::move(f); }

private:
    void Alterou();
    void Desfazer(quint64 marca) override;
    void Encerrar() override;
    // A message said in an open transaction: a node, or else the list's entry.
    struct TPendente {
        quint64 Numero;
        TnMsgNode *No;
        qsizetype Indice;
    };
    void Pendente(TnMsgNode *no, qsizetype indice);
    std::vector<TPendente> FPendentes;
    bool FInscrita = false;   // among the participants of the open transactions
    std::vector<std::unique_ptr<TnMsgNode>> FRaizes;
    QList<TnMensagem> FLista;
    std::function<void()> FAoAlterar;
    std::function<void(const QString &)> FAoAdicionar;
    int FErrosAdicionados = 0;
    bool FMsgTreeExibir = false;
    bool FMsgExibir = false;
};

namespace Kxsfuncoes_u {
// Marks a company or branch node as failed.
void SetarIconErro(TnMsgNode *node);
} // namespace Kxsfuncoes_u
