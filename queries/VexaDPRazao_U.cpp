#include "VexaDPRazao_U.h"

#include "EnParam.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "VexaAlocacaoMantida.h"
#include "VexaRazaoLinhas.h"
#include "VexaValorLivroAlocacao.h"

#include <algorithm>
#include <unordered_map>

VEXA_REGISTRAR_CLASSE_ABSTRATA(TVexaDPRazao);

using VexaRazao::TMapValores;
using VexaRazao::TMontadorRazao;

namespace {

// The columns every statement of values selects, in this order; the balances
// select the opening and closing values in place of the value and the date.
enum Coluna { cCodigoEstab, cCodigoLocal, cDescricao, cClassificacao, cTipoPlano, cValor, cData, cContaCtb,
              cAnterior = cValor, cAtual = cData };

// The assets whose book values a movement statement reads: incorporated, written
// off (partly or not), merged into another and transferred in the period.
const QString BensIncorporados = QStringLiteral(
    "A.CODIGOBEM in (select CODIGOBEM from PATBEM where CODIGOEMPRESA = :E and DATAINCORPORACAO between :DI and :DF)");
const QString BensBaixados = QStringLiteral(
    "A.CODIGOBEM in (select X.CODIGOBEM from PATBAIXABEMCONTACONTABIL B join PATBEMCONTACONTABIL X on "
    "X.CODIGOBEMCONTACONTABIL = B.CODIGOBEMCONTACONTABIL where B.DATABAIXA between :DI and :DF)");
const QString BensAglutinados = QStringLiteral(
    "A.CODIGOBEM in (select CODIGOBEM from PATBEM where CODIGOEMPRESA = :E and SITUACAO = 3 and DATASITUACAO "
    "between :DI and :DF)");
const QString BensTransferidos = QStringLiteral(
    "A.CODIGOBEM in (select X.CODIGOBEM from PATTRANSFBEMCONTACONTABIL T join PATBEMCONTACONTABIL X on "
    "X.CODIGOBEMCONTACONTABIL = T.CODIGOBEMCONTACONTABIL where T.DATATRANSF between :DI and :DF)");

} // namespace

TnDeclaracaoProcesso TVexaDPRazao::Declaracao(TParams &p, const TPainel &painel)
{
    QList<TnParametro> parametros = {
        Nparametros::Empresa(&p.pCodigoEmpresa, {.Caption = painel.CaptionEmpresa,
                                                 .Invalido = QStringLiteral("Valor inválido para Codigo da Empresa")}),
        Nparametros::DataInicial(&p.pDataInicial, {.Dica = QStringLiteral("Informe a data inicial do filtro"),
                                                   .Dicionario = QStringLiteral("DATAINICIAL"),
                                                   .Invalido = QStringLiteral("Valor inválido para Data Inicial")}),
        Nparametros::DataFinal(&p.pDataFinal, {.Dica = painel.DicaDataFinal,
                                               .Dicionario = QStringLiteral("DATAFINAL"),
                                               .Invalido = QStringLiteral("Valor inválido para Data Final")}),
        Nparametros::Filiais(&p.pCodigoEstab),
        Nparametros::Selecao(&p.pParamTabela, {.Alias = QStringLiteral("pParamTabela"),
                                               .Dicionario = painel.DicionarioTabela}),
        Nparametros::Escolha(&p.pTipoEncargo, {.Alias = QStringLiteral("pTipoEncargo"),
                                               .Caption = QStringLiteral("Tipo de Encargo"),
                                               .Requerido = true,
                                               .Lista = QStringLiteral("Fiscal=0;Societario=1;Valor Justo=2;"),
                                               .Padrao = QStringLiteral("0"),
                                               .Dica = painel.DicaTipoEncargo}),
    };
    if (painel.SomenteSaldos)
        parametros << Nparametros::SimNao(&p.pListarSomenteSaldos, {.Alias = QStringLiteral("pListarSomenteSaldos"),
                                                                    .Padrao = QStringLiteral("0"),
                                                                    .Dicionario = QStringLiteral("DicSimNao")});
    else
        parametros << Nparametros::SimNao(&p.pRelacionarConta,
                                          {.Alias = QStringLiteral("pRelacionarConta"),
                                           .Caption = QStringLiteral("Relacionar Conta Contábil"),
                                           .Requerido = true,
                                           .Padrao = QStringLiteral("0")});
    const QList<TnColunaResultado> colunas = {
        {.Nome = QStringLiteral("Data"), .Tipo = ftDate},
        {.Nome = QStringLiteral("Origem"), .Tipo = ftInteger, .Visivel = false},
        {.Nome = QStringLiteral("DescOrigem"), .Tamanho = 100, .Rotulo = QStringLiteral("Origem")},
        {.Nome = QStringLiteral("Operacao"), .Tipo = ftInteger, .Visivel = false},
        {.Nome = QStringLiteral("DescOperacao"), .Tamanho = 200, .Rotulo = QStringLiteral("Operação")},
        {.Nome = QStringLiteral("TipoRegistro"), .Tipo = ftInteger, .Visivel = false},
        {.Nome = QStringLiteral("CodigoLocal"), .Tipo = ftLargeint, .Visivel = false},
        {.Nome = QStringLiteral("DescrLocal"), .Tamanho = 200, .Visivel = false},
        {.Nome = QStringLiteral("CodigoEstab"), .Tipo = ftInteger, .Visivel = false},
        {.Nome = QStringLiteral("ApelidoEstab"), .Tamanho = 50, .Visivel = false},
        {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat, .Formato = QStringLiteral("#,##0.00")},
        {.Nome = QStringLiteral("ContaCtb"), .Tipo = ftLargeint, .Visivel = false},
        {.Nome = QStringLiteral("DescrConta"), .Tamanho = 200, .Visivel = false},
    };
    return {.Caption = painel.Caption,
            .Selecao = QStringLiteral("CodigoEmpresa"),
            .Acoes = {{.Categoria = QStringLiteral("40 Consultas\\30 Razão"), .Caption = painel.Caption,
                       .Ordem = painel.Ordem, .Http = true}},
            .Parametros = parametros,
            .Resultados = {{.Nome = QStringLiteral("nClientDataSet"), .Colunas = colunas}}};
}

