#include "NesquemaAdministrador.h"
#include "Nsenha.h"
#include "Nutildb.h"
#include "TnMsgTreeLista.h"
#include "VexaTestEsquema.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class VexaJobTeste : public VexaTest::TesteEsquema {
protected:
    struct Resultado {
        int Status;
        QString Saida;
        QString Erros;
    };
    // Runs the program; `senha` goes into VEXA_PASSWORD unless null.
    Resultado Rodar(const QStringList &args, const QString &senha = QString())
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
        p.start(QStringLiteral(VEXA_JOB_PROGRAMA), todos);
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
        {adm + QStringList{"TVexaDPJobExemplo", "pValor=-1"}, admin, 1, "Erro: Valor negativo.\n", ""},
        {adm + QStringList{"TVexaDPJobExemplo", "pValor=99"}, admin, 1, "Erro: Falha no processamento.\n", ""},
        {adm + QStringList{"TVexaDPJobExemplo"}, admin, 1, "Erro: Informe o parâmetro \"Valor\".\n", ""},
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

    const Resultado lista = Rodar({"--user", "admin", "--list"}, admin);
    EXPECT_EQ(lista.Status, 0);
    EXPECT_TRUE(lista.Saida.contains(QStringLiteral("TVexaDPJobExemplo\tUtilitários > Testes > Exemplo\n")))
        << lista.Saida.toStdString();
}

} // namespace
