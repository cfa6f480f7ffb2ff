#pragma once
// Units produced per month: for a company and a month, the active assets whose
// units-produced configuration is in force, their estimated monthly production
// and the figure typed for the month; saving writes the figures
// (PATCFGBEMUNIDADEPRODUZIDA) and regenerates the changed assets' charges from
// that month, all in one transaction.

#include "TnDMPowerParamTab.h"
#include "TnExpressao.h"
#include "VexaContabilizacaoMovimento.h"

#include <QDate>
#include <QList>
#include <functional>
#include <vector>

class TnField;

class TVexaDPCfgBemUnidadeProduzida : public TnDMPowerParamTab {
    Q_OBJECT
public:
    explicit TVexaDPCfgBemUnidadeProduzida(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QDate pPeriodo;
    };

    void ValidarDado() override;
    // Refuses a month with posted months from it on.
    TVerificacaoGravacao PeriodosContabilizados() const;
    void Executar() override;
    // In web mode (EhCloud) the client sets dadoBanco by MontarExpressaoDadoBancoCloud.
    void DepoisConfigurar(QObject *form) override;
    void actGravarExecute(TnAction *sender) override;
    void actCancelarExecute(TnAction *sender) override;
    void DataModuleCreate() override;

    // "Limpar valor" (Shift+Del): the current row's figure is to be deleted.
    void actLimparValor();
    // Writes the rows to save; on an error everything is rolled back, the error
    // raised and the grid kept as typed.
    void GravarAlteracoes();
    // 3 delete when the figure is empty, else 1 insert when not stored, else 2 update.
    void SetarTipoAlteracao();
    // Enter in the grid: with the search box on and the focus on the typed
    // figure, the focus moves along the column (backwards with Shift alone);
    // otherwise the key is left to the grid's search.
    bool nDBGridKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    // The web client's rule for dadoBanco: 1 when the figure equals the loaded one.
    static QString MontarExpressaoDadoBancoCloud();

    const QDate &MesEntrada() const { return FMes; }

private:
    void nClientDataSetBeforeInsert(TnClientDataSet *ds);
    void nClientDataSetAfterEdit(TnClientDataSet *ds);
    void nClientDataSetAfterPost(TnClientDataSet *ds);
    void nClientDataSetAfterCancel(TnClientDataSet *ds);
    void CarregarDados();
    void VerificaTeveAlteracoes();
    bool HaLinhasPendentes() const;
    // The current row rewritten by code (controls disabled, so the user-edit
    // handlers stay out).
    void Regravar(const std::function<void()> &passos);
    TnField *Campo(const char *nome) const;

    TParams FParams;
    QDate FMes;
    TnExpressao FDadoBancoCloud;
};
