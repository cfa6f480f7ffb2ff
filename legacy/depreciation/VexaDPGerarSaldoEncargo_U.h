#pragma once
// The item charge balance providers: per plan code (ledger account, cost centre
// or location) and branch, the items' charges before and within a period, their
// sum and the acquisition values, with the synthetic codes' totals and, for cost
// centres and locations, a detail by ledger account. Internal: created by class
// name, driven by the panel's parameters or by the published properties, read
// through the datasets "nClientDataSet" and "cdsDetalhamento". Reads only.

#include "TnDMPowerParam.h"
#include "VexaSaldoEncargoBD.h"

#include <QDate>
#include <QString>

class TnClientDataSet;

class TVexaDPGerarSaldoEncargo : public TnDMPowerParamInterno
{
    Q_OBJECT
    Q_PROPERTY(int CodigoEmpresa READ CodigoEmpresa WRITE SetCodigoEmpresa)
    Q_PROPERTY(QString CodigoPatrimonio READ CodigoPatrimonio WRITE SetCodigoPatrimonio)
    Q_PROPERTY(QString CodigoEstab READ CodigoEstab WRITE SetCodigoEstab)
    Q_PROPERTY(QString Codigo READ Codigo WRITE SetCodigo)
    Q_PROPERTY(QString Classif READ Classif WRITE SetClassif)
    Q_PROPERTY(QDate DataInicial READ DataInicial WRITE SetDataInicial)
    Q_PROPERTY(QDate DataFinal READ DataFinal WRITE SetDataFinal)
    Q_PROPERTY(int RelacionarEstab READ RelacionarEstab WRITE SetRelacionarEstab)
    Q_PROPERTY(bool TotalizarSintetica READ TotalizarSintetica WRITE SetTotalizarSintetica)
    Q_PROPERTY(bool ListarMovimentoZero READ ListarMovimentoZero WRITE SetListarMovimentoZero)
public:
    ~TVexaDPGerarSaldoEncargo() override;

    void Executar() override;

    // The published properties are the parameters' members: a caller by class
    // name sets them or the panel's items. A property set settles the panel
    // first, so that the run keeps it.
    int CodigoEmpresa() const { return int(FParams.pCodigoEmpresa); }
    QString CodigoPatrimonio() const { return FParams.pCodigoPatrimonio; }
    QString CodigoEstab() const { return FParams.pCodigoEstab; }
    QString Codigo() const { return FParams.pCodigo; }
    QString Classif() const { return FParams.pClassif; }
    QDate DataInicial() const { return FParams.pDataInicial; }
    QDate DataFinal() const { return FParams.pDataFinal; }
    int RelacionarEstab() const { return FParams.pRelacionarEstab; }
    bool TotalizarSintetica() const { return FParams.pTotalizarSintetica; }
    bool ListarMovimentoZero() const { return FParams.pListarMovimentoZero; }
    void SetCodigoEmpresa(int v) { Definir(FParams.pCodigoEmpresa, qint64(v)); }
    void SetCodigoPatrimonio(const QString &v) { Definir(FParams.pCodigoPatrimonio, v); }
    void SetCodigoEstab(const QString &v) { Definir(FParams.pCodigoEstab, v); }
    void SetCodigo(const QString &v) { Definir(FParams.pCodigo, v); }
    void SetClassif(const QString &v) { Definir(FParams.pClassif, v); }
    void SetDataInicial(const QDate &v) { Definir(FParams.pDataInicial, v); }
    void SetDataFinal(const QDate &v) { Definir(FParams.pDataFinal, v); }
    void SetRelacionarEstab(int v) { Definir(FParams.pRelacionarEstab, v); }
    void SetTotalizarSintetica(bool v) { Definir(FParams.pTotalizarSintetica, v); }
    void SetListarMovimentoZero(bool v) { Definir(FParams.pListarMovimentoZero, v); }

protected:
    using TDimensao = VexaSaldoEncargoBD::TDimensao;
    // The plan-code parameter of the dimension and its hint, and the panel's caption.
    struct TDeclaracaoSaldo {
        QString Caption;
        QString ParametroCodigo;
        QString DicionarioCodigo;
        QString DicaCodigo;
    };
    TVexaDPGerarSaldoEncargo(const TDeclaracaoSaldo &d, QObject *parent);
    virtual TDimensao Dimensao() const = 0;

private:
    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QString pCodigoPatrimonio;
        QString pCodigoEstab;
        QString pCodigo;
        QString pClassif;
        QDate pDataInicial;
        QDate pDataFinal;
        int pRelacionarEstab = 0;
        bool pTotalizarSintetica = true;
        bool pListarMovimentoZero = false;
        // Only the panel asks for the detail (the account plan has no such item).
        bool pRelacConta = false;
    } FParams;

    template <class T> void Definir(T &campo, const T &valor)
    {
        if (!ValidadoParaVersaoAtual())
            ExecutarValidacao();
        campo = valor;
    }
    static TnDeclaracaoProcesso Declaracao(const TDeclaracaoSaldo &d, TParams &p);
    std::vector<VexaSaldoEncargo::TPlano> CriarEstrutura(const VexaSaldoEncargoBD::TFiltros &f) const;
    void CarregarSaldo(const std::vector<VexaSaldoEncargo::TLinha> &linhas);
    void CarregarDetalhe(const std::vector<VexaSaldoEncargo::TDetalhe> &detalhes);
};
