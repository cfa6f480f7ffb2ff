#pragma once
// Lists of charges for the queries.

#include <QDate>
#include <QString>

class TnClientDataSet;

class TVexaServicosEncargo
{
public:
    // The three books of each asset side by side: one row per asset of the
    // companies, branches, accounts and asset numbers chosen (inclusion texts,
    // empty: all) that is held at any day from the first day of the first month
    // to the last day of the last, with the branch and account of its latest
    // allocation in that time. Valor is the fiscal value, ValorSocietario the
    // corporate value (salvage value included) and ValorJusto the fair value of
    // the configurations in force at the end, each less what partial write-offs
    // up to the end took of it; EncargoFiscal, EncargoSocietario and
    // EncargoJusto each book's charges accumulated up to the end (month's
    // charges and opening balances, less the charges written off by losses,
    // sales and returns), rounded to cents.
    // Columns: CodigoBem, CodigoEstab, Descricao, NumeroBem, Adicao,
    // DataAquisicao, Valor, ValorSocietario, ValorJusto, ContaCtb, EncargoFiscal,
    // EncargoSocietario, EncargoJusto. A company text that is not a code selects
    // nothing; another filter that does not parse raises EnErro. The caller frees
    // the dataset (Nutildb::DestruirSQL).
    static TnClientDataSet *ListarEncargoComparativoDepreciacao(const QString &codigoEmpresa,
                                                                const QString &codigoEstab,
                                                                const QString &contaContabil,
                                                                const QDate &periodoInicial,
                                                                const QDate &periodoFinal, const QString &numeroBem);
};
