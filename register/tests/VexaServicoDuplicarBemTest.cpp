// "Duplicar Bem": the number of copies, the two dialogs and the writing of the
// new assets with every detail of the current one, under the company's
// numbering lock.

#include "Abort.h"
#include "EnErro.h"
#include "NbloqueioBem.h"
#include "Nutildb.h"
#include "SqlExecucao.h"
#include "TVexaCopiadorBem.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMConexao.h"
#include "TnUtilCFGPat.h"
#include "VexaServicoDuplicarBem_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using VexaTest::D;

namespace {

// Every test gets company 1 with a 2024 exercise and plates switched on, asset 40 in three
// additions with its details on code 400, and asset 94 as the company's highest number.
class DuplicarBem : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Executar("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, USACONTROLECHAPEIRA) "
                 "values (1, :I, :F, '1')",
                 {D(1, 1, 2024), D(31, 12, 2024)});
        // Refreshed after the insert so that the configuration row just written is reloaded before
        // the service reads it.
        ControlePat().Refresh();
        // Asset 40 with additions 0, 1 and 2; the highest number of the company is 94.
        const VexaTest::TBemTeste torno = Bem(400, 40, 0, "Torno 40/0", 1000, "A-40");
        // Code 400 gets two account allocations and one book row, which are among the details each
        // duplication must copy under new keys.
        torno.Alocacoes({"CODIGOBEMCONTACONTABIL", "CODIGOESTAB", "CONTACTB", "VALOR", "VALORSOCIETARIO"},
                        {{4000, 1, 1000, 500, 500}, {4001, 1, 1000, 500, 500}})
            .Livro(4100, {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}, {"VALORSOCIETARIO", 0},
                          {"PERCENTUALENCARGO", 10}, {"VIDAUTIL", 0}});
        // Three monthly charges run from February to April; for mes 2 the end date is 1 Feb plus
        // one month minus one day, which is 29 Feb 2024.
        for (int mes = 2; mes <= 4; ++mes)
            torno.Encargo(4200 + mes, {{"CODIGOESTAB", 1}, {"CONTACTB", 1000}, {"DATAINICIAL", D(1, mes, 2024)},
                                       {"DATAFINAL", D(1, mes, 2024).addMonths(1).addDays(-1)}, {"VALOR", 8.33},
                                       {"TIPOENCARGO", 1}, {"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}});
        // Additions 1 and 2 of number 40 carry no plate and no details.
        Bem(401, 40, 1, "Reforma 40/1", 200);
        Bem(402, 40, 2, "Motor 40/2", 300);
        // Number 94 makes the next free number 95.
        Bem(940, 94, 0, "Outro", 50);
        // One DACON configuration on 400, with two credit installments for the February and March
        // periods.
        Executar("insert into PATCFGDACON (CODIGOBEM, SEQ, TIPODACONCREDITO, DATAINICIAL, BASECALCULO, VALOROPERACAO, "
                 "TIPOAPURACAO, IDENTIFICACAOBEM, ORIGEMBEM, UTILIZACAOBEM) values (400, 1, 1, :D, 1, 1000, 1, 1, 0, 1)",
                 {D(1, 2, 2024)});
        for (int parcela = 1; parcela <= 2; ++parcela)
            Executar("insert into PATCREDITODACON (CODIGOBEM, SEQ, CODIGOESTAB, PARCELA, PERIODO, QUOTAMENSAL, "
                     "VALORPIS, VALORCOFINS, VALOROPERACAO, CDSITUATRIBUTPIS, CDSITUATRIBUTCOFINS) values (400, 1, 1, :P, :D, 20, 0.33, 1.52, 1000, 50, 50)",
                     {parcela, D(1, 1 + parcela, 2024)});
        // Documents 7 and 8 are linked to 400 with types 0 and 1; copies are expected to carry
        // only the type-0 link.
        Executar("insert into LCTODOCUMENTOFISCAL (CODIGODOCUMENTOFISCAL, CODIGOPESSOA, NUMERONF, ESPECIENF, DATALCTO, VALORCONTABIL, EMITENTENF) values "
                 "(7, 1, 10, 'NF', :D, 100, 'P'), (8, 1, 11, 'NF', :D, 100, 'P')",
                 {D(1, 2, 2024)});
        Executar("insert into PATBEMDOCUMENTOFISCAL (CODIGOBEM, CODIGODOCUMENTOFISCAL, TIPODOCUMENTO) values "
                 "(400, 7, 0), (400, 8, 1)");
        Executar("insert into PATBEMGRUPODETALHE (CODIGOBEM, CODIGODETALHE, VALOR) values (400, 1, 'Azul')");
    }

    static void Executar(const char *sql, const QVariantList &valores = {})
    {
        Nutildb::ExecutarSQLDireto(QString::fromUtf8(sql), valores);
    }
    // Returns the first column of the first row, or an invalid QVariant when the query returns no
    // rows.
    static QVariant Valor(const char *sql, const QVariantList &valores = {})
    {
        return Nutildb::ConsultarSQL(QString::fromUtf8(sql), valores).Linhas.value(0).value(0);
    }
    // The plate is set only when one is passed, so assets built without it keep a null
    // NUMEROCHAPEIRA, which NovosBens prints as '-'.
    static VexaTest::TBemTeste Bem(qint64 codigo, qint64 numero, int adicao, const char *descricao, double valor,
                                   const char *chapeira = nullptr)
    {
        VexaTest::TCampos campos{{"NUMEROBEM", numero}, {"ADICAO", adicao}, {"DATAAQUISICAO", D(1, 2, 2024)},
                                 {"DATAINCORPORACAO", D(1, 2, 2024)}, {"QUANTIDADE", 1}, {"VALOR", valor},
                                 {"DESCRISAO", QString::fromUtf8(descricao)}, {"SITUACAO", 0}};
        if (chapeira)
            campos.append({"NUMEROCHAPEIRA", QString::fromLatin1(chapeira)});
        return VexaTest::TBemTeste(codigo, campos);
    }

    // The copies asked for; the additions dialog unmarks addition 1; `lista`
    // looks at (or changes) the list of new assets before it is confirmed.
    void Roteiro(VexaTest::Respostas &r, const QString &copias,
                 std::function<void(TnClientDataSet *)> lista = nullptr)
    {
        // Answers are queued in the order the service asks: copies text, then the additions
        // dialog, then the list of new assets. The additions dialog must hold the three additions
        // of asset 40 with ADICAO read-only, and addition 1 is unmarked before OK.
        r.EsperarTexto(QStringLiteral("cópias"), copias);
        r.EsperarModal(QStringLiteral("Adições"), [](const TnPedidoModal &p) {
            TnClientDataSet *ds = static_cast<TnDMClientDataSet *>(p.Modelo)->nClientDataSet();
            EXPECT_EQ(ds->RecordCount(), 3);
            EXPECT_TRUE(ds->FieldByName(QStringLiteral("ADICAO"))->ReadOnly);
            ds->Locate(QStringLiteral("ADICAO"), 1);
            ds->Edit();
            ds->FieldByName(QStringLiteral("DUPLICAR"))->SetAsString(QStringLiteral("0"));
            ds->Post();
            return mrOk;
        });
        // The list callback is captured by value and runs while the final dialog is open, before
        // OK lets the service write.
        r.EsperarModal(QStringLiteral("Novos Bens Criados"), [lista](const TnPedidoModal &p) {
            if (lista)
                lista(static_cast<TnDMClientDataSet *>(p.Modelo)->nClientDataSet());
            return mrOk;
        });
    }

    // New assets are those numbered above 94, one line each as number/addition, description, value
    // and plate, with '-' for a null plate.
    static QStringList NovosBens()
    {
        QStringList l;
        for (const QVariantList &r :
             Nutildb::ConsultarSQL(QStringLiteral("select NUMEROBEM, ADICAO, DESCRISAO, VALOR, NUMEROCHAPEIRA from "
                                                  "PATBEM where NUMEROBEM > 94 order by NUMEROBEM, ADICAO"))
                 .Linhas)
            l << QStringLiteral("%1/%2 %3 %4 %5")
                     .arg(r[0].toLongLong())
                     .arg(r[1].toInt())
                     .arg(r[2].toString())
                     .arg(r[3].toDouble())
                     .arg(r[4].isNull() ? QStringLiteral("-") : r[4].toString());
        return l;
    }
};

} // namespace

