// The register package's lookups and table modules: asset lookups, the location
// and group charts, and the internal table modules' actions.

#include "Nutildb.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnFiltroInativos.h"
#include "TnSelecao.h"
#include "VexaDCLocalFisico_U.h"
#include "VexaDCPATBEM_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using VexaTest::D;
using VexaTest::Sql;

namespace {

// The group chart's maintenance module as the process package declares its
// partner: saving a row copies it into the open lookup.
class TTesteDMPatGrupo : public TnDMClientDataSet {
public:
    // Returned to the base class as the selection field; the primary key is company then group,
    // separated by a semicolon.
    QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEmpresa"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOEMPRESA;CODIGOGRUPO"); }
    // The base setup runs first, then the table and the partner lookup's class name are set;
    // CadCons is what ties a save here to the open group lookup in PlanosDeLocaisEGrupos.
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        Tabela = QStringLiteral("PATGRUPO");
        CadCons = QStringLiteral("VexaDCPatGrupo");
    }
};
// Registered by name so that CriarDMNovo("TTesteDMPatGrupo") in the group test can build it.
VEXA_REGISTRAR_CLASSE(TTesteDMPatGrupo);

// Each test starts with company 1 selected and nine assets seeded; TearDown destroys every module
// before clearing the company and the schema.
class Consultas : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        // The loop seeds codes 10 to 17 in company 1 with numbers 7 to 14 and situations 0 to 7;
        // e.g. situation 5 gives code 15, number 12 and BEMAGLUTINADO '1', the only company-1
        // asset flagged '1'.
        TesteEsquema::SetUp();
        // Company 1: assets in every situation; company 2: one asset.
        for (int situacao = 0; situacao <= 7; ++situacao)
            Bem(10 + situacao, 1, 7 + situacao, situacao, situacao == 3 ? "0" : (situacao == 5 ? "1" : "0"));
        // Asset 30 belongs to company 2 and shares number 7 with asset 10, so it shows whether
        // lookups keep to the selected company; it is also flagged '1'.
        Bem(30, 2, 7, 0, "1");
        Selecao().SetCodigoEmpresa(1);
    }
    void TearDown() override
    {
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        TesteEsquema::TearDown();
    }
    // Every asset gets the same dates, quantity 1, value 10 and description, so rows differ only
    // in code, company, number, situation and flag.
    static void Bem(qint64 codigo, int empresa, qint64 numero, int situacao, const char *aglutinado)
    {
        VexaTest::TBemTeste(codigo, {{"CODIGOEMPRESA", empresa}, {"NUMEROBEM", numero},
                                     {"DATAAQUISICAO", D(2, 1, 2024)}, {"DATAINCORPORACAO", D(2, 1, 2024)},
                                     {"QUANTIDADE", 1}, {"VALOR", 10}, {"DESCRISAO", "Torno"}, {"SITUACAO", situacao},
                                     {"BEMAGLUTINADO", QString::fromLatin1(aglutinado)}});
    }
    // Creates the module by class name and opens it only when its dataset is not already active;
    // the null check records a failure without stopping the test.
    static TnDMClientDataSet *Abrir(const char *classe)
    {
        auto *dm = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(QString::fromLatin1(classe)));
        EXPECT_NE(dm, nullptr) << classe;
        if (dm && !dm->nClientDataSet()->Active())
            dm->Abrir();
        return dm;
    }
    // Walks the dataset from First to Eof and joins one field per row with '|', raw or as
    // displayed; an empty dataset gives an empty string, and the cursor is left at Eof.
    static QString Coluna(TnClientDataSet *ds, const char *campo, bool exibido = false)
    {
        QStringList r;
        for (ds->First(); !ds->Eof(); ds->Next())
            r << (exibido ? ds->FieldByName(QLatin1String(campo))->DisplayText()
                          : ds->FieldByName(QLatin1String(campo))->AsString());
        return r.join(QLatin1Char('|'));
    }
};

} // namespace

