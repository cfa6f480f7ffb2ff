#pragma once
// Lookup of the depreciation configurations (PATCFGBEM), and what the
// configuration modules share: labels, value lists, hints and their actions.

#include "TnDMTabela.h"

class TnActAbrirProcesso;

class TVexaDCPATCFGBEM : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDCPATCFGBEM(QObject *parent = nullptr);
    // The grid's title of VALORSOCIETARIO (VexaPatCfgBem::TituloValor).
    Q_INVOKABLE QString TituloColuna(const QString &campo) const;
};

namespace VexaPatCfgBem {
// Labels, value lists, hints and the charge account's lookup of the columns.
QList<TnCampoTabela> Campos();
// The actions of a configuration class, in the menus of modules 12 and 4;
// pai: the action whose form offers it among its details.
QList<TnAcaoMenu> Acoes(const QString &categoria, int ordem, bool direito, const QString &pai = QString());
// A form action of the web client that opens a process: no menu entry, its web
// page, the form's main action drawn as a green button, no right of its own,
// not logged.
void AcaoWeb(TnActAbrirProcesso &acao, const QString &nome, const QString &caption, int imagem, const QString &classe);
// VALORSOCIETARIO's label on a row: "Valor Justo" on fair-value rows
// (TIPOCONFIGURACAO 2), else "Valor Societário".
QString RotuloValor(int tipoConfiguracao);
// The one title of VALORSOCIETARIO's grid column over the rows of `ds`, which
// holds the corporate value on useful-life rows and the fair value on
// fair-value rows: the labels of the kinds of its non-fiscal rows, "/" between
// them ("Valor Societário" when there is none). Empty for another field.
QString TituloValor(TnClientDataSet *ds, const QString &campo);
} // namespace VexaPatCfgBem
