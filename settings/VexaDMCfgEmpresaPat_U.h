#pragma once
// The company's asset settings (CFGEMPRESAPAT): one row per company with its
// fiscal year, the use of cost centres, physical locations, groups, number
// plates, warranty control and automatic numbering, and how charges and
// PIS/COFINS credits are posted. The main menu opens it modally.

#include "TnDMTabela.h"

class TVexaDMCfgEmpresaPat : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMCfgEmpresaPat(QObject *parent = nullptr);
    ~TVexaDMCfgEmpresaPat() override;

    void DepoisConfigurar(QObject *form) override;
    void ConfigurarTabela() override;
    void ValidarDado() override;

    void DataModuleCreate() override;
    void nClientDataSetBeforeDelete(TnClientDataSet *ds) override;
    void UpdateError(const EnErro &erro, TnClientDataSet *delta, TnUpdateKind kind,
                     TnResolverResponse &resposta) override;

    void nClientDataSetDATAINICIALEXERCDefIntEnter(TnField *campo);
    void nClientDataSetDATAFINALEXERCDefIntEnter(TnField *campo);
    void nClientDataSetINICIOUTILCENTROCUSTODefIntEnter(TnField *campo);
    void nClientDataSetINICIOUTILLOCALFISICODefIntEnter(TnField *campo);

private:
    static TnDeclaracaoTabela DeclaracaoCfg();
    // An allocation's start suggested from the fiscal year's start.
    void SugerirInicioExercicio(TnField *campo);
    // Asks before switching off an allocation the item charges already use.
    void ConfirmarDesligamento(const QString &campo, const QString &tabelaEncargos, const QString &pergunta);
    TnField *Campo(const char *nome) const;
};
