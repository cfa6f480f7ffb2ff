/*
 * Stores a panel's parameter values per user and class in PARAMETROSALVO, with the class name and
 * each alias upper-cased on write, so Carregar returns the aliases upper-cased. Every call does
 * nothing, or returns an empty map, when there is no current connection or the current user code
 * is 0.
 */
#include "NparamSalvo.h"

#include "Ndireito.h"
#include "Nutildb.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"

namespace {

bool Disponivel()
{
    return nDMConexaoAtual() && Ndireito::UsuarioAtual().Codigo != 0;
}

void Excluir(const QString &nomeClasse)
{
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("DELETE FROM PARAMETROSALVO WHERE CODIGOUSUARIO = :USUARIO AND NOMECLASSE = :CLASSE"),
        {Ndireito::UsuarioAtual().Codigo, nomeClasse.toUpper()});
}

} // namespace

namespace NparamSalvo {

QMap<QString, QString> Carregar(const QString &nomeClasse)
{
    QMap<QString, QString> r;
    if (!Disponivel())
        return r;
    const TResultadoSQL t = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT ALIAS, VALOR FROM PARAMETROSALVO WHERE CODIGOUSUARIO = :USUARIO AND NOMECLASSE = :CLASSE"),
        {Ndireito::UsuarioAtual().Codigo, nomeClasse.toUpper()});
    for (const QVariantList &l : t.Linhas)
        r.insert(l.at(0).toString(), l.at(1).toString());
    return r;
}

void Salvar(const QString &nomeClasse, const QMap<QString, QString> &valores)
{
    if (!Disponivel())
        return;
    // The delete and every insert run under one TnTransacao, which is committed only after the
    // last insert; an empty map just clears the class's saved values.
    TnTransacao t;
    Excluir(nomeClasse);
    for (auto it = valores.constBegin(); it != valores.constEnd(); ++it)
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO PARAMETROSALVO (CODIGOUSUARIO, NOMECLASSE, ALIAS, VALOR) "
                                                  "VALUES (:USUARIO, :CLASSE, :ALIAS, :VALOR)"),
                                   {Ndireito::UsuarioAtual().Codigo, nomeClasse.toUpper(), it.key().toUpper(), it.value()});
    t.Commit();
}

void Limpar(const QString &nomeClasse)
{
    if (!Disponivel())
        return;
    TnTransacao t;
    Excluir(nomeClasse);
    t.Commit();
}

} // namespace NparamSalvo
