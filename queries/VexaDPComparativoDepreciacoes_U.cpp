/*
 * Runs the depreciation comparison for the panel's choices. Executar copies the panel values into
 * the comparison config and has the factory's comparison generator fill the result dataset inside
 * a read-only transaction. It then asks the form to rebuild its column bands. A progress indicator
 * shows while the generator runs, and the generator's progress texts reach it through
 * AtualizaProgresso, which acts only while FProgresso points at it. Any failure along the way ends
 * as one error message in the message tree, and the transaction is committed on every exit once
 * begun.
 */
#include "VexaDPComparativoDepreciacoes_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "VexaComparativoDepreciacaoFactory_U.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPComparativoDepreciacoes);

TVexaDPComparativoDepreciacoes::TVexaDPComparativoDepreciacoes(QObject *parent)
    : TnDMPowerParamcxGrid(
          {.Caption = QStringLiteral("Comparativo Depreciações"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("40 Consultas"),
                      .Caption = QStringLiteral("Comparativo Depreciações"),
                      .Ordem = 20,
                      .Http = true}},
           .Parametros = {Nparametros::Empresa(&FRegistro.pCodigoEmpresa),
                          Nparametros::Filiais(&FRegistro.pCodigoEstab),
                          // The figures are those at the end of the final period; the
                          // initial one is only shown in the result's "Período Inicial".
                          Nparametros::MesAno(&FRegistro.pPeriodoInicial,
                                              {.Alias = QStringLiteral("pPeriodoInicial"),
                                               .Caption = QStringLiteral("Período Inicial"),
                                               .Requerido = false,
                                               .Dica = QStringLiteral("Período mostrado na coluna Período Inicial; não "
                                                                      "filtra os valores, que são os do fim do período "
                                                                      "final")}),
                          Nparametros::MesAno(&FRegistro.pPeriodoFinal,
                                              {.Alias = QStringLiteral("pPeriodoFinal"),
                                               .Caption = QStringLiteral("Período Final"),
                                               .Dica = QStringLiteral("Informe o período final: valores e depreciações "
                                                                      "de cada livro no fim deste mês")}),
                          Nparametros::Escolha(
                              &FRegistro.pFormaDepreciacao,
                              {.Alias = QStringLiteral("pFormaDepreciacao"),
                               .Caption = QStringLiteral("Forma Depreciação"),
                               .Requerido = true,
                               .Lista = QStringLiteral("Todas=0;Fiscal=1;Societária=2;Valor Justo=3;Comparativo "
                                                       "Residual=4;Comparativo Fiscal/Societário=5;Comparativo "
                                                       "Fiscal/Valor justo=6;Comparativo Societário/Valor justo=7;"),
                               .Padrao = QStringLiteral("0"),
                               .Dica =
                                   QStringLiteral("Informe a forma com que os dados de depreciação será demonstrada")}),
                          Nparametros::Selecao(&FRegistro.pContaContabil,
                                               {.Alias = QStringLiteral("pContaContabil"),
                                                .Dicionario = QStringLiteral("CONTACTBIMOB"),
                                                .CampoLookup = QStringLiteral("CONTACTB")}),
                          Nparametros::Selecao(&FRegistro.pNumeroBem, {.Alias = QStringLiteral("pNumeroBem"),
                                                                       .Caption = QStringLiteral("Número Bem"),
                                                                       .Dicionario = QStringLiteral("NUMEROBEM"),
                                                                       .CampoLookup = QStringLiteral("NUMEROBEM")})},
           .ExibirMensagens = true,
           .TransacaoPropria = true,
           .Form = QStringLiteral("TVexaFMComparativoDepreciacoes")},
          parent)
{
    // The form shows the dataset published as "dataset".
    AddObjeto(QStringLiteral("dataset"), nClientDataSet);
    // Grid rows are keyed by asset number together with its addition, so two rows of the same
    // asset with different additions count as distinct.
    nDBGrid.ColunasChave = {QStringLiteral("NumeroBem"), QStringLiteral("Adicao")};
}

