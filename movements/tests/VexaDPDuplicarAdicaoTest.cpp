// "Duplicar Adição": one addition copied onto other asset numbers, run by class
// name as the job executor runs it (the question becomes a notice) and on the
// desktop (only "Não" ends it).

#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnDMPowerParam.h"
#include "TnPowerParam.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestProcessosDemo.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using VexaTest::D;
using VexaTest::Sql;
using VexaTest::Valor;

namespace {

class DuplicarAdicao : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        Sql("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
        Sql("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, CONTROLEENCARGO, "
            "USACONTROLECHAPEIRA) values (1, :I, :F, '1', '1')",
            {D(1, 1, 2024), D(31, 12, 2024)});
        // Assets 10, 11 and 12 with additions 0 and 1; 10 also has addition 2 (a
        // reform of 1,200.00 at 100 % a year from 01/03/2024, two allocations).
        qint64 codigo = 100;
        for (qint64 numero : {10, 11, 12})
            for (int adicao = 0; adicao <= (numero == 10 ? 2 : 1); ++adicao) {
                const QDate aquisicao = adicao == 2 ? D(1, 3, 2024) : D(1, 1, 2024);
                const VexaTest::TBemTeste bem(
                    codigo++, {{"NUMEROBEM", numero}, {"ADICAO", adicao}, {"DATAAQUISICAO", aquisicao},
                               {"DATAINCORPORACAO", aquisicao}, {"QUANTIDADE", 1}, {"VALOR", adicao == 2 ? 1200 : 500},
                               {"DESCRISAO", QStringLiteral("Bem %1/%2").arg(numero).arg(adicao)},
                               {"NUMEROCHAPEIRA", QStringLiteral("P%1%2").arg(numero).arg(adicao)}, {"SITUACAO", 0}});
                if (adicao == 2)
                    bem.Alocacoes({"CODIGOBEMCONTACONTABIL", "CODIGOESTAB", "CONTACTB", "VALOR", "VALORSOCIETARIO"},
                                  {{50, 1, 1000, 600, 0}, {51, 1, 1000, 600, 0}})
                        .Livro(60, {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}, {"VALORSOCIETARIO", 0},
                                    {"PERCENTUALENCARGO", 100}, {"VIDAUTIL", 0}});
            }
    }
    void TearDown() override
    {
        Nmodos::DefinirModo(QStringLiteral("desktop"));
        TesteEsquema::TearDown();
    }

    static Nprocesso::TExecucaoPorNome Rodar(const QString &alvos, int adicao = 2)
    {
        return VexaTest::ExecutarPorNome(QStringLiteral("TVexaDPDuplicarAdicao"),
                                          {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                                           {QStringLiteral("pNumeroBemOrigem"), QStringLiteral("10")},
                                           {QStringLiteral("pAdicaoOrigem"), QString::number(adicao)},
                                           {QStringLiteral("pNumeroBem"), alvos}});
    }
    static QStringList Adicoes2()
    {
        QStringList l;
        for (const QVariantList &r :
             Nutildb::ConsultarSQL(QStringLiteral("select B.NUMEROBEM, B.VALOR, B.DESCRISAO, B.NUMEROCHAPEIRA, "
                                                  "(select count(distinct A.CODIGOBEMCONTACONTABIL) from "
                                                  "PATBEMCONTACONTABIL A where A.CODIGOBEM = B.CODIGOBEM), (select "
                                                  "count(*) from PATCFGBEM C where C.CODIGOBEM = B.CODIGOBEM), (select "
                                                  "count(*) from PATENCCONTACONTABIL E where E.CODIGOBEM = "
                                                  "B.CODIGOBEM) from PATBEM B where B.ADICAO = 2 and B.NUMEROBEM <> 10 "
                                                  "order by B.NUMEROBEM"))
                 .Linhas)
            l << QStringLiteral("%1: %2 %3 chapeira %4, %5 alocações, %6 configuração, encargos %7")
                     .arg(r[0].toLongLong())
                     .arg(r[1].toDouble())
                     .arg(r[2].toString(), r[3].isNull() ? QStringLiteral("-") : r[3].toString())
                     .arg(r[4].toInt())
                     .arg(r[5].toInt())
                     .arg(r[6].toInt() > 0 ? QStringLiteral("sim") : QStringLiteral("não"));
        return l;
    }
};

} // namespace

// Addition 2 of asset 10 onto 11 and 12 (12 named twice, the source itself
// among the targets): one new addition per target with the source's value,
// description, allocations (new keys) and configuration, no plate, and
// charges; nothing asked under the job executor.
TEST_F(DuplicarAdicao, CopiaAAdicaoUmaVezParaCadaBem)
{
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const Nprocesso::TExecucaoPorNome r = Rodar(QStringLiteral("11;12;12;10"));
    ASSERT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
    EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("2 Adições incluídas com sucesso."))) << r.Mensagens.toStdString();
    // Each new addition named by its code and by the number the reports show.
    for (const char *numero : {"11", "12"})
        EXPECT_TRUE(r.Mensagens.contains(
            QStringLiteral("Bem: código %1, número %2, adição 2 - Bem 10/2")
                .arg(Valor(QStringLiteral("select CODIGOBEM from PATBEM where NUMEROBEM = %1 and ADICAO = 2")
                               .arg(QLatin1String(numero)))
                         .toLongLong())
                .arg(QLatin1String(numero))))
            << r.Mensagens.toStdString();
    const QString comum = QStringLiteral(": 1200 Bem 10/2 chapeira -, 2 alocações, 1 configuração, encargos sim");
    EXPECT_EQ(Adicoes2(), (QStringList{QStringLiteral("11") + comum, QStringLiteral("12") + comum}));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATBEM where NUMEROBEM = 10")).toInt(), 3);
}

