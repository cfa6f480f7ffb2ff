#pragma once
// "Duplicar Adição": one addition of an asset (a reform bought once for several
// machines) copied onto other asset numbers of the company. Each target number
// receives a new addition with the source's addition number, value and
// description, its allocations, configurations, PIS/COFINS credit rules and
// instalments and fiscal-document links, the transfers its allocations went
// through (each under an operation of the new addition's own), and charges
// generated anew from the acquisition date. A target that already holds that
// addition, a target number no asset has, a source addition that does not
// exist, or one that was written off or merged (wholly or in part), stops the
// run before anything is written.

#include "TnDMPowerParam.h"
#include "VexaContabilizacaoMovimento.h"

#include <QDate>
#include <vector>

class TVexaDPDuplicarAdicao : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TVexaDPDuplicarAdicao(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QString pNumeroBem;
        qint64 pNumeroBemOrigem = 0;
        qint64 pAdicaoOrigem = 0;
    };

    void DataModuleCreate() override;
    void Executar() override;

private:
    // The source addition, read once for every target.
    struct TOrigem {
        qint64 CodigoBem = 0;
        QDate DataAquisicao;
        double Valor = 0;
        QString Descricao;
    };
    TOrigem LerOrigem(int empresa, qint64 numeroOrigem, int adicaoOrigem) const;
    // The posted periods the copies' charges fall in: the source's allocations' branches from its acquisition.
    static TVerificacaoGravacao Contabilizacao(const TOrigem &origem);
    // Asks before the copies' charges go into posted months: true when asked
    // and confirmed; "Não" stops the run.
    bool ConfirmarContabilizacaoPosterior(const TOrigem &origem) const;
    // Lists every target that holds the source addition already; true when any.
    bool ListarConflitos(int empresa, int adicaoOrigem, qint64 numeroOrigem, const QString &condicao);
    // Lists every write-off and merge of the source addition, which a copy
    // would carry as if still there; true when any.
    bool ListarBaixas(const TOrigem &origem, int adicaoOrigem, qint64 numeroOrigem);
    // Lists every single target number (ranges take what exists) that no asset
    // of the company has; true when any.
    bool ListarInexistentes(const QString &alvos, qint64 numeroOrigem, const std::vector<qint64> &numeros);
    // Copies the source addition onto the target numbers, all at once; gives the
    // new asset codes, in the targets' order.
    static std::vector<qint64> InserirAdicao(const TOrigem &origem, int adicaoOrigem,
                                             const std::vector<qint64> &numeros);

    TParams FParams;
};
