/*
 * Declares the PATENCCONTACONTABIL table to the generic table module TnDMTabela. It sets up a grid
 * form keyed by CODIGOENCCONTACONTABIL whose key cannot be changed, with one action under "30
 * Movimentação" that has Menu and Direito off. It also gives the captions, the value format and
 * the choice lists of the fields. The class adds no behaviour of its own beyond this declaration.
 */
#include "VexaDMPATENCCONTACONTABIL_U.h"

// Each Lista is a set of "caption=stored code" pairs split by ';', and the codes are not in the
// order shown. For example, TIPOENCARGO puts Baixa por Devolução=7 before Baixa por
// Tranferência=4, and TIPODEPRECIACAO puts Saldos Crescentes=5 before Saldos Decrescentes=3. A new
// entry therefore needs its own unused code, not the next position. CONTACTB has no Rotulo and
// looks itself up on CODIGOEMPRESA together with CONTACTB, so an account is found within the row's
// company.
TVexaDMPATENCCONTACONTABIL::TVexaDMPATENCCONTACONTABIL(QObject *parent)
    : TnDMTabela(
          {.Tabela = QStringLiteral("PATENCCONTACONTABIL"),
           .Caption = QStringLiteral("Encargo por Conta Contabil"),
           .TipoObjeto = 2,
           .TipoForm = ntfConGrid,
           .IndiceCampos = QStringLiteral("CODIGOENCCONTACONTABIL"),
           .PodeAlterarChave = false,
           .Acoes = {{.Categoria = QStringLiteral("30 Movimentação"),
                      .Caption = QStringLiteral("Encargo por Conta Contabil"),
                      .Ordem = 10,
                      .Menu = false,
                      .Direito = false}},
           .Campos = {{.Campo = QStringLiteral("CODIGOENCCONTACONTABIL"), .Rotulo = QStringLiteral("Código Encargo")},
                      {.Campo = QStringLiteral("CODIGOBEM"), .Rotulo = QStringLiteral("Chave do Lançamento")},
                      {.Campo = QStringLiteral("CONTACTB"),
                       .CamposChaveLookup = QStringLiteral("CODIGOEMPRESA;CONTACTB")},
                      {.Campo = QStringLiteral("CODIGOCENTROCUSTO"), .Rotulo = QStringLiteral("Centro de Custo")},
                      {.Campo = QStringLiteral("DATAINICIAL"), .Rotulo = QStringLiteral("Data Inicial")},
                      {.Campo = QStringLiteral("DATAFINAL"), .Rotulo = QStringLiteral("Data Final")},
                      {.Campo = QStringLiteral("VALOR"),
                       .Rotulo = QStringLiteral("Valor Encargo"),
                       .FormatoExibicao = QStringLiteral("###,###,##0.00")},
                      {.Campo = QStringLiteral("TIPOENCARGO"),
                       .Rotulo = QStringLiteral("Tipo do Encargo"),
                       .Lista = QStringLiteral("Encargo do Mês=1;Baixa por Perda=2;Baixa por Venda=3;"
                                               "Baixa por Devolução=7;Baixa por Tranferência=4;"
                                               "Saldo de Tranferência=5;Saldo Anterior=6")},
                      {.Campo = QStringLiteral("TIPODEPRECIACAO"),
                       .Rotulo = QStringLiteral("Forma de Depreciação"),
                       .Lista = QStringLiteral("Fiscal=1;Linha reta=2;Saldos Crescentes=5;Saldos Decrescentes=3;"
                                               "Unidades produzidas=4")},
                      {.Campo = QStringLiteral("TIPOCONFIGURACAO"),
                       .Rotulo = QStringLiteral("Tipo da Configuração"),
                       .Lista = QStringLiteral("Vida Útil=1;Valor Justo=2")}}},
          parent)
{
}

VEXA_REGISTRAR_CLASSE(TVexaDMPATENCCONTACONTABIL);
