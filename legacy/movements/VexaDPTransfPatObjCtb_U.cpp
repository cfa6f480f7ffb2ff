/*
 * Moves an item of the older model to another accounting account and establishment on a date, by
 * creating new PATRIMONIOOBJCTB rows and writing off the origin, all inside one locked
 * transaction. A total transfer creates one item with everything available. A partial one creates
 * the given part, plus a remaining item in the origin's account that keeps its item number. A
 * multiple one creates one item per dialog line, plus the remainder if there is one. Inserir gives
 * each new item its share of the origin's accumulated charge plus the charge computed by
 * CalcularEncargoApuracao. Alocar splits each new item over the cost centres and physical
 * locations the company uses, and BaixarOrigem runs the write-off process on the origin.
 */
#include "VexaDPTransfPatObjCtb_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnParam.h"
#include "Kxsfuncoes_u.h"
#include "NbloqueioBem.h"
#include "Ndialogs.h"
#include "Nprocesso.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TResultadoSQL.h"
#include "TVexaDMControleContaCtb.h"
#include "TVexaDMTransfMult.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMControleEstab.h"
#include "TnDMSQLDataSet.h"
#include "TnDeclaracaoProcesso.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaDMTransfMultCtb_U.h"
#include "VexaMovimentoItem.h"

#include <algorithm>
#include <memory>

VEXA_REGISTRAR_PROCESSO(TVexaDPTransfPatObjCtb);

using NmovimentoItem::CANCELADO;

namespace
{

// Turns a missing or invalid date into a null QDate-typed variant. The insert then binds a null
// date, and the isNull tests in Inserir treat the origin as having no credit period.
QVariant DataOuNulo(const QVariant &v)
{
    return v.toDate().isValid() ? QVariant(v.toDate()) : QVariant(QMetaType::fromType<QDate>());
}

QString Codigo(qint64 codigo)
{
    return QString::number(codigo);
}

} // namespace

// pTipoTransf is 1 for total, 2 for partial and 3 for multiple. The establishment is always
// required. The account is required for 1 and 2, and the quantity and value only for 2.
TVexaDPTransfPatObjCtb::TVexaDPTransfPatObjCtb(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Transferir Item por Conta Contábil"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = NmovimentoItem::MENU_TRANSFERENCIAS,
                      .Caption = QStringLiteral("Item por Conta Contábil"),
                      .Ordem = 30}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa, NmovimentoItem::EMPRESA),
                          Nparametros::Escolha(&FParams.pTipoTransf, NmovimentoItem::TipoTransf(QStringLiteral(
                                                                         "Total=1;Parcial=2;Parcial Múltiplos=3"))),
                          Nparametros::Codigo(&FParams.pCodigoPatrimonioObjCtb, NmovimentoItem::ITEM),
                          Nparametros::Data(&FParams.pDataTransf, NmovimentoItem::DATA_TRANSF),
                          Nparametros::Codigo(&FParams.pCodigoEstab, {.Alias = QStringLiteral("pCodigoEstab"),
                                                                      .Requerido = true,
                                                                      .Dicionario = QStringLiteral("CodigoEstab")}),
                          Nparametros::Codigo(&FParams.pContaCtb,
                                              {.Alias = QStringLiteral("pContaCtb"),
                                               .RequeridoQuando = {QStringLiteral("a transferência é Total ou Parcial "
                                                                                  "(pTipoTransf=1 ou 2)"),
                                                                   [this] { return ValorAtual(&FParams.pTipoTransf) <= 2; }},
                                               .Dicionario = QStringLiteral("CONTACTBIMOB"),
                                               .RestricaoLookup = QStringLiteral("TIPOCONTA = 2")}),
                          Nparametros::Inteiro(&FParams.pQuantidade, {.Alias = QStringLiteral("pQuantidade"),
                                                                      .Caption = QStringLiteral("Quantidade"),
                                                                      .RequeridoQuando = Parcial(this),
                                                                      .Dicionario = QStringLiteral("DICINTEIRO6")}),
                          Nparametros::Numero(&FParams.pValorPatrimonio, {.Alias = QStringLiteral("pValorPatrimonio"),
                                                                          .Caption = QStringLiteral("Valor Item"),
                                                                          .RequeridoQuando = Parcial(this),
                                                                          .Dicionario = QStringLiteral("DICVALOR")}),
                          Nparametros::Inteiro(&FParams.pCodigoPessoa, NmovimentoItem::FORNECEDOR),
                          Nparametros::Inteiro(&FParams.pNumeroNF, NmovimentoItem::NUMERO_NF)},
           .ExibirMensagens = true,
           .TransacaoPropria = true,
           .Interativo = SoNoDesktop(this)},
          parent)
{
    // The destination account for a total or partial transfer, the amounts
    // for a partial one; nothing of them for a multiple one.
    for (const auto &[alias, expressao] :
         {std::pair{"pContaCtb", "MENORIGUAL(PTIPOTRANSF,2)"}, std::pair{"pQuantidade", "IGUAL(PTIPOTRANSF,2)"},
          std::pair{"pValorPatrimonio", "IGUAL(PTIPOTRANSF,2)"}})
        Param(QLatin1String(alias))->SetExpressaoEnabled(QLatin1String(expressao));
}

