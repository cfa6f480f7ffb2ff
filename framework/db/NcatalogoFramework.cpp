// The framework's own tables.
#include "Ncatalogo.h"

using namespace Nesquema;
using namespace Ncatalogo;
using namespace Ncatalogo::Tipos;

namespace {

void Framework(TCatalogo &c)
{
    // A generator with a limit (the codes kept in smallint columns) refuses to pass it,
    // as a PostgreSQL sequence with MAXVALUE does.
    Tab(c, "GERADOR")
        .C("NOME", vc(63), NN)
        .C("VALOR", bi, NN, 0)
        .C("VALORMAXIMO", bi)
        .Pk({"NOME"})
        .Ck("VALORMAXIMO IS NULL OR VALOR <= VALORMAXIMO")
        .SomenteSQLite();

    Tab(c, "USUARIODIREITO")
        .C("CODIGOUSUARIO", si, NN)
        .C("NOMEACAO", vc(100), NN)
        .Pk({"CODIGOUSUARIO", "NOMEACAO"});

    // The last values each user gave to the parameters of each process.
    Tab(c, "PARAMETROSALVO")
        .C("CODIGOUSUARIO", si, NN)
        .C("NOMECLASSE", vc(100), NN)
        .C("ALIAS", vc(60), NN)
        .C("VALOR", vc(4000))
        .Pk({"CODIGOUSUARIO", "NOMECLASSE", "ALIAS"});

    // Each user's layout of the banded grids, per process class and view: the
    // columns in the order placed, shown or not, and their widths (0: automatic).
    Tab(c, "CFGGRIDUSUARIO")
        .C("CODIGOUSUARIO", si, NN)
        .C("NOMECLASSE", vc(100), NN)
        .C("NOMEVIEW", vc(100), NN)
        .C("CAMPO", vc(60), NN)
        .C("POSICAO", in, NN)
        .C("VISIVEL", ch(1), NN)
        .C("LARGURA", in)
        .Pk({"CODIGOUSUARIO", "NOMECLASSE", "NOMEVIEW", "CAMPO"});

    // The scheduled-job registry: the processes the job scheduler may run, one row
    // per class. The standard registrations of each module are written after every
    // conversion of the database; ATIVO is the administrator's choice and is kept.
    Tab(c, "JOBCADASTRO")
        .C("NOMECLASSE", vc(100), NN)
        .C("DESCRJOB", vc(100), NN)
        .C("MODULO", vc(20), NN)
        .C("ATIVO", ch(1), NN, txt("1"))
        .C("DATAHORAATUALIZACAO", ts, NN)
        .Pk({"NOMECLASSE"});

    // The custom queries users saved: each a definition (tables of registered
    // modules, columns, filters) run as a menu action of its action type.
    Tab(c, "CONSULTAPERSONALIZADA")
        .C("CODIGOCONSULTA", bi, NN)
        .C("NOME", vc(100), NN)
        .C("TIPOACTION", si, NN)
        .C("DEFINICAO", Nesquema::TTipo{Nesquema::TTipoLogico::Memo}, NN)
        .C("CODIGOUSUARIO", si)
        .C("DATAHORAUSUARIO", ts, NN)
        .Pk({"CODIGOCONSULTA"});

    // One row per schema version applied to the database.
    Tab(c, "VERSAOESQUEMA")
        .C("VERSAO", in, NN)
        .C("DATAHORAATUALIZACAO", ts, NN)
        .Pk({"VERSAO"});
}

} // namespace

VEXA_CATALOGO(Framework, Framework);
