// Person fields of a table module: what a typed text resolves to, and the
// person's data beside the code on the module's form.

#include "Ncatalogo.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "TnFormModelo.h"
#include "TnFrmVisDataSet.h"
#include "VexaTestBanco.h"
#include "VexaTestRespostas.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Fiscal documents with their issuer typed as a code, CNPJ/CPF or name.
class TAmostraDMDocumentoPessoa : public TnDMClientDataSet {
public:
    // Runs the base creation first, then names the table and the caption the module works on.
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        Tabela = QStringLiteral("LCTODOCUMENTOFISCAL");
        Caption = QStringLiteral("Documentos");
    }
    // After the base configuration, empties the accepted-character set of CODIGOPESSOA and routes
    // its text input through CODIGOPESSOASetText. That handler turns a typed code, CNPJ/CPF or
    // name into a person code or a refusal. The lambda captures this, so the field's handler
    // relies on the module being alive.
    void ConfigurarTabela() override
    {
        TnDMClientDataSet::ConfigurarTabela();
        Definir(QStringLiteral("CODIGOPESSOA")).CaracteresAceitos.clear();
        nClientDataSet()->FieldByName(QStringLiteral("CODIGOPESSOA"))->OnSetText =
            [this](TnField *f, const QString &texto) { CODIGOPESSOASetText(f, texto); };
    }
    // Only the CODIGOPESSOA field, matched by name without regard to case, gets person data. That
    // is why the form test finds a complement label for it and none for NUMERONF.
    void ConfigurarCampo(TnField *campo) override
    {
        TnDMClientDataSet::ConfigurarCampo(campo);
        if (campo->FieldName().compare(QLatin1String("CODIGOPESSOA"), Qt::CaseInsensitive) == 0)
            SetarDadosPessoa(campo);
    }
};
VEXA_REGISTRAR_CLASSE(TAmostraDMDocumentoPessoa);

void TabelaDocumentos(Nesquema::TCatalogo &c)
{
    using namespace Ncatalogo::Tipos;
    // Document key, person code and invoice number, all not null. VEXA_CATALOGO below registers
    // this table under TesteDocumentos.
    Ncatalogo::Tab(c, "LCTODOCUMENTOFISCAL")
        .C("CODIGODOCUMENTOFISCAL", bi, NN)
        .C("CODIGOPESSOA", in, NN)
        .C("NUMERONF", in, NN)
        .Pk({"CODIGODOCUMENTOFISCAL"});
}
VEXA_CATALOGO(TesteDocumentos, TabelaDocumentos);

class Pessoa : public VexaTest::TesteCatalogo {
protected:
    void SetUp() override
    {
        TesteCatalogo::SetUp();
        // One document pointing at person 101, so the module's dataset is not empty when the tests
        // open it.
        Nutildb::ExecutarSQLDireto(QStringLiteral(
            "INSERT INTO LCTODOCUMENTOFISCAL (CODIGODOCUMENTOFISCAL, CODIGOPESSOA, NUMERONF) VALUES (1, 101, 4512)"));
        // Two companies, a CPF, a name holding LIKE's wildcards and a name that
        // is part of another.
        const QList<QVariantList> pessoas = {
            {101, QStringLiteral("Máquinas Vale Industrial Ltda."), QStringLiteral("45.987.321/0001-60")},
            {102, QStringLiteral("InfoSul Tecnologia e Sistemas S.A."), QStringLiteral("08.765.432/0001-19")},
            {103, QStringLiteral("Vale Transportes Ltda"), QStringLiteral("123.456.789-09")},
            {104, QStringLiteral("100% Peças_ME"), QVariant()},
            {105, QStringLiteral("Info"), QVariant()},
        };
        for (const QVariantList &p : pessoas)
            Nutildb::ExecutarSQLDireto(
                QStringLiteral("INSERT INTO PESSOA (CODIGOPESSOA, NOMEPESSOA, INSCRFEDERAL) VALUES (:C, :N, :I)"), p);
    }
    void TearDown() override
    {
        // Data modules created in a test are freed before the database fixture is torn down.
        Nutilform::DestruirTodosDM();
        TesteCatalogo::TearDown();
    }
};

} // namespace

