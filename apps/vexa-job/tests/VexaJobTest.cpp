#include "NesquemaAdministrador.h"
#include "NesquemaAtualizacao.h"
#include "Nsenha.h"
#include "Nutildb.h"
#include "TnMsgTreeLista.h"
#include "VexaTestKit.h"
#include "VexaTestEsquema.h"

#include <QFile>
#include <algorithm>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class VexaJobTeste : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Empresa')"));
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB) "
                                                  "VALUES (1, 2, 'Filial', 'Filial')"));
    }

    struct Resultado {
        int Status;
        QString Saida;
        QString Erros;
    };
    // Runs the program; `senha` goes into VEXA_PASSWORD unless null.
    Resultado Rodar(const QStringList &args, const QString &senha = QString(),
                    const QString &programa = QStringLiteral(VEXA_JOB_PROGRAMA))
    {
        QStringList todos{QStringLiteral("--db"), Configuracao(), QStringLiteral("--pacote"),
                          QStringLiteral(VEXA_JOB_PACOTE)};
        todos << args;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(QStringLiteral("VEXA_PASSWORD"));
        if (!senha.isNull())
            ambiente.insert(QStringLiteral("VEXA_PASSWORD"), senha);
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.start(programa, todos);
        p.waitForFinished(-1);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // A file holding `conteudo` with the given permissions.
    QString ArquivoSenha(const char *nome, const QByteArray &conteudo, QFileDevice::Permissions permissoes)
    {
        const QString caminho = FPasta.filePath(QString::fromLatin1(nome));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        f.setPermissions(permissoes);
        return caminho;
    }
    QTemporaryDir FPasta;
};

