// The general asset lists: their lines (kind, text, values) over one small
// company, in the analytic and synthetic models, by ledger account, cost centre
// and location, month by month, and the parameter checks.

#include "EmpresaDeTeste.h"
#include "EnErro.h"
#include "Nprocesso.h"
#include "Nrelatorio.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnField.h"
#include "TnProgresso.h"
#include "VexaDPRelacGeralBem_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace VexaTest;

class RelacGeralBem : public TesteEsquema {
protected:
    // Company 1 in 2024 (a leap year), branches 1 and 2:
    //   asset 1  (no. 1)  branch 1, account 100, cost centre 10, location 5: fiscal 10% a year and
    //                     straight line 60 months at 1,500.00; opening balance 100.00 and 10.00 a
    //                     month; two purchase documents and a sale document.
    //   asset 2  (no. 2)  value 0; asset 6 (no. 6) value -50: never listed.
    //   asset 3  (no. 3)  branch 2, account 200, no cost centre: fiscal 12%, 8.00 a month;
    //                     not posted the normal way (TIPOLANCAMENTOCONTABIL 2).
    //   asset 4  (no. 4)  branch 1, two allocations in force, 400.00 in account 100 / cost
    //                     centre 10 and 200.00 in account 200 / cost centre 20, fiscal 10%, 5.00
    //                     and 2.50 a month; fair value 720.00 (480.00 and 240.00), 12.00 a month
    //                     on the first.
    //   asset 5  (no. 5)  branch 2, account 100, units produced (10,000 UN) in the corporate book
    //                     only.
    //   asset 7  (no. 7, addition 1) branch 1, account 100, incorporated 10/02/2024: fiscal 10%.
    void SetUp() override
    {
        TesteEsquema::SetUp();
        InserirEmpresaDeTeste();
        Inserir("PATGRUPO", {{"CODIGOEMPRESA", 1}, {"CODIGOGRUPO", 3}, {"TIPO", 2}, {"CLASSIFICACAO", "01"},
                             {"DESCRICAO", "Industriais"}});
        Inserir("PESSOA", {"CODIGOPESSOA", "NOMEPESSOA", "INSCRFEDERAL"},
                {{40, "Fornecedora Ltda", "12.345.678/0001-90"}, {41, "Cliente SA", "98.765.432/0001-10"}});
        // asset, number, addition, value, incorporation, posting type, plate, group
        const QList<QVariantList> bens = {
            {1, 1, 0, 1200.0, D(1, 1, 2023), 1, "CH-1", 3}, {2, 2, 0, 0.0, D(1, 1, 2023), 1, NuloTexto, NuloInteiro},
            {3, 3, 0, 800.0, D(1, 6, 2023), 2, NuloTexto, NuloInteiro},
            {4, 4, 0, 600.0, D(1, 6, 2023), 1, NuloTexto, NuloInteiro},
            {5, 5, 0, 1000.0, D(1, 6, 2023), 1, NuloTexto, NuloInteiro},
            {6, 6, 0, -50.0, D(1, 6, 2023), 1, NuloTexto, NuloInteiro},
            {7, 7, 1, 300.0, D(10, 2, 2024), 1, NuloTexto, NuloInteiro},
        };
        for (const QVariantList &b : bens)
            FAtivos.emplace(b[0].toLongLong(),
                            TBemTeste(b[0].toLongLong(),
                                      {{"NUMEROBEM", b[1]}, {"ADICAO", b[2]}, {"VALOR", b[3]}, {"DATAAQUISICAO", b[4]},
                                       {"DATAINCORPORACAO", b[4]}, {"TIPOLANCAMENTOCONTABIL", b[5]},
                                       {"NUMEROCHAPEIRA", b[6]}, {"CODIGOGRUPO", b[7]}, {"QUANTIDADE", 1},
                                       {"DESCRISAO", QStringLiteral("Bem %1").arg(b[0].toInt())}, {"SITUACAO", 0},
                                       {"BEMAGLUTINADO", "0"}}));
        // configuration, asset, method, kind, rate, life, corporate value, total units
        const QList<QVariantList> cfgs = {
            {11, 1, 1, 1, 10.0, NuloInteiro, NuloReal, NuloReal}, {12, 1, 2, 1, NuloReal, 60, 1500.0, NuloReal},
            {13, 2, 1, 1, 10.0, NuloInteiro, NuloReal, NuloReal}, {31, 3, 1, 1, 12.0, NuloInteiro, NuloReal, NuloReal},
            {41, 4, 1, 1, 10.0, NuloInteiro, NuloReal, NuloReal}, {51, 5, 4, 1, NuloReal, NuloInteiro, 1000.0, 10000.0},
            {61, 6, 1, 1, 10.0, NuloInteiro, NuloReal, NuloReal}, {71, 7, 1, 1, 10.0, NuloInteiro, NuloReal, NuloReal},
            // Asset 4 in the fair-value book too.
            {49, 4, 2, 2, NuloReal, 60, 720.0, NuloReal},
        };
        for (const QVariantList &c : cfgs)
            FAtivos.at(c[1].toLongLong())
                .Livro(c[0].toLongLong(), {{"TIPODEPRECIACAO", c[2]}, {"TIPOCONFIGURACAO", c[3]},
                                           {"DATAINICIAL", D(1, 1, 2023)}, {"PERCENTUALENCARGO", c[4]},
                                           {"VIDAUTIL", c[5]}, {"VALORSOCIETARIO", c[6]},
                                           {"PRODUCAOTOTALUNIDADES", c[7]}, {"UNIDADEMEDIDA", "UN"}});
        // allocation, asset, branch, account, cost centre, location, value
        const QList<QVariantList> alocacoes = {
            {1, 1, 1, 100, 10, 5, 1200.0},           {2, 2, 1, 100, 10, 5, 0.0},
            {3, 3, 2, 200, NuloInteiro, NuloInteiro, 800.0}, {4, 4, 1, 100, 10, NuloInteiro, 400.0},
            {5, 4, 1, 200, 20, NuloInteiro, 200.0},  {6, 5, 2, 100, 10, 5, 1000.0},
            {7, 6, 1, 100, 10, 5, -50.0},            {8, 7, 1, 100, 10, 5, 300.0},
        };
        for (const QVariantList &a : alocacoes)
            FAtivos.at(a[1].toLongLong())
                .Alocacao(a[0].toLongLong(), {{"CODIGOESTAB", a[2]}, {"CONTACTB", a[3]}, {"CODIGOCENTROCUSTO", a[4]},
                                              {"CODIGOLOCALFISICO", a[5]}, {"DATAINICIAL", D(1, 1, 2023)},
                                              {"VALOR", a[6]}});
        // Documents: two purchases of asset 1 (the second without series), a sale.
        Inserir("LCTODOCUMENTOFISCAL",
                {"CODIGODOCUMENTOFISCAL", "CODIGOPESSOA", "NUMERONF", "ESPECIENF", "SERIENF", "DATALCTO", "VALORCONTABIL"},
                {{501, 40, 1001, "NFE", "1", D(15, 12, 2022), 1000.0}, {502, 40, 1002, "NFE", NuloTexto, D(20, 12, 2022), 200.0},
                 {601, 41, 2001, "NFE", "1", D(5, 3, 2024), 900.0}});
        Inserir("PATBEMDOCUMENTOFISCAL", {"CODIGOBEM", "CODIGODOCUMENTOFISCAL", "TIPODOCUMENTO"},
                {{1, 501, 0}, {1, 502, 0}, {1, 601, 1}});
        // Charges: asset 1's opening balance at the end of 2023, then monthly charges in
        // January to March 2024 (asset 7 from February), each on the asset's
        // allocation of the branch and account.
        int codigo = 0;
        auto encargo = [&](int bem, int estab, int conta, const QDate &inicio, double valor, int tipoEncargo,
                           int tipoDepreciacao, int tipoConfiguracao = 1) {
            const QVariantList &a = *std::find_if(alocacoes.begin(), alocacoes.end(), [&](const QVariantList &a) {
                return a[1].toInt() == bem && a[2].toInt() == estab && a[3].toInt() == conta;
            });
            FAtivos.at(bem).Encargo(++codigo, {{"CODIGOESTAB", estab}, {"CONTACTB", conta}, {"CODIGOCENTROCUSTO", a[4]},
                                               {"CODIGOLOCALFISICO", a[5]}, {"DATAINICIAL", inicio},
                                               {"DATAFINAL", inicio.addMonths(1).addDays(-1)}, {"VALOR", valor},
                                               {"TIPOENCARGO", tipoEncargo}, {"TIPODEPRECIACAO", tipoDepreciacao},
                                               {"TIPOCONFIGURACAO", tipoConfiguracao}});
        };
        encargo(1, 1, 100, D(1, 12, 2023), 100.0, 6, 1);
        encargo(1, 1, 100, D(1, 12, 2023), 120.0, 6, 2);
        for (int mes = 1; mes <= 3; ++mes) {
            encargo(1, 1, 100, D(1, mes, 2024), 10.0, 1, 1);
            encargo(1, 1, 100, D(1, mes, 2024), 25.0, 1, 2);
            encargo(3, 2, 200, D(1, mes, 2024), 8.0, 1, 1);
            encargo(4, 1, 100, D(1, mes, 2024), 5.0, 1, 1);
            encargo(4, 1, 200, D(1, mes, 2024), 2.5, 1, 1);
            encargo(4, 1, 100, D(1, mes, 2024), 12.0, 1, 2, 2);
            encargo(5, 2, 100, D(1, mes, 2024), 7.5 * mes, 1, 4);
            if (mes > 1)
                encargo(7, 1, 100, D(1, mes, 2024), 2.5, 1, 1);
        }
    }

