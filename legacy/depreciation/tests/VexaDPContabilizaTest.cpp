// The item model's journal-line builder driven by name, and by the typed
// movement the posting batch hands it: the lines, accounts, transaction numbers
// and cost-centre splits of each kind of movement, the placeholders of the
// complements, the checks in individual and batch mode and the error list's
// origin and item.

#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TVexaDMControleContabil.h"
#include "TnClientDataSet.h"
#include "TnDMControleEstab.h"
#include "TnDMListaErro.h"
#include "TnDMLctoCtb.h"
#include "TnDMPowerParam.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "VexaDPContabiliza_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace VexaTest;

using TValores = QList<QPair<QString, QString>>;

class Contabiliza : public TesteEsquema {
protected:
    void SetUp() override
    {
        // The package is loaded before the schema is set up, because the builder and the journal,
        // managerial and error-list modules used below are all created from it by class name.
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        // Destroys any shared journal, managerial and error-list instances, so lines or errors
        // gathered by an earlier test don't carry over into the ones LinhasParaArquivo and
        // Verificacoes fetch with CriarDM.
        for (const char *classe : {"TVexaDMLctoPatCtb", "TVexaDMLctoPatGer", "TVexaDMListaErro"})
            Nutilform::DestruirDM(QLatin1String(classe));
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Metalúrgica"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB"}, {{1, 1, "Matriz", "MTZ"}});
        // The fiscal year is 2026, with cost-centre splitting on from 01/01/2026;
        // SemRateioAntesDoInicioOuEmContaSemRateio moves that start to February and then turns the
        // flag off.
        Inserir("CFGEMPRESAPAT", {"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC", "UTILCENTROCUSTO",
                                  "INICIOUTILCENTROCUSTO"},
                {{1, D(1, 1, 2026), D(31, 12, 2026), "1", D(1, 1, 2026)}});
        // Only accounts with CONTAGERENCIAL "1" (201, 301, 302, 303, 401) get managerial lines;
        // 304 to 306 never do, and one check sets 303 to "0" to show the credit side then stays
        // whole.
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "CONTAGERENCIAL"},
                {{1, 201, "1.2.1", "Máquinas", 2, "1"},
                 {1, 301, "3.1.1", "Despesa de depreciação", 2, "1"},
                 {1, 302, "1.2.9", "Depreciação acumulada", 2, "1"},
                 {1, 303, "2.4.1", "Reserva de reavaliação", 2, "1"},
                 {1, 304, "3.5.1", "Custo dos bens vendidos", 2, "0"},
                 {1, 305, "3.5.2", "Perdas", 2, "0"},
                 {1, 306, "3.5.3", "Baixa de depreciação", 2, "0"},
                 {1, 401, "3.1.2", "Depreciação do torno", 2, "1"}});
        // One history code per movement kind, 11 to 16; the history check points the posting table
        // at 99, which is not here.
        Inserir("HISTORICOCTB", {"CODIGOHISTCTB", "DESCRHISTCTB"},
                {{11, "Encargo"}, {12, "Depreciação"}, {13, "Reavaliação"}, {14, "Venda"}, {15, "Perda"},
                 {16, "Baixa"}});
        // The posting table for account 201 in branch 1 gives each movement kind a debit or credit
        // account, a history code and a complement. The complements mix placeholder spellings
        // ([compet], [COMPET], [DATA], [Data], [descrbem], [DESCRBEM]) with an [OUTRO], and
        // gravados.txt holds what each one becomes.
        Inserir("TABELACTBPAT",
                {{"CODIGOEMPRESA", 1}, {"CONTACTB", 201}, {"CODIGOESTAB", 1},
                 {"CONTACTBDEBENC", 301}, {"CODIGOHISTCTBDEBENC", 11}, {"COMPLHISTCTBDEBENC", "Encargo [compet] [descrbem]"},
                 {"CONTACTBCREDENC", 302}, {"CODIGOHISTCTBCREDENC", 12}, {"COMPLHISTCTBCREDENC", "Acumulado em [DATA]"},
                 {"CONTACTBREAVCUSTO", 303}, {"CODIGOHISTCTBREAVCUSTO", 13},
                 {"COMPLHISTCTBREAVCUSTO", "Reavaliação [DESCRBEM] [OUTRO] [numerobem]"},
                 {"CONTACTBVENDACUSTO", 304}, {"CODIGOHISTCTBVENDACUSTO", 14},
                 {"COMPLHISTCTBVENDACUSTO", "Venda [Data] [DescrContaCtb]"},
                 {"CONTACTBPERDACUSTO", 305}, {"CODIGOHISTCTBPERDACUSTO", 15}, {"COMPLHISTCTBPERDACUSTO", "Perda"},
                 {"CONTACTBBAIXAENC", 306}, {"CODIGOHISTCTBBAIXAENC", 16}, {"COMPLHISTCTBBAIXAENC", "Baixa [COMPET]"}});
        // 1 the lathe (own charge account 401), 2 and 5 revaluations (of 100.00 in
        // three centres, of 0.00), 3 a press half sold on 20/01, 4 a notebook lost
        // on 25/01, 6 an item with charge account 0.
        struct TItem {
            qint64 Codigo;
            int Tipo;
            const char *Descricao;
            double Valor;
            // Written to CONTACTBENCARGO as it stands: 401 for item 1, null for most items and 0
            // for item 6, so each case of the charge account is covered.
            QVariant ContaEncargo;
            QDate Data;
        };
        const TItem itens[] = {{1, 1, "Torno CNC", 12000, 401, D(1, 12, 2025)},
                               {2, 2, "Reavaliação do torno", 100, NuloInteiro, D(15, 1, 2026)},
                               {3, 1, "Prensa", 1000, NuloInteiro, D(1, 12, 2025)},
                               {4, 1, "Notebook", 300, NuloInteiro, D(1, 12, 2025)},
                               {5, 2, "Reavaliação zerada", 0, NuloInteiro, D(15, 1, 2026)},
                               {6, 1, "Furadeira", 800, 0, D(1, 12, 2025)}};
        for (const TItem &i : itens) {
            // Each item gets its header and one allocation in branch 1, account 201, at a 10%
            // charge rate, dated with the item's own date.
            TItemTeste(i.Codigo, {{"TIPOPATRIMONIO", i.Tipo}, {"DATALCTOPAT", i.Data}, {"QUANTIDADE", 1},
                                  {"VALORPATRIMONIO", i.Valor}, {"DESCRPATRIMONIO", i.Descricao}})
                .Alocacao(i.Codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"NUMEROITEM", i.Codigo},
                                     {"DATALCTOPAT", i.Data}, {"QUANTIDADE", 1}, {"VALORPATRIMONIO", i.Valor},
                                     {"PERCENTENCARGO", 10}, {"CONTACTBENCARGO", i.ContaEncargo}, {"CODIGOUSUARIO", 1},
                                     {"DATAHORAUSUARIO", DH(1, 12, 2025)}, {"ORIGEMDADO", 2}});
        }
        // Item 2's 100.00 is spread 33.34 + 33.33 + 33.33 over centres 21 to 23, all on the
        // revaluation date.
        Alocar(2, D(15, 1, 2026), {{21, 33.34}, {22, 33.33}, {23, 33.33}});
        // Item 3 stands 600/400 on centres 21 and 22 from December; on the sale day it gets
        // 300/200 and a new centre 24 with 50.
        Alocar(3, D(1, 12, 2025), {{21, 600}, {22, 400}});
        Alocar(3, D(20, 1, 2026), {{21, 300}, {22, 200}, {24, 50}});
        Alocar(4, D(1, 12, 2025), {{21, 300}});
        // A single zero allocation, so the revaluation of 0.00 has nothing to divide by.
        Alocar(5, D(15, 1, 2026), {{21, 0}});
        // Item 3 has a kind-1 write-off on 20/01 of 500.00 out of 1000.00, with 0 quantity. Item 4
        // has a kind-2 write-off on 25/01 of all of its 300.00.
        Inserir("PATRIMONIOOBJBAIXA", {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "SEQ",
                                       "TIPOBAIXA", "DATABAIXA", "QUANTIDADE", "VALORPATRIMONIO", "QUANTIDADEBAIXA",
                                       "VALORBAIXA", "CODIGOUSUARIO", "DATAHORAUSUARIO", "ORIGEMDADO"},
                {{1, 1, 3, 201, 1, 1, D(20, 1, 2026), 1, 1000, 0, 500, 1, DH(20, 1, 2026), 1},
                 {1, 1, 4, 201, 1, 2, D(25, 1, 2026), 1, 300, 1, 300, 1, DH(25, 1, 2026), 1}});
        // These are January's centre charges. Item 1 has 60.00 on centre 21 and 40.00 on centre
        // 22, and item 6 has -2.50 on centre 22. So when the account's charge is split, centre 22
        // weighs 37.50 against 60.00.
        Inserir("PATRIMONIOENCCCUSTO", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOCENTROCUSTO", "DATAINICIAL",
                                        "DATAFINAL", "CONTACTB", "VALORENCARGO"},
                {{1, 1, 21, D(1, 1, 2026), D(31, 1, 2026), 201, 60}, {1, 1, 22, D(1, 1, 2026), D(31, 1, 2026), 201, 40},
                 {1, 6, 22, D(1, 1, 2026), D(31, 1, 2026), 201, -2.5}});
        // The cached control data are re-read so they see the rows just inserted; the checks below
        // refresh ControleContabil after posting-table changes and ControleEstab after
        // company-settings changes.
        ControleContabil().Refresh();
        ControleEstab().Refresh();
        // A fresh builder, owned by Construtor, for every test; Builder() and Dp() both view this
        // same object.
        Construtor = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPContabiliza"));
        // The movements of a test are one batch.
        Builder().IniciarLote();
    }

    TVexaDPContabiliza &Builder() { return *qobject_cast<TVexaDPContabiliza *>(Construtor.get()); }

    // Adds one PATRIMONIOOBJCCUSTO row per (centre, value) pair, all dated `data`, with quantity
    // 1.
    static void Alocar(qint64 item, const QDate &data, const QList<QPair<qint64, double>> &centros)
    {
        for (const auto &[centro, valor] : centros)
            Inserir("PATRIMONIOOBJCCUSTO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", item},
                                            {"CODIGOCENTROCUSTO", centro}, {"DATALCTOPAT", data}, {"QUANTIDADE", 1},
                                            {"VALORPATRIMONIO", valor}, {"CODIGOUSUARIO", 1},
                                            {"DATAHORAUSUARIO", DH(1, 12, 2025)}});
    }

    TnDMPowerParam &Dp() { return *qobject_cast<TnDMPowerParam *>(Construtor.get()); }

    // One movement as the batch hands it over: company and branch 1, account 201.
    void Mover(const QString &origem, qint64 item, const QString &valor, const QString &data,
               const TValores &outros = {}, const QString &modo = QStringLiteral("gravar"))
    {
        // The mode sets the two flags. "gravar" stores the lines and "individual" raises the first
        // error. Any other mode, such as "arquivo", clears both flags, so the lines are only
        // collected. pContabilizaItem "1" posts the single item; "0" posts the account.
        TValores valores{{"pCodigoEmpresa", "1"},
                         {"pCodigoEstab", "1"},
                         {"pOrigem", origem},
                         {"pCodigoPatrimonioObjCtb", QString::number(item)},
                         {"pContaCtb", "201"},
                         {"pValor", valor},
                         {"pDataLctoPat", data},
                         {"pIndividual", modo == QLatin1String("individual") ? "1" : "0"},
                         {"pGravarLctoCtb", modo == QLatin1String("gravar") ? "1" : "0"},
                         {"pCorrecaoErro", "0"},
                         {"pConferencia", "0"},
                         {"pContabilizaItem", "1"},
                         {"pOndeEstou", ""}};
        // An override replaces the value of a matching alias; an alias that is not among these
        // defaults changes nothing.
        for (const auto &[alias, v] : outros)
            for (auto &par : valores)
                if (par.first == alias)
                    par.second = v;
        // Every value goes in as text, the way a user types it, so "100,01" uses a decimal comma.
        for (const auto &[alias, v] : valores)
            Dp().Param(alias)->SetAsString(v);
        // In individual mode a refused check surfaces here as an error, which the checks capture
        // with ErroDe.
        Nprocesso::ExecutarConduzido(Dp());
    }

    // Gives one line per listed error, with origin key, origin description, item number and
    // message joined by '|'.
    static QString TextoErros(TnDMListaErro *erros)
    {
        QStringList linhas;
        TnClientDataSet *ds = erros->nClientDataSet;
        // Starts from First, so it doesn't matter where the cursor was left.
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList campos;
            for (const char *c : {"ChaveOrigem", "DescrOrigem", "NumeroItem", "Mensagem"})
                campos << ds->FieldByName(QLatin1String(c))->AsString();
            linhas << campos.join('|');
        }
        return linhas.join('\n');
    }

    // The journal lines in key order, then "--", then each managerial line with its journal line's
    // origin, as one text to compare with the expected file.
    static QString Lancamentos()
    {
        return Linhas("select L.CHAVEORIGEM, L.SEQORIGEM, L.TRANSCTB, L.CONTACTBDEB, L.CONTACTBCRED, L.CODIGOHISTCTB, "
                      "L.COMPLHIST, L.VALORLCTOCTB, L.CODIGOORIGEM, L.SITUACAOLCTO from LCTOCTB L order by L.CHAVELCTOCTB")
             + QStringLiteral("\n--\n")
             + Linhas("select L.CHAVEORIGEM, L.SEQORIGEM, G.SEQLCTOGER, G.CODIGOCENTROCUSTO, G.NATURLCTOCTB, "
                      "G.VALORLCTOGER from LCTOGER G join LCTOCTB L on L.CODIGOEMPRESA = G.CODIGOEMPRESA and "
                      "L.CHAVELCTOCTB = G.CHAVELCTOCTB order by L.CHAVELCTOCTB, G.SEQLCTOGER");
    }

    // Replaced once per case in Verificacoes, so each case's builder reads the posting table as
    // that case left it.
    TnDMPtr Construtor;
};

