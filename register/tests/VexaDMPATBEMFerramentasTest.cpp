// The register's tools on the demo data: the refusals of the two duplications,
// the web client's settings and its two methods on fiscal entries.

#include "EnErro.h"
#include "Nmodos.h"
#include "NutilWeb.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnSelecao.h"
#include "VexaDMPATBEM_U.h"
#include "VexaTestEsquema.h"
#include "VexaTestRespostas.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Each test runs on the demo schema with the lowest company that has assets, establishment 1, and
// an opened TVexaDMPATBEM module.
class FerramentasBem : public VexaTest::TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        TesteEsquemaDemo::SetUp();
        // The minimum is taken over PATBEM, so the chosen company owns at least one demo asset.
        FEmpresa = Valor("select min(CODIGOEMPRESA) from PATBEM").toInt();
        Selecao().SetCodigoEmpresa(FEmpresa);
        Selecao().SetCodigoEstab(1);
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATBEM"));
        Bem()->Abrir();
    }
    void TearDown() override
    {
        FDm.reset();
        // Besides FDm, any other module still alive is destroyed before the company selection is
        // cleared.
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        TesteEsquemaDemo::TearDown();
    }
    // Returns the first column of the first row, or an invalid QVariant when the query returns no
    // row.
    static QVariant Valor(const char *sql, const QVariantList &valores = {})
    {
        return Nutildb::ConsultarSQL(QString::fromUtf8(sql), valores).Linhas.value(0).value(0);
    }
    TVexaDMPATBEM *Bem() const { return static_cast<TVexaDMPATBEM *>(FDm.get()); }
    // A failing ASSERT inside this void helper only leaves IrPara, so the calling test goes on
    // after a failed Locate.
    void IrPara(qint64 codigo) const
    {
        ASSERT_TRUE(Bem()->nClientDataSet()->Locate(QStringLiteral("CODIGOBEM"), codigo)) << codigo;
    }
    // Returns the message of an EnErro thrown by f, or an empty string when f returns normally;
    // other exceptions propagate.
    static QString Mensagem(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const EnErro &e) {
            return e.Mensagem();
        }
        return QString();
    }
    int FEmpresa = 0;
    TnDMPtr FDm;
};

} // namespace

// "Duplicar Bem" refuses merged, written-off and transferred assets in that
// order; a returned asset (7) goes on to the copies question. "Duplicar Adição"
// refuses addition 0.
TEST_F(FerramentasBem, RecusasDasDuplicacoes)
{
    // The four refusal cases all use the lowest asset whose account appears in a transfer and vary
    // only SITUACAO.
    const qint64 transferido =
        Valor("select min(A.CODIGOBEM) from PATBEMCONTACONTABIL A join PATTRANSFBEMCONTACONTABIL T on "
              "T.CODIGOBEMCONTACONTABIL = A.CODIGOBEMCONTACONTABIL")
            .toLongLong();
    ASSERT_GT(transferido, 0);
    // Listed in the order the refusals are checked: situation 3 is merged, 1 and 2 are written
    // off, and 0 falls through to the transfer check. Asset 1 with situation 7 is refused nothing.
    const struct {
        qint64 Bem;
        int Situacao;
        QString Mensagem;
    } casos[] = {
        {transferido, 3, QStringLiteral("Não é possível duplicar bens aglutinados, cancele a aglutinação!")},
        {transferido, 1, QStringLiteral("Não é possível duplicar bens baixados, cancele a baixa!")},
        {transferido, 2, QStringLiteral("Não é possível duplicar bens baixados, cancele a baixa!")},
        {transferido, 0, QStringLiteral("Não é possível duplicar bens transferidos, cancele a transferência!")},
        {1, 7, QString()},
    };
    for (const auto &c : casos) {
        // SITUACAO is written straight to the table, so Abrir is called again for the dataset to
        // read the new value.
        Nutildb::ExecutarSQLDireto(QStringLiteral("update PATBEM set SITUACAO = :S where CODIGOBEM = :B"),
                                   {c.Situacao, c.Bem});
        Bem()->Abrir();
        IrPara(c.Bem);
        VexaTest::Respostas r;
        // Only the case without a refusal expects the copies prompt. It is answered with nullopt,
        // and Mensagem must then come back empty.
        if (c.Mensagem.isEmpty())
            r.EsperarTexto(QStringLiteral("cópias"), std::nullopt);
        EXPECT_EQ(Mensagem([&] { Bem()->actDuplicarBem(); }), c.Mensagem) << c.Situacao;
    }
    IrPara(1);
    // The current row is asset 1 again, with its SITUACAO left at 7 by the loop.
    EXPECT_EQ(Mensagem([&] { Bem()->actDuplicarAdicao(); }), QStringLiteral("Não é permitido duplicação para Adição = 0"));
}

