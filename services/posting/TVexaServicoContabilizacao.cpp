#include "TVexaServicoContabilizacao.h"

#include "ErroServico.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TLeitorSQL.h"
#include "TResultadoSQL.h"
#include "TVexaRespositorioContabilizacao.h"
#include "TnDMRegraBaseCalculo.h"
#include "TnProgresso.h"
#include "TnTransacao.h"
#include "VexaAlocacaoMantida.h"
#include "VexaComplementoHistorico.h"
#include "VexaLancamento.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

using NregraPat::TLivroVariavel;

double CtbCentavos(double x)
{
    return Nutil::RoundValor(x, 2);
}

// The origin letter of a variable: B asset, E charge, V sale, P loss, R return,
// T transfer, A merge, D Dacon, G additional document values.
QChar LetraOrigemVariavel(const QString &nome)
{
    const QString n = nome.toUpper();
    if (n.startsWith(QLatin1String("VLRDOCADIC")))
        return QLatin1Char('G');
    if (n.contains(QLatin1String("TRANSF")))
        return QLatin1Char('T');
    if (n.startsWith(QLatin1String("VLRAGLUTINACAO")))
        return QLatin1Char('A');
    if (n == QLatin1String("VLRBASECALCULO") || n == QLatin1String("VLRQUOTA") || n == QLatin1String("VLRCREDPIS") ||
        n == QLatin1String("VLRCREDCOFINS"))
        return QLatin1Char('D');
    if (n.contains(QLatin1String("VENDA")))
        return QLatin1Char('V');
    if (n.contains(QLatin1String("PERDA")))
        return QLatin1Char('P');
    if (n.contains(QLatin1String("DEVOL")))
        return QLatin1Char('R');
    if (n.startsWith(QLatin1String("VLRENC")))
        return QLatin1Char('E');
    return QLatin1Char('B');
}

bool VariavelEncargo(const QString &nome)
{
    const QString n = nome.toUpper();
    return n == QLatin1String("VLRENC") || n == QLatin1String("VLRENCSOC") || n == QLatin1String("VLRENCJUS");
}

// A template of an accounting table, its rule compiled.
struct TModeloCtb {
    qint64 Tabela = 0;
    int Seq = 0;
    int CodigoEstab = 0;   // 0: every branch
    QString Tipo;          // "LF", "LS"
    int Natureza = 1;
    qint64 Conta = 0;
    int Historico = 0;
    QString Complemento;
    int Lote = 0;
    bool TemLote = false;
    TRegraPat Regra;
    QChar Letra;
    bool SomenteEncargos = false;    // per item: the configuration's charge account replaces the debit
    TLivroVariavel LivroEncargo = TLivroVariavel::Fiscal;
    bool Dacon = false;
    // The placeholders its complement names.
    std::array<bool, NcomplementoHistorico::QuantidadeVarComplemento> Marcadores{};
};

// The books' configuration of an asset in the month.
struct TConfigLivro {
    bool Existe = false;
    double ValorSocietario = 0;
    double EncargoAcumulado = 0;
    qint64 ContaEncargo = 0;
};

// One posting unit: an allocation of the branch in the month, with the values of
// the variables.
struct TUnidadeCtb {
    qint64 Alocacao = 0;
    qint64 Bem = 0;
    qint64 Tabela = 0;
    qint64 CentroCusto = 0;
    qint64 Local = 0;
    qint64 NumeroBem = 0;
    int Adicao = 0;
    int TipoContabil = 1;
    double Valor = 0;          // allocation value
    double ValorBem = 0;       // asset value
    QString Descricao;
    QString SumariaBaixa;
    std::array<qint64, 3> ContaEncargo{};   // fiscal, corporate, fair value
    double *Valores = nullptr;   // the unit's row of the month's table of values
    bool Aquisicao = false;
    double SocAlocacao = -1;     // the allocation's own corporate value (-1: none)
    // What tells the month's acquisition: the allocation's dates, the asset's
    // incorporation and acquisition, whether it was merged or has no mark.
    QDate Inicio, Fim, Incorporacao, DataAquisicao;
    bool AglutinadoOuSemMarca = false;
    bool ComBem = false;         // its asset was read

    // A unit of the month from `inicio` to `fim` (EmVigor).
    bool EmVigorNoMes(const QDate &inicio, const QDate &fim) const
    {
        return VexaAlocacaoMantida::MantidaEntre(Inicio, Fim, inicio.addDays(-1), fim);
    }
    bool AquisicaoNoMes(const QDate &inicio, const QDate &fim) const
    {
        return Incorporacao.isValid() && Incorporacao >= inicio && Incorporacao <= fim && DataAquisicao.isValid() &&
               Inicio == DataAquisicao && !AglutinadoOuSemMarca;
    }
};

// The units of an asset: consecutive once sorted.
struct TFaixa {
    int Inicio = 0, Fim = 0;
};

// The units of an asset among units in asset order; a read that goes through the
// assets in code order gives where the previous asset's ended (`apos`), where the
// next one's start.
TFaixa FaixaDoBem(const std::vector<TUnidadeCtb> &unidades, qint64 bem, int apos = 0)
{
    const int n = int(unidades.size());
    int inicio = apos;
    if (inicio >= n || unidades[size_t(inicio)].Bem != bem)
        inicio = int(std::lower_bound(unidades.begin(), unidades.end(), bem,
                                      [](const TUnidadeCtb &u, qint64 b) { return u.Bem < b; }) -
                     unidades.begin());
    int fim = inicio;
    while (fim < n && unidades[size_t(fim)].Bem == bem)
        ++fim;
    return {inicio, fim};
}

// A part of an event's value whose corporate and fair-value shares wait for the
// books' configurations: {unit, corporate variable (-1: the acquisition's),
// fair-value variable, part of the asset's value}.
struct TParteLivro {
    int Unidade, Soc, Jus;
    double Valor;
};

// The allocations (A) of the month: those holding the asset at its opening (the
// end of the day before, ANT) or at the end of one of its days (SEG: the day
// after its last). So the allocation a transfer on the month's last day creates,
// starting the next day, is one of them, as the one it leaves is: the transfer is
// a movement of the month that holds its day.
const QString EmVigor = QLatin1Char(' ') +
                        VexaAlocacaoMantida::Sql(QStringLiteral("A"), QStringLiteral(":ANT"), QStringLiteral(":SEG")) +
                        QLatin1Char(' ');
// The configurations (C) in force in the month.
constexpr QLatin1String
    ConfigsEmVigor(" C.CODIGOEMPRESA = :E and C.DATAINICIAL <= :FIM and (C.DATAFINAL is null or C.DATAFINAL >= :INI) ");

double Proporcao(const TUnidadeCtb &u, double valor)
{
    return u.ValorBem != 0 ? valor * u.Valor / u.ValorBem : 0.0;
}

// The book's share of a part of the asset's value.
double ParteLivro(const TConfigLivro &c, const TUnidadeCtb &u, double valor)
{
    return c.Existe && u.ValorBem != 0 ? valor * c.ValorSocietario / u.ValorBem : 0.0;
}

// Per account: one entry per template, book, account and side, with each asset's
// share and the value per cost centre.
struct TChaveAgregado {
    const TModeloCtb *Modelo;
    qint64 Conta;
    bool Debito;
    bool Normal;
    bool operator==(const TChaveAgregado &o) const
    {
        return Modelo == o.Modelo && Conta == o.Conta && Debito == o.Debito && Normal == o.Normal;
    }
};
struct THashAgregado {
    size_t operator()(const TChaveAgregado &k) const
    {
        return std::hash<const void *>()(k.Modelo) ^ (std::hash<qint64>()(k.Conta) << 1) ^ (k.Debito ? 2 : 0) ^
               (k.Normal ? 4 : 0);
    }
};
struct TAgregado {
    int Indice; // entry of the group
    std::map<qint64, double> PorCentro;
};