// A target holding the addition already, or a source addition that does not
// exist: nothing is written and no success is reported.
TEST_F(DuplicarAdicao, ConflitoOuOrigemInexistenteNaoGravaNada)
{
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    Sql("update PATBEM set ADICAO = 2 where NUMEROBEM = 12 and ADICAO = 1");
    const Nprocesso::TExecucaoPorNome conflito = Rodar(QStringLiteral("11;12"));
    EXPECT_EQ(conflito.Status, 1);
    EXPECT_TRUE(conflito.Mensagens.contains(QStringLiteral("Adição 2 já existe para o bem 12.")))
        << conflito.Mensagens.toStdString();
    EXPECT_TRUE(conflito.Mensagens.contains(QStringLiteral("Nenhuma adição foi duplicada")));
    Sql("update PATBEM set ADICAO = 1 where NUMEROBEM = 12 and ADICAO = 2");
    const Nprocesso::TExecucaoPorNome semOrigem = Rodar(QStringLiteral("11"), 5);
    EXPECT_EQ(semOrigem.Status, 1);
    EXPECT_TRUE(semOrigem.Mensagens.contains(QStringLiteral("Nenhuma adição foi duplicada")));
    EXPECT_FALSE(semOrigem.Mensagens.contains(QStringLiteral("sucesso")));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATBEM")).toInt(), 7);
}

// On the desktop "Não" ends the run; "Sim" writes and shows the count.
TEST_F(DuplicarAdicao, NaoTerminaSimGrava)
{
    for (int resposta : {1, 0}) {
        VexaTest::Respostas r;
        r.Esperar(QStringLiteral("Deseja duplicar a adição?"), resposta);
        if (resposta == 0)
            r.EsperarContendo(QStringLiteral("1 Adições incluídas com sucesso.\nBem: código "), 0);
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPDuplicarAdicao"));
        auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
        for (const auto &[alias, valor] : {std::pair{"pCodigoEmpresa", "1"}, std::pair{"pNumeroBemOrigem", "10"},
                                           std::pair{"pAdicaoOrigem", "2"}, std::pair{"pNumeroBem", "11"}})
            p->Param(QLatin1String(alias))->SetAsString(QLatin1String(valor));
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(*p));
        EXPECT_EQ(Adicoes2().size(), resposta == 0 ? 1 : 0);
    }
}

namespace
{

class DuplicarAdicaoDemo : public VexaTest::TesteProcessosDemo
{
protected:
    DuplicarAdicaoDemo() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}
    void TearDown() override
    {
        Nmodos::DefinirModo(QStringLiteral("desktop"));
        TesteProcessosDemo::TearDown();
    }
};

} // namespace

// The demo's reform of the crane (asset 7, 36,500.00) moved from cost centre 22
// to 21 on 15/01/2026 and then copied onto asset 3 (number 2): the copy's
// second allocation continues its own first one, so each of its books is
// charged its value once, as the source's.
TEST_F(DuplicarAdicaoDemo, AdicaoTransferidaCopiadaComSeusEncargos)
{
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const Nprocesso::TExecucaoPorNome recalculo =
        VexaTest::ExecutarPorNome(QStringLiteral("TVexaDPRecalculoEncargo"),
                                  {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "7"}, {"pPeriodoInicial", "01/2019"}});
    ASSERT_EQ(recalculo.Status, 0) << QString(recalculo.Erro + recalculo.Mensagens).toStdString();
    const Nprocesso::TExecucaoPorNome transferencia =
        VexaTest::ExecutarPorNome(QStringLiteral("TVexaDPTransferirPatBem"), {{"pCodigoEmpresa", "1"},
                                                                              {"pCodigoBem", "7"},
                                                                              {"pDataTransferencia", "15/01/2026"},
                                                                              {"pCodigoEstab", "1"},
                                                                              {"pContaCTB", ""},
                                                                              {"pCodigoCentroCusto", "21"},
                                                                              {"pCodigoLocalFisico", "8"}});
    ASSERT_EQ(transferencia.Status, 0) << QString(transferencia.Erro + transferencia.Mensagens).toStdString();
    const Nprocesso::TExecucaoPorNome copia = VexaTest::ExecutarPorNome(
        QStringLiteral("TVexaDPDuplicarAdicao"),
        {{"pCodigoEmpresa", "1"}, {"pNumeroBemOrigem", "5"}, {"pAdicaoOrigem", "1"}, {"pNumeroBem", "2"}});
    ASSERT_EQ(copia.Status, 0) << QString(copia.Erro + copia.Mensagens).toStdString();
    const qint64 novo = Valor(QStringLiteral("select CODIGOBEM from PATBEM where CODIGOEMPRESA = 1 and NUMEROBEM = 2 "
                                             "and ADICAO = 1"))
                            .toLongLong();
    ASSERT_GT(novo, 0);
    const QString porLivro = QStringLiteral(
        "select case when TIPODEPRECIACAO = 1 then 0 else TIPOCONFIGURACAO end, sum(case when TIPOENCARGO in (1, 5, "
        "6) then VALOR else -VALOR end) from PATENCCONTACONTABIL where CODIGOBEM = :B group by case when "
        "TIPODEPRECIACAO = 1 then 0 else TIPOCONFIGURACAO end order by 1");
    EXPECT_EQ(VexaTest::Linhas(porLivro, {novo}).toStdString(), VexaTest::Linhas(porLivro, {7}).toStdString());
    EXPECT_EQ(VexaTest::Linhas(porLivro, {novo}).toStdString(), "0|36500\n1|36500");
    EXPECT_EQ(VexaTest::EncargosAlemDoValor().toStdString(), "");
}
