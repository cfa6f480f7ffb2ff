#pragma once
// Web-mode methods called by name with JSON arguments. Each class registers its
// methods in a table; a call finds the method by the instance's class name
// (or a base class's, by meta-object) and the method name, ignoring case.
// Dates in JSON are ISO "YYYY-MM-DD".

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <functional>

class TnDM;

using TnMetodoWeb = std::function<QJsonObject(TnDM *instancia, const QJsonObject &argumentos)>;

namespace NutilWeb {

void RegistrarMetodoWeb(const QString &nomeClasse, const QString &nomeMetodo, TnMetodoWeb metodo);
void DesregistrarMetodosWeb(const QString &nomeClasse);
bool ExisteMetodoWeb(const TnDM *instancia, const QString &nomeMetodo);

// Raises EnErro when the class has no method of that name.
QJsonObject InvocarMetodoWeb(TnDM *instancia, const QString &nomeMetodo, const QJsonObject &argumentos);

// UTF-8 JSON text to an object; raises EnErro when it is not a JSON object.
QJsonObject LerJson(const QByteArray &utf8);
QByteArray GravarJson(const QJsonObject &objeto);

QJsonValue DataParaJson(const QDate &data);            // null for the zero date
QDate JsonParaData(const QJsonValue &valor);           // the zero date when absent or invalid
// An integer argument: a JSON number or a text of digits; raises EnErro otherwise.
qint64 JsonParaInteiro(const QJsonValue &valor, const QString &nome);

} // namespace NutilWeb

// Registers a class's web method while its library is loaded.
class TnRegistroMetodoWeb {
public:
    TnRegistroMetodoWeb(const char *nomeClasse, const char *nomeMetodo, TnMetodoWeb metodo);
    ~TnRegistroMetodoWeb();
    TnRegistroMetodoWeb(const TnRegistroMetodoWeb &) = delete;
    TnRegistroMetodoWeb &operator=(const TnRegistroMetodoWeb &) = delete;

private:
    QString FClasse;
    QString FMetodo;
};
