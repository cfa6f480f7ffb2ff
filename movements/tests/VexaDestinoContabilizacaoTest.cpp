// The posting destinations: the three posting files against expected files, their
// fields, the file names under the job executor, the refusals of the Siare file,
// the factory and the journal destination.

#include "EnErro.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "TnControleMensagem.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaArquivoLancamento.h"
#include "VexaDestinoArquivoOstrane_U.h"
#include "VexaDestinoArquivoSiare_U.h"
#include "VexaDestinoArquivoVandra_U.h"
#include "VexaDestinoBancoDados_U.h"
#include "VexaFactoryDestinoContabilizacao_U.h"
#include "VexaLancamento.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// Builds an entry of company 1 dated 31/01/2026. A zero debit or credit account means that side is
// absent: the Siare loop below writes no debit record when ContaCtbDeb is 0. Each split is a
// triple whose first value is the cost centre, as the Siare debit record's centre "005" for split
// {5, 1, ...} shows. Its middle value is 1, -1 or 0 in the cases here.
TVexaLancamento Lancamento(int estab, double numero, double deb, double cred, double valor, double hist,
                           const QString &complemento, QList<TVexaRateioLancamento> rateios = {})
{
    TVexaLancamento l;
    l.CodigoEmpresa = 1;
    l.CodigoEstab = estab;
    l.DataLcto = D(31, 1, 2026);
    l.NumeroLancamento = numero;
    l.ContaCtbDeb = deb;
    l.ContaCtbCred = cred;
    l.Valor = valor;
    l.CodigoHistCtb = hist;
    l.ComplHist = complemento;
    l.Rateios = rateios;
    return l;
}

// Both accounts with two splits, credit only, debit only, a complement with "|",
// one with '"', one with "ção".
TGrupoLancamento GrupoFixo()
{
    // The three entries carry 2 + 1 + 2 = 5 splits, the count FabricaEDestinoBancoDeDados expects
    // in LCTOGER. The third entry's second split has nature 0 and value 0.
    TGrupoLancamento g;
    g.Add(Lancamento(1, 1001, 2011, 501, 1234.5, 1, QString::fromUtf8("Depreciação 01/2026"),
                     {{10, 1, 1000}, {20, 1, 234.5}}));
    g.Add(Lancamento(1, 1002, 0, 501, 100, 2, QStringLiteral("Venda | parcial | A"), {{30, -1, 100}}));
    g.Add(Lancamento(2, 2001, 301, 0, 0.1, 3, QStringLiteral("Bem \"Torno\" CNC"), {{7, 1, 0.1}, {8, 0, 0}}));
    return g;
}

