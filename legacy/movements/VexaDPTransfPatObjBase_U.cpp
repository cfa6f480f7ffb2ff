/*
 * Transfers an item of the older model to new physical locations or cost centres on a date, in one
 * transaction. The constructor declares the parameters and takes the dimension from its subclass.
 * ValidarDado reads the transfer into FTransf and checks the company's settings for both
 * dimensions. Executar locks the item and runs TransfTotal (one destination) or TransfMult (a
 * split made in a dialog). Both write through Inserir, which fills the "ORIG" column and returns
 * the destination's description for the message. The two subclasses pass only the dimension,
 * caption, menu text and menu order.
 */
#include "VexaDPTransfPatObjBase_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnParam.h"
#include "NbloqueioBem.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TResultadoSQL.h"
#include "TVexaDMTransfMult.h"
#include "TnDMConexao.h"
#include "TnDMControleEstab.h"
#include "TnDeclaracaoProcesso.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaMovimentoItem.h"

#include <memory>
#include <tuple>

namespace
{

// The alias of the destination parameter for the dimension. Any value other than CentroCusto gives
// the physical location alias, which is the same default that GetNomeTabela and GetNomeCampoCodigo
// use.
const char *Destino(int tipoLocal)
{
    return tipoLocal == TVexaDMTransfMult::CentroCusto ? "pCodigoCentroCusto" : "pCodigoLocalFisico";
}

} // namespace

// The destination's alias, data dictionary and lookup restriction follow the dimension. It is
// required only while pTipoTransf is 1. Choice 2 makes the run interactive, because TransfMult
// opens a modal dialog.
TVexaDPTransfPatObjBase::TVexaDPTransfPatObjBase(int tipoLocal, const QString &caption, const QString &menu, int ordem,
                                                 QObject *parent)
    : TnDMPowerParam(
          {.Caption = caption,
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = NmovimentoItem::MENU_TRANSFERENCIAS, .Caption = menu, .Ordem = ordem}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa, NmovimentoItem::EMPRESA),
                          Nparametros::Escolha(&FParams.pTipoTransf, NmovimentoItem::TipoTransf(QStringLiteral(
                                                                         "Total=1;Parcial Múltiplos=2"))),
                          Nparametros::Codigo(&FParams.pCodigoPatrimonioObjCtb, NmovimentoItem::ITEM),
                          Nparametros::Data(&FParams.pDataTransf, NmovimentoItem::DATA_TRANSF),
                          Nparametros::Codigo(&FParams.pDestino,
                                              {.Alias = QLatin1String(Destino(tipoLocal)),
                                               .RequeridoQuando = {QStringLiteral("a transferência é Total (pTipoTransf=1)"),
                                                                   [this] { return ValorAtual(&FParams.pTipoTransf) == 1; }},
                                               .Dicionario = tipoLocal == TVexaDMTransfMult::CentroCusto
                                                                 ? QStringLiteral("CODIGOCENTROCUSTO")
                                                                 : QStringLiteral("CODIGOLOCALFISICO"),
                                               .RestricaoLookup = tipoLocal == TVexaDMTransfMult::CentroCusto
                                                                      ? QStringLiteral("TIPOCENTROCUSTO = 2")
                                                                      : QStringLiteral("TIPOLOCALFISICO = 2")}),
                          Nparametros::Inteiro(&FParams.pCodigoPessoa, NmovimentoItem::FORNECEDOR),
                          Nparametros::Inteiro(&FParams.pNumeroNF, NmovimentoItem::NUMERO_NF)},
           .ExibirMensagens = true,
           .TransacaoPropria = true,
           // The split among places is made in a dialog.
           .Interativo = {QStringLiteral("a transferência é Parcial Múltiplos (pTipoTransf=2)"),
                          [this] { return ValorAtual(&FParams.pTipoTransf) == 2; }}},
          parent),
      FTipoLocal(tipoLocal)
{
    // The destination of a total transfer; the split gives the others'.
    TnPowerParamItem *destino = Param(QLatin1String(Destino(tipoLocal)));
    // Mirrors the RequeridoQuando condition, so the field is enabled exactly when it is required.
    // In a split, the destinations come from the dialog lines and this value is not used.
    destino->SetExpressaoEnabled(QStringLiteral("IGUAL(PTIPOTRANSF,1)"));
}

