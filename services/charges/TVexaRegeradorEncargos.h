#pragma once
// The charge engine's database layer: loads one asset's rows into the engine's
// inputs, runs the engine and writes its charge rows (PATENCCONTACONTABIL) inside
// the caller's transaction. One object serves a run over many assets: its
// prepared statements, the engine and the buffers are reused, and the company
// settings are read once per company.

#include "ErroServico.h"

#include <QDate>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

struct TSaidaEncargos;
class TnDMConexao;
namespace Nesquema {
struct TTabela;
}

// A failure of one asset's step (read, delete, compute, write, what follows the
// charges), or of a step of a lot of assets (its locks, its reads, its deletes):
// the message is the step's own, the asset or the lot's first and last are
// named apart.
class ErroEncargoBem : public ErroServico {
public:
    ErroEncargoBem(qint64 codigoBem, QString mensagem);
    ErroEncargoBem(qint64 primeiroBem, qint64 ultimoBem, QString mensagem);
    ~ErroEncargoBem() override;
    qint64 CodigoBem() const { return FCodigoBem; }
    qint64 UltimoBem() const { return FUltimoBem; }
    // "o bem 7" or "os bens de 1 a 1000".
    QString Bens() const;

private:
    qint64 FCodigoBem;
    qint64 FUltimoBem;
};

class TVexaRegeradorEncargos {
public:
    // Works on `conexao`, or on the session's connection.
    explicit TVexaRegeradorEncargos(TnDMConexao *conexao = nullptr);
    ~TVexaRegeradorEncargos();
    TVexaRegeradorEncargos(const TVexaRegeradorEncargos &) = delete;
    TVexaRegeradorEncargos &operator=(const TVexaRegeradorEncargos &) = delete;

    // Regenerates the asset's charges from the month of `data` (null: all of them)
    // inside a bracket of its own (a savepoint in the caller's transaction), then
    // brings its fully-depreciated state up to date. Raises on failure, with
    // nothing of this asset changed.
    void Regerar(qint64 codigoBem, const QDate &data);
    // The same for many assets inside one bracket: all or nothing. `aoIniciarBem`,
    // when given, is called with each asset's code (ascending, once each) before
    // its charges are computed (progress). A failure raises ErroEncargoBem naming
    // the asset whose rows failed: a step run for a lot at once is replayed asset
    // by asset when it fails, to find it.
    using TAoIniciarBem = std::function<void(qint64 codigoBem)>;
    void Regerar(const std::vector<qint64> &bens, const QDate &data, const TAoIniciarBem &aoIniciarBem = {});

    // Rows held before they get their keys and are written: a batch holds this
    // many and the rest of the last asset's rows, through one bulk insert sized
    // to it.
    static constexpr int LinhasPorDescarga = 20000;

    // On SQLite a many-asset run that rewrites at least this share (percent) of
    // the charge table's rows drops the indexes its writer does not read and
    // builds them again before its end (docs/charges.md); below it, and always on
    // PostgreSQL, they are kept up to date row by row.
    static constexpr int ParcelaParaReconstruir = 33;
    static bool CompensaReconstruir(qint64 linhasReescritas, qint64 linhasDaTabela);
    // The indexes of the charge table's description that such a run may drop:
    // every one but the writer's (an asset's rows by date); none when the
    // description holds no index of exactly the writer's columns.
    static QStringList IndicesAdiaveis(const Nesquema::TTabela &tabela);

    // The books of the asset over its stored rows; false when the asset is missing.
    bool Resumir(qint64 codigoBem, TSaidaEncargos &saida);
    // The same for many assets, their rows read a lot at a time: `aoResumir` is
    // called once per asset found (codes ascending), the summary valid during the call.
    using TAoResumir = std::function<void(qint64 codigoBem, const TSaidaEncargos &saida)>;
    void Resumir(const std::vector<qint64> &bens, const TAoResumir &aoResumir);

    // Fully-depreciated state (SITUACAO 0, 4, 5, 6 and the end dates) of one asset
    // or of every asset of a company, as of `data`. Assets in other situations are
    // not touched. Each runs in a bracket of its own.
    void AtualizarTotalmenteDepreciados(qint64 codigoBem, const QDate &data);
    void AtualizarTotalmenteDepreciadosEmpresa(int codigoEmpresa, const QDate &data);

    // The instalments of the asset's credit rules follow its charges: the credits
    // service installs the function that regenerates them from d0 (the first day
    // of the regenerated month; null: all). Until then nothing is done. The
    // filter, when given, tells once per lot which of its assets (codes
    // ascending) have such instalments (the codes ascending); the function is
    // called for those only. Without it, for every asset regenerated.
    using TRegeradorCreditos = void (*)(qint64 codigoBem, const QDate &d0);
    using TFiltroCreditos = std::vector<qint64> (*)(const qint64 *codigos, int n);
    static void DefinirRegeradorCreditos(TRegeradorCreditos regerador, TFiltroCreditos filtro = nullptr);
    // The function and the filter installed (null: none).
    static TRegeradorCreditos RegeradorCreditos();
    static TFiltroCreditos FiltroCreditos();

    // Rows written by this object so far.
    qint64 LinhasGravadas() const;
    // Whether its last run of many assets rewrote enough of the charge table to
    // drop the indexes it does not read and build them again at its end (SQLite).
    bool IndicesReconstruidos() const;

    struct TDados;
private:
    std::unique_ptr<TDados> d;
};
