/*
 * Tests the field expression language. The cases cover logical functions read from a map resolver,
 * literal values and references, and syntax errors raised at construction. They also cover EXTERNO
 * calls through the function registry with and without a cache, and case-insensitive replacement
 * in the registry. SetUp defines one variable per kind of value (null, empty, blank, zero, dates,
 * boolean). It also registers two functions: ContarChamadas logs its arguments joined by '|' and
 * returns the running call count; FALHAR always throws EnErro.
 */
#include "EnErro.h"
#include "TnExpressao.h"
#include "TnFieldExpressionFunctions.h"
#include "VexaTestKit.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

class Expressao : public ::testing::Test {
protected:
    void SetUp() override
    {
        r.Definir(QStringLiteral("CodigoEmpresa"), 1);
        r.Definir(QStringLiteral("TEXTO1"), QStringLiteral("1"));
        r.Definir(QStringLiteral("NOME"), QStringLiteral("Abc"));
        r.Definir(QStringLiteral("NULO"), QVariant());
        r.Definir(QStringLiteral("VAZIO1"), QString());
        r.Definir(QStringLiteral("BRANCO"), QStringLiteral("  "));
        r.Definir(QStringLiteral("ZERO"), 0.0);
        r.Definir(QStringLiteral("ENCARGO"), 12.5);
        r.Definir(QStringLiteral("DATAINICIAL"), QDate(2020, 12, 31));
        // The cases below expect this date to equal null and to count as empty.
        r.Definir(QStringLiteral("DATAZERO"), QDate(1899, 12, 30));
        r.Definir(QStringLiteral("SEMDATA"), QDate());
        r.Definir(QStringLiteral("MARCADO"), true);
        r.Definir(QStringLiteral("PTIPOPROCESSO"), QStringLiteral("1"));

        FieldExpressionFunctions().RegisterFunction(QStringLiteral("ContarChamadas"), [this](const QStringList &a) {
            chamadas << a.join(QLatin1Char('|'));
            // The result is the running call count, so a repeated result proves the cache answered
            // instead of a call.
            return QVariant(qint64(chamadas.size()));
        });
        FieldExpressionFunctions().RegisterFunction(QStringLiteral("FALHAR"), [](const QStringList &) -> QVariant {
            throw EnErro(QStringLiteral("erro do banco"));
        });
    }
    void TearDown() override
    {
        // Unregistered in a different case than registered; the registry ignores case, as
        // RegistroDeFuncoesIdempotente shows.
        FieldExpressionFunctions().UnRegisterFunction(QStringLiteral("CONTARCHAMADAS"));
        FieldExpressionFunctions().UnRegisterFunction(QStringLiteral("FALHAR"));
    }
    QVariant Av(const char *texto, TnCacheExterno *cache = nullptr)
    {
        // With no cache, every EXTERNO calls its function.
        return TnExpressao(QString::fromUtf8(texto)).Avaliar(r, cache);
    }

    TnResolvedorMapa r;
    QStringList chamadas;
};

TEST_F(Expressao, FuncoesLogicas)
{
    struct Caso { const char *expressao; bool esperado; };
    const Caso casos[] = {
        // IGUAL: numbers when both read as numbers, texts with case otherwise
        {"IGUAL(TEXTO1, 1)", true}, {"IGUAL('1', 1.0)", true}, {"IGUAL(\"1,5\", 1.5)", true},
        {"IGUAL(NOME, \"Abc\")", true}, {"IGUAL(NOME, \"ABC\")", false}, {"IGUAL(NOME, 0)", false},
        {"IGUAL(NULO, \"\")", true}, {"IGUAL(NULO, VAZIO1)", true}, {"IGUAL(NULO, NULO)", true},
        {"IGUAL(DATAZERO, NULO)", true}, {"IGUAL(SEMDATA, \"\")", true},
        {"IGUAL(NULO, 0)", false}, {"IGUAL(ZERO, NULO)", false}, {"IGUAL(NULO, BRANCO)", false},
        {"IGUAL(DATAINICIAL, \"31/12/2020\")", true}, {"IGUAL(MARCADO, true)", true}, {"IGUAL(MARCADO, 1)", true},
        {"DIFERENTE (PTIPOCONTABILIZAR_AUSENTE_NAO_LIDO, 0)", false},
        {"DIFERENTE(PTIPOPROCESSO, 0)", true}, {"DIFERENTE(NULO, \"\")", false},
        // MAIORQUE / MENORIGUAL: numeric, null as 0, dates as days
        {"MAIORQUE(ENCARGO, 12)", true}, {"MAIORQUE(NULO, -1)", true}, {"MAIORQUE(NULO, 0)", false},
        {"MENORIGUAL( ZERO, 0)", true}, {"MENORIGUAL(ENCARGO, \"12,5\")", true}, {"MENORIGUAL(NOME, 0)", true},
        {"MAIORQUE(DATAINICIAL, \"30/12/2020\")", true}, {"MAIORQUE(DATAZERO, 0)", false},
        // VAZIO: null, blank text, zero date
        {"VAZIO(NULO)", true}, {"VAZIO(BRANCO)", true}, {"VAZIO (VAZIO1)", true}, {"VAZIO(DATAZERO)", true},
        {"VAZIO(SEMDATA)", true}, {"VAZIO(ZERO)", false}, {"VAZIO(DATAINICIAL)", false}, {"VAZIO([])", true},
        // NOT, AND, OR (empty lists give true / false)
        {"NOT(false)", true}, {"NOT(MARCADO)", false}, {"NOT(TEXTO1)", false}, {"NOT(NULO)", true},
        {"AND([])", true}, {"OR([])", false}, {"AND([true, IGUAL(1,1), MARCADO])", true},
        {"AND([true, false])", false}, {"OR([false, NULO, PTIPOPROCESSO])", true}, {"OR([\"false\", 0])", false},
        // IN
        {"IN( PTIPOPROCESSO, [1] )", true}, {"IN(NOME, [\"abc\", 2])", false}, {"IN(NULO, [1, \"\"])", true},
        {"IN(2, [])", false},
        {"true", true}, {"FALSE", false},
    };
    // Defined just before evaluation, so DIFERENTE reads 0 instead of failing on an unknown name.
    r.Definir(QStringLiteral("PTIPOCONTABILIZAR_AUSENTE_NAO_LIDO"), 0);
    for (const Caso &c : casos)
        EXPECT_EQ(TnExpressao(QString::fromUtf8(c.expressao)).AvaliarLogico(r), c.esperado) << c.expressao;
}

