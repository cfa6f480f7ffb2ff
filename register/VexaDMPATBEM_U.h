#pragma once
// The asset register: one row of PATBEM per asset number and addition of a
// company. Numbering of new assets and additions, the link of the purchase's
// fiscal entry, the checks before a save and a delete, and which fields may be
// changed once an asset has movements or posted values.

#include "TnDMTabela.h"

#include <QDate>

class TVexaDMPATBEM : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMPATBEM(QObject *parent = nullptr);
    ~TVexaDMPATBEM() override;

    void Refresh() override;
    void DepoisConfigurar(QObject *form) override;
    void ConfigurarTabela() override;
    void ConfigurarCampo(TnField *campo) override;
    void ConfigurarAutoValor() override;
    void ValidarDado() override;

    void DataModuleCreate() override;
    void nClientDataSetAfterInsert(TnClientDataSet *ds);
    void nClientDataSetAfterPost(TnClientDataSet *ds) override;
    void nClientDataSetAfterApplyUpdates(TnClientDataSet *ds) override;
    void nClientDataSetAfterCancel(TnClientDataSet *ds);
    void nClientDataSetAfterScroll(TnClientDataSet *ds) override;
    void nClientDataSetBeforeDelete(TnClientDataSet *ds) override;
    void AfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind) override;
    void nDataSetProviderAfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind);
    void nClientDataSetNUMEROBEMDefIntEnter(TnField *campo);
    void nClientDataSetNUMEROBEMDefIntExit(TnField *campo);
    void nClientDataSetADICAODefIntExit(TnField *campo);
    void nClientDataSetNUMEROCHAPEIRADefIntEnter(TnField *campo);
    void nClientDataSetTIPOPATRIMONIODefIntChange(TnField *campo);

    // Status text of the current row ("Vendido Totalmente em 05/03/2024").
    QString PegarDescrisaoStatusIten() const;
    QDate DataParaVerificacaoDaContabilizacao() const;
    int PegarCodigoEstabBem() const;

private:
    TnField *Campo(const char *nome) const;
    int CodigoEmpresa() const;
    void AtribuirProximoNumero();
    void AtribuirProximaAdicao();
    bool AdicaoCadastrada() const;
    // Number, addition, value, dates, kind and quantity may change only while the
    // asset has no movement after its acquisition, was not merged and lies after
    // the posted periods.
    void HabilitarCampos();
    void HabilitarDataIncorporacao();
    void ConfigurarRegistro();
    void VerificarTipoLancamentoContabil();
    void VincularDocumentoFiscal(TnClientDataSet *delta, TnUpdateKind kind);
    void AtualizarNumeroAdicoes(TnClientDataSet *delta);

    qint64 FCodigoBem = 0;
    bool FEmManutencao = false;
    bool FConfigurandoTabela = false;
    int FAdicoesRenumeradas = 0;
    QString FStatus;
};
