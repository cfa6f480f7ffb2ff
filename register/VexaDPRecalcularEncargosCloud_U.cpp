#include "VexaDPRecalcularEncargosCloud_U.h"

#include "NbloqueioBem.h"
#include "TnDMConexao.h"
#include "EnErro.h"
#include "Nutil.h"
#include "Nutilform.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "TnControleContabilizacaoPat.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "TnTransacao.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRecalcularEncargosCloud, TVexaDPRecalcularEncargosCloud::TParams);

const QList<TnParametro> &TVexaDPRecalcularEncargosCloud::Parametros()
{
    static const QList<TnParametro> parametros = {
        {.Alias = QStringLiteral("pCodigoBem"), .Caption = QStringLiteral("Codigo Bem")},
        {.Alias = QStringLiteral("pData"),
         .Caption = QStringLiteral("Período Inicial para Recálculo"),
         .Tipo = TnTipoParam::MesAno,
         .Requerido = true,
         .Dicionario = QStringLiteral("DICDATAMESANO")},
    };
    return parametros;
}

TVexaDPRecalcularEncargosCloud::TParams::TParams()
{
    Membro(QStringLiteral("pCodigoBem"), pCodigoBem);
    Membro(QStringLiteral("pData"), pData);
}

TVexaDPRecalcularEncargosCloud::TVexaDPRecalcularEncargosCloud(QObject *parent) : TnDMPowerParam(parent)
{
    npqPowerParam->Caption = QStringLiteral("Informe a data inicial para recálculo");
    Nparametros::Declarar(*npqPowerParam, Parametros());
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
    Nmenu::AdicionarAcoes(lista, this, onExecute, modulos,
                          {{.Caption = QStringLiteral("Informe a data inicial para recálculo"),
                            .Ordem = 1,
                            .Menu = false,
                            .Direito = false}});
}

void TVexaDPRecalcularEncargosCloud::Executar()
{
    TnDMPowerParam::Executar();
    RecalcularEncargos();
}

void TVexaDPRecalcularEncargosCloud::RecalcularEncargos(QObject *)
{
    const int empresa = int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresa")), 0));
    FParams.MapearParams(npqPowerParam);
    const QDate data = FParams.pData;
    const qint64 bem = Nutil::StrToIntDef(FParams.pCodigoBem.trimmed(), 0);
    if (!data.isValid() || bem == 0)
        return;
    TnTransacao t;
    // The company's charges first: the posted months are checked under the lock.
    NbloqueioBem::BloquearEncargosDosBens(nDMConexao(), {bem});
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
    consulta->Param(QStringLiteral("pCodigoBem"))->SetAsString(FParams.pCodigoBem);
    consulta->SetMsgTreeLista(GetMsgTreeLista());
    consulta->Executar();
    consulta->SetMsgTreeLista(nullptr);
}
