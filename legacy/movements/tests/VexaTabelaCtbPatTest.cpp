// The item posting table: the charge roles enabled and required by the item
// account's charge kind (and left alone while the key stays), the asset-account
// test of a new row, the analytic test of the role accounts, and the history
// text beside a complement.

#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaDMTabelaCtbPat_U.h"
#include "VexaItensCabecalhoTeste.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class TabelaCtbPat : public ItensCabecalho {
protected:
    void SetUp() override
    {
        ItensCabecalho::SetUp();
        Inserir("HISTORICOCTB", {"CODIGOHISTCTB", "DESCRHISTCTB"}, {{1, "Encargo do mês"}, {2, "Baixa"}});
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMTabelaCtbPat"));
        Dm()->Abrir();
    }
    void TearDown() override
    {
        FDm.reset();
        ItensCabecalho::TearDown();
    }
    TVexaDMTabelaCtbPat *Dm() const { return qobject_cast<TVexaDMTabelaCtbPat *>(FDm.get()); }
    TnClientDataSet *Ds() const { return Dm()->nClientDataSet(); }
    TnField *F(const QString &campo) const { return Ds()->FieldByName(campo); }
    // A new row of company 1, branch 1, the item account typed and left.
    void Nova(qint64 conta)
    {
        Ds()->Append();
        F(QStringLiteral("CODIGOEMPRESA"))->SetAsInteger(1);
        F(QStringLiteral("CODIGOESTAB"))->SetAsInteger(1);
        Conta(conta);
    }
    void Conta(qint64 conta)
    {
        F(QStringLiteral("CONTACTB"))->SetAsLargeInt(conta);
        Dm()->SairCampo(QStringLiteral("CONTACTB"));
    }
    // Every role filled with an analytic account, history 1 and a complement.
    void Preencher()
    {
        for (const TVexaDMTabelaCtbPat::TPapel &p : TVexaDMTabelaCtbPat::Papeis()) {
            F(QLatin1String(p.Conta))->SetAsLargeInt(501);
            F(QLatin1String(p.Historico))->SetAsInteger(1);
            F(QLatin1String(p.Complemento))->SetAsString(QStringLiteral("[COMPET]"));
        }
    }
    // Enabled and required states of the eleven charge-role fields, "" when mixed.
    QString EstadoEncargo() const
    {
        QSet<QString> estados;
        for (const QString &c : TVexaDMTabelaCtbPat::CamposEncargo())
            estados.insert(QStringLiteral("%1/%2").arg(Dm()->EdFieldEnabled(c)).arg(F(c)->Required));
        return estados.size() == 1 ? *estados.begin() : QString();
    }
    TErro Gravar()
    {
        const TErro erro = ErroDe([this] { Ds()->Post(); });
        return erro;
    }
    TnDMPtr FDm;
};

} // namespace

TEST_F(TabelaCtbPat, PapeisDeEncargoSeguemOTipoDaConta)
{
    struct Caso {
        qint64 Conta;
        const char *Estado;
    };
    // 201 bears a charge; 206 does not; an account not in the chart counts as without.
    for (const Caso &c : {Caso{201, "1/1"}, Caso{206, "0/0"}, Caso{999, "0/0"}, Caso{201, "1/1"}}) {
        Nova(c.Conta);
        EXPECT_EQ(EstadoEncargo(), QLatin1String(c.Estado)) << c.Conta;
        Ds()->Cancel();
    }
    // The transfer account of the charge is not a charge role: required always.
    EXPECT_TRUE(F(QStringLiteral("CONTACTBTRANSFENCFILIAIS"))->Required);
    // Leaving the account with the same key changes nothing.
    Nova(206);
    Dm()->EdEnabledField(QStringLiteral("CONTACTBDEBENC"), true);
    Dm()->SairCampo(QStringLiteral("CONTACTB"));
    EXPECT_TRUE(Dm()->EdFieldEnabled(QStringLiteral("CONTACTBDEBENC")));
    Conta(201);
    EXPECT_EQ(EstadoEncargo(), "1/1");
}

TEST_F(TabelaCtbPat, ContaPatrimonialENaInclusaoEContasAnaliticas)
{
    Nova(301);
    Preencher();
    EXPECT_EQ(Gravar(), Erro("A conta contábil deve ser uma conta patrimonial!", "CONTACTB"));
    const TErro analitica =
        Erro("Conta contábil inválida! A conta contábil informada deve ser do tipo analítica!", "CONTACTBDEBITOPIS");
    Conta(201);
    struct Caso {
        qint64 Conta;
        TErro Esperado;
    };
    // Missing from the chart, synthetic, analytic.
    for (const Caso &c : {Caso{999, analitica}, Caso{1, analitica}, Caso{501, SemErro}}) {
        F(QStringLiteral("CONTACTBDEBITOPIS"))->SetAsLargeInt(c.Conta);
        // The PIS and COFINS credit accounts are not tested.
        F(QStringLiteral("CONTACTBCREDITOPIS"))->SetAsLargeInt(1);
        EXPECT_EQ(Gravar(), c.Esperado) << c.Conta;
    }
    EXPECT_EQ(Linhas(QStringLiteral("select CONTACTB, CODIGOESTAB, CONTACTBDEBITOPIS, CONTACTBCREDITOPIS from "
                                    "TABELACTBPAT")),
              "201|1|501|1");
    // The order of the analytic test: the item account's own, then the roles as listed.
    Ds()->Edit();
    F(QStringLiteral("CONTACTBVENDACUSTO"))->SetAsLargeInt(1);
    F(QStringLiteral("CONTACTBBAIXAENC"))->SetAsLargeInt(1);
    EXPECT_EQ(Gravar().Campo, "CONTACTBBAIXAENC");
    Ds()->Cancel();
}

TEST_F(TabelaCtbPat, ContaNaoPatrimonialSoTestadaNaInclusao)
{
    Inserir("TABELACTBPAT", {{"CODIGOEMPRESA", 1}, {"CONTACTB", 301}, {"CODIGOESTAB", 1}});
    Dm()->Abrir();
    Ds()->Edit();
    Preencher();
    EXPECT_EQ(Gravar(), SemErro);
}

TEST_F(TabelaCtbPat, TextoDoHistorico)
{
    Nova(206);
    EXPECT_EQ(Dm()->GetHistorico(QStringLiteral("CODIGOHISTCTBREAVCUSTO")), QString());
    F(QStringLiteral("CODIGOHISTCTBREAVCUSTO"))->SetAsInteger(1);
    EXPECT_EQ(Dm()->GetHistorico(QStringLiteral("CODIGOHISTCTBREAVCUSTO")), QStringLiteral("Encargo do mês"));
    F(QStringLiteral("CODIGOHISTCTBREAVCUSTO"))->SetAsInteger(9);
    EXPECT_EQ(Dm()->GetHistorico(QStringLiteral("CODIGOHISTCTBREAVCUSTO")), QString());
    Ds()->Cancel();
}
