/*
 * Runs the rows of `bens` in lots, each lot in one transaction with its assets locked and the
 * regeneration of charges and credits deferred to the lot's end. A lot's messages go into a tree
 * of their own and are copied into the run's tree only after the commit. If anything other than an
 * abort fails, the lot's rows run again one at a time straight into the run's tree, with
 * `repeticao` true. An `EAbort` from a row ends the lot at that row: the rows before it are kept,
 * and then the abort is thrown again.
 */
#include "VexaLoteMovimentos.h"

#include "Abort.h"
#include "NbloqueioBem.h"
#include "Nutildb.h"
#include "TVexaRegeracaoAdiada.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnTransacao.h"

#include <exception>
#include <unordered_set>

namespace {

// Rows whose charges and credits are regenerated together.
constexpr size_t LinhasPorLoteMovimento = 500;

// What a rolled-back savepoint of a row said is left behind.
void CopiarNoMovimento(const TnMsgNode &de, TnMsgTreeLista &para, TnMsgNode *pai)
{
    // A node that is not shown is dropped together with its whole subtree, even where its children
    // are shown.
    if (!de.Mostrado())
        return;
    TnMsgNode *novo = para.MsgTree(de.Tipo(), de.Texto(), pai);
    novo->SetErro(de.Erro());
    novo->Expand(de.Expandido());
    for (int i = 0; i < de.Count(); ++i)
        CopiarNoMovimento(*de.Filho(i), para, novo);
}

void CopiarMensagensMovimento(const TnMsgTreeLista &de, TnMsgTreeLista &para)
{
    for (int i = 0; i < de.Count(); ++i)
        CopiarNoMovimento(*de.Raiz(i), para, nullptr);
    // Flat messages marked `Desfeito` are left out; every other one is sent again with its type
    // and text.
    for (const TnMensagem &m : de.Lista())
        if (!m.Desfeito)
            para.Msg(m.Tipo, m.Texto);
}

} // namespace

namespace VexaLoteMovimentos {

void ProcessarEmLotes(const std::vector<qint64> &bens, TnMsgTreeLista &arvore,
                      const std::vector<TnDMPowerParam *> &conduzidos, const TExecutarLinha &executar,
                      const TAoGravarLote &aoGravarLote)
{
    // The driven processes are bound to the lot's tree before its rows run and bound back to the
    // run's tree after them, so none keeps the lot's tree, which ends with each pass of the loop.
    const auto ligar = [&](TnMsgTreeLista *a) {
        for (TnDMPowerParam *p : conduzidos)
            p->SetMsgTreeLista(a);
    };
    // Every row takes the same kinds of keys
    Nutildb::TnChavesEmBloco chaves;
    // and checks the same destination: reference tables no movement writes.
    const Nutildb::TnRespostasGuardadas respostas(
        {QStringLiteral("EMPRESA"), QStringLiteral("ESTAB"), QStringLiteral("CENTROCUSTO"),
         QStringLiteral("LOCALFISICO"), QStringLiteral("PLANOESPEC")});
    size_t inicio = 0;
    while (inicio < bens.size()) {
        size_t fim = inicio;
        std::unordered_set<qint64> noLote;
        // A lot ends at 500 rows, at the end of `bens`, or just before the first asset already in
        // it. For example, bens 7, 8, 7 gives the lots [0,2) and [2,3).
        while (fim < bens.size() && fim - inicio < LinhasPorLoteMovimento && noLote.insert(bens[fim]).second)
            ++fim;
        TnMsgTreeLista arvoreLote;
        std::exception_ptr abortado;
        // After an abort, `feitas` is the index of the row that aborted, because the loop leaves
        // before `++feitas`; so [inicio, feitas) are the rows done.
        size_t feitas = inicio;
        bool escrito = false;
        try {
            TnTransacao transacao;
            const NbloqueioBem::TBensBloqueados bloqueados(
                nDMConexao(), std::vector<qint64>(bens.begin() + std::ptrdiff_t(inicio), bens.begin() + std::ptrdiff_t(fim)));
            TVexaRegeracaoAdiada adiada;
            ligar(&arvoreLote);
            try {
                for (; feitas < fim; ++feitas)
                    executar(feitas, arvoreLote, false);
            } catch (const EAbort &) {
                // The abort is held, not thrown at once, so the rows before it still get their
                // regeneration and the commit.
                abortado = std::current_exception();
            }
            adiada.Concluir();
            transacao.Commit();
            escrito = true;
        } catch (const EAbort &) {
            throw;
        } catch (...) {
            // Run again below, row by row.
        }
        ligar(&arvore);
        if (escrito) {
            CopiarMensagensMovimento(arvoreLote, arvore);
            // A lot that aborted at its first row reports nothing.
            if (aoGravarLote && feitas > inicio)
                aoGravarLote(inicio, feitas, false);
        } else
            for (size_t i = inicio; i < (abortado ? feitas : fim); ++i) {
                executar(i, arvore, true);
                if (aoGravarLote)
                    aoGravarLote(i, i + 1, true);
            }
        // The rethrow comes after this lot's rows are kept, so the run stops after this lot.
        if (abortado)
            std::rethrow_exception(abortado);
        inicio = fim;
    }
}

} // namespace VexaLoteMovimentos
