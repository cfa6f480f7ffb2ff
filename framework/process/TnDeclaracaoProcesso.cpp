/*
 * Turns declared parameter entries (TnParametro) into items of a TnPowerParam panel, and the
 * panel's values back into the members a process binds. The standard factories (Empresa, Data,
 * Inteiro and the rest) fill a process's own entry from a fixed standard through Completar and
 * mark it as standard-made. Declarar adds one item per entry. Before a run, Vincular converts each
 * filled item into its member with Converter, or restores the member's value captured on first
 * call when the item is empty. Unbound items are still converted and dropped, so bad numbers and
 * dates are refused; every refusal is an EnParam carrying the item's alias.
 */
#include "TnDeclaracaoProcesso.h"

#include "EnParam.h"
#include "Nparametros.h"
#include "Nutil.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "EnErro.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnPowerParam.h"

#include <QSet>
#include <cmath>
#include <limits>
#include <optional>

namespace Nparametros
{

// Marks the entries the standards produce (TnMarcaPadrao).
struct TnMarcador {
    // Completar marks every entry it returns; Declarar copies the mark to the item as FDoPadrao.
    static void Marcar(TnParametro &p) { p.DoPadrao.FMarcada = true; }
};

namespace
{

QString Nome(const TnParametro &p)
{
    // The caption, falling back to the alias.
    return p.Caption.isEmpty() ? p.Alias : p.Caption;
}

[[noreturn]] void Invalido(const TnParametro &p, const QString &texto)
{
    // No custom text gives the standard message; a custom text with %1 gets the typed text; any
    // other custom text is used as is.
    const QString mensagem = p.Invalido.isEmpty()
                                 ? QStringLiteral("Valor inválido no parâmetro \"%1\": %2").arg(Nome(p), texto)
                             : p.Invalido.contains(QLatin1String("%1")) ? p.Invalido.arg(texto)
                                                                        : p.Invalido;
    throw EnParam(p.Alias, mensagem);
}

// A whole number written as the house writes it (StrToIntDef's rules): two
// different defaults tell a value that does not convert.
std::optional<qint64> Inteiro(const QString &texto)
{
    // Converting with defaults 0 and 1 tells a failure apart: "12" gives 12 both times, "abc"
    // gives 0 then 1 and so nullopt, and "0" gives 0 twice.
    const qint64 a = Nutil::StrToIntDef(texto, 0);
    return a == Nutil::StrToIntDef(texto, 1) ? std::optional<qint64>(a) : std::nullopt;
}

std::optional<qint64> Inteiro(const TnPowerParamItem &item)
{
    const QVariant v = item.Valor();
    // Typed values first: a LongLong as is, a Double only when whole (3.0 gives 3, 3.5 gives
    // nullopt); anything else goes through its trimmed text.
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        return d == std::trunc(d) ? std::optional<qint64>(qint64(d)) : std::nullopt;
    }
    return Inteiro(item.AsString().trimmed());
}

std::optional<bool> SimNao(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Text is matched ignoring case: "s" gives true, "nao" gives false, "x" gives nullopt.
    const QString t = v.toString().trimmed();
    for (const char *sim : {"1", "S", "Sim", "True"})
        if (t.compare(QLatin1String(sim), Qt::CaseInsensitive) == 0)
            return true;
    // fromUtf8 because one of the words carries an accent; the first list is plain ASCII.
    for (const char *nao : {"0", "N", "Não", "Nao", "False"})
        if (t.compare(QString::fromUtf8(nao), Qt::CaseInsensitive) == 0)
            return false;
    return std::nullopt;
}

QStringList Partes(const QString &texto)
{
    QStringList r;
    // Parts are trimmed and blanks dropped: "1; ;2;" gives ["1", "2"].
    for (const QString &p : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty())
            r << p.trimmed();
    return r;
}

void Converter(const TnParametro &p, const TnPowerParamItem &item)
{
    // Trimmed text, used for the default comparison and in refusal messages.
    const QString texto = item.AsString().trimmed();
    // A combo or check list takes only its declared codes, and the default the
    // process declares for it.
    if (texto != p.Padrao.trimmed())
        VerificarCodigosDeclarados(item, item.AsString());
    // A monostate Membro is not a pointer and converts nothing; each pointer type has its own rule
    // below.
    std::visit(
        [&](auto alvo) {
            using T = std::remove_pointer_t<decltype(alvo)>;
            if constexpr (!std::is_pointer_v<decltype(alvo)>) {
                // Not bound.
            } else if constexpr (std::is_same_v<T, QString>) {
                *alvo = item.AsString();
            } else if constexpr (std::is_same_v<T, qint64> || std::is_same_v<T, int>) {
                const std::optional<qint64> v = Inteiro(item);
                // Range follows the target: 3000000000 is refused for an int member and accepted
                // for a qint64.
                if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max())
                    Invalido(p, texto);
                *alvo = T(*v);
            } else if constexpr (std::is_same_v<T, double>) {
                // NaN as the default marks text that does not convert.
                const double v = item.AsFloat(std::numeric_limits<double>::quiet_NaN());
                if (std::isnan(v))
                    Invalido(p, texto);
                *alvo = v;
            } else if constexpr (std::is_same_v<T, bool>) {
                const std::optional<bool> v = SimNao(item.Valor());
                if (!v)
                    Invalido(p, texto);
                *alvo = *v;
            } else if constexpr (std::is_same_v<T, QDate>) {
                const QDate d = item.AsDate();
                // Both invalid dates and the house's zero date are refused.
                if (!d.isValid() || Nutil::EhDataZero(d))
                    Invalido(p, texto);
                *alvo = d;
            } else if constexpr (std::is_same_v<T, QList<qint64>>) {
                // Every part must be a whole number: "1;x" is refused as a whole, and empty text
                // gives an empty list.
                QList<qint64> codigos;
                for (const QString &parte : Partes(texto)) {
                    const std::optional<qint64> v = Inteiro(parte);
                    if (!v)
                        Invalido(p, texto);
                    codigos << *v;
                }
                *alvo = codigos;
            } else {
                *alvo = Partes(texto);
            }
        },
        p.Membro);
}

