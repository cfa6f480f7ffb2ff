#include "VexaDMCfgEmpresaPat_U.h"

#include "Abort.h"
#include "EnField.h"
#include "Kxconsts.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMSQLDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnSelecao.h"

#include <QDate>

VEXA_REGISTRAR_CLASSE(TVexaDMCfgEmpresaPat);

namespace {

const QString SimNao = QStringLiteral("Sim=1;Não=0");

struct TDefCampo {
    const char *Campo;
    const char *Rotulo;
    const char *Dica;
};

// Labels and hints of the columns, in the order of the reading statement.
const TDefCampo Campos[] = {
    {"ALTERARBSCALCULOVLOPERACAO", "Permite alteração de Valor Operação e Base de Cálculo", nullptr},
    {"CONTROLEENCARGO", "Controle Encargo", "Selecione a maneira como a empresa controla a depreciação do item"},
    {"DATAINICIALEXERC", "Data Inicial do Exercício Social", "Data Inicial do Exercício Social da Empresa"},
    {"DATAFINALEXERC", "Data Final do Exercício Social", "Data Final do Exercício Social da Empresa"},
    {"USANUMERACAOAUTO", "Utiliza Numeração automatica de itens",
     "Informe SIM para o sistema, a cada inclusão de itens, sugerir o próximo código disponível."},
    {"USACONTROLECHAPEIRA", "Controla Numeração de Chapeira", nullptr},
    {"USACONTROLEGARANTIA", "Utiliza Controle de Garantia",
     "Informe SIM para que o sistema emita relatórios de acompanhamento da data de garantia dos itens."},
    {"USACONTROLEGRUPO", "Utiliza Grupos", "Informe SIM para que o sistema permita detalhamentos por Grupo"},
    {"DEPRECIACAORETROATIVA", "Depreciação com Data Retroativa",
     "Informe sim para permitir depreciar os bens com  data inicial da depreciação antes de sua aquisição"},
    {"UTILCENTROCUSTO", "Utiliza Centro de Custo",
     "Empresa utiliza controle por centros de custo, informe \"Sim\" caso contrário informe \"Não\""},
    {"INICIOUTILCENTROCUSTO", "Data Inicial Centro de Custo", "Data inicial da utilização do centro de custo"},
    {"UTILIZARATEIOGERENCIAL", "Utiliza Rateio Gerencial",
     "Informe se a empresa utilizar o rateio gerencial ao gerar os lançamentos contábeis."},
    {"UTILLOCALFISICO", "Utiliza Local Físico",
     "Empresa utiliza local físico, informe \"Sim\" caso contrário informe \"Não\""},
    {"INICIOUTILLOCALFISICO", "Data Inicial Local Fisíco", "Data inicial da utilização do local fisíco"},
    {"DATAINICIALLCTOUSU", "Data Inicial para Lançamentos do usuário",
     "Data Inicial do período disponível para lançamentos"},
    {"DATAFINALLCTOUSU", "Data Final para Lançamentos do usuário", "Data Final do período disponível para lançamentos"},
    {"TIPOCONTABILIZACAO", "Contabilizar Encargos", "Informe a forma de contabilização dos encargos"},
    {"TIPOCONTABILIZACAODACON", "Contabilizar DACON", "Informe a forma de contabilização dos créditos DACON"},
};

bool Editando(const TnClientDataSet *ds)
{
    return ds->State() == dsEdit || ds->State() == dsInsert;
}

// The first or last day of the current year, into an empty field being edited.
void SugerirDiaDoAno(TVexaDMCfgEmpresaPat *dm, TnField *campo, int mes, int dia)
{
    if (!Editando(dm->nClientDataSet()) || !campo->IsNull())
        return;
    campo->SetAsDate(QDate(Nutil::Date().year(), mes, dia));
    dm->SelecionarConteudo(campo);
}

} // namespace

