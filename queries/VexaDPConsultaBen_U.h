#pragma once
// Everything the module keeps about one asset: its header and situation, its
// depreciation configurations per method, its ledger-account allocations, its
// charges per book, transfers, write-offs, the assets merged into it, its credit
// instalments and its fiscal documents with their additional values. It only
// reads; the frame (nFrameConsultaBem.h) shows the results in tabs.

#include "Nutilform.h"
#include "TnDMPowerParamTab.h"

#include <QHash>
#include <functional>
#include <map>
#include <memory>
#include <QPointer>

class TnClientDataSet;
class TnDMConexao;
class TnFrameConsultaBen;
struct TResultadoSQL;
namespace SqlExecucao { class TComando; }

class TVexaDPConsultaBen : public TnDMPowerParamTab
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaBen(QObject *parent = nullptr);
    ~TVexaDPConsultaBen() override;

    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    void Executar() override;
    // Exports the dataset of the tab the user is looking at.
    void ExportarGridClick(QObject *sender) override;
    // Opens the merged source under the cursor in the asset register.
    void DGGridDBClick(QObject *sender);

    TnFrameConsultaBen *Frame() const { return FFrameConsultaBem; }
    // The tab "Informações" that holds the frame.
    TnTabProcesso *TabLancamento() const { return FTabLancamento; }
    // The result datasets, by their names.
    TnClientDataSet *DataSet(const QString &nome) const;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoBem = 0;
    };

private:
    // The name of the tab shown (the inner one for the tabs holding tabs).
    QString GetActivePage() const;
    void AtribuirDataSet();
    void DesabilitarControles();
    void HabilitarControles();
    void LimparDadosBem();
    void CarregarDadosBem();
    void CarregarInfoBem();
    void CarregarAlocacoes();
    void CarregarConfiguracoes();
    void CarregarEncargos();
    void CarregarTransferencias();
    void CarregarBaixa();
    void CarregarAglutinados();
    void CarregarCreditosDACON();
    void CarregarDocumentosFiscais();
    void CarregarValoresDocumentosFiscais();
    // Appends the rows of a select bound to the asset code to the dataset.
    void Carregar(TnClientDataSet *ds, const QString &sql);
    // The rows of a select bound to the asset code. Each text is prepared on the
    // first run and kept for the next ones on the same connection: the query is
    // run again and again, asset after asset.
    TResultadoSQL Consultar(const QString &sql);

    TParams FParams;
    QPointer<TnFrameConsultaBen> FFrameConsultaBem;
    TnTabProcesso *FTabLancamento = nullptr;
    QList<TnClientDataSet *> FListaCds;
    QHash<QString, TnClientDataSet *> FCdsEncargos;
    QHash<int, TnClientDataSet *> FCdsConfiguracao;
    std::map<QString, std::unique_ptr<SqlExecucao::TComando>> FComandos;
    TnDMConexao *FConexaoComandos = nullptr;
    // The asset lookup of the validation, read for the key searched only.
    TnDMPtr FBens;
};
