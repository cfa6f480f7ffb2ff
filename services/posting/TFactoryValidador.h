#pragma once
// Validators of accounting-table rules.

#include <QString>
#include <memory>

class IValidadorRegraCTB {
public:
    virtual ~IValidadorRegraCTB() = default;
    // Raises ErroServico when the rule cannot be used by a template of the book
    // TIPOLANCAMENTO ("LF" fiscal, "LS" corporate): a syntax error or an unknown
    // variable (naming its position), then a variable of another book.
    virtual void ValidarFormula(const QString &regra, const QString &tipoLancamento) = 0;
};

class TFactoryValidador {
public:
    // The validator of the asset model's posting rules; it reads the additional
    // values of the fiscal documents from the session's database when first used.
    static std::unique_ptr<IValidadorRegraCTB> NovoValidadorRegraCTBPat();
};
