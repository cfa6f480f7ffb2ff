#include "TVexaMotorEncargos.h"

#include "ErroServico.h"
#include "Nutil.h"
#include "VexaAlocacaoTipada.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

using Nutil::RoundValor;

namespace {

constexpr double Meio = 0.005;          // half a cent: amounts closer than this are equal
constexpr int HorizonteMeses = VexaEncargos::HorizonteMeses;

double R2(double x) { return RoundValor(x, 2); }

int IndiceMes(const QDate &d) { return d.year() * 12 + d.month() - 1; }
QDate PrimeiroDia(int indice) { return QDate(indice / 12, indice % 12 + 1, 1); }

// Days of a month counted for proration: at least 30.
int DiasBase(int diasMes) { return std::max(diasMes, 30); }
// Day offset reached at the end of day `dia`: the month's last day reaches the base.
int Marco(int dia, int diasMes) { return dia >= diasMes ? DiasBase(diasMes) : dia; }

bool ConfiguracaoValida(const TConfiguracaoEncargo &c)
{
    return c.DataInicial.isValid() && !(c.DataFinal.isValid() && c.DataFinal < c.DataInicial);
}

// Share of the life elapsed between positions 0 and p (months) under a method.
double PesoAcumulado(int metodo, int n, double p)
{
    if (n <= 0)
        return 1;
    if (p <= 0)
        return 0;
    if (p >= n)
        return 1;
    const double k = std::floor(p);
    const double frac = p - k;
    const double s = double(n) * (n + 1) / 2;
    switch (metodo) {
    case tdSaldosDecrescentes:
        return (k * n - k * (k - 1) / 2 + frac * (n - k)) / s;
    case tdSaldosCrescentes:
        return (k * (k + 1) / 2 + frac * (k + 1)) / s;
    default:
        return p / n;
    }
}

// + for charges and balances brought in, - for what leaves the allocation.
double Sinal(int tipo)
{
    return tipo == teEncargoMes || tipo == teSaldoTransferencia || tipo == teSaldoAnterior ? 1.0 : -1.0;
}

void Somar(TResumoLivroEncargo &r, int tipo, double valor, const QDate &dataFinal)
{
    r.TotalApropriado = R2(r.TotalApropriado + Sinal(tipo) * valor);
    if (tipo == teEncargoMes && dataFinal.isValid()
        && (!r.DataFinalUltimoEncargo.isValid() || dataFinal > r.DataFinalUltimoEncargo))
        r.DataFinalUltimoEncargo = dataFinal;
}

} // namespace

TLivroEncargo LivroDe(int tipoDepreciacao, int tipoConfiguracao)
{
    if (tipoDepreciacao == tdFiscal)
        return leFiscal;
    return tipoConfiguracao == 2 ? leValorJusto : leSocietario;
}

void TEntradaEncargos::Limpar()
{
    CodigoBem = 0;
    DataAquisicao = QDate();
    ControleEncargo = 1;
    DataParada = QDate();
    DataRegeracao = QDate();
    Alocacoes.clear();
    Configuracoes.clear();
    UnidadesProduzidas.clear();
    Baixas.clear();
    Transferencias.clear();
    EncargosGravados.clear();
}

void TSaidaEncargos::Limpar()
{
    DataInicioRegeracao = QDate();
    Linhas.clear();
    for (auto &l : Livros)
        l = TResumoLivroEncargo();
}

namespace VexaEncargos {

int MesesDoCronograma(const TConfiguracaoEncargo &c, double baseFiscal)
{
    switch (c.TipoDepreciacao) {
    case tdFiscal: {
        const qint64 pc = qint64(std::llround(c.PercentualEncargo * 100));
        const double base = R2(baseFiscal);
        if (pc <= 0 || base < Meio)
            return 0;
        const double quota = R2(base * c.PercentualEncargo / 1200);
        if (quota < Meio)
            return -1;
        // The life in months (its last one partial), or the whole quotas the
        // base takes when the rate goes on past the end of life.
        const qint64 vida = (120000 + pc - 1) / pc;
        const qint64 quotas = qint64(std::ceil(base / quota - 1e-9));
        return int(std::min<qint64>(std::max(vida, quotas), 1000000));
    }
    case tdUnidadesProduzidas:
        if (c.ProducaoTotalUnidades <= 0 || c.ProducaoMensalUnidades <= 0)
            return 0;
        return int(std::min(std::ceil(c.ProducaoTotalUnidades / c.ProducaoMensalUnidades - 1e-9), 1e6));
    default:
        return std::max(c.VidaUtil, 0);
    }
}

QString NomeLivro(int livro)
{
    return livro == leFiscal       ? QStringLiteral("fiscal")
           : livro == leSocietario ? QStringLiteral("societário")
                                   : QStringLiteral("valor justo");
}

bool PassaDoHorizonte(const TConfiguracaoEncargo &cfg, double baseFiscal)
{
    const int meses = MesesDoCronograma(cfg, baseFiscal);
    return meses < 0 || meses > HorizonteMeses;
}

void Ratear(double valor, const double *pesos, int n, double *partes)
{
    if (n <= 0)
        return;
    double total = 0;
    for (int i = 0; i < n; ++i)
        total += pesos[i];
    const double alvo = R2(valor);
    double usado = 0;
    for (int i = 0; i < n - 1; ++i) {
        partes[i] = R2(total != 0 ? alvo * pesos[i] / total : alvo / n);
        usado += partes[i];
    }
    partes[n - 1] = R2(alvo - usado);
}

std::vector<double> PesosSocietarios(const std::vector<TAlocacaoEncargo> &alocacoes)
{
    const bool societario = std::any_of(alocacoes.begin(), alocacoes.end(),
                                        [](const TAlocacaoEncargo &a) { return a.ValorSocietario != 0; });
    std::vector<double> pesos;
    pesos.reserve(alocacoes.size());
    for (const TAlocacaoEncargo &a : alocacoes)
        pesos.push_back(societario ? a.ValorSocietario : a.Valor);
    return pesos;
}

std::vector<double> RatearUnidades(double total, const std::vector<double> &pesos)
{
    std::vector<double> partes(pesos.size(), 0.0);
    if (pesos.empty())
        return partes;
    double soma = 0;
    for (double w : pesos)
        soma += w;
    double acumulado = 0, anterior = 0;
    for (size_t i = 0; i + 1 < pesos.size(); ++i) {
        acumulado += pesos[i];
        const double alvo = soma > 0 ? std::floor(total * acumulado / soma + 0.5) : 0.0;
        partes[i] = alvo - anterior;
        anterior = alvo;
    }
    partes.back() = total - anterior;
    return partes;
}

std::vector<double> RatearUnidadesAlocacoes(double total, const std::vector<double> &pesos)
{
    std::vector<double> partes = RatearUnidades(total, pesos);
    if (total < double(partes.size()))
        return partes;
    for (double &p : partes)
        if (p < 1) {
            auto maior = std::max_element(partes.begin(), partes.end());
            *maior -= 1 - p;
            p = 1;
        }
    return partes;
}

void CalcularDatasFinais(std::vector<TConfiguracaoEncargo> &cfgs)
{
    std::vector<int> ordem(cfgs.size());
    for (int livro = 0; livro < QtdeLivrosEncargo; ++livro) {
        ordem.clear();
        for (int i = 0; i < int(cfgs.size()); ++i)
            if (LivroDe(cfgs[i].TipoDepreciacao, cfgs[i].TipoConfiguracao) == livro)
                ordem.push_back(i);
        std::sort(ordem.begin(), ordem.end(), [&](int a, int b) {
            if (cfgs[a].DataInicial != cfgs[b].DataInicial)
                return cfgs[a].DataInicial < cfgs[b].DataInicial;
            return cfgs[a].CodigoCfgBem < cfgs[b].CodigoCfgBem;
        });
        for (size_t k = 0; k < ordem.size(); ++k)
            cfgs[ordem[k]].DataFinal =
                k + 1 < ordem.size() ? cfgs[ordem[k + 1]].DataInicial.addDays(-1) : QDate();
    }
}

TSituacaoDepreciacao CalcularSituacaoDepreciacao(const TResumoLivroEncargo &fiscal,
                                                 const TResumoLivroEncargo &societario,
                                                 const QDate &data)
{
    auto fim = [&](const TResumoLivroEncargo &l) {
        if (!l.Existe || !l.DataFinalUltimoEncargo.isValid() || l.Base <= 0)
            return QDate();
        if (std::fabs(l.TotalApropriado - l.Base) >= Meio)
            return QDate();
        return data.isValid() && l.DataFinalUltimoEncargo <= data ? l.DataFinalUltimoEncargo : QDate();
    };
    TSituacaoDepreciacao s;
    s.DataFinalDeprFiscal = fim(fiscal);
    s.DataFinalDeprSocietaria = fim(societario);
    const bool f = s.DataFinalDeprFiscal.isValid();
    const bool c = s.DataFinalDeprSocietaria.isValid();
    s.Situacao = f && c ? 6 : f ? 4 : c ? 5 : 0;
    s.DataSituacao = f && c ? std::max(s.DataFinalDeprFiscal, s.DataFinalDeprSocietaria)
                     : f    ? s.DataFinalDeprFiscal
                            : s.DataFinalDeprSocietaria;
    return s;
}

} // namespace VexaEncargos

