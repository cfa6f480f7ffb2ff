// The duplication of the item posting table: a branch whose rows all exist
// saves nothing without the overwrite flag, a company without asset settings
// and one whose chart lacks an account are reported and skipped, a branch whose
// save fails rolls back alone while the others are saved, and under the job
// executor the question gets no "Sim": nothing is written and the run fails.

#include "Nmodos.h"
#include "TnDMConexao.h"
#include "VexaItensCabecalhoTeste.h"
#include "VexaTestFalhas.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <QRegularExpression>
#include "TnProgresso.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

const QString PerguntaDuplicar = QStringLiteral(
    "Você está prestes a duplicar as contabilizações entre os estabelecimentos. Lembre-se que não há como desfazer as "
    "alterações sem um Backup do banco de dados. Deseja realmente continuar?");

class DuplicarContabilizacao : public ItensCabecalho {
protected:
    void SetUp() override
    {
        ItensCabecalho::SetUp();
        Inserir("EMPRESA", {{"CODIGOEMPRESA", 3}, {"NOMEEMPRESA", "Empresa Tres"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB"},
                {{3, 1, "Norte", "Norte"}, {3, 2, "Leste", "Leste"}});
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 3}, {"DATAINICIALEXERC", D(1, 1, 2026)},
                                  {"DATAFINALEXERC", D(31, 12, 2026)}});
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "CONTAIMOB"},
                {{3, 201, "1.2.01", "Máquinas", 2, "1"}, {3, 206, "1.2.06", "Terrenos", 2, "1"}});
        const QStringList colunas = {"CODIGOEMPRESA", "CONTACTB", "CODIGOESTAB", "CONTACTBDEBENC",
                                     "CODIGOHISTCTBDEBENC", "COMPLHISTCTBDEBENC", "CONTACTBCREDITOCOFINS"};
        // The origin (company 1, branch 1): 301 is no asset account and is never copied.
        Inserir("TABELACTBPAT", colunas,
                {{1, 201, 1, 501, 1, "Encargo [COMPET]", 501},
                 {1, 206, 1, 502, 2, "Terreno", NuloInteiro},
                 {1, 301, 1, 503, 3, "Fora", NuloInteiro},
                 {1, 201, 2, 509, 9, "Antigo", NuloInteiro},
                 {1, 206, 2, 509, 9, "Antigo", NuloInteiro}});
    }
    // The run as vexa-job runs it, the question answered; the message tree with
    // the elapsed time blanked.
    static QString Duplicar(const char *empresas, const char *alterar)
    {
        Respostas r;
        r.Esperar(PerguntaDuplicar, 0);
        const Nprocesso::TExecucaoPorNome e =
            ExecutarPorNome(QStringLiteral("TVexaDPDuplicarContabilizacao"),
                            {{QStringLiteral("pCodigoEmpresaOri"), QStringLiteral("1")},
                             {QStringLiteral("pCodigoEstabOri"), QStringLiteral("1")},
                             {QStringLiteral("pCodigoEmpresaDest"), QLatin1String(empresas)},
                             {QStringLiteral("pAlterarDestino"), QLatin1String(alterar)}});
        QString texto = QStringLiteral("status %1 %2\n").arg(e.Status).arg(e.Erro) + e.Mensagens;
        texto.replace(QStringLiteral("\r"), QStringLiteral("\\r"));
        // The engine's own wording around the simulated failure.
        texto.replace(QRegularExpression(QStringLiteral("\n[^\n]*falha simulada[^\n]*(\n[^ ][^\n]*)*")),
                      QStringLiteral("\nfalha simulada"));
        return texto.replace(QRegularExpression(QStringLiteral("Tempo decorrido: [0-9:]+")),
                             QStringLiteral("Tempo decorrido: -"));
    }
    static QString Tabela()
    {
        return Linhas(QStringLiteral("select CODIGOEMPRESA, CODIGOESTAB, CONTACTB, CONTACTBDEBENC, CODIGOHISTCTBDEBENC, "
                                     "COMPLHISTCTBDEBENC, CONTACTBCREDITOCOFINS from TABELACTBPAT order by 1, 2, 3"));
    }
};

} // namespace

TEST_F(DuplicarContabilizacao, SemSobrescreverNadaAGravar)
{
    const std::string antes = Tabela().toStdString();
    ConferirTexto(QStringLiteral("esperado/duplicar-contabilizacao/existentes.txt"), Duplicar("1", "0"));
    EXPECT_EQ(Tabela().toStdString(), antes);
}

TEST_F(DuplicarContabilizacao, CadaFilialPorSiUmaFalhaVoltaSozinha)
{
    FalharEscrita(QStringLiteral("TABELACTBPAT"), QStringLiteral("insert"),
                  QStringLiteral("NEW.CODIGOEMPRESA = 3 and NEW.CODIGOESTAB = 1"));
    ConferirTexto(QStringLiteral("esperado/duplicar-contabilizacao/sobrescrever.txt"), Duplicar("1..3", "1"));
    // Branch 1/2 overwritten, company 2 skipped, branch 3/1 rolled back, branch 3/2 saved.
    EXPECT_EQ(Tabela().toStdString(), "1|1|201|501|1|Encargo [COMPET]|501\n"
                        "1|1|206|502|2|Terreno|null\n"
                        "1|1|301|503|3|Fora|null\n"
                        "1|2|201|501|1|Encargo [COMPET]|501\n"
                        "1|2|206|502|2|Terreno|null\n"
                        "3|2|201|501|1|Encargo [COMPET]|501\n"
                        "3|2|206|502|2|Terreno|null");
}

// The partial bar counts the origin's accounts; a branch that passes its checks
// restarts it as it duplicates them.
TEST_F(DuplicarContabilizacao, ProgressoDaDuplicacao)
{
    TnGravacaoProgresso gravacao;
    Duplicar("3", "0");
    QStringList parciais;
    for (const QString &e : gravacao.Eventos())
        if (e.startsWith(QLatin1String("ConfigurarProgressoParcial")))
            parciais << e;
    EXPECT_EQ(parciais.join('\n').toStdString(), "ConfigurarProgressoParcial: 2 Contas Contábeis\n"
                                                 "ConfigurarProgressoParcial: 2 Duplicando Contabilização...\n"
                                                 "ConfigurarProgressoParcial: 2 Duplicando Contabilização...");
}

TEST_F(DuplicarContabilizacao, PeloExecutorDeJobsNadaSemSim)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const std::string antes = Tabela().toStdString();
    const Nprocesso::TExecucaoPorNome e =
        ExecutarPorNome(QStringLiteral("TVexaDPDuplicarContabilizacao"),
                        {{QStringLiteral("pCodigoEmpresaOri"), QStringLiteral("1")},
                         {QStringLiteral("pCodigoEstabOri"), QStringLiteral("1")},
                         {QStringLiteral("pCodigoEmpresaDest"), QStringLiteral("3")},
                         {QStringLiteral("pAlterarDestino"), QStringLiteral("1")}});
    EXPECT_NE(e.Status, 0);
    EXPECT_TRUE(QString(e.Erro + e.Mensagens).contains(QStringLiteral("Deseja realmente continuar?")))
        << QString(e.Erro + e.Mensagens).toStdString();
    EXPECT_EQ(Tabela().toStdString(), antes);
}