void TVexaDPComparativoDepreciacoes::AntesConfigurar(QObject *form)
{
    // The message tree is switched on after the base configuring so the error line Executar may
    // write shows on this form; the dataset is then published again under the name the form reads.
    TnDMPowerParamcxGrid::AntesConfigurar(form);
    GetMsgTreeLista()->SetMsgTreeExibir(true);
    AddObjeto(QStringLiteral("dataset"), nClientDataSet);
}

void TVexaDPComparativoDepreciacoes::Executar()
{
    // The base step runs first, and the steps below must keep their order: CarregarDadosConsulta
    // reads the FParams that CarregarParametros fills, and the band rebuild follows the load so it
    // sees the columns the chosen form produced.
    TnDMPowerParamcxGrid::Executar();
    std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(this);
    progresso->MostrarSimples(QString());
    progresso->SetEhCircular(true);
    progresso->SetProgressoVisivel(true);
    // A plain pointer to the indicator that progresso owns, so the generator's callback can reach
    // it during the run.
    FProgresso = progresso.get();
    try {
        CarregarParametros();
        CarregarDadosConsulta();
        ExecutarActionConfigurarGrid();
    } catch (...) {
        GetMsgTreeLista()->Msg(ntMsgErro, QStringLiteral("Encontrado problema ao executar a consulta: ") + TextoDoErro());
    }
    // Cleared before progresso destroys the indicator at the end of the method, so a later
    // AtualizaProgresso call finds null instead of a freed object.
    FProgresso = nullptr;
    progresso->SetProgressoVisivel(false);
}

// Copies the panel values into the config the generator reads. The depreciation form is kept
// inside 0..255 before the cast: 3 stays 3, while -1 and 300 both become 255.
void TVexaDPComparativoDepreciacoes::CarregarParametros()
{
    FParams.CodigoEmpresa = QString::number(FRegistro.pCodigoEmpresa);
    FParams.CodigoEstab = FRegistro.pCodigoEstab;
    FParams.ContaContabil = FRegistro.pContaContabil;
    FParams.NumeroBem = FRegistro.pNumeroBem;
    FParams.PeriodoInicial = FRegistro.pPeriodoInicial;
    FParams.PeriodoFinal = FRegistro.pPeriodoFinal;
    // Beyond the listed forms no value column is shown.
    FParams.FormaDepreciacao =
        TnFormaDepreciacao(FRegistro.pFormaDepreciacao < 0 || FRegistro.pFormaDepreciacao > 255 ? 255
                                                                                                  : FRegistro.pFormaDepreciacao);
}

void TVexaDPComparativoDepreciacoes::CarregarDadosConsulta()
{
    TnDMConexao &conexao = nDMConexao();
    // Read-only transaction 1 is opened here, and the TFim guard commits it when the method
    // leaves, whether the generator returns or throws, so the catch in Executar never leaves it
    // open.
    conexao.StartTransactionRO(1);
    struct TFim {
        TnDMConexao &c;
        ~TFim() { c.CommitRO(1); }
    } fim{conexao};
    // The factory builds the comparison generator from FParams and gives it a callback that
    // forwards progress texts to AtualizaProgresso; the generator then fills nClientDataSet.
    Factory()
        ->GerarComparativoDepreciacao(FParams)
        ->AtualizaProgresso([this](const QString &texto) { AtualizaProgresso(texto); })
        ->Executar(nClientDataSet);
}

void TVexaDPComparativoDepreciacoes::AtualizaProgresso(const QString &texto)
{
    // Outside Executar FProgresso is null, so a call then does nothing.
    if (FProgresso)
        FProgresso->IncProgressoTotal(texto);
}

void TVexaDPComparativoDepreciacoes::ExecutarActionConfigurarGrid()
{
    // Rebuilds the form's column bands after a load, since the value columns shown depend on the
    // depreciation form chosen.
    ExecutarAction(QStringLiteral("ActReconfigurarBandas"));
}
