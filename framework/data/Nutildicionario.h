#pragma once
// The data dictionary: named column kinds (type, size, label, formats, value
// lists, lookups) that fields and parameters take by name.

#include "TnField.h"

#include <QString>
#include <QStringList>

class TnClientDataSet;
class TnDefinicaoCampo;

struct TnEntradaDicionario {
    QString Nome;
    TnFieldType Tipo = ftString;
    int Tamanho = 0;          // text size, or decimals of a decimal
    QString Rotulo;           // display label
    QString Dica;             // hint
    QString FormatoExibicao;  // display format
    QString FormatoEdicao;    // edit format (mask)
    QString Lista;            // "Text=value;Text=value"
    QString CaracteresAceitos;
    bool Maiusculo = false;
    QVariant Minimo, Maximo;  // bounds, null when none
    QString MensagemFaixa;
    QString ClasseLookup;     // lookup module class
    QString CamposChaveLookup;
    QString CampoResultadoLookup;
    QString FiltroLookup;     // condition on the lookup rows
    QString FiltroArquivo;    // file dialogs: "Arquivo Texto(*.txt)|*.txt|Todos|*.*"
    // What the codes are, for a user who types them (vexa-job's --describe
    // prints it under a parameter of the entry).
    QString SobreCodigos;
};

// Registers a library's entries while it is loaded and removes them when it is
// unloaded; at namespace scope of one of its source files:
//   static const TnRegistroDicionario vexaDicionario({
//       {.Nome = QStringLiteral("CODIGOGRUPO"), .Tipo = ftLargeint, .Rotulo = QStringLiteral("Grupo"),
//        .ClasseLookup = QStringLiteral("TVexaDCPatGrupo"), .CamposChaveLookup = QStringLiteral("CODIGOGRUPO"),
//        .CampoResultadoLookup = QStringLiteral("DESCRGRUPO")},
//   });
// The framework's own entries are the generic kinds (DICSIMNAO, DICDATA, ...);
// the entries of a module's columns come with the module.
class TnRegistroDicionario {
public:
    explicit TnRegistroDicionario(const QList<TnEntradaDicionario> &entradas);
    ~TnRegistroDicionario();
    TnRegistroDicionario(const TnRegistroDicionario &) = delete;
    TnRegistroDicionario &operator=(const TnRegistroDicionario &) = delete;

private:
    QStringList FNomes;
};

// Entries are designated initialisers that leave the members they do not need
// to their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Nutildicionario {

// The entry of a name (case ignored); null when there is none.
const TnEntradaDicionario *Entrada(const QString &nome);
// Adds or replaces an entry; removes one.
void Registrar(const TnEntradaDicionario &entrada);
void Remover(const QString &nome);

// The "Text=value" pairs of a value list.
QList<QPair<QString, QString>> ItensLista(const QString &lista);
// The text of a stored value in a value list (the value itself when absent).
QString TextoDoValor(const QString &lista, const QVariant &valor);
// The stored value of a text (or of a stored value typed as such); null when absent.
QVariant ValorDoTexto(const QString &lista, const QString &texto);

// Shows the field's stored values by their texts of the list and stores typed
// texts by their values (unless the field has its own text steps).
void LigarLista(TnField *campo, const QString &lista);

// A month/year date field: "MM/yyyy" typed is the first day of that month.
void LigarMesAno(TnField *campo);

// Applies the entry to a field: label, formats, value list (shown by text,
// stored by value), bounds. The properties named in locais are kept.
void AplicarEntrada(TnField *campo, const TnEntradaDicionario &entrada,
                    const QStringList &locais = QStringList());
// Applies to every field of the dataset the entry named like its column.
void Dicionario(TnClientDataSet *ds);

} // namespace Nutildicionario

// The yes/no entry DICSIMNAO: stored as the texts "1" and "0".
class TnDicSimNaoHelper {
public:
    static QString AsString(bool valor);
    static bool AsBoolean(const QVariant &valor);
};
