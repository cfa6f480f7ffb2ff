// The posting service's template copy between two tables of a company.

#include "Nutildb.h"
#include "TVexaFactoryContabilizacao.h"
#include "TVexaServicoContabilizacao.h"
#include "TnTransacao.h"
#include "VexaTestEsquema.h"

#include <gtest/gtest.h>

namespace {

class DuplicarLancamentos : public VexaTest::TesteEsquema {
protected:
    // Creates table conta with "LF" templates on account 501 and complement "[COMPET]", one per
    // (sequence, rule) pair.
    static void Tabela(qint64 conta, std::initializer_list<std::pair<int, const char *>> modelos)
    {
        Nutildb::ExecutarSQLDireto("insert into PATTABELACTB (CODIGOEMPRESA, CONTACTB, DESCRISAO) values (1, :C, 'T')",
                                   {conta});
        for (const auto &[seq, regra] : modelos)
            Nutildb::ExecutarSQLDireto(
                "insert into PATTABELACTBLCTO (CODIGOEMPRESA, CONTACTB, SEQ, TIPOLANCAMENTO, NATUREZA, CONTACTBLCTO, "
                "CODIGOHISTCTB, COMPLHISTCTB, REGRAVALORLCTOCTB) values (1, :C, :S, 'LF', 1, 501, 1, '[COMPET]', :R)",
                {conta, seq, QString::fromUtf8(regra)});
    }
    // Lists the table's templates as "seq:rule:complement", in sequence order and joined by
    // commas.
    static QString Modelos(qint64 conta)
    {
        QStringList l;
        for (const QVariantList &r : Nutildb::ConsultarSQL("select SEQ, REGRAVALORLCTOCTB, COMPLHISTCTB from "
                                                           "PATTABELACTBLCTO where CODIGOEMPRESA = 1 and CONTACTB = :C "
                                                           "order by SEQ",
                                                           {conta})
                                         .Linhas)
            l << r.at(0).toString() + ":" + r.at(1).toString() + ":" + r.at(2).toString();
        return l.join(',');
    }
};

TEST_F(DuplicarLancamentos, SubstituiOsModelosDoDestinoNaTransacaoDoChamador)
{
    Tabela(201, {{1, "VlrEnc"}, {2, "VlrBem"}});
    Tabela(202, {{1, "VlrVenda"}, {5, "VlrPerda"}});
    auto servico = TVexaFactoryContabilizacao::NovoServicoContabilizacao();
    {
        TnTransacao t;
        // Inside the caller's transaction the copy replaces the destination's templates: sequence
        // 5 is gone and the rules are 201's.
        servico->DuplicarLancamentosTabela(1, 201, 202);
        EXPECT_EQ(Modelos(202), "1:VlrEnc:[COMPET],2:VlrBem:[COMPET]");
        // rolled back with the caller
    }
    EXPECT_EQ(Modelos(202), "1:VlrVenda:[COMPET],5:VlrPerda:[COMPET]");
    // With no caller transaction the copy stays.
    servico->DuplicarLancamentosTabela(1, 201, 202);
    EXPECT_EQ(Modelos(202), "1:VlrEnc:[COMPET],2:VlrBem:[COMPET]");
    // The source table is left as it was.
    EXPECT_EQ(Modelos(201), "1:VlrEnc:[COMPET],2:VlrBem:[COMPET]");
    // Copying a table onto itself leaves its templates unchanged.
    servico->DuplicarLancamentosTabela(1, 201, 201);
    EXPECT_EQ(Modelos(201), "1:VlrEnc:[COMPET],2:VlrBem:[COMPET]");
}

} // namespace