    // Runs a list by class name as vexa-job does; the run's status and
    // messages, then one line per result line: kind ("3T" an asset total) |
    // text | asset number | addition | acquisition | accumulated | period |
    // residual | quota | parameter | month.
    static QString Rodar(const QString &classe, const TParametros &extras)
    {
        TParametros parametros = {{"pCodigoEmpresa", "1"},         {"pDataInicial", "01/01/2024"},
                                  {"pDataFinal", "31/01/2024"},     {"pDataAquisicaoInicial", "01/01/2000"},
                                  {"pDataAquisicaoFinal", "31/12/2024"}, {"pFormaDeprec", "0"},
                                  {"pModelo", "0"},                 {"pRelacionarContaCtb", "0"}};
        for (const auto &[alias, valor] : extras) {
            auto it = std::find_if(parametros.begin(), parametros.end(),
                                   [&](const auto &p) { return p.first == alias; });
            if (it != parametros.end())
                it->second = valor;
            else
                parametros.append({alias, valor});
        }
        if (classe.endsWith(QLatin1String("ContaContabil")))
            parametros.removeIf([](const auto &p) { return p.first == QLatin1String("pRelacionarContaCtb"); });
        const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(classe, parametros);
        QString texto = QStringLiteral("status %1 %2%3").arg(r.Status).arg(r.Erro, r.Mensagens);
        if (!texto.endsWith(QLatin1Char('\n')))
            texto += QLatin1Char('\n');
        auto *lista = qobject_cast<TVexaDPRelacGeralBem *>(r.Dm.get());
        if (!lista)
            return texto;
        TnClientDataSet *cds = lista->nClientDataSet;
        const auto v = [cds](const char *campo) {
            TnField *f = cds->FieldByName(QLatin1String(campo));
            return Texto(f->IsNull() ? QVariant() : f->AsVariant());
        };
        for (cds->First(); !cds->Eof(); cds->Next())
            texto += QStringList{v("TIPOREGISTRO") + (cds->FieldByName(QStringLiteral("EhTotalBem"))->AsBoolean()
                                                           ? QStringLiteral("T")
                                                           : QString()),
                                 v("DESCRICAO"), v("NUMEROBEM"), v("ADICAO"), v("VALAQUISICAO"), v("ENCACUMULADO"),
                                 v("ENCPERIODO"), v("VALRESIDUAL"), v("QUOTAMENSAL"),
                                 v("DESCTIPODEPRECIACAO") + v("VALTIPODEPRECIACAO"), v("PERIODO")}
                         .join(QLatin1Char('|'))
                     + QLatin1Char('\n');
        return texto;
    }

