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

VEXA_REGISTRAR_CLASSE(TVexaDPPatTabelaCtb);

TVexaDPPatTabelaCtb::TVexaDPPatTabelaCtb(QObject *parent) : TnDMPowerParam(parent)
{
    npqPowerParam->Caption = QStringLiteral("Duplicar Configurações Tabela Contábil Patrimonial");
    struct TParam {
        const char *Alias, *Caption, *Dicionario, *Hint;
    };
    for (const TParam &p :
         {TParam{"pCodigoEmpresa", "Empresa", "CODIGOEMPRESA", ""},
          TParam{"pCodigoContaCtb", "Conta Ctb", "CONTACTB", ""},
          TParam{"pCodigoTabelaOrigem", "Tabela Origem", "CODIGOTABCTBPAT", "Informe a Tabela de origem."}}) {
        TnPowerParamItem *item =
            npqPowerParam->Add(QString::fromLatin1(p.Alias), QString::fromUtf8(p.Caption), TnTipoParam::Lookup);
        item->Dicionario = QString::fromLatin1(p.Dicionario);
        item->Hint = QString::fromUtf8(p.Hint);
        item->SetRequired(true);
    }
}

void TVexaDPPatTabelaCtb::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    GetMsgTreeLista()->SetMsgTreeExibir(true);
    // The copy opens its own transaction.
    SetNaoCriarTrans(true);
}

void TVexaDPPatTabelaCtb::DataModuleDestroy()
{
    if (!TnDMClientDataSet::ModoWeb()) {
        Nutildb::AtualizarDM(QStringLiteral("TVexaDMPATTABELACTBLCTO"));
        Nutildb::AtualizarDM(QStringLiteral("TVexaDCPATTABELACTBLCTO"));
    }
    TnDMPowerParam::DataModuleDestroy();
}

void TVexaDPPatTabelaCtb::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                           const TnConjuntoModulos &modulos) const
{
    TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
    if (!modulos.contains(12))
        return;
    TnAction *a = lista.NovaAction(this, onExecute);
    a->Category = QStringLiteral("01 Cadastros\\02 Contabilização");
    a->Caption = QStringLiteral("Duplicar Configurações Tabela Contábil Patrimonial");
    a->MenuIndex = 45;
    a->CriarMenu = false;
}

void TVexaDPPatTabelaCtb::DepoisConfigurar(QObject *form)
{
    GetMsgTreeLista()->SetMsgExibir(true);
    TnDMPowerParam::DepoisConfigurar(form);
}

bool TVexaDPPatTabelaCtb::ValidarDetalhe(int empresa, qint64 tabela)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select count(*) from PATTABELACTBLCTO where CODIGOEMPRESA = :E and CONTACTB = :C"),
        {empresa, tabela});
    if (r.Linhas.first().first().toLongLong() == 0)
        return true;
    return VexaTabelaCtb::Confirmar(*this, QStringLiteral("A tabela contábil já possui detalhamento de lançamentos, os "
                                                          "mesmos serão substituídos, confirma duplicação?"));
}

void TVexaDPPatTabelaCtb::Executar()
{
    TnDMPowerParam::Executar();
    const int empresa = int(Param(QStringLiteral("pCodigoEmpresa"))->AsInteger());
    const qint64 origem = Param(QStringLiteral("pCodigoTabelaOrigem"))->AsInteger();
    const qint64 destino = Param(QStringLiteral("pCodigoContaCtb"))->AsInteger();
    if (ValidarDetalhe(empresa, destino) && origem != 0 && origem != destino) {
        const auto servico = TVexaFactoryContabilizacao::NovoServicoContabilizacao();
        try {
            TnTransacao transacao;
            servico->DuplicarLancamentosTabela(empresa, origem, destino);
            transacao.Commit();
        } catch (const EnErro &e) {
            throw EnErro(QStringLiteral("Erro ao duplicar configurações: ") + e.Mensagem());
        }
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Operação concluída!"));
    }
    if (origem == destino)
        GetMsgTreeLista()->MsgTree(ntMsgAviso, QStringLiteral("A Tabela Origem é igual a Conta Contábil!"));
}
