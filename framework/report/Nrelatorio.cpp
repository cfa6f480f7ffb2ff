#include "Nrelatorio.h"

#include "EnErro.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutilarquivo.h"
#include "TnClientDataSet.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

QList<TnField *> Visiveis(TnClientDataSet *cds)
{
    QList<TnField *> r;
    for (int i = 0; i < cds->FieldCount(); ++i)
        if (cds->Fields(i)->Visible)
            r << cds->Fields(i);
    return r;
}

QString ValorCSV(const QString &s)
{
    if (!s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n'))
        && !s.contains(QLatin1Char('\r')))
        return s;
    QString q = s;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The text shown of a field; a text field's value that a spreadsheet would take
// for a formula (it begins with '=', '+', '-' or '@') gets a leading apostrophe.
// Numbers and dates keep their format, negatives included.
QString Neutralizado(const TnField *f)
{
    const QString texto = f->DisplayText();
    const bool campoTexto = f->DataType() == ftString || f->DataType() == ftMemo;
    return campoTexto ? Nrelatorio::NeutralizarFormula(texto) : texto;
}

// Walks the visible rows from the first, then puts the cursor back.
template <typename F>
void PercorrerLinhas(TnClientDataSet *cds, F &&porLinha)
{
    const TnBookmark marca = cds->GetBookmark();
    cds->DisableControls();
    try {
        for (cds->First(); !cds->Eof(); cds->Next())
            porLinha();
    } catch (...) {
        if (marca != 0 && cds->BookmarkValid(marca))
            cds->GotoBookmark(marca);
        cds->EnableControls();
        throw;
    }
    if (marca != 0 && cds->BookmarkValid(marca))
        cds->GotoBookmark(marca);
    cds->EnableControls();
}

void ExigirDataSet(TnClientDataSet *cds)
{
    if (!cds || !cds->Active())
        throw EnErro(QStringLiteral("O relatório não tem dados abertos."));
}

// The report's columns: those it names (a name the dataset lacks raises), else
// the visible fields.
QList<TnField *> Colunas(const TnRelatorio &r)
{
    ExigirDataSet(r.DataSet);
    if (r.Colunas.isEmpty())
        return Visiveis(r.DataSet);
    QList<TnField *> campos;
    for (const QString &nome : r.Colunas)
        campos << r.DataSet->FieldByName(nome);
    return campos;
}

QStringList Csv(TnClientDataSet *cds, const QList<TnField *> &campos)
{
    QStringList linhas;
    QStringList textos;
    for (TnField *f : campos)
        textos << ValorCSV(f->DisplayLabel());
    linhas << textos.join(QLatin1Char(';'));
    PercorrerLinhas(cds, [&] {
        textos.clear();
        for (TnField *f : campos)
            textos << ValorCSV(Neutralizado(f));
        linhas << textos.join(QLatin1Char(';'));
    });
    return linhas;
}

QString GravarCsv(const QStringList &linhas, const QString &nomeArquivo)
{
    QString nome = nomeArquivo;
    bool webExe = Nmodos::EhHttpExe();
    Nutilarquivo::GravarConteudoEmArquivo(linhas, nome, webExe, QStringLiteral(".csv"));
    return nome + QStringLiteral(".csv");
}

} // namespace

