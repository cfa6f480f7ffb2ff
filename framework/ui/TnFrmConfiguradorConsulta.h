#pragma once
// The custom query designer's form: the catalogue by groups (a double-click or
// "Incluir Tabela" adds a table to the query), the query's tables with their
// columns to tick and each column's filter (codes and ranges, "1;3;10..20", on
// a whole-number column; else the value it must equal), and the query's name.
// "Mostrar SQL" shows the statement; the run button saves.

#include "TnFrmPowerParam.h"

class QLineEdit;
class QTreeWidget;
class TnDPConfiguradorConsultaPersonalizada;

class TnFrmConfiguradorConsulta : public TnFrmPowerParam {
    Q_OBJECT
public:
    TnFrmConfiguradorConsulta(TnDPConfiguradorConsultaPersonalizada *dm, QWidget *pai = nullptr);

    void Configurar() override;

    QTreeWidget *Catalogo() const { return FCatalogo; }
    QTreeWidget *TabelasConsulta() const { return FTabelas; }
    QLineEdit *Nome() const { return FNome; }

    // Adds the catalogue entry of the class to the query.
    void IncluirTabela(const QString &classe);

private:
    void MontarCatalogo();
    void MontarTabelas();
    // The ticked columns and the filters typed into the definition.
    void LerDefinicao();

    TnDPConfiguradorConsultaPersonalizada *FProcesso;
    QTreeWidget *FCatalogo = nullptr;
    QTreeWidget *FTabelas = nullptr;
    QLineEdit *FNome = nullptr;
};
