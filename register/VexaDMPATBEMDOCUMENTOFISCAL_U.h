#pragma once
// The fiscal documents of an asset, a detail page of the asset register: the
// links of PATBEMDOCUMENTOFISCAL shown with their documents' data (the view
// PATBEMDOCUMENTOFISCALCOMP, never written). Saving a row stores or updates the
// document through the fiscal-document service and links it; the document's
// additional values are a detail below.

#include "TVexaDMPatBemDetalhe.h"

struct TDocumentoFiscal;

class TVexaDMPATBEMDOCUMENTOFISCAL : public TVexaDMPatBemDetalhe {
    Q_OBJECT
public:
    explicit TVexaDMPATBEMDOCUMENTOFISCAL(QObject *parent = nullptr);

    void DoFormDestroy() override;
    QString PegarVerificaSelecao() const override;
    void AntesConfigurar(QObject *form) override;
    void DepoisConfigurar(QObject *form) override;
    void ConfigurarTabela() override;
    void ConfigurarCampo(TnField *campo) override;
    void ValidarDado() override;
    QString GetCampoParaDistanciaFrame() const override { return QStringLiteral("CODIGOPESSOA"); }
    bool PodeFecharCadastro() override { return false; }
    TnDMClientDataSet *GetDetalhe(const QString &classe = QString()) const override;
    bool onCloseQueryEvent() override;
    void DataModuleDestroy() override;

    // Writes the row's change: the link, and the document through the service.
    void BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied) override;
    void nClientDataSetAfterScroll(TnClientDataSet *ds) override;
    // A refused delete puts the row back where the user sees it.
    void nClientDataSetAfterDelete(TnClientDataSet *ds) override;

    // The role of the current link: "Documento relativo a Venda" and the like;
    // empty for a purchase or a return.
    static QString PegarDescrisaoTipoDocumento(int tipoDocumento);
    QString TextoInfo() const { return FLblInfo; }
    // The form shows the role beside the electronic key.
    Q_INVOKABLE QVariant TextoComplemento(const QString &campo) const
    {
        return campo.compare(QLatin1String("CHAVENFE"), Qt::CaseInsensitive) == 0 ? QVariant(FLblInfo) : QVariant();
    }
    // The document named by the key fields is a stored one.
    bool DocumentoFiscalJaExistente() const { return FDocumentoFiscalJaExistente; }

    // The stored document of the typed key fields: its data into the row.
    void nClientDataSetSUBSERIENFExit(TnField *campo);
    void nClientDataSetSUBSERIENFChange(TnField *campo);
    void nClientDataSetCDMODELOChange(TnField *campo);

    // An import fills the rows without a form of its own.
    bool Importacao() const { return FImportacao; }

private:
    TnField *Campo(const char *nome) const;
    void ProcurarDocumento();
    void CarregarInformacaoDocumento(const TDocumentoFiscal &documento);
    static TDocumentoFiscal GetDocumentoFiscal(TnClientDataSet *delta);
    static void InserirRelacaoBemDocumento(qint64 codigoBem, qint64 codigoDocumento);
    static void DeletarRelacaoBemDocumento(qint64 codigoBem, qint64 codigoDocumento);
    void ConfigurarTipoDocumento();
    void ConfigurarChaveEletronica();

    bool FDocumentoFiscalJaExistente = false;
    TnDMClientDataSet *FDMDetalhe = nullptr;
    QString FLblInfo;
};
