#pragma once
// The Vandra yearly integration file: per branch and month, the depreciation
// charge entries of the edition's posting service summed by branch, debit account
// and cost centre, one record per sum ("Estabelecimento;ContaContabil;
// CentroCusto;Data;Valor"), dated the month's last day.

#include "TGeneratorFile.h"
#include "TRecMapper.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class TGrupoLancamento;
class TnProgresso;
class TVexaServicoContabilizacaoVandra;

// One record of the file: a sum of one branch, debit account (0: entries with
// only a credit) and cost centre (the first split's, 0 without splits).
struct TLancamentoAnual {
    int Estabelecimento = 0;
    double ContaContabil = 0;
    double CentroCusto = 0;
    QDate Data;
    double Valor = 0;
};

class TVexaGeneratorFileIntegracaoVandra : public TGeneratorFile
{
public:
    TVexaGeneratorFileIntegracaoVandra();
    ~TVexaGeneratorFileIntegracaoVandra();

    // Each drops the lines held, so that the next pass generates anew.
    void SetCodigoEstab(int codigoEstab);
    void SetPeriodo(const QDate &periodo);
    void SetCodigoEmpresa(int codigoEmpresa) { FCodigoEmpresa = codigoEmpresa; }

    // The account lists as entered (inclusion texts).
    QString FContasFiscais;
    QString FContasSocietarias;
    TnProgresso *Progresso = nullptr;

    // The entries of a group summed by branch;debit account;cost centre, in order
    // of first appearance, each dated `data`.
    static QList<TLancamentoAnual> Somar(const TGrupoLancamento &grupo, int codigoEstab, const QDate &data);

private:
    void GerarLancamentosPeriodo();
    bool GetContabilizaItem();

    struct TMapa : TRecMapper {
        TCampoArquivo *Estabelecimento = nullptr, *ContaContabil = nullptr, *CentroCusto = nullptr, *Data = nullptr,
                      *Valor = nullptr;
        TMapa();
    } FRecMapper;
    std::unique_ptr<TVexaServicoContabilizacaoVandra> FContabilizacao;
    int FCodigoEmpresa = 0;
    int FCodigoEstab = 0;
    QDate FPeriodo;
    std::optional<QList<TLancamentoAnual>> FLancamentos;
    int FIndiceLancamento = 0;
    const TLancamentoAnual *FLancamento = nullptr;
    int FOldEmpresa = -1;
    bool FContabilizaItem = false;
};
