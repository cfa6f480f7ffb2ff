#include "Nrelatorio.h"

#include "EnErro.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutilarquivo.h"
#include "TnClientDataSet.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>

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
// A report's texts lose the blanks that only place them on the page (indents,
// padded codes).
QString Neutralizado(TnField *f, const TnRelatorio *r = nullptr)
{
    const QString texto = r && r->Texto ? r->Texto(r->DataSet, f) : f->DisplayText();
    const bool campoTexto = f->DataType() == ftString || f->DataType() == ftMemo;
    return campoTexto ? Nrelatorio::NeutralizarFormula(r ? texto.trimmed() : texto) : texto;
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

// With a report that has row kinds or groups, a first column names each row's
// kind and, with groups, a second one its group.
QStringList Csv(TnClientDataSet *cds, const QList<TnField *> &campos, const TnRelatorio *r = nullptr)
{
    const bool tipos = r && (r->TipoLinha || !r->CampoGrupo.isEmpty());
    TnField *grupo = tipos && !r->CampoGrupo.isEmpty() ? cds->FieldByName(r->CampoGrupo) : nullptr;
    QStringList linhas;
    QStringList textos;
    if (tipos)
        textos << QStringLiteral("TipoRegistro");
    if (grupo)
        textos << ValorCSV(grupo->DisplayLabel());
    for (TnField *f : campos)
        textos << ValorCSV(f->DisplayLabel());
    linhas << textos.join(QLatin1Char(';'));
    PercorrerLinhas(cds, [&] {
        textos.clear();
        if (tipos)
            textos << Nrelatorio::NomeTipoLinha(r->TipoLinha ? r->TipoLinha(cds) : tlrDetalhe);
        if (grupo)
            textos << ValorCSV(Neutralizado(grupo, r));
        for (TnField *f : campos)
            textos << ValorCSV(Neutralizado(f, r));
        linhas << textos.join(QLatin1Char(';'));
    });
    return linhas;
}


// A text of a line and the columns it takes.
struct TnCelula {
    int Coluna = 0;
    int Vao = 1;
    QString Texto;
    bool Direita = false;
};

// The texts of a line: one a column; on heading and total lines the first text
// (the line's label) runs over the empty columns after it; a line of one text
// (a group's heading) runs over all of them.
QList<TnCelula> Celulas(const TnLinhaRelatorio &l, const QList<bool> &aDireita)
{
    const int n = int(aDireita.size());
    if (l.Textos.size() != n)
        return {TnCelula{0, n, l.Textos.join(QLatin1Char(' ')), false}};
    QList<TnCelula> r;
    bool rotulo = l.Tipo != tlrDetalhe && l.Tipo != tlrMestre;
    for (int i = 0; i < n;) {
        int j = i + 1;
        bool direita = aDireita[i];
        if (rotulo && !l.Textos[i].isEmpty()) {
            rotulo = false;
            for (; j < n && l.Textos[j].isEmpty(); ++j) {}
            direita = direita && j == i + 1;
        }
        if (!l.Textos[i].isEmpty())
            r << TnCelula{i, j - i, l.Textos[i], direita};
        i = j;
    }
    return r;
}

// The text in lines no wider than the width: broken between words, a word
// wider than the width anywhere; line breaks kept.
QStringList Quebrar(const QString &texto, const QFont &fonte, double largura, QPaintDevice *dispositivo)
{
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!t.contains(QLatin1Char('\n'))) {
        // Leading blanks (an indent, a padded code) go before the text wraps.
        const QFontMetricsF fm(fonte, dispositivo);
        if (fm.horizontalAdvance(t) <= largura)
            return {t};
        t = t.trimmed();
        if (fm.horizontalAdvance(t) <= largura)
            return {t};
    }
    QStringList r;
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragrafo : t.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragrafo, fonte, dispositivo);
        layout.setTextOption(opcao);
        layout.beginLayout();
        int linhas = 0;
        for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine(), ++linhas) {
            linha.setLineWidth(largura + 1);   // the layout measures a hair wider than the metrics
            r << paragrafo.mid(linha.textStart(), linha.textLength()).trimmed();
        }
        layout.endLayout();
        if (linhas == 0)
            r << QString();
    }
    return r;
}

