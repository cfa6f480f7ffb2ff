// Storing a group of entries and clearing the asset model's entries of a branch.

#include "TVexaFactoryContabilizacao.h"
#include "TVexaRespositorioContabilizacao.h"
#include "TVexaServicoContabilizacao.h"
#include "VexaLancamento.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class RepositorioContabilizacao : public TesteEsquema {};

// Builds a company-1 entry with history 3 in book "LF". Its origin key comes from
// PegarChaveOrigem(letter, date, 0). For letter 'E' on 31/01/2026 the expected rows below show
// "PAT20260131E0000000000".
TVexaLancamento Entrada(int estab, const QDate &data, double deb, double cred, double valor, QChar letra,
                        const QString &complemento)
{
    TVexaLancamento l;
    l.CodigoEmpresa = 1;
    l.CodigoEstab = estab;
    l.DataLcto = data;
    l.ContaCtbDeb = deb;
    l.ContaCtbCred = cred;
    l.Valor = valor;
    l.CodigoHistCtb = 3;
    l.TipoLancamento = "LF";
    l.LetraOrigem = letra;
    l.ChaveOrigem = TVexaServicoContabilizacao::PegarChaveOrigem(letra, data, 0);
    l.ComplHist = complemento;
    return l;
}

// Four entries are written after an existing entry with transaction 41. The two 'E' entries of
// 31/01 share transaction 42, the 'B' entry of the same day gets 43 and the February entry 44.
// Account 0 is stored as null.
TEST_F(RepositorioContabilizacao, GravaLancamentosRateiosEVinculos)
{
    // A journal entry of the item model: the transaction numbers continue after it.
    Inserir("LCTOCTB", {{"CODIGOEMPRESA", 1}, {"CHAVELCTOCTB", 900}, {"CODIGOESTAB", 1}, {"DATALCTOCTB", D(31, 1, 2026)},
                        {"TRANSCTB", 41}, {"VALORLCTOCTB", 1.0}, {"CODIGOORIGEM", "IM"}});
    TGrupoLancamento g;
    TVexaLancamento &a = g.Add(Entrada(1, D(31, 1, 2026), 501, 0, 18.33, 'E', "Depreciação 1"));
    a.ComplHistModelo = "Lote [chavelancamento] de 01/2026";
    a.Rateios = {{10, 1, 10}, {20, 1, 8.33}};
    a.Bens = {{7, 2011, 1, 10}, {8, 2011, 1, 8.33}};
    TVexaLancamento &b = g.Add(Entrada(1, D(31, 1, 2026), 0, 301, 18.33, 'E', "Depreciação 2"));
    b.Bens = {{7, 2011, 2, 10}, {8, 2011, 2, 8.33}};
    g.Add(Entrada(1, D(31, 1, 2026), 2011, 0, 1200, 'B', "Aquisição")).Bens = {{7, 2011, 5, 1200}};
    g.Add(Entrada(1, D(28, 2, 2026), 0, 601, 1200, 'E', "Fevereiro"));

    // The return value counts the entries written.
    EXPECT_EQ(TVexaRespositorioContabilizacao::GravarGrupoLancamentos(g), 4);
    // This is the smallest PT key, that of the first entry written. The expected complement shows
    // that key replacing "[chavelancamento]" from entry a's ComplHistModelo.
    const QString chave = Valor("select min(CHAVELCTOCTB) from LCTOCTB where CODIGOORIGEM = 'PT'").toString();
    EXPECT_EQ(Linhas("select CODIGOESTAB, DATALCTOCTB, TRANSCTB, TIPOLANCAMENTO, CONTACTBDEB, CONTACTBCRED, "
                     "CODIGOHISTCTB, COMPLHIST, VALORLCTOCTB, SITUACAOLCTO, CODIGOORIGEM, CHAVEORIGEM from LCTOCTB "
                     "where CODIGOORIGEM = 'PT' order by CHAVELCTOCTB"),
              "1|2026-01-31|42|LF|501|null|3|Lote " + chave + " de 01/2026|18.33|1|PT|PAT20260131E0000000000\n"
              "1|2026-01-31|42|LF|null|301|3|Depreciação 2|18.33|1|PT|PAT20260131E0000000000\n"
              "1|2026-01-31|43|LF|2011|null|3|Aquisição|1200|1|PT|PAT20260131B0000000000\n"
              "1|2026-02-28|44|LF|null|601|3|Fevereiro|1200|1|PT|PAT20260228E0000000000");
    // Only entry a has cost-centre lines. They are numbered from 1 within the entry, and each
    // rateio's second field becomes the nature: {10, 1, 10} gives "1|10|1|10|1".
    EXPECT_EQ(Linhas("select G.SEQLCTOGER, G.CODIGOCENTROCUSTO, G.NATURLCTOCTB, G.VALORLCTOGER, G.SITUACAOLCTO from "
                     "LCTOGER G join LCTOCTB L on L.CODIGOEMPRESA = G.CODIGOEMPRESA and L.CHAVELCTOCTB = G.CHAVELCTOCTB "
                     "where L.CONTACTBDEB = 501 order by G.SEQLCTOGER"),
              "1|10|1|10|1\n2|20|1|8.33|1");
    // Each asset link keeps its table account, sequence, asset and value. PERIODO is the first day
    // of the entry's month: 2026-01-31 gives 2026-01-01.
    EXPECT_EQ(Linhas("select R.CONTACTB, R.SEQ, R.PERIODO, R.CODIGOBEM, R.VALOR from PATTABELACTBLCTOCTB R join LCTOCTB L "
                     "on L.CODIGOEMPRESA = R.CODIGOEMPRESA and L.CHAVELCTOCTB = R.CHAVELCTOCTB order by L.CHAVELCTOCTB, "
                     "R.CODIGOBEM"),
              "2011|1|2026-01-01|7|10\n2011|1|2026-01-01|8|8.33\n2011|2|2026-01-01|7|10\n2011|2|2026-01-01|8|8.33\n"
              "2011|5|2026-01-01|7|1200");
    // An empty group writes nothing and returns 0.
    EXPECT_EQ(TVexaRespositorioContabilizacao::GravarGrupoLancamentos(TGrupoLancamento()), 0);
}

