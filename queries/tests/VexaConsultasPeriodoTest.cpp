// The period queries over one small company: an asset with two purchase
// documents partly sold, an asset lost and then returned, two assets merged into
// a third, an asset whose books end in 2024 and 2025, and a merge of another
// company in the same period. Write-offs and acquisitions counted once in their
// totals, the books of the fully depreciated list, the merged assets with their
// own documents and their sources of the company only; the group detail filter;
// the demo's asset fully depreciated in 2025.

#include "Nprocesso.h"
#include "TVexaServicos.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnField.h"
#include "TnSelecao.h"
#include "VexaDPConsultaAglutinacao_U.h"
#include "VexaFiltroGrupo.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include "EmpresaDeTeste.h"

#include <gtest/gtest.h>
#include <map>

namespace
{

using namespace VexaTest;

class ConsultasPeriodo : public TesteEsquema
{
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        InserirEmpresaDeTeste();
        Inserir("EMPRESA", {{"CODIGOEMPRESA", 2}, {"NOMEEMPRESA", "Outra"}});
        Inserir("PLANOESPEC", {{"CODIGOEMPRESA", 2}, {"CONTACTB", 100}, {"CLASSIFCONTA", "1"}, {"DESCRCONTA", "Outra"},
                               {"TIPOCONTA", 2}});
        // Cost centres used, locations not.
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"UTILCENTROCUSTO", "1"}, {"UTILLOCALFISICO", "0"}});
        Inserir("PESSOA", {"CODIGOPESSOA", "NOMEPESSOA", "INSCRFEDERAL"},
                {{40, "Fornecedora Ltda", "11.111.111/0001-11"}, {0, "Sem código", ""}});
        Inserir("LCTODOCUMENTOFISCAL", {"CODIGODOCUMENTOFISCAL", "CODIGOPESSOA", "NUMERONF", "ESPECIENF", "SERIENF",
                                        "DATALCTO"},
                {{1, 40, 1001, "NFE", "1", D(10, 1, 2025)},
                 {2, 40, 1002, "NFE", "2", D(15, 1, 2025)},
                 {3, 0, 1003, "NF", "U", D(1, 9, 2025)}});
        Inserir("PATGRUPO", {"CODIGOEMPRESA", "CODIGOGRUPO", "TIPO", "CLASSIFICACAO", "DESCRICAO"},
                {{1, 1, 2, "1", "Máquinas"}, {1, 2, 2, "2", "Veículos"}});

        // code, company, number, acquisition, quantity, value, group, plate, merged
        const QList<QVariantList> bens = {
            {1, 1, 1, D(10, 1, 2025), 2, 1000.0, 1, "ABC", "0"},
            {2, 1, 2, D(1, 2, 2025), 2, 2000.0, 2, "CAM-0002", "0"},
            {3, 1, 3, D(1, 3, 2024), 1, 300.0, 1, "", "0"},
            {4, 1, 4, D(1, 4, 2024), 1, 400.0, 1, "", "0"},
            {5, 1, 5, D(1, 9, 2025), 1, 700.0, 1, "AGL5", "1"},
            {6, 1, 6, D(1, 1, 2024), 1, 1200.0, 1, "", "0"},
            {7, 2, 1, D(1, 1, 2024), 1, 50.0, N, "", "0"},
            {8, 2, 2, D(1, 9, 2025), 1, 50.0, N, "", "1"},
        };
        std::map<qint64, TBemTeste> ativos;
        for (const QVariantList &b : bens) {
            const qint64 codigo = b[0].toLongLong();
            // The allocation made on the acquisition: branch 2, cost centre 20 for asset 2;
            // the fiscal book at 10 % (asset 6: 50 %, two years).
            const bool caminhao = codigo == 2;
            const TBemTeste &ativo =
                ativos
                    .emplace(codigo,
                             TBemTeste(codigo, {{"CODIGOEMPRESA", b[1]}, {"NUMEROBEM", b[2]}, {"ADICAO", 0},
                                                {"DATAAQUISICAO", b[3]}, {"DATAINCORPORACAO", b[3]},
                                                {"QUANTIDADE", b[4]}, {"VALOR", b[5]},
                                                {"CODIGOGRUPO", b[6].isNull() ? NuloInteiro : b[6]},
                                                {"NUMEROCHAPEIRA", b[7].toString().isEmpty() ? NuloTexto : b[7]},
                                                {"DESCRISAO", QStringLiteral("Bem %1").arg(codigo)},
                                                {"BEMAGLUTINADO", b[8]}}))
                    .first->second;
            ativo.Alocacao(codigo * 10 + 1, {{"CODIGOESTAB", caminhao ? 2 : 1}, {"CONTACTB", caminhao ? 200 : 100},
                                             {"CODIGOCENTROCUSTO", caminhao ? 20 : 10}, {"CODIGOLOCALFISICO", 5},
                                             {"QUANTIDADE", b[4]}, {"VALOR", b[5]}, {"VALORSOCIETARIO", b[5]}});
            ativo.Livro(codigo * 10 + 1, {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1},
                                          {"PERCENTUALENCARGO", codigo == 6 ? 50 : 10}});
        }
        // Corporate books: asset 1 on 1,200.00 over 60 months (a later configuration of
        // the book does not replace its first), asset 6 over 12 months; asset 1's
        // fair-value book on 1,500.00.
        const QStringList livro = {"CODIGOCFGBEM",    "TIPODEPRECIACAO", "TIPOCONFIGURACAO", "DATAINICIAL",
                                   "VALORSOCIETARIO", "VALORRESIDUAL",   "VIDAUTIL",         "PERCENTUALENCARGO"};
        ativos.at(1).Livros(livro, {{12, 2, 1, D(10, 1, 2025), 1200.0, 0, 60, 20},
                                    {13, 2, 1, D(1, 7, 2025), 999.0, 0, 36, 20},
                                    {15, 2, 2, D(10, 1, 2025), 1500.0, 0, 60, 20}});
        ativos.at(6).Livros(livro, {{62, 2, 1, D(1, 1, 2024), 1200.0, 0, 12, 100}});
        // Asset 9, three presses bought on 01/10/2025 for two cost centres (2 and
        // 1), its corporate book on 1,000.00: the allocations hold no corporate
        // values, so the book's value is split by theirs, the last taking the cent.
        TBemTeste(9, {{"ADICAO", 0}, {"DATAAQUISICAO", D(1, 10, 2025)}, {"DATAINCORPORACAO", D(1, 10, 2025)},
                      {"QUANTIDADE", 3}, {"VALOR", 900.0}, {"CODIGOGRUPO", 2}, {"DESCRISAO", "Bem 9"}})
            .Alocacoes({"CODIGOBEMCONTACONTABIL", "CODIGOESTAB", "CONTACTB", "CODIGOCENTROCUSTO", "CODIGOLOCALFISICO",
                        "QUANTIDADE", "VALOR", "VALORSOCIETARIO"},
                       {{91, 1, 100, 10, 5, 2, 600.0, 0.0}, {92, 1, 100, 20, 5, 1, 300.0, 0.0}})
            .Livros(livro, {{91, 1, 1, D(1, 10, 2025), 0.0, 0, 0, 10}, {92, 2, 1, D(1, 10, 2025), 1000.0, 0, 60, 20}});
        Inserir("PATBEMDOCUMENTOFISCAL", {"CODIGOBEM", "CODIGODOCUMENTOFISCAL", "TIPODOCUMENTO"},
                {{1, 1, 0}, {1, 2, 0}, {5, 3, 0}});
        Inserir("PATBEMGRUPODETALHE", {"CODIGOBEM", "CODIGODETALHE", "VALOR"},
                {{1, 1, "A"}, {1, 2, "O'Brien"}, {5, 1, "A"}});

        // Asset 1: one of two sold on 10/06/2025; asset 2: one lost on
        // 15/07/2025, the other returned on 20/08/2025.
        Inserir("PATCONTROLEOPERACAO", {"CODIGOCONTROLEOPERACAO", "DATAOPERACAO"},
                {{101, D(10, 6, 2025)}, {102, D(15, 7, 2025)}, {103, D(20, 8, 2025)}});
        Inserir("PATBAIXABEMCONTACONTABIL", {"CODIGOBAIXABEMCONTACONTABIL", "CODIGOBEMCONTACONTABIL", "DATABAIXA",
                                             "QUANTIDADE", "VALOR", "TIPOBAIXA", "SUMARIABAIXA", "CODIGOCONTROLEBAIXA"},
                {{1, 11, D(10, 6, 2025), 1, 500.0, 3, "Venda de um torno", 101},
                 {2, 21, D(15, 7, 2025), 1, 1000.0, 2, "Perda", 102},
                 {3, 21, D(20, 8, 2025), 1, 1000.0, 7, "Devolução ao fornecedor", 103}});
        // The charges the write-offs read: months of 2025 and the write-off rows, on
        // the allocations' cost centre and location.
        // code, branch, account, cost centre, start, end, value, type, method, configuration
        const QStringList encargo = {"CODIGOENCCONTACONTABIL", "CODIGOESTAB", "CONTACTB",    "CODIGOCENTROCUSTO",
                                     "DATAINICIAL",            "DATAFINAL",   "VALOR",       "TIPOENCARGO",
                                     "TIPODEPRECIACAO",        "TIPOCONFIGURACAO", "CODIGOLOCALFISICO"};
        ativos.at(1).Encargos(encargo, {{1001, 1, 100, 10, D(1, 5, 2025), D(31, 5, 2025), 8.33, 1, 1, 1, 5},
                                        {1002, 1, 100, 10, D(10, 6, 2025), D(10, 6, 2025), 20.0, 3, 1, 1, 5},
                                        {1003, 1, 100, 10, D(10, 6, 2025), D(10, 6, 2025), 90.0, 3, 2, 1, 5},
                                        {1008, 1, 100, 10, D(10, 6, 2025), D(10, 6, 2025), 110.0, 3, 2, 2, 5}});
        ativos.at(2).Encargos(encargo, {{1004, 2, 200, 20, D(1, 7, 2025), D(31, 7, 2025), 16.67, 1, 1, 1, 5},
                                        {1005, 2, 200, 20, D(15, 7, 2025), D(15, 7, 2025), 75.55, 2, 1, 1, 5},
                                        {1006, 2, 200, 20, D(20, 8, 2025), D(20, 8, 2025), 80.0, 7, 1, 1, 5},
                                        {1007, 2, 200, 20, D(1, 1, 2024), D(31, 1, 2024), 5.0, 1, 1, 1, 5}});
        // Assets 3 and 4 merged on 01/09/2025 into 5; company 2's 7 into 8.
        Inserir("PATAGLUTINACAO", {"CODIGOAGLUTINACAO", "CODIGOBEM", "CODIGOBEMAGLUTINADO", "DATAAGLUTINACAO"},
                {{1, 3, 5, D(1, 9, 2025)}, {2, 4, 5, D(1, 9, 2025)}, {3, 7, 8, D(1, 9, 2025)}});
        Selecao().SetCodigoEmpresa(1);
    }

    static inline const QVariant N{};

    static TParametros Periodo(const char *inicio, const char *fim, TParametros outros = {})
    {
        outros.prepend({QStringLiteral("pDataFinal"), QLatin1String(fim)});
        outros.prepend({QStringLiteral("pDataInicial"), QLatin1String(inicio)});
        outros.prepend({QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")});
        return outros;
    }
};

// Each book; a branch and a cost centre chosen; a location chosen while the
// company keeps none; a period without write-offs.
TEST_F(ConsultasPeriodo, BaixasPorLivroEFiltros)
{
    const struct {
        const char *Esperado;
        TParametros Parametros;
    } casos[] = {
        {"baixas-fiscal", Periodo("01/01/2025", "31/12/2025", {{"pFormaDepreciacao", "1"}})},
        {"baixas-societario", Periodo("01/01/2025", "31/12/2025", {{"pFormaDepreciacao", "2"}})},
        {"baixas-valor-justo", Periodo("01/01/2025", "31/12/2025", {{"pFormaDepreciacao", "3"}})},
        {"baixas-centro-custo",
         Periodo("01/01/2025", "31/12/2025", {{"pCentroCusto", "20"}, {"pLocalFisico", "99"}})},
        {"baixas-sem-movimento", Periodo("01/01/2024", "31/12/2024")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Esperado);
        ConferirExecucao(QStringLiteral("esperado/") + QLatin1String(c.Esperado),
                         QStringLiteral("TVexaDPConsultaBaixasPeriodo"), c.Parametros,
                         {QStringLiteral("nClientDataSet"), QStringLiteral("nClientDataSetDet"),
                          QStringLiteral("cdsTotal")});
    }
}

// The parameter checks of the write-offs and acquisitions queries, and a day
// period (equal dates) accepted.
TEST_F(ConsultasPeriodo, PeriodoEEmpresaInvalidos)
{
    const struct {
        const char *Classe, *Empresa, *Inicio, *Fim, *Mensagem;
    } casos[] = {
        {"TVexaDPConsultaBaixasPeriodo", "1", "31/12/2025", "01/01/2025",
         "A Data Inicial não pode ser maior que a Data Final"},
        {"TVexaDPConsultaBaixasPeriodo", "x", "01/01/2025", "31/12/2025", "pCodigoEmpresa"},
        {"TVexaDPConsultaBaixasPeriodo", "1", "10/06/2025", "10/06/2025", nullptr},
        {"TVexaDPConsultaAquisicaoPeriodo", "1", "31/12/2025", "01/01/2025",
         "A Data Inicial não pode ser maior que a Data Final"},
        {"TVexaDPConsultaAquisicaoPeriodo", "1", "32/01/2025", "31/12/2025", "Data inicial inválida"},
        {"TVexaDPConsultaBensDepreciados", "1", "31/12/2025", "01/01/2025",
         "A data inicial deve ser menor que a data final!"},
        {"TVexaDPConsultaAglutinacao", "1", "31/12/2025", "01/01/2025", "A data inicial deve ser menor que a final."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.Classe) + " " + c.Inicio);
        const auto r = ExecutarPorNome(QLatin1String(c.Classe),
                                       {{QStringLiteral("pCodigoEmpresa"), QLatin1String(c.Empresa)},
                                        {QStringLiteral("pDataInicial"), QLatin1String(c.Inicio)},
                                        {QStringLiteral("pDataFinal"), QLatin1String(c.Fim)}});
        const QString texto = r.Erro + r.Mensagens;
        if (!c.Mensagem) {
            EXPECT_EQ(r.Status, 0) << texto.toStdString();
            // The sale of 10/06/2025, once per purchase document.
            EXPECT_EQ(qobject_cast<TnDMPowerParamGrid *>(r.Dm.get())->nClientDataSet->RecordCount(), 2);
            continue;
        }
        EXPECT_NE(r.Status, 0);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.Mensagem))) << texto.toStdString();
    }
}

