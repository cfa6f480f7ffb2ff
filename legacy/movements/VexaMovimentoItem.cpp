/*
 * Shared steps of the item transfers. LerTransferencia turns the panel's entries into a
 * TTransferencia and reads the item on the transfer date, so it must run before the two
 * validators, which only look at the values it read and at the company's fiscal year. The other
 * functions stand alone: they ask the database, show dialogs or refresh open modules. Refusals are
 * raised as EnParam on the entry at fault, or as a plain EnErro when no single entry is at fault.
 */
#include "VexaMovimentoItem.h"

#include "EnErro.h"
#include "EnParam.h"
#include "Ndialogs.h"
#include "Nparametros.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TResultadoSQL.h"
#include "TnDMControleEstab.h"
#include "TnDMControleUsuario.h"
#include "TnPowerParam.h"

namespace NmovimentoItem
{

namespace
{

// An optional whole number of the panel (supplier, invoice): empty or blank is
// null. A text that is no number raises EnParam on the parameter.
QVariant InteiroOpcional(const QString &texto, const QString &parametro)
{
    // Spaces around the number are dropped, so " 12 " gives 12 and " " gives a null qint64.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType::fromType<qint64>());
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // A text such as "12a" fails toLongLong and raises the error on the parameter name passed in.
    if (!ok)
        throw EnParam(parametro, QStringLiteral("Valor inválido: \"%1\" não é um número inteiro.").arg(t));
    return v;
}

} // namespace

TTransferencia LerTransferencia(const TEntradasTransferencia &entradas)
{
    TTransferencia t;
    // Company and kind are narrowed to int from the panel's qint64 entries.
    t.CodigoEmpresa = int(entradas.pCodigoEmpresa);
    t.TipoTransf = int(entradas.pTipoTransf);
    t.CodigoPatrimonioObjCtb = entradas.pCodigoPatrimonioObjCtb;
    t.DataTransf = entradas.pDataTransf;
    t.CodigoPessoa = InteiroOpcional(entradas.pCodigoPessoa, QStringLiteral("pCodigoPessoa"));
    t.NumeroNF = InteiroOpcional(entradas.pNumeroNF, QStringLiteral("pNumeroNF"));
    // The item is read on the transfer date, so its quantity and value are what is left on that
    // day; the checks below all use this read.
    t.Item = Vexasfuncoes_u::LerItemNaData(t.CodigoEmpresa, t.CodigoPatrimonioObjCtb, t.DataTransf);
    Vexasfuncoes_u::ExigirItem(t.Item, t.CodigoEmpresa, t.CodigoPatrimonioObjCtb);
    // Only a value of exactly 0 counts as wholly written off; units left with no value still stop
    // here.
    if (t.Item.Valor == 0)
        throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"),
                      QStringLiteral("Este item já foi baixado completamente!"));
    // An item with no entry date skips this check, and a transfer on the entry day itself passes.
    if (t.Item.DataLctoPat.isValid() && t.Item.DataLctoPat > t.DataTransf)
        throw EnParam(
            QStringLiteral("pDataTransf"),
            QStringLiteral("A data de transferência não pode ser menor do que a data de lançamento do item!"));
    return t;
}

void ValidarLimiteUsuario(const TTransferencia &transferencia)
{
    const Vexasfuncoes_u::TItemNaData &item = transferencia.Item;
    const QDate &data = transferencia.DataTransf;
    // The transfer date is given as both ends of the range checked. An empty answer lets the user
    // post on that date; any other text is appended to the error.
    const QString limite =
        ControleUsuario().VerificarLimiteUsuarioLctoPat(item.InicioJanelaUsuario, item.FimJanelaUsuario, data, data);
    if (!limite.isEmpty())
        throw EnErro(
            QStringLiteral("Data de transferência inválida pois este usuário é limitado no módulo Patrimônio.") +
            limite);
}

