// The asset and item lookups opened from a parameter panel (F2 or its "..."
// button) and from a register's key (F2) are choosers that only read what they
// list: whatever is typed there and however the chooser is closed, the table
// listed stays byte for byte as it was. Enter and Confirmar give the field the
// row chosen; Cancelar and Esc leave it, and the register's row, as they were.
// The chooser opens on the field's code, so Enter at once keeps it. A code no
// row holds comes back to the field as typed, for the field's own rules, even
// when another column of a listed row shows those digits; a row the user moves
// to in the list is the one taken.

#include "EnErro.h"
#include "NutilCDS.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "Nutilformqt.h"
#include "RoteiroJanelas.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnDMPowerParamTab.h"
#include "TnFrmPowerParam.h"
#include "TnFrmVisDataSet.h"
#include "TnGradeDataSet.h"
#include "TnPowerParam.h"
#include "TnResponderQt.h"
#include "VexaMovimentoNoDesktop.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// How the chooser is left: a listed code typed then Enter, Confirmar,
// Cancelar or Esc; Enter at once (nothing typed); a code no row holds, Enter;
// a text typed, then Down and Enter, or a click on the second row left and
// Confirmar.
enum class TFim { Enter, Confirmar, Cancelar, Esc, EnterDireto, Desconhecido, Abaixo, Clique };

const char *Nome(TFim f)
{
    switch (f) {
    case TFim::Enter: return "código e Enter";
    case TFim::Confirmar: return "código e Confirmar";
    case TFim::Cancelar: return "código e Cancelar";
    case TFim::Esc: return "código e Esc";
    case TFim::EnterDireto: return "Enter sem digitar";
    case TFim::Desconhecido: return "código de nenhuma linha e Enter";
    case TFim::Abaixo: return "texto, seta para baixo e Enter";
    case TFim::Clique: return "texto, clique na segunda linha e Confirmar";
    }
    return "";
}

// Where the lookup is opened from: a process's parameter (F2 in its editor or
// its button), a register's key field (F2 in its editor) or the link of the
// asset merge's source list (F2 in its cell).
struct TCaminho {
    const char *Nome;
    const char *Classe;
    const char *Campo;
    bool Painel;
    bool Botao;
    // The table the lookup lists, whole, and the two codes of company 1 used:
    // the one the field holds, the one typed.
    const char *Tabela;
    const char *Codigos;
    bool Grade = false;
};

const char *const BENS = "select * from PATBEM order by CODIGOBEM";
const char *const ITENS = "select * from PATRIMONIOOBJCTB order by CODIGOPATRIMONIOOBJCTB";
const char *const CODIGOS_BENS = "select CODIGOBEM from PATBEM where CODIGOEMPRESA = 1 and COALESCE(SITUACAO, 0) = 0 "
                                 "and COALESCE(BEMAGLUTINADO, '0') <> '1' order by CODIGOBEM";
const char *const CODIGOS_ITENS = "select CODIGOPATRIMONIOOBJCTB from PATRIMONIOOBJCTB where CODIGOEMPRESA = 1 "
                                  "and COALESCE(BAIXADO, '0') <> '1' order by CODIGOPATRIMONIOOBJCTB";

class ConsultasNoDesktop : public MovimentoNoDesktop {
protected:
    void SetUp() override
    {
        MovimentoNoDesktop::SetUp();
        Nutilformqt::InstalarFormsModais();
        Instalado = std::make_unique<TnResponderInstalado>(&Responder);
    }
    void TearDown() override
    {
        Instalado.reset();
        MovimentoNoDesktop::TearDown();
    }

