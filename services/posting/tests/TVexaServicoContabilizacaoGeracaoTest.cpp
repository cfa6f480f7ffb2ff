// The month's entries of a branch from the accounting tables, on one small
// fixture: an acquisition, charges in both books, a partial sale, a transfer
// between branches, a merge and a PIS/COFINS credit instalment in January 2026.

#include "ErroServico.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TVexaFactoryContabilizacao.h"
#include "TVexaRegeradorEncargos.h"
#include "TVexaServicoContabilizacao.h"
#include "TnProgresso.h"
#include "VexaLancamento.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// The entries as text: one line per entry, its cost-centre lines and assets below it.
QString TextoGrupo(const TGrupoLancamento &g)
{
    // Each entry becomes one line: number, branch F, date, book, D debit, C credit, value with two
    // decimals, H history, origin key and quoted complement. Its cost-centre lines and asset lines
    // follow, indented.
    QStringList linhas;
    for (const TVexaLancamento &l : g) {
        linhas << QStringLiteral("%1 F%2 %3 %4 D%5 C%6 %7 H%8 %9 \"%10\"")
                      .arg(Nutil::FloatToStr(l.NumeroLancamento))
                      .arg(l.CodigoEstab)
                      .arg(l.DataLcto.toString("dd/MM/yyyy"), l.TipoLancamento, Nutil::FloatToStr(l.ContaCtbDeb),
                           Nutil::FloatToStr(l.ContaCtbCred), Nutil::FormatFloat("0.00", l.Valor),
                           Nutil::FloatToStr(l.CodigoHistCtb), l.ChaveOrigem, l.ComplHist);
        for (const TVexaRateioLancamento &r : l.Rateios)
            linhas << QStringLiteral("    centro %1 %2 %3")
                          .arg(Nutil::FloatToStr(r.CentroCusto))
                          .arg(r.Natureza)
                          .arg(Nutil::FormatFloat("0.00", r.Valor));
        for (const TVexaBemLancamento &b : l.Bens)
            linhas << QStringLiteral("    bem %1 tabela %2 seq %3 %4")
                          .arg(b.CodigoBem)
                          .arg(b.ContaCtb)
                          .arg(b.Seq)
                          .arg(Nutil::FormatFloat("0.00", b.Valor));
    }
    // The trailing newline makes every text end on a line boundary, so BemDeCodigoDistante can
    // compare a prefix and cut the rest at whole lines.
    return linhas.join('\n') + '\n';
}

