#pragma once
// A chart tree of a company (ledger accounts, cost centres or physical
// locations) that values are added to: it lists the entries that received a
// value other than 0 under the synthetic entries above them, each synthetic
// entry with the total of the entries under it. The parent of an entry is the
// nearest synthetic entry whose classification followed by "." begins the
// entry's classification; children are in classification order.
//
//   std::unique_ptr<TPlanoServicos> plano = TPlanoServicos::NovoPlanoCentroCusto(1);
//   plano->Adicionar({codigo, classificacao, valor});
//   for (const TNoPlano *no : plano->Nos()) ...

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// A value handed to the tree: the entry's code, its classification, the value.
struct TRecInfoValorPlano {
    double Codigo = 0;
    QString Classificacao;
    double Valor = 0;
};

// An entry of the chart as read from its table.
struct TEntradaPlano {
    qint64 Codigo = 0;
    QString Classificacao;
    QString Descricao;
    // 1 synthetic, 2 analytic.
    int Tipo = 2;
};

class TNoPlano
{
public:
    int Tipo() const { return FEntrada.Tipo; }
    qint64 Codigo() const { return FEntrada.Codigo; }
    // The entry's description.
    QString Descricao() const { return FEntrada.Descricao; }
    // Classification and description: "1.01 - Máquinas".
    QString DescricaoCompleta() const;
    QString Classificacao() const { return FEntrada.Classificacao; }
    // Its value, or the total under it for a synthetic entry.
    double Valor() const { return FValor; }
    const QList<TNoPlano *> &Filhos() const { return FFilhos; }

private:
    friend class TPlanoServicos;
    TEntradaPlano FEntrada;
    // The values added to the entry, and the value listed.
    double FProprio = 0;
    bool FComValor = false;
    double FValor = 0;
    QList<TNoPlano *> FFilhos;
};

class TPlanoServicos
{
public:
    explicit TPlanoServicos(std::vector<TEntradaPlano> entradas);
    ~TPlanoServicos();
    TPlanoServicos(const TPlanoServicos &) = delete;
    TPlanoServicos &operator=(const TPlanoServicos &) = delete;

    // The company's chart read from its table (one statement).
    static std::unique_ptr<TPlanoServicos> NovoPlanoConta(int codigoEmpresa);
    static std::unique_ptr<TPlanoServicos> NovoPlanoCentroCusto(int codigoEmpresa);
    static std::unique_ptr<TPlanoServicos> NovoPlanoLocalFisico(int codigoEmpresa);

    // Adds the value to the entry of the code; a code the chart lacks becomes an
    // analytic entry of the classification given.
    void Adicionar(const TRecInfoValorPlano &info);
    // The top entries listed, in classification order (built on first call
    // after the last Adicionar).
    const QList<TNoPlano *> &Nos();

private:
    void Montar();

    std::vector<std::unique_ptr<TNoPlano>> FNos;
    QHash<qint64, TNoPlano *> FPorCodigo;
    QHash<QString, TNoPlano *> FSinteticosPorClassificacao;
    QList<TNoPlano *> FRaizes;
    bool FMontado = false;
};