TEST_F(Expressao, ValoresEReferencias)
{
    EXPECT_EQ(Av("IF(VAZIO(NOME), \"x\", NOME)"), QVariant(QStringLiteral("Abc")));
    EXPECT_EQ(Av("IF(VAZIO(NULO), ENCARGO)"), QVariant(12.5));
    EXPECT_EQ(Av("IF(false, ENCARGO)"), QVariant(QString()));
    EXPECT_EQ(Av("\"diz \"\"oi\"\"\""), QVariant(QStringLiteral("diz \"oi\"")));
    EXPECT_EQ(Av("-3"), QVariant(qint64(-3)));
    EXPECT_EQ(Av("0.25"), QVariant(0.25));
    EXPECT_EQ(Av("[1, \"a\"]").toList().size(), 2);
    EXPECT_EQ(Av("dataInicial"), QVariant(QDate(2020, 12, 31)));
    EXPECT_FALSE(TnExpressao().Avaliar(r).isValid());
    EXPECT_TRUE(TnExpressao(QStringLiteral("  ")).Vazia());

    const TnExpressao e(QStringLiteral("OR([ NOT( EXTERNO( \"ContarChamadas\" , [ CODIGOEMPRESA ] )), VAZIO (DataInicialExerc), IGUAL(codigoempresa, 1) ])"));
    // Variable names come back upper-cased, once each, in order of first appearance. CODIGOEMPRESA
    // appears twice, and the quoted function name is not a reference.
    EXPECT_EQ(e.Referencias(), (QStringList{"CODIGOEMPRESA", "DATAINICIALEXERC"}));
    // A name the record does not have fails when read.
    EXPECT_THROW(e.Avaliar(r), EnErro);
}

TEST_F(Expressao, ErrosDeSintaxeEFuncoesDesconhecidas)
{
    // Each text must be rejected by the constructor; ADD_FAILURE runs only if construction
    // returns.
    for (const char *texto : {"IGUAL(1)", "IGUAL(1, 2, 3)", "SOMA(1, 2)", "IGUAL(1, 2", "IGUAL(1, 2))", "[1, 2",
                              "\"sem fim", "IF(true)", "AND([true], [false])", "EXTERNO(NOME, [])",
                              "EXTERNO(\"NAOREGISTRADA\", [1])", "IGUAL(1,)", "12abc", "NOME NOME", "#"}) {
        try {
            TnExpressao e{QString::fromUtf8(texto)};
            ADD_FAILURE() << "aceitou " << texto;
        } catch (const EnErro &e) {
            EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Expressão inválida"))) << texto;
        }
    }
}

