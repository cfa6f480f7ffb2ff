/*
 * Registers the posting run again under its own class name, with a different menu action, a module
 * list, no menu entry and no rights check. On creation it loosens the inherited panel: the posting
 * kind and the entry kinds are always enabled, the file path's editor text is cleared, conferência
 * is held false by expression, and the origin is enabled only for file destinations.
 */
#include "VexaDPContabilizarBemTamu_U.h"

#include "Nutilform.h"
#include "TnAcaoMenu.h"
#include "TnPowerParam.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPContabilizarBemTamu);

TVexaDPContabilizarBemTamu::TVexaDPContabilizarBemTamu(QObject *parent)
    : TVexaDPContabilizarBem({{.Categoria = QStringLiteral("01 Movimentos\\25 Contabilização"),
                               .Caption = QStringLiteral("Contabilização dos Movimentos"),
                               .Ordem = 1,
                               .Modulos = {0, 1, 2, 3, 4, 6, 9, 10, 12, 14, 15},
                               .Menu = false,
                               .Direito = false,
                               .Imagem = 233}},
                             parent)
{
}

void TVexaDPContabilizarBemTamu::DataModuleCreate()
{
    TVexaDPContabilizarBem::DataModuleCreate();
    for (const char *alias : {"pTipoContabilizar", "pTipoLancamento"})
        Param(QLatin1String(alias))->SetExpressaoEnabled(QStringLiteral("true"));
    if (TnPowerParamItem *caminho = npqPowerParam->Find(QStringLiteral("pCaminhoArquivo")))
        caminho->SetTextoEditor(QString());
    Param(QStringLiteral("pConferencia"))->SetExpressaoExtra(QStringLiteral("false"));
    Param(QStringLiteral("pOrigem"))->SetExpressaoEnabled(QStringLiteral("DIFERENTE(PTIPOCONTABILIZAR, 0)"));
}

// Replaces the base version, which also sets conferência; DataModuleCreate has already fixed that,
// so only the file parameter is reshaped.
void TVexaDPContabilizarBemTamu::ConfigurarTamuProcedimento(bool configurar)
{
    if (configurar)
        ConfigurarArquivoTamu();
}
