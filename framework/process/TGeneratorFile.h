#pragma once
// Record files of fixed layout: each record is the fields' texts joined by the
// separator (none after the last), lines end with CR LF in Windows-1252.
//   Numeric: right-aligned, left-padded with the pad character ("0") to the
//     width; a negative value has "-" in the first position.
//   Currency: with its decimals and decimal separator, the separator counted in
//     the width ("00001234,56" for width 11).
//   Date: by the pattern ("YYYYMMDD").
//   Text: left-aligned, right-padded with the pad character (blank).
// A value that does not fit its width, or a missing required value, raises
// EnErro naming the field. An empty optional field is all pad characters.
//
//   IniciarArquivo(); ProcessarArquivo(); FinalizarArquivo();
// ProcessarArquivo asks OnNextRecord whether there is a record, then OnNeedData
// to fill the values (or skip the record), until OnNextRecord says no more.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

enum class TTipoCampoArquivo { Numerico, Moeda, Data, Texto };

struct TCampoArquivo {
    QString Nome;
    TTipoCampoArquivo Tipo = TTipoCampoArquivo::Texto;
    int Tamanho = 0;
    int Decimais = 0;
    QChar Preenchimento;            // null: '0' for numbers, blank otherwise
    QChar SeparadorDecimal = QLatin1Char(',');
    QString MascaraData = QStringLiteral("YYYYMMDD");
    bool Obrigatorio = false;
    QVariant Valor;
};

class TGeneratorFile {
public:
    TGeneratorFile();
    ~TGeneratorFile();

    QString Separador;
    QString Diretorio;
    QString NomeArquivo;
    QVariantMap Opcoes;             // accepted and ignored

    TCampoArquivo &AddCampo(const QString &nome, TTipoCampoArquivo tipo, int tamanho, int decimais = 0,
                            bool obrigatorio = false);
    int Count() const { return int(FCampos.size()); }
    TCampoArquivo &Campo(int i) { return FCampos[i]; }
    // Case ignored; raises EnErro when absent.
    TCampoArquivo &Campo(const QString &nome);
    void SetValor(const QString &nome, const QVariant &valor) { Campo(nome).Valor = valor; }
    void LimparValores();

    std::function<void(bool &mais)> OnNextRecord;
    std::function<void(bool &pular)> OnNeedData;

    void IniciarArquivo();
    void ProcessarArquivo();
    // Writes the file (Diretorio/NomeArquivo) and gives its path. The file is
    // written under a temporary name in the same folder and renamed over the
    // target once complete (a symbolic link there is replaced, not followed): on
    // an error the target is left as it was, and no temporary file.
    QString FinalizarArquivo();

    // The record of the current values.
    QString MontarRegistro() const;
    const QStringList &Linhas() const { return FLinhas; }

    static QString FormatarCampo(const TCampoArquivo &campo);

private:
    QList<TCampoArquivo> FCampos;
    QStringList FLinhas;
};
