// The conversion log query: a company's log by asset number and addition, one
// branch or all, a company that is not a number refused on its parameter, and
// the old item register opened on one item.

#include "EnErro.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaDPConsultaHistoricoConversao_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <QKeySequence>
#include <gtest/gtest.h>

namespace
{

using namespace VexaTest;

// Branch, date, old item and the asset's number, addition and plate, in an order
// of their own: the list comes by number and addition.
class HistoricoConversao : public TesteEsquema
{
protected:
    // Company 1 gets branches 1 and 2 and company 2 gets branch 1, so both companies exist for the
    // log rows below.
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Um"}, {2, "Dois"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB"}, {{1, 1}, {1, 2}, {2, 1}});
        // Each row holds log code, branch, date, old item, asset code, asset number, addition and
        // plate; for example, asset 13 is number 1 with addition 1, so it sorts right after asset
        // 12, which is number 1 with addition 0.
        const QList<QVariantList> linhas = {
            {1, 2, D(1, 1, 2018), 301, 11, 3, 0, "C-3"}, {2, 1, D(1, 1, 2018), 101, 12, 1, 0, "C-1"},
            {3, 1, D(2, 1, 2018), 102, 13, 1, 1, "C-1"}, {4, 2, D(1, 1, 2018), 201, 14, 2, 0, ""},
            {5, 1, D(1, 1, 2018), 0, 15, 4, 0, "C-4"},
        };
        // Each row creates its asset first and then one log row for company 1 that points at that
        // asset and its old item.
        for (const QVariantList &l : linhas) {
            // Asset 14's empty plate is stored as a null text, not an empty string; asset 15 gets
            // old item 0, which the register tests rely on.
            TBemTeste(l[4].toLongLong(), {{"NUMEROBEM", l[5]},
                                          {"ADICAO", l[6]},
                                          {"NUMEROCHAPEIRA", l[7].toString().isEmpty() ? NuloTexto : l[7]},
                                          {"DESCRISAO", QStringLiteral("Bem %1").arg(l[4].toInt())}});
            // The branch comes from the row, so branch 2 holds log rows 1 and 4 and branch 1 holds
            // rows 2, 3 and 5.
            Inserir("PATHISTORICOCONVERSAO", {{"CODIGOHISTORICOCONVERSAO", l[0]},
                                              {"CODIGOEMPRESA", 1},
                                              {"CODIGOESTAB", l[1]},
                                              {"DATA", l[2]},
                                              {"CODIGOPATRIMONIOOBJCTB", l[3]},
                                              {"CODIGOBEM", l[4]}});
        }
        // Another company's log stays out.
        TBemTeste(16, {{"CODIGOEMPRESA", 2}, {"NUMEROBEM", 1}});
        // This row has neither date nor old item; it only has to belong to company 2.
        Inserir("PATHISTORICOCONVERSAO",
                {{"CODIGOHISTORICOCONVERSAO", 6}, {"CODIGOEMPRESA", 2}, {"CODIGOESTAB", 1}, {"CODIGOBEM", 16}});
    }
};

TEST_F(HistoricoConversao, TodasAsFiliaisOuAsEscolhidasPorNumeroEAdicao)
{
    // An empty branch and one of spaces are both checked against the same expected file, so a
    // blank branch means every branch.
    for (const char *vazio : {"", "   "})
        ConferirExecucao(QStringLiteral("esperado/historico-conversao"),
                         QStringLiteral("TVexaDPConsultaHistoricoConversao"),
                         {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                          {QStringLiteral("pCodigoEstab"), QLatin1String(vazio)}},
                         {QStringLiteral("cdsHistorico")});
    // Branch 2 alone has its own expected file.
    ConferirExecucao(QStringLiteral("esperado/historico-conversao-filial"),
                     QStringLiteral("TVexaDPConsultaHistoricoConversao"),
                     {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                      {QStringLiteral("pCodigoEstab"), QStringLiteral("2")}},
                     {QStringLiteral("cdsHistorico")});
}

TEST_F(HistoricoConversao, EntradaDoMenuComSeparadorSoNoModulo12)
{
    TVexaDPConsultaHistoricoConversao q;
    // Module 12 and module 4 are each passed as a one-element module list.
    for (int modulo : {12, 4}) {
        // A fresh list on each pass keeps module 12's action from being found on the module 4
        // pass.
        TnActionList lista;
        q.GerarPrincAction(lista, TnNotifyAction(), {modulo});
        const TnAction *a = lista.Find(QStringLiteral("actTVexaDPConsultaHistoricoConversao"));
        // The action must exist for module 12 and be absent for module 4.
        EXPECT_EQ(a != nullptr, modulo == 12);
        // The separator is checked only when the action was generated.
        if (a)
            EXPECT_TRUE(a->MenuSeparador);
    }
}

TEST_F(HistoricoConversao, EmpresaQueNaoEhNumeroEhErroDoParametro)
{
    // Only the company is given, and its value is not a number.
    const auto r = ExecutarPorNome(QStringLiteral("TVexaDPConsultaHistoricoConversao"),
                                   {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("x")}});
    EXPECT_NE(r.Status, 0);
    // The error text and the messages are joined because either of them may carry the parameter's
    // name.
    EXPECT_TRUE(QString(r.Erro + r.Mensagens).contains(QStringLiteral("Empresa"))) << QString(r.Erro + r.Mensagens).toStdString();
}

