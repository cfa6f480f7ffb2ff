/*
 * Turns a dataset's change log into parameterised insert, update and delete statements on one
 * table and runs them under nested transactions. For each change, TAplicacao loads a reusable
 * one-row delta (NovaLinha), lets BeforeUpdateRecord edit or write it and builds the statement
 * from the delta's values (Antes), runs it through statements cached by SQL text (Executar) and
 * records the written row (Depois). Rows are committed under one savepoint each, or in groups of
 * up to 500 where consecutive inserts wait and go by the bulk insert, preceded by rows handlers
 * held through InserirComOGrupo. The written rows leave the change log only after the outer
 * transaction commits.
 */
#include "TnProvedor.h"

#include "EnErro.h"
#include "NutilCDS.h"
#include "Nutildb.h"
#include "TnClientDataSet.h"
#include "SqlExecucao.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"

#include <algorithm>
#include <memory>
#include <map>
#include <vector>


namespace {

// Case-insensitive search of the dataset's columns by name; -1 when absent, which CondicaoChave
// turns into an error and the generator step skips.
int Coluna(const std::vector<TnFieldDef> &colunas, const QString &nome)
{
    for (size_t i = 0; i < colunas.size(); ++i)
        if (colunas[i].Name.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// A statement's text with its values in placeholder order.
struct TnComando {
    QString SQL;
    QVariantList Valores;
    bool ExigeLinha = false;   // an update or delete that finds no row is an error
};

// The placeholder is numbered by the list's size after the append, so placeholders follow the list
// order: the first value is :P1, the third :P3. Update values appended before CondicaoChave thus
// go on into the key's numbers.
QString Parametro(QVariantList &valores, const QVariant &v)
{
    valores.push_back(v);
    return QStringLiteral(":P%1").arg(valores.size());
}

// Matches the row by its old key values, so a row whose key was edited is still found by what it
// had; a null old value becomes "is null", since "= null" matches nothing. With key
// CODIGOEMPRESA;CODIGO and old values 1 and null, the condition compares CODIGOEMPRESA with a
// placeholder and tests CODIGO for null.
QString CondicaoChave(const QStringList &chave, const std::vector<TnFieldDef> &colunas, const QVariantList &antigos,
                      QVariantList &valores, const QString &tabela)
{
    QStringList partes;
    for (const QString &k : chave) {
        const int c = Coluna(colunas, k);
        if (c < 0)
            throw EnErro(QStringLiteral("O campo chave '%1' não está nos dados de %2").arg(k, tabela));
        if (antigos[c].isNull())
            partes << Nutildb::IdentificadorSQL(k) + QStringLiteral(" is null");
        else
            partes << Nutildb::IdentificadorSQL(k) + QStringLiteral(" = ") + Parametro(valores, antigos[c]);
    }
    return partes.join(QStringLiteral(" and "));
}

} // namespace

TnProvedor::TnProvedor() = default;
TnProvedor::~TnProvedor() = default;

void TnProvedor::Ligar(TnClientDataSet *ds)
{
    // The installed function captures this provider, so the provider must outlive the dataset's
    // applies.
    ds->AplicarAlteracoes = [this](TnClientDataSet *d, int maxErros) { return Aplicar(d, maxErros); };
}

QStringList TnProvedor::ColunasDaTabela()
{
    // The table's columns are read once per provider and kept; "where 1 = 0" returns no rows, only
    // the columns, upper-cased to match the upper-cased dataset names they are compared with.
    if (FColunasTabela.isEmpty()) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(QStringLiteral("select * from %1 where 1 = 0").arg(Nutildb::IdentificadorSQL(Tabela)));
        for (const auto &c : r.Colunas)
            FColunasTabela << c.Nome.toUpper();
    }
    return FColunasTabela;
}

namespace {

// Rows of one group.
constexpr size_t LINHAS_POR_GRUPO = 500;

// A row on its way to the table: its delta (as the handlers left it), its new
// values and the provider's own statement (none when a handler wrote the row).
struct TLinhaAplicada {
    // Points into Aplicar's alteracoes vector, which outlives every row.
    const TnAlteracaoCDS *Alteracao = nullptr;
    TnUpdateKind Tipo = ukModify;
    // Borrowed from TAplicacao's kept deltas; after Liberar the same object may be reloaded with
    // another row.
    TnClientDataSet *Delta = nullptr;
    // The delta's values after BeforeUpdateRecord, in the dataset's column order; these are what
    // the change log is confirmed with.
    QVariantList Novos;
    TnComando Comando;
    bool Insercao = false;   // Comando is the shared insert, Comando.Valores its values
};

// One apply: the table's shape, the statements prepared so far, the rows written.
class TAplicacao {
public:
    // Holds references to Aplicar's locals, so it must not outlive that call.
    TAplicacao(TnProvedor &p, const std::vector<TnFieldDef> &colunas, const QStringList &chave,
               const QStringList &daTabela)
        : P(p), Colunas(colunas), Chave(chave), DaTabela(daTabela)
    {
    }

