/*
 * Builds actions that have no menu entry of their own, and shapes the chart-of-accounts lookups.
 * ConfigurarColunasPlano records captions, a value list and hidden columns as field definitions,
 * and applies them at once only when the dataset is already open. CopiarDescricaoPlano finds the
 * lookup's row with the same primary key as a saved maintenance row. It then rewrites that row's
 * description with the composed text, while the lookup's post handlers are switched off.
 */
#include "VexaPkPbAcoes.h"

#include "NutilCDS.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDefinicaoCampo.h"

namespace VexaPkPbAcoes {

TnAction *NovaAcaoSemMenu(TnActionList &lista, const TnDM *classe, const TnNotifyAction &onExecute,
                          const QString &categoria, const QString &caption, int menuIndex)
{
    TnAction *a = lista.NovaAction(classe, onExecute);
    a->Category = categoria;
    a->Caption = caption;
    a->MenuIndex = menuIndex;
    a->CriarMenu = false;
    a->SetControlaDireito(false);
    return a;
}

void ConfigurarColunasPlano(TnDMClientDataSet &dm, const QString &campoDescricao, const QString &campoTipo,
                            const QString &campoClassificacao)
{
    dm.Definir(campoDescricao).Rotulo = QStringLiteral("Classificação / Descrição");
    TnDefinicaoCampo &tipo = dm.Definir(campoTipo);
    tipo.Rotulo = QStringLiteral("S/A");
    // Kind 1 shows "S" and kind 2 an empty label; the composed description of CopiarDescricaoPlano
    // marks kind 2 with "." instead.
    tipo.Lista = QStringLiteral("S=1; =2");
    dm.Definir(campoClassificacao).Visivel = false;
    dm.Definir(QStringLiteral("CODIGOEMPRESA")).Visivel = false;
    TnClientDataSet *ds = dm.nClientDataSet();
    // A closed dataset has no fields yet, so only the definitions are recorded; with an open one
    // they are applied now, skipping any column the dataset lacks.
    if (!ds->Active())
        return;
    for (const QString &campo : {campoDescricao, campoTipo, campoClassificacao, QStringLiteral("CODIGOEMPRESA")})
        if (TnField *f = ds->FindField(campo))
            dm.Definir(campo).AplicarAoCampo(f);
}

void CopiarDescricaoPlano(TnDMClientDataSet &dm, TnClientDataSet *origem, const QString &campoDescricao,
                          const QString &campoTipo, const QString &campoClassificacao)
{
    TnClientDataSet *ds = dm.nClientDataSet();
    const QStringList chave = Nutildb::SepararCampos(dm.ChavePrimaria());
    QVariantList valores;
    for (const QString &n : chave)
        valores << origem->FieldByName(n)->Value();
    // A single-column key passes its value alone and a compound key passes the list, with the
    // names joined by ";". When no row matches, nothing changes.
    if (!ds->Locate(chave.join(QLatin1Char(';')), valores.size() == 1 ? valores.first() : QVariant(valores)))
        return;
    // Classification "1.01", kind 2 and description "Caixa" give "1.01  .  Caixa"; any other kind
    // puts a space where the dot would be.
    const QString texto = origem->FieldByName(campoClassificacao)->AsString() + QStringLiteral("  ")
                          + (origem->FieldByName(campoTipo)->AsInteger() == 2 ? QStringLiteral(".")
                                                                               : QStringLiteral(" "))
                          + QStringLiteral("  ") + origem->FieldByName(campoDescricao)->AsString();
    // Shown only: the lookup's own checks and writing stay out of it.
    auto antes = ds->BeforePost;
    auto depois = ds->AfterPost;
    ds->BeforePost = nullptr;
    ds->AfterPost = nullptr;
    try {
        ds->Edit();
        ds->FieldByName(campoDescricao)->SetAsString(texto);
        ds->Post();
    } catch (...) {
        ds->Cancel();
        ds->BeforePost = antes;
        ds->AfterPost = depois;
        throw;
    }
    ds->BeforePost = antes;
    ds->AfterPost = depois;
    // Folds the edit into the dataset's data so the shown text does not stay as a pending change.
    ds->MergeChangeLog();
}

} // namespace VexaPkPbAcoes
