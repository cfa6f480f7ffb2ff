#pragma once
// Lists of companies and branches from the inclusion texts of parameters, their
// header texts, and the months of a period. Branch 0 stands for the whole
// company and never appears in a branch list.

#include <QDate>
#include <QString>
#include <memory>

class TnClientDataSet;

namespace Kxsfuncoes_u {

// (CodigoEmpresa, NomeEmpresa) of the companies the text includes (empty: all),
// in code order. The flag is accepted and ignored.
std::unique_ptr<TnClientDataSet> CriarListaEmpresa(const QString &empresas, bool = false);
// (CodigoEmpresa, NomeEmpresa, CODIGOESTAB, APELIDOESTAB) of each listed
// company's branches that the branch text includes (empty: all), in (company,
// branch) order.
std::unique_ptr<TnClientDataSet> CriarListaEmpresaEstab(const QString &empresas, const QString &estabs);
// The same, active branches only.
std::unique_ptr<TnClientDataSet> CriarListaEstabAtiva(const QString &empresas, const QString &estabs);

// "Empresa: <code> - <name>" of the current row.
QString CriarTextoItemEmpresa(const TnClientDataSet &lista);
// "Empresa: <code> - <name> / Estabelecimento: <branch> - <nickname>".
QString CriarTextoItemEstab(const TnClientDataSet &lista, bool = false);

// One row per calendar month meeting [inicio, fim], in order: PERIODO
// ("MM/yyyy"), DATAINICIAL (first day), DATAFINAL (last day). No rows when fim
// is before inicio. Only kind 3 exists; any other raises EnErro.
std::unique_ptr<TnClientDataSet> GerarDataPeriodo(const QDate &inicio, const QDate &fim, int tipo);

} // namespace Kxsfuncoes_u
