/*
 * Runs a data module around one client dataset. It builds the read statement from the table or the
 * module's own command, adds the selection and field filters, and loads the rows through a loader
 * callback. After opening, it applies per-field definitions, dictionary entries and expression
 * rules to the fields. Dataset events wired by InstalarEventos drive each row's life: new rows get
 * selection values and defaults, posts are validated and their lookup codes checked, and when on
 * line each post or delete is written through the provider and copied to open partner modules
 * named by CadCons. The FSincronizando flag marks those partner copies so their own handlers stay
 * quiet, and master-detail modules, imports and free helpers for writing and querying datasets sit
 * alongside.
 */
#include "TnDMClientDataSet.h"

#include "EnErro.h"
#include "EnField.h"
#include "Nlookup.h"
#include "Nutil.h"
#include "NutilCDS.h"
#include "SqlExecucao.h"
#include "Nutildb.h"
#include "Nmodos.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDefinicaoCampo.h"
#include "TnExpressao.h"
#include "TnSelecao.h"
#include "TnTransacao.h"

#include <QDate>
#include <QDateTime>
#include <utility>

namespace {

// The rows of an import are stamped with the time it started, read once.
thread_local QDateTime GInicioImportacao;

// Treats null and a string of only whitespace as empty; any non-null value of another type counts
// as filled, so QVariant(0) is not empty here.
bool Vazio(const QVariant &v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Reads the current row's fields for rule expressions.
class TnResolvedorCDS : public TnResolvedorExpressao {
public:
    // Each resolver in this file is a local built over FCds for one evaluation pass and does not
    // own the dataset.
    explicit TnResolvedorCDS(TnClientDataSet *ds) : FDs(ds) {}
    // Answers false for a name with no field, leaving an unknown name to the caller; otherwise
    // returns the field's current value, edited or not.
    bool Valor(const QString &nome, QVariant &valor) const override
    {
        TnField *f = FDs->FindField(nome);
        if (!f)
            return false;
        valor = f->Value();
        return true;
    }

private:
    TnClientDataSet *FDs;
};

} // namespace

// One rule set per field whose definition has at least one expression; Referencias is the union of
// the names its six expressions read, without duplicates, and is what AvaliarRegras matches a
// changed field against. Campo and Def point into the open dataset and FDefinicoes, and
// MontarRegras rebuilds the list on each open.
struct TnDMClientDataSet::TnRegra {
    TnField *Campo = nullptr;
    TnDefinicaoCampo *Def = nullptr;
    TnExpressao Valor, Forcado, Habilitado, Requerido, Limpar, Mascara;
    QStringList Referencias;
};

// The dataset is a child of the module, so Qt's parent ownership frees it; the four form actions
// start enabled, stored under upper-case names just as ConfigurarActionForm stores them.
TnDMClientDataSet::TnDMClientDataSet(QObject *parent)
    : TnDM(parent), FProvedor(std::make_unique<TnProvedor>())
{
    FCds = new TnClientDataSet(this);
    FCds->setObjectName(QStringLiteral("nClientDataSet"));
    FAcoes.insert(QStringLiteral("NACTFINSERIR"), true);
    FAcoes.insert(QStringLiteral("NACTFEXCLUIR"), true);
    FAcoes.insert(QStringLiteral("NACTFCONSULTAR"), true);
    FAcoes.insert(QStringLiteral("NACTFIMPRIMIR"), true);
}

TnDMClientDataSet::~TnDMClientDataSet() = default;

// Returns the definition found by Definicao, exact or case-blind, or appends a new one; the
// reference stays valid as the vector grows because each definition is held by unique_ptr.
TnDefinicaoCampo &TnDMClientDataSet::Definir(const QString &campo)
{
    if (TnDefinicaoCampo *d = Definicao(campo))
        return *d;
    FDefinicoes.push_back(std::make_unique<TnDefinicaoCampo>(campo));
    return *FDefinicoes.back();
}

// Returns null when no definition matches; callers treat null as a field with no rules, bounds,
// defaults or lookup.
TnDefinicaoCampo *TnDMClientDataSet::Definicao(const QString &campo) const
{
    // The name as written first; the case-blind comparison only for names of its length.
    for (const auto &d : FDefinicoes)
        if (d->NomeCampo == campo)
            return d.get();
    for (const auto &d : FDefinicoes)
        if (d->NomeCampo.size() == campo.size() && d->NomeCampo.compare(campo, Qt::CaseInsensitive) == 0)
            return d.get();
    return nullptr;
}

// A key set on the provider wins; otherwise the table's key columns are joined with ';', e.g.
// columns A and B give "A;B", and with no table the result is empty, which callers take as no key.
QString TnDMClientDataSet::ChavePrimaria() const
{
    if (!FProvedor->ChavePrimaria.isEmpty())
        return FProvedor->ChavePrimaria;
    return Tabela.isEmpty() ? QString() : Nutildb::ChavePrimaria(Tabela).join(QLatin1Char(';'));
}

// ---- Steps --------------------------------------------------------------------------------------------

void TnDMClientDataSet::DataModuleCreate()
{
    // The base setup runs first, then the dataset and provider handlers are wired; field
    // configuration after each open depends on the AfterOpen handler set there.
    TnDM::DataModuleCreate();
    InstalarEventos();
}

void TnDMClientDataSet::DataModuleDestroy()
{
    // Detail modules are released before the dataset closes, since each one has FCds as its master
    // source.
    FDetalhes.clear();
    if (FCds->Active())
        FCds->Close();
    TnDM::DataModuleDestroy();
}

// Empty hooks for subclasses; PodeFecharCadastro lets a register close only when HouveAlteracoes
// reports nothing pending.
void TnDMClientDataSet::AntesConfigurar(QObject *) {}
void TnDMClientDataSet::DepoisConfigurar(QObject *) {}
void TnDMClientDataSet::ConfigurarCampo(TnField *) {}
void TnDMClientDataSet::ConfigurarAutoValor() {}
void TnDMClientDataSet::ConfigurarAutoRequerido() {}
bool TnDMClientDataSet::PodeFecharCadastro() { return !HouveAlteracoes(); }
void TnDMClientDataSet::DoFormDestroy() {}
void TnDMClientDataSet::nClientDataSetAfterApplyUpdates(TnClientDataSet *) {}
void TnDMClientDataSet::BeforeUpdateRecord(TnClientDataSet *, TnUpdateKind, bool &) {}
void TnDMClientDataSet::AfterUpdateRecord(TnClientDataSet *, TnUpdateKind) {}
void TnDMClientDataSet::UpdateError(const EnErro &, TnClientDataSet *, TnUpdateKind, TnResolverResponse &) {}

void TnDMClientDataSet::ChecarConfigurarCampo(TnField *campo)
{
    ConfigurarCampo(campo);
}

// Pending means an edit or insert with modified fields, or logged changes not yet applied; a
// closed dataset has none.
bool TnDMClientDataSet::HouveAlteracoes() const
{
    return Kxsfuncoes_u::HouveAlteracoes(FCds);
}

// BeforePost and BeforeDelete record FCDSUpdateKind before calling their handler, so handlers can
// read which kind of write is under way; OnDataChange runs the rules for the changed field and
// then the definition's change callback.
void TnDMClientDataSet::InstalarEventos()
{
    FCds->AfterOpen = [this](TnClientDataSet *ds) { nClientDataSetAfterOpen(ds); };
    FCds->OnNewRecord = [this](TnClientDataSet *ds) { nClientDataSetNewRecord(ds); };
    FCds->BeforePost = [this](TnClientDataSet *ds) {
        // The state is read before posting: dsInsert gives ukInsert, any other state ukModify.
        FCDSUpdateKind = ds->State() == dsInsert ? ukInsert : ukModify;
        nClientDataSetBeforePost(ds);
    };
    FCds->AfterPost = [this](TnClientDataSet *ds) { nClientDataSetAfterPost(ds); };
    FCds->BeforeDelete = [this](TnClientDataSet *ds) {
        FCDSUpdateKind = ukDelete;
        nClientDataSetBeforeDelete(ds);
    };
    FCds->AfterDelete = [this](TnClientDataSet *ds) { nClientDataSetAfterDelete(ds); };
    FCds->AfterScroll = [this](TnClientDataSet *ds) { nClientDataSetAfterScroll(ds); };
    FCds->OnDataChange = [this](TnClientDataSet *, TnField *campo) {
        AvaliarRegras(campo);
        // A null field means the whole row changed; the rules all run but no per-field callback
        // fires.
        if (campo)
            if (TnDefinicaoCampo *d = Definicao(campo->FieldName()); d && d->DefIntChange)
                d->DefIntChange(campo);
    };
    FProvedor->BeforeUpdateRecord = [this](TnClientDataSet *delta, TnUpdateKind k, bool &a) {
        BeforeUpdateRecord(delta, k, a);
    };
    FProvedor->AfterUpdateRecord = [this](TnClientDataSet *delta, TnUpdateKind k) { AfterUpdateRecord(delta, k); };
    FProvedor->UpdateError = [this](const EnErro &e, TnClientDataSet *delta, TnUpdateKind k, TnResolverResponse &r) {
        UpdateError(e, delta, k, r);
    };
    FProvedor->Ligar(FCds);
}

void TnDMClientDataSet::PrepararSQL()
{
    // Reads all columns; the bound values land in FValoresSQL as a side effect of MontarLeitura.
    FSQL = MontarLeitura(QString());
}

QString TnDMClientDataSet::MontarLeitura(const QString &colunas)
{
    // Values are collected in the same order as their placeholders are appended, so FValoresSQL
    // lines up with the statement by position.
    FValoresSQL.clear();
    // A non-blank CommandText means the module reads its own statement; otherwise Tabela is
    // required.
    const bool proprio = !CommandText.trimmed().isEmpty();
    if (!proprio && Tabela.trimmed().isEmpty())
        throw EnErro(QStringLiteral("%1: Não há tabela nem comando para ler os dados").arg(NomeClasse()));
    // The selection and the caller's limits go into the statement as bound
    // values. A module's own statement is read as a derived table, so that the
    // names are those of its columns (its order kept); it must give every
    // column of the selection, or it would read the rows of every company.
    QStringList condicoes;
    for (const QString &nome : Nutildb::SepararCampos(PegarVerificaSelecao())) {
        // Selection fields without a value add no condition, so they do not limit the rows.
        if (!Selecao().GetParams().TemValor(nome))
            continue;
        if (proprio && !ColunaPropria(nome))
            throw EnErro(QStringLiteral("%1: o comando do módulo não traz a coluna %2 da seleção")
                             .arg(NomeClasse(), nome.trimmed().toUpper()));
        const QVariant valor = Selecao().GetParams().Valor(nome);
        // A null value becomes IS NULL with no bound value, since a comparison with NULL would
        // match nothing.
        if (Nexpressao::Nulo(valor)) {
            condicoes << Nutildb::IdentificadorSQL(nome).toUpper() + QStringLiteral(" IS NULL");
            continue;
        }
        // E.g. a selection field X with value 5 adds the upper-cased identifier of X followed by =
        // :PX, and appends 5 to FValoresSQL.
        condicoes << Nutildb::IdentificadorSQL(nome).toUpper() + QStringLiteral(" = :P") + nome.toUpper();
        FValoresSQL << valor;
    }
    for (qsizetype i = 0; i < FFiltroCampos.size(); ++i) {
        const auto &[nome, valor] = FFiltroCampos.at(i);
        if (proprio && !ColunaPropria(nome))
            throw EnErro(QStringLiteral("%1: campo não encontrado: %2").arg(NomeClasse(), nome));
        const QString coluna = Nutildb::IdentificadorSQL(nome).toUpper();
        if (Nexpressao::Nulo(valor)) {
            condicoes << coluna + QStringLiteral(" IS NULL");
            continue;
        }
        // Filters are named by their index, e.g. the third filter binds :F2, so two filters on one
        // column never share a placeholder name.
        condicoes << coluna + QStringLiteral(" = :F") + QString::number(i);
        FValoresSQL << valor;
    }
    // Opening empty keeps the statement's shape but replaces every condition with 1 = 0 and drops
    // all bound values, so the columns are known while no row is read; the column checks above
    // have still run.
    if (FAbrirVazio) {
        condicoes = QStringList{QStringLiteral("1 = 0")};
        FValoresSQL.clear();
    }
    const QString lidas = colunas.isEmpty() ? QStringLiteral("*") : colunas;
    QString sql;
    if (!proprio)
        sql = QStringLiteral("select ") + lidas + QStringLiteral(" from ") + Nutildb::IdentificadorSQL(Tabela);
    else if (condicoes.isEmpty() && colunas.isEmpty())
        sql = CommandText;
    else
        sql = LeituraDerivada(CommandText, lidas);
    // Conditions attach to the outer select, so in a derived read they filter on the inner
    // statement's result columns.
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and "));
    return sql;
}

// Trailing semicolons are stripped because the statement becomes a subquery; e.g. "select a from
// t;" with columns * gives "select * from (select a from t) vexa_leitura".
QString TnDMClientDataSet::LeituraDerivada(const QString &sql, const QString &colunas)
{
    QString texto = sql.trimmed();
    while (texto.endsWith(QLatin1Char(';')))
        texto = texto.chopped(1).trimmed();
    return QStringLiteral("select ") + colunas + QStringLiteral(" from (") + texto + QStringLiteral(") vexa_leitura");
}

// The columns of the module's statement are found by running it as a derived read with where 1 =
// 0, which returns the column list and no rows; the list is cached and queried again only when
// CommandText differs from FColunasDe. Matching ignores case and the surrounding spaces of the
// asked name.
bool TnDMClientDataSet::ColunaPropria(const QString &nome)
{
    if (FColunasDe != CommandText) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(LeituraDerivada(CommandText) + QStringLiteral(" where 1 = 0"));
        FColunasProprias.clear();
        for (const TColunaSQL &c : r.Colunas)
            FColunasProprias << c.Nome;
        FColunasDe = CommandText;
    }
    return FColunasProprias.contains(nome.trimmed(), Qt::CaseInsensitive);
}

