/*
 * Decides whether a date range falls inside the logged-in user's posting window. Each check first
 * asks Ndireito::TemDireito for the relevant right and allows everything when the user holds it.
 * Otherwise it reads the company's two window dates from CFGEMPRESAPAT or CFGEMPRESACTB and hands
 * them, with the range, to ForaDaJanela, which returns empty text or the refusal from TextoRecusa.
 * Resultado turns a non-empty refusal into ErroServico when asked. ValidarAcaoUsuarioPat applies
 * the asset check to one date field and raises EnField.
 */
#include "TnDMControleUsuario.h"

#include "EnField.h"
#include "ErroServico.h"
#include "Ndireito.h"
#include "NinstanciaServico.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TnClientDataSet.h"
#include "TnField.h"

namespace {

// The refusal of a range outside the window (inicio, fim); invalid bounds do not limit.
QString ForaDaJanela(const QDate &inicio, const QDate &fim, const QDate &dataInicial, const QDate &dataFinal)
{
    // A one-sided range uses its only bound for both ends. For example, an invalid start with an
    // end of 10/03 checks 10/03 against both sides.
    const QDate primeiro = dataInicial.isValid() ? dataInicial : dataFinal;
    const QDate ultimo = dataFinal.isValid() ? dataFinal : dataInicial;
    // With a window starting 01/02, the range 15/01..20/02 is refused because 15/01 comes before
    // it. A range with both dates invalid is refused whenever the window has a start.
    const bool antes = inicio.isValid() && (!primeiro.isValid() || primeiro < inicio);
    // The upper side mirrors the lower one: with a window ending 31/03, a range up to 05/04 is
    // refused.
    const bool depois = fim.isValid() && (!ultimo.isValid() || ultimo > fim);
    return antes || depois ? TnDMControleUsuario::TextoRecusa(inicio, fim) : QString();
}

// The table is one of two fixed names, never outside text.
QString Verificar(const QString &tabela, const QString &direito, int codigoEmpresa, const QDate &dataInicial,
                  const QDate &dataFinal)
{
    // The right is checked before any query, so users who hold it never read the table.
    if (Ndireito::TemDireito(direito))
        return QString();
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT DATAINICIALLCTOUSU, DATAFINALLCTOUSU FROM %1 WHERE CODIGOEMPRESA = :CODIGOEMPRESA")
            .arg(tabela),
        QVariantList{codigoEmpresa});
    // A company with no settings row has no window, so the range is allowed.
    if (r.Linhas.isEmpty())
        return QString();
    // NULL columns become invalid dates, and an invalid date does not limit its side, so a row
    // with both dates NULL allows any range.
    return ForaDaJanela(r.Linhas.at(0).at(0).toDate(), r.Linhas.at(0).at(1).toDate(), dataInicial, dataFinal);
}

QString Resultado(const QString &texto, bool levantar)
{
    // Empty text is never raised, so levantar matters only for a refusal.
    if (levantar && !texto.isEmpty())
        throw ErroServico(texto);
    return texto;
}

} // namespace

QString TnDMControleUsuario::TextoRecusa(const QDate &inicio, const QDate &fim)
{
    return QStringLiteral("Período informado fora do período liberado para lançamentos do usuário (%1 a %2).")
        .arg(Nutil::FormatarData(inicio), Nutil::FormatarData(fim));
}

// The unnamed second parameter is the branch and is not used, since the window belongs to the
// company.
QString TnDMControleUsuario::VerificarLimiteUsuarioLctoPat(int codigoEmpresa, int, const QDate &dataInicial,
                                                           const QDate &dataFinal, bool levantar)
{
    return Resultado(Verificar(QStringLiteral("CFGEMPRESAPAT"), QStringLiteral("DireitoLctoPat"), codigoEmpresa,
                               dataInicial, dataFinal),
                     levantar);
}

// Same decision as the company form but without a query, and it has no option to raise the
// refusal.
QString TnDMControleUsuario::VerificarLimiteUsuarioLctoPat(const QDate &inicioJanela, const QDate &fimJanela,
                                                           const QDate &dataInicial, const QDate &dataFinal)
{
    return Ndireito::TemDireito(QStringLiteral("DireitoLctoPat"))
               ? QString()
               : ForaDaJanela(inicioJanela, fimJanela, dataInicial, dataFinal);
}

QString TnDMControleUsuario::VerificarLimiteUsuarioCtb(int codigoEmpresa, int, const QDate &dataInicial,
                                                       const QDate &dataFinal, bool levantar)
{
    return Resultado(Verificar(QStringLiteral("CFGEMPRESACTB"), QStringLiteral("DireitoLctoCtb"), codigoEmpresa,
                               dataInicial, dataFinal),
                     levantar);
}

void TnDMControleUsuario::ValidarAcaoUsuarioPat(const TnClientDataSet &dataSet, const QString &nomeCampoData)
{
    const TnField *campo = dataSet.FieldByName(nomeCampoData);
    // A NULL or invalid date has nothing to check, so the row passes.
    const QDate data = campo->IsNull() ? QDate() : campo->AsDate();
    if (!data.isValid())
        return;
    // The single date is passed as both ends, so it must lie inside the window. The company comes
    // from the current row's CODIGOEMPRESA.
    const QString texto = VerificarLimiteUsuarioLctoPat(dataSet.FieldByName(QStringLiteral("CODIGOEMPRESA"))->AsInteger(),
                                                        0, data, data);
    // EnField carries the field name, so the refusal is tied to that date field.
    if (!texto.isEmpty())
        throw EnField(nomeCampoData, texto);
}

TnDMControleUsuario &ControleUsuario()
{
    return NinstanciaServico::Instancia<TnDMControleUsuario>();
}
