/*
 * Maintains the fixed-asset register (table PATBEM) as a table data module. It declares the
 * table's field rules and actions, numbers new assets and their additions, and enables or locks
 * fields from the company's configuration and from the asset's movements and postings. It
 * validates the row before it is saved, and while the delta is applied it keeps the proposed
 * number free, links the fiscal entry and carries a renumbering over to the other additions.
 * Detail modules added through AdicionarDetalhe are reloaded for the current asset after scroll,
 * post and refresh. FCodigoBem passes a finished renumbering from the update callback to
 * AfterApplyUpdates, which shows the message and reloads the open registers.
 */
#include "VexaDMPATBEM_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnField.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TVexaServicos.h"
#include "TVexaServicosDocumentoFiscal.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMControleUsuario.h"
#include "TnDMSQLDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnExpressao.h"
#include "TnFormModelo.h"
#include "TnSelecao.h"
#include "TnProvedor.h"
#include "TnTransacao.h"
#include "TnUtilCFGPat.h"
#include "Nmodos.h"
#include "Nprocesso.h"
#include "NutilWeb.h"
#include "TVexaDMPatBemDetalhe.h"
#include "TVexaServicosGrupo.h"
#include "TnDMPowerParam.h"
#include "TnPowerParam.h"
#include "VexaContabilizacaoMovimento.h"
#include "VexaDCPATCFGBEM_U.h"
#include "VexaPatBemRegras.h"
#include "VexaServicoDuplicarBem_U.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyCombination>

namespace {

// True for null or whitespace-only text, so a value of "  " counts as empty in the chapeira,
// fiscal-key and group checks of ValidarDado.
bool Vazio(const TnField *f)
{
    return f->IsNull() || f->AsString().trimmed().isEmpty();
}

// The fields locked once an asset has movements, was merged or lies before a
// posted period.
const char *const CAMPOS_AQUISICAO[] = {"NUMEROBEM",        "ADICAO",         "VALOR",     "DATAAQUISICAO",
                                        "TIPOPATRIMONIO",   "DATAINCORPORACAO", "QUANTIDADE"};

} // namespace

// The definition keys PATBEM on company plus CODIGOBEM and forbids changing the key. It adds two
// actions, the second limited to module 4 and kept out of the menu. Its per-field rules are
// appended to the shared list from VexaPatBemRegras::CamposBem, and every hook is a lambda that
// forwards to a member handler of this instance.
TVexaDMPATBEM::TVexaDMPATBEM(QObject *parent)
    : TnDMTabela(
          {.Tabela = QStringLiteral("PATBEM"),
           .Caption = QStringLiteral("Cadastro Bem"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Parceiro = QStringLiteral("VexaDCPATBEM"),
           .Pacote = QStringLiteral("Pb"),
           .Chave = QStringLiteral("CodigoEmpresa;CODIGOBEM"),
           .Ordem = QStringLiteral("CODIGOBEM"),
           .PodeAlterarChave = false,
           .Acoes = {{.Categoria = QStringLiteral("20 Cadastros\\10 Bem"),
                      .Caption = QStringLiteral("Cadastro Bem"),
                      .Ordem = 10,
                      .Imagem = 232,
                      .Atalho = QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_I).toCombined()},
                     {.Categoria = QStringLiteral("01 Cadastros\\Bem"),
                      .Caption = QStringLiteral("Cadastro Bem"),
                      .Modulos = {4},
                      .Menu = false}},
           .Campos = VexaPatBemRegras::CamposBem()
                     + QList<TnCampoTabela>{
                         {.Campo = QStringLiteral("CODIGOBEM"), .PadraoGerador = QStringLiteral("GEN_CODIGOBEM")},
                         // Only fiscal entries of the acquisition date are offered and accepted.
                         {.Campo = QStringLiteral("CHAVELCTOFISENT"),
                          .RestricaoLookupDaLinha =
                              [this]() -> QString {
                                  // The filter is rebuilt for each row from its current
                                  // DATAAQUISICAO, so changing the acquisition date changes which
                                  // fiscal entries the lookup lists.
                                  return QStringLiteral("DATALCTOFIS = ")
                                         + Nutil::ValorParaFiltro(Campo("DATAAQUISICAO")->AsDate());
                              }},
                         {.Campo = QStringLiteral("NUMEROBEM"),
                          .AoEntrar = [this](TnField *f) { nClientDataSetNUMEROBEMDefIntEnter(f); },
                          .AoSair = [this](TnField *f) { nClientDataSetNUMEROBEMDefIntExit(f); }},
                         {.Campo = QStringLiteral("ADICAO"),
                          .AoSair = [this](TnField *f) { nClientDataSetADICAODefIntExit(f); }},
                         {.Campo = QStringLiteral("NUMEROCHAPEIRA"),
                          .AoEntrar = [this](TnField *f) { nClientDataSetNUMEROCHAPEIRADefIntEnter(f); }},
                         {.Campo = QStringLiteral("TIPOPATRIMONIO"),
                          .Dica = QStringLiteral("Informe a forma como foi adquirido esse item."),
                          .NaoImportar = true,
                          .AoMudar = [this](TnField *f) { nClientDataSetTIPOPATRIMONIODefIntChange(f); }},
                         {.Campo = QStringLiteral("SITUACAO"), .Visivel = false},
                         {.Campo = QStringLiteral("DATASITUACAO"), .Visivel = false},
                         {.Campo = QStringLiteral("BEMAGLUTINADO"),
                          .Dica = QStringLiteral("Informa se o bem é originário de aglutinação"),
                          .Visivel = false},
                         {.Campo = QStringLiteral("DATAFINALDEPRFISCAL"),
                          .Dica = QStringLiteral("Data limite para cálculo de encargo fiscas, somente é preenchida "
                                                 "quando chegar na mesma, usada para controle se deve ou não trazer "
                                                 "para apuração mensal"),
                          .Visivel = false},
                         {.Campo = QStringLiteral("DATAFINALDEPRSOCIETARIA"),
                          .Dica = QStringLiteral("Data limite para cálculo de encargo societário, somente é preenchida "
                                                 "quando chega na mesma, usada para controle se deve ou não trazer "
                                                 "para apuração mensal"),
                          .Visivel = false}}},
          parent),
      nActConsultaEncargosCloud(nActionList.Add<TnActAbrirProcesso>())
{
    DefAdic().Ordem = QStringLiteral("CODIGOBEM");
    DefAdic().Atributos = QStringLiteral("*");
    // The encargos action is built as a web action that opens the process
    // TVexaDPConsultaEncargosBem.
    VexaPatCfgBem::AcaoWeb(*nActConsultaEncargosCloud, QStringLiteral("nActConsultaEncargosCloud"),
                           QStringLiteral("Consulta de Encargos por Bem"), 201,
                           QStringLiteral("TVexaDPConsultaEncargosBem"));
    nActConsultaEncargosCloud->Hint = QStringLiteral("Consulta dos Encargos do bem");
    nActConsultaEncargosCloud->ShortCut = QKeyCombination(Qt::ControlModifier, Qt::Key_E).toCombined();
    // CODIGOBEM of the master row fills the process parameter pCodigoBem. The master dataset
    // itself is attached in DataModuleCreate, once nClientDataSet exists.
    nActConsultaEncargosCloud->CamposMestre = QStringLiteral("CODIGOBEM");
    nActConsultaEncargosCloud->CamposDetalhe = QStringLiteral("pCodigoBem");
    nActConsultaEncargosCloud->ExecutarAoAbrir = true;
}

