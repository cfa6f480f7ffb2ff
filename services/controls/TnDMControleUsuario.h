#pragma once
// The logged-in user's posting window. A date or range is allowed when the user
// holds the right (DireitoLctoPat for the asset checks, DireitoLctoCtb for the
// accounting check), when the company has no window yet (both dates empty), or
// when the range lies within the window; a single bound limits one side only.
// The window is per company; the branch argument is ignored. The asset window is
// CFGEMPRESAPAT.DATAINICIALLCTOUSU/DATAFINALLCTOUSU, the accounting window the
// same columns of CFGEMPRESACTB. The refusal text ends in ".".

#include <QDate>
#include <QString>

class TnClientDataSet;

class TnDMControleUsuario {
public:
    // Empty when allowed, else the refusal text; with levantar true the refusal
    // is raised as ErroServico instead.
    QString VerificarLimiteUsuarioLctoPat(int codigoEmpresa, int codigoEstab, const QDate &dataInicial,
                                          const QDate &dataFinal, bool levantar = false);
    // The asset check on the company's window already read (CFGEMPRESAPAT's
    // two dates, invalid when it has none).
    QString VerificarLimiteUsuarioLctoPat(const QDate &inicioJanela, const QDate &fimJanela, const QDate &dataInicial,
                                          const QDate &dataFinal);
    QString VerificarLimiteUsuarioCtb(int codigoEmpresa, int codigoEstab, const QDate &dataInicial,
                                      const QDate &dataFinal, bool levantar = false);
    // Raises the refusal as a field error (EnField) on the named date field of the
    // current row, whose company is its CODIGOEMPRESA.
    void ValidarAcaoUsuarioPat(const TnClientDataSet &dataSet, const QString &nomeCampoData);

    static QString TextoRecusa(const QDate &inicio, const QDate &fim);
};

// The instance of the session's connection.
TnDMControleUsuario &ControleUsuario();