// Runs FSQL with FValoresSQL, so PrepararSQL must have run first; the fields are defined from the
// result's columns before any row is loaded, and each row is passed on as an rvalue.
void TnDMClientDataSet::CarregarLinhas(TnClientDataSet *ds)
{
    TResultadoSQL r = Nutildb::ConsultarSQL(FSQL, FValoresSQL);
    SqlExecucao::DefinirCampos(ds, r);
    ds->IniciarCarga();
    for (QVariantList &linha : r.Linhas)
        ds->CarregarLinha(std::move(linha));
    ds->FinalizarCarga();
}

// Each name goes through IdentificadorSQL before any is stored, so if that call throws for one
// name, the previous filters stay as they were; new filters take effect at the next MontarLeitura.
void TnDMClientDataSet::SetFiltroCampos(const QList<QPair<QString, QVariant>> &filtros)
{
    for (const auto &f : filtros)
        Nutildb::IdentificadorSQL(f.first);
    FFiltroCampos = filtros;
}

// With no columns this also refreshes FSQL, as an open would; with columns FSQL is left as it was,
// though FValoresSQL is rebuilt either way.
std::pair<QString, QVariantList> TnDMClientDataSet::Leitura(const QString &colunas)
{
    if (colunas.isEmpty()) {
        PrepararSQL();
        return {FSQL, FValoresSQL};
    }
    const QString sql = MontarLeitura(colunas);
    return {sql, FValoresSQL};
}

