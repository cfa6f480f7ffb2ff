#pragma once
// Lists of companies and branches from the inclusion texts of parameters, their
// header texts, and the months of a period. Branch 0 stands for the whole
// company and never appears in a branch list. Classification texts of charts
// (levels of digits) and their masks.

#include <QDate>
#include <QString>
#include <memory>

class TnClientDataSet;
struct TnModeloGrid;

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

// ---- Classifications (levels of digits separated by ".") -------------------------
// A chart mask: "9" digit positions in levels separated by "." ("9.99.999"):
// not empty, only "9" and ".", no empty level.
bool ValidarMascaraPlanoContas(const QString &mascara);
// The text laid out in the mask: each level left-padded with zeros to its
// width in the mask ("1.1.3" in "9.99.999" gives "1.01.003"); a text of digits
// alone is cut into the mask's levels ("101003" gives "1.01.003"). Levels
// beyond the mask or longer than their width are kept as typed.
QString FormatarClassificacao(const QString &mascara, const QString &texto);
// The editor's text after a key stroke, kept in the mask: "," becomes ".", a
// separator pads the level it closes, a full level opens the next one of the
// mask, and digits beyond a level's width move to the next level.
QString ControlarDigitoClassificacao(int tecla, const QString &texto, const QString &mascara);
// "1.01.003" gives "1.01"; a one-level text gives the empty text.
QString RetirarUltimoNivelClassificacao(const QString &classificacao);
// The number of levels ("1.01.003": 3; empty: 0).
int QtdNiveis(const QString &classificacao);

// Moves the grid's focus from the column (a field name, case ignored) to the
// next visible column, or to the previous one when avancar is false; the
// focus stays put at either end and on a column the grid does not show.
void SetarFocoColunaGrid(TnModeloGrid &grid, const QString &coluna, bool avancar);

} // namespace Kxsfuncoes_u
