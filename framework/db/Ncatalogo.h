#pragma once
// The catalogue: every table, view and generator described once, by the layer
// that owns it. Each library contributes its own description when it is loaded
// (the framework its tables, the suite stand-ins theirs, the module its own):
//
//   namespace {
//   void Tabelas(Nesquema::TCatalogo &c)
//   {
//       using namespace Ncatalogo::Tipos;
//       Ncatalogo::Tab(c, "PATREAVALIACAO")
//           .C("CODIGOREAVALIACAO", bi, NN)
//           .C("DATA", dt, NN)
//           .Pk({"CODIGOREAVALIACAO"});
//   }
//   } // namespace
//   VEXA_CATALOGO(Patrimonio, Tabelas);
//
// The DDL and the upgrade steps, the table modules (select list, key, required
// flags, defaults) and the tests' row builders read the merged description.

#include "Nesquema.h"

#include <QStringList>

namespace Ncatalogo {

using TnConstrutorCatalogo = void (*)(Nesquema::TCatalogo &);

// Adds a contribution under its origin's name; a second one of the same origin
// replaces the first. The builder runs once, here.
void Registrar(const QString &origem, TnConstrutorCatalogo construtor);
void Remover(const QString &origem);
// The origins contributing, in order of loading.
QStringList Contribuicoes();

// The merged description of the contributions loaded, in order of loading. It is
// rebuilt when a library contributes or leaves: hold no pointer into it across
// the loading of a package.
const Nesquema::TCatalogo &Catalogo();
// The table of that name (case ignored); nullptr when no contribution has it.
const Nesquema::TTabela *Tabela(const QString &nome);

// ---- Writing a contribution -------------------------------------------------------
namespace Tipos {
inline const Nesquema::TTipo si{Nesquema::TTipoLogico::SmallInt};
inline const Nesquema::TTipo in{Nesquema::TTipoLogico::Integer};
inline const Nesquema::TTipo bi{Nesquema::TTipoLogico::BigInt};
inline const Nesquema::TTipo fl{Nesquema::TTipoLogico::Float};
inline const Nesquema::TTipo dt{Nesquema::TTipoLogico::Date};
inline const Nesquema::TTipo ts{Nesquema::TTipoLogico::Timestamp};
inline Nesquema::TTipo dec(int p, int s) { return {Nesquema::TTipoLogico::Decimal, p, s}; }
inline Nesquema::TTipo ch(int n) { return {Nesquema::TTipoLogico::Char, n}; }
inline Nesquema::TTipo vc(int n) { return {Nesquema::TTipoLogico::Varchar, n}; }
inline constexpr bool NN = true;
inline constexpr bool NUL = false;
inline QVariant txt(const char *s) { return QVariant(QString::fromLatin1(s)); }
} // namespace Tipos

// Exclusion and update actions of a declared reference.
enum TAcao { Restrito = 0, Cascata = 1, CascataAlteracao = 2 };

// Collects one table; the destructor hands it to the catalogue, so that a table
// reads as one statement: Tab(c, "X").C(...).Pk(...);
class Tab {
public:
    Tab(Nesquema::TCatalogo &catalogo, const char *nome);
    Tab(const Tab &) = delete;
    Tab &operator=(const Tab &) = delete;
    ~Tab();

    Tab &C(const char *nome, Nesquema::TTipo tipo, bool obrigatoria = false, QVariant padrao = QVariant());
    // The nine classification masks of a chart, MASCGRUPO1..MASCGRUPO9, varchar(30).
    Tab &Mascaras(bool obrigatorias);
    Tab &Pk(const QStringList &colunas);
    Tab &PkNomeada(const char *nome, const QStringList &colunas);
    // UQ_<TABLE>_<n> and IX_<TABLE>_<n>, numbered in order of declaration.
    Tab &Uq(const QStringList &colunas);
    Tab &Ix(const QStringList &colunas);
    // FK_<CHILD>_<PARENT>; a second reference to the same parent gets "_2".
    Tab &Fk(const QStringList &colunas, const char *pai, const QStringList &colunasPai, TAcao acao);
    Tab &Ck(const char *expressao);
    // The generator table: it exists only on SQLite.
    Tab &SomenteSQLite();

private:
    Nesquema::TCatalogo &FCatalogo;
    Nesquema::TTabela FTabela;
};

void Gerador(Nesquema::TCatalogo &c, const char *nome, const char *tabela, const char *coluna, qint64 maximo = 0);

} // namespace Ncatalogo

// Registers a contribution while its library is loaded and removes it when the
// library is unloaded: VEXA_CATALOGO(Suite, Tabelas); at namespace scope.
class TnContribuicaoCatalogo {
public:
    TnContribuicaoCatalogo(const char *origem, Ncatalogo::TnConstrutorCatalogo construtor);
    ~TnContribuicaoCatalogo();
    TnContribuicaoCatalogo(const TnContribuicaoCatalogo &) = delete;
    TnContribuicaoCatalogo &operator=(const TnContribuicaoCatalogo &) = delete;

private:
    QString FOrigem;
};

#define VEXA_CATALOGO(Origem, Construtor) \
    static const TnContribuicaoCatalogo vexaCatalogo_##Origem(#Origem, Construtor)
