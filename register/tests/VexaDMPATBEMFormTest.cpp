// The register in the desktop's table form, on the demo data.

#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnFormModelo.h"
#include "TnSelecao.h"
#include "VexaFCLocalFisico_U.h"
#include "VexaTestEsquema.h"
#include "VexaTestRespostas.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class FormCadastroBem : public VexaTest::TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        TesteEsquemaDemo::SetUp();
        FEmpresa = Valor("select min(CODIGOEMPRESA) from PATBEM").toLongLong();
        Selecao().SetCodigoEmpresa(FEmpresa);
        Selecao().SetCodigoEstab(1);
    }
    void TearDown() override
    {
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        TesteEsquemaDemo::TearDown();
    }
    static QVariant Valor(const char *sql, const QVariantList &valores = {})
    {
        return Nutildb::ConsultarSQL(QString::fromUtf8(sql), valores).Linhas.value(0).value(0);
    }
    qint64 FEmpresa = 0;
};

} // namespace

TEST_F(FormCadastroBem, BensDaDemonstracaoNavegaveisEEditaveis)
{
    VexaTest::Respostas respostas;
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATBEM"));
    auto *t = static_cast<TnDMClientDataSet *>(dm.get());
    std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(t);
    const qint64 bens = Valor("select count(*) from PATBEM where CODIGOEMPRESA = :E", {FEmpresa}).toLongLong();
    ASSERT_GT(bens, 0);
    EXPECT_EQ(m->LinhaCount(), bens);
    EXPECT_TRUE(m->Colunas().contains(QStringLiteral("DESCRISAO"), Qt::CaseInsensitive));
    EXPECT_FALSE(m->Colunas().contains(QStringLiteral("SITUACAO"), Qt::CaseInsensitive));
    EXPECT_EQ(m->Editor(QStringLiteral("VALOR"))->Rotulo, QStringLiteral("Valor do Bem"));

    // Editing the last asset's description.
    m->Ultimo();
    const qint64 codigo = t->nClientDataSet()->FieldByName(QStringLiteral("CODIGOBEM"))->AsLargeInt();
    ASSERT_TRUE(m->DefinirTexto(QStringLiteral("DESCRISAO"), QStringLiteral("Descrição alterada no cadastro")));
    ASSERT_TRUE(m->Gravar()) << m->UltimoErro().toStdString();
    EXPECT_EQ(Valor("select DESCRISAO from PATBEM where CODIGOBEM = :C", {codigo}).toString(),
              QStringLiteral("Descrição alterada no cadastro"));

    // A new asset, as the user types it (the company asks for plate, warranty and group).
    const qint64 grupo = Valor("select min(CODIGOGRUPO) from PATGRUPO where CODIGOEMPRESA = :E and TIPO = 2", {FEmpresa})
                             .toLongLong();
    m->Inserir();
    m->Entrar(QStringLiteral("NUMEROBEM"));
    m->Sair(QStringLiteral("NUMEROBEM"));
    for (const auto &[campo, texto] :
         {std::pair{"DATAAQUISICAO", "15/12/2026"}, std::pair{"QUANTIDADE", "1"}, std::pair{"VALOR", "3500,00"},
          std::pair{"DESCRISAO", "Compressor de ar"}, std::pair{"NUMEROCHAPEIRA", "CH-9001"},
          std::pair{"DATAGARANTIA", "15/12/2027"}})
        ASSERT_TRUE(m->DefinirTexto(QString::fromLatin1(campo), QString::fromUtf8(texto)))
            << campo << ": " << m->UltimoErro().toStdString();
    if (grupo > 0)
        ASSERT_TRUE(m->DefinirTexto(QStringLiteral("CODIGOGRUPO"), QString::number(grupo))) << m->UltimoErro().toStdString();
    ASSERT_TRUE(m->Gravar()) << m->UltimoErro().toStdString();
    EXPECT_EQ(m->LinhaCount(), bens + 1);
    EXPECT_EQ(Valor("select count(*) from PATBEM where DESCRISAO = 'Compressor de ar' and CODIGOEMPRESA = :E", {FEmpresa})
                  .toLongLong(),
              1);

    // The window of the page form.
    std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaModulo(t));
    janela->show();
    EXPECT_TRUE(janela->isVisible());
}

TEST_F(FormCadastroBem, ConsultaDeLocaisMostraOPlano)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDCLocalFisico"));
    auto *t = static_cast<TnDMClientDataSet *>(dm.get());
    std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaModulo(t));
    auto *plano = qobject_cast<TVexaFCLocalFisico *>(janela.get());
    ASSERT_NE(plano, nullptr);
    EXPECT_EQ(plano->CampoClassif(), QStringLiteral("CLASSIFLOCALFISICO"));
    EXPECT_EQ(plano->CampoTipo(), QStringLiteral("TIPOLOCALFISICO"));
    const qint64 locais =
        Valor("select count(*) from LOCALFISICO where CODIGOEMPRESA = :E", {FEmpresa}).toLongLong();
    ASSERT_GT(locais, 0);
    int linhas = 0;
    for (QTreeWidgetItemIterator it(plano->Arvore()); *it; ++it)
        ++linhas;
    EXPECT_EQ(linhas, locais);
}
