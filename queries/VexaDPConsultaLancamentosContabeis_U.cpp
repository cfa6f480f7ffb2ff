/*
 * Builds a tabbed view of a company's asset accounting entries over a span of months, for each
 * selected branch and each period. For each branch and period, ProcessarEstabelecimento reads the
 * entries already linked in pattabelactblctoctb; when there are none, CarregarPeloServico has the
 * accounting service generate the month's entries and gives each a run-local key from
 * FInternalSeq. Either path fills cdsDados with entries, cdsDadoGer with cost-centre lines and
 * cdsDadoBem with asset lines, all joined by ChaveLctoCtb, while AtualizaTotal accumulates debit
 * and credit totals. Executar resets the caches, counters and datasets, drives the loop and
 * finally copies cdsDados into cdsLancamento. The desktop shows totals in widgets; web clients ask
 * for them through the registered GetValoresTotalizadoresCloudAjax.
 */
#include "VexaDPConsultaLancamentosContabeis_U.h"

#include "EnErro.h"
#include "Kxsfuncoes_u.h"
#include "Nmodos.h"
#include "NutilWeb.h"
#include "Nutildicionario.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TVexaFactoryContabilizacao.h"
#include "TVexaServicoContabilizacao.h"
#include "Nutilform.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMClientDataSet.h"
#include "TnField.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnTransacao.h"
#include "TnUtilCFGPat.h"
#include "VexaLancamento.h"
#include "VexaParametrosContabilizacao.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cmath>
#include <tuple>

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaLancamentosContabeis);

// Binds each member to the dataset field of that name when MapearFields runs over a dataset; the
// loops then read the current row through the members.
TMapperEstab::TMapperEstab()
{
    Membro(QStringLiteral("CodigoEmpresa"), CodigoEmpresa);
    Membro(QStringLiteral("CodigoEstab"), CodigoEstab);
}

// Reads the start and end of each period row of the dataset that GerarDataPeriodo builds.
TMapperPeriodo::TMapperPeriodo()
{
    Membro(QStringLiteral("DataInicial"), DataInicial);
    Membro(QStringLiteral("DataFinal"), DataFinal);
}

// The names follow lctoctb's columns as read by select distinct lcto.*.
TMapperLancamento::TMapperLancamento()
{
    Membro(QStringLiteral("CodigoEmpresa"), CodigoEmpresa);
    Membro(QStringLiteral("ChaveLctoCtb"), ChaveLctoCtb);
    Membro(QStringLiteral("TipoLancamento"), TipoLancamento);
    Membro(QStringLiteral("CodigoEstab"), CodigoEstab);
    Membro(QStringLiteral("DataLctoCtb"), DataLctoCtb);
    Membro(QStringLiteral("ContaCtbDeb"), ContaCtbDeb);
    Membro(QStringLiteral("ContaCtbCred"), ContaCtbCred);
    Membro(QStringLiteral("ValorLctoCtb"), ValorLctoCtb);
    Membro(QStringLiteral("CodigoHistCtb"), CodigoHistCtb);
    Membro(QStringLiteral("ComplHist"), ComplHist);
}

// REL.* columns plus the query's NATUREZA and REGRAVALORLCTOCTB.
TMapperRel::TMapperRel()
{
    Membro(QStringLiteral("CodigoEmpresa"), CodigoEmpresa);
    Membro(QStringLiteral("Chavelctoctb"), Chavelctoctb);
    Membro(QStringLiteral("CodigoBem"), CodigoBem);
    Membro(QStringLiteral("ContaCtb"), ContaCtb);
    Membro(QStringLiteral("Seq"), Seq);
    Membro(QStringLiteral("Valor"), Valor);
    Membro(QStringLiteral("REGRAVALORLCTOCTB"), REGRAVALORLCTOCTB);
    Membro(QStringLiteral("NATUREZA"), NATUREZA);
}

