/*
 * Reads companies and their branches into client datasets, filtered by inclusion texts that
 * Nutilinclusao::FilterInterval turns into SQL conditions, and builds header texts from the row a
 * dataset stands on. GerarDataPeriodo lays a period out as one row per month. The classification
 * helpers share LargurasMascara and Completar: a mask gives a width per level, and texts are split
 * at '.' and left-padded with zeros to those widths. SetarFocoColunaGrid moves a grid's current
 * column among the columns it shows and then calls the grid's change handler.
 */
#include "Kxsfuncoes_u.h"

#include "EnErro.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnField.h"

#include <QRegularExpression>

namespace {

// Shared by CriarListaEmpresaEstab and CriarListaEstabAtiva; CODIGOESTAB <> 0 keeps branch 0 out
// of every list, and somenteAtivos adds the ATIVO = '1' condition.
std::unique_ptr<TnClientDataSet> ListaEstab(const QString &empresas, const QString &estabs, bool somenteAtivos)
{
    // The conditions are built of generated literals only (FilterInterval parses
    // the texts into typed codes and ranges).
    const QString sql = QStringLiteral("SELECT E.CODIGOEMPRESA, E.NOMEEMPRESA, S.CODIGOESTAB, S.APELIDOESTAB "
                                       "FROM EMPRESA E JOIN ESTAB S ON S.CODIGOEMPRESA = E.CODIGOEMPRESA "
                                       "WHERE S.CODIGOESTAB <> 0")
                        + Nutilinclusao::FilterInterval(QStringLiteral("E.CODIGOEMPRESA"), empresas)
                        + Nutilinclusao::FilterInterval(QStringLiteral("S.CODIGOESTAB"), estabs)
                        + (somenteAtivos ? QStringLiteral(" AND S.ATIVO = '1'") : QString())
                        + QStringLiteral(" ORDER BY E.CODIGOEMPRESA, S.CODIGOESTAB");
    const TResultadoSQL r = Nutildb::ConsultarSQL(sql);
    auto ds = std::make_unique<TnClientDataSet>();
    ds->AddField(QStringLiteral("CodigoEmpresa"), ftLargeint);
    ds->AddField(QStringLiteral("NomeEmpresa"), ftString, 100);
    ds->AddField(QStringLiteral("CODIGOESTAB"), ftLargeint);
    ds->AddField(QStringLiteral("APELIDOESTAB"), ftString, 30);
    ds->IniciarCarga();
    // Columns are read by position in SELECT order, so the SELECT and the AddField calls must
    // change together.
    for (const QVariantList &l : r.Linhas)
        ds->CarregarLinha({l.at(0).toLongLong(), l.at(1).toString().trimmed(), l.at(2).toLongLong(),
                           l.at(3).toString().trimmed()});
    ds->FinalizarCarga();
    return ds;
}

} // namespace

