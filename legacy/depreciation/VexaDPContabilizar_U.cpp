/*
 * Runs the item model's posting from the menu: the constructor declares and orders the panel's
 * parameters, and the overrides supply the class names of the data modules and batch, load and
 * check the dates, and pass the chosen kinds on to the batch. The kinds chosen in the
 * pContabilizar check list drive everything through the TiposMovimento table, which gives each
 * kind's origin letter and batch parameter. Those letters decide which earlier entries are
 * searched for before posting, and which are deleted when the period is cleared. Charges are only
 * posted for months that have been calculated.
 */
#include "VexaDPContabilizar_U.h"

#include "EnErro.h"
#include "EnParam.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TVexaDMControleApuracao.h"
#include "TnDeclaracaoProcesso.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexasfuncoesContabilizacaoItens.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPContabilizar);

namespace {

// Check-list value of each kind and the origin letter of its entries.
struct TTipoMovimento {
    // The kind's value in the pContabilizar list "Reavaliações=1;Encargos=2;Vendas=3;Perdas=4;".
    const char *Valor;
    // The twelfth character of CHAVEORIGEM in the kind's entries, matched after "PAT" and eight
    // single-character wildcards, so sales match "PAT________V%".
    const char *Letra;
    // The name of the batch's TParams field that receives whether this kind was chosen.
    const char *ParametroLote;
};
// The order of the rows sets the order of the origin letters and of the like clauses, not the
// order in which the user ticked the kinds.
const TTipoMovimento TiposMovimento[] = {
    {"1", "R", "pReavaliacao"}, {"2", "E", "pEncargo"}, {"3", "V", "pVenda"}, {"4", "P", "pPerda"}};

} // namespace

TVexaDPContabilizar::TVexaDPContabilizar(QObject *parent)
    : TnDPContabilizarBase(
          {.Caption = QStringLiteral("Contabilização dos Movimentos"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\60 Contabilização"),
                      .Caption = QStringLiteral("Contabilização dos Movimentos"),
                      .Ordem = 10}},
           .Parametros =
               {Nparametros::Empresa(&FBase.pCodigoEmpresa, {.Caption = QStringLiteral("Empresa"), .Requerido = false}),
                Nparametros::DataInicial(&FBase.pDataInicial,
                                         {.Dica = QStringLiteral("Informe a data inicial para filtro do movimento"),
                                          .Invalido = QStringLiteral("Data inicial inválida.")}),
                Nparametros::DataFinal(&FBase.pDataFinal,
                                       {.Dica = QStringLiteral("Informe a data final para filtro do movimento"),
                                        .Invalido = QStringLiteral("Data final inválida.")}),
                Nparametros::EscolhaMultipla(&FBase.pContabilizar,
                                             {.Alias = QStringLiteral("pContabilizar"),
                                              .Caption = QStringLiteral("Contabilizar"),
                                              .Requerido = true,
                                              .Lista = QStringLiteral("Reavaliações=1;Encargos=2;Vendas=3;Perdas=4;")}),
                Nparametros::Escolha(&FBase.pTipoContabilizar,
                                     {.Alias = QStringLiteral("pTipoContabilizar"),
                                      .Caption = QStringLiteral("Tipo Contabilização"),
                                      .Requerido = true,
                                      .Lista = QStringLiteral("Arquivo para Importação=1;Integração Contábil=2;"),
                                      .Padrao = QStringLiteral("1"),
                                      .Dica = QStringLiteral(
                                          "Informe o tipo de contabilização, selecionando o destino dos lançamentos")}),
                Nparametros::Filiais(&FBase.pCodigoEstab, {.Caption = QStringLiteral("Filial"),
                                      .Dica = QStringLiteral("Informe as filiais para filtrar o movimento")}),
                Nparametros::Arquivo(&FBase.pArquivo,
                                     {.Alias = QStringLiteral("pArquivo"),
                                      .Requerido = true,
                                      .Dica = QStringLiteral(
                                          "Informe o nome do arquivo onde será gerado os lançamentos"),
                                      .Dicionario = QStringLiteral("DICARQUIVOSALVAR")}),
                Nparametros::SimNao(&FBase.pOrigem,
                                    {.Alias = QStringLiteral("pOrigem"),
                                     .Caption = QStringLiteral("Incluir Origem"),
                                     .Requerido = true,
                                     .Dica = QStringLiteral(
                                         "Informe se deseja incluir a origem do lançamento no arquivo")}),
                // Hidden: a run for checking the posting table lists its lines and stores nothing.
                Nparametros::SimNao(&FBase.pConferencia,
                                    {.Alias = QStringLiteral("pConferencia"),
                                     .Caption = QStringLiteral("Conferência"),
                                     .Requerido = true,
                                     .Padrao = QStringLiteral("0"),
                                     .Dica = QStringLiteral(
                                         "Informe SIM para gerar os lançamentos contábeis para conferência da tabela contábil")})},
           .ExibirMensagens = true,
           // Each branch in a transaction of its own.
           .TransacaoPropria = true},
          parent)
{
    // Positions go to the aliases below pair by pair, so the two lists must keep the same length
    // and order; positions 3 and 5 go to none of these nine parameters.
    const int posicoes[] = {0, 1, 2, 4, 6, 7, 8, 9, 10};
    int i = 0;
    for (const char *alias : {"pCodigoEmpresa", "pDataInicial", "pDataFinal", "pContabilizar", "pTipoContabilizar",
                              "pCodigoEstab", "pArquivo", "pOrigem", "pConferencia"})
        Param(QLatin1String(alias))->Posicao = posicoes[i++];
    // Limits the file dialog to text files, with a fallback for all files.
    Param(QStringLiteral("pArquivo"))->Filtro = QStringLiteral("Filter=Arquivo Texto(*.txt)|*.txt|Todos|*.*");
    // Hidden with a default of "0", so a normal run never enters checking mode.
    Param(QStringLiteral("pConferencia"))->SetVisible(false);
}

