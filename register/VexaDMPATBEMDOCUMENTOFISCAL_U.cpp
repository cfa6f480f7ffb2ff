/*
 * Shows an asset's fiscal documents, read from PATBEMDOCUMENTOFISCALCOMP, and writes each change
 * itself. Typing the key fields (issuer, number, species, series, subseries) looks up a stored
 * document: on leaving the subseries in a form, or on each change in import or web mode. A match
 * fills the row and sets FDocumentoFiscalJaExistente. BeforeUpdateRecord then saves or reuses the
 * document through TVexaServicosDocumentoFiscal and writes the link row. FLblInfo holds the
 * current row's role text and is refreshed on scroll and on field configuration. Outside import
 * and web mode, a detail of additional values keyed by CODIGODOCUMENTOFISCAL is created after
 * configuration.
 */
#include "VexaDMPATBEMDOCUMENTOFISCAL_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "Nmodos.h"
#include "TVexaServicosDocumentoFiscal.h"
#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "Nutildb.h"
#include "TnProvedor.h"

namespace {

// Class name of the detail module that DepoisConfigurar creates and GetDetalhe returns for an
// empty class name.
const QString DETALHE = QStringLiteral("TVexaDMDOCUMENTOVALORADICIONAL");

// The comparison ignores case, so a field named "codigopessoa" still matches "CODIGOPESSOA".
bool Chamado(const TnField *campo, const char *nome)
{
    return campo->FieldName().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
}

// A column kept in the dataset but not shown on the form.
TnCampoTabela Oculto(const char *campo)
{
    return {.Campo = QLatin1String(campo), .Visivel = false};
}

// The Ajustar hook forces upper case on the field, so the species and series parts of the lookup
// key are typed in one case.
TnCampoTabela Maiusculo(const char *campo, const QString &rotulo, const QString &dica, bool requerido)
{
    return {.Campo = QLatin1String(campo),
            .Rotulo = rotulo,
            .Dica = dica,
            .Requerido = requerido,
            .Ajustar = [](TnDefinicaoCampo &d) { d.Maiusculo = true; }};
}

} // namespace