// Each kind of movement in turn on one instance, stored as the batch stores them.
TEST_F(Contabiliza, MovimentosGravados)
{
    Mover("E", 1, "100", "31/01/2026");                                 // own charge account 401
    // With item 0 and pContabilizaItem "0", the value is the account's charge, split by the
    // January centre charges.
    Mover("E", 0, "250", "31/01/2026", {{"pContabilizaItem", "0"}});    // the account's charges
    Mover("E", 3, "5", "31/01/2026");                                   // CONTACTBENCARGO empty
    Mover("E", 6, "10", "31/01/2026");                                  // CONTACTBENCARGO 0, a negative centre charge
    Mover("R", 2, "100", "15/01/2026");                                 // a third each: 33.00 three times
    Mover("V", 3, "500", "20/01/2026");                                 // centre 24 is new on the day
    Mover("B", 3, "80", "20/01/2026", {{"pOndeEstou", " V "}});          // the sale's transaction
    Mover("P", 4, "300", "25/01/2026");
    Mover("B", 4, "30", "26/01/2026");                                  // no write-off that day, no sale or loss
    Mover("R", 5, "0", "15/01/2026");                                   // nothing to divide by
    // The typed-entry run compares against this same file, so both ways in must give identical
    // lines.
    ConferirTexto(QStringLiteral("esperado/contabiliza/gravados.txt"), Lancamentos());
}

