// The complete asset query: what each loader reads into which tab, the tabs
// shown by data, the refusal of an asset of another company, the export of the
// tab shown, a second run for another asset, and the demo's merged asset.

#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "TnTransacao.h"
#include "VexaAglutinacao.h"
#include "VexaDPConsultaBen_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"
#include "nFrameConsultaBem.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace
{

using namespace VexaTest;

class ConsultaBen : public TesteEsquema
{
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPkPb"));
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Empresa"}, {2, "Outra"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB"},
                {{1, 1, "Matriz", "MATRIZ"}, {1, 2, "Filial", "FILIAL"}});
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"},
                {{1, 202, "1.2.3.02", "Móveis", 2}, {1, 203, "1.2.3.03", "Veículos", 2}});
        Inserir("PESSOA", {{"CODIGOPESSOA", 40}, {"NOMEPESSOA", "Fornecedora Ltda"}});
        Selecao().SetCodigoEmpresa(1);
    }

    // An asset acquired on 01/02/2025; its rows start then.
    static TBemTeste Bem(qint64 codigo, int empresa = 1, int situacao = 0, const QVariant &dataSituacao = NuloData)
    {
        return TBemTeste(codigo, {{"CODIGOEMPRESA", empresa}, {"ADICAO", 0}, {"VALOR", 1000.0},
                                  {"DATAAQUISICAO", D(1, 2, 2025)}, {"DATAINCORPORACAO", D(1, 2, 2025)},
                                  {"QUANTIDADE", 1}, {"DESCRISAO", QStringLiteral("Bem %1").arg(codigo)},
                                  {"NUMEROCHAPEIRA", QStringLiteral("CH%1").arg(codigo)}, {"SITUACAO", situacao},
                                  {"DATASITUACAO", dataSituacao}});
    }
    // asset, allocation code, branch, account, value, origin
    static void Alocacao(const TBemTeste &bem, qint64 codigo, int estab, qint64 conta, double valor,
                         const QVariant &origem = NuloInteiro)
    {
        bem.Alocacao(codigo, {{"CODIGOESTAB", estab}, {"CONTACTB", conta}, {"VALOR", valor}, {"CODIGOORIGEM", origem}});
    }
    // asset, charge code, method, configuration kind, charge type, month
    static void Encargo(const TBemTeste &bem, qint64 codigo, int metodo, const QVariant &tipoCfg, int tipoEncargo,
                        int mes)
    {
        bem.Encargo(codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 202}, {"DATAINICIAL", D(1, mes, 2025)},
                             {"DATAFINAL", D(28, mes, 2025)}, {"VALOR", 10.0 * mes}, {"TIPOENCARGO", tipoEncargo},
                             {"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", tipoCfg}});
    }
    static void Configuracao(const TBemTeste &bem, qint64 codigo, int metodo, int tipoCfg)
    {
        bem.Livro(codigo, {{"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", tipoCfg}, {"PERCENTUALENCARGO", 10.0},
                           {"VALORSOCIETARIO", 900.0}, {"VALORRESIDUAL", 100.0}, {"VIDAUTIL", 10.0},
                           {"UNIDADEMEDIDA", "UN"}});
    }
    static void Baixa(qint64 codigo, qint64 alocacao)
    {
        Inserir("PATBAIXABEMCONTACONTABIL",
                {{"CODIGOBAIXABEMCONTACONTABIL", codigo}, {"CODIGOBEMCONTACONTABIL", alocacao},
                 {"DATABAIXA", D(10, 5, 2025)}, {"QUANTIDADE", 1}, {"VALOR", 1000.0}, {"TIPOBAIXA", 3},
                 {"SUMARIABAIXA", "Venda"}, {"CODIGOCONTROLEBAIXA", 1}});
    }
    // Documents 501 and 502 of the asset, 501 with two additional values.
    static void Documentos(qint64 bem)
    {
        Inserir("LCTODOCUMENTOFISCAL",
                {"CODIGODOCUMENTOFISCAL", "CODIGOPESSOA", "NUMERONF", "ESPECIENF", "DATALCTO", "VALORCONTABIL", "EMITENTENF"},
                {{501, 40, 1001, "NFE", D(15, 1, 2025), 600.0, "T"}, {502, 40, 1002, "NFE", D(20, 1, 2025), 400.0, "T"}});
        Inserir("PATBEMDOCUMENTOFISCAL", {"CODIGOBEM", "CODIGODOCUMENTOFISCAL", "TIPODOCUMENTO"},
                {{bem, 501, 0}, {bem, 502, 0}});
        Inserir("DOCUMENTOVALORADICIONAL", {"CODIGODOCUMENTOFISCAL", "CODIGOVALORADICIONAL", "VALOR"},
                {{501, 1, 12.5}, {501, 2, 7.25}});
    }

    // Runs the query for the asset in a process of its own.
    static std::unique_ptr<TVexaDPConsultaBen> Consultar(qint64 bem, TVexaDPConsultaBen *p = nullptr)
    {
        std::unique_ptr<TVexaDPConsultaBen> proprio;
        if (!p) {
            proprio = std::make_unique<TVexaDPConsultaBen>();
            proprio->Criar();
            p = proprio.get();
        }
        p->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
        p->Param(QStringLiteral("pCodigoBem"))->SetAsString(QString::number(bem));
        EXPECT_TRUE(Nprocesso::ExecutarProcesso(*p));
        return proprio;
    }

    // The tabs shown, in order, the grid that has the focus and the top tab shown
    // (the active one, or the first shown when it is hidden).
    static QString Abas(TVexaDPConsultaBen &p)
    {
        QStringList r;
        for (const TnAbaFrame &a : p.Frame()->Abas())
            if (a.Visivel)
                r << a.Nome;
        const TnGradeFrame *focada = p.Frame()->GradeFocada();
        return r.join(QLatin1Char(',')) + QStringLiteral(" | ") + (focada ? focada->Nome : QStringLiteral("-")) +
               QStringLiteral(" | ") + p.Frame()->ActivePage(QStringLiteral("nPageControl"));
    }
};

} // namespace

