/*
 * Moves a company's ledger accounts of one chart group onto other accounts and can then delete the
 * group. Executar reads the chart once and lists the group's accounts in an editable grid. For
 * each account with items it proposes the same-description analytic account outside the group,
 * which the user may change, and each change is checked on post. Saving runs Comandos for every
 * remapped row in one locked transaction. When no account with items is left out, it offers to
 * delete the group, provided ColunasEmUso finds none of its accounts still referenced.
 */
#include "VexaDPTrocarContaCtbPatrimonio_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "NbloqueioBem.h"
#include "NutilSQL.h"
#include "Ndialogs.h"
#include "Nutildb.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnTransacao.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPTrocarContaCtbPatrimonio);

namespace VexaTrocaConta
{

// The classification matches the group itself or any code under it after a dot. With group "1",
// "1" and " 1.2.3 " match but "10.1" does not. Only the classification is trimmed, not the group.
bool PertenceAoGrupo(const QString &classificacao, const QString &grupo)
{
    const QString c = classificacao.trimmed();
    return c == grupo || c.startsWith(grupo + QLatin1Char('.'));
}

QString DescricaoComparavel(const QString &descricao)
{
    // Descriptions match ignoring case only: "Caixa" and "CAIXA" share a key, but "Caixa " and
    // "CAIXA" do not.
    return descricao.toUpper();
}

const QStringList &Comandos()
{
    // Built once, on first use. Every command takes :E for the company, :A for the old account and
    // :N for the new one, so one value map serves all eleven. They run in this order for each
    // remapped row.
    static const QStringList comandos = [] {
        QStringList c;
        for (const char *tabela :
             {"PATRIMONIOOBJCTB", "PATRIMONIOENCCTB", "PATRIMONIOENCCCUSTO", "PATRIMONIOENCLFISICO", "TABELACTBPAT",
              "PATENCCONTACONTABIL", "PATBEMCONTACONTABIL"})
            c << QStringLiteral("update %1 set CONTACTB = :N where CODIGOEMPRESA = :E and CONTACTB = :A")
                     .arg(QLatin1String(tabela));
        c << QStringLiteral("update PATTABELACTBLCTO set CONTACTBLCTO = :N where CODIGOEMPRESA = :E and "
                            "CONTACTBLCTO = :A");
        // The templates follow their table's key through the catalogue's ON UPDATE CASCADE.
        for (const char *tabela : {"PATTABELACTB", "PATTABELACTBLCTOCTB"})
            c << QStringLiteral("update %1 set CONTACTB = :N where CODIGOEMPRESA = :E and CONTACTB = :A")
                     .arg(QLatin1String(tabela));
        // This runs last, so the old account's chart row goes only after every listed column has
        // been moved off it. The remapped account thus leaves the chart too.
        c << QStringLiteral("delete from PLANOESPEC where CODIGOEMPRESA = :E and CONTACTB = :A");
        return c;
    }();
    return comandos;
}

const QStringList &ColunasEmUso()
{
    // Each table.column here names a column that Comandos rewrites. ExcluirGrupo splits them at
    // the dot to look for group accounts still in use.
    static const QStringList colunas = {
        QStringLiteral("PATRIMONIOOBJCTB.CONTACTB"),    QStringLiteral("PATRIMONIOENCCTB.CONTACTB"),
        QStringLiteral("PATRIMONIOENCCCUSTO.CONTACTB"), QStringLiteral("PATRIMONIOENCLFISICO.CONTACTB"),
        QStringLiteral("TABELACTBPAT.CONTACTB"),        QStringLiteral("PATENCCONTACONTABIL.CONTACTB"),
        QStringLiteral("PATBEMCONTACONTABIL.CONTACTB"), QStringLiteral("PATTABELACTBLCTO.CONTACTBLCTO"),
        QStringLiteral("PATTABELACTB.CONTACTB"),        QStringLiteral("PATTABELACTBLCTOCTB.CONTACTB")};
    return colunas;
}

} // namespace VexaTrocaConta

