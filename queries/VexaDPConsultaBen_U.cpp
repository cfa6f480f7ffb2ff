#include "VexaDPConsultaBen_U.h"

#include "EnErro.h"
#include "Nmenu.h"
#include "Nutildb.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "TResultadoSQL.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"
#include "TVexaServicos.h"
#include "TVexaServicosDACON.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "nFrameConsultaBem.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaBen);

namespace NconsultaBem
{

const QString DINHEIRO = QStringLiteral("###,##0.00");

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
TnColunaResultado Dinheiro(const char *nome, const char *rotulo = nullptr)
{
    return Real(nome, rotulo, DINHEIRO);
}
TnColunaResultado Data(const char *nome, const char *rotulo = nullptr)
{
    return {.Nome = QLatin1String(nome), .Tipo = ftDate, .Rotulo = QString::fromUtf8(rotulo)};
}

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

QList<TnResultado> Resultados()
{
    return {
        {QStringLiteral("cdsAlocacoes"),
         {Texto("TipoAlocacao", 20, "Tipo"), Inteiro("CodigoEstab", nullptr, false),
          Texto("ApelidoEstab", 20, "Estabelecimento"), Real("CodigoAlocacao", "Alocação"),
          Texto("Descricao", 200, "Descrição"), Data("DataInicial", "Data Inicial"), Data("DataFinal"),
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

// Sort order of the datasets that have one (the others keep load order).
const std::pair<const char *, const char *> Ordens[] = {
    {"cdsAlocacoes", "TipoAlocacao;DataInicial"},
    {"cdsConfiguracao", "TipoDepreciacao;DataInicial"},
    {"cdsLinhaReta", "TipoDepreciacao;DataInicial"},
    {"cdsSaldoCrescente", "TipoDepreciacao;DataInicial"},
    {"cdsSaldoDecrescente", "TipoDepreciacao;DataInicial"},
    {"cdsUnidades", "TipoDepreciacao;DataInicial"},
    {"cdsEncargoFiscal", "DataInicial;DataFinal;TipoEncargo"},
    {"cdsEncargoSocietario", "DataInicial;DataFinal;TipoEncargo"},
    {"cdsEncargoJus", "DataInicial;DataFinal;TipoEncargo"},
    {"cdsTransferencia", "CodigoControleTransf;DataTransf"},
    {"cdsDocumentoFiscal", "CODIGODOCUMENTOFISCAL"},
    {"cdsDocumentoValores", "CODIGODOCUMENTOFISCAL"},
};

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
    static const char *const textos[] = {"Ativo",
                                         "Perdido em ",
                                         "Vendido em ",
                                         "Aglutinado em ",
                                         "Depreciado Fiscalmente em ",
                                         "Depreciado Societariamente em ",
                                         "Totalmente Depreciado em ",
                                         "Devolvido em "};
    if (situacao < 0 || situacao > 7)
        return QString();
    if (situacao == 0)
        return QString::fromUtf8(textos[0]);
    return QString::fromUtf8(textos[situacao]) + data.toString(QStringLiteral("dd/MM/yyyy"));
}

// The rows of a select split by a key of each row, each part with the select's columns.
template <class Chave>
std::map<Chave, TResultadoSQL> Repartir(const TResultadoSQL &linhas, const std::function<Chave(const QVariantList &)> &chave)
{
    std::map<Chave, TResultadoSQL> partes;
    for (const QVariantList &l : linhas.Linhas) {
        TResultadoSQL &p = partes[chave(l)];
        p.Colunas = linhas.Colunas;
        p.Linhas << l;
    }
    return partes;
}

} // namespace NconsultaBem

using namespace NconsultaBem;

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
           .Resultados = Resultados()},
          parent)
{
    for (const char *nome : ListaCds) {
        TnClientDataSet *ds = DataSet(QLatin1String(nome));
        ds->SetLogChanges(false);
        FListaCds << ds;
    }
    for (const auto &[nome, ordem] : Ordens)
        DataSet(QLatin1String(nome))->SetIndexFieldNames(QLatin1String(ordem));
    for (const auto &[nome, campo, lista] : Listas)
        Nutildicionario::LigarLista(DataSet(QLatin1String(nome))->FieldByName(QLatin1String(campo)), lista);
    TnClientDataSet *valores = DataSet(QStringLiteral("cdsDocumentoValores"));
    if (const TnEntradaDicionario *e = Nutildicionario::Entrada(QStringLiteral("CODIGOVALORADICIONAL")))
        Nutildicionario::AplicarEntrada(valores->FieldByName(QStringLiteral("CODIGOVALORADICIONAL")), *e);
    if (const TnEntradaDicionario *e = Nutildicionario::Entrada(QStringLiteral("DICVALOR")))
        Nutildicionario::AplicarEntrada(valores->FieldByName(QStringLiteral("VALOR")), *e);

    FCdsEncargos = {{QStringLiteral("FCONTA"), DataSet(QStringLiteral("cdsEncargoFiscal"))},
                    {QStringLiteral("SCONTA"), DataSet(QStringLiteral("cdsEncargoSocietario"))},
                    {QStringLiteral("JCONTA"), DataSet(QStringLiteral("cdsEncargoJus"))}};
    FCdsConfiguracao = {{1, DataSet(QStringLiteral("cdsConfiguracao"))},
                        {2, DataSet(QStringLiteral("cdsLinhaReta"))},
                        {5, DataSet(QStringLiteral("cdsSaldoCrescente"))},
                        {3, DataSet(QStringLiteral("cdsSaldoDecrescente"))},
                        {4, DataSet(QStringLiteral("cdsUnidades"))}};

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
    for (const auto &[fonte, nome] : ligacoes)
        fonte->DataSet = DataSet(QLatin1String(nome));
    // The values grid shows the values of the document selected above.
    valores->SetMasterSource(DataSet(QStringLiteral("cdsDocumentoFiscal")), QStringLiteral("CODIGODOCUMENTOFISCAL"));
    f->Grade(QStringLiteral("nDBGridAglutinacao"))->Grade.OnDblClick = [this] { DGGridDBClick(nullptr); };
    f->ConfigurarGerentes();
}

TVexaDPConsultaBen::~TVexaDPConsultaBen() = default;

void TVexaDPConsultaBen::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    SetTemAlteracao(false);
}

