#include "VexaContabilizacaoMovimento.h"

#include "ErroServico.h"
#include "Nutildb.h"
#include "TnControleContabilizacaoPat.h"
#include "VexaLeituraEncargos.h"

#include <QStringList>
#include <algorithm>

namespace {

// The branches the allocations lie in, in ascending order, without repeats.
std::vector<int> EstabsDasAlocacoes(const QDate &data, const TAlocacoesMovimento &alocacoes)
{
    std::vector<int> estabs = alocacoes.Estabs;
    QStringList condicoes;
    QVariantList valores;
    if (!alocacoes.Bens.empty()) {
        condicoes << QStringLiteral("(CODIGOBEM in %1 and (DATAFINAL is null or DATAFINAL >= :DATA))")
                         .arg(VexaLeituraEncargos::ListaCodigos(alocacoes.Bens.data(), int(alocacoes.Bens.size())));
        valores << data;
    }
    if (!alocacoes.Alocacoes.empty())
        condicoes << QStringLiteral("CODIGOBEMCONTACONTABIL in %1")
                         .arg(VexaLeituraEncargos::ListaCodigos(alocacoes.Alocacoes.data(),
                                                                int(alocacoes.Alocacoes.size())));
    if (!condicoes.isEmpty())
        for (const QVariantList &l :
             Nutildb::ConsultarSQL(QStringLiteral("select distinct CODIGOESTAB from PATBEMCONTACONTABIL where ") +
                                       condicoes.join(QStringLiteral(" or ")),
                                   valores)
                 .Linhas)
            estabs.push_back(l.at(0).toInt());
    std::sort(estabs.begin(), estabs.end());
    estabs.erase(std::unique(estabs.begin(), estabs.end()), estabs.end());
    return estabs;
}

} // namespace

namespace VexaContabilizacaoMovimento {

void Verificar(int codigoEmpresa, const QDate &data, const TAlocacoesMovimento &alocacoes, const QString &mensagem)
{
    if (PossuiContabilizacao(codigoEmpresa, data, alocacoes))
        throw ErroServico(mensagem);
}

bool PossuiContabilizacao(int codigoEmpresa, const QDate &data, const TAlocacoesMovimento &alocacoes)
{
    std::vector<int> estabs = EstabsDasAlocacoes(data, alocacoes);
    if (estabs.empty())
        estabs.push_back(0);
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(codigoEmpresa);
    for (int estab : estabs)
        if (periodos.PossuiContabilizacaoAposData(estab, data))
            return true;
    return false;
}

} // namespace VexaContabilizacaoMovimento
