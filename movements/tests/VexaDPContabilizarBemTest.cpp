// The asset posting run on the demo data (charges regenerated; January 2026 has
// charges in both branches, the acquisition of asset 22 and the loss of one unit
// of asset 21): the refusals before the run, the branch checks on the desktop and
// under the job executor, runs to the journal and to the files, and the faults
// that must leave every earlier entry, period and file as it was.

#include "EnErro.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TVexaServicoContabilizacao.h"
#include "TVexaServicos.h"
#include "TVexaServicosDACON.h"
#include "TVexaServicosTransferencia.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnDMControleEstab.h"
#include "TnTransacao.h"
#include "TnUtilCFGPat.h"
#include "Nutil.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaDPConsultaLancamentosContabeis_U.h"
#include "VexaDPContabilizarBem_U.h"
#include "VexaDestinoArquivoOstrane_U.h"
#include "VexaLancamento.h"
#include "VexaTestEsquema.h"
#include "VexaTestFalhas.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace VexaTest;

namespace {

const QString PerguntaPostado = QStringLiteral(
    "Já existem lançamentos integrados com o módulo Contabilidade neste período, para esta empresa e filial. Esses "
    "lançamentos serão excluídos  e contabilizados novamente, deseja continuar?");

// A destination that writes its file and then fails, as a failed commit would
// find it.
class TDestinoFalhaAposArquivo : public TVexaDestinoArquivoOstrane {
public:
    void ProcessarGrupoLancamentos(const TGrupoLancamento &grupo, const QString &nomeArquivo) override
    {
        TVexaDestinoArquivoOstrane::ProcessarGrupoLancamentos(grupo, nomeArquivo);
        throw EnErro(QStringLiteral("Falha ao confirmar a transação"));
    }
};

class TContabilizarFalhaAposArquivo : public TVexaDPContabilizarBem {
protected:
    std::unique_ptr<TVexaDestinoContabilizacao> CriarDestino(int) override
    {
        return std::make_unique<TDestinoFalhaAposArquivo>();
    }
};

class ContabilizarBem : public TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
        std::vector<qint64> bens;
        for (qint64 b = 1; b <= 29; ++b)
            bens.push_back(b);
        TnTransacao t;
        TVexaServicos::RegerarEncargos(bens, QDate(2019, 1, 1));
        // The PIS/COFINS credits of the assets with rules that take credits.
        TVexaServicosDACON::RegerarCreditosDaconBens({1, 3, 12}, QDate(2019, 1, 1));
        t.Commit();
        // Settings read by earlier tests of the program are read again.
        ControlePat().Refresh();
        ControleEstab().Refresh();
    }

    // The run with the demo's January 2026 and the given changes.
    std::unique_ptr<TVexaDPContabilizarBem> Processo(const TParametros &mudancas = {},
                                                     std::unique_ptr<TVexaDPContabilizarBem> p = nullptr)
    {
        if (!p)
            p = std::make_unique<TVexaDPContabilizarBem>();
        p->Criar();
        TParametros valores = {{"pCodigoEmpresa", "1"},     {"pDataInicial", "01/2026"},
                               {"pDataFinal", "01/2026"},   {"pTipoContabilizar", "0"},
                               {"pTipoLancamento", "LN;LF;LS"}, {"pOrigem", "0"}};
        valores += mudancas;
        for (const auto &[alias, valor] : valores)
            p->Param(alias)->SetAsString(valor);
        return p;
    }
    // Runs it; the message tree as text.
    static QString Executar(TVexaDPContabilizarBem &p)
    {
        Nprocesso::ExecutarProcesso(p);
        return p.GetMsgTreeLista()->Texto();
    }
    // What earlier runs left: the asset model's entries with their lines and
    // links, and the posted periods.
    static QString Estado()
    {
        return Linhas("select CHAVELCTOCTB, CODIGOESTAB, DATALCTOCTB, CONTACTBDEB, CONTACTBCRED, VALORLCTOCTB, "
                      "CHAVEORIGEM from LCTOCTB order by CHAVELCTOCTB")
               + "\n#" + Linhas("select CHAVELCTOCTB, SEQLCTOGER, VALORLCTOGER from LCTOGER order by 1, 2")
               + "\n#" + Linhas("select CHAVELCTOCTB, CONTACTB, SEQ, CODIGOBEM, VALOR from PATTABELACTBLCTOCTB "
                               "order by 1, 2, 3, 4")
               + "\n#" + Linhas("select CODIGOESTAB, DATAINICIAL, DATAFINAL from PATPERIODOCONTABILIZADO "
                               "order by 1, 2");
    }
    // The entries without their keys, to compare two runs.
    static QString Lancamentos()
    {
        return Linhas("select CODIGOESTAB, DATALCTOCTB, TIPOLANCAMENTO, CONTACTBDEB, CONTACTBCRED, VALORLCTOCTB, "
                      "COMPLHIST from LCTOCTB where CODIGOORIGEM = 'PT' order by 1, 2, 3, 4, 5, 6, 7");
    }
    // January 2026 posted to the journal under the job executor.
    void PostarJaneiro()
    {
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        auto p = Processo();
        ASSERT_TRUE(Executar(*p).endsWith("Confirmação: Contabilizado com sucesso!\n")) << Executar(*p).toStdString();
    }
    QString Caminho(const QString &nome) const { return FPasta.filePath(nome); }

    QTemporaryDir FPasta;
};

} // namespace

