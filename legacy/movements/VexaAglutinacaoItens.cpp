/*
 * Merges several fixed-asset items into one new item, and undoes such merges and single-date
 * write-offs. Aglutinar takes its locks and loads the source codes into the temporary list FONTES.
 * It then reads each source's item row and write-offs into a TFonte and inserts the new item with
 * its header and allocations. Next it checks each source and writes all of them off in full on the
 * day before the new item's date, linking them to it in PATRIMONIOOBJGRUPO. CancelarAglutinacao
 * follows those links and that same date back through ExcluirBaixas, which restores each source's
 * credit end from DATAFINALCREDANT. Every operation runs in one transaction that is rolled back on
 * any error, and the helpers share the temporary tables by name, so CarregarFontes must run before
 * LerFontes and BaixarFontes.
 */
#include "VexaAglutinacaoItens.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnParam.h"
#include "NbloqueioBem.h"
#include "Ndialogs.h"
#include "NutilSQL.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "SqlExecucao.h"
#include "TLeitorSQL.h"
#include "TResultadoSQL.h"
#include "TVexaDMControleApuracao.h"
#include "TVexaDMControleContaCtb.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnDMControleEstab.h"
#include "TnDMControleUsuario.h"
#include "TnDMSQLDataSet.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <tuple>
#include <utility>

