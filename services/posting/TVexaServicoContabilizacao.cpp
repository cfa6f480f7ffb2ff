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
#include "VexaComplementoHistorico.h"
#include "VexaLancamento.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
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
};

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

    // The steps of LerMes.
    struct TLeitura;
    // The branch's allocations in force during the month, in asset and
    // allocation order, with their table of values; false: none.
    bool LerUnidades(TLeitura &l);
    // The month's charges, on the allocation of their account and cost centre.
    void LerEncargos(TLeitura &l);
    // Write-offs (sale 3, loss 2, return 7).
    void LerBaixas(TLeitura &l);
    // Transfers: leaving and entering allocations.
    void LerTransferencias(TLeitura &l);
    // The corporate and fair-value shares of the events read, from the books'
    // configurations of the assets with an event; the per-item charge accounts.
    void RepartirLivros(TLeitura &l, bool porItem);
    // Merges: the sources' allocations and the merged asset's.
    void LerAglutinacoes(TLeitura &l);
    // PIS/COFINS credits: the branch's instalments, spread over the asset's units.
    void LerCreditos(TLeitura &l);
    // Additional values of the purchase documents, in the acquisition month.
    void LerValoresAdicionais(TLeitura &l);
    // An asset's total spread over its units by value, the last one taking the rest.
    void Repartir(const TLeitura &l, qint64 bem, int variavel, double total);
};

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

// The reads of one month: their bound values (E, F, INI, FIM) and what each
// read leaves the next ones.
struct TVexaServicoContabilizacao::TDados::TLeitura {
    int Empresa = 0;
    QDate Inicio, Fim;
    QVariantMap P;
    QHash<qint64, int> PorAlocacao;
    // The units of an asset: consecutive once sorted.
    struct TFaixa {
        int Inicio = 0, Fim = 0;
    };
    QHash<qint64, TFaixa> PorBem;
    // The corporate and fair-value shares wait for the books' configurations, read
    // only for the assets with an event in the month: {unit, corporate variable,
    // fair-value variable, part of the asset's value}.
    struct TParteLivro {
        int Unidade, Soc, Jus;
        double Valor;
    };
    std::vector<TParteLivro> PartesLivro;
    QSet<qint64> BensLivro;
};

void TVexaServicoContabilizacao::TDados::LerMes(int codigoEmpresa, int codigoEstab, const QDate &inicio,
                                              const QDate &fim, bool porItem)
{
    MesLido = {};
    BensDoMes = 0;
    TLeitura l;
    l.Empresa = codigoEmpresa;
    l.Inicio = inicio;
    l.Fim = fim;
    l.P = {{QStringLiteral("E"), codigoEmpresa},
           {QStringLiteral("F"), codigoEstab},
           {QStringLiteral("INI"), inicio},
           {QStringLiteral("FIM"), fim}};
    if (!LerUnidades(l))
        return;
    LerEncargos(l);
    LerBaixas(l);
    LerTransferencias(l);
    RepartirLivros(l, porItem);
    LerAglutinacoes(l);
    LerCreditos(l);
    LerValoresAdicionais(l);
    // Every value in cents before any rule sees it.
    for (double &v : TabelaValores)
        v = CtbCentavos(v);
    BensDoMes = int(l.PorBem.size());
    MesLido = {codigoEmpresa, codigoEstab, inicio, porItem};
}

