/*
 * Paints a strip of grouped band captions above a table view's own header, one row per band depth.
 * The cell layout comes from Celulas, which groups adjacent visual columns whose fields share a
 * band path prefix, using the band paths from the grid's view. The paint step places each cell
 * over the current pixel extent of its columns. The constructor repaints on section resize, move
 * and scroll, and re-sizes on model reset through Atualizar.
 */
#include "TnCabecalhoBandas.h"

#include "TnGerentecxGrid.h"
#include "TnGradeDataSet.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>

TnCabecalhoBandas::TnCabecalhoBandas(QTableView *grade, TnGradeDataSet *modelo, TnDetalhecxGrid *view, QWidget *pai)
    : QWidget(pai), FGrade(grade), FModelo(modelo), FView(view)
{
    setObjectName(QStringLiteral("nCabecalhoBandas"));
    QHeaderView *h = grade->horizontalHeader();
    auto redesenhar = [this] { update(); };
    connect(h, &QHeaderView::sectionResized, this, redesenhar);
    connect(h, &QHeaderView::sectionMoved, this, redesenhar);
    connect(h, &QHeaderView::geometriesChanged, this, redesenhar);
    connect(grade->horizontalScrollBar(), &QScrollBar::valueChanged, this, redesenhar);
    connect(modelo, &QAbstractItemModel::modelReset, this, [this] { Atualizar(); });
}

int TnCabecalhoBandas::Niveis() const
{
    // A grid let go of has no view any more (its process is gone).
    return FView && !FModelo->Solto() ? FView->NiveisBandas() : 0;
}

QList<TnCabecalhoBandas::Celula> TnCabecalhoBandas::Celulas() const
{
    QList<Celula> r;
    const int niveis = Niveis();
    if (niveis == 0)
        return r;
    const QHeaderView *h = FGrade->horizontalHeader();
    QList<QStringList> caminhos;
    for (int visual = 0; visual < FModelo->columnCount(); ++visual)
        caminhos << FView->CaminhoBandas(FModelo->Campos().value(h->logicalIndex(visual)));
    for (int nivel = 0; nivel < niveis; ++nivel) {
        for (int inicio = 0; inicio < caminhos.size();) {
            int fim = inicio + 1;
            // A column whose path is shorter than this depth gets no cell at this level; a column
            // with an empty path gets none at any level.
            if (caminhos[inicio].size() > nivel) {
                // The same band at this depth, under the same bands above.
                const QStringList prefixo = caminhos[inicio].mid(0, nivel + 1);
                while (fim < caminhos.size() && caminhos[fim].mid(0, nivel + 1) == prefixo)
                    ++fim;
                bool folha = true;
                for (int c = inicio; c < fim; ++c)
                    folha = folha && caminhos[c].size() == nivel + 1;
                const TnBandacxGrid *b = FView->Banda(prefixo.last());
                // A group whose columns all end at this depth spans down to the bottom row. For
                // example, with 2 levels and paths [A], [A], [B,C], the cell A covers columns 0–1
                // across 2 rows. B covers column 2 for 1 row, and C sits under it at level 1.
                r << Celula{nivel, inicio, fim - inicio, folha ? niveis - nivel : 1, prefixo.last(),
                            b ? b->Caption : QString(), b && b->Centralizado};
            }
            inicio = fim;
        }
    }
    return r;
}

void TnCabecalhoBandas::Atualizar()
{
    setVisible(Niveis() > 0);
    // The strip's height follows the depth, so a grid with no bands hides it and gives it zero
    // height.
    setFixedHeight(Niveis() * AlturaLinha());
    update();
}

int TnCabecalhoBandas::AlturaLinha() const
{
    // One caption row is the font height plus 8 pixels.
    return fontMetrics().height() + 8;
}

QSize TnCabecalhoBandas::sizeHint() const
{
    return QSize(FGrade->sizeHint().width(), Niveis() * AlturaLinha());
}

void TnCabecalhoBandas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QHeaderView *h = FGrade->horizontalHeader();
    // Columns start where the table's viewport starts (the table is a sibling).
    const int origem = mapFromGlobal(FGrade->viewport()->mapToGlobal(QPoint(0, 0))).x();
    const int altura = AlturaLinha();
    for (const Celula &c : Celulas()) {
        int x = -1;
        int largura = 0;
        // Hidden sections are skipped. The cell starts at its first visible section's scrolled
        // viewport position and its width is the sum of the visible sizes. A cell whose columns
        // are all hidden is not drawn.
        for (int visual = c.Inicio; visual < c.Inicio + c.Colunas; ++visual) {
            const int logica = h->logicalIndex(visual);
            if (h->isSectionHidden(logica))
                continue;
            if (x < 0)
                x = h->sectionViewportPosition(logica);
            largura += h->sectionSize(logica);
        }
        if (x < 0 || largura == 0)
            continue;
        QStyleOptionHeader opcao;
        opcao.initFrom(this);
        opcao.rect = QRect(origem + x, c.Nivel * altura, largura, c.Linhas * altura);
        opcao.text = c.Caption;
        opcao.textAlignment = (c.Centralizado ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        // Every cell is drawn as a middle header section with the style's own header look.
        opcao.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &opcao, &p, this);
    }
}
