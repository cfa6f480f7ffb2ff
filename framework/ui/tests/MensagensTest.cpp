// The message tree of a process form in a narrow panel: a long message wraps
// onto as many lines as it needs (the code at its end stays in sight), shows
// its whole text as a tooltip, and Ctrl+C copies it.

#include "TnMsgTreeLista.h"
#include "TnPainelMensagens.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QTest>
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
