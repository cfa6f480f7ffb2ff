// The charge services on the database: regeneration from a month, book totals,
// movement predicates, fully-depreciated state and the configuration companions.

#include "EnErro.h"
#include "NbloqueioBem.h"
#include "Ncatalogo.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TLeitorSQL.h"
#include "TVexaRegeradorEncargos.h"
#include "TVexaServicos.h"
#include "TnControleContabilizacaoPat.h"
#include "TnUtilCFGPat.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>
#include <QThread>
#include <functional>
#include <thread>

using VexaTest::D;

namespace {

class ServicosBanco : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Executar("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, CONTROLEENCARGO) "
                 "values (1, :I, :F, '1')",
                 {D(1, 1, 2024), D(31, 12, 2024)});
    }

    static void Executar(const char *sql, const QVariantList &valores = {})
    {
        Nutildb::ExecutarSQLDireto(QString::fromUtf8(sql), valores);
    }

    static qint64 Bem(qint64 codigo, const QDate &aquisicao, double valor, int empresa = 1, int situacao = 0)
    {
        VexaTest::TBemTeste(codigo, {{"CODIGOEMPRESA", empresa}, {"DATAAQUISICAO", aquisicao},
                                     {"DATAINCORPORACAO", aquisicao}, {"QUANTIDADE", 1}, {"VALOR", valor},
                                     {"DESCRISAO", "Bem"}, {"SITUACAO", situacao}});
        return codigo;
    }

    static qint64 Alocacao(qint64 codigo, qint64 bem, const QDate &inicio, double valor, qint64 conta = 1000,
                           qint64 origem = 0, const QDate &fim = QDate(), int estab = 1)
    {
        VexaTest::TBemTeste::Gravado(bem).Alocacao(
            codigo, {{"CODIGOORIGEM", origem ? QVariant(origem) : VexaTest::NuloInteiro}, {"CODIGOESTAB", estab},
                     {"CONTACTB", conta}, {"DATAINICIAL", inicio},
                     {"DATAFINAL", fim.isValid() ? QVariant(fim) : VexaTest::NuloData}, {"VALOR", valor},
                     {"VALORSOCIETARIO", 0}});
        return codigo;
    }

    // Fiscal (tipo 1, rate `taxa`) or another method with life `vida` months.
    static void Configuracao(qint64 codigo, qint64 bem, int tipo, const QDate &inicio, double taxa, int vida,
                             double valorSocietario = 0, int tipoConfiguracao = 1)
    {
        VexaTest::TBemTeste::Gravado(bem).Livro(
            codigo, {{"TIPODEPRECIACAO", tipo}, {"TIPOCONFIGURACAO", tipoConfiguracao}, {"DATAINICIAL", inicio},
                     {"VALORSOCIETARIO", valorSocietario}, {"PERCENTUALENCARGO", taxa}, {"VIDAUTIL", vida}});
    }

    static void Operacao(qint64 codigo, const QDate &data)
    {
        Executar("insert into PATCONTROLEOPERACAO (CODIGOCONTROLEOPERACAO, DATAOPERACAO) values (:C, :D)",
                 {codigo, data});
    }

    static void Baixa(qint64 codigo, qint64 alocacao, const QDate &data, double valor, qint64 operacao, int tipo = 3)
    {
        Operacao(operacao, data);
        Executar("insert into PATBAIXABEMCONTACONTABIL (CODIGOBAIXABEMCONTACONTABIL, CODIGOBEMCONTACONTABIL, "
                 "DATABAIXA, QUANTIDADE, VALOR, TIPOBAIXA, SUMARIABAIXA, CODIGOCONTROLEBAIXA) "
                 "values (:C, :A, :D, 1, :V, :T, 'Baixa', :O)",
                 {codigo, alocacao, data, valor, tipo, operacao});
    }

    static void Transferencia(qint64 codigo, qint64 alocacao, const QDate &data, qint64 operacao)
    {
        Operacao(operacao, data);
        Executar("insert into PATTRANSFBEMCONTACONTABIL (CODIGOTRANSFBEMCONTACONTABIL, CODIGOEMPRESA, "
                 "CODIGOCONTROLETRANSF, CODIGOBEMCONTACONTABIL, DATATRANSF, QUANTIDADE, VALOR, CONTACTB) "
                 "values (:C, 1, :O, :A, :D, 1, 0, 2000)",
                 {codigo, operacao, alocacao, data});
    }

    static void Encargo(qint64 codigo, qint64 bem, const QDate &di, const QDate &df, double valor, int tipoEncargo,
                        int tipoDepreciacao = 1, int tipoConfiguracao = 1)
    {
        VexaTest::TBemTeste::Gravado(bem).Encargo(
            codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 1000}, {"DATAINICIAL", di}, {"DATAFINAL", df}, {"VALOR", valor},
                     {"TIPOENCARGO", tipoEncargo}, {"TIPODEPRECIACAO", tipoDepreciacao},
                     {"TIPOCONFIGURACAO", tipoConfiguracao}});
    }

    // Assets 1 and 2 of 1,200.00, fiscal rate 100%: twelve monthly rows each.
    static void DoisBensDeUmAno()
    {
        Bem(1, D(1, 1, 2024), 1200);
        Alocacao(11, 1, D(1, 1, 2024), 1200);
        Configuracao(21, 1, 1, D(1, 1, 2024), 100, 0);
        Bem(2, D(1, 1, 2024), 1200);
        Alocacao(12, 2, D(1, 1, 2024), 1200);
        Configuracao(22, 2, 1, D(1, 1, 2024), 100, 0);
    }

    static TResultadoSQL Consultar(const char *sql, const QVariantList &valores = {})
    {
        return Nutildb::ConsultarSQL(QString::fromUtf8(sql), valores);
    }

    static double Numero(const QVariant &v) { return Nutil::RoundValor(v.toDouble(), 2); }

    // key -> (DATAINICIAL, VALOR) of the asset's rows ending before `data`.
    static QList<QVariantList> LinhasAntes(qint64 bem, const QDate &data)
    {
        return Consultar("select CODIGOENCCONTACONTABIL, DATAINICIAL, VALOR, TIPOENCARGO from PATENCCONTACONTABIL "
                         "where CODIGOBEM = :B and DATAFINAL < :D order by CODIGOENCCONTACONTABIL",
                         {bem, data})
            .Linhas;
    }

    // Signed total of one book: + kinds 1, 5, 6; - kinds 2, 3, 4, 7.
    static double TotalLivro(qint64 bem, int tipoDepreciacao, int tipoConfiguracao = 1)
    {
        const TResultadoSQL r = Consultar(
            "select sum(case when TIPOENCARGO in (1, 5, 6) then VALOR else -VALOR end) from PATENCCONTACONTABIL "
            "where CODIGOBEM = :B and TIPODEPRECIACAO = :T and TIPOCONFIGURACAO = :C",
            {bem, tipoDepreciacao, tipoConfiguracao});
        return Numero(r.Linhas.first()[0]);
    }

    // Name and definition of each index of the charge table, as the engine keeps them.
    QList<QVariantList> IndicesDosEncargos() const
    {
        return Consultar(EhPostgreSQL() ? "select upper(indexname), indexdef from pg_indexes where "
                                          "upper(tablename) = 'PATENCCONTACONTABIL' order by 1"
                                        : "select NAME, SQL from SQLITE_MASTER where TYPE = 'index' and "
                                          "TBL_NAME = 'PATENCCONTACONTABIL' order by 1")
            .Linhas;
    }

    static QVariantList Situacao(qint64 bem)
    {
        const TResultadoSQL r = Consultar("select SITUACAO, DATASITUACAO, DATAFINALDEPRFISCAL, "
                                          "DATAFINALDEPRSOCIETARIA from PATBEM where CODIGOBEM = :B",
                                          {bem});
        QVariantList v = r.Linhas.first();
        for (int i = 1; i < 4; ++i)
            v[i] = v[i].isNull() ? QVariant() : QVariant(QDate::fromString(v[i].toString().left(10), Qt::ISODate));
        v[0] = v[0].toInt();
        return v;
    }
};

} // namespace