using namespace VexaTrocaConta;

// The result grid keeps the company and the type hidden. Tipo holds TIPOCONTA or, for an account
// with items, TipoComItens, which drives the row style, the post check and the sort.
TVexaDPTrocarContaCtbPatrimonio::TVexaDPTrocarContaCtbPatrimonio(QObject *parent)
    : TnDMPowerParamTab(
          {.Caption = QStringLiteral("Trocar Contas Contábeis dos Itens"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\70 Plano de Contas"),
                      .Caption = QStringLiteral("Trocar Contas Contábeis dos Itens"),
                      .Ordem = 10}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                          Nparametros::Inteiro(
                              &FParams.pGrupo,
                              {.Alias = QStringLiteral("pGrupo"),
                               .Caption = QStringLiteral("Grupo"),
                               .Requerido = true,
                               .Dica = QStringLiteral("Informe o grupo do plano de contas que deseja relacionar"),
                               .Dicionario = QStringLiteral("DICINTEIRO2")})},
           .Resultados = {{.Nome = QStringLiteral("nClientDataSet"),
                           .Colunas = {{.Nome = QStringLiteral("CodigoEmpresa"), .Tipo = ftSmallint, .Visivel = false},
                                       {.Nome = QStringLiteral("Tipo"), .Tipo = ftInteger, .Visivel = false},
                                       {.Nome = QStringLiteral("ContaCtb"),
                                        .Tipo = ftLargeint,
                                        .Rotulo = QStringLiteral("Conta Origem")},
                                       // Classification, three blanks and a description of up to 50.
                                       {.Nome = QStringLiteral("DescrConta"),
                                        .Tipo = ftString,
                                        .Tamanho = 90,
                                        .Rotulo = QStringLiteral("Descrição")},
                                       {.Nome = QStringLiteral("ContaCtbNova"),
                                        .Tipo = ftLargeint,
                                        .Rotulo = QStringLiteral("Conta Contábil")}}}},
           // The accounts are chosen by a user.
           .Interativo = TnInterativo::Sempre()},
          parent)
{
}

TVexaDPTrocarContaCtbPatrimonio::~TVexaDPTrocarContaCtbPatrimonio() = default;

void TVexaDPTrocarContaCtbPatrimonio::DataModuleCreate()
{
    // ContaCtb and DescrConta are read-only both in the grid and on their fields, leaving
    // ContaCtbNova as the one editable column. Sorting is off so that the index set by
    // CarregarPlanoEspec stays.
    TnDMPowerParamTab::DataModuleCreate();
    CaptionGrid = QStringLiteral("Contas Contábeis para Manutenção");
    SetDBGridOrdenar(false);
    SetDBGridReadOnly(false);
    SetAutoSizeScrollParam(false);
    SetActionGravar();
    SetActionCancelar();
    SetAutoSizeField(QStringLiteral("DescrConta"));
    SetPesquisa(false);
    nDBGrid.CamposSomenteLeitura << QStringLiteral("ContaCtb") << QStringLiteral("DescrConta");
    nDBGrid.EstiloLinha = &TVexaDPTrocarContaCtbPatrimonio::EstiloConta;
    // The new account is chosen among the company's accounts of the chart.
    nDBGrid.Ligacoes << TnLigacaoGrid{.Campo = QStringLiteral("ContaCtbNova"),
                                      .Classe = QStringLiteral("TLanzaDCPlanoEspec"),
                                      .CampoChave = QStringLiteral("CONTACTB"),
                                      .Filtro = [this]() -> QString {
                                          // The filter is built when the lookup opens, so it uses
                                          // the company stored by ValidarDado for the last run.
                                          return QStringLiteral("CODIGOEMPRESA = ")
                                                 + Nutil::ValorParaFiltro(QVariant(FCodigoEmpresa));
                                      }};
    TnClientDataSet *ds = nClientDataSet;
    ds->SetLogChanges(false);
    // These handlers refuse user inserts and deletes and check posts. Each one lets the program's
    // own loading through by testing ControlsDisabled.
    ds->BeforeInsert = [this](TnClientDataSet *d) { nClientDataSetBeforeInsert(d); };
    ds->BeforeDelete = [this](TnClientDataSet *d) { nClientDataSetBeforeDelete(d); };
    ds->BeforePost = [this](TnClientDataSet *d) { nClientDataSetBeforePost(d); };
    ds->AfterPost = [this](TnClientDataSet *d) { nClientDataSetAfterPost(d); };
    for (const char *campo : {"ContaCtb", "DescrConta"})
        ds->FieldByName(QLatin1String(campo))->ReadOnly = true;
}

