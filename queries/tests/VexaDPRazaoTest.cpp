// The asset ledgers by ledger account, cost centre and location: their lines
// (kind, texts, date, value) over one small company, the parameter checks, the
// balance equation (opening + movements = closing) and the report.

#include "EmpresaDeTeste.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nprocesso.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nrelatorio.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TVexaServicos.h"
#include "TnMsgTreeLista.h"
#include "TnTransacao.h"
#include "VexaDPComparativoDepreciacoes_U.h"
#include "VexaDPRazao_U.h"
#include "VexaDPRelacGeralBem_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"
#include "VexaTestProcessosDemo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace {

using namespace VexaTest;

const QString RazaoConta = QStringLiteral("TVexaDPRazaoContaCtb");
const QString RazaoCentro = QStringLiteral("TVexaDPRazaoCentroCusto");
const QString RazaoLocal = QStringLiteral("TVexaDPRazaoLocalFisico");

// A ledger's group lines summed per branch, entry and origin (values, charges),
// by operation.
using TSomas = std::map<std::tuple<qint64, qint64, int>, std::map<int, double>>;

TSomas Somas(TnClientDataSet *cds)
{
    TSomas somas;
    for (cds->First(); !cds->Eof(); cds->Next()) {
        if (cds->FieldByName(QStringLiteral("TipoRegistro"))->AsInteger() != 2)
            continue;
        somas[{cds->FieldByName(QStringLiteral("CodigoEstab"))->AsLargeInt(),
               cds->FieldByName(QStringLiteral("CodigoLocal"))->AsLargeInt(),
               cds->FieldByName(QStringLiteral("Origem"))->AsInteger()}]
             [cds->FieldByName(QStringLiteral("Operacao"))->AsInteger()] +=
            cds->FieldByName(QStringLiteral("Valor"))->AsFloat();
    }
    return somas;
}

// Per branch and entry: opening + acquisitions + transfers in + changes of the
// book's configuration - write-offs - transfers out against the closing balance
// of the values, and opening + the
// charges that add (opening balances, the month's, transfer balances) - those
// that subtract (write-offs, transfers out) against the closing balance of the
// charges (unless only the values are asked for); one line per balance that
// does not add up.
QString Descasamentos(TnClientDataSet *cds, bool somenteValores = false)
{
    QString r;
    for (auto &[chave, s] : Somas(cds)) {
        const auto &[estab, local, origem] = chave;
        if (somenteValores && origem != 0)
            continue;
        const double calculado = origem == 0 ? s[0] + s[8] + s[10] + s[14] - s[9] - s[11]
                                             : s[0] + s[1] + s[2] + s[7] - s[3] - s[4] - s[5] - s[6];
        if (qAbs(calculado - s[13]) > 0.005)
            r += QStringLiteral("filial %1 entrada %2 origem %3: %4 <> %5\n")
                     .arg(estab)
                     .arg(local)
                     .arg(origem)
                     .arg(calculado, 0, 'f', 2)
                     .arg(s[13], 0, 'f', 2);
    }
    return r;
}

// Per branch, entry and origin: one period's closing against the next one's
// opening; one line per pair that differs.
QString Emendas(TnClientDataSet *periodo, TnClientDataSet *seguinte)
{
    std::map<std::tuple<qint64, qint64, int>, std::pair<double, double>> saldos;
    for (auto &[chave, s] : Somas(periodo))
        saldos[chave].first = s[13];
    for (auto &[chave, s] : Somas(seguinte))
        saldos[chave].second = s[0];
    QString r;
    for (const auto &[chave, s] : saldos)
        if (qAbs(s.first - s.second) > 0.005)
            r += QStringLiteral("filial %1 entrada %2 origem %3: %4 <> %5\n")
                     .arg(std::get<0>(chave))
                     .arg(std::get<1>(chave))
                     .arg(std::get<2>(chave))
                     .arg(s.first, 0, 'f', 2)
                     .arg(s.second, 0, 'f', 2);
    return r;
}

// Runs a ledger by class name for the company 1, the period and the book; its
// lines, or null when the run failed (its messages in `r`).
TnClientDataSet *RodarRazao(const QString &classe, const char *livro, const char *inicio, const char *fim,
                            Nprocesso::TExecucaoPorNome &r)
{
    TParametros parametros = {{"pCodigoEmpresa", "1"}, {"pDataInicial", inicio}, {"pDataFinal", fim},
                              {"pTipoEncargo", livro}};
    if (classe != RazaoConta)
        parametros.append({QStringLiteral("pRelacionarConta"), QStringLiteral("1")});
    r = VexaTest::ExecutarPorNome(classe, parametros);
    auto *razao = qobject_cast<TVexaDPRazao *>(r.Dm.get());
    return r.Status == 0 && razao ? razao->nClientDataSet : nullptr;
}

// The general movement report's analytic rows in a book and period, of one
// account or (conta empty) of every account.
TnClientDataSet *RodarMovimentacao(const char *livro, const QString &inicio, const QString &fim, const QString &conta,
                                   Nprocesso::TExecucaoPorNome &mov)
{
    TParametros parametros = {{"pModelo", "1"},         {"pCodigoEmpresa", "1"}, {"pFormaDeprec", livro},
                              {"pDataInicial", inicio}, {"pDataFinal", fim},     {"pListarTaxaEncargo", "0"},
                              {"pOrdem", "1"}};
    if (!conta.isEmpty())
        parametros.append({QStringLiteral("pContaCtbImo"), conta});
    mov = VexaTest::ExecutarPorNome(QStringLiteral("TVexaDPMovimentacaoGeral"), parametros);
    auto *dm = qobject_cast<TnDMPowerParam *>(mov.Dm.get());
    return mov.Status == 0 && dm ? qobject_cast<TnClientDataSet *>(dm->Objetos(QStringLiteral("cdsDados"))) : nullptr;
}

// Per branch and entry: (value, charges) held at a period's end.
using TPorEntrada = std::map<std::pair<qint64, qint64>, std::pair<double, double>>;
// Per branch and account, some values.
using TPorContaValores = std::map<std::pair<qint64, qint64>, std::vector<double>>;

QString TextoPorEntrada(const TPorEntrada &p)
{
    QString r;
    for (const auto &[chave, v] : p)
        r += QStringLiteral("filial %1 entrada %2: %3 %4\n")
                 .arg(chave.first)
                 .arg(chave.second)
                 .arg(v.first, 0, 'f', 2)
                 .arg(v.second, 0, 'f', 2);
    return r;
}

// What a ledger closes with, per branch and entry: its closing balances of
// values and charges, those of nothing left out.
TPorEntrada FechamentoDoRazao(TnClientDataSet *razao)
{
    TPorEntrada r;
    for (auto &[chave, somas] : Somas(razao)) {
        const auto &[estab, entrada, origem] = chave;
        if (qAbs(somas[13]) < 0.005)
            continue;
        (origem == 0 ? r[{estab, entrada}].first : r[{estab, entrada}].second) = somas[13];
    }
    return r;
}

// The general list (`classe`: by account or by cost centre) of company 1 at the
// end of the period, in the book: its totals per branch and allocation (value
// and accumulated charges); empty with the run's messages in `erro` when it
// failed. `periodo`, when given, gets the totals' period charges.
TPorEntrada FechamentoDaLista(const QString &classe, const char *livro, const char *inicio, const char *fim,
                              QString &erro, TPorContaValores *periodo = nullptr)
{
    const Nprocesso::TExecucaoPorNome lista = VexaTest::ExecutarPorNome(
        classe, {{"pCodigoEmpresa", "1"}, {"pDataInicial", QLatin1String(inicio)}, {"pDataFinal", QLatin1String(fim)},
                 {"pDataAquisicaoInicial", "01/01/2000"}, {"pDataAquisicaoFinal", "31/12/2099"},
                 {"pFormaDeprec", QLatin1String(livro)}, {"pModelo", "0"}, {"pRelacionarContaCtb", "0"}});
    TPorEntrada r;
    auto *relacao = qobject_cast<TVexaDPRelacGeralBem *>(lista.Dm.get());
    if (lista.Status != 0 || !relacao) {
        erro = lista.Erro + lista.Mensagens;
        return r;
    }
    TnClientDataSet *l = relacao->nClientDataSet;
    for (l->First(); !l->Eof(); l->Next())
        if (l->FieldByName(QStringLiteral("TIPOREGISTRO"))->AsInteger() == 4) {
            auto &v = r[{l->FieldByName(QStringLiteral("CODIGOESTAB"))->AsLargeInt(),
                         qint64(l->FieldByName(QStringLiteral("CODIGOCONTA"))->AsFloat())}];
            v.first += l->FieldByName(QStringLiteral("VALAQUISICAO"))->AsFloat();
            v.second += l->FieldByName(QStringLiteral("ENCACUMULADO"))->AsFloat();
            if (periodo) {
                auto &p = (*periodo)[{l->FieldByName(QStringLiteral("CODIGOESTAB"))->AsLargeInt(),
                                      qint64(l->FieldByName(QStringLiteral("CODIGOCONTA"))->AsFloat())}];
                p.resize(1);
                p[0] += l->FieldByName(QStringLiteral("ENCPERIODO"))->AsFloat();
            }
        }
    return r;
}

// The query tests' company with a second location, 6 "Pátio".
void InserirEmpresaComPatio()
{
    InserirEmpresaDeTeste();
    Inserir("LOCALFISICO", {{"CODIGOEMPRESA", 1}, {"CODIGOLOCALFISICO", 6}, {"CLASSIFLOCALFISICO", "2"},
                            {"DESCRLOCALFISICO", "Pátio"}, {"TIPOLOCALFISICO", 2}});
}

class Razao : public TesteEsquema {
protected:
    // Company 1, branches 1 (Matriz) and 2 (Sul), 2025:
    //   asset 1  branch 1, account 100, cc 10, loc 5, 1,000.00 since 2024; fiscal (11), corporate
    //            1,500.00 (12) and a later corporate configuration 9,999.00 (13, the same day: the
    //            one in force), fair value 800.00 (14); charges: opening balance 100.00 and 10.00/25.00/5.00 a month,
    //            and 7.00 in February on account 999 (outside the chart) with no cc or location.
    //   asset 2  branch 1, account 200, cc 20, loc 6: 2 units, 180,000.00 (corporate 150,000.00);
    //            one unit sold 15/02/2025 for 90,000.00 (a partial write-off).
    //   asset 3  branch 2, account 100, cc 10, loc 5, 300.00 acquired 10/02/2025; a charge of
    //            type 9 in March.
    //   asset 4  branch 1, account 100, 400.00, no fiscal configuration: fiscal charges of 4.00.
    //   asset 5  branch 1, account 100, 500.00, sold whole on 01/01/2025 (the start date).
    //   asset 6  branch 1, account 100, 700.00, sold whole on 31/12/2024 (the day before).
    //   asset 7  branch 1, account 100, 200.00: moved from cc 10 to cc 20 on 10/03/2025.
    //   asset 8  branch 1, account 100, 600.00: moved to branch 2, account 200 on 20/03/2025.
    void SetUp() override
    {
        TesteEsquema::SetUp();
        InserirEmpresaComPatio();
        // asset, value, quantity, incorporation, situation, situation date
        const QList<QVariantList> bens = {
            {1, 1000.0, 1, D(1, 1, 2024), 0, NuloData},       {2, 180000.0, 2, D(1, 6, 2024), 0, NuloData},
            {3, 300.0, 1, D(10, 2, 2025), 0, NuloData},       {4, 400.0, 1, D(1, 1, 2024), 0, NuloData},
            {5, 500.0, 1, D(1, 1, 2024), 2, D(1, 1, 2025)},   {6, 700.0, 1, D(1, 1, 2024), 2, D(31, 12, 2024)},
            {7, 200.0, 1, D(1, 1, 2024), 0, NuloData},        {8, 600.0, 1, D(1, 1, 2024), 0, NuloData},
        };
        std::map<qint64, TBemTeste> ativos;
        for (const QVariantList &b : bens)
            ativos.emplace(b[0].toLongLong(),
                           TBemTeste(b[0].toLongLong(),
                                     {{"ADICAO", 0}, {"VALOR", b[1]}, {"QUANTIDADE", b[2]}, {"DATAAQUISICAO", b[3]},
                                      {"DATAINCORPORACAO", b[3]}, {"SITUACAO", b[4]}, {"DATASITUACAO", b[5]},
                                      {"DESCRISAO", QStringLiteral("Bem %1").arg(b[0].toInt())},
                                      {"BEMAGLUTINADO", "0"}}));
        // configuration, asset, method, kind, corporate value
        const QList<QVariantList> cfgs = {
            {11, 1, 1, 1, NuloReal}, {12, 1, 2, 1, 1500.0}, {13, 1, 2, 1, 9999.0}, {14, 1, 2, 2, 800.0},
            {21, 2, 1, 1, NuloReal}, {22, 2, 2, 1, 150000.0}, {31, 3, 1, 1, NuloReal}, {42, 4, 2, 1, 400.0},
            {51, 5, 1, 1, NuloReal}, {61, 6, 1, 1, NuloReal}, {71, 7, 1, 1, NuloReal}, {81, 8, 1, 1, NuloReal},
        };
        for (const QVariantList &c : cfgs)
            ativos.at(c[1].toLongLong())
                .Livro(c[0].toLongLong(), {{"TIPODEPRECIACAO", c[2]}, {"TIPOCONFIGURACAO", c[3]},
                                           {"DATAINICIAL", D(1, 1, 2024)}, {"PERCENTUALENCARGO", 10.0},
                                           {"VIDAUTIL", 60}, {"VALORSOCIETARIO", c[4]}});
        // allocation, asset, branch, account, cc, location, start, end, origin, quantity, value
        const QList<QVariantList> alocacoes = {
            {1, 1, 1, 100, 10, 5, D(1, 1, 2024), NuloData, NuloInteiro, 1, 1000.0},
            {2, 2, 1, 200, 20, 6, D(1, 6, 2024), NuloData, NuloInteiro, 2, 180000.0},
            {3, 3, 2, 100, 10, 5, D(10, 2, 2025), NuloData, NuloInteiro, 1, 300.0},
            {4, 4, 1, 100, 10, 5, D(1, 1, 2024), NuloData, NuloInteiro, 1, 400.0},
            {5, 5, 1, 100, 10, 5, D(1, 1, 2024), NuloData, NuloInteiro, 1, 500.0},
            {6, 6, 1, 100, 10, 5, D(1, 1, 2024), NuloData, NuloInteiro, 1, 700.0},
            {7, 7, 1, 100, 10, 5, D(1, 1, 2024), D(10, 3, 2025), NuloInteiro, 1, 200.0},
            {71, 7, 1, 100, 20, 5, D(11, 3, 2025), NuloData, 7, 1, 200.0},
            {8, 8, 1, 100, 10, 5, D(1, 1, 2024), D(20, 3, 2025), NuloInteiro, 1, 600.0},
            {81, 8, 2, 200, 10, 5, D(21, 3, 2025), NuloData, 8, 1, 600.0},
        };
        for (const QVariantList &a : alocacoes)
            ativos.at(a[1].toLongLong())
                .Alocacao(a[0].toLongLong(), {{"CODIGOESTAB", a[2]}, {"CONTACTB", a[3]}, {"CODIGOCENTROCUSTO", a[4]},
                                              {"CODIGOLOCALFISICO", a[5]}, {"DATAINICIAL", a[6]}, {"DATAFINAL", a[7]},
                                              {"CODIGOORIGEM", a[8]}, {"QUANTIDADE", a[9]}, {"VALOR", a[10]}});
        Inserir("PATCONTROLEOPERACAO", {"CODIGOCONTROLEOPERACAO", "DATAOPERACAO"},
                {{901, D(15, 2, 2025)}, {902, D(1, 1, 2025)}, {903, D(31, 12, 2024)}, {904, D(10, 3, 2025)},
                 {905, D(20, 3, 2025)}});
        // operation, allocation, date, quantity, value
        Inserir("PATBAIXABEMCONTACONTABIL",
                {"CODIGOBAIXABEMCONTACONTABIL", "CODIGOCONTROLEBAIXA", "CODIGOBEMCONTACONTABIL", "DATABAIXA",
                 "QUANTIDADE", "VALOR", "TIPOBAIXA", "SUMARIABAIXA"},
                {{1, 901, 2, D(15, 2, 2025), 1, 90000.0, 3, "Venda de uma unidade"},
                 {2, 902, 5, D(1, 1, 2025), 1, 500.0, 3, "Venda"},
                 {3, 903, 6, D(31, 12, 2024), 1, 700.0, 3, "Venda"}});
        // operation, allocation left, date, destination account, cc, location
        Inserir("PATTRANSFBEMCONTACONTABIL",
                {"CODIGOTRANSFBEMCONTACONTABIL", "CODIGOCONTROLETRANSF", "CODIGOEMPRESA", "CODIGOBEMCONTACONTABIL",
                 "DATATRANSF", "QUANTIDADE", "VALOR", "CONTACTB", "CODIGOCENTROCUSTO", "CODIGOLOCALFISICO"},
                {{1, 904, 1, 7, D(10, 3, 2025), 1, 200.0, 100, 20, 5}, {2, 905, 1, 8, D(20, 3, 2025), 1, 600.0, 200, 10, 5}});
        int codigo = 0;
        // asset, branch, account, cc, month's first day, value, charge type, method, kind
        auto encargo = [&](int bem, int estab, int conta, int centro, const QDate &inicio, double valor, int tipo,
                           int metodo, int configuracao = 1) {
            ativos.at(bem).Encargo(++codigo, {{"CODIGOESTAB", estab}, {"CONTACTB", conta},
                                              {"CODIGOCENTROCUSTO", centro}, {"CODIGOLOCALFISICO", 5},
                                              {"DATAINICIAL", inicio},
                                              {"DATAFINAL", inicio.addMonths(1).addDays(-1)}, {"VALOR", valor},
                                              {"TIPOENCARGO", tipo}, {"TIPODEPRECIACAO", metodo},
                                              {"TIPOCONFIGURACAO", configuracao}});
        };
        encargo(1, 1, 100, 10, D(1, 12, 2024), 100.0, 6, 1);
        encargo(5, 1, 100, 10, D(1, 12, 2024), 50.0, 6, 1);
        encargo(5, 1, 100, 10, D(1, 1, 2025), 50.0, 3, 1);
        for (int mes = 1; mes <= 3; ++mes) {
            encargo(1, 1, 100, 10, D(1, mes, 2025), 10.0, 1, 1);
            encargo(1, 1, 100, 10, D(1, mes, 2025), 25.0, 1, 2);
            encargo(1, 1, 100, 10, D(1, mes, 2025), 5.0, 1, 2, 2);
            encargo(4, 1, 100, 10, D(1, mes, 2025), 4.0, 1, 1);
        }
        encargo(3, 2, 100, 10, D(1, 3, 2025), 3.0, 9, 1);
        // On an account outside the chart, with no cost centre or location: in no ledger.
        ativos.at(1).Encargo(++codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 999}, {"DATAINICIAL", D(1, 2, 2025)},
                                        {"DATAFINAL", D(28, 2, 2025)}, {"VALOR", 7.0}, {"TIPOENCARGO", 1},
                                        {"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}});
    }

    // Runs a ledger by class name as vexa-job does: status and messages, then one
    // line per ledger line: kind | origin | operation | date | value | account.
    static QString Rodar(const QString &classe, const TParametros &extras, TnClientDataSet **saida = nullptr,
                         Nprocesso::TExecucaoPorNome *execucao = nullptr)
    {
        TParametros parametros = {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2025"},
                                  {"pDataFinal", "31/03/2025"}, {"pTipoEncargo", "0"}};
        for (const auto &p : extras) {
            parametros.removeIf([&](const auto &q) { return q.first == p.first; });
            parametros.append(p);
        }
        Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(classe, parametros);
        QString texto = QStringLiteral("status %1 %2%3").arg(r.Status).arg(r.Erro, r.Mensagens);
        if (!texto.endsWith(QLatin1Char('\n')))
            texto += QLatin1Char('\n');
        auto *razao = qobject_cast<TVexaDPRazao *>(r.Dm.get());
        if (razao) {
            TnClientDataSet *cds = razao->nClientDataSet;
            const auto v = [cds](const char *campo) {
                TnField *f = cds->FieldByName(QLatin1String(campo));
                return f->IsNull() ? QString() : f->DisplayText();
            };
            for (cds->First(); !cds->Eof(); cds->Next())
                texto += QStringList{v("TipoRegistro"), v("DescOrigem"), v("DescOperacao"), v("Data"), v("Valor")}
                             .join(QLatin1Char('|'))
                         + QLatin1Char('\n');
            if (saida)
                *saida = cds;
        }
        if (execucao)
            *execucao = std::move(r);
        return texto;
    }
};

} // namespace

