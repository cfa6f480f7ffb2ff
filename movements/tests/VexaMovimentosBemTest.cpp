// Transfer (single and batch), the cancellations of write-offs and transfers
// and the partner queue, run by name on the demo database as the job executor
// runs them.

#include "Nmodos.h"
#include "Nprocesso.h"
#include "Nutildb.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TVexaServicos.h"
#include "TnTransacao.h"
#include "VexaTestBens.h"
#include "VexaTestProcessosDemo.h"
#include "VexaTestKit.h"

#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace VexaTest;

namespace {

using TParametrosMov = QList<QPair<QString, QString>>;

// Builds one alias/value pair for a run by name; the alias is taken as Latin-1 text.
QPair<QString, QString> P(const char *alias, const QString &valor)
{
    return {QLatin1String(alias), valor};
}

class MovimentosBem : public TesteProcessosDemo {
protected:
    // Both packages are handed to the demo fixture, which loads them before the schema is used.
    MovimentosBem() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}

    // Status 0 means success and 1 means refusal or failure; Mensagens holds the process's message
    // lines and Erro its error text.
    static Nprocesso::TExecucaoPorNome Rodar(const char *classe, const TParametrosMov &p)
    {
        return Nprocesso::ExecutarPorNome(QLatin1String(classe), p);
    }

    // Asset `bem` to branch 2, cost centre 31, location 15 on 10/12/2025.
    static TParametrosMov Transferencia(const QString &bem, const QString &conta = QString(),
                                        const QString &estab = QStringLiteral("2"),
                                        const QString &centro = QStringLiteral("31"),
                                        const QString &local = QStringLiteral("15"))
    {
        // The order of the pairs is relied upon: the third pair is pDataTransferencia, which later
        // cases replace through p[2] to move the date. An empty account is passed on as an empty
        // string.
        return {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", bem),
                P("pDataTransferencia", QStringLiteral("10/12/2025")), P("pCodigoEstab", estab),
                P("pContaCTB", conta), P("pCodigoCentroCusto", centro), P("pCodigoLocalFisico", local)};
    }

    // Writes off with type 2 and summary "Perda". It returns the newest operation code as the code
    // of this write-off, which holds only if nothing else writes an operation between the run and
    // the query.
    static qint64 Baixar(qint64 bem, const QString &data, const QString &forma = QStringLiteral("1"),
                         const QString &quantidade = QString())
    {
        const auto r = Rodar("TVexaDPBaixarPatBem",
                             {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                              P("pTipoBaixa", QStringLiteral("2")), P("pDataBaixa", data), P("pBaixa", forma),
                              P("pQuantidade", quantidade), P("pSumaria", QStringLiteral("Perda"))});
        // EXPECT rather than ASSERT: a failed write-off is reported, but the newest code is still
        // returned and the test goes on.
        EXPECT_EQ(r.Status, 0) << r.Mensagens.toStdString();
        return Valor("select max(CODIGOCONTROLEOPERACAO) from PATCONTROLEOPERACAO").toLongLong();
    }

    static Nprocesso::TExecucaoPorNome CancelarBaixa(qint64 bem, qint64 operacao)
    {
        // The operation code goes in pCodigoControleBaixa; the tests vary the asset and the code
        // independently to reach the asset-mismatch refusal.
        return Rodar("TVexaDPCancelarBaixaPatBem",
                     {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                      P("pCodigoControleBaixa", QString::number(operacao))});
    }

    // Asset 900: nothing hangs on it.
    static void BemSemAlocacao()
    {
        // Asset 900 has no allocation row, so any transfer of it is refused with "O bem não possui
        // alocação para transferir".
        TBemTeste(900, {{"DATAAQUISICAO", D(1, 1, 2025)}, {"DATAINCORPORACAO", D(1, 1, 2025)}, {"QUANTIDADE", 1},
                        {"VALOR", 100}, {"DESCRISAO", QStringLiteral("Sem alocação")}});
    }

    // The process by name, run to its end in a session of its own on another thread.
    Nprocesso::TExecucaoPorNome EmOutraSessao(const char *classe, const TParametrosMov &p) const
    {
        // Default-constructed here and filled by the thread, which writes it through the lambda's
        // reference capture.
        Nprocesso::TExecucaoPorNome r;
        std::thread([&] {
            // The new connection is made current only inside that thread, so the process runs and
            // commits apart from the test's own session.
            auto conexao = NovaConexao();
            conexao->TornarAtualNestaThread();
            r = Rodar(classe, p);
        }).join();
        // join has already returned, so the thread's write to r is complete before r is read.
        return r;
    }

    // Every row a movement or its cancellation writes.
    static QString Estado()
    {
        // Dumps all rows of the eleven tables, each in a fixed order and separated by "--". Two
        // equal snapshots therefore show that no row changed in any of them.
        QStringList partes;
        for (const char *tabela :
             {"PATBEM order by 1", "PATBEMCONTACONTABIL order by 1", "PATCFGBEM order by 1",
              "PATENCCONTACONTABIL order by 1", "PATBAIXABEMCONTACONTABIL order by 1",
              "PATTRANSFBEMCONTACONTABIL order by 1", "PATAGLUTINACAO order by 1",
              "PATAGLUTINACAOORIGEM order by 1, 2, 3", "PATCONTROLEOPERACAO order by 1", "PATCFGDACON order by 1, 2",
              "PATCREDITODACON order by 1, 2, 3, 4"})
            partes << Linhas(QStringLiteral("select * from %1").arg(QLatin1String(tabela)));
        return partes.join(QStringLiteral("\n--\n"));
    }

