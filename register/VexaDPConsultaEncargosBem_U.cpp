/*
 * Shows one asset's charges split over three books. A row with depreciation type 1 goes to book 0;
 * any other row goes to book 2 when its configuration type is 2, and to book 1 otherwise. Executar
 * works out each book's base, fills the detail grids from PATENCCONTACONTABIL and sums their
 * signed values into an appropriated row, adjusts the fair-value total, then adds a total row and
 * a balance row to each book and decides which books show. The recalculation asks for a month,
 * checks the posted months, regenerates the charges and runs the query again inside one
 * transaction. The name arrays and the three-element members FDetalhe, FTotais and FVisivel all
 * share the book index 0 to 2.
 */
#include "VexaDPConsultaEncargosBem_U.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TLeitorSQL.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "TnTransacao.h"
#include "TnUtilCFGPat.h"
#include "VexaContabilizacaoMovimento.h"
#include "VexaDCPATCFGBEM_U.h"
#include "VexaValorLivroAlocacao.h"

#include <QKeyCombination>

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaEncargosBem);

namespace {

// Position gives the book, and the same index picks the detail and the totals dataset in
// Resultados, in the constructor and in Executar. The names must match the declared results
// exactly as spelled.
const char *const NOMES_DETALHE[] = {"cdsContaContabil", "cdsContaContabilSocietario", "cdsContaContabilValorJusto"};
const char *const NOMES_TOTAIS[] = {"cdsTotContaContabil", "cdsTotContaContabilSocientario", "cdsTotContaValorJusto"};

// These are the TipoTotal values. The totals grids are indexed on TipoTotal, so their rows show in
// the order total, appropriated, balance.
enum { tdTotalBem = 0, tdApropriado = 1, tdSaldo = 2 };

// The base of a book: its first column of the first row, 0 when none or null.
double Base(const QString &sql, qint64 bem)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(sql, QVariantMap{{QStringLiteral("pCodigoBem"), bem}});
    // No row, or a null first column, gives 0, because a null QVariant converts to 0.0.
    return r.Linhas.isEmpty() ? 0 : r.Linhas.first().value(0).toDouble();
}

// The last day the asset's rows change what it holds (a configuration starts,
// an allocation starts or ends, a write-off): the query lists every charge of
// the asset, through the end of its life, and sets them against the value its
// books hold once all of that is in effect. None for an asset merged into
// another (its allocations stay as they were, the ledgers take it out at the
// merge) or with no such row.
QDate FimDoRegistro(qint64 bem)
{
    // The date stays invalid when the outer exists filter drops the row. Otherwise the loop keeps
    // the greatest of the four maximum dates.
    QDate fim;
    for (TLeitorSQL l(
             QStringLiteral("select max(D) from (select max(DATAINICIAL) as D from PATCFGBEM where CODIGOBEM = "
                            ":B union all select max(DATAINICIAL) from PATBEMCONTACONTABIL where CODIGOBEM = :B "
                            "union all select max(DATAFINAL) from PATBEMCONTACONTABIL where CODIGOBEM = :B "
                            "union all select max(X.DATABAIXA) from PATBAIXABEMCONTACONTABIL X join "
                            "PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = X.CODIGOBEMCONTACONTABIL "
                            "where A.CODIGOBEM = :B) R where exists (select 1 from PATBEM where CODIGOBEM = :B "
                            "and coalesce(SITUACAO, 0) <> 3)"),
             QVariantMap{{QStringLiteral("B"), bem}});
         l.Proxima();)
        fim = l.Data(0);
    return fim;
}

