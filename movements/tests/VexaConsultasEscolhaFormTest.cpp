// The asset and item lookups opened from a parameter panel (F2 or its "..."
// button) and from a register's key (F2) are choosers that only read what they
// list: whatever is typed there and however the chooser is closed, the table
// listed stays byte for byte as it was. Enter and Confirmar give the field the
// row chosen; Cancelar and Esc leave it, and the register's row, as they were.
// The chooser opens on the field's code, so Enter at once keeps it. A code no
// row holds comes back to the field as typed, for the field's own rules.

#include "EnErro.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "Nutilformqt.h"
#include "RoteiroJanelas.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnFrmPowerParam.h"
#include "TnFrmVisDataSet.h"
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
// Cancelar or Esc; Enter at once (nothing typed); a code no row holds, Enter.
enum class TFim { Enter, Confirmar, Cancelar, Esc, EnterDireto, Desconhecido };

const char *Nome(TFim f)
{
    switch (f) {
    case TFim::Enter: return "código e Enter";
    case TFim::Confirmar: return "código e Confirmar";
    case TFim::Cancelar: return "código e Cancelar";
    case TFim::Esc: return "código e Esc";
    case TFim::EnterDireto: return "Enter sem digitar";
    case TFim::Desconhecido: return "código de nenhuma linha e Enter";
    }
    return "";
}

// Where the lookup is opened from: a process's parameter (F2 in its editor or
// its button) or a register's key field (F2 in its editor).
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
    QString Escolher(const TCaminho &c, TFim fim, const QString &atual, const QString &digitado)
    {
        Recusa.clear();
        TnDMPtr dm = Nutilform::CriarDMNovo(QLatin1String(c.Classe));
        std::unique_ptr<QWidget> janela;
        QLineEdit *editor = nullptr;
        QToolButton *botao = nullptr;
        std::function<QString()> valor;
        if (c.Painel) {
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
            TnClientDataSet *ds = cadastro->nClientDataSet();
            EXPECT_TRUE(ds->Locate(QLatin1String(c.Campo), atual.toLongLong())) << c.Nome;
            // The editor the user sees: the detail pages hold hidden editors
            // of their own key under the same name.
            for (QToolButton *b : janela->findChildren<QToolButton *>(QStringLiteral("btnPesquisar") + QLatin1String(c.Campo)))
                if (b->isVisibleTo(janela.get()))
                    editor = b->parentWidget()->findChild<QLineEdit *>();
            valor = [ds, c] {
                return ds->State() == dsBrowse ? ds->FieldByName(QLatin1String(c.Campo))->AsString()
                                               : QStringLiteral("editando");
            };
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
                case TFim::Esc: QTest::keyClick(foco, Qt::Key_Escape); break;
                case TFim::Confirmar:
                    escolha->findChild<QPushButton *>(QStringLiteral("btnConfirmar"))->click();
                    break;
                case TFim::Cancelar:
                    escolha->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
                    break;
                }
            });
            // A register refuses a key it does not hold.
            if (fim == TFim::Desconhecido && !c.Painel)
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
            const QString lido = Escolher(c, fim, atual, fim == TFim::Desconhecido ? QStringLiteral("99999") : outro);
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
