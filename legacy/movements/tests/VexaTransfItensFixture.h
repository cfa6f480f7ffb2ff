#pragma once
// The fixture of the item transfer tests: a company with a fiscal year 2026,
// charged accounts 201 and 202, an account without charge (206), a synthetic
// one (200) and one outside the assets (300), two cost centres and two
// locations; items seeded with their header and allocation rows; the item
// charge calculator replaced by a double that answers each month's rows as the
// test gives them.

#include "Ndireito.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaDPTransfPatObjCtb_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

// Texts compared in the tests print as texts.
inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace VexaTestTransf
{

inline const QString PREFIXO = QStringLiteral("Operação cancelada! Não foi possível efetuar a operação!\r\n");
inline const QString CANCELADO = QStringLiteral("Processo cancelado pelo usuário!");

// The item charge calculator's double: the rows of each month as the test
// gives them (their charge only); the months and values it was run for.
struct TTesteEncargoTransf
{
    static std::vector<VexaEncargoItem::TLinha> Mes(const VexaEncargoItem::TItem &item)
    {
        Meses << item.DataInicial.toString(QStringLiteral("yyyy-MM"));
        Valores << item.ValorPatrimonio.ToDouble();
        Acumulados << item.ValorEncargoAcum.ToDouble();
        std::vector<VexaEncargoItem::TLinha> linhas;
        for (double e : Linhas.value(item.DataInicial.month()))
            linhas.push_back({.Encargo = e});
        return linhas;
    }
    static inline QHash<int, QList<double>> Linhas;
    static inline QStringList Meses;
    static inline QList<double> Valores, Acumulados;
};

class TesteTransf : public VexaTest::TesteEsquema
{
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        nDMConexao().SetCodigoUsuario(1);
        using VexaTest::D;
        using VexaTest::Inserir;
        Inserir("EMPRESA", {{"CODIGOEMPRESA", 1}, {"NOMEEMPRESA", "Empresa"}});
        Inserir("ESTAB", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"APELIDOESTAB", "Matriz"}});
        Inserir("ESTAB", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 2}, {"APELIDOESTAB", "Filial"}});
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1},
                                  {"DATAINICIALEXERC", D(1, 1, 2026)},
                                  {"DATAFINALEXERC", D(31, 12, 2026)},
                                  {"UTILCENTROCUSTO", "1"},
                                  {"UTILLOCALFISICO", "1"}});
        Inserir("PLANOESPEC",
                {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "CONTAIMOB", "TIPOENCARGO",
                 "TAXAENCARGO", "LIMITEENCARGO"},
                {{1, 200, "1.2", "Imobilizado", 1, "1", 2, 0, 100},
                 {1, 201, "1.2.01", "Máquinas", 2, "1", 2, 10, 100},
                 {1, 202, "1.2.02", "Móveis", 2, "1", 2, 20, 100},
                 {1, 206, "1.2.06", "Terrenos", 2, "1", 1, 0, 0},
                 {1, 300, "3.01", "Despesas", 2, "0", 2, 0, 100}});
        Inserir("CENTROCUSTO",
                {"CODIGOEMPRESA", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO", "DESCRCENTROCUSTO", "TIPOCENTROCUSTO"},
                {{1, 30, "3", "Produção", 1}, {1, 31, "3.01", "Usinagem", 2}, {1, 32, "3.02", "Montagem", 2}});
        Inserir("LOCALFISICO",
                {"CODIGOEMPRESA", "CODIGOLOCALFISICO", "TIPOLOCALFISICO", "CLASSIFLOCALFISICO", "DESCRLOCALFISICO"},
                {{1, 6, 1, "1", "Galpão"}, {1, 7, 2, "1.01", "Usinagem"}, {1, 9, 2, "1.02", "Casa de Máquinas"}});
        TTesteEncargoTransf::Linhas.clear();
        TTesteEncargoTransf::Meses.clear();
        TTesteEncargoTransf::Valores.clear();
        TTesteEncargoTransf::Acumulados.clear();
    }
    void TearDown() override
    {
        nDMConexao().SetCodigoUsuario(0);
        TesteEsquema::TearDown();
    }

    struct TItem {
        qint64 Codigo = 1;
        QDate Data = VexaTest::D(10, 1, 2026);
        int Quantidade = 10;
        double Valor = 1000;
        double Acumulado = 0;
        qint64 Conta = 201;
        QVariant InicioCred = VexaTest::NuloData, FimCred = VexaTest::NuloData;
    };
    // An item with its header, one cost-centre row (31) and one location row (7) on its date.
    static void Item(const TItem &i)
    {
        VexaTest::TItemTeste(i.Codigo, {{"DATALCTOPAT", i.Data},
                                        {"QUANTIDADE", i.Quantidade},
                                        {"VALORPATRIMONIO", i.Valor},
                                        {"DESCRPATRIMONIO", "Estantes"}})
            .Alocacao(i.Codigo, {{"CODIGOESTAB", 1},
                                 {"CONTACTB", i.Conta},
                                 {"NUMEROITEM", i.Codigo},
                                 {"DATALCTOPAT", i.Data},
                                 {"CODIGOPESSOA", 55},
                                 {"NUMERONF", 1234},
                                 {"QUANTIDADE", i.Quantidade},
                                 {"VALORPATRIMONIO", i.Valor},
                                 {"PERCENTENCARGO", 10.0},
                                 {"VALORENCARGOACUM", i.Acumulado},
                                 {"BAIXADO", "0"},
                                 {"ORIGEMDADO", 2},
                                 {"DATAINICIALCRED", i.InicioCred},
                                 {"DATAFINALCRED", i.FimCred}});
        Alocar("PATRIMONIOOBJCCUSTO", i.Codigo, 31, i.Data, i.Quantidade, i.Valor);
        Alocar("PATRIMONIOOBJLFISICO", i.Codigo, 7, i.Data, i.Quantidade, i.Valor);
    }
    static void Alocar(const QString &tabela, qint64 item, qint64 codigo, const QDate &data, int quantidade,
                       double valor)
    {
        const QString coluna = tabela.endsWith(QLatin1String("CCUSTO")) ? QStringLiteral("CODIGOCENTROCUSTO")
                                                                        : QStringLiteral("CODIGOLOCALFISICO");
        VexaTest::Inserir(tabela, {{"CODIGOEMPRESA", 1},
                                   {"CODIGOPATRIMONIOOBJCTB", item},
                                   {coluna, codigo},
                                   {"DATALCTOPAT", data},
                                   {"QUANTIDADE", quantidade},
                                   {"VALORPATRIMONIO", valor}});
    }
    // A write-off row of item 1 (account 201, 10 units for 1,000.00, total kind
    // 2): its date, the units and value written off and, when given, the credit
    // end before it.
    static void BaixaDoItem(const QDate &data, int quantidade, double valor, const QVariant &fimCredAnterior = {})
    {
        VexaTest::TCampos campos{{"CODIGOEMPRESA", 1},  {"CODIGOESTAB", 1},       {"CODIGOPATRIMONIOOBJCTB", 1},
                                 {"CONTACTB", 201},     {"SEQ", 1},               {"TIPOBAIXA", 1},
                                 {"DATABAIXA", data},   {"QUANTIDADE", 10},       {"VALORPATRIMONIO", 1000},
                                 {"QUANTIDADEBAIXA", quantidade}, {"VALORBAIXA", valor}, {"BAIXA", 2}};
        if (fimCredAnterior.isValid())
            campos.append({QStringLiteral("DATAFINALCREDANT"), fimCredAnterior});
        VexaTest::Inserir(QStringLiteral("PATRIMONIOOBJBAIXA"), campos);
    }
    // What the refusals need: March 2026 calculated and a write-off of item 1
    // on 20/06/2026.
    static void ApuracaoDeMarcoEBaixaEmJunho()
    {
        using VexaTest::D;
        VexaTest::Inserir("PERIODOAPURADOPAT",
                          {{"CODIGOEMPRESA", 1}, {"DATAINICIAL", D(1, 3, 2026)}, {"DATAFINAL", D(31, 3, 2026)}});
        BaixaDoItem(D(20, 6, 2026), 1, 100);
    }
    // A user without the posting right held to the company's window, March to
    // December 2026, logged in until the test logs out; the refusal of a
    // transfer dated outside it.
    static void UsuarioDeMarcoADezembro()
    {
        VexaTest::Inserir("USUARIO", {"CODIGOUSUARIO", "NOMEUSUARIO", "ADMINISTRADOR", "ATIVO"}, {{77, "ana", "0", "1"}});
        VexaTest::Sql(QStringLiteral("update CFGEMPRESAPAT set DATAINICIALLCTOUSU = '2026-03-01', DATAFINALLCTOUSU = "
                                     "'2026-12-31' where CODIGOEMPRESA = 1"));
        Ndireito::LoginLocal(QStringLiteral("ana"));
    }
    static inline const QString FORA_DA_JANELA = QStringLiteral(
        "Data de transferência inválida pois este usuário é limitado no módulo Patrimônio.Período informado fora do "
        "período liberado para lançamentos do usuário (01/03/2026 a 31/12/2026).");
    // Every item and charge table, all columns, in key order.
    static QString Tabelas()
    {
        QString t;
        for (const char *sql :
             {"select * from PATRIMONIOOBJ order by CODIGOPATRIMONIOOBJ",
              "select * from PATRIMONIOOBJCTB order by CODIGOPATRIMONIOOBJCTB",
              "select * from PATRIMONIOOBJCCUSTO order by CODIGOPATRIMONIOOBJCTB, DATALCTOPAT, CODIGOCENTROCUSTO",
              "select * from PATRIMONIOOBJLFISICO order by CODIGOPATRIMONIOOBJCTB, DATALCTOPAT, CODIGOLOCALFISICO",
              "select * from PATRIMONIOOBJBAIXA order by CODIGOPATRIMONIOOBJCTB, SEQ",
              "select * from PATRIMONIOENCCTB order by CODIGOPATRIMONIOOBJCTB, DATAINICIAL",
              "select * from PATRIMONIOENCCCUSTO order by CODIGOPATRIMONIOOBJCTB, DATAINICIAL, CODIGOCENTROCUSTO",
              "select * from PATRIMONIOENCLFISICO order by CODIGOPATRIMONIOOBJCTB, DATAINICIAL, CODIGOLOCALFISICO"})
            t += QLatin1String(sql) + QLatin1Char('\n') + VexaTest::Linhas(QLatin1String(sql)) + QLatin1Char('\n');
        return t;
    }
    // Runs the class as another process drives it (its validation first),
    // with the item charge calculator's double.
    VexaTest::TErro Executar(const QString &classe, const QList<QPair<QString, QString>> &valores)
    {
        FDm = Nutilform::CriarDMNovo(classe);
        auto *dm = qobject_cast<TnDMPowerParam *>(FDm.get());
        if (auto *conta = qobject_cast<TVexaDPTransfPatObjCtb *>(dm))
            conta->SetCalculoEncargo(&TTesteEncargoTransf::Mes);
        dm->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
        for (const auto &[alias, valor] : valores)
            dm->Param(alias)->SetAsString(valor);
        return VexaTest::ErroDe([dm] { Nprocesso::ExecutarConduzido(*dm); });
    }
    QString Mensagens() const
    {
        return qobject_cast<TnDMPowerParam *>(FDm.get())->GetMsgTreeLista()->Texto().trimmed();
    }
    // The allocation split dialog, confirmed as proposed.
    void AceitarAlocacao(int vezes)
    {
        for (int i = 0; i < vezes; ++i)
            FRespostas.EsperarModal(QStringLiteral("TVexaDMTransfMult"), [](const TnPedidoModal &) { return 1; });
    }

    VexaTest::Respostas FRespostas;
    TnDMPtr FDm;
};

} // namespace VexaTestTransf
