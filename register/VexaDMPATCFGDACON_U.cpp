/*
 * Edits the credit rules of one asset, rows of PATCFGDACON keyed by CODIGOBEM and SEQ, through a
 * detail data module whose field callbacks enable, require and suggest values according to the
 * credit type. Posting first runs ValidarDado, which checks in a fixed order: the period itself,
 * the end-of-use date, the previous and next rules, then the posted accounting periods. The
 * before-post step sets FAlterarCreditos, possibly after asking the user. AfterUpdateRecord reads
 * that flag to decide whether the rule's instalments are cleared and regenerated through
 * TVexaServicosDACON. FDMCredito, the embedded instalment module created in DepoisConfigurar, is
 * refreshed after each regeneration and on Refresh.
 */
#include "VexaDMPATCFGDACON_U.h"

#include "EnErro.h"
#include "EnField.h"
#include "NbloqueioBem.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TVexaRepositorioConfiguracao.h"
#include "TVexaServicosDACON.h"
#include "TnClientDataSet.h"
#include "TnControleConfiguracaoPat.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMConexao.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "TnSelecao.h"

namespace VexaCfgDacon {

// Shown alone before posting an edit, and appended to the period-limit warning in ValidarDatas; in
// both places only the first button ("Sim") lets the post go on.
const QString PerguntaRecalculo =
    QStringLiteral("A configuração foi alterada, os créditos serão recalculados, confirma alteração?");

// A null pointer or a null field both give an invalid QDate, so callers test isValid() to mean
// "empty".
QDate DataDoCampo(const TnField *f)
{
    return f && !f->IsNull() ? f->AsDate() : QDate();
}

// Months of the fixed types' credit period; 0 for the others.
int MesesDoTipo(int tipo)
{
    // Any type outside the four fixed periods falls to 0, which callers read as "no fixed month
    // count", so neither the limit check nor the value fields depend on it.
    switch (tipo) {
    case tcdDozeMeses: return 12;
    case tcdVinteQuatroMeses: return 24;
    case tcdQuarentaOitoMeses: return 48;
    case tcdSeisMeses: return 6;
    default: return 0;
    }
}

// Compares the raw variants, so going from null to a value counts as a change, unlike the loop in
// VerificaRecalcular, which skips fields whose old value is null.
bool Mudou(const TnField *f)
{
    return f->OldValue() != f->Value();
}

} // namespace VexaCfgDacon

using namespace VexaCfgDacon;

