// "Duplicar Adição": one addition copied onto other asset numbers, run by class
// name as the job executor runs it (the question becomes a notice) and on the
// desktop (only "Não" ends it).

#include "Ndialogs.h"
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

// A run with its question answered "Sim", as vexa-job --yes answers it.
Nprocesso::TExecucaoPorNome ComSim(const QString &classe, const VexaTest::TParametros &parametros)
{
    Ndialogs::ResponderSimSemDialogo(true);
    Nprocesso::TExecucaoPorNome r = VexaTest::ExecutarPorNome(classe, parametros);
    Ndialogs::ResponderSimSemDialogo(false);
    return r;
}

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

    // Run as vexa-job --yes runs it: its question answered "Sim".
    static Nprocesso::TExecucaoPorNome Rodar(const QString &alvos, int adicao = 2)
    {
        return ComSim(QStringLiteral("TVexaDPDuplicarAdicao"),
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

// A target holding the addition already, a target number no asset has (named
// one by one; a range takes what exists), or a source addition that does not
// exist: nothing is written and no success is reported.
TEST_F(DuplicarAdicao, ConflitoAlvoOuOrigemInexistenteNaoGravaNada)
{
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    struct Caso {
        const char *Alvos;
        int Adicao;
        QStringList Avisos;
        const char *Antes = "";
    };
    const Caso casos[] = {
        {"11;12", 2, {QStringLiteral("Adição 2 já existe para o bem 12.")},
         "update PATBEM set ADICAO = 2 where NUMEROBEM = 12 and ADICAO = 1"},
        {"11;99;12..20;98;99", 2,
         {QStringLiteral("Bem 99 não existe na empresa."), QStringLiteral("Bem 98 não existe na empresa.")},
         "update PATBEM set ADICAO = 1 where NUMEROBEM = 12 and ADICAO = 2"},
        {"11", 5, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Alvos);
        if (*c.Antes)
            Sql(c.Antes);
        const Nprocesso::TExecucaoPorNome r = Rodar(QLatin1String(c.Alvos), c.Adicao);
        EXPECT_EQ(r.Status, 1);
        for (const QString &aviso : c.Avisos)
            EXPECT_EQ(r.Mensagens.count(aviso), 1) << r.Mensagens.toStdString();
        // The range, the source and the numbers that exist are not named.
        EXPECT_EQ(r.Mensagens.count(QStringLiteral("não existe na empresa")),
                  c.Avisos.filter(QStringLiteral("não existe na empresa")).size())
            << r.Mensagens.toStdString();
        EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("Nenhuma adição foi duplicada")));
        EXPECT_FALSE(r.Mensagens.contains(QStringLiteral("sucesso")));
        EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATBEM")).toInt(), 7);
    }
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

namespace
{

Nprocesso::TExecucaoPorNome ExecutarDemo(const char *classe, const VexaTest::TParametros &parametros)
{
    return VexaTest::ExecutarPorNome(QLatin1String(classe), parametros);
}

// The charges of an asset per book and charge type, summed.
QString EncargosPorTipo(qint64 bem)
{
    return VexaTest::Linhas(QStringLiteral("select TIPODEPRECIACAO, TIPOCONFIGURACAO, TIPOENCARGO, sum(VALOR) from "
                                           "PATENCCONTACONTABIL where CODIGOBEM = :B group by TIPODEPRECIACAO, "
                                           "TIPOCONFIGURACAO, TIPOENCARGO order by 1, 2, 3"),
                            {bem});
}

} // namespace

// Moved additions copied: the demo's reform of the crane (asset 7, 36,500.00)
// moved inside account 201 from cost centre 22 to 21 on 15/01/2026 and copied
// onto asset number 2, and the server's memory (asset 13, 12,900.00) moved from
// branch 1, account 204 to branch 2, account 205 on 20/02/2026 and copied onto
// asset number 3. Each copy's move is a transfer of its own, under an operation
// of its own dated as the source's: the same transfer rows on the copies of the
// allocations, the same charges type by type (the transfer's, 4 and 5,
// included), each book charged its value once; cancelling the copy's transfer
// gives it back its one allocation and leaves the source as it was.
TEST_F(DuplicarAdicaoDemo, AdicaoTransferidaCopiadaComSuaTransferencia)
{
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const Nprocesso::TExecucaoPorNome recalculo = ExecutarDemo(
        "TVexaDPRecalculoEncargo", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "7;13"}, {"pPeriodoInicial", "01/2019"}});
    ASSERT_EQ(recalculo.Status, 0) << QString(recalculo.Erro + recalculo.Mensagens).toStdString();
    struct Caso {
        const char *Bem, *Numero, *Adicao, *Data, *Estab, *Conta, *Centro, *Local, *Alvo;
    };
    const Caso casos[] = {{"7", "5", "1", "15/01/2026", "1", "", "21", "8", "2"},
                          {"13", "10", "1", "20/02/2026", "2", "205", "32", "16", "3"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Bem);
        const Nprocesso::TExecucaoPorNome transferencia = ExecutarDemo(
            "TVexaDPTransferirPatBem", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", c.Bem}, {"pDataTransferencia", c.Data},
                                        {"pCodigoEstab", c.Estab}, {"pContaCTB", c.Conta},
                                        {"pCodigoCentroCusto", c.Centro}, {"pCodigoLocalFisico", c.Local}});
        ASSERT_EQ(transferencia.Status, 0) << QString(transferencia.Erro + transferencia.Mensagens).toStdString();
        const Nprocesso::TExecucaoPorNome copia = ComSim(
            QStringLiteral("TVexaDPDuplicarAdicao"),
            {{"pCodigoEmpresa", "1"}, {"pNumeroBemOrigem", c.Numero}, {"pAdicaoOrigem", c.Adicao}, {"pNumeroBem", c.Alvo}});
        ASSERT_EQ(copia.Status, 0) << QString(copia.Erro + copia.Mensagens).toStdString();
        const qint64 origem = QByteArray(c.Bem).toLongLong();
        const qint64 novo = Valor(QStringLiteral("select CODIGOBEM from PATBEM where CODIGOEMPRESA = 1 and NUMEROBEM = "
                                                 ":N and ADICAO = :A"),
                                  {QByteArray(c.Alvo).toLongLong(), QByteArray(c.Adicao).toInt()})
                                .toLongLong();
        ASSERT_GT(novo, 0);
        // The transfer rows by the position of the allocation they leave, with the
        // operation's date, and the operation itself.
        const QString transferencias = QStringLiteral(
            "select (select count(*) from PATBEMCONTACONTABIL X where X.CODIGOBEM = A.CODIGOBEM and "
            "X.CODIGOBEMCONTACONTABIL <= A.CODIGOBEMCONTACONTABIL), T.CODIGOEMPRESA, T.DATATRANSF, O.DATAOPERACAO, "
            "T.QUANTIDADE, T.VALOR, T.CONTACTB, T.CODIGOCENTROCUSTO, T.CODIGOLOCALFISICO from PATTRANSFBEMCONTACONTABIL T "
            "join PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = T.CODIGOBEMCONTACONTABIL join "
            "PATCONTROLEOPERACAO O on O.CODIGOCONTROLEOPERACAO = T.CODIGOCONTROLETRANSF where A.CODIGOBEM = :B");
        EXPECT_EQ(VexaTest::Linhas(transferencias, {novo}).toStdString(),
                  VexaTest::Linhas(transferencias, {origem}).toStdString());
        EXPECT_EQ(VexaTest::Linhas(transferencias, {novo}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 1);
        const qint64 operacao =
            Valor(QStringLiteral("select T.CODIGOCONTROLETRANSF from PATTRANSFBEMCONTACONTABIL T join "
                                 "PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = T.CODIGOBEMCONTACONTABIL where "
                                 "A.CODIGOBEM = :B"),
                  {novo})
                .toLongLong();
        EXPECT_NE(operacao, Valor(QStringLiteral("select T.CODIGOCONTROLETRANSF from PATTRANSFBEMCONTACONTABIL T join "
                                                 "PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = "
                                                 "T.CODIGOBEMCONTACONTABIL where A.CODIGOBEM = :B"),
                                  {origem})
                                .toLongLong());
        EXPECT_EQ(EncargosPorTipo(novo).toStdString(), EncargosPorTipo(origem).toStdString());
        EXPECT_TRUE(EncargosPorTipo(novo).contains(QStringLiteral("|4|"))) << EncargosPorTipo(novo).toStdString();

        const QString antes = EncargosPorTipo(origem);
        const Nprocesso::TExecucaoPorNome cancelamento =
            ExecutarDemo("TVexaDPCancelarTransferenciaPatBem", {{"pCodigoEmpresa", "1"},
                                                                {"pCodigoBem", QString::number(novo)},
                                                                {"pCodigoControleBaixa", QString::number(operacao)}});
        ASSERT_EQ(cancelamento.Status, 0) << QString(cancelamento.Erro + cancelamento.Mensagens).toStdString();
        EXPECT_TRUE(cancelamento.Mensagens.contains(QStringLiteral("Cancelado com sucesso!")))
            << cancelamento.Mensagens.toStdString();
        EXPECT_EQ(VexaTest::Linhas(QStringLiteral("select count(*), max(DATAFINAL) from PATBEMCONTACONTABIL where "
                                                  "CODIGOBEM = :B"),
                                   {novo})
                      .toStdString(),
                  "1|null");
        EXPECT_EQ(VexaTest::Linhas(transferencias, {novo}).toStdString(), "");
        EXPECT_FALSE(EncargosPorTipo(novo).contains(QStringLiteral("|4|"))) << EncargosPorTipo(novo).toStdString();
        EXPECT_EQ(EncargosPorTipo(origem).toStdString(), antes.toStdString());
    }
    EXPECT_EQ(VexaTest::EncargosAlemDoValor().toStdString(), "");
}

