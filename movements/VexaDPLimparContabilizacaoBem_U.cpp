/*
 * Clears a company's asset posting for a range of months. It asks for confirmation, then walks the
 * company's selected branches. For each branch that uses accounting and whose user may work the
 * range, it deletes the matching LCTOCTB entries, adds those the posting service clears, and drops
 * the months from the posted-period control. ValidarDado fixes the range and refuses it when later
 * months are posted; Executar locks the company's charges and repeats that check before touching
 * anything. All branches share one transaction, so any exception rolls back every branch, while a
 * refused branch is only skipped with a message.
 */
#include "VexaDPLimparContabilizacaoBem_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnParam.h"
#include "Kxsfuncoes_u.h"
#include "Ndialogs.h"
#include "NbloqueioBem.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TVexaFactoryContabilizacao.h"
#include "TVexaServicoContabilizacao.h"
#include "TVexaServicos.h"
#include "Nutilform.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMConexao.h"
#include "TnDMControleEstab.h"
#include "TnDMControleUsuario.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnTransacao.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPLimparContabilizacaoBem);

TVexaDPLimparContabilizacaoBem::TVexaDPLimparContabilizacaoBem(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Limpar Contabilização dos Bens"),
                      .Selecao = QStringLiteral("CodigoEmpresa"),
                      .Acoes = {{.Categoria = QStringLiteral("30 Movimentos\\50 Contabilização"),
                                 .Caption = QStringLiteral("Limpar"),
                                 .Ordem = 20}},
                      .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa, {.Caption = QStringLiteral("Empresa"), .Requerido = false}),
                                     Nparametros::MesAno(&FParams.pCompetInicial,
                                                         {.Alias = QStringLiteral("pCompetInicial"),
                                                          .Caption = QStringLiteral("Competência Inicial")}),
                                     Nparametros::MesAno(&FParams.pCompetFinal,
                                                         {.Alias = QStringLiteral("pCompetFinal"),
                                                          .Caption = QStringLiteral("Competência Final")}),
                                     Nparametros::Filiais(&FParams.pCodigoEstab)},
                      .TransacaoPropria = true},
                     parent)
{
}

void TVexaDPLimparContabilizacaoBem::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    GetMsgTreeLista()->SetMsgTreeExibir(true);
}

// Builds one LIKE term per character of the letter string, nine in all. Each pattern is PAT, eight
// single-character wildcards, the letter, then anything, so the letter must sit at the twelfth
// character of the key. For the first letter the term is (CHAVEORIGEM like 'PAT________B%'), and
// the terms are joined by or inside one parenthesised and clause.
QString TVexaDPLimparContabilizacaoBem::MontarFiltroOrigem()
{
    QStringList termos;
    for (const QChar letra : QStringLiteral("BEPVTAGDR"))
        termos << QStringLiteral("(CHAVEORIGEM like 'PAT________") + letra + QStringLiteral("%')");
    return QStringLiteral(" and (") + termos.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// Executar binds the values by position, so the four placeholders must keep the order company,
// branch, first day, last day that its value list follows.
QString TVexaDPLimparContabilizacaoBem::PrepararSQL()
{
    // Only the asset model's entries: the item model's use the same letters.
    return QStringLiteral("delete from LCTOCTB where CODIGOEMPRESA = :pCodigoEmpresa  and CODIGOESTAB = :pCodigoEstab  "
                          "and DATALCTOCTB between :pDataInicial and :pDataFinal ")
           + MontarFiltroOrigem() + QStringLiteral(" and CODIGOORIGEM = 'PT'");
}

void TVexaDPLimparContabilizacaoBem::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    FCompetInicial = FParams.pCompetInicial;
    // The final month is moved to its last day so that the between in PrepararSQL takes entries
    // dated on any day of that month.
    FCompetFinal = Nutil::EndOfTheMonth(FParams.pCompetFinal);
    // Must run after FCompetFinal is set, since it compares against it; a reversed range can thus
    // be refused by this check before the order test below.
    VerificarPeriodosPosteriores();
    if (FCompetFinal < FCompetInicial)
        throw EnParam(QStringLiteral("pCompetInicial"),
                      QStringLiteral("Competência inicial não pode ser maior que a competência final!"));
}

void TVexaDPLimparContabilizacaoBem::VerificarPeriodosPosteriores()
{
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(int(FParams.pCodigoEmpresa));
    const QDate ultima = periodos.DataUltimaContabilizacao(0);
    // An invalid date means nothing is posted and lets the clearing go on; a last posting on the
    // final day itself also passes, and only a later one is refused.
    if (ultima.isValid() && ultima > FCompetFinal)
        throw EnErro(QStringLiteral("Não é possível limpar a contabilização pois existem períodos contabilizados após o "
                                    "período final informado!"));
}

