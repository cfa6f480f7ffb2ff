#pragma once
// The instances of the services' singletons: one per connection, so that each
// session (and each test database) has its own caches.
//
//   TnUtilCFGPat &ControlePat() { return NinstanciaServico::Instancia<TnUtilCFGPat>(); }

#include <QMutex>
#include <QString>
#include <map>
#include <memory>

namespace NinstanciaServico {

// The name of the connection of the calling thread (else of the session); raises
// EnErro when there is none. Names are never reused within a process.
QString ChaveConexao();

template <class T> T &Instancia()
{
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<T>> instancias;
    const QString chave = ChaveConexao();
    QMutexLocker trava(&mutex);
    std::unique_ptr<T> &instancia = instancias[chave];
    if (!instancia)
        instancia = std::make_unique<T>();
    return *instancia;
}

} // namespace NinstanciaServico
