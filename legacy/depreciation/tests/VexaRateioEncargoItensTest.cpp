// The item charges by cost centre and location add up to the account level: the
// charge run shares each item's account-level charge over the allocations in
// force, and the ledgers by cost centre and location, month by month, add up to
// the account ledger in values and charges; an item split over two centres
// shares its accumulated charge by the centres' values. A small company and the
// demo's company 1 over its movements.

#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutil.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <QMap>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace VexaTest;

namespace {

using TPeriodos = std::vector<std::pair<const char *, const char *>>;

void Apurar(const char *inicio, const char *fim, int empresa = 1)
{
    const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(
        QStringLiteral("TVexaDPApurarEncargos"),
        {{"pCompetInicial", inicio}, {"pCompetFinal", fim}, {"pCodigoEmpresa", QString::number(empresa)}});
    ASSERT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
}

// The stored charges of a level, month by month (yyyy-MM of DATAFINAL), in cents.
QMap<QString, qint64> EncargosPorMes(const char *tabela, int empresa = 1)
{
    QMap<QString, qint64> meses;
    const QString linhas = Linhas(QStringLiteral("select DATAFINAL, VALORENCARGO from %1 where CODIGOEMPRESA = %2")
                                      .arg(QLatin1String(tabela))
                                      .arg(empresa));
    for (const QString &l : linhas.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList c = l.split(QLatin1Char('|'));
        meses[c[0].left(7)] += qRound64(c[1].toDouble() * 100);
    }
    return meses;
}

// A ledger's lines of a period, in cents: "origin|type" -> the sum over its
// sections, and "origin|type|branch|code" -> the section's own.
QMap<QString, qint64> Razao(const QString &classe, const char *inicio, const char *fim, int empresa = 1)
{
    const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(
        classe, {{"pCodigoEmpresa", QString::number(empresa)}, {"pDataInicial", inicio}, {"pDataFinal", fim}});
    EXPECT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
    QMap<QString, qint64> linhas;
    if (!r.Dm)
        return linhas;
    auto *d = qobject_cast<TnClientDataSet *>(
        qobject_cast<TnDMPowerParam *>(r.Dm.get())->Objetos(QStringLiteral("nClientDataSet")));
    for (d->First(); !d->Eof(); d->Next()) {
        const int tipo = d->FieldByName(QStringLiteral("Tipo"))->AsInteger();
        if (tipo <= 0)
            continue;   // the account ledger's header and branch rows
        const QString chave = d->FieldByName(QStringLiteral("Origem"))->AsString() + QLatin1Char('|')
                            + QString::number(tipo);
        const qint64 centavos = qRound64(d->FieldByName(QStringLiteral("Valor"))->AsFloat() * 100);
        linhas[chave] += centavos;
        linhas[chave + QLatin1Char('|') + d->FieldByName(QStringLiteral("CodigoEstab"))->AsString() + QLatin1Char('|')
               + d->FieldByName(QStringLiteral("Codigo"))->AsString()] += centavos;
    }
    return linhas;
}

const QStringList TodasAsLinhas{"1|1", "1|10", "2|1", "2|7", "2|8", "2|10"};

// Per period, the stored charges of the cost centres and of the locations add up
// to the account level's, and the two ledgers' openings, charges of the period,
// charge write-offs and closings (origin|type), values and charges, add up to
// the account ledger's, to the cent.
void ConferirSomas(const TPeriodos &periodos, const QStringList &linhas = TodasAsLinhas, int empresa = 1)
{
    const QMap<QString, qint64> conta = EncargosPorMes("PATRIMONIOENCCTB", empresa);
    EXPECT_FALSE(conta.isEmpty());
    EXPECT_EQ(EncargosPorMes("PATRIMONIOENCCCUSTO", empresa), conta);
    EXPECT_EQ(EncargosPorMes("PATRIMONIOENCLFISICO", empresa), conta);
    for (const auto &[inicio, fim] : periodos) {
        const QMap<QString, qint64> razaoConta =
            Razao(QStringLiteral("TVexaDPGerarRazaoContaCtb"), inicio, fim, empresa);
        for (const QString &classe : {QStringLiteral("TVexaDPGerarRazaoCentroCusto"),
                                      QStringLiteral("TVexaDPGerarRazaoLocalFisico")}) {
            const QMap<QString, qint64> razao = Razao(classe, inicio, fim, empresa);
            for (const QString &linha : linhas)
                EXPECT_EQ(razao.value(linha), razaoConta.value(linha))
                    << classe.toStdString() << " " << inicio << " origin|type " << linha.toStdString();
        }
    }
}

// Company 1, fiscal year 2026, charges by useful life, cost centres and
// locations used from January:
// - item 1, 74,000.00 at 10 % with a special 30 % a year from April (1,850.00 a
//   month), in centre 21 and location 7, moved to centre 22 and location 9 on
//   15/04/2026;
// - item 2, 9,300.00 at 10 % (77.50 a month), in centre 22 and location 8, sold
//   on 20/05/2026;
// - item 3, 20,000.00 at 10 % (166.67 a month) carrying 3,833.33 of
//   accumulated charge, 12,000.00 in centre 11 and 8,000.00 in centre 12, in
//   location 3.
class RateioEncargoItens : public TesteEsquema {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Metalúrgica"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "APELIDOESTAB"}, {{1, 1, "MATRIZ"}});
        Inserir("CFGEMPRESAPAT", {"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC", "CONTROLEENCARGO",
                                  "UTILCENTROCUSTO", "INICIOUTILCENTROCUSTO", "UTILLOCALFISICO",
                                  "INICIOUTILLOCALFISICO"},
                {{1, D(1, 1, 2026), D(31, 12, 2026), "1", "1", D(1, 1, 2026), "1", D(1, 1, 2026)}});
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "TIPOENCARGO",
                               "LIMITEENCARGO"},
                {{1, 201, "1.2.01", "Máquinas", 2, 2, 100}, {1, 202, "1.2.02", "Móveis", 2, 2, 100}});
        const struct {
            qint64 Item, Conta;
            QDate Data;
            double Valor, Acumulado;
        } itens[] = {{1, 201, D(10, 1, 2025), 74000.00, 0},
                     {2, 201, D(10, 1, 2025), 9300.00, 0},
                     {3, 202, D(15, 1, 2024), 20000.00, 3833.33}};
        for (const auto &i : itens)
            TItemTeste(i.Item).Alocacao(i.Item, {{"CODIGOESTAB", 1}, {"CONTACTB", i.Conta}, {"NUMEROITEM", i.Item},
                                                 {"DATALCTOPAT", i.Data}, {"QUANTIDADE", 10},
                                                 {"VALORPATRIMONIO", i.Valor}, {"PERCENTENCARGO", 10},
                                                 {"VALORENCARGOACUM", i.Acumulado}, {"BAIXADO", "0"}});
        Alocar("PATRIMONIOOBJCCUSTO", "CODIGOCENTROCUSTO",
               {{1, 21, D(10, 1, 2025), 74000.00}, {1, 22, D(15, 4, 2026), 74000.00}, {2, 22, D(10, 1, 2025), 9300.00},
                {3, 11, D(15, 1, 2024), 12000.00}, {3, 12, D(15, 1, 2024), 8000.00}});
        Alocar("PATRIMONIOOBJLFISICO", "CODIGOLOCALFISICO",
               {{1, 7, D(10, 1, 2025), 74000.00}, {1, 9, D(15, 4, 2026), 74000.00}, {2, 8, D(10, 1, 2025), 9300.00},
                {3, 3, D(15, 1, 2024), 20000.00}});
        Inserir("PATRIMONIOOBJPERC", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 1}, {"DATAINICIAL", D(1, 4, 2026)},
                                      {"DATAFINAL", D(31, 12, 2026)}, {"PERCENTUAL", 30}});
        Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"CODIGOPATRIMONIOOBJCTB", 2},
                                       {"CONTACTB", 201}, {"SEQ", 1}, {"TIPOBAIXA", 1}, {"DATABAIXA", D(20, 5, 2026)},
                                       {"QUANTIDADE", 10}, {"VALORPATRIMONIO", 9300.00}, {"QUANTIDADEBAIXA", 10},
                                       {"VALORBAIXA", 9300.00}, {"BAIXA", 1}});
        Sql(QStringLiteral("update PATRIMONIOOBJCTB set BAIXADO = '1' where CODIGOPATRIMONIOOBJCTB = 2"));
    }

    struct TAlocacao {
        qint64 Item, Codigo;
        QDate Data;
        double Valor;
    };
    static void Alocar(const char *tabela, const char *coluna, const std::vector<TAlocacao> &linhas)
    {
        for (const TAlocacao &a : linhas)
            Inserir(QLatin1String(tabela), {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", a.Item},
                                            {QLatin1String(coluna), a.Codigo}, {"DATALCTOPAT", a.Data},
                                            {"QUANTIDADE", 10}, {"VALORPATRIMONIO", a.Valor}});
    }
};