// Fixture for the posting destinations. Its chart rows give Siare the classifications of accounts
// 2011, 501 and 301 only, so any other account, such as 999, is refused. Messages go to FMensagens
// so that tests can compare their text.
class DestinosContabilizacao : public TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"},
                {{1, 2011, "1.2.3.01", "Máquinas", 2},
                 {1, 501, "3.1.01", "Depreciação", 2},
                 {1, 301, "1.2.9.01", "Depreciação Acumulada", 2}});
        ControleMensagem().Vincular(&FMensagens);
        // The fixed clock is what the job executor's file name carries: 14/12/2026 08:30:05
        // becomes "14122026083005" in x_1_2_14122026083005.txt.
        Nutil::DefinirRelogio([] { return DH(14, 12, 2026, 8, 30, 5); });
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, so the clock and the message binding are released before
        // the base fixture tears the schema down.
        Nutil::DefinirRelogio({});
        ControleMensagem().Desvincular();
        TesteEsquema::TearDown();
    }
    QString Caminho(const QString &nome) const { return FPasta.filePath(nome); }
    // Writes the group and names the files, as a run that commits.
    static void Gravar(TVexaDestinoContabilizacao &&destino, const TGrupoLancamento &grupo, const QString &nome)
    {
        // Lets a temporary destination be passed straight in. Inside this overload `destino` is an
        // lvalue, so the call resolves to the reference overload below and does not recurse.
        Gravar(destino, grupo, nome);
    }
    static void Gravar(TVexaDestinoContabilizacao &destino, const TGrupoLancamento &grupo, const QString &nome)
    {
        // Processing alone only writes under a temporary name and says nothing. The final name and
        // the "Arquivo gerado com sucesso" message come from ConfirmarArquivosGravados, as
        // ArquivoGanhaONomeSoAoConfirmar shows.
        destino.ProcessarGrupoLancamentos(grupo, nome);
        destino.ConfirmarArquivosGravados();
    }
    // The files of the folder, by name.
    QStringList Arquivos() const { return QDir(FPasta.path()).entryList(QDir::Files | QDir::System, QDir::Name); }
    // Answers the Siare dialog, whose model must be a TnPowerParam, with company "07", document
    // type "NF" and number "4321". ASSERT_NE in this void helper returns from the helper only; the
    // test itself goes on.
    static void PreencherSiare(const TnPedidoModal &p)
    {
        auto *painel = qobject_cast<TnPowerParam *>(p.Modelo);
        ASSERT_NE(painel, nullptr);
        painel->Param("CodigoEmpresaSiare")->SetAsString("07");
        painel->Param("TipoDocumento")->SetAsString("NF");
        painel->Param("NumeroDocumento")->SetAsString("4321");
    }

    // FPasta is a per-test folder that all file paths are built in through Caminho. FModos stays
    // alive for the whole test, around the mode and flag changes that tests make (jobs mode, the
    // Vandra flag).
    QTemporaryDir FPasta;
    TnMsgTreeLista FMensagens;
    Nmodos::TnGuardaModos FModos;
};

// Writes the fixed group in each of the three file formats and compares the results byte for byte
// with the expected files, then checks the confirmation messages and the empty-group case.
TEST_F(DestinosContabilizacao, TresArquivosDoGrupoFixo)
{
    const TGrupoLancamento grupo = GrupoFixo();
    Gravar(TVexaDestinoArquivoOstrane(), grupo, Caminho("diario.txt"));
    ConferirArquivo("esperado/destinos/diario.txt", Caminho("diario.txt"));
    Gravar(TVexaDestinoArquivoVandra(), grupo, Caminho("vandra.txt"));
    ConferirArquivo("esperado/destinos/vandra.txt", Caminho("vandra.txt"));
    {
        Respostas r;
        // Two answers are queued for the two ColetarInformacoesAdicionais calls. The first expects
        // the full title and a 400x149 dialog and confirms with the filled panel. The second
        // matches "Siare" and cancels even though the panel was filled.
        r.EsperarModal(QString::fromUtf8("Informações Adicionais para Arquivo Siare"), [](const TnPedidoModal &p) {
            EXPECT_EQ(p.Largura, 400);
            EXPECT_EQ(p.Altura, 149);
            PreencherSiare(p);
            return int(mrOk);
        });
        r.EsperarModal("Siare", [](const TnPedidoModal &p) {
            PreencherSiare(p);
            return int(mrCancel);
        });
        // The Siare data are collected before the group is written, so the first file carries
        // "07", "NF" and "4321".
        TVexaDestinoArquivoSiare siare;
        siare.ColetarInformacoesAdicionais();
        Gravar(siare, grupo, Caminho("siare.txt"));
        ConferirArquivo("esperado/destinos/siare.txt", Caminho("siare.txt"));
        // Asked anew: cancelled, the data are empty and the file is still written.
        siare.ColetarInformacoesAdicionais();
        Gravar(siare, grupo, Caminho("siare-cancelado.txt"));
        ConferirArquivo("esperado/destinos/siare-cancelado.txt", Caminho("siare-cancelado.txt"));
    }
    // One confirmation per committed file, in write order, each naming the full path that was
    // written.
    QStringList esperado;
    for (const char *nome : {"diario", "vandra", "siare", "siare-cancelado"})
        esperado << QStringLiteral("Confirmação: Arquivo gerado com sucesso: ") + Caminho(nome) + ".txt";
    EXPECT_EQ(FMensagens.Texto(), esperado.join('\n') + '\n');

    // An empty group writes nothing and says nothing.
    Gravar(TVexaDestinoArquivoOstrane(), TGrupoLancamento(), Caminho("vazio.txt"));
    Gravar(TVexaDestinoArquivoSiare(), TGrupoLancamento(), Caminho("vazio.txt"));
    // Neither the Ostrane nor the Siare destination creates the file for an empty group, and the
    // confirmation count stays at the four above.
    EXPECT_FALSE(QFile::exists(Caminho("vazio.txt")));
    EXPECT_EQ(FMensagens.Quantidade(ntMsgConfirmacao), 4);
}

