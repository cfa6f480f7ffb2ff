/*
 * Runs a registered process class by name from the command line, without dialogs, as a logged-in
 * user. Executar parses the arguments into TOpcoes through TParser and LerOpcoes. It then installs
 * a console progress factory and the yes/no answer, opens or takes the connection, checks the
 * schema version, logs in, checks company and branch, and sets them on Selecao(). Finally it loads
 * packages and lists classes, describes one, or runs one through Nprocesso::ExecutarPorNome. The
 * progress factory and the automatic answer are process-wide and are put back by a guard on every
 * return; statuses are 0 done, 1 failed, 2 usage, 3 login refused.
 */
#include "VexaJob.h"

#include "EnErro.h"
#include "NlinhaComando.h"
#include "Ndialogs.h"
#include "Ndireito.h"
#include "Nmenu.h"
#include "NesquemaAtualizacao.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nrelatorio.h"
#include "TnDeclaracaoProcesso.h"
#include "Nsenha.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "NutilformConsulta.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnPowerParam.h"
#include "TnProgressoConsole.h"
#include "TnSelecao.h"
#include "VexaVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <memory>
#include <optional>
#include <unistd.h>

namespace VexaJob {

namespace {

// Exit code of a refused login (missing or wrong password, unusable password file).
constexpr int StatusAutenticacao = 3;

// Everything LerOpcoes reads. TemEmpresa and TemEstab tell a given code from the default 0, and
// Parametros keeps the alias=value pairs in command-line order.
struct TOpcoes {
    QString Banco;
    qint64 Empresa = 0;
    qint64 Estab = 0;
    QString Usuario;
    QString ArquivoSenha;
    QStringList Pacotes;
    bool Listar = false;
    bool Ajuda = false;
    bool Versao = false;
    bool TemEstab = false;
    bool TemEmpresa = false;
    bool Progresso = false;
    bool Sim = false;
    QString Descrever;
    QString Classe;
    Nprocesso::TParametrosPorAlias Parametros;
    QString ArquivoPdf;
    QString ArquivoCsv;
};

// Thrown while reading options; Executar catches it as an EnErro and answers 2 with the short
// usage.
class TErroUso : public EnErro {
public:
    using EnErro::EnErro;
};

// Accepts only a non-negative integer after trimming: " 12 " gives 12, while "-1", "" or "1a"
// throw a usage error naming the option.
qint64 Codigo(const QString &texto, const QString &opcao)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (!ok || v < 0)
        throw TErroUso(QStringLiteral("Valor inválido para %1: %2").arg(opcao, texto));
    return v;
}

// Owns the parser and every option, so LerOpcoes and the help text from Uso share the same
// definitions.
struct TParser {
    QCommandLineParser Parser;
    QCommandLineOption Db{QStringLiteral("db"), QStringLiteral("sqlite:ARQUIVO ou postgres:host=... dbname=... "
                                                               "(sem --db, vale VEXA_DB)"),
                          QStringLiteral("BANCO")};
    QCommandLineOption Usuario{QStringLiteral("user"), QStringLiteral("o usuário que executa (obrigatório)"),
                               QStringLiteral("USUARIO")};
    QCommandLineOption ArquivoSenha{QStringLiteral("password-file"),
                                    QStringLiteral("a senha na primeira linha de ARQUIVO, legível só pelo dono "
                                                   "(sem ele, vale VEXA_PASSWORD)"),
                                    QStringLiteral("ARQUIVO")};
    QCommandLineOption Empresa{QStringLiteral("company"),
                               QStringLiteral("a empresa da execução; um parâmetro pCodigoEmpresa de uma só empresa "
                                              "recebe N quando falta e, informado, deve ser igual a N"),
                               QStringLiteral("N")};
    QCommandLineOption Estab{QStringLiteral("branch"), QStringLiteral("o estabelecimento da execução"),
                             QStringLiteral("N")};
    QCommandLineOption Pacote{QStringLiteral("pacote"), QStringLiteral("carrega mais um pacote (pode repetir)"),
                              QStringLiteral("PACOTE")};
    QCommandLineOption Pdf{QStringLiteral("pdf"), QStringLiteral("grava o relatório da classe em PDF depois de uma "
                                                                 "execução sem erro"),
                           QStringLiteral("ARQUIVO")};
    QCommandLineOption Csv{QStringLiteral("csv"), QStringLiteral("exporta o relatório da classe em CSV (.csv quando "
                                                                 "falta) depois de uma execução sem erro"),
                           QStringLiteral("ARQUIVO")};
    QCommandLineOption Listar{QStringLiteral("list"), QStringLiteral("lista as classes e seus caminhos no menu")};
    QCommandLineOption Descrever{QStringLiteral("describe"),
                                 QStringLiteral("descreve os parâmetros da classe: tipo, formato, padrão, "
                                                "obrigatoriedade e códigos aceitos"),
                                 QStringLiteral("CLASSE")};
    QCommandLineOption Progresso{QStringLiteral("progress"),
                                 QStringLiteral("mostra o andamento e as mensagens em stderr enquanto a execução "
                                                "avança (ligado quando stderr é um terminal)")};
    QCommandLineOption Sim{QStringLiteral("yes"), QStringLiteral("responde \"Sim\" às perguntas da execução (sem ele, "
                                                                 "cada pergunta recebe \"Não\" e a execução falha)")};
    QCommandLineOption Versao{QStringLiteral("version"), QStringLiteral("mostra a versão do programa")};
    QCommandLineOption Ajuda{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("mostra esta ajuda")};

