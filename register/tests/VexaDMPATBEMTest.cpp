// The asset register on the database: numbering, renumbering of additions, the
// save and delete checks, field enabling and the fiscal entry's document.

#include "EnErro.h"
#include "EnField.h"
#include "Nmodos.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnControleMensagem.h"
#include "TnMsgTreeLista.h"
#include "TnSelecao.h"
#include "VexaDMPATBEM_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestRespostas.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Takes day, month and year in that order and passes them to QDate, which wants the year first;
// D(10, 2, 2024) is 10 February 2024.
QDate D(int d, int m, int a) { return QDate(a, m, d); }

// Runs one statement directly on the database; the entries of valores fill its :parameters, and
// the empty default serves statements that have none.
void Executar(const char *sql, const QVariantList &valores = {})
{
    Nutildb::ExecutarSQLDireto(QString::fromUtf8(sql), valores);
}

// Fixture for the register tests: each test gets the schema from TesteEsquema, a fixed set of
// assets in two companies, and a newly opened data module on company 1, branch 1.
class CadastroBem : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Executar("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC) values (1, :I, :F), "
                 "(2, :I, :F)",
                 {D(1, 1, 2024), D(31, 12, 2024)});
        // Company 1: asset 41 with additions 0, 1, 2 (codes 1 to 3), asset 10 (code 4), 11 (7), 12 (8).
        // Company 2: asset 41 with additions 0 and 1 (codes 5, 6).
        Bem(1, 1, 41, 0);
        Bem(2, 1, 41, 1);
        Bem(3, 1, 41, 2);
        // Plate "B-7" belongs to company 1, so RecusasAoGravar uses it as the duplicate a new
        // asset must not take.
        Bem(4, 1, 10, 0, "B-7");
        // Plate "A-1" belongs to company 2, so company 1 may still use it once.
        Bem(5, 2, 41, 0, "A-1");
        Bem(6, 2, 41, 1);
        Bem(7, 1, 11, 0);
        Bem(8, 1, 12, 0);
        // With the generator at 100, the first asset made through the module gets code 101, which
        // the tests look for; the inserted assets use codes 1 to 9.
        Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOBEM"), 100);
        // Company and branch are chosen before the module is created, so Abrir loads only company
        // 1's six assets (codes 1 to 4, 7 and 8).
        Selecao().SetCodigoEmpresa(1);
        Selecao().SetCodigoEstab(1);
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPatBem"));
        Dm()->Abrir();
    }
    // Order matters here: the module is released first, while its company selection and schema
    // still exist, and only then are they cleared and torn down.
    void TearDown() override
    {
        FDm.reset();
        Selecao().LimparEmpresa();
        TesteEsquema::TearDown();
    }

    // Inserts one asset under the given code, acquired and incorporated on 10 February 2024, with
    // quantity 1, value 1000 and accounting type 1; the plate column is added only when a plate is
    // passed.
    static void Bem(qint64 codigo, int empresa, qint64 numero, int adicao, const char *chapeira = nullptr)
    {
        VexaTest::TCampos campos{{"CODIGOEMPRESA", empresa}, {"NUMEROBEM", numero}, {"ADICAO", adicao},
                                 {"DATAAQUISICAO", D(10, 2, 2024)}, {"DATAINCORPORACAO", D(10, 2, 2024)},
                                 {"QUANTIDADE", 1}, {"VALOR", 1000}, {"DESCRISAO", "Bem"},
                                 {"TIPOLANCAMENTOCONTABIL", 1}};
        if (chapeira)
            campos.append({"NUMEROCHAPEIRA", QString::fromLatin1(chapeira)});
        VexaTest::TBemTeste(codigo, campos);
    }
    // Adds configuration codigo to an asset that is already stored; it starts on 1 March 2024 with
    // a 10 percent charge, and only the depreciation type varies.
    static void Configuracao(qint64 codigo, qint64 bem, int tipo)
    {
        VexaTest::TBemTeste::Gravado(bem).Livro(codigo, {{"TIPODEPRECIACAO", tipo}, {"TIPOCONFIGURACAO", 1},
                                                         {"DATAINICIAL", D(1, 3, 2024)}, {"PERCENTUALENCARGO", 10}});
    }
    // Marks inicio to fim as posted for company 1 in branch estab; the user timestamp is noon on
    // the last day.
    static void PeriodoContabilizado(int estab, const QDate &inicio, const QDate &fim)
    {
        Executar("insert into PATPERIODOCONTABILIZADO (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, "
                 "CODIGOUSUARIO, DATAHORAUSUARIO) values (1, :E, :I, :F, 1, :H)",
                 {estab, inicio, fim, QDateTime(fim, QTime(12, 0))});
    }
    // Records that asset origem was merged into resultado on 1 June 2024; (1, 4, 2) means asset 4
    // merged into 2.
    static void Aglutinacao(qint64 codigo, qint64 origem, qint64 resultado)
    {
        Executar("insert into PATAGLUTINACAO (CODIGOAGLUTINACAO, CODIGOBEM, CODIGOBEMAGLUTINADO, DATAAGLUTINACAO) "
                 "values (:C, :O, :R, :D)",
                 {codigo, origem, resultado, D(1, 6, 2024)});
    }
    // Reads code:number for assets 1 to 6 from the database, not from the open dataset, ordered by
    // code; before any change it gives "1:41 2:41 3:41 4:10 5:41 6:41".
    static QString Numeros()
    {
        QStringList r;
        for (const auto &l : Nutildb::ConsultarSQL(
                 QStringLiteral("select CODIGOBEM, NUMEROBEM from PATBEM where CODIGOBEM <= 6 order by 1")).Linhas)
            r << QStringLiteral("%1:%2").arg(l[0].toString(), l[1].toString());
        return r.join(QLatin1Char(' '));
    }