TEST_F(ServicosBanco, RegerarDesdeUmMesMantemAsLinhasAnterioresEFechaOLivro)
{
    Bem(1, D(10, 1, 2024), 12000);
    Alocacao(11, 1, D(10, 1, 2024), 12000);
    Configuracao(21, 1, 1, D(10, 1, 2024), 10, 0);
    Configuracao(22, 1, 2, D(10, 1, 2024), 0, 120, 12000);

    TVexaServicos::RegerarEncargos(1, QDate());
    const TResultadoSQL fiscal = Consultar("select DATAINICIAL, DATAFINAL, VALOR from PATENCCONTACONTABIL "
                                           "where CODIGOBEM = 1 and TIPODEPRECIACAO = 1 order by DATAINICIAL");
    ASSERT_EQ(fiscal.Linhas.size(), 121);
    EXPECT_EQ(Numero(fiscal.Linhas.first()[2]), 67.74);
    EXPECT_EQ(Numero(fiscal.Linhas[60][2]), 100.00);
    EXPECT_EQ(Numero(fiscal.Linhas.last()[2]), 32.26);
    EXPECT_EQ(fiscal.Linhas.last()[1].toString().left(10), QStringLiteral("2034-01-10"));
    EXPECT_EQ(TotalLivro(1, 1), 12000.00);
    EXPECT_EQ(TotalLivro(1, 2), 12000.00);

    // The history is changed by hand (as if posted with other figures); a new
    // configuration from June regenerates from June only.
    Executar("update PATENCCONTACONTABIL set VALOR = 90 where CODIGOBEM = 1 and TIPODEPRECIACAO = 1 "
             "and DATAINICIAL = :D",
             {D(1, 3, 2024)});
    const auto antes = LinhasAntes(1, D(1, 6, 2024));
    ASSERT_EQ(antes.size(), 10);   // January to May, both books
    Configuracao(23, 1, 1, D(1, 6, 2024), 20, 0);
    TVexaServicos::AtualizarDataFinalCFGs(1);
    TVexaServicos::RegerarEncargos(1, D(17, 6, 2024));

    EXPECT_EQ(LinhasAntes(1, D(1, 6, 2024)), antes);
    const TResultadoSQL junho = Consultar("select VALOR from PATENCCONTACONTABIL where CODIGOBEM = 1 "
                                          "and TIPODEPRECIACAO = 1 and DATAINICIAL = :D",
                                          {D(1, 6, 2024)});
    ASSERT_EQ(junho.Linhas.size(), 1);
    EXPECT_EQ(Numero(junho.Linhas.first()[0]), 200.00);
    EXPECT_EQ(TotalLivro(1, 1), 12000.00);
    EXPECT_EQ(TotalLivro(1, 2), 12000.00);
    // The keys are new and unique, from the generator.
    const TResultadoSQL chaves = Consultar("select count(*), count(distinct CODIGOENCCONTACONTABIL) "
                                           "from PATENCCONTACONTABIL");
    EXPECT_EQ(chaves.Linhas.first()[0].toLongLong(), chaves.Linhas.first()[1].toLongLong());

    // A null date regenerates everything, the history included.
    TVexaServicos::RegerarEncargos(1, QDate());
    EXPECT_EQ(Numero(Consultar("select VALOR from PATENCCONTACONTABIL where CODIGOBEM = 1 and TIPODEPRECIACAO = 1 "
                               "and DATAINICIAL = :D",
                               {D(1, 3, 2024)})
                         .Linhas.first()[0]),
              100.00);
}

TEST_F(ServicosBanco, BemSemAlocacaoOuInexistenteFicaSemEncargosDesdeOMes)
{
    Bem(1, D(1, 1, 2024), 1000);
    Configuracao(21, 1, 1, D(1, 1, 2024), 10, 0);
    Encargo(901, 1, D(1, 1, 2024), D(31, 1, 2024), 8.33, 1);
    Encargo(902, 1, D(1, 2, 2024), D(29, 2, 2024), 8.33, 1);
    Bem(7, D(1, 1, 2024), 1000);
    Encargo(903, 7, D(1, 2, 2024), D(29, 2, 2024), 8.33, 1);   // other asset, not touched
    TVexaServicos::RegerarEncargos(1, D(10, 2, 2024));
    TVexaServicos::RegerarEncargos(99, QDate());
    EXPECT_EQ(Consultar("select CODIGOENCCONTACONTABIL from PATENCCONTACONTABIL order by 1").Linhas,
              (QList<QVariantList>{{qint64(901)}, {qint64(903)}}));
}