TVexaDMCfgEmpresaPat::TVexaDMCfgEmpresaPat(QObject *parent) : TnDMClientDataSet(parent)
{
    DefAdic().Ordem = QStringLiteral("CodigoEmpresa");
    DefAdic().Atributos = QStringLiteral("*");
    DefAdic().Pacote = QStringLiteral("PbCfg");
}

TVexaDMCfgEmpresaPat::~TVexaDMCfgEmpresaPat() = default;

void TVexaDMCfgEmpresaPat::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                            const TnConjuntoModulos &modulos) const
{
    TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
    auto nova = [&](const QString &categoria, const QString &caption) {
        TnAction *a = lista.NovaAction(this, onExecute);
        a->Category = categoria;
        a->Caption = caption;
        a->MenuIndex = 20;
        a->ImageIndex = 101;
        a->VerificaSelecao = PegarVerificaSelecao();
        return a;
    };
    if (modulos.contains(12)) {
        TnAction *a = nova(QStringLiteral("60 Configurações"), QStringLiteral("Configuração da Empresa"));
        a->ShortCut = QKeyCombination(Qt::SHIFT | Qt::CTRL, Qt::Key_F12).toCombined();
    }
    if (modulos.contains(0)) {
        TnAction *a = nova(QStringLiteral("10 Configurações"), QStringLiteral("Patrimonial"));
        a->CriarMenu = false;
    }
}

QString TVexaDMCfgEmpresaPat::PegarVerificaSelecao() const
{
    return QString();
}

int TVexaDMCfgEmpresaPat::PegarTipoObjeto() const
{
    return 1;
}

QString TVexaDMCfgEmpresaPat::ChavePrimaria() const
{
    return QStringLiteral("CODIGOEMPRESA");
}

void TVexaDMCfgEmpresaPat::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    Tabela = QStringLiteral("CFGEMPRESAPAT");
    Caption = QStringLiteral("Configurações do Controle Patrimonial");
    PodeAlterarChave = false;
    CommandText = QStringLiteral(
        "Select t_t.ALTERARBSCALCULOVLOPERACAO,t_t.CONTROLEENCARGO,t_t.CODIGOEMPRESA,t_t.DATAINICIALEXERC,"
        "t_t.DATAFINALEXERC,t_t.USANUMERACAOAUTO,t_t.USACONTROLECHAPEIRA,t_t.USACONTROLEGARANTIA,"
        "t_t.USACONTROLEGRUPO,t_t.DEPRECIACAORETROATIVA,t_t.UTILCENTROCUSTO,t_t.INICIOUTILCENTROCUSTO,"
        "t_t.UTILIZARATEIOGERENCIAL,t_t.UTILLOCALFISICO,t_t.INICIOUTILLOCALFISICO,t_t.DATAINICIALLCTOUSU,"
        "t_t.DATAFINALLCTOUSU,t_t.TIPOCONTABILIZACAO,t_t.TIPOCONTABILIZACAODACON from CFGEMPRESAPAT t_t "
        "ORDER BY T_T.CODIGOEMPRESA");
    DefinirCampos();
    SetPodeRefresh(true);
    TnDefinicaoCampo &empresa = Definir(QStringLiteral("CODIGOEMPRESA"));
    empresa.DefinirLocal(QStringLiteral("Visible"));
    empresa.Visivel = Nmodos::PegarModuloAtual() != 0;
}

