// Fiscal documents of an asset: a typed key naming a stored document links it,
// a new document is stored then linked, links made by movements stay, the
// electronic key follows the model, and the web and import paths.

#include "EnErro.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnSelecao.h"
#include "VexaDMPATBEMDOCUMENTOFISCAL_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// The message the module raises when a link made by a movement is deleted;
// SoVinculoDeCompraPodeSerExcluido expects it for every link type other than 0.
const QString MOVIMENTACAO =
    QStringLiteral("Não é permitido excluir um documento oriundo de uma movimentação, cancele a movimentação!");

// Each test starts with assets 2 and 5, persons 101 and 102, documents 1 and 10 to 14, additional
// values on documents 10 and 11, and a module loaded for asset 2 and already opened. The tests
// reach that module only through Dm, Cds and F.
class DocumentoBem : public TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Both assets get the same acquisition date that every document's DATALCTO uses.
        TBemTeste(2, {{"DATAAQUISICAO", D(10, 3, 2025)}});
        TBemTeste(5, {{"DATAAQUISICAO", D(10, 3, 2025)}});
        Inserir("PESSOA", {"CODIGOPESSOA", "NOMEPESSOA"}, {{101, "Máquinas Vale"}, {102, "InfoSul"}});
        // Document 1 belongs to asset 5; asset 2 holds links of every kind (documents 10 to 14).
        Documento(1, 4512);
        // Linking document 1 only to asset 5 lets the first test show that typing its key on asset
        // 2 reuses it instead of storing a copy. Its key is person 101, number 4512, NFE, series
        // 1.
        Inserir("PATBEMDOCUMENTOFISCAL", {"CODIGOBEM", "CODIGODOCUMENTOFISCAL", "TIPODOCUMENTO"}, {{5, 1, 0}});
        // Document 10+tipo gets number 100+tipo and link type tipo. For example, document 13 has
        // number 103, and the import test checks that this number stays unchanged.
        for (int tipo = 0; tipo <= 4; ++tipo) {
            Documento(10 + tipo, 100 + tipo);
            Inserir("PATBEMDOCUMENTOFISCAL", {{"CODIGOBEM", 2}, {"CODIGODOCUMENTOFISCAL", 10 + tipo}, {"TIPODOCUMENTO", tipo}});
        }
        Inserir("VALORADICIONAL", {"CODIGOVALORADICIONAL", "DESCRICAO"}, {{1, "Frete"}, {2, "Seguro"}});
        // Document 10 gets two additional values, document 11 gets one and document 12 gets none;
        // the detail test counts 2 for document 10 and 0 for document 12.
        Inserir("DOCUMENTOVALORADICIONAL", {"CODIGODOCUMENTOFISCAL", "CODIGOVALORADICIONAL", "VALOR"},
                {{10, 1, 850.0}, {10, 2, 320.0}, {11, 1, 5.0}});
        // Setting the generator to 100 keeps every newly stored document's code apart from codes 1
        // and 10 to 14. The first test relies on this when it checks EXPECT_GT(novo, 100).
        Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGODOCUMENTOFISCAL"), 100);
        Selecao().SetCodigoEmpresa(1);
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATBEMDOCUMENTOFISCAL"));
        // Loading asset 2 before Abrir makes the dataset show that asset's links, documents 10 to
        // 14, which the tests then find by code with Locate.
        Dm()->CarregarInfoLancamentoBemBanco(2);
        Dm()->Abrir();
    }
    static void SetUpTestSuite()
    {
        // The person lookup comes with the suite's stand-ins, which the programs always load.
        Npacotes::CarregarPacote(QStringLiteral("VexaSvcSuite"));
    }
    // Releases the module, then clears the Cloud flag that the web test sets, so that the next
    // test starts with the flag off.
    void TearDown() override
    {
        FDm.reset();
        Nmodos::DefinirFlag(TnFlagModo::Cloud, false);
        Selecao().LimparEmpresa();
        TesteEsquema::TearDown();
    }

    // Every document shares the person, species, series, model, date, value and key; only the code
    // and the number differ, so the number alone tells them apart in a key lookup.
    static void Documento(qint64 codigo, qint64 numero)
    {
        Inserir("LCTODOCUMENTOFISCAL",
                {{"CODIGODOCUMENTOFISCAL", codigo}, {"CODIGOPESSOA", 101}, {"NUMERONF", numero}, {"ESPECIENF", "NFE"},
                 {"SERIENF", "1"}, {"DATALCTO", D(10, 3, 2025)}, {"VALORCONTABIL", 46050.0}, {"EMITENTENF", "P"},
                 {"CDMODELO", "55"}, {"CHAVENFE", "42250345987321000160550010000045121000045120"}});
    }
    // FDm holds the module by its base type; the cast matches because SetUp creates it by the
    // class name TVexaDMPATBEMDOCUMENTOFISCAL.
    TVexaDMPATBEMDOCUMENTOFISCAL *Dm() { return static_cast<TVexaDMPATBEMDOCUMENTOFISCAL *>(FDm.get()); }
    TnClientDataSet *Cds() { return Dm()->nClientDataSet(); }
    TnField *F(const char *nome) { return Cds()->FieldByName(QLatin1String(nome)); }
    // A new row with its key fields typed, the subseries left on the desktop.
    void Nova(int pessoa, qint64 numero)
    {
        Cds()->Append();
        F("CODIGOPESSOA")->SetAsInteger(pessoa);
        F("NUMERONF")->SetAsLargeInt(numero);
        F("ESPECIENF")->SetAsString(QStringLiteral("NFE"));
        F("SERIENF")->SetAsString(QStringLiteral("1"));
        // Leaving the subseries is where the typed key is looked up. On a match, the row takes
        // that document's code and fields, as the first test checks for number 4512.
        Dm()->SairCampo(QStringLiteral("SUBSERIENF"));
    }
    // Returns an asset's links as "code|type" lines ordered by code. For example, two links give
    // "11|1\n12|2".
    static QString Links(qint64 bem)
    {
        return Linhas("select CODIGODOCUMENTOFISCAL, TIPODOCUMENTO from PATBEMDOCUMENTOFISCAL where CODIGOBEM = :B "
                      "order by 1",
                      {bem});
    }

    Respostas FRespostas;
    TnDMPtr FDm;
};

} // namespace

