// The location chart restructure, run by name on the demo database (masks
// 9.99.999; twelve locations in group 1, five in group 2).

#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nprocesso.h"
#include "TnSelecao.h"
#include "VexaTestKit.h"
#include "VexaTestProcessosDemo.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace
{

// The backup question the restructure asks before it writes. Tests register an answer to exactly
// this text through Respostas, and in "jobs" mode the same text comes back as the error or as the
// logged question, so the prompt and this constant must stay identical.
const QString pergunta = QStringLiteral(
    "ATENÇÃO: Antes de executar esta rotina, certifique-se de ter efetuado uma ou mais cópias de segurança da base "
    "de dados.\r\nDeseja realmente alterar a estrutura do plano de contas do Local Físico para o formato das novas "
    "máscaras?");

// Fixture on the demo database with the two named packages loaded. Every query and run here is
// scoped to company 1.
class RestruturacaoLocalFisico : public TesteProcessosDemo
{
protected:
    RestruturacaoLocalFisico() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}

    void SetUp() override
    {
        TesteProcessosDemo::SetUp();
        // The company is selected after the base SetUp has prepared the database. Plano and the
        // process both read company 1 only.
        Selecao().SetCodigoEmpresa(1);
    }

    // Status and message tree of a run, the elapsed time left out.
    static std::string Rodar(const QList<QPair<QString, QString>> &mascaras)
    {
        // Runs the process by class name, passing the masks as name/value parameters. Erro and
        // Mensagens are joined, split into lines, and the elapsed-time notice is dropped because
        // its value changes between runs.
        const auto r = Nprocesso::ExecutarPorNome(QStringLiteral("TVexaDPAlterarClassifPlanoLocalFisico"), mascaras);
        QStringList linhas;
        // Only '\n' splits, so a message's inner "\r\n" keeps its '\r' at the end of one line. For
        // example, "utilizada.\r\nAs" splits into "utilizada.\r" and "As", and the join below
        // restores it exactly, so the expected strings can contain "\r\n" as is.
        for (const QString &l : QString(r.Erro + r.Mensagens).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!l.startsWith(QLatin1String("Aviso: Tempo decorrido: ")))
                linhas << l;
        // The result is the status number, a newline, then the remaining lines. A clean run with
        // no messages is "0\n", which the group-3 case expects.
        return QString(QString::number(r.Status) + QLatin1Char('\n') + linhas.join(QLatin1Char('\n'))).toStdString();
    }

    // Snapshot of company 1's three group masks, followed by every location's code and
    // classification in code order. Tests compare snapshots taken before and after a run to show
    // that nothing was written.
    static QString Plano()
    {
        return Linhas("select MASCGRUPO1, MASCGRUPO2, MASCGRUPO3 from CFGLOCALFISICO where CODIGOEMPRESA = 1") +
               QLatin1Char('\n') +
               Linhas("select CODIGOLOCALFISICO, CLASSIFLOCALFISICO from LOCALFISICO where CODIGOEMPRESA = 1 "
                      "order by CODIGOLOCALFISICO");
    }
};

// Builds one process parameter named after the group. For example, M(2, "9.999") gives
// ("pNewMascGrupo2", "9.999").
QPair<QString, QString> M(int grupo, const char *mascara)
{
    return {QStringLiteral("pNewMascGrupo%1").arg(grupo), QLatin1String(mascara)};
}

} // namespace

