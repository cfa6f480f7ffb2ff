/*
 * Services over an asset's charges, allocations and configurations, each a function of its own
 * that reads through Nutildb::ConsultarSQL on the session's connection. Regeneration and the
 * fully-depreciated updates hand over to a fresh TVexaRegeradorEncargos per call. The functions
 * that write (configuration end dates, allocation values) open their own TnTransacao and commit it
 * after their statements. The yes/no questions go through Existe, which stops at the first
 * matching row. A static object installs a hook for newly posted periods while the library is
 * loaded, so the fully-depreciated state keeps up with posting.
 */
#include "TVexaServicos.h"

#include "ErroServico.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "SqlExecucao.h"
#include "TVexaRegeradorEncargos.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "TnUtilCFGPat.h"
#include "VexaAlocacaoMantida.h"
#include "VexaLeituraEncargos.h"
#include "VexaRegrasMovimento.h"

using namespace VexaLeituraEncargos;

namespace {

// The fully-depreciated state follows what is posted: every new posted period
// brings the company's assets up to date with its last posted day. Installed
// while this library is loaded.
struct TGanchoContabilizacao {
    // Between the last posted day and the end of the period being inserted, the hook passes the
    // later one; an invalid last posted day leaves dataFinal.
    TGanchoContabilizacao()
    {
        TnControleContabilizacaoPat::SetAoInserirContabilizacao([](int codigoEmpresa, const QDate &dataFinal) {
            TnControleContabilizacaoPat periodos;
            periodos.SetCodigoEmpresa(codigoEmpresa);
            const QDate ultima = periodos.DataUltimaContabilizacao(0);
            TVexaServicos::AtualizarTotalmenteDepreciados(codigoEmpresa,
                                                          ultima.isValid() && ultima > dataFinal ? ultima : dataFinal);
        });
    }
    // Clears the hook when the static object is destroyed, so the callback cannot run after this
    // library's code is gone.
    ~TGanchoContabilizacao() { TnControleContabilizacaoPat::SetAoInserirContabilizacao(nullptr); }
} GGanchoContabilizacao;

// True when the query gives a row.
bool Existe(const QString &sql, const QVariantList &valores)
{
    // Appends the dialect's one-row limit to the query, so the database can stop at the first
    // match; any row at all makes the result true.
    return !Nutildb::ConsultarSQL(sql + QLatin1Char(' ') + nDMConexao().Dialeto().Limite(1), valores).Linhas.isEmpty();
}

// The asset's write-offs, transfers and merges.
std::vector<TMovimentoBem> MovimentosDoBem(qint64 codigoBem)
{
    // Write-offs, transfers and merges are tagged 0, 1 and 2 in one union. Merges carry operation
    // 0 and match the asset on either side of the merge.
    static const QString sql = QStringLiteral(
        "select 0 as TIPO, B.CODIGOCONTROLEBAIXA as OPERACAO, B.DATABAIXA as DATA "
        "from PATBAIXABEMCONTACONTABIL B join PATBEMCONTACONTABIL A "
        "on A.CODIGOBEMCONTACONTABIL = B.CODIGOBEMCONTACONTABIL where A.CODIGOBEM = :BEM "
        "union all "
        "select 1, T.CODIGOCONTROLETRANSF, T.DATATRANSF "
        "from PATTRANSFBEMCONTACONTABIL T join PATBEMCONTACONTABIL A "
        "on A.CODIGOBEMCONTACONTABIL = T.CODIGOBEMCONTACONTABIL where A.CODIGOBEM = :BEM "
        "union all "
        "select 2, 0, G.DATAAGLUTINACAO from PATAGLUTINACAO G "
        "where G.CODIGOBEM = :BEM or G.CODIGOBEMAGLUTINADO = :BEM");
    std::vector<TMovimentoBem> movimentos;
    for (const QVariantList &l : Nutildb::ConsultarSQL(sql, {codigoBem}).Linhas) {
        TMovimentoBem m;
        const qint64 tipo = Inteiro(l[0]);
        // Any tag other than 0 or 1 maps to Aglutinacao.
        m.Tipo = tipo == 0 ? TMovimentoBem::Baixa : tipo == 1 ? TMovimentoBem::Transferencia : TMovimentoBem::Aglutinacao;
        m.CodigoOperacao = Inteiro(l[1]);
        m.Data = Data(l[2]);
        movimentos.push_back(m);
    }
    return movimentos;
}

} // namespace

