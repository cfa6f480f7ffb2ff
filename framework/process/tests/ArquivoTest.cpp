/*
 * Tests the file layer and the web-method dispatch. Nutilarquivo writes lines to a temporary file
 * that the caller renames, and may rewrite the name it is handed. TGeneratorFile formats each
 * field to a fixed width and pulls records through its next-record and need-data callbacks,
 * between IniciarArquivo and FinalizarArquivo. A generator aimed at a symbolic link replaces the
 * link, and a failed write leaves the old file in place with nothing beside it. NutilWeb finds a
 * registered method by name, ignoring case, and converts its JSON arguments and result.
 */
#include "EnErro.h"
#include "Nutilarquivo.h"
#include "NutilWeb.h"
#include "TGeneratorFile.h"
#include "TnDM.h"
#include "VexaTestAmbiente.h"
#include "VexaTestKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <utility>

namespace {

// A file that cannot be opened reads as a marker text, so a missing file fails the comparison
// visibly instead of matching empty content.
QByteArray Ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

TEST(Arquivo, GravaWindows1252ComCrLfESubstituiOQueNaoCabe)
{
    const QString pasta = QDir(VexaTest::PastaTemporaria()).filePath(QStringLiteral("arquivo"));
    QDir().mkpath(pasta);
    // "€", "—" and "Ÿ" exist in Windows-1252 outside Latin-1; the ideogram, the
    // emoji (two UTF-16 units) and U+0081 do not.
    const QStringList linhas = {QStringLiteral("Depreciação € — Ÿ"), QString::fromUtf8("漢😀\u0081x"), QString()};
    // Every line ends in CR LF, the empty third line included; the emoji gives a single '?'
    // although it is two UTF-16 units.
    const QByteArray esperado = QByteArray("Deprecia\xE7\xE3o \x80 \x97 \x9F\r\n???x\r\n\r\n");

    // NomeFinal shows that an ending equal to the extension is stripped, ignoring case
    // ("lctos.TXT" becomes "lctos"), while "lctos.txt.bak" is left whole because its last suffix
    // is not ".txt".
    struct Caso {
        const char *Nome;
        const char *Extensao;
        const char *NomeFinal;     // as the caller is left with it
    };
    const Caso casos[] = {
        {"lctos", ".txt", "lctos"},
        {"lctos.TXT", ".txt", "lctos"},
        {"lctos.txt.bak", ".txt", "lctos.txt.bak"},
        {"saida", ".csv", "saida"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        QString nome = QDir(pasta).filePath(QString::fromUtf8(c.Nome));
        const QString extensao = QString::fromUtf8(c.Extensao);
        // The name is passed so that it can be rewritten; the final file is the rewritten name
        // plus the extension.
        const QString temporario = Nutilarquivo::GravarConteudoTemporario(linhas, nome, false, extensao);
        Nutilarquivo::RenomearArquivo(temporario, nome + extensao);
        EXPECT_EQ(nome, QDir(pasta).filePath(QString::fromUtf8(c.NomeFinal)));
        EXPECT_EQ(Ler(nome + extensao), esperado);
    }

    // Replaces a file of that name.
    QString nome = QDir(pasta).filePath(QStringLiteral("lctos"));
    // Same name as the first case: the new content replaces the old, leaving only "1\r\n".
    QString temporario = Nutilarquivo::GravarConteudoTemporario({QStringLiteral("1")}, nome, false);
    Nutilarquivo::RenomearArquivo(temporario, nome + QStringLiteral(".txt"));
    EXPECT_EQ(Ler(nome + QStringLiteral(".txt")), QByteArray("1\r\n"));

    // Web-executable mode: the user's download folder.
    Nutilarquivo::DefinirPastaDownload(QDir(pasta).filePath(QStringLiteral("web")));
    nome = QStringLiteral("/algum/lugar/remessa.txt");
    // In web mode the caller's folder is dropped: the file lands in the download folder and the
    // name loses its ".txt".
    temporario = Nutilarquivo::GravarConteudoTemporario({QStringLiteral("a")}, nome, true);
    Nutilarquivo::RenomearArquivo(temporario, nome + QStringLiteral(".txt"));
    EXPECT_EQ(nome, QDir(Nutilarquivo::PastaDownload()).filePath(QStringLiteral("remessa")));
    EXPECT_EQ(Ler(nome + QStringLiteral(".txt")), QByteArray("a\r\n"));
    // The download folder is cleared so that later writes go back to their own folders.
    Nutilarquivo::DefinirPastaDownload(QString());

    // I/O errors raise with the system's reason.
    nome = QDir(pasta).filePath(QStringLiteral("nao/existe/arquivo"));
    try {
        Nutilarquivo::GravarConteudoTemporario({QStringLiteral("a")}, nome, false);
        ADD_FAILURE() << "sem erro";
    } catch (const EnErro &e) {
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Não foi possível gravar o arquivo"))) << e.what();
    }
}

// Numbers are zero-padded with the sign in the first place, and a value that does not fit raises.
// Currency uses a comma by default and rounds -1234.565 to -1234,57. Text is padded with spaces on
// the right. A null number gives zeros; a required date left null raises.
TEST(Arquivo, CamposDoGeradorDeRegistros)
{
    struct Caso {
        TTipoCampoArquivo Tipo;
        int Tamanho, Decimais;
        QVariant Valor;
        const char *Esperado;   // nullptr: raises
        bool Obrigatorio = false;
    };
    const Caso casos[] = {
        {TTipoCampoArquivo::Numerico, 6, 0, 42, "000042"},
        {TTipoCampoArquivo::Numerico, 6, 0, -42, "-00042"},
        {TTipoCampoArquivo::Numerico, 3, 0, 1234, nullptr},
        {TTipoCampoArquivo::Numerico, 3, 0, -123, nullptr},
        {TTipoCampoArquivo::Moeda, 11, 2, 1234.56, "00001234,56"},
        {TTipoCampoArquivo::Moeda, 11, 2, -1234.565, "-0001234,57"},
        {TTipoCampoArquivo::Moeda, 6, 2, 1234.5, nullptr},
        {TTipoCampoArquivo::Data, 8, 0, QDate(2024, 1, 31), "20240131"},
        {TTipoCampoArquivo::Texto, 5, 0, QStringLiteral("ab"), "ab   "},
        {TTipoCampoArquivo::Texto, 2, 0, QStringLiteral("abc"), nullptr},
        {TTipoCampoArquivo::Numerico, 4, 0, QVariant(), "0000"},
        {TTipoCampoArquivo::Data, 8, 0, QVariant(), nullptr, true},
    };
    for (const Caso &c : casos) {
        TCampoArquivo campo;
        campo.Nome = QStringLiteral("CAMPO");
        campo.Tipo = c.Tipo;
        campo.Tamanho = c.Tamanho;
        campo.Decimais = c.Decimais;
        campo.Valor = c.Valor;
        campo.Obrigatorio = c.Obrigatorio;
        SCOPED_TRACE(c.Valor.toString().toStdString());
        if (c.Esperado)
            EXPECT_EQ(TGeneratorFile::FormatarCampo(campo), QString::fromUtf8(c.Esperado));
        else
            EXPECT_THROW(TGeneratorFile::FormatarCampo(campo), EnErro);
    }
}

// Row 2 is skipped through pular. Field names are matched ignoring case ("codigo"), and VALOR uses
// a dot: 10.5 in eight places with two decimals gives "00010.50". "Ação" is written as single
// bytes and padded to six.
TEST(Arquivo, GeradorPuxaRegistrosEGravaArquivo)
{
    TGeneratorFile g;
    g.Separador = QStringLiteral("|");
    g.Diretorio = VexaTest::PastaTemporaria();
    g.NomeArquivo = QStringLiteral("integracao.txt");
    g.AddCampo(QStringLiteral("CODIGO"), TTipoCampoArquivo::Numerico, 4, 0, true);
    g.AddCampo(QStringLiteral("VALOR"), TTipoCampoArquivo::Moeda, 8, 2).SeparadorDecimal = QLatin1Char('.');
    g.AddCampo(QStringLiteral("NOME"), TTipoCampoArquivo::Texto, 6);
    const QList<QVariantList> linhas = {{1, 10.5, QStringLiteral("Sala")}, {2, 0.0, QString()}, {3, 7.25, QStringLiteral("Ação")}};
    // Starts at -1 because each OnNextRecord advances first, so the first record reads row 0, and
    // mais turns false after the last row.
    int atual = -1;
    g.OnNextRecord = [&](bool &mais) { mais = ++atual < linhas.size(); };
    g.OnNeedData = [&](bool &pular) {
        pular = linhas.at(atual).at(0).toInt() == 2;
        g.SetValor(QStringLiteral("codigo"), linhas.at(atual).at(0));
        g.SetValor(QStringLiteral("VALOR"), linhas.at(atual).at(1));
        g.SetValor(QStringLiteral("NOME"), linhas.at(atual).at(2));
    };
    g.IniciarArquivo();
    g.ProcessarArquivo();
    const QString caminho = g.FinalizarArquivo();
    EXPECT_EQ(Ler(caminho), QByteArray("0001|00010.50|Sala  \r\n0003|00007.25|A\xE7\xE3o  \r\n"));
}

// The file named by a symbolic link: the link is replaced by the new file, its
// target left byte for byte. A write that fails before the rename (the process
// may not write that much) leaves the old file as it was and nothing beside it.
TEST(Arquivo, GeradorSubstituiOLinkENaoDeixaTemporario)
{
    QTemporaryDir pasta;
    QTemporaryDir outra;
    const QString alvo = outra.filePath(QStringLiteral("alheio.txt"));
    const QByteArray alheio("não é deste programa\n");
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(alheio);
    }
    const QString nome = pasta.filePath(QStringLiteral("integracao.txt"));
    ASSERT_TRUE(QFile::link(alvo, nome));
    const auto gerar = [&](const QString &texto) {
        TGeneratorFile g;
        g.Diretorio = pasta.path();
        g.NomeArquivo = QStringLiteral("integracao.txt");
        g.AddCampo(QStringLiteral("TEXTO"), TTipoCampoArquivo::Texto, 40);
        bool mais = true;
        // std::exchange yields true once and false afterwards, so each generator writes exactly
        // one record.
        g.OnNextRecord = [&](bool &m) { m = std::exchange(mais, false); };
        g.OnNeedData = [&](bool &) { g.SetValor(QStringLiteral("TEXTO"), texto); };
        g.IniciarArquivo();
        g.ProcessarArquivo();
        return g.FinalizarArquivo();
    };
    EXPECT_EQ(gerar(QStringLiteral("novo")), nome);
    // The link itself is replaced by a regular file, and its target keeps its bytes.
    EXPECT_FALSE(QFileInfo(nome).isSymLink());
    EXPECT_EQ(Ler(nome), QByteArray("novo").leftJustified(40, ' ') + "\r\n");
    EXPECT_EQ(Ler(alvo), alheio);

    const QByteArray anterior = Ler(nome);
    // The record is 42 bytes (40 of text plus CR LF), so a 10-byte soft limit makes the write
    // fail.
    struct rlimit limite {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limite), 0);
    // With SIGXFSZ ignored, exceeding the limit gives a write error instead of ending the test
    // process.
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit curto = limite;
    curto.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &curto), 0);
    const QString erro = VexaTest::ErroDe([&] { gerar(QStringLiteral("outro")); }).Mensagem;
    // The limit and the handler are restored before the checks, so a failing check does not leave
    // them lowered.
    setrlimit(RLIMIT_FSIZE, &limite);
    std::signal(SIGXFSZ, sinal);
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo %1: ").arg(nome))) << erro.toStdString();
    EXPECT_EQ(Ler(nome), anterior);
    // Hidden entries are listed too, so a leftover temporary file of any name would show up.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("integracao.txt")});
}

