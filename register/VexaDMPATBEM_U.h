#pragma once
// The asset register: one row of PATBEM per asset number and addition of a
// company. Numbering of new assets and additions, the link of the purchase's
// fiscal entry, the checks before a save and a delete, and which fields may be
// changed once an asset has movements or posted values. The form keeps the
// asset's details (allocations, configurations, credit rules, fiscal documents,
// group details) in pages that follow the current asset, and offers the
// per-asset queries and the two duplications.

#include "Nutilform.h"
#include "TnAction.h"
#include "TnDMTabela.h"

#include <QDate>
#include <functional>
#include <vector>

class TVexaDMPatBemDetalhe;

class TVexaDMPATBEM : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMPATBEM(QObject *parent = nullptr);
    ~TVexaDMPATBEM() override;

    void Refresh() override;
    void DepoisConfigurar(QObject *form) override;
    void ConfigurarTabela() override;
    void ConfigurarCampo(TnField *campo) override;
    void ConfigurarAutoValor() override;
    void ValidarDado() override;

    void DataModuleCreate() override;
    void nClientDataSetAfterInsert(TnClientDataSet *ds);
    void nClientDataSetAfterPost(TnClientDataSet *ds) override;
    void nClientDataSetAfterApplyUpdates(TnClientDataSet *ds) override;
    void nClientDataSetAfterCancel(TnClientDataSet *ds);
    void nClientDataSetAfterScroll(TnClientDataSet *ds) override;
    void nClientDataSetBeforeDelete(TnClientDataSet *ds) override;
    void AfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind) override;
    // A new asset is written under the company's numbering lock: the number the
    // form proposed, taken meanwhile by another session, becomes the next free one.
    void BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied) override;
    void nDataSetProviderAfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind);
    void nClientDataSetNUMEROBEMDefIntEnter(TnField *campo);
    void nClientDataSetNUMEROBEMDefIntExit(TnField *campo);
    void nClientDataSetADICAODefIntExit(TnField *campo);
    void nClientDataSetNUMEROCHAPEIRADefIntEnter(TnField *campo);
    void nClientDataSetTIPOPATRIMONIODefIntChange(TnField *campo);
    // Destroys the details for good and the group page's objects.
    void DoFormDestroy() override;

    // ---- Detail pages ---------------------------------------------------------------------------
    // Titles of the pages: "Conta Contábil (&2)" ... on the desktop, without the
    // accelerators in the web modes.
    QString TITULO_CONTA, TITULO_CONFIGURACAO, TITULO_DACON, TITULO_DOCUMENTO, TITULO_GRUPO;
    struct TDetalhePagina {
        QString Classe;
        QString Titulo;
    };
    // The detail pages, in order.
    QList<TDetalhePagina> DetalhesPaginas() const;
    // Takes over a detail module shown in a page of the form: the register keeps
    // it in step with the current asset and destroys it with the form.
    void AdicionarDetalhe(TnDMPtr detalhe);
    const std::vector<TnDMPtr> &Detalhes() const { return FDetalhes; }
    // Hands the current asset to every detail (after a scroll, after a post, on
    // Refresh); nothing in import mode or while already preparing.
    void PrepararDetalhes();
    void PrepararDetalhe(TVexaDMPatBemDetalhe *detalhe);
    // The desktop's group page, prepared with the details when the company uses groups.
    std::function<void()> AoPrepararGrupo;

    // ---- Tools ------------------------------------------------------------------------------------
    // "Duplicar Bem": refused for merged, written-off and transferred assets;
    // the posted-periods question; then the duplication service.
    void actDuplicarBem();
    // "Duplicar Adição": refused on addition 0; the process, modal.
    void actDuplicarAdicao();
    // A per-asset query (key "Consulta") run on the current asset.
    void ExibirConsulta(const QString &classe);
    // The web client's charges query of the current asset.
    TnActionList nActionList;
    TnActAbrirProcesso *nActConsultaEncargosCloud;

    // ---- Web --------------------------------------------------------------------------------------
    QString PegarJsonConfigExtra() const override;
    // The first product of a fiscal entry: {"descricaoProduto":..., "valorUnitario":...}.
    static QString PegarDadosProdutoAjax(int codigoEmpresa, qint64 chaveLcto);
    // The fiscal entry's date, "yyyy-mm-dd"; empty when there is none.
    static QString PegarDataAquisicaoAjax(int codigoEmpresa, qint64 chaveLcto);

    // After the desktop's extension of the form (pages, status label, tool
    // buttons, group page): the details go with the form.
    void PrepararDetalhesForm(QObject *form);

    // Status text of the current row ("Vendido Totalmente em 05/03/2024").
    QString PegarDescrisaoStatusIten() const;
    // The form shows the status text beside the asset code.
    Q_INVOKABLE QVariant TextoComplemento(const QString &campo) const
    {
        return campo.compare(QLatin1String("CODIGOBEM"), Qt::CaseInsensitive) == 0 ? QVariant(FStatus) : QVariant();
    }
    QDate DataParaVerificacaoDaContabilizacao() const;
    int PegarCodigoEstabBem() const;

private:
    qint64 BemGravado() const;
    TnField *Campo(const char *nome) const;
    int CodigoEmpresa() const;
    void AtribuirProximoNumero();
    void AtribuirProximaAdicao();
    bool AdicaoCadastrada() const;
    // Number, addition, value, dates, kind and quantity may change only while the
    // asset has no movement after its acquisition, was not merged and lies after
    // the posted periods.
    void HabilitarCampos();
    void HabilitarDataIncorporacao();
    void ConfigurarRegistro();
    void VerificarTipoLancamentoContabil();
    void VincularDocumentoFiscal(TnClientDataSet *delta, TnUpdateKind kind);
    void AtualizarNumeroAdicoes(TnClientDataSet *delta);
    // The question on posted periods after the acquisition; "Não" cancels.
    void ConfirmarContabilizacaoPosterior();

    std::vector<TnDMPtr> FDetalhes;

    qint64 FCodigoBem = 0;
    // The last number proposed to a new asset (0: none).
    qint64 FNumeroProposto = 0;
    bool FEmManutencao = false;
    bool FConfigurandoTabela = false;
    int FAdicoesRenumeradas = 0;
    QString FStatus;
};
