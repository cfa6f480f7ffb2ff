/*
 * Keeps one history-complement control per field of a form model, each a direct QObject child of
 * the form, so the form's children serve as the list of controls. Controle checks the field
 * against the form's editors and reuses an existing control. InserirMarcador writes the new text
 * through the form's DefinirTexto, so the form's edit step and field rules apply.
 */
#include "TnFraCtrlDBHistorio.h"

#include "EnErro.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnFormModelo.h"

TnFraCtrlDBHistorio::TnFraCtrlDBHistorio(TnFormModelo *form, const QString &campo)
    : QObject(form), FForm(form), FCampo(campo)
{
    setObjectName(QStringLiteral("fraHist") + campo);
}

TnFraCtrlDBHistorio *TnFraCtrlDBHistorio::Controle(QObject *form, const QString &campo)
{
    auto *modelo = qobject_cast<TnFormModelo *>(form);
    const TnEditorModelo *e = modelo ? modelo->Editor(campo) : nullptr;
    if (!e)
        throw EnErro(QStringLiteral("Campo de histórico inexistente no formulário: %1").arg(campo));
    // Matched on the editor's own field name rather than the text passed in, so one field always
    // maps to the same stored control.
    for (TnFraCtrlDBHistorio *c : Controles(modelo))
        if (c->FCampo == e->Campo)
            return c;
    return new TnFraCtrlDBHistorio(modelo, e->Campo);
}

QList<TnFraCtrlDBHistorio *> TnFraCtrlDBHistorio::Controles(const TnFormModelo *form)
{
    return form->findChildren<TnFraCtrlDBHistorio *>(Qt::FindDirectChildrenOnly);
}

const QStringList &TnFraCtrlDBHistorio::Marcadores()
{
    static const QStringList m = {QStringLiteral("[DATA]"), QStringLiteral("[COMPET]"), QStringLiteral("[DESCRBEM]"),
                                  QStringLiteral("[DESCRCONTACTB]")};
    return m;
}

QString TnFraCtrlDBHistorio::MarcadorDoItem(const QString &item)
{
    // "Período (Mês/Ano) [COMPET]" gives "[COMPET]"; an item with no "[" is returned whole.
    const qsizetype i = item.lastIndexOf(QLatin1Char('['));
    return i < 0 ? item : item.mid(i);
}

void TnFraCtrlDBHistorio::SetOnGetHistorico(std::function<QString()> handler)
{
    FOnGetHistorico = std::move(handler);
}

void TnFraCtrlDBHistorio::SetHistorio(const QString &texto)
{
    FHistorio = texto;
    Q_EMIT Mudou();
}

void TnFraCtrlDBHistorio::AtualizarHistorio()
{
    if (FOnGetHistorico)
        SetHistorio(FOnGetHistorico());
}

int TnFraCtrlDBHistorio::InserirMarcador(const QString &marcador, int posicao)
{
    TnClientDataSet *ds = FForm->DataSet();
    // An inactive dataset, or an empty one that is only browsing, has no row to read, so the text
    // starts empty.
    const QString atual = ds->Active() && !(ds->IsEmpty() && ds->State() == dsBrowse)
                              ? ds->FieldByName(FCampo)->AsString()
                              : QString();
    const int p = qBound(0, posicao, int(atual.size()));
    // When the field refuses the text, the caller's position comes back unchanged and the cursor
    // stays put.
    if (!FForm->DefinirTexto(FCampo, atual.left(p) + marcador + atual.mid(p)))
        return posicao;
    return p + int(marcador.size());
}
