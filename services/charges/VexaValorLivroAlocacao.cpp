#include "VexaValorLivroAlocacao.h"

#include "Nutil.h"
#include "TLeitorSQL.h"
#include "VexaAlocacaoMantida.h"
#include "TVexaMotorEncargos.h"
#include "VexaAlocacaoTipada.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace VexaValorLivroAlocacao {

QString SqlBensComValoresFiscais(const QString &empresa, int tipoConfiguracao)
{
    // One pass over the configurations of the type, grouped by asset: SQLite
    // took half as long again to look each asset's up twice.
    return QStringLiteral("select M.CODIGOBEM from PATCFGBEM M where M.TIPOCONFIGURACAO = %2 and M.CODIGOBEM in "
                          "(select P.CODIGOBEM from PATBEM P where P.CODIGOEMPRESA = %1 and P.TIPOLANCAMENTOCONTABIL = 1) "
                          "group by M.CODIGOBEM having max(case when M.TIPODEPRECIACAO = 1 then 1 else 0 end) = 1 and "
                          "max(case when M.TIPODEPRECIACAO <> 1 then 1 else 0 end) = 0")
        .arg(empresa)
        .arg(tipoConfiguracao);
}

QString EncargoAssinado(const QString &p)
{
    return QStringLiteral("case when %1TIPOENCARGO in (1, 5, 6) then %1VALOR else -%1VALOR end").arg(p);
}

namespace {

// The common table expressions CFG and VIGENCIA over the configurations A of
// the company's assets that `livro` (a condition on A) selects, of the assets
// `bens` (" and ..." on A.CODIGOBEM, or empty) selects; Vigencias below is the
// same rule on one asset's configurations.
QString SqlVigencias(const QString &empresa, const QString &livro, const QString &bens)
{
    // The highest code started by a date is the one in force, so a
    // configuration holds from its start until a higher code starts (ATE), and
    // one that a higher code started before or with it never holds; the one in
    // force on the asset's earliest start also holds before it (DESDE null).
    return QStringLiteral(
               "CFG as (select A.CODIGOBEM, A.CODIGOCFGBEM, A.VALORSOCIETARIO, A.DATAINICIAL, "
               "row_number() over (partition by A.CODIGOBEM order by A.DATAINICIAL, A.CODIGOCFGBEM desc) as PRIMEIRA, "
               "min(A.DATAINICIAL) over (partition by A.CODIGOBEM order by A.CODIGOCFGBEM desc rows between unbounded "
               "preceding and 1 preceding) as ATE from PATCFGBEM A where %2 "
               "and A.CODIGOBEM in (select CODIGOBEM from PATBEM where CODIGOEMPRESA = %1) %3), "
               "VIGENCIA as (select CODIGOBEM, CODIGOCFGBEM, VALORSOCIETARIO, case when PRIMEIRA = 1 then null else "
               "DATAINICIAL end as DESDE, ATE from CFG where PRIMEIRA = 1 or ATE is null or ATE > DATAINICIAL)")
        .arg(empresa, livro, bens);
}

QString CondicaoBens(const QString &bens)
{
    return bens.isEmpty() ? QString() : QStringLiteral("and ") + bens;
}

} // namespace