// Runs `sql` over codes in ascending order, in batches of bound values, each
// form of the statement parsed once: "%1" in `sql` is the condition on the codes'
// column `coluna` and comes before its other parameters, given by name in
// `valores`; the select's first column is the code. A batch whose codes fill at
// least half of their range reads that range (in key order, cheaper than looking
// each code up) and skips the codes not asked for; a sparser one lists its codes,
// the last repeated to fill the list. Rows come in no given order.
template <class FLinha>
void LerPorCodigos(const QString &sql, const QString &coluna, const QVariantMap &valores,
                   const std::vector<qint64> &codigos, FLinha linha)
{
    constexpr size_t lote = 500;
    QStringList nomes;
    QVariantMap todos = valores;
    for (size_t i = 0; i < lote; ++i) {
        nomes << QStringLiteral(":C%1").arg(i);
        todos.insert(nomes.last().mid(1), 0);
    }
    const QString porLista = sql.arg(coluna + QStringLiteral(" in (") + nomes.join(QLatin1Char(',')) + QLatin1Char(')'));
    const QString porFaixa = sql.arg(coluna + QStringLiteral(" between :C0 and :C1"));
    QVariantList lista = Nutildb::ValoresDoMapa(porLista, todos);
    QVariantList faixa = Nutildb::ValoresDoMapa(porFaixa, todos);
    for (size_t k = 0; k < codigos.size(); k += lote) {
        const auto inicio = codigos.begin() + qsizetype(k);
        const auto fim = codigos.begin() + qsizetype(std::min(k + lote, codigos.size()));
        if (fim[-1] - *inicio < 2 * (fim - inicio)) {
            faixa[0] = *inicio;
            faixa[1] = fim[-1];
            for (TLeitorSQL r(porFaixa, faixa); r.Proxima();)
                if (std::binary_search(inicio, fim, r.Inteiro(0)))
                    linha(r);
            continue;
        }
        for (size_t i = 0; i < lote; ++i)
            lista[qsizetype(i)] = inicio[std::min<std::ptrdiff_t>(std::ptrdiff_t(i), fim - inicio - 1)];
        for (TLeitorSQL r(porLista, lista); r.Proxima();)
            linha(r);
    }
}

qint64 CtbInteiro(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toLongLong() : 0;
}

double CtbReal(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

} // namespace

struct TVexaServicoContabilizacao::TDados {
    int Empresa = -1;
    TnDMRegraBaseCalculo Regras;
    QHash<qint64, std::vector<TModeloCtb>> Modelos;   // table -> templates in SEQ order
    QHash<qint64, QString> DescrContas;
    QHash<qint64, bool> ContasGerenciais;
    bool RateioGerencial = false;
    QDate InicioCentroCusto;
    int TipoDacon = 2;
    // The origin letters of every variable the company's rules use: the month's
    // reads of a kind of event are skipped when no rule needs them.
    QSet<QChar> LetrasUsadas;
    bool UsaContaEncargo = false;
    // The configurations' charge accounts of the company in force in a month.
    QDate MesContasEncargo;
    QHash<qint64, std::array<qint64, 3>> ContasEncargo;
    std::vector<TUnidadeCtb> Unidades;
    std::vector<double> TabelaValores;
    // The month's table of values keeps a column only for the variables the
    // company's rules name and those the acquisition's shares are computed from;
    // every other variable goes to one shared column that no rule reads. Column
    // of each variable of the rule module, and the number of columns.
    std::vector<int> Coluna;
    int Colunas = 0;
    // The column of a variable by name; -1 when the rule module has none.
    int ColunaDe(const QString &nome) const
    {
        const int i = Regras.IndiceVariavel(nome);
        return i < 0 ? -1 : Coluna[size_t(i)];
    }

    // Indexes of the variables filled from the tables.
    struct {
        int Bem, ContBem, SocBem, JusBem, Venda, Perda, Devol, VendaSoc, VendaJus, PerdaSoc, PerdaJus, DevolSoc,
            DevolJus, SaiTransf, SaiTransfSoc, SaiTransfJus, EntTransf, EntTransfSoc, EntTransfJus, AglutBaixa, Aglut,
            BaseCalculo, Quota, CredPIS, CredCOFINS;
        // Charges by kind (1 month, 2 loss, 3 sale, 4 transfer out, 5 transfer in, 7 return) and book.
        int Enc[8][3];
    } Var{};

    void CarregarEmpresa(int empresa);

    // The month whose units and values Unidades holds, and its number of assets.
    struct TMesLido {
        int Empresa = -1, Estab = -1;
        QDate Inicio;
        bool PorItem = false;
    } MesLido;
    int BensDoMes = 0;
    // Reads the branch's units of the month and the values of their variables.
    void LerMes(int codigoEmpresa, int codigoEstab, const QDate &inicio, const QDate &fim, bool porItem);
    bool Usa(char letra) const { return LetrasUsadas.contains(QLatin1Char(letra)); }

    // What the month's reads share: the month's bound values (E, F, INI, FIM; the
    // company's without F), the units by allocation (for the events read by
    // allocation), and the parts of values waiting for the books' configurations
    // of the assets with an event.
    struct TLeituraMes {
        QDate Inicio, Fim;
        QVariantMap P, PEmpresa;
        QHash<qint64, int> PorAlocacao;
        std::vector<TParteLivro> PartesLivro;
        QSet<qint64> BensLivro;
        void AguardarLivros(const TParteLivro &parte, qint64 bem)
        {
            PartesLivro.push_back(parte);
            BensLivro.insert(bem);
        }
    };
    // The branch's allocations (`condicao` on A after the company and branch) with
    // their assets, in asset and allocation order.
    static void LerAlocacoes(std::vector<TUnidadeCtb> &unidades, const QString &condicao, const QVariantMap &valores);
    static void LerBens(std::vector<TUnidadeCtb> &unidades);
    void MontarTabelaValores(TLeituraMes &mes);
    TFaixa Faixa(qint64 bem, int apos = 0) const { return FaixaDoBem(Unidades, bem, apos); }
    void IndexarAlocacoes(TLeituraMes &mes) const;
    void SomarEncargos(const TLeituraMes &mes);
    void SomarBaixas(TLeituraMes &mes);
    void SomarTransferencias(TLeituraMes &mes);
    void RepartirPelosLivros(const TLeituraMes &mes);
    void LerContasEncargo(const TLeituraMes &mes);
    void MarcarAglutinacoes(const TLeituraMes &mes);
    void Repartir(const TLeituraMes &mes, qint64 bem, int variavel, double total);
    void RepartirCreditosDacon(const TLeituraMes &mes);
    void RepartirValoresAdicionais(const TLeituraMes &mes);

    // The passes that reuse what they read (months in order) keep a branch's
    // allocations in force from a month on, and take each later month's from them.
    bool GuardarAlocacoes = false;
    struct TGuardadas {
        QDate Desde;
        std::vector<TUnidadeCtb> Linhas;
    };
    int EmpresaGuardada = -1;
    std::map<int, TGuardadas> Guardadas;   // by branch
    void LerUnidades(int codigoEmpresa, int codigoEstab, const QDate &inicio, const QDate &fim);
};

void TVexaServicoContabilizacao::TDados::LerUnidades(int codigoEmpresa, int codigoEstab, const QDate &inicio,
                                                   const QDate &fim)
{
    if (EmpresaGuardada != codigoEmpresa) {
        Guardadas.clear();
        EmpresaGuardada = codigoEmpresa;
    }
    TGuardadas &guardadas = Guardadas[codigoEstab];
    if (!guardadas.Desde.isValid() || guardadas.Desde > inicio) {
        guardadas.Linhas.clear();
        LerAlocacoes(guardadas.Linhas, QStringLiteral("(A.DATAFINAL is null or A.DATAFINAL >= :INI)"),
                     {{QStringLiteral("E"), codigoEmpresa},
                      {QStringLiteral("F"), codigoEstab},
                      {QStringLiteral("INI"), inicio}});
        guardadas.Desde = inicio;
    }
    Unidades.reserve(Unidades.size() + guardadas.Linhas.size());
    for (const TUnidadeCtb &g : guardadas.Linhas)
        if (g.EmVigorNoMes(inicio, fim))
            Unidades.push_back(g);
}

