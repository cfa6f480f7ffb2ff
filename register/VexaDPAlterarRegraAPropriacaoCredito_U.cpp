/*
 * Lists assets' PIS/COFINS credit rules into an in-memory grid, lets a user edit them in bulk, and
 * then includes or alters them. ValidarDado copies the parameters into FParans; each listing,
 * simulation or save then builds a TVexaIncluirAlterarRegraApropriacaoCredito engine over the same
 * dataset, FParans and FMapVisual. The process type (Incluir or Alterar) decides which columns are
 * editable and which copy actions are allowed. FManutencao is true only while a user edits by
 * hand; every code path that writes rows clears it and restores it through a scope guard.
 * BeforePost reads it to decide whether to run the engine's date check.
 */
#include "VexaDPAlterarRegraAPropriacaoCredito_U.h"

#include "EnErro.h"
#include "EnParam.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "NutilCDS.h"
#include "TnAcaoMenu.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnControleConfiguracaoPat.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaCalculoCreditosDacon.h"

#include <QKeyCombination>

VEXA_REGISTRAR_PROCESSO(TVexaDPAlterarRegraAPropriacaoCredito);

namespace {

// A function: the parameters are declared when the library loads, before this
// unit's other statics are built.
QString ListaAproveitamento()
{
    return QStringLiteral("Não utiliza=1;6 meses (Embalagens de bebidas frias)=8;12 meses=2;24 meses=3;48 meses=4;"
                          "Lei 11.529/2007 - Integral=5;Depreciação=6;Amortização=7;Outra periodicidade definida em "
                          "Lei=9");
}

// The grid's columns, in the order shown.
const QList<TnColunaResultado> ColunasApropriacao = {
    Ncolunas::Coluna("SELECIONADO", ftSmallint, "Selecionado"),
    Ncolunas::Oculta("SELECAO", ftBoolean),
    Ncolunas::Coluna("CodigoBem", ftLargeint, "Chave Lançamento"),
    Ncolunas::Coluna("NumeroBem", ftLargeint, "Número Bem"),
    Ncolunas::Oculta("SEQ", ftInteger),
    Ncolunas::Coluna("Adicao", ftSmallint, "Adição"),
    Ncolunas::Coluna("DescricaoBem", ftString, "Descrição Bem", 50),
    Ncolunas::Oculta("Aproveitamento", ftString, 15),
    Ncolunas::Coluna("DescricaoAproveitamento", ftString, "Aproveitamento", 38),
    Ncolunas::Coluna("DataInicialCredito", ftDate, "Data Inicial Crédito"),
    Ncolunas::Coluna("DataFinalCredito", ftDate, "Data Final Crédito"),
    Ncolunas::Coluna("ValorOperacao", ftFloat, "Valor Operação", 0, QStringLiteral("#,##0.00")),
    Ncolunas::Coluna("ValorBsCalculo", ftFloat, "Valor Base de Cálculo", 0, QStringLiteral("#,##0.00")),
    Ncolunas::Coluna("CONTACTB", ftLargeint, "Conta Contábil"),
    Ncolunas::Coluna("ValorOperacaoApropriado", ftFloat, "Valor Operação já Apropriado", 0, QStringLiteral("#,##0.00")),
    Ncolunas::Coluna("ValorOperacaoAApropriar", ftFloat, "Valor Operação a Apropriar", 0, QStringLiteral("#,##0.00")),
    Ncolunas::Coluna("BaseCalculoApropriado", ftFloat, "Base Cálculo já Apropriada", 0, QStringLiteral("#,##0.00")),
    Ncolunas::Coluna("BaseCalculoAApropiar", ftFloat, "Base de Cálculo a Apropriar", 0, QStringLiteral("#,##0.00")),
    Ncolunas::Oculta("TipoApuracao", ftInteger),
    Ncolunas::Coluna("DescricaoTipoApuracao", ftString, "Tipo Apuração", 30),
    Ncolunas::Oculta("Identificacao", ftInteger),
    Ncolunas::Coluna("DescricaoIdentificacao", ftString, "Identificação", 64),
    Ncolunas::Oculta("Origem", ftInteger),
    Ncolunas::Coluna("DescricaoOrigem", ftString, "Origem", 60),
    Ncolunas::Oculta("Utilizacao", ftInteger),
    Ncolunas::Coluna("DescricaoUtilizacao", ftString, "Utilização", 44),
    Ncolunas::Coluna("CSTPIS", ftInteger, "CST PIS"),
    Ncolunas::Coluna("CSTCOFINS", ftInteger, "CST COFINS"),
    // Shown: it is what an alteration edits.
    Ncolunas::Coluna("DataFinalAProveitamento", ftDate, "Data Final Aproveitamento"),
    Ncolunas::Oculta("DataAproveitamentoBanco", ftDate),
    Ncolunas::Oculta("TIPOALTERACAO", ftSmallint),
    Ncolunas::Oculta("DataInicialBanco", ftDate),
    Ncolunas::Oculta("DataFinalBanco", ftDate),
    {.Nome = QStringLiteral("ValorOpBanco"), .Tipo = ftFloat, .Formato = QStringLiteral("#,##0.00"), .Visivel = false},
    {.Nome = QStringLiteral("ValorBsBanco"), .Tipo = ftFloat, .Formato = QStringLiteral("#,##0.00"), .Visivel = false},
    Ncolunas::Oculta("DataFinalAproveitamentoAnterior", ftDate),
    Ncolunas::Oculta("CODIGOEMPRESA", ftInteger),
};

// These fields are read-only for every process type. ConfigurarCamposReadOnly extends a copy of
// this list by process type and never changes the list itself.
const QStringList SomenteLeituraApropriacao = {
    QStringLiteral("CodigoBem"),           QStringLiteral("NumeroBem"),
    QStringLiteral("Adicao"),              QStringLiteral("DescricaoBem"),
    QStringLiteral("BaseCalculoApropriado"), QStringLiteral("BaseCalculoAApropiar"),
    QStringLiteral("ValorOperacaoApropriado"), QStringLiteral("ValorOperacaoAApropriar"),
    QStringLiteral("Aproveitamento"),      QStringLiteral("ContaCTB"),
    QStringLiteral("TipoApuracao"),        QStringLiteral("Identificacao"),
    QStringLiteral("Origem"),              QStringLiteral("CSTPIS"),
    QStringLiteral("CSTCOFINS"),           QStringLiteral("Utilizacao"),
    QStringLiteral("DescricaoAproveitamento"), QStringLiteral("DescricaoTipoApuracao"),
    QStringLiteral("DescricaoIdentificacao"), QStringLiteral("DescricaoOrigem"),
    QStringLiteral("DescricaoUtilizacao")};

QDate DataOuVazia(const QDate &d)
{
    // An invalid date, or one that Nutil::EhDataZero flags, becomes a null QDate, so an empty date
    // parameter reaches FParans as null.
    return !d.isValid() || Nutil::EhDataZero(d) ? QDate() : d;
}

} // namespace

