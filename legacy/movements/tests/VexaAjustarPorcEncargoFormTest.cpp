// The percentage generator's form: the grid's menu holds the save (F4) and the
// cancel (Shift+Esc), then the three marks after a separator; the company is
// the selection's, not an item of the panel.

#include "Nutilform.h"
#include "TnDMPowerParam.h"
#include "TnFrmPowerParam.h"
#include "TnPowerParam.h"
#include "VexaItensCabecalhoTeste.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

namespace {

class AjustarPorcEncargoForm : public VexaTest::ItensCabecalho {};

} // namespace

TEST_F(AjustarPorcEncargoForm, MenuDaGradeComAtalhosEEmpresaOculta)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAjustarPorcEncargo"));
    auto *processo = qobject_cast<TnDMPowerParam *>(dm.get());
    ASSERT_TRUE(processo);
    EXPECT_FALSE(processo->Param(QStringLiteral("pCodigoEmpresa"))->Visible());
    TnFrmPowerParam form(processo);
    std::unique_ptr<QMenu> menu(form.MenuAcoes());
    ASSERT_TRUE(menu);
    QStringList itens;
    for (QAction *a : menu->actions())
        itens << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text() + QLatin1Char('|') + a->shortcut().toString(QKeySequence::PortableText));
    EXPECT_EQ(itens, QStringList({QStringLiteral("Gravar os Lançamentos|F4"),
                                  QStringLiteral("Cancelar os Lançamentos|Shift+Esc"), QStringLiteral("-"),
                                  QStringLiteral("Marcar Todos Para Excluir|"),
                                  QStringLiteral("Marcar Todos Para Sim (incluir/alterar)|"),
                                  QStringLiteral("Marcar Todos Para Não|")}));
}
