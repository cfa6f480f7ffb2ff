/*
 * Maintains ESTAB with a selection on CodigoEmpresa, paired with the lookup CorvoDCEstab and
 * reached at order 20 under "20 Cadastros\90 Empresas"; validation adds two flag checks.
 */
#include "TCorvoDMEstab.h"

TCorvoDMEstab::TCorvoDMEstab(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("ESTAB"),
                       .Caption = QStringLiteral("Filiais"),
                       .Selecao = QStringLiteral("CodigoEmpresa"),
                       .Parceiro = QStringLiteral("CorvoDCEstab"),
                       .Acoes = {{.Categoria = QStringLiteral("20 Cadastros\\90 Empresas"),
                                  .Caption = QStringLiteral("Filiais"),
                                  .Ordem = 20}}},
                      parent)
{
}

// The base validation runs first; then ATIVO and USACONTABILIDADE must each equal the string "0"
// or "1", and each fails with its own message.
void TCorvoDMEstab::ValidarDado()
{
    TnDMTabelaSuite::ValidarDado();
    const QVariantList simNao{QStringLiteral("0"), QStringLiteral("1")};
    ExigirUmDe(QStringLiteral("ATIVO"), simNao, QStringLiteral("Ativo: informe 1 (sim) ou 0 (não)."));
    ExigirUmDe(QStringLiteral("USACONTABILIDADE"), simNao,
               QStringLiteral("Usa contabilidade: informe 1 (sim) ou 0 (não)."));
}

VEXA_REGISTRAR_SUITE(TCorvoDMEstab);
