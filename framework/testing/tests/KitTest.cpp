// The test kit: values written alike on both engines, expected errors, the
// comparison with expected files and its rewrite.

#include "Abort.h"
#include "EnField.h"
#include "EnParam.h"
#include "VexaTestAmbiente.h"
#include "VexaTestBanco.h"
#include "VexaTestKit.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// Adds nothing to TesteBanco, so the TEST_F cases below run under the name Kit with its database.
class Kit : public TesteBanco {};

TEST_F(Kit, ValoresEscritosIgualNosDoisMotores)
{
    Sql("create table T (C integer, N numeric(15,2), F double precision, D date, H timestamp, X varchar(10))");
    // Values bind by position to :C through :X. 0.1 + 0.2 is not exactly 0.3 as a double, yet the
    // expected row shows 0.3, and the "|" inside "á|b" is written as it stands.
    Sql("insert into T values (:C, :N, :F, :D, :H, :X)", {1, 1000.5, 0.1 + 0.2, D(29, 2, 2024), DH(1, 3, 2024, 8, 5, 9), "á|b"});
    // These are literal values: 12.00 comes back as 12, -0.0000001 as 0, nulls as "null" and the
    // empty string as nothing after the last "|".
    Sql("insert into T values (2, 12.00, -0.0000001, null, null, '')");
    EXPECT_EQ(Linhas("select * from T order by C"),
              "1|1000.5|0.3|2024-02-29|2024-03-01 08:05:09|á|b\n"
              "2|12|0|null|null|");
    EXPECT_EQ(Valor("select count(*) from T").toInt(), 2);
    // With no row, Valor gives an invalid QVariant rather than zero.
    EXPECT_FALSE(Valor("select C from T where C = 3").isValid());
    // Sql gives the number of rows changed, and both rows match.
    EXPECT_EQ(Sql("update T set C = C + 10"), 2);
}

TEST(KitErros, OQueAChamadaLevantou)
{
    struct Caso {
        std::function<void()> Acao;
        TErro Esperado;
    };
    const Caso casos[] = {
        {[] {}, SemErro},
        {[] { throw EnErro("Falhou."); }, Erro("Falhou.")},
        {[] { throw EnField("VALOR", "Informe o valor."); }, Erro("Informe o valor.", "VALOR")},
        {[] { throw EnParam("pData", "Data inválida."); }, Erro("Data inválida.", "pData")},
        {[] { Abort(); }, Abortado()},
        {[] { throw std::runtime_error("x"); }, Erro("x")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ErroDe(c.Acao), c.Esperado);
    // A different field or message is a different error.
    EXPECT_NE(ErroDe([] { throw EnField("VALOR", "m"); }), Erro("m"));
    // Messages compare exactly, so a trailing period makes them differ.
    EXPECT_NE(ErroDe([] { throw EnErro("m"); }), Erro("m."));
    EXPECT_NE(ErroDe([] { Abort(); }), SemErro);
    // The class asked for, or the message marked.
    EXPECT_EQ(ErroDe<EnField>([] { throw EnField("VALOR", "m"); }), Erro("m", "VALOR"));
    // Another exception class under ErroDe<EnField> keeps its message, prefixed "(outro tipo) ".
    EXPECT_EQ(ErroDe<EnField>([] { throw EnErro("m"); }), Erro("(outro tipo) m"));
    EXPECT_EQ(ErroDe<EnField>([] {}), SemErro);
}

TEST(KitEsperados, DiferencasMostramSoAsLinhasTrocadasComContexto)
{
    EXPECT_EQ(Diferencas("a\nb\nc\nd\ne\nf", "a\nb\nc\nX\ne\nf\ng"),
              "@@ linha 2\n  b\n  c\n- d\n+ X\n  e\n  f\n+ g");
}

TEST(KitEsperados, ComparaReescreveEApontaArquivosAMais)
{
    const QDir pasta(PastaTemporaria());
    const QString esperado = pasta.filePath("esperado/um.txt");
    QDir(pasta.filePath("obtido/sub")).mkpath(".");
    auto gravar = [](const QString &caminho, const QByteArray &bytes) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // These bytes are not valid UTF-8. The failure below shows them as "café\r", read as
    // Windows-1252 with the carriage return escaped.
    gravar(pasta.filePath("obtido/sub/b.txt"), "caf\xe9\r\n");   // Windows-1252

    EXPECT_NONFATAL_FAILURE(ConferirTexto(esperado, "linha\n"), "Arquivo esperado ausente");
    EXPECT_NONFATAL_FAILURE(ConferirPasta(pasta.filePath("esperado/p"), pasta.filePath("obtido")), "café\\r");

    // While this is set, ConferirTexto and ConferirPasta write the expected files instead of
    // reporting them missing.
    qputenv("VEXA_ATUALIZAR_ESPERADOS", "1");
    ConferirTexto(esperado, "linha\n");
    ConferirPasta(pasta.filePath("esperado/p"), pasta.filePath("obtido"));
    qunsetenv("VEXA_ATUALIZAR_ESPERADOS");

    // Nothing is reported, because the files just written match.
    ConferirTexto(esperado, "linha\n");
    ConferirPasta(pasta.filePath("esperado/p"), pasta.filePath("obtido"));
    EXPECT_NONFATAL_FAILURE(ConferirTexto(esperado, "outra\n"), "- linha\n+ outra");
    // An obtained file with no expected counterpart is reported as "Arquivo esperado ausente".
    gravar(pasta.filePath("obtido/c.txt"), "novo");
    EXPECT_NONFATAL_FAILURE(ConferirPasta(pasta.filePath("esperado/p"), pasta.filePath("obtido")),
                            "Arquivo esperado ausente");
    // With the obtained files gone, the expected file left over is reported as not written.
    QFile::remove(pasta.filePath("obtido/sub/b.txt"));
    QFile::remove(pasta.filePath("obtido/c.txt"));
    EXPECT_NONFATAL_FAILURE(ConferirPasta(pasta.filePath("esperado/p"), pasta.filePath("obtido")),
                            "Arquivo esperado não gravado");
}

} // namespace
