#include "VexaDPRelacGeralBem_U.h"

#include "EnParam.h"
#include "Nutil.h"
#include "Nutilinclusao.h"
#include "TnAcaoMenu.h"
#include "TnDeclaracaoProcesso.h"
#include "TnDMConexao.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "VexaAlocacaoMantida.h"
#include "VexaEncargosAlocacao.h"
#include "VexaRelacGeralBemLinhas.h"
#include "VexaValorLivroAlocacao.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <memory>

VEXA_REGISTRAR_CLASSE_ABSTRATA(TVexaDPRelacGeralBem);

namespace {

// The select list of the main statement; the reader takes the columns in this
// order (enum Coluna).
enum Coluna {
    cCodigoBem, cQuantidade, cDataAquisicao, cValAquisicao, cNumeroBem, cAdicao, cDescricao, cChapeira,
    cDataGarantia, cSituacao, cDataSituacao, cCodigoFamilia, cDescricaoFamilia, cNumeroNF, cEspecieNF, cSerieNF,
    cDataLcto, cValorContabil, cCodigoConta, cCodigoEstab, cClassifConta, cDescrConta, cAlocacao,
    cPercentualEncargo, cDataInicialCfg, cTipoDepreciacao, cVidaUtil, cProducaoTotalUnidades, cUnidadeMedida,
    cCodigoPessoa, cNomePessoa, cInscrFederal, cDocumento, cInicioAlocacao, cFimAlocacao, cIncorporacao,
    cCodigoCfg, cCentroCusto, cLocalFisico, cContaCtb, cContaCtbRel, cClassifContaRel, cDescrContaRel
};

template <class T>
std::optional<T> Opcional(const TLeitorSQL &l, int coluna, T valor)
{
    return l.Nulo(coluna) ? std::nullopt : std::optional<T>(valor);
}

bool Inteiro(const QString &texto, qint64 &valor)
{
    bool ok = false;
    valor = texto.trimmed().toLongLong(&ok);
    return ok;
}

bool DataValida(const QDate &d)
{
    return d.isValid() && !Nutil::EhDataZero(d);
}

} // namespace

// The key of an allocation's charges: asset, branch, ledger account, cost
// centre and location (0: none).
using TChaveEncargo = std::array<qint64, 5>;

// A row of the run's main statement with what decides, pass by pass, whether
// it is listed: the allocation holding the asset at the end of the pass's last
// day (VexaAlocacaoMantida: one a transfer of that day created, not the one it
// left), the asset incorporated and not written off by then, and the book's
// configuration in force then (VexaValorLivroAlocacao::Vigencias).
struct TLinhaLida {
    TRelacGeralLinha Linha;
    QDate InicioAlocacao, FimAlocacao, Incorporacao;
    // The row's configuration and the dates it is in force (null: open), if ever.
    qint64 CodigoCfg = 0;
    QDate DesdeCfg, AteCfg;
    bool CfgVigora = false;
    bool SituacaoAtiva = false;
    TChaveEncargo Chave{};
    // Where the allocation's charges stand (TEncargosDoPeriodo::Indice).
    int IndiceEncargo = -1;
    // The allocation's value in the book before any write-off (its part of the
    // configuration's value outside the fiscal book), and its partial write-offs
    // by date (null: none): each pass lists what remains at its end.
    double ValorLivro = 0;
    const std::vector<std::pair<QDate, double>> *Baixas = nullptr;

    // The value left at the pass end after the partial write-offs up to it (a
    // fiscal write-off takes its value, one of another book its share of the
    // allocation's value).
    double ValorRestante(const QDate &fim, bool fiscal) const
    {
        if (!Baixas)
            return ValorLivro;
        double baixado = 0;
        for (const auto &[data, valor] : *Baixas)
            if (data <= fim)
                baixado += valor;
        return Nutil::RoundValor(ValorLivro - (fiscal ? baixado : ValorLivro * baixado), 2);
    }

    bool EmVigor(const QDate &fim) const
    {
        const QDate &baixa = Linha.DataSituacao;
        return VexaAlocacaoMantida::Mantida(InicioAlocacao, FimAlocacao, fim) && Incorporacao.isValid() && Incorporacao <= fim
               && (SituacaoAtiva || (baixa.isValid() && baixa > fim)) && CfgVigora
               && VexaValorLivroAlocacao::EmVigor(DesdeCfg, AteCfg, fim);
    }
};