// Each case's lines are in esperado/razao/<case>.txt.
TEST_F(Razao, LinhasPorCaso)
{
    struct Caso {
        const char *Nome;
        QString Classe;
        TParametros Parametros;
    };
    const Caso casos[] = {
        // Fiscal book: asset 4 (no fiscal configuration) only in the charge lines; asset 5 sold
        // on the start date is in the opening balance and written off in the period, asset 6
        // sold the day before is in no line; the partial sale of asset 2 takes 90,000.00 off;
        // asset 7's move between cost centres is no movement here; asset 8 leaves branch 1
        // for branch 2 and account 200; a charge of type 9 is a charge of the period.
        {"conta-fiscal", RazaoConta, {}},
        // The corporate book values asset 1 through configuration 13 (the higher code of the
        // day, in force); assets 3, 5, 6, 7 and 8, posted the normal way with a fiscal
        // configuration alone, count at their fiscal values and charges.
        {"conta-societario", RazaoConta, {{"pTipoEncargo", "1"}}},
        // Fair value: configuration kind 2 and its charges only.
        {"conta-valor-justo", RazaoConta, {{"pTipoEncargo", "2"}}},
        // Titles and balances alone.
        {"conta-somente-saldos", RazaoConta, {{"pListarSomenteSaldos", "1"}}},
        // Equal dates; no movement on the day: four balance lines per entry.
        {"conta-um-dia", RazaoConta, {{"pDataInicial", "05/01/2025"}, {"pDataFinal", "05/01/2025"}}},
        // Account 200 selected: asset 8 enters it from account 100 (a transfer in, no transfer out).
        {"conta-200", RazaoConta, {{"pParamTabela", "200"}}},
        // Branch 2 only.
        {"conta-filial-2", RazaoConta, {{"pCodigoEstab", "2"}}},
        // Cost centres, with account lines: asset 7 leaves 10 and enters 20; zero balances
        // have no account line, movements always one.
        {"centro-relacionado", RazaoCentro, {{"pRelacionarConta", "1"}}},
        // Without account lines: the same group lines.
        {"centro", RazaoCentro, {{"pRelacionarConta", "0"}}},
        // Locations (the plan table named in lower case).
        {"local", RazaoLocal, {{"pRelacionarConta", "1"}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        ConferirTexto(QStringLiteral("esperado/razao/%1.txt").arg(QLatin1String(c.Nome)), Rodar(c.Classe, c.Parametros));
    }
}

// Opening + acquisitions + transfers in - write-offs - transfers out = closing,
// for every branch and entry, in every book and dimension.
TEST_F(Razao, SaldoFinalFechaComMovimentos)
{
    for (const QString &classe : {RazaoConta, RazaoCentro, RazaoLocal})
        for (const char *livro : {"0", "1", "2"}) {
            SCOPED_TRACE(QString(classe + QLatin1Char(' ') + QLatin1String(livro)).toStdString());
            TnClientDataSet *cds = nullptr;
            Nprocesso::TExecucaoPorNome r;
            const QString texto = Rodar(classe, {{"pTipoEncargo", livro}}, &cds, &r);
            ASSERT_TRUE(cds) << texto.toStdString();
            // The charge of type 9 is listed as a charge of the period but subtracts
            // from the balances, as the book's signs have it.
            EXPECT_EQ(Descasamentos(cds, true).toStdString(), "");
        }
}

// Two transfer rows after the period on asset 1's allocation, still in force:
// the closing balances count the allocation once, as before.
TEST_F(Razao, TransferenciasDepoisDoPeriodoNaoMudamSaldoAtual)
{
    const auto saldosAtuais = [] {
        QStringList linhas = Rodar(RazaoConta, {}).split(QLatin1Char('\n'));
        linhas.removeIf([](const QString &l) { return !l.contains(QStringLiteral("|Saldo Atual|")); });
        return linhas;
    };
    const QStringList antes = saldosAtuais();
    ASSERT_FALSE(antes.isEmpty());
    Inserir("PATCONTROLEOPERACAO", {"CODIGOCONTROLEOPERACAO", "DATAOPERACAO"},
            {{906, D(15, 4, 2025)}, {907, D(20, 4, 2025)}});
    Inserir("PATTRANSFBEMCONTACONTABIL",
            {"CODIGOTRANSFBEMCONTACONTABIL", "CODIGOCONTROLETRANSF", "CODIGOEMPRESA", "CODIGOBEMCONTACONTABIL",
             "DATATRANSF", "QUANTIDADE", "VALOR", "CONTACTB", "CODIGOCENTROCUSTO", "CODIGOLOCALFISICO"},
            {{3, 906, 1, 1, D(15, 4, 2025), 1, 1000.0, 100, 10, 5}, {4, 907, 1, 1, D(20, 4, 2025), 1, 1000.0, 100, 10, 5}});
    EXPECT_EQ(saldosAtuais(), antes);
}

TEST_F(Razao, ParametrosRecusados)
{
    struct Caso {
        TParametros Parametros;
        const char *Mensagem;
        int Status = 1;
    };
    const Caso casos[] = {
        {{{"pDataInicial", "01/04/2025"}}, "A data inicial deve ser menor que a final"},
        // A company that does not exist is refused before the run (and before
        // the ledger's own check), naming it.
        {{{"pCodigoEmpresa", "1a"}}, "não indica uma empresa cadastrada", 2},
        // A date that is not one, likewise, naming the form.
        {{{"pDataFinal", "31/02/2025"}}, "Valor inválido para Data Final. Formato esperado: dd/mm/aaaa.", 2},
        {{{"pTipoEncargo", "3"}}, "Valor inválido para o parâmetro pTipoEncargo"},
        {{{"pCodigoEstab", "1;x"}}, "Filtro inválido"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Mensagem);
        const QString texto = Rodar(RazaoConta, c.Parametros);
        EXPECT_TRUE(texto.startsWith(QStringLiteral("status %1").arg(c.Status))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.Mensagem))) << texto.toStdString();
    }
}

// The ledger's report is its grid, each row of the kind its TipoRegistro names.
TEST_F(Razao, Relatorio)
{
    Nprocesso::TExecucaoPorNome r;
    Rodar(RazaoCentro, {{"pRelacionarConta", "1"}, {"pCodigoEstab", "2"}}, nullptr, &r);
    ASSERT_EQ(r.Status, 0) << r.Mensagens.toStdString();
    const std::optional<TnRelatorio> relatorio =
        Nprocesso::RelatorioDoProcesso(*qobject_cast<TnDMPowerParam *>(r.Dm.get()));
    ASSERT_TRUE(relatorio);
    QStringList linhas;
    for (const TnLinhaRelatorio &l : Nrelatorio::MontarLinhas(*relatorio))
        linhas << QString(QLatin1String("DTSBM")[int(l.Tipo)]) + QLatin1Char('|') + l.Textos.join(QLatin1Char('|'));
    ConferirTexto(QStringLiteral("esperado/razao/relatorio.txt"), linhas.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// The demo's 2025 in every dimension and book: the balances add up, December's
// merge of assets 30 and 31 into 32 included (the sources leave as write-offs,
// the merged asset comes in as an acquisition).
class RazaoDemo : public TesteEsquemaDemo {};

TEST_F(RazaoDemo, SaldoFinalFechaComMovimentos)
{
    for (const QString &classe : {RazaoConta, RazaoCentro, RazaoLocal})
        for (const char *livro : {"0", "1"}) {
            SCOPED_TRACE(QString(classe + QLatin1Char(' ') + QLatin1String(livro)).toStdString());
            TParametros parametros = {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2025"},
                                      {"pDataFinal", "31/12/2025"}, {"pTipoEncargo", QString::fromLatin1(livro)}};
            if (classe != RazaoConta)
                parametros.append({QStringLiteral("pRelacionarConta"), QStringLiteral("1")});
            const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(classe, parametros);
            ASSERT_EQ(r.Status, 0) << QString(r.Erro + r.Mensagens).toStdString();
            auto *razao = qobject_cast<TVexaDPRazao *>(r.Dm.get());
            ASSERT_TRUE(razao);
            EXPECT_GT(razao->nClientDataSet->RecordCount(), 0);
            EXPECT_EQ(Descasamentos(razao->nClientDataSet).toStdString(), "");
        }
}

// The merge's own lines in the fiscal account ledger: the sources' 4,200.00 and
// 2,800.00 leave account 202 as one write-off line, the merged asset comes in.
TEST_F(RazaoDemo, AglutinacaoSaiComoBaixaEEntraComoAcrescimo)
{
    const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(
        RazaoConta, {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/12/2025"}, {"pDataFinal", "31/12/2025"}});
    ASSERT_EQ(r.Status, 0) << QString(r.Erro + r.Mensagens).toStdString();
    TnClientDataSet *cds = qobject_cast<TVexaDPRazao *>(r.Dm.get())->nClientDataSet;
    QStringList linhas;
    for (cds->First(); !cds->Eof(); cds->Next())
        if (cds->FieldByName(QStringLiteral("Data"))->AsDate() == D(15, 12, 2025))
            linhas << QStringLiteral("%1 %2 %3 %4")
                          .arg(cds->FieldByName(QStringLiteral("CodigoLocal"))->AsLargeInt())
                          .arg(cds->FieldByName(QStringLiteral("Origem"))->AsInteger())
                          .arg(cds->FieldByName(QStringLiteral("DescOperacao"))->AsString())
                          .arg(cds->FieldByName(QStringLiteral("Valor"))->AsFloat(), 0, 'f', 2);
    EXPECT_EQ(linhas.join(QLatin1Char('\n')).toStdString(),
              "202 0 Acréscimo no Período 7000.00\n202 0 Baixa no Período 7000.00");
}

// Write-offs after changes of the book's configuration, a merge then a sale and
// assets of the fiscal book alone, branch 1, from May 2025 (after the periods
// the totals below are taken over):
//   asset 41 1,000.00 (corporate 1,200.00, fair value 1,500.00), account 100, cc 10, location 5;
//            both books revalued from 01/07 (1,400.00 and 1,800.00); sold whole on 20/08.
//   asset 42 4 units, 400.00 (corporate 800.00, fair value 1,200.00), account 200, cc 20,
//            location 6; both books revalued from 01/07 (1,000.00 and 1,600.00); one unit sold
//            on 10/09.
//   asset 43 20 units, 23,800.00 in every book, account 100, cc 10, location 5; a fair-value
//            configuration of 30,000.00 from 01/10 (a later code, as the register writes it);
//            5 units sold on 15/11.
//   assets 44 (500.00) and 45 (700.00), fiscal book only, posted the normal way, account 200,
//            cc 20, location 6, bought 01/06 and merged on 16/06 into asset 46 (1,200.00, the
//            same book and posting), sold whole on 20/10.
//   asset 47 2 units, 600.00, fiscal book only, posted the normal way, account 100, cc 10,
//            location 5; one unit lost on 05/12.
// Each book charges 1% of its first value a month from the month after the purchase; a
// write-off month up to its day (half a month), its day the share of the charges it took,
// what remains charged on in proportion.
void InserirBaixasDoLivro()
{
    struct TComposicao {
        int Bem, Quantidade;
        double Valor, Societario, ValorJusto;
        QDate Compra;
        int Conta, Centro, Local;
        // later configurations: corporate and fair value from a date (0: none)
        QDate Reavaliacao;
        double NovoSocietario, NovoValorJusto;
        // write-off: operation, day, kind, units (0: none)
        int Operacao;
        QDate Baixa;
        int TipoBaixa, QuantidadeBaixa;
        int Situacao;
        QDate DataSituacao;
    };
    const QDate maio = D(1, 5, 2025), junho = D(1, 6, 2025), fusao = D(16, 6, 2025);
    const TComposicao composicoes[] = {
        {41, 1, 1000.0, 1200.0, 1500.0, maio, 100, 10, 5, D(1, 7, 2025), 1400.0, 1800.0, 941, D(20, 8, 2025), 3, 1, 2,
         D(20, 8, 2025)},
        {42, 4, 400.0, 800.0, 1200.0, maio, 200, 20, 6, D(1, 7, 2025), 1000.0, 1600.0, 942, D(10, 9, 2025), 3, 1, 0,
         QDate()},
        {43, 20, 23800.0, 23800.0, 23800.0, maio, 100, 10, 5, D(1, 10, 2025), 0.0, 30000.0, 943, D(15, 11, 2025), 3, 5,
         0, QDate()},
        {44, 1, 500.0, 0.0, 0.0, junho, 200, 20, 6, QDate(), 0.0, 0.0, 0, QDate(), 0, 0, 3, fusao},
        {45, 1, 700.0, 0.0, 0.0, junho, 200, 20, 6, QDate(), 0.0, 0.0, 0, QDate(), 0, 0, 3, fusao},
        {46, 1, 1200.0, 0.0, 0.0, fusao, 200, 20, 6, QDate(), 0.0, 0.0, 944, D(20, 10, 2025), 3, 1, 2, D(20, 10, 2025)},
        {47, 2, 600.0, 0.0, 0.0, maio, 100, 10, 5, QDate(), 0.0, 0.0, 945, D(5, 12, 2025), 2, 1, 0, QDate()},
    };
    int encargo = 40000;
    for (const TComposicao &c : composicoes) {
        const bool soFiscal = c.Societario == 0.0;
        const TBemTeste ativo(c.Bem, {{"ADICAO", 0}, {"QUANTIDADE", c.Quantidade}, {"VALOR", c.Valor},
                                      {"DATAAQUISICAO", c.Compra}, {"DATAINCORPORACAO", c.Compra},
                                      {"SITUACAO", c.Situacao}, {"DATASITUACAO", c.DataSituacao.isValid() ? QVariant(c.DataSituacao) : NuloData},
                                      {"DESCRISAO", QStringLiteral("Bem %1").arg(c.Bem)},
                                      {"BEMAGLUTINADO", c.Bem == 46 ? "1" : "0"}, {"TIPOLANCAMENTOCONTABIL", 1}});
        // book: method, kind, first value
        QList<std::tuple<int, int, double>> livros = {{1, 1, c.Valor}};
        if (!soFiscal)
            livros << std::tuple{2, 1, c.Societario} << std::tuple{2, 2, c.ValorJusto};
        int cfg = c.Bem * 10;
        for (const auto &[metodo, tipo, valor] : livros)
            ativo.Livro(cfg++, {{"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", tipo}, {"PERCENTUALENCARGO", 12.0},
                                {"VIDAUTIL", 100}, {"VALORSOCIETARIO", metodo == 1 ? NuloReal : QVariant(valor)}});
        cfg = c.Bem * 10 + 5;
        for (const auto &[tipo, valor] : {std::pair{1, c.NovoSocietario}, std::pair{2, c.NovoValorJusto}})
            if (valor != 0.0)
                ativo.Livro(cfg++, {{"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", tipo}, {"DATAINICIAL", c.Reavaliacao},
                                    {"PERCENTUALENCARGO", 12.0}, {"VIDAUTIL", 90}, {"VALORSOCIETARIO", valor}});
        const qint64 alocacao = c.Bem * 10;
        ativo.Alocacao(alocacao, {{"CODIGOESTAB", 1}, {"CONTACTB", c.Conta}, {"CODIGOCENTROCUSTO", c.Centro},
                                  {"CODIGOLOCALFISICO", c.Local}, {"QUANTIDADE", c.Quantidade}, {"VALOR", c.Valor},
                                  {"VALORSOCIETARIO", c.Valor}});
        const double parte = c.QuantidadeBaixa * 1.0 / c.Quantidade;
        if (c.Operacao) {
            Inserir("PATCONTROLEOPERACAO", {{"CODIGOCONTROLEOPERACAO", c.Operacao}, {"DATAOPERACAO", c.Baixa}});
            Inserir("PATBAIXABEMCONTACONTABIL",
                    {{"CODIGOBAIXABEMCONTACONTABIL", c.Bem}, {"CODIGOCONTROLEBAIXA", c.Operacao},
                     {"CODIGOBEMCONTACONTABIL", alocacao}, {"DATABAIXA", c.Baixa}, {"QUANTIDADE", c.QuantidadeBaixa},
                     {"VALOR", c.Valor * parte}, {"TIPOBAIXA", c.TipoBaixa}, {"SUMARIABAIXA", "Baixa"}});
        }
        // The charges, through 2025 or up to the write-off of what was written off.
        if (c.Situacao == 3)
            continue;
        for (const auto &[metodo, tipo, valor] : livros) {
            const auto lancar = [&](const QDate &inicio, const QDate &fim, double v, int tipoEncargo) {
                ativo.Encargo(++encargo, {{"CODIGOESTAB", 1}, {"CONTACTB", c.Conta}, {"CODIGOCENTROCUSTO", c.Centro},
                                          {"CODIGOLOCALFISICO", c.Local}, {"DATAINICIAL", inicio}, {"DATAFINAL", fim},
                                          {"VALOR", v}, {"TIPOENCARGO", tipoEncargo}, {"TIPODEPRECIACAO", metodo},
                                          {"TIPOCONFIGURACAO", tipo}});
            };
            double mensal = valor / 100.0, acumulado = 0;
            for (QDate mes = c.Compra.addMonths(1).addDays(1 - c.Compra.day()); mes.year() == 2025;
                 mes = mes.addMonths(1)) {
                const QDate fim = mes.addMonths(1).addDays(-1);
                if (c.Operacao && c.Baixa >= mes && c.Baixa <= fim) {
                    lancar(mes, c.Baixa, mensal / 2, 1);
                    acumulado += mensal / 2;
                    lancar(c.Baixa, c.Baixa, Nutil::RoundValor(acumulado * parte, 2), c.TipoBaixa);
                    acumulado -= Nutil::RoundValor(acumulado * parte, 2);
                    mensal *= 1 - parte;
                    if (mensal < 0.005)
                        break;
                    lancar(c.Baixa.addDays(1), fim, mensal / 2, 1);
                    acumulado += mensal / 2;
                    continue;
                }
                lancar(mes, fim, mensal, 1);
                acumulado += mensal;
            }
        }
    }
    Inserir("PATAGLUTINACAO", {"CODIGOAGLUTINACAO", "CODIGOBEM", "CODIGOBEMAGLUTINADO", "DATAAGLUTINACAO"},
            {{41, 44, 46, fusao}, {42, 45, 46, fusao}});
}

// An asset held by two accounts at once from its acquisition, as the register's
// allocation screen lets several allocations be typed together, each with its
// value: asset 12, 1,000.00 (corporate 1,400.00, fair value 2,000.00), bought
// 01/06/2024, 700.00 in account 100, cc 10, location 5 and 300.00 in account
// 200, cc 20, location 6. Each book shares its value by them (70% and 30%) and
// charges each its share: an opening balance of 5% at the end of 2024, then 1%
// a month; the fair value, whose configuration (the book's first) starts on
// 01/06/2025, 1% a month from then, and holds the asset from its incorporation.
void InserirBemEmDuasContas()
{
    const TBemTeste bem(12, {{"ADICAO", 0}, {"QUANTIDADE", 2}, {"VALOR", 1000.0}, {"DATAAQUISICAO", D(1, 6, 2024)},
                             {"DATAINCORPORACAO", D(1, 6, 2024)}, {"SITUACAO", 0}, {"DESCRISAO", "Bem 12"},
                             {"BEMAGLUTINADO", "0"}, {"TIPOLANCAMENTOCONTABIL", 1}});
    // method, configuration kind, value, start
    const std::tuple<int, int, double, QDate> livros[] = {
        {1, 1, 1000.0, D(1, 6, 2024)}, {2, 1, 1400.0, D(1, 6, 2024)}, {2, 2, 2000.0, D(1, 6, 2025)}};
    int codigo = 120;
    for (const auto &[metodo, tipo, valor, inicio] : livros)
        bem.Livro(++codigo, {{"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", tipo}, {"DATAINICIAL", inicio},
                             {"PERCENTUALENCARGO", 12.0}, {"VIDAUTIL", 100},
                             {"VALORSOCIETARIO", metodo == 1 ? NuloReal : QVariant(valor)}});
    // allocation, account, cost centre, location, share
    const std::tuple<int, int, int, int, double> alocacoes[] = {{121, 100, 10, 5, 0.7}, {122, 200, 20, 6, 0.3}};
    for (const auto &[alocacao, conta, centro, local, parte] : alocacoes) {
        bem.Alocacao(alocacao, {{"CODIGOESTAB", 1}, {"CONTACTB", conta}, {"CODIGOCENTROCUSTO", centro},
                                {"CODIGOLOCALFISICO", local}, {"DATAINICIAL", D(1, 6, 2024)}, {"QUANTIDADE", 1},
                                {"VALOR", 1000.0 * parte}, {"VALORSOCIETARIO", 1000.0 * parte}});
        for (const auto &[metodo, tipo, valor, inicio] : livros) {
            const auto encargo = [&](const QDate &de, const QDate &ate, double v, int tipoEncargo) {
                bem.Encargo(++codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", conta}, {"CODIGOCENTROCUSTO", centro},
                                       {"CODIGOLOCALFISICO", local}, {"DATAINICIAL", de}, {"DATAFINAL", ate},
                                       {"VALOR", v}, {"TIPOENCARGO", tipoEncargo}, {"TIPODEPRECIACAO", metodo},
                                       {"TIPOCONFIGURACAO", tipo}});
            };
            if (inicio.year() == 2024)
                encargo(D(31, 12, 2024), D(31, 12, 2024), valor * parte * 0.05, 6);
            for (QDate mes = std::max(inicio, D(1, 1, 2025)); mes.year() == 2025; mes = mes.addMonths(1))
                encargo(mes, mes.addMonths(1).addDays(-1), valor * parte * 0.01, 1);
        }
    }
}

// Two assets of branch 2 acquired on 01/06/2025, with the same charges in every
// book (the charge table keeps them by place: branch, account, cost centre,
// location):
//   asset 101 1,200.00 in account 100, cc 10, location 5, moved to account 200,
//             cc 20, location 6 on 20/07/2025: 20.00 in June and 12.90 for
//             1-20/07 before the move, 32.90 taken along, then 7.10 for the rest
//             of July and 20.00 in August;
//   asset 102 10 units, 1,000.00: 6 units (600.00) in account 100, cc 10,
//             location 5 and 4 (400.00) in account 200, cc 20, location 6, the
//             second moved onto the first's place on 30/06/2025: two allocations
//             in one place from July, whose charges come in one row (6.00 and
//             4.00 in June, 10.00 in July).
void InserirBensTransferidosNoPeriodo()
{
    const QDate compra = D(1, 6, 2025);
    for (const auto &[bem, quantidade, valor] : {std::tuple{101, 1, 1200.0}, std::tuple{102, 10, 1000.0}}) {
        const TBemTeste ativo(bem, {{"ADICAO", 0}, {"QUANTIDADE", quantidade}, {"VALOR", valor},
                                    {"DATAAQUISICAO", compra}, {"DATAINCORPORACAO", compra}, {"SITUACAO", 0},
                                    {"DESCRISAO", QStringLiteral("Bem %1").arg(bem)}, {"BEMAGLUTINADO", "0"}});
        int cfg = bem == 101 ? 101 : 104;
        for (const auto &[metodo, tipo] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{2, 2}})
            ativo.Livro(cfg++, {{"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", tipo}, {"PERCENTUALENCARGO", 10.0},
                                {"VIDAUTIL", 60}, {"VALORSOCIETARIO", metodo == 1 ? NuloReal : QVariant(valor)}});
    }
    // allocation, origin, asset, account, cc, location, start, end, quantity, value
    const QList<QVariantList> alocacoes = {
        {102, NuloInteiro, 101, 100, 10, 5, compra, D(20, 7, 2025), 1, 1200.0},
        {103, 102, 101, 200, 20, 6, D(21, 7, 2025), NuloData, 1, 1200.0},
        {104, NuloInteiro, 102, 100, 10, 5, compra, NuloData, 6, 600.0},
        {105, NuloInteiro, 102, 200, 20, 6, compra, D(30, 6, 2025), 4, 400.0},
        {106, 105, 102, 100, 10, 5, D(1, 7, 2025), NuloData, 4, 400.0},
    };
    for (const QVariantList &a : alocacoes)
        TBemTeste::Gravado(a[2].toLongLong())
            .Alocacao(a[0].toLongLong(), {{"CODIGOORIGEM", a[1]}, {"CODIGOESTAB", 2}, {"CONTACTB", a[3]},
                                          {"CODIGOCENTROCUSTO", a[4]}, {"CODIGOLOCALFISICO", a[5]},
                                          {"DATAINICIAL", a[6]}, {"DATAFINAL", a[7]}, {"QUANTIDADE", a[8]},
                                          {"VALOR", a[9]}, {"VALORSOCIETARIO", a[9]}});
    Inserir("PATCONTROLEOPERACAO", {"CODIGOCONTROLEOPERACAO", "DATAOPERACAO"},
            {{101, D(20, 7, 2025)}, {102, D(30, 6, 2025)}});
    Inserir("PATTRANSFBEMCONTACONTABIL",
            {"CODIGOTRANSFBEMCONTACONTABIL", "CODIGOCONTROLETRANSF", "CODIGOEMPRESA", "CODIGOBEMCONTACONTABIL",
             "DATATRANSF", "QUANTIDADE", "VALOR", "CONTACTB", "CODIGOCENTROCUSTO", "CODIGOLOCALFISICO"},
            {{101, 101, 1, 102, D(20, 7, 2025), 1, 1200.0, 200, 20, 6},
             {102, 102, 1, 105, D(30, 6, 2025), 4, 400.0, 100, 10, 5}});
    // asset, account (cc 10 / location 5 with 100, cc 20 / location 6 with 200), start, end, value, kind
    const QList<QVariantList> encargos = {
        {101, 100, D(1, 6, 2025), D(30, 6, 2025), 20.0, 1},  {101, 100, D(1, 7, 2025), D(20, 7, 2025), 12.9, 1},
        {101, 100, D(20, 7, 2025), D(20, 7, 2025), 32.9, 4}, {101, 200, D(21, 7, 2025), D(21, 7, 2025), 32.9, 5},
        {101, 200, D(21, 7, 2025), D(31, 7, 2025), 7.1, 1},  {101, 200, D(1, 8, 2025), D(31, 8, 2025), 20.0, 1},
        {102, 100, D(1, 6, 2025), D(30, 6, 2025), 6.0, 1},   {102, 200, D(1, 6, 2025), D(30, 6, 2025), 4.0, 1},
        {102, 200, D(30, 6, 2025), D(30, 6, 2025), 4.0, 4},  {102, 100, D(1, 7, 2025), D(1, 7, 2025), 4.0, 5},
        {102, 100, D(1, 7, 2025), D(31, 7, 2025), 10.0, 1},
    };
    int codigo = 100;
    for (const auto &[metodo, configuracao] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{2, 2}})
        for (const QVariantList &e : encargos) {
            const bool conta100 = e[1].toInt() == 100;
            TBemTeste::Gravado(e[0].toLongLong())
                .Encargo(codigo, {{"CODIGOESTAB", 2}, {"CONTACTB", e[1]}, {"CODIGOCENTROCUSTO", conta100 ? 10 : 20},
                                  {"CODIGOLOCALFISICO", conta100 ? 5 : 6}, {"DATAINICIAL", e[2]}, {"DATAFINAL", e[3]},
                                  {"VALOR", e[4]}, {"TIPOENCARGO", e[5]}, {"TIPODEPRECIACAO", metodo},
                                  {"TIPOCONFIGURACAO", configuracao}});
            codigo = codigo == 123 ? 190 : codigo + 1;
        }
}

// The books of assets that a depreciation comparison must read as the ledgers
// do, branch 1, from 2026 (after the periods the totals above are taken over),
// each acquired on 10/01/2026 and charged from February:
//   asset 201 1,000.00 (corporate 1,200.00), account 100, cc 10, location 5; both books
//             configured from 01/03 with an opening balance dated 28/02 (300.00 and
//             360.00), then 1% a month.
//   asset 202 800.00, fiscal book only, posted the normal way, account 200, cc 20,
//             location 6: 8.00 a month, its figures the corporate book's too.
//   assets 203 (500.00, corporate 600.00) and 204 (300.00, corporate 400.00), account
//             200, cc 20, location 6, uncharged, merged on 15/02 into asset 205 (800.00,
//             corporate 1,000.00, the same place), charged 1% a month from March.
//   asset 206 1,000.00 in the fiscal and corporate books, account 100, cc 10, location
//             5, 1% a month; a fair value of 1,500.00 from 01/03, its book's first
//             configuration, 1% a month from then.
void InserirLivrosDoComparativo()
{
    const QDate compra = D(10, 1, 2026), fusao = D(15, 2, 2026), marco = D(1, 3, 2026);
    struct TComposicao {
        int Bem;
        double Valor, Societario, ValorJusto;
        QDate Compra, Configuracao, ValorJustoDesde;
        int Conta, Centro, Local;
        // an opening balance on the day before the configurations start (fiscal,
        // corporate; 0: none); the month the charges start (0: none)
        double SaldoFiscal, SaldoSocietario;
        int PrimeiroMes;
    };
    const TComposicao composicoes[] = {
        {201, 1000.0, 1200.0, 0.0, compra, marco, QDate(), 100, 10, 5, 300.0, 360.0, 3},
        {202, 800.0, 0.0, 0.0, compra, compra, QDate(), 200, 20, 6, 0.0, 0.0, 2},
        {203, 500.0, 600.0, 0.0, compra, compra, QDate(), 200, 20, 6, 0.0, 0.0, 0},
        {204, 300.0, 400.0, 0.0, compra, compra, QDate(), 200, 20, 6, 0.0, 0.0, 0},
        {205, 800.0, 1000.0, 0.0, fusao, fusao, QDate(), 200, 20, 6, 0.0, 0.0, 3},
        {206, 1000.0, 1000.0, 1500.0, compra, compra, marco, 100, 10, 5, 0.0, 0.0, 2},
    };
    // The codes of the configurations (from 210) and of the charges (from 230).
    int configuracao = 209, encargos = 229;
    for (const TComposicao &c : composicoes) {
        const bool fonte = c.Bem == 203 || c.Bem == 204;
        const TBemTeste bem(c.Bem, {{"ADICAO", 0}, {"QUANTIDADE", 1}, {"VALOR", c.Valor}, {"DATAAQUISICAO", c.Compra},
                                    {"DATAINCORPORACAO", c.Compra}, {"SITUACAO", fonte ? 3 : 0},
                                    {"DATASITUACAO", fonte ? QVariant(fusao) : NuloData},
                                    {"DESCRISAO", QStringLiteral("Bem %1").arg(c.Bem)},
                                    {"BEMAGLUTINADO", c.Bem == 205 ? "1" : "0"}, {"TIPOLANCAMENTOCONTABIL", 1}});
        bem.Alocacao(c.Bem, {{"CODIGOESTAB", 1}, {"CONTACTB", c.Conta}, {"CODIGOCENTROCUSTO", c.Centro},
                             {"CODIGOLOCALFISICO", c.Local}, {"QUANTIDADE", 1}, {"VALOR", c.Valor},
                             {"VALORSOCIETARIO", c.Valor}});
        // method, configuration kind, value, start, opening balance
        QList<std::tuple<int, int, double, QDate, double>> livros = {
            {1, 1, c.Valor, c.Configuracao, c.SaldoFiscal}};
        if (c.Societario != 0.0)
            livros.append({2, 1, c.Societario, c.Configuracao, c.SaldoSocietario});
        if (c.ValorJusto != 0.0)
            livros.append({2, 2, c.ValorJusto, c.ValorJustoDesde, 0.0});
        for (const auto &[metodo, tipo, valor, inicio, saldo] : livros) {
            bem.Livro(++configuracao, {{"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", tipo},
                                                   {"DATAINICIAL", inicio}, {"PERCENTUALENCARGO", 12.0},
                                                   {"VIDAUTIL", 100},
                                                   {"VALORSOCIETARIO", metodo == 1 ? NuloReal : QVariant(valor)}});
            const auto encargo = [&](const QDate &de, const QDate &ate, double v, int tipoEncargo) {
                bem.Encargo(++encargos, {{"CODIGOESTAB", 1}, {"CONTACTB", c.Conta}, {"CODIGOCENTROCUSTO", c.Centro},
                                         {"CODIGOLOCALFISICO", c.Local}, {"DATAINICIAL", de}, {"DATAFINAL", ate},
                                         {"VALOR", v}, {"TIPOENCARGO", tipoEncargo}, {"TIPODEPRECIACAO", metodo},
                                         {"TIPOCONFIGURACAO", tipo}});
            };
            if (saldo != 0.0)
                encargo(inicio.addDays(-1), inicio.addDays(-1), saldo, 6);
            if (c.PrimeiroMes == 0)
                continue;
            for (QDate mes = std::max(D(1, c.PrimeiroMes, 2026), inicio); mes.year() == 2026 && mes.month() <= 4;
                 mes = mes.addMonths(1))
                encargo(mes, mes.addMonths(1).addDays(-1), valor * 0.01, 1);
        }
    }
    Inserir("PATAGLUTINACAO", {"CODIGOAGLUTINACAO", "CODIGOBEM", "CODIGOBEMAGLUTINADO", "DATAAGLUTINACAO"},
            {{203, 203, 205, fusao}, {204, 204, 205, fusao}});
}

// Two allocations of one asset moved onto one place on a month's last day, then
// a partial loss of one of them: asset 401, 20 units, 2,000.00 (corporate
// 3,000.00, fair value 4,000.00), bought 02/05/2025, 12 units (1,200.00) in
// account 100, cc 10, location 5 (allocation 401) and 8 units (800.00) in
// account 100, cc 20, location 6 (402); both moved to account 200, cc 20,
// location 6 on 31/07/2025 (403 and 404, from 01/08); 5 of 403's 12 units lost
// on 15/08/2025. Each book charges 1% of its value a month from June, as the
// charge engine writes it: on the transfer day what each allocation left had
// taken, the next day the same brought to the place reached (one row per
// allocation); the loss month's halves around the loss, which takes the lost
// units' share of 403's charges.
void InserirAlocacoesGemeas()
{
    const QDate compra = D(2, 5, 2025), transferencia = D(31, 7, 2025), perda = D(15, 8, 2025);
    const TBemTeste bem(401, {{"ADICAO", 0}, {"QUANTIDADE", 20}, {"VALOR", 2000.0}, {"DATAAQUISICAO", compra},
                              {"DATAINCORPORACAO", compra}, {"SITUACAO", 0}, {"DESCRISAO", "Bem 401"},
                              {"BEMAGLUTINADO", "0"}, {"TIPOLANCAMENTOCONTABIL", 1}});
    // method, configuration kind, the book's value as a multiple of the fiscal one
    const std::tuple<int, int, double> livros[] = {{1, 1, 1.0}, {2, 1, 1.5}, {2, 2, 2.0}};
    int codigo = 400;
    for (const auto &[metodo, tipo, fator] : livros)
        bem.Livro(++codigo, {{"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", tipo}, {"PERCENTUALENCARGO", 12.0},
                             {"VIDAUTIL", 100}, {"VALORSOCIETARIO", metodo == 1 ? NuloReal : QVariant(2000.0 * fator)}});
    // allocation, origin, account, cost centre, location, start, end, units, value
    const QList<QVariantList> alocacoes = {
        {401, NuloInteiro, 100, 10, 5, compra, transferencia, 12, 1200.0},
        {402, NuloInteiro, 100, 20, 6, compra, transferencia, 8, 800.0},
        {403, 401, 200, 20, 6, transferencia.addDays(1), NuloData, 12, 1200.0},
        {404, 402, 200, 20, 6, transferencia.addDays(1), NuloData, 8, 800.0},
    };
    for (const QVariantList &a : alocacoes)
        bem.Alocacao(a[0].toLongLong(), {{"CODIGOORIGEM", a[1]}, {"CODIGOESTAB", 1}, {"CONTACTB", a[2]},
                                         {"CODIGOCENTROCUSTO", a[3]}, {"CODIGOLOCALFISICO", a[4]},
                                         {"DATAINICIAL", a[5]}, {"DATAFINAL", a[6]}, {"QUANTIDADE", a[7]},
                                         {"VALOR", a[8]}, {"VALORSOCIETARIO", a[8]}});
    Inserir("PATCONTROLEOPERACAO", {"CODIGOCONTROLEOPERACAO", "DATAOPERACAO"},
            {{401, transferencia}, {402, transferencia}, {403, perda}});
    Inserir("PATTRANSFBEMCONTACONTABIL",
            {"CODIGOTRANSFBEMCONTACONTABIL", "CODIGOCONTROLETRANSF", "CODIGOEMPRESA", "CODIGOBEMCONTACONTABIL",
             "DATATRANSF", "QUANTIDADE", "VALOR", "CONTACTB", "CODIGOCENTROCUSTO", "CODIGOLOCALFISICO"},
            {{401, 401, 1, 401, transferencia, 12, 1200.0, 200, 20, 6},
             {402, 402, 1, 402, transferencia, 8, 800.0, 200, 20, 6}});
    Inserir("PATBAIXABEMCONTACONTABIL",
            {"CODIGOBAIXABEMCONTACONTABIL", "CODIGOCONTROLEBAIXA", "CODIGOBEMCONTACONTABIL", "DATABAIXA",
             "QUANTIDADE", "VALOR", "TIPOBAIXA", "SUMARIABAIXA"},
            {{401, 403, 403, perda, 5, 500.0, 2, "Perda de 5 unidades"}});
    codigo = 400;
    for (const auto &[metodo, tipo, fator] : livros) {
        const auto encargo = [&](int conta, int centro, int local, const QDate &de, const QDate &ate, double v,
                                 int tipoEncargo) {
            bem.Encargo(++codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", conta}, {"CODIGOCENTROCUSTO", centro},
                                   {"CODIGOLOCALFISICO", local}, {"DATAINICIAL", de}, {"DATAFINAL", ate},
                                   {"VALOR", v * fator}, {"TIPOENCARGO", tipoEncargo}, {"TIPODEPRECIACAO", metodo},
                                   {"TIPOCONFIGURACAO", tipo}});
        };
        const auto mes = [](int m) { return std::pair{D(1, m, 2025), D(1, m, 2025).addMonths(1).addDays(-1)}; };
        // cost centre, location, the allocation's value
        for (const auto &[centro, local, valor] : {std::tuple{10, 5, 1200.0}, std::tuple{20, 6, 800.0}}) {
            for (int m : {6, 7})
                encargo(100, centro, local, mes(m).first, mes(m).second, valor * 0.01, 1);
            encargo(100, centro, local, transferencia, transferencia, valor * 0.02, 4);
            encargo(200, 20, 6, transferencia.addDays(1), transferencia.addDays(1), valor * 0.02, 5);
        }
        encargo(200, 20, 6, D(1, 8, 2025), perda, 10.0, 1);
        encargo(200, 20, 6, perda, perda, 12.5, 2);
        encargo(200, 20, 6, perda.addDays(1), D(31, 8, 2025), 7.5, 1);
        for (int m = 9; m <= 12; ++m)
            encargo(200, 20, 6, mes(m).first, mes(m).second, 15.0, 1);
    }
}

