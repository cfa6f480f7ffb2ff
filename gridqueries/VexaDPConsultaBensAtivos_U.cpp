/*
 * Runs the active-assets query for a month. The constructor declares the parameters, the main
 * dataset cdsDados, and a detail level of fiscal documents (cdsDocumentoFis) linked by CODIGOBEM,
 * plus the column bands and two row actions. Executar empties both datasets, reads the assets and
 * their documents under one read transaction, keeps the rows BemValido accepts, shows only the
 * chosen book's columns and sets the band titles. FinalizarConsulta runs whether loading succeeds
 * or fails: it refreshes the bands, re-enables controls and collapses the grid. The CSV export
 * reuses the same clearing, loading and finishing steps.
 */
#include "VexaDPConsultaBensAtivos_U.h"

#include "Nmodos.h"
#include "Nutil.h"
#include "TLeitorSQL.h"
#include "TVexaServicos.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnConfigGridDataSet.h"
#include "TnGerentecxGrid.h"
#include "TnPowerParam.h"
#include "TnUtilCFGPat.h"
#include "TnTransacao.h"
#include "VexaEncargosAlocacao.h"
#include "VexaParametrosConsulta.h"

#include <QHash>
#include <QSet>

#include <cmath>

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaBensAtivos);

namespace
{

const QString FormatoValor = QStringLiteral("###,###,##0.00");

// Builds a money column: a float with the shared format and a total. The "Valor" column is given
// an empty label.
TnColunaResultado Valor(const char *nome, const char *rotulo)
{
    return {.Nome = QLatin1String(nome), .Tipo = ftFloat, .Rotulo = QString::fromUtf8(rotulo),
            .Formato = FormatoValor, .Total = true};
}

// The columns of each book, shown only in its book.
const QStringList ColunasFiscal{QStringLiteral("EncargoMesFiscal"), QStringLiteral("Valor"),
                                QStringLiteral("EncargoFiscal"), QStringLiteral("ResidualFiscal"),
                                QStringLiteral("PercentualEncargo")};
const QStringList ColunasSocietario{QStringLiteral("EncargoMesSocietario"), QStringLiteral("ValorSocietario"),
                                    QStringLiteral("EncargoSocietario"), QStringLiteral("ResidualSocietario")};
const QStringList ColunasJusto{QStringLiteral("ValorJusto"), QStringLiteral("EncargoJusto"),
                               QStringLiteral("EncargoMesJusto"), QStringLiteral("ResidualJusto")};

// value - charge in fixed point of four decimals, as money is kept.
double Residual(double valor, double encargo)
{
    // Each side is first rounded to a whole number of ten-thousandths, then subtracted. For
    // example, 1000.1 - 333.37 becomes 10001000 - 3333700 = 6667300, which is 666.73 exactly.
    return double(std::llround(valor * 10000.0) - std::llround(encargo * 10000.0)) / 10000.0;
}

QString SituacaoDesc(int situacao)
{
    // Codes 4, 5 and 6 all read "Depreciado". Any code not listed gives an empty text.
    switch (situacao) {
    case 0: return QStringLiteral("Normal");
    case 1: return QStringLiteral("Baixa/Perdido");
    case 2: return QStringLiteral("Baixa/Vendido");
    case 3: return QStringLiteral("Aglutinado");
    case 4:
    case 5:
    case 6: return QStringLiteral("Depreciado");
    case 7: return QStringLiteral("Baixa/Devolvido");
    default: return QString();
    }
}

// Zero means "none" and produces a null cell rather than 0. Other codes are sent as double to fit
// the float columns.
QVariant CodigoOuNulo(qint64 codigo)
{
    return codigo != 0 ? QVariant(double(codigo)) : QVariant();
}

} // namespace

