/*
 * Lists the transfers of a period. ValidarDado turns the panel's texts into a company code and
 * into branch and dimension filters, and GetSQLTransf joins each transfer to its origin and
 * destination allocations in the concrete report's tables. Executar reads the rows, which come in
 * asset order, into nClientDataSet and nClientDataSetReg. MontarRelatorio then walks both datasets
 * in step to fill cdsRelatorio, and Relatorio hands that dataset over with a line kind for each
 * TIPO. ValidarDado must run before Executar, because the company and filters it sets feed the
 * statement.
 */
#include "VexaDPRelacBensTransf_U.h"

#include "EnParam.h"
#include "Nutil.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnParametro.h"
#include "TnPowerParam.h"

#include <QSet>

VEXA_REGISTRAR_CLASSE_ABSTRATA(TVexaDPRelacBensTransf);

namespace {

// Defines the columns and creates the dataset in memory with change logging off, so the rows
// Executar appends are not kept as a log of changes.
void CriarCamposTransf(TnClientDataSet *cds, const QList<TnColunaResultado> &colunas)
{
    cds->DefinirColunas(colunas);
    cds->SetLogChanges(false);
    cds->CreateDataSet();
}

// The columns of the select, in its order.
enum ColunaTransf {
    // These enumerators must match GetSQLTransf's select list one to one. tCodigoBem is column 0,
    // tTransferencia (22) is TRA.CODIGOTRANSFBEMCONTACONTABIL and tDestino (23) is DEST's key, the
    // last column. A column added to the select needs an enumerator in the same place.
    tCodigoBem, tNumeroBem, tAdicao, tDescricao, tDataAquisicao, tDataGarantia, tNumeroChapeira, tNumeroNF,
    tEspecieNF, tSerieNF, tDataLcto, tCodigoPessoa, tNomePessoa, tInscrFederal, tValorAquisicao, tCtaOrigem,
    tCtaDestino, tCodigoEstab, tApelidoEstab, tDataTransf, tQuantidade, tValor, tTransferencia, tDestino
};

// Leaves the field null when the column is null. The caller computes the value before the check,
// so a null column is still read, for example Inteiro on a null NUMERONF, but the result is
// dropped.
void DefinirSeNaoNulo(TnField *f, const TLeitorSQL &l, int coluna, const QVariant &valor)
{
    if (!l.Nulo(coluna))
        f->SetValue(valor);
}

// The panel of a concrete report: the dictionary of pCodigoLocal is its dimension's.
QList<TnParametro> ParametrosTransferidos(const QString &dicionarioLocal, TVexaDPRelacBensTransf::TParams &p)
{
    // Each parameter writes through a pointer into a field of p, which the constructor passes as
    // its own FParams. pCodigoEstab and pCodigoLocal stay texts until ValidarDado turns them into
    // filters.
    return {
        Nparametros::DataInicial(&p.pDataInicial, {.Invalido = QStringLiteral("Valor inválido para Data Inicial")}),
        Nparametros::DataFinal(&p.pDataFinal, {.Invalido = QStringLiteral("Valor inválido para Data Final")}),
        // A lookup of several codes, of which the run takes one: the run's company.
        Nparametros::Empresa(&p.pCodigoEmpresa, {.Requerido = false, .MultiplaSelecao = true}),
        Nparametros::Selecao(&p.pCodigoEstab,
                             {.Alias = QStringLiteral("pCodigoEstab"), .Dicionario = QStringLiteral("CODIGOESTAB")}),
        Nparametros::Selecao(&p.pCodigoLocal, {.Alias = QStringLiteral("pCodigoLocal"), .Dicionario = dicionarioLocal}),
    };
}

// A report's entry under "Relatórios", in its place; the reports check no right of their own.
TnAcaoMenu EntradaEmRelatorios(const QString &caption, TnAcaoMenu lugar)
{
    // Only category, caption and right are overwritten; the order and separator the concrete
    // report passed, such as {.Ordem = 40, .Separador = true}, are kept.
    lugar.Categoria = QStringLiteral("Relatórios");
    lugar.Caption = caption;
    lugar.Direito = false;
    return lugar;
}

} // namespace

