/*
 * Keeps the data dictionary as a name-keyed table of entries and applies those entries to dataset
 * fields. Entries() seeds the generic kinds on first use, and Registrar, Remover and
 * TnRegistroDicionario add or withdraw entries under upper-case names. AplicarEntrada copies an
 * entry's label, hint, formats, value list, month/year typing and bounds onto a field. It skips
 * every property named in locais and most properties the field already has. Value lists are
 * semicolon-separated "Text=value" pairs, converted both ways by TextoDoValor and ValorDoTexto.
 */
#include "Nutildicionario.h"

#include "EnErro.h"
#include "Nutil.h"
#include "TnClientDataSet.h"

#include <QHash>

namespace {

TnEntradaDicionario E(const char *nome, TnFieldType tipo, int tamanho, const QString &rotulo,
                      const QString &exibicao = QString(), const QString &lista = QString())
{
    TnEntradaDicionario e;
    e.Nome = QLatin1String(nome);
    e.Tipo = tipo;
    e.Tamanho = tamanho;
    e.Rotulo = rotulo;
    e.FormatoExibicao = exibicao;
    e.Lista = lista;
    return e;
}

// Bounds a whole number to digitos decimal digits. For 4, maximo goes 1, 10, 100, 1000, 10000, so
// the range is 0 to 9999, and only digits may be typed.
TnEntradaDicionario Inteiro(const char *nome, int digitos)
{
    TnEntradaDicionario e = E(nome, ftInteger, 0, QStringLiteral("Número"));
    qint64 maximo = 1;
    for (int i = 0; i < digitos; ++i)
        maximo *= 10;
    e.Minimo = 0;
    e.Maximo = maximo - 1;
    e.MensagemFaixa = QStringLiteral("Valor inválido!");
    e.CaracteresAceitos = QStringLiteral("0123456789");
    return e;
}

QHash<QString, TnEntradaDicionario> &Entradas()
{
    // The lambda runs once, on the first call. Later lookups, registrations and removals all work
    // on this same hash, keyed by upper-case name, so inserting a name again replaces its entry.
    static QHash<QString, TnEntradaDicionario> entradas = [] {
        QHash<QString, TnEntradaDicionario> m;
        const QString simNao = QStringLiteral("Sim=1;Não=0");
        const QString valor = QStringLiteral("#,##0.00");
        QList<TnEntradaDicionario> l = {
            E("DICSIMNAO", ftString, 1, QStringLiteral("Sim/Não"), QString(), simNao),
            E("DICDATA", ftDate, 0, QStringLiteral("Data"), QStringLiteral("dd/mm/yyyy")),
            E("DICDATAMESANO", ftDate, 0, QStringLiteral("Mês/Ano"), QStringLiteral("mm/yyyy")),
            E("DICVALOR", ftBCD, 2, QStringLiteral("Valor"), valor),
            E("DICNUMERICO", ftFloat, 0, QStringLiteral("Número"), QStringLiteral("#,##0.######")),
            E("DICPERCENTUAL", ftBCD, 2, QStringLiteral("Percentual"), valor),
            Inteiro("DICINTEIRO2", 2),
            Inteiro("DICINTEIRO4", 4),
            Inteiro("DICINTEIRO6", 6),
            E("DICINTEGER", ftInteger, 0, QStringLiteral("Número")),
            E("SEQSMALLINT", ftSmallint, 0, QStringLiteral("Sequência")),
            E("DICSELECIONADO", ftInteger, 0, QStringLiteral("Selecionado"), QString(), simNao),
            E("DICTEXTO", ftString, 255, QStringLiteral("Texto")),
            E("DICSTR500", ftString, 500, QStringLiteral("Texto")),
            E("DICMEMO", ftMemo, 0, QStringLiteral("Observação")),
            E("DICARQUIVOSALVAR", ftString, 255, QStringLiteral("Arquivo")),
            E("DICDIRETORIO", ftString, 255, QStringLiteral("Diretório")),
            E("LISTA", ftString, 255, QStringLiteral("Lista")),
            E("DATAINICIAL", ftDate, 0, QStringLiteral("Data Inicial"), QStringLiteral("dd/mm/yyyy")),
            E("DATAFINAL", ftDate, 0, QStringLiteral("Data Final"), QStringLiteral("dd/mm/yyyy")),
        };
        for (auto &e : l) {
            // E has no parameter for a file filter, so the save-file kind gets its all-files
            // filter here.
            if (e.Nome == QLatin1String("DICARQUIVOSALVAR"))
                e.FiltroArquivo = QStringLiteral("Todos|*.*");
            m.insert(e.Nome.toUpper(), e);
        }
        return m;
    }();
    return entradas;
}

bool Local(const QStringList &locais, const char *propriedade)
{
    return locais.contains(QLatin1String(propriedade), Qt::CaseInsensitive);
}

} // namespace

