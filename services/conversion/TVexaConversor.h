#pragma once
// The conversion of a company's items (the item model, one row per item and
// ledger account) into assets, inside the caller's transaction. Each item
// without a write-off dated before the start becomes an asset (its number
// shared by the additions of one branch, account and item number) with its
// allocations in force the day before the start, its fiscal configuration from
// the start, its credit rule and its purchase document; then the assets'
// charges and credit instalments are generated, each converted branch gets the
// year of the conversion as a posted period, and each item a row of the
// conversion log (a company without items one row of codes 0, so that it
// counts as converted).

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

namespace VexaConversao
{

// One allocation row of an item in force: the dimension's code, value and quantity.
struct TParte {
    qint64 Codigo = 0;
    double Valor = 0;
    double Quantidade = 0;
};
// An allocation of the new asset (0: no cost centre, no location).
struct TAlocacao {
    qint64 CentroCusto = 0;
    qint64 LocalFisico = 0;
    double Valor = 0;
    double Quantidade = 0;
};
// Splits an item's value and quantity over its cost centres and locations in
// force, by their values and quantities (every pair of them when both hold
// several rows); the rounding remainder goes to the last allocation. Without
// rows in a dimension its code is 0.
std::vector<TAlocacao> Ratear(double valor, double quantidade, const std::vector<TParte> &centros,
                              const std::vector<TParte> &locais);

} // namespace VexaConversao

class TVexaConversor
{
public:
    // `filtro` is kept for the callers that pass one (always empty here).
    TVexaConversor(int codigoEmpresa, const QString &filtro, const QDate &inicio);

    // Converts; raises on any failure (the caller rolls its transaction back),
    // also when the company has been converted already.
    void Executar(const QDate &inicio);

    // The items converted (CODIGOPATRIMONIOOBJCTB), in conversion order.
    const QList<qint64> &ListaProcessados() const { return FProcessados; }
    // The assets created, in the same order.
    const std::vector<qint64> &BensCriados() const { return FBens; }

private:
    int FCodigoEmpresa;
    QString FFiltro;
    QDate FInicio;
    QList<qint64> FProcessados;
    std::vector<qint64> FBens;
};
