// The depreciation comparison: the list service per book, the result's value
// columns by depreciation form, the residuals and differences, a second run
// that only changes what is shown, and a failure turned into one message.

#include "Nprocesso.h"
#include "Nutildb.h"
#include "TVexaServicosEncargo.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaComparativoDepreciacaoDataSetDados_U.h"
#include "VexaComparativoDepreciacaoFactory_U.h"
#include "VexaDPComparativoDepreciacoes_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"

#include <gtest/gtest.h>
#include <map>

namespace
{

using namespace VexaTest;

// The value columns shown, in field order.
QString Visiveis(TnClientDataSet *ds)
{
    QStringList r;
    for (int i = 9; i < ds->FieldCount(); ++i)
        if (ds->Fields(i)->Visible)
            r << ds->Fields(i)->FieldName();
    return r.join(QLatin1Char(','));
}

class Comparativo : public TesteEsquema
{
protected:
    // Company 1 in 2025; each asset of value 1200 acquired 01/2025 in branch 1, account 202:
    //   1: fiscal book only (method 1), charges Jan-Mar 10 each, April outside the period;
    //   2: fiscal and corporate (method 2, value 1000, residual 100), corporate charges 15 a month;
    //   3: fiscal and fair value (method 2, kind 2, fair value 900), fair-value charges 20 a month;
    //   4: an opening balance of 300 in the fiscal book (type 6) besides March's charge;
    //   5: another company's asset;
    //   6: three units of 400, fiscal and corporate (value 1000, residual 100), one
    //      unit sold in February with 5 and 10 of its charges written off.
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Empresa"}, {2, "Outra"}});
        std::map<qint64, TBemTeste> bens;
        const auto bem = [&bens](qint64 codigo, int quantidade) -> const TBemTeste & {
            return bens
                .emplace(codigo, TBemTeste(codigo, {{"CODIGOEMPRESA", codigo == 5 ? 2 : 1}, {"NUMEROBEM", 100 + codigo},
                                                    {"ADICAO", 0}, {"VALOR", 1200.0}, {"DATAAQUISICAO", D(1, 1, 2025)},
                                                    {"DATAINCORPORACAO", D(1, 1, 2025)}, {"QUANTIDADE", quantidade},
                                                    {"DESCRISAO", QStringLiteral("Bem %1").arg(codigo)}}))
                .first->second.Alocacao(codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 202}, {"QUANTIDADE", quantidade},
                                                 {"VALOR", 1200.0}});
        };
        for (int codigo = 1; codigo <= 5; ++codigo)
            Configuracao(bem(codigo, 1), 10 * codigo, 1, 1, NuloReal, NuloReal);
        Configuracao(bens.at(2), 21, 2, 1, 1000.0, 100.0);
        Configuracao(bens.at(3), 31, 2, 2, 900.0, NuloReal);
        for (int mes = 1; mes <= 4; ++mes) {
            Encargo(bens.at(1), 100 + mes, 1, 1, 1, mes, 10.0);
            Encargo(bens.at(2), 200 + mes, 2, 1, 1, mes, 15.0);
            Encargo(bens.at(3), 300 + mes, 2, 2, 1, mes, 20.0);
        }
        Encargo(bens.at(4), 401, 1, 1, 6, 1, 300.0);
        Encargo(bens.at(4), 402, 1, 1, 1, 3, 10.0);
        Encargo(bens.at(5), 501, 1, 1, 1, 1, 10.0);
        const TBemTeste &seis = bem(6, 3);
        Inserir("PATBAIXABEMCONTACONTABIL", {{"CODIGOBAIXABEMCONTACONTABIL", 1}, {"CODIGOBEMCONTACONTABIL", 6},
                                             {"DATABAIXA", D(15, 2, 2025)}, {"QUANTIDADE", 1}, {"VALOR", 400.0},
                                             {"TIPOBAIXA", 3}, {"CODIGOCONTROLEBAIXA", 1}});
        Configuracao(seis, 60, 1, 1, NuloReal, NuloReal);
        Configuracao(seis, 61, 2, 1, 1000.0, 100.0);
        for (int mes = 1; mes <= 3; ++mes) {
            Encargo(seis, 600 + mes, 1, 1, 1, mes, 10.0);
            Encargo(seis, 610 + mes, 2, 1, 1, mes, 15.0);
        }
        Encargo(seis, 621, 1, 1, 3, 2, 5.0);
        Encargo(seis, 622, 2, 1, 3, 2, 10.0);
    }
    static void Configuracao(const TBemTeste &bem, qint64 codigo, int metodo, int tipo, const QVariant &valorSoc,
                             const QVariant &residual)
    {
        bem.Livro(codigo, {{"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", tipo}, {"VALORSOCIETARIO", valorSoc},
                           {"VALORRESIDUAL", residual}, {"PERCENTUALENCARGO", 10.0}});
    }
    static void Encargo(const TBemTeste &bem, qint64 codigo, int metodo, int tipoCfg, int tipo, int mes, double valor)
    {
        bem.Encargo(codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 202}, {"DATAINICIAL", D(1, mes, 2025)},
                             {"DATAFINAL", QDate(2025, mes, 1).addMonths(1).addDays(-1)}, {"VALOR", valor},
                             {"TIPOENCARGO", tipo}, {"TIPODEPRECIACAO", metodo}, {"TIPOCONFIGURACAO", tipoCfg}});
    }
    static QString Listar(const QString &empresa, const QString &estab = {}, const QString &numero = {})
    {
        TnClientDataSet *ds = TVexaServicosEncargo::ListarEncargoComparativoDepreciacao(
            empresa, estab, QString(), D(1, 1, 2025), D(1, 3, 2025), numero);
        const QString texto = TextoDataSet(ds);
        Nutildb::DestruirSQL(ds);
        return texto;
    }
    static void Rodar(TVexaDPComparativoDepreciacoes &p, const char *forma, const char *ano = "2025")
    {
        for (const auto &[alias, valor] :
             TParametros{{"pCodigoEmpresa", "1"},
                         {"pPeriodoInicial", QStringLiteral("01/") + QLatin1String(ano)},
                         {"pPeriodoFinal", QStringLiteral("03/") + QLatin1String(ano)},
                         {"pFormaDepreciacao", QString::fromLatin1(forma)}})
            p.Param(alias)->SetAsString(valor);
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(p));
    }
};

} // namespace

