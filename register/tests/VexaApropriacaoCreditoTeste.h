/*
 * Builds one company's assets and credit rules before each test, then lets each test open the bulk
 * credit-rule utility and read both its grid and the tables it writes. SetUp writes the company,
 * its fiscal year, five assets with their allocations and books, and three rules through Regra.
 * Listar then creates a new utility module in FDm, sets its parameters and lists. Dp, Cds, F,
 * Grade, IrPara and Definir all act on that module, so they are valid only after Listar or after a
 * test assigns FDm itself. Regras and Parcelas read the tables directly, so a test can compare
 * them before and after an action.
 */
#pragma once
// The company the tests of the bulk credit-rule utility share, its questions
// and its usual parameters: assets 1 to 5 of company 1, three of them with a
// rule (2 closed, 3 and 5 open), asset 4 without fiscal configuration.

#include "Nutilform.h"
#include "TVexaServicosDACON.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaDPAlterarRegraAPropriacaoCredito_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"

namespace VexaTest {

// The exact prompt the inclusion save asks; tests queue an answer for it through Respostas, where
// 0 goes on with the save and 1 declines it.
inline const QString PerguntaInclusao =
    QStringLiteral("Deseja realmente efetuar a inclusão dos Crédito Pis/Cofins pertencente ao bem?");
inline const QString PerguntaAlteracao =
    QStringLiteral("Deseja realmente efetuar a alteração dos Crédito Pis/Cofins pertencente ao bem?");

// Assets of company 1, all acquired on 15/03/2020 for 1,000.00 on branch 1:
// 1 without rules; 2 with a 12-month rule of 1,200.00 ended on 31/08/2020 (six
// quotas of 100.00 taken); 3 and 5 with open 12-month rules; 4 without rules
// nor fiscal configuration.
class ApropriacaoCredito : public TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {{"CODIGOEMPRESA", 1}, {"NOMEEMPRESA", "Empresa"}});
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2020)},
                                  {"DATAFINALEXERC", D(31, 12, 2020)}});
        // Each asset's allocation has the asset's own code and account 200 plus that code, so
        // asset 3 books to 203; the account-filter tests rely on this. Asset 4 gets no book.
        for (qint64 bem : {1, 2, 3, 4, 5}) {
            const TBemTeste ativo(bem, {{"NUMEROBEM", 100 + bem}, {"DATAAQUISICAO", D(15, 3, 2020)},
                                        {"DATAINCORPORACAO", D(15, 3, 2020)}, {"QUANTIDADE", 1}, {"VALOR", 1000.0},
                                        {"DESCRISAO", QStringLiteral("Bem %1").arg(bem)}});
            ativo.Alocacao(bem, {{"CODIGOESTAB", 1}, {"CONTACTB", 200 + bem}, {"VALOR", 1000.0}, {"VALORSOCIETARIO", 0}});
            if (bem != 4)
                ativo.Livro(bem, {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}, {"PERCENTUALENCARGO", 10.0},
                                  {"VALORSOCIETARIO", 0}, {"VALORRESIDUAL", 0}});
        }
        // Rules are written only after every asset exists. Assets 2 and 3 get a base of 1,200.00
        // and asset 5 gets 1,000.00. Only asset 2 gets an end of use.
        Regra(2, 1200, D(31, 8, 2020));
        Regra(3, 1200, QDate());
        Regra(5, 1000, QDate());
        // Selects company 1; TearDown clears this selection.
        Selecao().SetCodigoEmpresa(1);
    }
    void TearDown() override
    {
        // The module is dropped first, so it never outlives the company selection or the schema it
        // was built on.
        FDm.reset();
        Selecao().LimparEmpresa();
        TesteEsquema::TearDown();
    }

    static void Regra(qint64 bem, double base, const QDate &fimUso)
    {
        // Every rule gets SEQ 1 and runs from 15/03/2020 to 28/02/2021. An invalid date is written
        // as NuloData, which leaves the end of use empty.
        Inserir("PATCFGDACON", {{"CODIGOBEM", bem}, {"SEQ", 1}, {"TIPODACONCREDITO", 2}, {"DATAINICIAL", D(15, 3, 2020)},
                                {"DATAFINAL", D(28, 2, 2021)}, {"VALOROPERACAO", base}, {"BASECALCULO", base},
                                {"CDSITUATRIBUTPIS", 50}, {"CDSITUATRIBUTCOFINS", 50},
                                {"DATAFINALAPROVEITAMENTO", fimUso.isValid() ? QVariant(fimUso) : NuloData}});
        // Runs after the rule row is inserted, so the generation finds the rule just written.
        TVexaServicosDACON::GerarCreditosDaconBem(bem, QDate(), 1);
    }

    // A listing with the company and the parameters given (the rest as declared).
    void Listar(const TParametros &parametros)
    {
        // Each call replaces FDm, so the previous module is destroyed. The company is set first,
        // and the given parameters are applied over the declared defaults before listing.
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAlterarRegraAPropriacaoCredito"));
        Dp()->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
        for (const auto &[alias, valor] : parametros)
            Dp()->Param(alias)->SetAsString(valor);
        Dp()->Executar();
    }
    // The cast assumes FDm holds the module created by the name above.
    TVexaDPAlterarRegraAPropriacaoCredito *Dp() { return static_cast<TVexaDPAlterarRegraAPropriacaoCredito *>(FDm.get()); }
    TnClientDataSet *Cds() { return Dp()->cdsDadosDacon(); }
    TnField *F(const char *nome) { return Cds()->FieldByName(QLatin1String(nome)); }

    // The grid's columns that matter, one row per line.
    QString Grade()
    {
        // The column list is built once. Each name is converted to Latin-1 for the lookup through
        // F.
        static const QStringList colunas = {
            "CodigoBem", "SEQ", "DescricaoAproveitamento", "DataInicialCredito", "DataFinalCredito", "ValorOperacao",
            "ValorBsCalculo", "CONTACTB", "DataFinalAProveitamento", "DataAproveitamentoBanco",
            "DataFinalAproveitamentoAnterior", "BaseCalculoApropriado", "BaseCalculoAApropiar",
            "ValorOperacaoApropriado", "ValorOperacaoAApropriar", "CSTPIS", "TIPOALTERACAO"};
        QStringList linhas{colunas.join(QLatin1Char('|'))};
        for (Cds()->First(); !Cds()->Eof(); Cds()->Next()) {
            QStringList valores;
            for (const QString &c : colunas)
                valores << Texto(F(c.toLatin1().constData())->Value());
            linhas << valores.join(QLatin1Char('|'));
        }
        // Leaves the cursor on the first row instead of past the end, for whatever the test does
        // next.
        Cds()->First();
        return linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    // Matches on the asset code alone. A test that needs a particular SEQ locates on both fields
    // itself.
    bool IrPara(qint64 bem) { return Cds()->Locate(QStringLiteral("CodigoBem"), bem); }
    void Definir(qint64 bem, const char *campo, const QVariant &valor)
    {
        // A failed ASSERT here returns only from Definir. The calling test goes on running, but it
        // is already marked as failed.
        ASSERT_TRUE(IrPara(bem));
        Cds()->Edit();
        F(campo)->SetValue(valor);
        Cds()->Post();
    }
    static QString Regras()
    {
        // Rows are ordered by asset code and SEQ, so two snapshots of the table compare equal as
        // text.
        return Linhas("select CODIGOBEM, SEQ, TIPODACONCREDITO, DATAINICIAL, DATAFINAL, BASECALCULO, VALOROPERACAO, "
                      "DATAFINALAPROVEITAMENTO from PATCFGDACON order by 1, 2");
    }
    static QString Parcelas()
    {
        // One line per rule: the number of instalments, the first and last period, and the sum of
        // the monthly quotas.
        return Linhas("select CODIGOBEM, SEQ, count(*), min(PERIODO), max(PERIODO), sum(QUOTAMENSAL) "
                      "from PATCREDITODACON group by CODIGOBEM, SEQ order by 1, 2");
    }
    QString Mensagens() { return Dp()->GetMsgTreeLista()->Texto(); }

    TnDMPtr FDm;
};

