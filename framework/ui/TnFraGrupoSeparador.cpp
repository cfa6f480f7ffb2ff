/*
 * Draws a group separator as a bold label over a sunken horizontal line. Criar lets modules place
 * one on a form model, where it is only recorded as a TnGrupoModelo for the field panels to
 * render.
 */
#include "TnFraGrupoSeparador.h"

#include "EnErro.h"
#include "TnFormModelo.h"

#include <QLabel>
#include <QVBoxLayout>

TnFraGrupoSeparador::TnFraGrupoSeparador(const QString &titulo, QWidget *pai)
    : QFrame(pai), FTitulo(new QLabel(titulo, this))
{
    FTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = FTitulo->font();
    f.setBold(true);
    FTitulo->setFont(f);
    auto *linha = new QFrame(this);
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    auto *layout = new QVBoxLayout(this);
    // The small top margin sets the separator off from the editor above it, and the title sits
    // close to its line.
    layout->setContentsMargins(0, 6, 0, 2);
    layout->setSpacing(1);
    layout->addWidget(FTitulo);
    layout->addWidget(linha);
}

QString TnFraGrupoSeparador::Titulo() const
{
    return FTitulo->text();
}

void TnFraGrupoSeparador::SetTitulo(const QString &titulo)
{
    FTitulo->setText(titulo);
}

TnGrupoModelo &TnFraGrupoSeparador::Criar(QObject *form, const QString &nome, const QString &titulo,
                                          const QString &campo)
{
    auto *modelo = qobject_cast<TnFormModelo *>(form);
    if (!modelo)
        throw EnErro(QStringLiteral("O separador \"%1\" precisa de um formulário de campos.").arg(titulo));
    return modelo->AddGrupo(nome, titulo, campo);
}
