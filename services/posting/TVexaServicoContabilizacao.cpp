#include "TVexaServicoContabilizacao.h"

#include "Nutildb.h"
#include "TnTransacao.h"

TVexaServicoContabilizacao::~TVexaServicoContabilizacao() = default;

void TVexaServicoContabilizacao::DuplicarLancamentosTabela(int empresa, qint64 tabelaOrigem, qint64 tabelaDestino)
{
    if (tabelaOrigem == tabelaDestino)
        return;
    TnTransacao transacao;
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("delete from PATTABELACTBLCTO where CODIGOEMPRESA = :E and CONTACTB = :D"),
        {empresa, tabelaDestino});
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into PATTABELACTBLCTO (CODIGOEMPRESA, CONTACTB, SEQ, CODIGOESTAB, TIPOLANCAMENTO, "
                       "NATUREZA, CONTACTBLCTO, CODIGOHISTCTB, COMPLHISTCTB, LOTE, REGRAVALORLCTOCTB) "
                       "select CODIGOEMPRESA, :D, SEQ, CODIGOESTAB, TIPOLANCAMENTO, NATUREZA, CONTACTBLCTO, "
                       "CODIGOHISTCTB, COMPLHISTCTB, LOTE, REGRAVALORLCTOCTB from PATTABELACTBLCTO "
                       "where CODIGOEMPRESA = :E and CONTACTB = :O"),
        QVariantMap{{"E", empresa}, {"D", tabelaDestino}, {"O", tabelaOrigem}});
    transacao.Commit();
}
