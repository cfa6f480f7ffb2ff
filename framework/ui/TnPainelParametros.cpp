/*
 * Builds a form for the items of a TnPowerParam panel, one row per item, and keeps editors and
 * items in step. Montar lays out the rows through CriarEditor; Ler copies each item's value,
 * caption, enabled state and visibility into its row, with FLendo set so that editor signals do
 * not write back. Confirmar is the one path from typed text to an item: it normalizes, checks,
 * hands the text to the panel and reads everything again. Editors, labels, rows, descriptions,
 * buttons and account editors are kept in maps keyed by the upper-cased alias, and FAliasDe maps
 * an editor back to its alias for the event filter. FMostrado keeps what each editor showed after
 * the last read, so Salvar sends only what was typed since.
 */
#include "TnPainelParametros.h"

#include "NarquivoRelatorio.h"
#include "Nparametros.h"

#include "EnErro.h"
#include "NdialogoArquivo.h"
#include "Ndialogs.h"
#include "Nmascara.h"
#include "Nutil.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "Nutilinclusao.h"
#include "TnClientDataSet.h"
#include "TnControleContaCtb.h"
#include "TnDMClientDataSet.h"
#include "TnEditorContaCtb.h"
#include "TnPowerParam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Nparametros::CampoChave;
using Nparametros::DescricaoNoLookup;
using Nparametros::EntradaLookup;
using Nparametros::Escolhas;

// One chooser for the whole program, created on first use; while it is empty, Escolher falls back
// to EscolhaPadrao.
TnPainelParametros::EscolhaCaminho &EscolhaDeCaminho()
{
    static TnPainelParametros::EscolhaCaminho f;
    return f;
}

// A folder dialog for directory items and a save-file dialog with the item's filter for the rest,
// both opening on the item's current value; Escolher treats an empty result as nothing chosen.
QString EscolhaPadrao(const TnPowerParamItem &item, QWidget *pai)
{
    if (item.Tipo == TnTipoParam::Diretorio)
        return NdialogoArquivo::EscolherPasta(pai, item.Caption, item.AsString());
    return NdialogoArquivo::SalvarArquivo(pai, item.Caption, item.AsString(), NarquivoRelatorio::FiltroDialogo(item.Filtro));
}

// A Data item whose dictionary is DICDATAMESANO, in any case, counts as month-year: it gets the
// month mask, not the calendar.
bool EhMesAno(const TnPowerParamItem &i)
{
    return i.Tipo == TnTipoParam::MesAno
        || i.Dicionario.compare(QLatin1String("DICDATAMESANO"), Qt::CaseInsensitive) == 0;
}

// Combo and SimNao items both become a combo box of the item's Escolhas.
bool EhLista(const TnPowerParamItem &item)
{
    return item.Tipo == TnTipoParam::Combo || item.Tipo == TnTipoParam::SimNao;
}

// What a date or month editor holds, as the item takes it ("012019" is
// "01/2019"); other texts as typed.
QString TextoItem(const TnPowerParamItem &item, const QString &texto)
{
    if (EhMesAno(item))
        return Nmascara::TextoMesAno(texto);
    if (item.Tipo == TnTipoParam::Data)
        return Nmascara::TextoData(texto);
    return texto;
}

// The message goes through the same exception display as errors thrown by the panel.
void Mostrar(const QString &erro)
{
    Ndialogs::TratarExcecao(std::make_exception_ptr(EnErro(erro)));
}

} // namespace

// Hands back the previous chooser so the caller can restore it; an empty function brings back the
// default dialogs.
TnPainelParametros::EscolhaCaminho TnPainelParametros::SetEscolhaCaminho(EscolhaCaminho escolha)
{
    EscolhaCaminho anterior = std::move(EscolhaDeCaminho());
    EscolhaDeCaminho() = std::move(escolha);
    return anterior;
}

