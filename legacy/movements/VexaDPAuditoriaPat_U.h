#pragma once
// The item data audit: for one branch of a company, the items registered in a
// period without any cost-centre or location row in it, and the items whose
// value net of write-offs differs from the sum of their current allocation.
// One grid of messages, each kind of audit under a title row; from an item row
// the user opens the item register on that item.

#include "TnDMPowerParamGrid.h"
#include "TnProgresso.h"

#include <QDate>
#include <memory>

class TVexaDPAuditoriaPat : public TnDMPowerParamGrid
{
    Q_OBJECT
public:
    // One kind of audit (2 to 5).
    struct TTipo;

    explicit TVexaDPAuditoriaPat(QObject *parent = nullptr);

    struct TParams {
        int pAuditoria = 0;
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoEstab = 0;
        QDate pDataInicial;
        QDate pDataFinal;
    };

    void DataModuleDestroy() override;
    void ValidarDado() override;
    void Executar() override;

    // The item register on the current row's item (nothing on a title row).
    void actAbrirCadastro();

private:
    void ExecutarAuditoria();
    void AuditarCCustoLFisico(const TTipo &tipo);
    void AuditarValorCtbCCustoLFisico(const TTipo &tipo);
    void IncluirTitulo(const QString &titulo);
    void IncluirItem(qint64 codigo, const QString &mensagem, const QVariant &valor1 = {}, const QVariant &valor2 = {});
    void IncProgresso(const QString &texto);

    TParams FParams;
    std::unique_ptr<TnProgresso> FProgresso;
    int FLinha = 0;
};
