/*
 * Builds the Vandra yearly integration file by driving a TVexaGeneratorFileIntegracaoVandra.
 * DataModuleCreate creates the generator, and Executar loads the parameters into it and attaches a
 * progress window. Processar then opens the file, runs the generator for every month of the range
 * and every active branch of the company, finalises the file and reports its path. Errors raised
 * while processing are reported in the message tree instead of escaping Executar.
 */
#include "VexaDPIntegracaoAnualVandra_U.h"

#include "Abort.h"
#include "EnParam.h"
#include "Kxsfuncoes_u.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "TnAcaoMenu.h"
#include "TnDeclaracaoProcesso.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "VexaGeneratorFileIntegracaoVandra.h"

#include <QDir>

VEXA_REGISTRAR_PROCESSO(TVexaDPIntegracaoAnualVandra);

TVexaDPIntegracaoAnualVandra::TVexaDPIntegracaoAnualVandra(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Integração Anual - Vandra"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Parametros =
               {Nparametros::MesAno(&FParams.pDataInicial, {.Alias = QStringLiteral("pDataInicial"),
                                                            .Caption = QStringLiteral("Período Inicial"),
                                                            .Invalido = QStringLiteral("Período inválido: %1")}),
                Nparametros::MesAno(&FParams.pDataFinal, {.Alias = QStringLiteral("pDataFinal"),
                                                          .Caption = QStringLiteral("Período Final"),
                                                          .Invalido = QStringLiteral("Período inválido: %1")}),
                Nparametros::Empresa(&FParams.pCodigoEmpresa), Nparametros::Filiais(&FParams.pCodigoEstab),
                Nparametros::Selecao(&FParams.pContasSocietarias, {.Alias = QStringLiteral("pContasSocietarias"),
                                                                   .Caption = QStringLiteral("Contas Societárias"),
                                                                   .Padrao = QStringLiteral("11681;11690;11771;11835"),
                                                                   .Dicionario = QStringLiteral("CONTACTB"),
                                                                   .CampoLookup = QStringLiteral("CONTACTB")}),
                Nparametros::Selecao(&FParams.pContasFiscais, {.Alias = QStringLiteral("pContasFiscais"),
                                                               .Caption = QStringLiteral("Contas Fiscais"),
                                                               .Dicionario = QStringLiteral("CONTACTB"),
                                                               .CampoLookup = QStringLiteral("CONTACTB")}),
                Nparametros::Diretorio(&FParams.pCaminhoArquivo, {.Alias = QStringLiteral("pCaminhoArquivo"),
                                                                  .Caption = QStringLiteral("Caminho para o Arquivo"),
                                                                  .Requerido = true,
                                                                  .Dicionario = QStringLiteral("DicDiretorio")})},
           .ExibirMensagens = true,
           // Nothing is written to the database: no transaction.
           .TransacaoPropria = true},
          parent)
{
}

TVexaDPIntegracaoAnualVandra::~TVexaDPIntegracaoAnualVandra() = default;

void TVexaDPIntegracaoAnualVandra::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // Created here because Executar and Processar use it without checking for null.
    FGenerator = std::make_unique<TVexaGeneratorFileIntegracaoVandra>();
}

void TVexaDPIntegracaoAnualVandra::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                    const TnConjuntoModulos &modulos) const
{
    TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
    // Outside the Vandra edition only the base class's actions are generated, so this menu entry
    // does not appear.
    if (!Vexasfuncoes_u::EhVandra())
        return;
    Nmenu::AdicionarAcoes(lista, this, onExecute, modulos,
                          {{.Categoria = QStringLiteral("01 Movimentos\\25 Contabilização"),
                            .Caption = QStringLiteral("Integração Anual Vandra"),
                            .Ordem = 10}});
}

void TVexaDPIntegracaoAnualVandra::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // A month that is not one would write a file of no month, or of every month.
    for (const auto &[alias, data] : {std::pair{"pDataInicial", FParams.pDataInicial},
                                      std::pair{"pDataFinal", FParams.pDataFinal}})
        if (!data.isValid() || Nutil::EhDataZero(data))
            throw EnParam(QLatin1String(alias),
                          QStringLiteral("Período inválido: ")
                              + (data.isValid() ? data.toString(QStringLiteral("MM/yyyy")) : QString()));
    // Both dates are valid at this point; for example, 03/2026 to 01/2026 is rejected.
    if (FParams.pDataFinal < FParams.pDataInicial)
        throw EnParam(QStringLiteral("pDataFinal"),
                      QStringLiteral("O período final não pode ser anterior ao período inicial."));
}

