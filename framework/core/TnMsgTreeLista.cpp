/*
 * Stores a run's messages as a tree of owned nodes plus a flat list, and ties each message said
 * inside an open transaction to that transaction through Ntransacao. MsgTree and Msg append, count
 * errors, record the message as pending with the number Ntransacao::Numerar gives, then call the
 * add and change callbacks. A roll-back reaches Desfazer, which marks pending messages said after
 * its mark as undone; Encerrar drops the pending records. Quantidade and Texto then skip what
 * Mostrado says is not shown.
 */
#include "TnMsgTreeLista.h"

#include "EnErro.h"
#include "TnProgresso.h"

TnMsgNode::TnMsgNode(TnTipoMensagem tipo, QString texto, TnMsgNode *pai)
    : FTipo(tipo), FTexto(std::move(texto)), FPai(pai)
{
}

TnMsgNode::~TnMsgNode() = default;

void TnMsgNode::SetErro(bool erro)
{
    FErro = erro;
    // Demoting a confirmation or deletion to information means a later roll-back for an error,
    // which undoes only those two kinds, keeps the node as the name of what failed.
    if (erro && (FTipo == ntMsgConfirmacao || FTipo == ntMsgExclusao))
        FTipo = ntMsgInformacao;
}

bool TnMsgNode::Mostrado() const
{
    // An undone node still shows while any descendant shows, as that descendant's heading: undone
    // information with a shown warning child prints both lines.
    if (!FDesfeito)
        return true;
    for (const auto &f : FFilhos)
        if (f->Mostrado())
            return true;
    return false;
}

TnMsgTreeLista::TnMsgTreeLista() = default;

TnMsgTreeLista::~TnMsgTreeLista()
{
    // A list still enlisted in open transactions withdraws itself before it goes away.
    if (FInscrita)
        Ntransacao::Sair(*this);
}

namespace {
bool Pertence(const std::vector<std::unique_ptr<TnMsgNode>> &raizes, const TnMsgNode *no)
{
    // Climbs to the top ancestor and looks for it among this list's roots, so a node of another
    // TnMsgTreeLista is refused.
    while (no->Pai())
        no = no->Pai();
    for (const auto &r : raizes)
        if (r.get() == no)
            return true;
    return false;
}

void Contar(const TnMsgNode *no, TnTipoMensagem tipo, int &n)
{
    // Returning here loses nothing: Mostrado is false only when no descendant shows either.
    if (!no->Mostrado())
        return;
    if (no->Tipo() == tipo)
        ++n;
    for (int i = 0; i < no->Count(); ++i)
        Contar(no->Filho(i), tipo, n);
}

const TnMsgNode *AcharErro(const TnMsgNode *no)
{
    if (no->Tipo() == ntMsgErro)
        return no;
    for (int i = 0; i < no->Count(); ++i)
        if (const TnMsgNode *e = AcharErro(no->Filho(i)))
            return e;
    return nullptr;
}

// A message whose own text begins with its kind's name ("Erro: " + an error's
// message, as some runs word their errors) is not named twice.
QString Linha(TnTipoMensagem tipo, const QString &texto, int nivel)
{
    const QString rotulo = TnMsgTreeLista::NomeTipo(tipo) + QLatin1String(": ");
    // An error at level 1 with text "x" gives "  Erro: x\n"; with text "Erro: x" the label is not
    // repeated.
    return QString(nivel * 2, QLatin1Char(' ')) + (texto.startsWith(rotulo) ? QString() : rotulo) + texto
        + QLatin1Char('\n');
}

int Nivel(const TnMsgNode *no)
{
    int n = 0;
    for (; no->Pai(); no = no->Pai())
        ++n;
    return n;
}

void Escrever(const TnMsgNode *no, int nivel, QString &saida)
{
    if (!no->Mostrado())
        return;
    saida += Linha(no->Tipo(), no->Texto(), nivel);
    for (int i = 0; i < no->Count(); ++i)
        Escrever(no->Filho(i), nivel + 1, saida);
}
} // namespace

TnMsgNode *TnMsgTreeLista::MsgTree(TnTipoMensagem tipo, const QString &texto, TnMsgNode *pai)
{
    if (pai && !Pertence(FRaizes, pai))
        throw EnErro(QStringLiteral("Nó de mensagem de outra árvore."));
    auto no = std::make_unique<TnMsgNode>(tipo, texto, pai);
    TnMsgNode *r = no.get();
    (pai ? pai->FFilhos : FRaizes).push_back(std::move(no));
    if (tipo == ntMsgErro)
        ++FErrosAdicionados;
    // Tree messages are pending by node pointer; the index -1 is not read for them.
    Pendente(r, -1);
    if (FAoAdicionar)
        FAoAdicionar(Linha(tipo, texto, Nivel(r)));
    Alterou();
    return r;
}

void TnMsgTreeLista::Msg(TnTipoMensagem tipo, const QString &texto)
{
    FLista.append({tipo, texto, false});
    if (tipo == ntMsgErro)
        ++FErrosAdicionados;
    // A list message is pending by its index, which stays valid because entries are only appended
    // until LimparListaMensagem clears the list and the pending records together.
    Pendente(nullptr, FLista.size() - 1);
    if (FAoAdicionar)
        FAoAdicionar(Linha(tipo, texto, 0));
    Alterou();
}