public:
    TVexaDMPATBEM *Dm() { return static_cast<TVexaDMPATBEM *>(FDm.get()); }
    TnClientDataSet *Cds() { return Dm()->nClientDataSet(); }
    TnField *F(const char *nome) { return Cds()->FieldByName(QLatin1String(nome)); }
    // An ASSERT failure inside this helper returns only from Ir, so the calling test carries on
    // unless it checks for the failure itself.
    void Ir(qint64 codigo) { ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOBEM"), codigo)) << codigo; }
    // A complete new asset of company 1, not posted.
    void Novo()
    {
        // After Append and leaving NUMEROBEM, the first test finds number 42, the one after
        // company 1's highest (41), and code 101.
        Cds()->Append();
        Dm()->SairCampo(QStringLiteral("NUMEROBEM"));
        // 5 April 2024 is the acquisition date that types 1 and 2 copy into the incorporation date
        // in DataDeIncorporacaoPeloTipo.
        F("DATAAQUISICAO")->SetAsDate(D(5, 4, 2024));
        F("DESCRISAO")->SetAsString(QStringLiteral("Torno"));
        F("QUANTIDADE")->SetAsFloat(1);
        F("VALOR")->SetAsFloat(2500);
    }

    // Scripted replies to the module's messages: Esperar is called before the step that shows the
    // text. A warning is answered with 0; for the confirmation question, 1 cancels and -1
    // confirms.
    VexaTest::Respostas FRespostas;
    // Owns the data module; TearDown releases it.
    TnDMPtr FDm;
};

} // namespace

