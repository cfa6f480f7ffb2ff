// The kit's row builder; its own object, so that a test that inserts no rows
// needs no catalogue.

#include "VexaTestKit.h"

#include "EnErro.h"
#include "Nutildb.h"
#include "VexaTestCatalogo.h"

namespace VexaTest {

namespace {

TLeitorCatalogo &Leitor()
{
    static TLeitorCatalogo leitor = nullptr;
    return leitor;
}

QList<TColunaExigida> ColunasExigidas(const QString &tabela)
{
    if (!Leitor())
        throw EnErro(QStringLiteral("Inserir em %1: nenhum catálogo instalado.").arg(tabela));
    return Leitor()(tabela);
}

QVariant Preenchimento(const TColunaExigida &c)
{
    switch (c.Tipo) {
    case TColunaExigida::Numero:
        return 0;
    case TColunaExigida::Texto:
        return c.Tamanho == 1 ? QStringLiteral("0") : QStringLiteral("X");
    case TColunaExigida::Data:
        return QDate(2000, 1, 1);
    case TColunaExigida::DataHora:
        return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    }
    return {};
}

} // namespace

bool InstalarCatalogo(TLeitorCatalogo leitor)
{
    Leitor() = leitor;
    return true;
}

void Inserir(const QString &tabela, const QStringList &colunas, const QList<QVariantList> &linhas)
{
    QStringList todas = colunas;
    QVariantList extras;
    for (const TColunaExigida &c : ColunasExigidas(tabela)) {
        if (todas.contains(c.Nome, Qt::CaseInsensitive))
            continue;
        todas << c.Nome;
        extras << Preenchimento(c);
    }
    QStringList parametros;
    for (qsizetype i = 0; i < todas.size(); ++i)
        parametros << QStringLiteral(":P%1").arg(i);
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tabela, todas.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", ")));
    for (const QVariantList &linha : linhas) {
        if (linha.size() != colunas.size())
            throw EnErro(QStringLiteral("Inserir em %1: %2 valores para %3 colunas.")
                             .arg(tabela).arg(linha.size()).arg(colunas.size()));
        Nutildb::ExecutarSQLDireto(sql, linha + extras);
    }
}

void Inserir(const QString &tabela, const TCampos &campos)
{
    QStringList colunas;
    QVariantList valores;
    for (const auto &[coluna, valor] : campos) {
        colunas << coluna;
        valores << valor;
    }
    Inserir(tabela, colunas, {valores});
}

} // namespace VexaTest
