#pragma once
// The entries of the parameters the item charge balances share (the providers
// by account, cost centre and location, and the crossed balance), each bound
// to the caller's member through the standard named beside it.

#include "TnParametro.h"

namespace VexaParametrosSaldo {

// Nparametros::Empresa: one company, not required (without it the balance is empty).
inline const TnParametro EMPRESA{.Requerido = false, .Dica = QStringLiteral("Informe apenas um código empresa")};
// Nparametros::Selecao: the items.
inline const TnParametro ITENS{.Alias = QStringLiteral("pCodigoPatrimonio"),
                               .Dica = QStringLiteral("Informe os códigos dos patrimônios"),
                               .Dicionario = QStringLiteral("CODIGOPATRIMONIOOBJCTB"),
                               .CampoLookup = QStringLiteral("CODIGOPATRIMONIOOBJCTB")};
// Nparametros::Filiais.
inline const TnParametro FILIAIS{.Dica = QStringLiteral("Informe o filtro inclusion das filiais")};
// Nparametros::Selecao: ledger accounts (a synthetic one brings the accounts below it).
inline const TnParametro CONTAS{
    .Alias = QStringLiteral("pContaCtb"),
    .Dica = QStringLiteral("Informe o filtro de contas inclusion, quando a conta = Sintética são inclusas suas "
                           "subordinadas"),
    .Dicionario = QStringLiteral("CONTACTB"),
    .CampoLookup = QStringLiteral("CONTACTB")};
// Nparametros::DataInicial and DataFinal: the period, not required.
inline const TnParametro DATA_INICIAL{.Requerido = false, .Dica = QStringLiteral("Informe a data inicial do filtro")};
inline const TnParametro DATA_FINAL{.Requerido = false, .Dica = QStringLiteral("Informe a data final do filtro")};
// Nparametros::Escolha: the branch mode, "0" to "3".
inline const TnParametro RELACIONAR_ESTAB{
    .Alias = QStringLiteral("pRelacionarEstab"),
    .Caption = QStringLiteral("Relacionar Filiais"),
    .Lista = QStringLiteral("Não=0;Sim, sem sintética=1;Sim, com sintética=2;Sim, sintética mais uma filial=3;"),
    .Padrao = QStringLiteral("0"),
    .Dica = QStringLiteral("Informe se os valores serão agrupados por CodigoEstab")};
// Nparametros::SimNao: totals of the synthetic codes ("1").
inline const TnParametro TOTALIZAR_SINTETICA{
    .Alias = QStringLiteral("pTotalizarSintetica"),
    .Caption = QStringLiteral("Totalizar Sintéticas"),
    .Padrao = QStringLiteral("1"),
    .Dica = QStringLiteral("Informe se deve totalizar as contas sintéticas. Quando NÃO as sintéticas são excluídas "
                           "da lista")};
// Nparametros::SimNao: the rows with all amounts zero ("0"), under the caller's alias.
inline TnParametro ListarMovimentoZero(const QString &alias)
{
    return {.Alias = alias,
            .Caption = QStringLiteral("Listar Contas Movimento Zero"),
            .Padrao = QStringLiteral("0"),
            .Dica = QStringLiteral("Informe se deve ser listado as contas com movimentação igual a zero")};
}

} // namespace VexaParametrosSaldo