// Before any filter the lookup lists all eight company-1 assets in code order and none from
// company 2; the full description of asset 10 starts with its number 7 and ends with the
// description.
TEST_F(Consultas, BensDaEmpresaComDescricaoCompletaEInativosOcultos)
{
    auto *dc = static_cast<TVexaDCPATBEM *>(Abrir("TVexaDCPatBem"));
    TnClientDataSet *ds = dc->nClientDataSet();
    EXPECT_EQ(Coluna(ds, "CODIGOBEM"), QStringLiteral("10|11|12|13|14|15|16|17"));
    ASSERT_TRUE(ds->Locate(QStringLiteral("CODIGOBEM"), 10));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("DESCRICAOCOMPLETA"))->AsString(), QStringLiteral("7 - 0 - Torno"));

    // The callers search (company, asset code) on the current index.
    EXPECT_TRUE(ds->FindKey({1, 13}));
    // (1, 30) is not found because asset 30 is in company 2 and is not loaded.
    EXPECT_FALSE(ds->FindKey({1, 30}));

    // Configuring applies the inactive filter, which leaves situations 0, 4, 5 and 6; showing
    // inactives and applying again brings back all eight rows.
    dc->DepoisConfigurar(nullptr);
    EXPECT_EQ(Coluna(ds, "SITUACAO"), QStringLiteral("0|4|5|6"));
    dc->FiltroInativos().SetMostrarInativos(true);
    dc->FiltroInativos().Aplicar(ds);
    EXPECT_EQ(ds->RecordCount(), 8);

    // The cloud lookup returns only asset 15, the company-1 row with BEMAGLUTINADO '1'; asset 30
    // has the same flag but is in company 2.
    auto *nuvem = Abrir("TVexaDCPATBEMCloud");
    EXPECT_EQ(Coluna(nuvem->nClientDataSet(), "CODIGOBEM"), QStringLiteral("15"));
}

// Category, caption, order and flags of every action: shell/tests/esperado/menu.txt.
TEST_F(Consultas, AcoesSemMenuProprio)
{
    // With {12} as the last argument, each listed class yields exactly one action, named act plus
    // the class name; the aglutination class with {4} yields none.
    for (const char *classe : {"TVexaDMPATCFGBEMUNIDADEPRODUZIDA", "TVexaDMPATENCCONTACONTABIL", "TVexaDMPATAGLUTINACAO",
                               "TVexaDMPATREAVALIACAO", "TVexaDCLocalFisico", "TVexaDCPatGrupo"}) {
        TnActionList lista;
        Nutilform::ClasseModelo(QString::fromLatin1(classe))->GerarPrincAction(lista, {}, {12});
        ASSERT_EQ(lista.Count(), 1) << classe;
        EXPECT_EQ(lista.Items(0)->Name, QStringLiteral("act") + QString::fromLatin1(classe));
        // Still created and opened by name.
        EXPECT_TRUE(Abrir(classe)->nClientDataSet()->Active()) << classe;
    }
    TnActionList nenhuma;
    Nutilform::ClasseModelo(QStringLiteral("TVexaDMPATAGLUTINACAO"))->GerarPrincAction(nenhuma, {}, {4});
    EXPECT_EQ(nenhuma.Count(), 0);
}