// The corporate and fair-value statement: the value of the book's newest
// configuration less the write-offs' values. It stands for a merged asset and
// for one whose allocations hold no configuration of the book.
QString BaseSocietaria(int tipoConfiguracao)
{
    // The subquery picks the configuration of the given type with the highest CODIGOCFGBEM that is
    // not depreciation type 1. The write-offs are summed over all the asset's allocations. For
    // example, VALORSOCIETARIO 1000 with write-offs of 150 and 50 gives 800. Without such a
    // configuration there is no row, and Base returns 0.
    return QStringLiteral(
               "select CF.VALORSOCIETARIO - (select coalesce(sum(B.VALOR), 0) from PATBEMContacontabil P join "
               "PATBAIXABEMContacontabil B on B.CODIGOBEMContacontabil = P.CODIGOBEMContacontabil where P.CODIGOBEM = "
               "CF.CODIGOBEM) valor from patcfgbem CF where CF.CODIGOBEM = :pCodigoBem and CF.CODIGOCFGBEM = (select "
               "max(CODIGOCFGBEM) from patcfgbem where CODIGOBEM = :pCodigoBem and TIPODEPRECIACAO <> 1 and "
               "TIPOCONFIGURACAO = %1)")
        .arg(tipoConfiguracao);
}

// Each book's charges and its totals.
QList<TnResultado> Resultados()
{
    const QString formato = QStringLiteral("###,###,##0.00");
    QList<TnResultado> r;
    // Each book adds its detail result and then its totals result, six results in all. Only the
    // account label of book 0 differs, by its accent.
    for (int livro = 0; livro < 3; ++livro) {
        r << TnResultado{
            .Nome = QString::fromLatin1(NOMES_DETALHE[livro]),
            .Colunas = {{.Nome = QStringLiteral("TipoEncargo"), .Tipo = ftInteger, .Visivel = false},
                        // Wide enough for "Baixa por Tranferência".
                        {.Nome = QStringLiteral("DescrTipoEncargo"), .Tipo = ftString, .Tamanho = 22,
                         .Rotulo = QStringLiteral("Tipo do Encargo")},
                        {.Nome = QStringLiteral("TipoDepreciacao"), .Tipo = ftString, .Tamanho = 20,
                         .Rotulo = QStringLiteral("Forma Depreciação")},
                        {.Nome = QStringLiteral("CodigoEstab"), .Tipo = ftInteger,
                         .Rotulo = QStringLiteral("Codigo Estabelecimento")},
                        {.Nome = QStringLiteral("Codigoctb"), .Tipo = ftLargeint,
                         .Rotulo = livro == 0 ? QStringLiteral("Conta Contabil") : QStringLiteral("Conta Contábil")},
                        {.Nome = QStringLiteral("CodigoCentroCusto"), .Tipo = ftLargeint,
                         .Rotulo = QStringLiteral("Centro de Custo")},
                        {.Nome = QStringLiteral("CodigoLocalFisico"), .Tipo = ftLargeint,
                         .Rotulo = QStringLiteral("Local Físico")},
                        {.Nome = QStringLiteral("DataInicial"), .Tipo = ftDate, .Rotulo = QStringLiteral("Data Inicial")},
                        {.Nome = QStringLiteral("DataFinal"), .Tipo = ftDate, .Rotulo = QStringLiteral("Data Final")},
                        {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Valor Encargo"),
                         .Formato = formato}},
            .Indice = QStringLiteral("DATAINICIAL;DATAFINAL;TIPOENCARGO")};
        // The totals dataset holds at most one row for each TipoTotal in practice:
        // AdicionarApropriado reuses its row and GerarTotais adds the other two once after an
        // empty.
        r << TnResultado{.Nome = QString::fromLatin1(NOMES_TOTAIS[livro]),
                         .Colunas = {{.Nome = QStringLiteral("TipoTotal"), .Tipo = ftInteger, .Visivel = false},
                                     {.Nome = QStringLiteral("Descrisao"), .Tipo = ftString, .Tamanho = 40,
                                      .Rotulo = QStringLiteral("Descrição")},
                                     {.Nome = QStringLiteral("ValorTotal"), .Tipo = ftFloat,
                                      .Rotulo = QStringLiteral("Valor Total"), .Formato = formato}},
                         .Indice = QStringLiteral("TipoTotal")};
    }
    return r;
}

} // namespace