TVexaDMPATBEM::~TVexaDMPATBEM()
{
    // Drops the detail modules held in FDetalhes before the base destructor runs.
    FDetalhes.clear();
}

// ---- Life cycle -----------------------------------------------------------------------------------

void TVexaDMPATBEM::DataModuleCreate()
{
    // The base creation runs first, because the steps below use nClientDataSet.
    TnDMTabela::DataModuleCreate();
    // Reset so that the first PrepararDetalhes is not skipped as if a preparation were still
    // running.
    FEmManutencao = false;
    const bool web = Nmodos::EhCloud();
    // On the web the plain caption is used. Otherwise the key is appended as an accelerator, so
    // "Conta Contábil" with key 2 becomes "Conta Contábil (&2)".
    auto titulo = [web](const char *texto, int tecla) {
        return web ? QString::fromUtf8(texto) : QStringLiteral("%1 (&%2)").arg(QString::fromUtf8(texto)).arg(tecla);
    };
    TITULO_CONTA = titulo("Conta Contábil", 2);
    TITULO_CONFIGURACAO = titulo("Configuração", 3);
    TITULO_DACON = titulo("Crédito Pis/Cofins", 4);
    TITULO_DOCUMENTO = titulo("Documentos Fiscais", 5);
    TITULO_GRUPO = titulo("Detalhes do Grupo/Família", 6);
    nActConsultaEncargosCloud->Mestre = nClientDataSet();
    TnClientDataSet *ds = nClientDataSet();
    // Only insert and cancel are hooked here; post, scroll, delete and apply go through the
    // overrides further down.
    ds->AfterInsert = [this](TnClientDataSet *d) { nClientDataSetAfterInsert(d); };
    ds->AfterCancel = [this](TnClientDataSet *d) { nClientDataSetAfterCancel(d); };
}

void TVexaDMPATBEM::Refresh()
{
    TnDMTabela::Refresh();
    // Details and the company configuration are reloaded only while a form is open.
    if (TemForm()) {
        PrepararDetalhes();
        ControlePat().Refresh();
    }
}

void TVexaDMPATBEM::PrepararDetalhesForm(QObject *form)
{
    // Ties DoFormDestroy to the form's lifetime, so the details and the group callback are dropped
    // together with the form.
    QObject::connect(form, &QObject::destroyed, this, [this] { DoFormDestroy(); });
    PrepararDetalhes();
}

