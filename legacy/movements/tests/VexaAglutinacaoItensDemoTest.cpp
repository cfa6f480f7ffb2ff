// The demonstration's February merge (item 45) is what the merge writes: the
// merge run on the demonstration without it gives the same rows, new codes
// mapped; and its cancellation under the job executor changes nothing.

#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "VexaDPAglutinarPatObjCtb_U.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <QRegularExpression>
#include <tuple>
#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// Uses the demonstration data. The package is loaded before the base set-up, and user 1 is set so
// that every row written carries it in CODIGOUSUARIO.
class AglutinacaoItensDemo : public TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
        nDMConexao().SetCodigoUsuario(1);
    }
    void TearDown() override
    {
        // Clears the user before the base tear-down, so the next test starts with none.
        nDMConexao().SetCodigoUsuario(0);
        TesteEsquemaDemo::TearDown();
    }
    // The rows of the merge of item `item` from items 43 and 44, the item's own
    // codes written as "N" (stamps of time left out).
    static QString Aglutinacao(qint64 item)
    {
        const QVariantList v{item};
        // The header code of the item, used to pick its PATRIMONIOOBJ row.
        const QVariant cabecalho =
            Valor("select CODIGOPATRIMONIOOBJ from PATRIMONIOOBJCTB where CODIGOEMPRESA = 1 and CODIGOPATRIMONIOOBJCTB = :I", v);
        const QString n = QString::number(item), h = cabecalho.toString();
        QString t = Linhas("select TIPOPATRIMONIO, DATALCTOPAT, QUANTIDADE, VALORPATRIMONIO, DACONCREDITO, "
                           "DACONBASECALCULO, NUMEROCHAP, DATAGARANTIA, DESCRPATRIMONIO, DATAINICIALCRED, DATAFINALCRED "
                           "from PATRIMONIOOBJ where CODIGOEMPRESA = 1 and CODIGOPATRIMONIOOBJ = :H",
                           {cabecalho})
                    + "\n"
                    + Linhas("select CODIGOESTAB, CONTACTB, NUMEROITEM - (select max(NUMEROITEM) from PATRIMONIOOBJCTB "
                             "where CODIGOEMPRESA = 1 and CODIGOESTAB = 1 and CONTACTB = 204 and CODIGOPATRIMONIOOBJCTB "
                             "<> :I), NUMEROADICAO, DATALCTOPAT, CODIGOPESSOA, NUMERONF, QUANTIDADE, VALORPATRIMONIO, "
                             "PERCENTENCARGO, VALORENCARGOACUM, CONTACTBENCARGO, BAIXADO, CODIGOUSUARIO, ORIGEMDADO, "
                             "CODIGOPATRIMONIOOBJCTBORI, TIPOENTRADA, DATAINICIALCRED, DATAFINALCRED, DACONBASECALCULO "
                             "from PATRIMONIOOBJCTB where CODIGOEMPRESA = 1 and CODIGOPATRIMONIOOBJCTB = :I",
                             v);
        // Allocations of both sources and of the merged item, with the "|date time" stamps cut
        // out. Only the item's code then differs between the two runs.
        for (const char *tabela : {"PATRIMONIOOBJCCUSTO", "PATRIMONIOOBJLFISICO"})
            t += "\n" + Linhas(QStringLiteral("select * from %1 where CODIGOEMPRESA = 1 and CODIGOPATRIMONIOOBJCTB in "
                                              "(43, 44, :I) order by 2, 3")
                                   .arg(QLatin1String(tabela)),
                               v)
                            .replace(QRegularExpression(QStringLiteral("\\|\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d")),
                                     QString());
        // The sources' write-offs and flags hold no code of the merged item, so they must match
        // exactly as written.
        t += "\n" + Linhas("select CODIGOPATRIMONIOOBJCTB, CODIGOESTAB, CONTACTB, SEQ, TIPOBAIXA, DATABAIXA, QUANTIDADE, "
                           "VALORPATRIMONIO, QUANTIDADEBAIXA, VALORBAIXA, SUMARIABAIXA, CODIGOUSUARIO, ORIGEMDADO, BAIXA, "
                           "DATAFINALCREDANT from PATRIMONIOOBJBAIXA where CODIGOEMPRESA = 1 and "
                           "CODIGOPATRIMONIOOBJCTB in (43, 44) order by 1, 4");
        t += "\n" + Linhas("select CODIGOPATRIMONIOOBJCTB, BAIXADO, DATAFINALCRED from PATRIMONIOOBJCTB where "
                           "CODIGOEMPRESA = 1 and CODIGOPATRIMONIOOBJCTB in (43, 44) order by 1");
        t += "\n" + Linhas("select * from PATRIMONIOOBJGRUPO where CODIGOEMPRESA = 1 and CODIGOPATRIMONIOOBJCTB = :I "
                           "order by 3",
                           v);
        // Every whole-word occurrence of the code becomes N. For 45, "45|" turns to "N|" while
        // "145" stays, so any new code maps to the same text.
        return t.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(n)), QStringLiteral("N"));
    }
};

} // namespace