    // Opens the chooser from the path's field holding `atual`, leaves it as
    // `fim` says after typing `digitado`, and gives what the field holds then.
    // With `recusa`, the refusal shown afterwards is read into Recusa.
    QString Escolher(const TCaminho &c, TFim fim, const QString &atual, const QString &digitado, bool recusa)
    {
        Recusa.clear();
        TnDMPtr dm = Nutilform::CriarDMNovo(QLatin1String(c.Classe));
        std::unique_ptr<QWidget> janela;
        QWidget *editor = nullptr;
        QToolButton *botao = nullptr;
        std::function<QString()> valor;
        std::function<void()> fechar = [] {};
        if (c.Grade) {
            // A new asset of branch 1, the panel filled and run; the source
            // list holds `atual`, its cell the current one.
            auto *processo = qobject_cast<TnDMPowerParamTab *>(dm.get());
            EXPECT_NE(processo, nullptr) << c.Nome;
            if (!processo)
                return {};
            for (const auto &[alias, v] :
                 {std::pair{"pCodigoEmpresa", "1"}, {"pDataAglutinacao", "15/03/2026"}, {"pCodigoEstab", "1"},
                  {"pContaContabil", "202"}, {"pCentroCusto", "11"}, {"pLocalFisico", "3"},
                  {"pTipoDaconCredito", "1"}, {"pDataGarantia", "15/03/2027"}, {"pDescrisao", "Instalações"}})
                processo->Param(QLatin1String(alias))->SetAsString(QString::fromUtf8(v));
            TnFrmPowerParam *form = Nutilformprocesso::CriarFormProcesso(processo);
            janela.reset(form);
            form->show();
            EXPECT_TRUE(form->Executar()) << c.Nome;
            TnClientDataSet *lista = processo->nClientDataSet;
            lista->Append();
            lista->FieldByName(QLatin1String(c.Campo))->SetAsString(atual);
            lista->Post();
            form->Atualizar();
            auto *visao = form->Grades().value(0);
            TnGradeDataSet *modelo = form->ModeloGrade(0);
            const int coluna = int(modelo->Campos().indexOf(QLatin1String(c.Campo)));
            visao->setCurrentIndex(modelo->index(0, coluna));
            editor = visao;
            valor = [modelo, coluna] {
                QStringList codigos;
                for (int i = 0; i < modelo->rowCount(); ++i)
                    codigos << modelo->index(i, coluna).data().toString();
                return codigos.join(QLatin1Char(','));
            };
            // The list typed in is dropped with the window.
            fechar = [processo] { processo->SetTemAlteracao(false); };
        } else if (c.Painel) {
            auto *processo = qobject_cast<TnDMPowerParam *>(dm.get());
            EXPECT_NE(processo, nullptr) << c.Nome;
            if (!processo)
                return {};
            processo->npqPowerParam->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
            processo->npqPowerParam->Param(QLatin1String(c.Campo))->SetAsString(atual);
            janela.reset(Nutilformprocesso::CriarFormProcesso(processo));
            editor = janela->findChild<QLineEdit *>(QStringLiteral("ed") + QLatin1String(c.Campo));
            botao = janela->findChild<QToolButton *>(QStringLiteral("btn") + QLatin1String(c.Campo));
            valor = [processo, c] { return processo->npqPowerParam->Param(QLatin1String(c.Campo))->AsString(); };
        } else {
            auto *cadastro = qobject_cast<TnDMClientDataSet *>(dm.get());
            EXPECT_NE(cadastro, nullptr) << c.Nome;
            if (!cadastro)
                return {};
            janela.reset(Nutilformqt::CriarJanelaModulo(cadastro));
            // The first row whose field holds `atual` (the key's own row).
            TnClientDataSet *ds = cadastro->nClientDataSet();
            EXPECT_TRUE(ds->Locate(QLatin1String(c.Campo), atual.toLongLong())) << c.Nome;
            const bool chave =
                Nutildb::SepararCampos(cadastro->ChavePrimaria()).contains(QLatin1String(c.Campo), Qt::CaseInsensitive);
            // The editor the user sees: the detail pages hold hidden editors
            // of their own key under the same name.
            for (QToolButton *b : janela->findChildren<QToolButton *>(QStringLiteral("btnPesquisar") + QLatin1String(c.Campo)))
                if (b->isVisibleTo(janela.get()))
                    editor = b->parentWidget()->findChild<QLineEdit *>();
            // A key is never edited; another field takes the code into the
            // record, whose edit is dropped afterwards.
            valor = [ds, c, chave] {
                return ds->State() == dsBrowse || !chave ? ds->FieldByName(QLatin1String(c.Campo))->AsString()
                                                         : QStringLiteral("editando");
            };
            fechar = [ds] { ds->Cancel(); };
        }
        janela->show();
        EXPECT_NE(editor, nullptr) << c.Nome;
        if (!editor)
            return {};
        bool abriu = false;
        {
            RoteiroJanelas roteiro(8000);
            roteiro.Em(QStringLiteral("frmEscolha"), [&](QWidget *escolha) {
                abriu = true;
                // The keys go where the chooser put the focus.
                QWidget *foco = escolha->focusWidget() ? escolha->focusWidget() : escolha;
                if (fim != TFim::EnterDireto)
                    QTest::keyClicks(foco, digitado);
                switch (fim) {
                case TFim::Enter:
                case TFim::EnterDireto:
                case TFim::Desconhecido: QTest::keyClick(foco, Qt::Key_Return); break;
                case TFim::Abaixo:
                    QTest::keyClick(foco, Qt::Key_Down);
                    QTest::keyClick(foco, Qt::Key_Return);
                    break;
                case TFim::Clique: {
                    auto *lista = escolha->findChild<QTableView *>(QStringLiteral("nGrid"));
                    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                                      lista->visualRect(lista->model()->index(1, 0)).center());
                    escolha->findChild<QPushButton *>(QStringLiteral("btnConfirmar"))->click();
                    break;
                }
                case TFim::Esc: QTest::keyClick(foco, Qt::Key_Escape); break;
                case TFim::Confirmar:
                    escolha->findChild<QPushButton *>(QStringLiteral("btnConfirmar"))->click();
                    break;
                case TFim::Cancelar:
                    escolha->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
                    break;
                }
            });
            if (recusa)
                roteiro.Em(QStringLiteral("frmPergunta"), [&](QWidget *caixa) {
                    Recusa = caixa->findChild<QLabel *>(QStringLiteral("lblTexto"))->text();
                    caixa->findChild<QPushButton *>(QStringLiteral("btn0"))->click();
                });
            editor->setFocus();
            if (c.Botao)
                botao->click();
            else
                QTest::keyClick(editor, Qt::Key_F2);
        }
        EXPECT_TRUE(abriu) << c.Nome;
        QApplication::processEvents();
        const QString lido = valor();
        fechar();
        janela.reset();
        return lido;
    }

    TnResponderQt Responder;
    std::unique_ptr<TnResponderInstalado> Instalado;
    // The refusal shown after the chooser, if any.
    QString Recusa;
};

} // namespace

