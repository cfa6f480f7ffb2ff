// Screenshots of the asset register: inside the main window, on an asset with
// its data, with the search window over its rows; the windows it opens through
// the user's path; then on asset 1, each of its pages (the details that follow
// the asset, the group details) and the two dialogs of "Duplicar Bem".

#include "Nfotos.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnFormModelo.h"
#include "TnFrmMenuOstrane.h"
#include "TnFrmPowerParam.h"
#include "TnDMPowerParam.h"
#include "TnPainelParametros.h"
#include "TnPowerParam.h"
#include "TnFrmVisDataSet.h"
#include "TnResponderQt.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTimer>

namespace
{

void CadastroBensNaJanela(TnFotos &f)
{
    TnFrmMenuOstrane &menu = *f.Menu;
    if (!menu.AbrirClasse(QStringLiteral("TVexaDMPATBEM"))) {
        ++f.Falhas;
        return;
    }
    QApplication::processEvents();
    f.Salvar(&menu, QStringLiteral("janela-cadastro-bens.png"));

    // The search window over the register's rows, part of a description typed.
    QMdiSubWindow *sub = menu.AreaDocumentos()->activeSubWindow();
    auto *form = sub ? qobject_cast<TnFrmVisual *>(sub->widget()) : nullptr;
    if (QAction *pesquisar = form ? form->findChild<QAction *>(QStringLiteral("nActFPesquisar")) : nullptr) {
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String("frmEscolha")) {
                    w->findChild<QLineEdit *>(QStringLiteral("edPesquisa"))->setText(QStringLiteral("tor"));
                    QApplication::processEvents();
                    f.SalvarImagem(f.ComJanelasSobre({w}), QStringLiteral("pesquisa-bens.png"));
                    static_cast<QDialog *>(w)->reject();
                }
        });
        f.Responder->Mostrar = true;
        pesquisar->trigger();
        f.Responder->Mostrar = false;
    }
    menu.FecharJanelas();
    QApplication::processEvents();
}
VEXA_FOTO(CadastroBensNaJanela, 200);

// The windows the asset register opens, each through the user's path inside
// the main window: its per-asset queries from its tool bar (asset 26's charges,
// asset 28's write-offs, asset 29's transfers), its credit rule page with the
// rule's instalments (asset 12), and the charges query from the menu. A window
// that does not open is a failure.
void JanelasPeloCadastroBem(TnFotos &f)
{
    TnFrmMenuOstrane &menu = *f.Menu;
    auto ativa = [&menu]() -> QWidget * {
        QMdiSubWindow *sub = menu.AreaDocumentos()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    };
    QWidget *cadastro = menu.AbrirClasse(QStringLiteral("TVexaDMPATBEM")) ? ativa() : nullptr;
    auto *modelo = cadastro ? cadastro->findChild<TnFormModelo *>() : nullptr;
    if (!modelo) {
        ++f.Falhas;
        menu.FecharJanelas();
        return;
    }
    auto irPara = [&](qint64 bem) {
        modelo->DataSet()->Locate(QStringLiteral("CODIGOBEM"), bem);
        modelo->Ler();
        menu.AreaDocumentos()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(cadastro->parentWidget()));
    };
    struct TConsulta {
        const char *Acao;
        qint64 Bem;
        const char *Arquivo;
    };
    for (const TConsulta &c : {TConsulta{"actExibirConsultaEncargos", 26, "consulta-encargos-bem.png"},
                               TConsulta{"actExibirConsultaBaixas", 28, "consulta-baixas-bem.png"},
                               TConsulta{"actExibirConsultaTransferencias", 29, "consulta-transferencias-bem.png"}}) {
        irPara(c.Bem);
        QAction *acao = cadastro->findChild<QAction *>(QLatin1String(c.Acao));
        if (acao)
            acao->trigger();
        if (!acao || !qobject_cast<TnFrmPowerParam *>(ativa())) {
            f.Saida() << QStringLiteral("falhou: ") << QLatin1String(c.Arquivo) << Qt::endl;
            ++f.Falhas;
            continue;
        }
        f.Salvar(&menu, QLatin1String(c.Arquivo));
        menu.AreaDocumentos()->closeActiveSubWindow();
        QApplication::processEvents();
    }
    // The credit rule page: the rule, its instalments below.
    irPara(12);
    bool pagina = false;
    for (QTabWidget *t : cadastro->findChildren<QTabWidget *>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == QStringLiteral("Crédito Pis/Cofins (&4)")) {
                t->setCurrentIndex(i);
                pagina = true;
            }
    if (pagina)
        f.Salvar(&menu, QStringLiteral("regra-credito-dacon.png"));
    else
        ++f.Falhas;
    menu.FecharJanelas();
    QApplication::processEvents();

    // The charges query from its menu entry: the asset is chosen in its panel.
    auto *consulta = menu.AbrirClasse(QStringLiteral("TVexaDPConsultaEncargosBem"))
                         ? qobject_cast<TnFrmPowerParam *>(ativa())
                         : nullptr;
    if (consulta) {
        consulta->DM()->Param(QStringLiteral("pCodigoBem"))->SetAsString(QStringLiteral("26"));
        consulta->Parametros()->Ler();
        consulta->Executar();
        f.Salvar(&menu, QStringLiteral("consulta-encargos-bem-menu.png"));
    } else {
        ++f.Falhas;
    }
    menu.FecharJanelas();
    QApplication::processEvents();
}
VEXA_FOTO(JanelasPeloCadastroBem, 1550);