// The value of an item no member takes, converted as a member of its kind would
// take it, and dropped.
void Conferir(const TnParametro &p, const TnPowerParamItem &item)
{
    // Local scratch targets; the copy keeps the alias, caption and custom message for refusals.
    double numero = 0;
    qint64 inteiro = 0;
    QDate data;
    TnParametro leitura = p;
    switch (item.Tipo) {
    case TnTipoParam::Numero: leitura.Membro = &numero; break;
    case TnTipoParam::Inteiro: leitura.Membro = &inteiro; break;
    case TnTipoParam::Data:
    case TnTipoParam::MesAno: leitura.Membro = &data; break;
    // Kinds other than numbers and dates are not checked here.
    default: return;
    }
    // The converted value is discarded; only a raised EnParam matters.
    Converter(leitura, item);
}

QSet<QString> &Declarados()
{
    // A function-local static, built on first call, so it exists whenever RegistrarDeclarado first
    // runs.
    static QSet<QString> s;
    return s;
}

} // namespace

void VerificarCodigosDeclarados(const TnPowerParamItem &item, const QString &valor)
{
    const bool lista = item.Tipo == TnTipoParam::CheckList;
    // Only combo and check list items are checked, and an empty value passes.
    if ((!lista && item.Tipo != TnTipoParam::Combo) || valor.trimmed().isEmpty())
        return;
    QStringList codigos;
    for (const auto &[caption, codigo] : item.Itens())
        codigos << codigo;
    // With codes 1 and 2, a check list value "1;2" passes and "1;3" is refused; each part is
    // compared trimmed.
    const QStringList dados = lista ? valor.split(QLatin1Char(';')) : QStringList{valor};
    for (const QString &dado : dados)
        if (!codigos.contains(dado.trimmed()))
            throw EnParam(item.Alias(), QStringLiteral("Valor inválido para o parâmetro %1: \"%2\". %3: %4.")
                                            .arg(item.Alias(), valor,
                                                 lista ? QStringLiteral("Informe códigos separados por \";\" dentre")
                                                       : QStringLiteral("Valores aceitos"),
                                                 codigos.join(QStringLiteral(", "))));
}

QList<QPair<QString, QString>> Escolhas(const TnPowerParamItem &item)
{
    QList<QPair<QString, QString>> r = item.Itens();
    // A yes/no item with no items of its own gets Sim=1 and Não=0.
    if (r.isEmpty() && item.Tipo == TnTipoParam::SimNao)
        r = {{QStringLiteral("Sim"), QStringLiteral("1")}, {QStringLiteral("Não"), QStringLiteral("0")}};
    return r;
}

