// Screenshots of the posting run of January 2026 to the journal with its message
// tree, then of the postings query over the months it stored and the next one;
// undone afterwards, so that the later screens find the months open.

#include "Nfotos.h"
#include "TnFrmPowerParam.h"
#include "TnSelecao.h"
#include "TnTransacao.h"

namespace
{

void Contabilizacao(TnFotos &f)
{
    TnTransacao postagem;
    const QByteArray empresa = QByteArray::number(Selecao().CodigoEmpresa());
    f.Processo("TVexaDPContabilizarBem",
               {{"pCodigoEmpresa", empresa.constData()},
                {"pDataInicial", "01/2026"},
                {"pDataFinal", "01/2026"},
                {"pTipoContabilizar", "0"},
                {"pTipoLancamento", "LN;LF;LS"},
                {"pOrigem", "0"}},
               "contabilizacao.png", 1100, 700, true);
    f.Processo("TVexaDPConsultaLancamentosContabeis",
               {{"pCodigoEmpresa", empresa.constData()},
                {"pPeriodoInicial", "01/2026"},
                {"pPeriodoFinal", "02/2026"},
                {"pTipoLancamento", "LN;LF;LS"}},
               "consulta-lancamentos-contabeis.png", 1100, 700, true);
    postagem.RollBack();
}
VEXA_FOTO(Contabilizacao, 700);

} // namespace
