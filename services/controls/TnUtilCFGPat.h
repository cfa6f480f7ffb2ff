#pragma once
// The company's asset settings (CFGEMPRESAPAT), read once per company and kept
// until the company changes or Refresh is called. A company without a row has
// every flag false and TipoContabilizacao 1. Until SetCodigoEmpresa is called the
// instance serves the active company of the selection.

#include <QDate>
#include <QVariantMap>

class TnUtilCFGPat {
public:
    // Loads the company's settings when the company changes.
    void SetCodigoEmpresa(int codigoEmpresa);
    int CodigoEmpresa() const;
    // Reads the settings again.
    void Refresh();

    bool PossuiConfiguracao() const;
    bool UtilizaCentroCusto() const;
    bool UtilizaLocalFisico() const;
    bool UtilizaControleGrupo() const;
    bool UtilizaControleChapeira() const;
    bool UtilizaControleGarantia() const;
    bool UtilizaNumeracaoAutomatica() const;
    bool UtilizaRateioGerencial() const;
    bool DepreciacaoRetroativa() const;
    // 1 per account, 2 per item.
    int TipoContabilizacao() const;
    int TipoContabilizacaoDacon() const;
    // CONTROLEENCARGO: 1 by the acquisition date, 2 by the residual value.
    int ControleEncargo() const;
    QDate DataInicialExerc() const;
    QDate DataFinalExerc() const;
    QDate InicioUtilCentroCusto() const;
    QDate InicioUtilLocalFisico() const;

private:
    const QVariantMap &Linha() const;
    void Carregar(int codigoEmpresa) const;

    mutable int FCodigoEmpresa = -1;
    mutable bool FEmpresaDefinida = false;
    mutable bool FPossui = false;
    mutable QVariantMap FLinha;
};

// The instance of the session's connection.
TnUtilCFGPat &ControlePat();

// Whether the company's settings allow it to be opened: its row exists, the fiscal
// year has both dates with the first before the last, and the required settings
// are filled.
bool ChecarConfiguracaoPat(int codigoEmpresa);
