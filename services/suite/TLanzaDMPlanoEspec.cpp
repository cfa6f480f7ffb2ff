/*
 * Maintains PLANOESPEC with a selection on CodigoEmpresa, paired with LanzaDCPlanoEspec, with
 * TIPOCONTA defaulting to 2. Validation accepts only type 1 or 2, then refuses a synthetic account
 * marked as a fixed-asset account.
 */
#include "TLanzaDMPlanoEspec.h"

#include "EnField.h"
#include "TnClientDataSet.h"
#include "TnField.h"

TLanzaDMPlanoEspec::TLanzaDMPlanoEspec(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("PLANOESPEC"),
                       .Caption = QStringLiteral("Plano de Contas"),
                       .Selecao = QStringLiteral("CodigoEmpresa"),
                       .Parceiro = QStringLiteral("LanzaDCPlanoEspec"),
                       .Acoes = {{.Categoria = QStringLiteral("20 Cadastros\\92 Contabilidade"),
                                  .Caption = QStringLiteral("Plano de Contas"),
                                  .Ordem = 10}},
                       .Campos = {{.Campo = QStringLiteral("TIPOCONTA"), .Padrao = 2}}},
                      parent)
{
}

void TLanzaDMPlanoEspec::ValidarDado()
{
    TnDMTabelaSuite::ValidarDado();
    ExigirUmDe(QStringLiteral("TIPOCONTA"), {1, 2},
               QStringLiteral("Tipo de conta inválido: 1 (sintética) ou 2 (analítica)."));
    TnField *imob = nClientDataSet()->FieldByName(QStringLiteral("CONTAIMOB"));
    // Runs after the type check, so TIPOCONTA is 1 or 2 here; TIPOCONTA 1 with CONTAIMOB "1"
    // raises EnField on CONTAIMOB, while TIPOCONTA 2 passes whatever CONTAIMOB holds.
    if (nClientDataSet()->FieldByName(QStringLiteral("TIPOCONTA"))->AsInteger() == 1 &&
        imob->AsString() == QLatin1String("1"))
        throw EnField(imob->FieldName(), QStringLiteral("Conta sintética não pode ser conta do imobilizado."), imob);
}

VEXA_REGISTRAR_SUITE(TLanzaDMPlanoEspec);