void TVexaServicoContabilizacao::TDados::LerAlocacoes(std::vector<TUnidadeCtb> &unidades, const QString &condicao,
                                                    const QVariantMap &valores)
{
    for (TLeitorSQL r(QStringLiteral("select A.CODIGOBEMCONTACONTABIL, A.CODIGOBEM, A.CONTACTB, A.CODIGOCENTROCUSTO, "
                                     "A.VALOR, A.VALORSOCIETARIO, A.CODIGOLOCALFISICO, A.DATAINICIAL, A.DATAFINAL from "
                                     "PATBEMCONTACONTABIL A where A.CODIGOEMPRESA = :E and A.CODIGOESTAB = :F and ") +
                          condicao,
                      valores);
         r.Proxima();) {
        TUnidadeCtb &u = unidades.emplace_back();
        u.Alocacao = r.Inteiro(0);
        u.Bem = r.Inteiro(1);
        u.Tabela = r.Inteiro(2);
        u.CentroCusto = r.Inteiro(3);
        u.Valor = r.Real(4);
        u.SocAlocacao = r.Nulo(5) ? -1.0 : r.Real(5);
        u.Local = r.Inteiro(6);
        u.Inicio = r.Nulo(7) ? QDate() : r.Data(7);
        u.Fim = r.Nulo(8) ? QDate() : r.Data(8);
    }
    std::sort(unidades.begin(), unidades.end(), [](const TUnidadeCtb &a, const TUnidadeCtb &b) {
        return a.Bem != b.Bem ? a.Bem < b.Bem : a.Alocacao < b.Alocacao;
    });
    LerBens(unidades);
}

// The assets of units in asset order, read by their codes in code order (an
// allocation whose asset is gone is left out): the branch's allocations come in
// date order, and reading each one's asset beside it went to the assets at random.
void TVexaServicoContabilizacao::TDados::LerBens(std::vector<TUnidadeCtb> &unidades)
{
    std::vector<qint64> codigos;
    for (const TUnidadeCtb &u : unidades)
        if (codigos.empty() || codigos.back() != u.Bem)
            codigos.push_back(u.Bem);
    TFaixa dele;
    LerPorCodigos(QStringLiteral("select B.CODIGOBEM, B.NUMEROBEM, B.ADICAO, B.DESCRISAO, B.TIPOLANCAMENTOCONTABIL, "
                                 "B.VALOR, B.DATAINCORPORACAO, B.DATAAQUISICAO, case when B.BEMAGLUTINADO <> '1' then 0 "
                                 "else 1 end from PATBEM B where %1"),
                  QStringLiteral("B.CODIGOBEM"), {}, codigos, [&](const TLeitorSQL &r) {
                      dele = FaixaDoBem(unidades, r.Inteiro(0), dele.Fim);
                      for (int i = dele.Inicio; i < dele.Fim; ++i) {
                          TUnidadeCtb &u = unidades[size_t(i)];
                          u.NumeroBem = r.Inteiro(1);
                          u.Adicao = int(r.Inteiro(2));
                          u.Descricao = r.Texto(3);
                          u.TipoContabil = int(r.Inteiro(4));
                          u.ValorBem = r.Real(5);
                          u.Incorporacao = r.Nulo(6) ? QDate() : r.Data(6);
                          u.DataAquisicao = r.Nulo(7) ? QDate() : r.Data(7);
                          u.AglutinadoOuSemMarca = r.Inteiro(8) != 0;
                          u.ComBem = true;
                      }
                  });
    std::erase_if(unidades, [](const TUnidadeCtb &u) { return !u.ComBem; });
}

void TVexaServicoContabilizacao::TDados::CarregarEmpresa(int empresa)
{
    if (Empresa == empresa)
        return;
    Empresa = empresa;
    Regras.RegistrarPAT();
    Modelos.clear();
    LetrasUsadas.clear();
    UsaContaEncargo = false;
    MesContasEncargo = QDate();
    ContasEncargo.clear();
    for (const QVariantList &r :
         Nutildb::ConsultarSQL(QStringLiteral("select CONTACTB, SEQ, CODIGOESTAB, TIPOLANCAMENTO, NATUREZA, CONTACTBLCTO, "
                                              "CODIGOHISTCTB, COMPLHISTCTB, LOTE, REGRAVALORLCTOCTB from PATTABELACTBLCTO "
                                              "where CODIGOEMPRESA = :E order by CONTACTB, SEQ"),
                               {empresa})
             .Linhas) {
        TModeloCtb m;
        m.Tabela = CtbInteiro(r[0]);
        m.Seq = int(CtbInteiro(r[1]));
        m.CodigoEstab = int(CtbInteiro(r[2]));
        m.Tipo = r[3].toString().trimmed().toUpper();
        m.Natureza = int(CtbInteiro(r[4]));
        m.Conta = CtbInteiro(r[5]);
        m.Historico = int(CtbInteiro(r[6]));
        m.Complemento = r[7].toString();
        m.Lote = int(CtbInteiro(r[8]));
        m.TemLote = !r[8].isNull();
        m.Regra = Regras.Compilar(r[9].toString());
        for (int v = 0; v < NcomplementoHistorico::QuantidadeVarComplemento; ++v)
            m.Marcadores[size_t(v)] = m.Complemento.contains(
                NcomplementoHistorico::Marcador(NcomplementoHistorico::TVarComplemento(v)), Qt::CaseInsensitive);
        if (m.Regra.Valida() && !m.Regra.Variaveis().isEmpty()) {
            const QStringList &vars = m.Regra.Variaveis();
            m.Letra = LetraOrigemVariavel(vars.first());
            m.SomenteEncargos = std::all_of(vars.begin(), vars.end(), VariavelEncargo);
            m.LivroEncargo = NregraPat::LivroVariavel(vars.first());
            m.Dacon = m.Letra == QLatin1Char('D');
        } else {
            m.Letra = QLatin1Char('B');
        }
        for (const QString &v : m.Regra.Variaveis())
            LetrasUsadas.insert(LetraOrigemVariavel(v));
        // The write-offs' summary is read for the placeholder too.
        if (m.Marcadores[NcomplementoHistorico::vcDescrSumaria])
            LetrasUsadas.insert(QLatin1Char('V'));
        UsaContaEncargo = UsaContaEncargo || (m.SomenteEncargos && m.Natureza != 0);
        Modelos[m.Tabela].push_back(std::move(m));
    }

    Coluna.assign(size_t(Regras.QuantidadeVariaveis()), -1);
    Colunas = 0;
    auto usar = [&](int i) {
        if (i >= 0 && Coluna[size_t(i)] < 0)
            Coluna[size_t(i)] = Colunas++;
    };
    for (const char *nome : {"VlrBem", "VlrContBem", "VlrSocBem", "VlrJusBem"})
        usar(Regras.IndiceVariavel(QString::fromLatin1(nome)));
    for (const std::vector<TModeloCtb> &lista : std::as_const(Modelos))
        for (const TModeloCtb &m : lista)
            for (int i : m.Regra.IndicesVariaveis())
                usar(i);
    const int descarte = Colunas++;
    for (int &c : Coluna)
        if (c < 0)
            c = descarte;
    for (std::vector<TModeloCtb> &lista : Modelos)
        for (TModeloCtb &m : lista)
            if (m.Regra.Valida())
                m.Regra = TRegraPat::Compilar(m.Regra.Texto(), [this](const QString &nome) { return ColunaDe(nome); });
    auto indice = [&](const char *nome) { return ColunaDe(QString::fromLatin1(nome)); };
    Var.Bem = indice("VlrBem");
    Var.ContBem = indice("VlrContBem");
    Var.SocBem = indice("VlrSocBem");
    Var.JusBem = indice("VlrJusBem");
    Var.Venda = indice("VlrVenda");
    Var.Perda = indice("VlrPerda");
    Var.Devol = indice("VlrDevol");
    Var.VendaSoc = indice("VlrVendaSoc");
    Var.VendaJus = indice("VlrVendaJus");
    Var.PerdaSoc = indice("VlrPerdaSoc");
    Var.PerdaJus = indice("VlrPerdaJus");
    Var.DevolSoc = indice("VlrDevolSoc");
    Var.DevolJus = indice("VlrDevolJus");
    Var.SaiTransf = indice("VlrSaiTransf");
    Var.SaiTransfSoc = indice("VlrSaiTransfSoc");
    Var.SaiTransfJus = indice("VlrSaiTransfJus");
    Var.EntTransf = indice("VlrEntTransf");
    Var.EntTransfSoc = indice("VlrEntTransfSoc");
    Var.EntTransfJus = indice("VlrEntTransfJus");
    Var.AglutBaixa = indice("VlrAglutinacaoBaixa");
    Var.Aglut = indice("VlrAglutinacao");
    Var.BaseCalculo = indice("VlrBaseCalculo");
    Var.Quota = indice("VlrQuota");
    Var.CredPIS = indice("VlrCredPIS");
    Var.CredCOFINS = indice("VlrCredCOFINS");
    for (auto &linha : Var.Enc)
        std::fill(std::begin(linha), std::end(linha), -1);
    const char *encargos[8][3] = {{},
                                  {"VlrEnc", "VlrEncSoc", "VlrEncJus"},
                                  {"VlrEncPerda", "VlrEncPerdaSoc", "VlrEncPerdaJus"},
                                  {"VlrEncVenda", "VlrEncVendaSoc", "VlrEncVendaJus"},
                                  {"VlrSaiTransfEnc", "VlrSaiTransfEncSoc", "VlrSaiTransfEncJus"},
                                  {"VlrEntTransfEnc", "VlrEntTransfEncSoc", "VlrEntTransfEncJus"},
                                  {},
                                  {"VlrEncDevol", "VlrEncDevolSoc", "VlrEncDevolJus"}};
    for (int t = 0; t < 8; ++t)
        for (int l = 0; l < 3; ++l)
            if (encargos[t][l])
                Var.Enc[t][l] = indice(encargos[t][l]);


    DescrContas.clear();
    ContasGerenciais.clear();
    for (const QVariantList &r : Nutildb::ConsultarSQL(QStringLiteral("select CONTACTB, DESCRCONTA, CONTAGERENCIAL from "
                                                                      "PLANOESPEC where CODIGOEMPRESA = :E"),
                                                       {empresa})
                                     .Linhas) {
        DescrContas.insert(CtbInteiro(r[0]), r[1].toString());
        ContasGerenciais.insert(CtbInteiro(r[0]), r[2].toString().trimmed() == QLatin1String("1"));
    }

    const TResultadoSQL cfg = Nutildb::ConsultarSQL(
        QStringLiteral("select UTILCENTROCUSTO, UTILIZARATEIOGERENCIAL, INICIOUTILCENTROCUSTO, TIPOCONTABILIZACAODACON "
                       "from CFGEMPRESAPAT where CODIGOEMPRESA = :E"),
        {empresa});
    RateioGerencial = false;
    InicioCentroCusto = QDate();
    TipoDacon = 2;
    if (!cfg.Linhas.isEmpty()) {
        const QVariantList &c = cfg.Linhas.first();
        RateioGerencial = c[0].toString().trimmed() == QLatin1String("1") && c[1].toString().trimmed() == QLatin1String("1");
        InicioCentroCusto = c[2].toDate();
        TipoDacon = c[3].isNull() ? 2 : int(CtbInteiro(c[3]));
    }
}