inline const TParametros Inclusao12Meses = {
    {QStringLiteral("pTipoProcesso"), QStringLiteral("0")},  {QStringLiteral("pAproveitamento"), QStringLiteral("2")},
    {QStringLiteral("pTipoApuracao"), QStringLiteral("0")},  {QStringLiteral("pIdentificacao"), QStringLiteral("1")},
    {QStringLiteral("pOrigem"), QStringLiteral("0")},        {QStringLiteral("pUtilizacao"), QStringLiteral("1")},
    {QStringLiteral("pIncluirAproveitamento"), QStringLiteral("0")},
    {QStringLiteral("pNovoAproveitamento"), QStringLiteral("1")},
    {QStringLiteral("pCSTPIS"), QStringLiteral("50")},       {QStringLiteral("pCSTCOFINS"), QStringLiteral("50")}};

// Process type 1 with 999 in five filters, a combination that alteration accepts.
inline const TParametros AlteracaoTodos = {
    {QStringLiteral("pTipoProcesso"), QStringLiteral("1")},    {QStringLiteral("pAproveitamento"), QStringLiteral("999")},
    {QStringLiteral("pTipoApuracao"), QStringLiteral("999")},  {QStringLiteral("pIdentificacao"), QStringLiteral("999")},
    {QStringLiteral("pOrigem"), QStringLiteral("999")},        {QStringLiteral("pUtilizacao"), QStringLiteral("999")},
    {QStringLiteral("pIncluirAproveitamento"), QStringLiteral("0")},
    {QStringLiteral("pNovoAproveitamento"), QStringLiteral("1")}};

} // namespace VexaTest