TEST_F(CadastroBem, NumeroEAdicaoDeUmNovoBem)
{
    // Six rows, because only company 1's assets are loaded.
    EXPECT_EQ(Cds()->RecordCount(), 6);
    Novo();
    EXPECT_EQ(F("NUMEROBEM")->AsLargeInt(), 42);
    EXPECT_EQ(F("CODIGOBEM")->AsLargeInt(), 101);
    EXPECT_FALSE(Dm()->EdFieldEnabled(QStringLiteral("CODIGOBEM")));
    // No asset of the company has number 42, so its addition is 0.
    Dm()->SairCampo(QStringLiteral("NUMEROBEM"));
    EXPECT_EQ(F("ADICAO")->AsInteger(), 0);

    // Typing an existing number gives its next addition; a taken addition is only a warning.
    F("NUMEROBEM")->SetAsLargeInt(41);
    // The addition is cleared so that leaving the number computes it again: number 41 already has
    // additions 0, 1 and 2 in company 1, which gives 3.
    F("ADICAO")->Clear();
    Dm()->SairCampo(QStringLiteral("NUMEROBEM"));
    EXPECT_EQ(F("ADICAO")->AsInteger(), 3);
    FRespostas.Esperar(QStringLiteral("Já existe um bem cadastrado com o mesmo número de Adição!"), 0);
    F("ADICAO")->SetAsInteger(1);
    Dm()->SairCampo(QStringLiteral("ADICAO"));
    // After the warning the taken addition 1 is kept; it is set back to 3 so the save does not
    // repeat addition 1.
    EXPECT_EQ(F("ADICAO")->AsInteger(), 1);
    F("ADICAO")->SetAsInteger(3);
    Dm()->SairCampo(QStringLiteral("ADICAO"));

    // The plate suggestion is the number followed by the addition.
    Dm()->EntrarCampo(QStringLiteral("NUMEROCHAPEIRA"));
    // "41" followed by addition "3".
    EXPECT_EQ(F("NUMEROCHAPEIRA")->AsString(), QStringLiteral("413"));
    Cds()->Post();
    EXPECT_TRUE(Dm()->EdFieldEnabled(QStringLiteral("CODIGOBEM")));
    // Read back from the database: the incorporation date equals the acquisition date of 5 April,
    // TIPOPATRIMONIO is 1 and BEMAGLUTINADO is '0', none of them set by the test.
    const auto r = Nutildb::ConsultarSQL(QStringLiteral(
        "select NUMEROBEM, ADICAO, DATAINCORPORACAO, TIPOPATRIMONIO, BEMAGLUTINADO from PATBEM where CODIGOBEM = 101"));
    ASSERT_EQ(r.Linhas.size(), 1);
    EXPECT_EQ(r.Linhas[0][0].toLongLong(), 41);
    EXPECT_EQ(r.Linhas[0][1].toInt(), 3);
    EXPECT_EQ(r.Linhas[0][2].toDate(), D(5, 4, 2024));
    EXPECT_EQ(r.Linhas[0][3].toInt(), 1);
    EXPECT_EQ(r.Linhas[0][4].toString(), QStringLiteral("0"));
}

// The number proposed to a new asset is checked again under the company's
// numbering lock when the asset is written: taken meanwhile by another session,
// it becomes the next free one.
TEST_F(CadastroBem, NumeroPropostoTomadoEnquantoSeDigitaPassaAoSeguinte)
{
    Novo();
    EXPECT_EQ(F("NUMEROBEM")->AsLargeInt(), 42);
    // Another asset takes number 42 directly in the database while the new asset is still
    // unposted, as another session would.
    Bem(9, 1, 42, 0);
    Cds()->Post();
    // Post moves the new asset to 43, both in the open record and in the stored row.
    EXPECT_EQ(F("NUMEROBEM")->AsLargeInt(), 43);
    EXPECT_EQ(Nutildb::ConsultarSQL(QStringLiteral("select NUMEROBEM from PATBEM where CODIGOBEM = 101"))
                  .Linhas.value(0)
                  .value(0)
                  .toLongLong(),
              43);
}

TEST_F(CadastroBem, NumeroMudaSoNaAdicaoZeroELevaAsOutrasAdicoesDaEmpresa)
{
    // Asset 3 is addition 2 of number 41, so its number change is refused and 41 is put back.
    Ir(3);
    Cds()->Edit();
    F("NUMEROBEM")->SetAsLargeInt(50);
    FRespostas.Esperar(QStringLiteral("O Número do Bem só pode ser modificado na adição 0 (zero)."), 0);
    Dm()->SairCampo(QStringLiteral("NUMEROBEM"));
    EXPECT_EQ(F("NUMEROBEM")->AsLargeInt(), 41);
    Cds()->Cancel();

    // Asset 1 is addition 0 of number 41, so the change is accepted.
    Ir(1);
    Cds()->Edit();
    F("NUMEROBEM")->SetAsLargeInt(50);
    Dm()->SairCampo(QStringLiteral("NUMEROBEM"));
    // The notice comes at Post, not when the field is left, so the reply is registered after
    // SairCampo.
    FRespostas.Esperar(QStringLiteral("Número do Bem atualizado nas adições."), 0);
    Cds()->Post();
    // Additions 2 and 3 follow the new number, while company 2's assets 5 and 6 keep 41.
    EXPECT_EQ(Numeros(), QStringLiteral("1:50 2:50 3:50 4:10 5:41 6:41"));
    // The open register shows the new numbers and stays on the asset.
    EXPECT_EQ(F("CODIGOBEM")->AsLargeInt(), 1);
    EXPECT_EQ(Cds()->Lookup(QStringLiteral("CODIGOBEM"), 3, QStringLiteral("NUMEROBEM")).toLongLong(), 50);

    // Another number change without further additions says nothing.
    Ir(4);
    Cds()->Edit();
    F("NUMEROBEM")->SetAsLargeInt(60);
    Cds()->Post();
    EXPECT_EQ(Numeros(), QStringLiteral("1:50 2:50 3:50 4:60 5:41 6:41"));
}