// The field callbacks capture this, so they act on this module's current row; changing
// TIPODACONCREDITO reruns ConfigurarCamposDacon to re-enable or clear the dependent fields.
TVexaDMPATCFGDACON::TVexaDMPATCFGDACON(QObject *parent)
    : TVexaDMPatBemDetalhe(
          {.Tabela = QStringLiteral("PATCFGDACON"),
           .Caption = QStringLiteral("Configuração Créditos"),
           .Parceiro = QStringLiteral("VexaDCPATCFGDACON"),
           .Pacote = QStringLiteral("Pb"),
           .Ordem = QStringLiteral("CODIGOBEM;SEQ"),
           .PodeAlterarChave = false,
           .Acoes = {{.Categoria = QStringLiteral("01 Cadastros\\Bem"),
                      .Caption = QStringLiteral("Configuração Créditos"),
                      .Ordem = 1,
                      .Modulos = {12},
                      .Menu = false,
                      .Pai = QStringLiteral("actTVexaDMPATBEM")},
                     {.Categoria = QStringLiteral("01 Cadastros\\Bem"),
                      .Caption = QStringLiteral("Configuração Créditos"),
                      .Ordem = 1,
                      .Modulos = {4},
                      .Menu = false,
                      .Pai = QStringLiteral("actTVexaDMPATBEM")}},
           .Campos =
               {{.Campo = QStringLiteral("CODIGOBEM"), .Visivel = false},
                {.Campo = QStringLiteral("SEQ"), .Visivel = false},
                {.Campo = QStringLiteral("TIPODACONCREDITO"),
                 .Rotulo = QStringLiteral("Aproveitamento"),
                 .Dica = QStringLiteral("Informe a forma como devem ser aproveitados os créditos"),
                 .Lista = QStringLiteral("Não utiliza=1;6 meses (Embalagens de bebidas frias)=8;12 meses=2;"
                                         "24 meses=3;48 meses=4;Lei 11.529/2007 - Integral=5;Depreciação=6;"
                                         "Amortização=7;Outra periodicidade definida em Lei=9"),
                 .AoMudar = [this](TnField *) { ConfigurarCamposDacon(); }},
                {.Campo = QStringLiteral("DATAINICIAL"),
                 .Rotulo = QStringLiteral("Data Inicial Crédito"),
                 .AoEntrar =
                     [this](TnField *f) {
                         // The acquisition date is suggested only when the type is not "not used",
                         // the field is still empty, suggestions are on for it and FDataAquisicao
                         // is known; an existing value is never overwritten.
                         if (Campo(QStringLiteral("TIPODACONCREDITO"))->AsInteger() != tcdNaoUtiliza
                             && f->IsNull() && IsSugerir(f) && FDataAquisicao.isValid())
                             f->SetAsDate(FDataAquisicao);
                     },
                 .Ajustar =
                     [](TnDefinicaoCampo &d) {
                         // Default expression evaluated outside this class with the row's
                         // CODIGOBEM; the same pattern supplies the operation value and base
                         // defaults below.
                         d.PadraoExpressao = QStringLiteral("EXTERNO(\"PEGARDATAINICIALDACON\" , [CODIGOBEM])");
                     }},
                {.Campo = QStringLiteral("DATAFINAL"),
                 .Rotulo = QStringLiteral("Data Final Crédito"),
                 .AoEntrar =
                     [this](TnField *) {
                         // Entering DATAFINAL lets VerificaDataFinalCredito fill it when empty;
                         // the returned value is discarded here.
                         VerificaDataFinalCredito(double(FCodigoBem),
                                                  int(Campo(QStringLiteral("TIPODACONCREDITO"))->AsInteger()),
                                                  DataDoCampo(Campo(QStringLiteral("DATAINICIAL"))));
                     },
                 .AoSair = [this](TnField *) { ValidarDatas(); }},
                {.Campo = QStringLiteral("VALOROPERACAO"),
                 .Rotulo = QStringLiteral("Valor Operação"),
                 .Dica = QStringLiteral("Informe o Valor da Operação"),
                 .FormatoExibicao = QStringLiteral("###,###,##0.00"),
                 .Ajustar =
                     [](TnDefinicaoCampo &d) {
                         d.PadraoExpressao = QStringLiteral("EXTERNO(\"PEGARVALOROPERACAO\" , [CODIGOBEM])");
                     }},
                {.Campo = QStringLiteral("BASECALCULO"),
                 .Rotulo = QStringLiteral("Valor Base de Cálculo"),
                 .Dica = QStringLiteral("Informe o Valor da Base de Cálculo"),
                 .FormatoExibicao = QStringLiteral("###,###,##0.00"),
                 .Ajustar =
                     [](TnDefinicaoCampo &d) {
                         d.PadraoExpressao = QStringLiteral("EXTERNO(\"PEGARVALORBASECALCULO\" , [CODIGOBEM])");
                     }},
                {.Campo = QStringLiteral("TIPOAPURACAO"),
                 .Rotulo = QStringLiteral("Tipo Apuração"),
                 .Lista = QStringLiteral("Demais Receitas=0;Bebidas Frias Cervejas=62;Bebidas Frias Demais Bebidas=63"),
                 .Dicionario = QStringLiteral("TIPOAPURACAOEFD")},
                {.Campo = QStringLiteral("IDENTIFICACAOBEM"),
                 .Rotulo = QStringLiteral("Identificação"),
                 .Dica = QStringLiteral("Informe a Identificação do Bem Incorporado ao Ativo Imobilizado"),
                 .Lista = QStringLiteral("Edificações e Benfeitorias em Imóveis Próprios=1;"
                                         "Edificações e Benfeitorias em Imóveis de Terceiros=2;Instalações=3;"
                                         "Máquinas=4;Equipamentos=5;Veículos=6;Outras Situações=99")},
                {.Campo = QStringLiteral("ORIGEMBEM"),
                 .Rotulo = QStringLiteral("Origem"),
                 .Dica = QStringLiteral("Informe a Origem do Bem Incorporado ao Ativo Imobilizado"),
                 .Lista = QStringLiteral("Aquisição no Mercado Interno=0;"
                                         "Aquisição no Mercado Externo (Importação)=1")},
                {.Campo = QStringLiteral("UTILIZACAOBEM"),
                 .Rotulo = QStringLiteral("Utilização"),
                 .Dica = QStringLiteral("Informe qual a Utilização do Bem Incorporado ao Ativo Imobilizado"),
                 .Lista = QStringLiteral("Produção de Bens Destinados a Venda=1;Prestação de Serviços=2;"
                                         "Locação a Terceiros=3;Outros=9")},
                {.Campo = QStringLiteral("CDSITUATRIBUTPIS"),
                 .Rotulo = QStringLiteral("CST PIS"),
                 .Dicionario = QStringLiteral("CSTPISCOFINSENT")},
                {.Campo = QStringLiteral("CDSITUATRIBUTCOFINS"),
                 .Rotulo = QStringLiteral("CST COFINS"),
                 .Dicionario = QStringLiteral("CSTPISCOFINSENT")},
                {.Campo = QStringLiteral("DATAFINALAPROVEITAMENTO"),
                 .Rotulo = QStringLiteral("Data Final Aproveitamento"),
                 .Dica = QStringLiteral("Informe a Data final de Aproveitamento")}}},
          parent)
{
}

