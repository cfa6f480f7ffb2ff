#pragma once
// The asset services' general operations: the charge engine's entry points,
// its companions on configurations and allocations, predicates on assets and
// their movements, and the full-month quotas used by the engine and the queries.
// Writing operations run inside the caller's transaction in a bracket of their
// own (a savepoint) and raise on failure with nothing changed.

#include "TVexaMotorEncargos.h"
#include "VexaListasPeriodo.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

// An unsaved depreciation configuration of an asset (see PegarObjetoConfiguracaoFake).
struct IConfiguracao {
    qint64 CodigoBem = 0;
    qint64 ContaCtbEncargo = 0;
    QDate DataAquisicao;
    TConfiguracaoEncargo Configuracao;
};

// An asset whose book came to its end in a period (ListaBensTotalmenteDepreciados*).
struct TBemTotalmenteDepreciado {
    // The allocation of the book's last month charge.
    int CodigoEstab = 0;
    qint64 CodigoBem = 0;
    qint64 ContaCtb = 0;
    QDate DataAquisicao;
    // The book's end: the last month charge's last day.
    QDate DataFinal;
    QString DescrConta;
    QString Descrisao;
    // The book's base (what it depreciates, net of write-offs).
    double Valor = 0;
};

class TVexaServicos {
public:
    // ---- Charges ----------------------------------------------------------------
    // Regenerates the asset's charges (PATENCCONTACONTABIL) from the month of
    // `data`; a null date regenerates all of them. Rows of earlier months stay.
    static void RegerarEncargos(qint64 codigoBem, const QDate &data);
    // The same for many assets (a company's recalculation) in one bracket, their
    // inputs read a lot of assets at a time. `aoIniciarBem`, when given, is called
    // with each asset's code (ascending, once each) before its charges are
    // computed: progress, and the asset a failure belongs to.
    static void RegerarEncargos(const std::vector<qint64> &bens, const QDate &data,
                                const std::function<void(qint64 codigoBem)> &aoIniciarBem = {});

    // Per book, each configuration ends the day before the next one starts; the
    // latest stays open.
    static void AtualizarDataFinalCFGs(qint64 codigoBem);
    // Splits `valor` over the allocations in force by their VALOR (the last by
    // code takes the rounding remainder) into VALORSOCIETARIO.
    static void AtualizarValorSocietarioAlocacoes(qint64 codigoBem, double valor);
    // The asset's value on the day `dia`: the VALOR of the company's allocations
    // of it in force on that day (those that held it at the end of the day
    // before), summed; a write-off leaves VALOR as it is. A day before the
    // asset's first allocation takes the first allocations; no day, the current
    // ones (DATAFINAL null). 0 without an allocation.
    static double ValorAlocadoBem(qint64 codigoBem, int codigoEmpresa, const QDate &dia);

    // An unsaved configuration, in the order of the configuration's fields.
    static IConfiguracao PegarObjetoConfiguracaoFake(int tipoDepreciacao, qint64 codigoBem,
                                                     double percentualEncargo, qint64 contaCtbEncargo,
                                                     int vidaUtil, double valorSocietario, double valorResidual,
                                                     double producaoTotalUnidades, double producaoMensalUnidades,
                                                     const QDate &dataAquisicao, const QDate &dataInicial,
                                                     const QDate &dataFinal);
    // What that configuration would have charged from the acquisition up to the
    // day before `data` (fiscal base: the asset's value); 0 when `data` is not
    // after the acquisition.
    static double PegarEncargoAcumuladoParaConfiguracao(const IConfiguracao &cfg, const QDate &data);

    // Refuses (ErroServico naming the asset and the book) a configuration whose
    // schedule would pass the engine's horizon of 1,200 months short of its base
    // (fiscal base: the asset's value). A rate or life of 0 (not depreciated)
    // passes. For the configuration's save validation.
    static void VerificarHorizonteConfiguracao(const IConfiguracao &cfg);

    // Fully-depreciated state (SITUACAO 4, 5, 6 or 0, DATAFINALDEPRFISCAL,
    // DATAFINALDEPRSOCIETARIA, DATASITUACAO) as of `data`, for the company's
    // assets in situations 0, 4, 5, 6, or for one asset.
    static void AtualizarTotalmenteDepreciados(int codigoEmpresa, const QDate &data);
    static void AtualizarTotalmenteDepreciadosBem(qint64 codigoBem, const QDate &data);
    // The assets whose fiscal, corporate or fair-value book ended within
    // [dataInicial, dataFinal] by the rule of the fully-depreciated state (its
    // last month charge, its signed total at its base to the cent), by asset code.
    // The company, branch and account texts are inclusion texts; a company text
    // that is not one selects nothing.
    static std::vector<TBemTotalmenteDepreciado> ListaBensTotalmenteDepreciadosFiscal(
        const QDate &dataInicial, const QDate &dataFinal, const QString &empresa, const QString &estab,
        const QString &conta);
    static std::vector<TBemTotalmenteDepreciado> ListaBensTotalmenteDepreciadosSocietario(
        const QDate &dataInicial, const QDate &dataFinal, const QString &empresa, const QString &estab,
        const QString &conta);
    static std::vector<TBemTotalmenteDepreciado> ListaBensTotalmenteDepreciadosJusto(
        const QDate &dataInicial, const QDate &dataFinal, const QString &empresa, const QString &estab,
        const QString &conta);

