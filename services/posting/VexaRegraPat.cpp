/*
 * Compiles the arithmetic text of a posting rule into a postfix program of stack steps, and
 * evaluates that program over variable values; it also lists the asset value names and their book
 * classification. Compilar runs a recursive-descent parser (Expressao, Termo, Fator) that appends
 * steps to the rule and tracks the deepest stack they need. Names resolve through the caller's
 * resolver to value indices, which Avaliar reads. A parse error leaves an empty program, which
 * evaluates to 0.
 */
#include "VexaRegraPat.h"

#include "Nutil.h"

#include <algorithm>
#include <cmath>

namespace NregraPat {

const QStringList &VariaveisPat()
{
    static const QStringList nomes = {
        "VlrBem", "VlrContBem", "VlrSocBem", "VlrVenda", "VlrPerda", "VlrSaiTransf", "VlrEntTransf", "VlrDevol",
        "VlrEnc", "VlrEncSoc", "VlrEncJus", "VlrEncVenda", "VlrEncVendaSoc", "VlrEncVendaJus", "VlrEncPerda",
        "VlrEncPerdaSoc", "VlrEncPerdaJus", "VlrSaiTransfEnc", "VlrSaiTransfEncSoc", "VlrSaiTransfEncJus",
        "VlrEntTransfEnc", "VlrEntTransfEncSoc", "VlrEntTransfEncJus", "VlrEncDevol", "VlrEncDevolSoc",
        "VlrEncDevolJus", "VlrBaseCalculo", "VlrQuota", "VlrCredPIS", "VlrCredCOFINS", "VlrAglutinacaoBaixa",
        "VlrAglutinacao", "VlrJusBem", "VlrVendaSoc", "VlrVendaJus", "VlrPerdaSoc", "VlrPerdaJus",
        "VlrSaiTransfSoc", "VlrSaiTransfJus", "VlrEntTransfSoc", "VlrEntTransfJus", "VlrDevolSoc", "VlrDevolJus"};
    return nomes;
}

QString PrefixoValorAdicional() { return QStringLiteral("VlrDocAdic"); }

// Code 15 gives "VlrDocAdic15".
QString NomeVariavelValorAdicional(qint64 codigo) { return PrefixoValorAdicional() + QString::number(codigo); }

// The name is upper-cased, so case is ignored, and "SOC" is checked before "JUS" and before the
// exact fiscal names: "VlrEncSoc" is Societario, "VlrEncJus" ValorJusto, "VlrEnc" Fiscal, and
// "VlrBem" or "VlrDocAdic5" Neutro.
TLivroVariavel LivroVariavel(const QString &nome)
{
    const QString n = nome.toUpper();
    if (n.contains(QLatin1String("SOC")))
        return TLivroVariavel::Societario;
    if (n.contains(QLatin1String("JUS")))
        return TLivroVariavel::ValorJusto;
    static const QStringList fiscais = {"VLRVENDA", "VLRPERDA", "VLRDEVOL", "VLRSAITRANSF", "VLRENTTRANSF",
                                        "VLRENC", "VLRENCVENDA", "VLRENCPERDA", "VLRENCDEVOL",
                                        "VLRSAITRANSFENC", "VLRENTTRANSFENC"};
    return fiscais.contains(n) ? TLivroVariavel::Fiscal : TLivroVariavel::Neutro;
}

// LF accepts fiscal and neutral names, LS accepts all but the fiscal ones, and any other book,
// "LN" or blank included, accepts all: "VlrVenda" is refused in LS and "VlrVendaSoc" in LF.
bool VariavelPermitidaNoLivro(const QString &nome, const QString &tipoLancamento)
{
    const QString livro = tipoLancamento.trimmed().toUpper();
    const TLivroVariavel v = LivroVariavel(nome);
    if (livro == QLatin1String("LF"))
        return v == TLivroVariavel::Fiscal || v == TLivroVariavel::Neutro;
    if (livro == QLatin1String("LS"))
        return v != TLivroVariavel::Fiscal;
    return true;
}

} // namespace NregraPat

// ---- Parser ----------------------------------------------------------------------------

struct ErroAnalise {
    int posicao;
    QString mensagem;
};

// Parses one rule in one pass, appending steps to R.FPrograma and each new variable to
// R.FVariaveis and R.FIndices; T refers to the rule's own text, so the rule must outlive the
// parser.
class TAnalisadorRegraPat {
public:
    TAnalisadorRegraPat(TRegraPat &regra, const TRegraPat::TResolvedor &resolvedor)
        : R(regra), T(regra.FTexto), Resolver(resolvedor)
    {
    }

