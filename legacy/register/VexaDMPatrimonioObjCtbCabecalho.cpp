// The item header (PATRIMONIOOBJ) kept in step with the item's account rows: a
// new row gets a new header, a changed row rewrites it (leaving its date, value
// and credit alone when several rows share it), the last row's delete takes it
// away. The statements are built once from the catalogue's column list of the
// header and prepared on first use, imports included.

#include "VexaDMPatrimonioObjCtb_U.h"

#include "EnErro.h"
#include "Ncatalogo.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "SqlExecucao.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMSQLDataSet.h"
#include "TnProvedor.h"

namespace {

// Columns that go into the update's where clause instead of its set list, matched without regard
// to case.
const QString CHAVE_CABECALHO = QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJ");
// Left out of the rewrite of a header shared by several account rows.
const QString CAMPOS_LINHA = QStringLiteral("DataLctoPat;ValorPatrimonio;DACONBaseCalculo;DataInicialCred;DataFinalCred");
// How many taken codes InserirObjetoPat skips before a plain insert, which then fails on a taken
// code.
constexpr int TENTATIVAS_CODIGO = 10;

// Maps a catalogue column's logical type to the type its parameter is bound with; any logical type
// not listed is bound as text.
TTipoValorSQL TipoParametro(const Nesquema::TTipo &tipo)
{
    using L = Nesquema::TTipoLogico;
    switch (tipo.Logico) {
    case L::SmallInt:
    case L::Integer:
    case L::BigInt:
        return TTipoValorSQL::Inteiro;
    case L::Float:
    case L::Decimal:
        return TTipoValorSQL::Numero;
    case L::Date:
        return TTipoValorSQL::Data;
    case L::Timestamp:
        return TTipoValorSQL::DataHora;
    default:
        return TTipoValorSQL::Texto;
    }
}

// The header's columns, in table order.
const QList<Nesquema::TColuna> &ColunasCabecalho()
{
    // Built on the first call only. If the catalogue lacks the table, the throw leaves the static
    // unset, so a later call tries again.
    static const QList<Nesquema::TColuna> colunas = [] {
        const Nesquema::TTabela *t = Ncatalogo::Tabela(QStringLiteral("PATRIMONIOOBJ"));
        if (!t)
            throw EnErro(QStringLiteral("Tabela PATRIMONIOOBJ não descrita no catálogo"));
        return t->Colunas;
    }();
    return colunas;
}

const QStringList &NomesCabecalho()
{
    // Same order as ColunasCabecalho, so the values from Valores line up with the column names
    // given to the group insert.
    static const QStringList nomes = [] {
        QStringList n;
        for (const Nesquema::TColuna &c : ColunasCabecalho())
            n << c.Nome;
        return n;
    }();
    return nomes;
}

bool NaLista(const QString &nome, const QString &lista)
{
    // Splits on semicolons, skipping empty parts, and compares case-insensitively. For example, a
    // catalogue name "DATALCTOPAT" matches "DataLctoPat" in CAMPOS_LINHA.
    return lista.split(QLatin1Char(';'), Qt::SkipEmptyParts).contains(nome, Qt::CaseInsensitive);
}

QDate DataOpcional(const QVariant &v)
{
    // A null value gives an invalid date, which DataOuNulo later writes as NULL.
    if (v.isNull())
        return QDate();
    if (v.canConvert<QDate>() && v.toDate().isValid())
        return v.toDate();
    // Text is trimmed and read as day/month/year with slashes. Text in any other form gives an
    // invalid date.
    return QDate::fromString(v.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QVariant DataOuNulo(const QDate &d)
{
    // A date-typed null, so the bound parameter is a NULL of date type and not an empty value.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

// The value of each header column for a record; a column left out gives nothing.
QVariant ValorColuna(const QString &coluna, const TVexaDMPatrimonioObjCtb::TRecDadosPatObj &d)
{
    // Upper-casing lets catalogue names in any case match. Each catalogue column of PATRIMONIOOBJ
    // needs a branch here: Valores asks for every name in the insert and update, so an unlisted
    // column makes every write throw.
    const QString c = coluna.toUpper();
    if (c == QLatin1String("CODIGOEMPRESA"))
        return d.CodigoEmpresa;
    if (c == QLatin1String("CODIGOPATRIMONIOOBJ"))
        return d.CodigoPatrimonioObj;
    if (c == QLatin1String("TIPOPATRIMONIO"))
        return d.TipoPatrimonio;
    if (c == QLatin1String("DATALCTOPAT"))
        return d.DataLctoPat;
    if (c == QLatin1String("QUANTIDADE"))
        return d.Quantidade;
    if (c == QLatin1String("VALORPATRIMONIO"))
        return d.ValorPatrimonio;
    if (c == QLatin1String("DACONCREDITO"))
        return d.DACONCredito;
    if (c == QLatin1String("DACONBASECALCULO"))
        return d.DACONBASECALCULO.isNull() ? QVariant(QMetaType::fromType<double>()) : d.DACONBASECALCULO;
    // An empty plate number is stored as a text NULL.
    if (c == QLatin1String("NUMEROCHAP"))
        return d.NumeroChapa.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(d.NumeroChapa);
    if (c == QLatin1String("DATAGARANTIA"))
        return DataOuNulo(d.DataGarantia);
    if (c == QLatin1String("DESCRPATRIMONIO"))
        return d.DescrPatrimonio;
    // Empty credit dates stay NULL.
    if (c == QLatin1String("DATAINICIALCRED"))
        return DataOuNulo(d.DataInicialCred);
    if (c == QLatin1String("DATAFINALCRED"))
        return DataOuNulo(d.DataFinalCred);
    throw EnErro(QStringLiteral("Coluna desconhecida do cabeçalho do item: %1").arg(coluna));
}

std::unique_ptr<SqlExecucao::TComando> Comando(const QString &sql, const QList<TTipoValorSQL> &tipos)
{
    // The parameter types must be given in the order the placeholders appear in the statement
    // text.
    auto c = std::make_unique<SqlExecucao::TComando>(nDMConexao(), sql);
    c->DeclararTipos(tipos);
    return c;
}

QVariantList Valores(const QStringList &nomes, const TVexaDMPatrimonioObjCtb::TRecDadosPatObj &d)
{
    QVariantList v;
    for (const QString &nome : nomes)
        v << ValorColuna(nome, d);
    return v;
}

QVariantList Valores(const SqlExecucao::TComando &c, const TVexaDMPatrimonioObjCtb::TRecDadosPatObj &d)
{
    // Takes the names the command reports, so the values follow that command's own parameter list.
    // That list runs sets first and then key for updates, and table order for inserts.
    return Valores(c.Nomes(), d);
}

} // namespace

TVexaDMPatrimonioObjCtb::TRecDadosPatObj TVexaDMPatrimonioObjCtb::CarregarDadosPatObj(TnClientDataSet *delta)
{
    // Each value comes from the delta through PegarValorDelta. The origin and the calculation base
    // stay variants, so a NULL survives to ValorColuna and to AlterarObjetoPat.
    auto v = [delta](const char *c) { return PegarValorDelta(delta, QLatin1String(c)); };
    TRecDadosPatObj d;
    d.CodigoEmpresa = v("CodigoEmpresa").toInt();
    d.CodigoPatrimonioObj = v("CodigoPatrimonioObj").toLongLong();
    d.CodigoPatrimonioObjOrig = v("CodigoPatrimonioObjCtbOri");
    d.TipoPatrimonio = v("TipoPatrimonio").toInt();
    d.DataLctoPat = v("DataLctoPat").toDate();
    d.Quantidade = v("Quantidade").toInt();
    d.ValorPatrimonio = v("ValorPatrimonio").toDouble();
    d.DACONCredito = v("DACONCredito").toInt();
    d.DACONBASECALCULO = v("DACONBaseCalculo");
    d.NumeroChapa = v("NumeroChap").toString();
    d.DataGarantia = DataOpcional(v("DataGarantia"));
    d.DescrPatrimonio = v("DescrPatrimonio").toString();
    d.DataInicialCred = DataOpcional(v("DataInicialCred"));
    d.DataFinalCred = DataOpcional(v("DataFinalCred"));
    return d;
}

// Builds the plain insert, the insert that skips a taken key, and the delete once. FInsertOBJ
// being set marks all three as ready.
void TVexaDMPatrimonioObjCtb::PrepararSQLInsDelObj()
{
    if (FInsertOBJ)
        return;
    QStringList nomes, parametros;
    QList<TTipoValorSQL> tipos;
    // Names, placeholders and types come from one loop, so the three lists stay aligned column by
    // column.
    for (const Nesquema::TColuna &c : ColunasCabecalho()) {
        nomes << c.Nome;
        parametros << QLatin1Char(':') + c.Nome;
        tipos << TipoParametro(c.Tipo);
    }
    const QString insert = QStringLiteral("insert into PATRIMONIOOBJ (%1) values (%2)")
                               .arg(nomes.join(QLatin1Char(',')), parametros.join(QLatin1Char(',')));
    FInsertOBJ = Comando(insert, tipos);
    // A code taken meanwhile writes nothing, and the next code is tried.
    FInsertOBJLivre = Comando(insert + QStringLiteral(" on conflict do nothing"), tipos);
    FDeleteOBJ = Comando(QStringLiteral("delete from PATRIMONIOOBJ where CODIGOEMPRESA = :CODIGOEMPRESA and "
                                        "CODIGOPATRIMONIOOBJ = :CODIGOPATRIMONIOOBJ"),
                         {TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro});
}

SqlExecucao::TComando &TVexaDMPatrimonioObjCtb::ComandoUpdate(bool reduzido)
{
    // Two updates are cached separately: the full one, and a reduced one that leaves out
    // CAMPOS_LINHA. Each is built the first time it is asked for.
    std::unique_ptr<SqlExecucao::TComando> &cmd = reduzido ? FUpdateOBJReduzido : FUpdateOBJ;
    if (!cmd) {
        QStringList sets, chave;
        QList<TTipoValorSQL> tiposSet, tiposChave;
        for (const Nesquema::TColuna &c : ColunasCabecalho()) {
            if (reduzido && NaLista(c.Nome, CAMPOS_LINHA))
                continue;
            const QString parte = c.Nome + QStringLiteral(" = :") + c.Nome;
            // Key columns go to the where clause and the others to the set list. The types are
            // concatenated in the same order, sets then key, to match the statement text.
            if (NaLista(c.Nome, CHAVE_CABECALHO)) {
                chave << parte;
                tiposChave << TipoParametro(c.Tipo);
            } else {
                sets << parte;
                tiposSet << TipoParametro(c.Tipo);
            }
        }
        cmd = Comando(QStringLiteral("update PATRIMONIOOBJ set %1 where %2")
                          .arg(sets.join(QLatin1Char(',')), chave.join(QStringLiteral(" and "))),
                      tiposSet + tiposChave);
    }
    return *cmd;
}

qint64 TVexaDMPatrimonioObjCtb::GetCodigoObj(int codigoEmpresa)
{
    const QString chave = QStringLiteral("CODIGOEMPRESA = ") + Nutil::ValorParaSQL(codigoEmpresa);
    // Only the last company is remembered. A call for a new company queries the next free code. A
    // repeat call just adds one without reading the table. So company 1, then 1, then 2, then 1
    // queries, increments, queries, and queries again.
    if (chave != FChaveConfigObj) {
        FCodigoPatObj = TnDMSQLDataSet::PegarProximoCodigo(QStringLiteral("PATRIMONIOOBJ"),
                                                           QStringLiteral("CODIGOPATRIMONIOOBJ"), chave,
                                                           Q_INT64_C(9999999999), 1);
        FChaveConfigObj = chave;
    } else {
        ++FCodigoPatObj;
    }
    return FCodigoPatObj;
}

qint64 TVexaDMPatrimonioObjCtb::InserirObjetoPat(const TRecDadosPatObj &dados)
{
    // Works on a copy, so the code it settles on is only returned and the caller's record is not
    // changed.
    TRecDadosPatObj d = dados;
    d.CodigoPatrimonioObj = GetCodigoObj(d.CodigoEmpresa);
    // Among a group of rows the header goes with the group's inserts; a code
    // taken meanwhile undoes the group, written again row by row as below.
    if (Provedor()->InserirComOGrupo(QStringLiteral("PATRIMONIOOBJ"), NomesCabecalho(), Valores(NomesCabecalho(), d)))
        return d.CodigoPatrimonioObj;
    PrepararSQLInsDelObj();
    // Up to TENTATIVAS_CODIGO codes found taken are skipped; the next attempt
    // raises the key violation.
    for (int tomados = 0;; ++tomados) {
        // Attempts 0 to 9 use the insert that skips taken codes, each failure moving to the next
        // code. For example, if codes N to N+9 are all taken, the tenth pass inserts N+10 with the
        // plain statement.
        if (tomados == TENTATIVAS_CODIGO) {
            FInsertOBJ->Executar(Valores(*FInsertOBJ, d));
            break;
        }
        if (FInsertOBJLivre->Executar(Valores(*FInsertOBJLivre, d)) > 0)
            break;
        d.CodigoPatrimonioObj = GetCodigoObj(d.CodigoEmpresa);
    }
    // The code actually written, which BeforeUpdateRecord stores in the account row.
    return d.CodigoPatrimonioObj;
}

int TVexaDMPatrimonioObjCtb::AlterarObjetoPat(const TRecDadosPatObj &dados)
{
    // Counts the stored account rows that name this header. More than one means the header is
    // shared, so the row-specific columns are left as they are.
    const qint64 linhas = Nutildb::ConsultarSQL(
                              QStringLiteral("select count(*) from PATRIMONIOOBJCTB where CODIGOEMPRESA = :E and "
                                             "CODIGOPATRIMONIOOBJ = :C"),
                              {dados.CodigoEmpresa, dados.CodigoPatrimonioObj})
                              .Linhas.value(0)
                              .value(0)
                              .toLongLong();
    TRecDadosPatObj d = dados;
    // An empty description is taken from the form's current row rather than writing it empty.
    if (d.DescrPatrimonio.isEmpty())
        d.DescrPatrimonio = nClientDataSet()->FieldByName(QStringLiteral("DESCRPATRIMONIO"))->AsString();
    SqlExecucao::TComando &cmd = ComandoUpdate(linhas > 1);
    const int alteradas = int(cmd.Executar(Valores(cmd, d)));
    // The header's date is its first row's: the row without origin.
    if (d.CodigoPatrimonioObjOrig.isNull())
        Nutildb::ExecutarSQLDireto(QStringLiteral("update PATRIMONIOOBJ set DATALCTOPAT = :D where CODIGOEMPRESA = :E "
                                                  "and CODIGOPATRIMONIOOBJ = :C"),
                                   {d.DataLctoPat, d.CodigoEmpresa, d.CodigoPatrimonioObj});
    // Reports only the rows changed by the main update, not the date update.
    return alteradas;
}

int TVexaDMPatrimonioObjCtb::ExcluirObjetoPat(int codigoEmpresa, qint64 codigoPatrimonioObj)
{
    // The header stays while any account row still names it; 0 then tells the caller nothing was
    // deleted.
    if (TnDMSQLDataSet::PegarTemRegistro(QStringLiteral("PatrimonioObjCtb"),
                                         QStringLiteral("CodigoEmpresa = ") + Nutil::ValorParaFiltro(codigoEmpresa)
                                             + QStringLiteral(" and CODIGOPATRIMONIOOBJ = ")
                                             + Nutil::ValorParaFiltro(codigoPatrimonioObj)))
        return 0;
    PrepararSQLInsDelObj();
    return int(FDeleteOBJ->Executar({codigoEmpresa, codigoPatrimonioObj}));
}

void TVexaDMPatrimonioObjCtb::BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied)
{
    TnDMTabela::BeforeUpdateRecord(delta, kind, applied);
    // Deletes are handled in AfterUpdateRecord, once the account row is gone.
    if (kind == ukDelete)
        return;
    const TRecDadosPatObj dados = CarregarDadosPatObj(delta);
    if (kind == ukInsert) {
        // An imported row keeps the header it names; one without gets its own.
        if (FImportacao && dados.CodigoPatrimonioObj != 0)
            return;
        const qint64 codigo = InserirObjetoPat(dados);
        // The new code is written into the delta, so the account row is stored pointing at the
        // header just created.
        delta->Edit();
        delta->FieldByName(QStringLiteral("CODIGOPATRIMONIOOBJ"))->SetValue(codigo);
        delta->Post();
    } else if (!FImportacao) {
        AlterarObjetoPat(dados);
    }
}

void TVexaDMPatrimonioObjCtb::AfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind)
{
    TnDMTabela::AfterUpdateRecord(delta, kind);
    // Runs after the delete has been applied, so the deleted row no longer counts in
    // ExcluirObjetoPat's check. Run before it, the check would always find the row and keep the
    // header.
    if (kind == ukDelete)
        ExcluirObjetoPat(PegarValorDelta(delta, QStringLiteral("CodigoEmpresa")).toInt(),
                         PegarValorDelta(delta, QStringLiteral("CodigoPatrimonioObj")).toLongLong());
}
