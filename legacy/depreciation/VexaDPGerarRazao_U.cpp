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
    FAcumItem.clear();
    FEncAnterior.clear();
    FEncPeriodo.clear();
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
    QHash<std::pair<int, qint64>, Currency> baixas;
    const QString sqlBaixas = GetSqlTotalBaixas();
    if (!sqlBaixas.isEmpty())
        for (TLeitorSQL l(sqlBaixas, valores); l.Proxima();) {
            const double baixado = l.Nulo(3) ? l.Real(2) : std::min(l.Real(2), l.Real(3));
            baixas.insert({int(l.Inteiro(0)), l.Inteiro(1)}, Moeda(baixado));
        }
    for (TLeitorSQL l(GetSqlTotal(), valores); l.Proxima();) {
        const std::pair<int, qint64> chave{int(l.Inteiro(0)), l.Inteiro(1)};
        const double valor = (Moeda(l.Real(2)) - baixas.value(chave)).ToDouble();
        TSecao &s = FSecoes[chave];
        (tipo == tlSaldoAnterior ? s.ValorAnterior : s.ValorAtual) = valor;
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

std::vector<TVexaDPGerarRazao::TMovimento> TVexaDPGerarRazao::LerMovimentos(const QString &sql) const
{
    std::vector<TMovimento> linhas;
    if (sql.isEmpty())
        return linhas;
    const TResultadoSQL r = Nutildb::ConsultarSQL(sql, ValoresSecao());
    const int teto = r.IndiceColuna(QStringLiteral("VALORTOTPAT"));
    for (const QVariantList &l : r.Linhas)
        linhas.push_back({l.value(0).toDate(), l.value(1).toDouble(),
                          teto >= 0 && !l.value(teto).isNull() ? std::optional(l.value(teto).toDouble()) : std::nullopt});
    return linhas;
}

// The value lines of one type of the section: the dimension's statement and, for
// transfers, what the allocation history shows of the code (an exit also leaves
// the section's closing value).
void TVexaDPGerarRazao::InserirMovimentos(int tipo)
{
    std::vector<TMovimento> linhas = LerMovimentos(GetSqlMovimento(tipo, false));
    if ((tipo == tlEntradaTransf || tipo == tlSaidaTransf) && !GetSqlHistorico().isEmpty()) {
        CarregarHistorico();
        const TTotaisHistorico &totais = tipo == tlSaidaTransf ? FSaidasHistorico : FEntradasHistorico;
        for (auto it = totais.lowerBound({FCodigoAtual, QDate()}); it != totais.end() && it.key().first == FCodigoAtual;
             ++it)
            linhas.push_back({it.key().second, it.value(), std::nullopt});
    }
    for (const TMovimento &m : linhas)
        GravarRegistros(m.Data, tipo, m.Teto && m.Valor > *m.Teto ? *m.Teto : m.Valor);
}

// The transfers the allocation history of the section's branch shows: each
// change of an item's allocation in the period moves, per code, the difference
// between what the old allocation held then and what the new one holds, out of
// the codes that lose and into the codes that gain, on the change's date. What
// an allocation holds: its value less the write-offs since it was made (shared
// by the rows' values); and, for items not written off before the change, the
// charges up to the day before charged on each of its codes, the lowest code
// also taking the item's accumulated charge and the charges charged on codes the
// allocation does not hold. Read once per branch.
void TVexaDPGerarRazao::CarregarHistorico()
{
    if (FEstabHistorico == FCodigoEstabAtual)
        return;
    FEstabHistorico = FCodigoEstabAtual;
    FSaidasHistorico.clear();
    FEntradasHistorico.clear();
    FSaidasEncHistorico.clear();
    FEntradasEncHistorico.clear();
    // Item -> its allocations by date (code -> value) and accumulated charge.
    struct TItem {
        QMap<QDate, QMap<qint64, Currency>> Alocacoes;
        Currency Acumulado;
        std::vector<std::pair<QDate, Currency>> Baixas;
        // (code, end date, charge)
        std::vector<std::tuple<qint64, QDate, Currency>> Encargos;
    };
    QMap<qint64, TItem> itens;
    const QVariantMap valores = ValoresSecao();
    for (TLeitorSQL l(GetSqlHistorico(), valores); l.Proxima();) {
        TItem &i = itens[l.Inteiro(0)];
        i.Alocacoes[l.Data(2)][l.Inteiro(1)] += Moeda(l.Real(3));
        i.Acumulado = Moeda(l.Real(4));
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
    for (TLeitorSQL l(QStringLiteral("select X.CODIGOPATRIMONIOOBJCTB, X.%1, X.DATAFINAL, X.VALORENCARGO from %2 X")
                              .arg(GetCampoChave(), GetTabelaEnc())
                          + JuntarItem(QStringLiteral("X")) + QStringLiteral("where X.DATAFINAL < :pDataFinal and ")
                          + movidos,
                      valores);
         l.Proxima();)
        if (itens.contains(l.Inteiro(0)))
            itens[l.Inteiro(0)].Encargos.push_back({l.Inteiro(1), l.Data(2), Moeda(l.Real(3))});

    const auto somar = [](TTotaisHistorico &t, qint64 codigo, const QDate &data, Currency valor) {
        double &v = t[{codigo, data}];
        v = (Moeda(v) + valor).ToDouble();
    };
    // Per code, the exits and entries of the difference between two holdings.
    const auto mover = [&](TTotaisHistorico &saidas, TTotaisHistorico &entradas, const QDate &data,
                           const QMap<qint64, Currency> &antes, const QMap<qint64, Currency> &depois) {
        QSet<qint64> codigos;
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            codigos.insert(it.key());
        for (auto it = depois.cbegin(); it != depois.cend(); ++it)
            codigos.insert(it.key());
        for (qint64 c : codigos) {
            const Currency d = depois.value(c) - antes.value(c);
            if (d < Currency())
                somar(saidas, c, data, -d);
            else if (d > Currency())
                somar(entradas, c, data, d);
        }
    };
    for (const TItem &i : std::as_const(itens)) {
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
        const auto encargosEm = [&](const QMap<qint64, Currency> &alocacao, const QDate &data) {
            QMap<qint64, Currency> h;
            for (const auto &[d, v] : i.Baixas)
                if (d < data)
                    return h;
            const qint64 menor = alocacao.firstKey();
            h[menor] += i.Acumulado;
            for (const auto &[c, fim, v] : i.Encargos)
                if (fim < data)
                    h[alocacao.contains(c) ? c : menor] += v;
            return h;
        };
        for (auto it = std::next(i.Alocacoes.cbegin()); it != i.Alocacoes.cend(); ++it) {
            const auto antes = std::prev(it);
            mover(FSaidasHistorico, FEntradasHistorico, it.key(), valoresEm(antes.key(), *antes, it.key()),
                  valoresEm(it.key(), *it, it.key()));
            mover(FSaidasEncHistorico, FEntradasEncHistorico, it.key(), encargosEm(*antes, it.key()),
                  encargosEm(*it, it.key()));
        }
    }
}

// ---- Charges ---------------------------------------------------------------------------

std::vector<TVexaDPGerarRazao::TLinhaData> TVexaDPGerarRazao::AgruparPorMes(const std::vector<TLinhaData> &linhas)
{
    std::vector<TLinhaData> grupos;
    Currency soma;
    for (size_t i = 0; i < linhas.size(); ++i) {
        soma += Moeda(linhas[i].Valor);
        if (i + 1 == linhas.size() || linhas[i + 1].Data.month() != linhas[i].Data.month()) {
            grupos.push_back({linhas[i].Data, soma.ToDouble()});
            soma = Currency();
        }
    }
    return grupos;
}

// What the run reads once for every section: the transfers that carry charge to
// another account or branch, the charges before and in the period, and each item
// written off in the period with its accumulated charge less its successor's.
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
        // One line per branch, code, day and direction.
        for (TLeitorSQL l(sucessores, valores); l.Proxima();) {
            const TTransfSucessor t{l.Inteiro(0), l.Inteiro(1), l.Data(2), l.Real(3), int(l.Inteiro(4))};
            const auto mesmo = std::find_if(FTransfSucessores.begin(), FTransfSucessores.end(), [&](const auto &o) {
                return o.Estab == t.Estab && o.Codigo == t.Codigo && o.Data == t.Data && o.Tipo == t.Tipo;
            });
            if (mesmo == FTransfSucessores.end())
                FTransfSucessores.push_back(t);
            else
                mesmo->Valor = (Moeda(mesmo->Valor) + Moeda(t.Valor)).ToDouble();
        }
    // The charges of every section: before the period (of items not written off
    // before it; a row ending before the start also begins before it) and in the
    // period per end date.
    const QString encargos = QStringLiteral(" from %1 C%2where C.CODIGOEMPRESA = :pCodigoEmpresa and ")
                                 .arg(GetTabelaEnc(), JuntarItem(QStringLiteral("C")));
    for (TLeitorSQL l(QStringLiteral("select ESTAB, CODIGO, cast(sum(VALORENCARGO) as numeric(15,2)) from (select "
                                     "P.CODIGOESTAB as ESTAB, %1 as CODIGO, C.VALORENCARGO")
                              .arg(GetCodigoEncAnterior())
                          + encargos
                          + QStringLiteral("C.DATAINICIAL < :pDataInicial and C.DATAFINAL < :pDataInicial and not "
                                           "exists (select 1 from PATRIMONIOOBJBAIXA B where B.CODIGOEMPRESA = "
                                           "C.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB "
                                           "and B.DATABAIXA < :pDataInicial)) E where CODIGO is not null group by "
                                           "ESTAB, CODIGO"),
                      valores);
         l.Proxima();)
        FEncAnterior.insert({int(l.Inteiro(0)), l.Inteiro(1)}, Moeda(l.Real(2)).Raw());
    for (TLeitorSQL l(QStringLiteral("select P.CODIGOESTAB, C.%1, C.DATAFINAL, cast(sum(C.VALORENCARGO) as "
                                     "numeric(15,2))")
                              .arg(GetCampoChave())
                          + encargos
                          + QStringLiteral("C.DATAFINAL between :pDataInicial and :pDataFinal group by P.CODIGOESTAB, "
                                           "C.%1, C.DATAFINAL order by P.CODIGOESTAB, C.%1, C.DATAFINAL")
                                .arg(GetCampoChave()),
                      valores);
         l.Proxima();)
        FEncPeriodo[{int(l.Inteiro(0)), l.Inteiro(1)}].push_back({l.Data(2), l.Real(3)});
    for (TLeitorSQL l(QStringLiteral("select P.CODIGOPATRIMONIOOBJCTB, P.VALORENCARGOACUM, PE.VALORENCARGOACUM from "
                                     "PATRIMONIOOBJBAIXA B join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = B.CODIGOEMPRESA "
                                     "and P.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB left join "
                                     "PATRIMONIOOBJCTB PE on PE.CODIGOEMPRESA = P.CODIGOEMPRESA and "
                                     "PE.CODIGOPATRIMONIOOBJCTBORI = P.CODIGOPATRIMONIOOBJCTB where B.CODIGOEMPRESA = "
                                     ":pCodigoEmpresa and B.DATABAIXA between :pDataInicial and :pDataFinal "
                                     "order by P.CODIGOPATRIMONIOOBJCTB, PE.CODIGOPATRIMONIOOBJCTB"),
                      valores);
         l.Proxima();)
        if (!FAcumItem.contains(l.Inteiro(0)))
            FAcumItem.insert(l.Inteiro(0), (Moeda(l.Real(1)) - Moeda(l.Real(2))).Raw());
}

// Charges before the period of the section's items not written off before it.
Currency TVexaDPGerarRazao::GetTotalEncAnterior() const
{
    return Currency::FromRaw(FEncAnterior.value({FCodigoEstabAtual, FCodigoAtual}));
}

// The accumulated charge the section's items carried at the date: each item
// registered by then and not written off before the period, less what its
// successors dated by then took with them. Each item and successor counts once,
// whatever its write-offs and allocation rows.
Currency TVexaDPGerarRazao::GetTotalEncAcum(const QDate &data) const
{
    QVariantMap valores = ValoresSecao();
    valores.insert(QStringLiteral("pDataFinal"), data);
    struct TItem {
        Currency Acum;
        bool Conta = false;
        QSet<qint64> Sucessores;
        Currency Novos;
    };
    QHash<qint64, TItem> itens;
    for (TLeitorSQL l(GetSqlEncAcum(), valores); l.Proxima();) {
        if (l.Data(6) > data)
            continue;
        TItem &i = itens[l.Inteiro(0)];
        i.Acum = Moeda(l.Real(1));
        if (l.Nulo(2) || l.Data(2) >= FDataInicial)
            i.Conta = true;
        if (!l.Nulo(3) && l.Data(5) <= data && !i.Sucessores.contains(l.Inteiro(3))) {
            i.Sucessores.insert(l.Inteiro(3));
            i.Novos += Moeda(l.Real(4));
        }
    }
    Currency total;
    for (const TItem &i : std::as_const(itens))
        if (i.Conta)
            total += i.Acum - i.Novos;
    return total;
}

// The monthly charge lines of the period; gives their total.
Currency TVexaDPGerarRazao::GerarTotalEncPeriodo()
{
    const std::vector<TLinhaData> linhas = FEncPeriodo.value({FCodigoEstabAtual, FCodigoAtual});
    Currency total;
    for (const TLinhaData &g : AgruparPorMes(linhas)) {
        GravarRegistros(g.Data, tlAcrescimo, g.Valor);
        total += Moeda(g.Valor);
    }
    return total;
}

// The charge written off with the items of the section written off in the
// period (transfers apart): each of their charge rows and, once per item, the
// accumulated charge it carried less its successor's; one line per write-off
// date. A row with no charge of a write-off that is neither a sale nor a loss
// (a merge) is passed over.
Currency TVexaDPGerarRazao::GerarTotalEncBaixaPeriodo()
{
    const QString sql =
        QStringLiteral("select C.VALORENCARGO, B.CODIGOPATRIMONIOOBJCTB, B.TIPOBAIXA, B.DATABAIXA from "
                       "PATRIMONIOOBJBAIXA B left join %1 C on C.CODIGOEMPRESA = B.CODIGOEMPRESA and "
                       "C.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB%2where B.CODIGOEMPRESA = :pCodigoEmpresa "
                       "and B.CODIGOESTAB = :pCodigoEstab and C.%3 = :pCodigo and B.DATABAIXA between :pDataInicial "
                       "and :pDataFinal and B.TIPOBAIXA <> 3 order by B.DATABAIXA, B.CODIGOPATRIMONIOOBJCTB")
            .arg(GetTabelaEnc(), JuntarItem(QStringLiteral("B")), GetCampoChave());
    struct TLinha {
        Currency Encargo;
        qint64 Item;
        QDate Data;
    };
    std::vector<TLinha> linhas;
    for (TLeitorSQL l(sql, ValoresSecao()); l.Proxima();) {
        const int tipoBaixa = int(l.Inteiro(2));
        if (l.Real(0) == 0 && tipoBaixa != 1 && tipoBaixa != 2)
            continue;
        linhas.push_back({Moeda(l.Real(0)), l.Inteiro(1), l.Data(3)});
    }
    Currency total, soma;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const bool ultima = i + 1 == linhas.size();
        Currency valor = linhas[i].Encargo;
        if (ultima || linhas[i + 1].Item != linhas[i].Item)
            valor += Currency::FromRaw(FAcumItem.value(linhas[i].Item));
        soma += valor;
        total += valor;
        if (ultima || linhas[i + 1].Data != linhas[i].Data) {
            GravarRegistros(linhas[i].Data, tlBaixaEncargo, soma.ToDouble());
            soma = Currency();
        }
    }
    return total;
}