// A file is written under a temporary name beside its own and gets its name only
// when the run confirms it: a run that stops before leaves nothing under the
// name, a run that fails removes it, and a rename that fails says where the file
// is. A link at the name is replaced, never followed; a folder is refused.
TEST_F(DestinosContabilizacao, ArquivoGanhaONomeSoAoConfirmar)
{
    const TGrupoLancamento grupo = GrupoFixo();
    TVexaDestinoArquivoVandra vandra;
    // Right after processing, the folder holds a single file whose name starts with "v.txt.tmp",
    // and there is no message yet.
    vandra.ProcessarGrupoLancamentos(grupo, Caminho("v.txt"));
    ASSERT_EQ(Arquivos().size(), 1);
    EXPECT_TRUE(Arquivos().first().startsWith("v.txt.tmp")) << Arquivos().first().toStdString();
    EXPECT_TRUE(FMensagens.Vazia());
    // ExcluirArquivosGravados removes the temporary file, leaving the folder empty: this is the
    // path a failing run takes.
    vandra.ExcluirArquivosGravados();
    EXPECT_EQ(Arquivos(), QStringList());

    // A link at the name: the file takes its place, its target stays as it was.
    QFile alvo(Caminho("alvo"));
    ASSERT_TRUE(alvo.open(QIODevice::WriteOnly));
    alvo.write("alvo");
    alvo.close();
    // The final name is a link to "alvo". After commit, v.txt is a regular file with the Vandra
    // content, the folder holds exactly "alvo" and "v.txt", and "alvo" still reads "alvo".
    ASSERT_TRUE(QFile::link(Caminho("alvo"), Caminho("v.txt")));
    Gravar(vandra, grupo, Caminho("v.txt"));
    EXPECT_FALSE(QFileInfo(Caminho("v.txt")).isSymLink());
    ConferirArquivo("esperado/destinos/vandra.txt", Caminho("v.txt"));
    EXPECT_EQ(Arquivos(), QStringList({"alvo", "v.txt"}));
    QFile lido(Caminho("alvo"));
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), "alvo");

    // The rename fails (a folder took the name meanwhile): the file stays where it was written.
    TVexaDestinoArquivoOstrane diario;
    // Processing is done first and the folder d.txt is created afterwards, so only the rename at
    // confirmation fails, while the temporary file already holds the full diary content.
    diario.ProcessarGrupoLancamentos(grupo, Caminho("d.txt"));
    ASSERT_TRUE(QDir(FPasta.path()).mkpath("d.txt/x"));
    // The temporary name carries a suffix after ".tmp" that the test cannot know ahead, so it is
    // found in the listing. value(0) yields an empty name if nothing matches.
    const QString temporario = Caminho(Arquivos().filter("d.txt.tmp").value(0));
    const QString mensagem = ErroDe([&] { diario.ConfirmarArquivosGravados(); }).Mensagem;
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Não foi possível renomear o arquivo %1 para %2: ")
                                        .arg(temporario, Caminho("d.txt"))))
        << mensagem.toStdString();
    EXPECT_TRUE(mensagem.endsWith(QStringLiteral(". O arquivo gravado está em %1.").arg(temporario)));
    ConferirArquivo("esperado/destinos/diario.txt", temporario);

    // A folder for a name, with or without its ending.
    for (const char *nome : {"pasta", "pasta/", "d.txt"}) {
        // Each name must be refused while processing, before anything is written. The message uses
        // the cleaned path, so "pasta/" is reported without its trailing slash, and "d.txt" is the
        // folder left by the rename case. mkpath is repeated because it does nothing when the
        // folder already exists.
        QDir(FPasta.path()).mkpath("pasta");
        EXPECT_EQ(ErroDe([&] { vandra.ProcessarGrupoLancamentos(grupo, Caminho(nome)); }),
                  Erro(QStringLiteral("O arquivo informado é uma pasta: ") + QDir::cleanPath(Caminho(nome))))
            << nome;
    }
}

