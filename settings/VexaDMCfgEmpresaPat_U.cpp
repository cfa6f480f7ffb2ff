/*
 * Maintains one fixed-asset settings row per company. The table declaration sets the columns,
 * captions, value lists, and the expressions that enable, require or clear fields.
 * DataModuleCreate attaches the date-suggestion entry steps, and ConfigurarTabela starts the
 * selected company's row when it has none. On save, ValidarDado asks before allocations with
 * calculated charges are switched off, fills the management split, runs the base checks, then
 * enforces the fiscal-year date rules and locks the charge control once periods are calculated.
 * Deletion is aborted, and certain update errors are ignored while a form exists.
 */
#include "VexaDMCfgEmpresaPat_U.h"

#include "Abort.h"
#include "EnField.h"
#include "Kxconsts.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "TnClientDataSet.h"
#include "TnDMSQLDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnSelecao.h"

#include <QDate>
#include <QKeyCombination>

// Registers the class so it can be created from its class name.
VEXA_REGISTRAR_CLASSE(TVexaDMCfgEmpresaPat);

namespace {

// True while the record is being edited or inserted. The date suggestions and the row start depend
// on it.
bool Editando(const TnClientDataSet *ds)
{
    return ds->State() == dsEdit || ds->State() == dsInsert;
}

// The first or last day of the current year, into an empty field being edited.
void SugerirDiaDoAno(TVexaDMCfgEmpresaPat *dm, TnField *campo, int mes, int dia)
{
    // Fills only an empty field, and only while the record is being edited, so a typed or stored
    // date is never overwritten.
    if (!Editando(dm->nClientDataSet()) || !campo->IsNull())
        return;
    // Uses the current year from Nutil::Date: (1, 1) gives the year's first day and (12, 31) its
    // last.
    campo->SetAsDate(QDate(Nutil::Date().year(), mes, dia));
    // Selects the suggested text so that typing replaces it.
    dm->SelecionarConteudo(campo);
}

} // namespace

// Builds on the declaration from DeclaracaoCfg, with rows ordered by company.
TVexaDMCfgEmpresaPat::TVexaDMCfgEmpresaPat(QObject *parent) : TnDMTabela(DeclaracaoCfg(), parent)
{
    DefAdic().Ordem = QStringLiteral("CodigoEmpresa");
    DefAdic().Atributos = QStringLiteral("*");
}

TVexaDMCfgEmpresaPat::~TVexaDMCfgEmpresaPat() = default;

