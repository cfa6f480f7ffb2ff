#pragma once
// The program's main menu: the framework's menu window with the module's top
// entries, the company settings opened modally from it, the entries that follow
// the active company's asset settings, the module's tool bar buttons and the
// "Relatórios" entries of the reports no other screen opens.

#include "TnFrmMenuOstrane.h"

class TVexaSMenu : public TnFrmMenuOstrane {
    Q_OBJECT
public:
    explicit TVexaSMenu(QWidget *pai = nullptr);
    ~TVexaSMenu() override;

    void actShowForm(QObject *sender) override;
    void ConfigurarVisualMenu() override;
    void CriarBtnToolBar() override;
    void FormClose(QObject *sender) override;
    void nStatusBarResize(QObject *sender) override;

private:
    // Shows the company settings modally; raises when the confirmed settings
    // are not valid for the active company.
    void AbrirConfiguracaoEmpresa(QObject *sender);
};
