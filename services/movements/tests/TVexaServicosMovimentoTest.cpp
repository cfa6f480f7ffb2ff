// Write-off, transfer and their cancellations on the demo database: a movement
// followed by its cancellation gives every table it touches back as it was, and
// what the services refuse changes nothing.

#include "EnErro.h"
#include "Ncatalogo.h"
#include "Nesquema.h"
#include "TVexaServicos.h"
#include "TVexaServicosBaixa.h"
#include "TVexaServicosDACON.h"
#include "TVexaServicosTransferencia.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// The tables a movement touches; charges without their generated key.
const char *const TABELAS_MOVIMENTO[] = {"PATBEM", "PATBEMCONTACONTABIL", "PATBAIXABEMCONTACONTABIL",
                                         "PATTRANSFBEMCONTACONTABIL", "PATCONTROLEOPERACAO",
                                         "PATBEMDOCUMENTOFISCAL", "PATENCCONTACONTABIL", "PATCREDITODACON"};

// Runs each test on the demo schema. The helpers take a snapshot of the movement tables as text
// and build write-off and transfer requests for company 1.
class ServicosMovimento : public TesteEsquemaDemo {
protected:
    static QString Tabela(const char *nome)
    {
        // Every column of the table as the catalogue lists it.
        const Nesquema::TTabela *t = Ncatalogo::Tabela(QLatin1String(nome));
        QStringList colunas = t->NomesColunas();
        // The charges' generated key is left out, so charge rows that differ only in that key
        // compare equal.
        colunas.removeAll(QStringLiteral("CODIGOENCCONTACONTABIL"));
        const QString lista = colunas.join(QStringLiteral(", "));
        // Ordering by every column kept makes the text independent of the order the database
        // returns rows in.
        return Linhas(QStringLiteral("select %1 from %2 order by %1").arg(lista, QLatin1String(nome)));
    }

    // One text per table of TABELAS_MOVIMENTO, keyed by the table's name.
    static QMap<QString, QString> Foto()
    {
        QMap<QString, QString> foto;
        for (const char *t : TABELAS_MOVIMENTO)
            foto.insert(QLatin1String(t), Tabela(t));
        return foto;
    }

    static void ConferirRestauracao(const QMap<QString, QString> &antes, const QMap<QString, QString> &depois)
    {
        // Each table of the earlier snapshot is compared. A table absent from the later one gives
        // an empty text and fails, and the failure names the table.
        for (auto it = antes.constBegin(); it != antes.constEnd(); ++it)
            EXPECT_EQ(depois.value(it.key()), it.value()) << it.key().toStdString();
    }

    // The asset's charges and credits as the services leave them.
    static void Regenerar(qint64 bem)
    {
        // Called before a snapshot, so a cancellation is compared against rows the services
        // produced rather than the seeded ones.
        TVexaServicos::RegerarEncargos(bem, QDate());
        TVexaServicosDACON::RegerarCreditosDaconBem(bem, QDate());
    }

    // Quantity defaults to 0. As these tests use it, forma 1 goes with writing off the whole asset
    // and forma 2 with a partial write-off of `quantidade`.
    static IBaixaInfo Baixa(qint64 bem, int tipo, int forma, const QDate &data, double quantidade = 0)
    {
        IBaixaInfo b;
        b.CodigoEmpresa = 1;
        b.CodigoBem = bem;
        b.TipoBaixa = tipo;
        b.Baixa = forma;
        b.DataBaixa = data;
        b.Quantidade = quantidade;
        b.Sumaria = QStringLiteral("Baixa de teste");
        return b;
    }

    static ITransferenciaInfo Transferencia(qint64 bem, const QDate &data)
    {
        ITransferenciaInfo t;
        t.CodigoEmpresa = 1;
        t.CodigoBem = bem;
        t.DataTransferencia = data;
        // Branch 2, cost centre 31 and location 15 are the destination the transfer test expects
        // on the new allocations.
        t.CodigoEstab = 2;
        t.CodigoCentroCusto = 31;
        t.CodigoLocalFisico = 15;
        return t;
    }
};

} // namespace

