#pragma once
// Functions of the older item model shared by the item register and the item
// movements.

#include <QDate>
#include <QString>

namespace Vexasfuncoes_u {

// What a movement checks of an item on its date, read in one statement. A
// missing item reads as nothing (Existe false, nothing available).
struct TItemNaData {
    bool Existe = false;
    // The item's quantity and value less its write-offs' (the value in cents:
    // what is left of a value written off in parts is exactly 0).
    int Quantidade = 0;
    double Valor = 0;
    QDate DataLctoPat;
    bool Baixado = false;             // BAIXADO '1'
    qint64 ContaCtb = 0;
    int CodigoEstab = 0;
    QDate DataPrimeiraBaixa;          // of the write-off of lowest SEQ
    bool BaixaDesde = false;          // a write-off on or after the date
    bool CentroCustoDepois = false;   // a cost-centre row after the date
    bool LocalFisicoDepois = false;   // a location row after the date
    // Of the company, also for a missing item: the date within a closed charge
    // period (PERIODOAPURADOPAT), and the users' asset posting window
    // (CFGEMPRESAPAT; invalid dates when it has none).
    bool PeriodoApurado = false;
    QDate InicioJanelaUsuario, FimJanelaUsuario;
};
TItemNaData LerItemNaData(int codigoEmpresa, qint64 codigoPatrimonioObjCtb, const QDate &data);
// A code the company has no item of is refused as such, on
// pCodigoPatrimonioObjCtb, before the checks of an item with nothing left:
// "Item número lançamento 99 não encontrado na empresa 1!".
void ExigirItem(const TItemNaData &item, int codigoEmpresa, qint64 codigoPatrimonioObjCtb);

// False when the date lies before the item's DATALCTOPAT (true for an unknown item).
bool VerificarDataObjeto(int codigoEmpresa, qint64 codigoPatrimonioObjCtb, const QDate &data);

// The item's written-off state from its write-offs: BAIXADO "1" when it has any
// PATRIMONIOOBJBAIXA row, else "0". Only that column is written (no user stamp),
// so that a cancellation gives the row back as it was. Empty when done, else
// the error's text.
QString AtualizaBaixaObjCtb(int codigoEmpresa, qint64 codigoPatrimonioObjCtb);

// The item as a movement's message names it: "Item: código 12, número 7,
// adição 0 - Torno mecânico" (the code alone when the item is missing).
QString IdentificacaoItem(int codigoEmpresa, qint64 codigoPatrimonioObjCtb);

} // namespace Vexasfuncoes_u