TEST_F(ServicosBanco, TotaisDosLivros)
{
    // Fiscal: month charges 100 and 100, an opening balance of 50 and a sale row
    // of 30 appropriate 220; of an asset value of 1000, 200 were written off.
    Bem(1, D(1, 1, 2024), 1000);
    Alocacao(11, 1, D(1, 1, 2024), 1000);
    Configuracao(21, 1, 1, D(1, 1, 2024), 10, 0);
    Baixa(31, 11, D(15, 3, 2024), 200, 41);
    Encargo(901, 1, D(31, 12, 2023), D(31, 12, 2023), 50, 6);
    Encargo(902, 1, D(1, 1, 2024), D(31, 1, 2024), 100, 1);
    Encargo(903, 1, D(1, 2, 2024), D(29, 2, 2024), 100, 1);
    Encargo(904, 1, D(15, 3, 2024), D(15, 3, 2024), 30, 3);

    // Fair value 1000.00 over 3 months whose stored history is a cent short:
    // regenerating the last month brings the book to its base.
    Bem(2, D(1, 1, 2024), 1000);
    Alocacao(12, 2, D(1, 1, 2024), 1000);
    Configuracao(22, 2, 2, D(1, 1, 2024), 0, 3, 1000, 2);
    Encargo(911, 2, D(1, 1, 2024), D(31, 1, 2024), 333.33, 1, 2, 2);
    Encargo(912, 2, D(1, 2, 2024), D(29, 2, 2024), 333.32, 1, 2, 2);
    TVexaServicos::RegerarEncargos(2, D(1, 3, 2024));

    struct Caso {
        qint64 bem;
        TLivroEncargo livro;
        double base, apropriado, saldo;
    };
    const Caso casos[] = {
        {1, leFiscal, 800.00, 220.00, 580.00},
        {2, leValorJusto, 1000.00, 1000.00, 0.00},
    };
    TVexaRegeradorEncargos regerador;
    TSaidaEncargos saida;
    for (const Caso &c : casos) {
        ASSERT_TRUE(regerador.Resumir(c.bem, saida));
        const TResumoLivroEncargo &l = saida.Livros[c.livro];
        EXPECT_TRUE(l.Existe) << c.bem;
        EXPECT_EQ(Nutil::RoundValor(l.Base, 2), c.base) << c.bem;
        EXPECT_EQ(Nutil::RoundValor(l.TotalApropriado, 2), c.apropriado) << c.bem;
        EXPECT_EQ(Nutil::RoundValor(l.Base - l.TotalApropriado, 2), c.saldo) << c.bem;
    }
    EXPECT_EQ(Numero(Consultar("select VALOR from PATENCCONTACONTABIL where CODIGOBEM = 2 and DATAINICIAL = :D",
                               {D(1, 3, 2024)})
                         .Linhas.first()[0]),
              333.35);
    EXPECT_FALSE(regerador.Resumir(99, saida));
}

