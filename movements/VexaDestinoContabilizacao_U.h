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

    // The files this destination writes: each is written under a temporary name
    // beside its own and gets its name once the run's transaction has committed
    // (ConfirmarArquivosGravados, which reports each file and raises EnErro
    // saying where a file stays when it cannot be renamed); a run that does not
    // commit removes them (ExcluirArquivosGravados) and leaves no file behind.
    const QStringList &ArquivosGravados() const { return FArquivosGravados; }
    void ConfirmarArquivosGravados();
    void ExcluirArquivosGravados();

protected:
    // Writes the lines as a ".txt" file for an outside system (Windows-1252, CR LF;
    // in the web-executable mode for the web client), under its temporary name.
    void GravarArquivo(const QStringList &linhas, QString nomeArquivo);

private:
    QStringList FArquivosGravados;
    // The temporary names of the last files of FArquivosGravados, not yet renamed.
    QStringList FTemporarios;
};
