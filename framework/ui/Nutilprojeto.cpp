/*
 * Drives the desktop program from start to exit. Before `ExecutarProjeto` runs, a program sets the
 * schema conversion and the package list through SetConversao and SetPacotes. `ExecutarProjeto`
 * then installs the Qt responder and modal builders, opens and converts the database, and runs the
 * login and the company and branch choice. After that it loads packages, builds the menu window's
 * actions and runs the event loop. The company and branch choices go through EscolherCodigo, which
 * lists query rows in a chooser and writes the picked code into Selecao.
 */
#include "Nutilprojeto.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Ndireito.h"
#include "Nmenu.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nutildb.h"
#include "Nutilformprocesso.h"
#include "Nutilformqt.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnFrmMenuOstrane.h"
#include "TnFrmSplashOstrane.h"
#include "TnMenuModelo.h"
#include "TnProgressoQt.h"
#include "TnResponderQt.h"
#include "TnSelecao.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QDebug>
#include <QPushButton>
#include <memory>

namespace Nutilprojeto {

// This is called once, with a null sender, after the database has been converted and before login.
std::function<void(QObject *)> FDepoisConverter;

namespace {

// These are function-local statics, constructed on first use. They therefore exist whenever a
// setter runs, even from another static initialiser.
std::function<void(TnDMConexao &)> &Conversao()
{
    static std::function<void(TnDMConexao &)> c;
    return c;
}

QStringList &Pacotes()
{
    static QStringList p;
    return p;
}

} // namespace

void SetPacotes(const QStringList &pacotes)
{
    Pacotes() = pacotes;
}

void SetConversao(std::function<void(TnDMConexao &)> conversao)
{
    Conversao() = std::move(conversao);
}

bool ExecutarLogin(const QString &titulo)
{
    QDialog dlg(TnResponderQt::JanelaAtiva());
    dlg.setObjectName(QStringLiteral("frmLogin"));
    dlg.setWindowTitle(titulo);
    auto *nome = new QLineEdit(&dlg);
    nome->setObjectName(QStringLiteral("edUsuario"));
    auto *senha = new QLineEdit(&dlg);
    senha->setObjectName(QStringLiteral("edSenha"));
    senha->setEchoMode(QLineEdit::Password);
    auto *erro = new QLabel(&dlg);
    erro->setObjectName(QStringLiteral("lblErro"));
    // The product above the fields.
    const QString produto = qApp->property("ProductName").toString();
    auto *cabecalho = new QLabel(&dlg);
    cabecalho->setObjectName(QStringLiteral("lblProduto"));
    cabecalho->setTextFormat(Qt::RichText);
    // The product name is printed in bold when the application has one, otherwise the title. Below
    // it comes the title, with " - versão" and the version when a version is set. Both parts are
    // HTML-escaped because the label is rich text.
    cabecalho->setText(QStringLiteral("<b style=\"font-size:16pt\">%1</b><br>%2")
                           .arg((produto.isEmpty() ? titulo : produto).toHtmlEscaped(),
                                (QCoreApplication::applicationVersion().isEmpty()
                                     ? titulo
                                     : QStringLiteral("%1 - versão %2").arg(titulo, QCoreApplication::applicationVersion()))
                                    .toHtmlEscaped()));
    auto *botoes = new QDialogButtonBox(&dlg);
    botoes->addButton(QStringLiteral("Entrar"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    // Login is attempted inside the accept handler, so a refused user keeps the dialog open. The
    // EnErro message is shown, the password is cleared and the focus goes back to it. Only a
    // successful Ndireito::Login accepts the dialog.
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dlg, [&] {
        try {
            Ndireito::Login(nome->text().trimmed(), senha->text());
            dlg.accept();
        } catch (const EnErro &e) {
            erro->setText(e.Mensagem());
            senha->clear();
            senha->setFocus();
        }
    });
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto *layout = new QFormLayout(&dlg);
    layout->addRow(cabecalho);
    layout->addRow(QStringLiteral("Usuário:"), nome);
    layout->addRow(QStringLiteral("Senha:"), senha);
    layout->addRow(erro);
    layout->addRow(botoes);
    return dlg.exec() == QDialog::Accepted;
}

namespace {

// The code of the row the user picks among the query's rows (code, then the
// columns titled): the only one without asking; 0 when there is none or the
// user cancels.
qint64 EscolherCodigo(const TResultadoSQL &r, const QStringList &titulos, const QString &titulo)
{
    // With zero or one row, no dialog is shown: the result is 0, or the first row's first column.
    if (r.Linhas.size() <= 1)
        return r.Linhas.isEmpty() ? 0 : r.Linhas.first().value(0).toLongLong();
    TnClientDataSet ds;
    // The row's values load by position: the code goes into CODIGO, then each titled column into
    // C0, C1, and so on. EscolherEstab's four selected columns land in CODIGO, C0 (Filial), C1
    // (CNPJ) and C2 (Nome).
    ds.AddField(QStringLiteral("CODIGO"), ftLargeint)->SetDisplayLabel(QStringLiteral("Código"));
    for (qsizetype i = 0; i < titulos.size(); ++i)
        ds.AddField(QStringLiteral("C%1").arg(i), ftString, 200)->SetDisplayLabel(titulos[i]);
    ds.IniciarCarga();
    for (const QVariantList &linha : r.Linhas)
        ds.CarregarLinha(linha);
    ds.FinalizarCarga();
    if (!Ndialogs::nEscolherRegistro(&ds, titulo, QStringLiteral("Confirmar"), {}, {}, 640, 360))
        return 0;
    // The chooser leaves the dataset on the picked row, so its CODIGO is the answer.
    return ds.FieldByName(QStringLiteral("CODIGO"))->AsLargeInt();
}

} // namespace

bool EscolherEmpresa()
{
    const TResultadoSQL r =
        Nutildb::ConsultarSQL(QStringLiteral("SELECT CODIGOEMPRESA, NOMEEMPRESA FROM EMPRESA ORDER BY CODIGOEMPRESA"));
    if (r.Linhas.isEmpty()) {
        Ndialogs::nMessageDlg(QStringLiteral("Nenhuma empresa cadastrada no banco de dados."), TnTipoDialogo::Aviso,
                              {QStringLiteral("Ok")});
        return false;
    }
    const qint64 escolhida = EscolherCodigo(r, {QStringLiteral("Empresa")}, QStringLiteral("Escolha a empresa"));
    // The selection is written even when the result is 0, that is, when the user cancelled.
    Selecao().SetCodigoEmpresa(escolhida);
    return escolhida != 0;
}

void EscolherEstab()
{
    // The branch's own short name first: its full name often begins with the
    // company's.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT CODIGOESTAB, COALESCE(NULLIF(TRIM(APELIDOESTAB), ''), NOMEESTAB), INSCRFEDERAL, NOMEESTAB FROM ESTAB "
                       "WHERE CODIGOEMPRESA = :CODIGOEMPRESA AND ATIVO = '1' ORDER BY CODIGOESTAB"),
        {Selecao().CodigoEmpresa()});
    // A company with no active branch gives no rows, so EscolherCodigo returns 0 and the branch
    // code is cleared.
    Selecao().SetCodigoEstab(EscolherCodigo(r, {QStringLiteral("Filial"), QStringLiteral("CNPJ"), QStringLiteral("Nome")},
                                            QStringLiteral("Escolha a filial")));
}

