// What --describe says of a class's parameters holds when the class runs: every
// class --list lists runs on the demo database with exactly the parameters its
// --describe marks required (always, or under a condition it names), each
// valued by its default or from the demo, and no run is refused for a value
// left out: neither by the job ("Falta o parâmetro obrigatório") nor by the
// panel or the module's own checks ("Informe o parâmetro", "Centro de custo de
// destino obrigatório.", "A data da baixa deve ser informada."). A run may
// still fail for other reasons (a question answered "Não", a period already
// posted, a dialog the job cannot show).

#include "EnErro.h"
#include "NantesDoCommit.h"
#include "NesquemaAdministrador.h"
#include "TnDMConexao.h"
#include "TnProgressoConsole.h"
#include "VexaJob.h"
#include "VexaPacotes.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <QDir>
#include <QIODevice>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// One parameter as --describe prints it.
struct TItemDescrito {
    QString Alias;
    QStringList Detalhes;   // kind; "obrigatório"; "padrão: x"; ...
    QStringList Codigos;    // a combo's or check list's codes
    QString Dicionario;     // "códigos de X"
    bool DaExecucao = false;
};

QList<TItemDescrito> LerDescricao(const QString &texto)
{
    QList<TItemDescrito> itens;
    for (const QString &linha : texto.split(QLatin1Char('\n'))) {
        if (linha.startsWith(QStringLiteral("      ")) && !itens.isEmpty())
            itens.last().Codigos << linha.trimmed().section(QStringLiteral(" = "), 0, 0);
        else if (linha.startsWith(QStringLiteral("    códigos de ")) && !itens.isEmpty())
            itens.last().Dicionario = linha.mid(15).trimmed().toUpper();
        else if (linha.startsWith(QStringLiteral("    a empresa de --company")) && !itens.isEmpty())
            itens.last().DaExecucao = true;
        else if (linha.startsWith(QStringLiteral("    ")) && !itens.isEmpty() && itens.last().Detalhes.isEmpty())
            itens.last().Detalhes = linha.trimmed().split(QStringLiteral("; "));
        else if (linha.startsWith(QStringLiteral("  ")) && !linha.startsWith(QStringLiteral("   ")))
            itens << TItemDescrito{.Alias = linha.trimmed().section(QLatin1Char(':'), 0, 0)};
    }
    return itens;
}

bool Obrigatorio(const TItemDescrito &item)
{
    return std::any_of(item.Detalhes.begin(), item.Detalhes.end(),
                       [](const QString &d) { return d.startsWith(QStringLiteral("obrigatório")); });
}

class DescreverNoDemo : public VexaTest::TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        TesteEsquemaDemo::SetUp();
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Varre"));
        qputenv("VEXA_PASSWORD", "s3nha-Varre");
    }
    void TearDown() override
    {
        qunsetenv("VEXA_PASSWORD");
        Conexao().TornarAtual();
        TesteEsquemaDemo::TearDown();
    }

    struct TSaida {
        int Status;
        QString Texto;
    };
    // vexa-job in this process, as the user types it, on the test's connection
    // to the database --db names; its stderr, when given, goes there.
    TSaida Job(const QStringList &args, QIODevice *dispositivoErros = nullptr)
    {
        QString saida, erros;
        QTextStream s(&saida), e(&erros);
        if (dispositivoErros)
            e.setDevice(dispositivoErros);
        const int status = VexaJob::Executar(
            QStringList{QStringLiteral("vexa-job"), QStringLiteral("--db"), Configuracao(), QStringLiteral("--user"),
                        QStringLiteral("admin")}
                + args,
            s, e, VexaPacotes(), &Conexao());
        s.flush();
        e.flush();
        Conexao().TornarAtual();
        return {status, saida + erros};
    }
};

