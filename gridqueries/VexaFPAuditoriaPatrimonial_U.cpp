/*
 * A form for the patrimonial audit that shows each published audit dataset as a level of the
 * banded grid and opens the record behind a finding. The process runs the hidden action
 * actConfigurarCxGrid by name; on the live form it hides every level, then for each kind in Niveis
 * either rebinds the view named after the dataset's caption or creates a tab whose data source
 * belongs to the process, and finally shows only the chosen kind when exactly one is ticked. A
 * double click and the open button both go through nActAbrirCadastroExecute, which matches the
 * focused view's name to a kind.
 */
#include "VexaFPAuditoriaPatrimonial_U.h"

#include "NacaoAbrir.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutilformprocesso.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnConfigGridDataSet.h"
#include "TnDMPowerParamcxGrid.h"
#include "TnField.h"
#include "TnGerentecxGrid.h"
#include "TnPowerParam.h"

#include <QPointer>

namespace NvisaoAuditoria {

// The audit kinds as the form knows them: code, published dataset, whether its
// findings open the accounting table (by company and account) instead of the asset.
struct TNivelAuditoria {
    int Codigo;
    const char *DataSet;
    bool TabelaCtb = false;
};
// Six kinds; only kind 8 opens the accounting table.
const TNivelAuditoria Niveis[] = {
    {2, "cdsCentroCusto"}, {3, "cdsLocalFisico"},     {5, "cdsSaldoAnterior"},
    {6, "cdsContasBem"},   {7, "cdsDocFiscalCompra"}, {8, "cdsContasCtbEncargo", true},
};

// A data source of a level, kept with the process whose grid manager holds the view.
class TFonteNivel : public QObject {
public:
    explicit TFonteNivel(QObject *dono) : QObject(dono) {}
    // The data source lives as long as the process that owns this object, not as long as the form.
    TnDatasource Fonte;
};

std::unique_ptr<TnActAbrirCadastro> AcaoAbrir(const QString &nome, bool visivel)
{
    auto a = NacaoAbrir::AbrirCadastroRelacionado(nome);
    // Only the visible action gets a toolbar button the user can see; the two hidden ones are just
    // targets.
    a->Visible = visivel;
    return a;
}

TnClientDataSet *DataSetPublicado(TnDMPowerParam *dm, const TNivelAuditoria &n)
{
    return qobject_cast<TnClientDataSet *>(dm->Objetos(QLatin1String(n.DataSet)));
}

// The views named as the caption makes a name (case ignored), in creation order.
QList<TnDetalhecxGrid *> ViewsDoCaption(TnGerentecxGrid *gerente, const QString &caption)
{
    // The compare ignores case, and a view created again under the same caption is matched too.
    const QString nome = Nutil::ConvertCaptionEmNome(caption, 0);
    QList<TnDetalhecxGrid *> r;
    for (TnDetalhecxGrid *v : gerente->Views())
        if (v->Name().compare(nome, Qt::CaseInsensitive) == 0)
            r << v;
    return r;
}

// Every column in one unnamed band.
void UmaBanda(TnDetalhecxGrid *view)
{
    view->LimparBandas();
    // The loop walks a copy of the column list taken before any band is set.
    for (const TnColunacxGrid &c : std::vector<TnColunacxGrid>(view->Colunas()))
        view->SetarBandaField(c.Campo, QString());
}

bool ColunasOcultas(TnClientDataSet *ds)
{
    const TnConfigGridDataSet *c = TnConfigGridDataSet::Existente(ds);
    // A dataset with no grid configuration counts as not creating hidden columns.
    return c && c->GridOptions.Contem(goCriarColunasOcultas);
}

// The kind the user chose: the code ticked when exactly one is, otherwise 0 (all).
int AuditoriaEscolhida(TnPowerParam *painel)
{
    QStringList codigos;
    for (const QString &c : painel->Param(QStringLiteral("pAuditoria"))->AsString().split(QLatin1Char(';')))
        if (!c.trimmed().isEmpty())
            codigos << c.trimmed();
    // For example "3" gives 3, " ;5; " gives 5, "2;3" gives 0 and a non-number gives 0.
    return codigos.size() == 1 ? int(Nutil::StrToIntDef(codigos.first(), 0)) : 0;
}

} // namespace NvisaoAuditoria

