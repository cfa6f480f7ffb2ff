#pragma once
// The asset as an object: its register row, its allocations, its depreciation
// configurations and the total of its charges, loaded by code. Processes that
// change allocations through the object save them with SalvarAlteracoes.
//
//   std::unique_ptr<IBem> bem = TVexaRepositorioBem::BemPeloCodigo(codigo);
//   for (IAlocacao *a : bem->AlocacoesMantidas(data))
//       a->ValorSocietario = ...;
//   TVexaRepositorioBem::SalvarAlteracoes(*bem);

#include "TVexaServicos.h"

#include <QDate>
#include <memory>
#include <vector>

// An allocation of the asset (PATBEMCONTACONTABIL).
struct IAlocacao {
    qint64 Codigo = 0;
    qint64 CodigoOrigem = 0;
    int CodigoEmpresa = 0;
    qint64 CodigoBem = 0;
    int CodigoEstab = 0;
    qint64 ContaCtb = 0;
    qint64 CodigoCentroCusto = 0;
    qint64 CodigoLocalFisico = 0;
    QDate DataInicial;
    // Null while the allocation is current.
    QDate DataFinal;
    double Quantidade = 0;
    double Valor = 0;
    double ValorSocietario = 0;
};

// The allocations ordered by code; Last() is the newest.
class IAlocacaoList : public std::vector<IAlocacao> {
public:
    IAlocacao &Last() { return back(); }
    const IAlocacao &Last() const { return back(); }
};

class IBem;

// The asset's depreciation charges (PATENCCONTACONTABIL).
class IEncargosContabeis {
public:
    explicit IEncargosContabeis(const IBem &bem) : FBem(bem) {}
    // What the configuration's book (depreciation kind and configuration kind)
    // charged before the day: the month's charges and opening balances (kinds 1
    // and 6) of periods ended before it, in cents.
    double ValorTotal(const IConfiguracao &cfg, const QDate &data) const;

private:
    const IBem &FBem;
};

class IBem {
public:
    qint64 Codigo = 0;
    int CodigoEmpresa = 0;
    qint64 NumeroBem = 0;
    int Adicao = 0;
    QString NumeroChapeira;
    QDate DataAquisicao;
    double Valor = 0;
    double Quantidade = 0;
    int Situacao = 0;

    IAlocacaoList &Alocacoes() { return FAlocacoes; }
    const IAlocacaoList &Alocacoes() const { return FAlocacoes; }
    // The allocations that hold the asset at the end of the day (a transfer of
    // that day already made), in code order; changes made through them are the
    // object's.
    std::vector<IAlocacao *> AlocacoesMantidas(const QDate &dia);
    // Every configuration of the asset, ordered by code.
    const std::vector<IConfiguracao> &Configuracoes() const { return FConfiguracoes; }
    IEncargosContabeis EncargosContabeis() const { return IEncargosContabeis(*this); }

private:
    friend class TVexaRepositorioBem;
    IAlocacaoList FAlocacoes;
    // The allocations as stored, by position, to find what changed.
    IAlocacaoList FAlocacoesGravadas;
    std::vector<IConfiguracao> FConfiguracoes;
};

class TVexaRepositorioBem {
public:
    // The stored asset; nullptr for an unknown code.
    static std::unique_ptr<IBem> BemPeloCodigo(qint64 codigoBem);
    // Writes the allocations changed through the object (only those), inside
    // the caller's transaction; the object then counts them as stored.
    static void SalvarAlteracoes(IBem &bem);
};
