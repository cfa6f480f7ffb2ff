/*
 * Records the final name of each file written, in write order, and its pending temporary name, so
 * a run can rename them after commit or delete them.
 */
#include "VexaDestinoContabilizacao_U.h"

#include "Nmodos.h"
#include "Nutilarquivo.h"
#include "TnControleMensagem.h"

#include <QFile>

TVexaDestinoContabilizacao::~TVexaDestinoContabilizacao() = default;

void TVexaDestinoContabilizacao::GravarArquivo(const QStringList &linhas, QString nomeArquivo)
{
    const QString temporario = Nutilarquivo::GravarConteudoTemporario(linhas, nomeArquivo, Nmodos::EhHttpExe());
    FArquivosGravados << nomeArquivo + QStringLiteral(".txt");
    FTemporarios << temporario;
}

void TVexaDestinoContabilizacao::ConfirmarArquivosGravados()
{
    while (!FTemporarios.isEmpty()) {
        // The pending temporaries are the last ones written, in order. So the first one's final
        // name is at size minus pending: 3 files with 2 pending gives index 1. It is removed only
        // after the rename, so a failed rename leaves it pending.
        const QString final = FArquivosGravados.at(FArquivosGravados.size() - FTemporarios.size());
        Nutilarquivo::RenomearArquivo(FTemporarios.first(), final);
        FTemporarios.removeFirst();
        ControleMensagem().AddConfirmacao(QStringLiteral("Arquivo gerado com sucesso: ") + final);
    }
}

void TVexaDestinoContabilizacao::ExcluirArquivosGravados()
{
    for (const QString &arquivo : std::as_const(FTemporarios))
        QFile::remove(arquivo);
    FTemporarios.clear();
    FArquivosGravados.clear();
}