void TVexaDPLimparContabilizacaoBem::Executar()
{
    TnDMPowerParam::Executar();
    TnMsgTreeLista *arvore = GetMsgTreeLista();
    const int empresa = int(FParams.pCodigoEmpresa);
    // A notice under the job executor, where the clearing goes on unattended.
    const int resposta = Ndialogs::nMessageDlgAviso(
        QStringLiteral("ATENÇÃO: Antes de executar esta rotina, certifique-se de ter efetuado uma ou mais cópias de "
                       "segurança da base de dados.\r\nDeseja realmente efetuar a limpeza da contabilização para estas "
                       "empresas/filiais?"),
        TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")});
    // Index 0 is the first button, Sim; any other result cancels with an error line before
    // anything is locked or deleted.
    if (resposta != 0) {
        arvore->MsgTree(ntMsgErro, QStringLiteral("Processo cancelado pelo usuário."));
        return;
    }
    const std::unique_ptr<TnClientDataSet> lista =
        Kxsfuncoes_u::CriarListaEmpresaEstab(QString::number(empresa), FParams.pCodigoEstab);
    Nutil::TempoInicio();
    const std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(nullptr);
    const std::unique_ptr<TVexaServicoContabilizacao> servico = TVexaFactoryContabilizacao::NovoServicoContabilizacao();
    // An empty branch list ends the run here, before the transaction and the lock; the progress
    // and service already created are released on return.
    if (lista->RecordCount() == 0) {
        arvore->MsgTree(ntMsgAviso, QStringLiteral("Nenhuma Empresa/Filial encontrada."));
        return;
    }
    TnTransacao transacao;
    // Nothing posts or changes the company's charges until the clearing ends.
    NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), empresa);
    // Checked again once the lock holds, because months may have been posted since ValidarDado;
    // this call and the lock sit outside the try, so a refusal here never reaches the LCTOCTB
    // message below.
    VerificarPeriodosPosteriores();
    try {
        progresso->SetEhCircular(true);
        progresso->MostrarSimples(QStringLiteral("Limpando contabilização..."));
        // Built once and reused for every branch; only the bound values change.
        const QString sql = PrepararSQL();
        for (lista->First(); !lista->Eof(); lista->Next()) {
            arvore->MsgTree(ntMsgInformacao, Kxsfuncoes_u::CriarTextoItemEstab(*lista));
            const int estab = int(lista->FieldByName(QStringLiteral("CODIGOESTAB"))->AsInteger());
            // A branch without accounting is skipped with an error line but does not stop the
            // other branches or the commit.
            if (!ControleEstab().AsBoolean(empresa, estab, QStringLiteral("UsaContabilidade"))) {
                arvore->MsgTree(ntMsgErro, QStringLiteral("O módulo da contabilidade não está disponível ou esta "
                                                          "filial não utiliza Contabilização."));
                continue;
            }
            const QString recusa =
                ControleUsuario().VerificarLimiteUsuarioCtb(empresa, estab, FCompetInicial, FCompetFinal, false);
            if (!recusa.isEmpty()) {
                // chopped(1) drops the refusal's last character before the module suffix is
                // appended.
                arvore->MsgTree(ntMsgErro, recusa.chopped(1) + QStringLiteral(" no módulo da Contabilidade."));
                continue;
            }
            // Worked example: 5 rows removed by the direct delete and 3 by the service give the
            // line Excluídos 8 lançamentos contábeis.
            qint64 excluidos = Nutildb::ExecutarSQLDireto(sql, {empresa, estab, FCompetInicial, FCompetFinal});
            excluidos += servico->LimparContabilizacao(empresa, estab, FCompetInicial, FCompetFinal);
            // A deletion: undone with the clearing, it is no longer said.
            arvore->MsgTree(ntMsgExclusao, QStringLiteral("Excluídos ") + QString::number(excluidos)
                                               + QStringLiteral(" lançamentos contábeis."));
            TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
            periodos.SetCodigoEmpresa(empresa);
            // The branch's months are forgotten only after its entries are gone, inside the same
            // transaction, so a later failure restores both.
            periodos.ExcluirContabilizacoesPeriodo(estab, FCompetInicial, FCompetFinal);
        }
        // Runs once for the company after all branches, from the first month, and still before the
        // commit, so it rolls back with the rest.
        TVexaServicos::AtualizarTotalmenteDepreciados(empresa, FCompetInicial);
        transacao.Commit();
    } catch (...) {
        // The error text is taken inside the handler, before the rollback, and appended to the
        // fixed message.
        const QString erro = TextoDoErro();
        transacao.RollBack();
        arvore->MsgTree(ntMsgErro, QStringLiteral("Limpeza cancelada! Não foi possível excluir os lançamentos contábeis "
                                                  "no banco de dados (Tabela: LCTOCTB).\r\n")
                                       + erro);
        return;
    }
    arvore->MsgTree(ntMsgConfirmacao, QStringLiteral("Limpeza concluída."));
    // Measured from TempoInicio, so it covers the branch loop and the commit; a cancelled, empty
    // or failed run shows no time.
    arvore->MsgTree(ntMsgAviso, QStringLiteral("Tempo decorrido: ") + Nutil::TempoFinal());
}
