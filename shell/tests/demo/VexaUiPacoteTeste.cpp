// A package for the project loop's tests: one table module with a menu action.
#include "Nutilform.h"
#include "TnAction.h"
#include "TnDMClientDataSet.h"

#include <QKeyCombination>

namespace {

// Data module bound to the LOCALFISICO table, captioned "Locais do Pacote", that adds one menu
// action when module 12 is enabled, with Ctrl+E as its shortcut.
class TVexaDMPacoteLocal : public TnDMClientDataSet {
public:
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        Tabela = QStringLiteral("LOCALFISICO");
        Caption = QStringLiteral("Locais do Pacote");
    }
    QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEmpresa"); }
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override
    {
        // The base class's actions always come first; the extra action is appended only if the
        // module set contains 12.
        TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
        if (!modulos.contains(12))
            return;
        TnAction *a = lista.NovaAction(this, onExecute);
        a->Category = QStringLiteral("10 Cadastros\\20 Locais");
        a->Caption = QStringLiteral("Locais do Pacote");
        a->ImageIndex = 27;
        // The shortcut is stored as one combined int from Ctrl and E.
        a->ShortCut = QKeyCombination(Qt::CTRL, Qt::Key_E).toCombined();
    }
};

VEXA_REGISTRAR_CLASSE(TVexaDMPacoteLocal);

} // namespace
