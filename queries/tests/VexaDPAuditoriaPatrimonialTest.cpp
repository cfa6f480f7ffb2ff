// The asset data audit: appending an auditor's findings, the kinds a run
// takes and their order, the datasets' actions per mode, the company refusal,
// and a run as vexa-job on the demo data.

#include "EnParam.h"
#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "TnUtilCFGPat.h"
#include "VexaDPAuditoriaPatrimonial_U.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"

#include <gtest/gtest.h>

namespace {

using namespace VexaTest;

class TItemRoteiro : public IItemAuditoria {
public:
    TItemRoteiro(QString descricao, QVariantMap chaves) : FDescricao(std::move(descricao)), FChaves(std::move(chaves)) {}
    QString GetDataModule() const override { return QStringLiteral("TVexaDMPATBEM"); }
    QString GetDescricao() const override { return FDescricao; }
    QVariantMap GetChavesValores() const override { return FChaves; }

private:
    QString FDescricao;
    QVariantMap FChaves;
};

// An auditor with fixed findings that counts how often it is asked for them.
class TAuditorRoteiro : public IAuditor {
public:
    TAuditorRoteiro(QString titulo, QList<QPair<QString, QVariantMap>> achados)
        : FTitulo(std::move(titulo)), FAchados(std::move(achados))
    {
    }
    QString GetTitulo() const override { return FTitulo; }
    TListaItensAuditoria GetItensAuditoria() override
    {
        ++Pedidos;
        TListaItensAuditoria r;
        for (const auto &[descricao, chaves] : FAchados)
            r << std::make_shared<TItemRoteiro>(descricao, chaves);
        return r;
    }
    int Pedidos = 0;

private:
    QString FTitulo;
    QList<QPair<QString, QVariantMap>> FAchados;
};

std::shared_ptr<TAuditorRoteiro> Roteiro(const QString &titulo, QList<QPair<QString, QVariantMap>> achados = {})
{
    return std::make_shared<TAuditorRoteiro>(titulo, std::move(achados));
}

QVariantMap Bem(qint64 codigo)
{
    return {{QStringLiteral("CodigoBem"), codigo}};
}

// The audit whose auditors are scripted: each kind run gives one finding, and
// the kinds are recorded in the order they run.
class TAuditoriaRoteiro : public TVexaDPAuditoriaPatrimonial {
public:
    mutable QList<int> Executadas;

protected:
    TAuditorPtr CriarAuditor(int codigoAuditoria, int) const override
    {
        Executadas << codigoAuditoria;
        return Roteiro(QStringLiteral("Auditoria %1").arg(codigoAuditoria),
                       {{QStringLiteral("Achado"), codigoAuditoria == 8
                                                       ? QVariantMap{{QStringLiteral("CodigoEmpresa"), 1},
                                                                     {QStringLiteral("ContaCtb"), 201}}
                                                       : Bem(codigoAuditoria)}});
    }
};

class Auditoria : public TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
        Selecao().SetCodigoEmpresa(1);
        ControlePat().Refresh();
        // Runs by class name go through the user's rights.
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("auditoria"), QStringLiteral("s3nha-Aud"));
        Ndireito::LoginLocal(QStringLiteral("auditoria"));
    }
    void TearDown() override
    {
        Ndireito::Logout();
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        ControlePat().Refresh();
        TesteEsquemaDemo::TearDown();
    }
    // The process as the posting run creates it.
    static TVexaDPAuditoriaPatrimonial *Contabilizacao()
    {
        return qobject_cast<TVexaDPAuditoriaPatrimonial *>(
            Nutilform::CriarDM(QStringLiteral("TVexaDPAuditoriaPatrimonial"), QString(), QStringLiteral("Contabilizacao")));
    }
};