// The example of the register: two copies of asset 40 without addition 1, next
// number 95: 95/0, 95/1, 96/0, 96/1 with the descriptions and values of 40/0
// and 40/2, plates number + addition, and every detail of 40/0 under new keys
// (only the purchase document).
TEST_F(DuplicarBem, DuasCopiasDasAdicoesMarcadasComTodosOsDetalhes)
{
    VexaTest::Respostas r;
    Roteiro(r, QStringLiteral("2"), [](TnClientDataSet *ds) {
        EXPECT_EQ(ds->RecordCount(), 4);
        EXPECT_TRUE(ds->FieldByName(QStringLiteral("NUMEROBEM"))->ReadOnly);
    });
    r.Esperar(QStringLiteral("Novos bens criados com sucesso."), 0);
    // Two copies of the marked additions 0 and 2 give 2 × 2 = 4 assets; additions are renumbered 0
    // and 1, so 40/2 becomes 95/1 with plate '951', the number followed by the addition.
    ServicoDuplicarBem().DuplicarBem(400);
    EXPECT_EQ(NovosBens(), (QStringList{QStringLiteral("95/0 Torno 40/0 1000 950"),
                                        QStringLiteral("95/1 Motor 40/2 300 951"),
                                        QStringLiteral("96/0 Torno 40/0 1000 960"),
                                        QStringLiteral("96/1 Motor 40/2 300 961")}));
    // PorBem is the number of rows each new asset is expected to have in the table; e.g. three
    // charges per asset give 4 × 3 = 12 rows.
    const struct {
        const char *Tabela, *Chave;
        int PorBem;
    } tabelas[] = {{"PATBEMCONTACONTABIL", "CODIGOBEMCONTACONTABIL", 2},
                   {"PATCFGBEM", "CODIGOCFGBEM", 1},
                   {"PATCFGDACON", "SEQ", 1},
                   {"PATCREDITODACON", "PARCELA", 2},
                   {"PATBEMDOCUMENTOFISCAL", "CODIGODOCUMENTOFISCAL", 1},
                   {"PATBEMGRUPODETALHE", "CODIGODETALHE", 1},
                   {"PATENCCONTACONTABIL", "CODIGOENCCONTACONTABIL", 3}};
    for (const auto &t : tabelas) {
        const QString sql = QStringLiteral("select count(*), count(distinct T.%2) from %1 T join PATBEM B on "
                                           "B.CODIGOBEM = T.CODIGOBEM where B.NUMEROBEM > 94")
                                .arg(QLatin1String(t.Tabela), QLatin1String(t.Chave));
        const QVariantList l = Nutildb::ConsultarSQL(sql).Linhas.value(0);
        EXPECT_EQ(l.value(0).toInt(), 4 * t.PorBem) << t.Tabela;
    }
    // New keys for the rows keyed by their own code; the purchase link only.
    EXPECT_EQ(Valor("select count(distinct CODIGOBEMCONTACONTABIL) from PATBEMCONTACONTABIL").toInt(), 2 + 8);
    EXPECT_EQ(Valor("select count(distinct CODIGOENCCONTACONTABIL) from PATENCCONTACONTABIL").toInt(), 3 + 12);
    // Among links not on 400, none has a document type other than 0.
    EXPECT_EQ(Valor("select count(*) from PATBEMDOCUMENTOFISCAL where CODIGOBEM <> 400 and TIPODOCUMENTO <> 0").toInt(),
              0);
}

