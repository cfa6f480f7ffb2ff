// The kit's row builder over the catalogue; its own object, so that a test that
// inserts no rows needs no catalogue.

#include "VexaTestKit.h"

#include "EnErro.h"
#include "Ncatalogo.h"
#include "Nutildb.h"

namespace VexaTest {

namespace {

// A NOT NULL column without a default: the builder fills it when the caller
// leaves it out, with 0, "X" ("0" for a one-character flag) or 01/01/2000.
QVariant Preenchimento(const Nesquema::TColuna &c)
{
    using Nesquema::TTipoLogico;
    switch (c.Tipo.Logico) {
    case TTipoLogico::Char:
    case TTipoLogico::Varchar:
    case TTipoLogico::Memo:
        return c.Tipo.Tamanho == 1 ? QStringLiteral("0") : QStringLiteral("X");
    case TTipoLogico::Date:
        return QDate(2000, 1, 1);
    case TTipoLogico::Timestamp:
        return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    default:
        return 0;
    }
}

} // namespace

void Inserir(const QString &tabela, const QStringList &colunas, const QList<QVariantList> &linhas)
{
    QStringList todas = colunas;
    QVariantList extras;
    const Nesquema::TTabela *t = Ncatalogo::Tabela(tabela);
    if (!t)
        throw EnErro(QStringLiteral("Tabela fora do catálogo: %1").arg(tabela));
    for (const Nesquema::TColuna &c : t->Colunas) {
        if (!c.Obrigatoria || c.Padrao.isValid() || todas.contains(c.Nome, Qt::CaseInsensitive))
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
