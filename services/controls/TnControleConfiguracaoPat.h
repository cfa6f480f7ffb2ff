#pragma once
// The depreciation settings of a company: retroactive depreciation and whether
// the credit values of a depreciation may be edited. Shared per connection; the
// settings are read when the company changes.

class TnControleConfiguracaoPat {
public:
    // Clears the company, so that the next SetCodigoEmpresa reads again.
    void IniciarVariaveis();
    void SetCodigoEmpresa(int codigoEmpresa);
    int CodigoEmpresa() const { return FCodigoEmpresa; }

    // CFGEMPRESAPAT.DEPRECIACAORETROATIVA = '1'.
    bool DepreciacaoRetroativa() const { return FDepreciacaoRetroativa; }
    // CFGEMPRESAPAT.ALTERARBSCALCULOVLOPERACAO = '1'.
    bool EditarValoresDaconDepreciacao() const { return FEditarValoresDaconDepreciacao; }

    // Releases the caller's reference; the shared instance stays.
    void ControleConfiguracaoPatDestroy();

private:
    int FCodigoEmpresa = -1;
    bool FDepreciacaoRetroativa = false;
    bool FEditarValoresDaconDepreciacao = false;
};

// The instance of the session's connection.
TnControleConfiguracaoPat &ControleConfiguracaoPat();