QString NomeEstab(qint64 empresa, qint64 estab)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT COALESCE(NULLIF(TRIM(APELIDOESTAB), ''), NOMEESTAB) FROM ESTAB WHERE CODIGOEMPRESA = :CODIGOEMPRESA "
                       "AND CODIGOESTAB = :CODIGOESTAB"),
        {empresa, estab});
    // A missing row yields an empty variant here, so the result is the bare number. For example,
    // branch 3 with short name "Centro" gives "3 - Centro", and with no row it gives "3".
    const QString nome = r.Linhas.value(0).value(0).toString().trimmed();
    return nome.isEmpty() ? QString::number(estab) : QStringLiteral("%1 - %2").arg(estab).arg(nome);
}

void ConfigurarAparencia()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The translator is static because it must outlive this call while installed. The `isEmpty`
    // test loads and installs it only once if ConfigurarAparencia is called again.
    static QTranslator traducao;
    if (traducao.isEmpty()
        && traducao.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traducao);
}

int ExecutarProjeto(const QString &titulo, TnFabricaSplash splash, TnFabricaMenu menu, TnFrmMenuOstrane **mainForm,
                    TnFabricaLogin login)
{
    QApplication::setApplicationDisplayName(titulo);
    ConfigurarAparencia();
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    // The responder is installed before the modal, process and progress builders are hooked into
    // it.
    Nutilformqt::InstalarFormsModais();
    Nutilformprocesso::InstalarFormsProcesso();
    TnProgressoQt::Instalar();

    // 1. Splash.
    std::unique_ptr<TnFrmSplashOstrane> telaInicial(splash ? splash() : new TnFrmSplashOstrane());
    telaInicial->setWindowTitle(titulo);
    telaInicial->Exibir();

    std::unique_ptr<TnDMConexao> conexao;
    std::unique_ptr<TnActionList> acoes;
    std::unique_ptr<TnFrmMenuOstrane> janela;
    int codigo = 0;
    try {
        // 2. Configuration and run mode.
        telaInicial->SetStatus(QStringLiteral("Lendo a configuração..."));
        Nmodos::LerConfiguracao(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vexa.ini")));
        const QStringList args = Nmodos::LerLinhaComando(QCoreApplication::arguments());

        // 3. Database, then its conversion.
        telaInicial->SetStatus(QStringLiteral("Abrindo o banco de dados..."));
        // The connection setting is taken from the run-mode arguments; with none, the run stops
        // through the catch below with exit code 1.
        const QString configuracao = TnDMConexao::ConfiguracaoDoAmbiente(args);
        if (configuracao.isEmpty())
            throw EnErro(QStringLiteral("Banco de dados não informado: use --db ou a variável VEXA_DB."));
        conexao = std::make_unique<TnDMConexao>(configuracao);
        // It is made the current connection before the conversion and the queries of the later
        // steps run.
        conexao->TornarAtual();
        if (Conversao()) {
            telaInicial->SetStatus(QStringLiteral("Convertendo o banco de dados..."));
            Conversao()(*conexao);
        }
        // 4. After-conversion hook.
        if (FDepoisConverter)
            FDepoisConverter(nullptr);

        // 5. Login and company.
        telaInicial->hide();
        const qint64 usuarios = Nutildb::ConsultarSQL(QStringLiteral("SELECT COUNT(*) FROM USUARIO")).Linhas.value(0).value(0).toLongLong();
        // The user count only matters for the framework's own login. A program's login is left to
        // handle an empty USUARIO table itself.
        if (!login && usuarios == 0)
            throw EnErro(QStringLiteral("Nenhum usuário cadastrado. Crie o administrador com: "
                                        "vexa-db --db <banco> create --generate-admin-password (ou com a senha em "
                                        "VEXA_ADMIN_PASSWORD)"));
        // A refused login or no company ends the run with exit code 0, logging out first.
        if (!(login ? login() : ExecutarLogin(titulo)) || !EscolherEmpresa()) {
            Ndireito::Logout();
            return 0;
        }
        EscolherEstab();

        // 6. Packages and the action list.
        telaInicial->show();
        telaInicial->SetStatus(QStringLiteral("Carregando os pacotes..."));
        for (const QString &pacote : Pacotes()) {
            // Each package is loaded on its own, so one failure is logged and the remaining
            // packages still load.
            try {
                Npacotes::CarregarPacote(pacote);
            } catch (const EnErro &e) {
                qWarning().noquote() << e.Mensagem();
            }
        }
        janela.reset(menu ? menu() : new TnFrmMenuOstrane());
        TnFrmMenuOstrane *w = janela.get();
        acoes = std::make_unique<TnActionList>();
        // The action generator wires each menu action to open its class in the main window. It
        // passes the action's "Parametros" map and its "ExecutarAoAbrir" flag, for the module
        // returned by Nmodos::PegarModuloAtual.
        w->Montar(acoes.get(), [w](TnActionList &lista) {
            Nmenu::GerarAcoes(lista, [w](TnAction *a) {
                w->AbrirClasse(a->NomeClasse(), a->Opcoes.value(QStringLiteral("Parametros")).toMap(),
                               a->Opcoes.value(QStringLiteral("ExecutarAoAbrir")).toBool());
            },
                              TnConjuntoModulos{Nmodos::PegarModuloAtual()});
        });
        w->AtualizarStatus();
        // The splash is destroyed before the main window appears.
        telaInicial.reset();

        // 7. The main menu until the user leaves.
        if (mainForm)
            *mainForm = w;
        w->Exibir();
        codigo = QApplication::exec();
        // The caller's pointer is cleared once the event loop returns, so it never outlives the
        // menu's run.
        if (mainForm)
            *mainForm = nullptr;
    } catch (...) {
        // Any exception, EnErro or not, is reported through Ndialogs::TratarExcecao and gives exit
        // code 1. The splash is destroyed first.
        telaInicial.reset();
        Ndialogs::TratarExcecao(std::current_exception());
        codigo = 1;
    }
    // The menu window is destroyed before the action list it was built with, and only then are
    // packages finalised and the user logged out.
    janela.reset();
    acoes.reset();
    Npacotes::Finalizar();
    Ndireito::Logout();
    return codigo;
}

} // namespace Nutilprojeto