// ---------------------------------------------------------------------------
// The simulation of one book.

struct TVexaMotorEncargos::TEstado {
    // A chain of allocations linked by transfers: one state per book.
    struct Trilha {
        int Aloc = -1;              // current allocation (index into the input)
        QDate VigorDesde;           // first day it is charged
        bool Viva = true;
        double BaseFiscal = 0;      // allocation value less its write-offs
        double FatorBaixa = 1;      // what is left after write-offs
        int Raiz = -1;              // the typed allocation it descends from (index into the input)
        double Fracao = 1;          // what it holds of that allocation's value (VALOR moved, less write-offs)
        bool Iniciada = false;      // has a configuration state
        bool Encerrada = false;     // its configuration's schedule is complete
        bool SemLimite = false;     // fiscal: the end of life left more than a quota; goes on at the rate
        double Acum = 0;            // net accumulated charge of the book
        double Alvo = 0;            // what Acum reaches at the end of life
        double Espalhar = 0;        // amount spread from PosInicio to the life's end
        double PosInicio = 0;
        double Quota = 0;           // fiscal full-month quota
        double CustoUnidade = 0;    // units produced: amount per unit
        // open row of the month
        bool Pendente = false;
        QDate PendIni, PendFim;
        double PendValor = 0;
        bool PendFinal = false;
    };
    // The life of the configuration in force.
    struct Vida {
        int Cfg = -1;               // index into the input
        bool Primeira = false;
        int Metodo = 0;
        int N = 0;
        int MesInicio = 0;          // month index of the life start
        int Piso = 0;               // day offset not charged in that month
        int BaseInicio = 30;        // day base of that month
        QDate E;                    // last charged day (null: no date limit)
        bool Encerrada = false;
    };
    struct Ajuste {
        int Livro;
        int Estab;
        qint64 Conta, CCusto, LFisico;
        double Valor;
    };

    const TEntradaEncargos *In = nullptr;
    TSaidaEncargos *Out = nullptr;
    std::vector<Trilha> Trilhas;
    std::vector<int> Cfgs;          // the book's configurations, in order
    std::vector<QDate> Fins;        // last day of each allocation (null: current)
    std::vector<int> Dias;          // cut days of the month
    std::vector<std::pair<int, int>> Cortes;   // cut days of the whole run
    std::vector<double> Pesos, Partes;
    std::vector<int> Indices;
    std::vector<int> Raizes;        // the typed allocations, in code order
    std::vector<Ajuste> Ajustes;
    std::vector<TLinhaEncargo> Linhas;   // rows of the book being simulated
    Vida V;
    int Livro = 0;
    bool HorizonteAtingido = false;   // the last simulation stopped at the horizon
    QDate D0;                       // first day regenerated (null: all)
    bool AplicarAjustes = false;
    QDate L0;

    // --- input helpers
    const TAlocacaoEncargo &Aloc(const Trilha &t) const { return In->Alocacoes[size_t(t.Aloc)]; }
    const TConfiguracaoEncargo &Cfg(int i) const { return In->Configuracoes[size_t(i)]; }

    QDate FimAlocacao(int aloc) const { return Fins[size_t(aloc)]; }

    QDate CalcularFimAlocacao(int aloc) const
    {
        const auto &a = In->Alocacoes[size_t(aloc)];
        QDate fim = a.DataFinal;
        for (const auto &t : In->Transferencias)
            if (t.CodigoBemContaContabil == a.CodigoBemContaContabil && t.DataTransf.isValid())
                if (!fim.isValid() || t.DataTransf < fim)
                    fim = t.DataTransf;
        return fim;
    }

    bool TemTransferencia(int aloc, const QDate &dia) const
    {
        const qint64 cod = In->Alocacoes[size_t(aloc)].CodigoBemContaContabil;
        for (const auto &t : In->Transferencias)
            if (t.CodigoBemContaContabil == cod && t.DataTransf == dia)
                return true;
        return false;
    }

