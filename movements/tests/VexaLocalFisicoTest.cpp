// The location chart on the demo database (masks 9.99.999 for company 1; top
// rows of groups 1 and 2; items of the old model allocated to some locations):
// the masks' checks and locks, the classification laid out as typed, and the
// chart's refusals shown on the classification.

#include "EnErro.h"
#include "EnField.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnSelecao.h"
#include "VexaDMLocalFisico_U.h"
#include "VexaTestKit.h"
#include "VexaTestProcessosDemo.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace
{

class LocalFisico : public TesteProcessosDemo
{
protected:
    LocalFisico() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}

    void SetUp() override
    {
        TesteProcessosDemo::SetUp();
        Selecao().SetCodigoEmpresa(1);
    }
    void TearDown() override
    {
        FDm.reset();
        Selecao().LimparEmpresa();
        TesteProcessosDemo::TearDown();
    }

    template <class T = TnDMClientDataSet> T *Abrir(const char *classe)
    {
        FDm = Nutilform::CriarDMNovo(QLatin1String(classe));
        auto *dm = static_cast<TnDMClientDataSet *>(FDm.get());
        dm->Abrir();
        return static_cast<T *>(dm);
    }
    TnClientDataSet *Cds() { return static_cast<TnDMClientDataSet *>(FDm.get())->nClientDataSet(); }
    TnField *F(const char *nome) { return Cds()->FieldByName(QLatin1String(nome)); }
    // "FIELD: message" of a refusal, empty when it went through.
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
    QString Salvar() { return Recusa([&] { Cds()->Post(); }); }
    void IrPara(const char *classificacao)
    {
        ASSERT_TRUE(Cds()->Locate(QStringLiteral("CLASSIFLOCALFISICO"), QLatin1String(classificacao)));
    }

    TnDMPtr FDm;
};

} // namespace

TEST_F(LocalFisico, MascarasConferidasGrupoAGrupo)
{
    Abrir("TVexaDMCfgLocalFisico");
    struct Caso {
        QList<QPair<const char *, const char *>> Mascaras;
        const char *Recusa;
    } casos[] = {
        {{{"MASCGRUPO3", "99.99"}}, "MASCGRUPO3: A máscara do grupo 3 deve começar com \"9.\"!"},
        {{{"MASCGRUPO2", "9..99"}}, "MASCGRUPO2: Formato inválido na máscara do grupo 2!"},
        // The first failing group is the one reported.
        {{{"MASCGRUPO4", "99"}, {"MASCGRUPO2", "9."}}, "MASCGRUPO2: Formato inválido na máscara do grupo 2!"},
        {{{"MASCGRUPO9", "9.9999"}}, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Recusa);
        Cds()->Edit();
        for (const auto &[campo, mascara] : c.Mascaras)
            F(campo)->SetText(QLatin1String(mascara));
        EXPECT_EQ(Salvar(), QString::fromUtf8(c.Recusa));
        Cds()->Cancel();
    }
    EXPECT_EQ(Valor("select MASCGRUPO9 from CFGLOCALFISICO where CODIGOEMPRESA = 1").toString(), "9.9999");
    // Only "9" and "." can be typed.
    EXPECT_TRUE(ErroDe([&] { F("MASCGRUPO1")->SetText(QStringLiteral("9.a9")); }).Houve);

    // Groups 1 and 2 have their top rows: their masks are locked, the others not.
    for (int g = 1; g <= 9; ++g)
        EXPECT_EQ(static_cast<TnDMClientDataSet *>(FDm.get())->EdFieldEnabled(QStringLiteral("MASCGRUPO%1").arg(g)),
                  g > 2)
            << g;

    // A company that does not use locations saves no masks.
    Sql("update CFGEMPRESAPAT set UTILLOCALFISICO = '0' where CODIGOEMPRESA = 1");
    Abrir("TVexaDMCfgLocalFisico");
    Cds()->Edit();
    F("MASCGRUPO9")->SetText(QStringLiteral("9.9"));
    EXPECT_EQ(Salvar(), "MASCGRUPO1: Empresa não utiliza local físico!");
}

