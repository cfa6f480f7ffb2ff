#pragma once
// The revaluation generator: what a residual value change records on the
// asset's allocations in force on its date (their VALORSOCIETARIO), and how its
// cancellation gives them back. It changes the asset object (and keeps the
// replaced values in PATREAVALIACAOALOCACAO); the caller saves the object with
// TVexaRepositorioBem::SalvarAlteracoes.
//
//   auto gerador = TVexaFactoryGerador::GerarorReavaliacao();
//   gerador->Gerar(*bem, data, valor, codigoReavaliacao);  // the change
//   gerador->Remover(*bem, data);           // its cancellation
//   TVexaRepositorioBem::SalvarAlteracoes(*bem);

#include <QDate>
#include <memory>

class IBem;

class TVexaGeradorReavaliacao
{
public:
    // Splits `valor` (the amount still to depreciate from `data`) over the
    // allocations that hold the asset at the end of `data` (after a transfer of
    // that day, the ones it created) by their VALOR, in cents, the last by code
    // taking the remainder. No allocation held: nothing changes.
    void Gerar(IBem &bem, const QDate &data, double valor) const;
    // The same for the change `codigoReavaliacao`, first keeping the corporate
    // value each of those allocations holds (PATREAVALIACAOALOCACAO).
    void Gerar(IBem &bem, const QDate &data, double valor, qint64 codigoReavaliacao) const;
    // Gives the allocations the change of `data` kept back the corporate value
    // it replaced. A change that kept none (recorded before they were kept) gives
    // them ValorAnterior instead, split the same way.
    void Remover(IBem &bem, const QDate &data) const;
    // The value before the change of `data`: after an earlier change, its new
    // value less the residual value of the configuration it created and the
    // charges up to it; otherwise the corporate value less the residual value of
    // the asset's first corporate useful-life configuration (0 without one).
    static double ValorAnterior(qint64 codigoBem, const QDate &data);
};

class TVexaFactoryGerador
{
public:
    static std::unique_ptr<TVexaGeradorReavaliacao> GerarorReavaliacao();
};
