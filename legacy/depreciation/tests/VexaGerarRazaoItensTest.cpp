// The item ledgers by account, cost centre and location: lines of a small
// company with a sale, a transfer between accounts and a change of cost centre;
// a summary account; the breakdown by account; the panel's refusals; the three
// ledgers reconciled with each other and from period to period over moves,
// write-offs, periods cut on any day and the fiscal-year closing, on small
// cases and on the demo.

#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutil.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "VexaDPGerarRazao_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace VexaTest;

namespace {

const QString Conta = QStringLiteral("TVexaDPGerarRazaoContaCtb");
const QString Centro = QStringLiteral("TVexaDPGerarRazaoCentroCusto");

// Company 1, December 2025 to January 2026 (each item's physical location is
// its cost centre + 10 and moves with it):
// - item 1 (branch 1, account 201) charged from November, moved from centre 11
//   to centre 12 on 15/01/2026;
// - item 2 (branch 1, account 202) registered on 15/12/2025, moved from centre
//   11 to centre 12 on 20/01/2026;
// - item 3 (branch 1, account 201, centre 11) transferred to account 202 on
//   10/01/2026 as item 4 (centre 12), which carries its 360.00 of accumulated
//   charge;
// - item 5 (branch 2, account 201) sold on 20/01/2026.
// Account 200 sums up 201 and 202; in company 2 it is an analytic account.
class RazaoItens : public TesteEsquema {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Metalúrgica"}, {2, "Comércio"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "APELIDOESTAB"}, {{1, 1, "MATRIZ"}, {1, 2, "FILIAL"}, {2, 1, "LOJA"}});
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"},
                {{2, 200, "1.2", "Móveis", 2},
                 {1, 200, "1.2", "Imobilizado", 1},
                 {1, 201, "1.2.01", "Máquinas", 2},
                 {1, 202, "1.2.02", "Veículos", 2}});
        Inserir("CENTROCUSTO", {"CODIGOEMPRESA", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO", "DESCRCENTROCUSTO",
                                "TIPOCENTROCUSTO"},
                {{1, 11, "1.01", "Produção", 2}, {1, 12, "1.02", "Manutenção", 2}});
        const struct {
            int Empresa;
            qint64 Item;
            int Estab;
            qint64 Conta;
            QDate Data;
            double Valor, Acumulado;
            QVariant Origem;
            int Entrada;
            qint64 Centro;
        } itens[] = {{1, 1, 1, 201, D(10, 6, 2025), 12000.00, 1000.00, NuloInteiro, 1, 11},
                     {1, 2, 1, 202, D(15, 12, 2025), 6000.00, 0, NuloInteiro, 1, 11},
                     {1, 3, 1, 201, D(1, 3, 2025), 3000.00, 300.00, NuloInteiro, 1, 11},
                     {1, 4, 1, 202, D(10, 1, 2026), 3000.00, 360.00, 3, 3, 12},
                     {1, 5, 2, 201, D(1, 1, 2025), 5000.00, 0, NuloInteiro, 1, 12},
                     {2, 6, 1, 200, D(1, 1, 2025), 800.00, 0, NuloInteiro, 1, 11}};
        for (const auto &i : itens) {
            TItemTeste(i.Item, {{"CODIGOEMPRESA", i.Empresa}})
                .Alocacao(i.Item, {{"CODIGOESTAB", i.Estab}, {"CONTACTB", i.Conta}, {"DATALCTOPAT", i.Data},
                                   {"QUANTIDADE", 1}, {"VALORPATRIMONIO", i.Valor}, {"VALORENCARGOACUM", i.Acumulado},
                                   {"CODIGOPATRIMONIOOBJCTBORI", i.Origem}, {"TIPOENTRADA", i.Entrada}});
            Alocar(i.Empresa, i.Item, i.Centro, i.Data, i.Valor);
        }
        Alocar(1, 1, 12, D(15, 1, 2026), 12000.00);
        Alocar(1, 2, 12, D(20, 1, 2026), 6000.00);
        Baixar(3, 1, 201, 3, D(10, 1, 2026), 3000.00);
        Baixar(5, 2, 201, 1, D(20, 1, 2026), 5000.00);
        const struct {
            qint64 Item;
            int Estab;
            qint64 Conta, Centro;
            QDate Inicio, Fim;
            double Valor;
        } encargos[] = {{1, 1, 201, 11, D(1, 11, 2025), D(30, 11, 2025), 100.00},
                        {1, 1, 201, 11, D(1, 12, 2025), D(31, 12, 2025), 100.00},
                        {1, 1, 201, 11, D(1, 1, 2026), D(14, 1, 2026), 45.00},
                        {1, 1, 201, 12, D(15, 1, 2026), D(31, 1, 2026), 55.00},
                        {2, 1, 202, 11, D(1, 1, 2026), D(19, 1, 2026), 30.00},
                        {2, 1, 202, 12, D(20, 1, 2026), D(31, 1, 2026), 20.00},
                        {3, 1, 201, 11, D(1, 11, 2025), D(30, 11, 2025), 30.00},
                        {3, 1, 201, 11, D(1, 12, 2025), D(31, 12, 2025), 30.00},
                        {4, 1, 202, 12, D(10, 1, 2026), D(31, 1, 2026), 20.00},
                        {5, 2, 201, 12, D(1, 11, 2025), D(30, 11, 2025), 40.00},
                        {5, 2, 201, 12, D(1, 12, 2025), D(31, 12, 2025), 40.00},
                        {5, 2, 201, 12, D(1, 1, 2026), D(20, 1, 2026), 30.00}};
        for (const auto &e : encargos) {
            Inserir("PATRIMONIOENCCTB", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", e.Item}, {"CONTACTB", e.Conta},
                                         {"DATAINICIAL", e.Inicio}, {"DATAFINAL", e.Fim}, {"VALORENCARGO", e.Valor},
                                         {"CODIGOESTAB", e.Estab}});
            Inserir("PATRIMONIOENCCCUSTO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", e.Item},
                                            {"CODIGOCENTROCUSTO", e.Centro}, {"DATAINICIAL", e.Inicio},
                                            {"DATAFINAL", e.Fim}, {"CONTACTB", e.Conta}, {"VALORENCARGO", e.Valor}});
            Inserir("PATRIMONIOENCLFISICO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", e.Item},
                                             {"CODIGOLOCALFISICO", e.Centro + 10}, {"DATAINICIAL", e.Inicio},
                                             {"DATAFINAL", e.Fim}, {"CONTACTB", e.Conta}, {"VALORENCARGO", e.Valor}});
        }
    }

    static void Alocar(int empresa, qint64 item, qint64 centro, const QDate &data, double valor)
    {
        Inserir("PATRIMONIOOBJCCUSTO", {{"CODIGOEMPRESA", empresa}, {"CODIGOPATRIMONIOOBJCTB", item},
                                        {"CODIGOCENTROCUSTO", centro}, {"DATALCTOPAT", data}, {"QUANTIDADE", 1},
                                        {"VALORPATRIMONIO", valor}});
        Inserir("PATRIMONIOOBJLFISICO", {{"CODIGOEMPRESA", empresa}, {"CODIGOPATRIMONIOOBJCTB", item},
                                         {"CODIGOLOCALFISICO", centro + 10}, {"DATALCTOPAT", data}, {"QUANTIDADE", 1},
                                         {"VALORPATRIMONIO", valor}});
    }

    static void Baixar(qint64 item, int estab, qint64 conta, int tipo, const QDate &data, double valor)
    {
        Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", estab}, {"CODIGOPATRIMONIOOBJCTB", item},
                                       {"CONTACTB", conta}, {"SEQ", 1}, {"TIPOBAIXA", tipo}, {"DATABAIXA", data},
                                       {"QUANTIDADE", 1}, {"VALORPATRIMONIO", valor}, {"QUANTIDADEBAIXA", 1},
                                       {"VALORBAIXA", valor}});
    }

    // The sections (branch|code) of a run of the account ledger.
    static QString Secoes(const TParametros &parametros)
    {
        const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(Conta, parametros);
        EXPECT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
        if (!r.Dm)
            return QString();
        auto *ds = qobject_cast<TnDMPowerParam *>(r.Dm.get())->Objetos(QStringLiteral("nClientDataSet"));
        TnClientDataSet *d = qobject_cast<TnClientDataSet *>(ds);
        QStringList secoes;
        for (d->First(); !d->Eof(); d->Next())
            if (d->FieldByName(QStringLiteral("Tipo"))->AsInteger() == 1
                && d->FieldByName(QStringLiteral("Origem"))->AsInteger() == 1)
                secoes << d->FieldByName(QStringLiteral("CodigoEstab"))->AsString() + QLatin1Char('|')
                              + d->FieldByName(QStringLiteral("Codigo"))->AsString();
        return secoes.join(QLatin1Char(' '));
    }
};