// The fonts and column widths of a report at one font size.
struct TnDisposicao {
    QFont Normal, Negrito, Titulo;
    double Folga = 0;   // room around the text of a column
    QList<double> Naturais;   // the widest label and text of each column
    QList<double> Minimas;    // what cannot shrink: figures, dates, a label's longest word
    QList<bool> Texto;        // text columns: their texts wrap
    QList<double> Larguras;
    static double Soma(const QList<double> &l)
    {
        double s = 0;
        for (double v : l)
            s += v;
        return s;
    }
};

double MaiorPalavra(const QFontMetricsF &fm, const QString &t)
{
    double maior = 0;
    for (const QString &palavra : t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        maior = std::max(maior, fm.horizontalAdvance(palavra));
    return maior;
}

// A word of a text column narrower than this is not broken; a text column
// keeps at least this width (or its natural one, when narrower).
constexpr double PalavraInteira = 90;

TnDisposicao Medir(const QList<TnField *> &campos, const QList<bool> &texto, const QList<TnLinhaRelatorio> &linhas,
                   const QList<QList<TnCelula>> &celulas, double tamanho, QPaintDevice *dispositivo)
{
    TnDisposicao d;
    d.Normal = QFont(QStringLiteral("DejaVu Sans"));
    d.Normal.setPointSizeF(tamanho);
    d.Negrito = d.Normal;
    d.Negrito.setBold(true);
    d.Titulo = d.Negrito;
    d.Titulo.setPointSizeF(tamanho + 4);
    d.Texto = texto;
    d.Folga = tamanho * 0.6;
    const QFontMetricsF fmNormal(d.Normal, dispositivo), fmNegrito(d.Negrito, dispositivo);
    // Half a point over the measure: the text never touches its neighbour.
    const double margem = d.Folga + 0.5;
    for (TnField *f : campos) {
        d.Naturais << fmNegrito.horizontalAdvance(f->DisplayLabel()) + margem;
        d.Minimas << MaiorPalavra(fmNegrito, f->DisplayLabel()) + margem;
    }
    for (int li = 0; li < linhas.size(); ++li) {
        const QFontMetricsF &fm = linhas[li].Tipo == tlrDetalhe ? fmNormal : fmNegrito;
        for (const TnCelula &c : celulas[li]) {
            if (c.Vao != 1)
                continue;
            const int i = c.Coluna;
            const double w = fm.horizontalAdvance(c.Texto) + margem;
            d.Naturais[i] = std::max(d.Naturais[i], w);
            if (!texto[i])
                d.Minimas[i] = std::max(d.Minimas[i], w);
            else if (d.Minimas[i] < PalavraInteira + margem)
                d.Minimas[i] = std::max(d.Minimas[i], std::min(MaiorPalavra(fm, c.Texto), PalavraInteira) + margem);
        }
    }
    for (int i = 0; i < d.Minimas.size(); ++i)
        if (texto[i])
            d.Minimas[i] = std::max(d.Minimas[i], std::min(d.Naturais[i], PalavraInteira + margem));
    return d;
}

// Widths within the page's: the natural ones when they fit; else the labels of
// the figure and date columns wrap first (only the heading grows), then the
// text columns wrap. False when even the least each column needs is wider than
// the page.
bool Distribuir(TnDisposicao &d, double largura)
{
    d.Larguras = d.Naturais;
    double excesso = TnDisposicao::Soma(d.Naturais) - largura;
    if (excesso <= 0)
        return true;
    if (TnDisposicao::Soma(d.Minimas) > largura)
        return false;
    for (const bool textos : {false, true}) {
        double folga = 0;
        for (int i = 0; i < d.Larguras.size(); ++i)
            if (d.Texto[i] == textos)
                folga += d.Naturais[i] - d.Minimas[i];
        if (folga <= 0)
            continue;
        const double corte = std::min(excesso, folga);
        for (int i = 0; i < d.Larguras.size(); ++i)
            if (d.Texto[i] == textos)
                d.Larguras[i] -= (d.Naturais[i] - d.Minimas[i]) * corte / folga;
        excesso -= corte;
        if (excesso <= 0)
            break;
    }
    return true;
}

// Gives the file written under a temporary name beside it its name; the
// temporary file is removed when that fails.
QString Nomear(const QString &temporario, const QString &final)
{
    try {
        Nutilarquivo::RenomearArquivo(temporario, final);
    } catch (...) {
        QFile::remove(temporario);
        throw;
    }
    return final;
}

// The file (the extension appended when missing; the user's download folder in
// the web-executable mode) written whole under a temporary name, then renamed;
// the path written.
QString GravarCsv(const QStringList &linhas, const QString &nomeArquivo)
{
    QString nome = nomeArquivo;
    const QString extensao = QStringLiteral(".csv");
    const QString temporario = Nutilarquivo::GravarConteudoTemporario(linhas, nome, Nmodos::EhHttpExe(), extensao);
    return Nomear(temporario, nome + extensao);
}

QString GravarPdf(const QByteArray &bytes, const QString &nomeArquivo)
{
    QString nome = nomeArquivo;
    const QString extensao = QStringLiteral(".pdf");
    const QString temporario = Nutilarquivo::GravarBytesTemporario(bytes, nome, Nmodos::EhHttpExe(), extensao);
    return Nomear(temporario, nome + extensao);
}

} // namespace