// Callers use the result without a null check, unlike the FindField calls used where a field may
// be absent.
TnField *TVexaDMPATCFGDACON::Campo(const QString &nome) const
{
    return nClientDataSet()->FieldByName(nome);
}

QString TVexaDMPATCFGDACON::PegarVerificaSelecao() const
{
    // Outside cloud mode the selection is checked on CODIGOBEM; in cloud mode an empty string is
    // returned.
    return Nmodos::EhCloud() ? QString() : QStringLiteral("CODIGOBEM");
}

void TVexaDMPATCFGDACON::Refresh()
{
    // The rule rows reload first, then the embedded instalments, when the detail module exists.
    TVexaDMPatBemDetalhe::Refresh();
    if (FDMCredito)
        FDMCredito->Refresh();
}

void TVexaDMPATCFGDACON::DepoisConfigurar(QObject *form)
{
    // The detail link is added only while none is registered, so configuring again does not add a
    // second one.
    TVexaDMPatBemDetalhe::DepoisConfigurar(form);
    // The instalments of the rule, embedded below it (once per module).
    if (InfoDetalhes().isEmpty())
        AddInfoDetalhe(QStringLiteral("TVexaDMPatCREDITODACON"), QStringLiteral("CODIGOBEM;SEQ"),
                       QStringLiteral("CODIGOBEM;SEQ"), QString(), QStringLiteral("Detalhamento dos Créditos"));
    // In web mode no embedded module is created; AfterUpdateRecord then counts instalments with
    // SQL instead.
    if (ModoWeb())
        return;
    // Links on CODIGOBEM;SEQ, so the detail shows only the current rule's instalments.
    FDMCredito = CriarDetalhe(QStringLiteral("TVexaDMPatCREDITODACON"), QStringLiteral("CODIGOBEM;SEQ"));
    if (FDMCredito)
        FDMCredito->Refresh();
}

void TVexaDMPATCFGDACON::ConfigurarCampo(TnField *campo)
{
    TVexaDMPatBemDetalhe::ConfigurarCampo(campo);
    // Configuring the type field also applies the dependent field rules, so a loaded row starts
    // with the right fields enabled.
    if (campo && campo->FieldName().compare(QLatin1String("TIPODACONCREDITO"), Qt::CaseInsensitive) == 0)
        ConfigurarCamposDacon();
}

