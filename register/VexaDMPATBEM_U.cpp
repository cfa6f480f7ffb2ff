#include "VexaDMPATBEM_U.h"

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
#include "TnDMConexao.h"
#include "TnDMControleUsuario.h"
#include "TnDMSQLDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnExpressao.h"
#include "TnSelecao.h"
#include "TnUtilCFGPat.h"
#include "VexaPatBemRegras.h"

#include <QKeyCombination>

namespace {

bool Vazio(const TnField *f)
{
    return f->IsNull() || f->AsString().trimmed().isEmpty();
}

// The fields locked once an asset has movements, was merged or lies before a
// posted period.
const char *const CAMPOS_AQUISICAO[] = {"NUMEROBEM",        "ADICAO",         "VALOR",     "DATAAQUISICAO",
                                        "TIPOPATRIMONIO",   "DATAINCORPORACAO", "QUANTIDADE"};

} // namespace

TVexaDMPATBEM::TVexaDMPATBEM()
{
    DefAdic().Ordem = QStringLiteral("CODIGOBEM");
    DefAdic().Atributos = QStringLiteral("*");
    DefAdic().VerificaSelecao = QStringLiteral("CodigoEmpresa");
    DefAdic().Pacote = QStringLiteral("Pb");
    DefAdic().Lookup = QStringLiteral("VexaDCPATBEM");
}

TVexaDMPATBEM::~TVexaDMPATBEM() = default;

// ---- Class operations ------------------------------------------------------------------------

void TVexaDMPATBEM::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                     const TnConjuntoModulos &modulos) const
{
    TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
    if (modulos.contains(12)) {
        TnAction *a = lista.NovaAction(this, onExecute);
        a->Category = QStringLiteral("20 Cadastros\\10 Bem");
        a->Caption = QStringLiteral("Cadastro Bem");
        a->MenuIndex = 10;
        a->ImageIndex = 232;
        a->ShortCut = QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_I).toCombined();
    }
    if (modulos.contains(4)) {
        TnAction *a = lista.NovaAction(this, onExecute);
        a->Category = QStringLiteral("01 Cadastros\\Bem");
        a->Caption = QStringLiteral("Cadastro Bem");
        a->CriarMenu = false;
    }
}

QString TVexaDMPATBEM::PegarVerificaSelecao() const
{
    return QStringLiteral("CodigoEmpresa");
}

int TVexaDMPATBEM::PegarTipoObjeto() const
{
    return 1;
}

QString TVexaDMPATBEM::ChavePrimaria() const
{
    return QStringLiteral("CodigoEmpresa;CODIGOBEM");
}

QString TVexaDMPATBEM::PegarJsonConfigExtra() const
{
    return TnDMClientDataSet::PegarJsonConfigExtra();
}

// ---- Life cycle -----------------------------------------------------------------------------------

