#include "VexaJob.h"

#include "EnErro.h"
#include "Ndireito.h"
#include "Nmenu.h"
#include "NesquemaAtualizacao.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nrelatorio.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TnAction.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnSelecao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace VexaJob {

namespace {

const char *const Uso =
    "Uso: vexa-job --db BANCO --user USUARIO [--password-file ARQUIVO] --company N [--branch N] [--pacote PACOTE ...]\n"
    "              CLASSE alias=valor ...\n"
    "              [--pdf ARQUIVO] [--csv ARQUIVO]\n"
    "     vexa-job --db BANCO --user USUARIO [--password-file ARQUIVO] --list\n"
    "A senha do usuário vem de VEXA_PASSWORD ou da primeira linha do arquivo de --password-file\n"
    "(legível só pelo dono).\n"
    "--pdf e --csv gravam o relatório da classe depois de uma execução sem erro (em PDF e em CSV;\n"
    "o CSV recebe .csv quando falta); uma classe sem relatório é recusada antes de executar.\n";

// Exit code of a refused login (missing or wrong password, unusable password file).
constexpr int StatusAutenticacao = 3;

struct TOpcoes {
    QString Banco;
    qint64 Empresa = 0;
    qint64 Estab = 0;
    QString Usuario;
    QString ArquivoSenha;
    QStringList Pacotes;
    bool Listar = false;
    bool Ajuda = false;
    bool TemEstab = false;
    QString Classe;
    QList<QPair<QString, QString>> Parametros;
    QString ArquivoPdf;
    QString ArquivoCsv;
};

class TErroUso : public EnErro {
public:
    using EnErro::EnErro;
};

qint64 Codigo(const QString &texto, const QString &opcao)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (!ok || v < 0)
        throw TErroUso(QStringLiteral("Valor inválido para %1: %2").arg(opcao, texto));
    return v;
}

TOpcoes LerOpcoes(const QStringList &args)
{
    TOpcoes o;
    bool temEmpresa = false;
    QSet<QString> vistas;
    const QStringList resto = Nmodos::LerLinhaComando(args.mid(1));
    for (int i = 0; i < resto.size(); ++i) {
        const QString a = resto.at(i);
        auto valor = [&](const QString &opcao) -> QString {
            if (a.startsWith(opcao + QLatin1Char('=')))
                return a.mid(opcao.size() + 1);
            if (i + 1 >= resto.size())
                throw TErroUso(QStringLiteral("Falta o valor de %1.").arg(opcao));
            return resto.at(++i);
        };
        auto eh = [&](const char *opcao) {
            const QString o = QString::fromLatin1(opcao);
            return a == o || a.startsWith(o + QLatin1Char('='));
        };
        if (!o.Classe.isEmpty()) {
            const qsizetype igual = a.indexOf(QLatin1Char('='));
            if (igual <= 0)
                throw TErroUso(QStringLiteral("Parâmetro sem valor: %1 (use alias=valor).").arg(a));
            const QString alias = a.left(igual).trimmed();
            for (const auto &p : std::as_const(o.Parametros))
                if (p.first.compare(alias, Qt::CaseInsensitive) == 0)
                    throw TErroUso(QStringLiteral("Parâmetro informado mais de uma vez: %1").arg(alias));
            o.Parametros.append({alias, a.mid(igual + 1)});
            continue;
        }
        if (a.startsWith(QLatin1String("--"))) {
            const QString opcao = a.section(QLatin1Char('='), 0, 0);
            if (opcao != QLatin1String("--pacote") && vistas.contains(opcao))
                throw TErroUso(QStringLiteral("Opção informada mais de uma vez: %1").arg(opcao));
            vistas.insert(opcao);
        }
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.Ajuda = true;
            return o;
        } else if (eh("--db")) {
            o.Banco = valor(QStringLiteral("--db"));
        } else if (eh("--company")) {
            o.Empresa = Codigo(valor(QStringLiteral("--company")), QStringLiteral("--company"));
            temEmpresa = true;
        } else if (eh("--branch")) {
            o.Estab = Codigo(valor(QStringLiteral("--branch")), QStringLiteral("--branch"));
            o.TemEstab = true;
        } else if (eh("--user")) {
            o.Usuario = valor(QStringLiteral("--user"));
        } else if (eh("--password-file")) {
            o.ArquivoSenha = valor(QStringLiteral("--password-file"));
        } else if (eh("--pacote")) {
            o.Pacotes << valor(QStringLiteral("--pacote"));
        } else if (eh("--pdf")) {
            o.ArquivoPdf = valor(QStringLiteral("--pdf"));
        } else if (eh("--csv")) {
            o.ArquivoCsv = valor(QStringLiteral("--csv"));
        } else if (a == QLatin1String("--list")) {
            o.Listar = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            throw TErroUso(QStringLiteral("Opção desconhecida: %1").arg(a));
        } else {
            o.Classe = a;
        }
    }
    if (o.Banco.isEmpty())
        o.Banco = TnDMConexao::ConfiguracaoDoAmbiente({});
    if (o.Banco.isEmpty())
        throw TErroUso(QStringLiteral("Informe o banco de dados (--db ou VEXA_DB)."));
    if (o.Usuario.trimmed().isEmpty())
        throw TErroUso(QStringLiteral("Informe o usuário (--user)."));
    if (!o.Listar && o.Classe.isEmpty())
        throw TErroUso(QStringLiteral("Informe a classe a executar."));
    if (o.Listar && (!o.ArquivoPdf.isEmpty() || !o.ArquivoCsv.isEmpty()))
        throw TErroUso(QStringLiteral("--pdf e --csv não se aplicam a --list."));
    if (!o.Listar && !temEmpresa)
        throw TErroUso(QStringLiteral("Informe a empresa (--company)."));
    return o;
}

