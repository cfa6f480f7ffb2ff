/*
 * Posts the assets' movements of a company over a range of months to one destination: the
 * accounting integration or one of two file formats. ValidarDado checks the dates, branches, file
 * path and existing assets, and refuses normal assets with two books. It then runs the data audit
 * and creates the destination. Executar holds the company's charge lock in one transaction and
 * walks each branch, skipping refused ones and regenerating the others month by month in a
 * savepoint. It then records the posted periods and lets the destination write the group, naming
 * its files only after the commit.
 */
#include "VexaDPContabilizarBem_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnParam.h"
#include "Kxsfuncoes_u.h"
#include "Ndialogs.h"
#include "NbloqueioBem.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutilform.h"
#include "TVexaFactoryAuditoria.h"
#include "TVexaFactoryContabilizacao.h"
#include "TVexaServicoContabilizacao.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "TnControleContabilizacaoPat.h"
#include "TnControleMensagem.h"
#include "TnDMConexao.h"
#include "TnDMControleEstab.h"
#include "TnDMControleUsuario.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnTransacao.h"
#include "TnUtilCFGPat.h"
#include "TnUtilConfigParamContabilizarBem.h"
#include "VexaDestinoContabilizacao_U.h"
#include "VexaFactoryDestinoContabilizacao_U.h"
#include "VexaLancamento.h"
#include "VexaParametrosContabilizacao.h"

#include <QDir>
#include <QFileInfo>

VEXA_REGISTRAR_PROCESSO(TVexaDPContabilizarBem);

namespace NcontabilizarBem {

const QString Arquivo = QStringLiteral("pArquivo");
const QString Conferencia = QStringLiteral("pConferencia");
// True for any posting kind other than 0, the integration; enables the parameters that only file
// destinations use.
const QString ExpressaoArquivo = QStringLiteral("DIFERENTE (PTIPOCONTABILIZAR, 0)");

} // namespace NcontabilizarBem

// The run's actions are those of this edition; the suite's procedure declares its own.
TVexaDPContabilizarBem::TVexaDPContabilizarBem(QObject *parent)
    : TVexaDPContabilizarBem({{.Categoria = QStringLiteral("30 Movimentos\\50 Contabilização"),
                               .Caption = QStringLiteral("Contabilização dos Movimentos"),
                               .Ordem = 10,
                               .Imagem = 233}},
                             parent)
{
}

