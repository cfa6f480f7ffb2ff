/*
 * Exercises the message, dialog, exception and progress layers through their visible results.
 * TnMsgTreeLista builds message trees and renders them as indented text. ControleMensagem sends
 * each addition to the list most recently bound by a TnVinculoMensagem, or to its own Destino when
 * none is bound. Ndialogs looks at the installed responder (a scripted TnResponderRoteiro or
 * VexaTest::Respostas) and the Nmodos mode to decide whether to ask or to answer by itself. Some
 * tests change process-wide state (the mode, the unanswered-question list, the console cancel
 * flag, the global message controller) and clear the parts they set.
 */
#include "Abort.h"
#include "EnErro.h"
#include "EnField.h"
#include "EnParam.h"
#include "Kxconsts.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "TnControleMensagem.h"
#include "TnMsgTreeLista.h"
#include "TnProgresso.h"
#include "TnProgressoConsole.h"
#include "TnResponderRoteiro.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(MensagensArvore, ArvoreListaMarcasDeErroETexto)
{
    TnMsgTreeLista m;
    int alteracoes = 0;
    // The callback counts every change notification the list sends; the assertions below use it to
    // tell which calls notify.
    m.SetAoAlterar([&] { ++alteracoes; });
    TnMsgNode *empresa = m.MsgTree(ntMsgConfirmacao, QStringLiteral("Empresa 1"));
    TnMsgNode *estab = m.MsgTree(ntMsgInformacao, QStringLiteral("Estabelecimento 2"), empresa);
    m.MsgTree(ntMsgErro, QStringLiteral("Conta não encontrada"), estab);
    Kxsfuncoes_u::SetarIconErro(estab);
    estab->Expand();
    m.Msg(ntMsgAviso, QStringLiteral("Período já contabilizado"));
    m.Msg(ntMsgErro, QStringLiteral("Falha na lista"));
    // A text that names its kind itself is not named again.
    m.MsgTree(ntMsgErro, QStringLiteral("Erro: Erro ao Gerar reavaliação:sem conta"), empresa);

    // Six additions (four MsgTree, two Msg) give six notifications, so SetarIconErro and Expand do
    // not notify.
    EXPECT_EQ(alteracoes, 6);
    // Count sees only the one top-level tree node; the two Msg entries live in the separate list
    // that Texto prints after the tree.
    EXPECT_EQ(m.Count(), 1);
    EXPECT_EQ(empresa->Filho(0), estab);
    EXPECT_EQ(estab->Pai(), empresa);
    EXPECT_TRUE(estab->Erro());
    // The error mark belongs only to the node it was set on: empresa holds an error child and is
    // still unmarked.
    EXPECT_FALSE(empresa->Erro());
    EXPECT_TRUE(estab->Expandido());
    // Errors are counted across the tree at every depth and the flat list: two tree nodes plus
    // "Falha na lista" make 3.
    EXPECT_EQ(m.Quantidade(ntMsgErro), 3);
    EXPECT_EQ(m.PrimeiroErro(), QStringLiteral("Conta não encontrada"));
    // Each depth adds two spaces of indent, and the later child of empresa prints after the whole
    // estab subtree.
    EXPECT_EQ(m.Texto(), QStringLiteral("Confirmação: Empresa 1\n"
                                        "  Informação: Estabelecimento 2\n"
                                        "    Erro: Conta não encontrada\n"
                                        "  Erro: Erro ao Gerar reavaliação:sem conta\n"
                                        "Aviso: Período já contabilizado\n"
                                        "Erro: Falha na lista\n"));

    TnMsgTreeLista outra;
    // A parent node from a different list is refused with EnErro rather than attached.
    EXPECT_THROW(outra.MsgTree(ntMsgErro, QStringLiteral("x"), estab), EnErro);

    // Clearing empties both; the count of errors added keeps running.
    m.LimparListaMensagem();
    EXPECT_TRUE(m.Vazia());
    EXPECT_EQ(m.Quantidade(ntMsgErro), 0);
    EXPECT_EQ(m.ErrosAdicionados(), 3);
    // A new error after clearing moves the running count from 3 to 4 while Quantidade starts again
    // from zero.
    m.MsgTree(ntMsgErro, QStringLiteral("de novo"));
    EXPECT_EQ(m.ErrosAdicionados(), 4);
}

