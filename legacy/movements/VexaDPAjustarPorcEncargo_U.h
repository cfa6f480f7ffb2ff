#pragma once
// Charge percentage generator: lists every active item of the chosen accounts
// of a company with one date range and percentage, lets the user decide per
// item to write ("Sim"), leave ("Não") or delete ("Excluir") the row of that
// range, and saves the decisions through the percentages module itself, so that
// every row passes its checks. Interactive: under the job executor it checks
// its panel and refuses.

#include "TnDMPowerParamTab.h"

#include <QDate>
#include <QString>

class TVexaDPAjustarPorcEncargo : public TnDMPowerParamTab {
    Q_OBJECT
public:
    explicit TVexaDPAjustarPorcEncargo(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QString pContaContabil;
        QDate pDataInicial, pDataFinal;
        double pPercentual = 0;
    };
    // The decision of a row (Gerar) and whether the range is stored (Banco).
    enum { GerarSim = 1, GerarNao = 2, GerarExcluir = 3 };
    enum { BancoExiste = 1, BancoNovo = 2 };

    void DataModuleCreate() override;
    void Executar() override;
    void actGravarExecute(TnAction *sender) override;

    // Sets Gerar of every row, the current row kept.
    void MarcarTodos(int gerar);

    // The counters of the last save.
    struct TContagem {
        int Itens = 0, Incluidos = 0, Alterados = 0, Excluidos = 0;
    };
    const TContagem &Contagem() const { return FContagem; }

private:
    void Carregar();
    void Gravar();

    TParams FParams;
    TContagem FContagem;
};