// The constructor shared with the suite's procedure. Each parameter is bound to a FParams field
// except pOrigem and pConferencia, which are bound to none and are read from the panel.
// pTipoContabilizar defaults to 1, a file destination, so EmArquivo makes the file and the origin
// required from the start.
TVexaDPContabilizarBem::TVexaDPContabilizarBem(QList<TnAcaoMenu> acoes, QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Contabilização dos Movimentos"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = std::move(acoes),
           .Parametros =
               {Nparametros::Empresa(&FParams.pCodigoEmpresa, {.Caption = QStringLiteral("Empresa"), .Requerido = false}),
                Nparametros::MesAno(&FParams.pDataInicial,
                                    {.Alias = QStringLiteral("pDataInicial"),
                                     .Caption = QStringLiteral("Período Inicial"),
                                     .Dica = QStringLiteral("Informe o período inicial para filtro do movimento"),
                                     .Invalido = QStringLiteral("Data inicial inválida.")}),
                Nparametros::MesAno(&FParams.pDataFinal,
                                    {.Alias = QStringLiteral("pDataFinal"),
                                     .Caption = QStringLiteral("Período Final"),
                                     .Dica = QStringLiteral("Informe o período final para filtro do movimento"),
                                     .Invalido = QStringLiteral("Data final inválida.")}),
                Nparametros::Escolha(
                    &FParams.pTipoContabilizar,
                    {.Alias = QStringLiteral("pTipoContabilizar"),
                     .Caption = QStringLiteral("Tipo Contabilização"),
                     .Requerido = true,
                     .Lista = QStringLiteral("Integração Contábil=0;Arquivo Ostrane=1;Arquivo Sistema Siare=2"),
                     .Padrao = QStringLiteral("1"),
                     .Dica =
                         QStringLiteral("Informe o tipo de contabilização, selecionando o destino dos lançamentos")}),
                Nparametros::EscolhaMultipla(&FParams.pTipoLancamento, VexaParametrosContabilizacao::TiposLancamento),
                Nparametros::Filiais(&FParams.pCodigoEstab, {.Caption = QStringLiteral("Filial"),
                                      .Dica = QStringLiteral("Informe as filiais para filtrar o movimento")}),
                Nparametros::Arquivo(&FParams.pArquivo,
                                     {.Alias = QStringLiteral("pArquivo"),
                                      .RequeridoQuando = EmArquivo(this),
                                      .Dica = QStringLiteral(
                                          "Informe o nome do arquivo onde será gerado os lançamentos"),
                                      .Dicionario = QStringLiteral("DICARQUIVOSALVAR")}),
                // Read by the destination from the panel.
                Nparametros::SimNao({},
                                    {.Alias = QStringLiteral("pOrigem"),
                                     .Caption = QStringLiteral("Incluir Origem"),
                                     .RequeridoQuando = EmArquivo(this),
                                     .Dica = QStringLiteral(
                                         "Informe se deseja incluir a origem do lançamento no arquivo")}),
                Nparametros::SimNao({},
                                    {.Alias = QStringLiteral("pConferencia"),
                                     .Caption = QStringLiteral("Conferência"),
                                     .Dica = QStringLiteral(
                                         "Informe SIM para gerar os lançamentos contábeis para conferência da tabela contábil")})},
           .TransacaoPropria = true},
          parent)
{
    // The file parameter gets a text-file filter; it and pOrigem are enabled only when
    // ExpressaoArquivo holds.
    TnPowerParamItem *arquivo = Param(NcontabilizarBem::Arquivo);
    arquivo->Filtro = QStringLiteral("Filter=Arquivo Texto(*.txt)|*.txt|Todos|*.*");
    for (TnPowerParamItem *item : {arquivo, Param(QStringLiteral("pOrigem"))})
        item->SetExpressaoEnabled(NcontabilizarBem::ExpressaoArquivo);

    // Adds an action that opens the audit process from this panel, outside rights control and
    // shown with a separator.
    auto *auditoria = new TnActAbrirProcesso();
    auditoria->Name = QStringLiteral("nActAbrirAuditoria");
    auditoria->Caption = auditoria->Hint = QStringLiteral("Auditoria dos Dados");
    auditoria->ImageIndex = 27;
    auditoria->Category = QStringLiteral("Actions Ostrane");
    auditoria->MenuSeparador = true;
    auditoria->CriarHTTP = true;
    auditoria->SetControlaDireito(false);
    auditoria->DadoAdicional = QStringLiteral("custom");
    auditoria->ClasseAbrir = QStringLiteral("TVexaDPAuditoriaPatrimonial");
    // The company of this panel goes to the audit's company.
    auditoria->CamposMestre = auditoria->CamposDetalhe = QStringLiteral("pCodigoEmpresa");
    auditoria->ClasseCSS = QStringLiteral("btn-grid-green");
    AddAction(auditoria);
}

TVexaDPContabilizarBem::~TVexaDPContabilizarBem() = default;

// The predicate reads the panel's current value through dm, not FParams, so the requirement
// follows the choice as it changes: kind 2 makes it required, kind 0 does not. The returned object
// keeps dm and must not outlive it.
TnRequeridoQuando TVexaDPContabilizarBem::EmArquivo(const TVexaDPContabilizarBem *dm)
{
    return {QStringLiteral("a contabilização é em arquivo (pTipoContabilizar=1 ou 2)"),
            [dm] { return dm->ValorAtual(&dm->FParams.pTipoContabilizar) != 0; }};
}

void TVexaDPContabilizarBem::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    GetMsgTreeLista()->SetMsgTreeExibir(true);
    // Zero stands for no company read yet: any nonzero company makes the next GetContabilizaItem
    // query it; a company of 0 leaves FContabilizaItem as it stands.
    FOldEmpresa = 0;
}