// The charges of the run's passes, each counted on its day
// (VexaAlocacaoMantida::DiaDoEncargo) with its sign in the balance
// (VexaValorLivroAlocacao::SinalEncargo), as the ledgers count them, and given to
// the allocations whose they are (VexaEncargosAlocacao): the balance of each
// place (TChaveEncargo) of the run's rows at a pass's end to the allocations
// holding it then, the charges of the month of a pass's period to the
// allocations held at its end that took them or continue one that did. They
// are read once, up to the run's end: those of days before the run into the
// places' balances, the others into their pass's, which each pass adds as it
// comes (Avancar). Sums are kept to the cent, as the charges are. The run's
// allocations are numbered in order (Indice), so that the passes and the lines
// reach their sums with no search.
class TEncargosDoPeriodo {
public:
    TEncargosDoPeriodo(const TVexaDPRelacGeralBem &lista, const QList<QPair<QDate, QDate>> &passos,
                       const std::deque<TLinhaLida> &lidas)
        : FRepartidor(QVariantMap{{QStringLiteral("E"), lista.CodigoEmpresa()}}, passos.last().second),
          FPassos(passos)
    {
        FChaves.reserve(lidas.size());
        FAlocacoes.reserve(lidas.size());
        for (const TLinhaLida &l : lidas) {
            FChaves.push_back(l.Chave);
            FAlocacoes.push_back(l.Linha.CodigoAlocacao);
        }
        const auto ordenar = [](auto &v) {
            std::sort(v.begin(), v.end());
            v.erase(std::unique(v.begin(), v.end()), v.end());
        };
        ordenar(FChaves);
        ordenar(FAlocacoes);
        FSaldoBruto.resize(FChaves.size());
        FAcumulado.resize(FAlocacoes.size());
        FDosPassos.assign(size_t(passos.size()), {});
        const QDate &fim = passos.last().second;
        const QVariantMap valores{{QStringLiteral("pCodigoEmpresa"), lista.CodigoEmpresa()},
                                  {QStringLiteral("pDiaAposFim"), fim.addDays(1)}};
        std::vector<VexaEncargosAlocacao::TParte> partes;
        for (TLeitorSQL l(lista.GetSQLEncargos(), valores); l.Proxima();) {
            const int tipo = int(l.Inteiro(5));
            const QDate dia = VexaAlocacaoMantida::DiaDoEncargo(tipo, l.Data(7));
            if (dia > fim)
                continue;
            const TChaveEncargo chave = Chave(l);
            const double valor = VexaValorLivroAlocacao::SinalEncargo(tipo) * l.Real(8);
            const auto passo = std::lower_bound(passos.cbegin(), passos.cend(), dia,
                                                [](const QPair<QDate, QDate> &p, const QDate &d) { return p.second < d; });
            const int lugar = LugarDe(chave);
            if (dia < passo->first) {
                if (lugar >= 0)
                    FSaldoBruto[size_t(lugar)] += valor;
                continue;
            }
            TSomasDoPasso &somas = FDosPassos[size_t(passo - passos.cbegin())];
            if (somas.Saldo.empty()) {
                somas.Saldo.resize(FChaves.size());
                somas.Periodo.resize(FAlocacoes.size());
            }
            if (lugar >= 0)
                somas.Saldo[size_t(lugar)] += valor;
            // A monthly charge begun in the pass enters the period charge of its allocations.
            if (tipo == 1 && l.Data(6) >= passo->first) {
                FRepartidor.DoPeriodo(chave, l.Data(7), valor, passo->second, partes);
                for (const VexaEncargosAlocacao::TParte &p : partes) {
                    const int alocacao = Indice(p.Alocacao);
                    if (alocacao >= 0)
                        somas.Periodo[size_t(alocacao)] += p.Valor;
                }
            }
        }
    }

    // The place of an allocation's charges among the run's (-1: not one of them).
    int Indice(qint64 alocacao) const
    {
        const auto it = std::lower_bound(FAlocacoes.begin(), FAlocacoes.end(), alocacao);
        return it == FAlocacoes.end() || *it != alocacao ? -1 : int(it - FAlocacoes.begin());
    }

    // Moves to the pass (in order, from the first): its charges are added and
    // each place's balance is shared among the allocations holding it at its end.
    void Avancar(int passo)
    {
        TSomasDoPasso somas = std::move(FDosPassos[size_t(passo)]);
        for (size_t i = 0; i < somas.Saldo.size(); ++i)
            FSaldoBruto[i] += somas.Saldo[i];
        const QDate &fim = FPassos[passo].second;
        FAcumulado.assign(FAlocacoes.size(), 0.0);
        std::vector<VexaEncargosAlocacao::TParte> partes;
        for (size_t i = 0; i < FChaves.size(); ++i) {
            FRepartidor.Saldo(FChaves[i], Nutil::RoundValor(FSaldoBruto[i], 2), fim, partes);
            for (const VexaEncargosAlocacao::TParte &p : partes) {
                const int alocacao = Indice(p.Alocacao);
                if (alocacao >= 0)
                    FAcumulado[size_t(alocacao)] = p.Valor;
            }
        }
        FPeriodo.assign(FAlocacoes.size(), 0.0);
        for (size_t i = 0; i < somas.Periodo.size(); ++i)
            FPeriodo[i] = Nutil::RoundValor(somas.Periodo[i], 2);
    }
    const TRelacGeralEncargos &Acumulado() const { return FAcumulado; }
    const TRelacGeralEncargos &Periodo() const { return FPeriodo; }

private:
    // A pass's sums (empty: none): the balances it adds by place and its period's
    // charges by allocation.
    struct TSomasDoPasso {
        std::vector<double> Saldo, Periodo;
    };
    VexaEncargosAlocacao::TRepartidor FRepartidor;
    QList<QPair<QDate, QDate>> FPassos;
    // The rows' places and allocations in order; each one's place is its position.
    std::vector<TChaveEncargo> FChaves;
    std::vector<qint64> FAlocacoes;
    // The places' balances as read and added; by allocation the balances' parts
    // at the pass end and the pass's period charges, to the cent; each pass's to come.
    std::vector<double> FSaldoBruto;
    TRelacGeralEncargos FAcumulado, FPeriodo;
    std::vector<TSomasDoPasso> FDosPassos;
    // The place last found.
    size_t FUltimo = 0;

    // The key of a charge row (its first five columns).
    static TChaveEncargo Chave(const TLeitorSQL &l)
    {
        return {l.Inteiro(0), l.Inteiro(1), l.Inteiro(2), l.Inteiro(3), l.Inteiro(4)};
    }

    // The place of a key; -1 when no row has it. The charges mostly come in
    // key order: the place after the last one found is tried first.
    int LugarDe(const TChaveEncargo &chave)
    {
        if (FChaves.empty())
            return -1;
        if (FUltimo + 1 < FChaves.size() && FChaves[FUltimo + 1] == chave)
            return int(++FUltimo);
        if (FChaves[FUltimo] != chave) {
            const auto it = std::lower_bound(FChaves.begin(), FChaves.end(), chave);
            if (it == FChaves.end() || *it != chave)
                return -1;
            FUltimo = size_t(it - FChaves.begin());
        }
        return int(FUltimo);
    }
};

