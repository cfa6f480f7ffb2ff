#pragma once
// The standard scheduled-job registrations of the suite's modules, written into
// the job registry (JOBCADASTRO) after every conversion of the database. Running
// it again changes nothing: a registration is inserted when its class is new and
// updated only when its description or module differ; whether the job is active
// stays the administrator's choice.

#include <QList>
#include <QString>

class QObject;

struct TnJobCadastroPadrao {
    QString NomeClasse;
    QString Descricao;
    QString Modulo;
};

class TnInserirOuAtualizarJobCadastroPadrao
{
public:
    // Inside the caller's transaction when one is open; raises ErroServico when
    // the registry cannot be written. The sender is not used.
    static void Executar(QObject *sender);
    // The registrations Executar writes.
    static QList<TnJobCadastroPadrao> JobsPadrao();
};
