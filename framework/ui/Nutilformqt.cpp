#include "Nutilformqt.h"

#include "NextensaoForm.h"
#include "Nparametros.h"
#include "Ndialogs.h"
#include "NutilCDS.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "EnErro.h"
#include "TnFiltroGrade.h"
#include "TnFormModelo.h"
#include "TnFrmCadastro.h"
#include "TnFrmMenuOstrane.h"
#include "TnFrmVisDataSet.h"
#include "TnResponderQt.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace Nutilformqt {

namespace {

QHash<QString, TnFabricaForm> &ClassesForm()
{
    static QHash<QString, TnFabricaForm> c;
    return c;
}

// The chooser's window: title and size of the request, the list above, the
// confirm and cancel buttons below. Confirmar closes it when `confirmar` takes
// what is chosen, as Enter does.
void MontarEscolha(QDialog &dlg, const TnPedidoModal &p, QWidget *conteudo, const std::function<bool()> &confirmar)
{
    dlg.setObjectName(QStringLiteral("frmEscolha"));
    dlg.setWindowTitle(p.Titulo);
    if (p.Largura > 0 && p.Altura > 0)
        dlg.resize(p.Largura, p.Altura);
    auto *botoes = new QDialogButtonBox(&dlg);
    botoes->addButton(p.Confirmar.isEmpty() ? QStringLiteral("Ok") : p.Confirmar, QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("btnConfirmar"));
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancelar"));
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dlg, [&dlg, confirmar] {
        if (confirmar())
            dlg.accept();
    });
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dlg);
    layout->addWidget(conteudo, 1);
    layout->addWidget(botoes);
}

// A chooser opened without a size of its own: as wide as its content asks
// (at least 560 px, at most nine tenths of the screen) and 560 px tall.
void DimensionarEscolha(QDialog &dlg, int largura)
{
    const QRect tela = (dlg.screen() ? dlg.screen() : QGuiApplication::primaryScreen())->availableGeometry();
    dlg.resize(qBound(560, largura, qMax(560, tela.width() * 9 / 10)),
               qBound(420, 560, qMax(420, tela.height() * 9 / 10)));
}

// Notes the user's own move in a chooser's list: a key that moves the
// highlight (the search box sends Up, Down, Page Up and Page Down on to the
// list) or a click on a row.
class TnMovimentoNaLista : public QObject {
public:
    explicit TnMovimentoNaLista(QAbstractItemView *grade) : QObject(grade)
    {
        grade->installEventFilter(this);
        grade->viewport()->installEventFilter(this);
    }
    bool Moveu = false;

protected:
    bool eventFilter(QObject *, QEvent *ev) override
    {
        if (ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonDblClick)
            Moveu = true;
        else if (ev->type() == QEvent::KeyPress)
            switch (static_cast<QKeyEvent *>(ev)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End: Moveu = true; break;
            default: break;
            }
        return false;
    }
};

