// Creation and upgrade of a database on the engine of the environment: every table
// exists as described, a second run changes nothing, generators and declared
// references behave alike on both engines.

#include "EnErro.h"
#include "Nesquema.h"
#include "NesquemaAdministrador.h"
#include "NesquemaAtualizacao.h"
#include "NesquemaDDL.h"
#include "Ncatalogo.h"
#include "Nsenha.h"
#include "Nutildb.h"
#include "TnDMConexao.h"
#include "VexaTestBanco.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>

using namespace Nesquema;

namespace {

std::string S(const QString &s)
{
    return s.toStdString();
}

qint64 Valor(const QString &sql, const QVariantList &valores = {})
{
    return Nutildb::ConsultarSQL(sql, valores).Linhas.at(0).at(0).toLongLong();
}

TMotor MotorDe(const TnDMConexao &c)
{
    return c.TipoBanco() == TTipoBanco::PostgreSQL ? TMotor::PostgreSQL : TMotor::SQLite;
}

// The message with which `abrir` refuses the database ("aceitou" when it does not).
std::string Recusa(TnDMConexao &c, const std::function<void(TnDMConexao &)> &abrir)
{
    try {
        abrir(c);
        return "aceitou";
    } catch (const EnErro &e) {
        return S(e.Mensagem());
    }
}

// A database without anything: the creation itself is under test.
class CriacaoEsquema : public VexaTest::TesteBanco {};

// A database with the schema.
class Esquema : public VexaTest::TesteEsquema {};

} // namespace

TEST_F(CriacaoEsquema, CriaTodasAsTabelasComoDescritasESegundaExecucaoNadaFaz)
{
    EXPECT_EQ(NesquemaAtualizacao::VersaoDoBanco(Conexao()), 0);
    EXPECT_EQ(NesquemaAtualizacao::Atualizar(Conexao()), 1);
    EXPECT_EQ(NesquemaAtualizacao::VersaoDoBanco(Conexao()), NesquemaAtualizacao::VersaoAtual());

    // Every table with its columns in the described order (PostgreSQL folds names).
    const QSqlDatabase banco = Conexao().Banco();
    for (const TTabela *t : Ncatalogo::Catalogo().TabelasDoMotor(MotorDe(Conexao()))) {
        const QSqlRecord registro = banco.record(EhPostgreSQL() ? t->Nome.toLower() : t->Nome);
        QStringList colunas;
        for (int i = 0; i < registro.count(); ++i)
            colunas << registro.fieldName(i).toUpper();
        EXPECT_EQ(S(colunas.join(QLatin1Char(','))), S(t->NomesColunas().join(QLatin1Char(',')))) << S(t->Nome);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PATBEMDOCUMENTOFISCALCOMP")), 0);

    // Nothing is lost by a second run: the row stays, no version is added.
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (:C, :N)"),
                               {7, QStringLiteral("Empresa Teste")});
    EXPECT_EQ(NesquemaAtualizacao::Atualizar(Conexao()), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM VERSAOESQUEMA")), 1);
    EXPECT_THROW(NesquemaAtualizacao::Criar(Conexao()), EnErro);
}

TEST_F(CriacaoEsquema, RecusaBancoComTabelasDoEsquemaSemVersao)
{
    Conexao().Executar(QStringLiteral("CREATE TABLE PATBEM (CODIGOBEM BIGINT NOT NULL)"));
    EXPECT_THROW(NesquemaAtualizacao::VersaoDoBanco(Conexao()), EnErro);
    EXPECT_THROW(NesquemaAtualizacao::Atualizar(Conexao()), EnErro);
}

TEST_F(Esquema, RecusaBancoDeVersaoMaisNova)
{
    EXPECT_NO_THROW(NesquemaAtualizacao::VerificarVersao(Conexao()));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO VERSAOESQUEMA (VERSAO, DATAHORAATUALIZACAO) VALUES (:V, :D)"),
                               {NesquemaAtualizacao::VersaoAtual() + 1, QDateTime(QDate(2026, 3, 1), QTime(10, 0))});
    const QString mensagem = QStringLiteral("O banco de dados está na versão %1 do esquema, mais nova que a deste "
                                            "programa (%2).")
                                 .arg(NesquemaAtualizacao::VersaoAtual() + 1)
                                 .arg(NesquemaAtualizacao::VersaoAtual());
    EXPECT_EQ(Recusa(Conexao(), [](TnDMConexao &c) { NesquemaAtualizacao::Atualizar(c); }), S(mensagem));
    EXPECT_EQ(Recusa(Conexao(), NesquemaAtualizacao::Converter), S(mensagem));
    EXPECT_THROW(NesquemaAtualizacao::VerificarVersao(Conexao()), EnErro);
}

