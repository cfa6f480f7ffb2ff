#include "TVexaRegeradorEncargos.h"

#include "EnErro.h"
#include "Nutil.h"
#include "SqlExecucao.h"
#include "TVexaMotorEncargos.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaLeituraEncargos.h"

#include <QHash>
#include <unordered_map>
#include <algorithm>

using SqlExecucao::TComando;
using namespace VexaLeituraEncargos;

namespace {

const QString GeradorEncargo = QStringLiteral("GEN_CODIGOENCCONTACONTABIL");

// A statement prepared on first use and reused afterwards.
class TComandoPreguicoso {
public:
    TComandoPreguicoso(TnDMConexao &conexao, QString sql, QList<TTipoValorSQL> tipos = {})
        : FConexao(conexao), FSQL(std::move(sql)), FTipos(std::move(tipos)) {}
    TComando &operator*()
    {
        if (!FComando) {
            FComando = std::make_unique<TComando>(FConexao, FSQL);
            if (!FTipos.isEmpty())
                FComando->DeclararTipos(FTipos);
        }
        return *FComando;
    }
    TComando *operator->() { return &**this; }

private:
    TnDMConexao &FConexao;
    QString FSQL;
    QList<TTipoValorSQL> FTipos;
    std::unique_ptr<TComando> FComando;
};

using T = TTipoValorSQL;

TVexaRegeradorEncargos::TRegeradorCreditos GRegeradorCreditos = nullptr;

} // namespace

void TVexaRegeradorEncargos::DefinirRegeradorCreditos(TRegeradorCreditos regerador)
{
    GRegeradorCreditos = regerador;
}

struct TVexaRegeradorEncargos::TDados {
    explicit TDados(TnDMConexao &c)
        : Conexao(c),
          Bem(c, QStringLiteral("select CODIGOEMPRESA, DATAAQUISICAO, SITUACAO, DATASITUACAO, "
                                "DATAFINALDEPRFISCAL, DATAFINALDEPRSOCIETARIA from PATBEM where CODIGOBEM = :BEM")),
          Alocacoes(c, QStringLiteral("select CODIGOBEMCONTACONTABIL, CODIGOORIGEM, CODIGOESTAB, CONTACTB, "
                                      "CODIGOCENTROCUSTO, CODIGOLOCALFISICO, DATAINICIAL, DATAFINAL, VALOR, "
                                      "VALORSOCIETARIO from PATBEMCONTACONTABIL where CODIGOBEM = :BEM "
                                      "order by CODIGOBEMCONTACONTABIL")),
          Configuracoes(c, QStringLiteral("select CODIGOCFGBEM, TIPODEPRECIACAO, TIPOCONFIGURACAO, DATAINICIAL, "
                                          "DATAFINAL, VALORSOCIETARIO, VALORRESIDUAL, PERCENTUALENCARGO, VIDAUTIL, "
                                          "PRODUCAOMENSALUNIDADES, PRODUCAOTOTALUNIDADES, ENCARGOACUMULADO "
                                          "from PATCFGBEM where CODIGOBEM = :BEM "
                                          "order by DATAINICIAL, CODIGOCFGBEM")),
          Unidades(c, QStringLiteral("select U.CODIGOCFGBEM, U.DATACFG, U.UNIDADESPRODUZIDAS "
                                     "from PATCFGBEMUNIDADEPRODUZIDA U join PATCFGBEM C "
                                     "on C.CODIGOCFGBEM = U.CODIGOCFGBEM where C.CODIGOBEM = :BEM "
                                     "order by U.CODIGOCFGBEM, U.DATACFG")),
          Baixas(c, QStringLiteral("select B.CODIGOBAIXABEMCONTACONTABIL, B.CODIGOBEMCONTACONTABIL, B.DATABAIXA, "
                                   "B.VALOR, B.TIPOBAIXA from PATBAIXABEMCONTACONTABIL B join PATBEMCONTACONTABIL A "
                                   "on A.CODIGOBEMCONTACONTABIL = B.CODIGOBEMCONTACONTABIL where A.CODIGOBEM = :BEM "
                                   "order by B.DATABAIXA, B.CODIGOBAIXABEMCONTACONTABIL")),
          Transferencias(c, QStringLiteral("select T.CODIGOBEMCONTACONTABIL, T.DATATRANSF "
                                           "from PATTRANSFBEMCONTACONTABIL T join PATBEMCONTACONTABIL A "
                                           "on A.CODIGOBEMCONTACONTABIL = T.CODIGOBEMCONTACONTABIL "
                                           "where A.CODIGOBEM = :BEM order by T.DATATRANSF, T.CODIGOTRANSFBEMCONTACONTABIL")),
          GravadosAntes(c, QStringLiteral("select CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, "
                                          "DATAINICIAL, DATAFINAL, VALOR, TIPOENCARGO, TIPODEPRECIACAO, "
                                          "TIPOCONFIGURACAO from PATENCCONTACONTABIL where CODIGOBEM = :BEM "
                                          "and DATAFINAL < :D0 and TIPOENCARGO <> 6 "
                                          "order by DATAINICIAL, CODIGOENCCONTACONTABIL"),
                        {T::Inteiro, T::Data}),
          GravadosTodos(c, QStringLiteral("select CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, "
                                          "DATAINICIAL, DATAFINAL, VALOR, TIPOENCARGO, TIPODEPRECIACAO, "
                                          "TIPOCONFIGURACAO from PATENCCONTACONTABIL where CODIGOBEM = :BEM "
                                          "order by DATAINICIAL, CODIGOENCCONTACONTABIL")),
          ExcluirDesde(c, QStringLiteral("delete from PATENCCONTACONTABIL where CODIGOBEM = :BEM "
                                         "and (DATAFINAL >= :D0 or TIPOENCARGO = 6)"),
                       {T::Inteiro, T::Data}),
          ExcluirTodos(c, QStringLiteral("delete from PATENCCONTACONTABIL where CODIGOBEM = :BEM")),
          Chaves(c, c.Dialeto().EhPostgreSQL()
                        ? QStringLiteral("select %1 from generate_series(1, :N)").arg(c.Dialeto().GetGenCommand(GeradorEncargo))
                        : QStringLiteral("select GEN_ID('%1', :N)").arg(GeradorEncargo),
                 {T::Inteiro}),
          AtualizarSituacao(c, QStringLiteral("update PATBEM set SITUACAO = :SITUACAO, DATASITUACAO = :DATASITUACAO, "
                                              "DATAFINALDEPRFISCAL = :FISCAL, DATAFINALDEPRSOCIETARIA = :SOCIETARIA "
                                              "where CODIGOBEM = :BEM"),
                            {T::Inteiro, T::Data, T::Data, T::Data, T::Inteiro}),
          BensEmpresa(c, QStringLiteral("select CODIGOBEM from PATBEM where CODIGOEMPRESA = :EMPRESA "
                                        "and (SITUACAO is null or SITUACAO in (0, 4, 5, 6)) order by CODIGOBEM"))
    {
    }