void TVexaDMPATCFGDACON::ConfigurarHabilitadoRequerido(const QString &campo, bool habilitado)
{
    // Fields absent from the dataset are skipped silently.
    TnField *f = nClientDataSet()->FindField(campo);
    if (!f)
        return;
    // Enabled and required always go together: a field the type does not use is never demanded.
    EdEnabledField(f, habilitado);
    EdRequiredField(f, habilitado);
    // A disabled field that allows suggestions is emptied while inserting or editing, so a value
    // left from another type is not posted.
    if (!habilitado && IsSugerir(f) && EstaInserindoOuAlterando() && !f->IsNull())
        f->Clear();
}

void TVexaDMPATCFGDACON::ConfigurarCamposDacon()
{
    // Outside import and web mode the company is reread from the global variable, keeping the
    // current code when that text is not a number.
    if (!FImportacao && !ModoWeb())
        FCodigoEmpresa = int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresa")), FCodigoEmpresa));
    // The configuration control must know the company before EditarValoresDaconDepreciacao is read
    // below.
    TnControleConfiguracaoPat &cfg = ControleConfiguracaoPat();
    cfg.SetCodigoEmpresa(FCodigoEmpresa);
    TnField *tipoCampo = nClientDataSet()->FindField(QStringLiteral("TIPODACONCREDITO"));
    if (!tipoCampo)
        return;
    const int tipo = int(tipoCampo->AsInteger());
    // Dates are used by every type except "not used".
    const bool comDatas = tipo != tcdNaoUtiliza;
    ConfigurarHabilitadoRequerido(QStringLiteral("DATAFINAL"), comDatas);
    ConfigurarHabilitadoRequerido(QStringLiteral("DATAINICIAL"), comDatas);
    // Example: a 12-month type gives MesesDoTipo 12, so the values are enabled; depreciation or
    // amortization enables them only when the company configuration allows editing.
    const bool valores = MesesDoTipo(tipo) > 0 || tipo == tcdIntegral || tipo == tcdOutraPeriodicidade
                         || cfg.EditarValoresDaconDepreciacao();
    ConfigurarHabilitadoRequerido(QStringLiteral("BASECALCULO"), valores);
    ConfigurarHabilitadoRequerido(QStringLiteral("VALOROPERACAO"), valores);
    // For depreciation or amortization the two values default to the asset's total value, written
    // only into suggestable fields while the row is being edited.
    if ((tipo == tcdDepreciacao || tipo == tcdAmortizacao) && valores && EstaInserindoOuAlterando())
        for (const char *nome : {"BASECALCULO", "VALOROPERACAO"}) {
            TnField *f = Campo(QLatin1String(nome));
            if (IsSugerir(f))
                f->SetAsFloat(FValorTotalBem);
        }
}

QVariant TVexaDMPATCFGDACON::VerificaDataFinalCredito(double codigoBem, int tipoDacon, const QDate &dataInicial)
{
    // The type without a defined period gets no suggestion and skips the fiscal lookup.
    if (tipoDacon == tcdOutraPeriodicidade)
        return {};
    const std::vector<IConfiguracao> fiscais = TVexaRepositorioConfiguracao::ConfiguracoesFiscaisBem(qint64(codigoBem));
    // The rate comes from the first fiscal configuration of the asset, or 0 when there is none.
    const double taxa = fiscais.empty() ? 0 : fiscais.front().Configuracao.PercentualEncargo;
    const QDate fim = VexaCalculoCreditosDacon::DataFinalCredito(tipoDacon, dataInicial, taxa);
    TnField *dataFinal = nClientDataSet()->FindField(QStringLiteral("DATAFINAL"));
    // When the empty DATAFINAL can be filled, the date is written and the result is empty; an
    // invalid computed date leaves the field empty.
    if (dataFinal && dataFinal->IsNull() && IsSugerir(dataFinal) && !ModoWeb() && EstaInserindoOuAlterando()) {
        if (fim.isValid())
            dataFinal->SetAsDate(fim);
        return {};
    }
    // Otherwise the date is only returned, or an empty variant when the computation gave no valid
    // date.
    return fim.isValid() ? QVariant(fim) : QVariant();
}

