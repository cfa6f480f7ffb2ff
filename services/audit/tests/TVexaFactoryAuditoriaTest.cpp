// The auditors on one small company: a clean asset, a partly sold one that no
// auditor reports, and one asset (or account) with exactly one problem of each
// kind; then the further problems of each kind, one change of the clean asset each.

#include "Nutildb.h"
#include "TnTransacao.h"
#include "TVexaFactoryAuditoria.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace VexaTest;

// Each test starts from the schema that TesteEsquema prepares, with company 1 built in SetUp;
// company 2 never gets data, so every auditor must report nothing for it.
class Auditores : public TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Company 1 uses both cost centres and physical locations, so both allocation auditors
        // check it. The case "postagem por conta" switches TIPOCONTABILIZACAO from 2 to 1 and
        // expects no finding from AuditorContasPorBem.
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2026)}, {"DATAFINALEXERC", D(31, 12, 2026)},
                                  {"UTILCENTROCUSTO", "1"}, {"UTILLOCALFISICO", "1"}, {"TIPOCONTABILIZACAO", 2}});
        // Account 5 (TIPOCONTA 1) is the one the expectations call synthetic; 201 and 202 are
        // analytic, so an allocation to 202 differs from one to 201 only in lacking an accounting
        // table.
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"},
                {{1, 5, "1.2.3", "IMOBILIZADO", 1}, {1, 201, "1.2.3.01", "Máquinas", 2}, {1, 202, "1.2.3.02", "Móveis", 2},
                 {1, 301, "1.2.4.01", "Depreciação", 2}, {1, 501, "4.1.01", "Despesa", 2}});
        // Centre 1 and location 1 are the synthetic ones the expectations name; 21 and 7 are where
        // Bem allocates every asset.
        Inserir("CENTROCUSTO", {"CODIGOEMPRESA", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO", "DESCRCENTROCUSTO", "TIPOCENTROCUSTO"},
                {{1, 1, "1", "ADMINISTRAÇÃO", 1}, {1, 21, "1.01", "Usinagem", 2}});
        Inserir("LOCALFISICO", {"CODIGOEMPRESA", "CODIGOLOCALFISICO", "TIPOLOCALFISICO", "CLASSIFLOCALFISICO", "DESCRLOCALFISICO"},
                {{1, 1, 1, "1", "MATRIZ"}, {1, 7, 2, "1.01", "Usinagem"}});
        // Only account 201 gets an accounting table. It has four templates, each pair moving
        // between 501 and 301: two for the fiscal book (LF) using VlrEnc and two for the corporate
        // book (LS) using VlrEncSoc.
        Inserir("PATTABELACTB", {"CODIGOEMPRESA", "CONTACTB", "DESCRISAO"}, {{1, 201, "Máquinas"}});
        Inserir("PATTABELACTBLCTO", {"CODIGOEMPRESA", "CONTACTB", "SEQ", "TIPOLANCAMENTO", "NATUREZA", "CONTACTBLCTO",
                                     "CODIGOHISTCTB", "COMPLHISTCTB", "REGRAVALORLCTOCTB"},
                {{1, 201, 1, "LF", 1, 501, 1, "[COMPET]", "VlrEnc"}, {1, 201, 2, "LF", -1, 301, 1, "[COMPET]", "VlrEnc"},
                 {1, 201, 3, "LS", 1, 501, 1, "[COMPET]", "VlrEncSoc"}, {1, 201, 4, "LS", -1, 301, 1, "[COMPET]", "VlrEncSoc"}});
        // The purchase document that asset 2's credit rule links to; it is the only document, so
        // any other code is a link to a document that does not exist.
        Inserir("LCTODOCUMENTOFISCAL", {{"CODIGODOCUMENTOFISCAL", 1}, {"CODIGOPESSOA", 1}, {"NUMERONF", 10}, {"ESPECIENF", "NFE"},
                                        {"DATALCTO", D(10, 3, 2025)}, {"VALORCONTABIL", 2000.0}});

        // Asset 1 is the one that each case of OutrosProblemasDeCadaTipo changes; unchanged, it
        // gives no auditor anything to report.
        Bem(1, 1);                            // clean
        // Two units worth 2000; the sale below removes one unit worth 1000, so the asset stays in
        // use and must still give no finding.
        Bem(2, 2, 2000, 2);                   // partly sold, with a credit and its purchase
        Inserir("PATBAIXABEMCONTACONTABIL", {{"CODIGOBAIXABEMCONTACONTABIL", 1}, {"CODIGOBEMCONTACONTABIL", 2},
                                             {"DATABAIXA", D(20, 10, 2025)}, {"QUANTIDADE", 1.0}, {"VALOR", 1000.0},
                                             {"TIPOBAIXA", 3}, {"SUMARIABAIXA", "Venda"}, {"CODIGOCONTROLEBAIXA", 1}});
        // A credit rule whose purchase document is linked on the next line, so
        // AuditorDocumentosFiscaisCompra has nothing to report for asset 2; asset 7 gets a rule
        // without one.
        Inserir("PATCFGDACON", {{"CODIGOBEM", 2}, {"SEQ", 1}, {"TIPODACONCREDITO", 2}});
        Inserir("PATBEMDOCUMENTOFISCAL", {{"CODIGOBEM", 2}, {"CODIGODOCUMENTOFISCAL", 1}, {"TIPODOCUMENTO", 0}});
        // A written-off asset is not audited, however wrong its data.
        Bem(9, 9);
        // Situation 2 takes asset 9 out of the audit. The next line gives it a synthetic centre
        // and location and the table-less account 202, each of which would be a finding on an
        // asset in use.
        Sql("update PATBEM set SITUACAO = 2 where CODIGOBEM = 9");
        Sql("update PATBEMCONTACONTABIL set CODIGOCENTROCUSTO = 1, CODIGOLOCALFISICO = 1, CONTACTB = 202 where CODIGOBEM = 9");
    }

    // An asset (code = number) acquired on 10/03/2025 with its fiscal and corporate
    // books from then and one allocation of its whole value to account 201.
    static void Bem(qint64 codigo, qint64 numero, double valor = 1000, double quantidade = 1)
    {
        // Book codes are codigo * 10 + 1 (fiscal) and codigo * 10 + 2 (corporate), so 11 and 12
        // are asset 1's books and 62 is asset 6's corporate book. Only the corporate book has a
        // corporate value and a useful life; both books start with no accumulated charge and debit
        // account 501.
        TBemTeste(codigo, {{"NUMEROBEM", numero}, {"ADICAO", 0}, {"DATAAQUISICAO", D(10, 3, 2025)},
                           {"DATAINCORPORACAO", D(10, 3, 2025)}, {"QUANTIDADE", quantidade}, {"VALOR", valor},
                           {"DESCRISAO", "Bem"}, {"SITUACAO", 0}})
            .Livros({"CODIGOCFGBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO", "VALORSOCIETARIO", "VALORRESIDUAL",
                     "PERCENTUALENCARGO", "VIDAUTIL", "ENCARGOACUMULADO", "CONTACTBENCARGO"},
                    {{codigo * 10 + 1, 1, 1, NuloReal, 0.0, 10.0, NuloInteiro, 0.0, 501},
                     {codigo * 10 + 2, 2, 1, valor, 0.0, 10.0, 120, 0.0, 501}})
            .Alocacao(codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"CODIGOCENTROCUSTO", 21},
                               {"CODIGOLOCALFISICO", 7}, {"QUANTIDADE", quantidade}, {"VALOR", valor},
                               {"VALORSOCIETARIO", valor}});
    }

    // The findings as lines "register | description | keys".
    static std::string Achados(const TAuditorPtr &auditor)
    {
        // One line per finding, in the order GetItensAuditoria returns them; joining an empty list
        // yields "", which is what a clean run compares against.
        QStringList l;
        for (const TItemAuditoriaPtr &i : auditor->GetItensAuditoria()) {
            QStringList chaves;
            // QVariantMap iterates in ascending key order, so the keys always read CodigoEmpresa
            // before ContaCtb, whatever order the auditor inserted them in.
            const QVariantMap c = i->GetChavesValores();
            for (auto it = c.cbegin(); it != c.cend(); ++it)
                chaves << it.key() + "=" + Texto(it.value());
            l << i->GetDataModule() + " | " + i->GetDescricao() + " | " + chaves.join(';');
        }
        return l.join('\n').toStdString();
    }

    using TFabrica = TAuditorPtr (*)(int);
    // One case of the second test: a label for failure output, the auditor factory, the change
    // that brings in the problem, and the exact expected findings (empty when the change must not
    // be reported).
    struct TCaso {
        const char *Nome;
        TFabrica Auditor;
        std::function<void()> Problema;
        const char *Esperado;
    };
};

