#pragma once
// The conversion log of a company (some of its branches, or all): each item
// the conversion turned into an asset, with the asset, by asset number and
// addition. From a line the user opens the asset register, or the old item
// register limited to that one item.

#include "TnDMPowerParamGrid.h"

class TVexaDPConsultaHistoricoConversao : public TnDMPowerParamGrid
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaHistoricoConversao(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QString pCodigoEstab;
    };

    void Executar() override;

    // The asset register on the current line's asset.
    void AbrirCadastrodoBemClick();
    // The old item register limited to the current line's item (nothing for an old code 0).
    void AbrirCadastroAntigodoBemClick();

    QString PegarSQLHistorico() const;

private:
    TParams FParams;
};