const TnEntradaDicionario *EntradaLookup(const TnPowerParamItem &item)
{
    // Only lookup items whose dictionary entry names a lookup class.
    if (item.Tipo != TnTipoParam::Lookup || item.Dicionario.isEmpty())
        return nullptr;
    const TnEntradaDicionario *e = Nutildicionario::Entrada(item.Dicionario);
    return e && !e->ClasseLookup.isEmpty() ? e : nullptr;
}

QString CampoChave(const TnPowerParamItem &item, const TnEntradaDicionario &e)
{
    // The item's own field, else the last ';' section of the entry's key fields ("EMPRESA;CODIGO"
    // gives "CODIGO"), else the dictionary name.
    QString campo = item.CampoLookup;
    if (campo.isEmpty())
        campo = e.CamposChaveLookup.section(QLatin1Char(';'), -1);
    return campo.isEmpty() ? item.Dicionario : campo;
}

QVariant DescricaoNoLookup(const QString &classe, const QString &chave, const QString &resultado,
                           const QVariant &codigo)
{
    // A class that is not a client-dataset module gives a null result.
    auto *lookup = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(classe));
    if (!lookup)
        return QVariant();
    // Opened only when closed, so an open module keeps its current data.
    if (!lookup->nClientDataSet()->Active())
        lookup->Abrir();
    TnClientDataSet *ds = lookup->nClientDataSet();
    QString campo = resultado;
    // Without a result field, the first visible string field other than the key is used.
    for (int i = 0; campo.isEmpty() && i < ds->FieldCount(); ++i) {
        const TnField *c = ds->Fields(i);
        if (c->Visible && c->DataType() == ftString && c->FieldName().compare(chave, Qt::CaseInsensitive) != 0)
            campo = c->FieldName();
    }
    // Null when either field is missing from the dataset.
    if (campo.isEmpty() || !ds->FindField(chave) || !ds->FindField(campo))
        return QVariant();
    return ds->Lookup(chave, codigo, campo).toString();
}

QString TextoMostrado(const TnPowerParamItem &item)
{
    const QString valor = item.AsString().trimmed();
    const QList<QPair<QString, QString>> escolhas = Escolhas(item);
    if (!escolhas.isEmpty()) {
        // With items A=1 and B=2, check list value "1;3" shows as "A, 3"; codes without a matching
        // item show as typed.
        const QStringList dados = item.Tipo == TnTipoParam::CheckList ? valor.split(QLatin1Char(';'), Qt::SkipEmptyParts)
                                                                     : QStringList{valor};
        QStringList captions;
        for (const QString &dado : dados) {
            QString caption = dado;
            for (const auto &[c, v] : escolhas)
                if (v == dado.trimmed())
                    caption = c;
            captions << caption;
        }
        return captions.join(QStringLiteral(", "));
    }
    // Any item of a looked-up dictionary entry, whatever its editor.
    const TnEntradaDicionario *entrada = item.Dicionario.isEmpty() ? nullptr : Nutildicionario::Entrada(item.Dicionario);
    // A selection of several codes shows as typed; a single code gets its name.
    bool umCodigo = true;
    // umCodigo is true only when the whole value is one integer; "1;2" makes it false.
    valor.toLongLong(&umCodigo);
    // Shown as typed when the entry has no lookup class, the value is empty, or a multiple
    // selection holds more than one code.
    if (!entrada || entrada->ClasseLookup.isEmpty() || valor.isEmpty() || (item.MultiplaSelecao && !umCodigo))
        return valor;
    QString descricao;
    try {
        descricao = DescricaoNoLookup(entrada->ClasseLookup, CampoChave(item, *entrada), entrada->CampoResultadoLookup,
                                      valor)
                        .toString()
                        .trimmed();
    } catch (const EnErro &) {
        // A lookup that cannot be read shows no description.
    }
    // A code 15 with description X shows as "15 - X"; without a description, the code alone.
    return descricao.isEmpty() ? valor : valor + QStringLiteral(" - ") + descricao;
}

