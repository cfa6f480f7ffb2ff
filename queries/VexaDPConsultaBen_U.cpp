/*
 * Loads the complete record of one asset into result datasets that TnFrameConsultaBen shows on
 * tabs. The constructor declares the company and asset parameters and the datasets, sets their
 * sort orders, text lists and dictionary formats, binds the frame's data sources to them and makes
 * the document values a detail of the documents. ValidarDado checks that the asset exists for the
 * company. Executar then empties every dataset, runs the loaders in a fixed order and refills the
 * grids. Most loaders go through Carregar, which sends each row of a select to one dataset by a
 * chosen index, and the export takes the dataset of the tab shown.
 */
#include "VexaDPConsultaBen_U.h"

#include "EnErro.h"
#include "Nmenu.h"
#include "Nutildb.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "TLeitorSQL.h"
#include "TnDMConexao.h"
#include "TVexaServicos.h"
#include "TVexaServicosDACON.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "nFrameConsultaBem.h"

#include <algorithm>
#include <cmath>

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaBen);

namespace NconsultaBem
{

const QString DINHEIRO = QStringLiteral("###,##0.00");

// Column builders for Resultados: each sets only the fields of TnColunaResultado it needs and
// leaves the rest as declared. A label may be null, giving a column without label text.
TnColunaResultado Texto(const char *nome, int tamanho, const char *rotulo = nullptr)
{
    return {.Nome = QLatin1String(nome), .Tipo = ftString, .Tamanho = tamanho, .Rotulo = QString::fromUtf8(rotulo)};
}
TnColunaResultado Inteiro(const char *nome, const char *rotulo = nullptr, bool visivel = true)
{
    return {.Nome = QLatin1String(nome), .Tipo = ftInteger, .Rotulo = QString::fromUtf8(rotulo), .Visivel = visivel};
}
TnColunaResultado Real(const char *nome, const char *rotulo = nullptr, const QString &formato = QString(),
                       bool visivel = true)
{
    return {.Nome = QLatin1String(nome), .Tipo = ftFloat, .Rotulo = QString::fromUtf8(rotulo), .Formato = formato,
            .Visivel = visivel};
}
// Money columns are reals shown with the DINHEIRO mask.
TnColunaResultado Dinheiro(const char *nome, const char *rotulo = nullptr)
{
    return Real(nome, rotulo, DINHEIRO);
}
TnColunaResultado Data(const char *nome, const char *rotulo = nullptr)
{
    return {.Nome = QLatin1String(nome), .Tipo = ftDate, .Rotulo = QString::fromUtf8(rotulo)};
}

// The columns shared by the method datasets, in one order for all. For units, the unit of measure
// takes the place of useful life, and monthly and total production are appended, giving ten
// columns instead of eight.
QList<TnColunaResultado> Metodo(bool unidades)
{
    QList<TnColunaResultado> c{Inteiro("TipoDepreciacao", nullptr, false),
                               Inteiro("TipoConfiguracao", "Tipo Configuração"),
                               Data("DataInicial", "Data Inicial"),
                               Data("DataFinal", "Data Final"),
                               Dinheiro("ValorSocietario", "Valor Societário"),
                               Dinheiro("ValorResidual", "Valor Residual"),
                               unidades ? Texto("UnidadeMedida", 10, "Unidade Medida") : Real("VidaUtil", "Vida Útil"),
                               Dinheiro("EncargoAcumulado", "Encargo Acumulado")};
    if (unidades)
        c << Real("PRODUCAOMENSALUNIDADES", "Produção Mensal") << Real("PRODUCAOTOTALUNIDADES", "Produção Total");
    return c;
}

// The three charge datasets share these columns in this order, which lets one column position
// serve all three. DescrAlocacao is not in the charges' select; CarregarEncargos fills it from the
// chart of accounts.
QList<TnColunaResultado> Encargo(const char *rotuloLocal)
{
    return {Inteiro("TipoEncargo", "Tipo"),
            Inteiro("CodigoEstab", "Estabelecimento"),
            Real("CodigoAlocacao", "Conta Contábil"),
            Texto("DescrAlocacao", 200, "Descrição"),
            Real("CodigoCentroCusto", "Centro Custo"),
            Real("CodigoLocalFisico", rotuloLocal),
            Data("DataInicial", "Data Inicial"),
            Data("DataFinal", "Data Final"),
            Dinheiro("Valor")};
}

// The name and columns of each result dataset. Carregar fills columns by name, and ColunaDoDataSet
// finds positions by name, so renaming a column here changes what those lookups find.
QList<TnResultado> Resultados()
{
    return {
        {QStringLiteral("cdsAlocacoes"),
         {Texto("TipoAlocacao", 20, "Tipo"), Inteiro("CodigoEstab", nullptr, false),
          Texto("ApelidoEstab", 20, "Estabelecimento"), Real("CodigoAlocacao", "Alocação"),
          Texto("Descricao", 200, "Descrição"), Data("DataInicial", "Data Inicial"), Data("DataFinal", "Data Final"),
          Dinheiro("Valor")}},
        {QStringLiteral("cdsConfiguracao"),
         {Inteiro("TipoDepreciacao", nullptr, false), Data("DataInicial", "Data Inicial"),
          Data("DataFinal", "Data Final"), Real("PercentualEncargo", "Percentual Encargo", QStringLiteral("0.00")),
          Dinheiro("EncargoAcumulado", "Encargo Acumulado")}},
        {QStringLiteral("cdsLinhaReta"), Metodo(false)},
        {QStringLiteral("cdsSaldoCrescente"), Metodo(false)},
        {QStringLiteral("cdsSaldoDecrescente"), Metodo(false)},
        {QStringLiteral("cdsUnidades"), Metodo(true)},
        {QStringLiteral("cdsEncargoFiscal"), Encargo("Local Físico")},
        {QStringLiteral("cdsEncargoSocietario"), Encargo("Local Físico")},
        {QStringLiteral("cdsEncargoJus"), Encargo("Local Fisico")},
        {QStringLiteral("cdsTransferencia"),
         {Texto("Tipo", 20, "Alocação"), Real("CodigoControleTransf", nullptr, QString(), false),
          Inteiro("EstabOrigem", "Estabelecimento Origem"), Inteiro("EstabDestino", "Estabelecimento Destino"),
          Real("AlocacaoOrigem", "Alocação Origem"), Real("AlocacaoDestino", "Alocação Destino"),
          Data("DataTransf", "Data"), Inteiro("Quantidade"), Dinheiro("Valor")}},
        {QStringLiteral("cdsBaixa"),
         {Data("DataBaixa", "Data"), Inteiro("Quantidade"), Dinheiro("Valor"), Inteiro("TipoBaixa", "Tipo"),
          Texto("SumariaBaixa", 100, "Sumária")}},
        {QStringLiteral("cdsAglutinado"),
         {Real("CodigoBem", "Código Bem"), Real("NumeroBem", "Número do Bem"), Inteiro("Adicao", "Adição"),
          Texto("Descricao", 200, "Descrição"), Data("DataAglutinacao", "Data Aglutinação"), Inteiro("Quantidade"),
          Dinheiro("Valor")}},
        {QStringLiteral("cdsCreditoDACON"),
         {Inteiro("TipoDacon", "Tipo DACON Crédito"), Inteiro("Parcela"), Data("DataInicial", "Data Inicial"),
          Data("DataFinal", "Data Final"), Real("QuotaMensal", "Quota Mensal", QStringLiteral("##0.00")),
          Dinheiro("CreditoPIS", "Crédito PIS"), Dinheiro("CreditoCOFINS", "Crédito COFINS")}},
        {QStringLiteral("cdsDocumentoFiscal"),
         {Real("CODIGODOCUMENTOFISCAL", nullptr, QString(), false), Texto("TipoDocumento", 1, "Tipo Documento"),
          Real("CodigoPessoa", "Pessoa"), Texto("NomePessoa", 200, "Nome Pessoa"), Inteiro("NumeroNF", "Número NF"),
          Texto("EspecieNF", 8, "Espécie NF"), Texto("SerieNF", 3, "Série NF"), Texto("SubSerieNF", 2, "Subsérie NF"),
          Data("DataLcto", "Data"), Dinheiro("ValorContabil", "Valor"), Texto("EmitenteNF", 1, "Emitente"),
          Texto("CDModelo", 2, "Modelo"), Texto("ChaveNFE", 44, "Chave NF/CT Eletrônica")}},
        {QStringLiteral("cdsDocumentoValores"),
         {Real("CODIGODOCUMENTOFISCAL", nullptr, QString(), false), Inteiro("CODIGOVALORADICIONAL"), Real("VALOR")}},
    };
}

// Sort order of the datasets that have one (the others keep load order). The
// charges of a month and type go by value.
const std::pair<const char *, const char *> Ordens[] = {
    {"cdsAlocacoes", "TipoAlocacao;DataInicial"},
    {"cdsConfiguracao", "TipoDepreciacao;DataInicial"},
    {"cdsLinhaReta", "TipoDepreciacao;DataInicial"},
    {"cdsSaldoCrescente", "TipoDepreciacao;DataInicial"},
    {"cdsSaldoDecrescente", "TipoDepreciacao;DataInicial"},
    {"cdsUnidades", "TipoDepreciacao;DataInicial"},
    {"cdsEncargoFiscal", "DataInicial;DataFinal;TipoEncargo;Valor"},
    {"cdsEncargoSocietario", "DataInicial;DataFinal;TipoEncargo;Valor"},
    {"cdsEncargoJus", "DataInicial;DataFinal;TipoEncargo;Valor"},
    {"cdsTransferencia", "CodigoControleTransf;DataTransf"},
    {"cdsDocumentoFiscal", "CODIGODOCUMENTOFISCAL"},
    {"cdsDocumentoValores", "CODIGODOCUMENTOFISCAL"},
};

// Texts for coded fields, written as text=code pairs separated by semicolons. The constructor
// binds each list to its field through Listas.
const QString LISTA_ENCARGO = QStringLiteral("Encargo do Mês=1;Baixa por Perda=2;Baixa por Venda=3;Baixa por "
                                             "Tranferência=4;Saldo de Tranferência=5;Saldo Anterior=6;Baixa por "
                                             "Devolução=7");
const QString LISTA_CONFIGURACAO = QStringLiteral("Vida Útil=1;Valor Justo=2");
// Fields shown through a list of texts: dataset, field, list.
const std::tuple<const char *, const char *, QString> Listas[] = {
    {"cdsLinhaReta", "TipoConfiguracao", LISTA_CONFIGURACAO},
    {"cdsSaldoCrescente", "TipoConfiguracao", LISTA_CONFIGURACAO},
    {"cdsSaldoDecrescente", "TipoConfiguracao", LISTA_CONFIGURACAO},
    {"cdsUnidades", "TipoConfiguracao", LISTA_CONFIGURACAO},
    {"cdsEncargoFiscal", "TipoEncargo", LISTA_ENCARGO},
    {"cdsEncargoSocietario", "TipoEncargo", LISTA_ENCARGO},
    {"cdsEncargoJus", "TipoEncargo", LISTA_ENCARGO},
    {"cdsBaixa", "TipoBaixa", QStringLiteral("Perda=2;Venda=3;Devolução=7")},
    {"cdsCreditoDACON", "TipoDacon",
     QStringLiteral("Não utiliza=1;6 meses (Embalagens de bebidas frias)=8;12 meses=2;24 meses=3;48 meses=4;Lei "
                    "11.529/2007 - Integral=5;Depreciação=6;Amortização=7")},
    {"cdsDocumentoFiscal", "TipoDocumento", QStringLiteral("Compra=0;Venda=1;Perda=2;Transferência=3;Devolução=4")},
    {"cdsDocumentoFiscal", "EmitenteNF", QStringLiteral("Próprio=P;Terceiros=T")},
};

// The datasets in the order the run empties them.
const char *const ListaCds[] = {"cdsAlocacoes",     "cdsConfiguracao",    "cdsLinhaReta",        "cdsSaldoCrescente",
                                "cdsSaldoDecrescente", "cdsUnidades",     "cdsEncargoFiscal",    "cdsEncargoSocietario",
                                "cdsEncargoJus",    "cdsTransferencia",   "cdsBaixa",            "cdsAglutinado",
                                "cdsCreditoDACON",  "cdsDocumentoFiscal", "cdsDocumentoValores"};

// The dataset exported for the tab shown.
const std::pair<const char *, const char *> ExportacaoPorAba[] = {
    {"TabConfiguracaoFiscal", "cdsConfiguracao"},
    {"TabConfiguracaoLinhaReta", "cdsLinhaReta"},
    {"TabConfiguracaoSaldoCrescente", "cdsSaldoCrescente"},
    {"TabConfiguracaoSaldoDecrescente", "cdsSaldoDecrescente"},
    {"TabConfiguracaoUnidadeProduzida", "cdsUnidades"},
    {"TabAlocacoes", "cdsAlocacoes"},
    {"TabEncargoFiscal", "cdsEncargoFiscal"},
    {"TabEncargoSocietario", "cdsEncargoSocietario"},
    {"TabEncargoJusto", "cdsEncargoJus"},
    {"TabTransferencia", "cdsTransferencia"},
    {"TabBaixa", "cdsBaixa"},
    {"TabAglutinado", "cdsAglutinado"},
    {"TabCreditoDacon", "cdsCreditoDACON"},
    {"TabDocumento", "cdsDocumentoFiscal"},
};

// The situation shown for a code of PATBEM.SITUACAO ("" for a code without a text).
QString TextoSituacao(int situacao, const QDate &data)
{
    // The index into textos is the situation code itself. Codes 1 to 7 end in "em " so that the
    // date can follow; for example, code 2 gives "Vendido em " followed by the date as dd/MM/yyyy.
    static const char *const textos[] = {"Ativo",
                                         "Perdido em ",
                                         "Vendido em ",
                                         "Aglutinado em ",
                                         "Depreciado Fiscalmente em ",
                                         "Depreciado Societariamente em ",
                                         "Totalmente Depreciado em ",
                                         "Devolvido em "};
    // Any code outside 0 to 7 gives an empty text, including the -1 passed for a null SITUACAO,
    // and the caller then leaves the situation unchanged.
    if (situacao < 0 || situacao > 7)
        return QString();
    if (situacao == 0)
        return QString::fromUtf8(textos[0]);
    return QString::fromUtf8(textos[situacao]) + data.toString(QStringLiteral("dd/MM/yyyy"));
}

// The position of a dataset's column among its columns (case ignored).
int ColunaDoDataSet(const TnClientDataSet *ds, const char *nome)
{
    // A missing column throws EnErro naming the dataset and the column, so a renamed column fails
    // in the constructor rather than later, when a row is loaded.
    const std::vector<TnFieldDef> colunas = ds->Colunas();
    for (size_t i = 0; i < colunas.size(); ++i)
        if (colunas[i].Name.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return int(i);
    throw EnErro(QStringLiteral("%1 sem a coluna %2").arg(ds->objectName(), QLatin1String(nome)));
}

} // namespace NconsultaBem

TVexaDPConsultaBen::TVexaDPConsultaBen(QObject *parent)
    : TnDMPowerParamTab(
          {.Caption = QStringLiteral("Consulta Completa do Ben"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("40 Consultas"),
                      .Caption = QStringLiteral("Consulta Completa do Bem"),
                      .Ordem = 150,
                      .Separador = true}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                          Nparametros::Bem(
                              &FParams.pCodigoBem,
                              {.Requerido = true,
                               .Dica = QStringLiteral("Informe o código do Bem"),
                               .Invalido = QStringLiteral("O bem selecionado não pertence a empresa ou não existe!")})},
           .Resultados = NconsultaBem::Resultados()},
          parent)
{
    // FListaCds keeps the ListaCds order. Every dataset in it has change logging turned off, since
    // the run only loads rows.
    for (const char *nome : NconsultaBem::ListaCds) {
        TnClientDataSet *ds = DataSet(QLatin1String(nome));
        ds->SetLogChanges(false);
        FListaCds << ds;
    }
    // Each order is a list of fields separated by semicolons. For example, the charges sort by
    // start date, end date, type and value.
    for (const auto &[nome, ordem] : NconsultaBem::Ordens)
        DataSet(QLatin1String(nome))->SetIndexFieldNames(QLatin1String(ordem));
    for (const auto &[nome, campo, lista] : NconsultaBem::Listas)
        Nutildicionario::LigarLista(DataSet(QLatin1String(nome))->FieldByName(QLatin1String(campo)), lista);
    // Each dictionary entry is applied only when it exists. Without one, the field keeps the type
    // and label given in Resultados.
    TnClientDataSet *valores = DataSet(QStringLiteral("cdsDocumentoValores"));
    if (const TnEntradaDicionario *e = Nutildicionario::Entrada(QStringLiteral("CODIGOVALORADICIONAL")))
        Nutildicionario::AplicarEntrada(valores->FieldByName(QStringLiteral("CODIGOVALORADICIONAL")), *e);
    if (const TnEntradaDicionario *e = Nutildicionario::Entrada(QStringLiteral("DICVALOR")))
        Nutildicionario::AplicarEntrada(valores->FieldByName(QStringLiteral("VALOR")), *e);

    for (const char *nome : {"cdsEncargoFiscal", "cdsEncargoSocietario", "cdsEncargoJus"})
        FCdsEncargos << DataSet(QLatin1String(nome));
    // The position is looked up in the first charge dataset and used for all three, which is
    // correct because Encargo builds their columns in the same order.
    FColunaDescricaoEncargo = NconsultaBem::ColunaDoDataSet(FCdsEncargos.first(), "DescrAlocacao");
    const char *const colunasCredito[] = {"Parcela",     "TipoDacon",  "DataInicial", "DataFinal",
                                          "QuotaMensal", "CreditoPIS", "CreditoCOFINS"};
    // The seven positions are kept in the order of colunasCredito, and CarregarCreditosDACON
    // unpacks them in that same order.
    for (size_t i = 0; i < FColunasCredito.size(); ++i)
        FColunasCredito[i] =
            NconsultaBem::ColunaDoDataSet(DataSet(QStringLiteral("cdsCreditoDACON")), colunasCredito[i]);
    // This order is the one CarregarConfiguracoes depends on: TIPODEPRECIACAO minus one is the
    // index. So 1 goes to cdsConfiguracao, 2 to cdsLinhaReta, 3 to cdsSaldoDecrescente, 4 to
    // cdsUnidades and 5 to cdsSaldoCrescente.
    for (const char *nome : {"cdsConfiguracao", "cdsLinhaReta", "cdsSaldoDecrescente", "cdsUnidades", "cdsSaldoCrescente"})
        FCdsConfiguracao << DataSet(QLatin1String(nome));

    // The frame is the process's view model: it exists without a form (vexa-job)
    // and the desktop draws it in the tab "Informações".
    FTabLancamento = CriarTab(QStringLiteral("Informações"));
    FFrameConsultaBem = new TnFrameConsultaBen(this);
    TnFrameConsultaBen *f = FFrameConsultaBem;
    const std::pair<TnDatasource *, const char *> ligacoes[] = {
        {&f->dsAlocacoes, "cdsAlocacoes"},
        {&f->dsConfiguracao, "cdsConfiguracao"},
        {&f->dsEncargoFiscalConta, "cdsEncargoFiscal"},
        {&f->dsEncargoSocConta, "cdsEncargoSocietario"},
        {&f->dsEncargoJusConta, "cdsEncargoJus"},
        {&f->dstransferencias, "cdsTransferencia"},
        {&f->dsBaixa, "cdsBaixa"},
        {&f->dsAglutinado, "cdsAglutinado"},
        {&f->dsCreditoDacon, "cdsCreditoDACON"},
        {&f->dsConfiguracaoLinhaReta, "cdsLinhaReta"},
        {&f->dsConfiguracaoSaldoCrescente, "cdsSaldoCrescente"},
        {&f->dsConfiguracaoSaldoDecrescente, "cdsSaldoDecrescente"},
        {&f->dsConfiguracaoUnidadeProduzida, "cdsUnidades"},
        {&f->dsDocumento, "cdsDocumentoFiscal"},
        {&f->dsValoresDocumento, "cdsDocumentoValores"},
    };
    // Each frame data source points at the dataset of the same tab, so the frame's grids read the
    // datasets this process loads.
    for (const auto &[fonte, nome] : ligacoes)
        fonte->DataSet = DataSet(QLatin1String(nome));
    // The values grid shows the values of the document selected above.
    valores->SetMasterSource(DataSet(QStringLiteral("cdsDocumentoFiscal")), QStringLiteral("CODIGODOCUMENTOFISCAL"));
    // A double click on the merged-assets grid opens the register of the merged row under the
    // cursor.
    f->Grade(QStringLiteral("nDBGridAglutinacao"))->Grade.OnDblClick = [this] { DGGridDBClick(nullptr); };
    // The grid managers are configured only after the data sources point at their datasets.
    f->ConfigurarGerentes();
}

