// The charge recalculation: refusal after a posted period, the assets it takes,
// its messages and progress, and all-or-nothing on a failure.

#include "EnErro.h"
#include "ErroServico.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "Nutildb.h"
#include "TVexaMotorEncargos.h"
#include "TnFieldExpressionFunctions.h"
#include "TVexaRegeradorEncargos.h"
#include "TnDMPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <functional>
#include <gtest/gtest.h>

using VexaTest::D;
using VexaTest::Sql;
using VexaTest::Valor;

namespace {

// A new process, created by name as the programs do, with its panel filled.
TnDMPtr Processo(const QString &empresa, const QString &bens, const QString &periodo)
{
    // Creates the process by its class name and fills its three panel parameters as text: the
    // company code, an asset selection such as "1..6" (a range) or "2;5" (a list), and the start
    // month as MM/YYYY.
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPRecalculoEncargo"));
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    p->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(empresa);
    p->Param(QStringLiteral("pCodigoBem"))->SetAsString(bens);
    p->Param(QStringLiteral("pPeriodoInicial"))->SetAsString(periodo);
    return dm;
}

// Dereferences the cast with no null check. The reference is valid only while the TnDMPtr passed
// in keeps the process alive.
TnDMPowerParam &PP(const TnDMPtr &dm) { return *qobject_cast<TnDMPowerParam *>(dm.get()); }

// Each test gets a fresh schema holding company 1 and six assets. Only assets 1, 2, 4 and 5 are
// recalculable for company 1.
class RecalculoEncargo : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        // The package, as the programs load it.
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        Sql("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
        // The fiscal year of company 1 runs over 2024, with charge control switched on.
        Sql("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, CONTROLEENCARGO) "
            "values (1, :I, :F, '1')",
            {D(1, 1, 2024), D(31, 12, 2024)});
        // Assets 1 to 5 of company 1 and 6 of company 2, each 1,200.00 at 100 % a
        // year from 01/01/2024 (100.00 a month); 3 is merged; 4 has no situation.
        for (qint64 bem = 1; bem <= 6; ++bem) {
            // Asset 3 gets situation 3 (merged), asset 4 gets NULL and the rest get 0. The first
            // test expects asset 4 to be recalculated, so a NULL situation does not count as
            // merged.
            const QVariant situacao = bem == 3 ? QVariant(3) : bem == 4 ? VexaTest::NuloInteiro
                                                                           : QVariant(0);
            // Allocation ids are 10 + asset and book ids are 20 + asset, so asset 4's book is 24.
            // The read-failure case below relies on that. At 100 % a year on 1,200.00, each asset
            // gets 12 month rows in 2024.
            VexaTest::TBemTeste(bem, {{"CODIGOEMPRESA", bem == 6 ? 2 : 1}, {"DATAAQUISICAO", D(1, 1, 2024)},
                                      {"DATAINCORPORACAO", D(1, 1, 2024)}, {"QUANTIDADE", 1}, {"VALOR", 1200},
                                      {"DESCRISAO", "Bem"}, {"SITUACAO", situacao}})
                .Alocacao(10 + bem, {{"CODIGOESTAB", 1}, {"CONTACTB", 1000}, {"VALOR", 1200}, {"VALORSOCIETARIO", 0}})
                .Livro(20 + bem, {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}, {"VALORSOCIETARIO", 0},
                                  {"PERCENTUALENCARGO", 100}, {"VIDAUTIL", 0}});
        }
    }

    void TearDown() override
    {
        // Clears any credit regenerator a test installed, so that a throwing hook does not carry
        // over into the next test.
        TVexaRegeradorEncargos::DefinirRegeradorCreditos(nullptr);
        TesteEsquema::TearDown();
    }

    // Counts the charge rows of one asset. A recalculated asset has 12, one per month of 2024.
    static qint64 Linhas(qint64 bem)
    {
        return Valor("select count(*) from PATENCCONTACONTABIL where CODIGOBEM = :B", {bem}).toLongLong();
    }
};

} // namespace