// Small lambdas build the field entries. campo sets name, caption and an optional hint from UTF-8.
// com applies one adjustment to a copy and returns it. lista and dicionario set a value list or a
// dictionary.
TnDeclaracaoTabela TVexaDMCfgEmpresaPat::DeclaracaoCfg()
{
    // Sim is stored as 1 and Não as 0, the strings ValidarDado compares against.
    const QString simNao = QStringLiteral("Sim=1;Não=0");
    const QString dicSimNao = QStringLiteral("DICSIMNAO");
    auto campo = [](const char *nome, const char *rotulo, const char *dica = nullptr) {
        return TnCampoTabela{.Campo = QLatin1String(nome),
                             .Rotulo = QString::fromUtf8(rotulo),
                             .Dica = dica ? QString::fromUtf8(dica) : QString()};
    };
    auto com = [](TnCampoTabela c, auto ajuste) {
        ajuste(c);
        return c;
    };
    auto lista = [](const QString &l) { return [l](TnCampoTabela &c) { c.Lista = l; }; };
    // Kept by the user's posting window, not by this form.
    auto deLancamentos = [](TnCampoTabela &c) {
        c.Visivel = false;
        c.NaoImportar = true;
    };
    auto dicionario = [](const QString &d) { return [d](TnCampoTabela &c) { c.Dicionario = d; }; };
    // Switched on for the allocation's column: enabled and required, emptied when off.
    auto alocacao = [](const char *chave) {
        return [chave](TnCampoTabela &c) {
            // Ajustar acts on the field definition. One expression serves both enabled and
            // required, so for INICIOUTILCENTROCUSTO the field is editable and mandatory exactly
            // while UTILCENTROCUSTO is 1, and is cleared otherwise.
            c.Ajustar = [chave](TnDefinicaoCampo &d) {
                d.ExpressaoHabilitado = d.ExpressaoRequerido =
                    QStringLiteral("IGUAL ( %1 , 1 )").arg(QLatin1String(chave));
                d.ExpressaoLimpar = QStringLiteral("DIFERENTE( %1 , 1 )").arg(QLatin1String(chave));
            };
        };
    };
    // Two actions: one under "60 Configurações" with Shift+Ctrl+F12, and one for module 0 that
    // stays out of the menu.
    return {
        .Tabela = QStringLiteral("CFGEMPRESAPAT"),
        .Caption = QStringLiteral("Configurações do Controle Patrimonial"),
        .Pacote = QStringLiteral("PbCfg"),
        // The form shows the columns in this order.
        .Colunas = QStringLiteral(
            "ALTERARBSCALCULOVLOPERACAO;CONTROLEENCARGO;CODIGOEMPRESA;DATAINICIALEXERC;DATAFINALEXERC;USANUMERACAOAUTO;"
            "USACONTROLECHAPEIRA;USACONTROLEGARANTIA;USACONTROLEGRUPO;DEPRECIACAORETROATIVA;UTILCENTROCUSTO;"
            "INICIOUTILCENTROCUSTO;UTILIZARATEIOGERENCIAL;UTILLOCALFISICO;INICIOUTILLOCALFISICO;DATAINICIALLCTOUSU;"
            "DATAFINALLCTOUSU;TIPOCONTABILIZACAO;TIPOCONTABILIZACAODACON"),
        .Ordem = QStringLiteral("CODIGOEMPRESA"),
        .PodeAlterarChave = false,
        .Acoes = {{.Categoria = QStringLiteral("60 Configurações"),
                   .Caption = QStringLiteral("Configuração da Empresa"),
                   .Ordem = 20,
                   .Imagem = 101,
                   .Atalho = QKeyCombination(Qt::SHIFT | Qt::CTRL, Qt::Key_F12).toCombined()},
                  {.Categoria = QStringLiteral("10 Configurações"),
                   .Caption = QStringLiteral("Patrimonial"),
                   .Ordem = 20,
                   .Modulos = {0},
                   .Menu = false,
                   .Imagem = 101}},
        .Campos = {
            com(campo("ALTERARBSCALCULOVLOPERACAO", "Permite alteração de Valor Operação e Base de Cálculo"),
                dicionario(dicSimNao)),
            com(campo("CONTROLEENCARGO", "Controle Encargo",
                      "Selecione a maneira como a empresa controla a depreciação do item"),
                lista(QStringLiteral("Considerar Data Aquisição=1;Considerar Valor Residual=2"))),
            com(TnCampoTabela{.Campo = QStringLiteral("CODIGOEMPRESA"), .Maximo = 9999},
                [](TnCampoTabela &c) { c.Ajustar = [](TnDefinicaoCampo &d) { d.PodeAlterarChave = false; }; }),
            com(campo("DATAINICIALEXERC", "Data Inicial do Exercício Social",
                      "Data Inicial do Exercício Social da Empresa"),
                [](TnCampoTabela &c) {
                    c.Ajustar = [](TnDefinicaoCampo &d) {
                        // Enabled while the field is empty or while the external check
                        // PATRIMONIOOBJCTBTEMREGISTRO on the company is false.
                        d.ExpressaoHabilitado = QStringLiteral("OR([ NOT( EXTERNO( \"PATRIMONIOOBJCTBTEMREGISTRO\" , "
                                                               "[ CODIGOEMPRESA ] )), VAZIO (DATAINICIALEXERC) ])");
                    };
                }),
            campo("DATAFINALEXERC", "Data Final do Exercício Social", "Data Final do Exercício Social da Empresa"),
            com(campo("USANUMERACAOAUTO", "Utiliza Numeração automatica de itens",
                      "Informe SIM para o sistema, a cada inclusão de itens, sugerir o próximo código disponível."),
                lista(simNao)),
            com(campo("USACONTROLECHAPEIRA", "Controla Numeração de Chapeira"), dicionario(dicSimNao)),
            com(campo("USACONTROLEGARANTIA", "Utiliza Controle de Garantia",
                      "Informe SIM para que o sistema emita relatórios de acompanhamento da data de garantia dos "
                      "itens."),
                lista(simNao)),
            com(campo("USACONTROLEGRUPO", "Utiliza Grupos",
                      "Informe SIM para que o sistema permita detalhamentos por Grupo"),
                [&](TnCampoTabela &c) {
                    c.Dicionario = dicSimNao;
                    c.SemPadrao = true;
                }),
            com(campo("DEPRECIACAORETROATIVA", "Depreciação com Data Retroativa",
                      "Informe sim para permitir depreciar os bens com  data inicial da depreciação antes de sua "
                      "aquisição"),
                dicionario(dicSimNao)),
            com(campo("UTILCENTROCUSTO", "Utiliza Centro de Custo",
                      "Empresa utiliza controle por centros de custo, informe \"Sim\" caso contrário informe \"Não\""),
                lista(simNao)),
            com(campo("INICIOUTILCENTROCUSTO", "Data Inicial Centro de Custo",
                      "Data inicial da utilização do centro de custo"),
                alocacao("UTILCENTROCUSTO")),
            // Left empty while cost centres are off (ValidarDado fills it).
            com(campo("UTILIZARATEIOGERENCIAL", "Utiliza Rateio Gerencial",
                      "Informe se a empresa utilizar o rateio gerencial ao gerar os lançamentos contábeis."),
                [&](TnCampoTabela &c) {
                    c.Dicionario = dicSimNao;
                    c.SemPadrao = true;
                    // Only the enabled state follows UTILCENTROCUSTO here; no required or clear
                    // expression is set.
                    c.Ajustar = [](TnDefinicaoCampo &d) {
                        d.ExpressaoHabilitado = QStringLiteral("IGUAL ( UTILCENTROCUSTO , \"1\" )");
                    };
                }),
            com(campo("UTILLOCALFISICO", "Utiliza Local Físico",
                      "Empresa utiliza local físico, informe \"Sim\" caso contrário informe \"Não\""),
                lista(simNao)),
            com(campo("INICIOUTILLOCALFISICO", "Data Inicial Local Fisíco",
                      "Data inicial da utilização do local fisíco"),
                alocacao("UTILLOCALFISICO")),
            com(campo("DATAINICIALLCTOUSU", "Data Inicial para Lançamentos do usuário",
                      "Data Inicial do período disponível para lançamentos"),
                deLancamentos),
            com(campo("DATAFINALLCTOUSU", "Data Final para Lançamentos do usuário",
                      "Data Final do período disponível para lançamentos"),
                deLancamentos),
            com(campo("TIPOCONTABILIZACAO", "Contabilizar Encargos", "Informe a forma de contabilização dos encargos"),
                [](TnCampoTabela &c) {
                    // The only field in the declaration with Requerido set.
                    c.Lista = QStringLiteral("Conta Contábil=1;Item=2");
                    c.Requerido = true;
                }),
            com(campo("TIPOCONTABILIZACAODACON", "Contabilizar DACON",
                      "Informe a forma de contabilização dos créditos DACON"),
                lista(QStringLiteral("Não Contabilizar=0;Conta Contábil=1;Item=2"))),
        }};
}