// The job's stderr: asks the run to stop, as a signal does, once `gatilho`
// has been written to it (a message shown as the run adds it, --progress).
class TErrosComParada : public QIODevice {
public:
    explicit TErrosComParada(QString gatilho) : FGatilho(std::move(gatilho)) { open(QIODevice::WriteOnly); }
    ~TErrosComParada() override { TnProgressoConsole::LimparCancelamento(); }
    QString Texto;
    // Where the text stood when the stop was asked; -1 before.
    qsizetype Parada = -1;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *dados, qint64 tamanho) override
    {
        Texto += QString::fromUtf8(dados, tamanho);
        if (Parada < 0 && Texto.contains(FGatilho)) {
            Parada = Texto.size();
            TnProgressoConsole::PedirCancelamento();
        }
        return tamanho;
    }

private:
    QString FGatilho;
};

} // namespace

TEST_F(DescreverNoDemo, CadaClasseRodaComOsObrigatoriosQueDescreve)
{
    // Codes of the demo for the lookups a required parameter names.
    const QMap<QString, QString> doDemo{
        {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("1")},
        {QStringLiteral("CODIGOESTAB"), QStringLiteral("1")},
        // An asset (number 9) whose corporate configuration depreciates in a straight line.
        {QStringLiteral("CODIGOBEM"), QStringLiteral("11")},
        {QStringLiteral("NUMEROBEM"), QStringLiteral("9")},
        {QStringLiteral("CODIGOCENTROCUSTO"), QStringLiteral("11")},
        {QStringLiteral("CODIGOLOCALFISICO"), QStringLiteral("3")},
        {QStringLiteral("CONTACTB"), QStringLiteral("201")},
        {QStringLiteral("CONTACTBIMOB"), QStringLiteral("201")},
        {QStringLiteral("CODIGOTABCTBPAT"), QStringLiteral("201")},
        {QStringLiteral("CODIGOPATRIMONIOOBJCTB"), QStringLiteral("1")},
        {QStringLiteral("CODIGOCONTROLEBAIXA"), QStringLiteral("101")},
        {QStringLiteral("CODIGOCONTROLETRANSF"), QStringLiteral("102")},
        {QStringLiteral("CSTPISCOFINS"), QStringLiteral("50")},
        // The demo has none: the run refuses the code, not the missing parameter.
        {QStringLiteral("CODIGOREAVALIACAO"), QStringLiteral("1")},
    };
    QTemporaryDir pasta;
    const TSaida lista = Job({QStringLiteral("--list")});
    ASSERT_EQ(lista.Status, 0) << lista.Texto.toStdString();
    QStringList problemas;
    int rodadas = 0;
    for (const QString &linha : lista.Texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString classe = linha.section(QLatin1Char('\t'), 0, 0).trimmed();
        const TSaida descricao = Job({QStringLiteral("--describe"), classe});
        // --list lists what a job runs: processes only.
        if (descricao.Status != 0) {
            problemas << classe + QStringLiteral(": ") + descricao.Texto.trimmed();
            continue;
        }
        QStringList args{QStringLiteral("--company"), QStringLiteral("1"), classe};
        for (const TItemDescrito &item : LerDescricao(descricao.Texto)) {
            if (!Obrigatorio(item) || item.DaExecucao)
                continue;
            QString valor;
            const QString tipo = item.Detalhes.value(0);
            for (const QString &d : item.Detalhes)
                if (d.startsWith(QStringLiteral("padrão: ")))
                    valor = d.mid(8);
            if (!valor.isEmpty()) {
                // The default the panel holds, given as typed.
            } else if (!item.Codigos.isEmpty())
                valor = item.Codigos.first();
            else if (tipo.startsWith(QStringLiteral("data")))
                valor = QStringLiteral("28/02/2026");
            else if (tipo.startsWith(QStringLiteral("mês/ano")))
                valor = QStringLiteral("02/2026");
            else if (tipo.startsWith(QStringLiteral("número")))
                valor = QStringLiteral("1");
            else if (tipo.startsWith(QStringLiteral("sim/não")))
                valor = QStringLiteral("0");
            else if (tipo == QStringLiteral("arquivo a gravar"))
                valor = pasta.filePath(classe + QLatin1Char('-') + item.Alias + QStringLiteral(".txt"));
            else if (tipo == QStringLiteral("pasta"))
                valor = pasta.path();
            else if (tipo == QStringLiteral("texto"))
                valor = QStringLiteral("Varredura");
            else if (doDemo.contains(item.Dicionario))
                valor = doDemo.value(item.Dicionario);
            else {
                problemas << QStringLiteral("%1: sem valor do demo para %2 (%3 %4)")
                                 .arg(classe, item.Alias, tipo, item.Dicionario);
                continue;
            }
            args << item.Alias + QLatin1Char('=') + valor;
        }
        const TSaida r = Job(args);
        ++rodadas;
        static const QRegularExpression faltaValor(
            QStringLiteral("obrigatóri[oa]|Informe o parâmetro|deve ser informad|não informad"));
        // One of several, none of them required alone: the location chart's
        // nine new masks, of which a run needs at least one.
        static const QString umDeVarios = QStringLiteral("Máscaras iguais ou não informadas.");
        if (r.Texto.contains(faltaValor) && !r.Texto.contains(umDeVarios))
            problemas << args.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.Texto.trimmed();
    }
    EXPECT_GE(rodadas, 100);
    EXPECT_EQ(problemas.join(QLatin1Char('\n')).toStdString(), "");
}

