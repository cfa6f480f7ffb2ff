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

    // Raises EnErro naming the table, column or module that does not exist
    // (any more), or the table that has no link to the others.
    TnSQLConsulta Montar();

private:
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

// The table of a registered table module; empty when the class is not one.
QString TabelaDaClasse(const QString &classe);

// Stores the definition (a new code when it has none) and gives its code.
qint64 Salvar(TnDefinicaoConsulta &definicao);
// Raises EnErro when there is no query of that code.
TnDefinicaoConsulta Ler(qint64 codigo);
// The saved queries of an action type: code and name, by name.
QList<QPair<qint64, QString>> Salvas(int tipoAction);

} // namespace NconsultaPersonalizada