// ---- Charges ----------------------------------------------------------------------

void TVexaServicos::RegerarEncargos(qint64 codigoBem, const QDate &data)
{
    // A new regenerator per call, so its prepared statements, buffers and company settings last
    // only for this call.
    TVexaRegeradorEncargos regerador;
    regerador.Regerar(codigoBem, data);
}

void TVexaServicos::RegerarEncargos(const std::vector<qint64> &bens, const QDate &data,
                                    const std::function<void(qint64 codigoBem)> &aoIniciarBem)
{
    TVexaRegeradorEncargos regerador;
    regerador.Regerar(bens, data, aoIniciarBem);
}

void TVexaServicos::AtualizarDataFinalCFGs(qint64 codigoBem)
{
    TnDMConexao &c = nDMConexao();
    // The block ends the query result and the update command before Commit runs.
    TnTransacao t(&c);
    {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("select CODIGOCFGBEM, TIPODEPRECIACAO, TIPOCONFIGURACAO, DATAINICIAL, DATAFINAL "
                           "from PATCFGBEM where CODIGOBEM = :BEM order by DATAINICIAL, CODIGOCFGBEM"),
            QVariantList{codigoBem});
        std::vector<TConfiguracaoEncargo> cfgs;
        const auto leitor = VexaLeituraEncargos::MapaConfiguracao().Ligar(r);
        for (const QVariantList &l : r.Linhas)
            cfgs.push_back(leitor.Ler(l));
        // Keeps each configuration's end date from before CalcularDatasFinais, which rewrites
        // DataFinal in place. Only rows whose date changed get an update: with three
        // configurations where only the second moves, one statement runs.
        std::vector<QDate> antes;
        for (const auto &cfg : cfgs)
            antes.push_back(cfg.DataFinal);
        VexaEncargos::CalcularDatasFinais(cfgs);
        SqlExecucao::TComando atualizar(
            c, QStringLiteral("update PATCFGBEM set DATAFINAL = :DATAFINAL where CODIGOCFGBEM = :CFG"));
        // Types are declared in the order the values are bound: the end date first, then the
        // configuration code.
        atualizar.DeclararTipos({TTipoValorSQL::Data, TTipoValorSQL::Inteiro});
        for (size_t i = 0; i < cfgs.size(); ++i)
            if (cfgs[i].DataFinal != antes[i])
                atualizar.Executar({cfgs[i].DataFinal, cfgs[i].CodigoCfgBem});
    }
    t.Commit();
}

void TVexaServicos::AtualizarValorSocietarioAlocacoes(qint64 codigoBem, double valor)
{
    TnDMConexao &c = nDMConexao();
    TnTransacao t(&c);
    {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("select CODIGOBEMCONTACONTABIL, VALOR from PATBEMCONTACONTABIL "
                           "where CODIGOBEM = :BEM and DATAFINAL is null order by CODIGOBEMCONTACONTABIL"),
            QVariantList{codigoBem});
        const int n = int(r.Linhas.size());
        // With no open allocation (DATAFINAL null) there is nothing to split; the transaction is
        // still committed before returning.
        if (n == 0) {
            t.Commit();
            return;
        }
        // partes starts zero-filled with one slot per row. Ratear fills it from valor, using each
        // open allocation's current VALOR as its weight.
        std::vector<double> pesos, partes(size_t(n), 0.0);
        for (const QVariantList &l : r.Linhas)
            pesos.push_back(Numero(l[1]));
        VexaEncargos::Ratear(valor, pesos.data(), n, partes.data());
        SqlExecucao::TComando atualizar(
            c, QStringLiteral("update PATBEMCONTACONTABIL set VALORSOCIETARIO = :VALOR "
                              "where CODIGOBEMCONTACONTABIL = :ALOCACAO"));
        // Row i receives partes[i], and the order stays that of CODIGOBEMCONTACONTABIL from the
        // query.
        for (int i = 0; i < n; ++i)
            atualizar.Executar({partes[size_t(i)], Inteiro(r.Linhas[i][0])});
    }
    t.Commit();
}

