#pragma once
// The posting service of the asset model: it turns the accounting tables'
// templates into journal entries and keeps the tables' templates. Created by
// TVexaFactoryContabilizacao::NovoServicoContabilizacao, once per run: the
// company's templates, chart and settings are read once and kept.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

class TGrupoLancamento;
class TnProgresso;

class TVexaServicoContabilizacao {
public:
    TVexaServicoContabilizacao();
    virtual ~TVexaServicoContabilizacao();

    // Appends the month's entries of the company's branch to the group, writing
    // nothing: one entry per template and asset allocation (posting per item) or per
    // template (per account), in the books the asset's posting type and the ticked
    // entry types ("LN;LF;LS") allow. Raises ErroServico, naming table and sequence,
    // for a template whose rule no longer compiles.
    virtual void GerarLancamentosMes(TGrupoLancamento &grupo, int codigoEmpresa, int codigoEstab,
                                     const QDate &primeiroDia, const QString &tiposLancamento, bool porItem,
                                     TnProgresso *progresso = nullptr);

    // Deletes, inside the caller's transaction, the asset model's entries (origin
    // code "PT") of the branch dated from `inicio` to `fim`, with their cost-centre
    // lines and template links; gives the number of entries deleted.
    virtual int LimparContabilizacao(int codigoEmpresa, int codigoEstab, const QDate &inicio, const QDate &fim);

    // Replaces the templates of the company's table `tabelaDestino` by copies of
    // those of `tabelaOrigem`, inside the caller's transaction (nothing is changed
    // when it raises). Copying a table onto itself changes nothing.
    virtual void DuplicarLancamentosTabela(int empresa, qint64 tabelaOrigem, qint64 tabelaDestino);

    // Forgets the month's rows kept for a next pass (TAjustes::ReusarMes).
    void DescartarMesLido();

    // The assets of posting type 1 (normal) that hold both a fiscal and a corporate
    // or fair-value configuration, as "company/number/addition" in code order (every
    // company for 0): their books cannot be told apart, the form would have made
    // them type 4.
    static QStringList BensNormaisComLivrosFiscalESocietario(int codigoEmpresa);

    // "PAT" + yyyymmdd + letter + the code in 10 digits: the origin key of an entry.
    static QString PegarChaveOrigem(QChar letra, const QDate &data, qint64 codigo);

protected:
    // What a variant of the service changes in the month's generation.
    struct TAjustes {
        // Only the templates of this entry type ("LF", "LS"), each entry under that
        // type, for the assets whose posting type has that book; empty: the types
        // ticked in tiposLancamento.
        QString TipoModelo;
        // Only the templates whose rule names one of these variables; empty: all.
        QStringList Variaveis;
        // The debit account of a charge template's entry for an allocation's
        // location, by the template's book (0 fiscal, 1 corporate, 2 fair value);
        // 0 keeps the account the base gives.
        std::function<qint64(qint64 local, int livro)> ContaDebitoEncargo;
        // Whether an entry is kept, by its debit account (0 for a credit); null: all.
        std::function<bool(qint64 contaDebito)> Manter;
        // Entries numbered branch x 1000 + the template's batch (LOTE); a template
        // without a batch raises ErroServico naming table and sequence.
        bool NumeroPorLote = false;
        // The month's rows read by the previous call for the same company, branch,
        // month and posting mode are used again instead of read anew: for passes
        // over one month with nothing written in between.
        bool ReusarMes = false;
    };
    void GerarLancamentos(TGrupoLancamento &grupo, int codigoEmpresa, int codigoEstab, const QDate &primeiroDia,
                          const QString &tiposLancamento, bool porItem, TnProgresso *progresso,
                          const TAjustes &ajustes);

private:
    struct TDados;
    struct TGeracaoMes;
    std::unique_ptr<TDados> d;
};
