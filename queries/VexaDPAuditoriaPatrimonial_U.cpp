/*
 * Runs a chosen set of asset-data audits for one company and lists each audit's findings in its
 * own grid dataset. The Tipos table drives everything: the constructor creates one result dataset
 * and one open-register action per entry. Executar empties them all and runs the ticked,
 * applicable audits in table order, and GerarAuditoria writes a title row followed by one row per
 * finding. The datasets are then registered by name and the grid configuration action is run.
 */
#include "VexaDPAuditoriaPatrimonial_U.h"

#include "EnParam.h"
#include "NacaoAbrir.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "TnConfigGridDataSet.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnUtilCFGPat.h"


VEXA_REGISTRAR_PROCESSO(TVexaDPAuditoriaPatrimonial);

namespace NauditoriaProcesso {

// The audit kinds, in the order they run whatever the order of the ticks.
struct TTipoAuditoria {
    // The value that the pAuditoria choice list gives this audit, such as "=2" for cost-centre
    // allocation; Executar looks it up among the ticked values.
    int Codigo;
    // The member of the data module that holds this audit's result, reached as this->*DataSet.
    TnClientDataSet *TVexaDPAuditoriaPatrimonial::*DataSet;
    // The dataset's object name, which is also the name it is registered under in
    // ExecutarActionConfigurarGrid.
    const char *Nome;
    const char *Caption;
    // The name of the action created for the dataset and listed in its Acoes.
    const char *Acao;
    // Makes the audit's checker for a company code.
    TAuditorPtr (*Auditor)(int codigoEmpresa);
    // Findings keyed by company and account instead of by asset.
    bool PorConta = false;
};

using P = TVexaDPAuditoriaPatrimonial;
using F = TVexaFactoryAuditoria;
// Only the last entry, the audit of the entries' ledger accounts, is keyed by account.
const TTipoAuditoria Tipos[] = {
    {2, &P::cdsCentroCusto, "cdsCentroCusto", "Alocação Por Centro de Custo", "nActPatBemCentroCusto",
     &F::AuditorValoresAlocadosCentroCusto},
    {3, &P::cdsLocalFisico, "cdsLocalFisico", "Alocação Por Local Físico", "nActPatBemLocalFisico",
     &F::AuditorValoresAlocadosLocalFisico},
    {5, &P::cdsSaldoAnterior, "cdsSaldoAnterior", "Saldos Anteriores", "nActPatBemSaldoAnterior",
     &F::AuditorSaldoAnterior},
    {6, &P::cdsContasBem, "cdsContasBem", "Contas Contábeis Débito Encargo no Bem", "nActPatBemContasBem",
     &F::AuditorContasPorBem},
    {7, &P::cdsDocFiscalCompra, "cdsDocFiscalCompra", "Documentos Fiscais Compra", "nActPatBemDocFiscalCompra",
     &F::AuditorDocumentosFiscaisCompra},
    {8, &P::cdsContasCtbEncargo, "cdsContasCtbEncargo", "Contas Contábeis dos Lançamentos", "nActPatTabelaCtbEncargo",
     &F::AuditorContasContabeisEncargo, true},
};

// Builds a result dataset owned by the data module, with a Cadastro column, the hidden key (the
// asset, or the company and account), the audit description and a hidden FlagTitulo.
TnClientDataSet *CriarResultado(TVexaDPAuditoriaPatrimonial *dono, const TTipoAuditoria &t)
{
    auto *ds = new TnClientDataSet(dono);
    ds->setObjectName(QLatin1String(t.Nome));
    ds->Caption = QString::fromUtf8(t.Caption);
    // These key columns receive the finding's key values in GerarAuditoria and serve as the master
    // fields of the open action.
    const QList<TnColunaResultado> chave =
        t.PorConta ? QList<TnColunaResultado>{{.Nome = QStringLiteral("CodigoEmpresa"), .Tipo = ftSmallint,
                                               .Visivel = false},
                                              {.Nome = QStringLiteral("ContaCtb"), .Tipo = ftLargeint,
                                               .Visivel = false}}
                   : QList<TnColunaResultado>{{.Nome = QStringLiteral("CodigoBem"), .Tipo = ftLargeint,
                                               .Visivel = false}};
    ds->DefinirColunas(QList<TnColunaResultado>{{.Nome = QStringLiteral("DataModule"), .Tamanho = 20,
                                                 .Rotulo = QStringLiteral("Cadastro")}}
                       + chave
                       + QList<TnColunaResultado>{{.Nome = QStringLiteral("DescricaoAuditoria"), .Tamanho = 400,
                                                   .Rotulo = QStringLiteral("Descrição da Auditoria")},
                                                  {.Nome = QStringLiteral("FlagTitulo"), .Tipo = ftInteger,
                                                   .Visivel = false}});
    ds->SetLogChanges(false);
    ds->CreateDataSet();
    // Row style comes from FlagTitulo, which is 1 on the title row and 2 on each finding.
    ds->CampoEstiloLinha = QStringLiteral("FlagTitulo");
    // The dataset's one action; VerificaExibirActGrid clears it on the desktop.
    ds->Acoes = QStringList{QLatin1String(t.Acao)};
    TnConfigGridDataSet::De(ds)->GridOptions = {
        goPermitirFiltro,      goTotalizarValores,      goPermitePaginacao,
        goColumnHidingEnabled, goGridReadOnly,          goCriarColunasOcultas,
        goMostrarExpandirDetalhesVazios, goCelulaAlturaAutomatica, goHeaderAulturaAutomatica};
    return ds;
}

// The action opens the asset register, or the ledger-account table for audits keyed by account, on
// the current row's key.
TnActAbrirCadastro *CriarAcaoAbrir(TVexaDPAuditoriaPatrimonial *dono, const TTipoAuditoria &t)
{
    // The action is taken out of its unique pointer; the constructor hands it to nActionList.
    TnActAbrirCadastro *a = NacaoAbrir::AbrirCadastroRelacionado(QLatin1String(t.Acao)).release();
    a->Dono = dono;
    a->Mestre = dono->*t.DataSet;
    a->ClasseAbrir = t.PorConta ? QStringLiteral("TVexaDMPATTABELACTB") : QStringLiteral("TVexaDMPATBEM");
    // Master and detail use the same field names.
    a->CamposMestre = a->CamposDetalhe = t.PorConta ? QStringLiteral("CodigoEmpresa;ContaCtb") : QStringLiteral("CodigoBem");
    return a;
}

// Leaves the dataset on its first row with its controls enabled, whatever happens.
struct TLiberarResultado {
    // Cancels a row left half-written when an exception leaves GerarAuditoria, so the dataset is
    // not left in insert or edit state.
    TnClientDataSet *DataSet;
    ~TLiberarResultado()
    {
        if (DataSet->State() == dsInsert || DataSet->State() == dsEdit)
            DataSet->Cancel();
        DataSet->First();
        DataSet->EnableControls();
    }
};

} // namespace NauditoriaProcesso