TEST_F(ServicosBanco, MovimentosAposDataEUltimaOperacaoDoDia)
{
    // Two write-offs of the asset on one day (operations 41 and 42), a transfer of
    // another asset alone on its day, and a merge that produced a third asset.
    Bem(1, D(1, 1, 2024), 1000);
    Alocacao(11, 1, D(1, 1, 2024), 600);
    Alocacao(12, 1, D(1, 1, 2024), 400);
    Baixa(31, 11, D(10, 5, 2024), 100, 41);
    Baixa(32, 12, D(10, 5, 2024), 100, 42);
    Bem(2, D(1, 1, 2024), 1000);
    Alocacao(13, 2, D(1, 1, 2024), 1000, 1000, 0, D(20, 3, 2024));
    Alocacao(14, 2, D(21, 3, 2024), 1000, 2000, 13);
    Transferencia(51, 13, D(20, 3, 2024), 43);
    Bem(3, D(1, 1, 2024), 1000);
    Bem(4, D(1, 6, 2024), 2000);
    Executar("insert into PATAGLUTINACAO (CODIGOAGLUTINACAO, CODIGOBEM, CODIGOBEMAGLUTINADO, DATAAGLUTINACAO) "
             "values (1, 3, 4, :D)",
             {D(1, 6, 2024)});

    struct Caso {
        qint64 bem;
        QDate data;
        bool esperado;
    };
    const Caso casos[] = {
        {1, D(10, 5, 2024), false},  // two operations of the day come before a write of that day
        {1, D(9, 5, 2024), true},
        {1, D(11, 5, 2024), false},
        {1, QDate(), true},
        {2, D(20, 3, 2024), false},  // a lone transfer of its day
        {2, D(19, 3, 2024), true},
        {3, D(31, 5, 2024), true},   // merge source and result
        {4, D(31, 5, 2024), true},
        {4, D(1, 6, 2024), false},
        {99, QDate(), false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TVexaServicos::PossuiMovimentoAposData(c.bem, c.data), c.esperado) << c.bem << " " << c.data.toString(Qt::ISODate).toStdString();

    // The later write-off can be cancelled, the earlier cannot while the later exists.
    EXPECT_TRUE(TVexaServicos::EhUltimaOperacaoDoDia(1, 42));
    EXPECT_FALSE(TVexaServicos::EhUltimaOperacaoDoDia(1, 41));
    EXPECT_TRUE(TVexaServicos::EhUltimaOperacaoDoDia(2, 43));    // a transfer
    EXPECT_FALSE(TVexaServicos::EhUltimaOperacaoDoDia(1, 43));   // another asset's
    EXPECT_FALSE(TVexaServicos::EhUltimaOperacaoDoDia(1, 99));
    Executar("delete from PATBAIXABEMCONTACONTABIL where CODIGOCONTROLEBAIXA = 42");
    EXPECT_FALSE(TVexaServicos::PossuiMovimentoAposData(1, D(10, 5, 2024)));
    EXPECT_TRUE(TVexaServicos::EhUltimaOperacaoDoDia(1, 41));
}

TEST_F(ServicosBanco, PredicadosDoBem)
{
    Bem(1, D(1, 1, 2024), 1000);
    Alocacao(11, 1, D(1, 1, 2024), 1000, 1000, 0, D(20, 3, 2024));
    Alocacao(12, 1, D(21, 3, 2024), 1000, 2000, 11);
    Transferencia(51, 11, D(20, 3, 2024), 43);
    Configuracao(21, 1, 1, D(1, 1, 2024), 10, 0);
    Bem(2, D(1, 1, 2024), 1000, 2);
    Configuracao(22, 2, 2, D(1, 1, 2024), 0, 12, 1000);
    Bem(3, D(1, 6, 2024), 2000);
    Executar("insert into PATAGLUTINACAO (CODIGOAGLUTINACAO, CODIGOBEM, CODIGOBEMAGLUTINADO, DATAAGLUTINACAO) "
             "values (1, 2, 3, :D)",
             {D(1, 6, 2024)});
    Bem(4, D(1, 6, 2024), 2000);
    Executar("update PATBEM set BEMAGLUTINADO = '1' where CODIGOBEM = 4");

    struct Caso {
        qint64 bem;
        bool aglutinado, originado, transferencia, fiscal;
    };
    const Caso casos[] = {
        {1, false, false, true, true},
        {2, true, false, false, false},
        {3, false, true, false, false},
        {4, false, true, false, false},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(TVexaServicos::BemAglutinado(c.bem), c.aglutinado) << c.bem;
        EXPECT_EQ(TVexaServicos::BemOriginadoAglutinacao(c.bem), c.originado) << c.bem;
        EXPECT_EQ(TVexaServicos::BemPossuiTransferencia(c.bem), c.transferencia) << c.bem;
        EXPECT_EQ(TVexaServicos::PossuiConfiguracaoFiscal(c.bem), c.fiscal) << c.bem;
    }

    EXPECT_NO_THROW(TVexaServicos::VerificaSeBemPertenceEmpresa(1, 1));
    try {
        TVexaServicos::VerificaSeBemPertenceEmpresa(2, 1);
        ADD_FAILURE() << "no error";
    } catch (const EnErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O bem informado não pertence à empresa informada!"));
    }
    EXPECT_FALSE(TVexaServicos::NaoPossuiBensCadastrados(2));
    EXPECT_TRUE(TVexaServicos::NaoPossuiBensCadastrados(3));
}

TEST_F(ServicosBanco, TotalmenteDepreciados)
{
    // 1: fiscal 100 % and corporate 12 months from 01/01/2023; 2: fiscal only, a
    // year later; 3: written off (SITUACAO 1), never touched.
    Bem(1, D(1, 1, 2023), 1200);
    Alocacao(11, 1, D(1, 1, 2023), 1200);
    Configuracao(21, 1, 1, D(1, 1, 2023), 100, 0);
    Configuracao(22, 1, 2, D(1, 1, 2023), 0, 12, 1200);
    Bem(2, D(1, 1, 2024), 1200);
    Alocacao(12, 2, D(1, 1, 2024), 1200);
    Configuracao(23, 2, 1, D(1, 1, 2024), 100, 0);
    Bem(3, D(1, 1, 2023), 1200, 1, 1);
    Alocacao(13, 3, D(1, 1, 2023), 1200);
    Configuracao(24, 3, 1, D(1, 1, 2023), 100, 0);
    TVexaServicos::RegerarEncargos(std::vector<qint64>{1, 2, 3}, QDate());
    // Nothing posted yet: nothing is done.
    for (qint64 bem : {1, 2})
        EXPECT_EQ(Situacao(bem), (QVariantList{0, QVariant(), QVariant(), QVariant()})) << bem;

    const QVariant fim23(D(31, 12, 2023)), fim24(D(31, 12, 2024));
    struct Caso {
        QDate data;
        QVariantList bem1, bem2;
    };
    const Caso casos[] = {
        {D(30, 12, 2023), {0, QVariant(), QVariant(), QVariant()}, {0, QVariant(), QVariant(), QVariant()}},
        {D(31, 12, 2023), {6, fim23, fim23, fim23}, {0, QVariant(), QVariant(), QVariant()}},
        {D(31, 12, 2024), {6, fim23, fim23, fim23}, {4, fim24, fim24, QVariant()}},
        {D(1, 6, 2023), {0, QVariant(), QVariant(), QVariant()}, {0, QVariant(), QVariant(), QVariant()}},
    };
    for (const Caso &c : casos) {
        TVexaServicos::AtualizarTotalmenteDepreciados(1, c.data);
        EXPECT_EQ(Situacao(1), c.bem1) << c.data.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(Situacao(2), c.bem2) << c.data.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(Situacao(3), (QVariantList{1, QVariant(), QVariant(), QVariant()}));
    }

    // Per asset, and after a regeneration with the company's last posted period.
    TVexaServicos::AtualizarTotalmenteDepreciadosBem(2, D(31, 12, 2024));
    EXPECT_EQ(Situacao(2).first().toInt(), 4);
    EXPECT_EQ(Situacao(1).first().toInt(), 0);
    Executar("insert into PATPERIODOCONTABILIZADO (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, CODIGOUSUARIO, "
             "DATAHORAUSUARIO) values (1, 1, :I, :F, 1, :H)",
             {D(1, 12, 2023), D(31, 12, 2023), QDateTime(D(5, 1, 2024), QTime(10, 0))});
    TVexaServicos::RegerarEncargos(1, D(1, 6, 2023));
    EXPECT_EQ(Situacao(1), (QVariantList{6, fim23, fim23, fim23}));
}

TEST_F(ServicosBanco, NovoPeriodoContabilizadoAtualizaOsTotalmenteDepreciados)
{
    // Fiscal 100 % from 01/01/2023: done on 31/12/2023 once that day is posted.
    Bem(1, D(1, 1, 2023), 1200);
    Alocacao(11, 1, D(1, 1, 2023), 1200);
    Configuracao(21, 1, 1, D(1, 1, 2023), 100, 0);
    TVexaServicos::RegerarEncargos(1, QDate());
    ASSERT_EQ(Situacao(1).first().toInt(), 0);

    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(1);
    periodos.InserirContabilizacaoPeriodo(1, D(1, 11, 2023), D(30, 11, 2023));
    EXPECT_EQ(Situacao(1).first().toInt(), 0);
    periodos.InserirContabilizacaoPeriodo(1, D(1, 12, 2023), D(31, 12, 2023));
    const QVariant fim(D(31, 12, 2023));
    EXPECT_EQ(Situacao(1), (QVariantList{4, fim, fim, QVariant()}));
    // Posting an earlier period again keeps the state of the latest one.
    periodos.InserirContabilizacaoPeriodo(1, D(1, 11, 2023), D(30, 11, 2023));
    EXPECT_EQ(Situacao(1).first().toInt(), 4);
}

TEST_F(ServicosBanco, ConfiguracoesEAlocacoes)
{
    Bem(1, D(10, 1, 2020), 12000);
    Alocacao(11, 1, D(10, 1, 2020), 8000);
    Alocacao(12, 1, D(10, 1, 2020), 2000);
    Alocacao(13, 1, D(10, 1, 2020), 2000);
    Alocacao(14, 1, D(10, 1, 2020), 500, 1000, 0, D(31, 12, 2020));   // closed: keeps its value
    Executar("update PATBEMCONTACONTABIL set VALORSOCIETARIO = 77 where CODIGOBEMCONTACONTABIL = 14");
    TVexaServicos::AtualizarValorSocietarioAlocacoes(1, 1000);
    const TResultadoSQL alocacoes =
        Consultar("select VALORSOCIETARIO from PATBEMCONTACONTABIL where CODIGOBEM = 1 order by CODIGOBEMCONTACONTABIL");
    QList<double> valores;
    for (const auto &l : alocacoes.Linhas)
        valores << Numero(l[0]);
    EXPECT_EQ(valores, (QList<double>{666.67, 166.67, 166.66, 77}));

    // Per book, each configuration ends the day before the next starts.
    Configuracao(21, 1, 1, D(10, 1, 2020), 10, 0);
    Configuracao(22, 1, 2, D(10, 1, 2020), 0, 60, 12000, 2);
    Configuracao(23, 1, 2, D(1, 7, 2023), 0, 30, 15000, 2);
    Configuracao(24, 1, 1, D(1, 3, 2022), 20, 0);
    Configuracao(25, 1, 2, D(10, 1, 2020), 0, 60, 12000, 1);
    Executar("update PATCFGBEM set DATAFINAL = :D where CODIGOCFGBEM = 24", {D(1, 1, 2030)});
    TVexaServicos::AtualizarDataFinalCFGs(1);
    const TResultadoSQL finais = Consultar("select CODIGOCFGBEM, DATAFINAL from PATCFGBEM order by CODIGOCFGBEM");
    QStringList datas;
    for (const auto &l : finais.Linhas)
        datas << l[1].toString().left(10);
    EXPECT_EQ(datas, (QStringList{"2022-02-28", "2023-06-30", "", "", ""}));

    // What a configuration typed later would have charged since the acquisition.
    struct Caso {
        int tipo;
        double taxa;
        int vida;
        double valorSocietario;
        QDate inicio;
        double esperado;
    };
    const Caso casos[] = {
        {1, 10, 0, 0, D(1, 4, 2020), 267.74},
        {2, 0, 120, 12000, D(1, 4, 2020), 267.74},
        {1, 10, 0, 0, D(10, 1, 2020), 0},
    };
    for (const Caso &c : casos) {
        const IConfiguracao cfg = TVexaServicos::PegarObjetoConfiguracaoFake(
            c.tipo, 1, c.taxa, 0, c.vida, c.valorSocietario, 0, 0, 0, D(10, 1, 2020), c.inicio, QDate());
        EXPECT_EQ(TVexaServicos::PegarEncargoAcumuladoParaConfiguracao(cfg, c.inicio), c.esperado) << c.tipo;
    }
}

TEST_F(ServicosBanco, FalhaNoMeioDeUmaRegeracaoDesfazSoOQueElaFez)
{
    DoisBensDeUmAno();
    TVexaServicos::RegerarEncargos(std::vector<qint64>{1, 2}, QDate());
    const auto antes = Consultar("select CODIGOENCCONTACONTABIL, VALOR from PATENCCONTACONTABIL order by 1").Linhas;
    ASSERT_EQ(antes.size(), 24);

    // The generator is gone: the second asset's rows cannot get keys.
    Conexao().StartTransaction(1);
    Executar("update PATCFGBEM set PERCENTUALENCARGO = 50");
    if (EhPostgreSQL())
        Executar("drop sequence gen_codigoenccontacontabil");
    else
        Executar("delete from GERADOR where NOME = 'GEN_CODIGOENCCONTACONTABIL'");
    const auto indices = IndicesDosEncargos();
    EXPECT_THROW(TVexaServicos::RegerarEncargos(std::vector<qint64>{1, 2}, QDate()), std::exception);
    EXPECT_EQ(Consultar("select CODIGOENCCONTACONTABIL, VALOR from PATENCCONTACONTABIL order by 1").Linhas, antes);
    // The indexes a run of every asset drops on SQLite come back with its rows.
    EXPECT_EQ(IndicesDosEncargos(), indices);
    Conexao().RollBack(1);
}

// A run that rewrites a third of the charge table's rows or more, counted from
// its own assets' rows: on SQLite it drops the indexes the writer does not read
// and builds them again before its end, with the rows that runs keeping them up
// to date write; on PostgreSQL, where a dropped index would lock the table's
// readers out, it keeps them. Two short schedules beside a long one are two
// thirds of the assets and a sixth of the rows. A statement of the connection
// still reading (SQLite refuses the drop then) keeps them too, without failing
// the run.
TEST_F(ServicosBanco, RegeracaoDeBoaParteDaTabelaReconstroiOsIndicesQueNaoLe)
{
    DoisBensDeUmAno();
    Bem(3, D(1, 1, 2015), 12000);
    Alocacao(13, 3, D(1, 1, 2015), 12000);
    Configuracao(23, 3, 1, D(1, 1, 2015), 10, 0);
    const auto indices = IndicesDosEncargos();
    ASSERT_GE(indices.size(), 5);
    const char *linhas = "select CODIGOBEM, DATAINICIAL, DATAFINAL, VALOR, TIPOENCARGO, TIPODEPRECIACAO from "
                         "PATENCCONTACONTABIL order by 1, 2, 5, 6";
    for (qint64 bem : {1, 2, 3})
        TVexaServicos::RegerarEncargos(bem, QDate());
    const auto mantidos = Consultar(linhas).Linhas;
    ASSERT_EQ(mantidos.size(), 144);

    const struct {
        std::vector<qint64> bens;
        QDate desde;
        bool reconstroi;
    } casos[] = {
        {{1, 2, 3}, QDate(), true},
        {{1, 2}, QDate(), false},           // 24 of 144 rows
        {{1, 3}, D(1, 1, 2020), true},      // 12 + 60 rows end from 2020
        {{1, 3}, D(1, 10, 2024), false},    // 3 + 3
        {{3}, QDate(), false},              // one asset: kept up to date
    };
    for (const auto &c : casos) {
        TVexaRegeradorEncargos regerador;
        regerador.Regerar(c.bens, c.desde);
        EXPECT_EQ(regerador.IndicesReconstruidos(), c.reconstroi && !EhPostgreSQL())
            << c.bens.size() << " " << c.desde.toString().toStdString();
        EXPECT_EQ(IndicesDosEncargos(), indices);
        EXPECT_EQ(Consultar(linhas).Linhas, mantidos);
    }

    if (EhPostgreSQL())
        return;
    TLeitorSQL aberto(QStringLiteral("select CODIGOBEM from PATBEM order by 1"));
    ASSERT_TRUE(aberto.Proxima());
    TVexaRegeradorEncargos regerador;
    regerador.Regerar({1, 2, 3}, QDate());
    EXPECT_FALSE(regerador.IndicesReconstruidos());
    EXPECT_EQ(IndicesDosEncargos(), indices);
    EXPECT_EQ(Consultar(linhas).Linhas, mantidos);
}

// The indexes such a run may drop are told by the catalogue: all but the one
// of exactly the writer's columns, and none when the catalogue holds no such
// index (a wider one would leave every lot's reads to scan the table).
TEST(RegeradorIndices, AdiaveisPeloCatalogo)
{
    const Nesquema::TTabela *tabela = Ncatalogo::Tabela(QStringLiteral("PATENCCONTACONTABIL"));
    ASSERT_TRUE(tabela);
    QStringList todos;
    for (const Nesquema::TIndice &i : tabela->Indices)
        todos << i.Nome;
    todos.removeOne(QStringLiteral("IX_PATENCCONTACONTABIL_1"));
    EXPECT_EQ(TVexaRegeradorEncargos::IndicesAdiaveis(*tabela), todos);

    Nesquema::TTabela outra = *tabela;
    outra.Indices[0].Colunas << QStringLiteral("TIPOENCARGO");
    EXPECT_EQ(TVexaRegeradorEncargos::IndicesAdiaveis(outra), QStringList());
    outra.Indices.removeFirst();
    EXPECT_EQ(TVexaRegeradorEncargos::IndicesAdiaveis(outra), QStringList());
}

// What follows the charges (the credits' hook) runs once per asset, in code
// order, after that asset's new charges are written; an asset without
// allocations has no charges and is not handed over.
TEST_F(ServicosBanco, GanchoDeCreditosVeOsEncargosJaGravadosDeCadaBem)
{
    DoisBensDeUmAno();
    Bem(3, D(1, 1, 2024), 500);
    static QStringList vistos;
    vistos.clear();
    TVexaRegeradorEncargos::DefinirRegeradorCreditos([](qint64 bem, const QDate &d0) {
        vistos << QStringLiteral("%1 %2 %3")
                      .arg(bem)
                      .arg(d0.toString(Qt::ISODate))
                      .arg(Consultar("select count(*) from PATENCCONTACONTABIL where CODIGOBEM = :B", {bem})
                               .Linhas.first()
                               .first()
                               .toInt());
    });
    struct TSemGancho {
        ~TSemGancho() { TVexaRegeradorEncargos::DefinirRegeradorCreditos(nullptr); }
    } semGancho;
    TVexaServicos::RegerarEncargos(std::vector<qint64>{3, 2, 1}, D(15, 3, 2024));
    const auto linhas = [](qint64 bem) {
        return Consultar("select count(*) from PATENCCONTACONTABIL where CODIGOBEM = :B", {bem}).Linhas[0][0].toInt();
    };
    ASSERT_GT(linhas(1), 0);
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("1 2024-03-01 %1").arg(linhas(1)),
                                   QStringLiteral("2 2024-03-01 %1").arg(linhas(2))}));
}

