/*
 * Loads an asset from PATBEM together with its PATBEMCONTACONTABIL allocations and its
 * configurations, and keeps a copy of the allocations as read. AlocacoesMantidas hands out
 * pointers into the object's list. SalvarAlteracoes compares that list with the copy position by
 * position and writes back only the changed columns. It then refreshes the copy, so a second save
 * with no new changes writes nothing. IEncargosContabeis totals the stored charges of one
 * configuration's book before a date.
 */
#include "TVexaRepositorioBem.h"

#include "NmapaLinha.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TVexaRepositorioConfiguracao.h"
#include "VexaAlocacaoMantida.h"

#include <QList>
#include <QPair>
#include <functional>

std::vector<IAlocacao *> IBem::AlocacoesMantidas(const QDate &dia)
{
    std::vector<IAlocacao *> mantidas;
    // VexaAlocacaoMantida::Mantida decides each allocation from its start, its end and the day.
    // The pointers stay valid only while FAlocacoes is not resized.
    for (IAlocacao &a : FAlocacoes)
        if (VexaAlocacaoMantida::Mantida(a.DataInicial, a.DataFinal, dia))
            mantidas.push_back(&a);
    return mantidas;
}

double IEncargosContabeis::ValorTotal(const IConfiguracao &cfg, const QDate &data) const
{
    // DATAFINAL < data leaves out a period that ends on the day itself.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select VALOR from PATENCCONTACONTABIL where CODIGOBEM = :pCodigoBem "
                       "and TIPODEPRECIACAO = :pTipoDepreciacao and TIPOCONFIGURACAO = :pTipoConfiguracao "
                       "and TIPOENCARGO in (1, 6) and DATAFINAL < :pData"),
        {FBem.Codigo, cfg.Configuracao.TipoDepreciacao, cfg.Configuracao.TipoConfiguracao, data});
    double total = 0;
    for (const QVariantList &l : r.Linhas)
        total += Nutil::RoundValor(l[0].toDouble(), 2);
    return Nutil::RoundValor(total, 2);
}

std::unique_ptr<IBem> TVexaRepositorioBem::BemPeloCodigo(qint64 codigoBem)
{
    // Static, so each map is built once per process and shared by every call.
    static const TnMapaLinha<IBem> mapaBem{{"CODIGOBEM", &IBem::Codigo},
                                           {"CODIGOEMPRESA", &IBem::CodigoEmpresa},
                                           {"NUMEROBEM", &IBem::NumeroBem},
                                           {"ADICAO", &IBem::Adicao},
                                           {"NUMEROCHAPEIRA", &IBem::NumeroChapeira},
                                           {"DATAAQUISICAO", &IBem::DataAquisicao},
                                           {"VALOR", &IBem::Valor},
                                           {"QUANTIDADE", &IBem::Quantidade},
                                           {"SITUACAO", &IBem::Situacao}};
    static const TnMapaLinha<IAlocacao> mapaAlocacao{{"CODIGOBEMCONTACONTABIL", &IAlocacao::Codigo},
                                                     {"CODIGOORIGEM", &IAlocacao::CodigoOrigem},
                                                     {"CODIGOEMPRESA", &IAlocacao::CodigoEmpresa},
                                                     {"CODIGOBEM", &IAlocacao::CodigoBem},
                                                     {"CODIGOESTAB", &IAlocacao::CodigoEstab},
                                                     {"CONTACTB", &IAlocacao::ContaCtb},
                                                     {"CODIGOCENTROCUSTO", &IAlocacao::CodigoCentroCusto},
                                                     {"CODIGOLOCALFISICO", &IAlocacao::CodigoLocalFisico},
                                                     {"DATAINICIAL", &IAlocacao::DataInicial},
                                                     {"DATAFINAL", &IAlocacao::DataFinal},
                                                     {"QUANTIDADE", &IAlocacao::Quantidade},
                                                     {"VALOR", &IAlocacao::Valor},
                                                     {"VALORSOCIETARIO", &IAlocacao::ValorSocietario}};
    const TResultadoSQL linhaBem = Nutildb::ConsultarSQL(
        QStringLiteral("select CODIGOBEM, CODIGOEMPRESA, NUMEROBEM, ADICAO, NUMEROCHAPEIRA, DATAAQUISICAO, VALOR, "
                       "QUANTIDADE, SITUACAO from PATBEM where CODIGOBEM = :pCodigoBem"),
        {codigoBem});
    // An unknown code returns before the allocations and configurations are read.
    if (linhaBem.Linhas.isEmpty())
        return nullptr;
    auto bem = std::make_unique<IBem>();
    mapaBem.Ligar(linhaBem).Preencher(*bem, linhaBem.Linhas.first());

    const TResultadoSQL alocacoes = Nutildb::ConsultarSQL(
        QStringLiteral("select CODIGOBEMCONTACONTABIL, CODIGOORIGEM, CODIGOEMPRESA, CODIGOBEM, CODIGOESTAB, CONTACTB, "
                       "CODIGOCENTROCUSTO, CODIGOLOCALFISICO, DATAINICIAL, DATAFINAL, QUANTIDADE, VALOR, VALORSOCIETARIO "
                       "from PATBEMCONTACONTABIL where CODIGOBEM = :pCodigoBem order by CODIGOBEMCONTACONTABIL"),
        {codigoBem});
    // The map is bound once to this result and then used for every row.
    const auto leitor = mapaAlocacao.Ligar(alocacoes);
    // Rows arrive in code order, which SalvarAlteracoes relies on when it pairs allocations by
    // position.
    for (const QVariantList &l : alocacoes.Linhas)
        bem->FAlocacoes.push_back(leitor.Ler(l));
    // The copy that later changes are found against.
    bem->FAlocacoesGravadas = bem->FAlocacoes;
    bem->FConfiguracoes = TVexaRepositorioConfiguracao::ConfiguracoesBem(codigoBem);
    return bem;
}

