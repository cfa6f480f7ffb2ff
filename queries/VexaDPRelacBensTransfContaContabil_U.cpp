/*
 * Registers the ledger-account transferred-assets report and gives the base its caption, the
 * CONTACTB lookup for pCodigoLocal and menu order 40 with a separator.
 */
#include "VexaDPRelacBensTransfContaContabil_U.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRelacBensTransfContaContabil);

TVexaDPRelacBensTransfContaContabil::TVexaDPRelacBensTransfContaContabil(QObject *parent)
    : TVexaDPRelacBensTransf(QStringLiteral("Relação de Bens Transferidos - Conta Contábil"), QStringLiteral("CONTACTB"),
                             {.Ordem = 40, .Separador = true}, parent)
{
}
