/*
 * Lists a company's asset transfers dated within a period, one row per transfer, with its origin
 * allocation (establishment, account, cost centre, location) and its destination allocation side
 * by side. The constructor defines the columns and grid bands and, in the cloud, a row action.
 * DepoisConfigurar and ConfigurarCxGrid add the desktop button and the double click that open the
 * current row's asset. Executar calls CarregarTransferencias, which runs the SQL from MontarSQL
 * and loads each distinct transfer into nClientDataSet. The company's settings decide whether the
 * cost centre and location filters apply.
 */
#include "VexaDPConsultaTransferenciasPeriodo_U.h"

#include "Nmodos.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnConfigGridDataSet.h"
#include "TnField.h"
#include "TnGerentecxGrid.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "TnUtilCFGPat.h"
#include "VexaAbrirCadastro.h"
#include "VexaGradeBem.h"

#include <QSet>

#include <limits>
#include <tuple>

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaTransferenciasPeriodo);

// The column order here is the order of the value list in CarregarTransferencias.
TVexaDPConsultaTransferenciasPeriodo::TVexaDPConsultaTransferenciasPeriodo(QObject *parent)
    : TnDMPowerParamcxGrid(
          {.Caption = QStringLiteral("Consulta de Transferências por Período"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("40 Consultas"),
                      .Caption = QStringLiteral("Consulta de Transferências por Período"),
                      .Ordem = 60,
                      .Http = true}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                          Nparametros::DataInicial(&FParams.pDataInicial,
                                                   {.Dicionario = QStringLiteral("DATAINICIAL")}),
                          Nparametros::DataFinal(&FParams.pDataFinal, {.Dicionario = QStringLiteral("DATAFINAL")}),
                          Nparametros::Selecao(&FParams.pCodigoEstab, {.Alias = QStringLiteral("pCodigoEstab"),
                                                                       .Dicionario = QStringLiteral("CODIGOESTAB")}),
                          Nparametros::Selecao(&FParams.pContaContabil, {.Alias = QStringLiteral("pContaContabil"),
                                                                         .Dicionario = QStringLiteral("CONTACTBIMOB")}),
                          Nparametros::Selecao(&FParams.pCentroCusto, {.Alias = QStringLiteral("pCentroCusto"),
                                                                       .Dicionario = QStringLiteral("CODIGOCENTROCUSTO")}),
                          Nparametros::Selecao(&FParams.pLocalFisico, {.Alias = QStringLiteral("pLocalFisico"),
                                                                       .Dicionario = QStringLiteral("CODIGOLOCALFISICO")})},
           .Resultados = {{.Nome = QStringLiteral("nClientDataSet"),
                           .Colunas = {Ncolunas::Coluna("CodigoControle", ftFloat),
                                       Ncolunas::Coluna("DataTransferencia", ftDate, "Data Transferência"),
                                       Ncolunas::Coluna("CodigoBem", ftFloat, "Chave do Laçamento"),
                                       Ncolunas::Coluna("NumeroBem", ftFloat, "Número Bem"),
                                       Ncolunas::Coluna("Adicao", ftSmallint, "Adição"),
                                       Ncolunas::Coluna("DescricaoBem", ftString, "Descrição", 300),
                                       Ncolunas::Coluna("OrigemCodigoEstab", ftInteger, "Estabelecimento"),
                                       Ncolunas::Coluna("OrigemContaContabil", ftFloat, "Conta Contábil"),
                                       Ncolunas::Coluna("OrigemCentroCusto", ftFloat, "Centro Custo"),
                                       Ncolunas::Coluna("OrigemLocalFisico", ftFloat, "Local Físico"),
                                       Ncolunas::Coluna("DestinoCodigoEstab", ftInteger, "Estabelecimento"),
                                       Ncolunas::Coluna("DestinoContaContabil", ftFloat, "Conta Contábil"),
                                       Ncolunas::Coluna("DestinoCentroCusto", ftFloat, "Centro Custo"),
                                       Ncolunas::Coluna("DestinoLocalFisico", ftFloat, "Local Físico"),
                                       {.Nome = QStringLiteral("Valor"),
                                        .Tipo = ftFloat,
                                        .Formato = QStringLiteral("#,##0.00"),
                                        .Total = true},
                                       Ncolunas::Coluna("CodigoEmpresa", ftSmallint)}}}},
          parent)
{
    TnClientDataSet *ds = nClientDataSet;
    ds->setObjectName(QStringLiteral("cdsDados"));
    AddObjeto(QStringLiteral("cdsDados"), ds);
    ds->SetLogChanges(false);
    // Loaded but hidden.
    for (const char *oculto : {"CodigoControle", "CodigoEmpresa"})
        ds->FieldByName(QLatin1String(oculto))->Visible = false;
    // Rows sort by asset, then by transfer control, the same order the SQL returns them in.
    ds->SetIndexFieldNames(QStringLiteral("CodigoBem;CodigoControle"));
    // Valor is summed in the grid; its column is also marked Total.
    ds->GridSumFields = {QStringLiteral("Valor")};
    nDBGrid.ColunasChave = {QStringLiteral("NumeroBem"), QStringLiteral("Adicao")};

    TnConfigGridDataSet *grade = TnConfigGridDataSet::De(ds);
    grade->GridOptions = {goZebrar,
                          goPermitirFiltro,
                          goPermitirMoverColuna,
                          goTotalizarValores,
                          goPermitePaginacao,
                          goColumnHidingEnabled,
                          goGridReadOnly,
                          goMostrarExpandirDetalhesVazios,
                          goCelulaAlturaAutomatica,
                          goHeaderAulturaAutomatica};
    // Bands group the columns. Origem and Destino hold columns with the same captions
    // (Estabelecimento, Conta Contábil, ...), so the band header is what tells them apart; Dados
    // and Valor have blank captions.
    grade->AddBanda(QStringLiteral("Dados"), QStringLiteral("  "),
                    {QStringLiteral("DataTransferencia"), QStringLiteral("CodigoBem"), QStringLiteral("NumeroBem"),
                     QStringLiteral("Adicao"), QStringLiteral("DescricaoBem")});
    grade->AddBanda(QStringLiteral("Origem"), QStringLiteral("Origem"),
                    {QStringLiteral("OrigemCodigoEstab"), QStringLiteral("OrigemContaContabil"),
                     QStringLiteral("OrigemCentroCusto"), QStringLiteral("OrigemLocalFisico")},
                    true)
        .NomeiaColunas = true;
    grade->AddBanda(QStringLiteral("Destino"), QStringLiteral("Destino"),
                    {QStringLiteral("DestinoCodigoEstab"), QStringLiteral("DestinoContaContabil"),
                     QStringLiteral("DestinoCentroCusto"), QStringLiteral("DestinoLocalFisico")},
                    true)
        .NomeiaColunas = true;
    grade->AddBanda(QStringLiteral("Valor"), QStringLiteral("   "), {QStringLiteral("Valor")});

    // The web client's row action; the desktop has its tool button instead.
    if (Nmodos::EhCloud()) {
        // The action opens the asset of the row in ds. Listing its name in ds->Acoes attaches it
        // to that dataset.
        VexaGradeBem::AcaoAbrirCadastro(*this, QStringLiteral("nActAbrirCadastroBem"),
                                        QStringLiteral("Abrir Cadastro Bem"), QString(), ds)
            ->DadoAdicional = QStringLiteral("custom");
        ds->Acoes = {QStringLiteral("nActAbrirCadastroBem")};
    }
}