    // Posts one whole month for a branch. For example, D(1, 2, 2026) gives a start of 2026-02-01,
    // addMonths(1) gives 2026-03-01, and addDays(-1) ends the month at 2026-02-28.
    static void PeriodoContabilizado(int estab, const QDate &inicio)
    {
        Inserir("PATPERIODOCONTABILIZADO", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", estab}, {"DATAINICIAL", inicio},
                                            {"DATAFINAL", inicio.addMonths(1).addDays(-1)}, {"CODIGOUSUARIO", 1},
                                            {"DATAHORAUSUARIO", DH(1, 1, 2026)}});
    }
};

} // namespace

TEST_F(MovimentosBem, TransferenciaRecusadaNaValidacao)
{
    BemSemAlocacao();
    struct Caso {
        const char *nome;
        TParametrosMov parametros;
        QString mensagem;
    } casos[] = {
        {"same place", Transferencia("15", "204", "1", "13", "5"),
         "Não é possível transferir, o bem já se encontra nos locais informados."},
        {"same place, account empty", Transferencia("15", "", "1", "13", "5"),
         "Não é possível transferir, o bem já se encontra nos locais informados."},
        {"synthetic account", Transferencia("15", "13"),
         "Conta contábil inválida!\n\rA conta contábil informada deve ser do tipo analítica!"},
        {"unknown account", Transferencia("15", "999999"),
         "Conta contábil inválida!\n\rA conta contábil informada deve ser do tipo analítica!"},
        {"no allocation", Transferencia("900"), "O bem não possui alocação para transferir."},
    };
    // Messages are checked with contains because the process adds other lines around the refusal.
    for (const Caso &c : casos) {
        const auto r = Rodar("TVexaDPTransferirPatBem", c.parametros);
        EXPECT_EQ(r.Status, 1) << c.nome;
        EXPECT_TRUE(r.Mensagens.contains(c.mensagem)) << c.nome << ": " << r.Mensagens.toStdString() << r.Erro.toStdString();
    }
    // Only the demo's single transfer row remains: none of the five refused runs wrote one.
    EXPECT_EQ(Valor("select count(*) from PATTRANSFBEMCONTACONTABIL").toInt(), 1);
}

TEST_F(MovimentosBem, TransferenciaEmLoteSegueApesarDeUmBemRecusado)
{
    BemSemAlocacao();
    // Asset 900 sits between two assets that can move, which shows that a refusal in the middle
    // does not stop the batch.
    TParametrosMov p = Transferencia("15;900;12");
    const auto r = Rodar("TVexaDPTransferirPatBemLote", p);
    // The batch still returns status 1 and skips its "Processo finalizado." line when one asset is
    // refused.
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("Encontrado problema ao fazer a transferência do Bem: 900.  "
                                                    "Mensagem Original: O bem não possui alocação para transferir.")))
        << r.Mensagens.toStdString();
    EXPECT_FALSE(r.Mensagens.contains(QStringLiteral("Processo finalizado.")));
    // Both moved assets get a new allocation starting 2025-12-11, the day after the transfer date
    // of 10/12/2025.
    EXPECT_EQ(Linhas("select CODIGOBEM, CODIGOESTAB, DATAINICIAL from PATBEMCONTACONTABIL where CODIGOORIGEM is not null "
                     "and CODIGOBEM in (12, 15) order by CODIGOBEM"),
              "12|2|2025-12-11\n15|2|2025-12-11");

    // Asset 10 goes to cost centre 31 and location 15 within branch 1; it moves cleanly, so the
    // batch reports status 0.
    const auto ok = Rodar("TVexaDPTransferirPatBemLote", Transferencia("10", QString(), "1", "31", "15"));
    EXPECT_EQ(ok.Status, 0) << ok.Mensagens.toStdString();
    EXPECT_TRUE(ok.Mensagens.contains(QStringLiteral("Processo finalizado.")));
    // The batch tells its outcome once; the single transfer, run by itself, tells its own.
    EXPECT_FALSE(ok.Mensagens.contains(QStringLiteral("Bens transferidos")));
    const auto um = Rodar("TVexaDPTransferirPatBem", Transferencia("14"));
    EXPECT_EQ(um.Status, 0) << um.Mensagens.toStdString();
    EXPECT_TRUE(um.Mensagens.contains(QStringLiteral("Transferido com sucesso.")) &&
                um.Mensagens.contains(QStringLiteral("Bens transferidos: 1")))
        << um.Mensagens.toStdString();
}

