#include "NesquemaAdministrador.h"
#include "Nutildb.h"
#include "TnMsgTreeLista.h"
#include "VexaTestEsquema.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

class VexaJobTeste : public VexaTest::TesteEsquema {
protected:
    struct Resultado {
        int Status;
        QString Saida;
        QString Erros;
    };
    Resultado Rodar(const QStringList &args, bool comBanco = true)
    {
        QStringList todos;
        if (comBanco)
            todos << QStringLiteral("--db") << Configuracao();
        todos << QStringLiteral("--pacote") << QStringLiteral(VEXA_JOB_PACOTE) << args;
        QProcess p;
        p.start(QStringLiteral(VEXA_JOB_PROGRAMA), todos);
        p.waitForFinished(-1);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
};

TEST_F(VexaJobTeste, ExecutaProcessoPorNomeComoUsuario)
{
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Forte"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO USUARIO (CODIGOUSUARIO, NOMEUSUARIO, ADMINISTRADOR, ATIVO) "
                                              "VALUES (50, 'operador', '0', '1')"));
    struct Caso {
        QStringList Args;
        int Status;
        const char *Saida;      // exact standard output
        const char *Erro;       // part of the error output
    };
    const Caso casos[] = {
        {{"--company", "1", "tvexadpjobexemplo", "pvalor=7", "pTexto=ok"}, 0,
         "Informação: Empresa processada\n  Confirmação: Valor 7 ok\n", ""},
        {{"--company", "1", "TVexaDPJobExemplo", "pValor=-1"}, 1, "Erro: Valor negativo.\n", ""},
        {{"--company", "1", "TVexaDPJobExemplo", "pValor=99"}, 1, "Erro: Falha no processamento.\n", ""},
        {{"--company", "1", "TVexaDPJobExemplo"}, 1, "Erro: Informe o parâmetro \"Valor\".\n", ""},
        {{"--company", "1", "--user", "operador", "TVexaDPJobExemplo", "pValor=1"}, 1, "", "não tem direito"},
        {{"--company", "1", "--user", "ninguem", "TVexaDPJobExemplo", "pValor=1"}, 2, "", "ninguem"},
        {{"--company", "1", "TVexaDPNaoExiste"}, 2, "", "Classe não registrada: TVexaDPNaoExiste"},
        {{"--company", "1", "TVexaDPJobExemplo", "pOutro=1"}, 2, "", "Parâmetro desconhecido"},
        {{"TVexaDPJobExemplo", "pValor=1"}, 2, "", "--company"},
        {{"--company", "x", "TVexaDPJobExemplo"}, 2, "", "--company"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const Resultado r = Rodar(c.Args);
        EXPECT_EQ(r.Status, c.Status) << r.Erros.toStdString();
        EXPECT_EQ(r.Saida, QString::fromUtf8(c.Saida));
        EXPECT_TRUE(r.Erros.contains(QString::fromUtf8(c.Erro))) << r.Erros.toStdString();
    }

    // The right named like the action lets the user run it.
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO USUARIODIREITO (CODIGOUSUARIO, NOMEACAO) "
                                              "VALUES (50, 'actTVexaDPJobExemplo')"));
    EXPECT_EQ(Rodar({"--company", "1", "--user", "OPERADOR", "TVexaDPJobExemplo", "pValor=2"}).Status, 0);

    const Resultado lista = Rodar({"--list"});
    EXPECT_EQ(lista.Status, 0);
    EXPECT_TRUE(lista.Saida.contains(QStringLiteral("TVexaDPJobExemplo\tUtilitários > Testes > Exemplo\n")))
        << lista.Saida.toStdString();
}

// Parameters are set as a user would in the panel (item order, change and exit
// steps); a question becomes a notice or, unanswered, ends the run non-zero.
TEST_F(VexaJobTeste, ParametrosComoNoPainelEPerguntasSemDialogo)
{
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Forte"));
    struct Caso {
        QStringList Args;
        int Status;
        const char *Saida;
    };
    const Caso casos[] = {
        // The exit step of the start loads the end; a typed end, set after it, wins.
        {{"pRegra=aviso", "pMetodo=2", "pDataInicial=01/04/2024"}, 0,
         "Aviso: Prosseguir com o período?\nConfirmação: 01/04/2024 a 31/03/2025, vida 120\n"},
        {{"pDataFinal=31/12/2024", "pRegra=aviso", "pDataInicial=01/04/2024"}, 0,
         "Aviso: Prosseguir com o período?\nConfirmação: 01/04/2024 a 31/12/2024, vida 0\n"},
        // The change step runs before the typed life is set.
        {{"pVida=7", "pMetodo=3", "pRegra=aviso"}, 0, "Aviso: Prosseguir com o período?\nConfirmação:  a , vida 7\n"},
        {{"pRegra=recusa"}, 1, "Erro: Substituir os valores gravados?\n"},
        {{"pRegra=mensagem"}, 1, "Erro: Operação cancelada pelo usuário.\n"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const Resultado r = Rodar(QStringList{"--company", "1", "TVexaDPJobPerguntas"} + c.Args);
        EXPECT_EQ(r.Status, c.Status) << r.Erros.toStdString();
        EXPECT_EQ(r.Saida, QString::fromUtf8(c.Saida));
    }
}

TEST_F(VexaJobTeste, SemAdministradorNaoExecuta)
{
    const auto r = Rodar({"--company", "1", "TVexaDPJobExemplo", "pValor=1"});
    EXPECT_EQ(r.Status, 2);
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("Nenhum administrador"))) << r.Erros.toStdString();
}

} // namespace
