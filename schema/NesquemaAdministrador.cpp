/*
 * Creates the first administrator. ExisteUsuario counts the rows of USUARIO so a caller can tell
 * whether the table is empty. CriarAdministrador checks the name, hashes the given password, and
 * inserts one active administrator with the next free code, all inside one transaction.
 */
#include "NesquemaAdministrador.h"

#include "EnErro.h"
#include "Nsenha.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"

namespace NesquemaAdministrador {

QString NomeAdministrador()
{
    return QStringLiteral("admin");
}

bool ExisteUsuario(TnDMConexao &conexao)
{
    const TResultadoSQL r = SqlExecucao::TComando(conexao, QStringLiteral("SELECT COUNT(*) FROM USUARIO")).Consultar({});
    // COUNT(*) returns exactly one row, so the first cell is read directly.
    return r.Linhas.at(0).at(0).toLongLong() > 0;
}

qint64 CriarAdministrador(TnDMConexao &conexao, const QString &nome, const QString &senha)
{
    // Only the name is checked here. A blank or whitespace-only name is refused before any hashing
    // or transaction.
    if (nome.trimmed().isEmpty())
        throw EnErro(QStringLiteral("Informe o nome do usuário administrador."));
    const Nsenha::TSenhaGuardada guardada = Nsenha::Guardar(senha);
    TnTransacao transacao(&conexao);
    // The next code is the greatest existing code plus one, so an empty table gives 0 + 1 = 1.
    const qint64 codigo =
        SqlExecucao::TComando(conexao, QStringLiteral("SELECT COALESCE(MAX(CODIGOUSUARIO), 0) + 1 FROM USUARIO"))
            .Consultar({})
            .Linhas.at(0)
            .at(0)
            .toLongLong();
    // The trimmed name is stored with ADMINISTRADOR and ATIVO both '1'. Only the hash and salt of
    // the password are written.
    SqlExecucao::TComando(conexao,
                          QStringLiteral("INSERT INTO USUARIO (CODIGOUSUARIO, NOMEUSUARIO, SENHAHASH, SENHASALT, "
                                         "ADMINISTRADOR, ATIVO) VALUES (:CODIGO, :NOME, :HASH, :SALT, '1', '1')"))
        .Executar({codigo, nome.trimmed(), guardada.Hash, guardada.Salt});
    // Commit comes last, so an exception from either statement never reaches it.
    transacao.Commit();
    return codigo;
}

} // namespace NesquemaAdministrador
