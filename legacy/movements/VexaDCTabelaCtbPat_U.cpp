/*
 * Describes the lookup of the item posting table (TABELACTBPAT) as a TnDMTabela. The lookup is
 * selected by company and ordered by its key of company, account and establishment. Its visible
 * columns are built from TVexaDMTabelaCtbPat::Papeis(), so adding or reordering the register's
 * first six roles changes this lookup too.
 */
#include "VexaDCTabelaCtbPat_U.h"

#include "VexaDMTabelaCtbPat_U.h"

namespace {

// The key and the first six roles' columns, in the table's order.
QString ColunasConsultaTabelaCtbPat()
{
    // The three key columns lead, in the same order as the lookup's Ordem.
    QStringList colunas = {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("CONTACTB"), QStringLiteral("CODIGOESTAB")};
    // mid(0, 6) yields at most the first six roles, and fewer if Papeis() has fewer. Each role
    // adds its account, history and complement columns, so with six roles the list holds 3 + 6 × 3
    // = 21 names.
    for (const TVexaDMTabelaCtbPat::TPapel &p : TVexaDMTabelaCtbPat::Papeis().mid(0, 6))
        colunas << QLatin1String(p.Conta) << QLatin1String(p.Historico) << QLatin1String(p.Complemento);
    // The names are joined with semicolons, e.g. "CODIGOEMPRESA;CONTACTB;CODIGOESTAB;" followed by
    // the first role's three columns.
    return colunas.join(QLatin1Char(';'));
}

} // namespace

// Only CONTACTB gets a caption here, "Conta Contábil"; the key cannot be altered from the lookup.
TVexaDCTabelaCtbPat::TVexaDCTabelaCtbPat(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("TABELACTBPAT"),
                  .Caption = QStringLiteral("Contabilização"),
                  .OrdemCaption = QStringLiteral("Contabilização"),
                  .TipoObjeto = 2,
                  .TipoForm = ntfConGrid,
                  .Selecao = QStringLiteral("CodigoEmpresa"),
                  .Parceiro = QStringLiteral("VexaDMTabelaCtbPat"),
                  .Colunas = ColunasConsultaTabelaCtbPat(),
                  .Ordem = QStringLiteral("CODIGOEMPRESA;CONTACTB;CODIGOESTAB"),
                  .PodeAlterarChave = false,
                  .Acoes = {{.Categoria = QStringLiteral("Antigo Patrimonial\\01 Cadastros\\00 Consultas"),
                             .Caption = QStringLiteral("Contabilização"),
                             .Ordem = 2,
                             .Menu = false,
                             .Direito = false}},
                  .Campos = {{.Campo = QStringLiteral("CONTACTB"), .Rotulo = QStringLiteral("Conta Contábil")}}},
                 parent)
{
}

VEXA_REGISTRAR_CLASSE(TVexaDCTabelaCtbPat);