TEST_F(HistoricoConversao, CadastroAntigoDeCodigoZeroNaoAbreNada)
{
    TVexaDPConsultaHistoricoConversao q;
    q.Criar();
    q.Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(q));
    // Asset 15 is the row whose old item is 0; Locate takes the code as a double.
    ASSERT_TRUE(q.nClientDataSet->Locate(QStringLiteral("CodigoBem"), 15.0));
    // No class is asked for: without the old register this would raise.
    EXPECT_EQ(ErroDe([&] { q.AbrirCadastroAntigodoBemClick(); }), SemErro);
}

// The grid's pop-up menu offers both registers, with the tool buttons'
// shortcuts; its old-register entry on an old code 0 opens nothing.
TEST_F(HistoricoConversao, MenuDaGradeAbreOCadastroNovoEOAntigo)
{
    TVexaDPConsultaHistoricoConversao q;
    q.Criar();
    QStringList entradas;
    // Shortcuts are written in portable text so the comparison does not depend on the platform's
    // key names.
    for (const TnItemMenuGrid &i : q.nDBGrid.Menu)
        entradas << i.Name + QLatin1Char('|') + i.Caption + QLatin1Char('|')
                        + QKeySequence(i.ShortCut).toString(QKeySequence::PortableText);
    EXPECT_EQ(entradas, (QStringList{QStringLiteral("AbrirCadastrodoBem|Abrir Cadastro do Bem|Ctrl+Return"),
                                     QStringLiteral("AbrirCadastroAntigodoBem|Abrir Cadastro Antigo do Bem|Shift+Return")}));
    q.Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(q));
    ASSERT_TRUE(q.nClientDataSet->Locate(QStringLiteral("CodigoBem"), 15.0));
    // This guards the index used below; entry 1 is the old-register entry, run on asset 15's row.
    ASSERT_EQ(q.nDBGrid.Menu.size(), 2);
    EXPECT_EQ(ErroDe([&] { q.nDBGrid.Menu[1].Executar(); }), SemErro);
}

// The old register opened from two rows in turn shows the one item of each, and
// is left without a range after each, also when showing it fails.
TEST_F(HistoricoConversao, CadastroAntigoMostraSoOItemDaLinha)
{
    // These old items match the log rows of assets 12, 14 and 11, so the register has three rows
    // to filter.
    for (qint64 item : {101, 201, 301})
        Inserir("PATRIMONIOOBJCTB", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", item}, {"CODIGOESTAB", 1},
                                     {"NUMEROITEM", item}, {"QUANTIDADE", 1}, {"VALORPATRIMONIO", 100.0}});
    Selecao().SetCodigoEmpresa(1);
    // The destructor runs even when an ASSERT returns early, so the register kept under the key
    // "Consulta" and the chosen company do not outlive this test.
    struct TLimpar {
        ~TLimpar()
        {
            Nutilform::DestruirDM(QStringLiteral("TVexaDMPatrimonioObjCtb"), QStringLiteral("Consulta"));
            Selecao().LimparEmpresa();
        }
    } limpar;
    TVexaDPConsultaHistoricoConversao q;
    q.Criar();
    q.Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(q));
    // This fetches the register kept under the key "Consulta", creating it if needed, and gives
    // null when it is not a client dataset module.
    const auto antigo = [] {
        auto *dm = qobject_cast<TnDMClientDataSet *>(
            Nutilform::CriarDM(QStringLiteral("TVexaDMPatrimonioObjCtb"), QString(), QStringLiteral("Consulta")));
        return dm ? dm->nClientDataSet() : nullptr;
    };
    // This walks the register from first to last row and collects the old item codes it currently
    // shows.
    const auto itensMostrados = [&] {
        QList<qint64> itens;
        TnClientDataSet *ds = antigo();
        for (ds->First(); !ds->Eof(); ds->Next())
            itens << ds->FieldByName(QStringLiteral("CODIGOPATRIMONIOOBJCTB"))->AsLargeInt();
        return itens;
    };
    // asset of the row, the item shown, whether showing fails
    const struct {
        double Bem;
        qint64 Item;
        bool Falha;
    } casos[] = {{12.0, 101, false}, {11.0, 301, false}, {14.0, 201, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Item);
        ASSERT_TRUE(q.nClientDataSet->Locate(QStringLiteral("CodigoBem"), c.Bem));
        QList<qint64> mostrados;
        {
            // The modal handler only holds while r is in scope, so each case installs its own.
            Respostas r;
            r.EsperarModal(QStringLiteral("TVexaDMPatrimonioObjCtb"), [&](const TnPedidoModal &p) {
                // The register kept under the key, checked again below.
                EXPECT_EQ(p.Modelo, Nutilform::CriarDM(QStringLiteral("TVexaDMPatrimonioObjCtb"), QString(),
                                                       QStringLiteral("Consulta")));
                // The rows are captured while the modal is open, which is when the one-item range
                // should be in force.
                mostrados = itensMostrados();
                // Throwing from the modal stands for a failure to show the register; the click
                // must pass this error on.
                if (c.Falha)
                    throw EnErro(QStringLiteral("Falha ao mostrar"));
                return int(mrOk);
            });
            EXPECT_EQ(ErroDe([&] { q.AbrirCadastroAntigodoBemClick(); }),
                      c.Falha ? Erro(QStringLiteral("Falha ao mostrar")) : SemErro);
        }
        // While shown, the register held only the row's old item.
        EXPECT_EQ(mostrados, QList<qint64>{c.Item});
        // Afterwards all three items are visible again, after the failing case too, so the range
        // is removed on both paths.
        EXPECT_EQ(itensMostrados(), (QList<qint64>{101, 201, 301}));
    }
}

} // namespace