// Every refused run, and the run that has nothing to do, must leave the masks and classifications
// exactly as they were.
TEST_F(RestruturacaoLocalFisico, RecusasNadaGravam)
{
    // A location stored without separators cannot keep its levels in a new mask.
    Inserir("LOCALFISICO", {{"CODIGOEMPRESA", 1},
                            {"CODIGOLOCALFISICO", 90},
                            {"TIPOLOCALFISICO", 2},
                            {"CLASSIFLOCALFISICO", QStringLiteral("1010")},
                            {"DESCRLOCALFISICO", QStringLiteral("Antigo")}});
    // The snapshot is taken after location 90 is inserted, so that row is part of the baseline
    // every case is compared to.
    const QString antes = Plano();
    // One run: the masks passed, whether the backup question must be answered Yes (0), and the
    // expected Rodar text. Cases with pergunta false expect the run to stop before any question.
    // In the second case, " 9.99.999 " with spaces still counts as equal to the current 9.99.999.
    // The nine-digit-plus group-3 mask exceeds thirty characters.
    struct Caso {
        QList<QPair<QString, QString>> mascaras;
        bool pergunta;
        const char *resultado;
    } casos[] = {
        {{}, false, "1\nErro: Processo cancelado! Máscaras iguais ou não informadas."},
        {{M(1, "9.99.999"), M(2, " 9.99.999 ")},
         false,
         "1\nAviso: Formato da Nova Máscara Grupo 1 igual ao formato da máscara que está sendo utilizada.\r\nAs "
         "classificações que utilizam esta máscara não serão processadas.\nAviso: Formato da Nova Máscara Grupo 2 "
         "igual "
         "ao formato da máscara que está sendo utilizada.\r\nAs classificações que utilizam esta máscara não serão "
         "processadas.\nErro: Processo cancelado! Máscaras iguais ou não informadas."},
        {{M(3, "9.99999999999999999999999999999")},
         false,
         "1\nErro: A Nova Máscara Grupo 3 ultrapassou o limite de caracteres permitidos!\r\nInforme uma máscara com "
         "até trinta caracteres."},
        // The group's digit stays the first level.
        {{M(2, "99.999")}, false, "1\nErro: Alteração cancelada! Formato da Nova Máscara Grupo 2 inválido."},
        {{M(2, "9..99")}, false, "1\nErro: Alteração cancelada! Formato da Nova Máscara Grupo 2 inválido."},
        {{M(1, "9.999.9999")},
         true,
         "1\nErro: Não foi possível atualizar o banco de dados com as novas máscaras.\r\nAlteração cancelada! "
         "Incompatibilidade entre o nível da classificação velha 1010 com o nível da classificação nova 1.010."},
        // Group 3 has no locations: nothing is asked, written or said.
        {{M(3, "9.999")}, false, "0\n"},
    };
    // Each case gets its own Respostas, so an answer registered for one case cannot be consumed by
    // another.
    for (const Caso &c : casos) {
        Respostas r;
        if (c.pergunta)
            r.Esperar(pergunta, 0);
        EXPECT_EQ(Rodar(c.mascaras), c.resultado);
        // The plan is checked after every case, including the status-0 group-3 case, where nothing
        // may be written either.
        EXPECT_EQ(Plano().toStdString(), antes.toStdString());
    }
}

TEST_F(RestruturacaoLocalFisico, ReescreveSoOsGruposAlterados)
{
    {
        // "Não" changes nothing.
        Respostas r;
        // Answer 1 is "Não". The run is declined after the question.
        r.Esperar(pergunta, 1);
        const QString antes = Plano();
        // Declining still ends with status 0 and no messages, and the plan stays as it was.
        EXPECT_EQ(Rodar({M(2, "9.999.9999")}), "0\n");
        EXPECT_EQ(Plano().toStdString(), antes.toStdString());
    }
    Respostas r;
    // "Sim" for the real run. Group 1 gets its current mask back and is only warned about, while
    // group 2's five locations are rewritten, matching the "5 contas" in the message.
    r.Esperar(pergunta, 0);
    EXPECT_EQ(
        Rodar({M(1, "9.99.999"), M(2, "9.999.9999")}),
        "0\nAviso: Formato da Nova Máscara Grupo 1 igual ao formato da máscara que está sendo utilizada.\r\nAs "
        "classificações que utilizam esta máscara não serão processadas.\nInformação: Foram alteradas 5 contas no "
        "plano de contas do Local Físico.\nConfirmação: Operação concluída!");
    // The result is compared with a stored expected file. The jobs test compares against the same
    // file, so both paths must produce the identical plan.
    ConferirTexto(QStringLiteral("esperado/restruturacao-local-fisico/grupo2.txt"), Plano());
}

