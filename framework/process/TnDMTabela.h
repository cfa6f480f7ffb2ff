#pragma once
// A table module declared as data: the table, its caption and form kind, the
// selection that limits its rows, its partner, its menu actions and a field
// table holding only what differs from the catalogue. The select list, the key,
// the required flags and the defaults come from the catalogue's description of
// the table unless the declaration says otherwise.
//
//   TVexaDMPATAGLUTINACAO::TVexaDMPATAGLUTINACAO(QObject *parent)
//       : TnDMTabela({.Tabela = QStringLiteral("PATAGLUTINACAO"),
//                     .Caption = QStringLiteral("Aglutinação"),
//                     .TipoObjeto = 2,
//                     .TipoForm = ntfConGrid,
//                     .Ordem = QStringLiteral("CODIGOAGLUTINACAO"),
//                     .PodeAlterarChave = false,
//                     .Acoes = {{.Categoria = QStringLiteral("30 Movimentação"),
//                                .Caption = QStringLiteral("Aglutinação"), .Ordem = 10, .Menu = false}},
//                     .Campos = {{.Campo = QStringLiteral("CODIGOBEM"),
//                                 .Rotulo = QStringLiteral("Chave do Lançamento Aglutinador")}}},
//                    parent) {}
//
// A list held in memory (a dialog's rows, a vocabulary) declares its columns
// with their types and no table; it is neither read nor written:
//
//   .Caption = QStringLiteral("Novos Bens Criados"), .TipoForm = ntfConGrid, .LinhasFixas = true,
//   .Campos = {{.Campo = QStringLiteral("DESCRISAO"), .Tipo = ftString, .Tamanho = 300,
//               .Rotulo = QStringLiteral("Descrição")}, ...}
//
// Steps the declaration cannot hold (checks before posting, computed texts) stay
// overrides of the class, calling the inherited step first.

#include "TnAcaoMenu.h"
#include "TnDMClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// Declarations are designated initialisers that leave the members they do not
// need to their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// What a field of the module adds to, or changes in, the catalogue's column.
struct TnCampoTabela {
    QString Campo;
    // A column of a list held in memory (a declaration without a table): its
    // type and size. A table's columns take theirs from the catalogue.
    TnFieldType Tipo = ftUnknown;
    int Tamanho = 0;
    // Display width in characters; 0: the type's.
    int Largura = 0;
    QString Rotulo;
    QString Dica;
    // "Text=value;Text=value".
    QString Lista;
    QString FormatoExibicao;
    QString FormatoEdicao;
    // The dictionary entry, when not the one named like the column.
    QString Dicionario;
    // Default: NOT NULL in the catalogue.
    std::optional<bool> Requerido;
    std::optional<bool> Visivel;
    // Value of a new row; default: the catalogue's default of the column.
    QVariant Padrao;
    // A new row leaves the column empty, whatever the catalogue's default.
    bool SemPadrao = false;
    // Generator of a new row's value.
    QString PadraoGerador;
    QVariant Minimo, Maximo;
    QString MensagemFaixa;
    // The lookup's key fields, when not the field alone ("CODIGOEMPRESA;CONTACTB").
    QString CamposChaveLookup;
    // The lookup offers only the rows that hold this condition: those the
    // module's checks accept ("TIPOCONTA = 2").
    QString RestricaoLookup;
    // The same, for a condition that reads the row's other fields: made afresh
    // each time the rows are offered and the field's code is checked.
    std::function<QString()> RestricaoLookupDaLinha;
    // Left alone by imports.
    bool NaoImportar = false;
    // A text edited in a memo (several lines).
    bool Memo = false;
    // Steps when the user enters or leaves the field's editor and when its value changes.
    std::function<void(TnField *)> AoEntrar, AoSair, AoMudar;
    // Anything further: rules on other fields' values, bounds set at run time.
    std::function<void(TnDefinicaoCampo &)> Ajustar;
    // How the form draws the module's text shown with the field (TextoComplemento).
    std::optional<TnEstiloComplemento> Complemento;
};

struct TnDeclaracaoTabela {
    QString Tabela;
    QString Caption;
    QString OrdemCaption;
    // 1 maintenance, 2 lookup.
    int TipoObjeto = 1;
    TnTipoForm TipoForm = ntfCadPage;
    // Selection names that limit the rows ("CodigoEmpresa"); empty: every row.
    QString Selecao;
    // Instance name of the partner module (the lookup's register, or the reverse).
    QString Parceiro;
    // The library of the class ("Pb"), for the declared extras.
    QString Pacote;
    // ";"-separated key columns; empty: the catalogue's primary key.
    QString Chave;
    // The columns read, when not all of the catalogue's ("CODIGOEMPRESA;DESCRISAO").
    QString Colunas;
    // Order of the rows ("CODIGOCFGBEM;DATA"). With neither columns nor order the
    // table is read plainly.
    QString Ordem;
    // The module's own reading statement, when the rows are not the table's.
    QString CommandText;
    // Orders of the rows the user may choose: name and fields.
    QList<QPair<QString, QString>> Indices;
    // The fields the rows are kept in order of while the module is open.
    QString IndiceCampos;
    bool PodeAlterarChave = true;
    // The rows are given (a dialog's list): the user changes only their fields.
    bool LinhasFixas = false;
    // The grid's columns fill its width.
    bool ColunasAjustadas = false;
    // The form class a view builds for the module; empty: the view's default.
    QString Form;
    QList<TnAcaoMenu> Acoes;
    QList<TnCampoTabela> Campos;
};

class TnDMTabela : public TnDMClientDataSet
{
    Q_OBJECT
public:
    explicit TnDMTabela(TnDeclaracaoTabela declaracao, QObject *parent = nullptr);

    const TnDeclaracaoTabela &Declaracao() const { return FDeclaracao; }

    int PegarTipoObjeto() const override { return FDeclaracao.TipoObjeto; }
    QString PegarVerificaSelecao() const override { return FDeclaracao.Selecao; }
    QString ChavePrimaria() const override;
    QString GetFormClass() const override { return FDeclaracao.Form; }
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    void DataModuleCreate() override;

    // The reading statement of a declaration with columns or an order: the
    // columns (default: the catalogue's) in that order.
    static QString ComandoDoCatalogo(const TnDeclaracaoTabela &declaracao);

protected:
    // A field error unless the field holds one of the values.
    void ExigirUmDe(const QString &campo, const QVariantList &valores, const QString &mensagem);

private:
    TnDeclaracaoTabela FDeclaracao;
};
