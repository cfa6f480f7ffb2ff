#pragma once
// Revaluation of an asset's fair-value book: the current fair-value
// configuration ends the day before the revaluation date and a new one starts
// on it with the new value and useful life; the charges are regenerated from
// that month.

#include "TnParametro.h"

#include <QDate>
#include <QList>
#include <QString>

class TnPowerParam;
namespace VexaContabilizacaoMovimento {
class TGravacaoGuardada;
}

class TVexaServicoReavaliacao {
public:
    ~TVexaServicoReavaliacao();

    // The library's instance.
    static TVexaServicoReavaliacao &ServicoReavaliacao();

    // One revaluation; the error text (empty on success). On the desktop the
    // data come from a dialog (a null date, 0, 0 are passed) and errors are
    // raised; in the web-server executable the values are the arguments and
    // errors come back as the text.
    QString Reavaliar(int codigoEmpresa, double codigoBem, const QDate &data, double valor, int vidaUtil);
    void RealizarNovaConfiguracao();

    // The revaluation's items, for the dialog and the web page, bound to the
    // members of p when given.
    struct TParams {
        QDate pData;
        double pValor = 0;
        qint64 pVidaUtil = 0;
    };
    static QList<TnParametro> Parametros(TParams *p = nullptr);
    // The dialog's values; false when cancelled.
    bool ColetarDados();
    // Under the guarded write's locks (taken by `guarda`), in the writing transaction.
    void ValidarOperacao(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda);
    void EncerrarConfiguracaoAtual();
    void CriarNovaConfiguracao();

private:
    void Falhar(const QString &texto);

    int FCodigoEmpresa = 0;
    double FCodigoBem = 0;
    QDate FDataReav;
    double FValorReav = 0;
    int FVidaUtilReav = 0;
    int FTipoDepreciacao = 0;
    double FValorEncargoAcumulado = 0;
    QDate FDataUltimaValorJusto;
    QString FMensagemErro;
};

// The accessor of the classic units.
inline TVexaServicoReavaliacao &ServicoReavaliacao()
{
    return TVexaServicoReavaliacao::ServicoReavaliacao();
}