// An addition written off (here the crane's reform, sold on 10/02/2026) is not
// copied: the copy would carry as still there what left. The write-off is
// named and nothing is written.
TEST_F(DuplicarAdicaoDemo, AdicaoBaixadaNaoECopiada)
{
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const Nprocesso::TExecucaoPorNome venda =
        ExecutarDemo("TVexaDPBaixarPatBem", {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "7"}, {"pTipoBaixa", "3"},
                                             {"pDataBaixa", "10/02/2026"}, {"pBaixa", "1"}, {"pQuantidade", ""},
                                             {"pSumaria", "Venda"}});
    ASSERT_EQ(venda.Status, 0) << QString(venda.Erro + venda.Mensagens).toStdString();
    const qint64 operacao = Valor(QStringLiteral("select B.CODIGOCONTROLEBAIXA from PATBAIXABEMCONTACONTABIL B join "
                                                 "PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = "
                                                 "B.CODIGOBEMCONTACONTABIL where A.CODIGOBEM = 7"))
                                .toLongLong();
    const int bens = Valor(QStringLiteral("select count(*) from PATBEM")).toInt();
    const Nprocesso::TExecucaoPorNome copia = ComSim(
        QStringLiteral("TVexaDPDuplicarAdicao"), {{"pCodigoEmpresa", "1"}, {"pNumeroBemOrigem", "5"}, {"pAdicaoOrigem", "1"}, {"pNumeroBem", "2"}});
    EXPECT_EQ(copia.Status, 1);
    EXPECT_TRUE(copia.Mensagens.contains(QStringLiteral("Adição 1 do bem 5 possui a baixa %1 de 10/02/2026.").arg(operacao)))
        << copia.Mensagens.toStdString();
    EXPECT_TRUE(copia.Mensagens.contains(QStringLiteral("Nenhuma adição foi duplicada")));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATBEM")).toInt(), bens);
}
