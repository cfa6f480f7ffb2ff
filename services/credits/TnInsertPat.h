#pragma once
// The base of the row writers: one row of a catalogue table at a time, a value
// per column set by the writer's setters, then ExecSQL adds the row to a bulk
// insert of the caller's transaction and gives the row's new key (taken from
// the table's generator; 0 for a table without one). Rows are written at
// Descarregar (call it before the table is read again) or at Finalizar;
// without either they are discarded. Columns not set take their declared
// defaults, the others NULL. After ExecSQL the getters read back the row just
// added, and the next row starts from the defaults again.
//
//   InsertPatBem w;
//   w.SetCodigoEmpresa(1); ... const qint64 codigo = w.ExecSQL();
//   w.Finalizar();

#include <QDate>
#include <QVariant>
#include <memory>

class TnDMConexao;

class TnInsertPat
{
public:
    // The table as the catalogue describes it; `chave` and `gerador` name the
    // key column and its generator (empty: no generated key).
    TnInsertPat(const QString &tabela, const QString &chave, const QString &gerador, TnDMConexao *conexao);
    virtual ~TnInsertPat();
    TnInsertPat(const TnInsertPat &) = delete;
    TnInsertPat &operator=(const TnInsertPat &) = delete;

    qint64 ExecSQL();
    void Descarregar();
    // Writes the rest; the rows written in all.
    qint64 Finalizar();

    // Any column by name, for the columns without a setter of their own.
    void Definir(const QString &coluna, const QVariant &valor);
    // The value of the row last added (before any: the row being filled).
    QVariant Gravado(const QString &coluna) const;
    // The value set so far in the row being filled.
    QVariant Atual(const QString &coluna) const;

protected:
    void Data(const char *coluna, const QDate &valor);
    void Dinheiro(const char *coluna, double valor);
    void Valor(const char *coluna, const QVariant &valor) { Definir(QLatin1String(coluna), valor); }
    // Flags are char columns: written as text ('1').
    void Flag(const char *coluna, int valor) { Definir(QLatin1String(coluna), QString::number(valor)); }

private:
    struct TDados;
    std::unique_ptr<TDados> d;
};

// The columns an allocation row and a charge row share: where the asset
// stands (company, asset, branch, account, cost centre, location) over a
// period, and its value. A cost centre or location of 0 is NULL.
class TnInsertPatAlocacao : public TnInsertPat
{
public:
    using TnInsertPat::TnInsertPat;

    void SetCodigoEmpresa(int v) { Valor("CODIGOEMPRESA", v); }
    void SetCodigoBem(qint64 v) { Valor("CODIGOBEM", v); }
    void SetCodigoEstab(int v) { Valor("CODIGOESTAB", v); }
    void SetContaCtb(qint64 v) { Valor("CONTACTB", v); }
    void SetCodigoCentroCusto(qint64 v) { CodigoOuNulo("CODIGOCENTROCUSTO", v); }
    void SetCodigoLocalFisico(qint64 v) { CodigoOuNulo("CODIGOLOCALFISICO", v); }
    void SetDataInicial(const QDate &v) { Data("DATAINICIAL", v); }
    void SetDataFinal(const QDate &v) { Data("DATAFINAL", v); }
    void SetValor(double v) { Dinheiro("VALOR", v); }

private:
    void CodigoOuNulo(const char *coluna, qint64 v)
    {
        Valor(coluna, v != 0 ? QVariant(v) : QVariant(QMetaType::fromType<qint64>()));
    }
};