void TnDMClientDataSet::Abrir()
{
    if (FCds->Active())
        FCds->Close();
    // Opens empty when FPerfCadNaoTrazNadaManual is 2 or an import is running; an import only
    // appends rows, so existing rows are not read.
    FAbrirVazio = FPerfCadNaoTrazNadaManual == 2 || FImportacao;
    // With FIgnorarPrepararSQL set, no statement is built and an empty dataset is created without
    // a loader, and the provider's table is not set here.
    if (!FIgnorarPrepararSQL) {
        PrepararSQL();
        FProvedor->Tabela = Tabela;
        // The loader is set before Open so the dataset pulls its rows through CarregarLinhas.
        FCds->Carregador = [this](TnClientDataSet *ds) { CarregarLinhas(ds); };
        FCds->Open();
    } else {
        FCds->Carregador = nullptr;
        FCds->CreateDataSet();
    }
}

void TnDMClientDataSet::nClientDataSetAfterOpen(TnClientDataSet *)
{
    ConfigurarTabela();
}

// Runs after each open. Each field gets a definition, created if missing. The dictionary entry
// named by the definition's Dicionario, or else by the field name, is applied to the definition,
// then the definition to the field, then the subclass hook runs. Rules are built last, once every
// definition carries its dictionary values.
void TnDMClientDataSet::ConfigurarTabela()
{
    FProvedor->ChavePrimaria = ChavePrimaria();
    for (int i = 0; i < FCds->FieldCount(); ++i) {
        TnField *f = FCds->Fields(i);
        TnDefinicaoCampo &d = Definir(f->FieldName());
        const TnEntradaDicionario *e =
            Nutildicionario::Entrada(d.Dicionario.isEmpty() ? f->FieldName() : d.Dicionario);
        if (e)
            d.AplicarDicionario(*e);
        d.AplicarAoCampo(f);
        ConfigurarCampo(f);
    }
    ConfigurarAutoRequerido();
    MontarRegras();
}

// The current key values are read before the refresh and sought again after, so the cursor returns
// to the same row; a one-column key is passed as a single value, a compound one as a list.
void TnDMClientDataSet::Refresh()
{
    if (!FPodeRefresh || !FCds->Active())
        return;
    const QStringList chave = Nutildb::SepararCampos(ChavePrimaria());
    const QVariantList valores = ValoresChave();
    FCds->Refresh();
    if (!chave.isEmpty() && !FCds->IsEmpty())
        FCds->Locate(chave.join(QLatin1Char(';')), valores.size() == 1 ? valores.first() : QVariant(valores));
}

// Values follow the key's column order; key columns missing from the dataset are skipped, so the
// list can be shorter than the key.
QVariantList TnDMClientDataSet::ValoresChave() const
{
    QVariantList r;
    for (const QString &n : Nutildb::SepararCampos(ChavePrimaria()))
        if (TnField *f = FCds->FindField(n))
            r << f->Value();
    return r;
}

// ---- Rules --------------------------------------------------------------------------------------------

void TnDMClientDataSet::MontarRegras()
{
    // Only fields with a definition and at least one non-empty expression get a rule; each
    // expression object is built once here and reused on every change.
    FRegras.clear();
    for (int i = 0; i < FCds->FieldCount(); ++i) {
        TnField *f = FCds->Fields(i);
        TnDefinicaoCampo *d = Definicao(f->FieldName());
        if (!d)
            continue;
        if (d->ExpressaoValor.isEmpty() && d->ExpressaoValorForcado.isEmpty() && d->ExpressaoHabilitado.isEmpty()
            && d->ExpressaoRequerido.isEmpty() && d->ExpressaoLimpar.isEmpty() && d->ExpressaoMascara.isEmpty())
            continue;
        auto r = std::make_unique<TnRegra>();
        r->Campo = f;
        r->Def = d;
        r->Valor = TnExpressao(d->ExpressaoValor);
        r->Forcado = TnExpressao(d->ExpressaoValorForcado);
        r->Habilitado = TnExpressao(d->ExpressaoHabilitado);
        r->Requerido = TnExpressao(d->ExpressaoRequerido);
        r->Limpar = TnExpressao(d->ExpressaoLimpar);
        r->Mascara = TnExpressao(d->ExpressaoMascara);
        for (const TnExpressao *e : {&r->Valor, &r->Forcado, &r->Habilitado, &r->Requerido, &r->Limpar, &r->Mascara})
            for (const QString &n : e->Referencias())
                if (!r->Referencias.contains(n))
                    r->Referencias << n;
        FRegras.push_back(std::move(r));
    }
}

