#include "Nutilformqt.h"

#include "Ndialogs.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "EnErro.h"
#include "TnFormModelo.h"
#include "TnFrmCadastro.h"
#include "TnFrmConGridInativo.h"
#include "TnFrmConGridPlanos.h"
#include "TnFrmMenuOstrane.h"
#include "TnFrmVisDataSet.h"
#include "TnResponderQt.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHash>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace Nutilformqt {

namespace {

QHash<QString, TnFabricaForm> &ClassesForm()
{
    static QHash<QString, TnFabricaForm> c;
    return c;
}

// The chooser's window: title and size of the request, the grid or form
// above, the confirm and cancel buttons below.
void MontarEscolha(QDialog &dlg, const TnPedidoModal &p, QWidget *conteudo)
{
    dlg.setObjectName(QStringLiteral("frmEscolha"));
    dlg.setWindowTitle(p.Titulo);
    if (p.Largura > 0 && p.Altura > 0)
        dlg.resize(p.Largura, p.Altura);
    auto *botoes = new QDialogButtonBox(&dlg);
    botoes->addButton(p.Confirmar.isEmpty() ? QStringLiteral("Ok") : p.Confirmar, QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("btnConfirmar"));
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancelar"));
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dlg);
    layout->addWidget(conteudo, 1);
    layout->addWidget(botoes);
}

// A chart form (or another registered form class) of the lookup module owning
// the dataset, to choose a row in; Ok positions the dataset on the row chosen.
int EscolherNoForm(const TnPedidoModal &p, TnDMClientDataSet *dm, QWidget *pai)
{
    QDialog dlg(pai);
    std::unique_ptr<TnFormModelo> modelo = CriarFormModulo(dm);
    TnFrmVisual *form = CriarFormClasse(dm->GetFormClass(), modelo.get(), &dlg);
    auto *plano = qobject_cast<TnFrmConGridPlanos *>(form);
    if (plano)
        QObject::connect(plano, &TnFrmConGridPlanos::Escolhido, &dlg, &QDialog::accept);
    if (auto *inativos = qobject_cast<TnFrmConGridInativo *>(form))
        QObject::connect(inativos, &TnFrmConGridInativo::Escolhido, &dlg, &QDialog::accept);
    MontarEscolha(dlg, p, form);
    if (dlg.exec() != QDialog::Accepted)
        return mrCancel;
    if (plano) {
        const qint64 marca = plano->MarcaSelecionada();
        if (marca == 0)
            return mrCancel;
        dm->nClientDataSet()->GotoBookmark(marca);
    }
    return mrOk;
}

// The lookup's search: the lookup module's rows in the chooser; the chosen
// row's key goes to the field.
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
    const QString chave = d->CamposChaveLookup.isEmpty() ? campo : d->CamposChaveLookup;
    QList<TnColunaEscolha> colunas;
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i)->Visible)
            colunas.append({ds->Fields(i)->FieldName(), ds->Fields(i)->DisplayLabel(), 0});
    const QString titulo = lookup->Caption.isEmpty() ? dm->nClientDataSet()->FieldByName(campo)->DisplayLabel()
                                                      : lookup->Caption;
    if (!Ndialogs::nEscolherRegistro(ds, titulo, QStringLiteral("Confirmar"), colunas))
        return false;
    TnClientDataSet *cds = dm->nClientDataSet();
    if (cds->State() == dsBrowse) {
        if (cds->IsEmpty())
            cds->Append();
        else
            cds->Edit();
    }
    cds->FieldByName(campo)->SetValue(ds->FieldByName(chave.section(QLatin1Char(';'), 0, 0))->Value());
    return true;
}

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
    int atual = -1;
    for (clone.First(); !clone.Eof(); clone.Next()) {
        QList<QStandardItem *> linha;
        for (const TnColunaEscolha &c : colunas)
            linha << new QStandardItem(clone.FieldByName(c.Campo)->DisplayText());
        if (clone.GetBookmark() == ds->GetBookmark())
            atual = int(marcas.size());
        marcas << clone.GetBookmark();
        modelo->appendRow(linha);
    }
    auto *grade = new QTableView(&dlg);
    grade->setObjectName(QStringLiteral("nGrid"));
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setStretchLastSection(true);
    if (atual >= 0)
        grade->selectRow(atual);
    QObject::connect(grade, &QTableView::doubleClicked, &dlg, &QDialog::accept);
    MontarEscolha(dlg, p, grade);
    if (dlg.exec() != QDialog::Accepted || !grade->selectionModel()->hasSelection())
        return mrCancel;
    ds->GotoBookmark(marcas.value(grade->selectionModel()->selectedRows().value(0).row()));
    return mrOk;
}