TnClientDataSet *TVexaDPConsultaBen::DataSet(const QString &nome) const
{
    return qobject_cast<TnClientDataSet *>(Objetos(nome));
}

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
        ds->First();
    }
}

void TVexaDPConsultaBen::LimparDadosBem()
{
    for (TnClientDataSet *ds : std::as_const(FListaCds))
        ds->EmptyDataSet();
}

void TVexaDPConsultaBen::CarregarDadosBem()
{
    CarregarInfoBem();
    CarregarAlocacoes();
    CarregarConfiguracoes();
    CarregarEncargos();
    CarregarTransferencias();
    CarregarBaixa();
    CarregarAglutinados();
    CarregarCreditosDACON();
    CarregarDocumentosFiscais();
    CarregarValoresDocumentosFiscais();
}

void TVexaDPConsultaBen::Carregar(TnClientDataSet *ds, const QString &sql)
{
    PreencherResultado(ds, Consultar(sql));
}

TResultadoSQL TVexaDPConsultaBen::Consultar(const QString &sql)
{
    TnDMConexao &conexao = nDMConexao();
    if (FConexaoComandos != &conexao) {
        FComandos.clear();
        FConexaoComandos = &conexao;
    }
    std::unique_ptr<SqlExecucao::TComando> &comando = FComandos[sql];
    if (!comando)
        comando = std::make_unique<SqlExecucao::TComando>(conexao, sql);
    return comando->Consultar(QVariantList{FParams.pCodigoBem});
}