TVexaDPAlterarRegraAPropriacaoCredito::TVexaDPAlterarRegraAPropriacaoCredito(QObject *parent)
    : TnDMPowerParamTab(
          {.Caption = QStringLiteral("Incluir \\ Alterar Crédito Pis e Cofins"),
           .Selecao = QStringLiteral("CODIGOEMPRESA;CODIGOESTAB"),
           .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\80 Dacon"),
                      .Caption = QStringLiteral("Incluir \\ Alterar Crédito Pis e Cofins"),
                      .Ordem = 10}},
           .Parametros =
               {Nparametros::DataInicial(
                    &FParams.pDataInicial,
                    {.Requerido = false, .Dica = QStringLiteral("Informe a data Inicial de aquisição do Bem")}),
                Nparametros::DataFinal(
                    &FParams.pDataFinal,
                    {.Requerido = false, .Dica = QStringLiteral("Informe a data final de aquisição do Bem")}),
                Nparametros::Empresa(&FParams.pCodigoEmpresa, {.Requerido = false}),
                Nparametros::Codigo(&FParams.pCodigoEstab, {.Alias = QStringLiteral("pCodigoEstab"),
                                                            .Dicionario = QStringLiteral("CODIGOESTAB")}),
                Nparametros::Bens(&FParams.pChaveLcto, {.Alias = QStringLiteral("pChaveLcto"),
                                                        .Requerido = false,
                                                        .Dica = QStringLiteral("Informe o Código do Bem")}),
                Nparametros::Selecao(&FParams.pContaContabil, {.Alias = QStringLiteral("pContaContabil"),
                                                               .Dica = QStringLiteral("Informe a Conta Contábil"),
                                                               .Dicionario = QStringLiteral("CONTACTBIMOB"),
                                                               .CampoLookup = QStringLiteral("CONTACTB")}),
                Nparametros::Escolha(&FParams.pTipoProcesso, {.Alias = QStringLiteral("pTipoProcesso"),
                                                              .Caption = QStringLiteral("Processo"),
                                                              .Requerido = true,
                                                              .Lista = QStringLiteral("Incluir=0;Alterar=1"),
                                                              .Padrao = QStringLiteral("0"),
                                                              .Dica = QStringLiteral("Informe o tipo de Operação")}),
                Nparametros::Escolha(&FParams.pAproveitamento,
                                     {.Alias = QStringLiteral("pAproveitamento"),
                                      .Caption = QStringLiteral("Aproveitamento"),
                                      .Requerido = true,
                                      .Lista = ListaAproveitamento() + QStringLiteral(";Todos=999"),
                                      .Padrao = QStringLiteral("1"),
                                      .Dica = QStringLiteral("Infomre o Tipo de Aproveitamento")}),
                Nparametros::Escolha(
                    &FParams.pTipoApuracao,
                    {.Alias = QStringLiteral("pTipoApuracao"),
                     .Caption = QStringLiteral("Tipo Apuracao"),
                     .Requerido = true,
                     .Lista = QStringLiteral(
                         "Demais Receitas=0;Bebidas Frias Cervejas=62;Bebidas Frias Demais Bebidas=63;Todos= 999"),
                     .Padrao = QStringLiteral("0"),
                     .Dica = QStringLiteral("Infomre o tipo de apuração")}),
                Nparametros::Escolha(
                    &FParams.pIdentificacao,
                    {.Alias = QStringLiteral("pIdentificacao"),
                     .Caption = QStringLiteral("Identificação"),
                     .Requerido = true,
                     .Lista = QStringLiteral(
                         "Edificações e Benfeitorias em Imóveis Próprios=1;Edificações e Benfeitorias em "
                         "Imóveis de Terceiros=2;Instalações=3;Máquinas=4;Equipamentos=5;Veículos=6;"
                         "Outras Situações=99;Todos= 999"),
                     .Padrao = QStringLiteral("1"),
                     .Dica = QStringLiteral("Informe o tipo de identificação")}),
                Nparametros::Escolha(
                    &FParams.pOrigem,
                    {.Alias = QStringLiteral("pOrigem"),
                     .Caption = QStringLiteral("Origem"),
                     .Requerido = true,
                     .Lista = QStringLiteral(
                         "Aquisição no Mercado Interno=0;Aquisição no Mercado Externo (Importação)=1;Todos= 999"),
                     .Padrao = QStringLiteral("0"),
                     .Dica = QStringLiteral("Informe o tipo de Origem")}),
                Nparametros::Escolha(
                    &FParams.pUtilizacao,
                    {.Alias = QStringLiteral("pUtilizacao"),
                     .Caption = QStringLiteral("Utilização"),
                     .Requerido = true,
                     .Lista = QStringLiteral(
                         "Produção de Bens Destinados a Venda=1;Prestação de Serviços=2;Locação a Terceiros=3;"
                         "Outros=9;Todos= 999"),
                     .Padrao = QStringLiteral("0"),
                     .Dica = QStringLiteral("Informe o tipo de Utilização")}),
                Nparametros::Codigo(&FParams.pCSTPIS, {.Alias = QStringLiteral("pCSTPIS"),
                                                       .Caption = QStringLiteral("CST PIS"),
                                                       .Dica = QStringLiteral("Informe o código Cst PIS"),
                                                       .Dicionario = QStringLiteral("CSTPISCOFINS"),
                                                       .RestricaoLookup = QStringLiteral("CODIGOIMPOSTO = 15")}),
                Nparametros::Codigo(&FParams.pCSTCOFINS, {.Alias = QStringLiteral("pCSTCOFINS"),
                                                          .Caption = QStringLiteral("CST COFINS"),
                                                          .Dica = QStringLiteral("Informe Codigo CST Cofins"),
                                                          .Dicionario = QStringLiteral("CSTPISCOFINS"),
                                                          .RestricaoLookup = QStringLiteral("CODIGOIMPOSTO = 16")}),
                Nparametros::Data(&FParams.pDataFinalAproveitamento,
                                  {.Alias = QStringLiteral("pDataFinalAproveitamento"),
                                   .Caption = QStringLiteral("Data Final Aproveitamento"),
                                   .Requerido = false,
                                   .Dica = QStringLiteral("Informe a Data Final de Aproveitamento")}),
                Nparametros::SimNao(&FParams.pIncluirAproveitamento,
                                    {.Alias = QStringLiteral("pIncluirAproveitamento"),
                                     .Caption = QStringLiteral("Incluir novo Aproveitamento"),
                                     .Requerido = true,
                                     .Padrao = QStringLiteral("0"),
                                     .Dica = QStringLiteral("Informe se deseja Incluir Novo Aproveitamento")}),
                Nparametros::Escolha(&FParams.pNovoAproveitamento,
                                     {.Alias = QStringLiteral("pNovoAproveitamento"),
                                      .Caption = QStringLiteral("Novo Aproveitamento"),
                                      .Requerido = true,
                                      .Lista = ListaAproveitamento(),
                                      .Padrao = QStringLiteral("1"),
                                      .Dica = QStringLiteral("Informe o Novo Aproveitamento")})},
           .ExibirMensagens = true,
           // Listing only reads; the save and the simulation bracket their own writes.
           .TransacaoPropria = true,
           // The grid is edited by a user.
           .Interativo = TnInterativo::Sempre()},
          parent)
{
    // Company and establishment are hidden on the form, yet ValidarDado still copies their values
    // into FParans.
    Param(QStringLiteral("pCodigoEmpresa"))->SetVisible(false);
    Param(QStringLiteral("pCodigoEstab"))->SetVisible(false);
    // These two parameters are enabled only when PTIPOPROCESSO equals 1, which is "Alterar" in the
    // process list.
    Param(QStringLiteral("pDataFinalAproveitamento"))->SetExpressaoEnabled(QStringLiteral("IGUAL ( PTIPOPROCESSO, 1)"));
    Param(QStringLiteral("pIncluirAproveitamento"))->SetExpressaoEnabled(QStringLiteral("IGUAL ( PTIPOPROCESSO, 1)"));
    // Whether a new use may be picked depends on the external expression
    // VALIDARPARAMETROSINSERCAO, which gets the process type and the include flag.
    Param(QStringLiteral("pNovoAproveitamento"))
        ->SetExpressaoEnabled(
            QStringLiteral("EXTERNO(\"VALIDARPARAMETROSINSERCAO\" , [PTIPOPROCESSO, PINCLUIRAPROVEITAMENTO])"));
}