// Runs the cost-centre and location ledgers of company 1 over consecutive
// periods: in every section, values and charges alike, opening + movements =
// closing, and each closing is the next period's opening.
void ConferirMeses(const std::vector<std::pair<const char *, const char *>> &periodos)
{
    for (const QString &ledger : {QStringLiteral("TVexaDPGerarRazaoCentroCusto"),
                                  QStringLiteral("TVexaDPGerarRazaoLocalFisico")}) {
        // (branch|code|origin) -> closing of the period before.
        QMap<QString, qint64> anterior;
        for (size_t n = 0; n < periodos.size(); ++n) {
            const auto &[inicio, fim] = periodos[n];
            const std::string onde = ledger.toStdString() + " " + inicio + " ";
            const Nprocesso::TExecucaoPorNome r =
                ExecutarPorNome(ledger, {{"pCodigoEmpresa", "1"}, {"pDataInicial", inicio}, {"pDataFinal", fim}});
            ASSERT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
            auto *d = qobject_cast<TnClientDataSet *>(
                qobject_cast<TnDMPowerParam *>(r.Dm.get())->Objetos(QStringLiteral("nClientDataSet")));
            QMap<QString, qint64> saldo, abertura, fechamento;
            for (d->First(); !d->Eof(); d->Next()) {
                const int tipo = d->FieldByName(QStringLiteral("Tipo"))->AsInteger();
                const QString chave = d->FieldByName(QStringLiteral("CodigoEstab"))->AsString() + QLatin1Char('|')
                                    + d->FieldByName(QStringLiteral("Codigo"))->AsString() + QLatin1Char('|')
                                    + d->FieldByName(QStringLiteral("Origem"))->AsString();
                const qint64 centavos = qRound64(d->FieldByName(QStringLiteral("Valor"))->AsFloat() * 100);
                const bool entra = tipo == 1 || tipo == 2 || tipo == 3 || tipo == 7;
                saldo[chave] += entra ? centavos : -centavos;
                if (tipo == 1)
                    abertura[chave] = centavos;
                if (tipo == 10)
                    fechamento[chave] = centavos;
            }
            EXPECT_FALSE(fechamento.isEmpty()) << onde;
            for (auto it = saldo.cbegin(); it != saldo.cend(); ++it)
                EXPECT_EQ(it.value(), 0) << onde << it.key().toStdString();
            if (n > 0) {
                for (auto it = anterior.cbegin(); it != anterior.cend(); ++it)
                    EXPECT_EQ(abertura.value(it.key()), it.value()) << onde << it.key().toStdString();
                for (auto it = abertura.cbegin(); it != abertura.cend(); ++it)
                    EXPECT_EQ(anterior.value(it.key()), it.value()) << onde << it.key().toStdString();
            }
            anterior = fechamento;
        }
    }
}


