// The Vandra yearly integration file on a small fixture: company 1 with two
// active branches and an inactive one, charges from November 2025 to February
// 2026, posting per item, cost-centre lines for the managerial accounts (501,
// 504); location 10 has area accounts (501 fiscal, 504 corporate, 505 fair
// value), location 11 none.

#include "Ndireito.h"
#include "Nmenu.h"
#include "NesquemaAdministrador.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "TnAction.h"
#include "VexaGeneratorFileIntegracaoVandra.h"
#include "VexaLancamento.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class IntegracaoAnual : public TesteEsquema {
protected:
    void SetUp() override
    {
        // The package is loaded before the schema is set up. The run then uses a local
        // administrator login, because the processes are run by a user with rights.
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        // The processes run as vexa-job runs them: by a user with rights.
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("vandra"), QStringLiteral("s3nha-Vdr"));
        Ndireito::LoginLocal(QStringLiteral("vandra"));
        Inserir("EMPRESA", {{"CODIGOEMPRESA", 1}, {"NOMEEMPRESA", "Empresa"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB", "ATIVO"},
                {{1, 1, "Matriz", "MATRIZ", "1"}, {1, 2, "Filial", "FILIAL", "1"}, {1, 3, "Fechada", "FECHADA", "0"}});
        // The exercise is 2026. Cost centres and the managerial split are on, and only accounts
        // 501 and 504 are managerial, which decides which entries get cost-centre lines.
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2026)},
                                  {"DATAFINALEXERC", D(31, 12, 2026)}, {"TIPOCONTABILIZACAO", 2},
                                  {"UTILCENTROCUSTO", "1"}, {"UTILIZARATEIOGERENCIAL", "1"},
                                  {"INICIOUTILCENTROCUSTO", D(1, 1, 2020)}});
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "CONTAGERENCIAL"},
                {{1, 501, "4.1.01", "Depreciação", 2, "1"}, {1, 504, "4.1.04", "Depreciação societária", 2, "1"},
                 {1, 505, "4.1.05", "Depreciação a valor justo", 2, "0"}});
        Inserir("PATTABELACTB", {{"CODIGOEMPRESA", 1}, {"CONTACTB", 2011}, {"DESCRISAO", "Máquinas"}});
        // SEQ, book, nature, account, rule, batch
        const QList<QVariantList> modelos = {
            {1, "LF", 1, 501, "VlrEnc", 1},    {2, "LF", -1, 301, "VlrEnc", 1},
            {3, "LS", 1, 501, "VlrEncSoc", 2}, {4, "LS", -1, 302, "VlrEncSoc", 2},
            {5, "LS", 1, 505, "VlrEncJus", 2}, {6, "LS", -1, 302, "VlrEncJus", 2},
        };
        // Six posting models on account 2011, in two books ("LF" batch 1, "LS" batch 2), each
        // taking its value by one of the rules VlrEnc, VlrEncSoc or VlrEncJus.
        for (const QVariantList &m : modelos)
            Inserir("PATTABELACTBLCTO", {{"CODIGOEMPRESA", 1}, {"CONTACTB", 2011}, {"SEQ", m[0]},
                                         {"TIPOLANCAMENTO", m[1]}, {"NATUREZA", m[2]}, {"CONTACTBLCTO", m[3]},
                                         {"CODIGOHISTCTB", 1}, {"COMPLHISTCTB", "x"}, {"REGRAVALORLCTOCTB", m[4]},
                                         {"LOTE", m[5]}});
        // Area accounts for location 10 only; assets at location 11 have none.
        Inserir("PATINFOCTBADICVANDRA", {{"CODIGOEMPRESA", 1}, {"CODIGOLOCALFISICO", 10}, {"CONTACTBENCFISCAL", 501},
                                         {"CONTACTBENCSOCIETARIO", 504}, {"CONTACTBENCJUSTO", 505}});
        // asset, branch, cost centre, location; charges: fiscal, corporate, fair value
        const QList<QVariantList> bens = {{1, 1, 21, 10, 100.0, 80.0, 5.0},
                                          {2, 1, 22, 11, 50.0, 40.0, 0.0},
                                          {3, 2, 31, 10, 30.0, 20.0, 0.0},
                                          {4, 3, 41, 10, 70.0, 0.0, 0.0}};
        // Keys of the charges, numbered across all assets. Only nonzero book values create a
        // charge: asset 1 gets 3 x 4 = 12 charges, assets 2 and 3 get 8 each, asset 4 gets 4, for
        // 32 keys.
        int chave = 0;
        for (const QVariantList &b : bens) {
            const TBemTeste ativo(b[0].toLongLong(),
                                  {{"ADICAO", 0}, {"TIPOLANCAMENTOCONTABIL", 4}, {"DATAAQUISICAO", D(1, 1, 2025)},
                                   {"DATAINCORPORACAO", D(1, 1, 2025)}, {"QUANTIDADE", 1.0}, {"VALOR", 10000.0},
                                   {"DESCRISAO", "Bem"}, {"BEMAGLUTINADO", "0"}});
            ativo.Alocacao(b[0].toLongLong(), {{"CODIGOESTAB", b[1]}, {"CONTACTB", 2011}, {"CODIGOCENTROCUSTO", b[2]},
                                               {"CODIGOLOCALFISICO", b[3]}, {"QUANTIDADE", 1.0}, {"VALOR", 10000.0}});
            // Each month's charges grow by one real from the month before.
            for (int m = 0; m < 4; ++m) {
                // Each charge covers a calendar month: 01/11/2025 plus one month minus one day
                // ends on 30/11/2025. Asset 1's fiscal charge runs 100, 101, 102 and 103 from
                // November to February.
                const QDate mes = D(1, 11, 2025).addMonths(m);
                const QList<QVariantList> livros = {{1, 1, b[4]}, {2, 1, b[5]}, {2, 2, b[6]}};
                for (const QVariantList &l : livros)
                    if (l[2].toDouble() > 0)
                        ativo.Encargo(++chave, {{"CODIGOESTAB", b[1]}, {"CONTACTB", 2011},
                                                {"CODIGOCENTROCUSTO", b[2]}, {"DATAINICIAL", mes},
                                                {"DATAFINAL", mes.addMonths(1).addDays(-1)}, {"TIPOENCARGO", 1},
                                                {"TIPODEPRECIACAO", l[0]}, {"TIPOCONFIGURACAO", l[1]},
                                                {"VALOR", l[2].toDouble() + m}});
            }
        }
    }
    void TearDown() override
    {
        // Logs out before the base fixture tears the schema down.
        Ndireito::Logout();
        TesteEsquema::TearDown();
    }
    // The run by name as vexa-job does it; the status and the messages.
    static std::string Executar(const TParametros &mudancas)
    {
        // Defaults for company 1, January to February 2026; the given changes replace them, as the
        // November start in NovembroAFevereiroNumSoArquivo shows. The guard keeps jobs mode and
        // the Vandra flag for this run only. The result text is "status N", the error and the
        // messages.
        TParametros valores = {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/2026"}, {"pDataFinal", "02/2026"},
                               {"pContasSocietarias", ""}};
        valores += mudancas;
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        Nmodos::DefinirFlag(TnFlagModo::Vandra, true);
        const Nprocesso::TExecucaoPorNome r = Nprocesso::ExecutarPorNome(QStringLiteral("TVexaDPIntegracaoAnualVandra"),
                                                                         valores);
        return QString(QStringLiteral("status %1\n").arg(r.Status) + r.Erro + r.Mensagens).toStdString();
    }
};

} // namespace

