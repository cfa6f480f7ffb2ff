// The fast load on one to four threads of its own: the lines reach the dataset
// as the same rows loaded one by one on the caller's thread would, and an
// error on either side reaches the caller with the loading threads ended.

#include "EnErro.h"
#include "TnCargaParalela.h"
#include "TnClientDataSet.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <type_traits>
#include <gtest/gtest.h>

namespace {

void CriarColunasCarga(TnClientDataSet &ds)
{
    ds.FieldDefs()->Add(QStringLiteral("CODIGO"), ftInteger);
    ds.FieldDefs()->Add(QStringLiteral("NOME"), ftString, 20);
    ds.FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat);
    ds.FieldDefs()->Add(QStringLiteral("DATA"), ftDate);
    ds.FieldDefs()->Add(QStringLiteral("TIPO"), ftSmallint);
    ds.FieldDefs()->Add(QStringLiteral("QUANDO"), ftDateTime);
    ds.FieldDefs()->Add(QStringLiteral("ATIVO"), ftBoolean);
    ds.FieldDefs()->Add(QStringLiteral("CURTO"), ftString, 4);
}

// Date-times and texts that outlive the loads, lent to them (a text cut to the
// column's size, an empty one).
const QVariant QuandoCarga[] = {QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), QDateTime(QDate(2025, 1, 2), QTime())};
const QString TextosCarga[] = {QStringLiteral("corta"), QString(), QStringLiteral("ok")};

// Line i, through TnLinhaCarga or a line of the parallel load: nulls, texts
// (repeated, empty, wide, cut to the column's size, lent), reals, dates (the
// zero date among them), a date-time.
template <class L>
void PreencherLinhaCarga(L &l, int i)
{
    l.Inteiro(0, i);
    const QString textos[] = {QStringLiteral("repetido"), QStringLiteral("ação"), QString(),
                              QStringLiteral("linha %1 é").arg(i)};
    if (i % 3 != 0)
        l.Texto(1, textos[i % 4]);
    if (i % 4 != 1)
        l.Real(2, i * 1.25 - 300);
    if (i % 7 != 2)
        l.Data(3, i % 7 == 3 ? QDate() : i % 7 == 4 ? QDate(1899, 12, 30) : QDate(2026, 1, 1).addDays(i));
    l.Inteiro(4, i % 3);
    if (i % 3 != 2) {
        if constexpr (std::is_same_v<L, TnLinhaCarga>)
            l.Valor(5, QuandoCarga[i % 3]);
        else
            l.ValorEmprestado(5, QuandoCarga[i % 3]);
    }
    l.Logico(6, i % 5 == 1);
    if constexpr (std::is_same_v<L, TnLinhaCarga>)
        l.Texto(7, TextosCarga[i % 3]);
    else
        l.TextoEmprestado(7, TextosCarga[i % 3]);
}

// Every value of every row, in the dataset's order.
QStringList LinhasCarregadas(TnClientDataSet &ds)
{
    QStringList r;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList valores;
        for (int c = 0; c < ds.FieldCount(); ++c)
            valores << (ds.Fields(c)->IsNull() ? QStringLiteral("<nulo>") : ds.Fields(c)->AsString());
        r << valores.join(QLatin1Char('|'));
    }
    return r;
}

} // namespace

// Fewer rows than are handed over at once, none, and many times the ring; one
// loading thread, and two or three sharing the rows and the columns (three:
// one thread for the rows alone).
TEST(TnCargaParalela, LinhasNaOrdemComoCarregadasUmaAUma)
{
    for (const auto &[linhas, carregadores] :
         {std::pair{0, 1}, {3, 1}, {2000, 1}, {3, 2}, {2000, 2}, {0, 3}, {3, 3}, {2000, 3}}) {
        SCOPED_TRACE(QStringLiteral("%1 linhas, %2 carregadores").arg(linhas).arg(carregadores).toStdString());
        TnClientDataSet paralela, direta;
        CriarColunasCarga(paralela);
        CriarColunasCarga(direta);
        paralela.IniciarCarga();
        direta.IniciarCarga();
        {
            TnCargaParalela carga(&paralela, carregadores);
            TnLinhaCarga linha(&direta);
            for (int i = 0; i < linhas; ++i) {
                PreencherLinhaCarga(carga.Nova(), i);
                carga.Carregar();
                linha.Limpar();
                PreencherLinhaCarga(linha, i);
                direta.CarregarLinha(linha);
            }
            carga.Concluir();
        }
        paralela.FinalizarCarga();
        direta.FinalizarCarga();
        EXPECT_EQ(paralela.RecordCount(), linhas);
        EXPECT_EQ(LinhasCarregadas(paralela), LinhasCarregadas(direta));
    }
}

// A value its column refuses, set on the loading thread, reaches the caller
// while it fills the ring or when it concludes; an error of the caller's (a
// cancelled run) ends the loading thread. Either way the dataset is left to
// the caller, who empties it and loads it again.
TEST(TnCargaParalela, ErroDeUmLadoParaOsDois)
{
    // Past a small integer's range and an integer's.
    constexpr qint64 Recusado = qint64(1) << 40;
    struct Caso {
        const char *Nome;
        int Recusada;   // the line with a value out of its column's range; -1: none
        int Coluna;     // its column: with two threads, the first's share (with the rows) or the second's
        int Cancelada;  // the line at which the caller gives up; -1: none
    };
    const Caso casos[] = {
        {"recusado no começo", 5, 4, -1},
        {"recusado na última linha", 4999, 4, -1},
        {"recusado com as linhas", 1500, 0, -1},
        {"cancelado", -1, 0, 700},
    };
    for (const int carregadores : {1, 2})
        for (const Caso &c : casos) {
            SCOPED_TRACE(
                QStringLiteral("%1, %2 carregadores").arg(QLatin1String(c.Nome)).arg(carregadores).toStdString());
            TnClientDataSet ds;
            CriarColunasCarga(ds);
            ds.IniciarCarga();
            QString esperado = QStringLiteral("cancelado"), erro;
            if (c.Recusada >= 0) {
                TnLinhaCarga direta(&ds);
                try {
                    direta.Inteiro(c.Coluna, Recusado);
                } catch (const EnErro &e) {
                    esperado = e.Mensagem();
                }
            }
            try {
                TnCargaParalela carga(&ds, carregadores);
                for (int i = 0; i < 5000; ++i) {
                    if (i == c.Cancelada)
                        throw EnErro(esperado);
                    TnCargaParalela::TLinha &l = carga.Nova();
                    PreencherLinhaCarga(l, i);
                    if (i == c.Recusada)
                        l.Inteiro(c.Coluna, Recusado);
                    carga.Carregar();
                }
                carga.Concluir();
            } catch (const EnErro &e) {
                erro = e.Mensagem();
                ds.EmptyDataSet();
            }
            EXPECT_EQ(erro, esperado);
            EXPECT_EQ(ds.RecordCount(), 0);
            ds.IniciarCarga();
            TnLinhaCarga linha(&ds);
            PreencherLinhaCarga(linha, 1);
            ds.CarregarLinha(linha);
            ds.FinalizarCarga();
            EXPECT_EQ(ds.RecordCount(), 1);
        }
}