TEST_F(RateioEncargoItens, CentrosELocaisSomamOQueAContaCobra)
{
    Apurar("01/2026", "06/2026");
    // The special month is charged once, shared by the days of each centre
    // (14 and 16 of April's 30); the month of the sale only up to the sale.
    EXPECT_EQ(Linhas("select CODIGOCENTROCUSTO, DATAINICIAL, DATAFINAL, VALORENCARGO from PATRIMONIOENCCCUSTO where "
                     "CODIGOPATRIMONIOOBJCTB in (1, 2) and DATAINICIAL between '2026-04-01' and '2026-05-31' "
                     "order by 2, 1, 3"),
              "21|2026-04-01|2026-04-14|863.33\n"
              "22|2026-04-01|2026-04-30|77.5\n"
              "22|2026-04-15|2026-04-30|986.67\n"
              "22|2026-05-01|2026-05-20|50\n"
              "22|2026-05-01|2026-05-31|1850");
    ConferirSomas({{"01/04/2026", "30/04/2026"}, {"01/05/2026", "31/05/2026"}, {"01/06/2026", "30/06/2026"},
                   {"01/01/2026", "30/06/2026"}});
}

// Item 3's accumulated charge goes with its value: 60 % to centre 11, 40 % to
// centre 12, as its monthly charges (100.00 and 66.67).
TEST_F(RateioEncargoItens, AcumuladoDoItemDivididoPorValor)
{
    Apurar("01/2026", "03/2026");
    const QMap<QString, qint64> centros =
        Razao(QStringLiteral("TVexaDPGerarRazaoCentroCusto"), "01/03/2026", "31/03/2026");
    EXPECT_EQ(centros.value(QStringLiteral("2|1|1|11")), 250000);   // 2,300.00 + 2 x 100.00
    EXPECT_EQ(centros.value(QStringLiteral("2|1|1|12")), 166667);   // 1,533.33 + 2 x 66.67
    EXPECT_EQ(centros.value(QStringLiteral("2|10|1|11")), 260000);
    EXPECT_EQ(centros.value(QStringLiteral("2|10|1|12")), 173334);
}