// Sales of one day, each its own operation: its code (the write-off's too), the
// allocation, the units and the value sold.
void InserirVendas(const QDate &venda, const QList<std::tuple<int, int, int, double>> &vendas)
{
    for (const auto &[codigo, alocacao, unidades, valor] : vendas) {
        Inserir("PATCONTROLEOPERACAO", {{"CODIGOCONTROLEOPERACAO", codigo}, {"DATAOPERACAO", venda}});
        Inserir("PATBAIXABEMCONTACONTABIL",
                {{"CODIGOBAIXABEMCONTACONTABIL", codigo}, {"CODIGOCONTROLEBAIXA", codigo},
                 {"CODIGOBEMCONTACONTABIL", alocacao}, {"DATABAIXA", venda}, {"QUANTIDADE", unidades},
                 {"VALOR", valor}, {"TIPOBAIXA", 3},
                 {"SUMARIABAIXA", unidades == 1 ? QStringLiteral("Venda de uma unidade")
                                                : QStringLiteral("Venda de %1 unidades").arg(unidades)}});
    }
}

// Two assets whose corporate configuration starts after a write-off, their
// charges written by the charge engine, in 2027 and after (past every period
// the other rows are read over), 3,000.00 bought 01/02/2027 in branch 1 at 10 %:
//   asset 501  3 units in account 100, cc 10, location 5, corporate 4,500.00
//              straight line over 24 months; one unit (1,000.00) sold on
//              20/04/2027; from 01/2028 a residual value of 300.00 over 12
//              months, entered as the job executor enters it.
//   asset 502  2 units (2,000.00) in account 100, cc 10, location 5 and 1 unit
//              (1,000.00) in account 200, cc 20, location 6, fiscal book only
//              (posted by book); the unit of account 200 sold on 20/04/2027;
//              from 01/01/2028 a corporate configuration of the value the register
//              proposes, 300.00 residual over 48 months, saved as the register
//              saves it.
// What each book then holds is two thirds of its value: it ends at 3,000.00 and
// 2,000.00 less 300.00.
void InserirConfiguracoesDepoisDeBaixas()
{
    const QDate compra = D(1, 2, 2027), venda = D(20, 4, 2027);
    for (const qint64 bem : {501, 502}) {
        const TBemTeste ativo(bem, {{"ADICAO", 0}, {"QUANTIDADE", 3}, {"VALOR", 3000.0}, {"DATAAQUISICAO", compra},
                                    {"DATAINCORPORACAO", compra}, {"SITUACAO", 0},
                                    {"DESCRISAO", QStringLiteral("Bem %1").arg(bem)}, {"BEMAGLUTINADO", "0"},
                                    {"TIPOLANCAMENTOCONTABIL", bem == 501 ? 1 : 4}});
        ativo.Livro(bem, {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}, {"PERCENTUALENCARGO", 10.0}});
        if (bem == 501)
            ativo.Livro(510, {{"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", 1}, {"VIDAUTIL", 24},
                              {"VALORSOCIETARIO", 4500.0}, {"VALORRESIDUAL", 0.0}});
    }
    // allocation, asset, account, cost centre, location, units, value
    for (const auto &[alocacao, bem, conta, centro, local, unidades, valor] :
         {std::tuple{501, 501, 100, 10, 5, 3, 3000.0}, std::tuple{502, 502, 100, 10, 5, 2, 2000.0},
          std::tuple{503, 502, 200, 20, 6, 1, 1000.0}})
        TBemTeste::Gravado(bem).Alocacao(alocacao, {{"CODIGOESTAB", 1}, {"CONTACTB", conta},
                                                    {"CODIGOCENTROCUSTO", centro}, {"CODIGOLOCALFISICO", local},
                                                    {"QUANTIDADE", unidades}, {"VALOR", valor},
                                                    {"VALORSOCIETARIO", valor}});
    InserirVendas(venda, {{501, 501, 1, 1000.0}, {502, 503, 1, 1000.0}});
    // The engine's charge rows take codes from 5,000,001 on, past every row
    // typed here; the residual value change's configuration is 521.
    Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOENCCONTACONTABIL"), 5000000);
    Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOCFGBEM"), 520);
    {
        TnTransacao t;
        for (const qint64 bem : {501, 502})
            TVexaServicos::RegerarEncargos(bem, QDate());
        t.Commit();
    }
    Nmodos::TnGuardaModos modos;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const Nprocesso::TExecucaoPorNome r =
        VexaTest::ExecutarPorNome(QStringLiteral("TVexaDPCustoAtribuido"),
                                  {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "501"}, {"pDataReavaliacao", "01/2028"},
                                   {"pValorResidual", "300"}, {"pVidaUtil", "12"}});
    ASSERT_EQ(r.Status, 0) << QString(r.Erro + r.Mensagens).toStdString();
    // The register's save of a first corporate configuration.
    const QDate inicio = D(1, 1, 2028);
    TBemTeste::Gravado(502).Livro(511, {{"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", 1}, {"DATAINICIAL", inicio},
                                        {"VIDAUTIL", 48}, {"VALORRESIDUAL", 300.0},
                                        {"VALORSOCIETARIO", TVexaServicos::ValorAlocadoBem(502, 1, QDate())}});
    TnTransacao t;
    TVexaServicos::AtualizarDataFinalCFGs(502);
    TVexaServicos::AtualizarValorSocietarioAlocacoes(502, TVexaServicos::ValorAlocadoBem(502, 1, QDate()) - 300.0);
    TVexaServicos::RegerarEncargos(502, inicio);
    t.Commit();
}