void TVexaServicoContabilizacao::TDados::LerMes(int codigoEmpresa, int codigoEstab, const QDate &inicio,
                                              const QDate &fim, bool porItem)
{
    MesLido = {};
    BensDoMes = 0;
    TLeituraMes mes;
    mes.Inicio = inicio;
    mes.Fim = fim;
    mes.P = {{QStringLiteral("E"), codigoEmpresa},
             {QStringLiteral("F"), codigoEstab},
             {QStringLiteral("INI"), inicio},
             {QStringLiteral("FIM"), fim},
             {QStringLiteral("ANT"), inicio.addDays(-1)},
             {QStringLiteral("SEG"), fim.addDays(1)}};
    mes.PEmpresa = {
        {QStringLiteral("E"), codigoEmpresa}, {QStringLiteral("INI"), inicio}, {QStringLiteral("FIM"), fim}};
    // The month's units and their table of values are kept by the service, so that
    // the next branch or month reuses the memory.
    Unidades.clear();
    if (GuardarAlocacoes)
        LerUnidades(codigoEmpresa, codigoEstab, inicio, fim);
    else
        LerAlocacoes(Unidades, EmVigor, mes.P);
    if (Unidades.empty())
        return;
    for (TUnidadeCtb &u : Unidades)
        u.Aquisicao = u.AquisicaoNoMes(inicio, fim);
    MontarTabelaValores(mes);
    SomarEncargos(mes);
    if (Usa('V') || Usa('P') || Usa('R'))
        SomarBaixas(mes);
    if (Usa('T'))
        SomarTransferencias(mes);
    RepartirPelosLivros(mes);
    if (porItem && UsaContaEncargo && MesContasEncargo != inicio)
        LerContasEncargo(mes);
    for (TUnidadeCtb &u : Unidades) {
        double &soc = u.Valores[size_t(Var.SocBem)];
        if (soc < 0)
            soc = 0;
        auto c = ContasEncargo.constFind(u.Bem);
        if (c != ContasEncargo.constEnd())
            u.ContaEncargo = c.value();
    }
    if (Usa('A'))
        MarcarAglutinacoes(mes);
    if (TipoDacon != 0 && Usa('D'))
        RepartirCreditosDacon(mes);
    if (Usa('G'))
        RepartirValoresAdicionais(mes);
    // Every value in cents before any rule sees it.
    for (double &v : TabelaValores)
        v = CtbCentavos(v);
    MesLido = {codigoEmpresa, codigoEstab, inicio, porItem};
}

// One table of values for the month, a row of variables per unit, with the
// acquisitions' values; the units (read in asset and allocation order, the order
// of the entries per item) found by allocation and by asset.
void TVexaServicoContabilizacao::TDados::MontarTabelaValores(TLeituraMes &mes)
{
    const auto &V = Var;
    std::vector<TUnidadeCtb> &unidades = Unidades;
    TabelaValores.assign(unidades.size() * size_t(Colunas), 0.0);
    for (size_t i = 0; i < unidades.size(); ++i) {
        TUnidadeCtb &u = unidades[i];
        u.Valores = TabelaValores.data() + i * size_t(Colunas);
        if (u.Aquisicao) {
            u.Valores[size_t(V.Bem)] = u.Valor;
            // The corporate share, completed once the configurations are read.
            u.Valores[size_t(V.SocBem)] = u.SocAlocacao;
        }
    }
    for (int i = 0; i < int(unidades.size()); ++i) {
        if (i == 0 || unidades[size_t(i - 1)].Bem != unidades[size_t(i)].Bem)
            ++BensDoMes;
        if (unidades[size_t(i)].Valores[size_t(V.Bem)] != 0)
            mes.AguardarLivros({i, -1, V.JusBem, unidades[size_t(i)].Valor}, unidades[size_t(i)].Bem);
    }
}

void TVexaServicoContabilizacao::TDados::IndexarAlocacoes(TLeituraMes &mes) const
{
    if (!mes.PorAlocacao.isEmpty())
        return;
    mes.PorAlocacao.reserve(qsizetype(Unidades.size()));
    for (int i = 0; i < int(Unidades.size()); ++i)
        mes.PorAlocacao.insert(Unidades[size_t(i)].Alocacao, i);
}

