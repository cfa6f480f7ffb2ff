#pragma once
// The rows of a run of many movements (the batch transfer, the partner queue),
// each carried out by a driven single-asset process, taken in lots. A lot runs
// in a bracket of its own with the regeneration of the moved assets' charges and
// credits deferred to its end, where it is done for the whole lot at once
// (TVexaRegeracaoAdiada); its messages are held in a tree of their own and reach
// the run's tree once the lot is written. When anything of a lot fails (an error
// escaping a row, the regeneration), the lot is rolled back and its rows run
// again one by one, each regenerating right after its movement, straight into
// the run's tree: the run ends as it would without lots. A silent abort keeps
// the rows before it, as they would be kept without lots, and goes on up.

#include <QtGlobal>
#include <functional>
#include <vector>

class TnDMPowerParam;
class TnMsgTreeLista;

namespace VexaLoteMovimentos {

// Runs `executar(i, arvore, repeticao)` for each row i of `bens` (the asset each
// row moves; an asset goes at most once into a lot), in order. The row writes its
// messages into `arvore`, where the processes of `conduzidos` are bound while it
// runs; `repeticao` is true when the row runs again after its lot failed (its
// progress already counted).
// `aoGravarLote(inicio, fim, repeticao)`, when given, is told the rows [inicio,
// fim) of each lot written, once its messages are in `arvore`, and each row run
// again after its lot failed (fim = inicio + 1, `repeticao` true) once it ran.
using TExecutarLinha = std::function<void(size_t i, TnMsgTreeLista &arvore, bool repeticao)>;
using TAoGravarLote = std::function<void(size_t inicio, size_t fim, bool repeticao)>;
void ProcessarEmLotes(const std::vector<qint64> &bens, TnMsgTreeLista &arvore,
                      const std::vector<TnDMPowerParam *> &conduzidos, const TExecutarLinha &executar,
                      const TAoGravarLote &aoGravarLote = {});

} // namespace VexaLoteMovimentos