TnDeclaracaoProcesso TVexaDPRelacGeralBem::Declaracao(const TPainel &p, TParams &v)
{
    const auto data = [](const char *caption, QDate *membro, const QString &invalido = QString()) {
        return Nparametros::Data(membro, {.Caption = QString::fromUtf8(caption), .Invalido = invalido});
    };
    const auto multipla = [](const QString &dicionario, QString *membro, bool requerido = false) {
        return Nparametros::Selecao(membro, {.Requerido = requerido, .Dicionario = dicionario});
    };
    const QHash<QString, TnParametro> todos = {
        {QStringLiteral("pFormaDeprec"),
         Nparametros::Escolha(&v.pFormaDeprec, {.Caption = QStringLiteral("Forma de Depreciação"),
                                                .Requerido = true,
                                                .Lista = QStringLiteral("Fiscal=0;Societário=1;Valor Justo=2;"),
                                                .Padrao = QStringLiteral("0")})},
        {QStringLiteral("pCodigoLocal"), multipla(p.DicionarioLocal, &v.pCodigoLocal, p.LocalRequerido)},
        {QStringLiteral("pContaContabil"), multipla(QStringLiteral("CONTACTB"), &v.pContaContabil)},
        {QStringLiteral("pDataAquisicaoFinal"), data("Data Aquisicao Final", &v.pDataAquisicaoFinal)},
        {QStringLiteral("pDataAquisicaoInicial"), data("Data Aquisicao Inicial", &v.pDataAquisicaoInicial)},
        {QStringLiteral("pDataFinal"),
         data("Data Final", &v.pDataFinal, QStringLiteral("Valor inválido para Data Final"))},
        {QStringLiteral("pDataInicial"),
         data("Data Inicial", &v.pDataInicial, QStringLiteral("Valor inválido para Data Inicial"))},
        {QStringLiteral("pModelo"),
         Nparametros::Escolha(&v.pModelo, {.Caption = QStringLiteral("Modelo"),
                                           .Requerido = true,
                                           .Lista = QStringLiteral("Analítico=0;Sintético=1;"),
                                           .Padrao = p.PadraoModelo})},
        {QStringLiteral("pTotalizaBensSemAdicao"),
         Nparametros::SimNao({},
                             {.Caption = QStringLiteral("Totaliza bens sem adição"), .Padrao = QStringLiteral("1")})},
        {QStringLiteral("pCodigoEstab"), multipla(QStringLiteral("CODIGOESTAB"), &v.pCodigoEstab)},
        {QStringLiteral("pCodigoEmpresa"), Nparametros::Empresa(&v.pCodigoEmpresa)},
        {QStringLiteral("pRelacionarContaCtb"),
         Nparametros::SimNao(&v.pRelacionarContaCtb, {.Caption = QStringLiteral("Relacionar Conta Contábil"),
                                                      .Requerido = p.RelacionarRequerido,
                                                      .Padrao = p.PadraoRelacionar})},
        {QStringLiteral("pListarMesAMes"),
         p.MesAMesSimNao ? Nparametros::SimNao(&v.pListarMesAMes, {}) : Nparametros::Texto(&v.pListarMesAMes, {})},
        {QStringLiteral("pCodigoBem"), Nparametros::Texto(&v.pCodigoBem, {})},
    };
    TnDeclaracaoProcesso d{.Caption = p.Caption,
                           .Acoes = {{.Categoria = QStringLiteral("Relatórios"), .Caption = p.Caption,
                                      .Ordem = p.OrdemMenu, .Direito = false}}};
    for (const QString &alias : p.Ordem) {
        TnParametro item = todos.value(alias);
        item.Alias = alias;
        d.Parametros << item;
    }
    return d;
}

TVexaDPRelacGeralBem::TVexaDPRelacGeralBem(const TPainel &painel, QObject *parent)
    : TnDMPowerParam(Declaracao(painel, FParams), parent), nClientDataSet(new TnClientDataSet(this))
{
    // A report: its run writes nothing (the runner gives it a read transaction).
    Opcoes.insert(QStringLiteral("SomenteLeitura"), true);
    nClientDataSet->setObjectName(QStringLiteral("nClientDataSet"));
    VexaRelacGeralBem::CriarCampos(nClientDataSet);
    for (const QString &alias : painel.Ocultos)
        Param(alias)->SetVisible(false);
}

TVexaDPRelacGeralBem::~TVexaDPRelacGeralBem() = default;

void TVexaDPRelacGeralBem::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    if (!Inteiro(FParams.pCodigoEmpresa, ACodigoEmpresa))
        throw EnParam(QStringLiteral("pCodigoEmpresa"), QStringLiteral("Codigo de Empresa inválido"));
    if (!DataValida(FParams.pDataInicial))
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("Valor inválido para Data Inicial"));
    if (!DataValida(FParams.pDataFinal))
        throw EnParam(QStringLiteral("pDataFinal"), QStringLiteral("Valor inválido para Data Final"));
    if (FParams.pDataInicial > FParams.pDataFinal)
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("A data inicial deve ser menor que a final"));
    // 0 analytic, 1 synthetic, as the panel's captions say.
    qint64 modelo = 0;
    if (!Inteiro(FParams.pModelo, modelo) || (modelo != 0 && modelo != 1))
        throw EnParam(QStringLiteral("pModelo"), QStringLiteral("Modelo de impressão inválido"));
    FAnalitico = modelo == 0;
    qint64 forma = 0;
    if (!Inteiro(FParams.pFormaDeprec, forma))
        throw EnParam(QStringLiteral("pFormaDeprec"), QStringLiteral("Forma de depreciação inválida"));
    AFormaDeprec = forma == 2 ? 1 : int(forma);
    FTipoConfiguracao = forma == 2 ? 2 : 1;
    FRelacionarContaCtb = Nutil::StrToFloatDef(FParams.pRelacionarContaCtb.trimmed(), 0) != 0;
    FListarMesAMes = Nutil::StrToFloatDef(FParams.pListarMesAMes.trimmed(), 0) != 0;
    AMultiEstab = Nutil::StrToIntDef(FParams.pCodigoEstab.trimmed(), 0) == 0;
    FiltroCodigoEstab = Nutilinclusao::FilterInterval(QStringLiteral("ALO.CODIGOESTAB"), FParams.pCodigoEstab.trimmed());
    FiltroCodigoLocal =
        Nutilinclusao::FilterInterval(QStringLiteral("ALO.") + GetCampoCodigoLocal(), FParams.pCodigoLocal.trimmed());
    FiltroContaContabil = FRelacionarContaCtb ? Nutilinclusao::FilterInterval(QStringLiteral("CTAREL.CONTACTB"),
                                                                               FParams.pContaContabil.trimmed())
                                              : QString();
    FiltroCodigoBem = Nutilinclusao::FilterInterval(QStringLiteral("P.CODIGOBEM"), FParams.pCodigoBem.trimmed());
}