// Each book with the first configuration's value (outside the fiscal book each
// allocation line with its share of it, so that the lines add up to the total),
// a group with its detail filter, a period without incorporations (the total
// line alone).
TEST_F(ConsultasPeriodo, AquisicoesPorLivroEGrupo)
{
    const struct {
        const char *Esperado;
        TParametros Parametros;
    } casos[] = {
        {"aquisicoes-fiscal", Periodo("01/01/2025", "31/12/2025", {{"pTipoDepreciacao", "0"}})},
        {"aquisicoes-societario", Periodo("01/01/2025", "31/12/2025", {{"pTipoDepreciacao", "1"}})},
        {"aquisicoes-grupo",
         Periodo("01/01/2025", "31/12/2025", {{"pGrupo", "1"}, {"pFiltroGrupo", "1=A;2=O'Brien"}})},
        {"aquisicoes-sem-movimento", Periodo("01/01/2023", "31/12/2023")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Esperado);
        ConferirExecucao(QStringLiteral("esperado/") + QLatin1String(c.Esperado),
                         QStringLiteral("TVexaDPConsultaAquisicaoPeriodo"), c.Parametros,
                         {QStringLiteral("nClientDataSet")});
    }
}

// The list of each book by its end date, the branch and account of the last
// charge; a company text that is not a code selects nothing.
TEST_F(ConsultasPeriodo, TotalmenteDepreciadosPorLivro)
{
    TVexaServicos::RegerarEncargos(6, QDate());
    using Lista = std::vector<TBemTotalmenteDepreciado> (*)(const QDate &, const QDate &, const QString &,
                                                           const QString &, const QString &);
    const struct {
        const char *Livro;
        Lista Servico;
        int Ano;
        const char *Empresa, *Estab;
        QList<qint64> Bens;
        QDate Fim;
    } casos[] = {
        {"fiscal", &TVexaServicos::ListaBensTotalmenteDepreciadosFiscal, 2025, "1", "", {6}, D(31, 12, 2025)},
        {"fiscal", &TVexaServicos::ListaBensTotalmenteDepreciadosFiscal, 2024, "1", "", {}, {}},
        {"fiscal", &TVexaServicos::ListaBensTotalmenteDepreciadosFiscal, 2025, "1", "2", {}, {}},
        {"societario", &TVexaServicos::ListaBensTotalmenteDepreciadosSocietario, 2024, "1..2", "1", {6},
         D(31, 12, 2024)},
        {"societario", &TVexaServicos::ListaBensTotalmenteDepreciadosSocietario, 2025, "1", "", {}, {}},
        {"justo", &TVexaServicos::ListaBensTotalmenteDepreciadosJusto, 2024, "1", "", {}, {}},
        {"empresa", &TVexaServicos::ListaBensTotalmenteDepreciadosFiscal, 2025, "x", "", {}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.Livro) + " " + std::to_string(c.Ano) + " " + c.Empresa);
        const auto lista = c.Servico(QDate(c.Ano, 1, 1), QDate(c.Ano, 12, 31), QLatin1String(c.Empresa),
                                     QLatin1String(c.Estab), QString());
        QList<qint64> bens;
        for (const TBemTotalmenteDepreciado &b : lista) {
            bens << b.CodigoBem;
            EXPECT_EQ(b.DataFinal, c.Fim);
            EXPECT_EQ(b.CodigoEstab, 1);
            EXPECT_EQ(b.ContaCtb, 100);
            EXPECT_EQ(b.DescrConta, QStringLiteral("Máquinas"));
            EXPECT_DOUBLE_EQ(b.Valor, 1200.0);
        }
        EXPECT_EQ(bens, c.Bens);
    }
    ConferirExecucao(QStringLiteral("esperado/bens-depreciados"), QStringLiteral("TVexaDPConsultaBensDepreciados"),
                     Periodo("01/01/2024", "31/12/2025", {{"pFormaDepreciacao", "2"}}),
                     {QStringLiteral("cdsDados")});
}

