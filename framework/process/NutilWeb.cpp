/*
 * Keeps a process-wide table of web methods keyed by trimmed, upper-cased "CLASS.METHOD" text.
 * RegistrarMetodoWeb or static TnRegistroMetodoWeb objects fill it, and entries leave one key or
 * one class at a time. A call goes through Procurar, which tries the instance's NomeClasse and
 * then every class name in its meta-object chain. A method registered for a base class therefore
 * also serves derived ones, with the most derived match winning. The other functions convert JSON
 * text, dates and integer arguments, raising EnErro on bad input.
 */
#include "NutilWeb.h"

#include "EnErro.h"
#include "Nutil.h"
#include "TnDM.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaObject>

namespace {

// Example: " TnDMVenda " and "gravar" give "TNDMVENDA.GRAVAR"; upper-casing on both registration
// and lookup is what makes names ignore case.
QString Chave(const QString &classe, const QString &metodo)
{
    return classe.trimmed().toUpper() + QLatin1Char('.') + metodo.trimmed().toUpper();
}

// A function-local static is built on first use, so registrations made by static objects of any
// translation unit find the table ready, whatever the initialization order.
QHash<QString, TnMetodoWeb> &Metodos()
{
    static QHash<QString, TnMetodoWeb> m;
    return m;
}

const TnMetodoWeb *Procurar(const TnDM *instancia, const QString &nomeMetodo)
{
    if (!instancia)
        return nullptr;
    auto it = Metodos().constFind(Chave(instancia->NomeClasse(), nomeMetodo));
    if (it != Metodos().constEnd())
        return &*it;
    // Walks from the most derived meta-object up through its base classes; the first class name
    // with an entry for the method wins.
    for (const QMetaObject *m = instancia->metaObject(); m; m = m->superClass()) {
        it = Metodos().constFind(Chave(QString::fromLatin1(m->className()), nomeMetodo));
        if (it != Metodos().constEnd())
            return &*it;
    }
    return nullptr;
}

} // namespace

namespace NutilWeb {

void RegistrarMetodoWeb(const QString &nomeClasse, const QString &nomeMetodo, TnMetodoWeb metodo)
{
    Metodos().insert(Chave(nomeClasse, nomeMetodo), std::move(metodo));
}

void DesregistrarMetodosWeb(const QString &nomeClasse)
{
    // The trailing dot keeps class "A" from also losing the methods of a class "AB".
    const QString prefixo = nomeClasse.trimmed().toUpper() + QLatin1Char('.');
    for (auto it = Metodos().begin(); it != Metodos().end();)
        it = it.key().startsWith(prefixo) ? Metodos().erase(it) : std::next(it);
}

bool ExisteMetodoWeb(const TnDM *instancia, const QString &nomeMetodo)
{
    return Procurar(instancia, nomeMetodo) != nullptr;
}

QJsonObject InvocarMetodoWeb(TnDM *instancia, const QString &nomeMetodo, const QJsonObject &argumentos)
{
    const TnMetodoWeb *m = Procurar(instancia, nomeMetodo);
    // A null instance also ends here, with an empty class name in the message.
    if (!m)
        throw EnErro(QStringLiteral("Método web não encontrado: %1.%2")
                         .arg(instancia ? instancia->NomeClasse() : QString(), nomeMetodo));
    return (*m)(instancia, argumentos);
}

QJsonObject LerJson(const QByteArray &utf8)
{
    QJsonParseError erro;
    const QJsonDocument d = QJsonDocument::fromJson(utf8, &erro);
    // Valid JSON that is not an object, such as an array, is refused too, with its own message.
    if (erro.error != QJsonParseError::NoError || !d.isObject())
        throw EnErro(QStringLiteral("JSON inválido: %1").arg(erro.error != QJsonParseError::NoError
                                                                   ? erro.errorString()
                                                                   : QStringLiteral("não é um objeto")));
    return d.object();
}

QByteArray GravarJson(const QJsonObject &objeto)
{
    return QJsonDocument(objeto).toJson(QJsonDocument::Compact);
}

QJsonValue DataParaJson(const QDate &data)
{
    if (Nutil::EhDataZero(data) || !data.isValid())
        return QJsonValue(QJsonValue::Null);
    return QJsonValue(data.toString(Qt::ISODate));
}

QDate JsonParaData(const QJsonValue &valor)
{
    // Only the first ten characters are read, so a date-time text gives its date; a non-string
    // value reads as empty and gives the zero date.
    const QDate d = QDate::fromString(valor.toString().left(10), Qt::ISODate);
    return d.isValid() ? d : Nutil::DataZero();
}

qint64 JsonParaInteiro(const QJsonValue &valor, const QString &nome)
{
    if (valor.isDouble()) {
        const double v = valor.toDouble();
        // A number is taken only when it has no fraction: 3.0 gives 3, 3.5 raises.
        if (v == double(qint64(v)))
            return qint64(v);
    } else if (valor.isString()) {
        bool ok = false;
        // Text must be a whole number after trimming: " 42 " gives 42, "4.2" raises; null,
        // booleans, arrays and objects raise too.
        const qint64 v = valor.toString().trimmed().toLongLong(&ok);
        if (ok)
            return v;
    }
    throw EnErro(QStringLiteral("Argumento inteiro inválido: %1").arg(nome));
}

} // namespace NutilWeb

TnRegistroMetodoWeb::TnRegistroMetodoWeb(const char *nomeClasse, const char *nomeMetodo, TnMetodoWeb metodo)
    : FClasse(QString::fromLatin1(nomeClasse)), FMetodo(QString::fromLatin1(nomeMetodo))
{
    NutilWeb::RegistrarMetodoWeb(FClasse, FMetodo, std::move(metodo));
}

// Removes only the key built from this object's own two names.
TnRegistroMetodoWeb::~TnRegistroMetodoWeb()
{
    Metodos().remove(Chave(FClasse, FMetodo));
}