TnEstiloLinha TVexaDPTrocarContaCtbPatrimonio::EstiloConta(TnClientDataSet *ds)
{
    // A row is highlighted only when it is an account with items that already has a new account,
    // whether proposed or typed.
    return ds->FieldByName(QStringLiteral("Tipo"))->AsInteger() == TipoComItens &&
                   !ds->FieldByName(QStringLiteral("ContaCtbNova"))->IsNull()
               ? elAlterado
               : elNormal;
}

void TVexaDPTrocarContaCtbPatrimonio::ValidarDado()
{
    TnDMPowerParamTab::ValidarDado();
    // Kept apart from the parameter so that the grid filter, the queries and the handlers all use
    // the company of the run whose rows are shown.
    FCodigoEmpresa = int(FParams.pCodigoEmpresa);
}

void TVexaDPTrocarContaCtbPatrimonio::Executar()
{
    TnDMPowerParamTab::Executar();
    // First puts the cursor on the first row of the sorted grid.
    CarregarPlanoEspec();
    nClientDataSet->First();
}

qint64 TVexaDPTrocarContaCtbPatrimonio::PegarNovaConta(const QString &descricao)
{
    // Returns zero when no analytic account outside the group has the same description; e.g. no
    // match for "Veículos" leaves ContaCtbNova empty.
    return FPropostas.value(DescricaoComparavel(descricao), 0);
}