namespace Nrelatorio {

QString NomeTipoLinha(TnTipoLinhaRelatorio tipo)
{
    switch (tipo) {
    case tlrTitulo: return QStringLiteral("Titulo");
    case tlrSubTitulo: return QStringLiteral("SubTitulo");
    case tlrMestre: return QStringLiteral("Mestre");
    case tlrTotal: return QStringLiteral("Total");
    default: return QStringLiteral("Detalhe");
    }
}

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
    return Csv(relatorio.DataSet, Colunas(relatorio), &relatorio);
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
            l.Textos << (r.Texto ? r.Texto(cds, f) : f->DisplayText());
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

QString ImprimirPDF(const TnRelatorio &r, const QString &arquivo, int *paginasImpressas)
{
    const QList<TnLinhaRelatorio> linhas = MontarLinhas(r);
    const QList<TnField *> campos = Colunas(r);
    const int n = int(campos.size());
    QList<bool> aDireita, texto;
    for (TnField *f : campos) {
        aDireita << Numerico(f);
        texto << (f->DataType() == ftString || f->DataType() == ftMemo);
    }
    QList<QList<TnCelula>> celulas;
    celulas.reserve(linhas.size());
    for (const TnLinhaRelatorio &l : linhas)
        celulas << Celulas(l, aDireita);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(72);   // one unit a point
    pdf.setTitle(r.Titulo.isEmpty() ? r.Nome : r.Titulo);
    pdf.setCreator(QStringLiteral("Vexa"));

    // The first that fits: portrait, the font stepping down, then landscape.
    TnDisposicao d;
    bool cabe = false;
    double precisa = 0, pagina = 0;
    for (const QPageLayout::Orientation orientacao : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        const QPageLayout layout(QPageSize(QPageSize::A4), orientacao, QMarginsF(28, 28, 28, 28), QPageLayout::Point);
        const double largura = layout.paintRect(QPageLayout::Point).width();
        for (const double tamanho : {7.5, 7.0, 6.5, 6.0, 5.5, 5.0}) {
            d = Medir(campos, texto, linhas, celulas, tamanho, &pdf);
            if (Distribuir(d, largura)) {
                pdf.setPageLayout(layout);
                cabe = true;
                break;
            }
            precisa = d.Soma(d.Minimas);
            pagina = largura;
        }
        if (cabe)
            break;
    }
    if (!cabe)
        throw EnErro(QStringLiteral("O relatório não cabe na página: mesmo em paisagem e com a menor fonte as colunas "
                                    "precisam de %1 pontos e a página tem %2. Escolha menos colunas.")
                         .arg(std::ceil(precisa))
                         .arg(std::floor(pagina)));

    const QRectF area(QPointF(0, 0), pdf.pageLayout().paintRect(QPageLayout::Point).size());
    const QFontMetricsF fmNormal(d.Normal, &pdf), fmNegrito(d.Negrito, &pdf), fmTitulo(d.Titulo, &pdf);
    const double alturaLinha = fmNegrito.height() + 2;
    const double alturaTitulo = fmTitulo.height() + 2;

    // Every text of the page in its lines, so that nothing is cut.
    auto quebrar = [&](const QString &s, const QFont &fonte, double largura) {
        return Quebrar(s, fonte, largura, &pdf);
    };
    QList<QStringList> rotulos;
    int linhasRotulo = 1;
    for (int i = 0; i < n; ++i) {
        rotulos << quebrar(campos[i]->DisplayLabel(), d.Negrito, d.Larguras[i] - d.Folga);
        linhasRotulo = std::max(linhasRotulo, int(rotulos.last().size()));
    }
    const double alturaRotulos = linhasRotulo * alturaLinha + 2;
    double largTabela = 0;
    for (double w : d.Larguras)
        largTabela += w;
    QList<double> inicioColuna{0};
    for (double w : d.Larguras)
        inicioColuna << inicioColuna.last() + w;

    struct TnItem {
        int Linha = -1;              // the report's line, -1 for a summary line
        QList<QStringList> Textos;   // the lines of each cell
        double Altura = 0;
    };
    QList<TnItem> itens;
    itens.reserve(linhas.size() + r.Resumo.size());
    for (int li = 0; li < linhas.size(); ++li) {
        const QFont &fonte = linhas[li].Tipo == tlrDetalhe ? d.Normal : d.Negrito;
        TnItem item;
        item.Linha = li;
        int altura = 1;
        for (const TnCelula &c : celulas[li]) {
            item.Textos << quebrar(c.Texto, fonte, inicioColuna[c.Coluna + c.Vao] - inicioColuna[c.Coluna] - d.Folga);
            altura = std::max(altura, int(item.Textos.last().size()));
        }
        item.Altura = altura * alturaLinha;
        itens << item;
    }
    // The summary after the lines, half a line below them.
    for (int i = 0; i < r.Resumo.size(); ++i) {
        TnItem item;
        item.Textos << quebrar(r.Resumo[i], d.Negrito, area.width());
        item.Altura = item.Textos.last().size() * alturaLinha + (i == 0 ? alturaLinha / 2 : 0);
        itens << item;
    }

    // The heading: title and page number, company and period on every page;
    // parameters, issue and user on the first one.
    const QString modeloPagina = QStringLiteral("Página 9999 de 9999");
    const double largPagina = fmNormal.horizontalAdvance(modeloPagina) + d.Folga;
    const QStringList titulo = quebrar(r.Titulo.isEmpty() ? r.Nome : r.Titulo, d.Titulo, area.width() - largPagina);
    const QString empresa = r.Empresa.isEmpty() ? QString() : QStringLiteral("Empresa: ") + r.Empresa;
    const QString periodo = r.Periodo.isEmpty() ? QString() : QStringLiteral("Período: ") + r.Periodo;
    const bool juntos = fmNormal.horizontalAdvance(empresa) + fmNormal.horizontalAdvance(periodo) + 4 * d.Folga <= area.width();
    QStringList identificacao;
    if (juntos && !empresa.isEmpty() && !periodo.isEmpty())
        identificacao << QString();   // one line: the company left, the period right
    else
        for (const QString &t : {empresa, periodo})
            if (!t.isEmpty())
                identificacao << quebrar(t, d.Normal, area.width());
    QStringList primeira;
    for (const auto &[rotulo, valor] : r.Parametros)
        primeira << quebrar(rotulo + QStringLiteral(": ") + valor, d.Normal, area.width());
    QStringList emissao;
    if (r.Emissao.isValid())
        emissao << QStringLiteral("Emissão: ") + r.Emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    if (!r.Usuario.isEmpty())
        emissao << QStringLiteral("Usuário: ") + r.Usuario;
    if (!emissao.isEmpty())
        primeira << quebrar(emissao.join(QStringLiteral("    ")), d.Normal, area.width());
    const double alturaCabecalho = titulo.size() * alturaTitulo + identificacao.size() * alturaLinha + 4;
    const double alturaPrimeira = alturaCabecalho + primeira.size() * alturaLinha + (primeira.isEmpty() ? 0 : 4);

    QList<int> inicioPagina{0};
    {
        double y = alturaPrimeira + alturaRotulos;
        for (int i = 0; i < itens.size(); ++i) {
            if (y + itens[i].Altura > area.height() && i > inicioPagina.last()) {
                inicioPagina << i;
                y = alturaCabecalho + alturaRotulos;
            }
            y += itens[i].Altura;
        }
    }
    const int paginas = int(inicioPagina.size());

    QPainter p;
    if (!p.begin(&pdf))
        throw EnErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
    auto escrever = [&](double x, double y, double w, const QStringList &textos, bool direita) {
        for (int k = 0; k < textos.size(); ++k)
            p.drawText(QRectF(x + d.Folga / 2, y + k * alturaLinha, w - d.Folga, alturaLinha),
                       Qt::AlignVCenter | Qt::TextSingleLine | (direita ? Qt::AlignRight : Qt::AlignLeft), textos[k]);
    };
    for (int pg = 0; pg < paginas; ++pg) {
        if (pg > 0)
            pdf.newPage();
        p.setFont(d.Titulo);
        double y = 0;
        for (const QString &t : titulo) {
            p.drawText(QRectF(0, y, area.width() - largPagina, alturaTitulo), Qt::AlignLeft | Qt::AlignVCenter, t);
            y += alturaTitulo;
        }
        p.setFont(d.Normal);
        p.drawText(QRectF(0, 0, area.width(), alturaTitulo), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Página %1 de %2").arg(pg + 1).arg(paginas));
        if (identificacao.size() == 1 && identificacao.first().isEmpty()) {
            escrever(-d.Folga / 2, y, area.width() + d.Folga, {empresa}, false);
            escrever(-d.Folga / 2, y, area.width() + d.Folga, {periodo}, true);
        } else {
            escrever(-d.Folga / 2, y, area.width() + d.Folga, identificacao, false);
        }
        y += identificacao.size() * alturaLinha + 4;
        if (pg == 0 && !primeira.isEmpty()) {
            escrever(-d.Folga / 2, y, area.width() + d.Folga, primeira, false);
            y += primeira.size() * alturaLinha + 4;
        }
        // Column labels, their last lines on one base line.
        p.setFont(d.Negrito);
        for (int i = 0; i < n; ++i)
            escrever(inicioColuna[i], y + (linhasRotulo - rotulos[i].size()) * alturaLinha, d.Larguras[i], rotulos[i],
                     aDireita[i]);
        y += alturaRotulos;
        p.drawLine(QPointF(0, y - 1), QPointF(largTabela, y - 1));

        const int fim = pg + 1 < paginas ? inicioPagina[pg + 1] : int(itens.size());
        for (int ii = inicioPagina[pg]; ii < fim; ++ii) {
            const TnItem &item = itens[ii];
            if (item.Linha < 0) {
                p.setFont(d.Negrito);
                escrever(-d.Folga / 2, y + item.Altura - item.Textos.first().size() * alturaLinha, area.width() + d.Folga,
                         item.Textos.first(), false);
                y += item.Altura;
                continue;
            }
            const TnLinhaRelatorio &l = linhas[item.Linha];
            p.setFont(l.Tipo == tlrDetalhe ? d.Normal : d.Negrito);
            if (l.Tipo == tlrTotal)
                p.fillRect(QRectF(0, y, largTabela, item.Altura), QColor(226, 226, 226));
            const QList<TnCelula> &cs = celulas[item.Linha];
            for (int k = 0; k < cs.size(); ++k) {
                const TnCelula &c = cs[k];
                escrever(inicioColuna[c.Coluna], y, inicioColuna[c.Coluna + c.Vao] - inicioColuna[c.Coluna],
                         item.Textos[k], c.Direita);
            }
            y += item.Altura;
        }
    }
    if (!p.end())
        throw EnErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
    if (paginasImpressas)
        *paginasImpressas = paginas;
    return GravarPdf(buffer.data(), arquivo);
}

} // namespace Nrelatorio
