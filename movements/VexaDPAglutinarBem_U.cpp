/*
 * Runs the merge of several assets into a new one: parameters describe the new asset, and an
 * in-memory grid lists the source asset codes. Each posted row is checked for company, branch,
 * charges and repeats, and its description is filled from the code. The company's settings decide
 * whether the guarantee, cost-centre and location parameters are enabled and required. Saving
 * confirms, collects the codes, passes them with Dados() to VexaAglutinacao::Aglutinar, refreshes
 * the dependent modules, empties the list and reports the new asset.
 */
#include "VexaDPAglutinarBem_U.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "NutilSQL.h"
#include "Nutilform.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnExpressao.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnUtilCFGPat.h"
#include "VexaAglutinacao.h"

#include <QSet>
#include <tuple>

// Registers the process by name, the name the screenshot form opens it by.
VEXA_REGISTRAR_PROCESSO(TVexaDPAglutinarBem);

// Each parameter writes into an FParams member. The RequeridoQuando lambdas read FUsaGarantia,
// FUsaCentroCusto and FUsaLocalFisico, which only AtualizarParametrosEmpresa sets, so those rules
// are only as current as its last call.
TVexaDPAglutinarBem::TVexaDPAglutinarBem(QObject *parent)
    : TnDMPowerParamTab(
          {.Caption = QStringLiteral("Aglutinar Bens"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("30 Movimentos\\20 Aglutinações"),
                      .Caption = QStringLiteral("Aglutinar Bens"),
                      .Ordem = 10,
                      .Http = true}},
           .Parametros =
               {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                Nparametros::Data(&FParams.pDataAglutinacao, {.Alias = QStringLiteral("pDataAglutinacao"),
                                                              .Caption = QStringLiteral("Data Aglutinação"),
                                                              .Dicionario = QStringLiteral("DicData")}),
                Nparametros::Codigo(&FParams.pCodigoEstab, {.Alias = QStringLiteral("pCodigoEstab"),
                                                            .Requerido = true,
                                                            .Dicionario = QStringLiteral("CODIGOESTAB")}),
                Nparametros::Codigo(&FParams.pContaContabil, {.Alias = QStringLiteral("pContaContabil"),
                                                              .Requerido = true,
                                                              .Dicionario = QStringLiteral("CONTACTBIMOB"),
                                                              .RestricaoLookup = QStringLiteral("TIPOCONTA = 2")}),
                Nparametros::Codigo(&FParams.pCentroCusto,
                                    {.Alias = QStringLiteral("pCentroCusto"),
                                     .RequeridoQuando = {QStringLiteral("a empresa utiliza centro de custo"),
                                                         [this] { return FUsaCentroCusto; }},
                                     .Dicionario = QStringLiteral("CODIGOCENTROCUSTO"),
                                     .RestricaoLookup = QStringLiteral("TIPOCENTROCUSTO = 2")}),
                Nparametros::Codigo(&FParams.pLocalFisico,
                                    {.Alias = QStringLiteral("pLocalFisico"),
                                     .RequeridoQuando = {QStringLiteral("a empresa utiliza local físico"),
                                                         [this] { return FUsaLocalFisico; }},
                                     .Dicionario = QStringLiteral("CODIGOLOCALFISICO"),
                                     .RestricaoLookup = QStringLiteral("TIPOLOCALFISICO = 2")}),
                Nparametros::Escolha(
                    &FParams.pTipoDaconCredito,
                    {.Alias = QStringLiteral("pTipoDaconCredito"),
                     .Caption = QStringLiteral("DACON"),
                     .Requerido = true,
                     .Lista = QStringLiteral(
                         "Não utiliza=1;6 meses (Embalagens de bebidas frias)=8;12 meses=2;24 meses=3;48 meses=4;"
                         "Lei 11.529/2007 - Integral=5;Depreciação=6;Amortização=7"),
                     .Padrao = QStringLiteral("1"),
                     .Dica =
                         QStringLiteral("Informe a forma como deve ser apropriado esse item nos créditos da DACON.")}),
                Nparametros::Texto(&FParams.pNumeroChapeira, {.Alias = QStringLiteral("pNumeroChapeira"),
                                                              .Caption = QStringLiteral("Número da Chapeira")}),
                Nparametros::Data(&FParams.pDataGarantia,
                                  {.Alias = QStringLiteral("pDataGarantia"),
                                   .Caption = QStringLiteral("Data Garantia"),
                                   .Requerido = false,
                                   .RequeridoQuando = {QStringLiteral("a empresa utiliza controle de garantia"),
                                                       [this] { return FUsaGarantia; }}}),
                Nparametros::Escolha(
                    &FParams.pIdentificacaoBem,
                    {.Alias = QStringLiteral("pIdentificacaoBem"),
                     .Caption = QStringLiteral("Identificação"),
                     .Lista = QStringLiteral(
                         "Edificações e Benfeitorias em Imóveis Próprios=1;Edificações e Benfeitorias em Imóveis "
                         "de Terceiros=2;Instalações=3;Máquinas=4;Equipamentos=5;Veículos=6;Outras Situações=99")}),
                Nparametros::Escolha(
                    &FParams.pOrigemBem,
                    {.Alias = QStringLiteral("pOrigemBem"),
                     .Caption = QStringLiteral("Origem"),
                     .Lista =
                         QStringLiteral("Aquisição no Mercado Interno=0;Aquisição no Mercado Externo (Importação)=1")}),
                Nparametros::Escolha(&FParams.pUtilizacaoBem,
                                     {.Alias = QStringLiteral("pUtilizacaoBem"),
                                      .Caption = QStringLiteral("Utilização"),
                                      .Lista = QStringLiteral("Produção de Bens Destinados a Venda=1;Prestação de "
                                                              "Serviços=2;Locação a Terceiros=3;Outros=9")}),
                Nparametros::Inteiro(&FParams.pCDSITUATRIBUTPIS,
                                     {.Alias = QStringLiteral("pCDSITUATRIBUTPIS"),
                                      .Caption = QStringLiteral("Cód. Situação tributária PIS"),
                                      .Dicionario = QStringLiteral("CODIGOSITUACAOTRIBUTARIA")}),
                Nparametros::Inteiro(&FParams.pCDSITUATRIBUTCOFINS,
                                     {.Alias = QStringLiteral("pCDSITUATRIBUTCOFINS"),
                                      .Caption = QStringLiteral("Cód. Situação tributária COFINS"),
                                      .Dicionario = QStringLiteral("CODIGOSITUACAOTRIBUTARIA")}),
                Nparametros::Memo(&FParams.pDescrisao, {.Alias = QStringLiteral("pDescrisao"),
                                                        .Caption = QStringLiteral("Descrição Bem"),
                                                        .Requerido = true})},
           .TransacaoPropria = true,
           // The sources are listed by a user.
           .Interativo = TnInterativo::Sempre()},
          parent)
{
    // The new asset's description is capped at 300.
    Param(QStringLiteral("pDescrisao"))->TamanhoMaximo = 300;
}