TVexaDMPATBEMDOCUMENTOFISCAL::TVexaDMPATBEMDOCUMENTOFISCAL(QObject *parent)
    : TVexaDMPatBemDetalhe(
          // The rows come from the view; a change is written to the link table
          // and, through the service, to the document (BeforeUpdateRecord).
          {.Tabela = QStringLiteral("PATBEMDOCUMENTOFISCAL"),
           .Caption = QStringLiteral("Documento Fiscal Bem"),
           .Selecao = QStringLiteral("CODIGOBEM"),
           .Parceiro = QStringLiteral("VexaDCPATBEMDOCUMENTOFISCAL"),
           .Pacote = QStringLiteral("Pb"),
           .CommandText = QStringLiteral(
               "select T_T.CODIGOBEM , T_T.CODIGODOCUMENTOFISCAL , T_T.CODIGOPESSOA , T_T.NUMERONF , T_T.ESPECIENF , "
               "T_T.SERIENF , T_T.SUBSERIENF , T_T.DATALCTO , T_T.VALORCONTABIL , T_T.EMITENTENF , T_T.CDMODELO , "
               "T_T.CHAVENFE, T_T.TIPODOCUMENTO from PATBEMDOCUMENTOFISCALCOMP T_T ORDER BY T_T.CODIGOBEM, "
               "T_T.CODIGODOCUMENTOFISCAL"),
           .IndiceCampos = QStringLiteral("CODIGODOCUMENTOFISCAL"),
           .PodeAlterarChave = false,
           .Acoes = Nmenu::UmaPorModulo({.Categoria = QStringLiteral("01 Cadastros\\Bem"),
                                         .Caption = QStringLiteral("Documentos Fiscais Bem"),
                                         .Ordem = 3,
                                         .Menu = false,
                                         .Pai = QStringLiteral("actTVexaDMPATBEM")}),
           .Campos = {Oculto("CODIGOBEM"),
                      {.Campo = QStringLiteral("CODIGODOCUMENTOFISCAL"),
                       .Rotulo = QStringLiteral("Código do Documento"),
                       .Visivel = false,
                       .PadraoGerador = QStringLiteral("GEN_CODIGODOCUMENTOFISCAL")},
                      {.Campo = QStringLiteral("CODIGOPESSOA"),
                       .Rotulo = QStringLiteral("Emitente"),
                       .Dica = QStringLiteral("Informe o código, razão social ou CNPJ/CPF do fornecedor para este "
                                              "documento fiscal"),
                       .Requerido = true,
                       .Ajustar =
                           [](TnDefinicaoCampo &d) {
                               // The issuer is looked up in TCorvoDCPessoa by CODIGOPESSOA, and
                               // NOMEPESSOA is shown as the result.
                               d.ClasseLookup = QStringLiteral("TCorvoDCPessoa");
                               d.CamposChaveLookup = QStringLiteral("CODIGOPESSOA");
                               d.CampoResultadoLookup = QStringLiteral("NOMEPESSOA");
                           }},
                      {.Campo = QStringLiteral("NUMERONF"),
                       .Rotulo = QStringLiteral("Número"),
                       .Dica = QStringLiteral("Informe o número do documento fiscal"),
                       .Requerido = true},
                      Maiusculo("ESPECIENF", QStringLiteral("Espécie"), QStringLiteral("Informe a espécie do documento fiscal"),
                                true),
                      Maiusculo("SERIENF", QStringLiteral("Série"), QStringLiteral("Informe a série do documento fiscal"),
                                false),
                      Maiusculo("SUBSERIENF", QStringLiteral("Subsérie"),
                                QStringLiteral("Informe a subsérie do documento fiscal"), false),
                      {.Campo = QStringLiteral("DATALCTO"), .Rotulo = QStringLiteral("Data do Documento"),
                       .Requerido = true},
                      {.Campo = QStringLiteral("VALORCONTABIL"),
                       .Rotulo = QStringLiteral("Valor Contábil"),
                       .Dica = QStringLiteral("Informe o valor contábil total do documento fiscal"),
                       .FormatoExibicao = QStringLiteral("#,##0.00"),
                       .Requerido = true},
                      {.Campo = QStringLiteral("EMITENTENF"),
                       .Rotulo = QStringLiteral("Emitente NF"),
                       .Dica = QStringLiteral("Informe o tipo de emitente do documento fiscal"),
                       .Lista = QStringLiteral("Próprio=P;Terceiro=T"),
                       .Padrao = QStringLiteral("T")},
                      {.Campo = QStringLiteral("CDMODELO"), .Dicionario = QStringLiteral("CDMODELOSPED")},
                      {.Campo = QStringLiteral("CHAVENFE"), .Rotulo = QStringLiteral("Chave NF/CT Eletrônica")},
                      {.Campo = QStringLiteral("TIPODOCUMENTO"),
                       .Rotulo = QStringLiteral("Tipo Documento Fiscal"),
                       .Lista = QStringLiteral("Compra=0;Venda=1;Perda=2;Transferência=3"),
                       .Visivel = false}}},
          parent)
{
    // Turns off the base class's FRecusarDataAnteriorAquisicao for this page.
    FRecusarDataAnteriorAquisicao = false;
}

VEXA_REGISTRAR_CLASSE(TVexaDMPATBEMDOCUMENTOFISCAL);

TnField *TVexaDMPATBEMDOCUMENTOFISCAL::Campo(const char *nome) const
{
    return nClientDataSet()->FieldByName(QLatin1String(nome));
}

QString TVexaDMPATBEMDOCUMENTOFISCAL::PegarVerificaSelecao() const
{
    // Outside cloud mode the page names CODIGOBEM as its selection field; in cloud mode it names
    // none.
    return Nmodos::EhCloud() ? QString() : QStringLiteral("CODIGOBEM");
}

void TVexaDMPATBEMDOCUMENTOFISCAL::AntesConfigurar(QObject *form)
{
    TVexaDMPatBemDetalhe::AntesConfigurar(form);
    // Set after the base call so this caption replaces whatever the base set.
    Caption = QStringLiteral("Dados Documento Fiscal");
}

void TVexaDMPATBEMDOCUMENTOFISCAL::ConfigurarTabela()
{
    // The handlers are attached before the base's ConfigurarTabela runs, so the base sees them on
    // the definitions.
    Definir(QStringLiteral("SUBSERIENF")).DefIntExit = [this](TnField *f) { nClientDataSetSUBSERIENFExit(f); };
    Definir(QStringLiteral("SUBSERIENF")).DefIntChange = [this](TnField *f) { nClientDataSetSUBSERIENFChange(f); };
    Definir(QStringLiteral("CDMODELO")).DefIntChange = [this](TnField *f) { nClientDataSetCDMODELOChange(f); };
    TVexaDMPatBemDetalhe::ConfigurarTabela();
    // Cleared after the base call so the base cannot restore a filter; the issuer field then takes
    // a code, a name or a CNPJ/CPF, as its hint asks.
    Definir(QStringLiteral("CODIGOPESSOA")).CaracteresAceitos.clear();
    Campo("CODIGOPESSOA")->OnSetText = [this](TnField *f, const QString &texto) { CODIGOPESSOASetText(f, texto); };
}

