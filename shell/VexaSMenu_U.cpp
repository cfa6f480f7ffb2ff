/*
 * Main menu window of the asset program: it sets the title and the top menu items and adds the
 * main toolbar buttons. The company settings action is taken out of the generic form path; it
 * opens the settings modally and then checks the active company's settings. Valid settings
 * re-enable the menu entries that depend on cost centres, physical locations and groups; otherwise
 * the company choice is undone, its windows are closed and a cancellation error is raised, which
 * actShowForm reports. Closing the menu ends the asset register's shared module.
 */
#include "VexaSMenu_U.h"

#include "EnErro.h"
#include "Kxconsts.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutilform.h"
#include "TnSelecao.h"
#include "TnUtilCFGPat.h"

#include <QWidget>

namespace {

// The global value is text. Anything that is not a number, or an empty value, gives company 0.
int EmpresaAtiva()
{
    return int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresaAtiva")), 0));
}

} // namespace

TVexaSMenu::TVexaSMenu(QWidget *pai) : TnFrmMenuOstrane(pai)
{
    setWindowTitle(QStringLiteral("Controle Patrimonial - Ostrane"));
    ItensTopo = {QStringLiteral("&Pat 2.0"),      QStringLiteral("Á&reas de Trabalho"), QStringLiteral("&Cadastros"),
                 QStringLiteral("&Movimentos"),   QStringLiteral("C&onsultas"),         QStringLiteral("&Utilitários"),
                 QStringLiteral("Co&nfigurações"), QStringLiteral("R&elatórios"),        QStringLiteral("Ant&igo Patrimonial")};
}

TVexaSMenu::~TVexaSMenu() = default;

void TVexaSMenu::actShowForm(QObject *sender)
{
    // The object name is compared without regard to case. Every exception from the settings path,
    // including the cancellation thrown at the end, is shown by TratarExcecao and goes no further.
    // All other actions take the base path.
    if (sender && sender->objectName().compare(QLatin1String("actTVexaDMCfgEmpresaPat"), Qt::CaseInsensitive) == 0) {
        try {
            AbrirConfiguracaoEmpresa(sender);
        } catch (...) {
            Ndialogs::TratarExcecao(std::current_exception());
        }
        return;
    }
    TnFrmMenuOstrane::actShowForm(sender);
}

void TVexaSMenu::AbrirConfiguracaoEmpresa(QObject *sender)
{
    // When ShowFormModal returns false, the company check is skipped and the menu is left as it
    // was.
    if (!ShowFormModal(sender, QStringLiteral("TVexaDMCfgEmpresaPat")))
        return;
    // The check is made for the active company after the modal form has closed, so it sees the
    // settings just saved.
    if (ChecarConfiguracaoPat(EmpresaAtiva())) {
        ConfigurarVisualMenu();
        return;
    }
    // The company has no valid settings: its choice is undone and the windows
    // opened for it are closed.
    Selecao().LimparEmpresa();
    FecharJanelas();
    // Direct child widgets that are windows are closed as well.
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isWindow())
            w->close();
    // After the choice is cleared, status panel 1 shows the value of gCodigoEmpresa.
    SetPanelText(1, ExternalVar(QStringLiteral("gCodigoEmpresa")));
    // Thrown only after the cleanup, so the message is shown by actShowForm's handler once the
    // windows are already closed.
    throw EnErro(Kxconsts::VexaSCancelamentoSelecaoEmpresa());
}

void TVexaSMenu::ConfigurarVisualMenu()
{
    TnFrmMenuOstrane::ConfigurarVisualMenu();
    // The shared settings object is pointed at the active company and refreshed before any flag is
    // read, so the flags follow the settings just saved.
    TnUtilCFGPat &cfg = ControlePat();
    cfg.SetCodigoEmpresa(EmpresaAtiva());
    cfg.Refresh();

    struct TLinha {
        bool Flag;
        QStringList Classes;
        QString Menu;
    };
    // Each row ties one setting to its actions and to its submenu under "Cadastros". For example,
    // with cost centres off, all five cost centre actions and "Centro de Custos" are disabled, and
    // turning the setting on enables them again.
    const TLinha tabela[] = {
        {cfg.UtilizaCentroCusto(),
         {QStringLiteral("TLanzaDMCentroCusto"), QStringLiteral("TLanzaDMCfgCentroCusto"),
          QStringLiteral("TVexaDPTransfPatObjCCusto"), QStringLiteral("TVexaDPCancTransfPatObjCCusto"),
          QStringLiteral("TVexaDMPatrimonioObjCCusto")},
         QStringLiteral("Centro de Custos")},
        {cfg.UtilizaLocalFisico(),
         {QStringLiteral("TVexaDMLocalFisico"), QStringLiteral("TVexaDPTransfPatObjLFisico"),
          QStringLiteral("TVexaDPCancTransfPatObjLFisico"), QStringLiteral("TVexaDMPatrimonioObjLFisico"),
          QStringLiteral("TVexaDPAlterarClassifPlanoLocalFisico")},
         QStringLiteral("Local Físico")},
        {cfg.UtilizaControleGrupo(),
         {QStringLiteral("TVexaDMPatGrupo"), QStringLiteral("TVexaDMPatGrupoDetalhe"),
          QStringLiteral("TVexaDMPatCFGGrupo")},
         QStringLiteral("Grupos")},
    };
    for (const TLinha &l : tabela) {
        for (const QString &classe : l.Classes)
            EdEnabledAction(classe, l.Flag);
        EdEnabledMenu(l.Menu, l.Flag, QStringLiteral("Cadastros"));
    }
    // The accounting module's chart settings are kept there, not here.
    EdVisibleAction(QStringLiteral("TLanzaDMCfgPlanoEspec"), false);
}

void TVexaSMenu::CriarBtnToolBar()
{
    // The base buttons come first, and the three asset buttons are added after them.
    TnFrmMenuOstrane::CriarBtnToolBar();
    CriarToolButtonMain(QStringLiteral("TVexaDMPatBem"), QStringLiteral("Cadastro de Bens"), false,
                        QStringLiteral("Bens"), 0);
    CriarToolButtonMain(QStringLiteral("TVexaDPContabilizarBem"), QStringLiteral("Contabilização"), false,
                        QStringLiteral("Contabilização"), 0);
    CriarToolButtonMain(QStringLiteral("TMurzaDPKelpoAgenda"), QStringLiteral("Agenda Tributária"), true,
                        QStringLiteral("Agenda Tributária"), 0);
}

void TVexaSMenu::FormClose(QObject *sender)
{
    // The asset register's shared instance outlives its forms; it ends here.
    if (TnDM *bens = Nutilform::FindGlobalDataModule(QStringLiteral("VexaDMPatBem")))
        Nutilform::DestruirDMDefinitivo(bens);
    // The shared module is destroyed before the base close runs.
    TnFrmMenuOstrane::FormClose(sender);
}

void TVexaSMenu::nStatusBarResize(QObject *sender)
{
    TnFrmMenuOstrane::nStatusBarResize(sender);
    // Panel 2 is adjusted after the base has laid out the bar, and only when there are more than
    // two panels.
    if (PanelCount() > 2)
        AjustarPainelRestante(2);
}
