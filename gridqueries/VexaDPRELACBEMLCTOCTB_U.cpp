/*
 * Loads a branch's corporate entries ('LS') of a period into a client dataset, with the asset each
 * is linked to, and writes back the links the user types. RecarregarLancamentos fills the rows and
 * a cache of asset descriptions with FManutencao set, so the per-row check stays off. A post by
 * the user goes through cdsLctoCtbBeforePost, which validates the asset and sets Alterado by
 * comparing it with CodigoBemAnterior. actGravarExecute either only posts an open row or calls
 * GravarRelacionamentos, which rewrites every marked link in one transaction and then makes the
 * saved asset the new baseline. Executar and PodeFechar ask about pending changes before reloading
 * or closing.
 */
#include "VexaDPRELACBEMLCTOCTB_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnField.h"
#include "Ndialogs.h"
#include "Nutildb.h"
#include "Nutildicionario.h"
#include "Nutilinclusao.h"
#include "SqlExecucao.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnConfigGridDataSet.h"
#include "TnDMConexao.h"
#include "TnField.h"
#include "TnGerentecxGrid.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnTransacao.h"

#include <functional>
#include <tuple>

// Registers the process under its class name, the name the form extension and the screenshot use
// to reach it.
VEXA_REGISTRAR_PROCESSO(TVexaDPRELACBEMLCTOCTB);