// The run is interactive when the split dialog opens (type 3), or when the company uses either
// dimension, because Alocar then opens a dialog for each dimension used. The flags are read from
// row 1 of the company's settings, the same as in Alocar.
TnInterativo TVexaDPTransfPatObjCtb::SoNoDesktop(const TVexaDPTransfPatObjCtb *dm)
{
    // The split among accounts, and the new item's among the places the
    // company uses, are made in dialogs.
    return {QStringLiteral("a transferência é Parcial Múltiplos (pTipoTransf=3) ou a empresa utiliza centro de custo "
                           "ou local físico"),
            [dm] {
                const int empresa = int(dm->ValorAtual(&dm->FParams.pCodigoEmpresa));
                return dm->ValorAtual(&dm->FParams.pTipoTransf) == 3
                       || ControleEstab().AsBoolean(empresa, 1, QStringLiteral("UtilCentroCusto"))
                       || ControleEstab().AsBoolean(empresa, 1, QStringLiteral("UtilLocalFisico"));
            }};
}

// Shared by the quantity and value parameters. It matches the IGUAL(PTIPOTRANSF,2) enabled
// expression set in the constructor.
TnRequeridoQuando TVexaDPTransfPatObjCtb::Parcial(const TVexaDPTransfPatObjCtb *dm)
{
    return {QStringLiteral("a transferência é Parcial (pTipoTransf=2)"),
            [dm] { return dm->ValorAtual(&dm->FParams.pTipoTransf) == 2; }};
}

// ---- Checks ----------------------------------------------------------------------------------------------------

void TVexaDPTransfPatObjCtb::ValidarDado()
{
    // Runs before the fields below are taken from FParams.
    TnDMPowerParam::ValidarDado();
    // The account kinds and rates as they are now.
    ControleContaCtb().Refresh();
    // 3 to 5.
    FTransf = NmovimentoItem::LerTransferencia(FParams);
    FCodigoEstab = int(FParams.pCodigoEstab);
    FQuantidade = int(FParams.pQuantidade);
    // A multiple transfer takes its accounts from the dialog lines, so here the account is 0.
    // Checks 6 and 9 are skipped for it.
    FContaCtb = FTransf.TipoTransf == 3 ? 0 : FParams.pContaCtb;
    FValorPatrimonio = FParams.pValorPatrimonio;
    const Vexasfuncoes_u::TItemNaData &item = FTransf.Item;
    // The account the item belongs to on the transfer date, according to FTransf.Item.
    const qint64 contaOrigem = item.ContaCtb;
    // 6.
    if (FTransf.TipoTransf != 3 && FContaCtb == contaOrigem && FCodigoEstab == item.CodigoEstab)
        throw EnParam(QStringLiteral("pContaCtb"),
                      QStringLiteral("A conta contábil de destino não pode ser a mesma em que "
                                     "o item estava previamente alocado!"));
    // 7.
    TVexaDMControleContaCtb &contas = ControleContaCtb();
    // Refused when the origin account's TipoEncargo is not 1 but the destination's is 1.
    if (contas.AsInteger(FTransf.CodigoEmpresa, contaOrigem, QStringLiteral("TipoEncargo")) != 1 &&
        contas.AsInteger(FTransf.CodigoEmpresa, FContaCtb, QStringLiteral("TipoEncargo")) == 1)
        throw EnParam(QStringLiteral("pContaCtb"),
                      QStringLiteral("Não é possível transferir este item para uma conta que não calcula encargo!"));
    // 8.
    NmovimentoItem::ValidarLimiteUsuario(FTransf);
    // 9.
    if (FTransf.TipoTransf != 3) {
        // A non-empty text is the reason the destination account is refused, and it becomes the
        // parameter's error.
        if (const QString recusa = NmovimentoItem::RecusaContaDestino(FTransf.CodigoEmpresa, FContaCtb);
            !recusa.isEmpty())
            throw EnParam(QStringLiteral("pContaCtb"), recusa);
    }
    // 10 to 12.
    NmovimentoItem::ValidarPeriodoTransferencia(FTransf);
    // 13.
    if (FTransf.TipoTransf != 2)
        return;
    // Reached only for a partial transfer. Total and multiple transfers returned just above.
    if (FQuantidade < 1)
        throw EnParam(QStringLiteral("pQuantidade"), QStringLiteral("A quantidade deve ser maior do que zero!"));
    if (FValorPatrimonio <= 0)
        throw EnParam(QStringLiteral("pValorPatrimonio"),
                      QStringLiteral("O Valor do Item deve ser maior do que zero!"));
    // Formatted once, because both the value error and the confirmation below show it.
    const QString disponivel = Nutil::FormatFloat(QStringLiteral("#,##0.00"), FTransf.ValorPatrimonioDisponivel());
    if (FQuantidade > FTransf.QuantidadeDisponivel())
        throw EnParam(QStringLiteral("pQuantidade"),
                      QStringLiteral("A quantidade não pode ser maior do que a quantidade disponível do item "
                                     "selecionado!\r\nQuantidade máxima permitida (Total - Baixados) = %1")
                          .arg(FTransf.QuantidadeDisponivel()));
    // Rounded to 2 places before the comparisons, the same as TransfParcial rounds it. For
    // example, 100.004 against an available 100.00 passes.
    const double valor = Nutil::RoundValor(FValorPatrimonio, 2);
    if (valor > FTransf.ValorPatrimonioDisponivel())
        throw EnParam(QStringLiteral("pValorPatrimonio"),
                      QStringLiteral("O valor de aquisição não pode ser maior do que o valor de aquisição disponível "
                                     "do item selecionado!\r\nValor máximo permitido (Total - Baixados) = ") +
                          disponivel);
    // Either quantity or value alone being equal to the available amount is enough. For example,
    // with 10 units and 500.00 available, typing 10 and 300.00 asks for confirmation and turns the
    // transfer into a total one. The total then moves all 10 units and 500.00, and the typed value
    // is not used.
    if (FQuantidade == FTransf.QuantidadeDisponivel() || valor == FTransf.ValorPatrimonioDisponivel()) {
        NmovimentoItem::Confirmar(QStringLiteral("Com a quantidade e valor de item informados a transferência do item "
                                                 "não será parcial e sim total! Quantidade disponível: %1 Valor "
                                                 "Disponível: %2 Continuar?")
                                      .arg(FTransf.QuantidadeDisponivel())
                                      .arg(disponivel),
                                  QStringLiteral("pQuantidade"));
        // From here on, Executar and TransfTotal see a total transfer. They use the available
        // amounts, and BaixarOrigem is called without values.
        FTransf.TipoTransf = 1;
    }
}