TVexaDPConsultaBen::~TVexaDPConsultaBen() = default;

void TVexaDPConsultaBen::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    // Clears the change flag after the base configuration, so the form opens with no pending
    // change.
    SetTemAlteracao(false);
}

// Returns nullptr when no object of that name is a TnClientDataSet. Callers pass only names from
// the lists above and use the result without checking it.
TnClientDataSet *TVexaDPConsultaBen::DataSet(const QString &nome) const
{
    return qobject_cast<TnClientDataSet *>(Objetos(nome));
}

// Runs the base checks first, then reads the asset through a TVexaDCPatBem data module. The module
// is created once and kept in FBens. The filter is set on company and asset code, and Locate must
// find that exact pair; otherwise the run is refused with the same text as the parameter's invalid
// message.
void TVexaDPConsultaBen::ValidarDado()
{
    TnDMPowerParamTab::ValidarDado();
    // The key search reads the asset from the database every time: rows kept
    // from an earlier reading may hold an asset deleted since, or have been read
    // for another company or database.
    if (!FBens) {
        FBens = Nutilform::CriarDMNovo(QStringLiteral("TVexaDCPatBem"));
        if (!qobject_cast<TnDMClientDataSet *>(FBens.get()))
            throw EnErro(QStringLiteral("Classe não registrada: TVexaDCPatBem"));
    }
    auto *consulta = static_cast<TnDMClientDataSet *>(FBens.get());
    consulta->SetFiltroCampos({{QStringLiteral("CODIGOEMPRESA"), FParams.pCodigoEmpresa},
                               {QStringLiteral("CODIGOBEM"), FParams.pCodigoBem}});
    consulta->Abrir();
    if (!consulta->nClientDataSet()->Locate(QStringLiteral("CODIGOEMPRESA;CODIGOBEM"),
                                            QVariantList{FParams.pCodigoEmpresa, FParams.pCodigoBem}))
        throw EnErro(QStringLiteral("O bem selecionado não pertence a empresa ou não existe!"));
}