namespace
{

// The columns shown but never edited: every one before the asset.
const QStringList SomenteLeituraLancamento = {QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEstab"),
                                    QStringLiteral("TransCtb"),      QStringLiteral("ChaveLctoCtb"),
                                    QStringLiteral("DataLctoCtb"),   QStringLiteral("ContaCtbDeb"),
                                    QStringLiteral("ContaCtbCred"),  QStringLiteral("CodigoHistCtb"),
                                    QStringLiteral("ComplHist"),     QStringLiteral("ValorLctoCtb")};

// Shared by the question before a new run and the question on closing.
const QString PerguntaPendentes = QStringLiteral("Existem alterações pendentes. Deseja gravar as mesmas?");

// Runs its step when the scope ends, also on an error.
struct TAoSair {
    std::function<void()> Passo;
    // Passo is called with no check, so every TAoSair must be built with a step.
    ~TAoSair() { Passo(); }
};

// The result is read as the pressed button's place in the list: 0 for Sim, 1 for Não; callers
// treat any other value as Cancelar.
int PerguntarSimNaoCancelar()
{
    return Ndialogs::nMessageDlg(PerguntaPendentes, TnTipoDialogo::Confirmacao,
                                 {QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Cancelar")});
}

} // namespace

// The result columns are positional: RecarregarLancamentos loads each row as a list of 13 values
// in exactly this order, with CodigoBemAnterior and Alterado last.
TVexaDPRELACBEMLCTOCTB::TVexaDPRELACBEMLCTOCTB(QObject *parent)
    : TnDMPowerParamcxGrid(
          {.Caption = QStringLiteral("Relacionamento Bem com Lançamento Societário"),
           .Selecao = QStringLiteral("CodigoEmpresa;CodigoEstab"),
           .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\150 Lançamentos Contábeis"),
                      .Caption = QStringLiteral("Relacionamento do Bem com o Lançamento Societário"),
                      .Ordem = 10,
                      .Http = true}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                          Nparametros::Codigo(&FParams.pCodigoEstab, {.Alias = QStringLiteral("pCodigoEstab"),
                                                                      .Requerido = true,
                                                                      .Dicionario = QStringLiteral("CODIGOESTAB")}),
                          Nparametros::DataInicial(&FParams.pDataInicial), Nparametros::DataFinal(&FParams.pDataFinal),
                          Nparametros::Selecao(&FParams.pSubConta, {.Alias = QStringLiteral("pSubConta"),
                                                                    .Caption = QStringLiteral("Sub Conta"),
                                                                    .Dicionario = QStringLiteral("CONTACTB")})},
           .TransacaoPropria = true,
           .Resultados = {{.Nome = QStringLiteral("nClientDataSet"),
                           .Colunas = {Ncolunas::Coluna("CodigoEmpresa", ftInteger),
                                       Ncolunas::Coluna("CodigoEstab", ftInteger),
                                       Ncolunas::Coluna("TransCtb", ftFloat, "Transação"),
                                       Ncolunas::Coluna("ChaveLctoCtb", ftLargeint, "Lançamento"),
                                       Ncolunas::Coluna("DataLctoCtb", ftDate, "Data"),
                                       Ncolunas::Coluna("ContaCtbDeb", ftLargeint, "Débito"),
                                       Ncolunas::Coluna("ContaCtbCred", ftLargeint, "Crédito"),
                                       Ncolunas::Coluna("CodigoHistCtb", ftInteger),
                                       Ncolunas::Coluna("ComplHist", ftString, "Complemento", 300),
                                       {.Nome = QStringLiteral("ValorLctoCtb"),
                                        .Tipo = ftBCD,
                                        .Tamanho = 4,
                                        .Rotulo = QStringLiteral("Valor"),
                                        .Formato = QStringLiteral("#,##0.00"),
                                        .Total = true},
                                       Ncolunas::Coluna("CodigoBem", ftLargeint, "Bem"),
                                       Ncolunas::Coluna("CodigoBemAnterior", ftLargeint),
                                       Ncolunas::Coluna("Alterado", ftSmallint)}}},
           // The assets are typed by a user.
           .Interativo = TnInterativo::Sempre()},
          parent)
{
    TnClientDataSet *ds = nClientDataSet;
    ds->setObjectName(QStringLiteral("cdsLctoCtb"));
    AddObjeto(QStringLiteral("cdsLctoCtb"), ds);
    // The same dataset is published under two names.
    AddObjeto(QStringLiteral("dataset"), ds);
    // The dataset keeps no change log; pending work is tracked by the Alterado column and
    // SetTemAlteracao instead.
    ds->SetLogChanges(false);
    // Precision 32 for the value column declared above with size 4.
    ds->FieldByName(QStringLiteral("ValorLctoCtb"))->SetPrecision(32);
    // The data dictionary's labels and formats, the ones given above kept.
    for (const auto &[campo, entrada] :
         {std::pair{"CodigoEmpresa", "CODIGOEMPRESA"}, std::pair{"CodigoEstab", "CODIGOESTAB"},
          std::pair{"TransCtb", "TRANSCTB"}, std::pair{"ChaveLctoCtb", "CHAVELCTOCTB"},
          std::pair{"ContaCtbDeb", "CONTACTB"}, std::pair{"ContaCtbCred", "CONTACTB"},
          std::pair{"CodigoHistCtb", "CODIGOHISTCTBATIVO"}, std::pair{"CodigoBem", "CODIGOBEM"},
          std::pair{"CodigoBemAnterior", "CODIGOBEM"}}) {
        TnField *f = ds->FieldByName(QLatin1String(campo));
        // A dictionary entry that is not found leaves the field as declared above.
        if (const TnEntradaDicionario *e = Nutildicionario::Entrada(QLatin1String(entrada)))
            Nutildicionario::AplicarEntrada(f, *e);
    }
    // Both columns carry the save state: the asset last saved and the changed mark.
    for (const char *oculto : {"CodigoBemAnterior", "Alterado"})
        ds->FieldByName(QLatin1String(oculto))->Visible = false;
    // Rows are kept in company and entry-key order, the same pair that identifies a link in
    // PATRELACBEMLCTOCTB.
    ds->SetIndexFieldNames(QStringLiteral("CODIGOEMPRESA;CHAVELCTOCTB"));
    ds->BeforePost = [this](TnClientDataSet *d) { cdsLctoCtbBeforePost(d); };
    // The asset is shown with its description and typed by its code.
    TnField *bem = ds->FieldByName(QStringLiteral("CodigoBem"));
    // Only the displayed text gets the description, so editing shows the bare code; for example
    // asset 15 described as "Trator" is shown as "15 - Trator". A code missing from FDescricaoBem
    // is shown alone.
    bem->OnGetText = [this](TnField *f, QString &texto, bool exibir) {
        if (exibir && !f->IsNull())
            if (const auto d = FDescricaoBem.constFind(f->AsLargeInt()); d != FDescricaoBem.cend())
                texto += QStringLiteral(" - ") + *d;
    };
    // Text typed or pasted as "15 - Trator" stores 15; a blank text clears the field, which
    // removes the link at the save.
    bem->OnSetText = [](TnField *f, const QString &texto) {
        const QString codigo = texto.section(QStringLiteral(" - "), 0, 0).trimmed();
        if (codigo.isEmpty())
            f->Clear();
        else
            f->SetAsString(codigo);
    };

    TnConfigGridDataSet *grade = TnConfigGridDataSet::De(ds);
    grade->GridOptions = {goZebrar,
                          goPermitirFiltro,
                          goPermitirMoverColuna,
                          goColumnHidingEnabled,
                          goTotalizarValores,
                          goPermitePaginacao,
                          goExibirNavigator,
                          goCriarColunasOcultas,
                          goCelulaAlturaAutomatica,
                          goHeaderAulturaAutomatica};
    // The same read-only list goes to the grid configuration and to the grid itself; the grid is
    // editable, so only CodigoBem and the hidden columns can be typed.
    grade->CamposSomenteLeitura = SomenteLeituraLancamento;
    nDBGrid.ReadOnly = false;
    nDBGrid.CamposSomenteLeitura = SomenteLeituraLancamento;
    // The marked-row colour is set on the grid here and again on the active view in
    // ConfigurarCxGrid.
    nDBGrid.EstiloLinha = &TVexaDPRELACBEMLCTOCTB::EstiloLinha;
    SetActionGravar();
    SetActionCancelar();
}