TVexaDPAglutinarBem::~TVexaDPAglutinarBem()
{
    // The clone cursor made in DataModuleCreate is owned by this module.
    delete cdsCLone;
}

void TVexaDPAglutinarBem::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    TnClientDataSet *ds = nClientDataSet;
    // The grid's rows: the company (hidden, filled on post), the source code, and its read-only
    // description.
    ds->DefinirColunas({{.Nome = QStringLiteral("CodigoEmpresa"), .Tipo = ftInteger, .Visivel = false},
                        {.Nome = QStringLiteral("CodigoBem"), .Tipo = ftLargeint,
                         .Rotulo = QStringLiteral("Chave do Lançamento")},
                        {.Nome = QStringLiteral("Descricao"), .Tamanho = 300,
                         .Rotulo = QStringLiteral("Descrição")}});
    ds->CreateDataSet();
    // Changes are not logged; the list is cleared with EmptyDataSet after a merge, a cancel or
    // Executar.
    ds->SetLogChanges(false);
    ds->BeforePost = [this](TnClientDataSet *d) { cdsBemAglutinacaoBeforePost(d); };
    // Every change of CodigoBem refreshes the row's description.
    ds->FieldByName(QStringLiteral("CodigoBem"))->OnChange = [this](TnField *f) { PreencherDescricao(f); };
    AddObjeto(QStringLiteral("cdsBemAglutinacao"), ds);
    cdsCLone = new TnClientDataSet();
    CaptionGrid = QStringLiteral("Seleção Bens");
    SetDBGridReadOnly(false);
    // The sources are typed in, one row each.
    nDBGrid.PermiteInserir = true;
    nDBGrid.CamposSomenteLeitura << QStringLiteral("Descricao");
    SetAutoSizeField(QStringLiteral("Descricao"));
    // The sources are chosen among the eligible assets of the new asset's branch.
    nDBGrid.Ligacoes << TnLigacaoGrid{
        .Campo = QStringLiteral("CodigoBem"),
        .Classe = QStringLiteral("TVexaDCPatBemParaAglutinacao"),
        .CampoChave = QStringLiteral("CODIGOBEM"),
        .Filtro = [this] {
            // Built each time the lookup opens, from the parameters' current values rather than
            // the last validated ones, so changing company or branch narrows the list at once.
            return QStringLiteral("CODIGOEMPRESA = %1 and CODIGOESTABAGLUTINACAO = %2")
                .arg(Nutil::ValorParaFiltro(QVariant(ValorAtual(&FParams.pCodigoEmpresa))),
                     Nutil::ValorParaFiltro(QVariant(ValorAtual(&FParams.pCodigoEstab))));
        }};
    // In cloud mode, saving goes through a hidden action registered as the grid's data action, and
    // that action runs actGravarExecute; elsewhere the standard save action is used.
    if (Nmodos::EhCloud()) {
        NomeActionDadosGrid = QStringLiteral("nActSalvarCloud");
        TnAction *salvar = AddAction(new TnAction());
        salvar->Name = QStringLiteral("nActSalvarCloud");
        salvar->Caption = QStringLiteral("Salvar");
        salvar->Category = QStringLiteral("Actions Ostrane");
        salvar->Visible = false;
        salvar->OnExecute = [this](TnAction *a) { actGravarExecute(a); };
    } else {
        SetActionGravar();
    }
    SetActionCancelar();
    // Two actions, one per tax, each calling its member through a captured member pointer; neither
    // is checked against user rights.
    for (const auto &[nome, caption, passo] :
         {std::tuple{"actCstPis", "CST PIS", &TVexaDPAglutinarBem::CdSituacaoPISClick},
          std::tuple{"actCstCofins", "CST COFINS", &TVexaDPAglutinarBem::CdSituacaoCOFINSClick}}) {
        TnAction *a = AddAction(new TnAction());
        a->Name = QLatin1String(nome);
        a->Caption = QString::fromUtf8(caption);
        a->SetControlaDireito(false);
        void (TVexaDPAglutinarBem::*metodo)() = passo;
        a->OnExecute = [this, metodo](TnAction *) { (this->*metodo)(); };
    }
}