TVexaDPRelacBensTransf::TVexaDPRelacBensTransf(const QString &caption, const QString &dicionarioLocal,
                                               TnAcaoMenu lugar, QObject *parent)
    : TnDMPowerParam({.Caption = caption,
                      .Acoes = {EntradaEmRelatorios(caption, std::move(lugar))},
                      .Parametros = ParametrosTransferidos(dicionarioLocal, FParams)},
                     parent),
      nClientDataSet(new TnClientDataSet(this)), nClientDataSetReg(new TnClientDataSet(this)),
      cdsRelatorio(new TnClientDataSet(this))
{
    // A report: its run writes nothing (the runner gives it a read transaction).
    Opcoes.insert(QStringLiteral("SomenteLeitura"), true);
    nClientDataSet->setObjectName(QStringLiteral("nClientDataSet"));
    nClientDataSetReg->setObjectName(QStringLiteral("nClientDataSetReg"));
    using Ncolunas::Coluna;
    // The display format of the money columns: thousands grouped, two decimals.
    const QString valor = QStringLiteral("#,##0.00");
    // The asset's columns and the transfer's, shared by the grids and the report.
    const QList<TnColunaResultado> bem = {Coluna("NUMEROBEM", ftFloat, "Número do Bem"),
                                          Coluna("ADICAO", ftSmallint, "Adição"),
                                          Coluna("DESCRICAO", ftString, "Descrição", 300),
                                          Coluna("DATAAQUISICAO", ftDate, "Data Aquisição")};
    const QList<TnColunaResultado> transferencia = {Coluna("DATATRANSF", ftDate, "Data Transferência"),
                                                    Coluna("CTAORIGEM", ftFloat, "Origem"),
                                                    Coluna("CTADESTINO", ftFloat, "Destino")};
    // CODIGOBEM leads both grid datasets. MontarRelatorio pairs transfer rows with their asset by
    // it, and the total row carries -1 in it.
    const TnColunaResultado chave = Coluna("CODIGOBEM", ftFloat, "Chave do Lançamento");
    // One row per asset: the asset's data plus the purchase document and supplier of its first row
    // in the statement's order. TIPOREGISTRO is -1 on every row here.
    CriarCamposTransf(nClientDataSet, QList<TnColunaResultado>{chave} + bem
                                          + QList<TnColunaResultado>{
                                              Coluna("DATAGARANTIA", ftDate, "Data Garantia"),
                                              Coluna("NUMEROCHAPEIRA", ftString, "Número Chapeira", 15),
                                              Coluna("NUMERONF", ftFloat, "Número NF"),
                                              Coluna("ESPECIENF", ftString, "Espécie NF", 8),
                                              Coluna("SERIE", ftString, "Série NF", 4),
                                              Coluna("DATADOCUMENTO", ftDate, "Data NF"),
                                              Coluna("VALAQUISICAO", ftFloat, "Valor Aquisição", 0, valor),
                                              Coluna("TIPOREGISTRO", ftSmallint, "Tipo Registro"),
                                              Coluna("CODIGOPESSOA", ftInteger, "Fornecedor"),
                                              Coluna("NOMEPESSOA", ftString, "Nome Fornecedor", 150),
                                              Coluna("INSCRFEDERAL", ftString, "Inscrição Federal", 20)});
    // One row per transfer and destination, with TIPOREGISTRO 0, plus a last total row with
    // TIPOREGISTRO 1.
    CriarCamposTransf(nClientDataSetReg,
                      QList<TnColunaResultado>{chave} + transferencia
                          + QList<TnColunaResultado>{
                              Coluna("CODIGOESTABDESTINO", ftInteger, "Filial Destino"),
                              Coluna("APELIDOESTABDESTINO", ftString, "Apelido Filial Destino", 10),
                              Coluna("QTDETRANSF", ftInteger, "Quantidade"),
                              Coluna("VALTRANSF", ftFloat, "Valor", 0, valor),
                              Coluna("TIPOREGISTRO", ftInteger, "Tipo Registro")});
    // The printed lines carry the grids' column names, because MontarRelatorio copies by name. The
    // hidden TIPO is 0 for an asset, 1 for a transfer and 2 for the total.
    CriarCamposTransf(cdsRelatorio,
                      QList<TnColunaResultado>{{.Nome = QStringLiteral("TIPO"), .Tipo = ftInteger,
                                                .Rotulo = QStringLiteral("Tipo"), .Visivel = false}}
                          + bem
                          + QList<TnColunaResultado>{Coluna("VALAQUISICAO", ftFloat, "Valor Aquisição", 0, valor),
                                                     Coluna("NUMERONF", ftFloat, "Número NF")}
                          + transferencia
                          + QList<TnColunaResultado>{
                              Coluna("APELIDOESTABDESTINO", ftString, "Filial Destino", 10),
                              Coluna("QTDETRANSF", ftInteger, "Quantidade"),
                              Coluna("VALTRANSF", ftFloat, "Valor", 0, valor)});
}