// Under each parameter: what its codes are (an asset's code is not the number
// the reports show) and when it is required.
TEST_F(DescreverNoDemo, DizOQueCadaParametroRecebeEQuandoEObrigatorio)
{
    const QString codigoDoBem = QStringLiteral(
        "o código interno do bem, não o \"Número do Bem\" que os relatórios mostram: no CSV da relação geral de bens "
        "(TVexaDPRelacGeralBemContaContabil), a coluna \"Chave do Lançamento\"");
    const struct {
        const char *Classe, *Alias;
        QString Detalhe;
    } casos[] = {
        {"TVexaDPBaixarPatBem", "pCodigoBem", codigoDoBem},
        {"TVexaDPTransferirPatBemLote", "pCodigoBem", codigoDoBem},
        {"TVexaDPCustoAtribuido", "pVidaUtil",
         QStringLiteral("obrigatório quando a configuração societária do bem deprecia em linha reta, decrescente ou "
                        "crescente")},
        {"TVexaDPAglutinarBem", "pCentroCusto", QStringLiteral("obrigatório quando a empresa utiliza centro de custo")},
        {"TVexaDPTransferirPatBem", "pCodigoCentroCusto",
         QStringLiteral("obrigatório quando a filial de destino utiliza centro de custo")},
        {"TVexaDPTransferirPatBemLote", "pCodigoLocalFisico",
         QStringLiteral("obrigatório quando a filial de destino utiliza local físico")},
        // Another parameter's choice, in words.
        {"TVexaDPTransfPatObjCCusto", "pCodigoCentroCusto",
         QStringLiteral("obrigatório quando a transferência é Total (pTipoTransf=1)")},
        {"TVexaDPTransfPatObjLFisico", "pCodigoLocalFisico",
         QStringLiteral("obrigatório quando a transferência é Total (pTipoTransf=1)")},
        {"TVexaDPTransfPatObjCtb", "pContaCtb",
         QStringLiteral("obrigatório quando a transferência é Total ou Parcial (pTipoTransf=1 ou 2)")},
        {"TVexaDPTransfPatObjCtb", "pQuantidade",
         QStringLiteral("obrigatório quando a transferência é Parcial (pTipoTransf=2)")},
        {"TVexaDPBaixarPatObjCtb", "pValorPatrimonio",
         QStringLiteral("obrigatório quando a baixa é Parcial Valor (pBaixa=3)")},
    };
    for (const auto &c : casos) {
        const TSaida r = Job({QStringLiteral("--describe"), QLatin1String(c.Classe)});
        ASSERT_EQ(r.Status, 0) << r.Texto.toStdString();
        // The item's lines: from its own to the next item's.
        const QString inicio = QStringLiteral("\n  %1:").arg(QLatin1String(c.Alias));
        const qsizetype de = r.Texto.indexOf(inicio);
        ASSERT_GE(de, 0) << c.Classe << ' ' << c.Alias << '\n' << r.Texto.toStdString();
        static const QRegularExpression proximo(QStringLiteral("\n  \\S"));
        const qsizetype ate = r.Texto.indexOf(proximo, de + 1);
        EXPECT_TRUE(r.Texto.mid(de, ate < 0 ? -1 : ate - de).contains(c.Detalhe))
            << c.Classe << ' ' << c.Alias << '\n' << r.Texto.toStdString();
    }
}

