#include "NcadastroParametro.h"

#include "EnErro.h"
#include "EnParam.h"
#include "Nlookup.h"
#include "Nparametros.h"
#include "Nutildicionario.h"
#include "TLeitorSQL.h"
#include "TnPowerParam.h"

namespace NcadastroParametro {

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
    if (Nlookup::Oferece(e->ClasseLookup, campo, codigo, codigoEmpresa, item.CriarFiltroLookup()))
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