TVexaDPAuditoriaPatrimonial::TVexaDPAuditoriaPatrimonial(QObject *parent)
    : TnDMPowerParamcxGrid(
          {.Caption = QStringLiteral("Auditoria dos Dados Patrimoniais"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("50 Utilitários"),
                      .Caption = QStringLiteral("Auditoria dos Dados Patrimoniais"),
                      .Ordem = 120,
                      .Http = true}},
           // A company that is not a number would audit no company and show nothing wrong.
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                               {.Invalido = QStringLiteral("Empresa inválida: %1")}),
                          Nparametros::EscolhaMultipla(
                              &FParams.pAuditoria,
                              {.Alias = QStringLiteral("pAuditoria"),
                               .Caption = QStringLiteral("Auditoria"),
                               .Requerido = true,
                               .Lista = QStringLiteral(
                                   "Verificar Alocação Por Centro de Custo=2;Verificar Alocação Por Local Físico=3;"
                                   "Verificar Saldos Anteriores=5;Verificar Contas Contábeis débito Encargo no Bem=6;"
                                   "Documentos Fiscais Compra=7;Verificar Contas Contábeis dos Lançamentos=8;")})},
           .Form = QStringLiteral("TVexaFPAuditoriaPatrimonial")},
          parent)
{
    for (TnPowerParamItem *item : {Param(QStringLiteral("pCodigoEmpresa")), Param(QStringLiteral("pAuditoria"))})
        item->ParametroUsuario = true;
    // One dataset and one action per Tipos entry; the dataset comes first because CriarAcaoAbrir
    // reads it as the action's master.
    for (const auto &t : NauditoriaProcesso::Tipos) {
        this->*t.DataSet = NauditoriaProcesso::CriarResultado(this, t);
        nActionList.Add(NauditoriaProcesso::CriarAcaoAbrir(this, t));
    }
}

TVexaDPAuditoriaPatrimonial::~TVexaDPAuditoriaPatrimonial() = default;

void TVexaDPAuditoriaPatrimonial::DataModuleCreate()
{
    // The base setup runs first.
    TnDMPowerParamcxGrid::DataModuleCreate();
    // The first audit's dataset, cost-centre allocation, is registered as "dataset".
    AddObjeto(QStringLiteral("dataset"), cdsCentroCusto);
    VerificaExibirActGrid();
}

void TVexaDPAuditoriaPatrimonial::VerificaExibirActGrid()
{
    // On the desktop the view form opens the findings itself; the web client
    // offers the datasets' own actions.
    if (Nmodos::EhCloud())
        return;
    // Run from DataModuleCreate, after the constructor has created every dataset.
    for (const auto &t : NauditoriaProcesso::Tipos)
        (this->*t.DataSet)->Acoes.clear();
}