// ---- Run -------------------------------------------------------------------------------------------------------

void TVexaDPTransfPatObjCtb::Executar()
{
    // Account kinds and rates are refreshed again at run time, because Inserir reads the
    // destination rate from them.
    ControleContaCtb().Refresh();
    TnDMPowerParam::Executar();
    // The root node of this run. MensagemObjInserido hangs each created item under it, and
    // Transacao clears the whole list on failure.
    FNodeItem = GetMsgTreeLista()->MsgTree(
        ntMsgInformacao, QStringLiteral("Item baixado e transferido: ") + Codigo(FTransf.CodigoPatrimonioObjCtb) +
                             QStringLiteral(" - ") +
                             NmovimentoItem::DescricaoItem(FTransf.CodigoEmpresa, FTransf.CodigoPatrimonioObjCtb));
    // Type 3, the only other choice, reaches the default branch.
    switch (FTransf.TipoTransf) {
    case 1:
        TransfTotal();
        break;
    case 2:
        TransfParcial();
        break;
    default:
        TransfMultiplos();
        break;
    }
    // The location transfer passes false here instead.
    NmovimentoItem::AtualizarModulos(FTransf.CodigoEmpresa, true);
}

// Takes, in order, the company's charge lock, the item's lock and the asset numbering lock. The
// numbering lock is held while Inserir takes the next codes and item numbers. On any failure
// everything written is rolled back, the messages are cleared, and the error is rethrown with the
// failure prefix.
template <class F> void TVexaDPTransfPatObjCtb::Transacao(F &&escrever)
{
    TnTransacao transacao;
    try {
        NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), FTransf.CodigoEmpresa);
        NbloqueioBem::BloquearItens(nDMConexao(), FTransf.CodigoEmpresa, {FTransf.CodigoPatrimonioObjCtb});
        NbloqueioBem::BloquearNumeracaoBens(nDMConexao(), FTransf.CodigoEmpresa);
        escrever();
        transacao.Commit();
    } catch (...) {
        transacao.RollBack();
        GetMsgTreeLista()->LimparListaMensagem();
        RelancarComContexto(NmovimentoItem::PREFIXO_FALHA);
    }
}

// Reads the origin row. When the row is missing, the empty list gives zeros, null variants and
// null dates. The person and the invoice number stay as variants, so a null is written back as
// null.
TVexaDPTransfPatObjCtb::TOrigem TVexaDPTransfPatObjCtb::LerOrigem() const
{
    const QVariantList l =
        Nutildb::ConsultarSQL(
            QStringLiteral("select CODIGOPATRIMONIOOBJ, CODIGOESTAB, CONTACTB, NUMEROITEM, NUMEROADICAO, "
                           "CODIGOPESSOA, NUMERONF, PERCENTENCARGO, VALORENCARGOACUM, "
                           "DATAINICIALCRED, DATAFINALCRED from PATRIMONIOOBJCTB where CODIGOEMPRESA "
                           "= :E and CODIGOPATRIMONIOOBJCTB = :I"),
            {FTransf.CodigoEmpresa, FTransf.CodigoPatrimonioObjCtb})
            .Linhas.value(0);
    return {l.value(0).toLongLong(),
            l.value(1).toInt(),
            l.value(2).toLongLong(),
            l.value(3).toLongLong(),
            l.value(4).toInt(),
            l.value(5),
            l.value(6),
            l.value(7).toDouble(),
            l.value(8).toDouble(),
            DataOuNulo(l.value(9)),
            DataOuNulo(l.value(10))};
}