    TnDMConexao &Conexao;
    TComandoPreguicoso Bem, Alocacoes, Configuracoes, Unidades, Baixas, Transferencias, GravadosAntes, GravadosTodos,
        ExcluirDesde, ExcluirTodos, Chaves, AtualizarSituacao, BensEmpresa;

    TVexaMotorEncargos Motor;
    TEntradaEncargos Entrada;
    TSaidaEncargos Saida;
    // Cost centre and location of each allocation as stored (NULL stays NULL).
    std::vector<QVariant> CentrosCusto, LocaisFisicos;
    std::vector<qint64> ChavesReservadas;
    // Rows waiting to be written (12 values each, the key comes at writing time),
    // and the multi-row inserts by number of rows.
    static constexpr int ColunasPendentes = 12;
    static constexpr int LinhasPorInsert = 200;
    QVariantList Pendentes;
    std::unordered_map<int, std::unique_ptr<TComando>> Inserts;
    qint64 Gravadas = 0;

    // The asset's own row.
    struct TBem {
        int CodigoEmpresa = 0;
        int Situacao = 0;
        QDate DataSituacao, DataFinalDeprFiscal, DataFinalDeprSocietaria;
    } BemAtual;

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
            TConfiguracaoEmpresa cfg;
            cfg.ControleEncargo = ControleEncargoEmpresa(Conexao, codigo);
            cfg.DataUltimaContabilizacao = DataUltimaContabilizacaoEmpresa(Conexao, codigo);
            it = Empresas.insert(codigo, cfg);
        }
        return *it;
    }

    bool Carregar(qint64 codigoBem, const QDate &data, bool todosGravados);
    void Gravar(qint64 codigoBem);
    void ReservarChaves(int n);
    TComando &Insert(int linhas);
    void Descarregar();
    void AtualizarSituacaoBem(qint64 codigoBem, const TSaidaEncargos &saida, const QDate &data);
    void RegerarUm(qint64 codigoBem, const QDate &data);
};

