/*
 * Builds the declaration shared by the vocabulary lookups and wires their refilling. Opening the
 * table and calling Refresh both run the subclass's ProcessarLista. Creation turns off auto-insert
 * and change logging on the table, so loading the rows records no change log.
 */
#include "VexaDCDicionario.h"

#include "TnClientDataSet.h"

namespace
{

TnDeclaracaoTabela DeclaracaoDicionario(const QString &caption, const QString &captionAcao,
                                        const QList<TnColunaResultado> &colunas)
{
    TnDeclaracaoTabela d{.Caption = caption,
                         .TipoObjeto = 2,
                         .TipoForm = ntfConGrid,
                         .Chave = QStringLiteral("DICIONARIO"),
                         .PodeAlterarChave = false,
                         .Acoes = {{.Categoria = QStringLiteral("Consultas"),
                                    .Caption = captionAcao,
                                    .Modulos = {1, 2, 4, 6, 7, 12},
                                    .Menu = false,
                                    .Direito = false}}};
    // Each given column becomes a field with its own name, type, size and label; only the hint and
    // the required flag are the same for all.
    for (const TnColunaResultado &c : colunas)
        d.Campos << TnCampoTabela{.Campo = c.Nome,
                                  .Tipo = c.Tipo,
                                  .Tamanho = c.Tamanho,
                                  .Rotulo = c.Rotulo,
                                  .Dica = QStringLiteral("Descrição"),
                                  .Requerido = true};
    return d;
}

} // namespace

TVexaDCDicionario::TVexaDCDicionario(const QString &caption, const QString &captionAcao,
                                     const QList<TnColunaResultado> &colunas, QObject *parent)
    : TnDMTabela(DeclaracaoDicionario(caption, captionAcao, colunas), parent)
{
}

void TVexaDCDicionario::Refresh()
{
    ProcessarLista();
}

void TVexaDCDicionario::DataModuleCreate()
{
    // The base creation runs first, so these two settings are applied after the base class has set
    // up the table.
    TnDMTabela::DataModuleCreate();
    FAutoInsert = false;
    nClientDataSet()->SetLogChanges(false);
}

void TVexaDCDicionario::nClientDataSetAfterOpen(TnClientDataSet *ds)
{
    // The base open handling runs first, then the rows are rebuilt, so every open shows the list
    // freshly loaded.
    TnDMTabela::nClientDataSetAfterOpen(ds);
    ProcessarLista();
}