TEST_F(DocumentoBem, DocumentoGravadoSoVinculadoENovoGravadoEVinculado)
{
    // Person 101 with number 4512 matches document 1, which so far is linked only to asset 5.
    Nova(101, 4512);
    EXPECT_TRUE(Dm()->DocumentoFiscalJaExistente());
    EXPECT_EQ(F("CODIGODOCUMENTOFISCAL")->AsLargeInt(), 1);
    EXPECT_EQ(F("DATALCTO")->AsDate(), D(10, 3, 2025));
    EXPECT_DOUBLE_EQ(F("VALORCONTABIL")->AsFloat(), 46050.0);
    EXPECT_EQ(F("EMITENTENF")->AsString(), QStringLiteral("P"));
    EXPECT_EQ(F("CDMODELO")->AsString(), QStringLiteral("55"));
    EXPECT_EQ(F("CHAVENFE")->AsString(), QStringLiteral("42250345987321000160550010000045121000045120"));
    // Counting before and after the Post shows that the Post linked document 1 without inserting
    // another document.
    const QVariant documentos = Valor("select count(*) from LCTODOCUMENTOFISCAL");
    Cds()->Post();
    EXPECT_EQ(Valor("select count(*) from LCTODOCUMENTOFISCAL"), documentos);
    // Document 1 now sorts first with type 0, ahead of the five links from SetUp.
    EXPECT_EQ(Links(2), "1|0\n10|0\n11|1\n12|2\n13|3\n14|4");

    // Person 102 with number 999 matches nothing, so the Post stores a new document.
    Nova(102, 999);
    EXPECT_FALSE(Dm()->DocumentoFiscalJaExistente());
    F("DATALCTO")->SetAsDate(D(1, 4, 2025));
    F("VALORCONTABIL")->SetAsFloat(1234.5);
    Cds()->Post();
    const qint64 novo = F("CODIGODOCUMENTOFISCAL")->AsLargeInt();
    EXPECT_GT(novo, 100);
    // EMITENTENF is stored as "T" although this test never typed it, while the documents from
    // SetUp hold "P".
    EXPECT_EQ(Linhas("select CODIGOPESSOA, NUMERONF, VALORCONTABIL, EMITENTENF from LCTODOCUMENTOFISCAL "
                     "where CODIGODOCUMENTOFISCAL = :C",
                     {novo}),
              "102|999|1234.5|T");
    EXPECT_EQ(Valor("select TIPODOCUMENTO from PATBEMDOCUMENTOFISCAL where CODIGOBEM = 2 and CODIGODOCUMENTOFISCAL = :C",
                    {novo})
                  .toInt(),
              0);

    // An edited row updates its document.
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGODOCUMENTOFISCAL"), novo));
    Cds()->Edit();
    F("VALORCONTABIL")->SetAsFloat(2000);
    Cds()->Post();
    EXPECT_EQ(Valor("select VALORCONTABIL from LCTODOCUMENTOFISCAL where CODIGODOCUMENTOFISCAL = :C", {novo}).toDouble(),
              2000);
}