TEST_F(Consultas, PlanosDeLocaisEGrupos)
{
    // Rows are inserted out of classification order, and one belongs to company 2; the lookup
    // shows only company 1, with '1' before '1.01'.
    Sql("insert into LOCALFISICO (CODIGOEMPRESA, CODIGOLOCALFISICO, TIPOLOCALFISICO, CLASSIFLOCALFISICO, "
        "DESCRLOCALFISICO) values (1, 2, 2, '1.01', 'Sala'), (1, 1, 1, '1', 'Matriz'), (2, 1, 1, '1', 'Outra')");
    auto *locais = Abrir("TVexaDCLocalFisico");
    TnClientDataSet *ds = locais->nClientDataSet();
    // Raw, the classification is padded to six characters and only the type-2 row carries the '.'
    // marker; displayed, the marker becomes a blank, type 1 shows as 'S' and type 2 shows as a
    // blank.
    EXPECT_EQ(Coluna(ds, "DESCRLOCALFISICO"), QStringLiteral("1     Matriz|1.01  .  Sala"));
    EXPECT_EQ(Coluna(ds, "DESCRLOCALFISICO", true), QStringLiteral("1     Matriz|1.01     Sala"));
    EXPECT_EQ(Coluna(ds, "TIPOLOCALFISICO", true), QStringLiteral("S| "));

    Sql("insert into PATGRUPO (CODIGOEMPRESA, CODIGOGRUPO, TIPO, CLASSIFICACAO, DESCRICAO) values "
        "(1, 5, 1, '1', 'Máquinas'), (1, 6, 2, '1.01', 'Tornos')");
    auto *grupos = Abrir("TVexaDCPatGrupo");
    TnClientDataSet *g = grupos->nClientDataSet();
    ASSERT_TRUE(g->Locate(QStringLiteral("CODIGOGRUPO"), 6));
    // Read straight after opening, the group description has one blank on each side of the marker,
    // unlike the two after the save below.
    EXPECT_EQ(g->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("1.01 . Tornos"));

    // A save in the maintenance module shows in the open lookup with two blanks
    // around the marker, and the table keeps the plain description.
    TnDMPtr manutencao = Nutilform::CriarDMNovo(QStringLiteral("TTesteDMPatGrupo"));
    // The cast holds because the registered class derives from TnDMClientDataSet.
    auto *m = static_cast<TnDMClientDataSet *>(manutencao.get());
    m->Abrir();
    ASSERT_TRUE(m->nClientDataSet()->Locate(QStringLiteral("CODIGOGRUPO"), 6));
    m->nClientDataSet()->Edit();
    m->nClientDataSet()->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Tornos CNC"));
    m->nClientDataSet()->Post();
    ASSERT_TRUE(g->Locate(QStringLiteral("CODIGOGRUPO"), 6));
    EXPECT_EQ(g->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("1.01  .  Tornos CNC"));
    // The copied row is not left as a pending change in the lookup.
    EXPECT_EQ(g->ChangeCount(), 0);
    EXPECT_EQ(Nutildb::ConsultarSQL(QStringLiteral("select DESCRICAO from PATGRUPO where CODIGOGRUPO = 6"))
                  .Linhas[0][0]
                  .toString(),
              QStringLiteral("Tornos CNC"));
}

// The dictionary's lookups of the register's own classes name columns their
// lookups have (key and shown description).
TEST_F(Consultas, EntradasDoDicionarioApontamColunasDaConsulta)
{
    // For each key the dictionary's lookup class is opened by name, and every key column from the
    // semicolon list, plus the result column, must exist in it.
    for (const char *nome : {"CODIGOGRUPO", "CODIGOLOCALFISICO", "CODIGOBEM"}) {
        SCOPED_TRACE(nome);
        const TnEntradaDicionario *e = Nutildicionario::Entrada(QString::fromLatin1(nome));
        ASSERT_TRUE(e);
        TnClientDataSet *ds = Abrir(e->ClasseLookup.toLatin1().constData())->nClientDataSet();
        QStringList campos = e->CamposChaveLookup.split(QLatin1Char(';'));
        campos << e->CampoResultadoLookup;
        for (const QString &campo : campos)
            EXPECT_TRUE(ds->FindField(campo)) << campo.toStdString();
    }
}

// The package brings the dictionary entries of the module's columns, so that a
// field or parameter named after one finds its lookup.
TEST(DicionarioPatrimonio, EntradasVemComOPacote)
{
    struct Caso {
        const char *Nome;
        const char *Rotulo;
        const char *Classe;
    };
    // CodigoBem is given in mixed case while the previous test asks for CODIGOBEM; NUMEROBEM
    // expects an empty lookup class, and every entry must be a large integer.
    const Caso casos[] = {
        {"CodigoBem", "Chave do Lançamento", "TVexaDCPATBEM"},
        {"CODIGOLOCALFISICO", "Local Físico", "TVexaDCLocalFisico"},
        {"CODIGOPATRIMONIOOBJCTB", "Item", "TVexaDCPatrimonioObjCtb"},
        {"NUMEROBEM", "Número do Bem", ""},
    };
    for (const Caso &c : casos) {
        const TnEntradaDicionario *e = Nutildicionario::Entrada(QLatin1String(c.Nome));
        ASSERT_NE(e, nullptr) << c.Nome;
        EXPECT_EQ(e->Tipo, ftLargeint) << c.Nome;
        // The labels carry accented letters, so they are decoded as UTF-8.
        EXPECT_EQ(e->Rotulo, QString::fromUtf8(c.Rotulo)) << c.Nome;
        EXPECT_EQ(e->ClasseLookup, QLatin1String(c.Classe)) << c.Nome;
    }
}
