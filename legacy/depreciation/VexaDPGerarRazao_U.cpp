#include "VexaDPGerarRazao_U.h"

#include "EnParam.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutildicionario.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnDeclaracaoProcesso.h"
#include "TnField.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "VexaEncargoItem.h"

#include <algorithm>
#include <tuple>
#include <utility>

VEXA_REGISTRAR_CLASSE_ABSTRATA(TVexaDPGerarRazao);

using Nutil::Currency;

namespace {

const QString ListaOrigem = QStringLiteral("Valores Normais=1;Encargos=2");

// The join of a table aliased `a` with the item (alias P) on company and item.
QString JuntarItem(const QString &a)
{
    return QStringLiteral(" join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = %1.CODIGOEMPRESA and "
                          "P.CODIGOPATRIMONIOOBJCTB = %1.CODIGOPATRIMONIOOBJCTB ")
        .arg(a);
}

Currency Moeda(double v)
{
    return Currency::FromDouble(v);
}

} // namespace

const QString TVexaDPGerarRazao::ListaTiposBase = QStringLiteral(
    "Saldo Anterior=1;Acrescimos Período=2;Entrada Transferência=3;Baixas Período=4;Saidas Trasferência=5;"
    "Encargos Período=7;Baixas Enc. Período=8;Saldo Atual=10");

TnDeclaracaoProcesso TVexaDPGerarRazao::Declaracao(TParams &p, const TDimensao &d)
{
    QList<TnParametro> parametros = {
        Nparametros::Empresa(&p.pCodigoEmpresa, {.Caption = QStringLiteral("Empresa"),
                                                 .Requerido = false,
                                                 .Invalido = QStringLiteral("Valor inválido para Codigo da Empresa")}),
        Nparametros::DataInicial(&p.pDataInicial, {.Dica = QStringLiteral("Informe a data inicial do filtro"),
                                                   .Dicionario = QStringLiteral("DATAINICIAL"),
                                                   .Invalido = QStringLiteral("Valor inválido para Data Inicial")}),
        Nparametros::DataFinal(&p.pDataFinal, {.Dica = QStringLiteral("Informe a data final do filtro"),
                                               .Dicionario = QStringLiteral("DATAFINAL"),
                                               .Invalido = QStringLiteral("Valor inválido para Data Final")}),
        Nparametros::Filiais(&p.pCodigoEstab),
        Nparametros::Selecao(&p.pDimensao, {.Alias = QLatin1Char('p') + d.Parametro,
                                            .Dicionario = d.Dicionario,
                                            .CampoLookup = d.Dicionario}),
    };
    if (d.RelacConta)
        parametros << Nparametros::SimNao(&p.pRelacConta,
                                          {.Alias = QStringLiteral("pRelacConta"),
                                           .Caption = QStringLiteral("Relacionar Conta Contábil"),
                                           .Padrao = QStringLiteral("0"),
                                           .Dica = QStringLiteral("Informe se deve relacionar as contas contábeis")});
    TnAcaoMenu acao = d.Acao;
    acao.Direito = false;
    return {.Caption = d.Caption,
            .Selecao = QStringLiteral("CodigoEmpresa"),
            .Acoes = {acao},
            .Parametros = parametros,
            .Resultados = {{.Nome = QStringLiteral("nClientDataSet"),
                            .Colunas = {{.Nome = QStringLiteral("CodigoEstab"), .Tipo = ftSmallint,
                                         .Rotulo = QStringLiteral("Filial")},
                                        {.Nome = QStringLiteral("Codigo"), .Tipo = ftLargeint,
                                         .Rotulo = QStringLiteral("Código")},
                                        {.Nome = QStringLiteral("Descricao"), .Tamanho = 50,
                                         .Rotulo = QStringLiteral("Descrição")},
                                        {.Nome = QStringLiteral("Classificacao"), .Tamanho = 50,
                                         .Rotulo = QStringLiteral("Classificação")},
                                        {.Nome = QStringLiteral("Data"), .Tipo = ftDate},
                                        {.Nome = QStringLiteral("Origem"), .Tipo = ftSmallint},
                                        {.Nome = QStringLiteral("Tipo"), .Tipo = ftInteger},
                                        {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat,
                                         .Formato = QStringLiteral("#,##0.00")}}},
                           {.Nome = QStringLiteral("cdsRelacConta"),
                            .Colunas = {{.Nome = QStringLiteral("CodigoEstab"), .Tipo = ftSmallint},
                                        {.Nome = QStringLiteral("Codigo"), .Tipo = ftLargeint},
                                        {.Nome = QStringLiteral("Conta"), .Tipo = ftLargeint},
                                        {.Nome = QStringLiteral("Descricao"), .Tamanho = 50},
                                        {.Nome = QStringLiteral("Data"), .Tipo = ftDate},
                                        {.Nome = QStringLiteral("Origem"), .Tipo = ftInteger},
                                        {.Nome = QStringLiteral("Tipo"), .Tipo = ftInteger},
                                        {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat,
                                         .Formato = QStringLiteral("#,##0.00")}}}}};
}