void TVexaDMPATCFGDACON::ValidarDado()
{
    // The company is refreshed here as well, because ValidarContabilizacao reads the posted
    // periods for FCodigoEmpresa.
    if (!FImportacao && !ModoWeb())
        FCodigoEmpresa = int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresa")), FCodigoEmpresa));
    // The inherited checks run before this class's own, and any failing check throws EnField
    // naming the offending field, stopping the rest.
    TVexaDMPatBemDetalhe::ValidarDado();
    ValidarDatas();
    ValidarDataFinalAproveitamento();
    ValidarDataAproveitamentoConfiguracaoAnterior();
    ValidarDataAproveitamentoConfiguracaoPosterior();
    ValidarContabilizacao();
}

void TVexaDMPATCFGDACON::ValidarDatas()
{
    TnField *fInicial = Campo(QStringLiteral("DATAINICIAL"));
    TnField *fFinal = Campo(QStringLiteral("DATAFINAL"));
    // Both dates read as invalid when empty.
    const QDate inicial = DataDoCampo(fInicial), final = DataDoCampo(fFinal);
    // An empty date counts as the zero date.
    if (inicial.isValid() && (!final.isValid() || inicial > final))
        throw EnField(QStringLiteral("DATAFINAL"), QStringLiteral("A data final não pode ser menor que a data inicial!"),
                      fFinal);
    // Before its acquisition the asset has no allocation to credit on.
    if (inicial.isValid()) {
        // The acquisition date is read fresh from PATBEM; when the asset has no row yet, the
        // module's DataAquisicao() is used instead.
        const TResultadoSQL bem = Nutildb::ConsultarSQL(
            QStringLiteral("select DATAAQUISICAO from PATBEM where CODIGOBEM = :B"),
            QVariantList{Campo(QStringLiteral("CODIGOBEM"))->AsLargeInt()});
        const QDate aquisicao = bem.Linhas.isEmpty() ? DataAquisicao() : bem.Linhas[0][0].toDate();
        if (aquisicao.isValid() && inicial < aquisicao)
            throw EnField(QStringLiteral("DATAINICIAL"),
                          QStringLiteral("A data inicial do crédito (%1) não pode ser anterior à data de aquisição "
                                         "do bem (%2).")
                              .arg(Nutil::FormatarData(inicial), Nutil::FormatarData(aquisicao)),
                          fInicial);
    }
    // The type-limit warning needs a final date and is skipped during import.
    if (!final.isValid() || FImportacao)
        return;
    const int tipo = int(Campo(QStringLiteral("TIPODACONCREDITO"))->AsInteger());
    QString aviso;
    // Example: for 12 months starting on the 15th of a month, IncMonth gives the 15th twelve
    // months later; any final date after that triggers the warning.
    if (const int meses = MesesDoTipo(tipo); meses > 0 && Nutil::IncMonth(inicial, meses) < final)
        aviso = QStringLiteral("O período informado ultrapassa o limite do aproveitamento selecionado.\r\n")
                + QStringLiteral("Para o aproveitamento de %1 meses, recomenda-se informar um intervalo de %2 meses "
                                 "entre a data inicial e final.")
                      .arg(meses)
                      .arg(meses);
    else if (tipo == tcdIntegral && (inicial.year() != final.year() || inicial.month() != final.month()))
        aviso = QStringLiteral("O período informado ultrapassa o limite do aproveitamento selecionado.\r\nPara o "
                               "aproveitamento Integral, a data inicial e final devem estar dentro do mesmo mês.");
    // No warning means no question.
    if (aviso.isEmpty())
        return;
    // Any answer but the first button throws, which cancels the post with the focus on DATAFINAL.
    if (Ndialogs::nMessageDlgAviso(aviso + QStringLiteral("\r\n\r\n") + PerguntaRecalculo, TnTipoDialogo::Confirmacao,
                                   {QStringLiteral("Sim"), QStringLiteral("Não")})
        != 0)
        throw EnField(QStringLiteral("DATAFINAL"), QStringLiteral("Cancelado pelo usuário!"), fFinal);
}

