#pragma once
// Rules on one asset shared by the register and its lookup: the date from which
// posted periods lock the asset, the branch the user works in, and the checks
// before an asset is deleted.

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

struct TnCampoTabela;
namespace VexaContabilizacaoMovimento {
class TGravacaoGuardada;
}

namespace VexaPatBemRegras {

// Value lists of PATBEM.
extern const QString LISTA_TIPOPATRIMONIO;
extern const QString LISTA_TIPOLANCAMENTOCONTABIL;
extern const QString LISTA_SITUACAO;

// Labels, formats and value lists of the PATBEM columns, as every module showing
// assets presents them: the start of their field tables.
QList<TnCampoTabela> CamposBem();
// "Perdido Totalmente em 05/03/2024" and the like; empty for an active asset.
QString DescricaoSituacao(int situacao, const QDate &dataSituacao);

// The first start of the asset's depreciation configurations; the acquisition
// date when it has none.
QDate DataParaVerificacaoDaContabilizacao(qint64 codigoBem, const QDate &dataAquisicao);
// The branch the user works in (the selection's), 0 when none.
int PegarCodigoEstabBem();
// Posted periods of the company ending on the date or later: for a stored
// asset in a branch of its allocations held on the date or later (every branch
// when it has none), whichever branch the user works in; for a new one (code
// 0) in the user's branch.
bool PossuiContabilizacaoAposData(int codigoEmpresa, qint64 codigoBem, const QDate &data);
// Raises when the asset may not be deleted: it came out of a merge, it was
// merged into another, or it has posted values (its charges go with it, in
// every branch). The form's early refusal, before the delete's transaction.
void VerificarExclusaoPreviamente(qint64 codigoBem, int codigoEmpresa, const QDate &dataAquisicao);
// The same read again in the transaction that deletes the asset, under the
// guard, so that no merge or posting comes between the check and the delete.
void VerificarExclusao(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda, qint64 codigoBem,
                       const QDate &dataAquisicao);

} // namespace VexaPatBemRegras
