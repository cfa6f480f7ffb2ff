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
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TResultadoSQL.h"
#include "TnDMConexao.h"
#include "TnPowerParam.h"

#include <QMutex>
#include <memory>
#include <QSet>

namespace NcadastroParametro {

namespace {

// The company and branch values found, per connection (whose names are never
// reused in the process): found once, a value is not looked up again by any
// panel on that connection; another connection looks it up again.
class TCadastrosConferidos {
public:
    bool Contem(const QString &chave)
    {
        const TnDMConexao *conexao = nDMConexaoAtual();
        QMutexLocker bloqueio(&FTrava);
        return conexao && FChaves.contains(conexao->NomeConexao() + QLatin1Char('|') + chave);
    }
    void Inserir(const QString &chave)
    {
        if (const TnDMConexao *conexao = nDMConexaoAtual()) {
            QMutexLocker bloqueio(&FTrava);
            FChaves.insert(conexao->NomeConexao() + QLatin1Char('|') + chave);
        }
    }

private:
    QMutex FTrava;
    QSet<QString> FChaves;
};

TCadastrosConferidos &CadastrosConferidos()
{
    static TCadastrosConferidos conferidos;
    return conferidos;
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

// One code of any other lookup (a cost centre, a location, an item, a CST...)
// is sought among the rows its lookup offers for it: the lookup module reads
// the row of that code from the database (within the session's selection),
// and the item's lookup filter (the entry's, the restriction and the item's
// handler) must keep it. A code of a numeric entry that is no whole number is
// left to the item's own conversion.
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
    // An instance of the lookup kept for these searches alone (a run over
    // many rows checks the same lookups again and again): its statement reads
    // the code's row anew each time, without opening the module.
    auto *lookup = qobject_cast<TnDMClientDataSet *>(
        Nutilform::CriarDM(e->ClasseLookup, QString(), QStringLiteral("VerificarLookup")));
    if (!lookup)
        throw EnErro(QStringLiteral("Classe não registrada: %1").arg(e->ClasseLookup));
    const QString campo = Nparametros::CampoChave(i, *e);
    auto &item = const_cast<TnPowerParamItem &>(i);
    // A code found once under the same filter is not sought again on that
    // connection (as the companies and branches found).
    const QString filtroLookup = item.CriarFiltroLookup();
    const QString chave = QStringLiteral("LOOKUP|%1|%2|%3|%4|%5")
                              .arg(e->ClasseLookup, filtroLookup, campo)
                              .arg(codigoEmpresa)
                              .arg(texto);
    TCadastrosConferidos &conferidos = CadastrosConferidos();
    if (conferidos.Contem(chave))
        return;
    // The panel's company when the lookup's rows are a company's (its table
    // has the column): the search goes by the key the rows are kept under.
    // Without a filter the rows' key alone tells whether the code is offered;
    // a filter decides over the whole rows, as the picker's does.
    const bool semFiltro = filtroLookup.trimmed().isEmpty();
    const QString colunas = semFiltro ? Nutildb::IdentificadorSQL(campo) : QString();
    const QList<QPair<QString, QVariant>> filtro{{campo, codigo}};
    const Nesquema::TTabela *tabelaLookup = Ncatalogo::Tabela(lookup->Tabela);
    std::pair<QString, QVariantList> leitura;
    if (codigoEmpresa > 0 && tabelaLookup && tabelaLookup->Coluna(QStringLiteral("CODIGOEMPRESA"))
        && campo.compare(QLatin1String("CODIGOEMPRESA"), Qt::CaseInsensitive) != 0) {
        try {
            lookup->SetFiltroCampos(QList<QPair<QString, QVariant>>{{QStringLiteral("CODIGOEMPRESA"), codigoEmpresa}}
                                    + filtro);
            leitura = lookup->Leitura(colunas);
        } catch (const EnErro &) {
            // The module's own statement does not give the column.
        }
    }
    if (leitura.first.isEmpty()) {
        lookup->SetFiltroCampos(filtro);
        leitura = lookup->Leitura(colunas);
    }
    const auto &[sql, valores] = leitura;
    bool achou = false;
    if (semFiltro) {
        achou = !Nutildb::ConsultarSQL(sql, valores).Linhas.isEmpty();
    } else {
        const std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, valores));
        ds->SetFilter(filtroLookup);
        ds->SetFiltered(true);
        achou = ds->Locate(campo, codigo);
    }
    if (achou) {
        conferidos.Inserir(chave);
        return;
    }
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
    TCadastrosConferidos &conferidos = CadastrosConferidos();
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
        const QString chave = entrada + QLatin1Char('|') + QString::number(codigoEmpresa) + QLatin1Char('|')
                              + QString::number(codigo);
        if (conferidos.Contem(chave))
            return true;
        const TResultadoSQL r =
            empresa ? Nutildb::ConsultarSQL(QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE CODIGOEMPRESA = :C"),
                                            {codigo})
            : codigoEmpresa > 0
                ? Nutildb::ConsultarSQL(QStringLiteral("SELECT COUNT(*) FROM ESTAB WHERE CODIGOEMPRESA = :E "
                                                       "AND CODIGOESTAB = :C"),
                                        {codigoEmpresa, codigo})
                : Nutildb::ConsultarSQL(QStringLiteral("SELECT COUNT(*) FROM ESTAB WHERE CODIGOESTAB = :C"), {codigo});
        const bool ok = r.Linhas.at(0).at(0).toLongLong() > 0;
        if (ok)
            conferidos.Inserir(chave);
        return ok;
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