TEST_F(Pessoa, TypedCodeDocumentOrNameGivesThePersonOrAClearRefusal)
{
    // The module is created by its registered class name and given a form model. The tests type
    // into CODIGOPESSOA through that model.
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TAmostraDMDocumentoPessoa"));
    auto *t = static_cast<TnDMClientDataSet *>(dm.get());
    std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(t);
    TnClientDataSet *ds = t->nClientDataSet();
    ASSERT_FALSE(ds->IsEmpty());
    TnField *pessoa = ds->FieldByName(QStringLiteral("CODIGOPESSOA"));

    struct Caso {
        const char *Texto;
        // In the cases below, "vale" is refused because it is part of both 101 and 103. "Info"
        // gives 105 although "InfoSul" contains it. "100%" and "_" are matched literally, giving
        // only 104, and a document is found with or without its punctuation.
        qint64 Pessoa;     // stored afterwards (0: cleared)
        const char *Erro;  // shown when refused (the value stays 102)
    };
    const Caso casos[] = {
        {"101", 101, nullptr},
        {" 45.987.321/0001-60 ", 101, nullptr},
        {"08765432000119", 102, nullptr},
        {"123.456.789-09", 103, nullptr},
        {"12345678909", 103, nullptr},
        {"infosul", 102, nullptr},
        {"Info", 105, nullptr},
        {"100%", 104, nullptr},
        {"_", 104, nullptr},
        {"", 0, nullptr},
        {"vale", 0, "Mais de uma pessoa encontrada para \"vale\". Informe o código ou o CNPJ/CPF."},
        {"999", 0, "Pessoa não encontrada: 999"},
        {"11.111.111/0001-11", 0, "Pessoa não encontrada: 11.111.111/0001-11"},
        {"x' OR '1'='1", 0, "Pessoa não encontrada: x' OR '1'='1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Texto);
        // Each case starts from person 102, so a refused text must leave 102 behind.
        ASSERT_TRUE(m->DefinirTexto(QStringLiteral("CODIGOPESSOA"), QStringLiteral("102")));
        // Scoped to one case: when a refusal is expected, its exact message is awaited and
        // answered with 0.
        VexaTest::Respostas r;
        if (c.Erro)
            r.Esperar(QString::fromUtf8(c.Erro), 0);
        // DefinirTexto returns true exactly for the accepted texts.
        EXPECT_EQ(m->DefinirTexto(QStringLiteral("CODIGOPESSOA"), QString::fromUtf8(c.Texto)), c.Erro == nullptr);
        const qint64 esperado = c.Erro ? 102 : c.Pessoa;
        // A cleared field reads as 0, matching the cases whose Pessoa is 0.
        EXPECT_EQ(pessoa->IsNull() ? 0 : pessoa->AsLargeInt(), esperado);
        const TnDadosPessoa *dados = t->DadosPessoa(QStringLiteral("CODIGOPESSOA"));
        ASSERT_NE(dados, nullptr);
        // The person data exists exactly when a person code is stored, and then it carries that
        // same code.
        EXPECT_EQ(dados->Existe, esperado != 0);
        if (esperado)
            EXPECT_EQ(dados->Codigo, esperado);
    }
    // Discards the edits left by the last case.
    m->Cancelar();
}

TEST_F(Pessoa, FormShowsThePersonBesideTheCodeWhileTheFieldHoldsIt)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TAmostraDMDocumentoPessoa"));
    auto *t = static_cast<TnDMClientDataSet *>(dm.get());
    std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(t);
    TnFrmCadScrollBox w(m.get());
    QLabel *dados = w.Campos()->Complemento(QStringLiteral("CODIGOPESSOA"));
    ASSERT_NE(dados, nullptr);
    EXPECT_EQ(w.Campos()->Complemento(QStringLiteral("NUMERONF")), nullptr);

    auto *ed = qobject_cast<QLineEdit *>(w.Campos()->Editor(QStringLiteral("CODIGOPESSOA")));
    ASSERT_NE(ed, nullptr);
    // Marking the editor modified and emitting editingFinished stands in for a user leaving the
    // edited box. The digits-only CNPJ then resolves to code 101.
    ed->setText(QStringLiteral("45987321000160"));
    ed->setModified(true);
    Q_EMIT ed->editingFinished();
    EXPECT_EQ(ed->text(), QStringLiteral("101"));
    // The complement shows the name, a dash and the formatted CNPJ/CPF. Person 105 has no
    // CNPJ/CPF, so only "Info" is shown.
    EXPECT_EQ(dados->text(), QStringLiteral("Máquinas Vale Industrial Ltda. - 45.987.321/0001-60"));
    ASSERT_TRUE(m->DefinirTexto(QStringLiteral("CODIGOPESSOA"), QStringLiteral("Info")));
    EXPECT_EQ(dados->text(), QStringLiteral("Info"));

    // A value set without the person's data loaded shows none rather than the
    // previous person's.
    t->nClientDataSet()->FieldByName(QStringLiteral("CODIGOPESSOA"))->SetAsLargeInt(102);
    // Ler reloads the form from the dataset after the direct change to 102.
    m->Ler();
    EXPECT_EQ(dados->text(), QString());
    m->Cancelar();
}
