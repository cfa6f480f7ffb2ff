// The desktop program: the framework's project loop with this program's
// schema conversion, splash and main menu.

#include "NesquemaAtualizacao.h"
#include "NlinhaComando.h"
#include "Nmodos.h"
#include "Nutilprojeto.h"
#include "VexaPacotes.h"
#include "VexaSMenu_U.h"
#include "VexaSSplash_U.h"
#include "VexaVersion.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <cstring>
#include <optional>

namespace {
TnFrmMenuOstrane *gMainForm = nullptr;

// The options a desktop takes, with their help.
void DeclararOpcoes(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Abre o módulo de patrimônio: login, escolha da empresa e do estabelecimento, menu principal.\n"
        "O banco vem de --db ou de VEXA_DB; o modo e as edições, do grupo [Modos] de vexa.ini ao lado do programa\n"
        "(Modo=desktop|web|jobs, Vandra=1, ...) e das opções abaixo, que valem mais."));
    parser.addOption({QStringLiteral("db"),
                      QStringLiteral("sqlite:ARQUIVO ou postgres:host=... dbname=... user=... (sem --db, vale VEXA_DB)"),
                      QStringLiteral("BANCO")});
    parser.addOption({QStringLiteral("version"), QStringLiteral("mostra a versão do programa")});
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("mostra esta ajuda")});
    parser.addOptions(NlinhaComando::OpcoesDeModo());
}

// --help, --version and an unknown option are answered before any window is
// made (no display needed); nothing when the desktop is to start. Qt's own
// options (one dash: -platform, -style, ...) are Qt's.
std::optional<int> AntesDaJanela(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    bool ajuda = false, versao = false;
    QString desconhecida;
    QStringList resto;
    try {
        resto = Nmodos::LerLinhaComando(args.mid(1));
    } catch (...) {
        return std::nullopt;   // the start reports it in its window
    }
    for (int i = 0; i < resto.size(); ++i) {
        const QString &a = resto.at(i);
        const QString nome = a.section(QLatin1Char('='), 0, 0);
        if (nome == QLatin1String("--help") || nome == QLatin1String("-h"))
            ajuda = true;
        else if (nome == QLatin1String("--version"))
            versao = true;
        else if (nome == QLatin1String("--db"))
            i += a.contains(QLatin1Char('=')) ? 0 : 1;
        else if (a.startsWith(QLatin1String("--")) && desconhecida.isEmpty())
            desconhecida = nome;
    }
    if (!ajuda && !versao && desconhecida.isEmpty())
        return std::nullopt;
    QCoreApplication app(argc, argv);
    NlinhaComando::CarregarTraducao(app);
    QCommandLineParser parser;
    DeclararOpcoes(parser);
    const QString uso = NlinhaComando::Ajuda(parser, args.value(0), QStringLiteral("vexa"));
    QTextStream saida(stdout);
    if (!desconhecida.isEmpty()) {
        QTextStream(stderr) << QStringLiteral("Opção desconhecida: %1").arg(desconhecida) << '\n'
                            << NlinhaComando::UsoCurto(uso, QStringLiteral("vexa"));
        return 2;
    }
    if (ajuda)
        saida << uso;
    else
        saida << "vexa " << VEXA_VERSION << '\n';
    return 0;
}
// A window needs a display: an X or Wayland session, or a platform Qt is told
// to use (QT_QPA_PLATFORM, or its own option -platform). Without one Qt would
// abort with its own message in English.
bool SessaoGrafica(int argc, char **argv)
{
    for (const char *variavel : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(variavel))
            return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0)
            return true;
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    NlinhaComando::FiltrarAvisos();
    if (const std::optional<int> status = AntesDaJanela(argc, argv))
        return *status;
    if (!SessaoGrafica(argc, argv)) {
        QTextStream(stderr) << QStringLiteral(
            "O vexa precisa de uma sessão gráfica: nenhuma tela foi encontrada (DISPLAY e WAYLAND_DISPLAY vazios).\n"
            "Abra-o numa sessão gráfica (ou com ssh -X); as rotinas sem tela rodam com vexa-job.\n");
        return 2;
    }
    QApplication app(argc, argv);
    NlinhaComando::CarregarTraducao(app);
    QCoreApplication::setApplicationVersion(QStringLiteral(VEXA_VERSION));
    // Version information: the product and this module's identifier in the suite.
    app.setProperty("ProductName", QStringLiteral("Ostrane"));
    app.setProperty("Modulo", QStringLiteral("npmVexa"));
    Nutilprojeto::SetPacotes(VexaPacotes());
    Nutilprojeto::SetConversao([](TnDMConexao &conexao) { NesquemaAtualizacao::Converter(conexao); });
    return Nutilprojeto::ExecutarProjeto(QStringLiteral("PAT - Ostrane"), Nutilprojeto::Classe<TVexaSSplash>(),
                                         Nutilprojeto::Classe<TVexaSMenu>(), &gMainForm, nullptr);
}