// Loads the asset's inputs; false when the asset does not exist.
bool TVexaRegeradorEncargos::TDados::Carregar(qint64 codigoBem, const QDate &data, bool todosGravados)
{
    Entrada.Limpar();
    CentrosCusto.clear();
    LocaisFisicos.clear();
    const QVariantList chave{codigoBem};

    const TResultadoSQL bem = Bem->Consultar(chave);
    if (bem.Linhas.isEmpty())
        return false;
    const QVariantList &b = bem.Linhas.first();
    BemAtual.CodigoEmpresa = int(Inteiro(b[0]));
    BemAtual.Situacao = int(Inteiro(b[2]));
    BemAtual.DataSituacao = Data(b[3]);
    BemAtual.DataFinalDeprFiscal = Data(b[4]);
    BemAtual.DataFinalDeprSocietaria = Data(b[5]);
    Entrada.DataAquisicao = Data(b[1]);
    if (BemAtual.Situacao == 3)
        Entrada.DataParada = BemAtual.DataSituacao;
    Entrada.ControleEncargo = Empresa(BemAtual.CodigoEmpresa).ControleEncargo;
    Entrada.DataRegeracao = todosGravados ? QDate() : data;

    for (const QVariantList &l : Alocacoes->Consultar(chave).Linhas) {
        TAlocacaoEncargo a;
        a.CodigoBemContaContabil = Inteiro(l[0]);
        a.CodigoOrigem = Inteiro(l[1]);
        a.CodigoEstab = int(Inteiro(l[2]));
        a.ContaCtb = Inteiro(l[3]);
        a.CodigoCentroCusto = Inteiro(l[4]);
        a.CodigoLocalFisico = Inteiro(l[5]);
        a.DataInicial = Data(l[6]);
        a.DataFinal = Data(l[7]);
        a.Valor = Numero(l[8]);
        a.ValorSocietario = Numero(l[9]);
        Entrada.Alocacoes.push_back(a);
        CentrosCusto.push_back(l[4].isNull() ? QVariant() : QVariant(a.CodigoCentroCusto));
        LocaisFisicos.push_back(l[5].isNull() ? QVariant() : QVariant(a.CodigoLocalFisico));
    }
    if (Entrada.Alocacoes.empty())
        return true;

    for (const QVariantList &l : Configuracoes->Consultar(chave).Linhas) {
        TConfiguracaoEncargo c;
        c.CodigoCfgBem = Inteiro(l[0]);
        c.TipoDepreciacao = int(Inteiro(l[1]));
        c.TipoConfiguracao = l[2].isNull() ? 1 : int(Inteiro(l[2]));
        c.DataInicial = Data(l[3]);
        c.DataFinal = Data(l[4]);
        c.ValorSocietario = Numero(l[5]);
        c.ValorResidual = Numero(l[6]);
        c.PercentualEncargo = Numero(l[7]);
        c.VidaUtil = int(Inteiro(l[8]));
        c.ProducaoMensalUnidades = Numero(l[9]);
        c.ProducaoTotalUnidades = Numero(l[10]);
        c.EncargoAcumulado = Numero(l[11]);
        Entrada.Configuracoes.push_back(c);
    }
    if (Entrada.Configuracoes.empty())
        return true;

    for (const QVariantList &l : Unidades->Consultar(chave).Linhas)
        Entrada.UnidadesProduzidas.push_back({Inteiro(l[0]), Data(l[1]), Numero(l[2])});
    for (const QVariantList &l : Baixas->Consultar(chave).Linhas) {
        TBaixaEncargo x;
        x.CodigoBaixa = Inteiro(l[0]);
        x.CodigoBemContaContabil = Inteiro(l[1]);
        x.DataBaixa = Data(l[2]);
        x.Valor = Numero(l[3]);
        x.TipoBaixa = int(Inteiro(l[4]));
        Entrada.Baixas.push_back(x);
    }
    for (const QVariantList &l : Transferencias->Consultar(chave).Linhas)
        Entrada.Transferencias.push_back({Inteiro(l[0]), Data(l[1])});

    const QDate d0 = data.isValid() ? QDate(data.year(), data.month(), 1) : QDate();
    if (!todosGravados && !d0.isValid())
        return true;   // everything is regenerated: no history to read
    const TResultadoSQL gravados =
        todosGravados ? GravadosTodos->Consultar(chave) : GravadosAntes->Consultar({codigoBem, d0});
    for (const QVariantList &l : gravados.Linhas) {
        TEncargoGravado g;
        g.CodigoEstab = int(Inteiro(l[0]));
        g.ContaCtb = Inteiro(l[1]);
        g.CodigoCentroCusto = Inteiro(l[2]);
        g.CodigoLocalFisico = Inteiro(l[3]);
        g.DataInicial = Data(l[4]);
        g.DataFinal = Data(l[5]);
        g.Valor = Numero(l[6]);
        g.TipoEncargo = int(Inteiro(l[7]));
        g.TipoDepreciacao = int(Inteiro(l[8]));
        g.TipoConfiguracao = l[9].isNull() ? 1 : int(Inteiro(l[9]));
        Entrada.EncargosGravados.push_back(g);
    }
    return true;
}