class GeracaoLancamentos : public TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // The fiscal year is January to December 2026, with cost centres and managerial allocation
        // turned on.
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2026)},
                                  {"DATAFINALEXERC", D(31, 12, 2026)}, {"UTILCENTROCUSTO", "1"},
                                  {"UTILIZARATEIOGERENCIAL", "1"}, {"INICIOUTILCENTROCUSTO", D(1, 1, 2025)}});
        // Account 501, one of the templates' target accounts, is marked as managerial ("1"); 2011
        // is not.
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "CONTAGERENCIAL"},
                {{1, 2011, "1.2.3.01", "Máquinas", 2, "0"}, {1, 501, "3.1.01", "Despesa de Depreciação", 2, "1"}});
        Inserir("PATTABELACTB", {{"CODIGOEMPRESA", 1}, {"CONTACTB", 2011}, {"DESCRISAO", "Máquinas"}});
        // SEQ, branch, book, nature, account, rule, complement
        const QList<QVariantList> modelos = {
            {1, 0, "LF", 1, 501, "VlrEnc", "Depreciação [DESCRBEM] [COMPET]"},
            {2, 0, "LF", -1, 301, "VlrEnc", "Depreciação [COMPET] lcto [CHAVELANCAMENTO]"},
            {3, 0, "LS", 1, 502, "VlrEncSoc", "Depreciação societária [NUMEROBEM]/[ADICAOBEM]"},
            {4, 0, "LS", -1, 302, "VlrEncSoc", "Depr. soc. [DATA]"},
            {5, 0, "LF", 1, 2011, "VlrBem", "Aquisição [DESCRBEM] [DESCRCONTACTB]"},
            {6, 0, "LF", -1, 601, "VlrBem", "Aquisição"},
            {7, 0, "LF", 1, 503, "VlrVenda - VlrEncVenda", "Venda [DESCRSUMARIA]"},
            {8, 0, "LF", -1, 2011, "VlrVenda - VlrEncVenda", "Baixa por venda"},
            {9, 0, "LF", 1, 103, "VlrSaiTransf", "Saída [DESCRBEM]"},
            {10, 0, "LF", -1, 2011, "VlrSaiTransf", "Saída"},
            {11, 0, "LF", 1, 2011, "VlrEntTransf", "Entrada"},
            {12, 0, "LF", -1, 103, "VlrEntTransf", "Entrada"},
            {13, 0, "LF", 1, 2011, "VlrAglutinacao", "Aglutinação"},
            {14, 0, "LF", -1, 2011, "VlrAglutinacaoBaixa", "Aglutinação baixa"},
            {15, 0, "LF", 1, 101, "VlrCredPIS", "PIS"},
            {16, 0, "LF", -1, 2011, "VlrCredPIS", "PIS"},
            {17, 2, "LF", 1, 504, "VlrEnc", "Somente na filial 2"},
            {18, 0, "LS", 1, 505, "MENOR(VlrEncSoc; 5) - VlrEncSoc", "Negativo"},
        };
        // A branch of 0 in the list is stored as null. Only template 17 is tied to a branch (2).
        // Template 18's rule is never positive: MENOR(x; 5) − x with x = 8 gives 5 − 8 = −3.
        for (const QVariantList &m : modelos)
            Inserir("PATTABELACTBLCTO", {{"CODIGOEMPRESA", 1}, {"CONTACTB", 2011}, {"SEQ", m[0]},
                                         {"CODIGOESTAB", m[1].toInt() ? m[1] : NuloInteiro}, {"TIPOLANCAMENTO", m[2]},
                                         {"NATUREZA", m[3]}, {"CONTACTBLCTO", m[4]}, {"CODIGOHISTCTB", 7},
                                         {"COMPLHISTCTB", m[6]}, {"REGRAVALORLCTOCTB", m[5]}});

        // code, posting type, acquisition, value, description, merge result
        const QList<QVariantList> bens = {
            {1, 4, D(10, 1, 2026), 1200.0, "Torno CNC", "0"},        {2, 3, D(5, 3, 2025), 1000.0, "Prensa", "0"},
            {3, 1, D(1, 6, 2025), 500.0, "Empilhadeira", "0"},       {4, 3, D(1, 2, 2025), 300.0, "Bancada A", "0"},
            {5, 3, D(1, 2, 2025), 200.0, "Bancada B", "0"},          {6, 3, D(20, 1, 2026), 500.0, "Bancada AB", "1"},
        };
        // NUMEROBEM is ten times the code. Asset 6 is the only one flagged as a merge result.
        for (const QVariantList &b : bens)
            TBemTeste(b[0].toLongLong(), {{"NUMEROBEM", b[0].toInt() * 10}, {"ADICAO", 0},
                                          {"TIPOLANCAMENTOCONTABIL", b[1]}, {"DATAAQUISICAO", b[2]},
                                          {"DATAINCORPORACAO", b[2]}, {"QUANTIDADE", 1.0}, {"VALOR", b[3]},
                                          {"DESCRISAO", b[4]}, {"BEMAGLUTINADO", b[5]}});
        // allocation, asset, branch, cost centre, start, end, value, origin
        const QList<QVariantList> alocacoes = {
            {11, 1, 1, 10, D(10, 1, 2026), NuloData, 1200.0, NuloInteiro},
            {21, 2, 1, 20, D(5, 3, 2025), NuloData, 1000.0, NuloInteiro},
            {31, 3, 1, 10, D(1, 6, 2025), D(15, 1, 2026), 500.0, NuloInteiro},
            {32, 3, 2, 30, D(15, 1, 2026), NuloData, 500.0, 31},
            {41, 4, 1, 10, D(1, 2, 2025), D(20, 1, 2026), 300.0, NuloInteiro},
            {51, 5, 1, 10, D(1, 2, 2025), D(20, 1, 2026), 200.0, NuloInteiro},
            {61, 6, 1, 10, D(20, 1, 2026), NuloData, 500.0, NuloInteiro},
        };
        // Allocation 31 ends on 15/01 and 32 starts that day on branch 2, with 31 as its origin.
        // Allocations 41 and 51 end on the merge day 20/01, when 61 starts.
        for (const QVariantList &a : alocacoes)
            TBemTeste::Gravado(a[1].toLongLong())
                .Alocacao(a[0].toLongLong(), {{"CODIGOESTAB", a[2]}, {"CONTACTB", 2011}, {"CODIGOCENTROCUSTO", a[3]},
                                              {"DATAINICIAL", a[4]}, {"DATAFINAL", a[5]}, {"VALOR", a[6]},
                                              {"CODIGOORIGEM", a[7]}});
        // book (method, configuration), corporate value, charge account
        const QStringList livro = {"CODIGOCFGBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO", "VALORSOCIETARIO",
                                   "CONTACTBENCARGO"};
        // Asset 1 has two books, the first with charge account 510 and the second with corporate
        // value 1500.
        TBemTeste::Gravado(1).Livros(livro, {{1, 1, 1, NuloReal, 510}, {2, 2, 1, 1500.0, NuloInteiro}});
        TBemTeste::Gravado(2).Livros(livro, {{3, 1, 1, NuloReal, NuloInteiro}});
        // asset, branch, cost centre, kind, method, configuration, value
        const QList<QVariantList> encargos = {
            {1, 1, 10, 1, 1, 1, 10.0},   {1, 1, 10, 1, 2, 1, 12.5}, {2, 1, 20, 1, 1, 1, 8.333},
            {2, 1, 20, 3, 1, 1, 40.0},   {3, 1, 10, 4, 1, 1, 5.0},  {3, 2, 30, 1, 1, 1, 2.5},
        };
        // Charge keys run from 1 to 6 in list order, and every charge spans the whole of January
        // 2026.
        int chave = 0;
        for (const QVariantList &e : encargos)
            TBemTeste::Gravado(e[0].toLongLong())
                .Encargo(++chave, {{"CODIGOESTAB", e[1]}, {"CONTACTB", 2011}, {"CODIGOCENTROCUSTO", e[2]},
                                   {"DATAINICIAL", D(1, 1, 2026)}, {"DATAFINAL", D(31, 1, 2026)},
                                   {"TIPOENCARGO", e[3]}, {"TIPODEPRECIACAO", e[4]}, {"TIPOCONFIGURACAO", e[5]},
                                   {"VALOR", e[6]}});
        // A partial sale of allocation 21 (asset 2): quantity 0.4, value 400, on 25/01.
        Inserir("PATBAIXABEMCONTACONTABIL", {{"CODIGOBAIXABEMCONTACONTABIL", 1}, {"CODIGOBEMCONTACONTABIL", 21},
                                             {"DATABAIXA", D(25, 1, 2026)}, {"QUANTIDADE", 0.4}, {"VALOR", 400.0},
                                             {"TIPOBAIXA", 3}, {"SUMARIABAIXA", "Venda parcial"},
                                             {"CODIGOCONTROLEBAIXA", 1}});
        // The transfer of allocation 31 on 15/01 that joins allocations 31 and 32.
        Inserir("PATTRANSFBEMCONTACONTABIL", {{"CODIGOTRANSFBEMCONTACONTABIL", 1}, {"CODIGOEMPRESA", 1},
                                              {"CODIGOBEMCONTACONTABIL", 31}, {"DATATRANSF", D(15, 1, 2026)},
                                              {"QUANTIDADE", 1.0}, {"VALOR", 500.0}, {"CONTACTB", 2011}});
        // Assets 4 and 5 are merged into asset 6 on 20/01.
        Inserir("PATAGLUTINACAO", {"CODIGOAGLUTINACAO", "CODIGOBEM", "CODIGOBEMAGLUTINADO", "DATAAGLUTINACAO"},
                {{1, 4, 6, D(20, 1, 2026)}, {2, 5, 6, D(20, 1, 2026)}});
        // Instalment 10 of asset 2's PIS/COFINS credit, for January 2026 on branch 1.
        Inserir("PATCREDITODACON", {{"CODIGOBEM", 2}, {"SEQ", 1}, {"CODIGOESTAB", 1}, {"PARCELA", 10},
                                    {"PERIODO", D(1, 1, 2026)}, {"VALOROPERACAO", 1000.0}, {"QUOTAMENSAL", 20.83},
                                    {"VALORPIS", 0.34}, {"VALORCOFINS", 1.58}});
    }

    // Generates company 1's entries for January 2026 for one branch. The books are a
    // semicolon-separated list, and porItem picks entries per item or per account.
    static TGrupoLancamento Gerar(int estab, const QString &tipos, bool porItem)
    {
        TGrupoLancamento g;
        TVexaFactoryContabilizacao::NovoServicoContabilizacao()->GerarLancamentosMes(g, 1, estab, D(1, 1, 2026), tipos,
                                                                                     porItem);
        return g;
    }
};