TVexaDPRelacBensTransf::~TVexaDPRelacBensTransf() = default;

void TVexaDPRelacBensTransf::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    bool ok = false;
    // pCodigoEmpresa comes from a multiple-selection lookup, but only a single whole number
    // passes: " 12 " gives 12, while an empty text or a list such as "1,2" fails toLongLong and
    // raises EnParam.
    FCodigoEmpresa = FParams.pCodigoEmpresa.trimmed().toLongLong(&ok);
    if (!ok)
        throw EnParam(QStringLiteral("pCodigoEmpresa"), QStringLiteral("Codigo de Empresa inválido"));
    // Rejects a date that is invalid as well as the one Nutil treats as the zero date.
    const auto valida = [](const QDate &d) { return d.isValid() && !Nutil::EhDataZero(d); };
    if (!valida(FParams.pDataInicial))
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("Valor inválido para Data Inicial"));
    if (!valida(FParams.pDataFinal))
        throw EnParam(QStringLiteral("pDataFinal"), QStringLiteral("Valor inválido para Data Final"));
    // Equal dates pass, which gives a one-day period.
    if (FParams.pDataInicial > FParams.pDataFinal)
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("A data inicial deve ser menor que a final"));
    // Both filters apply to ORIG, so a transfer is chosen by the branch and dimension entry it
    // left, not the ones it reached. GetSQLTransf appends them after the period condition.
    FFiltroEstab = Nutilinclusao::FilterInterval(QStringLiteral("ORIG.CODIGOESTAB"), FParams.pCodigoEstab.trimmed());
    FFiltroConta =
        Nutilinclusao::FilterInterval(QStringLiteral("ORIG.") + GetCampoCodigoLocal(), FParams.pCodigoLocal.trimmed());
}

