#pragma once
// The users of the suite, kept by an administrator. A password is kept only as
// its salted hash, set with DefinirSenha; the hash columns are not shown.

#include "TnDMTabelaSuite.h"

class TCorvoDMUsuario : public TnDMTabelaSuite
{
public:
    explicit TCorvoDMUsuario(QObject *parent = nullptr);
    // Raises EnErro unless the logged-in user is an administrator.
    void DataModuleCreate() override;
    void ValidarDado() override;
    // Gives the current row a new password (the row is put in edit when it is
    // not); the row is written when it is posted.
    void DefinirSenha(const QString &senha);

    // Raises EnErro unless the logged-in user is an administrator.
    static void ExigirAdministrador();
};