void TVexaDPConsultaBen::Executar()
{
    // The order matters: the datasets are held away from their grids, emptied, filled and
    // released, and only then does the frame set its tabs from what was loaded.
    TnDMPowerParamTab::Executar();
    DesabilitarControles();
    LimparDadosBem();
    CarregarDadosBem();
    HabilitarControles();
    FFrameConsultaBem->ConfigurarTabsVisualmente();
}

void TVexaDPConsultaBen::DesabilitarControles()
{
    for (TnClientDataSet *ds : std::as_const(FListaCds))
        ds->DisableControls();
}

void TVexaDPConsultaBen::HabilitarControles()
{
    // Each grid shows its first row (the values grid, the first document's values).
    for (TnClientDataSet *ds : std::as_const(FListaCds)) {
        ds->EnableControls();
        ds->FinalizarCarga();
    }
}

// IniciarCarga empties each dataset before the loaders add rows. The header dataset, cdsBem, is
// not in FListaCds; CarregarInfoBem empties it itself.
void TVexaDPConsultaBen::LimparDadosBem()
{
    for (TnClientDataSet *ds : std::as_const(FListaCds))
        ds->IniciarCarga();
}

void TVexaDPConsultaBen::CarregarDadosBem()
{
    // CarregarAlocacoes must run before CarregarEncargos, because it fills FContas with the
    // account descriptions the charges take.
    CarregarInfoBem();
    CarregarAlocacoes();
    CarregarConfiguracoes();
    CarregarEncargos();
    CarregarMovimentos();
    CarregarCreditosDACON();
    CarregarDocumentosFiscais();
    CarregarValoresDocumentosFiscais();
}