bool TVexaServicoContabilizacao::TDados::LerUnidades(TLeitura &l)
{
    const auto &V = Var;
    const QVariantMap &p = l.P;
    std::vector<TUnidadeCtb> &unidades = Unidades;
    auto &porAlocacao = l.PorAlocacao;
    auto &porBem = l.PorBem;
    auto &partesLivro = l.PartesLivro;
    auto &bensLivro = l.BensLivro;
    const QString emVigor = QStringLiteral(" A.DATAINICIAL <= :FIM and (A.DATAFINAL is null or A.DATAFINAL >= :INI) ");
    // The month's units and their table of values, kept by the service so that the
    // next branch or month reuses the memory.
    unidades.clear();
    const int nVars = Colunas;
    for (TLeitorSQL r(QStringLiteral(
                          "select A.CODIGOBEMCONTACONTABIL, A.CODIGOBEM, A.CONTACTB, A.CODIGOCENTROCUSTO, A.VALOR, "
                          "A.VALORSOCIETARIO, B.NUMEROBEM, B.ADICAO, B.DESCRISAO, B.TIPOLANCAMENTOCONTABIL, B.VALOR, "
                          "case when B.DATAINCORPORACAO between :INI and :FIM and A.DATAINICIAL = B.DATAAQUISICAO and "
                          "B.BEMAGLUTINADO <> '1' then 1 else 0 end, A.CODIGOLOCALFISICO from PATBEMCONTACONTABIL A join PATBEM B on "
                          "B.CODIGOBEM = A.CODIGOBEM where A.CODIGOEMPRESA = :E and A.CODIGOESTAB = :F and") +
                          emVigor,
                      p);
         r.Proxima();) {
        TUnidadeCtb &u = unidades.emplace_back();
        u.Alocacao = r.Inteiro(0);
        u.Bem = r.Inteiro(1);
        u.Tabela = r.Inteiro(2);
        u.CentroCusto = r.Inteiro(3);
        u.Valor = r.Real(4);
        u.NumeroBem = r.Inteiro(6);
        u.Adicao = int(r.Inteiro(7));
        u.Descricao = r.Texto(8);
        u.TipoContabil = int(r.Inteiro(9));
        u.ValorBem = r.Real(10);
        u.Aquisicao = r.Inteiro(11) == 1;
        u.SocAlocacao = r.Nulo(5) ? -1.0 : r.Real(5);
        u.Local = r.Inteiro(12);
    }
    if (unidades.empty())
        return false;
    // One table of values for the month: a row of variables per unit.
    std::vector<double> &tabelaValores = TabelaValores;
    tabelaValores.assign(unidades.size() * size_t(nVars), 0.0);
    for (size_t i = 0; i < unidades.size(); ++i) {
        TUnidadeCtb &u = unidades[i];
        u.Valores = tabelaValores.data() + i * size_t(nVars);
        if (u.Aquisicao) {
            u.Valores[size_t(V.Bem)] = u.Valor;
            // The corporate share, completed once the configurations are read.
            u.Valores[size_t(V.SocBem)] = u.SocAlocacao;
        }
    }
    // Units in asset and allocation order: the order of the entries per item.
    std::sort(unidades.begin(), unidades.end(), [](const TUnidadeCtb &a, const TUnidadeCtb &b) {
        return a.Bem != b.Bem ? a.Bem < b.Bem : a.Alocacao < b.Alocacao;
    });
    for (int i = 0; i < int(unidades.size()); ++i) {
        const TUnidadeCtb &u = unidades[size_t(i)];
        porAlocacao.insert(u.Alocacao, i);
        if (i > 0 && unidades[size_t(i - 1)].Bem == u.Bem)
            porBem[u.Bem].Fim = i + 1;
        else
            porBem.insert(u.Bem, {i, i + 1});
    }
    for (int i = 0; i < int(unidades.size()); ++i)
        if (unidades[size_t(i)].Valores[size_t(V.Bem)] != 0) {
            partesLivro.push_back({i, -1, V.JusBem, unidades[size_t(i)].Valor});
            bensLivro.insert(unidades[size_t(i)].Bem);
        }
    return true;
}

void TVexaServicoContabilizacao::TDados::LerEncargos(TLeitura &l)
{
    const auto &V = Var;
    const QVariantMap &p = l.P;
    std::vector<TUnidadeCtb> &unidades = Unidades;
    auto &porBem = l.PorBem;
    for (TLeitorSQL r(QStringLiteral("select CODIGOBEM, CONTACTB, CODIGOCENTROCUSTO, TIPOENCARGO, TIPODEPRECIACAO, "
                                     "TIPOCONFIGURACAO, VALOR from PATENCCONTACONTABIL where CODIGOEMPRESA = :E "
                                     "and CODIGOESTAB = :F and DATAINICIAL between :INI and :FIM"),
                      p);
         r.Proxima();) {
        const int tipo = int(r.Inteiro(3));
        const int livro = r.Inteiro(4) == 1 ? 0 : r.Inteiro(5) == 2 ? 2 : 1;
        if (tipo < 1 || tipo > 7 || V.Enc[tipo][livro] < 0)
            continue;
        // The allocation of the same account and cost centre, else the asset's first one here.
        const TLeitura::TFaixa dele = porBem.value(r.Inteiro(0));
        if (dele.Inicio == dele.Fim)
            continue;
        int alvo = dele.Inicio;
        for (int i = dele.Inicio; i < dele.Fim; ++i)
            if (unidades[size_t(i)].Tabela == r.Inteiro(1) && unidades[size_t(i)].CentroCusto == r.Inteiro(2)) {
                alvo = i;
                break;
            }
        unidades[size_t(alvo)].Valores[size_t(V.Enc[tipo][livro])] += r.Real(6);
    }
}

