// Screenshots of the residual value change of asset 3 as a user fills it, then
// of the query of the year's changes after it runs; undone afterwards.

#include "Nfotos.h"
#include "Nutilform.h"
#include "TnDMPowerParam.h"
#include "TnFrmPowerParam.h"
#include "TnPainelParametros.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "Nutilformprocesso.h"

namespace
{

// The transaction is opened before any panel runs, and its rollback at the end undoes what the
// change panel wrote.
void ValorResidual(TnFotos &f)
{
    TnTransacao alteracao;
    struct TPainel {
        const char *Classe;
        QList<QPair<QString, QString>> Valores;
        const char *Arquivo;
    };
    // The change comes first so that the query panel, run afterwards in the same transaction,
    // lists it.
    const TPainel paineis[] = {
        {"TVexaDPCustoAtribuido",
         {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "3"}, {"pDataReavaliacao", "02/2026"}, {"pValorResidual", "40000"},
          {"pVidaUtil", "120"}},
         "alterar-valor-residual.png"},
        {"TVexaDPConsultaCustoAtribuido", {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/12/2026"}},
         "consulta-alteracao-valor-residual.png"},
    };
    for (const TPainel &t : paineis) {
        auto *dm = Nutilform::ClasseRegistrada(QLatin1String(t.Classe))
                       ? qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(QLatin1String(t.Classe)))
                       : nullptr;
        // A class that is not registered, or that is not a TnDMPowerParam, counts as one failure,
        // and the next panel is still shot.
        if (!dm) {
            ++f.Falhas;
            continue;
        }
        std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(dm));
        dm->npqPowerParam->PreencherComoUsuario(t.Valores);
        form->Parametros()->Ler();
        form->resize(1000, 600);
        const bool consulta = QLatin1String(t.Classe) == QLatin1String("TVexaDPConsultaCustoAtribuido");
        // The query is shot after running, so its result appears. The change is shot with its
        // filled parameters and only then run, so the query can find it.
        if (consulta)
            form->Executar();
        f.Salvar(form.get(), QLatin1String(t.Arquivo));
        if (!consulta)
            form->Executar();
    }
    alteracao.RollBack();
}
VEXA_FOTO(ValorResidual, 1750);

} // namespace