TVexaDPGerarRazao::TVexaDPGerarRazao(const TDimensao &dimensao, QObject *parent)
    : TnDMPowerParamGrid(Declaracao(FParams, dimensao), parent), FTemRelacConta(dimensao.RelacConta),
      FListaTipos(dimensao.ListaTipos)
{
    nClientDataSet->SetLogChanges(false);
    cdsRelacConta = qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsRelacConta")));
    cdsRelacConta->SetLogChanges(false);
    fEstab = nClientDataSet->FieldByName(QStringLiteral("CodigoEstab"));
    fCodigo = nClientDataSet->FieldByName(QStringLiteral("Codigo"));
    fDescricao = nClientDataSet->FieldByName(QStringLiteral("Descricao"));
    fClassificacao = nClientDataSet->FieldByName(QStringLiteral("Classificacao"));
    fData = nClientDataSet->FieldByName(QStringLiteral("Data"));
    fOrigem = nClientDataSet->FieldByName(QStringLiteral("Origem"));
    fTipo = nClientDataSet->FieldByName(QStringLiteral("Tipo"));
    fValor = nClientDataSet->FieldByName(QStringLiteral("Valor"));
    for (TnClientDataSet *ds : {nClientDataSet, cdsRelacConta}) {
        Nutildicionario::LigarLista(ds->FieldByName(QStringLiteral("Origem")), ListaOrigem);
        // Header and branch rows (types -1 and 0) show no type.
        ds->FieldByName(QStringLiteral("Tipo"))->OnGetText = [lista = FListaTipos](TnField *f, QString &texto, bool) {
            texto = f->IsNull() || f->AsInteger() <= 0 ? QString() : Nutildicionario::TextoDoValor(lista, f->Value());
        };
    }
    SetDBGridOrdenar(false);
}

TVexaDPGerarRazao::~TVexaDPGerarRazao() = default;

void TVexaDPGerarRazao::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    if (Param(QStringLiteral("pCodigoEmpresa"))->Vazio())
        throw EnParam(QStringLiteral("pCodigoEmpresa"), QStringLiteral("Valor inválido para Codigo da Empresa"));
    if (Param(QStringLiteral("pDataInicial"))->Vazio())
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("Valor inválido para Data Inicial"));
    if (Param(QStringLiteral("pDataFinal"))->Vazio())
        throw EnParam(QStringLiteral("pDataFinal"), QStringLiteral("Valor inválido para Data Final"));
    FCodigoEmpresa = int(FParams.pCodigoEmpresa);
    FDataInicial = FParams.pDataInicial;
    FDataFinal = FParams.pDataFinal;
    FRelacConta = FTemRelacConta && Nutil::StrToIntDef(FParams.pRelacConta.trimmed(), 0) == 1;
    // A selection that does not parse is refused before the run.
    OrganizarFiltros();
}

void TVexaDPGerarRazao::OrganizarFiltros()
{
    FCodigoEstab = Nutilinclusao::FilterInterval(QStringLiteral("P.CODIGOESTAB"), FParams.pCodigoEstab.trimmed());
}

void TVexaDPGerarRazao::LimparClients()
{
    nClientDataSet->SetIndexFieldNames(QString());
    nClientDataSet->EmptyDataSet();
    // Each run starts its breakdown afresh.
    cdsRelacConta->EmptyDataSet();
    FSecoes.clear();
    FInformacoes.clear();
    FTransf.clear();
    FTransfSucessores.clear();
    FEncAnterior.clear();
    FEncPeriodo.clear();
    FEncBaixas.clear();
    FAlocacoesAcum.reset();
    FEstabHistorico = -1;
    FSaidasHistorico.clear();
    FEntradasHistorico.clear();
    FSaidasEncHistorico.clear();
    FEntradasEncHistorico.clear();
}

// ---- Opening and closing values -------------------------------------------------------

void TVexaDPGerarRazao::GerarTotais(int tipo)
{
    const QVariantMap valores{{QStringLiteral("pCodigoEmpresa"), FCodigoEmpresa},
                              {QStringLiteral("pDataInicial"),
                               tipo == tlSaldoAnterior ? FDataInicial.addDays(-1) : FDataFinal}};
    QMap<std::tuple<int, qint64, qint64>, Currency> baixas;
    const QString sqlBaixas = GetSqlTotalBaixas();
    if (!sqlBaixas.isEmpty())
        for (TLeitorSQL l(sqlBaixas, valores); l.Proxima();) {
            const double baixado = l.Nulo(4) ? l.Real(3) : std::min(l.Real(3), l.Real(4));
            baixas.insert({int(l.Inteiro(0)), l.Inteiro(1), l.Inteiro(2)}, Moeda(baixado));
        }
    for (TLeitorSQL l(GetSqlTotal(), valores); l.Proxima();) {
        const std::tuple<int, qint64, qint64> chave{int(l.Inteiro(0)), l.Inteiro(1), l.Inteiro(2)};
        TSecao &s = FSecoes[{std::get<0>(chave), std::get<1>(chave)}];
        (tipo == tlSaldoAnterior ? s.Anterior : s.Atual)[std::get<2>(chave)] = Moeda(l.Real(3)) - baixas.value(chave);
    }
}

// ---- Lines -------------------------------------------------------------------------------

void TVexaDPGerarRazao::GravarRegistros(const QDate &data, int tipo, double valor)
{
    if (valor == 0 && tipo != tlSaldoAnterior && tipo != tlSaldoAtual)
        return;
    if (tipo == tlAcrescimo && FOrigem == toEncargos)
        tipo = tlEncargo;
    nClientDataSet->Append();
    fEstab->SetAsInteger(FCodigoEstabAtual);
    fCodigo->SetAsLargeInt(FCodigoAtual);
    fDescricao->SetAsString(Descricao(0));
    fClassificacao->SetAsString(Descricao(1));
    fData->SetAsDate(data);
    fOrigem->SetAsInteger(FOrigem);
    fTipo->SetAsInteger(tipo);
    fValor->SetAsFloat(valor);
    nClientDataSet->Post();
}

// The section's lines of the current origin, each the sum of its accounts'
// amounts; the accounts' own amounts are kept for the breakdown.
void TVexaDPGerarRazao::GravarLinhas(const std::vector<TLinha> &linhas)
{
    for (const TLinha &l : linhas) {
        Currency total;
        for (auto it = l.Valores.cbegin(); it != l.Valores.cend(); ++it) {
            total += *it;
            if (FRelacConta)
                FRelac.emplace_back(it.key(), FOrigem, l.Data, l.Tipo, *it);
        }
        GravarRegistros(l.Data, l.Tipo, total.ToDouble());
    }
}