TEST_F(CadastroBem, RecusasAoGravar)
{
    // Group 1 is of type 1 and group 2 of type 2; the cases below expect 1 to be refused as
    // synthetic and 2 to be accepted as analytic.
    Executar("insert into PATGRUPO (CODIGOEMPRESA, CODIGOGRUPO, TIPO, CLASSIFICACAO, DESCRICAO) "
             "values (1, 1, 1, '1', 'Máquinas'), (1, 2, 2, '1.01', 'Tornos')");
    struct Caso {
        const char *Nome;
        std::function<void(CadastroBem *)> Preparar;
        const char *Campo;   // nullptr: accepted
        const char *Mensagem;
    };
    // The cases run in order, and accepted ones stay saved: "plate just saved" is refused only
    // because the first case saved A-1 in company 1.
    const std::vector<Caso> casos = {
        {"plate of another company", [](CadastroBem *t) { t->F("NUMEROCHAPEIRA")->SetAsString("A-1"); }, nullptr, ""},
        {"plate of the company", [](CadastroBem *t) { t->F("NUMEROCHAPEIRA")->SetAsString("B-7"); },
         "NUMEROCHAPEIRA", "Já existe um bem cadastrado com o número de chapeira informado!"},
        {"plate just saved", [](CadastroBem *t) { t->F("NUMEROCHAPEIRA")->SetAsString("A-1"); }, "NUMEROCHAPEIRA",
         "Já existe um bem cadastrado com o número de chapeira informado!"},
        {"zero value", [](CadastroBem *t) { t->F("VALOR")->SetAsFloat(0); }, "VALOR",
         "Valor do item deve ser maior que zero."},
        {"negative value", [](CadastroBem *t) { t->F("VALOR")->SetAsFloat(-5); }, "VALOR",
         "Valor do item deve ser maior que zero."},
        {"incorporation before acquisition",
         [](CadastroBem *t) {
             // Patrimony type 3 keeps the typed incorporation date (types 1 and 2 overwrite it),
             // so the date check is reached.
             t->F("TIPOPATRIMONIO")->SetAsInteger(3);
             t->F("DATAINCORPORACAO")->SetAsDate(D(4, 4, 2024));
         },
         "DATAINCORPORACAO", "A data da Incorporação não pode ser menor que a data da aquisição!"},
        {"synthetic group", [](CadastroBem *t) { t->F("CODIGOGRUPO")->SetAsInteger(1); }, "CODIGOGRUPO",
         "Grupo inválido!\n\rO Grupo informado deve ser do tipo analítico!"},
        {"analytic group", [](CadastroBem *t) { t->F("CODIGOGRUPO")->SetAsInteger(2); }, nullptr, ""},
    };
    // Each case starts from a new Novo; a refused post is cancelled so that the next Append starts
    // clean.
    for (const Caso &c : casos) {
        Novo();
        c.Preparar(this);
        try {
            Cds()->Post();
            EXPECT_EQ(c.Campo, nullptr) << c.Nome << ": aceito";
        } catch (const EnField &e) {
            EXPECT_NE(c.Campo, nullptr) << c.Nome << ": " << e.Mensagem().toStdString();
            if (c.Campo) {
                EXPECT_EQ(e.NomeCampo(), QLatin1String(c.Campo)) << c.Nome;
                EXPECT_EQ(e.Mensagem(), QString::fromUtf8(c.Mensagem)) << c.Nome;
            }
            // A refused post leaves the record in insert state, so the user can correct it.
            EXPECT_EQ(Cds()->State(), dsInsert) << c.Nome;
            Cds()->Cancel();
        }
    }
    // The asset's own plate is not a duplicate.
    Ir(4);
    Cds()->Edit();
    F("DESCRISAO")->SetAsString(QStringLiteral("Bem 4"));
    Cds()->Post();
}