// Order: the new item is created without allocation, the origin is written off with no quantity or
// value set, and then the new item is allocated. Its accumulated charge is the origin's whole
// accumulated charge plus the charge on the value being moved.
void TVexaDPTransfPatObjCtb::TransfTotal()
{
    Transacao([this] {
        const TOrigem o = LerOrigem();
        const qint64 novo =
            Inserir(o,
                    {.Total = true,
                     .Estab = FCodigoEstab,
                     .Conta = FContaCtb,
                     .Quantidade = FTransf.QuantidadeDisponivel(),
                     .Valor = FTransf.ValorPatrimonioDisponivel(),
                     .Acumulado = o.Acumulado + CalcularEncargoApuracao(FTransf.ValorPatrimonioDisponivel())},
                    false);
        BaixarOrigem(false);
        Alocar(novo, FTransf.QuantidadeDisponivel(), FTransf.ValorPatrimonioDisponivel());
    });
}

void TVexaDPTransfPatObjCtb::TransfParcial()
{
    // LerOrigem and CalcularEncargoApuracao both read the origin row inside the transaction,
    // before BaixarOrigem writes it off.
    Transacao([this] {
        const TOrigem o = LerOrigem();
        const double valor = Nutil::RoundValor(FValorPatrimonio, 2);
        // The share of the quantity that moves. For example, with 10 available, 4 moved and 200.00
        // accumulated, the part gets 80.00 and the remainder gets 120.00, each plus the charge on
        // its own value.
        const double parte = Nutil::Dividir(FQuantidade, FTransf.QuantidadeDisponivel());
        // The moved part goes to the chosen establishment and account and is allocated at once.
        Inserir(o,
                {.Estab = FCodigoEstab,
                 .Conta = FContaCtb,
                 .Quantidade = FQuantidade,
                 .Valor = valor,
                 .Acumulado = o.Acumulado * parte + CalcularEncargoApuracao(valor)},
                true);
        // The remainder's value is rounded after subtraction. For example, 500.00 - 300.00 gives
        // 200.00.
        const double resto = Nutil::RoundValor(FTransf.ValorPatrimonioDisponivel() - valor, 2);
        // The remaining item keeps the origin's establishment, account, item number, addition
        // number, person, invoice and rate. It is allocated only after the write-off.
        const qint64 remanescente =
            Inserir(o,
                    {.Remanescente = true,
                     .Estab = o.Estab,
                     .Conta = o.Conta,
                     .Quantidade = FTransf.QuantidadeDisponivel() - FQuantidade,
                     .Valor = resto,
                     .Acumulado = o.Acumulado * Nutil::Dividir(FTransf.QuantidadeDisponivel() - FQuantidade,
                                                               FTransf.QuantidadeDisponivel()) +
                                  CalcularEncargoApuracao(resto)},
                    false);
        // The partial write-off passes the available quantity and value explicitly.
        BaixarOrigem(true);
        Alocar(remanescente, FTransf.QuantidadeDisponivel() - FQuantidade, resto);
    });
}

void TVexaDPTransfPatObjCtb::TransfMultiplos()
{
    // The split dialog and every allocation dialog open inside the transaction, so the locks are
    // held until they close.
    Transacao([this] {
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMTransfMultCtb"));
        auto *divisao = qobject_cast<TVexaDMTransfMultCtb *>(dm.get());
        if (!divisao)
            throw EnErro(QStringLiteral("Classe TVexaDMTransfMultCtb não registrada."));
        divisao->SetCodigoEmpresa(FTransf.CodigoEmpresa);
        divisao->SetCodigoPatrimonioObjCtb(FTransf.CodigoPatrimonioObjCtb);
        divisao->CriarForm();
        divisao->SetQuantidade(FTransf.QuantidadeDisponivel());
        divisao->SetValorPatrimonio(FTransf.ValorPatrimonioDisponivel());
        divisao->AdicionarResumo(FTransf.CodigoPatrimonioObjCtb, FTransf.QuantidadeDisponivel(),
                                 FTransf.ValorPatrimonioDisponivel());
        if (Ndialogs::ExibirFormModal(divisao) != mrOk || divisao->Linhas().empty())
            throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"), CANCELADO);
        // The split is checked before the origin is read and before any item is written.
        divisao->ValidarDivisao();
        const TOrigem o = LerOrigem();
        // Every line uses the establishment given as a parameter and the line's own account. The
        // line's value is rounded before it is stored and allocated.
        for (const TVexaDMTransfMultCtb::TLinha &l : divisao->Linhas()) {
            const double valor = Nutil::RoundValor(l.Valor, 2);
            Alocar(Inserir(o,
                           {.Estab = FCodigoEstab,
                            .Conta = l.Conta,
                            .Quantidade = l.Quantidade,
                            .Valor = valor,
                            .Acumulado = o.Acumulado * Nutil::Dividir(l.Quantidade, FTransf.QuantidadeDisponivel()) +
                                         CalcularEncargoApuracao(valor)},
                           false),
                   l.Quantidade, valor);
        }
        // What the dialog left unassigned becomes a remaining item in the origin's establishment
        // and account. It is created only when both its quantity and its value are non-zero.
        const TVexaDMTransfMultCtb::TRestante r = divisao->Restante();
        if (r.Quantidade != 0 && r.Valor != 0)
            Alocar(Inserir(o,
                           {.Remanescente = true,
                            .Estab = o.Estab,
                            .Conta = o.Conta,
                            .Quantidade = r.Quantidade,
                            .Valor = r.Valor,
                            .Acumulado = o.Acumulado * Nutil::Dividir(r.Quantidade, FTransf.QuantidadeDisponivel()) +
                                         CalcularEncargoApuracao(r.Valor)},
                           false),
                   r.Quantidade, r.Valor);
        // The write-off runs after every new item is created, without quantity or value.
        BaixarOrigem(false);
    });
}

