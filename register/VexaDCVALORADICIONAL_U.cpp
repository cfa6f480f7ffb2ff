/*
 * Declares the lookup of additional-value kinds from the shared declaration in VexaValorAdicional,
 * replacing only its actions.
 */
#include "VexaDCVALORADICIONAL_U.h"

#include "VexaDMVALORADICIONAL_U.h"

TVexaDCVALORADICIONAL::TVexaDCVALORADICIONAL(QObject *parent)
    : TnDMTabela(
          [] {
              // The declaration is shared with the maintenance module. The only change here is one
              // action under "01 Cadastros" for modules 4 and 12, captioned like the declaration.
              TnDeclaracaoTabela d = VexaValorAdicional::Declaracao(2);
              d.Acoes = {{.Categoria = QStringLiteral("01 Cadastros"), .Caption = d.Caption, .Ordem = 10,
                          .Modulos = {4, 12}, .Menu = false, .Direito = false}};
              return d;
          }(),
          parent)
{
    // OnLine is turned off for this lookup.
    OnLine = false;
}

VEXA_REGISTRAR_CLASSE(TVexaDCVALORADICIONAL);
