#pragma once
// Lists of charges for the queries.

#include <QDate>
#include <QString>

class TnClientDataSet;

class TVexaServicosEncargo
{
public:
    // The three books of each asset side by side at the end of the last month,
    // as the ledgers value them then: one row per asset of the companies and
    // asset numbers chosen (inclusion texts, empty: all) held then (incorporated,
    // not written off or merged, an allocation holding it at the end of that
    // day) with an allocation in the branches and accounts chosen, under that
    // allocation of them with the largest value held (of equal ones the lowest
    // code). Its figures are the whole asset's: Valor, ValorSocietario and
    // ValorJusto the values its allocations hold in the fiscal, corporate and
    // fair-value books (VexaValorLivroAlocacao: the configuration in force, the
    // fiscal figures of an asset posted the normal way without the book's, less
    // what write-offs took), empty for a book the asset is not in;
    // EncargoFiscal, EncargoSocietario and EncargoJusto each book's charges
    // counted by then with their signs (CondicaoEncargos, EncargoAssinado),
    // rounded to cents. The first month is not read.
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
