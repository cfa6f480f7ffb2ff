#include "TVexaServicoContabilizacao.h"

#include "ErroServico.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TVexaRespositorioContabilizacao.h"
#include "TnDMRegraBaseCalculo.h"
#include "TnTransacao.h"
#include "VexaComplementoHistorico.h"
#include "VexaLancamento.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using NregraPat::TLivroVariavel;

double Centavos(double x)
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
    TRegraPat Regra;
    QChar Letra;
    bool SomenteEncargos = false;    // per item: the configuration's charge account replaces the debit
    TLivroVariavel LivroEncargo = TLivroVariavel::Fiscal;
    bool Dacon = false;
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
    qint64 NumeroBem = 0;
    int Adicao = 0;
    int TipoContabil = 1;
    double Valor = 0;          // allocation value
    double ValorBem = 0;       // asset value
    QString Descricao;
    QString SumariaBaixa;
    std::array<qint64, 3> ContaEncargo{};   // fiscal, corporate, fair value
    std::vector<double> Valores;
};

qint64 Inteiro(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toLongLong() : 0;
}

double Real(const QVariant &v)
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

    // Indexes of the variables filled from the tables.
    struct {
        int Bem, ContBem, SocBem, JusBem, Venda, Perda, Devol, VendaSoc, VendaJus, PerdaSoc, PerdaJus, DevolSoc,
            DevolJus, SaiTransf, SaiTransfSoc, SaiTransfJus, EntTransf, EntTransfSoc, EntTransfJus, AglutBaixa, Aglut,
            BaseCalculo, Quota, CredPIS, CredCOFINS;
        // Charges by kind (1 month, 2 loss, 3 sale, 4 transfer out, 5 transfer in, 7 return) and book.
        int Enc[8][3];
    } Var{};

    void CarregarEmpresa(int empresa);
};

void TVexaServicoContabilizacao::TDados::CarregarEmpresa(int empresa)
{
    if (Empresa == empresa)
        return;
    Empresa = empresa;
    Regras.RegistrarPAT();
    auto indice = [&](const char *nome) { return Regras.IndiceVariavel(QString::fromLatin1(nome)); };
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

    Modelos.clear();
    for (const QVariantList &r :
         Nutildb::ConsultarSQL(QStringLiteral("select CONTACTB, SEQ, CODIGOESTAB, TIPOLANCAMENTO, NATUREZA, CONTACTBLCTO, "
                                              "CODIGOHISTCTB, COMPLHISTCTB, LOTE, REGRAVALORLCTOCTB from PATTABELACTBLCTO "
                                              "where CODIGOEMPRESA = :E order by CONTACTB, SEQ"),
                               {empresa})
             .Linhas) {
        TModeloCtb m;
        m.Tabela = Inteiro(r[0]);
        m.Seq = int(Inteiro(r[1]));
        m.CodigoEstab = int(Inteiro(r[2]));
        m.Tipo = r[3].toString().trimmed().toUpper();
        m.Natureza = int(Inteiro(r[4]));
        m.Conta = Inteiro(r[5]);
        m.Historico = int(Inteiro(r[6]));
        m.Complemento = r[7].toString();
        m.Lote = int(Inteiro(r[8]));
        m.Regra = Regras.Compilar(r[9].toString());
        if (m.Regra.Valida() && !m.Regra.Variaveis().isEmpty()) {
            const QStringList &vars = m.Regra.Variaveis();
            m.Letra = LetraOrigemVariavel(vars.first());
            m.SomenteEncargos = std::all_of(vars.begin(), vars.end(), VariavelEncargo);
            m.LivroEncargo = NregraPat::LivroVariavel(vars.first());
            m.Dacon = m.Letra == QLatin1Char('D');
        } else {
            m.Letra = QLatin1Char('B');
        }
        Modelos[m.Tabela].push_back(std::move(m));
    }

    DescrContas.clear();
    ContasGerenciais.clear();
    for (const QVariantList &r : Nutildb::ConsultarSQL(QStringLiteral("select CONTACTB, DESCRCONTA, CONTAGERENCIAL from "
                                                                      "PLANOESPEC where CODIGOEMPRESA = :E"),
                                                       {empresa})
                                     .Linhas) {
        DescrContas.insert(Inteiro(r[0]), r[1].toString());
        ContasGerenciais.insert(Inteiro(r[0]), r[2].toString().trimmed() == QLatin1String("1"));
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
        TipoDacon = c[3].isNull() ? 2 : int(Inteiro(c[3]));
    }
}

