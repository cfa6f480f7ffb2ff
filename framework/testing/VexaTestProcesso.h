#pragma once
// Expected-file tests of processes and of the menu (see VexaTestKit.h).
//
//   VexaTest::ConferirExecucao("esperado/contabilizacao", "TVexaDPContabilizarBem",
//                              {{"pDataInicial", "01/01/2024"}, {"pArquivo", "%SAIDA%/lotes.txt"}},
//                              {"cdsLote"});
//
// runs the class by name exactly as vexa-job does (Nprocesso::ExecutarPorNome)
// and compares, in the expected folder beside the test:
//   execucao.txt      the status, the refusal if any, and the message tree (the
//                     output folder written "%SAIDA%")
//   <dataset>.txt     each result dataset named: field names, then one row per
//                     line, values as VexaTest::Texto writes them
//   saida/...         every file the run wrote into its output folder, byte for
//                     byte; "%SAIDA%" in a parameter value stands for that folder
// Link: VexaTestingProcesso.

#include "Nprocesso.h"
#include "TnDM.h"
#include "VexaTestKit.h"

class TnClientDataSet;

namespace VexaTest {

using TParametros = QList<QPair<QString, QString>>;

// Runs the class by name exactly as vexa-job does. With `usuario`, as that user
// (logged in for the run); else as the user logged in, or as an administrator
// when nobody is (Ndireito::TnAdministradorLocal), as vexa-job's own login would.
Nprocesso::TExecucaoPorNome ExecutarPorNome(const QString &classe, const TParametros &parametros,
                                            const QString &usuario = QString());

void ConferirExecucao(const QString &pastaEsperada, const QString &classe, const TParametros &parametros,
                      const QStringList &dataSets = {});

// A dataset as text: field names, then the rows (all of them, in the current
// order; the cursor is kept).
QString TextoDataSet(TnClientDataSet *ds);

// The actions every registered class gives for the module set, in menu order
// (category, then order, then caption): one line per action,
// "category | order | caption | class | flags", flags "menu" (its own menu
// entry) and "direito" (under user-right control), "-" for none.
QString ArvoreMenu(const TnConjuntoModulos &modulos);

// Loads those of the named packages that were built (in ../lib beside the test
// program), as the programs load theirs.
void CarregarPacotesConstruidos(const QStringList &pacotes);

} // namespace VexaTest
