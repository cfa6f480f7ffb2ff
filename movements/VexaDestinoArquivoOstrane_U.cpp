/*
 * Turns each entry of the group into its journal lines, in group order, and writes them through
 * the base class's temporary file. An empty group writes nothing.
 */
#include "VexaDestinoArquivoOstrane_U.h"

#include "Nmodos.h"
#include "Nutil.h"
#include "VexaArquivoLancamento.h"

void TVexaDestinoArquivoOstrane::ProcessarGrupoLancamentos(const TGrupoLancamento &grupo, const QString &nomeArquivo)
{
    if (grupo.Vazio())
        return;
    QStringList linhas;
    for (const TVexaLancamento &l : grupo)
        linhas << NarquivoLancamento::LinhasDiario(l);
    QString nome = nomeArquivo;
    if (Nmodos::EhExecutorJobs())
        nome = NarquivoLancamento::NomeArquivoExecutorJobs(nome, grupo.Ultimo().CodigoEmpresa,
                                                            grupo.Ultimo().CodigoEstab, Nutil::Now());
    GravarArquivo(linhas, nome);
}
