#include "VexaMovimentoItem.h"

#include "EnErro.h"
#include "EnParam.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TResultadoSQL.h"
#include "TVexaDMControleApuracao.h"
#include "TnDMControleEstab.h"
#include "TnDMControleUsuario.h"
#include "TnPowerParam.h"

namespace NmovimentoItem
{

TnParametro ParamEmpresa(qint64 *membro)
{
    return {.Alias = QStringLiteral("pCodigoEmpresa"),
            .Tipo = TnTipoParam::Lookup,
            .Dicionario = QStringLiteral("CodigoEmpresa"),
            .Membro = membro};
}

TnParametro ParamItem(qint64 *membro)
{
    return {.Alias = QStringLiteral("pCodigoPatrimonioObjCtb"),
            .Tipo = TnTipoParam::Lookup,
            .Requerido = true,
            .Dicionario = QStringLiteral("CodigoPatrimonioObjCtb"),
            .Membro = membro};
}

TnParametro ParamFornecedor(QString *membro)
{
    return {.Alias = QStringLiteral("pCodigoPessoa"),
            .Caption = QStringLiteral("Fornecedor"),
            .Tipo = TnTipoParam::Inteiro,
            .Membro = membro};
}

TnParametro ParamNumeroNF(QString *membro)
{
    return {.Alias = QStringLiteral("pNumeroNF"),
            .Caption = QStringLiteral("Número NF"),
            .Tipo = TnTipoParam::Inteiro,
            .Dicionario = QStringLiteral("DICNUMERICO"),
            .Membro = membro};
}

TDisponivel Disponivel(int codigoEmpresa, qint64 codigoPatrimonioObjCtb)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral(
            "select C.QUANTIDADE, C.VALORPATRIMONIO, (select sum(B.QUANTIDADEBAIXA) from PATRIMONIOOBJBAIXA B "
            "where B.CODIGOEMPRESA = C.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB), "
            "(select cast(sum(B.VALORBAIXA) as numeric(15,2)) from PATRIMONIOOBJBAIXA B where "
            "B.CODIGOEMPRESA = C.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB) from "
            "PATRIMONIOOBJCTB C where C.CODIGOEMPRESA = :E and C.CODIGOPATRIMONIOOBJCTB = :I"),
        {codigoEmpresa, codigoPatrimonioObjCtb});
    const QVariantList l = r.Linhas.value(0);
    return {int(l.value(0).toLongLong() - l.value(2).toLongLong()),
            Nutil::RoundValor(l.value(1).toDouble() - l.value(3).toDouble(), 2)};
}

TDisponivel DisponivelParaTransferir(int codigoEmpresa, qint64 codigoPatrimonioObjCtb)
{
    const TDisponivel d = Disponivel(codigoEmpresa, codigoPatrimonioObjCtb);
    if (d.Valor == 0)
        throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"),
                      QStringLiteral("Este item já foi baixado completamente!"));
    return d;
}

void ValidarLimiteUsuario(int codigoEmpresa, const QDate &data)
{
    const QString limite = ControleUsuario().VerificarLimiteUsuarioLctoPat(codigoEmpresa, 1, data, data, false);
    if (!limite.isEmpty())
        throw EnErro(
            QStringLiteral("Data de transferência inválida pois este usuário é limitado no módulo Patrimônio.") +
            limite);
}

void ValidarPeriodoTransferencia(int codigoEmpresa, qint64 codigoPatrimonioObjCtb, const QDate &data)
{
    TnDMControleEstab &estab = ControleEstab();
    if (data < estab.AsDateTime(codigoEmpresa, 1, QStringLiteral("DataInicialExerc")) ||
        data > estab.AsDateTime(codigoEmpresa, 1, QStringLiteral("DataFinalExerc")))
        throw EnParam(QStringLiteral("pDataTransf"),
                      QStringLiteral("Data de transferência fora do exercício social da empresa!"));
    if (ControleApuracao().ProcurarApuracao(codigoEmpresa, data, true))
        throw EnParam(QStringLiteral("pDataTransf"),
                      QStringLiteral("Já foi efetuada a apuração nesse período. Exclua a "
                                     "apuração para poder movimentar o item"));
    if (!Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATRIMONIOOBJBAIXA where CODIGOEMPRESA = :E and "
                                              "CODIGOPATRIMONIOOBJCTB = :I and DATABAIXA >= :D"),
                               {codigoEmpresa, codigoPatrimonioObjCtb, data})
             .Linhas.isEmpty())
        throw EnParam(QStringLiteral("pDataTransf"),
                      QStringLiteral("Este item contém uma baixa posterior ou igual a esta "
                                     "data, impedindo assim a transferência!"));
}

QVariant InteiroOpcional(const QString &texto, const QString &parametro)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType::fromType<qint64>());
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        throw EnParam(parametro, QStringLiteral("Valor inválido: \"%1\" não é um número inteiro.").arg(t));
    return v;
}

void Confirmar(const QString &pergunta, const QString &parametro)
{
    if (Ndialogs::nMessageDlg(pergunta, TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")}) !=
        0)
        throw EnParam(parametro, CANCELADO);
}

QString DescricaoItem(int codigoEmpresa, qint64 codigoPatrimonioObjCtb)
{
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

QString DescricaoAlocacao(bool centro, int codigoEmpresa, qint64 codigo)
{
    const QString sql = centro ? QStringLiteral("select DESCRCENTROCUSTO from CENTROCUSTO where CODIGOEMPRESA = :E and "
                                                "CODIGOCENTROCUSTO = :C")
                               : QStringLiteral("select DESCRLOCALFISICO from LOCALFISICO where CODIGOEMPRESA = :E and "
                                                "CODIGOLOCALFISICO = :C");
    return Nutildb::ConsultarSQL(sql, {codigoEmpresa, codigo}).Linhas.value(0).value(0).toString();
}

void AtualizarModulos(int codigoEmpresa, bool contas)
{
    if (contas)
        for (const char *classe : {"TVexaDMPatrimonioObjCtb", "TVexaDCPatrimonioObjCtb"})
            Nutildb::AtualizarDM(QLatin1String(classe), QString(), codigoEmpresa);
    for (const char *classe : {"TVexaDMPatrimonioObjCCusto", "TVexaDCPatrimonioObjCCusto",
                               "TVexaDMPatrimonioObjLFisico", "TVexaDCPatrimonioObjLFisico"})
        Nutildb::AtualizarDM(QLatin1String(classe), QString(), codigoEmpresa);
}

} // namespace NmovimentoItem