qint64 TVexaDPTransfPatObjCtb::Inserir(const TOrigem &o, const TNovo &n, bool alocar)
{
    // The next item code within the company.
    const qint64 codigo = TnDMSQLDataSet::PegarProximoCodigo(
        QStringLiteral("PATRIMONIOOBJCTB"), QStringLiteral("CODIGOPATRIMONIOOBJCTB"),
        QStringLiteral("CODIGOEMPRESA = ") + Nutil::ValorParaSQL(FTransf.CodigoEmpresa, TTipoValorSQL::Inteiro));
    // A remaining item reuses the origin's item number. Any other item takes the next number
    // within its company, establishment and account.
    const qint64 numero = n.Remanescente
                              ? o.NumeroItem
                              : TnDMSQLDataSet::PegarProximoCodigo(
                                    QStringLiteral("PATRIMONIOOBJCTB"), QStringLiteral("NUMEROITEM"),
                                    QStringLiteral("CODIGOEMPRESA = %1 and CODIGOESTAB = %2 and CONTACTB = %3")
                                        .arg(Nutil::ValorParaSQL(FTransf.CodigoEmpresa, TTipoValorSQL::Inteiro),
                                             Nutil::ValorParaSQL(n.Estab, TTipoValorSQL::Inteiro),
                                             Nutil::ValorParaSQL(n.Conta, TTipoValorSQL::Inteiro)));
    // The credit period: an origin without one (no credit) gives none; else the
    // total transfer keeps the origin's start (or the transfer date, the
    // earlier) and end (the transfer date when it has none), the others start
    // on the transfer date and keep the origin's end.
    const QVariant nuloData(QMetaType::fromType<QDate>());
    // Both dates stay null when the origin has neither. For example, an origin with a start and no
    // end, moved in total, keeps its start (or the transfer date, if that is earlier) and ends on
    // the transfer date. Moved in part, it starts on the transfer date and keeps the null end.
    QVariant inicio = nuloData, fim = nuloData;
    if (!o.InicioCred.isNull() || !o.FimCred.isNull()) {
        inicio = FTransf.DataTransf;
        fim = o.FimCred;
        if (n.Total) {
            if (!o.InicioCred.isNull())
                inicio = std::min(o.InicioCred.toDate(), FTransf.DataTransf);
            if (o.FimCred.isNull())
                fim = FTransf.DataTransf;
        }
    }
    // A remaining item keeps the origin's rate. Any other item takes the destination account's
    // TaxaEncargo.
    const double percentual =
        n.Remanescente ? o.Percentual
                       : ControleContaCtb().AsFloat(FTransf.CodigoEmpresa, n.Conta, QStringLiteral("TaxaEncargo"));
    // ORIGEMDADO 1, BAIXADO '0' and TIPOENTRADA 3 are fixed in the SQL. CODIGOPATRIMONIOOBJCTBORI
    // links each new item to the origin.
    SqlExecucao::TComando c(
        nDMConexao(),
        QStringLiteral("insert into PATRIMONIOOBJCTB (CODIGOEMPRESA ,CODIGOPATRIMONIOOBJCTB ,CODIGOPATRIMONIOOBJ "
                       ",CODIGOESTAB ,CONTACTB ,NUMEROITEM ,NUMEROADICAO ,DATALCTOPAT ,CODIGOPESSOA ,NUMERONF "
                       ",QUANTIDADE ,VALORPATRIMONIO ,PERCENTENCARGO ,VALORENCARGOACUM ,CODIGOUSUARIO ,DATAHORAUSUARIO "
                       ",ORIGEMDADO ,CODIGOPATRIMONIOOBJCTBORI ,BAIXADO ,TIPOENTRADA ,DATAINICIALCRED ,DATAFINALCRED) "
                       "values (:pCODIGOEMPRESA ,:pCODIGOPATRIMONIOOBJCTB ,:pCODIGOPATRIMONIOOBJ ,:pCODIGOESTAB "
                       ",:pCONTACTB ,:pNUMEROITEM ,:pNUMEROADICAO ,:pDATALCTOPAT ,:pCODIGOPESSOA ,:pNUMERONF "
                       ",:pQUANTIDADE ,:pVALORPATRIMONIO ,:pPERCENTENCARGO ,:pVALORENCARGOACUM ,:pCODIGOUSUARIO "
                       ",:pDATAHORAUSUARIO ,1 ,:pCODIGOPATRIMONIOOBJCTBORI ,'0' ,3 ,:pDATAINICIALCRED "
                       ",:pDATAFINALCRED)"));
    // Nineteen types for the nineteen placeholders; the three constant columns take none.
    c.DeclararTipos({TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro,
                     TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Data,
                     TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Numero,
                     TTipoValorSQL::Numero, TTipoValorSQL::Numero, TTipoValorSQL::Inteiro, TTipoValorSQL::DataHora,
                     TTipoValorSQL::Inteiro, TTipoValorSQL::Data, TTipoValorSQL::Data});
    // Only a remaining item keeps the origin's addition number, person and invoice. Others get 0
    // and the transfer's own person and invoice. The value and the accumulated charge are stored
    // rounded to 2 places.
    c.Executar({FTransf.CodigoEmpresa, codigo, o.Objeto, n.Estab, n.Conta, numero, n.Remanescente ? o.NumeroAdicao : 0,
                FTransf.DataTransf, n.Remanescente ? o.Pessoa : FTransf.CodigoPessoa,
                n.Remanescente ? o.NumeroNF : FTransf.NumeroNF, n.Quantidade, Nutil::RoundValor(n.Valor, 2), percentual,
                Nutil::RoundValor(n.Acumulado, 2), nDMConexao().CodigoUsuario(), Nutil::Now(),
                FTransf.CodigoPatrimonioObjCtb, inicio, fim});
    // The message shows the value as passed, before rounding.
    MensagemObjInserido(codigo, n.Conta, n.Quantidade, n.Valor);
    if (alocar)
        Alocar(codigo, n.Quantidade, n.Valor);
    return codigo;
}

