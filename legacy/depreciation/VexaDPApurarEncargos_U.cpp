/*
 * Drives the item charge run from the menu. ValidarDado turns the two competences into a date
 * window. Executar asks for confirmation, then lists the chosen companies and the months of the
 * window. It checks each company with ValidarEmpresa and runs a separately created charge-run data
 * module once per month, setting that module's parameters by alias. FCodigoEmpresa, FDataInicial
 * and FDataFinal are state shared across calls: ValidarDado writes the dates and the company loop
 * writes the code, while ValidarEmpresa and the level lambda read them, so ValidarDado must run
 * before Executar. Progress and refusals go to the message tree, under one node per company.
 */
#include "VexaDPApurarEncargos_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnParam.h"
#include "Kxsfuncoes_u.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutilform.h"
#include "TVexaDMControleApuracao.h"
#include "TnAcaoMenu.h"
#include "TnDeclaracaoProcesso.h"
#include "TnClientDataSet.h"
#include "TnDMControleEstab.h"
#include "TnDMControleUsuario.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnParametro.h"
#include "TnPowerParam.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPApurarEncargos);

namespace {

// Class and key under which Executar creates the per-month charge-run module and DataModuleDestroy
// destroys it; both calls use these two constants, so they name the same instance.
const QString ClasseApuracao = QStringLiteral("TVexaDPApuracaoEncargos");
const QString ChaveApuracao = QStringLiteral("Apuracao");

} // namespace

// Binds the two month-year parameters and the company selection to FParams, which ValidarDado and
// Executar read.
TVexaDPApurarEncargos::TVexaDPApurarEncargos(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Apuração dos Encargos"),
                      .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\50 Apuração"),
                                 .Caption = QStringLiteral("Apuração dos Encargos"),
                                 .Ordem = 10,
                                 .Imagem = 233}},
                      .Parametros = {Nparametros::MesAno(&FParams.pCompetInicial,
                                                         {.Alias = QStringLiteral("pCompetInicial"),
                                                          .Caption = QStringLiteral("Competência Inicial"),
                                                          .Dica = QStringLiteral("Informe a competência inicial para filtro do movimento")}),
                                     Nparametros::MesAno(&FParams.pCompetFinal,
                                                         {.Alias = QStringLiteral("pCompetFinal"),
                                                          .Caption = QStringLiteral("Competência Final"),
                                                          .Dica = QStringLiteral("Informe a competência final para filtro do movimento")}),
                                     Nparametros::Empresas(&FParams.pCodigoEmpresa,
                                                           {.Dica = QStringLiteral("Informe o código da empresa que deseja fazer o processamento"),
                                                            .Dicionario = QStringLiteral("CodigoEmpresa")})},
                      .ExibirMensagens = true,
                      // The driver writes nothing: each month of the run commits on its own.
                      .TransacaoPropria = true},
                     parent)
{
}

TVexaDPApurarEncargos::~TVexaDPApurarEncargos() = default;

void TVexaDPApurarEncargos::DataModuleDestroy()
{
    TnDMPowerParam::DataModuleDestroy();
    // Called whether or not a run took place, after the base teardown.
    Kxsfuncoes_u::DestruirDM(ClasseApuracao, ChaveApuracao);
}

void TVexaDPApurarEncargos::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // An empty competence is replaced by a fixed valid date, so the month helpers always receive a
    // valid date.
    const auto data = [](const QDate &d) { return d.isValid() ? d : QDate(1899, 12, 30); };
    FDataInicial = Nutil::StartOfTheMonth(data(FParams.pCompetInicial));
    FDataFinal = Nutil::EndOfTheMonth(data(FParams.pCompetFinal));
    // Example: initial 03/2026 with final 02/2026 puts the start after the end, and the error is
    // reported against pCompetInicial.
    if (FDataInicial > FDataFinal)
        throw EnParam(QStringLiteral("pCompetInicial"), QStringLiteral("A data inicial deve ser anterior a final."));
}

// Checks the current FCodigoEmpresa in order: the window lies inside the fiscal year, it is within
// the user's posting limit, no run exists after it, and the previous month was already run. The
// first failure sets the error icon on the company node, adds its message under that node and
// returns false, and Executar then skips the company.
bool TVexaDPApurarEncargos::ValidarEmpresa(TnMsgNode *no)
{
    const auto recusar = [&](const QString &mensagem) {
        Kxsfuncoes_u::SetarIconErro(no);
        GetMsgTreeLista()->MsgTree(ntMsgErro, mensagem, no);
        return false;
    };
    // The fiscal-year bounds are read from establishment 1 of the company.
    const QDate inicioExerc = ControleEstab().AsDateTime(FCodigoEmpresa, 1, QStringLiteral("DataInicialExerc"));
    const QDate fimExerc = ControleEstab().AsDateTime(FCodigoEmpresa, 1, QStringLiteral("DataFinalExerc"));
    // Only the fiscal-year end is required to be a valid date.
    if (inicioExerc > FDataInicial || !fimExerc.isValid() || FDataFinal > fimExerc)
        return recusar(QStringLiteral("Período de apuração dos encargos fora do exercício social da empresa."));
    const QString janela =
        ControleUsuario().VerificarLimiteUsuarioLctoPat(FCodigoEmpresa, 1, FDataInicial, FDataFinal, false);
    // A non-empty text from the limit check is itself the refusal message; an empty text lets the
    // company through.
    if (!janela.isEmpty())
        return recusar(janela);
    if (ControleApuracao().ProcurarApuracao(FCodigoEmpresa, FDataFinal, false))
        return recusar(QStringLiteral("Existem apurações em períodos posteriores ao informado."));
    // The previous month must already be run only when the window starts after the fiscal year's
    // first month. Example: a fiscal year from 01/2026 and a window from 03/2026 require a run in
    // 02/2026, while a window from 01/2026 skips the check.
    if (FDataInicial > Nutil::StartOfTheMonth(inicioExerc)) {
        const QDate anterior = Nutil::IncMonth(FDataInicial, -1);
        if (!ControleApuracao().TemAlgumaApuracao(FCodigoEmpresa, anterior, FDataInicial)) {
            static const char *const meses[] = {"Janeiro", "Fervereiro", "Março",    "Abril",   "Maio",     "Junho",
                                                "Julho",   "Agosto",     "Setembro", "Outrubro", "Novembro", "Dezembro"};
            // month() is 1-based, hence the -1 when indexing the twelve names.
            return recusar(QStringLiteral("As apurações devem seguir a ordem cronológica! É necessário apurar ")
                           + QString::fromUtf8(meses[anterior.month() - 1]) + QLatin1Char('/')
                           + QString::number(anterior.year()) + QStringLiteral(" para prosseguir!"));
        }
    }
    return true;
}