TEST_F(VexaJobTeste, ExecutaProcessoPorNomeComoUsuarioAutenticado)
{
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Forte"));
    const Nsenha::TSenhaGuardada op = Nsenha::Guardar(QStringLiteral("s3nha-Op"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO USUARIO (CODIGOUSUARIO, NOMEUSUARIO, SENHAHASH, SENHASALT, "
                                              "ADMINISTRADOR, ATIVO) VALUES (50, 'operador', :H, :S, '0', '1'), "
                                              "(51, 'inativo', :H, :S, '1', '0')"),
                               {op.Hash, op.Salt});
    const auto dono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QString arquivoBom = ArquivoSenha("boa", "s3nha-Forte\n", dono);
    const QString arquivoAberto = ArquivoSenha("aberta", "s3nha-Forte\n", dono | QFileDevice::ReadGroup);
    const QString arquivoErrado = ArquivoSenha("errada", "s3nha-forte\r\n", dono);
    const QString admin = QStringLiteral("s3nha-Forte");
    struct Caso {
        QStringList Args;
        QString Senha;          // VEXA_PASSWORD (null: unset)
        int Status;
        const char *Saida;      // exact standard output
        const char *Erro;       // part of the error output
    };
    const QStringList adm{"--user", "admin", "--company", "1"};
    const Caso casos[] = {
        {adm + QStringList{"tvexadpjobexemplo", "pvalor=7", "pTexto=ok"}, admin, 0,
         "Informação: Empresa processada\n  Confirmação: Valor 7 ok\n", ""},
        // A failed run's messages go to stderr.
        {adm + QStringList{"TVexaDPJobExemplo", "pValor=-1"}, admin, 1, "", "Erro: Valor negativo.\n"},
        {adm + QStringList{"TVexaDPJobExemplo", "pValor=99"}, admin, 1, "", "Erro: Falha no processamento.\n"},
        // A required parameter nobody gave is a usage error found before the run.
        {adm + QStringList{"TVexaDPJobExemplo"}, admin, 2, "", "Falta o parâmetro obrigatório pValor (\"Valor\").\n"},
        {adm + QStringList{"TVexaDPNaoExiste"}, admin, 2, "", "Classe não registrada: TVexaDPNaoExiste"},
        {adm + QStringList{"TVexaDPJobExemplo", "pOutro=1"}, admin, 2, "", "Parâmetro desconhecido"},
        {{"--user", "admin", "TVexaDPJobExemplo", "pValor=1"}, admin, 2, "", "--company"},
        {{"--user", "admin", "--company", "x", "TVexaDPJobExemplo"}, admin, 2, "", "--company"},
        // Who runs the job.
        {{"--company", "1", "TVexaDPJobExemplo", "pValor=1"}, admin, 2, "", "Informe o usuário (--user)."},
        {adm + QStringList{"TVexaDPJobExemplo", "pValor=1"}, QString(), 3, "", "VEXA_PASSWORD"},
        {adm + QStringList{"TVexaDPJobExemplo", "pValor=1"}, QStringLiteral("s3nha-forte"), 3, "",
         "Usuário ou senha inválidos."},
        {adm + QStringList{"TVexaDPJobExemplo", "pValor=1"}, QStringLiteral(""), 3, "", "Usuário ou senha inválidos."},
        {{"--user", "ninguem", "--company", "1", "TVexaDPJobExemplo", "pValor=1"}, admin, 3, "",
         "Usuário ou senha inválidos."},
        {{"--user", "inativo", "--company", "1", "TVexaDPJobExemplo", "pValor=1"}, QStringLiteral("s3nha-Op"), 3, "",
         "Usuário ou senha inválidos."},
        {adm + QStringList{"--password-file", arquivoBom, "TVexaDPJobExemplo", "pValor=1"}, QStringLiteral("outra"), 0,
         "Informação: Empresa processada\n  Confirmação: Valor 1 \n", ""},
        {adm + QStringList{"--password-file", arquivoAberto, "TVexaDPJobExemplo", "pValor=1"}, QString(), 3, "",
         "chmod 600"},
        {adm + QStringList{"--password-file", arquivoErrado, "TVexaDPJobExemplo", "pValor=1"}, QString(), 3, "",
         "Usuário ou senha inválidos."},
        {adm + QStringList{"--password-file", FPasta.filePath("nenhum"), "TVexaDPJobExemplo", "pValor=1"}, admin, 3,
         "", "não pode ser lido"},
        // Rights of the class run: checked for the named user.
        {{"--user", "operador", "--company", "1", "TVexaDPJobExemplo", "pValor=1"}, QStringLiteral("s3nha-Op"), 1, "",
         "não tem direito"},
        // A class without a menu action here (the partner queue, in the Vandra edition's menu only) is for
        // administrators: a plain user is refused before anything runs.
        {{"--user", "operador", "--company", "1", "TVexaTransfBaixaBemVandra", "pCodigoEmpresa=1"},
         QStringLiteral("s3nha-Op"), 1, "", "O usuário operador não tem direito de executar TVexaTransfBaixaBemVandra."},
        // A code outside a check list's choices stops the run before anything is read.
        {adm + QStringList{"TVexaTransfBaixaBemVandra", "pTipoRequisicao=1,2"}, admin, 1, "",
         "Erro: Valor inválido para o parâmetro pTipoRequisicao: \"1,2\". Informe códigos separados por \";\" dentre: "
         "2, 1.\n"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const Resultado r = Rodar(c.Args, c.Senha);
        EXPECT_EQ(r.Status, c.Status) << r.Erros.toStdString();
        EXPECT_EQ(r.Saida, QString::fromUtf8(c.Saida));
        EXPECT_TRUE(r.Erros.contains(QString::fromUtf8(c.Erro))) << r.Erros.toStdString();
    }

    // The right named like the action lets the user run it.
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO USUARIODIREITO (CODIGOUSUARIO, NOMEACAO) "
                                              "VALUES (50, 'actTVexaDPJobExemplo')"));
    EXPECT_EQ(Rodar({"--company", "1", "--user", "OPERADOR", "TVexaDPJobExemplo", "pValor=2"}, QStringLiteral("s3nha-Op"))
                  .Status,
              0);
    // A right named like an action this edition's menu does not have opens nothing.
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO USUARIODIREITO (CODIGOUSUARIO, NOMEACAO) "
                                              "VALUES (50, 'actTVexaTransfBaixaBemVandra')"));
    const Resultado fila =
        Rodar({"--company", "1", "--user", "operador", "TVexaTransfBaixaBemVandra"}, QStringLiteral("s3nha-Op"));
    EXPECT_EQ(fila.Status, 1);
    EXPECT_TRUE(fila.Erros.contains(QStringLiteral("não tem direito"))) << fila.Erros.toStdString();

    const Resultado lista = Rodar({"--user", "admin", "--list"}, admin);
    EXPECT_EQ(lista.Status, 0);
    EXPECT_TRUE(lista.Saida.contains(QStringLiteral("TVexaDPJobExemplo\tUtilitários > Testes > Exemplo\n")))
        << lista.Saida.toStdString();
    // The module's classes first, then the suite's; no abstract class, which nothing runs.
    const QStringList linhas = lista.Saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(linhas.isEmpty());
    const auto doModulo = [](const QString &l) { return l.startsWith(QLatin1String("TVexa")); };
    EXPECT_TRUE(std::is_partitioned(linhas.begin(), linhas.end(), doModulo)) << lista.Saida.toStdString();
    EXPECT_TRUE(doModulo(linhas.first()));
    EXPECT_FALSE(doModulo(linhas.last()));
    for (const QString &l : linhas)
        EXPECT_FALSE(l.startsWith(QLatin1String("TVexaDPGerarRazao\t")) || l == QLatin1String("TVexaDPGerarRazao"));
}