void TVexaDMPATBEM::DepoisConfigurar(QObject *form)
{
    TnDMTabela::DepoisConfigurar(form);
    TnUtilCFGPat &cfg = ControlePat();
    // The company comes from the external variable gCodigoEmpresa; a missing or non-numeric value
    // gives 0.
    cfg.SetCodigoEmpresa(int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresa")), 0)));
    cfg.Refresh();
    // Cleared so that no earlier renumbering produces the message in AfterApplyUpdates.
    FCodigoBem = 0;
    // On the web each detail page is registered once and linked by CODIGOBEM on both sides. The
    // isEmpty check keeps a second configuration from adding the pages twice.
    if (ModoWeb() && InfoDetalhes().isEmpty())
        for (const TDetalhePagina &d : DetalhesPaginas())
            AddInfoDetalhe(d.Classe, QStringLiteral("CODIGOBEM"), QStringLiteral("CODIGOBEM"), QString(), d.Titulo);
    ConfigurarRegistro();
}

void TVexaDMPATBEM::DoFormDestroy()
{
    TnDMTabela::DoFormDestroy();
    // With the callback and the list cleared, later PrepararDetalhes calls have nothing to prepare
    // for the closed form.
    AoPrepararGrupo = nullptr;
    FDetalhes.clear();
    ServicosGrupo().DestruirObjetos();
}

// ---- Detail pages -------------------------------------------------------------------------------

QList<TVexaDMPATBEM::TDetalhePagina> TVexaDMPATBEM::DetalhesPaginas() const
{
    // The titles are set in DataModuleCreate, so this list is only meaningful after that call;
    // before it, every title is empty.
    return {{QStringLiteral("TVexaDMPATBEMCONTACONTABIL"), TITULO_CONTA},
            {QStringLiteral("TVexaDMPATCFGBEM"), TITULO_CONFIGURACAO},
            {QStringLiteral("TVexaDMPATCFGDACON"), TITULO_DACON},
            {QStringLiteral("TVexaDMPatBemDocumentoFiscal"), TITULO_DOCUMENTO}};
}

void TVexaDMPATBEM::AdicionarDetalhe(TnDMPtr detalhe)
{
    // Only TVexaDMPatBemDetalhe descendants are kept; any other module is not stored. Each kept
    // detail refreshes FStatus whenever it saves, so the status text follows changes made in the
    // detail.
    if (auto *d = qobject_cast<TVexaDMPatBemDetalhe *>(detalhe.get())) {
        d->AoGravarDetalhe = [this] { FStatus = PegarDescrisaoStatusIten(); };
        FDetalhes.push_back(std::move(detalhe));
    }
}

void TVexaDMPATBEM::PrepararDetalhes()
{
    // Skipped while importing. FEmManutencao stops a nested call from preparing the details again
    // while a preparation is still running.
    if (FImportacao || FEmManutencao)
        return;
    FEmManutencao = true;
    try {
        for (const TnDMPtr &d : FDetalhes)
            if (auto *detalhe = qobject_cast<TVexaDMPatBemDetalhe *>(d.get()))
                PrepararDetalhe(detalhe);
        // The group hook runs only when one was set and the company uses group control.
        if (AoPrepararGrupo && ControlePat().UtilizaControleGrupo())
            AoPrepararGrupo();
    } catch (...) {
        FEmManutencao = false;
        throw;
    }
    FEmManutencao = false;
}

void TVexaDMPATBEM::PrepararDetalhe(TVexaDMPatBemDetalhe *detalhe)
{
    TnClientDataSet *ds = nClientDataSet();
    // Nothing to prepare for a missing detail or for a closed or empty register.
    if (!detalhe || !ds->Active() || ds->IsEmpty())
        return;
    const qint64 codigo = Campo("CODIGOBEM")->AsLargeInt();
    // Code 0 means the row has no asset code yet, so there is nothing to show in the details.
    if (codigo == 0)
        return;
    // The asset is handed over directly: the selection's CODIGOBEM would limit
    // the rows of every module read afterwards (the register's own included).
    detalhe->PrepararDetalhe(CodigoEmpresa(), codigo, Campo("NUMEROBEM")->AsLargeInt(),
                             int(Campo("ADICAO")->AsInteger()), Campo("DATAAQUISICAO")->AsDate(),
                             double(qint64(Campo("QUANTIDADE")->AsFloat())), Campo("VALOR")->AsFloat());
    // The parameters are updated before Refresh so that the reload reads the new asset.
    detalhe->AtualizarParametro();
    detalhe->Refresh();
}

// ---- Tools --------------------------------------------------------------------------------------------

void TVexaDMPATBEM::ExibirConsulta(const QString &classe)
{
    // Creates the module by class name. A name that is not registered, or whose module is not a
    // TnDMPowerParam, ends in the "Classe não registrada" error.
    auto *consulta = qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(classe, QString(), QStringLiteral("Consulta")));
    if (!consulta)
        throw EnErro(QStringLiteral("Classe não registrada: %1").arg(classe));
    if (!consulta->TemForm())
        consulta->CriarForm();
    // The asset code travels as text in pCodigobem.
    consulta->Param(QStringLiteral("pCodigobem"))->SetAsString(Campo("CODIGOBEM")->AsString());
    consulta->Apresentacao().Maximizado = true;
    // The process runs before the module is shown, so the maximized form opens with its results.
    Nprocesso::ExecutarProcesso(*consulta);
    Nutilform::ExibirDM(consulta);
}

void TVexaDMPATBEM::ConfirmarContabilizacaoPosterior()
{
    // Asks only when postings exist after the acquisition date. BemGravado gives 0 while
    // inserting, so a new asset is checked without its own code.
    if (!VexaPatBemRegras::PossuiContabilizacaoAposData(CodigoEmpresa(), BemGravado(), Campo("DATAAQUISICAO")->AsDate()))
        return;
    // Focuses the acquisition date so the user sees which value the question is about.
    SelecionarConteudo(Campo("DATAAQUISICAO"));
    const int resposta = Ndialogs::nMessageDlgAviso(
        VexaContabilizacaoMovimento::PerguntaInclusaoContabilizada(),
        TnTipoDialogo::Aviso, {QStringLiteral("Sim"), QStringLiteral("Não")});
    // Answer 1 throws the cancel error, which aborts the save or the duplication that called this
    // method.
    if (resposta == 1)
        throw EnErro(QStringLiteral("Cancelado pelo Usuário!"));
}

void TVexaDMPATBEM::actDuplicarBem()
{
    const int situacao = Campo("SITUACAO")->AsInteger();
    const qint64 codigo = Campo("CODIGOBEM")->AsLargeInt();
    // SITUACAO 3 is refused with the merge message and 1 or 2 with the write-off message; these
    // checks run before the database lookup for transfers.
    if (situacao == 3)
        throw EnErro(QStringLiteral("Não é possível duplicar bens aglutinados, cancele a aglutinação!"));
    if (situacao == 1 || situacao == 2)
        throw EnErro(QStringLiteral("Não é possível duplicar bens baixados, cancele a baixa!"));
    if (TVexaServicos::BemPossuiTransferencia(codigo))
        throw EnErro(QStringLiteral("Não é possível duplicar bens transferidos, cancele a transferência!"));
    // The posting question comes last, so it is only asked for an asset that can be duplicated.
    ConfirmarContabilizacaoPosterior();
    ServicoDuplicarBem().DuplicarBem(codigo);
}

void TVexaDMPATBEM::actDuplicarAdicao()
{
    // Addition 0 cannot be duplicated.
    if (Campo("ADICAO")->AsInteger() == 0)
        throw EnErro(QStringLiteral("Não é permitido duplicação para Adição = 0"));
    auto *processo = qobject_cast<TnDMPowerParam *>(
        Nutilform::CriarDM(QStringLiteral("TVexaDPDuplicarAdicao"), QString(), NomeClasse()));
    if (!processo)
        throw EnErro(QStringLiteral("Classe não registrada: TVexaDPDuplicarAdicao"));
    // The origin number and addition are handed over as text, and the process is shown as a modal
    // form.
    processo->Param(QStringLiteral("pNumeroBemOrigem"))->SetAsString(Campo("NUMEROBEM")->AsString());
    processo->Param(QStringLiteral("pAdicaoOrigem"))->SetAsString(Campo("ADICAO")->AsString());
    processo->Apresentacao().Estilo = efNormal;
    Ndialogs::ExibirFormModal(processo);
}

// ---- Web ------------------------------------------------------------------------------------------------

