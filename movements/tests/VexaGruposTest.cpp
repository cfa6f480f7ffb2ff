// Asset groups on the demo database (masks 9.99 for company 1; group 7 "3"
// synthetic, group 8 "3.01" analytic with the detail fields 4 "Placa" (text) and
// 5 "Combustível" (list), which asset 17 fills with "RLP-7C34" and "Flex").

#include "EnErro.h"
#include "EnField.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnSelecao.h"
#include "VexaTestKit.h"
#include "VexaTestProcessosDemo.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace
{

// Fixture that opens the demo data modules of asset groups and their configuration with company 1
// selected. Each test holds one module at a time in FDm.
class Grupos : public TesteProcessosDemo
{
protected:
    Grupos() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}

    void SetUp() override
    {
        TesteProcessosDemo::SetUp();
        Selecao().SetCodigoEmpresa(1);
    }
    void TearDown() override
    {
        // The module is released before the company selection and the base fixture are torn down.
        FDm.reset();
        Selecao().LimparEmpresa();
        TesteProcessosDemo::TearDown();
    }

    // Reassigning FDm destroys the module opened before, so pointers taken from it are no longer
    // valid: GrupoPedeAsMascaras fetches its dataset again after a second Abrir. The static_cast
    // relies on the named class being a TnDMClientDataSet.
    TnDMClientDataSet *Abrir(const char *classe)
    {
        FDm = Nutilform::CriarDMNovo(QLatin1String(classe));
        auto *dm = static_cast<TnDMClientDataSet *>(FDm.get());
        dm->Abrir();
        return dm;
    }
    // Returns an empty string when the step passes. Otherwise it returns the refusal text, with
    // field errors prefixed by the upper-cased field name and ": ". EnField is caught first so a
    // field error keeps its field name; any other exception propagates.
    static QString Recusa(const std::function<void()> &passo)
    {
        try {
            passo();
            return QString();
        } catch (const EnField &e) {
            return e.NomeCampo().toUpper() + QStringLiteral(": ") + e.Mensagem();
        } catch (const EnErro &e) {
            return e.Mensagem();
        }
    }

    TnDMPtr FDm;
};

} // namespace

TEST_F(Grupos, MascarasDaEmpresaSelecionada)
{
    Sql("delete from PATCFGGRUPO");
    TnDMClientDataSet *dm = Abrir("TVexaDMPatCfgGrupo");
    TnClientDataSet *ds = dm->nClientDataSet();
    ds->Append();
    // Another company typed in: the row belongs to the selected one.
    ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->SetAsInteger(2);
    ds->FieldByName(QStringLiteral("MASCGRUPO1"))->SetText(QStringLiteral("9.999"));
    // Masks 4 and 6 keep what was typed, while the untyped masks 2, 3, 5, 7, 8 and 9 end up as
    // mask 1's "9.999" in the stored row.
    dm->SairCampo(QStringLiteral("MASCGRUPO1"));
    ds->FieldByName(QStringLiteral("MASCGRUPO4"))->SetText(QStringLiteral("9.9"));
    ds->FieldByName(QStringLiteral("MASCGRUPO6"))->SetText(QStringLiteral("99.9"));
    // Mask 6 "99.9" is refused because it must begin with "9.". "9.99.9" then posts.
    EXPECT_EQ(Recusa([&] { ds->Post(); }), "MASCGRUPO6: A máscara do grupo 6 deve começar com \"9.\"!");
    ds->FieldByName(QStringLiteral("MASCGRUPO6"))->SetText(QStringLiteral("9.99.9"));
    EXPECT_EQ(Recusa([&] { ds->Post(); }), QString());
    EXPECT_EQ(Linhas("select * from PATCFGGRUPO"), "1|9.999|9.999|9.999|9.9|9.999|9.99.9|9.999|9.999|9.999");

    // Groups use mask 1; it can still change (groups are never locked).
    ds->Edit();
    // Changing mask 1 on the existing row is accepted and stored.
    ds->FieldByName(QStringLiteral("MASCGRUPO1"))->SetText(QStringLiteral("9.9999"));
    EXPECT_EQ(Recusa([&] { ds->Post(); }), QString());
    EXPECT_EQ(Valor("select MASCGRUPO1 from PATCFGGRUPO where CODIGOEMPRESA = 1").toString(), "9.9999");
}

