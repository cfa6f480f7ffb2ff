#pragma once
// The posting batch of the item model: for one company and branch over a range
// of dates it selects the movements of four kinds (the month's charges, the
// revaluations, the sales and the losses) and hands them one by one to the
// journal-line builder; a sale or loss also gives the charge write-off line of
// the item, read from the item query of written-off items.
//
// Three modes: individual (the builder raises on the first failed check; no
// transaction of the batch), stored (the builder stores each movement's lines,
// failures go to the error list, and the whole run is one transaction committed
// only when the list stays empty), and file collection (the lines stay in the
// line modules for the posting run's file).

#include "TnDMPowerParam.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <memory>

class TnClientDataSet;
class TnDPContabiliza;
class TVexaDPContabiliza;
class TnProgresso;

class TVexaDPContabilizacao : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPContabilizacao(QObject *parent = nullptr);
    ~TVexaDPContabilizacao() override;

    struct TParams {
        QString pCodigoEmpresa;
        QString pCodigoEstab;
        QString pCodigoPatrimonioObjCtb;
        QDate pDataInicial;
        QDate pDataFinal;
        QString pEncargo;
        QString pReavaliacao;
        QString pVenda;
        QString pPerda;
        QString pIndividual;
        QString pGravarLctoCtb;
        QString pExibirProgresso;
        QString pConferencia;
    };

    void ValidarDado() override;
    void Executar() override;

    // The company posts its charges per item (TIPOCONTABILIZACAO 2; empty reads 1),
    // read once per run and company.
    bool GetContabilizaItem();

private:
    void ContabilizarEncargos(int empresa, int estab, const QDate &inicio, const QDate &fim, qint64 item);
    void ContabilizarReavaliacoes(int empresa, int estab, const QDate &inicio, const QDate &fim, qint64 item);
    // Sales (tipoBaixa 1) or losses (2) and their charge write-offs.
    void ContabilizarBaixas(int tipoBaixa, int empresa, int estab, const QDate &inicio, const QDate &fim, qint64 item);
    // The pass's kept result set, re-run when the statement is the same.
    struct TConsultaPasso {
        TnClientDataSet *Ds = nullptr;
        QString Sql;
    };
    TnClientDataSet *Consultar(TConsultaPasso &passo, const QString &sql, const QVariantList &valores);
    void Avancar();

    TParams FParams;
    bool FContabilizaItem = false;
    bool FGravarLctoCtb = false;
    bool FIndividual = false;
    std::unique_ptr<TnProgresso> FProgresso;
    QString FChaveConfig;
    int FCodigoEmpresa = 0;
    TVexaDPContabiliza *FConstrutor = nullptr;
    TConsultaPasso curEncargos;
    TConsultaPasso curReavaliacao;
    TConsultaPasso curVendas;
    TConsultaPasso curPerdas;
};