TVexaDPRazao::TVexaDPRazao(const TPainel &painel, QObject *parent)
    : TnDMPowerParamGrid(Declaracao(FParams, painel), parent)
{
    if (painel.SomenteSaldos)
        Param(QStringLiteral("pListarSomenteSaldos"))->SetVisible(false);
    nClientDataSet->SetLogChanges(false);
    SetDBGridOrdenar(false);
    nDBGrid.Colunas = {QStringLiteral("Data"), QStringLiteral("DescOrigem"), QStringLiteral("DescOperacao"),
                       QStringLiteral("Valor")};
    SetAutoSizeField(QStringLiteral("DescOperacao"));
    // Titles; the entry's subtitle; balance lines (bold); movements; account details (grey).
    nDBGrid.EstiloLinha = [](TnClientDataSet *d) {
        switch (d->FieldByName(QStringLiteral("TipoRegistro"))->AsInteger()) {
        case VexaRazao::trTitulo: return elTitulo;
        case VexaRazao::trSubTitulo: return elTituloDestacado;
        case VexaRazao::trDetalhe: return elDetalhe;
        default: {
            const int operacao = d->FieldByName(QStringLiteral("Operacao"))->AsInteger();
            return operacao == VexaRazao::opSaldoAnterior || operacao == VexaRazao::opSaldoAtual ? elTotal : elNormal;
        }
        }
    };
}

TVexaDPRazao::~TVexaDPRazao() = default;

QString TVexaDPRazao::TituloRelatorio() const
{
    QString titulo = TnDMPowerParamGrid::TituloRelatorio();
    if (titulo.startsWith(QLatin1String("Gerar ")))
        titulo = titulo.mid(6);
    return titulo;
}

std::optional<TnRelatorio> TVexaDPRazao::Relatorio()
{
    TnRelatorio r = CabecalhoRelatorio();
    r.DataSet = nClientDataSet;
    r.Colunas = nDBGrid.Colunas;
    r.TipoLinha = [](TnClientDataSet *d) {
        switch (d->FieldByName(QStringLiteral("TipoRegistro"))->AsInteger()) {
        case VexaRazao::trTitulo: return tlrTitulo;
        case VexaRazao::trSubTitulo: return tlrSubTitulo;
        case VexaRazao::trDetalhe: return tlrDetalhe;
        default: return tlrMestre;
        }
    };
    return r;
}

void TVexaDPRazao::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    if (FParams.pDataInicial > FParams.pDataFinal)
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("A data inicial deve ser menor que a final"));
    FTipoDepreciacao = FParams.pTipoEncargo == VexaRazaoConsts::tdFiscal ? VexaRazaoConsts::tdFiscal : VexaRazaoConsts::tdSocietario;
    FTipoConfiguracao = FParams.pTipoEncargo == VexaRazaoConsts::tdValorJusto ? 2 : 1;
    FCodigoEstab = FParams.pCodigoEstab.trimmed();
    FParamTabela = FParams.pParamTabela.trimmed();
    // Refuses a selection that does not parse before any statement runs.
    FiltroEstab(QStringLiteral("ALO"));
    FiltroParamTabelaParaAlias(QStringLiteral("ALO"));
}

// ---- Statements -------------------------------------------------------------------------

QString TVexaDPRazao::Livro() const
{
    return FTipoDepreciacao == VexaRazaoConsts::tdFiscal ? QStringLiteral("= 1") : QStringLiteral("<> 1");
}

QString TVexaDPRazao::FiltroEstab(const QString &alias) const
{
    return Nutilinclusao::FilterInterval(alias + QStringLiteral(".CODIGOESTAB"), FCodigoEstab);
}

QString TVexaDPRazao::FiltroParamTabelaParaAlias(const QString &alias) const
{
    return Nutilinclusao::FilterInterval(alias + QLatin1Char('.') + GetCodigoLocal(), FParamTabela);
}

QString TVexaDPRazao::PegarJoinPlano(const QString &alias) const
{
    return QStringLiteral(" join %1 PLA on PLA.CODIGOEMPRESA = %2.CODIGOEMPRESA and PLA.%3 = %2.%3 ")
        .arg(GetTabelaPlano(), alias, GetCodigoLocal());
}

QString TVexaDPRazao::PegarCamposPlano() const
{
    return QStringLiteral("PLA.%1 as DESCRICAO, PLA.%2 as CLASSIFICACAO, PLA.%3 as TIPOPLANO")
        .arg(GetCampoDescricaoPlano(), GetCampoClassificacaoPlano(), GetCampoTipoPlano());
}

// The asset's configuration of the book with the lowest code: one with no lower
// code of the book beside it (an anti-join, which both engines estimate well; an
// equality with a correlated minimum left PostgreSQL expecting one row and
// joining the write-offs in a nested loop).
QString TVexaDPRazao::PrimeiraCfg(const QString &alias) const
{
    return QStringLiteral(" join PATCFGBEM CF on CF.CODIGOBEM = %1.CODIGOBEM and CF.TIPODEPRECIACAO %2 and "
                          "CF.TIPOCONFIGURACAO = %3 and not exists (select 1 from PATCFGBEM M where M.CODIGOBEM = "
                          "CF.CODIGOBEM and M.TIPODEPRECIACAO %2 and M.TIPOCONFIGURACAO = %3 and M.CODIGOCFGBEM < "
                          "CF.CODIGOCFGBEM) ")
        .arg(alias, Livro())
        .arg(FTipoConfiguracao);
}

// The join that values an allocation ALO in the book on `data` (SQL text; more
// than one date: on any of them): in the fiscal book its own value, for the
// assets with a fiscal configuration; in the others its part of the value of
// the book's configuration in force on that date (the asset's value shared
// among its allocations, so that an asset with several allocations counts
// once), read for the assets that `bens` (a condition on A.CODIGOBEM; empty:
// all) selects.
QString TVexaDPRazao::JoinLivro(const QStringList &datas, const QString &bens) const
{
    if (FTipoDepreciacao == VexaRazaoConsts::tdFiscal)
        return PrimeiraCfg(QStringLiteral("ALO"));
    QStringList vigencias;
    for (const QString &data : datas)
        vigencias << QLatin1Char('(') + VexaValorLivroAlocacao::EmVigor(QStringLiteral("RAT"), data) + QLatin1Char(')');
    return QStringLiteral(" join %1 RAT on RAT.CODIGOBEMCONTACONTABIL = ALO.CODIGOBEMCONTACONTABIL and (%2) ")
        .arg(VexaValorLivroAlocacao::SqlValores(QStringLiteral(":E"), FTipoConfiguracao, bens),
             vigencias.join(QStringLiteral(" or ")));
}