void TVexaDPConsultaTransferenciasPeriodo::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamcxGrid::DepoisConfigurar(form);
    // The filters of the dimensions the active company does not use are off.
    TnUtilCFGPat cfg;
    // Enabling follows the company in gCodigoEmpresa. Whatever was typed is later used or dropped
    // by MontarSQL according to the requested company's settings.
    cfg.SetCodigoEmpresa(ExternalVar(QStringLiteral("gCodigoEmpresa")).toInt());
    Param(QStringLiteral("pCentroCusto"))->SetEnabled(cfg.UtilizaCentroCusto());
    Param(QStringLiteral("pLocalFisico"))->SetEnabled(cfg.UtilizaLocalFisico());
    // Outside the web build, the form gets a button that opens the asset of the current row.
    if (!Nmodos::EhWeb())
        VexaAbrirCadastro::AdicionarAcao(*this, [this] { VexaGradeBem::AbrirBemDaLinha(nClientDataSet); });
}

void TVexaDPConsultaTransferenciasPeriodo::ConfigurarCxGrid()
{
    TnDMPowerParamcxGrid::ConfigurarCxGrid();
    // A double click on a row opens its asset, in every mode.
    GetGerenteGrid()->ActiveView()->Grade.OnDblClick = [this] { VexaGradeBem::AbrirBemDaLinha(nClientDataSet); };
}

void TVexaDPConsultaTransferenciasPeriodo::Executar()
{
    TnDMPowerParamcxGrid::Executar();
    CarregarTransferencias();
}