// The same movements handed over typed, as the posting batch hands them:
// the same lines.
TEST_F(Contabiliza, MovimentosGravadosPelaEntradaTipada)
{
    // Fields not named in the record keep their default initialisers, so the individual,
    // correction and check options are not set here.
    const auto mover = [this](const char *origem, qint64 item, double valor, const QDate &data, bool porItem = true,
                              const char *ondeEstou = "") {
        // Calls the builder directly, with no parameter text and no ExecutarConduzido.
        Builder().Contabilizar({.CodigoEmpresa = 1,
                                .CodigoEstab = 1,
                                .Origem = QString::fromLatin1(origem),
                                .CodigoPatrimonioObjCtb = item,
                                .ContaCtb = 201,
                                .DataLctoPat = data,
                                .Valor = valor,
                                .GravarLctoCtb = true,
                                .ContabilizaItem = porItem,
                                .OndeEstou = QString::fromLatin1(ondeEstou)});
    };
    mover("E", 1, 100, D(31, 1, 2026));
    mover("E", 0, 250, D(31, 1, 2026), false);
    mover("E", 3, 5, D(31, 1, 2026));
    mover("E", 6, 10, D(31, 1, 2026));
    mover("R", 2, 100, D(15, 1, 2026));
    mover("V", 3, 500, D(20, 1, 2026));
    mover("B", 3, 80, D(20, 1, 2026), true, " V ");
    mover("P", 4, 300, D(25, 1, 2026));
    mover("B", 4, 30, D(26, 1, 2026));
    mover("R", 5, 0, D(15, 1, 2026));
    ConferirTexto(QStringLiteral("esperado/contabiliza/gravados.txt"), Lancamentos());
}

