// The copy of an asset as several new assets at once: each new asset's rows are
// the original's, column for column, apart from its code, the values given for
// its PATBEM row and the new keys, which follow the list's order.

#include "Nutildb.h"
#include "TVexaCopiadorBem.h"
#include "TnTransacao.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace
{

// The copied tables, the column of each row's own key (none: the asset's code
// and the copied columns are the key) and the rows of the original.
struct TTabelaCopiada {
    // Chave is null for tables that have no generated key of their own. Linhas then drops only
    // CODIGOBEM, and Chaves is called only for tables whose Chave is set.
    const char *Tabela, *Chave;
    // Linhas is the number of rows expected in each copy. For PATBEMDOCUMENTOFISCAL it counts the
    // purchase links only, one of asset 7's two.
    int Linhas;
};
// The order matches the list that Copiar passes to CopiarBens, and the second test reads
// PATBEMDOCUMENTOFISCAL as TABELAS[4].
constexpr TTabelaCopiada TABELAS[] = {{"PATBEMCONTACONTABIL", "CODIGOBEMCONTACONTABIL", 2},
                                      {"PATCFGBEM", "CODIGOCFGBEM", 2},
                                      {"PATCFGDACON", nullptr, 1},
                                      {"PATCREDITODACON", nullptr, 2},
                                      {"PATBEMDOCUMENTOFISCAL", nullptr, 1},
                                      {"PATBEMGRUPODETALHE", nullptr, 2},
                                      {"PATENCCONTACONTABIL", "CODIGOENCCONTACONTABIL", 3}};

class CopiadorBem : public TesteEsquema
{
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {{"CODIGOEMPRESA", 1}, {"NOMEEMPRESA", "Empresa"}});
        // Asset 7 with every column filled; asset 8 hangs rows of its own.
        const auto bem = [](qint64 codigo) {
            // Both assets get the same PATBEM values; only their detail rows differ.
            return TBemTeste(codigo, {{"ADICAO", 0},
                                      {"DATAAQUISICAO", D(15, 1, 2024)},
                                      {"TIPOPATRIMONIO", 2},
                                      {"DATAINCORPORACAO", D(20, 1, 2024)},
                                      {"QUANTIDADE", 3.5},
                                      {"VALOR", 1234.56},
                                      {"CODIGOGRUPO", 4},
                                      {"CHAVELCTOFISENT", 99},
                                      {"NUMEROCHAPEIRA", "CH-7"},
                                      {"DATAGARANTIA", D(1, 1, 2026)},
                                      {"TIPOLANCAMENTOCONTABIL", 2},
                                      {"DESCRISAO", "Torno"},
                                      {"SITUACAO", 4},
                                      {"DATASITUACAO", D(1, 6, 2024)},
                                      {"BEMAGLUTINADO", "1"},
                                      {"DATAFINALDEPRFISCAL", D(31, 12, 2030)},
                                      {"DATAFINALDEPRSOCIETARIA", D(30, 11, 2030)}});
        };
        const QStringList alocacao = {"CODIGOBEMCONTACONTABIL", "CODIGOORIGEM", "CODIGOESTAB", "CONTACTB",
                                      "CODIGOCENTROCUSTO", "CODIGOLOCALFISICO", "DATAINICIAL", "DATAFINAL",
                                      "QUANTIDADE", "VALOR", "VALORSOCIETARIO"};
        const QStringList encargo = {"CODIGOENCCONTACONTABIL", "CODIGOESTAB", "CONTACTB", "CODIGOCENTROCUSTO",
                                     "CODIGOLOCALFISICO", "DATAINICIAL", "DATAFINAL", "VALOR", "TIPOENCARGO",
                                     "TIPODEPRECIACAO", "TIPOCONFIGURACAO"};
        // Asset 7 has two allocations, two book settings and three charges, which are the counts
        // in TABELAS. The rows carry distinct values so that a wrong row shows up in the
        // comparison.
        bem(7)
            .Alocacoes(alocacao, {{71, 5, 1, 201, 11, 21, D(1, 1, 2024), D(31, 5, 2024), 1.5, 600.25, 610.5},
                                  {72, 6, 2, 202, 12, 22, D(1, 6, 2024), D(31, 12, 2024), 2, 634.31, 620}})
            .Livros({"CODIGOCFGBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO", "DATAINICIAL", "DATAFINAL",
                     "VALORSOCIETARIO", "VALORRESIDUAL", "VIDAUTIL", "PERCENTUALENCARGO", "UNIDADEMEDIDA",
                     "PRODUCAOMENSALUNIDADES", "PRODUCAOTOTALUNIDADES", "ENCARGOACUMULADO", "CONTACTBENCARGO"},
                    {{73, 1, 1, D(1, 1, 2024), D(31, 12, 2024), 1000.5, 10.25, 60, 10.5, "KG", 12.5, 600.75, 33.3, 301},
                     {74, 2, 2, D(1, 2, 2024), D(30, 11, 2024), 900, 0, 120, 20, "UN", 0, 0, 0, 302}})
            .Encargos(encargo, {{75, 1, 201, 11, 21, D(1, 1, 2024), D(31, 1, 2024), 8.33, 1, 1, 1},
                                {76, 1, 201, 11, 21, D(1, 2, 2024), D(29, 2, 2024), 8.34, 1, 1, 1},
                                {77, 2, 202, 12, 22, D(1, 1, 2024), D(31, 1, 2024), 5.5, 6, 2, 2}});
        // Asset 8 shares document 30 and detail code 1 with asset 7. A copy that took rows by
        // anything other than asset 7's code would gain rows and fail the counts.
        bem(8)
            .Alocacoes(alocacao, {{81, 5, 1, 201, 11, 21, D(1, 1, 2024), D(31, 5, 2024), 1, 1, 1}})
            .Encargos(encargo, {{82, 1, 201, 11, 21, D(1, 1, 2024), D(31, 1, 2024), 1, 1, 1, 1}});
        // PATCFGDACON and PATCREDITODACON have no key column of their own, so their copies are
        // compared by content only.
        Inserir("PATCFGDACON",
                {"CODIGOBEM", "SEQ", "TIPODACONCREDITO", "DATAINICIAL", "DATAFINAL", "VALOROPERACAO", "BASECALCULO",
                 "TIPOAPURACAO", "IDENTIFICACAOBEM", "ORIGEMBEM", "UTILIZACAOBEM", "CDSITUATRIBUTPIS",
                 "CDSITUATRIBUTCOFINS", "DATAFINALAPROVEITAMENTO"},
                {{7, 1, 3, D(1, 1, 2024), D(31, 12, 2025), 1000.1, 2, 1, 3, 1, 2, 50, 51, D(31, 12, 2027)}});
        Inserir("PATCREDITODACON",
                {"CODIGOBEM", "SEQ", "CODIGOESTAB", "PARCELA", "PERIODO", "VALOROPERACAO", "QUOTAMENSAL", "VALORPIS",
                 "VALORCOFINS", "CDSITUATRIBUTPIS", "CDSITUATRIBUTCOFINS"},
                {{7, 1, 1, 1, D(1, 1, 2024), 1000.1, 20.84, 0.34, 1.58, 50, 51},
                 {7, 1, 1, 2, D(1, 2, 2024), 1000.1, 20.83, 0.33, 1.57, 50, 51}});
        Inserir("LCTODOCUMENTOFISCAL",
                {"CODIGODOCUMENTOFISCAL", "CODIGOPESSOA", "NUMERONF", "ESPECIENF", "DATALCTO", "VALORCONTABIL",
                 "EMITENTENF"},
                {{30, 1, 10, "NF", D(15, 1, 2024), 100, "P"}, {31, 1, 11, "NF", D(15, 1, 2024), 100, "P"}});
        // Asset 7 links document 30 as a purchase (TIPODOCUMENTO 0) and document 31 as type 2.
        // Only the first is copied under DocumentosCompra.
        Inserir("PATBEMDOCUMENTOFISCAL",
                {"CODIGOBEM", "CODIGODOCUMENTOFISCAL", "TIPODOCUMENTO", "CODIGOCONTROLEOPERACAO"},
                {{7, 30, 0, 40}, {7, 31, 2, 41}, {8, 30, 0, 40}});
        Inserir("PATBEMGRUPODETALHE", {"CODIGOBEM", "CODIGODETALHE", "VALOR"},
                {{7, 1, "Azul"}, {7, 2, "Aço"}, {8, 1, "Verde"}});
        // Every generator starts at 1000, so the first new asset is 1001, and every new key must
        // be greater than 1000.
        for (const char *gerador :
             {"GEN_CODIGOBEM", "GEN_CODIGOBEMCONTACONTABIL", "GEN_CODIGOCFGBEM", "GEN_CODIGOENCCONTACONTABIL"})
            Nutildb::DefinirValorGerador(QString::fromLatin1(gerador), 1000);
    }

    // The asset's rows of the table without its code and the table's own key, in
    // a fixed order.
    static QStringList Linhas(const TTabelaCopiada &t, qint64 bem)
    {
        // Each row becomes 'COLUMN=value' pairs joined by '|', using Texto. Column names are
        // upper-cased before CODIGOBEM and the key are dropped, and sorting makes the result
        // independent of the order in which the rows are read.
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("select * from %1 where CODIGOBEM = :B").arg(QLatin1String(t.Tabela)), {bem});
        QStringList linhas;
        for (const QVariantList &l : r.Linhas) {
            QStringList valores;
            for (int i = 0; i < r.Colunas.size(); ++i) {
                const QString coluna = r.Colunas[i].Nome.toUpper();
                if (coluna != QLatin1String("CODIGOBEM") && coluna != QLatin1String(t.Chave ? t.Chave : ""))
                    valores << coluna + QLatin1Char('=') + Texto(l[i]);
            }
            linhas << valores.join(QLatin1Char('|'));
        }
        linhas.sort();
        return linhas;
    }
    // Returns the asset's own keys of the table in ascending order.
    static QList<qint64> Chaves(const TTabelaCopiada &t, qint64 bem)
    {
        QList<qint64> chaves;
        for (const QVariantList &l :
             Nutildb::ConsultarSQL(QStringLiteral("select %2 from %1 where CODIGOBEM = :B order by %2")
                                       .arg(QLatin1String(t.Tabela), QLatin1String(t.Chave)),
                                   {bem})
                 .Linhas)
            chaves << l[0].toLongLong();
        return chaves;
    }

    // Runs the copy in one transaction, committed once CopiarBens returns. Every table is always
    // passed; only the kind of documents varies.
    static std::vector<qint64> Copiar(qint64 origem, const QList<TValoresNovoBem> &novos, TTabelaCopiaBem documentos)
    {
        TnTransacao t;
        const std::vector<qint64> codigos = TVexaCopiadorBem::CopiarBens(
            origem, novos,
            {TTabelaCopiaBem::Alocacoes, TTabelaCopiaBem::Configuracoes, TTabelaCopiaBem::RegrasDacon,
             TTabelaCopiaBem::CreditosDacon, documentos, TTabelaCopiaBem::DadosGrupo, TTabelaCopiaBem::Encargos});
        t.Commit();
        return codigos;
    }
};

} // namespace

