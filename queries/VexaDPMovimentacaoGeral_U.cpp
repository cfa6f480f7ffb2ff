/*
 * Builds the general movement report of fixed assets for one depreciation book: fiscal, societário
 * or valor justo, per pFormaDeprec. For each company, Gerar calls LerConfiguracoes to fill FBens
 * with each asset's book configuration and texts. LerEncargos then adds the allocations in force,
 * their lines and their charges, splitting charges among allocations that share a place. Then the
 * movements query of GetSQLDados runs; purchases, write-offs and transfers become rows. Each row
 * enters section 1 or 2 by its account filter. Movement rows of one line of allocations are
 * chained, each opening on the previous closing. One row per unmoved place follows. Executar loads
 * the rows into cdsDados, and Relatorio prints them as they are or summed per account in
 * cdsSintetico.
 */
#include "VexaDPMovimentacaoGeral_U.h"

#include "EnParam.h"
#include "Nutil.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnRelatorio.h"
#include "VexaAlocacaoMantida.h"
#include "VexaEncargosAlocacao.h"
#include "VexaValorLivroAlocacao.h"

#include <set>
#include <string_view>
#include <algorithm>
#include <array>
#include <tuple>

VEXA_REGISTRAR_PROCESSO(TVexaDPMovimentacaoGeral);

namespace VexaMovimentacaoGeral
{

namespace
{

// These texts are the ones GetSQLDados writes into the TIPO column, and EhAquisicao and EhBaixa
// compare against them, so a change here must be made in the SQL too.
const QString Compra = QStringLiteral("COMPRA");
const QString TransfDestino = QStringLiteral("TRANSFERÊNCIA DESTINO");
const QString TransfOrigem = QStringLiteral("TRANSFERÊNCIA ORIGEM");

// The write-off types the baixas query's case yields (TIPOBAIXA 2, 3 and 7) plus the origin side
// of a transfer. Any other TIPOBAIXA becomes an empty type, which is neither a write-off nor an
// acquisition, so its row carries no Baixas value.
bool EhBaixa(const QString &tipo)
{
    return tipo == QLatin1String("PERDA") || tipo == QLatin1String("VENDA") || tipo == QStringLiteral("DEVOLUÇÃO")
           || tipo == TransfOrigem;
}

// Every field of TValores passes through this rounding to two decimals. Openings carried from row
// to row therefore build up no fractions of a cent.
double Centavos(double v)
{
    return Nutil::RoundValor(v, 2);
}

// Adds one set of charges into another: the total before the period, plus day by day the three
// per-day maps. Pointers to members let the three maps share one loop.
void Somar(TEncargosBem &soma, const TEncargosBem &e)
{
    soma.Anteriores += e.Anteriores;
    for (TMesesEncargo TEncargosBem::*membro : {&TEncargosBem::Periodo, &TEncargosBem::Entradas, &TEncargosBem::Baixados})
        for (const auto &[dia, valor] : e.*membro)
            (soma.*membro)[dia] += valor;
}

} // namespace

// Purchases and the destination side of transfers bring the asset into an allocation. For these
// the first row of a line opens at 0 in Gerar.
bool EhAquisicao(const QString &tipo)
{
    return tipo == Compra || tipo == TransfDestino;
}

// Charges taken before a day: all those before the period, plus the period's depreciation and
// entries dated earlier. Write-offs (Baixados) are not part of this sum.
double TEncargosBem::AntesDe(const QDate &data) const
{
    return Anteriores + Periodo.AntesDe(data) + Entradas.AntesDe(data);
}

// Only depreciation counts here; entries and write-offs of the stretch go to EncargosBaixados
// instead.
double TEncargosBem::Entre(const QDate &inicio, const QDate &fim) const
{
    return Periodo.Entre(inicio, fim);
}

// Values one movement row over its stretch. For example, a purchase row of 500 opening at 0 with
// 10 of depreciation closes at 490. A later sale row opening at 490, selling 200, with 5 of
// depreciation and 40 of charges written off, closes at 490 - 200 - 5 + 40 = 325.
TValores CalcularMovimento(const TMapDados &linha, double saldoInicial, const TEncargosBem &encargos,
                           const QDate &de, const QDate &ate)
{
    TValores v;
    v.SaldoInicial = Centavos(saldoInicial);
    if (EhAquisicao(linha.TIPO))
        v.Aquisicoes = Centavos(linha.VALOR);
    else if (EhBaixa(linha.TIPO))
        v.Baixas = Centavos(linha.VALOR);
    v.Depreciacao = Centavos(encargos.Entre(de, ate));
    // What left with the write-offs and transfers of the stretch, less what
    // transfers and opening balances brought in.
    v.EncargosBaixados = Centavos(encargos.Baixados.Entre(de, ate) - encargos.Entradas.Entre(de, ate));
    // Not clamped here. Gerar carries this value as the next row's opening, and only Gravar writes
    // it floored at zero.
    v.SaldoFinal = Centavos(v.SaldoInicial + v.Aquisicoes - v.Baixas - v.Depreciacao + v.EncargosBaixados);
    return v;
}

// Values an unmoved place over the whole period. For example, a value of 1000 with 300 charged
// before the period and 50 in it opens at 700 and closes at 650. With 800 charged in the period
// instead, the closing is floored at 0 rather than -100.
TValores CalcularSemMovimento(double valorLivro, const TEncargosBem &encargos, const QDate &inicio, const QDate &fim)
{
    TValores v;
    v.SaldoInicial = Centavos(valorLivro - encargos.AntesDe(inicio));
    v.Depreciacao = Centavos(encargos.Entre(inicio, fim));
    v.EncargosBaixados = Centavos(encargos.Baixados.Entre(inicio, fim) - encargos.Entradas.Entre(inicio, fim));
    v.SaldoFinal = std::max(0.0, Centavos(v.SaldoInicial - v.Depreciacao + v.EncargosBaixados));
    return v;
}

} // namespace VexaMovimentacaoGeral

