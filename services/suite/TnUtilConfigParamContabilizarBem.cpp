/*
 * Hands out one instance per configuration name, created on first request under a mutex and kept
 * for the rest of the run; a parameter change is accepted and ignored.
 */
#include "TnUtilConfigParamContabilizarBem.h"

#include <QHash>
#include <QMutex>
#include <memory>

TnUtilConfigParamContabilizarBem::~TnUtilConfigParamContabilizarBem() = default;

TnUtilConfigParamContabilizarBem *TnUtilConfigParamContabilizarBem::GetInstance(const QString &nome)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<TnUtilConfigParamContabilizarBem>> instancias;
    QMutexLocker trava(&mutex);
    // Names that differ only in letter case share one instance. The lookup inserts an empty
    // pointer on first use, and the next line fills it.
    auto &instancia = instancias[nome.toUpper()];
    if (!instancia)
        instancia = std::make_shared<TnUtilConfigParamContabilizarBem>();
    return instancia.get();
}

void TnUtilConfigParamContabilizarBem::ParametroAlterado(TnPowerParam *, TnPowerParamItem *) {}