// Re-evaluates the rules that read the changed field (all of them when the row changed).
void TnDMClientDataSet::AvaliarRegras(TnField *mudou)
{
    // Returns when there are no rules, the dataset is closed, or nesting passed 16 levels. Setting
    // a field inside a rule fires OnDataChange, which re-enters this method, and the depth limit
    // stops rules that feed each other in a cycle.
    if (FRegras.empty() || !FCds->Active() || FProfundidadeRegras > 16)
        return;
    const TnDataSetState estado = FCds->State();
    // Enabled, required and mask rules run in any state; values are changed only while editing or
    // inserting.
    const bool editando = estado == dsEdit || estado == dsInsert;
    const QString nome = mudou ? mudou->FieldName().toUpper() : QString();
    TnResolvedorCDS resolvedor(FCds);
    ++FProfundidadeRegras;
    try {
        for (const auto &r : FRegras) {
            // With a changed field, only rules that read it run; e.g. a rule on TOTAL reading
            // PRECO and QTDE runs when PRECO changes but not when DESCONTO does.
            if (mudou && !r->Referencias.contains(nome))
                continue;
            if (!r->Habilitado.Vazia())
                r->Def->Habilitado = r->Habilitado.AvaliarLogico(resolvedor);
            if (!r->Requerido.Vazia())
                r->Campo->Required = r->Requerido.AvaliarLogico(resolvedor);
            if (!r->Mascara.Vazia())
                r->Def->MascaraAtual = r->Mascara.Avaliar(resolvedor).toString();
            // Value steps are skipped outside edit and insert, and for a whole-row change unless
            // inserting, so scrolling or starting an edit does not rewrite stored values.
            if (!editando || (!mudou && estado != dsInsert))
                continue;
            // Limpar clears the field only when it holds something, so an already null field gets
            // no change event.
            if (!r->Limpar.Vazia() && r->Limpar.AvaliarLogico(resolvedor) && !r->Campo->IsNull())
                r->Campo->Clear();
            // A proposed value follows the other fields it reads, not the user's own
            // typing in the field; a forced value always holds.
            for (const TnExpressao *e : {&r->Valor, &r->Forcado})
                if (!e->Vazia() && (e == &r->Forcado || r->Campo != mudou)) {
                    // The result is converted to the field's type before comparing, so an equal
                    // value sets nothing and fires no further change.
                    const QVariant v = r->Campo->Converter(e->Avaliar(resolvedor));
                    if (v != r->Campo->Value())
                        r->Campo->SetValue(v);
                }
        }
    } catch (...) {
        // The depth counter is restored on an exception as well; otherwise it would stay raised
        // and, past the limit, rules would stop running.
        --FProfundidadeRegras;
        throw;
    }
    --FProfundidadeRegras;
}

// ---- Dataset handlers ------------------------------------------------------------------------------------

void TnDMClientDataSet::nClientDataSetNewRecord(TnClientDataSet *)
{
    // A new row belongs to the selection the rows are limited to.
    for (const QString &nome : Nutildb::SepararCampos(PegarVerificaSelecao()))
        if (TnField *f = FCds->FindField(nome); f && f->IsNull() && Selecao().GetParams().TemValor(nome))
            f->SetValue(Selecao().GetParams().Valor(nome));
    // Fields are filled in dataset order, so a default expression sees the earlier fields already
    // filled but not the later ones.
    TnResolvedorCDS resolvedor(FCds);
    for (int i = 0; i < FCds->FieldCount(); ++i) {
        TnField *f = FCds->Fields(i);
        if (f->FieldKind() != fkData || !f->IsNull())
            continue;
        const TnDefinicaoCampo *d = Definicao(f->FieldName());
        if (!d)
            continue;
        // Precedence: a fixed Padrao, else the expression evaluated against the row as filled so
        // far, else the next value of the named generator.
        if (!d->Padrao.isNull())
            f->SetValue(d->Padrao);
        else if (!d->PadraoExpressao.isEmpty())
            f->SetValue(TnExpressao(d->PadraoExpressao).Avaliar(resolvedor));
        else if (!d->PadraoGerador.isEmpty())
            f->SetAsLargeInt(Nutildb::PegarProximaSequence(d->PadraoGerador));
    }
    // An imported row takes its automatic values once the import has filled it.
    if (!FImportacao)
        ConfigurarAutoValor();
}

// Order matters: automatic values come first so validation sees them, and lookup codes are checked
// last, on values that passed the field checks. Inserts get their automatic values in
// nClientDataSetNewRecord instead.
void TnDMClientDataSet::nClientDataSetBeforePost(TnClientDataSet *ds)
{
    // Automatic values (stamps of who and when) follow the changes of an edited row.
    if (ds->State() == dsEdit && ds->Modified())
        ConfigurarAutoValor();
    ValidarDado();
    VerificarCodigosLookup();
}

// Stamps only an insert or a row with pending changes; a user code of zero writes null. During an
// import every row gets the import's start time, so all of them share one stamp.
void TnDMClientDataSet::CarimbarRegistro()
{
    if (FCds->State() != dsInsert && !HouveAlteracoes())
        return;
    if (TnField *f = FCds->FindField(QStringLiteral("CODIGOUSUARIO"))) {
        const qint64 usuario = nDMConexao().CodigoUsuario();
        f->SetValue(usuario ? QVariant(usuario) : QVariant());
    }
    if (TnField *f = FCds->FindField(QStringLiteral("DATAHORAUSUARIO")))
        f->SetAsDateTime(FImportacao && GInicioImportacao.isValid() ? GInicioImportacao : Nutil::Now());
    if (TnField *f = FCds->FindField(QStringLiteral("ORIGEMDADO")))
        f->SetAsInteger(FImportacao ? odImportado : odDigitado);
}