void TVexaDMPATBEM::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    FEmManutencao = false;
    Tabela = QStringLiteral("PATBEM");
    CommandText = QStringLiteral(
        "Select t_t.CODIGOBEM,t_t.CODIGOEMPRESA,t_t.NUMEROBEM,t_t.ADICAO,t_t.DATAAQUISICAO,t_t.TIPOPATRIMONIO,"
        "t_t.DATAINCORPORACAO,t_t.QUANTIDADE,t_t.VALOR,t_t.CODIGOGRUPO,t_t.CHAVELCTOFISENT,t_t.NUMEROCHAPEIRA,"
        "t_t.DATAGARANTIA,t_t.TIPOLANCAMENTOCONTABIL,t_t.DESCRISAO,t_t.SITUACAO,t_t.DATASITUACAO,t_t.BEMAGLUTINADO,"
        "t_t.DATAFINALDEPRFISCAL,t_t.DATAFINALDEPRSOCIETARIA from PATBEM t_t ORDER BY t_t.CODIGOBEM");
    Caption = QStringLiteral("Cadastro Bem");
    TipoForm = ntfCadPage;
    OnLine = true;
    PodeAlterarChave = false;
    CadCons = QStringLiteral("VexaDCPATBEM");

    VexaPatBemRegras::DefinirCampos(*this);
    for (const char *campo : {"CODIGOBEM", "CODIGOEMPRESA", "NUMEROBEM", "ADICAO", "DATAAQUISICAO", "DATAINCORPORACAO",
                              "QUANTIDADE", "VALOR", "TIPOLANCAMENTOCONTABIL", "DESCRISAO", "BEMAGLUTINADO"})
        Definir(QString::fromLatin1(campo)).Requerido = true;
    Definir(QStringLiteral("CODIGOBEM")).PadraoGerador = QStringLiteral("GEN_CODIGOBEM");
    auto &tipo = Definir(QStringLiteral("TIPOPATRIMONIO"));
    tipo.Padrao = 1;
    tipo.Dica = QStringLiteral("Informe a forma como foi adquirido esse item.");
    tipo.NaoImportar = true;
    tipo.DefIntChange = [this](TnField *f) { nClientDataSetTIPOPATRIMONIODefIntChange(f); };
    Definir(QStringLiteral("TIPOLANCAMENTOCONTABIL")).Padrao = 1;
    auto &situacao = Definir(QStringLiteral("SITUACAO"));
    situacao.Padrao = 0;
    situacao.Visivel = false;
    Definir(QStringLiteral("DATASITUACAO")).Visivel = false;
    auto &aglutinado = Definir(QStringLiteral("BEMAGLUTINADO"));
    aglutinado.Padrao = QStringLiteral("0");
    aglutinado.Visivel = false;
    aglutinado.Dica = QStringLiteral("Informa se o bem é originário de aglutinação");
    auto &finalFiscal = Definir(QStringLiteral("DATAFINALDEPRFISCAL"));
    finalFiscal.Visivel = false;
    finalFiscal.Dica = QStringLiteral(
        "Data limite para cálculo de encargo fiscas, somente é preenchida quando chegar na mesma, usada para controle "
        "se deve ou não trazer para apuração mensal");
    auto &finalSocietaria = Definir(QStringLiteral("DATAFINALDEPRSOCIETARIA"));
    finalSocietaria.Visivel = false;
    finalSocietaria.Dica = QStringLiteral(
        "Data limite para cálculo de encargo societário, somente é preenchida quando chega na mesma, usada para "
        "controle se deve ou não trazer para apuração mensal");

    Definir(QStringLiteral("NUMEROBEM")).DefIntEnter = [this](TnField *f) { nClientDataSetNUMEROBEMDefIntEnter(f); };
    Definir(QStringLiteral("NUMEROBEM")).DefIntExit = [this](TnField *f) { nClientDataSetNUMEROBEMDefIntExit(f); };
    Definir(QStringLiteral("ADICAO")).DefIntExit = [this](TnField *f) { nClientDataSetADICAODefIntExit(f); };
    Definir(QStringLiteral("NUMEROCHAPEIRA")).DefIntEnter = [this](TnField *f) {
        nClientDataSetNUMEROCHAPEIRADefIntEnter(f);
    };

    TnClientDataSet *ds = nClientDataSet();
    ds->AfterInsert = [this](TnClientDataSet *d) { nClientDataSetAfterInsert(d); };
    ds->AfterCancel = [this](TnClientDataSet *d) { nClientDataSetAfterCancel(d); };
    ds->BeforeScroll = [this](TnClientDataSet *d) { nClientDataSetBeforeScroll(d); };
}

void TVexaDMPATBEM::DataModuleDestroy()
{
    TnDMClientDataSet::DataModuleDestroy();
}

void TVexaDMPATBEM::Refresh()
{
    TnDMClientDataSet::Refresh();
    if (TemForm())
        ControlePat().Refresh();
}

void TVexaDMPATBEM::DoFormDestroy()
{
    TnDMClientDataSet::DoFormDestroy();
}

void TVexaDMPATBEM::AntesConfigurar(QObject *form)
{
    TnDMClientDataSet::AntesConfigurar(form);
}

void TVexaDMPATBEM::DepoisConfigurar(QObject *form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    ConfigurarRegistro();
}

// ---- Helpers --------------------------------------------------------------------------------------

