// The clearing of the item charge calculations run by name on the demo
// database (January 2026 calculated for company 1): a month calculated and
// cleared again leaves the charge tables as they were, a company with a later
// calculation is refused alone, and nothing happens without the backup answer.

#include "Ndireito.h"
#include "Nmodos.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnDMPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestProcessosDemo.h"
#include "VexaTestRespostas.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace VexaTest;

namespace
{

// The same class name serves both ways of running the process: by name in Rodar and through a
// module built in JanelaDoUsuarioRecusaAEmpresa.
const QString LimparApuracao = QStringLiteral("TVexaDPLimparApuracaoEncargos");
// Respostas matches this text exactly, \r\n included, and the jobs case searches the raw output
// for it, so the wording must match the process's question character for character.
const QString PerguntaApuracao = QStringLiteral(
    "ATENÇÃO: Antes de executar esta rotina, certifique-se de ter efetuado uma ou mais cópias de segurança da base de "
    "dados.\r\nDeseja realmente efetuar a limpeza da apuração dos encargos para estas empresas?");

class LimparApuracaoEncargos : public TesteProcessosDemo
{
protected:
    // Built over the demo database with these two packages loaded, in the order given.
    LimparApuracaoEncargos() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}

    // Competences are passed as MM/YYYY and several companies are joined with ';', as in "1;3".
    static TParametros Parametros(const char *inicio, const char *fim, const char *empresas)
    {
        return {{QStringLiteral("pCompetInicial"), QLatin1String(inicio)},
                {QStringLiteral("pCompetFinal"), QLatin1String(fim)},
                {QStringLiteral("pCodigoEmpresa"), QLatin1String(empresas)}};
    }

    // The status and the message tree, the elapsed time left out.
    static std::string Rodar(const TParametros &p)
    {
        // The status goes on the first line, followed by the error and the message tree; the
        // elapsed time is cut to its label so the expected text stays fixed, and trimmed() drops
        // the trailing newline, so a run with no messages gives just "0".
        const auto r = ExecutarPorNome(LimparApuracao, p);
        QString texto = QString::number(r.Status) + QLatin1Char('\n') + r.Erro + r.Mensagens;
        texto.replace(QRegularExpression(QStringLiteral("Tempo decorrido: [0-9:]+")), QStringLiteral("Tempo decorrido"));
        return texto.trimmed().toStdString();
    }

    // Snapshot of everything a calculation writes: the three charge tables, each ordered by its
    // first four columns and ended by "--", followed by the calculated periods.
    static QString Calculado()
    {
        QString texto;
        for (const char *tabela : {"PATRIMONIOENCCTB", "PATRIMONIOENCCCUSTO", "PATRIMONIOENCLFISICO"})
            texto += Linhas(QStringLiteral("select * from %1 order by 1, 2, 3, 4").arg(QLatin1String(tabela)))
                     + QStringLiteral("\n--\n");
        return texto + Linhas("select CODIGOEMPRESA, DATAINICIAL, DATAFINAL from PERIODOAPURADOPAT order by 1, 2");
    }
};

} // namespace

TEST_F(LimparApuracaoEncargos, FevereiroCalculadoELimpoVoltaAoQueEra)
{
    // Taken before February is calculated, so equality at the end means the clearing removed
    // exactly what the calculation added.
    const QString antes = Calculado();
    const auto apuracao = ExecutarPorNome(QStringLiteral("TVexaDPApurarEncargos"), Parametros("02/2026", "02/2026", "1"));
    ASSERT_EQ(apuracao.Status, 0) << apuracao.Mensagens.toStdString();
    // These assertions make sure February really produced rows; without them, the final comparison
    // could pass with nothing calculated or cleared.
    ASSERT_GT(Valor("select count(*) from PATRIMONIOENCCTB where DATAINICIAL >= '2026-02-01'").toInt(), 0);
    ASSERT_GT(Valor("select count(*) from PATRIMONIOENCLFISICO where DATAINICIAL >= '2026-02-01'").toInt(), 0);
    Respostas r;
    // Index 0 is the answer that lets the clearing go on; index 1 ("Não") is used in
    // SemRespostaNadaMuda.
    r.Esperar(PerguntaApuracao, 0);
    EXPECT_EQ(Rodar(Parametros("02/2026", "02/2026", "1")),
              "0\nConfirmação: 0001 - Metalúrgica Vale do Itajaí Ltda.\n"
              "Confirmação: Limpeza terminada com sucesso! Tempo decorrido");
    EXPECT_EQ(Calculado().toStdString(), antes.toStdString());
}