void TVexaDMPATBEMDOCUMENTOFISCAL::DepoisConfigurar(QObject *form)
{
    TVexaDMPatBemDetalhe::DepoisConfigurar(form);
    // Import and web mode get neither the additional-values detail nor the role text.
    if (FImportacao || ModoWeb())
        return;
    FDMDetalhe = CriarDetalhe(DETALHE, QStringLiteral("CODIGODOCUMENTOFISCAL"));
    FDMDetalhe->Refresh();
    ConfigurarTipoDocumento();
}

void TVexaDMPATBEMDOCUMENTOFISCAL::ConfigurarCampo(TnField *campo)
{
    TVexaDMPatBemDetalhe::ConfigurarCampo(campo);
    // The role text and the electronic key's enabling are refreshed each time any field is
    // configured; the person data is set only for the issuer field.
    ConfigurarTipoDocumento();
    if (Chamado(campo, "CODIGOPESSOA"))
        SetarDadosPessoa(campo);
    ConfigurarChaveEletronica();
}

void TVexaDMPATBEMDOCUMENTOFISCAL::DoFormDestroy()
{
    TVexaDMPatBemDetalhe::DoFormDestroy();
    // The role text is dropped with the form so that a later form starts without it.
    FLblInfo.clear();
}

void TVexaDMPATBEMDOCUMENTOFISCAL::DataModuleDestroy()
{
    FLblInfo.clear();
    // Nulled before the base destroy, so GetDetalhe with an empty class name no longer returns the
    // detail.
    FDMDetalhe = nullptr;
    TVexaDMPatBemDetalhe::DataModuleDestroy();
}

TnDMClientDataSet *TVexaDMPATBEMDOCUMENTOFISCAL::GetDetalhe(const QString &classe) const
{
    // An empty class name means this page's own detail; any other name is resolved by the base.
    return classe.isEmpty() ? FDMDetalhe : TVexaDMPatBemDetalhe::GetDetalhe(classe);
}

bool TVexaDMPATBEMDOCUMENTOFISCAL::onCloseQueryEvent()
{
    // When an asset is selected, its charge info is reloaded from the database before closing;
    // closing is never refused.
    if (FCodigoBem != 0)
        CarregarInfoLancamentoBemBanco(FCodigoBem);
    return true;
}

void TVexaDMPATBEMDOCUMENTOFISCAL::ValidarDado()
{
    // In web mode, a null generated code or role becomes 0 before the base validation. A new web
    // row with TIPODOCUMENTO null is therefore stored as 0, the purchase entry of the field's
    // list.
    if (ModoWeb())
        for (const char *nome : {"CODIGODOCUMENTOFISCAL", "TIPODOCUMENTO"})
            if (TnField *f = Campo(nome); f->IsNull())
                f->SetAsInteger(0);
    TVexaDMPatBemDetalhe::ValidarDado();
}

// ---- The role and the electronic key ------------------------------------------------------------------

QString TVexaDMPATBEMDOCUMENTOFISCAL::PegarDescrisaoTipoDocumento(int tipoDocumento)
{
    switch (tipoDocumento) {
    case 1: return QStringLiteral("Documento relativo a Venda");
    case 2: return QStringLiteral("Documento relativo a Perda");
    case 3: return QStringLiteral("Documento relativo a Transferência");
    // 0 and any value outside 1..3 give an empty text.
    default: return QString();
    }
}

void TVexaDMPATBEMDOCUMENTOFISCAL::ConfigurarTipoDocumento()
{
    TnClientDataSet *ds = nClientDataSet();
    // A closed or empty dataset gives an empty text, so TIPODOCUMENTO is never read without a row.
    FLblInfo = ds->Active() && !ds->IsEmpty() ? PegarDescrisaoTipoDocumento(int(Campo("TIPODOCUMENTO")->AsInteger()))
                                              : QString();
}