TEST_F(ConsultasNoDesktop, ALookupOnlyChoosesAndNeverWritesTheTableItLists)
{
    const QList<TCaminho> caminhos = {
        {"Desmembramento, F2", "TVexaDPDesmembrarBem", "pCodigoBem", true, false, BENS, CODIGOS_BENS},
        {"Desmembramento, botão", "TVexaDPDesmembrarBem", "pCodigoBem", true, true, BENS, CODIGOS_BENS},
        {"Cancelar Transferência do Item, F2", "TVexaDPCancTransfPatObjCtb", "pCodigoPatrimonioObjCtb", true, false,
         ITENS, CODIGOS_ITENS},
        {"Cancelar Transferência do Item, botão", "TVexaDPCancTransfPatObjCtb", "pCodigoPatrimonioObjCtb", true, true,
         ITENS, CODIGOS_ITENS},
        {"Cadastro Bem, F2 na chave", "TVexaDMPATBEM", "CODIGOBEM", false, false, BENS, CODIGOS_BENS},
        {"Cadastro Item, F2 na chave", "TVexaDMPatrimonioObjCtb", "CODIGOPATRIMONIOOBJCTB", false, false, ITENS,
         CODIGOS_ITENS},
    };
    for (const TCaminho &c : caminhos) {
        const QList<QVariantList> codigos = Nutildb::ConsultarSQL(QLatin1String(c.Codigos)).Linhas;
        ASSERT_GE(codigos.size(), 5) << c.Nome;
        // Neither the first row listed nor the last.
        const QString atual = codigos[2][0].toString();
        const QString outro = codigos[codigos.size() - 2][0].toString();
        for (const TFim fim :
             {TFim::Enter, TFim::Confirmar, TFim::Cancelar, TFim::Esc, TFim::EnterDireto, TFim::Desconhecido}) {
            const std::string tabela = Tabela(QLatin1String(c.Tabela));
            // A register refuses a key it does not hold.
            const QString lido = Escolher(c, fim, atual, fim == TFim::Desconhecido ? QStringLiteral("99999") : outro,
                                          fim == TFim::Desconhecido && !c.Painel);
            EXPECT_EQ(Tabela(QLatin1String(c.Tabela)), tabela) << c.Nome << ", " << Nome(fim);
            // A code no row holds comes back as typed: a panel takes it as
            // typed in its editor (its run seeks it), a register refuses it.
            const QString esperado = fim == TFim::Enter || fim == TFim::Confirmar ? outro
                                     : fim == TFim::Desconhecido && c.Painel     ? QStringLiteral("99999")
                                                                                 : atual;
            EXPECT_EQ(lido.toStdString(), esperado.toStdString()) << c.Nome << ", " << Nome(fim);
            EXPECT_EQ(Recusa.toStdString(),
                      fim == TFim::Desconhecido && !c.Painel ? "Registro não encontrado: 99999" : "")
                << c.Nome << ", " << Nome(fim);
        }
    }
}