void TVexaDMCfgEmpresaPat::DataModuleCreate()
{
    TnDMTabela::DataModuleCreate();
    // Entry steps suggest dates; they need this instance.
    Definir(QStringLiteral("DATAINICIALEXERC")).DefIntEnter = [this](TnField *f) {
        nClientDataSetDATAINICIALEXERCDefIntEnter(f);
    };
    Definir(QStringLiteral("DATAFINALEXERC")).DefIntEnter = [this](TnField *f) {
        nClientDataSetDATAFINALEXERCDefIntEnter(f);
    };
    Definir(QStringLiteral("INICIOUTILCENTROCUSTO")).DefIntEnter = [this](TnField *f) {
        nClientDataSetINICIOUTILCENTROCUSTODefIntEnter(f);
    };
    Definir(QStringLiteral("INICIOUTILLOCALFISICO")).DefIntEnter = [this](TnField *f) {
        nClientDataSetINICIOUTILLOCALFISICODefIntEnter(f);
    };
    // The company code is visible only outside module 0.
    TnDefinicaoCampo &empresa = Definir(QStringLiteral("CODIGOEMPRESA"));
    empresa.DefinirLocal(QStringLiteral("Visible"));
    empresa.Visivel = Nmodos::PegarModuloAtual() != 0;
}

void TVexaDMCfgEmpresaPat::DepoisConfigurar(QObject *form)
{
    TnDMTabela::DepoisConfigurar(form);
    // After the base configuration, actions 0 and 1 are disabled.
    HabilitaDesabilitaActions({0, 1}, false);
}

void TVexaDMCfgEmpresaPat::ConfigurarTabela()
{
    TnDMTabela::ConfigurarTabela();
    TnClientDataSet *ds = nClientDataSet();
    // The company comes from the external variable gCodigoEmpresa. A missing or non-numeric value
    // gives 0, and then nothing is done.
    const qint64 empresa = Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresa")), 0);
    // Returns when there is no company, when a record is already being edited, or when the
    // company's row exists; a successful Locate also moves to that row.
    if (empresa == 0 || Editando(ds) || ds->Locate(QStringLiteral("CODIGOEMPRESA"), empresa))
        return;
    // The form offers no insert: a company without settings gets its row
    // started here, for the user to fill in and confirm.
    if (TemForm() && !FImportacao) {
        ds->Append();
        // Only the key is set. The record stays in insert until the user posts or cancels it.
        Campo("CODIGOEMPRESA")->SetAsLargeInt(empresa);
    }
}

