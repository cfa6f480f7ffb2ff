/*
 * Writes off an item of the older item model, wholly or in part, by quantity or by value.
 * ValidarDado turns the panel's sale or loss and total or partial choices into one internal type
 * from 1 to 6, and rejects dates and amounts the item's state does not allow. Executar asks the
 * form's user, then runs BaixarTotal or BaixarParcial, each in its own transaction that first
 * locks the item and the numbering. Both record a write-off row; a partial one also creates a new
 * item row for the remainder, with its share of the accumulated charge and its allocations.
 * Prepared statements are kept in shared pointers and built on first use.
 */
#include "VexaDPBaixarPatObjCtb_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnParam.h"
#include "NbloqueioBem.h"
#include "Ndialogs.h"
#include "NutilSQL.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TResultadoSQL.h"
#include "TVexaDMTransfMult.h"
#include "TnDMConexao.h"
#include "TnDMControleEstab.h"
#include "TnDMControleUsuario.h"
#include "TnDMSQLDataSet.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexasfuncoesItens.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

VEXA_REGISTRAR_PROCESSO(TVexaDPBaixarPatObjCtb);

namespace {

// The message of every cancellation by the user, both in the questions of ValidarDado and in the
// split of a remainder.
const QString CANCELADO = QStringLiteral("Processo cancelado pelo usuário!");

// An invalid or null date becomes a plain null, so an empty credit date is written as null.
QVariant DataOuNulo(const QVariant &v)
{
    return v.toDate().isValid() ? QVariant(v.toDate()) : QVariant();
}

} // namespace

// pTipoBaixa is bound to no member and is read by alias in ValidarDado. pQuantidade is required
// only for a partial write-off by quantity, and pValorPatrimonio only for one by value. The
// aliases are the names the screenshot passes its values under.
TVexaDPBaixarPatObjCtb::TVexaDPBaixarPatObjCtb(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Baixar Item"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\40 Baixas"),
                      .Caption = QStringLiteral("Baixar Item"),
                      .Ordem = 10},
                     {.Categoria = QStringLiteral("02 Movimentos\\20 Saídas\\01 Baixar Item"),
                      .Caption = QStringLiteral("Baixar Item"),
                      .Modulos = {4},
                      .Menu = false}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                               {.Requerido = false, .Dicionario = QStringLiteral("CodigoEmpresa")}),
                          Nparametros::Codigo(&FParams.pCodigoPatrimonioObjCtb,
                                              {.Alias = QStringLiteral("pCodigoPatrimonioObjCtb"),
                                               .Requerido = true,
                                               .Dicionario = QStringLiteral("CodigoPatrimonioObjCtb")}),
                          // Read by ValidarDado: the item movements drive it with 5 and 6,
                          // which the panel does not offer.
                          Nparametros::Escolha({}, {.Alias = QStringLiteral("pTipoBaixa"),
                                                    .Caption = QStringLiteral("Tipo Baixa"),
                                                    .Requerido = true,
                                                    .Lista = QStringLiteral("Venda=1;Perda=2;"),
                                                    .Padrao = QStringLiteral("1")}),
                          Nparametros::Escolha(&FParams.pBaixa, {.Alias = QStringLiteral("pBaixa"),
                                                                 .Caption = QStringLiteral("Baixa"),
                                                                 .Requerido = true,
                                                                 .Lista = QStringLiteral(
                                                                     "Total=1;Parcial Quantidade=2;Parcial Valor=3;"),
                                                                 .Padrao = QStringLiteral("1")}),
                          Nparametros::Data(&FParams.pDataBaixa, {.Alias = QStringLiteral("pDataBaixa"),
                                                                  .Caption = QStringLiteral("Data Baixa")}),
                          Nparametros::Inteiro(&FParams.pQuantidade,
                                               {.Alias = QStringLiteral("pQuantidade"),
                                                .Caption = QStringLiteral("Quantidade"),
                                                .RequeridoQuando = {QStringLiteral("a baixa é Parcial Quantidade (pBaixa=2)"),
                                                                    [this] { return ValorAtual(&FParams.pBaixa) == 2; }},
                                                .Dicionario = QStringLiteral("DICINTEIRO6")}),
                          Nparametros::Numero(&FParams.pValorPatrimonio,
                                              {.Alias = QStringLiteral("pValorPatrimonio"),
                                               .Caption = QStringLiteral("Valor do Item"),
                                               .RequeridoQuando = {QStringLiteral("a baixa é Parcial Valor (pBaixa=3)"),
                                                                   [this] { return ValorAtual(&FParams.pBaixa) == 3; }},
                                               .Dicionario = QStringLiteral("DICVALOR")}),
                          Nparametros::Texto(&FParams.pSumariaBaixa, {.Alias = QStringLiteral("pSumariaBaixa"),
                                                                      .Caption = QStringLiteral("Sumaria"),
                                                                      .Dicionario = QStringLiteral("DICTEXTO")})},
           .ExibirMensagens = true,
           .TransacaoPropria = true},
          parent)
{
    // The quantity for a partial write-off by quantity, the value for one by value.
    for (const auto &[alias, baixa] : {std::pair{"pQuantidade", "2"}, std::pair{"pValorPatrimonio", "3"}}) {
        // Param is looked up by alias and used without a null check, so each alias here has to
        // match one declared above.
        TnPowerParamItem *p = Param(QLatin1String(alias));
        // Enabled only while pBaixa has that value and cleared whenever it has another, so an
        // amount typed for one kind of partial write-off does not carry over to the other.
        p->SetExpressaoEnabled(QStringLiteral("IGUAL(PBAIXA,%1)").arg(QLatin1String(baixa)));
        p->SetExpressaoLimpar(QStringLiteral("DIFERENTE(PBAIXA,%1)").arg(QLatin1String(baixa)));
    }
}