TEST(MensagensControle, VinculoAninhadoEArvorePropria)
{
    TnMsgTreeLista processo, interno;
    // Starts from an empty controller, so the Destino check below sees only the unbound message.
    ControleMensagem().Limpar();
    {
        TnVinculoMensagem v(&processo);
        ControleMensagem().AddConfirmacao(QStringLiteral("Arquivo gerado"));
        {
            // The inner binding takes over until its scope ends; the next AddErro lands in
            // processo again, so bindings stack.
            TnVinculoMensagem v2(&interno);
            // The detail and the SQL become child nodes of the error, shown as Informação and SQL
            // lines under it.
            ControleMensagem().AddErro(QStringLiteral("Falha"), QStringLiteral("detalhe"), QStringLiteral("SELECT 1"));
        }
        ControleMensagem().AddErro(QStringLiteral("Falha externa"), QString(), QString());
    }
    EXPECT_EQ(ControleMensagem().Vinculada(), nullptr);
    ControleMensagem().AddConfirmacao(QStringLiteral("Sem vínculo"));

    EXPECT_EQ(processo.Texto(), QStringLiteral("Confirmação: Arquivo gerado\nErro: Falha externa\n"));
    EXPECT_EQ(interno.Texto(), QStringLiteral("Erro: Falha\n  Informação: detalhe\n  SQL: SELECT 1\n"));
    EXPECT_EQ(ControleMensagem().Destino().Texto(), QStringLiteral("Confirmação: Sem vínculo\n"));
    // Clears the unbound message so it cannot reach later tests through the global controller.
    ControleMensagem().Limpar();
}