// How a select fills one dataset: for each of the dataset's columns the
// select's column of its name, read by the column's type.
struct TVexaDPConsultaBen::TCargas {
    struct TColuna {
        int Destino;
        int Origem;
        TnFieldType Tipo;
    };
    struct TDestino {
        TnClientDataSet *DataSet;
        TnLinhaCarga Linha;
        std::vector<TColuna> Colunas;
    };
    std::vector<TDestino> Destinos;

    // For each dataset column, the first select column with the same name (case ignored) is its
    // source. A column with no match is never set, so it stays empty in every row. Each
    // destination's index is its position in destinos, which the choice callback returns.
    TCargas(const TLeitorSQL &l, const QList<TnClientDataSet *> &destinos)
    {
        for (TnClientDataSet *ds : destinos) {
            TDestino d{ds, TnLinhaCarga(ds), {}};
            const std::vector<TnFieldDef> colunas = ds->Colunas();
            for (int i = 0; i < int(colunas.size()); ++i)
                for (int c = 0; c < l.Colunas(); ++c)
                    if (l.Nome(c).compare(colunas[size_t(i)].Name, Qt::CaseInsensitive) == 0) {
                        d.Colunas.push_back({i, c, colunas[size_t(i)].DataType});
                        break;
                    }
            Destinos.push_back(std::move(d));
        }
    }