TEST_F(ContabilizarBem, RecusasAntesDaExecucao)
{
    struct TCaso {
        TParametros Mudancas;
        TErro Esperado;
    };
    const TCaso casos[] = {
        {{{"pDataInicial", ""}}, Erro("Data inicial inválida.", "pDataInicial")},
        {{{"pDataFinal", "13/2026"}}, Erro("Data final inválida.", "pDataFinal")},
        {{{"pDataInicial", "02/2026"}}, Erro("Data inicial deve ser anterior a data final.", "pDataInicial")},
        // Company 3 has settings and no asset: refused before the audit and the
        // destination.
        {{{"pCodigoEmpresa", "3"}},
         Erro("Nenhum bem foi encontrado, antes de contabilizar execute a conversão de estrutura ou cadastre os bens "
              "manualmente!")},
    };
    for (const TCaso &c : casos) {
        auto p = Processo(c.Mudancas);
        SCOPED_TRACE(c.Esperado.Mensagem.toStdString());
        EXPECT_EQ(ErroDe([&] { p->ValidarDado(); }), c.Esperado);
        EXPECT_EQ(p->Destino(), nullptr);
    }
    EXPECT_EQ(Valor("select count(*) from LCTOCTB where CODIGOORIGEM = 'PT'").toInt(), 0);
}

// A normal asset posts its only book as LN; an asset of both books posts each in
// its own (LF fiscal, LS corporate), whatever is ticked besides.
TEST_F(ContabilizarBem, CadaLivroNoSeuTipoDeLancamento)
{
    // The meeting table (asset 9) keeps only its fiscal book, as a normal asset.
    Sql("delete from PATENCCONTACONTABIL where CODIGOBEM = 9 and TIPODEPRECIACAO <> 1");
    Sql("delete from PATCFGBEM where CODIGOBEM = 9 and TIPODEPRECIACAO <> 1");
    Sql("update PATBEM set TIPOLANCAMENTOCONTABIL = 1 where CODIGOBEM = 9");
    ASSERT_EQ(Linhas("select TIPOLANCAMENTOCONTABIL from PATBEM where CODIGOBEM in (1, 9) order by CODIGOBEM"),
              "4\n1");
    // January 2026 at the head office: the month's charge of each asset, its debit side.
    const QString fiscal1 = "1|LF|3208.33", societario1 = "1|LS|1925.00", normal9 = "9|LN|72.50";
    struct TCaso {
        const char *Marcados;
        QStringList Esperado;
    };
    const TCaso casos[] = {
        {"LF", {fiscal1}},
        {"LS", {societario1}},
        {"LN", {normal9}},
        {"LN;LF;LS", {fiscal1, societario1, normal9}},
    };
    for (const TCaso &c : casos) {
        TVexaServicoContabilizacao servico;
        TGrupoLancamento grupo;
        servico.GerarLancamentosMes(grupo, 1, 1, D(1, 1, 2026), QLatin1String(c.Marcados), false);
        std::map<std::pair<qint64, QString>, double> porBemELivro;
        for (const TVexaLancamento &l : grupo)
            for (const TVexaBemLancamento &b : l.Bens)
                if ((b.CodigoBem == 1 || b.CodigoBem == 9) && l.ContaCtbDeb != 0 &&
                    Valor("select REGRAVALORLCTOCTB from PATTABELACTBLCTO where CONTACTB = :C and SEQ = :S",
                          {b.ContaCtb, b.Seq})
                            .toString()
                            .startsWith(QLatin1String("VlrEnc")))
                    porBemELivro[{b.CodigoBem, l.TipoLancamento}] += b.Valor;
        QStringList obtido;
        for (const auto &[chave, valor] : porBemELivro)
            obtido << QStringLiteral("%1|%2|%3").arg(chave.first).arg(chave.second).arg(valor, 0, 'f', 2);
        EXPECT_EQ(obtido, c.Esperado) << c.Marcados;
    }
}