// Only vexa-db create gives a database its schema: the desktop's conversion and
// the programs' check refuse one without it.
TEST_F(CriacaoEsquema, SoOCreateCriaOEsquema)
{
    for (auto abrir : {+[](TnDMConexao &c) { NesquemaAtualizacao::Converter(c); },
                       +[](TnDMConexao &c) { NesquemaAtualizacao::VerificarVersao(c); }})
        EXPECT_EQ(Recusa(Conexao(), abrir), "O banco de dados não tem o esquema: crie-o com vexa-db create.");
    EXPECT_EQ(NesquemaAtualizacao::VersaoDoBanco(Conexao()), 0);
}

// Steps above the database's version run in order, each in its own transaction:
// rows survive, a failing step leaves the versions before it applied and nothing of
// its own, and the next upgrade resumes from there.
TEST_F(Esquema, PassosNumeradosAtualizamSemPerderDados)
{
    const int v = NesquemaAtualizacao::VersaoAtual();
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (3, 'Antiga')"));
    auto acrescentarColuna = [](TnDMConexao &c) {
        c.Executar(QStringLiteral("ALTER TABLE EMPRESA ADD COLUMN FANTASIA VARCHAR(60)"));
        Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE EMPRESA SET FANTASIA = NOMEEMPRESA"));
    };
    auto falhar = [](TnDMConexao &c) {
        c.Executar(QStringLiteral("CREATE TABLE PASSOQUEFALHA (X INTEGER)"));
        throw EnErro(QStringLiteral("falha no passo"));
    };
    auto criarTabela = [](TnDMConexao &c) { c.Executar(QStringLiteral("CREATE TABLE PASSOQUEFALHA (X INTEGER)")); };

    EXPECT_THROW(NesquemaAtualizacao::Atualizar(Conexao(), {{v + 1, acrescentarColuna}, {v + 2, falhar}}), EnErro);
    EXPECT_EQ(NesquemaAtualizacao::VersaoDoBanco(Conexao()), v + 1);
    EXPECT_FALSE(Conexao().Banco().tables().contains(QStringLiteral("PASSOQUEFALHA"), Qt::CaseInsensitive));
    EXPECT_EQ(S(Nutildb::ConsultarSQL(QStringLiteral("SELECT FANTASIA FROM EMPRESA WHERE CODIGOEMPRESA = 3"))
                    .Linhas.at(0).at(0).toString()),
              "Antiga");

    EXPECT_EQ(NesquemaAtualizacao::Atualizar(Conexao(), {{v + 1, acrescentarColuna}, {v + 2, criarTabela}}), 1);
    EXPECT_EQ(NesquemaAtualizacao::VersaoDoBanco(Conexao()), v + 2);
    EXPECT_EQ(NesquemaAtualizacao::Atualizar(Conexao(), {{v + 1, acrescentarColuna}, {v + 2, criarTabela}}), 0);
    // This program's own steps end below: the database is newer than it.
    EXPECT_THROW(NesquemaAtualizacao::Atualizar(Conexao()), EnErro);
}

