#pragma once
// The posting service of the asset model: it turns the accounting tables'
// templates into journal entries and keeps the tables' templates. Created by
// TVexaFactoryContabilizacao::NovoServicoContabilizacao, once per run: the
// company's templates, chart and settings are read once and kept.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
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

    // The assets of posting type 1 (normal) that hold both a fiscal and a corporate
    // or fair-value configuration, as "company/number/addition" in code order (every
    // company for 0): their books cannot be told apart, the form would have made
    // them type 4.
    static QStringList BensNormaisComLivrosFiscalESocietario(int codigoEmpresa);

    // "PAT" + yyyymmdd + letter + the code in 10 digits: the origin key of an entry.
    static QString PegarChaveOrigem(QChar letra, const QDate &data, qint64 codigo);

private:
    struct TDados;
    std::unique_ptr<TDados> d;
};
