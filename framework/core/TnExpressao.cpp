/*
 * Parses a small function-call expression language into a tree and evaluates it against a resolver
 * that supplies variable values. Analisador reads quoted texts, numbers, bracketed lists, TRUE and
 * FALSE, variables and calls to the functions of kFuncoes, and records each variable once in the
 * reference list. Evaluation walks the tree recursively with loose comparisons, and EXTERNO
 * results may be kept in a cache the caller passes in.
 */
#include "TnExpressao.h"

#include "EnErro.h"
#include "Nutil.h"
#include "TnFieldExpressionFunctions.h"

#include <QDate>
#include <QDateTime>
#include <vector>

// ---- Tree ---------------------------------------------------------------------

enum class TnOperacao {
    // Literal, Variavel and Lista are operands; each of the other twelve matches one entry of
    // kFuncoes.
    Literal, Variavel, Lista,
    Igual, Diferente, MaiorQue, MenorIgual, Vazio, Not, And, Or, If, In, Externo, ExternoSemCache,
};

// Each node owns its children, and a default node is a null literal. For external calls Valor
// holds the trimmed, upper-cased function name, while the first child keeps the literal as
// written.
struct TnNoExpressao {
    TnOperacao Op = TnOperacao::Literal;
    QVariant Valor;        // literal, or the external function's name
    QString Nome;          // variable (upper case)
    std::vector<std::unique_ptr<TnNoExpressao>> Filhos;
};

namespace {

struct Funcao {
    const char *Nome;
    TnOperacao Op;
    int Min;
    int Max;
};

// AND and OR take a single argument, which is either a list or a value that evaluates to one. IF
// takes an optional third argument as its else branch.
const Funcao kFuncoes[] = {
    {"IGUAL", TnOperacao::Igual, 2, 2},
    {"DIFERENTE", TnOperacao::Diferente, 2, 2},
    {"MAIORQUE", TnOperacao::MaiorQue, 2, 2},
    {"MENORIGUAL", TnOperacao::MenorIgual, 2, 2},
    {"VAZIO", TnOperacao::Vazio, 1, 1},
    {"NOT", TnOperacao::Not, 1, 1},
    {"AND", TnOperacao::And, 1, 1},
    {"OR", TnOperacao::Or, 1, 1},
    {"IF", TnOperacao::If, 2, 3},
    {"IN", TnOperacao::In, 2, 2},
    {"EXTERNO", TnOperacao::Externo, 2, 2},
    {"EXTERNOSEMCACHE", TnOperacao::ExternoSemCache, 2, 2},
};

using No = std::unique_ptr<TnNoExpressao>;

// Recursive-descent parser over T with cursor P. It appends new variable names to the caller's
// list and throws EnErro on the first error.
class Analisador {
public:
    Analisador(const QString &texto, QStringList &referencias) : T(texto), Refs(referencias) {}

    // A blank text yields a null root, which Avaliar returns as an invalid QVariant. Anything
    // after one full expression is an error: '1 2' fails at position 3.
    No Analisar()
    {
        Espacos();
        if (P >= T.size())
            return nullptr;
        No r = Expressao();
        Espacos();
        if (P < T.size())
            Erro(QStringLiteral("texto a mais na posição %1").arg(P + 1));
        return r;
    }

private:
    [[noreturn]] void Erro(const QString &detalhe) const
    {
        throw EnErro(QStringLiteral("Expressão inválida \"%1\": %2").arg(T, detalhe));
    }

    void Espacos()
    {
        while (P < T.size() && T[P].isSpace())
            ++P;
    }

    bool Pega(QChar c)
    {
        Espacos();
        if (P < T.size() && T[P] == c) {
            ++P;
            return true;
        }
        return false;
    }

    void Exige(QChar c)
    {
        if (!Pega(c))
            Erro(P < T.size() ? QStringLiteral("esperado '%1' na posição %2").arg(c).arg(P + 1)
                              : QStringLiteral("esperado '%1' no fim").arg(c));
    }

