/*
 * Closes a company's fiscal year for its asset items. When the panel opens or the company field is
 * left, the current fiscal year is read from CFGEMPRESAPAT and the next calendar year is proposed.
 * ValidarDado copies the panel into the F fields, which every later step reads. It checks those
 * values against the stored year and a closing calculation, then asks the user to confirm.
 * Executar then runs the clean-up statements in a fixed order inside one transaction, and the
 * company's fiscal-year dates move last.
 */
#include "VexaDPEncerrarPeriodoExercSocial_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "NbloqueioBem.h"
#include "EnParam.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TLeitorSQL.h"
#include "TVexaDMControleApuracao.h"
#include "TnAcaoMenu.h"
#include "TnDeclaracaoProcesso.h"
#include "TnDMConexao.h"
#include "TnDMControleEstab.h"
#include "TnDMSQLDataSet.h"
#include "TnMsgTreeLista.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "TnTransacao.h"

#include <utility>
#include <vector>

VEXA_REGISTRAR_PROCESSO(TVexaDPEncerrarPeriodoExercSocial);

namespace {

const QString pCodigoEmpresa = QStringLiteral("pCodigoEmpresa");

// Named bindings for the statements that stamp the acting user and the current time on the rows
// they touch. The other statements pass positional lists in the order of their placeholders.
QVariantMap Usuario(int empresa)
{
    return {{QStringLiteral("pCodigoUsuario"), nDMConexao().CodigoUsuario()},
            {QStringLiteral("pDataHoraUsuario"), Nutil::nDateTimeToSQLTimeStamp(Nutil::Now())},
            {pCodigoEmpresa, empresa}};
}

// The company's current fiscal year as its settings hold it (invalid dates when it has none).
std::pair<QDate, QDate> ExercicioAtual(qint64 codigo)
{
    // Both dates come from one lookup. When the company has no settings row, the result is empty
    // and both dates come back invalid, which callers treat as "no fiscal year".
    const auto datas = TnDMSQLDataSet::PegarValoresCampos(
        QStringLiteral("CFGEMPRESAPAT"), QStringLiteral("DATAINICIALEXERC,DATAFINALEXERC"),
        QStringLiteral("CodigoEmpresa = ") + Nutil::ValorParaSQL(QVariant(codigo), TTipoValorSQL::Inteiro));
    return {datas ? datas->value(0).toDate() : QDate(), datas ? datas->value(1).toDate() : QDate()};
}

// Shared by CarregarExercicioSocial and ValidarDado, so the panel reports a missing year against
// the company field either way.
const QString SemExercicio = QStringLiteral("Empresa não possui exercício social definido no Controle Patrimonial!");

} // namespace

// Each parameter writes into an FParams field that ValidarDado reads. The dates marked Requerido =
// false are not typed; CarregarExercicioSocial fills them from the company.
TVexaDPEncerrarPeriodoExercSocial::TVexaDPEncerrarPeriodoExercSocial(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Encerrar Exercício Social da Empresa"),
           .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\60 Exercício Social"),
                      .Caption = QStringLiteral("Encerrar Exercício Social da Empresa"),
                      .Ordem = 20}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                               {.Dica = QStringLiteral("Informe a empresa para encerrar o exercício"),
                                                .Dicionario = QStringLiteral("CodigoEmpresa")}),
                          Nparametros::Data(&FParams.pDataInicialAtual,
                                            {.Alias = QStringLiteral("pDataInicialAtual"),
                                             .Caption = QStringLiteral("Data Inicio Exercício - Atual"),
                                             .Requerido = false,
                                             .Dica = QStringLiteral("Data Inicial atual do exercício social da empresa")}),
                          Nparametros::Data(&FParams.pDataFinalAtual,
                                            {.Alias = QStringLiteral("pDataFinalAtual"),
                                             .Caption = QStringLiteral("Data Final Exercício - Atual"),
                                             .Requerido = false,
                                             .Dica = QStringLiteral("Data Final atual do exercício social da empresa"),
                                             .Invalido = QStringLiteral("A data final do exercício social atual é inválida!")}),
                          Nparametros::DataInicial(
                              &FParams.pDataInicial,
                              {.Caption = QStringLiteral("Data Início Exercício - Novo"),
                               .Requerido = false,
                               .Dica = QStringLiteral("Informe a nova data inicial para o exercício social da empresa"),
                               .Invalido = QStringLiteral("Nova data inicial inválida!")}),
                          Nparametros::DataFinal(
                              &FParams.pDataFinal,
                              {.Caption = QStringLiteral("Data Final Exercício - Novo"),
                               .Dica = QStringLiteral("Informe a nova data final para o exercício social da empresa"),
                               .Invalido = QStringLiteral("Nova data final inválida!")})},
           .ExibirMensagens = true},
          parent)
{
}

