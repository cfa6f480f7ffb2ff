// The standard job registrations after a conversion: written once, repaired when
// changed, the administrator's activation kept, and nothing left behind by a
// caller's roll-back.

#include "TnInserirOuAtualizarJobCadastroPadrao.h"
#include "ErroServico.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaTestEsquema.h"

namespace {

// Fixture that reads every JOBCADASTRO row, ordered by class name, with the columns the tests
// compare.
class JobCadastroPadraoTeste : public VexaTest::TesteEsquema
{
protected:
    static QList<QVariantList> Registros()
    {
        return Nutildb::ConsultarSQL(QStringLiteral("SELECT NOMECLASSE, DESCRJOB, MODULO, ATIVO, DATAHORAATUALIZACAO "
                                                    "FROM JOBCADASTRO ORDER BY NOMECLASSE"))
            .Linhas;
    }
};

} // namespace

TEST_F(JobCadastroPadraoTeste, RegistraOJobPadraoUmaVezEmRepetidasConversoes)
{
    // On an empty table, exactly one active ('1') row for TVexaDPContabilizarBemTamu is expected.
    TnInserirOuAtualizarJobCadastroPadrao::Executar(nullptr);
    const QList<QVariantList> primeira = Registros();
    ASSERT_EQ(primeira.size(), 1);
    EXPECT_EQ(primeira.at(0).at(0).toString(), QStringLiteral("TVexaDPContabilizarBemTamu"));
    EXPECT_EQ(primeira.at(0).at(1).toString(), QStringLiteral("Contabilização dos Movimentos"));
    EXPECT_EQ(primeira.at(0).at(2).toString(), QStringLiteral("npmVexa"));
    EXPECT_EQ(primeira.at(0).at(3).toString(), QStringLiteral("1"));

    // A second run writes nothing, not even the time of the registration.
    TnInserirOuAtualizarJobCadastroPadrao::Executar(nullptr);
    // Comparing whole rows includes DATAHORAATUALIZACAO.
    EXPECT_EQ(Registros(), primeira);
}

TEST_F(JobCadastroPadraoTeste, CorrigeDescricaoAlteradaEMantemADesativacao)
{
    // Seeds the job with a wrong description and module, ATIVO '0' and an old timestamp.
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO JOBCADASTRO (NOMECLASSE, DESCRJOB, MODULO, ATIVO, "
                                              "DATAHORAATUALIZACAO) VALUES (:C, :D, :M, '0', :H)"),
                               {QStringLiteral("TVexaDPContabilizarBemTamu"), QStringLiteral("Antiga"),
                                QStringLiteral("outro"), QDateTime(QDate(2020, 1, 1), QTime(8, 0))});
    TnInserirOuAtualizarJobCadastroPadrao::Executar(nullptr);
    const QList<QVariantList> r = Registros();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0).at(1).toString(), QStringLiteral("Contabilização dos Movimentos"));
    EXPECT_EQ(r.at(0).at(2).toString(), QStringLiteral("npmVexa"));
    // ATIVO stays '0', so the administrator's deactivation survives the repair.
    EXPECT_EQ(r.at(0).at(3).toString(), QStringLiteral("0"));
    // The timestamp moved past the seeded one, showing that the row was rewritten.
    EXPECT_GT(r.at(0).at(4).toDateTime().date(), QDate(2020, 1, 1));
}

TEST_F(JobCadastroPadraoTeste, DesfeitoComATransacaoDeQuemChama)
{
    {
        // The transaction leaves the block without being confirmed. The row seen inside must
        // vanish with it, so Executar writes within the caller's transaction.
        TnTransacao transacao;
        TnInserirOuAtualizarJobCadastroPadrao::Executar(nullptr);
        EXPECT_EQ(Registros().size(), 1);
    }
    EXPECT_TRUE(Registros().isEmpty());
}

TEST_F(JobCadastroPadraoTeste, SemARegistroFalhaComErroDoServico)
{
    // With the table dropped, the write fails, and the failure must surface as ErroServico.
    Conexao().Executar(QStringLiteral("DROP TABLE JOBCADASTRO"));
    EXPECT_THROW(TnInserirOuAtualizarJobCadastroPadrao::Executar(nullptr), ErroServico);
}