TEST_F(GeracaoLancamentos, PorItemEPorContaNasDuasFiliais)
{
    // Both branches are generated into one group, so the per-item text covers branch 1 followed by
    // branch 2.
    TGrupoLancamento porItem;
    auto servico = TVexaFactoryContabilizacao::NovoServicoContabilizacao();
    for (int estab : {1, 2})
        servico->GerarLancamentosMes(porItem, 1, estab, D(1, 1, 2026), "LN;LF;LS", true);
    ConferirTexto("esperado/geracao/por-item.txt", TextoGrupo(porItem));

    const TGrupoLancamento porConta = Gerar(1, "LF", false);
    ConferirTexto("esperado/geracao/por-conta-filial-1-fiscal.txt", TextoGrupo(porConta));
    EXPECT_FALSE(porConta.PossuiDiferenca());
    // Branch 2 has a template of its own without counterpart.
    EXPECT_TRUE(Gerar(2, "LN", false).PossuiDiferenca());

    // Generating writes nothing, and generating again gives the same entries.
    EXPECT_EQ(Valor("select count(*) from LCTOCTB").toInt(), 0);
    EXPECT_EQ(TextoGrupo(Gerar(1, "LF", false)), TextoGrupo(porConta));
    // An empty book list yields no entries.
    EXPECT_TRUE(Gerar(1, "", true).Vazio());
    // Branch 3 has no allocations, so it yields no entries.
    EXPECT_TRUE(Gerar(3, "LN;LF;LS", true).Vazio());
}