TEST(Dialogos, RoteiroRespondeEmOrdemEFalhaNoInesperado)
{
    {
        VexaTest::Respostas r;
        // Each expectation is consumed in order. Esperar needs the whole text, EsperarContendo a
        // part of it, EsperarTexto answers an input query by its prompt, and EsperarModal hands
        // the request to a callback.
        r.Esperar(QStringLiteral("Deseja excluir o bem?"), 1)
            .EsperarContendo(QStringLiteral("encargos"), -1)
            .EsperarTexto(QStringLiteral("Quantidade"), QStringLiteral("3"))
            .EsperarModal(QStringLiteral("Empresa"), [](const TnPedidoModal &p) {
                // The callback may change the model it receives; the check on modelo's objectName
                // shows the caller sees the change.
                p.Modelo->setObjectName(QStringLiteral("editado"));
                return int(mrOk);
            })
            .EsperarModal(QStringLiteral("Escolha uma conta"), [](const TnPedidoModal &p) {
                EXPECT_EQ(p.Confirmar, QStringLiteral("Adicionar"));
                EXPECT_EQ(p.Colunas.size(), 2);
                EXPECT_EQ(p.Indice, QStringLiteral("CLASSIFCONTA;CONTACTB"));
                return int(mrCancel);
            });
        const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
        // The scripted 1 comes back unchanged as the button index.
        EXPECT_EQ(Ndialogs::nMessageDlg(QStringLiteral("Deseja excluir o bem?"), TnTipoDialogo::Confirmacao, simNao, 0, 1, 1), 1);
        // The -1 in the script is returned as it stands, with no mapping to a button.
        EXPECT_EQ(Ndialogs::nMessageDlg(QStringLiteral("Regerar encargos agora?"), TnTipoDialogo::Aviso, simNao), -1);
        EXPECT_EQ(Ndialogs::nInputQueryBox(QStringLiteral("DICINT"), QStringLiteral("Duplicar"), QStringLiteral("Quantidade"), QString()),
                  std::optional<QString>(QStringLiteral("3")));
        QObject modelo;
        EXPECT_EQ(Ndialogs::ExibirModal({QStringLiteral("Empresa"), &modelo}), int(mrOk));
        EXPECT_EQ(modelo.objectName(), QStringLiteral("editado"));
        // The callback's mrCancel makes nEscolherRegistro return false.
        EXPECT_FALSE(Ndialogs::nEscolherRegistro(&modelo, QStringLiteral("Escolha uma conta contábil"), QStringLiteral("Adicionar"),
                                                 {{QStringLiteral("CONTACTB"), QStringLiteral("Conta Ctb"), 10},
                                                  {QStringLiteral("DESCRCONTA"), QStringLiteral("Descrição"), 50}},
                                                 QStringLiteral("CLASSIFCONTA;CONTACTB"), 600, 400));
        // Only two of the five calls were recorded as received, the first being the first message
        // box with its two buttons.
        EXPECT_EQ(r.Recebidas().size(), 2);
        EXPECT_EQ(r.Recebidas().at(0).Botoes, simNao);
    }

    // Unexpected: the question raises where it is asked and is reported.
    TnResponderRoteiro roteiro;
    // Installs the script for the rest of this scope, replacing the responder that Respostas
    // installed in the block above.
    TnResponderInstalado instalado(&roteiro);
    roteiro.Esperar(QStringLiteral("Confirma?"), 0);
    // A text that is not the next expected one raises EnErro at the call and is recorded as a
    // failure; the expectation is left in place.
    EXPECT_THROW(Ndialogs::nMessageDlg(QStringLiteral("Outra pergunta?"), TnTipoDialogo::Confirmacao, {QStringLiteral("Ok")}), EnErro);
    // A plain notice that nobody scripted fails in the same way and adds the second failure.
    EXPECT_THROW(Ndialogs::nShowMessage(QStringLiteral("Aviso solto")), EnErro);
    EXPECT_EQ(roteiro.Falhas().size(), 2);
    EXPECT_TRUE(roteiro.Falhas().at(0).contains(QStringLiteral("Outra pergunta?")));
    // The unmet expectation is described as pergunta followed by its quoted text.
    EXPECT_EQ(roteiro.Pendentes(), QStringList{QStringLiteral("pergunta \"Confirma?\"")});
}

