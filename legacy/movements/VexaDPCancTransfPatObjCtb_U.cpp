/*
 * Cancels a transfer between ledger accounts, starting from the origin item the user names.
 * Executar asks for confirmation and then calls CancelarTransfCtb. That method first reads the
 * rows the transfer created and checks them outside any transaction. Inside one transaction it
 * checks them again, restores the origin's write-off state and deletes the created rows with their
 * allocations and charges. The transfer date is never typed: it comes from the created rows, and
 * it decides which write-off is removed and which calculated period blocks the cancel.
 */
#include "VexaDPCancTransfPatObjCtb_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnParam.h"
#include "NbloqueioBem.h"
#include "Nutildb.h"
#include "TnAction.h"
#include "TResultadoSQL.h"
#include "TVexaDMControleApuracao.h"
#include "TnDMConexao.h"
#include "TnMsgTreeLista.h"
#include "TnTransacao.h"
#include "VexaMovimentoItem.h"
#include "VexasfuncoesItens.h"

#include <vector>

VEXA_REGISTRAR_PROCESSO(TVexaDPCancTransfPatObjCtb);

// Only the company and the origin item are asked for. A created row is found by its origin code,
// so naming one of the created rows instead of the origin finds nothing and is refused.
TVexaDPCancTransfPatObjCtb::TVexaDPCancTransfPatObjCtb(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Cancelar Transferência do Item por Conta Contábil"),
                      .Selecao = QStringLiteral("CodigoEmpresa"),
                      .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\20 Transferências"),
                                 .Caption = QStringLiteral("Cancelar Transferência do Item por Conta Contábil"),
                                 .Ordem = 40,
                                 .Separador = true}},
                      .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa, NmovimentoItem::EMPRESA),
                                     Nparametros::Codigo(&FParams.pCodigoPatrimonioObjCtb, NmovimentoItem::ITEM)},
                      .ExibirMensagens = true,
                      .TransacaoPropria = true},
                     parent)
{
}

void TVexaDPCancTransfPatObjCtb::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // The company parameter is read as a 64-bit value but kept as int, the type passed to the item
    // helpers and lock calls below.
    FCodigoEmpresa = int(FParams.pCodigoEmpresa);
    FCodigoPatrimonioObjCtb = FParams.pCodigoPatrimonioObjCtb;
}

void TVexaDPCancTransfPatObjCtb::Executar()
{
    TnDMPowerParam::Executar();
    // The question is asked before anything is read or locked, so refusing it changes nothing. The
    // item's description is looked up with the fields set in ValidarDado, so ValidarDado must have
    // run first.
    NmovimentoItem::Confirmar(QStringLiteral("Deseja realmente realizar o cancelamento da transferência do item ") +
                                  NmovimentoItem::DescricaoItem(FCodigoEmpresa, FCodigoPatrimonioObjCtb),
                              QStringLiteral("pCodigoPatrimonioObjCtb"));
    // The module refresh runs only when the cancel returns normally.
    CancelarTransfCtb();
    NmovimentoItem::AtualizarModulos(FCodigoEmpresa, true);
}

