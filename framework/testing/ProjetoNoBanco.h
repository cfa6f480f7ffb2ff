#pragma once
// The project loop pointed at a test's database and packages while the object
// lives (VEXA_DB and the package list); afterwards both are as they were and no
// company is selected.

#include "Nutilprojeto.h"
#include "TnSelecao.h"

#include <QByteArray>
#include <QStringList>

namespace VexaTest {

class ProjetoNoBanco {
public:
    ProjetoNoBanco(const QString &configuracao, const QStringList &pacotes) : FBancoAnterior(qgetenv("VEXA_DB"))
    {
        qputenv("VEXA_DB", configuracao.toUtf8());
        Nutilprojeto::SetPacotes(pacotes);
    }
    ~ProjetoNoBanco()
    {
        Nutilprojeto::SetPacotes({});
        qputenv("VEXA_DB", FBancoAnterior);
        Selecao().LimparEmpresa();
    }
    ProjetoNoBanco(const ProjetoNoBanco &) = delete;
    ProjetoNoBanco &operator=(const ProjetoNoBanco &) = delete;

private:
    QByteArray FBancoAnterior;
};

} // namespace VexaTest