// Montar must run before Ler: Ler skips any item that has no label.
TnPainelParametros::TnPainelParametros(TnPowerParam *painel, QWidget *pai) : QWidget(pai), FPainel(painel)
{
    setObjectName(QStringLiteral("npqPowerParam"));
    Montar();
    Ler();
    // An account editor bound to an item once the panel stands (a process
    // binds it after its form is built) takes the item's row.
    connect(&TnControleContaCtb::Avisos(), &TnAvisosContaCtb::Criado, this, [this](TnControleContaCtb *c) {
        // Only an item of this panel without an account editor yet is rebuilt, so an account built
        // with its row is not rebuilt a second time.
        if (c->Parametro() && c->Parametro()->Painel() == FPainel && !FContas.contains(c->Parametro()->Alias().toUpper()))
            Remontar(c->Parametro());
    });
}

// Rebuilds one item's row in place, for an item that gained an account editor after Montar. An
// item with no row is ignored. The old description is dropped first because CriarEditor adds one
// only for a single-code lookup.
void TnPainelParametros::Remontar(TnPowerParamItem *item)
{
    const QString chave = item->Alias().toUpper();
    QWidget *antiga = FLinhas.value(chave);
    QWidget *edAntigo = FEditores.value(chave);
    if (!antiga)
        return;
    QWidget *linha = nullptr;
    FDescricoes.remove(chave);
    QWidget *ed = CriarEditor(item, &linha);
    ed->setObjectName(QStringLiteral("ed") + item->Alias());
    ed->setToolTip(item->Hint);
    // The new row takes the old one's place in the layout, so the item keeps its position and its
    // label.
    FLayout->replaceWidget(antiga, linha);
    FRotulos.value(chave)->setBuddy(ed);
    // The old editor loses its alias, so its focus-out no longer writes to the item.
    FAliasDe.remove(edAntigo);
    FAliasDe.insert(ed, item->Alias());
    FEditores.insert(chave, ed);
    FLinhas.insert(chave, linha);
    antiga->hide();
    // Deleted later, since the row may be inside an event being delivered; hidden now so it is not
    // shown meanwhile.
    antiga->deleteLater();
    // The new editor is outside the tab chain until the chain is rebuilt.
    EncadearTab();
    Ler();
}

// Chains the editors in the order the items were built: each call puts editor i right after editor
// i-1; with fewer than two items nothing changes.
void TnPainelParametros::EncadearTab()
{
    for (qsizetype i = 1; i < FOrdem.size(); ++i)
        QWidget::setTabOrder(Editor(FOrdem.at(i - 1)), Editor(FOrdem.at(i)));
}

TnPainelParametros::~TnPainelParametros() = default;

QWidget *TnPainelParametros::Editor(const QString &alias) const
{
    return FEditores.value(alias.toUpper());
}

QLabel *TnPainelParametros::Rotulo(const QString &alias) const
{
    return FRotulos.value(alias.toUpper());
}

void TnPainelParametros::Montar()
{
    FLayout = new QFormLayout(this);
    FLayout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    // Keys are the upper-cased alias, so Editor and Rotulo find an item in any case; FOrdem keeps
    // the alias as written.
    for (TnPowerParamItem *item : FPainel->ItensNaOrdem()) {
        const QString chave = item->Alias().toUpper();
        auto *rotulo = new QLabel(this);
        rotulo->setObjectName(QStringLiteral("lbl") + item->Alias());
        QWidget *linha = nullptr;
        QWidget *ed = CriarEditor(item, &linha);
        ed->setObjectName(QStringLiteral("ed") + item->Alias());
        ed->setToolTip(item->Hint);
        rotulo->setBuddy(ed);
        FEditores.insert(chave, ed);
        FRotulos.insert(chave, rotulo);
        FLinhas.insert(chave, linha);
        FAliasDe.insert(ed, item->Alias());
        FOrdem << item->Alias();
        FLayout->addRow(rotulo, linha);
    }
}

