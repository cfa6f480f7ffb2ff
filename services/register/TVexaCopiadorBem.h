#pragma once
// Copies an asset onto a new asset code: its PATBEM row with the values that
// differ, and the rows that hang from it, one INSERT ... SELECT per table, each
// copied row taking a new key from its table's generator. The statements are
// prepared once per copier and reused for every copy, inside the caller's
// transaction.
//
//   TVexaCopiadorBem copiador(nDMConexao());
//   const qint64 novo = Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOBEM"));
//   copiador.CopiarBem(origem, novo, {.NumeroBem = 95, .Adicao = 0, ...});
//   copiador.Copiar(TTabelaCopiaBem::Alocacoes, origem, novo);

#include <QString>
#include <QtGlobal>
#include <memory>

class TnDMConexao;

// The tables hanging from an asset that a copy can take.
enum class TTabelaCopiaBem {
    Alocacoes,          // PATBEMCONTACONTABIL, new keys
    Configuracoes,      // PATCFGBEM, new keys
    RegrasDacon,        // PATCFGDACON, SEQ kept
    CreditosDacon,      // PATCREDITODACON, instalments as they are
    Documentos,         // PATBEMDOCUMENTOFISCAL, links of every kind
    DocumentosCompra,   // PATBEMDOCUMENTOFISCAL, purchase links only (TIPODOCUMENTO 0)
    DadosGrupo,         // PATBEMGRUPODETALHE
    Encargos,           // PATENCCONTACONTABIL, new keys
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

class TVexaCopiadorBem {
public:
    explicit TVexaCopiadorBem(TnDMConexao &conexao);
    ~TVexaCopiadorBem();
    TVexaCopiadorBem(const TVexaCopiadorBem &) = delete;
    TVexaCopiadorBem &operator=(const TVexaCopiadorBem &) = delete;

    // The PATBEM row of `origem` under the code `destino`; gives the rows written
    // (0 when the original does not exist).
    qint64 CopiarBem(qint64 origem, qint64 destino, const TValoresNovoBem &valores);
    // The table's rows of `origem` for `destino`; gives the rows written.
    qint64 Copiar(TTabelaCopiaBem tabela, qint64 origem, qint64 destino);

private:
    struct TDados;
    std::unique_ptr<TDados> d;
};