namespace VexaAglutinacaoItens {
namespace {

// Passed to RelancarComContexto after each rollback below, so every failing merge, merge
// cancellation or write-off cancellation reports this text.
const QString CANCELADA = QStringLiteral("Operação cancelada! Não foi possível efetuar a operação!\r\n");
// The source list of a merge, for the set-wise statements.
const QString FONTES = QStringLiteral("TMPFONTESAGLUTINACAOITEM");
// The credit ends to put back on the items whose write-offs a cancellation deletes.
const QString CREDITOS = QStringLiteral("TMPCREDITOSBAIXAITEM");

// Turns a null QVariant into a default-constructed one and passes any other value through; used
// for the optional person and invoice number bound as parameters.
QVariant Nulo(const QVariant &v)
{
    return v.isNull() ? QVariant() : v;
}

// Amounts are summed and compared in whole cents rather than doubles: rounds to the nearest cent,
// halves away from zero, so 0.125 gives 13 and 1000.00 gives 100000.
qint64 Centavos(double v)
{
    return std::llround(v * 100);
}

QString Numero(qint64 codigo)
{
    return QString::number(codigo);
}

// What the merge reads of a source.
struct TFonte {
    // Stays false when a listed code matches no PATRIMONIOOBJCTB row; the row fields then keep
    // their defaults, Valor 0 included.
    bool Existe = false;
    QDate DataLcto;
    // True only when the column BAIXADO reads '1'.
    bool Baixado = false;
    int Quantidade = 0;
    qint64 Valor = 0; // cents
    int Estab = 0;
    qint64 Conta = 0;
    // The item's DATAFINALCRED, null when the column is; written into the merge write-off as
    // DATAFINALCREDANT.
    QVariant DataFinalCred;
    // Its write-offs.
    int QuantidadeBaixada = 0;
    qint64 ValorBaixado = 0; // cents
    // Lowest and highest SEQ among the item's write-offs, both 0 when it has none; the merge
    // write-off takes UltimaSeq + 1, so 1 for an item without write-offs.
    int PrimeiraSeq = 0, UltimaSeq = 0;
    // PrimeiraBaixa is the date of the write-off with the lowest SEQ, UltimaBaixa the latest date
    // of any write-off; both stay invalid without write-offs.
    QDate PrimeiraBaixa, UltimaBaixa;
    // Encargo is set by any PATRIMONIOENCCTB row of the item; CentroPosterior and LocalPosterior
    // by a cost-centre or location allocation dated after the write-off date, read only when the
    // company uses centres or locations.
    bool Encargo = false, CentroPosterior = false, LocalPosterior = false;
};

// Replaces the temporary list with the given codes, ORDEM being each code's position; ORDEM is the
// key, so a code listed twice takes two rows. LerFontes, BaixarFontes and the link insert all read
// this table.
void CarregarFontes(const std::vector<qint64> &fontes)
{
    TnDMConexao &c = nDMConexao();
    c.Executar(QStringLiteral("drop table if exists ") + FONTES);
    c.Executar(QStringLiteral("create temporary table %1 (ORDEM integer primary key, CODIGO bigint not null)")
                   .arg(FONTES));
    TnBulkInsert carga(FONTES, {QStringLiteral("ORDEM"), QStringLiteral("CODIGO")}, &c);
    for (size_t i = 0; i < fontes.size(); ++i)
        carga.Adicionar({qint64(i), fontes[i]});
    carga.Finalizar();
}

// Gives one TFonte per listed code. The first query left-joins the list to the items, so unknown
// codes still get an entry; a code listed twice yields two rows, which is why the flags are OR-ed
// rather than assigned. The second query folds in every write-off of the listed items.
QHash<qint64, TFonte> LerFontes(int empresa, const QDate &dataBaixa, bool centro, bool local)
{
    QHash<qint64, TFonte> f;
    // Each source with its row, if any, and what refuses it: charges, an
    // allocation after the write-off date; in one pass over the list.
    const auto marca = [](const char *tabela, const char *depois) {
        return QStringLiteral(" ,case when exists (select 1 from %1 A where A.CODIGOEMPRESA = :E and "
                              "A.CODIGOPATRIMONIOOBJCTB = F.CODIGO%2) then 1 else 0 end")
            .arg(QLatin1String(tabela), QLatin1String(depois));
    };
    // Stands in for a flag column when centres or locations are off, so the flags stay at indexes
    // 10 and 11.
    const QString sem = QStringLiteral(" ,0");
    const QString sql =
        QStringLiteral("select F.CODIGO, P.CODIGOPATRIMONIOOBJCTB, P.DATALCTOPAT, P.BAIXADO, P.QUANTIDADE, "
                       "P.VALORPATRIMONIO, P.CODIGOESTAB, P.CONTACTB, P.DATAFINALCRED")
        + marca("PATRIMONIOENCCTB", "")
        + (centro ? marca("PATRIMONIOOBJCCUSTO", " and A.DATALCTOPAT > :D") : sem)
        + (local ? marca("PATRIMONIOOBJLFISICO", " and A.DATALCTOPAT > :D") : sem)
        + QStringLiteral(" from %1 F left join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = :E and "
                         "P.CODIGOPATRIMONIOOBJCTB = F.CODIGO")
              .arg(FONTES);
    for (TLeitorSQL r(sql, QVariantMap{{QStringLiteral("E"), empresa}, {QStringLiteral("D"), dataBaixa}});
         r.Proxima();) {
        // Column 0 is the listed code, not the joined item's, so the entry is created even when
        // the join found nothing.
        TFonte &s = f[r.Inteiro(0)];
        s.Encargo = s.Encargo || r.Inteiro(9) != 0;
        s.CentroPosterior = s.CentroPosterior || r.Inteiro(10) != 0;
        s.LocalPosterior = s.LocalPosterior || r.Inteiro(11) != 0;
        // Column 1 is null only when no item row matched: Existe and the row fields then keep
        // their defaults.
        if (r.Nulo(1))
            continue;
        s.Existe = true;
        s.DataLcto = r.Data(2);
        s.Baixado = r.Texto(3) == QLatin1String("1");
        s.Quantidade = int(r.Inteiro(4));
        s.Valor = Centavos(r.Real(5));
        s.Estab = int(r.Inteiro(6));
        s.Conta = r.Inteiro(7);
        s.DataFinalCred = r.Nulo(8) ? QVariant() : QVariant(r.Data(8));
    }
    // The in-subquery reads each item's write-offs once however often the item is listed;
    // quantities and values are summed over all dates.
    for (TLeitorSQL r(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, SEQ, DATABAIXA, QUANTIDADEBAIXA, VALORBAIXA "
                                     "from PATRIMONIOOBJBAIXA where CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB in "
                                     "(select CODIGO from %1)")
                          .arg(FONTES),
                      {empresa});
         r.Proxima();) {
        TFonte &s = f[r.Inteiro(0)];
        const int seq = int(r.Inteiro(1));
        const QDate data = r.Data(2);
        s.QuantidadeBaixada += int(r.Inteiro(3));
        s.ValorBaixado += Centavos(r.Real(4));
        // PrimeiraSeq 0 marks no write-off seen yet; write-offs SEQ 2 on 20/01 then SEQ 1 on 05/01
        // leave PrimeiraSeq 1, PrimeiraBaixa 05/01, UltimaSeq 2 and UltimaBaixa 20/01.
        if (s.PrimeiraSeq == 0 || seq < s.PrimeiraSeq) {
            s.PrimeiraSeq = seq;
            s.PrimeiraBaixa = data;
        }
        s.UltimaSeq = std::max(s.UltimaSeq, seq);
        if (!s.UltimaBaixa.isValid() || data > s.UltimaBaixa)
            s.UltimaBaixa = data;
    }
    return f;
}

// The refusals of the item write-off for each source in list order, the
// company's own ones (calculated period, user window, fiscal year) at the
// first source: raises the first one met.
void VerificarFontes(int empresa, const QDate &dataBaixa, const std::vector<qint64> &fontes,
                     const QHash<qint64, TFonte> &dados, bool centro, bool local)
{
    // Computed once before the loop; inside it they sit between the per-source checks, so the
    // first source's charges, date and first write-off are judged before any of them.
    const QString apurado =
        ControleApuracao().ProcurarApuracao(empresa, dataBaixa, true)
            ? QStringLiteral("Já foi efetuada a apuração nesse período. Exclua a apuração para poder baixar o item")
            : QString();
    const QString limite = ControleUsuario().VerificarLimiteUsuarioLctoPat(empresa, 1, dataBaixa, dataBaixa, false);
    TnDMControleEstab &estab = ControleEstab();
    // Branch 1's fiscal-year bounds apply whatever branch the sources belong to; a date equal to
    // either bound is inside.
    const bool foraExercicio = dataBaixa < estab.AsDateTime(empresa, 1, QStringLiteral("DataInicialExerc"))
                               || dataBaixa > estab.AsDateTime(empresa, 1, QStringLiteral("DataFinalExerc"));
    const QString baixaPosterior = QStringLiteral(
        "Este item contém uma baixa posterior ou igual a esta data! As baixas devem ser sempre feitas sequêncialmente "
        "em ordem cronológica! Número do lançamento: ");
    const QString transferencia = QStringLiteral(
        "Este item contém uma transferência de %1 com data posterior a data da baixa! As baixas e transferências  "
        "devem ser sempre feitas sequêncialmente em ordem cronológica! Número do lançamento: ");
    // Codes already accepted; a second listing of the same code is refused as fully written off.
    QSet<qint64> vistos;
    for (qint64 codigo : fontes) {
        // value() gives a default TFonte for a code missing from the map; an unknown code has
        // Valor 0 and so meets the fully-written-off refusal below.
        const TFonte s = dados.value(codigo);
        const QString item = Numero(codigo);
        if (s.Encargo)
            throw EnParam(QStringLiteral("pDataLctoPat"),
                          QStringLiteral("Item possui encargos, portanto não pode ser aglutinado! Número do "
                                         "lançamento: ")
                              + item);
        // Only items found are compared: the write-off date, the day before the new item's date,
        // may not precede the item's own date.
        if (s.Existe && s.DataLcto > dataBaixa)
            throw EnParam(QStringLiteral("pDataBaixa"),
                          QStringLiteral("A data de baixa não pode ser menor do que a data de lançamento do item!"));
        // An item already marked written off may take another write-off only up to the end of the
        // month of its first one: with a first write-off on 15/01/2026, 31/01/2026 passes and
        // 01/02/2026 is refused.
        if (s.Existe && s.Baixado && s.PrimeiraBaixa.isValid() && dataBaixa > Nutil::EndOfTheMonth(s.PrimeiraBaixa))
            throw EnParam(QStringLiteral("pDataBaixa"), QStringLiteral("Este item já possui baixa!"));
        if (!apurado.isEmpty())
            throw EnParam(QStringLiteral("pDataBaixa"), apurado);
        // Listed twice: the first write-off left nothing for the second.
        if (s.Valor - s.ValorBaixado == 0 || vistos.contains(codigo))
            throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"),
                          QStringLiteral("Este item já foi baixado completamente! Número do lançamento: ") + item);
        // Write-offs must go in date order: an existing write-off on or after the date, for
        // example 20/01 against a merge date of 20/01, refuses the source.
        if (s.UltimaBaixa.isValid() && s.UltimaBaixa >= dataBaixa)
            throw EnParam(QStringLiteral("pDataBaixa"), baixaPosterior + item);
        if (!limite.isEmpty())
            throw EnErro(QStringLiteral("Data de baixa inválida pois este usuário é limitado no módulo Patrimônio.")
                         + limite);
        if (foraExercicio)
            throw EnParam(QStringLiteral("pDataBaixa"), QStringLiteral("Data de baixa fora do exercício social da empresa!"));
        // The allocation flags are only read when the matching option is on, so the option is
        // tested again here.
        if (centro && s.CentroPosterior)
            throw EnParam(QStringLiteral("pDataBaixa"), transferencia.arg(QStringLiteral("centro de custo")) + item);
        if (local && s.LocalPosterior)
            throw EnParam(QStringLiteral("pDataBaixa"), transferencia.arg(QStringLiteral("local físico")) + item);
        vistos.insert(codigo);
    }
}