namespace Kxsfuncoes_u {

// The bool parameter is unnamed and never read.
std::unique_ptr<TnClientDataSet> CriarListaEmpresa(const QString &empresas, bool)
{
    // WHERE 1 = 1 gives the filter's appended conditions a WHERE clause to follow even when the
    // company text adds none.
    const QString sql = QStringLiteral("SELECT CODIGOEMPRESA, NOMEEMPRESA FROM EMPRESA WHERE 1 = 1")
                        + Nutilinclusao::FilterInterval(QStringLiteral("CODIGOEMPRESA"), empresas)
                        + QStringLiteral(" ORDER BY CODIGOEMPRESA");
    const TResultadoSQL r = Nutildb::ConsultarSQL(sql);
    auto ds = std::make_unique<TnClientDataSet>();
    ds->AddField(QStringLiteral("CodigoEmpresa"), ftLargeint);
    ds->AddField(QStringLiteral("NomeEmpresa"), ftString, 100);
    ds->IniciarCarga();
    for (const QVariantList &l : r.Linhas)
        ds->CarregarLinha({l.at(0).toLongLong(), l.at(1).toString().trimmed()});
    ds->FinalizarCarga();
    return ds;
}

std::unique_ptr<TnClientDataSet> CriarListaEmpresaEstab(const QString &empresas, const QString &estabs)
{
    return ListaEstab(empresas, estabs, false);
}

std::unique_ptr<TnClientDataSet> CriarListaEstabAtiva(const QString &empresas, const QString &estabs)
{
    return ListaEstab(empresas, estabs, true);
}

QString CriarTextoItemEmpresa(const TnClientDataSet &lista)
{
    return QStringLiteral("Empresa: %1 - %2")
        .arg(lista.FieldByName(QStringLiteral("CodigoEmpresa"))->AsString(),
             lista.FieldByName(QStringLiteral("NomeEmpresa"))->AsString());
}

// Needs a dataset with the branch columns, as ListaEstab builds; the company part comes from
// CriarTextoItemEmpresa.
QString CriarTextoItemEstab(const TnClientDataSet &lista, bool)
{
    return CriarTextoItemEmpresa(lista)
           + QStringLiteral(" / Estabelecimento: %1 - %2")
                 .arg(lista.FieldByName(QStringLiteral("CODIGOESTAB"))->AsString(),
                      lista.FieldByName(QStringLiteral("APELIDOESTAB"))->AsString());
}

std::unique_ptr<TnClientDataSet> GerarDataPeriodo(const QDate &inicio, const QDate &fim, int tipo)
{
    if (tipo != 3)
        throw EnErro(QStringLiteral("Tipo de período não suportado: %1").arg(tipo));
    auto ds = std::make_unique<TnClientDataSet>();
    ds->AddField(QStringLiteral("PERIODO"), ftString, 7);
    ds->AddField(QStringLiteral("DATAINICIAL"), ftDate);
    ds->AddField(QStringLiteral("DATAFINAL"), ftDate);
    ds->IniciarCarga();
    // An invalid or zero date on either side yields the dataset with its fields and no rows.
    if (inicio.isValid() && fim.isValid() && !Nutil::EhDataZero(inicio) && !Nutil::EhDataZero(fim)) {
        // Starting at the first day of inicio's month includes that month even when inicio falls
        // mid-month; each month's first day is compared with fim, so a fim on any day of a month
        // includes it and a fim before inicio's month gives no rows.
        for (QDate m = Nutil::StartOfTheMonth(inicio); m <= fim; m = m.addMonths(1))
            ds->CarregarLinha({Nutil::FormatarMesAno(m), m, Nutil::EndOfTheMonth(m)});
    }
    ds->FinalizarCarga();
    return ds;
}

// ---- Classifications ----------------------------------------------------------------

namespace {

// "9.99.999" gives [1, 2, 3]; an empty level, as in "9..9", gives a width of 0.
QList<int> LargurasMascara(const QString &mascara)
{
    QList<int> r;
    for (const QString &nivel : mascara.split(QLatin1Char('.')))
        r << int(nivel.size());
    return r;
}

// Left-pads with zeros up to largura: ("3", 3) gives "003"; a level as long or longer is returned
// unchanged.
QString Completar(const QString &nivel, int largura)
{
    return nivel.size() < largura ? QString(largura - nivel.size(), QLatin1Char('0')) + nivel : nivel;
}

} // namespace

bool ValidarMascaraPlanoContas(const QString &mascara)
{
    static const QRegularExpression re(QStringLiteral("^9+(\\.9+)*$"));
    return re.match(mascara).hasMatch();
}

QString FormatarClassificacao(const QString &mascara, const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || mascara.trimmed().isEmpty())
        return t;
    const QList<int> larguras = LargurasMascara(mascara.trimmed());
    QStringList niveis;
    // Text with dots is taken as typed levels; empty levels between dots are dropped, so "1..3"
    // gives two levels.
    if (t.contains(QLatin1Char('.'))) {
        niveis = t.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    } else {
        // Digits alone: cut by the widths of the mask; what is left over is one
        // further level.
        qsizetype pos = 0;
        for (int largura : larguras) {
            if (pos >= t.size())
                break;
            niveis << t.mid(pos, largura);
            pos += largura;
        }
        // With mask "9.99.999", "1010031" gives levels 1, 01, 003 and a fourth level 1, which the
        // padding below leaves as it is.
        if (pos < t.size())
            niveis << t.mid(pos);
    }
    for (qsizetype i = 0; i < niveis.size() && i < larguras.size(); ++i)
        niveis[i] = Completar(niveis.at(i), larguras.at(i));
    return niveis.join(QLatin1Char('.'));
}

