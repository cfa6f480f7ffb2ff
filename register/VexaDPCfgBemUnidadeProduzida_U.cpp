/*
 * Grid of a company's active assets whose configuration is type 1 and depreciation type 4, valid
 * in the chosen month, where the user types the units produced that month. Each row carries its
 * figure as loaded (producaoMensalInformadaOld), a pending mark dadoBanco (0 pending, 1 matching
 * the database) and an operation kind tipoAlter. The dataset hooks keep dadoBanco and the change
 * flag current during editing. Saving turns the pending rows into inserts, updates and deletes,
 * regenerates charges in one transaction, then stamps the rows as saved. Code-driven edits disable
 * controls, which is how the hooks tell them from hand edits.
 */
#include "VexaDPCfgBemUnidadeProduzida_U.h"

#include "EnErro.h"
#include "Kxsfuncoes_u.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "NutilCDS.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "TnAction.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMConexao.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnTransacao.h"

#include <QKeyCombination>
#include <algorithm>

VEXA_REGISTRAR_PROCESSO(TVexaDPCfgBemUnidadeProduzida);

namespace {

// Values of the tipoAlter column; taDelete marks a figure that was cleared.
enum TTipoAlter { taNenhuma = 0, taInsert = 1, taUpdate = 2, taDelete = 3 };

// All columns except producaoMensalInformada, so the typed figure is the only editable cell.
const char *const CAMPOS_SOMENTE_LEITURA[] = {"CodigoBem",      "CodigoCfgBem",           "CodigoCfgBemUnidadeProduzida",
                                              "numeroBem",      "adicao",                 "dataAquisicao",
                                              "numeroChapeira", "descricao",              "producaoMensalUnidades",
                                              "producaoMensalInformadaOld", "tipoAlter", "dadoBanco"};

// An empty figure counts as 0.
double Figura(const TnField *f)
{
    // Typing 0 on a row loaded empty compares equal (0 == 0), so that row does not become pending.
    return f->IsNull() ? 0 : f->AsFloat();
}

} // namespace

TVexaDPCfgBemUnidadeProduzida::TVexaDPCfgBemUnidadeProduzida(QObject *parent)
    : TnDMPowerParamTab({.Caption = QStringLiteral("Unidades Produzidas por Mês"),
                         .Selecao = QStringLiteral("CodigoEmpresa"),
                         .Acoes = {{.Categoria = QStringLiteral("20 Cadastros\\10 Bem"),
                                    .Caption = QStringLiteral("Unidades Produzidas por Mês"),
                                    .Ordem = 20,
                                    .Http = true}},
                         .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                                        Nparametros::MesAno(&FParams.pPeriodo,
                                                            {.Alias = QStringLiteral("pPeriodo"),
                                                             .Caption = QStringLiteral("Período")})},
                         // The figures are typed in the grid.
                         .Interativo = TnInterativo::Sempre()},
                        parent)
{
}