void TVexaDPConsultaBen::CarregarInfoBem()
{
    const TResultadoSQL r = Consultar(
        QStringLiteral("select CODIGOEMPRESA , DESCRISAO , NUMEROBEM , ADICAO , DATAAQUISICAO , QUANTIDADE , VALOR , "
                       "CHAVELCTOFISENT , NUMEROCHAPEIRA , DATAGARANTIA , SITUACAO , DATASITUACAO , BEMAGLUTINADO "
                       "from PATBEM where CODIGOBEM = :pCODIGOBEM"));
    TnClientDataSet *cab = FFrameConsultaBem->cdsBem;
    cab->EmptyDataSet();
    for (const QVariantList &l : r.Linhas) {
        auto col = [&](const char *nome) { return l.at(r.IndiceColuna(QLatin1String(nome))); };
        const QVariant situacao = col("SITUACAO");
        const QString texto = TextoSituacao(situacao.isNull() ? -1 : situacao.toInt(), col("DATASITUACAO").toDate());
        if (!texto.isEmpty())
            FFrameConsultaBem->AlterarSituacao(texto);
        cab->Append();
        auto campo = [&](const char *nome) { return cab->FieldByName(QLatin1String(nome)); };
        campo("CodigoBem")->SetValue(FParams.pCodigoBem);
        campo("CodigoEmpresa")->SetValue(col("CODIGOEMPRESA"));
        campo("DescricaoBem")->SetValue(col("DESCRISAO"));
        campo("Adicao")->SetValue(col("ADICAO"));
        campo("DataAquisicao")->SetValue(col("DATAAQUISICAO"));
        campo("DataGarantia")->SetValue(col("DATAGARANTIA"));
        campo("NumeroBem")->SetValue(col("NUMEROBEM"));
        campo("NumeroChapeira")->SetValue(col("NUMEROCHAPEIRA"));
        campo("NumeroLancamento")->SetValue(col("CHAVELCTOFISENT"));
        campo("Quantidade")->SetValue(col("QUANTIDADE"));
        campo("Valor")->SetValue(col("VALOR"));
        campo("BEMAGLUTINADO")->SetValue(col("BEMAGLUTINADO"));
        cab->Post();
    }
}

void TVexaDPConsultaBen::CarregarAlocacoes()
{
    Carregar(DataSet(QStringLiteral("cdsAlocacoes")),
             QStringLiteral("select 'Conta Contabil' TIPOALOCACAO ,C.CODIGOESTAB ,E.APELIDOESTAB ,C.CONTACTB "
                            "CODIGOALOCACAO ,A.CLASSIFCONTA||' - '||A.DESCRCONTA DESCRICAO ,C.DATAINICIAL ,C.DATAFINAL "
                            ",C.QUANTIDADE ,C.VALOR from patbemcontacontabil C join planoespec A on A.CODIGOEMPRESA = "
                            "C.CODIGOEMPRESA and A.CONTACTB = C.CONTACTB join estab E on E.CODIGOEMPRESA = "
                            "C.CODIGOEMPRESA and E.CODIGOESTAB = C.CODIGOESTAB where C.CODIGOBEM = :pCodigoBem and "
                            "C.VALOR > 0"));
}

void TVexaDPConsultaBen::CarregarConfiguracoes()
{
    const TResultadoSQL r = Consultar(QStringLiteral("select * from PATCFGBEM where CODIGOBEM = :pCODIGOBEM"));
    const int metodo = r.IndiceColuna(QStringLiteral("TIPODEPRECIACAO"));
    // A method without a dataset is not shown.
    for (const auto &[tipo, linhas] : Repartir<int>(r, [metodo](const QVariantList &l) { return l.at(metodo).toInt(); }))
        if (TnClientDataSet *ds = FCdsConfiguracao.value(tipo))
            PreencherResultado(ds, linhas);
}

