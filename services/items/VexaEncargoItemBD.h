#pragma once
// The database side of the item charges: the inputs of VexaEncargoItem read for
// one company and period, keyed by item (one statement per input for a whole run,
// or for one item), the calculator of one item at a time, and the replacement of
// stored charge rows from a period start on. Runs inside the caller's transaction.

#include "VexaEncargoItem.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TnBulkInsert;

namespace VexaEncargoItemBD {

using namespace VexaEncargoItem;

template <class T> using TPorItem = QHash<qint64, std::vector<T>>;

// The three charge levels and their tables.
enum class TNivel { Conta, CentroCusto, LocalFisico };
struct TTabelas {
    QString Encargo;     // PATRIMONIOENCCTB, PATRIMONIOENCCCUSTO, PATRIMONIOENCLFISICO
    QString Alocacao;    // allocation level: PATRIMONIOOBJCCUSTO, PATRIMONIOOBJLFISICO
    QString Dimensao;    // allocation level: CODIGOCENTROCUSTO, CODIGOLOCALFISICO
    QString InicioUso;   // allocation level: the company setting of the first day counted
};
const TTabelas &Tabelas(TNivel nivel);

// A company and period; Item 0 reads every item of the company.
struct TSelecao {
    int Empresa = 0;
    QDate Inicio;
    QDate Fim;
    qint64 Item = 0;
};

// Special percentages that touch the period, by first day.
TPorItem<TPercentual> Percentuais(const TSelecao &s);
// Write-offs dated inside the period, in date order.
TPorItem<TBaixa> Baixas(const TSelecao &s);
// One item's write-offs and special percentages (s.Item), as Baixas and
// Percentuais give them, read by one statement.
struct TBaixasEPercentuais {
    std::vector<TBaixa> Baixas;
    std::vector<TPercentual> Percentuais;
};
TBaixasEPercentuais BaixasEPercentuais(const TSelecao &s);
// Allocation rows dated inside the period.
TPorItem<TAlocacao> Alocacoes(TNivel nivel, const TSelecao &s);
// Allocation rows of each item's latest date before the period.
TPorItem<TAlocacao> AlocacoesAnteriores(TNivel nivel, const TSelecao &s);
// Account-level rows that start inside the period.
TPorItem<TEncargoCtb> EncargosCtb(const TSelecao &s);

// The calculator of one item at a time (the calculator processes, the item
// write-off and transfer): the entry of one item's month read as the charge run
// reads it for all items, for VexaEncargoItem::CalcularMes. Stores nothing.
class TCalculoItem {
public:
    // The item's write-offs and special percentages from inicio to fim read
    // once: each month inside the span then takes its own from them rather
    // than reading again. An item of 0 forgets them.
    void Precarregar(int empresa, qint64 item, const QDate &inicio, const QDate &fim);

    // What the calculator of a single item checks first: the item's account
    // bears charges and its month does not start before the fiscal year.
    static bool Calculavel(const TItem &item);

    // The entry of the item's month (item.DataInicial to item.DataFinal).
    TEntradaConta EntradaConta(const TItem &item) const;
    // At allocation level; none when the item has no account-level row
    // starting in the month.
    std::optional<TEntradaAlocacao> EntradaAlocacao(TNivel nivel, const TItem &item) const;

    // The month's account-level rows of a single item, none when it is not
    // Calculavel.
    std::vector<TLinha> MesIndividual(const TItem &item) const;

private:
    TSelecao FSelecaoPrecarga;
    TBaixasEPercentuais FPrecarga;
};

// The month's rows of one item as an item movement sums them month by month:
// TCalculoItem::MesIndividual unless a test gives its own.
using TCalculoMes = std::function<std::vector<TLinha>(const TItem &)>;

// Deletes the stored rows of the items from the period start on, later months
// included: one statement when those items hold all the company's rows from
// there, else statements by lists of codes.
void ExcluirDesde(TNivel nivel, int empresa, const QDate &inicio, const QSet<qint64> &itens);

// The rows of a level written set-wise (TnBulkInsert); the account level also
// takes the item's branch.
class TGravador {
public:
    explicit TGravador(TNivel nivel);
    ~TGravador();
    void Adicionar(const TLinha &l, int codigoEstab = 0);
    qint64 Finalizar();

private:
    TNivel FNivel;
    std::unique_ptr<TnBulkInsert> FBulk;
};

} // namespace VexaEncargoItemBD