// The allocation table of the dimension. Every statement in this file builds its SQL from this
// name, so both subclasses share the same SQL text.
QString TVexaDPTransfPatObjBase::GetNomeTabela() const
{
    return FTipoLocal == TVexaDMTransfMult::CentroCusto ? QStringLiteral("PATRIMONIOOBJCCUSTO")
                                                        : QStringLiteral("PATRIMONIOOBJLFISICO");
}

// The code column of the dimension. Inserir also appends "ORIG" to it to name the column of the
// place being replaced.
QString TVexaDPTransfPatObjBase::GetNomeCampoCodigo() const
{
    return FTipoLocal == TVexaDMTransfMult::CentroCusto ? QStringLiteral("CODIGOCENTROCUSTO")
                                                        : QStringLiteral("CODIGOLOCALFISICO");
}

// ---- Checks ----------------------------------------------------------------------------------------------------

void TVexaDPTransfPatObjBase::ValidarDado()
{
    // The base validation runs first, and only then are FParams read into FTransf.
    TnDMPowerParam::ValidarDado();
    // 3 to 5.
    FTransf = NmovimentoItem::LerTransferencia(FParams);
    // Kept apart from FParams so that TransfTotal writes the destination that was read during
    // validation.
    FDestino = FParams.pDestino;
    const Vexasfuncoes_u::TItemNaData &item = FTransf.Item;
    // 6 to 9.
    NmovimentoItem::ValidarLimiteUsuario(FTransf);
    NmovimentoItem::ValidarPeriodoTransferencia(FTransf);
    // Holds the company's settings; each dimension's flag is read from row 1 in the loop below.
    TnDMControleEstab &estab = ControleEstab();
    // 10, 11: either dimension, whichever class runs.
    for (const auto &[tipo, uso, depois, texto] :
         {std::tuple{int(TVexaDMTransfMult::CentroCusto), "UtilCentroCusto", item.CentroCustoDepois, "centro de custo"},
          std::tuple{int(TVexaDMTransfMult::Local), "UtilLocalFisico", item.LocalFisicoDepois, "local físico"}}) {
        // The loop checks both dimensions whatever class runs. If the company uses a dimension, a
        // transfer in it dated after this date rejects the date. If the company does not use a
        // dimension, the run fails only when that dimension is this class's own. For example, the
        // cost-centre class run for a company that uses physical locations only fails on the first
        // tuple with "não está configurada".
        const QString nome = QString::fromUtf8(texto);
        if (estab.AsBoolean(FTransf.CodigoEmpresa, 1, QLatin1String(uso))) {
            if (depois)
                throw EnParam(QStringLiteral("pDataTransf"),
                              QStringLiteral("Este item contém uma transferência de %1 com data posterior a esta data! "
                                             "As transferências  devem ser sempre feitas sequêncialmente em ordem "
                                             "cronológica!")
                                  .arg(nome));
        } else if (tipo == FTipoLocal) {
            throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"),
                          QStringLiteral("A empresa não está configurada para utilizar o %1! Não é possível realizar o "
                                         "processo!")
                              .arg(nome));
        }
    }
}

// ---- Run -------------------------------------------------------------------------------------------------------

