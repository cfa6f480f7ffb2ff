/*
 * Creates process forms from a data module's declared form class, through a table of factories
 * keyed by upper-cased class name, and shows them modally. InstalarFormsProcesso puts Construtor
 * in front of the responder's modal builder: process data modules and parameter panels are handled
 * here, anything else goes to the builder installed before, and grid exports go to ExportarGrid.
 * nInputQueryData builds a one-item month/year panel and shows it through Ndialogs::ExibirModal.
 */
#include "Nutilformprocesso.h"

#include "NarquivoRelatorio.h"
#include "Ndialogs.h"
#include "Nrelatorio.h"
#include "Nutil.h"
#include "Nutilformqt.h"
#include "TnDMPowerParamcxGrid.h"
#include "TnFrmDlgScrollBox.h"
#include "TnFrmPowerParam.h"
#include "TnFrmPowerParamCxGrid.h"
#include "TnFrmPowerParamcxGridCloseTab.h"
#include "TnFrmConfiguradorConsulta.h"
#include "TnDPConsultaPersonalizada.h"
#include "TnPowerParam.h"
#include "TnResponderQt.h"

#include <QDate>
#include <QEventLoop>
#include <QHash>
#include <QPointer>

namespace Nutilformprocesso {

namespace {

TnResponderQt::ConstrutorModal &Anterior()
{
    // Holds the modal builder that was installed before Construtor; it is empty until
    // InstalarFormsProcesso runs.
    static TnResponderQt::ConstrutorModal f;
    return f;
}

QHash<QString, TnFabricaFormProcesso> &ClassesFormProcesso()
{
    // Filled with the four built-in classes on first use; registration adds or replaces entries.
    static QHash<QString, TnFabricaFormProcesso> c = [] {
        QHash<QString, TnFabricaFormProcesso> r;
        r.insert(QStringLiteral("TNFRMPOWERPARAM"),
                 [](TnDMPowerParam *dm, QWidget *pai) -> TnFrmPowerParam * { return new TnFrmPowerParam(dm, pai); });
        r.insert(QStringLiteral("TNFRMPOWERPARAMCXGRID"),
                 FabricaFormProcesso<TnFrmPowerParamCxGrid, TnDMPowerParamcxGrid>());
        r.insert(QStringLiteral("TNFRMPOWERPARAMCXGRIDCLOSETAB"),
                 FabricaFormProcesso<TnFrmPowerParamcxGridCloseTab, TnDMPowerParamcxGrid>());
        r.insert(QStringLiteral("TNFRMCONFIGURADORCONSULTA"),
                 FabricaFormProcesso<TnFrmConfiguradorConsulta, TnDPConfiguradorConsultaPersonalizada>());
        return r;
    }();
    return c;
}

TnFrmPowerParam *CriarPorNome(const QString &nome, TnDMPowerParam *dm, QWidget *pai)
{
    const auto it = ClassesFormProcesso().constFind(nome.toUpper());
    // Lookup ignores case because keys are upper-cased; an empty or unknown name gives nullptr.
    return nome.isEmpty() || it == ClassesFormProcesso().constEnd() ? nullptr : (*it)(dm, pai);
}

int FormProcesso(TnDMPowerParam *dm, QWidget *pai)
{
    QPointer<TnFrmPowerParam> form = CriarFormProcesso(dm, pai);
    form->setWindowFlag(Qt::Window);
    form->setWindowModality(Qt::ApplicationModal);
    // Closing deletes the form, and its destroyed signal, connected before show, ends the local
    // loop. The result is mrOk however the form was closed.
    form->setAttribute(Qt::WA_DeleteOnClose);
    Nutilformqt::AplicarApresentacao(form, dm);
    QEventLoop laco;
    QObject::connect(form, &QObject::destroyed, &laco, &QEventLoop::quit);
    form->show();
    laco.exec();
    return mrOk;
}

int DialogoParametros(const TnPedidoModal &p, TnPowerParam *painel, QWidget *pai)
{
    TnFrmDlgScrollBox dlg(pai);
    dlg.setWindowTitle(p.Titulo);
    // The dialog keeps its own size unless both dimensions are given.
    if (p.Largura > 0 && p.Altura > 0)
        dlg.resize(p.Largura, p.Altura);
    dlg.DisplayParamsMake(painel);
    return dlg.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void ExportarGrid(TnDMPowerParamGrid *grid, TnClientDataSet *ds)
{
    const QString arquivo = TnFrmPowerParam::EscolherArquivo(
        QStringLiteral("Exportar CSV"), NarquivoRelatorio::NomeSugerido(*grid, QStringLiteral(".csv")),
        QStringLiteral("CSV (*.csv)"));
    // Cancelling the file dialog exports nothing.
    if (arquivo.isEmpty())
        return;
    const QString gravado = Nrelatorio::ExportarCSV(ds, arquivo);
    Ndialogs::nShowMessage(QStringLiteral("Arquivo gravado: %1").arg(gravado));
}

int Construtor(const TnPedidoModal &p, QWidget *pai)
{
    if (qobject_cast<TnDMPowerParam *>(p.Modelo) || qobject_cast<TnPowerParam *>(p.Modelo))
        return ExibirModalProcesso(p, pai);
    // With no earlier builder, the request is cancelled.
    return Anterior() ? Anterior()(p, pai) : int(mrCancel);
}

} // namespace

void RegistrarClasseFormProcesso(const QString &nome, TnFabricaFormProcesso fabrica)
{
    // A name already registered, in any case, is replaced.
    ClassesFormProcesso().insert(nome.toUpper(), std::move(fabrica));
}

void RemoverClasseFormProcesso(const QString &nome)
{
    ClassesFormProcesso().remove(nome.toUpper());
}

bool ClasseFormProcessoRegistrada(const QString &nome)
{
    return ClassesFormProcesso().contains(nome.toUpper());
}

TnFrmPowerParam *CriarFormProcesso(TnDMPowerParam *dm, QWidget *pai)
{
    // Tries the data module's declared class first, then the grid form for a cxGrid data module,
    // then the plain form.
    if (TnFrmPowerParam *f = CriarPorNome(dm->GetFormClass(), dm, pai))
        return f;
    if (qobject_cast<TnDMPowerParamcxGrid *>(dm))
        if (TnFrmPowerParam *f = CriarPorNome(QStringLiteral("TnFrmPowerParamCxGrid"), dm, pai))
            return f;
    return new TnFrmPowerParam(dm, pai);
}

QWidget *CriarJanelaProcesso(TnDMPowerParam *dm, QWidget *pai)
{
    return CriarFormProcesso(dm, pai);
}

int ExibirModalProcesso(const TnPedidoModal &pedido, QWidget *pai)
{
    if (auto *dm = qobject_cast<TnDMPowerParam *>(pedido.Modelo))
        return FormProcesso(dm, pai);
    if (auto *painel = qobject_cast<TnPowerParam *>(pedido.Modelo))
        return DialogoParametros(pedido, painel, pai);
    return mrCancel;
}

void InstalarFormsProcesso()
{
    using Funcao = int (*)(const TnPedidoModal &, QWidget *);
    TnResponderQt::ConstrutorModal anterior = TnResponderQt::SetConstrutorModal(&Construtor);
    // Installed again: the builder it stands in front of stays the same.
    const Funcao *f = anterior.target<Funcao>();
    // Without this check a second install would make Anterior point at Construtor itself, which
    // would then call itself for every request it does not handle.
    if (!f || *f != &Construtor)
        Anterior() = std::move(anterior);
    TnDMPowerParamGrid::SetExportador(&ExportarGrid);
}

bool ExibirParametros(TnPowerParam &painel, const QString &titulo, int largura, int altura)
{
    TnPedidoModal pedido(titulo, &painel);
    pedido.Largura = largura;
    pedido.Altura = altura;
    // Only mrOk counts as accepted.
    return Ndialogs::ExibirModal(pedido) == mrOk;
}

bool nInputQueryData(QDate &data, const QString &titulo, const QString &caption, const QString &hint,
                     const QString &dicionario, int largura, int altura)
{
    TnPowerParam painel;
    TnPowerParamItem *item = painel.Add(QStringLiteral("pData"), caption, TnTipoParam::MesAno);
    item->Dicionario = dicionario;
    item->Hint = hint;
    item->SetRequired(true);
    // A zero or invalid date leaves the item empty for the user to fill.
    if (!Nutil::EhDataZero(data) && data.isValid())
        item->SetAsDate(data);
    // If the dialog is cancelled, or accepted with the item still empty, `data` is left unchanged.
    if (!ExibirParametros(painel, titulo, largura, altura) || item->Vazio())
        return false;
    data = Nutil::StartOfTheMonth(item->AsDate());
    return true;
}

} // namespace Nutilformprocesso
