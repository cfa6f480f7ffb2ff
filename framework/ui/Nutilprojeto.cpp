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

std::function<void(QObject *)> FDepoisConverter;

namespace {

std::function<void(TnDMConexao &)> &Conversao()
{
    static std::function<void(TnDMConexao &)> c;
    return c;
}

TnNoMenu No(const TnMenuItem *item)
{
    TnNoMenu n;
    n.Caption = item->Caption();
    n.Enabled = item->Enabled();
    n.Visible = item->Visible();
    if (TnAction *a = item->Action()) {
        n.NomeAcao = a->Name;
        n.NomeClasse = a->NomeClasse();
        n.ShortCut = a->ShortCut;
    }
    for (int i = 0; i < item->Count(); ++i)
        n.Filhos << No(item->Items(i));
    return n;
}

} // namespace

void SetConversao(std::function<void(TnDMConexao &)> conversao)
{
    Conversao() = std::move(conversao);
}

QList<TnNoMenu> ArvoreMenu(TnActionList &acoes, const QStringList &itensTopo)
{
    TnMenuModelo modelo(itensTopo);
    modelo.Montar(&acoes);
    QList<TnNoMenu> r;
    for (int i = 0; i < modelo.Raiz()->Count(); ++i)
        r << No(modelo.Raiz()->Items(i));
    return r;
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
    auto *botoes = new QDialogButtonBox(&dlg);
    botoes->addButton(QStringLiteral("Entrar"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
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
    layout->addRow(QStringLiteral("Usuário:"), nome);
    layout->addRow(QStringLiteral("Senha:"), senha);
    layout->addRow(erro);
    layout->addRow(botoes);
    return dlg.exec() == QDialog::Accepted;
}

bool EscolherEmpresa()
{
    const TResultadoSQL r =
        Nutildb::ConsultarSQL(QStringLiteral("SELECT CODIGOEMPRESA, NOMEEMPRESA FROM EMPRESA ORDER BY CODIGOEMPRESA"));
    if (r.Linhas.isEmpty()) {
        Ndialogs::nMessageDlg(QStringLiteral("Nenhuma empresa cadastrada no banco de dados."), TnTipoDialogo::Aviso,
                              {QStringLiteral("Ok")});
        return false;
    }
    qint64 escolhida = r.Linhas.first().value(0).toLongLong();
    if (r.Linhas.size() > 1) {
        TnClientDataSet ds;
        ds.AddField(QStringLiteral("CODIGOEMPRESA"), ftLargeint)->SetDisplayLabel(QStringLiteral("Código"));
        ds.AddField(QStringLiteral("NOMEEMPRESA"), ftString, 100)->SetDisplayLabel(QStringLiteral("Empresa"));
        ds.IniciarCarga();
        for (const QVariantList &linha : r.Linhas)
            ds.CarregarLinha(linha);
        ds.FinalizarCarga();
        if (!Ndialogs::nEscolherRegistro(&ds, QStringLiteral("Escolha a empresa"), QStringLiteral("Confirmar"), {}))
            return false;
        escolhida = ds.FieldByName(QStringLiteral("CODIGOEMPRESA"))->AsLargeInt();
    }
    Selecao().SetCodigoEmpresa(escolhida);
    return true;
}

int ExecutarProjeto(const QString &titulo, TnFabricaSplash splash, TnFabricaMenu menu, TnFrmMenuOstrane **mainForm,
                    TnFabricaLogin login)
{
    QApplication::setApplicationDisplayName(titulo);
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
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
        const QString configuracao = TnDMConexao::ConfiguracaoDoAmbiente(args);
        if (configuracao.isEmpty())
            throw EnErro(QStringLiteral("Banco de dados não informado: use --db ou a variável VEXA_DB."));
        conexao = std::make_unique<TnDMConexao>(configuracao);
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
        if (!login && usuarios == 0)
            throw EnErro(QStringLiteral("Nenhum usuário cadastrado. Crie o administrador com: "
                                        "vexa-db --db <banco> create --admin-password <senha>"));
        if (!(login ? login() : ExecutarLogin(titulo)))
            return 0;
        if (!EscolherEmpresa())
            return 0;

        // 6. Packages and the action list.
        telaInicial->show();
        telaInicial->SetStatus(QStringLiteral("Carregando os pacotes..."));
        for (const QString &pacote : Npacotes::PacotesPadrao()) {
            try {
                Npacotes::CarregarPacote(pacote);
            } catch (const EnErro &e) {
                qWarning().noquote() << e.Mensagem();
            }
        }
        janela.reset(menu ? menu() : new TnFrmMenuOstrane());
        TnFrmMenuOstrane *w = janela.get();
        acoes = std::make_unique<TnActionList>();
        Nmenu::GerarAcoes(*acoes, [w](TnAction *a) { w->AbrirClasse(a->NomeClasse()); },
                          TnConjuntoModulos{Nmodos::PegarModuloAtual()});
        w->Montar(ArvoreMenu(*acoes, w->ItensTopo));
        w->SetPanelText(0, Ndireito::UsuarioAtual().Nome);
        w->SetPanelText(1, ExternalVar(QStringLiteral("gCodigoEmpresa")));
        telaInicial.reset();

        // 7. The main menu until the user leaves.
        if (mainForm)
            *mainForm = w;
        w->show();
        codigo = QApplication::exec();
        if (mainForm)
            *mainForm = nullptr;
    } catch (...) {
        telaInicial.reset();
        Ndialogs::TratarExcecao(std::current_exception());
        codigo = 1;
    }
    janela.reset();
    acoes.reset();
    Npacotes::Finalizar();
    Ndireito::Logout();
    return codigo;
}

} // namespace Nutilprojeto
