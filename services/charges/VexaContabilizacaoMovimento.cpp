/*
 * Implements the guarded-write checks. The guard's constructor takes the company charge lock, the
 * numbering lock when asked, and the row locks of the given assets. The guarded check and the
 * early check both run the same Recusar. Recusar tests later movements first and throws the first
 * matching message. It then asks PossuiContabilizacao, which gathers the branches of the affected
 * allocations and tests each against the posting control, using branch 0 for the company when none
 * is found.
 */
#include "VexaContabilizacaoMovimento.h"

#include "ErroServico.h"
#include "NbloqueioBem.h"
#include "Nutildb.h"
#include "TVexaServicos.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMConexao.h"
#include "VexaLeituraEncargos.h"

#include <QStringList>
#include <algorithm>

namespace {

// `coluna` among the codes: one code bound, so that a movement of one asset
// after another reuses its prepared statement; several in a list.
QString EntreOsCodigos(const QString &coluna, const std::vector<qint64> &codigos, QVariantList &valores)
{
    // A single code is bound as a parameter named after the column, so the statement text stays
    // the same from one asset to the next; several codes are written into the text as a list.
    if (codigos.size() == 1) {
        valores << codigos.front();
        return coluna + QStringLiteral(" = :") + coluna;
    }
    return coluna + QStringLiteral(" in ") + VexaLeituraEncargos::ListaCodigos(codigos.data(), int(codigos.size()));
}

// The branches the allocations lie in, in ascending order, without repeats.
std::vector<int> EstabsDasAlocacoes(const QDate &data, const TAlocacoesMovimento &alocacoes)
{
    // Branches given directly are kept. Allocations found by asset count only when not ended
    // before data (DATAFINAL null or >= data). Allocations given by code count whatever their
    // dates. The conditions are joined with or.
    std::vector<int> estabs = alocacoes.Estabs;
    QStringList condicoes;
    QVariantList valores;
    if (!alocacoes.Bens.empty()) {
        condicoes << QStringLiteral("(%1 and (DATAFINAL is null or DATAFINAL >= :DATA))")
                         .arg(EntreOsCodigos(QStringLiteral("CODIGOBEM"), alocacoes.Bens, valores));
        // The date is appended after the asset code, so the values follow the placeholders in
        // statement order.
        valores << data;
    }
    if (!alocacoes.Alocacoes.empty())
        condicoes << EntreOsCodigos(QStringLiteral("CODIGOBEMCONTACONTABIL"), alocacoes.Alocacoes, valores);
    if (!condicoes.isEmpty())
        for (const QVariantList &l :
             Nutildb::ConsultarSQL(QStringLiteral("select distinct CODIGOESTAB from PATBEMCONTACONTABIL where ") +
                                       condicoes.join(QStringLiteral(" or ")),
                                   valores)
                 .Linhas)
            estabs.push_back(l.at(0).toInt());
    // Removes repeats across the given and the queried branches; e.g. given {3,1} and rows 1 and 2
    // give {1,2,3}.
    std::sort(estabs.begin(), estabs.end());
    estabs.erase(std::unique(estabs.begin(), estabs.end()), estabs.end());
    return estabs;
}

// The one reader of both checks: later movements, in order, then posted periods.
void Recusar(int codigoEmpresa, const TVerificacaoGravacao &verificacao)
{
    // Movements are checked in the order given, so the first one found decides the message; posted
    // periods are read only when no movement refuses.
    for (const TMovimentoPosterior &m : verificacao.Movimentos)
        if (TVexaServicos::PossuiMovimentoAposData(m.Bem, m.Data, m.OperacaoDoDia))
            throw ErroServico(m.Mensagem);
    if (VexaContabilizacaoMovimento::PossuiContabilizacao(codigoEmpresa, verificacao.Data, verificacao.Alocacoes))
        throw ErroServico(verificacao.MensagemContabilizado);
}

} // namespace

namespace VexaContabilizacaoMovimento {

TGravacaoGuardada::TGravacaoGuardada(int codigoEmpresa, const std::vector<qint64> &bens, TNumeracao numeracao)
    : FCodigoEmpresa(codigoEmpresa)
{
    // Locks are taken in a fixed order: company charges, then numbering when the write numbers
    // assets, then the assets' rows.
    NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), codigoEmpresa);
    if (numeracao == NumerandoBens)
        NbloqueioBem::BloquearNumeracaoBens(nDMConexao(), codigoEmpresa);
    if (!bens.empty())
        NbloqueioBem::BloquearBens(nDMConexao(), bens);
}

void TGravacaoGuardada::Verificar(const TVerificacaoGravacao &verificacao) const
{
    Recusar(FCodigoEmpresa, verificacao);
}

void VerificarPreviamente(int codigoEmpresa, const TVerificacaoGravacao &verificacao)
{
    Recusar(codigoEmpresa, verificacao);
}

QString PerguntaInclusaoContabilizada()
{
    return QStringLiteral("Já existem contabilizações em períodos posteriores a Data de Aquisição do Bem, confirma "
                          "inclusão do mesmo?");
}

bool PossuiContabilizacao(int codigoEmpresa, const QDate &data, const TAlocacoesMovimento &alocacoes)
{
    std::vector<int> estabs = EstabsDasAlocacoes(data, alocacoes);
    // With no branch found, branch 0 is asked, so the whole company's posted periods count.
    if (estabs.empty())
        estabs.push_back(0);
    // The posting control is set to this company before it is asked.
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(codigoEmpresa);
    // Stops at the first branch with a posted period ending on or after data.
    for (int estab : estabs)
        if (periodos.PossuiContabilizacaoAposData(estab, data))
            return true;
    return false;
}

} // namespace VexaContabilizacaoMovimento
