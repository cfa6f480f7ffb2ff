#pragma once
// A titled group separator: a bold title over a line, heading the editors that
// follow it. Modules place one on their form's model (Criar); the field panels
// render each as this frame.

#include <QFrame>

class QLabel;
class QObject;
struct TnGrupoModelo;

class TnFraGrupoSeparador : public QFrame {
    Q_OBJECT
public:
    explicit TnFraGrupoSeparador(const QString &titulo, QWidget *pai = nullptr);
    QString Titulo() const;
    void SetTitulo(const QString &titulo);

    // Places a separator named `nome` with the title on the form (a
    // TnFormModelo), above the editor of `campo` (empty: at the top). Raises
    // EnErro when the form is not a form model or has no such field.
    static TnGrupoModelo &Criar(QObject *form, const QString &nome, const QString &titulo,
                                const QString &campo = QString());

private:
    QLabel *FTitulo;
};
