/*
 * Lists the calculated periods recorded for one company whose first day falls inside the typed
 * range, with the user and time stamp of each. Executar checks the parameters, empties the grid
 * and fills it from one query. For example, for the range 01/01/2026 to 31/12/2026, a period
 * starting 15/12/2025 is not listed even if it ends in January.
 */
#include "VexaDPConsultaPeriodoApurado_U.h"

#include "TnAction.h"

#include "EnParam.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"

#include <QKeyCombination>

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaPeriodoApurado);

TVexaDPConsultaPeriodoApurado::TVexaDPConsultaPeriodoApurado(QObject *parent)
    : TnDMPowerParamGrid(
          {.Caption = QStringLiteral("Consulta dos Períodos Apurados"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\30 Consultas"),
                      .Caption = QStringLiteral("Períodos Apurados"),
                      .Ordem = 50,
                      .Separador = true,
                      .Atalho = QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_F5).toCombined()}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa, {.Requerido = false}),
                          Nparametros::DataInicial(&FParams.pDataInicial),
                          Nparametros::DataFinal(&FParams.pDataFinal)},
           .Resultados = {{.Nome = QStringLiteral("nClientDataSet"),
                           .Colunas = {{.Nome = QStringLiteral("DataInicial"), .Tipo = ftDate,
                                        .Rotulo = QStringLiteral("Data Inicial")},
                                       {.Nome = QStringLiteral("DataFinal"), .Tipo = ftDate,
                                        .Rotulo = QStringLiteral("Data Final")},
                                       {.Nome = QStringLiteral("CodigoUsuario"), .Tipo = ftInteger,
                                        .Rotulo = QStringLiteral("Código Usuário")},
                                       {.Nome = QStringLiteral("NomeUsuario"), .Tamanho = 20,
                                        .Rotulo = QStringLiteral("Usuário")},
                                       {.Nome = QStringLiteral("DataHoraUsuario"), .Tipo = ftDateTime,
                                        .Rotulo = QStringLiteral("Data Hora"),
                                        .Formato = QStringLiteral("DD/mm/yyyy hh:mm:ss")}}}}},
          parent)
{
    // The grid is read-only output, so posted rows need no change log.
    nClientDataSet->SetLogChanges(false);
}

void TVexaDPConsultaPeriodoApurado::Executar()
{
    TnDMPowerParamGrid::Executar();
    const QDate &inicio = FParams.pDataInicial, &fim = FParams.pDataFinal;
    // These checks run before the grid is emptied, so a refused run leaves the previous result on
    // screen.
    if (FParams.pCodigoEmpresa == 0)
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("Código da empresa inválido!"));
    if (!inicio.isValid())
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("Data inicial inválida!"));
    if (!fim.isValid())
        throw EnParam(QStringLiteral("pDataFinal"), QStringLiteral("Data final inválida!"));
    if (inicio > fim)
        throw EnParam(QStringLiteral("pDataFinal"), QStringLiteral("A data inicial não pode ser posterior a final."));
    TnClientDataSet *ds = nClientDataSet;
    if (ds->Active())
        ds->EmptyDataSet();
    // Periods are chosen by their first day only.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select P.DATAINICIAL, P.DATAFINAL, P.CODIGOUSUARIO, P.DATAHORAUSUARIO, U.NOMEUSUARIO from "
                       "PERIODOAPURADOPAT P left join USUARIO U on P.CODIGOUSUARIO = U.CODIGOUSUARIO where "
                       "P.CODIGOEMPRESA = :E and P.DATAINICIAL between :I and :F order by P.DATAINICIAL"),
        {FParams.pCodigoEmpresa, inicio, fim});
    // The left join keeps periods whose user has no matching row. Their name arrives empty and is
    // shown as "Desconhecido".
    for (const QVariantList &l : r.Linhas) {
        ds->Append();
        ds->FieldByName(QStringLiteral("DataInicial"))->SetValue(l.value(0));
        ds->FieldByName(QStringLiteral("DataFinal"))->SetValue(l.value(1));
        ds->FieldByName(QStringLiteral("CodigoUsuario"))->SetValue(l.value(2));
        ds->FieldByName(QStringLiteral("DataHoraUsuario"))->SetValue(l.value(3));
        QString nome = l.value(4).toString();
        if (nome.isEmpty())
            nome = QStringLiteral("Desconhecido");
        // The name, whether read or the fallback, goes through Nutil::Capitalize before it is
        // shown.
        ds->FieldByName(QStringLiteral("NomeUsuario"))->SetAsString(Nutil::Capitalize(nome));
        ds->Post();
    }
    // The cursor is placed on the earliest period, because the query sorts by first day.
    ds->First();
}