// Item 3 sold on 20/03: each centre writes off its share of the accumulated
// charge with its own charges, as it opened the month, and closes at nothing.
TEST_F(RateioEncargoItens, BaixaDoItemDivididoLevaAParteDeCadaCentro)
{
    Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"CODIGOPATRIMONIOOBJCTB", 3},
                                   {"CONTACTB", 202}, {"SEQ", 1}, {"TIPOBAIXA", 1}, {"DATABAIXA", D(20, 3, 2026)},
                                   {"QUANTIDADE", 10}, {"VALORPATRIMONIO", 20000.00}, {"QUANTIDADEBAIXA", 10},
                                   {"VALORBAIXA", 20000.00}, {"BAIXA", 1}});
    Sql(QStringLiteral("update PATRIMONIOOBJCTB set BAIXADO = '1' where CODIGOPATRIMONIOOBJCTB = 3"));
    Apurar("01/2026", "03/2026");
    const QMap<QString, qint64> centros =
        Razao(QStringLiteral("TVexaDPGerarRazaoCentroCusto"), "01/03/2026", "31/03/2026");
    EXPECT_EQ(centros.value(QStringLiteral("2|1|1|11")), 250000);   // 2,300.00 + 2 x 100.00
    EXPECT_EQ(centros.value(QStringLiteral("2|1|1|12")), 166667);   // 1,533.33 + 2 x 66.67
    EXPECT_GT(centros.value(QStringLiteral("2|8|1|11")), 250000);
    EXPECT_GT(centros.value(QStringLiteral("2|8|1|12")), 166667);
    EXPECT_EQ(centros.value(QStringLiteral("2|10|1|11")), 0);
    EXPECT_EQ(centros.value(QStringLiteral("2|10|1|12")), 0);
    ConferirSomas({{"01/03/2026", "31/03/2026"}});
}

