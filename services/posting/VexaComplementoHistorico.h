#pragma once
// The placeholders of a posting template's history complement: one list, read by
// the placeholder lookup and by the posting service that renders them.

#include <QString>
#include <array>

namespace NcomplementoHistorico {

enum TVarComplemento {
    vcCompet,
    vcData,
    vcDescrContaCtb,
    vcChaveLancamento,
    vcNumeroBem,
    vcAdicaoBem,
    vcDescrBem,
    vcDescrSumaria,
    QuantidadeVarComplemento
};

struct TDefVarComplemento {
    QString Nome;        // without brackets, upper case: "COMPET"
    QString Descricao;   // what it stands for: "Período (Mês/Ano)"
};

// The eight placeholders in their order.
const std::array<TDefVarComplemento, QuantidadeVarComplemento> &VariaveisComplemento();

// "[COMPET]"
QString Marcador(TVarComplemento v);
// The item a history control offers for it: the description, a blank and the
// placeholder ("Período (Mês/Ano) [COMPET]").
QString Item(TVarComplemento v);

// Replaces every placeholder of the text (case ignored) by its value; a bracketed
// word that is not a placeholder stays as typed.
QString Substituir(const QString &texto, const std::array<QString, QuantidadeVarComplemento> &valores);

} // namespace NcomplementoHistorico