    // Dispatches on the first character. Anything else, such as the minus before a name in '-X',
    // raises an unexpected-character error.
    No Expressao()
    {
        Espacos();
        if (P >= T.size())
            Erro(QStringLiteral("falta um valor no fim"));
        const QChar c = T[P];
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            return Texto();
        if (c == QLatin1Char('['))
            return Lista();
        // A sign or dot counts only when a digit or dot follows it, so '-.5' and '+3' are numbers.
        if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.')) && P + 1 < T.size()
                            && (T[P + 1].isDigit() || T[P + 1] == QLatin1Char('.'))))
            return Numero();
        if (c.isLetter() || c == QLatin1Char('_'))
            return Nome();
        Erro(QStringLiteral("caractere '%1' inesperado na posição %2").arg(c).arg(P + 1));
    }

    No Texto()
    {
        // Either quote opens a text, and only the same quote closes it. A doubled quote inside
        // writes one, so 'it''s' gives it's.
        const QChar aspa = T[P++];
        QString s;
        for (;;) {
            if (P >= T.size())
                Erro(QStringLiteral("texto sem fim"));
            const QChar c = T[P++];
            if (c == aspa) {
                if (P < T.size() && T[P] == aspa) {
                    s += aspa;
                    ++P;
                    continue;
                }
                break;
            }
            s += c;
        }
        auto n = std::make_unique<TnNoExpressao>();
        n->Valor = s;
        return n;
    }

    No Numero()
    {
        const qsizetype ini = P;
        if (T[P] == QLatin1Char('-') || T[P] == QLatin1Char('+'))
            ++P;
        bool ponto = false;
        // At most one dot is taken: '1.2.3' reads 1.2 and leaves '.3', which the caller then
        // rejects.
        while (P < T.size() && (T[P].isDigit() || (T[P] == QLatin1Char('.') && !ponto))) {
            if (T[P] == QLatin1Char('.'))
                ponto = true;
            ++P;
        }
        if (P < T.size() && (T[P].isLetter() || T[P] == QLatin1Char('_')))
            Erro(QStringLiteral("número inválido na posição %1").arg(ini + 1));
        const QString s = T.mid(ini, P - ini);
        auto n = std::make_unique<TnNoExpressao>();
        bool ok = false;
        // Dotless text becomes a qint64 and falls back to double only when it does not fit. With a
        // dot it is always a double, so '3.0' stays 3.0.
        if (!ponto) {
            const qint64 i = s.toLongLong(&ok);
            if (ok)
                n->Valor = i;
        }
        if (!ok) {
            const double d = s.toDouble(&ok);
            if (!ok)
                Erro(QStringLiteral("número inválido \"%1\"").arg(s));
            n->Valor = d;
        }
        return n;
    }

    No Lista()
    {
        ++P; // [
        auto n = std::make_unique<TnNoExpressao>();
        n->Op = TnOperacao::Lista;
        // '[]' gives a list with no children. A trailing comma, as in '[1,]', fails because ']'
        // cannot start a value.
        if (Pega(QLatin1Char(']')))
            return n;
        do
            n->Filhos.push_back(Expressao());
        while (Pega(QLatin1Char(',')));
        Exige(QLatin1Char(']'));
        return n;
    }

    No Nome()
    {
        const qsizetype ini = P;
        while (P < T.size() && (T[P].isLetterOrNumber() || T[P] == QLatin1Char('_')))
            ++P;
        const QString nome = T.mid(ini, P - ini).toUpper();
        Espacos();
        if (P < T.size() && T[P] == QLatin1Char('('))
            return Chamada(nome);
        auto n = std::make_unique<TnNoExpressao>();
        // TRUE and FALSE become bool literals, so no field can be referred to by those names.
        if (nome == QLatin1String("TRUE") || nome == QLatin1String("FALSE")) {
            n->Valor = nome == QLatin1String("TRUE");
            return n;
        }
        n->Op = TnOperacao::Variavel;
        n->Nome = nome;
        if (!Refs.contains(nome))
            Refs << nome;
        return n;
    }

    No Chamada(const QString &nome)
    {
        const Funcao *f = nullptr;
        for (const Funcao &x : kFuncoes)
            if (nome == QLatin1String(x.Nome))
                f = &x;
        // Unknown names are rejected before their arguments are read, so the error names the
        // function itself.
        if (!f)
            Erro(QStringLiteral("função desconhecida %1").arg(nome));
        Exige(QLatin1Char('('));
        auto n = std::make_unique<TnNoExpressao>();
        n->Op = f->Op;
        // An immediate ')' leaves zero arguments, which fails the count check below because every
        // Min in kFuncoes is at least 1.
        if (!Pega(QLatin1Char(')'))) {
            do
                n->Filhos.push_back(Expressao());
            while (Pega(QLatin1Char(',')));
            Exige(QLatin1Char(')'));
        }
        const int argc = int(n->Filhos.size());
        // For example, IF(a) has 1 argument, below IF's Min of 2, and raises.
        if (argc < f->Min || argc > f->Max)
            Erro(QStringLiteral("%1 com %2 argumento(s)").arg(nome).arg(argc));
        // External calls are checked while parsing: the first argument must be a text literal
        // naming a registered function, so a computed name is refused.
        if (f->Op == TnOperacao::Externo || f->Op == TnOperacao::ExternoSemCache) {
            const TnNoExpressao &a = *n->Filhos[0];
            if (a.Op != TnOperacao::Literal || a.Valor.typeId() != QMetaType::QString)
                Erro(QStringLiteral("%1 espera o nome da função entre aspas").arg(nome));
            if (!FieldExpressionFunctions().Existe(a.Valor.toString()))
                Erro(QStringLiteral("função externa não registrada %1").arg(a.Valor.toString()));
            n->Valor = a.Valor.toString().trimmed().toUpper();
        }
        return n;
    }

    const QString &T;
    QStringList &Refs;
    qsizetype P = 0;
};