// The lookup's search: the lookup module's rows the field accepts in the
// chooser, opened on the field's code; the chosen row's key, or a code
// typed there that no row holds, goes to the field as typed in it. The
// lookup's own filter is back in place afterwards.
bool Pesquisar(TnDMClientDataSet *dm, const QString &campo)
{
    const TnDefinicaoCampo *d = dm->Definicao(campo);
    if (!d || d->ClasseLookup.isEmpty())
        return false;
    auto *lookup = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(d->ClasseLookup));
    if (!lookup)
        return false;
    if (!lookup->nClientDataSet()->Active())
        lookup->Abrir();
    TnClientDataSet *ds = lookup->nClientDataSet();
    QList<TnColunaEscolha> colunas;
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i)->Visible)
            colunas.append({ds->Fields(i)->FieldName(), ds->Fields(i)->DisplayLabel(), 0});
    const QString titulo = lookup->Caption.isEmpty() ? dm->nClientDataSet()->FieldByName(campo)->DisplayLabel()
                                                      : lookup->Caption;
    QVariant escolhido;
    QString digitado;
    // The lookup's column of the field's code (the account's code for a field
    // keyed "CodigoEmpresa;CONTACTBENCARGO"), as its description reads it.
    const QString campoChave = d->CampoChaveNoLookup(*lookup);
    TnClientDataSet *cds = dm->nClientDataSet();
    // Only the rows the field accepts are offered.
    if (!EscolherLinhaFiltrada(ds, d->CondicaoLookup(), titulo, colunas,
                               [&] { escolhido = ds->FieldByName(campoChave)->Value(); }, campoChave, &digitado,
                               cds->FieldByName(campo)->AsString()))
        return false;
    if (!digitado.isEmpty())
        escolhido = digitado;
    // A key of the module's own rows: the register goes to the row chosen; an
    // open record's key is never rewritten.
    if (cds->State() != dsInsert
        && Nutildb::SepararCampos(dm->ChavePrimaria()).contains(campo, Qt::CaseInsensitive)) {
        cds->CheckBrowseMode();
        if (!cds->Locate(campo, escolhido))
            throw EnErro(QStringLiteral("Registro não encontrado: %1").arg(escolhido.toString()));
        return true;
    }
    if (cds->State() == dsBrowse) {
        if (cds->IsEmpty())
            cds->Append();
        else
            cds->Edit();
    }
    if (digitado.isEmpty())
        cds->FieldByName(campo)->SetValue(escolhido);
    else
        cds->FieldByName(campo)->SetText(digitado);
    return true;
}

// The columns a maintenance module's lookup partner shows, in its order; empty
// when the module is a lookup itself or its partner is not a registered
// lookup. The partner opens empty: only its fields are read.
QStringList ColunasDoLookup(TnDMClientDataSet *dm)
{
    if (dm->PegarTipoObjeto() == 2 || dm->CadCons.isEmpty())
        return {};
    for (const QString &classe : QStringList{QStringLiteral("T") + dm->CadCons, dm->CadCons}) {
        if (!Nutilform::ClasseRegistrada(classe))
            continue;
        TnDMPtr novo = Nutilform::CriarDMNovo(classe);
        auto *parceiro = qobject_cast<TnDMClientDataSet *>(novo.get());
        if (!parceiro || parceiro->PegarTipoObjeto() != 2)
            return {};
        parceiro->FPerfCadNaoTrazNadaManual = 2;
        parceiro->Abrir();
        QStringList colunas;
        for (int i = 0; i < parceiro->nClientDataSet()->FieldCount(); ++i)
            if (const TnField *f = parceiro->nClientDataSet()->Fields(i); f->Visible && f->FieldKind() == fkData)
                colunas << f->FieldName();
        return colunas;
    }
    return {};
}

// The description of the lookup row a field's code names ("2" gives the
// group's name): the lookup's result field, else its first visible text
// field other than the key. Null when the field has no lookup or no code.
QVariant DescricaoLookup(TnDMClientDataSet *dm, const QString &campo)
{
    const TnDefinicaoCampo *d = dm->Definicao(campo);
    const TnField *f = dm->nClientDataSet()->FindField(campo);
    if (!d || d->ClasseLookup.isEmpty() || !f || f->FieldKind() != fkData
        || d->ClasseLookup.compare(dm->NomeClasse(), Qt::CaseInsensitive) == 0)
        return QVariant();
    if (f->IsNull())
        return QStringLiteral("");
    auto *lookup = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(d->ClasseLookup));
    if (!lookup || lookup == dm)
        return QVariant();
    if (!lookup->nClientDataSet()->Active())
        lookup->Abrir();
    return Nparametros::DescricaoNoLookup(d->ClasseLookup, d->CampoChaveNoLookup(*lookup), d->CampoResultadoLookup,
                                          f->Value());
}