void TVexaDPTransfPatObjCtb::BaixarOrigem(bool comValores)
{
    // The write-off process is created by its registered name and filled through its parameters by
    // alias. It fails with EnErro when that name is not registered as a parameter process.
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPBaixarPatObjCtb"));
    auto *baixa = qobject_cast<TnDMPowerParam *>(dm.get());
    if (!baixa)
        throw EnErro(QStringLiteral("Classe TVexaDPBaixarPatObjCtb não registrada."));
    const auto p = [baixa](const char *alias) { return baixa->Param(QLatin1String(alias)); };
    p("pCodigoEmpresa")->SetAsInteger(FTransf.CodigoEmpresa);
    p("pCodigoPatrimonioObjCtb")->SetAsInteger(FTransf.CodigoPatrimonioObjCtb);
    // Write-off type "5", dated on the transfer date, with a fixed summary.
    p("pTipoBaixa")->SetAsString(QStringLiteral("5"));
    p("pDataBaixa")->SetAsDate(FTransf.DataTransf);
    p("pSumariaBaixa")->SetAsString(QStringLiteral("Baixa realizada por transferência de conta contábil."));
    // Only the partial transfer sets these. The other transfers leave the write-off's quantity and
    // value parameters as they are.
    if (comValores) {
        p("pQuantidade")->SetAsInteger(FTransf.QuantidadeDisponivel());
        p("pValorPatrimonio")->SetAsFloat(FTransf.ValorPatrimonioDisponivel());
    }
    Nprocesso::ExecutarConduzido(*baixa);
}

void TVexaDPTransfPatObjCtb::Alocar(qint64 item, int quantidade, double valor)
{
    TnDMControleEstab &estab = ControleEstab();
    // Cost centre first, then physical location. A company that uses neither gets no allocation
    // rows.
    for (const bool centro : {true, false})
        if (estab.AsBoolean(FTransf.CodigoEmpresa, 1,
                            centro ? QStringLiteral("UtilCentroCusto") : QStringLiteral("UtilLocalFisico")))
            AlocarObj(centro, quantidade, item, valor);
}

