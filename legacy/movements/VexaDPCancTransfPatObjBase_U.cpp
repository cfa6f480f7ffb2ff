/*
 * Cancels one transfer of an item in a single dimension, either cost centre or physical location.
 * FTipoLocal selects the allocation table, its column, the label and the charge table. A transfer
 * is any allocation row dated after the item's earliest row in that table, and the earliest row is
 * the initial allocation, which cannot be cancelled. ValidarDado copies the parameters into
 * fields, checks the user's limit and reads the item's description. Executar confirms, then
 * CancelarTransf checks the date, warns when charges exist, and deletes that date's rows inside a
 * transaction with the item locked. The two subclasses at the end fix the dimension, caption and
 * menu order.
 */
#include "VexaDPCancTransfPatObjBase_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnParam.h"
#include "NbloqueioBem.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TVexaDMTransfMult.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMControleUsuario.h"
#include "TnDeclaracaoProcesso.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaMovimentoItem.h"

// Subclasses pass the dimension, the caption used for both process and action, and the action's
// order.
TVexaDPCancTransfPatObjBase::TVexaDPCancTransfPatObjBase(int tipoLocal, const QString &caption, int ordem,
                                                         QObject *parent)
    : TnDMPowerParam({.Caption = caption,
                      .Selecao = QStringLiteral("CodigoEmpresa"),
                      .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\20 Transferências"),
                                 .Caption = caption,
                                 .Ordem = ordem}},
                      .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa, NmovimentoItem::EMPRESA),
                                     Nparametros::Codigo(&FParams.pCodigoPatrimonioObjCtb, NmovimentoItem::ITEM),
                                     Nparametros::Data(&FParams.pDataLctoPat,
                                                       {.Alias = QStringLiteral("pDataLctoPat"),
                                                        .Caption = QStringLiteral("Data da Transferência")})},
                      .ExibirMensagens = true,
                      .TransacaoPropria = true},
                     parent),
      FTipoLocal(tipoLocal)
{
}

// Only CentroCusto selects the cost-centre names. Any other value, Local included, selects the
// physical-location ones, and the three getters below follow the same rule.
QString TVexaDPCancTransfPatObjBase::GetNomeCampo() const
{
    return FTipoLocal == TVexaDMTransfMult::CentroCusto ? QStringLiteral("CODIGOCENTROCUSTO")
                                                        : QStringLiteral("CODIGOLOCALFISICO");
}

QString TVexaDPCancTransfPatObjBase::GetNomeTabela() const
{
    return FTipoLocal == TVexaDMTransfMult::CentroCusto ? QStringLiteral("PATRIMONIOOBJCCUSTO")
                                                        : QStringLiteral("PATRIMONIOOBJLFISICO");
}

QString TVexaDPCancTransfPatObjBase::GetDisplayLabel() const
{
    return FTipoLocal == TVexaDMTransfMult::CentroCusto ? QStringLiteral("Centro de Custo")
                                                        : QStringLiteral("Local Físico");
}

QString TVexaDPCancTransfPatObjBase::GetNomeTabelaEncargo() const
{
    return FTipoLocal == TVexaDMTransfMult::CentroCusto ? QStringLiteral("PATRIMONIOENCCCUSTO")
                                                        : QStringLiteral("PATRIMONIOENCLFISICO");
}

