#pragma once
// The base of a journal-entry generator: a process that turns one movement per
// run into journal lines (TnRecLctoCtb) and their cost-centre lines
// (TnRecLctoGer), held in the line modules named by the derived class, checks
// them, groups them and stores them through the journal writer.
//
// The derived class declares its parameters and binds the base's five to
// FBase (company, branch, origin letter, the individual and the write flags);
// it supplies the lines in GerarLcto and the names, keys and readers below.

#include "TnDMPowerParam.h"
#include "TnDMLctoCtb.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QString>
#include <memory>

class TGrupoLancamento;
class TnDMControleEstab;
class TnDMListaErro;
class TVexaDMControleContabil;

class TnDPContabiliza : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TnDPContabiliza(TnDeclaracaoProcesso declaracao, QObject *parent = nullptr);
    ~TnDPContabiliza() override;

    struct TParamsBase {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoEstab = 0;
        QString pOrigem;
        bool pIndividual = false;
        bool pGravarLctoCtb = false;
    };

    int CodigoEmpresa() const { return int(FBase.pCodigoEmpresa); }
    int CodigoEstab() const { return int(FBase.pCodigoEstab); }
    // The origin letter, without blanks.
    QString Origem() const { return FBase.pOrigem.trimmed(); }
    bool Individual() const { return FBase.pIndividual; }
    bool GravarLctoCtb() const { return FBase.pGravarLctoCtb; }

    // ---- What the derived class names -------------------------------------------------
    // The registered classes of the error list and of the two line modules.
    virtual QString GetClassDMErro() const = 0;
    virtual QString GetClassDMCtb() const = 0;
    virtual QString GetClassDMGer() const = 0;
    virtual QString GetChaveOrigem() const = 0;
    virtual QString GetCodigoOrigem() const = 0;
    virtual QDate GetDataParam() const = 0;
    virtual TnDMControleEstab &GetControleEstab();
    virtual TVexaDMControleContabil &GetDMControleContabil();

    // ---- Lines ------------------------------------------------------------------------
    // The global instances of the line modules and of the error list.
    TnDMLctoCtb *GetDMLcto() const;
    TnDMLctoGer *GetDMLctoGer() const;
    TnDMListaErro *GetDMErro() const;
    // Empties the lines held (journal and managerial).
    void LimparLcto();
    // Builds the movement's lines; the base builds none.
    virtual void GerarLcto();
    // Appends a journal line (it becomes the current one) or a managerial line.
    const TnRecLctoCtb &InserirLcto(const TnRecLctoCtb &lcto, bool = false);
    void InserirLctoGer(const TnRecLctoGer &lctoGer);
    // The next sequence of the current origin key among the lines held.
    int GetSeq() const;

    // ---- Checks of the lines held (true when they pass) ---------------------------------
    // Debits equal credits, in cents (a line counts on each side whose account is set).
    bool ChecarDiferencaLcto() const;
    // Every account set exists in the company's chart and is analytic.
    bool ChecarContasContabeis();
    // Every history code set exists.
    bool ChecarHistoricoCtb();

    // Sums the lines held that agree in company, branch, date, accounts, history,
    // complement, origin code and letter and transaction; their managerial lines
    // are summed by cost centre and nature under the line kept.
    void AgruparLcto();
    // Stores the lines held in the journal (LCTOCTB, LCTOGER), in the caller's
    // transaction; gives the number of entries written. With deferred storage the
    // lines are kept instead, and written many movements at a time.
    int GravarLctoDB();
    // Deferred storage, for a batch that stores many movements in one transaction:
    // it calls GravarPendentes before it commits.
    void SetGravacaoAdiada(bool adiada) { FGravacaoAdiada = adiada; }
    // Writes the lines kept by deferred storage; gives the entries written.
    int GravarPendentes();
    // The lines as journal entries, each with its managerial lines (what the journal
    // writer stores and the posting file writes).
    static void ParaGrupo(const QList<TnRecLctoCtb> &linhas, const QList<TnRecLctoGer> &linhasGer,
                          TGrupoLancamento &grupo);
    void RegistrarErro(const QString &chaveOrigem, const QString &mensagem);

protected:
    TParamsBase FBase;

private:
    mutable QPointer<TnDMLctoCtb> FDMLcto;
    mutable QPointer<TnDMLctoGer> FDMLctoGer;
    bool FGravacaoAdiada = false;
    // The entries kept by deferred storage, each movement's made at once (an
    // origin key and sequence may come again in a later movement).
    std::unique_ptr<TGrupoLancamento> FPendentes;
    QHash<QString, bool> FContasValidas;
    QHash<int, bool> FHistoricosValidos;
};