// The program people run keeps the full work factor whatever the tests' variable
// says: a login with a hash kept at the tests' factor makes it again in full.
TEST_F(VexaJobTeste, ProgramaEntregueIgnoraAsIteracoesDeTeste)
{
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Forte"));
    const auto hash = [] {
        return Nutildb::ConsultarSQL(QStringLiteral("select SENHAHASH from USUARIO where NOMEUSUARIO = 'admin'"))
            .Linhas.value(0)
            .value(0)
            .toString()
            .section(QLatin1Char('$'), 0, 1);
    };
    const QString deTeste = QStringLiteral("PBKDF2-SHA256$%1").arg(Nsenha::Iteracoes());
    ASSERT_EQ(hash(), deTeste);
    const QStringList args{"--user", "admin", "--company", "1", "TVexaDPJobExemplo", "pValor=1"};
    EXPECT_EQ(Rodar(args, QStringLiteral("s3nha-Forte")).Status, 0);
    EXPECT_EQ(hash(), deTeste);
    const Resultado r = Rodar(args, QStringLiteral("s3nha-Forte"), QStringLiteral(VEXA_JOB_ENTREGUE));
    EXPECT_EQ(r.Status, 0) << r.Erros.toStdString();
    EXPECT_EQ(hash(), QStringLiteral("PBKDF2-SHA256$600000"));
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
        const Resultado r = Rodar(QStringList{"--user", "admin", "--company", "1", "TVexaDPJobPerguntas"} + c.Args,
                                  QStringLiteral("s3nha-Forte"));
        EXPECT_EQ(r.Status, c.Status) << r.Erros.toStdString();
        // A failed run's messages go to stderr.
        if (c.Status == 0)
            EXPECT_EQ(r.Saida, QString::fromUtf8(c.Saida));
        else
            EXPECT_TRUE(r.Erros.contains(QString::fromUtf8(c.Saida))) << r.Erros.toStdString();
    }
}

