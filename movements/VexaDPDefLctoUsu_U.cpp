/*
 * For each company in the typed code range, reads its fiscal year from CFGEMPRESAPAT and writes
 * the typed posting window there when the window fits inside that year. Otherwise it adds an
 * inconsistency line to the message tree, which DepoisConfigurar makes visible. Executar refuses
 * bad dates before it reads any company, and closes with a completion message once at least one
 * company has matched.
 */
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

VEXA_REGISTRAR_PROCESSO(TVexaDPDefLctoUsu);

TVexaDPDefLctoUsu::TVexaDPDefLctoUsu(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Definir Limites de Lançamentos para Usuários"),
                      .Acoes = {{.Categoria = QStringLiteral("60 Configurações"),
                                 .Caption = QStringLiteral("Definir Limites de Lançamentos para Usuários"),
                                 .Ordem = 30,
                                 .Imagem = 143}},
                      .Parametros = {Nparametros::Empresas(&FParams.pCodigoEmpresa,
                                                           {.Requerido = true,
                                                            .CampoLookup = QStringLiteral("CodigoEmpresa")}),
                                     Nparametros::DataInicial(&FParams.pDataInicial,
                                                              {.Invalido = QStringLiteral("Datas inválidas")}),
                                     Nparametros::DataFinal(&FParams.pDataFinal,
                                                            {.Invalido = QStringLiteral("Datas inválidas")})}},
                     parent)
{
}

void TVexaDPDefLctoUsu::DepoisConfigurar(QObject *form)
{
    // Message display is switched on before the base configuration runs, so the per-company
    // inconsistencies and the closing message reach the user.
    GetMsgTreeLista()->SetMsgExibir(true);
    TnDMPowerParam::DepoisConfigurar(form);
}

void TVexaDPDefLctoUsu::Executar()
{
    TnDMPowerParam::Executar();
    const QDate inicio = FParams.pDataInicial;
    const QDate fim = FParams.pDataFinal;
    // Equal dates are refused too: the first date must be strictly earlier than the last.
    if (fim <= inicio)
        throw EnErro(QStringLiteral("Datas inválidas"));
    // SemConector leaves the filter without a leading connector, so it can follow the bare where
    // directly.
    const QString filtro = Nutilinclusao::FilterInterval(QStringLiteral("E.CODIGOEMPRESA"),
                                                         FParams.pCodigoEmpresa.trimmed(), Nutilinclusao::SemConector);
    // The left outer join keeps companies that have no CFGEMPRESAPAT row; their fiscal-year
    // columns come back null and fall into the first branch below.
    const TResultadoSQL empresas = Nutildb::ConsultarSQL(
        QStringLiteral("select E.CODIGOEMPRESA, E.NOMEEMPRESA, CE.DATAINICIALEXERC, CE.DATAFINALEXERC from EMPRESA E "
                       "left outer join CFGEMPRESAPAT CE on E.CODIGOEMPRESA = CE.CODIGOEMPRESA where ")
        + filtro + QStringLiteral(" order by E.CODIGOEMPRESA"));
    // When no company matches, the run ends without the closing message.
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