// Each revaluation takes its own transaction. The first gives 3 managerial lines, all on debit
// account 201 across item 2's three centres. The other two give none: the movement of 15/01 is
// before the February start, and then splitting is off.
TEST_F(Contabiliza, SemRateioAntesDoInicioOuEmContaSemRateio)
{
    Sql("update PLANOESPEC set CONTAGERENCIAL = '0' where CONTACTB = 303");
    Mover("R", 2, "100", "15/01/2026");   // the debit side (201) still splits
    Sql("update CFGEMPRESAPAT set INICIOUTILCENTROCUSTO = '2026-02-01'");
    // The company settings are cached and are read again only on refresh.
    ControleEstab().Refresh();
    Mover("R", 2, "100", "15/01/2026");
    Sql("update CFGEMPRESAPAT set INICIOUTILCENTROCUSTO = '2026-01-01', UTILCENTROCUSTO = '0'");
    ControleEstab().Refresh();
    Mover("R", 2, "100", "15/01/2026");
    // The left join keeps journal lines without managerial lines, so they count 0.
    EXPECT_EQ(Linhas("select L.TRANSCTB, count(G.SEQLCTOGER) from LCTOCTB L left join LCTOGER G on "
                     "G.CODIGOEMPRESA = L.CODIGOEMPRESA and G.CHAVELCTOCTB = L.CHAVELCTOCTB group by L.TRANSCTB "
                     "order by L.TRANSCTB"),
              "1|3\n2|0\n3|0");
}