void TVexaDPCfgBemUnidadeProduzida::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    TnClientDataSet *ds = nClientDataSet;
    ds->DefinirColunas(
        {Ncolunas::Oculta("CodigoBem", ftLargeint),
         Ncolunas::Oculta("CodigoCfgBem", ftLargeint),
         Ncolunas::Oculta("CodigoCfgBemUnidadeProduzida", ftLargeint),
         Ncolunas::Coluna("numeroBem", ftLargeint, "Número do Bem"),
         Ncolunas::Coluna("adicao", ftSmallint, "Adição"),
         Ncolunas::Coluna("dataAquisicao", ftDate, "Aquisição"),
         Ncolunas::Coluna("numeroChapeira", ftString, "Chapeira", 20),
         Ncolunas::Coluna("descricao", ftString, "Descrição", 300),
         Ncolunas::Coluna("producaoMensalUnidades", ftFloat, "Produção Estimada", 0, QStringLiteral("#,##0.00")),
         Ncolunas::Coluna("producaoMensalInformada", ftFloat, "Produção Informada", 0, QStringLiteral("#,##0.00")),
         {.Nome = QStringLiteral("producaoMensalInformadaOld"),
          .Tipo = ftFloat,
          .Formato = QStringLiteral("#,##0.00"),
          .Visivel = false},
         Ncolunas::Oculta("tipoAlter", ftSmallint),
         Ncolunas::Oculta("dadoBanco", ftSmallint)});
    // The dataset's own change log is not kept; the pending state lives in dadoBanco and
    // tipoAlter.
    ds->SetLogChanges(false);
    // Each hook first checks ControlsDisabled, so rows written by code do not trigger them.
    ds->BeforeInsert = [this](TnClientDataSet *d) { nClientDataSetBeforeInsert(d); };
    ds->AfterEdit = [this](TnClientDataSet *d) { nClientDataSetAfterEdit(d); };
    ds->AfterPost = [this](TnClientDataSet *d) { nClientDataSetAfterPost(d); };
    ds->AfterCancel = [this](TnClientDataSet *d) { nClientDataSetAfterCancel(d); };

    CaptionGrid = QStringLiteral("Configurar Unidades Produzidas por Mês");
    nDBGrid.AoTeclar = [this](int tecla, Qt::KeyboardModifiers modificadores) {
        return nDBGridKeyDown(tecla, modificadores);
    };
    SetDBGridOrdenar(false);
    SetDBGridReadOnly(false);
    SetAutoSizeScrollParam(false);
    SetActionGravar();
    SetActionCancelar();
    SetAutoSizeField(QStringLiteral("descricao"));
    SetPesquisa(true);
    for (const char *c : CAMPOS_SOMENTE_LEITURA)
        nDBGrid.CamposSomenteLeitura << QString::fromLatin1(c);
    // Rows with dadoBanco 0 are drawn in the changed style until they are saved.
    nDBGrid.EstiloLinha = [](TnClientDataSet *d) {
        return d->FieldByName(QStringLiteral("dadoBanco"))->AsInteger() == 0 ? elAlterado : elNormal;
    };
    Opcoes.insert(QStringLiteral("PerguntarAntesExcluir"), false);

    TnAction *limpar = AddAction(new TnAction());
    limpar->Name = QStringLiteral("actLimparValor");
    limpar->Caption = QStringLiteral("Limpar valor");
    limpar->Hint = QStringLiteral("Limpar valor da produção informada");
    limpar->ImageIndex = 219;
    // Shift+Delete clears the figure of the current row.
    limpar->ShortCut = QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete).toCombined();
    limpar->SetControlaDireito(false);
    limpar->OnExecute = [this](TnAction *) { actLimparValor(); };
}

void TVexaDPCfgBemUnidadeProduzida::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    // In cloud mode the pending mark comes from an expression; otherwise the expression stays
    // empty and AfterPost compares the figures itself.
    FDadoBancoCloud = Nmodos::EhCloud() ? TnExpressao(MontarExpressaoDadoBancoCloud()) : TnExpressao();
}

QString TVexaDPCfgBemUnidadeProduzida::MontarExpressaoDadoBancoCloud()
{
    // Yields 1 (matches the database) when the figure equals its loaded copy, and 0 otherwise.
    return QStringLiteral("IF( IGUAL( PRODUCAOMENSALINFORMADA , PRODUCAOMENSALINFORMADAOLD ) , 1 , 0 )");
}

bool TVexaDPCfgBemUnidadeProduzida::nDBGridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    const QString figura = QStringLiteral("producaoMensalInformada");
    // Only Enter in the figure column, with search on, is taken over; any other key returns false
    // and the grid handles it.
    if ((tecla != Qt::Key_Return && tecla != Qt::Key_Enter) || !nDBGrid.Pesquisa
        || nDBGrid.ColunaAtual.compare(figura, Qt::CaseInsensitive) != 0)
        return false;
    // The last argument is true unless Shift alone is held; the keypad flag is masked out first.
    Kxsfuncoes_u::SetarFocoColunaGrid(nDBGrid, figura, (modificadores & ~Qt::KeypadModifier) != Qt::ShiftModifier);
    return true;
}

TnField *TVexaDPCfgBemUnidadeProduzida::Campo(const char *nome) const
{
    return nClientDataSet->FieldByName(QLatin1String(nome));
}

// ---- Validation and loading -------------------------------------------------------------------------

void TVexaDPCfgBemUnidadeProduzida::ValidarDado()
{
    TnDMPowerParamTab::ValidarDado();
    // Opening is refused when postings exist in or after the month; the same check is repeated
    // under lock when saving.
    VexaContabilizacaoMovimento::VerificarPreviamente(int(FParams.pCodigoEmpresa), PeriodosContabilizados());
}

// Any branch of the company posted from the month.
TVerificacaoGravacao TVexaDPCfgBemUnidadeProduzida::PeriodosContabilizados() const
{
    return {.Data = FParams.pPeriodo,
            .MensagemContabilizado =
                QStringLiteral("Existem contabilizações no período ou posteriores ao período informado!")};
}