// The partial bar counts the branch's assets and ends full, reported once per
// batch of assets (one batch here).
TEST_F(GeracaoLancamentos, ProgressoPorLoteDeBens)
{
    // Records each progress call as "operation text" so the whole sequence can be compared.
    struct TRegistro : TnProgresso {
        QStringList Passos;
        void Mudou(const QString &operacao, const QString &texto) override { Passos << operacao + ' ' + texto; }
    } progresso;
    TGrupoLancamento g;
    TVexaFactoryContabilizacao::NovoServicoContabilizacao()->GerarLancamentosMes(g, 1, 1, D(1, 1, 2026), "LN;LF;LS",
                                                                                 true, &progresso);
    // Counts branch 1's assets with an allocation that overlaps January 2026, the number the
    // partial bar is configured with.
    const int bens = Valor("select count(distinct CODIGOBEM) from PATBEMCONTACONTABIL where CODIGOESTAB = 1 and "
                           "DATAINICIAL <= :F and (DATAFINAL is null or DATAFINAL >= :I)",
                           {D(31, 1, 2026), D(1, 1, 2026)})
                         .toInt();
    // With more than one asset, a single increment to n/n shows the report is per batch and not
    // per asset.
    ASSERT_GT(bens, 1);
    EXPECT_EQ(progresso.Passos,
              QStringList({QStringLiteral("ConfigurarProgressoParcial %1 Gerando lançamentos de 01/2026").arg(bens),
                           QStringLiteral("IncProgressoParcial %1/%1").arg(bens)}));
}