void TVexaDMPATCFGDACON::ValidarDataFinalAproveitamento()
{
    // An empty end-of-use date is allowed and skips every check here.
    TnField *f = Campo(QStringLiteral("DATAFINALAPROVEITAMENTO"));
    const QDate fimUso = DataDoCampo(f);
    if (!fimUso.isValid())
        return;
    const QDate final = DataDoCampo(Campo(QStringLiteral("DATAFINAL")));
    // The end-of-use date needs a final date and may not pass it; equal dates are accepted.
    if (!final.isValid() || fimUso > final)
        throw EnField(QStringLiteral("DATAFINALAPROVEITAMENTO"),
                      QStringLiteral("A data final de Aproveitamento não pode ser maior que a Data final do Crédito!"), f);
    // It also may not fall before the start date.
    if (fimUso < DataDoCampo(Campo(QStringLiteral("DATAINICIAL"))))
        throw EnField(QStringLiteral("DATAFINALAPROVEITAMENTO"),
                      QStringLiteral("A data final de Aproveitamento não pode ser menor que a Data Inicial do Crédito!"), f);
}

namespace VexaCfgDacon {

// A column of the asset's rule `seq`: invalid when the rule does not exist, null when empty.
QVariant ColunaDaRegra(qint64 codigoBem, int seq, const char *coluna, bool &existe)
{
    // The column name is placed into the SQL text, so only fixed literal names are passed; existe
    // reports whether the row was found.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select %1 from PATCFGDACON where CODIGOBEM = :B and SEQ = :S").arg(QLatin1String(coluna)),
        {codigoBem, seq});
    existe = !r.Linhas.isEmpty();
    return existe ? r.Linhas.first().at(0) : QVariant();
}