// Returns the editor that holds the value and sets *linha to what goes in the row: the editor
// itself, the account editor around it, a calendar wrapper or a box with a choice button. The
// caller names the editor and sets its tooltip.
QWidget *TnPainelParametros::CriarEditor(TnPowerParamItem *item, QWidget **linha)
{
    const QString alias = item->Alias();
    QWidget *ed = nullptr;
    // What stands in the row: the editor, or the account editor holding it.
    QWidget *corpo = nullptr;
    if (EhLista(*item)) {
        auto *c = new QComboBox(this);
        for (const auto &[caption, valor] : Escolhas(*item))
            c->addItem(caption, valor);
        // activated comes only from a user's choice; MostrarTexto's setCurrentIndex does not send
        // it, and FLendo guards anyway.
        connect(c, &QComboBox::activated, this, [this, c, alias](int i) {
            if (!FLendo)
                Confirmar(alias, c->itemData(i).toString());
        });
        ed = c;
    } else if (item->Tipo == TnTipoParam::CheckList) {
        auto *caixa = new QWidget(this);
        // Side by side; a long list in rows of a few ticks, so that the panel
        // needs no sideways scrolling.
        const auto itens = item->Itens();
        // Vertical lists take one column. Horizontal ones: 4 ticks take 4 columns in one row; 12
        // ticks take 5 columns, rows of 5, 5 and 2 (tick 7 goes to row 7/5 = 1, column 7%5 = 2).
        const int colunas = !item->Horizontal ? 1 : itens.size() <= 7 ? int(itens.size()) : 5;
        auto *l = new QGridLayout(caixa);
        l->setContentsMargins(0, 0, 0, 0);
        int n = 0;
        for (const auto &[caption, valor] : itens) {
            auto *chk = new QCheckBox(caption, caixa);
            chk->setObjectName(QStringLiteral("chk%1%2").arg(alias).arg(n));
            chk->setProperty("valor", valor);
            // toggled also fires on setChecked, so FLendo keeps Ler from confirming tick by tick;
            // the whole list is confirmed each time.
            connect(chk, &QCheckBox::toggled, this, [this, alias] {
                if (!FLendo)
                    Confirmar(alias, TextoEditor(alias));
            });
            l->addWidget(chk, n / qMax(colunas, 1), n % qMax(colunas, 1));
            ++n;
        }
        // The stretching column after the last tick keeps the ticks packed on the left.
        l->setColumnStretch(qMax(colunas, 1), 1);
        ed = caixa;
    } else if (item->Tipo == TnTipoParam::Memo) {
        auto *m = new QPlainTextEdit(this);
        m->setTabChangesFocus(true);
        // Its own height, whatever room the panel is given: the other rows
        // are not spread over the rest.
        m->setFixedHeight(80);
        m->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ed = m;
    } else {
        // An account bound to an account editor shows its classification and
        // description.
        TnEditorContaCtb *conta = nullptr;
        // An account item's value lives in the account editor's classification field; it gets no
        // length limit or mask, since the account editor checks the text itself.
        if (TnControleContaCtb *c = TnControleContaCtb::DoParametro(item)) {
            conta = new TnEditorContaCtb(c, alias, this);
            FContas.insert(alias.toUpper(), conta);
        }
        QLineEdit *e = conta ? conta->Classificacao() : new QLineEdit(this);
        if (item->TamanhoMaximo > 0 && !conta)
            e->setMaxLength(item->TamanhoMaximo);
        if (EhMesAno(*item) && !conta)
            Nmascara::AplicarMascaraMesAno(e);
        else if (item->Tipo == TnTipoParam::Data && !conta)
            Nmascara::AplicarMascaraData(e);
        else if (item->Tipo == TnTipoParam::Lookup && item->MultiplaSelecao)
            e->setPlaceholderText(QStringLiteral("1;3;10..20"));
        // Return confirms at once; leaving the field confirms through the event filter.
        connect(e, &QLineEdit::returnPressed, this, [this, e, alias] { Confirmar(alias, e->text()); });
        ed = e;
        corpo = conta;
    }
    ed->installEventFilter(this);
    if (!corpo)
        corpo = ed;
    *linha = corpo;
    std::function<void()> escolher;
    // Files and folders get a chooser, lookups a search; other items get no button.
    if (item->Tipo == TnTipoParam::ArquivoSalvar || item->Tipo == TnTipoParam::Diretorio)
        escolher = [this, alias] { Escolher(alias); };
    else if (EntradaLookup(*item))
        escolher = [this, alias] { Pesquisar(alias); };
    // A plain date gets the calendar only when it has no button; an item of type Data always has a
    // line edit here, which makes the cast hold.
    if (item->Tipo == TnTipoParam::Data && !EhMesAno(*item) && !FContas.contains(alias.toUpper()) && !escolher) {
        auto *e = static_cast<QLineEdit *>(ed);
        *linha = Nmascara::ComCalendario(e, alias, [this, alias](const QString &data) { Confirmar(alias, data); });
    }
    if (escolher) {
        // The editor with its choice button.
        auto *caixa = new QWidget(this);
        auto *l = new QHBoxLayout(caixa);
        l->setContentsMargins(0, 0, 0, 0);
        // The row's body moves into the box, which then stands in the row.
        corpo->setParent(caixa);
        l->addWidget(corpo, 1);
        auto *btn = new QToolButton(caixa);
        // The button stays out of the tab chain; F2 reaches the search from the editor.
        btn->setFocusPolicy(Qt::NoFocus);
        btn->setObjectName(QStringLiteral("btn") + alias);
        btn->setText(QStringLiteral("..."));
        connect(btn, &QToolButton::clicked, this, escolher);
        l->addWidget(btn);
        FBotoes.insert(alias.toUpper(), btn);
        // A single code shows its description beside it, as a form's editor does.
        if (EntradaLookup(*item) && !item->MultiplaSelecao) {
            auto *descricao = new QLabel(caixa);
            descricao->setObjectName(QStringLiteral("lblDescricao") + alias);
            l->addWidget(descricao, 2);
            FDescricoes.insert(alias.toUpper(), descricao);
        }
        *linha = caixa;
    }
    // A row keeps its natural height whatever room the panel is given (a memo
    // or a column of ticks keeps its own).
    if (*linha != ed && !qobject_cast<QPlainTextEdit *>(ed) && item->Tipo != TnTipoParam::CheckList)
        (*linha)->setSizePolicy((*linha)->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    return ed;
}

// Reads the editor back in the form the item takes: the combo's data (empty with nothing chosen),
// the ticked values joined by ";" in child order.
QString TnPainelParametros::TextoEditor(const QString &alias) const
{
    QWidget *ed = Editor(alias);
    if (auto *e = qobject_cast<QLineEdit *>(ed))
        return e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(ed))
        return m->toPlainText();
    if (auto *c = qobject_cast<QComboBox *>(ed))
        return c->currentIndex() < 0 ? QString() : c->currentData().toString();
    if (ed) {
        QStringList marcados;
        for (QCheckBox *chk : ed->findChildren<QCheckBox *>())
            if (chk->isChecked())
                marcados << chk->property("valor").toString();
        return marcados.join(QLatin1Char(';'));
    }
    return QString();
}

