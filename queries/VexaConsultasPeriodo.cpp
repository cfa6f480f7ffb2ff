/*
 * Helpers shared by the period queries: they add form actions to a parameter data module, open the
 * asset register from a dataset's current row and format number plates.
 */
#include "VexaConsultasPeriodo.h"

#include "Nmodos.h"
#include "Nutil.h"
#include "TVexaServicos.h"
#include "VexaAbrirCadastro.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnField.h"
#include "TnPowerParam.h"

#include <QKeyCombination>

namespace VexaConsultasPeriodo {

void AdicionarCadastroBem(TnDMPowerParam &dm, TnClientDataSet *mestre)
{
    // Configured without rights control or database logging; master and detail are linked on the
    // same two fields, company and asset code.
    auto *cadastro = new TnActAbrirCadastro();
    cadastro->Name = QStringLiteral("nActCadastroBem");
    cadastro->Caption = QStringLiteral("Cadastro Bem");
    cadastro->Category = QStringLiteral("Actions Ostrane");
    cadastro->SetControlaDireito(false);
    cadastro->LogarDB = false;
    cadastro->ClasseAbrir = QStringLiteral("TVexaDMPatBem");
    cadastro->Mestre = mestre;
    cadastro->CamposMestre = QStringLiteral("CODIGOEMPRESA;CODIGOBEM");
    cadastro->CamposDetalhe = QStringLiteral("CODIGOEMPRESA;CODIGOBEM");
    dm.AddAction(cadastro);
}

void AdicionarAbrirCadastro(TnDMPowerParam &dm, std::function<void()> abrir)
{
    // In web mode nothing is added and the function is dropped.
    if (!Nmodos::EhCloud())
        VexaAbrirCadastro::AdicionarAcao(dm, std::move(abrir));
}

void AbrirBem(TnClientDataSet *ds, const QString &campo)
{
    // The code is read as a large integer from the named field of the current row.
    if (!ds->IsEmpty())
        TVexaServicos::AbrirDMPatBemParaCodigo(ds->FieldByName(campo)->AsLargeInt());
}

QString Chapeira(const QString &chapeira)
{
    // "123" becomes twelve blanks followed by "123".
    return Nutil::PreencherEsquerda(chapeira, 15, QLatin1Char(' '));
}

} // namespace VexaConsultasPeriodo