// Each class is listed with the path the desktop's menu shows it under (the
// reports under "Relatórios"); a class without a menu entry as such, with the
// action that reaches it when it has one.
TEST_F(DescreverNoDemo, ListaDizComoSeChegaACadaClasse)
{
    const TSaida lista = Job({QStringLiteral("--list")});
    ASSERT_EQ(lista.Status, 0) << lista.Texto.toStdString();
    for (const char *linha : {
             "TVexaDPRecalcularEncargosCloud\tsem entrada no menu, pela ação \"Recalcular Encargos\" de Pat 2.0 > "
             "Consultas > Consulta de Encargos por Bem (\"Informe a data inicial para recálculo\")",
             "TVexaDPRelacGeralBemContaContabil\tRelatórios > Relação Geral de Bens Conta Contábil",
             "TVexaDPRelacGeralBemCentroCusto\tRelatórios > Relação Geral de Bens Centro Custo",
             "TVexaDPRelacGeralBemLocalFisico\tRelatórios > Relação Geral de Bens Local Físico",
             "TVexaDPRelacBensTransfContaContabil\tRelatórios > Relação de Bens Transferidos - Conta Contábil",
             "TVexaDPRelacBensTransfCentroCusto\tRelatórios > Relação de Bens Transferidos - Centro de Custo",
             "TVexaDPRelacBensTransfLocalFisico\tRelatórios > Relação de Bens Transferidos - Local Físico",
             "TVexaDPMovimentacaoGeral\tRelatórios > Movimentação Geral",
             "TVexaDPGerarRazaoCentroCusto\tRelatórios > Razão por Centro de Custo",
             "TVexaDPGerarRazaoLocalFisico\tRelatórios > Razão Local Físico",
         })
        EXPECT_TRUE(lista.Texto.contains(QString::fromUtf8(linha) + QLatin1Char('\n')))
            << linha << '\n' << lista.Texto.toStdString();
}