// Each loader into its tab: the tabs shown follow the rows, the tabs holding
// tabs follow their children, the focus goes to the first grid shown.
TEST_F(ConsultaBen, AbasMostradasPelosDados)
{
    struct Caso {
        const char *nome;
        std::function<void(const TBemTeste &)> dados;
        const char *esperado;
    };
    const Caso casos[] = {
        {"sem dados", [](const TBemTeste &) {}, " | - | "},
        {"só encargos de valor justo",
         [](const TBemTeste &bem) {
             Encargo(bem, 1, 2, 2, 1, 3);
             Encargo(bem, 2, 3, 2, 1, 4);
         },
         "TabEncargo,TabEncargoJusto | nDBGridEncargoJusConta | TabEncargo"},
        {"método 1 vai ao fiscal qualquer que seja o tipo de configuração",
         [](const TBemTeste &bem) { Encargo(bem, 1, 1, 2, 1, 3); },
         "TabEncargo,TabEncargoFiscal | nDBGridEncargoFiscalConta | TabEncargo"},
        {"só baixas; a alocação de valor 0 não é mostrada",
         [](const TBemTeste &bem) {
             Alocacao(bem, 100, 1, 202, 0);
             Baixa(1, 100);
         },
         "TabMovimentacao,TabBaixa | nDBGridBaixa | TabMovimentacao"},
        {"método fora de 1 a 5 não é mostrado",
         [](const TBemTeste &bem) {
             Configuracao(bem, 1, 9, 1);
             Configuracao(bem, 2, 2, 1);
         },
         "TabConfiguracao,TabConfiguracaoLinhaReta | nDBGridConfiguracaoLinhaReta | TabConfiguracao"},
        {"documentos e alocação", [](const TBemTeste &bem) {
             Alocacao(bem, 100, 1, 202, 1000);
             Documentos(10);
         },
         "TabAlocacoes,TabDocumento | nDBGridAlocacoes | TabAlocacoes"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Sql(QStringLiteral("delete from PATBEM"));
        for (const char *t : {"PATENCCONTACONTABIL", "PATCFGBEM", "PATBAIXABEMCONTACONTABIL", "PATBEMCONTACONTABIL",
                              "PATBEMDOCUMENTOFISCAL", "DOCUMENTOVALORADICIONAL", "LCTODOCUMENTOFISCAL"})
            Sql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        c.dados(Bem(10));
        auto p = std::make_unique<TVexaDPConsultaBen>();
        p->Criar();
        // The configuration tab is made active whatever was active before.
        p->Frame()->SetActivePage(QStringLiteral("nPageControl"), QStringLiteral("TabDocumento"));
        Consultar(10, p.get());
        EXPECT_EQ(Abas(*p).toStdString(), c.esperado);
    }
}

// Every result of one asset, compared with the expected files: header fields
// from the loaders, charges split by book, transfers to their destinations,
// merged sources, documents and their values.
TEST_F(ConsultaBen, ResultadosDoBem)
{
    const TBemTeste bem = Bem(10, 1, 2, D(10, 5, 2025));
    Bem(11, 1, 3, D(1, 4, 2025));
    Alocacao(bem, 100, 1, 202, 600);
    Alocacao(bem, 101, 2, 203, 400, 100);
    Alocacao(bem, 102, 1, 202, 0);
    Inserir("PATTRANSFBEMCONTACONTABIL", {{"CODIGOTRANSFBEMCONTACONTABIL", 1}, {"CODIGOEMPRESA", 1},
                                          {"CODIGOCONTROLETRANSF", 7}, {"CODIGOBEMCONTACONTABIL", 100},
                                          {"DATATRANSF", D(1, 3, 2025)}, {"QUANTIDADE", 1}, {"VALOR", 400.0},
                                          {"CONTACTB", 202}});
    Baixa(1, 100);
    Configuracao(bem, 1, 1, 1);
    Configuracao(bem, 2, 4, 1);
    Encargo(bem, 1, 1, 1, 1, 3);
    Encargo(bem, 2, 2, 1, 6, 2);
    Encargo(bem, 3, 2, 2, 4, 3);
    Inserir("PATAGLUTINACAO", {{"CODIGOAGLUTINACAO", 1}, {"CODIGOBEM", 11}, {"CODIGOBEMAGLUTINADO", 10},
                               {"DATAAGLUTINACAO", D(1, 4, 2025)}});
    Documentos(10);
    ConferirExecucao(QStringLiteral("esperado/consulta-completa-bem"), QStringLiteral("TVexaDPConsultaBen"),
                     {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "10"}},
                     {"cdsAlocacoes", "cdsConfiguracao", "cdsUnidades", "cdsEncargoFiscal", "cdsEncargoSocietario",
                      "cdsEncargoJus", "cdsTransferencia", "cdsBaixa", "cdsAglutinado", "cdsDocumentoFiscal",
                      "cdsDocumentoValores"});
}

