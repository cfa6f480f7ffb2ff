// The rule language: what it accepts, what it evaluates to, and the validator's
// two checks (syntax with its position, then the book).

#include "ErroServico.h"
#include "Nutildb.h"
#include "TFactoryValidador.h"
#include "TnClientDataSet.h"
#include "TnDMRegraBaseCalculo.h"
#include "VexaComplementoHistorico.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

namespace {

TEST(RegraPat, Gramatica)
{
    // Each rule is compiled into a TRegraPat and also passed to ValidarFormulaPAT; both must
    // agree. Names match regardless of case ("vlrenc"), and ';' separates function arguments.
    TnDMRegraBaseCalculo regras;
    regras.RegistrarPAT();
    // Only code 7 gets a VlrDocAdic variable here, so VlrDocAdic7 compiles while VlrDocAdic8 is
    // refused at position 1 as an unknown name.
    regras.CriarFieldsPatValorAdic({7});
    struct Caso {
        const char *regra;
        bool aceita;
        int posicaoErro;   // when refused
    };
    // Positions are 1-based, and the end of the text counts as length + 1. "VlrEnc +" (8
    // characters) fails at 9, "(VlrEnc" at 8 and "2." at 3. A stray token fails at its own place:
    // the comma in "VlrEnc,5" at 7, the 2 in "VlrEnc 2" at 8.
    const Caso casos[] = {
        {"VlrEnc", true, 0},
        {"vlrenc * 0.5", true, 0},
        {"ARRED(VlrVenda - VlrEncVenda; 2)", true, 0},
        {"-(VlrBem)", true, 0},
        {"VlrDocAdic7", true, 0},
        {" maior( VlrBem ; menor(VlrEnc;1) ) / 2 ", true, 0},
        {"", false, 1},
        {"   ", false, 1},
        {"VlrEnc +", false, 9},
        {"(VlrEnc", false, 8},
        {"VlrFoo", false, 1},
        {"VlrEnc,5", false, 7},
        {"ABS(VlrEnc; 1)", false, 1},
        {"VlrDocAdic8", false, 1},
        {"VlrEnc 2", false, 8},
        {"2.", false, 3},
        {"VlrEnc(1)", false, 7},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.regra);
        const TRegraPat r = regras.Compilar(QString::fromUtf8(c.regra));
        EXPECT_EQ(r.Valida(), c.aceita) << qPrintable(r.Erro());
        EXPECT_EQ(regras.ValidarFormulaPAT(QString::fromUtf8(c.regra)), c.aceita);
        if (!c.aceita)
            EXPECT_EQ(r.Posicao(), c.posicaoErro) << qPrintable(r.Erro());
    }
    // Without the registered set every name is unknown.
    regras.UnRegistrarFIS();
    EXPECT_FALSE(regras.ValidarFormulaPAT("VlrEnc"));
    // A rule made only of literals needs no variable, so it stays valid after the set is removed.
    EXPECT_TRUE(regras.ValidarFormulaPAT("1 + 2"));
}

TEST(RegraPat, Avaliacao)
{
    TnDMRegraBaseCalculo regras;
    regras.RegistrarPAT();
    regras.CriarFieldsPatValorAdic({3});
    // The values vector is indexed by IndiceVariavel, which ignores case ("VLRVENDA",
    // "vlrEncVenda"). Unset variables such as VlrBem stay 0.
    std::vector<double> v(size_t(regras.QuantidadeVariaveis()), 0.0);
    v[size_t(regras.IndiceVariavel("VLRVENDA"))] = 1000;
    v[size_t(regras.IndiceVariavel("vlrEncVenda"))] = 333.333;
    v[size_t(regras.IndiceVariavel("VlrDocAdic3"))] = 12.5;
    struct Caso {
        const char *regra;
        double valor;
    };
    // Division by zero yields 0 rather than inf. ARRED rounds 2.675 to 2.68 and -2.675 to -2.68,
    // and 1000 - 333.333 = 666.667 to 666.67. Chains of the same operator associate to the left: 2
    // - 3 - 4 = -5 and 24 / 4 / 2 = 3.
    const Caso casos[] = {
        {"VlrVenda / 0", 0},
        {"VlrVenda / VlrBem", 0},
        {"ARRED(2.675; 2)", 2.68},
        {"ARRED(-2.675; 2)", -2.68},
        {"ARRED(VlrVenda - VlrEncVenda; 2)", 666.67},
        {"-(VlrVenda) + 2 * 3", -994},
        {"2 - 3 - 4", -5},
        {"24 / 4 / 2", 3},
        {"--2", 2},
        {"ABS(0 - VlrDocAdic3)", 12.5},
        {"MAIOR(1; 2) + MENOR(1; 2)", 3},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.regra);
        const TRegraPat r = regras.Compilar(QString::fromUtf8(c.regra));
        ASSERT_TRUE(r.Valida()) << qPrintable(r.Erro());
        EXPECT_DOUBLE_EQ(r.Avaliar(v), c.valor);
    }
    // CodigoValorAdicional maps an index back to its additional-value code. Index 0 is VlrBem,
    // which has none, so it gives 0.
    EXPECT_EQ(regras.CodigoValorAdicional(regras.IndiceVariavel("VlrDocAdic3")), 3);
    EXPECT_EQ(regras.CodigoValorAdicional(0), 0);
}

