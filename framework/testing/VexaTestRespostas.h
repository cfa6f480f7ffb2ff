#pragma once
// The scripted responder for a test: installed for the scope, and at its end
// every unexpected interaction and every expected one that never came is a
// test failure. Tests that use it link VexaFwCore.
//   VexaTest::Respostas r;
//   r.Esperar("Deseja continuar?", 0);

#include "TnResponderRoteiro.h"

#include <gtest/gtest.h>

namespace VexaTest {

class Respostas : public TnResponderRoteiro {
public:
    Respostas() : FInstalado(this) {}
    ~Respostas() override
    {
        for (const QString &f : Falhas())
            ADD_FAILURE() << f.toStdString();
        for (const QString &p : Pendentes())
            ADD_FAILURE() << "Interação esperada não ocorreu: " << p.toStdString();
    }

private:
    TnResponderInstalado FInstalado;
};

} // namespace VexaTest