void TnPainelParametros::MostrarTexto(const TnPowerParamItem &item)
{
    // On every way out, records what the editor shows once the item is shown, which Salvar
    // compares against.
    struct Lembrar {
        TnPainelParametros *P;
        QString Alias;
        ~Lembrar() { P->FMostrado.insert(Alias.toUpper(), P->TextoEditor(Alias)); }
    } lembrar{this, item.Alias()};
    QWidget *ed = Editor(item.Alias());
    const QString texto = item.AsString();
    if (TnEditorContaCtb *conta = FContas.value(item.Alias().toUpper())) {
        // The process may have set the account itself.
        if (conta->Controle())
            conta->Controle()->Ler();
        conta->Mostrar(texto);
    } else if (auto *e = qobject_cast<QLineEdit *>(ed)) {
        // Rewritten only when it differs, so an unchanged field keeps its cursor and undo history.
        if (e->text() != texto)
            e->setText(texto);
        QLabel *descricao = FDescricoes.value(item.Alias().toUpper());
        // The code the description was read for keeps it: a run may take the
        // row out of the lookup's reach (an item written off), not the code's name.
        if (descricao && descricao->property("vexaCodigo").toString() != texto.trimmed()) {
            // Recording the code before reading makes a lookup that fails still count as read for
            // that code.
            descricao->setProperty("vexaCodigo", texto.trimmed());
            const TnEntradaDicionario *entrada = EntradaLookup(item);
            QString d;
            if (entrada && !texto.trimmed().isEmpty())
                try {
                    d = DescricaoNoLookup(entrada->ClasseLookup, CampoChave(item, *entrada),
                                                       entrada->CampoResultadoLookup, texto.trimmed())
                            .toString();
                } catch (const EnErro &) {
                    // A lookup that cannot be read shows no description.
                }
            descricao->setText(d);
        }
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(ed)) {
        if (m->toPlainText() != texto)
            m->setPlainText(texto);
    } else if (auto *c = qobject_cast<QComboBox *>(ed)) {
        // A value that is not among the choices gives -1 and leaves the combo with nothing chosen.
        c->setCurrentIndex(c->findData(texto.trimmed()));
    } else if (ed) {
        // "A;C" ticks A and C and clears the rest; SkipEmptyParts makes an empty value clear every
        // tick.
        const QStringList marcados = texto.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QCheckBox *chk : ed->findChildren<QCheckBox *>())
            chk->setChecked(marcados.contains(chk->property("valor").toString()));
    }
}

