#pragma once
// The asset posting run: for a company, its branches and a range of months it
// clears and regenerates, through the posting service, the journal entries of
// the asset model, and hands them all to one destination (the suite's journal or
// a posting file); then it records the months as posted.
//
// One transaction holds the whole run: each branch works in a savepoint of its
// own, the posted periods are recorded and the destination writes last, just
// before the commit. A run that stops early (a later posted period, the user's
// refusal, a branch with differences, an error of the service or of the
// destination) rolls everything back, so the entries and periods of earlier runs
// stay as they were; a file written before a failed commit is deleted.

#include "IConfigTamuProcedimento.h"
#include "TnDMPowerParam.h"

#include <QDate>
#include <memory>
#include <vector>

class TGrupoLancamento;
class TnClientDataSet;
class TnProgresso;
class TVexaDestinoContabilizacao;
class TVexaServicoContabilizacao;

// A branch whose entries were generated, to record as posted at the end.
struct TnInfoPeriodoApurado {
    int CodigoEstab = 0;
    QDate DataInicial;
    QDate DataFinal;
};

class TVexaDPContabilizarBem : public TnDMPowerParam, public IConfigTamuProcedimento
{
    Q_OBJECT
public:
    explicit TVexaDPContabilizarBem(QObject *parent = nullptr);
    ~TVexaDPContabilizarBem() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        // The first day of the first month and of the last month.
        QDate pDataInicial, pDataFinal;
        int pTipoContabilizar = 0;
        QString pTipoLancamento, pCodigoEstab, pArquivo;
    };

    void ValidarDado() override;
    void Executar() override;
    void DepoisConfigurar(QObject *form) override;
    void DataModuleCreate() override;
    void npqPowerParamParamChange(TnPowerParam *sender, TnPowerParamItem *item) override;
    void ConfigurarTamuProcedimento(bool configurar) override;

    // The company posts per item (posting mode 2), read again only when the
    // company changes.
    bool GetContabilizaItem();
    int GetCodigoEmpresa() const;
    // First day of the first month; last day of the last month (null when the
    // parameter is not a month).
    QDate GetDataInicial() const;
    QDate GetDataFinal() const;

    // The destination created by the last validation (null before one).
    TVexaDestinoContabilizacao *Destino() const { return FDestinoContabilizacao.get(); }

protected:
    // With the menu actions of an edition of its own.
    TVexaDPContabilizarBem(QList<TnAcaoMenu> acoes, QObject *parent);
    // The destination of the chosen kind; tests put their own in its place.
    virtual std::unique_ptr<TVexaDestinoContabilizacao> CriarDestino(int tipo);
    // The extra expression and dictionary of pArquivo as a Tamu procedure.
    void ConfigurarArquivoTamu();

private:
    // The file and the origin's flag are required while the run writes a file.
    static TnRequeridoQuando EmArquivo(const TVexaDPContabilizarBem *dm);
    void VerificarContabilizaItem();
    void ExecutarAuditoria();
    // The company as a list of companies (empty: every company).
    QString ListaEmpresas() const;
    // Refuses branches named in pCodigoEstab that the company does not have.
    void VerificarFiliais();
    void ValidarTiposContabilizacao();
    void InspecionarAuditoria(TnClientDataSet *ds);
    // Checks 1 to 3 of a branch: the refusal's text, empty when it may go on.
    QString RecusaEstab(int codigoEstab);
    // Check 4: raises when the run must end.
    void VerificarPeriodosContabilizados(int codigoEstab);
    void GerarPeriodosEstab(int codigoEstab, TGrupoLancamento &grupo, TnClientDataSet &periodos);
    void RegistrarPeriodosApurados();

    TParams FParams;
    std::unique_ptr<TVexaServicoContabilizacao> FServico;
    std::vector<TnInfoPeriodoApurado> FPeriodosApurados;
    std::unique_ptr<TVexaDestinoContabilizacao> FDestinoContabilizacao;
    std::unique_ptr<TnProgresso> FProgresso;
    bool FContabilizaItem = false;
    int FOldEmpresa = 0;
};