// Each movement's success names the asset it touched as the reports show it
// (number, addition, description) beside the code it was given: the code of
// asset 950 is not its number 77.
TEST_F(MovimentosBem, CadaMovimentoNomeiaOBemQueAlterou)
{
    // Asset code 950 with number 77, so that a message naming the code instead of the number would
    // not match bem950.
    const TBemTeste bem(950, {{"NUMEROBEM", 77}, {"DATAAQUISICAO", D(1, 1, 2025)}, {"DATAINCORPORACAO", D(1, 1, 2025)},
                              {"QUANTIDADE", 2}, {"VALOR", 1000}, {"DESCRISAO", QStringLiteral("Empilhadeira elétrica")}});
    bem.Alocacao(9501, {{"CODIGOESTAB", 1}, {"CONTACTB", 204}, {"CODIGOCENTROCUSTO", 13}, {"CODIGOLOCALFISICO", 5},
                        {"QUANTIDADE", 2}, {"VALOR", 1000}, {"VALORSOCIETARIO", 1000}});
    // Two book settings: type 1 with a 10% charge and type 2 with a corporate value and a useful
    // life of 100. Their keys come from the sequence.
    bem.Livro(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOCFGBEM")),
              {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}, {"PERCENTUALENCARGO", 10}, {"CONTACTBENCARGO", 501}});
    bem.Livro(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOCFGBEM")),
              {{"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", 1}, {"VALORSOCIETARIO", 1000}, {"VIDAUTIL", 100},
               {"CONTACTBENCARGO", 501}});
    {
        // Charges are regenerated and committed before any movement, so the first process finds
        // the asset with its charges in place.
        TnTransacao t;
        TVexaServicos::RegerarEncargos(950, QDate());
        t.Commit();
    }
    const QString bem950 = QStringLiteral("Bem: código 950, número 77, adição 0 - Empilhadeira elétrica");
    const QString empresa = QStringLiteral("1"), codigo = QStringLiteral("950");
    // Both read the newest code only when called. The cancellation cases call them while building
    // their parameters, right after the case before has written that code.
    const auto operacao = [] { return Valor("select max(CODIGOCONTROLEOPERACAO) from PATCONTROLEOPERACAO").toString(); };
    const auto alteracao = [] { return Valor("select max(CODIGOREAVALIACAO) from PATREAVALIACAO").toString(); };
    TParametrosMov transferencia = Transferencia(codigo);
    // Replaces the transfer date, the third pair, with 10/09/2025.
    transferencia[2] = P("pDataTransferencia", QStringLiteral("10/09/2025"));
    // In this order: each undoes the one before, so that the next finds the asset free.
    const struct {
        const char *classe;
        // A function instead of a value, so that codes written by earlier cases are read only when
        // the case runs.
        std::function<TParametrosMov()> parametros;
        const char *sucesso;
    } casos[] = {
        {"TVexaDPCustoAtribuido",
         [&] {
             return TParametrosMov{P("pCodigoEmpresa", empresa), P("pCodigoBem", codigo),
                                   P("pDataReavaliacao", QStringLiteral("07/2025")),
                                   P("pValorResidual", QStringLiteral("100")), P("pVidaUtil", QStringLiteral("90"))};
         },
         "Operação realizada com Sucesso"},
        {"TVexaDPCancelarCustoAtribuido",
         [&] {
             return TParametrosMov{P("pCodigoEmpresa", empresa), P("pCodigoBem", codigo),
                                   P("pCodigoReavaliacao", alteracao())};
         },
         "Cancelado com Sucesso"},
        {"TVexaDPAlterarQuantidadeBem",
         [&] {
             return TParametrosMov{P("pCodigoEmpresa", empresa), P("pCodigoBem", codigo),
                                   P("pQuantidade", QStringLiteral("3"))};
         },
         "Quantidade alterada com sucesso para 3,00"},
        {"TVexaDPTransferirPatBem", [&] { return transferencia; }, "Transferido com sucesso."},
        {"TVexaDPCancelarTransferenciaPatBem",
         [&] {
             return TParametrosMov{P("pCodigoEmpresa", empresa), P("pCodigoBem", codigo),
                                   P("pCodigoControleBaixa", operacao())};
         },
         "Cancelado com sucesso!"},
        {"TVexaDPBaixarPatBem",
         [&] {
             return TParametrosMov{P("pCodigoEmpresa", empresa), P("pCodigoBem", codigo),
                                   P("pTipoBaixa", QStringLiteral("2")), P("pDataBaixa", QStringLiteral("20/02/2026")),
                                   P("pBaixa", QStringLiteral("1")), P("pSumaria", QStringLiteral("Perda"))};
         },
         "Baixa realizada com sucesso!"},
        {"TVexaDPCancelarBaixaPatBem",
         [&] {
             return TParametrosMov{P("pCodigoEmpresa", empresa), P("pCodigoBem", codigo),
                                   P("pCodigoControleBaixa", operacao())};
         },
         "Baixa cancelada com sucesso!"},
    };
    for (const auto &c : casos) {
        const auto r = Rodar(c.classe, c.parametros());
        EXPECT_EQ(r.Status, 0) << c.classe << ": " << r.Erro.toStdString() << r.Mensagens.toStdString();
        // The asset after the process's own success text.
        const qsizetype sucesso = r.Mensagens.indexOf(QString::fromUtf8(c.sucesso));
        EXPECT_GE(sucesso, 0) << c.classe << ": " << r.Mensagens.toStdString();
        // The asset line must appear after the success text, not only somewhere in the messages:
        // indexOf starts its search at the success position.
        EXPECT_GT(r.Mensagens.indexOf(bem950, sucesso), sucesso) << c.classe << ": " << r.Mensagens.toStdString();
    }
}

// The single transfer reports what the transfer operation refuses without
// raising it: the batch counts only the assets whose transfer was written.
TEST_F(MovimentosBem, LoteNaoContaOBemCujaTransferenciaFoiRecusada)
{
    TParametrosMov p = Transferencia("10", QString(), "1", "31", "15");
    // A date of 01/01/2000 makes the transfer itself refuse asset 10, after the single transfer's
    // own checks have passed.
    p[2] = P("pDataTransferencia", QStringLiteral("01/01/2000"));
    const auto r = Rodar("TVexaDPTransferirPatBemLote", p);
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("Erro ao transferir o bem 10: "))) << r.Mensagens.toStdString();
    // Asset 10 is both the first and the last asset of the lot, and nothing was written.
    EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("Lote sem gravação: bens 10 a 10 (nenhum bem transferido).")))
        << r.Mensagens.toStdString();
    EXPECT_FALSE(r.Mensagens.contains(QStringLiteral("Processo finalizado."))) << r.Mensagens.toStdString();
    // The refused asset left no transfer row beyond the demo's one.
    EXPECT_EQ(Valor("select count(*) from PATTRANSFBEMCONTACONTABIL").toInt(), 1);
}

