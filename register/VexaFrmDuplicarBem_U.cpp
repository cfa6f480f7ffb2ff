#include "VexaFrmDuplicarBem_U.h"

#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"

TVexaFrmDuplicarBem::TVexaFrmDuplicarBem(bool usaChapeira, QObject *parent) : TnDMClientDataSet(parent)
{
    Caption = QStringLiteral("Novos Bens Criados");
    TipoForm = ntfConGrid;
    OnLine = false;
    LinhasFixas = true;
    ColunasAjustadas = true;
    FIgnorarPrepararSQL = true;
    TnClientDataSet *ds = nClientDataSet();
    ds->AddField(QStringLiteral("DESCRISAO"), ftString, 300);
    ds->AddField(QStringLiteral("NUMEROBEM"), ftLargeint);
    ds->AddField(QStringLiteral("ADICAO"), ftInteger);
    ds->AddField(QStringLiteral("NUMEROCHAPEIRA"), ftString, 15);
    ds->AddField(QStringLiteral("VALOR"), ftFloat);
    Definir(QStringLiteral("DESCRISAO")).Rotulo = QStringLiteral("Descrição");
    Definir(QStringLiteral("NUMEROBEM")).Rotulo = QStringLiteral("Número");
    Definir(QStringLiteral("ADICAO")).Rotulo = QStringLiteral("Adição");
    Definir(QStringLiteral("NUMEROCHAPEIRA")).Rotulo = QStringLiteral("Chapeira");
    Definir(QStringLiteral("NUMEROCHAPEIRA")).Visivel = usaChapeira;
    Definir(QStringLiteral("VALOR")).Visivel = false;
}