namespace Nrelatorio {

QString NeutralizarFormula(const QString &texto)
{
    if (!texto.isEmpty() && QStringLiteral("=+-@").contains(texto.at(0)))
        return QLatin1Char('\'') + texto;
    return texto;
}

bool Numerico(const TnField *f)
{
    switch (f->DataType()) {
    case ftSmallint: case ftInteger: case ftLargeint: case ftFloat: case ftBCD:
        return true;
    default:
        return false;
    }
}

QString TextoTotal(const TnField *f, double valor)
{
    if (!f->DisplayFormat.isEmpty())
        return Nutil::FormatFloat(f->DisplayFormat, valor);
    if (f->DataType() == ftFloat || f->DataType() == ftBCD)
        return Nutil::FormatFloat(QStringLiteral("#,##0.00"), valor);
    return Nutil::FloatToStr(valor);
}

QStringList CamposVisiveis(TnClientDataSet *cds)
{
    QStringList r;
    for (TnField *f : Visiveis(cds))
        r << f->FieldName();
    return r;
}

QStringList LinhasCSV(TnClientDataSet *cds)
{
    ExigirDataSet(cds);
    return Csv(cds, Visiveis(cds));
}

QStringList LinhasCSV(const TnRelatorio &relatorio)
{
    return Csv(relatorio.DataSet, Colunas(relatorio));
}

QString ExportarCSV(TnClientDataSet *cds, const QString &nomeArquivo)
{
    return GravarCsv(LinhasCSV(cds), nomeArquivo);
}

QString ExportarCSV(const TnRelatorio &relatorio, const QString &nomeArquivo)
{
    return GravarCsv(LinhasCSV(relatorio), nomeArquivo);
}

QList<TnLinhaRelatorio> MontarLinhas(const TnRelatorio &r)
{
    TnClientDataSet *cds = r.DataSet;
    const QList<TnField *> campos = Colunas(r);
    TnField *grupo = r.CampoGrupo.isEmpty() ? nullptr : cds->FieldByName(r.CampoGrupo);
    QList<int> somados;   // column positions of the total fields
    for (const QString &nome : r.CamposTotal) {
        TnField *f = cds->FieldByName(nome);
        const int pos = int(campos.indexOf(f));
        if (pos >= 0 && !somados.contains(pos))
            somados << pos;
    }
    const bool totais = !somados.isEmpty();
    QList<double> somaGrupo(campos.size(), 0.0), somaGeral(campos.size(), 0.0);

    QList<TnLinhaRelatorio> linhas;
    auto linhaTotal = [&](const QString &rotulo, QList<double> &somas) {
        TnLinhaRelatorio l;
        l.Tipo = tlrTotal;
        for (int i = 0; i < campos.size(); ++i)
            l.Textos << (somados.contains(i) ? TextoTotal(campos[i], somas[i]) : QString());
        // The label takes the first column that holds no total.
        for (int i = 0; i < campos.size(); ++i)
            if (!somados.contains(i)) {
                l.Textos[i] = rotulo;
                break;
            }
        linhas << l;
        std::fill(somas.begin(), somas.end(), 0.0);
    };

    bool primeiro = true;
    QVariant valorGrupo;
    QString textoGrupo;
    PercorrerLinhas(cds, [&] {
        const TnTipoLinhaRelatorio tipo = r.TipoLinha ? r.TipoLinha(cds) : tlrDetalhe;
        if (grupo && tipo == tlrDetalhe && (primeiro || grupo->Value() != valorGrupo)) {
            if (!primeiro && totais)
                linhaTotal(QStringLiteral("Total ") + textoGrupo, somaGrupo);
            primeiro = false;
            valorGrupo = grupo->Value();
            textoGrupo = grupo->DisplayText();
            linhas << TnLinhaRelatorio{tlrTitulo, {grupo->DisplayLabel() + QStringLiteral(": ") + textoGrupo}};
        }
        TnLinhaRelatorio l;
        l.Tipo = tipo;
        for (TnField *f : campos)
            l.Textos << f->DisplayText();
        linhas << l;
        if (tipo == tlrDetalhe)
            for (int pos : somados) {
                somaGrupo[pos] += campos[pos]->AsFloat();
                somaGeral[pos] += campos[pos]->AsFloat();
            }
    });
    if (totais) {
        if (grupo && !primeiro)
            linhaTotal(QStringLiteral("Total ") + textoGrupo, somaGrupo);
        linhaTotal(QStringLiteral("Total Geral"), somaGeral);
    }
    return linhas;
}

int ImprimirPDF(const TnRelatorio &r, const QString &arquivo)
{
    const QList<TnLinhaRelatorio> linhas = MontarLinhas(r);
    const QList<TnField *> campos = Colunas(r);
    QList<bool> aDireita;
    for (TnField *f : campos)
        aDireita << Numerico(f);

    {   // QPdfWriter reports no error of its own: check the file can be written first.
        QFile teste(arquivo);
        if (!teste.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EnErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, teste.errorString()));
    }

    QPdfWriter pdf(arquivo);
    pdf.setResolution(72);   // one unit a point
    pdf.setTitle(r.Titulo.isEmpty() ? r.Nome : r.Titulo);
    pdf.setCreator(QStringLiteral("Vexa"));

    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSizeF(7.5);
    QFont negrito = fonte;
    negrito.setBold(true);
    QFont fonteTitulo = negrito;
    fonteTitulo.setPointSizeF(12);
    const QFontMetricsF fm(negrito, &pdf);
    const double folga = 6;

    // Natural column widths: the widest of the label and the texts, capped.
    QList<double> larguras;
    for (int i = 0; i < campos.size(); ++i)
        larguras << fm.horizontalAdvance(campos[i]->DisplayLabel()) + folga;
    for (const TnLinhaRelatorio &l : linhas)
        if (l.Textos.size() == campos.size())
            for (int i = 0; i < campos.size(); ++i)
                larguras[i] = std::max(larguras[i], std::min(fm.horizontalAdvance(l.Textos[i]) + folga, 260.0));
    double total = 0;
    for (double w : larguras)
        total += w;