TVexaDPBaixarPatObjCtb::~TVexaDPBaixarPatObjCtb() = default;

// ---- Checks --------------------------------------------------------------------------------------------------

void TVexaDPBaixarPatObjCtb::Confirmar(const QString &pergunta, const char *parametro)
{
    // Answer 0 is the first button, Sim. Any other answer cancels by throwing on the named
    // parameter.
    if (Ndialogs::nMessageDlg(pergunta, TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
        throw EnParam(QLatin1String(parametro), CANCELADO);
    // A partial amount equal to what is available turns the write-off total: 2 (partial sale)
    // becomes 1 and 4 (partial loss) becomes 3. FBaixa keeps 2 or 3, so BaixarTotal later leaves
    // the credit end date alone.
    --FTipoBaixa;
}

void TVexaDPBaixarPatObjCtb::ValidarDado()
{
    // The base checks run first; the members below are copied from the parameters only after them.
    TnDMPowerParam::ValidarDado();
    FCodigoEmpresa = int(FParams.pCodigoEmpresa);
    FCodigoPatrimonioObjCtb = FParams.pCodigoPatrimonioObjCtb;
    FBaixa = int(FParams.pBaixa);
    // Sale with Total gives 1 and sale with either partial gives 2; loss gives 3 or 4 the same
    // way. 5 and 6 pass through whatever pBaixa says.
    const qint64 tipo = Param(QStringLiteral("pTipoBaixa"))->AsInteger(1);
    switch (tipo) {
    case 1: FTipoBaixa = FBaixa == 1 ? 1 : 2; break;
    case 2: FTipoBaixa = FBaixa == 1 ? 3 : 4; break;
    case 5: FTipoBaixa = 5; break;
    case 6: FTipoBaixa = 6; break;
    default:
        throw EnParam(QStringLiteral("pTipoBaixa"),
                      QStringLiteral("Valor inválido para o parâmetro pTipoBaixa: \"%1\". Valores aceitos: 1, 2, 5, 6.")
                          .arg(tipo));
    }
    FDataBaixa = FParams.pDataBaixa;
    FQuantidade = int(FParams.pQuantidade);
    FValorPatrimonio = FParams.pValorPatrimonio;
    FSumaria = FParams.pSumariaBaixa;
    // The item, its write-offs and its allocations on the date, and the
    // company's closed periods and posting window, in one statement.
    const Vexasfuncoes_u::TItemNaData lido =
        Vexasfuncoes_u::LerItemNaData(FCodigoEmpresa, FCodigoPatrimonioObjCtb, FDataBaixa);
    // The quantity and value still available on the date are the limits of a partial write-off and
    // what a total one writes off.
    FQuantidadeDisponivel = lido.Quantidade;
    FValorPatrimonioDisponivel = lido.Valor;

    // The item's number as text, for the messages below.
    const QString item = Nutil::FloatToStr(double(FCodigoPatrimonioObjCtb));
    Vexasfuncoes_u::ExigirItem(lido, FCodigoEmpresa, FCodigoPatrimonioObjCtb);
    // 3.
    if (lido.Existe && lido.DataLctoPat > FDataBaixa)
        throw EnParam(QStringLiteral("pDataBaixa"),
                      QStringLiteral("A data de baixa não pode ser menor do que a data de lançamento do item!"));
    // 4: the item's first write-off (the lowest sequence).
    if (lido.Baixado) {
        // A further write-off is accepted only up to the end of the month of the first one.
        // Worked: a first write-off on the 10th of a January accepts dates up to 31 January and
        // rejects 1 February.
        const QDate data = lido.DataPrimeiraBaixa;
        if (data.isValid() && FDataBaixa > QDate(data.year(), data.month(), data.daysInMonth()))
            throw EnParam(QStringLiteral("pDataBaixa"), QStringLiteral("Este item já possui baixa!"));
    }
    // 5.
    if (lido.PeriodoApurado)
        throw EnParam(QStringLiteral("pDataBaixa"), QStringLiteral("Já foi efetuada a apuração nesse período. Exclua a "
                                                                   "apuração para poder baixar o item"));
    // 6.
    if (FValorPatrimonioDisponivel == 0)
        throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"),
                      QStringLiteral("Este item já foi baixado completamente! Número do lançamento: ") + item);
    // 7.
    if (lido.BaixaDesde)
        throw EnParam(QStringLiteral("pDataBaixa"),
                      QStringLiteral("Este item contém uma baixa posterior ou igual a esta data! As baixas devem ser "
                                     "sempre feitas sequêncialmente em ordem cronológica! Número do lançamento: ")
                          + item);
    // 8.
    const QString limite = ControleUsuario().VerificarLimiteUsuarioLctoPat(lido.InicioJanelaUsuario,
                                                                           lido.FimJanelaUsuario, FDataBaixa, FDataBaixa);
    // An empty answer means the date is inside the user's posting window; any text returned is
    // appended to the error.
    if (!limite.isEmpty())
        throw EnErro(QStringLiteral("Data de baixa inválida pois este usuário é limitado no módulo Patrimônio.") + limite);
    // 9.
    TnDMControleEstab &estab = ControleEstab();
    // The fiscal year bounds come from the settings of establishment 1 of the company, and both
    // ends are accepted.
    if (FDataBaixa < estab.AsDateTime(FCodigoEmpresa, 1, QStringLiteral("DataInicialExerc"))
        || FDataBaixa > estab.AsDateTime(FCodigoEmpresa, 1, QStringLiteral("DataFinalExerc")))
        throw EnParam(QStringLiteral("pDataBaixa"), QStringLiteral("Data de baixa fora do exercício social da empresa!"));
    // 10.
    if (FTipoBaixa == 2 || FTipoBaixa == 4) {
        if (FBaixa == 2) {
            // Zero is not rejected here, only negative values and values above the available
            // quantity.
            if (FQuantidade < 0)
                throw EnParam(QStringLiteral("pQuantidade"), QStringLiteral("A quantidade não pode ser menor que zero!"));
            if (FQuantidade > FQuantidadeDisponivel)
                throw EnParam(QStringLiteral("pQuantidade"),
                              QStringLiteral("A quantidade não pode ser maior do que a quantidade disponível do item "
                                             "selecionado!\r\nQuantidade máxima permitida (Total - Baixados) = %1")
                                  .arg(FQuantidadeDisponivel));
            // Exactly the whole available quantity asks whether to go on as a total write-off;
            // declining cancels.
            if (FQuantidade == FQuantidadeDisponivel)
                Confirmar(QStringLiteral("Com a quantidade do item informado a baixa do item não será parcial e sim "
                                         "total! Quantidade disponível: %1! Deseja continuar?")
                              .arg(FQuantidadeDisponivel),
                          "pQuantidade");
        } else if (FBaixa == 3) {
            // Formatted once, with thousands separators and two decimals, for both messages below.
            const QString disponivel = Nutil::FormatFloat(QStringLiteral("#,##0.00"), FValorPatrimonioDisponivel);
            if (FValorPatrimonio < 0)
                throw EnParam(QStringLiteral("pValorPatrimonio"),
                              QStringLiteral("O Valor do Item não pode ser menor que zero!"));
            if (FValorPatrimonio > FValorPatrimonioDisponivel)
                throw EnParam(QStringLiteral("pValorPatrimonio"),
                              QStringLiteral("O valor de aquisição não pode ser maior do que o valor de aquisição "
                                             "disponível do item selecionado!\r\nValor máximo permitido (Total - "
                                             "Baixados) = ")
                                  + disponivel);
            // Exactly the whole available value asks the same question as for quantity, with the
            // same effect.
            if (FValorPatrimonio == FValorPatrimonioDisponivel)
                Confirmar(QStringLiteral("Com o valor do item informado a baixa do item não será parcial e sim total! "
                                         "Valor Disponível: ")
                              + disponivel + QStringLiteral("! Deseja continuar?"),
                          "pValorPatrimonio");
        }
    }
    // 11 and 12.
    for (const auto &[uso, depois, texto] :
         {std::tuple{"UtilCentroCusto", lido.CentroCustoDepois, "centro de custo"},
          std::tuple{"UtilLocalFisico", lido.LocalFisicoDepois, "local físico"}}) {
        // Each dimension is checked only where establishment 1 turns it on, through
        // UtilCentroCusto or UtilLocalFisico. A transfer in it dated after the write-off then
        // blocks the write-off.
        if (estab.AsBoolean(FCodigoEmpresa, 1, QLatin1String(uso)) && depois)
            throw EnParam(QStringLiteral("pDataBaixa"),
                          QStringLiteral("Este item contém uma transferência de %1 com data posterior a data da baixa! "
                                         "As baixas e transferências  devem ser sempre feitas sequêncialmente em ordem "
                                         "cronológica! Número do lançamento: ")
                                  .arg(QString::fromUtf8(texto))
                              + item);
    }
}

// ---- Run -------------------------------------------------------------------------------------------------------

SqlExecucao::TComando &TVexaDPBaixarPatObjCtb::Comando(std::shared_ptr<SqlExecucao::TComando> &c, const QString &sql,
                                                       const QList<TTipoValorSQL> &tipos)
{
    // The pointer is filled on first use only. Later calls reuse the same prepared statement, so
    // the SQL and types given on those calls are not read again.
    if (!c) {
        // Kept on the connection: the next write-off, of this module or another, finds it prepared.
        c = SqlExecucao::ComandoGuardado(nDMConexao(), sql, tipos);
    }
    return *c;
}

void TVexaDPBaixarPatObjCtb::Mensagem(int tipo, const QString &texto)
{
    // The int is cast straight to a message type, so callers pass ntMsg constants.
    GetMsgTreeLista()->MsgTree(TnTipoMensagem(tipo), texto);
}

void TVexaDPBaixarPatObjCtb::Executar()
{
    // The base run comes first. The question below shows the item's description, which is empty
    // when no row is found.
    TnDMPowerParam::Executar();
    // Asked only of a user at the form: driven by name or run by the job
    // executor, the write-off goes on.
    if (TemForm()
        && Ndialogs::nMessageDlg(QStringLiteral("Deseja realmente realizar a baixa do item: ")
                                     + Nutildb::ConsultarSQL(
                                           QStringLiteral("select O.DESCRPATRIMONIO from PATRIMONIOOBJCTB C join "
                                                          "PATRIMONIOOBJ O on O.CODIGOEMPRESA = C.CODIGOEMPRESA and "
                                                          "O.CODIGOPATRIMONIOOBJ = C.CODIGOPATRIMONIOOBJ where "
                                                          "C.CODIGOEMPRESA = :E and C.CODIGOPATRIMONIOOBJCTB = :I"),
                                           {FCodigoEmpresa, FCodigoPatrimonioObjCtb})
                                           .Linhas.value(0)
                                           .value(0)
                                           .toString(),
                                 TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
               != 0)
        throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"), QStringLiteral("Baixa cancelada pelo usuário!"));
    // Types 5 and 6 are always total, whatever pBaixa says; only 2 and 4 create a remainder.
    if (FTipoBaixa == 1 || FTipoBaixa == 3 || FTipoBaixa == 5 || FTipoBaixa == 6)
        BaixarTotal();
    else
        BaixarParcial();
    // After the write-off, the item's identification is shown and the item, location and cost
    // centre modules of the company are refreshed.
    Mensagem(ntMsgInformacao, Vexasfuncoes_u::IdentificacaoItem(FCodigoEmpresa, FCodigoPatrimonioObjCtb));
    for (const char *classe : {"TVexaDMPatrimonioObjCtb", "TVexaDCPatrimonioObjCtb", "TVexaDMPatrimonioObjLFisico",
                               "TVexaDCPatrimonioObjLFisico", "TVexaDMPatrimonioObjCCusto", "TVexaDCPatrimonioObjCCusto"})
        Nutildb::AtualizarDM(QLatin1String(classe), QString(), FCodigoEmpresa);
}

// Maps the internal type to the stored TIPOBAIXA: 1 or 2 gives 1, 3 or 4 gives 2, and 5 gives 3.
// 6, or any other value, gives 4.
int TVexaDPBaixarPatObjCtb::TipoBaixaGravada() const
{
    switch (FTipoBaixa) {
    case 1:
    case 2: return 1;
    case 3:
    case 4: return 2;
    case 5: return 3;
    default: return 4;
    }
}

namespace {

// The same flag must go to both helpers, so that the table and its dimension column match.
QString TabelaAlocacao(bool centro)
{
    return centro ? QStringLiteral("PATRIMONIOOBJCCUSTO") : QStringLiteral("PATRIMONIOOBJLFISICO");
}

QString DimensaoAlocacao(bool centro)
{
    return centro ? QStringLiteral("CODIGOCENTROCUSTO") : QStringLiteral("CODIGOLOCALFISICO");
}

} // namespace

// Reads the requested columns of the item under a lock, then locks the numbering: that of items
// when a new item row will be created, else that of goods. The first row comes back, or an empty
// list when the item is not found, and callers then read nulls and zeros.
QVariantList TVexaDPBaixarPatObjCtb::Bloquear(const QString &colunas, bool novoItem)
{
    const TResultadoSQL item =
        NbloqueioBem::LerItemBloqueado(nDMConexao(), FCodigoEmpresa, FCodigoPatrimonioObjCtb, colunas);
    if (novoItem)
        NbloqueioBem::BloquearNumeracaoItens(nDMConexao(), FCodigoEmpresa);
    else
        NbloqueioBem::BloquearNumeracaoBens(nDMConexao(), FCodigoEmpresa);
    return item.Linhas.value(0);
}

TVexaDPBaixarPatObjCtb::TNumeros TVexaDPBaixarPatObjCtb::ProximosNumeros(bool centros, bool locais)
{
    // Both read after the locks (Bloquear): the item's write-offs and the
    // company's codes are numbered by one transaction at a time. The last
    // sequence is found in the item's key order (never among the company's
    // write-offs by date). In the same statement, after a row 0 of the
    // numbers, the rows of the item's latest date in each dimension used: 1
    // and the cost centres, 2 and the locations, each by code.
    QString sql = QStringLiteral("select 0, (select coalesce(max(CODIGOPATRIMONIOOBJCTB), 0) from PATRIMONIOOBJCTB where "
                                 "CODIGOEMPRESA = :E), (select SEQ from PATRIMONIOOBJBAIXA where CODIGOEMPRESA = :E and "
                                 "CODIGOPATRIMONIOOBJCTB = :I order by SEQ desc limit 1), null");
    // A dimension adds its rows only when asked for. BaixarTotal asks for none, so its query holds
    // just row 0.
    for (const bool centro : {true, false})
        if (centro ? centros : locais)
            sql += QStringLiteral(" union all select %3, %2, QUANTIDADE, VALORPATRIMONIO from %1 A where A.CODIGOEMPRESA = "
                                  ":E and A.CODIGOPATRIMONIOOBJCTB = :I and A.DATALCTOPAT = (select max(M.DATALCTOPAT) "
                                  "from %1 M where M.CODIGOEMPRESA = :E and M.CODIGOPATRIMONIOOBJCTB = :I)")
                       .arg(TabelaAlocacao(centro), DimensaoAlocacao(centro),
                            centro ? QStringLiteral("1") : QStringLiteral("2"));
    // Sorting by tag and then by code puts row 0 first, ahead of the tag 1 and tag 2 rows.
    TNumeros r;
    r.Alocacoes = Nutildb::ConsultarSQL(sql + QStringLiteral(" order by 1, 2"), {FCodigoEmpresa, FCodigoPatrimonioObjCtb});
    // Row 0 is taken out, so Alocacoes keeps only the tagged allocation rows that AlocarRestante
    // filters.
    const QVariantList l = r.Alocacoes.Linhas.takeFirst();
    // Worked: a company whose highest code is 41 and an item with no write-off give Codigo 42 and
    // Seq 1, since the null sequence reads as 0.
    r.Codigo = l.value(1).toLongLong() + 1;
    r.Seq = l.value(2).toLongLong() + 1;
    return r;
}

// Writes one PATRIMONIOOBJBAIXA row, with the quantity and value available before the write-off
// next to the amounts written off. baixa is 1 from BaixarTotal and 2 from BaixarParcial. The type
// list follows the placeholders in order, ORIGEMDADO being the literal 1, so a new column needs
// its type in the same place.
void TVexaDPBaixarPatObjCtb::InserirBaixa(qint64 seq, int estab, qint64 conta, int quantidadeBaixa, double valorBaixa,
                                          int baixa, const QVariant &dataFinalCredAnterior)
{
    SqlExecucao::TComando &c = Comando(
        sqlInserirBaixa,
        QStringLiteral("insert into PATRIMONIOOBJBAIXA (CODIGOEMPRESA, CODIGOESTAB, CODIGOPATRIMONIOOBJCTB, CONTACTB, SEQ, "
                       "TIPOBAIXA, DATABAIXA, QUANTIDADE, VALORPATRIMONIO, QUANTIDADEBAIXA, VALORBAIXA, SUMARIABAIXA, "
                       "CODIGOUSUARIO, DATAHORAUSUARIO, ORIGEMDADO, BAIXA, DATAFINALCREDANT) values (:E, :ESTAB, :I, "
                       ":CONTA, :SEQ, :TIPO, :DATA, :QTD, :VALOR, :QTDBAIXA, :VALORBAIXA, :SUMARIA, :USUARIO, :AGORA, 1, "
                       ":BAIXA, :CREDANT)"),
        {TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro,
                     TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Data, TTipoValorSQL::Inteiro,
                     TTipoValorSQL::Numero, TTipoValorSQL::Inteiro, TTipoValorSQL::Numero, TTipoValorSQL::Texto,
                     TTipoValorSQL::Inteiro, TTipoValorSQL::DataHora, TTipoValorSQL::Inteiro, TTipoValorSQL::Data});
    // The summary is cut to 100 characters and stored as null when empty.
    const QString sumaria = FSumaria.left(100);
    c.Executar({FCodigoEmpresa, estab, FCodigoPatrimonioObjCtb, conta, seq, TipoBaixaGravada(), FDataBaixa,
                FQuantidadeDisponivel, Nutil::RoundValor(FValorPatrimonioDisponivel, 2), quantidadeBaixa,
                Nutil::RoundValor(valorBaixa, 2), sumaria.isEmpty() ? QVariant() : QVariant(sumaria),
                nDMConexao().CodigoUsuario(), Nutil::Now(), baixa, DataOuNulo(dataFinalCredAnterior)});
}

// Everything available is written off against the item's own establishment and account, and the
// item's credit end date is recorded as the previous one.
void TVexaDPBaixarPatObjCtb::BaixarTotal()
{
    TnTransacao transacao;
    try {
        // The goods numbering is locked, since no item is created. The indexes 0 to 2 below follow
        // the column list.
        const QVariantList origem = Bloquear(QStringLiteral("CODIGOESTAB, CONTACTB, DATAFINALCRED"), false);
        InserirBaixa(ProximosNumeros().Seq, origem.value(0).toInt(), origem.value(1).toLongLong(), FQuantidadeDisponivel,
                     FValorPatrimonioDisponivel, 1, origem.value(2));
        Vexasfuncoes_u::AtualizaBaixaObjCtb(FCodigoEmpresa, FCodigoPatrimonioObjCtb);
        // Chosen as total (not turned total by the question): the credit ends.
        if (FBaixa == 1)
            Nutildb::ExecutarSQLDireto(QStringLiteral("update PATRIMONIOOBJCTB set DATAFINALCRED = :D where "
                                                      "CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB = :I"),
                                       {FDataBaixa, FCodigoEmpresa, FCodigoPatrimonioObjCtb});
        transacao.Commit();
    } catch (...) {
        // Any failure, a cancellation included, undoes every statement above before
        // RelancarComContexto adds the cancelled-operation prefix.
        transacao.RollBack();
        RelancarComContexto(QStringLiteral("Operação cancelada! Não foi possível efetuar a operação!\r\n"));
    }
    Mensagem(ntMsgConfirmacao, QStringLiteral("Item número lançamento: ") + Nutil::FloatToStr(double(FCodigoPatrimonioObjCtb))
                                   + QStringLiteral(" - Baixado com sucesso!"));
}

// The amounts are worked out before the transaction. The remainder then becomes a new item row
// with its own code, dated on the write-off, and the origin is marked as written off.
void TVexaDPBaixarPatObjCtb::BaixarParcial()
{
    const bool porQuantidade = FBaixa == 2;
    const int quantidadeBaixa = porQuantidade ? FQuantidade : 0;
    // By value, the entered value is written off and the quantity stays. By quantity, the value
    // follows the rounded unit value.
    double w = FValorPatrimonio;
    if (porQuantidade) {
        // Worked: 10 units worth 1000.00 give a unit of 100.00, and writing off 4 takes 400.00.
        // With 5 units worth 0.03, the unit rounds to 0.01 and 4 units would take 0.04, so the cap
        // takes 0.03 and leaves the last unit worth 0.00.
        const double unitario = Nutil::RoundValor(Nutil::Dividir(FValorPatrimonioDisponivel, FQuantidadeDisponivel), 2);
        // The unit value is rounded up at times: the part written off never
        // exceeds what is available.
        w = std::min(Nutil::RoundValor(unitario * quantidadeBaixa, 2), FValorPatrimonioDisponivel);
    }
    // A write-off by value leaves the quantity whole, as quantidadeBaixa is 0 then.
    const int quantidadeRestante = FQuantidadeDisponivel - quantidadeBaixa;
    const double valorRestante = Nutil::RoundValor(FValorPatrimonioDisponivel - w, 2);
    TnTransacao transacao;
    try {
        // The origin's columns, then those of the charge up to the write-off date.
        const QVariantList o =
            Bloquear(QStringLiteral("CODIGOPATRIMONIOOBJ, CODIGOESTAB, CONTACTB, NUMEROITEM, NUMEROADICAO, CODIGOPESSOA, "
                                    "NUMERONF, PERCENTENCARGO, VALORENCARGOACUM, CODIGOPATRIMONIOOBJCTBORI, "
                                    "DATAINICIALCRED, DATAFINALCRED, DACONBASECALCULO, CONTACTBENCARGO, ")
                     + ColunasEncargo,
                     true);
        // The indexes of o follow the column list above, so 11 is DATAFINALCRED, and the charge
        // columns start at 14.
        const QDate finalCred = o.value(11).toDate();
        TnDMControleEstab &estab = ControleEstab();
        const bool centros = estab.AsBoolean(FCodigoEmpresa, 1, QStringLiteral("UtilCentroCusto"));
        const bool locais = estab.AsBoolean(FCodigoEmpresa, 1, QStringLiteral("UtilLocalFisico"));
        // Read after Bloquear, as the numbering rule in ProximosNumeros requires. The new code is
        // kept in a member because AlocarRestante writes under it.
        const TNumeros numeros = ProximosNumeros(centros, locais);
        FCodigoPatrimonioObjNovo = numeros.Codigo;
        // The charge from acquisition up to the write-off date, computed on the full available
        // value from the charge columns.
        const double encargo = CalcularEncargoApuracao(FValorPatrimonioDisponivel, o.mid(14));
        // The remainder keeps the share of the accumulated charge, plus that charge, that matches
        // the value it keeps. Worked: 300.00 accumulated plus a 20.00 charge, with 400.00 of
        // 1000.00 written off, gives 320.00 × 0.6 = 192.00.
        const double acumulado = Nutil::RoundValor(
            (o.value(8).toDouble() + encargo) * (1 - Nutil::Dividir(w, FValorPatrimonioDisponivel)), 2);
        const double dacon = o.value(12).toDouble();
        // The DACON base shrinks in the same proportion: 800.00, with 400.00 of 1000.00 written
        // off, leaves 480.00. A null or non-positive base becomes 0.
        const QVariant baseDacon =
            !o.value(12).isNull() && dacon > 0
                ? Nutil::RoundValor(dacon - w * Nutil::Dividir(dacon, FValorPatrimonioDisponivel), 2)
                : 0.0;
        // The new row takes the origin's header, establishment, account and document fields, with
        // the remainder's quantity and value. It has BAIXADO '0', TIPOENTRADA 2 and the origin's
        // code in CODIGOPATRIMONIOOBJCTBORI; its 21 types match its 21 placeholders in order.
        SqlExecucao::TComando &c = Comando(
            sqlInserirPatObjCtb,
            QStringLiteral("insert into PATRIMONIOOBJCTB (CODIGOEMPRESA, CODIGOPATRIMONIOOBJCTB, CODIGOPATRIMONIOOBJ, "
                           "CODIGOESTAB, CONTACTB, NUMEROITEM, NUMEROADICAO, DATALCTOPAT, CODIGOPESSOA, NUMERONF, "
                           "QUANTIDADE, VALORPATRIMONIO, PERCENTENCARGO, VALORENCARGOACUM, CODIGOUSUARIO, "
                           "DATAHORAUSUARIO, ORIGEMDADO, CODIGOPATRIMONIOOBJCTBORI, BAIXADO, TIPOENTRADA, "
                           "DATAINICIALCRED, DATAFINALCRED, DACONBASECALCULO, CONTACTBENCARGO) values (:E, :I, :OBJ, "
                           ":ESTAB, :CONTA, :NUMERO, :ADICAO, :DATA, :PESSOA, :NF, :QTD, :VALOR, :PERC, :ACUM, :USUARIO, "
                           ":AGORA, 1, :ORI, '0', 2, :INICRED, :FIMCRED, :DACON, :CONTAENC)"),
            {TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro,
                         TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Data,
                         TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Numero,
                         TTipoValorSQL::Numero, TTipoValorSQL::Numero, TTipoValorSQL::Inteiro, TTipoValorSQL::DataHora,
                         TTipoValorSQL::Inteiro, TTipoValorSQL::Data, TTipoValorSQL::Data, TTipoValorSQL::Numero,
                         TTipoValorSQL::Inteiro});
        // A null read from the origin is passed as a plain null for the optional person, invoice
        // and charge account.
        const auto nulo = [](const QVariant &v) { return v.isNull() ? QVariant() : v; };
        // The remainder's credit starts on the write-off date when the origin's credit runs past
        // it, and otherwise keeps the origin's start. Its end is the origin's end.
        c.Executar({FCodigoEmpresa, FCodigoPatrimonioObjNovo, o.value(0), o.value(1), o.value(2), o.value(3), o.value(4),
                    FDataBaixa, nulo(o.value(5)), nulo(o.value(6)), quantidadeRestante, valorRestante, o.value(7),
                    acumulado, nDMConexao().CodigoUsuario(), Nutil::Now(), FCodigoPatrimonioObjCtb,
                    finalCred.isValid() && finalCred > FDataBaixa ? QVariant(FDataBaixa) : DataOuNulo(o.value(10)),
                    DataOuNulo(o.value(11)), baseDacon, nulo(o.value(13))});
        // Allocations are written only for the dimensions the company uses, each from the rows
        // ProximosNumeros read. A form can open here, inside the transaction and with the locks
        // still held.
        if (centros)
            AlocarRestante(true, numeros.Alocacoes, quantidadeRestante, valorRestante);
        if (locais)
            AlocarRestante(false, numeros.Alocacoes, quantidadeRestante, valorRestante);
        // The write-off row uses the sequence read under the lock and records the origin's credit
        // end date as the previous one.
        InserirBaixa(numeros.Seq, o.value(1).toInt(), o.value(2).toLongLong(), quantidadeBaixa, w, 2, o.value(11));
        // Only the flag of the origin changes here; its quantity and value are left as they were.
        Nutildb::ExecutarSQLDireto(QStringLiteral("update PATRIMONIOOBJCTB set BAIXADO = :pBaixado where CODIGOEMPRESA = "
                                                  ":pCodigoEmpresa and CODIGOPATRIMONIOOBJCTB = :pCodigoPatrimonioObjCtb "),
                                   {QStringLiteral("1"), FCodigoEmpresa, FCodigoPatrimonioObjCtb});
        // Only a partial write-off by value ends the origin's credit on the write-off date, and
        // only when that credit ran past it.
        if (finalCred.isValid() && finalCred > FDataBaixa && FBaixa == 3)
            Nutildb::ExecutarSQLDireto(QStringLiteral("update PATRIMONIOOBJCTB set DATAFINALCRED = :D where "
                                                      "CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB = :I"),
                                       {FDataBaixa, FCodigoEmpresa, FCodigoPatrimonioObjCtb});
        transacao.Commit();
    } catch (...) {
        // Every statement above is undone, an error line is shown and the same exception goes on
        // to the caller.
        transacao.RollBack();
        Mensagem(ntMsgErro, QStringLiteral("Processo de baixa cancelado"));
        throw;
    }
    Mensagem(ntMsgConfirmacao, QStringLiteral("Item número lançamento: ") + Nutil::FloatToStr(double(FCodigoPatrimonioObjCtb))
                                   + QStringLiteral(" - Baixado com sucesso!"));
    Mensagem(ntMsgConfirmacao, QStringLiteral("Item número lançamento: ") + Nutil::FloatToStr(double(FCodigoPatrimonioObjNovo))
                                   + QStringLiteral(" - Criado com sucesso!"));
}


// Writes the remainder's allocations in one dimension, under the new item code and dated on the
// write-off.
void TVexaDPBaixarPatObjCtb::AlocarRestante(bool centro, const TResultadoSQL &alocacoes, int quantidadeRestante,
                                            double valorRestante)
{
    const QString tabela = TabelaAlocacao(centro);
    const QString dimensao = DimensaoAlocacao(centro);
    TResultadoSQL atual;
    // Keeps the rows tagged for this dimension and drops the tag, leaving code, quantity and
    // value.
    for (const QVariantList &l : alocacoes.Linhas)
        if (l.value(0).toInt() == (centro ? 1 : 2))
            atual.Linhas.append(l.mid(1));
    struct TLinha {
        qint64 Codigo;
        int Quantidade;
        double Valor;
    };
    std::vector<TLinha> linhas;
    // A single allocation takes the whole write-off. Worked: 10 units worth 1000.00 in one
    // location, with 4 worth 400.00 written off, leave 6 worth 600.00 there.
    if (atual.Linhas.size() == 1) {
        const QVariantList &l = atual.Linhas.first();
        linhas.push_back({l.value(0).toLongLong(), l.value(1).toInt() - (FQuantidadeDisponivel - quantidadeRestante),
                          Nutil::RoundValor(l.value(2).toDouble() - (FValorPatrimonioDisponivel - valorRestante), 2)});
    } else {
        // The user spreads the remainder over the dimension.
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMTransfMult"));
        auto *divisao = qobject_cast<TVexaDMTransfMult *>(dm.get());
        if (!divisao)
            throw EnErro(QStringLiteral("Classe TVexaDMTransfMult não registrada."));
        divisao->CriarForm();
        divisao->SetCodigoEmpresa(FCodigoEmpresa);
        divisao->SetQuantidade(quantidadeRestante);
        divisao->SetValorPatrimonio(valorRestante);
        divisao->SetTipoLocal(centro ? TVexaDMTransfMult::CentroCusto : TVexaDMTransfMult::Local);
        divisao->AdicionarCabecalho(FCodigoPatrimonioObjNovo, quantidadeRestante, valorRestante);
        // With no current rows, the form opens with the header alone and no lines.
        for (const QVariantList &l : atual.Linhas)
            divisao->AdicionarLinha(l.value(0).toLongLong(), l.value(1).toInt(), l.value(2).toDouble());
        // Closing without OK, or leaving no lines, cancels the whole write-off.
        // ValidarDistribuicao then checks the split before any row is written.
        if (Ndialogs::ExibirFormModal(divisao) != mrOk || divisao->Linhas().empty())
            throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"), CANCELADO);
        divisao->ValidarDistribuicao();
        for (const TVexaDMTransfMult::TLinha &l : divisao->Linhas())
            linhas.push_back({l.Codigo, l.Quantidade, Nutil::RoundValor(l.Valor, 2)});
    }
    // Each dimension has its own cached statement, since the SQL differs by table and Comando
    // reads it only on first use.
    std::shared_ptr<SqlExecucao::TComando> &comando = centro ? sqlInserirCCusto : sqlInserirLFisico;
    SqlExecucao::TComando &c =
        Comando(comando, QStringLiteral("insert into %1 (CODIGOEMPRESA, CODIGOPATRIMONIOOBJCTB, %2, DATALCTOPAT, "
                                        "QUANTIDADE, VALORPATRIMONIO, CODIGOUSUARIO, DATAHORAUSUARIO) values (:E, :I, "
                                        ":D, :DATA, :QTD, :VALOR, :USUARIO, :AGORA)")
                             .arg(tabela, dimensao));
    // One row is written per allocation line, each with the user and the time of writing.
    for (const TLinha &l : linhas)
        c.Executar({FCodigoEmpresa, FCodigoPatrimonioObjNovo, l.Codigo, FDataBaixa, l.Quantidade, l.Valor,
                    nDMConexao().CodigoUsuario(), Nutil::Now()});
}