// Whether the row of JoinLivro is the value on `data`: always in the fiscal
// book, where the value is the allocation's own.
QString TVexaDPRazao::LivroEmVigor(const QString &data) const
{
    return FTipoDepreciacao == VexaRazaoConsts::tdFiscal ? QStringLiteral("1 = 1")
                                                          : VexaValorLivroAlocacao::EmVigor(QStringLiteral("RAT"), data);
}

// The book value of the allocation ALO (JoinLivro; another row R of book values).
QString TVexaDPRazao::ValorLivro(const QString &r) const
{
    return FTipoDepreciacao == VexaRazaoConsts::tdFiscal ? QStringLiteral("COALESCE(ALO.VALOR, 0)")
                                                          : QStringLiteral("COALESCE(%1.VALOR, 0)").arg(r);
}

// The part of that value that rows of VALOR v and QUANTIDADE q took from ALO (a
// write-off, what a transfer moved): the rows' value in the fiscal book, the
// same share of the allocation's book value in the others.
QString TVexaDPRazao::ValorLivroDe(const QString &v, const QString &q, const QString &r) const
{
    if (FTipoDepreciacao == VexaRazaoConsts::tdFiscal)
        return QStringLiteral("COALESCE(%1, 0)").arg(v);
    return VexaValorLivroAlocacao::ValorDe(r, QStringLiteral("ALO"), v, q);
}

QVariantMap TVexaDPRazao::Valores() const
{
    return {{QStringLiteral("E"), FParams.pCodigoEmpresa},
            {QStringLiteral("DI"), FParams.pDataInicial},
            {QStringLiteral("DF"), FParams.pDataFinal},
            {QStringLiteral("DA"), FParams.pDataInicial.addDays(-1)},
            {QStringLiteral("DP"), FParams.pDataFinal.addDays(1)}};
}

// The value balances at the end of the day before the start (opening,
// ANTERIOR) and at the end of the last day (closing, ATUAL), in one reading: the
// allocations held at the end of that day of the assets incorporated and not
// written off by then, less what partial write-offs up to then took of them;
// each sum NULL when no allocation of the group was in it. A transfer ends the
// allocation left on its day and starts the new one the next day: at the end of
// the transfer day the asset is already where it went, whatever the period's
// bounds, so that a period's closing is the next one's opening.
QString TVexaDPRazao::GetSQLSaldos() const
{
    const QString L = GetCodigoLocal();
    const auto mantida = [](const char *dia, const char *seguinte) {
        return QStringLiteral("PB.DATAINCORPORACAO <= %1 and (PB.SITUACAO not in (1, 2, 3, 7) or PB.DATASITUACAO > "
                              "%1) and %2")
            .arg(QLatin1String(dia),
                 VexaAlocacaoMantida::Sql(QStringLiteral("ALO"), QLatin1String(dia), QLatin1String(seguinte)));
    };
    const QString anterior = mantida(":DA", ":DI");
    const QString atual = mantida(":DF", ":DP");
    const auto baixas = [](const char *alias, const char *data) {
        return QStringLiteral(" left join (select CODIGOBEMCONTACONTABIL, SUM(VALOR) as VALOR, SUM(QUANTIDADE) as "
                              "QUANTIDADE from PATBAIXABEMCONTACONTABIL where DATABAIXA <= %2 group by "
                              "CODIGOBEMCONTACONTABIL) %1 on %1.CODIGOBEMCONTACONTABIL = ALO.CODIGOBEMCONTACONTABIL ")
            .arg(QLatin1String(alias), QLatin1String(data));
    };
    const auto saldo = [&](const QString &condicao, const char *baixa, const char *dia) {
        return QStringLiteral("SUM(case when %1 and %4 then %2 - %3 end)")
            .arg(condicao, ValorLivro(),
                 ValorLivroDe(QLatin1String(baixa) + QStringLiteral(".VALOR"),
                              QLatin1String(baixa) + QStringLiteral(".QUANTIDADE")),
                 LivroEmVigor(QLatin1String(dia)));
    };
    return QStringLiteral("select ALO.CODIGOESTAB, ALO.%1 as CODIGOLOCAL, %2, %3 as ANTERIOR, %4 as ATUAL, "
                          "ALO.CONTACTB from PATBEMCONTACONTABIL ALO join PATBEM PB on ALO.CODIGOBEM = PB.CODIGOBEM ")
               .arg(L, PegarCamposPlano(), saldo(anterior, "BXA", ":DA"), saldo(atual, "BXF", ":DF"))
        + PegarJoinPlano(QStringLiteral("ALO")) + JoinLivro({QStringLiteral(":DA"), QStringLiteral(":DF")})
        + baixas("BXA", ":DA") + baixas("BXF", ":DF")
        + QStringLiteral(" where ALO.CODIGOEMPRESA = :E and PB.DATAINCORPORACAO <= :DF ")
        + FiltroEstab(QStringLiteral("ALO")) + FiltroParamTabelaParaAlias(QStringLiteral("ALO"))
        + QStringLiteral(" and ((%1) or (%2)) ").arg(anterior, atual)
        // Grouped by the entry first: SQLite then reads the company's allocations
        // through its index by company and entry, each entry's in the order they
        // were written, close to asset order for the asset and configuration reads
        // (through the index by branch and start date they came scattered). The
        // order of the groups changes nothing: the run gathers them by key.
        + QStringLiteral(" group by ALO.%1, ALO.CODIGOESTAB, PLA.%2, PLA.%3, PLA.%4, ALO.CONTACTB")
              .arg(L, GetCampoDescricaoPlano(), GetCampoClassificacaoPlano(), GetCampoTipoPlano());
}