// An asset whose code lies far from the branch's others is read by its own code,
// not through the range of theirs: its entries come after theirs, which stay as
// they were.
TEST_F(GeracaoLancamentos, BemDeCodigoDistante)
{
    // The output before the distant asset exists.
    const QString antes = TextoGrupo(Gerar(1, "LF", true));
    // The code 900000 lies far from the fixture's codes 1 to 6. The asset has one allocation in
    // branch 1 and one January charge.
    TBemTeste(900000, {{"TIPOLANCAMENTOCONTABIL", 3}, {"DATAAQUISICAO", D(1, 3, 2025)},
                       {"DATAINCORPORACAO", D(1, 3, 2025)}, {"VALOR", 800.0}, {"DESCRISAO", "Gerador"}})
        .Alocacao(900001, {{"CODIGOESTAB", 1}, {"CONTACTB", 2011}, {"CODIGOCENTROCUSTO", 10}, {"VALOR", 800.0}})
        .Encargo(900002, {{"CODIGOESTAB", 1}, {"CONTACTB", 2011}, {"CODIGOCENTROCUSTO", 10},
                          {"DATAINICIAL", D(1, 1, 2026)}, {"DATAFINAL", D(31, 1, 2026)}, {"TIPOENCARGO", 1},
                          {"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}, {"VALOR", 6.67}});
    const QString depois = TextoGrupo(Gerar(1, "LF", true));
    ASSERT_TRUE(depois.startsWith(antes)) << depois.toStdString();
    // Only the appended part is checked against the expected file.
    ConferirTexto("esperado/geracao/bem-distante.txt", depois.mid(antes.size()));
}

// A transfer is a movement of the month that holds its day, whichever day of
// the month it is: its "Saída" and the charges it takes from the allocation left
// (type 4, dated that day), its "Entrada" and the charges it brings to the
// allocation created the next day (type 5, dated then) all post in that month,
// and in no other.
TEST_F(GeracaoLancamentos, TransferenciaNoMesDoSeuDia)
{
    // Templates for the charges a transfer takes from the old allocation (VlrSaiTransfEnc) and
    // brings to the new one (VlrEntTransfEnc).
    Inserir("PATTABELACTBLCTO", {"CODIGOEMPRESA", "CONTACTB", "SEQ", "TIPOLANCAMENTO", "NATUREZA", "CONTACTBLCTO",
                                 "CODIGOHISTCTB", "COMPLHISTCTB", "REGRAVALORLCTOCTB"},
            {{1, 2011, 19, "LF", 1, 301, 7, "Encargos levados", "VlrSaiTransfEnc"},
             {1, 2011, 20, "LF", -1, 103, 7, "Encargos levados", "VlrSaiTransfEnc"},
             {1, 2011, 21, "LF", 1, 103, 7, "Encargos trazidos", "VlrEntTransfEnc"},
             {1, 2011, 22, "LF", -1, 301, 7, "Encargos trazidos", "VlrEntTransfEnc"}});
    // The transfer's credits, by month and branch.
    const auto creditos = [] {
        QStringList linhas;
        auto servico = TVexaFactoryContabilizacao::NovoServicoContabilizacao();
        for (const QDate &mes : {D(1, 12, 2025), D(1, 1, 2026), D(1, 2, 2026)})
            for (int estab : {1, 2}) {
                TGrupoLancamento g;
                servico->GerarLancamentosMes(g, 1, estab, mes, "LN;LF;LS", true);
                for (const TVexaLancamento &l : g)
                    if (l.LetraOrigem == 'T' && l.ContaCtbCred != 0)
                        linhas << QStringLiteral("%1 F%2 %3 %4")
                                      .arg(l.DataLcto.toString("dd/MM/yyyy"))
                                      .arg(estab)
                                      .arg(l.ComplHist, Nutil::FormatFloat("0.00", l.Valor));
            }
        return linhas.join(QLatin1Char('\n'));
    };
    // The four credits expected when all post in the month that ends on fim.
    const auto noMes = [](const QString &fim) {
        return QStringList{fim + " F1 Saída 500,00", fim + " F1 Encargos levados 5,00", fim + " F2 Entrada 500,00",
                           fim + " F2 Encargos trazidos 5,00"}
            .join(QLatin1Char('\n'));
    };
    // The cases are mid-month, the first day, the last day, and 31/12/2025. In the last case the
    // next-day charges are dated 01/01/2026, yet everything still posts in December.
    const struct {
        QDate Dia;
        QString Esperado;
    } casos[] = {
        {D(15, 1, 2026), noMes("31/01/2026")},
        {D(1, 1, 2026), noMes("31/01/2026")},
        {D(31, 1, 2026), noMes("31/01/2026")},
        {D(31, 12, 2025), noMes("31/12/2025")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.Dia.toString("dd/MM/yyyy").toStdString());
        // Moves the transfer to the case's day: the old allocation ends that day and the new one
        // starts the next.
        Nutildb::ExecutarSQLDireto("update PATBEMCONTACONTABIL set DATAFINAL = :D where CODIGOBEMCONTACONTABIL = 31",
                                   {caso.Dia});
        Nutildb::ExecutarSQLDireto("update PATBEMCONTACONTABIL set DATAINICIAL = :D where CODIGOBEMCONTACONTABIL = 32",
                                   {caso.Dia.addDays(1)});
        Nutildb::ExecutarSQLDireto("update PATTRANSFBEMCONTACONTABIL set DATATRANSF = :D", {caso.Dia});
        // The type-4 charge taken from the old allocation is dated on the transfer's day.
        Nutildb::ExecutarSQLDireto("update PATENCCONTACONTABIL set DATAINICIAL = :D, DATAFINAL = :D where CODIGOBEM = 3 "
                                   "and TIPOENCARGO = 4",
                                   {caso.Dia});
        // Drops the previous case's type-5 charge so that only the one recreated below exists. Key
        // 100 can then be reused in every case.
        Nutildb::ExecutarSQLDireto("delete from PATENCCONTACONTABIL where TIPOENCARGO = 5");
        TBemTeste::Gravado(3).Encargo(100, {{"CODIGOESTAB", 2}, {"CONTACTB", 2011}, {"CODIGOCENTROCUSTO", 30},
                                            {"DATAINICIAL", caso.Dia.addDays(1)}, {"DATAFINAL", caso.Dia.addDays(1)},
                                            {"TIPOENCARGO", 5}, {"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1},
                                            {"VALOR", 5.0}});
        EXPECT_EQ(creditos().toStdString(), caso.Esperado.toStdString());
    }
}

// A merge posts on the allocations its sources held at the end of the day before
// it and on the one the merged asset holds at the end of its day, once each,
// whatever transfers the month had before or after it: a source moved within the
// branch before the merge (41 to 42), the merged asset moved to branch 2 on the
// month's last day.
TEST_F(GeracaoLancamentos, AglutinacaoNaAlocacaoDoSeuDia)
{
    // Source 4 moves within branch 1 from allocation 41 to 42 (centre 20) after 10/01. Asset 6
    // moves from 61 to branch 2's allocation 62 after 31/01.
    Nutildb::ExecutarSQLDireto("update PATBEMCONTACONTABIL set DATAFINAL = :D where CODIGOBEMCONTACONTABIL = 41",
                               {D(10, 1, 2026)});
    Nutildb::ExecutarSQLDireto("update PATBEMCONTACONTABIL set DATAFINAL = :D where CODIGOBEMCONTACONTABIL = 61",
                               {D(31, 1, 2026)});
    TBemTeste::Gravado(4).Alocacao(42, {{"CODIGOESTAB", 1}, {"CONTACTB", 2011}, {"CODIGOCENTROCUSTO", 20},
                                        {"DATAINICIAL", D(11, 1, 2026)}, {"VALOR", 300.0}, {"CODIGOORIGEM", 41}});
    TBemTeste::Gravado(6).Alocacao(62, {{"CODIGOESTAB", 2}, {"CONTACTB", 2011}, {"CODIGOCENTROCUSTO", 30},
                                        {"DATAINICIAL", D(1, 2, 2026)}, {"VALOR", 500.0}, {"CODIGOORIGEM", 61}});
    Inserir("PATTRANSFBEMCONTACONTABIL", {"CODIGOTRANSFBEMCONTACONTABIL", "CODIGOEMPRESA", "CODIGOBEMCONTACONTABIL",
                                          "DATATRANSF", "QUANTIDADE", "VALOR", "CONTACTB", "CODIGOCENTROCUSTO"},
            {{2, 1, 41, D(10, 1, 2026), 1.0, 300.0, 2011, 20}, {3, 1, 61, D(31, 1, 2026), 1.0, 500.0, 2011, 30}});
    // Keeps only the merge entries (letter 'A') of both branches, with their first asset. The
    // expected text shows each source once in branch 1 at its full value (300 and 200), asset 6
    // once at 500, and nothing in branch 2.
    QStringList linhas;
    for (int estab : {1, 2})
        for (const TVexaLancamento &l : Gerar(estab, "LF", true))
            if (l.LetraOrigem == 'A')
                linhas << QStringLiteral("F%1 %2 %3 %4")
                              .arg(estab)
                              .arg(l.Bens.first().CodigoBem)
                              .arg(l.ComplHist, Nutil::FormatFloat("0.00", l.Valor));
    EXPECT_EQ(linhas.join('\n').toStdString(),
              "F1 4 Aglutinação baixa 300,00\nF1 5 Aglutinação baixa 200,00\nF1 6 Aglutinação 500,00");
}

TEST_F(GeracaoLancamentos, RegraComVariavelRemovidaInterrompe)
{
    // Adds a template whose rule names the additional-value variable of code 99.
    Inserir("PATTABELACTBLCTO", {{"CODIGOEMPRESA", 1}, {"CONTACTB", 2011}, {"SEQ", 19}, {"TIPOLANCAMENTO", "LF"},
                                 {"NATUREZA", 1}, {"CONTACTBLCTO", 501}, {"CODIGOHISTCTB", 7},
                                 {"COMPLHISTCTB", "Documento"}, {"REGRAVALORLCTOCTB", "VlrDocAdic99"}});
    // ErroDe runs the generation and returns the ErroServico it throws. The message names the
    // table, the sequence and the rule text.
    const TErro erro = ErroDe<ErroServico>([] { Gerar(1, "LF", true); });
    EXPECT_TRUE(erro.Mensagem.startsWith("Tabela contábil 2011, sequência 19: a regra 'VlrDocAdic99' não pode ser calculada."))
        << erro.Mensagem.toStdString();
}

} // namespace

namespace {

// Uses the demonstration schema instead of the small fixture.
class GeracaoDemonstracao : public TesteEsquemaDemo {};

TEST_F(GeracaoDemonstracao, JaneiroDe2026EquilibradoNasDuasFiliais)
{
    // The charges, as the demonstration's recalculation leaves them.
    std::vector<qint64> bens;
    // Recalculates the charges of every asset of company 1 before generating.
    for (const QVariantList &r : Nutildb::ConsultarSQL("select CODIGOBEM from PATBEM where CODIGOEMPRESA = 1").Linhas)
        bens.push_back(r[0].toLongLong());
    TVexaRegeradorEncargos().Regerar(bens, QDate());
    // Both modes on both branches must yield at least one entry and be balanced to the cent.
    for (bool porItem : {false, true})
        for (int estab : {1, 2}) {
            TGrupoLancamento g;
            TVexaFactoryContabilizacao::NovoServicoContabilizacao()->GerarLancamentosMes(g, 1, estab, D(1, 1, 2026),
                                                                                         "LN;LF;LS", porItem);
            EXPECT_GT(g.Count(), 0) << estab << porItem;
            EXPECT_FALSE(g.PossuiDiferenca()) << estab << porItem;
        }
}

} // namespace