// Charges of several accounts, in any order of reading: each shows its own
// account's description, those of an account missing from the chart are left
// out, and a month's charges of one type go by value.
TEST_F(ConsultaBen, EncargosDeVariasContasEContaForaDoPlano)
{
    const TBemTeste bem = Bem(10);
    // code, account, month, value
    const std::tuple<int, int, int, double> encargos[] = {
        {1, 999, 3, 5.0}, {2, 203, 3, 40.0}, {3, 202, 3, 30.0}, {4, 203, 2, 7.0}, {5, 202, 3, 12.0}};
    for (const auto &[codigo, conta, mes, valor] : encargos)
        bem.Encargo(codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", conta}, {"DATAINICIAL", D(1, mes, 2025)},
                             {"DATAFINAL", D(28, mes, 2025)}, {"VALOR", valor}, {"TIPOENCARGO", 1},
                             {"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}});
    auto p = Consultar(10);
    EXPECT_EQ(TextoDataSet(p->DataSet(QStringLiteral("cdsEncargoFiscal"))).toStdString(),
              "TipoEncargo|CodigoEstab|CodigoAlocacao|DescrAlocacao|CodigoCentroCusto|CodigoLocalFisico|DataInicial|"
              "DataFinal|Valor\n"
              "1|1|203|1.2.3.03 - Veículos|null|null|2025-02-01|2025-02-28|7\n"
              "1|1|202|1.2.3.02 - Móveis|null|null|2025-03-01|2025-03-28|12\n"
              "1|1|202|1.2.3.02 - Móveis|null|null|2025-03-01|2025-03-28|30\n"
              "1|1|203|1.2.3.03 - Veículos|null|null|2025-03-01|2025-03-28|40\n");
}

// The asset must be the company's and exist when the query runs, whatever
// rows the shared asset lookup (the one the parameter's search opens) kept:
// company 1, then company 2 in the same program, then an asset deleted since.
TEST_F(ConsultaBen, BemDeOutraEmpresaOuInexistenteRecusado)
{
    Bem(10, 2);
    Bem(20, 1);
    auto *lookup = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(QStringLiteral("TVexaDCPatBem")));
    ASSERT_TRUE(lookup);
    lookup->Abrir();
    const TErro recusado = Erro(QStringLiteral("O bem selecionado não pertence a empresa ou não existe!"));
    struct Caso {
        int empresa;
        const char *bem;
        TErro esperado;
        std::function<void()> antes;
    };
    const Caso casos[] = {
        {1, "10", recusado, nullptr},
        {1, "999", recusado, nullptr},
        {1, "20", SemErro, nullptr},
        {2, "10", SemErro, nullptr},
        {2, "20", recusado, nullptr},
        {1, "20", recusado, [] { Sql(QStringLiteral("delete from PATBEM where CODIGOBEM = 20")); }},
    };
    TVexaDPConsultaBen reusado;
    reusado.Criar();
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("empresa %1, bem %2").arg(c.empresa).arg(QLatin1String(c.bem)).toStdString());
        if (c.antes)
            c.antes();
        Selecao().SetCodigoEmpresa(c.empresa);
        TVexaDPConsultaBen novo;
        novo.Criar();
        for (TVexaDPConsultaBen *p : {&novo, &reusado}) {
            p->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QString::number(c.empresa));
            p->Param(QStringLiteral("pCodigoBem"))->SetAsString(QLatin1String(c.bem));
            EXPECT_EQ(ErroDe([&] { p->Executar(); }), c.esperado);
        }
    }
}