double TVexaServicos::ValorAlocadoBem(qint64 codigoBem, int codigoEmpresa, const QDate &dia)
{
    const QString soma = QStringLiteral("select coalesce(sum(A.VALOR), 0) from PATBEMCONTACONTABIL A "
                                        "where A.CODIGOBEM = :BEM and A.CODIGOEMPRESA = :EMPRESA and ");
    QVariantMap valores{{QStringLiteral("BEM"), codigoBem}, {QStringLiteral("EMPRESA"), qint64(codigoEmpresa)}};
    // With no valid day, the sum covers only the allocations still open.
    if (!dia.isValid())
        return Numero(Nutildb::ConsultarSQL(soma + QStringLiteral("A.DATAFINAL is null"), valores).Linhas.value(0).value(0));
    const QDate primeira = Nutildb::ConsultarSQL(QStringLiteral("select min(DATAINICIAL) from PATBEMCONTACONTABIL "
                                                                "where CODIGOBEM = :BEM and CODIGOEMPRESA = :EMPRESA"),
                                                 valores)
                               .Linhas.value(0)
                               .value(0)
                               .toDate();
    // A day before the asset's first allocation in the company is moved to that first start. An
    // early day then counts the allocations as they began instead of finding none. With no
    // allocation, primeira is null and dia is kept.
    const QDate noDia = primeira.isValid() && dia < primeira ? primeira : dia;
    // In force on the day: held at the end of the day before.
    valores.insert(QStringLiteral("VESPERA"), noDia.addDays(-1));
    valores.insert(QStringLiteral("DIA"), noDia);
    return Numero(Nutildb::ConsultarSQL(soma + VexaAlocacaoMantida::Sql(QStringLiteral("A"), QStringLiteral(":VESPERA"),
                                                                        QStringLiteral(":DIA")),
                                        valores)
                      .Linhas.value(0)
                      .value(0));
}

// Builds the configuration in memory from the arguments, with nothing read from the database.
// TipoConfiguracao is always 1.
IConfiguracao TVexaServicos::PegarObjetoConfiguracaoFake(int tipoDepreciacao, qint64 codigoBem,
                                                         double percentualEncargo, qint64 contaCtbEncargo,
                                                         int vidaUtil, double valorSocietario, double valorResidual,
                                                         double producaoTotalUnidades,
                                                         double producaoMensalUnidades, const QDate &dataAquisicao,
                                                         const QDate &dataInicial, const QDate &dataFinal)
{
    IConfiguracao r;
    r.CodigoBem = codigoBem;
    r.ContaCtbEncargo = contaCtbEncargo;
    r.DataAquisicao = dataAquisicao;
    TConfiguracaoEncargo &c = r.Configuracao;
    c.TipoDepreciacao = tipoDepreciacao;
    c.TipoConfiguracao = 1;
    c.PercentualEncargo = percentualEncargo;
    c.VidaUtil = vidaUtil;
    c.ValorSocietario = valorSocietario;
    c.ValorResidual = valorResidual;
    c.ProducaoTotalUnidades = producaoTotalUnidades;
    c.ProducaoMensalUnidades = producaoMensalUnidades;
    c.DataInicial = dataInicial;
    c.DataFinal = dataFinal;
    return r;
}

