#include "TnDadosPessoa.h"

#include "EnErro.h"
#include "Nutildb.h"

#include <QList>
#include <QRegularExpression>

namespace {

// The registration's digits, whatever punctuation it was stored with.
const QLatin1String DigitosInscr("REPLACE(REPLACE(REPLACE(REPLACE(INSCRFEDERAL, '.', ''), '/', ''), '-', ''), ' ', '')");

// The codes of the first two people matching the condition (two tell that the
// text is ambiguous).
QList<qint64> Codigos(const QString &condicao, const QVariant &valor)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT CODIGOPESSOA FROM PESSOA WHERE %1 ORDER BY CODIGOPESSOA LIMIT 2").arg(condicao),
        QVariantList{valor});
    QList<qint64> codigos;
    for (const QVariantList &l : r.Linhas)
        codigos << l.at(0).toLongLong();
    return codigos;
}

// The pattern of a name part for LIKE, its wildcards taken literally.
QString Padrao(const QString &parte)
{
    QString p = parte;
    p.replace(QLatin1Char('!'), QLatin1String("!!"));
    p.replace(QLatin1Char('%'), QLatin1String("!%"));
    p.replace(QLatin1Char('_'), QLatin1String("!_"));
    return QLatin1Char('%') + p + QLatin1Char('%');
}

} // namespace

QString TnDadosPessoa::Texto() const
{
    if (!Existe)
        return QString();
    return InscrFederal.isEmpty() ? Nome : Nome + QStringLiteral(" - ") + InscrFederal;
}

TnDadosPessoa TnDadosPessoa::Ler(qint64 codigo)
{
    TnDadosPessoa p;
    p.Codigo = codigo;
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT NOMEPESSOA, INSCRFEDERAL FROM PESSOA WHERE CODIGOPESSOA = :CODIGO"),
        QVariantList{codigo});
    if (r.Linhas.isEmpty())
        return p;
    p.Nome = r.Linhas.first().at(0).toString().trimmed();
    p.InscrFederal = r.Linhas.first().at(1).toString().trimmed();
    p.Existe = true;
    return p;
}

qint64 TnDadosPessoa::Procurar(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        throw EnErro(QStringLiteral("Informe o código, o nome ou o CNPJ/CPF da pessoa."));
    auto unica = [&t](const QList<qint64> &codigos) -> qint64 {
        if (codigos.size() > 1)
            throw EnErro(QStringLiteral("Mais de uma pessoa encontrada para \"%1\". Informe o código ou o CNPJ/CPF.")
                             .arg(t));
        return codigos.value(0, -1);
    };
    static const QRegularExpression soDigitos(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression documento(QStringLiteral("^[0-9][0-9./ -]*[0-9]$"));
    QList<qint64> achados;
    if (soDigitos.match(t).hasMatch()) {
        // A code (up to nine digits), else the registration typed without punctuation.
        bool ok = false;
        const qint64 codigo = t.toLongLong(&ok);
        if (ok && t.size() <= 9 && Ler(codigo).Existe)
            return codigo;
        achados = Codigos(DigitosInscr + QStringLiteral(" = :DOC"), t);
    } else if (documento.match(t).hasMatch()) {
        QString digitos = t;
        digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        achados = Codigos(DigitosInscr + QStringLiteral(" = :DOC"), digitos);
    } else {
        // The whole name first, so that a name that is also part of others is found.
        achados = Codigos(QStringLiteral("UPPER(NOMEPESSOA) = UPPER(:NOME)"), t);
        if (achados.isEmpty())
            achados = Codigos(QStringLiteral("UPPER(NOMEPESSOA) LIKE UPPER(:NOME) ESCAPE '!'"), Padrao(t));
    }
    const qint64 codigo = unica(achados);
    if (codigo < 0)
        throw EnErro(QStringLiteral("Pessoa não encontrada: %1").arg(t));
    return codigo;
}
