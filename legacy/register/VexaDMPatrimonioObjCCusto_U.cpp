/*
 * Declares the cost-centre allocation module by handing the shared base a filled table declaration
 * and its dimension. The declaration names PATRIMONIOOBJCCUSTO, two menu actions and the shared
 * fields. Its origin column is CODIGOCENTROCUSTOORIG. CODIGOCENTROCUSTO is given a lookup
 * restriction. Everything else, from the totals to the closing of the form, comes from the base.
 */
#include "VexaDMPatrimonioObjCCusto_U.h"

// Passing false as origemImportada makes imports leave CODIGOCENTROCUSTOORIG alone. The order key
// puts the item before the centre and the date, so one item's rows sort by centre and then by
// date. The dimension triple tells the base which column holds the centre, which lookup column
// holds its type, and which message refuses a synthetic centre.
TVexaDMPatrimonioObjCCusto::TVexaDMPatrimonioObjCCusto(QObject *parent)
    : TVexaDMObjetoCCustoLFisico(
          {.Tabela = QStringLiteral("PATRIMONIOOBJCCUSTO"),
           .Caption = QStringLiteral("Centro de Custo"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Parceiro = QStringLiteral("VexaDCPatrimonioObjCCusto"),
           .Pacote = QStringLiteral("Pb"),
           .Ordem = QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJCTB;CODIGOCENTROCUSTO;DATALCTOPAT"),
           .PodeAlterarChave = false,
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\10 Item"),
                      .Caption = QStringLiteral("Centro de Custo"),
                      .Ordem = 20,
                      .Imagem = 121},
                     {.Categoria = QStringLiteral("02 Movimentos\\01 Item"),
                      .Caption = QStringLiteral("Centro de Custo"),
                      .Ordem = 2,
                      .Modulos = {4},
                      .Menu = false,
                      .Imagem = 121}},
           .Campos = Campos(QStringLiteral("CODIGOCENTROCUSTOORIG"), false)
                     + QList<TnCampoTabela>{{.Campo = QStringLiteral("CODIGOCENTROCUSTO"),
                                             .RestricaoLookup = QStringLiteral("TIPOCENTROCUSTO = 2")}}},
          {QStringLiteral("CODIGOCENTROCUSTO"), QStringLiteral("TIPOCENTROCUSTO"), QStringLiteral("O centro de custo deve ser do tipo analítico.")}, parent)
{
}

VEXA_REGISTRAR_CLASSE(TVexaDMPatrimonioObjCCusto);