TEST(Dialogos, SemResponderESemDialogo)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("desktop"));
    // Installs no responder for this scope, so on the desktop nothing can answer.
    TnResponderInstalado nenhum(nullptr);
    // On the desktop a question with no responder is a fault.
    EXPECT_THROW(Ndialogs::nMessageDlg(QStringLiteral("Continuar?"), TnTipoDialogo::Confirmacao, {QStringLiteral("Sim")}), EnErro);

    // Headless modes never ask, even with a responder installed: the escape answer.
    VexaTest::Respostas r;
    struct Caso { QStringList botoes; int esperado; };
    // Escape answers traced: the index of "Não" when present, even when "Cancelar" is also
    // offered; otherwise the index of "Cancelar"; -1 for a lone "Ok" or no buttons.
    const Caso casos[] = {
        {{"Sim", "Não"}, 1}, {{"Não", "Sim"}, 0}, {{"Sim", "Não", "Cancelar"}, 1},
        {{" Ver lista de erros ", "Cancelar"}, 1}, {{"Ok"}, -1}, {{}, -1},
    };
    for (const char *modo : {"web", "jobs"}) {
        Nmodos::DefinirModo(QString::fromLatin1(modo));
        // The unanswered list is process-wide, so each mode starts it empty.
        Ndialogs::LimparPerguntasSemResposta();
        int n = 0;
        for (const Caso &c : casos)
            EXPECT_EQ(Ndialogs::nMessageDlg(QStringLiteral("Pergunta %1").arg(++n), TnTipoDialogo::Confirmacao, c.botoes),
                      c.esperado)
                << modo << " " << c.botoes.join('/').toStdString();
        // The boxes that offered a choice stay unanswered; a lone "Ok" is no question;
        // a question asked again is kept once.
        Ndialogs::nMessageDlg(QStringLiteral("Pergunta 1"), TnTipoDialogo::Confirmacao, casos[0].botoes);
        // Pergunta 5 (lone Ok) and Pergunta 6 (no buttons) are absent, and Pergunta 1 appears once
        // although it was asked twice.
        EXPECT_EQ(Ndialogs::PerguntasSemResposta(),
                  (QStringList{"Pergunta 1", "Pergunta 2", "Pergunta 3", "Pergunta 4"}))
            << modo;
        // Headless, an input query gives no value and a modal returns mrCancel, even with no
        // model.
        EXPECT_EQ(Ndialogs::nInputQueryBox(QString(), QStringLiteral("t"), QStringLiteral("r"), QString()), std::nullopt);
        EXPECT_EQ(Ndialogs::ExibirModal({QStringLiteral("Form"), nullptr}), int(mrCancel));
    }
    Ndialogs::LimparPerguntasSemResposta();

    // A question under the notice rule is written to the bound messages and
    // answered with the confirming button; so is the closing notice.
    TnMsgTreeLista arvore;
    TnVinculoMensagem v(&arvore);
    // Confirming answers traced: "Sim" or "Ok" wherever it sits, and the first button (0) when
    // neither is offered, as with Abrir/Fechar.
    const Caso confirmacoes[] = {
        {{"Sim", "Não"}, 0}, {{"Não", "Sim"}, 1}, {{"Ok"}, 0}, {{"Cancelar", "Ok"}, 1}, {{"Abrir", "Fechar"}, 0},
    };
    for (const Caso &c : confirmacoes)
        EXPECT_EQ(Ndialogs::nMessageDlgAviso(QStringLiteral("Segue?"), TnTipoDialogo::Aviso, c.botoes), c.esperado)
            << c.botoes.join('/').toStdString();
    // Each of the five calls writes the same notice line to the bound list.
    EXPECT_EQ(arvore.Texto(), QStringLiteral("Aviso: Segue?\n").repeated(5));
    arvore.LimparListaMensagem();
    // The closing notice is written as Informação, not Aviso.
    Ndialogs::nShowMessageConclusion(QStringLiteral("Processo concluído"));
    EXPECT_EQ(arvore.Texto(), QStringLiteral("Informação: Processo concluído\n"));
    EXPECT_TRUE(r.Recebidas().isEmpty());
    EXPECT_TRUE(Ndialogs::PerguntasSemResposta().isEmpty());

    // Answered beforehand by the operator: the confirming button, the question
    // and its answer written to the bound messages; nothing left unanswered.
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    arvore.LimparListaMensagem();
    Ndialogs::ResponderSimSemDialogo(true);
    // With the operator's prior yes, the confirming button's index comes back, but a lone "Ok"
    // still gives -1 and, as the text below shows, writes nothing.
    const Caso sim[] = {{{"Sim", "Não"}, 0}, {{"Não", "Sim"}, 1}, {{"Cancelar", "Ok"}, 1}, {{"Ok"}, -1}};
    for (const Caso &c : sim)
        EXPECT_EQ(Ndialogs::nMessageDlg(QStringLiteral("Apagar?"), TnTipoDialogo::Confirmacao, c.botoes), c.esperado)
            << c.botoes.join('/').toStdString();
    // Switched off again so later questions in the process are not answered by themselves.
    Ndialogs::ResponderSimSemDialogo(false);
    EXPECT_EQ(arvore.Texto(), QStringLiteral("Informação: Pergunta: Apagar? Resposta: Sim\n").repeated(2)
                                  + QStringLiteral("Informação: Pergunta: Apagar? Resposta: Ok\n"));
    EXPECT_TRUE(Ndialogs::PerguntasSemResposta().isEmpty());

    // On the desktop the notice rule asks like any question.
    Nmodos::DefinirModo(QStringLiteral("desktop"));
    // On the desktop the script is consulted and its 1 wins over the confirming button's 0.
    r.Esperar(QStringLiteral("Segue?"), 1);
    EXPECT_EQ(Ndialogs::nMessageDlgAviso(QStringLiteral("Segue?"), TnTipoDialogo::Aviso, {"Sim", "Não"}), 1);
}

