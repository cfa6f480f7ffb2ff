/*
 * Deletes the item-model journal entries of one company for a range of competences, the chosen
 * branches and the chosen kinds. The constructor declares the panel's five parameters and sets
 * their positions. ValidarDado runs the base checks, stores the competence span in FCompetInicial
 * and FCompetFinal, and rejects unknown kinds. Executar reads that stored span, asks for
 * confirmation, lists the branches, and deletes branch by branch inside one transaction, writing
 * each outcome to the message tree.
 */
#include "VexaDPLimparContabilizacao_U.h"

#include "Abort.h"
#include "EnParam.h"
#include "Kxsfuncoes_u.h"
#include "NbloqueioBem.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMControleEstab.h"
#include "TnDMControleUsuario.h"
#include "TnDeclaracaoProcesso.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnTransacao.h"
#include "VexasfuncoesContabilizacaoItens.h"

#include <memory>

VEXA_REGISTRAR_PROCESSO(TVexaDPLimparContabilizacao);

TVexaDPLimparContabilizacao::TVexaDPLimparContabilizacao(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Limpar Contabilização dos Encargos"),
                      .Selecao = QStringLiteral("CodigoEmpresa"),
                      .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\60 Contabilização"),
                                 .Caption = QStringLiteral("Limpar"),
                                 .Ordem = 20}},
                      .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa, {.Caption = QStringLiteral("Empresa"), .Requerido = false}),
                                     Nparametros::MesAno(&FParams.pCompetInicial,
                                                         {.Alias = QStringLiteral("pCompetInicial"),
                                                          .Caption = QStringLiteral("Competência Inicial")}),
                                     Nparametros::MesAno(&FParams.pCompetFinal,
                                                         {.Alias = QStringLiteral("pCompetFinal"),
                                                          .Caption = QStringLiteral("Competência Final")}),
                                     Nparametros::EscolhaMultipla(
                                         &FParams.pExcluir,
                                         {.Alias = QStringLiteral("pExcluir"),
                                          .Caption = QStringLiteral("Limpar"),
                                          .Requerido = true,
                                          .Lista = QStringLiteral("Reavaliações=R;Encargos=E;Vendas=V;Perdas=P;")}),
                                     Nparametros::Filiais(&FParams.pCodigoEstab, {.Requerido = true})},
                      .ExibirMensagens = true,
                      .TransacaoPropria = true},
                     parent)
{
    // posicoes[i] goes to the i-th alias of the loop: company 0, competences 1 and 2, kinds 5 and
    // branches 6. Both lists must keep the same length and order, since an extra alias would read
    // past the array.
    const int posicoes[] = {0, 1, 2, 5, 6};
    int i = 0;
    for (const char *alias : {"pCodigoEmpresa", "pCompetInicial", "pCompetFinal", "pExcluir", "pCodigoEstab"})
        Param(QLatin1String(alias))->Posicao = posicoes[i++];
}

void TVexaDPLimparContabilizacao::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    FCompetInicial = FParams.pCompetInicial;
    // The final competence is moved to its month's last day, so a range of 01/2026 to 01/2026
    // covers the whole of January. The comparison below is made after this move, so equal months
    // pass.
    FCompetFinal = Nutil::EndOfTheMonth(FParams.pCompetFinal);
    if (FCompetInicial > FCompetFinal)
        throw EnParam(QStringLiteral("pCompetInicial"),
                      QStringLiteral("Competência inicial não pode ser maior que a competência final!"));
    // Only the four kinds: the letters choose what the statement deletes.
    for (const QString &letra : std::as_const(FParams.pExcluir))
        if (letra.trimmed().size() != 1 || !QStringLiteral("REVP").contains(letra.trimmed()))
            throw EnParam(QStringLiteral("pExcluir"),
                          QStringLiteral("Tipo de lançamento inválido: \"%1\". Informe R, E, V ou P.").arg(letra));
}

