#include "VexaConstrutorConsultaPersonalizada_U.h"

#include "Nutil.h"

void TVexaConstrutorConsultaPersonalizada::OnIncluirJoinLigacao(QList<TnJuncaoConsulta> &juncoes,
                                                                const QString &tipo)
{
    TnConstrutorConsultaPersonalizada::OnIncluirJoinLigacao(juncoes, tipo);
    // Whatever the type: the links exist only between the modules named.
    const auto ligacao = [](const char *dm2, const char *chaves) {
        const QStringList campos = Nutil::StrToStrArray(QLatin1String(chaves));
        return TnJuncaoConsulta{QStringLiteral("TVexaDMPATBEMDOCUMENTOFISCAL"), QLatin1String(dm2), campos, campos};
    };
    juncoes.append(ligacao("TCorvoDMPessoa", "CODIGOPESSOA"));
    juncoes.append(ligacao("TVexaDMPATBEM", "CODIGOBEM"));
}

namespace {

// The rows of a table without a company column are of the company of the row
// they belong to: an asset's, a depreciation configuration's or an allocation's.
const struct {
    const char *Coluna;
    const char *Tabela;
} Donos[] = {
    {"CODIGOBEM", "PATBEM"},
    {"CODIGOCFGBEM", "PATCFGBEM"},
    {"CODIGOBEMCONTACONTABIL", "PATBEMCONTACONTABIL"},
};

} // namespace

QString TVexaConstrutorConsultaPersonalizada::CondicaoEmpresa(const TnTabelaConsulta &tabela, const QString &apelido,
                                                             const QStringList &colunas, qint64 empresa)
{
    if (QString propria = TnConstrutorConsultaPersonalizada::CondicaoEmpresa(tabela, apelido, colunas, empresa);
        !propria.isEmpty())
        return propria;
    for (const auto &d : Donos)
        if (colunas.contains(QLatin1String(d.Coluna), Qt::CaseInsensitive))
            return QStringLiteral("exists (select 1 from %1 E where E.%2 = %3.%2 and E.CODIGOEMPRESA = %4)")
                .arg(QLatin1String(d.Tabela), QLatin1String(d.Coluna), apelido)
                .arg(empresa);
    return QString();
}
