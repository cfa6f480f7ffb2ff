/*
 * Clears the item charge calculations of a competence range for the selected companies, one
 * company per transaction. ValidarDado turns the two competences into a date range. Executar asks
 * for confirmation and walks the company list with a progress bar and a message node per company.
 * LimparEmpresa blocks the company's charges, runs its checks, deletes the charge rows and clears
 * the calculation record. A refused or failing company is marked, the loop goes on, and the final
 * message tells whether any company had problems.
 */
#include "VexaDPLimparApuracaoEncargos_U.h"

#include "Abort.h"
#include "EnParam.h"
#include "Kxsfuncoes_u.h"
#include "NbloqueioBem.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TVexaDMControleApuracao.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMControleUsuario.h"
#include "TnDeclaracaoProcesso.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnTransacao.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPLimparApuracaoEncargos);

TVexaDPLimparApuracaoEncargos::TVexaDPLimparApuracaoEncargos(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Limpar Apuração dos Encargos"),
                      .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\50 Apuração"),
                                 .Caption = QStringLiteral("Limpar Apuração dos Encargos"),
                                 .Ordem = 20}},
                      .Parametros = {Nparametros::MesAno(&FParams.pCompetInicial,
                                                         {.Alias = QStringLiteral("pCompetInicial"),
                                                          .Caption = QStringLiteral("Competência Inicial")}),
                                     Nparametros::MesAno(&FParams.pCompetFinal,
                                                         {.Alias = QStringLiteral("pCompetFinal"),
                                                          .Caption = QStringLiteral("Competência Final")}),
                                     Nparametros::Empresas(&FParams.pCodigoEmpresa, {.Requerido = true})},
                      .ExibirMensagens = true,
                      // One transaction per company.
                      .TransacaoPropria = true},
                     parent)
{
    GetMsgTreeLista()->SetMsgTreeExibir(true);
}

void TVexaDPLimparApuracaoEncargos::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    FCompetInicial = FParams.pCompetInicial;
    // The final competence is widened to its month's last day. A period starting on any day of the
    // final month then still falls inside the between conditions of LimparEmpresa.
    FCompetFinal = Nutil::EndOfTheMonth(FParams.pCompetFinal);
    if (FCompetInicial > FCompetFinal)
        throw EnParam(QStringLiteral("pCompetInicial"),
                      QStringLiteral("Competência inicial não pode ser maior que a competência final!"));
}

void TVexaDPLimparApuracaoEncargos::Executar()
{
    TnDMPowerParam::Executar();
    // Only the first button ("Sim") goes on.
    if (Ndialogs::nMessageDlg(
            QStringLiteral("ATENÇÃO: Antes de executar esta rotina, certifique-se de ter efetuado uma ou mais cópias de "
                           "segurança da base de dados.\r\nDeseja realmente efetuar a limpeza da apuração dos encargos "
                           "para estas empresas?"),
            TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
        != 0)
        return;
    TnMsgTreeLista &arvore = *GetMsgTreeLista();
    const std::unique_ptr<TnClientDataSet> empresas = Kxsfuncoes_u::CriarListaEmpresa(FParams.pCodigoEmpresa.trimmed());
    const std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(this);
    progresso->ConfigurarProgressoTotal(empresas->RecordCount());
    progresso->MostrarSimples(npqPowerParam->Caption);
    Nutil::TempoInicio();
    bool problemas = false;
    for (empresas->First(); !empresas->Eof(); empresas->Next()) {
        const int empresa = empresas->FieldByName(QStringLiteral("CodigoEmpresa"))->AsInteger();
        const QString rotulo = Nutil::FormatFloat(QStringLiteral("0000"), empresa) + QStringLiteral(" - ")
                               + empresas->FieldByName(QStringLiteral("NomeEmpresa"))->AsString();
        TnMsgNode *no = nullptr;
        try {
            // The company's node is opened in its transaction: undone with it,
            // it no longer names the company as cleared.
            TnTransacao transacao;
            progresso->IncProgressoTotal(rotulo);
            no = arvore.MsgTree(ntMsgConfirmacao, rotulo);
            // Only a true result commits. A refused company's transaction ends without Commit, and
            // problemas records the refusal.
            if (LimparEmpresa(empresa, no))
                transacao.Commit();
            else
                problemas = true;
        } catch (...) {
            // The transaction is already out of scope here. If the failure came before the
            // company's node existed, the node is opened now, so the error always sits under the
            // company's label.
            const QString erro = TextoDoErro();
            problemas = true;
            if (!no)
                no = arvore.MsgTree(ntMsgConfirmacao, rotulo);
            Kxsfuncoes_u::SetarIconErro(no);
            arvore.MsgTree(ntMsgErro, erro, no);
        }
    }
    // A run with refused or failed companies does not end as a success.
    if (problemas)
        arvore.MsgTree(ntMsgAviso, QStringLiteral("Limpeza terminada com problemas! Tempo decorrido: ") + Nutil::TempoFinal());
    else
        arvore.MsgTree(ntMsgConfirmacao,
                       QStringLiteral("Limpeza terminada com sucesso! Tempo decorrido: ") + Nutil::TempoFinal());
}

// Returns false through recusar, which reports under the company node and sets the error icon.
// That happens when the user's launch window limits the range, or when a calculation exists after
// the final competence. Otherwise the method deletes the rows and returns true. Exceptions from
// the SQL calls pass to the catch in Executar.
bool TVexaDPLimparApuracaoEncargos::LimparEmpresa(int empresa, TnMsgNode *no)
{
    TnMsgTreeLista &arvore = *GetMsgTreeLista();
    const auto recusar = [&](const QString &mensagem) {
        arvore.MsgTree(ntMsgErro, mensagem, no);
        Kxsfuncoes_u::SetarIconErro(no);
        return false;
    };
    // Nothing calculates or posts the company's charges until its clearing ends.
    NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), empresa);
    const QString janela =
        ControleUsuario().VerificarLimiteUsuarioLctoPat(empresa, 1, FCompetInicial, FCompetFinal, false);
    if (!janela.isEmpty())
        return recusar(QStringLiteral("Data inválida pois este usuário é limitado no módulo Patrimônio.") + janela);
    if (ControleApuracao().CarregarPosterior(empresa, FCompetFinal, false))
        return recusar(QStringLiteral(
            "Existem apurações superiores a competência final, não foi possível limpar a apuração!"));
    // The three charge tables are cleared with the same company and date range, keyed on each
    // row's DATAINICIAL, before the calculation record itself.
    for (const char *tabela : {"PATRIMONIOENCCTB", "PATRIMONIOENCLFISICO", "PATRIMONIOENCCCUSTO"})
        Nutildb::ExecutarSQLDireto(QStringLiteral("delete from %1 where CODIGOEMPRESA = :pCodigoEmpresa and "
                                                  "DATAINICIAL between :pDataInicial and :pDataFinal")
                                       .arg(QLatin1String(tabela)),
                                   {empresa, FCompetInicial, FCompetFinal});
    ControleApuracao().LimparApuracaoBD(empresa, FCompetInicial, FCompetFinal, 3);
    return true;
}
