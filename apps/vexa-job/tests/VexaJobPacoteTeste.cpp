// A package for the job executor's tests: one process with a menu action.
#include "EnErro.h"
#include "Nutilform.h"
#include "TnAction.h"
#include "TnDMPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"

namespace {

class TVexaDPJobExemplo : public TnDMPowerParam {
public:
    TVexaDPJobExemplo()
    {
        npqPowerParam->Add(QStringLiteral("pValor"), QStringLiteral("Valor"), TnTipoParam::Inteiro)->SetRequired(true);
        npqPowerParam->Add(QStringLiteral("pTexto"), QStringLiteral("Texto"));
    }
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override
    {
        TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
        if (!modulos.contains(12))
            return;
        TnAction *a = lista.NovaAction(this, onExecute);
        a->Category = QStringLiteral("50 Utilitários\\10 Testes");
        a->Caption = QStringLiteral("Exemplo");
    }
    void ValidarDado() override
    {
        if (Param(QStringLiteral("pValor"))->AsInteger() < 0)
            GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Valor negativo."));
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        if (Param(QStringLiteral("pValor"))->AsInteger() == 99)
            throw EnErro(QStringLiteral("Falha no processamento."));
        TnMsgNode *n = GetMsgTreeLista()->MsgTree(ntMsgInformacao, QStringLiteral("Empresa processada"));
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao,
                                   QStringLiteral("Valor %1 %2").arg(Param(QStringLiteral("pValor"))->AsInteger())
                                       .arg(Param(QStringLiteral("ptexto"))->AsString()),
                                   n);
    }
};

VEXA_REGISTRAR_CLASSE(TVexaDPJobExemplo);

// The framework's company, branch and multiple-selection parameters.
class TVexaDPJobSelecao : public TnDMPowerParam {
public:
    TVexaDPJobSelecao()
    {
        TnPowerParamItem *empresa =
            npqPowerParam->Add(QStringLiteral("pCodigoEmpresa"), QStringLiteral("Empresa"), TnTipoParam::Lookup);
        empresa->Dicionario = QStringLiteral("CODIGOEMPRESA");
        empresa->SetRequired(true);
        npqPowerParam->Add(QStringLiteral("pCodigoEstab"), QStringLiteral("Estabelecimento"), TnTipoParam::Lookup)
            ->Dicionario = QStringLiteral("CODIGOESTAB");
        TnPowerParamItem *bens = npqPowerParam->Add(QStringLiteral("pCodigoBem"), QStringLiteral("Bens"), TnTipoParam::Lookup);
        bens->MultiplaSelecao = true;
        bens->SetRequired(true);
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        GetMsgTreeLista()->MsgTree(ntMsgInformacao, QStringLiteral("%1 %2 %3")
                                                        .arg(Param(QStringLiteral("pCodigoEmpresa"))->AsString(),
                                                             Param(QStringLiteral("pCodigoEstab"))->AsString(),
                                                             Param(QStringLiteral("pCodigoBem"))->AsString()));
    }
};

VEXA_REGISTRAR_CLASSE(TVexaDPJobSelecao);

} // namespace
