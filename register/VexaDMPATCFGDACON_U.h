#pragma once
// The PIS/COFINS credit rules of an asset (PATCFGDACON), the "Configuração
// Créditos" page of the asset register: which fields each credit type uses, the
// suggested credit period, the checks against the previous and next rules and
// the posted periods, the question before a change that recalculates credits,
// and, after each saved row, the rule's instalments generated (shown embedded
// below the rule).

#include "TVexaDMPatBemDetalhe.h"

#include <QDate>
#include <QVariant>

class TVexaDMPATCFGDACON : public TVexaDMPatBemDetalhe {
    Q_OBJECT
public:
    explicit TVexaDMPATCFGDACON(QObject *parent = nullptr);

    QString PegarVerificaSelecao() const override;
    void Refresh() override;
    void DepoisConfigurar(QObject *form) override;
    void ConfigurarCampo(TnField *campo) override;
    void ValidarDado() override;
    void nClientDataSetNewRecord(TnClientDataSet *ds) override;
    void nClientDataSetBeforePost(TnClientDataSet *ds) override;
    // The company's charge lock before the row and its credits are written, as
    // every writer of credits takes it: a posting run reads them under it.
    void BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied) override;
    void AfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind) override;

    // The suggested end of the credit period; written into an empty DATAFINAL
    // (then the result is empty) when suggestions are on outside web mode. Type 9:
    // empty, nothing written.
    QVariant VerificaDataFinalCredito(double codigoBem, int tipoDacon, const QDate &dataInicial);

    // Field rules of the current row (on configuration and on each change of the type).
    void ConfigurarCamposDacon();
    // The period checks, with the question when the period passes the type's limit.
    void ValidarDatas();

    bool AlterarCreditos() const { return FAlterarCreditos; }
    TnDMClientDataSet *DMCredito() const { return FDMCredito; }

private:
    TnField *Campo(const QString &nome) const;
    void GerarCreditosDacon(qint64 codigoBem, int seq);
    void ValidarDataFinalAproveitamento();
    void ValidarDataAproveitamentoConfiguracaoAnterior();
    void ValidarDataAproveitamentoConfiguracaoPosterior();
    void ValidarContabilizacao();
    bool VerificaRecalcular() const;
    void ConfigurarHabilitadoRequerido(const QString &campo, bool habilitado);

    bool FAlterarCreditos = false;
    TnDMClientDataSet *FDMCredito = nullptr;
};