void TVexaDMPATBEMDOCUMENTOFISCAL::ConfigurarChaveEletronica()
{
    try {
        // The model is trimmed before comparing, so " 55 " enables the key field while "01"
        // disables it.
        const QString modelo = Campo("CDMODELO")->AsString().trimmed();
        EdEnabledField(QStringLiteral("CHAVENFE"),
                       modelo == QLatin1String("55") || modelo == QLatin1String("57") || modelo == QLatin1String("67"));
    } catch (const EnErro &) {
        // The rule never stops the user.
    }
}

void TVexaDMPATBEMDOCUMENTOFISCAL::nClientDataSetCDMODELOChange(TnField *)
{
    ConfigurarChaveEletronica();
}

// ---- The stored document of the key fields ------------------------------------------------------------

void TVexaDMPATBEMDOCUMENTOFISCAL::nClientDataSetSUBSERIENFExit(TnField *)
{
    // Reset on every exit so that an earlier match does not carry over to new key values. The
    // lookup runs only when IsSugerir holds for DATALCTO.
    FDocumentoFiscalJaExistente = false;
    if (!FImportacao && !ModoWeb() && IsSugerir(Campo("DATALCTO")))
        ProcurarDocumento();
}

void TVexaDMPATBEMDOCUMENTOFISCAL::nClientDataSetSUBSERIENFChange(TnField *)
{
    // In import and web mode, the lookup runs on each change of the subseries instead of on
    // leaving it.
    if (FImportacao || ModoWeb())
        ProcurarDocumento();
}

void TVexaDMPATBEMDOCUMENTOFISCAL::ProcurarDocumento()
{
    const TDocumentoFiscal documento = TVexaServicosDocumentoFiscal::EncontrarDocumento(
        int(Campo("CODIGOPESSOA")->AsInteger()), Campo("NUMERONF")->AsLargeInt(), Campo("ESPECIENF")->AsString(),
        Campo("SERIENF")->AsString(), Campo("SUBSERIENF")->AsString());
    // Codigo 0 means no stored document has these key values, and the flag keeps its previous
    // value.
    if (documento.Codigo == 0)
        return;
    // The flag is set even outside editing; the row's fields are written only while inserting or
    // editing.
    FDocumentoFiscalJaExistente = true;
    if (EstaInserindoOuAlterando())
        CarregarInformacaoDocumento(documento);
}

void TVexaDMPATBEMDOCUMENTOFISCAL::CarregarInformacaoDocumento(const TDocumentoFiscal &documento)
{
    // Empty strings become null, so a document without a model or key stores null rather than "".
    auto texto = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    Campo("CODIGODOCUMENTOFISCAL")->SetAsLargeInt(documento.Codigo);
    Campo("DATALCTO")->SetValue(documento.DataLcto.isValid() ? QVariant(documento.DataLcto) : QVariant());
    // An import keeps the value it brought; BeforeUpdateRecord later writes that value onto the
    // stored document.
    if (!FImportacao)
        Campo("VALORCONTABIL")->SetAsFloat(documento.ValorContabil);
    Campo("EMITENTENF")->SetValue(texto(documento.EmitenteNF));
    Campo("CDMODELO")->SetValue(texto(documento.CdModelo));
    Campo("CHAVENFE")->SetValue(texto(documento.ChaveNFe));
}

// ---- Storing ------------------------------------------------------------------------------------------------

TDocumentoFiscal TVexaDMPATBEMDOCUMENTOFISCAL::GetDocumentoFiscal(TnClientDataSet *delta)
{
    auto v = [delta](const char *coluna) { return PegarValorDelta(delta, QLatin1String(coluna)); };
    TDocumentoFiscal d;
    d.Codigo = v("CODIGODOCUMENTOFISCAL").toLongLong();
    d.CodigoPessoa = v("CODIGOPESSOA").toInt();
    d.NumeroNF = v("NUMERONF").toLongLong();
    d.EspecieNF = v("ESPECIENF").toString();
    d.SerieNF = v("SERIENF").toString();
    d.SubSerieNF = v("SUBSERIENF").toString();
    d.DataLcto = v("DATALCTO").toDate();
    d.ValorContabil = v("VALORCONTABIL").toDouble();
    d.EmitenteNF = v("EMITENTENF").toString();
    d.CdModelo = v("CDMODELO").toString();
    d.ChaveNFe = v("CHAVENFE").toString();
    return d;
}

void TVexaDMPATBEMDOCUMENTOFISCAL::InserirRelacaoBemDocumento(qint64 codigoBem, qint64 codigoDocumento)
{
    // The link is always written with TIPODOCUMENTO 0, whatever the row holds.
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into PATBEMDOCUMENTOFISCAL(CODIGOBEM, CODIGODOCUMENTOFISCAL, "
                                              "TIPODOCUMENTO)  values(:pCodigoBem, :pCodigoDOCUMENTOFISCAL, 0)"),
                               {codigoBem, codigoDocumento});
}