// Points the shared ControlePat at the current company and copies its three usage flags, which the
// required-when rules read.
void TVexaDPAglutinarBem::AtualizarParametrosEmpresa()
{
    ControlePat().SetCodigoEmpresa(int(ValorAtual(&FParams.pCodigoEmpresa)));
    FUsaGarantia = ControlePat().UtilizaControleGarantia();
    FUsaCentroCusto = ControlePat().UtilizaCentroCusto();
    FUsaLocalFisico = ControlePat().UtilizaLocalFisico();
    // Required by the declaration's rules while enabled here.
    const struct {
        const char *Alias;
        bool Usa;
    } flags[] = {{"pDataGarantia", FUsaGarantia}, {"pCentroCusto", FUsaCentroCusto}, {"pLocalFisico", FUsaLocalFisico}};
    for (const auto &f : flags) {
        TnPowerParamItem *item = Param(QLatin1String(f.Alias));
        item->SetEnabled(f.Usa);
        // A disabled parameter is emptied, so a cost centre typed for another company is dropped
        // when the company has no cost centres; Dados skips it as well.
        if (!f.Usa && !item->Vazio())
            item->SetAsString(QString());
    }
}

void TVexaDPAglutinarBem::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    // The flags are made current once the form exists, before the user sees which fields apply.
    AtualizarParametrosEmpresa();
}

void TVexaDPAglutinarBem::npqPowerParamParamChange(TnPowerParam *sender, TnPowerParamItem *item)
{
    TnDMPowerParamTab::npqPowerParamParamChange(sender, item);
    // Any parameter change re-reads the flags, so switching company updates them at once.
    AtualizarParametrosEmpresa();
}

