/*
 * Declares the branch lookup over ESTAB, with a selection on CodigoEmpresa and paired with
 * CorvoDMEstab, the T-less registration of the branch maintenance module.
 */
#include "TCorvoDCEstab.h"

TCorvoDCEstab::TCorvoDCEstab(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("ESTAB"),
                       .Caption = QStringLiteral("Filiais"),
                       .TipoObjeto = 2,
                       .Selecao = QStringLiteral("CodigoEmpresa"),
                       .Parceiro = QStringLiteral("CorvoDMEstab")},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TCorvoDCEstab);