// The description (0) or classification (1) of the current code; a code with
// no row in its table is asked again on its next line.
QString TVexaDPGerarRazao::Descricao(int campo)
{
    auto it = FInformacoes.constFind(FCodigoAtual);
    if (it == FInformacoes.constEnd() || !it->has_value()) {
        const TPlano p = GetPlano();
        std::optional<std::pair<QString, QString>> lido;
        for (TLeitorSQL l(QStringLiteral("select %1, %2 from %3 where CODIGOEMPRESA = :E and %4 = :C")
                              .arg(p.Descricao, p.Classificacao, p.Tabela, GetCampoChave()),
                          {FCodigoEmpresa, FCodigoAtual});
             l.Proxima();)
            lido = std::pair{l.Texto(0), l.Texto(1)};
        it = FInformacoes.insert(FCodigoAtual, lido);
        if (!lido)
            return QString();
    }
    return campo == 0 ? (*it)->first : (*it)->second;
}

QVariantMap TVexaDPGerarRazao::ValoresSecao() const
{
    return {{QStringLiteral("pCodigoEmpresa"), FCodigoEmpresa},
            {QStringLiteral("pCodigoEstab"), FCodigoEstabAtual},
            {QStringLiteral("pDataInicial"), FDataInicial},
            {QStringLiteral("pDataFinal"), FDataFinal},
            {QStringLiteral("pCodigo"), FCodigoAtual}};
}

// The value lines of one type of the section: the dimension's statement, one
// line per day (each account's amount at most its ceiling) and, for transfers,
// what the allocation history shows of the code.
std::vector<TVexaDPGerarRazao::TLinha> TVexaDPGerarRazao::Movimentos(int tipo)
{
    std::vector<TLinha> linhas;
    const QString sql = GetSqlMovimento(tipo);
    if (!sql.isEmpty()) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(sql, ValoresSecao());
        const int teto = r.IndiceColuna(QStringLiteral("VALORTOTPAT"));
        for (const QVariantList &l : r.Linhas) {
            const QDate data = l.value(0).toDate();
            double valor = l.value(1).toDouble();
            if (teto >= 0 && !l.value(teto).isNull() && valor > l.value(teto).toDouble())
                valor = l.value(teto).toDouble();
            if (linhas.empty() || linhas.back().Data != data)
                linhas.push_back({data, tipo, {}});
            linhas.back().Valores[l.value(2).toLongLong()] += Moeda(valor);
        }
    }
    if ((tipo == tlEntradaTransf || tipo == tlSaidaTransf) && !GetSqlHistorico().isEmpty()) {
        CarregarHistorico();
        const TTotaisHistorico &totais = tipo == tlSaidaTransf ? FSaidasHistorico : FEntradasHistorico;
        for (auto it = totais.lowerBound({FCodigoAtual, QDate()}); it != totais.end() && it.key().first == FCodigoAtual;
             ++it)
            linhas.push_back({it.key().second, tipo, *it});
    }
    return linhas;
}

