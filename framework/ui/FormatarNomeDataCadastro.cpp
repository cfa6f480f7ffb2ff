/*
 * Looks the user's name up in USUARIO by code with Nutildb::ConsultarSQL and formats the date as
 * dd/MM/yyyy hh:mm. When the form is a TnFormModelo, the text goes into its TextoCadastro and
 * Mudou is emitted.
 */
#include "FormatarNomeDataCadastro.h"

#include "Nutildb.h"
#include "TnField.h"
#include "TnFormModelo.h"

#include <QDateTime>

QString FormatarNomeDataCadastro(TnField *usuario, TnField *dataHora, QObject *form)
{
    QString texto;
    if (usuario && dataHora && !usuario->IsNull() && !dataHora->IsNull()) {
        const qint64 codigo = usuario->AsLargeInt();
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("SELECT NOMEUSUARIO FROM USUARIO WHERE CODIGOUSUARIO = :CODIGOUSUARIO"), {codigo});
        const QString nome = r.Linhas.isEmpty() ? QString::number(codigo) : r.Linhas.first().value(0).toString();
        texto = QStringLiteral("Cadastrado por %1 em %2")
                    .arg(nome, dataHora->AsDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    }
    // This runs when the text is empty too, so a model's earlier caption is replaced.
    if (auto *m = qobject_cast<TnFormModelo *>(form)) {
        m->TextoCadastro = texto;
        Q_EMIT m->Mudou();
    }
    return texto;
}
