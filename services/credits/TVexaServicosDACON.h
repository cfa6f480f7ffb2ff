#pragma once
// The PIS/COFINS (DACON) credit services: the monthly instalments of the assets'
// credit rules (PATCREDITODACON) cleared, generated and regenerated, their CSTs
// replaced, and the lists the queries read. Writing operations run inside the
// caller's transaction in a bracket of their own (a savepoint), lock the assets
// first and raise on failure with nothing changed. The computation itself is
// VexaCalculoCreditosDacon's.

#include "VexaCalculoCreditosDacon.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

enum TTipoCst : int { tcstPIS = 0, tcstCOFINS = 1, tcstAmbos = 2 };

// What the CST replacement changes.
struct TRecAtualizacaoCST {
    TTipoCst Tipo = tcstAmbos;
    int CodigoEmpresa = 0;
    QDate DataInicial;               // first day of the first month
    QDate DataFinal;                 // last day of the last month
    int CstAtual = 0;
    int CstNova = 0;
    QString Bens;                    // multiple-selection text of asset codes; empty: all
};

// One instalment of an asset, its branches summed.
struct TCreditoDaconBem {
    int Seq = 0;
    int Parcela = 0;
    int TipoDaconCredito = 0;
    QDate DataInicial;               // first and last day of the month
    QDate DataFinal;
    double QuotaMensal = 0;
    double CreditoPIS = 0;
    double CreditoCOFINS = 0;
};

// One asset credit of a month, per branch.
struct TCreditoDaconPeriodo {
    int CodigoEmpresa = 0;
    int CodigoEstab = 0;
    qint64 CodigoBem = 0;
    qint64 NumeroBem = 0;
    int Adicao = 0;
    QString Descricao;
    QDate DataAquisicao;
    double ValorBem = 0;
    qint64 ContaCtb = 0;             // of the allocation in force in the month (0: none)
    int Seq = 0;
    int TipoDaconCredito = 0;
    double BaseCalculo = 0;
    double QuotaMensal = 0;
    double TotalApropriado = 0;      // the rule's quotas up to and including the month
    int ParcelasApropriadas = 0;     // its instalments up to and including the month
    double CreditoPIS = 0;
    double CreditoCOFINS = 0;
    int CstPis = 0;
    int CstCofins = 0;
};

class TVexaServicosDACON {
public:
    // Deletes the instalments of the asset's rule `seq` (0: all rules) from the
    // month of `data` on (null: all of them).
    static void LimparCreditosDaconBem(qint64 codigoBem, const QDate &data, int seq);
    // Generates the instalments of the asset's rule `seq` (0: all rules) from the
    // month of `data` on (null: all), replacing the rule's rows of those months:
    // running it twice gives the rows of once. Gives the rows written.
    static std::vector<TCreditoDacon> GerarCreditosDaconBem(qint64 codigoBem, const QDate &data, int seq);
    // Deletes the asset's instalments from the month of `data` on and generates
    // them again from its credit rules. Gives the rows written.
    static std::vector<TCreditoDacon> RegerarCreditosDaconBem(qint64 codigoBem, const QDate &data);
    // The same for many assets in one bracket (all or nothing), their inputs read
    // a lot of assets at a time. `aoIniciarBem`, when given, is called with each
    // asset's code, in the order given, before its rows are computed (progress; a
    // code given twice is regenerated and reported twice). Gives the rows written.
    using TAoIniciarBem = std::function<void(qint64 codigoBem)>;
    static qint64 RegerarCreditosDaconBens(const std::vector<qint64> &bens, const QDate &data,
                                           const TAoIniciarBem &aoIniciarBem = {});

    // Replaces the current CST by the new one on the company's instalments of the
    // months and assets given; gives the number of rows changed (a row whose two
    // columns change counts once). Credit rules are not changed.
    static int AtualizarCSTPisCofins(const TRecAtualizacaoCST &rec);

    // The asset's instalments, ordered by rule and instalment (0 for the company: any).
    static std::vector<TCreditoDaconBem> CreditosDaconBem(int codigoEmpresa, qint64 codigoBem);
    // The credits of the month of `data` of the rules of types 2 to 9, filtered by
    // the multiple-selection texts given (empty: all); the CST COFINS filter, when
    // empty, takes the CST PIS filter. With `incluirSemParcela` false, rules with
    // no instalment in the month are left out.
    static std::vector<TCreditoDaconPeriodo> CreditosDaconPeriodo(
        const QString &empresas, const QString &estabs, const QDate &data, const QString &contas,
        const QString &tiposCredito, const QString &bens, const QString &cstPis, const QString &cstCofins,
        bool incluirSemParcela);
};