    // Blank text fails at position 1, and after the expression only blanks may remain, so "1 2"
    // fails with "2" unexpected at position 3.
    void Analisar()
    {
        Pular();
        if (P >= T.size())
            throw ErroAnalise{1, QStringLiteral("a regra está vazia")};
        Expressao();
        Pular();
        if (P < T.size())
            throw ErroAnalise{int(P) + 1, QStringLiteral("\"%1\" inesperado").arg(T.at(P))};
    }

private:
    TRegraPat &R;
    const QString &T;
    const TRegraPat::TResolvedor &Resolver;
    qsizetype P = 0;
    // The stack depth that the steps emitted so far leave at run time.
    int Pilha = 0;

    void Pular()
    {
        while (P < T.size() && T.at(P).isSpace())
            ++P;
    }
    bool Ver(QChar c)
    {
        Pular();
        return P < T.size() && T.at(P) == c;
    }
    void Esperar(QChar c)
    {
        if (!Ver(c))
            throw ErroAnalise{int(P) + 1, P < T.size()
                                              ? QStringLiteral("esperado \"%1\" e encontrado \"%2\"").arg(QString(c), QString(T.at(P)))
                                              : QStringLiteral("esperado \"%1\" no fim da regra").arg(QString(c))};
        ++P;
    }
    // efeitoPilha is +1 for a push, 0 for a unary step, -1 for a binary one and 1 - n for an
    // n-argument function; for "1+2*3" the depth runs 1, 2, 3, 2, 1, so FPilhaMaxima becomes 3.
    void Emitir(TRegraPat::TPasso::TOp op, int efeitoPilha, double valor = 0, int indice = 0)
    {
        R.FPrograma.push_back({op, valor, indice});
        Pilha += efeitoPilha;
        R.FPilhaMaxima = std::max(R.FPilhaMaxima, Pilha);
    }

    // Operators of equal rank fold left, and * and / bind tighter because Termo parses each
    // operand: "8-3-2" emits 8, 3, Subtrair, 2, Subtrair and yields 3.
    void Expressao()
    {
        Termo();
        while (Ver('+') || Ver('-')) {
            const bool soma = T.at(P++) == '+';
            Termo();
            Emitir(soma ? TRegraPat::TPasso::Somar : TRegraPat::TPasso::Subtrair, -1);
        }
    }

    void Termo()
    {
        Fator();
        while (Ver('*') || Ver('/')) {
            const bool mult = T.at(P++) == '*';
            Fator();
            Emitir(mult ? TRegraPat::TPasso::Multiplicar : TRegraPat::TPasso::Dividir, -1);
        }
    }

    void Fator()
    {
        Pular();
        if (P >= T.size())
            throw ErroAnalise{int(P) + 1, QStringLiteral("a regra termina onde se esperava um valor")};
        const QChar c = T.at(P);
        // A sign applies to the following factor only: "-2*3" is (-2)*3, a '+' emits nothing, and
        // "--2" emits two Negar steps.
        if (c == '+' || c == '-') {
            ++P;
            Fator();
            if (c == '-')
                Emitir(TRegraPat::TPasso::Negar, 0);
            return;
        }
        if (c == '(') {
            ++P;
            Expressao();
            Esperar(')');
            return;
        }
        if (c.isDigit()) {
            Numero();
            return;
        }
        if (c.isLetter() || c == '_') {
            Nome();
            return;
        }
        throw ErroAnalise{int(P) + 1, QStringLiteral("esperado um número, uma variável, uma função ou \"(\" "
                                                     "e encontrado \"%1\"")
                                          .arg(QString(c))};
    }

    void Numero()
    {
        const qsizetype inicio = P;
        while (P < T.size() && T.at(P).isDigit())
            ++P;
        if (P < T.size() && T.at(P) == '.') {
            ++P;
            if (P >= T.size() || !T.at(P).isDigit())
                throw ErroAnalise{int(P) + 1, QStringLiteral("esperado um dígito após o ponto decimal")};
            while (P < T.size() && T.at(P).isDigit())
                ++P;
        }
        Emitir(TRegraPat::TPasso::Constante, 1, T.mid(inicio, P - inicio).toDouble());
    }

