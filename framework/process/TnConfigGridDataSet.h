#pragma once
// What a dataset declares about the grids that show it: its grid options, its
// bands (each with child bands and the fields under it) and the columns kept
// read-only in an editable grid. One settings object per dataset, made on first
// use and freed with the dataset. Bands are named; their captions may change at
// run time, after which AtualizarBandasGrid tells the views showing the dataset.

#include <QObject>
#include <QStringList>

#include <initializer_list>
#include <vector>

class TnClientDataSet;

enum TnGridOption {
    goAutoInsert,
    goZebrar,
    goPermitirFiltro,
    goPermitirMoverColuna,
    goTotalizarValores,
    goPermitePaginacao,
    goColumnHidingEnabled,
    goPermiteAgrupamento,
    goGridReadOnly,
    goExibirNavigator,
    goCriarColunasOcultas,
    goMostrarExpandirDetalhesVazios,
    goFiltrarDatasetAoFiltrarGrid,
    goCelulaAlturaAutomatica,
    goHeaderAulturaAutomatica,
};

// A set of grid options.
class TnGridOptions {
public:
    TnGridOptions() = default;
    TnGridOptions(std::initializer_list<TnGridOption> opcoes);
    bool Contem(TnGridOption o) const { return (FBits >> int(o)) & 1u; }
    void Incluir(TnGridOption o) { FBits |= 1u << int(o); }
    void Excluir(TnGridOption o) { FBits &= ~(1u << int(o)); }
    void Definir(TnGridOption o, bool incluir) { incluir ? Incluir(o) : Excluir(o); }
    bool operator==(const TnGridOptions &o) const { return FBits == o.FBits; }

private:
    quint32 FBits = 0;
};

// A band: a heading over the columns of its fields and over its child bands.
struct TnGridBandsItem {
    QString Nome;
    QString Caption;
    bool Centralizado = false;
    QStringList Campos;
    std::vector<TnGridBandsItem> Filhas;
    // The caption names the band's columns apart from those of other bands
    // ("Fiscal", "Societária"): in print and export it goes before their labels.
    bool NomeiaColunas = false;
};

class TnConfigGridDataSet : public QObject {
    Q_OBJECT
public:
    // The settings of the dataset, made the first time they are asked for.
    static TnConfigGridDataSet *De(TnClientDataSet *ds);
    // Those of the dataset when it has any; nullptr otherwise.
    static TnConfigGridDataSet *Existente(const TnClientDataSet *ds);

    TnGridOptions GridOptions;
    // Top bands, in order.
    std::vector<TnGridBandsItem> GridBands;
    // Columns not edited in an editable grid.
    QStringList CamposSomenteLeitura;

    // A top band and returns it (its children are added to it).
    TnGridBandsItem &AddBanda(const QString &nome, const QString &caption, const QStringList &campos = {},
                              bool centralizado = false);
    // A band at any depth, by name (case ignored); nullptr when absent.
    TnGridBandsItem *Banda(const QString &nome);
    // Views showing the dataset take the bands again (captions, fields).
    void AtualizarBandasGrid();

Q_SIGNALS:
    void BandasAtualizadas();

private:
    explicit TnConfigGridDataSet(TnClientDataSet *ds);
};