TEST(Excecoes, CamposParametrosAbortETratamento)
{
    try {
        throw EnField(QStringLiteral("DATAINICIAL"), QStringLiteral("Data inválida"));
    } catch (const EnErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Data inválida"));
        // Caught as EnErro, the object keeps its EnField type and field name.
        EXPECT_EQ(dynamic_cast<const EnField &>(e).NomeCampo(), QStringLiteral("DATAINICIAL"));
    }
    int item = 0;
    try {
        throw EnParam(QStringLiteral("pDataFinal"), QStringLiteral("Informe a data"), &item);
    } catch (const EnErro &e) {
        // EnParam keeps the pointer it was given, so the handler can reach the item that failed.
        EXPECT_EQ(dynamic_cast<const EnParam &>(e).Item(), &item);
    }
    // Abort passes through handlers of EnErro.
    bool pegouEnErro = false, pegouAbort = false;
    try {
        try {
            // Abort raises EAbort, which the EnErro handler does not catch, so it reaches the
            // outer handler.
            Abort();
        } catch (const EnErro &) {
            pegouEnErro = true;
        }
    } catch (const EAbort &) {
        pegouAbort = true;
    }
    EXPECT_FALSE(pegouEnErro);
    EXPECT_TRUE(pegouAbort);

    // The top-level handler: nothing for Abort, the text in an error box otherwise.
    VexaTest::Respostas r;
    // Only one box is scripted, because the EAbort case must show nothing.
    r.Esperar(QStringLiteral("Operação cancelada! Não foi possível efetuar a operação!\r\nsem saldo"), 0);
    // For EAbort the handler shows no box and returns an empty text.
    EXPECT_EQ(Ndialogs::TratarExcecao(std::make_exception_ptr(EAbort())), QString());
    EXPECT_EQ(Ndialogs::TratarExcecao(std::make_exception_ptr(EnErro(
                  QStringLiteral("Operação cancelada! Não foi possível efetuar a operação!\r\nsem saldo")))),
              QStringLiteral("Operação cancelada! Não foi possível efetuar a operação!\r\nsem saldo"));
    ASSERT_EQ(r.Recebidas().size(), 1);
    // The one recorded box is of the Erro type, and the message text is returned to the caller.
    EXPECT_EQ(r.Recebidas().at(0).Tipo, TnTipoDialogo::Erro);
}

