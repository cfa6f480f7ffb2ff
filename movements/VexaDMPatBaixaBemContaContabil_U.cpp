/*
 * Declares the allocation write-off table (PATBAIXABEMCONTACONTABIL) as a grid form ordered by its
 * code. It has one consult action with no menu entry and no right check, plus labels for eight
 * fields; the registration makes the class creatable by its name.
 */
#include "VexaDMPatBaixaBemContaContabil_U.h"

// The TIPOBAIXA list maps labels to stored codes: Perda is 2, Venda is 3 and Devolução is 7.
// CODIGOBAIXABEMCONTACONTABIL and CODIGOCONTROLEBAIXA carry the same label.
TVexaDMPatBaixaBemContaContabil::TVexaDMPatBaixaBemContaContabil(QObject *parent)
    : TnDMTabela(
          {.Tabela = QStringLiteral("PATBAIXABEMCONTACONTABIL"),
           .Caption = QStringLiteral("Baixa de Bem por Conta Contábil"),
           .TipoForm = ntfConGrid,
           .Ordem = QStringLiteral("CODIGOBAIXABEMCONTACONTABIL"),
           .Acoes = {{.Categoria = QStringLiteral("Consultas"),
                      .Caption = QStringLiteral("Baixa de Bem por Conta Contábil"),
                      .Menu = false,
                      .Direito = false}},
           .Campos = {{.Campo = QStringLiteral("CODIGOBAIXABEMCONTACONTABIL"),
                       .Rotulo = QStringLiteral("Código do Controle da Baixa")},
                      {.Campo = QStringLiteral("CODIGOBEMCONTACONTABIL"),
                       .Rotulo = QStringLiteral("Código Bem por Conta Contábil")},
                      {.Campo = QStringLiteral("DATABAIXA"), .Rotulo = QStringLiteral("Data da Baixa")},
                      {.Campo = QStringLiteral("QUANTIDADE"), .Rotulo = QStringLiteral("Quantidade ")},
                      {.Campo = QStringLiteral("VALOR"), .Rotulo = QStringLiteral("Valor da Baixa")},
                      {.Campo = QStringLiteral("TIPOBAIXA"), .Rotulo = QStringLiteral("Tipo de Baixa"),
                       .Lista = QStringLiteral("Perda=2;Venda=3;Devolução=7")},
                      {.Campo = QStringLiteral("SUMARIABAIXA"), .Rotulo = QStringLiteral("Sumária da Baixa")},
                      {.Campo = QStringLiteral("CODIGOCONTROLEBAIXA"),
                       .Rotulo = QStringLiteral("Código do Controle da Baixa")}}},
          parent)
{
}

// The registration lets the grid be opened from its class name.
VEXA_REGISTRAR_CLASSE(TVexaDMPatBaixaBemContaContabil);