// An asset posted the normal way that holds both books is refused by name before
// anything is posted.
TEST_F(ContabilizarBem, BemNormalComDoisLivrosRecusado)
{
    Sql("update PATBEM set TIPOLANCAMENTOCONTABIL = 1 where CODIGOBEM in (1, 13)");
    auto p = Processo();
    EXPECT_EQ(ErroDe([&] { p->ValidarDado(); }),
              Erro("Bens com tipo de contabilização Normal e configurações fiscal e societária (empresa/bem/adição): "
                   "1/1/0, 1/10/1. Altere o tipo de contabilização desses bens para Fiscal/Societária antes de "
                   "contabilizar."));
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    auto q = Processo();
    EXPECT_TRUE(ErroDe([&] { Nprocesso::ExecutarProcesso(*q); }).Houve);
    EXPECT_EQ(Valor("select count(*) from LCTOCTB where CODIGOORIGEM = 'PT'").toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from PATPERIODOCONTABILIZADO where DATAINICIAL >= '2026-01-01'").toInt(), 0);
}

// Every charge of the month, the write-offs' included, reaches an entry of its
// book through a template of its own kind.
TEST_F(ContabilizarBem, TodoEncargoChegaAoSeuLivro)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    auto p = Processo({{"pDataFinal", "02/2026"}});
    ASSERT_TRUE(Executar(*p).endsWith("Confirmação: Contabilizado com sucesso!\n"));
    const QString encargos =
        "from PATENCCONTACONTABIL E join PATBEM B on B.CODIGOBEM = E.CODIGOBEM where E.TIPOENCARGO in (1, 2, 3) and "
        "E.VALOR <> 0 and E.DATAINICIAL between '2026-01-01' and '2026-02-28'";
    // The loss of asset 21 in both its books.
    EXPECT_EQ(Linhas("select E.TIPODEPRECIACAO, count(*) " + encargos + " and E.TIPOENCARGO = 2 group by 1 order by 1"),
              "1|1\n2|1");
    EXPECT_EQ(Valor("select count(*) " + encargos + " and not exists (select 1 from PATTABELACTBLCTOCTB L join LCTOCTB C "
                    "on C.CHAVELCTOCTB = L.CHAVELCTOCTB join PATTABELACTBLCTO M on M.CODIGOEMPRESA = C.CODIGOEMPRESA "
                    "and M.CONTACTB = L.CONTACTB and M.SEQ = L.SEQ where L.CODIGOBEM = E.CODIGOBEM and "
                    "upper(M.REGRAVALORLCTOCTB) = case E.TIPOENCARGO when 1 then 'VLRENC' when 2 then 'VLRENCPERDA' "
                    "else 'VLRENCVENDA' end || case when E.TIPODEPRECIACAO = 1 then '' when E.TIPOCONFIGURACAO = 2 "
                    "then 'JUS' else 'SOC' end and C.TIPOLANCAMENTO = case when B.TIPOLANCAMENTOCONTABIL = 1 then "
                    "'LN' when B.TIPOLANCAMENTOCONTABIL = 2 or (B.TIPOLANCAMENTOCONTABIL = 4 and "
                    "E.TIPODEPRECIACAO <> 1) then 'LS' else 'LF' end)")
                  .toInt(),
              0);
    // The entries read as the accountant expects: no blank left by an empty placeholder.
    EXPECT_EQ(Valor("select count(*) from LCTOCTB where COMPLHIST like ' %' or COMPLHIST like '% ' or "
                    "COMPLHIST like '%  %'").toInt(),
              0);
}

TEST_F(ContabilizarBem, AuditoriaComTresAuditoresSemCentroDeCusto)
{
    // A configuration without its opening balance: the balance audit finds it.
    Sql("update PATCFGBEM set ENCARGOACUMULADO = 0 where CODIGOCFGBEM in (110, 111)");
    // An allocation to a synthetic cost centre: found only when the company uses them.
    Sql("update PATBEMCONTACONTABIL set CODIGOCENTROCUSTO = 1 where CODIGOBEM = 9");
    const QString saldos = "Foram encontrados alguns problemas na auditoria para contabilização! Acesse a Auditoria "
                           "Saldos Anteriores, corrija e execute novamente.";
    struct TCaso {
        const char *CentroCusto;
        bool Jobs;
        QString Mensagens;
    };
    const TCaso casos[] = {
        {"0", false, "Erro: " + saldos + "\n"},
        {"1", false,
         "Erro: " + saldos
             + "\nErro: Foram encontrados alguns problemas na auditoria para contabilização! Acesse a Auditoria "
               "Alocação Por Centro de Custo, corrija e execute novamente.\n"},
        {"0", true,
         "Aviso: Saldos Anteriores: Foram encontrados alguns problemas na auditoria Saldos Anteriores. Será "
         "contabilizado as informações sem problemas.\n"},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(std::string(c.CentroCusto) + (c.Jobs ? " jobs" : " desktop"));
        Sql("update CFGEMPRESAPAT set UTILCENTROCUSTO = :U where CODIGOEMPRESA = 1", {c.CentroCusto});
        ControlePat().Refresh();
        Nmodos::TnGuardaModos guarda;
        if (c.Jobs)
            Nmodos::DefinirModo(QStringLiteral("jobs"));
        auto p = Processo();
        p->ExecutarValidacao();
        EXPECT_EQ(p->GetMsgTreeLista()->Texto(), c.Mensagens);
        // The destination is created after the audit, whatever it found.
        EXPECT_NE(p->Destino(), nullptr);
    }
}