void TVexaDPContabilizarBem::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    // In the cloud mode conferência is set to false once the form has been configured.
    if (Nmodos::EhCloud())
        Param(NcontabilizarBem::Conferencia)->SetAsString(QStringLiteral("FALSE"));
}

void TVexaDPContabilizarBem::npqPowerParamParamChange(TnPowerParam *sender, TnPowerParamItem *item)
{
    TnDMPowerParam::npqPowerParamParamChange(sender, item);
    // Every parameter change also goes to the shared configurator, which receives the whole panel.
    TnUtilConfigParamContabilizarBem::GetInstance(QString())->ParametroAlterado(npqPowerParam, item);
}

void TVexaDPContabilizarBem::ConfigurarArquivoTamu()
{
    // The file becomes a text parameter of dictionary DICSTR500, captioned as the destination and
    // enabled only for file destinations.
    TnPowerParamItem *arquivo = Param(NcontabilizarBem::Arquivo);
    arquivo->SetExpressaoExtra(QStringLiteral("DIFERENTE(PTIPOCONTABILIZAR, 0)"));
    arquivo->Tipo = TnTipoParam::Texto;
    arquivo->Dicionario = QStringLiteral("DICSTR500");
    arquivo->Caption = QStringLiteral("Arquivo Destino");
}

void TVexaDPContabilizarBem::ConfigurarTamuProcedimento(bool configurar)
{
    if (!configurar)
        return;
    // Unlike the suite's override, this one also fixes conferência off before reshaping the file.
    Param(NcontabilizarBem::Conferencia)->SetExpressaoExtra(QStringLiteral("false"));
    ConfigurarArquivoTamu();
}

QString TVexaDPContabilizarBem::ListaEmpresas() const
{
    // Zero gives an empty list; any other value gives that single company code as text.
    return FParams.pCodigoEmpresa ? QString::number(FParams.pCodigoEmpresa) : QString();
}

int TVexaDPContabilizarBem::GetCodigoEmpresa() const
{
    return int(FParams.pCodigoEmpresa);
}

QDate TVexaDPContabilizarBem::GetDataInicial() const
{
    return FParams.pDataInicial;
}

QDate TVexaDPContabilizarBem::GetDataFinal() const
{
    // Any day of the final month becomes that month's last day, so the range takes in the whole
    // month; an empty date stays null, which ValidarDado refuses.
    return FParams.pDataFinal.isValid() ? Nutil::EndOfTheMonth(FParams.pDataFinal) : QDate();
}

// The result is cached per company: the posting kind is read only when the company differs from
// FOldEmpresa, and kind 2 means posting by item.
void TVexaDPContabilizarBem::VerificarContabilizaItem()
{
    const int empresa = GetCodigoEmpresa();
    if (empresa == FOldEmpresa)
        return;
    ControlePat().SetCodigoEmpresa(empresa);
    FContabilizaItem = ControlePat().TipoContabilizacao() == 2;
    FOldEmpresa = empresa;
}

bool TVexaDPContabilizarBem::GetContabilizaItem()
{
    VerificarContabilizaItem();
    return FContabilizaItem;
}

std::unique_ptr<TVexaDestinoContabilizacao> TVexaDPContabilizarBem::CriarDestino(int tipo)
{
    return TVexaFactoryDestinoContabilizacao::CriarDestino(tipo);
}