    // The assets above by code.
    std::map<qint64, TBemTeste> FAtivos;
};

const QString ListaConta = QStringLiteral("TVexaDPRelacGeralBemContaContabil");
const QString ListaCentro = QStringLiteral("TVexaDPRelacGeralBemCentroCusto");
const QString ListaLocal = QStringLiteral("TVexaDPRelacGeralBemLocalFisico");

} // namespace

// Each case's lines are in esperado/relacao-geral/<case>.txt.
TEST_F(RelacGeralBem, LinhasPorCaso)
{
    struct Caso {
        const char *Nome;
        QString Classe;
        TParametros Parametros;
    };
    const Caso casos[] = {
        // Branch titles and totals for every branch; asset 1's two purchase documents give two
        // lines and enter the totals once; asset 4 is listed under both accounts and enters the
        // totals under the first; values 0 and negative are not listed; one asset total each.
        {"conta-analitico", ListaConta, {}},
        {"conta-sintetico", ListaConta, {{"pModelo", "1"}}},
        // A single branch: no branch titles nor totals.
        {"conta-uma-filial", ListaConta, {{"pCodigoEstab", "1"}}},
        // The corporate book: the configuration's value, the straight line and units produced;
        // the fiscal configuration counts for assets posted the normal way (4), not for 3.
        {"conta-societario", ListaConta, {{"pFormaDeprec", "1"}}},
        // Fair value: asset 4 alone, by its fair-value configuration and charges.
        {"conta-valor-justo", ListaConta, {{"pFormaDeprec", "2"}}},
        // Month by month over 15/01 to 10/03/2024: three passes, each with its own totals;
        // asset 7 enters from February.
        {"conta-mes-a-mes", ListaConta,
         {{"pDataInicial", "15/01/2024"}, {"pDataFinal", "10/03/2024"}, {"pListarMesAMes", "1"}}},
        // Equal dates are accepted; a period with no asset incorporated writes nothing.
        {"conta-datas-iguais", ListaConta, {{"pDataInicial", "31/01/2024"}, {"pDataFinal", "31/01/2024"}}},
        {"conta-sem-linhas", ListaConta, {{"pDataAquisicaoInicial", "01/01/2024"}, {"pDataAquisicaoFinal", "31/01/2024"}}},
        // The account report never relates accounts: pContaContabil changes nothing.
        {"conta-analitico", ListaConta, {{"pContaContabil", "200"}}},
        // Asset 3 has no cost centre, no location: not listed.
        {"centro-analitico", ListaCentro, {}},
        // Grouped by ledger account, then by cost centre, indented.
        {"centro-relacionado", ListaCentro, {{"pRelacionarContaCtb", "1"}}},
        {"centro-relacionado-conta-200", ListaCentro, {{"pRelacionarContaCtb", "1"}, {"pContaContabil", "200"}}},
        {"local-sintetico", ListaLocal, {{"pModelo", "1"}, {"pCodigoLocal", "5"}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        ConferirTexto(QStringLiteral("esperado/relacao-geral/%1.txt").arg(QLatin1String(c.Nome)),
                      Rodar(c.Classe, c.Parametros));
    }
}

// Every field of an analytic asset line: documents, supplier, group, plate,
// empty dates left empty.
TEST_F(RelacGeralBem, CamposDaLinhaAnalitica)
{
    ConferirExecucao(QStringLiteral("esperado/relacao-geral/campos"), ListaConta,
                     {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2024"}, {"pDataFinal", "31/01/2024"},
                      {"pDataAquisicaoInicial", "01/01/2000"}, {"pDataAquisicaoFinal", "31/12/2024"},
                      {"pFormaDeprec", "0"}, {"pModelo", "0"}, {"pCodigoBem", "1"}},
                     {"nClientDataSet"});
}

// Every field of every line of the company over two months: nothing of an
// asset's line (documents, supplier, group, plate, dates) carries over to the
// lines that follow it, of the same kind or another. Of asset 1's three sale
// documents, the lowest code's value is shown (800).
TEST_F(RelacGeralBem, CamposDeTodasAsLinhas)
{
    Inserir("LCTODOCUMENTOFISCAL", {"CODIGODOCUMENTOFISCAL", "CODIGOPESSOA", "NUMERONF", "ESPECIENF", "DATALCTO", "VALORCONTABIL"},
            {{600, 41, 2000, "NFE", D(1, 3, 2024), 800.0}, {602, 41, 2002, "NFE", D(6, 3, 2024), 950.0}});
    Inserir("PATBEMDOCUMENTOFISCAL", {"CODIGOBEM", "CODIGODOCUMENTOFISCAL", "TIPODOCUMENTO"}, {{1, 602, 1}, {1, 600, 1}});
    ConferirExecucao(QStringLiteral("esperado/relacao-geral/campos-todas"), ListaConta,
                     {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2024"}, {"pDataFinal", "29/02/2024"},
                      {"pDataAquisicaoInicial", "01/01/2000"}, {"pDataAquisicaoFinal", "31/12/2024"},
                      {"pFormaDeprec", "0"}, {"pModelo", "0"}, {"pListarMesAMes", "1"}},
                     {"nClientDataSet"});
}

TEST_F(RelacGeralBem, ParametrosRecusados)
{
    struct Caso {
        TParametros Parametros;
        const char *Mensagem;
    };
    const Caso casos[] = {
        {{{"pDataInicial", "01/02/2024"}}, "A data inicial deve ser menor que a final"},
        // Codes outside a combo's list are refused before the run, naming the codes allowed.
        {{{"pModelo", "2"}}, "Valor inválido para o parâmetro pModelo: \"2\". Valores aceitos: 0, 1."},
        {{{"pFormaDeprec", "x"}}, "Valor inválido para o parâmetro pFormaDeprec: \"x\". Valores aceitos: 0, 1, 2."},
        {{{"pCodigoEstab", "1;x"}}, "Filtro inválido"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Mensagem);
        const QString texto = Rodar(ListaConta, c.Parametros);
        EXPECT_TRUE(texto.startsWith(QStringLiteral("status 1"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.Mensagem))) << texto.toStdString();
    }
}

// The list's report: the heading's parameters (a ledger account given to the
// account list, which never relates accounts, filters nothing and is not
// named), kinds 0-2 title lines, asset totals and kinds 4-7 total lines; the
// synthetic columns when pModelo is 1.
TEST_F(RelacGeralBem, RelatorioComTitulosTotaisEColunasDoModelo)
{
    for (const char *modelo : {"0", "1"}) {
        SCOPED_TRACE(modelo);
        const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(
            ListaConta, {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2024"}, {"pDataFinal", "31/01/2024"},
                    {"pDataAquisicaoInicial", "01/01/2000"}, {"pDataAquisicaoFinal", "31/12/2024"},
                    {"pFormaDeprec", "0"}, {"pModelo", QString::fromLatin1(modelo)}, {"pCodigoEstab", "1"},
                    {"pContaContabil", "100"}});
        ASSERT_EQ(r.Status, 0) << r.Mensagens.toStdString();
        const std::optional<TnRelatorio> relatorio = Nprocesso::RelatorioDoProcesso(*qobject_cast<TnDMPowerParam *>(r.Dm.get()));
        ASSERT_TRUE(relatorio);
        QStringList linhas;
        for (const auto &[rotulo, valor] : relatorio->Parametros)
            linhas << QStringLiteral("P|") + rotulo + QLatin1Char('|') + valor;
        const QList<TnLinhaRelatorio> montadas = Nrelatorio::MontarLinhas(*relatorio);
        for (const TnLinhaRelatorio &l : montadas)
            linhas << QString(QLatin1String("DTSBM")[int(l.Tipo)]) + QLatin1Char('|') + l.Textos.join(QLatin1Char('|'));
        ConferirTexto(QStringLiteral("esperado/relacao-geral/relatorio-%1.txt").arg(QLatin1String(modelo)),
                      linhas.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
}

// An asset split over two cost centres of one account has a detail row for
// each in the CSV, told apart by the allocation's cost centre and location,
// each with its own value.
TEST_F(RelacGeralBem, CsvDistingueAsAlocacoesDoBem)
{
    FAtivos.at(4).Alocacao(9, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"CODIGOCENTROCUSTO", 20}, {"CODIGOLOCALFISICO", 5},
                               {"DATAINICIAL", D(1, 1, 2023)}, {"VALOR", 100.0}});
    const Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(
        ListaConta, {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2024"}, {"pDataFinal", "31/01/2024"},
                     {"pDataAquisicaoInicial", "01/01/2000"}, {"pDataAquisicaoFinal", "31/12/2024"},
                     {"pFormaDeprec", "0"}, {"pModelo", "0"}, {"pCodigoEstab", "1"}, {"pCodigoLocal", "100"},
                     {"pCodigoBem", "4"}});
    ASSERT_EQ(r.Status, 0) << r.Mensagens.toStdString();
    const std::optional<TnRelatorio> relatorio =
        Nprocesso::RelatorioDoProcesso(*qobject_cast<TnDMPowerParam *>(r.Dm.get()));
    ASSERT_TRUE(relatorio);
    const QStringList csv = Nrelatorio::LinhasCSV(*relatorio);
    const QStringList detalhes = csv.filter(QRegularExpression(QStringLiteral("^Detalhe;")));
    ASSERT_EQ(detalhes.size(), 2) << csv.join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(detalhes[0], detalhes[1]);
    const QStringList rotulos = csv.first().split(QLatin1Char(';'));
    const qsizetype centro = rotulos.indexOf(QStringLiteral("Centro de Custo"));
    const qsizetype local = rotulos.indexOf(QStringLiteral("Local Físico"));
    ASSERT_GE(centro, 0);
    ASSERT_GE(local, 0);
    QStringList alocacoes;
    for (const QString &d : detalhes)
        alocacoes << d.split(QLatin1Char(';')).value(centro) + QLatin1Char('/') + d.split(QLatin1Char(';')).value(local);
    alocacoes.sort();
    EXPECT_EQ(alocacoes, (QStringList{QStringLiteral("10/"), QStringLiteral("20/5")}));
}

// Month by month, a configuration begun inside a month rules the asset's lines
// from that month on (asset 4 at 20% from 15/02/2024, on both allocations).
TEST_F(RelacGeralBem, ConfiguracaoQueComecaNoMes)
{
    FAtivos.at(4).Livro(42, {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}, {"DATAINICIAL", D(15, 2, 2024)},
                             {"PERCENTUALENCARGO", 20.0}});
    const QString texto = Rodar(ListaConta, {{"pDataInicial", "15/01/2024"}, {"pDataFinal", "10/03/2024"},
                                             {"pListarMesAMes", "1"}});
    QStringList parametros;
    for (const QString &linha : texto.split(QLatin1Char('\n')))
        if (linha.startsWith(QLatin1String("3|Bem 4|")))
            parametros << linha.section(QLatin1Char('|'), -2);
    const QString jan = QStringLiteral("Taxa......:10,00 %|2024-01-31");
    const QString fev = QStringLiteral("Taxa......:20,00 %|2024-02-29");
    const QString mar = QStringLiteral("Taxa......:20,00 %|2024-03-31");
    EXPECT_EQ(parametros, QStringList({jan, jan, fev, fev, mar, mar})) << texto.toStdString();
}

// An opening balance that ends inside the first month enters the accumulated
// charge once and never the period's (asset 4: 50.00 at 31/01/2024, on its
// allocation in account 100; the one in account 200 keeps its own charges).
TEST_F(RelacGeralBem, SaldoInicialNoPrimeiroMes)
{
    FAtivos.at(4).Encargo(900, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"CODIGOCENTROCUSTO", 10},
                                {"DATAINICIAL", D(1, 1, 2024)}, {"DATAFINAL", D(31, 1, 2024)}, {"VALOR", 50.0},
                                {"TIPOENCARGO", 6}, {"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}});
    const QString texto = Rodar(ListaConta, {{"pDataFinal", "29/02/2024"}, {"pListarMesAMes", "1"}});
    QStringList valores;
    for (const QString &linha : texto.split(QLatin1Char('\n')))
        if (linha.startsWith(QLatin1String("3|Bem 4|")))
            valores << linha.section(QLatin1Char('|'), 5, 6) + QLatin1Char('|') + linha.section(QLatin1Char('|'), -1);
    EXPECT_EQ(valores, QStringList({"55|5|2024-01-31", "2.5|2.5|2024-01-31", "60|5|2024-02-29", "5|2.5|2024-02-29"}))
        << texto.toStdString();
}

// Twelve chairs of 100.00 (asset 8, account 300 alone), 4 sold on 15/02/2024 with
// 40.00 of their charges in each book: the list shows what remains after the
// sale, so that its account total equals the ledger's closing, value and
// charges alike, in both books; before the sale it shows them whole.
TEST_F(RelacGeralBem, VendaParcialFechaComORazao)
{
    Inserir("PLANOESPEC", {{"CODIGOEMPRESA", 1}, {"CONTACTB", 300}, {"CLASSIFCONTA", "1.2.03"},
                           {"DESCRCONTA", "Móveis"}, {"TIPOCONTA", 2}});
    const TBemTeste cadeiras(8, {{"ADICAO", 0}, {"VALOR", 1200.0}, {"DATAAQUISICAO", D(1, 1, 2023)},
                                 {"DATAINCORPORACAO", D(1, 1, 2023)}, {"TIPOLANCAMENTOCONTABIL", 1}, {"QUANTIDADE", 12},
                                 {"DESCRISAO", "Cadeiras"}, {"SITUACAO", 0}, {"BEMAGLUTINADO", "0"}});
    // Fiscal 10 %, 10.00 a month; corporate 1,500.00 over 75 months, 20.00 a month.
    cadeiras.Livros({"CODIGOCFGBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO", "PERCENTUALENCARGO", "VIDAUTIL",
                     "VALORSOCIETARIO"},
                    {{81, 1, 1, 10.0, 75, NuloReal}, {82, 2, 1, NuloReal, 75, 1500.0}});
    cadeiras.Alocacao(81, {{"CODIGOESTAB", 1}, {"CONTACTB", 300}, {"CODIGOCENTROCUSTO", 10}, {"CODIGOLOCALFISICO", 5},
                           {"QUANTIDADE", 12}, {"VALOR", 1200.0}, {"VALORSOCIETARIO", 1500.0}});
    Inserir("PATBAIXABEMCONTACONTABIL",
            {{"CODIGOBAIXABEMCONTACONTABIL", 81}, {"CODIGOBEMCONTACONTABIL", 81}, {"DATABAIXA", D(15, 2, 2024)},
             {"QUANTIDADE", 4}, {"VALOR", 400.0}, {"TIPOBAIXA", 3}, {"CODIGOCONTROLEBAIXA", 81}});
    qint64 codigo = 800;
    const auto encargo = [&](int metodo, const QDate &inicio, const QDate &fim, double valor, int tipo) {
        cadeiras.Encargo(++codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 300}, {"CODIGOCENTROCUSTO", 10},
                                    {"CODIGOLOCALFISICO", 5}, {"DATAINICIAL", inicio}, {"DATAFINAL", fim},
                                    {"VALOR", valor}, {"TIPOENCARGO", tipo}, {"TIPODEPRECIACAO", metodo},
                                    {"TIPOCONFIGURACAO", 1}});
    };
    for (QDate mes = D(1, 2, 2023); mes <= D(1, 3, 2024); mes = mes.addMonths(1)) {
        encargo(1, mes, mes.addMonths(1).addDays(-1), 10.0, 1);
        encargo(2, mes, mes.addMonths(1).addDays(-1), 20.0, 1);
    }
    encargo(1, D(15, 2, 2024), D(15, 2, 2024), 40.0, 3);
    encargo(2, D(15, 2, 2024), D(15, 2, 2024), 40.0, 3);

    // book, end, value and accumulated charges of the list and of the ledger
    const struct {
        const char *Livro, *Fim, *Esperado;
    } casos[] = {
        {"0", "31/01/2024", "1200|120"},
        {"0", "31/03/2024", "800|100"},
        {"1", "31/03/2024", "1000|240"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.Livro) + " " + c.Fim);
        const QString lista = Rodar(ListaConta, {{"pDataFinal", QLatin1String(c.Fim)},
                                                 {"pFormaDeprec", QLatin1String(c.Livro)},
                                                 {"pCodigoLocal", "300"}});
        QString totalLista;
        for (const QString &linha : lista.split(QLatin1Char('\n')))
            if (linha.startsWith(QLatin1String("4|")))
                totalLista = linha.section(QLatin1Char('|'), 4, 5);
        const Nprocesso::TExecucaoPorNome r =
            VexaTest::ExecutarPorNome(QStringLiteral("TVexaDPRazaoContaCtb"),
                                      {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2024"},
                                       {"pDataFinal", QLatin1String(c.Fim)}, {"pTipoEncargo", QLatin1String(c.Livro)},
                                       {"pParamTabela", "300"}});
        ASSERT_EQ(r.Status, 0) << QString(r.Erro + r.Mensagens).toStdString();
        TnClientDataSet *razao = qobject_cast<TnDMPowerParamGrid *>(r.Dm.get())->nClientDataSet;
        QStringList fechamentos;
        for (razao->First(); !razao->Eof(); razao->Next())
            if (razao->FieldByName(QStringLiteral("Operacao"))->AsInteger() == 13)
                fechamentos << Texto(razao->FieldByName(QStringLiteral("Valor"))->AsVariant());
        EXPECT_EQ(totalLista.toStdString(), c.Esperado) << lista.toStdString();
        EXPECT_EQ(fechamentos.join(QLatin1Char('|')).toStdString(), c.Esperado);
    }
}

