#pragma once
// The link of a branch's corporate journal entries ('LS') of a period to
// assets: a grid of the entries in which only the asset is typed; changed rows
// are marked (green) until saved, and the save writes every changed row's link
// in one transaction (an entry keeps at most one asset). Running again or
// closing with changes not saved asks whether to save them. Interactive: under
// the job executor it checks its panel and refuses.

#include "TnDMPowerParamcxGrid.h"

#include <QDate>
#include <QHash>
#include <QString>

class TVexaDPRELACBEMLCTOCTB : public TnDMPowerParamcxGrid
{
    Q_OBJECT
public:
    explicit TVexaDPRELACBEMLCTOCTB(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoEstab = 0;
        QDate pDataInicial;
        QDate pDataFinal;
        // Inclusion text of accounts, tested on the debit and the credit.
        QString pSubConta;
    };

    void Executar() override;
    void ConfigurarCxGrid() override;
    void actGravarExecute(TnAction *sender) override;
    void actCancelarExecute(TnAction *sender) override;

    // Whether the form may close: with changes not saved the user is asked
    // ("Sim" saves first, "Não" drops them, "Cancelar" keeps the form open).
    bool PodeFechar();

    // The entries of the run, with the asset each is linked to.
    QString MontarSQLLancamentos() const;
    // Empties the grid and reads the entries again.
    void RecarregarLancamentos();
    // Green for a row changed and not saved.
    static TnEstiloLinha EstiloLinha(TnClientDataSet *ds);

    TnClientDataSet *cdsLctoCtb() const { return nClientDataSet; }

private:
    void cdsLctoCtbBeforePost(TnClientDataSet *ds);
    void ValidarBem(TnClientDataSet *ds);
    void GravarRelacionamentos();
    void PerguntarGravarAlteracoes();

    TParams FParams;
    // Set while the process itself empties, loads or writes the grid: no row check then.
    bool FManutencao = false;
    // Descriptions of the assets shown, by code (read on loading, kept on checking).
    QHash<qint64, QString> FDescricaoBem;
};