// ---- Reconciliation of the three item ledgers -----------------------------------------

const QString Local = QStringLiteral("TVexaDPGerarRazaoLocalFisico");
using TPeriodos = std::vector<std::pair<const char *, const char *>>;

// One run of a ledger, in cents: per section (branch|code|origin) its opening,
// closing and opening + entries - exits - closing; per (branch|origin|type) the
// run's total; per (branch|code|origin|type) the section's lines and, with the
// breakdown, the breakdown's.
struct TRazao {
    QMap<QString, qint64> Abertura, Fechamento, Diferenca, Totais, Secao, Relac;
};

TRazao LerRazao(const QString &ledger, const QString &empresa, const char *inicio, const char *fim)
{
    TParametros p{{"pCodigoEmpresa", empresa}, {"pDataInicial", inicio}, {"pDataFinal", fim}};
    if (ledger != Conta)
        p << TParametros::value_type{QStringLiteral("pRelacConta"), QStringLiteral("1")};
    const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(ledger, p);
    EXPECT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
    TRazao razao;
    if (!r.Dm)
        return razao;
    const auto ler = [&](const char *nome, QMap<QString, qint64> &linhas, bool secao) {
        auto *d = qobject_cast<TnClientDataSet *>(qobject_cast<TnDMPowerParam *>(r.Dm.get())->Objetos(QLatin1String(nome)));
        for (d->First(); !d->Eof(); d->Next()) {
            const int tipo = d->FieldByName(QStringLiteral("Tipo"))->AsInteger();
            if (tipo <= 0)
                continue;
            const QString estab = d->FieldByName(QStringLiteral("CodigoEstab"))->AsString();
            const QString origem = d->FieldByName(QStringLiteral("Origem"))->AsString();
            const QString chave = estab + QLatin1Char('|') + d->FieldByName(QStringLiteral("Codigo"))->AsString()
                                + QLatin1Char('|') + origem;
            const qint64 centavos = qRound64(d->FieldByName(QStringLiteral("Valor"))->AsFloat() * 100);
            linhas[chave + QLatin1Char('|') + QString::number(tipo)] += centavos;
            if (!secao)
                continue;
            const bool entra = tipo == 1 || tipo == 2 || tipo == 3 || tipo == 7;
            razao.Diferenca[chave] += tipo == 10 ? -centavos : entra ? centavos : -centavos;
            if (tipo == 1)
                razao.Abertura[chave] = centavos;
            if (tipo == 10)
                razao.Fechamento[chave] = centavos;
            // Transfers differ by dimension: between accounts, between centres.
            if (tipo != 3 && tipo != 5)
                razao.Totais[estab + QLatin1Char('|') + origem + QLatin1Char('|') + QString::number(tipo)] += centavos;
        }
    };
    ler("nClientDataSet", razao.Secao, true);
    if (ledger != Conta)
        ler("cdsRelacConta", razao.Relac, false);
    return razao;
}

// Runs the three ledgers over consecutive periods (`entre` runs after the
// period of its index and tells whether it closed the fiscal year): in every
// section, values and charges alike, opening + entries - exits = closing; each
// closing is the next period's opening; the cost-centre and location ledgers
// add up to the account ledger (opening, additions, write-offs, charges,
// closing of each branch) over whole months, and their breakdown by account to
// their sections. Across a closing an item on several centres or locations
// keeps only its accumulated charge, shared out anew: there the allocation
// ledgers' charges carry per branch.
void Conciliar(const QString &empresa, const TPeriodos &periodos, const std::function<bool(size_t)> &entre = {},
               const QStringList &ledgers = {Conta, Centro, Local})
{
    QMap<QString, QMap<QString, qint64>> anterior;
    bool encerrado = false;
    const auto porFilial = [](const QMap<QString, qint64> &saldos) {
        QMap<QString, qint64> r;
        for (auto it = saldos.cbegin(); it != saldos.cend(); ++it)
            r[it.key().endsWith(QLatin1String("|2")) ? it.key().section(QLatin1Char('|'), 0, 0) : it.key()] +=
                it.value();
        return r;
    };
    for (size_t n = 0; n < periodos.size(); ++n) {
        const auto &[inicio, fim] = periodos[n];
        QMap<QString, TRazao> razoes;
        for (const QString &ledger : ledgers) {
            const std::string onde = ledger.toStdString() + " " + inicio + "-" + fim + " ";
            const TRazao r = LerRazao(ledger, empresa, inicio, fim);
            EXPECT_FALSE(r.Fechamento.isEmpty()) << onde;
            for (auto it = r.Diferenca.cbegin(); it != r.Diferenca.cend(); ++it)
                EXPECT_EQ(it.value(), 0) << onde << "abre + movimentos - fecha " << it.key().toStdString();
            if (n > 0) {
                const bool filial = encerrado && ledger != Conta;
                const QMap<QString, qint64> a = filial ? porFilial(anterior[ledger]) : anterior[ledger];
                const QMap<QString, qint64> b = filial ? porFilial(r.Abertura) : r.Abertura;
                for (auto it = a.cbegin(); it != a.cend(); ++it)
                    EXPECT_EQ(b.value(it.key()), it.value()) << onde << "fechou " << it.key().toStdString();
                for (auto it = b.cbegin(); it != b.cend(); ++it)
                    EXPECT_EQ(a.value(it.key()), it.value()) << onde << "abriu " << it.key().toStdString();
            }
            if (ledger != Conta) {
                for (auto it = r.Secao.cbegin(); it != r.Secao.cend(); ++it)
                    EXPECT_EQ(r.Relac.value(it.key()), it.value()) << onde << "contas " << it.key().toStdString();
            }
            anterior[ledger] = r.Fechamento;
            razoes.insert(ledger, r);
        }
        // Inside a month an allocation ledger dates the charge of each part of
        // a month split by a move at the part's end, the account ledger the
        // whole month at its end.
        const QDate de = QDate::fromString(QLatin1String(inicio), QStringLiteral("dd/MM/yyyy"));
        const QDate ate = QDate::fromString(QLatin1String(fim), QStringLiteral("dd/MM/yyyy"));
        if (ledgers.contains(Conta) && de.day() == 1 && ate.day() == ate.daysInMonth())
            for (const QString &ledger : {Centro, Local}) {
                QMap<QString, qint64> a = razoes[Conta].Totais, b = razoes[ledger].Totais;
                for (auto it = a.cbegin(); it != a.cend(); ++it)
                    EXPECT_EQ(b.value(it.key()), it.value())
                        << ledger.toStdString() << " " << inicio << "-" << fim << " soma " << it.key().toStdString();
                for (auto it = b.cbegin(); it != b.cend(); ++it)
                    EXPECT_EQ(a.value(it.key()), it.value())
                        << ledger.toStdString() << " " << inicio << "-" << fim << " soma " << it.key().toStdString();
            }
        encerrado = entre && entre(n);
    }
}

