/*
 * Supports the screenshot program. TnFotos creates process forms and module windows from
 * registered class names, sizes them and saves their pictures into a folder, logging each file and
 * counting failures. The responders stand in for the user: one cancels modals, the other pictures
 * the next parameter dialog and then cancels it. Each VEXA_FOTO registration adds itself to a
 * static list on construction and removes itself on destruction.
 */
#include "Nfotos.h"

#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "Nutilformqt.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnFrmDlgScrollBox.h"
#include "TnFrmMenuOstrane.h"
#include "TnFrmPowerParam.h"
#include "TnPainelParametros.h"
#include "TnPowerParam.h"
#include "TnResponderQt.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>

int TnResponderSemUsuario::Perguntar(const TnPergunta &p)
{
    QTextStream(stderr) << p.Texto << Qt::endl;
    // Answered with the button Escape would give.
    return Ndialogs::BotaoEscape(p.Botoes);
}

int TnResponderSemUsuario::ExibirModal(const TnPedidoModal &p)
{
    return Mostrar ? TnResponderQt().ExibirModal(p) : int(mrCancel);
}

TnFotos::TnFotos(const QDir &dir, QTextStream &saida, TnFrmMenuOstrane *menu, TnResponderSemUsuario *responder)
    : Menu(menu), Responder(responder), FDir(dir), FSaida(saida)
{
}

bool TnFotos::SalvarImagem(const QPixmap &imagem, const QString &nome)
{
    const QString arquivo = FDir.filePath(nome);
    const bool ok = imagem.save(arquivo);
    // Each save writes its path to the output, prefixed "falhou: " when it failed, and a failure
    // adds one to Falhas.
    FSaida << (ok ? arquivo : QStringLiteral("falhou: ") + arquivo) << Qt::endl;
    Falhas += !ok;
    return ok;
}

bool TnFotos::Salvar(QWidget *w, const QString &nome)
{
    w->show();
    // Handles the pending show and layout events before grab.
    QApplication::processEvents();
    return SalvarImagem(w->grab(), nome);
}

QPixmap TnFotos::ComJanelasSobre(const QList<QWidget *> &sobre) const
{
    QWidget *principal = Menu;
    QPixmap fundo = principal->grab();
    QPainter pintor(&fundo);
    for (QWidget *w : sobre)
        pintor.drawPixmap(w->frameGeometry().topLeft() - principal->geometry().topLeft(), w->grab());
    return fundo;
}

std::unique_ptr<TnFrmPowerParam> TnFotos::FormProcesso(const QString &classe, const TnValoresFoto &valores, int largura,
                                                       int altura, bool executar)
{
    // An unregistered class, or one whose data module is not a TnDMPowerParam, gives nullptr and
    // counts a failure.
    auto *dm =
        Nutilform::ClasseRegistrada(classe) ? qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(classe)) : nullptr;
    if (!dm) {
        ++Falhas;
        return nullptr;
    }
    std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(dm));
    for (const auto &[alias, valor] : valores)
        dm->Param(QLatin1String(alias))->SetAsString(QString::fromUtf8(valor));
    form->Parametros()->Ler();
    form->resize(largura, altura);
    if (executar)
        form->Executar();
    return form;
}

void TnFotos::Processo(const char *classe, const TnValoresFoto &valores, const char *arquivo, int largura, int altura,
                       bool executar)
{
    // The form is destroyed when this statement ends, after its picture is saved.
    if (std::unique_ptr<TnFrmPowerParam> form = FormProcesso(QLatin1String(classe), valores, largura, altura, executar))
        Salvar(form.get(), QLatin1String(arquivo));
}

std::unique_ptr<QWidget> TnFotos::JanelaModulo(const QString &classe, int largura, int altura)
{
    auto *dm =
        Nutilform::ClasseRegistrada(classe) ? qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(classe)) : nullptr;
    if (!dm) {
        ++Falhas;
        return nullptr;
    }
    std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaModulo(dm));
    janela->resize(largura, altura);
    return janela;
}

int TnResponderCaptura::ExibirModal(const TnPedidoModal &pedido)
{
    auto *painel = qobject_cast<TnPowerParam *>(pedido.Modelo);
    if (!painel || Arquivo.isEmpty())
        return mrCancel;
    TnFrmDlgScrollBox dialogo;
    dialogo.setWindowTitle(pedido.Titulo);
    dialogo.DisplayParamsMake(painel);
    // The size is at least 350 by 150 plus margins: a request of 0 by 0 gives 450 by 210.
    dialogo.resize(qMax(pedido.Largura, 350) + 100, qMax(pedido.Altura, 150) + 60);
    FFotos.Salvar(&dialogo, Arquivo);
    Arquivo.clear();
    return mrCancel;
}

void TnProgressoFoto::Mudou(const QString &operacao, const QString &texto)
{
    TnProgressoQt::Mudou(operacao, texto);
    // Fires once the position reaches half the total (5 of 10); FFoto is then cleared so it never
    // fires again.
    if (FFoto && operacao == QLatin1String("IncProgressoTotal") && Total() > 0 && Posicao() >= Total() / 2 &&
        Janela() && Janela()->isVisible()) {
        QApplication::processEvents();
        FFoto(Janela());
        FFoto = nullptr;
    }
}

namespace Nfotos
{

namespace
{
QList<TnFoto> &Registro()
{
    static QList<TnFoto> r;
    return r;
}
} // namespace

QList<TnFoto> Fotos()
{
    QList<TnFoto> r = Registro();
    // Sorts a copy by Ordem, then by name; the registry itself keeps registration order.
    std::stable_sort(r.begin(), r.end(), [](const TnFoto &a, const TnFoto &b) {
        return a.Ordem != b.Ordem ? a.Ordem < b.Ordem : a.Nome < b.Nome;
    });
    return r;
}

TnRegistro::TnRegistro(const char *nome, int ordem, void (*tirar)(TnFotos &)) : FNome(QLatin1String(nome))
{
    Registro() << TnFoto{FNome, ordem, tirar};
}

TnRegistro::~TnRegistro()
{
    // Removes every entry with this name, so two registrations under one name both go.
    Registro().removeIf([this](const TnFoto &f) { return f.Nome == FNome; });
}

} // namespace Nfotos
