#pragma once
// Lookup of the depreciation configurations (PATCFGBEM), and what the
// configuration modules share: labels, value lists, hints and their actions.

#include "TnDMTabela.h"

class TnActAbrirProcesso;

class TVexaDCPATCFGBEM : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDCPATCFGBEM(QObject *parent = nullptr);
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
} // namespace VexaPatCfgBem