// Acquisitions: the allocations starting on the acquisition date of the assets
// incorporated in the period, dated with the acquisition date.
QString TVexaDPRazao::GetSQLAcrescimos() const
{
    const QString L = GetCodigoLocal();
    return QStringLiteral("select ALO.CODIGOESTAB, ALO.%1 as CODIGOLOCAL, %2, SUM(%3) as VALOR, PB.DATAAQUISICAO as DATA, "
                          "ALO.CONTACTB from PATBEMCONTACONTABIL ALO join PATBEM PB on ALO.CODIGOBEM = PB.CODIGOBEM "
                          "and ALO.DATAINICIAL = PB.DATAAQUISICAO ")
               .arg(L, PegarCamposPlano(), ValorLivro())
        + PegarJoinPlano(QStringLiteral("ALO")) + JoinLivro({QStringLiteral("PB.DATAINCORPORACAO")}, BensIncorporados)
        + QStringLiteral(" where ALO.CODIGOEMPRESA = :E and PB.DATAINCORPORACAO >= :DI and PB.DATAINCORPORACAO <= :DF ")
        + FiltroEstab(QStringLiteral("ALO")) + FiltroParamTabelaParaAlias(QStringLiteral("ALO"))
        // By the entry first, as the balances.
        + QStringLiteral(" group by ALO.%1, ALO.CODIGOESTAB, PB.DATAAQUISICAO, PLA.%2, PLA.%3, PLA.%4, ALO.CONTACTB")
              .arg(L, GetCampoDescricaoPlano(), GetCampoClassificacaoPlano(), GetCampoTipoPlano());
}

// Write-offs of the period, each valued by what it wrote off in the book.
QString TVexaDPRazao::GetSQLBaixas() const
{
    const QString L = GetCodigoLocal();
    return QStringLiteral("select ALO.CODIGOESTAB, ALO.%1 as CODIGOLOCAL, %2, SUM(%3) as VALOR, BXA.DATABAIXA as DATA, "
                          "ALO.CONTACTB from PATBAIXABEMCONTACONTABIL BXA join PATBEMCONTACONTABIL ALO on "
                          "ALO.CODIGOBEMCONTACONTABIL = BXA.CODIGOBEMCONTACONTABIL ")
               .arg(L, PegarCamposPlano(), ValorLivroDe(QStringLiteral("BXA.VALOR"), QStringLiteral("BXA.QUANTIDADE")))
        + PegarJoinPlano(QStringLiteral("ALO")) + JoinLivro({QStringLiteral("BXA.DATABAIXA")}, BensBaixados)
        // The unary plus keeps SQLite from reading every allocation of the company
        // through its index: the period's write-offs, found by date, are few.
        + QStringLiteral(" where +ALO.CODIGOEMPRESA = :E ") + FiltroEstab(QStringLiteral("ALO"))
        + FiltroParamTabelaParaAlias(QStringLiteral("ALO"))
        + QStringLiteral(" and BXA.DATABAIXA between :DI and :DF "
                         "group by ALO.CODIGOESTAB, ALO.%1, BXA.DATABAIXA, PLA.%2, PLA.%3, PLA.%4, ALO.CONTACTB")
              .arg(L, GetCampoDescricaoPlano(), GetCampoClassificacaoPlano(), GetCampoTipoPlano());
}

// Assets merged into another in the period: each leaves with what its
// allocation in force on the merge date still held (the merged asset comes in
// as an acquisition), so that the balances they leave add up.
QString TVexaDPRazao::GetSQLBaixasAglutinacao() const
{
    const QString L = GetCodigoLocal();
    const QString baixado = QStringLiteral("(select SUM(B.%1) from PATBAIXABEMCONTACONTABIL B where "
                                           "B.CODIGOBEMCONTACONTABIL = ALO.CODIGOBEMCONTACONTABIL and "
                                           "B.DATABAIXA <= PB.DATASITUACAO)");
    return QStringLiteral("select ALO.CODIGOESTAB, ALO.%1 as CODIGOLOCAL, %2, SUM(%3 - %4) as VALOR, "
                          "PB.DATASITUACAO as DATA, ALO.CONTACTB from PATBEMCONTACONTABIL ALO join PATBEM PB on "
                          "ALO.CODIGOBEM = PB.CODIGOBEM ")
               .arg(L, PegarCamposPlano(), ValorLivro(),
                    ValorLivroDe(baixado.arg(QStringLiteral("VALOR")), baixado.arg(QStringLiteral("QUANTIDADE"))))
        + PegarJoinPlano(QStringLiteral("ALO")) + JoinLivro({QStringLiteral("PB.DATASITUACAO")}, BensAglutinados)
        + QStringLiteral(" where ALO.CODIGOEMPRESA = :E and PB.SITUACAO = 3 and PB.DATASITUACAO between :DI and :DF "
                         "and PB.DATAINCORPORACAO <= PB.DATASITUACAO and ALO.DATAINICIAL <= PB.DATASITUACAO and "
                         "(ALO.DATAFINAL is null or ALO.DATAFINAL >= PB.DATASITUACAO) ")
        + FiltroEstab(QStringLiteral("ALO")) + FiltroParamTabelaParaAlias(QStringLiteral("ALO"))
        // By the entry first, as the balances.
        + QStringLiteral(" group by ALO.%1, ALO.CODIGOESTAB, PB.DATASITUACAO, PLA.%2, PLA.%3, PLA.%4, ALO.CONTACTB")
              .arg(L, GetCampoDescricaoPlano(), GetCampoClassificacaoPlano(), GetCampoTipoPlano());
}

