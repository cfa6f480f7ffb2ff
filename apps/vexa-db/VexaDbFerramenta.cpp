/*
 * Implements the vexa-db command line. Executar parses the options with QCommandLineParser,
 * settles the database setting (--db, else VEXA_DB) and where the administrator's password comes
 * from, then hands off to one of four command functions, each opening its own TnDMConexao. Create
 * is the only path that builds anything: on PostgreSQL it may first create the missing database
 * through the server's maintenance database, then it creates the schema when the version read is 0
 * and adds the first administrator. Executar catches every EnErro a command throws, prints it and
 * returns 1; usage errors give 2.
 */
#include "VexaDbFerramenta.h"

#include "EnErro.h"
#include "NlinhaComando.h"
#include "NesquemaAdministrador.h"
#include "NesquemaAtualizacao.h"
#include "NesquemaDemo.h"
#include "Nsenha.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"
#include "VexaVersion.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTextStream>
#include <memory>
#include <optional>

namespace VexaDbFerramenta {

namespace {

// Help text shown by --help; Executar fills %1 with NesquemaAdministrador::NomeAdministrador().
const QString Descricao = QStringLiteral(
    "Comandos:\n"
    "  create    cria o banco de dados (no PostgreSQL, também o banco que faltar) com o esquema\n"
    "            e o primeiro administrador (\"%1\"); num banco com esquema e sem usuários,\n"
    "            só acrescenta o administrador\n"
    "  upgrade   atualiza o esquema de um banco existente para a versão deste programa\n"
    "  demo      carrega os dados de demonstração num banco criado e vazio\n"
    "  version   mostra a versão do programa e a do esquema do banco\n"
    "A senha do administrador vem de VEXA_ADMIN_PASSWORD, de --admin-password-file ou de\n"
    "--generate-admin-password; nunca da linha de comando.");

// Where the administrator's password comes from; empty when nothing gives one.
struct TOrigemSenha {
    // The password given by the environment or a file; left empty when Gerada is set.
    QString Senha;
    // Set by --generate-admin-password; the password itself is drawn only in
    // AdicionarAdministrador, once the schema is ready.
    bool Gerada = false;
    // True for a generated password or a non-empty given one, so an empty VEXA_ADMIN_PASSWORD
    // counts as no password.
    bool Existe() const { return Gerada || !Senha.isEmpty(); }
};

// Used by each refusal for lack of a password, so every one of them names all three sources.
QString MensagemSemSenha()
{
    return QStringLiteral("Informe a senha do administrador em VEXA_ADMIN_PASSWORD ou num arquivo só do dono "
                          "(--admin-password-file), ou peça uma senha aleatória com --generate-admin-password: não "
                          "há senha padrão.");
}

// The database named by a PostgreSQL setting ("dbname=..."), and the same setting
// pointed at the server's maintenance database.
struct TBancoPostgreSQL {
    QString Nome;
    QString ConfiguracaoManutencao;
};

// Works on the text after the 9-character "postgres:" prefix. The regex wants dbname= at the start
// or after whitespace, and takes either a single-quoted value (backslash escapes allowed) or the
// run of non-space characters. For "postgres:host=h dbname=vexa user=u" it gives Nome "vexa" and
// "postgres:host=h dbname=postgres user=u"; without a dbname it gives nullopt.
std::optional<TBancoPostgreSQL> LerBancoPostgreSQL(const QString &configuracao)
{
    static const QRegularExpression dbname(QStringLiteral("(^|\\s)dbname=('(?:[^'\\\\]|\\\\.)*'|\\S+)"));
    const QString texto = configuracao.mid(int(qstrlen("postgres:")));
    const QRegularExpressionMatch m = dbname.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    QString nome = m.captured(2);
    // A quoted value loses only its outer quotes; escapes inside stay as written, so dbname='a b'
    // yields a b.
    if (nome.startsWith(QLatin1Char('\'')))
        nome = nome.mid(1, nome.size() - 2);
    QString manutencao = texto;
    // The value is replaced by its captured position, quotes included, so a host or user that
    // happens to contain the same name is left untouched.
    manutencao.replace(m.capturedStart(2), m.capturedLength(2), QStringLiteral("postgres"));
    return TBancoPostgreSQL{nome, QStringLiteral("postgres:") + manutencao};
}

// Creates the database of a PostgreSQL setting when the server lacks it. Gives
// false when it already existed. The name enters the statement only after it was
// checked to be a plain lower-case identifier (a CREATE DATABASE takes no
// parameters).
bool CriarBancoPostgreSQLSeFaltar(const QString &configuracao, const TOrigemSenha &senha, QTextStream &saida)
{
    const std::optional<TBancoPostgreSQL> banco = LerBancoPostgreSQL(configuracao);
    if (!banco)
        throw EnErro(QStringLiteral("A configuração do PostgreSQL não informa o banco (dbname=...)."));
    std::unique_ptr<TnDMConexao> manutencao;
    try {
        manutencao = std::make_unique<TnDMConexao>(banco->ConfiguracaoManutencao);
    } catch (const EnErro &) {
        return false;   // no access to the server's own database: the named one must exist
    }
    // Here the name is bound as a parameter; only the CREATE below has to splice it into the
    // statement text.
    const TResultadoSQL r =
        SqlExecucao::TComando(*manutencao, QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :NOME"))
            .Consultar({banco->Nome});
    // A count above zero means the server already has the database: nothing is created and the
    // name is not validated.
    if (r.Linhas.at(0).at(0).toLongLong() > 0)
        return false;
    // One leading letter or underscore plus up to 62 more gives at most 63 characters,
    // PostgreSQL's identifier limit; upper case, hyphens and quotes fail, so "Banco-Invalido"
    // throws.
    static const QRegularExpression identificador(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!identificador.match(banco->Nome).hasMatch())
        throw EnErro(QStringLiteral("Nome de banco inválido para criação: \"%1\". Use letras minúsculas, dígitos e _.")
                         .arg(banco->Nome));
    if (!senha.Existe())
        throw EnErro(MensagemSemSenha());   // a new database needs its administrator
    // template0 is the template that accepts an encoding and locale other than the defaults; the
    // test reads datcollate back as "C".
    manutencao->Executar(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8' "
                                        "TEMPLATE template0")
                             .arg(banco->Nome));
    saida << QStringLiteral("Banco de dados %1 criado no servidor PostgreSQL.").arg(banco->Nome) << Qt::endl;
    return true;
}

// Draws a generated password only now and stores the administrator through NesquemaAdministrador.
// The password is echoed only when it was generated; one from the environment or a file is never
// written to saida.
void AdicionarAdministrador(TnDMConexao &conexao, const TOrigemSenha &origem, QTextStream &saida)
{
    const QString senha = origem.Gerada ? Nsenha::GerarSenhaAleatoria() : origem.Senha;
    const QString nome = NesquemaAdministrador::NomeAdministrador();
    NesquemaAdministrador::CriarAdministrador(conexao, nome, senha);
    saida << QStringLiteral("Administrador \"%1\" criado.").arg(nome) << Qt::endl;
    if (origem.Gerada)
        saida << QStringLiteral("Senha gerada para \"%1\" (anote-a, ela não será mostrada de novo): %2").arg(nome, senha)
              << Qt::endl;
}

// A password that fails ValidarNovaSenha throws before any connection is made, e.g. the
// 7-character "Abc-123". Without a password the result is 1, unless the database already has
// schema and users. With schema and users the result is 0 and nothing changes. Otherwise the
// schema is created when the version is 0, and the administrator is added.
int Create(const QString &configuracao, const TOrigemSenha &senha, QTextStream &saida, QTextStream &erros)
{
    // Only a supplied password is validated; a generated one is not checked here.
    if (!senha.Gerada && !senha.Senha.isEmpty())
        Nsenha::ValidarNovaSenha(senha.Senha);   // before anything is created
    if (!senha.Existe()) {
        // Without a password only a database that needs nothing passes: nothing
        // is created, not even an empty file.
        try {
            // Opened without TAberturaBanco::Criar, so a missing SQLite file is not made (the test
            // checks the file stays absent). Any EnErro from opening or reading falls through to
            // the refusal.
            TnDMConexao conexao(configuracao);
            const int versao = NesquemaAtualizacao::VersaoDoBanco(conexao);
            if (versao != 0 && NesquemaAdministrador::ExisteUsuario(conexao)) {
                saida << QStringLiteral("O banco de dados já tem o esquema (versão %1) e usuários; nada foi alterado.")
                             .arg(versao)
                      << Qt::endl;
                return 0;
            }
        } catch (const EnErro &) {
        }
        erros << MensagemSemSenha() << Qt::endl;
        return 1;
    }
    // Runs before the connection below is opened, so that connection can reach a database this
    // call just created; the returned flag is not used.
    if (configuracao.startsWith(QLatin1String("postgres:")))
        CriarBancoPostgreSQLSeFaltar(configuracao, senha, saida);
    // TAberturaBanco::Criar lets the open make a new database, such as a new SQLite file, which
    // the test then finds on disk.
    TnDMConexao conexao(configuracao, TAberturaBanco::Criar);
    const int versao = NesquemaAtualizacao::VersaoDoBanco(conexao);
    // A second run on the same database ends here with 0, no schema change and no second
    // administrator; the test expects one USUARIO row.
    if (versao != 0 && NesquemaAdministrador::ExisteUsuario(conexao)) {
        saida << QStringLiteral("O banco de dados já tem o esquema (versão %1) e usuários; nada foi alterado.").arg(versao)
              << Qt::endl;
        return 0;
    }
    if (!senha.Existe()) {
        erros << MensagemSemSenha() << Qt::endl;
        return 1;
    }
    // Version 0 means no schema. A schema without users skips this step and only gains the
    // administrator.
    if (versao == 0) {
        NesquemaAtualizacao::Criar(conexao);
        saida << QStringLiteral("Esquema criado (versão %1).").arg(NesquemaAtualizacao::VersaoAtual()) << Qt::endl;
    }
    AdicionarAdministrador(conexao, senha, saida);
    return 0;
}

// Refuses with 1 when VersaoDoBanco reads 0. A zero result from Atualizar is reported as already
// current, together with the version read before.
int Upgrade(const QString &configuracao, QTextStream &saida, QTextStream &erros)
{
    TnDMConexao conexao(configuracao);
    const int antes = NesquemaAtualizacao::VersaoDoBanco(conexao);
    if (antes == 0) {
        erros << QStringLiteral("O banco de dados não tem o esquema: use create.") << Qt::endl;
        return 1;
    }
    if (NesquemaAtualizacao::Atualizar(conexao) == 0)
        saida << QStringLiteral("O esquema já está na versão atual (%1).").arg(antes) << Qt::endl;
    else
        saida << QStringLiteral("Esquema atualizado da versão %1 para a %2.").arg(antes).arg(NesquemaAtualizacao::VersaoAtual())
              << Qt::endl;
    return 0;
}

// VerificarVersao guards the load, so a database without the current schema throws and Executar
// returns 1; the test also expects a second load to fail.
int Demo(const QString &configuracao, QTextStream &saida)
{
    TnDMConexao conexao(configuracao);
    NesquemaAtualizacao::VerificarVersao(conexao);
    NesquemaDemo::Carregar(conexao);
    saida << QStringLiteral("Dados de demonstração carregados. Linhas por tabela:") << Qt::endl;
    for (const auto &[tabela, linhas] : NesquemaDemo::Contagens(conexao))
        saida << QStringLiteral("  %1 %2").arg(tabela, -28).arg(linhas) << Qt::endl;
    return 0;
}

// Prints the program and schema versions before opening, so they appear even when the open fails.
// SomenteLeitura lets it read a file its user may not write.
int Version(const QString &configuracao, QTextStream &saida)
{
    saida << QStringLiteral("vexa-db %1, esquema versão %2").arg(QStringLiteral(VEXA_VERSION)).arg(NesquemaAtualizacao::VersaoAtual())
          << Qt::endl;
    TnDMConexao conexao(configuracao, TAberturaBanco::SomenteLeitura);
    const int versao = NesquemaAtualizacao::VersaoDoBanco(conexao);
    if (versao == 0)
        saida << QStringLiteral("Banco de dados sem esquema.") << Qt::endl;
    else
        saida << QStringLiteral("Banco de dados no esquema versão %1.").arg(versao) << Qt::endl;
    return 0;
}

} // namespace

// Checks run in this order: parse, --help, --version, repeated options, exactly one command, a
// database setting, a single password source; only then does a command run. An unknown command is
// rejected last, after the try block, and opens no connection.
int Executar(const QStringList &args, QTextStream &saida, QTextStream &erros)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Descricao.arg(NesquemaAdministrador::NomeAdministrador()));
    // ParseAsOptions keeps options written after the command, as in "create
    // --generate-admin-password", from being taken as more commands.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("sqlite:ARQUIVO ou postgres:host=... dbname=... user=... (sem --db, "
                                               "vale VEXA_DB)"),
                                QStringLiteral("BANCO"));
    const QCommandLineOption arquivoSenha(QStringLiteral("admin-password-file"),
                                          QStringLiteral("a senha do administrador na primeira linha de ARQUIVO, "
                                                         "legível só pelo dono (chmod 600)"),
                                          QStringLiteral("ARQUIVO"));
    const QCommandLineOption gerarSenha(QStringLiteral("generate-admin-password"),
                                        QStringLiteral("gera uma senha aleatória e a mostra uma única vez"));
    const QCommandLineOption versao(QStringLiteral("version"), QStringLiteral("mostra a versão do programa"));
    const QCommandLineOption ajuda(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("mostra esta ajuda"));
    parser.addOptions({db, arquivoSenha, gerarSenha, versao, ajuda});
    parser.addPositionalArgument(QStringLiteral("COMANDO"), QStringLiteral("create, upgrade, demo ou version"));
    const QString uso = NlinhaComando::Ajuda(parser, args.value(0), QStringLiteral("vexa-db"));
    // Every usage error prints its message plus the short usage and gives status 2.
    const auto erroDeUso = [&](const QString &texto) {
        erros << texto << Qt::endl << NlinhaComando::UsoCurto(uso, QStringLiteral("vexa-db"));
        return 2;
    };
    if (!parser.parse(args))
        return erroDeUso(parser.errorText());
    if (parser.isSet(ajuda)) {
        saida << uso;
        return 0;
    }
    if (parser.isSet(versao)) {
        saida << QStringLiteral("vexa-db %1").arg(QStringLiteral(VEXA_VERSION)) << Qt::endl;
        return 0;
    }
    // optionNames() lists each occurrence, so "--db a --db b" counts "db" twice and is refused
    // with 2 instead of one value silently winning.
    for (const QString &nome : parser.optionNames())
        if (parser.optionNames().count(nome) > 1)
            return erroDeUso(QStringLiteral("Opção informada mais de uma vez: --%1").arg(nome));
    const QStringList comandos = parser.positionalArguments();
    if (comandos.size() != 1)
        return erroDeUso(QStringLiteral("Informe um comando: create, upgrade, demo ou version."));
    const QString comando = comandos.first();
    // --db overrides VEXA_DB; a blank result gives 2 without the usage text.
    const QString configuracao = parser.isSet(db) ? parser.value(db) : qEnvironmentVariable("VEXA_DB");
    if (configuracao.trimmed().isEmpty()) {
        erros << QStringLiteral("Informe o banco de dados com --db ou VEXA_DB.") << Qt::endl;
        return 2;
    }
    if (parser.isSet(arquivoSenha) && parser.isSet(gerarSenha))
        return erroDeUso(QStringLiteral("Use --admin-password-file ou --generate-admin-password, não os dois."));
    // The password source is chosen in this order: generated, then the file, then
    // VEXA_ADMIN_PASSWORD. The file is read for every command, so an unusable file fails even
    // upgrade with 1.
    TOrigemSenha senha;
    if (parser.isSet(gerarSenha)) {
        senha.Gerada = true;
    } else if (parser.isSet(arquivoSenha)) {
        try {
            // LerArquivoDeSenha throws for a file others may read; the test expects its message to
            // mention chmod 600.
            senha.Senha = Nsenha::LerArquivoDeSenha(parser.value(arquivoSenha));
        } catch (const EnErro &e) {
            erros << e.Mensagem() << Qt::endl;
            return 1;
        }
    } else {
        senha.Senha = qEnvironmentVariable("VEXA_ADMIN_PASSWORD");
    }

    try {
        if (comando == QLatin1String("create"))
            return Create(configuracao, senha, saida, erros);
        if (comando == QLatin1String("upgrade"))
            return Upgrade(configuracao, saida, erros);
        if (comando == QLatin1String("demo"))
            return Demo(configuracao, saida);
        if (comando == QLatin1String("version"))
            return Version(configuracao, saida);
    } catch (const EnErro &e) {
        erros << e.Mensagem() << Qt::endl;
        return 1;
    }
    return erroDeUso(QStringLiteral("Comando desconhecido: %1").arg(comando));
}

} // namespace VexaDbFerramenta
