#include "TVexaRegeradorEncargos.h"

#include "Abort.h"
#include "ErroServico.h"
#include "NbloqueioBem.h"
#include "Ncatalogo.h"
#include "NutilSQL.h"
#include "Nutil.h"
#include "SqlExecucao.h"
#include "TLeitorSQL.h"
#include "TVexaMotorEncargos.h"
#include "TnBulkInsert.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "TnUtilCFGPat.h"
#include "VexaLeituraEncargos.h"

#include <optional>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <utility>

using SqlExecucao::TComando;
using namespace VexaLeituraEncargos;

namespace {

const QString GeradorEncargo = QStringLiteral("GEN_CODIGOENCCONTACONTABIL");

using T = TTipoValorSQL;

TVexaRegeradorEncargos::TRegeradorCreditos GRegeradorCreditos = nullptr;
TVexaRegeradorEncargos::TFiltroCreditos GFiltroCreditos = nullptr;

// Assets whose inputs are read together: a handful of statements per lot instead
// of several per asset (lists of at most 1000 codes).
constexpr int BensPorLote = 1000;

const QStringList ColunasEncargo = {
    QStringLiteral("CODIGOENCCONTACONTABIL"), QStringLiteral("CODIGOBEM"), QStringLiteral("CODIGOEMPRESA"),
    QStringLiteral("CODIGOESTAB"), QStringLiteral("CONTACTB"), QStringLiteral("CODIGOCENTROCUSTO"),
    QStringLiteral("CODIGOLOCALFISICO"), QStringLiteral("DATAINICIAL"), QStringLiteral("DATAFINAL"),
    QStringLiteral("VALOR"), QStringLiteral("TIPOENCARGO"), QStringLiteral("TIPODEPRECIACAO"),
    QStringLiteral("TIPOCONFIGURACAO")};

} // namespace

ErroEncargoBem::ErroEncargoBem(qint64 codigoBem, QString mensagem)
    : ErroEncargoBem(codigoBem, codigoBem, std::move(mensagem))
{
}

ErroEncargoBem::ErroEncargoBem(qint64 primeiroBem, qint64 ultimoBem, QString mensagem)
    : ErroServico(std::move(mensagem)), FCodigoBem(primeiroBem), FUltimoBem(ultimoBem)
{
}

QString ErroEncargoBem::Bens() const
{
    return FCodigoBem == FUltimoBem ? QStringLiteral("o bem %1").arg(FCodigoBem)
                                    : QStringLiteral("os bens de %1 a %2").arg(FCodigoBem).arg(FUltimoBem);
}

ErroEncargoBem::~ErroEncargoBem() = default;

void TVexaRegeradorEncargos::DefinirRegeradorCreditos(TRegeradorCreditos regerador, TFiltroCreditos filtro)
{
    GRegeradorCreditos = regerador;
    GFiltroCreditos = filtro;
}

TVexaRegeradorEncargos::TRegeradorCreditos TVexaRegeradorEncargos::RegeradorCreditos()
{
    return GRegeradorCreditos;
}

TVexaRegeradorEncargos::TFiltroCreditos TVexaRegeradorEncargos::FiltroCreditos()
{
    return GFiltroCreditos;
}

struct TVexaRegeradorEncargos::TDados {
    explicit TDados(TnDMConexao &c)
        : Conexao(c),
          Chaves(c, c.Dialeto().EhPostgreSQL()
                        ? QStringLiteral("select %1 from generate_series(1, :N)").arg(c.Dialeto().GetGenCommand(GeradorEncargo))
                        : QStringLiteral("select GEN_ID('%1', :N)").arg(GeradorEncargo)),
          AtualizarSituacao(c, QStringLiteral("update PATBEM set SITUACAO = :SITUACAO, DATASITUACAO = :DATASITUACAO, "
                                              "DATAFINALDEPRFISCAL = :FISCAL, DATAFINALDEPRSOCIETARIA = :SOCIETARIA "
                                              "where CODIGOBEM = :BEM"))
    {
        Chaves.DeclararTipos({T::Inteiro});
        AtualizarSituacao.DeclararTipos({T::Inteiro, T::Data, T::Data, T::Data, T::Inteiro});
    }

    TnDMConexao &Conexao;
    TComando Chaves, AtualizarSituacao;

    TVexaMotorEncargos Motor;
    TSaidaEncargos Saida;