// What ends the run before anything is written: no number of copies, a
// cancelled dialog, every addition unmarked.
TEST_F(DuplicarBem, TerminaSemGravarAntesDaConfirmacao)
{
    // A zero, a non-numeric and a negative number of copies each end the run quietly, with no
    // exception; a cancelled copies prompt does the same.
    for (const char *copias : {"0", "abc", "-3"}) {
        VexaTest::Respostas r;
        r.EsperarTexto(QStringLiteral("cópias"), QString::fromLatin1(copias));
        ServicoDuplicarBem().DuplicarBem(400);
    }
    {
        VexaTest::Respostas r;
        r.EsperarTexto(QStringLiteral("cópias"), std::nullopt);
        ServicoDuplicarBem().DuplicarBem(400);
    }
    {
        VexaTest::Respostas r;
        r.EsperarTexto(QStringLiteral("cópias"), QStringLiteral("1"));
        r.EsperarModal(QStringLiteral("Adições"), [](const TnPedidoModal &) { return mrCancel; });
        // Cancelling the additions dialog raises EAbort instead.
        EXPECT_THROW(ServicoDuplicarBem().DuplicarBem(400), EAbort);
    }
    {
        VexaTest::Respostas r;
        r.EsperarTexto(QStringLiteral("cópias"), QStringLiteral("1"));
        // With every addition unmarked, the run returns without raising.
        r.EsperarModal(QStringLiteral("Adições"), [](const TnPedidoModal &p) {
            TnClientDataSet *ds = static_cast<TnDMClientDataSet *>(p.Modelo)->nClientDataSet();
            for (ds->First(); !ds->Eof(); ds->Next()) {
                ds->Edit();
                ds->FieldByName(QStringLiteral("DUPLICAR"))->SetAsString(QStringLiteral("0"));
                ds->Post();
            }
            return mrOk;
        });
        ServicoDuplicarBem().DuplicarBem(400);
    }
    {
        VexaTest::Respostas r;
        // The queued answers span two calls: the first run writes one copy, and the second cancels
        // the final dialog and raises EAbort.
        Roteiro(r, QStringLiteral("1"));
        r.Esperar(QStringLiteral("Novos bens criados com sucesso."), 0);
        r.EsperarTexto(QStringLiteral("cópias"), QStringLiteral("1"));
        r.EsperarModal(QStringLiteral("Adições"), [](const TnPedidoModal &) { return mrOk; });
        r.EsperarModal(QStringLiteral("Novos Bens Criados"), [](const TnPedidoModal &) { return mrCancel; });
        ServicoDuplicarBem().DuplicarBem(400);
        EXPECT_THROW(ServicoDuplicarBem().DuplicarBem(400), EAbort);
    }
    // Only the first run of the last block wrote anything, namely 95/0 and 95/1.
    EXPECT_EQ(NovosBens().size(), 2);
}