// The charges are read pass by pass between the passes' lines. A failure of
// either ends the run with its error and no line, and the connection serves
// the next run: the charges' statement failing, and the line making failing
// at the second month, before the later months' charges are read.
TEST_F(RelacGeralBem, FalhaDeUmLadoDaLeituraDosEncargos)
{
    const TParametros mesAMes = {{"pDataFinal", "31/03/2024"}, {"pListarMesAMes", "1"}};
    const QString esperado = Rodar(ListaConta, mesAMes);
    ASSERT_TRUE(esperado.startsWith(QStringLiteral("status 0"))) << esperado.toStdString();

    Conexao().Executar(QStringLiteral("alter table PATENCCONTACONTABIL rename to PATENCFORA"));
    const QString semTabela = Rodar(ListaConta, mesAMes);
    EXPECT_TRUE(semTabela.startsWith(QStringLiteral("status 1"))) << semTabela.toStdString();
    EXPECT_TRUE(semTabela.contains(QStringLiteral("patenccontacontabil"), Qt::CaseInsensitive))
        << semTabela.toStdString();
    // No line (a line's values are between bars).
    EXPECT_FALSE(semTabela.contains(QLatin1Char('|'))) << semTabela.toStdString();
    Conexao().Executar(QStringLiteral("alter table PATENCFORA rename to PATENCCONTACONTABIL"));
    EXPECT_EQ(Rodar(ListaConta, mesAMes), esperado);

    // Each month's lines start with a progress of their own: the second month's fails.
    struct TFalhaNoSegundoMes : TnProgresso {
        bool Falhar = false;
        void Mudou(const QString &operacao, const QString &) override
        {
            if (Falhar && operacao == QLatin1String("MostrarSimples"))
                throw EnErro(QStringLiteral("Falha no segundo mês"));
        }
    };
    int meses = 0;
    TnProgresso::Fabrica anterior = TnProgresso::InstalarFabrica([&meses](QObject *) {
        auto p = std::make_unique<TFalhaNoSegundoMes>();
        p->Falhar = ++meses == 2;
        return p;
    });
    const QString falha = Rodar(ListaConta, mesAMes);
    TnProgresso::InstalarFabrica(std::move(anterior));
    EXPECT_EQ(falha.toStdString(), "status 1 Erro: Falha no segundo mês\n");
    EXPECT_EQ(Rodar(ListaConta, mesAMes), esperado);
}