TEST_F(RecalculoEncargo, RecalculaOsBensEscolhidosMenosOsAglutinados)
{
    struct Caso {
        const char *bens;
        QList<qint64> recalculados;
    };
    // Selection "1..6" yields 1, 2, 4 and 5: 3 is merged and 6 belongs to company 2. "3" and
    // "900..910" select nothing, yet the run still succeeds.
    const Caso casos[] = {
        {"1..6", {1, 2, 4, 5}},   // 3 merged, 6 of another company
        {"2;5", {2, 5}},
        {"3", {}},                // nothing selected: zero, and nothing done
        {"900..910", {}},
    };
    for (const Caso &c : casos) {
        // Empties the charge table before each case, so the counts reflect only this run.
        Sql("delete from PATENCCONTACONTABIL");
        // Created before the run and read after it, so it holds this run's progress events.
        TnGravacaoProgresso progresso;
        TnDMPtr dm = Processo(QStringLiteral("1"), QString::fromLatin1(c.bens), QStringLiteral("01/2024"));
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(PP(dm))) << c.bens;
        for (qint64 bem = 1; bem <= 6; ++bem)
            EXPECT_EQ(Linhas(bem), c.recalculados.contains(bem) ? 12 : 0) << c.bens << " bem " << bem;
        // The first confirmation carries the number of assets recalculated, which is 0 for the
        // empty cases.
        EXPECT_EQ(PP(dm).GetMsgTreeLista()->Texto().toStdString(),
                  QStringLiteral("Confirmação: Bens recalculados: %1\nConfirmação: Operação concluída!\n")
                      .arg(c.recalculados.size())
                      .toStdString())
            << c.bens;
        const QStringList eventos = progresso.Eventos();
        // Each recalculated asset shows its own progress text, ending in its code.
        for (qint64 bem : c.recalculados)
            EXPECT_TRUE(eventos.contains(QStringLiteral("MostrarTexto: Recalculando encargos...Lançamento %1").arg(bem)))
                << eventos.join('\n').toStdString();
    }
}

TEST_F(RecalculoEncargo, PeriodoContabilizadoAposOInicioOuMesInvalidoRecusa)
{
    // Gives asset 1 its 12 month rows for 2024.
    TnDMPtr inicial = Processo(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("01/2024"));
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(PP(inicial)));
    // Marks May to December, which is 8 rows, with VALOR 1. Any regeneration of those months
    // replaces the mark, so the count of marked rows shows whether anything was written.
    Sql("update PATENCCONTACONTABIL set VALOR = 1 where DATAINICIAL >= :D", {D(1, 5, 2024)});
    // Branch 2 posted March: a recalculation from March or before is refused for
    // the whole company; from April it runs.
    Sql("insert into PATPERIODOCONTABILIZADO (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, "
        "CODIGOUSUARIO, DATAHORAUSUARIO) values (1, 2, :I, :F, 1, :H)",
        {D(1, 3, 2024), D(31, 3, 2024), QDateTime(D(5, 4, 2024), QTime(9, 0))});
    // March and January both start on or before the posted March, so both are refused.
    for (const char *periodo : {"03/2024", "01/2024"}) {
        TnDMPtr dm = Processo(QStringLiteral("1"), QStringLiteral("1"), QString::fromLatin1(periodo));
        try {
            Nprocesso::ExecutarProcesso(PP(dm));
            ADD_FAILURE() << periodo;
        } catch (const EnErro &e) {
            EXPECT_EQ(e.Mensagem().toStdString(),
                      "Operação cancelada, existem períodos apurados após o período informado!");
        }
        // Still 8 marked rows after the refusal, so nothing was regenerated.
        EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL where VALOR = 1").toLongLong(), 8);
    }
    // A start that is not a month is refused too, instead of regenerating everything.
    TnDMPtr invalido = Processo(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("13/2024"));
    try {
        Nprocesso::ExecutarProcesso(PP(invalido));
        ADD_FAILURE() << "13/2024";
    } catch (const EnErro &e) {
        EXPECT_EQ(e.Mensagem().toStdString(), "Período Inicial inválido: 13/2024");
    }
    EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL where VALOR = 1").toLongLong(), 8);

    // April starts after the posted March, so the run proceeds. It rewrites May to December,
    // leaving 0 marked rows.
    TnDMPtr abril = Processo(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("04/2024"));
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(PP(abril)));
    EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL where VALOR = 1").toLongLong(), 0);
}