TEST(Excecoes, TextosDeRecursoByteAByte)
{
    using namespace Kxconsts;
    struct Caso { QString texto; const char *esperado; };
    // Formatar fills each %s in order and turns %% into %; a filled-in "%s" is not expanded again,
    // so the last case gives "5% de %s".
    const Caso casos[] = {
        {VexaSCancelamentoSelecaoEmpresa(), "Seleção de empresa cancelada! A empresa não possui configuração patrimonial válida."},
        {VexaSValidarData(), "A data final deve ser maior que a data inicial!"},
        {VexaSEmpresaNaoUsaLocalFisico(), "Empresa não utiliza local físico!"},
        {VexaSFaltaConfigLocalFisico(), "Falta a configuração das máscaras de local físico da empresa!"},
        {Formatar(VexaSValidarPrimDigClassificacao(), {"2"}), "A máscara do grupo 2 deve começar com \"9.\"!"},
        {Formatar(LanzaSValidarPrimDigClassificacao(), {"3"}), "A máscara do grupo 3 deve começar com \"9.\"!"},
        {Formatar(VexaSFormatoMascGrupoInvalido(), {"4"}), "Formato inválido na máscara do grupo 4!"},
        {Formatar(LanzaSFormatoMascGrupoInvalido(), {"5"}), "Formato inválido na máscara do grupo 5!"},
        {Formatar(LanzaSDefLimitesEmpNaoConfigurada(), {"10", "ACME"}), "Empresa 10 - ACME: não configurada no Módulo Patrimonial."},
        {Formatar(LanzaSDefLimitesDatasForaintervalo(), {"10", "ACME"}), "Empresa 10 - ACME: período fora do exercício social."},
        {Formatar(QStringLiteral("%s%% de %s"), {"5", "%s"}), "5% de %s"},
    };
    // Comparing UTF-8 bytes makes every accented character count, not just equal QString values.
    for (const Caso &c : casos)
        EXPECT_EQ(c.texto.toUtf8(), QByteArray(c.esperado));
}

TEST(Progresso, GravacaoDasOperacoesECancelamento)
{
    // While it exists the recorder logs the operations of progress objects and remembers the last
    // one created.
    TnGravacaoProgresso gravacao;
    auto p = TnProgresso::Criar();
    int cancelamentos = 0;
    p->SetAoCancelar([&] { ++cancelamentos; });
    p->MostrarMultiplo();
    p->ConfigurarProgressoTotal(2, QStringLiteral("Empresas"));
    p->IncProgressoTotal(QStringLiteral("Empresa 1"));
    p->ConfigurarProgressoParcial(3);
    // A partial increment of 2 moves straight to 2/3.
    p->IncProgressoParcial(2);
    p->IncProgressoTotal(QStringLiteral("Empresa 2"));
    // An increment beyond the total is still logged but stays at 2/2.
    p->IncProgressoTotal(QStringLiteral("além do total"));
    EXPECT_FALSE(p->Cancelado());
    p->Cancelar();
    EXPECT_TRUE(p->Cancelado());
    // The destroy step is logged while the object stays alive until the pointer is reset.
    p->ProgressoDestruir();
    // The cancel callback ran once, at Cancelar.
    EXPECT_EQ(cancelamentos, 1);
    EXPECT_EQ(gravacao.Ultimo(), p.get());
    EXPECT_EQ(gravacao.Eventos(),
              (QStringList{"MostrarMultiplo", "ConfigurarProgressoTotal: 2 Empresas", "IncProgressoTotal: 1/2 Empresa 1",
                           "ConfigurarProgressoParcial: 3", "IncProgressoParcial: 2/3", "IncProgressoTotal: 2/2 Empresa 2",
                           "IncProgressoTotal: 2/2 além do total", "Cancelar", "ProgressoDestruir"}));
    p.reset();
    // Freeing the object clears the recorder's last pointer.
    EXPECT_EQ(gravacao.Ultimo(), nullptr);
}