void TVexaDPConsultaBen::CarregarEncargos()
{
    const TResultadoSQL r = Consultar(
        QStringLiteral("select 'CONTA' TIPOALOCACAO , E.CODIGOESTAB , E.CONTACTB CODIGOALOCACAO , E.CODIGOCENTROCUSTO , "
                       "E.CODIGOLOCALFISICO , P.CLASSIFCONTA||' - '||P.DESCRCONTA DescrAlocacao , E.DATAINICIAL , "
                       "E.DATAFINAL , E.VALOR , E.TIPOENCARGO , case when (E.TIPODEPRECIACAO = 1) then 'F' when "
                       "(E.TIPODEPRECIACAO <> 1) AND (E.TIPOCONFIGURACAO = 1) then 'S' else 'J' end TIPODEPRECIACAO "
                       "from patenccontacontabil E join planoespec P on p.CODIGOEMPRESA = E.CODIGOEMPRESA and "
                       "p.CONTACTB = E.CONTACTB where E.CODIGOBEM = :pCodigoBem order by 9, E.DATAINICIAL , "
                       "E.DATAFINAL"));
    const int livro = r.IndiceColuna(QStringLiteral("TIPODEPRECIACAO"));
    const int tipo = r.IndiceColuna(QStringLiteral("TIPOALOCACAO"));
    // The book letter and the allocation kind name the dataset; a key without one skips the row.
    for (const auto &[chave, linhas] : Repartir<QString>(
             r, [&](const QVariantList &l) { return l.at(livro).toString().trimmed() + l.at(tipo).toString(); }))
        if (TnClientDataSet *ds = FCdsEncargos.value(chave))
            PreencherResultado(ds, linhas);
}

void TVexaDPConsultaBen::CarregarTransferencias()
{
    Carregar(DataSet(QStringLiteral("cdsTransferencia")),
             QStringLiteral("select 'Conta Contabil' TIPO , T.CODIGOCONTROLETRANSF , ORI.CODIGOESTAB EstabOrigem , "
                            "DES.CODIGOESTAB EstabDestino , ORI.CONTACTB AlocacaoOrigem , DES.CONTACTB AlocacaoDestino "
                            ", T.DATATRANSF , T.QUANTIDADE , T.VALOR from PATTRANSFBEMCONTACONTABIL T join "
                            "PATBEMCONTACONTABIL ORI on T.CODIGOBEMCONTACONTABIL = ORI.CODIGOBEMCONTACONTABIL join "
                            "PATBEMCONTACONTABIL DES on DES.CODIGOORIGEM = ORI.CODIGOBEMCONTACONTABIL where "
                            "ORI.CODIGOBEM = :pCODIGOBEM"));
}

void TVexaDPConsultaBen::CarregarBaixa()
{
    Carregar(DataSet(QStringLiteral("cdsBaixa")),
             QStringLiteral("select B.DATABAIXA , B.QUANTIDADE , B.VALOR , B.TIPOBAIXA , B.SUMARIABAIXA from "
                            "PATBAIXABEMCONTACONTABIL B join PATBEMCONTACONTABIL C on C.CODIGOBEMCONTACONTABIL = "
                            "B.CODIGOBEMCONTACONTABIL where C.CODIGOBEM = :pCodigoBem"));
}

void TVexaDPConsultaBen::CarregarAglutinados()
{
    Carregar(DataSet(QStringLiteral("cdsAglutinado")),
             QStringLiteral("select A.CODIGOBEM , B.NUMEROBEM , B.ADICAO , B.DESCRISAO DESCRICAO , A.DATAAGLUTINACAO , "
                            "B.QUANTIDADE , B.VALOR from pataglutinacao A join patbem B on B.CODIGOBEM = A.CODIGOBEM "
                            "where A.CODIGOBEMAGLUTINADO = :pCOdigoBem"));
}