TEST_F(LocalFisico, NovasMascarasSeguemAPrimeira)
{
    Sql("delete from CFGLOCALFISICO");
    auto *dm = Abrir("TVexaDMCfgLocalFisico");
    Cds()->Append();
    F("MASCGRUPO1")->SetText(QStringLiteral("9.99.9999"));
    dm->SairCampo(QStringLiteral("MASCGRUPO1"));
    for (int g = 2; g <= 9; ++g)
        EXPECT_EQ(Cds()->FieldByName(QStringLiteral("MASCGRUPO%1").arg(g))->AsString(), "9.99.9999") << g;
    // Each of them can then be changed.
    F("MASCGRUPO3")->SetText(QStringLiteral("9.9"));
    EXPECT_EQ(Salvar(), QString());
    EXPECT_EQ(Linhas("select MASCGRUPO1, MASCGRUPO2, MASCGRUPO3 from CFGLOCALFISICO where CODIGOEMPRESA = 1"),
              "9.99.9999|9.99.9999|9.9");
}

TEST_F(LocalFisico, ClassificacaoNaMascaraDoGrupo)
{
    Sql("update CFGLOCALFISICO set MASCGRUPO5 = '' where CODIGOEMPRESA = 1");
    Abrir("TVexaDMLocalFisico");
    struct Caso {
        const char *Digitado, *Gravado;
    } casos[] = {
        {"1.1.4", "1.01.004"},
        {"2014", "2.01.004"},
        {"5.1.4", "5.1.4"},   // group without a mask: as typed
        {"0.1", "0.1"},       // no group 0
    };
    Cds()->Append();
    for (const Caso &c : casos) {
        F("CLASSIFLOCALFISICO")->SetText(QLatin1String(c.Digitado));
        EXPECT_EQ(F("CLASSIFLOCALFISICO")->AsString(), QLatin1String(c.Gravado)) << c.Digitado;
    }
    EXPECT_TRUE(ErroDe([&] { F("CLASSIFLOCALFISICO")->SetText(QStringLiteral("1.a")); }).Houve);
    Cds()->Cancel();

    auto *local = static_cast<TVexaDMLocalFisico *>(FDm.get());
    IrPara("1.01.001");
    // Keys: "1", keypad "4", period; another key leaves the text.
    EXPECT_EQ(local->ClassifContaDoKeyUp(49, QStringLiteral("1")), "1.");
    EXPECT_EQ(local->ClassifContaDoKeyUp(100, QStringLiteral("1.014")), "1.01.4");
    EXPECT_EQ(local->ClassifContaDoKeyUp(190, QStringLiteral("1.5.")), "1.05.");
    EXPECT_EQ(local->ClassifContaDoKeyUp(65, QStringLiteral("1.5.")), "1.5.");
}

