#pragma once
// The transfers of legacy items made in a period as a tree of transfer chains:
// each node an object that received something by transfer (an item, a
// location or a cost centre), under the object it came from, loaded back as far
// as the data goes, each object once; selecting a node shows its row in the
// grid below the tree. The variants name the dimension and give the queries.

#include "TnArvore.h"
#include "TnDMPowerParamTab.h"
#include "VexaConsultaItens.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <vector>

class TnClientDataSet;

// The object of a tree node.
class TnObjetoPat : public QObject
{
    Q_OBJECT
public:
    explicit TnObjetoPat(QObject *owner = nullptr) : QObject(owner) {}
    double FCodigoObjeto = 0;
};

// The list of the tree's nodes read from cdsObjeto.
class TnListaClientDataSet : public TnLista
{
public:
    void ChecarObjetoValido(QObject *objeto) const override;
    int GetCount() const override;
    qint64 GetOrdemIndexByIndex(int i) override;
    QString GetPais(int i) override;
    QString GetText() override;
    QString GetTextByIndex(int i) override;

private:
    TnClientDataSet *Lista() const;
    void Ir(int i);
};

class TVexaDPConsultaTransferencia : public TnDMPowerParamTab
{
    Q_OBJECT
public:
    ~TVexaDPConsultaTransferencia() override;

    void Executar() override;

    // The tree the tab shows (its view model).
    TnArvoreTreeView *FTreeView;
    TnClientDataSet *cdsObjeto;

    void DoChange(TnNoArvore *no);
    void DoDeletion(TnNoArvore *no);

    // The period and object queries of the location and cost-centre variants:
    // the allocation table, its dimension and origin columns, the table of the
    // dimension and its description column.
    struct TAlocacao {
        const char *Tabela, *Campo, *CampoOrig, *TabelaDimensao, *Descricao;
    };
    static QString SqlAlocacao(const TAlocacao &a, bool objeto);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QDate pDataInicial;
        QDate pDataFinal;
        // Inclusion texts; empty: all.
        QString pCodigoEstab;
        QString pDimensao;
        QString pCodigoPessoa;
    };

protected:
    // What a variant declares besides its queries.
    struct TVariante {
        QString Caption;
        QString CaptionAcao;
        int Ordem = 0;
        QString AliasDimensao;
        QString CaptionDimensao;
        QString DicionarioDimensao;
        // The branch's column in the period query; the object's code column
        // in the object query.
        QString ColunaEstab;
        QString ColunaObjeto;
    };
    TVexaDPConsultaTransferencia(const TVariante &variante, QObject *parent);

    // The dimension's code column ("ContaCtb").
    virtual QString GetNomeCampoCodigo() const = 0;
    // The objects of a set of codes: the select list of the period query for
    // the codes that %1 (a condition on the object's code) keeps, at most one
    // row per code; named parameters pCodigoEmpresa and pDataFinal.
    virtual QString GetSqlCarregarObjeto() const = 0;
    // The period's transfers (pCodigoEmpresa, pDataInicial, pDataFinal), in
    // this column order: object, origin, dimension code, value, quantity, rate,
    // date, branch, item number, addition, the dimension's description, the
    // item's description.
    virtual QString GetSqlTransferencia() const = 0;

    TParams FParams;

private:
    struct TLinha {
        VexaConsultaItens::TLinhaItem Item;
        bool TemOrigem = false;
        qint64 Origem = 0;
    };
    QString GetFiltroParams() const;
    std::vector<TLinha> Ler(const QString &sql, const QVariantMap &valores) const;
    std::vector<TLinha> CarregarTransferencias() const;
    // Reads the objects of the origins not read yet, origins of origins too.
    void CarregarOrigens(const std::vector<TLinha> &linhas);
    void GerarLista(const std::vector<TLinha> &linhas);
    QString CarregarObjeto(qint64 codigo);
    void Adicionar(const TLinha &l, const QString &caminho);
    void GerarArvore();
    void ArrumarDescricao();
    void LimparDados();

    QString FColunaEstab;
    QString FColunaObjeto;
    bool FPodeChange = true;
    // The objects read, by code (none: read, no row).
    QHash<qint64, std::vector<TLinha>> FObjetos;
    // The path of each object in cdsObjeto, and its grid text.
    QHash<qint64, QString> FCaminhos;
    QHash<qint64, QString> FDescricoes;
    QHash<int, QString> FApelidos;
};