TnField *TVexaDMPATBEM::Campo(const char *nome) const
{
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

QDate TVexaDMPATBEM::DataParaVerificacaoDaContabilizacao() const
{
    return VexaPatBemRegras::DataParaVerificacaoDaContabilizacao(Campo("CODIGOBEM")->AsLargeInt(),
                                                                 Campo("DATAAQUISICAO")->AsDate());
}

QString TVexaDMPATBEM::PegarDescrisaoStatusIten() const
{
    if (!nClientDataSet()->Active() || nClientDataSet()->IsEmpty())
        return QString();
    return VexaPatBemRegras::DescricaoSituacao(Campo("SITUACAO")->AsInteger(), Campo("DATASITUACAO")->AsDate());
}

void TVexaDMPATBEM::AtribuirProximoNumero()
{
    qint64 numero = 0;
    try {
        numero = TnDMSQLDataSet::PegarProximoCodigo(QStringLiteral("PATBEM"), QStringLiteral("NUMEROBEM"),
                                                    Nutil::ValorParaFiltro(Campo("CODIGOEMPRESA"), QStringLiteral("=")),
                                                    0, 1);
    } catch (const EnErro &e) {
        throw EnErro(QStringLiteral("Erro ao procurar o número para o novo bem. ") + e.Mensagem());
    } catch (const std::exception &e) {
        throw EnErro(QStringLiteral("Erro ao procurar o número para o novo bem. ") + QString::fromUtf8(e.what()));
    }
    Campo("NUMEROBEM")->SetAsLargeInt(numero);
}

void TVexaDMPATBEM::AtribuirProximaAdicao()
{
    const QVariant maximo = TnDMSQLDataSet::PegarValorCampo(
        QStringLiteral("PATBEM"), QStringLiteral("max(ADICAO)"),
        Nutil::ValorParaFiltro(Campo("CODIGOEMPRESA"), QStringLiteral("=")) + QStringLiteral(" and ")
            + Nutil::ValorParaFiltro(Campo("NUMEROBEM"), QStringLiteral("=")));
    Campo("ADICAO")->SetAsInteger(maximo.isNull() ? 0 : maximo.toInt() + 1);
}

bool TVexaDMPATBEM::AdicaoCadastrada() const
{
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
    if (!ds->IsEmpty() || ds->State() == dsInsert) {
        const qint64 codigo = Campo("CODIGOBEM")->AsLargeInt();
        const QDate aquisicao = Campo("DATAAQUISICAO")->AsDate();
        habilitar = !TVexaServicos::PossuiMovimentoAposData(codigo, aquisicao) && !TVexaServicos::BemAglutinado(codigo)
                    && (!aquisicao.isValid()
                        || !VexaPatBemRegras::PossuiContabilizacaoAposData(CodigoEmpresa(),
                                                                           DataParaVerificacaoDaContabilizacao()));
    }
    for (const char *campo : CAMPOS_AQUISICAO)
        EdEnabledField(QLatin1String(campo), habilitar);
}

void TVexaDMPATBEM::HabilitarDataIncorporacao()
{
    EdEnabledField(QStringLiteral("DATAINCORPORACAO"),
                   Campo("TIPOPATRIMONIO")->AsInteger() == 3 && EdFieldEnabled(QStringLiteral("NUMEROBEM")));
}

void TVexaDMPATBEM::ConfigurarRegistro()
{
    TnClientDataSet *ds = nClientDataSet();
    if (!ds->Active())
        return;
    TnUtilCFGPat &cfg = ControlePat();
    const int empresa = ds->IsEmpty() && ds->State() != dsInsert ? int(Nutil::StrToIntDef(
                                                                       ExternalVar(QStringLiteral("gCodigoEmpresa")), 0))
                                                                 : CodigoEmpresa();
    if (empresa > 0)
        cfg.SetCodigoEmpresa(empresa);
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
    if (ds->State() != dsInsert)
        HabilitarCampos();
    HabilitarDataIncorporacao();
}

void TVexaDMPATBEM::ConfigurarTabela()
{
    // The row's configuration runs once, after every field is configured.
    FConfigurandoTabela = true;
    try {
        TnDMClientDataSet::ConfigurarTabela();
    } catch (...) {
        FConfigurandoTabela = false;
        throw;
    }
    FConfigurandoTabela = false;
    ConfigurarRegistro();
}

void TVexaDMPATBEM::ConfigurarCampo(TnField *campo)
{
    TnDMClientDataSet::ConfigurarCampo(campo);
    if (!FConfigurandoTabela)
        ConfigurarRegistro();
}

void TVexaDMPATBEM::ConfigurarAutoValor()
{
    TnDMClientDataSet::ConfigurarAutoValor();
    // The code comes from GEN_CODIGOBEM (the field's generator default).
    TnField *codigo = Campo("CODIGOBEM");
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
    if (FImportacao)
        return;
    if (Campo("NUMEROBEM")->IsNull())
        AtribuirProximoNumero();
    EdEnabledField(QStringLiteral("CODIGOBEM"), false);
    HabilitarCampos();
    HabilitarDataIncorporacao();
    if (ModoWeb() && Campo("ADICAO")->IsNull())
        AtribuirProximaAdicao();
    SelecionarConteudo(Campo("NUMEROBEM"));
}

void TVexaDMPATBEM::nClientDataSetNUMEROBEMDefIntEnter(TnField *campo)
{
    const TnDataSetState e = nClientDataSet()->State();
    if ((e == dsInsert || e == dsEdit) && campo->IsNull())
        AtribuirProximoNumero();
}

void TVexaDMPATBEM::nClientDataSetNUMEROBEMDefIntExit(TnField *campo)
{
    TnClientDataSet *ds = nClientDataSet();
    const TnDataSetState e = ds->State();
    if ((e == dsInsert || e == dsEdit) && Campo("ADICAO")->IsNull())
        AtribuirProximaAdicao();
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
    if ((e == dsInsert || !Nexpressao::Igual(campo->Value(), campo->OldValue())) && AdicaoCadastrada())
        Ndialogs::nMessageDlgAviso(QStringLiteral("Já existe um bem cadastrado com o mesmo número de Adição!"),
                                   TnTipoDialogo::Informacao, {QStringLiteral("Ok")});
}

void TVexaDMPATBEM::nClientDataSetNUMEROCHAPEIRADefIntEnter(TnField *campo)
{
    if (IsSugerir(campo))
        campo->SetAsString(Campo("NUMEROBEM")->AsString() + Campo("ADICAO")->AsString());
}

// ---- Save -----------------------------------------------------------------------------------------------------

void TVexaDMPATBEM::ValidarDado()
{
    TnClientDataSet *ds = nClientDataSet();
    if (FImportacao && Campo("NUMEROBEM")->IsNull())
        AtribuirProximoNumero();
    const int tipo = Campo("TIPOPATRIMONIO")->AsInteger();
    if (tipo == 1 || tipo == 2)
        Campo("DATAINCORPORACAO")->SetValue(Campo("DATAAQUISICAO")->Value());

    TnDMClientDataSet::ValidarDado();

    TnField *chapeira = Campo("NUMEROCHAPEIRA");
    if (!Vazio(chapeira)
        && TnDMSQLDataSet::PegarTemRegistro(
            QStringLiteral("PatBem"), QStringLiteral("CODIGOBEM"),
            Nutil::ValorParaFiltro(Campo("CODIGOEMPRESA"), QStringLiteral("=")) + QStringLiteral(" and ")
                + Nutil::ValorParaFiltro(chapeira, QStringLiteral("=")) + QStringLiteral(" and ")
                + Nutil::ValorParaFiltro(Campo("CODIGOBEM"), QStringLiteral("<>"))))
        throw EnField(QStringLiteral("NUMEROCHAPEIRA"),
                      QStringLiteral("Já existe um bem cadastrado com o número de chapeira informado!"), chapeira);

    if (!FImportacao
        && VexaPatBemRegras::PossuiContabilizacaoAposData(CodigoEmpresa(), Campo("DATAAQUISICAO")->AsDate())) {
        SelecionarConteudo(Campo("DATAAQUISICAO"));
        const int resposta = Ndialogs::nMessageDlgAviso(
            QStringLiteral("Já existem contabilizações em períodos posteriores a Data de Aquisição do Bem, confirma "
                           "inclusão do mesmo?"),
            TnTipoDialogo::Aviso, {QStringLiteral("Sim"), QStringLiteral("Não")});
        if (resposta == 1)
            throw EnErro(QStringLiteral("Cancelado pelo Usuário!"));
    }

    TnField *chave = Campo("CHAVELCTOFISENT");
    if (!Vazio(chave) && chave->AsLargeInt() != 0
        && !TnDMSQLDataSet::PegarTemRegistro(
            QStringLiteral("LCTOFISENT"), QStringLiteral("CHAVELCTOFISENT"),
            Nutil::ValorParaFiltro(Campo("CODIGOEMPRESA"), QStringLiteral("=")) + QStringLiteral(" and ")
                + Nutil::ValorParaFiltro(chave, QStringLiteral("="))))
        throw EnField(QStringLiteral("CHAVELCTOFISENT"),
                      QStringLiteral("Lançamento fiscal de entrada não cadastrado para a empresa!"), chave);

    TnField *grupo = Campo("CODIGOGRUPO");
    if (!Vazio(grupo) && EdFindValueDataSetLookup(QStringLiteral("CODIGOGRUPO"), QStringLiteral("TIPO")).toInt() == 1)
        throw EnField(QStringLiteral("CODIGOGRUPO"),
                      QStringLiteral("Grupo inválido!\n\rO Grupo informado deve ser do tipo analítico!"), grupo);

    if (!FImportacao)
        ControleUsuario().ValidarAcaoUsuarioPat(*ds, QStringLiteral("DATAAQUISICAO"));

    // Money is stored in cents, so that allocations can add up to it.
    if (TnField *valor = Campo("VALOR"); !valor->IsNull())
        valor->SetAsFloat(Nutil::RoundValor(valor->AsFloat(), 2));
    if (Campo("VALOR")->AsFloat() <= 0)
        throw EnField(QStringLiteral("VALOR"), QStringLiteral("Valor do item deve ser maior que zero."), Campo("VALOR"));

    if (Campo("DATAINCORPORACAO")->AsDate() < Campo("DATAAQUISICAO")->AsDate())
        throw EnField(QStringLiteral("DATAINCORPORACAO"),
                      QStringLiteral("A data da Incorporação não pode ser menor que a data da aquisição!"),
                      Campo("DATAINCORPORACAO"));

    TnField *tipoLancamento = Campo("TIPOLANCAMENTOCONTABIL");
    if (ds->State() == dsEdit && !Nexpressao::Igual(tipoLancamento->Value(), tipoLancamento->OldValue()))
        VerificarTipoLancamentoContabil();
}

void TVexaDMPATBEM::VerificarTipoLancamentoContabil()
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select sum(fiscal) fiscal, sum(societario) societario from (select sum(1) fiscal, sum(0) "
                       "societario from patcfgbem F where F.TIPODEPRECIACAO = 1 and F.CODIGOBEM = :pCodigoBem union "
                       "select sum(0) fiscal, sum(1) societario from patcfgbem F where F.TIPODEPRECIACAO <> 1 and "
                       "F.CODIGOBEM = :pCodigoBem) tipo_contabilizacao"),
        {Campo("CODIGOBEM")->AsLargeInt()});
    const QVariantList linha = r.Linhas.value(0);
    const qint64 fiscal = linha.value(0).toLongLong();
    const qint64 societario = linha.value(1).toLongLong();
    const int novo = Campo("TIPOLANCAMENTOCONTABIL")->AsInteger();
    QString mensagem;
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