TEST_F(ContabilizarBem, ChecagensDasFiliais)
{
    PostarJaneiro();
    const QString matriz = "Informação: Empresa: 1 - Metalúrgica Vale do Itajaí Ltda. / Estabelecimento: 1 - MATRIZ "
                           "BLUMENAU\n";
    const QString filial = "Informação: Empresa: 1 - Metalúrgica Vale do Itajaí Ltda. / Estabelecimento: 2 - FILIAL "
                           "JOINVILLE\n";
    const QString jaPostado = "Informação: Já existem lançamentos integrados com o módulo Contabilidade neste período, "
                              "para esta empresa e filial. Esses lançamentos serão excluídos e contabilizados "
                              "novamente.\n";
    struct TCaso {
        const char *Nome;
        std::function<void()> Preparar;
        TParametros Mudancas;
        bool Jobs;
        int Resposta;   // -2: no question
        QString Mensagens;
        bool Muda;      // the posted month is replaced (by equal entries)
    };
    const TCaso casos[] = {
        {"filial sem contabilidade",
         [] { Sql("update ESTAB set USACONTABILIDADE = '0' where CODIGOEMPRESA = 1 and CODIGOESTAB = 1"); },
         {},
         true,
         -2,
         matriz + "Erro: O módulo da Contabilidade não está disponível ou esta filial não utiliza contabilização.\n"
             + filial + jaPostado + "Informação: Gerados 4 lançamentos\nConfirmação: Contabilizado com sucesso!\n",
         true},
        {"fora do exercício",
         [] {},
         {{"pDataInicial", "12/2025"}, {"pDataFinal", "12/2025"}},
         false,
         -2,
         matriz + "Erro: O período selecionado está fora do exercício social da empresa/filial.\n" + filial
             + "Erro: O período selecionado está fora do exercício social da empresa/filial.\n"
               "Aviso: Nenhum lançamento Gerado\n",
         false},
        {"período posterior contabilizado",
         [] {
             Inserir("PATPERIODOCONTABILIZADO", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 2},
                                                 {"DATAINICIAL", D(1, 3, 2026)}, {"DATAFINAL", D(31, 3, 2026)}});
         },
         {},
         true,
         -2,
         matriz + jaPostado + filial
             + "Erro: Existem períodos contabilizados após a data final, é necessário limpar os mesmos para "
               "continuar!\n",
         false},
        {"desktop: Não", [] {}, {}, false, 1, matriz + "Erro: Cancelado pelo usuário!\n", false},
        {"desktop: Sim", [] {}, {{"pCodigoEstab", "2"}}, false, 0,
         filial + "Informação: Gerados 4 lançamentos\nConfirmação: Contabilizado com sucesso!\n", true},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Nome);
        TnTransacao preparo;
        c.Preparar();
        ControleEstab().Refresh();
        const QString antes = Estado();
        Nmodos::TnGuardaModos guarda;
        if (c.Jobs)
            Nmodos::DefinirModo(QStringLiteral("jobs"));
        auto p = Processo(c.Mudancas);
        Respostas r;
        if (c.Resposta >= 0)
            r.Esperar(PerguntaPostado, c.Resposta);
        QString obtido = Executar(*p);
        // The entry counts are those of the demo month.
        obtido.replace(QRegularExpression("Gerados \\d+ lançamentos"), "Gerados 4 lançamentos");
        EXPECT_EQ(obtido.toStdString(), c.Mensagens.toStdString());
        if (!c.Muda)
            EXPECT_EQ(Estado(), antes);
        preparo.RollBack();
        ControleEstab().Refresh();
    }
}

TEST_F(ContabilizarBem, JornalEArquivos)
{
    {
        // One month, both branches, not posted: no question, one period per branch.
        Respostas r;
        auto p = Processo();
        const QString mensagens = Executar(*p);
        EXPECT_TRUE(mensagens.startsWith("Informação: Empresa: 1 - Metalúrgica Vale do Itajaí Ltda. / "
                                         "Estabelecimento: 1"));
        const int n = Valor("select count(*) from LCTOCTB where CODIGOORIGEM = 'PT'").toInt();
        EXPECT_GT(n, 0);
        EXPECT_TRUE(mensagens.endsWith("Informação: Gerados " + QString::number(n)
                                       + " lançamentos\nConfirmação: Contabilizado com sucesso!\n"))
            << mensagens.toStdString();
        // Both branches have entries, in list order.
        EXPECT_EQ(Linhas("select CODIGOESTAB from LCTOCTB group by CODIGOESTAB order by min(CHAVELCTOCTB)"), "1\n2");
        EXPECT_EQ(Linhas("select CODIGOESTAB, DATAINICIAL, DATAFINAL from PATPERIODOCONTABILIZADO "
                         "where DATAINICIAL >= '2026-01-01' order by 1"),
                  "1|2026-01-01|2026-01-31\n2|2026-01-01|2026-01-31");
    }
    const QString lancamentos = Lancamentos();
    {
        // The journal text file of the same month: the expected file.
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        auto p = Processo({{"pTipoContabilizar", "1"}, {"pArquivo", Caminho("diario.txt")}});
        EXPECT_TRUE(Executar(*p).endsWith("Confirmação: Contabilizado com sucesso!\n"));
        const QStringList arquivos = QDir(FPasta.path()).entryList({"diario_1_2_*.txt"});
        ASSERT_EQ(arquivos.size(), 1);
        ConferirArquivo("esperado/contabilizacao/diario-janeiro-2026.txt", Caminho(arquivos.first()));
    }
    // The file replaced the journal's entries of the month.
    EXPECT_EQ(Valor("select count(*) from LCTOCTB where CODIGOORIGEM = 'PT'").toInt(), 0);
    {
        // The Siare file: its extra data are asked while validating.
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        auto p = Processo({{"pTipoContabilizar", "2"}, {"pArquivo", Caminho("siare.txt")}});
        EXPECT_TRUE(Executar(*p).endsWith("Confirmação: Contabilizado com sucesso!\n"));
        EXPECT_TRUE(QFile::exists(Caminho("siare.txt")));
    }
    {
        // No entries (no template left): a warning, and the periods are still recorded.
        TnTransacao semModelos;
        Sql("delete from PATTABELACTBLCTO");
        Sql("delete from PATPERIODOCONTABILIZADO where DATAINICIAL >= '2026-01-01'");
        auto p = Processo();
        const QString mensagens = Executar(*p);
        EXPECT_TRUE(mensagens.endsWith("Aviso: Nenhum lançamento Gerado\n")) << mensagens.toStdString();
        EXPECT_EQ(Valor("select count(*) from PATPERIODOCONTABILIZADO where DATAINICIAL >= '2026-01-01'").toInt(), 2);
        semModelos.RollBack();
    }
    {
        // Posting again gives the same entries, keys aside.
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        auto p = Processo();
        Executar(*p);
        EXPECT_EQ(Lancamentos(), lancamentos);
    }
}