    void Emitir(int aloc, const QDate &ini, const QDate &fim, int cfg, int tipo, double valor)
    {
        valor = R2(valor);
        if (valor < Meio)
            return;
        TLinhaEncargo l;
        l.CodigoBemContaContabil = In->Alocacoes[size_t(aloc)].CodigoBemContaContabil;
        l.IndiceAlocacao = aloc;
        l.DataInicial = ini;
        l.DataFinal = fim;
        l.TipoDepreciacao = Cfg(cfg).TipoDepreciacao;
        l.TipoConfiguracao = Cfg(cfg).TipoConfiguracao;
        l.TipoEncargo = tipo;
        l.Valor = valor;
        Linhas.push_back(l);
    }

    // Position in the life (months) at the end of `dia` (a day offset) of month `mes`.
    double Posicao(int mes, int marco, int base) const
    {
        if (mes < V.MesInicio)
            return 0;
        if (mes == V.MesInicio)
            return std::max(0, marco - V.Piso) / double(base);
        return double(V.BaseInicio - V.Piso) / V.BaseInicio + (mes - V.MesInicio - 1) + marco / double(base);
    }
    double PosicaoNoDia(const QDate &d) const
    {
        return Posicao(IndiceMes(d), Marco(d.day(), d.daysInMonth()), DiasBase(d.daysInMonth()));
    }

    void Fechar(Trilha &t)
    {
        if (!t.Pendente)
            return;
        t.Pendente = false;
        double valor = t.PendFinal ? t.Alvo - t.Acum : R2(t.PendValor);
        valor = R2(std::min(valor, t.Alvo - t.Acum));
        if (t.PendFinal)
            t.Encerrada = true;
        if (valor >= Meio) {
            Emitir(t.Aloc, t.PendIni, t.PendFim, V.Cfg, teEncargoMes, valor);
            t.Acum = R2(t.Acum + valor);
        }
        if (t.Alvo - t.Acum < Meio)
            t.Encerrada = true;
    }

    void IniciarVida(int cfg, bool primeira)
    {
        const auto &c = Cfg(cfg);
        V = Vida();
        V.Cfg = cfg;
        V.Primeira = primeira;
        V.Metodo = c.TipoDepreciacao;
        QDate inicio;                       // the life's first day, not charged unless the 1st
        if (primeira) {
            inicio = L0;
            V.Piso = L0.day() > 1 ? L0.day() : 0;
        } else {
            inicio = c.DataInicial;
            V.Piso = c.DataInicial.day() - 1;
        }
        V.MesInicio = IndiceMes(inicio);
        V.BaseInicio = DiasBase(inicio.daysInMonth());
        // The last uncharged day before the life; its date plus the life gives the end.
        const QDate ref = V.Piso > 0 ? QDate(inicio.year(), inicio.month(), std::min(V.Piso, inicio.daysInMonth()))
                                     : inicio.addDays(-1);
        // A life that starts on the 1st ends on a month's last day.
        auto fimVida = [&](int meses) {
            const QDate e = Nutil::IncMonth(ref, meses);
            return ref == Nutil::EndOfTheMonth(ref) ? Nutil::EndOfTheMonth(e) : e;
        };
        if (c.TipoDepreciacao == tdFiscal) {
            const qint64 pc = qint64(std::llround(c.PercentualEncargo * 100));
            V.N = pc > 0 ? int(std::min<qint64>(120000 / pc, HorizonteMeses)) : 0;
            if (primeira && In->ControleEncargo != 2 && V.N > 0)
                V.E = fimVida(V.N);
            V.Encerrada = pc <= 0;
        } else if (c.TipoDepreciacao == tdUnidadesProduzidas) {
            V.Encerrada = c.ProducaoTotalUnidades <= 0;
        } else {
            V.N = c.VidaUtil;
            if (V.N > 0)
                V.E = fimVida(V.N);
            V.Encerrada = V.N <= 0;
        }
    }

    // What each track in force (Indices) holds of a book value `valor` (the
    // whole asset's), into `partes`, as the ledgers value it: the value split
    // over the typed allocations by the book's weights (in code order, the last
    // taking the remainder), each track's part of its typed allocation in the
    // proportion of the value it holds of it (what transfers moved, less what
    // write-offs took). Returns their sum.
    double ValorRestante(double valor, std::vector<double> &partes) const
    {
        std::vector<TAlocacaoEncargo> tipadas;
        for (int r : Raizes)
            tipadas.push_back(In->Alocacoes[size_t(r)]);
        const std::vector<double> pesos = VexaEncargos::PesosSocietarios(tipadas);
        std::vector<double> dasTipadas(Raizes.size());
        VexaEncargos::Ratear(valor, pesos.data(), int(pesos.size()), dasTipadas.data());
        partes.assign(Indices.size(), 0.0);
        double restante = 0;
        for (size_t k = 0; k < Indices.size(); ++k) {
            const Trilha &t = Trilhas[size_t(Indices[k])];
            const auto raiz = std::find(Raizes.begin(), Raizes.end(), t.Raiz);
            if (raiz == Raizes.end())
                continue;
            partes[k] = dasTipadas[size_t(raiz - Raizes.begin())] * t.Fracao;
            restante += partes[k];
        }
        return R2(restante);
    }