// The month's charges, each on the allocation of its account and cost centre,
// else on the asset's first one here: the rows that count on one of its days
// (VexaAlocacaoMantida::DiaDoEncargo). Those dated the day after it that count in
// it, the balances that transfers of its last day brought (dated the day their
// allocation starts), are sought on the units starting that day.
void TVexaServicoContabilizacao::TDados::SomarEncargos(const TLeituraMes &mes)
{
    qint64 anterior = std::numeric_limits<qint64>::min();
    TFaixa dele;
    const auto somar = [&](const TLeitorSQL &r) {
        const int tipo = int(r.Inteiro(3));
        const int livro = r.Inteiro(4) == 1 ? 0 : r.Inteiro(5) == 2 ? 2 : 1;
        if (tipo < 1 || tipo > 7 || Var.Enc[tipo][livro] < 0)
            return;
        const QDate dia = VexaAlocacaoMantida::DiaDoEncargo(tipo, r.Data(7));
        if (dia < mes.Inicio || dia > mes.Fim)
            return;
        // The charges come in code order (the asset's charges together): the same
        // asset's units, else the next asset's.
        const qint64 bem = r.Inteiro(0);
        if (bem != anterior) {
            dele = Faixa(bem, dele.Fim);
            anterior = bem;
        }
        if (dele.Inicio == dele.Fim)
            return;
        int alvo = dele.Inicio;
        const qint64 tabela = r.Inteiro(1), centro = r.Inteiro(2);
        for (int i = dele.Inicio; i < dele.Fim; ++i)
            if (Unidades[size_t(i)].Tabela == tabela && Unidades[size_t(i)].CentroCusto == centro) {
                alvo = i;
                break;
            }
        Unidades[size_t(alvo)].Valores[size_t(Var.Enc[tipo][livro])] += r.Real(6);
    };
    const QString colunas = QStringLiteral("select CODIGOBEM, CONTACTB, CODIGOCENTROCUSTO, TIPOENCARGO, "
                                           "TIPODEPRECIACAO, TIPOCONFIGURACAO, VALOR, DATAINICIAL from "
                                           "PATENCCONTACONTABIL where ");
    for (TLeitorSQL r(colunas + QStringLiteral("CODIGOEMPRESA = :E and CODIGOESTAB = :F and DATAINICIAL between "
                                               ":INI and :FIM"),
                      mes.P);
         r.Proxima();)
        somar(r);
    const QDate seguinte = mes.Fim.addDays(1);
    std::vector<qint64> comecam;
    for (const TUnidadeCtb &u : Unidades)
        if (u.Inicio == seguinte && (comecam.empty() || comecam.back() != u.Bem))
            comecam.push_back(u.Bem);
    if (comecam.empty())
        return;
    anterior = std::numeric_limits<qint64>::min();
    dele = {};
    LerPorCodigos(colunas + QStringLiteral("%1 and CODIGOEMPRESA = :E and CODIGOESTAB = :F and DATAINICIAL = :SEG"),
                  QStringLiteral("CODIGOBEM"), mes.P, comecam, somar);
}

// The month's write-offs (sale 3, loss 2, return 7) and the first one's summary.
void TVexaServicoContabilizacao::TDados::SomarBaixas(TLeituraMes &mes)
{
    IndexarAlocacoes(mes);
    const auto &V = Var;
    for (TLeitorSQL r(QStringLiteral("select W.CODIGOBEMCONTACONTABIL, W.TIPOBAIXA, W.VALOR, W.SUMARIABAIXA from "
                                     "PATBAIXABEMCONTACONTABIL W join PATBEMCONTACONTABIL A on "
                                     "A.CODIGOBEMCONTACONTABIL = W.CODIGOBEMCONTACONTABIL where A.CODIGOEMPRESA = :E "
                                     "and A.CODIGOESTAB = :F and W.DATABAIXA between :INI and :FIM order by "
                                     "W.CODIGOBAIXABEMCONTACONTABIL"),
                      mes.P);
         r.Proxima();) {
        auto it = mes.PorAlocacao.find(r.Inteiro(0));
        if (it == mes.PorAlocacao.end())
            continue;
        TUnidadeCtb &u = Unidades[size_t(it.value())];
        const int tipo = int(r.Inteiro(1));
        const double valor = r.Real(2);
        const int fiscal = tipo == 3 ? V.Venda : tipo == 2 ? V.Perda : tipo == 7 ? V.Devol : -1;
        if (fiscal < 0)
            continue;
        const int soc = tipo == 3 ? V.VendaSoc : tipo == 2 ? V.PerdaSoc : V.DevolSoc;
        const int jus = tipo == 3 ? V.VendaJus : tipo == 2 ? V.PerdaJus : V.DevolJus;
        u.Valores[size_t(fiscal)] += valor;
        mes.AguardarLivros({it.value(), soc, jus, valor}, u.Bem);
        if (u.SumariaBaixa.isEmpty())
            u.SumariaBaixa = r.Texto(3);
    }
}

// The allocations leaving the branch or the account by transfers of the month
// (the sum of their transfers) and those entering it (their value): those the
// month's transfers created, starting by the day after its last; rows of the
// allocation, whether it changes branch or account and, leaving, the value.
void TVexaServicoContabilizacao::TDados::SomarTransferencias(TLeituraMes &mes)
{
    IndexarAlocacoes(mes);
    const struct {
        const char *Sql;
        bool Saida;
        int Fiscal, Soc, Jus;
    } movimentos[] = {
        {"select T.CODIGOBEMCONTACONTABIL, max(case when exists (select 1 from PATBEMCONTACONTABIL N where "
         "N.CODIGOORIGEM = A.CODIGOBEMCONTACONTABIL and (N.CODIGOESTAB <> A.CODIGOESTAB or N.CONTACTB <> A.CONTACTB)) "
         "or T.CONTACTB <> A.CONTACTB then 1 else 0 end), sum(T.VALOR) from PATTRANSFBEMCONTACONTABIL T join "
         "PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = T.CODIGOBEMCONTACONTABIL where A.CODIGOEMPRESA = :E "
         "and A.CODIGOESTAB = :F and T.DATATRANSF between :INI and :FIM group by T.CODIGOBEMCONTACONTABIL",
         true, Var.SaiTransf, Var.SaiTransfSoc, Var.SaiTransfJus},
        {"select N.CODIGOBEMCONTACONTABIL, case when O.CODIGOESTAB <> N.CODIGOESTAB or O.CONTACTB <> N.CONTACTB then "
         "1 else 0 end from PATBEMCONTACONTABIL N join PATBEMCONTACONTABIL O on O.CODIGOBEMCONTACONTABIL = "
         "N.CODIGOORIGEM where N.CODIGOEMPRESA = :E and N.CODIGOESTAB = :F and N.DATAINICIAL between :INI and :SEG "
         "and exists (select 1 from PATTRANSFBEMCONTACONTABIL T where T.CODIGOBEMCONTACONTABIL = "
         "O.CODIGOBEMCONTACONTABIL and T.DATATRANSF between :INI and :FIM)",
         false, Var.EntTransf, Var.EntTransfSoc, Var.EntTransfJus},
    };
    for (const auto &m : movimentos)
        for (TLeitorSQL r(QString::fromLatin1(m.Sql), mes.P); r.Proxima();) {
            auto it = mes.PorAlocacao.find(r.Inteiro(0));
            if (it == mes.PorAlocacao.end() || r.Inteiro(1) == 0)
                continue;
            TUnidadeCtb &u = Unidades[size_t(it.value())];
            const double valor = m.Saida ? r.Real(2) : u.Valor;
            u.Valores[size_t(m.Fiscal)] += valor;
            mes.AguardarLivros({it.value(), m.Soc, m.Jus, valor}, u.Bem);
        }
}

// The corporate and fair-value shares of the month's events, from the books'
// configurations of the assets that had one (read in batches of 500 assets).
void TVexaServicoContabilizacao::TDados::RepartirPelosLivros(const TLeituraMes &mes)
{
    const auto &V = Var;
    QHash<qint64, std::array<TConfigLivro, 3>> configs;
    std::vector<qint64> pendentes(mes.BensLivro.begin(), mes.BensLivro.end());
    std::sort(pendentes.begin(), pendentes.end());
    LerPorCodigos(QStringLiteral("select C.CODIGOBEM, C.TIPODEPRECIACAO, C.TIPOCONFIGURACAO, C.VALORSOCIETARIO, "
                                 "C.ENCARGOACUMULADO from PATCFGBEM C where %1 and") +
                      ConfigsEmVigor + QStringLiteral("order by C.CODIGOBEM, C.DATAINICIAL, C.CODIGOCFGBEM"),
                  QStringLiteral("C.CODIGOBEM"), mes.PEmpresa, pendentes, [&](const TLeitorSQL &r) {
                      const int livro = r.Inteiro(1) == 1 ? 0 : r.Inteiro(2) == 2 ? 2 : 1;
                      TConfigLivro &c = configs[r.Inteiro(0)][size_t(livro)];
                      c.Existe = true;
                      c.ValorSocietario = r.Real(3);
                      c.EncargoAcumulado = r.Real(4);
                  });
    for (const TParteLivro &pl : mes.PartesLivro) {
        TUnidadeCtb &u = Unidades[size_t(pl.Unidade)];
        const auto cfg = configs.value(u.Bem);
        if (pl.Soc < 0) {
            // The acquisition: the allocation's own corporate value when it has one.
            double &soc = u.Valores[size_t(V.SocBem)];
            if (soc < 0)
                soc = ParteLivro(cfg[1], u, pl.Valor);
            u.Valores[size_t(V.ContBem)] =
                u.Valores[size_t(V.Bem)] - CtbCentavos(Proporcao(u, cfg[0].EncargoAcumulado));
        } else {
            u.Valores[size_t(pl.Soc)] += ParteLivro(cfg[1], u, pl.Valor);
        }
        u.Valores[size_t(pl.Jus)] += ParteLivro(cfg[2], u, pl.Valor);
    }
}

