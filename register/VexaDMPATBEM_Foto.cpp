// Screenshots of the asset register: inside the main window, on an asset with
// its data, with the search window over its rows; then on asset 1, each of its
// pages (the details that follow the asset, the group details) and the two
// dialogs of "Duplicar Bem".

#include "Nfotos.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnFormModelo.h"
#include "TnFrmMenuOstrane.h"
#include "TnFrmVisDataSet.h"
#include "TnResponderQt.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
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