// The managerial lines of a charge add up to its entry, whatever the cost
// centres' own charges sum to: 250.00 and 100.01 over 60.00 and 37.50, in cents.
TEST_F(Contabiliza, RateioDoEncargoSomaOLancamento)
{
    // 250.00 splits 153.85 and 96.15, on the weights 60.00 and 37.50 (a total of 97.50).
    Mover("E", 0, "250", "31/01/2026", {{"pContabilizaItem", "0"}});
    Mover("E", 0, "100,01", "31/01/2026", {{"pContabilizaItem", "0"}});
    // Each movement stores two journal lines, and each of them has two managerial lines whose sum
    // is exactly its value.
    EXPECT_EQ(Linhas("select L.VALORLCTOCTB, sum(G.VALORLCTOGER), count(*) from LCTOGER G join LCTOCTB L on "
                     "L.CODIGOEMPRESA = G.CODIGOEMPRESA and L.CHAVELCTOCTB = G.CHAVELCTOCTB "
                     "group by L.CHAVELCTOCTB, L.VALORLCTOCTB order by L.CHAVELCTOCTB"),
              "250|250|2\n250|250|2\n100.01|100.01|2\n100.01|100.01|2");
    // 100.01 × 60 / 97.50 = 61.5446, so centre 21 gets 61.54. Centre 22 gets 38.47, and the two
    // together make exactly 100.01.
    EXPECT_EQ(Linhas("select G.VALORLCTOGER from LCTOGER G join LCTOCTB L on L.CODIGOEMPRESA = G.CODIGOEMPRESA "
                     "and L.CHAVELCTOCTB = G.CHAVELCTOCTB where L.VALORLCTOCTB = 100.01 and G.NATURLCTOCTB = 1 "
                     "order by G.SEQLCTOGER"),
              "61.54\n38.47");
}