void TVexaDPTrocarContaCtbPatrimonio::CarregarPlanoEspec()
{
    TnClientDataSet *ds = nClientDataSet;
    // Controls stay disabled while loading, so the dataset handlers treat the appends and posts as
    // the program's: no refusal, no check and no change flag.
    ds->DisableControls();
    struct TReabilitar {
        TnClientDataSet *ds;
        // Runs on every exit, exceptions included, restoring the read-only fields and the
        // controls.
        ~TReabilitar()
        {
            for (const char *campo : {"ContaCtb", "DescrConta"})
                ds->FieldByName(QLatin1String(campo))->ReadOnly = true;
            ds->EnableControls();
        }
    } reabilitar{ds};
    // The index is dropped before emptying and appending, and set again at the end once all rows
    // are in.
    ds->SetIndexFieldNames(QString());
    if (!ds->Active())
        ds->CreateDataSet();
    ds->EmptyDataSet();
    // Opened for writing only during the load, so the appends can fill them.
    for (const char *campo : {"ContaCtb", "DescrConta"})
        ds->FieldByName(QLatin1String(campo))->ReadOnly = false;

    const QString grupo = Grupo();
    // The chart is read once: the group's rows listed, the analytic accounts
    // outside it kept as proposals (the lowest code of each description).
    const TResultadoSQL plano = Nutildb::ConsultarSQL(
        QStringLiteral("select P.CONTACTB, P.TIPOCONTA, P.CLASSIFCONTA, P.DESCRCONTA, "
                       "(select count(*) from PATRIMONIOOBJCTB M where M.CODIGOEMPRESA = P.CODIGOEMPRESA and "
                       "M.CONTACTB = P.CONTACTB) MOVIMENTO from PLANOESPEC P where P.CODIGOEMPRESA = :E "
                       "order by P.CONTACTB"),
        QVariantList{FCodigoEmpresa});
    // Proposals are rebuilt on each load. The chart comes ordered by code, so the first analytic
    // account with a given description wins: accounts 101 and 105, both described "Caixa" outside
    // the group, give the proposal 101.
    FPropostas.clear();
    for (const QVariantList &l : plano.Linhas)
        if (!PertenceAoGrupo(l[2].toString(), grupo) && l[1].toInt() == TipoAnalitica &&
            !FPropostas.contains(DescricaoComparavel(l[3].toString())))
            FPropostas.insert(DescricaoComparavel(l[3].toString()), l[0].toLongLong());
    // Every account of the group is listed, title and unused accounts included, with the type read
    // from the chart.
    for (const QVariantList &l : plano.Linhas) {
        if (!PertenceAoGrupo(l[2].toString(), grupo))
            continue;
        ds->Append();
        ds->FieldByName(QStringLiteral("CodigoEmpresa"))->SetAsInteger(FCodigoEmpresa);
        ds->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(l[1].toInt());
        ds->FieldByName(QStringLiteral("ContaCtb"))->SetAsLargeInt(l[0].toLongLong());
        ds->FieldByName(QStringLiteral("DescrConta"))
            ->SetAsString(l[2].toString().trimmed() + QStringLiteral("   ") + l[3].toString().trimmed());
        // MOVIMENTO counts the account's PATRIMONIOOBJCTB rows. Any count above zero marks the row
        // TipoComItens, replacing the chart type, and only such rows get a proposal.
        if (l[4].toLongLong() != 0) {
            ds->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(TipoComItens);
            if (const qint64 nova = PegarNovaConta(l[3].toString()))
                ds->FieldByName(QStringLiteral("ContaCtbNova"))->SetAsLargeInt(nova);
        }
        ds->Post();
    }
    // Accounts with items last.
    ds->SetIndexFieldNames(QStringLiteral("Tipo;DescrConta"));
    // The load itself is not a change to save.
    SetTemAlteracao(false);
}

void TVexaDPTrocarContaCtbPatrimonio::nClientDataSetBeforeInsert(TnClientDataSet *ds)
{
    // Inserts made while controls are disabled are the program's; any other insert is a user's and
    // is refused.
    if (!ds->ControlsDisabled())
        throw EnErro(QStringLiteral("Não é permitido incluir registro nesta tabela!"));
}

void TVexaDPTrocarContaCtbPatrimonio::nClientDataSetBeforeDelete(TnClientDataSet *ds)
{
    if (!ds->ControlsDisabled())
        throw EnErro(QStringLiteral("Não é permitido excluir registro nesta tabela!"));
}

void TVexaDPTrocarContaCtbPatrimonio::nClientDataSetBeforePost(TnClientDataSet *ds)
{
    // Rows posted by the load skip the checks.
    if (ds->ControlsDisabled())
        return;
    const TnField *nova = ds->FieldByName(QStringLiteral("ContaCtbNova"));
    // An empty new account is accepted, so a proposal can be cleared to leave that account as it
    // is.
    if (nova->IsNull())
        return;
    // Title accounts and accounts without items cannot take a new account.
    if (ds->FieldByName(QStringLiteral("Tipo"))->AsInteger() != TipoComItens)
        throw EnErro(QStringLiteral("Está conta não pode ser relacionada pois é uma conta título ou sem movimento!"));
    // The group's accounts are deleted with it: a new account there would leave
    // the items on an account that no longer exists.
    const TResultadoSQL conta = Nutildb::ConsultarSQL(
        QStringLiteral("select CLASSIFCONTA from PLANOESPEC where CODIGOEMPRESA = :E and CONTACTB = :C"),
        QVariantList{FCodigoEmpresa, nova->AsLargeInt()});
    // The items would move to an account the chart does not hold.
    if (conta.Linhas.isEmpty())
        throw EnErro(QStringLiteral("Conta contábil não encontrada: %1").arg(nova->AsLargeInt()));
    // Same rule as the listing: with group "2", a new account classified "2.4" is refused, while
    // one classified "20.4" is accepted.
    if (PertenceAoGrupo(conta.Linhas[0][0].toString(), Grupo()))
        throw EnErro(QStringLiteral("A conta nova não pode pertencer ao grupo informado!"));
}