// The transfers the allocation history of the section's branch shows: each
// change of an item's allocation in the period moves, per code, the difference
// between what the old allocation held then and what the new one holds, out of
// the codes that lose and into the codes that gain, on the change's date. What
// an allocation holds: its value less the write-offs since it was made (shared
// by the rows' values); and, for items not written off before the change, the
// charges counted before that day (see DataEncargo) charged on each of its
// codes and each code's share of the item's accumulated charge (see
// ParteDoAcumulado), the lowest code also taking the charges charged on codes
// the allocation does not hold. Read once per branch.
void TVexaDPGerarRazao::CarregarHistorico()
{
    if (FEstabHistorico == FCodigoEstabAtual)
        return;
    FEstabHistorico = FCodigoEstabAtual;
    FSaidasHistorico.clear();
    FEntradasHistorico.clear();
    FSaidasEncHistorico.clear();
    FEntradasEncHistorico.clear();
    // Item -> its allocations by date (code -> value), accumulated charge and account.
    struct TItem {
        QMap<QDate, QMap<qint64, Currency>> Alocacoes;
        Currency Acumulado;
        qint64 Conta = 0;
        std::vector<std::pair<QDate, Currency>> Baixas;
        // (code, date the charge counts on, charge)
        std::vector<std::tuple<qint64, QDate, Currency>> Encargos;
    };
    QMap<qint64, TItem> itens;
    const QVariantMap valores = ValoresSecao();
    for (TLeitorSQL l(GetSqlHistorico(), valores); l.Proxima();) {
        TItem &i = itens[l.Inteiro(0)];
        i.Alocacoes[l.Data(2)][l.Inteiro(1)] += Moeda(l.Real(3));
        i.Acumulado = Moeda(l.Real(4));
        i.Conta = l.Inteiro(5);
    }
    // Only items whose allocation changed in the period need their write-offs
    // and charges.
    for (auto it = itens.begin(); it != itens.end();)
        it = it->Alocacoes.size() < 2 ? itens.erase(it) : std::next(it);
    if (itens.isEmpty())
        return;
    const QString movidos = QStringLiteral("X.CODIGOEMPRESA = :pCodigoEmpresa and P.CODIGOESTAB = :pCodigoEstab and "
                                           "exists (select 1 from %1 CP where CP.CODIGOEMPRESA = X.CODIGOEMPRESA and "
                                           "CP.CODIGOPATRIMONIOOBJCTB = X.CODIGOPATRIMONIOOBJCTB and CP.DATALCTOPAT "
                                           "between :pDataInicial and :pDataFinal)")
                                .arg(GetTabelaAlocacao());
    for (TLeitorSQL l(QStringLiteral("select X.CODIGOPATRIMONIOOBJCTB, X.DATABAIXA, X.VALORBAIXA from "
                                     "PATRIMONIOOBJBAIXA X")
                          + JuntarItem(QStringLiteral("X")) + QStringLiteral("where X.DATABAIXA <= :pDataFinal and ")
                          + movidos,
                      valores);
         l.Proxima();)
        if (itens.contains(l.Inteiro(0)))
            itens[l.Inteiro(0)].Baixas.push_back({l.Data(1), Moeda(l.Real(2))});
    for (TLeitorSQL l(QStringLiteral("select X.CODIGOPATRIMONIOOBJCTB, X.%1, %3, X.VALORENCARGO from %2 X")
                              .arg(GetCampoChave(), GetTabelaEnc(), DataEncargo(QStringLiteral("X")))
                          + JuntarItem(QStringLiteral("X")) + QStringLiteral("where X.DATAFINAL < :pDataFinal and ")
                          + movidos,
                      valores);
         l.Proxima();)
        if (itens.contains(l.Inteiro(0)))
            itens[l.Inteiro(0)].Encargos.push_back({l.Inteiro(1), l.Data(2), Moeda(l.Real(3))});

    const auto somar = [](TTotaisHistorico &t, qint64 codigo, const QDate &data, qint64 conta, Currency valor) {
        t[{codigo, data}][conta] += valor;
    };
    // Per code, the exits and entries of the difference between two holdings.
    const auto mover = [&](TTotaisHistorico &saidas, TTotaisHistorico &entradas, const QDate &data, qint64 conta,
                           const QMap<qint64, Currency> &antes, const QMap<qint64, Currency> &depois) {
        QSet<qint64> codigos;
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            codigos.insert(it.key());
        for (auto it = depois.cbegin(); it != depois.cend(); ++it)
            codigos.insert(it.key());
        for (qint64 c : codigos) {
            const Currency d = depois.value(c) - antes.value(c);
            if (d < Currency())
                somar(saidas, c, data, conta, -d);
            else if (d > Currency())
                somar(entradas, c, data, conta, d);
        }
    };
    for (auto item = itens.cbegin(); item != itens.cend(); ++item) {
        const TItem &i = *item;
        // What an allocation made on `desde` holds on `data` (before that day's change).
        const auto valoresEm = [&](const QDate &desde, const QMap<qint64, Currency> &alocacao, const QDate &data) {
            Currency baixado, total;
            for (const auto &[d, v] : i.Baixas)
                if (d >= desde && d < data)
                    baixado += v;
            for (const Currency &v : alocacao)
                total += v;
            QMap<qint64, Currency> h;
            Currency resto = baixado;
            for (auto it = alocacao.cbegin(); it != alocacao.cend(); ++it) {
                const Currency parte = std::next(it) == alocacao.cend() ? resto : baixado * (*it / total);
                resto -= parte;
                h.insert(it.key(), *it - parte);
            }
            return h;
        };
        const auto encargosEm = [&](const QDate &desde, const QMap<qint64, Currency> &alocacao, const QDate &data) {
            QMap<qint64, Currency> h;
            for (const auto &[d, v] : i.Baixas)
                if (d < data)
                    return h;
            const qint64 menor = alocacao.firstKey();
            for (auto it = alocacao.cbegin(); it != alocacao.cend(); ++it)
                h[it.key()] += ParteDoAcumulado(item.key(), it.key(), desde, i.Acumulado);
            for (const auto &[c, dia, v] : i.Encargos)
                if (dia < data)
                    h[alocacao.contains(c) ? c : menor] += v;
            return h;
        };
        for (auto it = std::next(i.Alocacoes.cbegin()); it != i.Alocacoes.cend(); ++it) {
            const auto antes = std::prev(it);
            mover(FSaidasHistorico, FEntradasHistorico, it.key(), i.Conta, valoresEm(antes.key(), *antes, it.key()),
                  valoresEm(it.key(), *it, it.key()));
            mover(FSaidasEncHistorico, FEntradasEncHistorico, it.key(), i.Conta,
                  encargosEm(antes.key(), *antes, it.key()), encargosEm(it.key(), *it, it.key()));
        }
    }
}

// ---- Charges ---------------------------------------------------------------------------

namespace {

// Consecutive entries (in date order) whose dates share the month number, the
// year not compared: the index one past each group's end.
template <typename Data>
std::vector<size_t> GruposPorMes(size_t n, Data data)
{
    std::vector<size_t> fins;
    for (size_t i = 0; i < n; ++i)
        if (i + 1 == n || data(i + 1).month() != data(i).month())
            fins.push_back(i + 1);
    return fins;
}

} // namespace

std::vector<TVexaDPGerarRazao::TLinhaData> TVexaDPGerarRazao::AgruparPorMes(const std::vector<TLinhaData> &linhas)
{
    std::vector<TLinhaData> grupos;
    size_t inicio = 0;
    for (size_t fim : GruposPorMes(linhas.size(), [&](size_t i) { return linhas[i].Data; })) {
        Currency soma;
        for (size_t i = inicio; i < fim; ++i)
            soma += Moeda(linhas[i].Valor);
        grupos.push_back({linhas[fim - 1].Data, soma.ToDouble()});
        inicio = fim;
    }
    return grupos;
}