void TVexaDPAglutinarBem::CdSituacaoPISClick()
{
    // An empty result, such as no choice, leaves the parameter unchanged.
    const QString cst = TVexaServicos::SelecionarCstImposto(15, QString(), QDate());
    if (!cst.isEmpty())
        Param(QStringLiteral("pCDSITUATRIBUTPIS"))->SetAsString(cst);
}

void TVexaDPAglutinarBem::CdSituacaoCOFINSClick()
{
    const QString cst = TVexaServicos::SelecionarCstImposto(16, QString(), QDate());
    if (!cst.isEmpty())
        Param(QStringLiteral("pCDSITUATRIBUTCOFINS"))->SetAsString(cst);
}

void TVexaDPAglutinarBem::ValidarDado()
{
    // The branch's settings empty what it does not use before the values are read.
    AtualizarParametrosEmpresa();
    TnDMPowerParamTab::ValidarDado();
    const int empresa = int(FParams.pCodigoEmpresa);
    // The plate and the new asset's branch; the merge reads them again, and its
    // sources', under its locks.
    VexaAglutinacao::VerificarAglutinacaoPreviamente(Dados());
    // A zero account is not looked up. Otherwise the account must exist in PLANOESPEC for the
    // company, and a missing row or a TIPOCONTA of 1 is refused with the message that it must be
    // analytic.
    if (FParams.pContaContabil != 0) {
        const TResultadoSQL conta = Nutildb::ConsultarSQL(
            QStringLiteral("select TIPOCONTA from PLANOESPEC where CODIGOEMPRESA = :EMPRESA and CONTACTB = :CONTA"),
            QVariantList{empresa, FParams.pContaContabil});
        if (conta.Linhas.isEmpty() || conta.Linhas[0][0].toString().trimmed() == QLatin1String("1"))
            throw EnErro(QStringLiteral("Conta contábil inválida!\n\rA conta contábil informada deve ser do tipo "
                                        "analítica!"));
    }
}

void TVexaDPAglutinarBem::Executar()
{
    // After the base run, the source list restarts empty and the form is marked as changed.
    TnDMPowerParamTab::Executar();
    // A row being typed goes with the others.
    nClientDataSet->Cancel();
    if (!nClientDataSet->IsEmpty())
        nClientDataSet->EmptyDataSet();
    SetTemAlteracao(true);
}

TnDMClientDataSet *TVexaDPAglutinarBem::ConsutaBens()
{
    // The lookup module is made once and kept; an unregistered class name gives a null cast and an
    // error.
    if (!FDMConsultaBens) {
        FDMConsultaBens =
            qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(QStringLiteral("TVexaDCPatBemParaAglutinacao")));
        if (!FDMConsultaBens)
            throw EnErro(QStringLiteral("Classe não registrada: TVexaDCPatBemParaAglutinacao"));
    }
    // Reopened whenever it is found closed, so each caller gets an open dataset.
    if (!FDMConsultaBens->nClientDataSet()->Active())
        FDMConsultaBens->Abrir();
    return FDMConsultaBens;
}

void TVexaDPAglutinarBem::VerificaEstabelecimentoBem(TnClientDataSet *ds)
{
    TnClientDataSet *bens = ConsutaBens()->nClientDataSet();
    const int empresa = int(ValorAtual(&FParams.pCodigoEmpresa));
    // The row's asset must be found for the current company, for example code 321 under company 1;
    // otherwise it does not belong to the company.
    if (!bens->Locate(QStringLiteral("CODIGOEMPRESA;CODIGOBEM"),
                      QVariantList{empresa, ds->FieldByName(QStringLiteral("CodigoBem"))->AsLargeInt()}))
        throw EnErro(QStringLiteral("Bem selecionado não pertence a empresa!"));
    // Its merge branch must equal the new asset's branch parameter.
    if (bens->FieldByName(QStringLiteral("CODIGOESTABAGLUTINACAO"))->AsInteger() !=
        int(ValorAtual(&FParams.pCodigoEstab)))
        throw EnErro(QStringLiteral("O bem selecionado não pertence ao mesmo estabelecimeto do novo bem, favor "
                                    "verificar!"));
    // The merge refuses it again once its schedule is regenerated.
    const qint64 codigo = ds->FieldByName(QStringLiteral("CodigoBem"))->AsLargeInt();
    // The code alone is checked for charges at the merge date; if it has any, it is refused with
    // the message VexaAglutinacao builds for that code.
    if (VexaAglutinacao::PrimeiraFonteComEncargos({codigo}, ValorAtual(&FParams.pDataAglutinacao)))
        throw EnErro(VexaAglutinacao::FonteComEncargos(codigo));
}