class TErroAutenticacao : public EnErro {
public:
    using EnErro::EnErro;
};

// The password: the first line of --password-file, a file no one but its owner
// may read or write; else VEXA_PASSWORD.
QString LerSenha(const TOpcoes &o)
{
    if (o.ArquivoSenha.isEmpty()) {
        if (!qEnvironmentVariableIsSet("VEXA_PASSWORD"))
            throw TErroAutenticacao(
                QStringLiteral("Informe a senha do usuário em VEXA_PASSWORD ou em um arquivo com --password-file."));
        return qEnvironmentVariable("VEXA_PASSWORD");
    }
    QFile arquivo(o.ArquivoSenha);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw TErroAutenticacao(
            QStringLiteral("O arquivo de senha %1 não pode ser lido: %2").arg(o.ArquivoSenha, arquivo.errorString()));
    // The file opened, not the name: a name swapped after the open changes nothing.
    struct stat estado {};
    if (::fstat(arquivo.handle(), &estado) != 0 || !S_ISREG(estado.st_mode))
        throw TErroAutenticacao(QStringLiteral("O arquivo de senha %1 não pode ser lido: não é um arquivo comum.")
                                    .arg(o.ArquivoSenha));
    if (estado.st_uid != ::geteuid())
        throw TErroAutenticacao(QStringLiteral("O arquivo de senha %1 não pertence ao usuário que executa o programa.")
                                    .arg(o.ArquivoSenha));
    if (estado.st_mode & (S_IRWXG | S_IRWXO))
        throw TErroAutenticacao(QStringLiteral("O arquivo de senha %1 pode ser lido ou alterado por outros usuários: "
                                               "deixe-o só para o dono (chmod 600).")
                                    .arg(o.ArquivoSenha));
    QByteArray linha = arquivo.readLine();
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return QString::fromUtf8(linha);
}

// The program's packages that were built with it; a present package that fails
// to load is reported.
void CarregarPacotes(const QStringList &pacotes, const QStringList &extras, QTextStream &erros)
{
    const QString pasta = QCoreApplication::applicationDirPath();
    for (const QString &p : pacotes) {
        const QStringList candidatos = {QDir(pasta).filePath(QStringLiteral("lib") + p + QStringLiteral(".so")),
                                        QDir(pasta).filePath(QStringLiteral("../lib/lib") + p + QStringLiteral(".so"))};
        bool existe = false;
        for (const QString &c : candidatos)
            existe = existe || QFileInfo::exists(c);
        if (!existe)
            continue;
        try {
            Npacotes::CarregarPacote(p);
        } catch (const EnErro &e) {
            erros << "Aviso: " << e.Mensagem() << '\n';
        }
    }
    Npacotes::CarregarPacotes(extras);
}