void TVexaServicoContabilizacao::TDados::LerBaixas(TLeitura &l)
{
    const auto &V = Var;
    const QVariantMap &p = l.P;
    std::vector<TUnidadeCtb> &unidades = Unidades;
    auto &porAlocacao = l.PorAlocacao;
    auto &partesLivro = l.PartesLivro;
    auto &bensLivro = l.BensLivro;
    auto usa = [&](char letra) { return LetrasUsadas.contains(QLatin1Char(letra)); };
    if (usa('V') || usa('P') || usa('R'))
        for (TLeitorSQL r(
                 QStringLiteral("select W.CODIGOBEMCONTACONTABIL, W.TIPOBAIXA, W.VALOR, W.SUMARIABAIXA from "
                                "PATBAIXABEMCONTACONTABIL W join PATBEMCONTACONTABIL A on "
                                "A.CODIGOBEMCONTACONTABIL = W.CODIGOBEMCONTACONTABIL where A.CODIGOEMPRESA = :E "
                                "and A.CODIGOESTAB = :F and W.DATABAIXA between :INI and :FIM order by "
                                "W.CODIGOBAIXABEMCONTACONTABIL"),
                 p);
             r.Proxima();) {
            auto it = porAlocacao.find(r.Inteiro(0));
            if (it == porAlocacao.end())
                continue;
            TUnidadeCtb &u = unidades[size_t(it.value())];
            const int tipo = int(r.Inteiro(1));
            const double valor = r.Real(2);
            const int fiscal = tipo == 3 ? V.Venda : tipo == 2 ? V.Perda : tipo == 7 ? V.Devol : -1;
            if (fiscal < 0)
                continue;
            const int soc = tipo == 3 ? V.VendaSoc : tipo == 2 ? V.PerdaSoc : V.DevolSoc;
            const int jus = tipo == 3 ? V.VendaJus : tipo == 2 ? V.PerdaJus : V.DevolJus;
            u.Valores[size_t(fiscal)] += valor;
            partesLivro.push_back({it.value(), soc, jus, valor});
            bensLivro.insert(u.Bem);
            if (u.SumariaBaixa.isEmpty())
                u.SumariaBaixa = r.Texto(3);
        }
}

void TVexaServicoContabilizacao::TDados::LerTransferencias(TLeitura &l)
{
    const auto &V = Var;
    const QVariantMap &p = l.P;
    std::vector<TUnidadeCtb> &unidades = Unidades;
    auto &porAlocacao = l.PorAlocacao;
    auto &partesLivro = l.PartesLivro;
    auto &bensLivro = l.BensLivro;
    auto usa = [&](char letra) { return LetrasUsadas.contains(QLatin1Char(letra)); };
    if (usa('T'))
        for (TLeitorSQL r(
                 QStringLiteral(
                     "select T.CODIGOBEMCONTACONTABIL, sum(T.VALOR), max(case when exists (select 1 from "
                     "PATBEMCONTACONTABIL N where N.CODIGOORIGEM = A.CODIGOBEMCONTACONTABIL and (N.CODIGOESTAB <> "
                     "A.CODIGOESTAB or N.CONTACTB <> A.CONTACTB)) or T.CONTACTB <> A.CONTACTB then 1 else 0 end) from "
                     "PATTRANSFBEMCONTACONTABIL T join PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = "
                     "T.CODIGOBEMCONTACONTABIL where A.CODIGOEMPRESA = :E and A.CODIGOESTAB = :F and T.DATATRANSF "
                     "between :INI and :FIM group by T.CODIGOBEMCONTACONTABIL"),
                 p);
             r.Proxima();) {
            auto it = porAlocacao.find(r.Inteiro(0));
            if (it == porAlocacao.end() || r.Inteiro(2) == 0)
                continue;
            TUnidadeCtb &u = unidades[size_t(it.value())];
            const double valor = r.Real(1);
            u.Valores[size_t(V.SaiTransf)] += valor;
            partesLivro.push_back({it.value(), V.SaiTransfSoc, V.SaiTransfJus, valor});
            bensLivro.insert(u.Bem);
        }
    if (usa('T'))
        for (TLeitorSQL r(
                 QStringLiteral(
                     "select N.CODIGOBEMCONTACONTABIL, case when O.CODIGOESTAB <> N.CODIGOESTAB or O.CONTACTB <> "
                     "N.CONTACTB then 1 else 0 end from PATBEMCONTACONTABIL N join PATBEMCONTACONTABIL O on "
                     "O.CODIGOBEMCONTACONTABIL = N.CODIGOORIGEM where N.CODIGOEMPRESA = :E and N.CODIGOESTAB = :F and "
                     "N.DATAINICIAL between :INI and :FIM and exists (select 1 from PATTRANSFBEMCONTACONTABIL T where "
                     "T.CODIGOBEMCONTACONTABIL = O.CODIGOBEMCONTACONTABIL and T.DATATRANSF between :INI and :FIM)"),
                 p);
             r.Proxima();) {
            auto it = porAlocacao.find(r.Inteiro(0));
            if (it == porAlocacao.end() || r.Inteiro(1) == 0)
                continue;
            TUnidadeCtb &u = unidades[size_t(it.value())];
            u.Valores[size_t(V.EntTransf)] += u.Valor;
            partesLivro.push_back({it.value(), V.EntTransfSoc, V.EntTransfJus, u.Valor});
            bensLivro.insert(u.Bem);
        }
}