TVexaDPEncerrarPeriodoExercSocial::~TVexaDPEncerrarPeriodoExercSocial() = default;

void TVexaDPEncerrarPeriodoExercSocial::DepoisConfigurar(QObject *form)
{
    // The base setup runs first, so the parameter items that Param looks up below exist.
    TnDMPowerParam::DepoisConfigurar(form);
    // A form opened without a company typed proposes the session's company.
    TnPowerParamItem *empresa = Param(pCodigoEmpresa);
    // A session company code of 0 means there is none, and the field is left empty.
    if (empresa->Vazio() && Selecao().CodigoEmpresa() != 0)
        empresa->SetAsString(QString::number(Selecao().CodigoEmpresa()));
    // No year is looked up while the company field is still empty.
    if (!empresa->Vazio())
        CarregarExercicioSocial();
    // Only the company and the new final date are typed; the others follow the company.
    for (const char *alias : {"pDataInicialAtual", "pDataFinalAtual", "pDataInicial"})
        Param(QLatin1String(alias))->SetEnabled(false);
}

void TVexaDPEncerrarPeriodoExercSocial::npqPowerParamParamExit(TnPowerParam *sender, TnPowerParamItem *item)
{
    TnDMPowerParam::npqPowerParamParamExit(sender, item);
    // Leaving any other field does nothing here. The alias is compared case-insensitively.
    if (item && item->Alias().compare(pCodigoEmpresa, Qt::CaseInsensitive) == 0)
        CarregarExercicioSocial();
}

void TVexaDPEncerrarPeriodoExercSocial::CarregarExercicioSocial()
{
    TnPowerParamItem *empresa = Param(pCodigoEmpresa);
    // Text that is not a number turns into code 0.
    const qint64 codigo = Nutil::StrToIntDef(empresa->AsString().trimmed(), 0);
    const auto [inicio, fim] = ExercicioAtual(codigo);
    // The throw leaves the date fields with whatever they held before.
    if (!inicio.isValid() || !fim.isValid())
        throw EnParam(pCodigoEmpresa, SemExercicio);
    Param(QStringLiteral("pDataInicialAtual"))->SetAsDate(inicio);
    Param(QStringLiteral("pDataFinalAtual"))->SetAsDate(fim);
    // Writes the code back normalised, so a typed " 0042" shows as "42".
    empresa->SetAsString(QString::number(codigo));
    // Always the calendar year after the current one's end.
    Param(QStringLiteral("pDataInicial"))->SetAsDate(QDate(fim.year() + 1, 1, 1));
    Param(QStringLiteral("pDataFinal"))->SetAsDate(QDate(fim.year() + 1, 12, 31));
}