// Widened and narrowed back: the levels drop the zeros the wider mask added;
// a level whose value needs the wider mask, or a level the narrower mask has no
// room for, refuses the run before anything changes.
TEST_F(RestruturacaoLocalFisico, MascaraMaisEstreitaReformataOuRecusa)
{
    // Runs with the backup question answered "Sim". The Respostas lives only for that one call.
    const auto confirmado = [](const QList<QPair<QString, QString>> &mascaras) {
        Respostas r;
        r.Esperar(pergunta, 0);
        return Rodar(mascaras);
    };
    const QString original = Plano();
    // Widening group 1 rewrites all twelve group-1 locations. This is an ASSERT because the
    // narrowing steps below assume the wide state.
    ASSERT_EQ(confirmado({M(1, "9.999.9999")}), "0\nInformação: Foram alteradas 12 contas no plano de contas do Local "
                                            "Físico.\nConfirmação: Operação concluída!");
    const QString largo = Plano();
    // Makes sure the widening really changed the text. Otherwise, restoring the original below
    // would prove nothing.
    ASSERT_NE(largo, original);
    // Narrowing back to 9.99.999 rewrites the same twelve locations and must reproduce the
    // original plan exactly.
    EXPECT_EQ(confirmado({M(1, "9.99.999")}), "0\nInformação: Foram alteradas 12 contas no plano de contas do Local "
                                          "Físico.\nConfirmação: Operação concluída!");
    EXPECT_EQ(Plano().toStdString(), original.toStdString());

    // The smallest group-1 classification with at least three levels. It is temporarily
    // overwritten with each case's value and put back afterwards.
    const QString primeira = Valor("select min(CLASSIFLOCALFISICO) from LOCALFISICO where CODIGOEMPRESA = 1 and "
                                   "CLASSIFLOCALFISICO like '1.%.%'")
                                 .toString();
    struct Caso {
        const char *Classificacao, *Mascara, *Resultado;
    } casos[] = {
        {"1.123.001", "9.99.999",
         "1\nErro: Não foi possível atualizar o banco de dados com as novas máscaras.\r\nAlteração cancelada! A "
         "classificação 1.123.001 não cabe na Nova Máscara Grupo 1 (9.99.999)."},
        {"1.01.001.01", "9.99.999",
         "1\nErro: Não foi possível atualizar o banco de dados com as novas máscaras.\r\nAlteração cancelada! A "
         "classificação 1.01.001.01 não cabe na Nova Máscara Grupo 1 (9.99.999)."},
    };
    for (const Caso &c : casos) {
        // Group 1's current mask is set to four levels at the start of every case, so both
        // classifications fit the current mask and the new mask is the narrower one.
        Sql("update CFGLOCALFISICO set MASCGRUPO1 = '9.999.9999.99' where CODIGOEMPRESA = 1");
        // Parameters bind in order: :C takes the case's classification and :P takes primeira.
        Sql("update LOCALFISICO set CLASSIFLOCALFISICO = :C where CODIGOEMPRESA = 1 and CLASSIFLOCALFISICO = :P",
            {QLatin1String(c.Classificacao), primeira});
        // The baseline includes the mask and row changes just made, so the check below sees only
        // what the run itself did.
        const QString antes = Plano();
        EXPECT_EQ(confirmado({M(1, c.Mascara)}), c.Resultado);
        EXPECT_EQ(Plano().toStdString(), antes.toStdString());
        // Puts primeira back, so the next case finds its row by that value again.
        Sql("update LOCALFISICO set CLASSIFLOCALFISICO = :P where CODIGOEMPRESA = 1 and CLASSIFLOCALFISICO = :C",
            {primeira, QLatin1String(c.Classificacao)});
    }
}

// Unattended, the backup warning is a question: "Não" unless the operator
// answered beforehand (vexa-job --yes).
TEST_F(RestruturacaoLocalFisico, SemDialogoAvisoDeCopiaPedeSimAntecipado)
{
    // The guard stays alive for the whole test while the mode is "jobs".
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const QString antes = Plano();
    // With no dialog and no answer given beforehand, the question turns into an error with status
    // 1 whose text is the question itself, and nothing is written.
    EXPECT_EQ(Rodar({M(2, "9.999.9999")}), "1\nErro: " + pergunta.toStdString());
    EXPECT_EQ(Plano().toStdString(), antes.toStdString());

    // The answer given beforehand is turned off again right after the run, so only this one call
    // sees it.
    Ndialogs::ResponderSimSemDialogo(true);
    const std::string sim = Rodar({M(2, "9.999.9999")});
    Ndialogs::ResponderSimSemDialogo(false);
    // The answer given beforehand is logged as an "Informação" line naming the question and "Sim",
    // before the usual result lines.
    EXPECT_EQ(sim, "0\nInformação: Pergunta: " + pergunta.toStdString()
                       + " Resposta: Sim\nInformação: Foram alteradas 5 contas no plano de contas do Local Físico.\n"
                         "Confirmação: Operação concluída!");
    // The same expected file as the interactive run, so the unattended path must rewrite group 2
    // identically.
    ConferirTexto(QStringLiteral("esperado/restruturacao-local-fisico/grupo2.txt"), Plano());
}

// A database refusal inside the transaction leaves rows and masks as they were.
TEST_F(RestruturacaoLocalFisico, FalhaNaTransacaoDesfazTudo)
{
    // A trigger that rejects every update of the mask table makes the transaction fail partway.
    // PostgreSQL needs a trigger function. The other branch uses SQLite's raise(abort) trigger
    // form.
    if (EhPostgreSQL()) {
        Sql("create function falha_mascara() returns trigger as $$ begin raise exception 'falha na máscara'; end $$ "
            "language plpgsql");
        Sql("create trigger tg_falha_mascara before update on CFGLOCALFISICO for each row execute function "
            "falha_mascara()");
    } else {
        Sql("create trigger tg_falha_mascara before update on CFGLOCALFISICO begin "
            "select raise(abort, 'falha na máscara'); end");
    }
    // Taken before the run, after the trigger exists. Creating the trigger changes no rows.
    const QString antes = Plano();
    Respostas r;
    r.Esperar(pergunta, 0);
    const std::string resultado = Rodar({M(1, "9.999.9999")});
    // rfind with position 0 is a starts-with test. Only the process's own prefix is compared
    // because the engine's error text after it differs between databases. The full result is
    // printed on failure.
    EXPECT_EQ(resultado.rfind("1\nErro: Não foi possível atualizar o banco de dados com as novas máscaras.\r\n", 0), 0u)
        << resultado;
    // Both masks and location rows unchanged shows the whole transaction was undone, not only the
    // update the trigger rejected.
    EXPECT_EQ(Plano().toStdString(), antes.toStdString());
}
