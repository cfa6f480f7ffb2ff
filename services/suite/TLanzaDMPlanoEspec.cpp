#include "TLanzaDMPlanoEspec.h"

#include "EnField.h"
#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"

TLanzaDMPlanoEspec::TLanzaDMPlanoEspec(QObject *parent)
    : TnDMTabelaSuite(
          {.Tabela = QStringLiteral("PLANOESPEC"),
           .Caption = QStringLiteral("Plano de Contas"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Parceiro = QStringLiteral("LanzaDCPlanoEspec"),
           .Categoria = QStringLiteral("20 Cadastros\\92 Contabilidade"),
           .Ordem = 10,
           .Requeridos = {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("CONTACTB"), QStringLiteral("CLASSIFCONTA"),
                          QStringLiteral("DESCRCONTA"), QStringLiteral("TIPOCONTA")},
           .Padroes = {{QStringLiteral("TIPOCONTA"), 2},
                       {QStringLiteral("CONTAIMOB"), QStringLiteral("0")},
                       {QStringLiteral("CONTAGERENCIAL"), QStringLiteral("0")}}},
          parent)
{
}

void TLanzaDMPlanoEspec::DataModuleCreate()
{
    TnDMTabelaSuite::DataModuleCreate();
    Definir(QStringLiteral("TIPOCONTA")).Lista = QStringLiteral("Sintética=1;Analítica=2");
}

void TLanzaDMPlanoEspec::ValidarDado()
{
    TnDMTabelaSuite::ValidarDado();
    ExigirUmDe(QStringLiteral("TIPOCONTA"), {1, 2},
               QStringLiteral("Tipo de conta inválido: 1 (sintética) ou 2 (analítica)."));
    TnField *imob = nClientDataSet()->FieldByName(QStringLiteral("CONTAIMOB"));
    if (nClientDataSet()->FieldByName(QStringLiteral("TIPOCONTA"))->AsInteger() == 1 &&
        imob->AsString() == QLatin1String("1"))
        throw EnField(imob->FieldName(), QStringLiteral("Conta sintética não pode ser conta do imobilizado."), imob);
}

VEXA_REGISTRAR_SUITE(TLanzaDMPlanoEspec);
