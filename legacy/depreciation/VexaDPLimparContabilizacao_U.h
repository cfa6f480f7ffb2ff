#pragma once
// The clearing of the item model's postings: for one company, a range of
// competences, the chosen branches and the chosen kinds of movement it deletes
// the journal entries the item posting run stored (origin "IM"), with their
// cost-centre lines; the charge write-offs go with the sales and losses they
// belong to. All branches in one transaction; a branch that does not use the
// accounting or lies outside the user's posting window is reported and skipped.

#include "TnDMPowerParam.h"

#include <QDate>
#include <QStringList>

class TVexaDPLimparContabilizacao : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPLimparContabilizacao(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QDate pCompetInicial;
        QDate pCompetFinal;
        QStringList pExcluir;
        QString pCodigoEstab;
    };

    void ValidarDado() override;
    void Executar() override;

private:
    TParams FParams;
    QDate FCompetInicial;
    QDate FCompetFinal;
};