// Partial sales that empty one of an asset's two allocations, in 2026: asset 601,
// 10 units, 1,000.00 (corporate 1,500.00, fair value 2,000.00), bought 02/01/2026,
// 6 units (600.00) in account 100, cc 10, location 5 (allocation 601) and 4
// units (400.00) alone in cc 20, location 6 (602); asset 602, 20 units,
// 2,000.00, its twin allocations in one place, account 200, cc 20, location 6:
// 12 units (1,200.00, allocation 603) and 8 (800.00, 604). On 10/03/2026 all of
// 601 and all of 603 are sold. The charges as the charge engine writes them
// (each book its multiple of the fiscal figures), one row per allocation a
// month, the month of an allocation sold ending on the sale, which takes what
// it took.
void InserirVendasQueEsvaziamAlocacoes()
{
    const QDate compra = D(2, 1, 2026), venda = D(10, 3, 2026);
    const std::tuple<int, int, double> livros[] = {{1, 1, 1.0}, {2, 1, 1.5}, {2, 2, 2.0}};
    int configuracao = 600, encargos = 600;
    // asset, units, value, its allocations: code, account, cc, location, units, value
    const std::tuple<int, int, double, QList<QVariantList>> bens[] = {
        {601, 10, 1000.0, {{601, 100, 10, 5, 6, 600.0}, {602, 100, 20, 6, 4, 400.0}}},
        {602, 20, 2000.0, {{603, 200, 20, 6, 12, 1200.0}, {604, 200, 20, 6, 8, 800.0}}},
    };
    for (const auto &[codigo, unidades, valor, alocacoes] : bens) {
        const TBemTeste bem(codigo, {{"ADICAO", 0}, {"QUANTIDADE", unidades}, {"VALOR", valor},
                                     {"DATAAQUISICAO", compra}, {"DATAINCORPORACAO", compra}, {"SITUACAO", 0},
                                     {"DESCRISAO", QStringLiteral("Bem %1").arg(codigo)}, {"BEMAGLUTINADO", "0"},
                                     {"TIPOLANCAMENTOCONTABIL", 1}});
        for (const auto &[metodo, tipo, fator] : livros)
            bem.Livro(++configuracao,
                      {{"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", tipo}, {"PERCENTUALENCARGO", 12.0},
                       {"VIDAUTIL", 100}, {"VALORSOCIETARIO", metodo == 1 ? NuloReal : QVariant(valor * fator)}});
        for (const QVariantList &a : alocacoes)
            bem.Alocacao(a[0].toLongLong(), {{"CODIGOESTAB", 1}, {"CONTACTB", a[1]}, {"CODIGOCENTROCUSTO", a[2]},
                                             {"CODIGOLOCALFISICO", a[3]}, {"DATAINICIAL", compra},
                                             {"QUANTIDADE", a[4]}, {"VALOR", a[5]}, {"VALORSOCIETARIO", a[5]}});
        // Per allocation (account, cc, location): January, February, March (up to
        // the sale for the one sold) and what the sale took.
        const std::tuple<int, int, int, double, double, double> linhas[] = {
            {100, 10, 5, 6.0, 2.0, 14.0}, {100, 20, 6, 4.0, 4.0, 0.0}, {200, 20, 6, 12.0, 3.6, 27.6}, {200, 20, 6, 8.0, 8.0, 0.0}};
        for (const auto &[metodo, tipo, fator] : livros)
            for (const auto &[conta, centro, local, mes, marco, vendido] : linhas) {
                if ((conta == 200) != (codigo == 602))
                    continue;
                const auto encargo = [&](const QDate &de, const QDate &ate, double v, int tipoEncargo) {
                    bem.Encargo(++encargos, {{"CODIGOESTAB", 1}, {"CONTACTB", conta}, {"CODIGOCENTROCUSTO", centro},
                                             {"CODIGOLOCALFISICO", local}, {"DATAINICIAL", de}, {"DATAFINAL", ate},
                                             {"VALOR", v * fator}, {"TIPOENCARGO", tipoEncargo},
                                             {"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", tipo}});
                };
                encargo(compra, D(31, 1, 2026), mes, 1);
                encargo(D(1, 2, 2026), D(28, 2, 2026), mes, 1);
                encargo(D(1, 3, 2026), vendido != 0.0 ? venda : D(31, 3, 2026), marco, 1);
                if (vendido != 0.0)
                    encargo(venda, venda, vendido, 3);
            }
    }
    InserirVendas(venda, {{601, 601, 6, 600.0}, {602, 603, 12, 1200.0}});
}

// Sales that empty an allocation whose asset holds nothing more in its branch
// and ledger account, in 2026, the charges written by the charge engine:
// asset 701, 15 units, 1,500.00 (corporate 2,250.00, fair value 3,000.00),
// bought 02/01/2026, 10 units (1,000.00) in branch 1 (allocation 701) and 5
// (500.00) in branch 2 (702), both in account 100, cc 10, location 5, as the
// register writes an asset in two branches; asset 702, 10 units, 1,000.00, in
// branch 1: 4 units (400.00) in account 100, cc 10, location 5 (703) and 6
// (600.00) in account 200, cc 20, location 6 (704). On 10/03/2026 all of 701
// and all of 703 are sold.
void InserirVendasQueEsvaziamUmaFilial()
{
    const QDate compra = D(2, 1, 2026), venda = D(10, 3, 2026);
    // asset, units, value, its allocations: code, branch, account, cc, location, units, value
    const std::tuple<int, int, double, QList<QVariantList>> bens[] = {
        {701, 15, 1500.0, {{701, 1, 100, 10, 5, 10, 1000.0}, {702, 2, 100, 10, 5, 5, 500.0}}},
        {702, 10, 1000.0, {{703, 1, 100, 10, 5, 4, 400.0}, {704, 1, 200, 20, 6, 6, 600.0}}},
    };
    int configuracao = 710;
    for (const auto &[codigo, unidades, valor, alocacoes] : bens) {
        const TBemTeste bem(codigo, {{"ADICAO", 0}, {"QUANTIDADE", unidades}, {"VALOR", valor},
                                     {"DATAAQUISICAO", compra}, {"DATAINCORPORACAO", compra}, {"SITUACAO", 0},
                                     {"DESCRISAO", QStringLiteral("Bem %1").arg(codigo)}, {"BEMAGLUTINADO", "0"},
                                     {"TIPOLANCAMENTOCONTABIL", 1}});
        for (const auto &[metodo, tipo, fator] : {std::tuple{1, 1, 1.0}, std::tuple{2, 1, 1.5}, std::tuple{2, 2, 2.0}})
            bem.Livro(++configuracao,
                      {{"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", tipo}, {"PERCENTUALENCARGO", 12.0},
                       {"VIDAUTIL", 100}, {"VALORSOCIETARIO", metodo == 1 ? NuloReal : QVariant(valor * fator)}});
        for (const QVariantList &a : alocacoes)
            bem.Alocacao(a[0].toLongLong(), {{"CODIGOESTAB", a[1]}, {"CONTACTB", a[2]}, {"CODIGOCENTROCUSTO", a[3]},
                                             {"CODIGOLOCALFISICO", a[4]}, {"DATAINICIAL", compra},
                                             {"QUANTIDADE", a[5]}, {"VALOR", a[6]}, {"VALORSOCIETARIO", a[6]}});
    }
    InserirVendas(venda, {{701, 701, 10, 1000.0}, {702, 703, 4, 400.0}});
    TnTransacao t;
    for (const qint64 bem : {701, 702})
        TVexaServicos::RegerarEncargos(bem, QDate());
    t.Commit();
}

// An asset moved onto a place it already holds and on again in the same month,
// then written off in part and moved twice in another, the charges written by
// the charge engine and the movements entered as the job executor enters them:
// asset 801, 20 units, 2,000.00 (corporate 3,000.00, fair value 4,000.00),
// bought 02/06/2025 in branch 1, account 100: 12 units (1,200.00) in cc 10,
// location 5 (allocation 801) and 8 (800.00) in cc 20, location 6 (802). On
// 15/07/2025 moved to account 100, cc 10, location 5, the place of its first
// allocation (the transfer checks only the last one), and on 31/07/2025, the
// month's last day, to account 200, cc 20, location 6; 5 units lost on
// 05/09/2025; moved back to account 100, cc 10, location 5 on 10/09/2025 and
// to cc 20, location 6 on 20/09/2025. Then it moves between the branches, each
// move's allocation moved again in the month: to branch 3 (of this asset
// alone), account 100, cc 10, location 5 on 10/10/2025, back to branch 1,
// account 200 on 20/10/2025 and to branch 3 again on 31/10/2025; 3 units lost
// there on 10/11/2025, and back to branch 1, account 100, cc 20, location 6 on
// 20/11/2025.
void InserirTransferenciasParaLugarDoBem()
{
    const QDate compra = D(2, 6, 2025);
    const TBemTeste bem(801, {{"ADICAO", 0}, {"QUANTIDADE", 20}, {"VALOR", 2000.0}, {"DATAAQUISICAO", compra},
                              {"DATAINCORPORACAO", compra}, {"SITUACAO", 0}, {"DESCRISAO", "Bem 801"},
                              {"BEMAGLUTINADO", "0"}, {"TIPOLANCAMENTOCONTABIL", 1}});
    int configuracao = 800;
    for (const auto &[metodo, tipo, valor] :
         {std::tuple{1, 1, 2000.0}, std::tuple{2, 1, 3000.0}, std::tuple{2, 2, 4000.0}})
        bem.Livro(++configuracao, {{"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", tipo}, {"PERCENTUALENCARGO", 12.0},
                                   {"VIDAUTIL", 100}, {"VALORSOCIETARIO", metodo == 1 ? NuloReal : QVariant(valor)}});
    // allocation, cost centre, location, units, value
    for (const auto &[alocacao, centro, local, unidades, valor] :
         {std::tuple{801, 10, 5, 12, 1200.0}, std::tuple{802, 20, 6, 8, 800.0}})
        bem.Alocacao(alocacao, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"CODIGOCENTROCUSTO", centro},
                                {"CODIGOLOCALFISICO", local}, {"DATAINICIAL", compra}, {"QUANTIDADE", unidades},
                                {"VALOR", valor}, {"VALORSOCIETARIO", valor}});
    // The movements' rows take codes past every row typed here.
    for (const char *gerador : {"GEN_CODIGOBEMCONTACONTABIL", "GEN_CODIGOCONTROLEOPERACAO",
                                "GEN_CODIGOBAIXABEMCONTACONTABIL", "GEN_CODIGOTRANSFBEMCONTACONTABIL"})
        Nutildb::DefinirValorGerador(QLatin1String(gerador), 8000);
    {
        TnTransacao t;
        TVexaServicos::RegerarEncargos(801, QDate());
        t.Commit();
    }
    // A transfer names a fixed-asset account.
    Sql("update PLANOESPEC set CONTAIMOB = '1' where CODIGOEMPRESA = 1 and CONTACTB in (100, 200)");
    Inserir("ESTAB",
            {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 3}, {"NOMEESTAB", "Filial Norte"}, {"APELIDOESTAB", "Norte"}});
    Nmodos::TnGuardaModos modos;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const auto executar = [](const char *classe, const TParametros &parametros) {
        const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(QLatin1String(classe), parametros);
        ASSERT_EQ(r.Status, 0) << classe << ": " << QString(r.Erro + r.Mensagens).toStdString();
    };
    // day, branch, account, cost centre, location; a row without a branch is a
    // loss, of the units in its third column
    for (const auto &[data, estab, conta, centro, local] :
         {std::array<const char *, 5>{"15/07/2025", "1", "100", "10", "5"}, {"31/07/2025", "1", "200", "20", "6"},
          {"05/09/2025", nullptr, "5"}, {"10/09/2025", "1", "100", "10", "5"}, {"20/09/2025", "1", "100", "20", "6"},
          {"10/10/2025", "3", "100", "10", "5"}, {"20/10/2025", "1", "200", "10", "5"},
          {"31/10/2025", "3", "100", "10", "5"}, {"10/11/2025", nullptr, "3"}, {"20/11/2025", "1", "100", "20", "6"}})
        if (estab)
            executar("TVexaDPTransferirPatBem", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "801"},
                                                 {"pDataTransferencia", data}, {"pCodigoEstab", estab},
                                                 {"pContaCTB", conta}, {"pCodigoCentroCusto", centro},
                                                 {"pCodigoLocalFisico", local}});
        else
            executar("TVexaDPBaixarPatBem", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "801"}, {"pTipoBaixa", "2"},
                                             {"pDataBaixa", data}, {"pBaixa", "2"}, {"pQuantidade", conta},
                                             {"pSumaria", "Perda"}});
}

// One movement of each kind that must reconcile, branch 1, first quarter of 2025:
//   asset 1  2 units, 1,000.00 (corporate 1,200.00, fair value 1,500.00) in account 100, cc 10,
//            location 5; one unit sold 10/02; the other moved to account 200, cc 20,
//            location 6 on 20/03 (what remained: 500.00).
//   asset 2  3 units, 300.00 (corporate 1,000.00, fair value 500.00) in two allocations of
//            account 100: 1 unit in cc 10 / location 5, 2 units in cc 20 / location 6.
//   asset 3  400.00 (corporate 400.00, fair value 600.00) moved from account 100, cc 10,
//            location 5 to account 200, cc 20, location 6 on 31/03, the quarter's last day;
//            charges in each book: 50.00 before 2025 and 10.00 a month, taken along.
//   assets 4 (700.00, account 100) and 5 (300.00, account 200) merged into asset 6
//            (1,000.00, account 100) on 15/02.
//   assets 7 (250.00, account 100) and 8 (150.00, account 200) acquired on 05/01 in the same
//            cost centre 10 and location 5: two acquisitions of one day in one entry.
//   asset 1's fair value revalued to 2,100.00 from 01/03: what it held then (the half left
//            after the sale) goes from 750.00 to 1,050.00.
//   asset 9  800.00 in account 200, cc 20, location 6, fiscal book only, posted the normal way:
//            its fiscal value and charges count in the corporate book too.
//   asset 10 900.00 in account 200, cc 20, location 6, fiscal book only, posted by book: in
//            the fiscal book alone.
//   Assets 9 and 10 have fiscal charges of 50.00 before 2025 and 10.00 a month.
//   asset 11 3 units, 600.00 (in every book) in account 100, cc 10, location 5: one unit sold
//            on 10/03 (its charges 10.00), the other two moved to cc 20, location 6 inside
//            account 100 on 15/03 with their 22.50 of charges, one of them lost on 25/03
//            (its charges 12.00); the same charges in each book.
//   asset 15 4 units, 400.00 (corporate 800.00, fair value 1,200.00) in two allocations of
//            account 100 (cc 10 / location 5 and cc 20 / location 6), split before 2025 in
//            halves: asset 16 (its addition 1, 1 unit in each allocation) as the split writes it,
//            its allocations with origin 0.
//   asset 12 held by accounts 100 and 200 at once (InserirBemEmDuasContas).
//   assets 101 and 102 of branch 2 moved in mid-2025 (InserirBensTransferidosNoPeriodo).
//   assets 201 to 206 in 2026 (InserirLivrosDoComparativo).
//   asset 401 two allocations moved onto one place, then one partly lost (InserirAlocacoesGemeas).
//   assets 501 and 502 configured anew after a sale, from 2028 (InserirConfiguracoesDepoisDeBaixas).
//   assets 601 and 602 each with one allocation emptied by a sale in 2026
//   (InserirVendasQueEsvaziamAlocacoes).
//   assets 701 (in two branches) and 702 (in two accounts) each with one allocation
//   emptied by a sale in 2026, alone in its branch and account
//   (InserirVendasQueEsvaziamUmaFilial).
//   asset 801 moved onto a place it holds and on again in July, then moved
//   twice in September and between the branches in October and November
//   (InserirTransferenciasParaLugarDoBem).
class RazaoConciliacao : public TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        InserirEmpresaComPatio();
        const QDate antes = D(1, 6, 2024);
        // asset, quantity, value, corporate, fair value, acquisition, situation, situation date
        const QList<QVariantList> bens = {
            {1, 2, 1000.0, 1200.0, 1500.0, antes, 0, NuloData},  {2, 3, 300.0, 1000.0, 500.0, antes, 0, NuloData},
            {3, 1, 400.0, 400.0, 600.0, antes, 0, NuloData},     {4, 1, 700.0, 700.0, 700.0, antes, 3, D(15, 2, 2025)},
            {5, 1, 300.0, 300.0, 300.0, antes, 3, D(15, 2, 2025)}, {6, 1, 1000.0, 1000.0, 1000.0, D(15, 2, 2025), 0, NuloData},
            {7, 1, 250.0, 250.0, 250.0, D(5, 1, 2025), 0, NuloData}, {8, 1, 150.0, 150.0, 150.0, D(5, 1, 2025), 0, NuloData},
            {15, 2, 200.0, 400.0, 600.0, antes, 0, NuloData}, {16, 2, 200.0, 400.0, 600.0, antes, 0, NuloData},
            {11, 3, 600.0, 600.0, 600.0, antes, 0, NuloData},
        };
        std::map<qint64, TBemTeste> ativos;
        for (const QVariantList &b : bens) {
            const int bem = b[0].toInt();
            const TBemTeste &ativo =
                ativos.emplace(bem, TBemTeste(bem, {{"ADICAO", 0}, {"QUANTIDADE", b[1]}, {"VALOR", b[2]},
                                                    {"DATAAQUISICAO", b[5]}, {"DATAINCORPORACAO", b[5]},
                                                    {"SITUACAO", b[6]}, {"DATASITUACAO", b[7]},
                                                    {"DESCRISAO", QStringLiteral("Bem %1").arg(bem)},
                                                    {"BEMAGLUTINADO", bem == 6 ? "1" : "0"}}))
                    .first->second;
            // fiscal, corporate, fair value
            const QList<QVariantList> cfgs = {{1, 1, NuloReal}, {2, 1, b[3]}, {2, 2, b[4]}};
            for (int i = 0; i < 3; ++i)
                ativo.Livro(bem * 10 + i, {{"TIPODEPRECIACAO", cfgs[i][0]}, {"TIPOCONFIGURACAO", cfgs[i][1]},
                                           {"PERCENTUALENCARGO", 10.0}, {"VIDAUTIL", 60},
                                           {"VALORSOCIETARIO", cfgs[i][2]}});
        }
        Sql("update PATBEM set NUMEROBEM = 15, ADICAO = 1 where CODIGOBEM = 16");
        ativos.at(1).Livro(13, {{"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", 2}, {"DATAINICIAL", D(1, 3, 2025)},
                                {"VIDAUTIL", 60}, {"VALORSOCIETARIO", 2100.0}});
        // asset, posting type, account, cost centre, location, value
        for (const auto &[bem, tipo, conta, centro, local, valor] :
             {std::tuple{9, 1, 200, 20, 6, 800.0}, std::tuple{10, 3, 200, 20, 6, 900.0}}) {
            const TBemTeste &ativo =
                ativos.emplace(bem, TBemTeste(bem, {{"ADICAO", 0}, {"QUANTIDADE", 1}, {"VALOR", valor},
                                                    {"DATAAQUISICAO", antes}, {"DATAINCORPORACAO", antes},
                                                    {"SITUACAO", 0}, {"DESCRISAO", QStringLiteral("Bem %1").arg(bem)},
                                                    {"BEMAGLUTINADO", "0"}, {"TIPOLANCAMENTOCONTABIL", tipo}}))
                    .first->second;
            ativo.Livro(bem * 10, {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}, {"PERCENTUALENCARGO", 10.0}})
                .Alocacao(bem * 10 + 1, {{"CODIGOESTAB", 1}, {"CONTACTB", conta}, {"CODIGOCENTROCUSTO", centro},
                                         {"CODIGOLOCALFISICO", local}, {"QUANTIDADE", 1}, {"VALOR", valor},
                                         {"VALORSOCIETARIO", valor}});
            const auto encargo = [&](const QDate &inicio, const QDate &fim, double v, int tipoEncargo) {
                ativo.Encargo(bem * 100 + inicio.month(),
                              {{"CODIGOESTAB", 1}, {"CONTACTB", conta}, {"CODIGOCENTROCUSTO", centro},
                               {"CODIGOLOCALFISICO", local}, {"DATAINICIAL", inicio}, {"DATAFINAL", fim},
                               {"VALOR", v}, {"TIPOENCARGO", tipoEncargo}, {"TIPODEPRECIACAO", 1},
                               {"TIPOCONFIGURACAO", 1}});
            };
            encargo(D(31, 12, 2024), D(31, 12, 2024), 50.0, 6);
            for (int mes = 1; mes <= 4; ++mes)
                encargo(D(1, mes, 2025), D(1, mes, 2025).addMonths(1).addDays(-1), 10.0, 1);
        }
        Inserir("PATAGLUTINACAO", {"CODIGOAGLUTINACAO", "CODIGOBEM", "CODIGOBEMAGLUTINADO", "DATAAGLUTINACAO"},
                {{1, 4, 6, D(15, 2, 2025)}, {2, 5, 6, D(15, 2, 2025)}});
        // allocation, origin, asset, account, cc, location, start, end, quantity, value
        const QList<QVariantList> alocacoes = {
            {11, NuloInteiro, 1, 100, 10, 5, antes, D(20, 3, 2025), 2, 1000.0},
            {12, 11, 1, 200, 20, 6, D(21, 3, 2025), NuloData, 1, 500.0},
            {21, NuloInteiro, 2, 100, 10, 5, antes, NuloData, 1, 100.0},
            {22, NuloInteiro, 2, 100, 20, 6, antes, NuloData, 2, 200.0},
            {31, NuloInteiro, 3, 100, 10, 5, antes, D(31, 3, 2025), 1, 400.0},
            {32, 31, 3, 200, 20, 6, D(1, 4, 2025), NuloData, 1, 400.0},
            {41, NuloInteiro, 4, 100, 10, 5, antes, NuloData, 1, 700.0},
            {51, NuloInteiro, 5, 200, 20, 6, antes, NuloData, 1, 300.0},
            {61, NuloInteiro, 6, 100, 10, 5, D(15, 2, 2025), NuloData, 1, 1000.0},
            {71, NuloInteiro, 7, 100, 10, 5, D(5, 1, 2025), NuloData, 1, 250.0},
            {81, NuloInteiro, 8, 200, 10, 5, D(5, 1, 2025), NuloData, 1, 150.0},
            {151, NuloInteiro, 15, 100, 10, 5, antes, NuloData, 1, 100.0},
            {152, NuloInteiro, 15, 100, 20, 6, antes, NuloData, 1, 100.0},
            {161, 0, 16, 100, 10, 5, antes, NuloData, 1, 100.0},
            {162, 0, 16, 100, 20, 6, antes, NuloData, 1, 100.0},
            {111, NuloInteiro, 11, 100, 10, 5, antes, D(15, 3, 2025), 3, 600.0},
            {112, 111, 11, 100, 20, 6, D(16, 3, 2025), NuloData, 2, 400.0},
        };
        for (const QVariantList &a : alocacoes)
            ativos.at(a[2].toLongLong())
                .Alocacao(a[0].toLongLong(), {{"CODIGOORIGEM", a[1]}, {"CODIGOESTAB", 1}, {"CONTACTB", a[3]},
                                              {"CODIGOCENTROCUSTO", a[4]}, {"CODIGOLOCALFISICO", a[5]},
                                              {"DATAINICIAL", a[6]}, {"DATAFINAL", a[7]}, {"QUANTIDADE", a[8]},
                                              {"VALOR", a[9]}, {"VALORSOCIETARIO", a[9]}});
        Inserir("PATCONTROLEOPERACAO", {"CODIGOCONTROLEOPERACAO", "DATAOPERACAO"},
                {{901, D(10, 2, 2025)}, {902, D(20, 3, 2025)}, {903, D(31, 3, 2025)}, {904, D(15, 3, 2025)},
                 {905, D(10, 3, 2025)}, {906, D(25, 3, 2025)}});
        Inserir("PATBAIXABEMCONTACONTABIL",
                {"CODIGOBAIXABEMCONTACONTABIL", "CODIGOCONTROLEBAIXA", "CODIGOBEMCONTACONTABIL", "DATABAIXA",
                 "QUANTIDADE", "VALOR", "TIPOBAIXA", "SUMARIABAIXA"},
                {{1, 901, 11, D(10, 2, 2025), 1, 500.0, 3, "Venda de uma unidade"},
                 {2, 905, 111, D(10, 3, 2025), 1, 200.0, 3, "Venda de uma unidade"},
                 {3, 906, 112, D(25, 3, 2025), 1, 200.0, 2, "Perda de uma unidade"}});
        Inserir("PATTRANSFBEMCONTACONTABIL",
                {"CODIGOTRANSFBEMCONTACONTABIL", "CODIGOCONTROLETRANSF", "CODIGOEMPRESA", "CODIGOBEMCONTACONTABIL",
                 "DATATRANSF", "QUANTIDADE", "VALOR", "CONTACTB", "CODIGOCENTROCUSTO", "CODIGOLOCALFISICO"},
                {{1, 902, 1, 11, D(20, 3, 2025), 1, 500.0, 200, 20, 6},
                 {2, 903, 1, 31, D(31, 3, 2025), 1, 400.0, 200, 20, 6},
                 {3, 904, 1, 111, D(15, 3, 2025), 2, 400.0, 100, 20, 6}});
        // Asset 3's charges in each book, as the charge engine writes them: the opening
        // balance, the months, on the transfer day the charges taken from the allocation
        // left and on the next day the balance brought to the new one.
        int codigo = 0;
        for (const auto &[metodo, configuracao] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{2, 2}}) {
            const auto encargo = [&](int conta, int centro, int local, const QDate &inicio, const QDate &fim,
                                     double valor, int tipo) {
                ativos.at(3).Encargo(++codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", conta}, {"CODIGOCENTROCUSTO", centro},
                                                {"CODIGOLOCALFISICO", local}, {"DATAINICIAL", inicio},
                                                {"DATAFINAL", fim}, {"VALOR", valor}, {"TIPOENCARGO", tipo},
                                                {"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", configuracao}});
            };
            encargo(100, 10, 5, D(31, 12, 2024), D(31, 12, 2024), 50.0, 6);
            for (int mes = 1; mes <= 3; ++mes)
                encargo(100, 10, 5, D(1, mes, 2025), D(1, mes, 2025).addMonths(1).addDays(-1), 10.0, 1);
            encargo(100, 10, 5, D(31, 3, 2025), D(31, 3, 2025), 80.0, 4);
            encargo(200, 20, 6, D(1, 4, 2025), D(1, 4, 2025), 80.0, 5);
            encargo(200, 20, 6, D(1, 4, 2025), D(30, 4, 2025), 10.0, 1);
        }
        // Asset 11's, moved between cost centres inside account 100 on 15/03.
        for (const auto &[metodo, configuracao] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{2, 2}}) {
            const auto encargo = [&](int centro, int local, const QDate &inicio, const QDate &fim, double valor,
                                     int tipo) {
                ativos.at(11).Encargo(++codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"CODIGOCENTROCUSTO", centro},
                                                 {"CODIGOLOCALFISICO", local}, {"DATAINICIAL", inicio},
                                                 {"DATAFINAL", fim}, {"VALOR", valor}, {"TIPOENCARGO", tipo},
                                                 {"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", configuracao}});
            };
            encargo(10, 5, D(31, 12, 2024), D(31, 12, 2024), 20.0, 6);
            encargo(10, 5, D(1, 1, 2025), D(31, 1, 2025), 5.0, 1);
            encargo(10, 5, D(1, 2, 2025), D(28, 2, 2025), 5.0, 1);
            encargo(10, 5, D(10, 3, 2025), D(10, 3, 2025), 10.0, 3);
            encargo(10, 5, D(1, 3, 2025), D(15, 3, 2025), 2.5, 1);
            encargo(10, 5, D(15, 3, 2025), D(15, 3, 2025), 22.5, 4);
            encargo(20, 6, D(16, 3, 2025), D(16, 3, 2025), 22.5, 5);
            encargo(20, 6, D(16, 3, 2025), D(31, 3, 2025), 2.5, 1);
            encargo(20, 6, D(25, 3, 2025), D(25, 3, 2025), 12.0, 2);
            encargo(20, 6, D(1, 4, 2025), D(30, 4, 2025), 2.0, 1);
        }
        InserirBaixasDoLivro();
        InserirBemEmDuasContas();
        InserirBensTransferidosNoPeriodo();
        InserirLivrosDoComparativo();
        InserirAlocacoesGemeas();
        InserirConfiguracoesDepoisDeBaixas();
        InserirVendasQueEsvaziamAlocacoes();
        InserirVendasQueEsvaziamUmaFilial();
        InserirTransferenciasParaLugarDoBem();
    }
};

