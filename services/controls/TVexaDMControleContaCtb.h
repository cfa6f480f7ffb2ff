#pragma once
// The charge settings of the ledger accounts (PLANOESPEC): TaxaEncargo (annual
// rate), TipoEncargo (1: the account calculates no charge; > 1 it bears one) and
// LimiteEncargo (a percentage, 100 without a limit). A company's accounts are
// read once; Refresh reads again. A missing account answers rate 0, TipoEncargo 0
// and limit 100, so that it never passes for an account without charge; so does
// an empty column of an existing account.

#include <QHash>
#include <QString>

class TVexaDMControleContaCtb {
public:
    double AsFloat(int codigoEmpresa, qint64 contaCtb, const QString &nome);
    int AsInteger(int codigoEmpresa, qint64 contaCtb, const QString &nome);
    double GetPercentualEncargo(int codigoEmpresa, qint64 contaCtb);

    // Positions on the account; false when it does not exist. The overloads below
    // then answer for it.
    bool Posicionar(int codigoEmpresa, qint64 contaCtb);
    double AsFloat(const QString &nome);
    int AsInteger(const QString &nome);

    void Refresh();

private:
    struct TConta {
        double Taxa = 0;
        int Tipo = 0;
        double Limite = 100;
    };
    const TConta &Conta(int codigoEmpresa, qint64 contaCtb);
    static double Campo(const TConta &conta, const QString &nome);

    QHash<int, QHash<qint64, TConta>> FContas;
    int FEmpresaAtual = 0;
    qint64 FContaAtual = 0;
};

// The instance of the session's connection.
TVexaDMControleContaCtb &ControleContaCtb();