TnEstiloLinha TVexaDPRELACBEMLCTOCTB::EstiloLinha(TnClientDataSet *ds)
{
    return ds->FieldByName(QStringLiteral("Alterado"))->AsInteger() == 1 ? elAlterado : elNormal;
}

void TVexaDPRELACBEMLCTOCTB::ConfigurarCxGrid()
{
    TnDMPowerParamcxGrid::ConfigurarCxGrid();
    // The view is configured again by the base call, so the row style must be set after it.
    GetGerenteGrid()->ActiveView()->Grade.EstiloLinha = &TVexaDPRELACBEMLCTOCTB::EstiloLinha;
}

void TVexaDPRELACBEMLCTOCTB::Executar()
{
    TnDMPowerParamcxGrid::Executar();
    // With pending changes the reply decides: Sim saves without reloading, Não goes through
    // actCancelarExecute, which reloads from the database, and Cancelar leaves the grid as it was.
    if (TemAlteracao())
        PerguntarGravarAlteracoes();
    else
        RecarregarLancamentos();
}

void TVexaDPRELACBEMLCTOCTB::PerguntarGravarAlteracoes()
{
    switch (PerguntarSimNaoCancelar()) {
    case 0:
        // Saved on the selection shown; the new one is read by the next run.
        actGravarExecute(nullptr);
        break;
    case 1:
        actCancelarExecute(nullptr);
        break;
    default:
        break;
    }
}

bool TVexaDPRELACBEMLCTOCTB::PodeFechar()
{
    if (!TemAlteracao())
        return true;
    switch (PerguntarSimNaoCancelar()) {
    case 0:
        actGravarExecute(nullptr);
        // Closes only if the save left nothing pending. If a row was still open, the save only
        // posts it, the pending flag stays set and the form stays open.
        return !TemAlteracao();
    case 1:
        return true;
    default:
        return false;
    }
}

