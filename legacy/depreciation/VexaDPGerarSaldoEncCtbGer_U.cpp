/*
 * Builds a crossed charge balance. One of four kinds pairs a first-level plan with second-level
 * codes. Executar reads the plan and its nine group masks, the second-level codes, the branches,
 * and two sums of charges: before the period and within it. It hands them all to Saldo and loads
 * the resulting lines into "nClientDataSet". The kind table below supplies every statement, so the
 * chosen kind alone decides which tables are read. The constructor binds each panel parameter to
 * an FParams field and declares the result columns that the final load fills by position.
 */
#include "VexaDPGerarSaldoEncCtbGer_U.h"

#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "VexaParametrosSaldo.h"
#include "VexaSaldoEncCtbGer.h"

#include <QVariantMap>

VEXA_REGISTRAR_PROCESSO(TVexaDPGerarSaldoEncCtbGer);

namespace {

namespace P = VexaParametrosSaldo;

// What each plan kind reads: the first-level plan, the second-level codes, the
// masks of the first level and the charges of the values.
struct TTipoPlanoCruzado {
    const char *Plano;
    const char *Alocacoes;
    const char *FiltroAlocacao;  // the second-level column of both statements
    const char *Mascaras;
    const char *Valores;         // "%1": the value column's name, "%2": the where text
    // True for the two kinds whose first level is the ledger account plan. It decides whether
    // synthetic accounts are pruned, whether CONTAIMOB is read and shown, which filter goes to
    // which level, and whether the second-level column takes the "P." or the "PC." alias.
    bool Contas;
};

// This is the first level shared by kinds 1 and 2: accounts with CONTAIMOB '1', plus those with
// CONTAIMOB '0' and TIPOCONTA 1. Its five columns are read by position. The fifth, CONTAIMOB, is
// absent from the cost centre and location plans.
const char *const PlanoContasCruzado =
    "select PE.CONTACTB CONTAPLANO ,PE.TIPOCONTA ,PE.CLASSIFCONTA CLASSIFICACAO ,PE.DESCRCONTA ,PE.CONTAIMOB from "
    "PLANOESPEC PE where PE.CODIGOEMPRESA = :pCodigoEmpresa and (PE.CONTAIMOB = '1' or (PE.CONTAIMOB = '0' and "
    "PE.TIPOCONTA = 1)) order by PE.CLASSIFCONTA, PE.TIPOCONTA, PE.CONTACTB ";

// The table is indexed by pTipoPlano minus one, so its order must stay that of the panel list: 1
// account by cost centre, 2 account by location, 3 cost centre by account, 4 location by account.
// In kinds 3 and 4 the roles swap: CONTAPLANO holds the cost centre or location and CODIGOALOCACAO
// holds the account. Each value statement returns plan code, second-level code, branch and sum,
// grouped per branch. Its having clause drops groups whose sum rounds to zero at two decimals.
const TTipoPlanoCruzado TiposPlanoCruzado[] = {
    {PlanoContasCruzado,
     "select distinct P.CODIGOCENTROCUSTO CODIGOALOCACAO ,P.CONTACTB CONTAPLANO ,C.DESCRCENTROCUSTO DESCRALOCACAO from "
     "PATRIMONIOENCCCUSTO P join CENTROCUSTO C on P.CODIGOEMPRESA = C.CODIGOEMPRESA and P.CODIGOCENTROCUSTO = "
     "C.CODIGOCENTROCUSTO where P.CODIGOEMPRESA = :pCodigoEmpresa ",
     "CODIGOCENTROCUSTO", "CFGPLANOESPEC",
     "select PC.CONTACTB CONTAPLANO ,PC.CODIGOCENTROCUSTO CODIGOALOCACAO ,PO.CODIGOESTAB ,cast(SUM(PC.VALORENCARGO) as "
     "numeric(15,2)) %1 from PATRIMONIOENCCCUSTO PC join PATRIMONIOOBJCTB PO on PC.CODIGOEMPRESA = PO.CODIGOEMPRESA and "
     "PC.CODIGOPATRIMONIOOBJCTB = PO.CODIGOPATRIMONIOOBJCTB %2 group by PO.CODIGOESTAB ,PC.CODIGOCENTROCUSTO ,PC.CONTACTB "
     "having cast(sum(PC.VALORENCARGO) as numeric(15,2)) <> 0 ",
     true},
    {PlanoContasCruzado,
     "select distinct P.CODIGOLOCALFISICO CODIGOALOCACAO ,P.CONTACTB CONTAPLANO ,C.DESCRLOCALFISICO DESCRALOCACAO from "
     "PATRIMONIOENCLFISICO P join LOCALFISICO C on P.CODIGOEMPRESA = C.CODIGOEMPRESA and P.CODIGOLOCALFISICO = "
     "C.CODIGOLOCALFISICO where P.CODIGOEMPRESA = :pCodigoEmpresa ",
     "CODIGOLOCALFISICO", "CFGPLANOESPEC",
     "select PC.CONTACTB CONTAPLANO ,PC.CODIGOLOCALFISICO CODIGOALOCACAO ,PO.CODIGOESTAB ,cast(SUM(PC.VALORENCARGO) as "
     "numeric(15,2)) %1 from PATRIMONIOENCLFISICO PC join PATRIMONIOOBJCTB PO on PC.CODIGOEMPRESA = PO.CODIGOEMPRESA "
     "and PC.CODIGOPATRIMONIOOBJCTB = PO.CODIGOPATRIMONIOOBJCTB %2 group by PO.CODIGOESTAB ,PC.CODIGOLOCALFISICO "
     ",PC.CONTACTB having cast(sum(PC.VALORENCARGO) as numeric(15,2)) <> 0 ",
     true},
    {"select PC.CODIGOCENTROCUSTO CONTAPLANO ,PC.TIPOCENTROCUSTO TIPOCONTA ,PC.CLASSIFCENTROCUSTO CLASSIFICACAO "
     ",PC.DESCRCENTROCUSTO DESCRCONTA from CENTROCUSTO PC where PC.CODIGOEMPRESA = :pCodigoEmpresa order by "
     "PC.CLASSIFCENTROCUSTO, PC.TIPOCENTROCUSTO, PC.CODIGOCENTROCUSTO ",
     "select distinct PC.CONTACTB CODIGOALOCACAO ,PG.CODIGOCENTROCUSTO CONTAPLANO ,C.DESCRCONTA DESCRALOCACAO from "
     "PATRIMONIOENCCTB PC join PATRIMONIOENCCCUSTO PG on PC.CODIGOEMPRESA = PG.CODIGOEMPRESA and "
     "PC.CODIGOPATRIMONIOOBJCTB = PG.CODIGOPATRIMONIOOBJCTB and PC.CONTACTB = PG.CONTACTB join PLANOESPEC C on "
     "PC.CODIGOEMPRESA = C.CODIGOEMPRESA and PC.CONTACTB = C.CONTACTB where PC.CODIGOEMPRESA = :pCodigoEmpresa ",
     "CONTACTB", "CFGCENTROCUSTO",
     "select PC.CODIGOCENTROCUSTO CONTAPLANO ,PC.CONTACTB CODIGOALOCACAO ,PO.CODIGOESTAB ,cast(SUM(PC.VALORENCARGO) as "
     "numeric(15,2)) %1 from PATRIMONIOENCCCUSTO PC join PATRIMONIOOBJCTB PO on PC.CODIGOEMPRESA = PO.CODIGOEMPRESA and "
     "PC.CODIGOPATRIMONIOOBJCTB = PO.CODIGOPATRIMONIOOBJCTB %2 group by PO.CODIGOESTAB ,PC.CONTACTB ,PC.CODIGOCENTROCUSTO "
     "having cast(sum(PC.VALORENCARGO) as numeric(15,2)) <> 0 ",
     false},
    {"select PC.CODIGOLOCALFISICO CONTAPLANO ,PC.TIPOLOCALFISICO TIPOCONTA ,PC.CLASSIFLOCALFISICO CLASSIFICACAO "
     ",PC.DESCRLOCALFISICO DESCRCONTA from LOCALFISICO PC where PC.CODIGOEMPRESA = :pCodigoEmpresa order by "
     "PC.CLASSIFLOCALFISICO, PC.TIPOLOCALFISICO, PC.CODIGOLOCALFISICO ",
     "select distinct PC.CONTACTB CODIGOALOCACAO ,PG.CODIGOLOCALFISICO CONTAPLANO ,C.DESCRCONTA DESCRALOCACAO from "
     "PATRIMONIOENCCTB PC join PATRIMONIOENCLFISICO PG on PC.CODIGOEMPRESA = PG.CODIGOEMPRESA and "
     "PC.CODIGOPATRIMONIOOBJCTB = PG.CODIGOPATRIMONIOOBJCTB and PC.CONTACTB = PG.CONTACTB join PLANOESPEC C on "
     "PC.CODIGOEMPRESA = C.CODIGOEMPRESA and PC.CONTACTB = C.CONTACTB where PC.CODIGOEMPRESA = :pCodigoEmpresa ",
     "CONTACTB", "CFGLOCALFISICO",
     "select PC.CODIGOLOCALFISICO CONTAPLANO ,PC.CONTACTB CODIGOALOCACAO ,PO.CODIGOESTAB ,cast(SUM(PC.VALORENCARGO) as "
     "numeric(15,2)) %1 from PATRIMONIOENCLFISICO PC join PATRIMONIOOBJCTB PO on PC.CODIGOEMPRESA = PO.CODIGOEMPRESA "
     "and PC.CODIGOPATRIMONIOOBJCTB = PO.CODIGOPATRIMONIOOBJCTB %2 group by PO.CODIGOESTAB ,PC.CONTACTB "
     ",PC.CODIGOLOCALFISICO having cast(sum(PC.VALORENCARGO) as numeric(15,2)) <> 0 ",
     false},
};

} // namespace

