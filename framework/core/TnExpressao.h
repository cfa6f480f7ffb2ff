#pragma once
// The expression language of field and parameter rules.
//   values:    field names or parameter aliases, "text", numbers, true/false,
//              lists [a, b, ...]
//   functions: IGUAL, DIFERENTE, MAIORQUE, MENORIGUAL, VAZIO, NOT, AND([...]),
//              OR([...]), IF(c, a[, b]), IN(x, [...]),
//              EXTERNO("NAME", [...]), EXTERNOSEMCACHE("NAME", [...])
// An expression is parsed once and evaluated against a resolver that gives the
// current values of the names it reads. Errors raise EnErro: at parse time for
// bad syntax and unknown (or unregistered external) functions, at evaluation
// for unknown names and failures inside external functions.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

// Gives the current value of a field or parameter; false when the name is
// unknown. Names ignore case.
class TnResolvedorExpressao {
public:
    virtual ~TnResolvedorExpressao();
    virtual bool Valor(const QString &nome, QVariant &valor) const = 0;
};

// A resolver over a table of values (panels, tests).
class TnResolvedorMapa : public TnResolvedorExpressao {
public:
    void Definir(const QString &nome, const QVariant &valor) { FValores.insert(nome.toUpper(), valor); }
    bool Valor(const QString &nome, QVariant &valor) const override;

private:
    QHash<QString, QVariant> FValores;
};

// Results of EXTERNO, keyed by the function's name and argument texts. Its
// owner (the record being edited) clears it on scroll, post, cancel, insert and
// refresh.
class TnCacheExterno {
public:
    void Limpar() { FItens.clear(); }
    int Count() const { return int(FItens.size()); }

private:
    friend struct TnAvaliacaoExpressao;
    QHash<QString, QVariant> FItens;
};

struct TnNoExpressao;

class TnExpressao {
public:
    TnExpressao();
    explicit TnExpressao(const QString &texto);
    ~TnExpressao();

    const QString &Texto() const { return FTexto; }
    bool Vazia() const { return !FRaiz; }

    // Null for an empty expression.
    QVariant Avaliar(const TnResolvedorExpressao &resolvedor, TnCacheExterno *cache = nullptr) const;
    bool AvaliarLogico(const TnResolvedorExpressao &resolvedor, TnCacheExterno *cache = nullptr) const;

    // The names the expression reads, upper case, in order of first use.
    const QStringList &Referencias() const { return FReferencias; }

private:
    QString FTexto;
    std::shared_ptr<const TnNoExpressao> FRaiz;
    QStringList FReferencias;
};

// The value rules of the language, for callers that compare the same way.
namespace Nexpressao {
// Numbers when both sides read as numbers ('1' = 1), else texts with case;
// null (and the zero date) equals only null or the empty text.
bool Igual(const QVariant &a, const QVariant &b);
// Null, blank text, the zero date or an empty list.
bool Vazio(const QVariant &v);
// Null or the zero date ("no date").
bool Nulo(const QVariant &v);
// Truth of a value: booleans, numbers (not 0), texts "true"/"false" or numeric;
// null and blank are false. Anything else raises EnErro.
bool ComoLogico(const QVariant &v);
// Null and texts that are not numbers read 0; dates read as day serials.
double ComoNumero(const QVariant &v);
// The text an external function receives: dates "dd/mm/yyyy", numbers in the
// regional format, booleans "1"/"0", null "".
QString ComoTextoArgumento(const QVariant &v);
} // namespace Nexpressao