TEST(RegraPat, ConjuntoDeVariaveisEMarcadores)
{
    TnDMRegraBaseCalculo regras;
    // The variable set has 43 fixed fields even before RegistrarPAT, and after registering, each
    // field's index equals its column position.
    ASSERT_EQ(regras.cdsVarPat()->FieldCount(), 43);
    EXPECT_EQ(regras.cdsVarPat()->Fields(0)->FieldName(), "VlrBem");
    EXPECT_EQ(regras.cdsVarPat()->Fields(42)->FieldName(), "VlrDevolJus");
    regras.RegistrarPAT();
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(regras.IndiceVariavel(regras.cdsVarPat()->Fields(i)->FieldName()), i);

    using namespace NcomplementoHistorico;
    std::array<QString, QuantidadeVarComplemento> valores;
    valores[vcCompet] = "01/2026";
    valores[vcDescrBem] = "Torno";
    // Known markers are replaced regardless of case ("[compet]"). An unknown marker and an
    // unclosed bracket are left as written.
    EXPECT_EQ(Substituir("[DESCRBEM] [compet] [OUTRO] [x", valores), "Torno 01/2026 [OUTRO] [x");
    EXPECT_EQ(Marcador(vcDescrSumaria), "[DESCRSUMARIA]");
}

class ValidadorRegra : public VexaTest::TesteEsquema {};

TEST_F(ValidadorRegra, SintaxeDepoisLivro)
{
    // Code 5 exists before the validator is created, so VlrDocAdic5 is accepted below while
    // VlrDocAdic6 is not yet.
    Nutildb::ExecutarSQLDireto("insert into VALORADICIONAL (CODIGOVALORADICIONAL, DESCRICAO) values (5, 'Frete')");
    auto validador = TFactoryValidador::NovoValidadorRegraCTBPat();
    struct Caso {
        const char *regra;
        const char *livro;
        const char *mensagem;   // nullptr: accepted
    };
    // Syntax is checked before the book: "VlrEnc +" reports its position even though VlrEnc suits
    // LF. VlrBem belongs to both books, VlrEncSoc and VlrEncJus only to LS, VlrEnc only to LF.
    const Caso casos[] = {
        {"VlrEncSoc", "LF", "A regra 'VlrEncSoc' usa a variável VlrEncSoc, que não pertence ao livro do lançamento LF."},
        {"VlrEncSoc", "LS", nullptr},
        {"vlrencjus", "LS", nullptr},
        {"VlrBem", "LF", nullptr},
        {"VlrBem", "LS", nullptr},
        {"VlrEnc - VlrEncVenda", "LS",
         "A regra 'VlrEnc - VlrEncVenda' usa a variável VlrEnc, que não pertence ao livro do lançamento LS."},
        {"VlrDocAdic5", "LF", nullptr},
        {"VlrDocAdic6", "LF", "Erro na regra 'VlrDocAdic6', posição 1: variável desconhecida VlrDocAdic6."},
        {"VlrEnc +", "LF", "Erro na regra 'VlrEnc +', posição 9: a regra termina onde se esperava um valor."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.regra) + " " + c.livro);
        EXPECT_EQ(VexaTest::ErroDe<ErroServico>([&] {
                      validador->ValidarFormula(QString::fromUtf8(c.regra), QString::fromUtf8(c.livro));
                  }),
                  c.mensagem ? VexaTest::Erro(QString::fromUtf8(c.mensagem)) : VexaTest::SemErro);
    }
    // An additional value created while the validator lives is found.
    Nutildb::ExecutarSQLDireto("insert into VALORADICIONAL (CODIGOVALORADICIONAL, DESCRICAO) values (6, 'Seguro')");
    // Code 6 is inserted after the validator was built, so its set of additional values is not
    // fixed at creation.
    EXPECT_NO_THROW(validador->ValidarFormula("VlrDocAdic6", "LS"));
}

} // namespace