TEST_F(Expressao, ExternoComCacheESemCache)
{
    // Registered in upper case and called in lower case below.
    FieldExpressionFunctions().RegisterFunction(QStringLiteral("REPLICARCFGGRUPO"), [](const QStringList &a) {
        return a.isEmpty() ? QVariant(QString()) : QVariant(QString(a.first()).replace(QLatin1Char(','), QLatin1Char('.')));
    });
    EXPECT_EQ(Av("IF(VAZIO(NOME), NOME, EXTERNO(\"replicarcfggrupo\" , [\"9,99,999\"]))"), QVariant(QStringLiteral("9.99.999")));
    EXPECT_EQ(Av("EXTERNO(\"REPLICARCFGGRUPO\", [])"), QVariant(QString()));
    FieldExpressionFunctions().UnRegisterFunction(QStringLiteral("REPLICARCFGGRUPO"));

    // Arguments arrive as texts: dates dd/mm/yyyy, numbers in the regional format, booleans 1/0, null empty.
    TnCacheExterno cache;
    EXPECT_EQ(Av("EXTERNO(\"CONTARCHAMADAS\", [DATAINICIAL, ENCARGO, MARCADO, NULO, CodigoEmpresa, NOME, DATAZERO])", &cache),
              QVariant(qint64(1)));
    // Traced per argument: DATAINICIAL gives "31/12/2020", 12.5 gives "12,5", true gives "1", NULO
    // gives empty, CodigoEmpresa gives "1", NOME gives "Abc", DATAZERO gives empty.
    EXPECT_EQ(chamadas, QStringList{QStringLiteral("31/12/2020|12,5|1||1|Abc|")});

    // Cached per (name, argument texts) until the owner clears it; never for EXTERNOSEMCACHE.
    struct Passo { const char *expressao; bool limparAntes; qint64 esperado; int chamadasTotais; };
    // Traced: step 1 calls (count 2). Steps 2 and 3 hit the cache, because function names ignore
    // case and the literal "Abc" gives the same argument text as NOME. Step 4 has other arguments
    // and calls. Step 5 bypasses the cache. Step 6 returns the cached 2 while calls stay 4. Step 7
    // clears first, so it calls again and gets 5.
    const Passo passos[] = {
        {"EXTERNO(\"ContarChamadas\", [NOME])", false, 2, 2},
        {"EXTERNO(\"contarchamadas\", [NOME])", false, 2, 2},
        {"EXTERNO(\"ContarChamadas\", [\"Abc\"])", false, 2, 2},
        {"EXTERNO(\"ContarChamadas\", [NOME, 1])", false, 3, 3},
        {"EXTERNOSEMCACHE(\"ContarChamadas\", [NOME])", false, 4, 4},
        {"EXTERNO(\"ContarChamadas\", [NOME])", false, 2, 4},
        {"EXTERNO(\"ContarChamadas\", [NOME])", true, 5, 5},
    };
    // Emptied so the first step misses despite the call already cached above.
    cache.Limpar();
    for (const Passo &p : passos) {
        if (p.limparAntes)
            cache.Limpar();
        EXPECT_EQ(Av(p.expressao, &cache), QVariant(p.esperado)) << p.expressao;
        EXPECT_EQ(chamadas.size(), p.chamadasTotais) << p.expressao;
    }
    // Without a cache every evaluation calls.
    Av("EXTERNO(\"ContarChamadas\", [NOME])");
    // The sixth call, made with no cache even though the same call is cached above.
    EXPECT_EQ(chamadas.size(), 6);

    // A failure inside a function reaches the caller and is not cached.
    const TnExpressao falha(QStringLiteral("AND([true, EXTERNO(\"FALHAR\", [])])"));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(VexaTest::ErroDe([&] { falha.Avaliar(r, &cache); }), VexaTest::Erro("erro do banco"));
    // AND and OR stop at the deciding element.
    EXPECT_FALSE(TnExpressao(QStringLiteral("AND([false, EXTERNO(\"FALHAR\", [])])")).AvaliarLogico(r));
    EXPECT_TRUE(TnExpressao(QStringLiteral("OR([true, EXTERNO(\"FALHAR\", [])])")).AvaliarLogico(r));
}

TEST_F(Expressao, RegistroDeFuncoesIdempotente)
{
    auto &f = FieldExpressionFunctions();
    f.RegisterFunction(QStringLiteral("Dupla"), [](const QStringList &) { return QVariant(1); });
    // Same name in another case: the second registration replaces the first, so the call below
    // gives 2.
    f.RegisterFunction(QStringLiteral("DUPLA"), [](const QStringList &) { return QVariant(2); });
    EXPECT_TRUE(f.Existe(QStringLiteral("dupla")));
    EXPECT_EQ(f.Chamar(QStringLiteral("Dupla"), {}), QVariant(2));
    f.UnRegisterFunction(QStringLiteral("dupla"));
    EXPECT_FALSE(f.Existe(QStringLiteral("DUPLA")));
    EXPECT_THROW(f.Chamar(QStringLiteral("DUPLA"), {}), EnErro);
    EXPECT_THROW(Av("\"sem\" 1"), EnErro);
    EXPECT_THROW(TnExpressao(QStringLiteral("NOT(NOME)")).Avaliar(r), EnErro); // "Abc" is not a truth value
}

} // namespace
