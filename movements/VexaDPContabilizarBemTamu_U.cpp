#include "VexaDPContabilizarBemTamu_U.h"

#include "Nutilform.h"
#include "TnAcaoMenu.h"
#include "TnPowerParam.h"

VEXA_REGISTRAR_CLASSE(TVexaDPContabilizarBemTamu);

TVexaDPContabilizarBemTamu::TVexaDPContabilizarBemTamu(QObject *parent) : TVexaDPContabilizarBem(parent) {}

void TVexaDPContabilizarBemTamu::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                  const TnConjuntoModulos &modulos) const
{
    TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
    Nmenu::AdicionarAcoes(lista, this, onExecute, modulos,
                          {{.Categoria = QStringLiteral("01 Movimentos\\25 Contabilização"),
                            .Caption = QStringLiteral("Contabilização dos Movimentos"),
                            .Ordem = 1,
                            .Modulos = {0, 1, 2, 3, 4, 6, 9, 10, 12, 14, 15},
                            .Menu = false,
                            .Direito = false,
                            .Imagem = 233}});
}

void TVexaDPContabilizarBemTamu::DataModuleCreate()
{
    TVexaDPContabilizarBem::DataModuleCreate();
    for (const char *alias : {"pTipoContabilizar", "pTipoLancamento"})
        Param(QLatin1String(alias))->SetExpressaoEnabled(QStringLiteral("true"));
    if (TnPowerParamItem *caminho = npqPowerParam->Find(QStringLiteral("pCaminhoArquivo")))
        caminho->SetTextoEditor(QString());
    Param(QStringLiteral("pConferencia"))->SetExpressaoExtra(QStringLiteral("false"));
    TnPowerParamItem *origem = Param(QStringLiteral("pOrigem"));
    origem->SetExpressaoEnabled(QStringLiteral("DIFERENTE(PTIPOCONTABILIZAR, 0)"));
    origem->SetExpressaoRequired(QStringLiteral("DIFERENTE(PTIPOCONTABILIZAR, 0)"));
}

void TVexaDPContabilizarBemTamu::ConfigurarTamuProcedimento(bool configurar)
{
    if (configurar)
        ConfigurarArquivoTamu();
}