// The left join keeps entries without a link, whose CODIGOBEM comes back null.
QString TVexaDPRELACBEMLCTOCTB::MontarSQLLancamentos() const
{
    QString sql = QStringLiteral(
        "select L.CODIGOEMPRESA, L.CODIGOESTAB, L.TRANSCTB, L.CHAVELCTOCTB, L.DATALCTOCTB, L.CONTACTBDEB, "
        "L.CONTACTBCRED, L.CODIGOHISTCTB, L.COMPLHIST, L.VALORLCTOCTB, P.CODIGOBEM "
        "from LCTOCTB L left join PATRELACBEMLCTOCTB P on P.CODIGOEMPRESA = L.CODIGOEMPRESA and "
        "P.CHAVELCTOCTB = L.CHAVELCTOCTB "
        "where L.CODIGOEMPRESA = :PCODIGOEMPRESA and L.CODIGOESTAB = :PCODIGOESTAB and "
        "L.DATALCTOCTB between :PDATAINICIAL and :PDATAFINAL and L.TIPOLANCAMENTO = 'LS' ");
    const QString subConta = FParams.pSubConta.trimmed();
    // A non-empty account filter keeps an entry when either side matches, as "AND (<filter on
    // CONTACTBDEB> OR <filter on CONTACTBCRED>)".
    if (!subConta.isEmpty())
        sql += QStringLiteral("AND (") +
               Nutilinclusao::FilterInterval(QStringLiteral("L.CONTACTBDEB"), subConta, Nutilinclusao::SemConector) +
               QStringLiteral(" OR ") +
               Nutilinclusao::FilterInterval(QStringLiteral("L.CONTACTBCRED"), subConta, Nutilinclusao::SemConector) +
               QStringLiteral(") ");
    return sql + QStringLiteral("ORDER BY L.DATALCTOCTB, L.TRANSCTB, L.CHAVELCTOCTB ");
}

void TVexaDPRELACBEMLCTOCTB::RecarregarLancamentos()
{
    TnClientDataSet *ds = nClientDataSet;
    // FManutencao keeps cdsLctoCtbBeforePost from checking rows while the grid is emptied and
    // loaded.
    FManutencao = true;
    ds->DisableControls();
    // Undone on every exit, an error included: the controls are enabled again, no change is left
    // pending and the maintenance flag is cleared.
    const TAoSair fim{[this] {
        nClientDataSet->EnableControls();
        SetTemAlteracao(false);
        FManutencao = false;
    }};
    // An open edit is dropped so that it is not carried into the new load.
    if (ds->State() == dsEdit || ds->State() == dsInsert)
        ds->Cancel();
    const std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(this);
    progresso->MostrarSimples(QStringLiteral("Carregando Lançamentos..."));
    ds->IniciarCarga();
    // The cache is rebuilt together with the rows, so descriptions match the links just read.
    FDescricaoBem.clear();
    {
        // Both reads share one transaction, committed once they are done.
        TnTransacao leitura(nullptr, true);
        // The descriptions of the company's linked assets, read once.
        for (TLeitorSQL l(QStringLiteral("select B.CODIGOBEM, B.DESCRISAO from PATBEM B where B.CODIGOEMPRESA = :E and "
                                         "B.CODIGOBEM in (select P.CODIGOBEM from PATRELACBEMLCTOCTB P "
                                         "where P.CODIGOEMPRESA = :E2)"),
                          QVariantList{FParams.pCodigoEmpresa, FParams.pCodigoEmpresa});
             l.Proxima();)
            FDescricaoBem.insert(l.Inteiro(0), l.Texto(1));
        // The values follow the order of the parameters in the statement: company, branch, then
        // the two dates.
        for (TLeitorSQL l(MontarSQLLancamentos(), QVariantList{FParams.pCodigoEmpresa, FParams.pCodigoEstab,
                                                               FParams.pDataInicial, FParams.pDataFinal});
             l.Proxima();) {
            const auto inteiro = [&](int c) { return l.Nulo(c) ? QVariant() : QVariant(int(l.Inteiro(c))); };
            const auto longo = [&](int c) { return l.Nulo(c) ? QVariant() : QVariant(l.Inteiro(c)); };
            // The loaded asset also goes into CodigoBemAnterior, the baseline that later edits are
            // compared with; Alterado starts at 0.
            const qint64 bem = l.Inteiro(10);
            // TransCtb is read as an integer and stored as a double for its ftFloat column.
            ds->CarregarLinha({inteiro(0), inteiro(1), l.Nulo(2) ? QVariant() : QVariant(double(l.Inteiro(2))),
                               longo(3), l.Nulo(4) ? QVariant() : QVariant(l.Data(4)), longo(5), longo(6), inteiro(7),
                               l.Nulo(8) ? QVariant() : QVariant(l.Texto(8)), l.Nulo(9) ? QVariant() : QVariant(l.Real(9)),
                               longo(10), bem, 0});
        }
        leitura.Commit();
    }
    ds->FinalizarCarga();
}