// The charge written off with fully charged items of the section: their
// accumulated charge in the proportion of the value written off.
Currency TVexaDPGerarRazao::GerarTotalEncBaixaDeprec()
{
    const bool porConta = GetTabelaEnc().contains(QLatin1String("CTB"));
    const QString sql =
        QStringLiteral("select max(B.DATABAIXA) as DATAFINAL, cast(sum(P.VALORENCARGOACUM) as numeric(15,2)) as "
                       "VALORENCARGO, cast(sum(B.VALORPATRIMONIO) as numeric(15,2)) as VALORPATRIMONIO, "
                       "cast(sum(B.VALORBAIXA) as numeric(15,2)) as VALORBAIXA from PATRIMONIOOBJBAIXA B ")
        + (porConta ? QString()
                    : QStringLiteral("join %1 C on C.CODIGOEMPRESA = B.CODIGOEMPRESA and C.CODIGOPATRIMONIOOBJCTB = "
                                     "B.CODIGOPATRIMONIOOBJCTB ")
                          .arg(GetTabelaEnc()))
        + QStringLiteral("join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = B.CODIGOEMPRESA and P.CODIGOPATRIMONIOOBJCTB = "
                         "B.CODIGOPATRIMONIOOBJCTB and P.VALORENCARGOACUM >= P.VALORPATRIMONIO where B.CODIGOEMPRESA = "
                         ":pCodigoEmpresa and P.CODIGOESTAB = :pCodigoEstab and B.DATABAIXA between :pDataInicial and "
                         ":pDataFinal and ")
        + (porConta ? QStringLiteral("P.CONTACTB = :pCodigo") : QStringLiteral("C.%1 = :pCodigo").arg(GetCampoChave()));
    QDate data;
    Currency valor;
    {
        TLeitorSQL l(sql, ValoresSecao());
        if (!l.Proxima() || l.Nulo(0))
            return Currency();
        data = l.Data(0);
        valor = Moeda(l.Real(1)) * Nutil::Dividir(l.Real(3), l.Real(2));
    }
    GravarRegistros(data, tlBaixaEncargo, valor.ToDouble());
    return valor;
}

