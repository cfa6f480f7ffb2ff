// The register's services: the fiscal entry's document linked to an asset, and
// the register opened on an asset by code.

#include "Nutildb.h"
#include "Nutilform.h"
#include "TVexaServicos.h"
#include "TVexaServicosDocumentoFiscal.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnSelecao.h"
#include "VexaTestEsquema.h"

#include <gtest/gtest.h>

namespace {

void Executar(const char *sql, const QVariantList &valores = {})
{
    Nutildb::ExecutarSQLDireto(QString::fromUtf8(sql), valores);
}

// A stand-in of the register: the assets of the selected company.
class TTesteDMPatBem : public TnDMClientDataSet {
public:
    QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEmpresa"); }
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        Tabela = QStringLiteral("PATBEM");
    }
};

class ServicosRegistro : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        for (int bem : {10, 20, 30})
            Executar("insert into PATBEM (CODIGOBEM, CODIGOEMPRESA, NUMEROBEM, ADICAO, DATAAQUISICAO, "
                     "DATAINCORPORACAO, QUANTIDADE, VALOR, DESCRISAO) values (:B, :E, :B, 0, :D, :D, 1, 100, 'Bem')",
                     {bem, bem == 30 ? 2 : 1, QDate(2024, 1, 10)});
    }
    static qint64 Links(qint64 bem)
    {
        return Nutildb::ConsultarSQL(QStringLiteral("select count(*) from PATBEMDOCUMENTOFISCAL where CODIGOBEM = :B"),
                                     {bem})
            .Linhas.value(0)
            .value(0)
            .toLongLong();
    }
};

} // namespace

TEST_F(ServicosRegistro, DocumentoDoLancamentoFiscalVinculadoAoBem)
{
    Executar("insert into LCTODOCUMENTOFISCAL (CODIGODOCUMENTOFISCAL, CODIGOPESSOA, NUMERONF, ESPECIENF, DATALCTO, "
             "VALORCONTABIL) values (500, 1, 123, 'NF', :D, 100)",
             {QDate(2024, 1, 10)});
    Executar("insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, DATALCTOFIS, CODIGODOCUMENTOFISCAL) "
             "values (1, 77, :D, 500), (1, 78, :D, null), (2, 77, :D, null)",
             {QDate(2024, 1, 10)});

    TVexaServicosDocumentoFiscal::CadastrarDocumentoFiscalPelaChave(1, 10, 77);
    const auto r = Nutildb::ConsultarSQL(QStringLiteral(
        "select CODIGODOCUMENTOFISCAL, TIPODOCUMENTO from PATBEMDOCUMENTOFISCAL where CODIGOBEM = 10"));
    ASSERT_EQ(r.Linhas.size(), 1);
    EXPECT_EQ(r.Linhas[0][0].toLongLong(), 500);
    EXPECT_EQ(r.Linhas[0][1].toInt(), 0);

    // No document, another company's entry, an unknown entry: nothing.
    TVexaServicosDocumentoFiscal::CadastrarDocumentoFiscalPelaChave(1, 20, 78);
    TVexaServicosDocumentoFiscal::CadastrarDocumentoFiscalPelaChave(2, 20, 77);
    TVexaServicosDocumentoFiscal::CadastrarDocumentoFiscalPelaChave(1, 20, 999);
    EXPECT_EQ(Links(20), 0);

    // Linking again is the key violation the register drops.
    try {
        TVexaServicosDocumentoFiscal::CadastrarDocumentoFiscalPelaChave(1, 10, 77);
        ADD_FAILURE() << "vínculo repetido aceito";
    } catch (const std::exception &e) {
        EXPECT_EQ(Nutildb::ErroBanco(e), 1) << e.what();
    }
    EXPECT_EQ(Links(10), 1);
}

TEST_F(ServicosRegistro, CadastroAbertoPosicionadoNoBem)
{
    const TnRegistroClasse registro("TVexaDMPatBem", TnRegistroClasse::Fabrica<TTesteDMPatBem>());
    Selecao().SetCodigoEmpresa(1);
    QList<TnDM *> exibidos;
    Nutilform::SetExibidorDM([&](TnDM *dm) { exibidos << dm; });

    auto codigoAtual = [] {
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
    ASSERT_EQ(exibidos.size(), 4);
    EXPECT_EQ(exibidos.first(), Nutilform::CriarDM(QStringLiteral("TVexaDMPatBem")));

    Nutilform::SetExibidorDM(nullptr);
    Nutilform::DestruirTodosDM();
    Selecao().LimparEmpresa();
}
