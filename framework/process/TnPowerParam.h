#pragma once
// The parameter panel of a process (npqPowerParam) as a model: items with
// their kind, value, state and rule expressions; views render it and report
// the user's edits back through AlterarPeloUsuario and SairDoItem.
//
// Values: a text, or a typed value stored by the typed setters (so that a
// driver's number or date reaches the process exactly). An unfilled item reads
// as the empty text; "empty" means the trimmed text is empty. Every write
// increments the panel's version (the run rule uses it).
//
// Expressions (enable, require, clear, extra) read the panel's aliases as
// variables, upper-cased and matched ignoring case. They are re-evaluated after
// every change of value and by AtualizarExpressoes (the process calls it once
// its items exist); the extra expression decides the item's visibility.

#include "TnExpressao.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TnClientDataSet;
class TnPowerParam;
struct TnParametro;

namespace Nparametros
{
void Declarar(TnPowerParam &painel, const QList<TnParametro> &parametros);
} // namespace Nparametros

enum class TnTipoParam {
    Texto,
    Inteiro,
    Numero,
    Data,
    MesAno,
    SimNao,
    Combo,        // "Caption=value;..." choices
    CheckList,    // ticked codes joined by ";"
    Lookup,       // codes of a lookup; with multiple selection an inclusion text
    Memo,
    ArquivoSalvar,
    Diretorio,
};

class TnPowerParamItem {
public:
    TnPowerParamItem(TnPowerParam *painel, QString alias, QString caption, TnTipoParam tipo);
    ~TnPowerParamItem();

    TnPowerParam *Painel() const { return FPainel; }
    const QString &Alias() const { return FAlias; }

    // ---- Declaration ----------------------------------------------------------
    QString Caption;
    int Posicao = 0;
    TnTipoParam Tipo = TnTipoParam::Texto;
    QString Hint;
    // Dictionary entry ("DICDATAMESANO") or a field definition by name.
    QString Dicionario;
    QString LinkLookupDataSetNome;
    QString Default;
    bool ParametroUsuario = false;
    bool Expandivel = false;
    // Combo "Caption=value;..." and its initial value; check list "Caption=code;...".
    QString ListaItens;
    bool Horizontal = true;
    // Lookup: the field looked up, multiple selection, a constant restriction
    // ("SITUACAO <> 3").
    QString CampoLookup;
    bool MultiplaSelecao = false;
    QString RestricaoLookup;
    // Memo maximum length (0: none); file filter of the save-file editor.
    int TamanhoMaximo = 0;
    QString Filtro;
    // A date editor with an action button, a picker button; the control kind
    // a mode asks for.
    bool BotaoAcao = false;
    bool BotaoSelecao = false;
    QString TipoControle;
    // The one company the run works on (see TnParametro).
    bool EmpresaDaExecucao = false;
    // Declared by a standard of Nparametros (TnParametro::DoPadrao); only
    // Nparametros::Declarar sets it.
    bool DoPadrao() const { return FDoPadrao; }

    // The caption the panel shows: the item's own, else its dictionary entry's label.
    QString CaptionMostrado() const;

    // Choices of a combo or check list: (caption, value).
    QList<QPair<QString, QString>> Itens() const;

    // The lookup's filter: a filter text of the lookup's in-memory rows (never
    // SQL). It is the dictionary entry's lookup filter and the restriction,
    // joined by " and "; then the "after filter built" handler may extend it
    // (appending " and " when it is not empty, then its own condition, with
    // values through ValorParaFiltro).
    using TnDepoisCriarFiltro = std::function<void(TnPowerParamItem *item, QString &filtro)>;
    TnDepoisCriarFiltro OnDepoisCriarFiltro;
    QString CriarFiltroLookup();
    // Builds the filter and applies it to the lookup's rows (no filter when empty).
    void AplicarFiltroLookup(TnClientDataSet *lookup);

    // ---- State ------------------------------------------------------------------
    // An item declared required under a condition (TnRequeridoQuando) is
    // required while its rule holds, asked at each check.
    bool Required() const { return FRegraRequerido ? FRegraRequerido() : FRequired; }
    bool Enabled() const { return FEnabled; }
    bool Visible() const { return FVisible; }
    void SetRequired(bool r) { FRequired = r; }
    void SetEnabled(bool e) { FEnabled = e; }
    void SetVisible(bool v) { FVisible = v; }

    void SetRequeridoQuando(const QString &texto, std::function<bool()> regra)
    {
        FTextoRequeridoQuando = texto;
        FRegraRequerido = std::move(regra);
    }
    // The condition's text; empty for an item required or not by its declaration alone.
    const QString &RequeridoQuando() const { return FTextoRequeridoQuando; }

