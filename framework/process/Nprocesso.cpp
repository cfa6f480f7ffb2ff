#include "Nprocesso.h"

#include "EnErro.h"
#include "TnControleMensagem.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"

namespace {

void ExecutarNaTransacao(TnDMPowerParam &dm)
{
    TnVinculoMensagem vinculo(dm.GetMsgTreeLista());
    TnDMConexao *conexao = dm.NaoCriarTrans() ? nullptr : nDMConexaoAtual();
    if (!conexao) {
        dm.Executar();
        return;
    }
    conexao->StartTransaction(1, true, false);
    try {
        dm.Executar();
    } catch (...) {
        conexao->RollBack(1);
        throw;
    }
    conexao->Commit(1);
}

} // namespace

namespace Nprocesso {

bool ExecutarProcesso(TnDMPowerParam &dm)
{
    dm.ExecutarValidacao();
    if (dm.ErrosValidacao() > 0)
        return false;
    ExecutarNaTransacao(dm);
    if (dm.TemForm())
        dm.SalvarParamsINI();
    return true;
}

void ExecutarConduzido(TnDMPowerParam &dm)
{
    if (!dm.ValidadoParaVersaoAtual())
        dm.ExecutarValidacao();
    if (dm.ErrosValidacao() > 0)
        throw EnErro(dm.PrimeiroErroValidacao());
    ExecutarNaTransacao(dm);
}

} // namespace Nprocesso