void TVexaDMCfgEmpresaPat::DefinirCampos()
{
    for (const TDefCampo &c : Campos) {
        TnDefinicaoCampo &d = Definir(QString::fromLatin1(c.Campo));
        d.Rotulo = QString::fromUtf8(c.Rotulo);
        if (c.Dica)
            d.Dica = QString::fromUtf8(c.Dica);
    }
    auto sim = [this](const char *campo) -> TnDefinicaoCampo & {
        TnDefinicaoCampo &d = Definir(QString::fromLatin1(campo));
        d.Lista = SimNao;
        return d;
    };
    auto dicSimNao = [this](const char *campo) -> TnDefinicaoCampo & {
        TnDefinicaoCampo &d = Definir(QString::fromLatin1(campo));
        d.Dicionario = QStringLiteral("DICSIMNAO");
        return d;
    };
    auto req = [](TnDefinicaoCampo &d) -> TnDefinicaoCampo & {
        d.Requerido = true;
        return d;
    };

    TnDefinicaoCampo &empresa = req(Definir(QStringLiteral("CODIGOEMPRESA")));
    empresa.Maximo = 9999;
    empresa.PodeAlterarChave = false;

    TnDefinicaoCampo &inicio = req(Definir(QStringLiteral("DATAINICIALEXERC")));
    inicio.ExpressaoHabilitado = QStringLiteral(
        "OR([ NOT( EXTERNO( \"PATRIMONIOOBJCTBTEMREGISTRO\" , [ CODIGOEMPRESA ] )), VAZIO (DATAINICIALEXERC) ])");
    inicio.DefIntEnter = [this](TnField *f) { nClientDataSetDATAINICIALEXERCDefIntEnter(f); };
    req(Definir(QStringLiteral("DATAFINALEXERC"))).DefIntEnter = [this](TnField *f) {
        nClientDataSetDATAFINALEXERCDefIntEnter(f);
    };

    req(sim("USANUMERACAOAUTO")).Padrao = QStringLiteral("0");
    req(dicSimNao("USACONTROLECHAPEIRA")).Padrao = 0;
    req(sim("USACONTROLEGARANTIA")).Padrao = QStringLiteral("0");
    req(dicSimNao("USACONTROLEGRUPO"));
    dicSimNao("DEPRECIACAORETROATIVA").Padrao = QStringLiteral("0");

    req(sim("UTILCENTROCUSTO")).Padrao = QStringLiteral("0");
    TnDefinicaoCampo &inicioCC = Definir(QStringLiteral("INICIOUTILCENTROCUSTO"));
    inicioCC.ExpressaoHabilitado = QStringLiteral("IGUAL ( UTILCENTROCUSTO , 1 )");
    inicioCC.ExpressaoRequerido = QStringLiteral("IGUAL ( UTILCENTROCUSTO , 1 )");
    inicioCC.ExpressaoLimpar = QStringLiteral("DIFERENTE( UTILCENTROCUSTO , 1 )");
    inicioCC.DefIntEnter = [this](TnField *f) { nClientDataSetINICIOUTILCENTROCUSTODefIntEnter(f); };
    req(dicSimNao("UTILIZARATEIOGERENCIAL")).ExpressaoHabilitado = QStringLiteral("IGUAL ( UTILCENTROCUSTO , \"1\" )");

    req(sim("UTILLOCALFISICO")).Padrao = QStringLiteral("0");
    TnDefinicaoCampo &inicioLF = Definir(QStringLiteral("INICIOUTILLOCALFISICO"));
    inicioLF.ExpressaoHabilitado = QStringLiteral("IGUAL ( UTILLOCALFISICO , 1 )");
    inicioLF.ExpressaoRequerido = QStringLiteral("IGUAL ( UTILLOCALFISICO , 1 )");
    inicioLF.ExpressaoLimpar = QStringLiteral("DIFERENTE( UTILLOCALFISICO , 1 )");
    inicioLF.DefIntEnter = [this](TnField *f) { nClientDataSetINICIOUTILLOCALFISICODefIntEnter(f); };

    // Kept by the user's posting window, not by this form.
    for (const char *c : {"DATAINICIALLCTOUSU", "DATAFINALLCTOUSU"}) {
        TnDefinicaoCampo &d = Definir(QString::fromLatin1(c));
        d.Visivel = false;
        d.NaoImportar = true;
    }

    req(Definir(QStringLiteral("TIPOCONTABILIZACAO"))).Lista = QStringLiteral("Conta Contábil=1;Item=2");
    TnDefinicaoCampo &dacon = req(Definir(QStringLiteral("TIPOCONTABILIZACAODACON")));
    dacon.Lista = QStringLiteral("Não Contabilizar=0;Conta Contábil=1;Item=2");
    dacon.Padrao = 2;
    TnDefinicaoCampo &encargo = req(Definir(QStringLiteral("CONTROLEENCARGO")));
    encargo.Lista = QStringLiteral("Considerar Data Aquisição=1;Considerar Valor Residual=2");
    encargo.Padrao = QStringLiteral("1");
    req(dicSimNao("ALTERARBSCALCULOVLOPERACAO")).Padrao = QStringLiteral("0");
}

