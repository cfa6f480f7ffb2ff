#include "VexaParametrosSaldo.h"

#include "TnPowerParam.h"

namespace VexaParametrosSaldo {

namespace {

TnParametro Multiplo(QString *membro, const QString &alias, const QString &dicionario, const QString &dica)
{
    return {.Alias = alias,
            .Tipo = TnTipoParam::Lookup,
            .Dica = dica,
            .Dicionario = dicionario,
            .CampoLookup = dicionario,
            .MultiplaSelecao = true,
            .Membro = membro};
}

TnParametro Data(QDate *membro, const QString &alias, const QString &caption, const QString &dica)
{
    return {.Alias = alias,
            .Caption = caption,
            .Tipo = TnTipoParam::Data,
            .Dica = dica,
            .Dicionario = QStringLiteral("DICDATA"),
            .Membro = membro};
}

} // namespace

TnParametro SimNao(bool *membro, const QString &alias, const QString &caption, const QString &padrao,
                   const QString &dica)
{
    return {.Alias = alias,
            .Caption = caption,
            .Tipo = TnTipoParam::SimNao,
            .Padrao = padrao,
            .Dica = dica,
            .Dicionario = QStringLiteral("DICSIMNAO"),
            .Membro = membro};
}

TnParametro Empresa(qint64 *membro)
{
    return {.Alias = QStringLiteral("pCodigoEmpresa"),
            .Tipo = TnTipoParam::Lookup,
            .Dica = QStringLiteral("Informe apenas um código empresa"),
            .Dicionario = QStringLiteral("CODIGOEMPRESA"),
            .Membro = membro};
}

TnParametro Itens(QString *membro)
{
    return Multiplo(membro, QStringLiteral("pCodigoPatrimonio"), QStringLiteral("CODIGOPATRIMONIOOBJCTB"),
                    QStringLiteral("Informe os códigos dos patrimônios"));
}

TnParametro Filiais(QString *membro)
{
    return Multiplo(membro, QStringLiteral("pCodigoEstab"), QStringLiteral("CODIGOESTAB"),
                    QStringLiteral("Informe o filtro inclusion das filiais"));
}

TnParametro Contas(QString *membro)
{
    return Multiplo(membro, QStringLiteral("pContaCtb"), QStringLiteral("CONTACTB"),
                    QStringLiteral("Informe o filtro de contas inclusion, quando a conta = Sintética são inclusas "
                                   "suas subordinadas"));
}

TnParametro DataInicial(QDate *membro)
{
    return Data(membro, QStringLiteral("pDataInicial"), QStringLiteral("Data Inicial"),
                QStringLiteral("Informe a data inicial do filtro"));
}

TnParametro DataFinal(QDate *membro)
{
    return Data(membro, QStringLiteral("pDataFinal"), QStringLiteral("Data Final"),
                QStringLiteral("Informe a data final do filtro"));
}

TnParametro RelacionarEstab(int *membro)
{
    return {.Alias = QStringLiteral("pRelacionarEstab"),
            .Caption = QStringLiteral("Relacionar Filiais"),
            .Tipo = TnTipoParam::Combo,
            .Lista = QStringLiteral("Não=0;Sim, sem sintética=1;Sim, com sintética=2;Sim, sintética mais uma filial=3;"),
            .Padrao = QStringLiteral("0"),
            .Dica = QStringLiteral("Informe se os valores serão agrupados por CodigoEstab"),
            .Membro = membro};
}

TnParametro TotalizarSintetica(bool *membro)
{
    return SimNao(membro, QStringLiteral("pTotalizarSintetica"), QStringLiteral("Totalizar Sintéticas"),
                  QStringLiteral("1"),
                  QStringLiteral("Informe se deve totalizar as contas sintéticas. Quando NÃO as sintéticas são "
                                 "excluídas da lista"));
}

TnParametro ListarMovimentoZero(bool *membro, const QString &alias)
{
    return SimNao(membro, alias, QStringLiteral("Listar Contas Movimento Zero"), QStringLiteral("0"),
                  QStringLiteral("Informe se deve ser listado as contas com movimentação igual a zero"));
}

} // namespace VexaParametrosSaldo