// Holds the computed rows of the asset; they are written in batches.
void TVexaRegeradorEncargos::TDados::Gravar(qint64 codigoBem)
{
    for (const TLinhaEncargo &r : Saida.Linhas) {
        const size_t i = size_t(r.IndiceAlocacao);
        const TAlocacaoEncargo &a = Entrada.Alocacoes[i];
        Pendentes << codigoBem << qint64(BemAtual.CodigoEmpresa) << qint64(a.CodigoEstab) << a.ContaCtb
                  << CentrosCusto[i] << LocaisFisicos[i] << r.DataInicial << r.DataFinal
                  << Nutil::RoundValor(r.Valor, 2) << qint64(r.TipoEncargo) << qint64(r.TipoDepreciacao)
                  << qint64(r.TipoConfiguracao);
        if (Pendentes.size() >= LinhasPorInsert * ColunasPendentes)
            Descarregar();
    }
}

// n new keys of the generator in one statement.
void TVexaRegeradorEncargos::TDados::ReservarChaves(int n)
{
    ChavesReservadas.clear();
    const TResultadoSQL chaves = Chaves->Consultar({qint64(n)});
    if (Conexao.Dialeto().EhPostgreSQL()) {
        for (const QVariantList &l : chaves.Linhas)
            ChavesReservadas.push_back(Inteiro(l[0]));
    } else if (!chaves.Linhas.isEmpty()) {
        const qint64 ultima = Inteiro(chaves.Linhas.first()[0]);
        for (qint64 k = ultima - n + 1; k <= ultima; ++k)
            ChavesReservadas.push_back(k);
    }
    if (int(ChavesReservadas.size()) != n)
        throw EnErro(QStringLiteral("Não foi possível reservar as chaves dos encargos."));
}

// "insert ... values (...), (...)" for `linhas` rows, prepared once per size.
TComando &TVexaRegeradorEncargos::TDados::Insert(int linhas)
{
    auto &comando = Inserts[linhas];
    if (!comando) {
        QString sql = QStringLiteral("insert into PATENCCONTACONTABIL (CODIGOENCCONTACONTABIL, CODIGOBEM, "
                                     "CODIGOEMPRESA, CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, "
                                     "DATAINICIAL, DATAFINAL, VALOR, TIPOENCARGO, TIPODEPRECIACAO, "
                                     "TIPOCONFIGURACAO) values ");
        static const TTipoValorSQL tipos[] = {T::Inteiro, T::Inteiro, T::Inteiro, T::Inteiro, T::Inteiro,
                                              T::Inteiro, T::Inteiro, T::Data,    T::Data,    T::Numero,
                                              T::Inteiro, T::Inteiro, T::Inteiro};
        QList<TTipoValorSQL> declarados;
        for (int i = 0; i < linhas; ++i) {
            sql += i ? QStringLiteral(", (") : QStringLiteral("(");
            for (int j = 0; j < ColunasPendentes + 1; ++j) {
                sql += QStringLiteral("%1:P%2_%3").arg(j ? QStringLiteral(", ") : QString()).arg(i).arg(j);
                declarados << tipos[j];
            }
            sql += QLatin1Char(')');
        }
        comando = std::make_unique<TComando>(Conexao, sql);
        comando->DeclararTipos(declarados);
    }
    return *comando;
}

// Writes the rows held, with keys reserved from the generator per batch.
void TVexaRegeradorEncargos::TDados::Descarregar()
{
    const int total = int(Pendentes.size()) / ColunasPendentes;
    QVariantList valores;
    for (int inicio = 0; inicio < total;) {
        const int n = std::min(LinhasPorInsert, total - inicio);
        ReservarChaves(n);
        valores.clear();
        valores.reserve(n * (ColunasPendentes + 1));
        for (int i = 0; i < n; ++i) {
            valores << ChavesReservadas[size_t(i)];
            for (int j = 0; j < ColunasPendentes; ++j)
                valores << Pendentes[(inicio + i) * ColunasPendentes + j];
        }
        Insert(n).Executar(valores);
        Gravadas += n;
        inicio += n;
    }
    Pendentes.clear();
}