// Each book from its own charges up to the end of the period (April left out),
// the opening balance counted, another company's asset left out; the corporate
// value with its residual value; the assets posted the normal way without a
// corporate configuration (1, 3, 4) with their fiscal figures in that book; a
// partial sale takes its value off each book (outside the fiscal book by the
// same share) and its written-off charges off the charges; a company text that
// is not a code selects nothing.
TEST_F(Comparativo, ServicoPorLivro)
{
    EXPECT_EQ(Listar(QStringLiteral("1")).toStdString(),
              "CODIGOBEM|CODIGOESTAB|DESCRICAO|NUMEROBEM|ADICAO|DATAAQUISICAO|VALOR|VALORSOCIETARIO|VALORJUSTO|"
              "CONTACTB|ENCARGOFISCAL|ENCARGOSOCIETARIO|ENCARGOJUSTO\n"
              "1|1|Bem 1|101|0|2025-01-01|1200|1200|null|202|30|30|0\n"
              "2|1|Bem 2|102|0|2025-01-01|1200|1000|null|202|0|45|0\n"
              "3|1|Bem 3|103|0|2025-01-01|1200|1200|900|202|0|0|60\n"
              "4|1|Bem 4|104|0|2025-01-01|1200|1200|null|202|310|310|0\n"
              "6|1|Bem 6|106|0|2025-01-01|800|666.67|null|202|25|35|0\n");
    EXPECT_EQ(Listar(QStringLiteral("x")).count(QLatin1Char('\n')), 1);
    EXPECT_EQ(Listar(QStringLiteral("1"), QStringLiteral("2")).count(QLatin1Char('\n')), 1);
    EXPECT_EQ(Listar(QStringLiteral("1"), {}, QStringLiteral("102..103")).count(QLatin1Char('\n')), 3);
}

