#pragma once
// The physical locations' chart of a company: its nine classification masks
// (CFGLOCALFISICO) with their lookup, and the chart itself (LOCALFISICO). Both
// refuse a company that does not use physical locations; a group's mask is
// locked once the group's top row exists.

#include "VexaPlanoClassificacao.h"

class TVexaDMCfgLocalFisico : public TVexaDMCfgMascaras
{
    Q_OBJECT
public:
    explicit TVexaDMCfgLocalFisico(QObject *parent = nullptr);

    void ConfigurarTabela() override;
    void nClientDataSetAfterScroll(TnClientDataSet *ds) override;

protected:
    void ValidarEmpresa() override;

private:
    // The editors of the masks of groups whose top row exists are disabled.
    void TravarMascarasUsadas();

    bool FUsaLocalFisico = false;
    QVariant FEmpresaLida;
};

class TVexaDCCfgLocalFisico : public TnDMTabela
{
    Q_OBJECT
public:
    explicit TVexaDCCfgLocalFisico(QObject *parent = nullptr);
};

class TVexaDMLocalFisico : public TVexaDMPlano
{
    Q_OBJECT
public:
    explicit TVexaDMLocalFisico(QObject *parent = nullptr);

    bool GetUsaLocalFisico();
    void ValidarDado() override;
    void nClientDataSetNewRecord(TnClientDataSet *ds) override;

protected:
    bool LerConfigEmpresa(const QVariant &empresa) override;

private:
    bool FUsaLocalFisico = false;
};