void TVexaDPTransfPatObjCtb::AlocarObj(bool centro, int quantidade, qint64 item, double valor)
{
    // Which table and column to read and write follow the dimension chosen.
    const QString tabela = centro ? QStringLiteral("PATRIMONIOOBJCCUSTO") : QStringLiteral("PATRIMONIOOBJLFISICO");
    const QString coluna = centro ? QStringLiteral("CODIGOCENTROCUSTO") : QStringLiteral("CODIGOLOCALFISICO");
    // The reference is the origin item's allocation on its latest date, not the new item's. The
    // new item has none yet.
    const TResultadoSQL atual = Nutildb::ConsultarSQL(
        QStringLiteral("select %2, QUANTIDADE, VALORPATRIMONIO from %1 where CODIGOEMPRESA = :E and "
                       "CODIGOPATRIMONIOOBJCTB = :I and DATALCTOPAT in (select max(DATALCTOPAT) from %1 where "
                       "CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB = :I) order by %2")
            .arg(tabela, coluna),
        {FTransf.CodigoEmpresa, FTransf.CodigoPatrimonioObjCtb});
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMTransfMult"));
    auto *divisao = qobject_cast<TVexaDMTransfMult *>(dm.get());
    if (!divisao)
        throw EnErro(QStringLiteral("Classe TVexaDMTransfMult não registrada."));
    divisao->SetCodigoEmpresa(FTransf.CodigoEmpresa);
    // The header is the new item's quantity and value, which the split must distribute.
    divisao->SetQuantidade(quantidade);
    divisao->SetValorPatrimonio(valor);
    divisao->SetCodigoPatrimonioObjCtb(item);
    divisao->CriarForm();
    divisao->AdicionarCabecalho(item, quantidade, valor);
    divisao->SetTipoLocal(centro ? TVexaDMTransfMult::CentroCusto : TVexaDMTransfMult::Local);
    for (const QVariantList &l : atual.Linhas)
        divisao->AdicionarLinha(l.value(0).toLongLong(), l.value(1).toInt(), l.value(2).toDouble());
    // The origin's allocation is the reference; with a single place the
    // proposal is the whole new item there.
    if (atual.Linhas.size() == 1) {
        // With exactly one reference place, its line is rewritten to hold the whole new item. The
        // user then only has to confirm it.
        TnClientDataSet *ds = divisao->nClientDataSet();
        ds->First();
        ds->Edit();
        ds->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsInteger(quantidade);
        ds->FieldByName(QStringLiteral("VALORPATRIMONIO"))->SetAsFloat(valor);
        ds->Post();
    }
    // Cancelling raises EnParam with CANCELADO. Transacao then rolls back every item and
    // allocation written so far.
    if (Ndialogs::ExibirFormModal(divisao) != mrOk || divisao->Linhas().empty())
        throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"), CANCELADO);
    divisao->ValidarDistribuicao();
    // One row per dialog line, dated on the transfer date, with the transfer's person and invoice,
    // including for a remaining item. Values are stored rounded to 2 places.
    SqlExecucao::TComando c(
        nDMConexao(), QStringLiteral("insert into %1 (CODIGOEMPRESA ,CODIGOPATRIMONIOOBJCTB ,%2 ,DATALCTOPAT "
                                     ",CODIGOPESSOA ,NUMERONF ,QUANTIDADE ,VALORPATRIMONIO ,CODIGOUSUARIO "
                                     ",DATAHORAUSUARIO) values(:pCODIGOEMPRESA ,:pCODIGOPATRIMONIOOBJCTB ,:p%2 "
                                     ",:pDATALCTOPAT ,:pCODIGOPESSOA ,:pNUMERONF ,:pQUANTIDADE ,:pVALORPATRIMONIO "
                                     ",:pCODIGOUSUARIO ,:pDATAHORAUSUARIO) ")
                          .arg(tabela, coluna));
    c.DeclararTipos({TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Data,
                     TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Numero,
                     TTipoValorSQL::Inteiro, TTipoValorSQL::DataHora});
    for (const TVexaDMTransfMult::TLinha &l : divisao->Linhas())
        c.Executar({FTransf.CodigoEmpresa, item, l.Codigo, FTransf.DataTransf, FTransf.CodigoPessoa, FTransf.NumeroNF,
                    l.Quantidade, Nutil::RoundValor(l.Valor, 2), nDMConexao().CodigoUsuario(), Nutil::Now()});
}

void TVexaDPTransfPatObjCtb::MensagemObjInserido(qint64 item, qint64 conta, int quantidade, double valor)
{
    TnMsgTreeLista *m = GetMsgTreeLista();
    // A node under FNodeItem for each created item. Under it go the account with its PLANOESPEC
    // description (empty when there is no row), the quantity and the value.
    TnMsgNode *no = m->MsgTree(ntMsgConfirmacao,
                               QStringLiteral("Item criado:") + Codigo(item) + QStringLiteral(" - ") +
                                   NmovimentoItem::DescricaoItem(FTransf.CodigoEmpresa, item),
                               FNodeItem);
    m->MsgTree(ntMsgConfirmacao,
               QStringLiteral("Conta Contábil: ") + Codigo(conta) + QStringLiteral(" - ") +
                   Nutildb::ConsultarSQL(QStringLiteral("select DESCRCONTA from PLANOESPEC where CODIGOEMPRESA = :E "
                                                        "and CONTACTB = :C"),
                                         {FTransf.CodigoEmpresa, conta})
                       .Linhas.value(0)
                       .value(0)
                       .toString(),
               no);
    m->MsgTree(ntMsgConfirmacao, QStringLiteral("Quantidade: ") + QString::number(quantidade), no);
    m->MsgTree(ntMsgConfirmacao,
               QStringLiteral("Valor do Item: ") + Nutil::FormatFloat(QStringLiteral("#,##0.00"), valor), no);
}

// ---- Charge up to the transfer ---------------------------------------------------------------------------------