void TVexaDPApurarEncargos::Executar()
{
    TnDMPowerParam::Executar();
    // Index 0 is "Sim"; any other choice ends without work. Without a form no dialog is asked, so
    // a run without a form goes straight on.
    if (TemForm()
        && Ndialogs::nMessageDlg(QStringLiteral("Deseja realmente efetuar a apuração dos encargos dos itens?"),
                                 TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
               != 0)
        return;
    TnMsgTreeLista &arvore = *GetMsgTreeLista();
    const auto empresas = Kxsfuncoes_u::CriarListaEmpresa(FParams.pCodigoEmpresa, false);
    // Each month row carries its start in field 1 and its end in field 2, as the month loop reads
    // them.
    const auto meses = Kxsfuncoes_u::GerarDataPeriodo(FDataInicial, FDataFinal, 3);
    if (empresas->IsEmpty()) {
        arvore.MsgTree(ntMsgErro, QStringLiteral("Nenhuma empresa a ser processada."));
        return;
    }
    if (meses->IsEmpty()) {
        arvore.MsgTree(ntMsgErro, QStringLiteral("Nenhum período na seleção."));
        return;
    }

    // One module serves every company and month. A null result aborts the whole run before any
    // company is touched.
    auto *apuracao = qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(ClasseApuracao, QString(), ChaveApuracao));
    if (!apuracao)
        throw EnErro(QStringLiteral("Classe não registrada: ") + ClasseApuracao);
    apuracao->LimparParamsINI();
    // Every value goes in as text: dates are formatted and flags are "0" or "1".
    const auto definir = [&](const char *alias, const QString &valor) {
        apuracao->Param(QLatin1String(alias))->SetAsString(valor);
    };
    definir("pIndividual", QStringLiteral("0"));
    definir("pGravarEncargo", QStringLiteral("1"));
    definir("pExibirProgresso", QStringLiteral("1"));
    definir("pEncargoCtb", QStringLiteral("1"));

    for (empresas->First(); !empresas->Eof(); empresas->Next()) {
        // Set before ValidarEmpresa and the level lambda, both of which read it.
        FCodigoEmpresa = empresas->FieldByName(QStringLiteral("CodigoEmpresa"))->AsInteger();
        // One confirmation node per company; that company's errors and progress lines go under it.
        TnMsgNode *no = arvore.MsgTree(ntMsgConfirmacao, Kxsfuncoes_u::CriarTextoItemEmpresa(*empresas));
        if (!ValidarEmpresa(no))
            continue;
        // A level whose use starts after the first month stays out of the whole run.
        const auto nivel = [&](const char *uso, const char *inicio) {
            // The level flags are read from establishment 0, while the fiscal-year fields come
            // from establishment 1.
            const QDate desde = ControleEstab().AsDateTime(FCodigoEmpresa, 0, QLatin1String(inicio));
            return ControleEstab().AsBoolean(FCodigoEmpresa, 0, QLatin1String(uso)) && desde <= FDataInicial
                     ? QStringLiteral("1")
                     : QStringLiteral("0");
        };
        // Example: cost centres in use since 01/03/2026 and a window starting 01/02/2026 send "0"
        // for every month of the run.
        definir("pEncargoCCusto", nivel("UTILCENTROCUSTO", "INICIOUTILCENTROCUSTO"));
        definir("pEncargoLFisico", nivel("UTILLOCALFISICO", "INICIOUTILLOCALFISICO"));
        definir("pCodigoEmpresa", QString::number(FCodigoEmpresa));
        // The driver holds no transaction, so months already run stay run when a later month
        // fails.
        for (meses->First(); !meses->Eof(); meses->Next()) {
            const QString inicio = Nutil::FormatarData(meses->Fields(1)->AsDate());
            const QString fim = Nutil::FormatarData(meses->Fields(2)->AsDate());
            definir("pDataInicial", inicio);
            definir("pDataFinal", fim);
            try {
                apuracao->Executar();
            } catch (...) {
                // A cancel ends the whole run as it is; an error ends the company.
                const QString erro = TextoDoErro();
                Kxsfuncoes_u::SetarIconErro(no);
                arvore.MsgTree(ntMsgErro, erro, no);
                break;
            }
            // Written only after the month's run returns without an exception.
            arvore.MsgTree(ntMsgInformacao, QStringLiteral("Apurando ") + inicio + QStringLiteral(" e ") + fim, no);
        }
    }
}
