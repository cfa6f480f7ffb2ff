#include "TCorvoDMPessoa.h"

TCorvoDMPessoa::TCorvoDMPessoa(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("PESSOA"),
                       .Caption = QStringLiteral("Pessoas"),
                       .Parceiro = QStringLiteral("CorvoDCPessoa"),
                       .Categoria = QStringLiteral("20 Cadastros\\90 Empresas"),
                       .Ordem = 30,
                       .Requeridos = {QStringLiteral("CODIGOPESSOA"), QStringLiteral("NOMEPESSOA")}},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TCorvoDMPessoa);