// The zero date means "no date" and behaves as null.
bool EhNulo(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QDate)
        return Nutil::EhDataZero(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return Nutil::EhDataZero(v.toDateTime());
    return false;
}

bool EhTexto(const QVariant &v) { return v.typeId() == QMetaType::QString; }

bool EhLista(const QVariant &v) { return v.typeId() == QMetaType::QVariantList; }

bool LerNumero(const QVariant &v, double &n)
{
    switch (v.typeId()) {
    case QMetaType::Bool: n = v.toBool() ? 1 : 0; return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: n = v.toDouble(); return true;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return false;
        bool ok = false;
        n = s.toDouble(&ok);
        if (ok)
            return true;
        return Nutil::TryStrToFloat(s, n);
    }
    default: return false;
    }
}

// Counts whole days from the epoch date in the code, so the next day gives 1; the zero date gives
// 0.
double SerialData(const QDate &d)
{
    return Nutil::EhDataZero(d) ? 0.0 : double(QDate(1899, 12, 30).daysTo(d));
}

// Null gives empty text, date-times at midnight print as dates, and lists print as '[a, b]',
// recursively.
QString TextoDe(const QVariant &v)
{
    if (EhNulo(v))
        return QString();
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QDate: return Nutil::FormatarData(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? Nutil::FormatarData(dt.date()) : Nutil::FormatarDataHora(dt);
    }
    case QMetaType::Double:
    case QMetaType::Float: return Nutil::FloatToStr(v.toDouble());
    case QMetaType::QVariantList: {
        QStringList partes;
        for (const QVariant &x : v.toList())
            partes << TextoDe(x);
        return QLatin1Char('[') + partes.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    default: return v.toString();
    }
}

QVariantList ComoLista(const QVariant &v)
{
    return EhLista(v) ? v.toList() : QVariantList{v};
}

} // namespace

// Evaluates one node recursively. R supplies variable values, and Cache, when it is not null,
// keeps EXTERNO results for every evaluation that shares it.
struct TnAvaliacaoExpressao {
    const TnResolvedorExpressao &R;
    TnCacheExterno *Cache;