TEST_F(DestinosContabilizacao, CamposDeCadaFormato)
{
    using namespace NarquivoLancamento;
    // Company, document type and document number of the Siare file. The number is checked against
    // 9 positions and the company is cut to 2.
    const TDadosSiare dados{"1", "NF", "12"};
    struct Caso {
        TVexaLancamento L;
        QString Diario, Vandra;
        QStringList Siare;   // records of one entry, credit first
    };
    // Worked values: 1234.5 is written "1234.50" in the diary, "1234,50" in Vandra and
    // "000000000123450" (cents, 15 digits) in Siare. The date 31/01/2026 becomes "31012026",
    // "20260131" and part of "NF00000001231012026". Entry number 7 becomes "000000000007" in
    // Vandra.
    const TVexaLancamento ambas = Lancamento(3, 7, 2011, 501, 1234.5, 12, "a", {{5, 1, 1234.5}});
    const TVexaLancamento credito = Lancamento(3, 7, 0, 501, 1234.5, 12, "a", {{5, -1, 1234.5}});
    const Caso casos[] = {
        {ambas, "3, 31012026, 2011, 501, 1234.50, 12, \"a\"", "20260131;000000000007;2011;D;1234,50;;12;3;5;",
         {"C:3101:000", "D:12301:005"}},
        {credito, "3, 31012026, 0, 501, 1234.50, 12, \"a\"", "20260131;000000000007;501;C;1234,50;;12;3;5;",
         {"C:3101:000"}},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(LinhasDiario(c.L).first(), c.Diario);
        EXPECT_TRUE(LinhaVandra(c.L).startsWith(c.Vandra)) << LinhaVandra(c.L).toStdString();
        EXPECT_TRUE(LinhaVandra(c.L).endsWith(";;;;;;;;;;a;"));
        QStringList registros;
        // The record counter starts at 41 and grows per record, credit before debit, so an entry
        // with both accounts uses 41 and 42. Position 12 holds it as 5 digits ("00041"), and the
        // branch follows at 17 as "003".
        int contador = 41;
        if (c.L.ContaCtbCred != 0)
            registros << RegistroSiare(dados, c.L, 'C', "3.1.01", QString(), contador++);
        if (c.L.ContaCtbDeb != 0)
            registros << RegistroSiare(dados, c.L, 'D', "1.2.3.01", "5", contador++);
        ASSERT_EQ(registros.size(), c.Siare.size());
        for (int i = 0; i < registros.size(); ++i) {
            const QString &r = registros[i];
            // Every Siare record is 372 characters, opens with a quote and ends with a space and a
            // quote. The classification "3.1.01" is stored without dots as "3101" at 20..29, the
            // centre at 30..32 ("000" for the credit side), the history at 52..54, the side letter
            // at 55, the value at 56..70 and the complement from 71.
            EXPECT_EQ(r.size(), 372);
            EXPECT_EQ(r.mid(0, 20), "\"1 923202601000" + QString::number(41 + i) + "003");
            const QStringList esperado = c.Siare[i].split(':');
            EXPECT_EQ(r.mid(55, 1), esperado[0]);
            EXPECT_EQ(r.mid(20, 10).trimmed(), esperado[1]);
            EXPECT_EQ(r.mid(30, 3), esperado[2]);
            EXPECT_EQ(r.mid(33, 19), "NF00000001231012026");
            EXPECT_EQ(r.mid(52, 3), "012");
            EXPECT_EQ(r.mid(56, 15), "000000000123450");
            EXPECT_EQ(r.mid(71, 1), "a");
            EXPECT_EQ(r.right(2), " \"");
        }
    }
    // A split line of the diary writes nature -1 as "C" and nature 0 as an empty field, with the
    // value to two decimals.
    EXPECT_EQ(LinhaRateioDiario(-1, 10, 2.5), "XX; C, 10, 2.50");
    EXPECT_EQ(LinhaRateioDiario(0, 10, 2.5), "XX; , 10, 2.50");
}