const TParametros Periodo = {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/12/2025"}, {"pDataFinal", "31/01/2026"}};

// Every branch: headers and branch rows; December and January charges; the
// transfer's value and charge exit and entry at the write-off date; the sale.
TEST_F(RazaoItens, RazaoPorContaContabil)
{
    ConferirExecucao(QStringLiteral("esperado/razao-conta"), Conta, Periodo, {QStringLiteral("nClientDataSet")});
    // One branch: headers only.
    ConferirExecucao(QStringLiteral("esperado/razao-conta-filial"), Conta, Periodo + TParametros{{"pCodigoEstab", "2"}},
                     {QStringLiteral("nClientDataSet")});
}

TEST_F(RazaoItens, ContaSinteticaListaSuasAnaliticas)
{
    const struct {
        const char *Empresa, *Conta, *Secoes;
    } casos[] = {
        {"1", "200", "1|201 2|201 1|202"},
        {"1", "202", "1|202"},
        {"1", "201;202", "1|201 2|201 1|202"},
        // The company's own chart decides: in company 2 account 200 is analytic.
        {"2", "200", "1|200"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Secoes({{"pCodigoEmpresa", c.Empresa}, {"pDataInicial", "01/12/2025"}, {"pDataFinal", "31/01/2026"},
                          {"pContaCtb", c.Conta}}),
                  QLatin1String(c.Secoes))
            << c.Empresa << " " << c.Conta;
}

// The change of centre of item 2 gives an exit from centre 11 that leaves its
// closing value (centre 12 has no section: the values count each item's first
// allocation); the breakdown by account is the run's own, not added to the
// previous run's.
TEST_F(RazaoItens, RazaoPorCentroDeCustoComContas)
{
    const TParametros parametros = Periodo + TParametros{{"pRelacConta", "1"}};
    ConferirExecucao(QStringLiteral("esperado/razao-centro-custo"), Centro, parametros,
                     {QStringLiteral("nClientDataSet"), QStringLiteral("cdsRelacConta")});
    TnDMPtr dm = Nutilform::CriarDMNovo(Centro);
    auto &pp = *qobject_cast<TnDMPowerParam *>(dm.get());
    pp.npqPowerParam->PreencherComoUsuario(parametros);
    auto *relac = qobject_cast<TnClientDataSet *>(pp.Objetos(QStringLiteral("cdsRelacConta")));
    pp.Executar();
    const QString primeira = TextoDataSet(relac);
    EXPECT_GT(relac->RecordCount(), 0);
    pp.Executar();
    EXPECT_EQ(TextoDataSet(relac), primeira);
}

// The charges of each cost centre close where the next period opens: the
// 360.00 item 3 carried leaves centre 11 with it, its successor brings them to
// centre 12.
TEST_F(RazaoItens, EncargosDoCentroFechamEmQueOProximoAbre)
{
    // (branch|centre) -> the charges' opening or closing line.
    const auto saldos = [](const char *inicio, const char *fim, int tipo) {
        const Nprocesso::TExecucaoPorNome r =
            ExecutarPorNome(Centro, {{"pCodigoEmpresa", "1"}, {"pDataInicial", inicio}, {"pDataFinal", fim}});
        EXPECT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
        QMap<QString, QString> s;
        if (!r.Dm)
            return s;
        auto *d = qobject_cast<TnClientDataSet *>(
            qobject_cast<TnDMPowerParam *>(r.Dm.get())->Objetos(QStringLiteral("nClientDataSet")));
        for (d->First(); !d->Eof(); d->Next())
            if (d->FieldByName(QStringLiteral("Tipo"))->AsInteger() == tipo
                && d->FieldByName(QStringLiteral("Origem"))->AsInteger() == TVexaDPGerarRazao::toEncargos)
                s.insert(d->FieldByName(QStringLiteral("CodigoEstab"))->AsString() + QLatin1Char('|')
                             + d->FieldByName(QStringLiteral("Codigo"))->AsString(),
                         Texto(d->FieldByName(QStringLiteral("Valor"))->AsFloat()));
        return s;
    };
    const QMap<QString, QString> fechamento = saldos("01/12/2025", "31/01/2026", TVexaDPGerarRazao::tlSaldoAtual);
    const QMap<QString, QString> abertura = saldos("01/02/2026", "28/02/2026", TVexaDPGerarRazao::tlSaldoAnterior);
    EXPECT_FALSE(fechamento.isEmpty());
    for (auto it = fechamento.cbegin(); it != fechamento.cend(); ++it)
        EXPECT_EQ(it.value().toStdString(), abertura.value(it.key(), QStringLiteral("0")).toStdString())
            << it.key().toStdString();
}

// In every cost centre and location, values and charges alike, the movements of
// a month lead from its opening to its closing and its closing is the next
// month's opening: items 1 and 2 change centre and location in January (item 1
// from an allocation older than the month), item 3 leaves for its successor,
// item 5 is sold.
TEST_F(RazaoItens, CentrosELocaisConciliamEFechamEmQueOProximoAbre)
{
    ConferirMeses({{"01/12/2025", "31/12/2025"}, {"01/01/2026", "31/01/2026"}, {"01/02/2026", "28/02/2026"}});
}

// Closes the company's fiscal year, answering its question.
void EncerrarExercicio(const QString &empresa)
{
    Respostas respostas;
    respostas.Esperar(QStringLiteral("Verifique se foram emitidos todos os relatórios e se foi feita, ao menos, uma "
                                     "cópia de segurança, pois esta opção elimina os movimentos do exercício atual e "
                                     "atualiza o cálculo dos bens até a data final do exercício. Será impossível "
                                     "desfazer esta rotina sem a cópia de segurança anterior a mesma. Continuar?"),
                      0);
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPEncerrarPeriodoExercSocial"));
    auto &pp = *qobject_cast<TnDMPowerParam *>(dm.get());
    pp.npqPowerParam->PreencherComoUsuario({{"pCodigoEmpresa", empresa}});
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(pp));
}

// ---- The ledgers reconciled over moves, write-offs, cuts and the year's closing ----------

// Items of the cases, added to the fixture's (company 1) or in company 3, whose
// fiscal year 2025 is closed between two periods. Each item's rows are charged
// alike at account, cost-centre and location level (a location is its centre +
// 10); rows of the allocation tables may end later than the account's (a month
// charged to its end at the allocation although the item went before).
struct TItemCaso {
    int Empresa;
    qint64 Item;
    int Estab;
    qint64 Conta;
    QDate Data;
    int Quantidade;
    double Valor, Acumulado;
    QVariant Origem;
    bool Baixado;
};
struct TEncargoCaso {
    int Empresa;
    qint64 Item;
    qint64 Conta, Centro;
    QDate Inicio, Fim;
    double Valor;
    QDate FimAlocacao;
    // Centre 0: an account row only; else with SoAlocacao the allocation rows only.
    bool SoAlocacao = false;
};
struct TCaso {
    const char *Nome;
    int Empresa;
    std::vector<TItemCaso> Itens;
    // (item, centre, date, value) allocation rows.
    std::vector<std::tuple<qint64, qint64, QDate, double>> Alocacoes;
    // (item, kind, date, quantity, value) write-offs.
    std::vector<std::tuple<qint64, int, QDate, int, double>> Baixas;
    std::vector<TEncargoCaso> Encargos;
    TPeriodos Periodos;
    // The year is closed after the period of this index (-1: never).
    int EncerrarApos = -1;
    // (ledger, period start, branch|code|origin|type) lines that must not exist.
    std::vector<std::tuple<QString, const char *, const char *>> SemLinha;
};

// Item 16 of company 1: charged on centre 11 since October, moved to centre 12
// on 08/01/2026 and sold on 20/02/2026.
const std::vector<TItemCaso> ItemMovidoVendido{{1, 16, 1, 201, D(1, 10, 2025), 1, 2400.00, 100.00, QVariant(), true}};
const std::vector<std::tuple<qint64, qint64, QDate, double>> AlocacoesMovidoVendido{
    {16, 11, D(1, 10, 2025), 2400.00}, {16, 12, D(8, 1, 2026), 2400.00}};
const std::vector<std::tuple<qint64, int, QDate, int, double>> BaixasMovidoVendido{{16, 1, D(20, 2, 2026), 1, 2400.00}};
const std::vector<TEncargoCaso> EncargosMovidoVendido{
    {1, 16, 201, 11, D(1, 11, 2025), D(30, 11, 2025), 20.00, {}},
    {1, 16, 201, 11, D(1, 12, 2025), D(31, 12, 2025), 20.00, {}},
    {1, 16, 201, 11, D(1, 1, 2026), D(7, 1, 2026), 4.52, {}},
    {1, 16, 201, 12, D(8, 1, 2026), D(31, 1, 2026), 15.48, {}},
    {1, 16, 201, 12, D(1, 2, 2026), D(20, 2, 2026), 13.33, D(28, 2, 2026)}};

const TCaso Casos[] = {
    {"MudancaNoDia8EVendaNoMesSeguinte", 1, ItemMovidoVendido, AlocacoesMovidoVendido, BaixasMovidoVendido,
     EncargosMovidoVendido,
     {{"01/12/2025", "31/12/2025"}, {"01/01/2026", "31/01/2026"}, {"01/02/2026", "28/02/2026"},
      {"01/03/2026", "31/03/2026"}},
     -1,
     {{Centro, "01/02/2026", "1|11|2|8"}, {Local, "01/02/2026", "1|21|2|8"}}},
    {"PeriodoTerminaNoDiaDaVenda", 1, ItemMovidoVendido, AlocacoesMovidoVendido, BaixasMovidoVendido,
     EncargosMovidoVendido, {{"01/01/2026", "31/01/2026"}, {"01/02/2026", "20/02/2026"}, {"21/02/2026", "31/03/2026"}}},
    {"PeriodoTerminaNoDiaDaMudanca", 1, ItemMovidoVendido, AlocacoesMovidoVendido, BaixasMovidoVendido,
     EncargosMovidoVendido,
     {{"01/12/2025", "31/12/2025"}, {"01/01/2026", "08/01/2026"}, {"09/01/2026", "15/01/2026"},
      {"16/01/2026", "28/02/2026"}}},
    // Item 17 stands 60/40 on centres 11 and 12, then wholly on 12 from
    // 10/01/2026, and is lost on 20/01/2026.
    {"AlocacaoDivididaMudadaEPerdida",
     1,
     {{1, 17, 1, 202, D(1, 6, 2025), 10, 1000.00, 50.00, QVariant(), true}},
     {{17, 11, D(1, 6, 2025), 600.00}, {17, 12, D(1, 6, 2025), 400.00}, {17, 12, D(10, 1, 2026), 1000.00}},
     {{17, 2, D(20, 1, 2026), 10, 1000.00}},
     {{1, 17, 202, 0, D(1, 12, 2025), D(31, 12, 2025), 10.00, {}},
      {1, 17, 202, 0, D(1, 1, 2026), D(20, 1, 2026), 6.45, {}},
      {1, 17, 202, 11, D(1, 12, 2025), D(31, 12, 2025), 6.00, {}, true},
      {1, 17, 202, 12, D(1, 12, 2025), D(31, 12, 2025), 4.00, {}, true},
      {1, 17, 202, 11, D(1, 1, 2026), D(9, 1, 2026), 1.74, {}, true},
      {1, 17, 202, 12, D(1, 1, 2026), D(9, 1, 2026), 1.16, {}, true},
      {1, 17, 202, 12, D(10, 1, 2026), D(20, 1, 2026), 3.55, D(31, 1, 2026), true}},
     {{"01/12/2025", "31/12/2025"}, {"01/01/2026", "09/01/2026"}, {"10/01/2026", "31/01/2026"},
      {"01/02/2026", "28/02/2026"}},
     -1,
     {{Centro, "10/01/2026", "1|11|2|8"}}},
    // Company 3: item 31 (10 units) loses 4 on 10/12/2025; the remainder, item
    // 32, goes on; item 33 is a plain item. The year 2025 is closed after
    // December: item 31 goes, item 32 forgets its origin.
    {"RestoDeBaixaParcialAtravesDoEncerramento",
     3,
     {{3, 31, 1, 201, D(1, 1, 2025), 10, 10000.00, 2000.00, QVariant(), true},
      {3, 32, 1, 201, D(10, 12, 2025), 6, 6000.00, 1218.00, QVariant(31), false},
      {3, 33, 1, 202, D(1, 6, 2025), 1, 5000.00, 500.00, QVariant(), false}},
     {{31, 11, D(1, 1, 2025), 10000.00}, {32, 11, D(10, 12, 2025), 6000.00}, {33, 12, D(1, 6, 2025), 5000.00}},
     {{31, 2, D(10, 12, 2025), 4, 4000.00}},
     {{3, 31, 201, 11, D(1, 11, 2025), D(30, 11, 2025), 100.00, {}},
      {3, 31, 201, 11, D(1, 12, 2025), D(9, 12, 2025), 30.00, D(31, 12, 2025)},
      {3, 32, 201, 11, D(10, 12, 2025), D(31, 12, 2025), 42.00, {}},
      {3, 33, 202, 12, D(1, 11, 2025), D(30, 11, 2025), 50.00, {}},
      {3, 33, 202, 12, D(1, 12, 2025), D(31, 12, 2025), 50.00, {}}},
     {{"01/11/2025", "30/11/2025"}, {"01/12/2025", "31/12/2025"}, {"01/01/2026", "31/01/2026"}},
     1},
};

void PrintTo(const TCaso &c, std::ostream *os)
{
    *os << c.Nome;
}

class RazaoItensConciliacao : public RazaoItens, public ::testing::WithParamInterface<TCaso> {
protected:
    void Preparar(const TCaso &c)
    {
        if (c.Empresa == 3) {
            Inserir("EMPRESA", {{"CODIGOEMPRESA", 3}, {"NOMEEMPRESA", "Indústria"}});
            Inserir("ESTAB", {{"CODIGOEMPRESA", 3}, {"CODIGOESTAB", 1}, {"APELIDOESTAB", "MATRIZ"}});
            Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 3}, {"DATAINICIALEXERC", D(1, 1, 2025)},
                                      {"DATAFINALEXERC", D(31, 12, 2025)}, {"UTILCENTROCUSTO", "1"},
                                      {"UTILLOCALFISICO", "1"}});
            Inserir("PERIODOAPURADOPAT",
                    {{"CODIGOEMPRESA", 3}, {"DATAINICIAL", D(1, 12, 2025)}, {"DATAFINAL", D(31, 12, 2025)}});
        }
        for (const TItemCaso &i : c.Itens)
            TItemTeste(i.Item, {{"CODIGOEMPRESA", i.Empresa}})
                .Alocacao(i.Item, {{"CODIGOESTAB", i.Estab}, {"CONTACTB", i.Conta}, {"DATALCTOPAT", i.Data},
                                   {"QUANTIDADE", i.Quantidade}, {"VALORPATRIMONIO", i.Valor},
                                   {"VALORENCARGOACUM", i.Acumulado}, {"BAIXADO", i.Baixado ? "1" : "0"},
                                   {"CODIGOPATRIMONIOOBJCTBORI", i.Origem.isValid() ? i.Origem : NuloInteiro},
                                   {"TIPOENTRADA", i.Origem.isValid() ? QVariant(2) : QVariant(1)}});
        const auto item = [&](qint64 codigo) {
            return *std::find_if(c.Itens.begin(), c.Itens.end(), [&](const TItemCaso &i) { return i.Item == codigo; });
        };
        for (const auto &[codigo, centro, data, valor] : c.Alocacoes)
            Alocar(c.Empresa, codigo, centro, data, valor);
        for (const auto &[codigo, tipo, data, quantidade, valor] : c.Baixas) {
            const TItemCaso i = item(codigo);
            Inserir("PATRIMONIOOBJBAIXA",
                    {{"CODIGOEMPRESA", c.Empresa}, {"CODIGOESTAB", i.Estab}, {"CODIGOPATRIMONIOOBJCTB", codigo},
                     {"CONTACTB", i.Conta}, {"SEQ", 1}, {"TIPOBAIXA", tipo}, {"DATABAIXA", data},
                     {"QUANTIDADE", i.Quantidade}, {"VALORPATRIMONIO", i.Valor}, {"QUANTIDADEBAIXA", quantidade},
                     {"VALORBAIXA", valor}});
        }
        for (const TEncargoCaso &e : c.Encargos) {
            if (!e.SoAlocacao)
                Inserir("PATRIMONIOENCCTB", {{"CODIGOEMPRESA", e.Empresa}, {"CODIGOPATRIMONIOOBJCTB", e.Item},
                                         {"CONTACTB", e.Conta}, {"DATAINICIAL", e.Inicio}, {"DATAFINAL", e.Fim},
                                         {"VALORENCARGO", e.Valor}, {"CODIGOESTAB", item(e.Item).Estab}});
            if (e.Centro == 0)
                continue;
            const QDate fim = e.FimAlocacao.isValid() ? e.FimAlocacao : e.Fim;
            Inserir("PATRIMONIOENCCCUSTO", {{"CODIGOEMPRESA", e.Empresa}, {"CODIGOPATRIMONIOOBJCTB", e.Item},
                                            {"CODIGOCENTROCUSTO", e.Centro}, {"DATAINICIAL", e.Inicio},
                                            {"DATAFINAL", fim}, {"CONTACTB", e.Conta}, {"VALORENCARGO", e.Valor}});
            Inserir("PATRIMONIOENCLFISICO", {{"CODIGOEMPRESA", e.Empresa}, {"CODIGOPATRIMONIOOBJCTB", e.Item},
                                             {"CODIGOLOCALFISICO", e.Centro + 10}, {"DATAINICIAL", e.Inicio},
                                             {"DATAFINAL", fim}, {"CONTACTB", e.Conta}, {"VALORENCARGO", e.Valor}});
        }
    }
};

