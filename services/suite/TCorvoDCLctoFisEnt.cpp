/*
 * Declares the fiscal-entry lookup over LCTOFISENT, with a selection on CodigoEmpresa and no
 * partner; captions cover DATALCTOFIS and CODIGODOCUMENTOFISCAL.
 */
#include "TCorvoDCLctoFisEnt.h"

TCorvoDCLctoFisEnt::TCorvoDCLctoFisEnt(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("LCTOFISENT"),
                       .Caption = QStringLiteral("Lançamentos Fiscais de Entrada"),
                       .TipoObjeto = 2,
                       .Selecao = QStringLiteral("CodigoEmpresa")},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TCorvoDCLctoFisEnt);