// The regeneration reads each company's settings on its own: the shared
// instances stay on the user's company.
TEST_F(ServicosBanco, RegeracaoNaoTrocaAEmpresaDasConfiguracoes)
{
    Executar("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, CONTROLEENCARGO) "
             "values (2, :I, :F, '2')",
             {D(1, 1, 2024), D(31, 12, 2024)});
    Bem(1, D(10, 1, 2024), 1200, 2);
    Alocacao(11, 1, D(10, 1, 2024), 1200);
    Configuracao(21, 1, 1, D(10, 1, 2024), 10, 0);
    ControlePat().SetCodigoEmpresa(1);
    ControleContabilizacaoPat().SetCodigoEmpresa(1);
    TVexaServicos::RegerarEncargos(1, QDate());
    EXPECT_EQ(ControlePat().CodigoEmpresa(), 1);
    EXPECT_EQ(ControleContabilizacaoPat().CodigoEmpresa(), 1);
    // Company 2 charges by the residual value: whole quotas to the base, not
    // up to 10/01/2034 as company 1 would.
    EXPECT_EQ(Consultar("select max(DATAFINAL) from PATENCCONTACONTABIL").Linhas.first()[0].toString().left(10),
              QStringLiteral("2034-01-31"));
    const IConfiguracao cfg = TVexaServicos::PegarObjetoConfiguracaoFake(1, 1, 10, 0, 0, 0, 0, 0, 0, D(1, 1, 2024),
                                                                         D(1, 4, 2024), QDate());
    EXPECT_EQ(TVexaServicos::PegarEncargoAcumuladoParaConfiguracao(cfg, D(1, 4, 2024)), 30.00);
    EXPECT_EQ(ControlePat().CodigoEmpresa(), 1);
}

