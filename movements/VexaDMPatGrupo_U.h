#pragma once
// Asset groups ("Grupo/Família") of a company: their nine classification masks
// (PATCFGGRUPO), the group chart (PATGRUPO) and the additional detail fields of
// an analytic group (PATGRUPODETALHE) with their lookup. A detail field's kind,
// and the entries of its list of values, cannot change while assets use them.

#include "VexaPlanoClassificacao.h"

class TVexaDMPatCfgGrupo : public TVexaDMCfgMascaras
{
    Q_OBJECT
public:
    explicit TVexaDMPatCfgGrupo(QObject *parent = nullptr);

    void DataModuleCreate() override;
};

class TVexaDMPatGrupo : public TVexaDMPlano
{
    Q_OBJECT
public:
    explicit TVexaDMPatGrupo(QObject *parent = nullptr);

    void DataModuleCreate() override;
    void ValidarDado() override;
};

class TVexaDMPatGrupoDetalhe : public TnDMTabela
{
    Q_OBJECT
public:
    explicit TVexaDMPatGrupoDetalhe(QObject *parent = nullptr);

    void DataModuleCreate() override;
    void ConfigurarCampo(TnField *campo) override;
    void ValidarDado() override;

private:
    void nClientDataSetBeforeInsert(TnClientDataSet *ds);
    // VALORES is typed only for a list of values.
    void HabilitarValores();
    void ValidarTrocaTipo();
    void ValidarTrocaValores();
    // Whether an asset holds a value of the field (that value).
    bool PossuiRegDetalhe();
    bool PossuiRegDetalheComValor(const QString &valor);
};

class TVexaDCPatGrupoDetalhe : public TnDMTabela
{
    Q_OBJECT
public:
    explicit TVexaDCPatGrupoDetalhe(QObject *parent = nullptr);
};