QString TVexaDMPATBEM::PegarJsonConfigExtra() const
{
    // Builds the flags the web form reads for this row, as compact JSON such as
    // {"PossuiMovimentoAposData":false,"BemAglutinado":false,...}.
    const int empresa = CodigoEmpresa();
    const qint64 codigo = Campo("CODIGOBEM")->AsLargeInt();
    const QDate aquisicao = Campo("DATAAQUISICAO")->AsDate();
    const QDate verificacao = DataParaVerificacaoDaContabilizacao();
    TnUtilCFGPat &cfg = ControlePat();
    // Moves the shared configuration to the row's company before its three control flags are read;
    // later users of ControlePat see that company.
    cfg.SetCodigoEmpresa(empresa);
    QJsonObject o;
    o.insert(QStringLiteral("PossuiMovimentoAposData"), TVexaServicos::PossuiMovimentoAposData(codigo, aquisicao));
    o.insert(QStringLiteral("BemAglutinado"), TVexaServicos::BemAglutinado(codigo));
    // An invalid verification date yields false without querying for postings.
    o.insert(QStringLiteral("PossuiContabilizacaoAposData"),
             verificacao.isValid() && VexaPatBemRegras::PossuiContabilizacaoAposData(empresa, BemGravado(), verificacao));
    o.insert(QStringLiteral("UtilizaControleChapeira"), cfg.UtilizaControleChapeira());
    o.insert(QStringLiteral("UtilizaControleDeGarantia"), cfg.UtilizaControleGarantia());
    o.insert(QStringLiteral("UtilizaControleGrupo"), cfg.UtilizaControleGrupo());
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Returns the product and unit price of line SEQ 1 of a fiscal entry as compact JSON.
QString TVexaDMPATBEM::PegarDadosProdutoAjax(int codigoEmpresa, qint64 chaveLcto)
{
    const QString inicial = QStringLiteral("{\"descricaoProduto\":\"\",\"valorUnitario\":0}");
    const TResultadoSQL produto = Nutildb::ConsultarSQL(
        QStringLiteral("select CODIGOPRODUTO, VALORUNITARIO from LCTOFISENTPRODUTO where CHAVELCTOFISENT = :C and "
                       "CODIGOEMPRESA = :E and SEQ = 1"),
        {chaveLcto, codigoEmpresa});
    if (produto.Linhas.isEmpty() || produto.Linhas.first().value(0).isNull())
        return inicial;
    // A product missing from PRODUTO leaves an invalid QVariant, which becomes an empty
    // description.
    const QVariant descricao = Nutildb::ConsultarSQL(
        QStringLiteral("select DESCRPRODUTO from PRODUTO where CODIGOEMPRESA = :E and CODIGOPRODUTO = :P"),
        {codigoEmpresa, produto.Linhas.first().value(0)}).Linhas.value(0).value(0);
    QJsonObject o;
    o.insert(QStringLiteral("descricaoProduto"), descricao.toString());
    // For example, a line with price 12.5 yields {"descricaoProduto":"...","valorUnitario":12.5}.
    o.insert(QStringLiteral("valorUnitario"), produto.Linhas.first().value(1).toDouble());
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QString TVexaDMPATBEM::PegarDataAquisicaoAjax(int codigoEmpresa, qint64 chaveLcto)
{
    const QVariant data = Nutildb::ConsultarSQL(
        QStringLiteral("select DATALCTOFIS from LCTOFISENT where CHAVELCTOFISENT = :C and CODIGOEMPRESA = :E"),
        {chaveLcto, codigoEmpresa}).Linhas.value(0).value(0);
    // An unknown entry gives an empty string; otherwise the date is formatted as yyyy-MM-dd.
    return data.isNull() ? QString() : data.toDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// ---- Helpers --------------------------------------------------------------------------------------

TnField *TVexaDMPATBEM::Campo(const char *nome) const
{
    // Looks the field up by name on every call; each helper below goes through here.
    return nClientDataSet()->FieldByName(QLatin1String(nome));
}

int TVexaDMPATBEM::CodigoEmpresa() const
{
    return Campo("CODIGOEMPRESA")->AsInteger();
}

int TVexaDMPATBEM::PegarCodigoEstabBem() const
{
    return VexaPatBemRegras::PegarCodigoEstabBem();
}

// The asset of the current row once stored; 0 while it is being inserted.
qint64 TVexaDMPATBEM::BemGravado() const
{
    return nClientDataSet()->State() == dsInsert ? 0 : Campo("CODIGOBEM")->AsLargeInt();
}

QDate TVexaDMPATBEM::DataParaVerificacaoDaContabilizacao() const
{
    return VexaPatBemRegras::DataParaVerificacaoDaContabilizacao(Campo("CODIGOBEM")->AsLargeInt(),
                                                                            Campo("DATAAQUISICAO")->AsDate());
}

QString TVexaDMPATBEM::PegarDescrisaoStatusIten() const
{
    // A closed or empty register has no status text.
    if (!nClientDataSet()->Active() || nClientDataSet()->IsEmpty())
        return QString();
    return VexaPatBemRegras::DescricaoSituacao(Campo("SITUACAO")->AsInteger(), Campo("DATASITUACAO")->AsDate());
}

// Proposes the next NUMEROBEM within the row's company. FNumeroProposto keeps the proposal so
// BeforeUpdateRecord can tell whether the user kept it.
void TVexaDMPATBEM::AtribuirProximoNumero()
{
    qint64 numero = 0;
    try {
        numero = TnDMSQLDataSet::PegarProximoCodigo(QStringLiteral("PATBEM"), QStringLiteral("NUMEROBEM"),
                                                    Nutil::ValorParaFiltro(Campo("CODIGOEMPRESA"), QStringLiteral("=")),
                                                    0, 1);
    } catch (...) {
        // Any lookup error is rethrown with this text in front of it.
        RelancarComContexto(QStringLiteral("Erro ao procurar o número para o novo bem. "));
    }
    Campo("NUMEROBEM")->SetAsLargeInt(numero);
    FNumeroProposto = numero;
}

void TVexaDMPATBEM::AtribuirProximaAdicao()
{
    // The next addition is max(ADICAO) + 1 among rows with the same company and number. For
    // example, stored additions 0, 1 and 2 give 3, and a number without rows gives 0.
    const QVariant maximo = TnDMSQLDataSet::PegarValorCampo(
        QStringLiteral("PATBEM"), QStringLiteral("max(ADICAO)"),
        Nutil::ValorParaFiltro(Campo("CODIGOEMPRESA"), QStringLiteral("=")) + QStringLiteral(" and ")
            + Nutil::ValorParaFiltro(Campo("NUMEROBEM"), QStringLiteral("=")));
    Campo("ADICAO")->SetAsInteger(maximo.isNull() ? 0 : maximo.toInt() + 1);
}

bool TVexaDMPATBEM::AdicaoCadastrada() const
{
    // True when a stored row has the same company, number and addition. An unchanged row in edit
    // would find itself, which is why the exit handler only asks on insert or after a change.
    return !TnDMSQLDataSet::PegarValorCampo(
                QStringLiteral("PATBEM"), QStringLiteral("CODIGOBEM"),
                Nutil::ValorParaFiltro(Campo("CODIGOEMPRESA"), QStringLiteral("=")) + QStringLiteral(" and ")
                    + Nutil::ValorParaFiltro(Campo("NUMEROBEM"), QStringLiteral("=")) + QStringLiteral(" and ")
                    + Nutil::ValorParaFiltro(Campo("ADICAO"), QStringLiteral("=")))
                .isNull();
}

// ---- Field enabling and configuration -----------------------------------------------------------------

void TVexaDMPATBEM::HabilitarCampos()
{
    TnClientDataSet *ds = nClientDataSet();
    if (!ds->Active())
        return;
    bool habilitar = true;
    // A closed register in browse with no rows keeps every acquisition field enabled.
    if (!ds->IsEmpty() || ds->State() == dsInsert) {
        const qint64 codigo = Campo("CODIGOBEM")->AsLargeInt();
        const QDate aquisicao = Campo("DATAAQUISICAO")->AsDate();
        // The fields lock when the asset has movements after its acquisition date, was merged, or
        // has postings after the verification date. The posting check is skipped while the
        // acquisition date is invalid.
        habilitar = !TVexaServicos::PossuiMovimentoAposData(codigo, aquisicao) && !TVexaServicos::BemAglutinado(codigo)
                    && (!aquisicao.isValid()
                        || !VexaPatBemRegras::PossuiContabilizacaoAposData(CodigoEmpresa(), BemGravado(),
                                                                           DataParaVerificacaoDaContabilizacao()));
    }
    // The same flag applies to all seven fields of CAMPOS_AQUISICAO.
    for (const char *campo : CAMPOS_AQUISICAO)
        EdEnabledField(QLatin1String(campo), habilitar);
}

void TVexaDMPATBEM::HabilitarDataIncorporacao()
{
    // DATAINCORPORACAO is enabled only for type 3 and only while NUMEROBEM is enabled. Because of
    // that it must run after HabilitarCampos, whose setting for this field it narrows.
    EdEnabledField(QStringLiteral("DATAINCORPORACAO"),
                   Campo("TIPOPATRIMONIO")->AsInteger() == 3 && EdFieldEnabled(QStringLiteral("NUMEROBEM")));
}

void TVexaDMPATBEM::ConfigurarRegistro()
{
    TnClientDataSet *ds = nClientDataSet();
    if (!ds->Active())
        return;
    TnUtilCFGPat &cfg = ControlePat();
    // An empty register in browse has no row company, so gCodigoEmpresa is used instead. A result
    // of 0 leaves the configuration's company as it was.
    const int empresa = ds->IsEmpty() && ds->State() != dsInsert ? int(Nutil::StrToIntDef(
                                                                       ExternalVar(QStringLiteral("gCodigoEmpresa")), 0))
                                                                 : CodigoEmpresa();
    if (empresa > 0)
        cfg.SetCodigoEmpresa(empresa);
    // Each control flag of the company both enables its field and makes it required.
    const bool chapeira = cfg.UtilizaControleChapeira();
    EdEnabledField(QStringLiteral("NUMEROCHAPEIRA"), chapeira);
    EdRequiredField(QStringLiteral("NUMEROCHAPEIRA"), chapeira);
    const bool garantia = cfg.UtilizaControleGarantia();
    EdEnabledField(QStringLiteral("DATAGARANTIA"), garantia);
    EdRequiredField(QStringLiteral("DATAGARANTIA"), garantia);
    const bool grupo = cfg.UtilizaControleGrupo();
    EdEnabledField(QStringLiteral("CODIGOGRUPO"), grupo);
    EdRequiredField(QStringLiteral("CODIGOGRUPO"), grupo);
    FStatus = PegarDescrisaoStatusIten();
    // An insert gets its lock state from nClientDataSetAfterInsert.
    if (ds->State() != dsInsert)
        HabilitarCampos();
    // Runs last so that its narrower rule for DATAINCORPORACAO wins.
    HabilitarDataIncorporacao();
}

void TVexaDMPATBEM::ConfigurarTabela()
{
    // The row's configuration runs once, after every field is configured.
    FConfigurandoTabela = true;
    try {
        TnDMTabela::ConfigurarTabela();
    } catch (...) {
        // Cleared before rethrowing, so later single-field configurations still reach
        // ConfigurarRegistro.
        FConfigurandoTabela = false;
        throw;
    }
    FConfigurandoTabela = false;
    ConfigurarRegistro();
}

void TVexaDMPATBEM::ConfigurarCampo(TnField *campo)
{
    TnDMTabela::ConfigurarCampo(campo);
    // A field configured outside a table configuration reapplies the row's rules straight away.
    if (!FConfigurandoTabela)
        ConfigurarRegistro();
}

void TVexaDMPATBEM::ConfigurarAutoValor()
{
    TnDMTabela::ConfigurarAutoValor();
    // The code comes from GEN_CODIGOBEM (the field's generator default).
    TnField *codigo = Campo("CODIGOBEM");
    // Only while inserting and only if no code was given, so an explicit code is kept.
    if (nClientDataSet()->State() == dsInsert && codigo->IsNull())
        codigo->SetAsLargeInt(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOBEM")));
}

void TVexaDMPATBEM::nClientDataSetTIPOPATRIMONIODefIntChange(TnField *)
{
    HabilitarDataIncorporacao();
}

// ---- Numbering ----------------------------------------------------------------------------------------------

void TVexaDMPATBEM::nClientDataSetAfterInsert(TnClientDataSet *)
{
    // Imported rows get their number in ValidarDado instead.
    if (FImportacao)
        return;
    if (Campo("NUMEROBEM")->IsNull())
        AtribuirProximoNumero();
    // The code stays locked during the insert and is enabled again after post or cancel.
    EdEnabledField(QStringLiteral("CODIGOBEM"), false);
    HabilitarCampos();
    HabilitarDataIncorporacao();
    // On the web the addition is filled at insert as well, from the number just assigned.
    if (ModoWeb() && Campo("ADICAO")->IsNull())
        AtribuirProximaAdicao();
    // Puts the focus on the proposed number so it can be typed over.
    SelecionarConteudo(Campo("NUMEROBEM"));
}

void TVexaDMPATBEM::nClientDataSetNUMEROBEMDefIntEnter(TnField *campo)
{
    const TnDataSetState e = nClientDataSet()->State();
    // Entering an empty number in insert or edit proposes the next one.
    if ((e == dsInsert || e == dsEdit) && campo->IsNull())
        AtribuirProximoNumero();
}

void TVexaDMPATBEM::nClientDataSetNUMEROBEMDefIntExit(TnField *campo)
{
    TnClientDataSet *ds = nClientDataSet();
    const TnDataSetState e = ds->State();
    // Leaving the number fills a missing addition for that number.
    if ((e == dsInsert || e == dsEdit) && Campo("ADICAO")->IsNull())
        AtribuirProximaAdicao();
    // In edit, a changed number on a row whose stored addition is above 0 is reset with a message.
    // Only addition 0 may be renumbered; AtualizarNumeroAdicoes then carries the change over to
    // the other additions.
    if (e == dsEdit && !Nexpressao::Igual(campo->Value(), campo->OldValue())
        && Campo("ADICAO")->OldValue().toInt() > 0) {
        Ndialogs::nShowMessage(QStringLiteral("O Número do Bem só pode ser modificado na adição 0 (zero)."));
        campo->SetValue(campo->OldValue());
    }
}

void TVexaDMPATBEM::nClientDataSetADICAODefIntExit(TnField *campo)
{
    const TnDataSetState e = nClientDataSet()->State();
    if (e != dsInsert && e != dsEdit)
        return;
    // A duplicate addition only shows an information dialog; the save itself is not blocked here.
    if ((e == dsInsert || !Nexpressao::Igual(campo->Value(), campo->OldValue())) && AdicaoCadastrada())
        Ndialogs::nMessageDlgAviso(QStringLiteral("Já existe um bem cadastrado com o mesmo número de Adição!"),
                                   TnTipoDialogo::Informacao, {QStringLiteral("Ok")});
}

void TVexaDMPATBEM::nClientDataSetNUMEROCHAPEIRADefIntEnter(TnField *campo)
{
    // The suggestion joins the two values as text: number 15 and addition 2 give "152".
    if (IsSugerir(campo))
        campo->SetAsString(Campo("NUMEROBEM")->AsString() + Campo("ADICAO")->AsString());
}

// ---- Save -----------------------------------------------------------------------------------------------------

void TVexaDMPATBEM::ValidarDado()
{
    TnClientDataSet *ds = nClientDataSet();
    // Imported rows skipped numbering in AfterInsert, so they get it here.
    if (FImportacao && Campo("NUMEROBEM")->IsNull())
        AtribuirProximoNumero();
    const int tipo = Campo("TIPOPATRIMONIO")->AsInteger();
    // For types 1 and 2 the incorporation date copies the acquisition date, which also satisfies
    // the date comparison below.
    if (tipo == 1 || tipo == 2)
        Campo("DATAINCORPORACAO")->SetValue(Campo("DATAAQUISICAO")->Value());

    // Base validation runs after the fields above have been filled, so its checks see them.
    TnDMTabela::ValidarDado();

    TnField *chapeira = Campo("NUMEROCHAPEIRA");
    // The chapeira must be unique within the company; the row's own CODIGOBEM is excluded from the
    // search.
    if (!Vazio(chapeira)
        && TnDMSQLDataSet::PegarTemRegistro(
            QStringLiteral("PatBem"), QStringLiteral("CODIGOBEM"),
            Nutil::ValorParaFiltro(Campo("CODIGOEMPRESA"), QStringLiteral("=")) + QStringLiteral(" and ")
                + Nutil::ValorParaFiltro(chapeira, QStringLiteral("=")) + QStringLiteral(" and ")
                + Nutil::ValorParaFiltro(Campo("CODIGOBEM"), QStringLiteral("<>"))))
        throw EnField(QStringLiteral("NUMEROCHAPEIRA"),
                      QStringLiteral("Já existe um bem cadastrado com o número de chapeira informado!"), chapeira);

    // The posting question is skipped for imports.
    if (!FImportacao)
        ConfirmarContabilizacaoPosterior();

    TnField *chave = Campo("CHAVELCTOFISENT");
    // A key of 0 counts as no entry; any other key must exist for the company in LCTOFISENT.
    if (!Vazio(chave) && chave->AsLargeInt() != 0
        && !TnDMSQLDataSet::PegarTemRegistro(
            QStringLiteral("LCTOFISENT"), QStringLiteral("CHAVELCTOFISENT"),
            Nutil::ValorParaFiltro(Campo("CODIGOEMPRESA"), QStringLiteral("=")) + QStringLiteral(" and ")
                + Nutil::ValorParaFiltro(chave, QStringLiteral("="))))
        throw EnField(QStringLiteral("CHAVELCTOFISENT"),
                      QStringLiteral("Lançamento fiscal de entrada não cadastrado para a empresa!"), chave);

    TnField *grupo = Campo("CODIGOGRUPO");
    // A group whose lookup TIPO is 1 is refused.
    if (!Vazio(grupo) && EdFindValueDataSetLookup(QStringLiteral("CODIGOGRUPO"), QStringLiteral("TIPO")).toInt() == 1)
        throw EnField(QStringLiteral("CODIGOGRUPO"),
                      QStringLiteral("Grupo inválido!\n\rO Grupo informado deve ser do tipo analítico!"), grupo);

    if (!FImportacao)
        ControleUsuario().ValidarAcaoUsuarioPat(*ds, QStringLiteral("DATAAQUISICAO"));

    // Money is stored in cents, so that allocations can add up to it.
    if (TnField *valor = Campo("VALOR"); !valor->IsNull())
        valor->SetAsFloat(Nutil::RoundValor(valor->AsFloat(), 2));
    // A null value reads as 0 and is refused here.
    if (Campo("VALOR")->AsFloat() <= 0)
        throw EnField(QStringLiteral("VALOR"), QStringLiteral("Valor do item deve ser maior que zero."), Campo("VALOR"));

    if (Campo("DATAINCORPORACAO")->AsDate() < Campo("DATAAQUISICAO")->AsDate())
        throw EnField(QStringLiteral("DATAINCORPORACAO"),
                      QStringLiteral("A data da Incorporação não pode ser menor que a data da aquisição!"),
                      Campo("DATAINCORPORACAO"));

    TnField *tipoLancamento = Campo("TIPOLANCAMENTOCONTABIL");
    // The accounting type is only checked on edit and only when it changed.
    if (ds->State() == dsEdit && !Nexpressao::Igual(tipoLancamento->Value(), tipoLancamento->OldValue()))
        VerificarTipoLancamentoContabil();
}

void TVexaDMPATBEM::VerificarTipoLancamentoContabil()
{
    // Counts the asset's configurations: TIPODEPRECIACAO 1 counts as fiscal, any other value as
    // societario.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select sum(fiscal) fiscal, sum(societario) societario from (select sum(1) fiscal, sum(0) "
                       "societario from patcfgbem F where F.TIPODEPRECIACAO = 1 and F.CODIGOBEM = :pCodigoBem union "
                       "select sum(0) fiscal, sum(1) societario from patcfgbem F where F.TIPODEPRECIACAO <> 1 and "
                       "F.CODIGOBEM = :pCodigoBem) tipo_contabilizacao"),
        {Campo("CODIGOBEM")->AsLargeInt()});
    // With no result row both counts stay 0 and no check fails.
    const QVariantList linha = r.Linhas.value(0);
    const qint64 fiscal = linha.value(0).toLongLong();
    const qint64 societario = linha.value(1).toLongLong();
    const int novo = Campo("TIPOLANCAMENTOCONTABIL")->AsInteger();
    QString mensagem;
    // Both kinds present refuse any change. Fiscal settings refuse new type 2 and societario
    // settings refuse new type 3. For example, fiscal 2, societario 0 and new type 2 is refused.
    if (fiscal > 0 && societario > 0)
        mensagem = QStringLiteral("Tipo de contabilização inválido, o bem já possui as configurações fiscais e "
                                  "societárias, corrija este detalhe antes de alterar o tipo de contabilização.");
    else if (fiscal > 0 && novo == 2)
        mensagem = QStringLiteral("Tipo de contabilização inválido, o bem já possui as configurações fiscais, corrija "
                                  "este detalhe antes de alterar o tipo de contabilização.");
    else if (societario > 0 && novo == 3)
        mensagem = QStringLiteral("Tipo de contabilização inválido, o bem já possui as configurações societárias, "
                                  "corrija este detalhe antes de alterar o tipo de contabilização.");
    if (!mensagem.isEmpty())
        throw EnField(QStringLiteral("TIPOLANCAMENTOCONTABIL"), mensagem, Campo("TIPOLANCAMENTOCONTABIL"));
}

// ---- Writing ----------------------------------------------------------------------------------------------------

void TVexaDMPATBEM::BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied)
{
    TnDMTabela::BeforeUpdateRecord(delta, kind, applied);
    // Deletes are checked again while the delta is applied, under a guard for the row's company.
    if (kind == ukDelete) {
        const VexaContabilizacaoMovimento::TGravacaoGuardada guarda(
            PegarValorDelta(delta, QStringLiteral("CODIGOEMPRESA")).toInt());
        VexaPatBemRegras::VerificarExclusao(guarda, PegarValorDelta(delta, QStringLiteral("CODIGOBEM")).toLongLong(),
                                            PegarValorDelta(delta, QStringLiteral("DATAAQUISICAO")).toDate());
    }
    if (kind != ukInsert)
        return;
    const int empresa = PegarValorDelta(delta, QStringLiteral("CODIGOEMPRESA")).toInt();
    // The guard is held until the method returns, while the proposed number is checked and
    // replaced.
    const VexaContabilizacaoMovimento::TGravacaoGuardada guarda(
        empresa, {}, VexaContabilizacaoMovimento::TGravacaoGuardada::NumerandoBens);
    TnField *numero = delta->FieldByName(QStringLiteral("NUMEROBEM"));
    // Only a number that the user kept as proposed is checked; a typed number goes through
    // unchanged.
    if (FNumeroProposto == 0 || numero->AsLargeInt() != FNumeroProposto)
        return;
    // The number counts as taken when a stored row has the same company, number and addition.
    const bool tomado = !Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATBEM where CODIGOEMPRESA = :E and "
                                                              "NUMEROBEM = :N and ADICAO = :A"),
                                               {empresa, FNumeroProposto,
                                                PegarValorDelta(delta, QStringLiteral("ADICAO")).toInt()})
                            .Linhas.isEmpty();
    if (!tomado)
        return;
    // Another number is fetched and written into the delta. For example, proposed 120 was taken
    // meanwhile and the next free is 121, so 121 is saved.
    FNumeroProposto = TnDMSQLDataSet::PegarProximoCodigo(QStringLiteral("PATBEM"), QStringLiteral("NUMEROBEM"),
                                                         QStringLiteral("CODIGOEMPRESA = %1").arg(empresa), 0, 1);
    delta->Edit();
    numero->SetAsLargeInt(FNumeroProposto);
    delta->Post();
}

