#pragma once
// Copies the item posting table rows of one company and branch to many
// destination companies and branches: missing rows are inserted and, on
// request, existing ones overwritten. Each destination branch is checked and
// saved on its own, in its own transaction, and reported under its node of the
// message tree; a failing branch never stops the others.

#include "TnDMPowerParam.h"

#include <QSet>
#include <QString>
#include <QVariantList>

class TnMsgNode;
struct TResultadoSQL;

class TnProgresso;

class TVexaDPDuplicarContabilizacao : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TVexaDPDuplicarContabilizacao(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresaOri = 0;
        qint64 pCodigoEstabOri = 0;
        QString pCodigoEmpresaDest;
        QString pCodigoEstabDest;
        QString pContaCtb;
        bool pAlterarDestino = false;
    };

    void Executar() override;

private:
    // One destination branch: its checks, the rows to save, its transaction.
    void DuplicarFilial(const TResultadoSQL &origem, const QVariantList &destino, TnMsgNode *noEmpresa,
                        TnMsgNode *noFilial, const QSet<QString> &existentes, TnProgresso &progresso);
    // The origin accounts, joined with ",".
    QString ContasOrigem(const TResultadoSQL &origem) const;

    TParams FParams;
};
