/*
 * Lists merged assets and the sources merged into them for a date range. Executar checks the dates
 * and runs two statements with the same bound values. The first gives merged assets flagged
 * BEMAGLUTINADO = '1' and acquired in the range, one row per allocation and purchase document; the
 * second gives source assets whose merge date falls in the range. Both append the same document
 * and supplier columns from shared SQL fragments, and Documento turns those columns into dataset
 * values. The source dataset is the detail of the merged one, and a double click or the form's
 * open action opens the current merged asset's register.
 */
#include "VexaDPConsultaAglutinacao_U.h"

#include "EnParam.h"
#include "Ndialogs.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaConsultasPeriodo.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaAglutinacao);

namespace Vcp = VexaConsultasPeriodo;

namespace
{

// Value display mask: thousands grouped with commas and two decimals, so 1234567.5 shows as
// 1,234,567.50.
const QString FormatoAglutinado = QStringLiteral("###,###,##0.00");

// The columns both statements share after their own, in select order.
enum ColunaAglutinado {
    // Each value is both an offset from a statement's base column and an index into the list
    // Documento returns, so the order must follow ColunasDocumento: agDataGarantia 0 reads
    // DATAGARANTIA and agInscrFederal 8 reads INSCRFEDERAL.
    agDataGarantia = 0, agChapeira, agNumeroNF, agEspecieNF, agSerieNF, agDataLcto, agCodigoPessoa, agNomePessoa,
    agInscrFederal
};

// The purchase document's and supplier's values from column `base` on: the
// number when not 0, the warranty and document dates when set, the plate padded,
// the supplier when its code is above 0.
QVariantList Documento(const TLeitorSQL &l, int base, bool numeroInteiro)
{
    // Gives an empty value for a null column and otherwise the value already read, so warranty
    // date, kind, series and posting date are set only when present.
    const auto se = [&](int c, const QVariant &v) { return l.Nulo(base + c) ? QVariant() : v; };
    // A document number of 0 becomes empty. The number loads as an int for the source dataset,
    // whose NumeroNF is ftInteger, and as a double for the merged dataset, whose NUMERONF is
    // ftFloat: 1234 loads as 1234 and 1234.0.
    const qint64 nf = l.Inteiro(base + agNumeroNF);
    // Supplier code, name and registration all stay empty unless the code is above 0, so a code of
    // 0 also blanks a name the row may carry.
    const bool pessoa = l.Inteiro(base + agCodigoPessoa) > 0;
    return {se(agDataGarantia, l.Data(base + agDataGarantia)),
            Vcp::Chapeira(l.Texto(base + agChapeira)),
            nf == 0 ? QVariant() : numeroInteiro ? QVariant(int(nf)) : QVariant(double(nf)),
            se(agEspecieNF, l.Texto(base + agEspecieNF)),
            se(agSerieNF, l.Texto(base + agSerieNF)),
            se(agDataLcto, l.Data(base + agDataLcto)),
            pessoa ? QVariant(int(l.Inteiro(base + agCodigoPessoa))) : QVariant(),
            pessoa ? QVariant(l.Texto(base + agNomePessoa)) : QVariant(),
            pessoa ? QVariant(l.Texto(base + agInscrFederal)) : QVariant()};
}

// Appended right after a statement's own select list, hence the leading comma; %1 is the asset
// alias whose warranty date and plate are read, while D and PE come from JuncaoDocumento. The
// trailing space keeps the following from apart.
const char *const ColunasDocumento =
    ", %1.DATAGARANTIA , %1.NUMEROCHAPEIRA , D.NUMERONF , D.ESPECIENF , D.SERIENF , D.DATALCTO , PE.CODIGOPESSOA , "
    "PE.NOMEPESSOA , PE.INSCRFEDERAL ";
// Left joins keep an asset that has no purchase document or supplier, with those columns null.
// Only document links of TIPODOCUMENTO 0 are joined, and an asset with two such documents gives
// two rows. The spaces at both ends keep the fragment apart from the text around it.
const char *const JuncaoDocumento =
    " left join patbemdocumentofiscal PD on PD.CODIGOBEM = %1.CODIGOBEM and PD.TIPODOCUMENTO = 0 left join "
    "lctodocumentofiscal D on D.CODIGODOCUMENTOFISCAL = PD.CODIGODOCUMENTOFISCAL left join PESSOA PE on "
    "PE.CODIGOPESSOA = D.CODIGOPESSOA ";

} // namespace

