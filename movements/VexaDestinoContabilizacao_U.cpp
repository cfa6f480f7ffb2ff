#include "VexaDestinoContabilizacao_U.h"

#include "Nmodos.h"
#include "Nutilarquivo.h"
#include "TnControleMensagem.h"

#include <QFile>

TVexaDestinoContabilizacao::~TVexaDestinoContabilizacao() = default;

void TVexaDestinoContabilizacao::GravarArquivo(const QStringList &linhas, QString nomeArquivo)
{
    bool webExe = Nmodos::EhHttpExe();
    Nutilarquivo::GravarConteudoEmArquivo(linhas, nomeArquivo, webExe, QStringLiteral(".txt"));
    FArquivosGravados << nomeArquivo + QStringLiteral(".txt");
    ControleMensagem().AddConfirmacao(QStringLiteral("Arquivo gerado com sucesso: ") + nomeArquivo +
                                      QStringLiteral(".txt"));
}

void TVexaDestinoContabilizacao::ExcluirArquivosGravados()
{
    for (const QString &arquivo : std::as_const(FArquivosGravados))
        QFile::remove(arquivo);
    FArquivosGravados.clear();
}
