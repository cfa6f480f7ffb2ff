#include "VexaDCPATTABELACTB_U.h"

#include "Nutilform.h"

VEXA_REGISTRAR_CLASSE(TVexaDCPATTABELACTB);

QString TVexaDCPATTABELACTB::ChavePrimaria() const
{
    return QStringLiteral("CODIGOEMPRESA;CONTACTB");
}

QString TVexaDCPATTABELACTB::CaptionAcao() const
{
    return QStringLiteral("Tabela Contábil Patrimonial");
}

void TVexaDCPATTABELACTB::DataModuleCreate()
{
    TVexaDCTabelaCtb::DataModuleCreate();
    VexaTabelaCtb::DeclararTabela(*this, QStringLiteral("Informe uma breve descrisão para a tabela contábil"));
    CadCons = QStringLiteral("VexaDMPATTABELACTB");
    TipoForm = ntfConGrid;
}
