/*
 * Registers the module's custom-query designer process and supplies its table catalogue. The
 * constructor places the designer's menu entry. Catalogo turns the static catalogue table into
 * designer entries. AntesConfigurar hands the form configuration a factory that builds
 * TVexaConstrutorConsultaPersonalizada, so the module's joins and company conditions apply to each
 * query. DepoisConfigurar adds every catalogue entry to the form, rebuilds its navigation bar and
 * hooks the table-change event to a handler that does nothing.
 */
#include "VexaDPConfiguradorConsultaPersonalizada_U.h"

#include "TnAction.h"
#include "VexaConstrutorConsultaPersonalizada_U.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPConfiguradorConsultaPersonalizada);

namespace {

// The catalogue: class, group, and the view it reads (empty: its table).
struct TEntrada {
    const char *Classe;
    const char *Grupo;
    const char *Visao;
};
// The entries are added to the designer in the order of this array, and only two group names
// occur, "Cadastros" and "Movimento".
const TEntrada CatalogoConsultas[] = {
    {"TVexaDMPATBEM", "Cadastros", ""},
    {"TVexaDMPATBEMCONTACONTABIL", "Cadastros", ""},
    {"TVexaDMPATCFGBEM", "Cadastros", ""},
    {"TVexaDMPATCFGDACON", "Cadastros", ""},
    {"TVexaDMPATBEMDOCUMENTOFISCAL", "Cadastros", "PATBEMDOCUMENTOFISCALCOMP"},
    {"TVexaDMPATCFGBEMUNIDADEPRODUZIDA", "Cadastros", ""},
    {"TCorvoDMPessoa", "Cadastros", ""},
    {"TLanzaDMPlanoEspec", "Cadastros", ""},
    {"TVexaDMPATTABELACTB", "Cadastros", ""},
    {"TVexaDMPATENCCONTACONTABIL", "Movimento", ""},
    {"TVexaDMPATAGLUTINACAO", "Movimento", ""},
    {"TVexaDMPatBaixaBemContaContabil", "Movimento", ""},
    {"TVexaDMPATREAVALIACAO", "Movimento", ""},
};

} // namespace

TVexaDPConfiguradorConsultaPersonalizada::TVexaDPConfiguradorConsultaPersonalizada(QObject *parent)
    : TnDPConfiguradorConsultaPersonalizada({.Caption = QStringLiteral("Gerador de Consultas"),
                                             .Acoes = {{.Categoria = QStringLiteral("40 Consultas\\10 Consultas "
                                                                                    "Personalizadas"),
                                                        .Caption = QStringLiteral("Gerador de Consultas"),
                                                        .Separador = true}}},
                                            parent)
{
}

QList<TnEntradaCatalogoConsulta> TVexaDPConfiguradorConsultaPersonalizada::Catalogo()
{
    QList<TnEntradaCatalogoConsulta> r;
    for (const TEntrada &e : CatalogoConsultas)
        r.append({QLatin1String(e.Classe), QLatin1String(e.Grupo), QStringLiteral("Cadastro"), QString(), QString(),
                  QLatin1String(e.Visao), {}});
    return r;
}

void TVexaDPConfiguradorConsultaPersonalizada::AntesConfigurar(QObject *form)
{
    TnDPConfiguradorConsultaPersonalizada::AntesConfigurar(form);
    // The factory is installed after the base class has configured the form, and it is called with
    // each query's definition and panel.
    FormConfig().SetClasseConstrutor([](const TnDefinicaoConsulta &definicao, TnPowerParam *painel) {
        return std::make_unique<TVexaConstrutorConsultaPersonalizada>(definicao, painel);
    });
}

void TVexaDPConfiguradorConsultaPersonalizada::DepoisConfigurar(QObject *form)
{
    TnDPConfiguradorConsultaPersonalizada::DepoisConfigurar(form);
    AFormConfig->SetTipoAction(10);
    // The entries go to the form in catalogue order, and the navigation bar is rebuilt only after
    // all of them have been added.
    for (const TnEntradaCatalogoConsulta &e : Catalogo())
        AFormConfig->AddTabela(e.Classe, e.Grupo, e.Tipo, e.Texto4, e.Texto5, e.Visao, e.Lista);
    AFormConfig->RebuildNavBar();
    // The handler captures this, so it calls the process's own AoAlterarTabelas.
    AFormConfig->OnAlterarTabelas = [this] { AoAlterarTabelas(); };
}
