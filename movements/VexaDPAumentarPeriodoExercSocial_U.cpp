/*
 * Registers a process that takes a set of company codes and a date, and sets that date as the end
 * of the fiscal year for those companies in one direct update. The company set becomes an interval
 * filter on CODIGOEMPRESA. A second condition, DATAFINALEXERC < :DATA, leaves alone any company
 * whose year already ends on or after the date. The number of changed rows is reported as a
 * confirmation in the message tree.
 */
#include "VexaDPAumentarPeriodoExercSocial_U.h"

#include "EnParam.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "TnAcaoMenu.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPAumentarPeriodoExercSocial);

TVexaDPAumentarPeriodoExercSocial::TVexaDPAumentarPeriodoExercSocial(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Aumentar Exercício Social das Empresas"),
           .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\60 Exercício Social"),
                      .Caption = QStringLiteral("Aumentar Exercício Social das Empresas"),
                      .Ordem = 10}},
           .Parametros = {Nparametros::Empresas(&FParams.pCodigoEmpresa,
                                                {.Requerido = true,
                                                 .Dica = QStringLiteral("Informe as empresas para filtro no atualizar"),
                                                 .CampoLookup = QStringLiteral("CodigoEmpresa")}),
                          Nparametros::DataFinal(&FParams.pDataFinal,
                                                 {.Caption = QStringLiteral("Data Final Novo Exercício Social"),
                                                  .Dica = QStringLiteral("Informe a nova data para o limite do exercício social das empresas"),
                                                  .Invalido = QStringLiteral("A nova data para o exercício social das empresas é inválida!")})},
           .ExibirMensagens = true},
          parent)
{
}

void TVexaDPAumentarPeriodoExercSocial::Executar()
{
    TnDMPowerParam::Executar();
    const QDate data = FParams.pDataFinal;
    // A null or zero date raises EnParam against pDataFinal before the update is built, so no row
    // is written.
    if (!data.isValid() || Nutil::EhDataZero(data))
        throw EnParam(QStringLiteral("pDataFinal"),
                      QStringLiteral("A nova data para o exercício social das empresas é inválida!"));
    // One :DATA binding serves both the new value and the comparison. A company whose year ends
    // before the date is moved and counted. One whose year ends on the date itself is neither
    // changed nor counted. The trimmed company text goes to FilterInterval with SemConector, so
    // the interval expression follows the where directly.
    const qint64 alteradas = Nutildb::ExecutarSQLDireto(
        QStringLiteral("update CFGEMPRESAPAT set DATAFINALEXERC = :DATA where ")
            + Nutilinclusao::FilterInterval(QStringLiteral("CODIGOEMPRESA"), FParams.pCodigoEmpresa.trimmed(),
                                            Nutilinclusao::SemConector)
            + QStringLiteral(" and DATAFINALEXERC < :DATA"),
        QVariantMap{{QStringLiteral("DATA"), data}});
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Foram alterardas ") + QString::number(alteradas)
                                                     + QStringLiteral(" empresas"));
}
