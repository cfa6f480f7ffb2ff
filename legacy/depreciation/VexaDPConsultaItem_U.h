#pragma once
// The item query of the older item model: the items of one company still active
// at a date, or written off in a range, with their value, accumulated charges and
// residual value, and below them the write-offs, the current cost-centre
// allocations and the current location allocations of the listed items. The
// posting batch hands it its values typed (Consultar), without a form, for
// written-off items to read each one's charges ("Encargos").

#include "TnDMPowerParamTab.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <limits>

class TnClientDataSet;

class TVexaDPConsultaItem : public TnDMPowerParamTab
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaItem(QObject *parent = nullptr);
    ~TVexaDPConsultaItem() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        int pItem = 1;
        QDate pDataInicial;
        QDate pDataFinal;
        QString pCodigoEstab;
        QString pContaCtb;
        QString pCodigoPessoa;
        QString pNotaFiscal;
        double pValorPatMin = std::numeric_limits<double>::quiet_NaN();
        double pValorPatMax = std::numeric_limits<double>::quiet_NaN();
        QString pChapeira;
        QString pDescricao;
    };

    // The tabs of the write-offs and of the allocations under the items.
    void DepoisConfigurar(QObject *form) override;
    // The inherited step, then the panel's values listed (with or without a
    // form, under the tabs a form shows).
    void Executar() override;
    // The rows of the values given, as a run from the panel with the same
    // values lists them; the panel is neither read nor changed.
    void Consultar(const TParams &consulta);

    TnClientDataSet *cdsBaixa;
    TnClientDataSet *cdsCCusto;
    TnClientDataSet *cdsLFisico;

    // The extra conditions of the run's values, each on a line of its own.
    QString GetFiltroParams() const;

private:
    // The tabs of the write-offs and of the allocation levels the selected
    // company uses, once.
    void CriarAbas();
    void CarregarAtivos();
    void CarregarBaixados();
    // The write-offs and the allocations in force at the last date of the items listed.
    void CarregarInferiores(const QSet<qint64> &itens);
    bool DescricaoAceita(const QString &descricao) const;

    TParams FParams;
    // The values of the run: the panel's or the caller's.
    TParams FConsulta;
    bool FEmExecucao = false;
};
