#pragma once
// The lines of the asset ledger built in memory, apart from the database: the
// balances gathered per dimension entry, branch and ledger account, the group
// lines per (branch, entry, origin, operation, date), the optional per-account
// detail lines and the branch and entry titles, in the order the ledger shows
// them (titles first, then each group line followed by its detail lines).

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace VexaRazao {

// Line kinds (TipoRegistro).
enum TTipoRegistro { trTitulo = 0, trSubTitulo = 1, trMestre = 2, trDetalhe = 3 };

// Operation codes of the lines. A change of the book's configuration in the
// period (opReavaliacao) is listed after the other movements, before the
// closing balance.
enum TOperacao { opSaldoAnterior = 0, opAcrescimo = 8, opBaixa = 9, opEntradaTransf = 10, opSaidaTransf = 11,
                 opSaldoAtual = 13, opReavaliacao = 14 };

// The operation of a charge by its type (PATENCCONTACONTABIL.TIPOENCARGO).
int GetOperacao(int tipoEncargo);
// The operation's name, as the Operacao column shows it.
QString NomeOperacao(int operacao);

// A row of one of the ledger's statements (TMapValores; TIPOENCARGO read apart).
struct TMapValores {
    qint64 CodigoEstab = 0;
    qint64 CodigoLocal = 0;
    QString Descricao, Classificacao;
    double Valor = 0;
    QDate Data;
    qint64 ContaCtb = 0;
};

// A line of the ledger (the fields of cdsRazao).
struct TLinhaRazao {
    QDate Data;
    int Origem = 0;
    QString DescOrigem;
    std::optional<int> Operacao;
    int TipoRegistro = trMestre;
    qint64 CodigoLocal = 0;
    QString DescrLocal;
    qint64 CodigoEstab = 0;
    QString ApelidoEstab;
    std::optional<double> Valor;
    std::optional<qint64> ContaCtb;
    QString DescrConta;
    // What the Operacao column shows: the operation's name, the account of a
    // detail line, nothing on titles.
    QString DescOperacao;
};

struct TOpcoesRazao {
    // Detail lines per ledger account under the group lines.
    bool DetalharConta = false;
    // The Vandra edition: grouped by entry first, movements of a kind merged
    // whatever their date.
    bool Vandra = false;
    // Web mode: a detail line's origin text is the account's (TextoContaWeb).
    bool Web = false;
    // The dates of the opening and closing balance lines (start - 1 day, end).
    QDate DataAnterior, DataAtual;
};

// What the lines read from outside: branch nickname, account description and,
// in web mode, the account's text.
struct TDescricoes {
    std::function<QString(qint64)> ApelidoEstab;
    std::function<QString(qint64)> DescricaoConta;
    std::function<QString(qint64)> TextoContaWeb;
};

class TMontadorRazao {
public:
    TMontadorRazao(TOpcoesRazao opcoes, TDescricoes descricoes);

    // A balance row (operation 0 opening, 13 closing) of values or charges.
    void Saldo(int origem, int operacao, const TMapValores &linha);
    // The four balance lines of every entry, branch and account gathered.
    void InserirSaldos();
    // A movement row: added to its group line, with a detail line of its own.
    void Movimento(int origem, int operacao, const TMapValores &linha);
    // The lines in the ledger's order, titles included.
    std::vector<TLinhaRazao> Linhas() const;

private:
    struct TSaldo {
        QString DescrLocal, ApelidoEstab, DescrConta;
        double Valores[4] = {0, 0, 0, 0};
    };
    using TChaveGrupo = std::tuple<qint64, qint64, int, int, qint64>;

    TLinhaRazao &Grupo(int origem, int operacao, qint64 estab, qint64 local, const QDate &data, bool &nova);
    void Detalhe(const TLinhaRazao &grupo, double valor, qint64 conta, const QString &descrConta);
    static QString DescrLocal(const TMapValores &linha);

    TOpcoesRazao FOpcoes;
    TDescricoes FDescricoes;
    std::map<std::tuple<qint64, qint64, qint64>, TSaldo> FSaldos;
    std::map<TChaveGrupo, size_t> FGrupos;
    std::vector<TLinhaRazao> FLinhas;
};

} // namespace VexaRazao
