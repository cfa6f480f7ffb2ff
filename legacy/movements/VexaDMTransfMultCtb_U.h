#pragma once
// The split of an item over several ledger accounts in a multiple account
// transfer: one row per destination account with its quantity and value, what
// is still unassigned kept up to date (cdsResumo), the item shown above
// (cdsDadosObj). Created by class name by the transfer, shown modally, read back
// and freed; nothing is written to the database.

#include "TnDMTabela.h"

#include <vector>

class TVexaDMTransfMultCtb : public TnDMTabela
{
    Q_OBJECT
public:
    explicit TVexaDMTransfMultCtb(QObject *parent = nullptr);

    void SetCodigoEmpresa(int codigo) { FCodigoEmpresa = codigo; }
    // Loads the item shown (cdsDadosObj) once the company is set.
    void SetCodigoPatrimonioObjCtb(qint64 codigo);
    void SetQuantidade(int quantidade) { FQuantidade = quantidade; }
    void SetValorPatrimonio(double valor) { FValorPatrimonio = valor; }
    // The row of what is left, before any split row.
    void AdicionarResumo(qint64 codigoPatrimonioObjCtb, int quantidade, double valor);

    // What is left (one row) and the item shown (one row).
    TnClientDataSet *cdsResumo;
    TnClientDataSet *cdsDadosObj;

    struct TLinha {
        qint64 Conta = 0;
        int Quantidade = 0;
        double Valor = 0;
    };
    // The split rows in account order.
    std::vector<TLinha> Linhas() const;
    struct TRestante {
        int Quantidade = 0;
        double Valor = 0;
    };
    // The quantity and value to split less the rows' (values rounded to cents
    // before each subtraction).
    TRestante Restante() const;
    // The checks of a confirmation, in order; raises EnErro with the first fault.
    void ValidarDivisao() const;
    void ConfirmarFormModal() override;
    Q_INVOKABLE QString TextoCabecalho() const;
    Q_INVOKABLE QString TextoRestante() const;

    void DataModuleCreate() override;
    void nClientDataSetNewRecord(TnClientDataSet *ds) override;
    void nClientDataSetAfterPost(TnClientDataSet *ds) override;
    void nClientDataSetAfterDelete(TnClientDataSet *ds) override;

Q_SIGNALS:
    void RestanteAlterado();

private:
    // Recomputes cdsResumo from the posted rows.
    void AtualizarResumo();
    void Propor(TnField *campo);

    int FCodigoEmpresa = 0;
    qint64 FCodigoPatrimonioObjCtb = 0;
    int FQuantidade = 0;
    double FValorPatrimonio = 0;
    TRestante FRestante;
};