    // Gives the tracks their state under a configuration starting on its DataInicial.
    void IniciarConfiguracao(int cfg, bool primeira)
    {
        const auto &c = Cfg(cfg);
        for (auto &t : Trilhas)
            Fechar(t);
        IniciarVida(cfg, primeira);
        const bool fiscal = Livro == leFiscal;
        const int metodo = c.TipoDepreciacao;
        Indices.clear();
        for (int i = 0; i < int(Trilhas.size()); ++i)
            if (Trilhas[size_t(i)].Viva)
                Indices.push_back(i);
        OrdenarPorAlocacao();
        const int n = int(Indices.size());
        Pesos.resize(size_t(n));
        Partes.resize(size_t(n));
        const std::vector<double> societarios = fiscal ? std::vector<double>() : VexaEncargos::PesosSocietarios(In->Alocacoes);
        for (int k = 0; k < n; ++k) {
            const int aloc = Trilhas[size_t(Indices[size_t(k)])].Aloc;
            Pesos[size_t(k)] = fiscal ? In->Alocacoes[size_t(aloc)].Valor : societarios[size_t(aloc)];
        }

        double acumLivro = 0;
        for (int i : Indices)
            acumLivro += Trilhas[size_t(i)].Acum;
        const double posInicio = primeira && c.DataInicial > L0 ? PosicaoNoDia(c.DataInicial.addDays(-1)) : 0;

        if (!fiscal && n > 0) {
            // VALORSOCIETARIO is the whole asset's value, whenever the
            // configuration starts: what write-offs took before it is not
            // depreciated again. The book spreads what is left of it less the
            // residual value (what it keeps of what is left) and less what it
            // has charged on what is left; after a write-off, over the
            // allocations by what each holds.
            std::vector<double> restantes;
            const double restante = ValorRestante(c.ValorSocietario, restantes);
            if (std::fabs(restante - R2(c.ValorSocietario)) >= Meio)
                std::copy(restantes.begin(), restantes.end(), Pesos.begin());
            const double residual = Livro == leValorJusto ? 0 : c.ValorResidual;
            VexaEncargos::Ratear(restante - residual - acumLivro, Pesos.data(), n, Partes.data());
        }
        for (int k = 0; k < n; ++k) {
            auto &t = Trilhas[size_t(Indices[size_t(k)])];
            t.Iniciada = true;
            t.Encerrada = V.Encerrada;
            t.SemLimite = false;
            t.PosInicio = posInicio;
            if (fiscal) {
                t.Alvo = t.BaseFiscal;
                t.Quota = R2(t.BaseFiscal * c.PercentualEncargo / 1200);
            } else {
                const double parte = Partes[size_t(k)];
                t.Alvo = R2(t.Acum + parte);
                t.CustoUnidade = c.ProducaoTotalUnidades > 0 ? parte / c.ProducaoTotalUnidades : 0;
            }
        }
        // The opening balance goes to the allocations in proportion to what each
        // has to reach, and never beyond it.
        if (primeira && c.EncargoAcumulado > 0 && n > 0) {
            for (int k = 0; k < n; ++k)
                Pesos[size_t(k)] = Trilhas[size_t(Indices[size_t(k)])].Alvo;
            VexaEncargos::Ratear(c.EncargoAcumulado, Pesos.data(), n, Partes.data());
            const QDate dia = c.DataInicial.addDays(-1);
            for (int k = 0; k < n; ++k) {
                auto &t = Trilhas[size_t(Indices[size_t(k)])];
                const double parte = R2(std::min(Partes[size_t(k)], t.Alvo - t.Acum));
                Emitir(t.Aloc, dia, dia, cfg, teSaldoAnterior, parte);
                if (parte >= Meio)
                    t.Acum = R2(t.Acum + parte);
            }
        }
        for (int i : Indices) {
            auto &t = Trilhas[size_t(i)];
            t.Espalhar = t.Alvo - t.Acum;
            if (t.Alvo - t.Acum < Meio || (metodo == tdFiscal && t.Quota <= 0))
                t.Encerrada = true;
        }
    }

    double Unidades(int cfg, int mes) const
    {
        const auto &c = Cfg(cfg);
        for (const auto &u : In->UnidadesProduzidas)
            if (u.CodigoCfgBem == c.CodigoCfgBem && u.DataCfg.isValid() && IndiceMes(u.DataCfg) == mes)
                return u.UnidadesProduzidas;
        return c.ProducaoMensalUnidades;
    }

    bool UnidadesFuturas(int cfg, int mes) const
    {
        const auto &c = Cfg(cfg);
        if (c.ProducaoMensalUnidades > 0)
            return true;
        for (const auto &u : In->UnidadesProduzidas)
            if (u.CodigoCfgBem == c.CodigoCfgBem && u.DataCfg.isValid() && IndiceMes(u.DataCfg) > mes
                && u.UnidadesProduzidas > 0)
                return true;
        return false;
    }

    // Charge of days (d1..d2] of month `mes` for a track, unrounded.
    double Parcela(Trilha &t, int mes, int marcoIni, int marcoFim, int base, int vaoIni, int vaoFim,
                   bool &final)
    {
        const int piso = mes == V.MesInicio ? V.Piso : 0;
        const int de = std::max(marcoIni, piso);
        const int d = marcoFim - de;
        if (d <= 0 || mes < V.MesInicio)
            return 0;
        switch (V.Metodo) {
        case tdFiscal:
            return t.Quota * d / base;
        case tdUnidadesProduzidas: {
            const int vao = vaoFim - std::max(vaoIni, piso);
            return vao > 0 ? t.CustoUnidade * Unidades(V.Cfg, mes) * d / vao : 0;
        }
        default: {
            const double p0 = Posicao(mes, de, base);
            const double p1 = Posicao(mes, marcoFim, base);
            const double resto = 1 - PesoAcumulado(V.Metodo, V.N, t.PosInicio);
            if (p1 >= V.N - 1e-9 || resto <= 1e-12)
                final = true;
            if (resto <= 1e-12)
                return 0;
            return t.Espalhar
                   * (PesoAcumulado(V.Metodo, V.N, p1) - PesoAcumulado(V.Metodo, V.N, std::max(p0, t.PosInicio)))
                   / resto;
        }
        }
    }

    void Baixar(Trilha &t, const TBaixaEncargo &b, int cfg)
    {
        const double base = t.BaseFiscal;
        const double r = base > 0 ? std::min(1.0, b.Valor / base) : 1.0;
        if (t.Iniciada && cfg >= 0) {
            const double linha = R2(r * t.Acum);
            Emitir(t.Aloc, b.DataBaixa, b.DataBaixa, cfg, b.TipoBaixa, linha);
            if (linha >= Meio)
                t.Acum = R2(t.Acum - linha);
            if (Livro == leFiscal)
                t.Alvo = R2(std::max(0.0, t.Alvo - std::min(b.Valor, base)));
            else   // rounded like the write-off row, so a finished book stays at its target
                t.Alvo = R2(t.Alvo - R2(r * t.Alvo));
            t.Espalhar *= 1 - r;
            if (Livro == leFiscal)
                t.Quota = R2(std::max(0.0, base - b.Valor) * Cfg(cfg).PercentualEncargo / 1200);
        }
        t.BaseFiscal = R2(std::max(0.0, base - b.Valor));
        t.FatorBaixa *= 1 - r;
        t.Fracao *= 1 - r;
        if (r >= 1 - 1e-12)
            t.Viva = false;
    }