void TVexaDPAglutinarBem::PreencherDescricao(TnField *codigoBem)
{
    // The company's asset of the code typed, as the list's description rule reads it.
    TnResolvedorMapa linha;
    // The resolver gives the expression its two named values, the current company and the typed
    // code.
    linha.Definir(QStringLiteral("CODIGOEMPRESA"), ValorAtual(&FParams.pCodigoEmpresa));
    linha.Definir(QStringLiteral("CODIGOBEM"), codigoBem->Value());
    const QVariant descricao =
        TnExpressao(QStringLiteral("EXTERNO(\"PEGADESCRICAODOCODIGOBEM\", [CODIGOEMPRESA, CODIGOBEM])")).Avaliar(linha);
    // The text goes into the same row's Descricao; a null result gives an empty description.
    codigoBem->DataSet()->FieldByName(QStringLiteral("Descricao"))->SetAsString(descricao.toString());
}

void TVexaDPAglutinarBem::cdsBemAglutinacaoBeforePost(TnClientDataSet *ds)
{
    // Only an empty company is filled, so a row keeps the company it was posted with.
    if (ds->FieldByName(QStringLiteral("CodigoEmpresa"))->IsNull())
        ds->FieldByName(QStringLiteral("CodigoEmpresa"))
            ->SetAsInteger(int(ValorAtual(&FParams.pCodigoEmpresa)));
    // Company, branch and charges are checked before repeats; any failure throws and the post is
    // abandoned.
    VerificaEstabelecimentoBem(ds);
    // Another row of the list with the same asset (the row being edited is not one).
    cdsCLone->CloneCursor(ds, true);
    const qint64 codigo = ds->FieldByName(QStringLiteral("CodigoBem"))->AsLargeInt();
    for (cdsCLone->First(); !cdsCLone->Eof(); cdsCLone->Next()) {
        // With 321 and 322 listed, a new row of 321 matches the first row and is discarded with
        // the error.
        const bool mesma = ds->State() == dsEdit && cdsCLone->RecNo() == ds->RecNo();
        if (!mesma && cdsCLone->FieldByName(QStringLiteral("CodigoBem"))->AsLargeInt() == codigo) {
            // The row is cancelled before the throw, so the typed repeat is dropped rather than
            // left pending.
            ds->Cancel();
            throw EnErro(QStringLiteral("Este bem já está incluído na lista!"));
        }
    }
}

std::vector<qint64> TVexaDPAglutinarBem::Fontes() const
{
    // Walks every row in order, skipping empty codes and keeping repeats, then returns to the
    // bookmarked row if that row is still valid. Controls are off during the walk so the grid does
    // not follow it.
    std::vector<qint64> fontes;
    TnClientDataSet *ds = nClientDataSet;
    const TnBookmark atual = ds->GetBookmark();
    ds->DisableControls();
    for (ds->First(); !ds->Eof(); ds->Next())
        if (!ds->FieldByName(QStringLiteral("CodigoBem"))->IsNull())
            fontes.push_back(ds->FieldByName(QStringLiteral("CodigoBem"))->AsLargeInt());
    if (ds->BookmarkValid(atual))
        ds->GotoBookmark(atual);
    ds->EnableControls();
    return fontes;
}