TVexaDPAlterarRegraAPropriacaoCredito::~TVexaDPAlterarRegraAPropriacaoCredito() = default;

const QStringList &TVexaDPAlterarRegraAPropriacaoCredito::AcoesReplicar()
{
    // This is built once on the first call and returned by reference. The names must match the
    // Name given to the hidden copy actions in DataModuleCreate, so renaming one means changing
    // both places.
    static const QStringList acoes = {
        QStringLiteral("nActDatasetReplicarDataInicialCredito"), QStringLiteral("nActDatasetReplicarDataFinalCredito"),
        QStringLiteral("nActDatasetReplicarBsCalculo"), QStringLiteral("nActDatasetReplicarVlrOperacao"),
        QStringLiteral("nActDatasetReplicarDataAproveitamento")};
    return acoes;
}

void TVexaDPAlterarRegraAPropriacaoCredito::DataModuleCreate()
{
    // The base runs first, and everything below configures nClientDataSet and the grid.
    TnDMPowerParamTab::DataModuleCreate();

    TnClientDataSet *ds = nClientDataSet;
    // The same name is registered with AddObjeto below.
    ds->setObjectName(QStringLiteral("cdsDadosDacon"));
    // The columns and the visibility of SELECAO are set before CreateDataSet, which builds the
    // dataset from them.
    ds->DefinirColunas(ColunasApropriacao);
    // The web client selects rows through SELECAO.
    if (Nmodos::EhHttp())
        ds->FieldByName(QStringLiteral("SELECAO"))->Visible = true;
    // No change log is kept for the in-memory rows.
    ds->SetLogChanges(false);
    ds->CreateDataSet();
    // Every post, whether typed or made by code, goes through DoBeforePostStyle. That step flags
    // altered rows and runs the date check only during hand maintenance.
    ds->BeforePost = [this](TnClientDataSet *d) { DoBeforePostStyle(d); };
    // Binds FMapVisual to this dataset's fields. MarcarDesmarcarTodosCloud writes SELECAO through
    // it, and ValidarAlteracao asks it whether a row changed.
    Nfieldmapper_u::FieldMapper().MapearFields(ds, FMapVisual);
    AddObjeto(QStringLiteral("cdsDadosDacon"), ds);

    CaptionGrid = QStringLiteral("Dados");
    NomeActionDadosGrid = QStringLiteral("nActSalvarProcesso");
    SetDBGridOrdenar(false);
    SetDBGridReadOnly(false);
    SetAutoSizeField(QStringLiteral("DescricaoBem"));
    // A row is drawn as altered when TIPOALTERACAO is 1, which ValidarAlteracao sets.
    nDBGrid.EstiloLinha = [](TnClientDataSet *d) {
        return d->FieldByName(QStringLiteral("TIPOALTERACAO"))->AsInteger() == 1 ? elAlterado : elNormal;
    };
    // Applies the read-only set for the FParans held at creation; ExecutarInterno applies it again
    // after each listing.
    ConfigurarCamposReadOnly();
    Opcoes.insert(QStringLiteral("PerguntarAntesExcluir"), false);

    struct TAcao {
        const char *Nome, *Caption, *Hint;
        int Imagem;
        bool Visivel;
        std::function<void()> Executar;
    };
    // Only save and simulate are visible here. The five copy actions are hidden, and their names
    // match AcoesReplicar.
    const QList<TAcao> acoes = {
        {"nActOperacaoDatasetSalvar", "Salvar Alterações", "Salvar alterações ", 8, true,
         [this] { nActOperacaoDatasetSalvarExecute(); }},
        {"nActCalcularValorApropriado", "Calcular Valores Apropriados", "Calcular Valores Apropriados", 126, true,
         [this] { nActCalcularValorApropriadoExecute(); }},
        // The copies are offered by the "Replicar" button's menu.
        {"nActDatasetReplicarDataInicialCredito", "Replicar Data Inicial Crédito", "", -1, false,
         [this] { nActDatasetReplicarDataInicialCreditoExecute(); }},
        {"nActDatasetReplicarDataFinalCredito", "Replicar Data Final Crédito", "", -1, false,
         [this] { nActDatasetReplicarDataFinalCreditoExecute(); }},
        {"nActDatasetReplicarBsCalculo", "Replicar Base de Cálculo", "", -1, false,
         [this] { nActDatasetReplicarBsCalculoExecute(); }},
        {"nActDatasetReplicarVlrOperacao", "Replicar Valor Operação", "", -1, false,
         [this] { nActDatasetReplicarVlrOperacaoExecute(); }},
        {"nActDatasetReplicarDataAproveitamento", "Replicar Data Final Aproveitamento", "", -1, false,
         [this] { nActDatasetReplicarDataAproveitamentoExecute(); }},
    };
    // Each action gets the same category and has rights control turned off, so no user right is
    // checked before it runs.
    for (const TAcao &a : acoes) {
        TnAction *acao = AddAction(new TnAction());
        acao->Name = QLatin1String(a.Nome);
        acao->Caption = QString::fromUtf8(a.Caption);
        acao->Hint = QString::fromUtf8(a.Hint);
        acao->ImageIndex = a.Imagem;
        acao->Visible = a.Visivel;
        acao->Category = QStringLiteral("Actions Ostrane");
        acao->SetControlaDireito(false);
        // The function is copied out because acoes is a local list destroyed when DataModuleCreate
        // returns; capturing a reference to its element would dangle.
        const std::function<void()> executar = a.Executar;
        acao->OnExecute = [executar](TnAction *) { executar(); };
        // Only the save action gets a shortcut, Ctrl+Alt+S.
        if (acao->Name == QLatin1String("nActOperacaoDatasetSalvar"))
            acao->ShortCut = QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S).toCombined();
    }
    // These actions exist only in the web client. The tuple's last element is the value passed to
    // MarcarDesmarcarTodosCloud: true marks all rows, false unmarks them.
    if (Nmodos::EhHttp())
        for (const auto &[nome, caption, hint, imagem, marcar] :
             {std::tuple{"ActMarcarTodosCloud", "Marcar Todos", "Marcar todos os registros", 196, true},
              std::tuple{"ActDesmarcarTodosCloud", "Desmarcar Todos", "Desmarcar todos os registros", 168, false}}) {
            TnAction *acao = AddAction(new TnAction());
            acao->Name = QLatin1String(nome);
            acao->Caption = QString::fromUtf8(caption);
            acao->Hint = QString::fromUtf8(hint);
            acao->ImageIndex = imagem;
            acao->SetControlaDireito(false);
            // A lambda cannot capture a structured binding before C++20, so the flag is copied to
            // a plain local first.
            const bool m = marcar;
            acao->OnExecute = [this, m](TnAction *) { MarcarDesmarcarTodosCloud(m); };
        }
}