    // The allocation of track `i` ends on `dia`: its successors carry on.
    void Encerrar(int i, const QDate &dia, int cfg)
    {
        const int aloc = Trilhas[size_t(i)].Aloc;
        const bool transf = TemTransferencia(aloc, dia);
        const qint64 cod = In->Alocacoes[size_t(aloc)].CodigoBemContaContabil;
        Indices.clear();
        for (int k = 0; k < int(In->Alocacoes.size()); ++k)
            if (In->Alocacoes[size_t(k)].CodigoOrigem == cod && k != aloc)
                Indices.push_back(k);
        std::sort(Indices.begin(), Indices.end(), [&](int a, int b) {
            return In->Alocacoes[size_t(a)].CodigoBemContaContabil < In->Alocacoes[size_t(b)].CodigoBemContaContabil;
        });
        Trilha origem = Trilhas[size_t(i)];
        Trilhas[size_t(i)].Viva = false;
        Trilhas[size_t(i)].Alvo = 0;
        Trilhas[size_t(i)].Acum = 0;
        if (transf && origem.Iniciada && cfg >= 0)
            Emitir(aloc, dia, dia, cfg, teBaixaTransferencia, origem.Acum);
        const int n = int(Indices.size());
        if (n == 0)
            return;
        Pesos.resize(size_t(n));
        for (int k = 0; k < n; ++k)
            Pesos[size_t(k)] = In->Alocacoes[size_t(Indices[size_t(k)])].Valor;
        // Shares of every carried figure, one list each.
        std::vector<double> &acum = Partes;
        acum.resize(size_t(n) * 4);
        VexaEncargos::Ratear(origem.Acum, Pesos.data(), n, acum.data());
        VexaEncargos::Ratear(origem.Alvo, Pesos.data(), n, acum.data() + n);
        VexaEncargos::Ratear(origem.BaseFiscal, Pesos.data(), n, acum.data() + 2 * n);
        double soma = 0;
        for (int k = 0; k < n; ++k)
            soma += Pesos[size_t(k)];
        const QDate seguinte = dia.addDays(1);
        const std::vector<int> sucessores(Indices);
        for (int k = 0; k < n; ++k) {
            const double f = soma != 0 ? Pesos[size_t(k)] / soma : 1.0 / n;
            Trilha t = origem;
            t.Aloc = sucessores[size_t(k)];
            t.VigorDesde = seguinte;
            t.Viva = true;
            t.Pendente = false;
            t.Acum = acum[size_t(k)];
            t.Alvo = acum[size_t(n + k)];
            t.BaseFiscal = acum[size_t(2 * n + k)];
            t.Espalhar = origem.Espalhar * f;
            // What it holds of the typed allocation: what the transfer moved of it.
            const double valorRaiz = origem.Raiz >= 0 ? In->Alocacoes[size_t(origem.Raiz)].Valor : 0;
            t.Fracao = valorRaiz != 0 ? In->Alocacoes[size_t(t.Aloc)].Valor / valorRaiz : origem.Fracao * f;
            if (Livro == leFiscal && cfg >= 0)
                t.Quota = n == 1 ? origem.Quota : R2(t.BaseFiscal * Cfg(cfg).PercentualEncargo / 1200);
            t.CustoUnidade = origem.CustoUnidade * f;
            if (transf && t.Iniciada && cfg >= 0)
                Emitir(t.Aloc, seguinte, seguinte, cfg, teSaldoTransferencia, t.Acum);
            Trilhas.push_back(t);
        }
    }

    int ConfiguracaoNoDia(const QDate &d) const
    {
        int r = -1;
        for (int i : Cfgs) {
            const auto &c = Cfg(i);
            if (c.DataInicial <= d && (!c.DataFinal.isValid() || c.DataFinal >= d))
                r = i;
        }
        return r;
    }

    // Splits give the last allocation by code the remainder.
    void OrdenarPorAlocacao()
    {
        std::sort(Indices.begin(), Indices.end(), [&](int a, int b) {
            return Aloc(Trilhas[size_t(a)]).CodigoBemContaContabil < Aloc(Trilhas[size_t(b)]).CodigoBemContaContabil;
        });
    }

    bool Ativa(const Trilha &t) const { return t.Viva && t.Iniciada && !t.Encerrada; }

    static bool MesmaChave(const TAlocacaoEncargo &al, const Ajuste &a)
    {
        return al.CodigoEstab == a.Estab && al.ContaCtb == a.Conta && al.CodigoCentroCusto == a.CCusto
               && al.CodigoLocalFisico == a.LFisico;
    }

    // The allocation continues (by transfers) one with the adjustment's key.
    bool DescendeDaChave(const TAlocacaoEncargo &al, const Ajuste &a) const
    {
        qint64 origem = al.CodigoOrigem;
        for (size_t passos = 0; origem != 0 && passos <= In->Alocacoes.size(); ++passos) {
            const TAlocacaoEncargo *o = nullptr;
            for (const auto &x : In->Alocacoes)
                if (x.CodigoBemContaContabil == origem)
                    o = &x;
            if (!o)
                return false;
            if (MesmaChave(*o, a))
                return true;
            origem = o->CodigoOrigem;
        }
        return false;
    }

    // The difference of a key's stored history goes to the allocations in force
    // with that key; when the key's allocation has ended (a transfer), to those
    // that continue it; failing those, to every allocation in force, so that the
    // book still reaches its base.
    void AplicarAjustesHistorico()
    {
        for (const auto &a : Ajustes) {
            if (a.Livro != Livro)
                continue;
            for (int regra = 0; regra < 3; ++regra) {
                Indices.clear();
                for (int i = 0; i < int(Trilhas.size()); ++i) {
                    const auto &t = Trilhas[size_t(i)];
                    if (!t.Viva || !t.Iniciada)
                        continue;
                    if (regra == 2 || (regra == 0 ? MesmaChave(Aloc(t), a) : DescendeDaChave(Aloc(t), a)))
                        Indices.push_back(i);
                }
                if (!Indices.empty())
                    break;
            }
            OrdenarPorAlocacao();
            const int n = int(Indices.size());
            if (n == 0)
                continue;
            Pesos.resize(size_t(n));
            Partes.resize(size_t(n));
            for (int k = 0; k < n; ++k)
                Pesos[size_t(k)] = Trilhas[size_t(Indices[size_t(k)])].Alvo;
            VexaEncargos::Ratear(a.Valor, Pesos.data(), n, Partes.data());
            for (int k = 0; k < n; ++k) {
                auto &t = Trilhas[size_t(Indices[size_t(k)])];
                t.Acum = R2(t.Acum + Partes[size_t(k)]);
                if (t.Alvo - t.Acum < Meio)
                    t.Encerrada = true;
            }
        }
    }

    // The book's valid configurations, by start date and code; the life starts at
    // the acquisition when it comes before the first one. False: none.
    bool ReunirConfiguracoes(int livro);
    // Tracks start with the typed allocations (transfers add the others), by
    // code; `inicio` moves back to the first day one is in force and
    // `ultimoEvento` on to the last end of an allocation or write-off. False: none.
    bool IniciarTrilhas(QDate &inicio, QDate &ultimoEvento);
    // Days at whose end something happens, as (month index, day), in order.
    void MarcarCortes();
    // The month's cut days, from the run's (`proximo` walks them).
    void DiasDoMes(int mes, int diasMes, size_t &proximo);
    // Days d1..d2 of month `mes` (marks anterior..x): the configuration in
    // force then, and each active track's charge added to its open row.
    void CobrarIntervalo(int mes, const QDate &dia1, int anterior, int x, int &cfgAtual, bool &houvePrimeira);
    // What happens at the end of day d2: rows closed, the end of life, the
    // day's write-offs in code order and the allocations that end.
    void EventosDoDia(const QDate &d2, bool fimDoMes, int cfgAtual);
    // Something is still to be charged after month `mes`.
    bool AlgoACobrar(int mes) const;