// Plates: number + addition only when the original has one and the company uses them.
TEST_F(DuplicarBem, ChapeiraSoQuandoOOriginalTemEAEmpresaUsa)
{
    // Two additions copied once from number 95 give plates 950 and 951, so the suffix is the new
    // addition, 0 and 1, not the listed 1 and 2. A blank-only plate counts as none, and a company
    // without plates gets null plates even from 'A-40'.
    const QList<TAdicaoDuplicada> adicoes{{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}};
    const struct {
        bool Usa;
        const char *Original;
        QStringList Chapeiras;
    } casos[] = {{true, "A-40", {QStringLiteral("950"), QStringLiteral("951")}},
                 {true, "  ", {QString(), QString()}},
                 {false, "A-40", {QString(), QString()}}};
    for (const auto &c : casos) {
        QStringList chapeiras;
        for (const TValoresNovoBem &b :
             TVexaServicoDuplicarBem::MontarListaBens(adicoes, 1, 95, c.Usa, QString::fromLatin1(c.Original)))
            chapeiras << b.NumeroChapeira;
        EXPECT_EQ(chapeiras, c.Chapeiras) << c.Usa << c.Original;
    }
}

// A number or a plate taken by someone else while the dialogs were open undoes
// the whole run.
TEST_F(DuplicarBem, NumeroOuChapeiraTomadosNoMeioTempoDesfazemTudo)
{
    // Each Tomar runs in the final dialog, after the list is built and before writing: one takes
    // number 96, one takes plate 951 on another asset, and one edits the last row to repeat the
    // first row's plate 950.
    const struct {
        const char *Nome;
        std::function<void(TnClientDataSet *)> Tomar;
        QString Mensagem;
    } casos[] = {
        {"número", [](TnClientDataSet *) { Bem(9600, 96, 0, "De outro usuário", 10); },
         QStringLiteral("Erro ao gravar os bens: O número de bem 96 já está em uso; refaça a duplicação.")},
        {"chapeira", [](TnClientDataSet *) { Bem(9600, 200, 0, "De outro usuário", 10, "951"); },
         QStringLiteral("Erro ao gravar os bens: Já existe um bem cadastrado com o número de chapeira informado!")},
        {"chapeira repetida na lista",
         [](TnClientDataSet *ds) {
             ds->Last();
             ds->Edit();
             ds->FieldByName(QStringLiteral("NUMEROCHAPEIRA"))->SetAsString(QStringLiteral("950"));
             ds->Post();
         },
         QStringLiteral("Erro ao gravar os bens: Já existe um bem cadastrado com o número de chapeira informado!")},
    };
    for (const auto &c : casos) {
        VexaTest::Respostas r;
        Roteiro(r, QStringLiteral("2"), c.Tomar);
        // In each case the service must raise EnErro with the expected message and leave no asset
        // 95 or 96 of its own.
        try {
            ServicoDuplicarBem().DuplicarBem(400);
            ADD_FAILURE() << c.Nome << ": gravou";
        } catch (const EnErro &e) {
            EXPECT_EQ(e.Mensagem(), c.Mensagem) << c.Nome;
        }
        EXPECT_EQ(Valor("select count(*) from PATBEM where NUMEROBEM in (95, 96) and CODIGOBEM <> 9600").toInt(), 0)
            << c.Nome;
        // Asset 9600 is removed so that the next case starts from the fixture's data.
        Executar("delete from PATBEM where CODIGOBEM = 9600");
    }
}

