#pragma once
// The rule module: the variable set that accounting-table rules are written in
// and the check of a rule against it.
//
//   TnDMRegraBaseCalculo regras;
//   regras.RegistrarPAT();                        // the 43 variables + additional values
//   TRegraPat r = regras.Compilar("ARRED(VlrVenda - VlrEncVenda; 2)");
//   std::vector<double> valores(regras.QuantidadeVariaveis());
//   valores[regras.IndiceVariavel("VlrVenda")] = 100;
//   double v = r.Avaliar(valores);
//
// Indexes: the 43 variables of cdsVarPat keep their position (0..42); the
// additional-value variables "VlrDocAdic<code>" follow in code order.

#include "VexaRegraPat.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TnClientDataSet;

class TnDMRegraBaseCalculo {
public:
    TnDMRegraBaseCalculo();
    ~TnDMRegraBaseCalculo();
    TnDMRegraBaseCalculo(const TnDMRegraBaseCalculo &) = delete;
    TnDMRegraBaseCalculo &operator=(const TnDMRegraBaseCalculo &) = delete;

    // The asset variable set: an open in-memory dataset whose 43 float fields are
    // the variables, in their order. Present from construction; reads nothing.
    TnClientDataSet *cdsVarPat() const { return FVarPat.get(); }

    // Makes the variables known to the rules: the 43 of cdsVarPat and, when a
    // connection is open, one per additional value of the fiscal documents.
    void RegistrarPAT();
    // Forgets every registered variable: rules then name unknown variables.
    void UnRegistrarFIS();
    bool Registrado() const { return FRegistrado; }

    // Registers "VlrDocAdic<code>" for every row of VALORADICIONAL (replacing the
    // ones registered before), or for the codes given.
    void CriarFieldsPatValorAdic();
    void CriarFieldsPatValorAdic(QList<qint64> codigos);

    // Syntax and variables of a rule; false on any error or unknown name.
    bool ValidarFormulaPAT(const QString &regra) const;
    // The rule parsed against the registered variables (see TRegraPat::Valida).
    TRegraPat Compilar(const QString &regra) const;

    // Index of a registered variable (case ignored), -1 when unknown.
    int IndiceVariavel(const QString &nome) const;
    int QuantidadeVariaveis() const { return int(FNomes.size()); }
    // The registered variable names in index order.
    const QStringList &Variaveis() const { return FNomes; }
    // The CODIGOVALORADICIONAL of an additional-value variable; 0 for the others.
    qint64 CodigoValorAdicional(int indice) const;

private:
    void Reindexar();

    std::unique_ptr<TnClientDataSet> FVarPat;
    bool FRegistrado = false;
    QList<qint64> FValoresAdicionais;
    QStringList FNomes;
    QHash<QString, int> FIndices;   // upper-case name -> index
};