TEST_F(CadastroBem, DataDeIncorporacaoPeloTipo)
{
    for (int tipo : {1, 2, 3}) {
        Novo();
        F("TIPOPATRIMONIO")->SetAsInteger(tipo);
        F("DATAINCORPORACAO")->SetAsDate(D(20, 4, 2024));
        Cds()->Post();
        // Types 1 and 2 take the acquisition date of 5 April in place of the typed 20 April; type
        // 3 keeps 20 April.
        EXPECT_EQ(F("DATAINCORPORACAO")->AsDate(), tipo == 3 ? D(20, 4, 2024) : D(5, 4, 2024)) << tipo;
    }
}

TEST_F(CadastroBem, TipoDeContabilizacaoConformeAsConfiguracoes)
{
    Configuracao(40, 4, 1);          // asset 4: fiscal only
    Configuracao(70, 7, 1);          // asset 7: both books
    Configuracao(71, 7, 2);
    Configuracao(80, 8, 3);          // asset 8: corporate only
    const QString fiscal = QStringLiteral("Tipo de contabilização inválido, o bem já possui as configurações fiscais, "
                                          "corrija este detalhe antes de alterar o tipo de contabilização.");
    const QString ambas = QStringLiteral("Tipo de contabilização inválido, o bem já possui as configurações fiscais e "
                                         "societárias, corrija este detalhe antes de alterar o tipo de contabilização.");
    const QString societaria = QStringLiteral("Tipo de contabilização inválido, o bem já possui as configurações "
                                              "societárias, corrija este detalhe antes de alterar o tipo de contabilização.");
    struct Caso {
        qint64 Bem;
        int Novo;
        QString Mensagem;   // empty: accepted
    };
    // Accepted cases stay posted, so later cases on the same asset start from the new type: asset
    // 4 goes from 1 to 3 and then to 4 before 2 is refused. Asset 2 has no configuration, so any
    // type is accepted.
    const Caso casos[] = {
        {4, 3, {}}, {4, 4, {}}, {4, 2, fiscal}, {7, 2, ambas}, {7, 3, ambas}, {7, 4, ambas},
        {8, 3, societaria}, {8, 2, {}}, {2, 2, {}},
    };
    for (const Caso &c : casos) {
        Ir(c.Bem);
        Cds()->Edit();
        F("TIPOLANCAMENTOCONTABIL")->SetAsInteger(c.Novo);
        try {
            Cds()->Post();
            EXPECT_TRUE(c.Mensagem.isEmpty()) << c.Bem << "->" << c.Novo << " aceito";
        } catch (const EnField &e) {
            EXPECT_EQ(e.NomeCampo(), QStringLiteral("TIPOLANCAMENTOCONTABIL"));
            EXPECT_EQ(e.Mensagem(), c.Mensagem) << c.Bem << "->" << c.Novo;
            Cds()->Cancel();
        }
    }
}