// The search window: a search box filtering the rows as the user types, the
// rows sortable by any column, Enter or a double click choosing. It opens at a
// size that shows its columns.
int EscolherLinha(const TnPedidoModal &p, TnClientDataSet *ds, QWidget *pai)
{
    QDialog dlg(pai);
    QList<TnColunaEscolha> colunas = p.Colunas;
    if (colunas.isEmpty())
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible)
                colunas.append({ds->Fields(i)->FieldName(), ds->Fields(i)->DisplayLabel(), 0});
    auto *modelo = new QStandardItemModel(&dlg);
    QStringList titulos;
    for (const TnColunaEscolha &c : colunas)
        titulos << (c.Titulo.isEmpty() ? c.Campo : c.Titulo);
    modelo->setHorizontalHeaderLabels(titulos);
    TnClientDataSet clone;
    clone.CloneCursor(ds);
    QList<qint64> marcas;
    // The key of each row, for a code typed in the search (a link's chooser).
    const TnField *campoChave = p.Chave.isEmpty() ? nullptr : clone.FindField(p.Chave);
    QStringList chaves;
    int atual = -1;
    for (clone.First(); !clone.Eof(); clone.Next()) {
        QList<QStandardItem *> linha;
        for (const TnColunaEscolha &c : colunas)
            linha << new QStandardItem(clone.FieldByName(c.Campo)->DisplayText());
        if (clone.GetBookmark() == ds->GetBookmark())
            atual = int(marcas.size());
        marcas << clone.GetBookmark();
        if (campoChave)
            chaves << campoChave->AsString();
        modelo->appendRow(linha);
    }
    auto *filtro = new TnFiltroGrade(&dlg);
    filtro->setSourceModel(modelo);
    auto *grade = new QTableView(&dlg);
    grade->setObjectName(QStringLiteral("nGrid"));
    grade->setModel(filtro);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setAlternatingRowColors(true);
    grade->setSortingEnabled(true);
    grade->sortByColumn(-1, Qt::AscendingOrder);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->resizeColumnsToContents();
    const QFontMetrics medida(grade->fontMetrics());
    for (int c = 0; c < colunas.size(); ++c) {
        // A width asked in characters; no column wider than a third of the screen.
        if (colunas[c].Largura > 0)
            grade->setColumnWidth(c, medida.horizontalAdvance(QLatin1Char('0')) * colunas[c].Largura + 12);
        grade->setColumnWidth(c, qBound(60, grade->columnWidth(c), 420));
    }
    // The row of the code the link holds, else the lookup's current row.
    if (const qsizetype codigo = p.Atual.trimmed().isEmpty() ? -1 : chaves.indexOf(p.Atual.trimmed()); codigo >= 0)
        atual = int(codigo);
    if (atual >= 0)
        grade->selectRow(atual);
    else if (filtro->rowCount() > 0)
        grade->selectRow(0);
    auto *pesquisa = new QLineEdit(&dlg);
    filtro->LigarPesquisa(pesquisa, grade);
    // The highlighted row is the one chosen (the cursor may stand elsewhere once
    // the search dropped the row it was on).
    auto escolhida = [&]() -> int {
        const QModelIndexList marcadas = grade->selectionModel()->selectedRows();
        const QModelIndex i = !marcadas.isEmpty()          ? marcadas.first()
                              : grade->currentIndex().isValid() ? grade->currentIndex()
                                                              : filtro->index(0, 0);
        const QModelIndex origem = filtro->mapToSource(i);
        return origem.isValid() ? origem.row() : -1;
    };
    QObject::connect(filtro, &QAbstractItemModel::rowsInserted, grade, [grade, filtro] {
        if (!grade->selectionModel()->hasSelection() && filtro->rowCount() > 0)
            grade->selectRow(0);
    });
    // The row whose key the text names: for a numeric key, the number typed
    // ("040" names 40). `numero` tells whether the text is a number for a
    // numeric key.
    const bool chaveNumerica = campoChave
                               && (campoChave->DataType() == ftSmallint || campoChave->DataType() == ftInteger
                                   || campoChave->DataType() == ftLargeint);
    const auto linhaDoCodigo = [&](const QString &texto, bool *numero = nullptr) -> qsizetype {
        bool ok = false;
        const qint64 n = chaveNumerica ? texto.trimmed().toLongLong(&ok) : 0;
        if (numero)
            *numero = ok;
        return chaves.indexOf(ok ? QString::number(n) : texto.trimmed());
    };
    // A code typed as it is: the row of that key is the one highlighted.
    if (campoChave)
        QObject::connect(pesquisa, &QLineEdit::textChanged, grade, [grade, filtro, linhaDoCodigo](const QString &texto) {
            const qsizetype linha = linhaDoCodigo(texto);
            const QModelIndex i = linha < 0 ? QModelIndex() : filtro->mapFromSource(filtro->sourceModel()->index(int(linha), 0));
            if (i.isValid())
                grade->selectRow(i.row());
        });
    // A row the user moves to or clicks after typing is the one chosen.
    auto *movimento = new TnMovimentoNaLista(grade);
    QObject::connect(pesquisa, &QLineEdit::textChanged, movimento, [movimento] { movimento->Moveu = false; });
    // What Enter and Confirmar take: the row the user moved to in the list;
    // else the row whose key is the text typed; else, for a numeric key, a
    // number no listed row holds, given back as typed for the field's own
    // rules, whatever other column shows those digits; else the row the search
    // highlighted, and for a text key a text that finds nothing, as typed.
    // Nothing (the window stays open) when there is nothing to take.
    QString digitado;
    int linhaTomada = -1;
    const auto tomar = [&]() -> bool {
        const QString texto = pesquisa->text().trimmed();
        if (!movimento->Moveu && campoChave && !texto.isEmpty()) {
            bool numero = false;
            if (const qsizetype linha = linhaDoCodigo(texto, &numero); linha >= 0) {
                linhaTomada = int(linha);
                return true;
            }
            if (numero || (!chaveNumerica && filtro->rowCount() == 0)) {
                if (!p.Digitado)
                    return false;
                digitado = texto;
                return true;
            }
        }
        linhaTomada = escolhida();
        return linhaTomada >= 0;
    };
    // A row activated in the list (a double click, Enter there) is the user's.
    QObject::connect(grade, &QTableView::activated, &dlg, [&] {
        movimento->Moveu = true;
        if (tomar())
            dlg.accept();
    });
    QObject::connect(pesquisa, &QLineEdit::returnPressed, &dlg, [&] {
        if (tomar())
            dlg.accept();
    });
    auto *conteudo = new QWidget(&dlg);
    auto *layout = new QVBoxLayout(conteudo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pesquisa);
    layout->addWidget(grade, 1);
    MontarEscolha(dlg, p, conteudo, tomar);
    // Enter belongs to the search box and the grid, not to a default button.
    for (QPushButton *b : dlg.findChildren<QPushButton *>())
        b->setAutoDefault(false);
    if (p.Largura <= 0 || p.Altura <= 0) {
        int largura = grade->verticalHeader()->width() + 2 * grade->frameWidth() + 40;
        for (int c = 0; c < colunas.size(); ++c)
            largura += grade->columnWidth(c);
        DimensionarEscolha(dlg, largura);
    }
    pesquisa->setFocus(Qt::OtherFocusReason);
    // The highlighted row in view once the window has its size.
    QTimer::singleShot(0, grade, [grade] { grade->scrollTo(grade->currentIndex(), QAbstractItemView::PositionAtCenter); });
    if (dlg.exec() != QDialog::Accepted)
        return mrCancel;
    if (!digitado.isEmpty()) {
        *p.Digitado = digitado;
        return mrOk;
    }
    ds->GotoBookmark(marcas.value(linhaTomada));
    return mrOk;
}

