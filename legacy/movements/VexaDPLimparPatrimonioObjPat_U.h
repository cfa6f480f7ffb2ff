#pragma once
// The clearing of items: deletes in bulk the items of one company chosen by
// filters (launch dates, entry type, active or written-off, accounts, value
// range, user). An item stays, with a message, while items derived from it
// stay (merged items made from it included) or when charges were calculated
// for it; a deleted item takes its
// allocations, write-offs, percentages and merge links with it and loses its
// CIAP link, and at the end every header of the company that no item uses any
// more goes too. All in one transaction.

#include "TnDMPowerParam.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QVariantMap>
#include <limits>
#include <vector>

class TVexaDPLimparPatrimonioObjPat : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPLimparPatrimonioObjPat(QObject *parent = nullptr);

    // Not a number: no limit.
    static constexpr double SemValor = std::numeric_limits<double>::quiet_NaN();
    static constexpr qint64 SemUsuario = -1;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QDate pDataInicial;
        QDate pDataFinal;
        int pTipo = 0;
        int pSituacao = 0;
        QString pContaCtb;
        double pValorMinimo = SemValor;
        double pValorMaximo = SemValor;
        qint64 pCodigoUsuario = SemUsuario;
    };

    void ValidarDado() override;
    void Executar() override;

    // An item of the list: its code, header, value in cents and origin (0: none).
    struct TItem {
        qint64 Codigo;
        qint64 Cabecalho;
        qint64 Valor;
        qint64 Origem;
    };
    // What stays and why, in the order of the walk from the highest code down:
    // an item stays while an item derived from it stays (any row of the company
    // whose origin it is, or a merged item it is a source of), or when it is
    // charged; a deleted item no longer counts as derived from its origin, nor a
    // deleted merged item from its sources. `derivados` counts, per origin or
    // source, the company's rows derived from it; `fontes` gives the sources of
    // each merged item.
    enum TMotivo { Excluir, GeraItens, Apurado };
    static std::vector<TMotivo> Decidir(const std::vector<TItem> &itensDecrescentes,
                                        QHash<qint64, int> derivados, const QSet<qint64> &apurados,
                                        const QMultiHash<qint64, qint64> &fontes = {});

private:
    // The joins and conditions shared by the item statements ("... PC ..."), its
    // values bound by name.
    QString Filtro() const;
    QVariantMap Valores() const;
    qint64 RemoverObjetosPerdidos();

    TParams FParams;
    QString FFiltro;
};
