#pragma once
// Asset merge: the data of the new asset on the panel, the source assets listed
// on the tab "Seleção Bens", and the save joining them into the new asset in one
// transaction (VexaAglutinacao). Interactive: under the job executor it checks
// its panel and refuses.

#include "TnDMPowerParamTab.h"

#include <QDate>
#include <vector>

class TnClientDataSet;
class TnDMClientDataSet;
class TnField;
struct TDadosAglutinacao;

class TVexaDPAglutinarBem : public TnDMPowerParamTab
{
    Q_OBJECT
public:
    explicit TVexaDPAglutinarBem(QObject *parent = nullptr);
    ~TVexaDPAglutinarBem() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QDate pDataAglutinacao;
        qint64 pCodigoEstab = 0;
        qint64 pContaContabil = 0;
        qint64 pCentroCusto = 0;
        qint64 pLocalFisico = 0;
        int pTipoDaconCredito = 1;
        QString pNumeroChapeira;
        QDate pDataGarantia;
        int pIdentificacaoBem = 0;
        int pOrigemBem = 0;
        int pUtilizacaoBem = 0;
        int pCDSITUATRIBUTPIS = 0;
        int pCDSITUATRIBUTCOFINS = 0;
        QString pDescrisao;
    };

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
    // The row's description: the asset's of the code typed (empty for a code
    // the company does not hold).
    void PreencherDescricao(TnField *codigoBem);
    void ValidarInformacoesAglutinacao();
    std::vector<qint64> Fontes() const;
    TDadosAglutinacao Dados() const;
    TnDMClientDataSet *ConsutaBens();
    void AtualizarDataModules();
    void AtualizarParametrosEmpresa();

    TParams FParams;
    qint64 FCodigoBemAglutinado = 0;
    // The company's settings: warranty dates, cost centres and locations in use.
    bool FUsaGarantia = false;
    bool FUsaCentroCusto = false;
    bool FUsaLocalFisico = false;
    TnDMClientDataSet *FDMConsultaBens = nullptr;
    TnClientDataSet *cdsCLone = nullptr;
};
