#pragma once
// Everything the module keeps about one asset: its header and situation, its
// depreciation configurations per method, its ledger-account allocations, its
// charges per book, transfers, write-offs, the assets merged into it, its credit
// instalments and its fiscal documents with their additional values. It only
// reads; the frame (nFrameConsultaBem.h) shows the results in tabs.

#include "Nutilform.h"
#include "TnDMPowerParamTab.h"

#include <QList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <QPointer>

class TnClientDataSet;
class TLeitorSQL;
class TnLinhaCarga;
class TnFrameConsultaBen;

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
    void CarregarMovimentos();
    void CarregarCreditosDACON();
    void CarregarDocumentosFiscais();
    void CarregarValoresDocumentosFiscais();
    // Loads the rows of a select bound to the asset code, each into the dataset
    // of `destinos` that `escolha` gives by its index (-1: the row is skipped;
    // PararCarga: the reading stops and Carregar gives false; no `escolha`: the
    // first). Each column of a dataset takes the select's column of its name
    // (case ignored), read by the column's type; `completar` then sets what the
    // select does not give. The columns `escolha` reads come first in the select.
    static constexpr int PararCarga = -2;
    bool Carregar(const QString &sql, const QList<TnClientDataSet *> &destinos,
                  const std::function<int(const TLeitorSQL &)> &escolha = {},
                  const std::function<void(TnLinhaCarga &)> &completar = {});

    TParams FParams;
    QPointer<TnFrameConsultaBen> FFrameConsultaBem;
    TnTabProcesso *FTabLancamento = nullptr;
    QList<TnClientDataSet *> FListaCds;
    // The charges' datasets by book (fiscal, corporate, fair value).
    QList<TnClientDataSet *> FCdsEncargos;
    // The configurations' datasets by method (1 to 5).
    QList<TnClientDataSet *> FCdsConfiguracao;
    // The chart's accounts met in a run (company, account): whether the chart
    // has them and their classification and description.
    struct TConta {
        qint64 Empresa, Conta;
        bool Existe;
        QString Descricao;
    };
    std::vector<TConta> FContas;
    // The columns the charges' and the credits' loaders set themselves: the
    // charges' account description; the credits' instalment, credit type, first
    // and last day, monthly quota, PIS and COFINS credits.
    int FColunaDescricaoEncargo = 0;
    std::array<int, 7> FColunasCredito{};
    // How each select fills its datasets, found on the first run.
    struct TCargas;
    std::map<QString, std::unique_ptr<TCargas>> FCargas;
    // The asset lookup of the validation, read for the key searched only.
    TnDMPtr FBens;
};