// ---- Parameters -------------------------------------------------------------------------------------------

void TVexaDPAlterarRegraAPropriacaoCredito::ValidarOpcaoParametros(const QString &alias)
{
    TnPowerParamItem *item = Param(alias);
    if (item->AsString().trimmed() == QLatin1String("999"))
        throw EnParam(alias,
                      QStringLiteral("Opção \"Todos\" inválido quando selecionado Tipo Processo \"Incluir\". Favor mudar "
                                     "a opção do paramêtro \"")
                          + item->Caption + QLatin1Char('"'),
                      item);
}

void TVexaDPAlterarRegraAPropriacaoCredito::ValidarOpcaoInclusao()
{
    // This guards the four copies of credit dates and values, which are editable only under
    // Incluir.
    if (FParans.TipoProcesso != TVexaIncluirAlterarRegraApropriacaoCredito::tpInclusao)
        throw EnErro(QStringLiteral("Opção disponível somente para Tipo Processo \"Incluir\"!"));
}

void TVexaDPAlterarRegraAPropriacaoCredito::ValidarOpcaoAlteracao()
{
    // This guards the copy of DataFinalAProveitamento, which is editable only under Alterar.
    if (FParans.TipoProcesso != TVexaIncluirAlterarRegraApropriacaoCredito::tpAlteracao)
        throw EnErro(QStringLiteral("Opção disponível somente para Tipo Processo \"Alteração\"!"));
}

