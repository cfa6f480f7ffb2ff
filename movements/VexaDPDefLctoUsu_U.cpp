#include "VexaDPDefLctoUsu_U.h"

#include "EnErro.h"
#include "Kxconsts.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "TResultadoSQL.h"
#include "TnAcaoMenu.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPDefLctoUsu, TVexaDPDefLctoUsu::TParams);

const QList<TnParametro> &TVexaDPDefLctoUsu::Parametros()
{
    static const QList<TnParametro> parametros = {
        {.Alias = QStringLiteral("pCodigoEmpresa"),
         .Tipo = TnTipoParam::Lookup,
         .Requerido = true,
         .Dicionario = QStringLiteral("CODIGOEMPRESA"),
         .CampoLookup = QStringLiteral("CodigoEmpresa"),
         .MultiplaSelecao = true},
        {.Alias = QStringLiteral("pDataInicial"),
         .Caption = QStringLiteral("Data Inicial"),
         .Tipo = TnTipoParam::Data,
         .Requerido = true},
        {.Alias = QStringLiteral("pDataFinal"),
         .Caption = QStringLiteral("Data Final"),
         .Tipo = TnTipoParam::Data,
         .Requerido = true},
    };
    return parametros;
}

TVexaDPDefLctoUsu::TParams::TParams()
{
    Membro(QStringLiteral("pCodigoEmpresa"), pCodigoEmpresa);
    Membro(QStringLiteral("pDataInicial"), pDataInicial);
    Membro(QStringLiteral("pDataFinal"), pDataFinal);
}

TVexaDPDefLctoUsu::TVexaDPDefLctoUsu(QObject *parent) : TnDMPowerParam(parent)
{
    npqPowerParam->Caption = QStringLiteral("Definir Limites de Lançamentos para Usuários");
    Nparametros::Declarar(*npqPowerParam, Parametros());
}

void TVexaDPDefLctoUsu::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                         const TnConjuntoModulos &modulos) const
{
    TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
    Nmenu::AdicionarAcoes(lista, this, onExecute, modulos,
                          {{.Categoria = QStringLiteral("60 Configurações"),
                            .Caption = QStringLiteral("Definir Limites de Lançamentos para Usuários"),
                            .Ordem = 30,
                            .Imagem = 143}});
}

void TVexaDPDefLctoUsu::DepoisConfigurar(QObject *form)
{
    GetMsgTreeLista()->SetMsgExibir(true);
    TnDMPowerParam::DepoisConfigurar(form);
}

void TVexaDPDefLctoUsu::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    FParams.MapearParams(npqPowerParam);
}

void TVexaDPDefLctoUsu::Executar()
{
    TnDMPowerParam::Executar();
    const QDate inicio = FParams.pDataInicial;
    const QDate fim = FParams.pDataFinal;
    // A date that is not one reads as the zero date.
    if (fim <= inicio || Nutil::EhDataZero(inicio))
        throw EnErro(QStringLiteral("Datas inválidas"));
    const QString filtro = Nutilinclusao::FilterInterval(QStringLiteral("E.CODIGOEMPRESA"),
                                                         FParams.pCodigoEmpresa.trimmed(), Nutilinclusao::SemConector);
    const TResultadoSQL empresas = Nutildb::ConsultarSQL(
        QStringLiteral("select E.CODIGOEMPRESA, E.NOMEEMPRESA, CE.DATAINICIALEXERC, CE.DATAFINALEXERC from EMPRESA E "
                       "left outer join CFGEMPRESAPAT CE on E.CODIGOEMPRESA = CE.CODIGOEMPRESA where ")
        + filtro + QStringLiteral(" order by E.CODIGOEMPRESA"));
    if (empresas.Linhas.isEmpty())
        return;
    TnMsgTreeLista *mensagens = GetMsgTreeLista();
    for (const QVariantList &e : empresas.Linhas) {
        const QStringList empresa{e[0].toString(), e[1].toString()};
        const QDate inicioExercicio = e[2].toDate();
        if (e[2].isNull() || !inicioExercicio.isValid()) {
            mensagens->MsgTree(ntMsgInconsistencia, Kxconsts::Formatar(Kxconsts::LanzaSDefLimitesEmpNaoConfigurada(), empresa));
        } else if (inicio >= inicioExercicio && fim <= e[3].toDate()) {
            Nutildb::ExecutarSQLDireto(QStringLiteral("update CFGEMPRESAPAT set DATAINICIALLCTOUSU = :INICIO, "
                                                      "DATAFINALLCTOUSU = :FIM where CODIGOEMPRESA = :EMPRESA"),
                                       QVariantMap{{QStringLiteral("INICIO"), inicio},
                                                   {QStringLiteral("FIM"), fim},
                                                   {QStringLiteral("EMPRESA"), e[0]}});
        } else {
            mensagens->MsgTree(ntMsgInconsistencia, Kxconsts::Formatar(Kxconsts::LanzaSDefLimitesDatasForaintervalo(), empresa));
        }
    }
    mensagens->MsgTree(ntMsgInformacao, QStringLiteral("Operação concluída!"));
}
