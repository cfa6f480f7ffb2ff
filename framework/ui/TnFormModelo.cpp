/*
 * Holds the logic of a record form apart from its widgets. It derives an editor description for
 * each non-calculated field of the dataset, a list of standard actions plus added tool buttons,
 * optional pages and groups of fields, and a row cache for the form's grid. Every user step
 * (typing, actions, navigation) runs through Passo, which catches errors, shows a field error with
 * the focus on that field, and then calls Ler. Ler refreshes editors, action states and rows,
 * emits Mudou and re-reads the registered forms. The module plugs in through the optional
 * TnLigacaoModulo callbacks.
 */
#include "TnFormModelo.h"

#include "EnErro.h"
#include "EnField.h"
#include "Ndialogs.h"
#include "Nmascara.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnField.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Drops the '&' accelerator markers, so "&Gravar" compares and serves as a hint as "Gravar".
QString Sem(const QString &s)
{
    QString r = s;
    return r.remove(QLatin1Char('&'));
}

bool EhMesAno(const TnField *f)
{
    // Only these two display formats, in any case and with any surrounding spaces, make a date
    // field a month/year editor.
    const QString fmt = f->DisplayFormat.trimmed().toLower();
    return fmt == QLatin1String("mm/yyyy") || fmt == QLatin1String("mm/yy");
}

TnTipoEditor TipoDoCampo(const TnField *f, bool temLista, bool temLookup)
{
    // Order of precedence: lookup, then a value list, then the data type; e.g. an integer field
    // with a list becomes Combo, not Inteiro.
    if (f->FieldKind() == fkLookup || temLookup)
        return TnTipoEditor::Lookup;
    if (temLista)
        return TnTipoEditor::Combo;
    switch (f->DataType()) {
    case ftMemo:
        return TnTipoEditor::Memo;
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
        return TnTipoEditor::Inteiro;
    case ftFloat:
    case ftBCD:
        return TnTipoEditor::Numero;
    case ftDate:
    case ftDateTime:
        return EhMesAno(f) ? TnTipoEditor::MesAno : TnTipoEditor::Data;
    case ftBoolean:
        return TnTipoEditor::SimNao;
    default:
        return TnTipoEditor::Texto;
    }
}

// "Text=value;..." into the texts and the values.
void LerLista(const QString &lista, QStringList &textos, QStringList &valores)
{
    // Empty pairs are skipped, and a pair without '=' serves as both text and value:
    // "Ativo=A;Inativo" gives the texts Ativo and Inativo and the values A and Inativo.
    for (const QString &par : lista.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype i = par.indexOf(QLatin1Char('='));
        textos << (i < 0 ? par : par.left(i));
        valores << (i < 0 ? par : par.mid(i + 1));
    }
}

} // namespace

TnFormModelo::TnFormModelo(TnClientDataSet *ds, TnLigacaoModulo ligacao, QObject *parent)
    : QObject(parent), FDs(ds), FLig(std::move(ligacao))
{
    // Editors and actions must exist before Ler, which refreshes both and looks actions up by
    // name; the focus is computed last, from the visibility and enabled states Ler has just filled
    // in.
    CriarEditores();
    CriarAcoes();
    Ler();
    FFoco = PrimeiroCampo();
}

QString TnFormModelo::PrimeiroCampo() const
{
    // As the form shows them: the fixed fields, then the fields of the page
    // shown (the form's own when it is the main area).
    QStringList ordem;
    for (const QString &c : CamposFixos)
        if (const TnEditorModelo *e = Editor(c))
            ordem << e->Campo;
    // An out-of-range FPaginaAtual (such as -1) means the main area: every field that is not
    // already listed and sits on no page.
    if (FPaginaAtual >= 0 && FPaginaAtual < int(FPaginas.size()))
        ordem << FPaginas[size_t(FPaginaAtual)]->Campos;
    else
        for (const TnEditorModelo &e : FEditores)
            if (!ordem.contains(e.Campo) && !PaginaDoCampo(e.Campo))
                ordem << e.Campo;
    // The first field in that order that is both visible and enabled; an empty string when there
    // is none.
    for (const QString &c : std::as_const(ordem))
        if (const TnEditorModelo *e = Editor(c); e && e->Visivel && e->Habilitado)
            return e->Campo;
    return QString();
}

void TnFormModelo::SetFocoCampo(const QString &campo)
{
    if (const TnEditorModelo *e = Editor(campo))
        FFoco = e->Campo;
}