// Throws an EnField for the first failing field in dataset order. For each field it checks
// required, then the range, then the definition's restriction expression, then changes to fields
// that may not be altered.
void TnDMClientDataSet::ValidarDado()
{
    TnResolvedorCDS resolvedor(FCds);
    // Forced values hold whatever was typed.
    for (const auto &r : FRegras)
        if (!r->Forcado.Vazia()) {
            const QVariant v = r->Campo->Converter(r->Forcado.Avaliar(resolvedor));
            if (v != r->Campo->Value())
                r->Campo->SetValue(v);
        }
    const QStringList chave = Nutildb::SepararCampos(ChavePrimaria());
    for (int i = 0; i < FCds->FieldCount(); ++i) {
        TnField *f = FCds->Fields(i);
        if (f->FieldKind() != fkData)
            continue;
        const TnDefinicaoCampo *d = Definicao(f->FieldName());
        const QVariant v = f->Value();
        // Required uses Vazio, so a whitespace-only string fails just like null.
        if (f->Required && Vazio(v))
            throw EnField(f->FieldName(), QStringLiteral("O campo '%1' deve ser informado!").arg(f->DisplayLabel()), f);
        if (!d)
            continue;
        // Bounds apply only to filled values, compared as doubles; e.g. Minimo 1 and Maximo 10
        // reject 0 and 11 but let a null through.
        if (!Vazio(v) && ((!d->Minimo.isNull() && f->AsFloat() < d->Minimo.toDouble())
                          || (!d->Maximo.isNull() && f->AsFloat() > d->Maximo.toDouble())))
            throw EnField(f->FieldName(),
                          d->MensagemFaixa.isEmpty() ? QStringLiteral("Valor inválido para o campo '%1'!").arg(f->DisplayLabel())
                                                     : d->MensagemFaixa,
                          f);
        if (!d->Restricao.isEmpty() && !TnExpressao(d->Restricao).AvaliarLogico(resolvedor))
            throw EnField(f->FieldName(),
                          d->MensagemRestricao.isEmpty() ? QStringLiteral("Valor inválido para o campo '%1'!").arg(f->DisplayLabel())
                                                         : d->MensagemRestricao,
                          f);
        // In edit, a key field may change only when both its definition and the module allow it,
        // while a non-key field needs only the definition's PodeAlterarChave; inserts are never
        // checked here.
        const bool ehChave = chave.contains(f->FieldName(), Qt::CaseInsensitive);
        if (FCds->State() == dsEdit && (!d->PodeAlterarChave || (ehChave && !PodeAlterarChave))
            && !Nexpressao::Igual(v, f->OldValue()))
            throw EnField(f->FieldName(), QStringLiteral("O campo '%1' não pode ser alterado!").arg(f->DisplayLabel()), f);
    }
}

// Returns true with lookup filled only when every check below passes; a true result is what makes
// VerificarCodigosLookup query the code.
bool TnDMClientDataSet::LookupDoCampo(const TnField *f, TnLookupDoCampo &lookup) const
{
    // A lookup's rows are its register's, checked there.
    if (PegarTipoObjeto() == 2 || f->FieldKind() != fkData)
        return false;
    const TnDefinicaoCampo *d = Definicao(f->FieldName());
    if (!d || d->ClasseLookup.isEmpty())
        return false;
    // The selection's fields (the company) hold the session's choice.
    if (!Nutilform::ClasseRegistrada(d->ClasseLookup)
        || Nutildb::SepararCampos(PegarVerificaSelecao()).contains(f->FieldName(), Qt::CaseInsensitive))
        return false;
    const auto *modelo = qobject_cast<const TnDMClientDataSet *>(Nutilform::CriarDM(d->ClasseLookup));
    // A vocabulary held in memory (the menu's actions) is the packages' and
    // the module's of the moment, not rows of a table.
    if (!modelo || (modelo->Tabela.trimmed().isEmpty() && modelo->CommandText.trimmed().isEmpty()))
        return false;
    // The module's own code is not yet a row of its own lookup.
    if (!Tabela.isEmpty() && modelo->Tabela.compare(Tabela, Qt::CaseInsensitive) == 0
        && Nutildb::SepararCampos(ChavePrimaria()).contains(f->FieldName(), Qt::CaseInsensitive))
        return false;
    lookup.Classe = d->ClasseLookup;
    // The column sought in the lookup comes from the definition, given the lookup module's layout.
    lookup.Coluna = d->CampoChaveNoLookup(*modelo);
    lookup.Condicao = d->CondicaoLookup();
    return true;
}

// Skipped during partner copies, since the source module already checked the row.
void TnDMClientDataSet::VerificarCodigosLookup()
{
    if (FSincronizando)
        return;
    const TnField *campoEmpresa = FCds->FindField(QStringLiteral("CODIGOEMPRESA"));
    // The company value is 0 when there is no CODIGOEMPRESA field or it is null; it is passed to
    // every lookup query below.
    const qint64 empresa = campoEmpresa && !campoEmpresa->IsNull() ? campoEmpresa->AsLargeInt() : 0;
    for (int i = 0; i < FCds->FieldCount(); ++i) {
        TnField *f = FCds->Fields(i);
        const QVariant v = f->Value();
        // Zero is the old "no code" of a numeric field.
        if (Vazio(v) || ((f->DataType() == ftSmallint || f->DataType() == ftInteger || f->DataType() == ftLargeint)
                         && f->AsLargeInt() == 0))
            continue;
        const TnDefinicaoCampo *d = Definicao(f->FieldName());
        // An unchanged code is sought again only when its condition reads the row.
        if (FCds->State() == dsEdit && d && !d->RestricaoLookupDaLinha && Nexpressao::Igual(v, f->OldValue()))
            continue;
        TnLookupDoCampo lookup;
        if (!LookupDoCampo(f, lookup))
            continue;
        // A code that the lookup does not offer for this company and condition aborts the post,
        // naming the field and its text.
        if (!Nlookup::Oferece(lookup.Classe, lookup.Coluna, v, empresa, lookup.Condicao))
            throw EnField(f->FieldName(),
                          QStringLiteral("Valor inválido para o campo '%1': %2!").arg(f->DisplayLabel(), f->AsString()), f);
    }
}

// When on line and neither importing nor in a web mode, each post is applied at once and then
// copied to partners; otherwise changes stay in the log until Gravar.
void TnDMClientDataSet::nClientDataSetAfterPost(TnClientDataSet *)
{
    if (FSincronizando)
        return;
    if (OnLine && !FImportacao && !ModoWeb()) {
        Gravar();
        Sincronizar(false, QVariantList());
    }
}

void TnDMClientDataSet::nClientDataSetBeforeDelete(TnClientDataSet *)
{
    // The key of the deleted row, for the partners.
    FChaveApagada = ValoresChave();
}

// Uses the key captured in BeforeDelete, since the row is gone by now.
void TnDMClientDataSet::nClientDataSetAfterDelete(TnClientDataSet *)
{
    if (FSincronizando)
        return;
    if (OnLine && !FImportacao && !ModoWeb()) {
        Gravar();
        Sincronizar(true, FChaveApagada);
    }
}

void TnDMClientDataSet::nClientDataSetAfterScroll(TnClientDataSet *) {}

// Does nothing only when the log is empty and no edit is open. If errors are counted and the
// provider recorded one, that first error is rethrown and the after-apply hook is skipped.
void TnDMClientDataSet::Gravar()
{
    if (FCds->ChangeCount() == 0 && FCds->State() == dsBrowse)
        return;
    // Table and key are set again here because Abrir leaves the table unset when
    // FIgnorarPrepararSQL is on.
    FProvedor->Tabela = Tabela;
    FProvedor->ChavePrimaria = ChavePrimaria();
    const int erros = FCds->ApplyUpdates(0);
    if (erros > 0 && FProvedor->PrimeiroErro())
        std::rethrow_exception(FProvedor->PrimeiroErro());
    nClientDataSetAfterApplyUpdates(FCds);
}

