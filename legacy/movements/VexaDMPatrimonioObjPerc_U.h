#pragma once
// The charge percentages of an item (PATRIMONIOOBJPERC): for a date range, the
// annual percentage the charge run uses instead of the item's own rate. Shown
// below the item's header; a range may not start before the item nor touch a
// calculated period.

#include "TVexaDMObjetoCabecalho.h"

#include <QHash>
#include <optional>

class TVexaDMPatrimonioObjPerc : public TVexaDMObjetoCabecalho {
    Q_OBJECT
public:
    explicit TVexaDMPatrimonioObjPerc(QObject *parent = nullptr);

    void ValidarDado() override;
    void nClientDataSetBeforeDelete(TnClientDataSet *ds) override;

    // A batch of rows saved by a process (the percentage generator): the same
    // checks, their answers kept per date and the company's item dates read
    // once, so that the batch reads nothing per row. Ended by EncerrarLote.
    void IniciarLote(int codigoEmpresa);
    void EncerrarLote() { FLote.reset(); }

private:
    // The user's date window for the row's date in that field (raises its error).
    void ValidarJanela(const QString &campo);
    // False when the field's date lies in a calculated period of the row's company.
    bool ForaDeApuracao(const QString &campo);
    // False when the date lies before the item's registration date.
    bool DepoisDoItem(int empresa, qint64 item, const QDate &data);

    struct TLote {
        int Empresa = 0;
        QHash<QDate, QString> Janela;
        QHash<QDate, bool> ForaDeApuracao;
        QHash<qint64, QDate> DatasItens;
    };
    std::optional<TLote> FLote;
};