void TVexaDPContabilizarBem::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    const QDate inicio = GetDataInicial();
    const QDate fim = GetDataFinal();
    // Left empty (the panel requires them; a driver may not).
    if (!inicio.isValid())
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("Data inicial inválida."));
    if (!fim.isValid())
        throw EnParam(QStringLiteral("pDataFinal"), QStringLiteral("Data final inválida."));
    if (inicio > fim)
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("Data inicial deve ser anterior a data final."));
    VerificarFiliais();
    // The path is checked only for file destinations: an existing folder or a path ending in '/'
    // is refused, and the message shows the cleaned path.
    const QString arquivo = FParams.pArquivo.trimmed();
    if (FParams.pTipoContabilizar != 0 && !arquivo.isEmpty()
        && (QFileInfo(arquivo).isDir() || arquivo.endsWith(QLatin1Char('/'))))
        throw EnParam(NcontabilizarBem::Arquivo,
                      QStringLiteral("O arquivo informado é uma pasta: ") + QDir::cleanPath(arquivo));
    if (TVexaServicos::NaoPossuiBensCadastrados(GetCodigoEmpresa()))
        throw EnErro(QStringLiteral("Nenhum bem foi encontrado, antes de contabilizar execute a conversão de estrutura "
                                    "ou cadastre os bens manualmente!"));
    ValidarTiposContabilizacao();
    ExecutarAuditoria();
    // Any destination from an earlier validation is dropped before the new one is created, so a
    // changed kind takes effect. The new destination collects its extra information here, during
    // validation, and Executar then reuses it.
    FDestinoContabilizacao.reset();
    FDestinoContabilizacao = CriarDestino(FParams.pTipoContabilizar);
    FDestinoContabilizacao->ColetarInformacoesAdicionais();
}

void TVexaDPContabilizarBem::VerificarFiliais()
{
    // Branches named that the company does not have are a mistake in the
    // parameter, not a run with nothing to post.
    if (!FParams.pCodigoEstab.trimmed().isEmpty()
        && Kxsfuncoes_u::CriarListaEmpresaEstab(ListaEmpresas(), FParams.pCodigoEstab)->RecordCount() == 0)
        throw EnParam(QStringLiteral("pCodigoEstab"), QStringLiteral("Nenhuma Empresa/Filial encontrada."));
}

void TVexaDPContabilizarBem::ValidarTiposContabilizacao()
{
    // A normal asset posts every template as LN: with two books its fiscal and
    // corporate charges would be summed into one entry.
    QStringList bens = TVexaServicoContabilizacao::BensNormaisComLivrosFiscalESocietario(GetCodigoEmpresa());
    if (bens.isEmpty())
        return;
    // At most ten assets are named. For example, 13 assets give the first ten followed by "e mais
    // 3".
    constexpr int citados = 10;
    const qsizetype total = bens.size();
    if (total > citados) {
        bens = bens.mid(0, citados);
        bens << QStringLiteral("e mais %1").arg(total - citados);
    }
    throw EnErro(QStringLiteral("Bens com tipo de contabilização Normal e configurações fiscal e societária "
                                "(empresa/bem/adição): %1. Altere o tipo de contabilização desses bens para "
                                "Fiscal/Societária antes de contabilizar.")
                     .arg(bens.join(QStringLiteral(", "))));
}

// The audit is obtained from the framework and must implement IGeradorAuditoria and hold the four
// named data sets; otherwise the run is refused before anything is generated.
void TVexaDPContabilizarBem::ExecutarAuditoria()
{
    const int empresa = GetCodigoEmpresa();
    ControlePat().SetCodigoEmpresa(empresa);
    // The audit stays with the framework under this key.
    TnDM *dm = Nutilform::CriarDM(QStringLiteral("TVexaDPAuditoriaPatrimonial"), QString(),
                                  QStringLiteral("Contabilizacao"));
    auto *gerador = dynamic_cast<IGeradorAuditoria *>(dm);
    if (!gerador)
        throw EnErro(QStringLiteral("A auditoria dos dados patrimoniais não está disponível."));
    const auto dataSet = [dm](const char *nome) {
        auto *ds = dm->findChild<TnClientDataSet *>(QLatin1String(nome));
        if (!ds)
            throw EnErro(QStringLiteral("Auditoria sem o conjunto de dados ") + QLatin1String(nome));
        return ds;
    };
    TnClientDataSet *centroCusto = dataSet("cdsCentroCusto");
    TnClientDataSet *saldoAnterior = dataSet("cdsSaldoAnterior");
    TnClientDataSet *contasBem = dataSet("cdsContasBem");
    TnClientDataSet *contasEncargo = dataSet("cdsContasCtbEncargo");
    // The run chooses its auditors itself; the audit's own list is not used.
    if (auto *pd = qobject_cast<TnDMPowerParam *>(dm))
        pd->Param(QStringLiteral("pAuditoria"))->SetVisible(false);
    // Emptied before generating, because the audit object is kept under its key and may still hold
    // an earlier run's findings.
    for (TnClientDataSet *ds : {centroCusto, saldoAnterior, contasBem, contasEncargo})
        ds->EmptyDataSet();

    gerador->GerarAuditoria(TVexaFactoryAuditoria::AuditorSaldoAnterior(empresa), saldoAnterior);
    gerador->GerarAuditoria(TVexaFactoryAuditoria::AuditorContasPorBem(empresa), contasBem);
    gerador->GerarAuditoria(TVexaFactoryAuditoria::AuditorContasContabeisEncargo(empresa), contasEncargo);
    // The company is set again after the generators, so that UtilizaCentroCusto below reads this
    // company's setting.
    ControlePat().SetCodigoEmpresa(empresa);
    for (TnClientDataSet *ds : {saldoAnterior, contasBem, contasEncargo})
        InspecionarAuditoria(ds);
    if (ControlePat().UtilizaCentroCusto()) {
        gerador->GerarAuditoria(TVexaFactoryAuditoria::AuditorValoresAlocadosCentroCusto(empresa), centroCusto);
        InspecionarAuditoria(centroCusto);
    }
}

