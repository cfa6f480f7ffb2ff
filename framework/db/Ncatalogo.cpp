/*
 * Holds the registry of catalogue contributions, each under its origin name, and merges them into
 * one catalogue on demand. Registrar runs the builder at once and replaces any contribution of the
 * same origin (case ignored). Remover drops a contribution. Both reset Montado, so the next
 * Catalogo call rebuilds the union in registration order. Tab collects one table through chained
 * calls and appends it to the builder's catalogue only in its destructor, after filling in a
 * default key name.
 */
#include "Ncatalogo.h"

#include <vector>

using namespace Nesquema;

namespace {

struct TContribuicao {
    QString Origem;
    TCatalogo Catalogo;
};

// Unido is the cached merge; Montado says whether it still matches Contribuicoes, and every change
// to the list clears it.
struct TRegistro {
    std::vector<TContribuicao> Contribuicoes;
    TCatalogo Unido;
    bool Montado = false;
};

// A function-local static is built on first use, so contributions registered from static
// initializers of other libraries find the registry ready whatever their initialization order.
TRegistro &Registro()
{
    static TRegistro r;
    return r;
}

} // namespace

namespace Ncatalogo
{

void Registrar(const QString &origem, TnConstrutorCatalogo construtor)
{
    TContribuicao nova{origem, TCatalogo()};
    // The builder runs before the registry is touched, so a builder that throws leaves it
    // unchanged.
    construtor(nova.Catalogo);
    TRegistro &r = Registro();
    r.Montado = false;
    // A repeated origin keeps its first position, so merge order stays that of first registration.
    for (TContribuicao &c : r.Contribuicoes)
        if (c.Origem.compare(origem, Qt::CaseInsensitive) == 0) {
            c = std::move(nova);
            return;
        }
    r.Contribuicoes.push_back(std::move(nova));
}

void Remover(const QString &origem)
{
    TRegistro &r = Registro();
    std::erase_if(r.Contribuicoes,
                  [&](const TContribuicao &c) { return c.Origem.compare(origem, Qt::CaseInsensitive) == 0; });
    r.Montado = false;
}

QStringList Contribuicoes()
{
    QStringList r;
    for (const TContribuicao &c : Registro().Contribuicoes)
        r << c.Origem;
    return r;
}

const TCatalogo &Catalogo()
{
    TRegistro &r = Registro();
    if (!r.Montado) {
        // Rebuilt from scratch by appending each contribution's lists; two tables of the same name
        // are both kept, and lookups by name return the first in registration order.
        r.Unido = TCatalogo();
        for (const TContribuicao &c : r.Contribuicoes) {
            r.Unido.Tabelas << c.Catalogo.Tabelas;
            r.Unido.Geradores << c.Catalogo.Geradores;
            r.Unido.Visoes << c.Catalogo.Visoes;
        }
        r.Montado = true;
    }
    return r.Unido;
}

const TTabela *Tabela(const QString &nome)
{
    return Catalogo().Tabela(nome);
}

// ---- Writing a contribution -------------------------------------------------------

Tab::Tab(TCatalogo &catalogo, const char *nome) : FCatalogo(catalogo)
{
    FTabela.Nome = QString::fromLatin1(nome);
}

Tab::~Tab()
{
    // Filled here, not in Pk, so a name set by PkNomeada wins whatever the call order; a table BEM
    // with a key and no name gets PKBEM.
    if (FTabela.NomeChave.isEmpty() && !FTabela.ChavePrimaria.isEmpty())
        FTabela.NomeChave = QStringLiteral("PK") + FTabela.Nome;
    // The table reaches the catalogue only when the temporary Tab dies at the end of its full
    // statement.
    FCatalogo.Tabelas << FTabela;
}

Tab &Tab::C(const char *nome, TTipo tipo, bool obrigatoria, QVariant padrao)
{
    FTabela.Colunas << TColuna{QString::fromLatin1(nome), tipo, obrigatoria, padrao};
    return *this;
}

Tab &Tab::Mascaras(bool obrigatorias)
{
    for (int i = 1; i <= 9; ++i)
        FTabela.Colunas << TColuna{QStringLiteral("MASCGRUPO%1").arg(i), Tipos::vc(30), obrigatorias, QVariant()};
    return *this;
}

Tab &Tab::Pk(const QStringList &colunas)
{
    FTabela.ChavePrimaria = colunas;
    return *this;
}

Tab &Tab::PkNomeada(const char *nome, const QStringList &colunas)
{
    FTabela.NomeChave = QString::fromLatin1(nome);
    FTabela.ChavePrimaria = colunas;
    return *this;
}

Tab &Tab::Uq(const QStringList &colunas)
{
    // Numbered from the count already declared: the second Uq on BEM is UQ_BEM_2.
    FTabela.Unicos << TIndice{QStringLiteral("UQ_%1_%2").arg(FTabela.Nome).arg(FTabela.Unicos.size() + 1), colunas};
    return *this;
}

Tab &Tab::Ix(const QStringList &colunas)
{
    FTabela.Indices << TIndice{QStringLiteral("IX_%1_%2").arg(FTabela.Nome).arg(FTabela.Indices.size() + 1), colunas};
    return *this;
}

Tab &Tab::Fk(const QStringList &colunas, const char *pai, const QStringList &colunasPai, TAcao acao)
{
    const QString nomePai = QString::fromLatin1(pai);
    // Parent names are compared with case here; the first reference from X to CONTA is FK_X_CONTA,
    // the second FK_X_CONTA_2, the third FK_X_CONTA_3.
    QString nome = QStringLiteral("FK_%1_%2").arg(FTabela.Nome, nomePai);
    int mesmoPai = 0;
    for (const TReferencia &r : FTabela.Referencias)
        if (r.TabelaPai == nomePai)
            ++mesmoPai;
    if (mesmoPai > 0)
        nome += QStringLiteral("_%1").arg(mesmoPai + 1);
    // Restrito sets neither flag, Cascata sets delete cascade only, CascataAlteracao sets both.
    FTabela.Referencias << TReferencia{nome, colunas, nomePai, colunasPai, acao != Restrito, acao == CascataAlteracao};
    return *this;
}

Tab &Tab::Ck(const char *expressao)
{
    FTabela.Verificacoes << TVerificacao{
        QStringLiteral("CK_%1_%2").arg(FTabela.Nome).arg(FTabela.Verificacoes.size() + 1),
        QString::fromLatin1(expressao)};
    return *this;
}

Tab &Tab::SomenteSQLite()
{
    FTabela.SomenteSQLite = true;
    return *this;
}

void Gerador(TCatalogo &c, const char *nome, const char *tabela, const char *coluna, qint64 maximo)
{
    c.Geradores << TGerador{QString::fromLatin1(nome), QString::fromLatin1(tabela), QString::fromLatin1(coluna),
                            maximo};
}

} // namespace Ncatalogo

// Registers during construction, so a static instance made by VEXA_CATALOGO contributes during its
// library's static initialization and its destructor removes the contribution at unload.
TnContribuicaoCatalogo::TnContribuicaoCatalogo(const char *origem, Ncatalogo::TnConstrutorCatalogo construtor)
    : FOrigem(QString::fromLatin1(origem))
{
    Ncatalogo::Registrar(FOrigem, construtor);
}

TnContribuicaoCatalogo::~TnContribuicaoCatalogo()
{
    Ncatalogo::Remover(FOrigem);
}
