#include "TCorvoDMUsuarioDireito.h"

#include "TCorvoDMUsuario.h"

TCorvoDMUsuarioDireito::TCorvoDMUsuarioDireito(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("USUARIODIREITO"),
                       .Caption = QStringLiteral("Direitos dos Usuários"),
                       .Categoria = QStringLiteral("50 Utilitários\\90 Usuários"),
                       .Ordem = 20,
                       .Requeridos = {QStringLiteral("CODIGOUSUARIO"), QStringLiteral("NOMEACAO")}},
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
    TCorvoDMUsuario::ExigirAdministrador();
    TnDMTabelaSuite::ValidarDado();
}

VEXA_REGISTRAR_SUITE(TCorvoDMUsuarioDireito);