void TVexaServicoContabilizacao::TDados::RepartirLivros(TLeitura &l, bool porItem)
{
    const auto &V = Var;
    std::vector<TUnidadeCtb> &unidades = Unidades;
    auto &partesLivro = l.PartesLivro;
    auto &bensLivro = l.BensLivro;
    const int codigoEmpresa = l.Empresa;
    const QDate &inicio = l.Inicio, &fim = l.Fim;
    const QString configsEmVigor =
        QStringLiteral(" C.CODIGOEMPRESA = :E and C.DATAINICIAL <= :FIM and (C.DATAFINAL is null or C.DATAFINAL >= :INI) ");
    auto proporcao = [](const TUnidadeCtb &u, double valor) { return u.ValorBem != 0 ? valor * u.Valor / u.ValorBem : 0.0; };
    // The book's share of a part of the asset's value.
    auto parteLivro = [](const TConfigLivro &c, const TUnidadeCtb &u, double valor) {
        return c.Existe && u.ValorBem != 0 ? valor * c.ValorSocietario / u.ValorBem : 0.0;
    };
    const QVariantMap pEmpresa{{QStringLiteral("E"), codigoEmpresa},
                               {QStringLiteral("INI"), inicio},
                               {QStringLiteral("FIM"), fim}};
    QHash<qint64, std::array<TConfigLivro, 3>> configs;
    QList<qint64> pendentes(bensLivro.begin(), bensLivro.end());
    std::sort(pendentes.begin(), pendentes.end());
    for (int k = 0; k < pendentes.size(); k += 500) {
        QStringList codigos;
        for (qint64 b : pendentes.mid(k, 500))
            codigos << QString::number(b);
        for (TLeitorSQL r(QStringLiteral("select C.CODIGOBEM, C.TIPODEPRECIACAO, C.TIPOCONFIGURACAO, "
                                         "C.VALORSOCIETARIO, C.ENCARGOACUMULADO from PATCFGBEM C where") +
                              configsEmVigor + QStringLiteral("and C.CODIGOBEM in (") + codigos.join(',') +
                              QStringLiteral(") order by C.CODIGOBEM, C.DATAINICIAL, C.CODIGOCFGBEM"),
                          pEmpresa);
             r.Proxima();) {
            const int livro = r.Inteiro(1) == 1 ? 0 : r.Inteiro(2) == 2 ? 2 : 1;
            TConfigLivro &c = configs[r.Inteiro(0)][size_t(livro)];
            c.Existe = true;
            c.ValorSocietario = r.Real(3);
            c.EncargoAcumulado = r.Real(4);
        }
    }
    for (const TLeitura::TParteLivro &pl : partesLivro) {
        TUnidadeCtb &u = unidades[size_t(pl.Unidade)];
        const auto cfg = configs.value(u.Bem);
        if (pl.Soc < 0) {
            // The acquisition: the allocation's own corporate value when it has one.
            double &soc = u.Valores[size_t(V.SocBem)];
            if (soc < 0)
                soc = parteLivro(cfg[1], u, pl.Valor);
            u.Valores[size_t(V.ContBem)] = u.Valores[size_t(V.Bem)] - CtbCentavos(proporcao(u, cfg[0].EncargoAcumulado));
        } else {
            u.Valores[size_t(pl.Soc)] += parteLivro(cfg[1], u, pl.Valor);
        }
        u.Valores[size_t(pl.Jus)] += parteLivro(cfg[2], u, pl.Valor);
    }
    // The charge accounts of the configurations, for the per-item debits (read once a month).
    if (porItem && UsaContaEncargo && MesContasEncargo != inicio) {
        MesContasEncargo = inicio;
        ContasEncargo.clear();
        for (TLeitorSQL r(QStringLiteral("select C.CODIGOBEM, C.TIPODEPRECIACAO, C.TIPOCONFIGURACAO, "
                                         "C.CONTACTBENCARGO from PATCFGBEM C where") +
                              configsEmVigor +
                              QStringLiteral("and C.CONTACTBENCARGO <> 0 order by C.CODIGOBEM, C.DATAINICIAL, "
                                             "C.CODIGOCFGBEM"),
                          pEmpresa);
             r.Proxima();) {
            const int livro = r.Inteiro(1) == 1 ? 0 : r.Inteiro(2) == 2 ? 2 : 1;
            ContasEncargo[r.Inteiro(0)][size_t(livro)] = r.Inteiro(3);
        }
    }
    for (TUnidadeCtb &u : unidades) {
        double &soc = u.Valores[size_t(V.SocBem)];
        if (soc < 0)
            soc = 0;
        auto c = ContasEncargo.constFind(u.Bem);
        if (c != ContasEncargo.constEnd())
            u.ContaEncargo = c.value();
    }
}