// The columns of each result must keep the order of the values its CarregarLinha call passes,
// because rows are loaded by position.
TVexaDPConsultaAglutinacao::TVexaDPConsultaAglutinacao(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Consulta dos Itens Aglutinados "),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("40 Consultas"),
                      .Caption = QStringLiteral("Consulta de Bens Aglutinados"),
                      .Ordem = 70}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                          Nparametros::DataInicial(&FParams.pDataInicial),
                          Nparametros::DataFinal(&FParams.pDataFinal),
                          Nparametros::Selecao(&FParams.pContaCtb, {.Alias = QStringLiteral("pContaCtb"),
                                                                    .Caption = QStringLiteral("Conta Contábil"),
                                                                    .Dicionario = QStringLiteral("CONTACTBIMOB"),
                                                                    .CampoLookup = QStringLiteral("CONTACTB")}),
                          Nparametros::Selecao(&FParams.pCodigoEstab, {.Alias = QStringLiteral("pCodigoEstab"),
                                                                       .Caption = QStringLiteral("Estabelecimento"),
                                                                       .Dicionario = QStringLiteral("CODIGOESTAB")})},
           .Form = QStringLiteral("TVexaFMConsultaAglutinacao"),
           .Resultados =
               {{.Nome = QStringLiteral("cdsBemAglutinado"),
                 .Colunas = {Ncolunas::Coluna("CODIGOBEM", ftLargeint, "Chave do Lançamento"),
                             Ncolunas::Coluna("NUMEROBEM", ftLargeint, "Número do bem "),
                             Ncolunas::Coluna("DESCRISAO", ftString, "Descrição ", 40),
                             Ncolunas::Coluna("DATAAQUISICAO", ftDate, "Data da Aquisição"),
                             Ncolunas::Coluna("DATAGARANTIA", ftDate, "Garantia"),
                             Ncolunas::Coluna("NUMEROCHAPEIRA", ftString, "Número Chapeira", 15),
                             Ncolunas::Coluna("NUMERONF", ftFloat, "Número "),
                             Ncolunas::Coluna("ESPECIENF", ftString, "Espécie", 8),
                             Ncolunas::Coluna("SERIE", ftString, "Série", 4),
                             Ncolunas::Coluna("DATALCTO", ftDate, "Data Doc."),
                             Ncolunas::Coluna("QUANTIDADE", ftFloat, "Quantidade"),
                             Ncolunas::Coluna("VALOR", ftFloat, "Valor", 0, FormatoAglutinado),
                             Ncolunas::Oculta("CODIGOESTAB", ftSmallint),
                             Ncolunas::Oculta("CONTACTB", ftFloat),
                             Ncolunas::Oculta("CLASSIFCONTA", ftString, 30),
                             Ncolunas::Coluna("CODIGOPESSOA", ftInteger, "Fornecedor"),
                             Ncolunas::Coluna("NOMEPESSOA", ftString, "Nome Fornecedor", 150),
                             Ncolunas::Coluna("INSCRFEDERAL", ftString, "Inscrição Federal", 20)}},
                {.Nome = QStringLiteral("cdsItensBemAglutinado"),
                 .Colunas = {{.Nome = QStringLiteral("CODIGOBEMAGLUTINADO"), .Tipo = ftLargeint,
                              .Rotulo = QStringLiteral("Código do bem Aglutinado"), .Visivel = false},
                             Ncolunas::Coluna("CODIGOBEM", ftLargeint, "Chave do Lançamento"),
                             Ncolunas::Coluna("DESCRISAO", ftString, "Descrição", 40),
                             Ncolunas::Coluna("DATAAGLUTINACAO", ftDate, "Data da Aglutinação "),
                             Ncolunas::Coluna("DATAGARANTIA", ftDate, "Garantia"),
                             Ncolunas::Coluna("NUMEROCHAPEIRA", ftString, "Número Chapeira", 15),
                             Ncolunas::Coluna("NumeroNF", ftInteger, "Número"),
                             Ncolunas::Coluna("ESPECIENF", ftString, "Espécie", 8),
                             Ncolunas::Coluna("SERIE", ftString, "Série", 4),
                             Ncolunas::Coluna("DATALCTO", ftDate, "Data Doc."),
                             Ncolunas::Coluna("QUANTIDADE", ftFloat, "Quantidade"),
                             Ncolunas::Coluna("VALOR", ftFloat, "Valor", 0, FormatoAglutinado),
                             Ncolunas::Oculta("CONTACTB", ftFloat),
                             Ncolunas::Oculta("CLASSIFCONTA", ftString, 30),
                             Ncolunas::Coluna("CODIGOPESSOA", ftInteger, "Fornecedor"),
                             Ncolunas::Coluna("NOMEPESSOA", ftString, "Nome Fornecedor", 150),
                             Ncolunas::Coluna("INSCRFEDERAL", ftString, "Inscrição Federal", 20)}}}},
          parent)
{
    // A query: its run writes nothing (the runner gives it a read transaction).
    Opcoes.insert(QStringLiteral("SomenteLeitura"), true);
    // Only the two dates stay visible on the panel; the company, account and branch values are
    // still read by the statements.
    Param(QStringLiteral("pCodigoEmpresa"))->SetVisible(false);
    for (const char *alias : {"pContaCtb", "pCodigoEstab"})
        Param(QLatin1String(alias))->SetVisible(false);
    TnClientDataSet *bens = cdsBemAglutinado();
    TnClientDataSet *itens = cdsItensBemAglutinado();
    for (TnClientDataSet *ds : {bens, itens})
        ds->SetLogChanges(false);
    // The detail is indexed on CODIGOBEMAGLUTINADO and linked to the master's CODIGOBEM, so it
    // shows only the sources of the current merged asset. The master repeats a merged asset for
    // each allocation and document, and each of those rows shows the same sources.
    itens->SetIndexFieldNames(QStringLiteral("CODIGOBEMAGLUTINADO"));
    itens->SetMasterSource(bens, QStringLiteral("CODIGOBEM"));
    nDBGridBemAglutinado.DataSet = bens;
    nDBGridItensBemAglutinado.DataSet = itens;
    nDBGridBemAglutinado.OnDblClick = [this] { DGGridDBClick(); };
    for (TnGerenteDBGrid *g : {&GerenteBemAglutinado, &GerenteItensBemAglutinado})
        g->SetAutoSize(true);
}

