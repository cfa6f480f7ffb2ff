#include "VexaJob.h"

#include "EnErro.h"
#include "Ndireito.h"
#include "Nmenu.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutil.h"
#include "Nutilform.h"
#include "TnAction.h"
#include "TnDMConexao.h"
#include "TnSelecao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

namespace VexaJob {

namespace {

const char *const Uso =
    "Uso: vexa-job --db BANCO --company N [--branch N] [--user USUARIO] [--pacote PACOTE ...] CLASSE alias=valor ...\n"
    "     vexa-job --db BANCO --list\n";

struct TOpcoes {
    QString Banco;
    qint64 Empresa = 0;
    qint64 Estab = 0;
    QString Usuario;
    QStringList Pacotes;
    bool Listar = false;
    QString Classe;
    QList<QPair<QString, QString>> Parametros;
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
            o.Parametros.append({a.left(igual).trimmed(), a.mid(igual + 1)});
        } else if (eh("--db")) {
            o.Banco = valor(QStringLiteral("--db"));
        } else if (eh("--company")) {
            o.Empresa = Codigo(valor(QStringLiteral("--company")), QStringLiteral("--company"));
            temEmpresa = true;
        } else if (eh("--branch")) {
            o.Estab = Codigo(valor(QStringLiteral("--branch")), QStringLiteral("--branch"));
        } else if (eh("--user")) {
            o.Usuario = valor(QStringLiteral("--user"));
        } else if (eh("--pacote")) {
            o.Pacotes << valor(QStringLiteral("--pacote"));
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
    if (!o.Listar && o.Classe.isEmpty())
        throw TErroUso(QStringLiteral("Informe a classe a executar."));
    if (!o.Listar && !temEmpresa)
        throw TErroUso(QStringLiteral("Informe a empresa (--company)."));
    return o;
}

// The module's packages that were built with this program; a present package
// that fails to load is reported.
void CarregarPacotes(const QStringList &extras, QTextStream &erros)
{
    const QString pasta = QCoreApplication::applicationDirPath();
    for (const QString &p : Npacotes::PacotesPadrao()) {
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

int Rodar(const TOpcoes &o, QTextStream &saida, QTextStream &erros)
{
    const Nprocesso::TExecucaoPorNome r = Nprocesso::ExecutarPorNome(o.Classe, o.Parametros);
    if (!r.Erro.isEmpty())
        erros << r.Erro << '\n';
    saida << r.Mensagens;
    if (!r.Mensagens.isEmpty() && !r.Mensagens.endsWith(QLatin1Char('\n')))
        saida << '\n';
    return r.Status;
}

} // namespace

int Executar(const QStringList &args, QTextStream &saida, QTextStream &erros)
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
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    int status = 0;
    try {
        TnDMConexao conexao(o.Banco);
        conexao.TornarAtual();
        try {
            Ndireito::LoginLocal(o.Usuario);
        } catch (const EnErro &e) {
            erros << e.Mensagem() << '\n';
            return 2;
        }
        Selecao().SetCodigoEmpresa(o.Empresa);
        Selecao().SetCodigoEstab(o.Estab);
        CarregarPacotes(o.Pacotes, erros);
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
