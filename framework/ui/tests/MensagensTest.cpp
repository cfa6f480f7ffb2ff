// The message tree of a process form in a narrow panel: a long message wraps
// onto as many lines as it needs (the code at its end stays in sight), shows
// its whole text as a tooltip, and Ctrl+C copies it.

#include "TnMsgTreeLista.h"
#include "TnPainelMensagens.h"
#include "TnProgresso.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTest>
#include <QtMath>
#include <QTextLayout>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

TEST(Mensagens, ALongMessageWrapsIsWholeInItsTooltipAndIsCopied)
{
    TnMsgTreeLista lista;
    const QString longa = QStringLiteral("Não foi possível cancelar a baixa: existem períodos contabilizados após a data "
                                         "da baixa! Código do Controle da Baixa: 4711");
    TnMsgNode *empresa = lista.MsgTree(ntMsgInformacao, QStringLiteral("Empresa: 1 - Metalúrgica"));
    lista.MsgTree(ntMsgErro, longa, empresa);
    TnPainelMensagens painel;
    painel.SetArvore(&lista);
    painel.resize(240, 400);
    painel.show();
    QApplication::processEvents();

    QTreeWidgetItem *item = painel.topLevelItem(0)->child(0);
    ASSERT_NE(item, nullptr);
    const QRect linha = painel.visualItemRect(item);
    const QFontMetrics medida(painel.font());
    // Wrapped at the width the column leaves the text: every line in the row.
    const QRect texto = medida.boundingRect(QRect(0, 0, linha.width() - painel.iconSize().width() - 12, 1 << 20),
                                            Qt::TextWordWrap | Qt::TextWrapAnywhere, longa);
    EXPECT_GE(linha.height(), 2 * medida.height());
    EXPECT_GE(linha.height(), texto.height()) << linha.width() << " px";
    // Wider: fewer lines.
    painel.resize(900, 400);
    QApplication::processEvents();
    EXPECT_LT(painel.visualItemRect(item).height(), linha.height());

    EXPECT_EQ(item->toolTip(0), QStringLiteral("Erro: ") + longa);
    painel.setCurrentItem(item);
    item->setSelected(true);
    QTest::keyClick(&painel, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), longa);
}

// What a transaction rolled back by a stop (here the progress's "Cancelar")
// said was done is left out of the panel, as out of the job's summary: the
// heading of an error it kept stays.
TEST(Mensagens, WhatAStoppedTransactionSaidIsNotShown)
{
    TnProgresso progresso;
    progresso.Cancelar();
    TnMsgTreeLista lista;
    TnPainelMensagens painel;
    painel.SetArvore(&lista);
    lista.MsgTree(ntMsgConfirmacao, QStringLiteral("Estabelecimento 1: sucesso"));
    const quint64 marca = Ntransacao::Abrir();
    lista.MsgTree(ntMsgConfirmacao, QStringLiteral("Estabelecimento 2: sucesso"));
    TnMsgNode *estab = lista.MsgTree(ntMsgInformacao, QStringLiteral("Estabelecimento 3"));
    lista.MsgTree(ntMsgErro, QStringLiteral("Conta não encontrada"), estab);
    lista.Msg(ntMsgInformacao, QStringLiteral("Excluídos 4"));
    Ntransacao::Fechar(marca, true);
    QApplication::processEvents();
    QStringList mostrados;
    for (QTreeWidgetItemIterator it(&painel); *it; ++it)
        mostrados << (*it)->text(0);
    EXPECT_EQ(mostrados, QStringList({QStringLiteral("Estabelecimento 1: sucesso"), QStringLiteral("Estabelecimento 3"),
                                      QStringLiteral("Conta não encontrada")}));
    TnProgresso::EsquecerCancelamento();
}

namespace {

// The style's own view of a row: the option it paints the row with.
class TOpcaoLinha : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
};

// The height the style's painter needs for the row's text: laid out word by
// word in the text rectangle the style gives the row, less its side margins.
int AlturaPintada(TnPainelMensagens &painel, QTreeWidgetItem *item)
{
    const QModelIndex indice = painel.indexFromItem(item);
    QStyleOptionViewItem opcao;
    opcao.initFrom(painel.viewport());
    opcao.rect = painel.visualItemRect(item);
    opcao.decorationSize = painel.iconSize().isValid() ? painel.iconSize() : QSize(16, 16);
    opcao.features |= QStyleOptionViewItem::WrapText;
    TOpcaoLinha().initStyleOption(&opcao, indice);
    opcao.features |= QStyleOptionViewItem::WrapText;
    const QRect texto = painel.style()->subElementRect(QStyle::SE_ItemViewItemText, &opcao, &painel);
    const int margem = painel.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &painel) + 1;
    QTextLayout layout(item->text(0), opcao.font);
    QTextOption quebra;
    quebra.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(quebra);
    qreal altura = 0;
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(texto.width() - 2 * margem);
        altura += l.height();
    }
    layout.endLayout();
    return qCeil(altura);
}

} // namespace

// At every width the row holds every line the painter draws, for messages whose
// last word is the one that matters.
TEST(Mensagens, EveryWrappedRowHoldsItsLastLine)
{
    TnMsgTreeLista lista;
    const QStringList textos = {QStringLiteral("Código do Controle da Baixa: 4711"),
                                QStringLiteral("Operação realizada com Sucesso"),
                                QStringLiteral("Baixa realizada com sucesso!"),
                                QStringLiteral("O estabelecimento 2 apresenta diferenças contábeis, contabilização cancelada!")};
    TnMsgNode *empresa = lista.MsgTree(ntMsgConfirmacao, QStringLiteral("Empresa: 1 - Metalúrgica"));
    for (const QString &t : textos)
        lista.MsgTree(ntMsgInformacao, t, empresa);
    TnPainelMensagens painel;
    painel.SetArvore(&lista);
    painel.show();
    QStringList curtas;
    for (int largura = 110; largura <= 420; largura += 3) {
        painel.resize(largura, 900);
        QApplication::processEvents();
        for (int i = 0; i < textos.size(); ++i) {
            QTreeWidgetItem *item = painel.topLevelItem(0)->child(i);
            if (painel.visualItemRect(item).height() < AlturaPintada(painel, item))
                curtas << QStringLiteral("%1 px: %2").arg(largura).arg(textos[i]);
        }
    }
    EXPECT_TRUE(curtas.isEmpty()) << curtas.join(QLatin1Char('\n')).toStdString();
}
