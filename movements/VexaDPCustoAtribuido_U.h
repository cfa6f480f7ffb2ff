#pragma once
// Residual value change: from a month on, the asset's corporate useful-life
// configuration gives way to a new one with the new residual value (and, by
// method, a new useful life or new production figures); the change is recorded
// in PATREAVALIACAO, the amount left to depreciate goes to the allocations and
// the charges are regenerated from that month. TVexaDPCancelarCustoAtribuido
// undoes it.

#include "TnDMPowerParam.h"

#include "VexaContabilizacaoMovimento.h"

#include <QDate>
#include <memory>

class IBem;

class TVexaDPCustoAtribuido : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPCustoAtribuido(QObject *parent = nullptr);
    ~TVexaDPCustoAtribuido() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoBem = 0;
        QDate pDataReavaliacao;
        double pValorResidual = 0;
        double pVidaUtil = 0;
        double pProducaoMensal = 0;
        double pProducaoTotal = 0;
    };

    void ValidarDado() override;
    void Executar() override;
    void DepoisConfigurar(QObject *form) override;
    void DataModuleCreate() override;
    void npqPowerParamParamExit(TnPowerParam *sender, TnPowerParamItem *item) override;

private:
    // The smallest method among the asset's corporate useful-life
    // configurations (0: none) decides which of the life and production
    // parameters are asked for.
    void ValidaConfiguracaoSocietaria();
    // The depreciation method of the asset's corporate configuration asks for a
    // new useful life, or for the production figures.
    bool UsaVidaUtil() const;
    bool UsaUnidades() const;
    static TnRequeridoQuando RequeridoPorUnidades(const TVexaDPCustoAtribuido *dm);
    void ValorEncargosAtehAData();
    // The change's refusals, in order: the validation's early ones, for the
    // form, before the transaction; then, in the writing transaction under the
    // company's and the asset's locks, the same read again (the asset, its
    // book, later changes and movements, posted periods), so that what the
    // change writes is what it checked.
    void VerificarBemPreviamente();
    void VerificarBem(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda);
    // Refuses on the asset's own state and gives what is checked after it:
    // later movements and posted periods.
    TVerificacaoGravacao LerRecusasDoBem();
    void VerificarValorResidual() const;
    void InserirNovaCFG();
    void GerarReavaliacaoCFG();
    void GerarReavaliacaoAlocacoes();

    TParams FParams;
    int FTipoDepreciacao = 0;
    int FCodigoEmpresa = 0;
    qint64 FCodigoBem = 0;
    QDate FDataReavaliacao;
    double FValorReavaliacao = 0;
    double FValorResidual = 0;
    double FVidaUtilReavaliacao = 0;
    double FProducaoMensalUnidades = 0;
    double FProducaoTotalUnidades = 0;
    qint64 FCodigoCFGReavaliada = 0;
    qint64 FCodigoCFG = 0;
    qint64 FCodigoReavaliacao = 0;
    // What the book holds on the day before the change (the configuration's
    // whole value less what write-offs took) and what it has charged on it.
    double FValorDoLivro = 0;
    double FValorEncargosAtehAData = 0;
    std::unique_ptr<IBem> FBem;
};