    TParser()
    {
        Parser.setApplicationDescription(QStringLiteral(
            "Executa um processo registrado pelo nome da classe, sem diálogos, como um usuário autenticado.\n"
            "A senha vem de VEXA_PASSWORD ou de --password-file; nunca da linha de comando.\n"
            "Saída: 0 sucesso; 1 a execução falhou, foi cancelada ou falta o direito; 2 erro de uso "
            "(opção, classe ou parâmetro desconhecido, parâmetro obrigatório que falta, data fora do formato, "
            "empresa diferente de --company); 3 login recusado."));
        // ParseAsPositionalArguments makes everything after CLASSE a parameter. In "TClasse --pdf
        // a.pdf" the --pdf is taken as a parameter without '=' and refused, so options must come
        // before the class.
        Parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
        Parser.addOptions({Db, Usuario, ArquivoSenha, Empresa, Estab, Pacote, Pdf, Csv, Listar, Descrever, Progresso,
                           Sim, Versao, Ajuda});
        // The mode options from NlinhaComando are registered too, so using them is not reported as
        // an unknown option.
        Parser.addOptions(NlinhaComando::OpcoesDeModo());
        Parser.addPositionalArgument(QStringLiteral("CLASSE"), QStringLiteral("a classe a executar"));
        Parser.addPositionalArgument(QStringLiteral("alias=valor"),
                                     QStringLiteral("os parâmetros da classe (veja --describe CLASSE)"),
                                     QStringLiteral("[alias=valor ...]"));
    }
    // Help text with the three required options written into the synopsis in place of "[opções]".
    QString Uso() const
    {
        QString texto = NlinhaComando::Ajuda(Parser, QCoreApplication::arguments().value(0), QStringLiteral("vexa-job"));
        texto.replace(QStringLiteral("[opções]"), QStringLiteral("--db BANCO --user USUARIO --company N [opções]"));
        return texto;
    }
};

// Parses and validates in one pass, throwing TErroUso for any usage error. --help and --version
// return as soon as they are seen, before any required option is checked, so they need neither a
// database nor a user.
TOpcoes LerOpcoes(const QStringList &args, TParser &p)
{
    TOpcoes o;
    // Nmodos::LerLinhaComando gets the arguments after the program name; the name is put back
    // because QCommandLineParser::parse skips its first element.
    QStringList resto = Nmodos::LerLinhaComando(args.mid(1));
    resto.prepend(args.value(0, QStringLiteral("vexa-job")));
    if (!p.Parser.parse(resto))
        throw TErroUso(p.Parser.errorText());
    const QStringList nomes = p.Parser.optionNames();
    // --pacote is the only option allowed to repeat.
    for (const QString &nome : nomes)
        if (nome != QLatin1String("pacote") && nomes.count(nome) > 1)
            throw TErroUso(QStringLiteral("Opção informada mais de uma vez: --%1").arg(nome));
    if (p.Parser.isSet(p.Ajuda)) {
        o.Ajuda = true;
        return o;
    }
    if (p.Parser.isSet(p.Versao)) {
        o.Versao = true;
        return o;
    }
    o.Banco = p.Parser.value(p.Db);
    o.Usuario = p.Parser.value(p.Usuario);
    o.ArquivoSenha = p.Parser.value(p.ArquivoSenha);
    o.Pacotes = p.Parser.values(p.Pacote);
    o.ArquivoPdf = p.Parser.value(p.Pdf);
    o.ArquivoCsv = p.Parser.value(p.Csv);
    o.Listar = p.Parser.isSet(p.Listar);
    o.Descrever = p.Parser.value(p.Descrever);
    o.Progresso = p.Parser.isSet(p.Progresso);
    o.Sim = p.Parser.isSet(p.Sim);
    const bool temEmpresa = p.Parser.isSet(p.Empresa);
    o.TemEmpresa = temEmpresa;
    if (temEmpresa)
        o.Empresa = Codigo(p.Parser.value(p.Empresa), QStringLiteral("--company"));
    if (p.Parser.isSet(p.Estab)) {
        o.Estab = Codigo(p.Parser.value(p.Estab), QStringLiteral("--branch"));
        o.TemEstab = true;
    }
    const QStringList posicionais = p.Parser.positionalArguments();
    if (!posicionais.isEmpty())
        o.Classe = posicionais.first();
    // Each parameter splits at its first '=': "pData=a=b" gives alias pData and value "a=b". The
    // alias is trimmed, the value is not.
    for (const QString &a : posicionais.mid(1)) {
        const qsizetype igual = a.indexOf(QLatin1Char('='));
        // Rejects both a missing '=' (index -1) and an empty alias (index 0), as in "=5".
        if (igual <= 0)
            throw TErroUso(QStringLiteral("Parâmetro sem valor: %1 (use alias=valor).").arg(a));
        const QString alias = a.left(igual).trimmed();
        // Aliases compare without case, so "pAno=1 pano=2" is refused as a repeat.
        for (const auto &par : std::as_const(o.Parametros))
            if (par.first.compare(alias, Qt::CaseInsensitive) == 0)
                throw TErroUso(QStringLiteral("Parâmetro informado mais de uma vez: %1").arg(alias));
        o.Parametros.append({alias, a.mid(igual + 1)});
    }
    // --list and --describe work without a class; they still need the database and the user, but
    // not --company.
    const bool semClasse = o.Listar || !o.Descrever.isEmpty();
    // The environment fallback is read only when --db is absent or empty.
    if (o.Banco.isEmpty())
        o.Banco = TnDMConexao::ConfiguracaoDoAmbiente({});
    if (o.Banco.isEmpty())
        throw TErroUso(QStringLiteral("Informe o banco de dados (--db ou VEXA_DB)."));
    if (o.Usuario.trimmed().isEmpty())
        throw TErroUso(QStringLiteral("Informe o usuário (--user)."));
    if (o.Listar && !o.Descrever.isEmpty())
        throw TErroUso(QStringLiteral("Use --list ou --describe, não os dois."));
    if (semClasse && !o.Classe.isEmpty())
        throw TErroUso(QStringLiteral("--list e --describe não executam a classe %1.").arg(o.Classe));
    if (!semClasse && o.Classe.isEmpty())
        throw TErroUso(QStringLiteral("Informe a classe a executar."));
    if (semClasse && (!o.ArquivoPdf.isEmpty() || !o.ArquivoCsv.isEmpty()))
        throw TErroUso(QStringLiteral("--pdf e --csv não se aplicam a %1.")
                           .arg(o.Listar ? QStringLiteral("--list") : QStringLiteral("--describe")));
    // A run needs --company; AplicarEmpresa later hands that code to the process.
    if (!semClasse && !temEmpresa)
        throw TErroUso(QStringLiteral("Informe a empresa (--company)."));
    return o;
}

// Any failure to get or check the password; Executar turns it into status 3.
class TErroAutenticacao : public EnErro {
public:
    using EnErro::EnErro;
};

// The password: the first line of --password-file, a file no one but its owner
// may read or write; else VEXA_PASSWORD.
QString LerSenha(const TOpcoes &o)
{
    // Without --password-file, VEXA_PASSWORD must be set. Qt counts a variable set to an empty
    // value as set, so an empty password reaches the login.
    if (o.ArquivoSenha.isEmpty()) {
        if (!qEnvironmentVariableIsSet("VEXA_PASSWORD"))
            throw TErroAutenticacao(
                QStringLiteral("Informe a senha do usuário em VEXA_PASSWORD ou em um arquivo com --password-file."));
        return qEnvironmentVariable("VEXA_PASSWORD");
    }
    try {
        return Nsenha::LerArquivoDeSenha(o.ArquivoSenha);
    } catch (const EnErro &e) {
        // An unusable file is treated as a login refusal (3), not as a run failure.
        throw TErroAutenticacao(e.Mensagem());
    }
}

// The program's packages that were built with it; a present package that fails
// to load is reported.
void CarregarPacotes(const QStringList &pacotes, const QStringList &extras, QTextStream &erros)
{
    const QString pasta = QCoreApplication::applicationDirPath();
    // For each built-in package name, looks for lib<name>.so beside the executable or in ../lib. A
    // package absent from both places is skipped silently; one that is present but fails to load
    // only produces a warning.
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
    // Packages from --pacote are not wrapped in a try, so their EnErro reaches Executar and gives
    // 1.
    Npacotes::CarregarPacotes(extras);
}

// The company of --company and the branch of --branch must exist; an error text
// when not.
QString VerificarEmpresaEstab(const TOpcoes &o)
{
    // COUNT(*) yields exactly one row; a zero there means the code is absent.
    if (Nutildb::ConsultarSQL(QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE CODIGOEMPRESA = :E"), {o.Empresa})
            .Linhas.at(0).at(0).toLongLong() == 0)
        return QStringLiteral("Empresa não cadastrada (--company): %1").arg(o.Empresa);
    // The branch is looked up within the company, so a branch code that belongs to another company
    // is refused.
    if (o.TemEstab
        && Nutildb::ConsultarSQL(QStringLiteral("SELECT COUNT(*) FROM ESTAB WHERE CODIGOEMPRESA = :E AND CODIGOESTAB = :B"),
                                 {o.Empresa, o.Estab})
                   .Linhas.at(0).at(0).toLongLong() == 0)
        return QStringLiteral("Estabelecimento %1 não cadastrado na empresa %2 (--branch).").arg(o.Estab).arg(o.Empresa);
    return QString();
}

// Of a process only the desktop runs (always, or under the condition its
// declaration names): "interativo[ quando ...]: use o desktop"; else empty.
QString Interativo(const TnDMPowerParam &processo)
{
    const TnInterativo &i = processo.Declaracao().Interativo;
    // A declaration without a rule gives an empty text, and the class is not marked.
    if (!i.Regra)
        return QString();
    // With a condition the text reads "interativo quando COND: use o desktop"; without one it
    // reads "interativo: use o desktop".
    return QStringLiteral("interativo%1: use o desktop")
        .arg(i.Quando.isEmpty() ? QString() : QStringLiteral(" quando ") + i.Quando);
}

// The classes a job can run, the processes: the module's first (their names
// begin with "TVexa"), then those of the suite the module stands on; abstract
// classes, tables, lookups and forms, which no job runs, are left out. Each
// with its menu path; a class without a menu entry says so, and through which
// action it is reached when its declaration names one; a class only the
// desktop runs is marked after a further tab.
int Listar(QTextStream &saida)
{
    TnActionList acoes;
    // Actions are generated only for the current module; a class without a matching action gets no
    // menu field.
    Nmenu::GerarAcoes(acoes, {}, {Nmodos::PegarModuloAtual()});
    QStringList modulo, suite;
    // Keeps the non-abstract classes whose model is a TnDMPowerParam. The TVexa prefix, tested
    // without case, picks the group, and each group keeps the order ClassesRegistradas gives.
    for (const QString &classe : Nutilform::ClassesRegistradas())
        if (!Nutilform::ClasseAbstrata(classe) && qobject_cast<const TnDMPowerParam *>(Nutilform::ClasseModelo(classe)))
            (classe.startsWith(QLatin1String("TVexa"), Qt::CaseInsensitive) ? modulo : suite) << classe;
    for (const QString &classe : modulo + suite) {
        saida << classe;
        // A class with no action prints only its name and any mark.
        if (const TnAction *a = acoes.FindClasse(classe)) {
            // A menu path is printed only for an action that makes a menu entry and has a
            // category.
            if (a->CriarMenu && !a->Category.isEmpty()) {
                saida << '\t' << Nutilform::GetMenuAction(a->Name);
            } else {
                const QString acesso = a->Opcoes.value(QStringLiteral("AcessoPor")).toString();
                saida << '\t' << QStringLiteral("sem entrada no menu");
                if (!acesso.isEmpty())
                    saida << QStringLiteral(", pela ação %1").arg(acesso);
                saida << QStringLiteral(" (\"%1\")").arg(a->Caption);
            }
        }
        // The cast cannot fail here, because the filter above kept only TnDMPowerParam models.
        if (const QString marca = Interativo(*qobject_cast<const TnDMPowerParam *>(Nutilform::ClasseModelo(classe)));
            !marca.isEmpty())
            saida << '\t' << marca;
        saida << '\n';
    }
    return 0;
}

// The company of --company is the run's: the parameter its process declares as
// the one company it works on (Nparametros::Empresa) takes it when absent and
// must equal it when given, else the run is refused. Parameters naming several
// companies stay as the process declares them.
QString AplicarEmpresa(TnDMPowerParam &dm, Nprocesso::TParametrosPorAlias &parametros, qint64 empresa)
{
    // Scans every parameter of the process; only those flagged EmpresaDaExecucao are touched.
    for (int i = 0; i < dm.npqPowerParam->Count(); ++i) {
        const TnPowerParamItem &item = *dm.npqPowerParam->Items(i);
        if (!item.EmpresaDaExecucao)
            continue;
        // The given value is found by alias, compared without case.
        auto dado = std::find_if(parametros.begin(), parametros.end(), [&item](const auto &p) {
            return p.first.compare(item.Alias(), Qt::CaseInsensitive) == 0;
        });
        if (dado == parametros.end()) {
            // When the parameter is absent, the run's company is added as text: --company 5 adds
            // alias="5".
            parametros.append({item.Alias(), QString::number(empresa)});
            continue;
        }
        bool ok = false;
        // When given, the value must parse and equal the run's company: " 05 " passes for 5, while
        // "6" or "x" return the refusal text. The first mismatch ends the scan.
        if (dado->second.trimmed().toLongLong(&ok) != empresa || !ok)
            return QStringLiteral("O parâmetro %1=%2 não é a empresa de --company (%3): informe a mesma empresa "
                                  "nos dois ou omita %1.")
                .arg(dado->first, dado->second)
                .arg(empresa);
    }
    return QString();
}

// A one-line description of the value format for each parameter type, used by --describe.
QString NomeTipo(const TnPowerParamItem &item)
{
    switch (item.Tipo) {
    case TnTipoParam::Texto:
    case TnTipoParam::Memo: return QStringLiteral("texto");
    case TnTipoParam::Inteiro: return QStringLiteral("número inteiro");
    case TnTipoParam::Numero: return QStringLiteral("número, vírgula decimal (1234,56 ou 1.234,56)");
    case TnTipoParam::Data: return QStringLiteral("data, ") + Nparametros::FormatoData(item.Tipo);
    case TnTipoParam::MesAno: return QStringLiteral("mês/ano, ") + Nparametros::FormatoData(item.Tipo);
    case TnTipoParam::SimNao: return QStringLiteral("sim/não: 1, S, Sim ou 0, N, Não");
    case TnTipoParam::Combo: return QStringLiteral("um dos códigos abaixo");
    case TnTipoParam::CheckList: return QStringLiteral("códigos abaixo separados por \";\"");
    case TnTipoParam::Lookup:
        return item.MultiplaSelecao ? QStringLiteral("códigos e intervalos separados por \";\" (1;3;5..9)")
                                    : QStringLiteral("um código");
    case TnTipoParam::ArquivoSalvar: return QStringLiteral("arquivo a gravar");
    case TnTipoParam::Diretorio: return QStringLiteral("pasta");
    }
    return QString();
}

// The parameters of a class as vexa-job takes them.
int Descrever(const TOpcoes &o, QTextStream &saida, QTextStream &erros)
{
    // Each refusal in this function gives 2, the usage status, not 1.
    if (!Nutilform::ClasseRegistrada(o.Descrever)) {
        erros << QStringLiteral("Classe não registrada: %1").arg(o.Descrever) << '\n';
        return 2;
    }
    TnDMPtr dm;
    try {
        // CriarDMNovo throws for an abstract class, and its message is printed as it stands.
        dm = Nutilform::CriarDMNovo(o.Descrever);
    } catch (const EnErro &e) {
        erros << e.Mensagem() << '\n';   // an abstract class, as a run by name says
        return 2;
    }
    auto *processo = qobject_cast<TnDMPowerParam *>(dm.get());
    if (!processo) {
        erros << QStringLiteral("A classe %1 não é um processo.").arg(o.Descrever) << '\n';
        return 2;
    }
    saida << o.Descrever;
    if (!processo->npqPowerParam->Caption.isEmpty())
        saida << " - " << processo->npqPowerParam->Caption;
    if (const QString marca = Interativo(*processo); !marca.isEmpty())
        saida << '\n' << QStringLiteral("Processo %1; vexa-job recusa a execução (saída 2).").arg(marca);
    saida << "\nParâmetros (alias=valor):\n";
    // Walks the parameters in ItensNaOrdem order. Each gets its alias and caption, then one detail
    // line joined by "; ", then codes, dictionary notes, the company rule and the hint.
    for (TnPowerParamItem *item : processo->npqPowerParam->ItensNaOrdem()) {
        saida << "  " << item->Alias();
        if (const QString caption = item->CaptionMostrado(); !caption.isEmpty())
            saida << ": " << caption;
        saida << '\n';
        QStringList detalhes{NomeTipo(*item)};
        // The condition the declaration states first: on a panel nobody filled
        // its rule does not hold yet.
        if (!item->RequeridoQuando().isEmpty())
            detalhes << QStringLiteral("obrigatório quando %1").arg(item->RequeridoQuando());
        else if (item->Required())
            detalhes << QStringLiteral("obrigatório");
        // An empty parameter shows its Default; otherwise the value the new instance already holds
        // is shown as the default.
        const QString padrao = item->Vazio() ? item->Default : item->AsString();
        if (!padrao.trimmed().isEmpty())
            detalhes << QStringLiteral("padrão: %1").arg(padrao);
        if (!item->Visible())
            detalhes << QStringLiteral("oculto no painel");
        saida << "    " << detalhes.join(QStringLiteral("; ")) << '\n';
        // Combo and check-list codes are listed one per line as "code = caption".
        if (item->Tipo == TnTipoParam::Combo || item->Tipo == TnTipoParam::CheckList)
            for (const auto &[legenda, codigo] : item->Itens())
                saida << "      " << codigo << " = " << legenda << '\n';
        if (item->Tipo == TnTipoParam::Lookup && !item->Dicionario.isEmpty()) {
            saida << "    " << QStringLiteral("códigos de %1").arg(item->Dicionario) << '\n';
            // What the entry says of its codes (the asset's code is not its number).
            if (const TnEntradaDicionario *e = Nutildicionario::Entrada(item->Dicionario); e && !e->SobreCodigos.isEmpty())
                saida << "    " << e->SobreCodigos << '\n';
        }
        // The company note mirrors AplicarEmpresa; a pCodigoEmpresa without the flag is described
        // as independent of --company.
        if (item->EmpresaDaExecucao)
            saida << "    "
                  << QStringLiteral("a empresa de --company: sem ele, vale --company; informado, deve ser igual a "
                                    "--company (senão, saída 2)")
                  << '\n';
        else if (item->Alias().compare(QLatin1String("pCodigoEmpresa"), Qt::CaseInsensitive) == 0)
            saida << "    " << QStringLiteral("várias empresas: não depende de --company") << '\n';
        // What the panel's hint says of it.
        if (const QString dica = item->Hint.simplified(); !dica.isEmpty() && dica != item->CaptionMostrado())
            saida << "    " << dica << '\n';
    }
    return 0;
}

// Row count of the report's dataset, or 0 when it has no dataset or the dataset is not open.
int Linhas(const TnRelatorio &r)
{
    return r.DataSet && r.DataSet->Active() ? r.DataSet->RecordCount() : 0;
}

// The report's files after a successful run; a file that cannot be written
// fails the job. Each file is named once it is written. Of a process with
// several result datasets, those with rows (the first when none has): one PDF
// holding them all and one CSV file each.
int GravarRelatorio(const TOpcoes &o, TnDMPowerParam &dm, QTextStream &saida, QTextStream &erros)
{
    try {
        // RelatoriosAGravar picks which reports are written. The PDF takes them all at once, while
        // each report gets its own CSV name from ArquivoDaParte.
        const QList<TnRelatorio> gravados = Nprocesso::RelatoriosAGravar(dm);
        if (!o.ArquivoPdf.isEmpty()) {
            const QString gravado = Nrelatorio::ImprimirPDF(gravados, o.ArquivoPdf);
            saida << "Arquivo gravado: " << gravado << '\n';
        }
        if (!o.ArquivoCsv.isEmpty())
            for (const TnRelatorio &r : std::as_const(gravados)) {
                const QString gravado = Nrelatorio::ExportarCSV(r, Nprocesso::ArquivoDaParte(o.ArquivoCsv, r.Parte));
                saida << "Arquivo gravado: " << gravado << '\n';
            }
    } catch (const EnErro &e) {
        // Any EnErro while choosing or writing ends with 1; files written before it remain named
        // in saida.
        erros << e.Mensagem() << '\n';
        return 1;
    }
    return 0;
}

// What a run without --pdf or --csv produced: the rows of each report.
void InformarResultado(TnDMPowerParam &dm, QTextStream &saida)
{
    // A process without reports prints nothing.
    const QList<TnRelatorio> relatorios = Nprocesso::RelatoriosDoProcesso(dm);
    if (relatorios.isEmpty())
        return;
    saida << QStringLiteral("Resultado (grave com --pdf ou --csv):") << '\n';
    for (const TnRelatorio &r : relatorios) {
        const int n = Linhas(r);
        // Each report is named by its part, else by its title; "linha" is singular only for
        // exactly one row.
        saida << "  " << (r.Parte.isEmpty() ? r.Titulo : r.Parte) << ": " << n
              << (n == 1 ? QStringLiteral(" linha") : QStringLiteral(" linhas")) << '\n';
    }
}

// Runs the class, then reports, in this order: cancel, error, messages, unanswered questions, and
// on success either row counts or the requested files.
int Rodar(const TOpcoes &o, QTextStream &saida, QTextStream &erros)
{
    const bool relatorio = !o.ArquivoPdf.isEmpty() || !o.ArquivoCsv.isEmpty();
    // Handed to ExecutarPorNome as the check on the process and its parameters; a non-empty text
    // is the refusal. The company rule is checked first, then, only when a file was requested,
    // that the process has a report.
    const auto verificar = [&o, relatorio](TnDMPowerParam &dm, Nprocesso::TParametrosPorAlias &parametros) {
        if (const QString erro = AplicarEmpresa(dm, parametros, o.Empresa); !erro.isEmpty())
            return erro;
        if (relatorio && Nprocesso::RelatoriosDoProcesso(dm).isEmpty())
            return QStringLiteral("A classe %1 não tem relatório (--pdf, --csv).").arg(o.Classe);
        return QString();
    };
    // With progress on, each message goes to stderr as it is added; the summary
    // follows at the end as without it.
    const auto aoMensagem = [&erros](const QString &linha) {
        erros << linha;
        erros.flush();
    };
    const Nprocesso::TExecucaoPorNome r = Nprocesso::ExecutarPorNome(
        o.Classe, o.Parametros, verificar, o.Progresso ? std::function<void(const QString &)>(aoMensagem) : nullptr);
    // A cancel request takes this path only when the run also failed; a run that finished despite
    // a request carries on normally.
    if (TnProgressoConsole::CancelamentoPedido() && r.Status != 0) {
        // A run that commits as it goes (month by month, branch by branch)
        // keeps what it committed before the stop: its messages name it, and
        // no longer what the undone transaction said (TnMsgTreeLista). Shown
        // live, the run's lines said it too: the summary has a heading of its own.
        if (o.Progresso)
            erros << "Gravado:\n";
        erros << r.Mensagens;
        if (!r.Mensagens.isEmpty() && !r.Mensagens.endsWith(QLatin1Char('\n')))
            erros << '\n';
        erros << "Execução cancelada por sinal: a transação em curso foi desfeita.\n";
        return 1;
    }
    if (!r.Erro.isEmpty())
        erros << r.Erro << '\n';
    // A failed run's messages are errors: they go to stderr with the usage errors.
    QTextStream &destino = r.Status == 0 ? saida : erros;
    destino << r.Mensagens;
    if (!r.Mensagens.isEmpty() && !r.Mensagens.endsWith(QLatin1Char('\n')))
        destino << '\n';
    // Each question named once: by the messages, else here.
    for (const QString &pergunta : r.PerguntasSemResposta)
        if (!r.Mensagens.contains(pergunta))
            erros << QStringLiteral("Pergunta: %1").arg(pergunta) << '\n';
    // Any unanswered question adds the hint about --yes, printed once.
    if (!r.PerguntasSemResposta.isEmpty())
        erros << QStringLiteral("Pergunta respondida \"Não\": use --yes para responder \"Sim\".") << '\n';
    // A failure status from the run is returned as it is.
    if (r.Status != 0)
        return r.Status;
    auto *dm = qobject_cast<TnDMPowerParam *>(r.Dm.get());
    // Without --pdf or --csv the rows are only counted. With either, the files are written and
    // that result becomes the exit status.
    if (!relatorio) {
        InformarResultado(*dm, saida);
        return 0;
    }
    return GravarRelatorio(o, *dm, saida, erros);
}

} // namespace

// When aberta is given it is used instead of opening o.Banco; pacotes are the program's built-in
// package names, tried by CarregarPacotes.
int Executar(const QStringList &args, QTextStream &saida, QTextStream &erros, const QStringList &pacotes,
             TnDMConexao *aberta)
{
    Nmodos::TnGuardaModos guarda;
    TParser parser;
    TOpcoes o;
    try {
        // Set inside the try, before the options are read, so a failure here is reported like a
        // usage error.
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        o = LerOpcoes(args, parser);
    } catch (const EnErro &e) {
        // Any EnErro from this block, whether TErroUso or not, gives 2 with the short usage.
        erros << e.Mensagem() << '\n' << NlinhaComando::UsoCurto(parser.Uso(), QStringLiteral("vexa-job"));
        return 2;
    }
    if (o.Ajuda) {
        saida << parser.Uso();
        return 0;
    }
    if (o.Versao) {
        saida << "vexa-job " << VEXA_VERSION << '\n';
        return 0;
    }
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    // Progress on the operator's terminal (or with --progress); without a view
    // a signal's cancel request still stops the run at its next step.
    const bool progresso = o.Progresso || ::isatty(STDERR_FILENO);
    const TnProgressoConsole::Escritor escritor = [&erros](const QString &linha) {
        erros << linha << '\n';
        erros.flush();
    };
    o.Progresso = progresso;
    // The installed factory gives each progress object a console writer when progress is on, and
    // an empty writer otherwise; the previous factory is kept for TRestaurar.
    const TnProgresso::Fabrica anterior =
        TnProgresso::InstalarFabrica([progresso, escritor](QObject *) -> std::unique_ptr<TnProgresso> {
            return std::make_unique<TnProgressoConsole>(progresso ? escritor : TnProgressoConsole::Escritor());
        });
    // Its destructor runs on every exit from Executar past this point, early returns and
    // exceptions included. It reinstalls the previous factory and turns off the automatic yes.
    struct TRestaurar {
        TnProgresso::Fabrica f;
        ~TRestaurar()
        {
            TnProgresso::InstalarFabrica(std::move(f));
            Ndialogs::ResponderSimSemDialogo(false);
        }
    } restaurar{anterior};
    // With --yes, questions are answered Sim without a dialog; otherwise the help text says they
    // get Não.
    Ndialogs::ResponderSimSemDialogo(o.Sim);
    int status = 0;
    try {
        std::optional<TnDMConexao> propria;
        // An own connection lives in the optional and closes when the try block ends; a caller's
        // connection is left open.
        TnDMConexao &conexao = aberta ? *aberta : propria.emplace(o.Banco);
        // Later queries such as those in VerificarEmpresaEstab take no connection argument, so
        // this one is made current first.
        conexao.TornarAtual();
        NesquemaAtualizacao::VerificarVersao(conexao);
        try {
            // Password errors from LerSenha and login refusals both give 3.
            Ndireito::Login(o.Usuario, LerSenha(o));
        } catch (const EnErro &e) {
            erros << e.Mensagem() << '\n';
            return StatusAutenticacao;
        }
        // A company or branch given is checked whatever the job (--list and
        // --describe need none, but refuse one that a run would refuse).
        if (o.TemEmpresa || o.TemEstab) {
            // An unknown company or branch gives 2.
            const QString erro = VerificarEmpresaEstab(o);
            if (!erro.isEmpty()) {
                erros << erro << '\n';
                return 2;
            }
        }
        // Set even for --list and --describe, where a missing --company leaves code 0.
        Selecao().SetCodigoEmpresa(o.Empresa);
        Selecao().SetCodigoEstab(o.Estab);
        CarregarPacotes(pacotes, o.Pacotes, erros);
        // --list takes precedence over --describe, which takes precedence over a run; LerOpcoes
        // has already refused the combinations.
        status = o.Listar ? Listar(saida) : !o.Descrever.isEmpty() ? Descrever(o, saida, erros) : Rodar(o, saida, erros);
        // Teardown follows the job whatever status it returned; an EnErro thrown on the way skips
        // it.
        Nutilform::DestruirTodosDM();
        Ndireito::Logout();
        Selecao().LimparEmpresa();
    } catch (const EnErro &e) {
        // Any other EnErro gives 1: from the connection, the schema version, a --pacote package or
        // a listing.
        erros << e.Mensagem() << '\n';
        return 1;
    }
    return status;
}

} // namespace VexaJob