// Neither branch throws. A job executor gets a warning that the data without problems will be
// posted, while an interactive run gets an error entry asking the user to fix the data and run
// again.
void TVexaDPContabilizarBem::InspecionarAuditoria(TnClientDataSet *ds)
{
    if (ds->RecordCount() == 0)
        return;
    const QString &c = ds->Caption;
    if (Nmodos::EhExecutorJobs())
        GetMsgTreeLista()->MsgTree(ntMsgAviso, c + QStringLiteral(": Foram encontrados alguns problemas na auditoria ") + c
                                                   + QStringLiteral(". Será contabilizado as informações sem problemas."));
    else
        GetMsgTreeLista()->MsgTree(ntMsgErro,
                                   QStringLiteral("Foram encontrados alguns problemas na auditoria para contabilização! "
                                                  "Acesse a Auditoria ")
                                       + c + QStringLiteral(", corrija e execute novamente."));
}

// Returns an empty text when the branch may post, otherwise the first reason found. The reasons,
// in order: no accounting for the branch, a range outside its fiscal year, or whatever the user
// limit check returns.
QString TVexaDPContabilizarBem::RecusaEstab(int codigoEstab)
{
    const int empresa = GetCodigoEmpresa();
    if (!ControleEstab().AsBoolean(empresa, codigoEstab, QStringLiteral("UsaContabilidade")))
        return QStringLiteral("O módulo da Contabilidade não está disponível ou esta filial não utiliza contabilização.");
    const QDate inicioExerc = ControleEstab().AsDateTime(empresa, codigoEstab, QStringLiteral("DataInicialExerc"));
    const QDate fimExerc = ControleEstab().AsDateTime(empresa, codigoEstab, QStringLiteral("DataFinalExerc"));
    // The range must lie entirely within the branch's fiscal year; starting one month before it is
    // enough to refuse the branch.
    if (GetDataInicial() < inicioExerc || GetDataFinal() > fimExerc)
        return QStringLiteral("O período selecionado está fora do exercício social da empresa/filial.");
    return ControleUsuario().VerificarLimiteUsuarioCtb(empresa, codigoEstab, GetDataInicial(), GetDataFinal(), false);
}

