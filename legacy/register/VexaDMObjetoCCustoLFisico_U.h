#pragma once
// The base of the item allocations per cost centre and per physical location
// (PATRIMONIOOBJCCUSTO, PATRIMONIOOBJLFISICO): the rows of one item and date
// form the item's allocation from that date and are meant to add up to the
// item's quantity and value. The base keeps the allocated totals of the current
// row's item and date (summed over a second cursor on the stored rows, cached
// until that key changes or a row is saved or deleted), suggests what is left,
// refuses more than the item holds and, opened for one item, closes its form
// once the rows add up or asks before closing when they do not. Never
// registered by itself.

#include "TVexaDMObjetoCabecalho.h"

#include <memory>

class TVexaDMObjetoCCustoLFisico : public TVexaDMObjetoCabecalho {
    Q_OBJECT
public:
    // The dimension of the concrete module: its code column, the column of the
    // dimension's type in its lookup, and the refusal of a synthetic code.
    struct TDimensao {
        QString Campo;
        QString CampoTipo;
        QString MensagemAnalitico;
    };
    TVexaDMObjetoCCustoLFisico(TnDeclaracaoTabela declaracao, TDimensao dimensao, QObject *parent = nullptr);
    // The fields both tables share, with the dimension's origin column (hidden;
    // left alone by imports unless origemImportada).
    static QList<TnCampoTabela> Campos(const QString &origem, bool origemImportada);
    // The lookup of an allocation table: the first four columns with the
    // quantity and the value, its register as partner.
    static TnDeclaracaoTabela DeclaracaoConsulta(const QString &tabela, const QString &dimensao, const QString &caption,
                                                 const QString &parceiro, int ordem);
    ~TVexaDMObjetoCCustoLFisico() override;

    QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEmpresa"); }
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    void ConfigurarAutoValor() override;
    void LimparChaveConfig() override;
    void FiltrarDados() override;
    bool onCloseQueryEvent() override;
    void nClientDataSetAfterPost(TnClientDataSet *ds) override;
    void nClientDataSetAfterDelete(TnClientDataSet *ds) override;
    void nClientDataSetBeforeDelete(TnClientDataSet *ds) override;

    // ---- Allocated totals of the current row's item and date -----------------------------------------
    // Forgets the cached totals (a new second cursor when novaCopia) and sums again.
    void AtualizarValores(bool novaCopia);
    int GetQuantidadeLanc();
    double GetValorPatLanc();
    // True when the allocated totals equal the item's (values in cents).
    bool VerificarValores();
    bool CloseAutomatico() const { return FCloseAutomatico; }
    const TDimensao &Dimensao() const { return FDimensao; }

    // Entry suggestions: what the item holds beyond what is allocated.
    void DoQuantidadeEnter(TnField *campo);
    void DoValorPatrimonioEnter(TnField *campo);

private:
    void CriarFCDS();
    void CalcularValores();
    // The header follows the current row's item (from the menu it changes with the row).
    void SeguirItemDaLinha();
    // Opened for one item: a row still being typed is dropped, and the form
    // closes when the rows add up.
    void VerificarCloseForm();

    TDimensao FDimensao;
    QString FChaveValores;
    std::unique_ptr<TnClientDataSet> FCDS;
    bool FCloseAutomatico = false;
    int FQuantidadeLanc = 0;
    double FValorPatLanc = 0;
};
