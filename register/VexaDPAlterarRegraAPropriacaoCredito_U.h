#pragma once
// "Incluir \ Alterar Crédito Pis e Cofins": PIS/COFINS credit rules applied to
// many assets at once. Inclusion lists the assets that may receive a new rule,
// with suggested dates and values; alteration lists the stored rules, whose end
// of use may be set (and optionally continued by a new rule for the rest). The
// grid is edited, copied down, simulated and saved with a confirmation; the work
// is TVexaIncluirAlterarRegraApropriacaoCredito's. Interactive: refused by the
// job executor.

#include "TnDMPowerParamTab.h"
#include "VexaIncluirAlterarRegraApropriacaoCredito_U.h"

#include <QDate>
#include <functional>
#include <memory>


class TVexaDPAlterarRegraAPropriacaoCredito : public TnDMPowerParamTab {
    Q_OBJECT
public:
    explicit TVexaDPAlterarRegraAPropriacaoCredito(QObject *parent = nullptr);
    ~TVexaDPAlterarRegraAPropriacaoCredito() override;

    struct TParams {
        QDate pDataInicial;
        QDate pDataFinal;
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoEstab = 0;
        QString pChaveLcto;
        QString pContaContabil;
        qint64 pTipoProcesso = 0;
        qint64 pAproveitamento = 1;
        qint64 pTipoApuracao = 0;
        qint64 pIdentificacao = 1;
        qint64 pOrigem = 0;
        qint64 pUtilizacao = 0;
        QString pCSTPIS;
        QString pCSTCOFINS;
        QDate pDataFinalAproveitamento;
        qint64 pIncluirAproveitamento = 0;
        qint64 pNovoAproveitamento = 1;
    };

    void DataModuleCreate() override;
    void ValidarDado() override;
    void Executar() override;

    // The working grid (component "cdsDadosDacon").
    TnClientDataSet *cdsDadosDacon() const { return nClientDataSet; }
    const TVexaIncluirAlterarRegraApropriacaoCredito::TParams &Parans() const { return FParans; }
    bool Manutencao() const { return FManutencao; }
    bool IgnorarSugestaoData() const { return FIgnorarSusgestaoData; }
    void SetIgnorarSugestaoData(bool valor) { FIgnorarSusgestaoData = valor; }

    // Lists the grid again with the parameters of the last validation.
    void ExecutarInterno();
    // The same, without the proposed end of use (after a save).
    void ExecutarRecarregar();
    void LimparCds();
    // Before each post of a grid row: the change mark, then (hand edits only) the row checks.
    void DoBeforePostStyle(TnClientDataSet *ds);

    // The form's actions.
    void nActOperacaoDatasetSalvarExecute();
    void nActCalcularValorApropriadoExecute();
    void nActDatasetReplicarDataInicialCreditoExecute();
    void nActDatasetReplicarDataFinalCreditoExecute();
    void nActDatasetReplicarBsCalculoExecute();
    void nActDatasetReplicarVlrOperacaoExecute();
    void nActDatasetReplicarDataAproveitamentoExecute();
    // Web client: pending changes dropped, then every row (un)selected.
    void MarcarDesmarcarTodosCloud(bool marcar);

    // The copy actions, in the order of the "Replicar" menu.
    static const QStringList &AcoesReplicar();

private:
    void ConfigurarCamposReadOnly();
    void ExecutarMetodoCds(const std::function<void()> &metodo);
    void ValidarAlteracao(TnClientDataSet *ds);
    void ValidarOpcaoAlteracao();
    void ValidarOpcaoInclusao();
    void ValidarOpcaoParametros(const QString &alias);
    void ListarMsgBens(const QMap<qint64, QString> &lista);
    void Replicar(const char *coluna);
    std::unique_ptr<TVexaIncluirAlterarRegraApropriacaoCredito> NovoMotor();

    TParams FParams;
    TVexaIncluirAlterarRegraApropriacaoCredito::TParams FParans;
    TMapCdsVisual FMapVisual;
    std::unique_ptr<TVexaIncluirAlterarRegraApropriacaoCredito> FInserirAlterarApropriacaoCredito;
    bool FManutencao = false;
    bool FIgnorarSusgestaoData = false;
};