TVexaFPAuditoriaPatrimonial::TVexaFPAuditoriaPatrimonial(TnDMPowerParamcxGrid *dm, QWidget *pai)
    : TnFrmPowerParamCxGrid(dm, pai),
      nActAbrirCadastro(NvisaoAuditoria::AcaoAbrir(QStringLiteral("nActAbrirCadastro"), true)),
      nActPatBem(NvisaoAuditoria::AcaoAbrir(QStringLiteral("nActPatBem"), false)),
      nActPatTabelaCtb(NvisaoAuditoria::AcaoAbrir(QStringLiteral("nActPatTabelaCtb"), false))
{
    nActAbrirCadastro->OnExecute = [this](TnAction *sender) { nActAbrirCadastroExecute(sender); };
    nActPatBem->ClasseAbrir = QStringLiteral("TVexaDMPatBem");
    // The asset register is opened by CodigoBem; the accounting table by company and account.
    nActPatBem->CamposMestre = nActPatBem->CamposDetalhe = QStringLiteral("CodigoBem");
    nActPatTabelaCtb->ClasseAbrir = QStringLiteral("TVexaDMPATTABELACTB");
    nActPatTabelaCtb->CamposMestre = nActPatTabelaCtb->CamposDetalhe = QStringLiteral("CodigoEmpresa;ContaCtb");
}

TVexaFPAuditoriaPatrimonial::~TVexaFPAuditoriaPatrimonial() = default;

void TVexaFPAuditoriaPatrimonial::Configurar()
{
    TnFrmPowerParamCxGrid::Configurar();
    // The three open actions get tool buttons.
    for (TnActAbrirCadastro *a : {nActAbrirCadastro.get(), nActPatBem.get(), nActPatTabelaCtb.get()})
        CriarToolButton(a, 0);
}

void TVexaFPAuditoriaPatrimonial::ConfigurarGerente()
{
    TnFrmPowerParamCxGrid::ConfigurarGerente();
    TnDMPowerParamcxGrid *dm = GetDMPower();
    if (!dm)
        return;
    // The process runs it by name after each run; one action however many forms showed it.
    TnAction *acao = dm->ActionsForm().Find(QStringLiteral("actConfigurarCxGrid"));
    if (!acao) {
        acao = dm->AddAction(new TnAction());
        acao->Name = QStringLiteral("actConfigurarCxGrid");
        acao->Caption = QStringLiteral("actConfigurarCxGrid");
        acao->Visible = false;
        acao->SetControlaDireito(false);
    }
    acao->OnExecute = [form = QPointer<TVexaFPAuditoriaPatrimonial>(this)](TnAction *) {
        if (form)
            form->actConfigurarCxGridExecute();
    };
    // In cloud mode the process's own data source is left without a dataset.
    if (Nmodos::EhCloud())
        dm->nDatasource.DataSet = nullptr;
}

