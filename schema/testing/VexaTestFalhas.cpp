#include "VexaTestFalhas.h"

#include "TnDMConexao.h"
#include "VexaTestKit.h"

namespace VexaTest
{

void FalharEscrita(const QString &tabela, const QString &evento, const QString &condicao)
{
    const QString nome = QStringLiteral("FALHA_%1_%2").arg(tabela, evento).toUpper();
    if (nDMConexao().TipoBanco() == TTipoBanco::PostgreSQL) {
        // A row trigger of a delete goes on with the old row; of the others, the new one.
        Sql(QStringLiteral("create function %1() returns trigger language plpgsql as $$ begin if %2 then raise "
                           "exception 'falha simulada'; end if; if TG_OP = 'DELETE' then return old; end if; return "
                           "new; end $$")
                .arg(nome, condicao));
        Sql(QStringLiteral("create trigger %1 before %2 on %3 for each row execute function %1()")
                .arg(nome, evento, tabela));
    } else {
        Sql(QStringLiteral("create trigger %1 before %2 on %3 when %4 begin select raise(abort, 'falha simulada'); end")
                .arg(nome, evento, tabela, condicao));
    }
}

} // namespace VexaTest
