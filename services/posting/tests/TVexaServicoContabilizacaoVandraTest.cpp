// The posting service of the Vandra edition on a small fixture: two assets of
// branch 1 in January 2026, one in a location with area accounts (601 fiscal,
// 602 corporate, 603 fair value), one in a location without; charge templates
// of both books and an acquisition template.

#include "ErroServico.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "TVexaFactoryContabilizacao.h"
#include "TVexaServicoContabilizacaoVandra.h"
#include "VexaLancamento.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// One line per entry: number, type, debit, credit, value, asset.
QString Entradas(const TGrupoLancamento &g)
{
    QStringList linhas;
    for (const TVexaLancamento &l : g)
        linhas << QStringLiteral("%1 %2 D%3 C%4 %5 bem %6")
                      .arg(Nutil::FloatToStr(l.NumeroLancamento), l.TipoLancamento, Nutil::FloatToStr(l.ContaCtbDeb),
                           Nutil::FloatToStr(l.ContaCtbCred), Nutil::FormatFloat("0.00", l.Valor))
                      .arg(l.Bens.isEmpty() ? 0 : l.Bens.first().CodigoBem);
    return linhas.join('\n');
}

class ServicoVandra : public TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Posting per item: one entry per asset and template.
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2026)},
                                  {"DATAFINALEXERC", D(31, 12, 2026)}, {"TIPOCONTABILIZACAO", 2}});
        Inserir("PATTABELACTB", {{"CODIGOEMPRESA", 1}, {"CONTACTB", 2011}, {"DESCRISAO", "Máquinas"}});
        // SEQ, book, nature, account, rule, batch
        const QList<QVariantList> modelos = {
            {1, "LF", 1, 501, "VlrEnc", 1},       {2, "LF", -1, 301, "VlrEnc", 1},
            {3, "LS", 1, 502, "VlrEncSoc", 2},    {4, "LS", -1, 302, "VlrEncSoc", 2},
            {5, "LS", 1, 503, "VlrEncJus", 2},    {6, "LS", -1, 303, "VlrEncJus", 2},
            {7, "LF", 1, 2011, "VlrBem", 1},      {8, "LF", -1, 601, "VlrBem", 1},
        };
        for (const QVariantList &m : modelos)
            Inserir("PATTABELACTBLCTO", {{"CODIGOEMPRESA", 1}, {"CONTACTB", 2011}, {"SEQ", m[0]},
                                         {"TIPOLANCAMENTO", m[1]}, {"NATUREZA", m[2]}, {"CONTACTBLCTO", m[3]},
                                         {"CODIGOHISTCTB", 1}, {"COMPLHISTCTB", "x"}, {"REGRAVALORLCTOCTB", m[4]},
                                         {"LOTE", m[5]}});
        // Asset 1: acquired in the month, both books, location 10 (with area
        // accounts); asset 2: fiscal book only, location 20 (without).
        const QList<QVariantList> bens = {{1, 4, D(10, 1, 2026), 1200.0, 10}, {2, 3, D(5, 3, 2025), 1000.0, 20}};
        for (const QVariantList &b : bens) {
            TBemTeste(b[0].toLongLong(), {{"ADICAO", 0}, {"TIPOLANCAMENTOCONTABIL", b[1]}, {"DATAAQUISICAO", b[2]},
                                          {"DATAINCORPORACAO", b[2]}, {"QUANTIDADE", 1.0}, {"VALOR", b[3]},
                                          {"DESCRISAO", "Bem"}, {"BEMAGLUTINADO", "0"}})
                .Alocacao(b[0].toLongLong(), {{"CODIGOESTAB", 1}, {"CONTACTB", 2011}, {"CODIGOCENTROCUSTO", 10},
                                              {"CODIGOLOCALFISICO", b[4]}, {"QUANTIDADE", 1.0}, {"VALOR", b[3]}});
        }
        Inserir("PATINFOCTBADICVANDRA", {{"CODIGOEMPRESA", 1}, {"CODIGOLOCALFISICO", 10}, {"CONTACTBENCFISCAL", 601},
                                         {"CONTACTBENCSOCIETARIO", 602}, {"CONTACTBENCJUSTO", 603}});
        // asset, method, configuration, value
        const QList<QVariantList> encargos = {{1, 1, 1, 10.0}, {1, 2, 1, 12.5}, {1, 2, 2, 3.0}, {2, 1, 1, 8.0}};
        int chave = 0;
        for (const QVariantList &e : encargos)
            TBemTeste::Gravado(e[0].toLongLong())
                .Encargo(++chave, {{"CODIGOESTAB", 1}, {"CONTACTB", 2011}, {"CODIGOCENTROCUSTO", 10},
                                   {"DATAINICIAL", D(1, 1, 2026)}, {"DATAFINAL", D(31, 1, 2026)}, {"TIPOENCARGO", 1},
                                   {"TIPODEPRECIACAO", e[1]}, {"TIPOCONFIGURACAO", e[2]}, {"VALOR", e[3]}});
    }
};

} // namespace

