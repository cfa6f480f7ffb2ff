#include "Nrelatorio.h"

#include "EnErro.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutilarquivo.h"
#include "TnClientDataSet.h"
#include "TnConfigGridDataSet.h"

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
#include <functional>
#include <optional>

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
// padded codes), in whatever column the report prints them (a ledger's heading
// across its date column).
// A code of digits kept in a text field (an asset tag "000001", a document's
// key) goes as a text formula, so that a spreadsheet keeps its zeros and
// digits instead of reading a number.
QString TextoCSV(const TnField *f, const QString &texto, bool relatorio)
{
    if (f->DataType() != ftString && f->DataType() != ftMemo)
        return relatorio ? texto.trimmed() : texto;
    const QString t = texto.trimmed();
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    if ((t.startsWith(QLatin1Char('0')) && t.size() > 1) || t.size() > 15)
        if (digitos.match(t).hasMatch())
            return QStringLiteral("=\"") + t + QLatin1Char('"');
    return Nrelatorio::NeutralizarFormula(relatorio ? t : texto);
}

QString Neutralizado(TnField *f, const TnRelatorio *r = nullptr)
{
    return TextoCSV(f, r && r->Texto ? r->Texto(r->DataSet, f) : f->DisplayText(), r != nullptr);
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

// A line of the report with the group it belongs to (empty on the general
// total) and whether it is a group's heading.
struct TnLinhaMontada {
    TnLinhaRelatorio Linha;
    QString Grupo;
    bool Cabecalho = false;
};

// The report's lines in print order over the columns: the dataset's rows with
// their kinds, a heading line opening each group, the group totals and the
// general total of the total fields.
QList<TnLinhaMontada> Montar(const TnRelatorio &r, const QList<TnField *> &campos)
{
    TnClientDataSet *cds = r.DataSet;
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

    QList<TnLinhaMontada> linhas;
    auto linhaTotal = [&](const QString &rotulo, QList<double> &somas, const QString &textoGrupo) {
        TnLinhaRelatorio l;
        l.Tipo = tlrTotal;
        for (int i = 0; i < campos.size(); ++i)
            l.Textos << (somados.contains(i) ? Nrelatorio::TextoTotal(campos[i], somas[i]) : QString());
        // The label takes the first column that holds no total.
        for (int i = 0; i < campos.size(); ++i)
            if (!somados.contains(i)) {
                l.Textos[i] = rotulo;
                break;
            }
        linhas << TnLinhaMontada{l, textoGrupo};
        std::fill(somas.begin(), somas.end(), 0.0);
    };

    bool primeiro = true;
    QVariant valorGrupo;
    QString textoGrupo;
    PercorrerLinhas(cds, [&] {
        const TnTipoLinhaRelatorio tipo = r.TipoLinha ? r.TipoLinha(cds) : tlrDetalhe;
        if (grupo && tipo == tlrDetalhe && (primeiro || grupo->Value() != valorGrupo)) {
            if (!primeiro && totais)
                linhaTotal(QStringLiteral("Total ") + textoGrupo, somaGrupo, textoGrupo);
            primeiro = false;
            valorGrupo = grupo->Value();
            textoGrupo = grupo->DisplayText();
            linhas << TnLinhaMontada{
                TnLinhaRelatorio{tlrTitulo, {grupo->DisplayLabel() + QStringLiteral(": ") + textoGrupo}}, textoGrupo,
                true};
        }
        TnLinhaRelatorio l;
        l.Tipo = tipo;
        for (TnField *f : campos)
            l.Textos << (r.Texto ? r.Texto(cds, f) : f->DisplayText());
        linhas << TnLinhaMontada{l, grupo ? grupo->DisplayText() : QString()};
        if (tipo == tlrDetalhe)
            for (int pos : somados) {
                const double valor = r.ValorTotal ? r.ValorTotal(cds, campos[pos]) : campos[pos]->AsFloat();
                somaGrupo[pos] += valor;
                somaGeral[pos] += valor;
            }
    });
    if (totais) {
        if (grupo && !primeiro)
            linhaTotal(QStringLiteral("Total ") + textoGrupo, somaGrupo, textoGrupo);
        linhaTotal(QStringLiteral("Total Geral"), somaGeral, QString());
    }
    return linhas;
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
        textos << ValorCSV(Nrelatorio::Rotulo(grupo));
    for (TnField *f : campos)
        textos << ValorCSV(Nrelatorio::Rotulo(f));
    linhas << textos.join(QLatin1Char(';'));
    if (tipos && !r->CamposTotal.isEmpty()) {
        // The report's lines with their totals; a group's heading is the group
        // column of its rows.
        for (const TnLinhaMontada &l : Montar(*r, campos)) {
            if (l.Cabecalho)
                continue;
            textos = QStringList{Nrelatorio::NomeTipoLinha(l.Linha.Tipo)};
            if (grupo)
                textos << ValorCSV(l.Grupo);
            for (int i = 0; i < campos.size(); ++i)
                textos << ValorCSV(TextoCSV(campos[i], l.Linha.Textos[i], true));
            linhas << textos.join(QLatin1Char(';'));
        }
        return linhas;
    }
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

// ---- PDF ---------------------------------------------------------------------------------
// A report goes on paper in steps: its printed columns and lines (Conteudo),
// the page, font and bands that hold them (Planejar), the heading (Cabecalho),
// the lines wrapped into the column widths (Itens), the pages (Paginar), and
// the drawing (Desenhar). Several reports go into one file one after the other.

// The columns printed and the report's lines with their texts in those
// columns: a column without a text on any line is left out (all are kept when
// no line has any, so that an empty report still shows its labels).
struct TnConteudo {
    QList<TnField *> Campos;
    QList<bool> Direita, Texto;
    QList<TnLinhaRelatorio> Linhas;
    QList<int> Chave;   // the key columns, repeated on every band
};

TnConteudo Conteudo(const TnRelatorio &r)
{
    const QList<TnLinhaRelatorio> linhas = Nrelatorio::MontarLinhas(r);
    const QList<TnField *> campos = Colunas(r);
    const int n = int(campos.size());
    QList<bool> usada(n, false);
    for (const TnLinhaRelatorio &l : linhas)
        if (l.Textos.size() == n)
            for (int i = 0; i < n; ++i)
                usada[i] = usada[i] || !l.Textos[i].trimmed().isEmpty();
    if (!usada.contains(true))
        usada.fill(true);
    QList<int> mantidas;
    TnConteudo c;
    for (int i = 0; i < n; ++i) {
        if (!usada[i])
            continue;
        mantidas << i;
        c.Campos << campos[i];
        c.Direita << Nrelatorio::Numerico(campos[i]);
        c.Texto << (campos[i]->DataType() == ftString || campos[i]->DataType() == ftMemo);
    }
    c.Linhas.reserve(linhas.size());
    for (TnLinhaRelatorio l : linhas) {
        if (l.Textos.size() == n) {
            QStringList textos;
            for (int i : mantidas)
                textos << l.Textos[i];
            l.Textos = textos;
        }
        c.Linhas << l;
    }
    for (const QString &nome : r.ColunasChave)
        if (const int pos = int(c.Campos.indexOf(r.DataSet->FieldByName(nome))); pos >= 0)
            c.Chave << pos;
    if (r.ColunasChave.isEmpty() && !c.Campos.isEmpty())
        c.Chave << 0;
    return c;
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

// The widest word of digits and signs without a letter ("08.765.432/0001-19").
double MaiorIdentificador(const QFontMetricsF &fm, const QString &t)
{
    double maior = 0;
    qsizetype inicio = -1;
    bool digito = false, letra = false;
    for (qsizetype i = 0; i <= t.size(); ++i) {
        if (i == t.size() || t.at(i).isSpace()) {
            if (inicio >= 0 && digito && !letra)
                maior = std::max(maior, fm.horizontalAdvance(t.mid(inicio, i - inicio)));
            inicio = -1;
            digito = letra = false;
            continue;
        }
        if (inicio < 0)
            inicio = i;
        digito = digito || t.at(i).isDigit();
        letra = letra || t.at(i).isLetter();
    }
    return maior;
}

// A word of a text column narrower than this is not broken; a text column
// keeps at least this width (or its natural one, when narrower). When the
// columns fit no page so, the text columns wrap further, down to the second.
constexpr double PalavraInteira = 90;
constexpr double PalavraQuebrada = 45;

TnDisposicao Medir(const TnConteudo &c, const QList<QList<TnCelula>> &celulas, double tamanho, double palavra,
                   QPaintDevice *dispositivo)
{
    TnDisposicao d;
    d.Normal = QFont(QStringLiteral("DejaVu Sans"));
    d.Normal.setPointSizeF(tamanho);
    d.Negrito = d.Normal;
    d.Negrito.setBold(true);
    d.Titulo = d.Negrito;
    d.Titulo.setPointSizeF(tamanho + 4);
    d.Texto = c.Texto;
    d.Folga = tamanho * 0.6;
    const QFontMetricsF fmNormal(d.Normal, dispositivo), fmNegrito(d.Negrito, dispositivo);
    // Half a point over the measure: the text never touches its neighbour.
    const double margem = d.Folga + 0.5;
    for (TnField *f : c.Campos) {
        const QString rotulo = Nrelatorio::Rotulo(f);
        d.Naturais << fmNegrito.horizontalAdvance(rotulo) + margem;
        d.Minimas << MaiorPalavra(fmNegrito, rotulo) + margem;
    }
    for (int li = 0; li < c.Linhas.size(); ++li) {
        const QFontMetricsF &fm = c.Linhas[li].Tipo == tlrDetalhe ? fmNormal : fmNegrito;
        for (const TnCelula &cel : celulas[li]) {
            if (cel.Vao != 1)
                continue;
            const int i = cel.Coluna;
            const double w = fm.horizontalAdvance(cel.Texto) + margem;
            d.Naturais[i] = std::max(d.Naturais[i], w);
            if (!c.Texto[i])
                d.Minimas[i] = std::max(d.Minimas[i], w);
            else if (d.Minimas[i] < palavra + margem)
                d.Minimas[i] = std::max(d.Minimas[i], std::min(MaiorPalavra(fm, cel.Texto), palavra) + margem);
            // An identifier (a CNPJ, an account's classification) is never broken.
            if (c.Texto[i])
                d.Minimas[i] = std::max(d.Minimas[i], MaiorIdentificador(fm, cel.Texto) + margem);
        }
    }
    for (int i = 0; i < d.Minimas.size(); ++i)
        if (c.Texto[i])
            d.Minimas[i] = std::max(d.Minimas[i], std::min(d.Naturais[i], palavra + margem));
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

// The columns printed side by side on a page (positions among the printed
// columns, the key columns first) and where each begins; the table's right
// end last.
struct TnFaixa {
    QList<int> Colunas;
    QList<double> Larguras;
    QList<double> Inicio;
};

// How a report goes on paper: the page, the fonts and the bands of columns (one
// when they fit the page's width).
struct TnPlano {
    QPageLayout Layout;
    TnDisposicao D;
    QList<TnFaixa> Faixas;
};

void Posicionar(TnFaixa &f)
{
    f.Inicio = {0};
    for (double w : f.Larguras)
        f.Inicio << f.Inicio.last() + w;
}

// The bands, as a spreadsheet prints a sheet wider than the page: the columns
// in their order, as many on each page as fit at their least width, the key
// columns repeated at the left of each (unless they would take more than half
// the page); each band's widths then spread within the page.
QList<TnFaixa> Faixas(const TnDisposicao &d, QList<int> chave, double largura)
{
    double largChave = 0;
    for (int i : chave)
        largChave += d.Minimas[i];
    if (largChave > largura / 2) {
        chave.clear();
        largChave = 0;
    }
    QList<QList<int>> grupos{{}};
    double usado = largChave;
    for (int i = 0; i < d.Minimas.size(); ++i) {
        if (chave.contains(i))
            continue;
        if (!grupos.last().isEmpty() && usado + d.Minimas[i] > largura) {
            grupos << QList<int>();
            usado = largChave;
        }
        grupos.last() << i;
        usado += d.Minimas[i];
    }
    QList<TnFaixa> faixas;
    for (const QList<int> &grupo : grupos) {
        TnFaixa f;
        f.Colunas = chave + grupo;
        TnDisposicao parte;
        for (int i : f.Colunas) {
            parte.Naturais << d.Naturais[i];
            parte.Minimas << d.Minimas[i];
            parte.Texto << d.Texto[i];
        }
        if (!Distribuir(parte, largura)) {
            // A lone column wider than the page: its text wraps anywhere.
            parte.Larguras = parte.Minimas;
            const double escala = largura / TnDisposicao::Soma(parte.Minimas);
            for (double &w : parte.Larguras)
                w *= escala;
        }
        f.Larguras = parte.Larguras;
        Posicionar(f);
        faixas << f;
    }
    return faixas;
}

// The first that fits one band: portrait with the font stepping down, then
// landscape; then landscape with the text columns wrapping further; else bands
// in landscape at the smallest font.
TnPlano Planejar(const TnConteudo &c, const QList<QList<TnCelula>> &celulas, QPaintDevice *dispositivo)
{
    const double tamanhos[] = {7.5, 7.0, 6.5, 6.0, 5.5, 5.0};
    const QMarginsF margens(28, 28, 28, 28);
    const auto layout = [&margens](QPageLayout::Orientation o) {
        return QPageLayout(QPageSize(QPageSize::A4), o, margens, QPageLayout::Point);
    };
    const auto largura = [](const QPageLayout &l) { return l.paintRect(QPageLayout::Point).width(); };
    const auto umaFaixa = [&](const QPageLayout &l, double tamanho, double palavra) -> std::optional<TnPlano> {
        TnPlano p{l, Medir(c, celulas, tamanho, palavra, dispositivo), {}};
        if (!Distribuir(p.D, largura(l)))
            return std::nullopt;
        TnFaixa f;
        for (int i = 0; i < c.Campos.size(); ++i)
            f.Colunas << i;
        f.Larguras = p.D.Larguras;
        Posicionar(f);
        p.Faixas << f;
        return p;
    };
    for (const QPageLayout::Orientation o : {QPageLayout::Portrait, QPageLayout::Landscape})
        for (const double tamanho : tamanhos)
            if (std::optional<TnPlano> p = umaFaixa(layout(o), tamanho, PalavraInteira))
                return *p;
    const QPageLayout paisagem = layout(QPageLayout::Landscape);
    for (const double tamanho : tamanhos)
        if (std::optional<TnPlano> p = umaFaixa(paisagem, tamanho, PalavraQuebrada))
            return *p;
    TnPlano p{paisagem, Medir(c, celulas, tamanhos[std::size(tamanhos) - 1], PalavraQuebrada, dispositivo), {}};
    p.Faixas = Faixas(p.D, c.Chave, largura(paisagem));
    return p;
}

// The cells of a line on a band: its texts in the band's columns; a line of
// one text (a group's heading) across the band.
QList<TnCelula> CelulasDaFaixa(const TnLinhaRelatorio &l, const TnConteudo &c, const TnFaixa &f)
{
    if (l.Textos.size() != c.Campos.size())
        return {TnCelula{0, int(f.Colunas.size()), l.Textos.join(QLatin1Char(' ')), false}};
    TnLinhaRelatorio parte{l.Tipo, {}};
    QList<bool> direita;
    for (int i : f.Colunas) {
        parte.Textos << l.Textos[i];
        direita << c.Direita[i];
    }
    return Celulas(parte, direita);
}

// A report laid out for print: its plan, heading, lines and pages.
struct TnImpressao {
    const TnRelatorio *R = nullptr;
    TnConteudo C;
    TnPlano Plano;
    QSizeF Area;
    double AlturaLinha = 0, AlturaTitulo = 0;
    // The heading: title (beside the page number) and identification on every
    // page; the parameters, issue and user on the first.
    QStringList Titulo, Identificacao, Primeira;
    QString Empresa, Periodo;
    bool EmpresaEPeriodoJuntos = false;
    double LargPagina = 0, AlturaCabecalho = 0, AlturaPrimeira = 0;
    // Each band's column labels in lines; all bands give the labels the height
    // of the tallest.
    QList<QList<QStringList>> Rotulos;
    int LinhasRotulo = 1;
    double AlturaRotulos = 0;
    struct TnItem {
        int Linha = -1;                       // the report's line, -1 for a summary line
        QList<QList<TnCelula>> Celulas;       // by band
        QList<QList<QStringList>> Textos;     // by band, the lines of each cell
        double Altura = 0;
    };
    QList<TnItem> Itens;
    // The first item of each run of rows: each run prints once per band.
    QList<int> InicioBloco;
    int Paginas() const { return int(InicioBloco.size() * Plano.Faixas.size()); }
};

void Cabecalho(TnImpressao &im, QPaintDevice *dispositivo)
{
    const TnRelatorio &r = *im.R;
    const TnDisposicao &d = im.Plano.D;
    const double largura = im.Area.width();
    const QFontMetricsF fmNormal(d.Normal, dispositivo);
    im.LargPagina = fmNormal.horizontalAdvance(QStringLiteral("Página 9999 de 9999")) + d.Folga;
    im.Titulo = Quebrar(r.Titulo.isEmpty() ? r.Nome : r.Titulo, d.Titulo, largura - im.LargPagina, dispositivo);
    im.Empresa = r.Empresa.isEmpty() ? QString() : QStringLiteral("Empresa: ") + r.Empresa;
    im.Periodo = r.Periodo.isEmpty() ? QString() : QStringLiteral("Período: ") + r.Periodo;
    im.EmpresaEPeriodoJuntos = !im.Empresa.isEmpty() && !im.Periodo.isEmpty()
                               && fmNormal.horizontalAdvance(im.Empresa) + fmNormal.horizontalAdvance(im.Periodo)
                                          + 4 * d.Folga
                                      <= largura;
    if (im.EmpresaEPeriodoJuntos)
        im.Identificacao << QString();   // one line: the company left, the period right
    else
        for (const QString &t : {im.Empresa, im.Periodo})
            if (!t.isEmpty())
                im.Identificacao << Quebrar(t, d.Normal, largura, dispositivo);
    for (const auto &[rotulo, valor] : r.Parametros)
        im.Primeira << Quebrar(rotulo + QStringLiteral(": ") + valor, d.Normal, largura, dispositivo);
    QStringList emissao;
    if (r.Emissao.isValid())
        emissao << QStringLiteral("Emissão: ") + r.Emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    if (!r.Usuario.isEmpty())
        emissao << QStringLiteral("Usuário: ") + r.Usuario;
    if (!emissao.isEmpty())
        im.Primeira << Quebrar(emissao.join(QStringLiteral("    ")), d.Normal, largura, dispositivo);
    im.AlturaCabecalho = im.Titulo.size() * im.AlturaTitulo + im.Identificacao.size() * im.AlturaLinha + 4;
    im.AlturaPrimeira = im.AlturaCabecalho + im.Primeira.size() * im.AlturaLinha + (im.Primeira.isEmpty() ? 0 : 4);

    for (const TnFaixa &f : im.Plano.Faixas) {
        QList<QStringList> rotulos;
        for (int k = 0; k < f.Colunas.size(); ++k) {
            rotulos << Quebrar(Nrelatorio::Rotulo(im.C.Campos[f.Colunas[k]]), d.Negrito, f.Larguras[k] - d.Folga,
                                dispositivo);
            im.LinhasRotulo = std::max(im.LinhasRotulo, int(rotulos.last().size()));
        }
        im.Rotulos << rotulos;
    }
    im.AlturaRotulos = im.LinhasRotulo * im.AlturaLinha + 2;
}

// Every text of every band in its lines, so that nothing is cut; a line is as
// tall on each band as on the one that needs the most lines.
void Itens(TnImpressao &im, QPaintDevice *dispositivo)
{
    const TnDisposicao &d = im.Plano.D;
    im.Itens.reserve(im.C.Linhas.size() + im.R->Resumo.size());
    for (int li = 0; li < im.C.Linhas.size(); ++li) {
        const TnLinhaRelatorio &l = im.C.Linhas[li];
        const QFont &fonte = l.Tipo == tlrDetalhe ? d.Normal : d.Negrito;
        TnImpressao::TnItem item;
        item.Linha = li;
        int altura = 1;
        for (const TnFaixa &f : im.Plano.Faixas) {
            const QList<TnCelula> celulas = CelulasDaFaixa(l, im.C, f);
            QList<QStringList> textos;
            for (const TnCelula &c : celulas) {
                textos << Quebrar(c.Texto, fonte, f.Inicio[c.Coluna + c.Vao] - f.Inicio[c.Coluna] - d.Folga,
                                   dispositivo);
                altura = std::max(altura, int(textos.last().size()));
            }
            item.Celulas << celulas;
            item.Textos << textos;
        }
        item.Altura = altura * im.AlturaLinha;
        im.Itens << item;
    }
    // The summary after the lines, half a line below them, on each band.
    for (int i = 0; i < im.R->Resumo.size(); ++i) {
        TnImpressao::TnItem item;
        item.Textos << QList<QStringList>{Quebrar(im.R->Resumo[i], d.Negrito, im.Area.width(), dispositivo)};
        item.Altura = item.Textos.first().first().size() * im.AlturaLinha + (i == 0 ? im.AlturaLinha / 2 : 0);
        im.Itens << item;
    }
}

void Paginar(TnImpressao &im)
{
    im.InicioBloco = {0};
    double y = im.AlturaPrimeira + im.AlturaRotulos;
    for (int i = 0; i < im.Itens.size(); ++i) {
        if (y + im.Itens[i].Altura > im.Area.height() && i > im.InicioBloco.last()) {
            im.InicioBloco << i;
            y = im.AlturaCabecalho + im.AlturaRotulos;
        }
        y += im.Itens[i].Altura;
    }
}

TnImpressao Dispor(const TnRelatorio &r, QPaintDevice *dispositivo)
{
    TnImpressao im;
    im.R = &r;
    im.C = Conteudo(r);
    QList<QList<TnCelula>> celulas;
    celulas.reserve(im.C.Linhas.size());
    for (const TnLinhaRelatorio &l : im.C.Linhas)
        celulas << Celulas(l, im.C.Direita);
    im.Plano = Planejar(im.C, celulas, dispositivo);
    im.Area = im.Plano.Layout.paintRect(QPageLayout::Point).size();
    im.AlturaLinha = QFontMetricsF(im.Plano.D.Negrito, dispositivo).height() + 2;
    im.AlturaTitulo = QFontMetricsF(im.Plano.D.Titulo, dispositivo).height() + 2;
    Cabecalho(im, dispositivo);
    Itens(im, dispositivo);
    Paginar(im);
    return im;
}

// Draws page `pagina` of the file (numbered from 0 among `total`): band
// `faixa` of the run of rows `bloco`.
void DesenharPagina(QPainter &p, const TnImpressao &im, int bloco, int faixa, int pagina, int total)
{
    const TnDisposicao &d = im.Plano.D;
    const TnFaixa &f = im.Plano.Faixas[faixa];
    const double largura = im.Area.width();
    auto escrever = [&](double x, double y, double w, const QStringList &textos, bool direita) {
        for (int k = 0; k < textos.size(); ++k)
            p.drawText(QRectF(x + d.Folga / 2, y + k * im.AlturaLinha, w - d.Folga, im.AlturaLinha),
                       Qt::AlignVCenter | Qt::TextSingleLine | (direita ? Qt::AlignRight : Qt::AlignLeft), textos[k]);
    };
    p.setFont(d.Titulo);
    double y = 0;
    for (const QString &t : im.Titulo) {
        p.drawText(QRectF(0, y, largura - im.LargPagina, im.AlturaTitulo), Qt::AlignLeft | Qt::AlignVCenter, t);
        y += im.AlturaTitulo;
    }
    p.setFont(d.Normal);
    p.drawText(QRectF(0, 0, largura, im.AlturaTitulo), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Página %1 de %2").arg(pagina + 1).arg(total));
    if (im.EmpresaEPeriodoJuntos) {
        escrever(-d.Folga / 2, y, largura + d.Folga, {im.Empresa}, false);
        escrever(-d.Folga / 2, y, largura + d.Folga, {im.Periodo}, true);
    } else {
        escrever(-d.Folga / 2, y, largura + d.Folga, im.Identificacao, false);
    }
    y += im.Identificacao.size() * im.AlturaLinha + 4;
    if (bloco == 0 && !im.Primeira.isEmpty()) {
        escrever(-d.Folga / 2, y, largura + d.Folga, im.Primeira, false);
        y += im.Primeira.size() * im.AlturaLinha + 4;
    }
    // Column labels, their last lines on one base line.
    p.setFont(d.Negrito);
    const QList<QStringList> &rotulos = im.Rotulos[faixa];
    for (int k = 0; k < f.Colunas.size(); ++k)
        escrever(f.Inicio[k], y + (im.LinhasRotulo - rotulos[k].size()) * im.AlturaLinha, f.Larguras[k], rotulos[k],
                 im.C.Direita[f.Colunas[k]]);
    y += im.AlturaRotulos;
    const double largTabela = f.Inicio.last();
    p.drawLine(QPointF(0, y - 1), QPointF(largTabela, y - 1));

    const int fim = bloco + 1 < im.InicioBloco.size() ? im.InicioBloco[bloco + 1] : int(im.Itens.size());
    for (int ii = im.InicioBloco[bloco]; ii < fim; ++ii) {
        const TnImpressao::TnItem &item = im.Itens[ii];
        if (item.Linha < 0) {
            const QStringList &textos = item.Textos.first().first();
            p.setFont(d.Negrito);
            escrever(-d.Folga / 2, y + item.Altura - textos.size() * im.AlturaLinha, largura + d.Folga, textos, false);
            y += item.Altura;
            continue;
        }
        const TnLinhaRelatorio &l = im.C.Linhas[item.Linha];
        p.setFont(l.Tipo == tlrDetalhe ? d.Normal : d.Negrito);
        if (l.Tipo == tlrTotal)
            p.fillRect(QRectF(0, y, largTabela, item.Altura), QColor(226, 226, 226));
        const QList<TnCelula> &cs = item.Celulas[faixa];
        for (int k = 0; k < cs.size(); ++k) {
            const TnCelula &c = cs[k];
            escrever(f.Inicio[c.Coluna], y, f.Inicio[c.Coluna + c.Vao] - f.Inicio[c.Coluna], item.Textos[faixa][k],
                     c.Direita);
        }
        y += item.Altura;
    }
}

// Draws the reports one after the other, each from a new page in its own
// page layout, each run of rows once per band; the pages numbered through the
// file.
void Desenhar(QPdfWriter &pdf, const QList<TnImpressao> &impressoes, const QString &arquivo)
{
    int total = 0;
    for (const TnImpressao &im : impressoes)
        total += im.Paginas();
    QPainter p;
    pdf.setPageLayout(impressoes.first().Plano.Layout);
    if (!p.begin(&pdf))
        throw EnErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
    int pagina = 0;
    for (const TnImpressao &im : impressoes) {
        if (pagina > 0)
            pdf.setPageLayout(im.Plano.Layout);
        for (int bloco = 0; bloco < im.InicioBloco.size(); ++bloco)
            for (int faixa = 0; faixa < im.Plano.Faixas.size(); ++faixa, ++pagina) {
                if (pagina > 0)
                    pdf.newPage();
                DesenharPagina(p, im, bloco, faixa, pagina, total);
            }
    }
    if (!p.end())
        throw EnErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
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

QString Rotulo(const TnField *f)
{
    const TnConfigGridDataSet *grade = TnConfigGridDataSet::Existente(f->DataSet());
    if (!grade)
        return f->DisplayLabel();
    // The captions that name columns, of the bands from the top one down to
    // the one that holds the field.
    QStringList caminho;
    const std::function<bool(const std::vector<TnGridBandsItem> &)> procurar =
        [&](const std::vector<TnGridBandsItem> &bandas) {
            for (const TnGridBandsItem &b : bandas) {
                caminho << (b.NomeiaColunas ? b.Caption.trimmed() : QString());
                const bool aqui = std::any_of(b.Campos.cbegin(), b.Campos.cend(), [f](const QString &c) {
                    return c.compare(f->FieldName(), Qt::CaseInsensitive) == 0;
                });
                if (aqui || procurar(b.Filhas))
                    return true;
                caminho.removeLast();
            }
            return false;
        };
    procurar(grade->GridBands);
    caminho.removeAll(QString());
    caminho << f->DisplayLabel();
    return caminho.join(QStringLiteral(" - "));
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
    const QList<TnLinhaMontada> montadas = Montar(r, Colunas(r));
    QList<TnLinhaRelatorio> linhas;
    linhas.reserve(montadas.size());
    for (const TnLinhaMontada &l : montadas)
        linhas << l.Linha;
    return linhas;
}

QString ImprimirPDF(const QList<TnRelatorio> &relatorios, const QString &arquivo, int *paginasImpressas)
{
    if (relatorios.isEmpty())
        throw EnErro(QStringLiteral("O relatório não tem dados abertos."));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(72);   // one unit a point
    const TnRelatorio &primeiro = relatorios.first();
    pdf.setTitle(primeiro.Titulo.isEmpty() ? primeiro.Nome : primeiro.Titulo);
    pdf.setCreator(QStringLiteral("Vexa"));
    QList<TnImpressao> impressoes;
    int paginas = 0;
    for (const TnRelatorio &r : relatorios) {
        impressoes << Dispor(r, &pdf);
        paginas += impressoes.last().Paginas();
    }
    Desenhar(pdf, impressoes, arquivo);
    if (paginasImpressas)
        *paginasImpressas = paginas;
    return GravarPdf(buffer.data(), arquivo);
}

QString ImprimirPDF(const TnRelatorio &relatorio, const QString &arquivo, int *paginas)
{
    return ImprimirPDF(QList<TnRelatorio>{relatorio}, arquivo, paginas);
}

} // namespace Nrelatorio