TEST_F(CadastroBem, CamposDaAquisicaoBloqueadosPorAglutinacaoOuContabilizacao)
{
    Aglutinacao(1, 4, 2);                                  // asset 4 merged into asset 2
    PeriodoContabilizado(1, D(1, 1, 2024), D(31, 3, 2024));  // branch 1 posted up to March
    Configuracao(80, 8, 1);                                // asset 8 configured from March: locked
    Configuracao(30, 3, 1);
    // Asset 3's configuration is moved to May, after the period posted up to March, so its
    // acquisition fields stay open.
    Executar("update PATCFGBEM set DATAINICIAL = :D where CODIGOCFGBEM = 30", {D(1, 5, 2024)});
    const QStringList campos = {"NUMEROBEM", "ADICAO", "VALOR", "DATAAQUISICAO", "TIPOPATRIMONIO", "QUANTIDADE"};
    struct Caso {
        qint64 Bem;
        bool Habilitado;
    };
    // Asset 4 is locked by the merge and asset 8 by its configuration inside the posted period.
    // Asset 3 stays open, and asset 7 has neither a configuration nor allocations.
    for (const Caso &c : {Caso{4, false}, Caso{8, false}, Caso{3, true}, Caso{7, false}}) {
        Ir(c.Bem);
        for (const QString &campo : campos)
            EXPECT_EQ(Dm()->EdFieldEnabled(campo), c.Habilitado) << c.Bem << " " << campo.toStdString();
        // The incorporation date stays closed for all four, even for asset 3, whose other fields
        // are open.
        EXPECT_FALSE(Dm()->EdFieldEnabled(QStringLiteral("DATAINCORPORACAO"))) << c.Bem;
    }
    // The branches the asset lies in count, not the user's: postings of a branch
    // it does not lie in leave it open (kind 3 opens the incorporation date),
    // while one without allocations is locked by any branch's.
    Selecao().SetCodigoEstab(2);
    // Asset 7 now lies only in branch 2.
    VexaTest::TBemTeste::Gravado(7).Alocacao(70, {{"CODIGOESTAB", 2}, {"CONTACTB", 100}, {"VALOR", 1000}});
    Executar("update PATBEM set TIPOPATRIMONIO = 3 where CODIGOBEM = 7");
    // Type 3 is written straight to the database, so the register is refreshed to see it.
    Dm()->Refresh();
    Ir(8);
    // Asset 8 has no allocations, so branch 1's posting locks it.
    EXPECT_FALSE(Dm()->EdFieldEnabled(QStringLiteral("VALOR")));
    Ir(7);
    EXPECT_TRUE(Dm()->EdFieldEnabled(QStringLiteral("VALOR")));
    EXPECT_TRUE(Dm()->EdFieldEnabled(QStringLiteral("DATAINCORPORACAO")));
    // Moving the allocation to branch 1, which is posted up to March, locks asset 7 again.
    Executar("update PATBEMCONTACONTABIL set CODIGOESTAB = 1 where CODIGOBEMCONTACONTABIL = 70");
    Dm()->Refresh();
    Ir(7);
    EXPECT_FALSE(Dm()->EdFieldEnabled(QStringLiteral("VALOR")));
}

TEST_F(CadastroBem, PerguntaSobreContabilizacaoPosterior)
{
    // April is posted, which is after the acquisition date of 5 April that Novo sets.
    PeriodoContabilizado(1, D(1, 4, 2024), D(30, 4, 2024));
    const QString pergunta = QStringLiteral(
        "Já existem contabilizações em períodos posteriores a Data de Aquisição do Bem, confirma inclusão do mesmo?");
    Novo();
    // Reply 1 refuses: Post raises "Cancelado pelo Usuário!" and the record stays in insert state.
    FRespostas.Esperar(pergunta, 1);
    try {
        Cds()->Post();
        ADD_FAILURE() << "gravado com a resposta Não";
    } catch (const EnErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Cancelado pelo Usuário!"));
    }
    EXPECT_EQ(Cds()->State(), dsInsert);
    // Reply -1 confirms, and the same record is saved.
    FRespostas.Esperar(pergunta, -1);
    Cds()->Post();
    EXPECT_EQ(Cds()->State(), dsBrowse);

    // Unattended, the question is a notice of the run and the asset is saved.
    Nmodos::TnGuardaModos guarda;
    for (const char *modo : {"jobs", "web"}) {
        Nmodos::DefinirModo(QString::fromLatin1(modo));
        TnMsgTreeLista arvore;
        // The link routes the module's messages into arvore, whose text is checked below.
        TnVinculoMensagem vinculo(&arvore);
        Novo();
        Cds()->Post();
        EXPECT_EQ(Cds()->State(), dsBrowse) << modo;
        EXPECT_EQ(arvore.Texto(), QStringLiteral("Aviso: ") + pergunta + QLatin1Char('\n')) << modo;
    }
}

TEST_F(CadastroBem, ExclusaoRecusadaNaOrdem)
{
    Aglutinacao(1, 4, 8);                                  // 4 merged into 8
    PeriodoContabilizado(1, D(1, 1, 2024), D(31, 12, 2024));
    Executar("update PATPERIODOCONTABILIZADO set CODIGOESTAB = 1");
    const char *originado = "Não é permitido excluir um bem originado de uma aglutinação. Para exclui-lo cancele a "
                            "aglutinação";
    const char *aglutinado = "Não é permitido excluir um bem que foi aglutinado. Para poder exclui-lo, primeiramente "
                             "cancele a aglutinação";
    const char *contabilizado = "Não é permitido excluir um bem quando o mesmo possúi valores contabilizados, "
                                "primeiramente limpe as contabilizações";
    // Asset 8 is the result of the merge, 4 its origin, and 7 is only inside the posted year; each
    // refusal leaves the same asset current.
    for (const auto &[bem, mensagem] : {std::pair{qint64(8), originado}, std::pair{qint64(4), aglutinado},
                                        std::pair{qint64(7), contabilizado}}) {
        Ir(bem);
        try {
            Cds()->Delete();
            ADD_FAILURE() << bem << " excluído";
        } catch (const EnErro &e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(mensagem)) << bem;
        }
        EXPECT_EQ(F("CODIGOBEM")->AsLargeInt(), bem);
    }
    // With the posted periods gone, nothing else holds asset 7 back.
    Executar("delete from PATPERIODOCONTABILIZADO");
    Ir(7);
    Cds()->Delete();
    EXPECT_TRUE(Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATBEM where CODIGOBEM = 7")).Linhas.isEmpty());
}