void TVexaDPRELACBEMLCTOCTB::cdsLctoCtbBeforePost(TnClientDataSet *ds)
{
    // Loads and saves edit rows themselves; those posts are not user changes.
    if (FManutencao)
        return;
    TnField *bem = ds->FieldByName(QStringLiteral("CodigoBem"));
    // A post that leaves the asset as it was marks nothing.
    if (bem->Value() == bem->OldValue())
        return;
    // ValidarBem throws on an unknown asset, which stops the post before anything is marked.
    ValidarBem(ds);
    // Marked while the asset differs from the one last saved.
    ds->FieldByName(QStringLiteral("Alterado"))
        ->SetAsInteger(bem->AsLargeInt() != ds->FieldByName(QStringLiteral("CodigoBemAnterior"))->AsLargeInt() ? 1 : 0);
    // The pending flag is set on any change of the asset, even one back to the saved value; for
    // example saved 7, typed 9 gives Alterado 1, typed 7 again gives Alterado 0 but the flag stays
    // set.
    SetTemAlteracao(true);
}

void TVexaDPRELACBEMLCTOCTB::ValidarBem(TnClientDataSet *ds)
{
    const TnField *bem = ds->FieldByName(QStringLiteral("CodigoBem"));
    // An empty asset removes the link at the save.
    if (bem->IsNull())
        return;
    // The asset must be one of the entry's company.
    const auto linhas = Nutildb::ConsultarSQL(
                            QStringLiteral("select DESCRISAO from PATBEM where CODIGOEMPRESA = :E and CODIGOBEM = :B"),
                            {ds->FieldByName(QStringLiteral("CodigoEmpresa"))->AsInteger(), bem->AsLargeInt()})
                            .Linhas;
    if (!linhas.isEmpty()) {
        // The description is cached so that the grid can show it next to the code at once.
        FDescricaoBem.insert(bem->AsLargeInt(), linhas.first().value(0).toString());
        return;
    }
    // Raised against the field, so the post is refused and the row stays open for a valid code.
    throw EnField(QStringLiteral("CodigoBem"),
                  QStringLiteral("Código do Bem inválido! Informe um código válido ou selecione um através da consulta"));
}