int FormModulo(const TnPedidoModal &p, TnDMClientDataSet *dm, QWidget *pai)
{
    QDialog dlg(pai);
    dlg.setObjectName(QStringLiteral("frmModal"));
    dlg.setWindowTitle(dm->Caption.isEmpty() ? p.Titulo : dm->Caption);
    std::unique_ptr<TnFormModelo> modelo = CriarFormModulo(dm);
    // The form class the module names, when registered; else a list
    // (ntfConGrid) shows its rows in a grid above the current row's fields.
    QWidget *form = CriarFormClasse(dm->GetFormClass(), modelo.get(), &dlg);
    if (!form)
        form = dm->TipoForm == ntfConGrid ? static_cast<QWidget *>(new TnFrmVisDataSet(modelo.get(), &dlg))
                                          : new TnFrmCadScrollBox(modelo.get(), &dlg);
    auto *botoes = new QDialogButtonBox(&dlg);
    botoes->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOk"));
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancelar"));
    // Ok posts pending edits and asks the module to confirm; a refused post or
    // confirmation, or a close the module does not allow, keeps the window open.
    // Cancelar drops pending edits and closes when the module allows it.
    const auto confirmar = [&] {
        try {
            dm->ConfirmarFormModal();
            return true;
        } catch (...) {
            Ndialogs::TratarExcecao(std::current_exception());
            return false;
        }
    };
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dlg, [&] {
        if (modelo->Gravar() && confirmar() && modelo->PodeFechar())
            dlg.accept();
    });
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dlg, [&] {
        modelo->Cancelar();
        if (modelo->PodeFechar())
            dlg.reject();
    });
    // The module closes its form itself (once after the post that asked).
    dm->FecharForm = [&dlg] { QMetaObject::invokeMethod(&dlg, [&dlg] { dlg.accept(); }, Qt::QueuedConnection); };
    const auto semFechar = qScopeGuard([dm] { dm->FecharForm = nullptr; });
    auto *layout = new QVBoxLayout(&dlg);
    layout->addWidget(form, 1);
    layout->addWidget(botoes);
    dlg.adjustSize();
    if (p.Largura > 0 && p.Altura > 0)
        dlg.resize(p.Largura, p.Altura);
    AplicarApresentacao(&dlg, dm);
    if (dlg.exec() == QDialog::Accepted)
        return mrOk;
    modelo->Cancelar();
    return mrCancel;
}

} // namespace

