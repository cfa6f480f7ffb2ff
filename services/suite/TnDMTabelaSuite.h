#pragma once
// The small table modules that keep the suite's shared registers (companies,
// branches, chart of accounts, cost centres, people, histories, users): table
// modules declared as data (TnDMTabela), whose rows are open once their form
// exists.
//
// Each module is registered under its class name and under the same name
// without the leading "T", the two spellings the other modules use; only the
// first one builds the menu actions. The fields carry the captions of their
// table's columns; a module's own field table comes after them.

#include "TnDMTabela.h"

class TnDMTabelaSuite : public TnDMTabela
{
    Q_OBJECT
public:
    explicit TnDMTabelaSuite(TnDeclaracaoTabela declaracao, QObject *parent = nullptr);

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    // The form model holds the rows: the dataset is open once the form exists.
    void CriarForm() override;
};

// Registers Classe as "Classe" and as the name without its leading "T".
#define VEXA_REGISTRAR_SUITE(Classe)                                                                                   \
    VEXA_REGISTRAR_CLASSE(Classe);                                                                                     \
    static const TnRegistroClasse vexaRegistroSemT_##Classe(#Classe + 1, TnRegistroClasse::Fabrica<Classe>())