// The console view writes a line when the run steps and the clock has moved on
// by the interval (a new step at once); a cancel request stops the run at its
// next step.
TEST(Progresso, ConsoleLimitadaPeloRelogioECanceladaNoPasso)
{
    qint64 agora = 0;
    QStringList linhas;
    // The writer, the clock and a 1000 ms interval are injected, so the test drives time by
    // setting agora.
    TnProgressoConsole p([&](const QString &l) { linhas << l; }, [&] { return agora; }, 1000);
    p.MostrarSimples(QStringLiteral("Recalculando encargos..."));
    p.ConfigurarProgressoTotal(4833, QStringLiteral("Recalculando encargos..."));
    // The step's caption at once, at 0 ms.
    EXPECT_EQ(linhas, QStringList{QStringLiteral("Recalculando encargos...")});
    struct Passo {
        qint64 ms;   // the clock at the step
        int passo;
        const char *linha;   // written, or null
    };
    // Traced totals: 1+1199+1+1 reach 1202 at 1000 ms, the first moment 1000 ms after the 0 ms
    // write, shown as "1.202/4.833"; then 100+1+3530 reach 4833 at 2000 ms.
    const Passo passos[] = {
        {10, 1, nullptr},
        {500, 1199, nullptr},
        {999, 1, nullptr},
        {1000, 1, "Recalculando encargos... 1.202/4.833"},
        {1500, 100, nullptr},
        {1999, 1, nullptr},
        {2000, 3530, "Recalculando encargos... 4.833/4.833"},
    };
    for (const Passo &s : passos) {
        linhas.clear();
        agora = s.ms;
        p.IncProgressoTotal(s.passo);
        EXPECT_EQ(linhas, s.linha ? QStringList{QString::fromUtf8(s.linha)} : QStringList()) << s.ms;
    }
    // A new step's caption is written at once, its count from zero.
    linhas.clear();
    p.ConfigurarProgressoTotal(2, QStringLiteral("Gravando..."));
    // The new caption counts from zero out of its new total of 2.
    EXPECT_EQ(linhas, QStringList{QStringLiteral("Gravando... 0/2")});

    // A request from outside (a signal) stops the run at its next step.
    TnProgressoConsole::PedirCancelamento();
    // The request sets only a shared flag; the object is marked cancelled at its next increment.
    EXPECT_FALSE(p.Cancelado());
    p.MostrarTexto(QStringLiteral("Gravando... linha 1"));
    EXPECT_THROW(p.IncProgressoTotal(1), EAbort);
    EXPECT_TRUE(p.Cancelado());
    // The flag is shared by all console views, so it is cleared before the next view is made.
    TnProgressoConsole::LimparCancelamento();
    // Without a writer nothing is shown and a request still stops the run.
    TnProgressoConsole mudo{TnProgressoConsole::Escritor()};
    mudo.ConfigurarProgressoTotal(1, QStringLiteral("Passo"));
    TnProgressoConsole::PedirCancelamento();
    EXPECT_THROW(mudo.IncProgressoTotal(), EAbort);
    TnProgressoConsole::LimparCancelamento();
}

} // namespace

// Context goes before the message of any error; the silent abort passes as it is.
TEST(Excecoes, ContextoNaoEngoleOAbort)
{
    // RelancarComContexto is called from inside catch(...), where the current exception is the one
    // it rethrows with the context.
    auto relancar = [](std::exception_ptr erro) {
        try {
            std::rethrow_exception(erro);
        } catch (...) {
            RelancarComContexto(QStringLiteral("Ao gravar: "));
        }
    };
    // Traced: EnErro and EnField keep their message after the prefix, and std::runtime_error gives
    // its what() text, each coming back as an EnErro.
    const struct {
        std::exception_ptr Erro;
        const char *Mensagem;
    } casos[] = {
        {std::make_exception_ptr(EnErro(QStringLiteral("chave repetida"))), "Ao gravar: chave repetida"},
        {std::make_exception_ptr(EnField(QStringLiteral("VALOR"), QStringLiteral("Valor inválido"))),
         "Ao gravar: Valor inválido"},
        {std::make_exception_ptr(std::runtime_error("disco cheio")), "Ao gravar: disco cheio"},
    };
    for (const auto &c : casos) {
        try {
            relancar(c.Erro);
            // Reached only if nothing was rethrown.
            FAIL() << c.Mensagem;
        } catch (const EnErro &e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(c.Mensagem));
        }
    }
    // EAbort comes back as EAbort, with no context and not turned into EnErro.
    EXPECT_THROW(relancar(std::make_exception_ptr(EAbort())), EAbort);
}