// A TnDM that counts the calls of the registered method; the included moc file provides its
// Q_OBJECT code.
class TVexaDMWeb : public TnDM {
    Q_OBJECT
public:
    int Chamadas = 0;
};

TEST(Web, MetodosPorNomeComJson)
{
    TVexaDMWeb dm;
    dm.DefinirIdentidade(QStringLiteral("TVexaDPReavaliacaoBemCloud"), QString(), QString());
    // Registers the method under its class and method names; a call on a TnDM of that identity
    // reaches the lambda.
    TnRegistroMetodoWeb registro("TVexaDPReavaliacaoBemCloud", "ReavaliarBemCloudAjax",
                                 [](TnDM *i, const QJsonObject &a) {
                                     ++static_cast<TVexaDMWeb *>(i)->Chamadas;
                                     const QDate d = NutilWeb::JsonParaData(a.value(QStringLiteral("data")));
                                     return QJsonObject{{QStringLiteral("ok"), true},
                                                        {QStringLiteral("bem"), NutilWeb::JsonParaInteiro(a.value(QStringLiteral("bem")), QStringLiteral("bem"))},
                                                        {QStringLiteral("data"), NutilWeb::DataParaJson(d.addMonths(1))}};
                                 });
    const QJsonObject args = NutilWeb::LerJson(R"({"bem": "15", "data": "2024-01-31"})");
    // Lower-case name: the lookup ignores case. Worked result: "bem" given as the text "15"
    // becomes 15, and 2024-01-31 plus one month becomes 2024-02-29. The keys come out sorted, as
    // QJsonObject keeps them.
    const QJsonObject r = NutilWeb::InvocarMetodoWeb(&dm, QStringLiteral("reavaliarbemcloudajax"), args);
    EXPECT_EQ(NutilWeb::GravarJson(r), QByteArray(R"({"bem":15,"data":"2024-02-29","ok":true})"));
    EXPECT_EQ(dm.Chamadas, 1);
    EXPECT_THROW(NutilWeb::InvocarMetodoWeb(&dm, QStringLiteral("Outro"), {}), EnErro);
    // A "bem" that is not a whole number makes JsonParaInteiro raise before the method runs.
    EXPECT_THROW(NutilWeb::InvocarMetodoWeb(&dm, QStringLiteral("ReavaliarBemCloudAjax"),
                                            NutilWeb::LerJson(R"({"bem": "1 or 1=1"})")),
                 EnErro);
    // Only a JSON object is accepted as arguments.
    EXPECT_THROW(NutilWeb::LerJson("[1,2]"), EnErro);
}

} // namespace

#include "ArquivoTest.moc"
