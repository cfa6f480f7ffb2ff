// Per-asset charges query and its recalculation; units produced per month.

#include "EnErro.h"
#include "Nmodos.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TVexaServicos.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "TnTransacao.h"
#include "VexaDPCfgBemUnidadeProduzida_U.h"
#include "VexaDPConsultaEncargosBem_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using VexaTest::D;
using VexaTest::TBemTeste;
using VexaTest::Sql;
using VexaTest::Valor;

namespace {

// Fixture for the charges query: company 1 with a 2025 fiscal year, cost centres off and physical
// locations on, plus helpers that write assets, book configurations and one-month charges and then
// run the query on one asset.
class EncargosBem : public VexaTest::TesteEsquema {
protected:
    // The base SetUp runs first so the schema exists before the inserts below.
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Sql("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
        // The '0' and '1' flags decide which detail columns the query shows: the cost-centre
        // column hidden and the location column shown on every book.
        Sql("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, UTILCENTROCUSTO, "
                 "UTILLOCALFISICO) values (1, :I, :F, '0', '1')",
                 {D(1, 1, 2025), D(31, 12, 2025)});
        Selecao().SetCodigoEmpresa(1);
        // Codes the code under test draws from these generators start past the fixture's own keys,
        // e.g. the first units-produced configuration it saves gets 101.
        Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOENCCONTACONTABIL"), 1000);
        Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOCFGUNIDADEPRODUZIDA"), 100);
    }
    void TearDown() override
    {
        // The company selection is cleared before the base TearDown so no later test inherits
        // company 1.
        Selecao().LimparEmpresa();
        TesteEsquema::TearDown();
    }
    // Each asset gets exactly one allocation, on branch 1 and account 100, whose code equals the
    // asset code and whose fiscal and corporate values are the asset's whole value; write-offs
    // below refer to it by that code.
    static void Bem(qint64 codigo, double valor, int situacao = 0, const QDate &aquisicao = D(10, 1, 2025))
    {
        TBemTeste(codigo, {{"ADICAO", 0}, {"DATAAQUISICAO", aquisicao}, {"DATAINCORPORACAO", aquisicao},
                           {"QUANTIDADE", 1}, {"VALOR", valor}, {"DESCRISAO", QStringLiteral("Bem %1").arg(codigo)},
                           {"SITUACAO", situacao}})
            .Alocacao(codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"VALOR", valor}, {"VALORSOCIETARIO", valor}});
    }
    // The tipo argument selects the book: 1 is read as the fiscal book (index 0), 2 with
    // configuration 1 as the corporate book (index 1), 2 with configuration 2 as fair value (index
    // 2). An invalid end date stores a null end, leaving the configuration open.
    static void Cfg(qint64 codigo, qint64 bem, int tipo, int configuracao, double valor, const QDate &inicio,
                    const QDate &fim = QDate())
    {
        TBemTeste::Gravado(bem).Livro(
            codigo, {{"TIPODEPRECIACAO", tipo}, {"TIPOCONFIGURACAO", configuracao}, {"DATAINICIAL", inicio},
                     {"DATAFINAL", fim.isValid() ? QVariant(fim) : VexaTest::NuloData}, {"PERCENTUALENCARGO", 10},
                     {"VIDAUTIL", 60}, {"VALORSOCIETARIO", valor}, {"PRODUCAOMENSALUNIDADES", 100},
                     {"PRODUCAOTOTALUNIDADES", 6000}});
    }
    // Keys come from ++FChave, so successive calls in one test get 1, 2, 3 and so on; each row
    // covers its start month, e.g. 01/02/2025 to 28/02/2025.
    void Encargo(qint64 bem, int livroTipo, int configuracao, int tipoEncargo, const QDate &inicio, double valor)
    {
        TBemTeste::Gravado(bem).Encargo(
            ++FChave, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"DATAINICIAL", inicio},
                       {"DATAFINAL", inicio.addMonths(1).addDays(-1)}, {"VALOR", valor}, {"TIPOENCARGO", tipoEncargo},
                       {"TIPODEPRECIACAO", livroTipo}, {"TIPOCONFIGURACAO", configuracao}});
    }
    // The new module is held by FDm, replacing any earlier one, so the tests take the returned
    // pointer afresh from each call instead of keeping an older one.
    TVexaDPConsultaEncargosBem *Consultar(qint64 bem)
    {
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPConsultaEncargosBem"));
        auto *c = static_cast<TVexaDPConsultaEncargosBem *>(FDm.get());
        // The asset code is passed as text, as the parameter panel would supply it.
        c->Param(QStringLiteral("pCodigoBem"))->SetAsString(QString::number(bem));
        c->Executar();
        return c;
    }
    // "base/appropriated/balance" of a book.
    static QString Totais(TVexaDPConsultaEncargosBem *c, int livro)
    {
        // One entry per totals row: three for a book with charges, two for a book without, as in
        // "800.00/800.00".
        QStringList r;
        TnClientDataSet *t = c->Totais(livro);
        for (t->First(); !t->Eof(); t->Next())
            r << QString::number(t->FieldByName(QStringLiteral("ValorTotal"))->AsFloat(), 'f', 2);
        return r.join(QLatin1Char('/'));
    }

    // Scripted answers to the program's questions: Esperar pairs an expected message with the
    // index of the button to press.
    VexaTest::Respostas FRespostas;
    TnDMPtr FDm;
    // The fixture is built anew for each test, so charge keys restart at 1 every time.
    int FChave = 0;
};

} // namespace