// The destination's lookups, single and batch, offer only the analytic rows
// the transfer accepts; the demo's charts hold synthetic ones too.
TEST_F(MovimentosBem, DestinoOfereceSoLinhasAnaliticas)
{
    const struct {
        const char *Alias, *Tipo;
    } casos[] = {{"pContaCTB", "TIPOCONTA"}, {"pCodigoCentroCusto", "TIPOCENTROCUSTO"},
                 {"pCodigoLocalFisico", "TIPOLOCALFISICO"}};
    for (const char *classe : {"TVexaDPTransferirPatBem", "TVexaDPTransferirPatBemLote"}) {
        TnDMPtr dm = Nutilform::CriarDMNovo(QLatin1String(classe));
        TnPowerParam *painel = static_cast<TnDMPowerParam *>(dm.get())->npqPowerParam;
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(classe) + " " + c.Alias);
            TnPowerParamItem *item = painel->Find(QLatin1String(c.Alias));
            ASSERT_NE(item, nullptr);
            const TnEntradaDicionario *e = Nutildicionario::Entrada(item->Dicionario);
            ASSERT_NE(e, nullptr);
            // The lookup module may already be open when it is obtained, so it is opened only when
            // its dataset is inactive.
            auto *lookup = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(e->ClasseLookup));
            ASSERT_NE(lookup, nullptr);
            if (!lookup->nClientDataSet()->Active())
                lookup->Abrir();
            TnClientDataSet *ds = lookup->nClientDataSet();
            auto tipos = [&] {
                QStringList t;
                for (ds->First(); !ds->Eof(); ds->Next())
                    t << ds->FieldByName(QLatin1String(c.Tipo))->AsString();
                t.removeDuplicates();
                t.sort();
                return t.join(QLatin1Char(','));
            };
            // Without a filter the demo's rows hold types 1 and 2. After the item's lookup filter,
            // only type 2 remains, the one the transfer accepts.
            EXPECT_EQ(tipos(), QStringLiteral("1,2"));
            item->AplicarFiltroLookup(ds);
            EXPECT_EQ(tipos(), QStringLiteral("2"));
            // Switches the filter off again, so that no later use of the dataset inherits it.
            ds->SetFiltered(false);
        }
    }
    // Frees every module, including the lookups obtained above that dm does not hold.
    Nutilform::DestruirTodosDM();
}

// A batch run again after a stop: the assets moved before are notices, the
// others move; each lot written says so.
TEST_F(MovimentosBem, LoteRetomadoAvisaOsBensJaTransferidos)
{
    const auto primeira = Rodar("TVexaDPTransferirPatBemLote", Transferencia("10;12", QString(), "1", "31", "15"));
    EXPECT_EQ(primeira.Status, 0) << primeira.Mensagens.toStdString();
    // Rerun after 10 and 12 were moved: they become notices and only asset 14 is moved.
    const auto retomada = Rodar("TVexaDPTransferirPatBemLote", Transferencia("10;12;14", QString(), "1", "31", "15"));
    EXPECT_EQ(retomada.Status, 0) << retomada.Mensagens.toStdString();
    for (const char *bem : {"10", "12"})
        EXPECT_TRUE(retomada.Mensagens.contains(
            QStringLiteral("O bem %1 já se encontra nos locais informados: não foi transferido.").arg(QLatin1String(bem))))
            << retomada.Mensagens.toStdString();
    // The lot counts the assets it moved, not the ones it passed over.
    EXPECT_TRUE(primeira.Mensagens.contains(QStringLiteral("Lote gravado: bens 10 a 12 (2).")))
        << primeira.Mensagens.toStdString();
    // The lot spans assets 10 to 14, but its count is 1, the number actually moved.
    EXPECT_TRUE(retomada.Mensagens.contains(QStringLiteral("Lote gravado: bens 10 a 14 (1).")))
        << retomada.Mensagens.toStdString();
    EXPECT_TRUE(retomada.Mensagens.contains(QStringLiteral("Processo finalizado.")));
    // A third identical run moves nothing, so the lot is reported as not written.
    const auto nada = Rodar("TVexaDPTransferirPatBemLote", Transferencia("10;12;14", QString(), "1", "31", "15"));
    EXPECT_TRUE(nada.Mensagens.contains(QStringLiteral("Lote sem gravação: bens 10 a 14 (nenhum bem transferido).")))
        << nada.Mensagens.toStdString();
    // All three assets end with exactly one open allocation in cost centre 31.
    EXPECT_EQ(Valor("select count(distinct CODIGOBEM) from PATBEMCONTACONTABIL where CODIGOBEM in (10, 12, 14) "
                    "and CODIGOCENTROCUSTO = 31 "
                    "and DATAFINAL is null").toInt(),
              3);
}

