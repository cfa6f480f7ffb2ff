#pragma once
// The fast load of a dataset on threads of their own: the caller fills lines
// while up to four loading threads append them to the dataset, in the order
// they were handed over, each value kept as TnLinhaCarga's setter of its kind
// keeps it (a value such a setter converts goes through a TnLinhaCarga of the
// thread's own). Each thread takes a run of the columns (the first also the
// rows) and appends them column by column, a batch of lines at a time: the
// columns are apart from each other. A line holds the values given, 8 bytes
// a column, and its texts' characters, the lines one after the other: little
// memory passes from one thread to the others, read in order.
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
// From construction to Concluir (or destruction) the loading threads alone
// touch the dataset. An error of a loading thread (a value refused by its
// column) is raised on the caller's by a later Nova or Carregar, by Concluir at
// the latest. The destructor, when the load did not conclude (an error on
// either side), stops the loading threads, leaving the lines not yet loaded
// (and a row's columns not all appended: the caller empties the dataset), and
// waits for them.

#include "TnClientDataSet.h"

#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

class TnValoresColuna;

class TnCargaParalela {
public:
    // A line's values by column (by position in definition order; a column
    // left unset is null), kept as TnLinhaCarga's setters of the same names
    // keep them. A text's characters are copied.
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
        // As Texto, for a text that stays alive and unchanged until Concluir
        // (or the destruction): the loading thread reads its characters where
        // they are, and the caller copies none.
        void TextoEmprestado(int coluna, const QString &v) { Definir(coluna, cTextoEmprestado) = qint64(quintptr(&v)); }

        // The kinds of the values a line holds.
        enum TTipo : quint8 { cNulo, cInteiro, cReal, cData, cLogico, cTexto, cValor, cTextoEmprestado };

    private:
        friend class TnCargaParalela;
        // By column: integers, booleans, dates (Julian day), a real's bits, a
        // text's place in FCaracteres (start, then length in the high half), a
        // lent value's or text's address.
        TTipo *FTipos = nullptr;
        qint64 *FDados = nullptr;
        std::vector<QChar> FCaracteres;

        qint64 &Definir(int coluna, TTipo tipo)
        {
            FTipos[coluna] = tipo;
            return FDados[coluna];
        }
        void Limpar(int colunas);
        // Sets the columns [de, ate) of `linha`.
        void Passar(TnLinhaCarga &linha, size_t de, size_t ate) const;
        // Appends the column's value to `valores` as TnLinhaCarga's setter of
        // its kind would keep it; false for a value the setter converts or
        // refuses (it then goes through Passar).
        bool Acrescentar(size_t coluna, TnValoresColuna &valores, const TnFieldDef &def) const;
        // The characters of a text, copied or lent.
        QStringView TextoDe(size_t coluna) const;
    };

    // Up to four loading threads, as the machine's cores and the dataset's
    // columns allow (one when a slot was freed by a deletion: it loads line by
    // line); `carregadores` forces the number.
    explicit TnCargaParalela(TnClientDataSet *destino, int carregadores = 0);
    ~TnCargaParalela();
    TnCargaParalela(const TnCargaParalela &) = delete;
    TnCargaParalela &operator=(const TnCargaParalela &) = delete;

    // The next line to fill, every column null (it waits while every line is
    // still to be loaded).
    TLinha &Nova();
    // The line given by Nova goes to the dataset, after those handed over before.
    void Carregar();
    // Waits until every line handed over is in the dataset and the loading
    // threads have ended.
    void Concluir();

private:
    // A loading thread with its columns [De, Ate), the lines it has loaded (or
    // Falhou) and, while the caller waits, the lines loaded it waits for.
    struct TCarregador {
        TCarregador(TnClientDataSet *destino, size_t de, size_t ate, bool registros)
            : Linha(destino), De(de), Ate(ate), Registros(registros)
        {
        }
        TnLinhaCarga Linha;
        const size_t De, Ate;
        const bool Registros; // it appends the rows (the first thread)
        alignas(64) std::atomic<quint64> Carregadas{0};
        std::atomic<quint64> Esperadas{0};
        // While it waits for lines: the lines handed over it waits for (0: it
        // does not wait).
        std::atomic<quint64> Alvo{0};
        std::exception_ptr Erro;
        std::thread Fio;
    };

    TnClientDataSet *FDestino;
    const std::vector<TnFieldDef> FDefinicoes;
    const int FColunas;
    // Line by line through CarregarLinha (a slot is free), else column by column.
    bool FPorLinha = false;
    // The lines' kinds and values, line after line, and the lines over them.
    std::vector<TLinha::TTipo> FTipos;
    std::vector<qint64> FDados;
    std::vector<TLinha> FLinhas;
    std::vector<std::unique_ptr<TCarregador>> FCarregadores;
    // Lines handed over by Carregar, those the loading threads were told of
    // and those they were all seen to have loaded (the caller's).
    quint64 FFeitas = 0, FAvisadas = 0, FLivresAte = 0;
    // Lines the loading threads may load (or Parada); whether the caller waits for them.
    alignas(64) std::atomic<quint64> FEntregues{0};
    std::atomic<bool> FEsperando{false};

    // Tells the loading threads of the lines handed over; a waiting one is
    // woken when it has enough to do, or by `todas`.
    void Entregar(bool todas);
    // Waits until every loading thread has loaded `linhas` lines; raises an error of theirs.
    void Esperar(quint64 linhas);
    bool AlgumFalhou() const;
    void Parar();
    void Carregador(TCarregador &c);
    // The lines [de, ate) of the thread's columns (and rows).
    void CarregarLote(TCarregador &c, quint64 de, quint64 ate);
};