void TVexaDMPATBEM::AfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind)
{
    TnDMClientDataSet::AfterUpdateRecord(delta, kind);
    nDataSetProviderAfterUpdateRecord(delta, kind);
}

void TVexaDMPATBEM::nDataSetProviderAfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind)
{
    VincularDocumentoFiscal(delta, kind);
    AtualizarNumeroAdicoes(delta);
}

void TVexaDMPATBEM::VincularDocumentoFiscal(TnClientDataSet *delta, TnUpdateKind kind)
{
    if (kind == ukDelete)
        return;
    const QVariant chave = PegarValorDelta(delta, QStringLiteral("CHAVELCTOFISENT"));
    const QVariant antiga = delta->FieldByName(QStringLiteral("CHAVELCTOFISENT"))->OldValue();
    const bool novaInformada = !chave.isNull() && chave.toLongLong() != 0;
    const bool antigaVazia = antiga.isNull() || antiga.toLongLong() == 0;
    if (!novaInformada || (kind == ukModify && !antigaVazia))
        return;
    TnDMConexao &conexao = nDMConexao();
    conexao.StartTransaction(1);
    try {
        TVexaServicosDocumentoFiscal::CadastrarDocumentoFiscalPelaChave(
            PegarValorDelta(delta, QStringLiteral("CODIGOEMPRESA")).toInt(),
            PegarValorDelta(delta, QStringLiteral("CODIGOBEM")).toLongLong(), chave.toLongLong());
        conexao.Commit(1);
    } catch (const std::exception &e) {
        conexao.RollBack(1);
        // The link exists already.
        if (Nutildb::ErroBanco(e) != 1)
            throw;
    }
}