bool EscolherLinhaFiltrada(TnClientDataSet *ds, const QString &filtro, const QString &titulo,
                           const QList<TnColunaEscolha> &colunas, const std::function<void()> &lerEscolhido,
                           const QString &chave, QString *digitado, const QString &atual)
{
    const QString proprio = ds->Filter();
    const bool filtrado = ds->Filtered();
    const QString condicao = filtro.trimmed();
    const auto restaurar = qScopeGuard([&] {
        if (condicao.isEmpty())
            return;
        ds->SetFiltered(false);
        ds->SetFilter(proprio);
        ds->SetFiltered(filtrado);
    });
    if (!condicao.isEmpty()) {
        ds->SetFilter(filtrado && !proprio.trimmed().isEmpty() ? QStringLiteral("(%1) and (%2)").arg(proprio, condicao)
                                                               : condicao);
        ds->SetFiltered(true);
    }
    TnPedidoModal pedido(titulo, ds);
    pedido.Confirmar = QStringLiteral("Confirmar");
    pedido.Colunas = colunas;
    pedido.Chave = chave;
    pedido.Digitado = digitado;
    pedido.Atual = atual;
    if (Ndialogs::ExibirModal(pedido) != mrOk)
        return false;
    // A code typed is no row of the lookup.
    if (!digitado || digitado->isEmpty())
        lerEscolhido();
    return true;
}

