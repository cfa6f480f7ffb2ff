#pragma once
// The journal lines a posting generator builds before they are checked,
// grouped, stored or written to a file (TnDMLctoCtb), and their cost-centre
// lines (TnDMLctoGer). In-memory models created by class name: a generator and
// the run that drives it share the global instance of each class, so lines
// collected over many movements stay there until the run empties them.
//
// A managerial line belongs to the journal line of the same company, origin
// key and sequence.

#include "Nutil.h"
#include "TnDM.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

class TnDMControleEstab;

struct TnRecLctoCtb {
    int CodigoEmpresa = 0;
    QString ChaveOrigem;
    int Seq = 0;
    int CodigoEstab = 0;
    QDate DataLcto;
    QString CodigoOrigem;
    qint64 ContaCtbDeb = 0;    // 0: a credit-only line
    qint64 ContaCtbCred = 0;   // 0: a debit-only line
    int CodigoHistCtb = 0;
    QString ComplHist;
    Nutil::Currency Valor;
    int Situacao = 0;          // 1: a normal entry
    qint64 Transacao = 0;
    // The line carries its own transaction number (taken by the generator); else
    // the journal writer numbers it.
    bool TransacaoManual = false;
};

struct TnRecLctoGer {
    int CodigoEmpresa = 0;
    QString ChaveOrigem;
    int Seq = 0;
    qint64 CodigoCentroCusto = 0;
    int Natureza = 0;          // 1 debit side, -1 credit side
    Nutil::Currency Valor;
    int Situacao = 0;
};

class TnDMLctoCtb : public TnDM {
    Q_OBJECT
public:
    explicit TnDMLctoCtb(QObject *parent = nullptr);

    const QList<TnRecLctoCtb> &Linhas() const { return FLinhas; }
    QList<TnRecLctoCtb> &Linhas() { return FLinhas; }
    bool Vazio() const { return FLinhas.isEmpty(); }
    // Appends a line, which becomes the current one; with manual transaction
    // control the line keeps the number it carries.
    const TnRecLctoCtb &Inserir(TnRecLctoCtb linha);
    const TnRecLctoCtb &Atual() const { return FLinhas.last(); }
    void Limpar();
    // Holds these lines in place of the ones held (as they are, transaction flag included).
    void Substituir(QList<TnRecLctoCtb> linhas);
    // The next sequence of the origin key among the lines held (1 for the first).
    int ProximaSeq(const QString &chaveOrigem) const;

    // Lines inserted while set carry the generator's transaction numbers.
    void SetCtrlTransacaoManual(bool manual) { FCtrlTransacaoManual = manual; }
    bool CtrlTransacaoManual() const { return FCtrlTransacaoManual; }

    // The company/branch settings reader of the module (the suite's by default).
    virtual TnDMControleEstab &GetControleEstabProp();
    // Whether the account takes managerial (cost-centre) lines.
    bool ContaExigeRateioGerencial(int codigoEmpresa, qint64 contaCtb);
    // The class of the managerial lines that belong to these lines.
    virtual QString GetCadastroGerencial() const;

private:
    QList<TnRecLctoCtb> FLinhas;
    QHash<QString, int> FSeqs;
    bool FCtrlTransacaoManual = false;
};

class TnDMLctoGer : public TnDM {
    Q_OBJECT
public:
    explicit TnDMLctoGer(QObject *parent = nullptr);

    const QList<TnRecLctoGer> &Linhas() const { return FLinhas; }
    QList<TnRecLctoGer> &Linhas() { return FLinhas; }
    void Inserir(TnRecLctoGer linha) { FLinhas.append(std::move(linha)); }
    void Limpar() { FLinhas.clear(); }
    // The lines of each journal line, in order, by Vinculo of the journal line.
    QHash<QString, QList<TnRecLctoGer>> PorLancamento() const;
    static QString Vinculo(int codigoEmpresa, const QString &chaveOrigem, int seq);

private:
    QList<TnRecLctoGer> FLinhas;
};