// Asks TnDMSQLDataSet::PegarProximoCodigo for the next code of coluna in tabela among the rows
// condicao selects; Aglutinar calls it only after taking its locks.
qint64 ProximoCodigo(const QString &tabela, const QString &coluna, const QString &condicao)
{
    return TnDMSQLDataSet::PegarProximoCodigo(tabela, coluna, condicao, 0, 1);
}

// Condition text with the company as an SQL literal, for ProximoCodigo.
QString DaEmpresa(int empresa)
{
    return QStringLiteral("CodigoEmpresa = ") + Nutil::ValorParaSQL(empresa, TTipoValorSQL::Inteiro);
}

// Writes the new item: its PATRIMONIOOBJ header under code cabecalho, its PATRIMONIOOBJCTB row
// under code item, and each allocation whose code is given. Quantity is 1, the accumulated charge
// 0 and the item not written off; both allocations carry the item's full value and date.
void InserirItem(const TNovoItem &n, qint64 cabecalho, qint64 item, const QDateTime &agora)
{
    const qint64 usuario = nDMConexao().CodigoUsuario();
    // Rounded once, so the header, the item and both allocations store the same value: 1234.567
    // becomes 1234.57.
    const double valor = Nutil::RoundValor(n.Valor, 2);
    // NUMEROITEM counts within company, branch and account, unlike the two codes Aglutinar takes
    // company-wide.
    const qint64 numeroItem =
        ProximoCodigo(QStringLiteral("PATRIMONIOOBJCTB"), QStringLiteral("NUMEROITEM"),
                      DaEmpresa(n.Empresa) + QStringLiteral(" and CodigoEstab = %1 and ContaCtb = %2")
                                                 .arg(Nutil::ValorParaSQL(n.Estab, TTipoValorSQL::Inteiro),
                                                      Nutil::ValorParaSQL(n.ContaCtb, TTipoValorSQL::Inteiro)));
    SqlExecucao::TComando cab(
        nDMConexao(),
        QStringLiteral("insert into PATRIMONIOOBJ (CODIGOEMPRESA, CODIGOPATRIMONIOOBJ, TIPOPATRIMONIO, DATALCTOPAT, "
                       "QUANTIDADE, VALORPATRIMONIO, DACONCREDITO, NUMEROCHAP, DATAGARANTIA, DESCRPATRIMONIO) values "
                       "(:pCODIGOEMPRESA, :pCODIGOPATRIMONIOOBJ, 1, :pDATALCTOPAT, 1, :pVALORPATRIMONIO, "
                       ":pDACONCREDITO, :pNUMEROCHAP, :pDATAGARANTIA, :pDESCRPATRIMONIO)"));
    // One type per placeholder, in the order the placeholders appear in the statement and in the
    // values bound below.
    cab.DeclararTipos({TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Data, TTipoValorSQL::Numero,
                       TTipoValorSQL::Inteiro, TTipoValorSQL::Texto, TTipoValorSQL::Data, TTipoValorSQL::Texto});
    // A null chapa number and an invalid warranty date go in as null.
    cab.Executar({n.Empresa, cabecalho, n.Data, valor, n.DaconCredito,
                  n.NumeroChap.isNull() ? QVariant() : QVariant(n.NumeroChap.toString()),
                  n.DataGarantia.isValid() ? QVariant(n.DataGarantia) : QVariant(), n.Descricao});
    SqlExecucao::TComando it(
        nDMConexao(),
        QStringLiteral("insert into PATRIMONIOOBJCTB (CODIGOEMPRESA, CODIGOPATRIMONIOOBJCTB, CODIGOPATRIMONIOOBJ, "
                       "CODIGOESTAB, CONTACTB, NUMEROITEM, NUMEROADICAO, DATALCTOPAT, CODIGOPESSOA, NUMERONF, "
                       "QUANTIDADE, VALORPATRIMONIO, PERCENTENCARGO, VALORENCARGOACUM, CODIGOUSUARIO, DATAHORAUSUARIO, "
                       "ORIGEMDADO, BAIXADO, TIPOENTRADA) values (:pCODIGOEMPRESA, :pCODIGOPATRIMONIOOBJCTB, "
                       ":pCODIGOPATRIMONIOOBJ, :pCODIGOESTAB, :pCONTACTB, :pNUMEROITEM, 0, :pDATALCTOPAT, "
                       ":pCODIGOPESSOA, :pNUMERONF, 1, :pVALORPATRIMONIO, :pPERCENTENCARGO, 0, :pCODIGOUSUARIO, "
                       ":pDATAHORAUSUARIO, 1, '0', 4)"));
    it.DeclararTipos({TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro,
                      TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Data, TTipoValorSQL::Inteiro,
                      TTipoValorSQL::Inteiro, TTipoValorSQL::Numero, TTipoValorSQL::Numero, TTipoValorSQL::Inteiro,
                      TTipoValorSQL::DataHora});
    // PERCENTENCARGO is copied from the account's TaxaEncargo at insert time.
    it.Executar({n.Empresa, item, cabecalho, n.Estab, n.ContaCtb, numeroItem, n.Data, Nulo(n.Pessoa),
                 Nulo(n.NumeroNF), valor,
                 ControleContaCtb().AsFloat(n.Empresa, n.ContaCtb, QStringLiteral("TaxaEncargo")), usuario, agora});
    // One pass for both allocation kinds; a null code skips that kind, so the new item may get
    // neither, either or both.
    for (const auto &[codigo, tabela, coluna] :
         {std::tuple{n.CentroCusto, "PATRIMONIOOBJCCUSTO", "CODIGOCENTROCUSTO"},
          std::tuple{n.LocalFisico, "PATRIMONIOOBJLFISICO", "CODIGOLOCALFISICO"}}) {
        if (codigo.isNull())
            continue;
        SqlExecucao::TComando a(
            nDMConexao(),
            QStringLiteral("insert into %1 (CODIGOEMPRESA, CODIGOPATRIMONIOOBJCTB, %2, DATALCTOPAT, CODIGOPESSOA, "
                           "NUMERONF, QUANTIDADE, VALORPATRIMONIO, CODIGOUSUARIO, DATAHORAUSUARIO) values "
                           "(:pCODIGOEMPRESA, :pCODIGOPATRIMONIOOBJCTB, :pCODIGO, :pDATALCTOPAT, :pCODIGOPESSOA, "
                           ":pNUMERONF, 1, :pVALORPATRIMONIO, :pCODIGOUSUARIO, :pDATAHORAUSUARIO)")
                .arg(QLatin1String(tabela), QLatin1String(coluna)));
        a.DeclararTipos({TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Data,
                         TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Numero, TTipoValorSQL::Inteiro,
                         TTipoValorSQL::DataHora});
        a.Executar({n.Empresa, item, codigo, n.Data, Nulo(n.Pessoa), Nulo(n.NumeroNF), valor, usuario, agora});
    }
}

