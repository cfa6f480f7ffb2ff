/*
 * Reads a company's CFGEMPRESAPAT row into a map keyed by upper-cased column name, and turns
 * one-character flags and company codes typed as text into values.
 */
#include "NcfgEmpresaPat.h"

#include "Nutildb.h"

namespace NcfgEmpresaPat {

std::optional<QVariantMap> Ler(int codigoEmpresa)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT * FROM CFGEMPRESAPAT WHERE CODIGOEMPRESA = :CODIGOEMPRESA"), QVariantList{codigoEmpresa});
    if (r.Linhas.isEmpty())
        return std::nullopt;
    QVariantMap linha;
    // Only the first row is taken, and each column name is upper-cased so that callers can look
    // columns up in capitals.
    for (int i = 0; i < r.Colunas.size(); ++i)
        linha.insert(r.Colunas.at(i).Nome.toUpper(), r.Linhas.at(0).at(i));
    return linha;
}

bool Flag(const QVariantMap &linha, const QString &coluna)
{
    return linha.value(coluna).toString().trimmed() == QLatin1String("1");
}

int EmpresaDoTexto(const QString &texto)
{
    bool ok = false;
    const int codigo = texto.trimmed().toInt(&ok);
    // Example: " 12 " gives 12, while "12a" or an empty text gives 0.
    return ok ? codigo : 0;
}

} // namespace NcfgEmpresaPat
