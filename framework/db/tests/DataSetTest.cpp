#include "EnErro.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMSQLDataSet.h"
#include "TnSQLDataSet.h"
#include "VexaTestBanco.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

class ConsultaEmDataSet : public VexaTest::TesteBanco {
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Nutildb::ExecutarSQLDireto("CREATE TABLE ENCARGO (CODIGOBEM BIGINT NOT NULL, SEQ INTEGER NOT NULL, "
                                   "DATAINICIAL DATE, VALOR NUMERIC(15,2), HISTORICO VARCHAR(200), "
                                   "CODIGOPESSOA BIGINT, ALTERADO TIMESTAMP, PRIMARY KEY (CODIGOBEM, SEQ))");
    }
};

} // namespace

TEST_F(ConsultaEmDataSet, ExecutarSQLDaCamposTipadosERefreshReusaOComando)
{
    TnSQLDataSet ins;
    ins.SetCommandText("insert into ENCARGO (CODIGOBEM, SEQ, DATAINICIAL, VALOR, HISTORICO, CODIGOPESSOA) "
                       "values (:pCodigoBem, :pSeq, :pData, :pValor, :pHist, :pPessoa)");
    ASSERT_EQ(ins.ParamCount(), 6);
    ins.ParamByName("PPESSOA").DataType = ftFloat;    // bound null with its type
    ins.ParamByName("pData").DataType = ftDate;
    ins.Prepare();
    for (int i = 1; i <= 4; ++i) {
        ins.Params(0).SetAsLargeInt(i <= 2 ? 7 : 8);
        ins.Params(1).SetAsInteger(i);
        if (i == 4)
            ins.ParamByName("pData").Clear();
        else
            ins.ParamByName("pData").SetAsDate(QDate(2024, i, 1));
        ins.ParamByName("pValor").SetAsFloat(10.5 * i);
        ins.ParamByName("pHist").SetAsString(QStringLiteral("Depreciação %1").arg(i));
        ins.ParamByName("pPessoa").Clear();
        EXPECT_EQ(ins.ExecSQL(), 1);
    }
    EXPECT_EQ(Nutildb::GetParamNomesValues(ins),
              "PCODIGOBEM=8, PSEQ=4, PDATA=NULL, PVALOR=42, PHIST=Depreciação 4, PPESSOA=NULL");

    SqlResult ds("select e.*, e.VALOR * 2 as DOBRO from ENCARGO e where e.CODIGOBEM = :pCodigoBem order by e.SEQ",
                 {7});
    ASSERT_EQ(ds->RecordCount(), 2);
    EXPECT_EQ(ds->FieldByName("codigobem")->DataType(), ftLargeint);
    EXPECT_EQ(ds->FieldByName("DataInicial")->DataType(), ftDate);
    EXPECT_EQ(ds->FieldByName("VALOR")->DataType(), ftFloat);
    EXPECT_EQ(ds->FieldByName("HISTORICO")->DataType(), ftString);
    EXPECT_EQ(ds->FieldByName("DATAINICIAL")->AsDate(), QDate(2024, 1, 1));
    EXPECT_DOUBLE_EQ(ds->FieldByName("DOBRO")->AsFloat(), 21.0);
    EXPECT_TRUE(ds->FieldByName("CODIGOPESSOA")->IsNull());
    EXPECT_EQ(ds->FieldByName("HISTORICO")->AsString(), "Depreciação 1");
    EXPECT_EQ(ds->FieldByName("DATAINICIAL")->OldValue().toDate(), QDate(2024, 1, 1));
    EXPECT_EQ(Nutildb::GetParamNomesValues(ds.get()), "PCODIGOBEM=7");

    Nutildb::RefreshSQL(ds.get(), {8});
    ASSERT_EQ(ds->RecordCount(), 2);
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(ds->FieldByName("SEQ")->AsInteger(), 3);
    ds->Next();
    EXPECT_TRUE(ds->FieldByName("DATAINICIAL")->IsNull());
    EXPECT_THROW(Nutildb::RefreshSQL(ds.get(), {}), EnErro);

    // The field form of the literal helpers, with the NULL rules.
    EXPECT_EQ(Nutildb::ConsultarSQL("select count(*) from ENCARGO where "
                                    + Nutil::ValorParaSQL(ds->FieldByName("DATAINICIAL"), "="))
                  .Linhas[0][0]
                  .toLongLong(),
              1);
    ds->First();
    EXPECT_EQ(Nutil::ValorParaFiltro(ds->FieldByName("SEQ"), "="), "SEQ = 3");
    EXPECT_EQ(Nutil::ValorParaSQL(QStringLiteral("15"), ftLargeint), "15");
    EXPECT_THROW(Nutil::ValorParaSQL(QStringLiteral("15 or 1=1"), ftInteger), EnErro);

    TnClientDataSet *vazio = Nutildb::ExecutarSQL("select CODIGOBEM, VALOR from ENCARGO where 1 = 0", {}, true, false, -1);
    EXPECT_TRUE(vazio->IsEmpty());
    EXPECT_EQ(vazio->FieldCount(), 2);
    Nutildb::DestruirSQL(vazio);
    EXPECT_EQ(vazio, nullptr);
}