TVexaDPConsultaEncargosBem::TVexaDPConsultaEncargosBem(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Consulta de Encargos por Bem"),
                      .Acoes = {{.Categoria = QStringLiteral("00 Pat 2.0\\10 Consultas"),
                                 .Caption = QStringLiteral("Consulta de Encargos por Bem"),
                                 .Ordem = 10,
                                 .Direito = false}},
                      .Parametros = {Nparametros::Bem(
                          &FParams.pCodigoBem, {.Caption = QStringLiteral("Codigo Bem"),
                                                .Invalido = QStringLiteral("'%1' não é um código de bem válido")})},
                      // The recalculation opens its own transaction.
                      .TransacaoPropria = true,
                      .Form = QStringLiteral("TVexaFMConsultaEncargosBem"),
                      .Resultados = Resultados()},
                     parent),
      nActRecalcularEncargosCloud(nActionList.Add<TnActAbrirProcesso>())
{
    // The action opens the recalculation process, and pCodigoBem is passed as both master and
    // detail field, so the process receives this query's asset.
    TnActAbrirProcesso &recalcular = *nActRecalcularEncargosCloud;
    VexaPatCfgBem::AcaoWeb(recalcular, QStringLiteral("nActRecalcularEncargosCloud"),
                           QStringLiteral("Recalcular Encargos"), 126, QStringLiteral("TVexaDPRecalcularEncargosCloud"));
    recalcular.Hint = QStringLiteral("Recalcula os encargos a partir da data informada");
    recalcular.Dono = this;
    recalcular.CamposMestre = QStringLiteral("pCodigoBem");
    recalcular.CamposDetalhe = QStringLiteral("pCodigoBem");

    // The asset comes from the form that opens the query, or is chosen in the
    // panel when the query opens from the menu.
    npqPowerParam->Find(QStringLiteral("pCodigoBem"))->ParametroUsuario = true;

    for (int livro = 0; livro < 3; ++livro) {
        // The datasets are looked up by the names Resultados declared, in the same book order.
        FDetalhe[livro] = static_cast<TnClientDataSet *>(Objetos(QString::fromLatin1(NOMES_DETALHE[livro])));
        FTotais[livro] = static_cast<TnClientDataSet *>(Objetos(QString::fromLatin1(NOMES_TOTAIS[livro])));
    }
}

void TVexaDPConsultaEncargosBem::DepoisConfigurar(QObject *form)
{
    // The flag is set before the base configuration runs.
    SetNaoCriarTrans(true);
    TnDMPowerParam::DepoisConfigurar(form);
    // The recalculation action is attached to each totals grid only when there is no form or in
    // HTTP mode. The contains check keeps a repeated configuration from adding it twice.
    if (!form || Nmodos::EhHttpExe())
        for (TnClientDataSet *t : FTotais)
            if (!t->Acoes.contains(nActRecalcularEncargosCloud->Name))
                t->Acoes << nActRecalcularEncargosCloud->Name;
}

// An unknown type gives an empty description instead of raising, unlike the write-off query.
QString TVexaDPConsultaEncargosBem::DescricaoTipoEncargo(int tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("Encargo do Mês");
    case 2: return QStringLiteral("Baixa por Perda");
    case 3: return QStringLiteral("Baixa por Venda");
    case 4: return QStringLiteral("Baixa por Tranferência");
    case 5: return QStringLiteral("Saldo de Tranferência");
    case 6: return QStringLiteral("Saldo Anterior");
    case 7: return QStringLiteral("Baixa por Devolução");
    default: return QString();
    }
}

QString TVexaDPConsultaEncargosBem::DescricaoTipoDepreciacao(int tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("Normal");
    case 2: return QStringLiteral("Linha Reta");
    case 3: return QStringLiteral("Saldos Decrescentes");
    case 4: return QStringLiteral("Unidades Produzidas");
    case 5: return QStringLiteral("Saldos Crescentes");
    default: return QString();
    }
}

qint64 TVexaDPConsultaEncargosBem::CodigoBem()
{
    // The asset of the last run; none given is refused as the binding refuses a text.
    if (Param(QStringLiteral("pCodigoBem"))->Vazio())
        throw EnErro(QStringLiteral("'' não é um código de bem válido"));
    return FParams.pCodigoBem;
}

