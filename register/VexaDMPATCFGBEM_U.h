#pragma once
// The depreciation configurations of an asset (PATCFGBEM), a detail page of the
// asset register: which fields each method uses, the checks that keep one
// configuration of a book per date and one corporate method per asset, the
// asset's posting type kept in step with its books, and, after every save or
// delete, the end dates recomputed and the charges regenerated.

#include "TVexaDMPatBemDetalhe.h"
#include "TnAction.h"

#include <QDate>
#include <QJsonObject>
#include <QMap>

struct IConfiguracao;
namespace VexaContabilizacaoMovimento {
class TGravacaoGuardada;
}

class TVexaDMPATCFGBEM : public TVexaDMPatBemDetalhe {
    Q_OBJECT
public:
    explicit TVexaDMPATCFGBEM(QObject *parent = nullptr);

    void Refresh() override;
    void DoFormDestroy() override;
    QString PegarVerificaSelecao() const override;
    void AntesConfigurar(QObject *form) override;
    void DepoisConfigurar(QObject *form) override;
    void ConfigurarTabela() override;
    void ConfigurarCampo(TnField *campo) override;
    void ValidarDado() override;
    QString PegarJsonConfigExtra() const override;
    bool PodeFecharCadastro() override;
    // Closing the form posts the row being inserted or edited.
    bool onCloseQueryEvent() override;

    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void nClientDataSetBeforeDelete(TnClientDataSet *ds) override;
    void nClientDataSetAfterPost(TnClientDataSet *ds) override;
    void nClientDataSetAfterDelete(TnClientDataSet *ds) override;
    void nClientDataSetBeforeEdit(TnClientDataSet *ds);
    void nClientDataSetAfterScroll(TnClientDataSet *ds) override;
    void nClientDataSetAfterInsert(TnClientDataSet *ds);
    void nClientDataSetBeforePost(TnClientDataSet *ds) override;
    // Inside the apply's transaction: the company's charge lock, the posted
    // months and the asset's movements checked again, then the row, then its
    // save (SalvarRegistro).
    void BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied) override;
    void AfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind) override;
    void nClientDataSetAfterApplyUpdates(TnClientDataSet *ds) override;

    // The rate to suggest: the annual rate of the ledger account of the asset's
    // latest allocation; in web mode with a configuration code, that
    // configuration's rate.
    double GetPercentualEncargo(int codigoEmpresa, double codigoBem, double codigoCfgBem);
    // Web client: {"CODIGOBEM": n, "DATAINICIAL": "yyyy-mm-dd"} regenerates the
    // asset's charges from the date when it has an allocation then.
    QJsonObject RegerarEncargosJson(const QString &params);
    // What follows a written row, in the transaction that wrote it: the posting
    // type accepted for its asset, the end dates, the allocations' corporate
    // value and the charges (from the row's start; from the first month after
    // a delete).
    void SalvarRegistro(TnClientDataSet *delta, TnUpdateKind kind);

    // Field rules of the current row (steps 1 to 8).
    void ConfigurarCampoValoresSocietarios();
    void ConfigurarCamposUnidadeProduzida();
    void ConfigurarCampoPercentualEncargo();
    void ConfigurarCampoVidaUtil();
    void ConfigurarCampoTipoConfiguracao();
    void ConfigurarCampoValorResidual();
    void ConfigurarCampoContaContabilEncargo();
    void ConfigurarHabilitadoRequerido(TnField *campo);
    void VerificaLimparValorField(TnField *campo);

    // The status label's text: "Novo Valor Residual em dd/mm/yyyy" when the
    // current configuration has a residual-value change, else empty.
    QString TextoInfo() const { return FLblInfo; }
    // The form shows the status text beside the method's editor.
    Q_INVOKABLE QVariant TextoComplemento(const QString &campo) const
    {
        return campo.compare(QLatin1String("TIPODEPRECIACAO"), Qt::CaseInsensitive) == 0 ? QVariant(FLblInfo)
                                                                                          : QVariant();
    }
    // The grid's title of VALORSOCIETARIO over the rows listed
    // (VexaPatCfgBem::TituloValor); the editor's label is the current row's.
    Q_INVOKABLE QString TituloColuna(const QString &campo) const;
    // Charges posted per item (CFGEMPRESAPAT.TIPOCONTABILIZACAO 2); false importing.
    bool ContabilizaPorItem() const;
    // The branch of the asset's allocations (at the date unless the company allows
    // retroactive depreciation); 0 when none.
    int PegarCodigoEstab(qint64 codigoBem, const QDate &data) const;

    // The revaluation of the asset of the current row (the "Reavaliar" button),
    // then the rows read again.
    void Reavaliar();

    // The web client's revaluation: opens the revaluation page
    // (TVexaDPReavaliacaoBemCloud) on the current row; a tool button of the
    // web-server executable's form.
    TnActionList nActionList;
    TnActAbrirProcesso *nActReavaliarCloud;

    void nClientDataSetTIPODEPRECIACAODefIntChange(TnField *campo);
    void nClientDataSetTIPOCONFIGURACAODefIntChange(TnField *campo);
    void nClientDataSetDATAINICIALDefIntEnter(TnField *campo);
    void nClientDataSetVALORSOCIETARIODefIntEnter(TnField *campo);
    void nClientDataSetVALORRESIDUALDefIntEnter(TnField *campo);
    void nClientDataSetPERCENTUALENCARGODefIntEnter(TnField *campo);
    void nClientDataSetENCARGOACUMULADODefIntEnter(TnField *campo);

private:
    TnField *Campo(const char *nome) const;
    int Tipo() const;
    // The account's rate into an empty PERCENTUALENCARGO while the row is
    // edited (a rate of 0 only when `mesmoZero`); true when written.
    bool SugerirPercentualEncargo(bool mesmoZero);
    // The row being edited as the charge engine sees a configuration.
    IConfiguracao ConfiguracaoEditada();
    void AplicarRegras();
    void AtualizarInfo();
    void AtualizarRotuloValorSocietario();
    void ValidarConfiguracaoTipoContabilizacao();
    // Only CONTACTBENCARGO differs from the stored row (columns stored empty
    // are not compared).
    static bool SoContaEncargoAlterada(TnClientDataSet *ds);
    bool PrimeiraConfiguracaoSocietaria(qint64 codigoBem, int tipoDepreciacao) const;
    // The save's refusals read again in its transaction, under the guard: the
    // rows of the asset's books, its movements and posted periods, through
    // the one reader of the form's early check (VerificarGravacaoPreviamente,
    // before a row is posted or deleted; `recusar` raises).
    void VerificarGravacao(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda, TnClientDataSet *delta,
                           TnUpdateKind kind);
    void VerificarGravacaoPreviamente(TnUpdateKind kind, const std::function<void(const QString &)> &recusar);
    // The row's write (`gravar`), then the rows read again, also when it fails.
    void GravarERelerRegistros(const std::function<void()> &gravar);
    void Reposicionar(qint64 codigoCfgBem);

    bool FEnabledRequiredFields = false;
    bool FConfigurandoTabela = false;
    QString FLblInfo;
    // The posting types (PATBEM.TIPOLANCAMENTOCONTABIL) the user accepted for
    // the assets of rows posted and not yet stored, by asset.
    QMap<qint64, int> FTiposLancamento;
};