TEST_F(ServicoVandra, FiltroPorLivroContasEVariaveis)
{
    struct TCaso {
        const char *Tipo, *ContasA, *ContasB;
        int TipoEntrada;
        QStringList Variaveis;
        const char *Esperado;
    };
    const QStringList fiscal{"VlrEnc"}, societario{"VlrEncSoc", "VlrEncJus"};
    const TCaso casos[] = {
        // The fiscal charges: asset 1's debit to its area's fiscal account, asset
        // 2's to the template's; the acquisition's templates left out.
        {"LF", "", "", 1, fiscal,
         "1001 LF D601 C0 10,00 bem 1\n1001 LF D0 C301 10,00 bem 1\n1001 LF D501 C0 8,00 bem 2\n"
         "1001 LF D0 C301 8,00 bem 2"},
        // The corporate and fair-value charges go to their own area accounts;
        // asset 2 has no such book.
        {"LS", "", "", 2, societario,
         "1002 LS D602 C0 12,50 bem 1\n1002 LS D0 C302 12,50 bem 1\n1002 LS D603 C0 3,00 bem 1\n"
         "1002 LS D0 C303 3,00 bem 1"},
        // Accounts B (the other book's) leave out a debit to them, unless it is
        // also among accounts A (the book's own); credits have no debit account
        // and stay; accounts A alone leave nothing out.
        {"LF", "601", "", 1, fiscal,
         "1001 LF D601 C0 10,00 bem 1\n1001 LF D0 C301 10,00 bem 1\n1001 LF D501 C0 8,00 bem 2\n"
         "1001 LF D0 C301 8,00 bem 2"},
        {"LF", "", "601;400..450", 1, fiscal,
         "1001 LF D0 C301 10,00 bem 1\n1001 LF D501 C0 8,00 bem 2\n1001 LF D0 C301 8,00 bem 2"},
        {"LS", "602", "602..603", 2, societario,
         "1002 LS D602 C0 12,50 bem 1\n1002 LS D0 C302 12,50 bem 1\n1002 LS D0 C303 3,00 bem 1"},
        {"LS", "604", "", 2, societario,
         "1002 LS D602 C0 12,50 bem 1\n1002 LS D0 C302 12,50 bem 1\n1002 LS D603 C0 3,00 bem 1\n"
         "1002 LS D0 C303 3,00 bem 1"},
        // Only the templates whose rule names one of the variables.
        {"LF", "", "", 1, {"VLRBEM"}, "1001 LF D2011 C0 1200,00 bem 1\n1001 LF D0 C601 1200,00 bem 1"},
    };
    TVexaServicoContabilizacaoVandra servico;
    for (const TCaso &c : casos) {
        TGrupoLancamento g;
        servico.GerarLancamentosComFiltro(g, 1, 1, D(31, 1, 2026), c.Tipo, c.ContasA, c.ContasB, c.TipoEntrada,
                                          c.Variaveis, true);
        EXPECT_EQ(Entradas(g).toStdString(), c.Esperado) << c.Tipo << ' ' << c.ContasA << ' ' << c.ContasB;
    }
    TGrupoLancamento g;
    EXPECT_EQ(ErroDe([&] { servico.GerarLancamentosComFiltro(g, 1, 1, D(31, 1, 2026), "LF", "501;x", "", 1, fiscal, true); })
                  .Mensagem.toStdString(),
              "Filtro inválido: x");
}

// The factory's answer in the edition; the month's generation with area accounts
// and numbers from branch and batch, which a template without batch stops.
TEST_F(ServicoVandra, MesNaEdicaoVandra)
{
    EXPECT_EQ(dynamic_cast<TVexaServicoContabilizacaoVandra *>(
                  TVexaFactoryContabilizacao::NovoServicoContabilizacao().get()),
              nullptr);
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirFlag(TnFlagModo::Vandra, true);
    auto servico = TVexaFactoryContabilizacao::NovoServicoContabilizacao();
    ASSERT_NE(dynamic_cast<TVexaServicoContabilizacaoVandra *>(servico.get()), nullptr);
    TGrupoLancamento g;
    servico->GerarLancamentosMes(g, 1, 1, D(1, 1, 2026), "LN;LF;LS", true);
    EXPECT_EQ(Entradas(g).toStdString(), "1001 LF D601 C0 10,00 bem 1\n1001 LF D0 C301 10,00 bem 1\n1002 LS D602 C0 12,50 bem 1\n"
                           "1002 LS D0 C302 12,50 bem 1\n1002 LS D603 C0 3,00 bem 1\n1002 LS D0 C303 3,00 bem 1\n"
                           "1001 LF D2011 C0 1200,00 bem 1\n1001 LF D0 C601 1200,00 bem 1\n"
                           "1001 LF D501 C0 8,00 bem 2\n1001 LF D0 C301 8,00 bem 2");

    Sql("update PATTABELACTBLCTO set LOTE = null where SEQ = 4");
    const TErro erro = ErroDe<ErroServico>([] {
        TGrupoLancamento outro;
        TVexaFactoryContabilizacao::NovoServicoContabilizacao()->GerarLancamentosMes(outro, 1, 1, D(1, 1, 2026),
                                                                                     "LF;LS", true);
    });
    EXPECT_TRUE(erro.Mensagem.startsWith("Tabela contábil 2011, sequência 4: informe o lote"))
        << erro.Mensagem.toStdString();
}