    // The asset's own row.
    struct TBem {
        int CodigoEmpresa = 0;
        int Situacao = 0;
        QDate DataSituacao, DataFinalDeprFiscal, DataFinalDeprSocietaria;
    };
    // One asset's inputs, as read.
    struct TBemCarregado {
        qint64 Codigo = 0;
        bool Existe = false;
        TBem Bem;
        TEntradaEncargos Entrada;
        // Cost centre and location of each allocation as stored (NULL stays NULL).
        std::vector<QVariant> CentrosCusto, LocaisFisicos;
    };
    // The assets of the lot being processed; kept across lots for their capacity.
    std::vector<TBemCarregado> Lote;
    int TamanhoLote = 0;

    // Rows waiting for their keys (12 values each, the key comes at writing time).
    static constexpr int ColunasPendentes = 12;
    QVariantList Pendentes;
    std::vector<qint64> ChavesReservadas;
    qint64 Gravadas = 0;
    // Whether the last run built the table's other indexes again at its end.
    bool IndicesReconstruidos = false;

    // Company settings, read once per company and object.
    struct TConfiguracaoEmpresa {
        int ControleEncargo = 1;
        QDate DataUltimaContabilizacao;
    };
    QHash<int, TConfiguracaoEmpresa> Empresas;

    const TConfiguracaoEmpresa &Empresa(int codigo)
    {
        auto it = Empresas.constFind(codigo);
        if (it == Empresas.constEnd()) {
            // Instances of our own: the shared ones stay on the user's company.
            TConfiguracaoEmpresa cfg;
            TnUtilCFGPat cfgPat;
            cfgPat.SetCodigoEmpresa(codigo);
            cfg.ControleEncargo = cfgPat.ControleEncargo() == 2 ? 2 : 1;
            TnControleContabilizacaoPat contabilizacao;
            contabilizacao.SetCodigoEmpresa(codigo);
            cfg.DataUltimaContabilizacao = contabilizacao.DataUltimaContabilizacao(0);
            it = Empresas.insert(codigo, cfg);
        }
        return *it;
    }

    void CarregarLote(const qint64 *codigos, int n, const QDate &d0, bool todosGravados);
    void ExcluirLote(const qint64 *codigos, int n, const QDate &d0);
    void Gravar(const TBemCarregado &b);
    void ReservarChaves(int n);
    void Inserir(int primeira, int quantas);
    void Descarregar();
    template <typename F> void PassoDoLote(const qint64 *codigos, int n, F &&passo);
    void AtualizarSituacaoBem(qint64 codigoBem, TBem &bem, const TSaidaEncargos &saida, const QDate &data);
    void RegerarLote(const qint64 *codigos, int n, const QDate &d0, const TAoIniciarBem &aoIniciarBem);
    void AtualizarTotalmenteDepreciadosLote(const qint64 *codigos, int n, const QDate &data);
};