void TVexaDPAlterarRegraAPropriacaoCredito::ValidarDado()
{
    TnDMPowerParamTab::ValidarDado();
    // FParans is reset so that no value from a previous run survives, including the fields not set
    // below.
    FParans = {};
    FParans.CodigoEmpresa = int(FParams.pCodigoEmpresa);
    FParans.CodigoEstab = int(FParams.pCodigoEstab);
    FParans.DataInicial = DataOuVazia(FParams.pDataInicial);
    FParans.DataFinal = DataOuVazia(FParams.pDataFinal);
    FParans.TipoProcesso = int(FParams.pTipoProcesso);
    FParans.CodigoBem = FParams.pChaveLcto;
    FParans.Aproveitamento = int(FParams.pAproveitamento);
    FParans.TipoApuracao = int(FParams.pTipoApuracao);
    FParans.Identificacao = int(FParams.pIdentificacao);
    FParans.Origem = int(FParams.pOrigem);
    FParans.CSTPIS = FParams.pCSTPIS;
    FParans.CSTCOFINS = FParams.pCSTCOFINS;
    FParans.Utilizacao = int(FParams.pUtilizacao);
    FParans.NovoAproveitamento = int(FParams.pNovoAproveitamento);
    FParans.DataFinalAProveitamento = DataOuVazia(FParams.pDataFinalAproveitamento);
    FParans.IncluirAproveitamento = int(FParams.pIncluirAproveitamento);
    FParans.ContaContabil = FParams.pContaContabil;
    // Executar and ExecutarRecarregar both overwrite this value before listing.
    FParans.IgnorarDataFinalAProveitamento = FIgnorarSusgestaoData;
    if (FParans.TipoProcesso == TVexaIncluirAlterarRegraApropriacaoCredito::tpInclusao)
        for (const char *alias : {"pAproveitamento", "pDataFinalAproveitamento", "pTipoApuracao", "pIdentificacao",
                                  "pOrigem", "pUtilizacao"})
            ValidarOpcaoParametros(QLatin1String(alias));
}