// The merge write-off of every source (kind 6 of the item write-off: a total
// one, stored as kind 4), the sources marked written off with their credit
// ended, and the links.
void BaixarFontes(int empresa, qint64 item, const QDate &dataBaixa, const std::vector<qint64> &fontes,
                  const QHash<qint64, TFonte> &dados, const QDateTime &agora)
{
    const qint64 usuario = nDMConexao().CodigoUsuario();
    {
        // Each source gets one write-off of all it has left, numbered after its highest SEQ.
        TnBulkInsert baixas(QStringLiteral("PATRIMONIOOBJBAIXA"),
                            {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "SEQ", "TIPOBAIXA",
                             "DATABAIXA", "QUANTIDADE", "VALORPATRIMONIO", "QUANTIDADEBAIXA", "VALORBAIXA",
                             "SUMARIABAIXA", "CODIGOUSUARIO", "DATAHORAUSUARIO", "ORIGEMDADO", "BAIXA",
                             "DATAFINALCREDANT"},
                            &nDMConexao());
        const QString sumaria = QStringLiteral("Baixa realizada por aglutinação.");
        for (qint64 codigo : fontes) {
            const TFonte &s = dados[codigo];
            // Remaining quantity and value: with 3 units worth 500.00 and 1 unit for 200.00
            // already written off, this write-off is 2 units for 300.00, that is 50000 minus 20000
            // cents over 100.
            const int quantidade = s.Quantidade - s.QuantidadeBaixada;
            const double valor = double(s.Valor - s.ValorBaixado) / 100;
            // The source's current credit end goes into DATAFINALCREDANT so that ExcluirBaixas can
            // put it back when the merge is cancelled.
            baixas.Adicionar({empresa, s.Estab, codigo, s.Conta, s.UltimaSeq + 1, 4, dataBaixa, quantidade, valor,
                              quantidade, valor, sumaria, usuario, agora, 1, 1, s.DataFinalCred});
        }
        baixas.Finalizar();
    }
    const QString daLista = QStringLiteral(" in (select CODIGO from %1)").arg(FONTES);
    // Every listed source at once through the temporary list: marked written off, its credit
    // ending on the write-off date.
    Nutildb::ExecutarSQLDireto(QStringLiteral("update PATRIMONIOOBJCTB set BAIXADO = '1', DATAFINALCRED = :D where "
                                              "CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB")
                                   + daLista,
                               {dataBaixa, empresa});
    // These links are what Fontes and CancelarAglutinacao later follow back to the sources; ORDEM
    // keeps the caller's order in the insert, and the casts give the bound values a type in the
    // select list.
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into PATRIMONIOOBJGRUPO (CODIGOEMPRESA, CODIGOPATRIMONIOOBJCTB, "
                                              "CODIGOPATRIMONIOOBJCTBORI) select cast(:E as integer), cast(:I as bigint), CODIGO from %1 "
                                              "order by ORDEM")
                                   .arg(FONTES),
                               {empresa, item});
}

