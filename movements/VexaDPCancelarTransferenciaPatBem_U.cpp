#include "VexaDPCancelarTransferenciaPatBem_U.h"

#include "EnErro.h"
#include "Nutildb.h"
#include "TVexaServicos.h"
#include "TVexaServicosTransferencia.h"
#include "TnAcaoMenu.h"
#include "TnPowerParam.h"
#include "VexaLeituraEncargos.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPCancelarTransferenciaPatBem);

TVexaDPCancelarTransferenciaPatBem::TVexaDPCancelarTransferenciaPatBem(QObject *parent)
    : TVexaDPCancelarOperacaoBem(
          {.Caption = QStringLiteral("Cancelar Tranferência de Bem"),
           .Acoes = {{.Categoria = QStringLiteral("30 Movimentos\\10 Transferências"),
                      .Caption = QStringLiteral("Cancelar Transferência de Bem"),
                      .Ordem = 20}},
           .Parametros = {ParametroEmpresa(FParams), ParametroBem(FParams, {}),
                          Nparametros::Codigo(&FParams.pCodigoControleBaixa,
                                              {.Alias = QStringLiteral("pCodigoControleBaixa"),
                                               .Requerido = true,
                                               .Dicionario = QStringLiteral("CODIGOCONTROLETRANSF"),
                                               .CampoLookup = QStringLiteral("CODIGOCONTROLEOPERACAO")})}},
          parent)
{
}

// The branch of the asset's current allocation (the lowest code still open).
int TVexaDPCancelarTransferenciaPatBem::CodigoEstab() const
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select CODIGOESTAB from PATBEMCONTACONTABIL where CODIGOBEM = :BEM and DATAFINAL is null "
                       "order by CODIGOBEMCONTACONTABIL"),
        QVariantList{GetCodigoBem()});
    return r.Linhas.isEmpty() ? 0 : int(VexaLeituraEncargos::Inteiro(r.Linhas.first().at(0)));
}

void TVexaDPCancelarTransferenciaPatBem::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    ValidarBemDaEmpresa();
    const QDate data = DataDaOperacao(
        QStringLiteral("select DATATRANSF from PATTRANSFBEMCONTACONTABIL where CODIGOCONTROLETRANSF = :OPERACAO"));
    if (TVexaServicos::PossuiMovimentoAposData(GetCodigoBem(), data))
        throw EnErro(
            QStringLiteral("Não é possivel cancelar a transferência pois o bem possui movimentação após a mesma."));
    ValidarContabilizacao(CodigoEstab(), data,
                          QStringLiteral("Não é possível cancelar a transferência pois existem contabilizações após "
                                         "a data da mesma!"));
}

void TVexaDPCancelarTransferenciaPatBem::Executar()
{
    TnDMPowerParam::Executar();
    ExecutarCancelamento(
        [this] { TVexaServicosTransferencia::CancelarTransferencia(GetCodigoBem(), GetCodigoControle()); },
        QStringLiteral("Erro ao cancelar transferência:"), QStringLiteral("Cancelado com sucesso!"));
}