QString TVexaDPRelacGeralBem::GetSQLDados() const
{
    const QString codigo = GetCampoCodigoLocal();
    const QString bemNaoAglutinado =
        QStringLiteral("((coalesce(P.BEMAGLUTINADO, '0') = '0') or (P.BEMAGLUTINADO is null))");
    QString sql =
        QStringLiteral("select P.CODIGOBEM , P.QUANTIDADE , P.DATAAQUISICAO , ALO.VALOR , P.NUMEROBEM , P.ADICAO , "
                       "P.DESCRISAO as DESCRICAO , P.NUMEROCHAPEIRA as CHAPEIRA , P.DATAGARANTIA , P.SITUACAO , P.DATASITUACAO , GF.CODIGOGRUPO as CODIGOFAMILIA , "
                       "GF.DESCRICAO as DESCRICAOFAMILIA , DOCCOMPRA.NUMERONF , DOCCOMPRA.ESPECIENF , "
                       "DOCCOMPRA.SERIENF , DOCCOMPRA.DATALCTO , DOCVENDA.VALORCONTABIL , ALO.")
        + codigo + QStringLiteral(" as CODIGOCONTA , ALO.CODIGOESTAB , PE.") + GetClassifConta()
        + QStringLiteral(" as CLASSIFCONTA , PE.") + GetDescrConta()
        + QStringLiteral(" as DESCRCONTA , ALO.CODIGOBEMCONTACONTABIL , CFG.PERCENTUALENCARGO , CFG.DATAINICIAL , "
                         "CFG.TIPODEPRECIACAO , CFG.VIDAUTIL , CFG.PRODUCAOTOTALUNIDADES , CFG.UNIDADEMEDIDA , "
                         "PA.CODIGOPESSOA , PA.NOMEPESSOA , PA.INSCRFEDERAL , PDC.CODIGODOCUMENTOFISCAL , "
                         "ALO.DATAINICIAL as INICIOALOCACAO , ALO.DATAFINAL as FIMALOCACAO , P.DATAINCORPORACAO , "
                         "CFG.CODIGOCFGBEM , ALO.CODIGOCENTROCUSTO , ALO.CODIGOLOCALFISICO , ALO.CONTACTB");
    if (FRelacionarContaCtb)
        sql += QStringLiteral(" , CTAREL.CONTACTB as CONTACTBREL , CTAREL.CLASSIFCONTA as CLASSIFCONTAREL , "
                              "CTAREL.DESCRCONTA as DESCRCONTAREL");
    // Every allocation holding the asset at the end of some pass, with each of
    // the book's configurations (VexaValorLivroAlocacao::CondicaoEncargos: in the
    // other books the fiscal ones only of the assets that hold their fiscal
    // figures there): each pass keeps those that hold at its end (TLinhaLida).
    sql += QStringLiteral(" from patbem P  left join PATGRUPO GF  on GF.CODIGOGRUPO = P.CODIGOGRUPO "
                          " join PATBEMCONTACONTABIL ALO on ALO.CODIGOBEM = P.CODIGOBEM and ")
           + VexaAlocacaoMantida::Sql(QStringLiteral("ALO"), QStringLiteral(":pPrimeiroFim"),
                                      QStringLiteral(":pDiaSeguinte"))
           + QStringLiteral(" join ")
           + GetTabelaConta() + QStringLiteral(" PE on PE.CODIGOEMPRESA = P.CODIGOEMPRESA and PE.") + codigo
           + QStringLiteral(" = ALO.") + codigo
           + QStringLiteral(" join PATCFGBEM CFG on CFG.CODIGOBEM = ALO.CODIGOBEM ")
           + VexaValorLivroAlocacao::CondicaoEncargos(QStringLiteral("CFG."), AFormaDeprec == 0,
                                                      QStringLiteral(":pCodigoEmpresa"), FTipoConfiguracao);
    if (FRelacionarContaCtb)
        sql += QStringLiteral("JOIN PLANOESPEC CTAREL ON CTAREL.CODIGOEMPRESA = ALO.CODIGOEMPRESA AND "
                              "CTAREL.CONTACTB = ALO.CONTACTB ");
    sql += QStringLiteral(" left join PATBEMDOCUMENTOFISCAL PDC on PDC.CODIGOBEM = P.CODIGOBEM and "
                          "PDC.TIPODOCUMENTO = 0 and ")
           + bemNaoAglutinado
           + QStringLiteral(" left join lctodocumentofiscal DOCCOMPRA on DOCCOMPRA.CODIGODOCUMENTOFISCAL = "
                            "PDC.CODIGODOCUMENTOFISCAL left join PESSOA PA on PA.CODIGOPESSOA = DOCCOMPRA.CODIGOPESSOA "
                            " left join PATBEMDOCUMENTOFISCAL PD on PD.CODIGOBEM = P.CODIGOBEM and PD.TIPODOCUMENTO = 1 "
                            "and ")
           + bemNaoAglutinado
           + QStringLiteral(" and not exists (select 1 from PATBEMDOCUMENTOFISCAL PD2 where PD2.CODIGOBEM = PD.CODIGOBEM "
                            "and PD2.TIPODOCUMENTO = 1 and PD2.CODIGODOCUMENTOFISCAL < PD.CODIGODOCUMENTOFISCAL) "
                            "left join lctodocumentofiscal DOCVENDA on DOCVENDA.CODIGODOCUMENTOFISCAL = "
                            "PD.CODIGODOCUMENTOFISCAL");
    // SQLite gets the assets by code from a sub-select, so that it reads them, and
    // each one's allocations, configurations and documents, in code order (through
    // the incorporation date's index the reads jump across every table);
    // PostgreSQL joins by hashing, where the sub-select only adds work.
    const bool porCodigo = !nDMConexao().Dialeto().EhPostgreSQL();
    const QString B = porCodigo ? QStringLiteral("X") : QStringLiteral("P");
    sql += (porCodigo ? QStringLiteral(" where P.CODIGOBEM in (select X.CODIGOBEM from PATBEM X where ")
                      : QStringLiteral(" where "))
           + QStringLiteral("%1.CODIGOEMPRESA = :pCodigoEmpresa and %1.DATAINCORPORACAO <= :pDataFinal and "
                            "(%1.SITUACAO in (0,4,5,6) or %1.DATASITUACAO > :pPrimeiroFim)")
                 .arg(B);
    const bool aquisicaoInicial = DataValida(FParams.pDataAquisicaoInicial);
    const bool aquisicaoFinal = DataValida(FParams.pDataAquisicaoFinal);
    if (aquisicaoInicial && aquisicaoFinal)
        sql += QStringLiteral(" and %1.DATAINCORPORACAO between :pAquisicaoInicial and :pAquisicaoFinal").arg(B);
    else if (aquisicaoInicial)
        sql += QStringLiteral(" and %1.DATAINCORPORACAO >= :pAquisicaoInicial").arg(B);
    else if (aquisicaoFinal)
        sql += QStringLiteral(" and %1.DATAINCORPORACAO <= :pAquisicaoFinal").arg(B);
    if (porCodigo)
        sql += QLatin1Char(')');
    sql += QLatin1Char(' ') + FiltroCodigoEstab + FiltroContaContabil + FiltroCodigoBem;
    return sql + FiltroCodigoLocal;
}

