// The item data audit run by name on the demo database: the demo's own audit
// as an expected file, the value and period cases on a company of their own,
// the kinds a company's settings leave out, the panel's refusals and the item
// register opened from a row.

#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnField.h"
#include "VexaDPAuditoriaPat_U.h"
#include "VexaTestBens.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestProcessosDemo.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace
{

const QString Auditoria = QStringLiteral("TVexaDPAuditoriaPat");

class AuditoriaItens : public TesteProcessosDemo
{
protected:
    AuditoriaItens() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}

    static TParametros Parametros(int empresa, const char *auditoria = "1", const char *inicio = "01/01/2026",
                                  const char *fim = "31/12/2026")
    {
        return {{QStringLiteral("pAuditoria"), QLatin1String(auditoria)},
                {QStringLiteral("pCodigoEmpresa"), QString::number(empresa)},
                {QStringLiteral("pCodigoEstab"), QStringLiteral("1")},
                {QStringLiteral("pDataInicial"), QLatin1String(inicio)},
                {QStringLiteral("pDataFinal"), QLatin1String(fim)}};
    }

    // The grid of a run: the message of each row, title rows by their title,
    // and the two amounts of the value rows.
    static QString Grade(const Nprocesso::TExecucaoPorNome &r)
    {
        auto *dp = qobject_cast<TnDMPowerParamGrid *>(r.Dm.get());
        QStringList linhas;
        TnClientDataSet *ds = dp->nClientDataSet;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QString linha = ds->FieldByName(QStringLiteral("MsgAuditoria"))->DisplayText();
            if (!ds->FieldByName(QStringLiteral("Valor1"))->IsNull())
                linha += QStringLiteral(" [%1|%2]").arg(Texto(ds->FieldByName(QStringLiteral("Valor1"))->Value()),
                                                        Texto(ds->FieldByName(QStringLiteral("Valor2"))->Value()));
            linhas << linha;
        }
        return linhas.join(QLatin1Char('\n'));
    }

    // An item of the company's head office with its allocation rows in one table
    // (date, value) and its write-offs (values written off).
    static void Item(int empresa, qint64 codigo, const QDate &data, double valor, const char *tabela,
                     const QList<QPair<QDate, double>> &alocacoes, const QList<double> &baixas = {})
    {
        TItemTeste(codigo, {{"CODIGOEMPRESA", empresa}})
            .Alocacao(codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"NUMEROITEM", codigo}, {"DATALCTOPAT", data},
                               {"QUANTIDADE", 1}, {"VALORPATRIMONIO", valor}});
        const QString dimensao = QLatin1String(tabela) == QLatin1String("PATRIMONIOOBJCCUSTO")
                                     ? QStringLiteral("CODIGOCENTROCUSTO")
                                     : QStringLiteral("CODIGOLOCALFISICO");
        int dimensaoCodigo = 0;
        for (const auto &[dia, parte] : alocacoes)
            Inserir(QLatin1String(tabela), {{"CODIGOEMPRESA", empresa}, {"CODIGOPATRIMONIOOBJCTB", codigo},
                                            {dimensao, ++dimensaoCodigo}, {"DATALCTOPAT", dia}, {"QUANTIDADE", 1},
                                            {"VALORPATRIMONIO", parte}});
        int seq = 0;
        for (double baixa : baixas)
            Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", empresa}, {"CODIGOESTAB", 1},
                                           {"CODIGOPATRIMONIOOBJCTB", codigo}, {"CONTACTB", 201}, {"SEQ", ++seq},
                                           {"TIPOBAIXA", 2}, {"DATABAIXA", D(10, 6, 2026)}, {"QUANTIDADE", 1},
                                           {"VALORPATRIMONIO", valor}, {"VALORBAIXA", baixa}, {"BAIXA", 2}});
    }
};

} // namespace

TEST_F(AuditoriaItens, DemonstracaoListaOItemSemLocal)
{
    ConferirExecucao(QStringLiteral("esperado/auditoria-itens"), Auditoria, Parametros(1), {"nClientDataSet"});
}

