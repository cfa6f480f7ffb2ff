#pragma once
// Each allocation's part of an asset's value in the corporate and fair-value
// books, shared among the allocations as the charge engine shares the book, so
// that a query summing allocations counts an asset's book value once.

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace VexaValorLivroAlocacao {

// A derived table (to be given an alias) with one row per allocation of the
// company's assets and configuration of the book (TIPODEPRECIACAO other than 1,
// TIPOCONFIGURACAO `tipoConfiguracao`) that is ever in force: CODIGOBEMCONTACONTABIL,
// CODIGOBEM, CODIGOCFGBEM, DESDE and ATE, the dates the configuration is in
// force (from DESDE, null: also before it started, the asset's first; until the
// day before ATE, null: open), and VALOR, the allocation's part of that
// configuration's VALORSOCIETARIO. The configuration in force on a date is the
// book's highest code started by then, or, before any started, the one in force
// on the asset's first start (EmVigor).
// The allocations typed for the asset (VexaAlocacaoTipada) share that value as
// VexaEncargos::Ratear does: weighted by their VALORSOCIETARIO, or by their
// VALOR when every one of those is 0; equal parts when the weights add up to 0;
// in cents, the last allocation by code taking the remainder. An allocation
// created by a transfer carries the part of the typed allocation it descends
// from in the proportion of its VALOR to that allocation's (of its QUANTIDADE
// when that VALOR is 0; the whole part when both are 0), which is what the
// transfer moved of it.
// An asset posted the normal way with a fiscal configuration and none of the
// book (SqlBensComValoresFiscais) holds its fiscal figures in the book, as the
// posting run carries them: one row per allocation, CODIGOCFGBEM 0, always in
// force, VALOR the allocation's own.
// `empresa` is SQL text: a named parameter (":E") or a literal. `bens`, when
// given, is an SQL condition on A.CODIGOBEM that limits the assets read (those
// a statement needs: the value of one asset's allocations depends only on the
// asset's own rows).
QString SqlValores(const QString &empresa, int tipoConfiguracao, const QString &bens = QString());

// SqlValores's values in force on `data` in several books at once, worked out
// from one read of the allocations and one of the books' configurations (for a
// reader that values many assets in more than one book: the share rule run once
// in memory, not once per book in SQL). One table per configuration type in
// `tiposConfiguracao`, in that order: each allocation with a value in force in
// that book, and the value (R.VALOR of the row in force). `empresa` and `bens`
// as in SqlValores; `parametros` binds the names they use. `comValoresFiscais`,
// when given, gets per book the assets read that hold their fiscal figures in
// it (SqlBensComValoresFiscais), whose fiscal charges are the book's
// (LivroDoEncargo).
std::vector<QHash<qint64, double>> ValoresEmVigor(const QString &empresa, const std::vector<int> &tiposConfiguracao,
                                                  const QDate &data, const QVariantMap &parametros,
                                                  const QString &bens = QString(),
                                                  std::vector<QSet<qint64>> *comValoresFiscais = nullptr);

// The condition that a row R of SqlValores is in force on `data` (SQL text),
// and the same on the row's dates (TVigencia).
QString EmVigor(const QString &r, const QString &data);
inline bool EmVigor(const QDate &desde, const QDate &ate, const QDate &data)
{
    return (!desde.isValid() || desde <= data) && (!ate.isValid() || ate > data);
}

// One configuration of an asset's book: its code and start, and the dates it
// is in force (Desde, Ate, as DESDE and ATE of SqlValores) or that it never is.
struct TVigencia {
    qint64 Codigo = 0;
    QDate Inicio;
    QDate Desde, Ate;
    bool Vigora = false;
};
// SqlValores's rule of the configuration in force on the configurations of one
// asset's book (a report that reads them with its own rows): the book's first
// configuration holds from before its start, from the asset's incorporation.
void Vigencias(std::vector<TVigencia> &configuracoes);

// The part of an allocation's book value (R.VALOR, a row of SqlValores) that
// rows of value `v` and quantity `q` took from the allocation `alocacao` (a
// write-off, what a transfer moved): in the proportion (ParteDe) of v to the
// allocation's VALOR, of q to its QUANTIDADE when that VALOR is 0.
QString ValorDe(const QString &r, const QString &alocacao, const QString &v, const QString &q);
QString ParteDe(const QString &alocacao, const QString &v, const QString &q);

// The condition (" and ...") on a table of charges (prefix `p`, "E.") that
// takes a book's charges: in the fiscal book its own; in the others theirs and
// the fiscal charges of the assets that hold their fiscal figures there
// (SqlBensComValoresFiscais). On configurations, the book's.
QString CondicaoEncargos(const QString &p, bool fiscal, const QString &empresa, int tipoConfiguracao);
// The same test on a row of charges read in memory, for a reader that knows
// which assets hold their fiscal figures in the book (ValoresEmVigor): the row
// of TIPODEPRECIACAO `metodo` and TIPOCONFIGURACAO `tipoConfiguracaoEncargo` is
// the book's (1), the book's when its asset holds its fiscal figures there (2)
// or not the book's (0); DoLivro decides it with the book's assets that hold
// their fiscal figures there (none for the fiscal book).
inline int LivroDoEncargo(qint64 metodo, qint64 tipoConfiguracaoEncargo, bool fiscal, int tipoConfiguracao)
{
    if (tipoConfiguracaoEncargo != tipoConfiguracao)
        return 0;
    if (fiscal)
        return metodo == 1 ? 1 : 0;
    return metodo != 1 ? 1 : 2;
}
inline bool DoLivro(int livroDoEncargo, const QSet<qint64> &comValoresFiscais, qint64 bem)
{
    return livroDoEncargo == 1 || (livroDoEncargo == 2 && comValoresFiscais.contains(bem));
}
// The same for the three books a reader values at once (`livro` 0 fiscal, 1
// corporate, 2 fair value), with the sets ValoresEmVigor gives for the
// configuration types {1, 2}.
inline bool DosTresLivros(size_t livro, qint64 metodo, qint64 tipoConfiguracaoEncargo, qint64 bem,
                          const std::vector<QSet<qint64>> &comValoresFiscais)
{
    const int doEncargo = LivroDoEncargo(metodo, tipoConfiguracaoEncargo, livro == 0, livro == 2 ? 2 : 1);
    return livro == 0 ? doEncargo == 1 : DoLivro(doEncargo, comValoresFiscais[livro - 1], bem);
}

// The sign of a charge in the balance of a book's charges: charges of the month
// (1), transfer balances (5) and opening balances (6) add; write-offs (2, 3, 7),
// transfers out (4) and any other kind subtract. EncargoAssinado is the same
// rule in SQL: the signed VALOR of a row of charges (prefix `p`, "E.").
inline double SinalEncargo(int tipoEncargo)
{
    return tipoEncargo == 1 || tipoEncargo == 5 || tipoEncargo == 6 ? 1.0 : -1.0;
}
QString EncargoAssinado(const QString &p);

// The company's assets posted the normal way (TIPOLANCAMENTOCONTABIL 1) with a
// fiscal configuration of that configuration type and no configuration of the
// book: their fiscal values and charges are the book's (a select of CODIGOBEM).
QString SqlBensComValoresFiscais(const QString &empresa, int tipoConfiguracao);
// The same rule on one asset's rows: its TIPOLANCAMENTOCONTABIL, whether it has
// a fiscal configuration of the configuration type and one of the book.
inline bool ComValoresFiscais(int tipoLancamentoContabil, bool fiscal, bool doLivro)
{
    return tipoLancamentoContabil == 1 && fiscal && !doLivro;
}

// What one asset holds in a corporate or fair-value book (configuration type
// `tipoConfiguracao`) at the end of `dia`, as the ledgers value it: Valor, the
// parts of its allocations held then (VexaAlocacaoMantida) of the book's
// configuration then in force (SqlValores, whose VALORSOCIETARIO is the whole
// asset's) less what the write-offs up to then took of them (ValorDe); and
// Encargos, the book's charges counted by then with their signs. A
// configuration of the book that starts the next day depreciates Valor less
// its residual value less Encargos, as the charge engine spreads it. Both
// rounded to cents; Existe is false when no configuration of the book holds.
struct TLivroDoBem {
    bool Existe = false;
    double Valor = 0;
    double Encargos = 0;
};
TLivroDoBem LivroDoBemEm(qint64 bem, int tipoConfiguracao, const QDate &dia);

} // namespace VexaValorLivroAlocacao