TnField *TVexaDMCfgEmpresaPat::Campo(const char *nome) const
{
    // Looks up a field of the dataset by its Latin-1 column name.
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

// Whether to suggest is left to IsSugerir. The value is the fiscal-year start, which also meets
// the date checks in steps 5 and 7 of ValidarDado.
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

// Asks for confirmation when an allocation flag is switched from 1 to 0 while the charges table
// already has a row for this company. Refusing aborts the save with an EnField on the flag.
void TVexaDMCfgEmpresaPat::ConfirmarDesligamento(const QString &campo, const QString &tabelaEncargos,
                                                 const QString &pergunta)
{
    TnField *f = nClientDataSet()->FieldByName(campo);
    // Only a stored 1 becoming 0 goes on; for example, 1 to 1 or 0 to 1 returns at once.
    if (f->AsString() != QLatin1String("0") || f->OldValue().toString() != QLatin1String("1"))
        return;
    // Null when no row of the charges table matches the company, and then there is nothing to
    // confirm.
    const QVariant existe =
        TnDMSQLDataSet::PegarValorCampo(tabelaEncargos, QStringLiteral("CODIGOEMPRESA"),
                                        Nutil::ValorParaSQL(Campo("CODIGOEMPRESA"), QStringLiteral("=")));
    if (existe.isNull())
        return;
    // Index 0 is Sim; any other result throws.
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
    TnDMTabela::ValidarDado();

    // 3. The fiscal year starts on a first day.
    TnField *inicio = Campo("DATAINICIALEXERC");
    TnField *fim = Campo("DATAFINALEXERC");
    // Imports skip the question. Answering Sim moves the start to day 1 of the same month, so the
    // 15th becomes the 1st.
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
    // Checked only while cost centres are on, and compared with the start as possibly moved to day
    // 1 above.
    if (usaCentroCusto && inicioCC->AsDate() < inicio->AsDate())
        throw EnField(
            inicioCC->FieldName(),
            QStringLiteral("Data inicial Centro de Custo não pode ser menor que a data inicial do exercício!"),
            inicioCC);

    // 6. No management split without cost centres.
    if (!usaCentroCusto)
        rateio->SetAsString(QStringLiteral("0"));

    // 7. Physical locations count from within the fiscal year.
    TnField *inicioLF = Campo("INICIOUTILLOCALFISICO");
    // The same rule as step 5, for physical locations.
    if (Campo("UTILLOCALFISICO")->AsString() == QLatin1String("1") && inicioLF->AsDate() < inicio->AsDate())
        throw EnField(inicioLF->FieldName(),
                      QStringLiteral("Data inicial Local Físico não pode ser menor que a data inicial do exercício!"),
                      inicioLF);

    // 8. The charge control stays while calculated periods exist.
    TnField *controle = Campo("CONTROLEENCARGO");
    // Any change to CONTROLEENCARGO is refused once PERIODOAPURADOPAT has a row for the company.
    // On a new row the old value is empty, so it differs from any chosen value and the lookup
    // still runs.
    if (controle->AsString() != controle->OldValue().toString() &&
        TnDMSQLDataSet::PegarTemRegistro(QStringLiteral("PERIODOAPURADOPAT"), QStringLiteral("CODIGOEMPRESA"),
                                         Nutil::ValorParaFiltro(Campo("CODIGOEMPRESA"), QStringLiteral("="))))
        throw EnField(controle->FieldName(),
                      QStringLiteral("É impossível alterar o controle do encargo em períodos apurados!\r\n"
                                     "Para poder efetuar está operação, limpe todos todos os períodos apurados e "
                                     "tente novamente"),
                      controle);
}

void TVexaDMCfgEmpresaPat::nClientDataSetBeforeDelete(TnClientDataSet *ds)
{
    // The base handler runs first, so its own checks still apply before the abort.
    TnDMTabela::nClientDataSetBeforeDelete(ds);
    // A company's settings are never deleted.
    Abort();
}

void TVexaDMCfgEmpresaPat::UpdateError(const EnErro &erro, TnClientDataSet *delta, TnUpdateKind kind,
                                       TnResolverResponse &resposta)
{
    // The base handler sets resposta first; this overrides it only while a form exists.
    TnDMTabela::UpdateError(erro, delta, kind, resposta);
    // A second row for the same company is dropped rather than reported.
    if (TemForm() && Nutildb::ErroBanco(erro) == 1)
        resposta = rrIgnore;
}
