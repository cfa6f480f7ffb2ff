#include "NesquemaDemoKit.h"

namespace NesquemaDemo
{
namespace
{

// An accountant who posts the month and prints the ledgers, with no password
// yet (the administrator gives one before the first login) and the rights to
// the runs of the month.
void UsuarioContadorDireitos(TnDMConexao &c)
{
    TInsercao(c, "USUARIO", {"CODIGOUSUARIO", "NOMEUSUARIO", "ADMINISTRADOR", "ATIVO"}).L({2, "contador", "0", "1"});
    TInsercao d(c, "USUARIODIREITO", {"CODIGOUSUARIO", "NOMEACAO"});
    for (const char *acao : {"actTVexaDPRecalculoEncargo", "actTVexaDPContabilizarBem", "actTVexaDPRazaoContaCtb"})
        d.L({2, acao});
}
VEXA_PASSO_DEMO(UsuarioContadorDireitos, 3600);

} // namespace
} // namespace NesquemaDemo