// In every book and dimension, over the quarter and over April: each entry's
// opening + movements = closing (values and charges), the quarter's closing is
// April's opening, and the closings of all entries add up to what the book holds
// (each asset's value in it once, less what left), whatever the dimension.
TEST_F(RazaoConciliacao, SaldosFecham)
{
    struct Livro {
        const char *TipoEncargo;
        // Values held at the end of March and April (asset 1's remaining half, assets
        // 2, 3, 6, 7, 8 and both halves of 15); charges held (asset 3's).
        double Valores, EncargosMarco, EncargosAbril;
    };
    // Assets 9 and 10 in the fiscal book, asset 9 alone in the corporate one, with
    // their charges; asset 1's remaining half at its revalued fair value.
    // Asset 12 whole in each book, with its charges (8% and 9% of its value; none
    // yet in the fair-value book).
    const Livro livros[] = {
        {"0", 500.0 + 300.0 + 400.0 + 1000.0 + 250.0 + 150.0 + 200.0 + 800.0 + 900.0 + 400.0 + 1000.0,
         80.0 + 13.0 + 2 * 80.0 + 80.0, 90.0 + 15.0 + 2 * 90.0 + 90.0},
        {"1", 600.0 + 1000.0 + 400.0 + 1000.0 + 250.0 + 150.0 + 200.0 + 800.0 + 800.0 + 1400.0,
         80.0 + 13.0 + 80.0 + 112.0, 90.0 + 15.0 + 90.0 + 126.0},
        {"2", 1050.0 + 500.0 + 600.0 + 1000.0 + 250.0 + 150.0 + 200.0 + 1200.0 + 2000.0, 80.0 + 13.0, 90.0 + 15.0},
    };
    EXPECT_EQ(EncargosAlemDoValor().toStdString(), "");
    for (const QString &classe : {RazaoConta, RazaoCentro, RazaoLocal})
        for (const Livro &livro : livros) {
            SCOPED_TRACE(QString(classe + QLatin1Char(' ') + QLatin1String(livro.TipoEncargo)).toStdString());
            Nprocesso::TExecucaoPorNome trimestre, abril;
            TnClientDataSet *cdsTrimestre =
                RodarRazao(classe, livro.TipoEncargo, "01/01/2025", "31/03/2025", trimestre);
            ASSERT_TRUE(cdsTrimestre) << QString(trimestre.Erro + trimestre.Mensagens).toStdString();
            TnClientDataSet *cdsAbril = RodarRazao(classe, livro.TipoEncargo, "01/04/2025", "30/04/2025", abril);
            ASSERT_TRUE(cdsAbril) << QString(abril.Erro + abril.Mensagens).toStdString();
            EXPECT_EQ(Descasamentos(cdsTrimestre).toStdString(), "");
            EXPECT_EQ(Descasamentos(cdsAbril).toStdString(), "");
            EXPECT_EQ(Emendas(cdsTrimestre, cdsAbril).toStdString(), "");

            TSomas somasTrimestre = Somas(cdsTrimestre), somasAbril = Somas(cdsAbril);

            const auto total = [](TSomas &somas, int origem) {
                double t = 0;
                for (auto &[chave, s] : somas)
                    if (std::get<2>(chave) == origem)
                        t += s[13];
                return t;
            };
            EXPECT_NEAR(total(somasTrimestre, 0), livro.Valores, 0.005);
            EXPECT_NEAR(total(somasAbril, 0), livro.Valores, 0.005);
            EXPECT_NEAR(total(somasTrimestre, 1), livro.EncargosMarco, 0.005);
            EXPECT_NEAR(total(somasAbril, 1), livro.EncargosAbril, 0.005);
        }
}

// Asset 11's move between cost centres inside account 100: in the account
// ledger neither its value nor its charges move (the charges taken from cost
// centre 10 and brought to 20 cancel out); in the cost-centre ledger both sides
// of both show, on the transfer day.
TEST_F(RazaoConciliacao, TransferenciaNaMesmaContaSemEncargosDeTransferencia)
{
    // The transfer lines (values and charges) of the day.
    const auto linhasDoDia = [](const QString &classe) -> QString {
        Nprocesso::TExecucaoPorNome r;
        TnClientDataSet *cds = RodarRazao(classe, "0", "01/03/2025", "31/03/2025", r);
        QStringList linhas;
        if (!cds)
            return QStringLiteral("falhou: ") + r.Erro + r.Mensagens;
        for (cds->First(); !cds->Eof(); cds->Next())
            if (cds->FieldByName(QStringLiteral("TipoRegistro"))->AsInteger() == 2
                && cds->FieldByName(QStringLiteral("Data"))->AsDate() == D(15, 3, 2025)
                && QList<int>{6, 7, 10, 11}.contains(cds->FieldByName(QStringLiteral("Operacao"))->AsInteger()))
                linhas << QStringLiteral("%1 %2 %3")
                              .arg(cds->FieldByName(QStringLiteral("CodigoLocal"))->AsLargeInt())
                              .arg(cds->FieldByName(QStringLiteral("DescOperacao"))->AsString())
                              .arg(cds->FieldByName(QStringLiteral("Valor"))->AsFloat(), 0, 'f', 2);
        return linhas.join(QLatin1Char('\n'));
    };
    EXPECT_EQ(linhasDoDia(RazaoConta).toStdString(), "");
    EXPECT_EQ(linhasDoDia(RazaoCentro).toStdString(),
              "10 Saída por Transferência 400.00\n"
              "10 Baixa de Encargos por Transferência no Período 22.50\n"
              "20 Entrada por Transferência 400.00\n"
              "20 Entrada de Encargos  por Transferência no Período 22.50");
}

// March in account 100, in every book: each row of the general movement report
// foots (opening + acquisitions - write-offs - depreciation + charges that left =
// closing) and each of the write-offs query (value written off - its charges =
// residual); their totals are the account ledger's movements: value in less
// value out, the period's charges, the charges that left less those that came
// in, and the write-offs with their charges. Asset 11's two partial write-offs
// and its move between cost centres (both sides of it in the report), assets 1
// and 3 leaving the account, asset 12's month of charges on its allocation there
// (none yet in the fair-value book).
TEST_F(RazaoConciliacao, RelatoriosDoPeriodoFecham)
{
    for (const char *livro : {"0", "1", "2"}) {
        SCOPED_TRACE(livro);
        Nprocesso::TExecucaoPorNome r;
        TnClientDataSet *razao = nullptr;
        {
            TParametros parametros = {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/03/2025"},
                                      {"pDataFinal", "31/03/2025"}, {"pTipoEncargo", QLatin1String(livro)},
                                      {"pParamTabela", "100"}};
            r = VexaTest::ExecutarPorNome(RazaoConta, parametros);
            ASSERT_EQ(r.Status, 0) << QString(r.Erro + r.Mensagens).toStdString();
            razao = qobject_cast<TVexaDPRazao *>(r.Dm.get())->nClientDataSet;
        }
        TSomas somas = Somas(razao);
        auto &valores = somas[{1, 100, 0}];
        auto &encargos = somas[{1, 100, 1}];

        Nprocesso::TExecucaoPorNome mov;
        TnClientDataSet *dados = RodarMovimentacao(livro, QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"),
                                                   QStringLiteral("100"), mov);
        ASSERT_TRUE(dados) << QString(mov.Erro + mov.Mensagens).toStdString();
        double movimento = 0, depreciacao = 0, encargosBaixados = 0;
        int linhas = 0;
        for (dados->First(); !dados->Eof(); dados->Next()) {
            const auto f = [dados](const char *campo) { return dados->FieldByName(QLatin1String(campo))->AsFloat(); };
            ++linhas;
            EXPECT_NEAR(f("SALDOINICIAL") + f("AQUISICOES") - f("BAIXAS") - f("DEPRECIACAO") + f("ENCARGOSBAIXADOS"),
                        f("SALDOFINAL"), 0.005)
                << "bem " << f("CODIGOBEM") << " " << dados->FieldByName(QStringLiteral("DATA"))->AsString().toStdString();
            movimento += f("AQUISICOES") - f("BAIXAS");
            depreciacao += f("DEPRECIACAO");
            encargosBaixados += f("ENCARGOSBAIXADOS");
        }
        EXPECT_EQ(linhas, QByteArray(livro) == "2" ? 6 : 7);
        EXPECT_NEAR(movimento, valores[8] + valores[10] - valores[9] - valores[11], 0.005);
        EXPECT_NEAR(depreciacao, encargos[2], 0.005);
        EXPECT_NEAR(encargosBaixados, encargos[3] + encargos[4] + encargos[5] + encargos[6] - encargos[7] - encargos[1],
                    0.005);

        const Nprocesso::TExecucaoPorNome baixas = VexaTest::ExecutarPorNome(
            QStringLiteral("TVexaDPConsultaBaixasPeriodo"),
            {{"pCodigoEmpresa", "1"}, {"pFormaDepreciacao", QString::number(QByteArray(livro).toInt() + 1)},
             {"pDataInicial", "01/03/2025"}, {"pDataFinal", "31/03/2025"}, {"pContaContabil", "100"}});
        ASSERT_EQ(baixas.Status, 0) << QString(baixas.Erro + baixas.Mensagens).toStdString();
        TnClientDataSet *lista = qobject_cast<TnDMPowerParamGrid *>(baixas.Dm.get())->nClientDataSet;
        double baixado = 0, encargosDasBaixas = 0;
        QStringList valoresDasLinhas;
        for (lista->First(); !lista->Eof(); lista->Next()) {
            const auto f = [lista](const char *campo) { return lista->FieldByName(QLatin1String(campo))->AsFloat(); };
            EXPECT_NEAR(f("VALORBAIXADO") - f("EncargoAcumulado"), f("ValorResidual"), 0.005);
            valoresDasLinhas << QStringLiteral("%1/%2").arg(f("VALORBAIXADO"), 0, 'f', 2).arg(f("EncargoAcumulado"), 0, 'f', 2);
            baixado += f("VALORBAIXADO");
            encargosDasBaixas += f("EncargoAcumulado");
        }
        EXPECT_EQ(valoresDasLinhas.join(QLatin1Char(' ')).toStdString(), "200.00/10.00 200.00/12.00");
        EXPECT_NEAR(baixado, valores[9], 0.005);
        EXPECT_NEAR(encargosDasBaixas, encargos[3] + encargos[4] + encargos[5], 0.005);
    }
}

// March in account 200, which assets 1 (on 20/03) and 3 (on 31/03, the period's
// last day) enter by transfer, in every book: the general movement report has
// each one's entry on its transfer's day, with the charges it brought, as the
// account ledger has them: its value in less value out and its charges brought
// in are the ledger's.
TEST_F(RazaoConciliacao, MovimentacaoNoDiaDaTransferencia)
{
    for (const char *livro : {"0", "1", "2"}) {
        SCOPED_TRACE(livro);
        Nprocesso::TExecucaoPorNome r;
        TnClientDataSet *razao = RodarRazao(RazaoConta, livro, "01/03/2025", "31/03/2025", r);
        ASSERT_TRUE(razao) << QString(r.Erro + r.Mensagens).toStdString();
        TSomas somas = Somas(razao);
        auto &valores = somas[{1, 200, 0}];
        auto &encargos = somas[{1, 200, 1}];
        Nprocesso::TExecucaoPorNome mov;
        TnClientDataSet *dados = RodarMovimentacao(livro, QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"),
                                                   QStringLiteral("200"), mov);
        ASSERT_TRUE(dados) << QString(mov.Erro + mov.Mensagens).toStdString();
        double movimento = 0, encargosBaixados = 0;
        QStringList entradas;
        for (dados->First(); !dados->Eof(); dados->Next()) {
            const auto f = [dados](const char *campo) { return dados->FieldByName(QLatin1String(campo))->AsFloat(); };
            EXPECT_NEAR(f("SALDOINICIAL") + f("AQUISICOES") - f("BAIXAS") - f("DEPRECIACAO") + f("ENCARGOSBAIXADOS"),
                        f("SALDOFINAL"), 0.005);
            movimento += f("AQUISICOES") - f("BAIXAS");
            encargosBaixados += f("ENCARGOSBAIXADOS");
            if (f("AQUISICOES") > 0)
                entradas << QStringLiteral("%1 %2").arg(f("CODIGOBEM")).arg(
                    dados->FieldByName(QStringLiteral("DATA"))->AsDate().toString(QStringLiteral("dd/MM")));
        }
        EXPECT_EQ(entradas.join(QLatin1Char(' ')).toStdString(), "1 20/03 3 31/03");
        EXPECT_NEAR(movimento, valores[8] + valores[10] - valores[9] - valores[11], 0.005);
        EXPECT_NEAR(encargosBaixados, encargos[3] + encargos[4] + encargos[5] + encargos[6] - encargos[7] - encargos[1],
                    0.005);
    }
}

// In every book, at the end of February, of March and of April: the general
// list by account holds, per branch and account, what the account ledger closes
// with (values and charges). Asset 3 moved on the last day of March: at the
// end of that day both place it where it went.
TEST_F(RazaoConciliacao, ListaIgualAoRazao)
{
    for (const char *livro : {"0", "1", "2"})
        for (const auto &[inicio, fim] : {std::pair{"01/02/2025", "28/02/2025"}, std::pair{"01/03/2025", "31/03/2025"},
                                          std::pair{"01/04/2025", "30/04/2025"}}) {
            SCOPED_TRACE(std::string(livro) + " " + fim);
            QString erro;
            const TPorEntrada daLista =
                FechamentoDaLista(QStringLiteral("TVexaDPRelacGeralBemContaContabil"), livro, inicio, fim, erro);
            ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
            Nprocesso::TExecucaoPorNome r;
            TnClientDataSet *razao = RodarRazao(RazaoConta, livro, inicio, fim, r);
            ASSERT_TRUE(razao) << QString(r.Erro + r.Mensagens).toStdString();
            EXPECT_FALSE(daLista.empty());
            EXPECT_EQ(TextoPorEntrada(daLista).toStdString(), TextoPorEntrada(FechamentoDoRazao(razao)).toStdString());
        }
}

// The active-assets query (of the grid package, loaded as the programs load it)
// of company 1 for the month, in the book of the ledger's `livro` ("0" fiscal,
// "1" corporate, "2" fair value): its rows summed per branch and account (the
// book's value and accumulated charges); empty with the run's messages in
// `erro` when it failed.
TPorEntrada FechamentoDosBensAtivos(const char *livro, const QDate &mes, QString &erro)
{
    struct TColunas {
        const char *Forma, *Valor, *Encargo;
    };
    static const std::map<std::string, TColunas> colunas = {{"0", {"1", "Valor", "EncargoFiscal"}},
                                                            {"1", {"2", "ValorSocietario", "EncargoSocietario"}},
                                                            {"2", {"3", "ValorJusto", "EncargoJusto"}}};
    const TColunas &c = colunas.at(livro);
    const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(
        QStringLiteral("TVexaDPConsultaBensAtivos"),
        {{"pCodigoEmpresa", "1"}, {"pPeriodo", mes.toString(QStringLiteral("MM/yyyy"))}, {"pFormaDepreciacao", c.Forma}});
    auto *dm = qobject_cast<TnDMPowerParam *>(r.Dm.get());
    auto *dados = dm ? qobject_cast<TnClientDataSet *>(dm->Objetos(QStringLiteral("cdsDados"))) : nullptr;
    TPorEntrada p;
    if (r.Status != 0 || !dados) {
        erro = r.Erro + r.Mensagens;
        return p;
    }
    for (dados->First(); !dados->Eof(); dados->Next()) {
        auto &v = p[{dados->FieldByName(QStringLiteral("CodigoEstab"))->AsLargeInt(),
                     qint64(dados->FieldByName(QStringLiteral("ContaCtb"))->AsFloat())}];
        v.first += dados->FieldByName(QLatin1String(c.Valor))->AsFloat();
        v.second += dados->FieldByName(QLatin1String(c.Encargo))->AsFloat();
    }
    return p;
}

// Whether the active-assets query is there: the grid package, built with the
// desktop, loaded as the programs load it.
bool ConsultaBensAtivosCarregada()
{
    VexaTest::CarregarPacotesConstruidos({QStringLiteral("VexaPkDevExpress")});
    return Nutilform::ClasseRegistrada(QStringLiteral("TVexaDPConsultaBensAtivos"));
}

// In every book: the active-assets query of the month that ends each period
// holds, per branch and account, what the account ledger closes the period
// with (values and charges); and each book lists rows in some period.
void ConferirBensAtivos(const QList<std::pair<const char *, const char *>> &periodos)
{
    for (const char *livro : {"0", "1", "2"}) {
        bool listou = false;
        for (const auto &[inicio, fim] : periodos) {
            SCOPED_TRACE(std::string(livro) + " " + fim);
            QString erro;
            const TPorEntrada daConsulta = FechamentoDosBensAtivos(
                livro, QDate::fromString(QLatin1String(fim), QStringLiteral("dd/MM/yyyy")), erro);
            ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
            Nprocesso::TExecucaoPorNome r;
            TnClientDataSet *razao = RodarRazao(RazaoConta, livro, inicio, fim, r);
            ASSERT_TRUE(razao) << QString(r.Erro + r.Mensagens).toStdString();
            listou = listou || !daConsulta.empty();
            EXPECT_EQ(TextoPorEntrada(daConsulta).toStdString(),
                      TextoPorEntrada(FechamentoDoRazao(razao)).toStdString());
        }
        EXPECT_TRUE(listou) << livro;
    }
}

