/*
 * Builds a grid process around one dataset: the constructor finds or creates the component named
 * "nClientDataSet", binds the grid model and nDatasource to it and collects the declared total
 * columns. Export calls one exporter shared by all instances, which SetExportador swaps. Save and
 * cancel run their virtual handlers inside a guard that restores the pending mark when a handler
 * throws.
 */
#include "TnDMPowerParamGrid.h"

#include "EnErro.h"
#include "TnClientDataSet.h"

namespace {
// The exporter is a function-local static, so it is built on first use and stays empty until
// SetExportador installs one.
TnExportadorGrid &Exportador()
{
    static TnExportadorGrid f;
    return f;
}
} // namespace

TnDMPowerParamGrid::TnDMPowerParamGrid(QObject *parent) : TnDMPowerParamGrid(TnDeclaracaoProcesso(), parent) {}

TnDMPowerParamGrid::TnDMPowerParamGrid(TnDeclaracaoProcesso declaracao, QObject *parent)
    : TnDMPowerParam(std::move(declaracao), parent), nClientDataSet(nullptr)
{
    const QString nome = QStringLiteral("nClientDataSet");
    for (const TnResultado &r : Declaracao().Resultados)
        if (r.Nome == nome) {
            // qobject_cast yields null when the object is not a TnClientDataSet, and the check
            // below treats that as no dataset.
            nClientDataSet = qobject_cast<TnClientDataSet *>(Objetos(nome));
            for (const TnColunaResultado &c : r.Colunas)
                if (c.Total)
                    nDBGrid.CamposTotal << c.Nome;
        }
    // A fresh dataset, owned by this process as its Qt parent, is registered under the same name
    // so Objetos finds it later.
    if (!nClientDataSet) {
        nClientDataSet = new TnClientDataSet(this);
        nClientDataSet->setObjectName(nome);
        AddObjeto(nome, nClientDataSet);
    }
    nDBGrid.DataSet = nClientDataSet;
    nDatasource.DataSet = nClientDataSet;
    nDatasource.Name = QStringLiteral("nDatasource");
    // A grid process shows what it reads: its run writes nothing, and the
    // runner gives it a read transaction (a process that writes says so).
    Opcoes.insert(QStringLiteral("SomenteLeitura"), true);
}

TnDMPowerParamGrid::~TnDMPowerParamGrid() = default;

void TnDMPowerParamGrid::SetAutoSizeField(const QString &nomeCampo)
{
    // An unknown name leaves AutoSizeField unchanged.
    if (nClientDataSet->FindField(nomeCampo))
        nDBGrid.AutoSizeField = nClientDataSet->FindField(nomeCampo)->FieldName();
}

void TnDMPowerParamGrid::ExportarGridClick(QObject *)
{
    if (!nDatasource.DataSet)
        throw EnErro(QStringLiteral("Não há dados para exportar."));
    if (!Exportador())
        throw EnErro(QStringLiteral("A exportação da grade não está disponível neste modo."));
    Exportador()(this, nDatasource.DataSet);
}

TnExportadorGrid TnDMPowerParamGrid::SetExportador(TnExportadorGrid exportador)
{
    TnExportadorGrid anterior = std::move(Exportador());
    Exportador() = std::move(exportador);
    return anterior;
}

void TnDMPowerParamGrid::SetActionGravar(const QString &caption)
{
    // An existing action is only re-captioned, so repeated calls never add a second one.
    TnAction *a = ActionsForm().Find(QStringLiteral("actGravar"));
    if (!a) {
        a = AddAction(new TnAction());
        a->Name = QStringLiteral("actGravar");
        a->SetControlaDireito(false);
        a->OnExecute = [this](TnAction *s) { MantendoMarcaSeFalhar([&] { actGravarExecute(s); }); };
    }
    a->Caption = caption;
}

void TnDMPowerParamGrid::SetActionCancelar(const QString &caption)
{
    TnAction *a = ActionsForm().Find(QStringLiteral("actCancelar"));
    if (!a) {
        a = AddAction(new TnAction());
        a->Name = QStringLiteral("actCancelar");
        a->SetControlaDireito(false);
        a->OnExecute = [this](TnAction *s) { MantendoMarcaSeFalhar([&] { actCancelarExecute(s); }); };
    }
    a->Caption = caption;
}

void TnDMPowerParamGrid::MantendoMarcaSeFalhar(const std::function<void()> &acao)
{
    // A save or a cancel that fails stored or undid nothing: the grid's edits
    // still wait.
    const bool antes = FTemAlteracao;
    // Example: the mark is true and the handler clears it, then throws; the catch puts back true
    // and rethrows to the action's caller.
    try {
        acao();
    } catch (...) {
        FTemAlteracao = antes;
        throw;
    }
}

void TnDMPowerParamGrid::actGravarExecute(TnAction *)
{
    FTemAlteracao = false;
}

void TnDMPowerParamGrid::actCancelarExecute(TnAction *)
{
    FTemAlteracao = false;
}
