/*
 * Parses a filter text into a tree of nodes once and then tests rows against it. Separar cuts the
 * text into tokens. Analisador builds the tree by recursive descent, with OR binding loosest, then
 * AND, then NOT and parentheses, then single comparisons. Field names become column indexes
 * through the resolver, and a literal compared with a column is converted to that column's type.
 * Avaliar walks the tree, reading column values through the row callback; blank text leaves no
 * tree, and then every row passes.
 */
#include "TnFiltroCDS.h"

#include "EnErro.h"

#include <QDate>
#include <QDateTime>
#include <vector>

// Returns -1, 0 or 1. A null sorts before any value, and two nulls are equal. Two integers,
// booleans included, compare as 64-bit values. Other pairs of numbers compare as doubles, and two
// date or datetime values compare as times. Any other pair, such as a number against a text,
// compares as text: 10 against the text "9" gives -1 because "1" sorts before "9".
int TnCompararValores(const QVariant &a, const QVariant &b, bool semCaixa)
{
    const bool na = a.isNull(), nb = b.isNull();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const int ta = a.typeId(), tb = b.typeId();
    auto inteiro = [](int t) {
        return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Bool
               || t == QMetaType::UInt || t == QMetaType::ULongLong;
    };
    auto numero = [&](int t) { return inteiro(t) || t == QMetaType::Double || t == QMetaType::Float; };
    // Comparing as qint64 keeps large integers exact, where doubles would round them.
    if (inteiro(ta) && inteiro(tb)) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (numero(ta) && numero(tb)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    auto tempo = [](int t) { return t == QMetaType::QDate || t == QMetaType::QDateTime; };
    if (tempo(ta) && tempo(tb)) {
        if (ta == QMetaType::QDate && tb == QMetaType::QDate) {
            const QDate x = a.toDate(), y = b.toDate();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // A date is taken as midnight: a date of 2023-03-01 against the datetime 2023-03-01 08:00
        // gives -1.
        const QDateTime x = ta == QMetaType::QDate ? QDateTime(a.toDate(), QTime(0, 0)) : a.toDateTime();
        const QDateTime y = tb == QMetaType::QDate ? QDateTime(b.toDate(), QTime(0, 0)) : b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int r = QString::compare(a.toString(), b.toString(), semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// A node of the parsed filter. E and Ou use both children, Nao only A, Nulo uses operand A with
// Negado, and Comparacao uses both operands. For each operand, a column index of 0 or more wins
// over the literal.
struct TnFiltroCDS::No {
    enum Tipo { E, Ou, Nao, Comparacao, Nulo } Tipo = Comparacao;
    QString Operador;       // = <> < <= > >=
    bool Negado = false;    // IS NOT NULL
    std::unique_ptr<No> A, B;
    // Operands of a comparison: a column, or a literal.
    int ColunaA = -1, ColunaB = -1;
    QVariant LiteralA, LiteralB;
};

namespace {

struct Token {
    enum Tipo { Fim, Nome, Numero, Texto, Operador, AbreP, FechaP } Tipo = Fim;
    QString Valor;
};

// Always throws, so callers need no return after it; the message carries the detail and the
// trimmed filter text.
[[noreturn]] void ErroFiltro(const QString &texto, const QString &detalhe)
{
    throw EnErro(QStringLiteral("Filtro inválido (%1): %2").arg(detalhe, texto.trimmed()));
}

// Quoted texts take either quote sign, and a doubled quote inside stands for one quote, so 'it''s'
// gives it's. A bracketed name may hold spaces and is trimmed. A leading + or - belongs to a
// number only at the start or after an operator or '(', so "x > -2" gives the operator ">" and the
// number "-2". "!=" is stored as "<>".
std::vector<Token> Separar(const QString &s)
{
    std::vector<Token> r;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            t.Tipo = c == QLatin1Char('(') ? Token::AbreP : Token::FechaP;
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            t.Tipo = Token::Texto;
            ++i;
            bool fechado = false;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        t.Valor += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    fechado = true;
                    break;
                }
                t.Valor += s[i++];
            }
            if (!fechado)
                ErroFiltro(s, QStringLiteral("texto sem aspas de fechamento"));
        } else if (c == QLatin1Char('[')) {
            t.Tipo = Token::Nome;
            const int fim = s.indexOf(QLatin1Char(']'), i);
            if (fim < 0)
                ErroFiltro(s, QStringLiteral("nome sem colchete de fechamento"));
            t.Valor = s.mid(i + 1, fim - i - 1).trimmed();
            i = fim + 1;
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+')) && i + 1 < n
                                   && (s[i + 1].isDigit() || s[i + 1] == QLatin1Char('.'))
                                   && (r.empty() || r.back().Tipo == Token::Operador
                                       || r.back().Tipo == Token::AbreP))) {
            t.Tipo = Token::Numero;
            t.Valor += c;
            ++i;
            while (i < n && (s[i].isDigit() || s[i] == QLatin1Char('.') || s[i] == QLatin1Char('e')
                             || s[i] == QLatin1Char('E')))
                t.Valor += s[i++];
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            t.Tipo = Token::Nome;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_') || s[i] == QLatin1Char('.')))
                t.Valor += s[i++];
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) {
            t.Tipo = Token::Operador;
            t.Valor = c;
            ++i;
            if (i < n && (s[i] == QLatin1Char('=') || (c == QLatin1Char('<') && s[i] == QLatin1Char('>')))) {
                t.Valor += s[i];
                ++i;
            }
            if (t.Valor == QLatin1String("!="))
                t.Valor = QStringLiteral("<>");
            if (t.Valor == QLatin1String("!"))
                ErroFiltro(s, QStringLiteral("operador desconhecido"));
        } else {
            ErroFiltro(s, QStringLiteral("caractere inesperado '%1'").arg(c));
        }
        r.push_back(t);
    }
    // The closing Fim token lets Atual() read one past the last real token without going out of
    // range.
    r.push_back(Token());
    return r;
}

// The resolver is held by reference, so it must outlive the parser; here the parser lives only
// inside the TnFiltroCDS constructor.
class Analisador {
public:
    Analisador(const QString &texto, const TnFiltroCDS::TResolver &resolver)
        : FTexto(texto), FResolver(resolver), FTokens(Separar(texto)) {}

    // The whole text must be used up; a leftover token such as a second ')' raises an error naming
    // it.
    std::unique_ptr<TnFiltroCDS::No> Tudo()
    {
        auto r = Ou();
        if (Atual().Tipo != Token::Fim)
            ErroFiltro(FTexto, QStringLiteral("'%1' inesperado").arg(Atual().Valor));
        return r;
    }

private:
    using No = TnFiltroCDS::No;
    QString FTexto;
    const TnFiltroCDS::TResolver &FResolver;
    std::vector<Token> FTokens;
    size_t FPos = 0;

    const Token &Atual() const { return FTokens[FPos]; }
    bool Palavra(const char *p) const
    {
        return Atual().Tipo == Token::Nome && Atual().Valor.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
    }

    // Builds a left-leaning chain: "a=1 OR b=2 OR c=3" becomes Ou(Ou(a=1, b=2), c=3). Operands
    // come from E(), so AND binds tighter.
    std::unique_ptr<No> Ou()
    {
        auto a = E();
        while (Palavra("OR")) {
            ++FPos;
            auto n = std::make_unique<No>();
            n->Tipo = No::Ou;
            n->A = std::move(a);
            n->B = E();
            a = std::move(n);
        }
        return a;
    }

    std::unique_ptr<No> E()
    {
        auto a = Nao();
        while (Palavra("AND")) {
            ++FPos;
            auto n = std::make_unique<No>();
            n->Tipo = No::E;
            n->A = std::move(a);
            n->B = Nao();
            a = std::move(n);
        }
        return a;
    }

    // NOT calls itself, so "NOT NOT x=1" is accepted. A parenthesis starts again at Ou(), so any
    // expression may nest inside it.
    std::unique_ptr<No> Nao()
    {
        if (Palavra("NOT")) {
            ++FPos;
            auto n = std::make_unique<No>();
            n->Tipo = No::Nao;
            n->A = Nao();
            return n;
        }
        if (Atual().Tipo == Token::AbreP) {
            ++FPos;
            auto r = Ou();
            if (Atual().Tipo != Token::FechaP)
                ErroFiltro(FTexto, QStringLiteral("falta ')'"));
            ++FPos;
            return r;
        }
        return Comparacao();
    }

    // An operand: a column (with its type) or a literal.
    void Operando(int &coluna, QVariant &literal, TnFieldType &tipo)
    {
        // The token is consumed before the switch, so every branch sees the next token in Atual().
        const Token t = Atual();
        ++FPos;
        coluna = -1;
        tipo = ftUnknown;
        switch (t.Tipo) {
        case Token::Numero: {
            bool ok = false;
            // Integer parsing is tried first, so "12" becomes a qlonglong and only "1.5" or "2e3"
            // becomes a double.
            const qint64 i = t.Valor.toLongLong(&ok);
            if (ok) {
                literal = QVariant(qlonglong(i));
                return;
            }
            const double d = t.Valor.toDouble(&ok);
            if (!ok)
                ErroFiltro(FTexto, QStringLiteral("número inválido '%1'").arg(t.Valor));
            literal = QVariant(d);
            return;
        }
        case Token::Texto:
            literal = QVariant(t.Valor);
            return;
        case Token::Nome:
            if (t.Valor.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
                literal = QVariant(true);
                return;
            }
            if (t.Valor.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                literal = QVariant(false);
                return;
            }
            // A NULL literal only makes sense with IS; in a comparison it makes Avaliar return
            // false.
            if (t.Valor.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
                literal = QVariant();
                return;
            }
            // A typed literal, as the SQL literals of dates read on PostgreSQL
            // (DATE '2024-01-15', TIMESTAMP '2024-01-15 10:30:00').
            if (Atual().Tipo == Token::Texto
                && (t.Valor.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0
                    || t.Valor.compare(QLatin1String("TIMESTAMP"), Qt::CaseInsensitive) == 0)) {
                // DATE and TIMESTAMP are literal prefixes only when a quoted text follows them;
                // otherwise the word is looked up as a field name.
                const QString texto = Atual().Valor.trimmed();
                ++FPos;
                bool valida;
                if (t.Valor.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0) {
                    const QDate d = QDate::fromString(texto, Qt::ISODate);
                    valida = d.isValid();
                    literal = d;
                } else {
                    const QDateTime dt =
                        QDateTime::fromString(QString(texto).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
                    valida = dt.isValid();
                    literal = dt;
                }
                if (!valida)
                    ErroFiltro(FTexto, QStringLiteral("data inválida '%1'").arg(texto));
                return;
            }
            // The resolver also fills tipo, which Comparacao uses to convert the literal on the
            // other side.
            coluna = FResolver(t.Valor, tipo);
            if (coluna < 0)
                ErroFiltro(FTexto, QStringLiteral("campo '%1' não encontrado").arg(t.Valor));
            return;
        default:
            ErroFiltro(FTexto, QStringLiteral("operando esperado"));
        }
    }

    // A literal compared with a field takes the field's type.
    static void Ajustar(QVariant &literal, TnFieldType tipo)
    {
        // Size 0 is passed, so texts are not cut. When conversion fails the error is swallowed and
        // the literal stays as parsed, to be compared by TnCompararValores's mixed-type rules.
        if (tipo == ftUnknown || literal.isNull())
            return;
        try {
            literal = TnField::ConverterValor(tipo, 0, literal);
        } catch (const EnErro &) {
        }
    }

    std::unique_ptr<No> Comparacao()
    {
        auto n = std::make_unique<No>();
        TnFieldType tipoA = ftUnknown, tipoB = ftUnknown;
        Operando(n->ColunaA, n->LiteralA, tipoA);
        // "x IS NULL" and "x IS NOT NULL" take no second operand.
        if (Palavra("IS")) {
            ++FPos;
            n->Tipo = No::Nulo;
            if (Palavra("NOT")) {
                ++FPos;
                n->Negado = true;
            }
            if (!Palavra("NULL"))
                ErroFiltro(FTexto, QStringLiteral("NULL esperado"));
            ++FPos;
            return n;
        }
        if (Atual().Tipo != Token::Operador)
            ErroFiltro(FTexto, QStringLiteral("operador esperado após '%1'").arg(FTokens[FPos - 1].Valor));
        n->Operador = Atual().Valor;
        ++FPos;
        Operando(n->ColunaB, n->LiteralB, tipoB);
        // Only a column against a literal is converted; two columns or two literals compare as
        // they are.
        if (n->ColunaA >= 0 && n->ColunaB < 0)
            Ajustar(n->LiteralB, tipoA);
        if (n->ColunaB >= 0 && n->ColunaA < 0)
            Ajustar(n->LiteralA, tipoB);
        return n;
    }
};

// AND and OR stop early, so the right side is skipped once the left decides the result.
bool Avaliar(const TnFiltroCDS::No &n, const TnFiltroCDS::TLinha &linha)
{
    using No = TnFiltroCDS::No;
    switch (n.Tipo) {
    case No::E:
        return Avaliar(*n.A, linha) && Avaliar(*n.B, linha);
    case No::Ou:
        return Avaliar(*n.A, linha) || Avaliar(*n.B, linha);
    case No::Nao:
        return !Avaliar(*n.A, linha);
    case No::Nulo: {
        const bool nulo = (n.ColunaA >= 0 ? linha(n.ColunaA) : n.LiteralA).isNull();
        return n.Negado ? !nulo : nulo;
    }
    case No::Comparacao: {
        const QVariant a = n.ColunaA >= 0 ? linha(n.ColunaA) : n.LiteralA;
        const QVariant b = n.ColunaB >= 0 ? linha(n.ColunaB) : n.LiteralB;
        // Any comparison with a null side is false, "<>" included. So for a null x, "x <> 1" is
        // false while "NOT x = 1" is true.
        if (a.isNull() || b.isNull())
            return false;
        const int c = TnCompararValores(a, b);
        const QString &op = n.Operador;
        if (op == QLatin1String("="))
            return c == 0;
        if (op == QLatin1String("<>"))
            return c != 0;
        if (op == QLatin1String("<"))
            return c < 0;
        if (op == QLatin1String("<="))
            return c <= 0;
        if (op == QLatin1String(">"))
            return c > 0;
        // Reached by ">=".
        return c >= 0;
    }
    }
    return false;
}

} // namespace

TnFiltroCDS::TnFiltroCDS(const QString &texto, const TResolver &resolver)
{
    // Parse errors from Tudo() leave the constructor as EnErro, and blank text leaves FRaiz empty.
    if (!texto.trimmed().isEmpty())
        FRaiz = Analisador(texto, resolver).Tudo();
}

TnFiltroCDS::~TnFiltroCDS() = default;

bool TnFiltroCDS::Avaliar(const TLinha &linha) const
{
    // With no tree, every row passes.
    return !FRaiz || ::Avaliar(*FRaiz, linha);
}