TEST_F(DestinosContabilizacao, NomesDosArquivosNoExecutorDeJobs)
{
    // In jobs mode, the names are given inside an existing folder "saida.txt". Ostrane renames
    // "x.TXT" to carry company 1, branch 2 (from the group's last entry) and the fixed clock, with
    // a lower-case ".txt". "y.csv" gets ".txt" appended. The Vandra and Siare destinations keep
    // the name as given.
    Nmodos::DefinirModo("jobs");
    QDir(FPasta.path()).mkdir("saida.txt");
    struct Caso {
        int Tipo;
        bool Vandra;
        QString Nome, Gravado;
    };
    const Caso casos[] = {
        {1, false, "saida.txt/x.TXT", "saida.txt/x_1_2_14122026083005.txt"},
        {1, false, "saida.txt/y.csv", "saida.txt/y.csv.txt"},
        {1, true, "saida.txt/v.txt", "saida.txt/v.txt"},
        {2, false, "saida.txt/s.txt", "saida.txt/s.txt"},
    };
    for (const Caso &c : casos) {
        Nmodos::DefinirFlag(TnFlagModo::Vandra, c.Vandra);
        // Messages are cleared per case, so each case must leave exactly one confirmation naming
        // the path actually written.
        FMensagens.LimparListaMensagem();
        // The company and branch are those of the last entry.
        TGrupoLancamento g = GrupoFixo();
        auto destino = TVexaFactoryDestinoContabilizacao::CriarDestino(c.Tipo);
        destino->ColetarInformacoesAdicionais();   // no dialog here: empty Siare data
        Gravar(*destino, g, Caminho(c.Nome));
        EXPECT_TRUE(QFile::exists(Caminho(c.Gravado))) << c.Gravado.toStdString();
        EXPECT_EQ(FMensagens.Texto(),
                  QStringLiteral("Confirmação: Arquivo gerado com sucesso: ") + Caminho(c.Gravado) + "\n");
    }
}

