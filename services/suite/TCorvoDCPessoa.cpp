/*
 * Declares the person lookup over PESSOA, paired with CorvoDMPessoa; TnDMTabelaSuite captions its
 * code, name and INSCRFEDERAL columns.
 */
#include "TCorvoDCPessoa.h"

TCorvoDCPessoa::TCorvoDCPessoa(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("PESSOA"),
                       .Caption = QStringLiteral("Pessoas"),
                       .TipoObjeto = 2,
                       .Parceiro = QStringLiteral("CorvoDMPessoa")},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TCorvoDCPessoa);