void TVexaDPCfgBemUnidadeProduzida::Executar()
{
    TnDMPowerParamTab::Executar();
    if (nClientDataSet->Active() && !nClientDataSet->IsEmpty())
        nClientDataSet->EmptyDataSet();
    // FMes, the first day of the period, is both the DATACFG that is read and the DATACFG that is
    // written.
    FMes = Nutil::StartOfTheMonth(FParams.pPeriodo);
    // The flag is cleared before loading, because the loaded rows start as not pending.
    SetTemAlteracao(false);
    CarregarDados();
}

void TVexaDPCfgBemUnidadeProduzida::CarregarDados()
{
    TnClientDataSet *ds = nClientDataSet;
    // With controls disabled the hooks treat the loaded rows as code edits; TReativar re-enables
    // them on every exit, exceptions included.
    ds->DisableControls();
    struct TReativar {
        TnClientDataSet *ds;
        ~TReativar() { ds->EnableControls(); }
    } reativar{ds};
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT CB.CODIGOBEM, CB.CODIGOCFGBEM, CBU.CODIGOCFGBEMUNIDADEPRODUZIDA, B.NUMEROBEM, B.ADICAO, "
                       "B.DATAAQUISICAO, B.NUMEROCHAPEIRA, B.DESCRISAO DESCRICAO, CB.PRODUCAOMENSALUNIDADES, "
                       "CBU.UNIDADESPRODUZIDAS FROM PATCFGBEM CB JOIN PATBEM B ON CB.CODIGOBEM = B.CODIGOBEM AND "
                       "B.SITUACAO = 0 AND B.CODIGOEMPRESA = :CODIGOEMPRESA LEFT JOIN PATCFGBEMUNIDADEPRODUZIDA CBU "
                       "ON CBU.CODIGOCFGBEM = CB.CODIGOCFGBEM AND CBU.DATACFG = :PERIODO WHERE CB.TIPODEPRECIACAO = "
                       ":TIPODEPRECIACAO AND B.DATAAQUISICAO <= :PERIODOFINAL and CB.DATAINICIAL <= :PERIODOFINAL "
                       "and (CB.DATAFINAL >= :PERIODOFINAL or CB.DATAFINAL is null) and CB.TIPOCONFIGURACAO = 1 "
                       "ORDER BY B.NUMEROBEM "),
        QVariantMap{{QStringLiteral("CODIGOEMPRESA"), int(FParams.pCodigoEmpresa)},
                    {QStringLiteral("PERIODO"), FMes},
                    {QStringLiteral("TIPODEPRECIACAO"), 4},
                    {QStringLiteral("PERIODOFINAL"), Nutil::EndOfTheMonth(FMes)}});
    // The progress bar counts the rows already fetched.
    std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(nullptr);
    progresso->ConfigurarProgressoTotal(int(r.Linhas.size()), QStringLiteral("Buscando configurações de bens..."));
    ds->IniciarCarga();
    for (const QVariantList &l : r.Linhas) {
        // CodigoBem, CodigoCfgBem, key, number, addition, acquisition, plate,
        // description, estimate, figure, figure as loaded, tipoAlter, dadoBanco.
        ds->CarregarLinha({l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8], l[9], l[9], 0, 1});
        progresso->IncProgressoTotal(1);
    }
    ds->FinalizarCarga();
}

// ---- Editing ------------------------------------------------------------------------------------------------

void TVexaDPCfgBemUnidadeProduzida::nClientDataSetBeforeInsert(TnClientDataSet *ds)
{
    // Only code that disabled controls may add rows; a row inserted by the user is refused.
    if (!ds->ControlsDisabled())
        throw EnErro(QStringLiteral("Não é permitido inserir registros."));
}

void TVexaDPCfgBemUnidadeProduzida::nClientDataSetAfterEdit(TnClientDataSet *ds)
{
    // A hand edit sets the flag at once, before the row is posted.
    if (!ds->ControlsDisabled())
        SetTemAlteracao(true);
}