void TnFormModelo::FocarPrimeiroCampo()
{
    const QString campo = PrimeiroCampo();
    if (campo.isEmpty())
        return;
    FFoco = campo;
    Q_EMIT FocarCampo(FFoco);
}

TnFormModelo::~TnFormModelo() = default;

TnField *TnFormModelo::Campo(const QString &nome) const
{
    return FDs->FieldByName(nome);
}

void TnFormModelo::CriarEditores()
{
    FEditores.clear();
    // Calculated fields get no editor; all the others keep the dataset's field order.
    for (int i = 0; i < FDs->FieldCount(); ++i) {
        TnField *f = FDs->Fields(i);
        if (f->FieldKind() == fkCalculated)
            continue;
        TnEditorModelo e;
        e.Campo = f->FieldName();
        const QString lista = FLig.Lista ? FLig.Lista(e.Campo) : QString();
        e.ClasseLookup = FLig.ClasseLookup ? FLig.ClasseLookup(e.Campo) : QString();
        e.Tipo = TipoDoCampo(f, !lista.isEmpty(), !e.ClasseLookup.isEmpty());
        // The memo upgrade applies only to fields that would otherwise be plain text.
        if (e.Tipo == TnTipoEditor::Texto && FLig.Memo && FLig.Memo(e.Campo))
            e.Tipo = TnTipoEditor::Memo;
        if (e.Tipo == TnTipoEditor::Combo)
            LerLista(lista, e.Itens, e.Valores);
        else if (e.Tipo == TnTipoEditor::SimNao)
            e.Itens = {QStringLiteral("Sim"), QStringLiteral("Não")};
        e.Tamanho = f->Size();
        if (FLig.EstiloComplemento)
            e.EstiloComplemento = FLig.EstiloComplemento(e.Campo);
        FEditores.push_back(e);
    }
}

namespace {

// One row of the standard action table; Passo is the member the action runs, or null when
// CriarAcoes assigns the handler separately.
struct TnAcaoPadrao {
    const char *Nome;
    const char *Caption;
    const char *Atalho;
    int Imagem;
    void (TnFormModelo::*Passo)();
};

// The record steps every form has. Inserting and deleting keep the names the
// modules switch them by.
const TnAcaoPadrao ACOES_PADRAO[] = {
    {"nActFInserir", "Inserir", "Ins", 0, &TnFormModelo::Inserir},
    {"nActFEditar", "Alterar", "F2", 1, &TnFormModelo::Editar},
    {"nActFGravar", "Gravar", "Ctrl+S", 2, nullptr},
    {"nActFCancelar", "Cancelar", "Esc", 3, &TnFormModelo::Cancelar},
    {"nActFExcluir", "Excluir", "Ctrl+Del", 4, nullptr},
    {"nActFAtualizar", "Atualizar", "F5", 5, &TnFormModelo::Atualizar},
    {"nActFPrimeiro", "Primeiro", "Ctrl+Home", 6, &TnFormModelo::Primeiro},
    {"nActFAnterior", "Anterior", "Ctrl+PgUp", 7, &TnFormModelo::Anterior},
    {"nActFProximo", "Próximo", "Ctrl+PgDown", 8, &TnFormModelo::Proximo},
    {"nActFUltimo", "Último", "Ctrl+End", 9, &TnFormModelo::Ultimo},
    {"nActFPesquisar", "Pesquisar", "Ctrl+F", 10, &TnFormModelo::PesquisarRegistro},
};

} // namespace

void TnFormModelo::CriarAcoes()
{
    for (const TnAcaoPadrao &p : ACOES_PADRAO) {
        TnAcaoForm a;
        a.Nome = QString::fromLatin1(p.Nome);
        a.Caption = QString::fromUtf8(p.Caption);
        a.Hint = a.Caption;
        a.Atalho = QString::fromLatin1(p.Atalho);
        a.Imagem = p.Imagem;
        if (p.Passo)
            a.Executar = [this, f = p.Passo] { (this->*f)(); };
        FAcoes.push_back(a);
    }
    // Gravar and Excluir return bool, so they do not fit the void member pointer of the table and
    // are wrapped in lambdas here.
    Acao(QStringLiteral("nActFGravar"))->Executar = [this] { Gravar(); };
    Acao(QStringLiteral("nActFExcluir"))->Executar = [this] { Excluir(); };
}