QString TVexaDPRelacGeralBem::GetSQLEncargos() const
{
    return QStringLiteral("select E.CODIGOBEM, E.CODIGOESTAB, E.CONTACTB, coalesce(E.CODIGOCENTROCUSTO, 0), "
                          "coalesce(E.CODIGOLOCALFISICO, 0), E.TIPOENCARGO, E.DATAINICIAL, E.DATAFINAL, E.VALOR from "
                          "PATENCCONTACONTABIL E where E.CODIGOBEM in (select CODIGOBEM from PATBEM where "
                          "CODIGOEMPRESA = :pCodigoEmpresa) and E.DATAFINAL <= :pDiaAposFim")
           + VexaValorLivroAlocacao::CondicaoEncargos(QStringLiteral("E."), AFormaDeprec == 0,
                                                      QStringLiteral(":pCodigoEmpresa"), FTipoConfiguracao);
}

void TVexaDPRelacGeralBem::Executar()
{
    nClientDataSet->EmptyDataSet();
    TnDMPowerParam::Executar();
    TRelacGeralOpcoes opcoes;
    opcoes.Analitico = FAnalitico;
    opcoes.RelacionarContaCtb = FRelacionarContaCtb;
    opcoes.MultiEstab = AMultiEstab;
    opcoes.DescAlocacao = GetDescAlocacao();
    opcoes.DataInicial = FParams.pDataInicial;
    opcoes.DataFinal = FParams.pDataFinal;
    QHash<int, QString> apelidos;
    for (TLeitorSQL l(QStringLiteral("select CODIGOESTAB , APELIDOESTAB from ESTAB where CODIGOEMPRESA = :E"),
                      {ACodigoEmpresa});
         l.Proxima();)
        apelidos.insert(int(l.Inteiro(0)), l.Texto(1));
    opcoes.ApelidoEstab = [&apelidos](int estab) { return apelidos.value(estab); };

    // Month by month, or one pass over the whole period.
    QList<QPair<QDate, QDate>> passos;
    for (QDate fim; fim != FParams.pDataFinal;) {
        const QDate inicio = fim.isValid() ? fim.addDays(1) : FParams.pDataInicial;
        fim = FListarMesAMes ? std::min(Nutil::EndOfTheMonth(inicio), FParams.pDataFinal) : FParams.pDataFinal;
        passos.append({inicio, fim});
    }
    // Rows of no positive acquisition value are never listed (LerLinhas keeps
    // none); the others in the lines' order, which no pass changes, each staying
    // where it was read.
    // The start of each acquisition day, made once per date (each is a
    // local-time conversion), which the lines point to until the end.
    std::unordered_map<qint64, QVariant> iniciosDia;
    std::deque<TLinhaLida> lidas = LerLinhas(passos.first().second, iniciosDia);
    const std::unordered_map<qint64, std::vector<std::pair<QDate, double>>> baixas = LerBaixas();
    for (TLinhaLida &l : lidas) {
        const auto it = baixas.find(l.Linha.CodigoAlocacao);
        if (it != baixas.end())
            l.Baixas = &it->second;
    }
    // The accumulated charges before the run; each pass's are read as it comes.
    std::optional<TEncargosDoPeriodo> encargos;
    if (!lidas.empty())
        encargos.emplace(*this, passos, lidas);
    std::vector<TLinhaLida *> ordem;
    ordem.reserve(lidas.size());
    for (TLinhaLida &l : lidas)
        ordem.push_back(&l);
    std::stable_sort(ordem.begin(), ordem.end(), [this](const TLinhaLida *a, const TLinhaLida *b) {
        return VexaRelacGeralBem::Antes(a->Linha, b->Linha, FRelacionarContaCtb);
    });
    // The rows go to one block in the lines' order, and their own texts to one
    // block of characters in the same order, which the rows' texts point into:
    // every pass walks rows and texts from start to end, where it jumped across
    // them as they were read (and copied no text's counted reference).
    const auto proprios = [](TLinhaLida &l) {
        return std::array{&l.Linha.Descricao, &l.Linha.NumeroChapeira, &l.Linha.EspecieNF, &l.Linha.SerieNF,
                          &l.Linha.UnidadeMedida};
    };
    qsizetype caracteres = 0;
    for (TLinhaLida *l : ordem)
        for (const QString *t : proprios(*l))
            caracteres += t->size();
    const std::unique_ptr<QChar[]> textos(new QChar[size_t(caracteres)]);
    QChar *livre = textos.get();
    std::vector<TLinhaLida> emOrdem;
    emOrdem.reserve(ordem.size());
    for (TLinhaLida *&l : ordem) {
        l = &emOrdem.emplace_back(std::move(*l));
        for (QString *t : proprios(*l))
            if (!t->isEmpty()) {
                std::copy(t->cbegin(), t->cend(), livre);
                *t = QString::fromRawData(livre, t->size());
                livre += t->size();
            }
    }
    lidas.clear();
    QHash<qint64, int> alocacoes;
    for (TLinhaLida *l : ordem) {
        l->Linha.Alocacao = alocacoes.value(l->Linha.CodigoAlocacao, -1);
        if (l->Linha.Alocacao < 0) {
            l->Linha.Alocacao = int(alocacoes.size());
            alocacoes.insert(l->Linha.CodigoAlocacao, l->Linha.Alocacao);
        }
        l->IndiceEncargo = encargos->Indice(l->Linha.CodigoAlocacao);
    }
    // The lines go into the dataset as they are made; a failed run leaves it empty.
    nClientDataSet->IniciarCarga();
    try {
        if (encargos)
            for (int i = 0; i < passos.size(); ++i)
                GerarPasso(i, passos, ordem, *encargos, opcoes);
    } catch (...) {
        nClientDataSet->EmptyDataSet();
        throw;
    }
    nClientDataSet->FinalizarCarga();
}

