/*
 * Backs the row writer. TDados resolves the catalogue table once, keeps the row being filled as
 * one QVariant per column in catalogue order, and hands each finished row to a TnBulkInsert.
 * ExecSQL stamps a generated key, copies the row to Ultima for the getters and resets the row to
 * its defaults. Keys come from reserved blocks, so consecutive rows seldom ask the generator.
 */
#include "TnInsertPat.h"

#include "EnErro.h"
#include "Ncatalogo.h"
#include "Nesquema.h"
#include "Nutil.h"
#include "TnBulkInsert.h"

#include <QMetaType>
#include <algorithm>
#include <vector>

namespace
{

// Raises instead of giving null, so TDados can bind a reference to the table.
const Nesquema::TTabela &TabelaDoEscritor(const QString &nome)
{
    const Nesquema::TTabela *t = Ncatalogo::Tabela(nome);
    if (!t)
        throw EnErro(QStringLiteral("Tabela %1 não descrita no catálogo.").arg(nome));
    return *t;
}

} // namespace

struct TnInsertPat::TDados {
    // Members initialise in declaration order, so Tabela is bound before Inserir and Chave read
    // it; moving the fields would read an unbound reference. An empty key name gives -1, which
    // turns key generation off in ExecSQL.
    TDados(const QString &tabela, const QString &chave, const QString &gerador, TnDMConexao *conexao)
        : Tabela(TabelaDoEscritor(tabela)), Inserir(Tabela.Nome, Tabela.NomesColunas(), conexao),
          Chave(chave.isEmpty() ? -1 : Tabela.IndiceColuna(chave)), Gerador(gerador)
    {
        Limpar();
    }
    const Nesquema::TTabela &Tabela;
    TnBulkInsert Inserir;
    int Chave;
    QString Gerador;
    QVariantList Valores;
    QVariantList Ultima;
    // Keys reserved ahead: one at first, then blocks that double, so that a
    // single row wastes no key and many rows take few round trips.
    std::vector<qint64> Reservadas;
    size_t Proxima = 0;
    int Bloco = 1;

    void Limpar()
    {
        Valores.clear();
        for (const Nesquema::TColuna &c : Tabela.Colunas)
            Valores << c.Padrao;
    }

    qint64 NovaChave()
    {
        // A new block is asked only when the reserved keys run out, with sizes 1, 2, 4, ... up to
        // 1024. For example, 10 rows take 4 reservations (1+2+4+8) and leave 5 keys unused.
        if (Proxima == Reservadas.size()) {
            Reservadas = Nutildb::ReservarSequence(Gerador, Bloco);
            Proxima = 0;
            Bloco = std::min(Bloco * 2, 1024);
        }
        return Reservadas[Proxima++];
    }
};

TnInsertPat::TnInsertPat(const QString &tabela, const QString &chave, const QString &gerador, TnDMConexao *conexao)
    : d(std::make_unique<TDados>(tabela, chave, gerador, conexao))
{
}

TnInsertPat::~TnInsertPat() = default;

void TnInsertPat::Definir(const QString &coluna, const QVariant &valor)
{
    const int i = d->Tabela.IndiceColuna(coluna);
    // An unknown column raises instead of being dropped silently.
    if (i < 0)
        throw EnErro(QStringLiteral("Coluna %1 inexistente em %2.").arg(coluna, d->Tabela.Nome));
    d->Valores[i] = valor;
}

QVariant TnInsertPat::Gravado(const QString &coluna) const
{
    const int i = d->Tabela.IndiceColuna(coluna);
    // Before the first ExecSQL, Ultima is empty, so this reads the row being filled.
    const QVariantList &linha = d->Ultima.isEmpty() ? d->Valores : d->Ultima;
    return i < 0 ? QVariant() : linha.at(i);
}

QVariant TnInsertPat::Atual(const QString &coluna) const
{
    const int i = d->Tabela.IndiceColuna(coluna);
    return i < 0 ? QVariant() : d->Valores.at(i);
}

void TnInsertPat::Data(const char *coluna, const QDate &valor)
{
    // An invalid date is written as a NULL typed as a date.
    Valor(coluna, valor.isValid() ? QVariant(valor) : QVariant(QMetaType::fromType<QDate>()));
}

void TnInsertPat::Dinheiro(const char *coluna, double valor)
{
    Valor(coluna, Nutil::RoundValor(valor, 2));
}

qint64 TnInsertPat::ExecSQL()
{
    qint64 chave = 0;
    // A key is stamped only when both a key column and a generator exist; otherwise the row keeps
    // what was set and 0 is given.
    if (d->Chave >= 0 && !d->Gerador.isEmpty()) {
        chave = d->NovaChave();
        d->Valores[d->Chave] = chave;
    }
    d->Inserir.Adicionar(d->Valores);
    // Copied before Limpar, so Gravado reads back the written row, including its new key.
    d->Ultima = d->Valores;
    d->Limpar();
    return chave;
}

void TnInsertPat::Descarregar()
{
    d->Inserir.Descarregar();
}

qint64 TnInsertPat::Finalizar()
{
    return d->Inserir.Finalizar();
}
