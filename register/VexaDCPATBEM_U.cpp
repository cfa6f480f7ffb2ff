/*
 * Builds the asset lookup in two modes from one flag: every asset of the company, or only the
 * assets flagged as merged. DeclaracaoBem turns the flag into the table declaration that the
 * constructors hand to the base class. DataModuleCreate adds a calculated full-description column
 * and hooks its handler. The configure hooks show the status columns and set up the inactive-asset
 * filter from PegarCamposBaixa and PegarFiltroBaixados. A deletion is checked twice: on the client
 * row before it leaves the dataset, and again inside the apply under a guard over the company's
 * charges.
 */
#include "VexaDCPATBEM_U.h"

#include "Nutil.h"
#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnFiltroInativos.h"
#include "TnProvedor.h"
#include "VexaContabilizacaoMovimento.h"
#include "VexaPatBemRegras.h"

namespace {

// With aglutinados set, CommandText restricts rows to BEMAGLUTINADO = '1' and the actions are
// offered over HTTP. Without it, CommandText stays empty and the declaration's own columns and
// order apply.
TnDeclaracaoTabela DeclaracaoBem(bool aglutinados)
{
    // Both actions share their caption and the no-menu rule, and take the HTTP flag from
    // aglutinados. Only the category, order, modules and image differ per call.
    auto acao = [aglutinados](TnAcaoMenu a) {
        a.Caption = QStringLiteral("Cadastro Bem");
        a.Menu = false;
        a.Http = aglutinados;
        return a;
    };
    QList<TnCampoTabela> campos = VexaPatBemRegras::CamposBem();
    // The three status columns are appended hidden. AntesConfigurar shows SITUACAO and
    // DATASITUACAO again, so only BEMAGLUTINADO stays hidden in the grid.
    for (const char *campo : {"SITUACAO", "DATASITUACAO", "BEMAGLUTINADO"})
        campos << TnCampoTabela{.Campo = QLatin1String(campo), .Visivel = false};
    return {.Tabela = QStringLiteral("PATBEM"),
            .Caption = QStringLiteral("Cadastro Bem"),
            .OrdemCaption = QStringLiteral("Vexa"),
            .TipoObjeto = 2,
            .TipoForm = ntfConPersonalizado,
            .Selecao = QStringLiteral("CODIGOEMPRESA"),
            .Parceiro = QStringLiteral("VexaDMPATBEM"),
            .Pacote = QStringLiteral("Pb"),
            .Colunas = QStringLiteral("CODIGOEMPRESA;DESCRISAO;CODIGOBEM;NUMEROBEM;ADICAO;NUMEROCHAPEIRA;DATAAQUISICAO;"
                                      "QUANTIDADE;VALOR;SITUACAO;DATASITUACAO;BEMAGLUTINADO"),
            .Ordem = QStringLiteral("CODIGOEMPRESA;CODIGOBEM"),
            // The merged assets only, for the web client's choice of a merge to cancel.
            .CommandText = aglutinados ? QStringLiteral("SELECT t_t.CODIGOEMPRESA, t_t.DESCRISAO, t_t.CODIGOBEM, "
                                                        "t_t.NUMEROBEM, t_t.ADICAO, t_t.NUMEROCHAPEIRA, "
                                                        "t_t.DATAAQUISICAO, t_t.QUANTIDADE, t_t.VALOR, t_t.SITUACAO, "
                                                        "t_t.DATASITUACAO, t_t.BEMAGLUTINADO FROM PATBEM t_t "
                                                        "WHERE t_t.BEMAGLUTINADO = '1' "
                                                        "ORDER BY t_t.CODIGOEMPRESA,t_t.CODIGOBEM")
                                       : QString(),
            // The callers search the current index for (company, asset code); the
            // number and addition order is offered besides.
            .Indices = {{QStringLiteral("CodigoEmpresa,NumeroBem"), QStringLiteral("NUMEROBEM;ADICAO")}},
            .IndiceCampos = QStringLiteral("CODIGOEMPRESA;CODIGOBEM"),
            .PodeAlterarChave = false,
            .Form = QStringLiteral("TnFrmConGridInativo"),
            .Acoes = {acao({.Categoria = QStringLiteral("01 Cadastros\\00 Consultas")}),
                      acao({.Categoria = QStringLiteral("00 Consultas"), .Ordem = 3, .Modulos = {4}, .Imagem = 232})},
            .Campos = campos};
}

} // namespace

// The public constructor delegates with false, so it lists every asset. Only the Cloud subclass
// passes true.
TVexaDCPATBEM::TVexaDCPATBEM(QObject *parent) : TVexaDCPATBEM(false, parent) {}

TVexaDCPATBEM::TVexaDCPATBEM(bool aglutinados, QObject *parent) : TnDMTabela(DeclaracaoBem(aglutinados), parent)
{
    // This additional order is comma separated, while the declaration's Ordem uses semicolons for
    // the same two columns.
    DefAdic().Ordem = QStringLiteral("CODIGOEMPRESA,CODIGOBEM");
    DefAdic().Atributos = QStringLiteral(
        "select P.CODIGOEMPRESA ,P.DESCRISAO ,P.CODIGOBEM ,P.NUMEROBEM ,P.ADICAO ,P.NUMEROCHAPEIRA ,P.DATAAQUISICAO "
        ",P.QUANTIDADE ,P.VALOR ,P.SITUACAO ,P.DATASITUACAO ,P.BEMAGLUTINADO from patbem P");
}

TVexaDCPATBEM::~TVexaDCPATBEM() = default;