void Declarar(TnPowerParam &painel, const QList<TnParametro> &parametros)
{
    for (const TnParametro &p : parametros) {
        // One item per entry, in the list's order.
        TnPowerParamItem *item = painel.Add(p.Alias, p.Caption, p.Tipo);
        item->FDoPadrao = bool(p.DoPadrao);
        // An unset Requerido means not required.
        item->SetRequired(p.Requerido.value_or(false));
        // The conditional requirement is set only when it has a rule.
        if (p.RequeridoQuando.Regra)
            item->SetRequeridoQuando(p.RequeridoQuando.Texto, p.RequeridoQuando.Regra);
        item->EmpresaDaExecucao = p.EmpresaDaExecucao;
        item->ListaItens = p.Lista;
        item->Default = p.Padrao;
        item->Hint = p.Dica;
        item->Dicionario = p.Dicionario;
        item->CampoLookup = p.CampoLookup;
        item->MultiplaSelecao = p.MultiplaSelecao;
        item->RestricaoLookup = p.RestricaoLookup;
        // A new panel shows each item's default; the last used values (desktop)
        // and the values given to the job executor are set over it.
        if (!p.Padrao.isEmpty())
            item->SetAsString(p.Padrao);
    }
}

void Vincular(const TnPowerParam &painel, const QList<TnParametro> &parametros, QList<TnValorPadrao> &padroes)
{
    // The members' defaults, as they stand before the first run.
    if (padroes.size() != parametros.size()) {
        padroes.clear();
        for (const TnParametro &p : parametros)
            padroes << std::visit(
                [](auto alvo) -> TnValorPadrao {
                    // A bound entry stores a copy of its member's value; an unbound entry stores
                    // monostate.
                    if constexpr (std::is_pointer_v<decltype(alvo)>)
                        return *alvo;
                    else
                        return std::monostate();
                },
                p.Membro);
    }
    for (qsizetype i = 0; i < parametros.size(); ++i) {
        const TnParametro &p = parametros.at(i);
        // Precondition: the panel has an item for every alias, as Declarar gives it; the item is
        // used without a null check.
        const TnPowerParamItem *item = painel.Param(p.Alias);
        // Unbound: a filled value is checked by its kind and dropped.
        if (std::holds_alternative<std::monostate>(p.Membro)) {
            if (!item->Vazio())
                Conferir(p, *item);
            continue;
        }
        if (!item->Vazio()) {
            Converter(p, *item);
            continue;
        }
        // Empty item: the member gets its captured value back; the alternative always matches,
        // since it was captured from the same Membro.
        std::visit(
            [&](auto alvo) {
                if constexpr (std::is_pointer_v<decltype(alvo)>)
                    *alvo = std::get<std::remove_pointer_t<decltype(alvo)>>(padroes.at(i));
            },
            p.Membro);
    }
}

namespace
{

// The entry as the process gives it, completed by the standard's.
TnParametro Completar(TnParametro proprio, const TnParametro &padrao)
{
    // Each empty text field takes the standard's: an own Caption stays, while an empty Alias takes
    // the standard alias.
    for (auto [campo, valor] : {std::pair{&proprio.Alias, &padrao.Alias}, {&proprio.Caption, &padrao.Caption},
                                {&proprio.Lista, &padrao.Lista}, {&proprio.Padrao, &padrao.Padrao},
                                {&proprio.Dica, &padrao.Dica}, {&proprio.Dicionario, &padrao.Dicionario},
                                {&proprio.CampoLookup, &padrao.CampoLookup},
                                {&proprio.RestricaoLookup, &padrao.RestricaoLookup},
                                {&proprio.Invalido, &padrao.Invalido}})
        if (campo->isEmpty())
            *campo = *valor;
    // Texto counts as unset, so even an explicit Texto type takes the standard's type.
    if (proprio.Tipo == TnTipoParam::Texto)
        proprio.Tipo = padrao.Tipo;
    // An unset Requerido takes the standard's; an explicit false is kept.
    if (!proprio.Requerido)
        proprio.Requerido = padrao.Requerido;
    // Multiple selection is on when either side sets it.
    proprio.MultiplaSelecao = proprio.MultiplaSelecao || padrao.MultiplaSelecao;
    // Run company and member always come from the standard, over the process's own.
    proprio.EmpresaDaExecucao = padrao.EmpresaDaExecucao;
    proprio.Membro = padrao.Membro;
    // No member: the item is not bound (its process reads the panel itself).
    const bool nulo = std::visit(
        [](auto alvo) {
            if constexpr (std::is_pointer_v<decltype(alvo)>)
                return alvo == nullptr;
            else
                return false;
        },
        proprio.Membro);
    // A null pointer becomes monostate, so Vincular treats the item as unbound.
    if (nulo)
        proprio.Membro = {};
    TnMarcador::Marcar(proprio);
    return proprio;
}

} // namespace