double TVexaDPConsultaEncargosBem::TotalApropriado(int livro) const
{
    // When the book has no appropriated row yet, Lookup gives null, which is read as 0.
    const QVariant v = FTotais[livro]->Lookup(QStringLiteral("TipoTotal"), tdApropriado, QStringLiteral("ValorTotal"));
    return v.isNull() ? 0 : v.toDouble();
}

void TVexaDPConsultaEncargosBem::AdicionarApropriado(int livro, int tipoEncargo, double valor)
{
    TnClientDataSet *t = FTotais[livro];
    // The first charge of a book creates the appropriated row at 0. Each charge then adds
    // SinalEncargo(type) times its value, rounded to 2 places. For example, 100 and then 30 with a
    // sign of -1 gives 70.
    if (t->Locate(QStringLiteral("TipoTotal"), tdApropriado)) {
        t->Edit();
    } else {
        t->Append();
        t->FieldByName(QStringLiteral("TipoTotal"))->SetAsInteger(tdApropriado);
        t->FieldByName(QStringLiteral("Descrisao"))->SetAsString(QStringLiteral("Total Apropriado"));
        t->FieldByName(QStringLiteral("ValorTotal"))->SetAsFloat(0);
    }
    TnField *total = t->FieldByName(QStringLiteral("ValorTotal"));
    total->SetAsFloat(
        Nutil::RoundValor(total->AsFloat() + VexaValorLivroAlocacao::SinalEncargo(tipoEncargo) * valor, 2));
    t->Post();
}

void TVexaDPConsultaEncargosBem::GerarTotais(int livro, double base)
{
    TnClientDataSet *t = FTotais[livro];
    // The appropriated value is read before the new rows are appended, and it already includes the
    // fair-value adjustment when Executar has made one.
    const double apropriado = TotalApropriado(livro);
    auto linha = [t](int tipo, const QString &texto, double valor) {
        t->Append();
        t->FieldByName(QStringLiteral("TipoTotal"))->SetAsInteger(tipo);
        t->FieldByName(QStringLiteral("Descrisao"))->SetAsString(texto);
        t->FieldByName(QStringLiteral("ValorTotal"))->SetAsFloat(valor);
        t->Post();
    };
    linha(tdTotalBem, QStringLiteral("Total Encargos do Bem"), base);
    // The balance is the base less the appropriated value, for example 1200 − 450 = 750.
    linha(tdSaldo, QStringLiteral("Saldo a Apropriar"), Nutil::RoundValor(base - apropriado, 2));
}

