#include "VexaDesmembramento.h"

#include "EnErro.h"
#include "InsertPatBem.h"
#include "InsertPatBemContaContabil.h"
#include "InsertPatCFGBem.h"
#include "InsertPatCFGDACON.h"
#include "InsertPatEncContaContabil.h"
#include "NbloqueioBem.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "SqlExecucao.h"
#include "TVexaMotorEncargos.h"
#include "TVexaServicos.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnDMSQLDataSet.h"
#include "TnTransacao.h"

#include <QMetaType>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace
{

using TLinhas = QList<QVariantList>;

TLinhas LinhasDoBem(const QString &sql, qint64 bem)
{
    return Nutildb::ConsultarSQL(sql, QVariantList{bem}).Linhas;
}

QDate DataDe(const QVariant &v)
{
    return v.isNull() ? QDate() : v.toDate();
}

qint64 CodigoOuZero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

double Cents(double x)
{
    return Nutil::RoundValor(x, 2);
}

// One amount of every row of the split asset: the shares taken by the new
// additions so far, the rest staying with the asset.
struct TExtraido {
    std::vector<double> Valores;
    explicit TExtraido(size_t n = 0) : Valores(n, 0.0) {}
    double Tomar(size_t i, double total, double p)
    {
        const double parte = Cents(total * p);
        Valores[i] += parte;
        return parte;
    }
    double Resto(size_t i, double total) const { return Cents(total - Valores[i]); }
};

bool Inteiro(double x)
{
    return std::abs(x - std::round(x)) < 1e-9;
}

} // namespace