    // A row with its delta; the deltas are kept and loaded again for later rows
    // once Liberar gave them back.
    TLinhaAplicada NovaLinha(const TnAlteracaoCDS &a)
    {
        TLinhaAplicada l;
        l.Alteracao = &a;
        // Inserted and deleted changes map directly; every other state is a modification.
        l.Tipo = a.Tipo == usInserted ? ukInsert : (a.Tipo == usDeleted ? ukDelete : ukModify);
        // A delta is created only when all kept ones are in use, so a group of 500 rows creates at
        // most 500 and later groups reload those. Precision is set apart because Add takes only
        // name, type and size.
        if (FDeltasEmUso == FDeltas.size()) {
            auto delta = std::make_unique<TnClientDataSet>();
            delta->setObjectName(QStringLiteral("Delta"));
            for (const auto &c : Colunas) {
                delta->FieldDefs()->Add(c.Name, c.DataType, c.Size);
                delta->FieldDefs()->Items(delta->FieldDefs()->Count() - 1).Precision = c.Precision;
            }
            FDeltas.push_back(std::move(delta));
        }
        l.Delta = FDeltas[FDeltasEmUso++].get();
        l.Delta->IniciarCarga();
        l.Delta->CarregarAlteracao(a);
        l.Delta->FinalizarCarga();
        return l;
    }
    // The deltas of the rows done are free for the next ones.
    void Liberar() { FDeltasEmUso = 0; }

    // The row's BeforeUpdateRecord, then its values and its statement.
    void Antes(TLinhaAplicada &l)
    {
        TnClientDataSet *delta = l.Delta;
        bool aplicado = false;
        // A handler that sets aplicado has written the row itself; the provider builds no
        // statement but still reads the delta, so Depois records the values the handler left.
        if (P.BeforeUpdateRecord)
            P.BeforeUpdateRecord(delta, l.Tipo, aplicado);
        // Posts an edit the handler left open in the delta, so the values read next include it.
        delta->CheckBrowseMode();
        for (int i = 0; i < int(Colunas.size()); ++i)
            l.Novos << delta->Fields(i)->Value();
        if (aplicado)
            return;
        const TnAlteracaoCDS &a = *l.Alteracao;
        // When a change has no old values, its new ones stand in, both for finding the changed
        // columns and for the key condition.
        const QVariantList &antigos = a.Antigos.isEmpty() ? a.Novos : a.Antigos;
        TnComando &cmd = l.Comando;
        if (l.Tipo == ukInsert) {
            // The generator fills only a null value, in CampoGerador or else the first key column;
            // a column the dataset lacks gets nothing and no error.
            if (!P.Gerador.isEmpty()) {
                const int c = Coluna(Colunas, P.CampoGerador.isEmpty() ? Chave.first() : P.CampoGerador);
                if (c >= 0 && l.Novos[c].isNull())
                    l.Novos[c] = Nutildb::PegarProximaSequence(P.Gerador);
            }
            // Values in the order of ColunasInsercao, matching the shared insert's :P1, :P2, ...
            for (int i : ColunasInsercao())
                cmd.Valores << l.Novos[i];
            cmd.SQL = Insercao();
            l.Insercao = true;
        } else if (l.Tipo == ukModify) {
            QStringList sets, feitos;
            for (int i = 0; i < int(Colunas.size()); ++i) {
                const QString nome = Colunas[size_t(i)].Name.toUpper();
                // A table column the dataset lists twice is set once, from its first occurrence;
                // columns the table lacks are skipped.
                if (!DaTabela.contains(nome) || feitos.contains(nome))
                    continue;
                feitos << nome;
                // Only columns whose value or nullness changed are set.
                if (l.Novos[i] != antigos[i] || l.Novos[i].isNull() != antigos[i].isNull())
                    sets << Nutildb::IdentificadorSQL(nome) + QStringLiteral(" = ") + Parametro(cmd.Valores, l.Novos[i]);
            }
            // With no changed table column no statement is built and Executar does nothing, so the
            // row still counts as written.
            if (!sets.isEmpty()) {
                const QString cond = CondicaoChave(Chave, Colunas, antigos, cmd.Valores, P.Tabela);
                cmd.SQL = QStringLiteral("update %1 set %2 where %3")
                              .arg(Nutildb::IdentificadorSQL(P.Tabela), sets.join(QStringLiteral(", ")), cond);
                // An update or delete that matches no row, because the key changed or the row is
                // gone, must raise an error.
                cmd.ExigeLinha = true;
            }
        } else {
            const QString cond = CondicaoChave(Chave, Colunas, antigos, cmd.Valores, P.Tabela);
            cmd.SQL = QStringLiteral("delete from %1 where %2").arg(Nutildb::IdentificadorSQL(P.Tabela), cond);
            cmd.ExigeLinha = true;
        }
    }

