/*
 * Builds fixed-width record files. Fields are declared in order with AddCampo and found by name
 * with Campo. ProcessarArquivo asks OnNextRecord whether another record exists and OnNeedData to
 * fill the field values, then formats each record field by field, joined with Separador, into
 * FLinhas. Calls go IniciarArquivo, ProcessarArquivo, then FinalizarArquivo, which writes the
 * lines through Nutilarquivo and renames the result onto Diretorio plus NomeArquivo. A value that
 * does not fit its width raises EnErro naming the field instead of being cut.
 */
#include "TGeneratorFile.h"

#include "EnErro.h"
#include "Nutil.h"
#include "Nutilarquivo.h"

#include <QDir>
#include <cmath>

namespace {

[[noreturn]] void NaoCabe(const TCampoArquivo &c, const QString &texto)
{
    throw EnErro(QStringLiteral("O valor \"%1\" do campo %2 não cabe em %3 posições.").arg(texto, c.Nome).arg(c.Tamanho));
}

bool ValorVazio(const QVariant &v)
{
    // A numeric zero counts as a value; only invalid or null values, blank texts and the zero date
    // are empty.
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().isEmpty();
    if (v.typeId() == QMetaType::QDate)
        return Nutil::EhDataZero(v.toDate());
    return false;
}

QString NumeroAlinhado(const TCampoArquivo &c, bool negativo, const QString &digitos)
{
    const QChar pad = c.Preenchimento.isNull() ? QLatin1Char('0') : c.Preenchimento;
    // The minus sign takes one position: for width 6, -42 becomes "-" + "000" + "42", that is
    // "-00042".
    const int espaco = c.Tamanho - (negativo ? 1 : 0);
    if (digitos.size() > espaco)
        NaoCabe(c, (negativo ? QStringLiteral("-") : QString()) + digitos);
    return (negativo ? QStringLiteral("-") : QString()) + QString(espaco - digitos.size(), pad) + digitos;
}

} // namespace

TGeneratorFile::TGeneratorFile() = default;
TGeneratorFile::~TGeneratorFile() = default;

TCampoArquivo &TGeneratorFile::AddCampo(const QString &nome, TTipoCampoArquivo tipo, int tamanho, int decimais,
                                        bool obrigatorio)
{
    TCampoArquivo c;
    c.Nome = nome;
    c.Tipo = tipo;
    c.Tamanho = tamanho;
    c.Decimais = decimais;
    c.Obrigatorio = obrigatorio;
    FCampos.append(c);
    // The reference points into FCampos and holds only until another field is added.
    return FCampos.last();
}

