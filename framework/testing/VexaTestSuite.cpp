// For the framework's own tests: the tables of the suite that the framework
// reads (companies and establishments of the selection, users of the sign-in,
// people of the person fields), with only the columns it reads. The module's
// tests have the suite's real ones (services/base).
#include "Ncatalogo.h"

namespace {

void Suite(Nesquema::TCatalogo &c)
{
    using namespace Ncatalogo::Tipos;
    Ncatalogo::Tab(c, "EMPRESA").C("CODIGOEMPRESA", si, NN).C("NOMEEMPRESA", vc(100), NN).Pk({"CODIGOEMPRESA"});
    Ncatalogo::Tab(c, "ESTAB")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOESTAB", si, NN)
        .C("NOMEESTAB", vc(100), NN)
        .C("APELIDOESTAB", vc(30), NN)
        .C("INSCRFEDERAL", vc(20))
        .C("ATIVO", ch(1), NN, txt("1"))
        .Pk({"CODIGOEMPRESA", "CODIGOESTAB"});
    Ncatalogo::Tab(c, "USUARIO")
        .C("CODIGOUSUARIO", si, NN)
        .C("NOMEUSUARIO", vc(20), NN)
        .C("SENHAHASH", vc(128))
        .C("SENHASALT", vc(64))
        .C("ADMINISTRADOR", ch(1), NN, txt("0"))
        .C("ATIVO", ch(1), NN, txt("1"))
        .Pk({"CODIGOUSUARIO"});
    Ncatalogo::Tab(c, "PESSOA")
        .C("CODIGOPESSOA", in, NN)
        .C("NOMEPESSOA", vc(150), NN)
        .C("INSCRFEDERAL", vc(20))
        .Pk({"CODIGOPESSOA"});
}

} // namespace

VEXA_CATALOGO(TesteSuite, Suite);