// At the end of February, of March and of April (ConferirBensAtivos). Asset 3
// moved on the last day of March: at the end of that day the query and the
// ledger place it, with its charges, where it went. In the corporate and
// fair-value books an allocation holds its part of the book's value (assets 1
// and 11 moved in part), and asset 9, posted the normal way with a fiscal
// configuration only, holds its fiscal figures there.
TEST_F(RazaoConciliacao, BensAtivosIgualAoRazao)
{
    if (!ConsultaBensAtivosCarregada())
        GTEST_SKIP() << "the grid package is built with the desktop";
    ConferirBensAtivos({{"01/02/2025", "28/02/2025"}, {"01/03/2025", "31/03/2025"}, {"01/04/2025", "30/04/2025"}});
}

// The periods the write-offs query and the movement report are held against the
// ledger over: each month of 2025 and the year.
QList<std::pair<QDate, QDate>> PeriodosDeConferencia()
{
    QList<std::pair<QDate, QDate>> periodos = {{D(1, 1, 2025), D(31, 12, 2025)}};
    for (int mes = 1; mes <= 12; ++mes)
        periodos.append({D(1, mes, 2025), D(1, mes, 2025).addMonths(1).addDays(-1)});
    return periodos;
}

// A per branch and account map as text, one line per key with its values.
QString Texto(const TPorContaValores &p)
{
    QString r;
    for (const auto &[chave, valores] : p) {
        if (std::all_of(valores.begin(), valores.end(), [](double x) { return qAbs(x) < 0.005; }))
            continue;
        QStringList v;
        for (double x : valores)
            v << QString::number(Nutil::RoundValor(x, 2) + 0.0, 'f', 2);
        r += QStringLiteral("filial %1 conta %2: %3\n").arg(chave.first).arg(chave.second).arg(v.join(QLatin1Char(' ')));
    }
    return r;
}

// The account ledger's movements per branch and account for the book and period
// (values, charges), by operation; a merge's leaving, dated on its day, aside
// (no write-off row records it).
std::map<std::pair<qint64, qint64>, std::map<int, double>> MovimentosDoRazao(const char *livro, const QDate &inicio,
                                                                               const QDate &fim, bool &ok)
{
    std::map<std::pair<qint64, qint64>, std::map<int, double>> r;
    Nprocesso::TExecucaoPorNome e;
    const QByteArray de = inicio.toString(QStringLiteral("dd/MM/yyyy")).toLatin1(),
                     ate = fim.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
    TnClientDataSet *cds = RodarRazao(RazaoConta, livro, de.constData(), ate.constData(), e);
    ok = cds != nullptr;
    if (!cds)
        return r;
    const QString fusoes = Linhas(QStringLiteral("select DATAAGLUTINACAO from PATAGLUTINACAO"), {});
    for (cds->First(); !cds->Eof(); cds->Next()) {
        if (cds->FieldByName(QStringLiteral("TipoRegistro"))->AsInteger() != 2)
            continue;
        const int operacao = cds->FieldByName(QStringLiteral("Operacao"))->AsInteger();
        const int origem = cds->FieldByName(QStringLiteral("Origem"))->AsInteger();
        if (origem == 0 && operacao == VexaRazao::opBaixa
            && fusoes.contains(cds->FieldByName(QStringLiteral("Data"))->AsDate().toString(Qt::ISODate)))
            continue;
        r[{cds->FieldByName(QStringLiteral("CodigoEstab"))->AsLargeInt(),
           cds->FieldByName(QStringLiteral("CodigoLocal"))->AsLargeInt()}][origem * 100 + operacao] +=
            cds->FieldByName(QStringLiteral("Valor"))->AsFloat();
    }
    return r;
}

// In every book and period: per branch and account, the write-offs query's
// value written off and charges written off are the ledger's write-offs and the
// charges that left with them (loss, sale, return), whatever the fixture holds.
void ConferirBaixas(const char *livro, const QDate &inicio, const QDate &fim)
{
    SCOPED_TRACE(QStringLiteral("livro %1 %2 a %3").arg(QLatin1String(livro), inicio.toString(Qt::ISODate),
                                                         fim.toString(Qt::ISODate))
                     .toStdString());
    bool ok = false;
    auto razao = MovimentosDoRazao(livro, inicio, fim, ok);
    ASSERT_TRUE(ok);
    TPorContaValores doRazao, daConsulta;
    for (auto &[chave, m] : razao)
        doRazao[chave] = {m[VexaRazao::opBaixa], m[103] + m[104] + m[105]};
    const Nprocesso::TExecucaoPorNome baixas = VexaTest::ExecutarPorNome(
        QStringLiteral("TVexaDPConsultaBaixasPeriodo"),
        {{"pCodigoEmpresa", "1"}, {"pFormaDepreciacao", QString::number(QByteArray(livro).toInt() + 1)},
         {"pDataInicial", inicio.toString(QStringLiteral("dd/MM/yyyy"))},
         {"pDataFinal", fim.toString(QStringLiteral("dd/MM/yyyy"))}});
    ASSERT_EQ(baixas.Status, 0) << QString(baixas.Erro + baixas.Mensagens).toStdString();
    TnClientDataSet *lista = qobject_cast<TnDMPowerParamGrid *>(baixas.Dm.get())->nClientDataSet;
    for (lista->First(); !lista->Eof(); lista->Next()) {
        auto &v = daConsulta[{lista->FieldByName(QStringLiteral("CODIGOESTAB"))->AsLargeInt(),
                              qint64(lista->FieldByName(QStringLiteral("CONTACTB"))->AsFloat())}];
        v.resize(2);
        v[0] += lista->FieldByName(QStringLiteral("VALORBAIXADO"))->AsFloat();
        v[1] += lista->FieldByName(QStringLiteral("EncargoAcumulado"))->AsFloat();
    }
    EXPECT_EQ(Texto(daConsulta).toStdString(), Texto(doRazao).toStdString());
}

TEST_F(RazaoConciliacao, BaixasIguaisAoRazao)
{
    for (const char *livro : {"0", "1", "2"})
        for (const auto &[inicio, fim] : PeriodosDeConferencia())
            ConferirBaixas(livro, inicio, fim);
}

// In every book and period: each row of the movement report foots, and per
// branch and account its rows (those of the allocations it lists) add up to the
// ledger's movements: value in (acquisitions, transfers in) less value out
// (write-offs, transfers out; net, as a move between cost centres of one
// account is both in the report and neither in the account ledger), the
// period's charges, and the charges that left less those brought in. A change
// of configuration (the ledger's revaluation line) is no movement of the
// report, whose rows take it into their opening.
void ConferirMovimentacao(const char *livro, const QDate &inicio, const QDate &fim)
{
    SCOPED_TRACE(QStringLiteral("livro %1 %2 a %3").arg(QLatin1String(livro), inicio.toString(Qt::ISODate),
                                                         fim.toString(Qt::ISODate))
                     .toStdString());
    bool ok = false;
    auto razao = MovimentosDoRazao(livro, inicio, fim, ok);
    ASSERT_TRUE(ok);
    TPorContaValores doRazao, doRelatorio;
    for (auto &[chave, m] : razao)
        doRazao[chave] = {m[VexaRazao::opAcrescimo] + m[VexaRazao::opEntradaTransf] - m[VexaRazao::opBaixa]
                              - m[VexaRazao::opSaidaTransf],
                          m[102], m[103] + m[104] + m[105] + m[106] - m[107] - m[101]};
    Nprocesso::TExecucaoPorNome mov;
    TnClientDataSet *dados = RodarMovimentacao(livro, inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                               fim.toString(QStringLiteral("dd/MM/yyyy")), QString(), mov);
    ASSERT_TRUE(dados) << QString(mov.Erro + mov.Mensagens).toStdString();
    for (dados->First(); !dados->Eof(); dados->Next()) {
        const auto f = [dados](const char *campo) { return dados->FieldByName(QLatin1String(campo))->AsFloat(); };
        EXPECT_NEAR(f("SALDOINICIAL") + f("AQUISICOES") - f("BAIXAS") - f("DEPRECIACAO") + f("ENCARGOSBAIXADOS"),
                    f("SALDOFINAL"), 0.005)
            << "bem " << f("CODIGOBEM") << " " << dados->FieldByName(QStringLiteral("DATA"))->AsString().toStdString();
        auto &v = doRelatorio[{dados->FieldByName(QStringLiteral("CODIGOESTAB"))->AsLargeInt(), qint64(f("CONTACTB"))}];
        v.resize(3);
        v[0] += f("AQUISICOES") - f("BAIXAS");
        v[1] += f("DEPRECIACAO");
        v[2] += f("ENCARGOSBAIXADOS");
    }
    EXPECT_EQ(Texto(doRelatorio).toStdString(), Texto(doRazao).toStdString());
}

TEST_F(RazaoConciliacao, MovimentacaoIgualAoRazao)
{
    for (const char *livro : {"0", "1", "2"})
        for (const auto &[inicio, fim] : PeriodosDeConferencia())
            ConferirMovimentacao(livro, inicio, fim);
}

// The charges of an allocation in the general list and the active-assets query
// (branch 2: assets 101 and 102, InserirBensTransferidosNoPeriodo), in every
// book: an asset moved in the period keeps in its row what it took before the
// move, and two allocations of an asset in one place share the place's charges
// by their values, so each row's residual is its own; the period's charges of
// the rows add up to the account ledger's "Encargos do Período".

// The ledger's charges of the period of branch 2, summed over its accounts.
double EncargosDoPeriodoDaFilial2(const char *livro, const QDate &inicio, const QDate &fim)
{
    bool ok = false;
    double total = 0;
    for (auto &[chave, m] : MovimentosDoRazao(livro, inicio, fim, ok))
        if (chave.first == 2)
            total += m[102]; // charges (origin 1), "Encargos do Período" (operation 2)
    EXPECT_TRUE(ok);
    return total;
}

TEST_F(RazaoConciliacao, EncargosDoPeriodoDasAlocacoesNaLista)
{
    struct TCaso {
        const char *Inicio, *Fim;
        // Per row: asset, account, value, accumulated, period, residual.
        const char *Linhas;
        double TotalPeriodo;
    };
    const TCaso casos[] = {
        // Asset 102's allocation moved on 30/06 is held at the end of June where it went.
        {"01/06/2025", "30/06/2025",
         "101 100 1200.00 20.00 20.00 1180.00\n"
         "102 100 600.00 6.00 6.00 594.00\n"
         "102 100 400.00 4.00 4.00 396.00\n",
         30.0},
        {"01/07/2025", "31/07/2025",
         "102 100 600.00 12.00 6.00 588.00\n"
         "102 100 400.00 8.00 4.00 392.00\n"
         "101 200 1200.00 40.00 20.00 1160.00\n",
         30.0},
        {"01/01/2025", "31/12/2025",
         "102 100 600.00 12.00 12.00 588.00\n"
         "102 100 400.00 8.00 8.00 392.00\n"
         "101 200 1200.00 60.00 60.00 1140.00\n",
         80.0},
    };
    for (const char *livro : {"0", "1", "2"})
        for (const TCaso &c : casos) {
            SCOPED_TRACE(std::string(livro) + " " + c.Inicio + " " + c.Fim);
            const Nprocesso::TExecucaoPorNome lista = VexaTest::ExecutarPorNome(
                QStringLiteral("TVexaDPRelacGeralBemContaContabil"),
                {{"pCodigoEmpresa", "1"}, {"pDataInicial", QLatin1String(c.Inicio)},
                 {"pDataFinal", QLatin1String(c.Fim)}, {"pDataAquisicaoInicial", "01/01/2000"},
                 {"pDataAquisicaoFinal", "31/12/2099"}, {"pCodigoEstab", "2"}, {"pFormaDeprec", QLatin1String(livro)},
                 {"pModelo", "0"}, {"pRelacionarContaCtb", "0"}});
            auto *relacao = qobject_cast<TVexaDPRelacGeralBem *>(lista.Dm.get());
            ASSERT_TRUE(lista.Status == 0 && relacao) << QString(lista.Erro + lista.Mensagens).toStdString();
            TnClientDataSet *l = relacao->nClientDataSet;
            const auto f = [l](const char *campo) { return l->FieldByName(QLatin1String(campo))->AsFloat(); };
            QString linhas;
            double totalPeriodo = -1;
            for (l->First(); !l->Eof(); l->Next()) {
                const int tipo = l->FieldByName(QStringLiteral("TIPOREGISTRO"))->AsInteger();
                if (tipo == 7)
                    totalPeriodo = f("ENCPERIODO");
                if (tipo == 3 && !l->FieldByName(QStringLiteral("EhTotalBem"))->AsBoolean())
                    linhas += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                                  .arg(f("CODIGOBEM"))
                                  .arg(f("CODIGOCONTA"))
                                  .arg(f("VALAQUISICAO"), 0, 'f', 2)
                                  .arg(f("ENCACUMULADO"), 0, 'f', 2)
                                  .arg(f("ENCPERIODO"), 0, 'f', 2)
                                  .arg(f("VALRESIDUAL"), 0, 'f', 2);
            }
            EXPECT_EQ(linhas.toStdString(), c.Linhas);
            EXPECT_NEAR(totalPeriodo, c.TotalPeriodo, 0.005);
            const QDate inicio = QDate::fromString(QLatin1String(c.Inicio), QStringLiteral("dd/MM/yyyy"));
            const QDate fim = QDate::fromString(QLatin1String(c.Fim), QStringLiteral("dd/MM/yyyy"));
            EXPECT_NEAR(totalPeriodo, EncargosDoPeriodoDaFilial2(livro, inicio, fim), 0.005);
        }
}

// The active-assets query of June, July and August: per branch and account the
// ledger's closing (ConferirBensAtivos), and per row of branch 2 the month's
// and accumulated charges and the residual; the month's charges add up to the
// ledger's of the month.
TEST_F(RazaoConciliacao, EncargosDoMesDasAlocacoesNosBensAtivos)
{
    if (!ConsultaBensAtivosCarregada())
        GTEST_SKIP() << "the grid package is built with the desktop";
    ConferirBensAtivos({{"01/06/2025", "30/06/2025"}, {"01/07/2025", "31/07/2025"}, {"01/08/2025", "31/08/2025"}});
    // Per row: asset, account, value, the month's charges, accumulated, residual.
    const std::pair<QDate, const char *> meses[] = {
        {D(30, 6, 2025),
         "101 100 1200.00 20.00 20.00 1180.00\n102 100 400.00 4.00 4.00 396.00\n102 100 600.00 6.00 6.00 594.00\n"},
        {D(31, 7, 2025),
         "101 200 1200.00 20.00 40.00 1160.00\n102 100 400.00 4.00 8.00 392.00\n102 100 600.00 6.00 12.00 588.00\n"},
        {D(31, 8, 2025),
         "101 200 1200.00 20.00 60.00 1140.00\n102 100 400.00 0.00 8.00 392.00\n102 100 600.00 0.00 12.00 588.00\n"},
    };
    struct TColunas {
        const char *Forma, *Valor, *Mes, *Encargo, *Residual;
    };
    const std::pair<const char *, TColunas> livros[] = {
        {"0", {"1", "Valor", "EncargoMesFiscal", "EncargoFiscal", "ResidualFiscal"}},
        {"1", {"2", "ValorSocietario", "EncargoMesSocietario", "EncargoSocietario", "ResidualSocietario"}},
        {"2", {"3", "ValorJusto", "EncargoMesJusto", "EncargoJusto", "ResidualJusto"}},
    };
    for (const auto &[livro, c] : livros)
        for (const auto &[mes, esperado] : meses) {
            SCOPED_TRACE(std::string(livro) + " " + mes.toString(Qt::ISODate).toStdString());
            const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(
                QStringLiteral("TVexaDPConsultaBensAtivos"),
                {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "2"}, {"pPeriodo", mes.toString(QStringLiteral("MM/yyyy"))},
                 {"pFormaDepreciacao", QLatin1String(c.Forma)}});
            auto *dm = qobject_cast<TnDMPowerParam *>(r.Dm.get());
            auto *dados = dm ? qobject_cast<TnClientDataSet *>(dm->Objetos(QStringLiteral("cdsDados"))) : nullptr;
            ASSERT_TRUE(r.Status == 0 && dados) << QString(r.Erro + r.Mensagens).toStdString();
            const auto f = [dados](const char *campo) { return dados->FieldByName(QLatin1String(campo))->AsFloat(); };
            QStringList linhas;
            double doMes = 0;
            for (dados->First(); !dados->Eof(); dados->Next()) {
                linhas << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                              .arg(f("Codigobem"))
                              .arg(f("ContaCtb"))
                              .arg(f(c.Valor), 0, 'f', 2)
                              .arg(f(c.Mes), 0, 'f', 2)
                              .arg(f(c.Encargo), 0, 'f', 2)
                              .arg(f(c.Residual), 0, 'f', 2);
                doMes += f(c.Mes);
            }
            linhas.sort();
            EXPECT_EQ(linhas.join(QString()).toStdString(), esperado);
            EXPECT_NEAR(doMes, EncargosDoPeriodoDaFilial2(livro, mes.addDays(1 - mes.day()), mes), 0.005);
        }
}

// The depreciation comparison of company 1 for the month ending `fim`, its
// rows as "number branch/account: fiscal | corporate | fair value" (each book
// value/depreciation/residual), of the asset numbers and accounts chosen; the
// run's messages in `erro` when it failed.
QStringList LinhasDoComparativo(const QDate &fim, const QString &numeros, const QString &conta, QString &erro)
{
    TParametros parametros = {{"pCodigoEmpresa", "1"},
                              {"pPeriodoInicial", fim.toString(QStringLiteral("MM/yyyy"))},
                              {"pPeriodoFinal", fim.toString(QStringLiteral("MM/yyyy"))},
                              {"pFormaDepreciacao", "0"}};
    if (!numeros.isEmpty())
        parametros.append({QStringLiteral("pNumeroBem"), numeros});
    if (!conta.isEmpty())
        parametros.append({QStringLiteral("pContaContabil"), conta});
    const Nprocesso::TExecucaoPorNome r =
        VexaTest::ExecutarPorNome(QStringLiteral("TVexaDPComparativoDepreciacoes"), parametros);
    auto *dm = qobject_cast<TVexaDPComparativoDepreciacoes *>(r.Dm.get());
    QStringList linhas;
    if (r.Status != 0 || !dm || !dm->GetMsgTreeLista()->Lista().empty()) {
        erro = r.Erro + r.Mensagens;
        return linhas;
    }
    TnClientDataSet *cds = dm->nClientDataSet;
    for (cds->First(); !cds->Eof(); cds->Next()) {
        QStringList livros;
        for (const char *livro : {"Fiscal", "Societario", "Justo"}) {
            QStringList v;
            for (const char *coluna : {"Valor", "Depreciacao", "Residual"})
                v << QString::number(cds->FieldByName(QLatin1String(livro) + QLatin1String(coluna))->AsFloat(), 'f', 2);
            livros << v.join(QLatin1Char('/'));
        }
        linhas << QStringLiteral("%1 %2/%3: %4")
                      .arg(cds->FieldByName(QStringLiteral("NumeroBem"))->AsInteger())
                      .arg(cds->FieldByName(QStringLiteral("CodigoEstab"))->AsInteger())
                      .arg(qint64(cds->FieldByName(QStringLiteral("ContaCtb"))->AsFloat()))
                      .arg(livros.join(QStringLiteral(" | ")));
    }
    return linhas;
}

// At the end of a merge month and of months around changes of configuration,
// in 2025 and 2026: in every book, the comparison's values and depreciation
// add up to what the account ledger closes the month with, and no asset's
// residual is below zero. The assets that left by the month's end (sold,
// merged) are not listed; a book's first configuration holds from the
// incorporation, with an opening balance dated before it starts (asset 201)
// and a fair value begun mid-life (assets 12 and 206); an asset posted the
// normal way with a fiscal configuration only holds its fiscal figures in the
// corporate book (assets 9 and 202).
TEST_F(RazaoConciliacao, ComparativoIgualAoRazao)
{
    for (const QDate &fim : {D(31, 3, 2025), D(30, 6, 2025), D(31, 1, 2026), D(28, 2, 2026), D(31, 3, 2026),
                             D(31, 12, 2027), D(31, 1, 2028), D(31, 12, 2031)}) {
        SCOPED_TRACE(fim.toString(Qt::ISODate).toStdString());
        QString erro;
        const QStringList linhas = LinhasDoComparativo(fim, QString(), QString(), erro);
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
        // Per book: value and depreciation summed; the rows with a residual below zero.
        double valores[3] = {}, depreciacoes[3] = {};
        QStringList negativos;
        for (const QString &linha : linhas) {
            const QStringList livros = linha.section(QStringLiteral(": "), 1).split(QStringLiteral(" | "));
            for (int i = 0; i < 3; ++i) {
                const QStringList v = livros[i].split(QLatin1Char('/'));
                valores[i] += v[0].toDouble();
                depreciacoes[i] += v[1].toDouble();
                if (v[2].toDouble() < -0.005)
                    negativos << linha;
            }
        }
        EXPECT_EQ(negativos.join(QLatin1Char('\n')).toStdString(), "");
        const QByteArray de = fim.addDays(1 - fim.day()).toString(QStringLiteral("dd/MM/yyyy")).toLatin1(),
                         ate = fim.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
        for (int livro = 0; livro < 3; ++livro) {
            SCOPED_TRACE(livro);
            Nprocesso::TExecucaoPorNome r;
            TnClientDataSet *razao =
                RodarRazao(RazaoConta, QByteArray::number(livro).constData(), de.constData(), ate.constData(), r);
            ASSERT_TRUE(razao) << QString(r.Erro + r.Mensagens).toStdString();
            double valor = 0, encargos = 0;
            for (const auto &[chave, v] : FechamentoDoRazao(razao)) {
                valor += v.first;
                encargos += v.second;
            }
            EXPECT_NEAR(valores[livro], valor, 0.005);
            EXPECT_NEAR(depreciacoes[livro], encargos, 0.005);
        }
    }
}

