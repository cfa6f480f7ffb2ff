#pragma once
// Accounting transaction numbers of one company for one run: the largest
// number in the company's journal entries is read once, then every call gives
// the next one. Changing the company (ZerarCache, SetCodigoEmpresa) reads again.

#include <QtGlobal>

class TnControleTransacao {
public:
    TnControleTransacao() = default;
    explicit TnControleTransacao(qint64 codigoEmpresa) : FCodigoEmpresa(codigoEmpresa) {}

    qint64 CodigoEmpresa() const { return FCodigoEmpresa; }
    void SetCodigoEmpresa(qint64 codigoEmpresa);
    // The next free number; raises EnErro without a company.
    qint64 PegarProximo();
    // Forgets the numbers given; the next call reads the journal again.
    void ZerarCache() { FLido = false; }

private:
    qint64 FCodigoEmpresa = 0;
    qint64 FUltimo = 0;
    bool FLido = false;
};
