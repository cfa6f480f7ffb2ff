/*
 * Gives the validator of the asset model's posting rules. It compiles a rule with its own
 * TnDMRegraBaseCalculo, registering the variables on first use and once more when a compilation
 * fails. It then checks each variable the rule names against the entry's book, raising ErroServico
 * on the first failure.
 */
#include "TFactoryValidador.h"

#include "ErroServico.h"
#include "TnDMRegraBaseCalculo.h"

namespace {

class TValidadorRegraCTBPat : public IValidadorRegraCTB {
public:
    void ValidarFormula(const QString &regra, const QString &tipoLancamento) override
    {
        // True only on this validator's first call, so a failing rule is compiled a second time
        // only when the variables were read on an earlier call.
        bool recemRegistrado = !FRegras.Registrado();
        if (recemRegistrado)
            FRegras.RegistrarPAT();
        TRegraPat r = FRegras.Compilar(regra);
        if (!r.Valida() && !recemRegistrado) {
            // An additional value may have been created since the variables were read.
            FRegras.RegistrarPAT();
            r = FRegras.Compilar(regra);
        }
        if (!r.Valida())
            throw ErroServico(QStringLiteral("Erro na regra '%1', posição %2: %3.").arg(regra).arg(r.Posicao()).arg(r.Erro()));
        for (const QString &nome : r.Variaveis())
            if (!NregraPat::VariavelPermitidaNoLivro(nome, tipoLancamento))
                throw ErroServico(QStringLiteral("A regra '%1' usa a variável %2, que não pertence ao livro do "
                                                 "lançamento %3.")
                                      .arg(regra, nome, tipoLancamento.trimmed()));
    }

private:
    // Kept for the validator's life, so the variables are registered once per validator unless a
    // rule fails to compile.
    TnDMRegraBaseCalculo FRegras;
};

} // namespace

std::unique_ptr<IValidadorRegraCTB> TFactoryValidador::NovoValidadorRegraCTBPat()
{
    return std::make_unique<TValidadorRegraCTBPat>();
}
