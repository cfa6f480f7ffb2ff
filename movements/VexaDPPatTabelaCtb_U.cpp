/*
 * Copies the posting templates of one asset accounting table to another within a company, asking
 * first before it replaces templates the target already has. Executar calls ValidarDetalhe, then
 * runs the copy through the posting service in its own transaction, but only when the source is
 * non-zero and differs from the target. Outside web mode, two template data modules are refreshed
 * by class name when this module is destroyed.
 */
#include "VexaDPPatTabelaCtb_U.h"

#include "EnErro.h"
#include "Nmodos.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TResultadoSQL.h"
#include "TVexaFactoryContabilizacao.h"
#include "TVexaServicoContabilizacao.h"
#include "TnAction.h"
#include "TnDMClientDataSet.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaTabelaCtb.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPPatTabelaCtb);

TVexaDPPatTabelaCtb::TVexaDPPatTabelaCtb(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Duplicar Configurações Tabela Contábil Patrimonial"),
           .Acoes = {{.Categoria = QStringLiteral("01 Cadastros\\02 Contabilização"),
                      .Caption = QStringLiteral("Duplicar Configurações Tabela Contábil Patrimonial"),
                      .Ordem = 45,
                      .Menu = false}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa, {.Caption = QStringLiteral("Empresa")}),
                          Nparametros::Codigo(&FParams.pCodigoContaCtb, {.Alias = QStringLiteral("pCodigoContaCtb"),
                                                                         .Caption = QStringLiteral("Conta Ctb"),
                                                                         .Requerido = true,
                                                                         .Dicionario = QStringLiteral("CONTACTB")}),
                          Nparametros::Codigo(&FParams.pCodigoTabelaOrigem,
                                              {.Alias = QStringLiteral("pCodigoTabelaOrigem"),
                                               .Caption = QStringLiteral("Tabela Origem"),
                                               .Requerido = true,
                                               .Dica = QStringLiteral("Informe a Tabela de origem."),
                                               .Dicionario = QStringLiteral("CODIGOTABCTBPAT")})},
           .TransacaoPropria = true},
          parent)
{
}

void TVexaDPPatTabelaCtb::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    GetMsgTreeLista()->SetMsgTreeExibir(true);
}

void TVexaDPPatTabelaCtb::DataModuleDestroy()
{
    if (!TnDMClientDataSet::ModoWeb()) {
        // The refresh is requested on every destroy, whether or not a copy ran.
        Nutildb::AtualizarDM(QStringLiteral("TVexaDMPATTABELACTBLCTO"));
        Nutildb::AtualizarDM(QStringLiteral("TVexaDCPATTABELACTBLCTO"));
    }
    TnDMPowerParam::DataModuleDestroy();
}

void TVexaDPPatTabelaCtb::DepoisConfigurar(QObject *form)
{
    // Turns on the message display before the base configures the form.
    GetMsgTreeLista()->SetMsgExibir(true);
    TnDMPowerParam::DepoisConfigurar(form);
}

bool TVexaDPPatTabelaCtb::ValidarDetalhe(int empresa, qint64 tabela)
{
    // count(*) always yields one row, so the first cell of the first row holds a value even for a
    // table with no templates; the table code is matched against CONTACTB.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select count(*) from PATTABELACTBLCTO where CODIGOEMPRESA = :E and CONTACTB = :C"),
        {empresa, tabela});
    // With no templates there is nothing to replace, so the copy goes on without asking.
    if (r.Linhas.first().first().toLongLong() == 0)
        return true;
    return VexaTabelaCtb::Confirmar(*this, QStringLiteral("A tabela contábil já possui detalhamento de lançamentos, os "
                                                          "mesmos serão substituídos, confirma duplicação?"));
}

void TVexaDPPatTabelaCtb::Executar()
{
    TnDMPowerParam::Executar();
    const int empresa = int(FParams.pCodigoEmpresa);
    const qint64 origem = FParams.pCodigoTabelaOrigem;
    const qint64 destino = FParams.pCodigoContaCtb;
    // ValidarDetalhe is evaluated first, so the replace question can be asked before the zero and
    // equal-source tests decide. For source 5 and target 5 nothing is copied and only the warning
    // below appears; a zero source copies nothing and shows nothing.
    if (ValidarDetalhe(empresa, destino) && origem != 0 && origem != destino) {
        const auto servico = TVexaFactoryContabilizacao::NovoServicoContabilizacao();
        try {
            TnTransacao transacao;
            servico->DuplicarLancamentosTabela(empresa, origem, destino);
            transacao.Commit();
        } catch (const EnErro &e) {
            // Only EnErro is rewrapped with the prefix; other exceptions pass through unchanged,
            // and in either case the confirmation line is not shown.
            throw EnErro(QStringLiteral("Erro ao duplicar configurações: ") + e.Mensagem());
        }
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Operação concluída!"));
    }
    if (origem == destino)
        GetMsgTreeLista()->MsgTree(ntMsgAviso, QStringLiteral("A Tabela Origem é igual a Conta Contábil!"));
}