TEST_F(LocalFisico, PlanoConferidoAoGravarEExcluir)
{
    Abrir("TVexaDMLocalFisico");
    const qint64 proximo = Valor("select max(CODIGOLOCALFISICO) + 1 from LOCALFISICO where CODIGOEMPRESA = 1").toLongLong();
    struct Caso {
        const char *Classificacao;
        int Tipo;
        const char *Recusa;
    } casos[] = {
        {"1.09.001", 2, "CLASSIFLOCALFISICO: Falta conta título nivel anterior!"},
        {"1.01.001", 2, "CLASSIFLOCALFISICO: Conta existente!"},
        {"8", 2, "CLASSIFLOCALFISICO: Contas c/ 1 nível devem ser Título!"},
        {"1.01.009", 2, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Classificacao);
        Cds()->Append();
        F("TIPOLOCALFISICO")->SetAsInteger(c.Tipo);
        F("CLASSIFLOCALFISICO")->SetText(QLatin1String(c.Classificacao));
        F("DESCRLOCALFISICO")->SetAsString(QStringLiteral("Nova"));
        EXPECT_EQ(Salvar(), QString::fromUtf8(c.Recusa));
        if (Cds()->State() != dsBrowse)
            Cds()->Cancel();
    }
    EXPECT_EQ(Linhas("select CODIGOLOCALFISICO, TIPOLOCALFISICO from LOCALFISICO where CODIGOEMPRESA = 1 and "
                     "CLASSIFLOCALFISICO = '1.01.009'"),
              QStringLiteral("%1|2").arg(proximo));
    // The saved row is in the chart: the same classification again is refused.
    Cds()->Append();
    F("TIPOLOCALFISICO")->SetAsInteger(2);
    F("CLASSIFLOCALFISICO")->SetText(QStringLiteral("1.01.009"));
    F("DESCRLOCALFISICO")->SetAsString(QStringLiteral("Outra"));
    EXPECT_EQ(Salvar(), "CLASSIFLOCALFISICO: Conta existente!");
    Cds()->Cancel();

    // A synthetic row with rows below it stays.
    IrPara("1.01");
    EXPECT_EQ(Recusa([&] { Cds()->Delete(); }), "CLASSIFLOCALFISICO: Conta com subordinadas no plano!");
    EXPECT_EQ(Valor("select count(*) from LOCALFISICO where CODIGOEMPRESA = 1 and CLASSIFLOCALFISICO = '1.01'").toInt(), 1);
    // The new row has none: it goes, and may come again.
    IrPara("1.01.009");
    EXPECT_EQ(Recusa([&] { Cds()->Delete(); }), QString());
    Cds()->Append();
    F("TIPOLOCALFISICO")->SetAsInteger(2);
    F("CLASSIFLOCALFISICO")->SetText(QStringLiteral("1.01.009"));
    F("DESCRLOCALFISICO")->SetAsString(QStringLiteral("De novo"));
    EXPECT_EQ(Salvar(), QString());
}

TEST_F(LocalFisico, TipoEEmpresa)
{
    Abrir("TVexaDMLocalFisico");
    // An analytic location holding items of the old model stays analytic.
    const QString comItens = Valor("select min(L.CLASSIFLOCALFISICO) from LOCALFISICO L where L.CODIGOEMPRESA = 1 "
                                   "and exists (select 1 from PATRIMONIOOBJLFISICO P where P.CODIGOEMPRESA = 1 and "
                                   "P.CODIGOLOCALFISICO = L.CODIGOLOCALFISICO)")
                                 .toString();
    ASSERT_FALSE(comItens.isEmpty());
    IrPara(comItens.toUtf8().constData());
    Cds()->Edit();
    F("TIPOLOCALFISICO")->SetAsInteger(1);
    EXPECT_EQ(Salvar(), "TIPOLOCALFISICO: Já existem itens que utilizam este local físico, portanto não é possível "
                        "mudar seu tipo!");
    Cds()->Cancel();
    // A synthetic row without rows below may turn analytic.
    Cds()->Append();
    F("TIPOLOCALFISICO")->SetAsInteger(1);
    F("CLASSIFLOCALFISICO")->SetText(QStringLiteral("1.07"));
    F("DESCRLOCALFISICO")->SetAsString(QStringLiteral("Depósito"));
    ASSERT_EQ(Salvar(), QString());
    Cds()->Edit();
    F("TIPOLOCALFISICO")->SetAsInteger(2);
    EXPECT_EQ(Salvar(), QString());

    // Without masks, then without the company flag, nothing is saved.
    Sql("delete from CFGLOCALFISICO where CODIGOEMPRESA = 1");
    Abrir("TVexaDMLocalFisico");
    Cds()->Edit();
    F("DESCRLOCALFISICO")->SetAsString(QStringLiteral("Outro nome"));
    EXPECT_EQ(Salvar(), "CLASSIFLOCALFISICO: Falta a configuração das máscaras de local físico da empresa!");
    Cds()->Cancel();
    Sql("update CFGEMPRESAPAT set UTILLOCALFISICO = '0' where CODIGOEMPRESA = 1");
    Abrir("TVexaDMLocalFisico");
    Cds()->Edit();
    F("DESCRLOCALFISICO")->SetAsString(QStringLiteral("Outro nome"));
    EXPECT_EQ(Salvar(), "CODIGOLOCALFISICO: Empresa não utiliza local físico!");
}
