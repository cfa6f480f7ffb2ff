// Screenshots of the item query's written-off list in March 2026, after item
// 3's partial sale (4 of 10, on 16/03/2026: February is calculated by the
// charge run's picture before) made by name as the write-off example makes it,
// and of the posting error list with two refused movements.

#include "Nfotos.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnDMListaErro.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"

#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <QTimer>
#include <memory>

namespace {

void ConsultaItensBaixados(TnFotos &f)
{
    const Nprocesso::TExecucaoPorNome baixa = Nprocesso::ExecutarPorNome(
        QStringLiteral("TVexaDPBaixarPatObjCtb"),
        {{"pCodigoEmpresa", "1"}, {"pCodigoPatrimonioObjCtb", "3"}, {"pTipoBaixa", "1"}, {"pBaixa", "2"},
         {"pQuantidade", "4"}, {"pDataBaixa", "16/03/2026"}, {"pSumariaBaixa", "Venda de quatro estantes"}});
    if (baixa.Status != 0)
        f.Saida() << "baixa do item 3: " << baixa.Erro << baixa.Mensagens << Qt::endl;
    std::unique_ptr<TnFrmPowerParam> form = f.FormProcesso(
        QStringLiteral("TVexaDPConsultaItem"),
        {{"pCodigoEmpresa", "1"}, {"pItem", "2"}, {"pDataInicial", "01/03/2026"}, {"pDataFinal", "31/03/2026"}}, 1200,
        650, true);
    if (!form)
        return;
    // The partly written-off item as the current one: its mark shows on the tab row.
    QApplication::processEvents();
    if (!form->Grades().isEmpty() && form->ModeloGrade(0) && form->ModeloGrade(0)->rowCount() > 0)
        form->Grades().first()->setCurrentIndex(form->ModeloGrade(0)->index(0, 0));
    f.Salvar(form.get(), QStringLiteral("consulta-itens-baixados.png"));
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