void TVexaDPConsultaEncargosBem::Executar()
{
    TnDMPowerParam::Executar();
    // The company is 0 when the external variable is not a number.
    const int empresa = int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresa")), 0));
    ControlePat().SetCodigoEmpresa(empresa);
    const qint64 bem = CodigoBem();

    // The first book's base is the asset's value less the value of all its write-offs.
    FValorTotalBem = Base(
        QStringLiteral("select PB.VALOR - (select coalesce(sum(B.VALOR), 0) from PATBEMContacontabil P join "
                       "PATBAIXABEMContacontabil B on B.CODIGOBEMContacontabil = P.CODIGOBEMContacontabil where "
                       "P.CODIGOBEM = PB.CODIGOBEM)from patbem PB where PB.CODIGOBEM = :pCodigoBem"),
        bem);
    // A corporate or fair-value book holds its configuration's value (the whole
    // asset's) less what the write-offs took of it, as the ledgers and the
    // charge engine read it.
    const QDate fim = FimDoRegistro(bem);
    // The value the book holds at the asset's last change is used when that date exists and the
    // book exists then; otherwise the configuration statement gives the base.
    const auto baseDoLivro = [&](int tipoConfiguracao) {
        if (fim.isValid())
            if (const auto livro = VexaValorLivroAlocacao::LivroDoBemEm(bem, tipoConfiguracao, fim); livro.Existe)
                return livro.Valor;
        return Base(BaseSocietaria(tipoConfiguracao), bem);
    };
    FValorTotalBemSocietario = baseDoLivro(1);
    FValorTotalValorJusto = baseDoLivro(2);

    // The loop reads the columns by position: 0 company, 1 to 4 the codes, 5 and 6 the dates, 7
    // the value, 8 the charge type, 9 the depreciation type and 10 the configuration type.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select CODIGOEMPRESA, CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, DATAINICIAL, "
                       "DATAFINAL, VALOR, TIPOENCARGO, TIPODEPRECIACAO, TIPOCONFIGURACAO from PATENCCONTACONTABIL "
                       "where CODIGOBEM = :pCodigoBem order by DATAINICIAL, CONTACTB, DATAFINAL "),
        {bem});
    // All six datasets are emptied so a rerun, including the one after a recalculation, starts
    // from nothing.
    for (int livro = 0; livro < 3; ++livro) {
        FDetalhe[livro]->EmptyDataSet();
        FTotais[livro]->EmptyDataSet();
    }
    // The fetched fair-value rows, in the fetched order, and their values.
    QList<double> valoresJustos;
    for (const QVariantList &l : r.Linhas) {
        const int tipoDepreciacao = l[9].toInt();
        // For example, depreciation type 1 goes to book 0 whatever its configuration. Type 4 with
        // configuration 2 goes to book 2, and type 4 with configuration 1 goes to book 1.
        const int livro = tipoDepreciacao == 1 ? 0 : l[10].toInt() == 2 ? 2 : 1;
        const int tipoEncargo = l[8].toInt();
        const double valor = l[7].toDouble();
        TnClientDataSet *d = FDetalhe[livro];
        d->Append();
        d->FieldByName(QStringLiteral("TipoEncargo"))->SetAsInteger(tipoEncargo);
        d->FieldByName(QStringLiteral("DescrTipoEncargo"))->SetAsString(DescricaoTipoEncargo(tipoEncargo));
        d->FieldByName(QStringLiteral("TipoDepreciacao"))->SetAsString(DescricaoTipoDepreciacao(tipoDepreciacao));
        d->FieldByName(QStringLiteral("CodigoEstab"))->SetValue(l[1]);
        d->FieldByName(QStringLiteral("Codigoctb"))->SetValue(l[2]);
        d->FieldByName(QStringLiteral("CodigoCentroCusto"))->SetValue(l[3]);
        d->FieldByName(QStringLiteral("CodigoLocalFisico"))->SetValue(l[4]);
        d->FieldByName(QStringLiteral("DataInicial"))->SetValue(l[5]);
        d->FieldByName(QStringLiteral("DataFinal"))->SetValue(l[6]);
        d->FieldByName(QStringLiteral("Valor"))->SetAsFloat(valor);
        // The total is updated on the totals dataset while the detail row is still being appended;
        // the two datasets are separate.
        AdicionarApropriado(livro, tipoEncargo, valor);
        d->Post();
        // The adjustment reads the company's fair-value rows of the asset by its full code.
        if (l[10].toInt() == 2 && l[0].toInt() == empresa)
            valoresJustos << valor;
    }

    // Fair-value adjustment: the last fair-value row takes the difference to the
    // base, and the total becomes the plain sum of those rows; the grid keeps
    // the rows as stored.
    const double apropriadoJusto = TotalApropriado(2);
    // The adjustment happens only with a nonzero base that differs from the signed appropriated
    // value and at least one collected row. For example, with a base of 1000, appropriated 990 and
    // rows 400 and 590, the last row becomes 600, and the total becomes 1000.
    if (FValorTotalValorJusto != 0 && FValorTotalValorJusto != apropriadoJusto && !valoresJustos.isEmpty()) {
        valoresJustos.last() += FValorTotalValorJusto - apropriadoJusto;
        double soma = 0;
        for (double v : valoresJustos)
            soma += v;
        TnClientDataSet *t = FTotais[2];
        // The appropriated row is only edited when it exists; it does once any fair-value row was
        // loaded.
        if (t->Locate(QStringLiteral("TipoTotal"), tdApropriado)) {
            t->Edit();
            t->FieldByName(QStringLiteral("ValorTotal"))->SetAsFloat(Nutil::RoundValor(soma, 2));
            t->Post();
        }
    }

    // The totals are made after the adjustment, so the fair-value balance uses the adjusted
    // appropriated value.
    GerarTotais(0, FValorTotalBem);
    GerarTotais(1, FValorTotalBemSocietario);
    GerarTotais(2, FValorTotalValorJusto);

    FVisivel[0] = !FDetalhe[0]->IsEmpty();
    // The corporate book shows whenever a matching configuration exists, even when it has no
    // charge rows; the other two books show only when they have rows.
    FVisivel[1] = Nutildb::ConsultarSQL(QStringLiteral("select CODIGOCFGBEM from PATCFGBEM where CODIGOBEM = :pCodigoBem "
                                                       "and TIPODEPRECIACAO <> 1 and TIPOCONFIGURACAO = 1"),
                                        {bem})
                      .Linhas.size()
                  > 0;
    FVisivel[2] = !FDetalhe[2]->IsEmpty();

    const TResultadoSQL cfg = Nutildb::ConsultarSQL(
        QStringLiteral("select UTILCENTROCUSTO, UTILLOCALFISICO from CFGEMPRESAPAT where CODIGOEMPRESA = :pEmpresa"),
        {empresa});
    // A column shows only when the company's setting is the text "1". A company without a
    // CFGEMPRESAPAT row hides both columns, since value() on a missing row gives an empty variant.
    const bool centro = cfg.Linhas.value(0).value(0).toString() == QLatin1String("1");
    const bool local = cfg.Linhas.value(0).value(1).toString() == QLatin1String("1");
    for (TnClientDataSet *d : FDetalhe) {
        d->FieldByName(QStringLiteral("CodigoCentroCusto"))->Visible = centro;
        d->FieldByName(QStringLiteral("CodigoLocalFisico"))->Visible = local;
        // Every grid is put back on its first row after loading.
        d->First();
    }
    for (TnClientDataSet *t : FTotais)
        t->First();

    // The message is shown only when all three books are empty; their totals rows are still
    // generated.
    if (FDetalhe[0]->IsEmpty() && FDetalhe[1]->IsEmpty() && FDetalhe[2]->IsEmpty())
        Ndialogs::nShowMessage(QStringLiteral("O bem não possui encargos"));
}