// The export takes the dataset of the tab the user looks at; the values grid
// follows the document selected above.
TEST_F(ConsultaBen, ExportaAAbaMostradaEValoresSeguemODocumento)
{
    Bem(10);
    Bem(11, 1, 3, D(1, 4, 2025));
    Inserir("PATAGLUTINACAO", {{"CODIGOAGLUTINACAO", 1}, {"CODIGOBEM", 11}, {"CODIGOBEMAGLUTINADO", 10},
                               {"DATAAGLUTINACAO", D(1, 4, 2025)}});
    Documentos(10);
    auto p = Consultar(10);
    TnClientDataSet *exportado = nullptr;
    const TnExportadorGrid anterior =
        TnDMPowerParamGrid::SetExportador([&](TnDMPowerParamGrid *, TnClientDataSet *ds) { exportado = ds; });
    const std::pair<const char *, const char *> casos[] = {{"TabAglutinado", "cdsAglutinado"},
                                                           {"TabDocumento", "cdsDocumentoFiscal"}};
    for (const auto &[aba, ds] : casos) {
        p->Frame()->SetActivePage(QStringLiteral("nPageControl"), QLatin1String(aba));
        p->ExportarGridClick(nullptr);
        ASSERT_TRUE(exportado);
        EXPECT_EQ(exportado->objectName(), QLatin1String(ds));
    }
    TnDMPowerParamGrid::SetExportador(anterior);

    TnClientDataSet *docs = p->DataSet(QStringLiteral("cdsDocumentoFiscal"));
    TnClientDataSet *valores = p->DataSet(QStringLiteral("cdsDocumentoValores"));
    docs->First();
    EXPECT_EQ(TextoDataSet(valores).toStdString(), "CODIGODOCUMENTOFISCAL|CODIGOVALORADICIONAL|VALOR\n"
                                                   "501|1|12.5\n501|2|7.25\n");
    docs->Next();
    EXPECT_EQ(valores->RecordCount(), 0);
}

