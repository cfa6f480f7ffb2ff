/*
 * Builds the parameter entries that the item charge balances share. Each function binds the
 * caller's member to a standard Nparametros entry with a fixed alias, caption, default or hint, so
 * every balance shows the same items under the same aliases.
 */
#include "VexaParametrosSaldo.h"

#include "TnDeclaracaoProcesso.h"
#include "TnPowerParam.h"

namespace VexaParametrosSaldo {

// The company is not required, and the hint asks for a single company code.
TnParametro Empresa(qint64 *membro)
{
    return Nparametros::Empresa(membro, {.Requerido = false,
                                         .Dica = QStringLiteral("Informe apenas um código empresa")});
}

// The alias pCodigoPatrimonio is the name callers set, and the lookup uses the same dictionary
// field.
TnParametro Itens(QString *membro)
{
    return Nparametros::Selecao(membro, {.Alias = QStringLiteral("pCodigoPatrimonio"),
                                         .Dica = QStringLiteral("Informe os códigos dos patrimônios"),
                                         .Dicionario = QStringLiteral("CODIGOPATRIMONIOOBJCTB"),
                                         .CampoLookup = QStringLiteral("CODIGOPATRIMONIOOBJCTB")});
}

TnParametro Filiais(QString *membro)
{
    return Nparametros::Filiais(membro, {.Dica = QStringLiteral("Informe o filtro inclusion das filiais")});
}

// Per the hint, a synthetic account brings in the accounts below it.
TnParametro Contas(QString *membro)
{
    return Nparametros::Selecao(
        membro, {.Alias = QStringLiteral("pContaCtb"),
                 .Dica = QStringLiteral("Informe o filtro de contas inclusion, quando a conta = Sintética são inclusas "
                                        "suas subordinadas"),
                 .Dicionario = QStringLiteral("CONTACTB"),
                 .CampoLookup = QStringLiteral("CONTACTB")});
}

TnParametro DataInicial(QDate *membro)
{
    return Nparametros::DataInicial(membro,
                                    {.Requerido = false, .Dica = QStringLiteral("Informe a data inicial do filtro")});
}

TnParametro DataFinal(QDate *membro)
{
    return Nparametros::DataFinal(membro, {.Requerido = false,
                                           .Dica = QStringLiteral("Informe a data final do filtro")});
}

// The list maps its captions to the values "0" to "3" and defaults to "0", meaning no grouping by
// branch.
TnParametro RelacionarEstab(int *membro)
{
    return Nparametros::Escolha(
        membro, {.Alias = QStringLiteral("pRelacionarEstab"),
                 .Caption = QStringLiteral("Relacionar Filiais"),
                 .Lista = QStringLiteral("Não=0;Sim, sem sintética=1;Sim, com sintética=2;Sim, sintética mais uma filial=3;"),
                 .Padrao = QStringLiteral("0"),
                 .Dica = QStringLiteral("Informe se os valores serão agrupados por CodigoEstab")});
}

// Defaults to "1", totals on; per the hint, choosing no drops the synthetic codes from the list.
TnParametro TotalizarSintetica(bool *membro)
{
    return Nparametros::SimNao(
        membro, {.Alias = QStringLiteral("pTotalizarSintetica"),
                 .Caption = QStringLiteral("Totalizar Sintéticas"),
                 .Padrao = QStringLiteral("1"),
                 .Dica = QStringLiteral("Informe se deve totalizar as contas sintéticas. Quando NÃO as sintéticas são "
                                        "excluídas da lista")});
}

// The alias comes from the caller, so each balance can name this item its own way. The default "0"
// leaves out rows whose movement is zero.
TnParametro ListarMovimentoZero(bool *membro, const QString &alias)
{
    return Nparametros::SimNao(
        membro, {.Alias = alias,
                 .Caption = QStringLiteral("Listar Contas Movimento Zero"),
                 .Padrao = QStringLiteral("0"),
                 .Dica = QStringLiteral("Informe se deve ser listado as contas com movimentação igual a zero")});
}

} // namespace VexaParametrosSaldo