void TVexaDMPATBEM::AfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind)
{
    TnDMTabela::AfterUpdateRecord(delta, kind);
    // Runs the module's own steps after the base update handling.
    nDataSetProviderAfterUpdateRecord(delta, kind);
}

void TVexaDMPATBEM::nDataSetProviderAfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind)
{
    // The fiscal entry is linked first, then the other additions are renumbered.
    VincularDocumentoFiscal(delta, kind);
    AtualizarNumeroAdicoes(delta);
}

void TVexaDMPATBEM::VincularDocumentoFiscal(TnClientDataSet *delta, TnUpdateKind kind)
{
    // Deleted rows need no link.
    if (kind == ukDelete)
        return;
    const QVariant chave = PegarValorDelta(delta, QStringLiteral("CHAVELCTOFISENT"));
    const QVariant antiga = delta->FieldByName(QStringLiteral("CHAVELCTOFISENT"))->OldValue();
    const bool novaInformada = !chave.isNull() && chave.toLongLong() != 0;
    const bool antigaVazia = antiga.isNull() || antiga.toLongLong() == 0;
    // An insert with a key always links it; a modify links only when the old key was empty, so
    // changing an existing key adds no link.
    if (!novaInformada || (kind == ukModify && !antigaVazia))
        return;
    // The link gets its own transaction, committed only when the registration succeeds.
    TnTransacao transacao;
    try {
        TVexaServicosDocumentoFiscal::CadastrarDocumentoFiscalPelaChave(
            PegarValorDelta(delta, QStringLiteral("CODIGOEMPRESA")).toInt(),
            PegarValorDelta(delta, QStringLiteral("CODIGOBEM")).toLongLong(), chave.toLongLong());
    } catch (const EnErro &e) {
        // The link exists already.
        if (Nutildb::ErroBanco(e) != 1)
            throw;
        return;
    }
    transacao.Commit();
}