std::unique_ptr<TnFormModelo> CriarFormModulo(TnDMClientDataSet *dm)
{
    if (!dm->TemForm())
        dm->CriarForm();
    if (!dm->nClientDataSet()->Active())
        dm->Abrir();
    TnLigacaoModulo lig;
    lig.Habilitado = [dm](const QString &campo) { return dm->EdFieldEnabled(campo); };
    lig.Lista = [dm](const QString &campo) {
        const TnDefinicaoCampo *d = dm->Definicao(campo);
        return d ? d->Lista : QString();
    };
    lig.ClasseLookup = [dm](const QString &campo) {
        const TnDefinicaoCampo *d = dm->Definicao(campo);
        return d ? d->ClasseLookup : QString();
    };
    lig.Memo = [dm](const QString &campo) {
        const TnDefinicaoCampo *d = dm->Definicao(campo);
        return d && d->Memo;
    };
    lig.AcaoHabilitada = [dm](const QString &acao) { return dm->ActionHabilitada(acao); };
    lig.Entrar = [dm](const QString &campo) { dm->EntrarCampo(campo); };
    lig.Sair = [dm](const QString &campo) { dm->SairCampo(campo); };
    lig.Pesquisar = [dm](const QString &campo) { return Pesquisar(dm, campo); };
    // The person's data the module loaded, while the field still holds that person.
    lig.Complemento = [dm](const QString &campo) -> QVariant {
        // A module may show a text of its own beside a field (TextoComplemento).
        QVariant proprio;
        if (dm->metaObject()->indexOfMethod("TextoComplemento(QString)") >= 0
            && QMetaObject::invokeMethod(dm, "TextoComplemento", Qt::DirectConnection, Q_RETURN_ARG(QVariant, proprio),
                                         Q_ARG(QString, campo))
            && !proprio.isNull())
            return proprio;
        const TnDadosPessoa *p = dm->DadosPessoa(campo);
        if (!p) {
            try {
                return DescricaoLookup(dm, campo);
            } catch (const std::exception &) {
                // A lookup that does not open shows no description.
                return QVariant();
            }
        }
        const TnField *f = dm->nClientDataSet()->FindField(campo);
        return f && !f->IsNull() && f->AsLargeInt() == p->Codigo ? p->Texto() : QStringLiteral("");
    };
    // A module whose rows differ in what a field holds titles its column itself
    // (TituloColuna).
    lig.TituloColuna = [dm](const QString &campo) {
        QString titulo;
        if (dm->metaObject()->indexOfMethod("TituloColuna(QString)") >= 0)
            QMetaObject::invokeMethod(dm, "TituloColuna", Qt::DirectConnection, Q_RETURN_ARG(QString, titulo),
                                      Q_ARG(QString, campo));
        return titulo;
    };
    lig.EstiloComplemento = [dm](const QString &campo) {
        const TnDefinicaoCampo *d = dm->Definicao(campo);
        return d ? d->EstiloComplemento : TnEstiloComplemento();
    };
    lig.PodeFechar = [dm] { return dm->onCloseQueryEvent(); };
    lig.ColunasPesquisa = [dm] {
        try {
            return ColunasDoLookup(dm);
        } catch (const std::exception &) {
            // A lookup that does not open leaves the form's own order.
            return QStringList();
        }
    };
    // A record form is a register form; a grid consult is not.
    std::unique_ptr<TnFormModelo> modelo;
    if (dm->TipoForm == ntfCadPage)
        modelo = std::make_unique<TnFrmCadastro>(dm->nClientDataSet(), std::move(lig));
    else
        modelo = std::make_unique<TnFormModelo>(dm->nClientDataSet(), std::move(lig));
    modelo->Modulo = dm;
    modelo->LinhasFixas = dm->LinhasFixas;
    modelo->ColunasAjustadas = dm->ColunasAjustadas;
    modelo->Titulo = dm->Caption.isEmpty() ? dm->NomeClasse() : dm->Caption;
    dm->AntesConfigurar(modelo.get());
    // The details the module declared, each in a page of its own, linked by
    // the master fields it named (else by its key); those it declares while
    // configuring the form follow.
    auto paginasDetalhes = [&](qsizetype desde) {
        for (qsizetype i = desde; i < dm->InfoDetalhes().size(); ++i) {
            const TnInfoDetalhe d = dm->InfoDetalhes().at(i);
            modelo->CriarDetalheEmPage(d.Classe, d.Titulo, d.CamposMestre);
        }
    };
    paginasDetalhes(0);
    modelo->Ler();
    const qsizetype declarados = dm->InfoDetalhes().size();
    dm->DepoisConfigurar(modelo.get());
    NextensaoForm::Aplicar(*dm, modelo.get());
    paginasDetalhes(declarados);
    modelo->Ler();
    // The form opens on the first field it shows, now that the fields stand
    // where the module put them.
    modelo->FocarPrimeiroCampo();
    return modelo;
}

void RegistrarClasseForm(const QString &nome, TnFabricaForm fabrica)
{
    ClassesForm().insert(nome.toUpper(), std::move(fabrica));
}

void RemoverClasseForm(const QString &nome)
{
    ClassesForm().remove(nome.toUpper());
}

bool ClasseFormRegistrada(const QString &nome)
{
    return ClassesForm().contains(nome.toUpper());
}

TnFrmVisual *CriarFormClasse(const QString &nome, TnFormModelo *modelo, QWidget *pai)
{
    const auto it = ClassesForm().constFind(nome.toUpper());
    return nome.isEmpty() || it == ClassesForm().constEnd() ? nullptr : (*it)(modelo, pai);
}