    static void Copiar(const TLeitorSQL &l, TDestino &d)
    {
        // One TnLinhaCarga per destination is reused: it is cleared for each row, so a null source
        // value leaves its column empty instead of holding the previous row's value.
        TnLinhaCarga &linha = d.Linha;
        linha.Limpar();
        for (const TColuna &c : d.Colunas) {
            if (l.Nulo(c.Origem))
                continue;
            switch (c.Tipo) {
            case ftSmallint:
            case ftInteger:
            case ftLargeint: {
                // A whole number kept as a real is rounded, as a field's setter does.
                const double real = l.Real(c.Origem);
                // Below 2^53 in magnitude a double holds every integer exactly, so llround gives
                // the intended value (41.9999 becomes 42). At or above that, the reader's own
                // integer read is used.
                linha.Inteiro(c.Destino, std::fabs(real) < 0x1p53 ? qint64(std::llround(real)) : l.Inteiro(c.Origem));
                break;
            }
            case ftFloat: linha.Real(c.Destino, l.Real(c.Origem)); break;
            case ftDate: linha.Data(c.Destino, l.Data(c.Origem)); break;
            // Any non-zero number counts as true.
            case ftBoolean: linha.Logico(c.Destino, l.Inteiro(c.Origem) != 0); break;
            // Every other type is copied as text.
            default: linha.Texto(c.Destino, l.Texto(c.Origem)); break;
            }
        }
    }
};

