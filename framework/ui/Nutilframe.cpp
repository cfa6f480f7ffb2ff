/*
 * Builds a field panel over a dataset inside any container, with a form model that the panel owns.
 * It also lines up the field labels of every panel in a container. Last, it recomputes a field's
 * display label from its module's definition, then the dictionary, then the field name.
 */
#include "Nutilframe.h"

#include "Nutildicionario.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "TnFormModelo.h"
#include "TnFrmVisDataSet.h"

#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Nutilframe {

namespace {

// A field's label ("lbl" + field), not a history's text below an editor.
bool EhRotulo(const QLabel *l)
{
    // Names starting with "lblHist" also start with "lbl", so the second test is what keeps
    // history texts out of the width alignment.
    return l->objectName().startsWith(QLatin1String("lbl")) && !l->objectName().startsWith(QLatin1String("lblHist"));
}

} // namespace

TnPainelCampos *CriarControlsFraFields(TnClientDataSet *ds, QWidget *container)
{
    auto *scroll = qobject_cast<QScrollArea *>(container);
    // A scroll area gets no parent here because `setWidget` below takes the panel. The model is
    // parented to the panel on the next lines, so it is deleted with the panel.
    auto *painel = new TnPainelCampos(new TnFormModelo(ds), scroll ? nullptr : container);
    painel->setObjectName(QStringLiteral("fraFields"));
    painel->Modelo()->setParent(painel);
    if (scroll) {
        scroll->setWidgetResizable(true);
        scroll->setWidget(painel);
    } else if (QLayout *l = container->layout()) {
        l->addWidget(painel);
    } else {
        (new QVBoxLayout(container))->addWidget(painel);
    }
    return painel;
}

void AlinharControlsFraFields(QWidget *container)
{
    // This works in two passes: first the widest label hint across every panel, then that width as
    // each label's minimum. That way the editors of separate panels start in one column.
    const QList<TnPainelCampos *> paineis = container->findChildren<TnPainelCampos *>();
    int largura = 0;
    for (TnPainelCampos *p : paineis)
        for (QLabel *l : p->findChildren<QLabel *>())
            if (EhRotulo(l))
                largura = qMax(largura, l->sizeHint().width());
    for (TnPainelCampos *p : paineis)
        for (QLabel *l : p->findChildren<QLabel *>())
            if (EhRotulo(l))
                l->setMinimumWidth(largura);
}

void CorrigirDisplayLabel(TnField *campo)
{
    const QString nome = campo->FieldName();
    const TnDefinicaoCampo *def = nullptr;
    // The definition is looked up in the module that parents the dataset. A field with no dataset,
    // or whose dataset's parent is not a TnDMClientDataSet, goes to the dictionary under its own
    // name.
    if (auto *dm = qobject_cast<TnDMClientDataSet *>(campo->DataSet() ? campo->DataSet()->parent() : nullptr))
        def = dm->Definicao(nome);
    if (def && !def->Rotulo.isEmpty()) {
        campo->SetDisplayLabel(def->Rotulo);
        return;
    }
    const TnEntradaDicionario *e = Nutildicionario::Entrada(def && !def->Dicionario.isEmpty() ? def->Dicionario : nome);
    if (e && !e->Rotulo.isEmpty()) {
        campo->SetDisplayLabel(e->Rotulo);
        return;
    }
    // For example, "valorTotal" becomes "Valortotal". An empty name stays empty.
    campo->SetDisplayLabel(nome.isEmpty() ? nome : nome.left(1).toUpper() + nome.mid(1).toLower());
}

} // namespace Nutilframe