// The sources of a merged item.
std::vector<qint64> Fontes(int empresa, qint64 item)
{
    // Codes from the links BaixarFontes wrote; the query sets no order, and an item without links
    // gives an empty list.
    std::vector<qint64> f;
    for (TLeitorSQL r(QStringLiteral("select CODIGOPATRIMONIOOBJCTBORI from PATRIMONIOOBJGRUPO where CODIGOEMPRESA = "
                                     ":pCodigoEmpresa and CODIGOPATRIMONIOOBJCTB = :pCodigoPatrimonioObjCtb"),
                      {empresa, item});
         r.Proxima();)
        f.push_back(r.Inteiro(0));
    return f;
}

// Puts back, on the items `condicao` selects, the credit end that the earliest
// of their write-offs dated `data` found, deletes those write-offs and
// recomputes the items' written-off state; gives the rows deleted. The
// condition names the company :E and the item :I.
qint64 ExcluirBaixas(int empresa, const QDate &data, const QString &condicao, qint64 item)
{
    // Every statement below binds this same map; condicao may use :E and :I, the date is :D.
    const QVariantMap v{{QStringLiteral("E"), empresa}, {QStringLiteral("D"), data}, {QStringLiteral("I"), item}};
    // The earliest write-off of each item at the date, read once.
    QHash<qint64, std::pair<int, QVariant>> primeiras;
    // Read before the delete, since the credit end to restore lives in the rows about to be
    // deleted.
    for (TLeitorSQL r(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, SEQ, DATAFINALCREDANT from PATRIMONIOOBJBAIXA where "
                                     "CODIGOEMPRESA = :E and DATABAIXA = :D and CODIGOPATRIMONIOOBJCTB ")
                          + condicao,
                      v);
         r.Proxima();) {
        auto &p = primeiras[r.Inteiro(0)];
        // Keeps per item the write-off with the lowest SEQ at the date, first 0 meaning none yet:
        // SEQ 3 and 4 on the same date keep SEQ 3's DATAFINALCREDANT.
        if (p.first == 0 || r.Inteiro(1) < p.first)
            p = {int(r.Inteiro(1)), r.Nulo(2) ? QVariant() : QVariant(r.Data(2))};
    }
    TnDMConexao &c = nDMConexao();
    // Rebuilt on each call: only items that had a write-off at the date get a row, which the
    // update tests with exists.
    c.Executar(QStringLiteral("drop table if exists ") + CREDITOS);
    c.Executar(QStringLiteral("create temporary table %1 (CODIGO bigint primary key, DATAFINALCRED date)").arg(CREDITOS));
    {
        TnBulkInsert carga(CREDITOS, {QStringLiteral("CODIGO"), QStringLiteral("DATAFINALCRED")}, &c);
        for (auto i = primeiras.cbegin(); i != primeiras.cend(); ++i)
            carga.Adicionar({i.key(), i.value().second});
        carga.Finalizar();
    }
    // Deletes every write-off of the selected items at that date, not only the earliest; the count
    // returned is this delete's.
    const qint64 excluidas = Nutildb::ExecutarSQLDireto(
        QStringLiteral("delete from PATRIMONIOOBJBAIXA where CODIGOEMPRESA = :E and DATABAIXA = :D and "
                       "CODIGOPATRIMONIOOBJCTB ")
            + condicao,
        v);
    // One pass over the items: their credit end back, their written-off state
    // from the write-offs left.
    const QString credito = QStringLiteral("from %1 T where T.CODIGO = PATRIMONIOOBJCTB.CODIGOPATRIMONIOOBJCTB")
                                .arg(CREDITOS);
    // Items with a row in the temporary table take its credit end, null included; other selected
    // items keep theirs. BAIXADO is recomputed from the write-offs left on any date, so an item
    // with an older write-off stays '1'.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("update PATRIMONIOOBJCTB set DATAFINALCRED = case when exists (select 1 %1) then (select "
                       "T.DATAFINALCRED %1) else DATAFINALCRED end, BAIXADO = case when exists (select 1 from "
                       "PATRIMONIOOBJBAIXA B where B.CODIGOEMPRESA = PATRIMONIOOBJCTB.CODIGOEMPRESA and "
                       "B.CODIGOPATRIMONIOOBJCTB = PATRIMONIOOBJCTB.CODIGOPATRIMONIOOBJCTB) then '1' else '0' end "
                       "where CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB %2")
            .arg(credito, condicao),
        v);
    c.Executar(QStringLiteral("drop table ") + CREDITOS);
    return excluidas;
}

} // namespace