void TVexaDMPATBEM::AtualizarNumeroAdicoes(TnClientDataSet *delta)
{
    const QVariant antigo = delta->FieldByName(QStringLiteral("NUMEROBEM"))->OldValue();
    const QVariant novo = PegarValorDelta(delta, QStringLiteral("NUMEROBEM"));
    if (antigo.isNull() || Nexpressao::Igual(antigo, novo))
        return;
    TnDMConexao &conexao = nDMConexao();
    conexao.StartTransaction(1);
    try {
        const qint64 alteradas = Nutildb::ExecutarSQLDireto(
            QStringLiteral("update PATBEM set NUMEROBEM = :pNovo where CODIGOEMPRESA = :pEmpresa and "
                           "NUMEROBEM = :pAntigo and ADICAO <> 0"),
            {novo.toLongLong(), PegarValorDelta(delta, QStringLiteral("CODIGOEMPRESA")).toInt(), antigo.toLongLong()});
        conexao.Commit(1);
        if (alteradas > 0)
            FCodigoBem = PegarValorDelta(delta, QStringLiteral("CODIGOBEM")).toLongLong();
    } catch (const EnErro &e) {
        conexao.RollBack(1);
        throw EnErro(QStringLiteral("Erro ao atualizar o Número do Bem nas adições: ") + e.Mensagem());
    } catch (const std::exception &e) {
        conexao.RollBack(1);
        throw EnErro(QStringLiteral("Erro ao atualizar o Número do Bem nas adições: ") + QString::fromUtf8(e.what()));
    }
}