// In the Vandra edition the file destination is the Vandra journal file, filled
// by the edition's posting service: entries numbered branch x 1000 + the
// template's batch, charge debits on the locations' area accounts.
TEST_F(ContabilizarBem, ArquivoVandraNaEdicaoVandra)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    Nmodos::DefinirFlag(TnFlagModo::Vandra, true);
    auto p = Processo({{"pTipoContabilizar", "1"}, {"pArquivo", Caminho("vandra.txt")}});
    EXPECT_TRUE(Executar(*p).endsWith("Confirmação: Contabilizado com sucesso!\n"));
    QFile f(Caminho("vandra.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList numeros, debitos;
    for (const QByteArray &linha : f.readAll().split('\n')) {
        const QList<QByteArray> campos = linha.split(';');
        if (campos.size() < 4)
            continue;
        if (!numeros.contains(QString::fromLatin1(campos[1])))
            numeros << QString::fromLatin1(campos[1]);
        if (campos[3] == "D" && !debitos.contains(QString::fromLatin1(campos[2])))
            debitos << QString::fromLatin1(campos[2]);
    }
    numeros.sort();
    EXPECT_EQ(numeros.join(','), "000000001001,000000001002,000000002001,000000002002");
    // The corporate charges of the areas.
    EXPECT_TRUE(debitos.contains("504")) << debitos.join(',').toStdString();
}

TEST_F(ContabilizarBem, FalhasDeixamOMesPostadoComoEstava)
{
    PostarJaneiro();
    const QString estado = Estado();
    ASSERT_GT(Valor("select count(*) from LCTOCTB").toInt(), 0);
    struct TCaso {
        const char *Nome;
        std::function<void()> Preparar;
        TParametros Mudancas;
        QString Mensagem;   // the last message, or the error raised
        bool Levanta;
        std::unique_ptr<TVexaDPContabilizarBem> Processo = nullptr;
    };
    TCaso casos[] = {
        {"segunda filial com diferença",
         [] {
             // A template of the Joinville branch without its counter-template.
             Inserir("PATTABELACTBLCTO", {{"CODIGOEMPRESA", 1}, {"CONTACTB", 202}, {"SEQ", 99}, {"CODIGOESTAB", 2},
                                          {"TIPOLANCAMENTO", "LF"}, {"NATUREZA", 1}, {"CONTACTBLCTO", 501},
                                          {"CODIGOHISTCTB", 1}, {"COMPLHISTCTB", "Sem contrapartida"},
                                          {"REGRAVALORLCTOCTB", "VlrEnc"}});
         },
         {},
         "Erro: O estabelecimento 2 apresenta diferenças contábeis, contabilização cancelada!",
         false},
        {"arquivo numa pasta que não existe",
         [] {},
         {{"pTipoContabilizar", "1"}, {"pArquivo", "/nao/existe/pasta/diario.txt"}},
         "",
         true},
        {"erro do repositório",
         [] {
             // Another module's entry holds the key the journal will take next.
             const qint64 proxima = Valor("select max(CHAVELCTOCTB) from LCTOCTB").toLongLong() + 1;
             Inserir("LCTOCTB", {{"CODIGOEMPRESA", 1}, {"CHAVELCTOCTB", proxima}, {"CODIGOESTAB", 1},
                                 {"DATALCTOCTB", D(1, 6, 2026)}, {"VALORLCTOCTB", 1.0}, {"CODIGOORIGEM", "XX"}});
         },
         {},
         "",
         true},
        {"arquivo gravado e transação que falha",
         [] {},
         {{"pTipoContabilizar", "1"}, {"pArquivo", ""}},
         "Falha ao confirmar a transação",
         true,
         std::make_unique<TContabilizarFalhaAposArquivo>()},
    };
    casos[3].Mudancas = {{"pTipoContabilizar", "1"}, {"pArquivo", Caminho("falha.txt")}};
    for (TCaso &c : casos) {
        SCOPED_TRACE(c.Nome);
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        c.Preparar();
        const QString antes = Estado();
        auto p = Processo(c.Mudancas, std::move(c.Processo));
        const TErro erro = ErroDe([&] { Nprocesso::ExecutarProcesso(*p); });
        EXPECT_EQ(erro.Houve, c.Levanta) << erro.Mensagem.toStdString();
        if (c.Levanta && !c.Mensagem.isEmpty())
            EXPECT_EQ(erro.Mensagem, c.Mensagem);
        if (!c.Levanta)
            EXPECT_TRUE(p->GetMsgTreeLista()->Texto().endsWith(c.Mensagem + "\n"))
                << p->GetMsgTreeLista()->Texto().toStdString();
        EXPECT_EQ(Estado(), antes);
        EXPECT_EQ(QDir(FPasta.path()).entryList(QDir::Files), QStringList());
        Sql("delete from PATTABELACTBLCTO where SEQ = 99");
        Sql("delete from LCTOCTB where CODIGOORIGEM = 'XX'");
        EXPECT_EQ(Estado(), estado);
    }
}

TEST_F(ContabilizarBem, LimparEContabilizarDeNovo)
{
    PostarJaneiro();
    const QString lancamentos = Lancamentos();
    const auto limpar = [](const TParametros &mudancas) {
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPLimparContabilizacaoBem"));
        auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
        TParametros valores = {{"pCodigoEmpresa", "1"}, {"pCompetInicial", "01/2026"}, {"pCompetFinal", "01/2026"}};
        for (const auto &[alias, valor] : valores + mudancas)
            p->Param(alias)->SetAsString(valor);
        Nprocesso::ExecutarProcesso(*p);
        QString texto = p->GetMsgTreeLista()->Texto();
        return texto.replace(QRegularExpression("Tempo decorrido: [0-9:]+"), "Tempo decorrido");
    };
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    // Entries of branch 1 in the month beside the run's: by origin and origin key.
    const QList<QVariantList> outros = {
        {900001, "PT", "PAT20260131E0000000001"},   // the run's kind: deleted by the statement
        {900002, "PT", "PAT20260131X0000000001"},   // a letter outside the nine: the service's
        {900003, "IM", "PAT20260131E0000000001"},   // the item model's: stays
        {900004, "XX", "LAN20260131E0000000001"},   // another module's: stays
        {900005, "PT", "PATX0260131E"},             // too short a key... still PT: the service's
    };
    for (const QVariantList &o : outros)
        Inserir("LCTOCTB", {{"CODIGOEMPRESA", 1}, {"CHAVELCTOCTB", o[0]}, {"CODIGOESTAB", 1},
                            {"DATALCTOCTB", D(31, 1, 2026)}, {"VALORLCTOCTB", 1.0}, {"CODIGOORIGEM", o[1]},
                            {"CHAVEORIGEM", o[2]}});
    const int daMatriz = Valor("select count(*) from LCTOCTB where CODIGOESTAB = 1 and CODIGOORIGEM = 'PT'").toInt();
    // Joinville without accounting: refused, its entries and period stay.
    Sql("update ESTAB set USACONTABILIDADE = '0' where CODIGOEMPRESA = 1 and CODIGOESTAB = 2");
    ControleEstab().Refresh();
    const QString daFilial = Linhas("select CHAVELCTOCTB from LCTOCTB where CODIGOESTAB = 2 order by 1");
    EXPECT_EQ(limpar({}).toStdString(),
              "Aviso: ATENÇÃO: Antes de executar esta rotina, certifique-se de ter efetuado uma ou mais cópias de "
              "segurança da base de dados.\r\nDeseja realmente efetuar a limpeza da contabilização para estas "
              "empresas/filiais?\n"
              "Informação: Empresa: 1 - Metalúrgica Vale do Itajaí Ltda. / Estabelecimento: 1 - MATRIZ BLUMENAU\n"
              "Exclusão: Excluídos "
                  + std::to_string(daMatriz)
                  + " lançamentos contábeis.\n"
                    "Informação: Empresa: 1 - Metalúrgica Vale do Itajaí Ltda. / Estabelecimento: 2 - FILIAL "
                    "JOINVILLE\n"
                    "Erro: O módulo da contabilidade não está disponível ou esta filial não utiliza Contabilização.\n"
                    "Confirmação: Limpeza concluída.\nAviso: Tempo decorrido\n");
    EXPECT_EQ(Linhas("select CHAVELCTOCTB, CODIGOORIGEM from LCTOCTB where CODIGOESTAB = 1 and CODIGOORIGEM is not null order by 1"),
              "900003|IM\n900004|XX");
    EXPECT_EQ(Linhas("select CHAVELCTOCTB from LCTOCTB where CODIGOESTAB = 2 order by 1"), daFilial);
    EXPECT_EQ(Linhas("select CODIGOESTAB from PATPERIODOCONTABILIZADO where DATAINICIAL >= '2026-01-01'"), "2");

    // The refusals before any change.
    EXPECT_EQ(ErroDe([&] { limpar({{"pCompetFinal", "12/2025"}}); }),
              Erro("Não é possível limpar a contabilização pois existem períodos contabilizados após o período final "
                   "informado!"));
    Sql("delete from PATPERIODOCONTABILIZADO where CODIGOESTAB = 2");
    EXPECT_EQ(ErroDe([&] { limpar({{"pCompetInicial", "02/2026"}}); }),
              Erro("Competência inicial não pode ser maior que a competência final!", "pCompetInicial"));

    // Both branches cleared, then posted again: the same entries, keys aside.
    Sql("update ESTAB set USACONTABILIDADE = '1' where CODIGOEMPRESA = 1 and CODIGOESTAB = 2");
    Sql("delete from LCTOCTB where CHAVELCTOCTB >= 900000");
    ControleEstab().Refresh();
    limpar({});
    EXPECT_EQ(Valor("select count(*) from LCTOCTB where CODIGOORIGEM = 'PT'").toInt(), 0);
    auto p = Processo();
    EXPECT_TRUE(Executar(*p).endsWith("Confirmação: Contabilizado com sucesso!\n"));
    EXPECT_EQ(Lancamentos(), lancamentos);
}

// A clearing that fails keeps nothing and says nothing was deleted: the
// branches stay named as the error's context, their counts are gone.
TEST_F(ContabilizarBem, LimpezaQueFalhaNaoDizOQueExcluiu)
{
    PostarJaneiro();
    const QString lancamentos = Lancamentos();
    FalharEscrita(QStringLiteral("PATPERIODOCONTABILIZADO"), QStringLiteral("delete"), QStringLiteral("old.CODIGOESTAB = 2"));
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPLimparContabilizacaoBem"));
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    for (const auto &[alias, valor] :
         TParametros{{"pCodigoEmpresa", "1"}, {"pCompetInicial", "01/2026"}, {"pCompetFinal", "01/2026"}})
        p->Param(alias)->SetAsString(valor);
    Nprocesso::ExecutarProcesso(*p);
    const QString texto = p->GetMsgTreeLista()->Texto();
    EXPECT_TRUE(texto.contains("empresas/filiais?\n"
                               "Informação: Empresa: 1 - Metalúrgica Vale do Itajaí Ltda. / Estabelecimento: 1 - MATRIZ "
                               "BLUMENAU\n"
                               "Informação: Empresa: 1 - Metalúrgica Vale do Itajaí Ltda. / Estabelecimento: 2 - FILIAL "
                               "JOINVILLE\n"
                               "Erro: Limpeza cancelada! Não foi possível excluir os lançamentos contábeis no banco de "
                               "dados (Tabela: LCTOCTB).\r\n"))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains("Excluídos")) << texto.toStdString();
    EXPECT_EQ(Lancamentos(), lancamentos);
}

