// The ledger-account editor over a small chart: what it accepts and shows, on a
// form's field and on a process parameter, and its widget on a form, on a
// parameter panel and in an editable grid's column.

#include "Nutildb.h"
#include "TnClientDataSet.h"
#include "TnControleContaCtb.h"
#include "TnDMPowerParamGrid.h"
#include "TnEditorContaCtb.h"
#include "TnField.h"
#include "TnFormModelo.h"
#include "TnFrmVisDataSet.h"
#include "TnGradeDataSet.h"
#include "TnPainelParametros.h"
#include "TnPowerParam.h"
#include "VexaTestBanco.h"
#include "VexaTestRespostas.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Creates a chart with four accounts. CONTAIMOB is "1" for codes 10 and 50 only, and code 50
// ("9.9") belongs to company 2. Company 1 therefore has one asset account and two others.
void CriarPlano(TnDMConexao &)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral(
        "CREATE TABLE PLANOESPEC (CODIGOEMPRESA SMALLINT NOT NULL, CONTACTB BIGINT NOT NULL, "
        "CLASSIFCONTA VARCHAR(30) NOT NULL, DESCRCONTA VARCHAR(50) NOT NULL, CONTAIMOB CHAR(1) NOT NULL)"));
    const QList<QVariantList> contas = {
        {1, 10, QStringLiteral("1.2.3.01.001"), QStringLiteral("Máquinas e Equipamentos"), QStringLiteral("1")},
        {1, 20, QStringLiteral("3.1.01"), QStringLiteral("Despesas Gerais"), QStringLiteral("0")},
        {1, 21, QStringLiteral("3.1.02"), QStringLiteral("Despesas com Veículos"), QStringLiteral("0")},
        {2, 50, QStringLiteral("9.9"), QStringLiteral("Conta de outra empresa"), QStringLiteral("1")},
    };
    for (const QVariantList &c : contas)
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO PLANOESPEC VALUES (:e, :c, :cl, :d, :i)"), c);
}

// Database fixture whose model pairs a name with the function that fills it, CriarPlano.
class ControleContaCtb : public VexaTest::TesteBanco {
protected:
    VexaTest::TModeloBanco Modelo() const override { return {QStringLiteral("ui-contactb-1"), &CriarPlano}; }
};

} // namespace

