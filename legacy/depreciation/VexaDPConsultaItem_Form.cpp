// The desktop's part of the item query: the red "Baixa Parcial" mark on the tab
// row, shown while the item list is the page in view and its current item is
// partly written off (the rows drawn in the written-off colour).

#include "NextensaoForm.h"
#include "TnDMPowerParamGrid.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "VexaDPConsultaItem_U.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

VEXA_EXTENSAO_FORM(TVexaDPConsultaItem, [](TVexaDPConsultaItem &, QObject *form) {
    auto *f = qobject_cast<TnFrmPowerParam *>(form);
    if (!f || !f->Abas() || f->Abas()->cornerWidget(Qt::TopRightCorner))
        return;
    auto *marca = new QLabel(QStringLiteral("Baixa Parcial"), f->Abas());
    marca->setObjectName(QStringLiteral("pnlBaixaParcial"));
    marca->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; padding: 0 6px; }"));
    f->Abas()->setCornerWidget(marca, Qt::TopRightCorner);
    marca->hide();
    // The grids are made once the form is configured: the mark follows the list's
    // current row from then on.
    QTimer::singleShot(0, marca, [f, marca] {
        const QList<QTableView *> grades = f->Grades();
        TnGradeDataSet *modelo = f->ModeloGrade(0);
        if (grades.isEmpty() || !modelo)
            return;
        QPointer<QTableView> lista = grades.first();
        const auto atualizar = [f, marca, lista, modelo] {
            const int linha = lista && lista->selectionModel() ? lista->selectionModel()->currentIndex().row() : -1;
            marca->setVisible(lista && f->Abas()->currentWidget() && f->Abas()->currentWidget()->isAncestorOf(lista)
                              && linha >= 0 && linha < modelo->LinhasDados() && modelo->Estilo(linha) == elBaixado);
        };
        QObject::connect(lista->selectionModel(), &QItemSelectionModel::currentRowChanged, marca, atualizar);
        QObject::connect(modelo, &QAbstractItemModel::modelReset, marca, atualizar);
        QObject::connect(f->Abas(), &QTabWidget::currentChanged, marca, atualizar);
    });
});
