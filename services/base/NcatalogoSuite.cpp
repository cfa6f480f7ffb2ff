// The tables of the stand-ins of the suite's other modules, with the columns the
// fixed-asset module uses.
#include "Ncatalogo.h"

using namespace Nesquema;
using namespace Ncatalogo;
using namespace Ncatalogo::Tipos;

namespace {

// Most tables lead with CODIGOEMPRESA; HISTORICOCTB, PESSOA, USUARIO, LCTODOCUMENTOFISCAL,
// CSTPISCOFINSENT and MODELOSPED are the ones that don't carry it.
void Suite(TCatalogo &c)
{
    Tab(c, "EMPRESA")
        .C("CODIGOEMPRESA", si, NN)
        .C("NOMEEMPRESA", vc(100), NN)
        .Pk({"CODIGOEMPRESA"});

    // ESTAB pairs an establishment code with its company's code, and the same two columns appear
    // again in LCTOCTB and LCTOBEM.
    Tab(c, "ESTAB")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOESTAB", si, NN)
        .C("NOMEESTAB", vc(100), NN)
        .C("APELIDOESTAB", vc(30), NN)
        .C("INSCRFEDERAL", vc(20))
        .C("USACONTABILIDADE", ch(1), NN, txt("1"))
        .C("ATIVO", ch(1), NN, txt("1"))
        .Pk({"CODIGOEMPRESA", "CODIGOESTAB"});

    // The CODIGOPADRAO here is the same column name that CONTAEXCLUIDA pairs with a CONTACTB.
    Tab(c, "CFGEMPRESACTB")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOPADRAO", si)
        .C("DATAINICIALLCTOUSU", dt)
        .C("DATAFINALLCTOUSU", dt)
        .Pk({"CODIGOEMPRESA"});

    // TPlanoServicos::NovoPlanoConta reads CONTACTB, CLASSIFCONTA, DESCRCONTA and TIPOCONTA from
    // this table for one CODIGOEMPRESA; a TIPOCONTA of 1 makes the account a synthetic entry that
    // other accounts can hang under by classification.
    Tab(c, "PLANOESPEC")
        .C("CODIGOEMPRESA", si, NN)
        .C("CONTACTB", bi, NN)
        .C("CLASSIFCONTA", vc(30), NN)
        .C("DESCRCONTA", vc(50), NN)
        .C("TIPOCONTA", si, NN)
        .C("CONTAIMOB", ch(1), NN, txt("0"))
        .C("TIPOENCARGO", si)
        .C("LIMITEENCARGO", dec(5, 2))
        .C("TAXAENCARGO", dec(5, 2))
        .C("CONTAGERENCIAL", ch(1), NN, txt("0"))
        .Pk({"CODIGOEMPRESA", "CONTACTB"})
        .Ix({"CODIGOEMPRESA", "CLASSIFCONTA"});

    // One loop gives both configuration tables the same definition: only the company code column,
    // followed by Mascaras with NUL.
    for (const char *nome : {"CFGPLANOESPEC", "CFGCENTROCUSTO"})
        Tab(c, nome).C("CODIGOEMPRESA", si, NN).Mascaras(NUL).Pk({"CODIGOEMPRESA"});

    Tab(c, "CONTAEXCLUIDA")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOPADRAO", si, NN)
        .C("CONTACTB", bi, NN)
        .Pk({"CODIGOEMPRESA", "CODIGOPADRAO", "CONTACTB"});

    // CENTROCUSTO has the same code, classification, description and type columns as PLANOESPEC,
    // so NovoPlanoCentroCusto can pass it through the same reader.
    Tab(c, "CENTROCUSTO")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOCENTROCUSTO", bi, NN)
        .C("CLASSIFCENTROCUSTO", vc(30), NN)
        .C("DESCRCENTROCUSTO", vc(50), NN)
        .C("TIPOCENTROCUSTO", si, NN)
        .Pk({"CODIGOEMPRESA", "CODIGOCENTROCUSTO"})
        .Ix({"CODIGOEMPRESA", "CLASSIFCENTROCUSTO"});

    Tab(c, "HISTORICOCTB")
        .C("CODIGOHISTCTB", si, NN)
        .C("DESCRHISTCTB", vc(100), NN)
        .C("ATIVO", ch(1), NN, txt("1"))
        .Pk({"CODIGOHISTCTB"});

    // CODIGOPESSOA is the column that LCTODOCUMENTOFISCAL carries to name a person.
    Tab(c, "PESSOA")
        .C("CODIGOPESSOA", in, NN)
        .C("NOMEPESSOA", vc(150), NN)
        .C("INSCRFEDERAL", vc(20))
        .Pk({"CODIGOPESSOA"});

    // The login name is unique: it identifies the user at sign-in.
    Tab(c, "USUARIO")
        .C("CODIGOUSUARIO", si, NN)
        .C("NOMEUSUARIO", vc(20), NN)
        .C("SENHAHASH", vc(128))
        .C("SENHASALT", vc(64))
        .C("ADMINISTRADOR", ch(1), NN, txt("0"))
        .C("ATIVO", ch(1), NN, txt("1"))
        .Pk({"CODIGOUSUARIO"})
        .Uq({"NOMEUSUARIO"});

    // CONTACTBDEB and CONTACTBCRED hold CONTACTB values of PLANOESPEC, and CODIGOHISTCTB holds a
    // code of HISTORICOCTB; CODIGOORIGEM, CHAVEORIGEM and SEQORIGEM carry the origin of the entry
    // as text and a sequence.
    Tab(c, "LCTOCTB")
        .C("CODIGOEMPRESA", si, NN)
        .C("CHAVELCTOCTB", bi, NN)
        .C("CODIGOESTAB", si, NN)
        .C("DATALCTOCTB", dt, NN)
        .C("TRANSCTB", bi)
        .C("TIPOLANCAMENTO", ch(2), NN, txt("LN"))
        .C("CONTACTBDEB", bi)
        .C("CONTACTBCRED", bi)
        .C("CODIGOHISTCTB", si)
        .C("COMPLHIST", vc(300))
        .C("VALORLCTOCTB", dec(15, 2), NN)
        .C("SITUACAOLCTO", si, NN, 1)
        .C("CODIGOORIGEM", vc(2))
        .C("CHAVEORIGEM", vc(30))
        .C("SEQORIGEM", in)
        .Pk({"CODIGOEMPRESA", "CHAVELCTOCTB"})
        .Ix({"CODIGOEMPRESA", "CODIGOESTAB", "DATALCTOCTB"});
    // Gerador is given GEN_CHAVELCTOCTB for LCTOCTB's CHAVELCTOCTB column; only
    // LCTODOCUMENTOFISCAL's key gets the same call below.
    Gerador(c, "GEN_CHAVELCTOCTB", "LCTOCTB", "CHAVELCTOCTB");

    // LCTOGER rows sit under an LCTOCTB entry: SEQLCTOGER numbers them within one CHAVELCTOCTB,
    // and each row names a CODIGOCENTROCUSTO and a value, with the company and key columns naming
    // LCTOCTB and Cascata.
    Tab(c, "LCTOGER")
        .C("CODIGOEMPRESA", si, NN)
        .C("CHAVELCTOCTB", bi, NN)
        .C("SEQLCTOGER", si, NN)
        .C("CODIGOCENTROCUSTO", bi, NN)
        .C("NATURLCTOCTB", si, NN)
        .C("VALORLCTOGER", dec(15, 2), NN)
        .C("SITUACAOLCTO", si, NN, 1)
        .Pk({"CODIGOEMPRESA", "CHAVELCTOCTB", "SEQLCTOGER"})
        .Fk({"CODIGOEMPRESA", "CHAVELCTOCTB"}, "LCTOCTB", {"CODIGOEMPRESA", "CHAVELCTOCTB"}, Cascata);

    // The document carries no CODIGOEMPRESA; LCTOFISENT and LCTOFISSAI reach it through
    // CODIGODOCUMENTOFISCAL.
    Tab(c, "LCTODOCUMENTOFISCAL")
        .C("CODIGODOCUMENTOFISCAL", bi, NN)
        .C("CODIGOPESSOA", in, NN)
        .C("NUMERONF", in, NN)
        .C("ESPECIENF", vc(8), NN)
        .C("SERIENF", vc(4))
        .C("SUBSERIENF", vc(2))
        .C("DATALCTO", dt, NN)
        .C("VALORCONTABIL", dec(18, 2), NN)
        .C("EMITENTENF", ch(1), NN, txt("T"))
        .C("CDMODELO", ch(2))
        .C("CHAVENFE", vc(44))
        .Pk({"CODIGODOCUMENTOFISCAL"})
        .Ix({"CODIGOPESSOA", "NUMERONF", "ESPECIENF"});
    Gerador(c, "GEN_CODIGODOCUMENTOFISCAL", "LCTODOCUMENTOFISCAL", "CODIGODOCUMENTOFISCAL");

    // LCTOFISENT matches LCTOFISSAI column for column and differs only in the name of its key.
    Tab(c, "LCTOFISENT")
        .C("CODIGOEMPRESA", si, NN)
        .C("CHAVELCTOFISENT", bi, NN)
        .C("DATALCTOFIS", dt, NN)
        .C("CODIGODOCUMENTOFISCAL", bi)
        .Pk({"CODIGOEMPRESA", "CHAVELCTOFISENT"});

    // Outgoing fiscal entries: what a write-off links to its asset.
    Tab(c, "LCTOFISSAI")
        .C("CODIGOEMPRESA", si, NN)
        .C("CHAVELCTOFISSAI", bi, NN)
        .C("DATALCTOFIS", dt, NN)
        .C("CODIGODOCUMENTOFISCAL", bi)
        .Pk({"CODIGOEMPRESA", "CHAVELCTOFISSAI"});

    // Product lines are numbered by SEQ under an LCTOFISENT key and name a PRODUTO of the same
    // company.
    Tab(c, "LCTOFISENTPRODUTO")
        .C("CODIGOEMPRESA", si, NN)
        .C("CHAVELCTOFISENT", bi, NN)
        .C("SEQ", si, NN)
        .C("CODIGOPRODUTO", bi, NN)
        .C("VALORUNITARIO", fl)
        .Pk({"CODIGOEMPRESA", "CHAVELCTOFISENT", "SEQ"});

    Tab(c, "PRODUTO")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOPRODUTO", bi, NN)
        .C("DESCRPRODUTO", vc(120), NN)
        .Pk({"CODIGOEMPRESA", "CODIGOPRODUTO"});

    Tab(c, "LCTOBEM")
        .C("CODIGOEMPRESA", si, NN)
        .C("CHAVELCTOBEM", bi, NN)
        .C("CODIGOESTAB", si, NN)
        .C("DESCRBEM", vc(300))
        .C("CODIGOPATRIMONIOOBJCTB", bi)
        .C("CODIGOBEM", bi)
        .Pk({"CODIGOEMPRESA", "CHAVELCTOBEM"})
        .Ix({"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB"});

    Tab(c, "CSTPISCOFINSENT")
        .C("CODIGOIMPOSTO", si, NN)
        .C("CODIGOCST", si, NN)
        .C("DESCRICAOCST", vc(200), NN)
        .Pk({"CODIGOIMPOSTO", "CODIGOCST"});

    Tab(c, "MODELOSPED")
        .C("CDMODELO", ch(2), NN)
        .C("DESCRMODELO", vc(100), NN)
        .Pk({"CDMODELO"});
}

} // namespace

VEXA_CATALOGO(Suite, Suite);