void TVexaDMPATBEMDOCUMENTOFISCAL::DeletarRelacaoBemDocumento(qint64 codigoBem, qint64 codigoDocumento)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("delete from PATBEMDOCUMENTOFISCAL where CODIGOBEM = :pCodigoBem and "
                                              "CODIGODOCUMENTOFISCAL = :pCodigoDOCUMENTOFISCAL "),
                               {codigoBem, codigoDocumento});
}

void TVexaDMPATBEMDOCUMENTOFISCAL::BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied)
{
    TVexaDMPatBemDetalhe::BeforeUpdateRecord(delta, kind, applied);
    // Set after the base call, so the row counts as written by this method whatever the base left
    // in applied.
    applied = true;
    const qint64 bem = PegarValorDelta(delta, QStringLiteral("CODIGOBEM")).toLongLong();
    TDocumentoFiscal documento = GetDocumentoFiscal(delta);
    switch (kind) {
    case ukDelete:
        // Only role 0 may be deleted here; a row with role 1 (sale) raises the error and nothing
        // is removed.
        if (PegarValorDelta(delta, QStringLiteral("TIPODOCUMENTO")).toInt() != 0)
            throw EnErro(QStringLiteral("Não é permitido excluir um documento oriundo de uma movimentação, cancele a "
                                        "movimentação!"));
        // Deleting removes only the link; the document itself stays stored.
        DeletarRelacaoBemDocumento(bem, documento.Codigo);
        return;
    case ukModify:
        // A modify updates only the document; the link is untouched, since the key cannot change
        // (PodeAlterarChave is false).
        TVexaServicosDocumentoFiscal::AtualizarDocumentoFiscal(documento);
        return;
    case ukInsert:
        break;
    }
    // In a form, the lookup at subseries exit has already decided: a new document is saved first,
    // and an existing one keeps the code that CarregarInformacaoDocumento put in the row.
    if (!FImportacao && !ModoWeb()) {
        if (!FDocumentoFiscalJaExistente)
            TVexaServicosDocumentoFiscal::SalvarDocumentoFiscal(documento);
        InserirRelacaoBemDocumento(bem, documento.Codigo);
        return;
    }
    // Import and web mode search again at apply time, by the same five key fields.
    const TDocumentoFiscal existente = TVexaServicosDocumentoFiscal::EncontrarDocumento(
        documento.CodigoPessoa, documento.NumeroNF, documento.EspecieNF, documento.SerieNF, documento.SubSerieNF);
    if (existente.Codigo != 0) {
        InserirRelacaoBemDocumento(bem, existente.Codigo);
        // A matched document is only linked, except in an import, where its accounting value is
        // also overwritten with the imported one.
        if (FImportacao)
            TVexaServicosDocumentoFiscal::AtualizarValorContabil(documento.CodigoPessoa, documento.NumeroNF,
                                                                 documento.EspecieNF, documento.SerieNF,
                                                                 documento.SubSerieNF, documento.ValorContabil);
        return;
    }
    try {
        // In an import, a code carried by the row with no match by key is removed before the
        // document is saved again.
        if (FImportacao && documento.Codigo != 0)
            TVexaServicosDocumentoFiscal::RemoverDocumentoFiscal(documento.Codigo);
        TVexaServicosDocumentoFiscal::SalvarDocumentoFiscal(documento);
        InserirRelacaoBemDocumento(bem, documento.Codigo);
    } catch (...) {
        // Any failure of the remove, save or link is rethrown with this prefix added.
        RelancarComContexto(QStringLiteral("Erro ao inserir novo documento: "));
    }
}

void TVexaDMPATBEMDOCUMENTOFISCAL::nClientDataSetAfterScroll(TnClientDataSet *ds)
{
    TVexaDMPatBemDetalhe::nClientDataSetAfterScroll(ds);
    // The role text follows the current row.
    ConfigurarTipoDocumento();
}

void TVexaDMPATBEMDOCUMENTOFISCAL::nClientDataSetAfterDelete(TnClientDataSet *ds)
{
    try {
        TVexaDMPatBemDetalhe::nClientDataSetAfterDelete(ds);
    } catch (...) {
        // On a failing delete, the pending changes are cancelled before the error is rethrown.
        ds->CancelUpdates();
        throw;
    }
}