// Three new assets at once: the PATBEM rows take the values given (a blank
// plate is null) and every other column of the original; each detail table's
// rows are the original's under the new code, keys new and ascending in the
// list's order; purchase documents only when asked.
TEST_F(CopiadorBem, VariasCopiasLevamAsLinhasDoOriginalComChavesNovas)
{
    // Two copies share NumeroBem 95 with different Adicao values. The plate ' 950 ' must come back
    // trimmed, and a blank or absent plate must come back as null.
    const QList<TValoresNovoBem> novos{
        {.NumeroBem = 95, .Adicao = 0, .Valor = 10.5, .Descricao = "A", .NumeroChapeira = " 950 "},
        {.NumeroBem = 95, .Adicao = 1, .Valor = 20, .Descricao = "B", .NumeroChapeira = "  "},
        {.NumeroBem = 96, .Adicao = 0, .Valor = 30.25, .Descricao = "Ção"}};
    const std::vector<qint64> codigos = Copiar(7, novos, TTabelaCopiaBem::DocumentosCompra);
    // With GEN_CODIGOBEM at 1000, the codes come out as 1001 to 1003 in the list's order.
    ASSERT_EQ(codigos, (std::vector<qint64>{1001, 1002, 1003}));

    // These are the PATBEM columns that the copy does not set; each copy's values must equal asset
    // 7's row as a whole.
    const QString outras = QStringLiteral(
        "CODIGOEMPRESA, DATAAQUISICAO, TIPOPATRIMONIO, DATAINCORPORACAO, QUANTIDADE, CODIGOGRUPO, CHAVELCTOFISENT, "
        "DATAGARANTIA, TIPOLANCAMENTOCONTABIL, SITUACAO, DATASITUACAO, BEMAGLUTINADO, DATAFINALDEPRFISCAL, "
        "DATAFINALDEPRSOCIETARIA");
    const QString original = VexaTest::Linhas(QStringLiteral("select %1 from PATBEM where CODIGOBEM = 7").arg(outras));
    // Only codes above 1000 are read, which selects the copies and not the seeded assets.
    EXPECT_EQ(VexaTest::Linhas(QStringLiteral("select CODIGOBEM, NUMEROBEM, ADICAO, VALOR, DESCRISAO, NUMEROCHAPEIRA "
                                              "from PATBEM where CODIGOBEM > 1000 order by CODIGOBEM")),
              QStringLiteral("1001|95|0|10.5|A|950\n1002|95|1|20|B|null\n1003|96|0|30.25|Ção|null"));
    for (const qint64 c : codigos)
        EXPECT_EQ(VexaTest::Linhas(QStringLiteral("select %1 from PATBEM where CODIGOBEM = :B").arg(outras), {c}),
                  original);

    // Every copy must hold exactly the original's rows of each table, and for keyed tables its
    // keys must exceed the previous copy's last key. Allocations, with 2 rows per copy, must
    // therefore end at 1000 + 3 × 2 = 1006.
    for (const TTabelaCopiada &t : TABELAS) {
        SCOPED_TRACE(t.Tabela);
        QStringList esperadas = Linhas(t, 7);
        // The filter matches the text 'TIPODOCUMENTO=0|', so only the original's purchase links
        // are expected. Asset 7 keeps its link to document 30 and drops the link to 31.
        if (QLatin1String(t.Tabela) == QLatin1String("PATBEMDOCUMENTOFISCAL"))
            esperadas = esperadas.filter(QStringLiteral("TIPODOCUMENTO=0|"));
        ASSERT_EQ(esperadas.size(), t.Linhas);
        // Keys start above the generators' 1000, and each copy's first key must exceed the
        // previous copy's last key, so keys grow in the list's order.
        qint64 ultimaChave = 1000;
        for (const qint64 c : codigos) {
            EXPECT_EQ(Linhas(t, c), esperadas) << c;
            if (!t.Chave)
                continue;
            const QList<qint64> chaves = Chaves(t, c);
            ASSERT_EQ(chaves.size(), t.Linhas);
            EXPECT_GT(chaves.first(), ultimaChave) << c;
            ultimaChave = chaves.last();
        }
        if (t.Chave)
            EXPECT_EQ(ultimaChave, 1000 + 3 * t.Linhas);
    }
    // The other asset's rows are not taken.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATBEMGRUPODETALHE where VALOR = 'Verde'")).toInt(), 1);
}

