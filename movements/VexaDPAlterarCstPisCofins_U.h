#pragma once
// CST PIS/COFINS replacement: every PIS/COFINS credit instalment of the company,
// of the months and assets chosen, whose CST of PIS, of COFINS or of both equals
// the current value takes the new one. Runs in the framework's transaction;
// errors are reported in the message tree.

#include "TVexaServicosDACON.h"
#include "TnDMPowerParam.h"

#include <QDate>

class TVexaDPAlterarCstPisCofins : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPAlterarCstPisCofins(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QDate pPeriodoInicial;
        QDate pPeriodoFinal;
        QString pCodigoBem;
        int pAlterar = 1;
        int pCstAtual = 0;
        int pCstNova = 0;
    };

    void ValidarDado() override;
    void Executar() override;

    // The parameters as the service takes them.
    int GetCodigoEmpresa() const;
    int GetAlterar() const;
    int GetCSTAtual() const;
    int GetCstNova() const;
    QString GetCodigoBem() const;
    QDate GetPeriodoInicial() const;
    QDate GetPeriodoFinal() const;
    TTipoCst GetTipoCst() const;
    bool ConfirmacaoDoUsuario() const;

private:
    TParams FParams;
};
