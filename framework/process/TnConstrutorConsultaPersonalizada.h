#pragma once
// Custom queries: a query a user designs from the tables of registered modules
// (their join links, the columns chosen, filters), kept as a definition and run
// as one SELECT.
//
// Names in the SQL come only from the modules' declarations and the schema
// catalogue: a name kept in a definition is only looked up there, and the
// catalogue's spelling is what the statement holds. A name that is no longer
// there refuses the query with a message naming it. Filter values are bound
// (":P1", ":P2", ...) or pass through Nutilinclusao::FilterInterval.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class TnPowerParam;

// A table of a query: the module class that owns it, the kind of the catalogue
// entry ("Cadastro") and, when the entry reads a view, the view's name.
struct TnTabelaConsulta {
    QString Classe;
    QString Tipo = QStringLiteral("Cadastro");
    QString Visao;
};

// A column chosen, of the query's table at position Tabela.
struct TnColunaConsulta {
    int Tabela = 0;
    QString Campo;
};

// A filter on a column: an inclusion text ("1;3;10..20") or, without one, a
// value the column must equal.
struct TnFiltroConsulta {
    int Tabela = 0;
    QString Campo;
    QString Inclusao;
    QVariant Valor;
};

struct TnDefinicaoConsulta {
    qint64 Codigo = 0;
    QString Nome;
    // The action type the saved query runs as (10: the custom query runner).
    int TipoAction = 10;
    QList<TnTabelaConsulta> Tabelas;
    QList<TnColunaConsulta> Colunas;
    QList<TnFiltroConsulta> Filtros;

    QByteArray ParaJson() const;
    // Raises EnErro when the text is not a definition.
    static TnDefinicaoConsulta DeJson(const QByteArray &json);
};

// An entry of the catalogue a designer offers: the module class, its group,
// the kind of entry, the designer's texts and, when it reads a view, the view.
struct TnEntradaCatalogoConsulta {
    QString Classe;
    QString Grupo;
    QString Tipo;
    QString Texto4;
    QString Texto5;
    QString Visao;
    QStringList Lista;
};

// A join link between two modules of a query: the key fields of the first
// equal, in order, those of the second.
struct TnJuncaoConsulta {
    QString Dm1;
    QString Dm2;
    QStringList Chaves1;
    QStringList Chaves2;
};

// The statement of a query, its bound values and the result's column names.
struct TnSQLConsulta {
    QString SQL;
    QVariantList Valores;
    QStringList Colunas;
};

// Builds the SELECT of a definition. Every table after the first is joined
// (left join) to an earlier one through the first join link between their
// modules; a table without one refuses the query. Rows come ordered by the
// columns chosen.
class TnConstrutorConsultaPersonalizada {
public:
    TnConstrutorConsultaPersonalizada(const TnDefinicaoConsulta &definicao, TnPowerParam *painel = nullptr);
    virtual ~TnConstrutorConsultaPersonalizada();
    TnConstrutorConsultaPersonalizada(const TnConstrutorConsultaPersonalizada &) = delete;
    TnConstrutorConsultaPersonalizada &operator=(const TnConstrutorConsultaPersonalizada &) = delete;

    const TnDefinicaoConsulta &Definicao() const { return FDefinicao; }
    TnPowerParam *Painel() const { return FPainel; }

    // The join links offered while the joins are built, for entries of the
    // type given. The inherited step adds the references the schema catalogue
    // declares between the tables; a module adds its own after it. A link
    // whose modules are not both in the query is ignored.
    virtual void OnIncluirJoinLigacao(QList<TnJuncaoConsulta> &juncoes, const QString &tipo);

    // The condition that holds the rows of a table of the query (its alias and
    // columns given) to the active company; empty for a table of every company.
    // The inherited step binds a table with a company column (CODIGOEMPRESA) by
    // it; a module binds a table whose rows are of a company through another.
    virtual QString CondicaoEmpresa(const TnTabelaConsulta &tabela, const QString &apelido,
                                    const QStringList &colunas, qint64 empresa);

    // Raises EnErro naming the table, column or module that does not exist
    // (any more), or the table that has no link to the others. Every table is
    // held to the active company (CondicaoEmpresa): the first in the filter,
    // the others in their joins; without a company chosen, a query that reads a
    // table of each company is refused.
    TnSQLConsulta Montar();

private:
    QString DaEmpresa(int i, const QStringList &colunas);

    TnDefinicaoConsulta FDefinicao;
    TnPowerParam *FPainel;
};

namespace NconsultaPersonalizada {

// What a query may read of a table entry: the table or view's name and its
// columns, as the catalogue spells them. Raises EnErro when the module is not
// registered or its table or view is not in the catalogue.
struct TnFonte {
    QString Nome;
    QStringList Colunas;
};
TnFonte Fonte(const TnTabelaConsulta &tabela);

// Raises EnErro naming the first table of the definition that is not an entry
// of the catalogue (class, type and view alike).
void VerificarCatalogo(const TnDefinicaoConsulta &definicao, const QList<TnEntradaCatalogoConsulta> &catalogo);

// The table of a registered table module; empty when the class is not one.
QString TabelaDaClasse(const QString &classe);

// Stores the definition (a new code when it has none) and gives its code.
qint64 Salvar(TnDefinicaoConsulta &definicao);
// Raises EnErro when there is no query of that code.
TnDefinicaoConsulta Ler(qint64 codigo);
// The saved queries of an action type: code and name, by name.
QList<QPair<qint64, QString>> Salvas(int tipoAction);

} // namespace NconsultaPersonalizada
