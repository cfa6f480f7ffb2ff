// The structure conversion and the CIAP update, as the desktop and vexa-job run
// them on the demo's company 2: the check of the calculated periods, the
// question, the refusal of a second conversion, the roll-back of a failure.

#include "VexaDPConverterEstrutura_U.h"

#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace
{

// Each test starts from the demo schema with the VexaPk and VexaPkPb packages loaded and an
// administrator named conversao, under whom Job runs a class by name in the "jobs" mode and folds
// the result into "status|text". Converter wraps that for company 2 and a year, Convertidos counts
// the rows of PATHISTORICOCONVERSAO, and tests read success as a leading "0". The desktop path
// instead builds the module with Nutilform::CriarDMNovo, sets its parameters and runs ValidarDado
// or Nprocesso::ExecutarProcesso, with Respostas supplying the answer to Pergunta, the
// confirmation the conversion asks for.
const QString Pergunta =
    QStringLiteral("Este processo é irreversível, salvo backup. Tem certeza que deseja executar o mesmo?");

class ConversaoEstrutura : public TesteEsquemaDemo
{
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        Npacotes::CarregarPacote(QStringLiteral("VexaPkPb"));
        TesteEsquemaDemo::SetUp();
        // The login created here is the one Job passes to ExecutarPorNome, so it must exist before
        // any test runs a job.
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("conversao"), QStringLiteral("s3nha-Cnv"));
    }
    // Runs as vexa-job does: the status and the refusal or the messages.
    static QString Job(const QString &classe, const TParametros &parametros)
    {
        // The guard is declared before DefinirModo so the "jobs" mode lasts only until Job
        // returns; the desktop-style tests run outside it.
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        const auto r = ExecutarPorNome(classe, parametros, QStringLiteral("conversao"));
        // A refusal fills Erro and takes the place of Mensagens; a successful conversion yields
        // "0|" followed by its messages, which is why callers test only the first character.
        return QString::number(r.Status) + QLatin1Char('|') + (r.Erro.isEmpty() ? r.Mensagens : r.Erro);
    }
    static QString Converter(const char *ano = "2017")
    {
        return Job(QStringLiteral("TVexaDPConverterEstrutura"),
                   {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("2")},
                    {QStringLiteral("pPeriodoConversao"), QLatin1String(ano)}});
    }
    // Counts the rows of every company, not only company 2.
    static int Convertidos() { return Valor("select count(*) from PATHISTORICOCONVERSAO").toInt(); }
};

TEST_F(ConversaoEstrutura, DataDeConversaoEhOFimDoAnoEscolhido)
{
    // The result is 31 December of the given year; text that is not a year falls back to
    // 31/12/2010.
    EXPECT_EQ(TVexaDPConverterEstrutura::DataConversao(QStringLiteral("2012")), D(31, 12, 2012));
    EXPECT_EQ(TVexaDPConverterEstrutura::DataConversao(QStringLiteral("abc")), D(31, 12, 2010));
}

TEST_F(ConversaoEstrutura, ApuracaoDeveChegarExatamenteAteADataDaConversao)
{
    const QString recusa =
        QStringLiteral("É necessário que a apuração do sistema anterior esteja efetuada até a data da conversão!");
    const struct {
        const char *Caso;
        QList<QDate> Fins;
        bool Passa;
    } casos[] = {
        {"novembro e dezembro", {D(30, 11, 2012), D(31, 12, 2012)}, true},
        {"só novembro", {D(30, 11, 2012)}, false},
        {"até março seguinte", {D(30, 11, 2012), D(31, 12, 2012), D(31, 3, 2013)}, true},
        {"só depois", {D(31, 3, 2013)}, true},
        {"nenhum", {}, true},
    };
    // Each case starts with no periods for company 2 and inserts each period as one month, from
    // the 1st to its end date. It validates year 2012, so the conversion date is 31/12/2012. Only
    // a set whose latest end falls short of that date is refused; ending on it, passing it, lying
    // wholly after it or being empty all pass.
    for (const auto &c : casos) {
        Sql("delete from PERIODOAPURADOPAT where CODIGOEMPRESA = 2");
        for (const QDate &fim : c.Fins)
            Inserir("PERIODOAPURADOPAT",
                    {{"CODIGOEMPRESA", 2}, {"DATAINICIAL", QDate(fim.year(), fim.month(), 1)}, {"DATAFINAL", fim}});
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPConverterEstrutura"));
        auto &p = *qobject_cast<TnDMPowerParam *>(dm.get());
        p.Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("2"));
        p.Param(QStringLiteral("pPeriodoConversao"))->SetAsString(QStringLiteral("2012"));
        // ErroDe gives an empty message when ValidarDado throws nothing.
        EXPECT_EQ(ErroDe([&] { p.ValidarDado(); }).Mensagem, c.Passa ? QString() : recusa) << c.Caso;
    }
}

