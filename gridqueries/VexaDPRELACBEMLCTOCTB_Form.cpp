// The desktop's question on closing the link of entries to assets with
// changes not saved.

#include "NextensaoForm.h"
#include "TnFrmPowerParamCxGrid.h"
#include "VexaDPRELACBEMLCTOCTB_U.h"

VEXA_EXTENSAO_FORM(TVexaDPRELACBEMLCTOCTB, [](TVexaDPRELACBEMLCTOCTB &dm, QObject *form) {
    if (auto *f = qobject_cast<TnFrmPowerParamCxGrid *>(form))
        f->OnCloseQuery = [&dm](bool &podeFechar) { podeFechar = dm.PodeFechar(); };
});