TEST_F(AglutinacaoItensDemo, AglutinacaoDaDemonstracaoEOQueOProcessoGrava)
{
    const QString demo = Aglutinacao(45);
    // Two group rows, one per source, show that the demonstration holds the merge before anything
    // runs.
    ASSERT_EQ(Valor("select count(*) from PATRIMONIOOBJGRUPO where CODIGOPATRIMONIOOBJCTB = 45").toInt(), 2);
    // Under the job executor nobody answers "Sim", nobody lists items:
    // nothing changes.
    const QList<QPair<QString, QString>> painel{
        {"pCodigoEmpresa", "1"},        {"pCodigoEstab", "1"},       {"pDataLctoPat", "20/02/2026"},
        {"pContaCtb", "204"},           {"pCodigoCentroCusto", "13"}, {"pCodigoLocalFisico", "5"},
        {"pDataGarantia", "20/02/2027"}, {"pDescricao", "Estação de trabalho completa"}};
    {
        // The guard restores the earlier modes when the block ends, so the rest of the test runs
        // interactively.
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        for (const auto &[classe, parametros, texto] :
             {std::tuple{"TVexaDPCancAglutinarPatObjCtb",
                         QList<QPair<QString, QString>>{{"pCodigoEmpresa", "1"}, {"pCodigoPatrimonioObjCtb", "45"}},
                         "Processo cancelado pelo usuário!"},
              std::tuple{"TVexaDPAglutinarPatObjCtb", painel, "Processo interativo: use o desktop."}}) {
            // Each process, run by name, must fail and say why: the cancellation because nobody
            // confirms it, the merge because it needs the desktop.
            const Nprocesso::TExecucaoPorNome job = ExecutarPorNome(QLatin1String(classe), parametros);
            const QString saida = job.Erro + job.Mensagens;
            EXPECT_NE(job.Status, 0) << classe;
            EXPECT_TRUE(saida.contains(QString::fromUtf8(texto))) << saida.toStdString();
        }
    }
    // Neither failed run may have touched the merge's rows.
    EXPECT_EQ(Aglutinacao(45), demo);

    // The demonstration without item 45 and its links, merged again.
    Sql("delete from PATRIMONIOOBJCTB where CODIGOEMPRESA = 1 and CODIGOPATRIMONIOOBJCTB = 45");
    Sql("delete from PATRIMONIOOBJ where CODIGOEMPRESA = 1 and CODIGOPATRIMONIOOBJ = 45");
    Sql("delete from PATRIMONIOOBJBAIXA where CODIGOEMPRESA = 1 and CODIGOPATRIMONIOOBJCTB in (43, 44)");
    Sql("update PATRIMONIOOBJCTB set BAIXADO = '0', DATAFINALCRED = null where CODIGOEMPRESA = 1 and "
        "CODIGOPATRIMONIOOBJCTB in (43, 44)");
    // The panel is filled and confirmed with the demonstration's values, then items 43 and 44 are
    // listed with their default values.
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAglutinarPatObjCtb"));
    auto *dp = qobject_cast<TVexaDPAglutinarPatObjCtb *>(dm.get());
    for (const auto &[alias, valor] : painel)
        dp->Param(alias)->SetAsString(valor);
    Nprocesso::ExecutarConduzido(*dp);
    for (qint64 item : {43, 44}) {
        dp->nClientDataSet->Append();
        dp->nClientDataSet->FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"))->SetAsLargeInt(item);
        dp->nClientDataSet->Post();
    }
    // Answers 0 to both the confirmation and the success message, so the write goes through.
    Respostas r;
    r.EsperarContendo(QStringLiteral("Deseja realmente aglutinar estes patrimonios?"), 0);
    r.EsperarContendo(QStringLiteral("Aglutinação realizada com Sucesso!"), 0);
    dp->actGravarExecute(nullptr);
    // Whatever code the new item gets, Aglutinacao writes it as N, so its rows can be set against
    // the demonstration's text.
    ASSERT_GT(dp->CodigoItemAglutinado(), 0);
    EXPECT_EQ(Aglutinacao(dp->CodigoItemAglutinado()), demo);
}