// The company of --company and the branch of --branch must exist; an error text
// when not.
QString VerificarEmpresaEstab(const TOpcoes &o)
{
    if (Nutildb::ConsultarSQL(QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE CODIGOEMPRESA = :E"), {o.Empresa})
            .Linhas.at(0).at(0).toLongLong() == 0)
        return QStringLiteral("Empresa não cadastrada (--company): %1").arg(o.Empresa);
    if (o.TemEstab
        && Nutildb::ConsultarSQL(QStringLiteral("SELECT COUNT(*) FROM ESTAB WHERE CODIGOEMPRESA = :E AND CODIGOESTAB = :B"),
                                 {o.Empresa, o.Estab})
                   .Linhas.at(0).at(0).toLongLong() == 0)
        return QStringLiteral("Estabelecimento %1 não cadastrado na empresa %2 (--branch).").arg(o.Estab).arg(o.Empresa);
    return QString();
}

int Listar(QTextStream &saida)
{
    TnActionList acoes;
    Nmenu::GerarAcoes(acoes, {}, {Nmodos::PegarModuloAtual()});
    for (const QString &classe : Nutilform::ClassesRegistradas()) {
        saida << classe;
        if (acoes.FindClasse(classe))
            saida << '\t' << Nutilform::GetMenuAction(QStringLiteral("act") + classe);
        saida << '\n';
    }
    return 0;
}

// The report's files after a successful run; a file that cannot be written
// fails the job.
int GravarRelatorio(const TOpcoes &o, TnDMPowerParam &dm, QTextStream &saida, QTextStream &erros)
{
    try {
        const std::optional<TnRelatorio> r = Nprocesso::RelatorioDoProcesso(dm);
        if (!o.ArquivoPdf.isEmpty()) {
            const QString gravado = Nrelatorio::ImprimirPDF(*r, o.ArquivoPdf);
            saida << "Arquivo gravado: " << gravado << '\n';
        }
        if (!o.ArquivoCsv.isEmpty()) {
            const QString gravado = Nrelatorio::ExportarCSV(*r, o.ArquivoCsv);
            saida << "Arquivo gravado: " << gravado << '\n';
        }
    } catch (const EnErro &e) {
        erros << e.Mensagem() << '\n';
        return 1;
    }
    return 0;
}

int Rodar(const TOpcoes &o, QTextStream &saida, QTextStream &erros)
{
    const bool relatorio = !o.ArquivoPdf.isEmpty() || !o.ArquivoCsv.isEmpty();
    const std::function<QString(TnDMPowerParam &)> temRelatorio = [&o](TnDMPowerParam &dm) {
        return Nprocesso::RelatorioDoProcesso(dm)
                   ? QString()
                   : QStringLiteral("A classe %1 não tem relatório (--pdf, --csv).").arg(o.Classe);
    };
    const Nprocesso::TExecucaoPorNome r =
        Nprocesso::ExecutarPorNome(o.Classe, o.Parametros, relatorio ? temRelatorio : decltype(temRelatorio)());
    if (!r.Erro.isEmpty())
        erros << r.Erro << '\n';
    // A failed run's messages are errors: they go to stderr with the usage errors.
    QTextStream &destino = r.Status == 0 ? saida : erros;
    destino << r.Mensagens;
    if (!r.Mensagens.isEmpty() && !r.Mensagens.endsWith(QLatin1Char('\n')))
        destino << '\n';
    if (r.Status != 0 || !relatorio)
        return r.Status;
    return GravarRelatorio(o, *qobject_cast<TnDMPowerParam *>(r.Dm.get()), saida, erros);
}

} // namespace

int Executar(const QStringList &args, QTextStream &saida, QTextStream &erros, const QStringList &pacotes)
{
    Nmodos::TnGuardaModos guarda;
    TOpcoes o;
    try {
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        o = LerOpcoes(args);
    } catch (const EnErro &e) {
        erros << e.Mensagem() << '\n' << Uso;
        return 2;
    }
    if (o.Ajuda) {
        saida << Uso;
        return 0;
    }
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    int status = 0;
    try {
        TnDMConexao conexao(o.Banco);
        conexao.TornarAtual();
        NesquemaAtualizacao::VerificarVersao(conexao);
        try {
            Ndireito::Login(o.Usuario, LerSenha(o));
        } catch (const EnErro &e) {
            erros << e.Mensagem() << '\n';
            return StatusAutenticacao;
        }
        if (!o.Listar) {
            const QString erro = VerificarEmpresaEstab(o);
            if (!erro.isEmpty()) {
                erros << erro << '\n';
                return 2;
            }
        }
        Selecao().SetCodigoEmpresa(o.Empresa);
        Selecao().SetCodigoEstab(o.Estab);
        CarregarPacotes(pacotes, o.Pacotes, erros);
        status = o.Listar ? Listar(saida) : Rodar(o, saida, erros);
        Nutilform::DestruirTodosDM();
        Ndireito::Logout();
        Selecao().LimparEmpresa();
    } catch (const EnErro &e) {
        erros << e.Mensagem() << '\n';
        return 1;
    }
    return status;
}

} // namespace VexaJob