// A database of version 2 gets the job registry, as a new database has it.
TEST_F(Esquema, Versao2GanhaORegistroDeJobs)
{
    Conexao().Executar(QStringLiteral("DROP TABLE JOBCADASTRO"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE VERSAOESQUEMA SET VERSAO = 2"));
    ASSERT_EQ(NesquemaAtualizacao::VersaoDoBanco(Conexao()), 2);
    QList<NesquemaAtualizacao::TPasso> ate3;
    for (const NesquemaAtualizacao::TPasso &p : NesquemaAtualizacao::Passos())
        if (p.Versao <= 3)
            ate3 << p;
    EXPECT_EQ(NesquemaAtualizacao::Atualizar(Conexao(), ate3), 1);
    EXPECT_EQ(NesquemaAtualizacao::VersaoDoBanco(Conexao()), 3);
    const QSqlRecord registro = Conexao().Banco().record(EhPostgreSQL() ? QStringLiteral("jobcadastro")
                                                                         : QStringLiteral("JOBCADASTRO"));
    EXPECT_EQ(registro.count(), Ncatalogo::Catalogo().Tabela(QStringLiteral("JOBCADASTRO"))->Colunas.size());
}

// The PIS/COFINS entry codes come with a new database; a database of version 3
// gets the missing ones and keeps what it has.
TEST_F(Esquema, CodigosCSTDeEntradaNaCriacaoENaVersao4)
{
    const QString contar = QStringLiteral("SELECT COUNT(*) FROM CSTPISCOFINSENT WHERE CODIGOIMPOSTO = :I");
    EXPECT_EQ(Valor(contar, {15}), 22);
    EXPECT_EQ(Valor(contar, {16}), 22);
    EXPECT_EQ(S(Nutildb::ConsultarSQL(QStringLiteral("SELECT DESCRICAOCST FROM CSTPISCOFINSENT WHERE CODIGOIMPOSTO = 16 "
                                                     "AND CODIGOCST = 73"))
                    .Linhas.at(0)
                    .at(0)
                    .toString()),
              "Operação de Aquisição a Alíquota Zero");

    Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM CSTPISCOFINSENT WHERE CODIGOCST <> 50"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE CSTPISCOFINSENT SET DESCRICAOCST = 'Própria'"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE VERSAOESQUEMA SET VERSAO = 3"));
    QList<NesquemaAtualizacao::TPasso> ate4;
    for (const NesquemaAtualizacao::TPasso &p : NesquemaAtualizacao::Passos())
        if (p.Versao <= 4)
            ate4 << p;
    EXPECT_EQ(NesquemaAtualizacao::Atualizar(Conexao(), ate4), 1);
    EXPECT_EQ(Valor(contar, {15}), 22);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CSTPISCOFINSENT WHERE DESCRICAOCST = 'Própria'")), 2);
}

// User names are unique whatever their letter case, in a new database and from
// version 9; an upgrade that finds two such names names them and changes nothing.
TEST_F(Esquema, NomesDeUsuarioUnicosSemDistinguirCaixaNaVersao9)
{
    const QString inserir = QStringLiteral("INSERT INTO USUARIO (CODIGOUSUARIO, NOMEUSUARIO) VALUES (:C, :N)");
    Nutildb::ExecutarSQLDireto(inserir, {1, QStringLiteral("bob")});
    EXPECT_ANY_THROW(Nutildb::ExecutarSQLDireto(inserir, {2, QStringLiteral("BOB")}));

    Conexao().Executar(QStringLiteral("DROP INDEX UQ_USUARIO_NOME"));
    Nutildb::ExecutarSQLDireto(inserir, {2, QStringLiteral("BOB")});
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE VERSAOESQUEMA SET VERSAO = 8"));
    QList<NesquemaAtualizacao::TPasso> ate9;
    for (const NesquemaAtualizacao::TPasso &p : NesquemaAtualizacao::Passos())
        if (p.Versao <= 9)
            ate9 << p;
    EXPECT_EQ(VexaTest::ErroDe([&] { NesquemaAtualizacao::Atualizar(Conexao(), ate9); }).Mensagem,
              QStringLiteral("Os usuários bob e BOB diferem só em letras maiúsculas e minúsculas: renomeie um deles antes "
                             "de atualizar o banco de dados."));
    EXPECT_EQ(NesquemaAtualizacao::VersaoDoBanco(Conexao()), 8);
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE USUARIO SET NOMEUSUARIO = 'bob2' WHERE CODIGOUSUARIO = 2"));
    EXPECT_EQ(NesquemaAtualizacao::Atualizar(Conexao(), ate9), 1);
    EXPECT_EQ(NesquemaAtualizacao::VersaoDoBanco(Conexao()), 9);
    EXPECT_ANY_THROW(Nutildb::ExecutarSQLDireto(inserir, {3, QStringLiteral("Bob")}));
}

// From version 10 each item write-off keeps the item's earlier credit end; the
// rows of an older database take their header's, an empty one staying empty.
TEST_F(Esquema, Versao10GuardaOFimDeCreditoAnteriorDasBaixasDeItens)
{
    const QDate fim(2027, 6, 30);
    for (int i : {1, 2}) {
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO PATRIMONIOOBJ (CODIGOEMPRESA, CODIGOPATRIMONIOOBJ, "
                                                  "DATALCTOPAT, QUANTIDADE, VALORPATRIMONIO, DESCRPATRIMONIO, "
                                                  "DATAFINALCRED) VALUES (1, :I, :D, 1, 10, 'Item', :F)"),
                                   {i, QDate(2026, 1, 5), i == 1 ? QVariant(fim) : QVariant(QMetaType(QMetaType::QDate))});
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("INSERT INTO PATRIMONIOOBJCTB (CODIGOEMPRESA, CODIGOPATRIMONIOOBJCTB, CODIGOPATRIMONIOOBJ, "
                           "CODIGOESTAB, CONTACTB, NUMEROITEM, NUMEROADICAO, DATALCTOPAT, QUANTIDADE, VALORPATRIMONIO, "
                           "PERCENTENCARGO, VALORENCARGOACUM, CODIGOUSUARIO, DATAHORAUSUARIO, ORIGEMDADO, DATAFINALCRED) "
                           "VALUES (1, :I, :I, 1, 201, :I, 0, :D, 1, 10, 10, 0, 1, :H, 2, :D)"),
            {i, QDate(2026, 2, 5), QDateTime(QDate(2026, 2, 5), QTime(9, 0))});
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("INSERT INTO PATRIMONIOOBJBAIXA (CODIGOEMPRESA, CODIGOESTAB, CODIGOPATRIMONIOOBJCTB, CONTACTB, "
                           "SEQ, TIPOBAIXA, DATABAIXA, QUANTIDADE, VALORPATRIMONIO, QUANTIDADEBAIXA, VALORBAIXA, "
                           "CODIGOUSUARIO, DATAHORAUSUARIO, ORIGEMDADO, BAIXA) "
                           "VALUES (1, 1, :I, 201, 1, 1, :D, 1, 10, 1, 10, 1, :H, 1, 1)"),
            {i, QDate(2026, 2, 5), QDateTime(QDate(2026, 2, 5), QTime(9, 0))});
    }
    Conexao().Executar(QStringLiteral("ALTER TABLE PATRIMONIOOBJBAIXA DROP COLUMN DATAFINALCREDANT"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE VERSAOESQUEMA SET VERSAO = 9"));
    QList<NesquemaAtualizacao::TPasso> ate10;
    for (const NesquemaAtualizacao::TPasso &p : NesquemaAtualizacao::Passos())
        if (p.Versao <= 10)
            ate10 << p;
    EXPECT_EQ(NesquemaAtualizacao::Atualizar(Conexao(), ate10), 1);
    EXPECT_EQ(NesquemaAtualizacao::VersaoDoBanco(Conexao()), 10);
    const TResultadoSQL r = Nutildb::ConsultarSQL(QStringLiteral(
        "SELECT CODIGOPATRIMONIOOBJCTB, DATAFINALCREDANT FROM PATRIMONIOOBJBAIXA ORDER BY CODIGOPATRIMONIOOBJCTB"));
    ASSERT_EQ(r.Linhas.size(), 2);
    EXPECT_EQ(r.Linhas[0][1].toDate(), fim);
    EXPECT_TRUE(r.Linhas[1][1].isNull());
    // The column comes last, where the description has it.
    const QSqlRecord registro = Conexao().Banco().record(EhPostgreSQL() ? QStringLiteral("patrimonioobjbaixa")
                                                                         : QStringLiteral("PATRIMONIOOBJBAIXA"));
    EXPECT_EQ(registro.fieldName(registro.count() - 1).toUpper(), QStringLiteral("DATAFINALCREDANT"));
}

// A database of version 10 gets the custom queries' table; what it held stays.
TEST_F(Esquema, Versao11GanhaAsConsultasPersonalizadas)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO USUARIO (CODIGOUSUARIO, NOMEUSUARIO) VALUES (1, 'ana')"));
    Conexao().Executar(QStringLiteral("DROP TABLE CONSULTAPERSONALIZADA"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE VERSAOESQUEMA SET VERSAO = 10"));
    QList<NesquemaAtualizacao::TPasso> ate11;
    for (const NesquemaAtualizacao::TPasso &p : NesquemaAtualizacao::Passos())
        if (p.Versao <= 11)
            ate11 << p;
    EXPECT_EQ(NesquemaAtualizacao::Atualizar(Conexao(), ate11), 1);
    EXPECT_EQ(NesquemaAtualizacao::VersaoDoBanco(Conexao()), 11);
    const QSqlRecord registro = Conexao().Banco().record(EhPostgreSQL() ? QStringLiteral("consultapersonalizada")
                                                                         : QStringLiteral("CONSULTAPERSONALIZADA"));
    EXPECT_EQ(registro.count(), Ncatalogo::Catalogo().Tabela(QStringLiteral("CONSULTAPERSONALIZADA"))->Colunas.size());
    EXPECT_EQ(Nutildb::ConsultarSQL(QStringLiteral("SELECT NOMEUSUARIO FROM USUARIO")).Linhas.value(0).value(0),
              QVariant(QStringLiteral("ana")));
}

TEST_F(Esquema, CadaGeradorCresceDentroDaTransacao)
{
    Conexao().StartTransaction();
    for (const TGerador &g : Ncatalogo::Catalogo().Geradores) {
        const qint64 a = Nutildb::PegarProximaSequence(g.Nome);
        const qint64 b = Nutildb::PegarProximaSequence(g.Nome);
        EXPECT_GT(a, 0) << S(g.Nome);
        EXPECT_GT(b, a) << S(g.Nome);
    }
    Conexao().RollBack();

    // One new key per row of an INSERT ... SELECT.
    Conexao().StartTransaction();
    for (int e = 1; e <= 3; ++e)
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (:C, 'E')"), {e});
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO PATCONTROLEOPERACAO (CODIGOCONTROLEOPERACAO, DATAOPERACAO) "
                                              "SELECT %1, :D FROM EMPRESA")
                                   .arg(Nutildb::GetGenCommand(QStringLiteral("GEN_CODIGOCONTROLEOPERACAO"))),
                               {QDate(2026, 2, 1)});
    Conexao().Commit();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT CODIGOCONTROLEOPERACAO) FROM PATCONTROLEOPERACAO")), 3);
    EXPECT_GT(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOCONTROLEOPERACAO")),
              Valor(QStringLiteral("SELECT MAX(CODIGOCONTROLEOPERACAO) FROM PATCONTROLEOPERACAO")));
}