TEST_F(EncargosBem, TotaisPorLivro)
{
    Bem(1, 1000);
    Cfg(1, 1, 1, 1, 0, D(1, 2, 2025));
    // Dated like the write-off below and referenced by it through CODIGOCONTROLEBAIXA = 1.
    Sql("insert into PATCONTROLEOPERACAO (CODIGOCONTROLEOPERACAO, DATAOPERACAO) values (1, :D)", {D(15, 5, 2025)});
    Sql("insert into PATBAIXABEMCONTACONTABIL (CODIGOBAIXABEMCONTACONTABIL, CODIGOBEMCONTACONTABIL, DATABAIXA, "
             "QUANTIDADE, VALOR, TIPOBAIXA, SUMARIABAIXA, CODIGOCONTROLEBAIXA) values (1, 1, :D, 0, 200, 3, 'Venda', 1)",
             {D(15, 5, 2025)});
    // Fiscal charges of asset 1: 50 of type 6, 100 and 100 of type 1, and 30 of type 3 in the
    // month of the sale.
    Encargo(1, 1, 1, 6, D(1, 1, 2025), 50);
    Encargo(1, 1, 1, 1, D(1, 2, 2025), 100);
    Encargo(1, 1, 1, 1, D(1, 3, 2025), 100);
    Encargo(1, 1, 1, 3, D(1, 5, 2025), 30);
    // Asset 2, fair value: month charges summing to 999.99 against 1000.00.
    Bem(2, 1000);
    Cfg(2, 2, 1, 1, 0, D(1, 2, 2025));
    Cfg(4, 2, 2, 2, 1000, D(1, 2, 2025));
    Encargo(2, 2, 2, 1, D(1, 2, 2025), 333.33);
    Encargo(2, 2, 2, 1, D(1, 3, 2025), 333.33);
    Encargo(2, 2, 2, 1, D(1, 4, 2025), 333.33);

    // Asset 2 has a fiscal configuration but no fiscal charges.
    TVexaDPConsultaEncargosBem *c = Consultar(2);
    // The appropriated total is brought to the configured 1000.00, not the 999.99 summed, leaving
    // a balance of 0.00.
    EXPECT_EQ(Totais(c, 2), QStringLiteral("1000.00/1000.00/0.00"));
    // The grid keeps the stored value of the last fair-value row.
    c->Detalhe(2)->Last();
    EXPECT_DOUBLE_EQ(c->Detalhe(2)->FieldByName(QStringLiteral("Valor"))->AsFloat(), 333.33);
    // A fiscal book with a configuration but no rows stays hidden, unlike the corporate case at
    // the end of this test.
    EXPECT_FALSE(c->LivroVisivel(0));
    EXPECT_FALSE(c->LivroVisivel(1));
    EXPECT_TRUE(c->LivroVisivel(2));

    // c is reassigned from the new query; the one on asset 2 is no longer used.
    c = Consultar(1);
    // Base 800.00 is 1000 less the 200 sold; the appropriated 220.00 matches 50 + 100 + 100 less
    // the 30 of the type-3 row; the balance is 800 − 220 = 580.
    EXPECT_EQ(Totais(c, 0), QStringLiteral("800.00/220.00/580.00"));
    // The last fiscal row is the type-3 charge of May, described by the kind of write-off it
    // follows.
    c->Detalhe(0)->Last();
    EXPECT_EQ(c->Detalhe(0)->FieldByName(QStringLiteral("DescrTipoEncargo"))->AsString(),
              QStringLiteral("Baixa por Venda"));
    EXPECT_EQ(c->Detalhe(0)->FieldByName(QStringLiteral("TipoDepreciacao"))->AsString(), QStringLiteral("Normal"));
    // The static description needs no query, so any type can be checked without data.
    EXPECT_EQ(TVexaDPConsultaEncargosBem::DescricaoTipoEncargo(4), QStringLiteral("Baixa por Tranferência"));

    // Tabs: only the fiscal book has rows; no corporate useful-life configuration.
    EXPECT_TRUE(c->LivroVisivel(0));
    EXPECT_FALSE(c->LivroVisivel(1));
    EXPECT_FALSE(c->LivroVisivel(2));
    // Columns follow the company's cost-centre and location settings.
    for (int livro = 0; livro < 3; ++livro) {
        EXPECT_FALSE(c->Detalhe(livro)->FieldByName(QStringLiteral("CodigoCentroCusto"))->Visible);
        EXPECT_TRUE(c->Detalhe(livro)->FieldByName(QStringLiteral("CodigoLocalFisico"))->Visible);
    }

    // A corporate useful-life configuration without charges shows its tab, empty.
    Cfg(3, 1, 2, 1, 1000, D(1, 2, 2025));
    c = Consultar(1);
    EXPECT_TRUE(c->LivroVisivel(1));
    EXPECT_TRUE(c->Detalhe(1)->IsEmpty());
    // Only two totals rows, both 1000 less the 200 sold.
    EXPECT_EQ(Totais(c, 1), QStringLiteral("800.00/800.00"));
}