// The check of a configuration's save: a schedule past 1,200 months is refused
// with the asset's number and the book; not depreciating is allowed.
TEST_F(ServicosBanco, VerificarHorizonteConfiguracao)
{
    Bem(1, D(1, 1, 2024), 150000);
    Executar("update PATBEM set NUMEROBEM = 1001, ADICAO = 2 where CODIGOBEM = 1");
    struct Caso {
        int tipo;
        double taxa;
        int vida;
        int tipoConfiguracao;
        const char *erro;
    };
    const Caso casos[] = {
        {1, 10, 0, 1, ""},
        {1, 0, 0, 1, ""},
        {1, 0.01, 0, 1, "O cronograma de depreciação do bem 1001 (adição 2) no livro fiscal passaria do limite de 1.200 "
                        "meses (100 anos) sem chegar à base: revise a taxa, a vida útil ou a produção mensal."},
        {2, 0, 1200, 1, ""},
        {2, 0, 0, 1, ""},
        {2, 0, 1500, 1, "O cronograma de depreciação do bem 1001 (adição 2) no livro societário passaria do limite de "
                        "1.200 meses (100 anos) sem chegar à base: revise a taxa, a vida útil ou a produção mensal."},
        {3, 0, 1201, 2, "O cronograma de depreciação do bem 1001 (adição 2) no livro valor justo passaria do limite "
                        "de 1.200 meses (100 anos) sem chegar à base: revise a taxa, a vida útil ou a produção mensal."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.erro);
        IConfiguracao cfg = TVexaServicos::PegarObjetoConfiguracaoFake(c.tipo, 1, c.taxa, 0, c.vida, 150000, 0, 0, 0,
                                                                       D(1, 1, 2024), D(1, 1, 2024), QDate());
        cfg.Configuracao.TipoConfiguracao = c.tipoConfiguracao;
        try {
            TVexaServicos::VerificarHorizonteConfiguracao(cfg);
            EXPECT_STREQ("", c.erro);
        } catch (const EnErro &e) {
            EXPECT_EQ(e.Mensagem().toStdString(), c.erro);
        }
    }
}