// Gives an empty string when the item has no PATRIMONIOENCCTB row, otherwise a refusal text
// matching the one VerificarFontes raises as an error.
QString RecusaEncargo(int empresa, qint64 item)
{
    return Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATRIMONIOENCCTB where CODIGOEMPRESA = :E and "
                                                "CODIGOPATRIMONIOOBJCTB = :I"),
                                 {empresa, item})
                   .Linhas.isEmpty()
               ? QString()
               : QStringLiteral("Item possui encargos, portanto não pode ser aglutinado! Excluido da lista.");
}

// Creates the merged item and writes off every source in one transaction, giving the new item's
// code. The three locks are taken before any read, so the checks, the new codes and the write-offs
// are all computed under them.
qint64 Aglutinar(const TNovoItem &novo, const std::vector<qint64> &fontes)
{
    TnDMConexao &c = nDMConexao();
    TnTransacao transacao;
    try {
        // An empty list creates nothing and gives 0.
        if (fontes.empty()) {
            transacao.Commit();
            return 0;
        }
        NbloqueioBem::BloquearEncargosEmpresa(c, novo.Empresa);
        NbloqueioBem::BloquearItens(c, novo.Empresa, fontes);
        NbloqueioBem::BloquearNumeracaoBens(c, novo.Empresa);
        // The sources are written off the day before the new item's date: a new item dated
        // 10/02/2026 writes them off on 09/02/2026. CancelarAglutinacao derives the same date from
        // the item's DATALCTOPAT, so both must keep this rule.
        const QDate dataBaixa = novo.Data.addDays(-1);
        TnDMControleEstab &estab = ControleEstab();
        // Branch 1's settings decide whether allocations after the write-off date are checked.
        const bool centro = estab.AsBoolean(novo.Empresa, 1, QStringLiteral("UtilCentroCusto"));
        const bool local = estab.AsBoolean(novo.Empresa, 1, QStringLiteral("UtilLocalFisico"));
        CarregarFontes(fontes);
        const QHash<qint64, TFonte> dados = LerFontes(novo.Empresa, dataBaixa, centro, local);
        const qint64 cabecalho =
            ProximoCodigo(QStringLiteral("PATRIMONIOOBJ"), QStringLiteral("CODIGOPATRIMONIOOBJ"), DaEmpresa(novo.Empresa));
        const qint64 item = ProximoCodigo(QStringLiteral("PATRIMONIOOBJCTB"), QStringLiteral("CODIGOPATRIMONIOOBJCTB"),
                                          DaEmpresa(novo.Empresa));
        const QDateTime agora = Nutil::Now();
        // Inserted before the checks; a failed check rolls this insert back with everything else.
        InserirItem(novo, cabecalho, item, agora);
        VerificarFontes(novo.Empresa, dataBaixa, fontes, dados, centro, local);
        BaixarFontes(novo.Empresa, item, dataBaixa, fontes, dados, agora);
        // Dropped only on success, after BaixarFontes' update and link insert have read the list.
        c.Executar(QStringLiteral("drop table ") + FONTES);
        transacao.Commit();
        return item;
    } catch (...) {
        // Rolls back the new item, the write-offs and the links together.
        transacao.RollBack();
        RelancarComContexto(CANCELADA);
    }
}

// Raises a parameter error when the company has no item with this code; does nothing otherwise.
void VerificarItemExiste(int empresa, qint64 item)
{
    if (Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATRIMONIOOBJCTB where CODIGOEMPRESA = :E and "
                                             "CODIGOPATRIMONIOOBJCTB = :I"),
                              {empresa, item})
            .Linhas.isEmpty())
        throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"), QStringLiteral("Código do item inexistente!"));
}

