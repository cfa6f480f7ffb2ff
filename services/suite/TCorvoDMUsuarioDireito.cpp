/*
 * Maintains USUARIODIREITO, rows pairing a user and an action name, shown in a grid ordered by
 * user then action, with CODIGOUSUARIO and NOMEACAO taken from the USUARIOSISTEMA and ACAOSISTEMA
 * dictionaries. Creation and validation both require an administrator through TCorvoDMUsuario's
 * check, before the base class runs.
 */
#include "TCorvoDMUsuarioDireito.h"

#include "TCorvoDMUsuario.h"

TCorvoDMUsuarioDireito::TCorvoDMUsuarioDireito(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("USUARIODIREITO"),
                       .Caption = QStringLiteral("Direitos dos Usuários"),
                       // The rights of each user together, in a grid under the row edited.
                       .TipoForm = ntfConGrid,
                       .Ordem = QStringLiteral("CODIGOUSUARIO;NOMEACAO"),
                       .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\90 Usuários"),
                                  .Caption = QStringLiteral("Direitos dos Usuários"),
                                  .Ordem = 20}},
                       .Campos = {{.Campo = QStringLiteral("CODIGOUSUARIO"), .Dicionario = QStringLiteral("USUARIOSISTEMA")},
                                  {.Campo = QStringLiteral("NOMEACAO"), .Dicionario = QStringLiteral("ACAOSISTEMA")}}},
                      parent)
{
}

void TCorvoDMUsuarioDireito::DataModuleCreate()
{
    TCorvoDMUsuario::ExigirAdministrador();
    TnDMTabelaSuite::DataModuleCreate();
}

void TCorvoDMUsuarioDireito::ValidarDado()
{
    // Checked again on validation, not only on creation, so each row saved is refused to a
    // non-administrator.
    TCorvoDMUsuario::ExigirAdministrador();
    TnDMTabelaSuite::ValidarDado();
}

VEXA_REGISTRAR_SUITE(TCorvoDMUsuarioDireito);
