/*
 * Sets up a chart lookup's columns both at creation and before a form is configured, and rewrites
 * the description of a synced row into one composed text of classification, marker and
 * description. The row is found by primary key and edited with the dataset's post handlers
 * detached, so the composed text is written only for display.
 */
#include "TnDCPlano.h"

#include "NutilCDS.h"
#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"

TnDCPlano::TnDCPlano(TnDeclaracaoTabela declaracao, TnColunasPlano colunas, QObject *parent)
    : TnDMTabela(std::move(declaracao), parent), FColunas(std::move(colunas))
{
}

void TnDCPlano::DataModuleCreate()
{
    TnDMTabela::DataModuleCreate();
    ConfigurarColunas();
}

void TnDCPlano::AntesConfigurar(QObject *form)
{
    TnDMTabela::AntesConfigurar(form);
    ConfigurarColunas();
}

void TnDCPlano::ConfigurarColunas()
{
    Definir(FColunas.Descricao).Rotulo = QStringLiteral("Classificação / Descrição");
    TnDefinicaoCampo &tipo = Definir(FColunas.Tipo);
    tipo.Rotulo = QStringLiteral("S/A");
    // The list shows "S" for value 1 and a blank for 2, so only synthetic rows carry a marker.
    tipo.Lista = QStringLiteral("S=1; =2");
    Definir(FColunas.Classificacao).Visivel = false;
    Definir(QStringLiteral("CODIGOEMPRESA")).Visivel = false;
    // With the dataset open its fields already exist, so each one found gets its definition
    // applied now; a closed dataset stops here.
    TnClientDataSet *ds = nClientDataSet();
    if (!ds->Active())
        return;
    for (const QString &campo : {FColunas.Descricao, FColunas.Tipo, FColunas.Classificacao, QStringLiteral("CODIGOEMPRESA")})
        if (TnField *f = ds->FindField(campo))
            Definir(campo).AplicarAoCampo(f);
}

void TnDCPlano::SincroCopiarDados(TnClientDataSet *origem)
{
    TnDMTabela::SincroCopiarDados(origem);
    TnClientDataSet *ds = nClientDataSet();
    const QStringList chave = Nutildb::SepararCampos(ChavePrimaria());
    QVariantList valores;
    for (const QString &n : chave)
        valores << origem->FieldByName(n)->Value();
    // A single key field is located by one value, a compound key by a list of values; a row not
    // found leaves nothing to rewrite.
    if (!ds->Locate(chave.join(QLatin1Char(';')), valores.size() == 1 ? valores.first() : QVariant(valores)))
        return;
    // Classification "1.02", type 2 and description "Caixa" give "1.02  .  Caixa"; type 1 puts a
    // blank where the dot is.
    const QString texto = origem->FieldByName(FColunas.Classificacao)->AsString() + QStringLiteral("  ")
                          + (origem->FieldByName(FColunas.Tipo)->AsInteger() == 2 ? QStringLiteral(".")
                                                                                    : QStringLiteral(" "))
                          + QStringLiteral("  ") + origem->FieldByName(FColunas.Descricao)->AsString();
    // Shown only: the lookup's own checks and writing stay out of it.
    auto antes = ds->BeforePost;
    auto depois = ds->AfterPost;
    ds->BeforePost = nullptr;
    ds->AfterPost = nullptr;
    try {
        ds->Edit();
        ds->FieldByName(FColunas.Descricao)->SetAsString(texto);
        ds->Post();
    } catch (...) {
        ds->Cancel();
        ds->BeforePost = antes;
        ds->AfterPost = depois;
        throw;
    }
    ds->BeforePost = antes;
    ds->AfterPost = depois;
    // Merging the change log keeps the composed text from standing as a pending change.
    ds->MergeChangeLog();
}
