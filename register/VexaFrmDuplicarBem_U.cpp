/*
 * Declares the grid of duplicated assets: description, number, addition, plate and a hidden value
 * column. Only the plate column depends on how the dialog is created.
 */
#include "VexaFrmDuplicarBem_U.h"

// The plate field is declared in every case; usaChapeira only decides whether the column is
// visible.
TVexaFrmDuplicarBem::TVexaFrmDuplicarBem(bool usaChapeira, QObject *parent)
    : TnDMTabela({.Caption = QStringLiteral("Novos Bens Criados"),
                  .TipoForm = ntfConGrid,
                  .LinhasFixas = true,
                  .ColunasAjustadas = true,
                  .Campos = {{.Campo = QStringLiteral("DESCRISAO"), .Tipo = ftString, .Tamanho = 300,
                              .Rotulo = QStringLiteral("Descrição")},
                             {.Campo = QStringLiteral("NUMEROBEM"), .Tipo = ftLargeint, .Rotulo = QStringLiteral("Número")},
                             {.Campo = QStringLiteral("ADICAO"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Adição")},
                             {.Campo = QStringLiteral("NUMEROCHAPEIRA"), .Tipo = ftString, .Tamanho = 15,
                              .Rotulo = QStringLiteral("Chapeira"), .Visivel = usaChapeira},
                             {.Campo = QStringLiteral("VALOR"), .Tipo = ftFloat, .Visivel = false}}},
                 parent)
{
}