// The date a charge row (alias `a`) counts on: the end of the days it charges,
// or the item's write-off when that comes first (an item is charged no further
// than its write-off, whatever the row's end). Every line kind dates a row so:
// the period's charges, the opening, what a change of allocation, a transfer or
// a write-off takes along; so a period may end on any day.
QString TVexaDPGerarRazao::DataEncargo(const QString &a)
{
    return QStringLiteral("coalesce((select min(BX.DATABAIXA) from PATRIMONIOOBJBAIXA BX where BX.CODIGOEMPRESA = "
                          "%1.CODIGOEMPRESA and BX.CODIGOPATRIMONIOOBJCTB = %1.CODIGOPATRIMONIOOBJCTB and BX.DATABAIXA "
                          "< %1.DATAFINAL), %1.DATAFINAL)")
        .arg(a);
}

// What the run reads once for every section: the transfers that carry charge to
// another account or branch, the charge items took along to their successors,
// the charges before and in the period and the charges written off.
void TVexaDPGerarRazao::LerDadosDaExecucao()
{
    const QVariantMap valores{{QStringLiteral("pCodigoEmpresa"), FCodigoEmpresa},
                              {QStringLiteral("pDataInicial"), FDataInicial},
                              {QStringLiteral("pDataFinal"), FDataFinal}};
    if (TransfereEncargo())
        for (TLeitorSQL l(QStringLiteral(
                              "select distinct B.CODIGOESTAB, P.CODIGOESTAB as ESTABDESTINO, B.CODIGOPATRIMONIOOBJCTB, "
                              "B.DATABAIXA, B.CONTACTB, P.CONTACTB as CONTACTBDESTINO, P.VALORENCARGOACUM as "
                              "VALORENCTRANSF from PATRIMONIOOBJBAIXA B join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = "
                              "B.CODIGOEMPRESA and P.CODIGOPATRIMONIOOBJCTBORI = B.CODIGOPATRIMONIOOBJCTB "
                              "where B.CODIGOEMPRESA = :pCodigoEmpresa and B.DATABAIXA between :pDataInicial and "
                              ":pDataFinal and B.TIPOBAIXA = 3 and (B.CODIGOESTAB <> P.CODIGOESTAB or B.CONTACTB <> "
                              "P.CONTACTB) order by B.DATABAIXA, B.CODIGOPATRIMONIOOBJCTB"),
                          valores);
             l.Proxima();)
            FTransf.push_back({.Estab = l.Inteiro(0), .Conta = l.Inteiro(4), .EstabDestino = l.Inteiro(1),
                               .ContaDestino = l.Inteiro(5), .Item = l.Inteiro(2), .Data = l.Data(3),
                               .Valor = l.Real(6)});
    const QString sucessores = GetSqlTransfEncargoSucessores();
    if (!sucessores.isEmpty())
        // One line per branch, code, day and direction (read whole first: the
        // shares of the accumulated charge read the allocations).
        for (const QVariantList &l : Nutildb::ConsultarSQL(sucessores, valores).Linhas) {
            const qint64 estab = l.value(0).toLongLong(), codigo = l.value(1).toLongLong();
            const QDate data = l.value(2).toDate();
            const int tipo = l.value(4).toInt();
            auto mesmo = std::find_if(FTransfSucessores.begin(), FTransfSucessores.end(), [&](const auto &o) {
                return o.Estab == estab && o.Codigo == codigo && o.Data == data && o.Tipo == tipo;
            });
            if (mesmo == FTransfSucessores.end())
                mesmo = FTransfSucessores.insert(FTransfSucessores.end(), {estab, codigo, data, tipo, {}});
            mesmo->Valores[l.value(5).toLongLong()] +=
                Moeda(l.value(3).toDouble())
                + ParteDoAcumulado(l.value(6).toLongLong(), codigo, data, Moeda(l.value(7).toDouble()));
        }
    // The charges of every section: before the period (of items not written off
    // before it; a row ending before the start also begins before it) and in the
    // period by the date each counts on.
    const QString encargos = QStringLiteral(" from %1 C%2where C.CODIGOEMPRESA = :pCodigoEmpresa and ")
                                 .arg(GetTabelaEnc(), JuntarItem(QStringLiteral("C")));
    for (TLeitorSQL l(QStringLiteral("select ESTAB, CODIGO, CONTA, cast(sum(VALORENCARGO) as numeric(15,2)) from "
                                     "(select P.CODIGOESTAB as ESTAB, %1 as CODIGO, P.CONTACTB as CONTA, "
                                     "C.VALORENCARGO")
                              .arg(GetCodigoEncAnterior())
                          + encargos
                          + QStringLiteral("C.DATAINICIAL < :pDataInicial and C.DATAFINAL < :pDataInicial and not "
                                           "exists (select 1 from PATRIMONIOOBJBAIXA B where B.CODIGOEMPRESA = "
                                           "C.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB "
                                           "and B.DATABAIXA < :pDataInicial)) E where CODIGO is not null group by "
                                           "ESTAB, CODIGO, CONTA"),
                      valores);
         l.Proxima();)
        FEncAnterior[{int(l.Inteiro(0)), l.Inteiro(1)}][l.Inteiro(2)] = Moeda(l.Real(3));
    for (TLeitorSQL l(QStringLiteral("select ESTAB, CODIGO, CONTA, DATAENC, cast(sum(VALORENCARGO) as numeric(15,2)) "
                                     "from (select P.CODIGOESTAB as ESTAB, C.%1 as CODIGO, P.CONTACTB as CONTA, %2 as "
                                     "DATAENC, C.VALORENCARGO")
                              .arg(GetCampoChave(), DataEncargo(QStringLiteral("C")))
                          + encargos
                          + QStringLiteral("C.DATAFINAL >= :pDataInicial) E where "
                                           "DATAENC between :pDataInicial and :pDataFinal group by ESTAB, CODIGO, "
                                           "CONTA, DATAENC"),
                      valores);
         l.Proxima();)
        FEncPeriodo[{int(l.Inteiro(0)), l.Inteiro(1)}][l.Data(3)][l.Inteiro(2)] += Moeda(l.Real(4));
    LerBaixasEncargo(valores);
}