// The delete is checked again when it is written, under the charge lock: a
// month posted meanwhile (the change log written later, as the web modes write
// it) in the branch the asset lies in stops it, whatever the user's branch.
TEST_F(CadastroBem, MesContabilizadoAntesDaGravacaoRecusaAExclusao)
{
    // Asset 7 lies in branch 2 only.
    VexaTest::TBemTeste::Gravado(7).Alocacao(70, {{"CODIGOESTAB", 2}, {"CONTACTB", 100}, {"VALOR", 1000}});
    // With OnLine off, Delete only marks the row, and the database is written at Gravar, as the
    // test shows: Delete does not raise, but Gravar does.
    Dm()->OnLine = false;
    Ir(7);
    Cds()->Delete();
    // Branch 2's March is posted after the delete was marked and before it is written.
    PeriodoContabilizado(2, D(1, 3, 2024), D(31, 3, 2024));
    try {
        Dm()->Gravar();
        ADD_FAILURE() << "excluído";
    } catch (const EnErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Não é permitido excluir um bem quando o mesmo possúi valores "
                                               "contabilizados, primeiramente limpe as contabilizações"));
    }
    // The refused write leaves the row in the database.
    EXPECT_FALSE(Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATBEM where CODIGOBEM = 7")).Linhas.isEmpty());
}

TEST_F(CadastroBem, DocumentoDoLancamentoFiscalDaCompra)
{
    // Documents 500 and 501, each to be reached through one fiscal entry.
    Executar("insert into LCTODOCUMENTOFISCAL (CODIGODOCUMENTOFISCAL, CODIGOPESSOA, NUMERONF, ESPECIENF, DATALCTO, "
             "VALORCONTABIL) values (500, 1, 123, 'NF', :D, 100), (501, 1, 124, 'NF', :D, 100)",
             {D(1, 4, 2024)});
    // Entry 77 points to document 500 and entry 78 to document 501, both dated 10 February.
    Executar("insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, DATALCTOFIS, CODIGODOCUMENTOFISCAL) "
             "values (1, 77, :D, 500), (1, 78, :D, 501)",
             {D(10, 2, 2024)});
    // Asset 2 already holds the link to document 501.
    Executar("insert into PATBEMDOCUMENTOFISCAL (CODIGOBEM, CODIGODOCUMENTOFISCAL, TIPODOCUMENTO) values (2, 501, 0)");
    auto documentos = [](qint64 bem) {
        QStringList r;
        for (const auto &l : Nutildb::ConsultarSQL(QStringLiteral("select CODIGODOCUMENTOFISCAL from "
                                                                  "PATBEMDOCUMENTOFISCAL where CODIGOBEM = :B order by 1"),
                                                   {bem})
                                 .Linhas)
            r << l[0].toString();
        return r.join(QLatin1Char(','));
    };
    // The entries offered and accepted are those of the acquisition date.
    Novo();
    // The acquisition date is moved to the entries' date, 10 February.
    F("DATAAQUISICAO")->SetAsDate(D(10, 2, 2024));
    F("CHAVELCTOFISENT")->SetAsLargeInt(77);
    // Saving with entry 77 links its document 500 to the new asset 101.
    Cds()->Post();
    EXPECT_EQ(documentos(101), QStringLiteral("500"));

    // From empty to an entry on a stored asset; an existing link is kept quietly.
    Ir(2);
    Cds()->Edit();
    F("CHAVELCTOFISENT")->SetAsLargeInt(78);
    Cds()->Post();
    EXPECT_EQ(documentos(2), QStringLiteral("501"));
    EXPECT_EQ(Nutildb::ConsultarSQL(QStringLiteral("select CHAVELCTOFISENT from PATBEM where CODIGOBEM = 2"))
                  .Linhas[0][0]
                  .toLongLong(),
              78);
    // A change between two entries links nothing more.
    Cds()->Edit();
    F("CHAVELCTOFISENT")->SetAsLargeInt(77);
    Cds()->Post();
    EXPECT_EQ(documentos(2), QStringLiteral("501"));
}

