#pragma once
// "Duplicar Tabela Contábil": copies the accounting tables of one company, with
// their templates, to the other companies of the module. A table travels only
// when its key account exists in the target's chart; what exists in the target
// is kept unless "Alterar no Destino" is Sim.

#include "Nfieldmapper_u.h"
#include "TnDMPowerParam.h"

#include <memory>

class TnClientDataSet;
class TnMsgNode;

class TnMapperEmpresaDest : public TnMapaCampos
{
public:
    TnField *codigoempresa = nullptr;
    TnField *NOMEEMPRESA = nullptr;
    TnMapperEmpresaDest()
    {
        Membro(QStringLiteral("codigoempresa"), codigoempresa);
        Membro(QStringLiteral("NOMEEMPRESA"), NOMEEMPRESA);
    }
};

class TVexaDPDuplicarTabelaContabil : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPDuplicarTabelaContabil(QObject *parent = nullptr);
    ~TVexaDPDuplicarTabelaContabil() override;

    struct TParams {
        int pCodigoEmpresaOri = 0;
        // Inclusion texts.
        QString pContaCtb, pCodigoEmpresaDest;
        bool pAlterarTabelaDestino = false;
    };

    void ValidarDado() override;
    void Executar() override;
    void DataModuleCreate() override;

    // The two copy statements for a target company.
    QString GetSQLInsertPatTabelaCtb(int empresaDestino) const;
    QString GetSQLInsertPatTabelaCtbLcto(int empresaDestino) const;

private:
    // pCodigoEmpresaOri as a company code; a parameter error otherwise.
    int EmpresaOrigem() const;
    void CarregarEmpresasDestino();
    void VerificarContasNaoExistentes(int empresaDestino);
    void EscreverContasNaoEncontradas(const QString &texto);
    void DuplicarTabelasNoDestino(int empresaDestino);

    std::unique_ptr<TnClientDataSet> cdsEmpDestino;
    TnMapperEmpresaDest FMapperEmpDest;
    TnMsgNode *FNoEmpresa = nullptr;
    TnMsgNode *FNoNaoEncontrado = nullptr;
    TParams FParams;
};