// What the user names in a chooser is what the field gets, from a panel, a
// register's key or field and a grid's link alike. A listed code takes its
// row. A number no listed row holds comes back as typed, for the field's own
// check, though a listed row shows those digits in another column ("40" in
// the description of the air compressor 5, "1" in the classification 1.01 of
// group 2, "15" in the date 15/01/2020 of the land 20): the panel and the
// register's field take it as typed (their run and save check it), the
// register's key and the grid refuse it. A word takes the row it finds. Down
// or a click after typing takes the row moved to. A register field keyed by
// company and location gets the location chosen, and one keyed by company and
// a name of its own ("CodigoEmpresa;ContaCtbEncFiscal") the account chosen,
// never the company's code.
TEST_F(ConsultasNoDesktop, WhatIsTypedInAChooserIsTheCodeTheFieldGetsOrRefuses)
{
    const TCaminho painel{"Desmembramento, F2", "TVexaDPDesmembrarBem", "pCodigoBem", true, false, BENS, CODIGOS_BENS};
    const TCaminho cadastro{"Cadastro Bem, F2 na chave", "TVexaDMPATBEM", "CODIGOBEM", false, false, BENS,
                            CODIGOS_BENS};
    const TCaminho grupo{"Cadastro Bem, F2 no Grupo", "TVexaDMPATBEM", "CODIGOGRUPO", false, false,
                         "select * from PATGRUPO order by CODIGOGRUPO", CODIGOS_BENS};
    const TCaminho area{"Configurações de Área, F2 no Local", "TVexaDMPatInfoCtbAdicVandra", "CODIGOLOCALFISICO",
                        false, false, "select * from LOCALFISICO order by CODIGOLOCALFISICO", CODIGOS_BENS};
    const TCaminho conta{"Configurações de Área, F2 na Conta para Encargos Fiscais", "TVexaDMPatInfoCtbAdicVandra",
                         "CONTACTBENCFISCAL", false, false, "select * from PLANOESPEC order by CODIGOEMPRESA, CONTACTB",
                         CODIGOS_BENS};
    const TCaminho grade{"Aglutinação, F2 na grade", "TVexaDPAglutinarBem", "CodigoBem", false, false, BENS,
                         CODIGOS_BENS, true};
    struct TCaso {
        const TCaminho *Caminho;
        const char *Atual;
        const char *Digitado;
        TFim Fim;
        const char *Esperado;
        const char *Recusa;
    };
    const QList<TCaso> casos = {
        {&painel, "3", "12", TFim::Enter, "12", ""},
        {&painel, "3", "40", TFim::Enter, "40", ""},
        {&painel, "3", "40", TFim::Confirmar, "40", ""},
        {&painel, "3", "compressor", TFim::Enter, "5", ""},
        {&painel, "3", "40", TFim::Abaixo, "11", ""},
        {&painel, "3", "40", TFim::Clique, "2", ""},
        {&cadastro, "3", "12", TFim::Enter, "12", ""},
        {&cadastro, "3", "40", TFim::Enter, "3", "Registro não encontrado: 40"},
        {&cadastro, "3", "40", TFim::Confirmar, "3", "Registro não encontrado: 40"},
        {&cadastro, "3", "compressor", TFim::Enter, "5", ""},
        {&cadastro, "3", "40", TFim::Abaixo, "11", ""},
        {&grupo, "2", "5", TFim::Enter, "5", ""},
        {&grupo, "2", "1", TFim::Enter, "1", ""},
        {&grupo, "2", "mobiliario", TFim::Enter, "5", ""},
        {&grupo, "2", "1", TFim::Abaixo, "3", ""},
        {&area, "3", "8", TFim::Enter, "8", ""},
        {&area, "3", "", TFim::Abaixo, "4", ""},
        {&conta, "501", "502", TFim::Enter, "502", ""},
        {&conta, "501", "999", TFim::Enter, "999", ""},
        {&conta, "501", "justo", TFim::Enter, "505", ""},
        {&conta, "501", "", TFim::EnterDireto, "501", ""},
        {&conta, "501", "", TFim::Abaixo, "502", ""},
        {&grade, "321", "322", TFim::Enter, "322", ""},
        {&grade, "321", "15", TFim::Enter, "321", "Bem selecionado não pertence a empresa!"},
        {&grade, "321", "15", TFim::Confirmar, "321", "Bem selecionado não pertence a empresa!"},
        {&grade, "321", "persianas", TFim::Enter, "322", ""},
        {&grade, "321", "32", TFim::Abaixo, "322", ""},
        {&grade, "321", "32", TFim::Clique, "322", ""},
    };
    for (const TCaso &k : casos) {
        const std::string tabela = Tabela(QLatin1String(k.Caminho->Tabela));
        const QString lido = Escolher(*k.Caminho, k.Fim, QLatin1String(k.Atual), QString::fromUtf8(k.Digitado),
                                      *k.Recusa != 0);
        const std::string caso = std::string(k.Caminho->Nome) + ", \"" + k.Digitado + "\", " + Nome(k.Fim);
        EXPECT_EQ(lido.toStdString(), k.Esperado) << caso;
        EXPECT_EQ(Recusa.toStdString(), k.Recusa) << caso;
        EXPECT_EQ(Tabela(QLatin1String(k.Caminho->Tabela)), tabela) << caso;
    }
}