const TnEditorModelo *TnFormModelo::Editor(const QString &campo) const
{
    // Names match case-insensitively, and the editor's own spelling in e.Campo is what callers
    // then keep, e.g. in FFoco.
    for (const TnEditorModelo &e : FEditores)
        if (e.Campo.compare(campo, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

TnEditorModelo *TnFormModelo::Editor(const QString &campo)
{
    // The non-const overload reuses the const lookup and casts const away, since the element lives
    // in the form's own FEditores.
    return const_cast<TnEditorModelo *>(std::as_const(*this).Editor(campo));
}

TnAcaoForm *TnFormModelo::Acao(const QString &nome)
{
    for (TnAcaoForm &a : FAcoes)
        if (a.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

TnAcaoForm &TnFormModelo::CriarToolButton(const QString &caption, const QString &hint, int imagem,
                                          std::function<void()> handler, const QString &atalho)
{
    TnAcaoForm a;
    // The name is numbered by the current action count, so with only the eleven standard actions
    // present the first tool button is nActTool11.
    a.Nome = QStringLiteral("nActTool%1").arg(FAcoes.size());
    a.Caption = caption;
    a.Hint = hint.isEmpty() ? Sem(caption) : hint;
    a.Imagem = imagem;
    a.Atalho = atalho;
    a.Executar = std::move(handler);
    FAcoes.push_back(std::move(a));
    // Ler refreshes the action states and emits Mudou, so the views pick up the new button.
    Ler();
    return FAcoes.back();
}

bool TnFormModelo::ExecutarAcao(const QString &nome)
{
    TnAcaoForm *a = Acao(nome);
    // Unknown, disabled or hidden actions, and actions without a handler, do nothing and report
    // false.
    if (!a || !a->Habilitado || !a->Visivel || !a->Executar)
        return false;
    FErro.clear();
    // The handler is copied before it runs, so the running function does not depend on the action
    // element staying in place.
    auto executar = a->Executar;
    bool ok = Passo(executar);
    // Success needs both: no exception escaped the step and no error text was left in FErro.
    return ok && FErro.isEmpty();
}

QString TnFormModelo::TextoSimNao(const QVariant &valor)
{
    if (valor.isNull())
        return QString();
    const QString t = valor.toString().trimmed();
    // A boolean variant uses its own value; any other value is yes only for "1" or "S"/"s" after
    // trimming, so "N", "0" and "X" all read as "Não".
    const bool sim = valor.typeId() == QMetaType::Bool ? valor.toBool()
                                                        : (t == QLatin1String("1") || t.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0);
    return sim ? QStringLiteral("Sim") : QStringLiteral("Não");
}

namespace {

// The text of a stored value of a list or yes/no field, as its editor offers
// it (the value itself when the list has no text for it); other fields give
// no text here (null).
QString TextoDaLista(const TnEditorModelo *e, const TnField *f)
{
    if (!e || f->IsNull())
        return QString();
    if (e->Tipo == TnTipoEditor::SimNao)
        return TnFormModelo::TextoSimNao(f->Value());
    if (e->Tipo != TnTipoEditor::Combo)
        return QString();
    // E.g. with values {A, I} and texts {Ativo, Inativo}, a stored "I" shows "Inativo", while a
    // stored "X" shows the field's own display text.
    const qsizetype i = e->Valores.indexOf(f->AsString());
    return i < 0 ? f->DisplayText() : e->Itens[i];
}

} // namespace

QString TnFormModelo::Texto(const QString &campo) const
{
    const TnEditorModelo *e = Editor(campo);
    TnField *f = Campo(campo);
    // An inactive dataset, or an empty one that is only being browsed, gives blank editors; an
    // empty dataset with a record being inserted shows that new record's values.
    if (!FDs->Active() || (FDs->IsEmpty() && FDs->State() == dsBrowse))
        return QString();
    if (f->IsNull())
        return QString();
    switch (e ? e->Tipo : TnTipoEditor::Texto) {
    case TnTipoEditor::SimNao:
    case TnTipoEditor::Combo:
        return TextoDaLista(e, f);
    case TnTipoEditor::MesAno:
        return f->AsDate().toString(QStringLiteral("MM/yyyy"));
    case TnTipoEditor::Data:
        // Date-times keep the field's display text, so the time is not lost.
        if (f->DataType() == ftDateTime)
            return f->DisplayText();
        return f->AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TnTipoEditor::Lookup:
        return f->DisplayText();
    case TnTipoEditor::Numero:
        // Money and quantities as the grids show them ("385.000,00"), which
        // is also a text the field takes back.
        if (!f->DisplayFormat.isEmpty() && !f->OnGetText)
            return f->DisplayText();
        return f->Text();
    default:
        return f->Text();
    }
}

bool TnFormModelo::Passo(const std::function<void()> &passo)
{
    FErro.clear();
    bool ok = true;
    try {
        passo();
    } catch (const EnField &e) {
        ok = false;
        Mostrar(e.Mensagem());
        // A field error on a field that has an editor returns at once, because FocarComErro runs
        // Ler itself; any other field error falls through to Ler below.
        if (Editor(e.NomeCampo())) {
            FocarComErro(e.NomeCampo());
            return false;
        }
    } catch (...) {
        ok = false;
        // Any other exception becomes error text through TratarExcecao and is kept in FErro; the
        // form is still re-read.
        FErro = Ndialogs::TratarExcecao(std::current_exception());
    }
    Ler();
    return ok;
}

void TnFormModelo::FocarComErro(const QString &campo)
{
    // Only called with a name Editor finds (Passo checks this first); the editor's own spelling is
    // stored.
    FFoco = Editor(campo)->Campo;
    // The page holding the field is shown, so that it can take the focus.
    if (!CamposFixos.contains(FFoco, Qt::CaseInsensitive)) {
        const TnPaginaModelo *p = PaginaDoCampo(FFoco);
        // A field on no page leaves FPaginaAtual at -1, the main area.
        FPaginaAtual = -1;
        for (size_t i = 0; p && i < FPaginas.size(); ++i)
            if (FPaginas[i].get() == p)
                FPaginaAtual = int(i);
    }
    Ler();
    Q_EMIT FocarCampo(FFoco);
}

void TnFormModelo::Mostrar(const QString &erro)
{
    FErro = erro;
    try {
        Ndialogs::nMessageDlg(erro, TnTipoDialogo::Erro, {QStringLiteral("Ok")});
    } catch (const EnErro &) {
        // No responder to show it: the text stays in UltimoErro.
    }
}

bool TnFormModelo::DefinirTexto(const QString &campo, const QString &texto)
{
    const TnEditorModelo *e = Editor(campo);
    // An unknown or disabled field refuses the text with false, without touching the dataset.
    if (!e || !e->Habilitado)
        return false;
    const TnTipoEditor tipo = e->Tipo;
    const QString nome = e->Campo;
    return Passo([&] {
        // Typing into a dataset that is only being browsed starts editing: a new record when the
        // dataset is empty, otherwise the current record.
        if (FDs->State() == dsBrowse) {
            if (FDs->IsEmpty())
                FDs->Append();
            else
                FDs->Edit();
        }
        TnField *f = Campo(nome);
        // Month/year and date texts are first normalised by Nmascara and every other type is
        // trimmed, though the default branch below hands the field the untrimmed text.
        const QString t = tipo == TnTipoEditor::MesAno ? Nmascara::TextoMesAno(texto)
                          : tipo == TnTipoEditor::Data ? Nmascara::TextoData(texto)
                                                       : texto.trimmed();
        switch (tipo) {
        case TnTipoEditor::SimNao:
            // An empty choice clears the field; a non-boolean field stores "1" for Sim and "0" for
            // Não.
            if (t.isEmpty())
                f->Clear();
            else if (f->DataType() == ftBoolean)
                f->SetAsBoolean(t == QLatin1String("Sim"));
            else
                f->SetAsString(t == QLatin1String("Sim") ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case TnTipoEditor::MesAno: {
            if (t.isEmpty()) {
                f->Clear();
                break;
            }
            static const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(\\d{4})$"));
            const auto m = re.match(t);
            // Takes a month of one or two digits and a four-digit year and builds the first day of
            // that month; a month of 13, or text in any other shape, yields an invalid date and
            // the field error.
            const QDate d = m.hasMatch() ? QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1) : QDate();
            if (!d.isValid())
                throw EnField(nome, QStringLiteral("'%1' não é um mês/ano válido").arg(texto));
            f->SetAsDate(d);
            break;
        }
        case TnTipoEditor::Combo: {
            // The typed text must be one of the offered texts; its index picks the value that is
            // stored.
            const qsizetype i = e->Itens.indexOf(t);
            if (t.isEmpty())
                f->Clear();
            else if (i >= 0)
                f->SetAsString(e->Valores[i]);
            else
                throw EnField(nome, QStringLiteral("'%1' não é um valor válido").arg(texto));
            break;
        }
        default:
            try {
                // Date editors pass the normalised text; every other type passes the text as
                // typed, and the field converts it.
                f->SetText(tipo == TnTipoEditor::Data ? t : texto);
            } catch (const EnField &) {
                throw;
            } catch (const EnErro &erro) {
                // A text the field refuses keeps the focus on its editor.
                throw EnField(nome, erro.Mensagem());
            }
        }
    });
}

void TnFormModelo::Entrar(const QString &campo)
{
    // The focus is recorded even when the module has no Entrar callback.
    if (const TnEditorModelo *e = Editor(campo))
        FFoco = e->Campo;
    if (FLig.Entrar)
        Passo([&] { FLig.Entrar(campo); });
}

void TnFormModelo::Sair(const QString &campo)
{
    if (FLig.Sair)
        Passo([&] { FLig.Sair(campo); });
}

void TnFormModelo::PesquisarRegistro()
{
    Passo([this] {
        FDs->CheckBrowseMode();
        // The lookup's columns first, in its order; the form's other fields after them.
        QList<TnColunaEscolha> colunas;
        const QStringList primeiras = FLig.ColunasPesquisa ? FLig.ColunasPesquisa() : QStringList();
        for (const QString &nome : primeiras)
            if (const TnField *f = FDs->FindField(nome); f && f->Visible && f->FieldKind() != fkCalculated)
                colunas.append({f->FieldName(), f->DisplayLabel(), 0});
        for (int i = 0; i < FDs->FieldCount(); ++i)
            if (const TnField *f = FDs->Fields(i);
                f->Visible && f->FieldKind() != fkCalculated && !primeiras.contains(f->FieldName(), Qt::CaseInsensitive))
                colunas.append({f->FieldName(), f->DisplayLabel(), 0});
        // A clone, so that the search shows rows rather than the module's form.
        TnClientDataSet clone;
        clone.CloneCursor(FDs);
        // The clone starts on the form's current record, and only a confirmed choice moves the
        // form's dataset to the chosen bookmark.
        clone.GotoBookmark(FDs->GetBookmark());
        if (Ndialogs::nEscolherRegistro(&clone, Titulo, QStringLiteral("Confirmar"), colunas))
            FDs->GotoBookmark(clone.GetBookmark());
    });
}

bool TnFormModelo::Pesquisar(const QString &campo)
{
    const TnEditorModelo *e = Editor(campo);
    if (!e || !e->Habilitado || !FLig.Pesquisar)
        return false;
    bool escolheu = false;
    const QString nome = e->Campo;
    // The result of the search is captured from inside the step, so an exception leaves escolheu
    // false.
    const bool ok = Passo([&] { escolheu = FLig.Pesquisar(nome); });
    // The keys typed next go to the field the search was for (FocarCampo).
    FFoco = nome;
    Q_EMIT FocarCampo(FFoco);
    return ok && escolheu;
}

void TnFormModelo::Inserir()
{
    // A pending edit is posted, or refused, before the append; the first-field focus below is
    // requested whatever the step's outcome.
    Passo([this] {
        FDs->CheckBrowseMode();
        FDs->Append();
    });
    FocarPrimeiroCampo();
}

void TnFormModelo::Editar()
{
    Passo([this] {
        if (FDs->State() == dsBrowse && !FDs->IsEmpty())
            FDs->Edit();
    });
}

bool TnFormModelo::Gravar()
{
    return Passo([this] {
        // Posting happens only in edit or insert; in browse the step succeeds with nothing to do.
        if (FDs->State() == dsEdit || FDs->State() == dsInsert)
            FDs->Post();
    });
}

void TnFormModelo::Cancelar()
{
    Passo([this] { FDs->Cancel(); });
}

bool TnFormModelo::Excluir()
{
    // With nothing to delete, false is returned without asking.
    if (!FDs->Active() || FDs->IsEmpty())
        return false;
    bool confirmou = false;
    const bool ok = Passo([&] {
        // "Não" is the default answer: Enter does not delete.
        confirmou = Ndialogs::nPerguntar({QStringLiteral("Confirma a exclusão do registro?"), TnTipoDialogo::Confirmacao,
                                          {QStringLiteral("Sim"), QStringLiteral("Não")}, 1}) == 0;
        if (!confirmou)
            return;
        // Confirming on an unsaved new record only discards it.
        if (FDs->State() == dsInsert) {
            FDs->Cancel();
            return;
        }
        // A pending edit is cancelled before the current record is deleted.
        FDs->Cancel();
        FDs->Delete();
    });
    return ok && confirmou;
}

void TnFormModelo::Atualizar()
{
    Passo([this] {
        FDs->CheckBrowseMode();
        FDs->Refresh();
    });
}

void TnFormModelo::Primeiro()
{
    Passo([this] {
        FDs->CheckBrowseMode();
        FDs->First();
    });
}

void TnFormModelo::Anterior()
{
    Passo([this] {
        FDs->CheckBrowseMode();
        FDs->Prior();
    });
}

void TnFormModelo::Proximo()
{
    Passo([this] {
        FDs->CheckBrowseMode();
        FDs->Next();
    });
}

void TnFormModelo::Ultimo()
{
    Passo([this] {
        FDs->CheckBrowseMode();
        FDs->Last();
    });
}

bool TnFormModelo::IrParaLinha(int linha)
{
    // Out-of-range rows and the current row cause no navigation; the result is then true only when
    // the row asked for is already current.
    if (linha < 0 || linha >= FLinhasLidas || linha == FLinhaAtual)
        return linha == FLinhaAtual;
    // Grid rows are zero-based and RecNo is one-based; the reader clone locates the row so that
    // its bookmark can move the form's dataset.
    FLeitor->SetRecNo(linha + 1);
    const TnBookmark marca = FLeitor->GetBookmark();
    return Passo([&] {
        FDs->CheckBrowseMode();
        FDs->GotoBookmark(marca);
    });
}

QString TnFormModelo::Celula(int linha, int coluna) const
{
    // The bounds use FTotalLinhas, which also counts a row being inserted past the rows read.
    if (linha < 0 || linha >= FTotalLinhas || coluna < 0 || coluna >= FIndicesColunas.size())
        return QString();
    return TextosDaLinha(linha).value(coluna);
}

QStringList TnFormModelo::TextosDaLinha(int linha) const
{
    QStringList textos;
    textos.reserve(FIndicesColunas.size());
    // A list field shows its texts, as its editor does.
    auto texto = [this](int coluna, const TnField *f) {
        const QString lista = TextoDaLista(Editor(FColunas[coluna]), f);
        return lista.isNull() ? f->DisplayText() : lista;
    };
    // While editing or inserting, the current row is read live from the form's dataset, so unsaved
    // typing shows; it is never cached.
    if (linha == FLinhaAtual && (FDs->State() == dsEdit || FDs->State() == dsInsert)) {
        for (int c = 0; c < FIndicesColunas.size(); ++c)
            textos << texto(c, FDs->Fields(FIndicesColunas[c]));
        return textos;
    }
    if (auto it = FTextos.constFind(linha); it != FTextos.cend())
        return *it;
    // Rows past the reader's records give an empty list.
    if (linha >= FLinhasLidas)
        return textos;
    // The rows the grid shows are kept; a long scroll starts the store afresh.
    if (FTextos.size() >= 2048)
        FTextos.clear();
    FLeitor->SetRecNo(linha + 1);
    for (int c = 0; c < FIndicesColunas.size(); ++c) {
        const int i = FIndicesColunas[c];
        // A column index beyond the reader's field count gives an empty cell.
        textos << (i < FLeitor->FieldCount() ? texto(c, FLeitor->Fields(i)) : QString());
    }
    FTextos.insert(linha, textos);
    return textos;
}

void TnFormModelo::Ler()
{
    // Editors first, then actions, then rows; Mudou goes out only after all three, and the
    // registered forms (details among them) are re-read after this one.
    LerEditores();
    LerAcoes();
    LerLinhas();
    Q_EMIT Mudou();
    for (TnFormModelo *f : std::as_const(FControlesCad))
        f->Ler();
}

TnPaginaModelo *TnFormModelo::CriarPagina(const QString &caption, const QString &nome)
{
    auto p = std::make_unique<TnPaginaModelo>();
    p->Caption = caption;
    // Default names count pages from one: the third page created without a name is tab3.
    p->Nome = nome.isEmpty() ? QStringLiteral("tab%1").arg(FPaginas.size() + 1) : nome;
    FPaginas.push_back(std::move(p));
    return FPaginas.back().get();
}

void TnFormModelo::MoverCampo(const QString &campo, TnPaginaModelo *pagina)
{
    const TnEditorModelo *e = Editor(campo);
    if (!e)
        throw EnErro(QStringLiteral("Campo inexistente no formulário: %1").arg(campo));
    // A field sits on at most one page: it is taken off every page and off the fixed fields before
    // being added; a null page leaves it only in the main area.
    for (auto &p : FPaginas)
        p->Campos.removeAll(e->Campo);
    CamposFixos.removeAll(e->Campo);
    if (pagina)
        pagina->Campos << e->Campo;
}

TnPaginaModelo *TnFormModelo::PaginaPorTitulo(const QString &caption) const
{
    for (const auto &p : FPaginas)
        if (Sem(p->Caption).compare(Sem(caption), Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

TnPaginaModelo *TnFormModelo::PaginaDoCampo(const QString &campo) const
{
    for (const auto &p : FPaginas)
        if (p->Campos.contains(campo, Qt::CaseInsensitive))
            return p.get();
    return nullptr;
}

void TnFormModelo::SetPaginaAtual(int pagina)
{
    FPaginaAtual = pagina >= 0 && pagina < int(FPaginas.size()) ? pagina : -1;
    Q_EMIT Mudou();
}

void TnFormModelo::ProximaPagina()
{
    IrParaPaginaVisivel(1);
}

void TnFormModelo::PaginaAnterior()
{
    IrParaPaginaVisivel(-1);
}

void TnFormModelo::IrParaPaginaVisivel(int passo)
{
    const int n = int(FPaginas.size());
    for (int i = 1; i <= n; ++i) {
        // Wraps around in both directions: with 3 pages, current page 0 and step -1, k runs
        // ((0-1)%3+3)%3 = 2, then 1, then 0 at i = 3; from -1 (the main area) going forward, i = 1
        // gives page 0.
        const int k = ((FPaginaAtual + passo * i) % n + n) % n;
        if (!FPaginas[size_t(k)]->Visivel)
            continue;
        FPaginaAtual = k;
        // The focus goes to the page's first enabled, visible field; a page without one is still
        // shown.
        for (const QString &campo : FPaginas[size_t(k)]->Campos)
            if (const TnEditorModelo *e = Editor(campo); e && e->Habilitado && e->Visivel) {
                FFoco = e->Campo;
                Q_EMIT FocarCampo(FFoco);
                break;
            }
        Q_EMIT Mudou();
        // When no page is visible, nothing changes and no signal is sent.
        return;
    }
}

TnFormModelo *TnFormModelo::CriarDetalheEmPage(const QString &classe, const QString &titulo,
                                               const QString &camposLigacao)
{
    auto *mestre = qobject_cast<TnDMClientDataSet *>(Modulo);
    if (!mestre)
        throw EnErro(QStringLiteral("O formulário não tem módulo para criar o detalhe %1.").arg(classe));
    // Without explicit link fields, the master's primary key links the detail.
    TnDMClientDataSet *detalhe =
        mestre->CriarDetalhe(classe, camposLigacao.isEmpty() ? mestre->ChavePrimaria() : camposLigacao);
    std::unique_ptr<TnFormModelo> form = Nutilformqt::CriarFormModulo(detalhe);
    TnPaginaModelo *pagina = CriarPagina(titulo.isEmpty() ? detalhe->Caption : titulo);
    pagina->Detalhe = form.get();
    // The detail form is owned by FDetalhes and, through AddControlCad, re-read after this form.
    AddControlCad(form.get());
    FDetalhes.push_back(std::move(form));
    return pagina->Detalhe;
}

bool TnFormModelo::PodeFechar()
{
    bool pode = true;
    // A failing callback and a refusal both keep the form open; after that, each detail is asked
    // in turn and the first refusal stops.
    if (FLig.PodeFechar && (!Passo([&] { pode = FLig.PodeFechar(); }) || !pode))
        return false;
    for (const std::unique_ptr<TnFormModelo> &detalhe : FDetalhes)
        if (!detalhe->PodeFechar())
            return false;
    return true;
}

void TnFormModelo::AddControlCad(TnFormModelo *form)
{
    // Null, the form itself and duplicates are ignored, so Ler never calls itself on the same form
    // through this list.
    if (form && form != this && !FControlesCad.contains(form))
        FControlesCad << form;
}

TnGrupoModelo &TnFormModelo::AddGrupo(const QString &nome, const QString &titulo, const QString &campo)
{
    const TnEditorModelo *e = campo.isEmpty() ? nullptr : Editor(campo);
    // An empty campo makes a group with no field; a name that matches no editor is an error.
    if (!campo.isEmpty() && !e)
        throw EnErro(QStringLiteral("Campo inexistente no formulário: %1").arg(campo));
    FGrupos.push_back({nome, titulo, e ? e->Campo : QString()});
    return FGrupos.back();
}

void TnFormModelo::LerEditores()
{
    for (TnEditorModelo &e : FEditores) {
        TnField *f = Campo(e.Campo);
        e.Rotulo = f->DisplayLabel();
        e.TituloColuna = FLig.TituloColuna ? FLig.TituloColuna(e.Campo) : QString();
        if (e.TituloColuna.isEmpty())
            e.TituloColuna = e.Rotulo;
        e.Dica = f->Hint;
        e.FormatoExibicao = f->DisplayFormat;
        e.Requerido = f->Required;
        e.Visivel = f->Visible;
        // An editor is enabled only for a writable, non-lookup field and, when the module has the
        // callback, with its consent.
        e.Habilitado = !f->ReadOnly && f->FieldKind() != fkLookup && (!FLig.Habilitado || FLig.Habilitado(e.Campo));
        const QVariant complemento = FLig.Complemento ? FLig.Complemento(e.Campo) : QVariant();
        // A null complement variant means there is none; an empty but non-null one still counts.
        e.TemComplemento = !complemento.isNull();
        e.Complemento = complemento.toString();
    }
}

void TnFormModelo::LerAcoes()
{
    const bool ativo = FDs->Active();
    const bool editando = ativo && (FDs->State() == dsEdit || FDs->State() == dsInsert);
    const bool temLinha = ativo && !FDs->IsEmpty();
    // Without an AcaoHabilitada callback, the module allows every action.
    auto modulo = [this](const char *nome) {
        return !FLig.AcaoHabilitada || FLig.AcaoHabilitada(QString::fromLatin1(nome));
    };
    auto definir = [this](const char *nome, bool h) { Acao(QString::fromLatin1(nome))->Habilitado = h; };
    definir("nActFInserir", ativo && modulo("nActFInserir"));
    definir("nActFEditar", temLinha && !editando);
    definir("nActFGravar", editando);
    definir("nActFCancelar", editando);
    definir("nActFExcluir", (temLinha || editando) && modulo("nActFExcluir"));
    definir("nActFAtualizar", ativo && !editando);
    // On record 1 of 1 both bof and eof hold, so all four move actions are off; an inactive
    // dataset turns them off as well.
    const bool bof = !ativo || FDs->RecNo() <= 1;
    const bool eof = !ativo || FDs->RecNo() >= FDs->RecordCount();
    definir("nActFPrimeiro", !bof);
    definir("nActFAnterior", !bof);
    definir("nActFProximo", !eof);
    definir("nActFUltimo", !eof);
    definir("nActFPesquisar", temLinha);
    // A detail's rows are its master row's: the form's own grid shows them.
    Acao(QStringLiteral("nActFPesquisar"))->Visivel = !FDs->MasterSource();
    // Forms with fixed rows hide every standard action after their enabled states were set.
    if (LinhasFixas)
        for (const TnAcaoPadrao &p : ACOES_PADRAO)
            Acao(QString::fromLatin1(p.Nome))->Visivel = false;
}

void TnFormModelo::LerLinhas()
{
    FColunas.clear();
    FIndicesColunas.clear();
    FTextos.clear();
    FLinhasLidas = FTotalLinhas = 0;
    FLinhaAtual = -1;
    for (int i = 0; i < FDs->FieldCount(); ++i)
        if (FDs->Fields(i)->Visible) {
            FColunas << FDs->Fields(i)->FieldName();
            FIndicesColunas << i;
        }
    if (!FDs->Active()) {
        FLeitor.reset();
        return;
    }
    if (!FLeitor)
        FLeitor = std::make_unique<TnClientDataSet>();
    // The reader is a separate cursor over the same data, so reading grid rows does not move the
    // form's current record.
    FLeitor->CloneCursor(FDs);
    // A clone does not follow a master: it takes the master row's range.
    if (TnClientDataSet *mestre = FDs->MasterSource(); mestre && mestre->Active()) {
        QVariantList valores;
        for (const QString &c : FDs->MasterFields().split(QLatin1Char(';'), Qt::SkipEmptyParts))
            valores << mestre->FieldByName(c.trimmed())->Value();
        // The master's current values for each ';'-separated master field bound the range at both
        // ends.
        FLeitor->SetRange(valores, valores);
    }
    FLinhasLidas = FTotalLinhas = FLeitor->RecordCount();
    if (FDs->State() == dsInsert) {
        // While inserting, the new row comes after all the rows read and is the current one: with
        // 5 rows read it is row 5, and the total becomes 6.
        FLinhaAtual = FTotalLinhas++;
        return;
    }
    const TnBookmark atual = FDs->GetBookmark();
    // A zero or invalid bookmark leaves no current row (-1).
    if (atual != 0 && FLeitor->BookmarkValid(atual)) {
        FLeitor->GotoBookmark(atual);
        FLinhaAtual = FLeitor->RecNo() - 1;
    }
}