// A class only the desktop runs (a split made in a dialog, rows a user types
// or picks) is marked in --list and --describe, with its condition when it has
// one, and a run whose values meet it is refused as a usage error before any
// other value is checked (nothing else given here, required ones included);
// the same class with other values goes on to the usual checks.
TEST_F(DescreverNoDemo, InterativoMarcadoERecusadoAntesDosParametros)
{
    const QString porLocal = QStringLiteral("interativo quando a transferência é Parcial Múltiplos (pTipoTransf=2): "
                                            "use o desktop");
    const QString porConta = QStringLiteral(
        "interativo quando a transferência é Parcial Múltiplos (pTipoTransf=3) ou a empresa utiliza centro de custo "
        "ou local físico: use o desktop");
    const QString sempre = QStringLiteral("interativo: use o desktop");
    const TSaida lista = Job({QStringLiteral("--list")});
    ASSERT_EQ(lista.Status, 0) << lista.Texto.toStdString();
    const QString transferencias = QStringLiteral("\tAntigo Patrimonial > Movimentos > Transferências > ");
    const struct {
        const char *Classe;
        QString Caminho, Marca;
        QStringList Recusado, Segue;   // values refused as interactive; values that go on to the checks
    } casos[] = {
        {"TVexaDPTransfPatObjCCusto", transferencias + QStringLiteral("Item por Centro Custo"), porLocal,
         {QStringLiteral("pTipoTransf=2")}, {QStringLiteral("pTipoTransf=1")}},
        {"TVexaDPTransfPatObjLFisico", transferencias + QStringLiteral("Item por Local Físico"), porLocal,
         {QStringLiteral("pTipoTransf=2")}, {QStringLiteral("pTipoTransf=1")}},
        // The demo's company uses cost centres and locations.
        {"TVexaDPTransfPatObjCtb", transferencias + QStringLiteral("Item por Conta Contábil"), porConta,
         {QStringLiteral("pTipoTransf=1")}, {}},
        // Whatever the values.
        {"TVexaDPCfgBemUnidadeProduzida", QStringLiteral("\tCadastros > Bem > Unidades Produzidas por Mês"), sempre},
        {"TVexaDPAglutinarBem", QStringLiteral("\tMovimentos > Aglutinações > Aglutinar Bens"), sempre},
        {"TVexaDPConfiguradorConsultaPersonalizada",
         QStringLiteral("\tConsultas > Consultas Personalizadas > Gerador de Consultas"), sempre},
        {"TVexaDPDesmembrarBem", QStringLiteral("\tUtilitários > Desmembramento > Pela Quantidade"), sempre},
        {"TVexaDPRELACBEMLCTOCTB",
         QStringLiteral("\tUtilitários > Lançamentos Contábeis > Relacionamento do Bem com o Lançamento Societário"),
         sempre},
        {"TVexaDPTrocarContaCtbPatrimonio",
         QStringLiteral("\tUtilitários > Plano de Contas > Trocar Contas Contábeis dos Itens"), sempre},
        {"TVexaDPAlterarRegraAPropriacaoCredito",
         QStringLiteral("\tUtilitários > Dacon > Incluir \\ Alterar Crédito Pis e Cofins"), sempre},
        {"TVexaDPConfigContabilizacaoItem",
         QStringLiteral("\tAntigo Patrimonial > Cadastros > Contabilização > Configurar Contabilização Itens"), sempre},
        {"TVexaDPAjustarPorcEncargo",
         QStringLiteral("\tAntigo Patrimonial > Movimentos > Item > Gerar Percentuais de Encargo"), sempre},
        {"TVexaDPAglutinarPatObjCtb", QStringLiteral("\tAntigo Patrimonial > Movimentos > Aglutinações > Aglutinar Item"),
         sempre},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Classe);
        const QString classe = QLatin1String(c.Classe);
        EXPECT_TRUE(lista.Texto.contains(classe + c.Caminho + QLatin1Char('\t') + c.Marca + QLatin1Char('\n')))
            << lista.Texto.toStdString();
        const TSaida descricao = Job({QStringLiteral("--describe"), classe});
        EXPECT_TRUE(descricao.Texto.contains(
            QStringLiteral("\nProcesso %1; vexa-job recusa a execução (saída 2).\nParâmetros").arg(c.Marca)))
            << descricao.Texto.toStdString();
        const TSaida recusado = Job(QStringList{QStringLiteral("--company"), QStringLiteral("1"), classe} + c.Recusado);
        EXPECT_EQ(recusado.Status, 2);
        EXPECT_EQ(recusado.Texto, QStringLiteral("Processo interativo: use o desktop.\n"));
        if (!c.Segue.isEmpty()) {
            const TSaida segue = Job(QStringList{QStringLiteral("--company"), QStringLiteral("1"), classe} + c.Segue);
            EXPECT_EQ(segue.Status, 2);
            EXPECT_TRUE(segue.Texto.startsWith(QStringLiteral("Falta o parâmetro obrigatório"))) << segue.Texto.toStdString();
        }
    }
}

