#pragma once
// The clearing of the asset posting run's entries: for a company, its branches
// and a range of months it deletes the asset model's journal entries (origin
// "PT", origin key "PAT" + date + one of the posting letters) and forgets the
// months as posted, all branches in one transaction. A branch refused by its
// checks is skipped; an error undoes the whole clearing and is reported.

#include "TnDMPowerParam.h"

#include <QDate>

class TVexaDPLimparContabilizacaoBem : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPLimparContabilizacaoBem(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QDate pCompetInicial, pCompetFinal;
        QString pCodigoEstab;
    };

    void DataModuleCreate() override;
    void ValidarDado() override;
    void Executar() override;

    // The delete of a branch's entries: company, branch, first and last day, by
    // position.
    static QString PrepararSQL();
    // " and (" + one origin-key pattern per posting letter, joined by " or " + ")".
    static QString MontarFiltroOrigem();

private:
    TParams FParams;
    // Refuses a clearing that would leave posted months after its last one.
    void VerificarPeriodosPosteriores();

    QDate FCompetInicial;
    QDate FCompetFinal;
};
