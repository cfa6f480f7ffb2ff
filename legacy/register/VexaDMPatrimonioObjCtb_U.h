#pragma once
// The item per ledger account of the older item model (PATRIMONIOOBJCTB): the
// checks before a save, the guards on change and delete, defaults, which fields
// are enabled and required, the status text of a written-off item and the
// opening of the item's allocations. Every stored row keeps its header
// (PATRIMONIOOBJ) in step by statements of the module's own
// (VexaDMPatrimonioObjCtbCabecalho.cpp); the entry suggestions are in
// VexaDMPatrimonioObjCtbSugestoes.cpp.

#include "TnDMTabela.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>

namespace SqlExecucao {
class TComando;
}

class TVexaDMPatrimonioObjCtb : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMPatrimonioObjCtb(QObject *parent = nullptr);
    ~TVexaDMPatrimonioObjCtb() override;

    void Refresh() override;
    void ConfigurarTabela() override;
    void ConfigurarCampo(TnField *campo) override;
    void ConfigurarAutoValor() override;
    void ConfigurarAutoRequerido() override;
    void ValidarDado() override;
    void LimparChaveConfig() override;
    void nClientDataSetAfterPost(TnClientDataSet *ds) override;
    void nClientDataSetBeforeDelete(TnClientDataSet *ds) override;
    void nClientDataSetAfterScroll(TnClientDataSet *ds) override;
    void BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied) override;
    void AfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind) override;

    // ---- Checks -----------------------------------------------------------------------------------
    // A calculated period, a write-off or derived rows lock the listed fields.
    void ValidarAlteracao();
    // Whether a field the allocation modules show changed in this edit.
    void VerificarAlteracaoCabecalho();
    bool AtualizarCabecalho() const { return FAtualizarCabecalho; }
    bool MostrarDMAux() const { return FMostrarDMAux; }

    // ---- Status and settings -------------------------------------------------------------------------
    // "Vendido em: 05/02/2026" for a written-off row; empty otherwise.
    QString MontarTextoAux() const;
    Q_INVOKABLE QVariant TextoComplemento(const QString &campo) const;
    bool GetContabilizaPorItem();

    // ---- Allocations and tools -----------------------------------------------------------------------
    void ExibirDMCentroCusto();
    void ExibirDMLocalFisico();
    void ExibirDMAuxiliar(const QString &classe);
    // Clears the field and runs its entry suggestion again (the form's current field).
    void actRecalcularCampo(const QString &campo);

    // ---- Entry suggestions --------------------------------------------------------------------------
    void nClientDataSetNUMEROITEMDefIntEnter(TnField *campo);
    void nClientDataSetNUMEROADICAODefIntEnter(TnField *campo);
    void nClientDataSetNUMEROADICAODefIntExit(TnField *campo);
    void nClientDataSetPERCENTENCARGODefIntEnter(TnField *campo);
    void nClientDataSetVALORENCARGOACUMDefIntEnter(TnField *campo);
    void nClientDataSetDATALCTOPATDefIntExit(TnField *campo);
    void nClientDataSetDACONBASECALCULODefIntEnter(TnField *campo);
    void nClientDataSetDATAINICIALCREDDefIntEnter(TnField *campo);
    void nClientDataSetDATAFINALCREDDefIntEnter(TnField *campo);
    // With a field: empty and the row in edit or insert; without: the row in edit or insert.
    bool IsCalcular(TnField *campo = nullptr) const;

    // ---- Header ------------------------------------------------------------------------------------------
    // The header values an account row carries.
    struct TRecDadosPatObj {
        int CodigoEmpresa = 0;
        qint64 CodigoPatrimonioObj = 0;
        QVariant CodigoPatrimonioObjOrig;
        int TipoPatrimonio = 0;
        QDate DataLctoPat;
        int Quantidade = 0;
        double ValorPatrimonio = 0;
        int DACONCredito = 0;
        QVariant DACONBASECALCULO;
        QString NumeroChapa;
        QDate DataGarantia;
        QString DescrPatrimonio;
        QDate DataInicialCred;
        QDate DataFinalCred;
    };
    static TRecDadosPatObj CarregarDadosPatObj(TnClientDataSet *delta);
    // The next header code of the company: read once, then counted up in memory.
    qint64 GetCodigoObj(int codigoEmpresa);
    // Inserts the header (a taken code is skipped, up to 10 times) and gives its code.
    qint64 InserirObjetoPat(const TRecDadosPatObj &dados);
    // Rewrites the header; with several account rows its date, value and credit stay.
    int AlterarObjetoPat(const TRecDadosPatObj &dados);
    // Deletes the header when no account row refers to it any more.
    int ExcluirObjetoPat(int codigoEmpresa, qint64 codigoPatrimonioObj);
    qint64 CodigoPatObj() const { return FCodigoPatObj; }
    void SetCodigoPatObj(qint64 codigo) { FCodigoPatObj = codigo; }

private:
    TnField *Campo(const char *nome) const;
    int CodigoEmpresa() const;
    int CodigoEstab() const;
    int TipoEncargoConta() const;
    QDate InicioExercicio() const;
    void CarregarContabilizaItem();
    void ConfigurarRegistro();
    // A field the row's set-up depends on changed: set it up again (an imported
    // row is set up once, when filled).
    void CampoMudou();
    // CONTAIMOB and TIPOCONTA of the row's account, and whether the date falls in
    // a calculated period (an import reads each account and date once).
    std::optional<QVariantList> DadosConta();
    bool PeriodoApurado(int empresa, const QDate &data);
    // The first listed field changed in this edit, or null.
    TnField *CampoAlterado(const QString &lista) const;
    void PrepararSQLInsDelObj();
    SqlExecucao::TComando &ComandoUpdate(bool reduzido);

    QString FChaveConfigObj;
    QString FChavePessoa;
    QString FEmpresaContabiliza;
    bool FContabilizaPorItem = false;
    bool FMostrarDMAux = true;
    bool FAtualizarCabecalho = false;
    bool FConfigurandoTabela = false;
    qint64 FCodigoPatObj = 0;
    // The header code count as a group of rows started to be written.
    std::pair<QString, qint64> FCodigosNoGrupo;
    QString FStatus;
    std::unique_ptr<SqlExecucao::TComando> FInsertOBJ, FInsertOBJLivre, FDeleteOBJ, FUpdateOBJ, FUpdateOBJReduzido;
    QHash<QPair<int, qint64>, std::optional<QVariantList>> FContasImportacao;
    QHash<QPair<int, QDate>, bool> FApuradoImportacao;
};