// The product of a fiscal entry as JSON: any description comes back as it is,
// the unit value with a point; no entry or no product gives the starting text.
TEST_F(FerramentasBem, ProdutoDoLancamentoFiscalEmJson)
{
    // The quote, backslash and line break check that the JSON escaping brings back exactly the
    // same text after parsing.
    const QString descricao = QStringLiteral("Torno \"GL\" 240\\A\nlinha 2");
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, DATALCTOFIS) values "
                                              "(:E, 9001, :D)"),
                               {FEmpresa, QDate(2026, 3, 4)});
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO) values "
                                              "(:E, 77, :T)"),
                               {FEmpresa, descricao});
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into LCTOFISENTPRODUTO (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, "
                                              "CODIGOPRODUTO, VALORUNITARIO) values (:E, 9001, 1, 77, 10.5)"),
                               {FEmpresa});
    const QString texto = TVexaDMPATBEM::PegarDadosProdutoAjax(FEmpresa, 9001);
    const QJsonObject o = QJsonDocument::fromJson(texto.toUtf8()).object();
    EXPECT_EQ(o.value(QStringLiteral("descricaoProduto")).toString(), descricao) << texto.toStdString();
    // Checking the raw text shows how the number is written, with a decimal point, which comparing
    // a parsed double would hide.
    EXPECT_TRUE(texto.contains(QStringLiteral("\"valorUnitario\":10.5"))) << texto.toStdString();
    // Key 9002 has no entry, so a fixed text with an empty description and 0 comes back.
    EXPECT_EQ(TVexaDMPATBEM::PegarDadosProdutoAjax(FEmpresa, 9002),
              QStringLiteral("{\"descricaoProduto\":\"\",\"valorUnitario\":0}"));
    EXPECT_EQ(TVexaDMPATBEM::PegarDataAquisicaoAjax(FEmpresa, 9001), QStringLiteral("2026-03-04"));
    EXPECT_EQ(TVexaDMPATBEM::PegarDataAquisicaoAjax(FEmpresa, 9002), QString());
    // By name, as the web client calls them; a text that is no number is refused, not pasted.
    const QJsonObject r = NutilWeb::InvocarMetodoWeb(
        Bem(), QStringLiteral("PegarDataAquisicaoAjax"),
        {{QStringLiteral("ACodigoEmpresa"), FEmpresa}, {QStringLiteral("AChaveLcto"), QStringLiteral("9001")}});
    // The key arrives as the text "9001" and still finds entry 9001.
    EXPECT_EQ(r.value(QStringLiteral("Resultado")).toString(), QStringLiteral("2026-03-04"));
    // A key text that is not a number raises EnErro instead of reaching the query.
    EXPECT_THROW(NutilWeb::InvocarMetodoWeb(Bem(), QStringLiteral("PegarDadosProdutoAjax"),
                                            {{QStringLiteral("ACodigoEmpresa"), FEmpresa},
                                             {QStringLiteral("AChaveLcto"), QStringLiteral("1 or 1=1")}}),
                 EnErro);
}

// The web client's extra settings and detail declarations.
TEST_F(FerramentasBem, ConfiguracaoDoClienteWeb)
{
    // The guard restores the modes when it goes out of scope, so switching to "web" does not carry
    // into later tests.
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("web"));
    // A separate module is created after the mode change, because FDm was created in desktop mode.
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATBEM"));
    auto *web = static_cast<TVexaDMPATBEM *>(dm.get());
    web->Abrir();
    web->nClientDataSet()->Locate(QStringLiteral("CODIGOBEM"), 1);
    web->DepoisConfigurar(nullptr);
    QStringList detalhes;
    for (const TnInfoDetalhe &d : web->InfoDetalhes())
        detalhes << d.Classe + QLatin1Char('/') + d.Titulo;
    // The comparison is on an ordered list, so both the classes and their order are fixed.
    EXPECT_EQ(detalhes, (QStringList{QStringLiteral("TVexaDMPATBEMCONTACONTABIL/Conta Contábil"),
                                     QStringLiteral("TVexaDMPATCFGBEM/Configuração"),
                                     QStringLiteral("TVexaDMPATCFGDACON/Crédito Pis/Cofins"),
                                     QStringLiteral("TVexaDMPatBemDocumentoFiscal/Documentos Fiscais")}));
    const QJsonObject o = QJsonDocument::fromJson(web->PegarJsonConfigExtra().toUtf8()).object();
    // QJsonObject keys come back sorted alphabetically, so this is the sorted key list, not the
    // order in which they were written.
    EXPECT_EQ(o.keys(), (QStringList{QStringLiteral("BemAglutinado"), QStringLiteral("PossuiContabilizacaoAposData"),
                                     QStringLiteral("PossuiMovimentoAposData"),
                                     QStringLiteral("UtilizaControleChapeira"), QStringLiteral("UtilizaControleDeGarantia"),
                                     QStringLiteral("UtilizaControleGrupo")}));
    EXPECT_FALSE(o.value(QStringLiteral("BemAglutinado")).toBool());
}