void TVexaRepositorioBem::SalvarAlteracoes(IBem &bem)
{
    using A = IAlocacao;
    // An invalid date becomes a typed null QVariant, so two null dates compare equal and a null is
    // written as NULL.
    auto data = [](const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); };
    // The columns the object may change, each with its value as stored.
    static const QList<QPair<QString, std::function<QVariant(const A &)>>> colunas = {
        {QStringLiteral("CODIGOORIGEM"), [](const A &a) { return QVariant(a.CodigoOrigem); }},
        {QStringLiteral("CODIGOESTAB"), [](const A &a) { return QVariant(a.CodigoEstab); }},
        {QStringLiteral("CONTACTB"), [](const A &a) { return QVariant(a.ContaCtb); }},
        {QStringLiteral("CODIGOCENTROCUSTO"), [](const A &a) { return QVariant(a.CodigoCentroCusto); }},
        {QStringLiteral("CODIGOLOCALFISICO"), [](const A &a) { return QVariant(a.CodigoLocalFisico); }},
        {QStringLiteral("DATAINICIAL"), [data](const A &a) { return data(a.DataInicial); }},
        {QStringLiteral("DATAFINAL"), [data](const A &a) { return data(a.DataFinal); }},
        {QStringLiteral("QUANTIDADE"), [](const A &a) { return QVariant(a.Quantidade); }},
        {QStringLiteral("VALOR"), [](const A &a) { return QVariant(Nutil::RoundValor(a.Valor, 2)); }},
        {QStringLiteral("VALORSOCIETARIO"), [](const A &a) { return QVariant(Nutil::RoundValor(a.ValorSocietario, 2)); }},
    };
    // Allocations are paired by position up to the shorter list; allocations added to or removed
    // from the object are never inserted or deleted here.
    for (size_t i = 0; i < bem.FAlocacoes.size() && i < bem.FAlocacoesGravadas.size(); ++i) {
        const A &atual = bem.FAlocacoes[i];
        const A &gravada = bem.FAlocacoesGravadas[i];
        QStringList atribuicoes;
        QVariantList valores;
        for (const auto &[coluna, valor] : colunas) {
            const QVariant v = valor(atual);
            // A column whose stored form did not change is left out. VALOR and VALORSOCIETARIO
            // compare in cents, so a change smaller than that writes nothing.
            if (v == valor(gravada))
                continue;
            // The parameter name is built from the column, for example VALOR = :pVALOR.
            atribuicoes << coluna + QStringLiteral(" = :p") + coluna;
            valores << v;
        }
        // An untouched allocation issues no statement.
        if (atribuicoes.isEmpty())
            continue;
        // The code goes last, after the SET values, for :pCodigo in the WHERE clause.
        valores << atual.Codigo;
        Nutildb::ExecutarSQLDireto(QStringLiteral("update PATBEMCONTACONTABIL set ") + atribuicoes.join(QStringLiteral(", "))
                                       + QStringLiteral(" where CODIGOBEMCONTACONTABIL = :pCodigo"),
                                   valores);
    }
    // The whole copy is replaced, including rows beyond the shorter list, so they count as stored
    // from now on.
    bem.FAlocacoesGravadas = bem.FAlocacoes;
}
