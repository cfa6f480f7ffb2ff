#pragma once
// Assets and items with the rows that hang on them, for tests:
//
//   TBemTeste(7, {{"VALOR", 1000.0}, {"DATAAQUISICAO", D(15, 3, 2020)}})
//       .Alocacao(1, {{"CODIGOESTAB", 1}, {"CONTACTB", 1001}, {"VALOR", 1000.0}})
//       .Livro(10, {{"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", 1}, {"VALORSOCIETARIO", 1000.0}})
//       .Encargo(100, {{"CODIGOESTAB", 1}, {"CONTACTB", 2011}, {"VALOR", 8.33}})
//       .Encargos({"CODIGOENCCONTACONTABIL", "VALOR"}, {{101, 8.33}, {102, 8.34}});
//   TItemTeste(50, {{"DATALCTOPAT", D(1, 1, 2026)}, {"VALORPATRIMONIO", 300.0}})
//       .Alocacao(51, {{"CODIGOESTAB", 1}, {"CONTACTB", 1001}});
//
// Each call inserts its row at once with the test kit's Inserir (the NOT NULL
// columns left out filled). What the owner gives its rows unless the caller
// says otherwise:
// - an asset (PATBEM): company 1, its number is its code;
// - its allocation (PATBEMCONTACONTABIL), book (PATCFGBEM) and charge
//   (PATENCCONTACONTABIL): the asset's company and code; the allocation and
//   the book start at the asset's acquisition date when it has one, and the
//   allocation holds one unit;
// - an item (PATRIMONIOOBJ): company 1; its allocation (PATRIMONIOOBJCTB): the
//   item's company and code.

#include "VexaTestKit.h"

namespace VexaTest {

class TBemTeste {
public:
    TBemTeste(qint64 codigo, const TCampos &campos = {});
    // An asset already stored (by the fixture's set-up, the demo): its rows take
    // its company and acquisition date as read back.
    static TBemTeste Gravado(qint64 codigo);

    // Rows of the asset; `codigo` is the row's own key.
    const TBemTeste &Alocacao(qint64 codigo, const TCampos &campos) const;
    const TBemTeste &Livro(qint64 codigo, const TCampos &campos) const;
    const TBemTeste &Encargo(qint64 codigo, const TCampos &campos) const;
    // Several rows with the same columns, the key among them (as Inserir takes them).
    const TBemTeste &Alocacoes(const QStringList &colunas, const QList<QVariantList> &linhas) const;
    const TBemTeste &Livros(const QStringList &colunas, const QList<QVariantList> &linhas) const;
    const TBemTeste &Encargos(const QStringList &colunas, const QList<QVariantList> &linhas) const;

private:
    TBemTeste() = default;
    qint64 FCodigo = 0;
    QVariant FEmpresa;
    QVariant FAquisicao;
};

// The books of the assets whose charges exceed what is left of their value, one
// line each: "bem B livro L: encargos E > valor V". A book's net charges (the
// month's, transfer balances and opening balances less what write-offs and
// transfers took) against its value (fiscal: the asset's; corporate (L 1) and
// fair value (L 2): the largest corporate value of its configurations) less
// the share of the asset's value written off. Empty when every book holds.
QString EncargosAlemDoValor();

class TItemTeste {
public:
    TItemTeste(qint64 codigo, const TCampos &campos = {});
    // An item already stored in the company.
    static TItemTeste Gravado(qint64 codigo, qint64 empresa = 1);

    const TItemTeste &Alocacao(qint64 codigo, const TCampos &campos) const;

private:
    TItemTeste() = default;
    qint64 FCodigo = 0;
    QVariant FEmpresa;
};

} // namespace VexaTest
