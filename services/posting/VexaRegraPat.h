#pragma once
// The value rules of the accounting-table templates: a small formula language over
// the asset-posting variables, parsed once into a compiled rule and evaluated many
// times against a table of values (one per variable).
//
//   rule   := expr
//   expr   := term { ("+" | "-") term }
//   term   := factor { ("*" | "/") factor }
//   factor := number | variable | func "(" expr { ";" expr } ")" | "(" expr ")"
//             | ("+" | "-") factor
//   number := digit { digit } [ "." digit { digit } ]
//   func   := ABS(x) | ARRED(x; n) | MAIOR(a; b) | MENOR(a; b)
//
// Names ignore case and blanks are ignored. Division by 0 gives 0; ARRED rounds
// half away from zero on the decimal value (Nutil::RoundValor).

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace NregraPat {

// The 43 asset-posting variables, in the order of the rule module's variable set.
const QStringList &VariaveisPat();

// Prefix of the variables of the fiscal documents' additional values:
// "VlrDocAdic" + CODIGOVALORADICIONAL.
QString PrefixoValorAdicional();
QString NomeVariavelValorAdicional(qint64 codigo);

// The book a variable belongs to (by its name; the additional values are neutral).
enum class TLivroVariavel { Fiscal, Societario, ValorJusto, Neutro };
TLivroVariavel LivroVariavel(const QString &nome);
// Whether a template of the book TIPOLANCAMENTO ("LF", "LS") may use the variable;
// any other book text restricts nothing.
bool VariavelPermitidaNoLivro(const QString &nome, const QString &tipoLancamento);

} // namespace NregraPat

// A rule parsed once. Invalid when the text has a syntax error or names an
// unknown variable: Erro() says what, Posicao() where (1-based character).
class TRegraPat {
public:
    // Gives the index of a variable name (case ignored) in the table of values, or
    // -1 when the name is unknown.
    using TResolvedor = std::function<int(const QString &nome)>;

    TRegraPat() = default;
    static TRegraPat Compilar(const QString &texto, const TResolvedor &resolvedor);

    bool Valida() const { return FErro.isEmpty(); }
    const QString &Texto() const { return FTexto; }
    const QString &Erro() const { return FErro; }
    int Posicao() const { return FPosicao; }

    // The value of the rule for a table of values indexed as the resolver said; a
    // variable beyond the table's end counts 0. An invalid rule gives 0.
    double Avaliar(const std::vector<double> &valores) const;
    double Avaliar(const double *valores, int quantidade) const;

    // The variables the rule names, as written, in order of first appearance.
    const QStringList &Variaveis() const { return FVariaveis; }
    // Their indexes in the same order.
    const std::vector<int> &IndicesVariaveis() const { return FIndices; }

    // One step of the compiled program (postfix order).
    struct TPasso {
        enum TOp : unsigned char { Constante, Variavel, Negar, Somar, Subtrair, Multiplicar, Dividir,
                                   Abs, Arred, Maior, Menor } Op;
        double Valor = 0;   // Constante
        int Indice = 0;     // Variavel
    };

private:
    friend class TAnalisadorRegraPat;
    QString FTexto;
    QString FErro;
    int FPosicao = 0;
    std::vector<TPasso> FPrograma;
    int FPilhaMaxima = 0;
    QStringList FVariaveis;
    std::vector<int> FIndices;
};
