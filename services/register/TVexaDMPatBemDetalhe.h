#pragma once
// The base of the asset's detail modules (depreciation configurations,
// allocations, fiscal documents, credit rules): the master asset they belong
// to, as the asset form hands it over each time it prepares its pages (or as
// the selection names it when a detail is opened by class name), the checks
// every detail row passes and the master's refresh after a detail row is saved.
// A detail is declared like any table module:
//
//   TVexaDMPATCFGBEM::TVexaDMPATCFGBEM(QObject *parent)
//       : TVexaDMPatBemDetalhe({.Tabela = QStringLiteral("PATCFGBEM"),
//                               .Caption = QStringLiteral("Configuração Bem"),
//                               .Parceiro = QStringLiteral("VexaDCPATCFGBEM"),
//                               .Chave = QStringLiteral("CODIGOEMPRESA;CODIGOBEM;CODIGOCFGBEM"),
//                               .Ordem = QStringLiteral("CODIGOBEM;TIPODEPRECIACAO;DATAINICIAL"),
//                               .Campos = ...},
//                              parent) {}

#include "TnDMTabela.h"

#include <QDate>
#include <functional>

class TnField;

class TVexaDMPatBemDetalhe : public TnDMTabela {
    Q_OBJECT
public:
    using TnDMTabela::TnDMTabela;

    // The master asset. Each call replaces the previous asset; an open dataset
    // is limited to the new asset's rows (read again when the asset changed).
    void PrepararDetalhe(int codigoEmpresa, qint64 codigoBem, qint64 numeroBem, int adicao,
                         const QDate &dataAquisicao, double quantidade, double valor);
    // The same values from the current row of a PATBEM dataset (the master's).
    void CarregarInfoLancamentoBem(TnClientDataSet *mestre);
    // The same values from the stored asset; an unknown code clears the asset.
    void CarregarInfoLancamentoBemBanco(qint64 codigoBem);
    // The company from "gCodigoEmpresa"; when no master asset was handed over and
    // the selection holds CODIGOBEM (a detail opened by class name with an asset
    // selected), that asset's stored values.
    void AtualizarParametro();

    bool EstaInserindoOuAlterando() const;

    int CodigoEmpresaBem() const { return FCodigoEmpresa; }
    qint64 CodigoBem() const { return FCodigoBem; }
    qint64 NumeroBem() const { return FNumeroBem; }
    int Adicao() const { return FAdicao; }
    const QDate &DataAquisicao() const { return FDataAquisicao; }
    double Quantidade() const { return FQuantidade; }
    double ValorTotalBem() const { return FValorTotalBem; }

    // Skipped in import mode (after the inherited step): a row without a master
    // asset is refused ("Salve o bem antes de informar os detalhes!"); a
    // DATAINICIAL before the acquisition date is refused on the field when the
    // company does not allow retroactive depreciation and the detail leaves that
    // case to this base (FRecusarDataAnteriorAquisicao).
    void ValidarDado() override;
    void nClientDataSetAfterOpen(TnClientDataSet *ds) override;
    // A new row belongs to the master asset: CODIGOEMPRESA and CODIGOBEM, when
    // the dataset has them, before the inherited defaults.
    void nClientDataSetNewRecord(TnClientDataSet *ds) override;
    // After the inherited step, the master is told (AoGravarDetalhe).
    void nClientDataSetAfterPost(TnClientDataSet *ds) override;

    // Set by the master: asks again for its status text after a detail row was saved.
    std::function<void()> AoGravarDetalhe;

protected:
    // The day from which saving a row changes its asset's charges: its start
    // (DATAINICIAL), or for a stored row the earlier of its new and old starts.
    static QDate InicioDaMudanca(const TnField *inicio);

    int FCodigoEmpresa = 0;
    qint64 FCodigoBem = 0;
    qint64 FNumeroBem = 0;
    int FAdicao = 0;
    QDate FDataAquisicao;
    double FQuantidade = 0;
    double FValorTotalBem = 0;
    // Details with a rule of their own on the start date switch this off.
    bool FRecusarDataAnteriorAquisicao = true;

private:
    void LimitarAoBem(bool bemMudou);
};
