/*
 * Keeps a grid of field names, with a title for each column and each row, owned by a form model.
 * The constructor checks the owner and the size, then fills every title and cell with empty text,
 * so Linhas and Colunas are simply the sizes of the two title lists. Setters check the cell with
 * ExigirCelula and raise EnErro; getters answer empty or false outside the grid. SetCampo stores
 * the form's own spelling of the field and empties any other cell that holds it, so a field sits
 * in at most one cell.
 */
#include "TnControleColuna.h"

#include "EnErro.h"
#include "TnFormModelo.h"

TnControleColuna::TnControleColuna(int linhas, int colunas, QObject *form) : QObject(form)
{
    if (!qobject_cast<TnFormModelo *>(form))
        throw EnErro(QStringLiteral("O controle de colunas precisa de um formulário de campos."));
    if (linhas <= 0 || colunas <= 0)
        throw EnErro(QStringLiteral("Tamanho inválido do controle de colunas: %1 x %2").arg(linhas).arg(colunas));
    // "ctrlColuna1" for the form's first control (this one counts already).
    setObjectName(QStringLiteral("ctrlColuna%1").arg(Controles(Form()).size()));
    // Both title lists must be filled here: e.g. 2 x 3 gives two row titles, three column titles
    // and two rows of three empty cells.
    FTitulosColuna.resize(size_t(colunas));
    for (int i = 0; i < linhas; ++i) {
        FTitulosLinha << QString();
        QStringList celulas;
        for (int j = 0; j < colunas; ++j)
            celulas << QString();
        FCampos.push_back(celulas);
    }
}

TnFormModelo *TnControleColuna::Form() const
{
    // The constructor refused any parent that is not a TnFormModelo, so this cast holds as long as
    // the parent stays the same.
    return static_cast<TnFormModelo *>(parent());
}

void TnControleColuna::ExigirCelula(int linha, int coluna) const
{
    if (linha < 0 || linha >= Linhas() || coluna < 0 || coluna >= Colunas())
        throw EnErro(QStringLiteral("Célula inexistente no controle de colunas: linha %1, coluna %2")
                         .arg(linha)
                         .arg(coluna));
}

void TnControleColuna::SetTituloColuna(int coluna, const QString &titulo, bool negrito)
{
    // Row 0 always exists because linhas was positive, so only the column is really checked;
    // SetTituloLinha checks the row the same way with column 0.
    ExigirCelula(0, coluna);
    FTitulosColuna[size_t(coluna)] = {titulo, negrito};
}

QString TnControleColuna::TituloColuna(int coluna) const
{
    return coluna >= 0 && coluna < Colunas() ? FTitulosColuna[size_t(coluna)].Texto : QString();
}

bool TnControleColuna::TituloColunaNegrito(int coluna) const
{
    return coluna >= 0 && coluna < Colunas() && FTitulosColuna[size_t(coluna)].Negrito;
}

void TnControleColuna::SetTituloLinha(int linha, const QString &titulo)
{
    ExigirCelula(linha, 0);
    FTitulosLinha[linha] = titulo;
}

QString TnControleColuna::TituloLinha(int linha) const
{
    return FTitulosLinha.value(linha);
}

void TnControleColuna::SetCampo(int linha, int coluna, const QString &campo)
{
    ExigirCelula(linha, coluna);
    const TnEditorModelo *e = Form()->Editor(campo);
    if (!e)
        throw EnErro(QStringLiteral("Campo inexistente no formulário: %1").arg(campo));
    // Matching is case-insensitive, so placing "valor" at (1,2) empties a "VALOR" left at (0,1).
    for (QStringList &l : FCampos)
        for (QString &c : l)
            if (c.compare(e->Campo, Qt::CaseInsensitive) == 0)
                c.clear();
    FCampos[size_t(linha)][coluna] = e->Campo;
}

QString TnControleColuna::Campo(int linha, int coluna) const
{
    if (linha < 0 || linha >= Linhas() || coluna < 0 || coluna >= Colunas())
        return QString();
    return FCampos[size_t(linha)].at(coluna);
}

bool TnControleColuna::Contem(const QString &campo) const
{
    for (const QStringList &l : FCampos)
        if (l.contains(campo, Qt::CaseInsensitive))
            return true;
    return false;
}

QStringList TnControleColuna::Campos() const
{
    QStringList r;
    for (const QStringList &l : FCampos)
        for (const QString &c : l)
            if (!c.isEmpty())
                r << c;
    return r;
}

QList<TnControleColuna *> TnControleColuna::Controles(const TnFormModelo *form)
{
    return form->findChildren<TnControleColuna *>(Qt::FindDirectChildrenOnly);
}
