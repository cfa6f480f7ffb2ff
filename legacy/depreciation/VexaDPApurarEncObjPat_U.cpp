#include "VexaDPApurarEncObjPat_U.h"

#include "NutilSQL.h"
#include "Nutilform.h"
#include "TVexaDMControleContaCtb.h"
#include "TnAcaoMenu.h"
#include "TnDMControleEstab.h"
#include "TnDMSQLDataSet.h"
#include "TnSQLDataSet.h"
#include "TnPowerParam.h"
#include "VexaEncargoItemBD.h"

#include <utility>

VEXA_REGISTRAR_CLASSE(TVexaDPApurarEncObjPat);

TVexaDPApurarEncObjPat::TVexaDPApurarEncObjPat(QObject *parent) : TVexaDPApurarEncargoBase(parent)
{
    npqPowerParam->Caption = QStringLiteral("Apuração do Encargo do Patrimônio");
}

TVexaDPApurarEncObjPat::~TVexaDPApurarEncObjPat() = default;

void TVexaDPApurarEncObjPat::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                              const TnConjuntoModulos &modulos) const
{
    TVexaDPApurarEncargoBase::GerarPrincAction(lista, onExecute, modulos);
    Nmenu::AdicionarAcoes(lista, this, onExecute, modulos,
                          Nmenu::UmaPorModulo({.Categoria = QStringLiteral("Processos"),
                                               .Caption = QStringLiteral("Apuração do Encargo do Patrimônio"),
                                               .Ordem = 10,
                                               .Menu = false,
                                               .Direito = false}));
}

void TVexaDPApurarEncObjPat::Executar()
{
    TVexaDPApurarEncargoBase::Executar();
    if (!ValidarObjeto())
        return;
    EstruturarCalculo();
    CalcularEncargo();
    if (FGravarEncargo)
        GravarEncargoBD();
    PublicarEncargos();
}

bool TVexaDPApurarEncObjPat::ValidarObjeto()
{
    return !FIndividual || (ValidarContaCtb() && ValidarDataExerc());
}

bool TVexaDPApurarEncObjPat::ValidarContaCtb()
{
    return ControleContaCtb().AsInteger(FItem.CodigoEmpresa, FItem.ContaCtb, QStringLiteral("TipoEncargo")) != 1;
}

bool TVexaDPApurarEncObjPat::ValidarDataExerc()
{
    return !(FItem.DataInicial
             < ControleEstab().AsDateTime(FItem.CodigoEmpresa, 0, QStringLiteral("DATAINICIALEXERC")));
}

void TVexaDPApurarEncObjPat::PrecarregarItem(int empresa, qint64 item, QDate inicio, QDate fim)
{
    FPrecarga = {};
    if (item == 0)
        return;
    FPrecarga.Selecao = {empresa, inicio, fim, item};
    VexaEncargoItemBD::TBaixasEPercentuais lido = VexaEncargoItemBD::BaixasEPercentuais(FPrecarga.Selecao);
    FPrecarga.Baixas = std::move(lido.Baixas);
    FPrecarga.Percentuais = std::move(lido.Percentuais);
}

void TVexaDPApurarEncObjPat::EstruturarCalculo()
{
    const VexaEncargoItemBD::TSelecao s{FItem.CodigoEmpresa, FItem.DataInicial, FItem.DataFinal,
                                        FItem.CodigoPatrimonioObjCtb};
    const VexaEncargoItemBD::TSelecao &p = FPrecarga.Selecao;
    std::vector<VexaEncargoItem::TBaixa> baixas;
    if (p.Item != 0 && p.Item == s.Item && p.Empresa == s.Empresa && p.Inicio <= s.Inicio && s.Fim <= p.Fim) {
        // The rows the period's own reads would give, in the same order.
        for (const VexaEncargoItem::TBaixa &b : FPrecarga.Baixas)
            if (b.Data >= s.Inicio && b.Data <= s.Fim)
                baixas.push_back(b);
        FPercentuais.clear();
        for (const VexaEncargoItem::TPercentual &x : FPrecarga.Percentuais)
            if ((s.Inicio >= x.DataInicial && s.Inicio <= x.DataFinal)
                || (x.DataInicial >= s.Inicio && x.DataInicial <= s.Fim))
                FPercentuais.push_back(x);
    } else {
        baixas = VexaEncargoItemBD::Baixas(s).value(FItem.CodigoPatrimonioObjCtb);
        CarregarPercentual();
    }
    const double limite = ControleContaCtb().AsFloat(FItem.CodigoEmpresa, FItem.ContaCtb, QStringLiteral("LimiteEncargo"));
    FLinhas = VexaEncargoItem::LinhasConta(FItem, limite, baixas, FPercentuais);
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

void TVexaDPApurarEncObjPat::ExcluirEncargoBD()
{
    VexaEncargoItemBD::ExcluirDesde(VexaEncargoItemBD::TNivel::Conta, FItem.CodigoEmpresa, FItem.DataInicial,
                                    {FItem.CodigoPatrimonioObjCtb});
}

void TVexaDPApurarEncObjPat::InserirEncargos()
{
    if (FLinhas.empty())
        return;
    // The item's branch, read once for its rows.
    const int estab = TnDMSQLDataSet::PegarValorCampo(
                          QStringLiteral("PATRIMONIOOBJCTB"), QStringLiteral("CodigoEstab"),
                          QStringLiteral("CodigoEmpresa = ") + Nutil::ValorParaSQL(QVariant(FItem.CodigoEmpresa))
                              + QStringLiteral(" and CodigoPatrimonioObjCtb = ")
                              + Nutil::ValorParaSQL(QVariant(FItem.CodigoPatrimonioObjCtb)))
                          .toInt();
    TnSQLDataSet &q = *sdtEncInsert;
    for (const VexaEncargoItem::TLinha &l : FLinhas) {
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
