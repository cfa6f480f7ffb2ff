#pragma once
// Asset merge: the data of the new asset on the panel, the source assets listed
// on the tab "Seleção Bens", and the save joining them into the new asset in one
// transaction (VexaAglutinacao). Interactive: under the job executor it checks
// its panel and refuses.

#include "TDPParam.h"
#include "TnDMPowerParamTab.h"

#include <QDate>
#include <vector>

class TnClientDataSet;
class TnDMClientDataSet;
struct TDadosAglutinacao;
struct TnParametro;

class TVexaDPAglutinarBem : public TnDMPowerParamTab
{
    Q_OBJECT
public:
    explicit TVexaDPAglutinarBem(QObject *parent = nullptr);
    ~TVexaDPAglutinarBem() override;

    static const QList<TnParametro> &Parametros();
    struct TParams : TDPParam {
        QString pCodigoEmpresa;
        QDate pDataAglutinacao;
        QString pCodigoEstab;
        QString pContaContabil;
        QString pCentroCusto;
        QString pLocalFisico;
        QString pTipoDaconCredito;
        QString pNumeroChapeira;
        QDate pDataGarantia;
        QString pIdentificacaoBem;
        QString pOrigemBem;
        QString pUtilizacaoBem;
        QString pCDSITUATRIBUTPIS;
        QString pCDSITUATRIBUTCOFINS;
        QString pDescrisao;
        TParams();
    };

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    QString PegarVerificaSelecao() const override;
    void ValidarDado() override;
    void Executar() override;
    void DepoisConfigurar(QObject *form) override;
    void actGravarExecute(TnAction *sender) override;
    void actCancelarExecute(TnAction *sender) override;
    void DataModuleCreate() override;
    void npqPowerParamParamChange(TnPowerParam *sender, TnPowerParamItem *item) override;

    // The source list (the tab "Seleção Bens").
    TnClientDataSet *cdsBemAglutinacao() const { return nClientDataSet; }
    // The CST pickers of the panel.
    void CdSituacaoPISClick();
    void CdSituacaoCOFINSClick();
    qint64 CodigoBemAglutinado() const { return FCodigoBemAglutinado; }

private:
    void cdsBemAglutinacaoBeforePost(TnClientDataSet *ds);
    void VerificaEstabelecimentoBem(TnClientDataSet *ds);
    void ValidarInformacoesAglutinacao();
    std::vector<qint64> Fontes() const;
    TDadosAglutinacao Dados() const;
    TnDMClientDataSet *ConsutaBens();
    void AtualizarDataModules();
    void AtualizarParametrosEmpresa();

    TParams FParams;
    qint64 FCodigoBemAglutinado = 0;
    TnDMClientDataSet *FDMConsultaBens = nullptr;
    TnClientDataSet *cdsCLone = nullptr;
};