TnClientDataSet *TVexaDPConsultaAglutinacao::cdsBemAglutinado() const
{
    // Looks the dataset up by its result name; the result is null when nothing of that name is a
    // TnClientDataSet.
    return qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsBemAglutinado")));
}

TnClientDataSet *TVexaDPConsultaAglutinacao::cdsItensBemAglutinado() const
{
    return qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsItensBemAglutinado")));
}

void TVexaDPConsultaAglutinacao::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    // The open-register entry is added only when a form is present, and it runs the same handler
    // as the double click.
    if (form)
        Vcp::AdicionarAbrirCadastro(*this, [this] { DGGridDBClick(); });
}

// The account and branch interval filters are appended to the allocation's join condition; with
// the inner join, an allocation outside them drops its asset row. The company clause is added only
// when a company was chosen, matching Executar, which binds pCodigoEmpresa only then.
QString TVexaDPConsultaAglutinacao::SQLBemAglutinado() const
{
    // The branch and account choices follow the allocation's join condition.
    return QStringLiteral("select BEM.CODIGOBEM , BEM.NUMEROBEM , BEM.DESCRISAO , BEM.DATAAQUISICAO , BEM.QUANTIDADE , "
                          "BEM.VALOR , ALO.CODIGOESTAB , ALO.CONTACTB , CTA.CLASSIFCONTA ")
           + QString::fromLatin1(ColunasDocumento).arg(QStringLiteral("BEM"))
           + QStringLiteral("from PATBEM BEM join PATBEMCONTACONTABIL ALO on ALO.CODIGOBEM = BEM.CODIGOBEM")
           + Nutilinclusao::FilterInterval(QStringLiteral("ALO.CONTACTB"), FParams.pContaCtb.trimmed())
           + Nutilinclusao::FilterInterval(QStringLiteral("ALO.CODIGOESTAB"), FParams.pCodigoEstab.trimmed())
           + QStringLiteral(" join PLANOESPEC CTA on ALO.CODIGOEMPRESA = CTA.CODIGOEMPRESA and ALO.CONTACTB = "
                            "CTA.CONTACTB")
           + QString::fromLatin1(JuncaoDocumento).arg(QStringLiteral("BEM"))
           + QStringLiteral("where BEM.BEMAGLUTINADO = '1' and BEM.DATAAQUISICAO between :pDataInicial and "
                            ":pDataFinal")
           + (FParams.pCodigoEmpresa != -1 ? QStringLiteral(" and BEM.CODIGOEMPRESA = :pCodigoEmpresa") : QString())
           + QStringLiteral(" order by BEM.CODIGOBEM , ALO.CODIGOBEMCONTACONTABIL , D.NUMERONF");
}

