#include "VexaDPApurarEncObjBase_U.h"

#include "EnErro.h"
#include "Nutildb.h"
#include "TnAcaoMenu.h"
#include "TnPowerParam.h"
#include "TnSQLDataSet.h"

using VexaEncargoItemBD::TNivel;

TVexaDPApurarEncObjBase::TVexaDPApurarEncObjBase(TNivel nivel, QObject *parent)
    : TVexaDPApurarEncargoBase(parent), FNivel(nivel)
{
    npqPowerParam->Caption = nivel == TNivel::CentroCusto
                               ? QStringLiteral("Apuração do Encargo do Patrimônio - Centro de Custo")
                               : QStringLiteral("Apuração do Encargo do Patrimônio - Local Físico");
}

TVexaDPApurarEncObjBase::~TVexaDPApurarEncObjBase() = default;

void TVexaDPApurarEncObjBase::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                               const TnConjuntoModulos &modulos) const
{
    TVexaDPApurarEncargoBase::GerarPrincAction(lista, onExecute, modulos);
    Nmenu::AdicionarAcoes(lista, this, onExecute, modulos,
                          {{.Categoria = QStringLiteral("Processos"),
                            .Caption = npqPowerParam->Caption,
                            .Ordem = 10,
                            .Menu = false,
                            .Direito = false}});
}

QString TVexaDPApurarEncObjBase::GetSQL_Insert() const
{
    const VexaEncargoItemBD::TTabelas &t = VexaEncargoItemBD::Tabelas(FNivel);
    return QStringLiteral("insert into ") + t.Encargo + QStringLiteral(" ( CODIGOEMPRESA ,CODIGOPATRIMONIOOBJCTB ,")
         + t.Dimensao + QStringLiteral(" ,DATAINICIAL ,DATAFINAL ,CONTACTB ,VALORENCARGO) values ( :pCODIGOEMPRESA "
                                       ",:pCODIGOPATRIMONIOOBJCTB ,:p")
         + t.Dimensao + QStringLiteral(" ,:pDATAINICIAL ,:pDATAFINAL ,:pCONTACTB ,:pVALORENCARGO) ");
}

void TVexaDPApurarEncObjBase::Executar()
{
    TVexaDPApurarEncargoBase::Executar();
    const std::optional<VexaEncargoItem::TEntradaAlocacao> entrada =
        VexaEncargoItemBD::TCalculoItem().EntradaAlocacao(FNivel, FItem);
    if (!entrada)
        return;   // no account-level charge in the period: the item keeps its rows
    FLinhas = VexaEncargoItem::CalcularMes(*entrada);
    if (FGravarEncargo) {
        ExcluirEncargoBD();
        InserirEncargos();
    }
    PublicarEncargos();
}

void TVexaDPApurarEncObjBase::PrepararSQLs()
{
    sdtEncInsert = std::make_unique<TnSQLDataSet>();
    sdtEncInsert->SetCommandText(GetSQL_Insert());
}

void TVexaDPApurarEncObjBase::ExcluirEncargoBD()
{
    VexaEncargoItemBD::ExcluirDesde(FNivel, FItem.CodigoEmpresa, FItem.DataInicial, {FItem.CodigoPatrimonioObjCtb});
}

void TVexaDPApurarEncObjBase::InserirEncargos()
{
    TnSQLDataSet &q = *sdtEncInsert;
    for (const VexaEncargoItem::TLinha &l : FLinhas) {
        if (l.CodigoEmpresa == 0)
            continue;
        q.Params(0).SetAsSmallInt(l.CodigoEmpresa);
        q.Params(1).SetAsFloat(double(l.CodigoPatrimonioObjCtb));
        q.Params(2).SetAsFloat(double(l.Codigo));
        q.Params(3).SetAsDate(l.DataInicial);
        q.Params(4).SetAsDate(l.DataFinal);
        q.Params(5).SetAsFloat(double(l.ContaCtb));
        q.Params(6).SetAsFloat(l.Encargo);
        try {
            q.ExecSQL();
        } catch (const EnErro &e) {
            // The statement and its values go with the error.
            throw EnErro(e.Mensagem() + q.CommandText() + Nutildb::GetParamNomesValues(q));
        }
    }
}