// The codes kept in smallint columns stop at 32767 on both engines.
TEST_F(Esquema, GeradorDeCodigoCurtoParaNoLimite)
{
    Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOGRUPO"), 32766);
    EXPECT_EQ(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOGRUPO")), 32767);
    EXPECT_THROW(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOGRUPO")), EnErro);
}

TEST_F(Esquema, AjusteDosGeradoresSegueAsChavesGravadas)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral(
        "INSERT INTO PATBEM (CODIGOBEM, CODIGOEMPRESA, NUMEROBEM, ADICAO, DATAAQUISICAO, DATAINCORPORACAO, QUANTIDADE, "
        "VALOR, DESCRISAO) VALUES (41, 1, 1, 0, :D, :D, 1, 100, 'Bem')"),
                               {QDate(2026, 1, 5)});
    NesquemaAtualizacao::AjustarGeradores(Conexao());
    EXPECT_EQ(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOBEM")), 42);
    EXPECT_EQ(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOCFGBEM")), 1);
}

// Declared references wait for the commit, and their cascades remove the details.
TEST_F(Esquema, ReferenciasAdiadasEExclusaoEmCascata)
{
    const QString bem = QStringLiteral(
        "INSERT INTO PATBEM (CODIGOBEM, CODIGOEMPRESA, NUMEROBEM, ADICAO, DATAAQUISICAO, DATAINCORPORACAO, QUANTIDADE, "
        "VALOR, DESCRISAO) VALUES (:B, 1, :B, 0, :D, :D, 1, 100, 'Bem')");
    const QString configuracao = QStringLiteral(
        "INSERT INTO PATCFGBEM (CODIGOCFGBEM, CODIGOEMPRESA, CODIGOBEM, TIPODEPRECIACAO, DATAINICIAL) "
        "VALUES (:C, 1, :B, 1, :D)");
    const QDate d(2026, 1, 5);

    // The detail before its asset: accepted, because the check waits for the commit.
    Conexao().StartTransaction();
    Nutildb::ExecutarSQLDireto(configuracao, {10, 1, d});
    Nutildb::ExecutarSQLDireto(bem, {1, d});
    Conexao().Commit();

    // A detail without its asset fails at the commit and leaves nothing.
    Conexao().StartTransaction();
    Nutildb::ExecutarSQLDireto(configuracao, {11, 99, d});
    EXPECT_THROW(Conexao().Commit(), EnErro);
    if (Conexao().EmTransacao())
        Conexao().RollBack();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PATCFGBEM")), 1);

    // Deleting the asset removes its configuration and that configuration's units.
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO PATCFGBEMUNIDADEPRODUZIDA (CODIGOCFGBEMUNIDADEPRODUZIDA, "
                                              "CODIGOCFGBEM, DATACFG, UNIDADESPRODUZIDAS) VALUES (1, 10, :D, 5)"),
                               {d});
    EXPECT_EQ(Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM PATBEM WHERE CODIGOBEM = 1")), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PATCFGBEM")), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PATCFGBEMUNIDADEPRODUZIDA")), 0);
}

