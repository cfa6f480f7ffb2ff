#pragma once
// Fiscal documents of the suite (LCTODOCUMENTOFISCAL) linked to assets
// (PATBEMDOCUMENTOFISCAL). Writes run inside the caller's transaction.

#include <QtGlobal>

class TVexaServicosDocumentoFiscal {
public:
    // Links to the asset, as a purchase (TIPODOCUMENTO 0), the document of the
    // company's fiscal entry; nothing when the entry has no document. A link that
    // exists already raises the database's key violation (Nutildb::ErroBanco 1).
    static void CadastrarDocumentoFiscalPelaChave(int codigoEmpresa, qint64 codigoBem, qint64 chaveLctoFisEnt);
};