// True under any of the three modes; AfterPost and AfterDelete then leave changes in the log.
bool TnDMClientDataSet::ModoWeb()
{
    return Nmodos::EhCloud() || Nmodos::EhHttpExe() || Nmodos::EhWeb();
}

// ---- Partners ----------------------------------------------------------------------------------------------

void TnDMClientDataSet::Sincronizar(bool apagado, const QVariantList &chave)
{
    // Partners are other open modules whose instance name equals CadCons, ignoring case, and whose
    // dataset is active. A delete passes this module's key names with the captured values; any
    // other change copies the current row.
    if (CadCons.isEmpty())
        return;
    for (TnDM *dm : TnDM::InstanciasAbertas()) {
        auto *parceiro = qobject_cast<TnDMClientDataSet *>(dm);
        if (!parceiro || parceiro == this || parceiro->NomeInstancia().compare(CadCons, Qt::CaseInsensitive) != 0
            || !parceiro->nClientDataSet()->Active())
            continue;
        if (apagado)
            parceiro->SincroDeletar(ChavePrimaria(), chave);
        else
            parceiro->SincroCopiarDados(FCds);
    }
}

// Finds the row by the source's key values and edits it, or appends when the key is empty or not
// found; data fields are copied by name, and fields absent from the source keep their values.
void TnDMClientDataSet::SincroCopiarDados(TnClientDataSet *origem)
{
    const QStringList chave = Nutildb::SepararCampos(ChavePrimaria());
    QVariantList valores;
    for (const QString &n : chave)
        valores << origem->FieldByName(n)->Value();
    // FSincronizando stays set through the post, so this module's AfterPost, lookup check and own
    // partner sync do nothing, which keeps two partners from echoing changes back to each other.
    FSincronizando = true;
    try {
        if (chave.isEmpty() || !FCds->Locate(chave.join(QLatin1Char(';')), valores.size() == 1 ? valores.first() : QVariant(valores)))
            FCds->Append();
        else
            FCds->Edit();
        for (int i = 0; i < FCds->FieldCount(); ++i) {
            TnField *f = FCds->Fields(i);
            if (f->FieldKind() == fkData)
                if (TnField *o = origem->FindField(f->FieldName()))
                    f->SetValue(o->Value());
        }
        // The partner's row was checked and written there.
        auto antes = FCds->BeforePost;
        // BeforePost is removed for this one post, so neither FCDSUpdateKind nor validation run,
        // and it is put back on both the normal and the exception path.
        FCds->BeforePost = nullptr;
        try {
            FCds->Post();
        } catch (...) {
            FCds->BeforePost = antes;
            throw;
        }
        FCds->BeforePost = antes;
        // MergeChangeLog marks the copied row as already saved, so a later Gravar in this module
        // does not write it again.
        FCds->MergeChangeLog();
    } catch (...) {
        // Any failure cancels the open edit or append and clears the flag before rethrowing.
        FCds->Cancel();
        FSincronizando = false;
        throw;
    }
    FSincronizando = false;
}

// An empty key list means nothing was captured, so nothing is sought; a row that is not found is
// left alone.
void TnDMClientDataSet::SincroDeletar(const QString &camposChave, const QVariantList &valores)
{
    if (valores.isEmpty())
        return;
    FSincronizando = true;
    try {
        if (FCds->Locate(camposChave, valores.size() == 1 ? valores.first() : QVariant(valores))) {
            FCds->Delete();
            FCds->MergeChangeLog();
        }
    } catch (...) {
        FSincronizando = false;
        throw;
    }
    FSincronizando = false;
}

// The first open module matching by instance or class name decides; only when none matches does
// the given dataset's state answer, and a null dataset gives false.
bool TnDMClientDataSet::GetFormInsercao(const QString &nomeModulo, TnClientDataSet *ds)
{
    for (TnDM *dm : TnDM::InstanciasAbertas()) {
        auto *m = qobject_cast<TnDMClientDataSet *>(dm);
        if (m && (m->NomeInstancia().compare(nomeModulo, Qt::CaseInsensitive) == 0
                  || m->NomeClasse().compare(nomeModulo, Qt::CaseInsensitive) == 0))
            return m->nClientDataSet()->State() == dsInsert;
    }
    return ds && ds->State() == dsInsert;
}

// ---- Fields ---------------------------------------------------------------------------------------------------

bool TnDMClientDataSet::IsSugerir(TnField *campo) const
{
    if (FImportacao)
        return false;
    const TnDataSetState e = FCds->State();
    if (e != dsEdit && e != dsInsert)
        return false;
    return !campo || Vazio(campo->Value());
}

// The enabled state lives in the definition, created if missing, and EdFieldEnabled reads it back;
// a field with no definition counts as enabled.
void TnDMClientDataSet::EdEnabledField(TnField *campo, bool habilitado)
{
    Definir(campo->FieldName()).Habilitado = habilitado;
}

void TnDMClientDataSet::EdEnabledField(const QString &campo, bool habilitado)
{
    EdEnabledField(FCds->FieldByName(campo), habilitado);
}

bool TnDMClientDataSet::EdFieldEnabled(const QString &campo) const
{
    const TnDefinicaoCampo *d = Definicao(campo);
    return !d || d->Habilitado;
}

// Sets both the field's flag, which ValidarDado checks, and the definition's flag.
void TnDMClientDataSet::EdRequiredField(TnField *campo, bool requerido)
{
    campo->Required = requerido;
    Definir(campo->FieldName()).Requerido = requerido;
}

void TnDMClientDataSet::EdRequiredField(const QString &campo, bool requerido)
{
    EdRequiredField(FCds->FieldByName(campo), requerido);
}

// Throws when the field has no lookup module and returns null for a null field; otherwise it looks
// up by CamposChaveLookup when defined, else by the field's own name, and returns the asked
// column.
QVariant TnDMClientDataSet::EdFindValueDataSetLookup(const QString &nomeCampo, const QString &coluna)
{
    TnField *f = FCds->FieldByName(nomeCampo);
    TnClientDataSet *lookup = Nutil::PegarDefinicao(f);
    if (!lookup)
        throw EnErro(QStringLiteral("O campo '%1' não tem consulta").arg(nomeCampo));
    if (f->IsNull())
        return QVariant();
    const TnDefinicaoCampo *d = Definicao(nomeCampo);
    const QString chave = d && !d->CamposChaveLookup.isEmpty() ? d->CamposChaveLookup : nomeCampo;
    return lookup->Lookup(chave, f->Value(), coluna);
}

void TnDMClientDataSet::EntrarCampo(const QString &campo)
{
    TnField *f = FCds->FieldByName(campo);
    if (TnDefinicaoCampo *d = Definicao(campo); d && d->DefIntEnter)
        d->DefIntEnter(f);
}