QString FormatoData(TnTipoParam tipo)
{
    // The formats are appended to date refusals.
    return tipo == TnTipoParam::Data     ? QStringLiteral("dd/mm/aaaa")
           : tipo == TnTipoParam::MesAno ? QStringLiteral("mm/aaaa")
                                         : QString();
}

void VerificarFormatoData(const QList<TnParametro> &parametros, const TnPowerParamItem &item)
{
    const QString formato = FormatoData(item.Tipo);
    // Only date kinds with a filled value.
    if (formato.isEmpty() || item.Vazio())
        return;
    TnParametro p{.Alias = item.Alias(), .Caption = item.Caption};
    // The alias match ignores case and the last match wins; with no match, a bare entry built from
    // the item is used.
    for (const TnParametro &declarado : parametros)
        if (declarado.Alias.compare(item.Alias(), Qt::CaseInsensitive) == 0)
            p = declarado;
    try {
        Conferir(p, item);
    } catch (const EnParam &e) {
        const QString recusa = e.Mensagem();
        // "Data inválida." becomes "Data inválida. Formato esperado: dd/mm/aaaa."; text without
        // final punctuation gets ". " before the format.
        const bool frase = recusa.endsWith(QLatin1Char('.')) || recusa.endsWith(QLatin1Char('!'));
        throw EnParam(item.Alias(), recusa + (frase ? QStringLiteral(" ") : QStringLiteral(". "))
                                        + QStringLiteral("Formato esperado: %1.").arg(formato));
    }
}

void Ler(const TnPowerParam &painel, const QList<TnParametro> &parametros, TnMembroParam membro,
         TnMembroParam destino)
{
    // The first entry bound to the given member is read, converted into destino instead.
    for (const TnParametro &p : parametros) {
        if (p.Membro != membro)
            continue;
        const TnPowerParamItem *item = painel.Param(p.Alias);
        // An empty item leaves destino untouched.
        if (item->Vazio())
            return;
        TnParametro leitura = p;
        leitura.Membro = destino;
        try {
            Converter(leitura, *item);
        } catch (const EnParam &) {
            // Not a value yet: the handler sees the empty value.
        }
        return;
    }
    // Raised only when no entry is bound to the member.
    throw EnErro(QStringLiteral("Nenhum parâmetro ligado ao membro lido."));
}

TnParametro Empresa(TnMembroParam membro, TnParametro proprio)
{
    // The run's company: required and single.
    return Completar(std::move(proprio), {.Alias = QStringLiteral("pCodigoEmpresa"),
                                          .Tipo = TnTipoParam::Lookup,
                                          .Requerido = true,
                                          .Dicionario = QStringLiteral("CODIGOEMPRESA"),
                                          .EmpresaDaExecucao = true,
                                          .Membro = membro});
}

TnParametro Empresas(TnMembroParam membro, TnParametro proprio)
{
    // Several companies, not required.
    return Completar(std::move(proprio), {.Alias = QStringLiteral("pCodigoEmpresa"),
                                          .Tipo = TnTipoParam::Lookup,
                                          .Dicionario = QStringLiteral("CODIGOEMPRESA"),
                                          .MultiplaSelecao = true,
                                          .Membro = membro});
}

TnParametro Filiais(QString *membro, TnParametro proprio)
{
    return Completar(std::move(proprio), {.Alias = QStringLiteral("pCodigoEstab"),
                                          .Tipo = TnTipoParam::Lookup,
                                          .Dicionario = QStringLiteral("CODIGOESTAB"),
                                          .CampoLookup = QStringLiteral("CODIGOESTAB"),
                                          .MultiplaSelecao = true,
                                          .Membro = membro});
}

TnParametro Bens(QString *membro, TnParametro proprio)
{
    return Completar(std::move(proprio), {.Alias = QStringLiteral("pCodigoBem"),
                                          .Tipo = TnTipoParam::Lookup,
                                          .Requerido = true,
                                          .Dicionario = QStringLiteral("CODIGOBEM"),
                                          .CampoLookup = QStringLiteral("CODIGOBEM"),
                                          .MultiplaSelecao = true,
                                          .Membro = membro});
}

