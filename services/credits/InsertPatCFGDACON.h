#pragma once
// The row writer of the credit rules (PATCFGDACON): a setter per column, then
// ExecSQL adds the row to a bulk insert of the caller's transaction, so that a
// run over many assets makes no round trip per row. Rows are written at
// Descarregar (call it before the table is read again) or at the writer's
// Finalizar. Columns not set take their declared defaults (TIPODACONCREDITO 1,
// IDENTIFICACAOBEM 1, ORIGEMBEM 0, UTILIZACAOBEM 1), the others NULL; money
// goes through RoundValor; a null date is NULL.
//
//   InsertPatCFGDACON w;
//   w.SetCodigoBem(12); w.SetSeq(2); w.SetDataInicial(inicio); ... w.ExecSQL();
//   w.Finalizar();

#include <QDate>
#include <QVariant>
#include <memory>

class TnBulkInsert;
class TnDMConexao;

class InsertPatCFGDACON {
public:
    explicit InsertPatCFGDACON(TnDMConexao *conexao = nullptr);
    ~InsertPatCFGDACON();
    InsertPatCFGDACON(const InsertPatCFGDACON &) = delete;
    InsertPatCFGDACON &operator=(const InsertPatCFGDACON &) = delete;

    void SetCodigoBem(qint64 valor);
    void SetSeq(int valor);
    void SetDataInicial(const QDate &valor);
    void SetTipoApuracao(int valor);
    void SetIdentificacaoBem(int valor);
    void SetOrigemBem(int valor);
    void SetUtilizacaoBem(int valor);
    void SetCdSituacaoTributPis(int valor);
    void SetCdSituacaoTributCofins(int valor);
    void SetBaseCalculo(double valor);
    void SetValorOperacao(double valor);
    void SetTipoDaconCredito(int valor);
    void SetDataFinal(const QDate &valor);
    void SetDataFinalAproveitamento(const QDate &valor);
    QDate GetDataInicial() const;

    // Adds the row with the values set, then clears them for the next row.
    void ExecSQL();
    // Writes the rows added so far.
    void Descarregar();
    // Writes the rest; the rows written in all. Without it, rows still held are discarded.
    qint64 Finalizar();

private:
    struct TDados;
    std::unique_ptr<TDados> d;
    void Definir(const char *coluna, const QVariant &valor);
};