// Renumbering an accounting table carries its entry templates along.
TEST_F(Esquema, TabelaContabilRenumeradaLevaSeusModelos)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO PATTABELACTB (CODIGOEMPRESA, CONTACTB, DESCRISAO) "
                                              "VALUES (1, 201, 'Máquinas')"));
    Nutildb::ExecutarSQLDireto(QStringLiteral(
        "INSERT INTO PATTABELACTBLCTO (CODIGOEMPRESA, CONTACTB, SEQ, CONTACTBLCTO, CODIGOHISTCTB, COMPLHISTCTB, "
        "REGRAVALORLCTOCTB) VALUES (1, 201, 1, 501, 1, 'Depreciação', 'ENCARGO')"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE PATTABELACTB SET CONTACTB = 209 WHERE CODIGOEMPRESA = 1"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PATTABELACTBLCTO WHERE CONTACTB = 209")), 1);
    // The defaults of the description hold on both engines.
    EXPECT_EQ(S(Nutildb::ConsultarSQL(QStringLiteral("SELECT TIPOLANCAMENTO FROM PATTABELACTBLCTO")).Linhas.at(0).at(0).toString()),
              "LF");
    Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM PATTABELACTB"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PATTABELACTBLCTO")), 0);
}

TEST_F(Esquema, AdministradorGuardaSoOHashDaSenha)
{
    EXPECT_FALSE(NesquemaAdministrador::ExisteUsuario(Conexao()));
    const qint64 codigo = NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"),
                                                                     QStringLiteral("Senha-de-teste-1"));
    EXPECT_EQ(codigo, 1);
    EXPECT_TRUE(NesquemaAdministrador::ExisteUsuario(Conexao()));
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT NOMEUSUARIO, SENHAHASH, SENHASALT, ADMINISTRADOR, ATIVO FROM USUARIO"));
    ASSERT_EQ(r.Linhas.size(), 1);
    const QVariantList &u = r.Linhas.at(0);
    EXPECT_EQ(S(u.at(0).toString()), "admin");
    EXPECT_FALSE(u.at(1).toString().contains(QStringLiteral("Senha-de-teste")));
    EXPECT_TRUE(Nsenha::Conferir(QStringLiteral("Senha-de-teste-1"), u.at(1).toString(), u.at(2).toString()));
    EXPECT_EQ(S(u.at(3).toString()), "1");
    EXPECT_EQ(S(u.at(4).toString()), "1");
    EXPECT_THROW(NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("outro"), QString()), EnErro);
}