QString ControlarDigitoClassificacao(int tecla, const QString &texto, const QString &mascara)
{
    QString t;
    // Keeps digits, turns both '.' and ',' into '.', and drops every other character.
    for (QChar c : texto)
        if (c.isDigit())
            t += c;
        else if (c == QLatin1Char('.') || c == QLatin1Char(','))
            t += QLatin1Char('.');
    if (mascara.trimmed().isEmpty())
        return t;
    const QList<int> larguras = LargurasMascara(mascara.trimmed());
    // The four key codes that count as a separator key; only with one of them does a trailing '.'
    // pad the level it closes.
    const bool separador = tecla == 110 || tecla == 188 || tecla == 190 || tecla == 194;
    const bool abreNivel = t.endsWith(QLatin1Char('.'));
    QStringList niveis = t.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // A text with no digits, such as ".", gives the empty text.
    if (niveis.isEmpty())
        return QString();
    // Every closed level takes its width; the open (last) one spills over.
    for (qsizetype i = 0; i < niveis.size(); ++i) {
        const bool ultimo = i == niveis.size() - 1;
        if (i >= larguras.size())
            break;
        // Closed levels are always padded; the last one only when the key was a separator and the
        // text ends with '.'. With "9.99.999", "1.1." after a separator key gives levels 1 and 01.
        if (!ultimo || (abreNivel && separador))
            niveis[i] = Completar(niveis.at(i), larguras.at(i));
        // A level wider than its width moves the excess into the next level, or appends it as a
        // new level; niveis.size() is re-read each pass, so an appended level is checked too:
        // "1.123" gives "1.12.3". The mask's last level keeps its excess.
        if (niveis.at(i).size() > larguras.at(i) && i + 1 < larguras.size()) {
            const QString resto = niveis.at(i).mid(larguras.at(i));
            niveis[i] = niveis.at(i).left(larguras.at(i));
            if (ultimo)
                niveis << resto;
            else
                niveis[i + 1] = resto + niveis.at(i + 1);
        }
    }
    QString r = niveis.join(QLatin1Char('.'));
    const qsizetype n = niveis.size();
    const bool haProximo = n < larguras.size();
    // A '.' is added when the mask has a further level and either the text ended with '.' or a
    // non-separator key filled the last level: "1" gives "1.", "1.1" stays "1.1", "1.12" gives
    // "1.12.".
    if (haProximo && (abreNivel || (!separador && niveis.last().size() >= larguras.at(n - 1))))
        r += QLatin1Char('.');
    return r;
}

QString RetirarUltimoNivelClassificacao(const QString &classificacao)
{
    const QString t = classificacao.trimmed();
    const qsizetype p = t.lastIndexOf(QLatin1Char('.'));
    return p < 0 ? QString() : t.left(p);
}

int QtdNiveis(const QString &classificacao)
{
    // Empty parts are skipped, so "1..3" counts 2 levels and the empty text 0.
    return int(classificacao.split(QLatin1Char('.'), Qt::SkipEmptyParts).size());
}

void SetarFocoColunaGrid(TnModeloGrid &grid, const QString &coluna, bool avancar)
{
    if (!grid.DataSet)
        return;
    // The columns as the grid shows them: its own list, or the visible fields.
    QList<const TnField *> campos;
    // Names in Colunas that the dataset lacks are skipped; with no Colunas, the visible fields in
    // dataset order are used.
    if (!grid.Colunas.isEmpty()) {
        for (const QString &c : grid.Colunas)
            if (const TnField *f = grid.DataSet->FindField(c))
                campos << f;
    } else {
        for (int i = 0; i < grid.DataSet->FieldCount(); ++i)
            if (grid.DataSet->Fields(i)->Visible)
                campos << grid.DataSet->Fields(i);
    }
    QStringList colunas;
    qsizetype atual = -1;
    for (const TnField *f : std::as_const(campos)) {
        if (f->FieldName().compare(coluna, Qt::CaseInsensitive) == 0)
            atual = colunas.size();
        colunas << f->FieldName();
    }
    if (atual < 0)
        return;
    // qBound clamps the step to the list's ends, so advancing from the last column stays there;
    // AoMudarColunaAtual is called whenever coluna was found, even at an end.
    grid.ColunaAtual = colunas.at(qBound<qsizetype>(0, atual + (avancar ? 1 : -1), colunas.size() - 1));
    if (grid.AoMudarColunaAtual)
        grid.AoMudarColunaAtual();
}

} // namespace Kxsfuncoes_u
