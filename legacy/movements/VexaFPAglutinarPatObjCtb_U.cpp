// The desktop's part of the item merge: the account editor of the panel (asset
// accounts only) and, under the item grid, the strip with the summary of the
// quantities and values listed.

#include "NextensaoForm.h"
#include "Nmodos.h"
#include "TnClientDataSet.h"
#include "TnControleContaCtb.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "TnPowerParam.h"
#include "VexaDPAglutinarPatObjCtb_U.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

VEXA_EXTENSAO_FORM(TVexaDPAglutinarPatObjCtb, [](TVexaDPAglutinarPatObjCtb &dp, QObject *form) {
    auto *f = qobject_cast<TnFrmPowerParam *>(form);
    // Cloud mode, a form of another kind, or a form that already has the summary grid gets
    // nothing, so a second call adds neither the editor nor the strip again.
    if (Nmodos::EhCloud() || !f || f->findChild<QTableView *>(QStringLiteral("nDBGridResumo")))
        return;
    // The account editor is set up before the layout check below, so it stays even when the strip
    // cannot be placed.
    auto *conta = new TnControleContaCtb(&dp);
    conta->SetEhControlePatrimonial(true);
    conta->SetEhProcesso(true);
    conta->SetContaCtbProcesso(dp.Param(QStringLiteral("pContaCtb")));
    conta->CriarControleConta();

    // The strip goes into the splitter that holds the tabs; a form whose tabs have another parent
    // gets no strip.
    auto *area = f->Abas() ? qobject_cast<QSplitter *>(f->Abas()->parentWidget()) : nullptr;
    if (!area)
        return;
    auto *faixa = new QWidget(area);
    // The 42 pixels leave room for the 20-pixel header and one 20-pixel row set below, plus 2.
    faixa->setFixedHeight(42);
    auto *linha = new QHBoxLayout(faixa);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addStretch();
    auto *grade = new QTableView(faixa);
    grade->setObjectName(QStringLiteral("nDBGridResumo"));
    auto *modelo = new TnGradeDataSet(&dp.nDBGridResumo, grade);
    grade->setModel(modelo);
    modelo->Recarregar();
    // The summary follows every recount.
    dp.cdsResumo->AfterPost = [modelo = QPointer<TnGradeDataSet>(modelo)](TnClientDataSet *) {
        if (modelo)
            modelo->Recarregar();
    };
    grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grade->horizontalHeader()->setFixedHeight(20);
    grade->verticalHeader()->setDefaultSectionSize(20);
    grade->setToolTip(QStringLiteral("Resumo das quantidades e valores"));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->verticalHeader()->hide();
    grade->setStyleSheet(QStringLiteral("QTableView { background: palette(button); }"));
    QFont negrito = grade->font();
    negrito.setBold(true);
    grade->setFont(negrito);
    grade->horizontalHeader()->setDefaultSectionSize(130);
    // Two 130-pixel columns plus 10 make the grid 270 pixels wide.
    grade->setFixedWidth(grade->horizontalHeader()->defaultSectionSize() * 2 + 10);
    linha->addWidget(grade);
    // Inserted just after the tabs in the splitter, which places it below them.
    area->insertWidget(area->indexOf(f->Abas()) + 1, faixa);
});