void TVexaDMPATBEM::nClientDataSetAfterPost(TnClientDataSet *ds)
{
    try {
        TnDMClientDataSet::nClientDataSetAfterPost(ds);
    } catch (...) {
        FCodigoBem = 0;
        throw;
    }
    EdEnabledField(QStringLiteral("CODIGOBEM"), true);
}

void TVexaDMPATBEM::nClientDataSetAfterApplyUpdates(TnClientDataSet *ds)
{
    TnDMClientDataSet::nClientDataSetAfterApplyUpdates(ds);
    if (FCodigoBem == 0)
        return;
    const qint64 codigo = FCodigoBem;
    FCodigoBem = 0;
    // Shown once the renumbering is written; the open registers show the new numbers.
    Ndialogs::nShowMessage(QStringLiteral("Número do Bem atualizado nas adições."));
    Nutildb::AtualizarDM(QStringLiteral("TVexaDMPATBEM"), QString(), 0);
    ds->Locate(QStringLiteral("CODIGOBEM"), codigo);
}

void TVexaDMPATBEM::nClientDataSetAfterCancel(TnClientDataSet *)
{
    EdEnabledField(QStringLiteral("CODIGOBEM"), true);
}

void TVexaDMPATBEM::nClientDataSetAfterDelete(TnClientDataSet *ds)
{
    TnDMClientDataSet::nClientDataSetAfterDelete(ds);
}

void TVexaDMPATBEM::nClientDataSetAfterScroll(TnClientDataSet *ds)
{
    TnDMClientDataSet::nClientDataSetAfterScroll(ds);
    if (ds->State() == dsBrowse)
        ConfigurarRegistro();
}

void TVexaDMPATBEM::nClientDataSetBeforeScroll(TnClientDataSet *) {}

void TVexaDMPATBEM::nClientDataSetBeforeDelete(TnClientDataSet *ds)
{
    TnDMClientDataSet::nClientDataSetBeforeDelete(ds);
    VexaPatBemRegras::VerificarExclusao(Campo("CODIGOBEM")->AsLargeInt(), CodigoEmpresa(),
                                        Campo("DATAAQUISICAO")->AsDate());
}

VEXA_REGISTRAR_CLASSE(TVexaDMPATBEM);