QString SqlValores(const QString &empresa, int tipoConfiguracao, const QString &bens)
{
    // VIGENCIA: the book's configurations with the dates each is in force. PESO:
    // the typed allocations with each configuration's value and their weight;
    // CRU: each one's rounded share; PARTE: the last one takes the remainder;
    // ALOC: the typed allocations and, down the transfers, those that continue
    // them, each with what it carries of its typed allocation's part; then the
    // allocations of the assets that hold their fiscal figures in the book.
    const QString sql = QStringLiteral(
        "(with recursive %2, "
        "PESO as (select A.CODIGOBEMCONTACONTABIL, A.CODIGOBEM, CF.CODIGOCFGBEM, CF.DESDE, CF.ATE, A.VALOR, "
        "A.QUANTIDADE, cast(coalesce(CF.VALORSOCIETARIO, 0) as numeric(15,2)) as V, "
        "case when max(case when coalesce(A.VALORSOCIETARIO, 0) <> 0 then 1 else 0 end) over (partition by "
        "A.CODIGOBEM, CF.CODIGOCFGBEM) = 1 then coalesce(A.VALORSOCIETARIO, 0) else coalesce(A.VALOR, 0) end as PESO "
        "from PATBEMCONTACONTABIL A join VIGENCIA CF on CF.CODIGOBEM = A.CODIGOBEM "
        "where A.CODIGOEMPRESA = %1 and %5 %3), "
        "CRU as (select CODIGOBEMCONTACONTABIL, CODIGOBEM, CODIGOCFGBEM, DESDE, ATE, VALOR, QUANTIDADE, V, "
        "cast(case when sum(PESO) over (partition by CODIGOBEM, CODIGOCFGBEM) <> 0 then V * PESO / sum(PESO) over "
        "(partition by CODIGOBEM, CODIGOCFGBEM) else V / count(*) over (partition by CODIGOBEM, CODIGOCFGBEM) end as "
        "numeric(15,2)) as PARTE, row_number() over (partition by CODIGOBEM, CODIGOCFGBEM order by "
        "CODIGOBEMCONTACONTABIL desc) as ORDEM from PESO), "
        "PARTE as (select CODIGOBEMCONTACONTABIL, CODIGOBEM, CODIGOCFGBEM, DESDE, ATE, VALOR, QUANTIDADE, case when "
        "ORDEM = 1 then cast(V - (sum(PARTE) over (partition by CODIGOBEM, CODIGOCFGBEM) - PARTE) as numeric(15,2)) "
        "else PARTE end as PARTE from CRU), "
        "ALOC (CODIGOBEMCONTACONTABIL, CODIGOBEM, CODIGOCFGBEM, DESDE, ATE, PARTE, VALORTIPADO, QUANTIDADETIPADA, "
        "VALOR) as (select CODIGOBEMCONTACONTABIL, CODIGOBEM, CODIGOCFGBEM, DESDE, ATE, PARTE, VALOR, QUANTIDADE, "
        "cast(PARTE as double precision) from PARTE union all select F.CODIGOBEMCONTACONTABIL, F.CODIGOBEM, "
        "R.CODIGOCFGBEM, R.DESDE, R.ATE, R.PARTE, R.VALORTIPADO, R.QUANTIDADETIPADA, cast(R.PARTE * "
        "coalesce(F.VALOR * 1.0 / nullif(R.VALORTIPADO, 0), F.QUANTIDADE * 1.0 / nullif(R.QUANTIDADETIPADA, 0), 1) "
        "as double precision) from PATBEMCONTACONTABIL F join ALOC R on %6) "
        "select CODIGOBEMCONTACONTABIL, CODIGOBEM, CODIGOCFGBEM, DESDE, ATE, VALOR from ALOC "
        "union all select A.CODIGOBEMCONTACONTABIL, A.CODIGOBEM, 0, cast(null as date), cast(null as date), "
        "cast(coalesce(A.VALOR, 0) as double precision) from PATBEMCONTACONTABIL A where A.CODIGOEMPRESA = %1 and "
        "A.CODIGOBEM in (%4) %3)");
    const QString livro = QStringLiteral("A.TIPODEPRECIACAO <> 1 and A.TIPOCONFIGURACAO = %1").arg(tipoConfiguracao);
    return sql.arg(empresa, SqlVigencias(empresa, livro, CondicaoBens(bens)), CondicaoBens(bens),
                   SqlBensComValoresFiscais(empresa, tipoConfiguracao), VexaAlocacaoTipada::SqlTipada(QStringLiteral("A")),
                   VexaAlocacaoTipada::SqlContinua(QStringLiteral("F"), QStringLiteral("R")));
}