// The account an asset is listed under when a transfer moved it from account
// 202 to 203 around the period (January to March): where it stood at the end of
// the period's last day, so also after a transfer on that day; not after one
// of the next day.
TEST_F(Comparativo, ContaNoFimDoPeriodo)
{
    const std::pair<QDate, const char *> casos[] = {
        {D(31, 12, 2024), "203"}, {D(15, 2, 2025), "203"}, {D(31, 3, 2025), "203"}, {D(1, 4, 2025), "202"}};
    for (const auto &[transferencia, conta] : casos) {
        SCOPED_TRACE(transferencia.toString(Qt::ISODate).toStdString());
        Sql(QStringLiteral("delete from PATBEMCONTACONTABIL where CODIGOBEMCONTACONTABIL = 71"));
        Sql(QStringLiteral("update PATBEMCONTACONTABIL set DATAINICIAL = :I, DATAFINAL = :F where "
                           "CODIGOBEMCONTACONTABIL = 1"),
            {D(1, 1, 2024), transferencia});
        Inserir("PATBEMCONTACONTABIL", {{"CODIGOBEMCONTACONTABIL", 71}, {"CODIGOORIGEM", 1}, {"CODIGOEMPRESA", 1},
                                        {"CODIGOBEM", 1}, {"CODIGOESTAB", 1}, {"CONTACTB", 203},
                                        {"DATAINICIAL", transferencia.addDays(1)}, {"QUANTIDADE", 1}, {"VALOR", 1200.0}});
        TnClientDataSet *ds = TVexaServicosEncargo::ListarEncargoComparativoDepreciacao(
            QStringLiteral("1"), {}, QString(), D(1, 1, 2025), D(1, 3, 2025), QStringLiteral("101"));
        ASSERT_EQ(ds->RecordCount(), 1);
        EXPECT_EQ(ds->FieldByName(QStringLiteral("CONTACTB"))->AsString().toStdString(), conta);
        Nutildb::DestruirSQL(ds);
    }
}

// The value columns by form: all twelve, the residuals and differences, none
// beyond the listed forms.
TEST_F(Comparativo, ColunasPorForma)
{
    const std::pair<int, const char *> casos[] = {
        {0, "FiscalValor,FiscalDepreciacao,FiscalResidual,SocietarioValor,SocietarioDepreciacao,SocietarioResidual,"
            "JustoValor,JustoDepreciacao,JustoResidual,DifResidualFiscalSocietario,DifResidualFiscalJusto,"
            "DifResidualSocietarioJusto"},
        {1, "FiscalValor,FiscalDepreciacao,FiscalResidual"},
        {4, "FiscalResidual,SocietarioResidual,JustoResidual,DifResidualFiscalSocietario,DifResidualFiscalJusto,"
            "DifResidualSocietarioJusto"},
        {7, "SocietarioValor,SocietarioDepreciacao,SocietarioResidual,JustoValor,JustoDepreciacao,JustoResidual,"
            "DifResidualSocietarioJusto"},
        {9, ""},
    };
    TnClientDataSet ds;
    for (const auto &[forma, esperado] : casos) {
        TnParametroConf p;
        p.FormaDepreciacao = TnFormaDepreciacao(forma);
        Factory()->DataSetDados(p)->ConfigurarDataSet(&ds);
        EXPECT_EQ(Visiveis(&ds).toStdString(), esperado) << forma;
    }
    EXPECT_EQ(ds.FieldCount(), 21);
}