TEST_F(RecalculoEncargo, ErroNumBemDesfazTudoENomeiaOBem)
{
    // Gives assets 1, 2, 4 and 5 twelve rows each, 48 in all.
    TnDMPtr inicial = Processo(QStringLiteral("1"), QStringLiteral("1..5"), QStringLiteral("01/2024"));
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(PP(inicial)));
    // Marks every row so that a partial rewrite would show up as VALOR <> 1.
    Sql("update PATENCCONTACONTABIL set VALOR = 1");

    // What follows the charges fails on asset 4.
    TVexaRegeradorEncargos::DefinirRegeradorCreditos([](qint64 bem, const QDate &) {
        // Only asset 4 fails. Assets 1 and 2 come before it in the lot, so their work has to be
        // undone.
        if (bem == 4)
            throw ErroServico(QStringLiteral("Regra de crédito inválida."));
    });
    TnDMPtr dm = Processo(QStringLiteral("1"), QStringLiteral("1..5"), QStringLiteral("01/2024"));
    try {
        Nprocesso::ExecutarProcesso(PP(dm));
        ADD_FAILURE() << "sem erro";
    } catch (const EnErro &e) {
        // The message is the prefix naming the asset, followed directly by the failure's own text.
        EXPECT_EQ(e.Mensagem().toStdString(), "Erro ao regerar encargos para o bem 4:Regra de crédito inválida.");
    }
    // No row changed and the count is still 48, so the work on 1 and 2 was rolled back too.
    EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL where VALOR <> 1").toLongLong(), 0);
    EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL").toLongLong(), 48);
    EXPECT_FALSE(Conexao().EmTransacao());
}

