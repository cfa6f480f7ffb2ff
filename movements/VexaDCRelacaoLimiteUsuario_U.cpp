/*
 * Shows each company's posting window for users from CFGEMPRESAPAT, one row per company in code
 * order. Both date fields are declared hidden and excluded from import. AntesConfigurar shows them
 * just before a form is configured, in the declaration and in the data set, and for a model form
 * it also sets the help text, page and title.
 */
#include "VexaDCRelacaoLimiteUsuario_U.h"

#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnFormModelo.h"

VEXA_REGISTRAR_CLASSE(TVexaDCRelacaoLimiteUsuario);

namespace {
// The two date columns that AntesConfigurar makes visible; the names must match the declared
// fields and columns.
const char *const DatasLimite[] = {"DATAINICIALLCTOUSU", "DATAFINALLCTOUSU"};
}

TVexaDCRelacaoLimiteUsuario::TVexaDCRelacaoLimiteUsuario(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("CFGEMPRESAPAT"),
                  .Caption = QStringLiteral("Relação de Limites para Lançamentos Contábeis"),
                  .TipoObjeto = 2,
                  .TipoForm = ntfConGrid,
                  .Colunas = QStringLiteral("CODIGOEMPRESA;DATAINICIALLCTOUSU;DATAFINALLCTOUSU"),
                  .Ordem = QStringLiteral("CODIGOEMPRESA"),
                  .PodeAlterarChave = false,
                  .Acoes = {{.Categoria = QStringLiteral("40 Utilitários\\20 Usuários"),
                             .Caption = QStringLiteral("Relação de Limites para Lançamentos Contábeis"),
                             .Ordem = 20,
                             .Direito = false}},
                  .Campos = {{.Campo = QStringLiteral("DATAINICIALLCTOUSU"),
                              .Rotulo = QStringLiteral("Data Inicial para Lançamentos do usuário"),
                              .Dica = QStringLiteral("Data Inicial do período disponível para lançamentos"),
                              .Visivel = false,
                              .NaoImportar = true},
                             {.Campo = QStringLiteral("DATAFINALLCTOUSU"),
                              .Rotulo = QStringLiteral("Data Final para Lançamentos do usuário"),
                              .Dica = QStringLiteral("Data Final do período disponível para lançamentos"),
                              .Visivel = false,
                              .NaoImportar = true}}},
                 parent)
{
}

void TVexaDCRelacaoLimiteUsuario::AntesConfigurar(QObject *form)
{
    TnDMTabela::AntesConfigurar(form);
    // Definir changes the declaration the form is built from, while setting Visible on the field
    // covers the data set's own field. When FindField finds no such field, only the declaration is
    // changed.
    for (const char *campo : DatasLimite) {
        Definir(QLatin1String(campo)).Visivel = true;
        if (TnField *f = nClientDataSet()->FindField(QLatin1String(campo)))
            f->Visible = true;
    }
    // Only a model form receives the help text, page and title; any other form is configured
    // without them.
    if (auto *modelo = qobject_cast<TnFormModelo *>(form)) {
        modelo->TextoAjuda = QStringLiteral(
            "Esta relação mostra ao usuário seus limites de períodos por empresa, ou as empresas cuja o limite ainda "
            "não foi definido, limitando a manutenção dos lançamentos contábeis quando o usuário está subordinado a "
            "este controle. Para maiores informações veja ");
        modelo->PaginaAjuda = QStringLiteral("VexaDPDefLctoUsu.htm");
        modelo->TituloAjuda = QStringLiteral("Definir Limites de Lançamentos Contábeis para Usuários");
    }
}