TEST_F(Auditoria, GerarAuditoriaAcrescentaTituloEAchados)
{
    TVexaDPAuditoriaPatrimonial *audit = Contabilizacao();
    ASSERT_NE(audit, nullptr);
    // What the posting run relies on: the parameter, the four datasets and their captions,
    // and the call through the audit's interface.
    EXPECT_NE(audit->npqPowerParam->Find(QStringLiteral("pAuditoria")), nullptr);
    const QList<QPair<const char *, const char *>> usados{{"cdsSaldoAnterior", "Saldos Anteriores"},
                                                         {"cdsContasBem", "Contas Contábeis Débito Encargo no Bem"},
                                                         {"cdsContasCtbEncargo", "Contas Contábeis dos Lançamentos"},
                                                         {"cdsCentroCusto", "Alocação Por Centro de Custo"}};
    for (const auto &[nome, caption] : usados) {
        auto *ds = audit->Componente<TnClientDataSet>(QLatin1String(nome));
        ASSERT_NE(ds, nullptr) << nome;
        EXPECT_EQ(ds->Caption, QString::fromUtf8(caption));
        EXPECT_EQ(ds->RecordCount(), 0);
    }
    IGeradorAuditoria *gerador = dynamic_cast<IGeradorAuditoria *>(static_cast<QObject *>(audit));
    ASSERT_NE(gerador, nullptr);
    TnClientDataSet *ds = audit->cdsSaldoAnterior;

    // No finding: no row at all.
    auto vazio = Roteiro(QStringLiteral("Nada"));
    gerador->GerarAuditoria(vazio, ds);
    EXPECT_EQ(TextoDataSet(ds).toStdString(), "DataModule|CodigoBem|DescricaoAuditoria|FlagTitulo\n");
    EXPECT_EQ(vazio->Pedidos, 1);

    // Two calls: each title row heads its own findings; findings asked for once each.
    auto primeiro = Roteiro(QStringLiteral("Primeira"), {{QStringLiteral("Bem 1/0 - a"), Bem(1)}, {QStringLiteral("Bem 2/0 - b"), Bem(2)}});
    auto segundo = Roteiro(QStringLiteral("Segunda"), {{QStringLiteral("Bem 3/0 - c"), Bem(3)}});
    gerador->GerarAuditoria(primeiro, ds);
    gerador->GerarAuditoria(segundo, ds);
    EXPECT_EQ(primeiro->Pedidos, 1);
    EXPECT_EQ(segundo->Pedidos, 1);
    EXPECT_EQ(TextoDataSet(ds).toStdString(), "DataModule|CodigoBem|DescricaoAuditoria|FlagTitulo\n"
                                "null|null|Primeira|1\n"
                                "TVexaDMPATBEM|1|Bem 1/0 - a|2\n"
                                "TVexaDMPATBEM|2|Bem 2/0 - b|2\n"
                                "null|null|Segunda|1\n"
                                "TVexaDMPATBEM|3|Bem 3/0 - c|2\n");
    EXPECT_EQ(ds->RecNo(), 1);

    // A key naming a field the dataset lacks: the error reaches the caller, the rows
    // appended before it stay, the dataset is back on its first row with controls enabled.
    auto errado = Roteiro(QStringLiteral("Terceira"), {{QStringLiteral("Bem 4/0 - d"), Bem(4)},
                                                      {QStringLiteral("Conta"), {{QStringLiteral("ContaCtb"), 201}}}});
    EXPECT_EQ(ErroDe([&] { gerador->GerarAuditoria(errado, ds); }).Mensagem,
              "cdsSaldoAnterior: Campo 'ContaCtb' não encontrado");
    EXPECT_EQ(ds->RecordCount(), 7);
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_FALSE(ds->ControlsDisabled());
    EXPECT_EQ(ds->State(), dsBrowse);
}