int FormModulo(const TnPedidoModal &p, TnDMClientDataSet *dm, QWidget *pai)
{
    QDialog dlg(pai);
    dlg.setObjectName(QStringLiteral("frmModal"));
    dlg.setWindowTitle(dm->Caption.isEmpty() ? p.Titulo : dm->Caption);
    std::unique_ptr<TnFormModelo> modelo = CriarFormModulo(dm);
    auto *form = new TnFrmCadScrollBox(modelo.get(), &dlg);
    auto *botoes = new QDialogButtonBox(&dlg);
    botoes->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOk"));
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancelar"));
    // Ok posts pending edits; a refused post keeps the window open.
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dlg, [&] {
        if (modelo->Gravar())
            dlg.accept();
    });
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dlg);
    layout->addWidget(form, 1);
    layout->addWidget(botoes);
    dlg.adjustSize();
    AplicarApresentacao(&dlg, dm);
    if (dlg.exec() == QDialog::Accepted)
        return mrOk;
    modelo->Cancelar();
    return mrCancel;
}

} // namespace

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
        if (!p)
            return QVariant();
        const TnField *f = dm->nClientDataSet()->FindField(campo);
        return f && !f->IsNull() && f->AsLargeInt() == p->Codigo ? p->Texto() : QStringLiteral("");
    };
    // A record form is a register form; a grid consult is not.
    std::unique_ptr<TnFormModelo> modelo;
    if (dm->TipoForm == ntfCadPage)
        modelo = std::make_unique<TnFrmCadastro>(dm->nClientDataSet(), std::move(lig));
    else
        modelo = std::make_unique<TnFormModelo>(dm->nClientDataSet(), std::move(lig));
    modelo->Modulo = dm;
    modelo->Titulo = dm->Caption.isEmpty() ? dm->NomeClasse() : dm->Caption;
    dm->AntesConfigurar(modelo.get());
    // The details the module declared, each in a page of its own.
    for (const TnInfoDetalhe &d : dm->InfoDetalhes())
        modelo->CriarDetalheEmPage(d.Classe, d.Titulo);
    modelo->Ler();
    dm->DepoisConfigurar(modelo.get());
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

QWidget *MainForm()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<TnFrmMenuOstrane *>(w))
            return menu;
    return nullptr;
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
    if (auto *ds = qobject_cast<TnClientDataSet *>(pedido.Modelo)) {
        // The rows of a lookup module whose form class is registered are chosen
        // in that form (a chart shows its tree).
        if (auto *dono = qobject_cast<TnDMClientDataSet *>(ds->parent());
            dono && dono->nClientDataSet() == ds && ClassesForm().contains(dono->GetFormClass().toUpper()))
            return EscolherNoForm(pedido, dono, pai);
        return EscolherLinha(pedido, ds, pai);
    }
    if (auto *dm = qobject_cast<TnDMClientDataSet *>(pedido.Modelo))
        return FormModulo(pedido, dm, pai);
    return mrCancel;
}

void InstalarFormsModais()
{
    TnResponderQt::SetConstrutorModal(&ExibirModalQt);
    // Modules opened by name from services (a register positioned on a row).
    Nutilform::SetExibidorDM([](TnDM *dm) {
        auto *t = qobject_cast<TnDMClientDataSet *>(dm);
        if (!t)
            return;
        QWidget *janela = CriarJanelaModulo(t, QApplication::activeWindow());
        janela->setWindowFlag(Qt::Window);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        if (AplicarApresentacao(janela, t))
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