    void SetExpressaoEnabled(const QString &texto);
    void SetExpressaoRequired(const QString &texto);
    void SetExpressaoLimpar(const QString &texto);
    void SetExpressaoExtra(const QString &texto);
    const TnExpressao &ExpressaoEnabled() const { return FExpEnabled; }
    const TnExpressao &ExpressaoRequired() const { return FExpRequired; }
    const TnExpressao &ExpressaoLimpar() const { return FExpLimpar; }
    const TnExpressao &ExpressaoExtra() const { return FExpExtra; }

    // ---- Value ------------------------------------------------------------------
    QString AsString() const;
    QString GetAsString() const { return AsString(); }
    // StrToIntDef of the text (a typed number as is).
    qint64 AsInteger(qint64 def = 0) const;
    double AsFloat(double def = 0) const;
    double AsCurrency(double def = 0) const { return AsFloat(def); }
    // The zero date when empty or invalid; month/year items read "MM/yyyy".
    QDate AsDate() const;
    // The stored value (text or typed); the empty text when unfilled.
    QVariant Valor() const;
    bool Vazio() const { return AsString().trimmed().isEmpty(); }

    void SetAsString(const QString &texto);
    void SetAsInteger(qint64 valor);
    void SetAsFloat(double valor);
    void SetAsCurrency(double valor) { SetAsFloat(valor); }
    void SetAsDate(const QDate &data);
    void SetValor(const QVariant &valor);
    void Limpar() { SetValor(QVariant()); }

    // The editor's text while the user types, before it is confirmed.
    const QString &TextoEditor() const { return FTextoEditor; }
    void SetTextoEditor(const QString &texto) { FTextoEditor = texto; }

private:
    friend class TnPowerParam;
    friend void Nparametros::Declarar(TnPowerParam &painel, const QList<TnParametro> &parametros);
    TnPowerParam *FPainel;
    QString FAlias;
    bool FDoPadrao = false;
    QVariant FValor;
    QString FTextoEditor;
    bool FRequired = false;
    QString FTextoRequeridoQuando;
    std::function<bool()> FRegraRequerido;
    bool FEnabled = true;
    bool FVisible = true;
    TnExpressao FExpEnabled, FExpRequired, FExpLimpar, FExpExtra;
};

using TnParamEvent = std::function<void(TnPowerParam *, TnPowerParamItem *)>;

class TnPowerParam : public QObject {
    Q_OBJECT
public:
    explicit TnPowerParam(QObject *dono = nullptr);
    ~TnPowerParam() override;

    QString Caption;

    TnPowerParamItem *Add(const QString &alias, const QString &caption, TnTipoParam tipo = TnTipoParam::Texto);
    void Remove(const QString &alias);
    int Count() const { return int(FItens.size()); }
    TnPowerParamItem *Items(int i) const { return FItens.at(size_t(i)).get(); }
    // Case ignored; nullptr when absent.
    TnPowerParamItem *Find(const QString &alias) const;
    // Case ignored; raises EnErro when absent.
    TnPowerParamItem *Param(const QString &alias) const;
    // The items as the panel shows them: by position, equal positions in the
    // order they were added.
    QList<TnPowerParamItem *> ItensNaOrdem() const;

    // Incremented by every write of a value.
    quint64 Versao() const { return FVersao; }
    void IncVersao() { ++FVersao; }

    // Empties every value (defaults included).
    void LimparValores();
    // Re-evaluates the expressions of every item.
    void AtualizarExpressoes();
    // Raises EnParam for the first visible, enabled, required item left empty,
    // and for a company or branch item naming none that exists (each value
    // looked up once in the panel's life).
    void VerificarObrigatorios() const;

    // Values by alias (texts), for saving and restoring the last used ones.
    QMap<QString, QString> Valores() const;
    void CarregarValores(const QMap<QString, QString> &valores);

    // ---- Events and the view's calls -----------------------------------------------
    TnParamEvent OnParamChange;
    TnParamEvent OnParamExit;
    // The user confirmed a text: stores it, runs the change event, re-evaluates.
    void AlterarPeloUsuario(const QString &alias, const QString &texto);
    // The user left the item.
    void SairDoItem(const QString &alias);
    // Values typed by an unattended user (the job executor): in the panel's
    // item order, each value is confirmed (change step) and its item left
    // (exit step), so values derived there follow. Raises EnErro for an alias
    // the panel does not have, before anything is set.
    void PreencherComoUsuario(const QList<QPair<QString, QString>> &valores);

private:
    friend class TnPowerParamItem;
    void Alterou();
    std::vector<std::unique_ptr<TnPowerParamItem>> FItens;
    quint64 FVersao = 0;
    bool FAvaliando = false;
};