// The indexes that step `versao` adds and a new database has: dropped and the
// version set back, the step brings them again; a second upgrade does nothing.
namespace {
void ConferirIndicesDoPasso(TnDMConexao &conexao, bool postgreSQL, int versao, const QStringList &indices)
{
    const QString existe = postgreSQL
                               ? QStringLiteral("SELECT count(*) FROM pg_indexes WHERE upper(indexname) = :N")
                               : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = :N");
    for (const QString &indice : indices) {
        EXPECT_EQ(Nutildb::ConsultarSQL(existe, {indice}).Linhas.at(0).at(0).toInt(), 1) << indice.toStdString();
        conexao.Executar(QStringLiteral("DROP INDEX ") + indice);
    }
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE VERSAOESQUEMA SET VERSAO = %1").arg(versao - 1));
    QList<NesquemaAtualizacao::TPasso> ate;
    for (const NesquemaAtualizacao::TPasso &p : NesquemaAtualizacao::Passos())
        if (p.Versao <= versao)
            ate << p;
    EXPECT_EQ(NesquemaAtualizacao::Atualizar(conexao, ate), 1);
    for (const QString &indice : indices)
        EXPECT_EQ(Nutildb::ConsultarSQL(existe, {indice}).Linhas.at(0).at(0).toInt(), 1) << indice.toStdString();
    EXPECT_EQ(NesquemaAtualizacao::Atualizar(conexao, ate), 0);
}
} // namespace

