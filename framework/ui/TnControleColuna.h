#pragma once
// A column control: field editors laid out in rows and columns, a title over
// each column and a title at the left of each row, e.g. one row "Item" with
// the columns "Item", "Adição", "Valor", "Quantidade". It belongs to a form (a
// TnFormModelo): the field panels of that form show the fields it holds in its
// grid, below the editor of the field it is placed under (or after the other
// fields), instead of one row each; a panel built before the control takes
// it with TnPainelCampos::AddControleColuna. Distances and the height are
// layout hints in pixels.

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class TnFormModelo;

class TnControleColuna : public QObject {
    Q_OBJECT
public:
    // An empty grid of linhas x colunas cells on the form; raises EnErro when
    // the form is not a form model or a size is not positive.
    TnControleColuna(int linhas, int colunas, QObject *form);

    TnFormModelo *Form() const;
    int Linhas() const { return int(FTitulosLinha.size()); }
    int Colunas() const { return int(FTitulosColuna.size()); }

    // Titles are bold unless said otherwise.
    void SetTituloColuna(int coluna, const QString &titulo, bool negrito = true);
    QString TituloColuna(int coluna) const;
    bool TituloColunaNegrito(int coluna) const;
    void SetTituloLinha(int linha, const QString &titulo);
    QString TituloLinha(int linha) const;

    // Puts the form's field into the cell (a field sits in one cell only);
    // raises EnErro for a cell outside the grid or a field the form lacks.
    void SetCampo(int linha, int coluna, const QString &campo);
    // The field of a cell; empty when the cell is empty or outside the grid.
    QString Campo(int linha, int coluna) const;
    bool Contem(const QString &campo) const;
    // The fields in the grid, row by row.
    QStringList Campos() const;

    // Placed under the editor of this field; empty: after the form's fields.
    void SetCampoAbaixo(const QString &campo) { FCampoAbaixo = campo; }
    const QString &CampoAbaixo() const { return FCampoAbaixo; }
    // Distance between columns.
    void SetEspacoColunas(int espaco) { FEspacoColunas = espaco; }
    int EspacoColunas() const { return FEspacoColunas; }
    // Distance from the start of the row titles to the first column.
    void SetDistanciaTitulo(int distancia) { FDistanciaTitulo = distancia; }
    int DistanciaTitulo() const { return FDistanciaTitulo; }
    // Height of the control (0: as its editors need).
    void SetAltura(int altura) { FAltura = altura; }
    int Altura() const { return FAltura; }

    // The column controls of a form, in creation order.
    static QList<TnControleColuna *> Controles(const TnFormModelo *form);

private:
    struct TTitulo {
        QString Texto;
        bool Negrito = true;
    };
    void ExigirCelula(int linha, int coluna) const;

    std::vector<TTitulo> FTitulosColuna;
    QStringList FTitulosLinha;
    std::vector<QStringList> FCampos;
    QString FCampoAbaixo;
    int FEspacoColunas = 5;
    int FDistanciaTitulo = 0;
    int FAltura = 0;
};