QDate ComoData(const QVariant &v)
{
    // Null or invalid variants give an invalid date; QDate variants are used directly, any other
    // type has its first 10 characters parsed as an ISO "yyyy-MM-dd" date.
    if (v.isNull() || !v.isValid())
        return {};
    return v.metaType().id() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace VexaCfgDacon

void TVexaDMPATCFGDACON::ValidarDataAproveitamentoConfiguracaoAnterior()
{
    const int seq = int(Campo(QStringLiteral("SEQ"))->AsInteger());
    // The first rule has no previous one.
    if (seq < 2)
        return;
    bool existe = false;
    // A missing previous rule and a previous rule without an end-of-use date both give an invalid
    // date and fail the same way.
    const QDate anterior = ComoData(ColunaDaRegra(FCodigoBem, seq - 1, "DATAFINALAPROVEITAMENTO", existe));
    if (!anterior.isValid())
        throw EnField(QStringLiteral("DATAFINALAPROVEITAMENTO"),
                      QStringLiteral("Para inserir uma nova Sequência é necessário preencher o campo Data Final "
                                     "Aproveitamento da sequencia anterior!"),
                      Campo(QStringLiteral("DATAFINALAPROVEITAMENTO")));
    TnField *inicial = Campo(QStringLiteral("DATAINICIAL"));
    // The new start must be strictly after the previous end of use; an equal date is rejected.
    if (anterior >= DataDoCampo(inicial))
        throw EnField(QStringLiteral("DATAINICIAL"),
                      QStringLiteral("A data Inicial não pode ser menor que a Data Final de aproveitamento da "
                                     "sequência Anterior!"),
                      inicial);
}

void TVexaDMPATCFGDACON::ValidarDataAproveitamentoConfiguracaoPosterior()
{
    const int seq = int(Campo(QStringLiteral("SEQ"))->AsInteger());
    // The next rule is looked up by SEQ + 1, so a gap in the numbering leaves this check
    // unapplied.
    if (seq < 1)
        return;
    bool existe = false;
    const QDate posterior = ComoData(ColunaDaRegra(FCodigoBem, seq + 1, "DATAINICIAL", existe));
    TnField *f = Campo(QStringLiteral("DATAFINALAPROVEITAMENTO"));
    const QDate fimUso = DataDoCampo(f);
    // Checked only when the next rule exists and both dates are filled; the end of use must be
    // strictly before the next start.
    if (existe && posterior.isValid() && fimUso.isValid() && fimUso >= posterior)
        throw EnField(QStringLiteral("DATAFINALAPROVEITAMENTO"),
                      QStringLiteral("A Data Final de Aproveitamento não pode ser maior que a Data Inicial da "
                                     "sequência Posterior!"),
                      f);
}

void TVexaDMPATCFGDACON::ValidarContabilizacao()
{
    // The posted periods are read for the company set here.
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(FCodigoEmpresa);
    const QDate ultima = periodos.DataUltimaContabilizacao(0);
    // With nothing posted, no change is restricted.
    if (!ultima.isValid())
        return;
    TnField *inicial = Campo(QStringLiteral("DATAINICIAL"));
    const QDate novaInicial = DataDoCampo(inicial);
    // A new row only needs its start date not to fall before the last posting.
    if (nClientDataSet()->State() == dsInsert) {
        if (novaInicial.isValid() && novaInicial < ultima)
            throw EnField(QStringLiteral("DATAINICIAL"), QStringLiteral("Já existem períodos apurados após a data inicial!"),
                          inicial);
        return;
    }
    // On edit, a start that already lay before the last posting cannot be moved, and a new start
    // may not be moved before it either.
    const QDate antigaInicial = ComoData(inicial->OldValue());
    if (Mudou(inicial) && antigaInicial.isValid() && antigaInicial < ultima)
        throw EnField(QStringLiteral("DATAINICIAL"),
                      QStringLiteral("Já existem períodos apurados após a data inicial, impossível alterar!"), inicial);
    if (Mudou(inicial) && novaInicial.isValid() && novaInicial < ultima)
        throw EnField(QStringLiteral("DATAINICIAL"), QStringLiteral("Já existem períodos apurados após a data inicial informada!"),
                      inicial);
    TnField *final = Campo(QStringLiteral("DATAFINAL"));
    const QDate antigaFinal = ComoData(final->OldValue());
    // A final date that lay before the last posting cannot be changed.
    if (Mudou(final) && antigaFinal.isValid() && antigaFinal < ultima)
        throw EnField(QStringLiteral("DATAFINAL"),
                      QStringLiteral("Já existem períodos apurados após a data final, impossível alterar!"), final);
    // The remaining fields are locked only when the start date lies before the last posting.
    if (!novaInicial.isValid() || novaInicial >= ultima)
        return;
    for (const char *nome : {"BASECALCULO", "TIPODACONCREDITO", "VALOROPERACAO", "DATAFINALAPROVEITAMENTO"}) {
        TnField *f = Campo(QLatin1String(nome));
        if (Mudou(f))
            throw EnField(QLatin1String(nome),
                          QStringLiteral("Já existem períodos apurados após a data inicial, impossível alterar valor!"), f);
    }
}

bool TVexaDMPATCFGDACON::VerificaRecalcular() const
{
    if (nClientDataSet()->State() != dsEdit)
        return false;   // a new row never counts as changed
    for (const char *nome : {"TIPODACONCREDITO", "DATAINICIAL", "DATAFINAL", "BASECALCULO", "VALOROPERACAO"}) {
        const TnField *f = nClientDataSet()->FieldByName(QLatin1String(nome));
        const QVariant antigo = f->OldValue();
        // For these five fields an old null value does not count as a change, so filling an empty
        // field does not force recalculation.
        if (!antigo.isNull() && antigo.isValid() && antigo != f->Value())
            return true;
    }
    // The end-of-use date goes through Mudou, so filling it from empty does count.
    return Mudou(nClientDataSet()->FieldByName(QStringLiteral("DATAFINALAPROVEITAMENTO")));
}

// Rules are numbered within the asset: 1 for the first.
void TVexaDMPATCFGDACON::nClientDataSetNewRecord(TnClientDataSet *ds)
{
    TVexaDMPatBemDetalhe::nClientDataSetNewRecord(ds);
    // SEQ is numbered only when still empty and the asset is known.
    if (TnField *seq = ds->FindField(QStringLiteral("SEQ")); seq && seq->IsNull() && FCodigoBem != 0) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("select max(SEQ) from PATCFGDACON where CODIGOBEM = :B"), {FCodigoBem});
        // Example: rules 1 and 2 exist, max is 2, so the new SEQ is 3; with no rows max is null,
        // toLongLong gives 0, and the new SEQ is 1.
        seq->SetAsInteger(r.Linhas.first().at(0).toLongLong() + 1);
    }
}