// A failure on asset 4, in the middle of the lot 1, 2, 4, 5, at each step of
// the regeneration (read, delete, compute, write, what follows the charges): the message names asset 4 and nothing is changed.
TEST_F(RecalculoEncargo, FalhaEmCadaPassoNomeiaOBemQueFalhou)
{
    TnDMPtr inicial = Processo(QStringLiteral("1"), QStringLiteral("1..5"), QStringLiteral("01/2024"));
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(PP(inicial)));
    const qint64 linhas = Valor("select count(*) from PATENCCONTACONTABIL").toLongLong();
    // A trigger that refuses asset 4's rows on the given event.
    auto gatilho = [&](const char *evento, const char *linha) {
        // PostgreSQL needs a trigger function created first. The other branch uses SQLite's inline
        // raise(abort).
        if (EhPostgreSQL()) {
            Sql(QStringLiteral("create function falha_encargo() returns trigger as $$ begin "
                                    "if %1.CODIGOBEM = 4 then raise exception 'falha no bem'; end if; "
                                    "return %1; end $$ language plpgsql")
                         .arg(QLatin1String(linha))
                         .toUtf8()
                         .constData());
            Sql(QStringLiteral("create trigger tg_falha_encargo before %1 on PATENCCONTACONTABIL "
                                    "for each row execute function falha_encargo()")
                         .arg(QLatin1String(evento))
                         .toUtf8()
                         .constData());
        } else {
            Sql(QStringLiteral("create trigger tg_falha_encargo before %1 on PATENCCONTACONTABIL "
                                    "when %2.CODIGOBEM = 4 begin select raise(abort, 'falha no bem'); end")
                         .arg(QLatin1String(evento), QLatin1String(linha))
                         .toUtf8()
                         .constData());
        }
    };
    // Drops the trigger in each engine's syntax, plus the PostgreSQL function.
    auto semGatilho = [&] {
        Sql(EhPostgreSQL() ? "drop trigger tg_falha_encargo on PATENCCONTACONTABIL" : "drop trigger tg_falha_encargo");
        if (EhPostgreSQL())
            Sql("drop function falha_encargo()");
    };
    struct Caso {
        const char *passo;
        std::function<void()> preparar, desfazer;
        const char *detalhe;   // part of the error's own text
    };
    // One case per step of the regeneration. Each case both sets up and undoes its failure, so the
    // next case starts from the baseline.
    const Caso casos[] = {
        {"leitura",
         [] {
             // A view in place of one table read by the lot: reading asset 4's row fails on both engines.
             Sql("insert into PATCFGBEMUNIDADEPRODUZIDA (CODIGOCFGBEMUNIDADEPRODUZIDA, CODIGOCFGBEM, DATACFG, "
                      "UNIDADESPRODUZIDAS) values (1, 24, :D, 1)",
                      {D(1, 1, 2024)});
             // Renames the real table aside so a view can take its name.
             Sql("alter table PATCFGBEMUNIDADEPRODUZIDA rename to UNIDADES_T");
             // For configuration 24, asset 4's book, the view computes the absolute value of the
             // smallest 64-bit integer. That overflows when the row is read. The detail is empty
             // because the engines word the error differently, and contains("") holds for any
             // message.
             Sql("create view PATCFGBEMUNIDADEPRODUZIDA as select CODIGOCFGBEMUNIDADEPRODUZIDA, CODIGOCFGBEM, "
                      "DATACFG, case when CODIGOCFGBEM = 24 then abs(CODIGOCFGBEM * 0 - 9223372036854775807 - 1) "
                      "else UNIDADESPRODUZIDAS end as UNIDADESPRODUZIDAS from UNIDADES_T");
         },
         [] {
             // Undoes in reverse order: drop the view, restore the table's name, then remove the
             // row inserted above.
             Sql("drop view PATCFGBEMUNIDADEPRODUZIDA");
             Sql("alter table UNIDADES_T rename to PATCFGBEMUNIDADEPRODUZIDA");
             Sql("delete from PATCFGBEMUNIDADEPRODUZIDA");
         },
         ""},
        {"exclusão", [&] { gatilho("delete", "OLD"); }, semGatilho, "falha no bem"},
        {"gravação", [&] { gatilho("insert", "NEW"); }, semGatilho, "falha no bem"},
        {"cálculo",
         [] {
             // Switches asset 4's book to method 2 with a useful life of 1500, above the
             // 1,200-month limit the error text cites.
             Sql("update PATCFGBEM set TIPODEPRECIACAO = 2, VIDAUTIL = 1500, VALORSOCIETARIO = 1200 "
                      "where CODIGOBEM = 4");
         },
         [] {
             // Restores the values the fixture gave asset 4's book.
             Sql("update PATCFGBEM set TIPODEPRECIACAO = 1, VIDAUTIL = 0, VALORSOCIETARIO = 0 "
                      "where CODIGOBEM = 4");
         },
         "passa do limite de 1.200 meses"},
        {"créditos",
         [] {
             TVexaRegeradorEncargos::DefinirRegeradorCreditos([](qint64 bem, const QDate &) {
                 if (bem == 4)
                     throw ErroServico(QStringLiteral("falha no bem"));
             });
         },
         [] { TVexaRegeradorEncargos::DefinirRegeradorCreditos(nullptr); }, "falha no bem"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.passo);
        // Prepared before the process is created, so the failure is in place for the whole run.
        c.preparar();
        TnDMPtr dm = Processo(QStringLiteral("1"), QStringLiteral("1..5"), QStringLiteral("01/2024"));
        try {
            Nprocesso::ExecutarProcesso(PP(dm));
            // ADD_FAILURE does not throw, so the undo below runs whether or not the error came.
            ADD_FAILURE() << "sem erro";
        } catch (const EnErro &e) {
            EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Erro ao regerar encargos para o bem 4:")))
                << e.Mensagem().toStdString();
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.detalhe))) << e.Mensagem().toStdString();
        }
        // Undone before the checks, so a failing check never leaves a view or trigger behind for
        // the next case.
        c.desfazer();
        // The row count equals the baseline (48), so nothing was deleted or inserted.
        EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL").toLongLong(), linhas);
        EXPECT_FALSE(Conexao().EmTransacao());
    }
}