QString TVexaDPRelacBensTransf::GetSQLTransf() const
{
    const QString coluna = GetCampoCodigoLocal();
    const QString chave = GetCampoChave();
    // Each transfer TRA is joined to the allocation it left (ORIG, by the key) and to every
    // allocation whose CODIGOORIGEM is that key (DEST), which gives one row per destination. The
    // left-joined purchase documents (TIPODOCUMENTO 0) can repeat those rows, and Executar drops
    // the repeats. The order by CODIGOBEM keeps each asset's rows together, which Executar and
    // MontarRelatorio rely on.
    return QStringLiteral("select BEM.CODIGOBEM , BEM.NUMEROBEM , BEM.ADICAO , BEM.DESCRISAO as DESCRICAO , "
                          "BEM.DATAAQUISICAO , BEM.DATAGARANTIA , BEM.NUMEROCHAPEIRA , D.NUMERONF , D.ESPECIENF , "
                          "D.SERIENF , D.DATALCTO , PE.CODIGOPESSOA , PE.NOMEPESSOA , PE.INSCRFEDERAL , "
                          "BEM.VALOR as VALORAQUISICAO , ORIG.")
           + coluna + QStringLiteral(" as CTAORIGEM , DEST.") + coluna
           + QStringLiteral(" as CTADESTINO , DEST.CODIGOESTAB , ESTAB.APELIDOESTAB , TRA.DATATRANSF , "
                            "TRA.QUANTIDADE , TRA.VALOR , TRA.CODIGOTRANSFBEMCONTACONTABIL , DEST.")
           + chave + QStringLiteral(" from ") + GetTabelaTransf() + QStringLiteral(" TRA join ") + GetTabelaAlocacao()
           + QStringLiteral(" ORIG on ORIG.") + chave + QStringLiteral(" = TRA.") + chave + QStringLiteral(" join ")
           + GetTabelaAlocacao() + QStringLiteral(" DEST on DEST.CODIGOORIGEM = TRA.") + chave
           + QStringLiteral(" join PATBEM BEM on BEM.CODIGOBEM = DEST.CODIGOBEM join ESTAB on ESTAB.CODIGOEMPRESA = "
                            "BEM.CODIGOEMPRESA and ESTAB.CODIGOESTAB = DEST.CODIGOESTAB left join PATBEMDOCUMENTOFISCAL "
                            "PD on PD.CODIGOBEM = BEM.CODIGOBEM and PD.TIPODOCUMENTO = 0 left join LCTODOCUMENTOFISCAL "
                            "D on D.CODIGODOCUMENTOFISCAL = PD.CODIGODOCUMENTOFISCAL left join PESSOA PE on "
                            "PE.CODIGOPESSOA = D.CODIGOPESSOA where BEM.CODIGOEMPRESA = :CODIGOEMPRESA and "
                            "TRA.DATATRANSF between :DATAINICIAL and :DATAFINAL")
           + FFiltroEstab + FFiltroConta
           + QStringLiteral(" order by BEM.CODIGOBEM , TRA.DATATRANSF , TRA.CODIGOTRANSFBEMCONTACONTABIL , DEST.") + chave
           + QStringLiteral(" , PD.CODIGODOCUMENTOFISCAL");
}

