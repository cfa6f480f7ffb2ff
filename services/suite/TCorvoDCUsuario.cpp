/*
 * Declares the user lookup over USUARIO with the columns CODIGOUSUARIO, NOMEUSUARIO and ATIVO,
 * ordered by name, leaving out SENHAHASH and SENHASALT, paired with CorvoDMUsuario.
 */
#include "TCorvoDCUsuario.h"

TCorvoDCUsuario::TCorvoDCUsuario(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("USUARIO"),
                       .Caption = QStringLiteral("Usuários"),
                       .TipoObjeto = 2,
                       .Parceiro = QStringLiteral("CorvoDMUsuario"),
                       .Colunas = QStringLiteral("CODIGOUSUARIO;NOMEUSUARIO;ATIVO"),
                       .Ordem = QStringLiteral("NOMEUSUARIO")},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TCorvoDCUsuario);
