#include "TnTransacao.h"
#include "TnDMConexao.h"

#include <QDebug>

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
    FAberta = false;
    FConexao->RollBack(1);
}