// Two months of both active branches: the fiscal and corporate entries of a
// branch, debit account and cost centre summed into one record, the credits
// under account 0, entries without cost-centre lines under cost centre 0.
TEST_F(IntegracaoAnual, DoisMesesDasFiliaisAtivas)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirFlag(TnFlagModo::Vandra, true);
    ConferirExecucao(QStringLiteral("esperado/integracao-anual/dois-meses"),
                     QStringLiteral("TVexaDPIntegracaoAnualVandra"),
                     {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/2026"}, {"pDataFinal", "02/2026"},
                      {"pContasSocietarias", ""}, {"pCaminhoArquivo", "%SAIDA%"}});
}

TEST_F(IntegracaoAnual, NovembroAFevereiroNumSoArquivo)
{
    QTemporaryDir pasta;
    // A run from 11/2025 still writes a single file named for 2026, and the folder holds nothing
    // else.
    const std::string mensagens = Executar({{"pDataInicial", "11/2025"}, {"pCaminhoArquivo", pasta.path()}});
    const QString arquivo = QDir(pasta.path()).filePath("IntegracaoContabilAnual2026.txt");
    EXPECT_EQ(mensagens, QString("status 0\nConfirmação: Arquivo gerado com sucesso: " + arquivo + "\n").toStdString());
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{"IntegracaoContabilAnual2026.txt"});
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each month of each branch, in month and then branch order.
    QStringList meses;
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (!linha.isEmpty()) {
            // The first 8 characters hold the branch and characters 27..34 the month's last day.
            // Keys are kept in first-seen order, so the expected list checks month-then-branch
            // order. Branch 3 is absent because it is inactive: 4 months x 2 branches = 8 keys.
            const QString chave = QString::fromLatin1(linha.left(8) + ' ' + linha.mid(27, 8));
            if (!meses.contains(chave))
                meses << chave;
        }
    EXPECT_EQ(meses.join(',').toStdString(), "00000001 20251130,00000002 20251130,00000001 20251231,00000002 20251231,"
                               "00000001 20260131,00000002 20260131,00000001 20260228,00000002 20260228");
}