bool TVexaDPConsultaBen::Carregar(const QString &sql, const QList<TnClientDataSet *> &destinos,
                                  const std::function<int(const TLeitorSQL &)> &escolha,
                                  const std::function<void(TnLinhaCarga &)> &completar)
{
    // These statements bind only the asset code; the company is not a parameter of these selects.
    TLeitorSQL l(sql, {FParams.pCodigoBem}, &nDMConexao());
    // The column mapping is cached by statement text. It is built from the first reader of that
    // text and reused in later runs, so a given text must always go with the same destinations.
    std::unique_ptr<TCargas> &cargas = FCargas[sql];
    if (!cargas)
        cargas = std::make_unique<TCargas>(l, destinos);
    while (l.Proxima()) {
        // With no choice callback, every row goes to destination 0. PararCarga ends the reading
        // and returns false, leaving the rows already loaded in place. Any other index outside the
        // destinations skips that row.
        const int i = escolha ? escolha(l) : 0;
        if (i == PararCarga)
            return false;
        if (i < 0 || i >= int(cargas->Destinos.size()))
            continue;
        TCargas::TDestino &d = cargas->Destinos[size_t(i)];
        TCargas::Copiar(l, d);
        // The completion callback can set further columns, such as the charge description, after
        // the copy and before the row is loaded.
        if (completar)
            completar(d.Linha);
        d.DataSet->CarregarLinha(d.Linha);
    }
    return true;
}

void TVexaDPConsultaBen::CarregarInfoBem()
{
    // The header dataset belongs to the frame and is not in FListaCds, so its loading is started
    // and finished here.
    TnClientDataSet *cab = FFrameConsultaBem->cdsBem;
    cab->IniciarCarga();
    Carregar(QStringLiteral("select SITUACAO , DATASITUACAO , CODIGOBEM , CODIGOEMPRESA , DESCRISAO DESCRICAOBEM , "
                            "NUMEROBEM , ADICAO , DATAAQUISICAO , QUANTIDADE , VALOR , CHAVELCTOFISENT "
                            "NUMEROLANCAMENTO , NUMEROCHAPEIRA , DATAGARANTIA , BEMAGLUTINADO from PATBEM where "
                            "CODIGOBEM = :pCODIGOBEM"),
             {cab}, [this](const TLeitorSQL &l) {
                 // Columns 0 and 1 are SITUACAO and DATASITUACAO. The frame's situation changes
                 // only when the code has a text, and the row is always loaded into destination 0.
                 const QString texto = NconsultaBem::TextoSituacao(l.Nulo(0) ? -1 : int(l.Inteiro(0)), l.Data(1));
                 if (!texto.isEmpty())
                     FFrameConsultaBem->AlterarSituacao(texto);
                 return 0;
             });
    cab->FinalizarCarga();
}

void TVexaDPConsultaBen::CarregarAlocacoes()
{
    // The chart's accounts of the allocations are kept for the charges.
    FContas.clear();
    // Only allocations with a positive value are loaded. Each distinct company and account pair is
    // added to FContas once, marked as existing, with the classification and description joined
    // from the chart of accounts (columns 0, 1 and 2).
    Carregar(QStringLiteral("select C.CODIGOEMPRESA ,C.CONTACTB CODIGOALOCACAO ,A.CLASSIFCONTA||' - '||A.DESCRCONTA "
                            "DESCRICAO ,'Conta Contabil' TIPOALOCACAO ,C.CODIGOESTAB ,E.APELIDOESTAB ,C.DATAINICIAL "
                            ",C.DATAFINAL ,C.QUANTIDADE ,C.VALOR from patbemcontacontabil C join planoespec A on "
                            "A.CODIGOEMPRESA = C.CODIGOEMPRESA and A.CONTACTB = C.CONTACTB join estab E on "
                            "E.CODIGOEMPRESA = C.CODIGOEMPRESA and E.CODIGOESTAB = C.CODIGOESTAB where C.CODIGOBEM = "
                            ":pCodigoBem and C.VALOR > 0"),
             {DataSet(QStringLiteral("cdsAlocacoes"))}, [this](const TLeitorSQL &l) {
                 const qint64 empresa = l.Inteiro(0), conta = l.Inteiro(1);
                 if (std::none_of(FContas.begin(), FContas.end(),
                                  [&](const TConta &c) { return c.Empresa == empresa && c.Conta == conta; }))
                     FContas.push_back({empresa, conta, true, l.Texto(2)});
                 return 0;
             });
}

void TVexaDPConsultaBen::CarregarConfiguracoes()
{
    // A method without a dataset (outside 1 to 5) is not shown.
    Carregar(QStringLiteral("select TIPODEPRECIACAO , TIPOCONFIGURACAO , DATAINICIAL , DATAFINAL , PERCENTUALENCARGO , "
                            "VALORSOCIETARIO , VALORRESIDUAL , VIDAUTIL , UNIDADEMEDIDA , PRODUCAOMENSALUNIDADES , "
                            "PRODUCAOTOTALUNIDADES , ENCARGOACUMULADO from PATCFGBEM where CODIGOBEM = :pCODIGOBEM"),
             FCdsConfiguracao, [](const TLeitorSQL &l) { return l.Nulo(0) ? -1 : int(l.Inteiro(0)) - 1; });
}

