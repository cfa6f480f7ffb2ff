#include "TnTransacao.h"
#include "TnDMConexao.h"

#include <QDebug>
#include <utility>

TnTransacao::TnTransacao(TnDMConexao *conexao, bool somenteLeitura)
    : FConexao(conexao ? conexao : &nDMConexao())
{
    if (somenteLeitura)
        FConexao->StartTransactionRO(1);
    else
        FConexao->StartTransaction(1);
}

TnTransacao::~TnTransacao()
{
    if (!FAberta)
        return;
    try {
        FConexao->RollBack(1);
    } catch (const std::exception &e) {
        qWarning() << "RollBack:" << e.what();
    }
}

void TnTransacao::Commit()
{
    FAberta = false;
    FConexao->Commit(1);
}

void TnTransacao::RollBack()
{
    // After a Commit (one that failed has rolled the bracket back) nothing is
    // left to undo: the enclosing bracket is not this one's.
    if (std::exchange(FAberta, false))
        FConexao->RollBack(1);
}
