// The asset lookup in its consult grid on the demo data: lost, sold, returned
// and merged assets appear only when asked for.

#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnFormModelo.h"
#include "TnFrmConGridInativo.h"
#include "TnSelecao.h"
#include "VexaTestEsquema.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace {

// Fixture on the demo schema: the company is the lowest one that has assets, and one of its assets
// is set sold and another lost so the grid has rows to hide.
class ConsultaBens : public VexaTest::TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        TesteEsquemaDemo::SetUp();
        // FEmpresa is still 0 here, so Contar binds no parameter, which this query does not use.
        FEmpresa = Contar("select min(CODIGOEMPRESA) from PATBEM");
        Selecao().SetCodigoEmpresa(FEmpresa);
        // Two assets of the demo leave: one sold, one lost.
        Nutildb::ExecutarSQLDireto(QStringLiteral("update PATBEM set SITUACAO = 2 where CODIGOBEM = (select min(CODIGOBEM) "
                                                  "from PATBEM where CODIGOEMPRESA = :E)"),
                                   {FEmpresa});
        Nutildb::ExecutarSQLDireto(QStringLiteral("update PATBEM set SITUACAO = 1 where CODIGOBEM = (select max(CODIGOBEM) "
                                                  "from PATBEM where CODIGOEMPRESA = :E)"),
                                   {FEmpresa});
    }
    void TearDown() override
    {
        // All modules are destroyed before the company selection is cleared.
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        TesteEsquemaDemo::TearDown();
    }
    qint64 Contar(const char *sql) const
    {
        // The company is bound only when set; with no rows, value(0) yields an empty QVariant and
        // the count reads 0.
        return Nutildb::ConsultarSQL(QString::fromUtf8(sql), QVariantList(FEmpresa ? QVariantList{FEmpresa} : QVariantList()))
            .Linhas.value(0)
            .value(0)
            .toLongLong();
    }
    qint64 FEmpresa = 0;
};

} // namespace

TEST_F(ConsultaBens, GridHidesAssetsThatLeftUntilAskedAndOffersOnlyThemOnRequest)
{
    const qint64 todos = Contar("select count(*) from PATBEM where CODIGOEMPRESA = :E");
    // Situations 1, 2, 7 and 3 are the ones the grid counts as inactive here.
    const qint64 inativos = Contar("select count(*) from PATBEM where CODIGOEMPRESA = :E and SITUACAO in (1, 2, 7, 3)");
    // At least the two assets changed in SetUp are inactive, and at least one asset stays active.
    ASSERT_GE(inativos, 2);
    ASSERT_GT(todos, inativos);

    auto *dm = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(QStringLiteral("TVexaDCPATBEM")));
    ASSERT_NE(dm, nullptr);
    {
        // The window is destroyed at the end of this block, before the checks on the module alone.
        std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaModulo(dm));
        auto *grade = qobject_cast<TnFrmConGridInativo *>(janela.get());
        ASSERT_NE(grade, nullptr);
        TnFormModelo *m = grade->Modelo();
        EXPECT_EQ(grade->Regra().Tipo(), 3);
        EXPECT_EQ(m->LinhaCount(), todos - inativos);

        // Ticking the box brings the hidden rows back.
        grade->ChkMostrarInativos()->setChecked(true);
        EXPECT_EQ(m->LinhaCount(), todos);

        grade->SetSomenteInativos(true);
        EXPECT_EQ(m->LinhaCount(), inativos);
        // Each row is checked one by one, by moving the module's dataset to it.
        for (int i = 0; i < m->LinhaCount(); ++i) {
            ASSERT_TRUE(m->IrParaLinha(i));
            const int situacao = dm->nClientDataSet()->FieldByName(QStringLiteral("SITUACAO"))->AsInteger();
            EXPECT_TRUE(situacao == 1 || situacao == 2 || situacao == 7 || situacao == 3) << situacao;
        }
        grade->SetSomenteInativos(false);
        grade->SetMostrarInativos(false);
        EXPECT_EQ(m->LinhaCount(), todos - inativos);
    }
    // Closed: the module's rows as its own set-up left them (inactive ones hidden),
    // also for the next grid, which starts with them hidden again.
    EXPECT_EQ(dm->nClientDataSet()->RecordCount(), todos - inativos);
    std::unique_ptr<QWidget> outra(Nutilformqt::CriarJanelaModulo(dm));
    EXPECT_EQ(static_cast<TnFrmConGridInativo *>(outra.get())->Modelo()->LinhaCount(), todos - inativos);
}
