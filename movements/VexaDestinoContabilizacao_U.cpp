#include "VexaDestinoContabilizacao_U.h"

#include "Nmodos.h"
#include "Nutilarquivo.h"
#include "TnControleMensagem.h"

TVexaDestinoContabilizacao::~TVexaDestinoContabilizacao() = default;

void TVexaDestinoContabilizacao::GravarArquivo(const QStringList &linhas, QString nomeArquivo)
{
    bool webExe = Nmodos::EhHttpExe();
    Nutilarquivo::GravarConteudoEmArquivo(linhas, nomeArquivo, webExe, QStringLiteral(".txt"));
    ControleMensagem().AddConfirmacao(QStringLiteral("Arquivo gerado com sucesso: ") + nomeArquivo +
                                      QStringLiteral(".txt"));
}