// The merged asset with its own purchase document, its sources of the company
// only, each under the merged asset; none in a period without merges.
TEST_F(ConsultasPeriodo, BensAglutinadosComSuasOrigens)
{
    ConferirExecucao(QStringLiteral("esperado/aglutinados"), QStringLiteral("TVexaDPConsultaAglutinacao"),
                     Periodo("01/01/2025", "31/12/2025"),
                     {QStringLiteral("cdsBemAglutinado"), QStringLiteral("cdsItensBemAglutinado")});
    // Every source loaded, without the link to the merged asset shown.
    const auto r = ExecutarPorNome(QStringLiteral("TVexaDPConsultaAglutinacao"), Periodo("01/01/2025", "31/12/2025"));
    ASSERT_EQ(r.Status, 0) << QString(r.Erro + r.Mensagens).toStdString();
    TnClientDataSet *itens = qobject_cast<TVexaDPConsultaAglutinacao *>(r.Dm.get())->cdsItensBemAglutinado();
    itens->SetMasterSource(nullptr, QString());
    QList<qint64> origens;
    for (itens->First(); !itens->Eof(); itens->Next())
        origens << itens->FieldByName(QStringLiteral("CODIGOBEM"))->AsLargeInt();
    EXPECT_EQ(origens, (QList<qint64>{3, 4}));

    Respostas respostas;
    respostas.Esperar(QStringLiteral("Nenhum bem foi aglutinado no período selecionado."), 0);
    ConferirExecucao(QStringLiteral("esperado/aglutinados-sem-movimento"), QStringLiteral("TVexaDPConsultaAglutinacao"),
                     Periodo("01/01/2024", "31/12/2024"), {QStringLiteral("cdsBemAglutinado")});
}