// The exit callback runs first, then ChecarConfigurarCampo, which passes the field to the
// ConfigurarCampo hook.
void TnDMClientDataSet::SairCampo(const QString &campo)
{
    TnField *f = FCds->FieldByName(campo);
    if (TnDefinicaoCampo *d = Definicao(campo); d && d->DefIntExit)
        d->DefIntExit(f);
    ChecarConfigurarCampo(f);
}

void TnDMClientDataSet::SelecionarConteudo(TnField *campo)
{
    FCampoSelecionado = campo;
}

// Caches the person's data under the upper-cased field name; a null field or a closed dataset
// stores an empty record, replacing any earlier one.
void TnDMClientDataSet::SetarDadosPessoa(TnField *campo)
{
    TnDadosPessoa p;
    if (campo->DataSet() && campo->DataSet()->Active() && !campo->IsNull())
        p = TnDadosPessoa::Ler(campo->AsLargeInt());
    FDadosPessoa.insert(campo->FieldName().toUpper(), p);
}

// Blank text clears the field, and other text is resolved to a code by Procurar; the cache is
// refreshed either way so DadosPessoa matches the field.
void TnDMClientDataSet::CODIGOPESSOASetText(TnField *campo, const QString &texto)
{
    if (texto.trimmed().isEmpty())
        campo->Clear();
    else
        campo->SetAsLargeInt(TnDadosPessoa::Procurar(texto));
    SetarDadosPessoa(campo);
}

// Null when nothing was stored for that name; the name is upper-cased just as SetarDadosPessoa
// stores it.
const TnDadosPessoa *TnDMClientDataSet::DadosPessoa(const QString &campo) const
{
    const auto it = FDadosPessoa.constFind(campo.toUpper());
    return it == FDadosPessoa.constEnd() ? nullptr : &*it;
}

// ---- Actions ------------------------------------------------------------------------------------------------

void TnDMClientDataSet::HabilitaDesabilitaActions(const QList<int> &acoes, bool habilitar)
{
    for (int a : acoes) {
        if (a == 0)
            ConfigurarActionForm(QStringLiteral("nActFInserir"), habilitar);
        else if (a == 1)
            ConfigurarActionForm(QStringLiteral("nActFExcluir"), habilitar);
    }
}

void TnDMClientDataSet::ConfigurarActionForm(const QString &acao, bool habilitar)
{
    FAcoes.insert(acao.toUpper(), habilitar);
}

// Unknown actions default to enabled; names are compared upper-cased.
bool TnDMClientDataSet::ActionHabilitada(const QString &acao) const
{
    return FAcoes.value(acao.toUpper(), true);
}

// Returns the detail of that class if one is held. Otherwise the new module is opened and its
// index is made to start with the link fields: link A with index B;C becomes A;B;C, while an index
// already starting with A is kept. It then follows FCds as master and is owned by FDetalhes.
TnDMClientDataSet *TnDMClientDataSet::CriarDetalhe(const QString &classe, const QString &camposChave)
{
    if (TnDMClientDataSet *existente = GetDetalhe(classe))
        return existente;
    TnDMPtr dm = Nutilform::CriarDMNovo(classe);
    auto *detalhe = qobject_cast<TnDMClientDataSet *>(dm.get());
    if (!detalhe)
        throw EnErro(QStringLiteral("A classe '%1' não é um módulo de tabela").arg(classe));
    detalhe->Abrir();
    TnClientDataSet *ds = detalhe->nClientDataSet();
    const QStringList chave = Nutildb::SepararCampos(camposChave);
    const QStringList indice = Nutildb::SepararCampos(ds->IndexFieldNames());
    if (indice.mid(0, chave.size()).join(QLatin1Char(';')).compare(chave.join(QLatin1Char(';')), Qt::CaseInsensitive) != 0)
        ds->SetIndexFieldNames((chave + indice).join(QLatin1Char(';')));
    ds->SetMasterSource(FCds, chave.join(QLatin1Char(';')));
    FDetalhes.push_back(std::move(dm));
    return detalhe;
}

// static_cast is used because only modules that passed CriarDetalhe's type check are stored.
TnDMClientDataSet *TnDMClientDataSet::GetDetalhe(const QString &classe) const
{
    for (const auto &d : FDetalhes)
        if (d->NomeClasse().compare(classe, Qt::CaseInsensitive) == 0)
            return static_cast<TnDMClientDataSet *>(d.get());
    return nullptr;
}

// Hands ownership back to the caller and clears the master link; an unknown class gives a null
// pointer.
TnDMPtr TnDMClientDataSet::DetalheUnRegister(const QString &classe)
{
    const auto it = std::find_if(FDetalhes.begin(), FDetalhes.end(), [&](const TnDMPtr &d) {
        return d->NomeClasse().compare(classe, Qt::CaseInsensitive) == 0;
    });
    if (it == FDetalhes.end())
        return TnDMPtr();
    TnDMPtr detalhe = std::move(*it);
    FDetalhes.erase(it);
    static_cast<TnDMClientDataSet *>(detalhe.get())->nClientDataSet()->SetMasterSource(nullptr, QString());
    return detalhe;
}

void TnDMClientDataSet::AddInfoDetalhe(const QString &classe, const QString &camposMestre,
                                       const QString &camposDetalhe, const QString &filtro, const QString &titulo,
                                       const QString &texto)
{
    FInfoDetalhes.append({classe, camposMestre, camposDetalhe, filtro, titulo, texto});
}

// ---- Import ---------------------------------------------------------------------------------------------------

int TnDMClientDataSet::ImportarRegistros(const QString &nomeClasse, const QList<QVariantMap> &linhas)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(nomeClasse);
    auto *m = qobject_cast<TnDMClientDataSet *>(dm.get());
    if (!m)
        throw EnErro(QStringLiteral("A classe '%1' não é um módulo de tabela").arg(nomeClasse));
    m->FImportacao = true;
    // The import start time is swapped in for this call and restored by the destructor, even on an
    // exception, so a nested import gets its own time and the outer one keeps its own.
    struct TInicio {
        QDateTime Antes = std::exchange(GInicioImportacao, Nutil::Now());
        ~TInicio() { GInicioImportacao = Antes; }
    } inicio;
    m->Abrir();
    TnClientDataSet *ds = m->nClientDataSet();
    int n = 0;
    for (const QVariantMap &linha : linhas) {
        ds->Append();
        for (auto it = linha.constBegin(); it != linha.constEnd(); ++it) {
            TnField *f = ds->FindField(it.key());
            if (!f || f->FieldKind() != fkData)
                continue;
            const TnDefinicaoCampo *d = m->Definicao(f->FieldName());
            if (d && d->NaoImportar)
                continue;
            f->SetValue(it.value());
        }
        // Called here because nClientDataSetNewRecord skips automatic values during an import, and
        // the row's values are only present now.
        m->ConfigurarAutoValor();
        // AfterPost does nothing during an import, so the rows stay in the log until Gravar.
        ds->Post();
        ++n;
    }
    m->Gravar();
    return n;
}