// One company per setting: the kinds of the other setting write nothing, not
// even a title; each case's items lie in the allocation table its setting uses.
TEST_F(AuditoriaItens, TiposPelaConfiguracaoDaEmpresa)
{
    struct TCaso {
        int Empresa;
        const char *CentroCusto, *LocalFisico, *Tabela, *Rotulo;
    };
    const TCaso casos[] = {
        {7, "1", "0", "PATRIMONIOOBJCCUSTO", "Centro de Custo"},
        {8, "0", "1", "PATRIMONIOOBJLFISICO", "Local Físico"},
    };
    for (const TCaso &c : casos) {
        Inserir("EMPRESA", {{"CODIGOEMPRESA", c.Empresa}, {"NOMEEMPRESA", "Auditada"}});
        Inserir("ESTAB", {{"CODIGOEMPRESA", c.Empresa}, {"CODIGOESTAB", 1}, {"NOMEESTAB", "Matriz"}});
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", c.Empresa}, {"DATAINICIALEXERC", D(1, 1, 2026)},
                                  {"DATAFINALEXERC", D(31, 12, 2026)}, {"UTILCENTROCUSTO", c.CentroCusto},
                                  {"UTILLOCALFISICO", c.LocalFisico}});
        // 1,000.00 against a current 600.00 + 300.00 (an older full row does not count).
        Item(c.Empresa, 1, D(5, 1, 2025), 1000, c.Tabela, {{D(5, 1, 2025), 1000}, {D(1, 3, 2025), 600}, {D(1, 3, 2025), 300}});
        // 100.00 written off against 900.00: returned by the query, no row.
        Item(c.Empresa, 2, D(5, 1, 2025), 1000, c.Tabela, {{D(5, 1, 2025), 900}}, {100});
        // Equal to its allocation although written off: not returned.
        Item(c.Empresa, 3, D(5, 1, 2025), 1000, c.Tabela, {{D(5, 1, 2025), 1000}}, {250});
        // Registered in 2026, its only row dated in 2025: without allocation in the period.
        Item(c.Empresa, 4, D(2, 2, 2026), 500, c.Tabela, {{D(31, 12, 2025), 500}});
        // Without any row: listed by the period audit, left out by the value audit.
        Item(c.Empresa, 5, D(3, 2, 2026), 700, c.Tabela, {});
        const QString rotulo = QString::fromUtf8(c.Rotulo);
        const auto r = ExecutarPorNome(Auditoria, Parametros(c.Empresa));
        ASSERT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
        EXPECT_EQ(Grade(r).toStdString(),
                  QStringLiteral("     Itens sem %1\n"
                                 "Item não possui nenhum %1 vinculado! Conta: 201,  Item/Adição: 4/0\n"
                                 "Item não possui nenhum %1 vinculado! Conta: 201,  Item/Adição: 5/0\n"
                                 "     Valores Conta Contábil X %1 diferentes\n"
                                 "Item possui diferenças entre o valor de Conta Contábil (1.000,00) e %1 (900,00)! "
                                 "Conta: 201,  Item/Adição: 1/0 [1000|900]")
                      .arg(rotulo)
                      .toStdString());
        // The value audits ignore the period; the period audit finds nothing in 2024.
        EXPECT_EQ(Grade(ExecutarPorNome(Auditoria, Parametros(c.Empresa, "1", "01/01/2024", "31/12/2024"))).count('\n'),
                  1);
        // One kind alone; a kind the company does not use writes nothing.
        EXPECT_TRUE(Grade(ExecutarPorNome(Auditoria, Parametros(c.Empresa, c.Empresa == 7 ? "3" : "2"))).isEmpty());
    }
}

TEST_F(AuditoriaItens, PainelRecusaDatasEEmpresaInvalidas)
{
    const auto erro = [&](const TParametros &p) {
        const auto r = ExecutarPorNome(Auditoria, p);
        return QString(QString::number(r.Status) + QLatin1Char(' ') + r.Erro + r.Mensagens).trimmed().toStdString();
    };
    EXPECT_EQ(erro(Parametros(1, "1", "01/02/2026", "31/01/2026")),
              "1 Erro: Data Final não pode ser menor que a Data Inicial.");
    TParametros p = Parametros(1);
    p[4].second = QStringLiteral("31/13/2026");
    EXPECT_EQ(erro(p), "2 Valor inválido para Data Final. Formato esperado: dd/mm/aaaa.");
}

// From an item row the register opens on that item alone; a title row opens nothing.
TEST_F(AuditoriaItens, AbreOCadastroDoItemDaLinha)
{
    const auto r = ExecutarPorNome(Auditoria, Parametros(1, "3"));
    auto *dp = qobject_cast<TVexaDPAuditoriaPat *>(r.Dm.get());
    ASSERT_TRUE(dp);
    TnClientDataSet *ds = dp->nClientDataSet;
    ASSERT_FALSE(ds->IsEmpty());
    ds->First();
    {
        Respostas nada;
        dp->nDBGrid.OnDblClick();
    }
    ASSERT_TRUE(ds->Locate(QStringLiteral("CodigoPat"), 46.0));
    for (int vez = 0; vez < 2; ++vez) {
        Respostas r;
        QString itens;
        r.EsperarModal(QStringLiteral("TVexaDMPatrimonioObjCtb"), [&](const TnPedidoModal &p) {
            auto *item = qobject_cast<TnDMClientDataSet *>(p.Modelo);
            TnClientDataSet *cds = item->nClientDataSet();
            for (cds->First(); !cds->Eof(); cds->Next())
                itens += cds->FieldByName(QStringLiteral("CODIGOPATRIMONIOOBJCTB"))->AsString() + QLatin1Char(';');
            return int(mrCancel);
        });
        if (vez == 0)
            dp->nDBGrid.OnDblClick();
        else
            EXPECT_TRUE(dp->nDBGrid.AoTeclar(Qt::Key_Return, Qt::ControlModifier));
        EXPECT_EQ(itens, QStringLiteral("46;"));
    }
}