// What movements leave for the assets (a list of codes): allocations and
// transfer rows without their generated keys, charges, credits and the assets'
// state.
QString RastroDosBens(const QString &bens)
{
    // Spliced into each query as " in (...) ", so bens must be a comma-separated list of numeric
    // asset codes.
    const QString em = QStringLiteral(" in (") + bens + QStringLiteral(") ");
    // The six result sets are joined with no separator, and each has a full ORDER BY. The same
    // data then always yields the same string.
    return Linhas("select CODIGOBEM, CODIGOORIGEM, CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, "
                  "DATAINICIAL, DATAFINAL, QUANTIDADE, VALOR, VALORSOCIETARIO from PATBEMCONTACONTABIL "
                  "where CODIGOBEM" + em + "order by 1, 2, 7, 3, 4, 5, 6")
           + Linhas("select A.CODIGOBEM, T.CODIGOBEMCONTACONTABIL, T.DATATRANSF, T.QUANTIDADE, T.VALOR, T.CONTACTB, "
                    "T.CODIGOCENTROCUSTO, T.CODIGOLOCALFISICO from PATTRANSFBEMCONTACONTABIL T join PATBEMCONTACONTABIL A "
                    "on A.CODIGOBEMCONTACONTABIL = T.CODIGOBEMCONTACONTABIL where A.CODIGOBEM" + em + "order by 1, 2, 3")
           + Linhas("select A.CODIGOBEM, B.CODIGOBEMCONTACONTABIL, B.DATABAIXA, B.QUANTIDADE, B.VALOR, B.TIPOBAIXA, "
                    "B.SUMARIABAIXA from PATBAIXABEMCONTACONTABIL B join PATBEMCONTACONTABIL A "
                    "on A.CODIGOBEMCONTACONTABIL = B.CODIGOBEMCONTACONTABIL where A.CODIGOBEM" + em + "order by 1, 2, 3")
           + Linhas("select CODIGOBEM, CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, DATAINICIAL, "
                    "DATAFINAL, TIPOENCARGO, TIPODEPRECIACAO, TIPOCONFIGURACAO, VALOR from PATENCCONTACONTABIL "
                    "where CODIGOBEM" + em + "order by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11")
           + Linhas("select CODIGOBEM, SEQ, CODIGOESTAB, PARCELA, PERIODO, VALOROPERACAO, QUOTAMENSAL, VALORPIS, "
                    "VALORCOFINS from PATCREDITODACON where CODIGOBEM" + em + "order by 1, 2, 4, 3")
           + Linhas("select CODIGOBEM, SITUACAO, DATASITUACAO, DATAFINALDEPRFISCAL, DATAFINALDEPRSOCIETARIA "
                    "from PATBEM where CODIGOBEM" + em + "order by 1");
}

// The batch and the queue regenerate the charges and credits of many assets at
// once: each asset ends as if it had been moved alone, and an asset whose
// regeneration fails is reported and left as it was while the others move.
TEST_F(MovimentosBem, LoteEFilaDeixamOsBensComoUmMovimentoPorVez)
{
    BemSemAlocacao();
    // Asset 15's schedule never reaches its base: its charges cannot be regenerated.
    Sql("update PATCFGBEM set PERCENTUALENCARGO = 0.05 where CODIGOBEM = 15 and TIPODEPRECIACAO = 1");
    const QString bens = QStringLiteral("1, 12, 15, 900, 10");
    const QString falhaDe15 = QStringLiteral("Erro ao transferir o bem 15: O cronograma de depreciação do bem 15");

    // One asset at a time, undone.
    QString umPorVez;
    {
        // The single transfers run inside a transaction that is rolled back, so their trace is
        // recorded and the data is left as before for the batch.
        TnTransacao t;
        for (const char *bem : {"1", "12", "15", "900", "10"})
            Rodar("TVexaDPTransferirPatBem", Transferencia(QLatin1String(bem)));
        umPorVez = RastroDosBens(bens);
        t.RollBack();
    }
    const auto lote = Rodar("TVexaDPTransferirPatBemLote", Transferencia("1;12;15;900;10"));
    EXPECT_EQ(lote.Status, 1);
    const QString mensagens = lote.Mensagens;
    EXPECT_TRUE(mensagens.contains(falhaDe15)) << mensagens.toStdString();
    EXPECT_TRUE(mensagens.contains(QStringLiteral("Encontrado problema ao fazer a transferência do Bem: 900.  "
                                                  "Mensagem Original: O bem não possui alocação para transferir.")));
    // In the order of the assets.
    EXPECT_LT(mensagens.indexOf(falhaDe15), mensagens.indexOf(QStringLiteral("Bem: 900.")));
    // The batch leaves the same rows as five single transfers, including asset 15 left untouched.
    EXPECT_EQ(RastroDosBens(bens), umPorVez);
    // New allocations, those with CODIGOORIGEM set, of assets 1, 12 and 10, starting 11/12/2025.
    EXPECT_EQ(Valor("select count(*) from PATBEMCONTACONTABIL where CODIGOORIGEM is not null and CODIGOBEM in (1, 12, 10) "
                    "and DATAINICIAL = :D", {D(11, 12, 2025)}).toInt(), 4);

    // The queue: a write-off of asset 9, transfers of 15 (which fails) and 12 in another month.
    Sql("update MOVTO_IMOB_OSTRANE set SIT = 1");
    // Each tuple is id, request type, day, month, asset and destination branch. The number and
    // addition are copied from the asset's PATBEM row.
    for (const auto &[id, tipo, dia, mes, bem, estab] :
         {std::tuple{11, 2, 17, 3, 9, 2}, {12, 1, 5, 2, 15, 2}, {13, 1, 5, 2, 12, 1}})
        Sql("insert into MOVTO_IMOB_OSTRANE (MOVIMOBOST_ID, TP_REQ, DT, CD_UNID_DEST, CD_TPCENTATIV_DEST, CD_AREA_DEST, "
            "DESCR, NRO_IMOB, ADICAO_IMOB, SIT) select :ID, :TIPO, :DT, :ESTAB, '31', '15', 'Pedido', NUMEROBEM, "
            "ADICAO, 0 from PATBEM where CODIGOBEM = :BEM",
            {id, tipo, D(dia, mes, 2026), estab, bem});
    const QString daFila = QStringLiteral("9, 12, 15");
    QString pedidoAPedido;
    {
        TnTransacao t;
        // The write-off is dated 01/03/2026 although its request is dated 17 March, matching what
        // the queue writes for asset 9 in FilaDoParceiro.
        Rodar("TVexaDPBaixarPatBem", {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QStringLiteral("9")),
                                      P("pTipoBaixa", QStringLiteral("2")), P("pDataBaixa", QStringLiteral("01/03/2026")),
                                      P("pSumaria", QStringLiteral("Baixa referente ao Bem: Pedido")),
                                      P("pChaveLctoFisSai", QStringLiteral("-1"))});
        for (const auto &[bem, estab] : {std::pair{"15", "2"}, {"12", "1"}}) {
            TParametrosMov p = Transferencia(QLatin1String(bem), QString(), QLatin1String(estab));
            // Both transfers are dated 01/02/2026 while their requests are dated 5 February.
            p[2] = P("pDataTransferencia", QStringLiteral("01/02/2026"));
            Rodar("TVexaDPTransferirPatBem", p);
        }
        pedidoAPedido = RastroDosBens(daFila);
        t.RollBack();
    }
    // Requests of types 1 and 2 are read from the queue, in a single run.
    const auto fila = Rodar("TVexaTransfBaixaBemVandra", {P("pCodigoEmpresa", QStringLiteral("1")),
                                                          P("pTipoRequisicao", QStringLiteral("1;2"))});
    EXPECT_EQ(fila.Status, 1);
    EXPECT_TRUE(fila.Mensagens.contains(QStringLiteral("Encontrado Problema ao Fazer a Integração do Bem: 15! ")))
        << fila.Mensagens.toStdString();
    EXPECT_EQ(RastroDosBens(daFila), pedidoAPedido);
    // Requests 11 and 13 are marked done; request 12, asset 15's transfer, stays at 0.
    EXPECT_EQ(Linhas("select MOVIMOBOST_ID, SIT from MOVTO_IMOB_OSTRANE where MOVIMOBOST_ID > 10 order by 1"),
              "11|1\n12|0\n13|1")
        << fila.Mensagens.toStdString();
}