TEST_F(DocumentoBem, SoVinculoDeCompraPodeSerExcluido)
{
    const QStringList papeis = {QString(), QStringLiteral("Documento relativo a Venda"),
                                QStringLiteral("Documento relativo a Perda"),
                                QStringLiteral("Documento relativo a Transferência"), QString()};
    // Counting down leaves type 0, the only delete allowed, for last, so each refused delete is
    // checked while all the other links are still there.
    for (int tipo = 4; tipo >= 0; --tipo) {
        ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGODOCUMENTOFISCAL"), 10 + tipo));
        EXPECT_EQ(Dm()->TextoInfo(), papeis[tipo]) << tipo;
        // For example, type 2 (document 12) raises MOVIMENTACAO, while type 0 (document 10)
        // deletes without error.
        EXPECT_EQ(ErroDe([&] { Cds()->Delete(); }), tipo == 0 ? SemErro : Erro(MOVIMENTACAO)) << tipo;
        // A refused delete leaves the row shown and stored.
        EXPECT_EQ(Cds()->Locate(QStringLiteral("CODIGODOCUMENTOFISCAL"), 10 + tipo), tipo != 0) << tipo;
    }
    // Only the link to document 10 is gone; types 1 to 4 keep theirs.
    EXPECT_EQ(Links(2), "11|1\n12|2\n13|3\n14|4");
    // Deleting the link leaves document 10 itself stored.
    EXPECT_EQ(Valor("select count(*) from LCTODOCUMENTOFISCAL where CODIGODOCUMENTOFISCAL = 10").toInt(), 1);
}

TEST_F(DocumentoBem, ChaveEletronicaPeloModeloEValoresAdicionais)
{
    // After DepoisConfigurar, GetDetalhe returns the additional-values dataset, whose rows follow
    // the current document.
    Dm()->DepoisConfigurar(nullptr);
    TnDMClientDataSet *valores = Dm()->GetDetalhe();
    ASSERT_TRUE(valores);
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGODOCUMENTOFISCAL"), 10));
    EXPECT_EQ(valores->nClientDataSet()->RecordCount(), 2);
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGODOCUMENTOFISCAL"), 12));
    EXPECT_EQ(valores->nClientDataSet()->RecordCount(), 0);

    Cds()->Edit();
    // All five models are set in turn on the same edited row. The key field is expected to be
    // enabled for 55, 57 and 67 and disabled for 01 and 65.
    for (const auto &[modelo, habilitado] :
         QList<QPair<QString, bool>>{{"55", true}, {"01", false}, {"57", true}, {"65", false}, {"67", true}}) {
        F("CDMODELO")->SetAsString(modelo);
        EXPECT_EQ(Dm()->EdFieldEnabled(QStringLiteral("CHAVENFE")), habilitado) << modelo.toStdString();
    }
    // Cancel drops the model changes, so document 12 keeps the model it had stored.
    Cds()->Cancel();
}