void TVexaDPTrocarContaCtbPatrimonio::nClientDataSetAfterPost(TnClientDataSet *ds)
{
    // Only user posts mark unsaved changes.
    if (!ds->ControlsDisabled())
        SetTemAlteracao(true);
}

void TVexaDPTrocarContaCtbPatrimonio::actCancelarExecute(TnAction *sender)
{
    TnDMPowerParamTab::actCancelarExecute(sender);
    TnClientDataSet *ds = nClientDataSet;
    // Reloading from the chart drops every unsaved new account and restores the proposals. An
    // empty or closed dataset is left as it is.
    if (ds->Active() && !ds->IsEmpty()) {
        if (ds->State() == dsEdit || ds->State() == dsInsert)
            ds->Cancel();
        CarregarPlanoEspec();
        ds->First();
    }
    SetTemAlteracao(false);
}

void TVexaDPTrocarContaCtbPatrimonio::actGravarExecute(TnAction *sender)
{
    TnDMPowerParamTab::actGravarExecute(sender);
    TnClientDataSet *ds = nClientDataSet;
    if (!ds->Active() || ds->IsEmpty())
        return;
    // A row still being edited is posted first, so its value goes through the post check and is
    // saved with the rest.
    if (ds->State() == dsEdit || ds->State() == dsInsert)
        ds->Post();

    // Stays true only when every account with items got a new account; only then is deleting the
    // group offered.
    bool todasRelacionadas = true;
    qint64 alteracoes = 0;
    // Controls are disabled while the cursor walks the rows, and the guard below re-enables them
    // on any exit.
    ds->DisableControls();
    struct TReabilitar {
        TnClientDataSet *ds;
        ~TReabilitar() { ds->EnableControls(); }
    } reabilitar{ds};
    {
        TnTransacao transacao;
        try {
            // The company's charges and posting tables change: first the lock every writer of them takes.
            NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), FCodigoEmpresa);
            // Each row with a new account runs every command of Comandos with its own values. Two
            // remapped rows make twenty-two commands in the one transaction, and the row counts
            // they return are summed.
            for (ds->First(); !ds->Eof(); ds->Next()) {
                const TnField *nova = ds->FieldByName(QStringLiteral("ContaCtbNova"));
                if (nova->IsNull()) {
                    if (ds->FieldByName(QStringLiteral("Tipo"))->AsInteger() == TipoComItens)
                        todasRelacionadas = false;
                    continue;
                }
                const QVariantMap valores{
                    {QStringLiteral("E"), QVariant(FCodigoEmpresa)},
                    {QStringLiteral("N"), QVariant(nova->AsLargeInt())},
                    {QStringLiteral("A"), QVariant(ds->FieldByName(QStringLiteral("ContaCtb"))->AsLargeInt())}};
                for (const QString &comando : Comandos())
                    alteracoes += Nutildb::ExecutarSQLDireto(comando, valores);
            }
            // Commit comes only after every row. Any error in between goes to the handler below,
            // which rethrows it with the cancel notice in front, so the count message and the
            // delete offer are skipped.
            transacao.Commit();
        } catch (...) {
            RelancarComContexto(QStringLiteral("Houveram erros na operação, atualização cancelada.\r\n"));
        }
    }
    Ndialogs::nShowMessage(QStringLiteral("Foram realizadas ") + QString::number(alteracoes) +
                           QStringLiteral(" alterações com sucesso!"));
    // Index 0 is the first button, "Sim".
    if (todasRelacionadas &&
        Ndialogs::nMessageDlg(QStringLiteral("Deseja excluir todas as contas do grupo ") + Grupo() + QLatin1Char('?'),
                              TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")}) == 0) {
        try {
            ExcluirGrupo();
        } catch (...) {
            // The remap stays: the grid shows the group as it is now.
            CarregarPlanoEspec();
            ds->First();
            throw;
        }
    }
    // Reloaded after every save, so the grid shows the accounts that remain, with fresh proposals.
    CarregarPlanoEspec();
    ds->First();
}