// Two users at once (PostgreSQL): the other session holds the numbering lock and
// takes number 95; this run waits for it and then refuses instead of writing a
// second 95.
TEST_F(DuplicarBem, DuasDuplicacoesAoMesmoTempoNaoRepetemNumeros)
{
    // SQLite is skipped because its writers are serialised.
    if (!EhPostgreSQL())
        GTEST_SKIP() << "SQLite serialises writers with BEGIN IMMEDIATE";
    // The flag tells the main thread that the other session holds the lock and has inserted number
    // 95.
    std::atomic<bool> bloqueou{false};
    std::thread outroUsuario;
    VexaTest::Respostas r;
    // The callback runs in the final dialog; it starts the other user and spins until the lock is
    // held, so the service's write begins while the other transaction is still open.
    Roteiro(r, QStringLiteral("1"), [&](TnClientDataSet *) {
        outroUsuario = std::thread([&] {
            // A session of its own, opened by the thread that uses it.
            auto outra = NovaConexao();
            outra->TornarAtualNestaThread();
            outra->StartTransaction(1);
            NbloqueioBem::BloquearNumeracaoBens(*outra, 1);
            SqlExecucao::TComando(*outra, QStringLiteral("insert into PATBEM (CODIGOBEM, CODIGOEMPRESA, NUMEROBEM, "
                                                         "ADICAO, DATAAQUISICAO, DATAINCORPORACAO, QUANTIDADE, VALOR, "
                                                         "DESCRISAO) select 9500, 1, 95, 0, DATAAQUISICAO, "
                                                         "DATAAQUISICAO, 1, 10, 'Outro' from PATBEM where CODIGOBEM = "
                                                         "400"))
                .Executar({});
            bloqueou = true;
            // Holding the lock for half a second makes the service wait on it; after the commit it
            // finds 95 taken and refuses.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            outra->Commit(1);
        });
        while (!bloqueou)
            std::this_thread::yield();
    });
    try {
        ServicoDuplicarBem().DuplicarBem(400);
        ADD_FAILURE() << "gravou";
    } catch (const EnErro &e) {
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral("Erro ao gravar os bens: O número de bem 95 já está em uso; refaça a duplicação."));
    }
    // The thread exists only if the callback ran, hence the joinable check.
    if (outroUsuario.joinable())
        outroUsuario.join();
    // Only the other session's asset with number 95 exists.
    EXPECT_EQ(Valor("select count(*) from PATBEM where NUMEROBEM = 95").toInt(), 1);
}