void TVexaDMPATBEM::AtualizarNumeroAdicoes(TnClientDataSet *delta)
{
    const QVariant antigo = delta->FieldByName(QStringLiteral("NUMEROBEM"))->OldValue();
    const QVariant novo = PegarValorDelta(delta, QStringLiteral("NUMEROBEM"));
    // Nothing happens without an old number, as on insert, or when the number is unchanged.
    if (antigo.isNull() || Nexpressao::Igual(antigo, novo))
        return;
    TnTransacao transacao;
    try {
        // Moves every addition other than 0 from the old number to the new one. For example, asset
        // 50 addition 0 renumbered to 60 takes additions 1 and 2 of 50 along to 60.
        const qint64 alteradas = Nutildb::ExecutarSQLDireto(
            QStringLiteral("update PATBEM set NUMEROBEM = :pNovo where CODIGOEMPRESA = :pEmpresa and "
                           "NUMEROBEM = :pAntigo and ADICAO <> 0"),
            {novo.toLongLong(), PegarValorDelta(delta, QStringLiteral("CODIGOEMPRESA")).toInt(), antigo.toLongLong()});
        transacao.Commit();
        // FCodigoBem is set only when some rows changed, so the message in AfterApplyUpdates
        // appears only then.
        if (alteradas > 0)
            FCodigoBem = PegarValorDelta(delta, QStringLiteral("CODIGOBEM")).toLongLong();
    } catch (...) {
        // Any failure is rethrown with this text in front of it.
        RelancarComContexto(QStringLiteral("Erro ao atualizar o Número do Bem nas adições: "));
    }
}