// A press bought in 2012, its tax book finished before the head office's last
// posted month (December 2018): fully depreciated (SITUACAO 4) until sold.
TEST_F(ServicosMovimento, VendaTotalDeBemDepreciadoECancelamentoRestauramTudo)
{
    TBemTeste(900, {{"DATAAQUISICAO", D(10, 1, 2012)}, {"DATAINCORPORACAO", D(10, 1, 2012)}, {"QUANTIDADE", 1},
                    {"VALOR", 5000}, {"DESCRISAO", QStringLiteral("Prensa excêntrica")}})
        .Livro(900, {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}, {"PERCENTUALENCARGO", 20}, {"VALORRESIDUAL", 0},
                     {"ENCARGOACUMULADO", 0}, {"CONTACTBENCARGO", 501}})
        .Alocacao(900, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"CODIGOCENTROCUSTO", 21}, {"CODIGOLOCALFISICO", 7},
                        {"VALOR", 5000}, {"VALORSOCIETARIO", 5000}});
    Regenerar(900);
    // A precondition: an ASSERT stops the test before a snapshot is taken from a wrong start.
    ASSERT_EQ(Valor("select SITUACAO from PATBEM where CODIGOBEM = 900").toInt(), 4);
    const auto antes = Foto();

    // A total sale (type 3). The last argument 0 links no outgoing fiscal entry, unlike 6001 in
    // the next test.
    const qint64 operacao = TVexaServicosBaixa::EfetuarBaixa(900, Baixa(900, 3, 1, D(20, 2, 2026)), 0);
    // The whole quantity 1 and value 5000 of allocation 900 leave, marked with the operation's
    // number.
    EXPECT_EQ(Linhas("select CODIGOBEMCONTACONTABIL, DATABAIXA, QUANTIDADE, VALOR, TIPOBAIXA, CODIGOCONTROLEBAIXA "
                     "from PATBAIXABEMCONTACONTABIL where CODIGOCONTROLEBAIXA = :OP",
                     {operacao}),
              QStringLiteral("900|2026-02-20|1|5000|3|%1").arg(operacao));
    // SITUACAO goes from 4 to 2, dated the day of the sale.
    EXPECT_EQ(Linhas("select SITUACAO, DATASITUACAO from PATBEM where CODIGOBEM = 900"), "2|2026-02-20");
    // Exactly one sale charge row (TIPOENCARGO 3).
    EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL where CODIGOBEM = 900 and TIPOENCARGO = 3").toInt(), 1);

    TVexaServicosBaixa::CancelarBaixa(900, operacao);
    // The cancellation must also bring SITUACAO back to 4.
    ConferirRestauracao(antes, Foto());
}

TEST_F(ServicosMovimento, PerdaParcialComNotaDeSaidaECancelamentoRestauramTudo)
{
    Regenerar(11);
    const auto antes = Foto();

    // A partial loss (type 2) of 2 units, with outgoing fiscal entry 6001.
    const qint64 operacao = TVexaServicosBaixa::EfetuarBaixa(11, Baixa(11, 2, 2, D(20, 2, 2026), 2), 6001);
    EXPECT_EQ(Linhas("select QUANTIDADE, VALOR, TIPOBAIXA from PATBAIXABEMCONTACONTABIL where CODIGOCONTROLEBAIXA = :OP",
                     {operacao}),
              "2|2480|2");
    // The entry's document is linked to the operation as TIPODOCUMENTO 2.
    EXPECT_EQ(Linhas("select CODIGODOCUMENTOFISCAL, TIPODOCUMENTO, CODIGOCONTROLEOPERACAO from PATBEMDOCUMENTOFISCAL "
                     "where CODIGOBEM = 11"),
              QStringLiteral("4|2|%1").arg(operacao));
    // A partial write-off leaves the asset's SITUACAO at 0.
    EXPECT_EQ(Valor("select SITUACAO from PATBEM where CODIGOBEM = 11").toInt(), 0);

    TVexaServicosBaixa::CancelarBaixa(11, operacao);
    ConferirRestauracao(antes, Foto());
}

TEST_F(ServicosMovimento, TransferenciaDeBemComDuasAlocacoesECancelamentoRestauramTudo)
{
    Regenerar(10);
    const auto antes = Foto();

    // Each current allocation of asset 10 moves whole, 12 units and 8 units.
    const qint64 operacao = TVexaServicosTransferencia::EFetuarTranferencia(10, Transferencia(10, D(10, 12, 2025)));
    EXPECT_EQ(Linhas("select CODIGOBEMCONTACONTABIL, DATATRANSF, QUANTIDADE, VALOR, CONTACTB, CODIGOCENTROCUSTO, "
                     "CODIGOLOCALFISICO from PATTRANSFBEMCONTACONTABIL where CODIGOCONTROLETRANSF = :OP "
                     "order by CODIGOBEMCONTACONTABIL",
                     {operacao}),
              "10|2025-12-10|12|14280|202|31|15\n11|2025-12-10|8|9520|202|31|15");
    // The old allocations close on the transfer day, and the new ones in branch 2 start the next
    // day. Their CODIGOORIGEM names the allocation each one came from, and the account 202 is
    // kept.
    EXPECT_EQ(Linhas("select CODIGOORIGEM, CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, DATAINICIAL, "
                     "DATAFINAL, QUANTIDADE, VALOR from PATBEMCONTACONTABIL where CODIGOBEM = 10 "
                     "order by CODIGOBEMCONTACONTABIL"),
              "null|1|202|11|3|2024-05-02|2025-12-10|12|14280\n"
              "null|1|202|12|4|2024-05-02|2025-12-10|8|9520\n"
              "10|2|202|31|15|2025-12-11|null|12|14280\n"
              "11|2|202|31|15|2025-12-11|null|8|9520");
    // Transfer-out charges (TIPOENCARGO 4) exist after the move.
    EXPECT_GT(Valor("select count(*) from PATENCCONTACONTABIL where CODIGOBEM = 10 and TIPOENCARGO = 4").toInt(), 0);

    TVexaServicosTransferencia::CancelarTransferencia(10, operacao);
    ConferirRestauracao(antes, Foto());
}

