// Values given by name (as to vexa-job) that a process does not declare are
// refused on their own parameter before anything is read or written: a combo's
// or check list's code outside its list, a branch the company does not have, a
// quantity below one, a code its lookup no longer offers.

#include "Nmodos.h"
#include "Nprocesso.h"
#include "Nutildb.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestProcessosDemo.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class CodigosParametros : public TesteProcessosDemo {
protected:
    CodigosParametros() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}

    // What a run could have changed: entries, posted months, write-offs and movements.
    static QString Estado()
    {
        return Linhas("select count(*) from LCTOCTB") + "|" + Linhas("select count(*) from PATPERIODOCONTABILIZADO")
               + "|" + Linhas("select count(*) from PATBEMCONTACONTABIL") + "|"
               + Linhas("select count(*) from PATENCCONTACONTABIL");
    }
};

} // namespace

TEST_F(CodigosParametros, ValorForaDoDeclaradoRecusadoNoParametro)
{
    const TParametros contabilizar = {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/2026"}, {"pDataFinal", "01/2026"},
                                      {"pTipoContabilizar", "0"}, {"pTipoLancamento", "LN;LF;LS"}, {"pOrigem", "0"}};
    const QString lancamentos = QStringLiteral(": \"%1\". Informe códigos separados por \";\" dentre: LN, LF, LS.");
    struct Caso {
        const char *Classe;
        TParametros Base;
        QPair<QString, QString> Valor;
        QString Mensagem;
        int Status = 1;
    };
    const Caso casos[] = {
        {"TVexaDPContabilizarBem", contabilizar, {"pTipoLancamento", "LN,LF,LS"},
         "Valor inválido para o parâmetro pTipoLancamento" + lancamentos.arg("LN,LF,LS")},
        {"TVexaDPContabilizarBem", contabilizar, {"pTipoLancamento", "XX"},
         "Valor inválido para o parâmetro pTipoLancamento" + lancamentos.arg("XX")},
        {"TVexaDPContabilizarBem", contabilizar, {"pTipoLancamento", ";;"},
         "Valor inválido para o parâmetro pTipoLancamento" + lancamentos.arg(";;")},
        {"TVexaDPContabilizarBem", contabilizar, {"pTipoLancamento", "LN;"},
         "Valor inválido para o parâmetro pTipoLancamento" + lancamentos.arg("LN;")},
        {"TVexaDPContabilizarBem", contabilizar, {"pTipoContabilizar", "abc"},
         "Valor inválido para o parâmetro pTipoContabilizar: \"abc\". Valores aceitos: 0, 1, 2."},
        // A branch that does not exist is refused before the run, naming it.
        {"TVexaDPContabilizarBem", contabilizar, {"pCodigoEstab", "99"},
         "O parâmetro \"Filial\" não indica um estabelecimento cadastrado: 99", 2},
        {"TVexaTransfBaixaBemVandra", {{"pCodigoEmpresa", "1"}}, {"pTipoRequisicao", "3"},
         "Valor inválido para o parâmetro pTipoRequisicao: \"3\". Informe códigos separados por \";\" dentre: 2, 1."},
        {"TVexaDPBaixarPatBem",
         {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "10"}, {"pDataBaixa", "20/12/2025"}, {"pTipoBaixa", "2"},
          {"pSumaria", "Perda"}},
         {"pBaixa", "total"}, "Valor inválido para o parâmetro pBaixa: \"total\". Valores aceitos: 1, 2."},
        {"TVexaDPBaixarPatBem",
         {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "10"}, {"pDataBaixa", "20/12/2025"}, {"pTipoBaixa", "2"},
          {"pSumaria", "Perda"}, {"pBaixa", "2"}},
         {"pQuantidade", "-1"}, "A quantidade da baixa deve ser maior que zero."},
    };
    const QString antes = Estado();
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.Classe) + " " + c.Valor.first.toStdString() + "=" + c.Valor.second.toStdString());
        const auto r = ExecutarPorNome(QString::fromLatin1(c.Classe), c.Base + TParametros{c.Valor});
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_TRUE(r.Mensagens.contains(c.Mensagem) || r.Erro.contains(c.Mensagem)) << r.Erro.toStdString() << r.Mensagens.toStdString();
        EXPECT_EQ(Estado(), antes);
    }
    // Declared codes run: one of the check list's alone.
    const auto r = ExecutarPorNome(QStringLiteral("TVexaDPContabilizarBem"),
                                   contabilizar + TParametros{{"pTipoLancamento", " LN "}});
    EXPECT_EQ(r.Status, 0) << r.Mensagens.toStdString();
}