// The charge accounts of the configurations in force, for the per-item debits
// (read once a month).
void TVexaServicoContabilizacao::TDados::LerContasEncargo(const TLeituraMes &mes)
{
    MesContasEncargo = mes.Inicio;
    ContasEncargo.clear();
    for (TLeitorSQL r(QStringLiteral("select C.CODIGOBEM, C.TIPODEPRECIACAO, C.TIPOCONFIGURACAO, "
                                     "C.CONTACTBENCARGO from PATCFGBEM C where") +
                          ConfigsEmVigor +
                          QStringLiteral("and C.CONTACTBENCARGO <> 0 order by C.CODIGOBEM, C.DATAINICIAL, "
                                         "C.CODIGOCFGBEM"),
                      mes.PEmpresa);
         r.Proxima();) {
        const int livro = r.Inteiro(1) == 1 ? 0 : r.Inteiro(2) == 2 ? 2 : 1;
        ContasEncargo[r.Inteiro(0)][size_t(livro)] = r.Inteiro(3);
    }
}

// The month's merges: the allocations the sources held at the end of the day
// before the merge (those it takes them from) and the one the merged asset holds
// at the end of its day (VexaAlocacaoMantida), not those a transfer of the month
// left or created on either side of it.
void TVexaServicoContabilizacao::TDados::MarcarAglutinacoes(const TLeituraMes &mes)
{
    for (TLeitorSQL r(QStringLiteral("select G.CODIGOBEM, G.CODIGOBEMAGLUTINADO, G.DATAAGLUTINACAO from "
                                     "PATAGLUTINACAO G join PATBEM B on B.CODIGOBEM = G.CODIGOBEM where "
                                     "B.CODIGOEMPRESA = :E and G.DATAAGLUTINACAO between :INI and :FIM"),
                      mes.PEmpresa);
         r.Proxima();) {
        const QDate dia = r.Data(2);
        const auto marcar = [&](qint64 bem, int variavel, const QDate &mantidaEm) {
            const TFaixa dele = Faixa(bem);
            for (int i = dele.Inicio; i < dele.Fim; ++i) {
                TUnidadeCtb &u = Unidades[size_t(i)];
                if (VexaAlocacaoMantida::Mantida(u.Inicio, u.Fim, mantidaEm))
                    u.Valores[size_t(variavel)] = u.Valor;
            }
        };
        marcar(r.Inteiro(0), Var.AglutBaixa, dia.addDays(-1));
        marcar(r.Inteiro(1), Var.Aglut, dia);
    }
}

// An asset's total spread over its units by allocation value, the cents' rest on
// the last one.
void TVexaServicoContabilizacao::TDados::Repartir(const TLeituraMes &mes, qint64 bem, int variavel, double total)
{
    const TFaixa dele = Faixa(bem);
    if (dele.Inicio == dele.Fim || variavel < 0)
        return;
    double soma = 0;
    for (int i = dele.Inicio; i < dele.Fim; ++i)
        soma += Unidades[size_t(i)].Valor;
    double resto = CtbCentavos(total);
    for (int k = dele.Inicio; k < dele.Fim; ++k) {
        TUnidadeCtb &u = Unidades[size_t(k)];
        const double parte = k + 1 == dele.Fim ? resto : soma != 0 ? CtbCentavos(total * u.Valor / soma) : 0.0;
        u.Valores[size_t(variavel)] += parte;
        resto = CtbCentavos(resto - parte);
    }
}

// The branch's PIS/COFINS instalments and the calculation bases of the month.
void TVexaServicoContabilizacao::TDados::RepartirCreditosDacon(const TLeituraMes &mes)
{
    for (TLeitorSQL r(QStringLiteral("select D.CODIGOBEM, sum(D.QUOTAMENSAL), sum(D.VALORPIS), "
                                     "sum(D.VALORCOFINS) from PATCREDITODACON D join PATBEM B on B.CODIGOBEM = "
                                     "D.CODIGOBEM where B.CODIGOEMPRESA = :E and D.CODIGOESTAB = :F and "
                                     "D.PERIODO between :INI and :FIM group by D.CODIGOBEM"),
                      mes.P);
         r.Proxima();) {
        Repartir(mes, r.Inteiro(0), Var.Quota, r.Real(1));
        Repartir(mes, r.Inteiro(0), Var.CredPIS, r.Real(2));
        Repartir(mes, r.Inteiro(0), Var.CredCOFINS, r.Real(3));
    }
    for (TLeitorSQL r(QStringLiteral(
                          "select C.CODIGOBEM, sum(C.BASECALCULO) from PATCFGDACON C join PATBEM B on B.CODIGOBEM = "
                          "C.CODIGOBEM where B.CODIGOEMPRESA = :E and C.DATAINICIAL between :INI and :FIM and exists "
                          "(select 1 from PATBEMCONTACONTABIL A where A.CODIGOBEM = C.CODIGOBEM and A.CODIGOESTAB = :F "
                          "and") +
                          EmVigor + QStringLiteral(") group by C.CODIGOBEM"),
                      mes.P);
         r.Proxima();)
        Repartir(mes, r.Inteiro(0), Var.BaseCalculo, r.Real(1));
}

// The additional values of the purchase documents, in the acquisition month.
void TVexaServicoContabilizacao::TDados::RepartirValoresAdicionais(const TLeituraMes &mes)
{
    for (TLeitorSQL r(QStringLiteral("select P.CODIGOBEM, V.CODIGOVALORADICIONAL, sum(V.VALOR) from "
                                     "PATBEMDOCUMENTOFISCAL P join PATBEM B on B.CODIGOBEM = P.CODIGOBEM join "
                                     "DOCUMENTOVALORADICIONAL V on V.CODIGODOCUMENTOFISCAL = P.CODIGODOCUMENTOFISCAL "
                                     "where B.CODIGOEMPRESA = :E and P.TIPODOCUMENTO = 0 and B.DATAAQUISICAO between "
                                     ":INI and :FIM group by P.CODIGOBEM, V.CODIGOVALORADICIONAL"),
                      mes.PEmpresa);
         r.Proxima();)
        Repartir(mes, r.Inteiro(0), ColunaDe(NregraPat::NomeVariavelValorAdicional(r.Inteiro(1))), r.Real(2));
}

TVexaServicoContabilizacao::TVexaServicoContabilizacao() : d(std::make_unique<TDados>()) {}

TVexaServicoContabilizacao::~TVexaServicoContabilizacao() = default;

void TVexaServicoContabilizacao::DescartarMesLido()
{
    d->MesLido = {};
}

QString TVexaServicoContabilizacao::PegarChaveOrigem(QChar letra, const QDate &data, qint64 codigo)
{
    return QStringLiteral("PAT") + data.toString(QStringLiteral("yyyyMMdd")) + letra +
           QStringLiteral("%1").arg(codigo, 10, 10, QLatin1Char('0'));
}

QStringList TVexaServicoContabilizacao::BensNormaisComLivrosFiscalESocietario(int codigoEmpresa)
{
    QStringList bens;
    for (TLeitorSQL r(QStringLiteral("select B.CODIGOEMPRESA, B.NUMEROBEM, B.ADICAO from PATBEM B where "
                                     "B.TIPOLANCAMENTOCONTABIL = 1 and (:E = 0 or B.CODIGOEMPRESA = :E) and exists "
                                     "(select 1 from PATCFGBEM F where F.CODIGOBEM = B.CODIGOBEM and "
                                     "F.TIPODEPRECIACAO = 1) and exists (select 1 from PATCFGBEM S where "
                                     "S.CODIGOBEM = B.CODIGOBEM and S.TIPODEPRECIACAO <> 1) order by B.CODIGOBEM"),
                      QVariantMap{{QStringLiteral("E"), codigoEmpresa}});
         r.Proxima();)
        bens << QStringLiteral("%1/%2/%3").arg(r.Inteiro(0)).arg(r.Inteiro(1)).arg(r.Inteiro(2));
    return bens;
}