// Residuals and differences from the books; a second run with another form
// keeps the fields and changes only which are shown.
TEST_F(Comparativo, ResiduaisEDiferencasESegundaExecucao)
{
    Selecao().SetCodigoEmpresa(1);
    TVexaDPComparativoDepreciacoes p;
    p.Criar();
    Rodar(p, "0");
    EXPECT_EQ(p.GetMsgTreeLista()->Lista().size(), 0);
    ConferirTexto(QStringLiteral("esperado/comparativo-depreciacoes/nClientDataSet.txt"), TextoDataSet(p.nClientDataSet));
    const TnField *campo = p.nClientDataSet->FieldByName(QStringLiteral("FiscalResidual"));
    Rodar(p, "4");
    EXPECT_EQ(p.nClientDataSet->FieldByName(QStringLiteral("FiscalResidual")), campo);
    EXPECT_FALSE(p.nClientDataSet->FieldByName(QStringLiteral("FiscalValor"))->Visible);
    EXPECT_EQ(p.nClientDataSet->RecordCount(), 5);
}

// An empty result is an empty grid without a message; a failure of the list
// ends as one error message, nothing raised.
TEST_F(Comparativo, FalhaViraMensagemEVazioSemMensagem)
{
    Selecao().SetCodigoEmpresa(1);
    TVexaDPComparativoDepreciacoes p;
    p.Criar();
    Rodar(p, "0", "2020");
    EXPECT_EQ(p.nClientDataSet->RecordCount(), 0);
    EXPECT_EQ(p.GetMsgTreeLista()->Lista().size(), 0);
    Sql(QStringLiteral("ALTER TABLE PATENCCONTACONTABIL RENAME TO PATENCANTIGO"));
    Rodar(p, "0");
    ASSERT_EQ(p.GetMsgTreeLista()->Lista().size(), 1);
    EXPECT_EQ(p.GetMsgTreeLista()->Lista().front().Tipo, ntMsgErro);
    EXPECT_TRUE(p.GetMsgTreeLista()->Lista().front().Texto.startsWith(
        QStringLiteral("Encontrado problema ao executar a consulta: ")));
}

// The figures are those at the end of the final period: the initial period is
// not required and only shown in its column, so a run without it, or with one
// after the final period, gives the same figures. The report's heading names
// the final month alone when no initial period is given.
TEST_F(Comparativo, PeriodoInicialSoMostrado)
{
    Selecao().SetCodigoEmpresa(1);
    QString cabecalho;
    const auto rodar = [&cabecalho](const QString &inicial, QDate &mostrado) {
        TVexaDPComparativoDepreciacoes p;
        p.Criar();
        for (const auto &[alias, valor] :
             TParametros{{"pCodigoEmpresa", "1"}, {"pPeriodoFinal", "03/2025"}, {"pFormaDepreciacao", "0"}})
            p.Param(alias)->SetAsString(valor);
        if (!inicial.isEmpty())
            p.Param(QStringLiteral("pPeriodoInicial"))->SetAsString(inicial);
        EXPECT_TRUE(Nprocesso::ExecutarProcesso(p)) << inicial.toStdString();
        EXPECT_EQ(p.GetMsgTreeLista()->Lista().size(), 0);
        cabecalho = p.CabecalhoRelatorio().Periodo;
        QStringList figuras;
        for (p.nClientDataSet->First(); !p.nClientDataSet->Eof(); p.nClientDataSet->Next())
            for (int i = 9; i < p.nClientDataSet->FieldCount(); ++i)
                figuras << p.nClientDataSet->Fields(i)->AsString();
        p.nClientDataSet->First();
        mostrado = p.nClientDataSet->FieldByName(QStringLiteral("PeriodoInicial"))->AsDate();
        return figuras.join(QLatin1Char(';'));
    };
    QDate mostrado;
    const QString noAno = rodar(QStringLiteral("01/2025"), mostrado);
    EXPECT_EQ(mostrado, D(1, 1, 2025));
    EXPECT_EQ(cabecalho, QStringLiteral("01/2025 a 03/2025"));
    EXPECT_FALSE(noAno.isEmpty());
    EXPECT_EQ(rodar(QString(), mostrado).toStdString(), noAno.toStdString());
    EXPECT_FALSE(mostrado.isValid());
    EXPECT_EQ(cabecalho, QStringLiteral("03/2025"));
    EXPECT_EQ(rodar(QStringLiteral("06/2025"), mostrado).toStdString(), noAno.toStdString());
    EXPECT_EQ(mostrado, D(1, 6, 2025));
}