// The charge written off with the items written off in the period other than
// by transfer, by branch, code and date: each item's charges (all of them count
// by its write-off) and, once, the accumulated charge it carried less what its
// successor (the remainder of a partial write-off) carries on. Where the
// dimension has allocations, only at the allocation in force on the write-off
// date: a charge at a code it holds stays there, the rest goes to its lowest
// code, and each code takes its share of the accumulated charge. An item written off neither by sale nor by loss
// (a merge) with no charge is passed over.
void TVexaDPGerarRazao::LerBaixasEncargo(const QVariantMap &valores)
{
    struct TItem {
        int Estab = 0;
        qint64 Conta = 0;
        QDate Data;
        int Tipo = 0;
        Currency Acumulado;
        QMap<qint64, Currency> Encargos;
        QList<qint64> Codigos;
    };
    QMap<qint64, TItem> itens;
    const QString baixas = QStringLiteral("B.CODIGOEMPRESA = :pCodigoEmpresa and B.DATABAIXA between :pDataInicial and "
                                          ":pDataFinal and B.TIPOBAIXA <> 3");
    // The item's first such write-off and its first successor.
    for (TLeitorSQL l(QStringLiteral("select B.CODIGOPATRIMONIOOBJCTB, P.CODIGOESTAB, P.CONTACTB, B.DATABAIXA, "
                                     "B.TIPOBAIXA, P.VALORENCARGOACUM, PE.VALORENCARGOACUM from PATRIMONIOOBJBAIXA B "
                                     "join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = B.CODIGOEMPRESA and "
                                     "P.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB left join PATRIMONIOOBJCTB "
                                     "PE on PE.CODIGOEMPRESA = P.CODIGOEMPRESA and PE.CODIGOPATRIMONIOOBJCTBORI = "
                                     "P.CODIGOPATRIMONIOOBJCTB where ")
                          + baixas
                          + QStringLiteral(" order by B.CODIGOPATRIMONIOOBJCTB, B.DATABAIXA, B.SEQ, "
                                           "PE.CODIGOPATRIMONIOOBJCTB"),
                      valores);
         l.Proxima();)
        if (!itens.contains(l.Inteiro(0)))
            itens.insert(l.Inteiro(0), {int(l.Inteiro(1)), l.Inteiro(2), l.Data(3), int(l.Inteiro(4)),
                                        Moeda(l.Real(5)) - Moeda(l.Real(6)), {}, {}});
    if (itens.isEmpty())
        return;
    const QString doItem = QStringLiteral("exists (select 1 from PATRIMONIOOBJBAIXA B where B.CODIGOEMPRESA = "
                                          "C.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB and ")
                         + baixas + QLatin1Char(')');
    for (TLeitorSQL l(QStringLiteral("select C.CODIGOPATRIMONIOOBJCTB, C.%1, cast(sum(C.VALORENCARGO) as "
                                     "numeric(15,2)) from %2 C where C.CODIGOEMPRESA = :pCodigoEmpresa and ")
                              .arg(GetCampoChave(), GetTabelaEnc())
                          + doItem + QStringLiteral(" group by C.CODIGOPATRIMONIOOBJCTB, C.%1").arg(GetCampoChave()),
                      valores);
         l.Proxima();)
        if (itens.contains(l.Inteiro(0)))
            itens[l.Inteiro(0)].Encargos[l.Inteiro(1)] += Moeda(l.Real(2));
    const QString alocacao = GetSqlAlocacaoBaixa();
    if (!alocacao.isEmpty())
        for (TLeitorSQL l(alocacao, valores); l.Proxima();)
            if (itens.contains(l.Inteiro(0)) && !itens[l.Inteiro(0)].Codigos.contains(l.Inteiro(1)))
                itens[l.Inteiro(0)].Codigos.append(l.Inteiro(1));
    for (auto item = itens.cbegin(); item != itens.cend(); ++item) {
        const TItem &i = *item;
        bool temEncargo = false;
        for (const Currency &v : i.Encargos)
            temEncargo = temEncargo || v != Currency();
        if (!temEncargo && i.Tipo != 1 && i.Tipo != 2)
            continue;
        const auto somar = [&](qint64 codigo, Currency v) {
            if (v != Currency())
                FEncBaixas[{i.Estab, codigo}][i.Data][i.Conta] += v;
        };
        if (alocacao.isEmpty()) {
            for (auto it = i.Encargos.cbegin(); it != i.Encargos.cend(); ++it)
                somar(it.key(), *it);
            somar(i.Conta, i.Acumulado);
        } else if (i.Codigos.isEmpty()) {
            // No allocation: its charges where they were charged, no accumulated charge.
            for (auto it = i.Encargos.cbegin(); it != i.Encargos.cend(); ++it)
                somar(it.key(), *it);
        } else {
            const qint64 menor = *std::min_element(i.Codigos.cbegin(), i.Codigos.cend());
            for (auto it = i.Encargos.cbegin(); it != i.Encargos.cend(); ++it)
                somar(i.Codigos.contains(it.key()) ? it.key() : menor, *it);
            for (qint64 c : i.Codigos)
                somar(c, ParteDoAcumulado(item.key(), c, i.Data, i.Acumulado));
        }
    }
}

