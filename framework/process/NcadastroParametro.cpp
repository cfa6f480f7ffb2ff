#include "NcadastroParametro.h"

#include "EnErro.h"
#include "EnParam.h"
#include "Nparametros.h"
#include "Nutildb.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TResultadoSQL.h"
#include "TnDMConexao.h"
#include "TnPowerParam.h"

#include <QMutex>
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
void VerificarNoLookup(const TnPowerParamItem &i)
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
    TnDMPtr dm = Nutilform::CriarDMNovo(e->ClasseLookup);
    auto *lookup = qobject_cast<TnDMClientDataSet *>(dm.get());
    if (!lookup)
        throw EnErro(QStringLiteral("Classe não registrada: %1").arg(e->ClasseLookup));
    const QString campo = Nparametros::CampoChave(i, *e);
    lookup->SetFiltroCampos({{campo, codigo}});
    lookup->Abrir();
    TnClientDataSet *ds = lookup->nClientDataSet();
    auto &item = const_cast<TnPowerParamItem &>(i);
    item.AplicarFiltroLookup(ds);
    if (ds->Locate(campo, codigo))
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
    TCadastrosConferidos &conferidos = CadastrosConferidos();
    const QString entrada = i.Dicionario.trimmed().toUpper();
    const bool empresa = entrada == QLatin1String("CODIGOEMPRESA");
    if ((!empresa && entrada != QLatin1String("CODIGOESTAB")) || SemValor(i))
        return;
    qint64 codigoEmpresa = 0;
    if (!empresa)
        for (int k = 0; k < painel.Count(); ++k) {
            const TnPowerParamItem *e = painel.Items(k);
            if (e->Dicionario.trimmed().compare(QLatin1String("CODIGOEMPRESA"), Qt::CaseInsensitive) == 0
                && !e->MultiplaSelecao)
                codigoEmpresa = e->AsString().trimmed().toLongLong();
        }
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
    for (TnPowerParamItem *item : painel.ItensNaOrdem()) {
        const QString entrada = item->Dicionario.trimmed().toUpper();
        if (entrada != QLatin1String("CODIGOEMPRESA") && entrada != QLatin1String("CODIGOESTAB"))
            VerificarNoLookup(*item);
    }
}

} // namespace NcadastroParametro