TEST_P(RazaoItensConciliacao, LedgersConciliam)
{
    const TCaso &c = GetParam();
    Preparar(c);
    const QString empresa = QString::number(c.Empresa);
    Conciliar(empresa, c.Periodos, [&](size_t n) {
        if (int(n) != c.EncerrarApos)
            return false;
        EncerrarExercicio(empresa);
        return true;
    });
    for (const auto &[ledger, inicio, linha] : c.SemLinha) {
        const auto periodo = std::find_if(c.Periodos.begin(), c.Periodos.end(),
                                          [&](const auto &p) { return QLatin1String(p.first) == QLatin1String(inicio); });
        ASSERT_NE(periodo, c.Periodos.end());
        const TRazao r = LerRazao(ledger, empresa, periodo->first, periodo->second);
        EXPECT_FALSE(r.Secao.contains(QLatin1String(linha))) << ledger.toStdString() << " " << inicio << " " << linha;
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, RazaoItensConciliacao, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<TCaso> &i) { return std::string(i.param.Nome); });

TEST_F(RazaoItens, ParametrosInvalidos)
{
    const struct {
        const char *Alias, *Valor, *Erro;
    } casos[] = {
        {"pCodigoEmpresa", "", "Valor inválido para Codigo da Empresa"},
        {"pDataInicial", "32/13/2025", "Valor inválido para Data Inicial"},
        {"pDataFinal", "amanhã", "Valor inválido para Data Final"},
        {"pContaCtb", "201;x", "Filtro inválido: x"},
    };
    for (const auto &c : casos) {
        TParametros p = Periodo;
        for (auto &[alias, valor] : p)
            if (alias == QLatin1String(c.Alias))
                valor = QString::fromUtf8(c.Valor);
        if (QLatin1String(c.Alias) == QLatin1String("pContaCtb"))
            p << TParametros::value_type{QString::fromLatin1(c.Alias), QString::fromUtf8(c.Valor)};
        const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(Conta, p);
        EXPECT_NE(r.Status, 0) << c.Alias;
        const QString saida = r.Erro + r.Mensagens;
        EXPECT_TRUE(saida.contains(QString::fromUtf8(c.Erro))) << c.Alias << ": " << saida.toStdString();
    }
}