// Version 12 adds the index of a branch's allocations by date that a new
// database has; a second upgrade finds nothing to do.
TEST_F(Esquema, IndiceDasAlocacoesPorFilialNaVersao12)
{
    ConferirIndicesDoPasso(Conexao(), EhPostgreSQL(), 12, {QStringLiteral("IX_PATBEMCONTACONTABIL_6")});
}

// Version 13 adds the indexes by date of the operations and of the write-off
// rows that a new database has.
TEST_F(Esquema, IndicesPorDataDasBaixasNaVersao13)
{
    ConferirIndicesDoPasso(Conexao(), EhPostgreSQL(), 13,
                           {QStringLiteral("IX_PATCONTROLEOPERACAO_1"), QStringLiteral("IX_PATBAIXABEMCONTACONTABIL_3")});
}

// Version 14 adds the index of an asset's charges by book and kind that a new
// database has.
TEST_F(Esquema, IndiceDosEncargosPorLivroNaVersao14)
{
    ConferirIndicesDoPasso(Conexao(), EhPostgreSQL(), 14, {QStringLiteral("IX_PATENCCONTACONTABIL_4")});
}

// Version 15 adds the index of a company's charges of one book by date that a
// new database has.
TEST_F(Esquema, IndiceDosEncargosDaEmpresaPorDataNaVersao15)
{
    ConferirIndicesDoPasso(Conexao(), EhPostgreSQL(), 15, {QStringLiteral("IX_PATENCCONTACONTABIL_5")});
}