// Asks pergunta followed by the item's description; the left join lets an item without a header
// still be asked, with an empty description. Only the first button, Sim, goes on; any other answer
// raises the cancellation.
void Confirmar(int empresa, qint64 item, const QString &pergunta)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select C.CODIGOPATRIMONIOOBJ, O.DESCRPATRIMONIO from PATRIMONIOOBJCTB C left join PATRIMONIOOBJ "
                       "O on O.CODIGOEMPRESA = C.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJ = C.CODIGOPATRIMONIOOBJ where "
                       "C.CODIGOEMPRESA = :E and C.CODIGOPATRIMONIOOBJCTB = :I"),
        {empresa, item});
    const QString alias = QStringLiteral("pCodigoPatrimonioObjCtb");
    if (r.Linhas.isEmpty())
        throw EnParam(alias, QStringLiteral("Código do item inexistente!"));
    if (Ndialogs::nMessageDlg(pergunta + r.Linhas[0].value(1).toString(), TnTipoDialogo::Confirmacao,
                              {QStringLiteral("Sim"), QStringLiteral("Não")})
        != 0)
        throw EnParam(alias, QStringLiteral("Processo cancelado pelo usuário!"));
}

// Refuses cancelling a merge while the merged item has write-offs, has given rise to other items
// or has charge percentages; the checks run in that order and the first one met is raised.
void VerificarItemAglutinado(int empresa, qint64 item)
{
    const struct {
        const char *Sql;
        const char *Mensagem;
    } recusas[] = {
        {"select 1 from PATRIMONIOOBJBAIXA where CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB = :I",
         "O item aglutinado possui baixas. Cancele as baixas do item antes de cancelar a aglutinação!"},
        {"select 1 from PATRIMONIOOBJCTB where CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTBORI = :I",
         "O item aglutinado deu origem a outros itens. Cancele as movimentações desses itens antes de cancelar a "
         "aglutinação!"},
        {"select 1 from PATRIMONIOOBJPERC where CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB = :I",
         "O item aglutinado possui percentuais de encargo. Exclua os percentuais do item antes de cancelar a "
         "aglutinação!"},
    };
    for (const auto &r : recusas)
        if (!Nutildb::ConsultarSQL(QString::fromUtf8(r.Sql), {empresa, item}).Linhas.isEmpty())
            throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"), QString::fromUtf8(r.Mensagem));
}

// Undoes a merge: the sources' merge write-offs, the links, the merged item with its allocations,
// and its header when no other item uses it. The confirmation is sent only after the commit.
void CancelarAglutinacao(int empresa, qint64 item, const TMensagem &mensagem)
{
    TnDMConexao &c = nDMConexao();
    TnTransacao transacao;
    try {
        NbloqueioBem::BloquearEncargosEmpresa(c, empresa);
        // The sources are read from the links before anything is deleted, and locked together with
        // the merged item.
        std::vector<qint64> itens = Fontes(empresa, item);
        itens.push_back(item);
        NbloqueioBem::BloquearItens(c, empresa, itens);
        const TResultadoSQL lido = Nutildb::ConsultarSQL(
            QStringLiteral("select CODIGOPATRIMONIOOBJ, DATALCTOPAT from PATRIMONIOOBJCTB where CODIGOEMPRESA = :E and "
                           "CODIGOPATRIMONIOOBJCTB = :I"),
            {empresa, item});
        const qint64 cabecalho = lido.Linhas.value(0).value(0).toLongLong();
        // The same write-off date Aglutinar used, the day before the merged item's date.
        const QDate dataBaixa = lido.Linhas.value(0).value(1).toDate().addDays(-1);
        // Sources whose merge write-off went by other means are passed over.
        ExcluirBaixas(empresa, dataBaixa,
                      QStringLiteral("in (select G.CODIGOPATRIMONIOOBJCTBORI from PATRIMONIOOBJGRUPO G where "
                                     "G.CODIGOEMPRESA = :E and G.CODIGOPATRIMONIOOBJCTB = :I)"),
                      item);
        const QVariantList chave{empresa, item};
        // The links are deleted only after ExcluirBaixas, whose condition reads them to find the
        // sources.
        for (const char *tabela : {"PATRIMONIOOBJGRUPO", "PATRIMONIOOBJCTB", "PATRIMONIOOBJLFISICO", "PATRIMONIOOBJCCUSTO"})
            Nutildb::ExecutarSQLDireto(QStringLiteral("delete from %1 where CODIGOEMPRESA = :pCodigoEmpresa and "
                                                      "CODIGOPATRIMONIOOBJCTB = :pCodigoPatrimonioObjCtb")
                                           .arg(QLatin1String(tabela)),
                                       chave);
        // The header is kept while any other item still refers to it.
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("delete from PATRIMONIOOBJ where CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJ = :H and not "
                           "exists (select 1 from PATRIMONIOOBJCTB C where C.CODIGOEMPRESA = :E and "
                           "C.CODIGOPATRIMONIOOBJ = :H)"),
            {empresa, cabecalho});
        transacao.Commit();
    } catch (...) {
        transacao.RollBack();
        RelancarComContexto(CANCELADA);
    }
    // Outside the try, so it is reached only when the commit went through.
    mensagem(ntMsgConfirmacao, QStringLiteral("Aglutinação do item: ") + Numero(item)
                                   + QStringLiteral(" cancelada com sucesso!"));
}

