#pragma once
// Whose charges the rows of PATENCCONTACONTABIL are. The table keeps an asset's
// charges by place (branch, ledger account, cost centre, location), not by
// allocation, so a report that shows them per allocation decides here, one
// rule for the general list and the active-assets list:
// - the balance of a place at the end of a day (the signed charges up to it,
//   VexaValorLivroAlocacao::SinalEncargo) belongs to the allocations of the
//   asset that hold the place then (VexaAlocacaoMantida), shared by their
//   values; one allocation takes it whole;
// - a charge of the month (kind 1) belongs to the allocations of the asset that
//   held its place on the charge's last day, shared by their values then, and
//   what an allocation took before it left by transfer goes on to the
//   allocations that continue it (CODIGOORIGEM), shared by their VALOR as the
//   charge engine shares the balance it carries: the charges of a period are
//   those of the allocations held at its end and of every one they continue, so
//   that an asset moved in the period keeps what it took before the move, as
//   the ledgers count it. A charge of a place no allocation held on its day,
//   or of allocations that no allocation held at the period's end continues,
//   belongs to those holding the place then;
// - an allocation that its write-offs emptied holds nothing, whatever its
//   dates say: what it took goes on to the allocations of its asset held at
//   the period's end in its branch and ledger account, those of its place
//   first, shared by their values then, as what the sold part of an allocation
//   took stays with what is left of it; when its asset holds none there, it
//   stays with the emptied allocation, as the movement report keeps it on the
//   sale's row, and a list shows that allocation for it (Listada). So what
//   a sale ends stays in the branch and ledger account the ledgers count it in.
// An allocation's value on a day is its VALOR less what its write-offs took
// before that day (for a balance at the end of a day: up to it); by QUANTIDADE,
// less what was written off, when those values add up to 0; in equal parts when
// those do too. Shares are in cents, the last allocation by code taking the
// remainder, so the parts of an amount add up to it.

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantMap>

#include <array>
#include <unordered_map>
#include <vector>

namespace VexaEncargosAlocacao {

// An asset's place: asset, branch, ledger account, cost centre and location
// (0: none), as PATENCCONTACONTABIL keys its rows.
using TLugar = std::array<qint64, 5>;

// An allocation's part of an amount.
struct TParte {
    qint64 Alocacao = 0;
    double Valor = 0;
};

// A charge row of a place: its kind (TIPOENCARGO), the day it counts on
// (VexaAlocacaoMantida::DiaDoEncargo on its last day) and its value as stored.
struct TEncargoDoLugar {
    int Tipo = 0;
    QDate Dia;
    double Valor = 0;
};

// Whether a list of allocations shows one: something of it is left in the book
// (`restaValor`, as the list values it) or it carries charges of the list's
// period, which an allocation its write-offs emptied keeps when its asset holds
// nothing more in its branch and ledger account (TRepartidor).
bool Listada(bool restaValor, double encargosDoPeriodo);

class TRepartidor {
public:
    // The allocations of the company's assets (`valores` binds :E, the company)
    // and their write-offs up to `ate`. `bens`, when given, is an SQL condition on
    // A.CODIGOBEM that limits the assets (its parameters bound in `valores`).
    TRepartidor(const QVariantMap &valores, const QDate &ate, const QString &bens = QString());

    // The parts of the balance `saldo` of the place at the end of `fim`, each to
    // an allocation holding the place then (none: no allocation holds it).
    void Saldo(const TLugar &lugar, double saldo, const QDate &fim, std::vector<TParte> &partes) const;

    // The parts of a charge of the month `valor` of the place, whose last day is
    // `dia`, in a period that ends on `fim`: each to an allocation held at the
    // end of `fim` (none: the charge's allocations left no successor held then).
    void DoPeriodo(const TLugar &lugar, const QDate &dia, double valor, const QDate &fim,
                   std::vector<TParte> &partes) const;