// Version 16: the merge links as they were (a source's deletion took its link)
// become the description's, their rows kept; then a source of a merge still
// present cannot go, while the merged item takes its links with it.
TEST_F(Esquema, Versao16LigacaoDeAglutinacaoGuardaAFonte)
{
    Nesquema::TTabela antiga = *Ncatalogo::Catalogo().Tabela(QStringLiteral("PATRIMONIOOBJGRUPO"));
    for (Nesquema::TReferencia &r : antiga.Referencias)
        r.ExcluirEmCascata = true;
    Conexao().Executar(QStringLiteral("DROP TABLE PATRIMONIOOBJGRUPO"));
    Conexao().Executar(NesquemaDDL::CriarTabela(antiga, EhPostgreSQL() ? Nesquema::TMotor::PostgreSQL
                                                                       : Nesquema::TMotor::SQLite));
    for (qint64 item : {42, 46, 47, 50, 51})
        VexaTest::Inserir(QStringLiteral("PATRIMONIOOBJCTB"), {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", item}});
    VexaTest::Inserir(QStringLiteral("PATRIMONIOOBJGRUPO"),
                      {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOPATRIMONIOOBJCTBORI"},
                      {{1, 47, 42}, {1, 47, 46}, {1, 51, 50}});
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE VERSAOESQUEMA SET VERSAO = 15"));
    QList<NesquemaAtualizacao::TPasso> ate;
    for (const NesquemaAtualizacao::TPasso &p : NesquemaAtualizacao::Passos())
        if (p.Versao <= 16)
            ate << p;
    EXPECT_EQ(NesquemaAtualizacao::Atualizar(Conexao(), ate), 1);
    const QString ligacoes = QStringLiteral("SELECT CODIGOPATRIMONIOOBJCTB, CODIGOPATRIMONIOOBJCTBORI FROM "
                                            "PATRIMONIOOBJGRUPO ORDER BY 1, 2");
    EXPECT_EQ(VexaTest::Linhas(ligacoes), "47|42\n47|46\n51|50");

    Conexao().StartTransaction();
    Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM PATRIMONIOOBJCTB WHERE CODIGOPATRIMONIOOBJCTB = 46"));
    EXPECT_THROW(Conexao().Commit(), EnErro);
    if (Conexao().EmTransacao())
        Conexao().RollBack();
    EXPECT_EQ(
        Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM PATRIMONIOOBJCTB WHERE CODIGOPATRIMONIOOBJCTB = 51")), 1);
    EXPECT_EQ(VexaTest::Linhas(ligacoes), "47|42\n47|46");
}

// An office's roles (docs/operating-model.md): the application role granted
// every table and sequence before an upgrade from version 15 may still write
// every one after it, those the steps create or create again included.
TEST_F(Esquema, PapelDaAplicacaoMantemOsDireitosDepoisDaAtualizacao)
{
    if (!EhPostgreSQL())
        GTEST_SKIP() << "Os papéis e direitos são do PostgreSQL.";
    // Roles belong to the server: named after this test's database.
    const QString banco = VexaTest::Linhas("SELECT CURRENT_DATABASE()");
    const QString app = QStringLiteral("%1_app").arg(banco), pessoa = QStringLiteral("%1_maria").arg(banco);
    Conexao().Executar(QStringLiteral("DROP TABLE PATREAVALIACAOALOCACAO"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE VERSAOESQUEMA SET VERSAO = 15"));
    struct TRemover {
        TnDMConexao &Conexao;
        QStringList Papeis;
        ~TRemover()
        {
            for (const QString &p : Papeis) {
                Conexao.Executar(QStringLiteral("DO $$ BEGIN IF EXISTS (SELECT 1 FROM PG_ROLES WHERE ROLNAME = '%1') "
                                                "THEN EXECUTE 'DROP OWNED BY %1'; END IF; END $$")
                                     .arg(p));
                Conexao.Executar(QStringLiteral("DROP ROLE IF EXISTS ") + p);
            }
        }
    } remover{Conexao(), {pessoa, app}};
    for (QString sql :
         {QStringLiteral("CREATE ROLE APP NOLOGIN"), QStringLiteral("CREATE ROLE PESSOA LOGIN IN ROLE APP"),
          QStringLiteral("GRANT CONNECT ON DATABASE BANCO TO APP"), QStringLiteral("GRANT USAGE ON SCHEMA public TO APP"),
          QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO APP"),
          QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO APP")})
        Conexao().Executar(sql.replace(QLatin1String("PESSOA"), pessoa)
                               .replace(QLatin1String("BANCO"), banco)
                               .replace(QLatin1String("APP"), app));
    EXPECT_EQ(NesquemaAtualizacao::Atualizar(Conexao()), NesquemaAtualizacao::VersaoAtual() - 15);
    QStringList sem;
    for (const Nesquema::TTabela *t : Ncatalogo::Catalogo().TabelasDoMotor(TMotor::PostgreSQL))
        for (const char *direito : {"SELECT", "INSERT", "UPDATE", "DELETE"})
            if (!Nutildb::ConsultarSQL(QStringLiteral("SELECT HAS_TABLE_PRIVILEGE(:P, :T, :D)"),
                                       {pessoa, t->Nome.toLower(), QString::fromLatin1(direito)})
                     .Linhas.at(0).at(0).toBool())
                sem << t->Nome + QLatin1Char(' ') + QLatin1String(direito);
    EXPECT_EQ(sem, QStringList());
    // The owner keeps its own privileges; nothing was granted where nothing had been.
    EXPECT_EQ(VexaTest::Linhas("SELECT COUNT(*) FROM PG_CLASS C JOIN PG_NAMESPACE N ON N.OID = C.RELNAMESPACE "
                               "WHERE N.NSPNAME = CURRENT_SCHEMA() AND C.RELKIND = 'r' AND C.RELACL IS NULL"),
              "0");
}