// One batch reads the journal once; the next reads it again, past what was
// stored in between.
TEST_F(Contabiliza, CadaLoteLeOsNumerosDeTransacaoDeNovo)
{
    // The first batch numbers this revaluation 1.
    Mover("R", 2, "100", "15/01/2026");
    Builder().EncerrarLote();
    // The journal is raised to 40 between batches. A batch that kept its earlier reading would
    // number the next movement 2; a new batch reads again and gets 41.
    Sql("update LCTOCTB set TRANSCTB = 40");
    Builder().IniciarLote();
    Mover("R", 2, "100", "15/01/2026");
    EXPECT_EQ(Linhas("select distinct TRANSCTB from LCTOCTB order by 1"), "40\n41");
}

// Lines collected for a file accumulate; each movement takes its own number.
TEST_F(Contabiliza, LinhasParaArquivo)
{
    // "arquivo" clears both the individual and the store flags, so the lines build up in the
    // shared journal and managerial modules.
    Mover("R", 2, "100", "15/01/2026", {}, QStringLiteral("arquivo"));
    Mover("V", 3, "500", "20/01/2026", {}, QStringLiteral("arquivo"));
    // With pOndeEstou "V" the write-off of charges reuses the sale's transaction 2 instead of
    // taking a new one.
    Mover("B", 3, "80", "20/01/2026", {{"pOndeEstou", "V"}}, QStringLiteral("arquivo"));
    Mover("P", 4, "300", "25/01/2026", {}, QStringLiteral("arquivo"));
    // Account 999 has no posting-table row, so this movement adds no line: four lines are expected
    // from five movements.
    Mover("E", 1, "100", "31/01/2026", {{"pContaCtb", "999"}}, QStringLiteral("arquivo"));   // no posting table
    // CriarDM returns the shared instances the builder filled, which SetUp destroyed beforehand.
    const auto *ctb = qobject_cast<TnDMLctoCtb *>(Nutilform::CriarDM(QStringLiteral("TVexaDMLctoPatCtb")));
    const auto *ger = qobject_cast<TnDMLctoGer *>(Nutilform::CriarDM(QStringLiteral("TVexaDMLctoPatGer")));
    QStringList linhas;
    for (const TnRecLctoCtb &l : ctb->Linhas())
        linhas << QStringLiteral("%1|%2|%3|%4|%5").arg(l.ChaveOrigem).arg(l.Transacao).arg(l.ContaCtbDeb).arg(l.ContaCtbCred)
                      .arg(l.Valor.ToDouble());
    EXPECT_EQ(linhas.join('\n'), "PAT20260115R0000000002|1|201|303|100\n"
                                 "PAT20260120V0000000003|2|304|201|500\n"
                                 "PAT20260120B0000000003|2|302|306|80\n"
                                 "PAT20260125P0000000004|3|305|201|300");
    // The managerial lines are collected alongside, and none of it reaches LCTOCTB.
    EXPECT_EQ(ger->Linhas().size(), 3 + 2 + 2);
    EXPECT_EQ(Valor("select count(*) from LCTOCTB").toInt(), 0);
}