    void Simular(int livro, bool ajustar);
};

bool TVexaMotorEncargos::TEstado::ReunirConfiguracoes(int livro)
{
    Cfgs.clear();
    for (int i = 0; i < int(In->Configuracoes.size()); ++i) {
        const auto &c = Cfg(i);
        if (LivroDe(c.TipoDepreciacao, c.TipoConfiguracao) == livro && ConfiguracaoValida(c))
            Cfgs.push_back(i);
    }
    std::sort(Cfgs.begin(), Cfgs.end(), [&](int a, int b) {
        if (Cfg(a).DataInicial != Cfg(b).DataInicial)
            return Cfg(a).DataInicial < Cfg(b).DataInicial;
        return Cfg(a).CodigoCfgBem < Cfg(b).CodigoCfgBem;
    });
    if (Cfgs.empty())
        return false;
    const auto &primeira = Cfg(Cfgs.front());
    L0 = In->DataAquisicao.isValid() && In->DataAquisicao < primeira.DataInicial ? In->DataAquisicao
                                                                                 : primeira.DataInicial;
    return true;
}

bool TVexaMotorEncargos::TEstado::IniciarTrilhas(QDate &inicio, QDate &ultimoEvento)
{
    Raizes.clear();
    Fins.resize(In->Alocacoes.size());
    for (int k = 0; k < int(In->Alocacoes.size()); ++k)
        Fins[size_t(k)] = CalcularFimAlocacao(k);
    for (int k = 0; k < int(In->Alocacoes.size()); ++k) {
        const auto &a = In->Alocacoes[size_t(k)];
        bool origemNoBem = false;
        for (const auto &o : In->Alocacoes)
            if (o.CodigoBemContaContabil == a.CodigoOrigem && &o != &a)
                origemNoBem = true;
        const bool raiz = VexaAlocacaoTipada::Tipada(a.CodigoOrigem, origemNoBem);
        const QDate fim = FimAlocacao(k);
        if (fim.isValid() && fim > ultimoEvento)
            ultimoEvento = fim;
        if (!raiz)
            continue;
        Trilha t;
        t.Aloc = k;
        t.Raiz = k;
        Raizes.push_back(k);
        // Allocations typed with the acquisition are in force from the life start,
        // which is earlier under retroactive depreciation.
        const bool inicial = !a.DataInicial.isValid() || !In->DataAquisicao.isValid()
                             || a.DataInicial <= In->DataAquisicao;
        t.VigorDesde = inicial ? std::min(L0, a.DataInicial.isValid() ? a.DataInicial : L0) : a.DataInicial;
        t.BaseFiscal = R2(a.Valor);
        if (t.VigorDesde < inicio)
            inicio = t.VigorDesde;
        Trilhas.push_back(t);
    }
    if (Trilhas.empty())
        return false;
    std::sort(Trilhas.begin(), Trilhas.end(), [&](const Trilha &a, const Trilha &b) {
        return Aloc(a).CodigoBemContaContabil < Aloc(b).CodigoBemContaContabil;
    });
    std::sort(Raizes.begin(), Raizes.end(), [&](int a, int b) {
        return In->Alocacoes[size_t(a)].CodigoBemContaContabil < In->Alocacoes[size_t(b)].CodigoBemContaContabil;
    });
    for (const auto &b : In->Baixas)
        if (b.DataBaixa.isValid() && b.DataBaixa > ultimoEvento)
            ultimoEvento = b.DataBaixa;
    return true;
}

void TVexaMotorEncargos::TEstado::MarcarCortes()
{
    Cortes.clear();
    auto corte = [&](const QDate &d) {
        if (d.isValid())
            Cortes.emplace_back(IndiceMes(d), d.day());
    };
    for (int i : Cfgs) {
        corte(Cfg(i).DataInicial.addDays(-1));
        corte(Cfg(i).DataFinal);
    }
    corte(L0);
    corte(In->DataParada);
    for (const auto &b : In->Baixas)
        corte(b.DataBaixa);
    for (const auto &t : Trilhas)
        corte(t.VigorDesde.addDays(-1));
    for (size_t k = 0; k < In->Alocacoes.size(); ++k) {
        corte(In->Alocacoes[k].DataInicial.addDays(-1));
        corte(Fins[k]);
    }
    std::sort(Cortes.begin(), Cortes.end());
}

void TVexaMotorEncargos::TEstado::DiasDoMes(int mes, int diasMes, size_t &proximo)
{
    Dias.clear();
    Dias.push_back(diasMes);
    while (proximo < Cortes.size() && Cortes[proximo].first < mes)
        ++proximo;
    while (proximo < Cortes.size() && Cortes[proximo].first == mes)
        Dias.push_back(Cortes[proximo++].second);
    if (V.E.isValid() && IndiceMes(V.E) == mes)
        Dias.push_back(V.E.day());
    std::sort(Dias.begin(), Dias.end());
    Dias.erase(std::unique(Dias.begin(), Dias.end()), Dias.end());
}

void TVexaMotorEncargos::TEstado::CobrarIntervalo(int mes, const QDate &dia1, int anterior, int x, int &cfgAtual,
                                                  bool &houvePrimeira)
{
    const int diasMes = dia1.daysInMonth();
    const QDate d1 = dia1.addDays(anterior);
    const QDate d2 = dia1.addDays(x - 1);
    const QDate parada = In->DataParada;
    const bool parado = parada.isValid() && d1 > parada;
    // Configuration in force over the interval.
    const int cfg = parado ? -1 : ConfiguracaoNoDia(d1);
    if (cfg != cfgAtual) {
        if (cfg >= 0) {
            IniciarConfiguracao(cfg, !houvePrimeira);
            houvePrimeira = true;
        } else {
            for (auto &t : Trilhas)
                Fechar(t);
            V = Vida();
        }
        cfgAtual = cfg;
    }
    if (cfg < 0 || V.Encerrada)
        return;
    const auto &c = Cfg(cfg);
    const int base = DiasBase(diasMes);
    const int vaoIni = c.DataInicial > dia1 ? Marco(c.DataInicial.day() - 1, diasMes) : 0;
    const int vaoFim = c.DataFinal.isValid() && IndiceMes(c.DataFinal) == mes ? Marco(c.DataFinal.day(), diasMes) : base;
    const int marcoIni = Marco(anterior, diasMes);
    const int marcoFim = Marco(x, diasMes);
    for (auto &t : Trilhas) {
        if (!Ativa(t) || t.VigorDesde > d1)
            continue;
        bool final = !t.SemLimite && V.E.isValid() && d2 == V.E;
        const double v = Parcela(t, mes, marcoIni, marcoFim, base, vaoIni, vaoFim, final);
        if (v == 0 && !final)
            continue;
        if (!t.Pendente) {
            t.Pendente = true;
            const int piso = mes == V.MesInicio ? V.Piso : 0;
            t.PendIni = std::max(d1, dia1.addDays(std::min(piso, diasMes - 1)));
            t.PendValor = 0;
            t.PendFinal = false;
        }
        t.PendFim = d2;
        t.PendValor += v;
        t.PendFinal = t.PendFinal || final;
    }
}

