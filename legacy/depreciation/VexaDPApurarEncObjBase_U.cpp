/*
 * A shared calculator for the cost-centre and location levels, which differ only by the level
 * passed in. Calcular asks TCalculoItem for the level's allocation entry for the item and turns it
 * into the month's rows. When writing is asked, it replaces the stored rows from the item's start
 * date on. It publishes the rows whenever an entry exists. The insert is built from the level's
 * table names and prepared once, at module creation.
 */
#include "VexaDPApurarEncObjBase_U.h"

#include "EnErro.h"
#include "Nutildb.h"
#include "TnAcaoMenu.h"
#include "TnDeclaracaoProcesso.h"
#include "TnPowerParam.h"
#include "TnSQLDataSet.h"

using VexaEncargoItemBD::TNivel;

TVexaDPApurarEncObjBase::TVexaDPApurarEncObjBase(TNivel nivel, const QString &caption, QObject *parent)
    : TVexaDPApurarEncargoBase({.Caption = caption,
                                .Acoes = {{.Categoria = QStringLiteral("Processos"),
                                           .Caption = caption,
                                           .Ordem = 10,
                                           .Menu = false,
                                           .Direito = false}}},
                               parent),
      FNivel(nivel)
{
}

TVexaDPApurarEncObjBase::~TVexaDPApurarEncObjBase() = default;

QString TVexaDPApurarEncObjBase::GetSQL_Insert() const
{
    // The level's tables shape the statement. A dimension column X gives column X and parameter
    // :pX, placed third, which is the position InserirEncargos fills.
    const VexaEncargoItemBD::TTabelas &t = VexaEncargoItemBD::Tabelas(FNivel);
    return QStringLiteral("insert into ") + t.Encargo + QStringLiteral(" ( CODIGOEMPRESA ,CODIGOPATRIMONIOOBJCTB ,")
         + t.Dimensao + QStringLiteral(" ,DATAINICIAL ,DATAFINAL ,CONTACTB ,VALORENCARGO) values ( :pCODIGOEMPRESA "
                                       ",:pCODIGOPATRIMONIOOBJCTB ,:p")
         + t.Dimensao + QStringLiteral(" ,:pDATAINICIAL ,:pDATAFINAL ,:pCONTACTB ,:pVALORENCARGO) ");
}

void TVexaDPApurarEncObjBase::Calcular()
{
    const std::optional<VexaEncargoItem::TEntradaAlocacao> entrada =
        VexaEncargoItemBD::TCalculoItem().EntradaAlocacao(FNivel, FEntrada.Item);
    if (!entrada)
        return;   // no account-level charge in the period: the item keeps its rows
    FLinhas = VexaEncargoItem::CalcularMes(*entrada);
    // Delete comes before insert, so rerunning a month replaces the item's rows instead of
    // doubling them.
    if (FEntrada.GravarEncargo) {
        ExcluirEncargoBD();
        InserirEncargos();
    }
    // The rows are published even when nothing is stored, so a run without writing still shows
    // them.
    PublicarEncargos();
}

void TVexaDPApurarEncObjBase::PrepararSQLs()
{
    // Called once from DataModuleCreate, so every later run reuses this prepared statement.
    sdtEncInsert = std::make_unique<TnSQLDataSet>();
    sdtEncInsert->SetCommandText(GetSQL_Insert());
}

void TVexaDPApurarEncObjBase::ExcluirEncargoBD()
{
    const VexaEncargoItem::TItem &item = FEntrada.Item;
    VexaEncargoItemBD::ExcluirDesde(FNivel, item.CodigoEmpresa, item.DataInicial, {item.CodigoPatrimonioObjCtb});
}

void TVexaDPApurarEncObjBase::InserirEncargos()
{
    TnSQLDataSet &q = *sdtEncInsert;
    for (const VexaEncargoItem::TLinha &l : FLinhas) {
        // Rows with company 0 are not stored, although PublicarEncargos still puts them into
        // cdsEncargo.
        if (l.CodigoEmpresa == 0)
            continue;
        // Positions 0 to 6 follow the column order built by GetSQL_Insert.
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