void TVexaDPTransfPatObjBase::Executar()
{
    // Runs the base class's step before the transaction is opened here.
    TnDMPowerParam::Executar();
    // Everything from the lock up to the commit, including the deletes of SubstituirData, is
    // undone together by the rollback in the catch.
    TnTransacao transacao;
    try {
        // The item lock takes the company's charge lock first.
        NbloqueioBem::BloquearItens(nDMConexao(), FTransf.CodigoEmpresa, {FTransf.CodigoPatrimonioObjCtb});
        // Only 1 means a total transfer; any other value goes to the split, and the parameter
        // offers only 1 and 2.
        if (FTransf.TipoTransf == 1)
            TransfTotal();
        else
            TransfMult();
        // Read within the transaction already open, shown after the commit.
        const QString item = Vexasfuncoes_u::IdentificacaoItem(FTransf.CodigoEmpresa, FTransf.CodigoPatrimonioObjCtb);
        transacao.Commit();
        GetMsgTreeLista()->MsgTree(ntMsgInformacao, item);
    } catch (...) {
        // Undoes the rows written so far. The message list is then cleared, so no destination
        // reported before the failure is shown as transferred.
        transacao.RollBack();
        GetMsgTreeLista()->LimparListaMensagem();
        RelancarComContexto(NmovimentoItem::PREFIXO_FALHA);
    }
    // Refreshes the company's modules after the transfer. The account transfer passes true here
    // instead.
    NmovimentoItem::AtualizarModulos(FTransf.CodigoEmpresa, false);
}

QString TVexaDPTransfPatObjBase::DoItem() const
{
    // The statements below pass their values as a list in the order company, item, then date. That
    // order matches the order in which these placeholders and :pDATALCTOPAT appear in the SQL.
    return QStringLiteral("CODIGOEMPRESA = :pCODIGOEMPRESA and CODIGOPATRIMONIOOBJCTB = :pCODIGOPATRIMONIOOBJCTB");
}

void TVexaDPTransfPatObjBase::SubstituirData()
{
    // The delete below runs only after Confirmar returns. It removes every row of the item on the
    // transfer date in this dimension.
    NmovimentoItem::Confirmar(QStringLiteral("Já houve uma transferência para este item nesta data. Deseja excluir "
                                             "estes registros e gerar novos?"),
                              QStringLiteral("pCodigoPatrimonioObjCtb"));
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("delete from %1 where %2 and DATALCTOPAT = :pDATALCTOPAT").arg(GetNomeTabela(), DoItem()),
        {FTransf.CodigoEmpresa, FTransf.CodigoPatrimonioObjCtb, FTransf.DataTransf});
}

void TVexaDPTransfPatObjBase::TransfTotal()
{
    // Rows of the date already there: asked before they are replaced.
    if (!Inserir(FDestino, FTransf.QuantidadeDisponivel(), FTransf.ValorPatrimonioDisponivel(), false)) {
        // A false result means the item already had rows on this date, so nothing was written. The
        // user is then asked, the old rows are deleted, and the same row is written again with
        // substitution on.
        SubstituirData();
        Inserir(FDestino, FTransf.QuantidadeDisponivel(), FTransf.ValorPatrimonioDisponivel(), true);
    }
}