QString TVexaDPContabilizar::GetClassDMCtb() const
{
    return QStringLiteral("TVexaDMLctoPatCtb");
}

QString TVexaDPContabilizar::GetClassDMGer() const
{
    return QStringLiteral("TVexaDMLctoPatGer");
}

QString TVexaDPContabilizar::GetClassDPContabilizacao() const
{
    // The batch class declared in VexaDPContabilizacao_U.h; its pReavaliacao, pEncargo, pVenda and
    // pPerda fields are set in ConfigurarDMContabilizacao.
    return QStringLiteral("TVexaDPContabilizacao");
}

QStringList TVexaDPContabilizar::LetrasOrigem() const
{
    QStringList letras;
    // For a choice of "3;1" this yields {"R", "V"}, following the table's order.
    for (const TTipoMovimento &t : TiposMovimento)
        if (VerificarOpcao(QLatin1String(t.Valor)) == 1)
            letras << QLatin1String(t.Letra);
    return letras;
}

void TVexaDPContabilizar::CarregarData()
{
    // The base is loaded first, then each date is copied and checked in turn, so a bad start date
    // is reported before a bad end date; equal dates pass.
    TnDPContabilizarBase::CarregarData();
    SetDataInicial(FBase.pDataInicial);
    if (!DataInicial().isValid())
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("Data inicial inválida."));
    SetDataFinal(FBase.pDataFinal);
    if (!DataFinal().isValid())
        throw EnParam(QStringLiteral("pDataFinal"), QStringLiteral("Data final inválida."));
    if (DataInicial() > DataFinal())
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("Data inicial deve ser anteior a data final."));
}

void TVexaDPContabilizar::ConfigurarDMContabilizacao(TnDMPowerParam &dp)
{
    TnDPContabilizarBase::ConfigurarDMContabilizacao(dp);
    for (const TTipoMovimento &t : TiposMovimento)
        dp.Param(QLatin1String(t.ParametroLote))->SetAsString(QString::number(VerificarOpcao(QLatin1String(t.Valor))));
}

