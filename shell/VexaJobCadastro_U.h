#pragma once
// The hook the project loop calls after it has converted the database: the
// suite's standard scheduled jobs are registered (inserted or updated).

class QObject;

class TVexaJobCadastro {
public:
    static void DepoisConverter(QObject *sender);
};