TEST_F(MovimentosBem, CancelamentoDeBaixaVerificaOBemEOsPeriodos)
{
    // A baseline count, since the demo already holds write-offs.
    const int baixas = Valor("select count(*) from PATBAIXABEMCONTACONTABIL").toInt();
    // Another asset's operation.
    auto r = CancelarBaixa(29, 101);
    EXPECT_TRUE(r.Mensagens.contains(
        QStringLiteral("O código da baixa selecionado não corresponde a uma baixa do Bem Selecionado!")));

    // Two write-offs of one day: the later goes first.
    const qint64 primeira = Baixar(11, QStringLiteral("20/02/2026"), QStringLiteral("2"), QStringLiteral("1"));
    const qint64 segunda = Baixar(11, QStringLiteral("20/02/2026"), QStringLiteral("2"), QStringLiteral("1"));
    // The first of two write-offs on the same day counts as followed by a later movement, so only
    // the second can be cancelled first.
    r = CancelarBaixa(11, primeira);
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(r.Mensagens.contains(
        QStringLiteral("Não é possivel cancelar a baixa pois o bem possui movimentação após a mesma.")));
    r = CancelarBaixa(11, segunda);
    EXPECT_EQ(r.Status, 0) << r.Mensagens.toStdString();
    EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("Baixa cancelada com sucesso!")));

    // A write-off of December, made before any month is posted.
    const qint64 dezembro = Baixar(9, QStringLiteral("20/12/2025"));

    // A posted month after the write-off in the branch of the newest allocation.
    PeriodoContabilizado(1, D(1, 3, 2026));
    // The first write-off, dated 20/02/2026, falls before the posted March.
    r = CancelarBaixa(11, primeira);
    EXPECT_TRUE(r.Mensagens.contains(QStringLiteral(
        "Não é possível cancelar baixar o bem pois existem períodos contabilizados após a data da baixa!")))
        << r.Mensagens.toStdString();

    // The item model's calculated January 2026 follows the write-off of December.
    r = CancelarBaixa(9, dezembro);
    EXPECT_TRUE(r.Mensagens.contains(
        QStringLiteral("Não é possível cancelar a baixa pois existem períodos apurados após a data da mesma!")));
    // The first write-off of February and December's stay.
    EXPECT_EQ(Valor("select count(*) from PATBAIXABEMCONTACONTABIL").toInt(), baixas + 2);
}