TEST_F(DestinosContabilizacao, SiareRecusaContaForaDoPlanoENumeroQueNaoCabe)
{
    TGrupoLancamento g = GrupoFixo();
    // Account 999 is not in the chart. The whole group is refused, even though its first three
    // entries are valid, and nothing is left under s.txt.
    g.Add(Lancamento(1, 1, 999, 501, 1, 1, "x"));
    EXPECT_EQ(ErroDe([&] { TVexaDestinoArquivoSiare().ProcessarGrupoLancamentos(g, Caminho("s.txt")); }),
              Erro(QString::fromUtf8("Arquivo Siare: a conta contábil 999 não existe no plano de contas da empresa 1.")));
    EXPECT_FALSE(QFile::exists(Caminho("s.txt")));

    using namespace NarquivoLancamento;
    struct Caso {
        TDadosSiare Dados;
        TVexaLancamento L;
        QString Centro;
        int Contador;
        QString Erro;
    };
    const TVexaLancamento bom = Lancamento(1, 1, 2011, 0, 1, 1, "x");
    const QString msg = QString::fromUtf8("Arquivo Siare: o valor %1 do campo %2 não cabe em %3 posições.");
    // Widths checked: counter 5, branch 3, history 3, document number 9, value 15, centre 3.
    // Worked: a value of 1e13 is 1e15 in cents, printed as the 16 digits "1000000000000000", which
    // is one too many.
    const Caso casos[] = {
        {{}, bom, "", 100000, msg.arg("100000", "contador", "5")},
        {{}, Lancamento(1000, 1, 2011, 0, 1, 1, "x"), "", 1, msg.arg("1000", "filial", "3")},
        {{}, Lancamento(1, 1, 2011, 0, 1, 1000, "x"), "", 1, msg.arg("1000", QString::fromUtf8("histórico"), "3")},
        {{"1", "NF", "1234567890"}, bom, "", 1, msg.arg("1234567890", QString::fromUtf8("número do documento"), "9")},
        {{}, Lancamento(1, 1, 2011, 0, 1e13, 1, "x"), "", 1, msg.arg("1000000000000000", "valor", "15")},
        {{}, bom, "1234", 1, msg.arg("1234", "centro de custo", "3")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ErroDe([&] { RegistroSiare(c.Dados, c.L, 'D', "1", c.Centro, c.Contador); }), Erro(c.Erro));
    // Texts are cut to their width.
    const QString r = RegistroSiare({"ABC", "NFE", "1"}, Lancamento(1, 1, 2011, 0, 1, 1, QString(310, 'z')), 'D',
                                    "1.2.3.4.5.6.7.8.9.10.11", "", 99999);
    EXPECT_EQ(r.size(), 372);
    EXPECT_EQ(r.mid(1, 2) + r.mid(12, 5) + r.mid(20, 10) + r.mid(33, 2), "AB999991234567891NF");
}

TEST_F(DestinosContabilizacao, FabricaEDestinoBancoDeDados)
{
    struct Caso {
        int Tipo;
        bool Vandra;
        const char *Classe;
    };
    // Types 0, 3 and -1 give the database destination whatever the flag. Type 1 gives Ostrane or
    // Vandra according to the Vandra flag. Type 2 gives Siare even with the flag on.
    const Caso casos[] = {{0, false, "BancoDados"}, {1, false, "Ostrane"}, {1, true, "Vandra"}, {2, true, "Siare"},
                          {3, false, "BancoDados"}, {-1, true, "BancoDados"}};
    for (const Caso &c : casos) {
        Nmodos::DefinirFlag(TnFlagModo::Vandra, c.Vandra);
        auto d = TVexaFactoryDestinoContabilizacao::CriarDestino(c.Tipo);
        const char *classe = dynamic_cast<TVexaDestinoBancoDados *>(d.get())       ? "BancoDados"
                             : dynamic_cast<TVexaDestinoArquivoOstrane *>(d.get()) ? "Ostrane"
                             : dynamic_cast<TVexaDestinoArquivoVandra *>(d.get())  ? "Vandra"
                             : dynamic_cast<TVexaDestinoArquivoSiare *>(d.get())   ? "Siare"
                                                                                   : "?";
        EXPECT_STREQ(classe, c.Classe) << c.Tipo << " " << c.Vandra;
    }
    TVexaDestinoBancoDados banco;
    // The database destination inserts nothing for an empty group. For the fixed group it ignores
    // the file name: no file and no message. An absent account (0) is stored as null, every row
    // gets origin "PT", and the 5 splits go to LCTOGER.
    banco.ColetarInformacoesAdicionais();
    banco.ProcessarGrupoLancamentos(TGrupoLancamento(), QString());
    EXPECT_EQ(Valor("select count(*) from LCTOCTB").toInt(), 0);
    banco.ProcessarGrupoLancamentos(GrupoFixo(), Caminho("ignorado.txt"));
    EXPECT_EQ(Linhas("select CODIGOESTAB, CONTACTBDEB, CONTACTBCRED, VALORLCTOCTB, CODIGOORIGEM from LCTOCTB "
                     "order by CHAVELCTOCTB"),
              "1|2011|501|1234.5|PT\n1|null|501|100|PT\n2|301|null|0.1|PT");
    EXPECT_EQ(Valor("select count(*) from LCTOGER").toInt(), 5);
    EXPECT_FALSE(QFile::exists(Caminho("ignorado.txt")));
    EXPECT_TRUE(FMensagens.Vazia());
}

} // namespace