void TVexaDPRelacBensTransf::Executar()
{
    TnDMPowerParam::Executar();
    // Emptied first so that a second run does not add to the rows of the first.
    nClientDataSet->EmptyDataSet();
    nClientDataSetReg->EmptyDataSet();
    cdsRelatorio->EmptyDataSet();
    // One asset row per asset (its first purchase document), one transfer row
    // per transfer and destination, whatever the number of documents.
    qint64 bemAnterior = -1;
    // Keyed by (transfer code, destination key) across all assets. For example, one transfer to
    // one destination whose asset has two purchase documents arrives as two rows but yields one
    // transfer row.
    QSet<QPair<qint64, qint64>> transferencias;
    // Summed over the transfer rows kept, so extra documents never double the total.
    double quantidade = 0, valor = 0;
    // The values bind by position to :CODIGOEMPRESA, :DATAINICIAL and :DATAFINAL, in that order.
    for (TLeitorSQL l(GetSQLTransf(), {FCodigoEmpresa, FParams.pDataInicial, FParams.pDataFinal}); l.Proxima();) {
        const qint64 bem = l.Inteiro(tCodigoBem);
        // An asset row is opened whenever the code changes from the previous row's. This works
        // only because the statement orders by BEM.CODIGOBEM.
        if (bem != bemAnterior) {
            nClientDataSet->Append();
            const auto f = [this](const char *nome) { return nClientDataSet->FieldByName(QLatin1String(nome)); };
            // Stored as float to suit the ftFloat column; MontarRelatorio compares these values as
            // floats.
            f("CODIGOBEM")->SetAsFloat(double(bem));
            f("NUMEROBEM")->SetAsFloat(double(l.Inteiro(tNumeroBem)));
            f("ADICAO")->SetAsInteger(int(l.Inteiro(tAdicao)));
            DefinirSeNaoNulo(f("DATAAQUISICAO"), l, tDataAquisicao, l.Data(tDataAquisicao));
            f("VALAQUISICAO")->SetAsFloat(l.Real(tValorAquisicao));
            DefinirSeNaoNulo(f("DATAGARANTIA"), l, tDataGarantia, l.Data(tDataGarantia));
            f("DESCRICAO")->SetAsString(l.Texto(tDescricao));
            f("TIPOREGISTRO")->SetAsInteger(-1);
            DefinirSeNaoNulo(f("NUMEROCHAPEIRA"), l, tNumeroChapeira, l.Texto(tNumeroChapeira));
            DefinirSeNaoNulo(f("NUMERONF"), l, tNumeroNF, double(l.Inteiro(tNumeroNF)));
            DefinirSeNaoNulo(f("ESPECIENF"), l, tEspecieNF, l.Texto(tEspecieNF));
            DefinirSeNaoNulo(f("SERIE"), l, tSerieNF, l.Texto(tSerieNF));
            DefinirSeNaoNulo(f("DATADOCUMENTO"), l, tDataLcto, l.Data(tDataLcto));
            DefinirSeNaoNulo(f("CODIGOPESSOA"), l, tCodigoPessoa, l.Inteiro(tCodigoPessoa));
            DefinirSeNaoNulo(f("NOMEPESSOA"), l, tNomePessoa, l.Texto(tNomePessoa));
            DefinirSeNaoNulo(f("INSCRFEDERAL"), l, tInscrFederal, l.Texto(tInscrFederal));
            nClientDataSet->Post();
            bemAnterior = bem;
        }
        // A pair already seen is a repeat caused by another document row, so it adds neither a row
        // nor a total.
        if (transferencias.contains({l.Inteiro(tTransferencia), l.Inteiro(tDestino)}))
            continue;
        transferencias.insert({l.Inteiro(tTransferencia), l.Inteiro(tDestino)});
        nClientDataSetReg->Append();
        const auto f = [this](const char *nome) { return nClientDataSetReg->FieldByName(QLatin1String(nome)); };
        f("CODIGOBEM")->SetAsFloat(double(bem));
        DefinirSeNaoNulo(f("CTAORIGEM"), l, tCtaOrigem, double(l.Inteiro(tCtaOrigem)));
        DefinirSeNaoNulo(f("CTADESTINO"), l, tCtaDestino, double(l.Inteiro(tCtaDestino)));
        f("CODIGOESTABDESTINO")->SetAsInteger(int(l.Inteiro(tCodigoEstab)));
        // Cut to the column's size of 10: a 12-character nickname keeps its first 10 characters.
        f("APELIDOESTABDESTINO")->SetAsString(l.Texto(tApelidoEstab).left(10));
        f("DATATRANSF")->SetAsDate(l.Data(tDataTransf));
        f("QTDETRANSF")->SetAsFloat(l.Real(tQuantidade));
        f("VALTRANSF")->SetAsFloat(l.Real(tValor));
        f("TIPOREGISTRO")->SetAsInteger(0);
        nClientDataSetReg->Post();
        quantidade += l.Real(tQuantidade);
        valor += l.Real(tValor);
    }
    // With no transfers there is no total row, and cdsRelatorio stays empty as it was emptied
    // above.
    if (nClientDataSet->RecordCount() == 0)
        return;
    // The total row is appended after every transfer row, so it is the last row, which is where
    // MontarRelatorio's Last() finds it. Its CODIGOBEM of -1 stops the walk of the last asset's
    // transfers at this row.
    nClientDataSetReg->Append();
    nClientDataSetReg->FieldByName(QStringLiteral("CODIGOBEM"))->SetAsFloat(-1);
    nClientDataSetReg->FieldByName(QStringLiteral("QTDETRANSF"))->SetAsFloat(quantidade);
    nClientDataSetReg->FieldByName(QStringLiteral("VALTRANSF"))->SetAsFloat(valor);
    nClientDataSetReg->FieldByName(QStringLiteral("TIPOREGISTRO"))->SetAsInteger(1);
    nClientDataSetReg->Post();
    // Builds the report before both grids are moved back to their first row.
    MontarRelatorio();
    nClientDataSet->First();
    nClientDataSetReg->First();
}