TEST_F(Grupos, GrupoPedeAsMascaras)
{
    TnDMClientDataSet *dm = Abrir("TVexaDMPatGrupo");
    TnClientDataSet *ds = dm->nClientDataSet();
    // Appends a group and returns its refusal text. A refused row is cancelled so the next call
    // starts from browse state.
    const auto novo = [&](const char *classificacao, int tipo) {
        ds->Append();
        ds->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(tipo);
        ds->FieldByName(QStringLiteral("CLASSIFICACAO"))->SetText(QLatin1String(classificacao));
        ds->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Novo"));
        const QString r = Recusa([&] { ds->Post(); });
        if (ds->State() != dsBrowse)
            ds->Cancel();
        return r;
    };
    // Laid out in the mask 9.99, checked against the chart.
    EXPECT_EQ(novo("4.2", 2), QString());
    EXPECT_EQ(novo("5.01", 2), "CLASSIFICACAO: Falta conta título nivel anterior!");
    EXPECT_EQ(novo("4.01.1", 2), "CLASSIFICACAO: Falta conta título!");
    EXPECT_EQ(Linhas("select TIPO, CLASSIFICACAO from PATGRUPO where CLASSIFICACAO like '4.0%' order by 2"),
              "2|4.01\n2|4.02");

    Sql("delete from PATCFGGRUPO");
    Abrir("TVexaDMPatGrupo");
    ds = static_cast<TnDMClientDataSet *>(FDm.get())->nClientDataSet();
    // With the configuration deleted, every new group is refused until the masks are configured
    // again.
    EXPECT_EQ(novo("5", 1), "CLASSIFICACAO: É necessário configurar o grupo antes de cadastrá-lo!");
}

TEST_F(Grupos, DetalhesProtegemOQueOsBensUsam)
{
    TnDMClientDataSet *grupo = Abrir("TVexaDMPatGrupo");
    // The detail module is tied to the group by CODIGOGRUPO, so locating a group in the master
    // moves the detail rows with it.
    TnDMClientDataSet *dm = grupo->CriarDetalhe(QStringLiteral("TVexaDMPatGrupoDetalhe"), QStringLiteral("CODIGOGRUPO"));
    TnClientDataSet *ds = dm->nClientDataSet();
    TnClientDataSet *grupos = grupo->nClientDataSet();

    // No detail under a synthetic group.
    ASSERT_TRUE(grupos->Locate(QStringLiteral("CODIGOGRUPO"), 7));
    // Appending a detail under synthetic group 7 is refused, and the dataset stays in browse
    // state.
    EXPECT_EQ(Recusa([&] { ds->Append(); }), "Não é permitido detalhamento de campos em Grupos sintéticos.");
    EXPECT_EQ(ds->State(), dsBrowse);

    ASSERT_TRUE(grupos->Locate(QStringLiteral("CODIGOGRUPO"), 8));
    const auto editar = [&](int detalhe, const char *campo, const char *valor) {
        EXPECT_TRUE(ds->Locate(QStringLiteral("CODIGODETALHE"), detalhe));
        ds->Edit();
        ds->FieldByName(QLatin1String(campo))->SetAsString(QString::fromUtf8(valor));
        const QString r = Recusa([&] { ds->Post(); });
        if (ds->State() != dsBrowse)
            ds->Cancel();
        return r;
    };
    // The cases run in order, each starting from the list the last accepted case stored. Removing
    // "Flex", which asset 17 uses, is refused. A change of letter case only is accepted. Dropping
    // unused entries while keeping "flex" in any case is accepted. Detail 4's kind cannot change
    // because asset 17 fills it.
    struct Caso {
        int Detalhe;
        const char *Campo, *Valor, *Recusa;
    } casos[] = {
        {5, "VALORES", "Gasolina;Etanol;Diesel",
         "VALORES: O valor 'Flex' foi removido da lista mas possui lançamentos vinculados, não é possível remove-lo!"},
        {5, "VALORES", "GASOLINA;ETANOL;DIESEL;FLEX", ""},   // the letter case only
        {5, "VALORES", "Etanol;flex;GNV", ""},                // unused entries go, new ones come
        {4, "TIPODETALHE", "DICNUMERICO",
         "TIPODETALHE: O tipo do detalhe não pode ser alterado pois já possúi lançamentos associados."},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(editar(c.Detalhe, c.Campo, c.Valor), QString::fromUtf8(c.Recusa)) << c.Valor;
    EXPECT_EQ(Valor("select VALORES from PATGRUPODETALHE where CODIGODETALHE = 5").toString(), "Etanol;flex;GNV");

    // A new field: its list is typed only for the kind "LISTA"; unused, its kind may change.
    ds->Append();
    ds->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Cor"));
    ds->FieldByName(QStringLiteral("TIPODETALHE"))->SetAsString(QStringLiteral("DICTEXTO"));
    EXPECT_FALSE(dm->EdFieldEnabled(QStringLiteral("VALORES")));
    ds->FieldByName(QStringLiteral("TIPODETALHE"))->SetAsString(QStringLiteral("LISTA"));
    EXPECT_TRUE(dm->EdFieldEnabled(QStringLiteral("VALORES")));
    ds->FieldByName(QStringLiteral("VALORES"))->SetAsString(QStringLiteral("Branco;Preto"));
    ASSERT_EQ(Recusa([&] { ds->Post(); }), QString());
    EXPECT_EQ(Linhas("select CODIGOGRUPO, TIPODETALHE, VALORES from PATGRUPODETALHE where DESCRICAO = 'Cor'"),
              "8|LISTA|Branco;Preto");
    ds->Edit();
    ds->FieldByName(QStringLiteral("TIPODETALHE"))->SetAsString(QStringLiteral("DICTEXTO"));
    EXPECT_EQ(Recusa([&] { ds->Post(); }), QString());
}
