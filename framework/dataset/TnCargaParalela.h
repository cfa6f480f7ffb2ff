#pragma once
// The fast load of a dataset on a thread of its own: the caller fills lines
// while the loading thread sets each line's values in a row of its own
// (TnLinhaCarga, with its conversions and checks) and gives it to
// TnClientDataSet::CarregarLinha, in the order the lines were handed over.
// A line holds the values given, 8 bytes a column, and its texts' characters,
// the lines one after the other: little memory passes from one thread to the
// other, read in order (a row of TnLinhaCarga is many times bigger, and a text
// read where its owner keeps it is a wait for memory on the loading thread).
//
//     destino->IniciarCarga();
//     {
//         TnCargaParalela carga(destino);
//         for (...) {
//             TnCargaParalela::TLinha &l = carga.Nova();
//             l.Inteiro(0, ...);
//             carga.Carregar();
//         }
//         carga.Concluir();
//     }
//     destino->FinalizarCarga();
//
// From construction to Concluir (or destruction) the loading thread alone
// touches the dataset. An error of the loading thread (a value refused by its
// column) is raised on the caller's by a later Nova or Carregar, by Concluir at
// the latest. The destructor, when the load did not conclude (an error on
// either side), stops the loading thread, leaving the lines not yet loaded,
// and waits for it.

#include "TnClientDataSet.h"

#include <atomic>
#include <exception>
#include <thread>
#include <vector>

class TnCargaParalela {
public:
    // A line's values by column (by position in definition order; a column
    // left unset is null), set on the loading thread by TnLinhaCarga's setters
    // of the same names. A text's characters are copied.
    class alignas(64) TLinha {
    public:
        void Inteiro(int coluna, qint64 v) { Definir(coluna, cInteiro) = v; }
        void Real(int coluna, double v);
        void Data(int coluna, const QDate &v) { Definir(coluna, cData) = v.toJulianDay(); }
        void Logico(int coluna, bool v) { Definir(coluna, cLogico) = v; }
        void Texto(int coluna, const QString &v);
        // As TnLinhaCarga::Valor, for a value that stays alive and unchanged
        // until Concluir (or the destruction): the loading thread reads it
        // where it is.
        void ValorEmprestado(int coluna, const QVariant &v) { Definir(coluna, cValor) = qint64(quintptr(&v)); }

    private:
        friend class TnCargaParalela;
        enum TTipo : quint8 { cNulo, cInteiro, cReal, cData, cLogico, cTexto, cValor };
        // By column: integers, booleans, dates (Julian day), a real's bits, a
        // text's place in FCaracteres (start, then length in the high half), a
        // lent value's address.
        TTipo *FTipos = nullptr;
        qint64 *FDados = nullptr;
        std::vector<QChar> FCaracteres;

        qint64 &Definir(int coluna, TTipo tipo)
        {
            FTipos[coluna] = tipo;
            return FDados[coluna];
        }
        void Limpar(int colunas);
        // Sets every column of `linha`.
        void Passar(TnLinhaCarga &linha, int colunas) const;
    };

    explicit TnCargaParalela(TnClientDataSet *destino);
    ~TnCargaParalela();
    TnCargaParalela(const TnCargaParalela &) = delete;
    TnCargaParalela &operator=(const TnCargaParalela &) = delete;

    // The next line to fill, every column null (it waits while every line is
    // still to be loaded).
    TLinha &Nova();
    // The line given by Nova goes to the dataset, after those handed over before.
    void Carregar();
    // Waits until every line handed over is in the dataset and the loading
    // thread has ended.
    void Concluir();

private:
    TnClientDataSet *FDestino;
    const int FColunas;
    // The lines' kinds and values, line after line, and the lines over them.
    std::vector<TLinha::TTipo> FTipos;
    std::vector<qint64> FDados;
    std::vector<TLinha> FLinhas;
    // The loading thread's row.
    TnLinhaCarga FLinhaCarga;
    // Lines handed over by Carregar, those the loading thread was told of and
    // those it was seen to have loaded (the caller's).
    quint64 FFeitas = 0, FAvisadas = 0, FLivresAte = 0;
    // Lines the loading thread may load (or Parada) and lines it has loaded
    // (or Falhou); while the caller waits, the lines loaded it waits for.
    alignas(64) std::atomic<quint64> FEntregues{0};
    alignas(64) std::atomic<quint64> FCarregadas{0};
    std::atomic<quint64> FEsperadas{0};
    std::exception_ptr FErro;
    std::thread FCarregador;

    // Tells the loading thread of the lines handed over.
    void Entregar();
    // Waits until the loading thread has loaded `linhas` lines; raises its error.
    void Esperar(quint64 linhas);
    void Parar();
    void Carregador();
};