namespace {

class RecalculoEncargoDemo : public VexaTest::TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
    }
};

} // namespace

// The demo company's assets cover every method, book and movement; after a
// recalculation of all of them every book reaches its base to the cent.
TEST_F(RecalculoEncargoDemo, TodosOsLivrosChegamABase)
{
    // Recalculates every demo asset of company 1 from 01/2019.
    TnDMPtr dm = Processo(QStringLiteral("1"), QStringLiteral("1..999"), QStringLiteral("01/2019"));
    TnDMPowerParam &p = PP(dm);
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(p));
    // The sources merged into the demo's asset 32 are not recalculated.
    const qint64 bens =
        Valor("select count(*) from PATBEM where CODIGOEMPRESA = 1 and coalesce(SITUACAO, 0) <> 3").toLongLong();
    EXPECT_TRUE(p.GetMsgTreeLista()->Texto().startsWith(QStringLiteral("Confirmação: Bens recalculados: %1\n").arg(bens)));

    // Month charges, the sale, both sides of the transfer and opening balances;
    // every method; the fair-value book.
    for (int tipo : {1, 3, 4, 5, 6})
        EXPECT_GT(Valor("select count(*) from PATENCCONTACONTABIL where TIPOENCARGO = :X", {tipo}).toLongLong(), 0) << tipo;
    for (int metodo : {1, 2, 3, 4, 5})
        EXPECT_GT(Valor("select count(*) from PATENCCONTACONTABIL where TIPODEPRECIACAO = :X", {metodo}).toLongLong(), 0) << metodo;
    EXPECT_GT(Valor("select count(*) from PATENCCONTACONTABIL where TIPOCONFIGURACAO = 2").toLongLong(), 0);

    // Resumir fills saida with one summary per book of the asset. It is reused across assets.
    TVexaRegeradorEncargos regerador;
    TSaidaEncargos saida;
    // Not the assets of fiscal rate 0 (the land, the office fittings): never depreciated.
    for (const QVariantList &l :
         Nutildb::ConsultarSQL(QStringLiteral("select CODIGOBEM from PATBEM where CODIGOBEM not in (select CODIGOBEM "
                                              "from PATCFGBEM where TIPODEPRECIACAO = 1 and PERCENTUALENCARGO = 0)"))
             .Linhas) {
        const qint64 bem = l[0].toLongLong();
        ASSERT_TRUE(regerador.Resumir(bem, saida));
        for (const TResumoLivroEncargo &livro : saida.Livros) {
            // Only books that exist are compared. The 0.001 tolerance is the "to the cent" check.
            if (livro.Existe) {
                EXPECT_NEAR(livro.TotalApropriado, livro.Base, 0.001) << "bem " << bem;
            }
        }
    }
}

// The process package registers the module's field-expression functions as
// the register's package does, so that forms of every package find them.
TEST(PacoteProcessos, RegistraAsFuncoesDeCampo)
{
    Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
    // Each name must be found in the field-expression registry once the package is loaded.
    for (const char *nome : {"PATRIMONIOOBJCTBTEMREGISTRO", "PEGARMASCARACFGGRUPO", "PEGARMASCARACFGLOCALFISICO",
                             "POSSUICFGTIPODEPRECIACAO", "PEGAVALORPATBEM", "PEGARVALORPATBEMCONTACONTABIL",
                             "PEGARVALOROPERACAO", "PEGARVALORBASECALCULO", "PEGARDATAINICIALDACON",
                             "VALIDARPARAMETROSINSERCAO", "CALCULARENCARGOACUMULADO", "PEGADESCRICAODOCODIGOBEM",
                             "REPLICARCFGGRUPO"})
        EXPECT_TRUE(FieldExpressionFunctions().Existe(QString::fromLatin1(nome))) << nome;
}
