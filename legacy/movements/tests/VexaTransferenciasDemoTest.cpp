// The demo's February transfers are the rows the processes write: cancelled
// by the cancellation processes and made again by the transfers (with the
// item charge calculator itself), every item and charge table comes back as
// the demo has it, the new codes (the next free ones) read as the demo's.

#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnPowerParam.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"
#include "VexaTransfItensFixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <iostream>

using namespace VexaTest;

namespace
{

// Runs each test on the demo schema with the VexaPk package loaded first and user code 1 set.
// TearDown puts the user code back to 0 before the schema is torn down, the reverse of SetUp's
// order.
class TransferenciasDemo : public TesteEsquemaDemo
{
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
        nDMConexao().SetCodigoUsuario(1);
    }
    void TearDown() override
    {
        nDMConexao().SetCodigoUsuario(0);
        TesteEsquemaDemo::TearDown();
    }
    // Creates the process by class name and sets each parameter by its alias from a string. It
    // then runs the process conducted and returns what ErroDe captured, which the test compares
    // with SemErro.
    static TErro Executar(const QString &classe, const QList<QPair<QString, QString>> &valores)
    {
        TnDMPtr p = Nutilform::CriarDMNovo(classe);
        auto *dm = qobject_cast<TnDMPowerParam *>(p.get());
        for (const auto &[alias, valor] : valores)
            dm->Param(alias)->SetAsString(valor);
        return ErroDe([dm] { Nprocesso::ExecutarConduzido(*dm); });
    }
    // The item tables of the company, the user's time left out.
    static QString Tabelas(const QHash<QString, QString> &codigos = {})
    {
        QString t;
        // Each of the six queries adds its own SQL text as a heading followed by its rows, so a
        // difference shows which table it is in.
        for (const char *sql :
             {"select * from PATRIMONIOOBJCTB where CODIGOEMPRESA = 1 order by CODIGOPATRIMONIOOBJCTB",
              "select * from PATRIMONIOOBJCCUSTO where CODIGOEMPRESA = 1 order by CODIGOPATRIMONIOOBJCTB, DATALCTOPAT, "
              "CODIGOCENTROCUSTO",
              "select * from PATRIMONIOOBJLFISICO where CODIGOEMPRESA = 1 order by CODIGOPATRIMONIOOBJCTB, "
              "DATALCTOPAT, CODIGOLOCALFISICO",
              "select * from PATRIMONIOOBJBAIXA where CODIGOEMPRESA = 1 order by CODIGOPATRIMONIOOBJCTB, SEQ",
              "select * from PATRIMONIOOBJ where CODIGOEMPRESA = 1 order by CODIGOPATRIMONIOOBJ",
              "select * from PATRIMONIOENCCTB where CODIGOEMPRESA = 1 order by CODIGOPATRIMONIOOBJCTB, DATAINICIAL"}) {
            QStringList linhas = Linhas(QLatin1String(sql)).split(QLatin1Char('\n'));
            for (QString &l : linhas) {
                // Any field in date-and-time form, with or without fractional seconds, becomes
                // <hora>, so rows written now compare equal with the demo's.
                l.replace(QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\d[ T]\\d\\d:\\d\\d:\\d\\d(\\.\\d+)?")),
                          QStringLiteral("<hora>"));
                // Only the second '|' field is renamed. With codigos {"51","41"}, a row whose
                // second field is 51 reads 41 there, while a 51 in any other field stays as it is.
                QStringList campos = l.split(QLatin1Char('|'));
                if (campos.size() > 1 && codigos.contains(campos.at(1)))
                    campos[1] = codigos.value(campos.at(1));
                l = campos.join(QLatin1Char('|'));
            }
            // Sorting after the renaming makes the text independent of the order the query
            // returned and of where a renamed code would have sorted.
            linhas.sort();
            t += QLatin1String(sql) + QLatin1Char('\n') + linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
        return t;
    }

    // Queued answers to the confirmations and modal requests the processes raise, consumed as the
    // processes run.
    Respostas FRespostas;
};

} // namespace

// Takes the demo's tables and undoes both transfers with the cancellation processes. It then
// redoes them with the transfer processes and expects the demo's tables back once the new codes
// are renamed.
TEST_F(TransferenciasDemo, ProcessosEscrevemAsLinhasDoDemo)
{
    const QString demo = Tabelas();
    // Answers the cancellation confirmation with the first button, index 0.
    FRespostas.EsperarContendo(QStringLiteral("Deseja realmente realizar o cancelamento"), 0);
    // January's charges of the machine stay with it.
    FRespostas.EsperarContendo(QStringLiteral("Existem encargos apurados"), 0);
    EXPECT_EQ(Executar(QStringLiteral("TVexaDPCancTransfPatObjLFisico"),
                       {{"pCodigoEmpresa", "1"}, {"pCodigoPatrimonioObjCtb", "1"}, {"pDataLctoPat", "10/02/2026"}}),
              SemErro);
    FRespostas.EsperarContendo(QStringLiteral("Deseja realmente realizar o cancelamento"), 0);
    EXPECT_EQ(Executar(QStringLiteral("TVexaDPCancTransfPatObjCtb"),
                       {{"pCodigoEmpresa", "1"}, {"pCodigoPatrimonioObjCtb", "2"}}),
              SemErro);
    const QString semTransferencias = Tabelas();
    // The cancellations must have changed something, or the final equality would show nothing
    // about the transfers.
    EXPECT_NE(semTransferencias, demo);
    // Read after the cancellations, so it is the first code the transfers can take; the transfers
    // are expected to use it and the code after it.
    const qint64 proximo = Valor(QStringLiteral("select max(CODIGOPATRIMONIOOBJCTB) + 1 from PATRIMONIOOBJCTB where "
                                                "CODIGOEMPRESA = 1"))
                               .toLongLong();

    EXPECT_EQ(Executar(QStringLiteral("TVexaDPTransfPatObjLFisico"), {{"pCodigoEmpresa", "1"},
                                                                      {"pCodigoPatrimonioObjCtb", "1"},
                                                                      {"pDataTransf", "10/02/2026"},
                                                                      {"pCodigoLocalFisico", "9"}}),
              SemErro);
    // Four answers of 1 to the TVexaDMTransfMult modal, queued before the ledger transfer that
    // requests it.
    for (int i = 0; i < 4; ++i)
        FRespostas.EsperarModal(QStringLiteral("TVexaDMTransfMult"), [](const TnPedidoModal &) { return 1; });
    EXPECT_EQ(Executar(QStringLiteral("TVexaDPTransfPatObjCtb"), {{"pCodigoEmpresa", "1"},
                                                                  {"pCodigoPatrimonioObjCtb", "2"},
                                                                  {"pTipoTransf", "2"},
                                                                  {"pDataTransf", "12/02/2026"},
                                                                  {"pCodigoEstab", "1"},
                                                                  {"pContaCtb", "202"},
                                                                  {"pQuantidade", "1"},
                                                                  {"pValorPatrimonio", "9300"}}),
              SemErro);
    // For example, if the largest code is 50 after the cancellations, codes 51 and 52 read as the
    // demo's 41 and 42.
    EXPECT_EQ(Tabelas({{QString::number(proximo), QStringLiteral("41")},
                       {QString::number(proximo + 1), QStringLiteral("42")}}),
              demo);
}