namespace Nutildicionario
{

const TnEntradaDicionario *Entrada(const QString &nome)
{
    auto &m = Entradas();
    // The name is trimmed and upper-cased to match the keys, so " dicdata " finds DICDATA.
    auto it = m.constFind(nome.trimmed().toUpper());
    return it == m.constEnd() ? nullptr : &it.value();
}

void Registrar(const TnEntradaDicionario &entrada)
{
    Entradas().insert(entrada.Nome.toUpper(), entrada);
}

void Remover(const QString &nome)
{
    Entradas().remove(nome.trimmed().toUpper());
}

QList<QPair<QString, QString>> ItensLista(const QString &lista)
{
    QList<QPair<QString, QString>> r;
    // Empty items from doubled or trailing semicolons are skipped. An item without '=' is both
    // text and value, and only the first '=' splits, so "A=b=c" gives text "A" and value "b=c".
    for (const QString &item : lista.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int igual = item.indexOf(QLatin1Char('='));
        if (igual < 0)
            r.append({item, item});
        else
            r.append({item.left(igual), item.mid(igual + 1)});
    }
    return r;
}

QString TextoDoValor(const QString &lista, const QVariant &valor)
{
    if (valor.isNull())
        return QString();
    // Booleans become "1" or "0" so they match lists like DICSIMNAO's: true with "Sim=1;Não=0"
    // gives "Sim". A value not in the list comes back as its own text.
    const QString v = valor.typeId() == QMetaType::Bool ? (valor.toBool() ? QStringLiteral("1") : QStringLiteral("0"))
                                                        : valor.toString();
    for (const auto &p : ItensLista(lista))
        if (p.second == v)
            return p.first;
    return v;
}

QVariant ValorDoTexto(const QString &lista, const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QVariant();
    // Texts are matched first, ignoring case, and stored values second, exactly. With
    // "Sim=1;Não=0", both "não" and "0" give "0".
    for (const auto &p : ItensLista(lista))
        if (p.first.compare(t, Qt::CaseInsensitive) == 0)
            return p.second;
    for (const auto &p : ItensLista(lista))
        if (p.second == t)
            return p.second;
    return QVariant();
}

void LigarLista(TnField *campo, const QString &lista)
{
    // Offered as the field's list only where the field takes the list's texts.
    if (!campo->OnSetText)
        campo->Lista = lista;
    if (!campo->OnGetText)
        campo->OnGetText = [lista](TnField *f, QString &texto, bool) { texto = TextoDoValor(lista, f->Value()); };
    if (!campo->OnSetText)
        campo->OnSetText = [lista](TnField *f, const QString &texto) {
            const QVariant v = ValorDoTexto(lista, texto);
            // A null result from non-blank text means the text is not in the list. Blank text
            // stores null, which clears the field.
            if (v.isNull() && !texto.trimmed().isEmpty())
                throw EnErro(QStringLiteral("'%1' não é um valor válido para %2").arg(texto, f->DisplayLabel()));
            f->SetValue(v);
        };
}

void LigarMesAno(TnField *campo)
{
    if (campo->OnSetText || campo->DataType() != ftDate)
        return;
    campo->OnSetText = [](TnField *f, const QString &texto) {
        if (texto.trimmed().isEmpty()) {
            f->Clear();
            return;
        }
        // Month/year text is tried first. Otherwise a full date is accepted and moved to the first
        // day of its month.
        QDate d = Nutil::StrToMesAno(texto);
        if (!d.isValid())
            d = Nutil::StartOfTheMonth(Nutil::StrToDateDef(texto, QDate()));
        if (!d.isValid())
            throw EnErro(QStringLiteral("'%1' não é um mês válido para %2").arg(texto, f->DisplayLabel()));
        f->SetAsDate(d);
    };
}

void AplicarEntrada(TnField *campo, const TnEntradaDicionario &e, const QStringList &locais)
{
    // The label is replaced only while it still equals the field name, meaning no label was given.
    if (!e.Rotulo.isEmpty() && !Local(locais, "DisplayLabel") && campo->DisplayLabel() == campo->FieldName())
        campo->SetDisplayLabel(e.Rotulo);
    if (!e.Dica.isEmpty() && !Local(locais, "Hint"))
        campo->Hint = e.Dica;
    if (!e.FormatoExibicao.isEmpty() && !Local(locais, "DisplayFormat") && campo->DisplayFormat.isEmpty())
        campo->DisplayFormat = e.FormatoExibicao;
    if (!e.FormatoEdicao.isEmpty() && !Local(locais, "EditFormat") && campo->EditFormat.isEmpty())
        campo->EditFormat = e.FormatoEdicao;
    if (!e.Lista.isEmpty() && !Local(locais, "OnGetText") && !Local(locais, "OnSetText"))
        LigarLista(campo, e.Lista);
    if (e.FormatoExibicao.compare(QLatin1String("mm/yyyy"), Qt::CaseInsensitive) == 0 && !Local(locais, "OnSetText"))
        LigarMesAno(campo);
    // The bounds and message are copied into the validator, so it does not depend on the entry's
    // lifetime. Null fields pass, and values are compared as doubles; DICINTEIRO2 rejects 100 with
    // "Valor inválido!".
    if ((!e.Minimo.isNull() || !e.Maximo.isNull()) && !Local(locais, "OnValidate") && !campo->OnValidate) {
        const QVariant minimo = e.Minimo, maximo = e.Maximo;
        const QString mensagem = e.MensagemFaixa;
        campo->OnValidate = [minimo, maximo, mensagem](TnField *f) {
            if (f->IsNull())
                return;
            const double v = f->AsFloat();
            if ((!minimo.isNull() && v < minimo.toDouble()) || (!maximo.isNull() && v > maximo.toDouble()))
                throw EnErro(mensagem);
        };
    }
}

void Dicionario(TnClientDataSet *ds)
{
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TnField *f = ds->Fields(i);
        // No properties are kept here, so only values already set on a field are left alone.
        if (const TnEntradaDicionario *e = Entrada(f->FieldName()))
            AplicarEntrada(f, *e);
    }
}

} // namespace Nutildicionario

// The names are recorded so the destructor removes these entries. Removal goes by name, so it
// removes whatever entry holds that name at that point.
TnRegistroDicionario::TnRegistroDicionario(const QList<TnEntradaDicionario> &entradas)
{
    for (const TnEntradaDicionario &e : entradas) {
        Nutildicionario::Registrar(e);
        FNomes << e.Nome;
    }
}

TnRegistroDicionario::~TnRegistroDicionario()
{
    for (const QString &nome : std::as_const(FNomes))
        Nutildicionario::Remover(nome);
}

QString TnDicSimNaoHelper::AsString(bool valor)
{
    return valor ? QStringLiteral("1") : QStringLiteral("0");
}

bool TnDicSimNaoHelper::AsBoolean(const QVariant &valor)
{
    // Null is false and a boolean is taken as it is. Otherwise only "1", "S", "Sim" or "True",
    // ignoring case and surrounding spaces, give true, so "0" or "N" give false.
    if (valor.isNull())
        return false;
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool();
    const QString t = valor.toString().trimmed();
    return t == QLatin1String("1") || t.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("Sim"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}