void TVexaDPIntegracaoAnualVandra::Executar()
{
    TnDMPowerParam::Executar();
    FGenerator->SetCodigoEmpresa(int(FParams.pCodigoEmpresa));
    FGenerator->FContasFiscais = FParams.pContasFiscais;
    FGenerator->FContasSocietarias = FParams.pContasSocietarias;
    FGenerator->Separador = QStringLiteral(";");
    FGenerator->Diretorio = FParams.pCaminhoArquivo.trimmed();
    // Named after the final month's year, zero-padded to four digits: a range ending 02/2026 gives
    // IntegracaoContabilAnual2026.txt.
    FGenerator->NomeArquivo =
        QStringLiteral("IntegracaoContabilAnual%1.txt").arg(FParams.pDataFinal.year(), 4, 10, QLatin1Char('0'));
    const std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(nullptr);
    FGenerator->Progresso = progresso.get();
    // Clears the generator's pointer when Executar leaves, by return or by exception; it is
    // declared after progresso and so destroyed first, so the generator never keeps the freed
    // progress object.
    struct TSoltar {
        TVexaGeneratorFileIntegracaoVandra &g;
        ~TSoltar() { g.Progresso = nullptr; }
    } soltar{*FGenerator};
    progresso->SetProgressoVisivel(true);
    // Any exception is shown as an error in the message tree and swallowed, so the run ends
    // without raising.
    try {
        Processar();
    } catch (...) {
        GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Erro ao processar o arquivo: ") + TextoDoErro());
    }
}

void TVexaDPIntegracaoAnualVandra::Processar()
{
    TnProgresso &progresso = *FGenerator->Progresso;
    progresso.SetEhCircular(true);
    progresso.MostrarSimples(QStringLiteral("Gerando arquivo..."));
    const std::unique_ptr<TnClientDataSet> estabs =
        Kxsfuncoes_u::CriarListaEstabAtiva(QString::number(FParams.pCodigoEmpresa), FParams.pCodigoEstab);
    const QDate primeiro = Nutil::StartOfTheMonth(FParams.pDataInicial);
    // Whole months from the initial to the final one, both included: 11/2025 to 02/2026 gives
    // (2026 − 2025) × 12 + 2 − 11 + 1 = 4 steps of the progress bar.
    const int meses = (FParams.pDataFinal.year() - primeiro.year()) * 12 + FParams.pDataFinal.month()
                      - primeiro.month() + 1;
    progresso.ConfigurarProgressoTotal(meses);
    FGenerator->IniciarArquivo();
    // Starting on the first day keeps every step on day 1, so the final month is still reached
    // when pDataFinal is its first day.
    for (QDate mes = primeiro; mes <= FParams.pDataFinal; mes = Nutil::IncMonth(mes, 1)) {
        // The branch list is walked again for each month; with no active branch the months still
        // advance and the file is still finalised.
        for (estabs->First(); !estabs->Eof(); estabs->Next()) {
            progresso.MostrarTexto(QStringLiteral("Processando mês %1, estabelecimento %2 ...")
                                       .arg(QString::number(mes.month()),
                                            estabs->FieldByName(QStringLiteral("APELIDOESTAB"))->AsString()));
            FGenerator->SetCodigoEstab(int(estabs->FieldByName(QStringLiteral("CODIGOESTAB"))->AsInteger()));
            // Each pass covers a whole month, given as its last day.
            FGenerator->SetPeriodo(Nutil::EndOfTheMonth(mes));
            FGenerator->ProcessarArquivo();
        }
        progresso.IncProgressoTotal(1);
    }
    // Reached only when every month went through; an exception skips it and goes to Executar's
    // handler.
    const QString caminho = FGenerator->FinalizarArquivo();
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao,
                               QStringLiteral("Arquivo gerado com sucesso: ") + QDir::toNativeSeparators(caminho));
}
