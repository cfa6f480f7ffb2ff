/*
 * The account-level calculator. In single-item mode, Calcular first drops items that
 * TCalculoItem::Calculavel rejects. It then computes the month from the account entry, stores the
 * rows through the base's delete-then-insert when asked, and publishes them. The insert into
 * PATRIMONIOENCCTB also carries value, quantity and the item's branch, which is read once per
 * storing run.
 */
#include "VexaDPApurarEncObjPat_U.h"

#include "NutilSQL.h"
#include "Nutilform.h"
#include "TnDeclaracaoProcesso.h"
#include "TnAcaoMenu.h"
#include "TnDMSQLDataSet.h"
#include "TnSQLDataSet.h"
#include "TnPowerParam.h"
#include "VexaEncargoItemBD.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPApurarEncObjPat);

TVexaDPApurarEncObjPat::TVexaDPApurarEncObjPat(QObject *parent)
    : TVexaDPApurarEncargoBase({.Caption = QStringLiteral("Apuração do Encargo do Patrimônio"),
                                .Acoes = Nmenu::UmaPorModulo({.Categoria = QStringLiteral("Processos"),
                                                              .Caption = QStringLiteral("Apuração do Encargo do Patrimônio"),
                                                              .Ordem = 10,
                                                              .Menu = false,
                                                              .Direito = false})},
                               parent)
{
}

TVexaDPApurarEncObjPat::~TVexaDPApurarEncObjPat() = default;

void TVexaDPApurarEncObjPat::Calcular()
{
    using VexaEncargoItemBD::TCalculoItem;
    // A rejected single item returns with FLinhas and cdsEncargo still empty, as Executar and
    // Apurar cleared them. Batch mode skips this check entirely.
    if (FEntrada.Individual && !TCalculoItem::Calculavel(FEntrada.Item))
        return;
    // Unlike the allocation levels, whose entry may be absent, this entry is used directly.
    FLinhas = VexaEncargoItem::CalcularMes(TCalculoItem().EntradaConta(FEntrada.Item));
    if (FEntrada.GravarEncargo)
        GravarEncargoBD();
    PublicarEncargos();
}

void TVexaDPApurarEncObjPat::PrepararSQLs()
{
    sdtEncInsert = std::make_unique<TnSQLDataSet>();
    sdtEncInsert->SetCommandText(
        QStringLiteral("insert into PATRIMONIOENCCTB ( CODIGOEMPRESA ,CODIGOPATRIMONIOOBJCTB ,CONTACTB ,DATAINICIAL "
                       ",DATAFINAL ,VALORENCARGO ,VALORPATRIMONIO ,QUANTIDADE ,CODIGOESTAB) values ( :pCODIGOEMPRESA "
                       ",:pCODIGOPATRIMONIOOBJCTB ,:pCONTACTB ,:pDATAINICIAL ,:pDATAFINAL ,:pVALORENCARGO "
                       ",:pVALORPATRIMONIO ,:pQuantidade ,:pCodigoEstab) "));
}

// Removes the item's account-level rows from its start date on, so the insert that follows does
// not sit beside stale months.
void TVexaDPApurarEncObjPat::ExcluirEncargoBD()
{
    const VexaEncargoItem::TItem &item = FEntrada.Item;
    VexaEncargoItemBD::ExcluirDesde(VexaEncargoItemBD::TNivel::Conta, item.CodigoEmpresa, item.DataInicial,
                                    {item.CodigoPatrimonioObjCtb});
}

void TVexaDPApurarEncObjPat::InserirEncargos()
{
    // With no rows there is neither a branch lookup nor an insert.
    if (FLinhas.empty())
        return;
    // The item's branch, read once for its rows.
    const VexaEncargoItem::TItem &item = FEntrada.Item;
    // The branch is looked up in PATRIMONIOOBJCTB by company and item code, and the same value is
    // stamped on every row of the run.
    const int estab = TnDMSQLDataSet::PegarValorCampo(
                          QStringLiteral("PATRIMONIOOBJCTB"), QStringLiteral("CodigoEstab"),
                          QStringLiteral("CodigoEmpresa = ") + Nutil::ValorParaSQL(QVariant(item.CodigoEmpresa))
                              + QStringLiteral(" and CodigoPatrimonioObjCtb = ")
                              + Nutil::ValorParaSQL(QVariant(item.CodigoPatrimonioObjCtb)))
                          .toInt();
    TnSQLDataSet &q = *sdtEncInsert;
    for (const VexaEncargoItem::TLinha &l : FLinhas) {
        // Positions 0 to 8 follow the column order of the statement prepared in PrepararSQLs.
        q.Params(0).SetAsSmallInt(l.CodigoEmpresa);
        q.Params(1).SetAsLargeInt(l.CodigoPatrimonioObjCtb);
        q.Params(2).SetAsLargeInt(l.Codigo);
        q.Params(3).SetAsDate(l.DataInicial);
        q.Params(4).SetAsDate(l.DataFinal);
        q.Params(5).SetAsFloat(l.Encargo);
        q.Params(6).SetAsFloat(l.ValorPatrimonio);
        q.Params(7).SetAsInteger(l.Quantidade);
        q.Params(8).SetAsSmallInt(estab);
        q.ExecSQL();
    }
}