// Company 1 has February calculated after the January it is asked to clear;
// company 3 has January and a charge period that starts in December.
TEST_F(LimparApuracaoEncargos, EmpresaComApuracaoPosteriorRecusadaSozinha)
{
    // February makes company 1's January not its latest calculation; company 3 has only January.
    Inserir("PERIODOAPURADOPAT", {"CODIGOEMPRESA", "DATAINICIAL", "DATAFINAL"},
            {{1, D(1, 2, 2026), D(28, 2, 2026)}, {3, D(1, 1, 2026), D(31, 1, 2026)}});
    // Item 1 lies wholly in January; item 2 started on 15/12/2025 and ends inside January, and the
    // assertions below show it survives.
    Inserir("PATRIMONIOENCCTB", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "DATAINICIAL", "DATAFINAL",
                                 "VALORENCARGO"},
            {{3, 1, 201, D(1, 1, 2026), D(31, 1, 2026), 10.0}, {3, 2, 201, D(15, 12, 2025), D(14, 1, 2026), 5.0}});
    Inserir("PATRIMONIOENCCCUSTO", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOCENTROCUSTO", "DATAINICIAL",
                                    "DATAFINAL", "CONTACTB", "VALORENCARGO"},
            {{3, 1, 21, D(1, 1, 2026), D(31, 1, 2026), 201, 10.0}});
    const QString empresa1 = Linhas("select * from PATRIMONIOENCCTB where CODIGOEMPRESA = 1 order by 2, 4");
    Respostas r;
    r.Esperar(PerguntaApuracao, 0);
    // The status is 1 because company 1 failed, yet company 3 is still confirmed, and the messages
    // follow the order of the company list.
    EXPECT_EQ(Rodar(Parametros("01/2026", "01/2026", "1;3")),
              "1\nInformação: 0001 - Metalúrgica Vale do Itajaí Ltda.\n"
              "  Erro: Existem apurações superiores a competência final, não foi possível limpar a apuração!\n"
              "Confirmação: 0003 - Vale do Itajaí Logística Ltda.\n"
              "Aviso: Limpeza terminada com problemas! Tempo decorrido");
    EXPECT_EQ(Linhas("select * from PATRIMONIOENCCTB where CODIGOEMPRESA = 1 order by 2, 4"), empresa1);
    // Company 1 keeps both periods, while company 3's January period is gone.
    EXPECT_EQ(Linhas("select CODIGOEMPRESA, DATAINICIAL from PERIODOAPURADOPAT where CODIGOEMPRESA in (1, 3) "
                     "order by 1, 2")
                  .toStdString(),
              "1|2026-01-01\n1|2026-02-01");
    // The period that started before the range stays; the last day of the month is in it.
    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJCTB, DATAINICIAL from PATRIMONIOENCCTB where CODIGOEMPRESA = 3"),
              "2|2025-12-15");
    // Company 3's January cost-centre row is removed along with its January charge.
    EXPECT_EQ(Valor("select count(*) from PATRIMONIOENCCCUSTO where CODIGOEMPRESA = 3").toInt(), 0);
}

TEST_F(LimparApuracaoEncargos, SemRespostaNadaMuda)
{
    const QString antes = Calculado();
    {
        // "Não" on the desktop.
        Respostas r;
        r.Esperar(PerguntaApuracao, 1);
        // With "Não", the status is 0 and the tree is empty.
        EXPECT_EQ(Rodar(Parametros("01/2026", "01/2026", "1")), "0");
    }
    {
        // The job executor answers no question: the run fails, showing it.
        Nmodos::TnGuardaModos guarda;
        // The guard restores the previous mode when this block ends.
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        const std::string r = Rodar(Parametros("01/2026", "01/2026", "1"));
        EXPECT_EQ(r.substr(0, 2), "1\n");
        EXPECT_NE(r.find(PerguntaApuracao.toStdString()), std::string::npos) << r;
    }
    // The initial competence 02/2026 falls after the final 01/2026, so the run fails with only
    // this error, asking nothing.
    EXPECT_EQ(Rodar(Parametros("02/2026", "01/2026", "1")),
              "1\nErro: Competência inicial não pode ser maior que a competência final!");
    EXPECT_EQ(Calculado().toStdString(), antes.toStdString());
}

// A user limited to 2019-2026 on company 1 (company 3 sets no window) clearing 2027.
TEST_F(LimparApuracaoEncargos, JanelaDoUsuarioRecusaAEmpresa)
{
    Inserir("USUARIO", {"CODIGOUSUARIO", "NOMEUSUARIO", "ADMINISTRADOR", "ATIVO"}, {{77, "ana", "0", "1"}});
    Ndireito::LoginLocal(QStringLiteral("ana"));
    // The module is built directly, rather than through ExecutarPorNome, so its message tree nodes
    // can be inspected after the run; parameters are set as strings by alias.
    TnDMPtr dm = Nutilform::CriarDMNovo(LimparApuracao);
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    for (const auto &[alias, valor] : Parametros("01/2027", "01/2027", "1;3"))
        p->Param(alias)->SetAsString(valor);
    Respostas r;
    r.Esperar(PerguntaApuracao, 0);
    // The process still returns true when one company is refused; the refusal shows only in the
    // tree.
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(*p));
    // Only the first three lines are compared, which leaves out the closing summary.
    EXPECT_EQ(p->GetMsgTreeLista()->Texto().section(QLatin1Char('\n'), 0, 2).toStdString(),
              "Informação: 0001 - Metalúrgica Vale do Itajaí Ltda.\n"
              "  Erro: Data inválida pois este usuário é limitado no módulo Patrimônio.Período informado fora do "
              "período liberado para lançamentos do usuário (01/01/2019 a 31/12/2026).\n"
              "Confirmação: 0003 - Vale do Itajaí Logística Ltda.");
    // Root 0 is company 1, flagged as an error; root 1, company 3, is not flagged.
    EXPECT_TRUE(p->GetMsgTreeLista()->Raiz(0)->Erro());
    EXPECT_FALSE(p->GetMsgTreeLista()->Raiz(1)->Erro());
}
