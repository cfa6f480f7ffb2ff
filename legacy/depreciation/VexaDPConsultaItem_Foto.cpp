// Screenshots of the item query's written-off list in February 2026, after
// item 3's partial sale (4 of 10 on 16/02/2026) made as the write-off example
// makes it, and of the posting error list with two refused movements.

#include "Nfotos.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnDMListaErro.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

void ConsultaItensBaixados(TnFotos &f)
{
    const Nprocesso::TExecucaoPorNome baixa = Nprocesso::ExecutarPorNome(
        QStringLiteral("TVexaDPBaixarPatObjCtb"),
        {{"pCodigoEmpresa", "1"}, {"pCodigoPatrimonioObjCtb", "3"}, {"pTipoBaixa", "1"}, {"pBaixa", "2"},
         {"pQuantidade", "4"}, {"pDataBaixa", "16/02/2026"}, {"pSumariaBaixa", "Venda de quatro estantes"}});
    if (baixa.Status != 0)
        f.Saida() << "baixa do item 3: " << baixa.Erro << baixa.Mensagens << Qt::endl;
    f.Processo("TVexaDPConsultaItem",
               {{"pCodigoEmpresa", "1"}, {"pItem", "2"}, {"pDataInicial", "01/02/2026"}, {"pDataFinal", "28/02/2026"}},
               "consulta-itens-baixados.png", 1200, 650, true);
}
VEXA_FOTO(ConsultaItensBaixados, 4800);

void ListaErrosContabilizacao(TnFotos &f)
{
    auto *erros = qobject_cast<TnDMListaErro *>(Nutilform::CriarDM(QStringLiteral("TVexaDMListaErro")));
    if (!erros) {
        ++f.Falhas;
        return;
    }
    erros->Limpar();
    erros->RegistrarErro(QStringLiteral("PAT20260131E0000000004"),
                         QStringLiteral("Lançamentos com contas contábeis de tipo inválido ou contas inexistentes."));
    erros->RegistrarErro(QStringLiteral("PAT20260205V0000000005"),
                         QStringLiteral("Lançamentos com históricos contábeis inexistentes."));
    // The list is modal: pictured and closed as soon as it shows.
    QTimer::singleShot(0, [&f] {
        if (auto *janela = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            f.Salvar(janela, QStringLiteral("lista-erros-contabilizacao.png"));
            janela->reject();
        } else {
            ++f.Falhas;
        }
    });
    Nutilformqt::ExibirModalQt(erros->Pedido(), nullptr);
    Nutilform::DestruirDM(QStringLiteral("TVexaDMListaErro"));
}
VEXA_FOTO(ListaErrosContabilizacao, 4810);

} // namespace