void TVexaMotorEncargos::TEstado::EventosDoDia(const QDate &d2, bool fimDoMes, int cfgAtual)
{
    const QDate parada = In->DataParada;
    const bool fimVida = V.E.isValid() && d2 == V.E;
    const bool globalCut =
        fimDoMes || (parada.isValid() && d2 == parada) || ConfiguracaoNoDia(d2.addDays(1)) != cfgAtual;
    for (int i = 0; i < int(Trilhas.size()); ++i) {
        auto &t = Trilhas[size_t(i)];
        if (!t.Viva)
            continue;
        bool evento = globalCut || (fimVida && !t.SemLimite);
        const qint64 cod = Aloc(t).CodigoBemContaContabil;
        for (const auto &b : In->Baixas)
            if (b.CodigoBemContaContabil == cod && b.DataBaixa == d2)
                evento = true;
        if (FimAlocacao(t.Aloc) == d2)
            evento = true;
        if (evento)
            Fechar(t);
    }
    if (V.E.isValid() && d2 >= V.E) {
        V.Encerrada = true;
        for (auto &t : Trilhas) {
            if (t.SemLimite && Ativa(t))
                V.Encerrada = false;
            else
                t.Encerrada = true;
        }
    }
    // Write-offs of the day, in code order.
    Indices.clear();
    for (int k = 0; k < int(In->Baixas.size()); ++k)
        if (In->Baixas[size_t(k)].DataBaixa == d2)
            Indices.push_back(k);
    if (!Indices.empty()) {
        std::sort(Indices.begin(), Indices.end(), [&](int a, int b) {
            return In->Baixas[size_t(a)].CodigoBaixa < In->Baixas[size_t(b)].CodigoBaixa;
        });
        const std::vector<int> baixas(Indices);
        for (int k : baixas) {
            const auto &b = In->Baixas[size_t(k)];
            for (auto &t : Trilhas)
                if (t.Viva && Aloc(t).CodigoBemContaContabil == b.CodigoBemContaContabil) {
                    Baixar(t, b, cfgAtual >= 0 ? cfgAtual : (V.Cfg >= 0 ? V.Cfg : -1));
                    break;
                }
        }
    }
    // Allocations that end on the day.
    const int n = int(Trilhas.size());
    for (int i = 0; i < n; ++i)
        if (Trilhas[size_t(i)].Viva && FimAlocacao(Trilhas[size_t(i)].Aloc) == d2)
            Encerrar(i, d2, cfgAtual);
}

bool TVexaMotorEncargos::TEstado::AlgoACobrar(int mes) const
{
    for (const auto &t : Trilhas)
        if (Ativa(t) && !(V.Metodo == tdUnidadesProduzidas && !UnidadesFuturas(V.Cfg, mes)))
            return true;
    return false;
}

void TVexaMotorEncargos::TEstado::Simular(int livro, bool ajustar)
{
    Livro = livro;
    AplicarAjustes = ajustar;
    HorizonteAtingido = false;
    Linhas.clear();
    Trilhas.clear();
    if (!ReunirConfiguracoes(livro))
        return;
    QDate inicio = L0;
    QDate ultimoEvento = Cfg(Cfgs.back()).DataInicial;
    if (!IniciarTrilhas(inicio, ultimoEvento))
        return;
    MarcarCortes();

    size_t proximoCorte = 0;
    V = Vida();
    int cfgAtual = -1;
    bool houvePrimeira = false;
    const int mesD0 = D0.isValid() ? IndiceMes(D0) : -1;
    const int ultimoMes = std::max(IndiceMes(ultimoEvento), IndiceMes(Cfg(Cfgs.back()).DataInicial)) + HorizonteMeses;
    const int mesEvento = IndiceMes(ultimoEvento);
    const QDate parada = In->DataParada;

    int mes = IndiceMes(inicio);
    for (; mes <= ultimoMes; ++mes) {
        if (ajustar && mes == mesD0)
            AplicarAjustesHistorico();
        // A fiscal month never charges more than its quota: when the end of life
        // would take more, the allocation goes on at the rate until its base.
        if (V.Metodo == tdFiscal && V.E.isValid() && IndiceMes(V.E) == mes)
            for (auto &t : Trilhas)
                if (Ativa(t) && t.Alvo - t.Acum > t.Quota + Meio)
                    t.SemLimite = true;
        const QDate dia1 = PrimeiroDia(mes);
        const int diasMes = dia1.daysInMonth();
        if (parada.isValid() && dia1 > parada)
            break;
        // Cut days: something changes at the end of each.
        DiasDoMes(mes, diasMes, proximoCorte);
        int anterior = 0;
        for (int x : Dias) {
            if (x <= 0)
                continue;
            CobrarIntervalo(mes, dia1, anterior, x, cfgAtual, houvePrimeira);
            EventosDoDia(dia1.addDays(x - 1), x == diasMes, cfgAtual);
            anterior = x;
        }
        for (auto &t : Trilhas)
            Fechar(t);
        // Stop once nothing is left to charge and no event is to come.
        if (mes >= mesEvento && (!ajustar || mes >= mesD0) && !AlgoACobrar(mes))
            break;
    }
    // The horizon was reached with something still to charge.
    if (mes > ultimoMes)
        for (const auto &t : Trilhas)
            if (Ativa(t) && t.Alvo - t.Acum >= Meio
                && !(V.Metodo == tdUnidadesProduzidas && !UnidadesFuturas(V.Cfg, ultimoMes)))
                HorizonteAtingido = true;
}

namespace {

// No schedule stops short of its base in silence.
void VerificarHorizonte(const TEntradaEncargos &entrada, int livro, bool atingido)
{
    if (atingido)
        throw ErroServico(QStringLiteral("O cronograma de depreciação do bem %1 no livro %2 passa do limite de %3 "
                                         "meses (100 anos) sem chegar à base.")
                              .arg(entrada.CodigoBem)
                              .arg(VexaEncargos::NomeLivro(livro))
                              .arg(QStringLiteral("1.200")));
}

} // namespace

