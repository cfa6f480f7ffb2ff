#pragma once
// The general asset list ("Relação Geral de Bens"): for one company, a period
// and one depreciation book, the assets allocated at the period's end to a
// branch and to one allocation dimension, with acquisition value, accumulated
// and period charges, residual value, monthly quota and the purchase document,
// as title, asset and total lines of nClientDataSet (VexaRelacGeralBemLinhas.h),
// which its report prints. Analytic (pModelo 0) or synthetic (1); optionally
// grouped by the allocation's ledger account and repeated month by month.
//
// Abstract: the dimension (ledger account, cost centre, physical location) comes
// from the five template operations of the concrete lists.

#include "TnDMPowerParam.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QVariant>
#include <deque>
#include <unordered_map>
#include <vector>

class TnClientDataSet;
class TEncargosDoPeriodo;
struct TLinhaLida;
struct TRelacGeralOpcoes;

class TVexaDPRelacGeralBem : public TnDMPowerParam {
    Q_OBJECT
public:
    ~TVexaDPRelacGeralBem() override;

    // The result lines.
    TnClientDataSet *nClientDataSet;

    // ---- Template operations ------------------------------------------------------
    // Column of PATBEMCONTACONTABIL holding the allocation code, also the key
    // column of the dimension's table.
    virtual QString GetCampoCodigoLocal() const = 0;
    virtual QString GetTabelaConta() const = 0;
    virtual QString GetClassifConta() const = 0;
    virtual QString GetDescrConta() const = 0;
    // Display name of the dimension, in titles and totals.
    virtual QString GetDescAlocacao() const = 0;

    // The parameters the list reads, as texts where the checks need them.
    struct TParams {
        QString pCodigoEmpresa;
        QDate pDataInicial, pDataFinal;
        QString pModelo, pFormaDeprec, pRelacionarContaCtb, pListarMesAMes;
        QString pCodigoEstab, pCodigoLocal, pContaContabil, pCodigoBem;
        QDate pDataAquisicaoInicial, pDataAquisicaoFinal;
    };

    void ValidarDado() override;
    void Executar() override;
    // The lines with their kinds (titles, totals) and the analytic or the
    // synthetic columns.
    std::optional<TnRelatorio> Relatorio() override;

    // The run's main statement, and the charge statement: the book's charges
    // (VexaValorLivroAlocacao::CondicaoEncargos) of the company's assets that
    // end by the day after the run (:pDiaAposFim), with their allocation key
    // (asset, branch, account, cost centre, location), type, start, end and
    // value; a pass's period charge is made of its monthly charges begun in it.
    QString GetSQLDados() const;
    QString GetSQLEncargos() const;
    qint64 CodigoEmpresa() const { return ACodigoEmpresa; }

    // What the panels of the concrete lists differ in.
    struct TPainel {
        QString Caption;
        // The aliases in panel order.
        QStringList Ordem;
        // Dictionary of pCodigoLocal (the dimension's codes).
        QString DicionarioLocal;
        bool LocalRequerido = false;
        QString PadraoModelo;
        QString PadraoRelacionar;
        bool RelacionarRequerido = false;
        // pListarMesAMes as yes/no (else a plain text).
        bool MesAMesSimNao = false;
        QStringList Ocultos;
        // The menu entry's order under "Relatórios" (its caption the panel's).
        int OrdemMenu = 0;
    };

protected:
    // The concrete list's panel and menu action.
    TVexaDPRelacGeralBem(const TPainel &painel, QObject *parent);

private:
    // The declaration of a concrete list, its parameters bound to `params`.
    static TnDeclaracaoProcesso Declaracao(const TPainel &painel, TParams &params);

    TParams FParams;
    qint64 ACodigoEmpresa = 0;
    int AFormaDeprec = 0;
    int FTipoConfiguracao = 1;
    bool FAnalitico = true;
    bool FRelacionarContaCtb = false;
    bool FListarMesAMes = false;
    bool AMultiEstab = true;
    QString FiltroCodigoEstab, FiltroCodigoLocal, FiltroContaContabil, FiltroCodigoBem;

    // The partial write-offs of the company's allocations up to the run's end,
    // by allocation and date: what each takes of the allocation's value in the
    // book (its value in the fiscal book, its share in the others).
    std::unordered_map<qint64, std::vector<std::pair<QDate, double>>> LerBaixas() const;
    // The run's rows of positive acquisition value, read once (the first pass's
    // end bounds the allocations); each acquisition day's start is made once,
    // in iniciosDia, where the rows point.
    std::deque<TLinhaLida> LerLinhas(const QDate &primeiroFim, std::unordered_map<qint64, QVariant> &iniciosDia) const;
    // One pass: the rows in force at its end and its charges, its lines loaded
    // into nClientDataSet.
    void GerarPasso(int passo, const QList<QPair<QDate, QDate>> &passos, const std::vector<TLinhaLida *> &lidas,
                    TEncargosDoPeriodo &encargos, const TRelacGeralOpcoes &opcoes);
};
