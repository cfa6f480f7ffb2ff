#include "TnDMTabelaSuite.h"

#include "EnField.h"
#include "TnExpressao.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"

TnDMTabelaSuite::TnDMTabelaSuite(TnDeclaracaoSuite declaracao, QObject *parent)
    : TnDMClientDataSet(parent), FDeclaracao(std::move(declaracao))
{
}

void TnDMTabelaSuite::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                       const TnConjuntoModulos &modulos) const
{
    TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
    if (FDeclaracao.TipoObjeto != 1 || FDeclaracao.Categoria.isEmpty() || !modulos.contains(12) ||
        !NomeClasse().startsWith(QLatin1Char('T')))
        return;
    TnAction *a = lista.NovaAction(this, onExecute);
    a->Category = FDeclaracao.Categoria;
    a->Caption = FDeclaracao.Caption;
    a->MenuIndex = FDeclaracao.Ordem;
}

void TnDMTabelaSuite::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    Tabela = FDeclaracao.Tabela;
    CommandText = FDeclaracao.CommandText;
    Caption = FDeclaracao.Caption;
    CadCons = FDeclaracao.Parceiro;
    for (const QString &campo : std::as_const(FDeclaracao.Requeridos))
        Definir(campo).Requerido = true;
    for (const auto &[campo, valor] : std::as_const(FDeclaracao.Padroes))
        Definir(campo).Padrao = valor;
}

void TnDMTabelaSuite::CriarForm()
{
    TnDMClientDataSet::CriarForm();
    if (!nClientDataSet()->Active())
        Abrir();
}

void TnDMTabelaSuite::ExigirUmDe(const QString &campo, const QVariantList &valores, const QString &mensagem)
{
    TnField *f = nClientDataSet()->FieldByName(campo);
    for (const QVariant &v : valores)
        if (Nexpressao::Igual(f->Value(), v))
            return;
    throw EnField(f->FieldName(), mensagem, f);
}