// Transfers out: the allocation left (ALO) when the one the transfer created
// (DEST) is in another branch or entry, valued by what the transfer moved (what
// partial write-offs left of the allocation).
QString TVexaDPRazao::GetSQLTransfSaidas() const
{
    const QString L = GetCodigoLocal();
    return QStringLiteral("select ALO.CODIGOESTAB, ALO.%1 as CODIGOLOCAL, %2, SUM(%3) as VALOR, TRA.DATATRANSF as DATA, "
                          "ALO.CONTACTB from PATTRANSFBEMCONTACONTABIL TRA join PATBEMCONTACONTABIL ALO on "
                          "ALO.CODIGOBEMCONTACONTABIL = TRA.CODIGOBEMCONTACONTABIL join PATBEMCONTACONTABIL DEST on "
                          "TRA.CODIGOBEMCONTACONTABIL = DEST.CODIGOORIGEM ")
               .arg(L, PegarCamposPlano(), ValorLivroDe(QStringLiteral("TRA.VALOR"), QStringLiteral("TRA.QUANTIDADE")))
        + PegarJoinPlano(QStringLiteral("ALO")) + JoinLivro({QStringLiteral("TRA.DATATRANSF")}, BensTransferidos)
        + QStringLiteral(" where TRA.CODIGOEMPRESA = :E ") + FiltroEstab(QStringLiteral("ALO"))
        + FiltroParamTabelaParaAlias(QStringLiteral("ALO"))
        + QStringLiteral(" and TRA.DATATRANSF between :DI and :DF and (DEST.%1 <> ALO.%1 or DEST.CODIGOESTAB <> "
                         "ALO.CODIGOESTAB) "
                         "group by ALO.CODIGOESTAB, ALO.%1, TRA.DATATRANSF, PLA.%2, PLA.%3, PLA.%4, ALO.CONTACTB")
              .arg(L, GetCampoDescricaoPlano(), GetCampoClassificacaoPlano(), GetCampoTipoPlano());
}

// Transfers in: the allocation created (DEST), valued by what the transfer moved
// of the one left, when the transfer row's entry or the branch differs from it.
QString TVexaDPRazao::GetSQLEntradaTransf() const
{
    const QString L = GetCodigoLocal();
    return QStringLiteral("select DEST.CODIGOESTAB, DEST.%1 as CODIGOLOCAL, %2, SUM(%3) as VALOR, TRA.DATATRANSF as DATA, "
                          "DEST.CONTACTB from PATTRANSFBEMCONTACONTABIL TRA join PATBEMCONTACONTABIL ALO on "
                          "TRA.CODIGOBEMCONTACONTABIL = ALO.CODIGOBEMCONTACONTABIL join PATBEMCONTACONTABIL DEST on "
                          "TRA.CODIGOBEMCONTACONTABIL = DEST.CODIGOORIGEM ")
               .arg(L, PegarCamposPlano(), ValorLivroDe(QStringLiteral("TRA.VALOR"), QStringLiteral("TRA.QUANTIDADE")))
        + PegarJoinPlano(QStringLiteral("DEST")) + JoinLivro({QStringLiteral("TRA.DATATRANSF")}, BensTransferidos)
        + QStringLiteral(" where ALO.CODIGOEMPRESA = :E ") + FiltroEstab(QStringLiteral("DEST"))
        + FiltroParamTabelaParaAlias(QStringLiteral("DEST"))
        + QStringLiteral(" and TRA.DATATRANSF between :DI and :DF and (TRA.%1 <> ALO.%1 or DEST.CODIGOESTAB <> "
                         "ALO.CODIGOESTAB) "
                         "group by DEST.CODIGOESTAB, DEST.%1, TRA.DATATRANSF, PLA.%2, PLA.%3, PLA.%4, DEST.CONTACTB")
              .arg(L, GetCampoDescricaoPlano(), GetCampoClassificacaoPlano(), GetCampoTipoPlano());
}

// Changes of the book's configuration in the period (a revaluation, a later
// configuration): on the day a configuration comes into force, what each
// allocation held at the end of the day before (incorporated, not written off,
// in force; less what partial write-offs took of it) goes from its value in the
// configuration in force that day (RO) to its value in the new one (RN). The
// balances and movements value each day at the configuration in force on it,
// so these lines close the gap between them. None in the fiscal book, valued at
// the allocations' own values.
QString TVexaDPRazao::GetSQLReavaliacoes() const
{
    if (FTipoDepreciacao == VexaRazaoConsts::tdFiscal)
        return QString();
    const QString L = GetCodigoLocal();
    const QString bens = QStringLiteral("A.CODIGOBEM in (select CODIGOBEM from PATCFGBEM where TIPODEPRECIACAO <> 1 and "
                                        "TIPOCONFIGURACAO = %1 and DATAINICIAL between :DI and :DF)")
                             .arg(FTipoConfiguracao);
    const QString valores = VexaValorLivroAlocacao::SqlValores(QStringLiteral(":E"), FTipoConfiguracao, bens);
    const auto baixado = [](const char *coluna) {
        return QStringLiteral("(select SUM(B.%1) from PATBAIXABEMCONTACONTABIL B where B.CODIGOBEMCONTACONTABIL = "
                              "ALO.CODIGOBEMCONTACONTABIL and B.DATABAIXA < RN.DESDE)")
            .arg(QLatin1String(coluna));
    };
    const auto mantido = [&](const QString &r) -> QString {
        return ValorLivro(r) + QStringLiteral(" - ")
               + ValorLivroDe(baixado("VALOR"), baixado("QUANTIDADE"), r);
    };
    return QStringLiteral("select ALO.CODIGOESTAB, ALO.%1 as CODIGOLOCAL, %2, SUM((%3) - (%4)) as VALOR, RN.DESDE as "
                          "DATA, ALO.CONTACTB from PATBEMCONTACONTABIL ALO join PATBEM PB on ALO.CODIGOBEM = "
                          "PB.CODIGOBEM ")
               .arg(L, PegarCamposPlano(), mantido(QStringLiteral("RN")), mantido(QStringLiteral("RO")))
        + PegarJoinPlano(QStringLiteral("ALO"))
        + QStringLiteral(" join %1 RN on RN.CODIGOBEMCONTACONTABIL = ALO.CODIGOBEMCONTACONTABIL and RN.DESDE between "
                         ":DI and :DF join %1 RO on RO.CODIGOBEMCONTACONTABIL = ALO.CODIGOBEMCONTACONTABIL and "
                         "(RO.DESDE is null or RO.DESDE < RN.DESDE) and (RO.ATE is null or RO.ATE >= RN.DESDE) ")
              .arg(valores)
        + QStringLiteral(" where ALO.CODIGOEMPRESA = :E and PB.DATAINCORPORACAO < RN.DESDE and (PB.SITUACAO not in "
                         "(1, 2, 3, 7) or PB.DATASITUACAO >= RN.DESDE) and ALO.DATAINICIAL <= RN.DESDE and "
                         "(ALO.DATAFINAL is null or ALO.DATAFINAL >= RN.DESDE) ")
        + FiltroEstab(QStringLiteral("ALO")) + FiltroParamTabelaParaAlias(QStringLiteral("ALO"))
        + QStringLiteral(" group by ALO.CODIGOESTAB, ALO.%1, RN.DESDE, PLA.%2, PLA.%3, PLA.%4, ALO.CONTACTB")
              .arg(L, GetCampoDescricaoPlano(), GetCampoClassificacaoPlano(), GetCampoTipoPlano());
}