// Edits and posts the current row with controls disabled, so the nested post is ignored by the
// hooks. On failure it cancels, re-enables controls and rethrows.
void TVexaDPCfgBemUnidadeProduzida::Regravar(const std::function<void()> &passos)
{
    TnClientDataSet *ds = nClientDataSet;
    ds->DisableControls();
    try {
        ds->Edit();
        passos();
        ds->Post();
    } catch (...) {
        ds->Cancel();
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
}

bool TVexaDPCfgBemUnidadeProduzida::HaLinhasPendentes() const
{
    // Finds any row with dadoBanco 0; a null result means no row is pending.
    return !nClientDataSet->Lookup(QStringLiteral("dadoBanco"), 0, QStringLiteral("dadoBanco")).isNull();
}

void TVexaDPCfgBemUnidadeProduzida::VerificaTeveAlteracoes()
{
    // Loaded 9000 and typed 9100 gives pending (0); typing 9000 back gives 1 again.
    const bool alterada = Figura(Campo("producaoMensalInformada")) != Figura(Campo("producaoMensalInformadaOld"));
    Regravar([&] { Campo("dadoBanco")->SetAsInteger(alterada ? 0 : 1); });
    // Pending while any row waits for saving, not only the last one posted.
    SetTemAlteracao(alterada || HaLinhasPendentes());
}

void TVexaDPCfgBemUnidadeProduzida::nClientDataSetAfterPost(TnClientDataSet *ds)
{
    // Posts made by code stop here, which keeps Regravar's own post from recursing.
    if (ds->ControlsDisabled())
        return;
    if (FDadoBancoCloud.Vazia()) {
        VerificaTeveAlteracoes();
        return;
    }
    // Web mode: the client's rule.
    TnResolvedorMapa linha;
    // Only the fields the expression references are handed to it.
    for (const QString &nome : FDadoBancoCloud.Referencias())
        linha.Definir(nome, ds->FieldByName(nome)->Value());
    const int dadoBanco = FDadoBancoCloud.Avaliar(linha).toInt();
    Regravar([&] { Campo("dadoBanco")->SetAsInteger(dadoBanco); });
    SetTemAlteracao(HaLinhasPendentes());
}

void TVexaDPCfgBemUnidadeProduzida::nClientDataSetAfterCancel(TnClientDataSet *ds)
{
    if (!ds->ControlsDisabled())
        SetTemAlteracao(HaLinhasPendentes());
}

void TVexaDPCfgBemUnidadeProduzida::actLimparValor()
{
    TnClientDataSet *ds = nClientDataSet;
    // Nothing happens on an empty grid, during a code edit, or when the figure is already empty.
    if (!ds->Active() || ds->IsEmpty() || ds->ControlsDisabled() || Campo("producaoMensalInformada")->IsNull())
        return;
    SetTemAlteracao(true);
    Regravar([this] {
        Campo("producaoMensalInformada")->Clear();
        Campo("dadoBanco")->SetAsInteger(0);
        Campo("tipoAlter")->SetAsInteger(taDelete);
    });
}

// ---- Saving --------------------------------------------------------------------------------------------------

void TVexaDPCfgBemUnidadeProduzida::actGravarExecute(TnAction *sender)
{
    TnDMPowerParamTab::actGravarExecute(sender);
    TnClientDataSet *ds = nClientDataSet;
    if (!ds->Active() || ds->IsEmpty())
        return;
    // A pending hand edit is posted first, so AfterPost marks it before the rows are collected.
    if (ds->State() == dsEdit || ds->State() == dsInsert)
        ds->Post();
    GravarAlteracoes();
}

void TVexaDPCfgBemUnidadeProduzida::SetarTipoAlteracao()
{
    // An empty figure becomes a delete, a row with no key an insert, and any other row an update;
    // a row loaded without a record and given 9100 becomes an insert.
    const int tipo = Campo("producaoMensalInformada")->IsNull()           ? taDelete
                     : Campo("CodigoCfgBemUnidadeProduzida")->IsNull() ? taInsert
                                                                          : taUpdate;
    nClientDataSet->Edit();
    Campo("tipoAlter")->SetAsInteger(tipo);
    nClientDataSet->Post();
}

void TVexaDPCfgBemUnidadeProduzida::GravarAlteracoes()
{
    TnClientDataSet *ds = nClientDataSet;
    struct TOperacao {
        TnBookmark Linha;
        int Tipo;
        qint64 Chave, CodigoCfgBem, CodigoBem;
        double Valor;
    };
    std::vector<TOperacao> operacoes;
    std::vector<qint64> bens;
    ds->DisableControls();
    struct TReativar {
        TnClientDataSet *ds;
        ~TReativar() { ds->EnableControls(); }
    } reativar{ds};
    const TnBookmark atual = ds->GetBookmark();
    // Only pending rows are collected, each with its bookmark so it can be stamped after the
    // commit.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (Campo("dadoBanco")->AsInteger() != 0)
            continue;
        SetarTipoAlteracao();
        operacoes.push_back({ds->GetBookmark(), Campo("tipoAlter")->AsInteger(),
                             Campo("CodigoCfgBemUnidadeProduzida")->AsLargeInt(), Campo("CodigoCfgBem")->AsLargeInt(),
                             Campo("CodigoBem")->AsLargeInt(), Campo("producaoMensalInformada")->AsFloat()});
        bens.push_back(operacoes.back().CodigoBem);
    }
    // The cursor goes back to the row the user was on.
    if (ds->BookmarkValid(atual))
        ds->GotoBookmark(atual);

    if (!operacoes.empty()) {
        TnDMConexao &conexao = nDMConexao();
        TnTransacao t(&conexao);
        try {
            // The company's charges first: the posted months are checked under the lock.
            VexaContabilizacaoMovimento::TGravacaoGuardada(int(FParams.pCodigoEmpresa))
                .Verificar(PeriodosContabilizados());
            // Inserts are counted so that all their keys are reserved in one call.
            const qint64 inseridas = std::count_if(operacoes.begin(), operacoes.end(),
                                                   [](const TOperacao &o) { return o.Tipo == taInsert; });
            const std::vector<qint64> chaves =
                Nutildb::ReservarSequence(QStringLiteral("GEN_CODIGOCFGUNIDADEPRODUZIDA"), int(inseridas));
            TnBulkInsert novas(QStringLiteral("PATCFGBEMUNIDADEPRODUZIDA"),
                               {QStringLiteral("CODIGOCFGBEMUNIDADEPRODUZIDA"), QStringLiteral("CODIGOCFGBEM"),
                                QStringLiteral("DATACFG"), QStringLiteral("UNIDADESPRODUZIDAS")},
                               &conexao);
            SqlExecucao::TComando atualizar(conexao, QStringLiteral("UPDATE PATCFGBEMUNIDADEPRODUZIDA SET UNIDADESPRODUZIDAS = "
                                                       ":UNIDADESPRODUZIDAS WHERE CODIGOCFGBEMUNIDADEPRODUZIDA = "
                                                       ":CODIGOCFGBEMUNIDADEPRODUZIDA"));
            SqlExecucao::TComando apagar(conexao, QStringLiteral("DELETE FROM PATCFGBEMUNIDADEPRODUZIDA WHERE "
                                                    "CODIGOCFGBEMUNIDADEPRODUZIDA = :CODIGOCFGBEMUNIDADEPRODUZIDA"));
            size_t proxima = 0;
            for (TOperacao &o : operacoes) {
                if (o.Tipo == taInsert) {
                    // Keys are handed out in row order, one per insert.
                    o.Chave = chaves.at(proxima++);
                    novas.Adicionar({o.Chave, o.CodigoCfgBem, FMes, o.Valor});
                } else if (o.Tipo == taUpdate) {
                    atualizar.Executar({o.Valor, o.Chave});
                } else {
                    apagar.Executar({o.Chave});
                }
            }
            // The bulk insert is flushed before charges are regenerated, so the regeneration sees
            // the new rows.
            novas.Finalizar();
            // Each asset is regenerated once: for example, [7, 3, 7] becomes [3, 7].
            std::sort(bens.begin(), bens.end());
            bens.erase(std::unique(bens.begin(), bens.end()), bens.end());
            TVexaServicos::RegerarEncargos(bens, FMes);
            t.Commit();
        } catch (...) {
            // Nothing was written: the grid keeps what was typed, to be saved again.
            t.RollBack();
            throw;
        }
        // The grid now matches the database.
        for (const TOperacao &o : operacoes) {
            ds->GotoBookmark(o.Linha);
            ds->Edit();
            if (o.Tipo == taDelete)
                Campo("CodigoCfgBemUnidadeProduzida")->Clear();
            else
                Campo("CodigoCfgBemUnidadeProduzida")->SetAsLargeInt(o.Chave);
            // The loaded copy takes the saved figure, so the row compares equal from now on.
            Campo("producaoMensalInformadaOld")->SetValue(Campo("producaoMensalInformada")->Value());
            Campo("tipoAlter")->SetAsInteger(taNenhuma);
            Campo("dadoBanco")->SetAsInteger(1);
            ds->Post();
        }
        if (ds->BookmarkValid(atual))
            ds->GotoBookmark(atual);
    }
    SetTemAlteracao(false);
    // Outside web mode the grid is reloaded from the database after saving.
    if (!TnDMClientDataSet::ModoWeb())
        Executar();
}

void TVexaDPCfgBemUnidadeProduzida::actCancelarExecute(TnAction *sender)
{
    // Any open edit is cancelled, then the reload drops every unsaved row.
    TnDMPowerParamTab::actCancelarExecute(sender);
    if (nClientDataSet->Active() && (nClientDataSet->State() == dsEdit || nClientDataSet->State() == dsInsert))
        nClientDataSet->Cancel();
    Executar();
}
