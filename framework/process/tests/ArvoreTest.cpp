// The tree model and its builder: rows placed under the node their path names
// whatever their order, missing parents and loops of parents made roots, the
// pop-up commands, the change and deletion events.

#include "EnErro.h"
#include "TnArvore.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// Rows of (order index, text, parent path).
struct TLinhaTeste {
    qint64 Ordem;
    // Pais is the path from a root as "order text" steps joined by backslashes; empty for a root.
    QString Texto, Pais;
};

// Each by-index getter also moves FAtual, so GetText reads the row last asked for by index.
class TListaTeste : public TnLista {
public:
    explicit TListaTeste(QList<TLinhaTeste> linhas) : FLinhas(std::move(linhas)) {}
    void ChecarObjetoValido(QObject *objeto) const override
    {
        // A null object raises, which is why Gerar hands the builder a live QObject.
        if (!objeto)
            throw EnErro(QStringLiteral("lista vazia"));
    }
    int GetCount() const override { return int(FLinhas.size()); }
    qint64 GetOrdemIndexByIndex(int i) override { return FLinhas[FAtual = i].Ordem; }
    QString GetPais(int i) override { return FLinhas[FAtual = i].Pais; }
    QString GetText() override { return FLinhas[FAtual].Texto; }
    QString GetTextByIndex(int i) override { return FLinhas[FAtual = i].Texto; }

private:
    QList<TLinhaTeste> FLinhas;
    int FAtual = 0;
};

// Writes the forest depth-first, two spaces per level, with " +" after each expanded node.
QString Texto(const TnArvoreTreeView &a)
{
    QString t;
    std::function<void(const TnNoArvore *)> escrever = [&](const TnNoArvore *no) {
        t += QString(no->Level() * 2, QLatin1Char(' ')) + no->Text + (no->Expanded ? QStringLiteral(" +") : QString())
           + QLatin1Char('\n');
        for (const TnNoArvore *f : no->Filhos)
            escrever(f);
    };
    for (const TnNoArvore *r : a.Raizes())
        escrever(r);
    return t;
}

QString Gerar(TnArvoreTreeView &a, const QList<TLinhaTeste> &linhas)
{
    QObject lista;
    // The builder takes ownership of the list; the local QObject only has to outlive Gerar.
    TnGerenteArvore g(std::make_unique<TListaTeste>(linhas), &a);
    g.SetLista(&lista);
    g.Gerar();
    return Texto(a);
}

} // namespace

TEST(Arvore, GerarColocaCadaLinhaSobOPaiQueSeuCaminhoNomeia)
{
    const struct {
        const char *Caso;
        QList<TLinhaTeste> Linhas;
        const char *Arvore;
    } casos[] = {
        {"filhos antes dos pais",
         {{3, "c", "1 a\\2 b"}, {1, "a", ""}, {2, "b", "1 a"}, {4, "d", "1 a"}},
         "a\n  b\n    c\n  d\n"},
        {"pai ausente faz raiz", {{1, "a", ""}, {2, "b", "9 z"}, {3, "c", "2 b"}}, "a\nb\n  c\n"},
        {"laço de pais", {{1, "a", "2 b"}, {2, "b", "1 a"}, {3, "c", ""}}, "c\na\n  b\n"},
        {"o próprio nó como pai", {{1, "a", "1 a"}}, "a\n"},
        {"nada", {}, ""},
    };
    for (const auto &c : casos) {
        TnArvoreTreeView a;
        EXPECT_EQ(Gerar(a, c.Linhas), QString::fromUtf8(c.Arvore)) << c.Caso;
    }
}

TEST(Arvore, ComandosEventos)
{
    TnArvoreTreeView a;
    QStringList mudancas, excluidos;
    int avisos = 0;
    QObject::connect(&a, &TnArvoreTreeView::Mudou, [&] { ++avisos; });
    a.OnChange = [&](TnNoArvore *no) { mudancas << (no ? no->Text : QStringLiteral("-")); };
    a.OnDeletion = [&](TnNoArvore *no) { excluidos << no->Text; };
    Gerar(a, {{1, "a", ""}, {2, "b", "1 a"}, {3, "c", "1 a\\2 b"}, {4, "d", ""}, {5, "e", "4 d"}});
    // Building inside an update reports the change once, not once per node.
    EXPECT_EQ(avisos, 1);   // once, at the end of the update

    // The empty caption stands for the separator between the expand and collapse commands.
    EXPECT_EQ(QStringList({QStringLiteral("Expandir"), QStringLiteral("Expandir Todos"), QString(),
                           QStringLiteral("Encolher"), QStringLiteral("Encolher Todos")}),
              [&] {
                  QStringList c;
                  for (const TnComandoArvore &k : a.Comandos())
                      c << k.Caption;
                  return c;
              }());
    a.ExecutarComando(QStringLiteral("Expandir Todos"));
    EXPECT_EQ(Texto(a), QStringLiteral("a +\n  b +\n    c\nd +\n  e\n"));
    a.Selecionar(a.Raizes().front());
    // Encolher collapses the selected node and every node under it, so b closes too while d stays
    // open.
    a.ExecutarComando(QStringLiteral("Encolher"));
    EXPECT_EQ(Texto(a), QStringLiteral("a\n  b\n    c\nd +\n  e\n"));
    a.ExecutarComando(QStringLiteral("Expandir"));
    a.ExecutarComando(QStringLiteral("Encolher Todos"));
    EXPECT_EQ(Texto(a), QStringLiteral("a\n  b\n    c\nd\n  e\n"));
    EXPECT_THROW(a.ExecutarComando(QStringLiteral("Girar")), EnErro);

    // Selections while updating are not reported.
    a.BeginUpdate();
    // The selection is taken but not reported, so mudancas holds only the earlier "a" and the
    // later "b".
    a.Selecionar(a.Raizes().back());
    a.EndUpdate();
    a.Selecionar(a.Raizes().front()->Filhos.front());
    EXPECT_EQ(mudancas, QStringList({QStringLiteral("a"), QStringLiteral("b")}));

    a.Clear();
    // Clear reports every node of both trees, five in all, and leaves nothing selected.
    EXPECT_EQ(excluidos.size(), 5);
    EXPECT_EQ(a.Selected(), nullptr);
    EXPECT_EQ(a.Count(), 0);
}
