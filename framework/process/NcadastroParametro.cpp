#include "NcadastroParametro.h"

#include "EnErro.h"
#include "EnParam.h"
#include "Ncatalogo.h"
#include "Nesquema.h"
#include "Nparametros.h"
#include "Nutildb.h"
#include "NutilCDS.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TnFiltroCDS.h"
#include "TnDMClientDataSet.h"
#include "TLeitorSQL.h"
#include "TResultadoSQL.h"
#include "TnDMConexao.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"

#include <QHash>
#include <QMutex>
#include <memory>
#include <tuple>

namespace NcadastroParametro {

namespace {

// What seeks a lookup's code on a connection: the statement that reads the
// code's row, built by the lookup module once (its own statement or table, the
// session's selection, the panel's company when the rows are a company's) and
// bound to each run's codes again (the connection keeps it prepared), and the
// item's filter compiled over the columns it reads. Codes themselves are never
// kept: each run seeks them afresh.
struct TLeituraLookup {
    QString Sql;
    QVariantList Valores;   // the panel's company (when bound) and the code last
    bool PorEmpresa = false;
    std::shared_ptr<const TnFiltroCDS> Filtro;
    QList<TTipoValorSQL> TiposDoFiltro;   // the kinds of the columns it was compiled over
};

// Per connection (whose names are never reused in the process), lookup class,
// key column, filter, panel company or none, and the session's selection the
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

} // namespace

// A multiple selection holds codes and ranges between ";": separators alone are no value.
bool SemValor(const TnPowerParamItem &i)
{
    if (i.Vazio())
        return true;
    if (!i.MultiplaSelecao)
        return false;
    for (const QChar c : i.AsString())
        if (c != QLatin1Char(';') && !c.isSpace())
            return false;
    return true;
}

QString Nome(const TnPowerParamItem &i)
{
    return i.Caption.isEmpty() ? i.Alias() : i.Caption;
}

namespace {

// The panel's one company (its single company item); 0 when it names none.
qint64 EmpresaDoPainel(const TnPowerParam &painel)
{
    qint64 codigoEmpresa = 0;
    for (int k = 0; k < painel.Count(); ++k) {
        const TnPowerParamItem *e = painel.Items(k);
        if (e->Dicionario.trimmed().compare(QLatin1String("CODIGOEMPRESA"), Qt::CaseInsensitive) == 0
            && !e->MultiplaSelecao)
            codigoEmpresa = e->AsString().trimmed().toLongLong();
    }
    return codigoEmpresa;
}

bool EntradaNumerica(const TnEntradaDicionario &e)
{
    return e.Tipo == ftSmallint || e.Tipo == ftInteger || e.Tipo == ftLargeint;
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
// (within the session's selection, and the panel's company when its table has
// the column): the key column, and the columns the filter reads.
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

// Whether a row read passes the item's filter (each value as the picker's
// dataset holds it); the filter is compiled again when the columns' kinds change.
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

// One code of any other lookup (a cost centre, a location, an item, a CST...)
// is sought among the rows its lookup offers for it, on every run: the
// lookup's statement reads the row of that code from the database, and the
// item's lookup filter (the entry's, the restriction and the item's handler)
// must keep it. A code of a numeric entry that is no whole number is left to
// the item's own conversion.
void VerificarNoLookup(const TnPowerParamItem &i, qint64 codigoEmpresa)
{
    const TnEntradaDicionario *e = Nparametros::EntradaLookup(i);
    if (!e || i.MultiplaSelecao || SemValor(i))
        return;
    const QString texto = i.AsString().trimmed();
    QVariant codigo = texto;
    if (EntradaNumerica(*e)) {
        bool ok = false;
        codigo = texto.toLongLong(&ok);
        if (!ok)
            return;
    }
    const QString campo = Nparametros::CampoChave(i, *e);
    auto &item = const_cast<TnPowerParamItem &>(i);
    const QString filtroLookup = item.CriarFiltroLookup().trimmed();
    QString chave = nDMConexao().NomeConexao() + QLatin1Char('|') + e->ClasseLookup + QLatin1Char('|') + campo
                    + QLatin1Char('|') + filtroLookup + QLatin1Char('|')
                    + (codigoEmpresa > 0 ? QLatin1String("empresa") : QLatin1String("todas"));
    const TnParams &selecao = Selecao().GetParams();
    for (const QString &nome : selecao.Nomes())
        chave += QLatin1Char('|') + nome.toUpper() + QLatin1Char('=') + selecao.Valor(nome).toString();
    TLeiturasLookup &leituras = LeiturasLookup();
    std::shared_ptr<TLeituraLookup> leitura = leituras.Buscar(chave);
    if (!leitura) {
        leitura = MontarLeitura(e->ClasseLookup, campo, codigo, codigoEmpresa, filtroLookup);
        leituras.Guardar(chave, leitura);
    }
    QVariantList valores = leitura->Valores;
    valores.last() = codigo;
    if (leitura->PorEmpresa)
        valores[valores.size() - 2] = codigoEmpresa;
    if (filtroLookup.isEmpty() ? TLeitorSQL(leitura->Sql, valores).Proxima()
                               : PassaNoFiltro(*leitura, filtroLookup, Nutildb::ConsultarSQL(leitura->Sql, valores)))
        return;
    const QString tabela = e->Rotulo.isEmpty() ? e->Nome : e->Rotulo;
    const QString nome = i.CaptionMostrado().isEmpty() ? i.Alias() : i.CaptionMostrado();
    throw EnForaDoLookup(i.Alias(),
                  QStringLiteral("O parâmetro \"%1\" não indica um código válido de %2: %3").arg(nome, tabela, texto),
                  &item);
}

} // namespace

// A company or branch item (by its dictionary entry) with a value must name
// what exists: a whole number of a company, or of a branch of the panel's
// company (of any company when the panel has none). A selection of several
// (codes and ranges between ";") must name existing ones with each single code;
// a range ("1..999") takes what exists within it and is not looked up; what is
// neither a code nor a range is left to the selection's own parse.
void VerificarItem(const TnPowerParam &painel, const TnPowerParamItem &i)
{
    const QString entrada = i.Dicionario.trimmed().toUpper();
    const bool empresa = entrada == QLatin1String("CODIGOEMPRESA");
    if ((!empresa && entrada != QLatin1String("CODIGOESTAB")) || SemValor(i))
        return;
    const qint64 codigoEmpresa = empresa ? 0 : EmpresaDoPainel(painel);
    const auto recusar = [&](const QString &texto) {
        throw EnParam(i.Alias(),
                      (empresa ? QStringLiteral("O parâmetro \"%1\" não indica uma empresa cadastrada: %2")
                               : QStringLiteral("O parâmetro \"%1\" não indica um estabelecimento cadastrado: %2"))
                          .arg(Nome(i), texto),
                      const_cast<TnPowerParamItem *>(&i));
    };
    const auto existe = [&](qint64 codigo) {
        return empresa ? TLeitorSQL(QStringLiteral("SELECT CODIGOEMPRESA FROM EMPRESA WHERE CODIGOEMPRESA = :C"),
                                    {codigo})
                             .Proxima()
               : codigoEmpresa > 0
                   ? TLeitorSQL(QStringLiteral("SELECT CODIGOESTAB FROM ESTAB WHERE CODIGOEMPRESA = :E "
                                               "AND CODIGOESTAB = :C"),
                                {codigoEmpresa, codigo})
                         .Proxima()
                   : TLeitorSQL(QStringLiteral("SELECT CODIGOESTAB FROM ESTAB WHERE CODIGOESTAB = :C"), {codigo})
                         .Proxima();
    };
    const QString texto = i.AsString().trimmed();
    if (!i.MultiplaSelecao) {
        bool ok = false;
        const qint64 codigo = texto.toLongLong(&ok);
        if (!ok || !existe(codigo))
            recusar(texto);
        return;
    }
    for (const QString &parte : texto.split(QLatin1Char(';'))) {
        bool ok = false;
        const qint64 codigo = parte.trimmed().toLongLong(&ok);
        if (ok && !existe(codigo))
            recusar(parte.trimmed());
    }
}

void Verificar(const TnPowerParam &painel)
{
    for (TnPowerParamItem *item : painel.ItensNaOrdem())
        VerificarItem(painel, *item);
}

void VerificarLookups(const TnPowerParam &painel)
{
    const qint64 codigoEmpresa = EmpresaDoPainel(painel);
    for (TnPowerParamItem *item : painel.ItensNaOrdem()) {
        const QString entrada = item->Dicionario.trimmed().toUpper();
        if (entrada != QLatin1String("CODIGOEMPRESA") && entrada != QLatin1String("CODIGOESTAB"))
            VerificarNoLookup(*item, codigoEmpresa);
    }
}

} // namespace NcadastroParametro
