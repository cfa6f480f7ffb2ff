// The asset services' operations on the register's windows.

#include "TVexaServicos.h"

#include "EnErro.h"
#include "Ndireito.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"

void TVexaServicos::AbrirDMPatBemParaCodigo(qint64 codigoBem)
{
    const QString classe = QStringLiteral("TVexaDMPatBem");
    if (!Nutilform::ClasseRegistrada(classe))
        throw EnErro(QStringLiteral("Classe não registrada: %1").arg(classe));
    if (!Ndireito::PodeAbrirClasse(classe))
        throw EnErro(QStringLiteral("O usuário %1 não tem direito de acesso a \"%2\".")
                         .arg(Ndireito::UsuarioAtual().Nome, classe));
    auto *dm = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(classe));
    if (!dm)
        throw EnErro(QStringLiteral("A classe '%1' não é um módulo de tabela").arg(classe));
    TnClientDataSet *ds = dm->nClientDataSet();
    if (!ds->Active())
        dm->Abrir();
    // An unknown code (or 0) leaves the register where it is.
    if (codigoBem != 0)
        ds->Locate(QStringLiteral("CODIGOBEM"), codigoBem);
    Nutilform::ExibirDM(dm);
}
