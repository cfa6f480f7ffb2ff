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

QString TVexaConstrutorConsultaPersonalizada::CondicaoEmpresa(const TnTabelaConsulta &tabela, const QString &apelido,
                                                             const QStringList &colunas, qint64 empresa)
{
    if (tabela.Classe.compare(QLatin1String("TVexaDMPATBEMDOCUMENTOFISCAL"), Qt::CaseInsensitive) != 0)
        return TnConstrutorConsultaPersonalizada::CondicaoEmpresa(tabela, apelido, colunas, empresa);
    return QStringLiteral("exists (select 1 from PATBEM E where E.CODIGOBEM = %1.CODIGOBEM and E.CODIGOEMPRESA = %2)")
        .arg(apelido)
        .arg(empresa);
}