// A write-off and its cancellation follow one rule on posted months: a date
// inside a posted month (its last day included) is refused by the write-off;
// a date after it is written off and cancelled.
TEST_F(MovimentosBem, BaixaECancelamentoConcordamNoMesContabilizado)
{
    PeriodoContabilizado(1, D(1, 2, 2026));
    const int baixas = Valor("select count(*) from PATBAIXABEMCONTACONTABIL").toInt();
    // The first and the last day of the posted February are both refused.
    for (const char *data : {"01/02/2026", "28/02/2026"}) {
        const auto r = Rodar("TVexaDPBaixarPatBem",
                             {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QStringLiteral("11")),
                              P("pTipoBaixa", QStringLiteral("2")), P("pDataBaixa", QLatin1String(data)),
                              P("pBaixa", QStringLiteral("1")), P("pSumaria", QStringLiteral("Perda"))});
        EXPECT_EQ(r.Status, 1) << data;
        EXPECT_TRUE(r.Mensagens.contains(QStringLiteral(
            "Não é possível realizar a baixa pois existem períodos contabilizados na data da baixa ou após a mesma!")))
            << data << r.Mensagens.toStdString();
        EXPECT_EQ(Valor("select count(*) from PATBAIXABEMCONTACONTABIL").toInt(), baixas) << data;
    }
    // 1 March lies after the posted February, so the write-off goes through and its cancellation
    // is also allowed.
    const qint64 marco = Baixar(11, QStringLiteral("01/03/2026"));
    const auto r = CancelarBaixa(11, marco);
    EXPECT_EQ(r.Status, 0) << r.Mensagens.toStdString();
    EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("Baixa cancelada com sucesso!")));
    // Back to the baseline count: the refused dates wrote nothing and the March write-off was
    // cancelled.
    EXPECT_EQ(Valor("select count(*) from PATBAIXABEMCONTACONTABIL").toInt(), baixas);
}

TEST_F(MovimentosBem, CancelamentoDeTransferencia)
{
    const TParametrosMov p{P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QStringLiteral("29")),
                           P("pCodigoControleBaixa", QStringLiteral("102"))};
    PeriodoContabilizado(1, D(1, 12, 2025));   // the branch the forklift left
    PeriodoContabilizado(2, D(1, 12, 2025));
    // Transfer 102 of asset 29 follows posted December in both branches, so it is refused.
    auto r = Rodar("TVexaDPCancelarTransferenciaPatBem", p);
    EXPECT_TRUE(r.Mensagens.contains(QStringLiteral(
        "Não é possível cancelar a transferência pois existem contabilizações após a data da mesma!")))
        << r.Mensagens.toStdString();
    // A number no transfer holds is named, whatever the posted months.
    const QString antes = Estado();
    const auto desconhecida = Rodar("TVexaDPCancelarTransferenciaPatBem",
                                    {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QStringLiteral("29")),
                                     P("pCodigoControleBaixa", QStringLiteral("987654"))});
    EXPECT_EQ(desconhecida.Status, 1);
    EXPECT_TRUE(desconhecida.Mensagens.contains(QStringLiteral("A transferência 987654 informada não foi encontrada!")))
        << desconhecida.Mensagens.toStdString();
    EXPECT_EQ(Estado(), antes);
    // Removes December from both branches at once, so the real cancellation below is not refused
    // for posted months.
    Sql("delete from PATPERIODOCONTABILIZADO where DATAINICIAL = :D", {D(1, 12, 2025)});

    // Another asset's transfer: the services refuse it.
    r = Rodar("TVexaDPCancelarTransferenciaPatBem",
              {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QStringLiteral("28")),
               P("pCodigoControleBaixa", QStringLiteral("102"))});
    // Transfer 102 belongs to asset 29, not to asset 28.
    EXPECT_TRUE(r.Mensagens.contains(
        QStringLiteral("Erro ao cancelar transferência:A transferência informada não pertence ao bem!")));

    r = Rodar("TVexaDPCancelarTransferenciaPatBem", p);
    EXPECT_EQ(r.Status, 0) << r.Mensagens.toStdString();
    EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("Cancelado com sucesso!")));
    // Allocation 107 is open again once its transfer has been cancelled.
    EXPECT_EQ(Linhas("select CODIGOBEMCONTACONTABIL, DATAFINAL from PATBEMCONTACONTABIL where CODIGOBEM = 29"),
              "107|null");

    // Cancelled already: named as not found, nothing changed.
    PeriodoContabilizado(1, D(1, 12, 2025));
    const QString cancelada = Estado();
    r = Rodar("TVexaDPCancelarTransferenciaPatBem", p);
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("A transferência 102 informada não foi encontrada!")))
        << r.Mensagens.toStdString();
    EXPECT_EQ(Estado(), cancelada);
}