    void Nome()
    {
        const qsizetype inicio = P;
        while (P < T.size() && (T.at(P).isLetterOrNumber() || T.at(P) == '_'))
            ++P;
        const QString nome = T.mid(inicio, P - inicio);
        const QString maiusculo = nome.toUpper();
        struct Funcao {
            const char *nome;
            TRegraPat::TPasso::TOp op;
            int argumentos;
        };
        static const Funcao funcoes[] = {{"ABS", TRegraPat::TPasso::Abs, 1},
                                         {"ARRED", TRegraPat::TPasso::Arred, 2},
                                         {"MAIOR", TRegraPat::TPasso::Maior, 2},
                                         {"MENOR", TRegraPat::TPasso::Menor, 2}};
        for (const Funcao &f : funcoes) {
            if (maiusculo != QLatin1String(f.nome))
                continue;
            Esperar('(');
            int argumentos = 1;
            Expressao();
            while (Ver(';')) {
                ++P;
                Expressao();
                ++argumentos;
            }
            // The count is checked only after every argument has been parsed, and the error points
            // at the function's name: "ABS(1;2)" reports 1 expected and 2 received.
            if (argumentos != f.argumentos)
                throw ErroAnalise{int(inicio) + 1,
                                  QStringLiteral("a função %1 espera %2 argumento(s) e recebeu %3")
                                      .arg(maiusculo)
                                      .arg(f.argumentos)
                                      .arg(argumentos)};
            Esperar(')');
            // The arguments leave n values on the stack and the function leaves one, hence 1 - n:
            // ARRED(x;2) pushes x and 2, and Arred then leaves a single value.
            Emitir(f.op, 1 - f.argumentos);
            return;
        }
        // Without a resolver, every name that is not a function counts as unknown.
        const int indice = Resolver ? Resolver(nome) : -1;
        if (indice < 0)
            throw ErroAnalise{int(inicio) + 1, QStringLiteral("variável desconhecida %1").arg(nome)};
        // FVariaveis and FIndices stay parallel, with one entry per name in order of first use and
        // the first spelling kept; a repeat such as "vlrbem" after "VlrBem" still emits its own
        // Variavel step.
        if (!R.FVariaveis.contains(nome, Qt::CaseInsensitive)) {
            R.FVariaveis.append(nome);
            R.FIndices.push_back(indice);
        }
        Emitir(TRegraPat::TPasso::Variavel, 1, 0, indice);
    }
};

// A parse error is caught here: its message and position are stored and the program and variable
// lists are emptied, so Avaliar yields 0.
TRegraPat TRegraPat::Compilar(const QString &texto, const TResolvedor &resolvedor)
{
    TRegraPat regra;
    regra.FTexto = texto;
    try {
        TAnalisadorRegraPat(regra, resolvedor).Analisar();
    } catch (const ErroAnalise &e) {
        regra.FErro = e.mensagem;
        regra.FPosicao = e.posicao;
        regra.FPrograma.clear();
        regra.FVariaveis.clear();
        regra.FIndices.clear();
    }
    return regra;
}

double TRegraPat::Avaliar(const std::vector<double> &valores) const
{
    return Avaliar(valores.data(), int(valores.size()));
}

double TRegraPat::Avaliar(const double *valores, int quantidade) const
{
    if (FPrograma.empty())
        return 0;
    // Rules needing at most 32 slots run on this local array; a deeper FPilhaMaxima switches to a
    // heap vector of that size.
    double local[32];
    std::vector<double> grande;
    double *pilha = local;
    if (FPilhaMaxima > 32) {
        grande.resize(size_t(FPilhaMaxima));
        pilha = grande.data();
    }
    int topo = -1;
    for (const TPasso &p : FPrograma) {
        switch (p.Op) {
        case TPasso::Constante: pilha[++topo] = p.Valor; break;
        // A variable index at or beyond quantidade reads as 0.
        case TPasso::Variavel: pilha[++topo] = p.Indice < quantidade ? valores[p.Indice] : 0.0; break;
        case TPasso::Negar: pilha[topo] = -pilha[topo]; break;
        case TPasso::Abs: pilha[topo] = std::fabs(pilha[topo]); break;
        // Binary steps pop b and overwrite the new top a in place, so each leaves one value fewer
        // on the stack.
        default: {
            const double b = pilha[topo--];
            double &a = pilha[topo];
            switch (p.Op) {
            case TPasso::Somar: a += b; break;
            case TPasso::Subtrair: a -= b; break;
            case TPasso::Multiplicar: a *= b; break;
            case TPasso::Dividir: a = Nutil::Dividir(a, b); break;
            // The digit count is rounded and clamped to 0..10: ARRED(x;12) rounds to 10 decimals
            // and ARRED(x;-1) to none.
            case TPasso::Arred: a = Nutil::RoundValor(a, int(std::clamp(std::lround(b), 0L, 10L))); break;
            case TPasso::Maior: a = std::max(a, b); break;
            case TPasso::Menor: a = std::min(a, b); break;
            default: break;
            }
        }
        }
    }
    return pilha[0];
}