// Documents of every kind when asked; an original that does not exist gives no
// codes and writes nothing.
TEST_F(CopiadorBem, DocumentosDeTodoTipoEOriginalInexistente)
{
    // With Documentos, every link of asset 7 is copied, the type 2 link included, so the copy's
    // document rows equal the original's.
    const std::vector<qint64> codigos = Copiar(7, {{.NumeroBem = 95, .Descricao = "A"}}, TTabelaCopiaBem::Documentos);
    ASSERT_EQ(codigos.size(), 1u);
    EXPECT_EQ(Linhas(TABELAS[4], codigos[0]), Linhas(TABELAS[4], 7));
    // Asset 70 does not exist: the copy returns no codes, and the PATBEM count taken before it
    // must be unchanged afterwards.
    const qint64 bens = Valor(QStringLiteral("select count(*) from PATBEM")).toLongLong();
    EXPECT_TRUE(Copiar(70, {{.NumeroBem = 97, .Descricao = "X"}}, TTabelaCopiaBem::Documentos).empty());
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATBEM")).toLongLong(), bens);
}

// An asset moved twice (allocation 92 continues 91, 93 continues 92): each copy's
// allocations continue the copy's own, in the same chain, and never the
// original's; the original keeps its chain.
TEST_F(CopiadorBem, CadeiaDeTransferenciasFicaDentroDaCopia)
{
    // Asset 9's allocations form a chain through CODIGOORIGEM. Allocation 91 starts it with origin
    // 0, 92 names 91, 93 names 92, and 93 has no end date.
    TBemTeste(9, {{"ADICAO", 0}, {"DATAAQUISICAO", D(15, 1, 2024)}, {"VALOR", 300.0}})
        .Alocacoes(
            {"CODIGOBEMCONTACONTABIL", "CODIGOORIGEM", "CODIGOESTAB", "CONTACTB", "DATAINICIAL", "DATAFINAL", "VALOR"},
            {{91, 0, 1, 201, D(15, 1, 2024), D(31, 3, 2024), 300.0},
             {92, 91, 1, 202, D(1, 4, 2024), D(30, 6, 2024), 300.0},
             {93, 92, 2, 202, D(1, 7, 2024), NuloData, 300.0}});
    // Two copies are made, so the chain must be rebuilt separately under each new code.
    const std::vector<qint64> codigos = Copiar(
        9, {{.NumeroBem = 95, .Descricao = "A"}, {.NumeroBem = 96, .Descricao = "B"}}, TTabelaCopiaBem::Documentos);
    ASSERT_EQ(codigos.size(), 2u);
    // Each allocation with the account, branch and dates of the one it continues.
    const QString cadeia = QStringLiteral(
        "select A.CONTACTB, A.CODIGOESTAB, A.DATAFINAL, O.CONTACTB, O.CODIGOESTAB, O.DATAFINAL from "
        "PATBEMCONTACONTABIL A left join PATBEMCONTACONTABIL O on O.CODIGOBEMCONTACONTABIL = A.CODIGOORIGEM and "
        "O.CODIGOBEM = A.CODIGOBEM where A.CODIGOBEM = :B order by A.CODIGOBEMCONTACONTABIL");
    const QString original = VexaTest::Linhas(cadeia, {9});
    EXPECT_EQ(original.toStdString(), "201|1|2024-03-31|null|null|null\n202|1|2024-06-30|201|1|2024-03-31\n"
                                      "202|2|null|202|1|2024-06-30");
    for (const qint64 c : codigos) {
        // The join requires O.CODIGOBEM = A.CODIGOBEM, so equal text means every allocation of a
        // copy finds an origin under the copy's own code, with the same account, branch and end
        // date.
        EXPECT_EQ(VexaTest::Linhas(cadeia, {c}).toStdString(), original.toStdString()) << c;
        // No allocation of a copy may point at a row of another asset, as it would if the copy
        // kept 91 or 92 as its CODIGOORIGEM.
        EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATBEMCONTACONTABIL A join PATBEMCONTACONTABIL O on "
                                       "O.CODIGOBEMCONTACONTABIL = A.CODIGOORIGEM where A.CODIGOBEM = :B and "
                                       "O.CODIGOBEM <> A.CODIGOBEM"),
                        {c})
                      .toInt(),
                  0)
            << c;
    }
}