    void Executar(const TnComando &cmd)
    {
        // Empty when the handler wrote the row or an update changed nothing.
        if (cmd.SQL.isEmpty())
            return;
        // Each distinct SQL text is prepared once per apply through Comando; zero affected rows
        // only fails statements with ExigeLinha, so an insert returning zero passes.
        if (Comando(cmd.SQL).Executar(cmd.Valores) == 0 && cmd.ExigeLinha)
            throw EnErro(QStringLiteral("Registro não encontrado ou alterado por outro usuário (Tabela: %1)").arg(P.Tabela));
    }

    void Depois(TLinhaAplicada &l)
    {
        if (P.AfterUpdateRecord)
            P.AfterUpdateRecord(l.Delta, l.Tipo);
        // The change's id with its final values, confirmed in the dataset only after the outer
        // commit.
        Gravadas.emplace_back(l.Alteracao->Id, l.Novos);
    }

    // Writes what the handlers held for the group, then the inserts held (by
    // the bulk insert when more than one), then runs their AfterUpdateRecord.
    void Descarregar(std::vector<TLinhaAplicada> &pendentes)
    {
        // Rows held through InserirComOGrupo are written on every call, even with no inserts
        // waiting, so they reach the table before the inserts that follow and before a non-insert
        // row's handlers run.
        if (AntesDasInsercoes)
            AntesDasInsercoes();
        if (pendentes.empty())
            return;
        // One insert runs as its prepared statement; more go through TnBulkInsert with
        // FNomesInsercao, already filled because Antes built each insert through ColunasInsercao.
        if (pendentes.size() == 1) {
            Executar(pendentes.front().Comando);
        } else {
            TnBulkInsert insercao(P.Tabela, FNomesInsercao, &nDMConexao(), int(pendentes.size()));
            for (const TLinhaAplicada &l : pendentes)
                insercao.Adicionar(l.Comando.Valores);
            insercao.Finalizar();
        }
        // AfterUpdateRecord runs only once the held inserts are in the table.
        for (TLinhaAplicada &l : pendentes)
            Depois(l);
        pendentes.clear();
    }

    std::function<void()> AntesDasInsercoes;
    // A failed group truncates this back to its size at the group's start.
    std::vector<std::pair<qint64, QVariantList>> Gravadas;

private:
    TnProvedor &P;
    const std::vector<TnFieldDef> &Colunas;
    const QStringList &Chave;
    const QStringList &DaTabela;
    std::vector<std::unique_ptr<TnClientDataSet>> FDeltas;
    size_t FDeltasEmUso = 0;
    QList<int> FColunasInsercao;
    QStringList FNomesInsercao;
    QString FInsercao;
    // Keyed by SQL text: the single insert text is prepared once, while each distinct set of
    // changed columns prepares its own update.
    std::map<QString, std::unique_ptr<SqlExecucao::TComando>> FComandos;

    // The dataset's columns the table has, each once: every insert names them.
    const QList<int> &ColunasInsercao()
    {
        // Filled on the first insert; names are compared as upper-cased identifiers, so two
        // dataset columns giving the same identifier are named once.
        if (FNomesInsercao.isEmpty())
            for (int i = 0; i < int(Colunas.size()); ++i) {
                const QString nome = Colunas[size_t(i)].Name.toUpper();
                if (DaTabela.contains(nome) && !FNomesInsercao.contains(Nutildb::IdentificadorSQL(nome).toUpper())) {
                    FNomesInsercao << Nutildb::IdentificadorSQL(nome).toUpper();
                    FColunasInsercao << i;
                }
            }
        return FColunasInsercao;
    }

