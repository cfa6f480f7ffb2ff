#include "VexaDCDicionario.h"

#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"

void TVexaDCDicionario::Refresh()
{
    ProcessarLista();
}

QString TVexaDCDicionario::PegarVerificaSelecao() const
{
    return QString();
}

int TVexaDCDicionario::PegarTipoObjeto() const
{
    return 2;
}

QString TVexaDCDicionario::ChavePrimaria() const
{
    return QStringLiteral("DICIONARIO");
}

void TVexaDCDicionario::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    FIgnorarPrepararSQL = true;
    FAutoInsert = false;
    OnLine = false;
    PodeAlterarChave = false;
    TipoForm = ntfConGrid;
    nClientDataSet()->SetLogChanges(false);
}

void TVexaDCDicionario::nClientDataSetAfterOpen(TnClientDataSet *ds)
{
    TnDMClientDataSet::nClientDataSetAfterOpen(ds);
    ProcessarLista();
}

void TVexaDCDicionario::GerarAcao(TnActionList &lista, const TnNotifyAction &onExecute,
                                  const TnConjuntoModulos &modulos, const QString &caption) const
{
    for (int modulo : {1, 2, 4, 6, 7, 12})
        if (modulos.contains(modulo)) {
            TnAction *a = lista.NovaAction(this, onExecute);
            a->Category = QStringLiteral("Consultas");
            a->Caption = caption;
            a->CriarMenu = false;
            a->SetControlaDireito(false);
            return;
        }
}

void TVexaDCDicionario::AdicionarCampo(const QString &nome, int tamanho, const QString &rotulo)
{
    nClientDataSet()->AddField(nome, ftString, tamanho);
    TnDefinicaoCampo &d = Definir(nome);
    d.Rotulo = rotulo;
    d.Dica = QStringLiteral("Descrição");
    d.Requerido = true;
}