void TnPainelParametros::Ler()
{
    // Set while editors are written, so their signals and focus-outs do not confirm what is being
    // shown.
    FLendo = true;
    for (int i = 0; i < FPainel->Count(); ++i) {
        TnPowerParamItem *item = FPainel->Items(i);
        const QString chave = item->Alias().toUpper();
        QLabel *rotulo = FRotulos.value(chave);
        if (!rotulo)
            continue;   // an item added after the editors were built
        const QString caption = item->CaptionMostrado();
        rotulo->setText(item->Required() ? caption + QStringLiteral(" *") : caption);
        MostrarTexto(*item);
        FLinhas.value(chave)->setEnabled(item->Enabled());
        FLayout->setRowVisible(FLinhas.value(chave), item->Visible());
    }
    FLendo = false;
}

// An empty text always passes; only integers, numbers, dates, months and multiple lookups are
// checked. "12a" for an integer fails and gives the message with the item's caption. A multiple
// lookup is tried as codes, then as classifications; when both fail, the codes' error is returned.
QString TnPainelParametros::Validar(const TnPowerParamItem &item, const QString &texto) const
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QString();
    bool ok = true;
    switch (item.Tipo) {
    case TnTipoParam::Inteiro:
        t.toLongLong(&ok);
        break;
    case TnTipoParam::Numero: {
        double v = 0;
        ok = Nutil::TryStrToFloat(t, v);
        break;
    }
    case TnTipoParam::Data:
    case TnTipoParam::MesAno:
        ok = EhMesAno(item) ? Nutil::StrToMesAno(t).isValid() : Nutil::StrToDateDef(t, QDate()).isValid();
        break;
    case TnTipoParam::Lookup:
        if (item.MultiplaSelecao) {
            // Codes, or classifications, with ";" lists and "a..b" intervals.
            try {
                Nutilinclusao::FilterInterval(QStringLiteral("C"), t);
            } catch (const EnErro &erroCodigo) {
                try {
                    Nutilinclusao::FilterInterval(QStringLiteral("C"), t, Nutilinclusao::ComConector,
                                                  Nutilinclusao::Classificacao);
                } catch (const EnErro &) {
                    return erroCodigo.Mensagem();
                }
            }
        }
        break;
    default:
        break;
    }
    return ok ? QString() : QStringLiteral("\"%1\" não é um valor válido para %2.").arg(t, item.CaptionMostrado());
}