// Answers the copies of "Duplicar Bem" with 2 and pictures each of its
// dialogs: the additions are confirmed, the list of new assets cancelled, so
// nothing is written.
class TnResponderDuplicacao : public TnResponder
{
public:
    explicit TnResponderDuplicacao(TnFotos &fotos) : FFotos(fotos) {}
    int Perguntar(const TnPergunta &p) override { return Ndialogs::BotaoEscape(p.Botoes); }
    std::optional<QString> PedirTexto(const TnPedidoTexto &) override { return QStringLiteral("2"); }
    int ExibirModal(const TnPedidoModal &p) override
    {
        const int n = FDialogos++;
        QTimer::singleShot(0, [this, n] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String("frmModal")) {
                    w->resize(760, 420);
                    QApplication::processEvents();
                    FFotos.SalvarImagem(w->grab(), n == 0 ? QStringLiteral("duplicar-bem-adicoes.png")
                                                          : QStringLiteral("duplicar-bem-novos-bens.png"));
                    if (auto *ok = w->findChild<QAbstractButton *>(QStringLiteral("btnOk")); ok && n == 0)
                        ok->click();
                    else
                        static_cast<QDialog *>(w)->reject();
                }
        });
        return TnResponderQt().ExibirModal(p);
    }

private:
    TnFotos &FFotos;
    int FDialogos = 0;
};

void CadastroBemPaginas(TnFotos &f)
{
    auto *dm = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(QStringLiteral("TVexaDMPATBEM")));
    if (!dm) {
        ++f.Falhas;
        return;
    }
    std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaModulo(dm));
    auto *modelo = janela->findChild<TnFormModelo *>();
    dm->nClientDataSet()->Locate(QStringLiteral("CODIGOBEM"), 1);
    if (modelo)
        modelo->Ler();
    janela->resize(1100, 680);
    const int paginas = modelo ? int(modelo->Paginas().size()) : 0;
    for (int i = -1; i < paginas; ++i) {
        modelo->SetPaginaAtual(i);
        f.Salvar(janela.get(), QStringLiteral("cadastro-bem-pagina-%1.png").arg(i + 1));
    }
    if (modelo && modelo->Acao(QStringLiteral("actDuplicarBem"))) {
        TnResponderDuplicacao duplicacao(f);
        TnResponderInstalado instalado(&duplicacao);
        modelo->ExecutarAcao(QStringLiteral("actDuplicarBem"));
    }
}
VEXA_FOTO(CadastroBemPaginas, 1800);

} // namespace