// A second run for another asset leaves nothing of the first; a situation
// code without a text leaves the text of the previous run.
TEST_F(ConsultaBen, SegundaExecucaoSoComOSegundoBem)
{
    const TBemTeste dez = Bem(10, 1, 2, D(10, 5, 2025));
    const TBemTeste onze = Bem(11, 1, 9, D(1, 6, 2025));
    Alocacao(dez, 100, 1, 202, 1000);
    Encargo(dez, 1, 1, 1, 1, 3);
    Documentos(10);
    Alocacao(onze, 110, 2, 203, 500);
    auto p = Consultar(10);
    EXPECT_EQ(p->Frame()->LabelSituacao(), QStringLiteral("Vendido em 10/05/2025"));
    Consultar(11, p.get());
    EXPECT_EQ(p->Frame()->LabelSituacao(), QStringLiteral("Vendido em 10/05/2025"));
    EXPECT_EQ(TextoDataSet(p->Frame()->cdsBem).section(QLatin1Char('\n'), 1).section(QLatin1Char('|'), 10, 11),
              QStringLiteral("11|Bem 11\n"));
    EXPECT_EQ(Abas(*p).toStdString(), "TabAlocacoes | nDBGridAlocacoes | TabAlocacoes");
    EXPECT_EQ(p->DataSet(QStringLiteral("cdsAlocacoes"))->FieldByName(QStringLiteral("ApelidoEstab"))->AsString(),
              QStringLiteral("FILIAL"));
    for (const char *ds : {"cdsEncargoFiscal", "cdsDocumentoFiscal", "cdsDocumentoValores"})
        EXPECT_EQ(p->DataSet(QLatin1String(ds))->RecordCount(), 0) << ds;
}

TEST(FrameConsultaBen, CorDasLinhasDeEncargoPeloTipo)
{
    TnClientDataSet ds;
    ds.AddField(QStringLiteral("TipoEncargo"), ftInteger);
    ds.CreateDataSet();
    const std::pair<QVariant, TnEstiloLinha> casos[] = {
        {1, elNormal},    {2, elBaixado},   {3, elBaixado}, {4, elBaixado}, {5, elAlterado},
        {6, elAlterado},  {7, elBaixado},   {8, elNormal},  {QVariant(), elNormal},
    };
    for (const auto &[tipo, estilo] : casos) {
        ds.Append();
        ds.FieldByName(QStringLiteral("TipoEncargo"))->SetValue(tipo);
        ds.Post();
        EXPECT_EQ(TnFrameConsultaBen::EstiloEncargo(&ds), estilo) << tipo.toString().toStdString();
    }
}

namespace
{
class ConsultaBenDemo : public TesteEsquemaDemo
{
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPkPb"));
        TesteEsquemaDemo::SetUp();
        Selecao().SetCodigoEmpresa(1);
    }
};
} // namespace

// The demo's merged asset lists its two sources; cancelling the merge with the
// service gives them back, which shows the demo's rows are the merge's.
TEST_F(ConsultaBenDemo, BemAglutinadoListaSuasOrigensEACancelamentoAsDevolve)
{
    const Nprocesso::TExecucaoPorNome r =
        ExecutarPorNome(QStringLiteral("TVexaDPConsultaBen"), {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "32"}});
    ASSERT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
    auto *p = qobject_cast<TVexaDPConsultaBen *>(r.Dm.get());
    ASSERT_TRUE(p);
    EXPECT_EQ(TextoDataSet(p->DataSet(QStringLiteral("cdsAglutinado"))).toStdString(),
              "CodigoBem|NumeroBem|Adicao|Descricao|DataAglutinacao|Quantidade|Valor\n"
              "30|27|0|Mesa de reunião da diretoria|2025-12-15|1|4200\n"
              "31|28|0|Cadeiras da sala de reunião|2025-12-15|1|2800\n");

    {
        TnTransacao t;
        VexaAglutinacao::CancelarAglutinacao(32);
        t.Commit();
    }
    EXPECT_EQ(Linhas(QStringLiteral("select CODIGOBEM, SITUACAO from PATBEM where CODIGOBEM in (30, 31, 32) "
                                    "order by CODIGOBEM"))
                  .toStdString(),
              "30|0\n31|0");
    for (const char *t : {"PATAGLUTINACAO", "PATAGLUTINACAOORIGEM"})
        EXPECT_EQ(Valor(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))).toInt(), 0) << t;
}