// Returns true only when a transfer was chosen, and then the date parameter holds its DATALCTOPAT.
// Returns false when the user cancels or there are no transfers. The query takes %1 as the table,
// %2 as the column and %3 as the transfer condition, ordered by date and then by location.
bool TVexaDPCancTransfPatObjBase::EscolherDataTransferencia()
{
    const qint64 empresa = ValorAtual(&FParams.pCodigoEmpresa);
    const qint64 item = ValorAtual(&FParams.pCodigoPatrimonioObjCtb);
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select CODIGOPATRIMONIOOBJCTB, %2, DATALCTOPAT, QUANTIDADE from %1 where CODIGOEMPRESA = "
                       ":pCodigoEmpresa and CODIGOPATRIMONIOOBJCTB = :pCodigoPatrimonioObjCtb and %3 order by "
                       "DATALCTOPAT, %2")
            .arg(GetNomeTabela(), GetNomeCampo(), DataDeTransferencia()),
        {empresa, item});
    // The result rows are copied into a dataset with four typed columns so that the selection
    // dialog can show them.
    TnClientDataSet lista;
    lista.DefinirColunas({{.Nome = QStringLiteral("CODIGOPATRIMONIOOBJCTB"), .Tipo = ftLargeint},
                          {.Nome = GetNomeCampo(), .Tipo = ftLargeint},
                          {.Nome = QStringLiteral("DATALCTOPAT"), .Tipo = ftDate},
                          {.Nome = QStringLiteral("QUANTIDADE"), .Tipo = ftInteger}});
    lista.IniciarCarga();
    for (const QVariantList &l : r.Linhas)
        lista.CarregarLinha(l);
    lista.FinalizarCarga();
    // The empty check comes after the dialog, so an empty list returns false even if the dialog
    // reports a choice.
    if (!Ndialogs::nEscolherRegistro(&lista, QStringLiteral("Transferências em ") + GetDisplayLabel(),
                                     QStringLiteral("Ok"),
                                     {{QStringLiteral("CODIGOPATRIMONIOOBJCTB"), QStringLiteral("Número lançamento")},
                                      {GetNomeCampo(), GetDisplayLabel()},
                                      {QStringLiteral("DATALCTOPAT"), QStringLiteral("Data Transferência")},
                                      {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")}},
                                     QStringLiteral("DATALCTOPAT")) ||
        lista.IsEmpty())
        return false;
    Param(QStringLiteral("pDataLctoPat"))->SetAsDate(lista.FieldByName(QStringLiteral("DATALCTOPAT"))->AsDate());
    return true;
}

// The subquery is correlated through the outer table's name and finds the item's earliest date in
// the same table. Example: rows dated 01/01, 01/03 and 01/03 give two qualifying rows dated 01/03,
// while 01/01 is the initial allocation.
QString TVexaDPCancTransfPatObjBase::DataDeTransferencia() const
{
    return QStringLiteral("DATALCTOPAT > (select min(P.DATALCTOPAT) from %1 P where P.CODIGOEMPRESA = "
                          "%1.CODIGOEMPRESA and P.CODIGOPATRIMONIOOBJCTB = %1.CODIGOPATRIMONIOOBJCTB)")
        .arg(GetNomeTabela());
}

void TVexaDPCancTransfPatObjBase::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // Executar and CancelarTransf use these validated copies, not FParams.
    FCodigoEmpresa = int(FParams.pCodigoEmpresa);
    FCodigoPatrimonioObjCtb = FParams.pCodigoPatrimonioObjCtb;
    FDataLctoPat = FParams.pDataLctoPat;
    const QString limite =
        ControleUsuario().VerificarLimiteUsuarioLctoPat(FCodigoEmpresa, 1, FDataLctoPat, FDataLctoPat, false);
    if (!limite.isEmpty())
        throw EnErro(QStringLiteral("Data inválida pois este usuário é limitado no módulo Patrimônio.") + limite);
    // The left join still finds an item that has no PATRIMONIOOBJ row. Its null description then
    // becomes an empty string.
    const TResultadoSQL item = Nutildb::ConsultarSQL(
        QStringLiteral(
            "select O.DESCRPATRIMONIO from PATRIMONIOOBJCTB C left join PATRIMONIOOBJ O on O.CODIGOEMPRESA = "
            "C.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJ = C.CODIGOPATRIMONIOOBJ where C.CODIGOEMPRESA = :E "
            "and C.CODIGOPATRIMONIOOBJCTB = :I"),
        {FCodigoEmpresa, FCodigoPatrimonioObjCtb});
    if (item.Linhas.isEmpty())
        throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"),
                      QStringLiteral("Item número lançamento %1 não encontrado!").arg(FCodigoPatrimonioObjCtb));
    FDescricaoItem = item.Linhas.first().value(0).toString();
}

void TVexaDPCancTransfPatObjBase::Executar()
{
    TnDMPowerParam::Executar();
    NmovimentoItem::Confirmar(QStringLiteral("Deseja realmente realizar o cancelamento da transferência do item: ") +
                                  FDescricaoItem,
                              QStringLiteral("pCodigoPatrimonioObjCtb"));
    CancelarTransf();
    // Runs only after CancelarTransf returns, so it does not run when the deletion fails.
    NmovimentoItem::AtualizarModulos(FCodigoEmpresa, false);
}