// Declares the panel, with the plan kind defaulting to 1. The eleven result columns are filled by
// position in Executar, so adding or moving one means changing that load too. The index sorts by
// ID, then classification, second-level code, branch and type.
TVexaDPGerarSaldoEncCtbGer::TVexaDPGerarSaldoEncCtbGer(QObject *parent)
    : TnDMPowerParamInterno(
          {.Caption = QStringLiteral("Gerar Saldo Encargo - Contábil/Gerencial"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("Processos"),
                      .Caption = QStringLiteral("Gerar Saldo Encargo - Contábil/Gerencial"),
                      .Menu = false,
                      .Direito = false}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa, P::EMPRESA),
                          Nparametros::Selecao(&FParams.pCodigoPatrimonio, P::ITENS),
                          Nparametros::Filiais(&FParams.pCodigoEstab, P::FILIAIS),
                          Nparametros::Selecao(&FParams.pContaCtb, P::CONTAS),
                          Nparametros::Selecao(&FParams.pCodigoCentroCusto,
                                               {.Alias = QStringLiteral("pCodigoCentroCusto"),
                                                .Dicionario = QStringLiteral("CodigoCentroCusto"),
                                                .CampoLookup = QStringLiteral("CODIGOCENTROCUSTO")}),
                          Nparametros::Selecao(&FParams.pCodigoLocalFisico,
                                               {.Alias = QStringLiteral("pCodigoLocalFisico"),
                                                .Dicionario = QStringLiteral("CodigoLocalFisico"),
                                                .CampoLookup = QStringLiteral("CODIGOLOCALFISICO")}),
                          Nparametros::DataInicial(&FParams.pDataInicial, P::DATA_INICIAL),
                          Nparametros::DataFinal(&FParams.pDataFinal, P::DATA_FINAL),
                          Nparametros::Escolha(&FParams.pRelacionarEstab, P::RELACIONAR_ESTAB),
                          Nparametros::SimNao(&FParams.pTotalizarSintetica, P::TOTALIZAR_SINTETICA),
                          Nparametros::SimNao(&FParams.pListarContasMovimentoZero,
                                              P::ListarMovimentoZero(QStringLiteral("pListarContasMovimentoZero"))),
                          Nparametros::Escolha(&FParams.pTipoPlano,
                                               {.Alias = QStringLiteral("pTipoPlano"),
                                                .Caption = QStringLiteral("Tipo de Mescla para Planos"),
                                                .Lista = QStringLiteral(
                                                    "Contábil X Centro de Custo=1;Contábil X Local Físico=2;Centro de "
                                                    "Custo X Contábil=3;Local Físico X Contábil=4;"),
                                                .Padrao = QStringLiteral("1"),
                                                .Dica = QStringLiteral("Informe o tipo de agrupamento dos planos")})},
           .TransacaoPropria = true,
           .Resultados = {{.Nome = QStringLiteral("nClientDataSet"),
                           .Colunas = {{.Nome = QStringLiteral("ContaPlano"), .Tipo = ftLargeint,
                                        .Rotulo = QStringLiteral("Código")},
                                       {.Nome = QStringLiteral("TipoConta"), .Tipo = ftSmallint,
                                        .Rotulo = QStringLiteral("Tipo")},
                                       {.Nome = QStringLiteral("Classificacao"), .Tamanho = 30,
                                        .Rotulo = QStringLiteral("Classificação")},
                                       {.Nome = QStringLiteral("DescrConta"), .Tamanho = 50,
                                        .Rotulo = QStringLiteral("Descrição")},
                                       {.Nome = QStringLiteral("CONTAIMOB"), .Tamanho = 1,
                                        .Rotulo = QStringLiteral("Conta Imobilizado")},
                                       {.Nome = QStringLiteral("ID"), .Tipo = ftInteger, .Visivel = false},
                                       {.Nome = QStringLiteral("CodigoAlocacao"), .Tipo = ftFloat,
                                        .Rotulo = QStringLiteral("Código Alocação"), .Formato = QStringLiteral("0")},
                                       {.Nome = QStringLiteral("CodigoEstab"), .Tipo = ftSmallint,
                                        .Rotulo = QStringLiteral("Filial")},
                                       {.Nome = QStringLiteral("SaldoAnterior"), .Tipo = ftFloat,
                                        .Rotulo = QStringLiteral("Saldo Anterior"),
                                        .Formato = QStringLiteral("#,##0.00")},
                                       {.Nome = QStringLiteral("Movimento"), .Tipo = ftFloat,
                                        .Rotulo = QStringLiteral("Movimento"), .Formato = QStringLiteral("#,##0.00")},
                                       {.Nome = QStringLiteral("SaldoAtual"), .Tipo = ftFloat,
                                        .Rotulo = QStringLiteral("Saldo Atual"),
                                        .Formato = QStringLiteral("#,##0.00")}},
                           .Indice = QStringLiteral("ID;CLASSIFICACAO;CODIGOALOCACAO;CODIGOESTAB;TIPOCONTA")}}},
          parent)
{
}