    // The fiscal module's CIAP records (LCTOBEM) of a converted company point to
    // the assets their items became (the conversion log); raises for a company
    // that was not converted.
    static void AtualizarBensCIAPFiscal(int codigoEmpresa);

    // The asset as its user knows it, for the line a movement adds after its
    // success message: the code the processes take, the number and addition the
    // reports show and the description ("Bem: código 26, número 23, adição 0 -
    // Centro de distribuição em Joinville"); the code alone when no such asset.
    static QString IdentificacaoBem(qint64 codigoBem);

    // ---- Predicates ---------------------------------------------------------------
    // Raises when the asset is not the company's.
    static void VerificaSeBemPertenceEmpresa(qint64 codigoBem, int codigoEmpresa);
    static bool NaoPossuiBensCadastrados(int codigoEmpresa);
    // The asset was merged into another.
    static bool BemAglutinado(qint64 codigoBem);
    // The asset is the result of a merge.
    static bool BemOriginadoAglutinacao(qint64 codigoBem);
    static bool BemPossuiTransferencia(qint64 codigoBem);
    static bool PossuiConfiguracaoFiscal(qint64 codigoBem);
    // A write-off, transfer or merge dated after `data` (those of `data` itself
    // come before a new write of that day), or (null date) any movement; given
    // the operation a cancellation undoes, also an operation of its day stored
    // after it (VexaRegrasMovimento::PossuiMovimentoAposData).
    static bool PossuiMovimentoAposData(qint64 codigoBem, const QDate &data, qint64 codigoControleOperacao = 0);
    // The asset's write-off or transfer operation is its last movement.
    static bool EhUltimaOperacaoDoDia(qint64 codigoBem, qint64 codigoControleOperacao);

    // ---- Quotas -------------------------------------------------------------------
    // RoundValor(value x annual rate / 1200, 2); 0 when the rate is not positive.
    static double CalcularQuotaMensalFiscal(double valor, double percentualAnual);
    // RoundValor(value / months, 2); 0 when the life is not positive.
    static double CalcularQuotaMensalLinhaReta(double valor, int vidaUtilMeses);

    // ---- Period lists (VexaListasPeriodo.cpp) ---------------------------------------------
    // The allocations that hold at the end of `data` (VexaAlocacaoMantida: a
    // transfer of that day has already moved the asset, with its charges) the
    // company's assets active then (incorporated by then, not written off,
    // merged or returned by then), by asset number, addition and allocation;
    // branches, accounts, cost centres and locations are inclusion texts
    // (empty: all), numeroBem 0 all numbers. A company text that is not a code
    // lists nothing; a filter that does not parse raises EnErro.
    static std::vector<TBemAtivoPeriodo> ListaBensAtivosPeriodo(const QDate &data, const QString &codigoEmpresa,
                                                                const QString &codigoEstab, const QString &contaCtb,
                                                                const QString &centroCusto,
                                                                const QString &localFisico, qint64 numeroBem);
    // The purchase documents of the listed assets, by asset and document code.
    static std::vector<TDocumentoBemAtivo> ListaDocumentoFisBensAtivosPeriodo(
        const QString &codigoEmpresa, const std::vector<TBemAtivoPeriodo> &bens);
    // The month charges (kind 1) of the month of `data`, summed per ledger
    // account, cost centre or location of the company (charges without a centre or
    // location are left out of those lists). The book: tipoDepreciacao 0 fiscal,
    // otherwise the non-fiscal book of tipoConfiguracao (1 corporate, 2 fair
    // value), taken as the ledgers take it (VexaValorLivroAlocacao::
    // CondicaoEncargos). With the accounts related, one row per entry and account.
    static std::vector<TEncargoAlocacao> ListaEncargosContabeisPeriodo(const QDate &data, const QString &codigoEmpresa,
                                                                       const QString &codigoEstab,
                                                                       const QString &contaCtb, int tipoConfiguracao,
                                                                       int tipoDepreciacao);
    static std::vector<TEncargoAlocacao> ListaEncargosCentrosPeriodo(const QDate &data, const QString &codigoEmpresa,
                                                                     const QString &codigoEstab,
                                                                     const QString &centroCusto, int tipoConfiguracao,
                                                                     int tipoDepreciacao, bool relacionarContas);
    static std::vector<TEncargoAlocacao> ListaEncargosLocaisPeriodo(const QDate &data, const QString &codigoEmpresa,
                                                                    const QString &codigoEstab,
                                                                    const QString &localFisico, int tipoConfiguracao,
                                                                    int tipoDepreciacao, bool relacionarContas);

    // ---- Register ------------------------------------------------------------------
    // Opens the asset register, not modal, positioned on the asset (0 or an
    // unknown code: where it is). Defined by the register services
    // (VexaSvcRegister), which its callers link.
    static void AbrirDMPatBemParaCodigo(qint64 codigoBem);
    // A chooser over the tax's CST codes of entries (15 PIS, 16 COFINS): the code
    // chosen, as text, or `atual` when cancelled. Defined by the register services.
    static QString SelecionarCstImposto(int imposto, const QString &atual, const QDate &data);
};
