#pragma once
// The journal entries of the asset model: one entry (TVexaLancamento) and the
// group a posting run collects and hands to a destination (TGrupoLancamento).
// Accounts and history codes are whole numbers held as floating point, 0 = none.

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <vector>

// A managerial (cost-centre) line of an entry.
struct TVexaRateioLancamento {
    double CentroCusto = 0;
    int Natureza = 0;      // 1 debit, -1 credit
    double Valor = 0;
};

// An asset behind an entry: its share of the value and the template it came from.
struct TVexaBemLancamento {
    qint64 CodigoBem = 0;
    qint64 ContaCtb = 0;   // the accounting table (PATTABELACTB.CONTACTB)
    int Seq = 0;           // the template (PATTABELACTBLCTO.SEQ)
    double Valor = 0;
};

struct TVexaLancamento {
    int CodigoEmpresa = 0;
    int CodigoEstab = 0;
    QDate DataLcto;
    double NumeroLancamento = 0;
    double ContaCtbCred = 0;
    double ContaCtbDeb = 0;
    double CodigoHistCtb = 0;
    QString ComplHist;
    double Valor = 0;
    QString TipoLancamento;   // "LN", "LF", "LS"
    QList<TVexaRateioLancamento> Rateios;
    QList<TVexaBemLancamento> Bens;

    // Where the entry came from: the origin letter (B, E, V, P, R, T, A, D, G), the
    // origin key built from it, the first day of its month and the Vandra batch.
    QChar LetraOrigem;
    QString ChaveOrigem;
    QDate Periodo;
    int Lote = 0;
    // The complement with [CHAVELANCAMENTO] still unrendered: storing the entry
    // renders it with the stored key.
    QString ComplHistModelo;
};

class TGrupoLancamento {
public:
    int Count() const { return int(FLancamentos.size()); }
    bool Vazio() const { return FLancamentos.empty(); }
    TVexaLancamento &Add(TVexaLancamento lancamento = {});
    const TVexaLancamento &operator[](int i) const { return FLancamentos[size_t(i)]; }
    TVexaLancamento &operator[](int i) { return FLancamentos[size_t(i)]; }
    auto begin() const { return FLancamentos.begin(); }
    auto end() const { return FLancamentos.end(); }
    auto begin() { return FLancamentos.begin(); }
    auto end() { return FLancamentos.end(); }
    const TVexaLancamento &Ultimo() const { return FLancamentos.back(); }
    void Limpar() { FLancamentos.clear(); }

    // Debits differ from credits, in cents (an entry with both accounts counts on
    // both sides).
    bool PossuiDiferenca() const;

private:
    std::vector<TVexaLancamento> FLancamentos;
};