// A corporate and a fair-value book worth more than the fiscal one, a third of
// the asset sold: each book holds its value less the third, as the ledgers value
// it, and the charges the engine writes reach that less the residual value the
// book keeps of it. Asset 10: 3,000.00 bought 01/01/2025, fiscal 10 %, corporate
// 4,500.00 less 300.00 residual and fair value 6,000.00 over 60 months; 1,000.00
// sold on 20/04/2025. A merged source (asset 11: 1,000.00, corporate 1,500.00,
// 200.00 sold before the merge, no charges), which the ledgers take out at the
// merge, keeps its newest configuration's value less the write-offs' values.
TEST_F(EncargosBem, LivrosDepoisDeVendaParcial)
{
    // Acquired on 01/01/2025 so all three books start with the asset.
    Bem(10, 3000, 0, D(1, 1, 2025));
    Cfg(101, 10, 1, 1, 0, D(1, 1, 2025));
    Cfg(102, 10, 2, 1, 4500, D(1, 1, 2025));
    Cfg(103, 10, 2, 2, 6000, D(1, 1, 2025));
    // Situation 3 marks asset 11 as the merged source described above.
    Bem(11, 1000, 3);
    Cfg(111, 11, 2, 1, 1500, D(1, 2, 2025));
    // The residual value is set directly because the Cfg helper has no field for it.
    Sql("update PATCFGBEM set VALORRESIDUAL = 300 where CODIGOCFGBEM = 102");
    Sql("insert into PATCONTROLEOPERACAO (CODIGOCONTROLEOPERACAO, DATAOPERACAO) values (1, :D)", {D(20, 4, 2025)});
    // The write-off keys equal the allocation codes, which equal the asset codes: 1,000.00 of
    // asset 10 and 200.00 of asset 11.
    for (const auto &[alocacao, valor] : {std::pair{10, 1000}, std::pair{11, 200}})
        Sql("insert into PATBAIXABEMCONTACONTABIL (CODIGOBAIXABEMCONTACONTABIL, CODIGOBEMCONTACONTABIL, DATABAIXA, "
            "QUANTIDADE, VALOR, TIPOBAIXA, SUMARIABAIXA, CODIGOCONTROLEBAIXA) "
            "values (:K, :A, :D, 0, :V, 3, 'Venda', 1)",
            {alocacao, alocacao, D(20, 4, 2025), valor});
    {
        // The regeneration runs inside a transaction that is committed, so the query reads the
        // written charges.
        TnTransacao t;
        TVexaServicos::RegerarEncargos(10, QDate());
        t.Commit();
    }
    TVexaDPConsultaEncargosBem *c = Consultar(10);
    // The three books joined in one string show every book when any of them differs. Corporate:
    // 4,500 less a third is 3,000; 3,000 less the 200 left of the 300 residual is 2,800
    // appropriated, leaving 200. Fair value: 6,000 less a third is 4,000.
    EXPECT_EQ(QStringLiteral("%1 | %2 | %3").arg(Totais(c, 0), Totais(c, 1), Totais(c, 2)).toStdString(),
              "2000.00/2000.00/0.00 | 3000.00/2800.00/200.00 | 4000.00/4000.00/0.00");

    // Asset 11 has no charges, so the query asks; answer 0 lets it go on.
    FRespostas.Esperar(QStringLiteral("O bem não possui encargos"), 0);
    c = Consultar(11);
    // 1,500.00 less the 200.00 sold, two rows for a book without charges.
    EXPECT_EQ(Totais(c, 1).toStdString(), "1300.00/1300.00");
}