// A transfer on the month's last day posts its "Saída" and its "Entrada" in that
// month, each in its branch; the transfer cannot be cancelled while the month is
// posted in the branch it went to, and the month's clearing takes its entries.
TEST_F(ContabilizarBem, TransferenciaNoUltimoDiaDoMes)
{
    ITransferenciaInfo info;
    info.CodigoEmpresa = 1;
    info.CodigoBem = 27;
    info.DataTransferencia = D(31, 1, 2026);
    info.CodigoEstab = 2;
    info.ContaCtb = 203;
    info.CodigoCentroCusto = 32;
    info.CodigoLocalFisico = 16;
    qint64 operacao = 0;
    {
        TnTransacao t;
        operacao = TVexaServicosTransferencia::EFetuarTranferencia(27, info);
        t.Commit();
    }
    PostarJaneiro();
    const QString transferencias = QStringLiteral(
        "select CODIGOESTAB, DATALCTOCTB, coalesce(CONTACTBDEB, 0), coalesce(CONTACTBCRED, 0), VALORLCTOCTB from LCTOCTB "
        "where CHAVEORIGEM like 'PAT________T%' order by 1, 3, 4");
    EXPECT_EQ(Linhas(transferencias).toStdString(), "1|2026-01-31|0|203|320000\n1|2026-01-31|103|0|320000\n"
                                                    "2|2026-01-31|0|103|320000\n2|2026-01-31|203|0|320000");

    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const auto executar = [](const QString &classe, const TParametros &valores) {
        TnDMPtr dm = Nutilform::CriarDMNovo(classe);
        auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
        for (const auto &[alias, valor] : valores)
            p->Param(alias)->SetAsString(valor);
        Nprocesso::ExecutarProcesso(*p);
        return p->GetMsgTreeLista()->Texto();
    };
    const TParametros cancelar = {
        {"pCodigoEmpresa", "1"}, {"pCodigoBem", "27"}, {"pCodigoControleBaixa", QString::number(operacao)}};
    EXPECT_EQ(ErroDe([&] { executar(QStringLiteral("TVexaDPCancelarTransferenciaPatBem"), cancelar); }),
              Erro("Não é possível cancelar a transferência pois existem contabilizações após a data da mesma!"));
    executar(QStringLiteral("TVexaDPLimparContabilizacaoBem"),
             {{"pCodigoEmpresa", "1"}, {"pCompetInicial", "01/2026"}, {"pCompetFinal", "01/2026"}});
    EXPECT_EQ(Linhas(transferencias), "");
    EXPECT_TRUE(executar(QStringLiteral("TVexaDPCancelarTransferenciaPatBem"), cancelar)
                    .contains("Confirmação: Cancelado com sucesso!"));
}