    // Day by day, whose the charges of a place in a stretch of days are, for a
    // report that shows each allocation's movements: `abertura` the parts of the
    // place's balance `saldo` at the end of `vespera`, the stretch's eve (Saldo);
    // `partes[k]` those of `encargos[k]`. A balance brought in (kinds 5 and 6)
    // goes to the allocations that start the next day (else to those holding
    // the place on the day), one written off (the other kinds but 1 and 4) to
    // those written off that day, by what each write-off took; the month's
    // charges (1) of a day so that at its end each allocation holds its part of
    // the place's balance (Saldo), or, when none holds it then, to those holding
    // it on the day by their values; what transfers took out (4) to those they
    // ended that day, each what it then holds (Saidas). So an allocation a
    // write-off emptied took what left with it, one a transfer ended closes at
    // 0, and at the stretch's end each holds what the lists give it.
    void DoTrecho(const TLugar &lugar, double saldo, const QDate &vespera,
                  const std::vector<TEncargoDoLugar> &encargos, std::vector<TParte> &abertura,
                  std::vector<std::vector<TParte>> &partes) const;

    // Shares `valor` by `pesos` in cents, the last one taking the remainder (equal
    // parts when the weights add up to 0 or less).
    static void Repartir(double valor, const std::vector<double> &pesos, std::vector<double> &partes);

private:
    struct TBaixa {
        QDate Data;
        double Valor = 0, Quantidade = 0;
    };
    struct TAlocacao {
        qint64 Codigo = 0;
        TLugar Lugar{};
        QDate Inicio, Fim;
        double Valor = 0, Quantidade = 0;
        std::vector<TBaixa> Baixas;
        // The allocations that continue it, by code.
        std::vector<int> Seguintes;
    };
    // The allocations by place, in code order within each place.
    std::vector<TAlocacao> FAlocacoes;
    struct THashLugar {
        size_t operator()(const TLugar &l) const
        {
            return size_t(qHashMulti(0, l[0], l[1], l[2], l[3], l[4]));
        }
    };
    std::unordered_map<TLugar, std::pair<int, int>, THashLugar> FLugares;

    // Value and quantity left of an allocation by the write-offs before `dia`
    // (`incluindo`: up to it).
    std::pair<double, double> Restante(const TAlocacao &a, const QDate &dia, bool incluindo) const;
    // The allocations of the place [de, ate) holding it on `dia` by their dates.
    std::vector<int> NoDia(int de, int ate, const QDate &dia) const;
    // The parts of a charge of a kind other than 1 counted on `dia` (DoTrecho).
    void DoDia(int de, int ate, const TEncargoDoLugar &e, std::vector<TParte> &partes) const;
    // The parts of what transfers took out of the place on `dia` (the rows
    // `saidas` of `encargos`, shared by DoDia, `tem` what each allocation holds
    // after them; DoTrecho): once the day's charges are in, each allocation
    // ended that day takes out just what it holds, so that it closes at 0.
    void Saidas(int de, int ate, const QDate &dia, const std::vector<TEncargoDoLugar> &encargos,
                const std::vector<size_t> &saidas, std::unordered_map<qint64, double> &tem,
                std::vector<std::vector<TParte>> &partes) const;
    // Held at the end of `fim`: by its dates, and not emptied by its write-offs.
    bool Mantida(const TAlocacao &a, const QDate &fim) const;
    // Shares `valor` among the allocations `indices` by what is left of them on `dia`.
    void PorValores(const std::vector<int> &indices, double valor, const QDate &dia, bool incluindo,
                    std::vector<double> &partes) const;
    // Gives `valor` of the allocation `indice` to it when it is held at the end of
    // `fim` (emptied by its write-offs: to the nearest held of its branch and
    // ledger account, else still to it), else on to those that continue it; what
    // reaches none held then is added to `semDono`.
    void Levar(int indice, double valor, const QDate &fim, std::vector<TParte> &partes, double &semDono,
               int profundidade) const;
    // Gives `valor` of the emptied allocation `indice` to the nearest allocations of
    // its asset in its branch and ledger account held at the end of `fim`; false
    // when none is.
    bool AoBem(int indice, double valor, const QDate &fim, std::vector<TParte> &partes) const;
};

} // namespace VexaEncargosAlocacao