namespace NconsultaLancamentos {

// The value-rule keywords of the groups 1 to 7 of pFiltroRegras; group 8 is any
// rule holding "DOCADIC".
const QStringList Grupos[] = {
    {},
    {"VLRBEM", "VLRCONTBEM", "VLRSOCBEM", "VLRJUSBEM", "VLRENC", "VLRENCSOC", "VLRENCJUS"},
    {"VLRVENDA", "VLRVENDASOC", "VLRVENDAJUS", "VLRENCVENDA", "VLRENCVENDASOC", "VLRENCVENDAJUS"},
    {"VLRPERDA", "VLRPERDASOC", "VLRPERDAJUS", "VLRENCPERDA", "VLRENCPERDASOC", "VLRENCPERDAJUS"},
    {"VLRDEVOL", "VLRDEVOLSOC", "VLRDEVOLJUS", "VLRENCDEVOL", "VLRENCDEVOLSOC", "VLRENCDEVOLJUS"},
    {"VLRENTTRANSF", "VLRENTTRANSFSOC", "VLRENTTRANSFJUS", "VLRENTTRANSFENC", "VLRENTTRANSFENCSOC",
     "VLRENTTRANSFENCJUS", "VLRSAITRANSF", "VLRSAITRANSFSOC", "VLRSAITRANSFJUS", "VLRSAITRANSFENC",
     "VLRSAITRANSFENCSOC", "VLRSAITRANSFENCJUS"},
    {"VLRBASECALCULO", "VLRQUOTA", "VLRCREDPIS", "VLRCREDCOFINS"},
    {"VLRAGLUTINACAOBAIXA", "VLRAGLUTINACAO"},
};

// Suffixes of the three sets of desktop total widgets; with seven names each they give 21 widgets.
const char *const GruposWidgets[] = {"Contabil", "Bem", "Ger"};

QString Valor2(double v)
{
    // Every total shown goes through this: two decimals, with grouping.
    return Nutil::FormatFloat(QStringLiteral("#,##0.00"), v);
}

QString Natureza(int natureza)
{
    // Only 1 is debit; every other value, including 0, reads as credit.
    return natureza == 1 ? QStringLiteral("Débito") : QStringLiteral("Crédito");
}

QString SemBarras(QString texto)
{
    // For example, "NF 12|34" becomes "NF 1234"; applied to every history complement that is
    // loaded.
    return texto.remove(QLatin1Char('|'));
}

// The work list and the grid of entries share their fields; each account
// shows its name beside it, looked up in the company's chart.
void CamposLancamento(TnClientDataSet *ds, bool lista, TnClientDataSet *contas)
{
    // Both cdsDados (lista true) and cdsLancamento (lista false) get the same fields, so Executar
    // can copy them by name. With lista true only the situation column shows; with false all but
    // the situation show.
    ds->DefinirColunas(
        {{.Nome = QStringLiteral("CodigoEmpresa"), .Tipo = ftFloat, .Visivel = false},
         {.Nome = QStringLiteral("DescrisaoSituacao"), .Tamanho = 30, .Rotulo = QStringLiteral("Lançamento Contábil"),
          .Visivel = lista},
         {.Nome = QStringLiteral("ChaveLctoCtb"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Chave do Lançamento"),
          .Visivel = !lista},
         {.Nome = QStringLiteral("TipoLancamento"), .Tamanho = 40, .Rotulo = QStringLiteral("Tipo Lançamento"),
          .Visivel = !lista},
         {.Nome = QStringLiteral("CodigoEstab"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Filial"),
          .Visivel = !lista},
         {.Nome = QStringLiteral("DataLancamento"), .Tipo = ftDate, .Rotulo = QStringLiteral("Data Lançamento"),
          .Visivel = !lista},
         {.Nome = QStringLiteral("ContaCtbDebito"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Debite"),
          .Visivel = !lista},
         {.Nome = QStringLiteral("ContaCtbCredito"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Credite"),
          .Visivel = !lista}});
    // The pick list shows names for the stored codes LN, LS and LF.
    Nutildicionario::LigarLista(ds->FieldByName(QStringLiteral("TipoLancamento")),
                                QStringLiteral("Lançamento Normal=LN;Lançamento Societário=LS;Lançamento Fiscal=LF"));
    // Each account gets a lookup into cdsContas keyed by company and account, so cdsContas must
    // exist and be indexed on CodigoEmpresa;ContaCtb before these datasets are used. An account
    // left null shows no name.
    for (const auto &[nome, conta, rotulo] :
         {std::tuple{"DescrContaDebito", "ContaCtbDebito", "Descrição Conta Débito"},
          std::tuple{"DescrContaCredito", "ContaCtbCredito", "Descrição Conta Crédito"}})
        ds->DefinirColunas({{.Nome = QLatin1String(nome),
                             .Rotulo = QString::fromUtf8(rotulo),
                             .Visivel = !lista,
                             .Lookup = contas,
                             .Chaves = QStringLiteral("CodigoEmpresa;") + QLatin1String(conta),
                             .ChavesLookup = QStringLiteral("CodigoEmpresa;ContaCtb"),
                             .ResultadoLookup = QStringLiteral("DescrConta")}});
    ds->DefinirColunas({{.Nome = QStringLiteral("Valor"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Valor"),
                         .Formato = QStringLiteral("###,###,##0.00"), .Visivel = !lista},
                        {.Nome = QStringLiteral("CodigoHistCtb"), .Tipo = ftInteger, .Visivel = false},
                        {.Nome = QStringLiteral("Historico"), .Tamanho = 50,
                         .Rotulo = QStringLiteral("Complemento Histórico"), .Visivel = !lista}});
    // Only cdsDados gets the hidden TotalDeb and TotalCred, which ProcessarEstabelecimento fills
    // on HttpExe runs. Executar's copy walks cdsLancamento's fields, so these two are not copied.
    if (lista)
        ds->DefinirColunas({{.Nome = QStringLiteral("TotalDeb"), .Tipo = ftFloat, .Visivel = false},
                            {.Nome = QStringLiteral("TotalCred"), .Tipo = ftFloat, .Visivel = false}});
}

} // namespace NconsultaLancamentos

TVexaDPConsultaLancamentosContabeis::TVexaDPConsultaLancamentosContabeis(QObject *parent)
    : TnDMPowerParamTab(
          {.Caption = QStringLiteral("Consulta dos Lançamentos Contábeis"),
           .Acoes = {{.Categoria = QStringLiteral("40 Consultas"),
                      .Caption = QStringLiteral("Consulta dos Lançamentos Contábeis"),
                      .Ordem = 140}},
           .Parametros = {Nparametros::MesAno(&FParams.pPeriodoInicial, {.Alias = QStringLiteral("pPeriodoInicial"),
                                                                         .Caption = QStringLiteral("Período Inicial")}),
                          Nparametros::MesAno(&FParams.pPeriodoFinal, {.Alias = QStringLiteral("pPeriodoFinal"),
                                                                       .Caption = QStringLiteral("Período Final")}),
                          Nparametros::Empresa(&FParams.pCodigoEmpresa),
                          Nparametros::Filiais(&FParams.pCodigoEstab),
                          Nparametros::EscolhaMultipla(&FParams.pTipoLancamento, VexaParametrosContabilizacao::TiposLancamento),
                          Nparametros::EscolhaMultipla(
                              &FParams.pFiltroRegras,
                              {.Alias = QStringLiteral("pFiltroRegras"),
                               .Caption = QStringLiteral("Filtrar Regras"),
                               .Lista = QStringLiteral("Bem=1;Vendas=2;Perdas=3;Devolução=4;Transferências=5;Dacon=6;"
                                                       "Aglutinação=7;Documento=8")})}},
          parent)
{
    using namespace NconsultaLancamentos;

    // Each dataset is owned by this object and named so AddObjeto can publish it under that name.
    const auto novo = [this](const char *nome) {
        auto *ds = new TnClientDataSet(this);
        ds->setObjectName(QLatin1String(nome));
        return ds;
    };
    // Created first because the lookup fields of cdsDados and cdsLancamento point to it; it is not
    // published through AddObjeto.
    cdsContas = novo("cdsContas");
    cdsContas->DefinirColunas({{.Nome = QStringLiteral("CodigoEmpresa"), .Tipo = ftFloat},
                               {.Nome = QStringLiteral("ContaCtb"), .Tipo = ftFloat},
                               {.Nome = QStringLiteral("DescrConta"), .Tamanho = 100}});
    cdsContas->SetLogChanges(false);
    cdsContas->CreateDataSet();
    cdsContas->SetIndexFieldNames(QStringLiteral("CodigoEmpresa;ContaCtb"));
    cdsDados = novo("cdsDados");
    CamposLancamento(cdsDados, true, cdsContas);
    cdsLancamento = novo("cdsLancamento");
    CamposLancamento(cdsLancamento, false, cdsContas);
    cdsDadoBem = novo("cdsDadoBem");
    cdsDadoBem->DefinirColunas({{.Nome = QStringLiteral("CodigoEmpresa"), .Tipo = ftInteger, .Visivel = false},
                                {.Nome = QStringLiteral("ChaveLctoCtb"), .Tipo = ftFloat,
                                 .Rotulo = QStringLiteral("Chave do Lançamento")},
                                {.Nome = QStringLiteral("CodigoBem"), .Tipo = ftFloat,
                                 .Rotulo = QStringLiteral("Código Bem")},
                                {.Nome = QStringLiteral("ValorBem"), .Tipo = ftFloat, .Visivel = false},
                                {.Nome = QStringLiteral("Natureza"), .Tamanho = 10,
                                 .Rotulo = QStringLiteral("Natureza Lançamento")},
                                {.Nome = QStringLiteral("TabelaCtb"), .Tipo = ftFloat,
                                 .Rotulo = QStringLiteral("Tabela Contábil")},
                                {.Nome = QStringLiteral("Seq"), .Tipo = ftInteger,
                                 .Rotulo = QStringLiteral("Sequência")},
                                {.Nome = QStringLiteral("Regra"), .Tamanho = 100,
                                 .Rotulo = QStringLiteral("Regra Contábil")},
                                {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Valor "),
                                 .Formato = QStringLiteral("###,###,##0.00")}});
    cdsDadoGer = novo("cdsDadoGer");
    cdsDadoGer->DefinirColunas({{.Nome = QStringLiteral("CodigoEmpresa"), .Tipo = ftInteger, .Visivel = false},
                                {.Nome = QStringLiteral("ChaveLctoCtb"), .Tipo = ftFloat,
                                 .Rotulo = QStringLiteral("Chave do Lançamento")},
                                {.Nome = QStringLiteral("Natureza"), .Tamanho = 20,
                                 .Rotulo = QStringLiteral("Natureza")},
                                {.Nome = QStringLiteral("CodigoCentroCusto"), .Tipo = ftFloat,
                                 .Rotulo = QStringLiteral("Centro de Custo")},
                                {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Valor"),
                                 .Formato = QStringLiteral("###,###,##0.00")},
                                {.Nome = QStringLiteral("ValorTotalGer"), .Tipo = ftFloat, .Visivel = false}});
    // All four are created and published under their object names.
    for (TnClientDataSet *ds : {cdsDados, cdsLancamento, cdsDadoBem, cdsDadoGer}) {
        ds->SetLogChanges(false);
        ds->CreateDataSet();
        AddObjeto(ds->objectName(), ds);
    }
    // cdsDados is sorted by company and key, the same fields the desktop master-detail links use.
    cdsDados->SetIndexFieldNames(QStringLiteral("CodigoEmpresa;ChaveLctoCtb"));
    // Each tab carries the entry's key, which joins the three.
    const struct {
        // The tab's title.
        const char *Caption;
        // The dataset the tab's grid shows.
        TnClientDataSet *DataSet;
        // The visible columns, in display order.
        QStringList Colunas;
    } abas[] = {
        {"Lançamentos", cdsDados,
         {"ChaveLctoCtb", "DescrisaoSituacao", "TipoLancamento", "CodigoEstab", "DataLancamento", "ContaCtbDebito", "DescrContaDebito",
          "ContaCtbCredito", "DescrContaCredito", "Valor", "Historico"}},
        {"Bens", cdsDadoBem, {"ChaveLctoCtb", "CodigoBem", "Natureza", "TabelaCtb", "Seq", "Regra", "Valor"}},
        {"Centros de Custo", cdsDadoGer, {"ChaveLctoCtb", "Natureza", "CodigoCentroCusto", "Valor"}},
    };
    // Each tab's grid shows its dataset, with ChaveLctoCtb as the key column.
    for (const auto &a : abas) {
        TnTabProcesso *aba = CriarTab(QString::fromUtf8(a.Caption));
        aba->FDBGrid.DataSet = a.DataSet;
        aba->FDBGrid.Colunas = a.Colunas;
        aba->FDBGrid.ColunasChave = {QStringLiteral("ChaveLctoCtb")};
        SetDBGridReadOnly(true);
    }

    // Seven desktop widgets per suffix, 21 in all; DepoisConfigurar hides them on cloud.
    for (const char *g : GruposWidgets) {
        const QString s = QLatin1String(g);
        nWidgetContainerLayout1.Add(QStringLiteral("TotalGerencial") + s, QStringLiteral("Total Gerencial:"));
        nWidgetContainerLayout1.Add(QStringLiteral("TotalDiferenca") + s, QStringLiteral("Diferença:"));
        nWidgetContainerLayout1.Add(QStringLiteral("TotalDeb") + s, QStringLiteral("Total Débito:"));
        nWidgetContainerLayout1.Add(QStringLiteral("TotalCred") + s, QStringLiteral("Total Crédito:"));
        nWidgetContainerLayout1.Add(QStringLiteral("TotalDiferencas") + s, QStringLiteral("Diferença:"));
        nWidgetContainerLayout1.Add(QStringLiteral("TotalLancDeb") + s, QStringLiteral("Qnt. Débitos:"));
        nWidgetContainerLayout1.Add(QStringLiteral("TotalLancCred") + s, QStringLiteral("Qnt. Créditos:"));
    }
    nWidgetContainerLayout1.Add(QStringLiteral("Parametros"), QString());
    // The seven cloud widgets, named like the keys of the reply from
    // GetValoresTotalizadoresCloudAjax.
    static const char *const nuvem[][2] = {{"TotalGerCloud", "Total Gerencial:"}, {"TotalDifGerCloud", "Diferença:"},
                                           {"TotalDebCtbCloud", "Total Débito:"},   {"TotalCredCtbCloud", "Total Crédito:"},
                                           {"TotDifCtbCloud", "Diferença:"},        {"QntDebCloud", "Qnt. Débitos:"},
                                           {"QntCredCloud", "Qnt. Créditos:"}};
    for (const auto &w : nuvem)
        nWidgetContainerLayout1.Add(QLatin1String(w[0]), QString::fromUtf8(w[1]));
}

TVexaDPConsultaLancamentosContabeis::~TVexaDPConsultaLancamentosContabeis() = default;

void TVexaDPConsultaLancamentosContabeis::AntesConfigurar(QObject *form)
{
    TnDMPowerParamTab::AntesConfigurar(form);
    // Both multi-choice parameters get the same control type, chosen by cloud mode.
    const QString tipo = Nmodos::EhCloud() ? QStringLiteral("31") : QStringLiteral("16");
    for (const char *alias : {"pTipoLancamento", "pFiltroRegras"})
        Param(QLatin1String(alias))->TipoControle = tipo;
}

void TVexaDPConsultaLancamentosContabeis::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    const bool web = Nmodos::EhCloud();
    // On the desktop the detail datasets follow the current entry: cdsLancamento and cdsDadoBem by
    // company and key, and cdsDadoGer by key only. On cloud they stay unlinked and hold every row.
    if (!web) {
        cdsLancamento->SetIndexFieldNames(QStringLiteral("CodigoEmpresa;ChaveLctoCtb"));
        cdsLancamento->SetMasterSource(cdsDados, QStringLiteral("CodigoEmpresa;ChaveLctoCtb"));
        cdsDadoBem->SetIndexFieldNames(QStringLiteral("CodigoEmpresa;ChaveLctoCtb;CodigoBem;TabelaCtb;Regra;Natureza"));
        cdsDadoBem->SetMasterSource(cdsDados, QStringLiteral("CodigoEmpresa;ChaveLctoCtb"));
        cdsDadoGer->SetIndexFieldNames(QStringLiteral("ChaveLctoCtb"));
        cdsDadoGer->SetMasterSource(cdsDados, QStringLiteral("ChaveLctoCtb"));
    }
    // Moving in the entries refreshes the totals beside them.
    for (TnClientDataSet *ds : {cdsDados, cdsLancamento})
        ds->AfterScroll = [this](TnClientDataSet *) {
            // AfterScroll also fires during loading (Append, First); FCarregando holds back the
            // refresh until Executar calls AtualizaTotais once at the end.
            if (!FCarregando)
                AtualizaTotais();
        };
    // The 21 widgets of the grids show on the desktop only.
    for (const char *g : NconsultaLancamentos::GruposWidgets)
        for (const char *w : {"TotalGerencial", "TotalDiferenca", "TotalDeb", "TotalCred", "TotalDiferencas",
                              "TotalLancDeb", "TotalLancCred"})
            nWidgetContainerLayout1.Widget(QLatin1String(w) + QLatin1String(g)).Visivel = !web;
}

bool TVexaDPConsultaLancamentosContabeis::GetContabilizaItem(int codigoEmpresa)
{
    // Reconfigures ControlePat only when the company changes, and caches whether its
    // TipoContabilizacao is 2.
    if (codigoEmpresa != FOldEmpresa) {
        ControlePat().SetCodigoEmpresa(codigoEmpresa);
        FContabilizaItem = ControlePat().TipoContabilizacao() == 2;
        FOldEmpresa = codigoEmpresa;
    }
    return FContabilizaItem;
}

bool TVexaDPConsultaLancamentosContabeis::RegraDoGrupo(int grupo, const QString &regra)
{
    // The rule is upper-cased. Groups 1 to 7 need it to equal one keyword, so "vlrbem" matches
    // group 1 but "VLRBEM2" does not. Group 8 needs DOCADIC anywhere in the rule. Any other group
    // number, including 0, gives false.
    const QString r = regra.toUpper();
    if (grupo == 8)
        return r.contains(QLatin1String("DOCADIC"));
    return grupo >= 1 && grupo <= 7 && NconsultaLancamentos::Grupos[grupo].contains(r);
}

const TVexaDPConsultaLancamentosContabeis::TRegra &TVexaDPConsultaLancamentosContabeis::Regra(int codigoEmpresa,
                                                                                             qint64 conta, int seq)
{
    // For example, company 1, account 31101 and sequence 2 give the key "1;31101;2".
    const QString chave = QStringLiteral("%1;%2;%3").arg(codigoEmpresa).arg(conta).arg(seq);
    auto it = FDicRegras.find(chave);
    // A miss queries PATTABELACTBLCTO once. A key with no row is cached too, with an empty rule,
    // so it is not queried again until Executar clears FDicRegras.
    if (it == FDicRegras.end()) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("select NATUREZA, REGRAVALORLCTOCTB from PATTABELACTBLCTO where CODIGOEMPRESA = :E and "
                           "CONTACTB = :C and SEQ = :S"),
            {codigoEmpresa, conta, seq});
        TRegra regra;
        if (!r.Linhas.isEmpty()) {
            // A null nature keeps TRegra's default.
            if (!r.Linhas[0][0].isNull())
                regra.Natureza = r.Linhas[0][0].toInt();
            regra.Regra = r.Linhas[0][1].toString();
        }
        it = FDicRegras.insert(chave, regra);
    }
    return *it;
}

QString TVexaDPConsultaLancamentosContabeis::PegarRegraContabil(int codigoEmpresa, qint64 conta, int seq)
{
    // Also fills the cache entry that PegarNaturezaRegra reads.
    return Regra(codigoEmpresa, conta, seq).Regra;
}

QString TVexaDPConsultaLancamentosContabeis::PegarNaturezaRegra(int codigoEmpresa, qint64 conta, int seq)
{
    // Only reads the cache, so a key not yet fetched through PegarRegraContabil gives an empty
    // string; that is why the asset loop sets Regra before Natureza.
    const QString chave = QStringLiteral("%1;%2;%3").arg(codigoEmpresa).arg(conta).arg(seq);
    const auto it = FDicRegras.constFind(chave);
    return it == FDicRegras.cend() ? QString() : NconsultaLancamentos::Natureza(it->Natureza);
}

bool TVexaDPConsultaLancamentosContabeis::PodeIncluirLancamento(const TVexaLancamento &l)
{
    // Returns true as soon as any asset's rule fits any selected group; an entry with no assets is
    // left out.
    for (const TVexaBemLancamento &b : l.Bens) {
        const QString regra = PegarRegraContabil(l.CodigoEmpresa, b.ContaCtb, b.Seq);
        for (int g = 1; g <= 8; ++g)
            if (FIncluir[g] && RegraDoGrupo(g, regra))
                return true;
    }
    return false;
}

void TVexaDPConsultaLancamentosContabeis::AtualizaTotal()
{
    // Reads the row just posted in cdsDados; an entry with both accounts counts on both sides, in
    // the run totals and the general totals alike.
    const double valor = cdsDados->FieldByName(QStringLiteral("Valor"))->AsFloat();
    if (cdsDados->FieldByName(QStringLiteral("ContaCtbCredito"))->AsFloat() != 0) {
        ++FQtdCred;
        FTotalCred += valor;
        FTotalGeralCred += valor;
    }
    if (cdsDados->FieldByName(QStringLiteral("ContaCtbDebito"))->AsFloat() != 0) {
        ++FQtdDeb;
        FTotalDeb += valor;
        FTotalGeralDeb += valor;
    }
}

void TVexaDPConsultaLancamentosContabeis::AtualizaTotais()
{
    using namespace NconsultaLancamentos;
    // The cost-centre total comes from cdsDadoGer's current row, which on the desktop belongs to
    // the current entry; with no lines it is 0.
    const double gerencial =
        cdsDadoGer->RecordCount() > 0 ? std::abs(cdsDadoGer->FieldByName(QStringLiteral("ValorTotalGer"))->AsFloat()) : 0;
    const double valor = cdsDados->RecordCount() > 0 ? cdsDados->FieldByName(QStringLiteral("Valor"))->AsFloat() : 0;
    for (const char *g : GruposWidgets) {
        const QString s = QLatin1String(g);
        nWidgetContainerLayout1.SetValor(QStringLiteral("TotalGerencial") + s, Valor2(gerencial));
        // For example, an entry of 150.00 with cost-centre lines totalling 100.00 shows 50.00; the
        // sign is dropped.
        nWidgetContainerLayout1.SetValor(QStringLiteral("TotalDiferenca") + s, Valor2(std::abs(valor - gerencial)));
        // Debit and credit totals are those of the whole run, not of the current entry.
        nWidgetContainerLayout1.SetValor(QStringLiteral("TotalDeb") + s, Valor2(std::abs(FTotalDeb)));
        nWidgetContainerLayout1.SetValor(QStringLiteral("TotalCred") + s, Valor2(std::abs(FTotalCred)));
        nWidgetContainerLayout1.SetValor(QStringLiteral("TotalLancDeb") + s, QString::number(FQtdDeb));
        nWidgetContainerLayout1.SetValor(QStringLiteral("TotalLancCred") + s, QString::number(FQtdCred));
    }
    nWidgetContainerLayout1.Alterado();
}

void TVexaDPConsultaLancamentosContabeis::InformarTotalDiferenca()
{
    // For example, debits of 1,000.00 and credits of 900.00 show 100.00 in all three groups.
    // Executar calls this only off cloud.
    for (const char *g : NconsultaLancamentos::GruposWidgets)
        nWidgetContainerLayout1.SetValor(QStringLiteral("TotalDiferencas") + QLatin1String(g),
                                         NconsultaLancamentos::Valor2(std::abs(FTotalDeb - FTotalCred)));
}

double TVexaDPConsultaLancamentosContabeis::TotalGerencialLcto(int codigoEmpresa, qint64 chave)
{
    TnTransacao leitura(nullptr, true);
    const QVariant soma = Nutildb::ConsultarSQL(QStringLiteral("select sum(VALORLCTOGER) from LCTOGER where "
                                                               "CODIGOEMPRESA = :E and CHAVELCTOCTB = :C"),
                                                {codigoEmpresa, chave})
                              .Linhas.value(0)
                              .value(0);
    leitura.Commit();
    // An entry with no LCTOGER lines gives a null sum, returned as 0.
    return soma.isNull() ? 0 : soma.toDouble();
}

QString TVexaDPConsultaLancamentosContabeis::GetTotalGerencialLcto(int codigoEmpresa, qint64 chave)
{
    return NconsultaLancamentos::Valor2(TotalGerencialLcto(codigoEmpresa, chave));
}

QJsonObject TVexaDPConsultaLancamentosContabeis::GetValoresTotalizadoresCloudAjax(int qtdRegistros, int codigoEmpresa,
                                                                                  int, const QString &chave,
                                                                                  double totalDeb, double totalCred,
                                                                                  double totalLcto)
{
    using namespace NconsultaLancamentos;
    // The key is bound as a number, never pasted into the statement.
    static const QRegularExpression numero(QStringLiteral("^\\s*-?\\d{1,18}\\s*$"));
    // Accepts 1 to 18 digits with an optional minus and surrounding spaces, such as " 1234 ",
    // which always fit in qint64; "12a" or a 19-digit key raises EnErro.
    if (!numero.match(chave).hasMatch())
        throw EnErro(QStringLiteral("Chave de lançamento inválida: ") + chave);
    const qint64 codigo = chave.trimmed().toLongLong();
    double gerencial = 0;
    // Keys generated by the last Executar come from FInternalSeq and exist only in cdsDadoGer, so
    // they are summed there, moving its cursor; any other key is summed from LCTOGER.
    if (FChavesGeradas.contains(codigo)) {
        // A generated entry of the last execution: its own cost-centre lines.
        for (cdsDadoGer->First(); !cdsDadoGer->Eof(); cdsDadoGer->Next())
            if (qint64(cdsDadoGer->FieldByName(QStringLiteral("ChaveLctoCtb"))->AsFloat()) == codigo)
                gerencial += cdsDadoGer->FieldByName(QStringLiteral("Valor"))->AsFloat();
    } else {
        gerencial = TotalGerencialLcto(codigoEmpresa, codigo);
    }
    gerencial = Nutil::RoundValor(gerencial, 2);
    QJsonObject r;
    r.insert(QStringLiteral("TotalGerCloud"), Valor2(gerencial));
    // Totals arrive in hundredths: totalLcto 15000 against a cost-centre total of 100.00 gives a
    // difference of 50.00, and totalDeb 12345 shows 123.45.
    r.insert(QStringLiteral("TotalDifGerCloud"), Valor2(std::abs(totalLcto / 100 - gerencial)));
    r.insert(QStringLiteral("TotalDebCtbCloud"), Valor2(totalDeb / 100));
    r.insert(QStringLiteral("TotDifCtbCloud"), Valor2(std::abs(totalCred - totalDeb) / 100));
    // Both counts show the same qtdRegistros.
    r.insert(QStringLiteral("QntDebCloud"), QString::number(qtdRegistros));
    r.insert(QStringLiteral("TotalCredCtbCloud"), Valor2(totalCred / 100));
    r.insert(QStringLiteral("QntCredCloud"), QString::number(qtdRegistros));
    return r;
}

void TVexaDPConsultaLancamentosContabeis::CarregarPeloDataSet(TnClientDataSet &lctos, int codigoEmpresa,
                                                              int codigoEstab, const QDate &inicio, const QDate &fim)
{
    using namespace NconsultaLancamentos;
    TMapperLancamento m;
    Nfieldmapper_u::FieldMapper().MapearFields(&lctos, m);
    for (lctos.First(); !lctos.Eof(); lctos.Next()) {
        // The progress text is refreshed for each entry read.
        FProgresso->MostrarTexto(QStringLiteral("Listando Lançamentos..."));
        cdsDados->Append();
        cdsDados->FieldByName(QStringLiteral("CodigoEmpresa"))->SetAsFloat(codigoEmpresa);
        // Stored entries show their key as the situation text; for example, key 5021 shows "5021".
        cdsDados->FieldByName(QStringLiteral("DescrisaoSituacao"))->SetAsString(QString::number(qint64(m.ChaveLctoCtb->AsFloat())));
        cdsDados->FieldByName(QStringLiteral("TipoLancamento"))->SetAsString(m.TipoLancamento->AsString());
        cdsDados->FieldByName(QStringLiteral("ChaveLctoCtb"))->SetAsFloat(m.ChaveLctoCtb->AsFloat());
        cdsDados->FieldByName(QStringLiteral("CodigoEstab"))->SetAsInteger(m.CodigoEstab->AsInteger());
        cdsDados->FieldByName(QStringLiteral("DataLancamento"))->SetValue(m.DataLctoCtb->Value());
        // Zero accounts stay unset, so the account and its looked-up name stay blank and
        // AtualizaTotal skips that side.
        if (m.ContaCtbDeb->AsFloat() != 0)
            cdsDados->FieldByName(QStringLiteral("ContaCtbDebito"))->SetAsFloat(m.ContaCtbDeb->AsFloat());
        if (m.ContaCtbCred->AsFloat() != 0)
            cdsDados->FieldByName(QStringLiteral("ContaCtbCredito"))->SetAsFloat(m.ContaCtbCred->AsFloat());
        cdsDados->FieldByName(QStringLiteral("Valor"))->SetAsFloat(m.ValorLctoCtb->AsFloat());
        cdsDados->FieldByName(QStringLiteral("CodigoHistCtb"))->SetAsInteger(m.CodigoHistCtb->AsInteger());
        cdsDados->FieldByName(QStringLiteral("Historico"))->SetAsString(SemBarras(m.ComplHist->AsString()));
        cdsDados->Post();
        AtualizaTotal();
    }

    // Cost-centre lines of the entries linked for this company, period and branch; distinct
    // removes the repeats the join with pattabelactblctoctb can produce for one entry.
    const TResultadoSQL rateios = Nutildb::ConsultarSQL(
        QStringLiteral("select distinct lcto.CHAVELCTOCTB ,lcto.CODIGOCENTROCUSTO ,lcto.NATURLCTOCTB ,lcto.VALORLCTOGER "
                       "from pattabelactblctoctb REL join LCTOGER lcto on lcto.CODIGOEMPRESA = rel.CODIGOEMPRESA and "
                       "lcto.CHAVELCTOCTB = rel.CHAVELCTOCTB join lctoctb ctb on ctb.codigoempresa = rel.CODIGOEMPRESA "
                       "and ctb.CHAVELCTOCTB = rel.CHAVELCTOCTB where rel.codigoempresa = :pCodigoempresa and "
                       "rel.PERIODO between :pDataInicial and :pDatafinal and ctb.codigoestab = :pcodigoestab"),
        {codigoEmpresa, inicio, fim, codigoEstab});
    // Each key's LCTOGER sum is queried once per call and written on every line of that key as
    // ValorTotalGer.
    QHash<qint64, double> gerenciais;
    for (const QVariantList &l : rateios.Linhas) {
        const qint64 chave = l[0].toLongLong();
        if (!gerenciais.contains(chave))
            gerenciais.insert(chave, TotalGerencialLcto(codigoEmpresa, chave));
        cdsDadoGer->Append();
        cdsDadoGer->FieldByName(QStringLiteral("CodigoEmpresa"))->SetAsInteger(codigoEmpresa);
        cdsDadoGer->FieldByName(QStringLiteral("ChaveLctoCtb"))->SetAsFloat(double(chave));
        cdsDadoGer->FieldByName(QStringLiteral("Natureza"))->SetAsString(Natureza(l[2].toInt()));
        cdsDadoGer->FieldByName(QStringLiteral("CodigoCentroCusto"))->SetAsFloat(l[1].toDouble());
        cdsDadoGer->FieldByName(QStringLiteral("Valor"))->SetAsFloat(l[3].toDouble());
        cdsDadoGer->FieldByName(QStringLiteral("ValorTotalGer"))
            ->SetAsFloat(gerenciais.value(chave));
        cdsDadoGer->Post();
    }

    // Asset lines take their rule and nature from pattabelactblcto; the case turns NATUREZA 1 into
    // "Débito" and anything else into "Crédito", as Natureza() does.
    SqlResult bens(QStringLiteral("select REL.* , case when TAB.NATUREZA = 1 then 'Débito' else 'Crédito' end NATUREZA , "
                                  "TAB.REGRAVALORLCTOCTB from pattabelactblctoctb REL join lctoctb lcto on "
                                  "lcto.CODIGOEMPRESA = rel.CODIGOEMPRESA and lcto.CHAVELCTOCTB = rel.CHAVELCTOCTB join "
                                  "pattabelactblcto TAB on REL.CODIGOEMPRESA = TAB.CODIGOEMPRESA AND REL.CONTACTB = "
                                  "TAB.CONTACTB and REL.SEQ = TAB.SEQ where rel.codigoempresa = :pCodigoempresa and "
                                  "lcto.codigoestab = :pCodigoestab and rel.PERIODO between :pDataInicial and "
                                  ":pDatafinal "),
                   {codigoEmpresa, codigoEstab, inicio, fim});
    TMapperRel r;
    Nfieldmapper_u::FieldMapper().MapearFields(bens.get(), r);
    for (bens->First(); !bens->Eof(); bens->Next()) {
        cdsDadoBem->Append();
        cdsDadoBem->FieldByName(QStringLiteral("CodigoEmpresa"))->SetAsInteger(codigoEmpresa);
        cdsDadoBem->FieldByName(QStringLiteral("ChaveLctoCtb"))->SetAsFloat(r.Chavelctoctb->AsFloat());
        cdsDadoBem->FieldByName(QStringLiteral("CodigoBem"))->SetAsFloat(r.CodigoBem->AsFloat());
        cdsDadoBem->FieldByName(QStringLiteral("TabelaCtb"))->SetAsFloat(r.ContaCtb->AsFloat());
        cdsDadoBem->FieldByName(QStringLiteral("Seq"))->SetAsInteger(r.Seq->AsInteger());
        cdsDadoBem->FieldByName(QStringLiteral("Valor"))->SetAsFloat(r.Valor->AsFloat());
        cdsDadoBem->FieldByName(QStringLiteral("Regra"))->SetAsString(r.REGRAVALORLCTOCTB->AsString());
        cdsDadoBem->FieldByName(QStringLiteral("Natureza"))->SetAsString(r.NATUREZA->AsString());
        cdsDadoBem->Post();
    }
}

void TVexaDPConsultaLancamentosContabeis::CarregarPeloServico(int codigoEmpresa, int codigoEstab, const QDate &inicio)
{
    using namespace NconsultaLancamentos;
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(codigoEmpresa);
    // Shown on each generated entry: "Não Relacionado" when the period is already accounted but
    // nothing is linked, otherwise "Não contabilizado".
    const QString situacao = periodos.PeriodoContabilizado(codigoEstab, inicio) ? QStringLiteral("Não Relacionado")
                                                                               : QStringLiteral("Não contabilizado");
    const std::unique_ptr<TVexaServicoContabilizacao> servico = TVexaFactoryContabilizacao::NovoServicoContabilizacao();
    TGrupoLancamento grupo;
    FProgresso->MostrarTexto(QStringLiteral("Serviço: Gerar Lancamentos"));
    // Fills grupo with the month's entries of the chosen entry types, by item when the company's
    // accounting type is 2.
    servico->GerarLancamentosMes(grupo, codigoEmpresa, codigoEstab, inicio,
                                 FParams.pTipoLancamento, GetContabilizaItem(codigoEmpresa),
                                 FProgresso.get());
    // Counts the service calls of the run; Executar resets it to 0.
    ++FGeracoesServico;
    FProgresso->MostrarTexto(QStringLiteral("Serviço: Gerar Lancamentos Fim"));
    for (const TVexaLancamento &l : grupo) {
        // With a rules filter, an entry none of whose assets fits a selected group is skipped and
        // takes no key.
        if (FVerificarRegra && !PodeIncluirLancamento(l))
            continue;
        // Keys run 1, 2, 3… across all branches and periods of one Executar, since only Executar
        // sets FInternalSeq to 1; for example, the third entry kept gets 3.
        const qint64 chave = FInternalSeq;
        cdsDados->Append();
        cdsDados->FieldByName(QStringLiteral("CodigoEmpresa"))->SetAsFloat(l.CodigoEmpresa);
        cdsDados->FieldByName(QStringLiteral("DescrisaoSituacao"))->SetAsString(situacao);
        cdsDados->FieldByName(QStringLiteral("TipoLancamento"))->SetAsString(l.TipoLancamento);
        cdsDados->FieldByName(QStringLiteral("ChaveLctoCtb"))->SetAsFloat(double(chave));
        cdsDados->FieldByName(QStringLiteral("CodigoEstab"))->SetAsInteger(l.CodigoEstab);
        cdsDados->FieldByName(QStringLiteral("DataLancamento"))->SetValue(l.DataLcto);
        if (l.ContaCtbDeb != 0)
            cdsDados->FieldByName(QStringLiteral("ContaCtbDebito"))->SetAsFloat(l.ContaCtbDeb);
        if (l.ContaCtbCred != 0)
            cdsDados->FieldByName(QStringLiteral("ContaCtbCredito"))->SetAsFloat(l.ContaCtbCred);
        cdsDados->FieldByName(QStringLiteral("Valor"))->SetAsFloat(l.Valor);
        // The history code is rounded to the nearest integer.
        cdsDados->FieldByName(QStringLiteral("CodigoHistCtb"))->SetAsInteger(qRound64(l.CodigoHistCtb));
        cdsDados->FieldByName(QStringLiteral("Historico"))->SetAsString(SemBarras(l.ComplHist));
        cdsDados->Post();
        AtualizaTotal();
        // This entry's cost-centre total, written on each of its lines.
        double totalGer = 0;
        for (const TVexaRateioLancamento &r : l.Rateios)
            totalGer += r.Valor;
        for (const TVexaRateioLancamento &r : l.Rateios) {
            cdsDadoGer->Append();
            cdsDadoGer->FieldByName(QStringLiteral("CodigoEmpresa"))->SetAsInteger(l.CodigoEmpresa);
            cdsDadoGer->FieldByName(QStringLiteral("ChaveLctoCtb"))->SetAsFloat(double(chave));
            cdsDadoGer->FieldByName(QStringLiteral("Natureza"))->SetAsString(Natureza(r.Natureza));
            cdsDadoGer->FieldByName(QStringLiteral("CodigoCentroCusto"))->SetAsFloat(r.CentroCusto);
            cdsDadoGer->FieldByName(QStringLiteral("Valor"))->SetAsFloat(r.Valor);
            cdsDadoGer->FieldByName(QStringLiteral("ValorTotalGer"))->SetAsFloat(totalGer);
            cdsDadoGer->Post();
        }
        for (const TVexaBemLancamento &b : l.Bens) {
            cdsDadoBem->Append();
            cdsDadoBem->FieldByName(QStringLiteral("CodigoEmpresa"))->SetAsInteger(l.CodigoEmpresa);
            cdsDadoBem->FieldByName(QStringLiteral("ChaveLctoCtb"))->SetAsFloat(double(chave));
            cdsDadoBem->FieldByName(QStringLiteral("CodigoBem"))->SetAsFloat(double(b.CodigoBem));
            cdsDadoBem->FieldByName(QStringLiteral("TabelaCtb"))->SetAsFloat(double(b.ContaCtb));
            cdsDadoBem->FieldByName(QStringLiteral("Seq"))->SetAsInteger(b.Seq);
            cdsDadoBem->FieldByName(QStringLiteral("Valor"))->SetAsFloat(b.Valor);
            // Regra is fetched before Natureza, which only reads the cache this call fills.
            cdsDadoBem->FieldByName(QStringLiteral("Regra"))
                ->SetAsString(PegarRegraContabil(l.CodigoEmpresa, b.ContaCtb, b.Seq));
            cdsDadoBem->FieldByName(QStringLiteral("Natureza"))
                ->SetAsString(PegarNaturezaRegra(l.CodigoEmpresa, b.ContaCtb, b.Seq));
            cdsDadoBem->Post();
        }
        // Marks the key as generated, so GetValoresTotalizadoresCloudAjax sums it from cdsDadoGer.
        FChavesGeradas.insert(chave);
        ++FInternalSeq;
    }
    FProgresso->MostrarTexto(QStringLiteral("Destruindo..."));
    FProgresso->MostrarTexto(QStringLiteral("Destruindo Fim..."));
}

void TVexaDPConsultaLancamentosContabeis::ProcessarEstabelecimento(int codigoEmpresa, int codigoEstab,
                                                                   TnClientDataSet &periodos)
{
    TMapperPeriodo m;
    Nfieldmapper_u::FieldMapper().MapearFields(&periodos, m);
    // The periods dataset is shared by all branches and walked from its start for each one.
    for (periodos.First(); !periodos.Eof(); periodos.Next()) {
        const QDate inicio = m.DataInicial->AsDateTime().date();
        const QDate fim = m.DataFinal->AsDateTime().date();
        SqlResult lctos(QStringLiteral("select distinct lcto.* from pattabelactblctoctb REL join lctoctb lcto on "
                                       "lcto.CODIGOEMPRESA = rel.CODIGOEMPRESA and lcto.CHAVELCTOCTB = rel.CHAVELCTOCTB "
                                       "where rel.codigoempresa = :pCodigoempresa and lcto.codigoestab = :pCodigoestab "
                                       "and rel.PERIODO between :pDataInicial and :pDatafinal "),
                        {codigoEmpresa, codigoEstab, inicio, fim});
        // A period with no linked entries is generated through the service; otherwise the stored
        // entries are read.
        if (lctos->RecordCount() == 0)
            CarregarPeloServico(codigoEmpresa, codigoEstab, inicio);
        else
            CarregarPeloDataSet(*lctos, codigoEmpresa, codigoEstab, inicio, fim);
    }
    // Under HttpExe every cdsDados row gets the running general totals. As this runs after each
    // branch, the last branch leaves the totals of the whole run on every row.
    if (Nmodos::EhHttpExe()) {
        for (cdsDados->First(); !cdsDados->Eof(); cdsDados->Next()) {
            cdsDados->Edit();
            cdsDados->FieldByName(QStringLiteral("TotalDeb"))->SetAsFloat(FTotalGeralDeb);
            cdsDados->FieldByName(QStringLiteral("TotalCred"))->SetAsFloat(FTotalGeralCred);
            cdsDados->Post();
        }
    }
}

void TVexaDPConsultaLancamentosContabeis::CarregarContas()
{
    // The chart is reloaded each run for the company, so the account lookups of cdsDados and
    // cdsLancamento resolve against it.
    cdsContas->EmptyDataSet();
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select CODIGOEMPRESA, CONTACTB, DESCRCONTA from PLANOESPEC where CODIGOEMPRESA = :pCodigoEmpresa"),
        QVariantMap{{QStringLiteral("pCodigoEmpresa"), FParams.pCodigoEmpresa}});
    for (const QVariantList &l : r.Linhas) {
        cdsContas->Append();
        cdsContas->FieldByName(QStringLiteral("CodigoEmpresa"))->SetAsFloat(l[0].toDouble());
        cdsContas->FieldByName(QStringLiteral("ContaCtb"))->SetAsFloat(l[1].toDouble());
        cdsContas->FieldByName(QStringLiteral("DescrConta"))->SetAsString(l[2].toString());
        cdsContas->Post();
    }
}

void TVexaDPConsultaLancamentosContabeis::Executar()
{
    TnDMPowerParamTab::Executar();
    for (TnClientDataSet *ds : {cdsDados, cdsLancamento, cdsDadoBem, cdsDadoGer})
        ds->EmptyDataSet();
    CarregarContas();
    // Cleared so rules and generated keys from an earlier run do not carry over.
    FDicRegras.clear();
    FChavesGeradas.clear();
    FGeracoesServico = 0;
    const std::unique_ptr<TnClientDataSet> estabs =
        Kxsfuncoes_u::CriarListaEmpresaEstab(QString::number(FParams.pCodigoEmpresa), FParams.pCodigoEstab);
    FQtdDeb = FQtdCred = 0;
    FTotalDeb = FTotalCred = FTotalGeralDeb = FTotalGeralCred = 0;
    const QString filtro = FParams.pFiltroRegras.trimmed();
    FVerificarRegra = !filtro.isEmpty();
    // For example, "1;8" selects groups 1 and 8. The test is text containment, so any filter
    // holding "3" selects group 3. With an empty filter FVerificarRegra is false and no entry is
    // checked.
    for (int g = 1; g <= 8; ++g)
        FIncluir[g] = FVerificarRegra && filtro.contains(QString::number(g));

    // On any exit, including an exception, frees the progress window and clears FCarregando.
    struct TLiberar {
        std::unique_ptr<TnProgresso> &p;
        bool &carregando;
        ~TLiberar()
        {
            p.reset();
            carregando = false;
        }
    } liberar{FProgresso, FCarregando};
    FCarregando = true;
    FProgresso = TnProgresso::Criar(nullptr);
    FProgresso->SetEhCircular(true);
    // One progress step per branch.
    FProgresso->ConfigurarProgressoTotal(estabs->RecordCount(), QStringLiteral("Processando Lançamentos..."));
    FProgresso->MostrarSimples(QStringLiteral("Processando Lançamentos..."));
    // Periods run from the first month to the last day of the final month.
    const std::unique_ptr<TnClientDataSet> periodos = Kxsfuncoes_u::GerarDataPeriodo(
        FParams.pPeriodoInicial, Nutil::EndOfTheMonth(FParams.pPeriodoFinal), 3);
    FInternalSeq = 1;
    TMapperEstab m;
    Nfieldmapper_u::FieldMapper().MapearFields(estabs.get(), m);
    // cdsLancamento is left enabled here; it is filled only after the loop.
    for (TnClientDataSet *ds : {cdsDados, cdsDadoBem, cdsDadoGer})
        ds->DisableControls();
    // Re-enables the three datasets on any exit, including an exception.
    struct TReabilitar {
        QList<TnClientDataSet *> ds;
        ~TReabilitar()
        {
            for (TnClientDataSet *d : ds)
                d->EnableControls();
        }
    } reabilitar{{cdsDados, cdsDadoBem, cdsDadoGer}};
    for (estabs->First(); !estabs->Eof(); estabs->Next()) {
        ProcessarEstabelecimento(int(m.CodigoEmpresa->AsInteger()), int(m.CodigoEstab->AsInteger()), *periodos);
        FProgresso->IncProgressoTotal(1);
        // Processes pending events between branches so the window keeps responding.
        QCoreApplication::processEvents();
    }
    // The difference widgets exist only on the desktop.
    if (!Nmodos::EhCloud())
        InformarTotalDiferenca();
    cdsLancamento->EmptyDataSet();
    // Copies every data field by name from each cdsDados row; lookup fields are skipped, since
    // they follow from the copied accounts.
    for (cdsDados->First(); !cdsDados->Eof(); cdsDados->Next()) {
        cdsLancamento->Append();
        for (int i = 0; i < cdsLancamento->FieldCount(); ++i) {
            TnField *f = cdsLancamento->Fields(i);
            if (f->FieldKind() == fkData)
                f->SetValue(cdsDados->FieldByName(f->FieldName())->Value());
        }
        cdsLancamento->Post();
    }
    // Cleared before First so that moving to the first entry refreshes the totals; the explicit
    // call refreshes them either way.
    FCarregando = false;
    cdsDados->First();
    AtualizaTotais();
}

// Web endpoint: maps the JSON arguments onto GetValoresTotalizadoresCloudAjax of the instance it
// is given.
static TnRegistroMetodoWeb GVexaTotalizadoresLancamentos(
    "TVexaDPConsultaLancamentosContabeis", "GetValoresTotalizadoresCloudAjax", [](TnDM *dm, const QJsonObject &a) {
        // Each integer is read by name, with the name also passed to JsonParaInteiro.
        const auto inteiro = [&a](const char *nome) {
            return int(NutilWeb::JsonParaInteiro(a.value(QLatin1String(nome)), QLatin1String(nome)));
        };
        // The key is accepted as a string, or as a number printed with no decimals (1234 becomes
        // "1234"); either way it then faces the regular expression.
        const QJsonValue chave = a.value(QStringLiteral("ChaveLctoCtb"));
        return static_cast<TVexaDPConsultaLancamentosContabeis *>(dm)->GetValoresTotalizadoresCloudAjax(
            inteiro("QtdRegistros"), inteiro("CodigoEmpresa"), inteiro("CodigoEstab"),
            chave.isString() ? chave.toString() : QString::number(chave.toDouble(), 'f', 0),
            a.value(QStringLiteral("TotalDeb")).toDouble(), a.value(QStringLiteral("TotalCred")).toDouble(),
            a.value(QStringLiteral("TotalLcto")).toDouble());
    });
