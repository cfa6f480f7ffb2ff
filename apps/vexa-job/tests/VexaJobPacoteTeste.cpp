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

} // namespace