double TVexaServicos::PegarEncargoAcumuladoParaConfiguracao(const IConfiguracao &cfg, const QDate &data)
{
    double valorBem = 0;
    // With no PATBEM row the charge is computed on a value of 0 with control 1.
    int controle = 1;
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select VALOR, CODIGOEMPRESA from PATBEM where CODIGOBEM = :BEM"), QVariantList{cfg.CodigoBem});
    if (!r.Linhas.isEmpty()) {
        valorBem = Numero(r.Linhas.first()[0]);
        TnUtilCFGPat cfgPat;   // the shared instance stays on the user's company
        cfgPat.SetCodigoEmpresa(int(Inteiro(r.Linhas.first()[1])));
        // Only a company setting of 2 gives control 2; every other value falls back to 1.
        controle = cfgPat.ControleEncargo() == 2 ? 2 : 1;
    }
    TVexaMotorEncargos motor;
    // The engine's accumulated charge up to data, rounded to two decimals.
    return Nutil::RoundValor(
        motor.EncargoAcumuladoAte(cfg.Configuracao, cfg.DataAquisicao, valorBem, controle, data), 2);
}

void TVexaServicos::VerificarHorizonteConfiguracao(const IConfiguracao &cfg)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select VALOR, NUMEROBEM, ADICAO from PATBEM where CODIGOBEM = :BEM"), QVariantList{cfg.CodigoBem});
    // Asks the engine whether the schedule would run past its horizon on the asset's value (0 when
    // the asset is missing); otherwise nothing is raised.
    const double valorBem = r.Linhas.isEmpty() ? 0 : Numero(r.Linhas.first()[0]);
    if (!VexaEncargos::PassaDoHorizonte(cfg.Configuracao, valorBem))
        return;
    const int livro = LivroDe(cfg.Configuracao.TipoDepreciacao, cfg.Configuracao.TipoConfiguracao);
    // A missing asset is named by its code; a found one by its number and addition.
    const QString bem = r.Linhas.isEmpty() ? QString::number(cfg.CodigoBem)
                                           : QStringLiteral("%1 (adição %2)")
                                                 .arg(Inteiro(r.Linhas.first()[1]))
                                                 .arg(Inteiro(r.Linhas.first()[2]));
    throw ErroServico(QStringLiteral("O cronograma de depreciação do bem %1 no livro %2 passaria do limite de 1.200 "
                                     "meses (100 anos) sem chegar à base: revise a taxa, a vida útil ou a produção "
                                     "mensal.")
                          .arg(bem, VexaEncargos::NomeLivro(livro)));
}

// Company-wide update through a fresh regenerator, in its own bracket.
void TVexaServicos::AtualizarTotalmenteDepreciados(int codigoEmpresa, const QDate &data)
{
    TVexaRegeradorEncargos regerador;
    regerador.AtualizarTotalmenteDepreciadosEmpresa(codigoEmpresa, data);
}

void TVexaServicos::AtualizarTotalmenteDepreciadosBem(qint64 codigoBem, const QDate &data)
{
    TVexaRegeradorEncargos regerador;
    regerador.AtualizarTotalmenteDepreciados(codigoBem, data);
}

// ---- Predicates -----------------------------------------------------------------

QString TVexaServicos::IdentificacaoBem(qint64 codigoBem)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select NUMEROBEM, ADICAO, DESCRISAO from PATBEM where CODIGOBEM = :BEM"), {codigoBem});
    // The number, addition and trimmed description are appended only when the asset exists;
    // otherwise only the code is returned.
    QString texto = QStringLiteral("Bem: código %1").arg(codigoBem);
    if (r.Linhas.isEmpty())
        return texto;
    const QVariantList &l = r.Linhas.first();
    return texto + QStringLiteral(", número %1, adição %2 - %3")
                       .arg(VexaLeituraEncargos::Inteiro(l.at(0)))
                       .arg(VexaLeituraEncargos::Inteiro(l.at(1)))
                       .arg(l.at(2).toString().trimmed());
}

