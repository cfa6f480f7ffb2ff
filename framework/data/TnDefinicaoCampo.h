#pragma once
// The definition of a field of a data module: what the dictionary gives and what
// the module sets locally, its value rules and its entry, exit and change steps.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TnDMClientDataSet;
class TnField;
struct TnEntradaDicionario;

// How a form draws the text a module shows with a field (its TextoComplemento):
// by default plain text beside the editor. Dentro puts it in a borderless panel
// at the right end of the editor's text area, the label Largura wide and Topo
// below the panel's top, the panel 10 wider than the label; the font size
// (points, 0: the form's), weight, colour (a colour name, empty: the form's)
// and alignment apply in both places.
struct TnEstiloComplemento {
    bool Dentro = false;
    int TamanhoFonte = 0;
    bool Negrito = false;
    QString Cor;
    Qt::Alignment Alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    int Largura = 0;
    int Topo = 0;
};

class TnDefinicaoCampo {
public:
    explicit TnDefinicaoCampo(const QString &nomeCampo);

    QString NomeCampo;
    // The dictionary entry; empty: the entry named like the column, when there is one.
    QString Dicionario;

    QString Rotulo;
    QString Dica;
    QString FormatoExibicao;
    QString FormatoEdicao;
    QString Lista;               // "Text=value;..."
    QString CaracteresAceitos;   // empty: any character
    bool Maiusculo = false;
    bool Memo = false;           // a text edited in a multi-line editor
    bool Requerido = false;
    bool Visivel = true;
    bool Habilitado = true;
    bool SomenteLeitura = false;

    // Default on insert: a constant, else an expression, else the next value of a generator.
    QVariant Padrao;
    QString PadraoExpressao;
    QString PadraoGerador;

    // Bounds and constraint, checked on post.
    QVariant Minimo, Maximo;
    QString MensagemFaixa;
    QString Restricao;           // expression that must hold ("Campo >= 0")
    QString MensagemRestricao;

    // Lookup link.
    QString ClasseLookup;
    QString CamposChaveLookup;
    QString CampoResultadoLookup;
    // Conditions on the lookup's rows offered for the field: the dictionary's,
    // and the module's own (the rows its checks accept, "TIPOCONTA = 2").
    QString FiltroLookup;
    QString RestricaoLookup;
    // A condition that reads the row's other fields ("DATALCTOFIS = " the
    // acquisition date), made afresh each time the rows are offered or the
    // field's code is checked.
    std::function<QString()> RestricaoLookupDaLinha;
    // The rows of the lookup the field accepts: those three conditions
    // together ("(...) and (...)"); empty: every row.
    QString CondicaoLookup() const;

    bool NaoImportar = false;
    // How the form draws the module's text shown with the field.
    TnEstiloComplemento EstiloComplemento;
    // False: the value cannot change once the row is stored.
    bool PodeAlterarChave = true;

    // Rules: re-evaluated when the fields they read change.
    QString ExpressaoValor;          // value proposed when its inputs change
    QString ExpressaoValorForcado;   // value that always holds (also on post)
    QString ExpressaoHabilitado;
    QString ExpressaoRequerido;
    QString ExpressaoLimpar;         // true: the field is emptied
    QString ExpressaoMascara;        // the edit mask in force
    QString MascaraAtual;

    // Steps when the user enters or leaves the field's editor, and when its value changes.
    std::function<void(TnField *)> DefIntEnter;
    std::function<void(TnField *)> DefIntExit;
    std::function<void(TnField *)> DefIntChange;

    // Properties the module defined itself ("Visible", "DisplayLabel", "OnExit", ...),
    // which the dictionary does not override.
    QStringList PropriedadesLocais;
    void DefinirLocal(const QString &propriedade);
    bool EhLocal(const QString &propriedade) const;

    // Fills what is empty here from the entry (locally defined properties are kept).
    void AplicarDicionario(const TnEntradaDicionario &entrada);
    // Gives the field the label, formats, value list, flags and bounds of this definition.
    void AplicarAoCampo(TnField *campo) const;
    // The lookup's column holding the field's code. The lookup's key names
    // the code last ("CODIGOEMPRESA;CODIGOLOCALFISICO"); a name the lookup
    // does not have is the module's own field ("CodigoEmpresa;CONTACTBENCARGO"),
    // which stands for the lookup's own key in the same place, its last field
    // (the account's CONTACTB).
    QString CampoChaveNoLookup(const TnDMClientDataSet &lookup) const;
};
