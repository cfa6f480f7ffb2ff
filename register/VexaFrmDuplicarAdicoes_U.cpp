/*
 * Declares the additions grid with five columns (VALOR hidden) and gives every new row DUPLICAR
 * set to the yes value taken from the DICSIMNAO dictionary entry. The value is read from the entry
 * each time a row is created.
 */
#include "VexaFrmDuplicarAdicoes_U.h"

#include "Nutildicionario.h"
#include "TnClientDataSet.h"

TVexaFrmDuplicarAdicoes::TVexaFrmDuplicarAdicoes(QObject *parent)
    : TnDMTabela({.Caption = QStringLiteral("Adições"),
                  .TipoForm = ntfConGrid,
                  .LinhasFixas = true,
                  .ColunasAjustadas = true,
                  .Campos = {{.Campo = QStringLiteral("DESCRICAO"), .Tipo = ftString, .Tamanho = 300, .Largura = 100,
                              .Rotulo = QStringLiteral("Descrição do Bem")},
                             {.Campo = QStringLiteral("NUMEROBEM"), .Tipo = ftLargeint,
                              .Rotulo = QStringLiteral("Número do Bem")},
                             {.Campo = QStringLiteral("ADICAO"), .Tipo = ftSmallint, .Rotulo = QStringLiteral("Adição")},
                             {.Campo = QStringLiteral("DUPLICAR"), .Tipo = ftString, .Tamanho = 1,
                              .Rotulo = QStringLiteral("Duplicar "), .Dicionario = QStringLiteral("DICSIMNAO")},
                             {.Campo = QStringLiteral("VALOR"), .Tipo = ftFloat, .Visivel = false}}},
                 parent)
{
}

QString TVexaFrmDuplicarAdicoes::ValorSim()
{
    // "Sim=1;Não=0": the value of the first text.
    const TnEntradaDicionario *e = Nutildicionario::Entrada(QStringLiteral("DICSIMNAO"));
    // Without a DICSIMNAO entry the list is empty, so its first part has no '=' and "1" is used.
    // Otherwise everything after the first '=' of the first part is returned.
    const QString lista = e ? e->Lista : QString();
    const QString primeiro = lista.section(QLatin1Char(';'), 0, 0);
    return primeiro.contains(QLatin1Char('=')) ? primeiro.section(QLatin1Char('='), 1) : QStringLiteral("1");
}

void TVexaFrmDuplicarAdicoes::nClientDataSetNewRecord(TnClientDataSet *ds)
{
    // The base handler runs first, so the DUPLICAR value set here is the last write on a new row.
    TnDMTabela::nClientDataSetNewRecord(ds);
    ds->FieldByName(QStringLiteral("DUPLICAR"))->SetAsString(ValorSim());
}
