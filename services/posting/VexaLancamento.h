#pragma once
// The journal entries of the asset model: one entry (TVexaLancamento) and the
// group a posting run collects and hands to a destination (TGrupoLancamento).
// Accounts and history codes are whole numbers held as floating point, 0 = none.

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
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
    // The origin code of the entry (empty: the asset model's "PT"), its own
    // transaction number (none: one per company, branch, month and letter) and
    // its sequence under the origin key (0: none).
    QString CodigoOrigem;
    std::optional<qint64> Transacao;
    int SeqOrigem = 0;
};

class TGrupoLancamento {
public:
    int Count() const { return FQuantidade; }
    bool Vazio() const { return FQuantidade == 0; }
    // Entries keep their place (and references to them stay valid) as the group grows.
    TVexaLancamento &Add(TVexaLancamento lancamento = {});
    const TVexaLancamento &operator[](int i) const { return (*FBlocos[size_t(i / Bloco)])[size_t(i % Bloco)]; }
    TVexaLancamento &operator[](int i) { return (*FBlocos[size_t(i / Bloco)])[size_t(i % Bloco)]; }
    const TVexaLancamento &Ultimo() const { return (*this)[FQuantidade - 1]; }
    void Limpar();

    template <class G, class L>
    class TIterador {
    public:
        TIterador(G *grupo, int i) : FGrupo(grupo), FI(i) {}
        L &operator*() const { return (*FGrupo)[FI]; }
        L *operator->() const { return &(*FGrupo)[FI]; }
        TIterador &operator++()
        {
            ++FI;
            return *this;
        }
        bool operator!=(const TIterador &o) const { return FI != o.FI; }
        bool operator==(const TIterador &o) const { return FI == o.FI; }

    private:
        G *FGrupo;
        int FI;
    };
    auto begin() const { return TIterador<const TGrupoLancamento, const TVexaLancamento>(this, 0); }
    auto end() const { return TIterador<const TGrupoLancamento, const TVexaLancamento>(this, FQuantidade); }
    auto begin() { return TIterador<TGrupoLancamento, TVexaLancamento>(this, 0); }
    auto end() { return TIterador<TGrupoLancamento, TVexaLancamento>(this, FQuantidade); }

    // Debits differ from credits, in cents (an entry with both accounts counts on
    // both sides).
    bool PossuiDiferenca() const;

private:
    // Stored in blocks of fixed capacity: few allocations for a large month.
    static constexpr int Bloco = 1024;
    std::vector<std::unique_ptr<std::vector<TVexaLancamento>>> FBlocos;
    int FQuantidade = 0;
};