// Each check refused: raised in individual mode, listed (and nothing stored) in batch mode.
TEST_F(Contabiliza, Verificacoes)
{
    // Each case holds an SQL change to the posting table, the message raised in individual mode
    // and the message listed in batch mode. A null credit account leaves debit without credit;
    // account 777 and history 99 do not exist.
    struct TCaso {
        const char *Alteracao;
        const char *Individual;
        const char *Lote;
    } casos[] = {
        {"update TABELACTBPAT set CONTACTBCREDENC = null",
         "Contabilização Cancelada! Existem diferenças nos lançamentos contábeis.",
         "Lançamentos com diferenças entre débito e crédito."},
        {"update TABELACTBPAT set CONTACTBCREDENC = 777",
         "Contabilização Cancelada! Lançamentos com contas contábeis de tipo inválido ou contas inexistentes.",
         "Lançamentos com contas contábeis de tipo inválido ou contas inexistentes."},
        {"update TABELACTBPAT set CODIGOHISTCTBCREDENC = 99",
         "Contabilização Cancelada! Lançamentos com históricos contábeis inexistentes.",
         "Lançamentos com históricos contábeis inexistentes."},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Alteracao);
        Sql(QString::fromUtf8(c.Alteracao));
        ControleContabil().Refresh();
        // A new builder for each case, so it reads the posting table after the refresh.
        Construtor = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPContabiliza"));
        EXPECT_EQ(ErroDe([&] { Mover("E", 1, "100", "31/01/2026", {}, QStringLiteral("individual")); }).Mensagem,
                  QString::fromUtf8(c.Individual));
        auto *erros = qobject_cast<TnDMListaErro *>(Nutilform::CriarDM(QStringLiteral("TVexaDMListaErro")));
        // The list is emptied, so only this case's error is compared.
        erros->Limpar();
        // The default mode is batch storing, so the refusal is listed instead of raised.
        Mover("E", 1, "100", "31/01/2026");
        // The key is PAT, the date as yyyymmdd, the origin letter and the item in ten digits. The
        // list gives E as "Encargo" and item 1.
        EXPECT_EQ(TextoErros(erros), QStringLiteral("PAT20260131E0000000001|Encargo|1|") + QString::fromUtf8(c.Lote));
        EXPECT_EQ(Valor("select count(*) from LCTOCTB").toInt(), 0);
        // Both credit fields are restored, so each case changes only its own column.
        Sql("update TABELACTBPAT set CONTACTBCREDENC = 302, CODIGOHISTCTBCREDENC = 12");
    }
}

TEST_F(Contabiliza, ListaDeErrosNomeiaOrigemEItem)
{
    auto *erros = qobject_cast<TnDMListaErro *>(Nutilform::CriarDM(QStringLiteral("TVexaDMListaErro")));
    // RegistrarErro gets the description and the item from the key alone. V becomes "Venda" and B
    // becomes "Baixa Encargo". The item drops its leading zeros, so 0000000042 becomes 42. For R
    // both stay empty.
    erros->RegistrarErro(QStringLiteral("PAT20260131V0000000042"), QStringLiteral("a"));
    erros->RegistrarErro(QStringLiteral("PAT20260131R0000000007"), QStringLiteral("b"));
    erros->RegistrarErro(QStringLiteral("PAT20260131B0000001234"), QStringLiteral("c"));
    EXPECT_EQ(TextoErros(erros), "PAT20260131V0000000042|Venda|42|a\n"
                                 "PAT20260131R0000000007|||b\n"
                                 "PAT20260131B0000001234|Baixa Encargo|1234|c");
}

} // namespace