void TVexaDPConsultaBen::CarregarEncargos()
{
    // The classification and description of each account, read once per run
    // (the allocations' accounts with the allocations); a charge whose account
    // is not in the chart is not shown. An account not met before stops the
    // reading (no statement runs while another one is being read), is read,
    // and the charges are read again.
    std::vector<TConta> &contas = FContas;
    // conta points into contas and is reused across rows while the account stays the same.
    const TConta *conta = nullptr;
    qint64 empresa = 0, numero = 0;
    const int descricao = FColunaDescricaoEncargo;
    // Column 0, LIVRO, is the index into FCdsEncargos: 0 fiscal, 1 corporate, 2 fair value. The
    // company and account are kept outside the callback so the loop can read the missing account
    // after a stop.
    const auto escolha = [&](const TLeitorSQL &l) {
        empresa = l.Inteiro(1);
        numero = l.Inteiro(2);
        // The charges of an asset are mostly of one account: the last one found first.
        if (!conta || conta->Empresa != empresa || conta->Conta != numero) {
            const auto achada = std::find_if(contas.begin(), contas.end(), [&](const TConta &c) {
                return c.Empresa == empresa && c.Conta == numero;
            });
            if (achada == contas.end())
                return PararCarga;
            conta = &*achada;
        }
        // An account looked up in the chart but not found there has Existe false, and its charges
        // are skipped rather than stopping the reading again.
        return conta->Existe ? int(l.Inteiro(0)) : -1;
    };
    // The book names the dataset: fiscal (method 1), corporate (straight-line
    // configuration of another method) or fair value.
    while (!Carregar(QStringLiteral("select case when E.TIPODEPRECIACAO = 1 then 0 when E.TIPODEPRECIACAO is not null "
                                    "and E.TIPOCONFIGURACAO = 1 then 1 else 2 end LIVRO , E.CODIGOEMPRESA , E.CONTACTB "
                                    "CODIGOALOCACAO , E.CODIGOESTAB , E.CODIGOCENTROCUSTO , E.CODIGOLOCALFISICO , "
                                    "E.DATAINICIAL , E.DATAFINAL , E.VALOR , E.TIPOENCARGO from PATENCCONTACONTABIL E "
                                    "where E.CODIGOBEM = :pCodigoBem"),
                     FCdsEncargos, escolha, [&](TnLinhaCarga &linha) { linha.Texto(descricao, conta->Descricao); })) {
        // When the chart has no row for the account, nova stays marked as not existing. Each stop
        // therefore adds one new account, so there is at most one rerun per distinct unknown
        // account.
        TConta nova{empresa, numero, false, QString()};
        for (TLeitorSQL p(QStringLiteral("select CLASSIFCONTA||' - '||DESCRCONTA from PLANOESPEC where CODIGOEMPRESA = "
                                         ":E and CONTACTB = :C"),
                          {empresa, numero}, &nDMConexao());
             p.Proxima();) {
            nova.Existe = true;
            nova.Descricao = p.Texto(0);
        }
        contas.push_back(nova);
        // The push_back may have moved the vector's elements, so the cached pointer is dropped
        // before the next reading.
        conta = nullptr;
        // The charge datasets are emptied before the rerun, so rows loaded before the stop are not
        // loaded twice.
        for (TnClientDataSet *ds : std::as_const(FCdsEncargos))
            ds->IniciarCarga();
    }
}

void TVexaDPConsultaBen::CarregarMovimentos()
{
    // The transfers, the write-offs and the merged assets, lists an asset seldom
    // has rows in, read by one statement: each row goes to the list its first
    // column names, the lists' columns taken by name (the first select's nulls
    // typed as the columns they stand for, as PostgreSQL matches the selects'
    // types two by two).
    Carregar(QStringLiteral("select 0 LISTA , 'Conta Contabil' TIPO , T.CODIGOCONTROLETRANSF , ORI.CODIGOESTAB "
                            "EstabOrigem , DES.CODIGOESTAB EstabDestino , ORI.CONTACTB AlocacaoOrigem , DES.CONTACTB "
                            "AlocacaoDestino , T.DATATRANSF , T.QUANTIDADE , T.VALOR , CAST(NULL AS DATE) DATABAIXA , "
                            "CAST(NULL AS SMALLINT) TIPOBAIXA , CAST(NULL AS VARCHAR(100)) SUMARIABAIXA , CAST(NULL AS "
                            "BIGINT) CODIGOBEM , CAST(NULL AS BIGINT) NUMEROBEM , CAST(NULL AS SMALLINT) ADICAO , "
                            "CAST(NULL AS VARCHAR(300)) DESCRICAO , CAST(NULL AS DATE) DATAAGLUTINACAO from "
                            "PATTRANSFBEMCONTACONTABIL T join PATBEMCONTACONTABIL ORI on "
                            "T.CODIGOBEMCONTACONTABIL = ORI.CODIGOBEMCONTACONTABIL join PATBEMCONTACONTABIL DES on "
                            "DES.CODIGOORIGEM = ORI.CODIGOBEMCONTACONTABIL where ORI.CODIGOBEM = :pCODIGOBEM "
                            "union all "
                            "select 1 , null , null , null , null , null , null , null , B.QUANTIDADE , B.VALOR , "
                            "B.DATABAIXA , B.TIPOBAIXA , B.SUMARIABAIXA , null , null , null , null , null from "
                            "PATBAIXABEMCONTACONTABIL B join PATBEMCONTACONTABIL C on C.CODIGOBEMCONTACONTABIL = "
                            "B.CODIGOBEMCONTACONTABIL where C.CODIGOBEM = :pCODIGOBEM "
                            "union all "
                            "select 2 , null , null , null , null , null , null , null , B.QUANTIDADE , B.VALOR , null , "
                            "null , null , A.CODIGOBEM , B.NUMEROBEM , B.ADICAO , B.DESCRISAO , A.DATAAGLUTINACAO from "
                            "pataglutinacao A join patbem B on B.CODIGOBEM = A.CODIGOBEM where A.CODIGOBEMAGLUTINADO = "
                            ":pCODIGOBEM"),
             {DataSet(QStringLiteral("cdsTransferencia")), DataSet(QStringLiteral("cdsBaixa")),
              DataSet(QStringLiteral("cdsAglutinado"))},
             [](const TLeitorSQL &l) { return int(l.Inteiro(0)); });
}

