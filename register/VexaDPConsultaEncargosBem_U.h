#pragma once
// Charges of one asset per book (fiscal, corporate, fair value), each with its
// block of totals: the book's base, what was appropriated and the balance; and
// the recalculation of the asset's charges from a month.

#include "TnAction.h"
#include "TnDMPowerParam.h"

#include <QDate>
#include <QList>

class TnClientDataSet;

class TVexaDPConsultaEncargosBem : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TVexaDPConsultaEncargosBem(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoBem = 0;
    };

    void Executar() override;
    void DepoisConfigurar(QObject *form) override;

    // The desktop's recalculation: the month asked in a dialog, the charges
    // regenerated from it and the query run again, in one transaction.
    void RecalcularEncargos();
    // The same from a given month (first day), without the dialog.
    void RecalcularEncargosDesde(const QDate &mes);

    // The detail and totals datasets of a book (0 fiscal, 1 corporate, 2 fair value).
    TnClientDataSet *Detalhe(int livro) const { return FDetalhe[livro]; }
    TnClientDataSet *Totais(int livro) const { return FTotais[livro]; }
    // The web client's recalculation: opens TVexaDPRecalcularEncargosCloud
    // with this query's pCodigoBem; the totals datasets list it.
    TnActionList nActionList;
    TnActAbrirProcesso *nActRecalcularEncargosCloud;

    // The tabs the last run shows.
    bool LivroVisivel(int livro) const { return FVisivel[livro]; }
    double FValorTotalBem = 0;
    double FValorTotalBemSocietario = 0;
    double FValorTotalValorJusto = 0;

    // Text of a charge kind and of a depreciation method.
    static QString DescricaoTipoEncargo(int tipo);
    static QString DescricaoTipoDepreciacao(int tipo);

private:
    qint64 CodigoBem();
    void AdicionarApropriado(int livro, int tipoEncargo, double valor);
    double TotalApropriado(int livro) const;
    void GerarTotais(int livro, double base);

    TnClientDataSet *FDetalhe[3] = {};
    TnClientDataSet *FTotais[3] = {};
    bool FVisivel[3] = {};
    TParams FParams;
};