// Returns true when the item already holds the text or took it; after any attempt Ler resets each
// editor to its item, so refused text disappears.
bool TnPainelParametros::Confirmar(const QString &alias, const QString &digitado)
{
    TnPowerParamItem *item = FPainel->Find(alias);
    if (!item)
        return false;
    if (TnEditorContaCtb *conta = FContas.value(item->Alias().toUpper())) {
        // A classification or a code, checked against the chart by the
        // account editor, which shows its own refusals.
        if (digitado == conta->TextoConta(item->AsString()))
            return true;
        bool ok = false;
        try {
            ok = conta->Controle() && conta->Controle()->DefinirTexto(digitado);
        } catch (...) {
            Ndialogs::TratarExcecao(std::current_exception());
        }
        Ler();
        return ok;
    }
    // "012019" for a month item becomes "01/2019" before comparing, so the compact form of the
    // stored value is not sent again.
    const QString texto = TextoItem(*item, digitado);
    if (texto == item->AsString())
        return true;
    const QString erro = Validar(*item, texto);
    if (!erro.isEmpty()) {
        // Read before the message, so the editor shows the item's value again while the dialog is
        // open.
        Ler();
        Mostrar(erro);
        return false;
    }
    bool ok = true;
    try {
        FPainel->AlterarPeloUsuario(item->Alias(), texto);
    } catch (...) {
        ok = false;
        Ndialogs::TratarExcecao(std::current_exception());
    }
    Ler();
    return ok;
}

// Runs the panel's handling for leaving an item and shows what it changed.
void TnPainelParametros::Sair(const QString &alias)
{
    try {
        FPainel->SairDoItem(alias);
    } catch (...) {
        Ndialogs::TratarExcecao(std::current_exception());
    }
    Ler();
}

// An editor still showing "10" as recorded is skipped; one now showing "11" is confirmed. Disabled
// items and items without editors are skipped, and a refusal does not stop the rest: the result is
// false if any item refused.
bool TnPainelParametros::Salvar()
{
    // Only what was typed since the editor last showed its item: a value the
    // process set meanwhile is not overwritten by the editor's older text.
    bool ok = true;
    for (int i = 0; i < FPainel->Count(); ++i) {
        const QString alias = FPainel->Items(i)->Alias();
        if (!Editor(alias) || !FPainel->Items(i)->Enabled())
            continue;
        const QString texto = TextoEditor(alias);
        if (texto != FMostrado.value(alias.toUpper()) && !Confirmar(alias, texto))
            ok = false;
    }
    return ok;
}

void TnPainelParametros::Focar(const QString &alias)
{
    // Focuses the editor within its row, which may be a wrapper around it.
    if (QWidget *ed = Editor(alias))
        Nutilformqt::Focar(ed, FLinhas.value(alias.toUpper(), ed));
}

void TnPainelParametros::Escolher(const QString &alias)
{
    TnPowerParamItem *item = FPainel->Find(alias);
    if (!item)
        return;
    // A chooser set with SetEscolhaCaminho replaces the default dialogs.
    const QString caminho = EscolhaDeCaminho() ? EscolhaDeCaminho()(*item, this) : EscolhaPadrao(*item, this);
    if (!caminho.isEmpty())
        Confirmar(alias, caminho);
}