// Assets 3 to 8 each get a single fault aimed at one auditor; since all are present at once, each
// auditor must report only its own asset.
TEST_F(Auditores, CadaUmAchaSoOProblemaDoSeuTipo)
{
    Bem(3, 3);
    Sql("update PATBEMCONTACONTABIL set CODIGOCENTROCUSTO = 1 where CODIGOBEM = 3");
    Bem(4, 4);
    Sql("update PATBEMCONTACONTABIL set CODIGOLOCALFISICO = 99 where CODIGOBEM = 4");
    Bem(5, 5);
    // The acquisition moves to 2019 while both books start on 10/03/2025 with no accumulated
    // charge, so the missing opening balance is reported once per book: two findings.
    Sql("update PATBEM set DATAAQUISICAO = :D where CODIGOBEM = 5", {D(15, 3, 2019)});
    Bem(6, 6);
    // Configuration 62 is asset 6's corporate book; its charge debit account becomes the synthetic
    // account 5.
    Sql("update PATCFGBEM set CONTACTBENCARGO = 5 where CODIGOCFGBEM = 62");
    Bem(7, 7);
    Inserir("PATCFGDACON", {{"CODIGOBEM", 7}, {"SEQ", 1}, {"TIPODACONCREDITO", 5}});
    Bem(8, 8);
    // Account 202 has no accounting table; the single expected finding shows that the written-off
    // asset 9's allocation to 202 adds nothing.
    Sql("update PATBEMCONTACONTABIL set CONTACTB = 202 where CODIGOBEM = 8");

    // Each tuple holds a factory, the auditor's title and its exact findings, several joined by
    // newlines in the order the auditor returns them.
    const std::vector<std::tuple<TFabrica, const char *, const char *>> casos{
        {&TVexaFactoryAuditoria::AuditorValoresAlocadosCentroCusto, "Verificar Alocação Por Centro de Custo",
         "TVexaDMPATBEM | Bem 3/0 - Centro de custo 1 é sintético. | CodigoBem=3"},
        {&TVexaFactoryAuditoria::AuditorValoresAlocadosLocalFisico, "Verificar Alocação Por Local Físico",
         "TVexaDMPATBEM | Bem 4/0 - Local físico 99 inexistente. | CodigoBem=4"},
        {&TVexaFactoryAuditoria::AuditorSaldoAnterior, "Verificar Saldos Anteriores",
         "TVexaDMPATBEM | Bem 5/0 - livro fiscal: a depreciação começa em 10/03/2025, depois da aquisição em 15/03/2019, "
         "sem saldo anterior. | CodigoBem=5\n"
         "TVexaDMPATBEM | Bem 5/0 - livro societário: a depreciação começa em 10/03/2025, depois da aquisição em "
         "15/03/2019, sem saldo anterior. | CodigoBem=5"},
        {&TVexaFactoryAuditoria::AuditorContasPorBem, "Verificar Contas Contábeis débito Encargo no Bem",
         "TVexaDMPATBEM | Bem 6/0 - livro societário: conta contábil de débito do encargo 5 é sintética. | CodigoBem=6"},
        {&TVexaFactoryAuditoria::AuditorDocumentosFiscaisCompra, "Documentos Fiscais Compra",
         "TVexaDMPATBEM | Bem 7/0 - crédito de PIS/COFINS sem documento fiscal de compra. | CodigoBem=7"},
        {&TVexaFactoryAuditoria::AuditorContasContabeisEncargo, "Verificar Contas Contábeis dos Lançamentos",
         "TVexaDMPATTABELACTB | Conta 202 - sem tabela contábil. | CodigoEmpresa=1;ContaCtb=202"},
    };
    for (const auto &[fabrica, titulo, esperado] : casos) {
        const TAuditorPtr auditor = fabrica(1);
        // Titles hold accented characters, so the literal is decoded as UTF-8 before the
        // comparison.
        EXPECT_EQ(auditor->GetTitulo(), QString::fromUtf8(titulo));
        EXPECT_EQ(Achados(auditor), esperado) << titulo;
        // Another company has nothing to report.
        EXPECT_EQ(Achados(fabrica(2)), "") << titulo;
    }
}