// The accumulated charge the section's items carried at the date, by account:
// each item registered by then and not written off before the period, less what
// its successors dated by then took with them, the code taking its share of
// that (see ParteDoAcumulado). Each item and successor counts once, whatever
// its write-offs and allocation rows.
TVexaDPGerarRazao::TPorConta TVexaDPGerarRazao::GetTotalEncAcum(const QDate &data) const
{
    QVariantMap valores = ValoresSecao();
    valores.insert(QStringLiteral("pDataFinal"), data);
    struct TItem {
        Currency Acum;
        qint64 Conta = 0;
        bool EmAberto = false;
        QSet<qint64> Sucessores;
        Currency Novos;
    };
    QHash<qint64, TItem> itens;
    for (TLeitorSQL l(GetSqlEncAcum(), valores); l.Proxima();) {
        if (l.Data(6) > data)
            continue;
        TItem &i = itens[l.Inteiro(0)];
        i.Acum = Moeda(l.Real(1));
        i.Conta = l.Inteiro(7);
        if (l.Nulo(2) || l.Data(2) >= FDataInicial)
            i.EmAberto = true;
        if (!l.Nulo(3) && l.Data(5) <= data && !i.Sucessores.contains(l.Inteiro(3))) {
            i.Sucessores.insert(l.Inteiro(3));
            i.Novos += Moeda(l.Real(4));
        }
    }
    TPorConta total;
    for (auto it = itens.cbegin(); it != itens.cend(); ++it)
        if (it->EmAberto)
            total[it->Conta] += ParteDoAcumulado(it.key(), FCodigoAtual, data, it->Acum - it->Novos);
    return total;
}

// The share of an item's accumulated charge (or of an amount of it) that a code
// holds at a date: shared over the item's allocation in force then (its
// earliest, before it has one) by the rows' values, in cents, the largest
// taking the remainder, as the charge run shares the item's charges (alike
// when no row holds a value). The account ledger's code holds it all. Reads
// the allocations on first need in a run: no statement may be open then.
Currency TVexaDPGerarRazao::ParteDoAcumulado(qint64 item, qint64 codigo, const QDate &data, const Currency &valor) const
{
    const QString tabela = GetTabelaAlocacao();
    if (tabela.isEmpty() || valor == Currency())
        return valor;
    if (!FAlocacoesAcum) {
        FAlocacoesAcum.emplace();
        for (TLeitorSQL l(QStringLiteral("select C.CODIGOPATRIMONIOOBJCTB, C.DATALCTOPAT, C.%1, C.VALORPATRIMONIO from "
                                         "%2 C%3where C.CODIGOEMPRESA = :pCodigoEmpresa and (P.VALORENCARGOACUM <> 0 "
                                         "or exists (select 1 from PATRIMONIOOBJCTB S where S.CODIGOEMPRESA = "
                                         "P.CODIGOEMPRESA and S.CODIGOPATRIMONIOOBJCTBORI = P.CODIGOPATRIMONIOOBJCTB)) "
                                         "order by 1, 2, 3")
                              .arg(GetCampoChave(), tabela, JuntarItem(QStringLiteral("C"))),
                          QVariantMap{{QStringLiteral("pCodigoEmpresa"), FCodigoEmpresa}});
             l.Proxima();)
            (*FAlocacoesAcum)[l.Inteiro(0)][l.Data(1)].push_back({l.Inteiro(2), l.Real(3)});
    }
    const auto alocacoes = FAlocacoesAcum->constFind(item);
    if (alocacoes == FAlocacoesAcum->constEnd() || alocacoes->isEmpty())
        return Currency();
    auto vigor = alocacoes->upperBound(data);
    if (vigor != alocacoes->cbegin())
        --vigor;
    std::vector<double> valores;
    for (const auto &[c, v] : *vigor)
        valores.push_back(Nutil::RoundValor(v, 2));
    if (std::all_of(valores.begin(), valores.end(), [](double v) { return v == 0; }))
        std::fill(valores.begin(), valores.end(), 1.0);
    const std::vector<double> partes = VexaEncargoItem::Ratear(valor.ToDouble(), valores);
    // A code on two rows of the allocation takes both rows' shares.
    Currency parte;
    for (size_t k = 0; k < vigor->size(); ++k)
        if ((*vigor)[k].first == codigo)
            parte += Moeda(partes[k]);
    return parte;
}

// The charge lines of the section: opening, the period's charges in monthly
// groups, write-offs, transfers between accounts and branches, the charge items
// took along to their successors and what these brought in, the changes of
// allocation, closing.
std::vector<TVexaDPGerarRazao::TLinha> TVexaDPGerarRazao::Encargos()
{
    const std::pair<int, qint64> secao{FCodigoEstabAtual, FCodigoAtual};
    std::vector<TLinha> linhas;
    TPorConta anterior = FEncAnterior.value(secao);
    const TPorConta acumulado = GetTotalEncAcum(FDataInicial.addDays(-1));
    for (auto it = acumulado.cbegin(); it != acumulado.cend(); ++it)
        anterior[it.key()] += *it;
    linhas.push_back({FDataInicial, tlSaldoAnterior, anterior});
    TPorConta fechamento = anterior;
    const auto somar = [&](const TLinha &l) {
        const bool entra = l.Tipo == tlAcrescimo || l.Tipo == tlEntradaTransf;
        for (auto it = l.Valores.cbegin(); it != l.Valores.cend(); ++it)
            fechamento[it.key()] += entra ? *it : -*it;
        linhas.push_back(l);
    };
    const QMap<QDate, TPorConta> periodo = FEncPeriodo.value(secao);
    const std::vector<QDate> datas(periodo.keyBegin(), periodo.keyEnd());
    size_t inicio = 0;
    for (size_t fim : GruposPorMes(datas.size(), [&](size_t i) { return datas[i]; })) {
        TLinha grupo{datas[fim - 1], tlAcrescimo, {}};
        for (size_t i = inicio; i < fim; ++i) {
            const TPorConta dia = periodo.value(datas[i]);
            for (auto it = dia.cbegin(); it != dia.cend(); ++it)
                grupo.Valores[it.key()] += *it;
        }
        somar(grupo);
        inicio = fim;
    }
    const QMap<QDate, TPorConta> baixas = FEncBaixas.value(secao);
    for (auto it = baixas.cbegin(); it != baixas.cend(); ++it)
        somar({it.key(), tlBaixaEncargo, *it});
    for (const TTransfEncargo &t : FTransf)
        if (t.Conta == FCodigoAtual && t.Estab == FCodigoEstabAtual)
            somar({t.Data, tlSaidaTransf, {{t.Conta, Moeda(t.Valor)}}});
    for (const TTransfEncargo &t : FTransf)
        if (t.ContaDestino == FCodigoAtual && t.EstabDestino == FCodigoEstabAtual)
            somar({t.Data, tlEntradaTransf, {{t.ContaDestino, Moeda(t.Valor)}}});
    for (const TTransfSucessor &t : FTransfSucessores)
        if (t.Codigo == FCodigoAtual && t.Estab == FCodigoEstabAtual)
            somar({t.Data, t.Tipo, t.Valores});
    if (!GetSqlHistorico().isEmpty()) {
        CarregarHistorico();
        for (const auto &[totais, tipo] : {std::pair{&FSaidasEncHistorico, int(tlSaidaTransf)},
                                           std::pair{&FEntradasEncHistorico, int(tlEntradaTransf)}})
            for (auto it = totais->lowerBound({FCodigoAtual, QDate()});
                 it != totais->end() && it.key().first == FCodigoAtual; ++it)
                somar({it.key().second, tipo, *it});
    }
    linhas.push_back({FDataFinal, tlSaldoAtual, fechamento});
    return linhas;
}