// Opens the item's lookup as a filtered chooser and confirms the code chosen. Errors, including an
// unregistered class, are shown, and the editor gets focus back on every way out.
void TnPainelParametros::Pesquisar(const QString &alias)
{
    TnPowerParamItem *item = FPainel->Find(alias);
    const TnEntradaDicionario *e = item ? EntradaLookup(*item) : nullptr;
    if (!e)
        return;
    // The keys typed next go to the field the search was for, its window
    // active again once the search window has gone.
    const auto focar = qScopeGuard([this, alias] {
        if (QWidget *ed = Editor(alias); ed && !ed->window()->isActiveWindow())
            ed->window()->activateWindow();
        Focar(alias);
    });
    try {
        // The class is created by name; one that is not a TnDMClientDataSet is an error.
        auto *lookup = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(e->ClasseLookup));
        if (!lookup)
            throw EnErro(QStringLiteral("Classe não registrada: %1").arg(e->ClasseLookup));
        if (!lookup->nClientDataSet()->Active())
            lookup->Abrir();
        TnClientDataSet *ds = lookup->nClientDataSet();
        QList<TnColunaEscolha> colunas;
        // The chooser offers the visible fields of the lookup, under their display labels.
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible)
                colunas.append({ds->Fields(i)->FieldName(), ds->Fields(i)->DisplayLabel(), 0});
        // The item's lookup filter (the dictionary's, the restriction and the
        // item's after-filter handler) narrows the rows offered while choosing.
        // The chooser opens on the item's code; a code typed there that no row
        // holds comes back as typed, for the item's own checks.
        QString valor, digitado;
        const bool escolhido = Nutilformqt::EscolherLinhaFiltrada(
            ds, item->CriarFiltroLookup(), item->CaptionMostrado(), colunas,
            [&] { valor = ds->FieldByName(CampoChave(*item, *e))->AsString(); }, CampoChave(*item, *e), &digitado,
            item->MultiplaSelecao ? QString() : item->AsString());
        if (!escolhido)
            return;
        // A typed code that no row held wins over the row's key.
        if (!digitado.isEmpty())
            valor = digitado;
        // A multiple selection gains the code; a single one takes it.
        const QString atual = item->AsString().trimmed();
        // A multiple item holding "1;3" and a chosen "7" gets "1;3;7"; an empty one, or a single
        // one, gets "7".
        Confirmar(alias, item->MultiplaSelecao && !atual.isEmpty() ? atual + QLatin1Char(';') + valor : valor);
    } catch (...) {
        Ndialogs::TratarExcecao(std::current_exception());
    }
}

// ShortcutOverride is accepted so that no shortcut bound to F2 takes the key first; only the
// KeyPress opens the search, and only when the editor is enabled.
bool TnPainelParametros::eventFilter(QObject *obj, QEvent *ev)
{
    // F2 in a lookup's editor opens the lookup, as its button does.
    if ((ev->type() == QEvent::KeyPress || ev->type() == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent *>(ev)->key() == Qt::Key_F2
        && static_cast<QKeyEvent *>(ev)->modifiers() == Qt::NoModifier) {
        const QString alias = FAliasDe.value(obj);
        const TnPowerParamItem *item = alias.isEmpty() ? nullptr : FPainel->Find(alias);
        if (item && EntradaLookup(*item)) {
            ev->accept();
            if (ev->type() == QEvent::KeyPress && static_cast<QWidget *>(obj)->isEnabled())
                Pesquisar(alias);
            return true;
        }
    }
    // Line edits and memos confirm their text on leaving; combos and ticks confirmed on their own
    // signals, so they only run Sair. Nothing happens while Ler is writing.
    if (ev->type() == QEvent::FocusOut && !FLendo) {
        const QString alias = FAliasDe.value(obj);
        if (!alias.isEmpty()) {
            if (qobject_cast<QLineEdit *>(obj) || qobject_cast<QPlainTextEdit *>(obj))
                Confirmar(alias, TextoEditor(alias));
            Sair(alias);
        }
    }
    return QWidget::eventFilter(obj, ev);
}