// A code its lookup offers runs; once its row leaves the lookup (deleted, or
// no longer kept by the lookup's filter), the next run on the same connection
// refuses it, naming it, before anything is written (runs as the job
// executor's).
TEST_F(CodigosParametros, CodigoQueSaiDoLookupRecusadoNaExecucaoSeguinte)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    Nutildb::ExecutarSQLDireto(QStringLiteral(
        "insert into CENTROCUSTO (CODIGOEMPRESA, CODIGOCENTROCUSTO, CLASSIFCENTROCUSTO, DESCRCENTROCUSTO, "
        "TIPOCENTROCUSTO) values (1, 14, '1.04', 'Jurídico', 2), (1, 15, '1.05', 'Compras', 2)"));
    const auto centro = [](const char *item, const char *codigo) {
        return TParametros{{"pCodigoEmpresa", "1"},      {"pTipoTransf", "1"},
                           {"pCodigoPatrimonioObjCtb", item}, {"pDataTransf", "28/02/2026"},
                           {"pCodigoCentroCusto", codigo}};
    };
    const QString cst = QStringLiteral("O parâmetro \"Valor Novo\" não indica um código válido de CST PIS/COFINS: ");
    const struct {
        const char *Classe;
        TParametros Parametros;
        const char *Mudanca;
        QString Recusa;
    } casos[] = {
        {"TVexaDPTransfPatObjCCusto", centro("1", "14"), "delete from CENTROCUSTO where CODIGOCENTROCUSTO = 14",
         "O parâmetro \"Centro de Custo\" não indica um código válido de Centro de Custo: 14"},
        // Made synthetic: still registered, no longer offered by the lookup's filter.
        {"TVexaDPTransfPatObjCCusto", centro("4", "15"),
         "update CENTROCUSTO set TIPOCENTROCUSTO = 1 where CODIGOCENTROCUSTO = 15",
         "O parâmetro \"Centro de Custo\" não indica um código válido de Centro de Custo: 15"},
        // A lookup without a filter: its key alone is sought.
        {"TVexaDPAlterarCstPisCofins",
         {{"pCodigoEmpresa", "1"}, {"pPeriodoInicial", "01/2025"}, {"pPeriodoFinal", "12/2025"}, {"pAlterar", "3"},
          {"pCstAtual", "50"}, {"pCstNova", "53"}},
         "delete from CSTPISCOFINSENT where CODIGOCST = 53", cst + "53"},
    };
    const QString estado = QStringLiteral(
        "select (select count(*) from PATRIMONIOOBJCCUSTO), (select count(*) from PATCREDITODACON where "
        "CDSITUATRIBUTPIS = 53 or CDSITUATRIBUTCOFINS = 53)");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Mudanca);
        const auto aceito = ExecutarPorNome(QString::fromLatin1(c.Classe), c.Parametros);
        ASSERT_EQ(aceito.Status, 0) << aceito.Erro.toStdString() << aceito.Mensagens.toStdString();
        Nutildb::ExecutarSQLDireto(QString::fromLatin1(c.Mudanca));
        const QString antes = Linhas(estado);
        const auto recusado = ExecutarPorNome(QString::fromLatin1(c.Classe), c.Parametros);
        EXPECT_EQ(recusado.Status, 2);
        EXPECT_EQ(recusado.Erro.toStdString(), c.Recusa.toStdString()) << recusado.Mensagens.toStdString();
        EXPECT_EQ(Linhas(estado), antes);
    }
}
