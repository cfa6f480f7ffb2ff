/*
 * Defines the area accounts table PATINFOCTBADICVANDRA, keyed by company and physical location,
 * with one CONTACTB-dictionary account column per book. Its menu action is offered only when the
 * Vandra edition check passes.
 */
#include "VexaDMPatInfoCtbAdicVandra_U.h"

#include "Nmodos.h"
#include "Nutilform.h"

VEXA_REGISTRAR_CLASSE(TVexaDMPatInfoCtbAdicVandra);

namespace {

// Builds one account column whose hint names the book; label and book are read from the C strings
// as UTF-8.
TnCampoTabela ContaArea(const char *campo, const char *rotulo, const char *livro)
{
    return {.Campo = QLatin1String(campo),
            .Rotulo = QString::fromUtf8(rotulo),
            .Dica = QStringLiteral("Informe em qual conta contábil os lançamentos contábeis de encargo %1 irão ser gerados")
                        .arg(QString::fromUtf8(livro)),
            .Dicionario = QStringLiteral("CONTACTB")};
}

} // namespace

// The key cannot be changed once saved, and the location lookup matches on both company and
// location.
TVexaDMPatInfoCtbAdicVandra::TVexaDMPatInfoCtbAdicVandra(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("PATINFOCTBADICVANDRA"),
                  .Caption = QStringLiteral("Configurações de Área"),
                  .Selecao = QStringLiteral("CodigoEmpresa"),
                  .Ordem = QStringLiteral("CODIGOEMPRESA;CODIGOLOCALFISICO"),
                  .PodeAlterarChave = false,
                  .Acoes = {{.Categoria = QStringLiteral("Cadastros\\Contabilização"),
                             .Caption = QStringLiteral("Configurações de Área"),
                             .Ordem = 100}},
                  .Campos = {{.Campo = QStringLiteral("CODIGOLOCALFISICO"),
                              .CamposChaveLookup = QStringLiteral("CodigoEmpresa;CodigoLocalFisico")},
                             ContaArea("CONTACTBENCFISCAL", "Conta para Encargos Fiscais", "Fiscal"),
                             ContaArea("CONTACTBENCSOCIETARIO", "Conta para Encargos Societários", "societário"),
                             ContaArea("CONTACTBENCJUSTO", "Conta para Encargos Justos", "justo")}},
                 parent)
{
}

void TVexaDMPatInfoCtbAdicVandra::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                   const TnConjuntoModulos &modulos) const
{
    // Outside Vandra, TnDMTabela's version is skipped and its base's version is called directly.
    if (Vexasfuncoes_u::EhVandra())
        TnDMTabela::GerarPrincAction(lista, onExecute, modulos);
    else
        TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
}
