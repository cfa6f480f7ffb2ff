#pragma once
// Constants of the asset ledger: the book a ledger shows and the origin of its
// lines. The book enum has the name and enumerators of the charge engine's
// (TVexaMotorEncargos.h) with other values, so it lives in its own namespace
// and both headers can be included together.

#include <QString>

namespace VexaRazaoConsts {

// The book shown: pTipoEncargo's value (2, fair value, is shown as the corporate
// book with configuration type 2).
enum TTipoDepreciacao : unsigned char { tdFiscal = 0, tdSocietario = 1, tdValorJusto = 2 };

// The origin of a ledger line: the assets' values or their charges.
enum TTipoOrigem { toValoresNormais = 0, toEncargos = 1 };

struct TTipoOrigemHelper {
    // "Valores Normais", "Encargos"; empty for any other value.
    static QString Descricao(int origem)
    {
        switch (origem) {
        case toValoresNormais: return QStringLiteral("Valores Normais");
        case toEncargos: return QStringLiteral("Encargos");
        default: return QString();
        }
    }
};

} // namespace VexaRazaoConsts