void TVexaDPAglutinarBem::ValidarInformacoesAglutinacao()
{
    // Outside the web path, the user must answer Sim, the first button (result 0); any other
    // answer cancels with an error.
    if (!Nmodos::EhHttpExe() &&
        Ndialogs::nMessageDlg(QStringLiteral("Tem certeza que deseja aglutinar os bens Selecionados?"),
                              TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
        throw EnErro(QStringLiteral("Cancelado pelo Usuário!"));
    // The web path refuses an empty list too.
    const std::vector<qint64> fontes = Fontes();
    if (fontes.empty())
        throw EnErro(QStringLiteral("Nenhum bem foi selecionado para a aglutinação!"));
    // Only the web path checks for repeats here: 321, 322, 321 is refused at the second 321.
    if (Nmodos::EhHttpExe()) {
        QSet<qint64> vistos;
        for (qint64 c : fontes) {
            if (vistos.contains(c))
                throw EnErro(QStringLiteral("Este bem: %1 já está incluído na lista!").arg(c));
            vistos.insert(c);
        }
    }
}

TDadosAglutinacao TVexaDPAglutinarBem::Dados() const
{
    TDadosAglutinacao d;
    d.CodigoEmpresa = int(FParams.pCodigoEmpresa);
    d.Data = FParams.pDataAglutinacao;
    d.CodigoEstab = int(FParams.pCodigoEstab);
    d.ContaCtb = FParams.pContaContabil;
    // The flags are read again for the company being merged rather than taken from the cached
    // ones. Cost centre and location are copied only when used; otherwise they keep the defaults
    // of TDadosAglutinacao.
    ControlePat().SetCodigoEmpresa(d.CodigoEmpresa);
    if (ControlePat().UtilizaCentroCusto())
        d.CentroCusto = FParams.pCentroCusto;
    if (ControlePat().UtilizaLocalFisico())
        d.LocalFisico = FParams.pLocalFisico;
    d.TipoDaconCredito = FParams.pTipoDaconCredito;
    // The plate is trimmed; the other values are copied as entered.
    d.NumeroChapeira = FParams.pNumeroChapeira.trimmed();
    d.DataGarantia = FParams.pDataGarantia;
    d.IdentificacaoBem = FParams.pIdentificacaoBem;
    d.OrigemBem = FParams.pOrigemBem;
    d.UtilizacaoBem = FParams.pUtilizacaoBem;
    d.CstPis = FParams.pCDSITUATRIBUTPIS;
    d.CstCofins = FParams.pCDSITUATRIBUTCOFINS;
    d.Descricao = FParams.pDescrisao;
    return d;
}

void TVexaDPAglutinarBem::AtualizarDataModules()
{
    // Each listed module is refreshed so that its data reflects the merge.
    for (const char *classe :
         {"TVexaDCPatBemParaAglutinacao", "TVexaDMPatBem", "TVexaDCPatBem", "TVexaDMPatCreditoDacon"})
        Nutildb::AtualizarDM(QLatin1String(classe));
}

void TVexaDPAglutinarBem::actGravarExecute(TnAction *sender)
{
    TnDMPowerParamTab::actGravarExecute(sender);
    TnClientDataSet *ds = nClientDataSet;
    // A row being typed counts; one added and left empty does not.
    ds->CheckBrowseMode();
    // Confirmation and the list checks come before the merge, so a throw here leaves the list as
    // it was.
    ValidarInformacoesAglutinacao();
    // The merge returns the new asset's code, which the success message identifies.
    FCodigoBemAglutinado = VexaAglutinacao::Aglutinar(Dados(), Fontes());
    AtualizarDataModules();
    // The list is emptied, and the form marked unchanged, only after a successful merge.
    ds->EmptyDataSet();
    SetTemAlteracao(false);
    // After the commit, on every path.
    const QString sucesso = QStringLiteral("Aglutinação realizada com Sucesso!\n")
                            + TVexaServicos::IdentificacaoBem(FCodigoBemAglutinado);
    // Cloud and no-dialog modes get a conclusion message instead of a dialog.
    if (Nmodos::EhCloud() || Nmodos::SemDialogos())
        Ndialogs::nShowMessageConclusion(sucesso);
    else
        Ndialogs::nShowMessage(sucesso);
}

void TVexaDPAglutinarBem::actCancelarExecute(TnAction *sender)
{
    TnDMPowerParamTab::actCancelarExecute(sender);
    // A pending insert or edit is dropped before the list is cleared.
    if (nClientDataSet->State() == dsEdit || nClientDataSet->State() == dsInsert)
        nClientDataSet->Cancel();
    if (!nClientDataSet->IsEmpty())
        nClientDataSet->EmptyDataSet();
}