// ---- Listing ----------------------------------------------------------------------------------------------

std::unique_ptr<TVexaIncluirAlterarRegraApropriacaoCredito> TVexaDPAlterarRegraAPropriacaoCredito::NovoMotor()
{
    // A new engine is made on each call, so it always sees the current FParans. It works on the
    // shared dataset and field map rather than copies of them.
    return std::make_unique<TVexaIncluirAlterarRegraApropriacaoCredito>(nClientDataSet, FParans, FMapVisual);
}

void TVexaDPAlterarRegraAPropriacaoCredito::Executar()
{
    TnDMPowerParamTab::Executar();
    // A listing from the execute button runs with IgnorarDataFinalAProveitamento false; only the
    // reload after a save sets it to true.
    FParans.IgnorarDataFinalAProveitamento = false;
    ExecutarInterno();
}

void TVexaDPAlterarRegraAPropriacaoCredito::ExecutarRecarregar()
{
    // This goes straight to ExecutarInterno with the FParans from the last validation and skips
    // the base Executar.
    FParans.IgnorarDataFinalAProveitamento = true;
    ExecutarInterno();
}

void TVexaDPAlterarRegraAPropriacaoCredito::LimparCds()
{
    // A pending edit is cancelled first so that emptying the dataset does not meet a row in edit
    // or insert state.
    if (nClientDataSet->State() == dsEdit || nClientDataSet->State() == dsInsert)
        nClientDataSet->Cancel();
    nClientDataSet->EmptyDataSet();
}

void TVexaDPAlterarRegraAPropriacaoCredito::ExecutarInterno()
{
    // The engine fills the rows by code, so the hand-edit date check is kept out while it does.
    FManutencao = false;
    TnClientDataSet *ds = nClientDataSet;
    // The index is cleared while loading and restored to CodigoBem;NumeroBem;SEQ by the guard
    // below.
    ds->SetIndexFieldNames(QString());
    ds->DisableControls();
    // The destructor runs on a normal return and also when ListarDadosCds throws. Either way the
    // index, the read-only set, the grid controls and FManutencao are restored.
    struct TAoFim {
        TVexaDPAlterarRegraAPropriacaoCredito *dp;
        ~TAoFim()
        {
            dp->nClientDataSet->SetIndexFieldNames(QStringLiteral("CodigoBem;NumeroBem;SEQ"));
            dp->ConfigurarCamposReadOnly();
            dp->nClientDataSet->EnableControls();
            dp->FManutencao = true;
        }
    } aoFim{this};
    LimparCds();
    // The company is set before the engine lists rows.
    ControleConfiguracaoPat().SetCodigoEmpresa(FParans.CodigoEmpresa);
    // This replaces the previous engine. The stored one is what DoBeforePostStyle and Replicar use
    // afterwards.
    FInserirAlterarApropriacaoCredito = NovoMotor();
    FInserirAlterarApropriacaoCredito->ListarDadosCds();
}

