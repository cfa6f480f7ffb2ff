#include "TVexaServicosEncargo.h"

#include "EnErro.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaAlocacaoMantida.h"
#include "VexaValorLivroAlocacao.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace
{

using namespace VexaValorLivroAlocacao;

// The condition that the asset of `coluna` has one of the numbers (`numeros`, a
// FilterInterval condition on NUMEROBEM; empty: any), empty when it is empty.
QString BensDosNumeros(const QString &coluna, const QString &numeros)
{
    return numeros.isEmpty()
               ? QString()
               : QStringLiteral("%1 in (select CODIGOBEM from PATBEM where 1 = 1 %2)").arg(coluna, numeros);
}

// An allocation holding an asset at the end of the period: whether the branch
// and account filters select it, its own value held (Peso), whether its asset
// has a fiscal configuration, and the part of it its write-offs took (ParteDe).
struct TAlocacaoNoFim {
    qint64 Codigo = 0;
    std::optional<qint64> Estab;
    std::optional<qint64> Conta;
    bool Selecionada = false;
    double Peso = 0;
    bool Fiscal = false;
    double Parte = 0;
};

// An asset of the comparison with its allocations held at the end of the
// period, its value in each book then (empty: not in the book) and each book's
// charges counted by then.
struct TBemComparado {
    qint64 Codigo = 0;
    QString Descricao;
    std::optional<qint64> Numero;
    std::optional<qint64> Adicao;
    QDate Aquisicao;
    std::vector<TAlocacaoNoFim> Alocacoes;
    std::array<std::optional<double>, 3> Valores;
    std::array<double, 3> Encargos{};
};

// Of the company `e` (a literal), the allocations holding its assets (of the
// numbers `numeros` selects, BensDosNumeros) at the end of :FIM, of the assets
// incorporated by then and not written off or merged by then, with what their
// write-offs up to then took of them; `filtros` (on ALO) the branch and account
// filters.
QString AlocacoesNoFim(const QString &e, const QString &numeros, const QString &filtros)
{
    return QStringLiteral("select ALO.CODIGOBEM, ALO.CODIGOBEMCONTACONTABIL, ALO.CODIGOESTAB, ALO.CONTACTB, "
                          "PB.DESCRISAO, PB.NUMEROBEM, PB.ADICAO, PB.DATAAQUISICAO, "
                          "case when 1 = 1 %1 then 1 else 0 end, coalesce(ALO.VALOR, 0) - coalesce(BX.V, 0), "
                          "case when exists (select 1 from PATCFGBEM C where C.CODIGOBEM = ALO.CODIGOBEM %2) then 1 "
                          "else 0 end, %3 from PATBEMCONTACONTABIL ALO join PATBEM PB on PB.CODIGOBEM = ALO.CODIGOBEM "
                          "left join (select CODIGOBEMCONTACONTABIL, sum(VALOR) V, sum(QUANTIDADE) Q from "
                          "PATBAIXABEMCONTACONTABIL where DATABAIXA <= :FIM group by CODIGOBEMCONTACONTABIL) BX on "
                          "BX.CODIGOBEMCONTACONTABIL = ALO.CODIGOBEMCONTACONTABIL ")
               .arg(filtros, CondicaoEncargos(QStringLiteral("C."), true, e, 1),
                    ParteDe(QStringLiteral("ALO"), QStringLiteral("BX.V"), QStringLiteral("BX.Q"))) +
           QStringLiteral(" where ALO.CODIGOEMPRESA = %1 and PB.DATAINCORPORACAO <= :FIM and (coalesce(PB.SITUACAO, 0) "
                          "not in (1, 2, 3, 7) or PB.DATASITUACAO > :FIM) and %2 ")
               .arg(e, VexaAlocacaoMantida::Sql(QStringLiteral("ALO"), QStringLiteral(":FIM"),
                                                QStringLiteral(":SEGUINTE"))) +
           (numeros.isEmpty() ? QString()
                              : QStringLiteral(" and ") + BensDosNumeros(QStringLiteral("ALO.CODIGOBEM"), numeros));
}

// Of the company `e`, the charge rows counted by the end of :FIM with what
// decides their book (LivroDoEncargo) and their sign (SinalEncargo): one read
// for the three books.
QString EncargosNoFim(const QString &e, const QString &numeros)
{
    return QStringLiteral("select E.CODIGOBEM, E.TIPODEPRECIACAO, E.TIPOCONFIGURACAO, E.TIPOENCARGO, E.VALOR from "
                          "PATENCCONTACONTABIL E where E.CODIGOBEM in (select CODIGOBEM from PATBEM where "
                          "CODIGOEMPRESA = %1) and %2")
               .arg(e, VexaAlocacaoMantida::SqlEncargoAte(QStringLiteral("E."), QStringLiteral(":FIM"),
                                                          QStringLiteral(":SEGUINTE"))) +
           (numeros.isEmpty() ? QString()
                              : QStringLiteral(" and ") + BensDosNumeros(QStringLiteral("E.CODIGOBEM"), numeros));
}

// A whole-number column, empty when null.
std::optional<qint64> Opcional(const TLeitorSQL &l, int coluna)
{
    return l.Nulo(coluna) ? std::nullopt : std::optional<qint64>(l.Inteiro(coluna));
}

// The assets of the company `e` held at the end of `fim` with an allocation,
// their allocations and charges, appended to `bens`.
void LerEmpresa(const QString &e, const QString &numeros, const QString &filtros, const QDate &fim,
                std::vector<TBemComparado> &bens)
{
    const QVariantMap datas{{QStringLiteral("FIM"), fim}, {QStringLiteral("SEGUINTE"), fim.addDays(1)}};
    // The corporate and fair-value books' values in force at the end, and the
    // assets that hold their fiscal figures there.
    std::vector<QSet<qint64>> comValoresFiscais;
    const std::vector<QHash<qint64, double>> livros = ValoresEmVigor(
        e, {1, 2}, fim, QVariantMap(), BensDosNumeros(QStringLiteral("A.CODIGOBEM"), numeros), &comValoresFiscais);
    const size_t primeiro = bens.size();
    QHash<qint64, size_t> indice;
    for (TLeitorSQL l(AlocacoesNoFim(e, numeros, filtros), datas); l.Proxima();) {
        const qint64 codigo = l.Inteiro(0);
        auto it = indice.constFind(codigo);
        if (it == indice.cend()) {
            TBemComparado b;
            b.Codigo = codigo;
            b.Descricao = l.Texto(4);
            b.Numero = Opcional(l, 5);
            b.Adicao = Opcional(l, 6);
            b.Aquisicao = l.Data(7);
            it = indice.insert(codigo, bens.size());
            bens.push_back(std::move(b));
        }
        bens[*it].Alocacoes.push_back(
            {l.Inteiro(1), Opcional(l, 2), Opcional(l, 3), l.Inteiro(8) != 0, l.Real(9), l.Inteiro(10) != 0, l.Real(11)});
    }
    if (bens.size() == primeiro)
        return;
    for (TLeitorSQL l(EncargosNoFim(e, numeros), datas); l.Proxima();) {
        const auto it = indice.constFind(l.Inteiro(0));
        if (it == indice.cend())
            continue;
        TBemComparado &b = bens[*it];
        const qint64 metodo = l.Inteiro(1);
        const qint64 tipoConfiguracao = l.Inteiro(2);
        const double assinado = SinalEncargo(int(l.Inteiro(3))) * l.Real(4);
        for (size_t livro = 0; livro < 3; ++livro)
            if (DosTresLivros(livro, metodo, tipoConfiguracao, b.Codigo, comValoresFiscais))
                b.Encargos[livro] += assinado;
    }
    // The asset's values in the books: the sums of its allocations', each less
    // what its write-offs took (ValorDe); empty for a book none of them is in.
    for (size_t i = primeiro; i < bens.size(); ++i)
        for (const TAlocacaoNoFim &a : bens[i].Alocacoes) {
            auto &v = bens[i].Valores;
            if (a.Fiscal)
                v[0] = v[0].value_or(0) + a.Peso;
            for (size_t livro = 1; livro < 3; ++livro) {
                const auto valor = livros[livro - 1].constFind(a.Codigo);
                if (valor != livros[livro - 1].cend())
                    v[livro] = v[livro].value_or(0) + (*valor - *valor * a.Parte);
            }
        }
}

} // namespace