    // The insert of one row, parameters :P1, :P2, ...
    const QString &Insercao()
    {
        if (FInsercao.isEmpty()) {
            QStringList parametros;
            // Three insert columns A, B, C give "insert into T (A,B,C) values (:P1,:P2,:P3)", with
            // names as IdentificadorSQL writes them.
            for (int i = 1; i <= int(ColunasInsercao().size()); ++i)
                parametros << QStringLiteral(":P%1").arg(i);
            FInsercao = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(Nutildb::IdentificadorSQL(P.Tabela), FNomesInsercao.join(QLatin1Char(',')),
                                 parametros.join(QLatin1Char(',')));
        }
        return FInsercao;
    }

    SqlExecucao::TComando &Comando(const QString &sql)
    {
        // operator[] creates an empty slot on first use, filled here on demand.
        std::unique_ptr<SqlExecucao::TComando> &c = FComandos[sql];
        if (!c)
            c = std::make_unique<SqlExecucao::TComando>(nDMConexao(), sql);
        return *c;
    }
};

} // namespace

int TnProvedor::Aplicar(TnClientDataSet *ds, int maxErros)
{
    // The error list and first error describe only the latest apply.
    FErros.clear();
    FPrimeiroErro = nullptr;
    // Posts a pending edit so it reaches the change log read next.
    ds->CheckBrowseMode();
    const std::vector<TnAlteracaoCDS> alteracoes = ds->Alteracoes();
    // With no changes the apply returns 0 before checking the table or the key.
    if (alteracoes.empty())
        return 0;
    if (Tabela.trimmed().isEmpty())
        throw EnErro(QStringLiteral("%1: Não há tabela para gravar as alterações").arg(ds->objectName()));
    const std::vector<TnFieldDef> colunas = ds->Colunas();
    QStringList chave;
    // Declared key columns are upper-cased; when none are declared the table's own primary key is
    // used, and with neither the apply stops before any write.
    for (const QString &k : Nutildb::SepararCampos(ChavePrimaria))
        chave << k.toUpper();
    if (chave.isEmpty())
        chave = Nutildb::ChavePrimaria(Tabela);
    if (chave.isEmpty())
        throw EnErro(QStringLiteral("A tabela %1 não tem chave primária para gravar as alterações").arg(Tabela));
    const QStringList daTabela = ColunasDaTabela();
    TAplicacao aplicacao(*this, colunas, chave, daTabela);

    int erros = 0;
    // Writes one row under its own savepoint; false when the apply must stop.
    auto aplicarLinha = [&](const TnAlteracaoCDS &a) {
        // Releasing first lets one delta serve every row written alone.
        aplicacao.Liberar();
        TLinhaAplicada l = aplicacao.NovaLinha(a);
        TnTransacao linha;
        try {
            aplicacao.Antes(l);
            aplicacao.Executar(l.Comando);
            aplicacao.Depois(l);
            linha.Commit();
            return true;
        } catch (const EnErro &e) {
            linha.RollBack();
            // Only the first failure's exception is kept.
            if (!FPrimeiroErro)
                FPrimeiroErro = std::current_exception();
            FErros << e.Mensagem();
            // Without an UpdateError handler the row fails.
            TnResolverResponse resposta = rrFail;
            if (UpdateError)
                UpdateError(e, l.Delta, l.Tipo, resposta);
            // rrIgnore records the delta's values as if written and counts no error; the row
            // leaves the change log on commit.
            if (resposta == rrIgnore) {
                QVariantList novos;
                for (int i = 0; i < int(colunas.size()); ++i)
                    novos << l.Delta->Fields(i)->Value();
                aplicacao.Gravadas.emplace_back(a.Id, novos);
                return true;
            }
            ++erros;
            // rrFail and rrSkip count an error and go on while the count stays within maxErros:
            // with maxErros 2 the third error stops the apply, with 0 the first, with -1 only
            // rrAbort stops it.
            return resposta != rrAbort && (maxErros < 0 || erros <= maxErros);
        }
    };
    // Writes rows [inicio, fim) under one savepoint, consecutive inserts together;
    // false when a row failed (the group is undone).
    aplicacao.AntesDasInsercoes = [this] { GravarDoGrupo(); };
    auto aplicarGrupo = [&](size_t inicio, size_t fim) {
        // The count of recorded rows before the group, restored if it fails.
        const size_t gravadas = aplicacao.Gravadas.size();
        aplicacao.Liberar();
        if (AoIniciarGrupo)
            AoIniciarGrupo();
        TnTransacao grupo;
        FEmGrupo = true;
        FDoGrupo.clear();
        // Clears the group state on every exit, exceptions included, so InserirComOGrupo returns
        // false outside a group and held rows of a failed group are dropped.
        struct TFimDoGrupo {
            TnProvedor &P;
            ~TFimDoGrupo()
            {
                P.FEmGrupo = false;
                P.FDoGrupo.clear();
            }
        } fimDoGrupo{*this};
        try {
            std::vector<TLinhaAplicada> pendentes;
            for (size_t i = inicio; i < fim; ++i) {
                // Deltas are not released inside a group, so held inserts keep theirs until
                // AfterUpdateRecord.
                TLinhaAplicada l = aplicacao.NovaLinha(alteracoes[i]);
                // A row's handlers see the rows before it written, inserts aside.
                if (l.Tipo != ukInsert)
                    aplicacao.Descarregar(pendentes);
                aplicacao.Antes(l);
                // A provider-built insert waits for the next flush; an insert the handler wrote
                // itself is not held.
                if (l.Insercao) {
                    pendentes.push_back(std::move(l));
                    continue;
                }
                // Waiting inserts go before this row's own statement, keeping the table in
                // change-log order.
                aplicacao.Descarregar(pendentes);
                aplicacao.Executar(l.Comando);
                aplicacao.Depois(l);
            }
            // Inserts still waiting at the group's end.
            aplicacao.Descarregar(pendentes);
            grupo.Commit();
            return true;
        } catch (const EnErro &) {
            grupo.RollBack();
            // The failed group's rows are no longer recorded as written.
            aplicacao.Gravadas.resize(gravadas);
            return false;
        }
    };

    bool continuar = true;
    // The outer transaction covers the whole apply; any stop undoes every group and row.
    TnTransacao transacao;
    if (GravarEmGrupos) {
        // 1201 changes give groups [0,500), [500,1000) and [1000,1201).
        for (size_t inicio = 0; continuar && inicio < alteracoes.size(); inicio += LINHAS_POR_GRUPO) {
            const size_t fim = std::min(alteracoes.size(), inicio + LINHAS_POR_GRUPO);
            // A group of one row is written as a row.
            if (fim - inicio > 1 && aplicarGrupo(inicio, fim))
                continue;
            // Only a failed group of several rows gets AntesDeRefazer before being redone row by
            // row.
            if (fim - inicio > 1 && AntesDeRefazer)
                AntesDeRefazer();
            for (size_t i = inicio; continuar && i < fim; ++i)
                continuar = aplicarLinha(alteracoes[i]);
        }
    } else {
        for (size_t i = 0; continuar && i < alteracoes.size(); ++i)
            continuar = aplicarLinha(alteracoes[i]);
    }
    // A stopped apply is rolled back and nothing is confirmed, so the change log stays as it was.
    if (!continuar) {
        transacao.RollBack();
        return erros;
    }
    transacao.Commit();
    // Written rows are confirmed only after the commit succeeded.
    for (const auto &g : aplicacao.Gravadas)
        ds->ConfirmarAlteracao(g.first, g.second);
    return erros;
}

bool TnProvedor::InserirComOGrupo(const QString &tabela, const QStringList &colunas, const QVariantList &valores)
{
    // Outside a group the caller must write the row itself.
    if (!FEmGrupo)
        return false;
    // Held per upper-cased table name; the first row fixes the column list and a different list
    // throws, failing the group.
    TLinhasDoGrupo &linhas = FDoGrupo[tabela.toUpper()];
    if (linhas.Linhas.isEmpty())
        linhas.Colunas = colunas;
    else if (linhas.Colunas != colunas)
        throw EnErro(QStringLiteral("Linhas de %1 com colunas diferentes no mesmo grupo").arg(tabela));
    linhas.Linhas << valores;
    return true;
}

void TnProvedor::GravarDoGrupo()
{
    // Each table's held rows go through one bulk insert.
    for (auto &[tabela, linhas] : FDoGrupo) {
        if (linhas.Linhas.isEmpty())
            continue;
        TnBulkInsert insercao(tabela, linhas.Colunas, &nDMConexao(), int(linhas.Linhas.size()));
        for (const QVariantList &l : linhas.Linhas)
            insercao.Adicionar(l);
        // Emptied before Finalizar so a later flush writes only rows held afterwards.
        linhas.Linhas.clear();
        insercao.Finalizar();
    }
}

QVariant PegarValorDelta(TnClientDataSet *delta, const QString &coluna)
{
    TnField *f = delta->FieldByName(coluna);
    const QVariant v = f->Value();
    // A null new value falls back to OldValue, so a column left unchanged, or set to null, reads
    // as its stored value.
    return v.isNull() ? f->OldValue() : v;
}
