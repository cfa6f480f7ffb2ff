#pragma once
// The frame of the complete asset query: the asset's header (cdsBem) and
// situation above a tree of tabs, one grid per result, each grid with its
// manager. A tab is shown only when its grid has rows; the charge grids colour
// their rows by charge type. The process binds the data sources and calls
// ConfigurarTabsVisualmente after each run; the desktop draws this model.

#include "TnDMPowerParamGrid.h"

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class TnClientDataSet;
class TnGerenteDBGrid;

// A tab of the frame: a leaf shows one grid (two for the documents); a tab
// holding a page control shows the tabs whose PageControl is its own.
struct TnAbaFrame {
    QString Nome;
    QString Caption;
    // The page control the tab sits in ("nPageControl" for the top tabs).
    QString PageControl;
    // The page control inside the tab (empty for a leaf).
    QString PageControlInterno;
    // The data source whose rows show a leaf tab.
    TnDatasource *Fonte = nullptr;
    bool Visivel = true;
};

// The grid of the frame and the data source it shows.
struct TnGradeFrame {
    QString Nome;
    QString Aba;
    TnDatasource *Fonte = nullptr;
    TnModeloGrid Grade;
};

class TnFrameConsultaBen : public QObject
{
    Q_OBJECT
public:
    explicit TnFrameConsultaBen(QObject *owner = nullptr);
    ~TnFrameConsultaBen() override;

    // ---- Header -----------------------------------------------------------------
    TnClientDataSet *cdsBem;
    TnDatasource dsBem;
    QString LabelSituacao() const { return FSituacao; }
    void AlterarSituacao(const QString &texto);

    // ---- Data sources (bound by the process) -------------------------------------
    TnDatasource dsConfiguracao, dsConfiguracaoLinhaReta, dsConfiguracaoSaldoCrescente, dsConfiguracaoSaldoDecrescente,
        dsConfiguracaoUnidadeProduzida, dsAlocacoes, dsEncargoFiscalConta, dsEncargoSocConta, dsEncargoJusConta,
        dstransferencias, dsBaixa, dsAglutinado, dsCreditoDacon, dsDocumento, dsValoresDocumento;

    // ---- Tabs and grids -----------------------------------------------------------
    const std::vector<TnAbaFrame> &Abas() const { return FAbas; }
    TnAbaFrame *Aba(const QString &nome);
    // The tabs of a page control, in order.
    QList<TnAbaFrame *> AbasDe(const QString &pageControl);
    // The active tab of a page control (a hidden one gives way to the first shown).
    QString ActivePage(const QString &pageControl) const;
    void SetActivePage(const QString &pageControl, const QString &aba);

    // The grids in focus order (FListaGrid).
    const std::vector<std::unique_ptr<TnGradeFrame>> &ListaGrid() const { return FListaGrid; }
    TnGradeFrame *Grade(const QString &nome) const;
    // The grid that has the focus (nullptr: none).
    TnGradeFrame *GradeFocada() const { return FFocada; }
    void SetGradeFocada(TnGradeFrame *grade) { FFocada = grade; }
    TnGerenteDBGrid *Gerente(const TnGradeFrame *grade) const;

    // Each grid follows its data source's dataset; its manager fits the columns.
    void ConfigurarGerentes();
    void ConfigurarGerente(TnGradeFrame *grade);
    // Shows the tabs with data, makes the configuration tab active and focuses
    // the first grid shown.
    void ConfigurarTabsVisualmente();

    // The colour of a charge row by its TIPOENCARGO: losses, sales, transfers
    // out and returns red (elBaixado), transfer and opening balances green
    // (elAlterado), the month's charge and any other type the normal colour.
    static TnEstiloLinha EstiloEncargo(TnClientDataSet *linha);

Q_SIGNALS:
    // The model changed after a run: views read it again.
    void Atualizado();

private:
    TnGradeFrame *AdicionarGrade(const QString &nome, const QString &aba, TnDatasource *fonte);
    static bool TemLinhas(const TnDatasource *fonte);

    QString FSituacao = QStringLiteral("Ativo");
    std::vector<TnAbaFrame> FAbas;
    std::map<QString, QString> FAtivas;
    std::vector<std::unique_ptr<TnGradeFrame>> FListaGrid;
    std::map<const TnGradeFrame *, std::unique_ptr<TnGerenteDBGrid>> FGridsGerentes;
    TnGradeFrame *FFocada = nullptr;
};
