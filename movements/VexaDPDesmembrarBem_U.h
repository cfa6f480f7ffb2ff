#pragma once
// Asset split: the asset as the first row of the grid on the tab
// "Desmembramento", a row per new part typed under it, and the save dividing
// the asset into new additions by the rows' values (VexaDesmembramento).
// Interactive: under the job executor it checks its panel and refuses.

#include "TnDMPowerParamTab.h"

#include <vector>

class TnClientDataSet;
struct TLinhaDesmembramento;

class TVexaDPDesmembrarBem : public TnDMPowerParamTab
{
    Q_OBJECT
public:
    explicit TVexaDPDesmembrarBem(QObject *parent = nullptr);
    ~TVexaDPDesmembrarBem() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoBem = 0;
    };

    void ValidarDado() override;
    void Executar() override;
    void actGravarExecute(TnAction *sender) override;
    void actCancelarExecute(TnAction *sender) override;
    void DataModuleCreate() override;

    // "Excluir Bem": the current row (never the first) leaves the grid.
    void actLimparValor();
    // The totals: "Valor do Bem Original" and "Total dos Bens".
    TnClientDataSet *cdsTotal = nullptr;

private:
    void nClientDataSetBeforePost(TnClientDataSet *ds);
    void nClientDataSetAfterPost(TnClientDataSet *ds);
    bool nDBGridKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    void AtualizarTotal(double valor);
    std::vector<TLinhaDesmembramento> Linhas() const;

    TParams FParams;
    int FCodigoEmpresa = 0;
    qint64 FCodigoBem = 0;
    double FValorBem = 0;
    double FValorAntesEdicao = 0;
};