void TVexaDMCfgEmpresaPat::DepoisConfigurar(QObject *form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    HabilitaDesabilitaActions({0, 1}, false);
}

void TVexaDMCfgEmpresaPat::ConfigurarTabela()
{
    TnDMClientDataSet::ConfigurarTabela();
    TnClientDataSet *ds = nClientDataSet();
    const qint64 empresa = Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresa")), 0);
    if (empresa == 0 || Editando(ds) || ds->Locate(QStringLiteral("CODIGOEMPRESA"), empresa))
        return;
    // The form offers no insert: a company without settings gets its row
    // started here, for the user to fill in and confirm.
    if (TemForm() && !FImportacao) {
        ds->Append();
        Campo("CODIGOEMPRESA")->SetAsLargeInt(empresa);
    }
}

TnField *TVexaDMCfgEmpresaPat::Campo(const char *nome) const
{
    return nClientDataSet()->FieldByName(QLatin1String(nome));
}

void TVexaDMCfgEmpresaPat::nClientDataSetDATAINICIALEXERCDefIntEnter(TnField *campo)
{
    SugerirDiaDoAno(this, campo, 1, 1);
}

void TVexaDMCfgEmpresaPat::nClientDataSetDATAFINALEXERCDefIntEnter(TnField *campo)
{
    SugerirDiaDoAno(this, campo, 12, 31);
}

void TVexaDMCfgEmpresaPat::SugerirInicioExercicio(TnField *campo)
{
    if (IsSugerir(campo))
        campo->SetValue(Campo("DATAINICIALEXERC")->Value());
}

void TVexaDMCfgEmpresaPat::nClientDataSetINICIOUTILCENTROCUSTODefIntEnter(TnField *campo)
{
    SugerirInicioExercicio(campo);
}

void TVexaDMCfgEmpresaPat::nClientDataSetINICIOUTILLOCALFISICODefIntEnter(TnField *campo)
{
    SugerirInicioExercicio(campo);
}