void TVexaServicoContabilizacao::TDados::LerAglutinacoes(TLeitura &l)
{
    const auto &V = Var;
    std::vector<TUnidadeCtb> &unidades = Unidades;
    auto &porBem = l.PorBem;
    const int codigoEmpresa = l.Empresa;
    const QDate &inicio = l.Inicio, &fim = l.Fim;
    auto usa = [&](char letra) { return LetrasUsadas.contains(QLatin1Char(letra)); };
    if (usa('A'))
        for (TLeitorSQL r(
                 QStringLiteral("select G.CODIGOBEM, G.CODIGOBEMAGLUTINADO from PATAGLUTINACAO G join PATBEM B "
                                "on B.CODIGOBEM = G.CODIGOBEM where B.CODIGOEMPRESA = :E and "
                                "G.DATAAGLUTINACAO between :INI and :FIM"),
                 QVariantMap{{QStringLiteral("E"), codigoEmpresa},
                             {QStringLiteral("INI"), inicio},
                             {QStringLiteral("FIM"), fim}});
             r.Proxima();) {
            const TLeitura::TFaixa origem = porBem.value(r.Inteiro(0));
            for (int i = origem.Inicio; i < origem.Fim; ++i)
                unidades[size_t(i)].Valores[size_t(V.AglutBaixa)] = unidades[size_t(i)].Valor;
            const TLeitura::TFaixa aglutinado = porBem.value(r.Inteiro(1));
            for (int i = aglutinado.Inicio; i < aglutinado.Fim; ++i)
                unidades[size_t(i)].Valores[size_t(V.Aglut)] = unidades[size_t(i)].Valor;
        }
}

void TVexaServicoContabilizacao::TDados::LerCreditos(TLeitura &l)
{
    const auto &V = Var;
    const QVariantMap &p = l.P;
    const QString emVigor = QStringLiteral(" A.DATAINICIAL <= :FIM and (A.DATAFINAL is null or A.DATAFINAL >= :INI) ");
    auto usa = [&](char letra) { return LetrasUsadas.contains(QLatin1Char(letra)); };
    auto repartir = [&](qint64 bem, int variavel, double total) { Repartir(l, bem, variavel, total); };
    if (TipoDacon != 0 && usa('D')) {
        for (TLeitorSQL r(QStringLiteral("select D.CODIGOBEM, sum(D.QUOTAMENSAL), sum(D.VALORPIS), "
                                         "sum(D.VALORCOFINS) from PATCREDITODACON D join PATBEM B on B.CODIGOBEM = "
                                         "D.CODIGOBEM where B.CODIGOEMPRESA = :E and D.CODIGOESTAB = :F and "
                                         "D.PERIODO between :INI and :FIM group by D.CODIGOBEM"),
                          p);
             r.Proxima();) {
            repartir(r.Inteiro(0), V.Quota, r.Real(1));
            repartir(r.Inteiro(0), V.CredPIS, r.Real(2));
            repartir(r.Inteiro(0), V.CredCOFINS, r.Real(3));
        }
        for (TLeitorSQL r(
                 QStringLiteral(
                     "select C.CODIGOBEM, sum(C.BASECALCULO) from PATCFGDACON C join PATBEM B on B.CODIGOBEM = "
                     "C.CODIGOBEM where B.CODIGOEMPRESA = :E and C.DATAINICIAL between :INI and :FIM and exists "
                     "(select 1 from PATBEMCONTACONTABIL A where A.CODIGOBEM = C.CODIGOBEM and A.CODIGOESTAB = :F "
                     "and") +
                     emVigor + QStringLiteral(") group by C.CODIGOBEM"),
                 p);
             r.Proxima();)
            repartir(r.Inteiro(0), V.BaseCalculo, r.Real(1));
    }
}