// Charges of a period in monthly groups: consecutive rows of the same month
// number add up (the year is not compared), each group dated at its last row.
TEST(RazaoItensMeses, AgrupaLinhasConsecutivasDoMesmoMes)
{
    using L = TVexaDPGerarRazao::TLinhaData;
    const struct {
        std::vector<L> Linhas;
        const char *Grupos;
    } casos[] = {
        {{}, ""},
        {{{D(31, 12, 2025), 130.10}, {D(31, 1, 2026), 100.00}}, "2025-12-31 130.1|2026-01-31 100"},
        {{{D(20, 1, 2026), 30.01}, {D(31, 1, 2026), 0.02}, {D(28, 2, 2026), 5.00}}, "2026-01-31 30.03|2026-02-28 5"},
        {{{D(31, 1, 2025), 10.00}, {D(31, 1, 2026), 20.00}}, "2026-01-31 30"},
        {{{D(31, 1, 2025), 10.00}, {D(28, 2, 2025), 1.00}, {D(31, 1, 2026), 20.00}},
         "2025-01-31 10|2025-02-28 1|2026-01-31 20"},
    };
    for (const auto &c : casos) {
        QStringList grupos;
        for (const L &g : TVexaDPGerarRazao::AgruparPorMes(c.Linhas))
            grupos << Texto(g.Data) + QLatin1Char(' ') + Texto(g.Valor);
        EXPECT_EQ(grupos.join(QLatin1Char('|')), QLatin1String(c.Grupos));
    }
}

