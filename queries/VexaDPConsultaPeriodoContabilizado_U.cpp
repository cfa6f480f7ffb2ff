/*
 * Registers the posted-periods query and builds its parameters and its single grid. The parameters
 * are company, a required branch, and a first and last month. Executar empties the grid and runs
 * the base step. It then fills the grid from patperiodocontabilizado with the periods of that
 * company and branch whose first day lies between the first month's first day and the last month's
 * last day, ordered by first day. A left join to usuario keeps a period with no matching user,
 * whose user name is then empty.
 */
#include "VexaDPConsultaPeriodoContabilizado_U.h"

#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TnClientDataSet.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaPeriodoContabilizado);

TVexaDPConsultaPeriodoContabilizado::TVexaDPConsultaPeriodoContabilizado(QObject *parent)
    : TnDMPowerParamGrid(
          {.Caption = QStringLiteral("Períodos Contabilizados"),
           .Acoes = {{.Categoria = QStringLiteral("40 Consultas"),
                      .Caption = QStringLiteral("Períodos Contabilizados"),
                      .Ordem = 130}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                          Nparametros::Codigo(&FParams.pCodigoEstab, {.Alias = QStringLiteral("pCodigoEstab"),
                                                                      .Requerido = true,
                                                                      .Dicionario = QStringLiteral("CODIGOESTAB")}),
                          Nparametros::MesAno(&FParams.pPeriodoInicial, {.Alias = QStringLiteral("pPeriodoInicial"),
                                                                         .Caption = QStringLiteral("Periodo Inicial")}),
                          Nparametros::MesAno(&FParams.pPeriodoFinal, {.Alias = QStringLiteral("pPeriodoFinal"),
                                                                       .Caption = QStringLiteral("Periodo Final")})},
           .Resultados =
               {{.Nome = QStringLiteral("nClientDataSet"),
                 .Colunas =
                     {{.Nome = QStringLiteral("CodigoEstab"), .Tipo = ftInteger, .Visivel = false},
                      {.Nome = QStringLiteral("DataInicial"), .Tipo = ftDate, .Rotulo = QStringLiteral("Data Inicial")},
                      {.Nome = QStringLiteral("DataFinal"), .Tipo = ftDate, .Rotulo = QStringLiteral("Data Final")},
                      {.Nome = QStringLiteral("NomeUsuario"), .Tamanho = 20, .Rotulo = QStringLiteral("Usuário")},
                      {.Nome = QStringLiteral("DataHora"),
                       .Tipo = ftDateTime,
                       .Rotulo = QStringLiteral("Data Hora"),
                       .Formato = QStringLiteral("DD/mm/yyyy hh:mm:ss")}}}}},
          parent)
{
    // The grid is only emptied and refilled by Executar and read by the user, so it keeps no
    // change log.
    nClientDataSet->SetLogChanges(false);
}

// The month parameter holds the first day of its month, so the range must end on that month's last
// day. For example, 2025-03-01 gives 2025-03-31, so a period starting on the 31st still falls
// inside the between.
QDate TVexaDPConsultaPeriodoContabilizado::DataFinal() const
{
    return Nutil::EndOfTheMonth(FParams.pPeriodoFinal);
}

void TVexaDPConsultaPeriodoContabilizado::Executar()
{
    // Emptied before anything else, so rows of the previous run are gone even when the base step
    // or the query throws.
    nClientDataSet->EmptyDataSet();
    TnDMPowerParamGrid::Executar();
    // The four values bind by position to :pcodigoempresa, :pCodigoEstab, :pDataInicial and
    // :pDataFinal, with the end widened to the month's last day.
    PreencherResultado(
        nClientDataSet,
        Nutildb::ConsultarSQL(
            QStringLiteral("select P.DATAINICIAL , P.DATAFINAL , U.NOMEUSUARIO , P.DATAHORAUSUARIO AS DATAHORA from "
                           "patperiodocontabilizado P left join usuario U on P.CODIGOUSUARIO = U.CODIGOUSUARIO where "
                           "p.codigoempresa = :pcodigoempresa and P.CODIGOESTAB = :pCodigoEstab and P.DATAINICIAL "
                           "between :pDataInicial and :pDataFinal  order by P.DATAINICIAL "),
            {FParams.pCodigoEmpresa, FParams.pCodigoEstab, FParams.pPeriodoInicial, DataFinal()}));
    // Leaves the grid on the earliest period.
    nClientDataSet->First();
}