// The charge lines of the section: opening, the period's charges, write-offs,
// transfers between accounts and branches, the charge items took along to their
// successors and what these brought in, closing.
void TVexaDPGerarRazao::GravarEncargos()
{
    FOrigem = toEncargos;
    const Currency anterior = GetTotalEncAnterior() + GetTotalEncAcum(FDataInicial.addDays(-1));
    GravarRegistros(FDataInicial, tlSaldoAnterior, anterior.ToDouble());
    const Currency periodo = GerarTotalEncPeriodo();
    const Currency baixas = GerarTotalEncBaixaPeriodo();
    const Currency deprec = GerarTotalEncBaixaDeprec();
    Currency saidas, entradas;
    for (const TTransfEncargo &t : FTransf)
        if (t.Conta == FCodigoAtual && t.Estab == FCodigoEstabAtual) {
            GravarRegistros(t.Data, tlSaidaTransf, t.Valor);
            saidas += Moeda(t.Valor);
        }
    for (const TTransfEncargo &t : FTransf)
        if (t.ContaDestino == FCodigoAtual && t.EstabDestino == FCodigoEstabAtual) {
            GravarRegistros(t.Data, tlEntradaTransf, t.Valor);
            entradas += Moeda(t.Valor);
        }
    for (const TTransfSucessor &t : FTransfSucessores)
        if (t.Codigo == FCodigoAtual && t.Estab == FCodigoEstabAtual) {
            GravarRegistros(t.Data, t.Tipo, t.Valor);
            (t.Tipo == tlSaidaTransf ? saidas : entradas) += Moeda(t.Valor);
        }
    if (!GetSqlHistorico().isEmpty()) {
        CarregarHistorico();
        for (const auto &[totais, tipo] : {std::pair{&FSaidasEncHistorico, int(tlSaidaTransf)},
                                           std::pair{&FEntradasEncHistorico, int(tlEntradaTransf)}})
            for (auto it = totais->lowerBound({FCodigoAtual, QDate()});
                 it != totais->end() && it.key().first == FCodigoAtual; ++it) {
                GravarRegistros(it.key().second, tipo, it.value());
                (tipo == tlSaidaTransf ? saidas : entradas) += Moeda(it.value());
            }
    }
    GravarRegistros(FDataFinal, tlSaldoAtual, (periodo - baixas - deprec + anterior - saidas + entradas).ToDouble());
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

void TVexaDPGerarRazao::GravarRegistrosRelacConta(qint64 conta, double valor, const QDate &data, int tipo)
{
    if (valor == 0)
        return;
    if (tipo == tlAcrescimo && FOrigem == toEncargos)
        tipo = tlEncargo;
    const QString descricao = PegarDescrConta(conta);
    cdsRelacConta->Append();
    cdsRelacConta->FieldByName(QStringLiteral("CodigoEstab"))->SetAsInteger(FCodigoEstabAtual);
    cdsRelacConta->FieldByName(QStringLiteral("Codigo"))->SetAsLargeInt(FCodigoAtual);
    cdsRelacConta->FieldByName(QStringLiteral("Conta"))->SetAsLargeInt(conta);
    cdsRelacConta->FieldByName(QStringLiteral("Descricao"))->SetAsString(descricao);
    cdsRelacConta->FieldByName(QStringLiteral("Data"))->SetAsDate(data);
    cdsRelacConta->FieldByName(QStringLiteral("Origem"))->SetAsInteger(FOrigem);
    cdsRelacConta->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(tipo);
    cdsRelacConta->FieldByName(QStringLiteral("Valor"))->SetAsFloat(valor);
    cdsRelacConta->Post();
}

// The section by the ledger accounts of its items (cost-centre and location
// ledgers): values at both dates and movements, then per account its charges.
void TVexaDPGerarRazao::GerarRelacConta()
{
    const QString A = GetTabelaAlocacao(), K = GetCampoChave(), E = GetTabelaEnc();
    const QString item = QStringLiteral("C.CODIGOEMPRESA = :pCodigoEmpresa and P.CODIGOESTAB = :pCodigoEstab and "
                                        "C.%1 = :pCodigo ")
                             .arg(K);
    const QString ultimaAlocacao = QStringLiteral(" and C.DATALCTOPAT = (select max(CI.DATALCTOPAT) from %1 CI where "
                                                  "CI.CODIGOEMPRESA = C.CODIGOEMPRESA and CI.CODIGOPATRIMONIOOBJCTB = "
                                                  "C.CODIGOPATRIMONIOOBJCTB) ")
                                       .arg(A);
    FOrigem = toValores;
    // 1. Opening and closing: the items' first allocation rows to the code, less
    // their write-offs up to the date (at most the allocation's value).
    for (int tipo : {int(tlSaldoAnterior), int(tlSaldoAtual)}) {
        QVariantMap v = ValoresSecao();
        v.insert(QStringLiteral("pDataInicial"), tipo == tlSaldoAnterior ? FDataInicial.addDays(-1) : FDataFinal);
        QHash<qint64, Currency> baixas;
        for (TLeitorSQL l(QStringLiteral("select P.CONTACTB, cast(sum(B.VALORBAIXA) as numeric(15,2)), "
                                         "cast(sum(C.VALORPATRIMONIO) as numeric(15,2)) from PATRIMONIOOBJBAIXA B%1"
                                         "join %2 C on C.CODIGOEMPRESA = B.CODIGOEMPRESA and C.CODIGOPATRIMONIOOBJCTB = "
                                         "B.CODIGOPATRIMONIOOBJCTB%3 where B.DATABAIXA <= :pDataInicial and %4"
                                         "group by P.CONTACTB")
                              .arg(JuntarItem(QStringLiteral("B")), A, ultimaAlocacao, item),
                          v);
             l.Proxima();)
            baixas.insert(l.Inteiro(0), Moeda(std::min(l.Real(1), l.Real(2))));
        const TResultadoSQL totais = Nutildb::ConsultarSQL(
            QStringLiteral("select P.CONTACTB, cast(sum(C.VALORPATRIMONIO) as numeric(15,2)) from %1 C%2"
                           "where C.DATALCTOPAT <= :pDataInicial and C.DATALCTOPAT = (select min(CI.DATALCTOPAT) "
                           "from %1 CI where CI.CODIGOEMPRESA = C.CODIGOEMPRESA and CI.CODIGOPATRIMONIOOBJCTB = "
                           "C.CODIGOPATRIMONIOOBJCTB) and %3group by P.CONTACTB order by P.CONTACTB")
                .arg(A, JuntarItem(QStringLiteral("C")), item),
            v);
        for (const QVariantList &l : totais.Linhas)
            GravarRegistrosRelacConta(l[0].toLongLong(),
                                      (Moeda(l[1].toDouble()) - baixas.value(l[0].toLongLong())).ToDouble(),
                                      v.value(QStringLiteral("pDataInicial")).toDate(), tipo);
    }
    // 2-5. Additions, write-offs, transfer entries and exits per day and account.
    for (int tipo : {int(tlAcrescimo), int(tlBaixa), int(tlEntradaTransf), int(tlSaidaTransf)})
        for (const QVariantList &l : Nutildb::ConsultarSQL(GetSqlMovimento(tipo, true), ValoresSecao()).Linhas)
            GravarRegistrosRelacConta(l[2].toLongLong(), l[1].toDouble(), l[0].toDate(), tipo);

    // 6. Charges per account of the section's items.
    FOrigem = toEncargos;
    std::vector<std::pair<qint64, Currency>> contas;
    for (TLeitorSQL l(QStringLiteral("select P.CONTACTB, cast(sum(P.VALORENCARGOACUM) as numeric(15,2)) from %1 C%2"
                                     "where %3group by P.CONTACTB order by P.CONTACTB")
                          .arg(A, JuntarItem(QStringLiteral("C")), item),
                      ValoresSecao());
         l.Proxima();)
        contas.push_back({l.Inteiro(0), Moeda(l.Real(1))});
    const QString encargos = QStringLiteral(" from %1 C%2where %3and P.CONTACTB = :pConta ")
                                 .arg(E, JuntarItem(QStringLiteral("C")), item);
    const QString encargosBaixados = QStringLiteral(" from %1 C%2join PATRIMONIOOBJBAIXA B on B.CODIGOEMPRESA = "
                                                    "C.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = "
                                                    "C.CODIGOPATRIMONIOOBJCTB where %3and P.CONTACTB = :pConta ")
                                         .arg(E, JuntarItem(QStringLiteral("C")), item);
    const auto um = [](const QString &sql, const QVariantMap &v) {
        TLeitorSQL l(sql, v);
        return l.Proxima() ? std::pair{l.Nulo(0) ? QVariant() : QVariant(l.Data(0)), Moeda(l.Real(1))}
                           : std::pair{QVariant(), Currency()};
    };
    for (const auto &[conta, acumulado] : contas) {
        QVariantMap v = ValoresSecao();
        v.insert(QStringLiteral("pConta"), conta);
        // 6.1 The period's charges in monthly groups.
        std::vector<TLinhaData> linhas;
        for (TLeitorSQL l(QStringLiteral("select C.DATAFINAL, cast(sum(C.VALORENCARGO) as numeric(15,2))") + encargos
                              + QStringLiteral("and C.DATAFINAL between :pDataInicial and :pDataFinal group by "
                                               "C.DATAFINAL order by C.DATAFINAL"),
                          v);
             l.Proxima();)
            linhas.push_back({l.Data(0), l.Real(1)});
        Currency periodoConta;
        for (const TLinhaData &g : AgruparPorMes(linhas)) {
            GravarRegistrosRelacConta(conta, g.Valor, g.Data, tlAcrescimo);
            periodoConta += Moeda(g.Valor);
        }
        // 6.2 Opening: the accumulated charge and the charges before the period,
        // less the charges of items written off before it.
        Currency abertura =
            acumulado
            + um(QStringLiteral("select null, cast(sum(C.VALORENCARGO) as numeric(15,2))") + encargos
                     + QStringLiteral("and C.DATAFINAL < :pDataInicial"),
                 v)
                  .second;
        QVariantMap vAnterior = v;
        vAnterior.insert(QStringLiteral("pDataFinal"), FDataInicial.addDays(-1));
        const Currency baixadoAntes = um(QStringLiteral("select null, cast(sum(C.VALORENCARGO) as numeric(15,2))")
                                             + encargosBaixados + QStringLiteral("and B.DATABAIXA <= :pDataFinal"),
                                         vAnterior)
                                          .second;
        if (baixadoAntes > Currency())
            abertura = abertura - baixadoAntes - acumulado;
        GravarRegistrosRelacConta(conta, abertura.ToDouble(), FDataInicial, tlSaldoAnterior);
        // 6.3 The closing date: the latest charge up to the end.
        const QVariant fechamento =
            um(QStringLiteral("select max(C.DATAFINAL), 0") + encargos + QStringLiteral("and C.DATAFINAL <= :pDataFinal"),
               v)
                .first;
        // 6.4 Write-offs of the period: their charges and the accumulated charge
        // of the items written off.
        const auto [dataBaixa, baixado] =
            um(QStringLiteral("select max(C.DATAINICIAL), cast(sum(C.VALORENCARGO) as numeric(15,2))") + encargosBaixados
                   + QStringLiteral("and B.DATABAIXA between :pDataInicial and :pDataFinal"),
               v);
        Currency baixa;
        if (baixado > Currency())
            baixa = baixado
                  + um(QStringLiteral("select null, cast(sum(P.VALORENCARGOACUM) as numeric(15,2)) from "
                                      "PATRIMONIOOBJCTB P join PATRIMONIOOBJBAIXA B on B.CODIGOEMPRESA = "
                                      "P.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB and "
                                      "B.DATABAIXA between :pDataInicial and :pDataFinal join %1 C on C.CODIGOEMPRESA = "
                                      "P.CODIGOEMPRESA and C.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB where "
                                      "%2and P.CONTACTB = :pConta")
                           .arg(A, item),
                       v)
                        .second;
        GravarRegistrosRelacConta(conta, baixa.ToDouble(), dataBaixa.toDate(), tlBaixaEncargo);
        // 6.5 Closing.
        GravarRegistrosRelacConta(conta, (abertura + periodoConta - baixa).ToDouble(), fechamento.toDate(),
                                  tlSaldoAtual);
    }
}

// ---- Run -----------------------------------------------------------------------------------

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
        FOrigem = toValores;
        GravarRegistros(FDataInicial.addDays(-1), tlSaldoAnterior, it->ValorAnterior);
        for (int tipo : {int(tlAcrescimo), int(tlBaixa), int(tlEntradaTransf), int(tlSaidaTransf)})
            InserirMovimentos(tipo);
        GravarRegistros(FDataFinal, tlSaldoAtual, it->ValorAtual);
        GravarEncargos();
        if (FRelacConta)
            GerarRelacConta();
    }
    nClientDataSet->SetIndexFieldNames(QStringLiteral("CodigoEstab;Classificacao;Codigo;Origem;Data;Tipo"));
    DepoisGerar();
    nClientDataSet->First();
}
