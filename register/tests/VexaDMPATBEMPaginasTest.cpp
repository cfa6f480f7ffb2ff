// The asset form's pages and tool buttons on the demo data (desktop part of the
// register, register/VexaFMPATBEM_U.cpp).

#include "EnErro.h"
#include "Nmodos.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnFormModelo.h"
#include "TnFrmVisDataSet.h"
#include "TnSelecao.h"
#include "TnUtilCFGPat.h"
#include "VexaDMPATBEM_U.h"
#include "VexaTestEsquema.h"
#include "VexaTesteCadastroBem.h"
#include "VexaTestRespostas.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

class PaginasCadastroBem : public TesteCadastroBem {};

} // namespace

// The form's pages follow the current asset: scrolling from asset 1 to 10 shows
// 10's allocations; the group page shows for asset 1, whose group has details,
// and hides for assets whose group has none; a failing preparation does not
// block the next one. The window built over the form follows the group page.
TEST_F(PaginasCadastroBem, PaginasAcompanhamOBemAtual)
{
    VexaTest::Respostas respostas;
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATBEM"));
    auto *t = static_cast<TVexaDMPATBEM *>(dm.get());
    std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(t);
    QStringList titulos;
    for (const auto &p : m->Paginas())
        titulos << p->Caption;
    for (const char *titulo : {"Conta Contábil (&2)", "Configuração (&3)", "Crédito Pis/Cofins (&4)",
                               "Documentos Fiscais (&5)", "Detalhes do Grupo/Família (&6)"})
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(titulo))) << titulo << titulos.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(t->Detalhes().size(), 4u);
    auto *alocacoes = static_cast<TnDMClientDataSet *>(t->Detalhes().front().get());
    TnFrmCadScrollBox janela(m.get());
    TnPaginaModelo *grupo = m->PaginaPorTitulo(QStringLiteral("Detalhes do Grupo/Família (&6)"));
    ASSERT_NE(grupo, nullptr);
    const qint64 semDetalhes =
        Valor("select min(B.CODIGOBEM) from PATBEM B where B.CODIGOEMPRESA = :E and not exists (select 1 from "
              "PATGRUPODETALHE G where G.CODIGOGRUPO = B.CODIGOGRUPO)",
              {FEmpresa})
            .toLongLong();
    auto abaGrupo = [&janela] {
        for (int i = 0; i < janela.Paginas()->count(); ++i)
            if (janela.Paginas()->tabText(i) == QStringLiteral("Detalhes do Grupo/Família (&6)"))
                return i;
        return -1;
    };
    ASSERT_GE(abaGrupo(), 0);
    for (const qint64 bem : {qint64(1), qint64(10), semDetalhes}) {
        const bool detalhesGrupo =
            Valor("select count(*) from PATBEM B join PATGRUPODETALHE G on G.CODIGOGRUPO = B.CODIGOGRUPO "
                  "where B.CODIGOBEM = :B",
                  {bem})
                .toLongLong()
            > 0;
        EXPECT_EQ(detalhesGrupo, bem == 1) << bem;
        ASSERT_TRUE(t->nClientDataSet()->Locate(QStringLiteral("CODIGOBEM"), bem));
        m->Ler();
        TnClientDataSet *d = alocacoes->nClientDataSet();
        EXPECT_EQ(d->RecordCount(),
                  Valor("select count(*) from PATBEMCONTACONTABIL where CODIGOBEM = :B", {bem}).toLongLong())
            << bem;
        for (d->First(); !d->Eof(); d->Next())
            EXPECT_EQ(d->FieldByName(QStringLiteral("CODIGOBEM"))->AsLargeInt(), bem);
        EXPECT_EQ(grupo->Visivel, detalhesGrupo) << bem;
        EXPECT_EQ(grupo->Detalhe != nullptr, detalhesGrupo) << bem;
        EXPECT_EQ(janela.Paginas()->isTabVisible(abaGrupo()), detalhesGrupo) << bem;
        if (bem == 1) {
            EXPECT_EQ(grupo->Detalhe->Texto(QStringLiteral("DETALHE2")), QStringLiteral("Indústrias Romi S.A."));
        }
    }
    t->AoPrepararGrupo = [] { throw EnErro(QStringLiteral("falha")); };
    EXPECT_THROW(t->PrepararDetalhes(), EnErro);
    int preparacoes = 0;
    t->AoPrepararGrupo = [&] { ++preparacoes; };
    t->PrepararDetalhes();
    EXPECT_EQ(preparacoes, 1);
}

// The tool buttons: four on every desktop form, "Duplicar Adição" only in the
// Vandra edition or internal use; no group page without groups.
TEST_F(PaginasCadastroBem, BotoesPorEdicaoESemGrupos)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("update CFGEMPRESAPAT set USACONTROLEGRUPO = '0'"));
    ControlePat().Refresh();
    for (const auto &[vandra, interno] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirFlag(TnFlagModo::Vandra, vandra);
        Nmodos::DefinirFlag(TnFlagModo::UsoInterno, interno);
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATBEM"));
        std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(static_cast<TnDMClientDataSet *>(dm.get()));
        for (const char *acao : {"actDuplicarBem", "actExibirConsultaEncargos", "actExibirConsultaBaixas",
                                 "actExibirConsultaTransferencias"})
            EXPECT_NE(m->Acao(QLatin1String(acao)), nullptr) << acao;
        EXPECT_EQ(m->Acao(QStringLiteral("actDuplicarAdicao")) != nullptr, vandra || interno);
        EXPECT_EQ(m->PaginaPorTitulo(QStringLiteral("Detalhes do Grupo/Família (&6)")), nullptr);
    }
}