void TVexaRegeradorEncargos::TDados::AtualizarSituacaoBem(qint64 codigoBem, const TSaidaEncargos &saida,
                                                         const QDate &data)
{
    const int s = BemAtual.Situacao;
    if (s != 0 && s != 4 && s != 5 && s != 6)
        return;
    const auto novo =
        VexaEncargos::CalcularSituacaoDepreciacao(saida.Livros[leFiscal], saida.Livros[leSocietario], data);
    if (novo.Situacao == s && novo.DataSituacao == BemAtual.DataSituacao
        && novo.DataFinalDeprFiscal == BemAtual.DataFinalDeprFiscal
        && novo.DataFinalDeprSocietaria == BemAtual.DataFinalDeprSocietaria)
        return;
    AtualizarSituacao->Executar({qint64(novo.Situacao), novo.DataSituacao, novo.DataFinalDeprFiscal,
                                 novo.DataFinalDeprSocietaria, codigoBem});
    BemAtual.Situacao = novo.Situacao;
    BemAtual.DataSituacao = novo.DataSituacao;
    BemAtual.DataFinalDeprFiscal = novo.DataFinalDeprFiscal;
    BemAtual.DataFinalDeprSocietaria = novo.DataFinalDeprSocietaria;
}

void TVexaRegeradorEncargos::TDados::RegerarUm(qint64 codigoBem, const QDate &data)
{
    const QDate d0 = data.isValid() ? QDate(data.year(), data.month(), 1) : QDate();
    const bool existe = Carregar(codigoBem, d0, false);
    if (d0.isValid())
        ExcluirDesde->Executar({codigoBem, d0});
    else
        ExcluirTodos->Executar({codigoBem});
    if (!existe || Entrada.Alocacoes.empty())
        return;
    Motor.Calcular(Entrada, Saida);
    Gravar(codigoBem);
    AtualizarSituacaoBem(codigoBem, Saida, Empresa(BemAtual.CodigoEmpresa).DataUltimaContabilizacao);
    if (GRegeradorCreditos) {
        Descarregar();   // the credits read the charges just written
        GRegeradorCreditos(codigoBem, d0);
    }
}

// ---------------------------------------------------------------------------

TVexaRegeradorEncargos::TVexaRegeradorEncargos(TnDMConexao *conexao)
    : d(std::make_unique<TDados>(conexao ? *conexao : nDMConexao()))
{
}

TVexaRegeradorEncargos::~TVexaRegeradorEncargos() = default;

qint64 TVexaRegeradorEncargos::LinhasGravadas() const
{
    return d->Gravadas;
}

void TVexaRegeradorEncargos::Regerar(qint64 codigoBem, const QDate &data)
{
    TnTransacao t(&d->Conexao);
    d->Pendentes.clear();
    d->RegerarUm(codigoBem, data);
    d->Descarregar();
    t.Commit();
}

void TVexaRegeradorEncargos::Regerar(const std::vector<qint64> &bens, const QDate &data)
{
    TnTransacao t(&d->Conexao);
    d->Pendentes.clear();
    std::vector<qint64> unicos(bens);   // an asset's rows are held until written: once each
    std::sort(unicos.begin(), unicos.end());
    unicos.erase(std::unique(unicos.begin(), unicos.end()), unicos.end());
    for (qint64 bem : unicos)
        d->RegerarUm(bem, data);
    d->Descarregar();
    t.Commit();
}

bool TVexaRegeradorEncargos::Resumir(qint64 codigoBem, TSaidaEncargos &saida)
{
    if (!d->Carregar(codigoBem, QDate(), true)) {
        saida.Limpar();
        return false;
    }
    d->Motor.Resumir(d->Entrada, saida);
    return true;
}

void TVexaRegeradorEncargos::AtualizarTotalmenteDepreciados(qint64 codigoBem, const QDate &data)
{
    TnTransacao t(&d->Conexao);
    if (Resumir(codigoBem, d->Saida))
        d->AtualizarSituacaoBem(codigoBem, d->Saida, data);
    t.Commit();
}

void TVexaRegeradorEncargos::AtualizarTotalmenteDepreciadosEmpresa(int codigoEmpresa, const QDate &data)
{
    TnTransacao t(&d->Conexao);
    const TResultadoSQL bens = d->BensEmpresa->Consultar({qint64(codigoEmpresa)});
    for (const QVariantList &l : bens.Linhas) {
        const qint64 bem = Inteiro(l[0]);
        if (Resumir(bem, d->Saida))
            d->AtualizarSituacaoBem(bem, d->Saida, data);
    }
    t.Commit();
}