namespace
{

// A float column in the two-decimal money format. The label is read as UTF-8 so accented captions
// survive.
TnColunaResultado ColunaValor(const char *nome, const char *rotulo)
{
    return {.Nome = QLatin1String(nome), .Tipo = ftFloat, .Rotulo = QString::fromUtf8(rotulo), .Formato = QStringLiteral("#,##0.00")};
}

// The columns of cdsDados. The _TOTALIZAR twins hold what each movement row adds to the totals
// (see ValorNoTotal), and SALDOINICIAL_TOTALIZAR is hidden from the grid.
QList<TnColunaResultado> ColunasMovimentacao()
{
    return {{.Nome = QStringLiteral("TIPOMOV"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Contas")},
            {.Nome = QStringLiteral("CODIGOEMPRESA"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Empresa")},
            {.Nome = QStringLiteral("CODIGOESTAB"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Filial")},
            {.Nome = QStringLiteral("CODIGOBEM"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Chave do Lançamento")},
            {.Nome = QStringLiteral("DESCRICAOBEM"), .Tamanho = 300, .Rotulo = QStringLiteral("Descrição")},
            {.Nome = QStringLiteral("NUMEROBEM"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Número do Bem")},
            {.Nome = QStringLiteral("NUMEROCHAPEIRA"), .Tamanho = 15, .Rotulo = QStringLiteral("Chapeira")},
            {.Nome = QStringLiteral("DATAGARANTIA"), .Tipo = ftDate, .Rotulo = QStringLiteral("Garantia")},
            {.Nome = QStringLiteral("CONTACTB"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Conta")},
            {.Nome = QStringLiteral("DESCRICAOCONTACTB"), .Tamanho = 50, .Rotulo = QStringLiteral("Descrição da Conta")},
            {.Nome = QStringLiteral("DATA"), .Tipo = ftDate, .Rotulo = QStringLiteral("Data")},
            ColunaValor("AQUISICOES", "Aquisições"),
            ColunaValor("BAIXAS", "Baixas"),
            ColunaValor("DEPRECIACAO", "Depreciação"),
            ColunaValor("DEPRECIACAO_TOTALIZAR", "Depreciação"),
            ColunaValor("ENCARGOSBAIXADOS", "Encargos Baixados"),
            ColunaValor("SALDOINICIAL", "Saldo Inicial"),
            ColunaValor("SALDOFINAL", "Saldo Final"),
            ColunaValor("SALDOFINAL_TOTALIZAR", "Saldo Final"),
            {.Nome = QStringLiteral("SALDOINICIAL_TOTALIZAR"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Saldo Inicial"),
             .Formato = QStringLiteral("#,##0.00"), .Visivel = false},
            ColunaValor("PERCENTUALENCARGO", "% Encargo"),
            ColunaValor("TAXAENCARGO", "Taxa Encargo")};
}

// The columns of cdsDados the run writes, in the order of NomesColunasDados.
enum TColunaDados {
    cTipoMov, cCodigoEmpresa, cCodigoEstab, cCodigoBem, cNumeroBem, cNumeroChapeira, cDataGarantia, cDescricaoBem,
    cContaCtb, cDescricaoContaCtb, cTaxaEncargo, cData, cSaldoInicial, cAquisicoes, cBaixas, cDepreciacao, cSaldoFinal,
    cDepreciacaoTotalizar, cSaldoFinalTotalizar, cPercentualEncargo, cEncargosBaixados, cSaldoInicialTotalizar
};
// Must list the same columns in the same order as TColunaDados. Executar maps each name to its
// index in cdsDados by a case-insensitive search, and a name not found maps to the column count.
const char *const NomesColunasDados[] = {
    "TIPOMOV", "CODIGOEMPRESA", "CODIGOESTAB", "CODIGOBEM", "NUMEROBEM", "NUMEROCHAPEIRA", "DATAGARANTIA",
    "DESCRICAOBEM", "CONTACTB", "DESCRICAOCONTACTB", "TAXAENCARGO", "DATA", "SALDOINICIAL", "AQUISICOES", "BAIXAS",
    "DEPRECIACAO", "SALDOFINAL", "DEPRECIACAO_TOTALIZAR", "SALDOFINAL_TOTALIZAR", "PERCENTUALENCARGO",
    "ENCARGOSBAIXADOS", "SALDOINICIAL_TOTALIZAR"};

// What a row adds to the total of a column. A movement row (its totalling
// columns filled) adds the opening of an allocation's first row, the closing
// of its last and each row's depreciation, so that the openings and closings
// carried from row to row count once; a row without movement stands alone and
// adds its own values.
double ValorNoTotal(TnClientDataSet *cds, const QString &coluna)
{
    static const QStringList totalizadas{QStringLiteral("SALDOINICIAL"), QStringLiteral("DEPRECIACAO"),
                                         QStringLiteral("SALDOFINAL")};
    // Gravar leaves the totalizing columns null on a row without movement, so a null
    // DEPRECIACAO_TOTALIZAR marks such a row. Example: a line with rows 700→650 and 650→600 adds
    // 700 + 0 to the opening total and 0 + 600 to the closing total, instead of 1350 and 1250.
    const bool comMovimento = !cds->FieldByName(QStringLiteral("DEPRECIACAO_TOTALIZAR"))->IsNull();
    if (comMovimento && totalizadas.contains(coluna, Qt::CaseInsensitive))
        return cds->FieldByName(coluna + QStringLiteral("_TOTALIZAR"))->AsFloat();
    return cds->FieldByName(coluna)->AsFloat();
}

QString PeriodoMov(const QString &coluna)
{
    return coluna + QStringLiteral(" between :I and :F");
}

} // namespace

// pFormaDeprec (0 fiscal, 1 societário, 2 valor justo) steers every statement the report builds,
// through CondicaoLivro, ComValoresLivro and the join and value helpers. Two results are declared:
// cdsDados, one row per movement or unmoved place, and cdsSintetico, one row per section and
// account, filled only for the synthetic model.
TVexaDPMovimentacaoGeral::TVexaDPMovimentacaoGeral(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Movimentação Geral"),
           .Acoes = {{.Categoria = QStringLiteral("Relatórios"), .Caption = QStringLiteral("Movimentação Geral"),
                      .Ordem = 70, .Separador = true, .Direito = false}},
           .Parametros = {Nparametros::Escolha(&FParams.pModelo, {.Alias = QStringLiteral("pModelo"),
                                                                  .Caption = QStringLiteral("Modelo"),
                                                                  .Requerido = true,
                                                                  .Lista = QStringLiteral("Analítico=1;Sintético=2"),
                                                                  .Padrao = QStringLiteral("1")}),
                          Nparametros::Escolha(&FParams.pFormaDeprec,
                                               {.Alias = QStringLiteral("pFormaDeprec"),
                                                .Caption = QStringLiteral("Forma de Depreciação"),
                                                .Requerido = true,
                                                .Lista = QStringLiteral("Fiscal=0;Societário=1;Valor Justo=2"),
                                                .Padrao = QStringLiteral("0")}),
                          Nparametros::DataInicial(&FParams.pDataInicial,
                                                   {.Invalido = QStringLiteral("Valor inválido para Data Inicial")}),
                          Nparametros::DataFinal(&FParams.pDataFinal,
                                                 {.Invalido = QStringLiteral("Valor inválido para Data Final")}),
                          Nparametros::Empresas(&FParams.pCodigoEmpresa),
                          Nparametros::Selecao(&FParams.pCodigoEstab, {.Alias = QStringLiteral("pCodigoEstab"),
                                                                       .Dicionario = QStringLiteral("CODIGOESTAB")}),
                          Nparametros::Selecao(&FParams.pContaCtbImo, {.Alias = QStringLiteral("pContaCtbImo"),
                                                                       .Caption = QStringLiteral("Conta Contábil Imobilizado"),
                                                                       .Dicionario = QStringLiteral("CONTACTBIMOB")}),
                          Nparametros::Selecao(&FParams.pContaCtbInt, {.Alias = QStringLiteral("pContaCtbInt"),
                                                                       .Caption = QStringLiteral("Conta Contábil Intangível"),
                                                                       .Dicionario = QStringLiteral("CONTACTB")}),
                          Nparametros::SimNao(&FParams.pListarTaxaEncargo,
                                              {.Alias = QStringLiteral("pListarTaxaEncargo"),
                                               .Caption = QStringLiteral("Listar Taxa Encargo"),
                                               .Requerido = true,
                                               .Padrao = QStringLiteral("0"),
                                               .Dica = QStringLiteral("Listar coluna Taxa Encargo")}),
                          Nparametros::Escolha(&FParams.pOrdem,
                                               {.Alias = QStringLiteral("pOrdem"),
                                                .Caption = QStringLiteral("Ordem"),
                                                .Requerido = true,
                                                .Lista = QStringLiteral(
                                                    "Código do Bem=1;Número Chapeira=2;Data Movimentação=3;Valor Saldo "
                                                    "Final=4;Data Garantia=5;Número Bem=6"),
                                                .Padrao = QStringLiteral("1")})},
           .Resultados = {{.Nome = QStringLiteral("cdsDados"), .Colunas = ColunasMovimentacao()},
                          {.Nome = QStringLiteral("cdsSintetico"),
                           .Colunas = {{.Nome = QStringLiteral("TIPOMOV"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Contas")},
                                       {.Nome = QStringLiteral("CONTACTB"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Conta")},
                                       {.Nome = QStringLiteral("DESCRICAOCONTACTB"), .Tamanho = 50,
                                        .Rotulo = QStringLiteral("Descrição da Conta")},
                                       ColunaValor("AQUISICOES", "Aquisições"), ColunaValor("BAIXAS", "Baixas"),
                                       ColunaValor("DEPRECIACAO", "Depreciação"), ColunaValor("SALDOFINAL", "Saldo Final"),
                                       ColunaValor("ENCARGOSBAIXADOS", "Encargos Baixados")}}}},
          parent)
{
    // A report: its run writes nothing (the runner gives it a read transaction).
    Opcoes.insert(QStringLiteral("SomenteLeitura"), true);
    cdsDados = qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsDados")));
    cdsSintetico = qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsSintetico")));
    // TIPOMOV holds the section: 1 shows as Imobilizado, any other value as Intangível, and a null
    // as empty text.
    for (TnClientDataSet *ds : {cdsDados, cdsSintetico})
        ds->FieldByName(QStringLiteral("TIPOMOV"))->OnGetText = [](TnField *f, QString &texto, bool) {
            texto = f->IsNull() ? QString() : f->AsInteger() == 1 ? QStringLiteral("Imobilizado") : QStringLiteral("Intangível");
        };
}

void TVexaDPMovimentacaoGeral::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // Checked after the base validation, so the dates are already read.
    if (FParams.pDataInicial > FParams.pDataFinal)
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("A data inicial deve ser menor que a final"));
    // The filter texts are trimmed because Incluido and the SQL filters use them as they stand.
    FParams.pCodigoEmpresa = FParams.pCodigoEmpresa.trimmed();
    FParams.pCodigoEstab = FParams.pCodigoEstab.trimmed();
    FParams.pContaCtbImo = FParams.pContaCtbImo.trimmed();
    // The intangible filter is used through FContaCtbInt, leaving the parameter as typed. An empty
    // filter becomes the text 0 there.
    FContaCtbInt = FParams.pContaCtbInt.trimmed();
    if (FContaCtbInt.isEmpty())
        FContaCtbInt = QStringLiteral("0");
}

// The book's configuration filter for a table alias p. For example, p "C." with the fiscal book
// gives " and C.TIPODEPRECIACAO = 1 and C.TIPOCONFIGURACAO = 1". Any pFormaDeprec other than 0 or
// 1 takes the valor justo branch.
QString TVexaDPMovimentacaoGeral::CondicaoLivro(const QString &p) const
{
    switch (FParams.pFormaDeprec) {
    case 0:
        return QStringLiteral(" and %1TIPODEPRECIACAO = 1 and %1TIPOCONFIGURACAO = 1").arg(p);
    case 1:
        return QStringLiteral(" and %1TIPODEPRECIACAO <> 1 and %1TIPOCONFIGURACAO = 1").arg(p);
    default:
        return QStringLiteral(" and %1TIPODEPRECIACAO <> 1 and %1TIPOCONFIGURACAO = 2").arg(p);
    }
}

// Whether a value passes one filter: 0 is the fixed-asset accounts, 1 the intangible accounts, and
// anything else the branches. The first ask per value calls Nutilinclusao, and later ones reuse
// the cached answer. Gerar clears the caches at each run, because the filters may change between
// runs.
bool TVexaDPMovimentacaoGeral::Incluido(int filtro, qint64 valor)
{
    const auto [it, novo] = FIncluidos[size_t(filtro)].try_emplace(valor);
    if (novo) {
        const QString &texto = filtro == 0 ? FParams.pContaCtbImo : filtro == 1 ? FContaCtbInt : FParams.pCodigoEstab;
        it->second = Nutilinclusao::CheckInInclusion(valor, texto);
    }
    return it->second;
}

QString TVexaDPMovimentacaoGeral::GetSQLDados() const
{
    // Each movement with the allocation it is valued on (for a transfer, the one
    // left), the day it is valued at, the quantity it moved and its own
    // allocation (LINHA).
    const QString colunas = QStringLiteral("D.CODIGOEMPRESA, D.CODIGOBEM, %1 as TIPO, %2 as DATA, D.CODIGOESTAB, "
                                           "D.CONTACTB, %3 as VALOR, D.CODIGOCENTROCUSTO, D.CODIGOLOCALFISICO, %4 as "
                                           "ALOCACAO, %5 as DATAVALOR, %6 as QUANTIDADE, D.CODIGOBEMCONTACONTABIL as "
                                           "LINHA");
    // A purchase is an allocation that starts on the asset's acquisition day within the period. It
    // is valued on that start day and moves its own quantity.
    const QString compras =
        QStringLiteral("select ")
        + colunas.arg(QStringLiteral("'COMPRA'"), QStringLiteral("D.DATAINICIAL"), QStringLiteral("D.VALOR"),
                      QStringLiteral("D.CODIGOBEMCONTACONTABIL"), QStringLiteral("D.DATAINICIAL"),
                      QStringLiteral("D.QUANTIDADE"))
        + QStringLiteral(" from PATBEMCONTACONTABIL D join PATBEM B on B.CODIGOBEM = D.CODIGOBEM and "
                         "B.DATAAQUISICAO = D.DATAINICIAL where D.CODIGOEMPRESA = :E and ")
        + PeriodoMov(QStringLiteral("D.DATAINICIAL"));
    // Each write-off in the period of the company's allocations, valued on its own day with its
    // own value and quantity.
    const QString baixas =
        QStringLiteral("select ")
        + colunas.arg(QStringLiteral("case B.TIPOBAIXA when 2 then 'PERDA' when 3 then 'VENDA' when 7 then 'DEVOLUÇÃO' "
                                     "else '' end"),
                      QStringLiteral("B.DATABAIXA"), QStringLiteral("B.VALOR"), QStringLiteral("D.CODIGOBEMCONTACONTABIL"),
                      QStringLiteral("B.DATABAIXA"), QStringLiteral("B.QUANTIDADE"))
        + QStringLiteral(" from PATBEMCONTACONTABIL D join PATBAIXABEMCONTACONTABIL B on B.CODIGOBEMCONTACONTABIL = "
                         "D.CODIGOBEMCONTACONTABIL where D.CODIGOEMPRESA = :E and ")
        + PeriodoMov(QStringLiteral("B.DATABAIXA"));
    // An allocation a transfer closed in the period, and one it created: an allocation
    // both created and closed by transfers in the period is both. Each moves what
    // the transfer moved (less than the allocation after a partial write-off).
    const auto transferencia = [&](const char *tipo, const char *data, const char *ligacao) -> QString {
        // ligacao chooses which column of D meets the transfer's allocation. For the origin it is
        // D itself, the allocation closed, whose end date must fall in the period. For the
        // destination it is D.CODIGOORIGEM, the allocation the transfer created. Both are valued
        // on the transfer's allocation at the transfer's day.
        return QStringLiteral("select ")
               + colunas.arg(QStringLiteral("'%1'").arg(QString::fromUtf8(tipo)), QLatin1String(data),
                             QStringLiteral("T.VALOR"), QStringLiteral("T.CODIGOBEMCONTACONTABIL"),
                             QStringLiteral("T.DATATRANSF"), QStringLiteral("T.QUANTIDADE"))
               + QStringLiteral(" from PATBEMCONTACONTABIL D join PATTRANSFBEMCONTACONTABIL T on "
                                "T.CODIGOBEMCONTACONTABIL = D.%1 where D.CODIGOEMPRESA = :E and ")
                     .arg(QLatin1String(ligacao))
               + PeriodoMov(QStringLiteral("T.DATATRANSF")) + QStringLiteral(" and ") + PeriodoMov(QLatin1String(data));
    };
    // Both on the transfer's day: the allocation created starts the next day, but
    // holds the asset from the end of that one (VexaAlocacaoMantida).
    const QString transferencias = transferencia("TRANSFERÊNCIA ORIGEM", "D.DATAFINAL", "CODIGOBEMCONTACONTABIL")
                                   + QStringLiteral(" union ")
                                   + transferencia("TRANSFERÊNCIA DESTINO", "T.DATATRANSF", "CODIGOORIGEM");
    // No leading connector, so the two sections' account filters can be joined by or inside one
    // parenthesis.
    const auto contas = [](const QString &filtro) {
        return Nutilinclusao::FilterInterval(QStringLiteral("S.CONTACTB"), filtro, Nutilinclusao::SemConector);
    };
    // The movement in the book: the fiscal book's own value; in the others, an
    // acquisition the allocation's value, what the others moved its share of it,
    // on their day.
    const bool fiscal = FParams.pFormaDeprec == 0;
    const QString valor =
        fiscal ? QStringLiteral("S.VALOR")
               : QStringLiteral("case when S.TIPO = 'COMPRA' then COALESCE(RAAL.VALOR, 0) else %1 end")
                     .arg(VexaValorLivroAlocacao::ValorDe(QStringLiteral("RAAL"), QStringLiteral("AL"),
                                                          QStringLiteral("S.VALOR"), QStringLiteral("S.QUANTIDADE")));
    // The book's values of the assets that moved in the period alone.
    const QString movimentados = QStringLiteral(
        "A.CODIGOBEM in (select D.CODIGOBEM from PATBEMCONTACONTABIL D where D.CODIGOEMPRESA = :E and "
        "(D.DATAINICIAL between :I and :F or D.DATAFINAL between :I and :F) union select X.CODIGOBEM from "
        "PATBAIXABEMCONTACONTABIL B join PATBEMCONTACONTABIL X on X.CODIGOBEMCONTACONTABIL = "
        "B.CODIGOBEMCONTACONTABIL where B.DATABAIXA between :I and :F)");
    // Gerar reads this result by position, columns 0 to 17: the value at 12, the opening at 13,
    // the line at 16 and the whole value at 17. The four inner selects must share the column order
    // of colunas. The outer where keeps movements dated in the period, of a chosen branch, whose
    // account passes either section's filter. Outside the fiscal book, both the valued allocation
    // (AL) and the row's own one (DL) get the book's values in force on the valuation day.
    return ComValoresLivro(
        QStringLiteral("select S.CODIGOEMPRESA, S.CODIGOBEM, PB.DESCRISAO, PB.NUMEROBEM, PB.NUMEROCHAPEIRA, "
                       "PB.DATAGARANTIA, S.TIPO, S.DATA, S.CODIGOESTAB, S.CONTACTB, P.DESCRCONTA, P.TAXAENCARGO, "
                       "%1, %2, S.CODIGOCENTROCUSTO, S.CODIGOLOCALFISICO, S.LINHA, %3 from (")
            .arg(valor, ValorAbertura(QStringLiteral("DL"), fiscal ? QString() : QStringLiteral("S.DATAVALOR")),
                 ValorCheio(QStringLiteral("DL")))
        + compras + QStringLiteral(" union ") + baixas + QStringLiteral(" union ") + transferencias
        + QStringLiteral(") S join PLANOESPEC P on P.CODIGOEMPRESA = S.CODIGOEMPRESA and P.CONTACTB = S.CONTACTB "
                         "join PATBEM PB on PB.CODIGOBEM = S.CODIGOBEM join PATBEMCONTACONTABIL DL on "
                         "DL.CODIGOBEMCONTACONTABIL = S.LINHA ")
        + (fiscal ? JoinBaixadoAntes(QStringLiteral("DL"))
                  : QStringLiteral(" join PATBEMCONTACONTABIL AL on AL.CODIGOBEMCONTACONTABIL = S.ALOCACAO ")
                        + JoinAbertura(QStringLiteral("AL"), QStringLiteral("S.DATAVALOR"))
                        + JoinAbertura(QStringLiteral("DL"), QStringLiteral("S.DATAVALOR")))
        + QStringLiteral(" where ")
        + PeriodoMov(QStringLiteral("S.DATA"))
        + Nutilinclusao::FilterInterval(QStringLiteral("S.CODIGOESTAB"), FParams.pCodigoEstab)
        + QStringLiteral(" and (") + contas(FParams.pContaCtbImo) + QStringLiteral(" or ") + contas(FContaCtbInt)
        + QLatin1Char(')'), movimentados);
}

// In the fiscal book the statement is returned unchanged. Otherwise it is prefixed with the RAT
// table of the book's values for company :E: configuration type 2 for valor justo, else 1,
// restricted to the assets in bens. The joins JoinAbertura adds read RAT, so they are used only
// through this.
QString TVexaDPMovimentacaoGeral::ComValoresLivro(const QString &select, const QString &bens) const
{
    if (FParams.pFormaDeprec == 0)
        return select;
    return QStringLiteral("with RAT as (select * from %1 R) ")
               .arg(VexaValorLivroAlocacao::SqlValores(QStringLiteral(":E"), FParams.pFormaDeprec == 2 ? 2 : 1, bens))
           + select;
}

// Left-joins the RAT row of an allocation alias in force on data, named RA plus the alias; "A"
// gives RAA. In the fiscal book it adds nothing, just as ComValoresLivro defines no RAT there.
QString TVexaDPMovimentacaoGeral::JoinAbertura(const QString &alocacao, const QString &data) const
{
    if (FParams.pFormaDeprec == 0)
        return QString();
    return QStringLiteral(" left join RAT RA%1 on RA%1.CODIGOBEMCONTACONTABIL = %1.CODIGOBEMCONTACONTABIL and ")
               .arg(alocacao)
           + VexaValorLivroAlocacao::EmVigor(QStringLiteral("RA") + alocacao, data);
}

// Sums, per allocation, what write-offs took before the period's start, named WB plus the alias.
// The left join leaves nulls for allocations never written off, which ValorAbertura turns into 0.
QString TVexaDPMovimentacaoGeral::JoinBaixadoAntes(const QString &alocacao) const
{
    return QStringLiteral(" left join (select CODIGOBEMCONTACONTABIL, sum(VALOR) as VALOR, sum(QUANTIDADE) as "
                          "QUANTIDADE from PATBAIXABEMCONTACONTABIL where DATABAIXA < :I group by "
                          "CODIGOBEMCONTACONTABIL) WB%1 on WB%1.CODIGOBEMCONTACONTABIL = %1.CODIGOBEMCONTACONTABIL ")
        .arg(alocacao);
}

// The allocation's whole value: its own VALOR in the fiscal book, else the book's RA value. Either
// becomes 0 when absent.
QString TVexaDPMovimentacaoGeral::ValorCheio(const QString &alocacao) const
{
    return FParams.pFormaDeprec == 0 ? QStringLiteral("COALESCE(%1.VALOR, 0)").arg(alocacao)
                                     : QStringLiteral("COALESCE(RA%1.VALOR, 0)").arg(alocacao);
}

// The allocation's value less what write-offs took before a day. Fiscal example: an allocation of
// 1000 with 300 written off before the period opens at 700. Outside the fiscal book, the
// written-off value and quantity go through ValorDe against the book's RA value.
QString TVexaDPMovimentacaoGeral::ValorAbertura(const QString &alocacao, const QString &data) const
{
    // Written off before the day: read per row, or (data empty) from WB + alias,
    // what write-offs took before the period (JoinBaixadoAntes).
    const auto baixado = [&](const char *coluna) -> QString {
        if (data.isEmpty())
            return QStringLiteral("WB%1.%2").arg(alocacao, QLatin1String(coluna));
        return QStringLiteral("(select sum(X.%1) from PATBAIXABEMCONTACONTABIL X where X.CODIGOBEMCONTACONTABIL = "
                              "%2.CODIGOBEMCONTACONTABIL and X.DATABAIXA < %3)")
            .arg(QLatin1String(coluna), alocacao, data);
    };
    if (FParams.pFormaDeprec == 0)
        return QStringLiteral("COALESCE(%1.VALOR, 0) - COALESCE(%2, 0)").arg(alocacao, baixado("VALOR"));
    return QStringLiteral("COALESCE(RA%1.VALOR, 0) - %2")
        .arg(alocacao, VexaValorLivroAlocacao::ValorDe(QStringLiteral("RA") + alocacao, alocacao, baixado("VALOR"),
                                                       baixado("QUANTIDADE")));
}

// The company's assets with a configuration of the book. Outside the fiscal book this also
// includes those whose fiscal figures the book holds. LerEncargos uses it to limit the allocations
// it reads.
QString TVexaDPMovimentacaoGeral::SqlBensDoLivro() const
{
    const int tipoConfiguracao = FParams.pFormaDeprec == 2 ? 2 : 1;
    QString sql = QStringLiteral("select C.CODIGOBEM from PATCFGBEM C where C.CODIGOEMPRESA = :E")
                  + CondicaoLivro(QStringLiteral("C."));
    if (FParams.pFormaDeprec != 0)
        sql += QStringLiteral(" union ") + VexaValorLivroAlocacao::SqlBensComValoresFiscais(QStringLiteral(":E"), tipoConfiguracao);
    return sql;
}

void TVexaDPMovimentacaoGeral::LerConfiguracoes()
{
    // The book's configurations of the company's assets (outside the fiscal book,
    // the fiscal ones of the assets that hold their fiscal figures there), with
    // the asset's description; the one shown is the latest (by start, then code)
    // started by the period's end, else the first. Chosen here: sorted in the
    // statement, SQLite took five times as long.
    const int tipoConfiguracao = FParams.pFormaDeprec == 2 ? 2 : 1;
    QString livro = CondicaoLivro(QStringLiteral("C."));
    if (FParams.pFormaDeprec != 0)
        livro = QStringLiteral(" and ((1 = 1") + livro
                + QStringLiteral(") or (C.TIPODEPRECIACAO = 1 and C.TIPOCONFIGURACAO = %1 and C.CODIGOBEM in (%2)))")
                      .arg(tipoConfiguracao)
                      .arg(VexaValorLivroAlocacao::SqlBensComValoresFiscais(QStringLiteral(":E"), tipoConfiguracao));
    for (TLeitorSQL r(QStringLiteral("select C.CODIGOBEM, C.DATAINICIAL, C.CODIGOCFGBEM, C.PERCENTUALENCARGO, "
                                     "PB.CODIGOBEM, PB.NUMEROBEM, PB.DESCRISAO, PB.NUMEROCHAPEIRA, PB.DATAGARANTIA "
                                     "from PATCFGBEM C left join PATBEM PB on PB.CODIGOBEM = C.CODIGOBEM where "
                                     "C.CODIGOEMPRESA = :E")
                          + livro,
                      QVariantMap{{QStringLiteral("E"), FEmpresa}});
         r.Proxima();) {
        // One entry per asset code, which later reads of the same company reuse.
        const auto [it, novo] = FBens.try_emplace(r.Inteiro(0));
        TBem &b = it->second;
        const std::pair<QDate, qint64> configuracao{r.Data(1), r.Inteiro(2)};
        const auto iniciada = [this](const std::pair<QDate, qint64> &c) { return c.first <= FParams.pDataFinal; };
        // A row replaces the configuration kept when it started by the period's end and the kept
        // one did not. It also replaces it when both started and the row's (start, code) is
        // greater, or when neither started and the row's is smaller. Example, period ending
        // 2025-12-31: kept (2024-01-01, 5), row (2025-06-01, 3) replaces it; a row (2026-02-01, 9)
        // is skipped.
        if (!novo && (iniciada(configuracao) != iniciada(b.Configuracao)
                          ? !iniciada(configuracao)
                          : iniciada(configuracao) ? configuracao < b.Configuracao
                                                   : b.Configuracao < configuracao))
            continue;
        b.Configuracao = configuracao;
        // The percentage follows the configuration chosen. A null one leaves TemPercentual false,
        // so Gravar writes no percentage.
        b.Percentual = r.Real(3);
        b.TemPercentual = !r.Nulo(3);
        // The asset's texts are taken once, from the first row that found its PATBEM record
        // (column 4 is null when the left join found none). An asset never found keeps Cadastrado
        // false, which keeps it out of the unmoved rows in Gerar.
        if (b.Cadastrado || r.Nulo(4))
            continue;
        b.Cadastrado = true;
        b.NUMEROBEM = r.Inteiro(5);
        b.DESCRICAOBEM = r.Texto(6);
        b.NUMEROCHAPEIRA = r.Texto(7);
        // A null guarantee date becomes an invalid QDate, which Gravar writes as given.
        b.DATAGARANTIA = r.Nulo(8) ? QDate() : r.Data(8);
    }
}

// Fills FBens for the current company with the allocations in force (Valores, with their lines),
// the split branch-account pairs (Partidos), the shared places (Gemeos), the charges by place
// (Encargos, Alocacoes) and, through RepartirEncargos, by line (EncargosAlocacao). It needs
// LerConfiguracoes first, since rows of assets absent from FBens are dropped. :A is the day before
// the period and :P the day after it.
void TVexaDPMovimentacaoGeral::LerEncargos()
{
    using VexaMovimentacaoGeral::TEncargosBem;
    // The book's charges (VexaValorLivroAlocacao) of the company.
    const QString livro = VexaValorLivroAlocacao::CondicaoEncargos(QStringLiteral("C."), FParams.pFormaDeprec == 0,
                                                                   QStringLiteral(":E"),
                                                                   FParams.pFormaDeprec == 2 ? 2 : 1)
                          + QStringLiteral(" and C.CODIGOEMPRESA = :E");
    // The transfer balances (type 5) of a transfer on the period's last day are
    // dated the day after it (P), and count on their transfer's day.
    const QVariantMap periodo{{QStringLiteral("I"), FParams.pDataInicial},
                              {QStringLiteral("F"), FParams.pDataFinal},
                              {QStringLiteral("A"), FParams.pDataInicial.addDays(-1)},
                              {QStringLiteral("P"), FParams.pDataFinal.addDays(1)},
                              {QStringLiteral("E"), FEmpresa}};
    // What each asset's allocations that hold it in the period (at the end of the
    // day before it or of one of its days) held in the book at its start (at the
    // configuration in force at its end: an allocation without movement takes a
    // change of configuration into its opening; none was written off in the
    // period); a branch and account that several of them share with another cost
    // centre or location splits by these. The origin of one a transfer wrote is
    // left out: the transfer gives both allocations rows of their own, whatever
    // place it reached, one the asset already held included.
    std::unordered_map<qint64, QVarLengthArray<TAlocacao, 2>> emVigor;
    // Columns by position: 0 asset, 1 branch, 2 account, 3 opening value, 4 cost centre, 5
    // location, 6 allocation, 7 start, 8 end (null becomes an invalid date), and 9 origin (null
    // becomes 0). Each allocation starts as its own line. The place is stored twice: one copy is
    // narrowed below by Dimensoes, while the other keeps the full place for RepartirEncargos.
    for (TLeitorSQL r(ComValoresLivro(QStringLiteral("select A.CODIGOBEM, A.CODIGOESTAB, A.CONTACTB, %1, "
                                                     "A.CODIGOCENTROCUSTO, A.CODIGOLOCALFISICO, "
                                                     "A.CODIGOBEMCONTACONTABIL, A.DATAINICIAL, A.DATAFINAL, "
                                                     "case when exists (select 1 from "
                                                     "PATTRANSFBEMCONTACONTABIL T where T.CODIGOBEMCONTACONTABIL = "
                                                     "A.CODIGOORIGEM) then null else A.CODIGOORIGEM end from "
                                                     "PATBEMCONTACONTABIL A ")
                                          .arg(ValorAbertura(QStringLiteral("A"), QString()))
                                      + JoinAbertura(QStringLiteral("A"), QStringLiteral(":F"))
                                      + JoinBaixadoAntes(QStringLiteral("A"))
                                      + QStringLiteral(" where A.CODIGOEMPRESA = :E and ")
                                      + VexaAlocacaoMantida::Sql(QStringLiteral("A"), QStringLiteral(":A"),
                                                                 QStringLiteral(":P"))
                                      + QStringLiteral(" and A.CODIGOBEM in (")
                                      + SqlBensDoLivro() + QLatin1Char(')')),
                      periodo);
         r.Proxima();)
        if (FBens.contains(r.Inteiro(0)))
            emVigor[r.Inteiro(0)].push_back({r.Inteiro(6), r.Nulo(9) ? 0 : r.Inteiro(9), r.Inteiro(6),
                                             {r.Inteiro(1), r.Inteiro(2), r.Inteiro(4), r.Inteiro(5)}, r.Data(7),
                                             r.Nulo(8) ? QDate() : r.Data(8), r.Real(3),
                                             {r.Inteiro(1), r.Inteiro(2), r.Inteiro(4), r.Inteiro(5)}});
    // Partidos must be complete for an asset before any of its places is narrowed, so the three
    // passes run in this order.
    for (auto &[codigo, alocacoes] : emVigor) {
        TBem &b = FBens.at(codigo);
        for (const TAlocacao &a : alocacoes)
            for (const TAlocacao &outra : alocacoes) {
                const TDimensoes &d = a.Dimensoes, &o = outra.Dimensoes;
                // A branch and account that two allocations of the asset hold with a different
                // cost centre or location is split. Example: (1, 100, 7, 0) and (1, 100, 8, 0)
                // split (1, 100); two equal places do not. The contains check keeps each pair
                // once.
                if (o[0] == d[0] && o[1] == d[1] && o != d && !b.Partidos.contains({d[0], d[1]}))
                    b.Partidos.push_back({d[0], d[1]});
            }
        for (TAlocacao &a : alocacoes) {
            // An unsplit allocation collapses to (branch, account, 0, 0), the key the charges are
            // read under.
            a.Dimensoes = Dimensoes(b, a.Dimensoes[0], a.Dimensoes[1], a.Dimensoes[2], a.Dimensoes[3]);
            b.Valores.push_back(a);
        }
        // Follows origins while the origin is one of the asset's allocations in force at the same
        // narrowed place. The line is the last one reached. Example: A3 from A2 from A1, all at
        // one place, all get line A1. If A2 sits elsewhere, A3 is its own line. The step limit
        // ends the walk even if origins form a cycle.
        for (TAlocacao &a : b.Valores) {
            const TAlocacao *atual = &a;
            for (qsizetype passos = 0; passos < b.Valores.size() && atual->Origem != 0; ++passos) {
                const auto origem = std::find_if(b.Valores.begin(), b.Valores.end(), [&](const TAlocacao &o) {
                    return o.Codigo == atual->Origem;
                });
                if (origem == b.Valores.end() || origem->Dimensoes != a.Dimensoes)
                    break;
                atual = &*origem;
            }
            a.Linha = atual->Codigo;
        }
        // A place held by allocations of two or more lines gets an empty list in Gemeos, which the
        // charge read fills row by row.
        for (const TAlocacao &a : b.Valores)
            for (const TAlocacao &outra : b.Valores)
                if (outra.Linha != a.Linha && outra.Dimensoes == a.Dimensoes)
                    b.Gemeos.try_emplace(a.Dimensoes);
    }
    // The charges per allocation, read by branch and account from the index that
    // holds them; their cost centre and location, outside it, only for the assets
    // whose allocations split a branch and account. Before the period: the charges
    // and balances brought in less those that left. In it, as stored: those of
    // depreciation begun in it per month, the balances brought in (on their
    // transfer's day) and those that left by day; each names an allocation charged
    // in the period. Grouped or made distinct in the statement, PostgreSQL read
    // them through the asset index to keep the groups' order (random reads of the
    // whole table) and SQLite sorted them. The book is tested before the dates
    // (SQLite tests the terms in their order; a date comparison costs more).
    const auto lerEncargos = [&](const QString &bens, bool partidos) {
        // Split pairs are read and grouped with cost centre and location. Others get 0, 0,
        // matching the key Dimensoes gives them.
        const QString dimensoes =
            partidos ? QStringLiteral("C.CODIGOCENTROCUSTO, C.CODIGOLOCALFISICO") : QStringLiteral("0, 0");
        // The asset of a row, when its branch and account are read this way.
        const auto bemDe = [&](qint64 codigo, qint64 estab, qint64 conta) -> TBem * {
            // Gives the asset only when its pair's split state matches this pass. Each charge row
            // is thus taken by exactly one of the two passes.
            const auto it = FBens.find(codigo);
            return it == FBens.end() || it->second.Partidos.contains({estab, conta}) != partidos ? nullptr
                                                                                                : &it->second;
        };
        // Charges before the period, signed by EncargoAssinado and summed per asset and place into
        // Anteriores. A type-5 balance dated on the first day belongs to a transfer on the day
        // before, so it counts here.
        for (TLeitorSQL r(QStringLiteral("select C.CODIGOBEM, C.CODIGOESTAB, C.CONTACTB, %1, sum(%2) from "
                                         "PATENCCONTACONTABIL C where (1 = 1)")
                              .arg(dimensoes, VexaValorLivroAlocacao::EncargoAssinado(QStringLiteral("C.")))
                              + livro + bens
                              + QStringLiteral(" and (C.DATAINICIAL < :I or (C.TIPOENCARGO = 5 and C.DATAINICIAL = "
                                               ":I)) group by C.CODIGOBEM, C.CODIGOESTAB, C.CONTACTB%1")
                                    .arg(partidos ? QStringLiteral(", ") + dimensoes : QString()),
                          periodo);
             r.Proxima();)
            if (TBem *b = bemDe(r.Inteiro(0), r.Inteiro(1), r.Inteiro(2)))
                b->Encargos[Dimensoes(*b, r.Inteiro(1), r.Inteiro(2), r.Inteiro(3), r.Inteiro(4))].Anteriores +=
                    r.Real(5);
        // The state of the row before: asset code, its TBem, the charges being filled and their
        // (company, place) key. A code of -1 makes the first row look the asset up.
        qint64 codigo = -1;
        TBem *bem = nullptr;
        TEncargosBem *encargos = nullptr;
        std::pair<qint64, TDimensoes> ultima;
        // Columns: 0 asset, 1 start, 2 value, 3 type, 4 company, 5 branch, 6 account, 7 and 8 cost
        // centre and location (or 0, 0), 9 end. A charge is read when it starts or ends in the
        // period, or is a type-5 balance dated the day after it.
        for (TLeitorSQL r(QStringLiteral("select C.CODIGOBEM, C.DATAINICIAL, C.VALOR, C.TIPOENCARGO, C.CODIGOEMPRESA, "
                                         "C.CODIGOESTAB, C.CONTACTB, %1, C.DATAFINAL from PATENCCONTACONTABIL C where "
                                         "(1 = 1)")
                              .arg(dimensoes)
                              + livro + bens + QStringLiteral(" and (") + PeriodoMov(QStringLiteral("C.DATAINICIAL"))
                              + QStringLiteral(" or ") + PeriodoMov(QStringLiteral("C.DATAFINAL"))
                              + QStringLiteral(" or (C.TIPOENCARGO = 5 and C.DATAINICIAL = :P))"),
                          periodo);
             r.Proxima();) {
            // The rows mostly come by asset and allocation: the last ones found are tried first.
            if (r.Inteiro(0) != codigo) {
                codigo = r.Inteiro(0);
                const auto it = FBens.find(codigo);
                bem = it == FBens.end() ? nullptr : &it->second;
                encargos = nullptr;
            }
            // Rows of an asset without configuration, or of a pair the other pass takes, are
            // skipped.
            if (!bem || bem->Partidos.contains({r.Inteiro(5), r.Inteiro(6)}) != partidos)
                continue;
            const std::pair<qint64, TDimensoes> alocacao{
                r.Inteiro(4), Dimensoes(*bem, r.Inteiro(5), r.Inteiro(6), r.Inteiro(7), r.Inteiro(8))};
            if (!encargos || alocacao != ultima) {
                ultima = alocacao;
                encargos = &bem->Encargos[alocacao.second];
                // Each (company, place) with charges in the period is listed once. Gerar gives
                // these places their unmoved rows.
                if (std::find(bem->Alocacoes.begin(), bem->Alocacoes.end(), alocacao) == bem->Alocacoes.end())
                    bem->Alocacoes.push_back(alocacao);
            }
            // Type 1 is depreciation and goes to Periodo; types 5 and 6 go to Entradas; any other
            // type goes to Baixados.
            const int tipo = int(r.Inteiro(3));
            // A charge that starts before the period but ends in it was already summed before the
            // period and drops here. A type-5 balance dated :P counts on its transfer's day, the
            // period's last.
            const QDate inicio = VexaAlocacaoMantida::DiaDoEncargo(tipo, r.Data(1));
            if (inicio < FParams.pDataInicial || inicio > FParams.pDataFinal)
                continue;
            (tipo == 1 ? encargos->Periodo : tipo == 5 || tipo == 6 ? encargos->Entradas
                                                                     : encargos->Baixados)[inicio] += r.Real(2);
            // A place several lines share keeps its rows one by one: whose each
            // is goes by the day it ends (a month's charge ending after the
            // period: by the period's last day).
            if (!bem->Gemeos.empty())
                if (const auto gemeo = bem->Gemeos.find(alocacao.second); gemeo != bem->Gemeos.end())
                    gemeo->second.push_back(
                        {tipo, std::min(VexaAlocacaoMantida::DiaDoEncargo(tipo, r.Data(9)), FParams.pDataFinal),
                         r.Real(2), inicio});
        }
    };
    // First every asset with its pairs unsplit, then only the assets with split pairs, 500 codes
    // per read. For example, 1200 such assets give reads of 500, 500 and 200.
    lerEncargos(QString(), false);
    QStringList partidos;
    for (const auto &[codigo, b] : FBens)
        if (!b.Partidos.isEmpty())
            partidos << QString::number(codigo);
    for (qsizetype i = 0; i < partidos.size(); i += 500)
        lerEncargos(QStringLiteral(" and C.CODIGOBEM in (%1)").arg(partidos.mid(i, 500).join(QLatin1Char(','))), true);
    // Runs after both passes, since it splits the Anteriores and the Gemeos rows they filled.
    RepartirEncargos();
}

// Builds a single TRepartidor for the company's assets with shared places, limited to their codes,
// and splits each. When there are none, no TRepartidor is built.
void TVexaDPMovimentacaoGeral::RepartirEncargos()
{
    QStringList codigos;
    for (const auto &[codigo, b] : FBens)
        if (!b.Gemeos.empty())
            codigos << QString::number(codigo);
    if (codigos.isEmpty())
        return;
    const VexaEncargosAlocacao::TRepartidor repartidor(
        QVariantMap{{QStringLiteral("E"), FEmpresa}}, FParams.pDataFinal,
        QStringLiteral("A.CODIGOBEM in (%1)").arg(codigos.join(QLatin1Char(','))));
    for (auto &[codigo, b] : FBens)
        if (!b.Gemeos.empty())
            RepartirEncargos(codigo, b, repartidor);
}

// For each shared place, splits its opening charges and each charge row among the place's
// allocations. Codes are the allocation codes, and the weights are their opening values. The split
// is summed per line into EncargosAlocacao, which EncargosDe prefers over the place's total. The
// vectors are reused from place to place.
void TVexaDPMovimentacaoGeral::RepartirEncargos(qint64 codigo, TBem &bem,
                                                const VexaEncargosAlocacao::TRepartidor &repartidor) const
{
    using VexaMovimentacaoGeral::TEncargosBem;
    std::vector<VexaEncargosAlocacao::TEncargoDoLugar> doLugar;
    std::vector<VexaEncargosAlocacao::TParte> abertura;
    std::vector<std::vector<VexaEncargosAlocacao::TParte>> partes;
    std::vector<double> pesos, cotas;
    for (const auto &[lugar, lidos] : bem.Gemeos) {
        std::vector<const TAlocacao *> alocacoes;
        for (const TAlocacao &a : bem.Valores)
            if (a.Dimensoes == lugar)
                alocacoes.push_back(&a);
        // Sorted by code so that pesos, cotas and porAlocacao share one order with the allocation
        // list.
        std::sort(alocacoes.begin(), alocacoes.end(),
                  [](const TAlocacao *a, const TAlocacao *b) { return a->Codigo < b->Codigo; });
        pesos.clear();
        for (const TAlocacao *a : alocacoes)
            pesos.push_back(a->Valor);
        std::vector<TEncargosBem> porAlocacao(alocacoes.size());
        // Each part to its allocation; what goes to none of those the report
        // holds at the place, by their values.
        const auto dar = [&](double valor, const std::vector<VexaEncargosAlocacao::TParte> &ps, auto &&somar) {
            // Example: a charge of 100 with a part of 60 for one of the place's allocations and 30
            // for an allocation outside it. The 60 goes to its allocation, and the remaining 40 is
            // spread over the place's allocations by their values through Repartir.
            double resto = valor;
            for (const VexaEncargosAlocacao::TParte &p : ps) {
                const auto a = std::find_if(alocacoes.begin(), alocacoes.end(),
                                            [&p](const TAlocacao *x) { return x->Codigo == p.Alocacao; });
                if (a == alocacoes.end())
                    continue;
                somar(porAlocacao[size_t(a - alocacoes.begin())], p.Valor);
                resto -= p.Valor;
            }
            // Rounded so a float remainder below a cent is not spread.
            resto = Nutil::RoundValor(resto, 2);
            if (resto == 0)
                return;
            VexaEncargosAlocacao::TRepartidor::Repartir(resto, pesos, cotas);
            for (size_t k = 0; k < cotas.size(); ++k)
                somar(porAlocacao[k], cotas[k]);
        };
        // The allocations of a place that several lines share hold it all (its
        // cost centre and location are theirs).
        const TDimensoes &real = alocacoes.front()->Lugar;
        const auto encargos = bem.Encargos.find(lugar);
        // The opening charges of the place, in cents; 0 when nothing was charged before the
        // period.
        const double anteriores = encargos == bem.Encargos.end() ? 0.0 : Nutil::RoundValor(encargos->second.Anteriores, 2);
        doLugar.clear();
        for (const TEncargoGemeo &e : lidos)
            doLugar.push_back({e.Tipo, e.DiaDono, e.Valor});
        // Given the asset, the full place, the opening charges, the day before the period and the
        // place's rows, it fills abertura and one part list per row. partes[i] goes with lidos[i].
        repartidor.DoTrecho({codigo, real[0], real[1], real[2], real[3]}, anteriores,
                            FParams.pDataInicial.addDays(-1), doLugar, abertura, partes);
        dar(anteriores, abertura, [](TEncargosBem &e, double v) { e.Anteriores += v; });
        // Each row's parts go, on its day, to the map of its type, by the same type rule as the
        // read.
        for (size_t i = 0; i < lidos.size(); ++i) {
            const TEncargoGemeo &e = lidos[i];
            const auto membro = e.Tipo == 1 ? &TEncargosBem::Periodo
                                : e.Tipo == 5 || e.Tipo == 6 ? &TEncargosBem::Entradas
                                                             : &TEncargosBem::Baixados;
            dar(e.Valor, partes[i], [&](TEncargosBem &x, double v) { (x.*membro)[e.Dia] += v; });
        }
        // Each line takes what its allocations took.
        std::map<qint64, TEncargosBem> linhas;
        // A line's allocations all sit at one narrowed place, since the origin walk stops where
        // the place changes. No place therefore overwrites another's line.
        for (size_t i = 0; i < alocacoes.size(); ++i)
            VexaMovimentacaoGeral::Somar(linhas[alocacoes[i]->Linha], porAlocacao[i]);
        for (auto &[linha, e] : linhas)
            bem.EncargosAlocacao[linha] = std::move(e);
    }
}

// The line of an allocation in force. An allocation not in Valores is its own line.
qint64 TVexaDPMovimentacaoGeral::LinhaDe(const TBem &bem, qint64 alocacao)
{
    for (const TAlocacao &a : bem.Valores)
        if (a.Codigo == alocacao)
            return a.Linha;
    return alocacao;
}

const VexaMovimentacaoGeral::TEncargosBem &TVexaDPMovimentacaoGeral::EncargosDe(const TBem &bem, qint64 linha,
                                                                              const TDimensoes &lugar)
{
    static const VexaMovimentacaoGeral::TEncargosBem semEncargos;
    if (const auto a = bem.EncargosAlocacao.find(linha); a != bem.EncargosAlocacao.end())
        return a->second;
    const auto e = bem.Encargos.find(lugar);
    return e == bem.Encargos.end() ? semEncargos : e->second;
}

// Example: branch 1, account 100, cost centre 7, location 3 stays (1, 100, 7, 3) when (1, 100) is
// split, else becomes (1, 100, 0, 0).
TVexaDPMovimentacaoGeral::TDimensoes TVexaDPMovimentacaoGeral::Dimensoes(const TBem &bem, qint64 estab, qint64 conta,
                                                                         qint64 centro, qint64 local)
{
    return bem.Partidos.contains({estab, conta}) ? TDimensoes{estab, conta, centro, local}
                                                 : TDimensoes{estab, conta, 0, 0};
}

// Cached per company and account. An account absent from PLANOESPEC stays cached with Existe
// false, so it is read once, and Gerar then drops its unmoved rows. A null rate becomes a null
// QVariant.
const TVexaDPMovimentacaoGeral::TConta &TVexaDPMovimentacaoGeral::Conta(qint64 empresa, qint64 conta)
{
    const auto [it, nova] = FContas.try_emplace({empresa, conta});
    if (nova)
        for (TLeitorSQL r(QStringLiteral("select P.DESCRCONTA, P.TAXAENCARGO from PLANOESPEC P where "
                                         "P.CODIGOEMPRESA = :E and P.CONTACTB = :C"),
                          QVariantList{empresa, conta});
             r.Proxima();)
            it->second = {true, r.Texto(0), r.Nulo(1) ? QVariant() : QVariant(r.Real(1))};
    return it->second;
}

// Needs the FLinha and FColunas that Executar prepares. The line is cleared first, so columns this
// row leaves unset (rate, percentage, totals) keep no value from the row before.
void TVexaDPMovimentacaoGeral::Gravar(int tipomov, qint64 empresa, qint64 estab, qint64 bem, qint64 numero,
                                      const QString &chapeira, const QDate &garantia, const QString &descricao,
                                      qint64 conta, const QString &descrConta, const QVariant &taxa, const QDate &data,
                                      const VexaMovimentacaoGeral::TValores &v, const QVariant &totalizar,
                                      const TBem &cfg, bool primeira)
{
    TnLinhaCarga &l = *FLinha;
    const auto c = [this](TColunaDados coluna) { return FColunas[size_t(coluna)]; };
    l.Limpar();
    l.Inteiro(c(cTipoMov), tipomov);
    l.Inteiro(c(cCodigoEmpresa), int(empresa));
    l.Inteiro(c(cCodigoEstab), int(estab));
    l.Real(c(cCodigoBem), double(bem));
    l.Real(c(cNumeroBem), double(numero));
    l.Texto(c(cNumeroChapeira), chapeira);
    l.Data(c(cDataGarantia), garantia);
    l.Texto(c(cDescricaoBem), descricao);
    l.Real(c(cContaCtb), double(conta));
    l.Texto(c(cDescricaoContaCtb), descrConta);
    if (!taxa.isNull())
        l.Real(c(cTaxaEncargo), taxa.toDouble());
    l.Data(c(cData), data);
    l.Real(c(cSaldoInicial), v.SaldoInicial);
    l.Real(c(cAquisicoes), v.Aquisicoes);
    l.Real(c(cBaixas), v.Baixas);
    l.Real(c(cDepreciacao), v.Depreciacao);
    l.Real(c(cEncargosBaixados), v.EncargosBaixados);
    // Floored at zero here and in the total column, while the unfloored closing goes on as the
    // next row's opening.
    l.Real(c(cSaldoFinal), std::max(0.0, v.SaldoFinal));
    // Totals, empty without movement: each movement row's depreciation (its own
    // stretch), the closing of an allocation's last row (`totalizar` true) and
    // the opening of its first (`primeira`), 0 on the other rows.
    if (!totalizar.isNull()) {
        l.Real(c(cDepreciacaoTotalizar), v.Depreciacao);
        l.Real(c(cSaldoFinalTotalizar), totalizar.toBool() ? std::max(0.0, v.SaldoFinal) : 0.0);
        l.Real(c(cSaldoInicialTotalizar), primeira ? v.SaldoInicial : 0.0);
    }
    if (cfg.TemPercentual)
        l.Real(c(cPercentualEncargo), cfg.Percentual);
    cdsDados->CarregarLinha(l);
}

// Runs the base step, empties both results and loads the generated rows into cdsDados in one load.
// FColunas maps each TColunaDados to the column's index in cdsDados. It is built on the first run,
// since the columns are fixed in the constructor.
void TVexaDPMovimentacaoGeral::Executar()
{
    using namespace VexaMovimentacaoGeral;
    TnDMPowerParam::Executar();
    cdsDados->EmptyDataSet();
    cdsSintetico->EmptyDataSet();
    // The rows go into cdsDados as they are made; a failed run leaves it empty.
    cdsDados->IniciarCarga();
    FLinha = std::make_unique<TnLinhaCarga>(cdsDados);
    if (FColunas.empty()) {
        const std::vector<TnFieldDef> colunas = cdsDados->Colunas();
        for (const char *nome : NomesColunasDados)
            FColunas.push_back(int(std::find_if(colunas.begin(), colunas.end(),
                                                [nome](const TnFieldDef &d) {
                                                    return d.Name.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
                                                })
                                   - colunas.begin()));
    }
    // On failure the asset cache and the rows already loaded are dropped before the error goes on.
    try {
        Gerar();
    } catch (...) {
        FBens.clear();
        cdsDados->EmptyDataSet();
        throw;
    }
    cdsDados->FinalizarCarga();
    FLinha.reset();
}

// The companies are the distinct ones in PATBEM that pass the company filter. For each, the caches
// are read in the order the later steps need: configurations, then charges, then movements. The
// account texts and filter answers of the last run are cleared first.
void TVexaDPMovimentacaoGeral::Gerar()
{
    using namespace VexaMovimentacaoGeral;
    FContas.clear();
    for (auto &incluidos : FIncluidos)
        incluidos.clear();
    // Both sections' movements in one read per company, each row going to the
    // sections of its account.
    std::vector<TMapDados> linhas[2];
    std::vector<qint64> empresas;
    for (TLeitorSQL r(QStringLiteral("select distinct CODIGOEMPRESA from PATBEM where 1 = 1")
                      + Nutilinclusao::FilterInterval(QStringLiteral("CODIGOEMPRESA"), FParams.pCodigoEmpresa));
         r.Proxima();)
        empresas.push_back(r.Inteiro(0));
    for (const qint64 codigo : empresas) {
        FEmpresa = codigo;
        LerConfiguracoes();
        LerEncargos();
        const QVariantMap periodo{{QStringLiteral("I"), FParams.pDataInicial},
                                  {QStringLiteral("F"), FParams.pDataFinal},
                                  {QStringLiteral("E"), codigo}};
        for (TLeitorSQL r(GetSQLDados(), periodo); r.Proxima();) {
            // Only assets in the book.
            const auto bem = FBens.find(r.Inteiro(1));
            if (bem == FBens.end())
                continue;
            const TBem &b = bem->second;
            const qint64 empresa = r.Inteiro(0), conta = r.Inteiro(9);
            // Texts of the same asset or account are shared by its rows.
            TConta &c = FContas[{empresa, conta}];
            if (!c.Existe)
                c = {true, r.Texto(10), r.Nulo(11) ? QVariant() : QVariant(r.Real(11))};
            // A row enters section 1 when its account passes the fixed-asset filter and section 2
            // when it passes the intangible one, so it may enter both or neither.
            for (int secao = 1; secao <= 2; ++secao)
                if (Incluido(secao - 1, conta))
                    linhas[secao - 1].push_back({secao, empresa, bem->first, b.NUMEROBEM, r.Inteiro(8), conta,
                                                 b.DESCRICAOBEM, b.NUMEROCHAPEIRA, r.Texto(6).trimmed(), c.DESCRCONTA,
                                                 b.DATAGARANTIA, r.Data(7), c.TAXAENCARGO, r.Real(12), r.Inteiro(14),
                                                 r.Inteiro(15), r.Real(13), r.Inteiro(16), r.Real(17)});
        }
    }
    for (int secao = 1; secao <= 2; ++secao) {
        std::vector<TMapDados> &movimentos = linhas[secao - 1];
        // Stable, by asset then date, so each line's rows come in date order. Rows equal in every
        // key keep their read order.
        std::stable_sort(movimentos.begin(), movimentos.end(), [](const TMapDados &a, const TMapDados &b) {
            return std::tie(a.CODIGOBEM, a.DATA, a.CODIGOESTAB, a.CONTACTB, a.TIPO, a.VALOR)
                   < std::tie(b.CODIGOBEM, b.DATA, b.CODIGOESTAB, b.CONTACTB, b.TIPO, b.VALOR);
        });
        // The rows of one line of allocations (TAlocacao::Linha) follow each
        // other: each one's stretch runs from the day after the one before (the
        // period's start for the first) to its own date (the period's end for the
        // last), and its opening is the closing of the one before; only the last
        // one's closing enters the totals.
        struct TSequencia {
            size_t Ultima = 0;
            bool Iniciada = false;
            QDate Anterior;
            double Saldo = 0;
            // The last row's allocation and its whole value in the book then.
            qint64 Alocacao = 0;
            double Cheio = 0;
        };
        std::unordered_map<qint64, TSequencia> sequencias;
        std::vector<qint64> linhaDe(movimentos.size());
        for (size_t i = 0; i < movimentos.size(); ++i) {
            linhaDe[i] = LinhaDe(FBens.at(movimentos[i].CODIGOBEM), movimentos[i].ALOCACAO);
            // Later rows overwrite earlier ones, so Ultima ends as the index of the line's last
            // row.
            sequencias[linhaDe[i]].Ultima = i;
        }
        const auto lugar = [this](const TMapDados &l) {
            return Dimensoes(FBens.at(l.CODIGOBEM), l.CODIGOESTAB, l.CONTACTB, l.CODIGOCENTROCUSTO,
                             l.CODIGOLOCALFISICO);
        };
        for (size_t i = 0; i < movimentos.size(); ++i) {
            const TMapDados &l = movimentos[i];
            const TBem &b = FBens.at(l.CODIGOBEM);
            const TEncargosBem &e = EncargosDe(b, linhaDe[i], lugar(l));
            TSequencia &s = sequencias.at(linhaDe[i]);
            const bool ultima = s.Ultima == i;
            // Example, period Jan 1 to Dec 31, a line with rows on Mar 10 and Aug 5: the first
            // stretch is Jan 1 to Mar 10 and the second Mar 11 to Dec 31. A line of one row spans
            // the whole period.
            const QDate de = s.Iniciada ? s.Anterior.addDays(1) : FParams.pDataInicial;
            const QDate ate = ultima ? FParams.pDataFinal : l.DATA;
            // The first row's opening: nothing for what enters in the period; else
            // the allocation less what was written off before, less its charges.
            // A later row's, the closing of the one before, and what a change of
            // the book's configuration since it added to what the allocation held.
            double saldoInicial = s.Iniciada ? s.Saldo
                                  : EhAquisicao(l.TIPO) ? 0.0
                                                        : l.VALORALOCACAO - e.AntesDe(FParams.pDataInicial);
            // When the row values the same allocation as the row before and the book's whole value
            // changed, the difference enters the opening. Example: whole 1000 before, 1200 now,
            // allocation value 600 adds 600 × (1 − 1000/1200) = 100. The zero check avoids
            // dividing by zero.
            if (s.Iniciada && s.Alocacao == l.ALOCACAO && l.VALORCHEIO != 0)
                saldoInicial += l.VALORALOCACAO * (1 - s.Cheio / l.VALORCHEIO);
            const TValores v = CalcularMovimento(l, saldoInicial, e, de, ate);
            const bool primeira = !s.Iniciada;
            // Two rows on one day give the second an empty stretch (Mar 11 to Mar 10). The max
            // keeps the next stretch from starting before Mar 11.
            s = {s.Ultima, true, std::max(ate, de.addDays(-1)), v.SaldoFinal, l.ALOCACAO, l.VALORCHEIO};
            // ultima is passed as a non-null totalizar, so every movement row fills its totalizing
            // columns.
            Gravar(secao, l.CODIGOEMPRESA, l.CODIGOESTAB, l.CODIGOBEM, l.NUMEROBEM, l.NUMEROCHAPEIRA, l.DATAGARANTIA,
                   l.DESCRICAOBEM, l.CONTACTB, l.DESCRCONTA, l.TAXAENCARGO, l.DATA, v, ultima, b, primeira);
        }
        // The places with charges in the period, of an account in the chart, with
        // the allocations in force there that have no movement: one row for them
        // all, with their value and charges (a place charged with none in force:
        // its charges alone; where another of its allocations moved, without it).
        // The texts are the asset's, taken when the row is written.
        struct TSemMovimento {
            qint64 CodigoBem, Empresa;
            TDimensoes Dimensoes;
        };
        std::vector<TSemMovimento> semMovimento;
        // Only assets with their PATBEM texts. Each (company, place) with charges whose account
        // passes the section's filter and whose branch passes the branch filter is a candidate.
        for (const auto &[codigo, b] : FBens) {
            if (!b.Cadastrado)
                continue;
            for (const auto &[empresa, d] : b.Alocacoes) {
                if (!Incluido(secao - 1, d[1]) || !Incluido(2, d[0]))
                    continue;
                bool movida = false, parada = false;
                for (const TAlocacao &a : b.Valores)
                    if (a.Dimensoes == d)
                        (sequencias.contains(a.Linha) ? movida : parada) = true;
                // Kept when the place has an allocation outside every moved line, or no allocation
                // in force at all, in which case only its charges remain.
                if (parada || !movida)
                    semMovimento.push_back({codigo, empresa, d});
            }
        }
        // Sorted so the rows go out by asset, company and place.
        std::sort(semMovimento.begin(), semMovimento.end(), [](const TSemMovimento &a, const TSemMovimento &b) {
            return std::tie(a.CodigoBem, a.Empresa, a.Dimensoes) < std::tie(b.CodigoBem, b.Empresa, b.Dimensoes);
        });
        for (const TSemMovimento &s : semMovimento) {
            const qint64 estab = s.Dimensoes[0], conta = s.Dimensoes[1];
            const TConta &c = Conta(s.Empresa, conta);
            if (!c.Existe)
                continue;
            const TBem &b = FBens.at(s.CodigoBem);
            // The value is that of the place's allocations whose line did not move.
            double valor = 0;
            bool movida = false;
            for (const TAlocacao &a : b.Valores)
                if (a.Dimensoes == s.Dimensoes) {
                    if (sequencias.contains(a.Linha))
                        movida = true;
                    else
                        valor += a.Valor;
                }
            TEncargosBem soma;
            // Where another line moved, only the unmoved lines' charges count, since the moved
            // ones are in their rows. Otherwise the place's whole charges count.
            if (movida) {
                std::set<qint64> linhas;
                for (const TAlocacao &a : b.Valores)
                    if (a.Dimensoes == s.Dimensoes && !sequencias.contains(a.Linha))
                        linhas.insert(a.Linha);
                for (const qint64 linha : linhas)
                    Somar(soma, EncargosDe(b, linha, s.Dimensoes));
            }
            // No date and a null totalizar, so Gravar leaves the totalizing columns empty and
            // ValorNoTotal takes this row's own values.
            Gravar(secao, s.Empresa, estab, s.CodigoBem, b.NUMEROBEM, b.NUMEROCHAPEIRA, b.DATAGARANTIA, b.DESCRICAOBEM,
                   conta, c.DESCRCONTA, c.TAXAENCARGO, QDate(),
                   CalcularSemMovimento(valor, movida ? soma : EncargosDe(b, 0, s.Dimensoes), FParams.pDataInicial,
                                        FParams.pDataFinal),
                   QVariant(), b);
        }
    }
    // Cleared so the next run starts from an empty cache.
    FBens.clear();
}

// The synthetic model (2) sums, per section and account, what each row of cdsDados adds to the
// totals into cdsSintetico, rounded to cents. Any other model prints cdsDados by section, the
// chosen order and asset code, totalling through ValorNoTotal.
std::optional<TnRelatorio> TVexaDPMovimentacaoGeral::Relatorio()
{
    TnRelatorio r = CabecalhoRelatorio();
    r.CampoGrupo = QStringLiteral("TIPOMOV");
    static const char *const somadas[] = {"AQUISICOES", "BAIXAS", "DEPRECIACAO", "SALDOFINAL", "ENCARGOSBAIXADOS"};
    if (FParams.pModelo == 2) {
        // One line per section and account, with what enters the totals.
        std::map<std::pair<int, qint64>, std::pair<QString, std::array<double, std::size(somadas)>>> contas;
        for (cdsDados->First(); !cdsDados->Eof(); cdsDados->Next()) {
            const auto f = [this](const char *nome) { return cdsDados->FieldByName(QLatin1String(nome)); };
            auto &[descricao, somas] = contas[{f("TIPOMOV")->AsInteger(), qint64(f("CONTACTB")->AsFloat())}];
            // Every row of an account carries the same text, so the last one read stands.
            descricao = f("DESCRICAOCONTACTB")->AsString();
            for (size_t i = 0; i < std::size(somadas); ++i)
                somas[i] += ValorNoTotal(cdsDados, QLatin1String(somadas[i]));
        }
        cdsSintetico->EmptyDataSet();
        for (const auto &[chave, conta] : contas) {
            cdsSintetico->Append();
            cdsSintetico->FieldByName(QStringLiteral("TIPOMOV"))->SetAsInteger(chave.first);
            cdsSintetico->FieldByName(QStringLiteral("CONTACTB"))->SetAsFloat(double(chave.second));
            cdsSintetico->FieldByName(QStringLiteral("DESCRICAOCONTACTB"))->SetAsString(conta.first);
            for (size_t i = 0; i < std::size(somadas); ++i)
                cdsSintetico->FieldByName(QLatin1String(somadas[i]))->SetAsFloat(Nutil::RoundValor(conta.second[i], 2));
            cdsSintetico->Post();
        }
        r.DataSet = cdsSintetico;
        r.Colunas = {QStringLiteral("CONTACTB"), QStringLiteral("DESCRICAOCONTACTB"), QStringLiteral("AQUISICOES"),
                     QStringLiteral("BAIXAS"), QStringLiteral("DEPRECIACAO"), QStringLiteral("ENCARGOSBAIXADOS"),
                     QStringLiteral("SALDOFINAL")};
        r.CamposTotal = {QStringLiteral("AQUISICOES"), QStringLiteral("BAIXAS"), QStringLiteral("DEPRECIACAO"),
                         QStringLiteral("ENCARGOSBAIXADOS"), QStringLiteral("SALDOFINAL")};
        r.ColunasChave = {QStringLiteral("CONTACTB")};
        return r;
    }
    static const char *const ordens[] = {"CODIGOBEM", "NUMEROCHAPEIRA", "DATA", "SALDOFINAL", "DATAGARANTIA", "NUMEROBEM"};
    // An order outside 1 to 6 is clamped: 0 orders by asset code, 9 by asset number.
    const int ordem = std::clamp(FParams.pOrdem, 1, 6);
    cdsDados->SetIndexFieldNames(QStringLiteral("TIPOMOV;%1;CODIGOBEM").arg(QLatin1String(ordens[ordem - 1])));
    r.DataSet = cdsDados;
    r.Colunas = {QStringLiteral("NUMEROBEM"), QStringLiteral("DESCRICAOBEM"), QStringLiteral("NUMEROCHAPEIRA"),
                 QStringLiteral("CODIGOESTAB"), QStringLiteral("CONTACTB"), QStringLiteral("DATA"),
                 QStringLiteral("SALDOINICIAL"), QStringLiteral("AQUISICOES"), QStringLiteral("BAIXAS"),
                 QStringLiteral("DEPRECIACAO"), QStringLiteral("ENCARGOSBAIXADOS"), QStringLiteral("SALDOFINAL"),
                 QStringLiteral("PERCENTUALENCARGO")};
    if (FParams.pListarTaxaEncargo)
        r.Colunas << QStringLiteral("TAXAENCARGO");
    r.CamposTotal = {QStringLiteral("SALDOINICIAL"), QStringLiteral("AQUISICOES"), QStringLiteral("BAIXAS"),
                     QStringLiteral("DEPRECIACAO"), QStringLiteral("ENCARGOSBAIXADOS"), QStringLiteral("SALDOFINAL")};
    // Totals go through ValorNoTotal, so balances carried along a line count once.
    r.ValorTotal = [](TnClientDataSet *cds, TnField *f) { return ValorNoTotal(cds, f->FieldName()); };
    r.ColunasChave = {QStringLiteral("NUMEROBEM")};
    return r;
}