void TVexaDPTrocarContaCtbPatrimonio::ExcluirGrupo()
{
    const QString grupo = Grupo();
    // :G matches the group's own classification and :P those under it, as in PertenceAoGrupo:
    // group "1" gives "1.%".
    const QVariantMap valores{{QStringLiteral("E"), QVariant(FCodigoEmpresa)},
                              {QStringLiteral("G"), QVariant(grupo)},
                              {QStringLiteral("P"), QVariant(grupo + QStringLiteral(".%"))}};
    const QString doGrupo = QStringLiteral("CODIGOEMPRESA = :E and (CLASSIFCONTA = :G or CLASSIFCONTA like :P)");
    qint64 excluidas = 0;
    {
        TnTransacao transacao;
        try {
            NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), FCodigoEmpresa);
            // Only item accounts are remapped: an account still used elsewhere stays, and so does the group.
            for (const QString &coluna : ColunasEmUso()) {
                // Split at the dot: "PATTABELACTBLCTO.CONTACTBLCTO" gives the table
                // PATTABELACTBLCTO and the column CONTACTBLCTO for the exists test.
                const QString tabela = coluna.section(QLatin1Char('.'), 0, 0);
                const QString campo = coluna.section(QLatin1Char('.'), 1, 1);
                const TResultadoSQL uso = Nutildb::ConsultarSQL(
                    QStringLiteral("select P.CONTACTB, P.CLASSIFCONTA, P.DESCRCONTA from PLANOESPEC P where "
                                   "P.CODIGOEMPRESA = :E and (P.CLASSIFCONTA = :G or P.CLASSIFCONTA like :P) and "
                                   "exists (select 1 from %1 U where U.CODIGOEMPRESA = P.CODIGOEMPRESA and U.%2 = "
                                   "P.CONTACTB) order by P.CONTACTB")
                        .arg(tabela, campo),
                    valores);
                // The first column with a group account still in use stops the whole deletion. The
                // message names the lowest such account and its table.
                if (!uso.Linhas.isEmpty())
                    throw EnErro(
                        QStringLiteral("A conta contábil %1 (%2   %3) ainda é utilizada na tabela %4.")
                            .arg(uso.Linhas[0][0].toLongLong())
                            .arg(uso.Linhas[0][1].toString().trimmed(), uso.Linhas[0][2].toString().trimmed(), tabela));
            }
            // Deletes the title accounts and every other account of the group in one statement;
            // its count is what the message reports.
            excluidas = Nutildb::ExecutarSQLDireto(QStringLiteral("delete from PLANOESPEC where ") + doGrupo, valores);
            transacao.Commit();
        } catch (...) {
            // On failure no count is shown, and actGravarExecute reloads the grid before passing
            // the error on.
            RelancarComContexto(QStringLiteral("Houveram erros na operação, exclusão cancelada. Será necessário fazer "
                                               "a exclusão manual das contas.\r\n"));
        }
    }
    Ndialogs::nShowMessage(QStringLiteral("Foram excluídas ") + QString::number(excluidas) +
                           QStringLiteral(" contas contábeis com sucesso!"));
}