TVexaDPGerarSaldoEncCtbGer::~TVexaDPGerarSaldoEncCtbGer() = default;

void TVexaDPGerarSaldoEncCtbGer::Executar()
{
    using namespace VexaSaldoEncCtbGer;
    // The base step runs before any FParams field is read below.
    TnDMPowerParamInterno::Executar();
    // qBound keeps the kind inside the table: 0 picks kind 1 and 7 picks kind 4. For example, a
    // choice of 3 reads entry 2, cost centre by account.
    const TTipoPlanoCruzado &tipo = TiposPlanoCruzado[qBound(1, FParams.pTipoPlano, 4) - 1];
    // The first-level filter follows the plan read first. It is the account filter for kinds 1 and
    // 2, the cost centre filter for kind 3 and the location filter for kind 4.
    const QString filtroPrimeiro = (tipo.Contas ? FParams.pContaCtb
                                    : FParams.pTipoPlano == 3 ? FParams.pCodigoCentroCusto
                                                              : FParams.pCodigoLocalFisico)
                                       .trimmed();
    // The second-level filter is the other dimension: cost centres for kind 1, locations for kind
    // 2 and accounts for kinds 3 and 4.
    const QString filtroSegundo = (!tipo.Contas ? FParams.pContaCtb
                                   : FParams.pTipoPlano == 1 ? FParams.pCodigoCentroCusto
                                                             : FParams.pCodigoLocalFisico)
                                      .trimmed();
    // Only the company is bound for the plan, mask, second-level and branch statements; the period
    // is bound only for the values.
    const QVariantMap empresa{{QStringLiteral("pCodigoEmpresa"), FParams.pCodigoEmpresa}};

    std::vector<TPlano> plano;
    // Columns are read by position. The fifth, CONTAIMOB, exists only in the account plan, so the
    // other kinds store an empty string.
    for (TLeitorSQL r(QLatin1String(tipo.Plano), empresa); r.Proxima();)
        plano.push_back({r.Inteiro(0), int(r.Inteiro(1)), r.Texto(2), r.Texto(3),
                         tipo.Contas ? r.Texto(4) : QString()});
    // Pruning runs only on the account plan, and before the filter.
    if (tipo.Contas)
        plano = PodarSinteticas(plano);
    // The trimmed first-level filter is applied to the plan already read, not inside its
    // statement.
    plano = FiltrarPlano(plano, filtroPrimeiro);

    QStringList mascaras;
    // Masks come from the first level's configuration table: CFGPLANOESPEC for kinds 1 and 2,
    // CFGCENTROCUSTO for 3, CFGLOCALFISICO for 4. Each row read adds its nine masks in column
    // order, so with no row for the company the list stays empty.
    for (TLeitorSQL r(QStringLiteral("select MASCGRUPO1, MASCGRUPO2, MASCGRUPO3, MASCGRUPO4, MASCGRUPO5, MASCGRUPO6, "
                                     "MASCGRUPO7, MASCGRUPO8, MASCGRUPO9 from ")
                          + QLatin1String(tipo.Mascaras) + QStringLiteral(" where CODIGOEMPRESA = :pCodigoEmpresa"),
                      empresa);
         r.Proxima();)
        for (int i = 0; i < 9; ++i)
            mascaras << r.Texto(i);

    // The second-level statements alias their table differently: kinds 1 and 2 use "P." and kinds
    // 3 and 4 use "PC.". So kind 1 filters on P.CODIGOCENTROCUSTO and kind 3 on PC.CONTACTB.
    const QString colunaSegundo = QLatin1String(tipo.Contas ? "P." : "PC.") + QLatin1String(tipo.FiltroAlocacao);
    std::vector<TAlocacao> alocacoes;
    // The filter text is appended after the company condition. Each row is stored with column 1,
    // the plan code, before column 0, the second-level code.
    for (TLeitorSQL r(QLatin1String(tipo.Alocacoes) + Nutilinclusao::FilterInterval(colunaSegundo, filtroSegundo),
                      empresa);
         r.Proxima();)
        alocacoes.push_back({r.Inteiro(1), r.Inteiro(0), r.Texto(2)});

    std::vector<int> filiais;
    // Branches come from ESTAB for the company, narrowed by the branch filter and sorted by code.
    for (TLeitorSQL r(QStringLiteral("select CODIGOESTAB from ESTAB where CODIGOEMPRESA = :pCodigoEmpresa")
                          + Nutilinclusao::FilterInterval(QStringLiteral("CODIGOESTAB"), FParams.pCodigoEstab.trimmed())
                          + QStringLiteral(" order by 1"),
                      empresa);
         r.Proxima();)
        filiais.push_back(int(r.Inteiro(0)));

    // The values of the chosen second-level codes, branches and items.
    const QString filtros =
        Nutilinclusao::FilterInterval(QStringLiteral("PC.") + QLatin1String(tipo.FiltroAlocacao), filtroSegundo)
        + Nutilinclusao::FilterInterval(QStringLiteral("PO.CODIGOESTAB"), FParams.pCodigoEstab.trimmed())
        + Nutilinclusao::FilterInterval(QStringLiteral("PC.CODIGOPATRIMONIOOBJCTB"), FParams.pCodigoPatrimonio.trimmed());
    const QVariantMap periodo{{QStringLiteral("pCodigoEmpresa"), FParams.pCodigoEmpresa},
                              {QStringLiteral("pDataInicial"), FParams.pDataInicial},
                              {QStringLiteral("pDataFinal"), FParams.pDataFinal}};
    // coluna names the sum's column through %1, and datas completes the condition on
    // PC.DATAINICIAL. The filters for second-level code, branch and item follow it as the rest of
    // the where text in %2. pDataFinal is removed from the bound values when the statement does
    // not name it, so the balance-before statement gets only the company and the start date.
    const auto valores = [&](const char *coluna, const char *datas) {
        std::vector<TValor> v;
        const QString onde = QStringLiteral("where PC.CODIGOEMPRESA = :pCodigoEmpresa and PC.DATAINICIAL ")
                           + QLatin1String(datas) + filtros;
        QVariantMap usados = periodo;
        if (!onde.contains(QLatin1String(":pDataFinal")))
            usados.remove(QStringLiteral("pDataFinal"));
        for (TLeitorSQL r(QString::fromLatin1(tipo.Valores).arg(QLatin1String(coluna), onde), usados); r.Proxima();)
            v.push_back({r.Inteiro(0), r.Inteiro(1), int(r.Inteiro(2)), Currency::FromDouble(r.Real(3))});
        return v;
    };
    // Take a period of 01/01 to 31/01. A charge dated 15/12 counts here, and one dated 31/01
    // counts in the movement below, since between includes both ends.
    const std::vector<TValor> anteriores = valores("SALDOANTERIOR", "< :pDataInicial");
    const std::vector<TValor> movimentos = valores("MOVIMENTO", "between :pDataInicial and :pDataFinal");

    // Saldo joins plan, masks, second-level codes, branches and both sums, with the branch mode,
    // the synthetic totals and the zero listing as options.
    const std::vector<TLinha> linhas =
        Saldo(plano, alocacoes, mascaras, filiais, anteriores, movimentos,
              {.Modo = FParams.pRelacionarEstab, .Totalizar = FParams.pTotalizarSintetica,
               .ListarZero = FParams.pListarContasMovimentoZero});

    auto *ds = qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("nClientDataSet")));
    ds->DisableControls();
    // CONTAIMOB is shown only for account kinds; for kinds 3 and 4 its cells are loaded null.
    ds->FieldByName(QStringLiteral("CONTAIMOB"))->Visible = tipo.Contas;
    ds->IniciarCarga();
    // Values follow the declared column order. CodigoAlocacao is null on lines without a
    // second-level code, and a double otherwise to match its ftFloat column. The three amounts go
    // from Currency to double.
    for (const TLinha &l : linhas)
        ds->CarregarLinha({l.ContaPlano, l.TipoConta, l.Classificacao, l.DescrConta,
                           tipo.Contas ? QVariant(l.ContaImob) : QVariant(),
                           l.ID, l.TemAlocacao ? QVariant(double(l.CodigoAlocacao)) : QVariant(), l.Estab,
                           l.SaldoAnterior.ToDouble(), l.Movimento.ToDouble(), l.SaldoAtual.ToDouble()});
    ds->FinalizarCarga();
    ds->EnableControls();
}