void TVexaDPContabilizarBem::VerificarPeriodosContabilizados(int codigoEstab)
{
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(GetCodigoEmpresa());
    // A null date means the branch was never posted; a later posting is refused because the months
    // in between would be posted again out of order.
    const QDate ultima = periodos.DataUltimaContabilizacao(codigoEstab);
    if (ultima.isValid() && ultima > GetDataFinal())
        throw EnErro(QStringLiteral("Existem períodos contabilizados após a data final, é necessário limpar os mesmos "
                                    "para continuar!"));
    // Only the initial month is checked for an earlier posting. GerarPeriodosEstab then clears the
    // whole range regardless.
    if (!periodos.PeriodoContabilizado(codigoEstab, GetDataInicial()))
        return;
    if (Nmodos::EhExecutorJobs()) {
        GetMsgTreeLista()->MsgTree(ntMsgInformacao,
                                   QStringLiteral("Já existem lançamentos integrados com o módulo Contabilidade neste "
                                                  "período, para esta empresa e filial. Esses lançamentos serão "
                                                  "excluídos e contabilizados novamente."));
        return;
    }
    const int resposta = Ndialogs::nMessageDlg(
        QStringLiteral("Já existem lançamentos integrados com o módulo Contabilidade neste período, para esta empresa e "
                       "filial. Esses lançamentos serão excluídos  e contabilizados novamente, deseja continuar?"),
        TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")});
    // Index 0 is "Sim"; any other result cancels the run with an error, which rolls back every
    // branch.
    if (resposta != 0)
        throw EnErro(QStringLiteral("Cancelado pelo usuário!"));
}

// Clears the branch's postings over the whole range, then generates each row of `periodos` into
// the group shared by all branches. The dataset is rewound for each branch.
void TVexaDPContabilizarBem::GerarPeriodosEstab(int codigoEstab, TGrupoLancamento &grupo, TnClientDataSet &periodos)
{
    const int empresa = GetCodigoEmpresa();
    FServico->LimparContabilizacao(empresa, codigoEstab, GetDataInicial(), GetDataFinal());
    const QString &tipos = FParams.pTipoLancamento;
    const bool porItem = GetContabilizaItem();
    for (periodos.First(); !periodos.Eof(); periodos.Next()) {
        const QDate final = periodos.FieldByName(QStringLiteral("DATAFINAL"))->AsDateTime().date();
        if (FProgresso)
            FProgresso->MostrarTexto(QStringLiteral("Gerando lançamentos do período ")
                                     + final.toString(QStringLiteral("MM/yyyy")));
        const QDate inicial = periodos.FieldByName(QStringLiteral("DATAINICIAL"))->AsDateTime().date();
        FServico->GerarLancamentosMes(grupo, empresa, codigoEstab, inicial, tipos, porItem, FProgresso.get());
    }
}

// Writes one posted-period row for each branch that was generated; it runs only after every branch
// succeeded.
void TVexaDPContabilizarBem::RegistrarPeriodosApurados()
{
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(GetCodigoEmpresa());
    for (const TnInfoPeriodoApurado &p : FPeriodosApurados)
        periodos.InserirContabilizacaoPeriodo(p.CodigoEstab, p.DataInicial, p.DataFinal);
}

void TVexaDPContabilizarBem::Executar()
{
    TnDMPowerParam::Executar();
    TnMsgTreeLista *arvore = GetMsgTreeLista();
    // The shared message controller reports into this run's tree until TLiberar restores the
    // previous tree.
    TnMsgTreeLista *anterior = ControleMensagem().Vincular(arvore);
    TGrupoLancamento grupo;
    // Everything of this execution is released on the way out, the destination
    // included: the next run validates and creates its own.
    struct TLiberar {
        TVexaDPContabilizarBem &p;
        TnMsgTreeLista *anterior;
        ~TLiberar()
        {
            p.FServico.reset();
            p.FPeriodosApurados.clear();
            p.FDestinoContabilizacao.reset();
            p.FProgresso.reset();
            ControleMensagem().Vincular(anterior);
        }
    } liberar{*this, anterior};

    const std::unique_ptr<TnClientDataSet> empEstab =
        Kxsfuncoes_u::CriarListaEmpresaEstab(ListaEmpresas(), FParams.pCodigoEstab);
    // No branch matches, so a warning is shown and nothing is written; TLiberar still releases the
    // run's members.
    if (empEstab->RecordCount() == 0) {
        arvore->MsgTree(ntMsgAviso, QStringLiteral("Nenhuma Empresa/Filial encontrada."));
        return;
    }
    if (!FDestinoContabilizacao) {
        // A second run of the same values is not validated again.
        FDestinoContabilizacao = CriarDestino(FParams.pTipoContabilizar);
        FDestinoContabilizacao->ColetarInformacoesAdicionais();
    }
    // A new posting service is created for each run; TLiberar drops it on the way out.
    FServico = TVexaFactoryContabilizacao::NovoServicoContabilizacao();
    FPeriodosApurados.clear();
    // Rows carry DATAINICIAL and DATAFINAL, read by GerarPeriodosEstab; change logging and
    // controls are turned off because the rows are only read.
    const std::unique_ptr<TnClientDataSet> periodos = Kxsfuncoes_u::GerarDataPeriodo(GetDataInicial(), GetDataFinal(), 3);
    periodos->SetLogChanges(false);
    periodos->DisableControls();
    FProgresso = TnProgresso::Criar(nullptr);
    FProgresso->SetEhCircular(true);
    FProgresso->MostrarSimples(QStringLiteral("Contabilizando..."));

    // One transaction for the whole run: each branch in a savepoint, then the
    // posted periods, then the destination, which writes its file last.
    TnTransacao transacao;
    // The charges of the company cannot change from the checks of its posted
    // periods to the commit; a second run of the month waits here.
    NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), GetCodigoEmpresa());
    try {
        for (empEstab->First(); !empEstab->Eof(); empEstab->Next()) {
            arvore->MsgTree(ntMsgInformacao, Kxsfuncoes_u::CriarTextoItemEstab(*empEstab));
            const int estab = int(empEstab->FieldByName(QStringLiteral("CODIGOESTAB"))->AsInteger());
            // A refused branch is reported and skipped; the branches after it still run.
            const QString recusa = RecusaEstab(estab);
            if (!recusa.isEmpty()) {
                arvore->MsgTree(ntMsgErro, recusa);
                continue;
            }
            // This check can throw, for a later posting or a user's refusal, and that undoes every
            // branch, not only this one.
            VerificarPeriodosContabilizados(estab);
            TnTransacao ramo;
            GerarPeriodosEstab(estab, grupo, *periodos);
            // Recorded before the difference check. On a throw, the catch returns before
            // RegistrarPeriodosApurados, so a failed run writes no period rows.
            FPeriodosApurados.push_back({estab, GetDataInicial(), GetDataFinal()});
            // The group is shared, so the difference is checked on everything generated so far and
            // stops the run at the branch where it first appears.
            if (grupo.PossuiDiferenca())
                throw EnErro(QStringLiteral("O estabelecimento ") + QString::number(estab)
                             + QStringLiteral(" apresenta diferenças contábeis, contabilização cancelada!"));
            ramo.Commit();
        }
    } catch (...) {
        // The message is taken before the rollback; the whole run is then undone and only
        // reported, not rethrown.
        const QString erro = TextoDoErro();
        transacao.RollBack();
        arvore->MsgTree(ntMsgErro, erro);
        return;
    }

    // The period rows are written even when no entry was generated, and in that case they are
    // committed alone.
    RegistrarPeriodosApurados();
    if (grupo.Vazio()) {
        arvore->MsgTree(ntMsgAviso, QStringLiteral("Nenhum lançamento Gerado"));
        transacao.Commit();
        return;
    }
    try {
        FProgresso->MostrarTexto(QStringLiteral("Gravando lançamentos..."));
        // The destination writes the whole group. A failure here or in the commit deletes its
        // written files and rethrows, leaving the transaction uncommitted.
        FDestinoContabilizacao->ProcessarGrupoLancamentos(grupo, FParams.pArquivo);
        transacao.Commit();
    } catch (...) {
        // Nothing of the run stays: neither its entries nor its file.
        FDestinoContabilizacao->ExcluirArquivosGravados();
        throw;
    }
    // The files get their names once the month is posted: a run stopped before
    // leaves no file under the name, only a temporary one beside it.
    FDestinoContabilizacao->ConfirmarArquivosGravados();
    arvore->MsgTree(ntMsgInformacao, QStringLiteral("Gerados ") + QString::number(grupo.Count())
                                         + QStringLiteral(" lançamentos"));
    arvore->MsgTree(ntMsgConfirmacao, QStringLiteral("Contabilizado com sucesso!"));
}
