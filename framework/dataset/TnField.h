#pragma once
// Fields of the in-memory dataset: a typed column of a TnClientDataSet with its
// display properties, value accessors and events; field definitions for
// datasets built at run time.

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QDate;
class QDateTime;
class TnClientDataSet;

enum TnFieldType {
    ftUnknown,
    ftSmallint,   // 16-bit integer
    ftInteger,    // 32-bit integer
    ftLargeint,   // 64-bit integer
    ftFloat,
    ftBCD,        // decimal(Precision, Size): Size is the number of decimals
    ftString,     // text cut to Size characters (Size 0: no limit)
    ftDate,
    ftDateTime,
    ftBoolean,
    ftMemo,
    ftDataSet     // nested dataset: each row holds the rows of a detail dataset
};

enum TnFieldKind {
    fkData,          // a column of the rows
    fkCalculated,    // computed by OnCalcFields, not kept in the rows
    fkInternalCalc,  // computed by the program but kept in the rows
    fkLookup         // the result column of a row of another dataset
};

class TnField {
public:
    TnField(TnClientDataSet *dataSet, const QString &fieldName, TnFieldType dataType, int size = 0,
            TnFieldKind fieldKind = fkData);
    TnField(const TnField &) = delete;
    TnField &operator=(const TnField &) = delete;
    ~TnField();

    TnClientDataSet *DataSet() const { return FDataSet; }
    const QString &FieldName() const { return FFieldName; }
    TnFieldType DataType() const { return FDataType; }
    TnFieldKind FieldKind() const { return FFieldKind; }
    int Size() const { return FSize; }
    int Precision() const { return FPrecision; }
    void SetPrecision(int p) { FPrecision = p; }
    // Position among the dataset's fields (0-based).
    int Index() const;
    bool Calculated() const { return FFieldKind == fkCalculated || FFieldKind == fkLookup; }
    // The dataset showing the rows this nested dataset field holds (ftDataSet).
    TnClientDataSet *NestedDataSet() const { return FNested; }

    // Display properties.
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString &s) { FDisplayLabel = s; }
    QString DisplayName() const { return DisplayLabel(); }
    QString DisplayFormat;
    QString EditFormat;
    // The pick list whose texts the field shows and takes ("Text=value;...";
    // Nutildicionario::LigarLista); an editable grid edits it with that list.
    QString Lista;
    QString Hint;
    bool Required = false;
    bool Visible = true;
    bool ReadOnly = false;
    int DisplayWidth = 0;
    qint64 Tag = 0;
    // Declared by a column table (TnClientDataSet::DefinirColunas), which
    // alone sets it.
    bool DaTabelaDeColunas() const { return FDaTabelaDeColunas; }

    // Lookup link (fkLookup): the row of LookupDataSet whose LookupKeyFields equal
    // this dataset's KeyFields gives LookupResultField.
    TnClientDataSet *LookupDataSet = nullptr;
    QString KeyFields;
    QString LookupKeyFields;
    QString LookupResultField;

    // Values of the current row.
    QVariant Value() const;
    void SetValue(const QVariant &v);
    QVariant NewValue() const { return Value(); }
    void SetNewValue(const QVariant &v) { SetValue(v); }
    // The value as loaded or last applied; null for a row inserted since then.
    QVariant OldValue() const;
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    QString AsString() const;
    void SetAsString(const QString &s);
    int AsInteger() const;
    void SetAsInteger(int v);
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 v);
    double AsFloat() const;
    void SetAsFloat(double v);
    double AsCurrency() const { return AsFloat(); }
    void SetAsCurrency(double v) { SetAsFloat(v); }
    QDate AsDate() const;
    void SetAsDate(const QDate &d);
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime &d);
    bool AsBoolean() const;
    void SetAsBoolean(bool b);
    QVariant AsVariant() const { return Value(); }
    void SetAsVariant(const QVariant &v) { SetValue(v); }

    // Text as typed by the user: OnSetText when assigned, AsString otherwise.
    QString Text() const;
    void SetText(const QString &s);
    // Text shown: OnGetText when assigned, DisplayFormat otherwise.
    QString DisplayText() const;

    // Converts a value to the kind stored by a field of this type (null stays null;
    // texts are cut to the size; decimals rounded to their scale). Raises EnErro
    // when the value does not convert.
    static QVariant ConverterValor(TnFieldType tipo, int size, const QVariant &v);
    QVariant Converter(const QVariant &v) const { return ConverterValor(FDataType, FSize, v); }

    // Events.
    std::function<void(TnField *)> OnValidate;
    std::function<void(TnField *)> OnChange;
    std::function<void(TnField *, const QString &)> OnSetText;
    std::function<void(TnField *, QString &, bool displayText)> OnGetText;

private:
    friend class TnClientDataSet;
    TnClientDataSet *FDataSet;
    QString FFieldName;
    QString FDisplayLabel;
    TnFieldType FDataType;
    TnFieldKind FFieldKind;
    int FSize;
    int FPrecision = 0;
    int FColuna = -1;      // column in the rows (data and internal-calc fields)
    int FCalc = -1;        // slot in the calculated buffer (calculated and lookup fields)
    bool FDinamico = false; // built from the field definitions, freed on close
    bool FDaTabelaDeColunas = false;
    TnClientDataSet *FNested = nullptr;
};

// A column definition of a dataset built at run time.
struct TnFieldDef {
    QString Name;
    TnFieldType DataType = ftUnknown;
    int Size = 0;
    int Precision = 0;
    bool Required = false;
};

class TnFieldDefs {
public:
    void Add(const QString &name, TnFieldType dataType, int size = 0, bool required = false);
    TnFieldDef &AddFieldDef();
    void Clear() { FItens.clear(); }
    int Count() const { return int(FItens.size()); }
    TnFieldDef &Items(int i) { return FItens[size_t(i)]; }
    const TnFieldDef &Items(int i) const { return FItens[size_t(i)]; }
    // Case ignored; -1 when absent.
    int IndexOf(const QString &name) const;

private:
    std::vector<TnFieldDef> FItens;
};

// Text of a field type for messages.
QString NomeTipoCampo(TnFieldType tipo);
