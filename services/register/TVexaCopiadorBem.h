#pragma once
// Copies an asset as new assets, set-wise: the new assets' own values go to a
// work table in one bulk insert, then one INSERT ... SELECT per table writes the
// PATBEM rows and the rows hanging from the original for all of them at once,
// each copied row taking a new key from its table's generator. Everything runs
// on the current connection (nDMConexao), inside the caller's transaction.
//
//   const std::vector<qint64> novos = TVexaCopiadorBem::CopiarBens(
//       origem, {{.NumeroBem = 95, .Adicao = 0, ...}, ...},
//       {TTabelaCopiaBem::Alocacoes, TTabelaCopiaBem::Configuracoes});

#include <QList>
#include <QString>
#include <QtGlobal>
#include <initializer_list>
#include <vector>

// The tables hanging from an asset that a copy can take.
enum class TTabelaCopiaBem {
    Alocacoes,        // PATBEMCONTACONTABIL, new keys; a transfer's chain stays a chain inside the copy
    Configuracoes,    // PATCFGBEM, new keys
    RegrasDacon,      // PATCFGDACON, SEQ kept
    CreditosDacon,    // PATCREDITODACON, instalments as they are
    Documentos,       // PATBEMDOCUMENTOFISCAL, links of every kind
    DocumentosCompra, // PATBEMDOCUMENTOFISCAL, purchase links only (TIPODOCUMENTO 0)
    DadosGrupo,       // PATBEMGRUPODETALHE
    Encargos,         // PATENCCONTACONTABIL, new keys
    Transferencias,   // PATTRANSFBEMCONTACONTABIL on the copies of the allocations (after Alocacoes): each
                      // transfer operation of the original again, under an operation of each new asset's own
};

// What the new PATBEM row does not take from the original; the other columns
// are copied. An empty plate is stored as null.
struct TValoresNovoBem {
    qint64 NumeroBem = 0;
    int Adicao = 0;
    double Valor = 0;
    QString Descricao;
    QString NumeroChapeira;
};

class TVexaCopiadorBem
{
public:
    // Writes one new asset per item of `novos`, in order, each a copy of
    // `origem`'s PATBEM row with the item's values and of its rows in `tabelas`
    // (in the order given), under codes of the generator GEN_CODIGOBEM taken in
    // the list's order. Gives the new codes, in the list's order; none when the
    // original does not exist (nothing is written then).
    static std::vector<qint64> CopiarBens(qint64 origem, const QList<TValoresNovoBem> &novos,
                                          std::initializer_list<TTabelaCopiaBem> tabelas);
};