// Options and parameters that name nothing, or are given twice, are refused
// before anything runs; --help prints the usage.
TEST_F(VexaJobTeste, RecusaOpcoesEParametrosQueNadaIndicam)
{
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Forte"));
    struct Caso {
        QStringList Args;
        int Status;
        const char *Erro;   // part of the error output; empty: the run's stdout is checked
    };
    const QStringList adm{"--user", "admin"};
    const QStringList sel = adm + QStringList{"--company", "1", "TVexaDPJobSelecao"};
    const Caso casos[] = {
        {adm + QStringList{"--company", "999", "TVexaDPJobExemplo", "pValor=1"}, 2, "Empresa não cadastrada (--company): 999"},
        // --list and --describe need no company, but refuse one a run would refuse.
        {adm + QStringList{"--company", "9", "--list"}, 2, "Empresa não cadastrada (--company): 9"},
        {adm + QStringList{"--company", "9", "--describe", "TVexaDPJobExemplo"}, 2,
         "Empresa não cadastrada (--company): 9"},
        {adm + QStringList{"--company", "99999999999999999999", "TVexaDPJobExemplo", "pValor=1"}, 2,
         "Valor inválido para --company"},
        {adm + QStringList{"--company", "1", "--branch", "7", "TVexaDPJobExemplo", "pValor=1"}, 2,
         "Estabelecimento 7 não cadastrado na empresa 1 (--branch)."},
        {adm + QStringList{"--company", "1", "--company=1", "TVexaDPJobExemplo", "pValor=1"}, 2,
         "Opção informada mais de uma vez: --company"},
        {adm + QStringList{"--company", "1", "TVexaDPJobExemplo", "pValor=1", "pvalor=2"}, 2,
         "Parâmetro informado mais de uma vez: pvalor"},
        // The run's company is --company's: another one, or a value that names none, is refused.
        {sel + QStringList{"pCodigoEmpresa=abc", "pCodigoBem=1"}, 2,
         "O parâmetro pCodigoEmpresa=abc não é a empresa de --company (1)"},
        {sel + QStringList{"pCodigoEmpresa=1.5", "pCodigoBem=1"}, 2, "pCodigoEmpresa=1.5 não é a empresa de --company (1)"},
        {sel + QStringList{"pCodigoEmpresa=2", "pCodigoBem=1"}, 2, "pCodigoEmpresa=2 não é a empresa de --company (1)"},
        {sel + QStringList{"pCodigoEmpresa=99999999999999999999", "pCodigoBem=1"}, 2, "não é a empresa de --company (1)"},
        {sel + QStringList{"pCodigoEmpresa=1", "pCodigoEstab=3", "pCodigoBem=1"}, 2,
         "O parâmetro \"Estabelecimento\" não indica um estabelecimento cadastrado: 3"},
        {sel + QStringList{"pCodigoEmpresa=1", "pCodigoBem=;"}, 1, "Informe o parâmetro \"Bens\"."},
        {sel + QStringList{"pCodigoEmpresa=1", "pCodigoBem= ; ;"}, 1, "Informe o parâmetro \"Bens\"."},
        {sel + QStringList{"pCodigoEmpresa=1", "pCodigoEstab=2", "pCodigoBem=1..5"}, 0, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const Resultado r = Rodar(c.Args, QStringLiteral("s3nha-Forte"));
        EXPECT_EQ(r.Status, c.Status) << r.Erros.toStdString();
        EXPECT_TRUE(r.Erros.contains(QString::fromUtf8(c.Erro))) << r.Erros.toStdString();
        if (c.Status == 0)
            EXPECT_EQ(r.Saida, QStringLiteral("Informação: 1 2 1..5\n"));
        else
            EXPECT_EQ(r.Saida, QString());
    }
    const Resultado ajuda = Rodar({"--help"});
    EXPECT_EQ(ajuda.Status, 0);
    EXPECT_TRUE(ajuda.Saida.startsWith(QStringLiteral("Uso: vexa-job"))) << ajuda.Saida.toStdString();
}

// A parameter naming the one company a run works on takes --company's when
// absent and must equal it; a parameter of several companies is the process's.
TEST_F(VexaJobTeste, EmpresaDoParametroEDeCompany)
{
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Forte"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (2, 'Outra')"));
    struct Caso {
        QStringList Args;
        int Status;
        const char *Saida;   // stdout, or a part of stderr when the run is refused
    };
    const Caso casos[] = {
        {{"--company", "2", "TVexaDPJobSelecao", "pCodigoBem=4"}, 0, "Informação: 2  4\n"},
        {{"--company", "2", "TVexaDPJobSelecao", "pcodigoempresa= 2 ", "pCodigoBem=4"}, 0, "Informação:  2   4\n"},
        {{"--company", "1", "TVexaDPJobSelecao", "pCodigoEmpresa=2", "pCodigoBem=4"}, 2,
         "O parâmetro pCodigoEmpresa=2 não é a empresa de --company (1): informe a mesma empresa nos dois ou omita "
         "pCodigoEmpresa.\n"},
        {{"--company", "1", "TVexaDPJobEmpresas", "pCodigoEmpresa=1;2"}, 0, "Informação: 1;2\n"},
        {{"--company", "1", "TVexaDPJobEmpresas", "pCodigoEmpresa=2"}, 0, "Informação: 2\n"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const Resultado r = Rodar(QStringList{"--user", "admin"} + c.Args, QStringLiteral("s3nha-Forte"));
        EXPECT_EQ(r.Status, c.Status) << r.Erros.toStdString();
        if (c.Status == 0) {
            EXPECT_EQ(r.Saida, QString::fromUtf8(c.Saida));
        } else {
            EXPECT_TRUE(r.Erros.contains(QString::fromUtf8(c.Saida))) << r.Erros.toStdString();
            EXPECT_EQ(r.Saida, QString());
        }
    }
}