TEST_F(DocumentoBem, WebValidaCodigosVaziosComZeroEGravaNovoDocumento)
{
    // Web mode stays on until TearDown clears the flag.
    Nmodos::DefinirFlag(TnFlagModo::Cloud, true);
    Cds()->Append();
    F("CODIGOBEM")->SetAsLargeInt(2);
    // The code and type are left null; ValidarDado is expected to set both to 0.
    F("CODIGODOCUMENTOFISCAL")->Clear();
    F("TIPODOCUMENTO")->Clear();
    F("CODIGOPESSOA")->SetAsInteger(102);
    F("NUMERONF")->SetAsLargeInt(777);
    F("ESPECIENF")->SetAsString(QStringLiteral("NFE"));
    F("DATALCTO")->SetAsDate(D(1, 4, 2025));
    F("VALORCONTABIL")->SetAsFloat(10);
    Dm()->ValidarDado();
    EXPECT_EQ(F("CODIGODOCUMENTOFISCAL")->Value(), QVariant(0));
    EXPECT_EQ(F("TIPODOCUMENTO")->Value(), QVariant(0));
    Cds()->Post();
    // Both Post and Gravar are called; the query below then finds number 777 linked to asset 2
    // with type 0.
    Dm()->Gravar();
    EXPECT_EQ(Linhas("select L.TIPODOCUMENTO, D.NUMERONF from PATBEMDOCUMENTOFISCAL L join LCTODOCUMENTOFISCAL D "
                     "on D.CODIGODOCUMENTOFISCAL = L.CODIGODOCUMENTOFISCAL where L.CODIGOBEM = 2 and D.CODIGOPESSOA = 102"),
              "0|777");
}

TEST_F(DocumentoBem, ImportacaoAtualizaOValorOuRecusaDocumentoDeOutroBem)
{
    // Builds a row for asset 2 with the given code, number and value. Everything else matches
    // document 1's key except EMITENTENF, which is "T".
    auto linha = [](qint64 codigo, qint64 numero, double valor) {
        return QVariantMap{{"CODIGOBEM", 2},         {"CODIGODOCUMENTOFISCAL", codigo}, {"CODIGOPESSOA", 101},
                           {"NUMERONF", numero},     {"ESPECIENF", "NFE"},              {"SERIENF", "1"},
                           {"DATALCTO", D(10, 3, 2025)}, {"VALORCONTABIL", valor},     {"EMITENTENF", "T"},
                           {"TIPODOCUMENTO", 0}};
    };
    // A stored document: linked, its value set from the row.
    EXPECT_EQ(TnDMClientDataSet::ImportarRegistros(QStringLiteral("TVexaDMPATBEMDOCUMENTOFISCAL"),
                                                   {linha(500, 4512, 47000)}),
              1);
    // Although the row names code 500, its key matches document 1, so document 1 takes the value
    // 47000 and asset 2 gets one link to it.
    EXPECT_EQ(Linhas("select VALORCONTABIL from LCTODOCUMENTOFISCAL where CODIGODOCUMENTOFISCAL = 1"), "47000");
    EXPECT_EQ(Valor("select count(*) from PATBEMDOCUMENTOFISCAL where CODIGOBEM = 2 and CODIGODOCUMENTOFISCAL = 1").toInt(), 1);

    // A new key whose code is a document another asset holds: refused, nothing changed.
    EXPECT_EQ(ErroDe([&] {
                  // Code 13 names a document that is already linked, while number 9999 is new. The
                  // import raises the error, stores no document numbered 9999 and leaves document
                  // 13 at number 103.
                  TnDMClientDataSet::ImportarRegistros(QStringLiteral("TVexaDMPATBEMDOCUMENTOFISCAL"),
                                                       {linha(13, 9999, 10)});
              }),
              Erro(QStringLiteral("Erro ao inserir novo documento: Documento fiscal vinculado a outros bens.")));
    EXPECT_EQ(Valor("select count(*) from LCTODOCUMENTOFISCAL where NUMERONF = 9999").toInt(), 0);
    EXPECT_EQ(Valor("select NUMERONF from LCTODOCUMENTOFISCAL where CODIGODOCUMENTOFISCAL = 13").toInt(), 103);
}