void TVexaServicoContabilizacao::TDados::Repartir(const TLeitura &l, qint64 bem, int variavel, double total)
{
    std::vector<TUnidadeCtb> &unidades = Unidades;
    const TLeitura::TFaixa dele = l.PorBem.value(bem);
    if (dele.Inicio == dele.Fim || variavel < 0)
        return;
    double soma = 0;
    for (int i = dele.Inicio; i < dele.Fim; ++i)
        soma += unidades[size_t(i)].Valor;
    double resto = CtbCentavos(total);
    for (int k = dele.Inicio; k < dele.Fim; ++k) {
        TUnidadeCtb &u = unidades[size_t(k)];
        const double parte = k + 1 == dele.Fim ? resto
                             : soma != 0          ? CtbCentavos(total * u.Valor / soma)
                                                  : 0.0;
        u.Valores[size_t(variavel)] += parte;
        resto = CtbCentavos(resto - parte);
    }
}

void TVexaServicoContabilizacao::TDados::LerValoresAdicionais(TLeitura &l)
{
    const int codigoEmpresa = l.Empresa;
    const QDate &inicio = l.Inicio, &fim = l.Fim;
    auto usa = [&](char letra) { return LetrasUsadas.contains(QLatin1Char(letra)); };
    if (usa('G')) {
        for (TLeitorSQL r(
                 QStringLiteral(
                     "select P.CODIGOBEM, V.CODIGOVALORADICIONAL, sum(V.VALOR) from PATBEMDOCUMENTOFISCAL P join "
                     "PATBEM B on B.CODIGOBEM = P.CODIGOBEM join DOCUMENTOVALORADICIONAL V on "
                     "V.CODIGODOCUMENTOFISCAL = P.CODIGODOCUMENTOFISCAL where B.CODIGOEMPRESA = :E and "
                     "P.TIPODOCUMENTO = 0 and B.DATAAQUISICAO between :INI and :FIM group by P.CODIGOBEM, "
                     "V.CODIGOVALORADICIONAL"),
                 QVariantMap{{QStringLiteral("E"), codigoEmpresa},
                             {QStringLiteral("INI"), inicio},
                             {QStringLiteral("FIM"), fim}});
             r.Proxima();)
            Repartir(l, r.Inteiro(0), ColunaDe(NregraPat::NomeVariavelValorAdicional(r.Inteiro(1))), r.Real(2));
    }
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

void TVexaServicoContabilizacao::GerarLancamentos(TGrupoLancamento &grupo, int codigoEmpresa, int codigoEstab,
                                                  const QDate &primeiroDia, const QString &tiposLancamento,
                                                  bool porItem, TnProgresso *progresso, const TAjustes &ajustes)
{
    d->CarregarEmpresa(codigoEmpresa);
    const QDate inicio = Nutil::StartOfTheMonth(primeiroDia);
    const QDate fim = Nutil::EndOfTheMonth(primeiroDia);
    const QStringList tipos = tiposLancamento.toUpper().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    auto marcado = [&](const QString &tipo) { return tipos.contains(tipo.trimmed()); };

    // ---- The month's units and their values -------------------------------------------
    const bool reusar = ajustes.ReusarMes && d->MesLido.Empresa == codigoEmpresa && d->MesLido.Estab == codigoEstab &&
                        d->MesLido.Inicio == inicio && d->MesLido.PorItem == porItem;
    if (!reusar)
        d->LerMes(codigoEmpresa, codigoEstab, inicio, fim, porItem);
    const std::vector<TUnidadeCtb> &unidades = d->Unidades;
    if (unidades.empty())
        return;
    const int nVars = d->Colunas;


    // ---- Entries -------------------------------------------------------------------------
    const bool rateio = d->RateioGerencial && (!d->InicioCentroCusto.isValid() || fim >= d->InicioCentroCusto);
    const QString prefixoChave = PegarChaveOrigem(QLatin1Char('X'), fim, 0).left(11);
    std::array<QString, NcomplementoHistorico::QuantidadeVarComplemento> doMes;
    for (int v = 0; v < NcomplementoHistorico::QuantidadeVarComplemento; ++v)
        doMes[size_t(v)] = NcomplementoHistorico::Marcador(NcomplementoHistorico::TVarComplemento(v));
    doMes[NcomplementoHistorico::vcCompet] = Nutil::FormatarMesAno(fim);
    doMes[NcomplementoHistorico::vcData] = Nutil::FormatarData(fim);

    // The complement: every placeholder but [CHAVELANCAMENTO] rendered in the model
    // kept for storing, that one too in the entry's own text.
    auto completar = [&](TVexaLancamento &l, const TModeloCtb &m, const TUnidadeCtb *u, qint64 conta) {
        using namespace NcomplementoHistorico;
        std::array<QString, QuantidadeVarComplemento> valores = doMes;
        if (m.Marcadores[vcDescrContaCtb])
            valores[vcDescrContaCtb] = d->DescrContas.value(conta);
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
            valores = doMes;
            valores[vcChaveLancamento] = Nutil::FloatToStr(l.NumeroLancamento);
            l.ComplHist = Substituir(texto, valores).simplified().left(300);
        } else {
            l.ComplHist = texto;
        }
    };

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
        int Indice;   // entry of the group
        std::map<qint64, double> PorCentro;
    };
    std::unordered_map<TChaveAgregado, TAgregado, THashAgregado> agregados;
    QHash<qint64, bool> tabelasConferidas;
    // The templates the variant leaves out.
    auto doAjuste = [&](const TModeloCtb &m) {
        if (!ajustes.TipoModelo.isEmpty() && m.Tipo != ajustes.TipoModelo)
            return false;
        if (ajustes.Variaveis.isEmpty())
            return true;
        for (const QString &v : m.Regra.Variaveis())
            if (ajustes.Variaveis.contains(v, Qt::CaseInsensitive))
                return true;
        return false;
    };

    // Progress on the partial bar, one step per batch of assets.
    constexpr int loteProgresso = 1000;
    int bensDoLote = 0;
    const TUnidadeCtb *anterior = nullptr;
    if (progresso)
        progresso->ConfigurarProgressoParcial(d->BensDoMes,
                                              QStringLiteral("Gerando lançamentos de ") + Nutil::FormatarMesAno(fim));
    for (const TUnidadeCtb &u : unidades) {
        if (progresso && (!anterior || anterior->Bem != u.Bem) && ++bensDoLote == loteProgresso) {
            progresso->IncProgressoParcial(bensDoLote);
            bensDoLote = 0;
        }
        anterior = &u;
        auto itModelos = d->Modelos.constFind(u.Tabela);
        if (itModelos == d->Modelos.constEnd())
            continue;
        if (!tabelasConferidas.contains(u.Tabela)) {
            // Every template of the branch: a rule that no longer compiles stops the
            // month even when the variant would leave it out.
            for (const TModeloCtb &m : itModelos.value()) {
                if (m.CodigoEstab != 0 && m.CodigoEstab != codigoEstab)
                    continue;
                if (!m.Regra.Valida())
                    throw ErroServico(QStringLiteral("Tabela contábil %1, sequência %2: a regra '%3' não pode ser "
                                                     "calculada. %4")
                                          .arg(m.Tabela)
                                          .arg(m.Seq)
                                          .arg(m.Regra.Texto(), m.Regra.Erro()));
                if (ajustes.NumeroPorLote && !m.TemLote && doAjuste(m))
                    throw ErroServico(QStringLiteral("Tabela contábil %1, sequência %2: informe o lote, que numera "
                                                     "os lançamentos com o código do estabelecimento.")
                                          .arg(m.Tabela)
                                          .arg(m.Seq));
            }
            tabelasConferidas.insert(u.Tabela, true);
        }
        for (const TModeloCtb &m : itModelos.value()) {
            if ((m.CodigoEstab != 0 && m.CodigoEstab != codigoEstab) || !doAjuste(m))
                continue;
            // The book: the asset's posting type and the ticked entry types (or the
            // variant's one type).
            QString tipo;
            if (u.TipoContabil == 1)
                tipo = ajustes.TipoModelo.isEmpty() ? QStringLiteral("LN") : m.Tipo;
            else if (u.TipoContabil == 4 || (u.TipoContabil == 3 && m.Tipo == QLatin1String("LF")) ||
                     (u.TipoContabil == 2 && m.Tipo == QLatin1String("LS")))
                tipo = m.Tipo;
            if (tipo.isEmpty() || (ajustes.TipoModelo.isEmpty() && !marcado(tipo)))
                continue;
            if (m.Dacon && d->TipoDacon == 0)
                continue;
            const double v = CtbCentavos(m.Regra.Avaliar(u.Valores, nVars));
            if (v == 0)
                continue;
            const bool item = m.Dacon ? d->TipoDacon == 2 : porItem;
            const bool debito = (m.Natureza == 1) == (v > 0);
            qint64 conta = m.Conta;
            if (debito && m.SomenteEncargos) {
                const int livro = m.LivroEncargo == TLivroVariavel::Societario   ? 1
                                  : m.LivroEncargo == TLivroVariavel::ValorJusto ? 2
                                                                                  : 0;
                const qint64 area = ajustes.ContaDebitoEncargo ? ajustes.ContaDebitoEncargo(u.Local, livro) : 0;
                if (area != 0)
                    conta = area;
                else if (item && u.ContaEncargo[size_t(livro)] != 0)
                    conta = u.ContaEncargo[size_t(livro)];
            }
            if (ajustes.Manter && !ajustes.Manter(debito ? conta : 0))
                continue;
            const double valor = std::abs(v);
            TAgregado *agregado = nullptr;
            if (!item) {
                auto [it, novo] = agregados.try_emplace(TChaveAgregado{&m, conta, debito, u.TipoContabil == 1},
                                                        TAgregado{grupo.Count(), {}});
                agregado = &it->second;
                if (!novo) {
                    TVexaLancamento &l = grupo[agregado->Indice];
                    l.Valor = CtbCentavos(l.Valor + valor);
                    // Units come in asset order: an asset's allocations add to its share.
                    if (l.Bens.last().CodigoBem == u.Bem)
                        l.Bens.last().Valor = CtbCentavos(l.Bens.last().Valor + valor);
                    else
                        l.Bens.append({u.Bem, m.Tabela, m.Seq, valor});
                    agregado->PorCentro[u.CentroCusto] += valor;
                    continue;
                }
            }
            TVexaLancamento novo;
            novo.CodigoEmpresa = codigoEmpresa;
            novo.CodigoEstab = codigoEstab;
            novo.DataLcto = fim;
            novo.Periodo = inicio;
            novo.NumeroLancamento = ajustes.NumeroPorLote ? codigoEstab * 1000.0 + m.Lote : grupo.Count() + 1;
            (debito ? novo.ContaCtbDeb : novo.ContaCtbCred) = double(conta);
            novo.CodigoHistCtb = m.Historico;
            novo.TipoLancamento = tipo;
            novo.LetraOrigem = m.Letra;
            novo.Lote = m.Lote;
            novo.ChaveOrigem = prefixoChave + m.Letra + QString::number(item ? u.Bem : 0).rightJustified(10, QLatin1Char('0'));
            novo.Valor = valor;
            novo.Bens.append({u.Bem, m.Tabela, m.Seq, valor});
            completar(novo, m, item ? &u : nullptr, conta);
            if (rateio && d->ContasGerenciais.value(conta))
                novo.Rateios.append({double(u.CentroCusto), debito ? 1 : -1, valor});
            if (agregado)
                agregado->PorCentro[u.CentroCusto] += valor;
            grupo.Add(std::move(novo));
        }
    }
    if (progresso && bensDoLote > 0)
        progresso->IncProgressoParcial(bensDoLote);
    // The cost-centre lines of the entries per account, in cost-centre order.
    if (rateio)
        for (const auto &[chave, agregado] : agregados) {
            TVexaLancamento &l = grupo[agregado.Indice];
            if (l.Rateios.isEmpty())
                continue;
            const int natureza = l.Rateios.first().Natureza;
            l.Rateios.clear();
            for (const auto &[centro, valor] : agregado.PorCentro)
                l.Rateios.append({double(centro), natureza, CtbCentavos(valor)});
        }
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