// A single code given to a lookup parameter is sought in its lookup, as the
// desktop's picker offers it, before anything runs: a code no register names
// (or one the lookup does not offer, a synthetic cost centre) is refused naming
// it, exit 2, and nothing is written. A code the lookup offers passes on to
// the run.
TEST_F(DescreverNoDemo, CodigoForaDoLookupERecusadoAntesDaExecucao)
{
    const QStringList empresa{QStringLiteral("--company"), QStringLiteral("1")};
    const QString estado = QStringLiteral(
        "select (select count(*) from PATRIMONIOOBJCCUSTO), (select count(*) from PATRIMONIOOBJLFISICO), "
        "(select count(*) from PATTRANSFBEMCONTACONTABIL), (select count(*) from PATCREDITODACON where "
        "CDSITUATRIBUTPIS not in (50, 51) or CDSITUATRIBUTCOFINS not in (50, 51))");
    const QStringList itemCentro{QStringLiteral("TVexaDPTransfPatObjCCusto"), QStringLiteral("pCodigoPatrimonioObjCtb=1"),
                                 QStringLiteral("pDataTransf=28/02/2026")};
    const QStringList itemLocal{QStringLiteral("TVexaDPTransfPatObjLFisico"), QStringLiteral("pCodigoPatrimonioObjCtb=1"),
                                QStringLiteral("pDataTransf=28/02/2026")};
    const QStringList cst{QStringLiteral("TVexaDPAlterarCstPisCofins"), QStringLiteral("pPeriodoInicial=01/2025"),
                          QStringLiteral("pPeriodoFinal=12/2025"), QStringLiteral("pAlterar=3"),
                          QStringLiteral("pCstAtual=50")};
    const QStringList bem{QStringLiteral("TVexaDPTransferirPatBem"), QStringLiteral("pCodigoBem=11"),
                          QStringLiteral("pDataTransferencia=28/02/2026"), QStringLiteral("pCodigoEstab=2")};
    const struct {
        QStringList Args;
        QString Recusa;
    } casos[] = {
        {itemCentro + QStringList{QStringLiteral("pCodigoCentroCusto=999999")},
         QStringLiteral("O parâmetro \"Centro de Custo\" não indica um código válido de Centro de Custo: 999999")},
        {itemCentro + QStringList{QStringLiteral("pCodigoCentroCusto=-5")},
         QStringLiteral("O parâmetro \"Centro de Custo\" não indica um código válido de Centro de Custo: -5")},
        // A synthetic cost centre: registered, not offered.
        {itemCentro + QStringList{QStringLiteral("pCodigoCentroCusto=1")},
         QStringLiteral("O parâmetro \"Centro de Custo\" não indica um código válido de Centro de Custo: 1")},
        {itemLocal + QStringList{QStringLiteral("pCodigoLocalFisico=999999")},
         QStringLiteral("O parâmetro \"Local Físico\" não indica um código válido de Local Físico: 999999")},
        {cst + QStringList{QStringLiteral("pCstNova=-7")},
         QStringLiteral("O parâmetro \"Valor Novo\" não indica um código válido de CST PIS/COFINS: -7")},
        {cst + QStringList{QStringLiteral("pCstNova=12345")},
         QStringLiteral("O parâmetro \"Valor Novo\" não indica um código válido de CST PIS/COFINS: 12345")},
        {bem + QStringList{QStringLiteral("pCodigoCentroCusto=999999"), QStringLiteral("pCodigoLocalFisico=3")},
         QStringLiteral("O parâmetro \"Centro Custo Destino\" não indica um código válido de Centro de Custo: 999999")},
    };
    const QString antes = VexaTest::Linhas(estado);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const TSaida r = Job(empresa + c.Args);
        EXPECT_EQ(r.Status, 2) << r.Texto.toStdString();
        EXPECT_TRUE(r.Texto.contains(c.Recusa)) << r.Texto.toStdString();
        EXPECT_EQ(VexaTest::Linhas(estado), antes);
    }
    // What the lookup offers runs, and the item's movement names the item.
    const TSaida aceito = Job(empresa + itemCentro + QStringList{QStringLiteral("pCodigoCentroCusto=11")});
    EXPECT_EQ(aceito.Status, 0) << aceito.Texto.toStdString();
    const QString item = VexaTest::Linhas(QStringLiteral(
        "select C.NUMEROITEM, C.NUMEROADICAO, O.DESCRPATRIMONIO from PATRIMONIOOBJCTB C join PATRIMONIOOBJ O on "
        "O.CODIGOEMPRESA = C.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJ = C.CODIGOPATRIMONIOOBJ where "
        "C.CODIGOEMPRESA = 1 and C.CODIGOPATRIMONIOOBJCTB = 1"));
    const QStringList partes = item.split(QLatin1Char('|'));
    ASSERT_EQ(partes.size(), 3) << item.toStdString();
    EXPECT_TRUE(aceito.Texto.contains(QStringLiteral("Item: código 1, número %1, adição %2 - %3")
                                          .arg(partes.at(0), partes.at(1), partes.at(2))))
        << aceito.Texto.toStdString();
}

