#pragma once
// CST PIS/COFINS replacement: every PIS/COFINS credit instalment of the company,
// of the months and assets chosen, whose CST of PIS, of COFINS or of both equals
// the current value takes the new one. Runs in the framework's transaction;
// errors are reported in the message tree.

#include "TDPParam.h"
#include "TVexaServicosDACON.h"
#include "TnDMPowerParam.h"

#include <QDate>

struct TnParametro;

class TVexaDPAlterarCstPisCofins : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPAlterarCstPisCofins(QObject *parent = nullptr);

    static const QList<TnParametro> &Parametros();
    struct TParams : TDPParam {
        QString pCodigoEmpresa;
        QDate pPeriodoInicial;
        QDate pPeriodoFinal;
        QString pCodigoBem;
        QString pAlterar;
        QString pCstAtual;
        QString pCstNova;
        TParams();
    };

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    QString PegarVerificaSelecao() const override;
    void ValidarDado() override;
    void Executar() override;
    void DataModuleCreate() override;

    // The parameters as the service takes them; the whole-number texts raise when
    // they are not numbers.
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