void TVexaDPCancTransfPatObjBase::CancelarTransf()
{
    // Company, item and date follow the order of the three placeholders in naData.
    const QVariantList valores{FCodigoEmpresa, FCodigoPatrimonioObjCtb, FDataLctoPat};
    const QString naData = QStringLiteral(" where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOPATRIMONIOOBJCTB = "
                                          ":pCodigoPatrimonioObjCtb and DATALCTOPAT = :pDataLctoPat");
    // First, some row must exist for the item at the date, in any position.
    if (Nutildb::ConsultarSQL(QStringLiteral("select CODIGOEMPRESA from ") + GetNomeTabela() + naData, valores)
            .Linhas.isEmpty())
        throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"),
                      QStringLiteral("Não foram encontradas transferências deste item nesta data!"));
    // Rows exist at the date, but none is later than the earliest, so the date is the initial
    // allocation.
    if (Nutildb::ConsultarSQL(QStringLiteral("select CODIGOEMPRESA from ") + GetNomeTabela() + naData +
                                  QStringLiteral(" and ") + DataDeTransferencia(),
                              valores)
            .Linhas.isEmpty())
        throw EnParam(QStringLiteral("pDataLctoPat"),
                      QStringLiteral("Nesta data está a alocação inicial do item, não uma transferência. Não é "
                                     "possível cancelá-la!"));
    // Only company and item are bound, because this query has no date. Any charge row for the item
    // makes the user confirm before going on.
    if (!Nutildb::ConsultarSQL(QStringLiteral("select CODIGOPATRIMONIOOBJCTB from ") + GetNomeTabelaEncargo() +
                                   QStringLiteral(" where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOPATRIMONIOOBJCTB = "
                                                  ":pCodigoPatrimonioObjCtb"),
                               valores.mid(0, 2))
             .Linhas.isEmpty())
        NmovimentoItem::ConfirmarEncargosApurados();
    // The item is locked before the delete inside the same transaction. Every row of the item at
    // that date goes, which may be several locations. Any exception rolls back and is rethrown
    // with the failure prefix.
    TnTransacao transacao;
    try {
        NbloqueioBem::BloquearItens(nDMConexao(), FCodigoEmpresa, {FCodigoPatrimonioObjCtb});
        Nutildb::ExecutarSQLDireto(QStringLiteral("delete from ") + GetNomeTabela() + naData, valores);
        transacao.Commit();
    } catch (...) {
        transacao.RollBack();
        RelancarComContexto(NmovimentoItem::PREFIXO_FALHA);
    }
    // These messages are posted only after a successful commit.
    GetMsgTreeLista()->Msg(ntMsgConfirmacao, QStringLiteral("A transferência do Item número lançamento: ") +
                                                 QString::number(FCodigoPatrimonioObjCtb) +
                                                 QStringLiteral(" foi cancelada com sucesso!"));
    GetMsgTreeLista()->Msg(ntMsgInformacao, Vexasfuncoes_u::IdentificacaoItem(FCodigoEmpresa, FCodigoPatrimonioObjCtb));
}

// ---- The two dimensions ----------------------------------------------------------------------------------------

VEXA_REGISTRAR_PROCESSO(TVexaDPCancTransfPatObjCCusto);
VEXA_REGISTRAR_PROCESSO(TVexaDPCancTransfPatObjLFisico);

// Cost-centre variant, shown at order 50 in the transfers menu.
TVexaDPCancTransfPatObjCCusto::TVexaDPCancTransfPatObjCCusto(QObject *parent)
    : TVexaDPCancTransfPatObjBase(TVexaDMTransfMult::CentroCusto,
                                  QStringLiteral("Cancelar Transferência do Item por Centro Custo"), 50, parent)
{
}

// Physical-location variant, shown at order 60, which places it after the cost-centre variant.
TVexaDPCancTransfPatObjLFisico::TVexaDPCancTransfPatObjLFisico(QObject *parent)
    : TVexaDPCancTransfPatObjBase(TVexaDMTransfMult::Local,
                                  QStringLiteral("Cancelar Transferência do Item por Local Físico"), 60, parent)
{
}