// The demo's account ledger of January and February 2026: in every section the
// movements lead from the opening to the closing, to the cent.
class RazaoItensDemo : public TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
    }
};

TEST_F(RazaoItensDemo, SecoesConciliam)
{
    const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(
        Conta, {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}});
    ASSERT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
    auto *d = qobject_cast<TnClientDataSet *>(
        qobject_cast<TnDMPowerParam *>(r.Dm.get())->Objetos(QStringLiteral("nClientDataSet")));
    // (branch, account, origin) -> opening + movements - closing, in cents.
    QMap<QString, qint64> saldo;
    int secoes = 0;
    for (d->First(); !d->Eof(); d->Next()) {
        const int tipo = d->FieldByName(QStringLiteral("Tipo"))->AsInteger();
        if (tipo <= 0)
            continue;
        const QString chave = d->FieldByName(QStringLiteral("CodigoEstab"))->AsString() + QLatin1Char('|')
                            + d->FieldByName(QStringLiteral("Codigo"))->AsString() + QLatin1Char('|')
                            + d->FieldByName(QStringLiteral("Origem"))->AsString();
        const qint64 centavos = qRound64(d->FieldByName(QStringLiteral("Valor"))->AsFloat() * 100);
        const bool entra = tipo == 1 || tipo == 2 || tipo == 3 || tipo == 7;
        saldo[chave] += tipo == 10 ? -centavos : entra ? centavos : -centavos;
        secoes += tipo == 10;
    }
    EXPECT_GT(secoes, 2);
    for (auto it = saldo.cbegin(); it != saldo.cend(); ++it)
        EXPECT_EQ(it.value(), 0) << it.key().toStdString();
}

