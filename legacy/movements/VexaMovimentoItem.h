#pragma once
// What the item movements (transfers between accounts, cost centres and
// locations, and their cancellations) share: a transfer's common entries, read
// once with the item and what it has available, and the checks on them, the
// questions that only "Sim" answers, the failure prefix of a write and the
// refresh of the open item modules.

#include "TnParametro.h"
#include "VexasfuncoesItens.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace NmovimentoItem
{

inline const QString CANCELADO = QStringLiteral("Processo cancelado pelo usuário!");
// Put in front of the error of a failed write.
inline const QString PREFIXO_FALHA = QStringLiteral("Operação cancelada! Não foi possível efetuar a operação!\r\n");

// The company and the item of every item movement, bound through
// Nparametros::Empresa and Nparametros::Codigo.
inline const TnParametro EMPRESA{.Requerido = false, .Dicionario = QStringLiteral("CodigoEmpresa")};
inline const TnParametro ITEM{.Alias = QStringLiteral("pCodigoPatrimonioObjCtb"),
                              .Requerido = true,
                              .Dicionario = QStringLiteral("CodigoPatrimonioObjCtb")};
// The transfers' menu folder and entries: their kind (Nparametros::Escolha
// over the transfer's own list, "Total=1" first and the default), their date
// (Nparametros::Data), the supplier and the invoice number of the rows written
// (Nparametros::Inteiro).
inline const QString MENU_TRANSFERENCIAS = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\20 Transferências");
inline TnParametro TipoTransf(const QString &lista)
{
    return {.Alias = QStringLiteral("pTipoTransf"),
            .Caption = QStringLiteral("Transferência"),
            .Requerido = true,
            .Lista = lista,
            .Padrao = QStringLiteral("1")};
}
inline const TnParametro DATA_TRANSF{.Alias = QStringLiteral("pDataTransf"),
                                     .Caption = QStringLiteral("Data Transferência")};
inline const TnParametro FORNECEDOR{.Alias = QStringLiteral("pCodigoPessoa"), .Caption = QStringLiteral("Fornecedor")};
inline const TnParametro NUMERO_NF{.Alias = QStringLiteral("pNumeroNF"),
                                   .Caption = QStringLiteral("Número NF"),
                                   .Dicionario = QStringLiteral("DICNUMERICO")};

// The entries every item transfer's panel has, bound through the standards
// above; a transfer's own parameters record derives from it.
struct TEntradasTransferencia {
    qint64 pCodigoEmpresa = 0;
    qint64 pTipoTransf = 1;
    qint64 pCodigoPatrimonioObjCtb = 0;
    QDate pDataTransf;
    QString pCodigoPessoa;
    QString pNumeroNF;
};

// A transfer's common entries as typed values, with the item read on the date.
struct TTransferencia {
    int CodigoEmpresa = 0;
    int TipoTransf = 1;
    qint64 CodigoPatrimonioObjCtb = 0;
    QDate DataTransf;
    // Null when not given.
    QVariant CodigoPessoa, NumeroNF;
    Vexasfuncoes_u::TItemNaData Item;

    // What the item has left on the date (its value and units less its
    // write-offs): what the transfer moves or shares out.
    int QuantidadeDisponivel() const { return Item.Quantidade; }
    double ValorPatrimonioDisponivel() const { return Item.Valor; }
};

// Reads the entries (a supplier or invoice number that is no whole number
// raises EnParam on its parameter, the supplier first) and the item, after
// the first checks: an item of the company (Vexasfuncoes_u::ExigirItem),
// something available ("Este item já foi baixado completamente!" on the item)
// and a date not before the item's entry (on pDataTransf).
TTransferencia LerTransferencia(const TEntradasTransferencia &entradas);
// The user's posting window, read with the item, on the transfer date (a plain error).
void ValidarLimiteUsuario(const TTransferencia &transferencia);
// The transfer date inside the fiscal year, in no calculated period (read with
// the item) and after every write-off of the item (errors on pDataTransf).
void ValidarPeriodoTransferencia(const TTransferencia &transferencia);

// Why a ledger account cannot receive an item: "A conta contábil deve ser uma
// conta patrimonial!" or "A conta contábil não deve ser sintética!"; empty
// when it can.
QString RecusaContaDestino(int codigoEmpresa, qint64 conta);

// The question with "Sim" and "Não": any answer but "Sim" raises
// "Processo cancelado pelo usuário!" on the parameter.
void Confirmar(const QString &pergunta, const QString &parametro);

// Asked before a cancellation deletes rows with calculated charges: "Existem
// encargos apurados para os itens a serem excluídos. Deseja realmente
// continuar?". Only "Não" stops, raising "Processo cancelado pelo usuário!" on
// the item; a question closed without an answer goes on.
void ConfirmarEncargosApurados();

// The header's description of an item (empty when the item or its header is missing).
QString DescricaoItem(int codigoEmpresa, qint64 codigoPatrimonioObjCtb);

// Refreshes, for the company, the open item modules and lookups (contas: the
// item per account ones too), by class name.
void AtualizarModulos(int codigoEmpresa, bool contas);

} // namespace NmovimentoItem
