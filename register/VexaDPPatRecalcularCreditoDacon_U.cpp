#include "VexaDPPatRecalcularCreditoDacon_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "NbloqueioBem.h"
#include "TVexaServicosDACON.h"
#include "TnAcaoMenu.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMConexao.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPPatRecalcularCreditoDacon, TVexaDPPatRecalcularCreditoDacon::TParams);

const QList<TnParametro> &TVexaDPPatRecalcularCreditoDacon::Parametros()
{
    static const QList<TnParametro> parametros = {
        {.Alias = QStringLiteral("pCodigoEmpresa"),
         .Tipo = TnTipoParam::Lookup,
         .Dicionario = QStringLiteral("CODIGOEMPRESA")},
        {.Alias = QStringLiteral("pCodigoBem"),
         .Caption = QStringLiteral("Codigo Bem"),
         .Tipo = TnTipoParam::Texto,
         .Requerido = true},
        {.Alias = QStringLiteral("pData"),
         .Caption = QStringLiteral("Informe a data inicial para recálculo"),
         .Tipo = TnTipoParam::MesAno,
         .Requerido = true,
         .Dicionario = QStringLiteral("DICDATAMESANO")},
    };
    return parametros;
}

TVexaDPPatRecalcularCreditoDacon::TParams::TParams()
{
    Membro(QStringLiteral("pCodigoEmpresa"), pCodigoEmpresa);
    Membro(QStringLiteral("pCodigoBem"), pCodigoBem);
    Membro(QStringLiteral("pData"), pData);
}

TVexaDPPatRecalcularCreditoDacon::TVexaDPPatRecalcularCreditoDacon(QObject *parent) : TnDMPowerParam(parent)
{
    npqPowerParam->Caption = QStringLiteral("Recalcular Créditos Dacon");
    Nparametros::Declarar(*npqPowerParam, Parametros());
}

void TVexaDPPatRecalcularCreditoDacon::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    GetMsgTreeLista()->SetMsgExibir(true);
    // The run opens its own transaction.
    SetNaoCriarTrans(true);
}

void TVexaDPPatRecalcularCreditoDacon::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                        const TnConjuntoModulos &modulos) const
{
    TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
    Nmenu::AdicionarAcoes(lista, this, onExecute, modulos,
                          {{.Categoria = QStringLiteral("01 Cadastros\\Bem"),
                            .Caption = QStringLiteral("Recalcular Créditos Dacon"),
                            .Ordem = 20,
                            .Modulos = {4, 12},
                            .Menu = false,
                            .Direito = false}});
}

QString TVexaDPPatRecalcularCreditoDacon::PegarVerificaSelecao() const
{
    return QStringLiteral("CODIGOEMPRESA");
}

void TVexaDPPatRecalcularCreditoDacon::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    FParams.MapearParams(npqPowerParam);
    // A text that is no number gives 0; the asset code keeps its 64 bits.
    FCodigoEmpresa = FParams.pCodigoEmpresa.trimmed().toInt();
    FCodigoBem = FParams.pCodigoBem.trimmed().toLongLong();
    FData = FParams.pData;
}

void TVexaDPPatRecalcularCreditoDacon::Executar()
{
    TnDMPowerParam::Executar();
    TnTransacao transacao;
    // The company's charges first: the posted periods are read under the lock.
    NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), FCodigoEmpresa);
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(FCodigoEmpresa);
    if (periodos.PossuiContabilizacaoAposData(0, FData))
        throw EnErro(QStringLiteral("Operação cancelada, existem períodos apurados após o período informado!"));
    TVexaServicosDACON::RegerarCreditosDaconBem(FCodigoBem, FData);
    transacao.Commit();
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Recálculo concluído."));
}
