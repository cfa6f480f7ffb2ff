/*
 * Holds the eight history-complement placeholders in enum order and renders them: Marcador and
 * Item format one entry, and Substituir scans a text and swaps each bracketed placeholder for the
 * value at the same enum position.
 */
#include "VexaComplementoHistorico.h"

namespace NcomplementoHistorico {

const std::array<TDefVarComplemento, QuantidadeVarComplemento> &VariaveisComplemento()
{
    // Built once on first call; the entries must follow the order of TVarComplemento, because
    // Marcador, Item and Substituir index this array by that enum.
    static const std::array<TDefVarComplemento, QuantidadeVarComplemento> lista = {{
        {QStringLiteral("COMPET"), QStringLiteral("Período (Mês/Ano)")},
        {QStringLiteral("DATA"), QStringLiteral("Período (Dia/Mês/Ano)")},
        {QStringLiteral("DESCRCONTACTB"), QStringLiteral("Descrição da Conta Contábil")},
        {QStringLiteral("CHAVELANCAMENTO"), QStringLiteral("Chave do Lançamento")},
        {QStringLiteral("NUMEROBEM"), QStringLiteral("Número do Bem")},
        {QStringLiteral("ADICAOBEM"), QStringLiteral("Adição do Bem")},
        {QStringLiteral("DESCRBEM"), QStringLiteral("Descrição do bem")},
        {QStringLiteral("DESCRSUMARIA"), QStringLiteral("Sumária da baixa")},
    }};
    return lista;
}

QString Marcador(TVarComplemento v) { return QLatin1Char('[') + VariaveisComplemento()[v].Nome + QLatin1Char(']'); }

QString Item(TVarComplemento v) { return VariaveisComplemento()[v].Descricao + QLatin1Char(' ') + Marcador(v); }

QString Substituir(const QString &texto, const std::array<QString, QuantidadeVarComplemento> &valores)
{
    if (!texto.contains(QLatin1Char('[')))
        return texto;
    const QStringView t(texto);
    QString saida;
    saida.reserve(texto.size());
    qsizetype i = 0;
    while (i < t.size()) {
        const qsizetype abre = t.indexOf(QLatin1Char('['), i);
        const qsizetype fecha = abre < 0 ? -1 : t.indexOf(QLatin1Char(']'), abre + 1);
        // A '[' with no ']' after it, or no further '[', ends the scan, and the rest of the text
        // is copied unchanged.
        if (fecha < 0) {
            saida += t.mid(i);
            break;
        }
        saida += t.mid(i, abre - i);
        const QStringView nome = t.mid(abre + 1, fecha - abre - 1);
        int achado = -1;
        for (int v = 0; v < QuantidadeVarComplemento && achado < 0; ++v)
            if (nome.compare(VariaveisComplemento()[v].Nome, Qt::CaseInsensitive) == 0)
                achado = v;
        if (achado < 0) {
            // Not a placeholder: keep the bracket and look again right after it.
            saida += QLatin1Char('[');
            // Rescanning from just after the bracket lets an inner placeholder still match: in
            // "[x[DATA]" the name "x[DATA" is unknown, so the '[' is kept and "[DATA]" is then
            // replaced.
            i = abre + 1;
            continue;
        }
        saida += valores[achado];
        i = fecha + 1;
    }
    return saida;
}

} // namespace NcomplementoHistorico