    QVariant Avaliar(const TnNoExpressao &n) const
    {
        switch (n.Op) {
        case TnOperacao::Literal: return n.Valor;
        case TnOperacao::Variavel: {
            QVariant v;
            if (!R.Valor(n.Nome, v))
                throw EnErro(QStringLiteral("Campo ou parâmetro desconhecido na expressão: %1").arg(n.Nome));
            return v;
        }
        case TnOperacao::Lista: {
            QVariantList l;
            for (const auto &f : n.Filhos)
                l << Avaliar(*f);
            return l;
        }
        case TnOperacao::Igual: return Nexpressao::Igual(Avaliar(*n.Filhos[0]), Avaliar(*n.Filhos[1]));
        case TnOperacao::Diferente: return !Nexpressao::Igual(Avaliar(*n.Filhos[0]), Avaliar(*n.Filhos[1]));
        // Both operators compare as numbers: dates by day count, and text that is neither a number
        // nor a date as 0.
        case TnOperacao::MaiorQue:
            return Nexpressao::ComoNumero(Avaliar(*n.Filhos[0])) > Nexpressao::ComoNumero(Avaliar(*n.Filhos[1]));
        case TnOperacao::MenorIgual:
            return Nexpressao::ComoNumero(Avaliar(*n.Filhos[0])) <= Nexpressao::ComoNumero(Avaliar(*n.Filhos[1]));
        case TnOperacao::Vazio: return Nexpressao::Vazio(Avaliar(*n.Filhos[0]));
        case TnOperacao::Not: return !Nexpressao::ComoLogico(Avaliar(*n.Filhos[0]));
        case TnOperacao::And:
        case TnOperacao::Or: {
            const bool eh = n.Op == TnOperacao::And;
            const TnNoExpressao &a = *n.Filhos[0];
            // Stops at the first deciding element, so later external calls are spared.
            if (a.Op == TnOperacao::Lista) {
                // AND returns false at the first false element and OR returns true at the first
                // true one. An empty list gives true for AND and false for OR.
                for (const auto &f : a.Filhos)
                    if (Nexpressao::ComoLogico(Avaliar(*f)) != eh)
                        return !eh;
                return eh;
            }
            for (const QVariant &x : ComoLista(Avaliar(a)))
                if (Nexpressao::ComoLogico(x) != eh)
                    return !eh;
            return eh;
        }
        case TnOperacao::If:
            if (Nexpressao::ComoLogico(Avaliar(*n.Filhos[0])))
                return Avaliar(*n.Filhos[1]);
            // A false IF without an else branch yields empty text, not null.
            return n.Filhos.size() > 2 ? Avaliar(*n.Filhos[2]) : QVariant(QString());
        case TnOperacao::In: {
            const QVariant x = Avaliar(*n.Filhos[0]);
            // Membership uses the loose Igual, so IN(1, ['1', 2]) is true.
            for (const QVariant &e : ComoLista(Avaliar(*n.Filhos[1])))
                if (Nexpressao::Igual(x, e))
                    return true;
            return false;
        }
        case TnOperacao::Externo:
        case TnOperacao::ExternoSemCache: {
            QStringList args;
            // The second argument's values become the call's text arguments, with bools as 1 or 0
            // through ComoTextoArgumento.
            for (const QVariant &x : ComoLista(Avaliar(*n.Filhos[1])))
                args << Nexpressao::ComoTextoArgumento(x);
            const QString nome = n.Valor.toString();
            const bool usaCache = Cache && n.Op == TnOperacao::Externo;
            QString chave;
            if (usaCache) {
                // The name and the arguments are joined with separator characters, so ['ab'] and
                // ['a', 'b'] make different keys.
                chave = nome + QChar(0x1f) + args.join(QChar(0x1e));
                const auto it = Cache->FItens.constFind(chave);
                if (it != Cache->FItens.constEnd())
                    return it.value();
            }
            // If the call throws, nothing is cached, so a later evaluation calls it again.
            const QVariant r = FieldExpressionFunctions().Chamar(nome, args);
            if (usaCache)
                Cache->FItens.insert(chave, r);
            return r;
        }
        }
        return QVariant();
    }
};

