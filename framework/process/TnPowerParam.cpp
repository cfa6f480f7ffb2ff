/*
 * Holds a process's parameter items, each with a QVariant value, an editor text and optional
 * expressions for clearing, enabled, required and visible. Every value change goes through
 * Alterou, which bumps a version counter and re-evaluates the expressions through a resolver that
 * reads other items by alias. AlterarPeloUsuario and SairDoItem fire the panel's change and exit
 * callbacks, and PreencherComoUsuario replays both in Posicao order. VerificarObrigatorios is the
 * final check on the values.
 */
#include "TnPowerParam.h"

#include "EnErro.h"
#include "EnParam.h"
#include "NcadastroParametro.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutildicionario.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"

#include <QMap>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// Lets expressions read item values by alias. An unknown name reports false, and an item without a
// value yields an empty string through Valor.
class TnResolvedorPainel : public TnResolvedorExpressao {
public:
    explicit TnResolvedorPainel(const TnPowerParam &p) : FPainel(p) {}
    bool Valor(const QString &nome, QVariant &valor) const override
    {
        const TnPowerParamItem *i = FPainel.Find(nome);
        if (!i)
            return false;
        valor = i->Valor();
        return true;
    }

private:
    const TnPowerParam &FPainel;
};

// An item counts as month/year by its type or by its dictionary name, compared without regard to
// case.
bool EhMesAno(const TnPowerParamItem &i)
{
    return i.Tipo == TnTipoParam::MesAno || i.Dicionario.compare(QLatin1String("DICDATAMESANO"), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- Item ----------------------------------------------------------------------

TnPowerParamItem::TnPowerParamItem(TnPowerParam *painel, QString alias, QString caption, TnTipoParam tipo)
    : Caption(std::move(caption)), Tipo(tipo), FPainel(painel), FAlias(std::move(alias))
{
}

TnPowerParamItem::~TnPowerParamItem() = default;

// The dictionary label is used only when Caption is empty and a dictionary is set. A missing
// dictionary entry gives an empty caption.
QString TnPowerParamItem::CaptionMostrado() const
{
    if (!Caption.isEmpty() || Dicionario.isEmpty())
        return Caption;
    const TnEntradaDicionario *e = Nutildicionario::Entrada(Dicionario);
    return e ? e->Rotulo : QString();
}

// Each ';' part splits at its first '='. For example, "Sim=S;X" gives ("Sim","S") and ("X","X"),
// and empty parts are skipped.
QList<QPair<QString, QString>> TnPowerParamItem::Itens() const
{
    QList<QPair<QString, QString>> r;
    for (const QString &par : ListaItens.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        if (igual < 0)
            r.append({par.trimmed(), par.trimmed()});
        else
            r.append({par.left(igual).trimmed(), par.mid(igual + 1).trimmed()});
    }
    return r;
}

// The dictionary entry is looked up by Dicionario, or by the alias when Dicionario is empty.
// Non-blank parts are joined, so "A=1" and "B=2" give "A=1 and B=2". OnDepoisCriarFiltro may then
// rewrite the result.
QString TnPowerParamItem::CriarFiltroLookup()
{
    QStringList partes;
    if (const TnEntradaDicionario *e = Nutildicionario::Entrada(Dicionario.isEmpty() ? FAlias : Dicionario);
        e && !e->FiltroLookup.trimmed().isEmpty())
        partes << e->FiltroLookup.trimmed();
    if (!RestricaoLookup.trimmed().isEmpty())
        partes << RestricaoLookup.trimmed();
    QString filtro = partes.join(QStringLiteral(" and "));
    if (OnDepoisCriarFiltro)
        OnDepoisCriarFiltro(this, filtro);
    return filtro;
}

// Filtering is turned off when the filter is blank. An open lookup moves to its first row after
// the change.
void TnPowerParamItem::AplicarFiltroLookup(TnClientDataSet *lookup)
{
    const QString filtro = CriarFiltroLookup();
    lookup->SetFilter(filtro);
    lookup->SetFiltered(!filtro.trimmed().isEmpty());
    if (lookup->Active())
        lookup->First();
}

void TnPowerParamItem::SetExpressaoEnabled(const QString &texto) { FExpEnabled = TnExpressao(texto); }
void TnPowerParamItem::SetExpressaoRequired(const QString &texto) { FExpRequired = TnExpressao(texto); }
void TnPowerParamItem::SetExpressaoLimpar(const QString &texto) { FExpLimpar = TnExpressao(texto); }
void TnPowerParamItem::SetExpressaoExtra(const QString &texto) { FExpExtra = TnExpressao(texto); }

// Formatting depends on the stored type. An item without a value gives an empty string.
QString TnPowerParamItem::AsString() const
{
    switch (FValor.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QDate:
        return EhMesAno(*this) ? Nutil::FormatarMesAno(FValor.toDate()) : Nutil::FormatarData(FValor.toDate());
    case QMetaType::Double:
        return Nutil::FloatToStr(FValor.toDouble());
    case QMetaType::LongLong:
        return QString::number(FValor.toLongLong());
    default:
        return FValor.toString();
    }
}

// A double converts only when it is whole: 3.0 gives 3, and 3.5 gives `def`. Any other type is
// parsed from its text.
qint64 TnPowerParamItem::AsInteger(qint64 def) const
{
    if (FValor.typeId() == QMetaType::LongLong)
        return FValor.toLongLong();
    if (FValor.typeId() == QMetaType::Double) {
        const double v = FValor.toDouble();
        return v == std::trunc(v) ? qint64(v) : def;
    }
    return Nutil::StrToIntDef(AsString().trimmed(), def);
}

double TnPowerParamItem::AsFloat(double def) const
{
    if (FValor.typeId() == QMetaType::Double || FValor.typeId() == QMetaType::LongLong)
        return FValor.toDouble();
    return Nutil::StrToFloatDef(AsString().trimmed(), def);
}

// An empty text gives the zero date. A month/year item, or a text of at most seven characters, is
// read as month/year.
QDate TnPowerParamItem::AsDate() const
{
    if (FValor.typeId() == QMetaType::QDate)
        return FValor.toDate();
    const QString t = AsString().trimmed();
    if (t.isEmpty())
        return Nutil::DataZero();
    if (EhMesAno(*this) || t.size() <= 7)
        return Nutil::StrToMesAno(t);
    return Nutil::StrToDateDef(t, Nutil::DataZero());
}

// Never returns an invalid variant, so expressions always see at least an empty string.
QVariant TnPowerParamItem::Valor() const
{
    return FValor.isValid() ? FValor : QVariant(QString());
}

void TnPowerParamItem::SetAsString(const QString &texto) { SetValor(texto); }
void TnPowerParamItem::SetAsInteger(qint64 valor) { SetValor(QVariant(valor)); }
void TnPowerParamItem::SetAsFloat(double valor) { SetValor(QVariant(valor)); }

// The zero date is stored as no value, so AsString returns an empty string.
void TnPowerParamItem::SetAsDate(const QDate &data)
{
    SetValor(Nutil::EhDataZero(data) ? QVariant() : QVariant(data));
}

// Ints, uints and longs become qint64, and floats become double, so the switches in AsString and
// AsInteger meet only those types. A null non-string becomes invalid, while a null QString is
// kept. The panel is notified last, so expressions see the new value.
void TnPowerParamItem::SetValor(const QVariant &valor)
{
    QVariant v = valor;
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::Long)
        v = QVariant(v.toLongLong());
    if (v.typeId() == QMetaType::Float)
        v = QVariant(v.toDouble());
    if (v.isNull() && v.typeId() != QMetaType::QString)
        v = QVariant();
    FValor = v;
    FTextoEditor = AsString();
    FPainel->Alterou();
}

// ---- Panel ---------------------------------------------------------------------

TnPowerParam::TnPowerParam(QObject *dono) : QObject(dono)
{
    setObjectName(QStringLiteral("npqPowerParam"));
}

TnPowerParam::~TnPowerParam() = default;

// A blank alias or a duplicate (found ignoring case) throws. Posicao is the list size after the
// push, starting at 1.
TnPowerParamItem *TnPowerParam::Add(const QString &alias, const QString &caption, TnTipoParam tipo)
{
    if (alias.trimmed().isEmpty())
        throw EnErro(QStringLiteral("Parâmetro sem nome."));
    if (Find(alias))
        throw EnErro(QStringLiteral("Parâmetro repetido: %1").arg(alias));
    FItens.push_back(std::make_unique<TnPowerParamItem>(this, alias.trimmed(), caption, tipo));
    FItens.back()->Posicao = int(FItens.size());
    return FItens.back().get();
}

// Removes the first alias matching without regard to case. When none matches, nothing happens and
// Alterou is not called.
void TnPowerParam::Remove(const QString &alias)
{
    for (auto it = FItens.begin(); it != FItens.end(); ++it)
        if ((*it)->Alias().compare(alias.trimmed(), Qt::CaseInsensitive) == 0) {
            FItens.erase(it);
            Alterou();
            return;
        }
}

TnPowerParamItem *TnPowerParam::Find(const QString &alias) const
{
    // Aliases are unique ignoring case: one spelt as declared is that item,
    // found by the cheap comparison (a process sets its callee's items so).
    for (const auto &i : FItens)
        if (i->Alias() == alias)
            return i.get();
    // Second pass: the alias is trimmed and compared without regard to case.
    const QString a = alias.trimmed();
    for (const auto &i : FItens)
        if (i->Alias().compare(a, Qt::CaseInsensitive) == 0)
            return i.get();
    return nullptr;
}

TnPowerParamItem *TnPowerParam::Param(const QString &alias) const
{
    TnPowerParamItem *i = Find(alias);
    if (!i)
        throw EnErro(QStringLiteral("Parâmetro não encontrado: %1").arg(alias));
    return i;
}

// Writes the fields directly instead of calling SetValor, so expressions are evaluated only once,
// at the end.
void TnPowerParam::LimparValores()
{
    for (const auto &i : FItens) {
        i->FValor = QVariant();
        i->FTextoEditor.clear();
    }
    Alterou();
}

void TnPowerParam::Alterou()
{
    ++FVersao;
    AtualizarExpressoes();
}

void TnPowerParam::AtualizarExpressoes()
{
    // A call made while an evaluation is running returns at once. The catch below resets the flag
    // before rethrowing, so a failed evaluation does not block later ones.
    if (FAvaliando)
        return;
    FAvaliando = true;
    try {
        const TnResolvedorPainel resolvedor(*this);
        // A clear expression may empty an item that another expression reads:
        // evaluate again until nothing is cleared (bounded by the item count).
        for (size_t passo = 0; passo <= FItens.size(); ++passo) {
            bool limpou = false;
            for (const auto &i : FItens) {
                if (!i->FExpLimpar.Vazia() && i->FValor.isValid() && i->FExpLimpar.AvaliarLogico(resolvedor)) {
                    i->FValor = QVariant();
                    i->FTextoEditor.clear();
                    ++FVersao;
                    limpou = true;
                }
            }
            if (!limpou)
                break;
        }
        // An item without an expression keeps whatever enabled, required or visible state it has.
        for (const auto &i : FItens) {
            if (!i->FExpEnabled.Vazia())
                i->FEnabled = i->FExpEnabled.AvaliarLogico(resolvedor);
            if (!i->FExpRequired.Vazia())
                i->FRequired = i->FExpRequired.AvaliarLogico(resolvedor);
            if (!i->FExpExtra.Vazia())
                i->FVisible = i->FExpExtra.AvaliarLogico(resolvedor);
        }
    } catch (...) {
        FAvaliando = false;
        throw;
    }
    FAvaliando = false;
}

// Items are checked in insertion order, not Posicao. The first required, visible, enabled item
// without a value throws EnParam before its own item check runs.
void TnPowerParam::VerificarObrigatorios() const
{
    for (const auto &i : FItens) {
        if (i->Required() && i->Visible() && i->Enabled() && NcadastroParametro::SemValor(*i))
            throw EnParam(i->Alias(), QStringLiteral("Informe o parâmetro \"%1\".").arg(NcadastroParametro::Nome(*i)),
                          i.get());
        NcadastroParametro::VerificarItem(*this, *i);
    }
}

// Keyed by alias. Iterating the QMap visits keys in sorted order, not panel order.
QMap<QString, QString> TnPowerParam::Valores() const
{
    QMap<QString, QString> r;
    for (const auto &i : FItens)
        r.insert(i->Alias(), i->AsString());
    return r;
}

// Text is stored as a string without SetValor's conversions, an empty text leaves no value, and
// unknown aliases are ignored.
void TnPowerParam::CarregarValores(const QMap<QString, QString> &valores)
{
    for (auto it = valores.constBegin(); it != valores.constEnd(); ++it)
        if (TnPowerParamItem *i = Find(it.key())) {
            i->FValor = it.value().isEmpty() ? QVariant() : QVariant(it.value());
            i->FTextoEditor = it.value();
        }
    Alterou();
}

// SetAsString already re-evaluates the expressions. The second evaluation picks up whatever the
// OnParamChange callback changed.
void TnPowerParam::AlterarPeloUsuario(const QString &alias, const QString &texto)
{
    TnPowerParamItem *i = Param(alias);
    i->SetAsString(texto);
    if (OnParamChange)
        OnParamChange(this, i);
    AtualizarExpressoes();
}

void TnPowerParam::SairDoItem(const QString &alias)
{
    TnPowerParamItem *i = Param(alias);
    if (OnParamExit)
        OnParamExit(this, i);
}

// Stable sort by Posicao, so equal positions keep insertion order.
QList<TnPowerParamItem *> TnPowerParam::ItensNaOrdem() const
{
    QList<TnPowerParamItem *> itens;
    for (const auto &i : FItens)
        itens << i.get();
    std::stable_sort(itens.begin(), itens.end(),
                     [](const TnPowerParamItem *a, const TnPowerParamItem *b) { return a->Posicao < b->Posicao; });
    return itens;
}

// Every alias is resolved before anything is set, so an unknown alias throws with no value
// changed. For a repeated alias the last text wins, and items are applied in Posicao order
// whatever the list order.
void TnPowerParam::PreencherComoUsuario(const QList<QPair<QString, QString>> &valores)
{
    QMap<TnPowerParamItem *, QString> porItem;
    for (const auto &[alias, texto] : valores)
        porItem[Param(alias)] = texto;
    for (TnPowerParamItem *item : ItensNaOrdem()) {
        if (!porItem.contains(item))
            continue;
        AlterarPeloUsuario(item->Alias(), porItem.value(item));
        SairDoItem(item->Alias());
    }
}