TEST_F(EncargosBem, RecalculoPeloClienteWeb)
{
    Bem(1, 1200);
    Cfg(1, 1, 1, 1, 0, D(1, 2, 2025));
    Encargo(1, 1, 1, 1, D(1, 2, 2025), 10);
    TVexaDPConsultaEncargosBem *c = Consultar(1);
    // Without a form the totals offer the web recalculation, which opens the
    // recalculation process on the query's asset.
    c->DepoisConfigurar(nullptr);
    for (int livro = 0; livro < 3; ++livro)
        EXPECT_EQ(c->Totais(livro)->Acoes, QStringList{QStringLiteral("nActRecalcularEncargosCloud")});
    // qobject_cast yields null when the opened module is not a TnDMPowerParam, which the assertion
    // below stops on.
    auto *recalculo = qobject_cast<TnDMPowerParam *>(c->nActRecalcularEncargosCloud->Abrir());
    ASSERT_NE(recalculo, nullptr);
    EXPECT_STREQ(recalculo->metaObject()->className(), "TVexaDPRecalcularEncargosCloud");
    EXPECT_EQ(recalculo->Param(QStringLiteral("pCodigoBem"))->AsString(), QStringLiteral("1"));
}

TEST_F(EncargosBem, RecalculoRecusadoSobPeriodoContabilizado)
{
    Bem(1, 1200);
    Cfg(1, 1, 1, 1, 0, D(1, 2, 2025));
    // The 999 charge in August marks whether the posted month is rewritten.
    Encargo(1, 1, 1, 1, D(1, 8, 2025), 999);
    // August 2025 is posted on branch 1.
    Sql("insert into PATPERIODOCONTABILIZADO (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, CODIGOUSUARIO, "
             "DATAHORAUSUARIO) values (1, 1, :I, :F, 1, :H)",
             {D(1, 8, 2025), D(31, 8, 2025), QDateTime(D(1, 9, 2025), QTime(8, 0))});
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPRecalcularEncargosCloud"));
    auto *r = static_cast<TnDMPowerParam *>(dm.get());
    r->Param(QStringLiteral("pCodigoBem"))->SetAsString(QStringLiteral("1"));
    // July lies before the posted August, so the run is refused.
    r->Param(QStringLiteral("pData"))->SetAsString(QStringLiteral("07/2025"));
    try {
        r->Executar();
        ADD_FAILURE() << "recálculo sob período contabilizado aceito";
    } catch (const EnErro &e) {
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral("Operação cancelada, existem períodos apurados após o período informado!"));
    }
    // The refused run leaves the August marker in place.
    EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL where VALOR = 999").toInt(), 1);

    // After the posted period: regenerated, the query run again.
    r->Param(QStringLiteral("pData"))->SetAsString(QStringLiteral("09/2025"));
    r->Executar();
    EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL where VALOR = 999").toInt(), 1);
    EXPECT_GT(Valor("select count(*) from PATENCCONTACONTABIL where DATAINICIAL >= :D", {D(1, 9, 2025)}).toInt(), 0);
    EXPECT_TRUE(r->GetMsgTreeLista()->Texto().contains(QStringLiteral("Recálculo concluído")));
}

