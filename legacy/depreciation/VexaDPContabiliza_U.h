#pragma once
// The journal-line builder of the item model: one run turns one movement into
// journal lines of the accounting, from the item posting table of the item's
// account and branch: the month's charges of an item or of an account ("E", a
// debit and a credit line under one transaction), a revaluation ("R"), a sale
// ("V"), a loss ("P") or the charge write-off of the sale or loss built just
// before it ("B", under that sale's or loss's transaction). When the branch
// uses cost centres, each line is split into managerial lines.
//
// Driven by name by the posting batch, on one instance for the whole run: with
// pIndividual a failed check raises; with pGravarLctoCtb each movement is
// checked and stored at once, a failure going to the error list; with neither
// the lines accumulate in the line modules for a posting file.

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

    void DataModuleDestroy() override;
    void ValidarDado() override;
    void Executar() override;
    void GerarLcto() override;

    QString GetClassDMErro() const override;
    QString GetClassDMCtb() const override;
    QString GetClassDMGer() const override;
    QString GetChaveOrigem() const override;
    QString GetCodigoOrigem() const override;
    QDate GetDataParam() const override;

    // One more movement of a series run on this instance: its item, account,
    // branch and value bound as they are. The first of a series, or one after a
    // parameter changed on the panel, goes through the panel and its check; the
    // next ones keep what that check bound and change only these four.
    void ContabilizarMovimento(qint64 item, qint64 conta, int estab, double valor);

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
    qint64 FCodigoObjeto = 0;
    Nutil::Currency FValor;
    QDate FDataLctoPat;
    qint64 FContaCtb = 0;
    bool FContabItem = false;
    QString FOndeEstou;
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