// ---- Public -------------------------------------------------------------------

TnResolvedorExpressao::~TnResolvedorExpressao() = default;

bool TnResolvedorMapa::Valor(const QString &nome, QVariant &valor) const
{
    const auto it = FValores.constFind(nome.toUpper());
    if (it == FValores.constEnd())
        return false;
    valor = it.value();
    return true;
}

TnExpressao::TnExpressao() = default;

// Parsing happens once, here, so a syntax error or an unregistered external function throws from
// the constructor.
TnExpressao::TnExpressao(const QString &texto) : FTexto(texto)
{
    Analisador a(FTexto, FReferencias);
    FRaiz = a.Analisar();
}

TnExpressao::~TnExpressao() = default;

QVariant TnExpressao::Avaliar(const TnResolvedorExpressao &resolvedor, TnCacheExterno *cache) const
{
    // A default or blank expression gives an invalid QVariant, which AvaliarLogico reads as false.
    if (!FRaiz)
        return QVariant();
    return TnAvaliacaoExpressao{resolvedor, cache}.Avaliar(*FRaiz);
}

bool TnExpressao::AvaliarLogico(const TnResolvedorExpressao &resolvedor, TnCacheExterno *cache) const
{
    return Nexpressao::ComoLogico(Avaliar(resolvedor, cache));
}

namespace Nexpressao {

// For example, null equals '' but not ' ', '1.0' equals 1 as a number, and two dates compare by
// their formatted text because dates are not read as numbers.
bool Igual(const QVariant &a, const QVariant &b)
{
    const bool na = EhNulo(a), nb = EhNulo(b);
    if (na || nb) {
        const auto nuloOuVazio = [](const QVariant &v) { return EhNulo(v) || (EhTexto(v) && v.toString().isEmpty()); };
        return nuloOuVazio(a) && nuloOuVazio(b);
    }
    double x, y;
    if (LerNumero(a, x) && LerNumero(b, y))
        return x == y;
    return TextoDe(a) == TextoDe(b);
}

bool Nulo(const QVariant &v)
{
    return EhNulo(v);
}

// Blank text counts as empty here, unlike in Igual. Numbers and bools, even 0 and false, never
// count as empty.
bool Vazio(const QVariant &v)
{
    if (EhNulo(v))
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().trimmed().isEmpty();
    case QMetaType::QDate: return Nutil::EhDataZero(v.toDate());
    case QMetaType::QDateTime: return Nutil::EhDataZero(v.toDateTime());
    case QMetaType::QVariantList: return v.toList().isEmpty();
    default: return false;
    }
}

// Bools, numbers and 'true' or 'false' text in any case decide the result, and nulls are false.
// Anything else, such as a non-zero date, raises EnErro.
bool ComoLogico(const QVariant &v)
{
    if (EhNulo(v))
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (EhTexto(v)) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty() || s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
    }
    double n;
    if (LerNumero(v, n))
        return n != 0;
    throw EnErro(QStringLiteral("Valor não lógico na expressão: %1").arg(TextoDe(v)));
}

// Date-times add the time as a fraction of a day, so noon adds 0.5. Text that is not a number is
// tried as a date, and anything unreadable gives 0.
double ComoNumero(const QVariant &v)
{
    if (EhNulo(v))
        return 0;
    if (v.typeId() == QMetaType::QDate)
        return SerialData(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return Nutil::EhDataZero(dt) ? 0.0 : SerialData(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    double n;
    if (LerNumero(v, n))
        return n;
    if (EhTexto(v)) {
        const QDate d = Nutil::StrToDateDef(v.toString(), QDate());
        if (d.isValid())
            return SerialData(d);
    }
    return 0;
}

// Bools are passed as 1 and 0 rather than as the true and false that TextoDe gives.
QString ComoTextoArgumento(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return TextoDe(v);
}

} // namespace Nexpressao