void TVexaFPAuditoriaPatrimonial::actConfigurarCxGridExecute()
{
    TnDMPowerParamcxGrid *dm = GetDMPower();
    TnGerentecxGrid *gerente = GetGerenteGrid();
    if (!dm || !gerente)
        return;
    // Every level is hidden first, so only the six kinds below come back.
    for (TnDetalhecxGrid *v : gerente->ViewsNivel())
        v->SetNivelVisivel(false);
    for (const auto &n : NvisaoAuditoria::Niveis) {
        TnClientDataSet *ds = NvisaoAuditoria::DataSetPublicado(dm, n);
        const QList<TnDetalhecxGrid *> achadas = NvisaoAuditoria::ViewsDoCaption(gerente, ds->Caption);
        // With several views of the same name, the one created last is rebound.
        TnDetalhecxGrid *view = achadas.isEmpty() ? nullptr : achadas.last();
        if (view) {
            view->SetNivelVisivel(false);
            view->DataSource()->DataSet = ds;
            // The detail is configured with hidden columns only when the dataset's grid options
            // ask for them.
            if (TnDetalhecxGrid *detalhe = gerente->GetDetalhes(ds->Caption.trimmed()))
                detalhe->ConfigurarGridFields(true, NvisaoAuditoria::ColunasOcultas(ds));
            NvisaoAuditoria::UmaBanda(view);
            view->SetNivelVisivel(true);
        } else {
            // Owned by the process, so the data source outlives this form and is reused by later
            // forms.
            auto *fonte = new NvisaoAuditoria::TFonteNivel(dm);
            fonte->Fonte.DataSet = ds;
            fonte->Fonte.Name = QLatin1String(n.DataSet);
            view = gerente->CriarTabSheetBanded(ds->Caption, &fonte->Fonte);
            view->ConfigurarGridFields(true, NvisaoAuditoria::ColunasOcultas(ds));
            // Double-clicking a finding opens its record as the toolbar action does.
            view->Grade.OnDblClick = [form = QPointer<TVexaFPAuditoriaPatrimonial>(this)] {
                if (form)
                    form->nActAbrirCadastroExecute(form->nActAbrirCadastro.get());
            };
            NvisaoAuditoria::UmaBanda(view);
        }
        // Each audit's title row heads its findings.
        view->Grade.EstiloLinha = [](TnClientDataSet *linha) {
            // Datasets without the FlagTitulo column show every row normally.
            const TnField *f = linha->FindField(QStringLiteral("FlagTitulo"));
            return f && f->AsInteger() == 1 ? elTituloDestacado : elNormal;
        };
    }
    const int escolhida =
        NvisaoAuditoria::AuditoriaEscolhida(qobject_cast<TnPowerParam *>(dm->Objetos(QStringLiteral("npqPowerParam"))));
    // With 0 every level made visible above stays visible; otherwise only the views of the chosen
    // kind are shown.
    if (escolhida != 0)
        for (const auto &n : NvisaoAuditoria::Niveis)
            for (TnDetalhecxGrid *v :
                 NvisaoAuditoria::ViewsDoCaption(gerente, NvisaoAuditoria::DataSetPublicado(dm, n)->Caption))
                v->SetNivelVisivel(escolhida == n.Codigo);
    Atualizar();
}

void TVexaFPAuditoriaPatrimonial::nActAbrirCadastroExecute(TnAction *)
{
    TnDMPowerParamcxGrid *dm = GetDMPower();
    TnGerentecxGrid *gerente = GetGerenteGrid();
    TnDetalhecxGrid *focada = gerente ? gerente->FocusedView() : nullptr;
    if (!focada)
        return;
    for (const auto &n : NvisaoAuditoria::Niveis) {
        TnClientDataSet *ds = NvisaoAuditoria::DataSetPublicado(dm, n);
        // The focused view's name is matched to a kind; a view of no kind opens nothing.
        if (focada->Name() != Nutil::ConvertCaptionEmNome(ds->Caption, 0))
            continue;
        TnActAbrirCadastro *acao = n.TabelaCtb ? nActPatTabelaCtb.get() : nActPatBem.get();
        // The action reads its keys from this dataset's current row, the finding under the cursor.
        acao->Mestre = ds;
        acao->ExecuteLocal = true;
        acao->Execute();
        return;
    }
}

namespace NvisaoAuditoria {

// Registers the form class by name on load and removes it on unload.
struct TRegistroFormAuditoria {
    TRegistroFormAuditoria()
    {
        Nutilformprocesso::RegistrarClasseFormProcesso<TVexaFPAuditoriaPatrimonial, TnDMPowerParamcxGrid>(
            QStringLiteral("TVexaFPAuditoriaPatrimonial"));
    }
    ~TRegistroFormAuditoria() { Nutilformprocesso::RemoverClasseFormProcesso(QStringLiteral("TVexaFPAuditoriaPatrimonial")); }
} RegistroFormAuditoria;

} // namespace NvisaoAuditoria
