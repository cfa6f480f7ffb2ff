#pragma once
// Write-off of an item per ledger account of the older item model, totally or
// partially (by quantity or by value), by sale or loss from the menu, by
// account transfer (5) or merge (6) when the item movements drive it by name.
// A partial write-off splits the item: the origin row is marked written off
// and what remains moves to a new row on the same header, with copies of the
// current cost-centre and location allocations reduced by the part written off
// and an accumulated charge that includes the charge up to the write-off date
// (VexaDPBaixarPatObjCtbEncargo.cpp). Each run writes in one bracket, which
// joins a driving caller's transaction.

#include "TResultadoSQL.h"
#include "TnDMPowerParam.h"
#include "VexaEncargoItemBD.h"

#include <QDate>
#include <QVariant>
#include <memory>

namespace SqlExecucao {
class TComando;
}

class TVexaDPBaixarPatObjCtb : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPBaixarPatObjCtb(QObject *parent = nullptr);
    ~TVexaDPBaixarPatObjCtb() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoPatrimonioObjCtb = 0;
        qint64 pBaixa = 1;
        QDate pDataBaixa;
        qint64 pQuantidade = 0;
        double pValorPatrimonio = 0;
        QString pSumariaBaixa;
    };

    void ValidarDado() override;
    void Executar() override;

    // ---- Charge up to the write-off date ---------------------------------------------------------------
    // The item's charge from the start of the fiscal year up to the write-off
    // date, month by month through the item charge calculator, the write-off
    // month in proportion to its day; computed on the given available value.
    double CalcularEncargoApuracao(double novoValorObjCtb);
    // The same on the item's values already read: ColunasEncargo of PATRIMONIOOBJCTB.
    double CalcularEncargoApuracao(double novoValorObjCtb, const QVariantList &item);
    static const QString ColunasEncargo;
    // The charge of `dias` days of a month (at most 30) at the yearly rate.
    static double CalcularParcial(double valor, double percentual, int dias);
    // The month's rows (the item charge calculator's; a test gives a double).
    void SetCalculoEncargo(VexaEncargoItemBD::TCalculoMes calculo) { FCalculoEncargo = std::move(calculo); }

    // ---- State of a run (loaded by ValidarDado) ---------------------------------------------------------
    void SetCodigoEmpresa(int v) { FCodigoEmpresa = v; }
    void SetCodigoPatrimonioObjCtb(qint64 v) { FCodigoPatrimonioObjCtb = v; }
    void SetTipoBaixa(int v) { FTipoBaixa = v; }
    void SetDataBaixa(const QDate &v) { FDataBaixa = v; }
    void SetQuantidade(int v) { FQuantidade = v; }
    void SetValorPatrimonio(double v) { FValorPatrimonio = v; }
    void SetSumaria(const QString &v) { FSumaria = v; }
    void SetQuantidadeDisponivel(int v) { FQuantidadeDisponivel = v; }
    void SetValorPatrimonioDisponivel(double v) { FValorPatrimonioDisponivel = v; }
    int TipoBaixa() const { return FTipoBaixa; }
    int QuantidadeDisponivel() const { return FQuantidadeDisponivel; }
    double ValorPatrimonioDisponivel() const { return FValorPatrimonioDisponivel; }
    qint64 CodigoPatrimonioObjNovo() const { return FCodigoPatrimonioObjNovo; }

private:
    void BaixarTotal();
    void BaixarParcial();
    // The stored write-off kind of the internal kind.
    int TipoBaixaGravada() const;
    // Locks the item and the company's numbering (with the item codes' lock
    // when a new item is made), in that order; gives the item's `colunas`,
    // read by the item's lock.
    QVariantList Bloquear(const QString &colunas, bool novoItem);
    // After Bloquear: the next item code, the item's next write-off sequence
    // and its current allocation rows of the dimensions asked for (dimension 1
    // cost centre or 2 location, code, quantity, value).
    struct TNumeros {
        qint64 Codigo = 0;
        qint64 Seq = 0;
        TResultadoSQL Alocacoes;
    };
    TNumeros ProximosNumeros(bool centros = false, bool locais = false);
    void InserirBaixa(qint64 seq, int estab, qint64 conta, int quantidadeBaixa, double valorBaixa, int baixa,
                      const QVariant &dataFinalCredAnterior);
    // Cost-centre (centro) or location allocation rows of the remainder.
    void AlocarRestante(bool centro, const TResultadoSQL &alocacoes, int quantidadeRestante, double valorRestante);
    void Confirmar(const QString &pergunta, const char *parametro);
    void Mensagem(int tipo, const QString &texto);
    // The statement, prepared on first use and kept on the connection (with the kinds of its parameters).
    SqlExecucao::TComando &Comando(std::shared_ptr<SqlExecucao::TComando> &c, const QString &sql,
                                   const QList<TTipoValorSQL> &tipos = {});

    TParams FParams;
    int FCodigoEmpresa = 0;
    qint64 FCodigoPatrimonioObjCtb = 0;
    int FTipoBaixa = 1;
    int FBaixa = 1;
    QDate FDataBaixa;
    int FQuantidade = 0;
    double FValorPatrimonio = 0;
    QString FSumaria;
    int FQuantidadeDisponivel = 0;
    double FValorPatrimonioDisponivel = 0;
    qint64 FCodigoPatrimonioObjNovo = 0;
    VexaEncargoItemBD::TCalculoMes FCalculoEncargo;
    std::shared_ptr<SqlExecucao::TComando> sqlInserirBaixa, sqlInserirCCusto, sqlInserirLFisico, sqlInserirPatObjCtb;
};