TVexaServicoContabilizacao::TVexaServicoContabilizacao() : d(std::make_unique<TDados>()) {}

TVexaServicoContabilizacao::~TVexaServicoContabilizacao() = default;

QString TVexaServicoContabilizacao::PegarChaveOrigem(QChar letra, const QDate &data, qint64 codigo)
{
    return QStringLiteral("PAT") + data.toString(QStringLiteral("yyyyMMdd")) + letra +
           QStringLiteral("%1").arg(codigo, 10, 10, QLatin1Char('0'));
}

void TVexaServicoContabilizacao::GerarLancamentosMes(TGrupoLancamento &grupo, int codigoEmpresa, int codigoEstab,
                                                     const QDate &primeiroDia, const QString &tiposLancamento,
                                                     bool porItem, TnProgresso *)
{
    d->CarregarEmpresa(codigoEmpresa);
    const auto &V = d->Var;
    const QDate inicio = Nutil::StartOfTheMonth(primeiroDia);
    const QDate fim = Nutil::EndOfTheMonth(primeiroDia);
    const QStringList tipos = tiposLancamento.toUpper().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    auto marcado = [&](const QString &tipo) { return tipos.contains(tipo.trimmed()); };
    const QVariantMap p{{QStringLiteral("E"), codigoEmpresa},
                        {QStringLiteral("F"), codigoEstab},
                        {QStringLiteral("INI"), inicio},
                        {QStringLiteral("FIM"), fim}};
    const QString emVigor = QStringLiteral(" A.DATAINICIAL <= :FIM and (A.DATAFINAL is null or A.DATAFINAL >= :INI) ");

    // ---- The units: the branch's allocations in force during the month --------------
    std::vector<TUnidadeCtb> unidades;
    QHash<qint64, int> porAlocacao;
    QHash<qint64, QList<int>> porBem;
    const int nVars = d->Regras.QuantidadeVariaveis();
    for (const QVariantList &r :
         Nutildb::ConsultarSQL(
             QStringLiteral("select A.CODIGOBEMCONTACONTABIL, A.CODIGOBEM, A.CONTACTB, A.CODIGOCENTROCUSTO, A.DATAINICIAL, "
                            "A.VALOR, A.VALORSOCIETARIO, B.NUMEROBEM, B.ADICAO, B.DESCRISAO, B.DATAINCORPORACAO, "
                            "B.DATAAQUISICAO, B.TIPOLANCAMENTOCONTABIL, B.BEMAGLUTINADO, B.VALOR from PATBEMCONTACONTABIL A "
                            "join PATBEM B on B.CODIGOBEM = A.CODIGOBEM where A.CODIGOEMPRESA = :E and A.CODIGOESTAB = :F "
                            "and") + emVigor + QStringLiteral("order by A.CODIGOBEM, A.CODIGOBEMCONTACONTABIL"),
             p)
             .Linhas) {
        TUnidadeCtb u;
        u.Alocacao = Inteiro(r[0]);
        u.Bem = Inteiro(r[1]);
        u.Tabela = Inteiro(r[2]);
        u.CentroCusto = Inteiro(r[3]);
        u.Valor = Real(r[5]);
        u.NumeroBem = Inteiro(r[7]);
        u.Adicao = int(Inteiro(r[8]));
        u.Descricao = r[9].toString();
        u.TipoContabil = int(Inteiro(r[12]));
        u.ValorBem = Real(r[14]);
        u.Valores.assign(size_t(nVars), 0.0);
        const QDate incorporacao = r[10].toDate();
        const bool aquisicao = incorporacao >= inicio && incorporacao <= fim && r[4].toDate() == r[11].toDate() &&
                               r[13].toString().trimmed() != QLatin1String("1");
        if (aquisicao)
            u.Valores[size_t(V.Bem)] = u.Valor;
        // The corporate share of the allocation, kept until the configurations are read.
        u.Valores[size_t(V.SocBem)] = r[6].isNull() ? -1.0 : Real(r[6]);
        if (!aquisicao)
            u.Valores[size_t(V.SocBem)] = 0;
        porAlocacao.insert(u.Alocacao, int(unidades.size()));
        porBem[u.Bem].append(int(unidades.size()));
        unidades.push_back(std::move(u));
    }
    if (unidades.empty())
        return;
    auto proporcao = [](const TUnidadeCtb &u, double valor) { return u.ValorBem != 0 ? valor * u.Valor / u.ValorBem : 0.0; };
    // The book's share of a part of the asset's value.
    auto parteLivro = [](const TConfigLivro &c, const TUnidadeCtb &u, double valor) {
        return c.Existe && u.ValorBem != 0 ? valor * c.ValorSocietario / u.ValorBem : 0.0;
    };

    // ---- Configurations of the books --------------------------------------------------
    QHash<qint64, std::array<TConfigLivro, 3>> configs;
    for (const QVariantList &r :
         Nutildb::ConsultarSQL(
             QStringLiteral("select C.CODIGOBEM, C.TIPODEPRECIACAO, C.TIPOCONFIGURACAO, C.VALORSOCIETARIO, "
                            "C.ENCARGOACUMULADO, C.CONTACTBENCARGO from PATCFGBEM C where C.CODIGOEMPRESA = :E and "
                            "C.DATAINICIAL <= :FIM and (C.DATAFINAL is null or C.DATAFINAL >= :INI) and exists (select 1 "
                            "from PATBEMCONTACONTABIL A where A.CODIGOBEM = C.CODIGOBEM and A.CODIGOESTAB = :F and") +
                 emVigor + QStringLiteral(") order by C.CODIGOBEM, C.DATAINICIAL, C.CODIGOCFGBEM"),
             p)
             .Linhas) {
        const int livro = Inteiro(r[1]) == 1 ? 0 : Inteiro(r[2]) == 2 ? 2 : 1;
        TConfigLivro &c = configs[Inteiro(r[0])][size_t(livro)];
        c.Existe = true;
        c.ValorSocietario = Real(r[3]);
        c.EncargoAcumulado = Real(r[4]);
        c.ContaEncargo = Inteiro(r[5]);
    }
    for (TUnidadeCtb &u : unidades) {
        const auto cfg = configs.value(u.Bem);
        for (int l = 0; l < 3; ++l)
            u.ContaEncargo[size_t(l)] = cfg[size_t(l)].ContaEncargo;
        double &soc = u.Valores[size_t(V.SocBem)];
        if (u.Valores[size_t(V.Bem)] != 0) {
            if (soc < 0)
                soc = parteLivro(cfg[1], u, u.Valor);
            u.Valores[size_t(V.JusBem)] = parteLivro(cfg[2], u, u.Valor);
            u.Valores[size_t(V.ContBem)] = u.Valores[size_t(V.Bem)] - Centavos(proporcao(u, cfg[0].EncargoAcumulado));
        }
    }
    auto configsDe = [&](const TUnidadeCtb &u) { return configs.value(u.Bem); };

    // ---- Charges of the month ---------------------------------------------------------
    for (const QVariantList &r :
         Nutildb::ConsultarSQL(QStringLiteral("select CODIGOBEM, CONTACTB, CODIGOCENTROCUSTO, TIPOENCARGO, TIPODEPRECIACAO, "
                                              "TIPOCONFIGURACAO, sum(VALOR) from PATENCCONTACONTABIL where CODIGOEMPRESA = :E "
                                              "and CODIGOESTAB = :F and DATAINICIAL between :INI and :FIM group by "
                                              "CODIGOBEM, CONTACTB, CODIGOCENTROCUSTO, TIPOENCARGO, TIPODEPRECIACAO, "
                                              "TIPOCONFIGURACAO"),
                               p)
             .Linhas) {
        const int tipo = int(Inteiro(r[3]));
        const int livro = Inteiro(r[4]) == 1 ? 0 : Inteiro(r[5]) == 2 ? 2 : 1;
        if (tipo < 1 || tipo > 7 || V.Enc[tipo][livro] < 0)
            continue;
        // The allocation of the same account and cost centre, else the asset's first one here.
        const QList<int> dele = porBem.value(Inteiro(r[0]));
        if (dele.isEmpty())
            continue;
        int alvo = dele.first();
        for (int i : dele)
            if (unidades[size_t(i)].Tabela == Inteiro(r[1]) && unidades[size_t(i)].CentroCusto == Inteiro(r[2])) {
                alvo = i;
                break;
            }
        unidades[size_t(alvo)].Valores[size_t(V.Enc[tipo][livro])] += Real(r[6]);
    }

    // ---- Write-offs (sale 3, loss 2, return 7) ----------------------------------------
    for (const QVariantList &r :
         Nutildb::ConsultarSQL(QStringLiteral("select W.CODIGOBEMCONTACONTABIL, W.TIPOBAIXA, W.VALOR, W.SUMARIABAIXA from "
                                              "PATBAIXABEMCONTACONTABIL W join PATBEMCONTACONTABIL A on "
                                              "A.CODIGOBEMCONTACONTABIL = W.CODIGOBEMCONTACONTABIL where A.CODIGOEMPRESA = :E "
                                              "and A.CODIGOESTAB = :F and W.DATABAIXA between :INI and :FIM order by "
                                              "W.CODIGOBAIXABEMCONTACONTABIL"),
                               p)
             .Linhas) {
        auto it = porAlocacao.find(Inteiro(r[0]));
        if (it == porAlocacao.end())
            continue;
        TUnidadeCtb &u = unidades[size_t(it.value())];
        const int tipo = int(Inteiro(r[1]));
        const double valor = Real(r[2]);
        const int fiscal = tipo == 3 ? V.Venda : tipo == 2 ? V.Perda : tipo == 7 ? V.Devol : -1;
        if (fiscal < 0)
            continue;
        const int soc = tipo == 3 ? V.VendaSoc : tipo == 2 ? V.PerdaSoc : V.DevolSoc;
        const int jus = tipo == 3 ? V.VendaJus : tipo == 2 ? V.PerdaJus : V.DevolJus;
        const auto cfg = configsDe(u);
        u.Valores[size_t(fiscal)] += valor;
        u.Valores[size_t(soc)] += parteLivro(cfg[1], u, valor);
        u.Valores[size_t(jus)] += parteLivro(cfg[2], u, valor);
        if (u.SumariaBaixa.isEmpty())
            u.SumariaBaixa = r[3].toString();
    }

    // ---- Transfers: leaving and entering allocations --------------------------------------
    for (const QVariantList &r :
         Nutildb::ConsultarSQL(
             QStringLiteral("select T.CODIGOBEMCONTACONTABIL, sum(T.VALOR), max(case when exists (select 1 from "
                            "PATBEMCONTACONTABIL N where N.CODIGOORIGEM = A.CODIGOBEMCONTACONTABIL and (N.CODIGOESTAB <> "
                            "A.CODIGOESTAB or N.CONTACTB <> A.CONTACTB)) or T.CONTACTB <> A.CONTACTB then 1 else 0 end) from "
                            "PATTRANSFBEMCONTACONTABIL T join PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = "
                            "T.CODIGOBEMCONTACONTABIL where A.CODIGOEMPRESA = :E and A.CODIGOESTAB = :F and T.DATATRANSF "
                            "between :INI and :FIM group by T.CODIGOBEMCONTACONTABIL"),
             p)
             .Linhas) {
        auto it = porAlocacao.find(Inteiro(r[0]));
        if (it == porAlocacao.end() || Inteiro(r[2]) == 0)
            continue;
        TUnidadeCtb &u = unidades[size_t(it.value())];
        const double valor = Real(r[1]);
        const auto cfg = configsDe(u);
        u.Valores[size_t(V.SaiTransf)] += valor;
        u.Valores[size_t(V.SaiTransfSoc)] += parteLivro(cfg[1], u, valor);
        u.Valores[size_t(V.SaiTransfJus)] += parteLivro(cfg[2], u, valor);
    }
    for (const QVariantList &r :
         Nutildb::ConsultarSQL(
             QStringLiteral("select N.CODIGOBEMCONTACONTABIL, case when O.CODIGOESTAB <> N.CODIGOESTAB or O.CONTACTB <> "
                            "N.CONTACTB then 1 else 0 end from PATBEMCONTACONTABIL N join PATBEMCONTACONTABIL O on "
                            "O.CODIGOBEMCONTACONTABIL = N.CODIGOORIGEM where N.CODIGOEMPRESA = :E and N.CODIGOESTAB = :F and "
                            "N.DATAINICIAL between :INI and :FIM and exists (select 1 from PATTRANSFBEMCONTACONTABIL T where "
                            "T.CODIGOBEMCONTACONTABIL = O.CODIGOBEMCONTACONTABIL and T.DATATRANSF between :INI and :FIM)"),
             p)
             .Linhas) {
        auto it = porAlocacao.find(Inteiro(r[0]));
        if (it == porAlocacao.end() || Inteiro(r[1]) == 0)
            continue;
        TUnidadeCtb &u = unidades[size_t(it.value())];
        const auto cfg = configsDe(u);
        u.Valores[size_t(V.EntTransf)] += u.Valor;
        u.Valores[size_t(V.EntTransfSoc)] += parteLivro(cfg[1], u, u.Valor);
        u.Valores[size_t(V.EntTransfJus)] += parteLivro(cfg[2], u, u.Valor);
    }

    // ---- Merges: the sources' allocations and the merged asset's ---------------------------
    for (const QVariantList &r :
         Nutildb::ConsultarSQL(QStringLiteral("select G.CODIGOBEM, G.CODIGOBEMAGLUTINADO from PATAGLUTINACAO G join PATBEM B "
                                              "on B.CODIGOBEM = G.CODIGOBEM where B.CODIGOEMPRESA = :E and "
                                              "G.DATAAGLUTINACAO between :INI and :FIM"),
                               QVariantMap{{QStringLiteral("E"), codigoEmpresa},
                                           {QStringLiteral("INI"), inicio},
                                           {QStringLiteral("FIM"), fim}})
             .Linhas) {
        for (int i : porBem.value(Inteiro(r[0])))
            unidades[size_t(i)].Valores[size_t(V.AglutBaixa)] = unidades[size_t(i)].Valor;
        for (int i : porBem.value(Inteiro(r[1])))
            unidades[size_t(i)].Valores[size_t(V.Aglut)] = unidades[size_t(i)].Valor;
    }

    // ---- PIS/COFINS credits: the branch's instalments, spread over the asset's units ---------
    auto repartir = [&](qint64 bem, int variavel, double total) {
        const QList<int> dele = porBem.value(bem);
        if (dele.isEmpty() || variavel < 0)
            return;
        double soma = 0;
        for (int i : dele)
            soma += unidades[size_t(i)].Valor;
        double resto = Centavos(total);
        for (int k = 0; k < dele.size(); ++k) {
            TUnidadeCtb &u = unidades[size_t(dele[k])];
            const double parte = k + 1 == dele.size() ? resto
                                 : soma != 0          ? Centavos(total * u.Valor / soma)
                                                      : 0.0;
            u.Valores[size_t(variavel)] += parte;
            resto = Centavos(resto - parte);
        }
    };
    if (d->TipoDacon != 0) {
        for (const QVariantList &r :
             Nutildb::ConsultarSQL(QStringLiteral("select D.CODIGOBEM, sum(D.QUOTAMENSAL), sum(D.VALORPIS), "
                                                  "sum(D.VALORCOFINS) from PATCREDITODACON D join PATBEM B on B.CODIGOBEM = "
                                                  "D.CODIGOBEM where B.CODIGOEMPRESA = :E and D.CODIGOESTAB = :F and "
                                                  "D.PERIODO between :INI and :FIM group by D.CODIGOBEM"),
                                   p)
                 .Linhas) {
            repartir(Inteiro(r[0]), V.Quota, Real(r[1]));
            repartir(Inteiro(r[0]), V.CredPIS, Real(r[2]));
            repartir(Inteiro(r[0]), V.CredCOFINS, Real(r[3]));
        }
        for (const QVariantList &r :
             Nutildb::ConsultarSQL(
                 QStringLiteral("select C.CODIGOBEM, sum(C.BASECALCULO) from PATCFGDACON C join PATBEM B on B.CODIGOBEM = "
                                "C.CODIGOBEM where B.CODIGOEMPRESA = :E and C.DATAINICIAL between :INI and :FIM and exists "
                                "(select 1 from PATBEMCONTACONTABIL A where A.CODIGOBEM = C.CODIGOBEM and A.CODIGOESTAB = :F "
                                "and") + emVigor + QStringLiteral(") group by C.CODIGOBEM"),
                 p)
                 .Linhas)
            repartir(Inteiro(r[0]), V.BaseCalculo, Real(r[1]));
    }

    // ---- Additional values of the purchase documents, in the acquisition month --------------
    if (d->Regras.QuantidadeVariaveis() > NregraPat::VariaveisPat().size()) {
        for (const QVariantList &r :
             Nutildb::ConsultarSQL(
                 QStringLiteral("select P.CODIGOBEM, V.CODIGOVALORADICIONAL, sum(V.VALOR) from PATBEMDOCUMENTOFISCAL P join "
                                "PATBEM B on B.CODIGOBEM = P.CODIGOBEM join DOCUMENTOVALORADICIONAL V on "
                                "V.CODIGODOCUMENTOFISCAL = P.CODIGODOCUMENTOFISCAL where B.CODIGOEMPRESA = :E and "
                                "P.TIPODOCUMENTO = 0 and B.DATAAQUISICAO between :INI and :FIM group by P.CODIGOBEM, "
                                "V.CODIGOVALORADICIONAL"),
                 QVariantMap{{QStringLiteral("E"), codigoEmpresa},
                             {QStringLiteral("INI"), inicio},
                             {QStringLiteral("FIM"), fim}})
                 .Linhas)
            repartir(Inteiro(r[0]),
                     d->Regras.IndiceVariavel(NregraPat::NomeVariavelValorAdicional(Inteiro(r[1]))), Real(r[2]));
    }

    // Every value in cents before any rule sees it.
    for (TUnidadeCtb &u : unidades)
        for (double &v : u.Valores)
            v = Centavos(v);

    // ---- Entries -------------------------------------------------------------------------
    const bool rateio = d->RateioGerencial && (!d->InicioCentroCusto.isValid() || fim >= d->InicioCentroCusto);
    std::array<QString, NcomplementoHistorico::QuantidadeVarComplemento> marcas;
    for (int v = 0; v < NcomplementoHistorico::QuantidadeVarComplemento; ++v)
        marcas[size_t(v)] = NcomplementoHistorico::Marcador(NcomplementoHistorico::TVarComplemento(v));

    struct TAcumulado {
        int Indice;   // entry of the group
        QHash<qint64, double> PorCentro;
    };
    QHash<QString, TAcumulado> agregados;
    QHash<qint64, bool> tabelasConferidas;

    auto completar = [&](TVexaLancamento &l, const TModeloCtb &m, const TUnidadeCtb *u, qint64 conta) {
        std::array<QString, NcomplementoHistorico::QuantidadeVarComplemento> valores = marcas;
        valores[NcomplementoHistorico::vcCompet] = Nutil::FormatarMesAno(fim);
        valores[NcomplementoHistorico::vcData] = Nutil::FormatarData(fim);
        valores[NcomplementoHistorico::vcDescrContaCtb] = d->DescrContas.value(conta);
        valores[NcomplementoHistorico::vcNumeroBem] = u ? QString::number(u->NumeroBem) : QString();
        valores[NcomplementoHistorico::vcAdicaoBem] = u ? QString::number(u->Adicao) : QString();
        valores[NcomplementoHistorico::vcDescrBem] = u ? u->Descricao : QString();
        valores[NcomplementoHistorico::vcDescrSumaria] = u ? u->SumariaBaixa : QString();
        l.ComplHistModelo = NcomplementoHistorico::Substituir(m.Complemento, valores).left(300);
        valores = marcas;
        valores[NcomplementoHistorico::vcChaveLancamento] = Nutil::FloatToStr(l.NumeroLancamento);
        l.ComplHist = NcomplementoHistorico::Substituir(l.ComplHistModelo, valores).left(300);
        if (!l.ComplHistModelo.contains(marcas[NcomplementoHistorico::vcChaveLancamento], Qt::CaseInsensitive))
            l.ComplHistModelo.clear();
    };

    for (const TUnidadeCtb &u : unidades) {
        auto itModelos = d->Modelos.constFind(u.Tabela);
        if (itModelos == d->Modelos.constEnd())
            continue;
        if (!tabelasConferidas.contains(u.Tabela)) {
            for (const TModeloCtb &m : itModelos.value())
                if ((m.CodigoEstab == 0 || m.CodigoEstab == codigoEstab) && !m.Regra.Valida())
                    throw ErroServico(QStringLiteral("Tabela contábil %1, sequência %2: a regra '%3' não pode ser "
                                                     "calculada. %4")
                                          .arg(m.Tabela)
                                          .arg(m.Seq)
                                          .arg(m.Regra.Texto(), m.Regra.Erro()));
            tabelasConferidas.insert(u.Tabela, true);
        }
        for (const TModeloCtb &m : itModelos.value()) {
            if (m.CodigoEstab != 0 && m.CodigoEstab != codigoEstab)
                continue;
            // The book: the asset's posting type and the ticked entry types.
            QString tipo;
            if (u.TipoContabil == 1)
                tipo = QStringLiteral("LN");
            else if (u.TipoContabil == 4 || (u.TipoContabil == 3 && m.Tipo == QLatin1String("LF")) ||
                     (u.TipoContabil == 2 && m.Tipo == QLatin1String("LS")))
                tipo = m.Tipo;
            if (tipo.isEmpty() || !marcado(tipo))
                continue;
            if (m.Dacon && d->TipoDacon == 0)
                continue;
            const double v = Centavos(m.Regra.Avaliar(u.Valores));
            if (v == 0)
                continue;
            const bool item = m.Dacon ? d->TipoDacon == 2 : porItem;
            const bool debito = (m.Natureza == 1) == (v > 0);
            qint64 conta = m.Conta;
            if (item && debito && m.SomenteEncargos) {
                const int livro = m.LivroEncargo == TLivroVariavel::Societario ? 1
                                  : m.LivroEncargo == TLivroVariavel::ValorJusto ? 2
                                                                                  : 0;
                if (u.ContaEncargo[size_t(livro)] != 0)
                    conta = u.ContaEncargo[size_t(livro)];
            }
            const double valor = std::abs(v);
            TVexaLancamento *l = nullptr;
            QHash<qint64, double> *centros = nullptr;
            const QString chave = item ? QString()
                                       : QStringLiteral("%1|%2|%3|%4|%5").arg(m.Tabela).arg(m.Seq).arg(tipo).arg(conta).arg(debito);
            if (!item) {
                auto it = agregados.find(chave);
                if (it != agregados.end()) {
                    l = &grupo[it->Indice];
                    centros = &it->PorCentro;
                }
            }
            if (!l) {
                TVexaLancamento novo;
                novo.CodigoEmpresa = codigoEmpresa;
                novo.CodigoEstab = codigoEstab;
                novo.DataLcto = fim;
                novo.Periodo = inicio;
                novo.NumeroLancamento = grupo.Count() + 1;
                (debito ? novo.ContaCtbDeb : novo.ContaCtbCred) = double(conta);
                novo.CodigoHistCtb = m.Historico;
                novo.TipoLancamento = tipo;
                novo.LetraOrigem = m.Letra;
                novo.Lote = m.Lote;
                novo.ChaveOrigem = PegarChaveOrigem(m.Letra, fim, item ? u.Bem : 0);
                completar(novo, m, item ? &u : nullptr, conta);
                l = &grupo.Add(std::move(novo));
                if (!item)
                    centros = &agregados.insert(chave, TAcumulado{grupo.Count() - 1, {}})->PorCentro;
            }
            l->Valor = Centavos(l->Valor + valor);
            auto bem = std::find_if(l->Bens.begin(), l->Bens.end(), [&](const TVexaBemLancamento &b) {
                return b.CodigoBem == u.Bem && b.ContaCtb == m.Tabela && b.Seq == m.Seq;
            });
            if (bem == l->Bens.end())
                l->Bens.append({u.Bem, m.Tabela, m.Seq, valor});
            else
                bem->Valor = Centavos(bem->Valor + valor);
            if (rateio && d->ContasGerenciais.value(conta)) {
                const int natureza = debito ? 1 : -1;
                if (item) {
                    l->Rateios = {{double(u.CentroCusto), natureza, l->Valor}};
                } else {
                    (*centros)[u.CentroCusto] = Centavos((*centros)[u.CentroCusto] + valor);
                    l->Rateios.clear();
                    QList<qint64> ordem = centros->keys();
                    std::sort(ordem.begin(), ordem.end());
                    for (qint64 c : ordem)
                        l->Rateios.append({double(c), natureza, centros->value(c)});
                }
            }
        }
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
