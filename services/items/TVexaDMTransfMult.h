#pragma once
// The split of an item's quantity and value over cost centres or physical
// locations, shown modally (Ndialogs::ExibirFormModal) by the movements that
// move an item's allocation: the item write-off's remainder, the transfers
// between cost centres or locations and the merges. Created by class name
// ("TVexaDMTransfMult", CriarDMNovo); the caller sets the company, the kind and
// the amounts, adds the row describing what is split and the starting
// distribution, in either order around CriarForm, and reads the rows after Ok.
// Nothing is read from or written to the database but the descriptions and
// types of the codes typed.

#include "TnDMTabela.h"

#include <vector>

class TVexaDMTransfMult : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMTransfMult(QObject *parent = nullptr);

    // 1 physical locations, 2 cost centres.
    enum { Local = 1, CentroCusto = 2 };

    void SetCodigoEmpresa(int codigo) { FCodigoEmpresa = codigo; }
    void SetCodigoPatrimonioObjCtb(qint64 codigo) { FCodigoPatrimonioObjCtb = codigo; }
    void SetQuantidade(int quantidade) { FQuantidade = quantidade; }
    void SetValorPatrimonio(double valor) { FValorPatrimonio = valor; }
    // The kind: the other dimension's code and description are hidden.
    void SetTipoLocal(int tipo);
    int TipoLocal() const { return FTipoLocal; }

    // The row describing what is split (the header shown above the rows).
    void AdicionarCabecalho(qint64 codigoPatrimonioObjCtb, int quantidade, double valor);
    // A row of the starting distribution: into the editable rows and into the
    // reference rows.
    void AdicionarLinha(qint64 codigo, int quantidade, double valor);

    // The header row, the reference rows and (nClientDataSet) the editable rows.
    TnClientDataSet *cdsCabecalho;
    TnClientDataSet *cdsOrigem;

    struct TLinha {
        qint64 Codigo = 0;
        int Quantidade = 0;
        double Valor = 0;
    };
    // The editable rows, as they stand.
    std::vector<TLinha> Linhas() const;
    // The rows of a split's dataset (the code in `campoCodigo`, QUANTIDADE,
    // VALORPATRIMONIO), its current row kept; none while it is closed.
    static std::vector<TLinha> LerLinhas(TnClientDataSet *ds, const QString &campoCodigo);
    // A value in whole cents: how the splits compare and subtract values.
    static qint64 Centavos(double valor);
    // The distribution as Ok accepts it: at least one row, every code an
    // analytic cost centre or location of the company, no code twice,
    // quantities and values not negative, and their sums equal to the amounts
    // to split (values in cents). Raises EnErro with the first fault.
    void ValidarDistribuicao() const;
    void ConfirmarFormModal() override;
    Q_INVOKABLE QString TextoCabecalho() const;

    void DataModuleCreate() override;
    void ConfigurarTabela() override;

private:
    QString CampoCodigo() const;
    QString CampoDescricao() const;
    void PreencherDescricao(TnField *campo);
    void AbrirSeFechado();

    int FCodigoEmpresa = 0;
    qint64 FCodigoPatrimonioObjCtb = 0;
    int FQuantidade = 0;
    double FValorPatrimonio = 0;
    int FTipoLocal = Local;
};