// The book's charges whose period ended by the end date (by the day after it:
// LerEncargos dates a transfer balance on its transfer day), per branch, entry,
// period end, type and account: the run sums them (LerEncargos) and takes from
// that one reading the opening balance (ended before the start), the closing
// balance and the charges of the period. The company is the asset's: nothing
// makes a charge row's own company column match it (the table's module and
// imports write any). The company's assets listed apart let SQLite probe their
// charges in asset order, near each other on disk. PostgreSQL groups the rows
// itself; SQLite would sort them all to group them, so there the rows come one
// by one and only the run sums them. In the other books an asset that holds its
// fiscal figures there (VexaValorLivroAlocacao) brings its fiscal charges.
QString TVexaDPRazao::GetSQLEncargos() const
{
    const bool agrupar = nDMConexao().Dialeto().EhPostgreSQL();
    const QString L = GetCodigoLocal();
    // Whether a transfer's charges (taken from the allocation left, 4; brought to
    // the one created, 5) belong to a transfer that keeps the branch and the
    // entry: the allocation of the row's asset, dimensions and day that the
    // transfer left (4) or created (5).
    const QString mesmaEntrada = QStringLiteral(
        "exists (select 1 from PATTRANSFBEMCONTACONTABIL T join PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = "
        "T.CODIGOBEMCONTACONTABIL join PATBEMCONTACONTABIL N on N.CODIGOORIGEM = A.CODIGOBEMCONTACONTABIL where "
        "A.CODIGOBEM = ENC.CODIGOBEM and N.%1 = A.%1 and N.CODIGOESTAB = A.CODIGOESTAB and %2.CODIGOESTAB = "
        "ENC.CODIGOESTAB and %2.CONTACTB = ENC.CONTACTB and coalesce(%2.CODIGOCENTROCUSTO, 0) = "
        "coalesce(ENC.CODIGOCENTROCUSTO, 0) and coalesce(%2.CODIGOLOCALFISICO, 0) = coalesce(ENC.CODIGOLOCALFISICO, 0) "
        "and %3)");
    const QString interna =
        QStringLiteral("case when ENC.TIPOENCARGO = 4 and %1 then 1 when ENC.TIPOENCARGO = 5 and %2 then 1 else 0 end")
            .arg(mesmaEntrada.arg(L, QStringLiteral("A"), QStringLiteral("T.DATATRANSF = ENC.DATAFINAL")),
                 mesmaEntrada.arg(L, QStringLiteral("N"), QStringLiteral("N.DATAINICIAL = ENC.DATAINICIAL")));
    const QString linhas =
        QStringLiteral("select ENC.CODIGOESTAB, ENC.%1 as CODIGOLOCAL, ENC.DATAFINAL, ENC.CONTACTB, ENC.TIPOENCARGO, "
                       "ENC.VALOR, %2 as INTERNA from PATENCCONTACONTABIL ENC where ENC.CODIGOBEM in (select CODIGOBEM "
                       "from PATBEM where CODIGOEMPRESA = :E) ")
            .arg(L, interna)
        + FiltroEstab(QStringLiteral("ENC")) + FiltroParamTabelaParaAlias(QStringLiteral("ENC"))
        + QStringLiteral(" and ENC.DATAFINAL <= :DP")
        + VexaValorLivroAlocacao::CondicaoEncargos(QStringLiteral("ENC."), FTipoDepreciacao == VexaRazaoConsts::tdFiscal,
                                                   QStringLiteral(":E"), FTipoConfiguracao);
    if (!agrupar)
        return linhas;
    return QStringLiteral("select CODIGOESTAB, CODIGOLOCAL, DATAFINAL, CONTACTB, TIPOENCARGO, SUM(VALOR), INTERNA from (")
           + linhas
           + QStringLiteral(") X group by CODIGOESTAB, CODIGOLOCAL, DATAFINAL, CONTACTB, TIPOENCARGO, INTERNA");
}

