/*
 * Sets up the item allocations per physical location entirely through the constructor. The base
 * class receives the table, its key order, two menu actions, the fields and one rule, and this
 * class adds no member of its own.
 */
#include "VexaDMPatrimonioObjLFisico_U.h"

// CODIGOLOCALFISICO looks up only locations with TIPOLOCALFISICO = 2. The last triple pairs that
// field with the type column and the message that the location must be analytic. PodeAlterarChave
// false keeps the key fixed.
TVexaDMPatrimonioObjLFisico::TVexaDMPatrimonioObjLFisico(QObject *parent)
    : TVexaDMObjetoCCustoLFisico(
          {.Tabela = QStringLiteral("PATRIMONIOOBJLFISICO"),
           .Caption = QStringLiteral("Local Físico"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Parceiro = QStringLiteral("VexaDCPatrimonioObjLFisico"),
           .Pacote = QStringLiteral("Pb"),
           .Ordem = QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJCTB;CODIGOLOCALFISICO;DATALCTOPAT"),
           .PodeAlterarChave = false,
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\10 Item"),
                      .Caption = QStringLiteral("Local Físico"),
                      .Ordem = 30,
                      .Imagem = 122},
                     {.Categoria = QStringLiteral("02 Movimentos\\01 Item"),
                      .Caption = QStringLiteral("Local Físico"),
                      .Ordem = 3,
                      .Modulos = {4},
                      .Menu = false,
                      .Imagem = 122}},
           .Campos = Campos(QStringLiteral("CODIGOLOCALFISICOORIG"), true)
                     + QList<TnCampoTabela>{{.Campo = QStringLiteral("CODIGOLOCALFISICO"),
                                             .RestricaoLookup = QStringLiteral("TIPOLOCALFISICO = 2")}}},
          {QStringLiteral("CODIGOLOCALFISICO"), QStringLiteral("TIPOLOCALFISICO"), QStringLiteral("O local físico deve ser do tipo analítico.")}, parent)
{
}

VEXA_REGISTRAR_CLASSE(TVexaDMPatrimonioObjLFisico);