std::deque<TLinhaLida> TVexaDPRelacGeralBem::LerLinhas(const QDate &primeiroFim,
                                                      std::unordered_map<qint64, QVariant> &iniciosDia) const
{
    QVariantMap dados{{QStringLiteral("pCodigoEmpresa"), ACodigoEmpresa},
                      {QStringLiteral("pDataFinal"), FParams.pDataFinal},
                      {QStringLiteral("pPrimeiroFim"), primeiroFim},
                      {QStringLiteral("pDiaSeguinte"), FParams.pDataFinal.addDays(1)}};
    if (DataValida(FParams.pDataAquisicaoInicial))
        dados.insert(QStringLiteral("pAquisicaoInicial"), FParams.pDataAquisicaoInicial);
    if (DataValida(FParams.pDataAquisicaoFinal))
        dados.insert(QStringLiteral("pAquisicaoFinal"), FParams.pDataAquisicaoFinal);
    // Outside the fiscal book, each allocation's part of each configuration's value.
    const bool fiscal = AFormaDeprec == 0;
    QHash<QPair<qint64, qint64>, double> partes;
    if (!fiscal)
        for (TLeitorSQL l(QStringLiteral("select R.CODIGOBEMCONTACONTABIL, R.CODIGOCFGBEM, R.VALOR from %1 R")
                              .arg(VexaValorLivroAlocacao::SqlValores(QStringLiteral(":E"), FTipoConfiguracao)),
                          QVariantMap{{QStringLiteral("E"), ACodigoEmpresa}});
             l.Proxima();)
            partes.insert({l.Inteiro(0), l.Inteiro(1)}, l.Real(2));
    // Each asset's configurations of the book (every one is on the rows of each
    // of its allocations), from which the dates each is in force.
    std::vector<std::tuple<qint64, qint64, QDate>> configuracoes;
    std::deque<TLinhaLida> lidas;
    // Texts that hang on a code (the allocation's, the related account's, the
    // group's, the supplier's) are read once per code: the rows share them.
    struct TTextos {
        QString A, B;
    };
    QHash<qint64, TTextos> contas, contasRel, grupos, pessoas;
    for (TLeitorSQL l(GetSQLDados(), dados); l.Proxima();) {
        const auto textos = [&l](QHash<qint64, TTextos> &lidos, qint64 codigo, int a, int b) -> const TTextos & {
            auto it = lidos.constFind(codigo);
            if (it == lidos.cend())
                it = lidos.insert(codigo, {l.Texto(a), b < 0 ? QString() : l.Texto(b)});
            return *it;
        };
        configuracoes.emplace_back(l.Inteiro(cCodigoBem), l.Inteiro(cCodigoCfg), l.Data(cDataInicialCfg));
        // The allocation's value in the book: its own in the fiscal book and for
        // the assets that hold their fiscal figures in another, else its part of
        // the configuration's value.
        const qint64 alocacao = l.Inteiro(cAlocacao);
        const double valAquisicao = fiscal || l.Inteiro(cTipoDepreciacao) == 1
                                        ? l.Real(cValAquisicao)
                                        : partes.value({alocacao, l.Inteiro(cCodigoCfg)});
        if (!(valAquisicao > 0))
            continue;
        TLinhaLida &lida = lidas.emplace_back();
        lida.CodigoCfg = l.Inteiro(cCodigoCfg);
        TRelacGeralLinha &r = lida.Linha;
        r.CodigoBem = l.Inteiro(cCodigoBem);
        r.Quantidade = l.Real(cQuantidade);
        r.DataAquisicao = l.Data(cDataAquisicao);
        if (r.DataAquisicao.isValid()) {
            auto inicio = iniciosDia.find(r.DataAquisicao.toJulianDay());
            if (inicio == iniciosDia.end())
                inicio = iniciosDia.emplace(r.DataAquisicao.toJulianDay(), r.DataAquisicao.startOfDay()).first;
            r.InicioDiaAquisicao = &inicio->second;
        }
        r.ValAquisicao = lida.ValorLivro = valAquisicao;
        r.NumeroBem = l.Inteiro(cNumeroBem);
        r.Adicao = int(l.Inteiro(cAdicao));
        r.Descricao = l.Texto(cDescricao);
        r.NumeroChapeira = l.Texto(cChapeira);
        r.DataGarantia = l.Data(cDataGarantia);
        r.Situacao = int(l.Inteiro(cSituacao));
        r.DataSituacao = l.Data(cDataSituacao);
        r.CodigoFamilia = Opcional(l, cCodigoFamilia, l.Inteiro(cCodigoFamilia));
        if (r.CodigoFamilia)
            r.DescricaoFamilia = textos(grupos, *r.CodigoFamilia, cDescricaoFamilia, -1).A;
        r.NumeroNF = Opcional(l, cNumeroNF, double(l.Inteiro(cNumeroNF)));
        r.EspecieNF = l.Texto(cEspecieNF);
        r.SerieNF = l.Texto(cSerieNF);
        r.DataLcto = l.Data(cDataLcto);
        r.ValorContabil = Opcional(l, cValorContabil, l.Real(cValorContabil));
        r.CodigoConta = l.Inteiro(cCodigoConta);
        r.CodigoEstab = int(l.Inteiro(cCodigoEstab));
        const TTextos &conta = textos(contas, r.CodigoConta, cClassifConta, cDescrConta);
        r.ClassifConta = conta.A;
        r.DescrConta = conta.B;
        r.PercentualEncargo = l.Real(cPercentualEncargo);
        r.TipoDepreciacao = int(l.Inteiro(cTipoDepreciacao));
        r.VidaUtil = int(l.Inteiro(cVidaUtil));
        r.ProducaoTotalUnidades = l.Real(cProducaoTotalUnidades);
        r.UnidadeMedida = l.Texto(cUnidadeMedida);
        r.CodigoPessoa = Opcional(l, cCodigoPessoa, l.Inteiro(cCodigoPessoa));
        if (r.CodigoPessoa) {
            const TTextos &pessoa = textos(pessoas, *r.CodigoPessoa, cNomePessoa, cInscrFederal);
            r.NomePessoa = pessoa.A;
            r.InscrFederal = pessoa.B;
        }
        r.Documento = l.Inteiro(cDocumento);
        r.CodigoAlocacao = alocacao;
        r.CodigoCentroCusto = Opcional(l, cCentroCusto, l.Inteiro(cCentroCusto));
        r.CodigoLocalFisico = Opcional(l, cLocalFisico, l.Inteiro(cLocalFisico));
        if (FRelacionarContaCtb) {
            r.ContaCtbRel = l.Inteiro(cContaCtbRel);
            const TTextos &contaRel = textos(contasRel, r.ContaCtbRel, cClassifContaRel, cDescrContaRel);
            r.ClassifContaRel = contaRel.A;
            r.DescrContaRel = contaRel.B;
        }
        const int situacao = int(r.Situacao);
        lida.SituacaoAtiva = !l.Nulo(cSituacao) && (situacao == 0 || situacao == 4 || situacao == 5 || situacao == 6);
        lida.InicioAlocacao = l.Data(cInicioAlocacao);
        lida.FimAlocacao = l.Data(cFimAlocacao);
        lida.Incorporacao = l.Data(cIncorporacao);
        lida.Chave = {r.CodigoBem, r.CodigoEstab, l.Inteiro(cContaCtb), r.CodigoCentroCusto.value_or(0),
                      r.CodigoLocalFisico.value_or(0)};
    }
    std::sort(configuracoes.begin(), configuracoes.end());
    configuracoes.erase(std::unique(configuracoes.begin(), configuracoes.end()), configuracoes.end());
    QHash<qint64, VexaValorLivroAlocacao::TVigencia> vigencias;
    vigencias.reserve(qsizetype(configuracoes.size()));
    std::vector<VexaValorLivroAlocacao::TVigencia> doBem;
    for (auto c = configuracoes.cbegin(); c != configuracoes.cend();) {
        doBem.clear();
        const qint64 bem = std::get<0>(*c);
        for (; c != configuracoes.cend() && std::get<0>(*c) == bem; ++c)
            doBem.push_back({.Codigo = std::get<1>(*c), .Inicio = std::get<2>(*c)});
        VexaValorLivroAlocacao::Vigencias(doBem);
        for (const VexaValorLivroAlocacao::TVigencia &v : doBem)
            vigencias.insert(v.Codigo, v);
    }
    for (TLinhaLida &lida : lidas) {
        const VexaValorLivroAlocacao::TVigencia &v = vigencias[lida.CodigoCfg];
        lida.DesdeCfg = v.Desde;
        lida.AteCfg = v.Ate;
        lida.CfgVigora = v.Vigora;
    }
    return lidas;
}