QString TVexaDPConsultaAglutinacao::SQLItensBemAglutinado() const
{
    // Every join to the source asset, allocation and account plan is inner, so a source with no
    // allocation or plan entry is not listed. Sources are chosen by merge date and by the source's
    // company only; the account and branch filters are not applied here.
    return QStringLiteral("select PA.CODIGOBEMAGLUTINADO , PB.CODIGOBEM , PB.DESCRISAO , PA.DATAAGLUTINACAO , "
                          "PB.QUANTIDADE , PB.VALOR , ALO.CONTACTB , CTA.CLASSIFCONTA ")
           + QString::fromLatin1(ColunasDocumento).arg(QStringLiteral("PB"))
           + QStringLiteral("from PATAGLUTINACAO PA join PATBEM PB on PA.CODIGOBEM = PB.CODIGOBEM JOIN "
                            "PATBEMCONTACONTABIL ALO ON PB.CODIGOBEM = ALO.CODIGOBEM JOIN PLANOESPEC CTA ON "
                            "ALO.CODIGOEMPRESA = CTA.CODIGOEMPRESA AND ALO.CONTACTB = CTA.CONTACTB")
           + QString::fromLatin1(JuncaoDocumento).arg(QStringLiteral("PB"))
           + QStringLiteral("where PA.DATAAGLUTINACAO between :pDataInicial and :pDataFinal")
           + (FParams.pCodigoEmpresa != -1 ? QStringLiteral(" and PB.CODIGOEMPRESA = :pCodigoEmpresa") : QString())
           + QStringLiteral(" order by PA.CODIGOBEM , ALO.CODIGOBEMCONTACONTABIL , D.NUMERONF");
}

void TVexaDPConsultaAglutinacao::Executar()
{
    TnDMPowerParam::Executar();
    // Equal dates pass. An initial date after the final one, such as 01/02/2025 to 31/01/2025,
    // raises a parameter error on pDataInicial before anything is loaded.
    if (FParams.pDataInicial > FParams.pDataFinal)
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("A data inicial deve ser menor que a final."));
    QVariantMap valores{{QStringLiteral("pDataInicial"), FParams.pDataInicial},
                        {QStringLiteral("pDataFinal"), FParams.pDataFinal}};
    if (FParams.pCodigoEmpresa != -1)
        valores.insert(QStringLiteral("pCodigoEmpresa"), FParams.pCodigoEmpresa);

    TnClientDataSet *bens = cdsBemAglutinado();
    // The dataset is emptied first so a second run replaces the rows instead of adding to them.
    bens->EmptyDataSet();
    bens->IniciarCarga();
    for (TLeitorSQL l(SQLBemAglutinado(), valores); l.Proxima();) {
        // The document columns start at 9, after the statement's nine own columns. The dataset's
        // order differs from the select's: QUANTIDADE and VALOR (select 4 and 5) come after the
        // document columns, and CODIGOESTAB and CONTACTB are narrowed to int and double.
        const QVariantList doc = Documento(l, 9, false);
        bens->CarregarLinha({l.Inteiro(0), l.Inteiro(1), l.Texto(2), l.Data(3), doc[agDataGarantia],
                             doc[agChapeira], doc[agNumeroNF], doc[agEspecieNF], doc[agSerieNF], doc[agDataLcto],
                             l.Real(4), l.Real(5), int(l.Inteiro(6)), double(l.Inteiro(7)), l.Texto(8),
                             doc[agCodigoPessoa], doc[agNomePessoa], doc[agInscrFederal]});
    }
    bens->FinalizarCarga();

    TnClientDataSet *itens = cdsItensBemAglutinado();
    itens->EmptyDataSet();
    itens->IniciarCarga();
    for (TLeitorSQL l(SQLItensBemAglutinado(), valores); l.Proxima();) {
        // The source statement has eight own columns, so its document columns start at 8, and its
        // document number loads as an int.
        const QVariantList doc = Documento(l, 8, true);
        itens->CarregarLinha({l.Inteiro(0), l.Inteiro(1), l.Texto(2), l.Data(3), doc[agDataGarantia],
                              doc[agChapeira], doc[agNumeroNF], doc[agEspecieNF], doc[agSerieNF], doc[agDataLcto],
                              l.Real(4), l.Real(5), double(l.Inteiro(6)), l.Texto(7), doc[agCodigoPessoa],
                              doc[agNomePessoa], doc[agInscrFederal]});
    }
    itens->FinalizarCarga();

    // With no merged asset a notice is shown and the grid columns are not configured. The source
    // dataset stays loaded, since its rows are chosen by merge date rather than acquisition date.
    if (bens->IsEmpty()) {
        Ndialogs::nShowMessageConclusion(QStringLiteral("Nenhum bem foi aglutinado no período selecionado."));
        return;
    }
    GerenteBemAglutinado.ConfigurarColunas();
    GerenteItensBemAglutinado.ConfigurarColunas();
}

// Opens the register of the merged asset on the current line, found by its CODIGOBEM.
void TVexaDPConsultaAglutinacao::DGGridDBClick()
{
    Vcp::AbrirBem(cdsBemAglutinado(), QStringLiteral("CODIGOBEM"));
}