// A value in another form than its parameter's and a question: a date or month
// is a usage error naming the form (exit 2), a number that is not one the
// run's refusal (exit 1), the addition's duplication a question that --yes
// answers; nothing is written but what a run answered "Sim" writes.
TEST_F(DescreverNoDemo, ValorForaDoFormatoEPerguntaDaDuplicacao)
{
    const QString estado =
        QStringLiteral("select (select count(*) from PATBEM), (select count(*) from PATBAIXABEMCONTACONTABIL)");
    const QStringList baixa{QStringLiteral("TVexaDPBaixarPatBem"), QStringLiteral("pCodigoBem=11"),
                            QStringLiteral("pTipoBaixa=3"), QStringLiteral("pSumaria=Venda")};
    const QStringList duplicacao{QStringLiteral("TVexaDPDuplicarAdicao"), QStringLiteral("pNumeroBemOrigem=5"),
                                 QStringLiteral("pAdicaoOrigem=1"), QStringLiteral("pNumeroBem=2")};
    const struct {
        QStringList Args;
        int Status;
        QString Texto;
        int BensNovos;
    } casos[] = {
        {baixa + QStringList{QStringLiteral("pDataBaixa=2026-02-28")}, 2,
         QStringLiteral("Valor inválido no parâmetro \"Data Baixa\": 2026-02-28. Formato esperado: dd/mm/aaaa.\n"),
         0},
        {{QStringLiteral("TVexaDPRecalculoEncargo"), QStringLiteral("pCodigobem=11"),
          QStringLiteral("pPeriodoInicial=13/2024")},
         2, QStringLiteral("Período Inicial inválido: 13/2024. Formato esperado: mm/aaaa.\n"), 0},
        {baixa + QStringList{QStringLiteral("pDataBaixa=28/02/2026"), QStringLiteral("pValor=abc")}, 1,
         QStringLiteral("Erro: Valor inválido no parâmetro \"pValor\": abc\n"), 0},
        {duplicacao, 1,
         QStringLiteral("Erro: Deseja duplicar a adição?\nPergunta respondida \"Não\": use --yes para responder "
                        "\"Sim\".\n"),
         0},
        {QStringList{QStringLiteral("--yes")} + duplicacao, 0,
         QStringLiteral("Informação: Pergunta: Deseja duplicar a adição? Resposta: Sim\n"), 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const QStringList antes = VexaTest::Linhas(estado).split(QLatin1Char('|'));
        const TSaida r = Job(QStringList{QStringLiteral("--company"), QStringLiteral("1")} + c.Args);
        EXPECT_EQ(r.Status, c.Status) << r.Texto.toStdString();
        if (c.Status == 2)
            EXPECT_EQ(r.Texto, c.Texto);
        else
            EXPECT_TRUE(r.Texto.contains(c.Texto)) << r.Texto.toStdString();
        EXPECT_EQ(VexaTest::Linhas(estado),
                  QStringLiteral("%1|%2").arg(antes.at(0).toInt() + c.BensNovos).arg(antes.at(1)));
    }
}

// A batch transfer whose lot fails to commit runs its rows again one by one:
// each names what it stored, as a lot does.
TEST_F(DescreverNoDemo, LoteRefeitoBemABemDizOQueGravou)
{
    const QString transferencias = QStringLiteral("select count(*) from PATTRANSFBEMCONTACONTABIL");
    const int antes = VexaTest::Linhas(transferencias).toInt();
    // The first commit that would store a transfer (the lot's) fails.
    bool falhou = false;
    const NantesDoCommit::TVerificacao anterior = NantesDoCommit::Instalar([&] {
        if (!falhou && VexaTest::Linhas(transferencias).toInt() > antes) {
            falhou = true;
            throw EnErro(QStringLiteral("Falha no commit do lote."));
        }
    });
    const TSaida r = Job({QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("TVexaDPTransferirPatBemLote"),
                          QStringLiteral("pCodigoBem=13"), QStringLiteral("pDataTransferencia=20/02/2026"),
                          QStringLiteral("pCodigoEstab=2"), QStringLiteral("pContaCTB=205"),
                          QStringLiteral("pCodigoCentroCusto=32"), QStringLiteral("pCodigoLocalFisico=16")});
    NantesDoCommit::Instalar(anterior);
    EXPECT_TRUE(falhou);
    EXPECT_EQ(r.Status, 0) << r.Texto.toStdString();
    EXPECT_TRUE(r.Texto.contains(QStringLiteral("Informação: Bem gravado: 13 (transferido).\nConfirmação: Processo "
                                                "finalizado.\n")))
        << r.Texto.toStdString();
    EXPECT_EQ(VexaTest::Linhas(transferencias).toInt(), antes + 1);
}

// A run that commits as it goes, stopped midway: before the cancel line the
// job prints the run's messages, which name what was committed (the months
// of the item charge run, the branch of the item posting run), and the
// database holds exactly that.
TEST_F(DescreverNoDemo, ParadaNoMeioDizOQueFicouGravado)
{
    const QString cancelado = QStringLiteral("Execução cancelada por sinal: a transação em curso foi desfeita.\n");
    const struct {
        QStringList Args;
        QString Gatilho;     // the message after which the stop is asked
        QStringList Feito;   // what the summary must name
        QString Estado;      // what was committed
        QString Esperado;
    } casos[] = {
        {{QStringLiteral("TVexaDPApurarEncargos"), QStringLiteral("pCompetInicial=02/2026"),
          QStringLiteral("pCompetFinal=12/2026"), QStringLiteral("pCodigoEmpresa=1")},
         QStringLiteral("Apurando 01/04/2026 e 30/04/2026"),
         {QStringLiteral("Apurando 01/02/2026 e 28/02/2026"), QStringLiteral("Apurando 01/03/2026 e 31/03/2026"),
          QStringLiteral("Apurando 01/04/2026 e 30/04/2026")},
         QStringLiteral("select count(*) from PERIODOAPURADOPAT where CODIGOEMPRESA = 1 and DATAINICIAL >= "
                        "'2026-02-01'"),
         QStringLiteral("3")},
        {{QStringLiteral("--yes"), QStringLiteral("TVexaDPContabilizar"), QStringLiteral("pDataInicial=01/01/2026"),
          QStringLiteral("pDataFinal=31/01/2026"), QStringLiteral("pContabilizar=2"),
          QStringLiteral("pTipoContabilizar=2"), QStringLiteral("pCodigoEstab=1..2"),
          QStringLiteral("pArquivo=itens.txt"), QStringLiteral("pOrigem=0")},
         QStringLiteral("Estabelecimento: 2 - "),
         {QStringLiteral("Estabelecimento: 1 - MATRIZ BLUMENAU\nConfirmação: Contabilização com sucesso.")},
         QStringLiteral("select count(distinct CODIGOESTAB) from LCTOCTB where CODIGOEMPRESA = 1 and "
                        "CODIGOORIGEM = 'IM'"),
         QStringLiteral("1")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        TErrosComParada erros(c.Gatilho);
        const TSaida r = Job(QStringList{QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--progress")}
                                 + c.Args,
                             &erros);
        EXPECT_EQ(r.Status, 1) << erros.Texto.toStdString();
        ASSERT_GE(erros.Parada, 0) << erros.Texto.toStdString();
        ASSERT_TRUE(erros.Texto.endsWith(cancelado)) << erros.Texto.toStdString();
        // After the stop and the live lines: the summary under its heading,
        // then the cancel line.
        const QString depois = erros.Texto.mid(erros.Parada);
        const qsizetype gravado = depois.indexOf(QStringLiteral("\nGravado:\n"));
        ASSERT_GE(gravado, 0) << depois.toStdString();
        const QString resumo = depois.mid(gravado);
        for (const QString &feito : c.Feito)
            EXPECT_TRUE(resumo.contains(feito)) << resumo.toStdString();
        EXPECT_EQ(VexaTest::Linhas(c.Estado), c.Esperado);
    }
}