void TVexaDPRELACBEMLCTOCTB::actGravarExecute(TnAction *sender)
{
    // The pending flag is kept across the base action and put back as it was.
    const bool pendente = TemAlteracao();
    TnDMPowerParamcxGrid::actGravarExecute(sender);
    SetTemAlteracao(pendente);
    TnClientDataSet *ds = nClientDataSet;
    if (!ds->Active())
        return;
    // A row being edited is only posted (with its check): the next save writes.
    if (ds->State() == dsEdit || ds->State() == dsInsert) {
        ds->Post();
        return;
    }
    // Set so that the Edit/Post calls in GravarRelacionamentos skip the row check.
    FManutencao = true;
    ds->DisableControls();
    const std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(this);
    progresso->MostrarSimples(QStringLiteral("Gravando Relacionamentos..."));
    // The current row is restored after the walk over every row, when its bookmark is still valid.
    const TnBookmark atual = ds->GetBookmark();
    const TAoSair fim{[this, ds, atual] {
        if (ds->BookmarkValid(atual))
            ds->GotoBookmark(atual);
        ds->EnableControls();
        FManutencao = false;
    }};
    GravarRelacionamentos();
}

// Each marked row gets a delete of its link, then an insert when an asset is set, so an entry has
// at most one link and an empty asset only deletes. Both commands are built once and run for every
// marked row.
void TVexaDPRELACBEMLCTOCTB::GravarRelacionamentos()
{
    TnClientDataSet *ds = nClientDataSet;
    TnField *alterado = ds->FieldByName(QStringLiteral("Alterado"));
    TnField *bem = ds->FieldByName(QStringLiteral("CodigoBem"));
    TnField *empresa = ds->FieldByName(QStringLiteral("CodigoEmpresa"));
    TnField *chave = ds->FieldByName(QStringLiteral("ChaveLctoCtb"));
    {
        TnTransacao transacao;
        try {
            SqlExecucao::TComando excluir(nDMConexao(), QStringLiteral("DELETE FROM PATRELACBEMLCTOCTB WHERE "
                                                                      "CODIGOEMPRESA = :PCODIGOEMPRESA AND "
                                                                      "CHAVELCTOCTB = :PCHAVELCTOCTB "));
            SqlExecucao::TComando incluir(nDMConexao(),
                                          QStringLiteral("INSERT INTO PATRELACBEMLCTOCTB (CODIGOEMPRESA,  "
                                                         "CHAVELCTOCTB,  CODIGOBEM)  VALUES (:pCODIGOEMPRESA,  "
                                                         ":pCHAVELCTOCTB,  :pCODIGOBEM)"));
            // Unmarked rows are skipped, so a save touches only the links the user changed.
            for (ds->First(); !ds->Eof(); ds->Next()) {
                if (alterado->AsInteger() != 1)
                    continue;
                const QVariantList entrada{empresa->AsInteger(), chave->AsLargeInt()};
                excluir.Executar(entrada);
                if (!bem->IsNull())
                    incluir.Executar(entrada + QVariantList{bem->AsLargeInt()});
            }
            // Nothing is written unless every marked row succeeds; on an error the baseline loop
            // below is not reached.
            transacao.Commit();
        } catch (...) {
            // Every changed row stays marked, to be saved again.
            RelancarComContexto(QStringLiteral("Ocorreu um erro ao tentar gravar as alterações no banco de dados: \n"));
        }
    }
    // Written: the saved asset is the one a later change is compared with.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (alterado->AsInteger() != 1)
            continue;
        ds->Edit();
        alterado->SetAsInteger(0);
        ds->FieldByName(QStringLiteral("CodigoBemAnterior"))->SetAsLargeInt(bem->AsLargeInt());
        ds->Post();
    }
    // Every link written is now the saved one, so nothing is left pending.
    SetTemAlteracao(false);
}

void TVexaDPRELACBEMLCTOCTB::actCancelarExecute(TnAction *sender)
{
    // Read before the base action, so the reload depends on the state the user saw.
    const bool pendente = TemAlteracao();
    TnDMPowerParamcxGrid::actCancelarExecute(sender);
    TnClientDataSet *ds = nClientDataSet;
    if (ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert))
        ds->Cancel();
    // Only a reload drops the unsaved links, by reading them again from the database.
    if (pendente)
        RecarregarLancamentos();
}