TEST_F(ContabilizarBem, ConsultaDosLancamentos)
{
    const auto consultar = [](const TParametros &mudancas) {
        auto q = std::make_unique<TVexaDPConsultaLancamentosContabeis>();
        q->Criar();
        TParametros valores = {{"pCodigoEmpresa", "1"}, {"pPeriodoInicial", "01/2026"}, {"pPeriodoFinal", "01/2026"},
                               {"pTipoLancamento", "LN;LF;LS"}};
        for (const auto &[alias, valor] : valores + mudancas)
            q->Param(alias)->SetAsString(valor);
        EXPECT_TRUE(Nprocesso::ExecutarProcesso(*q));
        return q;
    };
    const auto coluna = [](TnClientDataSet *ds, const char *campo) {
        QStringList valores;
        for (ds->First(); !ds->Eof(); ds->Next())
            valores << ds->FieldByName(QLatin1String(campo))->AsString();
        valores.removeDuplicates();
        return valores.join(',');
    };

    // Nothing stored: generated entries, numbered 1, 2, 3... across both branches.
    auto q = consultar({});
    EXPECT_EQ(q->GeracoesServico(), 2);
    EXPECT_EQ(coluna(q->cdsDados, "DescrisaoSituacao"), "Não contabilizado");
    EXPECT_EQ(coluna(q->cdsDados, "CodigoEstab"), "1,2");
    const int n = q->cdsDados->RecordCount();
    ASSERT_GT(n, 2);
    QStringList numeros;
    for (int i = 1; i <= n; ++i)
        numeros << QString::number(i);
    EXPECT_EQ(coluna(q->cdsDados, "ChaveLctoCtb"), numeros.join(','));
    EXPECT_EQ(q->cdsLancamento->RecordCount(), n);
    // The book shows by name.
    QStringList livros;
    for (q->cdsLancamento->First(); !q->cdsLancamento->Eof(); q->cdsLancamento->Next())
        livros << q->cdsLancamento->FieldByName("TipoLancamento")->DisplayText();
    livros.removeDuplicates();
    livros.sort();
    EXPECT_EQ(livros.join(','), "Lançamento Fiscal,Lançamento Societário");
    // Each account shows its name from the company's chart.
    int nomeadas = 0;
    for (q->cdsLancamento->First(); !q->cdsLancamento->Eof(); q->cdsLancamento->Next())
        for (const auto &[conta, nome] : {std::pair{"ContaCtbDebito", "DescrContaDebito"},
                                          std::pair{"ContaCtbCredito", "DescrContaCredito"}}) {
            const TnField *f = q->cdsLancamento->FieldByName(conta);
            if (f->IsNull())
                continue;
            ++nomeadas;
            EXPECT_EQ(q->cdsLancamento->FieldByName(nome)->DisplayText(),
                      Linhas(QStringLiteral("select DESCRCONTA from PLANOESPEC where CODIGOEMPRESA = 1 and CONTACTB = %1")
                                 .arg(qint64(f->AsFloat()))))
                << conta;
        }
    EXPECT_GT(nomeadas, 0);

    // The web totals: a key that is no number is refused; a generated row's
    // managerial total comes from its own cost-centre lines.
    EXPECT_EQ(ErroDe([&] { q->GetValoresTotalizadoresCloudAjax(1, 1, 1, "1 or 1=1", 0, 0, 0); }),
              Erro("Chave de lançamento inválida: 1 or 1=1"));
    double ger = 0;
    for (q->cdsDadoGer->First(); !q->cdsDadoGer->Eof(); q->cdsDadoGer->Next())
        if (q->cdsDadoGer->FieldByName("ChaveLctoCtb")->AsFloat() == 1)
            ger += q->cdsDadoGer->FieldByName("Valor")->AsFloat();
    const QJsonObject totais = q->GetValoresTotalizadoresCloudAjax(3, 1, 1, "1", 12345, 12000, 12345);
    EXPECT_EQ(totais.value("TotalGerCloud").toString(), Nutil::FormatFloat("#,##0.00", ger));
    EXPECT_EQ(totais.value("TotalDebCtbCloud").toString(), Nutil::FormatFloat("#,##0.00", 123.45));
    EXPECT_EQ(totais.value("TotDifCtbCloud").toString(), Nutil::FormatFloat("#,##0.00", 3.45));
    EXPECT_EQ(totais.value("QntCredCloud").toString(), "3");

    // The rule groups: only "Perdas" ticked lists the loss's entries alone.
    auto perdas = consultar({{"pFiltroRegras", "3"}});
    ASSERT_GT(perdas->cdsDadoBem->RecordCount(), 0);
    for (const QString &regra : coluna(perdas->cdsDadoBem, "Regra").split(','))
        EXPECT_TRUE(TVexaDPConsultaLancamentosContabeis::RegraDoGrupo(3, regra)) << regra.toStdString();
    struct TCaso {
        int Grupo;
        const char *Regra;
        bool Pertence;
    };
    for (const TCaso &c : {TCaso{2, "VlrVenda", true}, TCaso{2, "VLRBEM", false}, TCaso{1, "VlrBem", true},
                           TCaso{2, "VlrVenda - VlrEncVenda", false}, TCaso{8, "VlrDocAdic(1)", true},
                           TCaso{7, "VLRAGLUTINACAO", true}, TCaso{6, "VlrCredPIS", true}})
        EXPECT_EQ(TVexaDPConsultaLancamentosContabeis::RegraDoGrupo(c.Grupo, c.Regra), c.Pertence) << c.Regra;

    // Posted: the stored entries, without the service; the filter does not apply to them.
    PostarJaneiro();
    auto guardados = consultar({{"pFiltroRegras", "3"}});
    EXPECT_EQ(guardados->GeracoesServico(), 0);
    EXPECT_EQ(guardados->cdsDados->RecordCount(), Valor("select count(*) from LCTOCTB where CODIGOORIGEM = 'PT'").toInt());
    EXPECT_EQ(Linhas("select min(CHAVELCTOCTB) from LCTOCTB where CODIGOORIGEM = 'PT'"), coluna(guardados->cdsDados, "DescrisaoSituacao").split(',').first());
    // A posted month without stored entries: "Não Relacionado".
    Sql("delete from LCTOCTB where CODIGOESTAB = 2");
    auto semEntradas = consultar({{"pCodigoEstab", "2"}});
    EXPECT_EQ(coluna(semEntradas->cdsDados, "DescrisaoSituacao"), "Não Relacionado");
}