void TVexaDMPATBEM::nClientDataSetAfterPost(TnClientDataSet *ds)
{
    try {
        TnDMTabela::nClientDataSetAfterPost(ds);
    } catch (...) {
        // A failed post clears FCodigoBem so that no stale renumbering message appears later.
        FCodigoBem = 0;
        throw;
    }
    EdEnabledField(QStringLiteral("CODIGOBEM"), true);
    // The details are reloaded for the asset as it was saved.
    PrepararDetalhes();
}

void TVexaDMPATBEM::nClientDataSetAfterApplyUpdates(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetAfterApplyUpdates(ds);
    if (FCodigoBem == 0)
        return;
    const qint64 codigo = FCodigoBem;
    // Cleared before the message, so the message is not shown again for the same renumbering.
    FCodigoBem = 0;
    // Shown once the renumbering is written; the open registers show the new numbers.
    Ndialogs::nShowMessage(QStringLiteral("Número do Bem atualizado nas adições."));
    // Reloads the open registers of this class, then moves back to the renumbered asset.
    Nutildb::AtualizarDM(QStringLiteral("TVexaDMPATBEM"), QString(), 0);
    ds->Locate(QStringLiteral("CODIGOBEM"), codigo);
}

void TVexaDMPATBEM::nClientDataSetAfterCancel(TnClientDataSet *)
{
    EdEnabledField(QStringLiteral("CODIGOBEM"), true);
}

