#include "VexaDCPATTABELACTBLCTO_U.h"

#include "Nutilform.h"

VEXA_REGISTRAR_CLASSE(TVexaDCPATTABELACTBLCTO);

QString TVexaDCPATTABELACTBLCTO::ChavePrimaria() const
{
    return QStringLiteral("CODIGOEMPRESA;CONTACTB;SEQ");
}

QString TVexaDCPATTABELACTBLCTO::CaptionAcao() const
{
    return QStringLiteral("Tabela Contábil Patrimonial - Lançamento Contábil");
}

void TVexaDCPATTABELACTBLCTO::DataModuleCreate()
{
    TVexaDCTabelaCtb::DataModuleCreate();
    VexaTabelaCtb::DeclararLancamento(*this, false);
    CadCons = QStringLiteral("VexaDMPATTABELACTBLCTO");
    TipoForm = ntfConGrid;
}