// A recalculation that starts while another session holds uncommitted work on
// the same asset waits for it and then works from what it committed: the rows
// of exactly one run remain, and an edit of the asset is not computed over.
TEST_F(ServicosBanco, RecalculoAoLadoDeOutraSessaoEsperaPorEla)
{
    struct Caso {
        const char *nome;
        std::function<void()> primeiraSessao;   // inside its open transaction
        double totalFiscal;
    };
    const std::vector<Caso> casos = {
        {"outro recálculo", [] { TVexaServicos::RegerarEncargos(std::vector<qint64>{1, 2}, QDate()); }, 1200},
        {"edição do bem",
         [] {
             Executar("update PATBEM set VALOR = 2400 where CODIGOBEM = 1");
             Executar("update PATBEMCONTACONTABIL set VALOR = 2400 where CODIGOBEM = 1");
         },
         2400},
    };
    DoisBensDeUmAno();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Executar("update PATBEM set VALOR = 1200");
        Executar("update PATBEMCONTACONTABIL set VALOR = 1200");
        Executar("delete from PATENCCONTACONTABIL");

        Conexao().StartTransaction(1);
        c.primeiraSessao();
        std::string erroSegunda;
        std::thread segunda([&] {
            try {
                auto conexao = NovaConexao();
                conexao->TornarAtualNestaThread();
                TVexaRegeradorEncargos(conexao.get()).Regerar(std::vector<qint64>{1, 2}, QDate());
            } catch (const std::exception &e) {
                erroSegunda = e.what();
            }
        });
        // Commit only once the second session waits for this one (PostgreSQL
        // shows it in pg_locks; SQLite waits on the database's write lock).
        if (EhPostgreSQL()) {
            for (int i = 0; i < 3000 && Consultar("select count(*) from pg_locks where not granted")
                                                .Linhas.first()[0].toLongLong() == 0;
                 ++i)
                QThread::msleep(10);
        } else {
            QThread::msleep(200);
        }
        Conexao().Commit(1);
        segunda.join();
        ASSERT_EQ(erroSegunda, "");

        EXPECT_EQ(Consultar("select count(*) from PATENCCONTACONTABIL").Linhas.first()[0].toLongLong(), 24);
        EXPECT_EQ(TotalLivro(1, 1), c.totalFiscal);
        EXPECT_EQ(TotalLivro(2, 1), 1200);
    }
}

// A recalculation waits for another session's lock at most VEXA_LOCK_TIMEOUT
// seconds, then fails naming what it waited for; nothing of it is written.
TEST_F(ServicosBanco, RecalculoDesisteDeEsperarENomeiaOQueEsperou)
{
    DoisBensDeUmAno();
    Conexao().StartTransaction(1);
    NbloqueioBem::BloquearBens(Conexao(), std::vector<qint64>{2, 1});
    qputenv("VEXA_LOCK_TIMEOUT", "1");
    auto segunda = NovaConexao();
    try {
        TVexaRegeradorEncargos(segunda.get()).Regerar(std::vector<qint64>{1, 2}, QDate());
        ADD_FAILURE() << "não esperou";
    } catch (const EnErro &e) {
        qunsetenv("VEXA_LOCK_TIMEOUT");
        EXPECT_EQ(e.Mensagem(), EhPostgreSQL()
                                    ? QStringLiteral("Tempo de espera esgotado (1 s): outra sessão está alterando os bens de 1 a 2.")
                                    : QStringLiteral("Tempo de espera esgotado (1 s): outra sessão está gravando no banco "
                                                     "de dados %1.")
                                          .arg(TesteBanco::Configuracao()));
    }
    qunsetenv("VEXA_LOCK_TIMEOUT");
    EXPECT_FALSE(segunda->EmTransacao());
    Conexao().RollBack(1);
    EXPECT_EQ(Consultar("select count(*) from PATENCCONTACONTABIL").Linhas.first()[0].toLongLong(), 0);
}

// A lot's assets locked at once stay locked for the lot: the rows' own calls
// skip them (and lock only what the lot did not), and another session waits
// for each of them until its lock wait time ends.
TEST_F(ServicosBanco, BensDoLoteBloqueadosDeUmaVez)
{
    if (!EhPostgreSQL())
        GTEST_SKIP() << "SQLite: the write transaction is the lock";
    DoisBensDeUmAno();
    Conexao().StartTransaction(1);
    qputenv("VEXA_LOCK_TIMEOUT", "1");
    auto segunda = NovaConexao();
    const auto bloquearNaSegunda = [&](qint64 bem) {
        segunda->StartTransaction(1);
        QString mensagem;
        try {
            NbloqueioBem::BloquearBens(*segunda, std::vector<qint64>{bem});
        } catch (const EnErro &e) {
            mensagem = e.Mensagem();
        }
        segunda->RollBack(1);
        return mensagem;
    };
    {
        const NbloqueioBem::TBensBloqueados lote(Conexao(), std::vector<qint64>{2});
        NbloqueioBem::BloquearBens(Conexao(), std::vector<qint64>{2, 1});
        EXPECT_EQ(bloquearNaSegunda(2), QStringLiteral("Tempo de espera esgotado (1 s): outra sessão está alterando o bem 2."));
        EXPECT_EQ(bloquearNaSegunda(1), QStringLiteral("Tempo de espera esgotado (1 s): outra sessão está alterando o bem 1."));
    }
    Conexao().RollBack(1);
    EXPECT_EQ(bloquearNaSegunda(2), QString());
    qunsetenv("VEXA_LOCK_TIMEOUT");
}