void TnMsgTreeLista::LimparListaMensagem()
{
    // Withdrawing and clearing the pending records before the nodes are freed keeps no pending
    // pointer to a destroyed node.
    if (FInscrita)
        Ntransacao::Sair(*this);
    FInscrita = false;
    FPendentes.clear();
    FRaizes.clear();
    FLista.clear();
    Alterou();
}

int TnMsgTreeLista::Quantidade(TnTipoMensagem tipo) const
{
    int n = 0;
    for (const auto &r : FRaizes)
        Contar(r.get(), tipo, n);
    for (const TnMensagem &m : FLista)
        if (m.Tipo == tipo && !m.Desfeito)
            ++n;
    return n;
}

QString TnMsgTreeLista::PrimeiroErro() const
{
    for (const auto &r : FRaizes)
        if (const TnMsgNode *e = AcharErro(r.get()))
            return e->Texto();
    for (const TnMensagem &m : FLista)
        if (m.Tipo == ntMsgErro)
            return m.Texto;
    return QString();
}

QString TnMsgTreeLista::Texto() const
{
    QString s;
    for (const auto &r : FRaizes)
        Escrever(r.get(), 0, s);
    for (const TnMensagem &m : FLista)
        if (!m.Desfeito)
            s += Linha(m.Tipo, m.Texto, 0);
    return s;
}

bool TnMsgTreeLista::DizFeito(TnTipoMensagem tipo)
{
    return tipo == ntMsgInformacao || tipo == ntMsgConfirmacao || tipo == ntMsgExclusao;
}

void TnMsgTreeLista::Desfazer(quint64 marca)
{
    // After a stop the level undoes all it said was done. Rolled back for an
    // error, it undoes what it claimed done (confirmations, deletions): its
    // information stays, the context of the error the run reports, and stays
    // pending with the enclosing transaction.
    const bool parada = TnProgresso::ParadaPedida();
    const auto desfaz = [parada](TnTipoMensagem tipo) {
        return parada ? DizFeito(tipo) : tipo == ntMsgConfirmacao || tipo == ntMsgExclusao;
    };
    bool alterou = false;
    // Walks from the newest pending message back and stops at the first numbered at or below the
    // mark; with pending numbers 3, 5, 8 and mark 4 it visits 8 and 5.
    for (auto p = FPendentes.rbegin(); p != FPendentes.rend() && p->Numero > marca; ++p) {
        if (!p->No) {
            TnMensagem &m = FLista[p->Indice];
            if (!m.Desfeito && desfaz(m.Tipo)) {
                m.Desfeito = true;
                alterou = true;
            }
            continue;
        }
        // The detail of a notice stays with it.
        bool desfeito = !p->No->FDesfeito && desfaz(p->No->Tipo());
        // A node is undone only when every ancestor also says something done, so anything under an
        // error or warning stays.
        for (const TnMsgNode *no = p->No->Pai(); no && desfeito; no = no->Pai())
            desfeito = DizFeito(no->Tipo());
        if (desfeito) {
            p->No->FDesfeito = true;
            alterou = true;
        }
    }
    // Only after a stop are the visited records dropped; after an error roll-back they stay
    // pending for the enclosing transaction.
    if (parada)
        while (!FPendentes.empty() && FPendentes.back().Numero > marca)
            FPendentes.pop_back();
    if (alterou)
        Alterou();
}

void TnMsgTreeLista::Pendente(TnMsgNode *no, qsizetype indice)
{
    // A zero from Numerar records nothing, and the message can then never be undone.
    if (const quint64 numero = Ntransacao::Numerar(*this)) {
        FInscrita = true;
        FPendentes.push_back({numero, no, indice});
    }
}

void TnMsgTreeLista::Encerrar()
{
    FInscrita = false;
    FPendentes.clear();
}

QString TnMsgTreeLista::NomeTipo(TnTipoMensagem tipo)
{
    switch (tipo) {
    case ntMsgErro: return QStringLiteral("Erro");
    case ntMsgAviso: return QStringLiteral("Aviso");
    case ntMsgInconsistencia: return QStringLiteral("Inconsistência");
    case ntMsgSQL: return QStringLiteral("SQL");
    case ntMsgInformacao: return QStringLiteral("Informação");
    case ntMsgConfirmacao: return QStringLiteral("Confirmação");
    case ntMsgExclusao: return QStringLiteral("Exclusão");
    case ntMsgRobo: return QStringLiteral("Robô");
    case ntMsgAlertaRobo: return QStringLiteral("Alerta do robô");
    case ntMsgHome: return QStringLiteral("Início");
    }
    // A value outside the named kinds is shown by its number, for example "12".
    return QString::number(int(tipo));
}

void TnMsgTreeLista::Alterou()
{
    if (FAoAlterar)
        FAoAlterar();
}

namespace Kxsfuncoes_u {
void SetarIconErro(TnMsgNode *node)
{
    if (node)
        node->SetErro(true);
}
} // namespace Kxsfuncoes_u
