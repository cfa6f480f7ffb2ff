#pragma once
// Stores a group of asset-model entries in the suite's journal: LCTOCTB (origin
// code "PT"), their cost-centre lines LCTOGER and the links PATTABELACTBLCTOCTB
// from each entry to the templates and assets behind it, set-wise, inside the
// caller's transaction.

#include <QString>

class TGrupoLancamento;

class TVexaRespositorioContabilizacao {
public:
    // The origin code of the asset model's entries (the item model's is "IM").
    static QString CodigoOrigem();
    // Writes the group's entries; each entry gets its key from GEN_CHAVELCTOCTB and
    // [CHAVELANCAMENTO] of its complement is rendered with it; the entries of one
    // company, branch, month and origin letter share one transaction number, an
    // entry that carries its own keeps it. An entry's origin code defaults to
    // CodigoOrigem(); an entry without assets gets no link. Gives the number of
    // entries written.
    static int GravarGrupoLancamentos(const TGrupoLancamento &grupo);
};