TEST_F(ConversaoEstrutura, NaoOuCaixaFechadaCancelamSemGravar)
{
    // Each answer gets its own module and its own Respostas, so the queued answer to Pergunta is
    // consumed by that run alone.
    for (int resposta : {1, -1}) {
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPConverterEstrutura"));
        auto &p = *qobject_cast<TnDMPowerParam *>(dm.get());
        p.Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("2"));
        p.Param(QStringLiteral("pPeriodoConversao"))->SetAsString(QStringLiteral("2017"));
        Respostas r;
        r.Esperar(Pergunta, resposta);
        EXPECT_EQ(ErroDe([&] { Nprocesso::ExecutarProcesso(p); }).Mensagem, "Cancelado pelo usuário!");
    }
    // Neither cancelled run leaves any conversion history or any asset for company 2.
    EXPECT_EQ(Convertidos(), 0);
    EXPECT_EQ(Valor("select count(*) from PATBEM where CODIGOEMPRESA = 2").toInt(), 0);
}

TEST_F(ConversaoEstrutura, ConverteUmaVezEAtualizaOCIAP)
{
    const QString ciap = QStringLiteral("TVexaDPAtualizarCIAP");
    // The CIAP update is refused while company 2 has no conversion.
    EXPECT_TRUE(Job(ciap, {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("2")}})
                    .contains(QStringLiteral("A empresa selecionada não foi convertida!")));
    // A company that is not a number is refused on its parameter before any statement.
    EXPECT_FALSE(
        Job(ciap, {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("2 or 1=1")}}).startsWith(QLatin1Char('0')));

    // The demo's company 2 converts six items, and each leaves one history row; a second
    // conversion is refused and adds no rows.
    const QString conversao = Converter();
    EXPECT_TRUE(conversao.startsWith(QLatin1Char('0'))) << conversao.toStdString();
    EXPECT_TRUE(conversao.contains(QStringLiteral("Total de itens processados: 6"))) << conversao.toStdString();
    EXPECT_TRUE(conversao.contains(QStringLiteral("Convertido com sucesso")));
    EXPECT_EQ(Convertidos(), 6);
    const QString segunda = Converter();
    EXPECT_FALSE(segunda.startsWith(QLatin1Char('0')));
    EXPECT_TRUE(segunda.contains(QStringLiteral("A empresa selecionada já foi convertida."))) << segunda.toStdString();
    EXPECT_EQ(Convertidos(), 6);

    // The CIAP update runs twice on the converted company and succeeds both times.
    for (int vez = 0; vez < 2; ++vez) {
        const QString r = Job(ciap, {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("2")}});
        EXPECT_TRUE(r.startsWith(QLatin1Char('0')) && r.contains(QStringLiteral("Atualização efetuada com sucesso!")))
            << r.toStdString();
    }
    // The join must give exactly one row, to match the single true row of "select 1 = 1". In that
    // row the entry's asset code must equal the one the history recorded.
    EXPECT_EQ(Linhas("select L.CODIGOBEM = H.CODIGOBEM from LCTOBEM L join PATHISTORICOCONVERSAO H on H.CODIGOEMPRESA "
                     "= L.CODIGOEMPRESA and H.CODIGOPATRIMONIOOBJCTB = L.CODIGOPATRIMONIOOBJCTB where L.CODIGOEMPRESA "
                     "= 2"),
              Linhas("select 1 = 1"));
}

TEST_F(ConversaoEstrutura, FalhaDoConversorDesfazTudo)
{
    // Without asset settings the numbering lock refuses the company.
    Sql("delete from CFGEMPRESAPAT where CODIGOEMPRESA = 2");
    // The refused conversion leaves no history, asset or accounted period for company 2.
    const QString r = Converter();
    EXPECT_FALSE(r.startsWith(QLatin1Char('0')));
    EXPECT_FALSE(r.contains(QStringLiteral("Convertido com sucesso")));
    EXPECT_EQ(Convertidos(), 0);
    EXPECT_EQ(Valor("select count(*) from PATBEM where CODIGOEMPRESA = 2").toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from PATPERIODOCONTABILIZADO where CODIGOEMPRESA = 2").toInt(), 0);
}

} // namespace
