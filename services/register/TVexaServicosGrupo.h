#pragma once
// The asset's group details (PATBEMGRUPODETALHE) as a one-row module: one field
// per detail of the asset's group (PATGRUPODETALHE), labelled by its
// description and typed by its kind (DICTEXTO text, DICNUMERICO number,
// DICVALOR money, DICDATA date, DICDATAMESANO month, LISTA one of its VALORES).
// The asset's values are loaded into the row; a post deletes the asset's rows
// and inserts one per filled field, in a transaction of its own. The asset form
// shows the module in its group page.
//
//   TnDMClientDataSet *grupo = ServicosGrupo().CriarCadastroGrupo(codigoBem, codigoGrupo);
//   ... grupo->nClientDataSet()->FieldCount() == 0: the group has no details
//   ServicosGrupo().DestruirObjetos();

#include <QtGlobal>

class TnDMClientDataSet;

class TVexaServicosGrupo {
public:
    TVexaServicosGrupo();
    ~TVexaServicosGrupo();

    // Replaces the module of the previous call (kept until the next call, its
    // form may still be on screen). A group without details
    // (or group 0) gives a module without fields, left closed.
    TnDMClientDataSet *CriarCadastroGrupo(qint64 codigoBem, qint64 codigoGrupo);
    void DestruirObjetos();

private:
    struct TDados;
    TDados *d;
};

// The library's instance.
TVexaServicosGrupo &ServicosGrupo();