// The demo's cost-centre and location ledgers of February and March 2026, after
// the item charge run of those months: the demo moves items between centres and
// locations and transfers items to successors.
TEST_F(RazaoItensDemo, CentrosELocaisConciliam)
{
    const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(
        QStringLiteral("TVexaDPApurarEncargos"),
        {{"pCompetInicial", "02/2026"}, {"pCompetFinal", "03/2026"}, {"pCodigoEmpresa", "1"}});
    ASSERT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
    ConferirMeses({{"01/02/2026", "28/02/2026"}, {"01/03/2026", "31/03/2026"}});
}

// The demo's company 2 charged through 2018 and its year closed: the three
// ledgers reconcile in November and December and January 2019 opens where
// December closed, the remainder of the truck sold in 2017 (item 207) included.
// The demo's company 1 charged from February to June 2026 around the
// movements a user makes: the drill press left in account 201 (item 42) moves
// from centre 22 to 21 on 08/04 and is sold on 20/05, the milling machine (item
// 1, on its special rate) moves from centre 21 to 22 on 15/04. The cost-centre
// and location ledgers reconcile month by month, on the move dates and around
// the sale, and their breakdown by account adds up to their sections.
TEST_F(RazaoItensDemo, EmpresaAposMovimentos)
{
    const auto conduzir = [](const char *classe, const TParametros &valores) {
        TnDMPtr p = Nutilform::CriarDMNovo(QLatin1String(classe));
        auto *dm = qobject_cast<TnDMPowerParam *>(p.get());
        for (const auto &[alias, valor] : valores)
            dm->Param(alias)->SetAsString(valor);
        EXPECT_EQ(ErroDe([dm] { Nprocesso::ExecutarConduzido(*dm); }), SemErro) << classe;
    };
    const auto apurar = [](const char *de, const char *ate) {
        const Nprocesso::TExecucaoPorNome r =
            ExecutarPorNome(QStringLiteral("TVexaDPApurarEncargos"),
                            {{"pCompetInicial", de}, {"pCompetFinal", ate}, {"pCodigoEmpresa", "1"}});
        ASSERT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
    };
    nDMConexao().SetCodigoUsuario(1);
    apurar("02/2026", "03/2026");
    conduzir("TVexaDPTransfPatObjCCusto", {{"pCodigoEmpresa", "1"}, {"pCodigoPatrimonioObjCtb", "42"},
                                           {"pDataTransf", "08/04/2026"}, {"pCodigoCentroCusto", "21"}});
    conduzir("TVexaDPTransfPatObjCCusto", {{"pCodigoEmpresa", "1"}, {"pCodigoPatrimonioObjCtb", "1"},
                                           {"pDataTransf", "15/04/2026"}, {"pCodigoCentroCusto", "22"}});
    apurar("04/2026", "04/2026");
    conduzir("TVexaDPBaixarPatObjCtb", {{"pCodigoEmpresa", "1"}, {"pCodigoPatrimonioObjCtb", "42"},
                                        {"pTipoBaixa", "1"}, {"pBaixa", "1"}, {"pDataBaixa", "20/05/2026"}});
    apurar("05/2026", "06/2026");
    nDMConexao().SetCodigoUsuario(0);
    Conciliar(QStringLiteral("1"), {{"01/02/2026", "28/02/2026"},
                                    {"01/03/2026", "31/03/2026"},
                                    {"01/04/2026", "08/04/2026"},
                                    {"09/04/2026", "30/04/2026"},
                                    {"01/05/2026", "20/05/2026"},
                                    {"21/05/2026", "31/05/2026"},
                                    {"01/06/2026", "30/06/2026"}},
              {}, {Centro, Local});
}

TEST_F(RazaoItensDemo, EmpresaAntigaAtravesDoEncerramento)
{
    const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(
        QStringLiteral("TVexaDPApurarEncargos"),
        {{"pCompetInicial", "01/2018"}, {"pCompetFinal", "12/2018"}, {"pCodigoEmpresa", "2"}});
    ASSERT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
    Conciliar(QStringLiteral("2"), {{"01/11/2018", "30/11/2018"}, {"01/12/2018", "31/12/2018"}, {"01/01/2019", "31/01/2019"}},
              [](size_t n) {
                  if (n != 1)
                      return false;
                  EncerrarExercicio(QStringLiteral("2"));
                  return true;
              });
}

} // namespace