namespace {

// Units-produced fixture: six assets on the units depreciation type 4 and the units module opened
// for company 1 and 12/2025.
class UnidadesProduzidas : public EncargosBem {
protected:
    void SetUp() override
    {
        EncargosBem::SetUp();
        // In force in 12/2025: 1 and 6 (6 has a figure of 30). Not listed: 2 ends
        // before the month's last day, 3 acquired after it, 4 sold, 5 fair value.
        Bem(1, 6000);
        Cfg(1, 1, 4, 1, 6000, D(1, 2, 2025));
        Bem(2, 6000);
        Cfg(2, 2, 4, 1, 6000, D(1, 2, 2025), D(30, 12, 2025));
        Bem(3, 6000, 0, D(2, 1, 2026));
        Cfg(3, 3, 4, 1, 6000, D(2, 1, 2026));
        Bem(4, 6000, 2);
        Cfg(4, 4, 4, 1, 6000, D(1, 2, 2025));
        Bem(5, 6000);
        Cfg(5, 5, 4, 2, 6000, D(1, 2, 2025));
        Bem(6, 6000);
        Cfg(6, 6, 4, 1, 6000, D(1, 2, 2025));
        // A stored figure of 30 units for configuration 6 in December.
        Sql("insert into PATCFGBEMUNIDADEPRODUZIDA (CODIGOCFGBEMUNIDADEPRODUZIDA, CODIGOCFGBEM, DATACFG, "
                 "UNIDADESPRODUZIDAS) values (1, 6, :D, 30)",
                 {D(1, 12, 2025)});
        // The 999 charge marks asset 6's charges; it disappears only when asset 6 is regenerated.
        Encargo(6, 4, 1, 1, D(1, 12, 2025), 999);
        // FDm now holds the units module, which Up casts back.
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPCfgBemUnidadeProduzida"));
        Up()->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
        Up()->Param(QStringLiteral("pPeriodo"))->SetAsString(QStringLiteral("12/2025"));
        Up()->Executar();
    }
    TVexaDPCfgBemUnidadeProduzida *Up() { return static_cast<TVexaDPCfgBemUnidadeProduzida *>(FDm.get()); }
    TnClientDataSet *Cds() { return Up()->nClientDataSet; }
    TnField *F(const char *nome) { return Cds()->FieldByName(QLatin1String(nome)); }
    // The ASSERT on Locate returns from this helper only; the calling test goes on.
    void Digitar(qint64 bem, const QVariant &valor)
    {
        ASSERT_TRUE(Cds()->Locate(QStringLiteral("CodigoBem"), bem));
        Cds()->Edit();
        F("producaoMensalInformada")->SetValue(valor);
        Cds()->Post();
    }
    // Rows as "configuration:units" ordered by configuration; QString::number drops trailing
    // zeros, so 30.0 prints as "30".
    static QString Figuras()
    {
        QStringList r;
        for (const auto &l : Nutildb::ConsultarSQL(QStringLiteral(
                 "select CODIGOCFGBEM, UNIDADESPRODUZIDAS from PATCFGBEMUNIDADEPRODUZIDA order by 1")).Linhas)
            r << QStringLiteral("%1:%2").arg(l[0].toString(), QString::number(l[1].toDouble()));
        return r.join(QLatin1Char(' '));
    }
};

} // namespace