void ValidarPeriodoTransferencia(const TTransferencia &transferencia)
{
    const QDate &data = transferencia.DataTransf;
    TnDMControleEstab &estab = ControleEstab();
    // Both ends of the fiscal year are inclusive, so a transfer on its first or last day passes.
    if (data < estab.AsDateTime(transferencia.CodigoEmpresa, 1, QStringLiteral("DataInicialExerc")) ||
        data > estab.AsDateTime(transferencia.CodigoEmpresa, 1, QStringLiteral("DataFinalExerc")))
        throw EnParam(QStringLiteral("pDataTransf"),
                      QStringLiteral("Data de transferência fora do exercício social da empresa!"));
    // Both flags come from the item read by LerTransferencia, so this check means nothing before
    // that call.
    if (transferencia.Item.PeriodoApurado)
        throw EnParam(QStringLiteral("pDataTransf"),
                      QStringLiteral("Já foi efetuada a apuração nesse período. Exclua a "
                                     "apuração para poder movimentar o item"));
    if (transferencia.Item.BaixaDesde)
        throw EnParam(QStringLiteral("pDataTransf"),
                      QStringLiteral("Este item contém uma baixa posterior ou igual a esta "
                                     "data, impedindo assim a transferência!"));
}

QString RecusaContaDestino(int codigoEmpresa, qint64 conta)
{
    // When no account matches, the row is empty and both values read as null, so the account is
    // refused as not an asset account. The tests' account 999 gets that message.
    const QVariantList l = Nutildb::ConsultarSQL(QStringLiteral("select CONTAIMOB, TIPOCONTA from PLANOESPEC where "
                                                                "CODIGOEMPRESA = :E and CONTACTB = :C"),
                                                 {codigoEmpresa, conta})
                               .Linhas.value(0);
    if (l.value(0).isNull() || l.value(0).toInt() == 0)
        return QStringLiteral("A conta contábil deve ser uma conta patrimonial!");
    // A null type is refused as synthetic, as is TIPOCONTA 1. The CONTAIMOB check comes first, so
    // an account failing both gets only the first message.
    if (l.value(1).isNull() || l.value(1).toInt() == 1)
        return QStringLiteral("A conta contábil não deve ser sintética!");
    return QString();
}

void Confirmar(const QString &pergunta, const QString &parametro)
{
    // Any result other than 0, the first button ("Sim"), cancels.
    if (Ndialogs::nMessageDlg(pergunta, TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")}) !=
        0)
        throw EnParam(parametro, CANCELADO);
}

void ConfirmarEncargosApurados()
{
    // Only the result 1, the second button, cancels. Unlike Confirmar, 0 and any other result go
    // on.
    if (Ndialogs::nMessageDlg(QStringLiteral("Existem encargos apurados para os itens a serem excluídos. Deseja "
                                             "realmente continuar?"),
                              TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")}) == 1)
        throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"), CANCELADO);
}

QString DescricaoItem(int codigoEmpresa, qint64 codigoPatrimonioObjCtb)
{
    // No matching row gives an empty row, whose first value converts to an empty string.
    return Nutildb::ConsultarSQL(
               QStringLiteral("select O.DESCRPATRIMONIO from PATRIMONIOOBJCTB C join PATRIMONIOOBJ O on "
                              "O.CODIGOEMPRESA = C.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJ = "
                              "C.CODIGOPATRIMONIOOBJ where C.CODIGOEMPRESA = :E and "
                              "C.CODIGOPATRIMONIOOBJCTB = :I"),
               {codigoEmpresa, codigoPatrimonioObjCtb})
        .Linhas.value(0)
        .value(0)
        .toString();
}

void AtualizarModulos(int codigoEmpresa, bool contas)
{
    // The per-account module and lookup are refreshed only when contas is set; the cost-centre and
    // location ones are refreshed on every call.
    if (contas)
        for (const char *classe : {"TVexaDMPatrimonioObjCtb", "TVexaDCPatrimonioObjCtb"})
            Nutildb::AtualizarDM(QLatin1String(classe), QString(), codigoEmpresa);
    for (const char *classe : {"TVexaDMPatrimonioObjCCusto", "TVexaDCPatrimonioObjCCusto",
                               "TVexaDMPatrimonioObjLFisico", "TVexaDCPatrimonioObjLFisico"})
        Nutildb::AtualizarDM(QLatin1String(classe), QString(), codigoEmpresa);
}

} // namespace NmovimentoItem
