#include "TVexaServicosDocumentoFiscal.h"

#include "NutilSQL.h"
#include "Nutildb.h"
#include "TnDMSQLDataSet.h"

void TVexaServicosDocumentoFiscal::CadastrarDocumentoFiscalPelaChave(int codigoEmpresa, qint64 codigoBem,
                                                                     qint64 chaveLctoFisEnt)
{
    const QVariant documento = TnDMSQLDataSet::PegarValorCampo(
        QStringLiteral("LCTOFISENT"), QStringLiteral("CODIGODOCUMENTOFISCAL"),
        QStringLiteral("CODIGOEMPRESA = ") + Nutil::ValorParaSQL(codigoEmpresa, TTipoValorSQL::Inteiro)
            + QStringLiteral(" and CHAVELCTOFISENT = ") + Nutil::ValorParaSQL(chaveLctoFisEnt, TTipoValorSQL::Inteiro));
    if (documento.isNull())
        return;
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into PATBEMDOCUMENTOFISCAL (CODIGOBEM, CODIGODOCUMENTOFISCAL, "
                                              "TIPODOCUMENTO) values (:pCodigoBem, :pCodigoDocumento, 0)"),
                               {codigoBem, documento});
}