    const QPageLayout retrato(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(28, 28, 28, 28),
                              QPageLayout::Point);
    const double larguraRetrato = retrato.paintRect(QPageLayout::Point).width();
    pdf.setPageLayout(retrato);
    if (total > larguraRetrato)
        pdf.setPageOrientation(QPageLayout::Landscape);
    const QRectF area(QPointF(0, 0), pdf.pageLayout().paintRect(QPageLayout::Point).size());
    if (total > area.width())
        for (double &w : larguras)
            w *= area.width() / total;

    const double alturaLinha = fm.height() + 3;
    const double alturaRodape = alturaLinha + 4;

    QPainter p;
    if (!p.begin(&pdf))
        throw EnErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));

    // Pages: the heading (title and parameters) on the first one, the labels on each.
    const double alturaCabecalho = 22 + alturaLinha * (r.Parametros.size() + 1);
    QList<int> inicioPagina{0};
    {
        double y = alturaCabecalho + alturaLinha;
        for (int i = 0; i < linhas.size(); ++i) {
            if (y + alturaLinha > area.height() - alturaRodape && i > inicioPagina.last()) {
                inicioPagina << i;
                y = alturaLinha;
            }
            y += alturaLinha;
        }
    }
    const int paginas = int(inicioPagina.size());

    auto texto = [&](double x, double y, double w, const QString &s, bool direita) {
        const QRectF ret(x + folga / 2, y, w - folga, alturaLinha);
        // The column was measured in fractions of a point: a text that fits is
        // not cut by the whole points the elision counts in.
        p.drawText(ret, Qt::AlignVCenter | (direita ? Qt::AlignRight : Qt::AlignLeft),
                   p.fontMetrics().elidedText(s, Qt::ElideRight, int(std::ceil(ret.width())) + 1));
    };

    for (int pg = 0; pg < paginas; ++pg) {
        if (pg > 0)
            pdf.newPage();
        double y = 0;
        if (pg == 0) {
            p.setFont(fonteTitulo);
            p.drawText(QRectF(0, 0, area.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                       r.Titulo.isEmpty() ? r.Nome : r.Titulo);
            y = 22;
            p.setFont(fonte);
            for (const auto &par : r.Parametros) {
                texto(0, y, area.width(), par.first + QStringLiteral(": ") + par.second, false);
                y += alturaLinha;
            }
            y += alturaLinha;
        }
        // Column labels.
        p.setFont(negrito);
        double x = 0;
        for (int i = 0; i < campos.size(); ++i) {
            texto(x, y, larguras[i], campos[i]->DisplayLabel(), aDireita[i]);
            x += larguras[i];
        }
        y += alturaLinha;
        p.drawLine(QPointF(0, y - 1), QPointF(x, y - 1));

        const int fim = pg + 1 < paginas ? inicioPagina[pg + 1] : int(linhas.size());
        for (int li = inicioPagina[pg]; li < fim; ++li) {
            const TnLinhaRelatorio &l = linhas[li];
            p.setFont(l.Tipo == tlrDetalhe ? fonte : negrito);
            if (l.Tipo == tlrTotal)
                p.fillRect(QRectF(0, y, x, alturaLinha), QColor(226, 226, 226));
            if (l.Textos.size() != campos.size()) {
                texto(0, y, x, l.Textos.join(QLatin1Char(' ')), false);
            } else {
                // On heading and total lines the first text (the line's label) runs
                // left-aligned over the empty columns after it.
                bool rotulo = l.Tipo != tlrDetalhe;
                double cx = 0;
                for (int i = 0; i < campos.size();) {
                    double w = larguras[i];
                    int j = i + 1;
                    bool direita = aDireita[i];
                    if (rotulo && !l.Textos[i].isEmpty()) {
                        rotulo = false;
                        for (; j < campos.size() && l.Textos[j].isEmpty(); ++j)
                            w += larguras[j];
                        direita = direita && j == i + 1;
                    }
                    texto(cx, y, w, l.Textos[i], direita);
                    cx += w;
                    i = j;
                }
            }
            y += alturaLinha;
        }
        p.setFont(fonte);
        texto(0, area.height() - alturaLinha, area.width(),
              QStringLiteral("Página %1 de %2").arg(pg + 1).arg(paginas), true);
    }
    if (!p.end())
        throw EnErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
    return paginas;
}

} // namespace Nrelatorio