// Across the year's closing, which carries each item's charges into its
// accumulated charge: every centre and location opens January with what it
// closed December with, values and charges, and still adds up to the account.
TEST_F(RateioEncargoItens, FechamentoDoExercicioNaoQuebraCentrosELocais)
{
    Apurar("01/2026", "12/2026");
    QMap<QString, QMap<QString, qint64>> dezembro;
    for (const QString &classe : {QStringLiteral("TVexaDPGerarRazaoCentroCusto"),
                                  QStringLiteral("TVexaDPGerarRazaoLocalFisico")})
        dezembro[classe] = Razao(classe, "01/12/2026", "31/12/2026");
    {
        Respostas r;
        r.Esperar(QStringLiteral("Verifique se foram emitidos todos os relatórios e se foi feita, ao menos, uma cópia "
                                 "de segurança, pois esta opção elimina os movimentos do exercício atual e atualiza o "
                                 "cálculo dos bens até a data final do exercício. Será impossível desfazer esta "
                                 "rotina sem a cópia de segurança anterior a mesma. Continuar?"),
                  0);
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPEncerrarPeriodoExercSocial"));
        auto &pp = *qobject_cast<TnDMPowerParam *>(dm.get());
        pp.npqPowerParam->PreencherComoUsuario({{"pCodigoEmpresa", "1"}});
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(pp));
    }
    Apurar("01/2027", "01/2027");
    for (auto it = dezembro.cbegin(); it != dezembro.cend(); ++it) {
        const QMap<QString, qint64> janeiro = Razao(it.key(), "01/01/2027", "31/01/2027");
        int secoes = 0;
        for (auto l = it->cbegin(); l != it->cend(); ++l) {
            const QStringList c = l.key().split(QLatin1Char('|'));
            if (c.size() != 4 || c[1] != QLatin1String("10"))
                continue;
            ++secoes;
            const QString abertura = c[0] + QStringLiteral("|1|") + c[2] + QLatin1Char('|') + c[3];
            EXPECT_EQ(janeiro.value(abertura), l.value()) << it.key().toStdString() << " " << abertura.toStdString();
        }
        EXPECT_GT(secoes, 4) << it.key().toStdString();
    }
    ConferirSomas({{"01/01/2027", "31/01/2027"}});
}

// The demo's company 1 over its movements: the milling machine moved between
// locations on 10/02 and on its special rate from March, an item moved to
// another account by transfer on 12/02, a workbench registered on 03/02 (given
// here the location the demo leaves out for the item audit).
class RateioEncargoItensDemo : public TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
        Inserir("PATRIMONIOOBJLFISICO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 46}, {"CODIGOLOCALFISICO", 7},
                                         {"DATALCTOPAT", D(3, 2, 2026)}, {"QUANTIDADE", 1},
                                         {"VALORPATRIMONIO", 2500.00}});
    }
};

TEST_F(RateioEncargoItensDemo, CentrosELocaisSomamOQueAContaCobra)
{
    Apurar("02/2026", "06/2026");
    // February's charge closing is left out: the successors of the transfer
    // carry what the transfer computed up to it, 4.42 more than the charge run
    // charged the item then; the account ledger takes the difference into March,
    // the centres and locations into February.
    ConferirSomas({{"01/02/2026", "28/02/2026"}}, {"1|1", "1|10", "2|1", "2|7", "2|8"});
    ConferirSomas({{"01/03/2026", "31/03/2026"}, {"01/04/2026", "30/04/2026"}, {"01/05/2026", "31/05/2026"},
                   {"01/06/2026", "30/06/2026"}, {"01/03/2026", "30/06/2026"}});
}

} // namespace

