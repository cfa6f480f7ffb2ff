/*
 * Builds an in-memory grid of the current module's actions that are under rights control, keyed by
 * the action name, which cannot be changed. Opening the dataset and calling Refresh both run
 * Preencher. Preencher empties the dataset and refills it from the action list generated for the
 * module, so the rows are rebuilt from the registry each time and never read from a table.
 */
#include "TCorvoDCAcao.h"

#include "TnDMTabelaSuite.h"

#include "Nmenu.h"
#include "Nmodos.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnField.h"

#include <QSet>

TCorvoDCAcao::TCorvoDCAcao(QObject *parent)
    : TnDMTabela({.Caption = QStringLiteral("Ações"),
                  .TipoObjeto = 2,
                  .TipoForm = ntfConGrid,
                  .Chave = QStringLiteral("NOMEACAO"),
                  .PodeAlterarChave = false,
                  .LinhasFixas = true,
                  .ColunasAjustadas = true,
                  .Campos = {{.Campo = QStringLiteral("CAMINHO"), .Tipo = ftString, .Tamanho = 300,
                              .Rotulo = QStringLiteral("Menu")},
                             {.Campo = QStringLiteral("CAPTION"), .Tipo = ftString, .Tamanho = 150,
                              .Rotulo = QStringLiteral("Descrição")},
                             {.Campo = QStringLiteral("NOMEACAO"), .Tipo = ftString, .Tamanho = 100,
                              .Rotulo = QStringLiteral("Ação")}}},
                 parent)
{
}

void TCorvoDCAcao::DataModuleCreate()
{
    TnDMTabela::DataModuleCreate();
    FAutoInsert = false;
    // Rows are only generated here, never saved, so the appends in Preencher keep no change log.
    nClientDataSet()->SetLogChanges(false);
}

void TCorvoDCAcao::Refresh()
{
    Preencher();
}

void TCorvoDCAcao::nClientDataSetAfterOpen(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetAfterOpen(ds);
    // The base handler runs first, then the rows are filled, so an empty open dataset is never
    // left in place.
    Preencher();
}

void TCorvoDCAcao::Preencher()
{
    TnActionList acoes;
    Nmenu::GerarAcoes(acoes, {}, {Nmodos::PegarModuloAtual()});
    TnClientDataSet *ds = nClientDataSet();
    // Emptying first keeps a second Refresh from doubling the rows.
    ds->EmptyDataSet();
    QSet<QString> vistas;
    for (int i = 0; i < acoes.Count(); ++i) {
        const TnAction *a = acoes.Items(i);
        // Duplicates are compared by upper-cased name, so "Abrir" and "ABRIR" make one row, and
        // only the first one met is kept.
        if (!a->ControlaDireito() || vistas.contains(a->Name.toUpper()))
            continue;
        vistas.insert(a->Name.toUpper());
        QStringList niveis;
        for (const QString &n : Nmenu::NiveisCategoria(a->Category))
            niveis << Nmenu::TextoNivel(n);
        QString caminho = niveis.join(QStringLiteral(" > "));
        // The suffix is added when the action creates no menu entry or its category gives no
        // levels. With no levels the path is just the suffix, and its leading space is then
        // trimmed away.
        if (!a->CriarMenu || niveis.isEmpty())
            caminho += QStringLiteral(" (sem entrada no menu)");
        ds->Append();
        ds->FieldByName(QStringLiteral("NOMEACAO"))->SetAsString(a->Name);
        ds->FieldByName(QStringLiteral("CAMINHO"))->SetAsString(caminho.trimmed());
        // Ampersand mnemonic markers are removed from the caption: "&Salvar" is shown as "Salvar".
        ds->FieldByName(QStringLiteral("CAPTION"))->SetAsString(QString(a->Caption).remove(QLatin1Char('&')));
        ds->Post();
    }
    // The cursor goes back to the first row after the last append.
    ds->First();
}

VEXA_REGISTRAR_SUITE(TCorvoDCAcao);