void TVexaDPConsultaBen::CarregarCreditosDACON()
{
    TnClientDataSet *ds = DataSet(QStringLiteral("cdsCreditoDACON"));
    const TnField *empresa = FFrameConsultaBem->cdsBem->FindField(QStringLiteral("CodigoEmpresa"));
    for (const TCreditoDaconBem &c :
         TVexaServicosDACON::CreditosDaconBem(empresa ? empresa->AsInteger() : 0, FParams.pCodigoBem)) {
        ds->Append();
        ds->FieldByName(QStringLiteral("Parcela"))->SetAsInteger(c.Parcela);
        ds->FieldByName(QStringLiteral("TipoDacon"))->SetAsInteger(c.TipoDaconCredito);
        ds->FieldByName(QStringLiteral("DataInicial"))->SetAsDate(c.DataInicial);
        ds->FieldByName(QStringLiteral("DataFinal"))->SetAsDate(c.DataFinal);
        ds->FieldByName(QStringLiteral("QuotaMensal"))->SetAsFloat(c.QuotaMensal);
        ds->FieldByName(QStringLiteral("CreditoPIS"))->SetAsFloat(c.CreditoPIS);
        ds->FieldByName(QStringLiteral("CreditoCOFINS"))->SetAsFloat(c.CreditoCOFINS);
        ds->Post();
    }
}

void TVexaDPConsultaBen::CarregarDocumentosFiscais()
{
    Carregar(DataSet(QStringLiteral("cdsDocumentoFiscal")),
             QStringLiteral("select DOC.CODIGODOCUMENTOFISCAL , PBD.TIPODOCUMENTO , DOC.CODIGOPESSOA , PES.NOMEPESSOA , "
                            "DOC.NUMERONF , DOC.ESPECIENF , DOC.SERIENF , DOC.SUBSERIENF , DOC.DATALCTO , "
                            "DOC.VALORCONTABIL , DOC.EMITENTENF , DOC.CDMODELO , DOC.CHAVENFE from LCTODOCUMENTOFISCAL "
                            "DOC join PATBEMDOCUMENTOFISCAL PBD on PBD.CODIGODOCUMENTOFISCAL = "
                            "DOC.CODIGODOCUMENTOFISCAL join PESSOA PES on DOC.CODIGOPESSOA = PES.CODIGOPESSOA where "
                            "PBD.CODIGOBEM = :pCODIGOBEM order by 2"));
}

void TVexaDPConsultaBen::CarregarValoresDocumentosFiscais()
{
    Carregar(DataSet(QStringLiteral("cdsDocumentoValores")),
             QStringLiteral("select VAL.CODIGODOCUMENTOFISCAL , VAL.CODIGOVALORADICIONAL , VAL.VALOR from "
                            "LCTODOCUMENTOFISCAL DOC join PATBEMDOCUMENTOFISCAL PBD on PBD.CODIGODOCUMENTOFISCAL = "
                            "DOC.CODIGODOCUMENTOFISCAL join DOCUMENTOVALORADICIONAL VAL on VAL.CODIGODOCUMENTOFISCAL = "
                            "PBD.CODIGODOCUMENTOFISCAL where PBD.CODIGOBEM = :pCODIGOBEM order by 2"));
}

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
    nDatasource.DataSet = nullptr;
    const QString aba = GetActivePage();
    for (const auto &[nome, cds] : ExportacaoPorAba)
        if (aba.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            nDatasource.DataSet = DataSet(QLatin1String(cds));
}

void TVexaDPConsultaBen::ExportarGridClick(QObject *sender)
{
    AtribuirDataSet();
    TnDMPowerParamTab::ExportarGridClick(sender);
}

void TVexaDPConsultaBen::DGGridDBClick(QObject *)
{
    TnClientDataSet *ds = DataSet(QStringLiteral("cdsAglutinado"));
    if (!ds->IsEmpty())
        TVexaServicos::AbrirDMPatBemParaCodigo(ds->FieldByName(QStringLiteral("CodigoBem"))->AsLargeInt());
}