void TVexaDPLimparContabilizacao::Executar()
{
    TnDMPowerParam::Executar();
    TnMsgTreeLista &arvore = *GetMsgTreeLista();
    const int empresa = int(FParams.pCodigoEmpresa);
    // Button 0 is "Sim". Any other answer, the default button 1 included, reports the cancel and
    // returns before anything is listed, locked or deleted.
    if (Ndialogs::nMessageDlg(
            QStringLiteral("ATENÇÃO: Antes de executar esta rotina, certifique-se de ter efetuado uma ou mais cópias de "
                           "segurança da base de dados.\r\nDeseja realmente efetuar a limpeza da contabilização para "
                           "estas empresas/filiais?"),
            TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")}, 0, 1, 1)
        != 0) {
        arvore.MsgTree(ntMsgErro, QStringLiteral("Processo cancelado pelo usuário."));
        return;
    }
    const std::unique_ptr<TnClientDataSet> estabs =
        Kxsfuncoes_u::CriarListaEmpresaEstab(QString::number(empresa), FParams.pCodigoEstab);
    Nutil::TempoInicio();
    const std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(this);
    // An empty branch list ends the run with a warning, before the transaction is opened.
    if (estabs->RecordCount() == 0) {
        arvore.MsgTree(ntMsgAviso, QStringLiteral("Nenhuma Empresa/Filial encontrada."));
        return;
    }
    try {
        // One transaction covers every branch. Commit is reached only after the last branch, so a
        // failure in any branch reaches the catch with no commit made.
        TnTransacao transacao;
        // The company's charges are locked inside the transaction, before any branch is deleted.
        NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), empresa);
        progresso->SetEhCircular(true);
        progresso->MostrarSimples(QStringLiteral("Limpando contabilização..."));
        for (estabs->First(); !estabs->Eof(); estabs->Next()) {
            const int estab = int(estabs->FieldByName(QStringLiteral("CODIGOESTAB"))->AsInteger());
            arvore.MsgTree(ntMsgInformacao, Kxsfuncoes_u::CriarTextoItemEstab(*estabs, true));
            // A branch without the accounting is reported as an error and skipped; the other
            // branches go on and the run still commits.
            if (!ControleEstab().AsBoolean(empresa, estab, QStringLiteral("UsaContabilidade"))) {
                arvore.MsgTree(ntMsgErro, QStringLiteral("O módulo da contabilidade não está disponível ou esta filial "
                                                         "não utiliza Contabilização."));
                continue;
            }
            // An empty text lets the branch through. Otherwise the text, with its last character
            // dropped, is reported with the module's name and the branch is skipped.
            const QString janela =
                ControleUsuario().VerificarLimiteUsuarioCtb(empresa, estab, FCompetInicial, FCompetFinal, false);
            if (!janela.isEmpty()) {
                arvore.MsgTree(ntMsgErro, janela.chopped(1) + QStringLiteral(" no módulo da Contabilidade."));
                continue;
            }
            // The kind letters go through as validated, and the count returned is what the tree
            // reports for this branch.
            const qint64 excluidos = Vexasfuncoes_u::ExcluirLancamentosItens(empresa, estab, FCompetInicial,
                                                                             FCompetFinal, FParams.pExcluir);
            // A deletion: undone with the clearing, it is no longer said.
            arvore.MsgTree(ntMsgExclusao,
                           QStringLiteral("Excluídos ") + QString::number(excluidos)
                               + QStringLiteral(" lançamentos contábeis."));
        }
        transacao.Commit();
    } catch (...) {
        RelancarComContexto(QStringLiteral("Limpeza cancelada! Não foi possível excluir os lançamentos contábeis no "
                                           "banco de dados (Tabela: LCTOCTB).\r\n"));
    }
    // These two lines follow the try, so they are written even when every branch was skipped.
    arvore.MsgTree(ntMsgConfirmacao, QStringLiteral("Limpeza concluída."));
    arvore.MsgTree(ntMsgAviso, QStringLiteral("Tempo decorrido: ") + Nutil::TempoFinal());
}
