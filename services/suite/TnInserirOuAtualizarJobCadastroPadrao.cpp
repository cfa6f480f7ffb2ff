/*
 * Writes the standard job registrations into JOBCADASTRO inside one TnTransacao: each class from
 * JobsPadrao is looked up, inserted with ATIVO '1' when absent, and updated only when its
 * description or module differ, leaving ATIVO untouched. EnErro failures are rethrown as
 * ErroServico carrying their message.
 */
#include "TnInserirOuAtualizarJobCadastroPadrao.h"

#include "EnErro.h"
#include "ErroServico.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TnTransacao.h"

QList<TnJobCadastroPadrao> TnInserirOuAtualizarJobCadastroPadrao::JobsPadrao()
{
    // One job is listed; an entry added here is registered by Executar on its next run.
    return {{QStringLiteral("TVexaDPContabilizarBemTamu"), QStringLiteral("Contabilização dos Movimentos"),
             QStringLiteral("npmVexa")}};
}

void TnInserirOuAtualizarJobCadastroPadrao::Executar(QObject *)
{
    try {
        TnTransacao transacao;
        for (const TnJobCadastroPadrao &job : JobsPadrao()) {
            const TResultadoSQL atual = Nutildb::ConsultarSQL(
                QStringLiteral("SELECT DESCRJOB, MODULO FROM JOBCADASTRO WHERE NOMECLASSE = :NOMECLASSE"),
                QVariantList{job.NomeClasse});
            // No row means a new class; otherwise the first row is compared, its columns in SELECT
            // order, DESCRJOB then MODULO.
            if (atual.Linhas.isEmpty()) {
                Nutildb::ExecutarSQLDireto(
                    QStringLiteral("INSERT INTO JOBCADASTRO (NOMECLASSE, DESCRJOB, MODULO, ATIVO, DATAHORAATUALIZACAO) "
                                   "VALUES (:NOMECLASSE, :DESCRJOB, :MODULO, '1', :DATAHORA)"),
                    QVariantList{job.NomeClasse, job.Descricao, job.Modulo, Nutil::Now()});
            } else if (atual.Linhas.at(0).at(0).toString() != job.Descricao ||
                       atual.Linhas.at(0).at(1).toString() != job.Modulo) {
                Nutildb::ExecutarSQLDireto(
                    QStringLiteral("UPDATE JOBCADASTRO SET DESCRJOB = :DESCRJOB, MODULO = :MODULO, "
                                   "DATAHORAATUALIZACAO = :DATAHORA WHERE NOMECLASSE = :NOMECLASSE"),
                    QVariantList{job.Descricao, job.Modulo, Nutil::Now(), job.NomeClasse});
            }
        }
        // Committed only after every job is handled; a throw before this leaves the transaction
        // uncommitted.
        transacao.Commit();
    } catch (const ErroServico &) {
        // Caught first so an ErroServico is rethrown as it is, not wrapped in a second message by
        // the EnErro handler.
        throw;
    } catch (const EnErro &e) {
        throw ErroServico(QStringLiteral("Não foi possível registrar os jobs padrão: %1").arg(e.Mensagem()));
    }
}