int TVexaDPAuditoriaPatrimonial::GetCodigoEmpresa() const
{
    // The company parameter converted to int.
    return int(FParams.pCodigoEmpresa);
}

void TVexaDPAuditoriaPatrimonial::LimparAuditoria()
{
    for (const auto &t : NauditoriaProcesso::Tipos)
        (this->*t.DataSet)->EmptyDataSet();
}

void TVexaDPAuditoriaPatrimonial::Executar()
{
    TnDMPowerParamcxGrid::Executar();
    // The ticked choices are copied before the run, so the checks below test this run's selection.
    FAuditoria = FParams.pAuditoria;
    const int empresa = GetCodigoEmpresa();
    // Sets the company on ControlePat before asking whether cost centres and locations are used.
    ControlePat().SetCodigoEmpresa(empresa);
    // Every dataset is emptied, including those of unticked audits, so no findings from an earlier
    // run remain.
    LimparAuditoria();
    for (const auto &t : NauditoriaProcesso::Tipos) {
        if (!FAuditoria.contains(QString::number(t.Codigo)))
            continue;
        // The cost-centre audit (2) and the location audit (3) are skipped when ControlePat
        // reports that they are not used, even if ticked.
        if ((t.Codigo == 2 && !ControlePat().UtilizaCentroCusto()) || (t.Codigo == 3 && !ControlePat().UtilizaLocalFisico()))
            continue;
        // The codes come from Tipos, so CriarAuditor always finds a checker here.
        GerarAuditoria(CriarAuditor(t.Codigo, empresa), this->*t.DataSet);
    }
    // A run that finds nothing says so, rather than leaving empty grids.
    bool achou = false;
    for (const auto &t : NauditoriaProcesso::Tipos)
        achou = achou || (this->*t.DataSet)->RecordCount() > 0;
    if (!achou)
        GetMsgTreeLista()->MsgTree(ntMsgInformacao, QStringLiteral("Nenhuma inconsistência encontrada."));
    // Runs on every path, including when nothing was found.
    ExecutarActionConfigurarGrid();
}

// Returns the checker of the first Tipos entry with that code, or nullptr for a code not in the
// table.
TAuditorPtr TVexaDPAuditoriaPatrimonial::CriarAuditor(int codigoAuditoria, int codigoEmpresa) const
{
    for (const auto &t : NauditoriaProcesso::Tipos)
        if (t.Codigo == codigoAuditoria)
            return t.Auditor(codigoEmpresa);
    return nullptr;
}

void TVexaDPAuditoriaPatrimonial::GerarAuditoria(const TAuditorPtr &AAuditor, TnClientDataSet *ACdsAuditoria)
{
    // Disabled before the guard is built, so the guard's EnableControls pairs with this call.
    ACdsAuditoria->DisableControls();
    const NauditoriaProcesso::TLiberarResultado liberar{ACdsAuditoria};
    const TListaItensAuditoria itens = AAuditor->GetItensAuditoria();
    // An audit with no findings adds no rows, not even its title.
    if (itens.isEmpty())
        return;
    // The title row holds only the description and FlagTitulo 1; its key and Cadastro columns stay
    // empty.
    ACdsAuditoria->Append();
    ACdsAuditoria->FieldByName(QStringLiteral("FlagTitulo"))->SetAsInteger(1);
    ACdsAuditoria->FieldByName(QStringLiteral("DescricaoAuditoria"))->SetAsString(AAuditor->GetTitulo());
    ACdsAuditoria->Post();
    for (const TItemAuditoriaPtr &item : itens) {
        ACdsAuditoria->Append();
        ACdsAuditoria->FieldByName(QStringLiteral("DataModule"))->SetAsString(item->GetDataModule());
        ACdsAuditoria->FieldByName(QStringLiteral("DescricaoAuditoria"))->SetAsString(item->GetDescricao());
        ACdsAuditoria->FieldByName(QStringLiteral("FlagTitulo"))->SetAsInteger(2);
        const QVariantMap chaves = item->GetChavesValores();
        // Each key in the map is written to the field of that name, so the auditor's keys must be
        // columns that CriarResultado defined for this audit: CodigoBem, or CodigoEmpresa and
        // ContaCtb.
        for (auto it = chaves.cbegin(); it != chaves.cend(); ++it)
            ACdsAuditoria->FieldByName(it.key())->SetValue(it.value());
        ACdsAuditoria->Post();
    }
}

// Registers each result dataset under its object name, and then the parameter object, before
// running the grid configuration action by name.
void TVexaDPAuditoriaPatrimonial::ExecutarActionConfigurarGrid()
{
    for (const auto &t : NauditoriaProcesso::Tipos)
        AddObjeto(QLatin1String(t.Nome), this->*t.DataSet);
    AddObjeto(QStringLiteral("npqPowerParam"), npqPowerParam);
    ExecutarAction(QStringLiteral("actConfigurarCxGrid"));
}
