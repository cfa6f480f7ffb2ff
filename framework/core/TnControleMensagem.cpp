/*
 * Routes messages to the tree a run binds, or to the sink's own tree when none is bound. Each
 * thread has its own sink, and TnVinculoMensagem restores the previous binding when its scope
 * ends.
 */
#include "TnControleMensagem.h"

#include "TnMsgTreeLista.h"

// The own tree is created here and freed with the sink, so Destino has a target even while
// unbound.
TnControleMensagem::TnControleMensagem() : FPropria(new TnMsgTreeLista) {}

TnControleMensagem::~TnControleMensagem()
{
    delete FPropria;
}

TnMsgTreeLista *TnControleMensagem::Vincular(TnMsgTreeLista *arvore)
{
    TnMsgTreeLista *anterior = FVinculada;
    FVinculada = arvore;
    return anterior;
}

TnMsgTreeLista &TnControleMensagem::Destino()
{
    return FVinculada ? *FVinculada : *FPropria;
}

void TnControleMensagem::Limpar()
{
    Destino().LimparListaMensagem();
}

TnMsgNode *TnControleMensagem::AddConfirmacao(const QString &texto)
{
    return Destino().MsgTree(ntMsgConfirmacao, texto);
}

TnMsgNode *TnControleMensagem::AddInformacao(const QString &texto)
{
    return Destino().MsgTree(ntMsgInformacao, texto);
}

TnMsgNode *TnControleMensagem::AddAviso(const QString &texto)
{
    return Destino().MsgTree(ntMsgAviso, texto);
}

TnMsgNode *TnControleMensagem::AddErro(const QString &texto, const QString &detalhe, const QString &sql)
{
    TnMsgTreeLista &d = Destino();
    // The detail and the SQL are attached under the error node, not as top-level messages.
    TnMsgNode *no = d.MsgTree(ntMsgErro, texto);
    if (!detalhe.isEmpty())
        d.MsgTree(ntMsgInformacao, detalhe, no);
    if (!sql.isEmpty())
        d.MsgTree(ntMsgSQL, sql, no);
    return no;
}

TnControleMensagem &ControleMensagem()
{
    // thread_local gives each thread, and so each session, its own sink and its own binding.
    thread_local TnControleMensagem c;
    return c;
}

TnVinculoMensagem::TnVinculoMensagem(TnMsgTreeLista *arvore) : FAnterior(ControleMensagem().Vincular(arvore)) {}

TnVinculoMensagem::~TnVinculoMensagem()
{
    ControleMensagem().Vincular(FAnterior);
}
