#pragma once
// The Vandra yearly integration file (Vandra edition): for a company's active
// branches and a range of months, the charge entries of the edition's posting
// service summed per branch, debit account and cost centre, written to
// "IntegracaoContabilAnual<year of the last month>.txt" in the chosen folder.
// It writes nothing to the database. The file is written only once every month
// succeeded, to a temporary file renamed over the target: a failed run leaves an
// older file of the same name as it was.

#include "TnDMPowerParam.h"

#include <QDate>
#include <memory>

class TVexaGeneratorFileIntegracaoVandra;

class TVexaDPIntegracaoAnualVandra : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPIntegracaoAnualVandra(QObject *parent = nullptr);
    ~TVexaDPIntegracaoAnualVandra() override;

    struct TParams {
        QDate pDataInicial;
        QDate pDataFinal;
        qint64 pCodigoEmpresa = 0;
        QString pCodigoEstab;
        QString pContasSocietarias;
        QString pContasFiscais;
        QString pCaminhoArquivo;
    };

    // The action is in the Vandra edition's menu only.
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    void ValidarDado() override;
    void Executar() override;
    void DataModuleCreate() override;

private:
    void Processar();

    TParams FParams;
    std::unique_ptr<TVexaGeneratorFileIntegracaoVandra> FGenerator;
};
