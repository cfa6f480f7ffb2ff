#include "VexaDPRecalcularEncargosCloud_U.h"

#include "EnErro.h"
#include "Nutil.h"
#include "Nutilform.h"
#include "TVexaServicos.h"
#include "TnAction.h"
#include "TnControleContabilizacaoPat.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "TnTransacao.h"

VEXA_REGISTRAR_CLASSE(TVexaDPRecalcularEncargosCloud);

TVexaDPRecalcularEncargosCloud::TVexaDPRecalcularEncargosCloud(QObject *parent) : TnDMPowerParam(parent)
{
    npqPowerParam->Caption = QStringLiteral("Informe a data inicial para recálculo");
    npqPowerParam->Add(QStringLiteral("pCodigoBem"), QStringLiteral("Codigo Bem"));
    TnPowerParamItem *data =
        npqPowerParam->Add(QStringLiteral("pData"), QStringLiteral("Período Inicial para Recálculo"), TnTipoParam::MesAno);
    data->Dicionario = QStringLiteral("DICDATAMESANO");
    data->SetRequired(true);
}

void TVexaDPRecalcularEncargosCloud::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // The run opens its own transaction.
    SetNaoCriarTrans(true);
}

void TVexaDPRecalcularEncargosCloud::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                      const TnConjuntoModulos &modulos) const
{
    TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
    if (!modulos.contains(12))
        return;
    TnAction *a = lista.NovaAction(this, onExecute);
    a->Caption = QStringLiteral("Informe a data inicial para recálculo");
    a->MenuIndex = 1;
    a->CriarMenu = false;
    a->SetControlaDireito(false);
}

void TVexaDPRecalcularEncargosCloud::Executar()
{
    TnDMPowerParam::Executar();
    RecalcularEncargos();
}

void TVexaDPRecalcularEncargosCloud::RecalcularEncargos(QObject *)
{
    const int empresa = int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresa")), 0));
    const QDate data = Param(QStringLiteral("pData"))->AsDate();
    const qint64 bem = Nutil::StrToIntDef(Param(QStringLiteral("pCodigoBem"))->AsString().trimmed(), 0);
    if (!data.isValid() || bem == 0)
        return;
    TnTransacao t;
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(empresa);
    if (periodos.PossuiContabilizacaoAposData(0, data))
        throw EnErro(QStringLiteral("Operação cancelada, existem períodos apurados após o período informado!"));
    TVexaServicos::RegerarEncargos(bem, data);
    ExecutarConsultaEncargos();
    t.Commit();
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Recálculo concluído"));
}

void TVexaDPRecalcularEncargosCloud::ExecutarConsultaEncargos()
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPConsultaEncargosBem"));
    auto *consulta = qobject_cast<TnDMPowerParam *>(dm.get());
    if (!consulta)
        throw EnErro(QStringLiteral("Classe não registrada: TVexaDPConsultaEncargosBem"));
    consulta->Param(QStringLiteral("pCodigoBem"))->SetAsString(Param(QStringLiteral("pCodigoBem"))->AsString());
    consulta->SetMsgTreeLista(GetMsgTreeLista());
    consulta->Executar();
    consulta->SetMsgTreeLista(nullptr);
}
