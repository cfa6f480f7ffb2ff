/*
 * Declares the VALORADICIONAL table for both its register and its lookup from one function, and
 * numbers a new row of the register when it is saved. Declaracao builds the shared declaration,
 * and the register's constructor adds its action. nClientDataSetBeforePost fills an empty code on
 * insert and then lets the base checks run.
 */
#include "VexaDMVALORADICIONAL_U.h"

#include "TnClientDataSet.h"
#include "TnDMSQLDataSet.h"
#include "TnField.h"

namespace VexaValorAdicional {

TnDeclaracaoTabela Declaracao(int tipoObjeto)
{
    // Each side names the other as Parceiro: 1 points to VexaDCVALORADICIONAL and any other value
    // points to VexaDMVALORADICIONAL.
    return {.Tabela = QStringLiteral("VALORADICIONAL"),
            .Caption = QStringLiteral("Tabela Valores Adicionais"),
            .TipoObjeto = tipoObjeto,
            .TipoForm = ntfConGrid,
            .Parceiro = tipoObjeto == 1 ? QStringLiteral("VexaDCVALORADICIONAL") : QStringLiteral("VexaDMVALORADICIONAL"),
            .Pacote = QStringLiteral("PB"),
            .Ordem = QStringLiteral("CODIGOVALORADICIONAL"),
            // The register numbers a new kind when it is saved.
            .Campos = {{.Campo = QStringLiteral("CODIGOVALORADICIONAL"), .Requerido = false},
                       {.Campo = QStringLiteral("DESCRICAO"), .Rotulo = QStringLiteral("Descrição")}}};
}

} // namespace VexaValorAdicional

TVexaDMVALORADICIONAL::TVexaDMVALORADICIONAL(QObject *parent)
    : TnDMTabela(
          [] {
              TnDeclaracaoTabela d = VexaValorAdicional::Declaracao(1);
              // Only the register gets an action, reusing the declared caption; the declaration
              // from Declaracao itself carries none.
              d.Acoes = {{.Categoria = QStringLiteral("20 Cadastros\\90 Documento Fiscal"), .Caption = d.Caption,
                          .Ordem = 10}};
              return d;
          }(),
          parent)
{
}

void TVexaDMVALORADICIONAL::nClientDataSetBeforePost(TnClientDataSet *ds)
{
    // Only a row being inserted with a null code gets one, so a code typed by the user and every
    // edited row keep their value. CODIGOVALORADICIONAL is declared not required, so a row with an
    // empty code can reach this point.
    if (TnField *codigo = ds->FieldByName(QStringLiteral("CODIGOVALORADICIONAL"));
        ds->State() == dsInsert && codigo->IsNull())
        codigo->SetAsInteger(TnDMSQLDataSet::PegarProximoCodigo(QStringLiteral("VALORADICIONAL"),
                                                               QStringLiteral("CODIGOVALORADICIONAL"), QString(), 32767));
    // The base runs after the code is filled, so its checks see the final key.
    TnDMTabela::nClientDataSetBeforePost(ds);
}

VEXA_REGISTRAR_CLASSE(TVexaDMVALORADICIONAL);