// The partial write-offs up to the run's end of the company's allocations, by
// allocation: in the fiscal book the value written off, in the others the
// share of the allocation's value (VexaValorLivroAlocacao::ParteDe).
std::unordered_map<qint64, std::vector<std::pair<QDate, double>>> TVexaDPRelacGeralBem::LerBaixas() const
{
    std::unordered_map<qint64, std::vector<std::pair<QDate, double>>> baixas;
    const QString parte = AFormaDeprec == 0 ? QStringLiteral("BXA.VALOR")
                                            : VexaValorLivroAlocacao::ParteDe(QStringLiteral("ALO"),
                                                                              QStringLiteral("BXA.VALOR"),
                                                                              QStringLiteral("BXA.QUANTIDADE"));
    for (TLeitorSQL l(QStringLiteral("select ALO.CODIGOBEMCONTACONTABIL, BXA.DATABAIXA, %1 from "
                                     "PATBAIXABEMCONTACONTABIL BXA join PATBEMCONTACONTABIL ALO on "
                                     "ALO.CODIGOBEMCONTACONTABIL = BXA.CODIGOBEMCONTACONTABIL where "
                                     "ALO.CODIGOEMPRESA = :pCodigoEmpresa and BXA.DATABAIXA <= :pDataFinal")
                          .arg(parte),
                      QVariantMap{{QStringLiteral("pCodigoEmpresa"), ACodigoEmpresa},
                                  {QStringLiteral("pDataFinal"), FParams.pDataFinal}});
         l.Proxima();)
        baixas[l.Inteiro(0)].push_back({l.Data(1), l.Real(2)});
    return baixas;
}