namespace {

// An allocation as ValoresEmVigor reads it.
struct TAlocacaoLida {
    qint64 Codigo = 0;
    qint64 Origem = 0;
    double Valor = 0;
    double Quantidade = 0;
    double ValorSocietario = 0;
};

// A configuration of one of the books ValoresEmVigor values: the book's place
// among them, its dates and VALORSOCIETARIO.
struct TConfiguracaoLivro {
    size_t Livro = 0;
    TVigencia Vigencia;
    double Valor = 0;
};

// For each of an asset's allocations (in code order), the typed allocation it
// descends from, itself when typed (ALOC of SqlValores); -1 when its origins
// never reach one.
std::vector<int> TipadasDe(const std::vector<TAlocacaoLida> &alocacoes)
{
    const int n = int(alocacoes.size());
    std::vector<int> maes(size_t(n), -1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (j != i && alocacoes[size_t(j)].Codigo == alocacoes[size_t(i)].Origem)
                maes[size_t(i)] = j;
    std::vector<int> tipadas(size_t(n), -1);
    for (int i = 0; i < n; ++i) {
        int j = i;
        for (int passos = 0; passos <= n && j >= 0; ++passos) {
            if (VexaAlocacaoTipada::Tipada(alocacoes[size_t(j)].Origem, maes[size_t(j)] >= 0)) {
                tipadas[size_t(i)] = j;
                break;
            }
            j = maes[size_t(j)];
        }
    }
    return tipadas;
}

// The values of one asset's allocations in force on `data` in each book, into
// `valores` (SqlValores's rule on the asset's own rows).
void ValorarBem(const std::vector<TAlocacaoLida> &alocacoes, const std::vector<TConfiguracaoLivro> &configuracoes,
                const std::vector<bool> &fiscais, const QDate &data, std::vector<QHash<qint64, double>> &valores)
{
    if (alocacoes.empty())
        return;
    const std::vector<int> tipadas = TipadasDe(alocacoes);
    std::vector<int> indices;
    std::vector<TAlocacaoEncargo> doRateio;
    for (size_t i = 0; i < alocacoes.size(); ++i)
        if (tipadas[i] == int(i)) {
            indices.push_back(int(i));
            TAlocacaoEncargo a;
            a.Valor = alocacoes[i].Valor;
            a.ValorSocietario = alocacoes[i].ValorSocietario;
            doRateio.push_back(a);
        }
    const std::vector<double> pesos = VexaEncargos::PesosSocietarios(doRateio);
    std::vector<double> partes(pesos.size());
    std::vector<double> parteDe(alocacoes.size());
    std::vector<TVigencia> vigencias;
    for (size_t livro = 0; livro < valores.size(); ++livro) {
        if (fiscais[livro]) {
            for (const TAlocacaoLida &a : alocacoes)
                valores[livro].insert(a.Codigo, a.Valor);
            continue;
        }
        vigencias.clear();
        std::vector<double> valoresCfg;
        for (const TConfiguracaoLivro &c : configuracoes)
            if (c.Livro == livro) {
                vigencias.push_back(c.Vigencia);
                valoresCfg.push_back(c.Valor);
            }
        Vigencias(vigencias);
        size_t k = 0;
        while (k < vigencias.size() &&
               !(vigencias[k].Vigora && EmVigor(vigencias[k].Desde, vigencias[k].Ate, data)))
            ++k;
        if (k == vigencias.size() || indices.empty())
            continue;
        VexaEncargos::Ratear(valoresCfg[k], pesos.data(), int(pesos.size()), partes.data());
        for (size_t t = 0; t < indices.size(); ++t)
            parteDe[size_t(indices[t])] = partes[t];
        // What a transfer moved of a typed allocation carries its part in the
        // proportion of its value to the typed one's (of its quantity; whole).
        for (size_t i = 0; i < alocacoes.size(); ++i) {
            const int t = tipadas[i];
            if (t < 0)
                continue;
            const TAlocacaoLida &tipada = alocacoes[size_t(t)];
            const TAlocacaoLida &a = alocacoes[i];
            const double parte = parteDe[size_t(t)];
            valores[livro].insert(a.Codigo, t == int(i)                ? parte
                                            : tipada.Valor != 0        ? parte * (a.Valor / tipada.Valor)
                                            : tipada.Quantidade != 0   ? parte * (a.Quantidade / tipada.Quantidade)
                                                                       : parte);
        }
    }
}

} // namespace

std::vector<QHash<qint64, double>> ValoresEmVigor(const QString &empresa, const std::vector<int> &tiposConfiguracao,
                                                  const QDate &data, const QVariantMap &parametros, const QString &bens,
                                                  std::vector<QSet<qint64>> *comValoresFiscais)
{
    std::vector<QHash<qint64, double>> valores(tiposConfiguracao.size());
    if (tiposConfiguracao.empty())
        return valores;
    QStringList tipos;
    for (const int t : tiposConfiguracao)
        tipos << QString::number(t);
    const auto livroDoTipo = [&](int tipo) {
        return size_t(std::find(tiposConfiguracao.begin(), tiposConfiguracao.end(), tipo) - tiposConfiguracao.begin());
    };
    // The books' configurations of each asset, and of its fiscal ones whether
    // there are any of each configuration type.
    QHash<qint64, std::vector<TConfiguracaoLivro>> configuracoes;
    QHash<qint64, std::pair<int, std::vector<bool>>> fiscais;
    for (TLeitorSQL l(QStringLiteral("select A.CODIGOBEM, A.TIPOCONFIGURACAO, A.TIPODEPRECIACAO, A.CODIGOCFGBEM, "
                                     "A.DATAINICIAL, coalesce(A.VALORSOCIETARIO, 0), P.TIPOLANCAMENTOCONTABIL from "
                                     "PATCFGBEM A join PATBEM P on P.CODIGOBEM = A.CODIGOBEM where P.CODIGOEMPRESA = %1 "
                                     "and A.TIPOCONFIGURACAO in (%2) and A.TIPODEPRECIACAO is not null %3")
                          .arg(empresa, tipos.join(QStringLiteral(", ")), CondicaoBens(bens)),
                      parametros);
         l.Proxima();) {
        const size_t livro = livroDoTipo(int(l.Inteiro(1)));
        if (l.Inteiro(2) == 1) {
            auto &f = fiscais[l.Inteiro(0)];
            f.first = int(l.Inteiro(6));
            f.second.resize(tiposConfiguracao.size());
            f.second[livro] = true;
            continue;
        }
        TConfiguracaoLivro c;
        c.Livro = livro;
        c.Vigencia.Codigo = l.Inteiro(3);
        c.Vigencia.Inicio = l.Data(4);
        c.Valor = l.Real(5);
        configuracoes[l.Inteiro(0)].push_back(c);
    }

    // Whether the asset holds its fiscal figures in each book.
    const auto comFiscais = [&](qint64 bem, std::vector<bool> &doBem) {
        const auto c = configuracoes.constFind(bem);
        const auto f = fiscais.constFind(bem);
        for (size_t livro = 0; livro < tiposConfiguracao.size(); ++livro)
            doBem[livro] =
                f != fiscais.cend() &&
                ComValoresFiscais(f->first, f->second[livro],
                                  c != configuracoes.cend() && std::any_of(c->begin(), c->end(),
                                                                           [livro](const TConfiguracaoLivro &x) {
                                                                               return x.Livro == livro;
                                                                           }));
    };
    std::vector<bool> fiscaisDoBem(tiposConfiguracao.size());
    if (comValoresFiscais) {
        comValoresFiscais->assign(tiposConfiguracao.size(), QSet<qint64>());
        for (auto f = fiscais.cbegin(); f != fiscais.cend(); ++f) {
            comFiscais(f.key(), fiscaisDoBem);
            for (size_t livro = 0; livro < tiposConfiguracao.size(); ++livro)
                if (fiscaisDoBem[livro])
                    (*comValoresFiscais)[livro].insert(f.key());
        }
    }

    // The allocations come asset by asset; each asset is valued once its rows are read.
    const std::vector<TConfiguracaoLivro> nenhuma;
    std::vector<TAlocacaoLida> doBem;
    qint64 bem = 0;
    const auto valorar = [&]() {
        if (doBem.empty())
            return;
        comFiscais(bem, fiscaisDoBem);
        const auto c = configuracoes.constFind(bem);
        ValorarBem(doBem, c == configuracoes.cend() ? nenhuma : *c, fiscaisDoBem, data, valores);
        doBem.clear();
    };
    for (TLeitorSQL l(QStringLiteral("select A.CODIGOBEM, A.CODIGOBEMCONTACONTABIL, coalesce(A.CODIGOORIGEM, 0), "
                                     "coalesce(A.VALOR, 0), coalesce(A.QUANTIDADE, 0), coalesce(A.VALORSOCIETARIO, 0) "
                                     "from PATBEMCONTACONTABIL A where A.CODIGOEMPRESA = %1 %2 order by A.CODIGOBEM, "
                                     "A.CODIGOBEMCONTACONTABIL")
                          .arg(empresa, CondicaoBens(bens)),
                      parametros);
         l.Proxima();) {
        if (l.Inteiro(0) != bem) {
            valorar();
            bem = l.Inteiro(0);
        }
        doBem.push_back({l.Inteiro(1), l.Inteiro(2), l.Real(3), l.Real(4), l.Real(5)});
    }
    valorar();
    return valores;
}

void Vigencias(std::vector<TVigencia> &configuracoes)
{
    // The first: the earliest start, of two on one day the higher code.
    const auto primeira =
        std::min_element(configuracoes.begin(), configuracoes.end(), [](const TVigencia &a, const TVigencia &b) {
            return a.Inicio != b.Inicio ? a.Inicio < b.Inicio : a.Codigo > b.Codigo;
        });
    for (TVigencia &c : configuracoes) {
        // Until the earliest start of a higher code.
        c.Ate = QDate();
        for (const TVigencia &d : configuracoes)
            if (d.Codigo > c.Codigo && (!c.Ate.isValid() || d.Inicio < c.Ate))
                c.Ate = d.Inicio;
        c.Vigora = &c == &*primeira || !c.Ate.isValid() || c.Ate > c.Inicio;
        c.Desde = &c == &*primeira ? QDate() : c.Inicio;
    }
}

QString EmVigor(const QString &r, const QString &data)
{
    return QStringLiteral("(%1.DESDE is null or %1.DESDE <= %2) and (%1.ATE is null or %1.ATE > %2)").arg(r, data);
}

QString ParteDe(const QString &alocacao, const QString &v, const QString &q)
{
    return QStringLiteral("COALESCE(%2 * 1.0 / NULLIF(%1.VALOR, 0), %3 * 1.0 / NULLIF(%1.QUANTIDADE, 0), 0)")
        .arg(alocacao, v, q);
}

QString ValorDe(const QString &r, const QString &alocacao, const QString &v, const QString &q)
{
    return QStringLiteral("COALESCE(%1.VALOR, 0) * ").arg(r) + ParteDe(alocacao, v, q);
}

QString CondicaoEncargos(const QString &p, bool fiscal, const QString &empresa, int tipoConfiguracao)
{
    if (fiscal)
        return QStringLiteral(" and %1TIPODEPRECIACAO = 1 and %1TIPOCONFIGURACAO = %2 ").arg(p).arg(tipoConfiguracao);
    return QStringLiteral(" and (%1TIPODEPRECIACAO <> 1 or %1CODIGOBEM in (%2)) and %1TIPOCONFIGURACAO = %3 ")
        .arg(p, SqlBensComValoresFiscais(empresa, tipoConfiguracao))
        .arg(tipoConfiguracao);
}

TLivroDoBem LivroDoBemEm(qint64 bem, int tipoConfiguracao, const QDate &dia)
{
    TLivroDoBem livro;
    const QVariantMap parametros{{QStringLiteral("BEM"), bem},
                                 {QStringLiteral("FIM"), dia},
                                 {QStringLiteral("SEGUINTE"), dia.addDays(1)}};
    const QString empresa = QStringLiteral("(select CODIGOEMPRESA from PATBEM where CODIGOBEM = :BEM)");
    for (TLeitorSQL l(QStringLiteral("select count(R.CODIGOBEMCONTACONTABIL), sum(R.VALOR - %1) from PATBEMCONTACONTABIL "
                                     "ALO join %2 R on R.CODIGOBEMCONTACONTABIL = ALO.CODIGOBEMCONTACONTABIL and %3 "
                                     "left join (select CODIGOBEMCONTACONTABIL, sum(VALOR) V, sum(QUANTIDADE) Q from "
                                     "PATBAIXABEMCONTACONTABIL where DATABAIXA <= :FIM group by CODIGOBEMCONTACONTABIL) "
                                     "BX on BX.CODIGOBEMCONTACONTABIL = ALO.CODIGOBEMCONTACONTABIL where ALO.CODIGOBEM "
                                     "= :BEM and R.CODIGOCFGBEM <> 0 and %4")
                          .arg(ValorDe(QStringLiteral("R"), QStringLiteral("ALO"), QStringLiteral("coalesce(BX.V, 0)"),
                                       QStringLiteral("coalesce(BX.Q, 0)")),
                               SqlValores(empresa, tipoConfiguracao, QStringLiteral("A.CODIGOBEM = :BEM")),
                               EmVigor(QStringLiteral("R"), QStringLiteral(":FIM")),
                               VexaAlocacaoMantida::Sql(QStringLiteral("ALO"), QStringLiteral(":FIM"),
                                                        QStringLiteral(":SEGUINTE"))),
                      parametros);
         l.Proxima();) {
        livro.Existe = l.Inteiro(0) > 0;
        livro.Valor = Nutil::RoundValor(l.Real(1), 2);
    }
    for (TLeitorSQL l(QStringLiteral("select sum(%1) from PATENCCONTACONTABIL E where E.CODIGOBEM = :BEM and %2 %3")
                          .arg(EncargoAssinado(QStringLiteral("E.")),
                               VexaAlocacaoMantida::SqlEncargoAte(QStringLiteral("E."), QStringLiteral(":FIM"),
                                                                  QStringLiteral(":SEGUINTE")),
                               CondicaoEncargos(QStringLiteral("E."), false, empresa, tipoConfiguracao)),
                      parametros);
         l.Proxima();)
        livro.Encargos = Nutil::RoundValor(l.Real(0), 2);
    return livro;
}

} // namespace VexaValorLivroAlocacao