// The company's numbering lock: only inside a transaction, only for a company
// with asset settings; a second session waits for it at most the lock wait time
// while another company's numbering stays free.
TEST_F(ServicosBanco, NumeracaoDaEmpresaBloqueadaAteOFimDaTransacao)
{
    const auto mensagem = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const EnErro &e) {
            return e.Mensagem();
        }
        return QString();
    };
    EXPECT_EQ(mensagem([&] { NbloqueioBem::BloquearNumeracaoBens(Conexao(), 1); }),
              QStringLiteral("A numeração dos bens só pode ser bloqueada dentro de uma transação."));
    Executar("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC) values (2, :I, :F)",
             {D(1, 1, 2024), D(31, 12, 2024)});
    Conexao().StartTransaction(1);
    EXPECT_EQ(mensagem([&] { NbloqueioBem::BloquearNumeracaoBens(Conexao(), 3); }),
              QStringLiteral("A empresa 3 não possui configuração do patrimônio."));
    NbloqueioBem::BloquearNumeracaoBens(Conexao(), 1);
    qputenv("VEXA_LOCK_TIMEOUT", "1");
    auto segunda = NovaConexao();
    const QString esperada =
        EhPostgreSQL() ? QStringLiteral("Tempo de espera esgotado (1 s): outra sessão está numerando bens da empresa 1.")
                       : QStringLiteral("Tempo de espera esgotado (1 s): outra sessão está gravando no banco de dados %1.")
                             .arg(TesteBanco::Configuracao());
    EXPECT_EQ(mensagem([&] {
                  segunda->StartTransaction(1);
                  NbloqueioBem::BloquearNumeracaoBens(*segunda, 1);
              }),
              esperada);
    segunda->RollBack(1);
    if (EhPostgreSQL()) {   // SQLite has one write lock for the whole database
        segunda->StartTransaction(1);
        EXPECT_NO_THROW(NbloqueioBem::BloquearNumeracaoBens(*segunda, 2));
        segunda->RollBack(1);
    }
    qunsetenv("VEXA_LOCK_TIMEOUT");
    Conexao().RollBack(1);
    segunda->StartTransaction(1);
    EXPECT_NO_THROW(NbloqueioBem::BloquearNumeracaoBens(*segunda, 1));
    segunda->RollBack(1);
}

// The company's charge lock: only inside a transaction; an asset's lock holds
// its company's too. On PostgreSQL a second session waits for it at most the
// lock wait time while another company stays free; on SQLite the write
// transaction is the lock.
TEST_F(ServicosBanco, EncargosDaEmpresaBloqueadosAteOFimDaTransacao)
{
    DoisBensDeUmAno();
    EXPECT_EQ(VexaTest::ErroDe([&] { NbloqueioBem::BloquearEncargosEmpresa(Conexao(), 1); }).Mensagem,
              QStringLiteral("Os encargos da empresa só podem ser bloqueados dentro de uma transação."));
    qputenv("VEXA_LOCK_TIMEOUT", "1");
    auto segunda = NovaConexao();
    const auto naSegunda = [&](int empresa) {
        const QString erro = VexaTest::ErroDe([&] {
                                 segunda->StartTransaction(1);
                                 NbloqueioBem::BloquearEncargosEmpresa(*segunda, empresa);
                             }).Mensagem;
        segunda->RollBack(1);
        return erro;
    };
    const QString esperada =
        EhPostgreSQL()
            ? QStringLiteral("Tempo de espera esgotado (1 s): outra sessão está gravando ou contabilizando encargos da "
                             "empresa 1.")
            : QStringLiteral("Tempo de espera esgotado (1 s): outra sessão está gravando no banco de dados %1.")
                  .arg(TesteBanco::Configuracao());
    for (const bool porBem : {false, true}) {
        Conexao().StartTransaction(1);
        if (porBem)
            NbloqueioBem::BloquearBens(Conexao(), std::vector<qint64>{2});
        else {
            NbloqueioBem::BloquearEncargosEmpresa(Conexao(), 1);
            NbloqueioBem::BloquearEncargosEmpresa(Conexao(), 1);   // again: no wait
        }
        EXPECT_EQ(naSegunda(1), esperada) << porBem;
        if (EhPostgreSQL())
            EXPECT_EQ(naSegunda(2), QString()) << porBem;
        Conexao().RollBack(1);
        EXPECT_EQ(naSegunda(1), QString()) << porBem;
    }
    qunsetenv("VEXA_LOCK_TIMEOUT");
}

// The lock a transaction holds is not asked for again, but it is where the
// server gave it back: after a rollback to a savepoint that took it, and in the
// next transaction.
TEST_F(ServicosBanco, EncargosDaEmpresaTomadosDeNovoOndeForamDevolvidos)
{
    DoisBensDeUmAno();
    qputenv("VEXA_LOCK_TIMEOUT", "1");
    auto segunda = NovaConexao();
    const auto livre = [&] {
        const QString erro = VexaTest::ErroDe([&] {
                                 segunda->StartTransaction(1);
                                 NbloqueioBem::BloquearEncargosEmpresa(*segunda, 1);
                             }).Mensagem;
        segunda->RollBack(1);
        return erro.isEmpty();
    };
    Conexao().StartTransaction(1);
    Conexao().StartTransaction(1);   // a savepoint
    NbloqueioBem::BloquearEncargosEmpresa(Conexao(), 1);
    Conexao().RollBack(1);
    NbloqueioBem::BloquearEncargosEmpresa(Conexao(), 1);
    EXPECT_FALSE(livre());
    Conexao().Commit(1);
    EXPECT_TRUE(livre());
    Conexao().StartTransaction(1);
    NbloqueioBem::BloquearEncargosEmpresa(Conexao(), 1);
    EXPECT_FALSE(livre());
    Conexao().RollBack(1);
    qunsetenv("VEXA_LOCK_TIMEOUT");
}
