#include "VexaBenchBanco.h"

#include "Ncatalogo.h"
#include "NesquemaAtualizacao.h"
#include "SqlExecucao.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <vector>

TBancoDeMedida::TBancoDeMedida(const QStringList &argumentos, const QString &nome)
{
    const QString configuracao = TnDMConexao::ConfiguracaoDoAmbiente(argumentos);
    QString texto;
    if (configuracao.startsWith(QLatin1String("postgres:"))) {
        FServidor = std::make_unique<TnDMConexao>(configuracao);
        FBanco = QStringLiteral("vexa_bench_%1_%2").arg(nome).arg(QCoreApplication::applicationPid());
        FServidor->Executar(QStringLiteral("create database ") + FBanco);
        texto = configuracao;
        texto.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + FBanco);
        if (!texto.contains(QLatin1String("dbname=")))
            texto += QStringLiteral(" dbname=") + FBanco;
    } else {
        texto = QStringLiteral("sqlite:") + FPasta.filePath(QStringLiteral("bench.db"));
    }
    FConexao = std::make_unique<TnDMConexao>(texto, TAberturaBanco::Criar);
    FConexao->TornarAtual();
    NesquemaAtualizacao::Criar(*FConexao);
}

TBancoDeMedida::~TBancoDeMedida()
{
    FConexao.reset();
    if (FServidor)
        FServidor->Executar(QStringLiteral("drop database ") + FBanco);
}

void IniciarBenchmark(int argc, char **argv, const QList<QPair<QString, int *>> &opcoes)
{
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        bool propria = false;
        for (const auto &[nome, valor] : opcoes)
            if (a.startsWith(nome + QLatin1Char('='))) {
                *valor = a.mid(nome.size() + 1).toInt();
                propria = true;
            }
        if (!propria)
            args.push_back(argv[i]);
    }
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
}

void RodarBenchmarks(const TBancoDeMedida &banco, int bens)
{
    benchmark::AddCustomContext("motor", banco.PostgreSQL() ? "PostgreSQL" : "SQLite");
    benchmark::AddCustomContext("bens", std::to_string(bens));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

void MedirCargaEmMassa(benchmark::State &state, const QString &tabela, const QStringList &colunas,
                       const QList<QVariantList> &linhas, int linhasPorLote)
{
    MedirCargaEmMassa(state, {{tabela, colunas, linhas}}, linhasPorLote);
}

void MedirCargaEmMassa(benchmark::State &state, const QList<TLinhasTabela> &tabelas, int linhasPorLote)
{
    TnDMConexao &c = nDMConexao();
    qsizetype total = 0;
    for (const TLinhasTabela &t : tabelas)
        total += t.Linhas.size();
    for (auto _ : state) {
        TnTransacao t(&c);
        for (const TLinhasTabela &tabela : tabelas) {
            TnBulkInsert insercao(tabela.Tabela, tabela.Colunas, &c, linhasPorLote);
            for (const QVariantList &l : tabela.Linhas)
                insercao.Adicionar(l);
            insercao.Finalizar();
        }
        t.RollBack();
    }
    state.counters["linhas/s"] = benchmark::Counter(double(total), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["linhas"] = double(total);
}

TLinhasTabela LerLinhasTabela(const QString &tabela, const QString &condicao)
{
    using Nesquema::TTipoLogico;
    const Nesquema::TTabela *t = Ncatalogo::Tabela(tabela);
    TLinhasTabela lidas{tabela, {}, {}};
    QList<TTipoLogico> tipos;
    for (const Nesquema::TColuna &coluna : t->Colunas) {
        lidas.Colunas << coluna.Nome;
        tipos << coluna.Tipo.Logico;
    }
    const TResultadoSQL r =
        SqlExecucao::TComando(nDMConexao(), QStringLiteral("select ") + lidas.Colunas.join(QStringLiteral(", "))
                                                + QStringLiteral(" from ") + tabela
                                                + (condicao.isEmpty() ? QString() : QStringLiteral(" where ") + condicao))
            .Consultar({});
    for (const QVariantList &l : r.Linhas) {
        QVariantList v = l;
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (v[i].isNull()) {
                v[i] = QVariant();
                continue;
            }
            switch (tipos[i]) {
            case TTipoLogico::SmallInt:
            case TTipoLogico::Integer:
            case TTipoLogico::BigInt:
                v[i] = v[i].toLongLong();
                break;
            case TTipoLogico::Float:
            case TTipoLogico::Decimal:
                v[i] = v[i].toDouble();
                break;
            case TTipoLogico::Date:
                v[i] = v[i].typeId() == QMetaType::QDate ? v[i]
                                                         : QVariant(QDate::fromString(v[i].toString().left(10), Qt::ISODate));
                break;
            case TTipoLogico::Timestamp:
                v[i] = v[i].toDateTime();
                break;
            default:
                v[i] = v[i].toString();
            }
        }
        lidas.Linhas.append(v);
    }
    return lidas;
}

const QStringList &ColunasBemGerado()
{
    static const QStringList colunas{"CODIGOBEM",        "CODIGOEMPRESA", "NUMEROBEM", "ADICAO",   "DATAAQUISICAO",
                                     "DATAINCORPORACAO", "QUANTIDADE",    "VALOR",     "DESCRISAO"};
    return colunas;
}

const QStringList &ColunasAlocacaoGerada()
{
    static const QStringList colunas{"CODIGOBEMCONTACONTABIL", "CODIGOEMPRESA", "CODIGOBEM",
                                     "CODIGOESTAB",            "CONTACTB",      "DATAINICIAL",
                                     "QUANTIDADE",             "VALOR",         "VALORSOCIETARIO"};
    return colunas;
}

const QStringList &ColunasConfiguracaoGerada()
{
    static const QStringList colunas{"CODIGOCFGBEM",      "CODIGOEMPRESA", "CODIGOBEM",     "TIPODEPRECIACAO",
                                     "TIPOCONFIGURACAO",  "DATAINICIAL",   "VALORSOCIETARIO", "VALORRESIDUAL",
                                     "PERCENTUALENCARGO", "VIDAUTIL",      "ENCARGOACUMULADO"};
    return colunas;
}

void GerarEmpresaComContas(TnDMConexao &c, int primeiraConta, int contas)
{
    TnBulkInsert empresa(QStringLiteral("EMPRESA"), {"CODIGOEMPRESA", "NOMEEMPRESA"}, &c);
    empresa.Adicionar({1, QStringLiteral("Empresa")});
    empresa.Finalizar();
    TnBulkInsert estab(QStringLiteral("ESTAB"), {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB"}, &c);
    estab.Adicionar({1, 1, QStringLiteral("Matriz"), QStringLiteral("Matriz")});
    estab.Adicionar({1, 2, QStringLiteral("Filial"), QStringLiteral("Filial")});
    estab.Finalizar();
    TnBulkInsert plano(QStringLiteral("PLANOESPEC"), {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"},
                       &c);
    for (int conta = primeiraConta; conta < primeiraConta + contas; ++conta)
        plano.Adicionar({1, conta, QStringLiteral("1.2.3.%1").arg(conta), QStringLiteral("Imobilizado"), 2});
    plano.Finalizar();
}
