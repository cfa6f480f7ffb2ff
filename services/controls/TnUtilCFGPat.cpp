/*
 * Keeps one company's CFGEMPRESAPAT row in mutable members so that const getters can load it
 * lazily. Until SetCodigoEmpresa is called, every read through Linha compares the active company,
 * taken from the external variable gCodigoEmpresa, with the loaded one and reloads when they
 * differ. Once a company is set explicitly, it stays until set again or Refresh reloads it.
 * Getters read the cached map: flags through NcfgEmpresaPat::Flag, integers with defaults, and
 * dates converted directly. ChecarConfiguracaoPat reads its own fresh row, separate from the
 * cache, to judge whether the settings are complete.
 */
#include "TnUtilCFGPat.h"

#include "NcfgEmpresaPat.h"
#include "NinstanciaServico.h"
#include "TnSelecao.h"

using NcfgEmpresaPat::Flag;

void TnUtilCFGPat::SetCodigoEmpresa(int codigoEmpresa)
{
    // This is marked before the comparison, so even setting the code already loaded stops Linha
    // from following the selection from then on.
    FEmpresaDefinida = true;
    // FCodigoEmpresa starts at -1, so the first call loads. Setting the code already loaded does
    // no read.
    if (codigoEmpresa != FCodigoEmpresa)
        Carregar(codigoEmpresa);
}

int TnUtilCFGPat::CodigoEmpresa() const
{
    // Linha is called for its side effect: while following the selection it may first switch
    // FCodigoEmpresa to the active company.
    Linha();
    return FCodigoEmpresa;
}

void TnUtilCFGPat::Refresh()
{
    // -1 means nothing has been loaded yet. Refresh then does nothing, and the next getter loads
    // instead.
    if (FCodigoEmpresa >= 0)
        Carregar(FCodigoEmpresa);
}

void TnUtilCFGPat::Carregar(int codigoEmpresa) const
{
    const std::optional<QVariantMap> linha = NcfgEmpresaPat::Ler(codigoEmpresa);
    // The code is stored even when there is no row, so a company without settings is not read
    // again on every call.
    FCodigoEmpresa = codigoEmpresa;
    FPossui = linha.has_value();
    FLinha = linha.value_or(QVariantMap());
}

const QVariantMap &TnUtilCFGPat::Linha() const
{
    if (!FEmpresaDefinida) {
        // This runs on every getter call while no company has been set, but it reads the row only
        // when the active code differs.
        const int ativa = NcfgEmpresaPat::EmpresaDoTexto(ExternalVar(QStringLiteral("gCodigoEmpresa")));
        if (ativa != FCodigoEmpresa)
            Carregar(ativa);
    }
    return FLinha;
}

bool TnUtilCFGPat::PossuiConfiguracao() const
{
    Linha();
    return FPossui;
}

bool TnUtilCFGPat::UtilizaCentroCusto() const { return Flag(Linha(), QStringLiteral("UTILCENTROCUSTO")); }
bool TnUtilCFGPat::UtilizaLocalFisico() const { return Flag(Linha(), QStringLiteral("UTILLOCALFISICO")); }
bool TnUtilCFGPat::UtilizaControleGrupo() const { return Flag(Linha(), QStringLiteral("USACONTROLEGRUPO")); }
bool TnUtilCFGPat::UtilizaControleChapeira() const { return Flag(Linha(), QStringLiteral("USACONTROLECHAPEIRA")); }
bool TnUtilCFGPat::UtilizaControleGarantia() const { return Flag(Linha(), QStringLiteral("USACONTROLEGARANTIA")); }
bool TnUtilCFGPat::UtilizaNumeracaoAutomatica() const { return Flag(Linha(), QStringLiteral("USANUMERACAOAUTO")); }
bool TnUtilCFGPat::UtilizaRateioGerencial() const { return Flag(Linha(), QStringLiteral("UTILIZARATEIOGERENCIAL")); }
bool TnUtilCFGPat::DepreciacaoRetroativa() const { return Flag(Linha(), QStringLiteral("DEPRECIACAORETROATIVA")); }

int TnUtilCFGPat::TipoContabilizacao() const
{
    const QVariant v = Linha().value(QStringLiteral("TIPOCONTABILIZACAO"));
    // A NULL or missing value, which includes a company without a row, gives 1.
    return v.isNull() || !v.isValid() ? 1 : v.toInt();
}

int TnUtilCFGPat::TipoContabilizacaoDacon() const
{
    const QVariant v = Linha().value(QStringLiteral("TIPOCONTABILIZACAODACON"));
    // Unlike TipoContabilizacao, the default here is 0.
    return v.isNull() || !v.isValid() ? 0 : v.toInt();
}

int TnUtilCFGPat::ControleEncargo() const
{
    const QVariant v = Linha().value(QStringLiteral("CONTROLEENCARGO"));
    // The value is read through trimmed text, so "2 " gives 2. A missing value gives 1.
    return v.isNull() || !v.isValid() ? 1 : v.toString().trimmed().toInt();
}

// A missing or NULL value gives an invalid date.
QDate TnUtilCFGPat::DataInicialExerc() const { return Linha().value(QStringLiteral("DATAINICIALEXERC")).toDate(); }
QDate TnUtilCFGPat::DataFinalExerc() const { return Linha().value(QStringLiteral("DATAFINALEXERC")).toDate(); }
QDate TnUtilCFGPat::InicioUtilCentroCusto() const { return Linha().value(QStringLiteral("INICIOUTILCENTROCUSTO")).toDate(); }
QDate TnUtilCFGPat::InicioUtilLocalFisico() const { return Linha().value(QStringLiteral("INICIOUTILLOCALFISICO")).toDate(); }

TnUtilCFGPat &ControlePat()
{
    return NinstanciaServico::Instancia<TnUtilCFGPat>();
}

bool ChecarConfiguracaoPat(int codigoEmpresa)
{
    const std::optional<QVariantMap> linha = NcfgEmpresaPat::Ler(codigoEmpresa);
    // A company without a row fails at once.
    if (!linha)
        return false;
    const QDate inicio = linha->value(QStringLiteral("DATAINICIALEXERC")).toDate();
    const QDate fim = linha->value(QStringLiteral("DATAFINALEXERC")).toDate();
    // 01/01/2026 to 31/12/2026 passes. Equal dates or a missing date fail.
    if (!inicio.isValid() || !fim.isValid() || !(inicio < fim))
        return false;
    static const char *const obrigatorias[] = {"USANUMERACAOAUTO", "USACONTROLECHAPEIRA", "USACONTROLEGARANTIA",
                                               "USACONTROLEGRUPO", "UTILCENTROCUSTO", "UTILIZARATEIOGERENCIAL",
                                               "UTILLOCALFISICO", "TIPOCONTABILIZACAO", "TIPOCONTABILIZACAODACON",
                                               "CONTROLEENCARGO", "ALTERARBSCALCULOVLOPERACAO"};
    for (const char *coluna : obrigatorias) {
        const QVariant v = linha->value(QString::fromLatin1(coluna));
        // All eleven columns must hold a value, and text that is only spaces counts as empty. The
        // first empty one fails the check.
        if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty())
            return false;
    }
    return true;
}