void TVexaDPConsultaEncargosBem::RecalcularEncargos()
{
    // The month is asked for in a modal panel of its own. Cancelling, or confirming with no month,
    // returns without any change or message.
    TnPowerParam painel;
    painel.Caption = QStringLiteral("Informe a data inicial para recálculo");
    Nparametros::Declarar(painel, {Nparametros::MesAno(nullptr, {.Alias = QStringLiteral("pData"),
                                                                 .Caption = QStringLiteral("Período Inicial para Recálculo"),
                                                                 .Dica = QStringLiteral("Informe a data inicial para recálculo")})});
    TnPowerParamItem *data = painel.Param(QStringLiteral("pData"));
    TnPedidoModal pedido(QStringLiteral("Informe a data inicial para recálculo"), &painel);
    pedido.Largura = 350;
    pedido.Altura = 100;
    if (Ndialogs::ExibirModal(pedido) != mrOk || data->Vazio())
        return;
    // Any day typed is moved back to the first day of its month before regenerating.
    RecalcularEncargosDesde(Nutil::StartOfTheMonth(data->AsDate()));
    Ndialogs::nShowMessageConclusion(QStringLiteral("Recálculo concluído"));
}

void TVexaDPConsultaEncargosBem::RecalcularEncargosDesde(const QDate &mes)
{
    // The commit is reached only when the check, the regeneration and the rerun all return without
    // raising.
    TnTransacao t;
    // The company's charges first: the posted months are checked under the lock.
    VexaContabilizacaoMovimento::TGravacaoGuardada(
        int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresa")), 0)))
        .Verificar({.Data = mes,
                    .MensagemContabilizado = QStringLiteral("Operação cancelada, existem períodos apurados após o "
                                                            "período informado!")});
    TVexaServicos::RegerarEncargos(CodigoBem(), mes);
    // The query is run again inside the transaction so the grids show the regenerated charges
    // before the commit.
    Executar();
    t.Commit();
}