namespace VexaDesmembramento
{

std::vector<qint64> Desmembrar(qint64 codigoBem, const std::vector<TLinhaDesmembramento> &linhas)
{
    TnDMConexao &conexao = nDMConexao();
    TnTransacao t(&conexao);
    // The company's numbering first (the new additions), then the asset.
    const TLinhas dono = LinhasDoBem(QStringLiteral("select CODIGOEMPRESA from PATBEM where CODIGOBEM = :B"), codigoBem);
    if (!dono.isEmpty())
        NbloqueioBem::BloquearNumeracaoBens(conexao, dono.first().first().toInt());
    NbloqueioBem::BloquearBens(conexao, &codigoBem, 1);

    const TLinhas bem = LinhasDoBem(
        QStringLiteral(
            "select CODIGOEMPRESA, NUMEROBEM, DATAAQUISICAO, DATAINCORPORACAO, TIPOPATRIMONIO, DATAGARANTIA, "
            "DATASITUACAO, CODIGOGRUPO, SITUACAO, BEMAGLUTINADO, TIPOLANCAMENTOCONTABIL, CHAVELCTOFISENT, "
            "VALOR from PATBEM where CODIGOBEM = :B"),
        codigoBem);
    if (bem.isEmpty())
        throw EnErro(QStringLiteral("Bem informado não existe ou não pertence a empresa!"));
    const QVariantList &b = bem.first();
    const int empresa = b[0].toInt();
    const double valorBem = b[12].toDouble();
    if (Cents(valorBem) == 0)
        throw EnErro(QStringLiteral("Não é possível desmembrar um bem sem valor!"));
    double soma = 0;
    for (const TLinhaDesmembramento &l : linhas)
        soma += l.Valor;
    if (Cents(soma) != Cents(valorBem))
        throw EnErro(QStringLiteral("O valor total dos bens deve ser igual ao valor do bem original"));
    if (linhas.size() < 2)
        return {};
    for (const TLinhaDesmembramento &l : linhas)
        if (!Inteiro(l.Quantidade) || l.Quantidade <= 0)
            throw EnErro(QStringLiteral("A quantidade de \"%1\" (%2) não é um número inteiro de unidades: as "
                                        "alocações do bem só podem ser divididas em unidades inteiras.")
                             .arg(l.Descricao, Nutil::FloatToStr(l.Quantidade)));

    // Proportions unrounded; each new addition's value in cents.
    std::vector<double> p;
    for (const TLinhaDesmembramento &l : linhas)
        p.push_back(l.Valor / valorBem);

    const TLinhas alocacoes = LinhasDoBem(
        QStringLiteral("select CODIGOBEMCONTACONTABIL, CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, "
                       "DATAINICIAL, DATAFINAL, QUANTIDADE, VALOR, VALORSOCIETARIO from PATBEMCONTACONTABIL "
                       "where CODIGOBEM = :B order by CODIGOBEMCONTACONTABIL"),
        codigoBem);
    const TLinhas configuracoes = LinhasDoBem(
        QStringLiteral(
            "select CODIGOCFGBEM, TIPODEPRECIACAO, TIPOCONFIGURACAO, DATAINICIAL, DATAFINAL, PERCENTUALENCARGO, "
            "VIDAUTIL, CONTACTBENCARGO, VALORRESIDUAL, ENCARGOACUMULADO, VALORSOCIETARIO, UNIDADEMEDIDA, "
            "PRODUCAOMENSALUNIDADES, PRODUCAOTOTALUNIDADES from PATCFGBEM where CODIGOBEM = :B "
            "order by CODIGOCFGBEM"),
        codigoBem);
    const TLinhas encargos = LinhasDoBem(
        QStringLiteral("select CODIGOENCCONTACONTABIL, CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, "
                       "DATAINICIAL, DATAFINAL, VALOR, TIPOENCARGO, TIPODEPRECIACAO, TIPOCONFIGURACAO "
                       "from PATENCCONTACONTABIL where CODIGOBEM = :B order by CODIGOENCCONTACONTABIL"),
        codigoBem);
    const TLinhas regras = LinhasDoBem(
        QStringLiteral(
            "select SEQ, TIPODACONCREDITO, DATAINICIAL, DATAFINAL, ORIGEMBEM, UTILIZACAOBEM, IDENTIFICACAOBEM, "
            "CDSITUATRIBUTCOFINS, CDSITUATRIBUTPIS, TIPOAPURACAO, DATAFINALAPROVEITAMENTO, BASECALCULO, "
            "VALOROPERACAO from PATCFGDACON where CODIGOBEM = :B order by SEQ"),
        codigoBem);
    const TLinhas parcelas = LinhasDoBem(
        QStringLiteral(
            "select SEQ, CODIGOESTAB, PARCELA, PERIODO, QUOTAMENSAL, VALORPIS, VALORCOFINS, CDSITUATRIBUTPIS, "
            "CDSITUATRIBUTCOFINS, VALOROPERACAO from PATCREDITODACON where CODIGOBEM = :B "
            "order by SEQ, CODIGOESTAB, PARCELA"),
        codigoBem);

    // The charges are recomputed from the latest start of a charge other than
    // an opening balance (kind 6).
    QDate ultimoEncargo;
    for (const QVariantList &e : encargos)
        if (e[8].toInt() != 6 && DataDe(e[5]) > ultimoEncargo)
            ultimoEncargo = DataDe(e[5]);

    const qint64 numero = b[1].toLongLong();
    int adicao = int(TnDMSQLDataSet::PegarProximoCodigo(
        QStringLiteral("PATBEM"), QStringLiteral("ADICAO"),
        QStringLiteral("NUMEROBEM = %1 and CODIGOEMPRESA = %2").arg(numero).arg(empresa)));

    // The allocation rows in generations: those in force, then those closed on the
    // same day (a transfer's history). Every asset of the split holds in each
    // generation its own quantity and, in force, its own value, shared over the
    // generation's rows by their quantities and values.
    std::vector<std::vector<size_t>> geracoes;
    {
        QList<QDate> fins;
        for (size_t i = 0; i < size_t(alocacoes.size()); ++i) {
            const QDate fim = DataDe(alocacoes[int(i)][6]);
            qsizetype g = fins.indexOf(fim);
            if (g < 0) {
                g = fins.size();
                fins << fim;
                geracoes.emplace_back();
            }
            geracoes[size_t(g)].push_back(i);
        }
    }
    // The split asset keeps its rows: each needs a unit, or it would hold value without units.
    for (const std::vector<size_t> &g : geracoes)
        if (linhas.front().Quantidade < double(g.size()))
            throw EnErro(QStringLiteral("O bem %1 tem %2 alocações e não pode ficar com menos de %2 unidades no "
                                        "desmembramento.")
                             .arg(codigoBem)
                             .arg(g.size()));
    // The split asset's units on its rows, generation by generation, by what each
    // holds, each keeping at least one; the units each row has left for the
    // additions.
    std::vector<double> quantidadesBem(alocacoes.size(), 0.0), restantes(alocacoes.size(), 0.0);
    for (const std::vector<size_t> &g : geracoes) {
        std::vector<double> pesos;
        for (size_t i : g)
            pesos.push_back(alocacoes[int(i)][7].toDouble());
        const std::vector<double> partes = VexaEncargos::RatearUnidadesAlocacoes(linhas.front().Quantidade, pesos);
        for (size_t k = 0; k < g.size(); ++k) {
            quantidadesBem[g[k]] = partes[k];
            restantes[g[k]] = std::max(pesos[k] - partes[k], 0.0);
        }
    }
    // An addition's units on the rows, generation by generation, by the units
    // each row has left: a row without any left gets none.
    const auto quantidadesAdicao = [&](double quantidade) {
        std::vector<double> q(alocacoes.size(), 0.0);
        for (const std::vector<size_t> &g : geracoes) {
            std::vector<double> pesos;
            for (size_t i : g)
                pesos.push_back(restantes[i]);
            const std::vector<double> partes = VexaEncargos::RatearUnidades(quantidade, pesos);
            for (size_t k = 0; k < g.size(); ++k) {
                q[g[k]] = partes[k];
                restantes[g[k]] = std::max(restantes[g[k]] - partes[k], 0.0);
            }
        }
        return q;
    };
    // A generation's total of an allocation column.
    const auto somaGeracao = [&](const std::vector<size_t> &g, int coluna) {
        double soma = 0;
        for (size_t i : g)
            soma += alocacoes[int(i)][coluna].toDouble();
        return soma;
    };
    // `valor` over the rows of `g` by their units (rows without units get
    // nothing), in cents, the last row with units taking the remainder.
    const auto porUnidades = [&](const std::vector<size_t> &g, const std::vector<double> &quantidades, double valor,
                                 std::vector<double> &destino) {
        std::vector<double> pesos;
        std::vector<size_t> comUnidades;
        for (size_t i : g) {
            destino[i] = 0;
            if (quantidades[i] > 0) {
                pesos.push_back(quantidades[i]);
                comUnidades.push_back(i);
            }
        }
        std::vector<double> partes(pesos.size());
        if (!pesos.empty())
            VexaEncargos::Ratear(Cents(valor), pesos.data(), int(pesos.size()), partes.data());
        for (size_t k = 0; k < comUnidades.size(); ++k)
            destino[comUnidades[k]] = partes[k];
    };
    // Where an allocation or a charge stands: branch, account, cost centre, location.
    using TChave = std::tuple<int, qint64, qint64, qint64>;
    const auto chave = [](const QVariantList &l) {
        return TChave{l[1].toInt(), l[2].toLongLong(), CodigoOuZero(l[3]), CodigoOuZero(l[4])};
    };
    // What the new additions took of each allocation's value and corporate value.
    TExtraido aloValor(alocacoes.size()), aloSocietario(alocacoes.size());
    TExtraido cfgEncargo(configuracoes.size()), cfgSocietario(configuracoes.size()),
        cfgResidual(configuracoes.size());
    TExtraido encValor(encargos.size());
    TExtraido regBase(regras.size()), regOperacao(regras.size());
    TExtraido parQuota(parcelas.size()), parPis(parcelas.size()), parCofins(parcelas.size()),
        parOperacao(parcelas.size());

    InsertPatBem novoBem;
    InsertPatBemContaContabil novaAlocacao;
    InsertPatEncContaContabil novoEncargo;
    InsertPatCFGBem novaCfg;
    InsertPatCFGDACON novaRegra;
    TnBulkInsert novaParcela(QStringLiteral("PATCREDITODACON"),
                             {QStringLiteral("CODIGOBEM"), QStringLiteral("SEQ"), QStringLiteral("CODIGOESTAB"),
                              QStringLiteral("PARCELA"), QStringLiteral("PERIODO"), QStringLiteral("QUOTAMENSAL"),
                              QStringLiteral("VALORPIS"), QStringLiteral("VALORCOFINS"),
                              QStringLiteral("CDSITUATRIBUTPIS"), QStringLiteral("CDSITUATRIBUTCOFINS"),
                              QStringLiteral("VALOROPERACAO")},
                             &conexao);
    std::vector<qint64> novos;
    double valorTomado = 0;
    for (size_t r = 1; r < linhas.size(); ++r) {
        const TLinhaDesmembramento &l = linhas[r];
        const double valor = Cents(l.Valor);
        valorTomado += valor;
        novoBem.SetCodigoEmpresa(empresa);
        novoBem.SetNumeroBem(numero);
        novoBem.SetDataAquisicao(DataDe(b[2]));
        novoBem.SetDataIncorporacao(DataDe(b[3]));
        novoBem.SetTipoPatrimonio(b[4].toInt());
        novoBem.SetDataGarantia(DataDe(b[5]));
        novoBem.SetDataSituacao(DataDe(b[6]));
        novoBem.SetCodigoGrupo(b[7]);
        novoBem.SetSituacao(b[8].toInt());
        novoBem.SetBemAglutinado(b[9].toInt());
        novoBem.SetTipoLancamentoContabil(b[10].toInt());
        if (CodigoOuZero(b[11]) > 0)
            novoBem.SetChaveLctoFisEnt(b[11].toLongLong());
        // A new addition gets no number plate: the split asset keeps its own.
        novoBem.SetAdicao(adicao++);
        novoBem.SetQuantidade(l.Quantidade);
        novoBem.SetValor(valor);
        novoBem.SetDescrisao(l.Descricao);
        const qint64 novo = novoBem.ExecSQL();
        novos.push_back(novo);

        // Allocations, generation by generation: the addition's value (in force) or
        // its share of the generation's (closed rows), and its share of the
        // corporate value, spread over the rows by their units; a row left
        // without units is not created.
        const std::vector<double> quantidades = quantidadesAdicao(l.Quantidade);
        std::vector<double> valores(alocacoes.size()), societarios(alocacoes.size());
        for (const std::vector<size_t> &g : geracoes) {
            const double total = DataDe(alocacoes[int(g.front())][6]).isValid() ? Cents(somaGeracao(g, 8) * p[r])
                                                                                  : valor;
            const double societario = Cents(somaGeracao(g, 9) * p[r]);
            porUnidades(g, quantidades, total, valores);
            porUnidades(g, quantidades, societario, societarios);
        }
        // The addition's share of each place's value: its charges there take
        // that share of the place's charges.
        std::map<TChave, std::pair<double, double>> lugares; // place: the asset's value, the addition's
        for (size_t i = 0; i < size_t(alocacoes.size()); ++i) {
            aloValor.Valores[i] += valores[i];
            aloSocietario.Valores[i] += societarios[i];
            auto &[doBem, daParte] = lugares[chave(alocacoes[int(i)])];
            doBem += alocacoes[int(i)][8].toDouble();
            daParte += valores[i];
        }
        for (size_t i = 0; i < size_t(alocacoes.size()); ++i) {
            if (quantidades[i] <= 0)
                continue;
            const QVariantList &a = alocacoes[int(i)];
            novaAlocacao.SetCodigoEmpresa(empresa);
            novaAlocacao.SetCodigoBem(novo);
            novaAlocacao.SetCodigoEstab(a[1].toInt());
            novaAlocacao.SetContaCtb(a[2].toLongLong());
            novaAlocacao.SetCodigoCentroCusto(CodigoOuZero(a[3]));
            novaAlocacao.SetCodigoLocalFisico(CodigoOuZero(a[4]));
            novaAlocacao.SetDataInicial(DataDe(a[5]));
            novaAlocacao.SetDataFinal(DataDe(a[6]));
            novaAlocacao.SetQuantidade(quantidades[i]);
            novaAlocacao.SetValor(valores[i]);
            novaAlocacao.SetValorSocietario(societarios[i]);
            novaAlocacao.SetCodigoOrigem(0);
            novaAlocacao.ExecSQL();
        }
        // Charges: at each place, the addition's share of the running total of
        // each book (its proportion where the asset has no value there), so that
        // the addition's charges of a book add up to its share, however many rows.
        std::map<std::pair<TChave, std::pair<int, int>>, std::pair<double, double>> livros; // running total, taken
        for (size_t i = 0; i < size_t(encargos.size()); ++i) {
            const QVariantList &e = encargos[int(i)];
            const int tipo = e[8].toInt();
            const double sinal = tipo == 1 || tipo == 5 || tipo == 6 ? 1 : -1;
            const auto lugar = lugares.find(chave(e));
            const double fator = lugar != lugares.end() && Cents(lugar->second.first) != 0
                                     ? lugar->second.second / lugar->second.first
                                     : p[r];
            auto &[acumulado, tomado] = livros[{chave(e), {e[9].toInt(), e[10].toInt()}}];
            acumulado += sinal * e[7].toDouble();
            const double parte = Cents(Cents(acumulado * fator) - tomado);
            tomado += parte;
            encValor.Valores[i] += sinal * parte;
            novoEncargo.SetCodigoEmpresa(empresa);
            novoEncargo.SetCodigoBem(novo);
            novoEncargo.SetCodigoEstab(e[1].toInt());
            novoEncargo.SetContaCtb(e[2].toLongLong());
            novoEncargo.SetCodigoCentroCusto(CodigoOuZero(e[3]));
            novoEncargo.SetCodigoLocalFisico(CodigoOuZero(e[4]));
            novoEncargo.SetDataInicial(DataDe(e[5]));
            novoEncargo.SetDataFinal(DataDe(e[6]));
            novoEncargo.SetValor(sinal * parte);
            novoEncargo.SetTipoEncargo(e[8].toInt());
            novoEncargo.SetTipoDepreciacao(e[9].toInt());
            novoEncargo.SetTipoConfiguracao(e[10].toInt());
            novoEncargo.ExecSQL();
        }
        for (size_t i = 0; i < size_t(configuracoes.size()); ++i) {
            const QVariantList &c = configuracoes[int(i)];
            novaCfg.SetCodigoBem(novo);
            novaCfg.SetCodigoEmpresa(empresa);
            novaCfg.SetTipoDepreciacao(c[1].toInt());
            novaCfg.SetTipoConfiguracao(c[2].toInt());
            novaCfg.SetDataInicial(DataDe(c[3]));
            novaCfg.SetDataFinal(DataDe(c[4]));
            novaCfg.Definir(QStringLiteral("PERCENTUALENCARGO"), c[5]);
            novaCfg.Definir(QStringLiteral("VIDAUTIL"), c[6]);
            novaCfg.SetContaCtbEncargo(c[7]);
            // The residual value goes with the value: the parts' residuals sum to the asset's.
            novaCfg.SetValorResidual(cfgResidual.Tomar(i, c[8].toDouble(), p[r]));
            novaCfg.Definir(QStringLiteral("UNIDADEMEDIDA"), c[11]);
            novaCfg.Definir(QStringLiteral("PRODUCAOMENSALUNIDADES"), c[12]);
            novaCfg.Definir(QStringLiteral("PRODUCAOTOTALUNIDADES"), c[13]);
            novaCfg.SetEncargoAcumulado(cfgEncargo.Tomar(i, c[9].toDouble(), p[r]));
            novaCfg.SetValorSocietario(cfgSocietario.Tomar(i, c[10].toDouble(), p[r]));
            novaCfg.ExecSQL();
        }
        for (size_t i = 0; i < size_t(regras.size()); ++i) {
            const QVariantList &g = regras[int(i)];
            novaRegra.SetCodigoBem(novo);
            novaRegra.SetSeq(g[0].toInt());
            novaRegra.SetTipoDaconCredito(g[1].toInt());
            novaRegra.SetDataInicial(DataDe(g[2]));
            novaRegra.SetDataFinal(DataDe(g[3]));
            // Empty columns stay empty (or take their defaults).
            using TSetter = void (InsertPatCFGDACON::*)(int);
            for (const auto &[k, setter] : {std::pair<int, TSetter>{4, &InsertPatCFGDACON::SetOrigemBem},
                                            {5, &InsertPatCFGDACON::SetUtilizacaoBem},
                                            {6, &InsertPatCFGDACON::SetIdentificacaoBem},
                                            {7, &InsertPatCFGDACON::SetCdSituacaoTributCofins},
                                            {8, &InsertPatCFGDACON::SetCdSituacaoTributPis},
                                            {9, &InsertPatCFGDACON::SetTipoApuracao}})
                if (!g[k].isNull())
                    (novaRegra.*setter)(g[k].toInt());
            novaRegra.SetDataFinalAproveitamento(DataDe(g[10]));
            novaRegra.SetBaseCalculo(regBase.Tomar(i, g[11].toDouble(), p[r]));
            novaRegra.SetValorOperacao(regOperacao.Tomar(i, g[12].toDouble(), p[r]));
            novaRegra.ExecSQL();
        }
        for (size_t i = 0; i < size_t(parcelas.size()); ++i) {
            const QVariantList &c = parcelas[int(i)];
            novaParcela.Adicionar({novo, c[0], c[1], c[2], c[3], parQuota.Tomar(i, c[4].toDouble(), p[r]),
                                   parPis.Tomar(i, c[5].toDouble(), p[r]), parCofins.Tomar(i, c[6].toDouble(), p[r]),
                                   c[7], c[8], parOperacao.Tomar(i, c[9].toDouble(), p[r])});
        }
    }
    novoBem.Finalizar();
    novaAlocacao.Finalizar();
    novoEncargo.Finalizar();
    novaCfg.Finalizar();
    novaRegra.Finalizar();
    novaParcela.Finalizar();

    const QString novosTexto = [&] {
        QStringList t;
        for (qint64 n : novos)
            t << QString::number(n);
        return t.join(QLatin1Char(','));
    }();
    // Links and group details copied; the codes are the program's own numbers.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into PATBEMDOCUMENTOFISCAL (CODIGOBEM, CODIGODOCUMENTOFISCAL, TIPODOCUMENTO) "
                       "select N.CODIGOBEM, D.CODIGODOCUMENTOFISCAL, D.TIPODOCUMENTO from PATBEMDOCUMENTOFISCAL D "
                       "join PATBEM N on N.CODIGOBEM in (%1) where D.CODIGOBEM = :B")
            .arg(novosTexto),
        QVariantList{codigoBem});
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into PATBEMGRUPODETALHE (CODIGOBEM, CODIGODETALHE, VALOR) select N.CODIGOBEM, "
                       "G.CODIGODETALHE, G.VALOR from PATBEMGRUPODETALHE G join PATBEM N on N.CODIGOBEM in (%1) "
                       "where G.CODIGOBEM = :B")
            .arg(novosTexto),
        QVariantList{codigoBem});

    // The split asset keeps the rest of every amount.
    const TLinhaDesmembramento &primeira = linhas.front();
    Nutildb::ExecutarSQLDireto(
        QStringLiteral(" UPDATE PATBEM  SET  DESCRISAO = :DESCRICAO,  QUANTIDADE = :QUANTIDADE,  VALOR = :VALOR  "
                       "WHERE CODIGOBEM = :CODIGOBEM "),
        QVariantList{primeira.Descricao, primeira.Quantidade, Cents(valorBem - valorTomado), codigoBem});
    // Its rows keep what the additions left of each, with their charges there.
    const std::vector<double> &quantidades = quantidadesBem;
    SqlExecucao::TComando alocacao(conexao,
                                   QStringLiteral("update PATBEMCONTACONTABIL set QUANTIDADE = :Q, VALOR = :V, "
                                                  "VALORSOCIETARIO = :S where CODIGOBEMCONTACONTABIL = :C"));
    for (size_t i = 0; i < size_t(alocacoes.size()); ++i) {
        const QVariantList &a = alocacoes[int(i)];
        alocacao.Executar(
            {quantidades[i], aloValor.Resto(i, a[8].toDouble()), aloSocietario.Resto(i, a[9].toDouble()), a[0]});
    }
    SqlExecucao::TComando cfg(conexao,
                              QStringLiteral("update PATCFGBEM set ENCARGOACUMULADO = :E, VALORSOCIETARIO = :S, "
                                             "VALORRESIDUAL = :R where CODIGOCFGBEM = :C"));
    for (size_t i = 0; i < size_t(configuracoes.size()); ++i) {
        const QVariantList &c = configuracoes[int(i)];
        cfg.Executar({cfgEncargo.Resto(i, c[9].toDouble()), cfgSocietario.Resto(i, c[10].toDouble()),
                      cfgResidual.Resto(i, c[8].toDouble()), c[0]});
    }
    SqlExecucao::TComando regra(conexao, QStringLiteral("update PATCFGDACON set BASECALCULO = :BC, VALOROPERACAO = :VO "
                                                        "where CODIGOBEM = :B and SEQ = :S"));
    for (size_t i = 0; i < size_t(regras.size()); ++i) {
        const QVariantList &g = regras[int(i)];
        regra.Executar({regBase.Resto(i, g[11].toDouble()), regOperacao.Resto(i, g[12].toDouble()), codigoBem, g[0]});
    }
    SqlExecucao::TComando parcela(
        conexao, QStringLiteral("update PATCREDITODACON set QUOTAMENSAL = :Q, VALORPIS = :P, "
                                "VALORCOFINS = :C, VALOROPERACAO = :O where CODIGOBEM = :B and SEQ = :S "
                                "and CODIGOESTAB = :E and PARCELA = :N"));
    for (size_t i = 0; i < size_t(parcelas.size()); ++i) {
        const QVariantList &c = parcelas[int(i)];
        parcela.Executar({parQuota.Resto(i, c[4].toDouble()), parPis.Resto(i, c[5].toDouble()),
                          parCofins.Resto(i, c[6].toDouble()), parOperacao.Resto(i, c[9].toDouble()), codigoBem, c[0],
                          c[1], c[2]});
    }
    SqlExecucao::TComando encargo(conexao, QStringLiteral("UPDATE PATENCCONTACONTABIL SET VALOR = :VALOR "
                                                          "WHERE CODIGOENCCONTACONTABIL = :CODIGOCHAVE "));
    for (size_t i = 0; i < size_t(encargos.size()); ++i)
        encargo.Executar({encValor.Resto(i, encargos[int(i)][7].toDouble()), encargos[int(i)][0]});

    if (ultimoEncargo.isValid()) {
        for (qint64 novo : novos)
            TVexaServicos::RegerarEncargos(novo, ultimoEncargo);
        TVexaServicos::RegerarEncargos(codigoBem, ultimoEncargo);
    }
    t.Commit();
    return novos;
}

} // namespace VexaDesmembramento