// Reads the inputs of the lot's assets (codes ascending, no repeats) into Lote.
void TVexaRegeradorEncargos::TDados::CarregarLote(const qint64 *codigos, int n, const QDate &d0, bool todosGravados)
{
    if (int(Lote.size()) < n)
        Lote.resize(size_t(n));
    TamanhoLote = n;
    QHash<qint64, int> posicao;
    posicao.reserve(n);
    for (int i = 0; i < n; ++i) {
        TBemCarregado &b = Lote[size_t(i)];
        b.Codigo = codigos[i];
        b.Existe = false;
        b.Bem = TBem();
        b.Entrada.Limpar();
        b.Entrada.CodigoBem = codigos[i];
        b.Entrada.DataAquisicao = QDate();
        b.Entrada.DataParada = QDate();
        b.Entrada.DataRegeracao = todosGravados ? QDate() : d0;
        b.CentrosCusto.clear();
        b.LocaisFisicos.clear();
        posicao.insert(codigos[i], i);
    }
    const QString lista = ListaCodigos(codigos, n);
    // Each query gives the asset's code first; rows go to their asset. Rows read
    // by column name find the current result in resultado.
    const TResultadoSQL *resultado = nullptr;
    std::optional<TnMapaLinha<TConfiguracaoEncargo>::TLeitor> configuracao;
    auto ler = [&](const QString &sql, const QVariantList &valores, const QList<TTipoValorSQL> &tipos, auto &&linha) {
        TComando c(Conexao, sql);
        if (!tipos.isEmpty())
            c.DeclararTipos(tipos);
        const TResultadoSQL r = c.Consultar(valores);
        resultado = &r;
        for (const QVariantList &l : r.Linhas) {
            const auto it = posicao.constFind(Inteiro(l[0]));
            if (it != posicao.constEnd())
                linha(Lote[size_t(*it)], l);
        }
    };

    ler(QStringLiteral("select CODIGOBEM, CODIGOEMPRESA, DATAAQUISICAO, SITUACAO, DATASITUACAO, "
                       "DATAFINALDEPRFISCAL, DATAFINALDEPRSOCIETARIA from PATBEM where CODIGOBEM in ")
            + lista,
        {}, {}, [&](TBemCarregado &b, const QVariantList &l) {
            b.Existe = true;
            b.Bem.CodigoEmpresa = int(Inteiro(l[1]));
            b.Bem.Situacao = int(Inteiro(l[3]));
            b.Bem.DataSituacao = Data(l[4]);
            b.Bem.DataFinalDeprFiscal = Data(l[5]);
            b.Bem.DataFinalDeprSocietaria = Data(l[6]);
            b.Entrada.DataAquisicao = Data(l[2]);
            if (b.Bem.Situacao == 3)
                b.Entrada.DataParada = b.Bem.DataSituacao;
            b.Entrada.ControleEncargo = Empresa(b.Bem.CodigoEmpresa).ControleEncargo;
        });

    ler(QStringLiteral("select CODIGOBEM, CODIGOBEMCONTACONTABIL, CODIGOORIGEM, CODIGOESTAB, CONTACTB, "
                       "CODIGOCENTROCUSTO, CODIGOLOCALFISICO, DATAINICIAL, DATAFINAL, VALOR, VALORSOCIETARIO "
                       "from PATBEMCONTACONTABIL where CODIGOBEM in ")
            + lista + QStringLiteral(" order by CODIGOBEM, CODIGOBEMCONTACONTABIL"),
        {}, {}, [&](TBemCarregado &b, const QVariantList &l) {
            TAlocacaoEncargo a;
            a.CodigoBemContaContabil = Inteiro(l[1]);
            a.CodigoOrigem = Inteiro(l[2]);
            a.CodigoEstab = int(Inteiro(l[3]));
            a.ContaCtb = Inteiro(l[4]);
            a.CodigoCentroCusto = Inteiro(l[5]);
            a.CodigoLocalFisico = Inteiro(l[6]);
            a.DataInicial = Data(l[7]);
            a.DataFinal = Data(l[8]);
            a.Valor = Numero(l[9]);
            a.ValorSocietario = Numero(l[10]);
            b.Entrada.Alocacoes.push_back(a);
            b.CentrosCusto.push_back(l[5].isNull() ? QVariant() : QVariant(a.CodigoCentroCusto));
            b.LocaisFisicos.push_back(l[6].isNull() ? QVariant() : QVariant(a.CodigoLocalFisico));
        });

    ler(QStringLiteral("select CODIGOBEM, CODIGOCFGBEM, TIPODEPRECIACAO, TIPOCONFIGURACAO, DATAINICIAL, "
                       "DATAFINAL, VALORSOCIETARIO, VALORRESIDUAL, PERCENTUALENCARGO, VIDAUTIL, "
                       "PRODUCAOMENSALUNIDADES, PRODUCAOTOTALUNIDADES, ENCARGOACUMULADO "
                       "from PATCFGBEM where CODIGOBEM in ")
            + lista + QStringLiteral(" order by CODIGOBEM, DATAINICIAL, CODIGOCFGBEM"),
        {}, {}, [&](TBemCarregado &b, const QVariantList &l) {
            if (!configuracao)
                configuracao = VexaLeituraEncargos::MapaConfiguracao().Ligar(*resultado);
            b.Entrada.Configuracoes.push_back(configuracao->Ler(l));
        });

    ler(QStringLiteral("select C.CODIGOBEM, U.CODIGOCFGBEM, U.DATACFG, U.UNIDADESPRODUZIDAS "
                       "from PATCFGBEMUNIDADEPRODUZIDA U join PATCFGBEM C on C.CODIGOCFGBEM = U.CODIGOCFGBEM "
                       "where C.CODIGOBEM in ")
            + lista + QStringLiteral(" order by C.CODIGOBEM, U.CODIGOCFGBEM, U.DATACFG"),
        {}, {}, [&](TBemCarregado &b, const QVariantList &l) {
            b.Entrada.UnidadesProduzidas.push_back({Inteiro(l[1]), Data(l[2]), Numero(l[3])});
        });

    ler(QStringLiteral("select A.CODIGOBEM, B.CODIGOBAIXABEMCONTACONTABIL, B.CODIGOBEMCONTACONTABIL, B.DATABAIXA, "
                       "B.VALOR, B.TIPOBAIXA from PATBAIXABEMCONTACONTABIL B join PATBEMCONTACONTABIL A "
                       "on A.CODIGOBEMCONTACONTABIL = B.CODIGOBEMCONTACONTABIL where A.CODIGOBEM in ")
            + lista + QStringLiteral(" order by A.CODIGOBEM, B.DATABAIXA, B.CODIGOBAIXABEMCONTACONTABIL"),
        {}, {}, [&](TBemCarregado &b, const QVariantList &l) {
            TBaixaEncargo x;
            x.CodigoBaixa = Inteiro(l[1]);
            x.CodigoBemContaContabil = Inteiro(l[2]);
            x.DataBaixa = Data(l[3]);
            x.Valor = Numero(l[4]);
            x.TipoBaixa = int(Inteiro(l[5]));
            b.Entrada.Baixas.push_back(x);
        });

    ler(QStringLiteral("select A.CODIGOBEM, T.CODIGOBEMCONTACONTABIL, T.DATATRANSF "
                       "from PATTRANSFBEMCONTACONTABIL T join PATBEMCONTACONTABIL A "
                       "on A.CODIGOBEMCONTACONTABIL = T.CODIGOBEMCONTACONTABIL where A.CODIGOBEM in ")
            + lista + QStringLiteral(" order by A.CODIGOBEM, T.DATATRANSF, T.CODIGOTRANSFBEMCONTACONTABIL"),
        {}, {}, [&](TBemCarregado &b, const QVariantList &l) {
            b.Entrada.Transferencias.push_back({Inteiro(l[1]), Data(l[2])});
        });

    if (!todosGravados && !d0.isValid())
        return;   // everything is regenerated: no history to read
    QString gravados = QStringLiteral("select CODIGOBEM, CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, "
                                      "DATAINICIAL, DATAFINAL, VALOR, TIPOENCARGO, TIPODEPRECIACAO, TIPOCONFIGURACAO, "
                                      "CODIGOENCCONTACONTABIL from PATENCCONTACONTABIL where CODIGOBEM in ")
                       + lista;
    if (!todosGravados)
        gravados += QStringLiteral(" and DATAFINAL < :D0 and TIPOENCARGO <> 6");
    // In the order of the writer's index, which the database walks without a
    // sort; rows of one asset and day are put in key order here.
    gravados += QStringLiteral(" order by CODIGOBEM, DATAINICIAL");
    // The stored history is most of what a run from a month reads: row by row,
    // typed, with no variant per value.
    TLeitorSQL l(gravados, todosGravados ? QVariantList() : QVariantList{d0}, &Conexao);
    TBemCarregado *b = nullptr;
    // The keys of the asset's last rows of one day, from `inicioDia` on.
    std::vector<qint64> chavesDia;
    size_t inicioDia = 0;
    auto ordenarDia = [&] {
        if (chavesDia.size() > 1 && !std::is_sorted(chavesDia.begin(), chavesDia.end())) {
            auto &gravadas = b->Entrada.EncargosGravados;
            std::vector<std::pair<qint64, TEncargoGravado>> dia;
            for (size_t i = 0; i < chavesDia.size(); ++i)
                dia.emplace_back(chavesDia[i], gravadas[inicioDia + i]);
            std::sort(dia.begin(), dia.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
            for (size_t i = 0; i < dia.size(); ++i)
                gravadas[inicioDia + i] = dia[i].second;
        }
        chavesDia.clear();
    };
    while (l.Proxima()) {
        const qint64 codigo = l.Inteiro(0);
        if (!b || b->Codigo != codigo) {
            const auto it = posicao.constFind(codigo);
            if (it == posicao.constEnd())
                continue;
            if (b)
                ordenarDia();
            b = &Lote[size_t(*it)];
        }
        TEncargoGravado g;
        g.CodigoEstab = int(l.Inteiro(1));
        g.ContaCtb = l.Inteiro(2);
        g.CodigoCentroCusto = l.Inteiro(3);
        g.CodigoLocalFisico = l.Inteiro(4);
        g.DataInicial = l.Data(5);
        g.DataFinal = l.Data(6);
        g.Valor = l.Real(7);
        g.TipoEncargo = int(l.Inteiro(8));
        g.TipoDepreciacao = int(l.Inteiro(9));
        g.TipoConfiguracao = l.Nulo(10) ? 1 : int(l.Inteiro(10));
        auto &gravadas = b->Entrada.EncargosGravados;
        if (chavesDia.empty() || gravadas.back().DataInicial != g.DataInicial) {
            ordenarDia();
            inicioDia = gravadas.size();
        }
        chavesDia.push_back(l.Inteiro(11));
        gravadas.push_back(g);
    }
    if (b)
        ordenarDia();
}

// A step run for the assets of a lot at once (`passo(codigos, n)`), inside a
// savepoint. When it fails, it is replayed asset by asset, each in a savepoint
// rolled back afterwards, so that the error names the first asset whose step
// fails; when none does alone, the lot's error stands.
template <typename F>
void TVexaRegeradorEncargos::TDados::PassoDoLote(const qint64 *codigos, int n, F &&passo)
{
    QString erroLote;
    try {
        TnTransacao t(&Conexao);
        passo(codigos, n);
        t.Commit();
        return;
    } catch (const ErroEncargoBem &) {
        throw;
    } catch (...) {
        erroLote = TextoDoErro();
    }
    if (n == 1)
        throw ErroEncargoBem(codigos[0], erroLote);
    for (int i = 0; i < n; ++i) {
        try {
            TnTransacao t(&Conexao);
            passo(codigos + i, 1);
        } catch (...) {
            throw ErroEncargoBem(codigos[i], TextoDoErro());
        }
    }
    throw ErroServico(erroLote);
}

// Deletes the rows of the assets that are regenerated: from d0 on, and the
// opening balances (every row with a null d0).
void TVexaRegeradorEncargos::TDados::ExcluirLote(const qint64 *codigos, int n, const QDate &d0)
{
    const QString lista = ListaCodigos(codigos, n);
    if (d0.isValid()) {
        TComando c(Conexao, QStringLiteral("delete from PATENCCONTACONTABIL where CODIGOBEM in ") + lista
                                + QStringLiteral(" and (DATAFINAL >= :D0 or TIPOENCARGO = 6)"));
        c.DeclararTipos({T::Data});
        c.Executar({d0});
    } else {
        TComando c(Conexao, QStringLiteral("delete from PATENCCONTACONTABIL where CODIGOBEM in ") + lista);
        c.Executar({});
    }
}

// Holds the computed rows of the asset; they are written in batches.
void TVexaRegeradorEncargos::TDados::Gravar(const TBemCarregado &b)
{
    for (const TLinhaEncargo &r : Saida.Linhas) {
        const size_t i = size_t(r.IndiceAlocacao);
        const TAlocacaoEncargo &a = b.Entrada.Alocacoes[i];
        Pendentes << b.Codigo << qint64(b.Bem.CodigoEmpresa) << qint64(a.CodigoEstab) << a.ContaCtb
                  << b.CentrosCusto[i] << b.LocaisFisicos[i] << r.DataInicial << r.DataFinal
                  << Nutil::RoundValor(r.Valor, 2) << qint64(r.TipoEncargo) << qint64(r.TipoDepreciacao)
                  << qint64(r.TipoConfiguracao);
    }
    if (Pendentes.size() >= LinhasPorDescarga * ColunasPendentes)
        Descarregar();
}

// n new keys of the generator in one statement.
void TVexaRegeradorEncargos::TDados::ReservarChaves(int n)
{
    ChavesReservadas.clear();
    const TResultadoSQL chaves = Chaves.Consultar({qint64(n)});
    if (Conexao.Dialeto().EhPostgreSQL()) {
        for (const QVariantList &l : chaves.Linhas)
            ChavesReservadas.push_back(Inteiro(l[0]));
    } else if (!chaves.Linhas.isEmpty()) {
        const qint64 ultima = Inteiro(chaves.Linhas.first()[0]);
        for (qint64 k = ultima - n + 1; k <= ultima; ++k)
            ChavesReservadas.push_back(k);
    }
    if (int(ChavesReservadas.size()) != n)
        throw ErroServico(QStringLiteral("Não foi possível reservar as chaves dos encargos."));
}

// Writes `quantas` held rows from row `primeira` through the bulk insert, with
// keys reserved from the generator in one statement.
void TVexaRegeradorEncargos::TDados::Inserir(int primeira, int quantas)
{
    ReservarChaves(quantas);
    TnBulkInsert insercao(QStringLiteral("PATENCCONTACONTABIL"), ColunasEncargo, &Conexao, quantas);
    QVariantList linha;
    for (int i = 0; i < quantas; ++i) {
        linha.clear();
        linha.reserve(ColunasPendentes + 1);
        linha << ChavesReservadas[size_t(i)];
        for (int j = 0; j < ColunasPendentes; ++j)
            linha << Pendentes[(primeira + i) * ColunasPendentes + j];
        insercao.Adicionar(linha);
    }
    Gravadas += insercao.Finalizar();
}

// Writes the rows held. The rows of one asset are consecutive (the asset's
// code is their first value): a failed batch is replayed per asset to name it.
void TVexaRegeradorEncargos::TDados::Descarregar()
{
    const int total = int(Pendentes.size()) / ColunasPendentes;
    if (total == 0)
        return;
    std::vector<qint64> bens;
    std::vector<int> inicios;
    for (int i = 0; i < total; ++i) {
        const qint64 bem = Pendentes[i * ColunasPendentes].toLongLong();
        if (bens.empty() || bens.back() != bem) {
            bens.push_back(bem);
            inicios.push_back(i);
        }
    }
    inicios.push_back(total);
    PassoDoLote(bens.data(), int(bens.size()), [&](const qint64 *codigos, int n) {
        const size_t k = size_t(codigos - bens.data());
        Inserir(inicios[k], inicios[k + size_t(n)] - inicios[k]);
    });
    Pendentes.clear();
}

void TVexaRegeradorEncargos::TDados::AtualizarSituacaoBem(qint64 codigoBem, TBem &bem, const TSaidaEncargos &saida,
                                                         const QDate &data)
{
    const int s = bem.Situacao;
    if (s != 0 && s != 4 && s != 5 && s != 6)
        return;
    const auto novo =
        VexaEncargos::CalcularSituacaoDepreciacao(saida.Livros[leFiscal], saida.Livros[leSocietario], data);
    if (novo.Situacao == s && novo.DataSituacao == bem.DataSituacao
        && novo.DataFinalDeprFiscal == bem.DataFinalDeprFiscal
        && novo.DataFinalDeprSocietaria == bem.DataFinalDeprSocietaria)
        return;
    AtualizarSituacao.Executar({qint64(novo.Situacao), novo.DataSituacao, novo.DataFinalDeprFiscal,
                                novo.DataFinalDeprSocietaria, codigoBem});
    bem.Situacao = novo.Situacao;
    bem.DataSituacao = novo.DataSituacao;
    bem.DataFinalDeprFiscal = novo.DataFinalDeprFiscal;
    bem.DataFinalDeprSocietaria = novo.DataFinalDeprSocietaria;
}

// Regenerates the lot's assets (codes ascending, no repeats) from d0.
void TVexaRegeradorEncargos::TDados::RegerarLote(const qint64 *codigos, int n, const QDate &d0,
                                                const TAoIniciarBem &aoIniciarBem)
{
    // Another run over these assets waits here, and reads their rows once it has
    // committed: its rows are replaced, never doubled.
    try {
        NbloqueioBem::BloquearBens(Conexao, codigos, n);
        PassoDoLote(codigos, n, [&](const qint64 *c, int k) { CarregarLote(c, k, d0, false); });
        PassoDoLote(codigos, n, [&](const qint64 *c, int k) { ExcluirLote(c, k, d0); });
    } catch (const ErroEncargoBem &) {
        throw;
    } catch (...) {
        // A step of the whole lot: its first and last asset name it.
        throw ErroEncargoBem(codigos[0], codigos[n - 1], TextoDoErro());
    }
    std::vector<qint64> calculados;
    for (int i = 0; i < n; ++i) {
        TBemCarregado &b = Lote[size_t(i)];
        if (aoIniciarBem)
            aoIniciarBem(b.Codigo);
        if (!b.Existe || b.Entrada.Alocacoes.empty())
            continue;
        try {
            Motor.Calcular(b.Entrada, Saida);
            Gravar(b);
            AtualizarSituacaoBem(b.Codigo, b.Bem, Saida, Empresa(b.Bem.CodigoEmpresa).DataUltimaContabilizacao);
            calculados.push_back(b.Codigo);
        } catch (const ErroEncargoBem &) {
            throw;
        } catch (...) {
            throw ErroEncargoBem(b.Codigo, TextoDoErro());
        }
    }
    if (!GRegeradorCreditos || calculados.empty())
        return;
    // Only the assets whose instalments follow the charges, asked once for the lot.
    if (GFiltroCreditos) {
        calculados = GFiltroCreditos(calculados.data(), int(calculados.size()));
        if (calculados.empty())
            return;
    }
    // The credits read the charges: the lot's are written first, in one go.
    Descarregar();
    for (const qint64 codigo : calculados) {
        try {
            GRegeradorCreditos(codigo, d0);
        } catch (const ErroEncargoBem &) {
            throw;
        } catch (...) {
            throw ErroEncargoBem(codigo, TextoDoErro());
        }
    }
}

// Fully-depreciated state of the lot's assets over all their stored rows.
void TVexaRegeradorEncargos::TDados::AtualizarTotalmenteDepreciadosLote(const qint64 *codigos, int n,
                                                                       const QDate &data)
{
    NbloqueioBem::BloquearBens(Conexao, codigos, n);
    CarregarLote(codigos, n, QDate(), true);
    for (int i = 0; i < n; ++i) {
        TBemCarregado &b = Lote[size_t(i)];
        if (!b.Existe)
            continue;
        Motor.Resumir(b.Entrada, Saida);
        AtualizarSituacaoBem(b.Codigo, b.Bem, Saida, data);
    }
}

// ---------------------------------------------------------------------------

namespace {

// The codes ascending, without repeats.
std::vector<qint64> Unicos(std::vector<qint64> codigos)
{
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    return codigos;
}

// Runs `f(first, count)` over lots of the codes.
template <typename F> void PorLotes(const std::vector<qint64> &codigos, F &&f)
{
    for (size_t inicio = 0; inicio < codigos.size(); inicio += BensPorLote)
        f(codigos.data() + inicio, int(std::min<size_t>(BensPorLote, codigos.size() - inicio)));
}

const QString TabelaEncargos = QStringLiteral("PATENCCONTACONTABIL");

// On SQLite, a run that rewrites a large share of the charge table drops the
// table's indexes that the writer does not read (all but the asset's rows by
// date) inside its bracket and builds them again before it ends: one sort of the
// table costs less than keeping date-ordered indexes up to date row by row.
// Other connections keep reading the last commit, indexes included, and SQLite
// writes one transaction at a time anyway; a failure rolls the drop back with
// the rows. On PostgreSQL dropping an index locks every reader of the table out
// until the commit: its indexes are kept up to date there.
class TIndicesAdiados {
public:
    TIndicesAdiados(TnDMConexao &conexao, const std::vector<qint64> &bens, const QDate &d0) : FConexao(conexao)
    {
        if (!FConexao.Dialeto().EhSQLite() || bens.size() < 2)
            return;
        const Nesquema::TTabela *tabela = Ncatalogo::Tabela(TabelaEncargos);
        const QStringList adiaveis = tabela ? TVexaRegeradorEncargos::IndicesAdiaveis(*tabela) : QStringList();
        if (adiaveis.isEmpty() || !TVexaRegeradorEncargos::CompensaReconstruir(LinhasReescritas(bens, d0), Linhas()))
            return;
        const TResultadoSQL existentes =
            TComando(FConexao, QStringLiteral("select NAME, SQL from SQLITE_MASTER where TYPE = 'index' and "
                                              "TBL_NAME = :T and SQL is not null order by NAME"))
                .Consultar({TabelaEncargos});
        for (const QVariantList &l : existentes.Linhas) {
            if (!adiaveis.contains(l[0].toString(), Qt::CaseInsensitive))
                continue;
            // A statement of this connection still reading the table keeps its
            // indexes: they are then kept up to date.
            try {
                FConexao.Executar(QStringLiteral("DROP INDEX ") + l[0].toString());
            } catch (...) {
                return;
            }
            FCriacoes << l[1].toString();
        }
    }

    bool Adiados() const { return !FCriacoes.isEmpty(); }

    void Reconstruir()
    {
        for (const QString &criacao : std::exchange(FCriacoes, {}))
            FConexao.Executar(criacao);
    }

private:
    // The rows the run deletes and writes again (the writer's own delete: from
    // d0 on and the opening balances, or all), counted lot by lot through the
    // writer's index.
    qint64 LinhasReescritas(const std::vector<qint64> &bens, const QDate &d0)
    {
        qint64 linhas = 0;
        PorLotes(bens, [&](const qint64 *lote, int n) {
            TComando c(FConexao, QStringLiteral("select count(*) from PATENCCONTACONTABIL where CODIGOBEM in ")
                                     + ListaCodigos(lote, n)
                                     + (d0.isValid() ? QStringLiteral(" and (DATAFINAL >= :D0 or TIPOENCARGO = 6)")
                                                     : QString()));
            if (d0.isValid())
                c.DeclararTipos({T::Data});
            linhas += Inteiro(c.Consultar(d0.isValid() ? QVariantList{d0} : QVariantList()).Linhas[0][0]);
        });
        return linhas;
    }

    qint64 Linhas()
    {
        return Inteiro(
            TComando(FConexao, QStringLiteral("select count(*) from PATENCCONTACONTABIL")).Consultar({}).Linhas[0][0]);
    }

    TnDMConexao &FConexao;
    QStringList FCriacoes;
};

} // namespace

QStringList TVexaRegeradorEncargos::IndicesAdiaveis(const Nesquema::TTabela &tabela)
{
    // The one index the writer reads and deletes through: an asset's rows by date.
    static const QStringList doEscritor = {QStringLiteral("CODIGOBEM"), QStringLiteral("DATAINICIAL")};
    const auto &indices = tabela.Indices;
    const bool temDoEscritor = std::any_of(indices.begin(), indices.end(), [](const Nesquema::TIndice &i) {
        return i.Colunas.join(u',').compare(doEscritor.join(u','), Qt::CaseInsensitive) == 0;
    });
    QStringList adiaveis;
    if (!temDoEscritor)
        return adiaveis;   // without it every lot's reads would scan the table
    for (const Nesquema::TIndice &i : indices)
        if (i.Colunas.join(u',').compare(doEscritor.join(u','), Qt::CaseInsensitive) != 0)
            adiaveis << i.Nome;
    return adiaveis;
}

bool TVexaRegeradorEncargos::CompensaReconstruir(qint64 reescritas, qint64 total)
{
    return total == 0 || reescritas * 100 >= total * ParcelaParaReconstruir;
}

TVexaRegeradorEncargos::TVexaRegeradorEncargos(TnDMConexao *conexao)
    : d(std::make_unique<TDados>(conexao ? *conexao : nDMConexao()))
{
}

TVexaRegeradorEncargos::~TVexaRegeradorEncargos() = default;

qint64 TVexaRegeradorEncargos::LinhasGravadas() const
{
    return d->Gravadas;
}

bool TVexaRegeradorEncargos::IndicesReconstruidos() const
{
    return d->IndicesReconstruidos;
}

void TVexaRegeradorEncargos::Regerar(qint64 codigoBem, const QDate &data)
{
    Regerar(std::vector<qint64>{codigoBem}, data);
}

void TVexaRegeradorEncargos::Regerar(const std::vector<qint64> &bens, const QDate &data,
                                     const TAoIniciarBem &aoIniciarBem)
{
    const QDate d0 = data.isValid() ? QDate(data.year(), data.month(), 1) : QDate();
    TnTransacao t(&d->Conexao);
    d->Pendentes.clear();
    // An asset's rows are held until written: each asset once.
    const std::vector<qint64> codigos = Unicos(bens);
    TIndicesAdiados indices(d->Conexao, codigos, d0);
    d->IndicesReconstruidos = indices.Adiados();
    PorLotes(codigos, [&](const qint64 *lote, int n) { d->RegerarLote(lote, n, d0, aoIniciarBem); });
    d->Descarregar();
    indices.Reconstruir();
    t.Commit();
}

bool TVexaRegeradorEncargos::Resumir(qint64 codigoBem, TSaidaEncargos &saida)
{
    d->CarregarLote(&codigoBem, 1, QDate(), true);
    const TDados::TBemCarregado &b = d->Lote.front();
    if (!b.Existe) {
        saida.Limpar();
        return false;
    }
    d->Motor.Resumir(b.Entrada, saida);
    return true;
}

void TVexaRegeradorEncargos::Resumir(const std::vector<qint64> &bens, const TAoResumir &aoResumir)
{
    PorLotes(Unicos(bens), [&](const qint64 *codigos, int n) {
        d->CarregarLote(codigos, n, QDate(), true);
        for (int i = 0; i < n; ++i) {
            const TDados::TBemCarregado &b = d->Lote[size_t(i)];
            if (!b.Existe)
                continue;
            d->Motor.Resumir(b.Entrada, d->Saida);
            aoResumir(b.Codigo, d->Saida);
        }
    });
}

void TVexaRegeradorEncargos::AtualizarTotalmenteDepreciados(qint64 codigoBem, const QDate &data)
{
    TnTransacao t(&d->Conexao);
    d->AtualizarTotalmenteDepreciadosLote(&codigoBem, 1, data);
    t.Commit();
}

void TVexaRegeradorEncargos::AtualizarTotalmenteDepreciadosEmpresa(int codigoEmpresa, const QDate &data)
{
    TnTransacao t(&d->Conexao);
    TComando bens(d->Conexao, QStringLiteral("select CODIGOBEM from PATBEM where CODIGOEMPRESA = :EMPRESA "
                                             "and (SITUACAO is null or SITUACAO in (0, 4, 5, 6)) order by CODIGOBEM"));
    std::vector<qint64> codigos;
    for (const QVariantList &l : bens.Consultar({qint64(codigoEmpresa)}).Linhas)
        codigos.push_back(Inteiro(l[0]));
    PorLotes(codigos, [&](const qint64 *lote, int n) { d->AtualizarTotalmenteDepreciadosLote(lote, n, data); });
    t.Commit();
}