void TVexaDMPATCFGDACON::nClientDataSetBeforePost(TnClientDataSet *ds)
{
    // The checks (ValidarDado) come with the inherited step.
    TVexaDMPatBemDetalhe::nClientDataSetBeforePost(ds);
    // During import the credits are always regenerated, without a question.
    if (FImportacao) {
        FAlterarCreditos = true;
        return;
    }
    // Cleared first so an earlier answer does not carry over to this post.
    FAlterarCreditos = false;
    if (!VerificaRecalcular())
        return;
    // Declining throws and cancels the post; FAlterarCreditos stays false.
    if (Ndialogs::nMessageDlgAviso(PerguntaRecalculo, TnTipoDialogo::Confirmacao,
                                   {QStringLiteral("Sim"), QStringLiteral("Não")})
        != 0)
        throw EnErro(QStringLiteral("Cancelado pelo usuário!"));
    FAlterarCreditos = true;
}

void TVexaDMPATCFGDACON::GerarCreditosDacon(qint64 codigoBem, int seq)
{
    // An empty date is passed to the service, and the embedded list is reloaded only when it
    // exists outside import and web mode.
    TVexaServicosDACON::GerarCreditosDaconBem(codigoBem, QDate(), seq);
    if (!FImportacao && !ModoWeb() && FDMCredito)
        FDMCredito->Refresh();
}

void TVexaDMPATCFGDACON::BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied)
{
    // The lock on the asset's charges is taken before the inherited step writes the row.
    NbloqueioBem::BloquearEncargosDosBens(nDMConexao(),
                                          {PegarValorDelta(delta, QStringLiteral("CODIGOBEM")).toLongLong()});
    TVexaDMPatBemDetalhe::BeforeUpdateRecord(delta, kind, applied);
}

void TVexaDMPATCFGDACON::AfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind)
{
    TVexaDMPatBemDetalhe::AfterUpdateRecord(delta, kind);
    // When a delta field is null its old value is used, so the key still resolves when the delta
    // carries only original values.
    auto valor = [delta](const char *nome) {
        const TnField *f = delta->FieldByName(QLatin1String(nome));
        return f->IsNull() ? f->OldValue() : f->Value();
    };
    const qint64 codigoBem = valor("CODIGOBEM").toLongLong();
    const int seq = valor("SEQ").toInt();
    if (kind == ukDelete) {
        // A deleted rule keeps no instalment.
        TVexaServicosDACON::LimparCreditosDaconBem(codigoBem, QDate(), seq);
        return;
    }
    // Import regenerates on every insert or update.
    if (FImportacao) {
        GerarCreditosDacon(codigoBem, seq);
        return;
    }
    // Web mode counts the rule's stored instalments; otherwise the embedded detail's record count
    // is used, and with no detail module this is false.
    const bool semParcelas =
        ModoWeb() ? Nutildb::ConsultarSQL(QStringLiteral("select count(*) from PATCREDITODACON where CODIGOBEM = :B "
                                                         "and SEQ = :S"),
                                          {codigoBem, seq})
                            .Linhas.first()
                            .at(0)
                            .toLongLong()
                        == 0
                  : FDMCredito && FDMCredito->nClientDataSet()->RecordCount() == 0;
    // A rule with no instalments always gets them generated; existing ones are replaced only after
    // a confirmed change.
    if (semParcelas) {
        GerarCreditosDacon(codigoBem, seq);
    } else if (FAlterarCreditos) {
        TVexaServicosDACON::LimparCreditosDaconBem(codigoBem, QDate(), seq);
        GerarCreditosDacon(codigoBem, seq);
    }
}

// Registers the class by name so it can be created from the name.
VEXA_REGISTRAR_CLASSE(TVexaDMPATCFGDACON);
