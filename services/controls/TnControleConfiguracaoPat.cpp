/*
 * Holds two depreciation flags of one company, read from CFGEMPRESAPAT through NcfgEmpresaPat
 * whenever SetCodigoEmpresa receives a different company.
 */
#include "TnControleConfiguracaoPat.h"

#include "NcfgEmpresaPat.h"
#include "NinstanciaServico.h"

void TnControleConfiguracaoPat::IniciarVariaveis()
{
    // After this, any SetCodigoEmpresa with a code other than -1 reads the settings again.
    FCodigoEmpresa = -1;
    FDepreciacaoRetroativa = false;
    FEditarValoresDaconDepreciacao = false;
}

void TnControleConfiguracaoPat::SetCodigoEmpresa(int codigoEmpresa)
{
    // For the same company the stored flags stay and no query runs.
    if (codigoEmpresa == FCodigoEmpresa)
        return;
    // A company without a row reads as an empty map, so both flags come out false.
    const QVariantMap linha = NcfgEmpresaPat::Ler(codigoEmpresa).value_or(QVariantMap());
    FCodigoEmpresa = codigoEmpresa;
    FDepreciacaoRetroativa = NcfgEmpresaPat::Flag(linha, QStringLiteral("DEPRECIACAORETROATIVA"));
    FEditarValoresDaconDepreciacao = NcfgEmpresaPat::Flag(linha, QStringLiteral("ALTERARBSCALCULOVLOPERACAO"));
}

void TnControleConfiguracaoPat::ControleConfiguracaoPatDestroy() {}

TnControleConfiguracaoPat &ControleConfiguracaoPat()
{
    return NinstanciaServico::Instancia<TnControleConfiguracaoPat>();
}