void TVexaDCPATBEM::DataModuleCreate()
{
    TnDMTabela::DataModuleCreate();
    TnClientDataSet *ds = nClientDataSet();
    // The column is calculated, so it is never stored. It is 300 characters wide and hidden, and
    // it gets its value from nClientDataSetCalcFields.
    ds->DefinirColunas({{.Nome = QStringLiteral("DESCRICAOCOMPLETA"), .Tamanho = 300, .Visivel = false,
                         .Calculo = fkCalculated}});
    // The handler is attached only after the base DataModuleCreate, which is where the client
    // dataset the handler reads is set up.
    ds->OnCalcFields = [this](TnClientDataSet *d) { nClientDataSetCalcFields(d); };
}

void TVexaDCPATBEM::nClientDataSetCalcFields(TnClientDataSet *ds)
{
    // Joins number, addition and description with " - ". For example, NUMEROBEM 15, ADICAO 0 and
    // DESCRISAO "Torno" give "15 - 0 - Torno".
    ds->FieldByName(QStringLiteral("DESCRICAOCOMPLETA"))
        ->SetAsString(ds->FieldByName(QStringLiteral("NUMEROBEM"))->AsString() + QStringLiteral(" - ") +
                      ds->FieldByName(QStringLiteral("ADICAO"))->AsString() + QStringLiteral(" - ") +
                      ds->FieldByName(QStringLiteral("DESCRISAO"))->AsString());
}

void TVexaDCPATBEM::AntesConfigurar(QObject *form)
{
    TnDMTabela::AntesConfigurar(form);
    // Both the field definitions and any fields the open dataset already holds are made visible.
    // FindField skips a column the dataset lacks, where FieldByName would be used without that
    // check.
    Definir(QStringLiteral("SITUACAO")).Visivel = true;
    Definir(QStringLiteral("DATASITUACAO")).Visivel = true;
    for (const char *campo : {"SITUACAO", "DATASITUACAO"})
        if (TnField *f = nClientDataSet()->FindField(QLatin1String(campo)))
            f->Visible = true;
}

void TVexaDCPATBEM::DepoisConfigurar(QObject *form)
{
    TnDMTabela::DepoisConfigurar(form);
    // The filter is rebuilt on every configure. Its field list and its value list come from
    // PegarCamposBaixa and PegarFiltroBaixados, so a change to either getter changes what is
    // filtered.
    FiltroInativos().SetTipo(3);
    FiltroInativos().SetCampoString(PegarCamposBaixa());
    FiltroInativos().SetFiltroString(PegarFiltroBaixados());
    // A closed dataset is not filtered here, so the filter only takes effect at this point when
    // the data is already loaded.
    if (nClientDataSet()->Active())
        FiltroInativos().Aplicar(nClientDataSet());
}

void TVexaDCPATBEM::nClientDataSetBeforeDelete(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetBeforeDelete(ds);
    // The client-side check gets the row's asset code, company and acquisition date before the row
    // leaves the client dataset. BeforeUpdateRecord repeats the check at apply time.
    VexaPatBemRegras::VerificarExclusaoPreviamente(ds->FieldByName(QStringLiteral("CODIGOBEM"))->AsLargeInt(),
                                                   ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->AsInteger(),
                                                   ds->FieldByName(QStringLiteral("DATAAQUISICAO"))->AsDate());
}

void TVexaDCPATBEM::BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied)
{
    TnDMTabela::BeforeUpdateRecord(delta, kind, applied);
    // Only deletions are checked here; inserts and changes go through the base class alone. The
    // guard is built from the delta's company code and is passed to VerificarExclusao together
    // with that row's asset code and acquisition date.
    if (kind == ukDelete) {
        const VexaContabilizacaoMovimento::TGravacaoGuardada guarda(
            PegarValorDelta(delta, QStringLiteral("CODIGOEMPRESA")).toInt());
        VexaPatBemRegras::VerificarExclusao(guarda, PegarValorDelta(delta, QStringLiteral("CODIGOBEM")).toLongLong(),
                                            PegarValorDelta(delta, QStringLiteral("DATAAQUISICAO")).toDate());
    }
}

// Reads the current row of the client dataset, so the result follows the cursor position.
QDate TVexaDCPATBEM::DataParaVerificacaoDaContabilizacao() const
{
    TnClientDataSet *ds = nClientDataSet();
    return VexaPatBemRegras::DataParaVerificacaoDaContabilizacao(
        ds->FieldByName(QStringLiteral("CODIGOBEM"))->AsLargeInt(),
        ds->FieldByName(QStringLiteral("DATAAQUISICAO"))->AsDate());
}

int TVexaDCPATBEM::PegarCodigoEstabBem() const
{
    return VexaPatBemRegras::PegarCodigoEstabBem();
}

QString TVexaDCPATBEM::PegarCamposBaixa() const
{
    // The two status columns the inactive filter inspects, in the order DepoisConfigurar passes
    // them.
    return QStringLiteral("SITUACAO;DATASITUACAO");
}

QString TVexaDCPATBEM::PegarFiltroBaixados() const
{
    // The SITUACAO values handed to the inactive filter as its filter string, separated by
    // semicolons.
    return QStringLiteral("1;2;7;3");
}

// ---- Assets that came out of a merge ------------------------------------------------------

TVexaDCPATBEMCloud::TVexaDCPATBEMCloud(QObject *parent) : TVexaDCPATBEM(true, parent) {}

// Both classes are registered by name, so the merged-only lookup can be created apart from the
// full one.
VEXA_REGISTRAR_CLASSE(TVexaDCPATBEM);
VEXA_REGISTRAR_CLASSE(TVexaDCPATBEMCloud);
