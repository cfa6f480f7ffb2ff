#pragma once
// What the period queries (write-offs, acquisitions, fully depreciated and
// merged assets) share: the entries of their filters, the asset register
// opened from a line, the number plate as the grids show it.

#include "TnDeclaracaoProcesso.h"

#include <QString>
#include <functional>

class TnClientDataSet;
class TnDMPowerParam;

namespace VexaConsultasPeriodo {

// The display format of values and quantities.
inline const QString FormatoValor = QStringLiteral("#,##0.00");

// The period of the write-offs and acquisitions by period
// (Nparametros::DataInicial and DataFinal).
inline const TnParametro DATA_INICIAL{.Dicionario = QStringLiteral("DATAINICIAL"),
                                      .Invalido = QStringLiteral("Data inicial inválida")};
inline const TnParametro DATA_FINAL{.Dicionario = QStringLiteral("DATAFINAL"),
                                    .Invalido = QStringLiteral("Data final inválida")};
// Their filters (Nparametros::Selecao) besides the branches: ledger accounts,
// cost centres and locations.
inline const TnParametro CONTAS{.Alias = QStringLiteral("pContaContabil"),
                                .Dicionario = QStringLiteral("CONTACTBIMOB"),
                                .CampoLookup = QStringLiteral("CONTACTB")};
inline const TnParametro CENTROS{.Alias = QStringLiteral("pCentroCusto"),
                                 .Dicionario = QStringLiteral("CODIGOCENTROCUSTO")};
inline const TnParametro LOCAIS{.Alias = QStringLiteral("pLocalFisico"),
                                .Dicionario = QStringLiteral("CODIGOLOCALFISICO")};

// The form action "nActCadastroBem": the asset register on the master's current
// CODIGOEMPRESA;CODIGOBEM (the web client's row action).
void AdicionarCadastroBem(TnDMPowerParam &dm, TnClientDataSet *mestre);
// The desktop's tool button "Abrir Cadastro" (Ctrl+Enter), not in the web mode.
void AdicionarAbrirCadastro(TnDMPowerParam &dm, std::function<void()> abrir);
// The asset register on the current line's asset (0, an empty code, opens it
// where it is); nothing on an empty dataset.
void AbrirBem(TnClientDataSet *ds, const QString &campo);

// The number plate left-padded with blanks to 15 characters.
QString Chapeira(const QString &chapeira);

} // namespace VexaConsultasPeriodo
