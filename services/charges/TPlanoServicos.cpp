/*
 * Builds a chart tree for one company from PLANOESPEC, CENTROCUSTO or LOCALFISICO rows. LerPlano
 * reads code, classification, description and type; the constructor indexes every entry by code
 * and the type-1 entries by classification. Adicionar accumulates values per code, creates an
 * analytic entry for a code the chart lacks, and marks the tree stale. Nos rebuilds the tree on
 * demand through Montar. Node pointers stay valid because FNos owns each node through a
 * unique_ptr.
 */
#include "TPlanoServicos.h"

#include "Nutil.h"
#include "TLeitorSQL.h"

#include <QSet>

#include <algorithm>
#include <functional>

namespace
{

// Table and column names are spliced into the SQL text, so only the company is bound; column 3
// read as an integer becomes the entry type, and an empty result gives an empty vector.
std::vector<TEntradaPlano> LerPlano(const char *tabela, const char *codigo, const char *classificacao,
                                    const char *descricao, const char *tipo, int empresa)
{
    std::vector<TEntradaPlano> entradas;
    for (TLeitorSQL l(QStringLiteral("select %1, %2, %3, %4 from %5 where CODIGOEMPRESA = :E")
                          .arg(QLatin1String(codigo), QLatin1String(classificacao), QLatin1String(descricao),
                               QLatin1String(tipo), QLatin1String(tabela)),
                      QVariantList{empresa});
         l.Proxima();)
        entradas.push_back({l.Inteiro(0), l.Texto(1), l.Texto(2), int(l.Inteiro(3))});
    return entradas;
}

// This compares QStrings, so "1.10" sorts before "1.2".
bool PorClassificacao(const TNoPlano *a, const TNoPlano *b)
{
    return a->Classificacao() < b->Classificacao();
}

} // namespace

QString TNoPlano::DescricaoCompleta() const
{
    return FEntrada.Classificacao + QStringLiteral(" - ") + FEntrada.Descricao;
}

TPlanoServicos::TPlanoServicos(std::vector<TEntradaPlano> entradas)
{
    for (TEntradaPlano &e : entradas) {
        auto no = std::make_unique<TNoPlano>();
        no->FEntrada = std::move(e);
        FPorCodigo.insert(no->Codigo(), no.get());
        // Only type 1 entries can become parents; when two share a classification, insert keeps
        // the later one.
        if (no->Tipo() == 1)
            FSinteticosPorClassificacao.insert(no->Classificacao(), no.get());
        FNos.push_back(std::move(no));
    }
}

TPlanoServicos::~TPlanoServicos() = default;

std::unique_ptr<TPlanoServicos> TPlanoServicos::NovoPlanoConta(int codigoEmpresa)
{
    return std::make_unique<TPlanoServicos>(
        LerPlano("PLANOESPEC", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", codigoEmpresa));
}

std::unique_ptr<TPlanoServicos> TPlanoServicos::NovoPlanoCentroCusto(int codigoEmpresa)
{
    return std::make_unique<TPlanoServicos>(LerPlano("CENTROCUSTO", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO",
                                                     "DESCRCENTROCUSTO", "TIPOCENTROCUSTO", codigoEmpresa));
}

std::unique_ptr<TPlanoServicos> TPlanoServicos::NovoPlanoLocalFisico(int codigoEmpresa)
{
    return std::make_unique<TPlanoServicos>(LerPlano("LOCALFISICO", "CODIGOLOCALFISICO", "CLASSIFLOCALFISICO",
                                                     "DESCRLOCALFISICO", "TIPOLOCALFISICO", codigoEmpresa));
}

void TPlanoServicos::Adicionar(const TRecInfoValorPlano &info)
{
    const qint64 codigo = qint64(info.Codigo);
    TNoPlano *no = FPorCodigo.value(codigo);
    if (!no) {
        auto novo = std::make_unique<TNoPlano>();
        // An unknown code becomes type 2 with an empty description, so it can never be a parent.
        novo->FEntrada = {codigo, info.Classificacao, QString(), 2};
        no = novo.get();
        FPorCodigo.insert(codigo, no);
        FNos.push_back(std::move(novo));
    }
    // Values for the same code add up; FComValor records that a value arrived even if the values
    // cancel out.
    no->FProprio += info.Valor;
    no->FComValor = true;
    FMontado = false;
}

const QList<TNoPlano *> &TPlanoServicos::Nos()
{
    if (!FMontado)
        Montar();
    return FRaizes;
}

void TPlanoServicos::Montar()
{
    // The nearest synthetic entry above a classification (nullptr: a top entry).
    const auto pai = [this](const TNoPlano *no) -> TNoPlano * {
        QString c = no->Classificacao();
        // Each turn strips one dotted segment, so "1.01.003" tries "1.01" and then "1"; p > 0
        // stops at a leading dot.
        for (qsizetype p = c.lastIndexOf(QLatin1Char('.')); p > 0; p = c.lastIndexOf(QLatin1Char('.'))) {
            c.truncate(p);
            if (TNoPlano *s = FSinteticosPorClassificacao.value(c); s && s != no)
                return s;
        }
        return nullptr;
    };
    FRaizes.clear();
    for (const auto &no : FNos) {
        // Reset so that a rebuild after further Adicionar calls drops the old children and totals.
        no->FFilhos.clear();
        no->FValor = 0;
    }
    // The entries with a value and every synthetic entry above them.
    QSet<TNoPlano *> listados;
    for (const auto &no : FNos) {
        // An entry whose own sum rounds to 0.00, such as 0.004, is left out and adds nothing to
        // any total.
        if (!no->FComValor || Nutil::RoundValor(no->FProprio, 2) == 0)
            continue;
        // The climb stops at an entry already listed, so a parent shared by many descendants gets
        // each child once.
        for (TNoPlano *n = no.get(); n && !listados.contains(n); n = pai(n)) {
            listados.insert(n);
            if (TNoPlano *p = pai(n))
                p->FFilhos << n;
            else
                FRaizes << n;
        }
    }
    // Recursive: a node's total is its own sum plus its children's rounded totals, rounded again
    // to cents.
    const std::function<double(TNoPlano *)> totalizar = [&](TNoPlano *n) {
        std::sort(n->FFilhos.begin(), n->FFilhos.end(), PorClassificacao);
        double total = n->FProprio;
        for (TNoPlano *f : n->FFilhos)
            total += totalizar(f);
        n->FValor = Nutil::RoundValor(total, 2);
        return n->FValor;
    };
    std::sort(FRaizes.begin(), FRaizes.end(), PorClassificacao);
    for (TNoPlano *r : FRaizes)
        totalizar(r);
    FMontado = true;
}
