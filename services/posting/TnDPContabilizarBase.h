#pragma once
// The base of a posting run driven from the menu: for one company, a range of
// dates and the chosen branches it creates the model's posting batch by class
// name, runs it branch by branch and sends the journal lines to their
// destination: the suite's journal ("Integração Contábil", stored by the batch)
// or a posting file written after the last branch from the lines the batch
// collected in the line modules ("Arquivo para Importação").
//
// Stored destination, per branch: the period check of the derived class (false
// skips the branch), then in one transaction the clearing of the branch's
// earlier entries of the period and the batch's new ones; a batch that lists
// errors or fails rolls the branch back, so the earlier entries stay. Every
// branch runs under the company's charge lock, the file's as well, so that its
// charges do not change while they are checked and read. The file is written
// whole beside its name and takes the name once every branch is done.
//
// The derived class declares the parameters, binding them to FBase, and names
// the classes involved.

#include "TnDMPowerParam.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TGrupoLancamento;
class TnDMControleEstab;
class TnMsgNode;

class TnDPContabilizarBase : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TnDPContabilizarBase(TnDeclaracaoProcesso declaracao, QObject *parent = nullptr);
    ~TnDPContabilizarBase() override;

    // Destinations of pTipoContabilizar.
    enum { ArquivoImportacao = 1, IntegracaoContabil = 2 };

    struct TParamsBase {
        qint64 pCodigoEmpresa = 0;
        QDate pDataInicial;
        QDate pDataFinal;
        QStringList pContabilizar;
        int pTipoContabilizar = ArquivoImportacao;
        QString pCodigoEstab;
        QString pArquivo;
        bool pOrigem = false;
        bool pConferencia = false;
    };

    void ValidarDado() override;
    void Executar() override;

    // ---- What the derived class names and checks --------------------------------------
    virtual QString GetClassDMCtb() const = 0;
    virtual QString GetClassDMGer() const = 0;
    virtual QString GetClassDPContabilizacao() const = 0;
    virtual TnDMControleEstab &GetControleEstab();
    // True to post the current branch and period; false (after asking) skips it.
    virtual bool ValidarPeriodoContabilizado() = 0;
    // Loads and checks the dates (SetDataInicial/SetDataFinal); raises EnParam.
    virtual void CarregarData();
    // Sets the batch's parameters: the base sets the common ones.
    virtual void ConfigurarDMContabilizacao(TnDMPowerParam &dp);
    // Clears what the branch's new run replaces (the derived class adds its own step).
    virtual void LimparLctoContabilizacao();
    // What the branch's run needs of the company's charges, checked in the
    // branch's transaction under the company's charge lock; raises to refuse.
    virtual void VerificarPeriodoApurado();

    // ---- For the derived class ---------------------------------------------------------
    // 1 when the check-list value is chosen in pContabilizar, else 0.
    int VerificarOpcao(const QString &valor) const;
    void SetDataInicial(const QDate &data) { FDataInicial = data; }
    void SetDataFinal(const QDate &data) { FDataFinal = data; }
    QDate DataInicial() const { return FDataInicial; }
    QDate DataFinal() const { return FDataFinal; }
    int CodigoEmpresa() const { return int(FBase.pCodigoEmpresa); }
    // The branch being posted.
    int CodigoEstab() const { return FCodigoEstab; }
    // The batch stores its entries (the journal destination, not a conference run).
    bool GravarLctoCtb() const { return FBase.pTipoContabilizar == IntegracaoContabil && !FBase.pConferencia; }

protected:
    TParamsBase FBase;

private:
    // Runs the branch; false when it failed (reported under its node).
    bool ContabilizarEstab(TnMsgNode *no);
    void GravarArquivo();
    void ListarConferencia();

    QDate FDataInicial;
    QDate FDataFinal;
    int FCodigoEstab = 0;
    // The entries of the branches collected for the file, each branch's made at once.
    std::unique_ptr<TGrupoLancamento> FGrupo;
};
