/*
 * Queries a company's items in one of two modes: active, meaning not written off up to the last
 * date, or written off within the period. The results fill a list plus three tab datasets:
 * write-offs, cost-centre allocations and physical-location allocations. Consultar stores the
 * parameters in FConsulta, empties and freezes all four datasets, and then runs CarregarAtivos or
 * CarregarBaixados. Each of those builds one statement with SqlItens and streams its rows through
 * CarregarItens into the list via TGravadorItens. CarregarInferiores then fills the tabs for the
 * codes listed. SQL conditions come from GetFiltroParams, while the description filter is applied
 * in code. Tabs are made once, and only for the levels the company uses.
 */
#include "VexaDPConsultaItem_U.h"

#include "EnParam.h"
#include "NutilSQL.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TResultadoSQL.h"
#include "TnClientDataSet.h"
#include "TnDMControleEstab.h"
#include "TnDeclaracaoProcesso.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"

#include <QHash>
#include <QKeyCombination>
#include <cmath>
#include <functional>
#include <tuple>

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaItem);

namespace {

// Display format shared by the money columns of the list and the tabs.
const QString FormatoValorItem = QStringLiteral("#,##0.00");

// The item's entry number leads the list and each tab below it, the number
// that opens "Nro Lcto/Item/Adição/Descrição": it tells apart two equal rows
// of a tab and joins the tabs' files to the items'.
TnColunaResultado ChaveItem()
{
    return Ncolunas::Coluna("CodigoPatrimonioObjCtb", ftLargeint, "Nro Lcto");
}

QList<TnResultado> ResultadosItem()
{
    // The list's column order here need not match TGravadorItens, which finds each field by name.
    // Each tab's Indice sets its row order: write-offs by sequence, allocations by level code then
    // date.
    return {{.Nome = QStringLiteral("nClientDataSet"),
             .Colunas = {ChaveItem(),
                         Ncolunas::Coluna("ApelidoEstab", ftString, "Filial", 10),
                         Ncolunas::Oculta("ContaCtb", ftString, 20),
                         Ncolunas::Coluna("DescrConta", ftString, "Conta Contábil", 50),
                         Ncolunas::Coluna("ItemAdicDescr", ftString, "Nro Lcto/Item/Adição/Descrição", 60),
                         Ncolunas::Coluna("DataLctoPat", ftDate, "Data Aquisição"),
                         Ncolunas::Coluna("TaxaEncargo", ftFloat, "Taxa Encargo", 0, FormatoValorItem),
                         Ncolunas::Coluna("ValorPatrimonio", ftFloat, "Valor Patrimônio", 0, FormatoValorItem),
                         Ncolunas::Coluna("Quantidade", ftInteger, "Quantidade"),
                         Ncolunas::Coluna("Encargos", ftFloat, "Encargos", 0, FormatoValorItem),
                         Ncolunas::Coluna("ValorResidual", ftFloat, "Valor Residual", 0, FormatoValorItem),
                         Ncolunas::Oculta("CodigoPatrimonioObj", ftLargeint),
                         Ncolunas::Oculta("NumeroItem", ftLargeint),
                         Ncolunas::Oculta("NumeroAdicao", ftInteger),
                         Ncolunas::Oculta("ClassifConta", ftString, 30),
                         Ncolunas::Oculta("TipoConta", ftInteger),
                         Ncolunas::Oculta("DescrPatrimonio", ftString, 300),
                         Ncolunas::Oculta("TipoBaixa", ftInteger),
                         Ncolunas::Oculta("DataBaixa", ftDate),
                         Ncolunas::Oculta("ValorEncargoPeriodo", ftFloat),
                         Ncolunas::Oculta("BaixaParcial", ftBoolean),
                         Ncolunas::Oculta("ValorBaixa", ftFloat),
                         Ncolunas::Oculta("QuantidadeBaixa", ftInteger),
                         Ncolunas::Coluna("NumeroChap", ftString, "Número Chapeira", 15),
                         Ncolunas::Oculta("SumariaBaixa", ftString, 100)}},
            {.Nome = QStringLiteral("cdsBaixa"),
             .Colunas = {ChaveItem(),
                         Ncolunas::Coluna("Baixa", ftSmallint, "Baixa"),
                         Ncolunas::Coluna("TipoBaixa", ftSmallint, "Tipo Baixa"),
                         Ncolunas::Coluna("DataBaixa", ftDate, "Data Baixa"),
                         Ncolunas::Coluna("ValorBaixa", ftFloat, "Valor Baixa", 0, FormatoValorItem),
                         Ncolunas::Coluna("QuantidadeBaixa", ftInteger, "Quantidade")},
             .Indice = QStringLiteral("Baixa")},
            {.Nome = QStringLiteral("cdsCCusto"),
             .Colunas = {ChaveItem(),
                         Ncolunas::Oculta("CodigoCentroCusto", ftLargeint),
                         Ncolunas::Coluna("CentroCusto", ftString, "Centro Custo", 20),
                         Ncolunas::Coluna("DataLctoPat", ftDate, "Data"),
                         Ncolunas::Coluna("ValorPatrimonio", ftFloat, "Valor Patrimônio", 0, FormatoValorItem),
                         Ncolunas::Coluna("Quantidade", ftInteger, "Quantidade")},
             .Indice = QStringLiteral("CodigoCentroCusto;DataLctoPat")},
            {.Nome = QStringLiteral("cdsLFisico"),
             .Colunas = {ChaveItem(),
                         Ncolunas::Oculta("CodigoLocalFisico", ftLargeint),
                         Ncolunas::Coluna("LocalFisico", ftString, "Local Físico", 20),
                         Ncolunas::Coluna("DataLctoPat", ftDate, "Data"),
                         Ncolunas::Coluna("ValorPatrimonio", ftFloat, "Valor Patrimônio", 0, FormatoValorItem),
                         Ncolunas::Coluna("Quantidade", ftInteger, "Quantidade")},
             .Indice = QStringLiteral("CodigoLocalFisico;DataLctoPat")}};
}

// A number-plate inclusion text ("P-0001;P-0003..P-0009") as a condition on a
// text column: values and ranges as text literals.
QString FiltroChapeira(const QString &coluna, const QString &texto)
{
    // Splits the text on ';' and drops blank entries. An "a..b" entry becomes a between condition;
    // single values gather into one in-list placed first. Everything is OR-ed in parentheses after
    // " and ". Example: "P-0001;P-0003..P-0009" gives " and (col in (v1) or col between v3 and
    // v9)", each value passed through ValorParaFiltro.
    QStringList valores, condicoes;
    for (const QString &item : texto.split(QLatin1Char(';'))) {
        const QString v = item.trimmed();
        if (v.isEmpty())
            continue;
        const qsizetype faixa = v.indexOf(QStringLiteral(".."));
        // The test is > 0, not >= 0, so an entry starting with ".." has no lower bound and is kept
        // as a single value.
        if (faixa > 0)
            condicoes << coluna + QStringLiteral(" between ") + Nutil::ValorParaFiltro(v.left(faixa).trimmed())
                             + QStringLiteral(" and ") + Nutil::ValorParaFiltro(v.mid(faixa + 2).trimmed());
        else
            valores << Nutil::ValorParaFiltro(v);
    }
    if (!valores.isEmpty())
        condicoes.prepend(coluna + QStringLiteral(" in (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // An all-blank text gives an empty string and adds no condition.
    return condicoes.isEmpty() ? QString() : QStringLiteral(" and (") + condicoes.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// One item read, as it is appended to the list.
struct TItemLido {
    qint64 Codigo = 0;
    // The account number; it is also written as text into ContaCtb.
    qint64 Conta = 0;
    int Estab = 0;
    // The header code, CODIGOPATRIMONIOOBJ.
    qint64 Objeto = 0;
    qint64 NumeroItem = 0;
    int Adicao = 0;
    QDate DataLcto; // the header's
    double Taxa = 0;
    double ValorPatrimonio = 0;
    // ValorPatrimonio rounded to two places; only the active list sets it, and only the active
    // list shows it.
    double Valor = 0;
    int Quantidade = 0;
    // Charges summed up to the last date plus the item's stored accumulated charge.
    double Encargos = 0;
    double Residual = 0;
    // The part of the charges whose DATAINICIAL falls on or after the first date.
    double EncargoPeriodo = 0;
    QString DescrConta, ClassifConta, Descricao, Chapeira, Sumaria;
    int TipoConta = 0;
    bool BaixaParcial = false;
    double ValorBaixa = 0;
    int QuantidadeBaixa = 0;
    int TipoBaixa = 0;
    QDate DataBaixa;
};

} // namespace

TVexaDPConsultaItem::TVexaDPConsultaItem(QObject *parent)
    : TnDMPowerParamTab(
          {.Caption = QStringLiteral("Consulta dos Itens"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\30 Consultas"),
                      .Caption = QStringLiteral("Itens"),
                      .Ordem = 20,
                      .Atalho = QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_F6).toCombined()}},
           .Parametros =
               {Nparametros::Empresa(&FParams.pCodigoEmpresa, {.Caption = QStringLiteral("Empresa"),
                                                               .Dicionario = QStringLiteral("CodigoEmpresa")}),
                Nparametros::Escolha(&FParams.pItem, {.Alias = QStringLiteral("pItem"),
                                                      .Caption = QStringLiteral("Itens"),
                                                      .Requerido = true,
                                                      .Lista = QStringLiteral("Ativos=1;Baixados=2"),
                                                      .Padrao = QStringLiteral("1")}),
                Nparametros::DataInicial(&FParams.pDataInicial), Nparametros::DataFinal(&FParams.pDataFinal),
                Nparametros::Selecao(&FParams.pCodigoEstab, {.Alias = QStringLiteral("pCodigoEstab"),
                                                             .Caption = QStringLiteral("Filial"),
                                                             .Dicionario = QStringLiteral("CODIGOESTAB")}),
                Nparametros::Selecao(&FParams.pContaCtb, {.Alias = QStringLiteral("pContaCtb"),
                                                          .Caption = QStringLiteral("Conta Contábil"),
                                                          .Dicionario = QStringLiteral("CONTACTB")}),
                Nparametros::Texto(&FParams.pCodigoPessoa,
                                   {.Alias = QStringLiteral("pCodigoPessoa"), .Caption = QStringLiteral("Fornecedor")}),
                Nparametros::Texto(&FParams.pNotaFiscal,
                                   {.Alias = QStringLiteral("pNotaFiscal"), .Caption = QStringLiteral("Número NF")}),
                Nparametros::Numero(&FParams.pValorPatMin,
                                    {.Alias = QStringLiteral("pValorPatMin"),
                                     .Caption = QStringLiteral("Valor Mínimo"),
                                     .Dica = QStringLiteral("Informe o valor mínimo para filtrar o movimento"),
                                     .Dicionario = QStringLiteral("DICVALOR")}),
                Nparametros::Numero(&FParams.pValorPatMax,
                                    {.Alias = QStringLiteral("pValorPatMax"),
                                     .Caption = QStringLiteral("Valor Máximo"),
                                     .Dica = QStringLiteral("Informe o valor máximo para filtrar o movimento"),
                                     .Dicionario = QStringLiteral("DICVALOR")}),
                Nparametros::Texto(&FParams.pChapeira, {.Alias = QStringLiteral("pChapeira"),
                                                        .Caption = QStringLiteral("Número Chapeira")}),
                Nparametros::Texto(
                    &FParams.pDescricao,
                    {.Alias = QStringLiteral("pDescricao"),
                     .Caption = QStringLiteral("Descrição"),
                     .Dica = QStringLiteral("Informe um texto para pesquisar nas descrições dos itens")})},
           .Resultados = ResultadosItem()},
          parent),
      cdsBaixa(qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsBaixa")))),
      cdsCCusto(qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsCCusto")))),
      cdsLFisico(qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsLFisico"))))
{
    CaptionGrid = QStringLiteral("Itens");
    SetDBGridOrdenar(true);
    SetDBGridReadOnly(true);
    SetPesquisa(true);
    nDBGrid.AutoSizeField = QStringLiteral("ItemAdicDescr");
    // A partly written-off item is shown in red.
    nDBGrid.EstiloLinha = [](TnClientDataSet *ds) {
        return ds->FieldByName(QStringLiteral("BaixaParcial"))->AsBoolean() ? elBaixado : elNormal;
    };
    for (TnClientDataSet *ds : {nClientDataSet, cdsBaixa, cdsCCusto, cdsLFisico})
        ds->SetLogChanges(false);
}

TVexaDPConsultaItem::~TVexaDPConsultaItem() = default;

void TVexaDPConsultaItem::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    // Runs after the base configuration, so CriarAbas reads the company selected at that point.
    CriarAbas();
}

void TVexaDPConsultaItem::CriarAbas()
{
    // Both DepoisConfigurar and Executar call this, so the tabs are built once, by the company
    // selected at that first call.
    if (CountTabs() > 0)
        return;
    // The write-offs, and the allocations of the levels the selected company uses.
    const int empresa = int(Selecao().CodigoEmpresa());
    const std::tuple<const char *, TnClientDataSet *, const char *> abas[] = {
        {"Baixas", cdsBaixa, nullptr},
        {"Centros de Custo", cdsCCusto, "UtilCentroCusto"},
        {"Locais Físicos", cdsLFisico, "UtilLocalFisico"}};
    for (const auto &[caption, ds, uso] : abas) {
        // Establishment 1's flag decides for the allocation levels; write-offs have no flag, so
        // their tab is never skipped.
        if (uso && !ControleEstab().AsBoolean(empresa, 1, QLatin1String(uso)))
            continue;
        TnTabProcesso *aba = CriarTab(QString::fromUtf8(caption));
        aba->FDBGrid.DataSet = ds;
        // Each tab's rows join to the list by the item code.
        aba->FDBGrid.ColunasChave = {QStringLiteral("CodigoPatrimonioObjCtb")};
        SetDBGridOrdenar(true);
        SetDBGridReadOnly(true);
    }
}

// Builds the conditions from FConsulta, not FParams, so a Consultar call made with its own
// parameters is filtered by those. Each piece starts with a line break and is appended after the
// statement's where; blank texts add nothing.
QString TVexaDPConsultaItem::GetFiltroParams() const
{
    QString filtro;
    const auto intervalo = [&](const QString &texto, const char *coluna) {
        if (!texto.trimmed().isEmpty())
            filtro += QLatin1Char('\n') + Nutilinclusao::FilterInterval(QLatin1String(coluna), texto.trimmed());
    };
    intervalo(FConsulta.pCodigoEstab, "P.CODIGOESTAB");
    intervalo(FConsulta.pNotaFiscal, "P.NUMERONF");
    if (!FConsulta.pChapeira.trimmed().isEmpty())
        filtro += QLatin1Char('\n') + FiltroChapeira(QStringLiteral("o.NUMEROCHAP"), FConsulta.pChapeira);
    intervalo(FConsulta.pContaCtb, "P.CONTACTB");
    intervalo(FConsulta.pCodigoPessoa, "P.CODIGOPESSOA");
    // A NaN amount stands for an empty bound, while 0 is a real bound.
    if (!std::isnan(FConsulta.pValorPatMin))
        filtro += QStringLiteral("\n and P.VALORPATRIMONIO >= ") + Nutil::ValorParaFiltro(FConsulta.pValorPatMin);
    if (!std::isnan(FConsulta.pValorPatMax))
        filtro += QStringLiteral("\n and P.VALORPATRIMONIO <= ") + Nutil::ValorParaFiltro(FConsulta.pValorPatMax);
    return filtro;
}

// A blank search accepts every description; otherwise it is a case-insensitive substring match. It
// runs in code on each row read, so it does not narrow the SQL.
bool TVexaDPConsultaItem::DescricaoAceita(const QString &descricao) const
{
    const QString procurado = FConsulta.pDescricao.trimmed();
    return procurado.isEmpty() || descricao.contains(procurado, Qt::CaseInsensitive);
}

void TVexaDPConsultaItem::Executar()
{
    TnDMPowerParamTab::Executar();
    // A run without a form (vexa-job) has the form's tabs, so that its
    // reports are those a form prints, named after them.
    CriarAbas();
    // Runs with the form's own parameters.
    Consultar(FParams);
}

void TVexaDPConsultaItem::Consultar(const TParams &consulta)
{
    FConsulta = consulta;
    // True while a load is in progress; the guard below resets it.
    FEmExecucao = true;
    SetTemAlteracao(false);
    // Declared before retomar, so it outlives the guard and the guard's reference stays valid
    // while it unwinds.
    const QList<TnClientDataSet *> datasets{nClientDataSet, cdsBaixa, cdsCCusto, cdsLFisico};
    for (TnClientDataSet *ds : datasets) {
        ds->DisableControls();
        ds->EmptyDataSet();
    }
    // Re-enables and rewinds all four datasets and clears FEmExecucao, even if a load throws.
    struct TRetomar {
        TVexaDPConsultaItem *Dp;
        const QList<TnClientDataSet *> &Datasets;
        ~TRetomar()
        {
            for (TnClientDataSet *ds : Datasets) {
                ds->EnableControls();
                ds->First();
            }
            Dp->FEmExecucao = false;
        }
    } retomar{this, datasets};
    // Any pItem other than 2 loads the active list.
    if (FConsulta.pItem == 2)
        CarregarBaixados();
    else
        CarregarAtivos();
}

namespace {

// Loads the items read into the list, each value into its field's column.
class TGravadorItens {
public:
    // Maps each value position to its field's column index once, so Gravar fills a full row by
    // index. The names must stay in the order of the valores array in Gravar. IniciarCarga and
    // FinalizarCarga bracket the load over the object's lifetime.
    explicit TGravadorItens(TnClientDataSet *ds) : FDs(ds)
    {
        FDs->IniciarCarga();
        for (const char *nome : {"CodigoPatrimonioObjCtb", "ApelidoEstab", "ContaCtb", "DescrConta", "ItemAdicDescr",
                                 "DataLctoPat", "TaxaEncargo", "ValorPatrimonio", "Quantidade", "Encargos",
                                 "ValorResidual", "CodigoPatrimonioObj", "NumeroItem", "NumeroAdicao", "ClassifConta",
                                 "TipoConta", "DescrPatrimonio", "TipoBaixa", "DataBaixa", "ValorEncargoPeriodo",
                                 "BaixaParcial", "ValorBaixa", "QuantidadeBaixa", "NumeroChap", "SumariaBaixa"}) {
            const TnField *campo = ds->FieldByName(QLatin1String(nome));
            int coluna = 0;
            // Finds the field's position by comparing field objects.
            while (ds->Fields(coluna) != campo)
                ++coluna;
            FColunas << coluna;
        }
    }
    ~TGravadorItens() { FDs->FinalizarCarga(); }

    // baixados chooses what is filled. The written-off list gets the write-off fields and puts the
    // plate into the description; the active list gets the plate column instead. Example: item 3,
    // number 1, addition 0, "Estante" gives ItemAdicDescr "3 / 1 / 0 / Estante".
    void Gravar(const TItemLido &i, const QString &apelido, bool baixados)
    {
        const QVariant valores[] = {
            i.Codigo,
            apelido,
            QString::number(i.Conta),
            QString(QString::number(i.Conta) + QLatin1Char('-') + i.DescrConta),
            QString(QString::number(i.Codigo) + QStringLiteral(" / ") + QString::number(i.NumeroItem)
                    + QStringLiteral(" / ") + QString::number(i.Adicao) + QStringLiteral(" / ") + i.Descricao),
            i.DataLcto,
            i.Taxa,
            baixados ? i.ValorPatrimonio : i.Valor,
            i.Quantidade,
            i.Encargos,
            i.Residual,
            i.Objeto,
            i.NumeroItem,
            i.Adicao,
            i.ClassifConta,
            i.TipoConta,
            baixados && !i.Chapeira.isEmpty()
                ? QString(QStringLiteral("Chap.:") + i.Chapeira + QStringLiteral(" - Desc.:") + i.Descricao)
                : i.Descricao,
            baixados ? QVariant(i.TipoBaixa) : QVariant(),
            baixados ? QVariant(i.DataBaixa) : QVariant(),
            i.EncargoPeriodo,
            baixados ? i.BaixaParcial : false,
            baixados ? QVariant(i.ValorBaixa) : QVariant(),
            baixados ? QVariant(i.QuantidadeBaixa) : QVariant(),
            baixados ? QVariant() : QVariant(i.Chapeira),
            baixados ? QVariant(i.Sumaria) : QVariant(),
        };
        // Columns not named in the constructor stay as null QVariants.
        QVariantList linha(FDs->FieldCount());
        for (int c = 0; c < FColunas.size(); ++c)
            linha[FColunas[c]] = valores[c];
        FDs->CarregarLinha(std::move(linha));
    }

private:
    TnClientDataSet *FDs;
    QList<int> FColunas;
};

// The nicknames of the company's branches.
QHash<int, QString> Apelidos(int empresa)
{
    // One query gets the branch codes, then each nickname comes from the establishment control. An
    // item whose branch is missing here gets an empty nickname from QHash::value.
    QHash<int, QString> apelidos;
    for (const QVariantList &l :
         Nutildb::ConsultarSQL(QStringLiteral("select CODIGOESTAB from ESTAB where CODIGOEMPRESA = :E"), {empresa}).Linhas)
        apelidos.insert(l.value(0).toInt(), ControleEstab().AsString(empresa, l.value(0).toInt(), QStringLiteral("ApelidoEstab")));
    return apelidos;
}

// The columns both lists read, in this order; a list's own ones follow.
enum TColunaItem {
    // The positions match the select list in SqlItens; changing one means changing the other.
    ciCodigo,
    ciConta,
    ciValor,
    ciQuantidade,
    ciTaxa,
    ciEncargoAcum,
    ciDataLcto,
    ciEstab,
    ciNumeroItem,
    ciAdicao,
    ciDescrConta,
    ciClassifConta,
    ciTipoConta,
    ciDescricao,
    ciChapeira,
    ciObjeto,
    ciEncargoTotal,
    ciEncargoPeriodo,
    // First column of a list's own extra columns, passed as SqlItens' first argument.
    ciProprias
};

// The statement of a list: the items of the company with their account, their
// header and their charges up to the last date (those from the first date
// apart), each read once in a grouped join rather than per item, then the
// list's own columns, joins and condition. `itens`, when given, is a select of
// the item codes the list can hold, to group the charges of those alone.
QString SqlItens(const QString &colunas, const QString &juncoes, const QString &condicao, const QString &itens)
{
    // The charges come from a grouped left join. The total covers DATAINICIAL up to pDataFinal,
    // and a case picks the part from pDataInicial on. Example: 10 each in January, February and
    // March, with a window of February to March, gives a total of 30 and a period part of 20. The
    // arguments are %1 extra columns, %2 an optional restriction of the charge subquery, %3 extra
    // joins and %4 the where condition. The caller appends GetFiltroParams and the order by.
    return QStringLiteral(
               "select P.CODIGOPATRIMONIOOBJCTB ,P.CONTACTB ,P.VALORPATRIMONIO ,P.QUANTIDADE ,P.PERCENTENCARGO "
               ",P.VALORENCARGOACUM ,O.DATALCTOPAT ,P.CODIGOESTAB ,P.NUMEROITEM ,P.NUMEROADICAO ,PE.DESCRCONTA "
               ",PE.CLASSIFCONTA ,PE.TIPOCONTA ,O.DESCRPATRIMONIO ,O.NUMEROCHAP ,O.CODIGOPATRIMONIOOBJ "
               ",E.VALORENCARGOTOTAL ,E.VALORENCARGOPERIODO %1 from PATRIMONIOOBJCTB P join PLANOESPEC PE on "
               "P.CODIGOEMPRESA = PE.CODIGOEMPRESA and P.CONTACTB = PE.CONTACTB join PATRIMONIOOBJ O on "
               "O.CODIGOEMPRESA = P.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJ = P.CODIGOPATRIMONIOOBJ left join (select "
               "E.CODIGOPATRIMONIOOBJCTB ,sum(E.VALORENCARGO) VALORENCARGOTOTAL ,sum(case when E.DATAINICIAL >= "
               ":pDataInicial then E.VALORENCARGO end) VALORENCARGOPERIODO from PATRIMONIOENCCTB E where "
               "E.CODIGOEMPRESA = :pCodigoEmpresa and E.DATAINICIAL <= :pDataFinal %2 group by "
               "E.CODIGOPATRIMONIOOBJCTB) E on E.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB %3 where "
               "P.CODIGOEMPRESA = :pCodigoEmpresa and %4")
        .arg(colunas,
             itens.isEmpty() ? QString()
                             : QStringLiteral("and E.CODIGOPATRIMONIOOBJCTB in (") + itens + QLatin1Char(')'),
             juncoes, condicao);
}

// What both lists read of an item, at the columns of TColunaItem.
TItemLido LerItem(const TLeitorSQL &r)
{
    // Descricao is not set here, since CarregarItens reads it first to test it.
    TItemLido i;
    i.Codigo = r.Inteiro(ciCodigo);
    i.Conta = r.Inteiro(ciConta);
    i.ValorPatrimonio = r.Real(ciValor);
    i.Quantidade = int(r.Inteiro(ciQuantidade));
    i.Taxa = r.Real(ciTaxa);
    // The summed charge rows plus the stored accumulated value of the item.
    i.Encargos = r.Real(ciEncargoTotal) + r.Real(ciEncargoAcum);
    i.EncargoPeriodo = r.Real(ciEncargoPeriodo);
    i.DataLcto = r.Data(ciDataLcto);
    i.Estab = int(r.Inteiro(ciEstab));
    i.NumeroItem = r.Inteiro(ciNumeroItem);
    i.Adicao = int(r.Inteiro(ciAdicao));
    i.DescrConta = r.Texto(ciDescrConta);
    i.ClassifConta = r.Texto(ciClassifConta);
    i.TipoConta = int(r.Inteiro(ciTipoConta));
    i.Chapeira = r.Texto(ciChapeira);
    i.Objeto = r.Inteiro(ciObjeto);
    return i;
}

// Loads the items a list's statement reads into the list: each row whose
// description `aceita` takes, read and then completed by `completar` (false
// leaves it out); gives the codes listed.
QSet<qint64> CarregarItens(TnClientDataSet *ds, const QString &sql, int empresa, const QDate &inicial,
                           const QDate &final, bool baixados, const std::function<bool(const QString &)> &aceita,
                           const std::function<bool(const TLeitorSQL &, TItemLido &)> &completar)
{
    // For each row: test the description before anything else is read, read the item, complete it,
    // write it and record its code. The returned set feeds CarregarInferiores.
    const QHash<int, QString> apelidos = Apelidos(empresa);
    QSet<qint64> listados;
    // Lives for the whole loop, so the load is bracketed exactly once.
    TGravadorItens gravador(ds);
    for (TLeitorSQL r(sql, QVariantMap{{QStringLiteral("pCodigoEmpresa"), empresa},
                                       {QStringLiteral("pDataInicial"), inicial},
                                       {QStringLiteral("pDataFinal"), final}});
         r.Proxima();) {
        const QString descricao = r.Texto(ciDescricao);
        if (!aceita(descricao))
            continue;
        TItemLido i = LerItem(r);
        i.Descricao = descricao;
        if (!completar(r, i))
            continue;
        gravador.Gravar(i, apelidos.value(i.Estab), baixados);
        // A set, so a code met on several rows is recorded once.
        listados.insert(i.Codigo);
    }
    return listados;
}

} // namespace

void TVexaDPConsultaItem::CarregarAtivos()
{
    // In the active list, rows of one header sit together.
    nClientDataSet->SetIndexFieldNames(QStringLiteral("CodigoPatrimonioObj"));
    // An item with a write-off up to the last date is left out, so the
    // write-off sums of a listed item are those of none. The last write-off of
    // an item's origin item comes in the same statement.
    enum { ciOrigem = ciProprias, ciDataCriado, ciBaixaOrigem };
    // Only items launched by pDataFinal that have no write-off by pDataFinal.
    const QString sql =
        SqlItens(QStringLiteral(",P.CODIGOPATRIMONIOOBJCTBORI ,P.DATALCTOPAT DATALCTOOBJCRIADO ,BO.DATABAIXA "
                                "DATABAIXAORIGEM"),
                 QStringLiteral("left join (select B.CODIGOPATRIMONIOOBJCTB ,max(B.DATABAIXA) DATABAIXA from "
                                "PATRIMONIOOBJBAIXA B where B.CODIGOEMPRESA = :pCodigoEmpresa and B.DATABAIXA <= "
                                ":pDataFinal group by B.CODIGOPATRIMONIOOBJCTB) BO on BO.CODIGOPATRIMONIOOBJCTB = "
                                "P.CODIGOPATRIMONIOOBJCTBORI"),
                 QStringLiteral("P.DATALCTOPAT <= :pDataFinal and not exists (select 1 from PATRIMONIOOBJBAIXA BA "
                                "where BA.CODIGOEMPRESA = P.CODIGOEMPRESA and BA.CODIGOPATRIMONIOOBJCTB = "
                                "P.CODIGOPATRIMONIOOBJCTB and BA.DATABAIXA <= :pDataFinal)"),
                 QString())
        + GetFiltroParams() + QStringLiteral("\n order by P.CODIGOPATRIMONIOOBJCTB");
    const QSet<qint64> listados = CarregarItens(
        nClientDataSet, sql, int(FConsulta.pCodigoEmpresa), FConsulta.pDataInicial, FConsulta.pDataFinal, false,
        [this](const QString &d) { return DescricaoAceita(d); },
        [](const TLeitorSQL &r, TItemLido &i) {
            // Items whose value rounds to zero or less are left out; for example, 0.004 rounds to
            // 0.00 and is dropped.
            i.Valor = Nutil::RoundValor(i.ValorPatrimonio, 2);
            if (i.Valor <= 0)
                return false;
            // Floored at zero: a value of 1000 with charges of 1200 shows a residual of 0.
            i.Residual = qMax(0.0, i.Valor - i.Encargos);
            // An item made from an origin item written off in the month it was
            // created shows one month's charge of its own in the period.
            const QDate criado = r.Data(ciDataCriado), baixaOrigem = r.Data(ciBaixaOrigem);
            // Example: origin written off on 15/03/2026, item created 15/03/2026, value 1200, rate
            // 10: 1200 / ((100 / 10) * 12) = 1200 / 120 = 10.00. A zero period charge is left as
            // it is.
            if (r.Inteiro(ciOrigem) != 0 && i.EncargoPeriodo != 0 && baixaOrigem.isValid()
                && baixaOrigem.year() == criado.year() && baixaOrigem.month() == criado.month())
                i.EncargoPeriodo = Nutil::RoundValor(
                    Nutil::Dividir(i.ValorPatrimonio, Nutil::Dividir(100, i.Taxa) * 12), 2);
            return true;
        });
    CarregarInferiores(listados);
}

void TVexaDPConsultaItem::CarregarBaixados()
{
    // The write-off sums of each item (up to the last date, apart from its
    // greatest kind and date) in one grouped join, like its charges.
    enum { ciValorBaixa = ciProprias, ciSumaria, ciQuantidadeBaixa, ciTipoBaixa, ciDataBaixa };
    // Items with a write-off inside the window. It restricts both the write-off sums, through %1,
    // and the charge subquery, through SqlItens' last argument.
    const QString noPeriodo = QStringLiteral("select BA.CODIGOPATRIMONIOOBJCTB from PATRIMONIOOBJBAIXA BA where "
                                             "BA.CODIGOEMPRESA = :pCodigoEmpresa and BA.DATABAIXA between "
                                             ":pDataInicial and :pDataFinal");
    // The BA join gives one row per write-off inside the window, ordered by sequence. The B sums
    // count write-offs up to pDataFinal.
    const QString sql =
        SqlItens(QStringLiteral(",B.VALORBAIXA ,B.SUMARIABAIXA ,B.QUANTIDADEBAIXA ,B.TIPOBAIXA ,B.DATABAIXA"),
                 QStringLiteral("join (select PB.CODIGOPATRIMONIOOBJCTB ,sum(case when PB.DATABAIXA <= "
                                ":pDataFinal then PB.VALORBAIXA end) VALORBAIXA ,max(case when PB.DATABAIXA <= "
                                ":pDataFinal then PB.SUMARIABAIXA end) SUMARIABAIXA ,sum(case when PB.DATABAIXA <= "
                                ":pDataFinal then PB.QUANTIDADEBAIXA end) QUANTIDADEBAIXA ,max(PB.TIPOBAIXA) TIPOBAIXA "
                                ",max(PB.DATABAIXA) DATABAIXA from PATRIMONIOOBJBAIXA PB where PB.CODIGOEMPRESA = "
                                ":pCodigoEmpresa and PB.CODIGOPATRIMONIOOBJCTB in (%1) group by "
                                "PB.CODIGOPATRIMONIOOBJCTB) B on B.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB "
                                "join PATRIMONIOOBJBAIXA BA on P.CODIGOEMPRESA = BA.CODIGOEMPRESA and "
                                "P.CODIGOPATRIMONIOOBJCTB = BA.CODIGOPATRIMONIOOBJCTB")
                     .arg(noPeriodo),
                 QStringLiteral("BA.DATABAIXA between :pDataInicial and :pDataFinal "), noPeriodo)
        + GetFiltroParams() + QStringLiteral("\n order by P.CODIGOPATRIMONIOOBJCTB, BA.SEQ");
    const QSet<qint64> listados = CarregarItens(
        nClientDataSet, sql, int(FConsulta.pCodigoEmpresa), FConsulta.pDataInicial, FConsulta.pDataFinal, true,
        [this](const QString &d) { return DescricaoAceita(d); },
        [](const TLeitorSQL &r, TItemLido &i) {
            // Example: value 1000 with 400 written off gives restante 600 and parcela 40; charges
            // of 300 become 120, the residual is 400 - 120 = 280, and the row is marked partial.
            i.ValorBaixa = r.Real(ciValorBaixa);
            const double restante = qMax(0.0, Nutil::RoundValor(i.ValorPatrimonio - i.ValorBaixa, 2));
            // A full write-off leaves restante at 0, so parcela is 0 and the charges stay
            // unscaled.
            const double parcela = restante != 0 ? Nutil::Dividir(i.ValorBaixa * 100, i.ValorPatrimonio) : 0;
            // A value brought to the share written off.
            const auto naParcela = [&](double v) { return parcela > 0 ? Nutil::RoundValor(v * parcela / 100, 2) : v; };
            i.Encargos = naParcela(i.Encargos);
            i.EncargoPeriodo = naParcela(i.EncargoPeriodo);
            i.Residual = qMax(0.0, i.ValorBaixa - i.Encargos);
            i.BaixaParcial = restante > 0;
            i.QuantidadeBaixa = int(r.Inteiro(ciQuantidadeBaixa));
            // The shown quantity is what remains: 10 with 4 written off shows 6.
            i.Quantidade -= i.QuantidadeBaixa;
            i.Sumaria = r.Texto(ciSumaria);
            i.TipoBaixa = int(r.Inteiro(ciTipoBaixa));
            i.DataBaixa = r.Data(ciDataBaixa);
            return true;
        });
    CarregarInferiores(listados);
}

void TVexaDPConsultaItem::CarregarInferiores(const QSet<qint64> &itens)
{
    // Without listed codes, no tab query runs.
    if (itens.isEmpty())
        return;
    // Only the company and the last date are bound; the tab queries use no first date.
    const QVariantMap valores{{QStringLiteral("pCodigoEmpresa"), int(FConsulta.pCodigoEmpresa)},
                              {QStringLiteral("pDataFinal"), FConsulta.pDataFinal}};
    // Each kind in one query for the company; the rows of the items listed are kept.
    const auto carregar = [&](TnClientDataSet *ds, const QString &sql, const QStringList &campos,
                              const std::function<void(TLeitorSQL &)> &extra) {
        // Each query reads the whole company, and rows of items not listed are skipped in code.
        // Field c takes select column c, so each select must follow its campos order. A null
        // column leaves its field unset. The value is read as a date, float or integer according
        // to the field's type.
        QList<TnField *> fs;
        for (const QString &c : campos)
            fs << ds->FieldByName(c);
        for (TLeitorSQL r(sql, valores); r.Proxima();) {
            if (!itens.contains(r.Inteiro(0)))
                continue;
            ds->Append();
            for (int c = 0; c < fs.size(); ++c)
                if (!r.Nulo(c))
                    fs[c]->SetValue(fs[c]->DataType() == ftDate ? QVariant(r.Data(c))
                                    : fs[c]->DataType() == ftFloat ? QVariant(r.Real(c))
                                                                   : QVariant(r.Inteiro(c)));
            // Runs before Post, so it can fill fields the loop does not.
            extra(r);
            ds->Post();
        }
    };
    // Write-offs up to pDataFinal, with SEQ becoming the Baixa column.
    carregar(cdsBaixa,
             QStringLiteral("select CODIGOPATRIMONIOOBJCTB ,SEQ BAIXA ,TIPOBAIXA ,DATABAIXA ,VALORBAIXA ,QUANTIDADEBAIXA "
                            "from PATRIMONIOOBJBAIXA where CODIGOEMPRESA = :pCodigoEmpresa and DATABAIXA <= :pDataFinal"),
             {QStringLiteral("CodigoPatrimonioObjCtb"), QStringLiteral("Baixa"), QStringLiteral("TipoBaixa"),
              QStringLiteral("DataBaixa"), QStringLiteral("ValorBaixa"), QStringLiteral("QuantidadeBaixa")},
             [](TLeitorSQL &) {});
    // Uso is the flag checked. Tabela and Dimensao are the allocation table and its level column;
    // TabelaDescr and Descr are the level table and its description. Campo and CampoTexto are the
    // tab's code and text fields.
    struct TAlocacao {
        const char *Uso, *Tabela, *Dimensao, *TabelaDescr, *Descr, *Campo, *CampoTexto;
        TnClientDataSet *Ds;
    };
    const TAlocacao alocacoes[] = {
        {"UtilCentroCusto", "PATRIMONIOOBJCCUSTO", "CODIGOCENTROCUSTO", "CENTROCUSTO", "DESCRCENTROCUSTO",
         "CodigoCentroCusto", "CentroCusto", cdsCCusto},
        {"UtilLocalFisico", "PATRIMONIOOBJLFISICO", "CODIGOLOCALFISICO", "LOCALFISICO", "DESCRLOCALFISICO",
         "CodigoLocalFisico", "LocalFisico", cdsLFisico},
    };
    for (const TAlocacao &a : alocacoes) {
        // The same flag CriarAbas checks before making the tab.
        if (!ControleEstab().AsBoolean(int(FConsulta.pCodigoEmpresa), 1, QLatin1String(a.Uso)))
            continue;
        // For each item, only the allocations at its latest launch date up to pDataFinal, with
        // every row on that date loaded. Column 5, the description, lies beyond the five fields
        // carregar maps and is read by the extra step.
        const QString sql =
            QStringLiteral("select P.CODIGOPATRIMONIOOBJCTB ,P.DATALCTOPAT ,P.%1 ,P.VALORPATRIMONIO ,P.QUANTIDADE ,C.%2 "
                           "from %3 P join %4 C on P.CODIGOEMPRESA = C.CODIGOEMPRESA and P.%1 = C.%1 where "
                           "P.CODIGOEMPRESA = :pCodigoEmpresa and P.DATALCTOPAT = (select max(PC.DATALCTOPAT) from %3 PC "
                           "where PC.CODIGOEMPRESA = P.CODIGOEMPRESA and PC.CODIGOPATRIMONIOOBJCTB = "
                           "P.CODIGOPATRIMONIOOBJCTB and PC.DATALCTOPAT <= :pDataFinal) ")
                .arg(QLatin1String(a.Dimensao), QLatin1String(a.Descr), QLatin1String(a.Tabela),
                     QLatin1String(a.TabelaDescr));
        TnField *texto = a.Ds->FieldByName(QLatin1String(a.CampoTexto));
        // The text field reads "code-description", for example "12-Sales".
        carregar(a.Ds, sql,
                 {QStringLiteral("CodigoPatrimonioObjCtb"), QStringLiteral("DataLctoPat"), QLatin1String(a.Campo),
                  QStringLiteral("ValorPatrimonio"), QStringLiteral("Quantidade")},
                 [texto](TLeitorSQL &r) { texto->SetAsString(QString::number(r.Inteiro(2)) + QLatin1Char('-') + r.Texto(5)); });
    }
}
