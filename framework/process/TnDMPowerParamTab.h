#pragma once
// A process with tabs of editable grids, save and cancel actions and a
// pending-changes mark. Its own grid (nDBGrid over nClientDataSet, editable)
// is the first tab when the dataset has fields; CriarTab adds further tabs.

#include "TnDMPowerParamGrid.h"

#include <memory>
#include <vector>

class TnArvoreTreeView;

struct TnTabProcesso {
    QString Caption;
    TnModeloGrid FDBGrid;
};

class TnDMPowerParamTab : public TnDMPowerParamGrid {
    Q_OBJECT
public:
    explicit TnDMPowerParamTab(QObject *parent = nullptr);
    explicit TnDMPowerParamTab(TnDeclaracaoProcesso declaracao, QObject *parent = nullptr);
    ~TnDMPowerParamTab() override;

    // A new tab with an editable grid (of no dataset until one is set).
    TnTabProcesso *CriarTab(const QString &caption);
    int CountTabs() const { return int(FTabs.size()); }
    TnTabProcesso *Tab(int i) const { return FTabs.at(size_t(i)).get(); }

    // Apply to the grid of the last tab created (none: the process's own grid).
    void SetDBGridOrdenar(bool ordenar);
    void SetDBGridReadOnly(bool readOnly);
    void SetPesquisa(bool pesquisa);
    void SetAutoSizeScrollParam(bool ajustar) { FAutoSizeScrollParam = ajustar; }
    bool AutoSizeScrollParam() const { return FAutoSizeScrollParam; }

    // The caption of the tab of the process's own grid.
    QString CaptionGrid = QStringLiteral("Dados");
    // The tab of the process's own grid may hold a tree above the grid, filling
    // the tab (the grid then docks at the bottom, AlturaGrid pixels high), and
    // a grid of details below it, under a titled separator, in a panel
    // AlturaDetalhe pixels high (its rows follow the grid's current row).
    TnArvoreTreeView *ArvoreGrid = nullptr;
    int AlturaGrid = 0;
    TnModeloGrid DetalheGrid;
    QString TituloDetalhe;
    int AlturaDetalhe = 0;
    // The web client's grid data action.
    QString NomeActionDadosGrid = QStringLiteral("ActSalvarProcesso");
    // How the web client exchanges the grid's rows with the process (what it
    // gets back after a run, what it sends on saving). Settings of the web
    // client only; 0 is its default.
    int CloudDataReturn = 0;
    int CloudDataSend = 0;

private:
    TnModeloGrid *GridAtual();
    std::vector<std::unique_ptr<TnTabProcesso>> FTabs;
    bool FAutoSizeScrollParam = false;
};