TVexaMotorEncargos::TVexaMotorEncargos() : FEstado(new TEstado) {}
TVexaMotorEncargos::~TVexaMotorEncargos() { delete FEstado; }

void TVexaMotorEncargos::Calcular(const TEntradaEncargos &entrada, TSaidaEncargos &saida)
{
    TEstado &e = *FEstado;
    saida.Limpar();
    e.In = &entrada;
    e.Out = &saida;
    e.D0 = entrada.DataRegeracao.isValid() ? Nutil::StartOfTheMonth(entrada.DataRegeracao) : QDate();
    saida.DataInicioRegeracao = e.D0;

    auto guardada = [&](const TEncargoGravado &g) {
        return e.D0.isValid() && g.DataFinal.isValid() && g.DataFinal < e.D0 && g.TipoEncargo != teSaldoAnterior;
    };

    for (int livro = 0; livro < QtdeLivrosEncargo; ++livro) {
        auto &resumo = saida.Livros[livro];
        for (const auto &c : entrada.Configuracoes)
            if (LivroDe(c.TipoDepreciacao, c.TipoConfiguracao) == livro && ConfiguracaoValida(c))
                resumo.Existe = true;
        e.Ajustes.clear();
        e.Simular(livro, false);
        VerificarHorizonte(entrada, livro, e.HorizonteAtingido);

        // Stored history before the regenerated month: where it differs from what
        // the schedule would have given, the schedule continues from the history.
        if (e.D0.isValid()) {
            for (const auto &g : entrada.EncargosGravados)
                if (guardada(g) && LivroDe(g.TipoDepreciacao, g.TipoConfiguracao) == livro) {
                    TEstado::Ajuste a{livro, g.CodigoEstab, g.ContaCtb, g.CodigoCentroCusto, g.CodigoLocalFisico,
                                      Sinal(g.TipoEncargo) * g.Valor};
                    e.Ajustes.push_back(a);
                }
            for (const auto &l : e.Linhas)
                if (l.DataFinal < e.D0 && l.TipoEncargo != teSaldoAnterior) {
                    const auto *al = &entrada.Alocacoes[size_t(l.IndiceAlocacao)];
                    TEstado::Ajuste a{livro, al->CodigoEstab, al->ContaCtb, al->CodigoCentroCusto,
                                      al->CodigoLocalFisico, -Sinal(l.TipoEncargo) * l.Valor};
                    e.Ajustes.push_back(a);
                }
            // Net the adjustments per allocation key.
            auto &aj = e.Ajustes;
            std::sort(aj.begin(), aj.end(), [](const TEstado::Ajuste &a, const TEstado::Ajuste &b) {
                return std::tie(a.Estab, a.Conta, a.CCusto, a.LFisico) < std::tie(b.Estab, b.Conta, b.CCusto, b.LFisico);
            });
            size_t w = 0;
            for (size_t r = 0; r < aj.size(); ++r) {
                if (w > 0 && std::tie(aj[w - 1].Estab, aj[w - 1].Conta, aj[w - 1].CCusto, aj[w - 1].LFisico)
                                 == std::tie(aj[r].Estab, aj[r].Conta, aj[r].CCusto, aj[r].LFisico))
                    aj[w - 1].Valor += aj[r].Valor;
                else
                    aj[w++] = aj[r];
            }
            aj.resize(w);
            bool difere = false;
            for (auto &a : aj) {
                a.Valor = R2(a.Valor);
                if (std::fabs(a.Valor) >= Meio)
                    difere = true;
            }
            if (difere) {
                e.Simular(livro, true);
                VerificarHorizonte(entrada, livro, e.HorizonteAtingido);
            }
        }

        for (const auto &t : e.Trilhas)
            resumo.Base = R2(resumo.Base + t.Alvo);
        for (const auto &l : e.Linhas) {
            if (e.D0.isValid() && l.DataFinal < e.D0 && l.TipoEncargo != teSaldoAnterior)
                continue;
            saida.Linhas.push_back(l);
            Somar(resumo, l.TipoEncargo, l.Valor, l.DataFinal);
        }
        for (const auto &g : entrada.EncargosGravados)
            if (guardada(g) && LivroDe(g.TipoDepreciacao, g.TipoConfiguracao) == livro)
                Somar(resumo, g.TipoEncargo, g.Valor, g.DataFinal);
    }
    e.In = nullptr;
    e.Out = nullptr;
}

void TVexaMotorEncargos::Resumir(const TEntradaEncargos &entrada, TSaidaEncargos &saida)
{
    TEstado &e = *FEstado;
    saida.Limpar();
    e.In = &entrada;
    e.Out = &saida;
    e.D0 = QDate();
    for (int livro = 0; livro < QtdeLivrosEncargo; ++livro) {
        auto &resumo = saida.Livros[livro];
        e.Simular(livro, false);
        resumo.Existe = !e.Cfgs.empty();
        for (const auto &t : e.Trilhas)
            resumo.Base = R2(resumo.Base + t.Alvo);
        for (const auto &g : entrada.EncargosGravados)
            if (LivroDe(g.TipoDepreciacao, g.TipoConfiguracao) == livro)
                Somar(resumo, g.TipoEncargo, g.Valor, g.DataFinal);
    }
    e.Linhas.clear();
    e.In = nullptr;
    e.Out = nullptr;
}

double TVexaMotorEncargos::EncargoAcumuladoAte(const TConfiguracaoEncargo &cfg, const QDate &dataAquisicao,
                                               double valorBem, int controleEncargo, const QDate &data)
{
    if (!dataAquisicao.isValid() || !data.isValid() || data <= dataAquisicao)
        return 0;
    TEntradaEncargos entrada;
    entrada.DataAquisicao = dataAquisicao;
    entrada.ControleEncargo = controleEncargo;
    entrada.DataParada = data.addDays(-1);
    TAlocacaoEncargo a;
    a.CodigoBemContaContabil = 1;
    a.DataInicial = dataAquisicao;
    a.Valor = valorBem;
    a.ValorSocietario = cfg.ValorSocietario;
    entrada.Alocacoes.push_back(a);
    TConfiguracaoEncargo c = cfg;
    c.DataInicial = dataAquisicao;
    c.DataFinal = QDate();
    c.EncargoAcumulado = 0;
    entrada.Configuracoes.push_back(c);
    TSaidaEncargos saida;
    Calcular(entrada, saida);
    double soma = 0;
    for (const auto &l : saida.Linhas)
        if (l.TipoEncargo == teEncargoMes)
            soma += l.Valor;
    return R2(soma);
}