// Each 2026 asset at the end of February, as its ledger holds it, in the
// fiscal, corporate and fair-value books; the merged sources gone on their
// merge day.
TEST_F(RazaoConciliacao, ComparativoPorBem)
{
    QString erro;
    const QStringList linhas = LinhasDoComparativo(D(28, 2, 2026), QStringLiteral("201..206"), QString(), erro);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(linhas.join(QLatin1Char('\n')).toStdString(),
              "201 1/100: 1000.00/300.00/700.00 | 1200.00/360.00/840.00 | 0.00/0.00/0.00\n"
              "202 1/200: 800.00/8.00/792.00 | 800.00/8.00/792.00 | 0.00/0.00/0.00\n"
              "205 1/200: 800.00/0.00/800.00 | 1000.00/0.00/1000.00 | 0.00/0.00/0.00\n"
              "206 1/100: 1000.00/10.00/990.00 | 1000.00/10.00/990.00 | 1500.00/0.00/1500.00");
}

// Asset 12, held by accounts 100 (700.00) and 200 (300.00) at once: one row, its
// whole figures, under its allocation of the largest value, or under the one
// in the account chosen; none for an account that holds none of it.
TEST_F(RazaoConciliacao, ComparativoDoBemEmDuasContas)
{
    const std::pair<const char *, const char *> casos[] = {
        {"", "12 1/100: 1000.00/170.00/830.00 | 1400.00/238.00/1162.00 | 2000.00/140.00/1860.00"},
        {"100", "12 1/100: 1000.00/170.00/830.00 | 1400.00/238.00/1162.00 | 2000.00/140.00/1860.00"},
        {"200", "12 1/200: 1000.00/170.00/830.00 | 1400.00/238.00/1162.00 | 2000.00/140.00/1860.00"},
        {"100;200", "12 1/100: 1000.00/170.00/830.00 | 1400.00/238.00/1162.00 | 2000.00/140.00/1860.00"},
        {"300", ""},
    };
    for (const auto &[conta, esperado] : casos) {
        SCOPED_TRACE(conta);
        QString erro;
        const QStringList linhas =
            LinhasDoComparativo(D(31, 12, 2025), QStringLiteral("12"), QLatin1String(conta), erro);
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
        EXPECT_EQ(linhas.join(QLatin1Char('\n')).toStdString(), esperado);
    }
}

// Assets 501 and 502, configured anew after a sale (InserirConfiguracoesDepoisDeBaixas),
// in the corporate book: the new configuration spreads what the asset holds
// less the residual value less what was charged on it (501: (3,000.00 - 300.00
// - 1,375.00) / 12 = 110.42 a month; 502: (2,000.00 - 300.00) / 37, the months
// left of its life, = 45.95), so the residual never goes below the configured
// 300.00 and the book ends at its value less it. The residual value change
// records what the book held and had charged: 3,000.00 and 1,375.00.
TEST_F(RazaoConciliacao, ConfiguracaoDepoisDeBaixaFechaNoResidual)
{
    const std::pair<QDate, const char *> casos[] = {
        {D(31, 12, 2027), "501: 3000.00/1375.00/1625.00\n502: 2000.00/0.00/2000.00"},
        {D(31, 1, 2028), "501: 3000.00/1485.42/1514.58\n502: 2000.00/45.95/1954.05"},
        {D(31, 12, 2028), "501: 3000.00/2700.00/300.00\n502: 2000.00/551.40/1448.60"},
        {D(31, 12, 2031), "501: 3000.00/2700.00/300.00\n502: 2000.00/1700.00/300.00"},
    };
    for (const auto &[fim, esperado] : casos) {
        SCOPED_TRACE(fim.toString(Qt::ISODate).toStdString());
        QString erro;
        QStringList societario;
        for (const QString &linha : LinhasDoComparativo(fim, QStringLiteral("501..502"), QString(), erro))
            societario << linha.section(QLatin1Char(' '), 0, 0) + QStringLiteral(": ") +
                              linha.section(QStringLiteral(": "), 1).split(QStringLiteral(" | ")).value(1);
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
        EXPECT_EQ(societario.join(QLatin1Char('\n')).toStdString(), esperado);
    }
    const TResultadoSQL mudanca = Nutildb::ConsultarSQL(
        QStringLiteral("select R.VALORANTIGO, R.VALORNOVO, R.VALORRESIDUALENCARGO from PATREAVALIACAO R join "
                       "PATCFGBEM C on C.CODIGOCFGBEM = R.CODIGOCFGBEM where C.CODIGOBEM = 501"));
    ASSERT_EQ(mudanca.Linhas.size(), 1);
    const QVariantList &m = mudanca.Linhas.first();
    EXPECT_EQ(QStringLiteral("%1 %2 %3").arg(m[0].toDouble(), 0, 'f', 2).arg(m[1].toDouble(), 0, 'f', 2)
                  .arg(m[2].toDouble(), 0, 'f', 2).toStdString(),
              "3000.00 3000.00 1375.00");
}

// Assets 501 and 502 once their schedules have ended (31/12/2040): per book, the
// per-asset charges query's totals (what the book holds, what it appropriated,
// the balance left) are the comparison's value, depreciation and residual, as
// the ledger closes with them; 501's corporate book holds 3,000.00 of its
// 4,500.00, not 4,500.00 less the 1,000.00 the sale took of the fiscal value.
TEST_F(RazaoConciliacao, EncargosDoBemIgualAoComparativo)
{
    QString erro;
    const QStringList linhas = LinhasDoComparativo(D(31, 12, 2040), QStringLiteral("501..502"), QString(), erro);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    // Per asset number and book, value/depreciation/residual summed over its rows.
    std::map<QString, std::array<double, 9>> somas;
    for (const QString &linha : linhas) {
        auto &s = somas[linha.section(QLatin1Char(' '), 0, 0)];
        const QStringList livros = linha.section(QStringLiteral(": "), 1).split(QStringLiteral(" | "));
        for (int k = 0; k < 9; ++k)
            s[size_t(k)] += livros.value(k / 3).section(QLatin1Char('/'), k % 3, k % 3).toDouble();
    }
    const auto texto = [](const std::array<double, 9> &v) {
        QStringList livros;
        for (int livro = 0; livro < 3; ++livro)
            livros << QStringLiteral("%1/%2/%3")
                          .arg(v[size_t(3 * livro)], 0, 'f', 2)
                          .arg(v[size_t(3 * livro + 1)], 0, 'f', 2)
                          .arg(v[size_t(3 * livro + 2)], 0, 'f', 2);
        return livros.join(QStringLiteral(" | "));
    };
    QStringList doComparativo, daConsulta;
    for (const auto &[numero, v] : somas)
        doComparativo << numero + QStringLiteral(": ") + texto(v);
    for (const qint64 bem : {501, 502}) {
        const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(QStringLiteral("TVexaDPConsultaEncargosBem"),
                                                                        {{"pCodigoBem", QString::number(bem)}});
        ASSERT_EQ(r.Status, 0) << QString(r.Erro + r.Mensagens).toStdString();
        auto *dm = qobject_cast<TnDMPowerParam *>(r.Dm.get());
        // Base (0), appropriated (1) and balance (2) of each book.
        std::array<double, 9> v{};
        int livro = 0;
        for (const char *nome : {"cdsTotContaContabil", "cdsTotContaContabilSocientario", "cdsTotContaValorJusto"}) {
            auto *totais = qobject_cast<TnClientDataSet *>(dm->Objetos(QLatin1String(nome)));
            ASSERT_TRUE(totais) << nome;
            for (totais->First(); !totais->Eof(); totais->Next())
                v[size_t(3 * livro + totais->FieldByName(QStringLiteral("TipoTotal"))->AsInteger())] =
                    totais->FieldByName(QStringLiteral("ValorTotal"))->AsFloat();
            ++livro;
        }
        daConsulta << QString::number(bem) + QStringLiteral(": ") + texto(v);
    }
    EXPECT_EQ(daConsulta.join(QLatin1Char('\n')).toStdString(), doComparativo.join(QLatin1Char('\n')).toStdString());
}

// In every book and period: per branch and account, the acquisitions query's
// lines (each allocation of an asset once, whatever its purchase documents)
// add up to the ledger's acquisitions, and its total line to all of them.
// Assets 44 to 47, posted the normal way with a fiscal configuration only, are
// bought in 2025: outside the fiscal book they come in at their fiscal values,
// as in the ledger.
void ConferirAquisicoes(const char *livro, const QDate &inicio, const QDate &fim)
{
    SCOPED_TRACE(QStringLiteral("livro %1 %2 a %3").arg(QLatin1String(livro), inicio.toString(Qt::ISODate),
                                                         fim.toString(Qt::ISODate))
                     .toStdString());
    bool ok = false;
    auto razao = MovimentosDoRazao(livro, inicio, fim, ok);
    ASSERT_TRUE(ok);
    TPorContaValores doRazao, daConsulta;
    double totalDoRazao = 0;
    for (auto &[chave, m] : razao) {
        doRazao[chave] = {m[VexaRazao::opAcrescimo]};
        totalDoRazao += m[VexaRazao::opAcrescimo];
    }
    const Nprocesso::TExecucaoPorNome aquisicoes = VexaTest::ExecutarPorNome(
        QStringLiteral("TVexaDPConsultaAquisicaoPeriodo"),
        {{"pCodigoEmpresa", "1"}, {"pTipoDepreciacao", QLatin1String(livro)},
         {"pDataInicial", inicio.toString(QStringLiteral("dd/MM/yyyy"))},
         {"pDataFinal", fim.toString(QStringLiteral("dd/MM/yyyy"))}});
    ASSERT_EQ(aquisicoes.Status, 0) << QString(aquisicoes.Erro + aquisicoes.Mensagens).toStdString();
    TnClientDataSet *lista = qobject_cast<TnDMPowerParamGrid *>(aquisicoes.Dm.get())->nClientDataSet;
    // A row repeated for a further purchase document repeats its allocation's
    // place and value; the place alone does not tell two allocations apart
    // where the company shows no cost centres or locations.
    std::set<std::tuple<qint64, qint64, qint64, double, double, double>> contadas;
    double total = 0;
    for (lista->First(); !lista->Eof(); lista->Next()) {
        const auto f = [lista](const char *campo) { return lista->FieldByName(QLatin1String(campo))->AsFloat(); };
        if (lista->FieldByName(QStringLiteral("TipoItemGrid"))->AsInteger() != 2) {
            total = f("Valor");
            continue;
        }
        const qint64 estab = lista->FieldByName(QStringLiteral("CodigoEstab"))->AsLargeInt();
        const qint64 conta = qint64(f("CodigoContaCTB"));
        if (!contadas.insert({lista->FieldByName(QStringLiteral("CodigoBem"))->AsLargeInt(), estab, conta,
                              f("CodigoCentroCusto"), f("CodigoLocalFisico"), f("Valor")})
                 .second)
            continue;
        auto &v = daConsulta[{estab, conta}];
        v.resize(1);
        v[0] += f("Valor");
    }
    EXPECT_EQ(Texto(daConsulta).toStdString(), Texto(doRazao).toStdString());
    EXPECT_NEAR(total, totalDoRazao, 0.005);
}

TEST_F(RazaoConciliacao, AquisicoesIguaisAoRazao)
{
    for (const char *livro : {"0", "1", "2"})
        for (const auto &[inicio, fim] : PeriodosDeConferencia())
            ConferirAquisicoes(livro, inicio, fim);
}

// Whether the charges query is there: the grid package, built with the
// desktop, loaded as the programs load it.
bool ConsultaEncargosCarregada()
{
    VexaTest::CarregarPacotesConstruidos({QStringLiteral("VexaPkDevExpress")});
    return Nutilform::ClasseRegistrada(QStringLiteral("TVexaDPConsultaEncargos"));
}

// In every book and month of 2025: per account, the charges query's (of the
// grid package) are the ledger's charges of the month over the branches.
// Outside the fiscal book the assets posted the normal way with a fiscal
// configuration only (9, 44 to 47) bring their fiscal charges, as in the
// ledger.
TEST_F(RazaoConciliacao, EncargosIguaisAoRazao)
{
    if (!ConsultaEncargosCarregada())
        GTEST_SKIP() << "the grid package is built with the desktop";
    for (const char *livro : {"0", "1", "2"})
        for (int mes = 1; mes <= 12; ++mes) {
            const QDate inicio = D(1, mes, 2025), fim = inicio.addMonths(1).addDays(-1);
            SCOPED_TRACE(QStringLiteral("livro %1 mes %2").arg(QLatin1String(livro)).arg(mes).toStdString());
            bool ok = false;
            auto razao = MovimentosDoRazao(livro, inicio, fim, ok);
            ASSERT_TRUE(ok);
            TPorContaValores doRazao, daConsulta;
            for (auto &[chave, m] : razao) {
                auto &v = doRazao[{0, chave.second}];
                v.resize(1);
                v[0] += m[102];
            }
            const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(
                QStringLiteral("TVexaDPConsultaEncargos"),
                {{"pCodigoEmpresa", "1"}, {"pPeriodo", inicio.toString(QStringLiteral("MM/yyyy"))},
                 {"pTipoEncargo", "1"}, {"pTipoDepreciacao", QLatin1String(livro)}});
            ASSERT_EQ(r.Status, 0) << QString(r.Erro + r.Mensagens).toStdString();
            auto *dados = qobject_cast<TnClientDataSet *>(
                qobject_cast<TnDMPowerParam *>(r.Dm.get())->Objetos(QStringLiteral("cdsDados")));
            ASSERT_TRUE(dados);
            for (dados->First(); !dados->Eof(); dados->Next())
                if (dados->FieldByName(QStringLiteral("Tipo"))->AsInteger() == 2) {
                    auto &v = daConsulta[{0, qint64(dados->FieldByName(QStringLiteral("CodigoAlocacao"))->AsFloat())}];
                    v.resize(1);
                    v[0] += dados->FieldByName(QStringLiteral("Valor"))->AsFloat();
                }
            EXPECT_EQ(Texto(daConsulta).toStdString(), Texto(doRazao).toStdString());
        }
}

// Per branch and account, the account ledger's opening and closing in the book
// and period (values less charges; a change of configuration, which the
// movement report takes into its openings, added to the opening).
TPorContaValores SaldosDoRazao(const char *livro, const QDate &inicio, const QDate &fim)
{
    const QByteArray de = inicio.toString(QStringLiteral("dd/MM/yyyy")).toLatin1(),
                     ate = fim.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
    Nprocesso::TExecucaoPorNome r;
    TnClientDataSet *razao = RodarRazao(RazaoConta, livro, de.constData(), ate.constData(), r);
    EXPECT_TRUE(razao) << QString(r.Erro + r.Mensagens).toStdString();
    TPorContaValores saldos;
    if (!razao)
        return saldos;
    for (auto &[chave, s] : Somas(razao)) {
        const auto &[estab, conta, origem] = chave;
        auto &v = saldos[{estab, conta}];
        v.resize(2);
        const double sinal = origem == 0 ? 1.0 : -1.0;
        v[0] += sinal * (s[VexaRazao::opSaldoAnterior] + s[VexaRazao::opReavaliacao]);
        v[1] += sinal * s[VexaRazao::opSaldoAtual];
    }
    return saldos;
}

// Per asset and per branch and account, the opening and closing of the assets'
// rows in the movement report, as they enter its totals (an allocation's first
// opening and last closing; a row without movement, its own).
std::map<qint64, TPorContaValores> SaldosDaMovimentacao(const char *livro, const QDate &inicio, const QDate &fim,
                                                        const std::set<qint64> &bens)
{
    Nprocesso::TExecucaoPorNome mov;
    TnClientDataSet *dados = RodarMovimentacao(livro, inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                               fim.toString(QStringLiteral("dd/MM/yyyy")), QString(), mov);
    EXPECT_TRUE(dados) << QString(mov.Erro + mov.Mensagens).toStdString();
    std::map<qint64, TPorContaValores> saldos;
    for (dados->First(); dados && !dados->Eof(); dados->Next()) {
        const auto f = [dados](const char *campo) { return dados->FieldByName(QLatin1String(campo))->AsFloat(); };
        if (!bens.contains(qint64(f("CODIGOBEM"))))
            continue;
        const bool movimento = !dados->FieldByName(QStringLiteral("DEPRECIACAO_TOTALIZAR"))->IsNull();
        auto &v = saldos[qint64(f("CODIGOBEM"))][{dados->FieldByName(QStringLiteral("CODIGOESTAB"))->AsLargeInt(),
                                                  qint64(f("CONTACTB"))}];
        v.resize(2);
        v[0] += movimento ? f("SALDOINICIAL_TOTALIZAR") : f("SALDOINICIAL");
        v[1] += movimento ? f("SALDOFINAL_TOTALIZAR") : f("SALDOFINAL");
    }
    return saldos;
}

// Assets moved onto a place they hold: asset 401's two allocations onto one
// place at July's end, one of them then partly lost in August; asset 801's two
// onto the place of the first and on again in July, then a loss and two moves
// in September, then moved between the branches three times in October and,
// after a loss, once more in November (InserirTransferenciasParaLugarDoBem). In
// every book and period, what each asset adds to the account ledger's opening
// and closing per account (the ledger with it less the ledger without it) is
// what its rows of the movement report open and close with: each of its
// allocations is listed, with its own value; and each month's closing is the
// next one's opening.
TEST_F(RazaoConciliacao, MovimentacaoAbreEFechaComORazao)
{
    const std::set<qint64> bens = {401, 801};
    using TCaso = std::tuple<const char *, QDate, QDate>;
    std::vector<TCaso> casos;
    for (const char *livro : {"0", "1", "2"})
        for (const auto &[inicio, fim] : PeriodosDeConferencia())
            casos.emplace_back(livro, inicio, fim);
    // The ledger's balances with every asset, then without each one in turn.
    std::vector<TPorContaValores> razao;
    std::vector<std::map<qint64, TPorContaValores>> doRelatorio;
    for (const auto &[livro, inicio, fim] : casos) {
        razao.push_back(SaldosDoRazao(livro, inicio, fim));
        doRelatorio.push_back(SaldosDaMovimentacao(livro, inicio, fim, bens));
    }
    for (const qint64 bem : bens) {
        for (const char *tabela : {"PATENCCONTACONTABIL", "PATCFGBEM"})
            Sql(QStringLiteral("delete from %1 where CODIGOBEM = %2").arg(QLatin1String(tabela)).arg(bem));
        for (const char *tabela : {"PATBAIXABEMCONTACONTABIL", "PATTRANSFBEMCONTACONTABIL"})
            Sql(QStringLiteral("delete from %1 where CODIGOBEMCONTACONTABIL in (select CODIGOBEMCONTACONTABIL from "
                               "PATBEMCONTACONTABIL where CODIGOBEM = %2)")
                    .arg(QLatin1String(tabela))
                    .arg(bem));
        Sql(QStringLiteral("delete from PATBEMCONTACONTABIL where CODIGOBEM = %1").arg(bem));
        Sql(QStringLiteral("delete from PATBEM where CODIGOBEM = %1").arg(bem));
        for (size_t i = 0; i < casos.size(); ++i) {
            const auto &[livro, inicio, fim] = casos[i];
            SCOPED_TRACE(QStringLiteral("bem %1 livro %2 %3 a %4")
                             .arg(bem)
                             .arg(QLatin1String(livro), inicio.toString(Qt::ISODate), fim.toString(Qt::ISODate))
                             .toStdString());
            const TPorContaValores semOBem = SaldosDoRazao(livro, inicio, fim);
            TPorContaValores doBem = razao[i];
            for (const auto &[chave, v] : semOBem)
                for (size_t k = 0; k < v.size(); ++k) {
                    doBem[chave].resize(2);
                    doBem[chave][k] -= v[k];
                }
            EXPECT_EQ(Texto(doRelatorio[i][bem]).toStdString(), Texto(doBem).toStdString());
            razao[i] = semOBem;
            // A month (the year comes first in each book) closes with what the next opens with.
            if (inicio.day() == 1 && fim.month() == inicio.month() && fim.month() < 12) {
                TPorContaValores fechamento, abertura;
                for (const auto &[chave, v] : doRelatorio[i][bem])
                    fechamento[chave] = {v[1]};
                for (const auto &[chave, v] : doRelatorio[i + 1][bem])
                    abertura[chave] = {v[0]};
                EXPECT_EQ(Texto(fechamento).toStdString(), Texto(abertura).toStdString());
            }
        }
    }
}

// A sale that empties one of an asset's allocations (assets 601 and 602,
// InserirVendasQueEsvaziamAlocacoes; 701 and 702, InserirVendasQueEsvaziamUmaFilial):
// in every book, what the emptied allocation took stays on the asset's rows that
// remain in its branch and account, or on its own when none remains there, so
// per branch and account the general list's period charges, the movement
// report's depreciation (over the quarter and each of its months) and the
// active-assets query's month charges are the account ledger's "Encargos do
// Período", and the list and the query close with it.
TPorContaValores EncargosDoPeriodoDoRazao(const char *livro, const QDate &inicio, const QDate &fim)
{
    bool ok = false;
    TPorContaValores r;
    for (auto &[chave, m] : MovimentosDoRazao(livro, inicio, fim, ok))
        r[chave] = {m[102]};
    EXPECT_TRUE(ok);
    return r;
}

// The movement report's depreciation per branch and account.
TPorContaValores DepreciacaoDaMovimentacao(const char *livro, const QDate &inicio, const QDate &fim)
{
    const QString dma = QStringLiteral("dd/MM/yyyy");
    Nprocesso::TExecucaoPorNome mov;
    TnClientDataSet *dados = RodarMovimentacao(livro, inicio.toString(dma), fim.toString(dma), QString(), mov);
    EXPECT_TRUE(dados) << QString(mov.Erro + mov.Mensagens).toStdString();
    TPorContaValores r;
    for (dados->First(); dados && !dados->Eof(); dados->Next()) {
        auto &v = r[{dados->FieldByName(QStringLiteral("CODIGOESTAB"))->AsLargeInt(),
                     qint64(dados->FieldByName(QStringLiteral("CONTACTB"))->AsFloat())}];
        v.resize(1);
        v[0] += dados->FieldByName(QStringLiteral("DEPRECIACAO"))->AsFloat();
    }
    return r;
}