TCampoArquivo &TGeneratorFile::Campo(const QString &nome)
{
    // Returns the first field whose name matches, ignoring case.
    for (TCampoArquivo &c : FCampos)
        if (c.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    throw EnErro(QStringLiteral("Campo do arquivo não encontrado: %1").arg(nome));
}

void TGeneratorFile::LimparValores()
{
    for (TCampoArquivo &c : FCampos)
        c.Valor = QVariant();
}

QString TGeneratorFile::FormatarCampo(const TCampoArquivo &c)
{
    const QChar padTexto = c.Preenchimento.isNull() ? QLatin1Char(' ') : c.Preenchimento;
    if (ValorVazio(c.Valor)) {
        if (c.Obrigatorio)
            throw EnErro(QStringLiteral("O campo %1 é obrigatório.").arg(c.Nome));
        const bool numero = c.Tipo == TTipoCampoArquivo::Numerico || c.Tipo == TTipoCampoArquivo::Moeda;
        // An empty numeric field with no filler set gives zeros; any other empty field gives the
        // filler, or spaces, so an empty text of width 4 gives "    ".
        return QString(c.Tamanho, numero && c.Preenchimento.isNull() ? QLatin1Char('0') : padTexto);
    }
    switch (c.Tipo) {
    case TTipoCampoArquivo::Numerico: {
        bool ok = false;
        const double v = c.Valor.toDouble(&ok);
        if (!ok)
            throw EnErro(QStringLiteral("O campo %1 não é numérico: %2").arg(c.Nome, c.Valor.toString()));
        const double r = Nutil::RoundValor(v, 0);
        // Only the digits of the absolute value are formatted; the sign is passed separately.
        return NumeroAlinhado(c, r < 0, QString::number(qint64(std::fabs(r))));
    }
    case TTipoCampoArquivo::Moeda: {
        bool ok = false;
        const double v = c.Valor.toDouble(&ok);
        if (!ok)
            throw EnErro(QStringLiteral("O campo %1 não é numérico: %2").arg(c.Nome, c.Valor.toString()));
        const double r = Nutil::RoundValor(v, c.Decimais);
        // Example: 2 decimals, separator ',' and 1234.5 give "1234.50", then "1234,50", and at
        // width 8 "01234,50"; the separator counts toward the width.
        QString t = QString::number(std::fabs(r), 'f', c.Decimais);
        if (c.Decimais > 0)
            t.replace(QLatin1Char('.'), c.SeparadorDecimal);
        return NumeroAlinhado(c, r < 0, t);
    }
    case TTipoCampoArquivo::Data: {
        QString mascara = c.MascaraData;
        // Upper-case YYYY and DD become Qt's yyyy and dd, while MM already means months in Qt:
        // "DDMMYYYY" becomes "ddMMyyyy".
        mascara.replace(QLatin1String("YYYY"), QLatin1String("yyyy")).replace(QLatin1String("DD"), QLatin1String("dd"));
        const QDate d = c.Valor.typeId() == QMetaType::QDateTime ? c.Valor.toDateTime().date() : c.Valor.toDate();
        if (!d.isValid())
            throw EnErro(QStringLiteral("O campo %1 não é uma data: %2").arg(c.Nome, c.Valor.toString()));
        const QString t = d.toString(mascara);
        if (t.size() > c.Tamanho)
            NaoCabe(c, t);
        // Dates are left-aligned and padded on the right.
        return t + QString(c.Tamanho - t.size(), padTexto);
    }
    case TTipoCampoArquivo::Texto:
        break;
    }
    // Texts, and any type the switch lets through, are left-aligned and padded on the right.
    const QString t = c.Valor.toString();
    if (t.size() > c.Tamanho)
        NaoCabe(c, t);
    return t + QString(c.Tamanho - t.size(), padTexto);
}

QString TGeneratorFile::MontarRegistro() const
{
    QStringList partes;
    for (const TCampoArquivo &c : FCampos)
        partes << FormatarCampo(c);
    return partes.join(Separador);
}

void TGeneratorFile::IniciarArquivo()
{
    // Drops the lines of an earlier file, so each file starts empty.
    FLinhas.clear();
}

void TGeneratorFile::ProcessarArquivo()
{
    for (;;) {
        bool mais = false;
        // With no handler set, mais stays false and the loop ends at once.
        if (OnNextRecord)
            OnNextRecord(mais);
        if (!mais)
            return;
        LimparValores();
        bool pular = false;
        if (OnNeedData)
            OnNeedData(pular);
        if (!pular)
            FLinhas << MontarRegistro();
    }
}

QString TGeneratorFile::FinalizarArquivo()
{
    QString caminho = Diretorio.isEmpty() ? NomeArquivo : QDir(Diretorio).filePath(NomeArquivo);
    // Written beside the target under a new name of its own and renamed over it
    // once complete: a failed write leaves an older file of that name as it was,
    // and a symbolic link of that name is replaced, never written through.
    const QString temporario = Nutilarquivo::GravarConteudoTemporario(FLinhas, caminho, false, QString());
    Nutilarquivo::RenomearArquivo(temporario, caminho);
    // The returned path is where the lines now are.
    return caminho;
}