// --describe gives what a run takes: each parameter's caption, type and format,
// whether required, its default and accepted codes, the company rule, and what
// the panel's hint says of it (the comparison's initial period, only shown).
TEST_F(VexaJobTeste, DescreveOsParametrosDaClasse)
{
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Forte"));
    for (const auto &[classe, esperado] : {std::pair{"TVexaDPContabilizarBem", "esperado/descrever-contabilizar-bem.txt"},
                                           std::pair{"TVexaDPComparativoDepreciacoes", "esperado/descrever-comparativo.txt"}}) {
        SCOPED_TRACE(classe);
        const Resultado r = Rodar({"--user", "admin", "--describe", classe}, QStringLiteral("s3nha-Forte"));
        EXPECT_EQ(r.Status, 0) << r.Erros.toStdString();
        VexaTest::ConferirTexto(QLatin1String(esperado), r.Saida);
    }
    const Resultado desconhecida = Rodar({"--user", "admin", "--describe", "TVexaDPNaoExiste"}, QStringLiteral("s3nha-Forte"));
    EXPECT_EQ(desconhecida.Status, 2);
    EXPECT_TRUE(desconhecida.Erros.contains(QStringLiteral("Classe não registrada: TVexaDPNaoExiste")));
}

// With --progress the run's messages reach stderr as they are added, the
// summary following as without it; --yes answers "Sim", saying so.
TEST_F(VexaJobTeste, ProgressoEPerguntasRespondidas)
{
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Forte"));
    const QStringList adm{"--user", "admin", "--company", "1"};
    const Resultado progresso = Rodar(adm + QStringList{"--progress", "TVexaDPJobExemplo", "pValor=3"},
                                      QStringLiteral("s3nha-Forte"));
    EXPECT_EQ(progresso.Status, 0) << progresso.Erros.toStdString();
    EXPECT_EQ(progresso.Erros, QStringLiteral("Informação: Empresa processada\n  Confirmação: Valor 3 \n"));
    EXPECT_EQ(progresso.Saida, progresso.Erros);

    struct Caso {
        QStringList Args;
        int Status;
        const char *Saida;
        const char *Erro;
    };
    const Caso casos[] = {
        {{"TVexaDPJobPerguntas", "pRegra=recusa"}, 1, "",
         "Erro: Substituir os valores gravados?\nPergunta respondida \"Não\": use --yes para responder \"Sim\".\n"},
        // A run that reports its own error: the question is named beside it.
        {{"TVexaDPJobPerguntas", "pRegra=mensagem"}, 1, "",
         "Erro: Operação cancelada pelo usuário.\nPergunta: Substituir os valores gravados?\nPergunta respondida "
         "\"Não\": use --yes para responder \"Sim\".\n"},
        {{"--yes", "TVexaDPJobPerguntas", "pRegra=recusa"}, 0,
         "Informação: Pergunta: Substituir os valores gravados? Resposta: Sim\nConfirmação:  a , vida 0\n", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const Resultado r = Rodar(adm + c.Args, QStringLiteral("s3nha-Forte"));
        EXPECT_EQ(r.Status, c.Status) << r.Erros.toStdString();
        EXPECT_EQ(r.Saida, QString::fromUtf8(c.Saida));
        EXPECT_EQ(r.Erros, QString::fromUtf8(c.Erro));
    }
}

// vexa-job runs only on a database of this program's schema version.
TEST_F(VexaJobTeste, RecusaBancoSemEsquemaOuDeOutraVersao)
{
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Forte"));
    const int atual = NesquemaAtualizacao::VersaoAtual();
    struct Caso {
        const char *sql;   // run before
        const char *erro;
    };
    const Caso casos[] = {
        {"UPDATE VERSAOESQUEMA SET VERSAO = VERSAO + 1000 WHERE VERSAO = :V", "mais nova que a deste programa"},
        {"UPDATE VERSAOESQUEMA SET VERSAO = :V - 1 WHERE VERSAO > :V", "mais antiga que a deste programa"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.erro);
        Nutildb::ExecutarSQLDireto(QString::fromUtf8(c.sql), {atual});
        const Resultado r = Rodar({"--user", "admin", "--company", "1", "TVexaDPJobExemplo", "pValor=1"},
                                  QStringLiteral("s3nha-Forte"));
        EXPECT_NE(r.Status, 0);
        EXPECT_EQ(r.Saida, QString());
        EXPECT_TRUE(r.Erros.contains(QString::fromUtf8(c.erro))) << r.Erros.toStdString();
    }
    const Resultado antiga = Rodar({"--user", "admin", "--list"}, QStringLiteral("s3nha-Forte"));
    EXPECT_TRUE(antiga.Erros.contains(QStringLiteral("versão %1 do esquema").arg(atual - 1))) << antiga.Erros.toStdString();
    EXPECT_TRUE(antiga.Erros.contains(QStringLiteral("(%1): atualize-o com vexa-db upgrade").arg(atual)));
}

// --pdf and --csv write the class's report after a successful run: the one it
// names, else a grid process's grid. A class without one is refused before it
// runs; a failed run writes no file.
TEST_F(VexaJobTeste, GravaORelatorioDaClasseDepoisDeUmaExecucaoSemErro)
{
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Forte"));
    const QStringList adm{"--user", "admin", "--company", "1"};
    const QString pdf = FPasta.filePath(QStringLiteral("grade.pdf"));
    const QString csvGrade = FPasta.filePath(QStringLiteral("grade.csv"));
    const QString csv = FPasta.filePath(QStringLiteral("relatorio.csv"));

    const Resultado grade = Rodar(adm + QStringList{"--pdf", pdf, "--csv", csvGrade, "TVexaDPJobGrade"},
                                  QStringLiteral("s3nha-Forte"));
    EXPECT_EQ(grade.Status, 0) << grade.Erros.toStdString();
    EXPECT_EQ(grade.Saida, QStringLiteral("Arquivo gravado: %1\nArquivo gravado: %2\n").arg(pdf, csvGrade));
    // One page with the panel's caption and the grid's rows.
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(-1));
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    for (const char *pedaco : {"Grade de Teste", "Grupo", "Item", "Total Geral", "Página 1 de 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(pedaco))) << pedaco << "\n" << t.toStdString();
    VexaTest::ConferirArquivo(QStringLiteral("esperado/grade.csv"), csvGrade);

    // The named report: its columns in its order, without the extension given.
    const Resultado nomeado = Rodar(adm + QStringList{"--csv", FPasta.filePath(QStringLiteral("relatorio")),
                                                      "TVexaDPJobRelatorio", "pValor=2"},
                                    QStringLiteral("s3nha-Forte"));
    EXPECT_EQ(nomeado.Status, 0) << nomeado.Erros.toStdString();
    EXPECT_EQ(nomeado.Saida, QStringLiteral("Arquivo gravado: %1\n").arg(csv));
    VexaTest::ConferirArquivo(QStringLiteral("esperado/relatorio.csv"), csv);

    struct Caso {
        QStringList Args;
        int Status;
        const char *Erro;
    };
    const QString falta = FPasta.filePath(QStringLiteral("falta.pdf"));
    const Caso casos[] = {
        {{"--pdf", falta, "TVexaDPJobExemplo", "pValor=1"}, 2,
         "A classe TVexaDPJobExemplo não tem relatório (--pdf, --csv)."},
        {{"--csv", falta, "TVexaDPJobExemplo", "pValor=99"}, 2, "não tem relatório"},
        {{"--pdf", falta, "--csv", falta, "TVexaDPJobRelatorio", "pValor=99"}, 1, "Falha no processamento."},
        {{"--pdf", FPasta.filePath(QStringLiteral("pasta/que/falta.pdf")), "TVexaDPJobRelatorio", "pValor=1"}, 1,
         "Não foi possível gravar o arquivo"},
        // A file not written is not announced.
        {{"--csv", FPasta.filePath(QStringLiteral("pasta/que/falta.csv")), "TVexaDPJobRelatorio", "pValor=1"}, 1,
         "pasta/que/falta.csv"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const Resultado r = Rodar(adm + c.Args, QStringLiteral("s3nha-Forte"));
        EXPECT_EQ(r.Status, c.Status) << r.Erros.toStdString();
        EXPECT_TRUE(r.Erros.contains(QString::fromUtf8(c.Erro))) << r.Erros.toStdString();
        EXPECT_EQ(r.Saida, QString());
        EXPECT_FALSE(QFile::exists(falta));
        EXPECT_FALSE(QFile::exists(falta + QStringLiteral(".csv")));
    }
    const Resultado lista = Rodar({"--user", "admin", "--list", "--pdf", falta}, QStringLiteral("s3nha-Forte"));
    EXPECT_EQ(lista.Status, 2);
    EXPECT_TRUE(lista.Erros.contains(QStringLiteral("--pdf e --csv não se aplicam a --list."))) << lista.Erros.toStdString();
}

} // namespace
