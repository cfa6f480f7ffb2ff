// The split of an item over cost centres or locations: the starting rows
// reach both lists whichever comes first, the form or the rows, and Ok
// accepts only a distribution that adds up to the amounts over analytic codes.

#include "Nutilform.h"
#include "TVexaDMTransfMult.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// Company 1 gets locations 10 (type 1), 11 and 12 (type 2), and cost centres 30 (type 1) and 31
// (type 2). The cases below expect 10 and 30 to be refused as not analytic, and 11, 12 and 31 to
// be accepted.
class TransfMult : public TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Inserir("LOCALFISICO", {"CODIGOEMPRESA", "CODIGOLOCALFISICO", "TIPOLOCALFISICO", "CLASSIFLOCALFISICO",
                                "DESCRLOCALFISICO"},
                {{1, 10, 1, "1", "Fábrica"}, {1, 11, 2, "1.01", "Almoxarifado"}, {1, 12, 2, "1.02", "Expedição"}});
        Inserir("CENTROCUSTO", {"CODIGOEMPRESA", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO", "DESCRCENTROCUSTO",
                                "TIPOCENTROCUSTO"},
                {{1, 30, "3", "Produção", 1}, {1, 31, "3.01", "Usinagem", 2}});
    }
    // Each call creates a fresh data module for company 1 and keeps it in FDm, so a loop pass does
    // not see the rows of the previous pass.
    TVexaDMTransfMult *Novo()
    {
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMTransfMult"));
        auto *dm = qobject_cast<TVexaDMTransfMult *>(FDm.get());
        dm->SetCodigoEmpresa(1);
        return dm;
    }
    TnDMPtr FDm;
};

} // namespace

TEST_F(TransfMult, LinhasIniciaisNasDuasListasAntesOuDepoisDoForm)
{
    // Runs the same steps twice: once with the form created before the rows, once after them.
    for (const bool formAntes : {true, false}) {
        TVexaDMTransfMult *dm = Novo();
        if (formAntes)
            dm->CriarForm();
        dm->SetTipoLocal(TVexaDMTransfMult::Local);
        dm->AdicionarCabecalho(40, 6, 600);
        dm->AdicionarLinha(11, 4, 400);
        dm->AdicionarLinha(12, 2, 200);
        if (!formAntes)
            dm->CriarForm();
        // Both the data set and cdsOrigem must hold the two lines, the first being location 11
        // with its description looked up.
        EXPECT_EQ(dm->nClientDataSet()->RecordCount(), 2) << formAntes;
        EXPECT_EQ(dm->cdsOrigem->RecordCount(), 2) << formAntes;
        dm->cdsOrigem->First();
        EXPECT_EQ(dm->cdsOrigem->FieldByName(QStringLiteral("DESCRLOCALFISICO"))->AsString(), QStringLiteral("Almoxarifado"));
        // A location split hides the cost-centre column.
        EXPECT_FALSE(dm->nClientDataSet()->FieldByName(QStringLiteral("CODIGOCENTROCUSTO"))->Visible);
        // 4 + 2 = 6 and 400 + 200 = 600 match the header, so validation raises nothing.
        EXPECT_EQ(ErroDe([dm] { dm->ValidarDistribuicao(); }), SemErro);
    }
}

TEST_F(TransfMult, OkSoComDistribuicaoQueFecha)
{
    struct Caso {
        int Tipo;
        QList<TVexaDMTransfMult::TLinha> Linhas;
        const char *Erro;
    };
    // Each case breaks one rule against a header of 6 units worth 600. The sum case gives 300 +
    // 299.99 = 599.99 against 600.00. In the last case, 0.1 + 0.2 is not exactly 0.3 as a double,
    // yet together with 599.7 it is accepted.
    const QList<Caso> casos = {
        {TVexaDMTransfMult::Local, {}, "Informe ao menos uma linha de distribuição."},
        {TVexaDMTransfMult::Local, {{99, 6, 600}}, "O local físico 99 não existe."},
        {TVexaDMTransfMult::Local, {{10, 6, 600}}, "O local físico 10 deve ser do tipo analítico."},
        {TVexaDMTransfMult::CentroCusto, {{30, 6, 600}}, "O centro de custo 30 deve ser do tipo analítico."},
        {TVexaDMTransfMult::Local, {{11, 3, 300}, {11, 3, 300}}, "O local físico 11 foi informado mais de uma vez."},
        {TVexaDMTransfMult::Local, {{11, 7, 700}, {12, -1, -100}}, "A quantidade e o valor não podem ser negativos."},
        {TVexaDMTransfMult::Local, {{11, 3, 300}, {12, 3, 299.99}},
         "A soma das linhas (Quantidade: 6, Valor: 599,99) deve ser igual à do item (Quantidade: 6, Valor: 600,00)."},
        {TVexaDMTransfMult::CentroCusto, {{31, 6, 600}}, ""},
        // Values compared in cents.
        {TVexaDMTransfMult::Local, {{11, 3, 0.1 + 0.2}, {12, 3, 599.7}}, ""},
    };
    for (const Caso &c : casos) {
        TVexaDMTransfMult *dm = Novo();
        dm->SetTipoLocal(c.Tipo);
        dm->AdicionarCabecalho(40, 6, 600);
        for (const auto &l : c.Linhas)
            dm->AdicionarLinha(l.Codigo, l.Quantidade, l.Valor);
        // An empty Erro means no error is expected; otherwise ConfirmarFormModal must raise
        // exactly that message.
        EXPECT_EQ(ErroDe([dm] { dm->ConfirmarFormModal(); }),
                  *c.Erro ? Erro(QString::fromUtf8(c.Erro)) : SemErro)
            << c.Erro;
    }
}