TEST_F(ConsultaEmDataSet, InsercaoEmMassaGravaTodosOsTiposEmLotes)
{
    const QString historicos[] = {"tab\there", "linha\nnova", "barra \\ e 'aspas'", "\\N", "Ação", ""};
    {
        TnBulkInsert b("ENCARGO", {"CODIGOBEM", "SEQ", "DATAINICIAL", "VALOR", "HISTORICO", "CODIGOPESSOA", "ALTERADO"},
                       nullptr, 4);
        for (int i = 0; i < 30; ++i)
            b.Adicionar({qint64(1000000000000LL + i % 3), i, i % 5 == 0 ? QVariant() : QVariant(QDate(2024, 1, 1).addDays(i)),
                         i * 0.01 + 1e6, historicos[i % 6], i % 2 ? QVariant(1e12) : QVariant(),
                         QDateTime(QDate(2024, 2, 1), QTime(i % 24, 30, 15))});
        EXPECT_EQ(b.Finalizar(), 30);
    }
    SqlResult ds("select * from ENCARGO order by SEQ");
    ASSERT_EQ(ds->RecordCount(), 30);
    for (int i = 0; i < 30; ++i, ds->Next()) {
        EXPECT_EQ(ds->FieldByName("CODIGOBEM")->AsLargeInt(), 1000000000000LL + i % 3);
        EXPECT_EQ(ds->FieldByName("DATAINICIAL")->IsNull(), i % 5 == 0);
        if (i % 5) {
            EXPECT_EQ(ds->FieldByName("DATAINICIAL")->AsDate(), QDate(2024, 1, 1).addDays(i));
        }
        EXPECT_DOUBLE_EQ(ds->FieldByName("VALOR")->AsFloat(), Nutil::RoundValor(i * 0.01 + 1e6, 2));
        EXPECT_EQ(ds->FieldByName("HISTORICO")->AsString(), historicos[i % 6]);
        EXPECT_EQ(ds->FieldByName("CODIGOPESSOA")->IsNull(), i % 2 == 0);
        EXPECT_EQ(ds->FieldByName("ALTERADO")->AsDateTime(), QDateTime(QDate(2024, 2, 1), QTime(i % 24, 30, 15)));
    }
}

TEST_F(ConsultaEmDataSet, InsercaoEmMassaFalhaComChaveDuplicadaSemGravarNadaDaTransacao)
{
    Conexao().StartTransaction(1);
    try {
        TnBulkInsert b("ENCARGO", {"CODIGOBEM", "SEQ"});
        b.Adicionar({1, 1});
        b.Adicionar({1, 2});
        b.Descarregar();
        EXPECT_EQ(TnDMSQLDataSet::PegarValorCampo("ENCARGO", "count(*)", "").toLongLong(), 2);
        b.Adicionar({1, 1});
        b.Finalizar();
        ADD_FAILURE();
    } catch (const EnErro &e) {
        EXPECT_EQ(Nutildb::ErroBanco(e), 1) << e.what();
        Conexao().RollBack(1);
    }
    EXPECT_EQ(TnDMSQLDataSet::PegarValorCampo("ENCARGO", "count(*)", "").toLongLong(), 0);
    EXPECT_THROW(TnBulkInsert("ENCARGO; DROP TABLE ENCARGO", {"SEQ"}), EnErro);
    EXPECT_THROW(TnBulkInsert("ENCARGO", {"SEQ) VALUES (1); --"}), EnErro);
    TnBulkInsert b("ENCARGO", {"CODIGOBEM", "SEQ"});
    EXPECT_THROW(b.Adicionar({1}), EnErro);
}