void TVexaDPTransfPatObjBase::TransfMult()
{
    // Rows of the date are replaced before the dialog opens. The max-date query below then loads
    // the allocation as it stands without them, which is the one the split replaces.
    if (Nutildb::ConsultarSQL(QStringLiteral("select count(*) from %1 where %2 and DATALCTOPAT = :pDATALCTOPAT")
                                  .arg(GetNomeTabela(), DoItem()),
                              {FTransf.CodigoEmpresa, FTransf.CodigoPatrimonioObjCtb, FTransf.DataTransf})
            .Linhas.value(0)
            .value(0)
            .toLongLong() > 0)
        SubstituirData();
    // Created by its registered name. The cast fails, and the run stops with EnErro, when no class
    // of that type is registered under it.
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMTransfMult"));
    auto *divisao = qobject_cast<TVexaDMTransfMult *>(dm.get());
    if (!divisao)
        throw EnErro(QStringLiteral("Classe TVexaDMTransfMult não registrada."));
    divisao->SetCodigoEmpresa(FTransf.CodigoEmpresa);
    divisao->SetQuantidade(FTransf.QuantidadeDisponivel());
    divisao->SetValorPatrimonio(FTransf.ValorPatrimonioDisponivel());
    divisao->SetCodigoPatrimonioObjCtb(FTransf.CodigoPatrimonioObjCtb);
    // The header of the split: the whole available quantity and value of the item.
    divisao->AdicionarCabecalho(FTransf.CodigoPatrimonioObjCtb, FTransf.QuantidadeDisponivel(),
                                FTransf.ValorPatrimonioDisponivel());
    divisao->SetTipoLocal(FTipoLocal);
    divisao->CriarForm();
    // The item's current allocation: every row on its latest date, ordered by code. These rows are
    // loaded as the dialog's starting lines.
    const TResultadoSQL atual = Nutildb::ConsultarSQL(
        QStringLiteral("select %2, QUANTIDADE, VALORPATRIMONIO from %1 where CODIGOEMPRESA = :pCodigoEmpresa and "
                       "CODIGOPATRIMONIOOBJCTB = :pCodigoPatrimonioObjCtb and DATALCTOPAT = (select max(DATALCTOPAT) "
                       "from %1 where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOPATRIMONIOOBJCTB = "
                       ":pCodigoPatrimonioObjCtb) order by %2")
            .arg(GetNomeTabela(), GetNomeCampoCodigo()),
        {FTransf.CodigoEmpresa, FTransf.CodigoPatrimonioObjCtb});
    for (const QVariantList &l : atual.Linhas)
        divisao->AdicionarLinha(l.value(0).toLongLong(), l.value(1).toInt(), l.value(2).toDouble());
    // A cancelled dialog, or one closed with no lines, raises EnParam with CANCELADO. Executar
    // then rolls back, and any delete from SubstituirData is undone with it.
    if (Ndialogs::ExibirFormModal(divisao) != mrOk || divisao->Linhas().empty())
        throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"), NmovimentoItem::CANCELADO);
    // The split is checked before any row is written.
    divisao->ValidarDistribuicao();
    // Substitution stays on for every line. Each earlier line of the same split adds a row of the
    // date, and with it off the NOT EXISTS guard in Inserir would skip every line after the first.
    for (const TVexaDMTransfMult::TLinha &l : divisao->Linhas())
        Inserir(l.Codigo, l.Quantidade, l.Valor, true);
}

