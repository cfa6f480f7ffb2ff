/*
 * Maintains USUARIO for administrators alone: creation, validation and DefinirSenha each call
 * ExigirAdministrador before anything else. Validation checks the 0/1 flags and refuses a name
 * already held by another user, ignoring case; DefinirSenha writes only the hash and salt
 * Nsenha::Guardar returns.
 */
#include "TCorvoDMUsuario.h"

#include "EnErro.h"
#include "EnField.h"
#include "Nutildb.h"
#include "Ndireito.h"
#include "Nsenha.h"
#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"

TCorvoDMUsuario::TCorvoDMUsuario(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("USUARIO"),
                       .Caption = QStringLiteral("Usuários"),
                       .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\90 Usuários"),
                                  .Caption = QStringLiteral("Usuários"),
                                  .Ordem = 10}}},
                      parent)
{
}

void TCorvoDMUsuario::ExigirAdministrador()
{
    if (!Ndireito::UsuarioAtual().Administrador)
        throw EnErro(QStringLiteral("Somente um administrador pode manter os usuários e seus direitos."));
}

void TCorvoDMUsuario::DataModuleCreate()
{
    // Checked before the base creation, so nothing of the module is built for a non-administrator.
    ExigirAdministrador();
    TnDMTabelaSuite::DataModuleCreate();
    // Both password columns are hidden from the form and excluded from imports, so neither is
    // shown nor filled by an import.
    for (const char *campo : {"SENHAHASH", "SENHASALT"}) {
        TnDefinicaoCampo &d = Definir(QLatin1String(campo));
        d.Visivel = false;
        d.NaoImportar = true;
    }
}

void TCorvoDMUsuario::ValidarDado()
{
    ExigirAdministrador();
    TnDMTabelaSuite::ValidarDado();
    const QVariantList simNao{QStringLiteral("0"), QStringLiteral("1")};
    ExigirUmDe(QStringLiteral("ADMINISTRADOR"), simNao, QStringLiteral("Administrador: informe 1 (sim) ou 0 (não)."));
    ExigirUmDe(QStringLiteral("ATIVO"), simNao, QStringLiteral("Ativo: informe 1 (sim) ou 0 (não)."));
    // Logins ignore letter case: "BOB" beside "bob" would lock one of them out.
    TnField *nome = nClientDataSet()->FieldByName(QStringLiteral("NOMEUSUARIO"));
    // Looks for another row with the same trimmed name, ignoring case; excluding the row's own
    // CODIGOUSUARIO lets an edited user keep its name. E.g. saving "bob" as user 3 while user 7 is
    // "BOB" raises EnField on NOMEUSUARIO.
    if (!Nutildb::ConsultarSQL(QStringLiteral("SELECT CODIGOUSUARIO FROM USUARIO WHERE UPPER(NOMEUSUARIO) = "
                                              "UPPER(:NOME) AND CODIGOUSUARIO <> :CODIGO"),
                               {nome->AsString().trimmed(), nClientDataSet()->FieldByName(QStringLiteral("CODIGOUSUARIO"))->AsLargeInt()})
             .Linhas.isEmpty())
        throw EnField(QStringLiteral("NOMEUSUARIO"),
                      QStringLiteral("Já existe um usuário com o nome %1 (maiúsculas e minúsculas não distinguem "
                                     "usuários).")
                          .arg(nome->AsString().trimmed()),
                      nome);
}

void TCorvoDMUsuario::DefinirSenha(const QString &senha)
{
    ExigirAdministrador();
    const Nsenha::TSenhaGuardada guardada = Nsenha::Guardar(senha);
    TnClientDataSet *ds = nClientDataSet();
    // Edit is called only when the row is neither editing nor inserting, so a new row keeps its
    // insert state; nothing is posted here.
    if (ds->State() != dsEdit && ds->State() != dsInsert)
        ds->Edit();
    ds->FieldByName(QStringLiteral("SENHAHASH"))->SetValue(guardada.Hash);
    ds->FieldByName(QStringLiteral("SENHASALT"))->SetValue(guardada.Salt);
}

VEXA_REGISTRAR_SUITE(TCorvoDMUsuario);
