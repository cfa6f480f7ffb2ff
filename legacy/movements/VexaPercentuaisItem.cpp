/*
 * Builds the column settings of PATRIMONIOOBJPERC that its register and its lookup share: the item
 * code with its range, the two dates with labels and hints, and the percentage with its display
 * format.
 */
#include "VexaPercentuaisItem.h"

namespace VexaPercentuaisItem {

QList<TnCampoTabela> Campos()
{
    // The item code gets no label or hint, only a range of 1 to 9999999999 and the message used
    // outside it.
    return {{.Campo = QStringLiteral("CODIGOPATRIMONIOOBJCTB"),
             .Minimo = 1,
             .Maximo = Q_INT64_C(9999999999),
             .MensagemFaixa = QStringLiteral("Código do objeto inválido!")},
            {.Campo = QStringLiteral("DATAINICIAL"),
             .Rotulo = QStringLiteral("Data Inicial"),
             .Dica = QStringLiteral("Informe a data inicial.")},
            {.Campo = QStringLiteral("DATAFINAL"),
             .Rotulo = QStringLiteral("Data Final"),
             .Dica = QStringLiteral("Informe a data final.")},
            {.Campo = QStringLiteral("PERCENTUAL"),
             .Rotulo = QStringLiteral("Percentual"),
             .Dica = QStringLiteral("Informe o percentual"),
             .FormatoExibicao = QStringLiteral("#,##0.00")}};
}

} // namespace VexaPercentuaisItem