void TVexaDPAlterarRegraAPropriacaoCredito::ConfigurarCamposReadOnly()
{
    // Under Incluir, DataFinalAProveitamento is locked. With Depreciação or Amortização and a
    // company setting from EditarValoresDaconDepreciacao that forbids editing, ValorOperacao and
    // ValorBsCalculo are locked as well. Under Alterar, the credit dates and values are locked, so
    // DataFinalAProveitamento is the column left to edit.
    const bool inclusao = FParans.TipoProcesso == TVexaIncluirAlterarRegraApropriacaoCredito::tpInclusao;
    QStringList campos = SomenteLeituraApropriacao;
    if (inclusao) {
        campos << QStringLiteral("DataFinalAProveitamento");
        const bool depreciacao = FParans.Aproveitamento == tcdDepreciacao || FParans.Aproveitamento == tcdAmortizacao;
        ControleConfiguracaoPat().SetCodigoEmpresa(FParans.CodigoEmpresa);
        if (depreciacao && !ControleConfiguracaoPat().EditarValoresDaconDepreciacao())
            campos << QStringLiteral("ValorOperacao") << QStringLiteral("ValorBsCalculo");
    } else {
        campos << QStringLiteral("DataInicialCredito") << QStringLiteral("DataFinalCredito")
               << QStringLiteral("ValorOperacao") << QStringLiteral("ValorBsCalculo");
    }
    nDBGrid.CamposSomenteLeitura = campos;
}

// ---- Editing ------------------------------------------------------------------------------------------------

void TVexaDPAlterarRegraAPropriacaoCredito::ValidarAlteracao(TnClientDataSet *ds)
{
    // The flag is only ever set to 1 here, never back to 0, so a row stays marked once it has
    // changed.
    if (FMapVisual.Alterada())
        ds->FieldByName(QStringLiteral("TIPOALTERACAO"))->SetAsInteger(1);
}

void TVexaDPAlterarRegraAPropriacaoCredito::DoBeforePostStyle(TnClientDataSet *ds)
{
    ValidarAlteracao(ds);
    // The date check runs only during hand maintenance and only once a listing or copy has created
    // the stored engine.
    if (FManutencao && FInserirAlterarApropriacaoCredito)
        FInserirAlterarApropriacaoCredito->ValidarData();
}

// Runs metodo with FManutencao false and grid controls disabled. The guard restores both even if
// metodo throws.
void TVexaDPAlterarRegraAPropriacaoCredito::ExecutarMetodoCds(const std::function<void()> &metodo)
{
    // The rows are written by code: the hand-edit checks stay out until the end.
    FManutencao = false;
    nClientDataSet->DisableControls();
    struct TAoFim {
        TVexaDPAlterarRegraAPropriacaoCredito *dp;
        ~TAoFim()
        {
            dp->nClientDataSet->EnableControls();
            dp->FManutencao = true;
        }
    } aoFim{this};
    metodo();
}

void TVexaDPAlterarRegraAPropriacaoCredito::Replicar(const char *coluna)
{
    ExecutarMetodoCds([this, coluna] {
        // If no listing has run yet, an engine is made on first use.
        if (!FInserirAlterarApropriacaoCredito)
            FInserirAlterarApropriacaoCredito = NovoMotor();
        // A pending edit is posted first, so the value copied is the one the user just typed.
        nClientDataSet->CheckBrowseMode();
        if (nClientDataSet->IsEmpty())
            return;
        TnField *campo = nClientDataSet->FieldByName(QLatin1String(coluna));
        // DataInicialCredito, DataFinalCredito and DataFinalAProveitamento are dates and go
        // through ReplicarFieldDateTime; ValorBsCalculo and ValorOperacao go through
        // ReplicarFieldDouble.
        if (campo->DataType() == ftDate)
            FInserirAlterarApropriacaoCredito->ReplicarFieldDateTime(campo);
        else
            FInserirAlterarApropriacaoCredito->ReplicarFieldDouble(campo);
    });
}

void TVexaDPAlterarRegraAPropriacaoCredito::nActDatasetReplicarDataInicialCreditoExecute()
{
    ValidarOpcaoInclusao();
    Replicar("DataInicialCredito");
}