QString TVexaDPConsultaTransferenciasPeriodo::MontarSQL(bool usaCentroCusto, bool usaLocalFisico) const
{
    // T is the transfer, C the origin allocation it moves, and DE the allocations whose
    // CODIGOORIGEM points to C, that is, the destinations. CarregarTransferencias reads the
    // columns by index: 0 CODIGOBEM, 1 DESCRICAOBEM, 2 ADICAO, 3 VALOR, 4 CODIGOCONTROLE, 5
    // DATATRANSFERENCIA, 6-9 destination, 10-13 origin, 14 NUMEROBEM, 15 CODIGOEMPRESA.
    QString sql = QStringLiteral(
        "select C.CODIGOBEM, B.DESCRISAO as DESCRICAOBEM, B.ADICAO, B.VALOR, T.CODIGOCONTROLETRANSF as CODIGOCONTROLE, "
        "T.DATATRANSF as DATATRANSFERENCIA, DE.CODIGOESTAB as ESTABDESTINO, DE.CONTACTB as CONTADESTINO, "
        "DE.CODIGOCENTROCUSTO as CENTRODESTINO, DE.CODIGOLOCALFISICO as LOCALDESTINO, C.CODIGOESTAB as ESTABORIGEM, "
        "C.CONTACTB as CONTAORIGEM, C.CODIGOCENTROCUSTO as CENTROORIGEM, C.CODIGOLOCALFISICO as LOCALORIGEM, "
        "B.NUMEROBEM, B.CODIGOEMPRESA "
        "from PATTRANSFBEMCONTACONTABIL T "
        "join PATBEMCONTACONTABIL C on T.CODIGOBEMCONTACONTABIL = C.CODIGOBEMCONTACONTABIL "
        "join PATBEMCONTACONTABIL DE on DE.CODIGOORIGEM = C.CODIGOBEMCONTACONTABIL "
        "join PATBEM B on C.CODIGOBEM = B.CODIGOBEM "
        "where B.CODIGOEMPRESA = :pCODIGOEMPRESA and T.DATATRANSF between :pDATAINICIAL and :pDATAFINAL");
    // Each filter holds its parameter text, the origin column it restricts and whether it applies.
    // Establishment and account always apply; centre and location apply only when the company uses
    // them. Example: a filled pCentroCusto adds no condition for a company without cost centres.
    const std::tuple<const QString *, const char *, bool> filtros[] = {
        {&FParams.pCodigoEstab, "C.CODIGOESTAB", true},
        {&FParams.pContaContabil, "C.CONTACTB", true},
        {&FParams.pCentroCusto, "C.CODIGOCENTROCUSTO", usaCentroCusto},
        {&FParams.pLocalFisico, "C.CODIGOLOCALFISICO", usaLocalFisico}};
    // Blank or whitespace-only texts add nothing. The others are trimmed and appended after the
    // fixed where clause as FilterInterval conditions on origin columns.
    for (const auto &[texto, coluna, usa] : filtros)
        if (usa && !texto->trimmed().isEmpty())
            sql += Nutilinclusao::FilterInterval(QLatin1String(coluna), texto->trimmed());
    // The first allocation a transfer made is the destination shown.
    return sql + QStringLiteral(" order by C.CODIGOBEM, T.CODIGOCONTROLETRANSF, DE.CODIGOBEMCONTACONTABIL");
}

void TVexaDPConsultaTransferenciasPeriodo::CarregarTransferencias()
{
    // The settings of the company asked for, not of the one selected.
    TnUtilCFGPat cfg;
    cfg.SetCodigoEmpresa(int(FParams.pCodigoEmpresa));
    TnClientDataSet *ds = nClientDataSet;
    // Controls stay disabled during the load. The local struct's destructor re-enables them when
    // the method leaves, including when an exception leaves it.
    ds->DisableControls();
    struct TReabilitar {
        TnClientDataSet *ds;
        ~TReabilitar() { ds->EnableControls(); }
    } reabilitar{ds};
    // A transfer that made several allocations gives one row, with the first
    // destination read.
    QSet<std::pair<qint64, qint64>> vistos;
    // A null control becomes the smallest qint64, so all of an asset's null-control rows collapse
    // into one row.
    const qint64 semControle = std::numeric_limits<qint64>::min();
    ds->IniciarCarga();
    // The three values are listed in the order their parameters appear in the SQL: company, start
    // date, end date.
    for (TLeitorSQL l(MontarSQL(cfg.UtilizaCentroCusto(), cfg.UtilizaLocalFisico()),
                      QVariantList{FParams.pCodigoEmpresa, FParams.pDataInicial, FParams.pDataFinal});
         l.Proxima();) {
        const qint64 bem = l.Inteiro(0);
        const qint64 controle = l.Nulo(4) ? semControle : l.Inteiro(4);
        if (vistos.contains({bem, controle}))
            continue;
        vistos.insert({bem, controle});
        // Null database values load as null variants. Codes go as double to match the ftFloat
        // columns, and integers as int for the ftInteger and ftSmallint ones.
        const auto inteiro = [&](int c) { return l.Nulo(c) ? QVariant() : QVariant(int(l.Inteiro(c))); };
        const auto codigo = [&](int c) { return l.Nulo(c) ? QVariant() : QVariant(double(l.Inteiro(c))); };
        // Origin values come from result indexes 10-13 and destination values from 6-9, the
        // reverse of the select order, to match the dataset's Origem-before-Destino columns.
        ds->CarregarLinha({codigo(4), l.Nulo(5) ? QVariant() : QVariant(l.Data(5)), codigo(0), codigo(14), inteiro(2),
                           l.Nulo(1) ? QVariant() : QVariant(l.Texto(1)), inteiro(10), codigo(11), codigo(12),
                           codigo(13), inteiro(6), codigo(7), codigo(8), codigo(9),
                           l.Nulo(3) ? QVariant() : QVariant(l.Real(3)), inteiro(15)});
    }
    // Ends the batch; controls are re-enabled after this, when reabilitar is destroyed.
    ds->FinalizarCarga();
}