QWidget *CriarJanelaModulo(TnDMClientDataSet *dm, QWidget *pai)
{
    std::unique_ptr<TnFormModelo> modelo = CriarFormModulo(dm);
    TnFrmVisual *janela = CriarFormClasse(dm->GetFormClass(), modelo.get(), pai);
    if (!janela)
        janela = dm->TipoForm == ntfConGrid ? static_cast<TnFrmVisual *>(new TnFrmVisDataSet(modelo.get(), pai))
                                            : new TnFrmCadScrollBox(modelo.get(), pai);
    modelo.release()->setParent(janela);
    return janela;
}

QWidget *CriarJanelaDM(TnDM *dm, QWidget *pai)
{
    if (auto *t = qobject_cast<TnDMClientDataSet *>(dm))
        return CriarJanelaModulo(t, pai);
    if (auto *p = qobject_cast<TnDMPowerParam *>(dm))
        return Nutilformprocesso::CriarJanelaProcesso(p, pai);
    return nullptr;
}

QWidget *MainForm()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<TnFrmMenuOstrane *>(w))
            return menu;
    return nullptr;
}

void Focar(QWidget *editor, QWidget *linha)
{
    if (!linha)
        linha = editor;
    // Innermost first: an outer area then brings the inner one's view along.
    for (QWidget *w = linha->parentWidget(); w; w = w->parentWidget())
        if (auto *rolagem = qobject_cast<QScrollArea *>(w)) {
            if (QWidget *conteudo = rolagem->widget(); conteudo && conteudo->layout())
                conteudo->layout()->activate();
            rolagem->ensureWidgetVisible(linha);
        }
    editor->setFocus(Qt::OtherFocusReason);
}

bool AplicarApresentacao(QWidget *janela, const TnDM *dm)
{
    if (!dm)
        return true;
    const TnApresentacaoForm &a = dm->Apresentacao();
    if (a.SobreMainForm)
        if (QWidget *principal = MainForm(); principal && principal != janela) {
            const QRect r = TnApresentacaoForm::PosicaoSobre(principal->frameGeometry(), janela->size());
            if (r.isValid())
                janela->move(r.topLeft());
        }
    if (a.Maximizado)
        janela->setWindowState(janela->windowState() | Qt::WindowMaximized);
    if (a.Modal)
        janela->setWindowModality(Qt::ApplicationModal);
    return a.Visivel || a.Modal;
}

int ExibirModalQt(const TnPedidoModal &pedido, QWidget *pai)
{
    // Rows are chosen in a list of their own: no form of the lookup opens.
    if (auto *ds = qobject_cast<TnClientDataSet *>(pedido.Modelo))
        return EscolherLinha(pedido, ds, pai);
    if (auto *dm = qobject_cast<TnDMClientDataSet *>(pedido.Modelo))
        return FormModulo(pedido, dm, pai);
    return mrCancel;
}

void InstalarFormsModais()
{
    TnResponderQt::SetConstrutorModal(&ExibirModalQt);
    // Modules opened by name from services (a register positioned on a row).
    Nutilform::SetExibidorDM([](TnDM *dm) {
        auto *menu = qobject_cast<TnFrmMenuOstrane *>(MainForm());
        QWidget *janela = CriarJanelaDM(dm, menu ? nullptr : QApplication::activeWindow());
        if (!janela)
            return;
        if (menu && !dm->Apresentacao().Modal && dm->Apresentacao().Estilo == efFilhoMDI) {
            if (dm->Apresentacao().Visivel)
                menu->AbrirJanela(janela);
            else
                delete janela;
            return;
        }
        janela->setWindowFlag(Qt::Window);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        if (AplicarApresentacao(janela, dm))
            janela->show();
    });
}

} // namespace Nutilformqt

namespace Nutilform {

TnPaginaModelo *CriarTabSheet(QObject *form, const QString &caption)
{
    auto *modelo = qobject_cast<TnFormModelo *>(form);
    if (!modelo)
        throw EnErro(QStringLiteral("A página \"%1\" precisa de um formulário de campos.").arg(caption));
    return modelo->CriarPagina(caption);
}

} // namespace Nutilform