TEST_F(UnidadesProduzidas, CargaEdicaoEGravacao)
{
    QList<qint64> bens;
    for (Cds()->First(); !Cds()->Eof(); Cds()->Next())
        bens << F("CodigoBem")->AsLargeInt();
    // Only assets 1 and 6, in that order, are in force in December.
    EXPECT_EQ(bens, (QList<qint64>{1, 6}));
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CodigoBem"), 6));
    EXPECT_DOUBLE_EQ(F("producaoMensalInformada")->AsFloat(), 30);
    // 100 is the monthly production stored by Cfg.
    EXPECT_DOUBLE_EQ(F("producaoMensalUnidades")->AsFloat(), 100);

    // The user cannot add rows.
    try {
        Cds()->Append();
        ADD_FAILURE() << "inclusão aceita";
    } catch (const EnErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Não é permitido inserir registros."));
    }

    // A typed 0 equals the empty loaded value: nothing to save.
    Digitar(1, 0.0);
    EXPECT_EQ(F("dadoBanco")->AsInteger(), 1);
    EXPECT_FALSE(Up()->TemAlteracao());
    Up()->ExecutarAction(QStringLiteral("actGravar"));
    EXPECT_EQ(Figuras(), QStringLiteral("6:30"));
    EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL where VALOR = 999").toInt(), 1);

    // A figure typed and one cleared: inserted, deleted, both assets regenerated.
    Digitar(1, 40.0);
    EXPECT_EQ(F("dadoBanco")->AsInteger(), 0);
    EXPECT_TRUE(Up()->TemAlteracao());
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CodigoBem"), 6));
    Up()->ExecutarAction(QStringLiteral("actLimparValor"));
    EXPECT_TRUE(F("producaoMensalInformada")->IsNull());
    // One save inserts asset 1's figure dated on the first day of the period and deletes asset
    // 6's; regenerating asset 6 removes its marker.
    Up()->ExecutarAction(QStringLiteral("actGravar"));
    EXPECT_EQ(Figuras(), QStringLiteral("1:40"));
    EXPECT_EQ(Valor("select DATACFG from PATCFGBEMUNIDADEPRODUZIDA").toDate(), D(1, 12, 2025));
    EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL where VALOR = 999").toInt(), 0);
    EXPECT_FALSE(Up()->TemAlteracao());
    // Reloaded from the database.
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CodigoBem"), 1));
    // 101 is the next value of the generator set to 100.
    EXPECT_EQ(F("CodigoCfgBemUnidadeProduzida")->AsLargeInt(), 101);
    EXPECT_EQ(F("dadoBanco")->AsInteger(), 1);
}

TEST_F(UnidadesProduzidas, FalhaAoGravarMantemOQueFoiDigitado)
{
    Digitar(6, 35.0);
    Digitar(1, 40.0);
    // Another session stored asset 1's figure meanwhile: the insert fails.
    Sql("insert into PATCFGBEMUNIDADEPRODUZIDA (CODIGOCFGBEMUNIDADEPRODUZIDA, CODIGOCFGBEM, DATACFG, "
             "UNIDADESPRODUZIDAS) values (50, 1, :D, 12)",
             {D(1, 12, 2025)});
    EXPECT_THROW(Up()->GravarAlteracoes(), std::exception);
    // Asset 6's change is not stored either: 6 keeps 30 and the charges are not regenerated.
    EXPECT_EQ(Figuras(), QStringLiteral("1:12 6:30"));
    EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL where VALOR = 999").toInt(), 1);
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CodigoBem"), 1));
    // The typed values stay in the grid, still unsaved, so the user can save again.
    EXPECT_DOUBLE_EQ(F("producaoMensalInformada")->AsFloat(), 40);
    EXPECT_EQ(F("dadoBanco")->AsInteger(), 0);
    EXPECT_TRUE(F("CodigoCfgBemUnidadeProduzida")->IsNull());
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CodigoBem"), 6));
    EXPECT_DOUBLE_EQ(F("producaoMensalInformada")->AsFloat(), 35);
    EXPECT_TRUE(Up()->TemAlteracao());
}