// Returns true to go on; false only when the user refuses to replace the entries already stored.
bool TVexaDPContabilizar::ValidarPeriodoContabilizado()
{
    // Entries of the item model only (the asset model's keys use the same letters);
    // a charge write-off ("B") goes with its sale or loss and is not looked for.
    QVariantMap valores{{QStringLiteral("pCodigoEmpresa"), CodigoEmpresa()},
                        {QStringLiteral("pCodigoEstab"), CodigoEstab()},
                        {QStringLiteral("pDataInicial"), DataInicial()},
                        {QStringLiteral("pDataFinal"), DataFinal()},
                        {QStringLiteral("pCodigoOrigem"), QStringLiteral("IM")}};
    QStringList origens;
    for (const QString &letra : LetrasOrigem()) {
        // With charges and sales chosen, this binds pOrigemE to "PAT________E%" and pOrigemV to
        // "PAT________V%", and the clause becomes "(CHAVEORIGEM like :pOrigemE or CHAVEORIGEM like
        // :pOrigemV)".
        valores.insert(QStringLiteral("pOrigem") + letra, QString(QStringLiteral("PAT________") + letra + QLatin1Char('%')));
        origens << QStringLiteral("CHAVEORIGEM like :pOrigem") + letra;
    }
    // With no kind chosen there is nothing to look for, so the run goes on without a query.
    if (origens.isEmpty())
        return true;
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select 1 from LCTOCTB where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and "
                       "DATALCTOCTB between :pDataInicial and :pDataFinal and CODIGOORIGEM = :pCodigoOrigem and (")
            + origens.join(QStringLiteral(" or ")) + QLatin1Char(')'),
        valores);
    // With no earlier entries, the run goes on without asking.
    if (r.Linhas.isEmpty())
        return true;
    // Only the first button, "Sim", lets the run go on.
    return Ndialogs::nMessageDlg(
               QStringLiteral("Já existem lançamentos integrados com o módulo Contabilidade neste período, para esta "
                              "empresa e filial. Esses lançamentos serão excluídos  e contabilizados novamente, deseja "
                              "continuar?"),
               TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")}, 0, 0, 1)
           == 0;
}

void TVexaDPContabilizar::LimparLctoContabilizacao()
{
    // The base clearing runs first; then the item entries of the period with the chosen origin
    // letters are deleted for this company and branch.
    TnDPContabilizarBase::LimparLctoContabilizacao();
    const qint64 excluidos =
        Vexasfuncoes_u::ExcluirLancamentosItens(CodigoEmpresa(), CodigoEstab(), DataInicial(), DataFinal(), LetrasOrigem());
    // The count is reported only when something was deleted.
    if (excluidos > 0)
        GetMsgTreeLista()->MsgTree(ntMsgExclusao, QStringLiteral("Excluídos ") + QString::number(excluidos)
                                                        + QStringLiteral(" lançamentos contábeis anteriores."));
    // The temporary lines are cleared whether or not any entry was deleted.
    Vexasfuncoes_u::LimparLctoTemporario();
}

// Throws at the first month in the range whose charges have not been calculated, naming that
// month, so nothing is posted from it.
void TVexaDPContabilizar::VerificarPeriodoApurado()
{
    // A month without its calculation holds none or only part of its charges (a
    // run again over it failed, or is under way in another session).
    if (VerificarOpcao(QStringLiteral("2")) == 0)
        return;
    // The loop starts on the first day of the start month, so a partial first month is checked
    // too. A range from the 15th of one month to the 10th of the month two later checks three
    // months, each at its last day.
    for (QDate mes(DataInicial().year(), DataInicial().month(), 1); mes <= DataFinal(); mes = mes.addMonths(1))
        if (!ControleApuracao().ProcurarApuracao(CodigoEmpresa(), Nutil::EndOfTheMonth(mes), true))
            throw EnErro(QStringLiteral("Contabilização cancelada! Os encargos de %1 não foram apurados. Efetue a "
                                        "apuração dos encargos antes de contabilizar.")
                             .arg(mes.toString(QStringLiteral("MM/yyyy"))));
}
