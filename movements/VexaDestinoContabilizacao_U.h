#pragma once
// Where a posting run's entries go: the suite's journal or a posting file. The
// run creates the destination through TVexaFactoryDestinoContabilizacao, lets it
// ask for extra data while validating, and hands it the whole group at the end.

#include <QString>
#include <QStringList>

class TGrupoLancamento;

class TVexaDestinoContabilizacao {
public:
    virtual ~TVexaDestinoContabilizacao();
    virtual void ProcessarGrupoLancamentos(const TGrupoLancamento &grupo, const QString &nomeArquivo) = 0;
    virtual void ColetarInformacoesAdicionais() = 0;

    // The files this destination wrote, and their removal (a run whose
    // transaction did not commit leaves no file behind).
    const QStringList &ArquivosGravados() const { return FArquivosGravados; }
    void ExcluirArquivosGravados();

protected:
    // Writes the lines as a ".txt" file for an outside system (Windows-1252, CR LF;
    // in the web-executable mode for the web client) and reports it.
    void GravarArquivo(const QStringList &linhas, QString nomeArquivo);

private:
    QStringList FArquivosGravados;
};