TEST_F(RazaoConciliacao, VendaQueEsvaziaAlocacaoFicaNasLinhas)
{
    const QString dma = QStringLiteral("dd/MM/yyyy");
    QList<std::pair<QDate, QDate>> periodos = {{D(1, 1, 2026), D(31, 3, 2026)}};
    for (int mes = 1; mes <= 3; ++mes)
        periodos.append({D(1, mes, 2026), D(1, mes, 2026).addMonths(1).addDays(-1)});
    for (const char *livro : {"0", "1", "2"})
        for (const auto &[inicio, fim] : periodos) {
            SCOPED_TRACE(QStringLiteral("livro %1 %2 a %3")
                             .arg(QLatin1String(livro), inicio.toString(Qt::ISODate), fim.toString(Qt::ISODate))
                             .toStdString());
            const QByteArray de = inicio.toString(dma).toLatin1(), ate = fim.toString(dma).toLatin1();
            QString erro;
            TPorContaValores daLista;
            const TPorEntrada fechamento = FechamentoDaLista(QStringLiteral("TVexaDPRelacGeralBemContaContabil"), livro,
                                                             de.constData(), ate.constData(), erro, &daLista);
            ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
            const std::string doRazao = Texto(EncargosDoPeriodoDoRazao(livro, inicio, fim)).toStdString();
            EXPECT_EQ(Texto(daLista).toStdString(), doRazao);
            EXPECT_EQ(Texto(DepreciacaoDaMovimentacao(livro, inicio, fim)).toStdString(), doRazao);
            Nprocesso::TExecucaoPorNome r;
            TnClientDataSet *razao = RodarRazao(RazaoConta, livro, de.constData(), ate.constData(), r);
            ASSERT_TRUE(razao) << QString(r.Erro + r.Mensagens).toStdString();
            EXPECT_EQ(TextoPorEntrada(fechamento).toStdString(), TextoPorEntrada(FechamentoDoRazao(razao)).toStdString());
        }
    if (!ConsultaBensAtivosCarregada())
        GTEST_SKIP() << "the grid package is built with the desktop";
    ConferirBensAtivos({{"01/01/2026", "31/01/2026"}, {"01/02/2026", "28/02/2026"}, {"01/03/2026", "31/03/2026"}});
    const std::pair<const char *, const char *> colunas[] = {
        {"1", "EncargoMesFiscal"}, {"2", "EncargoMesSocietario"}, {"3", "EncargoMesJusto"}};
    for (const auto &[forma, coluna] : colunas)
        for (int mes = 1; mes <= 3; ++mes) {
            const QDate inicio = D(1, mes, 2026), fim = inicio.addMonths(1).addDays(-1);
            SCOPED_TRACE(QStringLiteral("bens ativos %1 %2").arg(QLatin1String(forma)).arg(mes).toStdString());
            const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(
                QStringLiteral("TVexaDPConsultaBensAtivos"),
                {{"pCodigoEmpresa", "1"}, {"pPeriodo", fim.toString(QStringLiteral("MM/yyyy"))},
                 {"pFormaDepreciacao", QLatin1String(forma)}});
            auto *dm = qobject_cast<TnDMPowerParam *>(r.Dm.get());
            auto *dados = dm ? qobject_cast<TnClientDataSet *>(dm->Objetos(QStringLiteral("cdsDados"))) : nullptr;
            ASSERT_TRUE(r.Status == 0 && dados) << QString(r.Erro + r.Mensagens).toStdString();
            TPorContaValores daConsulta;
            for (dados->First(); !dados->Eof(); dados->Next()) {
                auto &v = daConsulta[{dados->FieldByName(QStringLiteral("CodigoEstab"))->AsLargeInt(),
                                      qint64(dados->FieldByName(QStringLiteral("ContaCtb"))->AsFloat())}];
                v.resize(1);
                v[0] += dados->FieldByName(QLatin1String(coluna))->AsFloat();
            }
            const char livro[] = {char(forma[0] - 1), 0};
            EXPECT_EQ(Texto(daConsulta).toStdString(), Texto(EncargosDoPeriodoDoRazao(livro, inicio, fim)).toStdString());
        }
}

// The movement report over the same sales (assets 601 and 602), in every book,
// over the quarter and over March: each row foots and per branch and account
// the rows add up to the ledger's movements (ConferirMovimentacao); each
// allocation closes with what the general list leaves of it (its residual), the
// one the sale emptied at 0 (which the list does not show; a row that would
// close below 0 shows 0 and does not foot).
TEST_F(RazaoConciliacao, MovimentacaoDaVendaQueEsvaziaAlocacao)
{
    const QString dma = QStringLiteral("dd/MM/yyyy");
    for (const char *livro : {"0", "1", "2"})
        for (const auto &[inicio, fim] : {std::pair{D(1, 1, 2026), D(31, 3, 2026)}, std::pair{D(1, 3, 2026), D(31, 3, 2026)}}) {
            ConferirMovimentacao(livro, inicio, fim);
            SCOPED_TRACE(QStringLiteral("livro %1 %2").arg(QLatin1String(livro), inicio.toString(Qt::ISODate)).toStdString());
            // Per asset, its allocations' closings other than 0, sorted.
            std::map<qint64, QStringList> doRelatorio, daLista;
            Nprocesso::TExecucaoPorNome mov;
            TnClientDataSet *dados = RodarMovimentacao(livro, inicio.toString(dma), fim.toString(dma), QString(), mov);
            ASSERT_TRUE(dados) << QString(mov.Erro + mov.Mensagens).toStdString();
            for (dados->First(); !dados->Eof(); dados->Next()) {
                const auto f = [dados](const char *campo) { return dados->FieldByName(QLatin1String(campo))->AsFloat(); };
                const qint64 bem = qint64(f("CODIGOBEM"));
                const bool movimento = !dados->FieldByName(QStringLiteral("DEPRECIACAO_TOTALIZAR"))->IsNull();
                const double fechamento = f(movimento ? "SALDOFINAL_TOTALIZAR" : "SALDOFINAL");
                if ((bem == 601 || bem == 602) && qAbs(fechamento) >= 0.005)
                    doRelatorio[bem] << QString::number(fechamento, 'f', 2);
            }
            const Nprocesso::TExecucaoPorNome lista = VexaTest::ExecutarPorNome(
                QStringLiteral("TVexaDPRelacGeralBemContaContabil"),
                {{"pCodigoEmpresa", "1"}, {"pDataInicial", inicio.toString(dma)}, {"pDataFinal", fim.toString(dma)},
                 {"pDataAquisicaoInicial", "01/01/2000"}, {"pDataAquisicaoFinal", "31/12/2099"},
                 {"pFormaDeprec", QLatin1String(livro)}, {"pModelo", "0"}, {"pRelacionarContaCtb", "0"},
                 {"pCodigoBem", "601..602"}});
            auto *relacao = qobject_cast<TVexaDPRelacGeralBem *>(lista.Dm.get());
            ASSERT_TRUE(lista.Status == 0 && relacao) << QString(lista.Erro + lista.Mensagens).toStdString();
            TnClientDataSet *l = relacao->nClientDataSet;
            for (l->First(); !l->Eof(); l->Next())
                if (l->FieldByName(QStringLiteral("TIPOREGISTRO"))->AsInteger() == 3
                    && !l->FieldByName(QStringLiteral("EhTotalBem"))->AsBoolean())
                    daLista[qint64(l->FieldByName(QStringLiteral("CODIGOBEM"))->AsFloat())]
                        << QString::number(l->FieldByName(QStringLiteral("VALRESIDUAL"))->AsFloat(), 'f', 2);
            const auto texto = [](std::map<qint64, QStringList> &m) {
                QString r;
                for (auto &[bem, fechamentos] : m) {
                    fechamentos.sort();
                    r += QStringLiteral("%1: %2\n").arg(bem).arg(fechamentos.join(QLatin1Char(' ')));
                }
                return r.toStdString();
            };
            EXPECT_EQ(texto(doRelatorio), texto(daLista));
        }
}

// The demo with its charges recalculated and these movements entered as the job
// executor enters them: a sale of 4 of asset 10's chairs on 15/09/2025, the loss of
// asset 9 on 10/12/2025, asset 15 to cost centre 12 and location 4 on 31/08/2025,
// asset 5 to account 204 on 31/12/2025, asset 3 to account 204 and cost centre 13 on
// 15/01/2026 and asset 28 (one of its two vans sold in 2025) from account 203 to 201
// on 20/01/2026. Every ledger of 2025, December and January adds up, and 2025's and
// December's closings are January's opening.
class RazaoDemoMovimentado : public TesteProcessosDemo {
protected:
    RazaoDemoMovimentado() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}

    // Runs a process as the job executor does; a failure fails the test.
    static void Executar(const char *classe, const TParametros &parametros)
    {
        const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(QLatin1String(classe), parametros);
        ASSERT_EQ(r.Status, 0) << classe << ": " << QString(r.Erro + r.Mensagens).toStdString();
    }

    // Every kind of asset movement on the demo with its charges recalculated,
    // entered as the job executor enters them (questions become notices):
    //   transfers: the demo's own of asset 29 on 20/11/2025 (branch 1 to 2, account
    //     201); asset 5 (number 4) to account 202, cost centre 11 on 31/01/2026, the
    //     month's last day;
    //   moved additions copied: the crane's reform (asset 7, number 5 addition 1)
    //     moved inside account 201 from cost centre 22 to 21 on 15/01/2026 and
    //     copied onto number 2; the server's memory (asset 13, number 10 addition 1)
    //     moved from branch 1, account 204 to branch 2, account 205 on 20/02/2026
    //     and copied onto number 3;
    //   the revalued distribution centre (asset 26, fair value 520,000.00 then
    //     560,000.00) sold whole on 15/02/2026; 5 of asset 10's 20 chairs sold on
    //     10/03/2026 (a partial write-off);
    //   12 of asset 14's notebooks sold on 12/03/2026, 10 units in each of its two
//     allocations (6,500.00 and 3,250.00 a unit);
//   the asset the demo's merge made (32, on 15/12/2025) sold on 20/03/2026;
    //   a transfer (asset 8 to cost centre 21 on 10/02/2026) and a loss (asset 9 on
    //     25/02/2026), each cancelled;
    //   asset 4's residual value changed from 12/2025, then the asset moved to cost
    //     centre 21 on 12/01/2026; asset 11's quantity changed from 6 to 8.
    // Demo asset 6 (number 5, the overhead crane, 210,000.00 in branch 1,
    // account 201, cost centre 22, location 8) held by two accounts at once from
    // its acquisition, as the register's allocation screen lets several
    // allocations be typed together: 150,000.00 there and 60,000.00 in account
    // 202, cost centre 11, location 3 (its charges are then recalculated with
    // the movements').
    static void DividirBemEntreContas()
    {
        Sql("update PATBEMCONTACONTABIL set VALOR = 150000, VALORSOCIETARIO = 150000 where CODIGOBEM = 6");
        const qint64 codigo = Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOBEMCONTACONTABIL"));
        Inserir("PATBEMCONTACONTABIL",
                {{"CODIGOBEMCONTACONTABIL", codigo}, {"CODIGOEMPRESA", 1}, {"CODIGOBEM", 6}, {"CODIGOESTAB", 1},
                 {"CONTACTB", 202}, {"CODIGOCENTROCUSTO", 11}, {"CODIGOLOCALFISICO", 3}, {"DATAINICIAL", D(1, 4, 2021)},
                 {"QUANTIDADE", 1}, {"VALOR", 60000.0}, {"VALORSOCIETARIO", 60000.0}});
    }

    static void ComporMovimentos()
    {
        DividirBemEntreContas();
        Nmodos::TnGuardaModos modos;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        Executar("TVexaDPRecalculoEncargo", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "1..999"}, {"pPeriodoInicial", "01/2019"}});
        const auto transferencia = [](const char *bem, const char *data, const char *estab, const char *conta,
                                      const char *centro, const char *local) {
            Executar("TVexaDPTransferirPatBem", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", bem}, {"pDataTransferencia", data},
                                                 {"pCodigoEstab", estab}, {"pContaCTB", conta},
                                                 {"pCodigoCentroCusto", centro}, {"pCodigoLocalFisico", local}});
        };
        const auto baixa = [](const char *bem, const char *tipo, const char *data, const char *forma,
                              const char *quantidade) {
            Executar("TVexaDPBaixarPatBem", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", bem}, {"pTipoBaixa", tipo},
                                             {"pDataBaixa", data}, {"pBaixa", forma}, {"pQuantidade", quantidade},
                                             {"pSumaria", "Baixa"}});
        };
        // Its question answered "Sim", as vexa-job --yes answers it.
        const auto duplicar = [](const char *numero, const char *alvo) {
            Ndialogs::ResponderSimSemDialogo(true);
            Executar("TVexaDPDuplicarAdicao",
                     {{"pCodigoEmpresa", "1"}, {"pNumeroBemOrigem", numero}, {"pAdicaoOrigem", "1"}, {"pNumeroBem", alvo}});
            Ndialogs::ResponderSimSemDialogo(false);
        };
        // The last operation of an asset's write-offs or transfers.
        const auto operacao = [](const char *tabela, const char *coluna, const char *bem) {
            return VexaTest::Valor(QStringLiteral("select max(M.%1) from %2 M join PATBEMCONTACONTABIL A on "
                                                  "A.CODIGOBEMCONTACONTABIL = M.CODIGOBEMCONTACONTABIL where "
                                                  "A.CODIGOBEM = %3")
                                       .arg(QLatin1String(coluna), QLatin1String(tabela), QLatin1String(bem)))
                .toString();
        };
        // A residual value changed from 12/2025, then a transfer; a quantity changed.
        Executar("TVexaDPCustoAtribuido", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "4"}, {"pDataReavaliacao", "12/2025"},
                                           {"pValorResidual", "10000"}, {"pVidaUtil", "120"}});
        transferencia("4", "12/01/2026", "1", "", "21", "8");
        Executar("TVexaDPAlterarQuantidadeBem", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "11"}, {"pQuantidade", "8"}});
        transferencia("7", "15/01/2026", "1", "", "21", "8");
        duplicar("5", "2");
        transferencia("5", "31/01/2026", "1", "202", "11", "3");
        transferencia("8", "10/02/2026", "1", "", "21", "8");
        Executar("TVexaDPCancelarTransferenciaPatBem",
                 {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "8"},
                  {"pCodigoControleBaixa", operacao("PATTRANSFBEMCONTACONTABIL", "CODIGOCONTROLETRANSF", "8")}});
        baixa("26", "3", "15/02/2026", "1", "");
        transferencia("13", "20/02/2026", "2", "205", "32", "16");
        duplicar("10", "3");
        baixa("9", "2", "25/02/2026", "1", "");
        Executar("TVexaDPCancelarBaixaPatBem",
                 {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "9"},
                  {"pCodigoControleBaixa", operacao("PATBAIXABEMCONTACONTABIL", "CODIGOCONTROLEBAIXA", "9")}});
        baixa("10", "3", "10/03/2026", "2", "5");
        // The notebooks (asset 14) with 10 units in each allocation, 6,500.00 and
        // 3,250.00 a unit: 12 sold take 10 of the first and 2 of the second.
        Sql("update PATBEMCONTACONTABIL set QUANTIDADE = 10 where CODIGOBEM = 14");
        Sql("update PATBEM set QUANTIDADE = 20 where CODIGOBEM = 14");
        baixa("14", "3", "12/03/2026", "2", "12");
        baixa("32", "3", "20/03/2026", "1", "");
    }

    // The periods the composed movements are checked over, one after the other:
    // three end on a transfer's day.
    static constexpr std::pair<const char *, const char *> Periodos[] = {
        {"01/11/2025", "20/11/2025"}, {"21/11/2025", "31/12/2025"}, {"01/01/2026", "15/01/2026"},
        {"16/01/2026", "31/01/2026"}, {"01/02/2026", "28/02/2026"}, {"01/03/2026", "31/03/2026"}};
};

TEST_F(RazaoDemoMovimentado, SaldosFecham)
{
    const auto executar = [](const char *classe, const TParametros &parametros) {
        const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(QLatin1String(classe), parametros);
        ASSERT_EQ(r.Status, 0) << classe << ": " << QString(r.Erro + r.Mensagens).toStdString();
    };
    executar("TVexaDPRecalculoEncargo", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "1..999"}, {"pPeriodoInicial", "01/2019"}});
    const auto baixa = [&](const char *bem, const char *tipo, const char *data, const char *forma, const char *quantidade) {
        executar("TVexaDPBaixarPatBem", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", bem}, {"pTipoBaixa", tipo},
                                         {"pDataBaixa", data}, {"pBaixa", forma}, {"pQuantidade", quantidade},
                                         {"pSumaria", "Baixa"}});
    };
    baixa("10", "3", "15/09/2025", "2", "4");
    baixa("9", "2", "10/12/2025", "1", "");
    const auto transferencia = [&](const char *bem, const char *data, const char *estab, const char *conta,
                                   const char *centro, const char *local) {
        executar("TVexaDPTransferirPatBem", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", bem}, {"pDataTransferencia", data},
                                             {"pCodigoEstab", estab}, {"pContaCTB", conta},
                                             {"pCodigoCentroCusto", centro}, {"pCodigoLocalFisico", local}});
    };
    transferencia("15", "31/08/2025", "1", "", "12", "4");
    transferencia("5", "31/12/2025", "1", "204", "23", "9");
    transferencia("3", "15/01/2026", "1", "204", "13", "7");
    transferencia("28", "20/01/2026", "2", "201", "32", "17");
    if (HasFatalFailure())
        return;

    for (const QString &classe : {RazaoConta, RazaoCentro, RazaoLocal})
        for (const char *livro : {"0", "1", "2"}) {
            SCOPED_TRACE(QString(classe + QLatin1Char(' ') + QLatin1String(livro)).toStdString());
            Nprocesso::TExecucaoPorNome ano, dezembro, janeiro;
            TnClientDataSet *cdsAno = RodarRazao(classe, livro, "01/01/2025", "31/12/2025", ano);
            TnClientDataSet *cdsDezembro = RodarRazao(classe, livro, "01/12/2025", "31/12/2025", dezembro);
            TnClientDataSet *cdsJaneiro = RodarRazao(classe, livro, "01/01/2026", "31/01/2026", janeiro);
            ASSERT_TRUE(cdsAno && cdsDezembro && cdsJaneiro)
                << QString(ano.Erro + dezembro.Erro + janeiro.Erro).toStdString();
            for (TnClientDataSet *cds : {cdsAno, cdsDezembro, cdsJaneiro})
                EXPECT_EQ(Descasamentos(cds).toStdString(), "");
            EXPECT_EQ(Emendas(cdsAno, cdsJaneiro).toStdString(), "");
            EXPECT_EQ(Emendas(cdsDezembro, cdsJaneiro).toStdString(), "");
        }
}

// The composed movements, in every book and dimension and period: each entry's
// opening + movements = closing (values and charges) and each period's closing
// is the next one's opening; at each period's end the general list by account
// and by cost centre holds, per branch and entry, what the ledger closes with
// (the assets split over several allocations, such as asset 6 over two
// accounts, included).
TEST_F(RazaoDemoMovimentado, TodosOsMovimentosConciliam)
{
    ComporMovimentos();
    if (HasFatalFailure())
        return;
    for (const char *livro : {"0", "1", "2"})
        for (const QString &classe : {RazaoConta, RazaoCentro, RazaoLocal}) {
            TnClientDataSet *anterior = nullptr;
            std::vector<Nprocesso::TExecucaoPorNome> execucoes(std::size(Periodos));
            for (size_t i = 0; i < std::size(Periodos); ++i) {
                const auto &[inicio, fim] = Periodos[i];
                SCOPED_TRACE(QStringLiteral("%1 livro %2 até %3").arg(classe, QLatin1String(livro), QLatin1String(fim))
                                 .toStdString());
                TnClientDataSet *cds = RodarRazao(classe, livro, inicio, fim, execucoes[i]);
                ASSERT_TRUE(cds) << QString(execucoes[i].Erro + execucoes[i].Mensagens).toStdString();
                EXPECT_EQ(Descasamentos(cds).toStdString(), "");
                if (anterior) {
                    EXPECT_EQ(Emendas(anterior, cds).toStdString(), "");
                }
                anterior = cds;
                if (classe == RazaoLocal)
                    continue;
                QString erro;
                const TPorEntrada daLista = FechamentoDaLista(classe == RazaoConta
                                                                  ? QStringLiteral("TVexaDPRelacGeralBemContaContabil")
                                                                  : QStringLiteral("TVexaDPRelacGeralBemCentroCusto"),
                                                              livro, inicio, fim, erro);
                ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
                EXPECT_EQ(TextoPorEntrada(daLista).toStdString(),
                          TextoPorEntrada(FechamentoDoRazao(cds)).toStdString());
            }
        }
}

// The composed movements at the end of December and of the months of 2026
// (ConferirBensAtivos): asset 5 moved on 31/01; the land (asset 20, fiscal
// only, posted the normal way) in the corporate book; the revalued
// distribution centre in the fair-value book until its sale.
TEST_F(RazaoDemoMovimentado, BensAtivosIgualAoRazao)
{
    if (!ConsultaBensAtivosCarregada())
        GTEST_SKIP() << "the grid package is built with the desktop";
    ComporMovimentos();
    if (HasFatalFailure())
        return;
    ConferirBensAtivos({{"01/12/2025", "31/12/2025"}, {"01/01/2026", "31/01/2026"}, {"01/02/2026", "28/02/2026"},
                        {"01/03/2026", "31/03/2026"}});
}

// The composed movements, in every book and period: the write-offs query meets
// the account ledger (ConferirBaixas).
TEST_F(RazaoDemoMovimentado, BaixasIguaisAoRazao)
{
    ComporMovimentos();
    if (HasFatalFailure())
        return;
    for (const char *livro : {"0", "1", "2"})
        for (const auto &[de, ate] : Periodos)
            ConferirBaixas(livro, QDate::fromString(QLatin1String(de), QStringLiteral("dd/MM/yyyy")),
                           QDate::fromString(QLatin1String(ate), QStringLiteral("dd/MM/yyyy")));
}
