#include "VexaFrmDuplicarAdicoes_U.h"

#include "Nutildicionario.h"
#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"

TVexaFrmDuplicarAdicoes::TVexaFrmDuplicarAdicoes(QObject *parent) : TnDMClientDataSet(parent)
{
    Caption = QStringLiteral("Adições");
    TipoForm = ntfConGrid;
    OnLine = false;
    LinhasFixas = true;
    ColunasAjustadas = true;
    FIgnorarPrepararSQL = true;
    TnClientDataSet *ds = nClientDataSet();
    ds->AddField(QStringLiteral("DESCRICAO"), ftString, 300)->DisplayWidth = 100;
    ds->AddField(QStringLiteral("NUMEROBEM"), ftLargeint);
    ds->AddField(QStringLiteral("ADICAO"), ftSmallint);
    ds->AddField(QStringLiteral("DUPLICAR"), ftString, 1);
    ds->AddField(QStringLiteral("VALOR"), ftFloat);
    Definir(QStringLiteral("DESCRICAO")).Rotulo = QStringLiteral("Descrição do Bem");
    Definir(QStringLiteral("NUMEROBEM")).Rotulo = QStringLiteral("Número do Bem");
    Definir(QStringLiteral("ADICAO")).Rotulo = QStringLiteral("Adição");
    TnDefinicaoCampo &duplicar = Definir(QStringLiteral("DUPLICAR"));
    duplicar.Dicionario = QStringLiteral("DICSIMNAO");
    duplicar.Rotulo = QStringLiteral("Duplicar ");
    Definir(QStringLiteral("VALOR")).Visivel = false;
}

QString TVexaFrmDuplicarAdicoes::ValorSim()
{
    // "Sim=1;Não=0": the value of the first text.
    const TnEntradaDicionario *e = Nutildicionario::Entrada(QStringLiteral("DICSIMNAO"));
    const QString lista = e ? e->Lista : QString();
    const QString primeiro = lista.section(QLatin1Char(';'), 0, 0);
    return primeiro.contains(QLatin1Char('=')) ? primeiro.section(QLatin1Char('='), 1) : QStringLiteral("1");
}

void TVexaFrmDuplicarAdicoes::nClientDataSetNewRecord(TnClientDataSet *ds)
{
    TnDMClientDataSet::nClientDataSetNewRecord(ds);
    ds->FieldByName(QStringLiteral("DUPLICAR"))->SetAsString(ValorSim());
}
