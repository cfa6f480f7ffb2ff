#pragma once
// The merge and its cancellation on the database, inside the caller's
// transaction (in a bracket of their own): a new asset from the sources, and
// the sources given back as they were. The processes add the checks and the
// dialogs; the rules themselves are VexaRegrasAglutinacao's.

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace VexaContabilizacaoMovimento {
class TGravacaoGuardada;
}

struct TDadosAglutinacao {
    int CodigoEmpresa = 0;
    QDate Data;
    int CodigoEstab = 0;
    qint64 ContaCtb = 0;
    qint64 CentroCusto = 0; // 0: none (the company does not use them)
    qint64 LocalFisico = 0;
    int TipoDaconCredito = 1;
    QString NumeroChapeira;
    QDate DataGarantia;
    int IdentificacaoBem = 0;
    int OrigemBem = 0;
    int UtilizacaoBem = 0;
    int CstPis = 0;
    int CstCofins = 0;
    QString Descricao;
};

// The sums of the sources' values and of what their credit rules have not yet
// credited when the merge ends them, in cents.
struct TTotaisAglutinacao {
    double Valor = 0;
    double ValorOperacao = 0;
    double BaseCalculo = 0;
};

namespace VexaAglutinacao
{

// The refusals of a merge, and of its cancellation, dated on or before a posted
// period of the branch (checked by the processes and again under the lock).
QString PeriodoContabilizadoAglutinacao();
QString PeriodoContabilizadoCancelamento();
// The refusal of a cancellation for an asset that no merge gave (checked by the
// process and again under the lock).
QString AglutinacaoNaoEncontrada();
// The refusal of a cancellation of a merged asset with a row stored since that
// the cancellation would delete with it (a write-off, a transfer, a merge into
// another, an allocation, a residual value change, a revaluation or any other
// configuration, units produced, a credit rule).
QString MovimentoAposAglutinacao();
// The refusal, under the lock, of a source the eligibility lookup no longer
// offers (written off, merged, ... since it was listed). Names the asset.
QString FonteIndisponivel(qint64 fonte);
// The refusal of a source that was charged: only assets that do not depreciate
// are merged, the merged asset charging the whole value again. Names the asset.
QString FonteComEncargos(qint64 fonte);
// The first of `fontes`, by code, with a charge of any kind in any book dated
// on or before `data` (what stays with it after a merge on that date); 0 for none.
qint64 PrimeiraFonteComEncargos(const std::vector<qint64> &fontes, const QDate &data);

// The merge's refusals that another write can change, each with its message:
// the plate another asset took, a posted period from the merge date in the new
// asset's branch or in a branch of the sources' allocations, a source the
// eligibility lookup no longer offers in that branch. Under the guard of the
// merge's transaction, its sources locked; `VerificarAglutinacaoPreviamente` is
// the process's before the sources are listed (the plate and the new asset's
// branch).
void VerificarAglutinacao(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda,
                          const TDadosAglutinacao &dados, const std::vector<qint64> &fontes);
void VerificarAglutinacaoPreviamente(const TDadosAglutinacao &dados);
// The cancellation's refusals that another write can change, each with its
// message: the merged asset lost, sold or merged, no merge that gave it, a
// movement of it since the merge, a calculated month of the item model in the
// merge's month, then a posted period from the merge date in a branch of the
// merged asset's or the sources' allocations. Under the guard of the
// cancellation's transaction, the assets locked; `VerificarCancelamentoPreviamente`
// is the process's before its question, without the posted periods (read after
// the question).
void VerificarCancelamento(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda, int codigoEmpresa,
                           qint64 bemAglutinado);
void VerificarCancelamentoPreviamente(int codigoEmpresa, qint64 bemAglutinado);
// The date of the merge that gave the asset; null when none did.
QDate DataAglutinacao(qint64 bemAglutinado);

TTotaisAglutinacao CalcularTotal(const std::vector<qint64> &fontes, const QDate &data);
// Writes the merged asset, its allocation, configuration and credit rule, one
// merge row per source, what the merge overwrites on each source (restored by
// the cancellation), the sources merged, their credit rules ended the month
// before, their document links copied; regenerates the sources' and the new
// asset's charges and instalments. Gives the new asset's code. Refuses as
// VerificarAglutinacao, and a source with charges up to the merge date once its
// whole schedule is regenerated.
qint64 Aglutinar(const TDadosAglutinacao &dados, const std::vector<qint64> &fontes);
// The sources of a merged asset, in code order.
std::vector<qint64> Fontes(qint64 bemAglutinado);
// Gives the sources back what the merge overwrote (without a record: active,
// and every rule ended at the normal end of the type of its first rule other
// than type 1, by SEQ), deletes the merged asset with everything that hangs
// from it, and regenerates the sources' charges and instalments. `aoIniciar`,
// when given, is told each source's code first (progress). Refuses as
// VerificarCancelamento.
void CancelarAglutinacao(qint64 bemAglutinado, const std::function<void(qint64)> &aoIniciar = {});

} // namespace VexaAglutinacao
