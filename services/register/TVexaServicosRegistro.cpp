// The asset services' operations on the register's windows.

#include "TVexaServicos.h"
#include "VexaAbrirCadastro.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutildb.h"
#include "TnField.h"
#include "Ndireito.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnAction.h"

#include <QKeyCombination>

// Opens the asset register on one asset. The class must be registered, it must be allowed to the
// current user, and what it creates must be a table module; each failure raises EnErro with its
// own message. The module is opened only when its dataset is not already active, then moved to the
// asset and shown.
void TVexaServicos::AbrirDMPatBemParaCodigo(qint64 codigoBem)
{
    const QString classe = QStringLiteral("TVexaDMPatBem");
    if (!Nutilform::ClasseRegistrada(classe))
        throw EnErro(QStringLiteral("Classe não registrada: %1").arg(classe));
    if (!Ndireito::PodeAbrirClasse(classe))
        throw EnErro(QStringLiteral("O usuário %1 não tem direito de acesso a \"%2\".")
                         .arg(Ndireito::UsuarioAtual().Nome, classe));
    auto *dm = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(classe));
    if (!dm)
        throw EnErro(QStringLiteral("A classe '%1' não é um módulo de tabela").arg(classe));
    TnClientDataSet *ds = dm->nClientDataSet();
    if (!ds->Active())
        dm->Abrir();
    // An unknown code (or 0) leaves the register where it is.
    if (codigoBem != 0)
        ds->Locate(QStringLiteral("CODIGOBEM"), codigoBem);
    Nutilform::ExibirDM(dm);
}

// The stand-in of the suite's CST table has no validity dates: every code of
// the tax is offered, whatever the date.
QString TVexaServicos::SelecionarCstImposto(int imposto, const QString &atual, const QDate &)
{
    // Lists the tax's codes ordered by code. When a current code is given, the list is positioned
    // on it, compared as a number, so ' 01 ' finds code 1.
    SqlResult cst(QStringLiteral("select CODIGOCST, DESCRICAOCST from CSTPISCOFINSENT where CODIGOIMPOSTO = :IMPOSTO "
                                 "order by CODIGOCST"),
                  QVariantList{imposto});
    if (!atual.trimmed().isEmpty())
        cst->Locate(QStringLiteral("CODIGOCST"), atual.trimmed().toInt());
    // Tax 15 titles the dialog as PIS, and any other value titles it as COFINS.
    const bool escolhido = Ndialogs::nEscolherRegistro(
        cst.get(), imposto == 15 ? QStringLiteral("CST PIS") : QStringLiteral("CST COFINS"), QStringLiteral("Confirmar"),
        {{QStringLiteral("CODIGOCST"), QStringLiteral("Código"), 6},
         {QStringLiteral("DESCRICAOCST"), QStringLiteral("Descrição"), 60}});
    // Cancelling, or a tax without codes, returns the current text unchanged and untrimmed.
    // Otherwise the chosen row's code is returned as text.
    if (!escolhido || cst->IsEmpty())
        return atual;
    return cst->FieldByName(QStringLiteral("CODIGOCST"))->AsString();
}

void VexaAbrirCadastro::AdicionarAcao(TnDMPowerParam &dm, std::function<void()> abrir)
{
    if (dm.ActionsForm().Find(QStringLiteral("actAbrirCadastro")))
        return;
    TnAction *a = dm.AddAction(new TnAction());
    a->Name = QStringLiteral("actAbrirCadastro");
    a->Caption = a->Hint = QStringLiteral("Abrir Cadastro");
    a->ImageIndex = 88;
    // Ctrl+Return is combined into the integer form that the action stores.
    a->ShortCut = QKeyCombination(Qt::CTRL, Qt::Key_Return).toCombined();
    // The action does not control rights, and its handler only calls the given function.
    a->SetControlaDireito(false);
    a->OnExecute = [abrir = std::move(abrir)](TnAction *) { abrir(); };
}