// Two branches times three months gives six PT entries, each with one cost-centre line and one
// asset link.
TEST_F(RepositorioContabilizacao, LimparRemoveSomenteOsLancamentosDosBensDaFilialEPeriodo)
{
    TGrupoLancamento g;
    for (int estab : {1, 2})
        for (const QDate &data : {D(31, 12, 2025), D(31, 1, 2026), D(28, 2, 2026)}) {
            TVexaLancamento &l = g.Add(Entrada(estab, data, 501, 0, 5, 'E', "x"));
            l.Rateios = {{10, 1, 5}};
            l.Bens = {{7, 2011, 1, 5}};
        }
    TVexaRespositorioContabilizacao::GravarGrupoLancamentos(g);
    // The item model's entry with the same origin letter and key survives.
    Inserir("LCTOCTB", {{"CODIGOEMPRESA", 1}, {"CHAVELCTOCTB", 900}, {"CODIGOESTAB", 1}, {"DATALCTOCTB", D(31, 1, 2026)},
                        {"VALORLCTOCTB", 1.0}, {"CODIGOORIGEM", "IM"}, {"CHAVEORIGEM", "PAT20260131E0000000000"}});

    auto servico = TVexaFactoryContabilizacao::NovoServicoContabilizacao();
    // Only branch 1's January and February entries fall in the range, so 2 are removed. The IM
    // entry sharing their origin key is kept, so removal goes by origin and not only by key.
    EXPECT_EQ(servico->LimparContabilizacao(1, 1, D(1, 1, 2026), D(28, 2, 2026)), 2);
    EXPECT_EQ(Linhas("select CODIGOESTAB, DATALCTOCTB, CODIGOORIGEM from LCTOCTB order by CODIGOESTAB, DATALCTOCTB, "
                     "CODIGOORIGEM"),
              "1|2025-12-31|PT\n1|2026-01-31|IM\n2|2025-12-31|PT\n2|2026-01-31|PT\n2|2026-02-28|PT");
    // Six minus the two cleared entries leaves 4 cost-centre lines and 4 asset links.
    EXPECT_EQ(Valor("select count(*) from LCTOGER").toInt(), 4);
    EXPECT_EQ(Valor("select count(*) from PATTABELACTBLCTOCTB").toInt(), 4);
    // A second clear of the same range finds nothing and returns 0.
    EXPECT_EQ(servico->LimparContabilizacao(1, 1, D(1, 1, 2026), D(28, 2, 2026)), 0);
}

// The group is balanced to the cent. 0.1 + 0.2 against 0.3 counts as no difference despite binary
// rounding. 10 against 10.01 differs by one cent and counts. An entry with both accounts balances
// itself. A lone debit does not.
TEST(GrupoLancamento, DiferencaEmCentavos)
{
    struct Caso {
        QList<std::tuple<double, double, double>> Lancamentos;   // debit, credit, value
        bool Diferenca;
    };
    const Caso casos[] = {
        {{}, false},
        {{{501, 0, 0.1}, {501, 0, 0.2}, {0, 301, 0.3}}, false},
        {{{501, 301, 100}}, false},
        {{{501, 0, 10}, {0, 301, 10.01}}, true},
        {{{501, 0, 10}}, true},
    };
    for (const Caso &c : casos) {
        TGrupoLancamento g;
        // An account of 0 leaves that side of the entry empty.
        for (const auto &[deb, cred, valor] : c.Lancamentos) {
            TVexaLancamento &l = g.Add();
            l.ContaCtbDeb = deb;
            l.ContaCtbCred = cred;
            l.Valor = valor;
        }
        EXPECT_EQ(g.PossuiDiferenca(), c.Diferenca) << c.Lancamentos.size();
    }
}

} // namespace