// ---- Helpers -------------------------------------------------------------------------------------------------

namespace Kxsfuncoes_u {

// A null or closed dataset has no changes; an open edit counts only if a field was modified.
bool HouveAlteracoes(TnClientDataSet *ds)
{
    if (!ds || !ds->Active())
        return false;
    if ((ds->State() == dsEdit || ds->State() == dsInsert) && ds->Modified())
        return true;
    return ds->ChangeCount() > 0;
}

// Upserts each dataset row into the table by the key fields, inside one transaction. Data fields
// that also exist as table columns are written, each name once. An existing row is updated only
// when sobrescrever is set and is counted as altered; a missing row is inserted. The four trailing
// flags are ignored.
TnResultadoGravarCDS GravarCDS(const QString &tabela, TnClientDataSet *ds, bool sobrescrever,
                                const QString &camposChave, bool, bool, bool, bool)
{
    TnResultadoGravarCDS r;
    ds->CheckBrowseMode();
    const QStringList chave = Nutildb::SepararCampos(camposChave);
    if (chave.isEmpty())
        throw EnErro(QStringLiteral("GravarCDS: informe os campos chave de %1").arg(tabela));
    QStringList daTabela;
    // A select with where 1 = 0 yields the table's column names without reading rows.
    for (const auto &c : Nutildb::ConsultarSQL(QStringLiteral("select * from %1 where 1 = 0").arg(Nutildb::IdentificadorSQL(tabela))).Colunas)
        daTabela << c.Nome.toUpper();
    QList<TnField *> campos;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TnField *f = ds->Fields(i);
        if (f->FieldKind() == fkData && daTabela.contains(f->FieldName().toUpper())) {
            bool repetido = false;
            for (TnField *c : campos)
                repetido = repetido || c->FieldName().compare(f->FieldName(), Qt::CaseInsensitive) == 0;
            if (!repetido)
                campos << f;
        }
    }
    QStringList condicao;
    for (int i = 0; i < chave.size(); ++i)
        condicao << Nutildb::IdentificadorSQL(chave[i]).toUpper() + QStringLiteral(" = :K%1").arg(i);
    const QString where = condicao.join(QStringLiteral(" and "));
    QStringList nomes, parametros, sets;
    for (int i = 0; i < campos.size(); ++i) {
        const QString n = Nutildb::IdentificadorSQL(campos[i]->FieldName()).toUpper();
        nomes << n;
        parametros << QStringLiteral(":V%1").arg(i);
        // Key columns are bound for the insert but left out of the update's set list; when every
        // written column is a key, sets is empty and a present row is counted as altered without
        // running a statement.
        if (!chave.contains(n, Qt::CaseInsensitive))
            sets << n + QStringLiteral(" = :V%1").arg(i);
    }
    const QString existe = QStringLiteral("select count(*) from %1 where %2").arg(tabela, where);
    const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(tabela, nomes.join(QLatin1Char(',')), parametros.join(QLatin1Char(',')));
    const QString update = QStringLiteral("update %1 set %2 where %3").arg(tabela, sets.join(QStringLiteral(", ")), where);
    TnTransacao transacao;
    const TnBookmark marca = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QVariantMap valores;
        for (int i = 0; i < chave.size(); ++i)
            valores.insert(QStringLiteral("K%1").arg(i), ds->FieldByName(chave[i])->Value());
        // Presence takes one count query per row with the K values; a missing or null count reads
        // as 0.
        const bool presente = Nutildb::ConsultarSQL(existe, valores).Linhas.value(0).value(0).toLongLong() > 0;
        if (presente && !sobrescrever)
            continue;
        for (int i = 0; i < campos.size(); ++i)
            valores.insert(QStringLiteral("V%1").arg(i), campos[i]->Value());
        if (presente) {
            if (!sets.isEmpty())
                Nutildb::ExecutarSQLDireto(update, valores);
            ++r.Alterados;
        } else {
            Nutildb::ExecutarSQLDireto(insert, valores);
            ++r.Inseridos;
        }
    }
    transacao.Commit();
    // The cursor returns to where it was if that bookmark is still valid.
    if (ds->BookmarkValid(marca))
        ds->GotoBookmark(marca);
    return r;
}

} // namespace Kxsfuncoes_u

namespace Nutildb {

void CarregarConsulta(TnClientDataSet *ds, const QString &sql, const QVariantList &valores)
{
    SqlExecucao::Preencher(ds, ConsultarSQL(sql, valores));
    ds->FinalizarCarga();
}

// Returns a new dataset that the caller owns, deleted here only if the load throws. Edits are
// logged, and applying them goes through a provider bound to the table and key, kept alive by the
// lambda's shared_ptr.
TnClientDataSet *ExecutarSQLEditavel(const QString &sql, const QVariantList &valores, const QString &tabela,
                                     const QString &camposChave)
{
    auto *ds = new TnClientDataSet();
    try {
        CarregarConsulta(ds, sql, valores);
    } catch (...) {
        delete ds;
        throw;
    }
    ds->SetLogChanges(true);
    auto provedor = std::make_shared<TnProvedor>();
    provedor->Tabela = tabela;
    provedor->ChavePrimaria = camposChave;
    ds->AplicarAlteracoes = [provedor](TnClientDataSet *d, int maxErros) { return provedor->Aplicar(d, maxErros); };
    return ds;
}

} // namespace Nutildb

namespace Nutil {

// Takes the lookup class from the field's definition in its owning module, else from the
// dictionary entry named by the definition's Dicionario or by the field name, and returns null
// when neither names a class. The lookup module is opened on first use and its dataset returned.
TnClientDataSet *PegarDefinicao(TnField *campo)
{
    if (!campo)
        return nullptr;
    QString classe, entrada = campo->FieldName();
    if (auto *dm = qobject_cast<TnDMClientDataSet *>(campo->DataSet()->parent()))
        if (const TnDefinicaoCampo *d = dm->Definicao(campo->FieldName())) {
            classe = d->ClasseLookup;
            if (!d->Dicionario.isEmpty())
                entrada = d->Dicionario;
        }
    if (classe.isEmpty())
        if (const TnEntradaDicionario *e = Nutildicionario::Entrada(entrada))
            classe = e->ClasseLookup;
    if (classe.isEmpty())
        return nullptr;
    auto *lookup = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(classe));
    if (!lookup)
        throw EnErro(QStringLiteral("A consulta '%1' não é um módulo de tabela").arg(classe));
    if (!lookup->nClientDataSet()->Active())
        lookup->Abrir();
    return lookup->nClientDataSet();
}

} // namespace Nutil
