/*
 * Builds the text of the posting files from journal entries: the comma-separated journal line with
 * its cost-centre lines, the semicolon-separated Vandra line, the fixed-width Siare record and the
 * job executor's file name. Each function returns one line or name and keeps no state. The unnamed
 * helpers quote text, strip bars and fit Siare fields, and raise EnErro when a number is too wide.
 */
#include "VexaArquivoLancamento.h"

#include "EnErro.h"
#include "Nutil.h"

#include <QRegularExpression>

namespace NarquivoLancamento {

namespace {

// Wraps the text in double quotes and doubles each quote inside, so ab"c becomes "ab""c" and the
// comma-separated line keeps its fields apart.
QString ArquivoLancamentoAspas(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Drops every '|' from the text; used for the complements of the Vandra and Siare lines.
QString ArquivoLancamentoSemBarras(const QString &texto)
{
    QString t = texto;
    t.remove(QLatin1Char('|'));
    return t;
}

// A text field of a Siare record: cut or padded with blanks on the right.
QString ArquivoLancamentoTextoSiare(const QString &texto, int largura)
{
    return Nutil::AjustarTamanho(texto, largura, QLatin1Char(' '), Nutil::TAlinhamento::Esquerda);
}

// A number field of a Siare record, "0" on the left; refused when it does not fit.
QString ArquivoLancamentoNumeroSiare(const QString &numero, int largura, const char *campo)
{
    // The width is checked before padding: with width 3, "7" becomes "007" while "1234" raises
    // EnErro naming the field.
    if (numero.size() > largura)
        throw EnErro(QStringLiteral("Arquivo Siare: o valor %1 do campo %2 não cabe em %3 posições.")
                         .arg(numero, QString::fromUtf8(campo))
                         .arg(largura));
    return Nutil::PreencherEsquerda(numero, largura, QLatin1Char('0'));
}

} // namespace

QString ValorPonto(double valor)
{
    // FormatFloat may write a comma as decimal separator under regional settings, so the comma is
    // turned into a point and blanks are trimmed: 1234.5 gives "1234.50".
    return Nutil::FormatFloat(QStringLiteral("0.00"), valor).replace(QLatin1Char(','), QLatin1Char('.')).trimmed();
}

QString LinhaDiario(int codigoEstab, const QDate &data, double contaDeb, double contaCred, double valor,
                    double codigoHist, const QString &complemento)
{
    return QStringList{QString::number(codigoEstab),
                       data.toString(QStringLiteral("ddMMyyyy")),
                       Nutil::FloatToStr(contaDeb),
                       Nutil::FloatToStr(contaCred),
                       ValorPonto(valor),
                       Nutil::FloatToStr(codigoHist),
                       ArquivoLancamentoAspas(complemento)}
        .join(QStringLiteral(", "));
}

QString LinhaRateioDiario(int natureza, double centroCusto, double valor)
{
    // Natureza 1 gives "D", -1 gives "C" and any other value an empty side, as in "XX; , 12,
    // 100.00".
    const QString lado = natureza == -1 ? QStringLiteral("C") : natureza == 1 ? QStringLiteral("D") : QString();
    return QStringLiteral("XX; ") + lado + QStringLiteral(", ") + Nutil::FloatToStr(centroCusto) +
           QStringLiteral(", ") + ValorPonto(valor);
}

QStringList LinhasDiario(const TVexaLancamento &l)
{
    QStringList linhas{
        LinhaDiario(l.CodigoEstab, l.DataLcto, l.ContaCtbDeb, l.ContaCtbCred, l.Valor, l.CodigoHistCtb, l.ComplHist)};
    for (const TVexaRateioLancamento &r : l.Rateios)
        linhas << LinhaRateioDiario(r.Natureza, r.CentroCusto, r.Valor);
    return linhas;
}

QString NomeArquivoExecutorJobs(const QString &nome, int codigoEmpresa, int codigoEstab, const QDateTime &agora)
{
    // Position of the last '/' or '\', or -1 when there is none, so mid(0) takes the whole name
    // and left(0) an empty folder; "dir/Lote.TXT" with company 5 and branch 2 gives
    // "dir/Lote_5_2_<ddMMyyyyhhmmss>.txt".
    const qsizetype barra = std::max(nome.lastIndexOf(QLatin1Char('/')), nome.lastIndexOf(QLatin1Char('\\')));
    const QString sufixo = QStringLiteral("_%1_%2_%3.txt")
                               .arg(codigoEmpresa)
                               .arg(codigoEstab)
                               .arg(agora.toString(QStringLiteral("ddMMyyyyhhmmss")));
    QString arquivo = nome.mid(barra + 1);
    arquivo.replace(QStringLiteral(".txt"), sufixo, Qt::CaseInsensitive);
    return nome.left(barra + 1) + arquivo;
}

QString LinhaVandra(const TVexaLancamento &l)
{
    // The side is debit whenever a debit account is set, so an entry carrying both accounts is
    // written once, as a debit.
    const bool debito = l.ContaCtbDeb != 0;
    QStringList campos{
        l.DataLcto.toString(QStringLiteral("yyyyMMdd")),
        Nutil::PreencherEsquerda(Nutil::FloatToStr(l.NumeroLancamento), 12, QLatin1Char('0')),
        Nutil::FloatToStr(debito ? l.ContaCtbDeb : l.ContaCtbCred),
        debito ? QStringLiteral("D") : QStringLiteral("C"),
        Nutil::FormatFloat(QStringLiteral("0.00"), l.Valor),
        QString(),
        Nutil::FloatToStr(l.CodigoHistCtb),
        QString::number(l.CodigoEstab),
        l.Rateios.isEmpty() ? QString() : Nutil::FloatToStr(l.Rateios.first().CentroCusto),
    };
    // Nine leading fields, ten blanks and the complement make twenty fields, and the trailing ";"
    // closes the last one.
    for (int i = 0; i < 10; ++i)
        campos << QString();
    campos << ArquivoLancamentoSemBarras(l.ComplHist);
    return campos.join(QLatin1Char(';')) + QLatin1Char(';');
}

QString RegistroSiare(const TDadosSiare &dados, const TVexaLancamento &l, QChar lado, const QString &classificacao,
                      const QString &centroCusto, int contador)
{
    static const QRegularExpression naoDigito(QStringLiteral("[^0-9]"));
    QString digitos = classificacao;
    digitos.remove(naoDigito);
    // The value goes as whole cents without sign, and the side comes from lado: -12.34 becomes
    // 1234 and then the fifteen digits "000000000001234".
    const qint64 centavos = qint64(Nutil::RoundValor(std::abs(l.Valor) * 100.0, 0));
    // The widths add up to 370 characters: 2 company, 3 fixed, 6 month, 5 counter, 3 branch, 10
    // classification digits, 3 cost centre, 2 document type, 9 document number, 8 date, 3 history,
    // 1 side, 15 value and 300 complement.
    const QString registro =
        ArquivoLancamentoTextoSiare(dados.CodigoEmpresaSiare, 2) + QStringLiteral("923") +
        l.DataLcto.toString(QStringLiteral("yyyyMM")) +
        ArquivoLancamentoNumeroSiare(QString::number(contador), 5, "contador") +
        ArquivoLancamentoNumeroSiare(QString::number(l.CodigoEstab), 3, "filial") +
        ArquivoLancamentoTextoSiare(digitos, 10) +
        ArquivoLancamentoNumeroSiare(centroCusto, 3, "centro de custo") +
        ArquivoLancamentoTextoSiare(dados.TipoDocumento, 2) +
        ArquivoLancamentoNumeroSiare(dados.NumeroDocumento, 9, "número do documento") +
        l.DataLcto.toString(QStringLiteral("ddMMyyyy")) +
        ArquivoLancamentoNumeroSiare(Nutil::FloatToStr(l.CodigoHistCtb), 3, "histórico") + lado +
        ArquivoLancamentoNumeroSiare(QString::number(centavos), 15, "valor") +
        ArquivoLancamentoTextoSiare(ArquivoLancamentoSemBarras(l.ComplHist), 300);
    return QLatin1Char('"') + registro + QLatin1Char('"');
}

} // namespace NarquivoLancamento