void TVexaDPAlterarRegraAPropriacaoCredito::nActDatasetReplicarDataFinalCreditoExecute()
{
    ValidarOpcaoInclusao();
    Replicar("DataFinalCredito");
}

void TVexaDPAlterarRegraAPropriacaoCredito::nActDatasetReplicarBsCalculoExecute()
{
    ValidarOpcaoInclusao();
    Replicar("ValorBsCalculo");
}

void TVexaDPAlterarRegraAPropriacaoCredito::nActDatasetReplicarVlrOperacaoExecute()
{
    ValidarOpcaoInclusao();
    Replicar("ValorOperacao");
}

void TVexaDPAlterarRegraAPropriacaoCredito::nActDatasetReplicarDataAproveitamentoExecute()
{
    // This is allowed only under Alterar, the one process type that leaves this column editable;
    // the four copies above are allowed only under Incluir for the same reason.
    ValidarOpcaoAlteracao();
    Replicar("DataFinalAProveitamento");
}

void TVexaDPAlterarRegraAPropriacaoCredito::MarcarDesmarcarTodosCloud(bool marcar)
{
    ExecutarMetodoCds([this, marcar] {
        TnClientDataSet *ds = nClientDataSet;
        // A pending edit is dropped before the loop. Each row is then edited and posted with
        // SELECAO set, and the cursor is left at Eof.
        if (ds->State() == dsEdit || ds->State() == dsInsert)
            ds->Cancel();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            ds->Edit();
            FMapVisual.SELECAO->SetAsBoolean(marcar);
            ds->Post();
        }
    });
}

// ---- Simulation and save ----------------------------------------------------------------------------------

void TVexaDPAlterarRegraAPropriacaoCredito::nActCalcularValorApropriadoExecute()
{
    ExecutarMetodoCds([this] {
        // A pending edit is posted first. The simulation uses a throwaway engine, not the stored
        // one.
        nClientDataSet->CheckBrowseMode();
        NovoMotor()->SimularCalculoSaldosApropriados(FParans);
    });
}

void TVexaDPAlterarRegraAPropriacaoCredito::ListarMsgBens(const QMap<qint64, QString> &lista)
{
    const bool inclusao = FParans.TipoProcesso == TVexaIncluirAlterarRegraApropriacaoCredito::tpInclusao;
    // The header is built before the empty check, but an empty list returns without adding any
    // message. For example, Alterar with three assets gives "Foram Alterados 3 Bens :" followed by
    // one child line "key - text" per asset, in ascending key order as QMap iterates.
    const QString cabecalho = (inclusao ? QStringLiteral("Foram Inseridos") : QStringLiteral("Foram Alterados"))
                              + QLatin1Char(' ') + QString::number(lista.size()) + QStringLiteral(" Bens :");
    if (lista.isEmpty())
        return;
    TnMsgNode *no = GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, cabecalho);
    for (auto it = lista.constBegin(); it != lista.constEnd(); ++it)
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QString::number(it.key()) + QStringLiteral(" - ") + it.value(), no);
}

void TVexaDPAlterarRegraAPropriacaoCredito::nActOperacaoDatasetSalvarExecute()
{
    // The guard puts FManutencao back to true on every exit, including the "Não" return and any
    // exception from the save.
    FManutencao = false;
    struct TAoFim {
        bool &manutencao;
        ~TAoFim() { manutencao = true; }
    } aoFim{FManutencao};
    // A pending edit is posted before the engine reads the rows.
    nClientDataSet->CheckBrowseMode();
    std::unique_ptr<TVexaIncluirAlterarRegraApropriacaoCredito> motor = NovoMotor();
    const QString pergunta =
        FParans.TipoProcesso == TVexaIncluirAlterarRegraApropriacaoCredito::tpInclusao
            ? QStringLiteral("Deseja realmente efetuar a inclusão dos Crédito Pis/Cofins pertencente ao bem?")
            : QStringLiteral("Deseja realmente efetuar a alteração dos Crédito Pis/Cofins pertencente ao bem?");
    // Any answer other than the first button ("Sim") returns without writing.
    if (Ndialogs::nMessageDlgAviso(pergunta, TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
        != 0)
        return;
    // After saving, the changed assets are listed, the grid is emptied, and the rows are reloaded
    // with IgnorarDataFinalAProveitamento true.
    motor->SalvarAlteracoes();
    ListarMsgBens(motor->ListaBensAlterados());
    LimparCds();
    ExecutarRecarregar();
    // Saved: nothing waits. This save is the form's own action, not Gravar, so
    // no one else clears the mark.
    SetTemAlteracao(false);
}

