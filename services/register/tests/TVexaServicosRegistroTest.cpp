// The register's services: the fiscal entry's document linked to an asset, and
// the register opened on an asset by code.

#include "Nutildb.h"
#include "Nutilform.h"
#include "TVexaServicos.h"
#include "TVexaServicosDocumentoFiscal.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnSelecao.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// A stand-in of the register: the assets of the selected company.
class TTesteDMPatBem : public TnDMClientDataSet {
public:
    // The register depends on the selected company, which is why asset 30 of company 2 cannot be
    // reached once company 1 is selected.
    QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEmpresa"); }
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        // The table is set after the base creation has run.
        Tabela = QStringLiteral("PATBEM");
    }
};

class ServicosRegistro : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        TBemTeste(10, {{"DATAAQUISICAO", D(10, 1, 2024)}});
        TBemTeste(20, {{"DATAAQUISICAO", D(10, 1, 2024)}});
        // Asset 30 belongs to company 2, while 10 and 20 are the ones company 1 reaches.
        TBemTeste(30, {{"CODIGOEMPRESA", 2}, {"DATAAQUISICAO", D(10, 1, 2024)}});
    }
    static qint64 Links(qint64 bem)
    {
        return Valor("select count(*) from PATBEMDOCUMENTOFISCAL where CODIGOBEM = :B", {bem}).toLongLong();
    }
};

} // namespace

TEST_F(ServicosRegistro, DocumentoDoLancamentoFiscalVinculadoAoBem)
{
    Inserir("LCTODOCUMENTOFISCAL", {{"CODIGODOCUMENTOFISCAL", 500}, {"CODIGOPESSOA", 1}, {"NUMERONF", 123},
                                    {"ESPECIENF", "NF"}, {"DATALCTO", D(10, 1, 2024)}, {"VALORCONTABIL", 100}});
    // Three entries: company 1, key 77 has document 500; company 1, key 78 has none; company 2,
    // key 77 has none.
    Inserir("LCTOFISENT", {"CODIGOEMPRESA", "CHAVELCTOFISENT", "DATALCTOFIS", "CODIGODOCUMENTOFISCAL"},
            {{1, 77, D(10, 1, 2024), 500}, {1, 78, D(10, 1, 2024), NuloInteiro}, {2, 77, D(10, 1, 2024), NuloInteiro}});

    // The arguments are company, asset and entry key. Asset 10 is linked to document 500 with
    // TIPODOCUMENTO 0.
    TVexaServicosDocumentoFiscal::CadastrarDocumentoFiscalPelaChave(1, 10, 77);
    EXPECT_EQ(Linhas("select CODIGODOCUMENTOFISCAL, TIPODOCUMENTO from PATBEMDOCUMENTOFISCAL where CODIGOBEM = 10"),
              "500|0");

    // No document, another company's entry, an unknown entry: nothing.
    TVexaServicosDocumentoFiscal::CadastrarDocumentoFiscalPelaChave(1, 20, 78);
    TVexaServicosDocumentoFiscal::CadastrarDocumentoFiscalPelaChave(2, 20, 77);
    TVexaServicosDocumentoFiscal::CadastrarDocumentoFiscalPelaChave(1, 20, 999);
    // None of the three calls above linked anything to asset 20.
    EXPECT_EQ(Links(20), 0);

    // Linking again is the key violation the register drops.
    try {
        TVexaServicosDocumentoFiscal::CadastrarDocumentoFiscalPelaChave(1, 10, 77);
        ADD_FAILURE() << "vínculo repetido aceito";
    } catch (const std::exception &e) {
        // A second link of the same document to asset 10 fails in the database with the error kind
        // 1, and the link count stays 1.
        EXPECT_EQ(Nutildb::ErroBanco(e), 1) << e.what();
    }
    EXPECT_EQ(Links(10), 1);
}

TEST_F(ServicosRegistro, CadastroAbertoPosicionadoNoBem)
{
    const TnRegistroClasse registro("TVexaDMPatBem", TnRegistroClasse::Fabrica<TTesteDMPatBem>());
    Selecao().SetCodigoEmpresa(1);
    QList<TnDM *> exibidos;
    // Each module the services would show is recorded instead of being displayed.
    Nutilform::SetExibidorDM([&](TnDM *dm) { exibidos << dm; });

    auto codigoAtual = [] {
        // CriarDM returns the module that is already open, under either spelling of the name, so
        // this reads the current row of the module the service showed.
        auto *dm = static_cast<TnDMClientDataSet *>(Nutilform::CriarDM(QStringLiteral("TVexaDMPATBEM")));
        return dm->nClientDataSet()->FieldByName(QStringLiteral("CODIGOBEM"))->AsLargeInt();
    };
    TVexaServicos::AbrirDMPatBemParaCodigo(20);
    EXPECT_EQ(codigoAtual(), 20);
    // 0, an unknown code or another company's asset leave it where it is.
    for (qint64 codigo : {0LL, 999LL, 30LL}) {
        TVexaServicos::AbrirDMPatBemParaCodigo(codigo);
        EXPECT_EQ(codigoAtual(), 20) << codigo;
    }
    // Each of the four calls shows the module, including the three whose code is refused.
    ASSERT_EQ(exibidos.size(), 4);
    EXPECT_EQ(exibidos.first(), Nutilform::CriarDM(QStringLiteral("TVexaDMPatBem")));

    // The display hook, the modules and the company are cleared, so later tests start without
    // them.
    Nutilform::SetExibidorDM(nullptr);
    Nutilform::DestruirTodosDM();
    Selecao().LimparEmpresa();
}

