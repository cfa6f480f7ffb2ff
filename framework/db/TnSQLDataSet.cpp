/*
 * Wraps one parameterised statement: SetCommandText lists its ":NAME" parameters through
 * SqlTexto::SepararParametros. Prepare builds a SqlExecucao::TComando on the chosen or session
 * connection and declares one type per parameter. ExecSQL runs that command with the values in
 * parameter order. SetCommandText and SetConexao both drop the prepared command, so the next run
 * prepares again against the current text and connection. The command lives behind d, so its type
 * stays out of the header.
 */
#include "TnSQLDataSet.h"
#include "EnErro.h"
#include "Nutildb.h"
#include "SqlExecucao.h"
#include "SqlTexto.h"
#include "TnDMConexao.h"

#include <QDate>
#include <QDateTime>

void TnParametroSQL::SetAsDate(const QDate &v)
{
    // Tipar sets the type only while it is still ftUnknown, so a DataType assigned beforehand wins
    // over the setter's type.
    Tipar(ftDate);
    Value = v;
}

void TnParametroSQL::SetAsDateTime(const QDateTime &v)
{
    Tipar(ftDateTime);
    Value = v;
}

struct TnSQLDataSet::TDados {
    std::unique_ptr<SqlExecucao::TComando> Comando;
};

TnSQLDataSet::TnSQLDataSet(TnDMConexao *conexao) : FConexao(conexao), d(new TDados) {}

TnSQLDataSet::~TnSQLDataSet() = default;

void TnSQLDataSet::SetConexao(TnDMConexao *conexao)
{
    FConexao = conexao;
    UnPrepare();
}

void TnSQLDataSet::SetCommandText(const QString &sql)
{
    UnPrepare();
    FSQL = sql;
    FParams.clear();
    for (const QString &nome : SqlTexto::SepararParametros(sql).Nomes) {
        TnParametroSQL p;
        p.Name = nome;
        FParams.push_back(p);
    }
}

void TnSQLDataSet::Prepare()
{
    // The session connection is looked up only now, not at construction, and nDMConexao() raises
    // EnErro when there is none.
    TnDMConexao &c = FConexao ? *FConexao : nDMConexao();
    auto comando = std::make_unique<SqlExecucao::TComando>(c, FSQL);
    QList<TTipoValorSQL> tipos;
    for (const TnParametroSQL &p : FParams)
        tipos.append(SqlExecucao::TipoDoCampo(p.DataType));
    // Types are declared in parameter order, matching the order of the values that Valores()
    // passes to each run.
    comando->DeclararTipos(tipos);
    d->Comando = std::move(comando);
}

void TnSQLDataSet::UnPrepare() { d->Comando.reset(); }
bool TnSQLDataSet::Prepared() const { return d->Comando != nullptr; }

TnParametroSQL &TnSQLDataSet::Params(int i)
{
    if (i < 0 || i >= ParamCount())
        throw EnErro(QStringLiteral("Parâmetro %1 inexistente").arg(i));
    return FParams[size_t(i)];
}

const TnParametroSQL &TnSQLDataSet::Params(int i) const
{
    // Reuses the bounds check of the non-const overload, so an index out of range raises EnErro
    // here as well.
    return const_cast<TnSQLDataSet *>(this)->Params(i);
}

TnParametroSQL &TnSQLDataSet::ParamByName(const QString &nome)
{
    // The first name that matches wins, compared without regard to case, so "pb" finds "PB".
    for (TnParametroSQL &p : FParams)
        if (p.Name.compare(nome, Qt::CaseInsensitive) == 0)
            return p;
    throw EnErro(QStringLiteral("Parâmetro %1 inexistente").arg(nome));
}

QVariantList TnSQLDataSet::Valores() const
{
    QVariantList valores;
    for (const TnParametroSQL &p : FParams)
        valores.append(p.Value);
    return valores;
}

qint64 TnSQLDataSet::ExecSQL()
{
    // A type given after Prepare (by SetAs...) takes effect at the next run.
    if (d->Comando) {
        // Example: pB was prepared as ftUnknown, and then SetAsFloat typed it ftFloat. The
        // declared type no longer matches, so the command is dropped and prepared again with
        // ftFloat.
        for (int i = 0; i < ParamCount(); ++i)
            if (i >= d->Comando->TiposDeclarados().size()
                || d->Comando->TiposDeclarados()[i] != SqlExecucao::TipoDoCampo(FParams[size_t(i)].DataType)) {
                UnPrepare();
                break;
            }
    }
    if (!d->Comando)
        Prepare();
    // The row count is kept, so RowsAffected returns the result of the last run, or -1 before any
    // run.
    FLinhas = d->Comando->Executar(Valores());
    return FLinhas;
}

TnClientDataSet *TnSQLDataSet::Abrir()
{
    if (!d->Comando)
        Prepare();
    // The returned dataset is built by Nutildb::ExecutarSQL from the statement text and the
    // current values.
    return Nutildb::ExecutarSQL(FSQL, Valores());
}

QString Nutildb::GetParamNomesValues(const TnSQLDataSet &comando)
{
    QStringList partes;
    for (int i = 0; i < comando.ParamCount(); ++i)
        partes.append(comando.Params(i).Name + QLatin1Char('=')
                      + (comando.Params(i).IsNull() ? QStringLiteral("NULL") : comando.Params(i).Value.toString()));
    return partes.join(QStringLiteral(", "));
}