TnClientDataSet *TVexaServicosEncargo::ListarEncargoComparativoDepreciacao(const QString &codigoEmpresa,
                                                                         const QString &codigoEstab,
                                                                         const QString &contaContabil,
                                                                         const QDate &periodoInicial,
                                                                         const QDate &periodoFinal,
                                                                         const QString &numeroBem)
{
    Q_UNUSED(periodoInicial);
    QString empresas;
    try {
        empresas = Nutilinclusao::FilterInterval(QStringLiteral("CODIGOEMPRESA"), codigoEmpresa);
    } catch (const EnErro &) {
        // Not a company code: nothing is selected.
        empresas = QStringLiteral(" AND (1 = 0) ");
    }
    const QString filtros = Nutilinclusao::FilterInterval(QStringLiteral("ALO.CODIGOESTAB"), codigoEstab) +
                            Nutilinclusao::FilterInterval(QStringLiteral("ALO.CONTACTB"), contaContabil);
    const QString numeros = Nutilinclusao::FilterInterval(QStringLiteral("NUMEROBEM"), numeroBem);
    const QDate fim = Nutil::EndOfTheMonth(periodoFinal);
    // Each company's book values are shared among its assets' allocations.
    std::vector<TBemComparado> bens;
    for (TLeitorSQL l(QStringLiteral("select distinct CODIGOEMPRESA from PATBEM where 1 = 1 ") + empresas + numeros,
                      QVariantMap());
         l.Proxima();)
        LerEmpresa(QString::number(l.Inteiro(0)), numeros, filtros, fim, bens);

    // One row per asset that the filters select (an allocation of it in the
    // branches and accounts chosen), under its allocation so selected with the
    // largest value held, of equal ones the lowest code; its figures are the
    // whole asset's, rounded to cents.
    struct TLinha {
        size_t Bem;
        const TAlocacaoNoFim *Alocacao;
    };
    std::vector<TLinha> linhas;
    for (size_t i = 0; i < bens.size(); ++i) {
        const TAlocacaoNoFim *escolhida = nullptr;
        for (const TAlocacaoNoFim &a : bens[i].Alocacoes)
            if (a.Selecionada && (!escolhida || std::tuple(-a.Peso, a.Codigo) <
                                                     std::tuple(-escolhida->Peso, escolhida->Codigo)))
                escolhida = &a;
        if (escolhida)
            linhas.push_back({i, escolhida});
    }
    // A branch left empty comes first.
    std::sort(linhas.begin(), linhas.end(), [&bens](const TLinha &a, const TLinha &b) {
        return std::tuple(a.Alocacao->Estab, bens[a.Bem].Codigo) < std::tuple(b.Alocacao->Estab, bens[b.Bem].Codigo);
    });
    const auto inteiro = [](TnLinhaCarga &linha, int coluna, const std::optional<qint64> &v) {
        if (v)
            linha.Inteiro(coluna, *v);
    };

    auto ds = std::make_unique<TnClientDataSet>();
    TnFieldDefs *defs = ds->FieldDefs();
    for (const char *c : {"CODIGOBEM", "CODIGOESTAB"})
        defs->Add(QLatin1String(c), ftLargeint);
    defs->Add(QStringLiteral("DESCRICAO"), ftString);
    for (const char *c : {"NUMEROBEM", "ADICAO"})
        defs->Add(QLatin1String(c), ftLargeint);
    defs->Add(QStringLiteral("DATAAQUISICAO"), ftDate);
    for (const char *c : {"VALOR", "VALORSOCIETARIO", "VALORJUSTO"})
        defs->Add(QLatin1String(c), ftFloat);
    defs->Add(QStringLiteral("CONTACTB"), ftLargeint);
    for (const char *c : {"ENCARGOFISCAL", "ENCARGOSOCIETARIO", "ENCARGOJUSTO"})
        defs->Add(QLatin1String(c), ftFloat);
    ds->IniciarCarga();
    TnLinhaCarga linha(ds.get());
    for (const TLinha &l : linhas) {
        const TBemComparado &b = bens[l.Bem];
        linha.Limpar();
        linha.Inteiro(0, b.Codigo);
        inteiro(linha, 1, l.Alocacao->Estab);
        linha.Texto(2, b.Descricao);
        inteiro(linha, 3, b.Numero);
        inteiro(linha, 4, b.Adicao);
        linha.Data(5, b.Aquisicao);
        for (size_t livro = 0; livro < 3; ++livro) {
            if (const std::optional<double> &v = b.Valores[livro])
                linha.Real(6 + int(livro), Nutil::RoundValor(*v, 2));
            linha.Real(10 + int(livro), Nutil::RoundValor(b.Encargos[livro], 2));
        }
        inteiro(linha, 9, l.Alocacao->Conta);
        ds->CarregarLinha(linha);
    }
    ds->FinalizarCarga();
    return ds.release();
}
