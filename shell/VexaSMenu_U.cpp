#include "VexaSMenu_U.h"

#include "EnErro.h"
#include "Kxconsts.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutilform.h"
#include "TnAction.h"
#include "TnSelecao.h"
#include "TnUtilCFGPat.h"

#include <QWidget>

namespace {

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

void TVexaSMenu::AcrescentarAcoes(TnActionList &acoes)
{
    // The report classes register their actions without a menu entry, and no
    // screen opens them: each gets one here, as its class declares it.
    struct TRelatorio {
        const char *Classe;
        bool Separador;
    };
    static const TRelatorio relatorios[] = {
        {"TVexaDPRelacGeralBemContaContabil", false},   {"TVexaDPRelacGeralBemCentroCusto", false},
        {"TVexaDPRelacGeralBemLocalFisico", false},     {"TVexaDPRelacBensTransfContaContabil", true},
        {"TVexaDPRelacBensTransfCentroCusto", false},   {"TVexaDPRelacBensTransfLocalFisico", false},
        {"TVexaDPMovimentacaoGeral", true},             {"TVexaDPGerarRazaoCentroCusto", true},
        {"TVexaDPGerarRazaoLocalFisico", false},
    };
    int ordem = 0;
    for (const TRelatorio &r : relatorios) {
        const TnAction *origem = acoes.FindClasse(QLatin1String(r.Classe));
        if (!origem)
            continue;
        auto *a = acoes.Add();
        a->Category = QStringLiteral("Relatórios");
        a->Caption = origem->Caption;
        a->Name = origem->Name;
        a->Hint = origem->Hint;
        a->OnExecute = origem->OnExecute;
        a->ImageIndex = origem->ImageIndex;
        a->VerificaSelecao = origem->VerificaSelecao;
        a->Opcoes = origem->Opcoes;
        a->FDireitoProprio = origem->FDireitoProprio;
        a->SetControlaDireito(origem->ControlaDireito());
        a->MenuIndex = ordem += 10;
        a->MenuSeparador = r.Separador;
    }
}

void TVexaSMenu::AbrirConfiguracaoEmpresa(QObject *sender)
{
    if (!ShowFormModal(sender, QStringLiteral("TVexaDMCfgEmpresaPat")))
        return;
    if (ChecarConfiguracaoPat(EmpresaAtiva())) {
        ConfigurarVisualMenu();
        return;
    }
    // The company has no valid settings: its choice is undone and the windows
    // opened for it are closed.
    Selecao().LimparEmpresa();
    FecharJanelas();
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isWindow())
            w->close();
    SetPanelText(1, ExternalVar(QStringLiteral("gCodigoEmpresa")));
    throw EnErro(Kxconsts::VexaSCancelamentoSelecaoEmpresa());
}

void TVexaSMenu::ConfigurarVisualMenu()
{
    TnFrmMenuOstrane::ConfigurarVisualMenu();
    TnUtilCFGPat &cfg = ControlePat();
    cfg.SetCodigoEmpresa(EmpresaAtiva());
    cfg.Refresh();

    struct TLinha {
        bool Flag;
        QStringList Classes;
        QString Menu;
    };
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
    TnFrmMenuOstrane::FormClose(sender);
}

void TVexaSMenu::nStatusBarResize(QObject *sender)
{
    TnFrmMenuOstrane::nStatusBarResize(sender);
    if (PanelCount() > 2)
        AjustarPainelRestante(2);
}
