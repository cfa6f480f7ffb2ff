/*
 * Declares the transfer operations lookup with the same builder as the write-off lookup. Its
 * dictionary entry makes the field CODIGOCONTROLETRANSF a lookup into this class, matched on
 * CODIGOCONTROLEOPERACAO and showing the transfer date.
 */
#include "VexaDCPATCONTROLETRANSF_U.h"

#include "VexaDCPATCONTROLEBAIXA_U.h"

#include "Nutildicionario.h"

namespace {

// The operation is chosen in this lookup.
const TnRegistroDicionario vexaDicionarioTVexaDCPATCONTROLETRANSF({
    {.Nome = QStringLiteral("CODIGOCONTROLETRANSF"),
     .Tipo = ftLargeint,
     .Rotulo = QStringLiteral("Código do Controle da Transferência"),
     .ClasseLookup = QStringLiteral("TVexaDCPATCONTROLETRANSF"),
     .CamposChaveLookup = QStringLiteral("CODIGOCONTROLEOPERACAO"),
     .CampoResultadoLookup = QStringLiteral("DATATRANSF")},
});

} // namespace

// Inner joins link operation, transfer and allocation rows, so an operation without a transfer row
// is not listed and one that moved several allocations gives a line for each. This statement has
// no order by clause.
TVexaDCPATCONTROLETRANSF::TVexaDCPATCONTROLETRANSF(QObject *parent)
    : TnDMTabela(VexaControleOperacao::Consulta(
                     QStringLiteral("select P.CODIGOEMPRESA, P.CODIGOBEM , C.CODIGOCONTROLEOPERACAO , B.DATATRANSF "
                                    "from PATCONTROLEOPERACAO C join PATTRANSFBEMCONTACONTABIL B on "
                                    "B.CODIGOCONTROLETRANSF = C.CODIGOCONTROLEOPERACAO JOIN PATBEMCONTACONTABIL P ON "
                                    "B.CODIGOBEMCONTACONTABIL = P.CODIGOBEMCONTACONTABIL"),
                     {{.Campo = QStringLiteral("DATATRANSF"), .Rotulo = QStringLiteral("Data da Transferência"),
                       .Requerido = true}}),
                 parent)
{
    OnLine = false;
}

VEXA_REGISTRAR_CLASSE(TVexaDCPATCONTROLETRANSF);
