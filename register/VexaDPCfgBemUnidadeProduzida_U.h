#pragma once
// Units produced per month: for a company and a month, the active assets whose
// units-produced configuration is in force, their estimated monthly production
// and the figure typed for the month; saving writes the figures
// (PATCFGBEMUNIDADEPRODUZIDA) and regenerates the changed assets' charges from
// that month, all in one transaction.

#include "TDPParam.h"
#include "TnDMPowerParamTab.h"

#include <QDate>
#include <QList>
#include <vector>

class TnField;
struct TnParametro;

class TVexaDPCfgBemUnidadeProduzida : public TnDMPowerParamTab {
    Q_OBJECT
public:
    explicit TVexaDPCfgBemUnidadeProduzida(QObject *parent = nullptr);

    static const QList<TnParametro> &Parametros();
    struct TParams : TDPParam {
        qint64 pCodigoEmpresa = 0;
        QDate pPeriodo;
        TParams();
    };

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    QString PegarVerificaSelecao() const override;
    void ValidarDado() override;
    void Executar() override;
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

    const QDate &MesEntrada() const { return FMes; }

private:
    void nClientDataSetBeforeInsert(TnClientDataSet *ds);
    void nClientDataSetAfterEdit(TnClientDataSet *ds);
    void nClientDataSetAfterPost(TnClientDataSet *ds);
    void nClientDataSetAfterCancel(TnClientDataSet *ds);
    void CarregarDados();
    void VerificaTeveAlteracoes();
    bool HaLinhasPendentes() const;
    TnField *Campo(const char *nome) const;

    TParams FParams;
    QDate FMes;
};