TEST_F(ServicosRegistro, DocumentoFiscalEncontradoSalvoAtualizadoERemovido)
{
    TDocumentoFiscal novo;
    novo.CodigoPessoa = 101;
    novo.NumeroNF = 4512;
    novo.EspecieNF = QStringLiteral("NFE");
    novo.SerieNF = QStringLiteral("1");
    novo.DataLcto = D(10, 3, 2025);
    novo.ValorContabil = 46050.004;
    novo.CdModelo = QStringLiteral("55");
    TVexaServicosDocumentoFiscal::SalvarDocumentoFiscal(novo);
    // Saving gives the new document its code.
    EXPECT_GT(novo.Codigo, 0);

    // Found by its five key fields only (an empty subseries matches the null one).
    auto achar = [](int pessoa, qint64 numero, const char *especie, const char *serie, const char *subSerie) {
        return TVexaServicosDocumentoFiscal::EncontrarDocumento(pessoa, numero, QLatin1String(especie),
                                                                 QLatin1String(serie), QLatin1String(subSerie));
    };
    const TDocumentoFiscal achado = achar(101, 4512, "NFE", "1", "");
    EXPECT_EQ(achado.Codigo, novo.Codigo);
    EXPECT_EQ(achado.DataLcto, D(10, 3, 2025));
    // The 46050.004 given is read back as 46050.00, with two decimals.
    EXPECT_DOUBLE_EQ(achado.ValorContabil, 46050.00);
    // EmitenteNF was never set, yet it reads "T" once the document is saved.
    EXPECT_EQ(achado.EmitenteNF, QStringLiteral("T"));
    EXPECT_EQ(achado.CdModelo, QStringLiteral("55"));
    // Changing any key field, whether the person, the series or the subseries, finds nothing, and
    // Codigo is 0.
    EXPECT_EQ(achar(102, 4512, "NFE", "1", "").Codigo, 0);
    EXPECT_EQ(achar(101, 4512, "NFE", "2", "").Codigo, 0);
    EXPECT_EQ(achar(101, 4512, "NFE", "1", "A").Codigo, 0);

    TDocumentoFiscal alterado = achado;
    alterado.ChaveNFe = QStringLiteral("42250345987321000160550010000045121000045120");
    alterado.DataLcto = D(11, 3, 2025);
    TVexaServicosDocumentoFiscal::AtualizarDocumentoFiscal(alterado);
    // The accounting value is set by the five key fields with a null subseries, which reaches the
    // saved document: it ends with 47000, the new date and the NFe key.
    TVexaServicosDocumentoFiscal::AtualizarValorContabil(101, 4512, QStringLiteral("NFE"), QStringLiteral("1"),
                                                         QString(), 47000);
    EXPECT_EQ(Linhas("select DATALCTO, VALORCONTABIL, CHAVENFE from LCTODOCUMENTOFISCAL where CODIGODOCUMENTOFISCAL = :C",
                     {novo.Codigo}),
              "2025-03-11|47000|42250345987321000160550010000045121000045120");

    // Linked to an asset: refused, nothing removed; unlinked: gone with its additional values.
    Inserir("PATBEMDOCUMENTOFISCAL", {{"CODIGOBEM", 20}, {"CODIGODOCUMENTOFISCAL", novo.Codigo}, {"TIPODOCUMENTO", 0}});
    Inserir("VALORADICIONAL", {{"CODIGOVALORADICIONAL", 1}, {"DESCRICAO", "Frete"}});
    Inserir("DOCUMENTOVALORADICIONAL", {{"CODIGODOCUMENTOFISCAL", novo.Codigo}, {"CODIGOVALORADICIONAL", 1}, {"VALOR", 85.0}});
    // While the document is linked to an asset, removal is refused and its additional value is
    // kept.
    EXPECT_EQ(ErroDe([&] { TVexaServicosDocumentoFiscal::RemoverDocumentoFiscal(novo.Codigo); }),
              Erro("Documento fiscal vinculado a outros bens."));
    EXPECT_EQ(Valor("select count(*) from DOCUMENTOVALORADICIONAL").toInt(), 1);
    Sql("delete from PATBEMDOCUMENTOFISCAL");
    // Once unlinked, the removal deletes both the document and its additional values.
    TVexaServicosDocumentoFiscal::RemoverDocumentoFiscal(novo.Codigo);
    EXPECT_EQ(Valor("select count(*) from LCTODOCUMENTOFISCAL").toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from DOCUMENTOVALORADICIONAL").toInt(), 0);
}