void TVexaServicoContabilizacao::GerarLancamentosMes(TGrupoLancamento &grupo, int codigoEmpresa, int codigoEstab,
                                                     const QDate &primeiroDia, const QString &tiposLancamento,
                                                     bool porItem, TnProgresso *progresso)
{
    GerarLancamentos(grupo, codigoEmpresa, codigoEstab, primeiroDia, tiposLancamento, porItem, progresso, TAjustes());
}

// One month of one branch turned into entries: the units in asset order, each
// template of their table that serves the branch and the variant evaluated on
// them.
struct TVexaServicoContabilizacao::TGeracaoMes {
    TDados &D;
    TGrupoLancamento &Grupo;
    const TAjustes &Ajustes;
    int Empresa, Estab;
    QDate Inicio, Fim;
    QStringList Tipos;
    bool PorItem;
    // Cost-centre lines for the managerial accounts.
    bool Rateio;
    QString PrefixoChave;
    // The complement's placeholders of the month; the others left as they are.
    std::array<QString, NcomplementoHistorico::QuantidadeVarComplemento> DoMes;
    std::unordered_map<TChaveAgregado, TAgregado, THashAgregado> Agregados;
    // How a template serves this branch and the variant: its entry type by the
    // asset's posting type (0 to 4); empty: no entry.
    struct TUsoModelo {
        std::array<QString, 5> Tipo;
    };
    // Per table, its templates' uses.
    QHash<qint64, std::vector<TUsoModelo>> ModelosUsados;

    TGeracaoMes(TDados &d, TGrupoLancamento &grupo, const TAjustes &ajustes, int empresa, int estab,
                const QDate &inicio, const QDate &fim, const QString &tiposLancamento, bool porItem)
        : D(d), Grupo(grupo), Ajustes(ajustes), Empresa(empresa), Estab(estab), Inicio(inicio), Fim(fim),
          Tipos(tiposLancamento.toUpper().split(QLatin1Char(';'), Qt::SkipEmptyParts)), PorItem(porItem),
          Rateio(d.RateioGerencial && (!d.InicioCentroCusto.isValid() || fim >= d.InicioCentroCusto)),
          PrefixoChave(PegarChaveOrigem(QLatin1Char('X'), fim, 0).left(11))
    {
        for (int v = 0; v < NcomplementoHistorico::QuantidadeVarComplemento; ++v)
            DoMes[size_t(v)] = NcomplementoHistorico::Marcador(NcomplementoHistorico::TVarComplemento(v));
        DoMes[NcomplementoHistorico::vcCompet] = Nutil::FormatarMesAno(fim);
        DoMes[NcomplementoHistorico::vcData] = Nutil::FormatarData(fim);
    }

    // Progress on the partial bar, one step per batch of assets.
    void Gerar(TnProgresso *progresso)
    {
        constexpr int loteProgresso = 1000;
        int bensDoLote = 0;
        const TUnidadeCtb *anterior = nullptr;
        if (progresso)
            progresso->ConfigurarProgressoParcial(D.BensDoMes, QStringLiteral("Gerando lançamentos de ") +
                                                                   Nutil::FormatarMesAno(Fim));
        for (const TUnidadeCtb &u : D.Unidades) {
            if (progresso && (!anterior || anterior->Bem != u.Bem) && ++bensDoLote == loteProgresso) {
                progresso->IncProgressoParcial(bensDoLote);
                bensDoLote = 0;
            }
            anterior = &u;
            LancarUnidade(u);
        }
        if (progresso && bensDoLote > 0)
            progresso->IncProgressoParcial(bensDoLote);
        if (Rateio)
            OrdenarRateiosPorConta();
    }

    void LancarUnidade(const TUnidadeCtb &u)
    {
        auto modelos = D.Modelos.constFind(u.Tabela);
        if (modelos == D.Modelos.constEnd())
            return;
        if (u.TipoContabil < 0 || u.TipoContabil > 4)
            return;
        const std::vector<TUsoModelo> &usos = ModelosDaTabela(u.Tabela, modelos.value());
        for (size_t k = 0; k < modelos.value().size(); ++k)
            if (const QString &tipo = usos[k].Tipo[size_t(u.TipoContabil)]; !tipo.isEmpty())
                Lancar(u, modelos.value()[k], tipo);
    }

    // Which templates of a table serve the branch and the variant, checked once:
    // a rule of the branch that no longer compiles stops the month even when the
    // variant would leave it out.
    const std::vector<TUsoModelo> &ModelosDaTabela(qint64 tabela, const std::vector<TModeloCtb> &modelos)
    {
        auto usados = ModelosUsados.constFind(tabela);
        if (usados != ModelosUsados.constEnd())
            return usados.value();
        std::vector<TUsoModelo> usos;
        for (const TModeloCtb &m : modelos) {
            TUsoModelo &uso = usos.emplace_back();
            if ((m.CodigoEstab == 0 || m.CodigoEstab == Estab) && DoAjuste(m))
                for (int tipoContabil = 0; tipoContabil < 5; ++tipoContabil)
                    uso.Tipo[size_t(tipoContabil)] = TipoDoLancamento(tipoContabil, m);
            if (m.CodigoEstab != 0 && m.CodigoEstab != Estab)
                continue;
            if (!m.Regra.Valida())
                throw ErroServico(QStringLiteral("Tabela contábil %1, sequência %2: a regra '%3' não pode ser "
                                                 "calculada. %4")
                                      .arg(m.Tabela)
                                      .arg(m.Seq)
                                      .arg(m.Regra.Texto(), m.Regra.Erro()));
            if (Ajustes.NumeroPorLote && !m.TemLote && DoAjuste(m))
                throw ErroServico(QStringLiteral("Tabela contábil %1, sequência %2: informe o lote, que numera "
                                                 "os lançamentos com o código do estabelecimento.")
                                      .arg(m.Tabela)
                                      .arg(m.Seq));
        }
        return ModelosUsados.insert(tabela, std::move(usos)).value();
    }

    // Whether the variant keeps the template.
    bool DoAjuste(const TModeloCtb &m) const
    {
        if (!Ajustes.TipoModelo.isEmpty() && m.Tipo != Ajustes.TipoModelo)
            return false;
        if (Ajustes.Variaveis.isEmpty())
            return true;
        for (const QString &v : m.Regra.Variaveis())
            if (Ajustes.Variaveis.contains(v, Qt::CaseInsensitive))
                return true;
        return false;
    }

    // The entry type (book) of a template for an asset's posting type: from that
    // type and the ticked entry types (or the variant's one type); empty: none.
    QString TipoDoLancamento(int tipoContabil, const TModeloCtb &m) const
    {
        QString tipo;
        if (tipoContabil == 1)
            tipo = Ajustes.TipoModelo.isEmpty() ? QStringLiteral("LN") : m.Tipo;
        else if (tipoContabil == 4 || (tipoContabil == 3 && m.Tipo == QLatin1String("LF")) ||
                 (tipoContabil == 2 && m.Tipo == QLatin1String("LS")))
            tipo = m.Tipo;
        if (!tipo.isEmpty() && Ajustes.TipoModelo.isEmpty() && !Tipos.contains(tipo.trimmed()))
            return {};
        return tipo;
    }

    // The entry's account: a charge template's debit goes to the variant's account
    // for the location, else (per item) to the configuration's charge account.
    qint64 ContaDoLancamento(const TUnidadeCtb &u, const TModeloCtb &m, bool debito, bool item) const
    {
        if (!debito || !m.SomenteEncargos)
            return m.Conta;
        const int livro = m.LivroEncargo == TLivroVariavel::Societario   ? 1
                          : m.LivroEncargo == TLivroVariavel::ValorJusto ? 2
                                                                         : 0;
        const qint64 area = Ajustes.ContaDebitoEncargo ? Ajustes.ContaDebitoEncargo(u.Local, livro) : 0;
        if (area != 0)
            return area;
        if (item && u.ContaEncargo[size_t(livro)] != 0)
            return u.ContaEncargo[size_t(livro)];
        return m.Conta;
    }

