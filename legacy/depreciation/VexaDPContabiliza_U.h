#pragma once
// The journal-line builder of the item model: one run turns one movement into
// journal lines of the accounting, from the item posting table of the item's
// account and branch: the month's charges of an item or of an account ("E", a
// debit and a credit line under one transaction), a revaluation ("R"), a sale
// ("V"), a loss ("P") or the charge write-off of the sale or loss built just
// before it ("B", under that sale's or loss's transaction). When the branch
// uses cost centres, each line is split into managerial lines.
//
// Driven by the posting batch through its typed movement (Contabilizar), on
// one instance for the whole run; a run from the panel fills the same movement
// from the panel's values. Individual: a failed check raises; storing
// (GravarLctoCtb): each movement is checked and stored at once, a failure going
// to the error list; neither: the lines accumulate in the line modules for a
// posting file.

#include "TnDPContabiliza.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <set>
#include <tuple>

class TnClientDataSet;
class TnControleTransacao;

class TVexaDPContabiliza : public TnDPContabiliza
{
    Q_OBJECT
public:
    explicit TVexaDPContabiliza(QObject *parent = nullptr);
    ~TVexaDPContabiliza() override;

    struct TParams {
        qint64 pCodigoPatrimonioObjCtb = 0;
        qint64 pContaCtb = 0;
        QDate pDataLctoPat;
        QString pObserv;
        double pValor = 0;
        bool pCorrecaoErro = false;
        bool pConferencia = false;
        bool pContabilizaItem = false;
        QString pOndeEstou;
    };

    // One movement to turn into lines.
    struct TMovimento {
        int CodigoEmpresa = 0;
        int CodigoEstab = 0;
        QString Origem;   // E charges, R revaluation, V sale, P loss, B charge write-off
        qint64 CodigoPatrimonioObjCtb = 0;
        qint64 ContaCtb = 0;
        QDate DataLctoPat;
        double Valor = 0;
        bool Individual = false;
        bool GravarLctoCtb = false;
        bool ContabilizaItem = false;   // charges posted by the items' own accounts
        QString OndeEstou;              // a charge write-off: its sale's or loss's letter
    };

    void DataModuleDestroy() override;
    // The origin letter checked: E, R, V, P or B.
    void ValidarDado() override;
    // The inherited step, then the movement of the panel's values.
    void Executar() override;
    void GerarLcto() override;

    // The movement's lines built, checked and stored as its mode says, as a run
    // from the panel with the same values builds them; the panel is neither
    // read nor changed. Runs in the caller's transaction; an origin other than
    // E, R, V, P or B is refused as the panel refuses it.
    void Contabilizar(const TMovimento &movimento);
    // The movement being built, or the last one.
    const TMovimento &Movimento() const { return FMovimento; }

    QString GetClassDMErro() const override;
    QString GetClassDMCtb() const override;
    QString GetClassDMGer() const override;
    QString GetChaveOrigem() const override;
    QString GetCodigoOrigem() const override;
    QDate GetDataParam() const override;

    // The transaction numbers of the last sale and loss lines built.
    qint64 TransacaoVenda() const { return FTransacaoVenda; }
    qint64 TransacaoPerda() const { return FTransacaoPerda; }

    // A posting batch: from IniciarLote to EncerrarLote the movements take their
    // transaction numbers from one source, which reads the journal once (the lines
    // of the movements before are held or stored, never read back). Outside a
    // batch each movement reads the journal.
    void IniciarLote();
    void EncerrarLote();
    // The accounts and branches whose movements the batch could not post for
    // want of a posting-table row, in order.
    const std::set<std::pair<qint64, int>> &ContasSemTabela() const { return FContasSemTabela; }

private:
    qint64 ProximaTransacao();
    // Builds a line of the origin from the posting-table row and inserts it.
    void InserirLinha(qint64 contaDeb, qint64 contaCred, const QString &papelHistorico, const QString &papelCompl,
                      qint64 transacao);
    // The managerial lines of the line just inserted.
    void Ratear(bool debito);
    void RatearEncargo(int natureza);
    // The line's managerial lines: its value over the cost centres by their
    // charges' shares, so that they add up to it.
    void InserirRateiosEncargo(int natureza, const QList<QPair<qint64, double>> &encargos);
    void RatearParticipacao(const QString &sql, int natureza);
    void RatearReducao(int natureza);
    QString SubstituirMarcadores(QString complemento) const;
    // "MM/yyyy" of the movement's date.
    QString Competencia() const;
    // The item's own charge account (0: none).
    qint64 ContaEncargoItem();
    bool ExigeRateio(qint64 conta);

    // A run of many movements (not individual) reads once what each movement
    // needs: the items' own charge accounts of the company and the cost-centre
    // charges of the month; the accounts' managerial flag is read once anyway.
    int FEmpresaContasEncargo = -1;
    QHash<qint64, qint64> FContasEncargo;
    QHash<QPair<int, qint64>, bool> FContasRateio;
    QPair<int, QDate> FMesRateios{-1, QDate()};
    struct TRateioMes {
        qint64 Centro;
        double Valor;
        QDate Inicio;
    };
    QHash<qint64, QList<TRateioMes>> FRateiosMes;

    TParams FParams;
    TMovimento FMovimento;
    Nutil::Currency FValor;
    QChar FOrigem;
    mutable std::tuple<QString, QDate, qint64> FChaveDe;
    mutable QString FChaveOrigem;
    mutable QDate FCompetenciaDe;
    mutable QString FCompetencia;
    qint64 FTransacaoVenda = 0;
    qint64 FTransacaoPerda = 0;
    bool FRatear = false;
    std::unique_ptr<TnControleTransacao> FControleTransacao;
    std::set<std::pair<qint64, int>> FContasSemTabela;
    TnClientDataSet *curDadosEncargo = nullptr;
    QString FSqlEncargo;
};
