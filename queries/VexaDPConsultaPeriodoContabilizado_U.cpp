#include "VexaDPConsultaPeriodoContabilizado_U.h"

#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "Nutilform.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnParametro.h"
#include "TnPowerParam.h"

VEXA_REGISTRAR_CLASSE(TVexaDPConsultaPeriodoContabilizado);

const QList<TnParametro> &TVexaDPConsultaPeriodoContabilizado::Parametros()
{
    static const QList<TnParametro> parametros = {
        {.Alias = QStringLiteral("pCodigoEmpresa"),
         .Tipo = TnTipoParam::Lookup,
         .Requerido = true,
         .Dicionario = QStringLiteral("CODIGOEMPRESA")},
        {.Alias = QStringLiteral("pCodigoEstab"),
         .Tipo = TnTipoParam::Lookup,
         .Requerido = true,
         .Dicionario = QStringLiteral("CODIGOESTAB")},
        {.Alias = QStringLiteral("pPeriodoInicial"),
         .Caption = QStringLiteral("Periodo Inicial"),
         .Tipo = TnTipoParam::MesAno,
         .Requerido = true,
         .Dicionario = QStringLiteral("DICDATAMESANO")},
        {.Alias = QStringLiteral("pPeriodoFinal"),
         .Caption = QStringLiteral("Periodo Final"),
         .Tipo = TnTipoParam::MesAno,
         .Requerido = true,
         .Dicionario = QStringLiteral("DICDATAMESANO")},
    };
    return parametros;
}

TVexaDPConsultaPeriodoContabilizado::TVexaDPConsultaPeriodoContabilizado(QObject *parent) : TnDMPowerParamGrid(parent)
{
    npqPowerParam->Caption = QStringLiteral("Períodos Contabilizados");
    Nparametros::Declarar(*npqPowerParam, Parametros());
    nClientDataSet->AddField(QStringLiteral("CodigoEstab"), ftInteger)->Visible = false;
    nClientDataSet->AddField(QStringLiteral("DataInicial"), ftDate)->SetDisplayLabel(QStringLiteral("Data Inicial"));
    nClientDataSet->AddField(QStringLiteral("DataFinal"), ftDate)->SetDisplayLabel(QStringLiteral("Data Final"));
    nClientDataSet->AddField(QStringLiteral("NomeUsuario"), ftString, 20)->SetDisplayLabel(QStringLiteral("Usuário"));
    TnField *dataHora = nClientDataSet->AddField(QStringLiteral("DataHora"), ftDateTime);
    dataHora->SetDisplayLabel(QStringLiteral("Data Hora"));
    dataHora->DisplayFormat = QStringLiteral("DD/mm/yyyy hh:mm:ss");
    nClientDataSet->SetLogChanges(false);
    nClientDataSet->CreateDataSet();
}

void TVexaDPConsultaPeriodoContabilizado::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                           const TnConjuntoModulos &modulos) const
{
    TnDMPowerParamGrid::GerarPrincAction(lista, onExecute, modulos);
    Nmenu::AdicionarAcoes(lista, this, onExecute, modulos,
                          {{.Categoria = QStringLiteral("40 Consultas"),
                            .Caption = QStringLiteral("Períodos Contabilizados"),
                            .Ordem = 130}});
}

int TVexaDPConsultaPeriodoContabilizado::CodigoEmpresa() const
{
    return int(Nutil::StrToIntDef(Param(QStringLiteral("pCodigoEmpresa"))->AsString().trimmed(), 0));
}

int TVexaDPConsultaPeriodoContabilizado::CodigoEstab() const
{
    return int(Nutil::StrToIntDef(Param(QStringLiteral("pCodigoEstab"))->AsString().trimmed(), 0));
}

QDate TVexaDPConsultaPeriodoContabilizado::DataInicial() const
{
    return Param(QStringLiteral("pPeriodoInicial"))->AsDate();
}

QDate TVexaDPConsultaPeriodoContabilizado::DataFinal() const
{
    const QDate d = Param(QStringLiteral("pPeriodoFinal"))->AsDate();
    return d.isValid() ? Nutil::EndOfTheMonth(d) : d;
}

void TVexaDPConsultaPeriodoContabilizado::Executar()
{
    nClientDataSet->EmptyDataSet();
    TnDMPowerParamGrid::Executar();
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select P.DATAINICIAL , P.DATAFINAL , U.NOMEUSUARIO , P.DATAHORAUSUARIO from "
                       "patperiodocontabilizado P left join usuario U on P.CODIGOUSUARIO = U.CODIGOUSUARIO where "
                       "p.codigoempresa = :pcodigoempresa and P.CODIGOESTAB = :pCodigoEstab and P.DATAINICIAL between "
                       ":pDataInicial and :pDataFinal  order by P.DATAINICIAL "),
        {CodigoEmpresa(), CodigoEstab(), DataInicial(), DataFinal()});
    for (const QVariantList &l : r.Linhas) {
        nClientDataSet->Append();
        nClientDataSet->FieldByName(QStringLiteral("DataInicial"))->SetValue(l[0]);
        nClientDataSet->FieldByName(QStringLiteral("DataFinal"))->SetValue(l[1]);
        nClientDataSet->FieldByName(QStringLiteral("DataHora"))->SetValue(l[3]);
        nClientDataSet->FieldByName(QStringLiteral("NomeUsuario"))->SetValue(l[2]);
        nClientDataSet->Post();
    }
    nClientDataSet->First();
}