void TVexaDMPATBEM::nClientDataSetAfterScroll(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetAfterScroll(ds);
    // Only a row in browse is reconfigured; the details are reloaded in every state.
    if (ds->State() == dsBrowse)
        ConfigurarRegistro();
    PrepararDetalhes();
}


void TVexaDMPATBEM::nClientDataSetBeforeDelete(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetBeforeDelete(ds);
    // This check runs before the delete; BeforeUpdateRecord checks again when the delta is
    // applied.
    VexaPatBemRegras::VerificarExclusaoPreviamente(Campo("CODIGOBEM")->AsLargeInt(), CodigoEmpresa(),
                                                   Campo("DATAAQUISICAO")->AsDate());
}

// Registers the class so it can be created by its name.
VEXA_REGISTRAR_CLASSE(TVexaDMPATBEM);

namespace {

int EmpresaArgumentoWeb(const QJsonObject &a)
{
    // Reads ACodigoEmpresa from the web call's arguments.
    return int(NutilWeb::JsonParaInteiro(a.value(QStringLiteral("ACodigoEmpresa")), QStringLiteral("ACodigoEmpresa")));
}

qint64 ChaveArgumentoWeb(const QJsonObject &a)
{
    // Reads AChaveLcto from the web call's arguments.
    return NutilWeb::JsonParaInteiro(a.value(QStringLiteral("AChaveLcto")), QStringLiteral("AChaveLcto"));
}

// Exposes PegarDadosProdutoAjax to web calls under this class name. The module pointer is ignored
// and the JSON text is returned in "Resultado".
const TnRegistroMetodoWeb vexaWebDadosProduto("TVexaDMPATBEM", "PegarDadosProdutoAjax", [](TnDM *, const QJsonObject &a) {
    return QJsonObject{{QStringLiteral("Resultado"),
                        TVexaDMPATBEM::PegarDadosProdutoAjax(EmpresaArgumentoWeb(a), ChaveArgumentoWeb(a))}};
});
// Exposes PegarDataAquisicaoAjax the same way; an unknown entry returns an empty "Resultado".
const TnRegistroMetodoWeb vexaWebDataAquisicao("TVexaDMPATBEM", "PegarDataAquisicaoAjax", [](TnDM *, const QJsonObject &a) {
    return QJsonObject{{QStringLiteral("Resultado"),
                        TVexaDMPATBEM::PegarDataAquisicaoAjax(EmpresaArgumentoWeb(a), ChaveArgumentoWeb(a))}};
});

} // namespace
