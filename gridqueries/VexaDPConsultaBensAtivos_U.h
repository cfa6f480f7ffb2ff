#pragma once
// The company's assets active in a month, in a banded grid: for the book chosen
// (fiscal, corporate or fair value) each allocation's value, the month's and the
// accumulated charges and the residual value, its account, cost centre and
// location, and its purchase documents (as a detail level, or the first one in
// the row). Its "Exportar CSV" action writes the same rows, with the columns of
// every book, to a file under the temporary folder.

#include "TnDMPowerParamcxGrid.h"
#include "VexaListasPeriodo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

class TnClientDataSet;
class TnField;

class TVexaDPConsultaBensAtivos : public TnDMPowerParamcxGrid
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaBensAtivos(QObject *parent = nullptr);

    struct TParams {
        QString pDetalhaTodosDocumentosFiscais;
        // 1 fiscal, 2 corporate, 3 fair value.
        int pFormaDepreciacao = 1;
        QDate pPeriodo;
        qint64 pCodigoEmpresa = 0;
        QString pCodigoEstab;
        QString pContaCtb;
        QString pCentroCusto;
        QString pLocalFisico;
        qint64 pNumeroBem = 0;
        // -1: every rate.
        double pPercentualEncargo = -1;
    };

    void AntesConfigurar(QObject *form) override;
    void DepoisConfigurar(QObject *form) override;
    void ConfigurarCxGrid() override;
    void ValidarDado() override;
    void Executar() override;
    void npqPowerParamParamChange(TnPowerParam *sender, TnPowerParamItem *item) override;

    // The asset register on the current row's asset.
    void AbrirCadastroBem();

    // ---- The CSV export (VexaDPConsultaBensAtivos_CSV.cpp) ---------------------------------
    // The "Exportar CSV" action: loads the rows for the parameters and writes
    // them; the file's name, or the error, goes to the message tree.
    void nActExportarDadosCSVExecute();
    // Writes the dataset's rows to a new file of the folder and gives its path;
    // on any error no file is left and the error is raised.
    QString GerarArquivoCSV(TnClientDataSet *ds, const QString &pasta);
    static QString MontarCabecalhoCSV(TnClientDataSet *ds);
    // The current row's line (without its line break), of the fields exported.
    static QString MontarLinhaCSV(const QList<TnField *> &campos);
    // The export's folder: the temporary folder's "ConsultaBensAtivos".
    static QString PegarPastaArquivos();

    TnClientDataSet *cdsDados;
    TnClientDataSet *cdsDocumentoFis;
    TnDatasource dsDocumentoFis;

private:
    // The grid and documents emptied; the rate filter read.
    void LimparConsulta();
    // The lists of the period loaded and the grid rows filled.
    void CarregarListas();
    bool BemValido(const TBemAtivoPeriodo &b) const;
    void PreencherDados(const std::vector<TBemAtivoPeriodo> &bens, const std::vector<TDocumentoBemAtivo> &documentos);
    void ConfigurarColunasForma();
    void ConfigurarColunasEmpresa();
    void ConfigurarColunasEmpresa(int empresa);
    void ConfigurarTitulos();
    void FinalizarConsulta();
    void ExecutarExportacaoCSV();
    void ValidarParametrosObrigatorios() const;

    TParams FParams;
    double FPercentualEncargo = -1;
    bool FDetalhaDocumentosFiscais = true;
    // A run of the grid has finished at least once.
    bool FExecutou = false;
};