TnParametro Bem(qint64 *membro, TnParametro proprio)
{
    return Completar(std::move(proprio), {.Alias = QStringLiteral("pCodigoBem"),
                                          .Tipo = TnTipoParam::Lookup,
                                          .Dicionario = QStringLiteral("CODIGOBEM"),
                                          .CampoLookup = QStringLiteral("CODIGOBEM"),
                                          .Membro = membro});
}

TnParametro Codigo(TnMembroParam membro, TnParametro proprio)
{
    // Lookup kind only: the alias and dictionary must come from the process's own entry.
    return Completar(std::move(proprio), {.Tipo = TnTipoParam::Lookup, .Membro = membro});
}

TnParametro Selecao(QString *membro, TnParametro proprio)
{
    return Completar(std::move(proprio), {.Tipo = TnTipoParam::Lookup, .MultiplaSelecao = true, .Membro = membro});
}

TnParametro MesAno(QDate *membro, TnParametro proprio)
{
    return Completar(std::move(proprio), {.Tipo = TnTipoParam::MesAno,
                                          .Requerido = true,
                                          .Dicionario = QStringLiteral("DICDATAMESANO"),
                                          .Membro = membro});
}

TnParametro Data(QDate *membro, TnParametro proprio)
{
    return Completar(std::move(proprio), {.Tipo = TnTipoParam::Data,
                                          .Requerido = true,
                                          .Dicionario = QStringLiteral("DICDATA"),
                                          .Membro = membro});
}

TnParametro DataInicial(QDate *membro, TnParametro proprio)
{
    // Completed twice: own values win first, then the alias and caption, then Data's standard
    // fills what remains.
    return Data(membro, Completar(std::move(proprio), {.Alias = QStringLiteral("pDataInicial"),
                                                      .Caption = QStringLiteral("Data Inicial")}));
}

TnParametro DataFinal(QDate *membro, TnParametro proprio)
{
    return Data(membro, Completar(std::move(proprio), {.Alias = QStringLiteral("pDataFinal"),
                                                      .Caption = QStringLiteral("Data Final")}));
}

TnParametro SimNao(TnMembroParam membro, TnParametro proprio)
{
    // The yes/no items come from Escolhas unless the entry lists its own.
    return Completar(std::move(proprio),
                     {.Tipo = TnTipoParam::SimNao, .Dicionario = QStringLiteral("DICSIMNAO"), .Membro = membro});
}

TnParametro Escolha(TnMembroParam membro, TnParametro proprio)
{
    return Completar(std::move(proprio), {.Tipo = TnTipoParam::Combo, .Membro = membro});
}

TnParametro EscolhaMultipla(TnMembroParam membro, TnParametro proprio)
{
    return Completar(std::move(proprio), {.Tipo = TnTipoParam::CheckList, .Membro = membro});
}

TnParametro Inteiro(TnMembroParam membro, TnParametro proprio)
{
    return Completar(std::move(proprio), {.Tipo = TnTipoParam::Inteiro, .Membro = membro});
}

TnParametro Numero(TnMembroParam membro, TnParametro proprio)
{
    return Completar(std::move(proprio), {.Tipo = TnTipoParam::Numero, .Membro = membro});
}

TnParametro Arquivo(QString *membro, TnParametro proprio)
{
    return Completar(std::move(proprio), {.Tipo = TnTipoParam::ArquivoSalvar, .Membro = membro});
}

TnParametro Texto(TnMembroParam membro, TnParametro proprio)
{
    return Completar(std::move(proprio), {.Tipo = TnTipoParam::Texto, .Membro = membro});
}

TnParametro Memo(QString *membro, TnParametro proprio)
{
    return Completar(std::move(proprio), {.Tipo = TnTipoParam::Memo, .Membro = membro});
}

TnParametro Diretorio(QString *membro, TnParametro proprio)
{
    return Completar(std::move(proprio), {.Tipo = TnTipoParam::Diretorio, .Membro = membro});
}

bool RegistrarDeclarado(const char *classe)
{
    // Stored uppercased; returning true lets a static initializer call it.
    Declarados().insert(QString::fromLatin1(classe).toUpper());
    return true;
}

bool Declarado(const QString &classe)
{
    // Case-insensitive through toUpper: "tnX" matches a class registered as "TNX".
    return Declarados().contains(classe.toUpper());
}

} // namespace Nparametros