bool TVexaDPTransfPatObjBase::Inserir(qint64 destino, int quantidade, double valor, bool substituir)
{
    // Picks the description column and the table that the RETURNING clause reads the destination's
    // name from.
    const bool centro = FTipoLocal == TVexaDMTransfMult::CentroCusto;
    // The place the row replaces: the item's allocation in force before the
    // date, its lowest code (0 when it has none). The destination's name
    // comes back for the message.
    const std::shared_ptr<SqlExecucao::TComando> c = SqlExecucao::ComandoGuardado(
        nDMConexao(),
        QStringLiteral(
            "insert into %1 (CODIGOEMPRESA, CODIGOPATRIMONIOOBJCTB, %2, DATALCTOPAT, CODIGOPESSOA, NUMERONF, "
            "QUANTIDADE, VALORPATRIMONIO, CODIGOUSUARIO, DATAHORAUSUARIO, %2ORIG) select :pCODIGOEMPRESA, "
            ":pCODIGOPATRIMONIOOBJCTB, :p%2, :pDATALCTOPAT, :pCODIGOPESSOA, :pNUMERONF, :pQUANTIDADE, "
            ":pVALORPATRIMONIO, :pCODIGOUSUARIO, :pDATAHORAUSUARIO, coalesce((select min(%2) from %1 where %3 and "
            "DATALCTOPAT = (select max(DATALCTOPAT) from %1 where %3 and DATALCTOPAT <> :pDATALCTOPAT)), 0) where "
            ":pSUBSTITUIR = 1 or not exists (select 1 from %1 where %3 and DATALCTOPAT = :pDATALCTOPAT) returning "
            "(select %4 from %5 where CODIGOEMPRESA = :pCODIGOEMPRESA and %2 = :p%2)")
            .arg(GetNomeTabela(), GetNomeCampoCodigo(), DoItem(),
                 centro ? QStringLiteral("DESCRCENTROCUSTO") : QStringLiteral("DESCRLOCALFISICO"),
                 centro ? QStringLiteral("CENTROCUSTO") : QStringLiteral("LOCALFISICO")),
        {TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Data,
         TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Numero,
         TTipoValorSQL::Inteiro, TTipoValorSQL::DataHora, TTipoValorSQL::Inteiro});
    // Values follow the order of the placeholders and the type list, eleven of each. The value is
    // stored rounded to 2 places, and substitution is bound as 1 or 0.
    const TResultadoSQL escrito =
        c->Consultar({FTransf.CodigoEmpresa, FTransf.CodigoPatrimonioObjCtb, destino, FTransf.DataTransf,
                      FTransf.CodigoPessoa, FTransf.NumeroNF, quantidade, Nutil::RoundValor(valor, 2),
                      nDMConexao().CodigoUsuario(), Nutil::Now(), substituir ? 1 : 0});
    // No returned row means the guard stopped the insert. That happens only when substitution is
    // off and the item already has a row of this date.
    if (escrito.Linhas.isEmpty())
        return false;
    // The message shows the value as passed, unrounded, together with the destination name
    // returned by the insert.
    MensagemObjInserido(destino, quantidade, valor, escrito.Linhas.first().value(0).toString());
    return true;
}

void TVexaDPTransfPatObjBase::MensagemObjInserido(qint64 codigo, int quantidade, double valor,
                                                  const QString &descricao)
{
    const bool centro = FTipoLocal == TVexaDMTransfMult::CentroCusto;
    TnMsgTreeLista *m = GetMsgTreeLista();
    // One information node per destination, with the quantity and the value as confirmation lines
    // under it.
    TnMsgNode *no = m->MsgTree(ntMsgInformacao, (centro ? QStringLiteral("Transferido para Centro de Custo: ")
                                                        : QStringLiteral("Transferido para Local Físico: ")) +
                                                    QString::number(codigo) + QStringLiteral(" - ") + descricao);
    m->MsgTree(ntMsgConfirmacao, QStringLiteral("Quantidade: ") + QString::number(quantidade), no);
    m->MsgTree(ntMsgConfirmacao,
               QStringLiteral("Valor do Item: ") + Nutil::FormatFloat(QStringLiteral("#,##0.00"), valor), no);
}

// ---- The two dimensions ----------------------------------------------------------------------------------------

VEXA_REGISTRAR_PROCESSO(TVexaDPTransfPatObjLFisico);
// Both dimensions register as processes. They differ only in the arguments passed to the base
// constructor: cost centre takes menu order 20, physical location takes 10.
VEXA_REGISTRAR_PROCESSO(TVexaDPTransfPatObjCCusto);

TVexaDPTransfPatObjLFisico::TVexaDPTransfPatObjLFisico(QObject *parent)
    : TVexaDPTransfPatObjBase(TVexaDMTransfMult::Local, QStringLiteral("Transferir Item por Local Físico"),
                              QStringLiteral("Item por Local Físico"), 10, parent)
{
}

TVexaDPTransfPatObjCCusto::TVexaDPTransfPatObjCCusto(QObject *parent)
    : TVexaDPTransfPatObjBase(TVexaDMTransfMult::CentroCusto, QStringLiteral("Transferir Item por Centro de Custo"),
                              QStringLiteral("Item por Centro Custo"), 20, parent)
{
}