void TVexaServicos::VerificaSeBemPertenceEmpresa(qint64 codigoBem, int codigoEmpresa)
{
    if (!Existe(QStringLiteral("select 1 from PATBEM where CODIGOBEM = :BEM and CODIGOEMPRESA = :EMPRESA"),
                {codigoBem, qint64(codigoEmpresa)}))
        throw ErroServico(QStringLiteral("O bem informado não pertence à empresa informada!"));
}

bool TVexaServicos::NaoPossuiBensCadastrados(int codigoEmpresa)
{
    return !Existe(QStringLiteral("select 1 from PATBEM where CODIGOEMPRESA = :EMPRESA"), {qint64(codigoEmpresa)});
}

bool TVexaServicos::BemAglutinado(qint64 codigoBem)
{
    return Existe(QStringLiteral("select 1 from PATAGLUTINACAO where CODIGOBEM = :BEM"), {codigoBem});
}

bool TVexaServicos::BemOriginadoAglutinacao(qint64 codigoBem)
{
    // Either the PATBEM flag or a row in PATAGLUTINACAO naming the asset as the merged one is
    // enough; the second query runs only when the first finds nothing.
    return Existe(QStringLiteral("select 1 from PATBEM where CODIGOBEM = :BEM and BEMAGLUTINADO = '1'"), {codigoBem})
        || Existe(QStringLiteral("select 1 from PATAGLUTINACAO where CODIGOBEMAGLUTINADO = :BEM"), {codigoBem});
}

bool TVexaServicos::BemPossuiTransferencia(qint64 codigoBem)
{
    return Existe(QStringLiteral("select 1 from PATTRANSFBEMCONTACONTABIL T join PATBEMCONTACONTABIL A "
                                 "on A.CODIGOBEMCONTACONTABIL = T.CODIGOBEMCONTACONTABIL where A.CODIGOBEM = :BEM"),
                  {codigoBem});
}

bool TVexaServicos::PossuiConfiguracaoFiscal(qint64 codigoBem)
{
    return Existe(QStringLiteral("select 1 from PATCFGBEM where CODIGOBEM = :BEM and TIPODEPRECIACAO = 1"),
                  {codigoBem});
}

// Reads all of the asset's movements with the union above and leaves the date comparison to
// VexaRegrasMovimento.
bool TVexaServicos::PossuiMovimentoAposData(qint64 codigoBem, const QDate &data, qint64 codigoControleOperacao)
{
    return VexaRegrasMovimento::PossuiMovimentoAposData(MovimentosDoBem(codigoBem), data, codigoControleOperacao);
}

bool TVexaServicos::EhUltimaOperacaoDoDia(qint64 codigoBem, qint64 codigoControleOperacao)
{
    return VexaRegrasMovimento::EhUltimaOperacaoDoDia(MovimentosDoBem(codigoBem), codigoControleOperacao);
}

// ---- Quotas -------------------------------------------------------------------------

double TVexaServicos::CalcularQuotaMensalFiscal(double valor, double percentualAnual)
{
    // A non-positive annual rate gives 0. Otherwise the annual percent is spread over twelve
    // months: 12000 at 10 gives 12000 × 10 / 1200 = 100.00.
    if (percentualAnual <= 0)
        return 0;
    return Nutil::RoundValor(valor * percentualAnual / 1200, 2);
}

double TVexaServicos::CalcularQuotaMensalLinhaReta(double valor, int vidaUtilMeses)
{
    if (vidaUtilMeses <= 0)
        return 0;
    // Rounded to two decimals: 1000 over 3 months gives 333.33. A life of zero or fewer months
    // gives 0, so there is no division by zero.
    return Nutil::RoundValor(valor / vidaUtilMeses, 2);
}