// ---- Breakdown by ledger account ---------------------------------------------------------

QString TVexaDPGerarRazao::PegarDescrConta(qint64 conta)
{
    auto it = FInformacoesContaRelac.constFind(conta);
    if (it != FInformacoesContaRelac.constEnd())
        return *it;
    QString descricao;
    for (TLeitorSQL l(QStringLiteral("select DESCRCONTA from PLANOESPEC where CODIGOEMPRESA = :E and CONTACTB = :C"),
                      {FCodigoEmpresa, conta});
         l.Proxima();)
        descricao = l.Texto(0);
    if (!descricao.isEmpty())
        FInformacoesContaRelac.insert(conta, descricao);
    return descricao;
}

void TVexaDPGerarRazao::GravarRegistrosRelacConta(qint64 conta, double valor, const QDate &data, int origem, int tipo)
{
    if (valor == 0)
        return;
    if (tipo == tlAcrescimo && origem == toEncargos)
        tipo = tlEncargo;
    const QString descricao = PegarDescrConta(conta);
    cdsRelacConta->Append();
    cdsRelacConta->FieldByName(QStringLiteral("CodigoEstab"))->SetAsInteger(FCodigoEstabAtual);
    cdsRelacConta->FieldByName(QStringLiteral("Codigo"))->SetAsLargeInt(FCodigoAtual);
    cdsRelacConta->FieldByName(QStringLiteral("Conta"))->SetAsLargeInt(conta);
    cdsRelacConta->FieldByName(QStringLiteral("Descricao"))->SetAsString(descricao);
    cdsRelacConta->FieldByName(QStringLiteral("Data"))->SetAsDate(data);
    cdsRelacConta->FieldByName(QStringLiteral("Origem"))->SetAsInteger(origem);
    cdsRelacConta->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(tipo);
    cdsRelacConta->FieldByName(QStringLiteral("Valor"))->SetAsFloat(valor);
    cdsRelacConta->Post();
}

// ---- Run -----------------------------------------------------------------------------------

// Each section: its value lines (opening, movements, closing), then its charge
// lines; with the breakdown, the same lines by the ledger account of the items
// behind them, account by account, so that each section's breakdown adds up to
// its lines.
void TVexaDPGerarRazao::Executar()
{
    TnDMPowerParamGrid::Executar();
    LimparClients();
    OrganizarFiltros();
    std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(this);
    if (progresso)
        progresso->MostrarSimples(QStringLiteral("Carregando Movimento..."));
    GerarTotais(tlSaldoAnterior);
    GerarTotais(tlSaldoAtual);
    LerDadosDaExecucao();

    nClientDataSet->DisableControls();
    cdsRelacConta->DisableControls();
    struct TReabilitar {
        TnClientDataSet *A, *B;
        ~TReabilitar()
        {
            A->EnableControls();
            B->EnableControls();
        }
    } reabilitar{nClientDataSet, cdsRelacConta};
    for (auto it = FSecoes.begin(); it != FSecoes.end(); ++it) {
        FCodigoEstabAtual = it.key().first;
        FCodigoAtual = it.key().second;
        FRelac.clear();
        FOrigem = toValores;
        std::vector<TLinha> valores{{FDataInicial.addDays(-1), tlSaldoAnterior, it->Anterior}};
        for (int tipo : {int(tlAcrescimo), int(tlBaixa), int(tlEntradaTransf), int(tlSaidaTransf)})
            for (TLinha &l : Movimentos(tipo))
                valores.push_back(std::move(l));
        valores.push_back({FDataFinal, tlSaldoAtual, it->Atual});
        GravarLinhas(valores);
        FOrigem = toEncargos;
        GravarLinhas(Encargos());
        std::stable_sort(FRelac.begin(), FRelac.end(),
                         [](const auto &a, const auto &b) { return std::get<0>(a) < std::get<0>(b); });
        for (const auto &[conta, origem, data, tipo, valor] : FRelac)
            GravarRegistrosRelacConta(conta, valor.ToDouble(), data, origem, tipo);
    }
    nClientDataSet->SetIndexFieldNames(QStringLiteral("CodigoEstab;Classificacao;Codigo;Origem;Data;Tipo"));
    DepoisGerar();
    nClientDataSet->First();
}