void TVexaDPEncerrarPeriodoExercSocial::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    FCodigoEmpresa = int(FParams.pCodigoEmpresa);
    // Zero dates from the panel become invalid QDate values, so the isValid checks below catch
    // both empty and zero input.
    const auto data = [](const QDate &d) { return Nutil::EhDataZero(d) ? QDate() : d; };
    FDataInicial = data(FParams.pDataInicial);
    FDataFinal = data(FParams.pDataFinal);
    FDataInicialAtual = data(FParams.pDataInicialAtual);
    FDataFinalAtual = data(FParams.pDataFinalAtual);
    if (!FDataInicial.isValid())
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("Nova data inicial inválida!"));
    if (!FDataFinal.isValid())
        throw EnParam(QStringLiteral("pDataFinal"), QStringLiteral("Nova data final inválida!"));
    // Equal dates pass, so a one-day year is accepted.
    if (FDataInicial > FDataFinal)
        throw EnParam(QStringLiteral("pDataFinal"),
                      QStringLiteral("A nova data inicial não pode ser maior do que a nova data final!"));
    if (!FDataFinalAtual.isValid())
        throw EnParam(QStringLiteral("pDataFinalAtual"), QStringLiteral("A data final do exercício social atual é inválida!"));
    // The form proposes the dates and locks them; a caller that gives others
    // does not close another year, nor open one that is not the next.
    const auto [inicioAtual, fimAtual] = ExercicioAtual(FCodigoEmpresa);
    if (!inicioAtual.isValid() || !fimAtual.isValid())
        throw EnParam(pCodigoEmpresa, SemExercicio);
    if (FDataInicialAtual != inicioAtual)
        throw EnParam(QStringLiteral("pDataInicialAtual"),
                      QStringLiteral("A data inicial do exercício social atual da empresa é ")
                          + Nutil::FormatarData(inicioAtual) + QLatin1Char('!'));
    if (FDataFinalAtual != fimAtual)
        throw EnParam(QStringLiteral("pDataFinalAtual"),
                      QStringLiteral("A data final do exercício social atual da empresa é ")
                          + Nutil::FormatarData(fimAtual) + QLatin1Char('!'));
    // Only the start is forced. The new final date just has to be on or after it, so a year longer
    // or shorter than twelve months is allowed.
    const QDate novoInicio(fimAtual.year() + 1, 1, 1);
    if (FDataInicial != novoInicio)
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("A nova data inicial deve ser ")
                                                          + Nutil::FormatarData(novoInicio)
                                                          + QStringLiteral(", o primeiro dia do ano seguinte ao fim do "
                                                                           "exercício social atual!"));
    // The closing calculation must exist for the company at the current year's final date.
    // Otherwise the process stops before anything is asked or deleted.
    if (!ControleApuracao().ProcurarApuracao(FCodigoEmpresa, FDataFinalAtual, true))
        throw EnParam(QStringLiteral("pDataInicialAtual"), QStringLiteral("Necessita apuração de encerramento de período!"));
    // Any result other than 0, the first button ("Sim"), cancels through an EnParam. No data has
    // been touched at that point.
    if (Ndialogs::nMessageDlg(
            QStringLiteral("Verifique se foram emitidos todos os relatórios e se foi feita, ao menos, uma cópia de "
                           "segurança, pois esta opção elimina os movimentos do exercício atual e atualiza o cálculo "
                           "dos bens até a data final do exercício. Será impossível desfazer esta rotina sem a cópia "
                           "de segurança anterior a mesma. Continuar?"),
            TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
        != 0)
        throw EnParam(pCodigoEmpresa, QStringLiteral("Processo cancelado pelo usuário!"));
}

void TVexaDPEncerrarPeriodoExercSocial::Executar()
{
    TnDMPowerParam::Executar();
    // Every step below shares this transaction, so a failure in any step undoes all of them
    // together.
    TnTransacao transacao;
    try {
        // The company's charge lock first, as every writer of charges takes it.
        NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), FCodigoEmpresa);
        // Clearing the origin link affects GetSqlTotal of the allocation ledger. That query counts
        // a partial write-off's remainder once its origin link is null.
        AtualizarCampos();
        ExcluirBaixados();
        // Must run after ExcluirBaixados, so written-off items' charges are not added. It must
        // also run before LimparTabela empties PATRIMONIOENCCTB, which holds the charges it sums.
        AtualizaEncargo();
        VerificaCentCustos();
        LimparTabela();
        ExcluiObjto();
        AtualizarDataCfg();
        transacao.Commit();
    } catch (...) {
        transacao.RollBack();
        const QString erro = TextoDoErro();
        GetMsgTreeLista()->Msg(ntMsgErro,
                               QStringLiteral("Não foi possivél encerrar período de exercício social da empresa selecionada"));
        throw EnErro(erro);
    }
    // Runs only after a commit, so cached company settings pick up the new dates and flags.
    ControleEstab().Refresh();
    GetMsgTreeLista()->Msg(ntMsgConfirmacao, QStringLiteral("Alterações efetuadas com sucesso, novo Exercício Social: ")
                                                 + Nutil::FormatarData(FDataInicial) + QStringLiteral(" á ")
                                                 + Nutil::FormatarData(FDataFinal));
}