// Cancels every write-off of one item on one date. When that write-off was partial, the remainder
// item it created is deleted too, with its charges. Messages are gathered and sent only after the
// commit, so a rollback sends none but the no-write-off warning.
void CancelarBaixa(int empresa, qint64 item, const QDate &data, const TMensagem &mensagem)
{
    TnDMConexao &c = nDMConexao();
    const QString numero = Numero(item);
    QStringList mensagens;
    TnTransacao transacao;
    try {
        NbloqueioBem::BloquearEncargosEmpresa(c, empresa);
        const QString daData = QStringLiteral("from PATRIMONIOOBJBAIXA where CODIGOEMPRESA = :E and "
                                              "CODIGOPATRIMONIOOBJCTB = :I and DATABAIXA = :D");
        // One aggregate row even when the date has no write-off: the max columns then come back
        // null and read as 0.
        const TResultadoSQL tipos = Nutildb::ConsultarSQL(
            QStringLiteral("select max(case when BAIXA = 2 then 1 else 0 end), max(case when TIPOBAIXA in (3, 4) then 1 "
                           "else 0 end), count(*) ")
                + daData,
            {empresa, item, data});
        const QVariantList t = tipos.Linhas.value(0);
        // Write-offs of kind 3 or 4, made by a transfer between accounts or by a merge, are
        // refused here and must be undone through those operations.
        if (t.value(1).toInt() == 1)
            throw EnParam(QStringLiteral("pDataBaixa"),
                          QStringLiteral("Esta baixa foi feita por uma transferência entre contas ou por uma "
                                         "aglutinação. Cancele a transferência ou a aglutinação do item!"));
        const bool parcial = t.value(0).toInt() == 1;
        // The remainder a partial write-off of the date created.
        qint64 restante = 0;
        if (parcial) {
            // The remainder is the lowest-coded item that originates from this one with entry type
            // 2 and is dated the write-off date; finding none raises an error.
            const TResultadoSQL r = Nutildb::ConsultarSQL(
                QStringLiteral("select CODIGOPATRIMONIOOBJCTB from PATRIMONIOOBJCTB where CODIGOEMPRESA = :E and "
                               "CODIGOPATRIMONIOOBJCTBORI = :I and TIPOENTRADA = 2 and DATALCTOPAT = :D order by 1"),
                {empresa, item, data});
            restante = r.Linhas.value(0).value(0).toLongLong();
            if (restante == 0)
                throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"),
                              QStringLiteral("Não foram encontradas baixas parciais para este Item. É necessário "
                                             "informar o Item de origem da baixa, por favor verifique."));
            // A remainder that is itself the origin of other items is refused.
            if (!Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATRIMONIOOBJCTB where CODIGOEMPRESA = :E and "
                                                      "CODIGOPATRIMONIOOBJCTBORI = :R"),
                                       {empresa, restante})
                     .Linhas.isEmpty())
                throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"),
                              QStringLiteral("Os itens a serem excluídos dão origem a outros itens. Cancele a baixa "
                                             "dos outros itens antes de cancelar este!"));
        }
        // The remainder, when there is one, is locked together with the item before anything is
        // deleted.
        NbloqueioBem::BloquearItens(c, empresa, restante ? std::vector<qint64>{item, restante} : std::vector<qint64>{item});
        // Zero rows deleted means no write-off at the date: the warning is sent, then the error
        // rolls everything back.
        if (ExcluirBaixas(empresa, data, QStringLiteral("= :I"), item) < 1) {
            mensagem(ntMsgAviso, QStringLiteral("Não havia baixa para o item número lançamento: ") + numero
                                     + QStringLiteral(" nesta data!"));
            throw EnParam(QStringLiteral("pDataBaixa"), QStringLiteral("Não existe baixa nesta data!"));
        }
        if (parcial) {
            // The remainder with its charges; its allocations follow it.
            for (const char *tabela : {"PATRIMONIOENCCTB", "PATRIMONIOENCCCUSTO", "PATRIMONIOENCLFISICO",
                                       "PATRIMONIOOBJCTB"})
                Nutildb::ExecutarSQLDireto(QStringLiteral("delete from %1 where CODIGOEMPRESA = :E and "
                                                          "CODIGOPATRIMONIOOBJCTB = :R")
                                               .arg(QLatin1String(tabela)),
                                           {empresa, restante});
            mensagens << QStringLiteral("A baixa parcial do item: ") + numero + QStringLiteral(" foi cancelada com sucesso!");
        }
        // The partial confirmation comes first, then the general one; both wait in mensagens until
        // the commit.
        mensagens << QStringLiteral("A baixa do item número lançamento: ") + numero
                         + QStringLiteral(" foi cancelada com sucesso!");
        transacao.Commit();
    } catch (...) {
        transacao.RollBack();
        RelancarComContexto(CANCELADA);
    }
    for (const QString &m : mensagens)
        mensagem(ntMsgConfirmacao, m);
}

} // namespace VexaAglutinacaoItens