    // A template on a unit: a new entry, or (per account) its value added to the
    // entry of the same template, account and side.
    void Lancar(const TUnidadeCtb &u, const TModeloCtb &m, const QString &tipo)
    {
        if (m.Dacon && D.TipoDacon == 0)
            return;
        const double v = CtbCentavos(m.Regra.Avaliar(u.Valores, D.Colunas));
        if (v == 0)
            return;
        const bool item = m.Dacon ? D.TipoDacon == 2 : PorItem;
        const bool debito = (m.Natureza == 1) == (v > 0);
        const qint64 conta = ContaDoLancamento(u, m, debito, item);
        if (Ajustes.Manter && !Ajustes.Manter(debito ? conta : 0))
            return;
        const double valor = std::abs(v);
        TAgregado *agregado = nullptr;
        if (!item) {
            auto [it, novo] = Agregados.try_emplace(TChaveAgregado{&m, conta, debito, u.TipoContabil == 1},
                                                    TAgregado{Grupo.Count(), {}});
            agregado = &it->second;
            if (!novo) {
                Somar(*agregado, u, m, valor);
                return;
            }
        }
        TVexaLancamento novo = NovoLancamento(u, m, tipo, conta, debito, item, valor);
        if (agregado)
            agregado->PorCentro[u.CentroCusto] += valor;
        Grupo.Add(std::move(novo));
    }

    // Units come in asset order: an asset's allocations add to its share.
    void Somar(TAgregado &agregado, const TUnidadeCtb &u, const TModeloCtb &m, double valor)
    {
        TVexaLancamento &l = Grupo[agregado.Indice];
        l.Valor = CtbCentavos(l.Valor + valor);
        if (l.Bens.last().CodigoBem == u.Bem)
            l.Bens.last().Valor = CtbCentavos(l.Bens.last().Valor + valor);
        else
            l.Bens.append({u.Bem, m.Tabela, m.Seq, valor});
        agregado.PorCentro[u.CentroCusto] += valor;
    }

    TVexaLancamento NovoLancamento(const TUnidadeCtb &u, const TModeloCtb &m, const QString &tipo, qint64 conta,
                                   bool debito, bool item, double valor) const
    {
        TVexaLancamento novo;
        novo.CodigoEmpresa = Empresa;
        novo.CodigoEstab = Estab;
        novo.DataLcto = Fim;
        novo.Periodo = Inicio;
        novo.NumeroLancamento = Ajustes.NumeroPorLote ? Estab * 1000.0 + m.Lote : Grupo.Count() + 1;
        (debito ? novo.ContaCtbDeb : novo.ContaCtbCred) = double(conta);
        novo.CodigoHistCtb = m.Historico;
        novo.TipoLancamento = tipo;
        novo.LetraOrigem = m.Letra;
        novo.Lote = m.Lote;
        novo.ChaveOrigem =
            PrefixoChave + m.Letra + QString::number(item ? u.Bem : 0).rightJustified(10, QLatin1Char('0'));
        novo.Valor = valor;
        novo.Bens.append({u.Bem, m.Tabela, m.Seq, valor});
        CompletarHistorico(novo, m, item ? &u : nullptr, conta);
        if (Rateio && D.ContasGerenciais.value(conta))
            novo.Rateios.append({double(u.CentroCusto), debito ? 1 : -1, valor});
        return novo;
    }

    // The complement: every placeholder but [CHAVELANCAMENTO] rendered in the model
    // kept for storing, that one too in the entry's own text.
    void CompletarHistorico(TVexaLancamento &l, const TModeloCtb &m, const TUnidadeCtb *u, qint64 conta) const
    {
        using namespace NcomplementoHistorico;
        std::array<QString, QuantidadeVarComplemento> valores = DoMes;
        if (m.Marcadores[vcDescrContaCtb])
            valores[vcDescrContaCtb] = D.DescrContas.value(conta);
        if (m.Marcadores[vcNumeroBem])
            valores[vcNumeroBem] = u ? QString::number(u->NumeroBem) : QString();
        if (m.Marcadores[vcAdicaoBem])
            valores[vcAdicaoBem] = u ? QString::number(u->Adicao) : QString();
        valores[vcDescrBem] = u ? u->Descricao : QString();
        valores[vcDescrSumaria] = u ? u->SumariaBaixa : QString();
        // A placeholder rendered empty leaves no blank behind.
        const QString texto = Substituir(m.Complemento, valores).simplified().left(300);
        if (m.Marcadores[vcChaveLancamento]) {
            l.ComplHistModelo = texto;
            valores = DoMes;
            valores[vcChaveLancamento] = Nutil::FloatToStr(l.NumeroLancamento);
            l.ComplHist = Substituir(texto, valores).simplified().left(300);
        } else {
            l.ComplHist = texto;
        }
    }

    // The cost-centre lines of the entries per account, in cost-centre order.
    void OrdenarRateiosPorConta()
    {
        for (const auto &[chave, agregado] : Agregados) {
            TVexaLancamento &l = Grupo[agregado.Indice];
            if (l.Rateios.isEmpty())
                continue;
            const int natureza = l.Rateios.first().Natureza;
            l.Rateios.clear();
            for (const auto &[centro, valor] : agregado.PorCentro)
                l.Rateios.append({double(centro), natureza, CtbCentavos(valor)});
        }
    }
};

void TVexaServicoContabilizacao::GerarLancamentos(TGrupoLancamento &grupo, int codigoEmpresa, int codigoEstab,
                                                  const QDate &primeiroDia, const QString &tiposLancamento,
                                                  bool porItem, TnProgresso *progresso, const TAjustes &ajustes)
{
    d->CarregarEmpresa(codigoEmpresa);
    const QDate inicio = Nutil::StartOfTheMonth(primeiroDia);
    const QDate fim = Nutil::EndOfTheMonth(primeiroDia);
    const bool reusar = ajustes.ReusarMes && d->MesLido.Empresa == codigoEmpresa && d->MesLido.Estab == codigoEstab &&
                        d->MesLido.Inicio == inicio && d->MesLido.PorItem == porItem;
    d->GuardarAlocacoes = ajustes.ReusarMes;
    if (!reusar)
        d->LerMes(codigoEmpresa, codigoEstab, inicio, fim, porItem);
    if (d->Unidades.empty())
        return;
    TGeracaoMes(*d, grupo, ajustes, codigoEmpresa, codigoEstab, inicio, fim, tiposLancamento, porItem).Gerar(progresso);
}

int TVexaServicoContabilizacao::LimparContabilizacao(int codigoEmpresa, int codigoEstab, const QDate &inicio,
                                                    const QDate &fim)
{
    TnTransacao transacao;
    // The entries' cost-centre lines and template links go with them (cascade).
    const qint64 n = Nutildb::ExecutarSQLDireto(
        QStringLiteral("delete from LCTOCTB where CODIGOEMPRESA = :E and CODIGOESTAB = :F and DATALCTOCTB between :INI "
                       "and :FIM and CODIGOORIGEM = :ORIGEM"),
        QVariantMap{{QStringLiteral("E"), codigoEmpresa},
                    {QStringLiteral("F"), codigoEstab},
                    {QStringLiteral("INI"), inicio},
                    {QStringLiteral("FIM"), fim},
                    {QStringLiteral("ORIGEM"), TVexaRespositorioContabilizacao::CodigoOrigem()}});
    transacao.Commit();
    return int(n);
}

void TVexaServicoContabilizacao::DuplicarLancamentosTabela(int empresa, qint64 tabelaOrigem, qint64 tabelaDestino)
{
    if (tabelaOrigem == tabelaDestino)
        return;
    TnTransacao transacao;
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("delete from PATTABELACTBLCTO where CODIGOEMPRESA = :E and CONTACTB = :D"),
        {empresa, tabelaDestino});
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into PATTABELACTBLCTO (CODIGOEMPRESA, CONTACTB, SEQ, CODIGOESTAB, TIPOLANCAMENTO, "
                       "NATUREZA, CONTACTBLCTO, CODIGOHISTCTB, COMPLHISTCTB, LOTE, REGRAVALORLCTOCTB) "
                       "select CODIGOEMPRESA, :D, SEQ, CODIGOESTAB, TIPOLANCAMENTO, NATUREZA, CONTACTBLCTO, "
                       "CODIGOHISTCTB, COMPLHISTCTB, LOTE, REGRAVALORLCTOCTB from PATTABELACTBLCTO "
                       "where CODIGOEMPRESA = :E and CONTACTB = :O"),
        QVariantMap{{"E", empresa}, {"D", tabelaDestino}, {"O", tabelaOrigem}});
    transacao.Commit();
}
