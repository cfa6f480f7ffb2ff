#include "Nlookup.h"

#include "EnErro.h"
#include "Ncatalogo.h"
#include "Nesquema.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TLeitorSQL.h"
#include "TResultadoSQL.h"
#include "TnDMClientDataSet.h"
#include "TnDMConexao.h"
#include "TnFiltroCDS.h"
#include "TnSelecao.h"

#include <QHash>
#include <QMutex>
#include <memory>
#include <tuple>

namespace Nlookup {

namespace {

// What seeks a lookup's code on a connection: the statement that reads the
// code's row, built by the lookup module once (its own statement or table, the
// session's selection, the company when the rows are a company's) and bound to
// each call's code again (the connection keeps it prepared), and the filter
// compiled over the columns it reads. Codes themselves are never kept.
struct TLeituraLookup {
    QString Sql;
    QVariantList Valores;   // the company (when bound) and the code last
    bool PorEmpresa = false;
    std::shared_ptr<const TnFiltroCDS> Filtro;
    QList<TTipoValorSQL> TiposDoFiltro;   // the kinds of the columns it was compiled over
};

// Per connection (whose names are never reused in the process), lookup class,
// key column, filter, company or none, and the session's selection the
// statement binds. An entry is changed only by its connection's thread.
class TLeiturasLookup {
public:
    std::shared_ptr<TLeituraLookup> Buscar(const QString &chave)
    {
        QMutexLocker bloqueio(&FTrava);
        return FLeituras.value(chave);
    }
    void Guardar(const QString &chave, const std::shared_ptr<TLeituraLookup> &leitura)
    {
        QMutexLocker bloqueio(&FTrava);
        FLeituras.insert(chave, leitura);
    }

private:
    QMutex FTrava;
    QHash<QString, std::shared_ptr<TLeituraLookup>> FLeituras;
};

TLeiturasLookup &LeiturasLookup()
{
    static TLeiturasLookup leituras;
    return leituras;
}

// The columns a filter reads, as it names them.
QStringList ColunasDoFiltro(const QString &filtro)
{
    QStringList nomes;
    const TnFiltroCDS lido(filtro, [&nomes](const QString &nome, TnFieldType &) {
        qsizetype k = 0;
        while (k < nomes.size() && nomes.at(k).compare(nome, Qt::CaseInsensitive) != 0)
            ++k;
        if (k == nomes.size())
            nomes << nome;
        return int(k);
    });
    return nomes;
}

// The statement that reads the row of a code from the lookup module's rows
// (within the session's selection, and the company when its table has the
// column): the key column, and the columns the filter reads.
std::shared_ptr<TLeituraLookup> MontarLeitura(const QString &classe, const QString &campo, const QVariant &codigo,
                                              qint64 codigoEmpresa, const QString &filtroLookup)
{
    const TnDMPtr dm = Nutilform::CriarDMNovo(classe);
    auto *lookup = qobject_cast<TnDMClientDataSet *>(dm.get());
    if (!lookup)
        throw EnErro(QStringLiteral("Classe não registrada: %1").arg(classe));
    QStringList colunas{Nutildb::IdentificadorSQL(campo)};
    for (const QString &nome : ColunasDoFiltro(filtroLookup))
        if (!colunas.contains(Nutildb::IdentificadorSQL(nome), Qt::CaseInsensitive))
            colunas << Nutildb::IdentificadorSQL(nome);
    const QList<QPair<QString, QVariant>> filtro{{campo, codigo}};
    auto leitura = std::make_shared<TLeituraLookup>();
    const Nesquema::TTabela *tabelaLookup = Ncatalogo::Tabela(lookup->Tabela);
    if (codigoEmpresa > 0 && tabelaLookup && tabelaLookup->Coluna(QStringLiteral("CODIGOEMPRESA"))
        && campo.compare(QLatin1String("CODIGOEMPRESA"), Qt::CaseInsensitive) != 0) {
        try {
            lookup->SetFiltroCampos(QList<QPair<QString, QVariant>>{{QStringLiteral("CODIGOEMPRESA"), codigoEmpresa}}
                                    + filtro);
            std::tie(leitura->Sql, leitura->Valores) = lookup->Leitura(colunas.join(QStringLiteral(", ")));
            leitura->PorEmpresa = true;
            return leitura;
        } catch (const EnErro &) {
            // The module's own statement does not give the column.
        }
    }
    lookup->SetFiltroCampos(filtro);
    std::tie(leitura->Sql, leitura->Valores) = lookup->Leitura(colunas.join(QStringLiteral(", ")));
    return leitura;
}

// Whether a row read passes the filter (each value as the picker's dataset
// holds it); the filter is compiled again when the columns' kinds change.
bool PassaNoFiltro(TLeituraLookup &leitura, const QString &filtroLookup, const TResultadoSQL &r)
{
    if (r.Linhas.isEmpty())
        return false;
    QList<TTipoValorSQL> tipos;
    for (const TColunaSQL &c : r.Colunas)
        tipos << c.Tipo;
    if (!leitura.Filtro || leitura.TiposDoFiltro != tipos) {
        leitura.Filtro = std::make_shared<const TnFiltroCDS>(filtroLookup, [&r](const QString &nome, TnFieldType &tipo) {
            for (qsizetype c = 0; c < r.Colunas.size(); ++c)
                if (r.Colunas.at(c).Nome.compare(nome, Qt::CaseInsensitive) == 0) {
                    tipo = SqlExecucao::TipoDeCampo(r.Colunas.at(c).Tipo);
                    return int(c);
                }
            return -1;
        });
        leitura.TiposDoFiltro = tipos;
    }
    for (const QVariantList &linha : r.Linhas)
        if (leitura.Filtro->Avaliar([&linha](int c) { return linha.at(c); }))
            return true;
    return false;
}

} // namespace

bool Oferece(const QString &classe, const QString &coluna, const QVariant &codigo, qint64 codigoEmpresa,
             const QString &filtro)
{
    const QString filtroLookup = filtro.trimmed();
    QString chave = nDMConexao().NomeConexao() + QLatin1Char('|') + classe + QLatin1Char('|') + coluna
                    + QLatin1Char('|') + filtroLookup + QLatin1Char('|')
                    + (codigoEmpresa > 0 ? QLatin1String("empresa") : QLatin1String("todas"));
    const TnParams &selecao = Selecao().GetParams();
    for (const QString &nome : selecao.Nomes())
        chave += QLatin1Char('|') + nome.toUpper() + QLatin1Char('=') + selecao.Valor(nome).toString();
    TLeiturasLookup &leituras = LeiturasLookup();
    std::shared_ptr<TLeituraLookup> leitura = leituras.Buscar(chave);
    if (!leitura) {
        leitura = MontarLeitura(classe, coluna, codigo, codigoEmpresa, filtroLookup);
        leituras.Guardar(chave, leitura);
    }
    QVariantList valores = leitura->Valores;
    valores.last() = codigo;
    if (leitura->PorEmpresa)
        valores[valores.size() - 2] = codigoEmpresa;
    return filtroLookup.isEmpty() ? TLeitorSQL(leitura->Sql, valores).Proxima()
                                  : PassaNoFiltro(*leitura, filtroLookup, Nutildb::ConsultarSQL(leitura->Sql, valores));
}

} // namespace Nlookup
