// The item posting table's form: the account and branch fixed above three
// tabs of four roles each, the placeholders of each complement, the buttons
// that go round the tabs, and the last field of a tab leading to the next.

#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnField.h"
#include "TnFormModelo.h"
#include "TnFraCtrlDBHistorio.h"
#include "VexaDMTabelaCtbPat_U.h"
#include "VexaItensCabecalhoTeste.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class TabelaCtbPatForm : public ItensCabecalho {};

} // namespace

TEST_F(TabelaCtbPatForm, TresAbasQueDaoAVolta)
{
    Inserir("TABELACTBPAT", {{"CODIGOEMPRESA", 1}, {"CONTACTB", 201}, {"CODIGOESTAB", 1}});
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMTabelaCtbPat"));
    auto *tabela = qobject_cast<TnDMClientDataSet *>(dm.get());
    tabela->Abrir();
    std::unique_ptr<TnFormModelo> form = Nutilformqt::CriarFormModulo(tabela);
    EXPECT_EQ(form->CamposFixos, QStringList({QStringLiteral("CONTACTB"), QStringLiteral("CODIGOESTAB")}));
    QStringList paginas;
    for (const auto &p : form->Paginas())
        paginas << p->Caption + QLatin1Char(':') + p->Campos.first() + QLatin1Char('-') + p->Campos.last();
    EXPECT_EQ(paginas.join(QLatin1Char('\n')),
              "Encargos (&1):CONTACTBDEBENC-COMPLHISTCTBTRANSFENC\n"
              "Movimentos (&2):CONTACTBREAVCUSTO-COMPLHISTCTBTRANSFCUSTO\n"
              "DACON (&3):CONTACTBDEBITOPIS-COMPLHISTCTBCREDITOCOFINS");
    EXPECT_EQ(TnFraCtrlDBHistorio::Controle(form.get(), QStringLiteral("COMPLHISTCTBVENDACUSTO"))->Itens(),
              QStringList({QStringLiteral("Descrição do Bem [DESCRBEM]"),
                           QStringLiteral("Sumária da baixa [DESCRSUMARIA]")}));
    QStringList botoes;
    for (const TnAcaoForm &a : form->Acoes())
        botoes << a.Caption + QLatin1Char('|') + a.Atalho;
    EXPECT_TRUE(botoes.contains(QStringLiteral("Aba Anterior|Ctrl+Left"))) << botoes.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(botoes.contains(QStringLiteral("Proxima Aba|Ctrl+Right"))) << botoes.join(QLatin1Char(',')).toStdString();

    // Leaving the last field of Encargos goes to Movimentos; from DACON the next tab is Encargos.
    form->SetPaginaAtual(0);
    form->Sair(QStringLiteral("COMPLHISTCTBTRANSFENC"));
    EXPECT_EQ(form->PaginaAtual(), 1);
    EXPECT_EQ(form->FocoCampo(), QStringLiteral("CONTACTBREAVCUSTO"));
    form->SetPaginaAtual(2);
    form->ProximaPagina();
    EXPECT_EQ(form->PaginaAtual(), 0);
    EXPECT_EQ(form->FocoCampo(), QStringLiteral("CONTACTBDEBENC"));
    // With an account without charge the Encargos tab's fields are disabled: the
    // focus goes to the first enabled one, the transfer account.
    tabela->nClientDataSet()->Edit();
    tabela->nClientDataSet()->FieldByName(QStringLiteral("CONTACTB"))->SetAsLargeInt(206);
    tabela->SairCampo(QStringLiteral("CONTACTB"));
    form->Ler();
    form->SetPaginaAtual(2);
    form->ProximaPagina();
    EXPECT_EQ(form->FocoCampo(), QStringLiteral("CONTACTBTRANSFENCFILIAIS"));
    tabela->nClientDataSet()->Cancel();
}