TEST_F(ControleContaCtb, AFieldTakesAClassificationOrACodeOfTheCompanysChart)
{
    // texto is typed in, restrito selects SetEhControlePatrimonial, and the next three fields are
    // the expected outcome.
    struct Caso {
        const char *texto;
        bool restrito;
        QVariant conta;          // stored afterwards (null: cleared)
        const char *classificacao;
        const char *erro;        // shown when refused (the value stays 20)
    };
    // Cases in order: a code, a classification with surrounding spaces, a non-asset account when
    // not restricted, an empty text that clears the field, an unknown text, another company's
    // account, and a non-asset account when restricted, refused with its classification in the
    // message.
    const QList<Caso> casos = {
        {"10", true, 10, "1.2.3.01.001", nullptr},
        {" 1.2.3.01.001 ", true, 10, "1.2.3.01.001", nullptr},
        {"3.1.02", false, 21, "3.1.02", nullptr},
        {"", true, QVariant(), "", nullptr},
        {"xyz", true, 20, "3.1.01", "Conta contábil não encontrada: xyz"},
        {"9.9", false, 20, "3.1.01", "Conta contábil não encontrada: 9.9"},
        {"21", true, 20, "3.1.01", "A conta contábil 3.1.02 não é uma conta do imobilizado!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        TnClientDataSet ds;
        ds.AddField(QStringLiteral("CODIGOEMPRESA"), ftInteger);
        ds.AddField(QStringLiteral("CONTACTB"), ftLargeint);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGOEMPRESA"))->SetAsInteger(1);
        // Every case starts from account 20 ("3.1.01"), so a refused text must leave both 20 and
        // "3.1.01".
        ds.FieldByName(QStringLiteral("CONTACTB"))->SetAsLargeInt(20);
        ds.Post();
        TnFormModelo form(&ds);
        auto *ctrl = new TnControleContaCtb(&form);
        ctrl->SetEhControlePatrimonial(c.restrito);
        ctrl->SetContaCtb(ds.FieldByName(QStringLiteral("CONTACTB")));
        ctrl->CriarControleConta();
        // The description comes from the field's current value before any text is given.
        EXPECT_EQ(ctrl->Descricao(), QStringLiteral("Despesas Gerais"));
        {
            VexaTest::Respostas r;
            // A message is registered as expected only for refused texts.
            if (c.erro)
                r.Esperar(QString::fromUtf8(c.erro), 0);
            EXPECT_EQ(ctrl->DefinirTexto(QString::fromUtf8(c.texto)), c.erro == nullptr);
        }
        const TnField *conta = ds.FieldByName(QStringLiteral("CONTACTB"));
        // Both sides are compared as QVariant so that null matches null, and the expected value is
        // converted to a long long to match AsLargeInt.
        EXPECT_EQ(conta->IsNull() ? QVariant() : QVariant(conta->AsLargeInt()),
                  c.conta.isNull() ? QVariant() : QVariant(c.conta.toLongLong()));
        EXPECT_EQ(ctrl->Classificacao(), QString::fromUtf8(c.classificacao));
    }
}

TEST_F(ControleContaCtb, AProcessParameterTakesOnlyAnAssetAccountOfTheChosenCompany)
{
    TnPowerParam painel;
    // Company 1 in the panel limits which chart accounts the parameter accepts.
    painel.Add(QStringLiteral("pCodigoEmpresa"), QStringLiteral("Empresa"), TnTipoParam::Inteiro)->SetAsInteger(1);
    TnPowerParamItem *pConta = painel.Add(QStringLiteral("pContaCtb"), QStringLiteral("Conta Contábil"));
    int mudancas = 0;
    // Counts only changes to the account parameter; one accepted text should raise exactly one.
    painel.OnParamChange = [&](TnPowerParam *, TnPowerParamItem *i) { mudancas += i == pConta; };
    TnControleContaCtb ctrl;
    ctrl.SetEhControlePatrimonial(true);
    ctrl.SetEhProcesso(true);
    ctrl.SetContaCtbProcesso(pConta);
    ctrl.CriarControleConta();

    EXPECT_TRUE(ctrl.DefinirTexto(QStringLiteral("1.2.3.01.001")));
    EXPECT_EQ(pConta->AsInteger(), 10);
    EXPECT_EQ(mudancas, 1);
    EXPECT_EQ(ctrl.Descricao(), QStringLiteral("Máquinas e Equipamentos"));
    {
        VexaTest::Respostas r;
        r.Esperar(QStringLiteral("A conta contábil 3.1.01 não é uma conta do imobilizado!"), 0);
        // "3.1.01" exists but is not an asset account, so under the restriction it is refused and
        // the parameter keeps 10.
        EXPECT_FALSE(ctrl.DefinirTexto(QStringLiteral("3.1.01")));
    }
    EXPECT_EQ(pConta->AsInteger(), 10);
    EXPECT_EQ(ctrl.Classificacao(), QStringLiteral("1.2.3.01.001"));
}

namespace {

// Sets the text, marks it modified and emits editingFinished, as a finished user edit would.
void Digitar(QLineEdit *e, const QString &texto)
{
    e->setText(texto);
    e->setModified(true);
    Q_EMIT e->editingFinished();
}

} // namespace

TEST_F(ControleContaCtb, TheFormShowsTheAccountEditorOfABoundField)
{
    TnClientDataSet ds;
    ds.AddField(QStringLiteral("CODIGOEMPRESA"), ftInteger);
    ds.AddField(QStringLiteral("CONTACTB"), ftLargeint);
    ds.AddField(QStringLiteral("OUTRACONTA"), ftLargeint);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName(QStringLiteral("CODIGOEMPRESA"))->SetAsInteger(1);
    ds.FieldByName(QStringLiteral("CONTACTB"))->SetAsLargeInt(20);
    ds.Post();
    int mudancas = 0;
    ds.FieldByName(QStringLiteral("CONTACTB"))->OnChange = [&](TnField *) { ++mudancas; };
    TnFormModelo form(&ds);
    // Owned by the module, as the registers do, not by the form.
    QObject modulo;
    // The control's parent is a plain object, not the form, yet the form's field panel still finds
    // the editor through the bound field.
    auto *ctrl = new TnControleContaCtb(&modulo);
    ctrl->SetEhControlePatrimonial(true);
    ctrl->SetContaCtb(ds.FieldByName(QStringLiteral("CONTACTB")));
    ctrl->CriarControleConta();

    TnFrmCadScrollBox w(&form);
    // A large-integer field with no bound control gets no account editor.
    EXPECT_EQ(w.Campos()->EditorConta(QStringLiteral("OUTRACONTA")), nullptr);
    TnEditorContaCtb *conta = w.Campos()->EditorConta(QStringLiteral("CONTACTB"));
    ASSERT_NE(conta, nullptr);
    auto *ed = qobject_cast<QLineEdit *>(w.Campos()->Editor(QStringLiteral("CONTACTB")));
    // The field's editor is the account editor's classification line edit.
    ASSERT_EQ(ed, conta->Classificacao());
    EXPECT_EQ(ed->objectName(), QStringLiteral("edCONTACTB"));
    EXPECT_EQ(ed->text(), QStringLiteral("3.1.01"));
    EXPECT_EQ(conta->Descricao()->text(), QStringLiteral("Despesas Gerais"));
    EXPECT_TRUE(conta->Descricao()->isReadOnly());
    EXPECT_EQ(conta->Descricao()->focusPolicy(), Qt::NoFocus);

    // A code goes through the form: the row is edited and the field's rule runs.
    Digitar(ed, QStringLiteral("10"));
    // The code goes through the form: the row enters edit mode, the field gets 10, OnChange runs
    // once, and the text is replaced by the classification.
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CONTACTB"))->AsLargeInt(), 10);
    EXPECT_EQ(mudancas, 1);
    EXPECT_EQ(ed->text(), QStringLiteral("1.2.3.01.001"));
    EXPECT_EQ(conta->Descricao()->text(), QStringLiteral("Máquinas e Equipamentos"));

    // Refused texts leave the account as it was, shown again.
    for (const char *texto : {"3.1.02", "abc"}) {
        SCOPED_TRACE(texto);
        VexaTest::Respostas r;
        r.EsperarContendo(QStringLiteral("contábil"), 0);
        Digitar(ed, QString::fromLatin1(texto));
        EXPECT_EQ(ds.FieldByName(QStringLiteral("CONTACTB"))->AsLargeInt(), 10);
        EXPECT_EQ(ed->text(), QStringLiteral("1.2.3.01.001"));
    }

    // A value changed elsewhere is shown; the form cancelling the edit too.
    ds.FieldByName(QStringLiteral("CONTACTB"))->SetAsLargeInt(21);
    // Ler shows a value set straight on the field, with its description.
    form.Ler();
    EXPECT_EQ(ed->text(), QStringLiteral("3.1.02"));
    EXPECT_EQ(conta->Descricao()->text(), QStringLiteral("Despesas com Veículos"));
    // Cancelling the edit brings back the posted 20, shown as "3.1.01".
    form.Cancelar();
    EXPECT_EQ(ed->text(), QStringLiteral("3.1.01"));
}

TEST_F(ControleContaCtb, AParameterPanelTakesOnAnEditorBoundAfterItWasBuilt)
{
    TnPowerParam painel;
    painel.Add(QStringLiteral("pCodigoEmpresa"), QStringLiteral("Empresa"), TnTipoParam::Inteiro)->SetAsInteger(1);
    TnPowerParamItem *pConta = painel.Add(QStringLiteral("pContaCtb"), QStringLiteral("Conta Contábil"));
    painel.Add(QStringLiteral("pDescricao"), QStringLiteral("Descrição"));
    // The panel is built before any control is bound, so the parameter has no account editor yet.
    TnPainelParametros w(&painel);
    EXPECT_EQ(w.EditorConta(QStringLiteral("pContaCtb")), nullptr);

    // The process binds its editor once its form stands.
    TnControleContaCtb ctrl;
    ctrl.SetEhControlePatrimonial(true);
    ctrl.SetEhProcesso(true);
    ctrl.SetContaCtbProcesso(pConta);
    ctrl.CriarControleConta();
    // The lookup ignores case. The panel takes on the editor once the control is created.
    TnEditorContaCtb *conta = w.EditorConta(QStringLiteral("pcontactb"));
    ASSERT_NE(conta, nullptr);
    EXPECT_EQ(w.Editor(QStringLiteral("pContaCtb")), conta->Classificacao());
    // The new editor replaces the old one as the label's buddy and in the focus chain, just before
    // pDescricao.
    EXPECT_EQ(w.Rotulo(QStringLiteral("pContaCtb"))->buddy(), conta->Classificacao());
    EXPECT_EQ(conta->Classificacao()->nextInFocusChain(), w.Editor(QStringLiteral("pDescricao")));

    EXPECT_TRUE(w.Confirmar(QStringLiteral("pContaCtb"), QStringLiteral("1.2.3.01.001")));
    EXPECT_EQ(pConta->AsInteger(), 10);
    EXPECT_EQ(w.TextoEditor(QStringLiteral("pContaCtb")), QStringLiteral("1.2.3.01.001"));
    EXPECT_EQ(conta->Descricao()->text(), QStringLiteral("Máquinas e Equipamentos"));
    // Confirming the editors again (a run) leaves the account alone.
    EXPECT_TRUE(w.Salvar());
    EXPECT_EQ(pConta->AsInteger(), 10);
    {
        VexaTest::Respostas r;
        r.Esperar(QStringLiteral("A conta contábil 3.1.01 não é uma conta do imobilizado!"), 0);
        // Code 20 exists but is not an asset account, so it is refused, and the parameter and its
        // text stay as they were.
        EXPECT_FALSE(w.Confirmar(QStringLiteral("pContaCtb"), QStringLiteral("20")));
    }
    EXPECT_EQ(pConta->AsInteger(), 10);
    EXPECT_EQ(w.TextoEditor(QStringLiteral("pContaCtb")), QStringLiteral("1.2.3.01.001"));
    // The process setting the account itself.
    pConta->SetAsString(QString());
    // Clearing the parameter directly and calling Ler empties both the text and the description.
    w.Ler();
    EXPECT_EQ(w.TextoEditor(QStringLiteral("pContaCtb")), QString());
    EXPECT_EQ(conta->Descricao()->text(), QString());
}

TEST_F(ControleContaCtb, AnEditableGridsAccountColumnTakesAClassificationOrACode)
{
    // Two rows for company 1 with the account left null. The field name's mixed case is kept in
    // the grid.
    TnClientDataSet ds;
    ds.AddField(QStringLiteral("CODIGOEMPRESA"), ftInteger);
    ds.AddField(QStringLiteral("ContaCtbEncargo"), ftLargeint);
    ds.CreateDataSet();
    for (int i = 0; i < 2; ++i) {
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGOEMPRESA"))->SetAsInteger(1);
        ds.Post();
    }
    TnModeloGrid grid;
    grid.DataSet = &ds;
    grid.ReadOnly = false;
    TnControleContaCtb ctrl;
    // No asset restriction here, so the non-asset accounts 20 and 21 are accepted.
    ctrl.SetContaCtb(ds.FieldByName(QStringLiteral("ContaCtbEncargo")));
    ctrl.CriarControleConta();
    TnGradeDataSet modelo(&grid);
    modelo.Recarregar();

    // Column 1 is ContaCtbEncargo. Row 1 gets 21 from its classification and row 0 gets 20 from
    // its code.
    EXPECT_TRUE(modelo.setData(modelo.index(1, 1), QStringLiteral("3.1.02"), Qt::EditRole));
    EXPECT_TRUE(modelo.setData(modelo.index(0, 1), QStringLiteral("20"), Qt::EditRole));
    {
        VexaTest::Respostas r;
        r.Esperar(QStringLiteral("Conta contábil não encontrada: 9.9"), 0);
        // "9.9" belongs to company 2, so row 0 keeps 20.
        EXPECT_FALSE(modelo.setData(modelo.index(0, 1), QStringLiteral("9.9"), Qt::EditRole));
    }
    // Each accepted setData posts its row, leaving the dataset in browse mode.
    EXPECT_EQ(ds.State(), dsBrowse);
    QStringList contas;
    for (ds.First(); !ds.Eof(); ds.Next())
        contas << ds.FieldByName(QStringLiteral("ContaCtbEncargo"))->AsString();
    EXPECT_EQ(contas, QStringList({"20", "21"}));
}