TEST(MontarHavingGrupo, ParesCodigoValor)
{
    const struct {
        const char *Filtro, *Esperado;
    } casos[] = {
        {"1=A;2=B",
         " having (select count(*) from PATBEMGRUPODETALHE D where D.CODIGOBEM = B.CODIGOBEM and "
         "((D.CODIGODETALHE = 1 and D.VALOR = 'A') or (D.CODIGODETALHE = 2 and D.VALOR = 'B'))) = 2"},
        {" 3 = O'Brien ; ",
         " having (select count(*) from PATBEMGRUPODETALHE D where D.CODIGOBEM = B.CODIGOBEM and "
         "((D.CODIGODETALHE = 3 and D.VALOR = 'O''Brien'))) = 1"},
        {"x=1", ""},
        {"1=A;sem igual", ""},
        {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Vexasfuncoes_u::MontarHavingGrupo(QString::fromUtf8(c.Filtro), QStringLiteral("B.CODIGOBEM")),
                  QString::fromUtf8(c.Esperado))
            << c.Filtro;
}

class ConsultasPeriodoDemo : public TesteEsquemaDemo
{
};

// The demo's 3D printer ends both books on 30/06/2025.
TEST_F(ConsultasPeriodoDemo, ImpressoraTotalmenteDepreciadaEm2025)
{
    TVexaServicos::RegerarEncargos(33, QDate());
    for (const char *forma : {"1", "2"})
        for (int ano : {2024, 2025}) {
            SCOPED_TRACE(std::string(forma) + " " + std::to_string(ano));
            const auto r = ExecutarPorNome(QStringLiteral("TVexaDPConsultaBensDepreciados"),
                                           {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                                            {QStringLiteral("pFormaDepreciacao"), QLatin1String(forma)},
                                            {QStringLiteral("pDataInicial"), QStringLiteral("01/01/%1").arg(ano)},
                                            {QStringLiteral("pDataFinal"), QStringLiteral("31/12/%1").arg(ano)}});
            ASSERT_EQ(r.Status, 0) << QString(r.Erro + r.Mensagens).toStdString();
            TnClientDataSet *ds = qobject_cast<TnDMPowerParamGrid *>(r.Dm.get())->nClientDataSet;
            QList<std::tuple<qint64, QDate, double>> linhas;
            for (ds->First(); !ds->Eof(); ds->Next())
                linhas << std::tuple{ds->FieldByName(QStringLiteral("CodigoBem"))->AsLargeInt(),
                                     ds->FieldByName(QStringLiteral("DataOcorrencia"))->AsDateTime().date(),
                                     ds->FieldByName(QStringLiteral("Valor"))->AsFloat()};
            const QList<std::tuple<qint64, QDate, double>> esperadas =
                ano == 2025 ? QList<std::tuple<qint64, QDate, double>>{{33, D(30, 6, 2025), 14500.0}, {0, QDate(), 14500.0}}
                            : QList<std::tuple<qint64, QDate, double>>{{0, QDate(), 0.0}};
            EXPECT_EQ(linhas, esperadas);
        }
}

} // namespace