TEST_F(CadastroBem, TextoDaSituacao)
{
    struct Caso {
        int Situacao;
        const char *Texto;
    };
    // Codes 0 and 9 give no text; each code from 1 to 7 gives its text with the situation date as
    // dd/MM/yyyy.
    const Caso casos[] = {{0, ""},
                          {1, "Perdido Totalmente em 05/03/2024"},
                          {2, "Vendido Totalmente em 05/03/2024"},
                          {3, "Aglutinado em 05/03/2024"},
                          {4, "Totalmente depreciado Fiscalmente em 05/03/2024"},
                          {5, "Totalmente depreciado Societariamente em 05/03/2024"},
                          {6, "Totalmente depreciado em 05/03/2024"},
                          {7, "Devolvido Totalmente em 05/03/2024"},
                          {9, ""}};
    Ir(4);
    for (const Caso &c : casos) {
        // Each case is cancelled, so the next one starts from the stored asset.
        Cds()->Edit();
        F("SITUACAO")->SetAsInteger(c.Situacao);
        F("DATASITUACAO")->SetAsDate(D(5, 3, 2024));
        EXPECT_EQ(Dm()->PegarDescrisaoStatusIten(), QString::fromUtf8(c.Texto)) << c.Situacao;
        Cds()->Cancel();
    }
}

// The value is stored in cents; a fiscal entry key must be one of the
// company's entries; leaving an empty number still proposes the addition.
TEST_F(CadastroBem, ValorEmCentavosChaveDoLancamentoFiscalEAdicao)
{
    // Entry 900 belongs to company 1 and 901 to company 2, so 901 is refused like the missing
    // 12345.
    Executar("insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, DATALCTOFIS) values (1, 900, :D), (2, 901, :D)",
             {D(5, 4, 2024)});
    struct Caso {
        double Valor;
        QVariant Chave;
        const char *Erro;   // empty: saved
        double Gravado;
    };
    // Values are rounded to two places: 1000.005 is stored as 1000.01 and 2000.004 as 2000.00. Key
    // 0 is accepted like an empty key.
    const Caso casos[] = {
        {1000.005, QVariant(), "", 1000.01},
        {2000.004, QVariant(qint64(900)), "", 2000.00},
        {300, QVariant(qint64(0)), "", 300},
        {300, QVariant(qint64(901)), "Lançamento fiscal de entrada não cadastrado para a empresa!", 0},
        {300, QVariant(qint64(12345)), "Lançamento fiscal de entrada não cadastrado para a empresa!", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Valor);
        Novo();
        F("VALOR")->SetAsFloat(c.Valor);
        F("CHAVELCTOFISENT")->SetValue(c.Chave);
        // An empty error text means the case must save.
        if (*c.Erro) {
            try {
                Cds()->Post();
                ADD_FAILURE() << "gravado";
            } catch (const EnField &e) {
                EXPECT_EQ(e.Mensagem().toStdString(), c.Erro);
                EXPECT_EQ(e.NomeCampo(), QStringLiteral("CHAVELCTOFISENT"));
            }
            Cds()->Cancel();
            continue;
        }
        Cds()->Post();
        const qint64 codigo = F("CODIGOBEM")->AsLargeInt();
        EXPECT_EQ(Nutildb::ConsultarSQL(QStringLiteral("select VALOR from PATBEM where CODIGOBEM = :C"), {codigo})
                      .Linhas.first()[0]
                      .toDouble(),
                  c.Gravado);
    }

    // Both number and addition are empty when the field is left, yet addition 0 is proposed; the
    // record is then cancelled, so nothing is saved.
    Cds()->Append();
    F("NUMEROBEM")->Clear();
    F("ADICAO")->Clear();
    Dm()->SairCampo(QStringLiteral("NUMEROBEM"));
    EXPECT_EQ(F("ADICAO")->AsInteger(), 0);
    Cds()->Cancel();
}
