#pragma once
// The last used values of each class's parameter panel, per user, kept in
// PARAMETROSALVO(CODIGOUSUARIO, NOMECLASSE, ALIAS, VALOR). Without a logged-in
// user or a connection nothing is kept.

#include <QMap>
#include <QString>

namespace NparamSalvo {

QMap<QString, QString> Carregar(const QString &nomeClasse);
// Replaces the user's values of the class.
void Salvar(const QString &nomeClasse, const QMap<QString, QString> &valores);
void Limpar(const QString &nomeClasse);

} // namespace NparamSalvo