// The charge rows summed per period end, branch, entry, type and account, in that
// order, each sum rounded to six places; an entry missing from the dimension's
// table leaves its sums out. The balance a transfer brings to the new allocation
// (type 5), written on the day that allocation starts, counts on the day before,
// the transfer's, with the charges the transfer took from the allocation left
// (type 4): at the end of the transfer day the asset holds its charges where it
// went, also when that day ends the period.
std::vector<TVexaDPRazao::TLinhaLida> TVexaDPRazao::LerEncargos() const
{
    struct TChave {
        qint64 Dia, Estab, Local;
        int Tipo;
        qint64 Conta;
        auto operator<=>(const TChave &) const = default;
    };
    struct THash {
        size_t operator()(const TChave &c) const
        {
            size_t h = std::hash<qint64>()(c.Dia);
            for (qint64 v : {c.Estab, c.Local, qint64(c.Tipo), c.Conta})
                h = h * 1000003u ^ std::hash<qint64>()(v);
            return h;
        }
    };
    // The charges a transfer takes from and brings to the same branch and entry
    // (a move between other dimensions) are no movement of this ledger: they go
    // to one net sum per day and group (Interna), listed only when they do not
    // cancel out, as the type of their sign.
    constexpr int Interna = -1;
    std::unordered_map<TChave, double, THash> somas;
    for (TLeitorSQL l(GetSQLEncargos(), Valores()); l.Proxima();) {
        if (l.Nulo(1))
            continue;
        const int tipo = int(l.Inteiro(4));
        const QDate data = VexaAlocacaoMantida::DiaDoEncargo(tipo, l.Data(2));
        if (data > FParams.pDataFinal)
            continue;
        const bool interna = l.Inteiro(6) != 0;
        somas[{data.toJulianDay(), l.Inteiro(0), l.Inteiro(1), interna ? Interna : tipo, l.Inteiro(3)}] +=
            interna && tipo == 4 ? -l.Real(5) : l.Real(5);
    }
    std::vector<std::pair<TChave, double>> internas;
    for (auto it = somas.begin(); it != somas.end();)
        if (it->first.Tipo == Interna) {
            internas.push_back(*it);
            it = somas.erase(it);
        } else {
            ++it;
        }
    for (auto &[c, valor] : internas)
        if (const double liquido = Nutil::RoundValor(valor, 6); liquido != 0) {
            c.Tipo = liquido > 0 ? 5 : 4;
            somas[c] += qAbs(liquido);
        }
    std::vector<std::pair<TChave, double>> ordenadas(somas.begin(), somas.end());
    std::sort(ordenadas.begin(), ordenadas.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    QHash<qint64, std::pair<QString, QString>> plano;
    for (TLeitorSQL l(QStringLiteral("select %1, %2, %3 from %4 where CODIGOEMPRESA = :E")
                          .arg(GetCodigoLocal(), GetCampoDescricaoPlano(), GetCampoClassificacaoPlano(), GetTabelaPlano()),
                      Valores());
         l.Proxima();)
        plano.insert(l.Inteiro(0), {l.Texto(1), l.Texto(2)});

    std::vector<TLinhaLida> lidas;
    lidas.reserve(ordenadas.size());
    for (const auto &[c, valor] : ordenadas) {
        const auto p = plano.constFind(c.Local);
        if (p == plano.constEnd())
            continue;
        TLinhaLida r;
        r.Valores.CodigoEstab = c.Estab;
        r.Valores.CodigoLocal = c.Local;
        r.Valores.Descricao = p->first;
        r.Valores.Classificacao = p->second;
        r.Valores.Valor = Nutil::RoundValor(valor, 6);
        r.Valores.Data = QDate::fromJulianDay(c.Dia);
        r.Valores.ContaCtb = c.Conta;
        r.TipoEncargo = c.Tipo;
        lidas.push_back(std::move(r));
    }
    return lidas;
}

// ---- Run --------------------------------------------------------------------------------

// The branch, entry and account columns of a value statement's row.
static TMapValores LerChave(const TLeitorSQL &l)
{
    TMapValores v;
    v.CodigoEstab = l.Inteiro(cCodigoEstab);
    v.CodigoLocal = l.Inteiro(cCodigoLocal);
    v.Descricao = l.Texto(cDescricao);
    v.Classificacao = l.Texto(cClassificacao);
    v.ContaCtb = l.Inteiro(cContaCtb);
    return v;
}

std::vector<TVexaDPRazao::TLinhaLida> TVexaDPRazao::Ler(const QString &sql) const
{
    std::vector<TLinhaLida> lidas;
    for (TLeitorSQL l(sql, Valores()); l.Proxima();) {
        TLinhaLida r;
        r.Valores = LerChave(l);
        r.Valores.Valor = l.Real(cValor);
        r.Valores.Data = l.Data(cData);
        lidas.push_back(std::move(r));
    }
    return lidas;
}

void TVexaDPRazao::GerarSaldos(TMontadorRazao &m, const std::vector<TLinhaLida> &encargos) const
{
    // Both value balances of each group, read before the descriptions are looked up.
    std::vector<std::pair<int, TMapValores>> saldos;
    for (TLeitorSQL l(GetSQLSaldos(), Valores()); l.Proxima();)
        for (const auto &[coluna, operacao] : {std::pair{cAnterior, VexaRazao::opSaldoAnterior},
                                               std::pair{cAtual, VexaRazao::opSaldoAtual}})
            if (!l.Nulo(coluna)) {
                TMapValores v = LerChave(l);
                v.Valor = l.Real(coluna);
                saldos.emplace_back(operacao, std::move(v));
            }
    for (const auto &[operacao, v] : saldos)
        m.Saldo(VexaRazaoConsts::toValoresNormais, operacao, v);
    for (const TLinhaLida &r : encargos) {
        TMapValores assinado = r.Valores;
        assinado.Valor *= VexaValorLivroAlocacao::SinalEncargo(r.TipoEncargo);
        if (r.Valores.Data < FParams.pDataInicial)
            m.Saldo(VexaRazaoConsts::toEncargos, VexaRazao::opSaldoAnterior, assinado);
        m.Saldo(VexaRazaoConsts::toEncargos, VexaRazao::opSaldoAtual, assinado);
    }
    m.InserirSaldos();
}

void TVexaDPRazao::GerarValoresNormais(TMontadorRazao &m) const
{
    const std::pair<QString, int> movimentos[] = {{GetSQLAcrescimos(), VexaRazao::opAcrescimo},
                                                  {GetSQLBaixas(), VexaRazao::opBaixa},
                                                  {GetSQLBaixasAglutinacao(), VexaRazao::opBaixa},
                                                  {GetSQLTransfSaidas(), VexaRazao::opSaidaTransf},
                                                  {GetSQLEntradaTransf(), VexaRazao::opEntradaTransf},
                                                  {GetSQLReavaliacoes(), VexaRazao::opReavaliacao}};
    for (const auto &[sql, operacao] : movimentos)
        for (const TLinhaLida &r : sql.isEmpty() ? std::vector<TLinhaLida>() : Ler(sql))
            // A new configuration of the same value moves nothing.
            if (operacao != VexaRazao::opReavaliacao || qAbs(r.Valores.Valor) >= 0.005)
                m.Movimento(VexaRazaoConsts::toValoresNormais, operacao, r.Valores);
}

void TVexaDPRazao::GerarEncargos(TMontadorRazao &m, const std::vector<TLinhaLida> &encargos) const
{
    for (const TLinhaLida &r : encargos)
        if (r.Valores.Data >= FParams.pDataInicial)
            m.Movimento(VexaRazaoConsts::toEncargos, VexaRazao::GetOperacao(r.TipoEncargo), r.Valores);
}

QString TVexaDPRazao::GetApelidoEstab(qint64 estab)
{
    auto it = FApelidos.constFind(estab);
    if (it == FApelidos.constEnd()) {
        QString apelido;
        for (TLeitorSQL l(QStringLiteral("select APELIDOESTAB from ESTAB where CODIGOEMPRESA = :E and CODIGOESTAB = :B"),
                          {FParams.pCodigoEmpresa, estab});
             l.Proxima();)
            apelido = l.Texto(0);
        it = FApelidos.insert(estab, apelido);
    }
    return *it;
}

QString TVexaDPRazao::GetDescricaoConta(qint64 conta)
{
    // The company's chart, read once (the description other modules show).
    if (!FContasLidas) {
        for (TLeitorSQL l(QStringLiteral("select CONTACTB, DESCRCONTA from PLANOESPEC where CODIGOEMPRESA = :E"),
                          {FParams.pCodigoEmpresa});
             l.Proxima();)
            FContas.insert(l.Inteiro(0), l.Texto(1));
        FContasLidas = true;
    }
    return FContas.value(conta);
}

QString TVexaDPRazao::BuscaDadosContaCTB(qint64 conta)
{
    QString classificacao, descricao;
    for (TLeitorSQL l(QStringLiteral("select CLASSIFCONTA, DESCRCONTA from PLANOESPEC where CODIGOEMPRESA = :E and "
                                     "CONTACTB = :C"),
                      {FParams.pCodigoEmpresa, conta});
         l.Proxima();) {
        classificacao = l.Texto(0);
        descricao = l.Texto(1);
    }
    return QStringLiteral("Conta Contábil: %1 - %2 - %3").arg(conta).arg(classificacao, descricao);
}

void TVexaDPRazao::Executar()
{
    TnDMPowerParamGrid::Executar();
    nClientDataSet->EmptyDataSet();
    const bool vandra = Vexasfuncoes_u::EhVandra();
    nClientDataSet->FieldByName(QStringLiteral("Data"))->Visible = !vandra;
    nDBGrid.Colunas = vandra ? QStringList{QStringLiteral("DescOrigem"), QStringLiteral("DescOperacao"),
                                           QStringLiteral("Valor")}
                             : QStringList{QStringLiteral("Data"), QStringLiteral("DescOrigem"),
                                           QStringLiteral("DescOperacao"), QStringLiteral("Valor")};
    std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(this);
    if (progresso)
        progresso->MostrarSimples(QStringLiteral("Carregando Movimento..."));
    FApelidos.clear();
    FContas.clear();
    FContasLidas = false;

    TMontadorRazao m({.DetalharConta = FDetalharConta,
                      .Vandra = vandra,
                      .Web = Nmodos::EhCloud(),
                      .DataAnterior = FParams.pDataInicial.addDays(-1),
                      .DataAtual = FParams.pDataFinal},
                     {.ApelidoEstab = [this](qint64 e) { return GetApelidoEstab(e); },
                      .DescricaoConta = [this](qint64 c) { return GetDescricaoConta(c); },
                      .TextoContaWeb = [this](qint64 c) { return BuscaDadosContaCTB(c); }});
    const std::vector<TLinhaLida> encargos = LerEncargos();
    GerarSaldos(m, encargos);
    if (!FGerarSomenteSaldos) {
        GerarValoresNormais(m);
        GerarEncargos(m, encargos);
    }

    nClientDataSet->DisableControls();
    struct TReabilitar {
        TnClientDataSet *D;
        ~TReabilitar() { D->EnableControls(); }
    } reabilitar{nClientDataSet};
    TnField *fData = nClientDataSet->FieldByName(QStringLiteral("Data"));
    TnField *fOrigem = nClientDataSet->FieldByName(QStringLiteral("Origem"));
    TnField *fDescOrigem = nClientDataSet->FieldByName(QStringLiteral("DescOrigem"));
    TnField *fOperacao = nClientDataSet->FieldByName(QStringLiteral("Operacao"));
    TnField *fDescOperacao = nClientDataSet->FieldByName(QStringLiteral("DescOperacao"));
    TnField *fTipo = nClientDataSet->FieldByName(QStringLiteral("TipoRegistro"));
    TnField *fLocal = nClientDataSet->FieldByName(QStringLiteral("CodigoLocal"));
    TnField *fDescrLocal = nClientDataSet->FieldByName(QStringLiteral("DescrLocal"));
    TnField *fEstab = nClientDataSet->FieldByName(QStringLiteral("CodigoEstab"));
    TnField *fApelido = nClientDataSet->FieldByName(QStringLiteral("ApelidoEstab"));
    TnField *fValor = nClientDataSet->FieldByName(QStringLiteral("Valor"));
    TnField *fConta = nClientDataSet->FieldByName(QStringLiteral("ContaCtb"));
    TnField *fDescrConta = nClientDataSet->FieldByName(QStringLiteral("DescrConta"));
    const auto opcional = [](const auto &v) { return v ? QVariant::fromValue(*v) : QVariant(); };
    for (const VexaRazao::TLinhaRazao &l : m.Linhas()) {
        nClientDataSet->Append();
        fData->SetValue(l.Data.isValid() ? QVariant(l.Data) : QVariant());
        fOrigem->SetAsInteger(l.Origem);
        fDescOrigem->SetAsString(l.DescOrigem);
        fOperacao->SetValue(opcional(l.Operacao));
        fDescOperacao->SetAsString(l.DescOperacao);
        fTipo->SetAsInteger(l.TipoRegistro);
        fLocal->SetAsLargeInt(l.CodigoLocal);
        fDescrLocal->SetAsString(l.DescrLocal);
        fEstab->SetAsInteger(int(l.CodigoEstab));
        fApelido->SetAsString(l.ApelidoEstab);
        fValor->SetValue(opcional(l.Valor));
        fConta->SetValue(opcional(l.ContaCtb));
        fDescrConta->SetAsString(l.DescrConta);
        nClientDataSet->Post();
    }
    nClientDataSet->First();
}