TEST_F(UnidadesProduzidas, RecusasNaValidacao)
{
    // December 2025 is posted, which the opening of the module checks.
    Sql("insert into PATPERIODOCONTABILIZADO (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, CODIGOUSUARIO, "
             "DATAHORAUSUARIO) values (1, 1, :I, :F, 1, :H)",
             {D(1, 12, 2025), D(31, 12, 2025), QDateTime(D(2, 1, 2026), QTime(8, 0))});
    const VexaTest::TParametros painel{{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                                       {QStringLiteral("pPeriodo"), QStringLiteral("12/2025")}};
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPCfgBemUnidadeProduzida"));
    auto *p = static_cast<TVexaDPCfgBemUnidadeProduzida *>(dm.get());
    // Each panel parameter is passed as text.
    for (const auto &[alias, valor] : painel)
        p->Param(alias)->SetAsString(valor);
    try {
        p->Executar();
        ADD_FAILURE();
    } catch (const EnErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Existem contabilizações no período ou posteriores ao período informado!"));
    }
    // The refused opening leaves no rows to edit.
    EXPECT_TRUE(p->nClientDataSet->IsEmpty() || !p->nClientDataSet->Active());
    // The figures are typed in the grid: the job executor refuses the run
    // before anything is read.
    Nmodos::TnGuardaModos guarda;
    // In jobs mode the interactive module is refused by the executor, which returns status 2 and
    // an error instead of throwing.
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const Nprocesso::TExecucaoPorNome job = VexaTest::ExecutarPorNome(QStringLiteral("TVexaDPCfgBemUnidadeProduzida"), painel);
    EXPECT_EQ(job.Status, 2);
    EXPECT_EQ(job.Erro, QStringLiteral("Processo interativo: use o desktop."));
    auto *recusado = static_cast<TVexaDPCfgBemUnidadeProduzida *>(job.Dm.get());
    EXPECT_TRUE(recusado->nClientDataSet->IsEmpty() || !recusado->nClientDataSet->Active());
}

TEST_F(UnidadesProduzidas, NavegacaoPeloEnter)
{
    EXPECT_EQ(Up()->CaptionGrid, QStringLiteral("Configurar Unidades Produzidas por Mês"));
    TnModeloGrid &grade = Up()->nDBGrid;
    // On the typed figure Enter moves along the column: forwards it stays on
    // the last column shown, with Shift alone it goes back.
    grade.ColunaAtual = QStringLiteral("producaoMensalInformada");
    // Return is handled; forwards there is no later column shown, so the column stays.
    EXPECT_TRUE(Up()->nDBGridKeyDown(Qt::Key_Return, Qt::NoModifier));
    EXPECT_EQ(grade.ColunaAtual, QStringLiteral("producaoMensalInformada"));
    // The column name is compared in lowercase so its spelling in the grid does not matter.
    EXPECT_TRUE(Up()->nDBGridKeyDown(Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier));
    EXPECT_EQ(grade.ColunaAtual.toLower(), QStringLiteral("producaomensalunidades"));
    // Elsewhere, another key, or without the search box: left to the grid.
    EXPECT_FALSE(Up()->nDBGridKeyDown(Qt::Key_Return, Qt::NoModifier));
    grade.ColunaAtual = QStringLiteral("producaoMensalInformada");
    EXPECT_FALSE(Up()->nDBGridKeyDown(Qt::Key_Tab, Qt::NoModifier));
    // Without the search box even Return on the typed column is left to the grid.
    grade.Pesquisa = false;
    EXPECT_FALSE(Up()->nDBGridKeyDown(Qt::Key_Return, Qt::NoModifier));
}

TEST_F(UnidadesProduzidas, ClienteWebMarcaAsLinhasPelaExpressao)
{
    Nmodos::TnGuardaModos modos;
    Nmodos::DefinirModo(QStringLiteral("web"));
    // Configured with a null form in web mode, the module hands the comparison to the client's
    // expression.
    Up()->DepoisConfigurar(nullptr);
    // The client's rule compares the figure with the loaded one as they are: a
    // typed 0 differs from an empty figure there.
    for (const auto &[bem, valor, dadoBanco] :
         {std::tuple{6, QVariant(35.0), 0}, std::tuple{6, QVariant(30.0), 1}, std::tuple{1, QVariant(0.0), 0}}) {
        Digitar(bem, valor);
        EXPECT_EQ(F("dadoBanco")->AsInteger(), dadoBanco) << bem << ' ' << valor.toDouble();
        // Rows waiting to be saved are drawn as changed.
        EXPECT_EQ(Up()->nDBGrid.EstiloLinha(Cds()), dadoBanco == 0 ? elAlterado : elNormal);
    }
    // Asset 1's typed 0 is still pending, so there is a change to save.
    EXPECT_TRUE(Up()->TemAlteracao());
}