void TVexaDPCancTransfPatObjCtb::CancelarTransfCtb()
{
    // The rows the transfer created (a partial write-off's remainder of the
    // same origin is not one of them), in code order.
    const QString derivados = QStringLiteral("select CODIGOPATRIMONIOOBJCTB, DATALCTOPAT from PATRIMONIOOBJCTB where "
                                             "CODIGOEMPRESA = :pCodigoEmpresa and CODIGOPATRIMONIOOBJCTBORI = "
                                             ":pCodigoPatrimonioObjCtbOri and TIPOENTRADA = 3 order by "
                                             "CODIGOPATRIMONIOOBJCTB");
    // The positional values fill the named parameters in order: company first, then origin item.
    const TResultadoSQL lidos = Nutildb::ConsultarSQL(derivados, {FCodigoEmpresa, FCodigoPatrimonioObjCtb});
    // No created row means the item is not a transfer origin, or its transfers were already
    // cancelled.
    if (lidos.Linhas.isEmpty())
        throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"),
                      QStringLiteral("Não foram encontradas transferências para este Item. É necessário informar o "
                                     "Item de origem da transferência, por favor verifique."));
    // The rows are ordered by code, so the date of the lowest-coded created row is used. It picks
    // the origin write-off to delete and the period to check.
    const QDate data = lidos.Linhas.first().value(1).toDate();
    std::vector<qint64> itens;
    for (const QVariantList &l : lidos.Linhas)
        itens.push_back(l.value(0).toLongLong());
    // The codes become a comma list for the IN clauses below. For example, rows 120 and 121 give
    // "120,121". The list is never empty here, because the empty case was refused above.
    const QString lista = [&itens] {
        QStringList t;
        for (qint64 i : itens)
            t << QString::number(i);
        return t.join(QLatin1Char(','));
    }();
    // Charges already on the created rows are confirmed with the user before the transaction
    // opens.
    if (!Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATRIMONIOENCCTB where CODIGOEMPRESA = :E and "
                                              "CODIGOPATRIMONIOOBJCTB in (%1)")
                                   .arg(lista),
                               {FCodigoEmpresa})
             .Linhas.isEmpty())
        NmovimentoItem::ConfirmarEncargosApurados();

    TnTransacao transacao;
    try {
        // The origin is locked along with the created rows, because its write-off and credit end
        // change below.
        std::vector<qint64> bloqueados = itens;
        bloqueados.push_back(FCodigoPatrimonioObjCtb);
        NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), FCodigoEmpresa);
        NbloqueioBem::BloquearItens(nDMConexao(), FCodigoEmpresa, bloqueados);
        // 5: items moved or written off in their turn are cancelled first.
        if (!Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATRIMONIOOBJCTB where CODIGOEMPRESA = :E and "
                                                  "CODIGOPATRIMONIOOBJCTBORI in (%1)")
                                       .arg(lista),
                                   {FCodigoEmpresa})
                 .Linhas.isEmpty())
            throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"),
                          QStringLiteral("Os itens a serem excluídos dão origem a outros itens. Cancele a "
                                         "transferência dos outros itens antes de cancelar este!"));
        // A created row with its own write-off must have that write-off cancelled first, since its
        // rows are deleted below.
        if (!Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATRIMONIOOBJBAIXA where CODIGOEMPRESA = :E and "
                                                  "CODIGOPATRIMONIOOBJCTB in (%1)")
                                       .arg(lista),
                                   {FCodigoEmpresa})
                 .Linhas.isEmpty())
            throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"),
                          QStringLiteral("Os itens a serem excluídos possuem baixas. Cancele as baixas desses itens "
                                         "antes de cancelar a transferência!"));
        // 6.
        if (ControleApuracao().ProcurarApuracao(FCodigoEmpresa, data, true))
            throw EnErro(QStringLiteral("Já foi efetuada a apuração nesse período. Exclua a apuração para poder "
                                        "cancelar a tranferência"));
        // 7, 8: the origin's write-off of that date goes, and with it the end
        // of credit it set.
        const TResultadoSQL baixa = Nutildb::ConsultarSQL(
            QStringLiteral("select DATAFINALCREDANT from PATRIMONIOOBJBAIXA where CODIGOEMPRESA = :E and "
                           "CODIGOPATRIMONIOOBJCTB = :I and DATABAIXA = :D order by TIPOBAIXA desc, SEQ desc"),
            {FCodigoEmpresa, FCodigoPatrimonioObjCtb, data});
        // The credit end must be read before this delete, because DATAFINALCREDANT lives only in
        // the rows removed here. The read's order (TIPOBAIXA, then SEQ, both descending) decides
        // which row's value is restored.
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("delete from PATRIMONIOOBJBAIXA where CodigoEmpresa = :pCodigoEmpresa "
                           "and CODIGOPATRIMONIOOBJCTB = :pCodigoPatrimonioObjCtb and DATABAIXA = "
                           ":pDataLctoPat "),
            {FCodigoEmpresa, FCodigoPatrimonioObjCtb, data});
        // A non-empty text from the write-off refresh aborts the whole cancel, and the catch below
        // rolls it back.
        const QString erro = Vexasfuncoes_u::AtualizaBaixaObjCtb(FCodigoEmpresa, FCodigoPatrimonioObjCtb);
        if (!erro.isEmpty())
            throw EnErro(erro);
        // With no write-off on the transfer date, the origin's DATAFINALCRED is left as it is.
        if (!baixa.Linhas.isEmpty()) {
            const QDate anterior = baixa.Linhas.first().value(0).toDate();
            // An empty previous end is written as a typed null date, not as an invalid date.
            Nutildb::ExecutarSQLDireto(
                QStringLiteral("update PATRIMONIOOBJCTB set DATAFINALCRED = :D where "
                               "CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB = :I"),
                {anterior.isValid() ? QVariant(anterior) : QVariant(QMetaType::fromType<QDate>()), FCodigoEmpresa,
                 FCodigoPatrimonioObjCtb});
        }
        // 9, 10: the created rows with their allocations and charges.
        for (const char *tabela : {"PATRIMONIOOBJCCUSTO", "PATRIMONIOOBJLFISICO", "PATRIMONIOENCCTB",
                                   "PATRIMONIOENCCCUSTO", "PATRIMONIOENCLFISICO"})
            Nutildb::ExecutarSQLDireto(QStringLiteral("delete from %1 where CODIGOEMPRESA = :E and "
                                                      "CODIGOPATRIMONIOOBJCTB in (%2)")
                                           .arg(QLatin1String(tabela), lista),
                                       {FCodigoEmpresa});
        // The created rows go last, after the tables keyed by the code list. This uses the same
        // condition as the first query.
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("delete from PATRIMONIOOBJCTB where CODIGOEMPRESA = :pCodigoEmpresa and "
                           "CODIGOPATRIMONIOOBJCTBORI = :pCodigoPatrimonioObjCtbOri and "
                           "TIPOENTRADA = 3"),
            {FCodigoEmpresa, FCodigoPatrimonioObjCtb});
        // Only reached when every check and delete above succeeded.
        transacao.Commit();
    } catch (...) {
        // Any failure undoes all deletes and updates. The exception is handed on with the failure
        // prefix.
        transacao.RollBack();
        RelancarComContexto(NmovimentoItem::PREFIXO_FALHA);
    }
    // The message names the origin item's code, the one the user typed, not the created rows.
    GetMsgTreeLista()->Msg(ntMsgConfirmacao, QStringLiteral("A transferência do item número lançamento: ") +
                                                 QString::number(FCodigoPatrimonioObjCtb) +
                                                 QStringLiteral(" foi cancelada com sucesso!"));
    GetMsgTreeLista()->Msg(ntMsgInformacao, Vexasfuncoes_u::IdentificacaoItem(FCodigoEmpresa, FCodigoPatrimonioObjCtb));
}
