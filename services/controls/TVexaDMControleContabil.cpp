/*
 * Caches TABELACTBPAT rows by company, account and branch, and exposes the row chosen by
 * ProcurarTabelaCtb as the current one. Linha queries once per key and remembers misses as empty
 * maps. ProcurarTabelaCtb copies the found row into FAtual. Valor and its typed wrappers then read
 * that copy until the next search or Refresh.
 */
#include "TVexaDMControleContabil.h"

#include "ErroServico.h"
#include "NinstanciaServico.h"
#include "Nutildb.h"

const QVariantMap *TVexaDMControleContabil::Linha(int codigoEmpresa, qint64 contaCtb, int codigoEstab)
{
    // Example: company 1, account 1101, branch 0 gives the key "1/1101/0".
    const QString chave = QStringLiteral("%1/%2/%3").arg(codigoEmpresa).arg(contaCtb).arg(codigoEstab);
    auto it = FLinhas.find(chave);
    if (it == FLinhas.end()) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("SELECT * FROM TABELACTBPAT WHERE CODIGOEMPRESA = :CODIGOEMPRESA AND CONTACTB = :CONTACTB "
                           "AND CODIGOESTAB = :CODIGOESTAB"),
            QVariantList{codigoEmpresa, contaCtb, codigoEstab});
        QVariantMap linha;
        // A key with no row is stored as an empty map, so misses are cached too; it comes back as
        // nullptr below.
        if (!r.Linhas.isEmpty())
            for (int i = 0; i < r.Colunas.size(); ++i)
                linha.insert(r.Colunas.at(i).Nome.toUpper(), r.Linhas.at(0).at(i));
        it = FLinhas.insert(chave, linha);
    }
    return it->isEmpty() ? nullptr : &*it;
}

bool TVexaDMControleContabil::ProcurarTabelaCtb(int codigoEmpresa, qint64 contaCtb, int codigoEstab, bool fallback)
{
    const QVariantMap *linha = Linha(codigoEmpresa, contaCtb, codigoEstab);
    // Branch 0 is tried only when the branch itself has no row, and a search already made for
    // branch 0 is not repeated.
    if (!linha && fallback && codigoEstab != 0)
        linha = Linha(codigoEmpresa, contaCtb, 0);
    FPosicionado = linha != nullptr;
    FAtual = linha ? *linha : QVariantMap();
    return FPosicionado;
}

QVariant TVexaDMControleContabil::Valor(const QString &coluna) const
{
    const QString nome = coluna.trimmed().toUpper();
    // When not positioned, every name, known or not, answers an invalid QVariant, which the typed
    // readers turn into 0 or an empty text.
    if (!FPosicionado)
        return QVariant();
    const auto it = FAtual.constFind(nome);
    if (it == FAtual.constEnd())
        throw ErroServico(QStringLiteral("Configuração desconhecida: ") + coluna);
    return *it;
}

double TVexaDMControleContabil::AsFloat(const QString &coluna) const
{
    return Valor(coluna).toDouble();
}

qint64 TVexaDMControleContabil::AsInteger(const QString &coluna) const
{
    return Valor(coluna).toLongLong();
}

QString TVexaDMControleContabil::AsString(const QString &coluna) const
{
    const QVariant v = Valor(coluna);
    // NULL gives an empty text rather than the variant's own conversion.
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

void TVexaDMControleContabil::Refresh()
{
    FLinhas.clear();
    FAtual.clear();
    FPosicionado = false;
}

TVexaDMControleContabil &ControleContabil()
{
    return NinstanciaServico::Instancia<TVexaDMControleContabil>();
}