void TVexaDPEncerrarPeriodoExercSocial::AtualizarCampos()
{
    // Applies to every item of the company, not only items of the closing year.
    Nutildb::ExecutarSQLDireto(QStringLiteral("update PATRIMONIOOBJCTB set CODIGOPATRIMONIOOBJCTBORI = null, "
                                              "CODIGOUSUARIO = :pCodigoUsuario, DATAHORAUSUARIO = :pDataHoraUsuario "
                                              "where CODIGOEMPRESA = :pCodigoEmpresa "),
                               Usuario(FCodigoEmpresa));
}

void TVexaDPEncerrarPeriodoExercSocial::ExcluirBaixados()
{
    // The statements below bind the company by name only.
    const QVariantMap empresa{{pCodigoEmpresa, FCodigoEmpresa}};
    // Group rows whose origin item is written off are deleted first. The loop below also deletes
    // group rows that belong to a written-off item itself.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("delete from PATRIMONIOOBJGRUPO C where C.CODIGOEMPRESA = :pCodigoEmpresa and exists (select "
                       "P.CODIGOPATRIMONIOOBJCTB from PATRIMONIOOBJCTB P where P.CODIGOEMPRESA = C.CODIGOEMPRESA and "
                       "P.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTBORI and P.BAIXADO = '1') "),
        empresa);
    // PATRIMONIOOBJCTB comes last because each delete's exists test reads its BAIXADO flag.
    // Deleting it earlier would leave the later tables with nothing to match.
    for (const char *tabela : {"PATRIMONIOENCCCUSTO", "PATRIMONIOENCCTB", "PATRIMONIOENCLFISICO", "PATRIMONIOOBJBAIXA",
                               "PATRIMONIOOBJCCUSTO", "PATRIMONIOOBJGRUPO", "PATRIMONIOOBJLFISICO", "PATRIMONIOOBJPERC",
                               "PATRIMONIOOBJCTB"})
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("delete from %1 C where C.CODIGOEMPRESA = :pCodigoEmpresa and exists (select "
                           "P.CODIGOPATRIMONIOOBJCTB from PATRIMONIOOBJCTB P where P.CODIGOEMPRESA = C.CODIGOEMPRESA "
                           "and P.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB and P.BAIXADO = '1') ")
                .arg(QLatin1String(tabela)),
            empresa);
}

void TVexaDPEncerrarPeriodoExercSocial::AtualizaEncargo()
{
    std::vector<std::pair<qint64, double>> encargos;
    // Each item's charges with DATAFINAL inside the current year are summed and rounded to two
    // decimals. The values bind positionally: company, start, end.
    for (TLeitorSQL r(QStringLiteral("select E.CODIGOPATRIMONIOOBJCTB, cast(sum(E.VALORENCARGO) as numeric(15,2)) "
                                     "VALORENCARGOTOTALPER from PATRIMONIOENCCTB E join PATRIMONIOOBJCTB P on "
                                     "P.CODIGOEMPRESA = E.CODIGOEMPRESA and P.CODIGOPATRIMONIOOBJCTB = "
                                     "E.CODIGOPATRIMONIOOBJCTB where E.CODIGOEMPRESA = :pCodigoEmpresa and E.DATAFINAL "
                                     "between :pDataInicialAnt and :pDataFinalAnt group by E.CODIGOPATRIMONIOOBJCTB"),
                      {FCodigoEmpresa, FDataInicialAtual, FDataFinalAtual});
         r.Proxima();)
        encargos.emplace_back(r.Inteiro(0), r.Real(1));
    const QString sql = QStringLiteral("update PATRIMONIOOBJCTB set VALORENCARGOACUM = VALORENCARGOACUM + :pValorEnc "
                                       "where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOPATRIMONIOOBJCTB = :pCodigoObjCtb ");
    // Only items with charges in the year are updated. For example, charges of 10.50 and 4.25
    // raise that item's VALORENCARGOACUM by 14.75.
    for (const auto &[item, valor] : encargos)
        Nutildb::ExecutarSQLDireto(sql, {valor, FCodigoEmpresa, item});
}