// A movement of the asset committed by another session after a cancellation's
// checks passed is seen by the cancellation under the company's charge lock:
// it is refused and every table stays as the other session left it.
TEST_F(MovimentosBem, CancelamentoRecusaMovimentoGravadoAposAVerificacao)
{
    const qint64 baixa = Baixar(11, QStringLiteral("20/02/2026"));
    // Merge codes count up from 9901, one per call, so every insert has a key of its own.
    qint64 aglutinacao = 9900;
    const auto aglutinar = [&](qint64 bem) {
        // Committed through a separate connection, dated 2026-03-15, after both the transfer and
        // the 20/02/2026 write-off it must follow.
        NovaConexao()->Executar(
            QStringLiteral("insert into PATAGLUTINACAO (CODIGOAGLUTINACAO, CODIGOBEM, CODIGOBEMAGLUTINADO, "
                           "DATAAGLUTINACAO) values (%1, %2, 28, '2026-03-15')")
                .arg(++aglutinacao)
                .arg(bem));
    };
    const auto operacao = [](qint64 bem, qint64 codigo) {
        // Builds the parameters shared by both cancellations: company, asset and operation code.
        return TParametrosMov{P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                              P("pCodigoControleBaixa", QString::number(codigo))};
    };
    const struct {
        const char *Classe;
        TParametrosMov Parametros;
        std::function<void()> OutraSessao;
        QString Mensagem;
    } casos[] = {
        {"TVexaDPCancelarTransferenciaPatBem", operacao(29, 102), [&] { aglutinar(29); },
         "Erro ao cancelar transferência:Não é possivel cancelar a transferência pois o bem possui movimentação "
         "após a mesma."},
        {"TVexaDPCancelarBaixaPatBem", operacao(11, baixa), [&] { aglutinar(11); },
         "Erro ao cancelar a baixa: Não é possivel cancelar a baixa pois o bem possui movimentação após a mesma."},
        // The demo's merged asset sold whole by a session of its own.
        {"TVexaDPCancelarAglutinacaoBem",
         {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QStringLiteral("32"))},
         [&] {
             const auto venda = EmOutraSessao("TVexaDPBaixarPatBem",
                                              {P("pCodigoEmpresa", QStringLiteral("1")),
                                               P("pCodigoBem", QStringLiteral("32")),
                                               P("pTipoBaixa", QStringLiteral("3")),
                                               P("pDataBaixa", QStringLiteral("20/02/2026")),
                                               P("pBaixa", QStringLiteral("1")), P("pSumaria", QStringLiteral("Venda"))});
             ASSERT_EQ(venda.Status, 0) << venda.Mensagens.toStdString();
         },
         "Problema ao cancelar aglutinação! Mensagem original: Não é possível cancelar a aglutinação pois o Bem já "
         "foi vendido totalmente!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Classe);
        // The merge's cancellation asks before it writes: "Sim" under the job executor.
        Nmodos::TnGuardaModos modos;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        TnDMPtr dm = Nutilform::CriarDMNovo(QLatin1String(c.Classe));
        auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
        for (const auto &[alias, valor] : c.Parametros)
            p->Param(alias)->SetAsString(valor);
        // The order is the point of the case: validation passes first, then the other session
        // commits its movement, then the run starts. The refusal must therefore come from the run
        // itself.
        p->ExecutarValidacao();
        c.OutraSessao();
        // Taken after the other session's write, so the comparison holds the cancellation alone to
        // changing nothing.
        const QString antes = Estado();
        p->Executar();
        EXPECT_TRUE(p->GetMsgTreeLista()->Texto().contains(c.Mensagem)) << p->GetMsgTreeLista()->Texto().toStdString();
        // Compared as std::string, so that gtest prints both snapshots when they differ.
        EXPECT_EQ(Estado().toStdString(), antes.toStdString());
    }
}

TEST_F(MovimentosBem, FilaDoParceiro)
{
    // Only type 2 requests, the write-offs, are taken; the pending transfer request is left alone.
    const TParametrosMov baixas{P("pCodigoEmpresa", QStringLiteral("1")), P("pTipoRequisicao", QStringLiteral("2"))};
    auto r = Rodar("TVexaTransfBaixaBemVandra", baixas);
    EXPECT_EQ(r.Status, 0) << r.Mensagens.toStdString();
    EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("A integração foi realizada com sucesso!")));
    // Dated 17 March, written off on the 1st; the transfer request stays pending.
    EXPECT_EQ(Linhas("select B.DATABAIXA, B.TIPOBAIXA, B.SUMARIABAIXA from PATBAIXABEMCONTACONTABIL B "
                     "join PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = B.CODIGOBEMCONTACONTABIL "
                     "where A.CODIGOBEM = 9"),
              "2026-03-01|2|Baixa referente ao Bem: Mesa de reunião danificada na mudança da sala de reuniões");
    // Request 1 is done, request 2 (a transfer) is still pending, and request 3, with no status,
    // is untouched.
    EXPECT_EQ(Linhas("select MOVIMOBOST_ID, SIT from MOVTO_IMOB_OSTRANE order by MOVIMOBOST_ID"), "1|1\n2|0\n3|null");

    // A failing request stays pending; a synthetic location refuses the transfer.
    Sql("update MOVTO_IMOB_OSTRANE set SIT = 0, CD_AREA_DEST = '1' where MOVIMOBOST_ID = 2");
    // A write-off request for asset number 12 with a 100-character description.
    Sql("insert into MOVTO_IMOB_OSTRANE (MOVIMOBOST_ID, TP_REQ, DT, DESCR, NRO_IMOB, ADICAO_IMOB, SIT) "
        "values (4, 2, :D, :T, 12, 0, 0)",
        {D(17, 3, 2026), QString(100, QLatin1Char('d'))});
    r = Rodar("TVexaTransfBaixaBemVandra", {P("pCodigoEmpresa", QStringLiteral("1")),
                                            P("pTipoRequisicao", QStringLiteral("1;2"))});
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("Encontrado Problema ao Fazer a Integração do Bem: 13! ")))
        << r.Mensagens.toStdString();
    EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("Os Bens Relacionados acima não foram integrados! Favor verificar.")));
    EXPECT_EQ(Linhas("select MOVIMOBOST_ID, SIT from MOVTO_IMOB_OSTRANE order by MOVIMOBOST_ID"),
              "1|1\n2|0\n3|null\n4|1");
    // The stored summary holds the 24-character prefix plus only the first 75 of the 100 d's, 99
    // characters in all.
    EXPECT_EQ(Valor("select max(SUMARIABAIXA) from PATBAIXABEMCONTACONTABIL where SUMARIABAIXA like 'Baixa ref%d'")
                  .toString(),
              QStringLiteral("Baixa referente ao Bem: ") + QString(75, QLatin1Char('d')));
    // The refused transfer request wrote no transfer row; only the demo's one remains.
    EXPECT_EQ(Valor("select count(*) from PATTRANSFBEMCONTACONTABIL").toInt(), 1);
}