TVexaDPConsultaBensAtivos::TVexaDPConsultaBensAtivos(QObject *parent)
    : TnDMPowerParamcxGrid(
          {.Caption = QStringLiteral("Consulta dos Bens Ativos"),
           .Acoes = {{.Categoria = QStringLiteral("40 Consultas"),
                      .Caption = QStringLiteral("Consulta dos Bens Ativos"),
                      .Ordem = 110,
                      .Http = true}},
           .Parametros =
               {Nparametros::SimNao(&FParams.pDetalhaTodosDocumentosFiscais,
                                    {.Alias = QStringLiteral("pDetalhaTodosDocumentosFiscais"),
                                     .Caption = QStringLiteral("Detalhar Todos Documentos Fiscais"),
                                     .Requerido = true,
                                     .Padrao = QStringLiteral("1")}),
                Nparametros::Escolha(&FParams.pFormaDepreciacao,
                                     {.Alias = QStringLiteral("pFormaDepreciacao"),
                                      .Caption = QStringLiteral("Forma Depreciação"),
                                      .Requerido = true,
                                      .Lista = QStringLiteral("Fiscal=1;Societária=2;Justa=3"),
                                      .Padrao = QStringLiteral("1")}),
                Nparametros::MesAno(&FParams.pPeriodo, VexaParametrosConsulta::PERIODO),
                Nparametros::Empresa(&FParams.pCodigoEmpresa, VexaParametrosConsulta::EMPRESA),
                Nparametros::Filiais(&FParams.pCodigoEstab, VexaParametrosConsulta::FILIAIS),
                Nparametros::Selecao(&FParams.pContaCtb, {.Alias = QStringLiteral("pContaCtb"),
                                                          .Dicionario = QStringLiteral("CONTACTBIMOB"),
                                                          .CampoLookup = QStringLiteral("CONTACTB")}),
                Nparametros::Selecao(&FParams.pCentroCusto, {.Alias = QStringLiteral("pCentroCusto"),
                                                             .Dicionario = QStringLiteral("CODIGOCENTROCUSTO"),
                                                             .CampoLookup = QStringLiteral("CODIGOCENTROCUSTO")}),
                Nparametros::Selecao(&FParams.pLocalFisico, {.Alias = QStringLiteral("pLocalFisico"),
                                                             .Dicionario = QStringLiteral("CODIGOLOCALFISICO"),
                                                             .CampoLookup = QStringLiteral("CODIGOLOCALFISICO")}),
                Nparametros::Inteiro(&FParams.pNumeroBem,
                                     {.Alias = QStringLiteral("pNumeroBem"), .Caption = QStringLiteral("Número Bem")}),
                Nparametros::Numero(&FParams.pPercentualEncargo,
                                    {.Alias = QStringLiteral("pPercentualEncargo"),
                                     .Caption = QStringLiteral("Percentual Encargo"),
                                     .Dica = QStringLiteral("Informe o Percentual de Encargo que deverá ser listado")}),
                Nparametros::Diretorio({},
                                       {.Alias = QStringLiteral("pPastaDestino"), .Caption = QStringLiteral("Pasta")})},
           .ExibirMensagens = true,
           .TransacaoPropria = true,
           .Resultados =
               {{.Nome = QStringLiteral("nClientDataSet"),
                 .Colunas =
                     {{.Nome = QStringLiteral("Codigobem"),
                       .Tipo = ftFloat,
                       .Rotulo = QStringLiteral("Codigo Bem"),
                       .Visivel = false},
                      {.Nome = QStringLiteral("CodigoEstab"),
                       .Tipo = ftInteger,
                       .Rotulo =
                           QStringLiteral("Estabelecimento")},
                      {.Nome = QStringLiteral("NumeroBem"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Número Bem")},
                      {.Nome = QStringLiteral("Adicao"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Adição")},
                      {.Nome = QStringLiteral("Descricao"), .Tamanho = 150, .Rotulo = QStringLiteral("Descrição")},
                      {.Nome = QStringLiteral("DataAquisicao"),
                       .Tipo = ftDate,
                       .Rotulo = QStringLiteral("Data Aquisição")},
                      {.Nome = QStringLiteral("NumeroChapeira"),
                       .Tamanho = 20,
                       .Rotulo = QStringLiteral("Número Chapeira"),
                       .Visivel = false},
                      {.Nome = QStringLiteral("ContaCtb"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Conta Contábil")},
                      {.Nome = QStringLiteral("CentroCusto"),
                       .Tipo = ftFloat,
                       .Rotulo = QStringLiteral("Centro Custo")},
                      {.Nome = QStringLiteral("LocalFisico"),
                       .Tipo = ftFloat,
                       .Rotulo = QStringLiteral("Local Físico")},
                      {.Nome = QStringLiteral("Quantidade"), .Tipo = ftInteger},
                      {.Nome = QStringLiteral("PercentualEncargo"),
                       .Tipo = ftFloat,
                       .Rotulo = QStringLiteral("Percentual Encargo")},
                      Valor("Valor", ""),
                      Valor("EncargoMesFiscal", "Encargos Mês"),
                      Valor("EncargoFiscal", "Total Encargos"),
                      Valor("ResidualFiscal", "Residual"),
                      Valor("ValorSocietario", "Valor Societário"),
                      Valor("EncargoMesSocietario", "Encargos Mês"),
                      Valor("EncargoSocietario", "Total Encargos"),
                      Valor("ResidualSocietario", "Residual"),
                      Valor("ValorJusto", "Valor Justo"),
                      Valor("EncargoMesJusto", "Encargos Mês"),
                      Valor("EncargoJusto", "Total Encargos"),
                      Valor("ResidualJusto", "Residual"),
                      {.Nome = QStringLiteral("NumeroNF"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Número NF")},
                      {.Nome = QStringLiteral("NomePessoa"), .Tamanho = 50, .Rotulo = QStringLiteral("Fornecedor")},
                      {.Nome = QStringLiteral("SituacaoDesc"), .Tamanho = 25, .Rotulo = QStringLiteral("Situação")},
                      {.Nome = QStringLiteral("CodigoEmpresa"), .Tipo = ftSmallint, .Visivel = false}}},
                {.Nome = QStringLiteral("cdsDocumentoFis"),
                 .Colunas =
                     {{.Nome = QStringLiteral("CodigoBem"), .Tipo = ftFloat, .Visivel = false},
                      {.Nome = QStringLiteral("NumeroNF"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Número NF")},
                      {.Nome = QStringLiteral("NomePessoa"), .Tamanho = 50, .Rotulo = QStringLiteral("Fornecedor")}}}}},
          parent),
      cdsDados(nClientDataSet),
      cdsDocumentoFis(qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsDocumentoFis"))))
{
    // The rate filter is enabled only while the depreciation form is 1 (Fiscal), the one book
    // whose rate BemValido compares.
    Param(QStringLiteral("pPercentualEncargo"))->SetExpressaoEnabled(QStringLiteral("IN( PFORMADEPRECIACAO, [1] )"));
    Param(QStringLiteral("pPastaDestino"))->SetVisible(false);
    // NumeroBem and Adicao are the key columns; the same pair sorts cdsDados.
    nDBGrid.ColunasChave = {QStringLiteral("NumeroBem"), QStringLiteral("Adicao")};

    cdsDados->setObjectName(QStringLiteral("cdsDados"));
    // cdsDados is nClientDataSet, also registered under the name "cdsDados".
    AddObjeto(QStringLiteral("cdsDados"), cdsDados);
    cdsDados->SetLogChanges(false);
    cdsDados->SetIndexFieldNames(QStringLiteral("NumeroBem;Adicao"));
    cdsDocumentoFis->SetLogChanges(false);
    // Documents are sorted by asset and then by invoice number.
    cdsDocumentoFis->SetIndexFieldNames(QStringLiteral("CodigoBem;NumeroNF"));
    TnConfigGridDataSet *grade = TnConfigGridDataSet::De(cdsDados);
    grade->GridOptions = {goZebrar,           goPermitirFiltro,   goPermitirMoverColuna, goColumnHidingEnabled,
                          goTotalizarValores, goPermitePaginacao, goGridReadOnly};
    // Builds a band with the given name, an empty caption, the given fields and child bands.
    // ConfigurarTitulos fills in the captions after each run.
    const auto banda = [](const char *nome, QStringList campos, std::vector<TnGridBandsItem> filhas) {
        return TnGridBandsItem{QLatin1String(nome), QString(), true, std::move(campos), std::move(filhas)};
    };
    // Two band trees: Empresa > Cnpj > Titulo over the identifying columns, and Emissao > Periodo
    // > Vazio over the remaining shown columns.
    grade->GridBands = {
        banda("TnGridBandsItemEmpresa", {},
              {banda("TnGridBandsItemCnpj", {},
                     {banda("TnGridBandsItemTitulo",
                            {QStringLiteral("Codigobem"), QStringLiteral("CodigoEstab"), QStringLiteral("NumeroBem"),
                             QStringLiteral("Adicao"), QStringLiteral("Descricao")},
                            {})})}),
        banda("TnGridBandsItemEmissao", {}, {banda("TnGridBandsItemPeriodo", {}, {banda("TnGridBandsItemVazio", [this] {
                  QStringList campos;
                  // The range runs by field index, so it depends on the column order declared
                  // above. A column inserted between DataAquisicao and SituacaoDesc falls under
                  // this band, while CodigoEmpresa, which comes after SituacaoDesc, stays outside
                  // it.
                  for (int i = cdsDados->FieldByName(QStringLiteral("DataAquisicao"))->Index();
                       i <= cdsDados->FieldByName(QStringLiteral("SituacaoDesc"))->Index(); ++i)
                      campos << cdsDados->Fields(i)->FieldName();
                  return campos;
              }(), {})})})};
    TnConfigGridDataSet::De(cdsDocumentoFis)->GridOptions = {goZebrar, goGridReadOnly};

    dsDocumentoFis.DataSet = cdsDocumentoFis;
    dsDocumentoFis.Name = QStringLiteral("dsDocumentoFis");
    // The detail level joins on CODIGOBEM. ValidarDado finds it again as "View" +
    // "dsDocumentoFis".
    GetGerenteGrid()->CriarNivelDetalhe(nullptr, &dsDocumentoFis, QStringLiteral("CODIGOBEM"));

    // A hidden action that opens the asset register for the current row, matching on CODIGOEMPRESA
    // and CODIGOBEM. This is why every row carries the company code.
    auto *cadastro = new TnActAbrirCadastro();
    cadastro->Name = QStringLiteral("nActCadastroBem");
    cadastro->Caption = QStringLiteral("Cadastro Bem");
    cadastro->Category = QStringLiteral("Actions Ostrane");
    cadastro->Visible = false;
    cadastro->SetControlaDireito(false);
    cadastro->ClasseAbrir = QStringLiteral("TVexaDMPatBem");
    cadastro->Mestre = cdsDados;
    cadastro->CamposMestre = QStringLiteral("CODIGOEMPRESA;CODIGOBEM");
    cadastro->CamposDetalhe = QStringLiteral("CODIGOEMPRESA;CODIGOBEM");
    AddAction(cadastro);
    TnAction *exportar = AddAction(new TnAction());
    exportar->Name = QStringLiteral("nActExportarDadosCSV");
    exportar->Caption = QStringLiteral("Exportar CSV");
    exportar->Hint = QStringLiteral("Clique aqui para exportar os dados em formato CSV");
    exportar->Category = QStringLiteral("Actions Ostrane");
    exportar->ImageIndex = 294;
    exportar->SetControlaDireito(false);
    exportar->OnExecute = [this](TnAction *) { nActExportarDadosCSVExecute(); };
    // These are the row actions. AntesConfigurar clears them outside the cloud edition.
    cdsDados->Acoes = {QStringLiteral("nActCadastroBem"), QStringLiteral("nActExportarDadosCSV")};
}

void TVexaDPConsultaBensAtivos::AntesConfigurar(QObject *form)
{
    TnDMPowerParamcxGrid::AntesConfigurar(form);
    // Outside the cloud the tool buttons stand for the row actions.
    if (!Nmodos::EhCloud())
        cdsDados->Acoes.clear();
}

void TVexaDPConsultaBensAtivos::DepoisConfigurar(QObject *form)
{
    // Sorting is turned off before the base class configures the grid.
    SetDBGridOrdenar(false);
    TnDMPowerParamcxGrid::DepoisConfigurar(form);
    // Runs after the base configuration, so the company-dependent columns are set on the finished
    // grid.
    ConfigurarColunasEmpresa();
}

void TVexaDPConsultaBensAtivos::ConfigurarCxGrid()
{
    TnDMPowerParamcxGrid::ConfigurarCxGrid();
    TnGerentecxGrid *gerente = GetGerenteGrid();
    gerente->SetGravarCfgGrid(true);
    // Double-clicking a row opens the same register as the row action.
    gerente->ActiveView()->Grade.OnDblClick = [this] { AbrirCadastroBem(); };
    gerente->KeyFieldNames = QStringLiteral("CodigoBem");
}

void TVexaDPConsultaBensAtivos::AbrirCadastroBem()
{
    // Does nothing on an empty result. The asset code is stored as a float and converted back to
    // qint64.
    if (!cdsDados->IsEmpty())
        TVexaServicos::AbrirDMPatBemParaCodigo(qint64(cdsDados->FieldByName(QStringLiteral("Codigobem"))->AsFloat()));
}

void TVexaDPConsultaBensAtivos::npqPowerParamParamChange(TnPowerParam *sender, TnPowerParamItem *item)
{
    TnDMPowerParamcxGrid::npqPowerParamParamChange(sender, item);
    // Each parameter change re-applies the company settings, so changing the company immediately
    // shows or hides the cost-centre and location columns.
    ConfigurarColunasEmpresa();
}

// The cost-centre and location columns and filters follow the settings of the
// company on the panel.
void TVexaDPConsultaBensAtivos::ConfigurarColunasEmpresa()
{
    // Takes the company currently on the panel.
    ConfigurarColunasEmpresa(int(ValorAtual(&FParams.pCodigoEmpresa)));
}

void TVexaDPConsultaBensAtivos::ConfigurarColunasEmpresa(int empresa)
{
    // With a company of 0 or less, ControlePat is left as it is, and both columns are hidden and
    // both filters disabled.
    if (empresa > 0)
        ControlePat().SetCodigoEmpresa(empresa);
    const bool centro = empresa > 0 && ControlePat().UtilizaCentroCusto();
    const bool local = empresa > 0 && ControlePat().UtilizaLocalFisico();
    cdsDados->FieldByName(QStringLiteral("CentroCusto"))->Visible = centro;
    cdsDados->FieldByName(QStringLiteral("LocalFisico"))->Visible = local;
    Param(QStringLiteral("pCentroCusto"))->SetEnabled(centro);
    Param(QStringLiteral("pLocalFisico"))->SetEnabled(local);
    GetGerenteGrid()->SetColunaVisivel(QStringLiteral("CentroCusto"), centro);
    GetGerenteGrid()->SetColunaVisivel(QStringLiteral("LocalFisico"), local);
}

void TVexaDPConsultaBensAtivos::ValidarDado()
{
    TnDMPowerParamcxGrid::ValidarDado();
    // Only "1" after trimming selects the detailed mode.
    FDetalhaDocumentosFiscais = FParams.pDetalhaTodosDocumentosFiscais.trimmed().toInt() == 1;
    // In detailed mode, the inline invoice and supplier columns hide and the document level shows;
    // otherwise the reverse.
    for (const char *campo : {"NumeroNF", "NomePessoa"})
        cdsDados->FieldByName(QLatin1String(campo))->Visible = !FDetalhaDocumentosFiscais;
    if (TnDetalhecxGrid *documentos = GetGerenteGrid()->GetDetalhes(QStringLiteral("View") + dsDocumentoFis.Name))
        documentos->SetNivelVisivel(FDetalhaDocumentosFiscais);
    GetGerenteGrid()->ConfigurarGridFields(false, false);
}

void TVexaDPConsultaBensAtivos::LimparConsulta()
{
    for (TnClientDataSet *ds : {cdsDados, cdsDocumentoFis}) {
        ds->DisableControls();
        ds->EmptyDataSet();
    }
    // A negative rate means no rate filter, stored as -1, which BemValido treats as "any rate".
    FPercentualEncargo = FParams.pPercentualEncargo < 0 ? -1 : FParams.pPercentualEncargo;
}

void TVexaDPConsultaBensAtivos::Executar()
{
    // The base Executar runs first, then both datasets are emptied before loading.
    TnDMPowerParamcxGrid::Executar();
    LimparConsulta();
    // FinalizarConsulta runs on both paths. FExecutou is set only after success, and the CSV
    // export reads it.
    try {
        CarregarListas();
        ConfigurarColunasForma();
        cdsDados->First();
        ConfigurarTitulos();
    } catch (...) {
        FinalizarConsulta();
        throw;
    }
    FinalizarConsulta();
    FExecutou = true;
}

void TVexaDPConsultaBensAtivos::CarregarListas()
{
    // One snapshot for the lists.
    const TnTransacao leitura(nullptr, true);
    const QString empresa = QString::number(FParams.pCodigoEmpresa);
    // The list is read for the last day of the period's month, so 01/2026 asks for the assets
    // active at the end of January. The document list is built from those assets.
    const std::vector<TBemAtivoPeriodo> bens = TVexaServicos::ListaBensAtivosPeriodo(
        Nutil::EndOfTheMonth(FParams.pPeriodo), empresa, FParams.pCodigoEstab, FParams.pContaCtb, FParams.pCentroCusto,
        FParams.pLocalFisico, FParams.pNumeroBem);
    PreencherDados(bens, TVexaServicos::ListaDocumentoFisBensAtivosPeriodo(empresa, bens));
}

bool TVexaDPConsultaBensAtivos::BemValido(const TBemAtivoPeriodo &b) const
{
    // A form outside 1..3 rejects every asset, which leaves the grid empty.
    const int forma = FParams.pFormaDepreciacao;
    if (forma < 1 || forma > 3)
        return false;
    // An allocation a sale emptied shows the month's charges it keeps.
    const bool temValor =
        VexaEncargosAlocacao::Listada((forma == 1 && b.Valor > 0) || (forma == 2 && b.ValorSocietario > 0) ||
                                          (forma == 3 && b.ValorJusto != 0),
                                      forma == 1 ? b.EncargoFiscalMes
                                                 : forma == 2 ? b.EncargoSocietarioMes : b.EncargoJustoMes);
    // The rate as typed, to the cent.
    return temValor && (forma != 1 || FPercentualEncargo < 0 ||
                        Nutil::RoundValor(b.PercentualEncargo, 2) == Nutil::RoundValor(FPercentualEncargo, 2));
}

void TVexaDPConsultaBensAtivos::PreencherDados(const std::vector<TBemAtivoPeriodo> &bens,
                                               const std::vector<TDocumentoBemAtivo> &documentos)
{
    // The documents of each asset, in list order.
    QHash<qint64, std::pair<size_t, size_t>> documentosDoBem;
    // Maps each asset code to [first index, one past the last index]. For documents of assets 7,
    // 7, 9, 7, this gives 7 → [0,4) and 9 → [2,3). The range can therefore hold other assets'
    // documents, which is why the inner loop checks CodigoBem again.
    for (size_t i = 0; i < documentos.size(); ++i) {
        auto it = documentosDoBem.find(documentos[i].CodigoBem);
        if (it == documentosDoBem.end())
            documentosDoBem.insert(documentos[i].CodigoBem, {i, i + 1});
        else
            it->second = i + 1;
    }
    // The same company is written on every row, as the register action needs.
    const QVariant empresa = int(FParams.pCodigoEmpresa);
    // An asset listed more than once, such as one with several additions, has its documents loaded
    // only on its first row.
    QSet<qint64> detalhados;
    cdsDados->IniciarCarga();
    cdsDocumentoFis->IniciarCarga();
    for (const TBemAtivoPeriodo &b : bens) {
        if (!BemValido(b))
            continue;
        const auto docs = documentosDoBem.constFind(b.CodigoBem);
        QVariant numeroNF, nomePessoa;
        if (docs != documentosDoBem.cend()) {
            // Detailed mode fills the document level. Otherwise the first document's invoice
            // number and supplier go inline on the row.
            if (FDetalhaDocumentosFiscais) {
                if (!detalhados.contains(b.CodigoBem)) {
                    detalhados.insert(b.CodigoBem);
                    for (size_t i = docs->first; i < docs->second; ++i)
                        if (documentos[i].CodigoBem == b.CodigoBem)
                            cdsDocumentoFis->CarregarLinha({double(b.CodigoBem), int(documentos[i].NumeroNF),
                                                            documentos[i].NomePessoa});
                }
            } else {
                numeroNF = int(documentos[docs->first].NumeroNF);
                nomePessoa = documentos[docs->first].NomePessoa;
            }
        }
        // The values follow the order of the columns declared in the constructor, so any change to
        // that list must be mirrored here. Each book gets its own residual.
        cdsDados->CarregarLinha({double(b.CodigoBem),
                                 b.CodigoEstab,
                                 double(b.NumeroBem),
                                 b.Adicao,
                                 b.Descricao,
                                 b.DataAquisicao.isValid() ? QVariant(b.DataAquisicao) : QVariant(),
                                 b.NumeroChapeira,
                                 double(b.ContaCtb),
                                 CodigoOuNulo(b.CodigoCentroCusto),
                                 CodigoOuNulo(b.CodigoLocalFisico),
                                 int(std::llround(b.Quantidade)),
                                 b.PercentualEncargo,
                                 b.Valor,
                                 b.EncargoFiscalMes,
                                 b.EncargoFiscal,
                                 Residual(b.Valor, b.EncargoFiscal),
                                 b.ValorSocietario,
                                 b.EncargoSocietarioMes,
                                 b.EncargoSocietario,
                                 Residual(b.ValorSocietario, b.EncargoSocietario),
                                 b.ValorJusto,
                                 b.EncargoJustoMes,
                                 b.EncargoJusto,
                                 Residual(b.ValorJusto, b.EncargoJusto),
                                 numeroNF,
                                 nomePessoa,
                                 SituacaoDesc(b.Situacao),
                                 empresa});
    }
    // Both loads opened before the loop are closed here.
    cdsDocumentoFis->FinalizarCarga();
    cdsDados->FinalizarCarga();
}

void TVexaDPConsultaBensAtivos::ConfigurarColunasForma()
{
    const int forma = FParams.pFormaDepreciacao;
    // Each book's columns are shown only when its number matches the chosen form.
    // PercentualEncargo is in the fiscal list, so it shows only for form 1.
    for (const auto &[colunas, livro] : {std::pair{&ColunasFiscal, 1}, std::pair{&ColunasSocietario, 2},
                                         std::pair{&ColunasJusto, 3}})
        for (const QString &c : *colunas) {
            cdsDados->FieldByName(c)->Visible = forma == livro;
            GetGerenteGrid()->SetColunaVisivel(c, forma == livro);
        }
    // Uses the company from the read parameters, not the panel's current value.
    ConfigurarColunasEmpresa(int(FParams.pCodigoEmpresa));
}

void TVexaDPConsultaBensAtivos::ConfigurarTitulos()
{
    // The branch chosen, branch 1 when not a single one.
    bool ok = false;
    // A single branch such as "3" parses to 3. An empty value or a list such as "1,3" fails to
    // parse, and branch 1 is used instead.
    int estab = FParams.pCodigoEstab.trimmed().toInt(&ok);
    if (!ok)
        estab = 1;
    QString nome, cnpj;
    // If several rows come back, the last one wins. With no row, the name and CNPJ stay empty.
    for (TLeitorSQL l(QStringLiteral("select E.NOMEEMPRESA, ES.INSCRFEDERAL from ESTAB ES join EMPRESA E on "
                                     "E.CODIGOEMPRESA = ES.CODIGOEMPRESA where ES.CODIGOEMPRESA = :E and "
                                     "ES.CODIGOESTAB = :S"),
                      QVariantList{FParams.pCodigoEmpresa, estab});
         l.Proxima();) {
        nome = l.Texto(0);
        cnpj = l.Texto(1);
    }
    TnConfigGridDataSet *grade = TnConfigGridDataSet::De(cdsDados);
    grade->Banda(QStringLiteral("TnGridBandsItemEmpresa"))->Caption =
        QString::number(FParams.pCodigoEmpresa) + QStringLiteral(" - ") + nome;
    grade->Banda(QStringLiteral("TnGridBandsItemCnpj"))->Caption = QStringLiteral("CNPJ: ") + cnpj;
    grade->Banda(QStringLiteral("TnGridBandsItemTitulo"))->Caption = QStringLiteral("Consulta dos Bens Ativos");
    grade->Banda(QStringLiteral("TnGridBandsItemEmissao"))->Caption =
        QStringLiteral("Emissão: ") + Nutil::Date().toString(QStringLiteral("dd/MM/yyyy"));
    grade->Banda(QStringLiteral("TnGridBandsItemPeriodo"))->Caption =
        QStringLiteral("Período: ") + FParams.pPeriodo.toString(QStringLiteral("MM/yyyy"));
}

void TVexaDPConsultaBensAtivos::FinalizarConsulta()
{
    // Bands are refreshed first. Controls are re-enabled only on datasets where they are disabled,
    // so this can run after any path through Executar or the export.
    TnConfigGridDataSet::De(cdsDados)->AtualizarBandasGrid();
    for (TnClientDataSet *ds : {cdsDados, cdsDocumentoFis})
        if (ds->ControlsDisabled())
            ds->EnableControls();
    GetGerenteGrid()->RecolherTodos();
}
