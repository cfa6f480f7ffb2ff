// The charge percentage generator: the proposals (an item with exactly the
// range "Não", others "Sim", written-off items never listed), "Sim" changing a
// stored range to the grid's final date and percentage, "Excluir" deleting it,
// a new row meeting a stored start and a start in a calculated period stopping
// the save with the prefixed error and nothing written, and the refusal under
// the job executor.

#include "Nmodos.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaDPAjustarPorcEncargo_U.h"
#include "VexaItensCabecalhoTeste.h"
#include "VexaTestProcesso.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class AjustarPorcEncargo : public ItensCabecalho {
protected:
    void SetUp() override
    {
        ItensCabecalho::SetUp();
        Inserir("PATRIMONIOOBJPERC", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "DATAINICIAL", "DATAFINAL", "PERCENTUAL"},
                {{1, 1, D(1, 3, 2026), D(31, 12, 2026), 20}, {1, 2, D(1, 3, 2026), D(31, 12, 2026), 20}});
    }
    void Carregar()
    {
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAjustarPorcEncargo"));
        for (const auto &[alias, valor] : {std::pair{"pCodigoEmpresa", "1"}, std::pair{"pContaContabil", "201;206"},
                                           std::pair{"pDataInicial", "01/03/2026"},
                                           std::pair{"pDataFinal", "31/12/2026"}, std::pair{"pPercentual", "35"}})
            P().Param(QLatin1String(alias))->SetAsString(QLatin1String(valor));
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(P()));
    }
    TVexaDPAjustarPorcEncargo &P() const { return *qobject_cast<TVexaDPAjustarPorcEncargo *>(FDm.get()); }
    TnClientDataSet *Ds() const { return P().nClientDataSet; }
    QString Grade() const
    {
        QStringList linhas;
        for (Ds()->First(); !Ds()->Eof(); Ds()->Next())
            linhas << QStringLiteral("%1|%2|%3|%4")
                          .arg(Ds()->FieldByName(QStringLiteral("Gerar"))->DisplayText(),
                               Ds()->FieldByName(QStringLiteral("Item"))->AsString(),
                               Ds()->FieldByName(QStringLiteral("DescConta"))->AsString(),
                               Ds()->FieldByName(QStringLiteral("Banco"))->AsString());
        return linhas.join(QLatin1Char('\n'));
    }
    void Decidir(qint64 item, int gerar, const QDate &fim = QDate()) const
    {
        ASSERT_TRUE(Ds()->Locate(QStringLiteral("Item"), item));
        Ds()->Edit();
        Ds()->FieldByName(QStringLiteral("Gerar"))->SetAsInteger(gerar);
        if (fim.isValid())
            Ds()->FieldByName(QStringLiteral("DataFinal"))->SetAsDate(fim);
        Ds()->Post();
    }
    TErro Gravar() const
    {
        return ErroDe([this] { P().actGravarExecute(nullptr); });
    }
    static QString Percentuais()
    {
        return Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, DATAINICIAL, DATAFINAL, PERCENTUAL from "
                                     "PATRIMONIOOBJPERC order by 1, 2"));
    }
    TnDMPtr FDm;
};

} // namespace

TEST_F(AjustarPorcEncargo, SimAlteraExcluirApagaNaoMantem)
{
    Carregar();
    EXPECT_EQ(Grade().toStdString(), "Não|1|1.2.01 . Máquinas|1\nSim|3|1.2.06 . Terrenos|2");
    // "Não" keeps the stored range; "Sim" inserts the new one.
    EXPECT_EQ(Gravar(), SemErro);
    EXPECT_EQ(Percentuais().toStdString(), "1|2026-03-01|2026-12-31|20\n2|2026-03-01|2026-12-31|20\n3|2026-03-01|2026-12-31|35");
    EXPECT_TRUE(P().GetMsgTreeLista()->Texto().contains(
        QStringLiteral("Quantidade de lançamentos de encargos incluidos: 1")));
    // "Sim" on a stored range takes the grid's final date and percentage.
    Carregar();
    Decidir(1, TVexaDPAjustarPorcEncargo::GerarSim, D(30, 11, 2026));
    Decidir(3, TVexaDPAjustarPorcEncargo::GerarExcluir);
    EXPECT_EQ(Gravar(), SemErro);
    EXPECT_EQ(Percentuais().toStdString(), "1|2026-03-01|2026-11-30|35\n2|2026-03-01|2026-12-31|20");
    const auto &c = P().Contagem();
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4").arg(c.Itens).arg(c.Incluidos).arg(c.Alterados).arg(c.Excluidos),
              "2 0 1 1");
}

TEST_F(AjustarPorcEncargo, RecusaParaOSalvamentoSemGravarNada)
{
    // Item 3 already has a range starting on the same day, ending on another.
    Inserir("PATRIMONIOOBJPERC", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 3}, {"DATAINICIAL", D(1, 3, 2026)},
                                  {"DATAFINAL", D(30, 6, 2026)}, {"PERCENTUAL", 10}});
    const std::string antes = Percentuais().toStdString();
    Carregar();
    EXPECT_EQ(Grade().toStdString(), "Não|1|1.2.01 . Máquinas|1\nSim|3|1.2.06 . Terrenos|2");
    P().MarcarTodos(TVexaDPAjustarPorcEncargo::GerarSim);
    const TErro erro = Gravar();
    EXPECT_TRUE(erro.Mensagem.startsWith(QStringLiteral("Erro ao tentar gravar o lançamento !\r\n")))
        << erro.Mensagem.toStdString();
    EXPECT_EQ(Percentuais().toStdString(), antes);

    // A start in a calculated period: the module's refusal, prefixed.
    Apurado(D(1, 3, 2026), D(31, 3, 2026));
    Carregar();
    P().MarcarTodos(TVexaDPAjustarPorcEncargo::GerarExcluir);
    EXPECT_EQ(Gravar().Mensagem,
              "Erro ao tentar gravar o lançamento !\r\nJá foi efetuada a apuração no período da data inicial. Exclua a "
              "apuração para poder excluir este registro.");
    EXPECT_EQ(Percentuais().toStdString(), antes);
}

TEST_F(AjustarPorcEncargo, PeloExecutorDeJobsRecusa)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const Nprocesso::TExecucaoPorNome e =
        ExecutarPorNome(QStringLiteral("TVexaDPAjustarPorcEncargo"),
                        {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                         {QStringLiteral("pContaContabil"), QStringLiteral("201")},
                         {QStringLiteral("pDataInicial"), QStringLiteral("01/03/2026")},
                         {QStringLiteral("pDataFinal"), QStringLiteral("31/12/2026")},
                         {QStringLiteral("pPercentual"), QStringLiteral("35")}});
    EXPECT_EQ(e.Status, 2);
    EXPECT_EQ(e.Erro, QStringLiteral("Processo interativo: use o desktop."));
}