void TVexaDMCfgEmpresaPat::ConfirmarDesligamento(const QString &campo, const QString &tabelaEncargos,
                                                 const QString &pergunta)
{
    TnField *f = nClientDataSet()->FieldByName(campo);
    if (f->AsString() != QLatin1String("0") || f->OldValue().toString() != QLatin1String("1"))
        return;
    const QVariant existe = TnDMSQLDataSet::PegarValorCampo(
        tabelaEncargos, QStringLiteral("CODIGOEMPRESA"), Nutil::ValorParaSQL(Campo("CODIGOEMPRESA"), QStringLiteral("=")));
    if (existe.isNull())
        return;
    if (Ndialogs::nMessageDlgAviso(pergunta, TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
        != 0)
        throw EnField(campo, QStringLiteral("Alteração cancelada pelo usuário!"), f);
}

void TVexaDMCfgEmpresaPat::ValidarDado()
{
    TnClientDataSet *ds = nClientDataSet();
    // 1. Switching off an allocation whose item charges were already calculated.
    if (TemForm() && !GetFormInsercao(NomeInstancia(), ds)) {
        ConfirmarDesligamento(QStringLiteral("UTILCENTROCUSTO"), QStringLiteral("PATRIMONIOENCCCUSTO"),
                              QStringLiteral("Já existem apurações de encargos por centro de centro. "
                                             "Deseja continuar com está alteração?"));
        ConfirmarDesligamento(QStringLiteral("UTILLOCALFISICO"), QStringLiteral("PATRIMONIOENCLFISICO"),
                              QStringLiteral("Já existem apurações de encargos por local físico. "
                                             "Deseja continuar com está alteração?"));
    }

    // The management split cannot be chosen without cost centres and its editor
    // is disabled then: left empty, it is set before the required fields are
    // checked, so that such a row can be saved at all.
    TnField *rateio = Campo("UTILIZARATEIOGERENCIAL");
    if (Campo("UTILCENTROCUSTO")->AsString() == QLatin1String("0") && rateio->IsNull())
        rateio->SetAsString(QStringLiteral("0"));

    // 2. Required fields and the framework's own checks.
    TnDMClientDataSet::ValidarDado();

    // 3. The fiscal year starts on a first day.
    TnField *inicio = Campo("DATAINICIALEXERC");
    TnField *fim = Campo("DATAFINALEXERC");
    if (!FImportacao && inicio->AsDate().day() != 1
        && Ndialogs::nMessageDlgAviso(QStringLiteral("Data Inicio Exercício Social deve ser dia 01. Deseja alterar?"),
                                      TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
               == 0) {
        const QDate d = inicio->AsDate();
        inicio->SetAsDate(QDate(d.year(), d.month(), 1));
    }

    // 4. It ends after it starts.
    if (fim->AsDate() <= inicio->AsDate())
        throw EnField(fim->FieldName(), Kxconsts::VexaSValidarData(), fim);

    // 5. Cost centres count from within the fiscal year.
    const bool usaCentroCusto = Campo("UTILCENTROCUSTO")->AsString() == QLatin1String("1");
    TnField *inicioCC = Campo("INICIOUTILCENTROCUSTO");
    if (usaCentroCusto && inicioCC->AsDate() < inicio->AsDate())
        throw EnField(inicioCC->FieldName(),
                      QStringLiteral("Data inicial Centro de Custo não pode ser menor que a data inicial do exercício!"),
                      inicioCC);

    // 6. No management split without cost centres.
    if (!usaCentroCusto)
        rateio->SetAsString(QStringLiteral("0"));

    // 7. Physical locations count from within the fiscal year.
    TnField *inicioLF = Campo("INICIOUTILLOCALFISICO");
    if (Campo("UTILLOCALFISICO")->AsString() == QLatin1String("1") && inicioLF->AsDate() < inicio->AsDate())
        throw EnField(inicioLF->FieldName(),
                      QStringLiteral("Data inicial Local Físico não pode ser menor que a data inicial do exercício!"),
                      inicioLF);

    // 8. The charge control stays while calculated periods exist.
    TnField *controle = Campo("CONTROLEENCARGO");
    if (controle->AsString() != controle->OldValue().toString()
        && TnDMSQLDataSet::PegarTemRegistro(QStringLiteral("PERIODOAPURADOPAT"), QStringLiteral("CODIGOEMPRESA"),
                                            Nutil::ValorParaFiltro(Campo("CODIGOEMPRESA"), QStringLiteral("="))))
        throw EnField(controle->FieldName(),
                      QStringLiteral("É impossível alterar o controle do encargo em períodos apurados!\r\n"
                                     "Para poder efetuar está operação, limpe todos todos os períodos apurados e "
                                     "tente novamente"),
                      controle);
}

void TVexaDMCfgEmpresaPat::nClientDataSetBeforeDelete(TnClientDataSet *ds)
{
    TnDMClientDataSet::nClientDataSetBeforeDelete(ds);
    // A company's settings are never deleted.
    Abort();
}

void TVexaDMCfgEmpresaPat::UpdateError(const EnErro &erro, TnClientDataSet *delta, TnUpdateKind kind,
                                       TnResolverResponse &resposta)
{
    TnDMClientDataSet::UpdateError(erro, delta, kind, resposta);
    // A second row for the same company is dropped rather than reported.
    if (TemForm() && Nutildb::ErroBanco(erro) == 1)
        resposta = rrIgnore;
}
