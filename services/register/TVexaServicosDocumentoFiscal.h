#pragma once
// Fiscal documents of the suite (LCTODOCUMENTOFISCAL) linked to assets
// (PATBEMDOCUMENTOFISCAL). Writes run inside the caller's transaction.

#include <QDate>
#include <QString>
#include <QtGlobal>

// A fiscal document as the asset register shows it.
struct TDocumentoFiscal {
    qint64 Codigo = 0;
    int CodigoPessoa = 0;
    qint64 NumeroNF = 0;
    QString EspecieNF;
    QString SerieNF;
    QString SubSerieNF;
    QDate DataLcto;
    double ValorContabil = 0;
    QString EmitenteNF;
    QString CdModelo;
    QString ChaveNFe;
};

class TVexaServicosDocumentoFiscal {
public:
    // Links to the asset, as a purchase (TIPODOCUMENTO 0), the document of the
    // company's fiscal entry; nothing when the entry has no document. A link that
    // exists already raises the database's key violation (Nutildb::ErroBanco 1).
    static void CadastrarDocumentoFiscalPelaChave(int codigoEmpresa, qint64 codigoBem, qint64 chaveLctoFisEnt);

    // The stored document of the issuer with that number, species, series and
    // subseries (an empty series or subseries matches an empty or null one);
    // Codigo 0 when there is none.
    static TDocumentoFiscal EncontrarDocumento(int codigoPessoa, qint64 numeroNF, const QString &especieNF,
                                               const QString &serieNF, const QString &subSerieNF);
    // Stores the document as a new one; a document without a code takes one from
    // GEN_CODIGODOCUMENTOFISCAL, written back into it.
    static void SalvarDocumentoFiscal(TDocumentoFiscal &documento);
    // Writes the document's data over the stored document of its code.
    static void AtualizarDocumentoFiscal(const TDocumentoFiscal &documento);
    // Sets the accounting value of the document found by its key fields.
    static void AtualizarValorContabil(int codigoPessoa, qint64 numeroNF, const QString &especieNF,
                                       const QString &serieNF, const QString &subSerieNF, double valorContabil);
    // Removes the document with its additional values; refused ("Documento
    // fiscal vinculado a outros bens.") while an asset is linked to it. An
    // unknown code does nothing.
    static void RemoverDocumentoFiscal(qint64 codigoDocumentoFiscal);
};