void TVexaDPEncerrarPeriodoExercSocial::VerificaCentCustos()
{
    for (const char *tabela : {"PATRIMONIOOBJCCUSTO", "PATRIMONIOOBJLFISICO"}) {
        // For each item, only the rows at its latest DATALCTOPAT survive. Several rows sharing
        // that latest date are all kept.
        Nutildb::ExecutarSQLDireto(
            QStringLiteral(" delete from %1 P where P.codigoempresa = :pcodigoempresa and P.DATALCTOPAT < (select "
                           "max(DATALCTOPAT) from %1 P1 where P1.CODIGOEMPRESA = P.CODIGOEMPRESA and "
                           "P1.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB)")
                .arg(QLatin1String(tabela)),
            {FCodigoEmpresa});
        // Every remaining row of the company is stamped, including rows the delete left untouched.
        Nutildb::ExecutarSQLDireto(QStringLiteral(" update %1 set CODIGOUSUARIO = :pcodigousuario, DATAHORAUSUARIO = "
                                                  ":pdatahorausuario where CODIGOEMPRESA = :pcodigoempresa ")
                                       .arg(QLatin1String(tabela)),
                                   Usuario(FCodigoEmpresa));
    }
}

void TVexaDPEncerrarPeriodoExercSocial::LimparTabela()
{
    // Empties these tables for the whole company, whatever the dates. AtualizaEncargo must already
    // have moved the year's charges into the items.
    for (const char *tabela : {"PATRIMONIOOBJPERC", "PATRIMONIOENCCCUSTO", "PATRIMONIOENCCTB", "PATRIMONIOENCLFISICO"})
        Nutildb::ExecutarSQLDireto(QStringLiteral("delete from ") + QLatin1String(tabela)
                                       + QStringLiteral(" where CodigoEmpresa = :pCodigoEmpresa"),
                                   {FCodigoEmpresa});
}

void TVexaDPEncerrarPeriodoExercSocial::ExcluiObjto()
{
    // Removes headers whose items are all gone, mostly those ExcluirBaixados left without any
    // PATRIMONIOOBJCTB row.
    Nutildb::ExecutarSQLDireto(QStringLiteral("delete from PATRIMONIOOBJ O where O.CODIGOEMPRESA = :pCodigoEmpresa and not "
                                              "exists (select C.CODIGOPATRIMONIOOBJ from PATRIMONIOOBJCTB C where "
                                              "C.CODIGOEMPRESA = O.CODIGOEMPRESA and C.CODIGOPATRIMONIOOBJ = "
                                              "O.CODIGOPATRIMONIOOBJ)"),
                               {FCodigoEmpresa});
}

void TVexaDPEncerrarPeriodoExercSocial::AtualizarDataCfg()
{
    QString uso;
    // Each flag that is on adds one more assignment to the update. With both on, cost-centre use
    // and physical-location use both restart at the new start date. With neither on, %1 below is
    // empty.
    if (ControleEstab().AsBoolean(FCodigoEmpresa, 0, QStringLiteral("UTILCENTROCUSTO")))
        uso += QStringLiteral(", INICIOUTILCENTROCUSTO = :pDataInicial\n");
    if (ControleEstab().AsBoolean(FCodigoEmpresa, 0, QStringLiteral("UTILLOCALFISICO")))
        uso += QStringLiteral(", INICIOUTILLOCALFISICO = :pDataInicial\n");
    // Values bind positionally in the order of first appearance: start, end, company.
    Nutildb::ExecutarSQLDireto(QStringLiteral("update CFGEMPRESAPAT set DATAINICIALEXERC = :pDataInicial ,DATAFINALEXERC "
                                              "= :pDataFinal %1 where CODIGOEMPRESA = :pCodigoEmpresa ")
                                   .arg(uso),
                               {FDataInicial, FDataFinal, FCodigoEmpresa});
}