TEST_F(ServicosMovimento, RecusasNaoAlteramNada)
{
    // Taken before any case: every refusal below must raise and leave all tables untouched.
    const auto antes = Foto();
    IBaixaInfo longa = Baixa(11, 3, 1, D(20, 2, 2026));
    // One character past the 100-character limit.
    longa.Sumaria = QString(101, QLatin1Char('x'));
    IBaixaInfo outraEmpresa = Baixa(11, 3, 1, D(20, 2, 2026));
    // Asset 11 does not belong to company 3.
    outraEmpresa.CodigoEmpresa = 3;
    struct Caso {
        const char *nome;
        std::function<void()> acao;
        QString mensagem;
    } casos[] = {
        {"summary of 101 characters", [&] { TVexaServicosBaixa::EfetuarBaixa(11, longa, 0); },
         "A sumária da baixa deve ter no máximo 100 caracteres."},
        {"another company's asset", [&] { TVexaServicosBaixa::EfetuarBaixa(11, outraEmpresa, 0); },
         "O bem informado não pertence à empresa informada!"},
        {"before the acquisition", [&] { TVexaServicosBaixa::EfetuarBaixa(11, Baixa(11, 3, 1, D(1, 1, 2020)), 0); },
         "A data da baixa não pode ser anterior à data de aquisição do bem!"},
        {"unknown outgoing entry", [&] { TVexaServicosBaixa::EfetuarBaixa(11, Baixa(11, 3, 1, D(20, 2, 2026)), 6999); },
         "O lançamento fiscal de saída 6999 não existe na empresa!"},
        {"another asset's write-off", [&] { TVexaServicosBaixa::CancelarBaixa(11, 101); },
         "A baixa informada não pertence ao bem!"},
        {"another asset's transfer", [&] { TVexaServicosTransferencia::CancelarTransferencia(28, 102); },
         "A transferência informada não pertence ao bem!"},
        {"transfer before the destination started",
         [&] { TVexaServicosTransferencia::EFetuarTranferencia(29, Transferencia(29, D(1, 11, 2025))); },
         "A data da transferência é anterior ao início da alocação atual do bem!"},
        {"transfer without a cost centre where the branch uses them",
         [&] {
             // Cost centre 0 on destination branch 2, which requires one.
             ITransferenciaInfo t = Transferencia(15, D(10, 12, 2025));
             t.CodigoCentroCusto = 0;
             TVexaServicosTransferencia::EFetuarTranferencia(15, t);
         },
         "Centro de custo de destino obrigatório."},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ErroDe(c.acao), Erro(c.mensagem)) << c.nome;
    ConferirRestauracao(antes, Foto());
}

TEST_F(ServicosMovimento, TransferenciaSeguidaDeMovimentoNaoSeCancela)
{
    const qint64 transf = TVexaServicosTransferencia::EFetuarTranferencia(15, Transferencia(15, D(10, 12, 2025)));
    // Forma 1 writes off the whole asset, so the later transfer is refused as "already written
    // off".
    const qint64 baixa = TVexaServicosBaixa::EfetuarBaixa(15, Baixa(15, 2, 1, D(20, 2, 2026)), 0);
    // A transfer cannot be cancelled while a later movement stands.
    EXPECT_EQ(ErroDe([&] { TVexaServicosTransferencia::CancelarTransferencia(15, transf); }),
              Erro(QStringLiteral("A transferência não pode ser cancelada: o bem foi movimentado após a mesma.")));
    EXPECT_EQ(ErroDe([&] { TVexaServicosTransferencia::EFetuarTranferencia(15, Transferencia(15, D(1, 3, 2026))); }),
              Erro(QStringLiteral("O bem já se encontra baixado!")));
    // The cancellations run in reverse order, so the write-off no longer blocks the transfer.
    TVexaServicosBaixa::CancelarBaixa(15, baixa);
    TVexaServicosTransferencia::CancelarTransferencia(15, transf);
    // Only the original branch-1 allocation remains, open again.
    EXPECT_EQ(Linhas("select CODIGOESTAB, DATAFINAL from PATBEMCONTACONTABIL where CODIGOBEM = 15"), "1|null");
}
