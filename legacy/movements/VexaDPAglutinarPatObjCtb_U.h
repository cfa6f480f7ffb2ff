#pragma once
// Item merge of the older item model: the new item's data on the panel, the
// items to merge listed in the editable grid (by hand, through the item lookup,
// or every item of an account at once), and the save joining them into a new
// header and item in one transaction (VexaAglutinacaoItens). Interactive: under
// the job executor it checks its panel and refuses.

#include "TnDMPowerParamTab.h"

#include <QDate>
#include <vector>

class TVexaDPAglutinarPatObjCtb : public TnDMPowerParamTab
{
    Q_OBJECT
public:
    explicit TVexaDPAglutinarPatObjCtb(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoEstab = 0;
        QDate pDataLctoPat;
        qint64 pContaCtb = 0;
        qint64 pCodigoCentroCusto = 0;
        qint64 pCodigoLocalFisico = 0;
        QString pCodigoPessoa;
        QString pNumeroNF;
        int pDACONCredito = 1;
        QString pNumeroChap;
        QDate pDataGarantia;
        QString pDescricao;
    };

    void DataModuleCreate() override;
    void ValidarDado() override;
    void Executar() override;
    void DepoisConfigurar(QObject *form) override;
    void actGravarExecute(TnAction *sender) override;
    void actCancelarExecute(TnAction *sender) override;

    // The one-row summary: number of rows and sum of the values listed.
    TnClientDataSet *cdsResumo = nullptr;
    TnModeloGrid nDBGridResumo;
    void CalcularResumo();
    // The grid's tool buttons: deletes the current row; adds every item of an
    // account chosen in a dialog.
    void actDeletarObjeto();
    void actAdicionarObjetos();
    // Adds the items of the account that may be merged at the merge date (see
    // actAdicionarObjetos, without its dialogs).
    void AdicionarItensConta(qint64 contaCtb);
    // The item of the merge saved last.
    qint64 CodigoItemAglutinado() const { return FCodigoItemAglutinado; }

private:
    int Empresa() const;
    void AposGravarLinha(TnClientDataSet *ds);
    void AoEntrarValor();
    std::vector<qint64> Fontes() const;
    // Enables and requires the cost-centre and location parameters as the
    // active company uses them.
    void AtualizarParametrosEmpresa();
    bool UsaNaEmpresa(const char *uso) const;

    TParams FParams;
    qint64 FCodigoItemAglutinado = 0;
};