// The sums of a branch and month, each case a group of entries: debit account,
// credit account, value, cost centre of the first split (-1: no split).
TEST_F(IntegracaoAnual, SomasPorFilialContaECentro)
{
    struct TCaso {
        const char *Descricao;
        QList<std::array<double, 4>> Entradas;
        const char *Esperado;
    };
    // Worked sums: debit 501 at centre 21 is 10 + 2.5 = 12.5. The credit-only entries 10 + 6 = 16
    // go under account 0 and centre 0. Entries without splits go under centre 0.
    const TCaso casos[] = {
        {"sem rateio: centro 0", {{501, 0, 10, -1}}, "7;501;0;10"},
        {"fiscal e societário da mesma chave", {{501, 0, 10, 21}, {504, 0, 3, 21}, {501, 0, 2.5, 21}},
         "7;501;21;12.5|7;504;21;3"},
        {"só crédito: conta 0", {{0, 301, 10, -1}, {501, 0, 4, 22}, {0, 302, 6, -1}}, "7;0;0;16|7;501;22;4"},
        {"centro do primeiro rateio", {{501, 0, 9, 21}, {501, 0, 1, 22}}, "7;501;21;9|7;501;22;1"},
    };
    for (const TCaso &c : casos) {
        TGrupoLancamento g;
        for (const auto &[debito, credito, valor, centro] : c.Entradas) {
            TVexaLancamento &l = g.Add();
            l.ContaCtbDeb = debito;
            l.ContaCtbCred = credito;
            l.Valor = valor;
            if (centro >= 0)
                l.Rateios.append({centro, 1, valor});
        }
        QStringList linhas;
        for (const TLancamentoAnual &a : TVexaGeneratorFileIntegracaoVandra::Somar(g, 7, D(31, 1, 2026))) {
            EXPECT_EQ(a.Data, D(31, 1, 2026));
            linhas << QStringLiteral("%1;%2;%3;%4").arg(a.Estabelecimento).arg(a.ContaContabil).arg(a.CentroCusto).arg(a.Valor);
        }
        EXPECT_EQ(linhas.join('|').toStdString(), c.Esperado) << c.Descricao;
    }
}

// A failing month: the error entry, status 1, no new file, an older file of the
// same name as it was.
TEST_F(IntegracaoAnual, FalhaNaoDeixaArquivoNovo)
{
    QTemporaryDir pasta;
    const QString anterior = QDir(pasta.path()).filePath("IntegracaoContabilAnual2026.txt");
    {
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("arquivo completo anterior\r\n");
    }
    // A value rule that does not exist on sequence 4 makes every run fail. The end 01/2027, past
    // the exercise, still reports this rule error.
    Sql("update PATTABELACTBLCTO set REGRAVALORLCTOCTB = 'VlrDocAdic99' where SEQ = 4");
    for (const char *fim : {"02/2026", "01/2027"}) {
        const QString mensagens = QString::fromStdString(Executar({{"pDataFinal", fim}, {"pCaminhoArquivo", pasta.path()}}));
        EXPECT_TRUE(mensagens.startsWith("status 1\nErro: Erro ao processar o arquivo: Tabela contábil 2011, "
                                         "sequência 4: a regra 'VlrDocAdic99'"))
            << mensagens.toStdString();
        // After each failure the folder holds only the older file, with its content unchanged, as
        // checked below.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{"IntegracaoContabilAnual2026.txt"}) << fim;
    }
    QFile f(anterior);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "arquivo completo anterior\r\n");
}

TEST_F(IntegracaoAnual, AcaoSoNaEdicaoVandra)
{
    auto acao = [] {
        TnActionList lista;
        // The action for the yearly integration is listed only when the Vandra flag is on. Then it
        // has its category path, caption, menu index 10 and rights control 1.
        Nmenu::GerarAcoes(lista, {}, {12});
        const TnAction *a = lista.FindClasse(QStringLiteral("TVexaDPIntegracaoAnualVandra"));
        return (a ? QStringLiteral("%1|%2|%3|%4").arg(a->Category, a->Caption).arg(a->MenuIndex).arg(a->ControlaDireito())
                  : QStringLiteral("nenhuma"))
            .toStdString();
    };
    EXPECT_EQ(acao(), "nenhuma");
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirFlag(TnFlagModo::Vandra, true);
    EXPECT_EQ(acao(), "01 Movimentos\\25 Contabilização|Integração Anual Vandra|10|1");
}
