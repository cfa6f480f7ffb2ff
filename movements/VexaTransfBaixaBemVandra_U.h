#pragma once
// The partner queue of the Vandra edition: the pending requests of
// MOVTO_IMOB_OSTRANE applied through the single write-off and transfer
// processes, all in one transaction (in lots whose charges and credits are
// regenerated together, VexaLoteMovimentos); the requests carried out are marked
// integrated (SIT 1), the ones that failed stay pending.

#include "TnDMPowerParam.h"

#include <QDate>
#include <QList>
#include <memory>

struct TResultadoSQL;
class TnMsgTreeLista;

// The columns of the queue statement, by name.
struct TMapIntegracao {
    int MOVIMOBOST_ID = -1, TP_REQ = -1, CODIGOBEM = -1, DT = -1, CD_UNID_DEST = -1, CD_TPCENTATIV_DEST = -1,
        CD_AREA_DEST = -1, DESCR = -1;
};

class TVexaTransfBaixaBemVandra : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaTransfBaixaBemVandra(QObject *parent = nullptr);
    ~TVexaTransfBaixaBemVandra() override;

    struct TParams {
        QString pTipoRequisicao;
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoFilial = 0;
        qint64 pNumeroBem = 0;
        qint64 pContaCtb = 0;
        // Empty: no limit.
        QDate pDataInicial;
        QDate pDataFinal;
    };

    // The entry only in the Vandra edition (or for internal use).
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    void ValidarDado() override;
    void Executar() override;

    // The statement of the pending requests and its values.
    QString GetSQLDadosIntegracao(QVariantList &valores) const;

private:
    struct TObjetos;
    void InicializarObjetos();
    void DestruirObjetos();
    void ProcessarIntegracaoTransfBaixas(const TResultadoSQL &requisicoes);
    void ProcessarBaixa(const QVariantList &linha, const TnMsgTreeLista &arvore);
    void ProcessarTransferencia(const QVariantList &linha, const TnMsgTreeLista &arvore);
    void AtualizarBensIntegrados();

    TParams FParams;
    QString FTipoRequisicao;
    int FCodigoEmpresa = 0;
    int FCodigoEstab = 0;
    QDate FDataIncial;
    QDate FDataFinal;
    qint64 FContaCtb = 0;
    qint64 FCodigoBem = 0;
    QList<qint64> FLstIntegrados;
    std::unique_ptr<TObjetos> FObjetos;
    TMapIntegracao FMapIntegracao;
};