// Every lookup whose module names a form class of its own (the asset and item
// consult grids, the location chart) is chosen from in the same list as any
// other: the window holds the rows and a search box, no form of the module,
// and Esc after typing leaves the module's table as it was.
TEST_F(ConsultasNoDesktop, EveryLookupNamingAFormIsChosenFromTheReadOnlyList)
{
    QStringList vistos;
    for (const QString &classe : Nutilform::ClassesRegistradas()) {
        TnDMPtr dm;
        try {
            dm = Nutilform::CriarDMNovo(classe);
        } catch (const EnErro &) {
            continue;   // an abstract base
        }
        auto *lookup = qobject_cast<TnDMClientDataSet *>(dm.get());
        if (!lookup || lookup->Tabela.isEmpty() || lookup->GetFormClass().isEmpty()
            || !Nutilformqt::ClasseFormRegistrada(lookup->GetFormClass()))
            continue;
        vistos << classe;
        lookup->Abrir();
        const QString tabela = QStringLiteral("select * from %1 order by 1, 2").arg(lookup->Tabela);
        const std::string antes = Tabela(tabela);
        bool lista = false;
        {
            RoteiroJanelas roteiro(8000);
            roteiro.Em(QStringLiteral("frmEscolha"), [&](QWidget *escolha) {
                lista = escolha->findChild<QTableView *>(QStringLiteral("nGrid"))
                        && !escolha->findChild<TnFrmVisual *>();
                QWidget *foco = escolha->focusWidget() ? escolha->focusWidget() : escolha;
                QTest::keyClicks(foco, QStringLiteral("703"));
                QTest::keyClick(foco, Qt::Key_Escape);
            });
            TnClientDataSet *ds = lookup->nClientDataSet();
            EXPECT_FALSE(Nutilformqt::EscolherLinhaFiltrada(ds, QString(), classe, {}, [] {}));
        }
        EXPECT_TRUE(lista) << classe.toStdString();
        EXPECT_EQ(Tabela(tabela), antes) << classe.toStdString();
    }
    vistos.sort();
    EXPECT_EQ(vistos.join(QLatin1Char(',')).toStdString(),
              "TVexaDCLocalFisico,TVexaDCPATBEM,TVexaDCPATBEMCloud,TVexaDCPatrimonioObjCtb");
}