TEST_F(Auditoria, TiposExecutadosNaOrdemFixa)
{
    struct TCaso {
        const char *Marcados;
        bool CentroCustoELocal;
        QList<int> Executadas;
    };
    const TCaso casos[] = {
        {"8;5", true, {5, 8}},
        {"8;7;6;5;3;2", true, {2, 3, 5, 6, 7, 8}},
        // Without cost centres and locations their kinds do not run, and say nothing.
        {"2;3", false, {}},
        {"3;2;5", false, {5}},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Marcados);
        Sql("update CFGEMPRESAPAT set UTILCENTROCUSTO = :U, UTILLOCALFISICO = :U where CODIGOEMPRESA = 1",
            {c.CentroCustoELocal ? "1" : "0"});
        ControlePat().Refresh();
        TAuditoriaRoteiro audit;
        audit.Criar();
        audit.Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
        audit.Param(QStringLiteral("pAuditoria"))->SetAsString(QString::fromLatin1(c.Marcados));
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(audit));
        EXPECT_EQ(audit.Executadas, c.Executadas);
        // Only a run that finds nothing says anything: that it found nothing.
        TnMsgTreeLista *arvore = audit.GetMsgTreeLista();
        ASSERT_EQ(arvore->Count(), c.Executadas.isEmpty() ? 1 : 0);
        if (c.Executadas.isEmpty()) {
            EXPECT_EQ(arvore->Raiz(0)->Texto(), QStringLiteral("Nenhuma inconsistência encontrada."));
        }
        int linhas = 0;
        for (TnClientDataSet *ds : {audit.cdsCentroCusto, audit.cdsLocalFisico, audit.cdsSaldoAnterior,
                                    audit.cdsContasBem, audit.cdsDocFiscalCompra, audit.cdsContasCtbEncargo})
            linhas += ds->RecordCount();
        EXPECT_EQ(linhas, 2 * c.Executadas.size());
        // A second run starts from empty datasets.
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(audit));
        EXPECT_EQ(audit.cdsContasCtbEncargo->RecordCount(), c.Executadas.contains(8) ? 2 : 0);
    }
}

TEST_F(Auditoria, AcoesDosDadosSoNoModoWeb)
{
    Nmodos::TnGuardaModos guarda;
    for (const QString &modo : {QStringLiteral("desktop"), QStringLiteral("web")}) {
        Nmodos::DefinirModo(modo);
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAuditoriaPatrimonial"));
        auto *audit = qobject_cast<TVexaDPAuditoriaPatrimonial *>(dm.get());
        const bool web = modo == QStringLiteral("web");
        EXPECT_EQ(audit->cdsSaldoAnterior->Acoes, web ? QStringList{QStringLiteral("nActPatBemSaldoAnterior")} : QStringList());
        EXPECT_EQ(audit->cdsContasCtbEncargo->Acoes,
                  web ? QStringList{QStringLiteral("nActPatTabelaCtbEncargo")} : QStringList());
        TnAction *abrir = audit->nActionList.Find(QStringLiteral("nActPatTabelaCtbEncargo"));
        ASSERT_NE(abrir, nullptr);
        EXPECT_EQ(static_cast<TnActAbrirCadastro *>(abrir)->ClasseAbrir, QStringLiteral("TVexaDMPATTABELACTB"));
        EXPECT_FALSE(abrir->ControlaDireito());
    }
}

TEST_F(Auditoria, EmpresaQueNaoEhNumeroRecusada)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAuditoriaPatrimonial"));
    auto *audit = qobject_cast<TVexaDPAuditoriaPatrimonial *>(dm.get());
    audit->Param(QStringLiteral("pAuditoria"))->SetAsString(QStringLiteral("5"));
    for (const char *empresa : {"x", "1 or 1=1"}) {
        audit->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QString::fromLatin1(empresa));
        EXPECT_EQ(ErroDe<EnParam>([&] { audit->ValidarDado(); }),
                  Erro(QStringLiteral("Empresa inválida: ") + QLatin1String(empresa), QStringLiteral("pCodigoEmpresa")));
    }
}

TEST_F(Auditoria, PeloExecutorDeJobsNaDemonstracao)
{
    // The demo data: only the meeting table, in a synthetic location, is found.
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    ConferirExecucao(QStringLiteral("esperado/auditoria-demonstracao"), QStringLiteral("TVexaDPAuditoriaPatrimonial"),
                     {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                      {QStringLiteral("pAuditoria"), QStringLiteral("2;3;5;6;7;8")}},
                     {QStringLiteral("cdsCentroCusto"), QStringLiteral("cdsLocalFisico"),
                      QStringLiteral("cdsSaldoAnterior"), QStringLiteral("cdsContasBem"),
                      QStringLiteral("cdsDocFiscalCompra"), QStringLiteral("cdsContasCtbEncargo")});
}

} // namespace