void TVexaDPRelacBensTransf::MontarRelatorio()
{
    // Copies from the current row of de into the row being appended, skipping nulls so they stay
    // null. Each name must exist in both datasets.
    const auto copiar = [this](TnClientDataSet *de, const QStringList &campos) {
        for (const QString &c : campos)
            if (!de->FieldByName(c)->IsNull())
                cdsRelatorio->FieldByName(c)->SetValue(de->FieldByName(c)->Value());
    };
    const QStringList camposBem{QStringLiteral("NUMEROBEM"), QStringLiteral("ADICAO"), QStringLiteral("DESCRICAO"),
                                QStringLiteral("DATAAQUISICAO"), QStringLiteral("VALAQUISICAO"),
                                QStringLiteral("NUMERONF")};
    const QStringList camposTransf{QStringLiteral("DATATRANSF"), QStringLiteral("CTAORIGEM"),
                                   QStringLiteral("CTADESTINO"), QStringLiteral("APELIDOESTABDESTINO"),
                                   QStringLiteral("QTDETRANSF"), QStringLiteral("VALTRANSF")};
    // Transfer rows follow their asset: both datasets are in asset order.
    nClientDataSetReg->First();
    // A merge walk over two datasets in the same asset order. With assets 7 and 9 and transfer
    // rows 7, 7, 9, -1, the lines are asset 7, its two transfers, asset 9, its one transfer; the
    // -1 of the total row then ends the inner loop.
    for (nClientDataSet->First(); !nClientDataSet->Eof(); nClientDataSet->Next()) {
        const double bem = nClientDataSet->FieldByName(QStringLiteral("CODIGOBEM"))->AsFloat();
        cdsRelatorio->Append();
        cdsRelatorio->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(0);
        copiar(nClientDataSet, camposBem);
        cdsRelatorio->Post();
        for (; !nClientDataSetReg->Eof()
               && nClientDataSetReg->FieldByName(QStringLiteral("CODIGOBEM"))->AsFloat() == bem;
             nClientDataSetReg->Next()) {
            cdsRelatorio->Append();
            cdsRelatorio->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(1);
            copiar(nClientDataSetReg, camposTransf);
            cdsRelatorio->Post();
        }
    }
    // The total row, last.
    nClientDataSetReg->Last();
    cdsRelatorio->Append();
    cdsRelatorio->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(2);
    cdsRelatorio->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Total"));
    copiar(nClientDataSetReg, {QStringLiteral("QTDETRANSF"), QStringLiteral("VALTRANSF")});
    cdsRelatorio->Post();
}

std::optional<TnRelatorio> TVexaDPRelacBensTransf::Relatorio()
{
    TnRelatorio r = CabecalhoRelatorio();
    r.DataSet = cdsRelatorio;
    r.ColunasChave = {QStringLiteral("NUMEROBEM"), QStringLiteral("ADICAO")};
    r.TipoLinha = [](TnClientDataSet *cds) {
        const int tipo = cds->FieldByName(QStringLiteral("TIPO"))->AsInteger();
        // TIPO 0 is a master line, 2 the total, and any other value, 1 in practice, a detail line.
        return tipo == 0 ? tlrMestre : tipo == 2 ? tlrTotal : tlrDetalhe;
    };
    return r;
}