void TVexaDPRelacGeralBem::GerarPasso(int passo, const QList<QPair<QDate, QDate>> &passos,
                                      const std::vector<TLinhaLida *> &lidas, TEncargosDoPeriodo &encargos,
                                      const TRelacGeralOpcoes &opcoesRun)
{
    const QDate &fim = passos[passo].second;
    // The charges move on pass by pass, also when a pass lists nothing.
    encargos.Avancar(passo);
    // What partial write-offs left of each allocation at the pass end; one they
    // took whole is listed only for the charges of the pass it keeps
    // (VexaEncargosAlocacao::Listada).
    std::vector<const TRelacGeralLinha *> linhas;
    for (TLinhaLida *l : lidas)
        if (l->EmVigor(fim)) {
            l->Linha.ValAquisicao = l->ValorRestante(fim, AFormaDeprec == 0);
            const double periodo = l->IndiceEncargo < 0 ? 0.0 : encargos.Periodo()[size_t(l->IndiceEncargo)];
            if (VexaEncargosAlocacao::Listada(l->Linha.ValAquisicao > 0, periodo)) {
                l->Linha.Encargo = l->IndiceEncargo;
                linhas.push_back(&l->Linha);
            }
        }
    if (linhas.empty())
        return;
    TRelacGeralOpcoes opcoes = opcoesRun;
    opcoes.FimPasso = fim;
    std::unique_ptr<TnProgresso> progresso = FAnalitico ? TnProgresso::Criar(this) : nullptr;
    if (progresso)
        progresso->MostrarSimples(QStringLiteral("Carregando Dados..."));
    VexaRelacGeralBem::GerarPasso(nClientDataSet, linhas, encargos.Acumulado(), encargos.Periodo(), opcoes,
                                  progresso.get());
}

std::optional<TnRelatorio> TVexaDPRelacGeralBem::Relatorio()
{
    TnRelatorio r = CabecalhoRelatorio();
    r.DataSet = nClientDataSet;
    const bool sintetico = Param(QStringLiteral("pModelo"))->AsString().trimmed() == QLatin1String("1");
    r.Colunas = sintetico ? QStringList{QStringLiteral("DESCRICAO"), QStringLiteral("CODIGOBEM"),
                                        QStringLiteral("VALAQUISICAO"), QStringLiteral("ENCACUMULADO"),
                                        QStringLiteral("ENCPERIODO"), QStringLiteral("VALRESIDUAL")}
                          : QStringList{QStringLiteral("DESCRICAO"), QStringLiteral("NUMEROBEM"),
                                        QStringLiteral("ADICAO"), QStringLiteral("CODIGOBEM"),
                                        QStringLiteral("CODIGOCENTROCUSTO"),
                                        QStringLiteral("CODIGOLOCALFISICO"), QStringLiteral("CHAPEIRA"),
                                        QStringLiteral("DATAAQUISICAO"), QStringLiteral("VALAQUISICAO"),
                                        QStringLiteral("ENCACUMULADO"), QStringLiteral("ENCPERIODO"),
                                        QStringLiteral("VALRESIDUAL"), QStringLiteral("QUOTAMENSAL"),
                                        QStringLiteral("PERCDEPRECIADO"), QStringLiteral("DESCTIPODEPRECIACAO"),
                                        QStringLiteral("VALTIPODEPRECIACAO"), QStringLiteral("NUMERONF"),
                                        QStringLiteral("NOMEPESSOA")};
    r.TipoLinha = [](TnClientDataSet *cds) {
        const int tipo = cds->FieldByName(QStringLiteral("TIPOREGISTRO"))->AsInteger();
        if (tipo <= 2)
            return tlrTitulo;
        if (tipo == 3)
            return cds->FieldByName(QStringLiteral("EhTotalBem"))->AsBoolean() ? tlrTotal : tlrDetalhe;
        return tlrTotal;
    };
    // An asset row is named by its number and addition (the code, which the
    // processes take, beside them); a line of the synthetic model by its text.
    r.ColunasChave = sintetico ? QStringList{QStringLiteral("DESCRICAO")}
                               : QStringList{QStringLiteral("NUMEROBEM"), QStringLiteral("ADICAO")};
    // A total line names no asset: the addition 9999 only marks it, and the
    // number is the last one added.
    r.Texto = [tipoLinha = r.TipoLinha](TnClientDataSet *cds, TnField *f) {
        static const QStringList doBem{QStringLiteral("ADICAO"), QStringLiteral("NUMEROBEM"), QStringLiteral("CODIGOBEM")};
        return tipoLinha(cds) == tlrTotal && doBem.contains(f->FieldName(), Qt::CaseInsensitive) ? QString()
                                                                                                  : f->DisplayText();
    };
    return r;
}