double TVexaDPTransfPatObjCtb::CalcularEncargoApuracao(double valor)
{
    // Reads the origin item with its account's charge limit, only while the account's TIPOENCARGO
    // is not 1. Otherwise there is no row and the charge is 0.
    const TResultadoSQL lido = Nutildb::ConsultarSQL(
        QStringLiteral("select P.CODIGOPATRIMONIOOBJCTB ,P.CONTACTB ,P.VALORPATRIMONIO ,P.QUANTIDADE ,P.PERCENTENCARGO "
                       ",P.VALORENCARGOACUM ,P.DATALCTOPAT ,(0) VALORBAIXA ,(0) QUANTIDADEBAIXA ,(0) VALORENCARGO "
                       ",PE.LIMITEENCARGO from PATRIMONIOOBJCTB P join PLANOESPEC PE on P.CODIGOEMPRESA = "
                       "PE.CODIGOEMPRESA and P.CONTACTB = PE.CONTACTB where P.CODIGOEMPRESA = :pCodigoEmpresa and "
                       "P.CODIGOPATRIMONIOOBJCTB = :pCodigoPatrimonioObjCtb and PE.TIPOENCARGO <> 1 "),
        {FTransf.CodigoEmpresa, FTransf.CodigoPatrimonioObjCtb});
    if (lido.Linhas.isEmpty())
        return 0;
    const QVariantList &item = lido.Linhas.first();
    // No charge when the item's value is not positive, or when the accumulated charge already
    // exceeds the value. For example, with a value of 1000.00, an accumulated 1000.01 returns 0,
    // while exactly 1000.00 goes on to the calculation.
    const double base = Nutil::RoundValor(item.value(2).toDouble() - 0, 2);
    if (base <= 0 || Nutil::RoundValor(base - item.value(5).toDouble(), 2) < 0)
        return 0;
    // DATALCTOPAT of the origin row is used as its acquisition date.
    const QDate aquisicao = item.value(6).toDate();
    // The closed fiscal years are in the accumulated charge already.
    const QDate inicio =
        std::max(aquisicao, ControleEstab().AsDateTime(FTransf.CodigoEmpresa, 1, QStringLiteral("DataInicialExerc")));
    // Charges up to the day before the transfer. A transfer on the start date itself, or before
    // it, gives 0.
    const QDate ultimoDia = FTransf.DataTransf.addDays(-1);
    if (inicio > ultimoDia)
        return 0;
    // A data set of periods from the start to the last day, each row with DATAINICIAL and
    // DATAFINAL, walked below.
    const std::unique_ptr<TnClientDataSet> meses = Kxsfuncoes_u::GerarDataPeriodo(inicio, ultimoDia, 3);

    // The whole item's value, used to take the part's share of the accumulated charge. For
    // example, a value of 1000.00 with 300.00 accumulated and a part of 400.00 gives 120.00.
    const double valorItem = item.value(2).toDouble();
    VexaEncargoItem::TItem mes{.CodigoEmpresa = FTransf.CodigoEmpresa,
                               .CodigoPatrimonioObjCtb = FTransf.CodigoPatrimonioObjCtb,
                               .ContaCtb = item.value(1).toLongLong(),
                               .DataAquisicao = aquisicao,
                               .Quantidade = int(item.value(3).toLongLong()),
                               .PercentEncargo = Nutil::Currency::FromDouble(item.value(4).toDouble()),
                               .ValorPatrimonio = Nutil::Currency::FromDouble(valor),
                               .LimiteEncargo = Nutil::Currency::FromDouble(item.value(10).toDouble()),
                               // The part's share of the accumulated charge: the calculator limits the
                               // charge to the value passed less what was charged on it.
                               .ValorEncargoAcum = Nutil::Currency::FromDouble(
                                   Nutil::RoundValor(item.value(5).toDouble() * Nutil::Dividir(valor, valorItem), 2))};
    // FCalculoEncargo replaces the monthly calculation when set. Otherwise each period goes
    // through the calculator's MesIndividual.
    const VexaEncargoItemBD::TCalculoItem calculo;
    const VexaEncargoItemBD::TCalculoMes linhasDoMes =
        FCalculoEncargo ? FCalculoEncargo
                        : [&calculo](const VexaEncargoItem::TItem &i) { return calculo.MesIndividual(i); };
    double encargo = 0;
    for (meses->First(); !meses->Eof(); meses->Next()) {
        const QDate fimMes = meses->FieldByName(QStringLiteral("DATAFINAL"))->AsDate();
        mes.DataInicial = meses->FieldByName(QStringLiteral("DATAINICIAL"))->AsDate();
        mes.DataFinal = fimMes;
        // A period ending after the transfer date counts only the fraction day of transfer over
        // days in month. For example, day 15 of a 30-day month gives 0.5. Earlier periods count
        // whole.
        const double fracao =
            fimMes > FTransf.DataTransf ? double(FTransf.DataTransf.day()) / fimMes.daysInMonth() : 1.0;
        // Adds each line's charge times the period's fraction.
        for (const VexaEncargoItem::TLinha &linha : linhasDoMes(mes))
            encargo += linha.Encargo * fracao;
    }
    // The sum is returned unrounded; Inserir rounds the accumulated charge it is added to.
    return encargo;
}