TEST_F(Auditores, OutrosProblemasDeCadaTipo)
{
    // Each case starts from the SetUp data, with asset 1 clean, and makes one change; the expected
    // texts show the messages' number format, such as 999,99 and 1.000,00.
    const TCaso casos[] = {
        {"sem centro de custo", &TVexaFactoryAuditoria::AuditorValoresAlocadosCentroCusto,
         [] { Sql("update PATBEMCONTACONTABIL set CODIGOCENTROCUSTO = NULL where CODIGOBEM = 1"); },
         "TVexaDMPATBEM | Bem 1/0 - alocação sem centro de custo. | CodigoBem=1"},
        {"valor alocado", &TVexaFactoryAuditoria::AuditorValoresAlocadosCentroCusto,
         [] { Sql("update PATBEMCONTACONTABIL set VALOR = 999.99 where CODIGOBEM = 1"); },
         "TVexaDMPATBEM | Bem 1/0 - valor alocado 999,99 difere do valor do bem 1.000,00. | CodigoBem=1"},
        {"alocação encerrada", &TVexaFactoryAuditoria::AuditorValoresAlocadosLocalFisico,
         [] { Sql("update PATBEMCONTACONTABIL set DATAFINAL = :D where CODIGOBEM = 1", {D(31, 12, 2025)}); },
         "TVexaDMPATBEM | Bem 1/0 - sem alocação vigente. | CodigoBem=1"},
        {"local sintético", &TVexaFactoryAuditoria::AuditorValoresAlocadosLocalFisico,
         [] { Sql("update PATBEMCONTACONTABIL set CODIGOLOCALFISICO = 1 where CODIGOBEM = 1"); },
         "TVexaDMPATBEM | Bem 1/0 - Local físico 1 é sintético. | CodigoBem=1"},
        {"saldo maior que o valor", &TVexaFactoryAuditoria::AuditorSaldoAnterior,
         [] { Sql("update PATCFGBEM set ENCARGOACUMULADO = 1000.01 where CODIGOCFGBEM = 11"); },
         "TVexaDMPATBEM | Bem 1/0 - livro fiscal: saldo anterior 1.000,01 maior que o valor a depreciar 1.000,00. | CodigoBem=1"},
        {"saldo gravado diferente", &TVexaFactoryAuditoria::AuditorSaldoAnterior,
         [] {
             // Corporate book 12 now claims an opening balance of 300, while the charge written
             // below, dated the day before the book starts, holds 250, so the auditor reports
             // 250,00 against 300,00.
             Sql("update PATCFGBEM set ENCARGOACUMULADO = 300 where CODIGOCFGBEM = 12");
             TBemTeste::Gravado(1).Encargo(1, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"DATAINICIAL", D(9, 3, 2025)},
                                               {"DATAFINAL", D(9, 3, 2025)}, {"VALOR", 250.0}, {"TIPOENCARGO", 6},
                                               {"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", 1}});
         },
         "TVexaDMPATBEM | Bem 1/0 - livro societário: saldo anterior nos encargos 250,00 difere do informado 300,00; "
         "recalcule os encargos. | CodigoBem=1"},
        {"saldo de uma configuração posterior", &TVexaFactoryAuditoria::AuditorSaldoAnterior,
         [] {
             // Only a book's first configuration carries an opening balance.
             TBemTeste::Gravado(1).Livro(13, {{"TIPODEPRECIACAO", 1}, {"DATAINICIAL", D(1, 1, 2026)},
                                              {"PERCENTUALENCARGO", 20.0}, {"ENCARGOACUMULADO", 0.0}});
         },
         ""},
        {"conta inexistente", &TVexaFactoryAuditoria::AuditorContasPorBem,
         [] { Sql("update PATCFGBEM set CONTACTBENCARGO = NULL where CODIGOCFGBEM = 11"); },
         "TVexaDMPATBEM | Bem 1/0 - livro fiscal: sem conta contábil de débito do encargo. | CodigoBem=1"},
        {"postagem por conta", &TVexaFactoryAuditoria::AuditorContasPorBem,
         [] {
             // The same missing debit account as in "conta inexistente"; with TIPOCONTABILIZACAO
             // set to 1 on the next line, the check per item does not apply and nothing is
             // reported.
             Sql("update PATCFGBEM set CONTACTBENCARGO = NULL where CODIGOCFGBEM = 11");
             Sql("update CFGEMPRESAPAT set TIPOCONTABILIZACAO = 1");
         },
         ""},
        {"documento apagado", &TVexaFactoryAuditoria::AuditorDocumentosFiscaisCompra,
         [] { Inserir("PATBEMDOCUMENTOFISCAL", {{"CODIGOBEM", 1}, {"CODIGODOCUMENTOFISCAL", 77}, {"TIPODOCUMENTO", 1}}); },
         "TVexaDMPATBEM | Bem 1/0 - documento fiscal 77 inexistente. | CodigoBem=1"},
        {"modelos", &TVexaFactoryAuditoria::AuditorContasContabeisEncargo,
         [] {
             // Template 1 now posts to the synthetic account 5 and template 2 to account 999,
             // which is not in the chart. The rule 'VlrEnc +' is 8 characters long, so its error
             // is at position 9, just past its end.
             Sql("update PATTABELACTBLCTO set CONTACTBLCTO = 5 where SEQ = 1");
             Sql("update PATTABELACTBLCTO set CONTACTBLCTO = 999 where SEQ = 2");
             // The same wrong rule twice: a finding for each template.
             Sql("update PATTABELACTBLCTO set REGRAVALORLCTOCTB = 'VlrEnc +' where SEQ in (3, 4)");
         },
         "TVexaDMPATTABELACTB | Conta 201 - lançamento 001: conta contábil 5 é sintética. | CodigoEmpresa=1;ContaCtb=201\n"
         "TVexaDMPATTABELACTB | Conta 201 - lançamento 002: conta contábil 999 inexistente. | CodigoEmpresa=1;ContaCtb=201\n"
         "TVexaDMPATTABELACTB | Conta 201 - lançamento 003: Erro na regra 'VlrEnc +', posição 9: a regra termina onde se esperava um valor. | "
         "CodigoEmpresa=1;ContaCtb=201\n"
         "TVexaDMPATTABELACTB | Conta 201 - lançamento 004: Erro na regra 'VlrEnc +', posição 9: a regra termina onde se esperava um valor. | "
         "CodigoEmpresa=1;ContaCtb=201"},
        {"variável de outro livro", &TVexaFactoryAuditoria::AuditorContasContabeisEncargo,
         [] { Sql("update PATTABELACTBLCTO set REGRAVALORLCTOCTB = 'VlrEncSoc' where SEQ = 1"); },
         "TVexaDMPATTABELACTB | Conta 201 - lançamento 001: A regra 'VlrEncSoc' usa a variável VlrEncSoc, que não "
         "pertence ao livro do lançamento LF. | CodigoEmpresa=1;ContaCtb=201"},
    };
    for (const TCaso &c : casos) {
        // Each case's change is undone before the next.
        TnTransacao transacao;
        // The auditor is created and queried after the change, since each call reads the findings
        // from the database again.
        c.Problema();
        EXPECT_EQ(Achados(c.Auditor(1)), c.Esperado) << c.Nome;
    }
}

} // namespace