void TVexaDPConsultaBen::CarregarCreditosDACON()
{
    // The asset's own credits (the company's, as the run checked).
    TnClientDataSet *ds = DataSet(QStringLiteral("cdsCreditoDACON"));
    const std::vector<TCreditoDaconBem> creditos = TVexaServicosDACON::CreditosDaconBem(0, FParams.pCodigoBem);
    // With no credits, the dataset stays as LimparDadosBem left it, empty.
    if (creditos.empty())
        return;
    // A single line is reused, cleared for each credit, and filled at the positions found by name
    // in the constructor.
    TnLinhaCarga linha(ds);
    const auto [parcela, tipo, inicio, fim, quota, pis, cofins] = FColunasCredito;
    for (const TCreditoDaconBem &c : creditos) {
        linha.Limpar();
        linha.Inteiro(parcela, c.Parcela);
        linha.Inteiro(tipo, c.TipoDaconCredito);
        linha.Data(inicio, c.DataInicial);
        linha.Data(fim, c.DataFinal);
        linha.Real(quota, c.QuotaMensal);
        linha.Real(pis, c.CreditoPIS);
        linha.Real(cofins, c.CreditoCOFINS);
        ds->CarregarLinha(linha);
    }
}

void TVexaDPConsultaBen::CarregarDocumentosFiscais()
{
    // The documents come ordered by code, the same order cdsDocumentoFiscal's index uses.
    Carregar(QStringLiteral("select DOC.CODIGODOCUMENTOFISCAL , PBD.TIPODOCUMENTO , DOC.CODIGOPESSOA , PES.NOMEPESSOA , "
                            "DOC.NUMERONF , DOC.ESPECIENF , DOC.SERIENF , DOC.SUBSERIENF , DOC.DATALCTO , "
                            "DOC.VALORCONTABIL , DOC.EMITENTENF , DOC.CDMODELO , DOC.CHAVENFE from LCTODOCUMENTOFISCAL "
                            "DOC join PATBEMDOCUMENTOFISCAL PBD on PBD.CODIGODOCUMENTOFISCAL = "
                            "DOC.CODIGODOCUMENTOFISCAL join PESSOA PES on DOC.CODIGOPESSOA = PES.CODIGOPESSOA where "
                            "PBD.CODIGOBEM = :pCODIGOBEM order by PBD.CODIGODOCUMENTOFISCAL"),
             {DataSet(QStringLiteral("cdsDocumentoFiscal"))});
}

void TVexaDPConsultaBen::CarregarValoresDocumentosFiscais()
{
    // The values of every document of the asset are loaded. The master link on
    // CODIGODOCUMENTOFISCAL then shows only those of the document selected.
    Carregar(QStringLiteral("select VAL.CODIGODOCUMENTOFISCAL , VAL.CODIGOVALORADICIONAL , VAL.VALOR from "
                            "LCTODOCUMENTOFISCAL DOC join PATBEMDOCUMENTOFISCAL PBD on PBD.CODIGODOCUMENTOFISCAL = "
                            "DOC.CODIGODOCUMENTOFISCAL join DOCUMENTOVALORADICIONAL VAL on VAL.CODIGODOCUMENTOFISCAL = "
                            "PBD.CODIGODOCUMENTOFISCAL where PBD.CODIGOBEM = :pCODIGOBEM order by "
                            "PBD.CODIGODOCUMENTOFISCAL , VAL.CODIGOVALORADICIONAL"),
             {DataSet(QStringLiteral("cdsDocumentoValores"))});
}

// Returns the name of the tab shown. If the outer tab holds an inner page control, the inner
// control's active tab is returned instead. With no frame, it returns an empty string.
QString TVexaDPConsultaBen::GetActivePage() const
{
    if (!FFrameConsultaBem)
        return QString();
    const QString ativa = FFrameConsultaBem->ActivePage(QStringLiteral("nPageControl"));
    for (const TnAbaFrame &a : FFrameConsultaBem->Abas())
        if (a.Nome == ativa && !a.PageControlInterno.isEmpty())
            return FFrameConsultaBem->ActivePage(a.PageControlInterno);
    return ativa;
}

void TVexaDPConsultaBen::AtribuirDataSet()
{
    // Cleared first, so a tab with no entry in ExportacaoPorAba leaves the export without a
    // dataset. The tab name is compared with case ignored.
    nDatasource.DataSet = nullptr;
    const QString aba = GetActivePage();
    for (const auto &[nome, cds] : NconsultaBem::ExportacaoPorAba)
        if (aba.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            nDatasource.DataSet = DataSet(QLatin1String(cds));
}

void TVexaDPConsultaBen::ExportarGridClick(QObject *sender)
{
    // The dataset must be chosen before the base export runs, because the export reads
    // nDatasource.
    AtribuirDataSet();
    TnDMPowerParamTab::ExportarGridClick(sender);
}

void TVexaDPConsultaBen::DGGridDBClick(QObject *)
{
    TnClientDataSet *ds = DataSet(QStringLiteral("cdsAglutinado"));
    // With no merged rows, nothing opens. Otherwise the register opens at the CodigoBem of the
    // current row.
    if (!ds->IsEmpty())
        TVexaServicos::AbrirDMPatBemParaCodigo(ds->FieldByName(QStringLiteral("CodigoBem"))->AsLargeInt());
}
