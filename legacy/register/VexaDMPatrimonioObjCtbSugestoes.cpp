// What the item form fills while the user types: item number and addition, the
// account's rate, the charge accumulated before the fiscal year, the credit base
// and period. Each fills only an empty field; "Recalcular Campo" empties the
// current field and asks again.

#include "VexaDMPatrimonioObjCtb_U.h"

#include "Ndialogs.h"
#include "NutilSQL.h"
#include "TVexaDMControleContaCtb.h"
#include "TnClientDataSet.h"
#include "TnDMControleEstab.h"
#include "TnDMSQLDataSet.h"
#include "TnExpressao.h"
#include "VexaSugestoesItem.h"

namespace {

bool Preenchido(const TnField *f)
{
    // A null or blank text counts as empty. A numeric zero reads as "0" and counts as filled.
    return !f->IsNull() && !f->AsString().trimmed().isEmpty();
}

bool EmEdicao(const TnClientDataSet *ds)
{
    return ds->State() == dsEdit || ds->State() == dsInsert;
}

} // namespace

bool TVexaDMPatrimonioObjCtb::IsCalcular(TnField *campo) const
{
    // With no field given, only the edit or insert state is checked.
    return EmEdicao(nClientDataSet()) && (!campo || !Preenchido(campo));
}

void TVexaDMPatrimonioObjCtb::nClientDataSetNUMEROITEMDefIntEnter(TnField *campo)
{
    // Numbering runs only while inserting into an empty field, once the company, establishment and
    // account are set. It also needs the company's setting USANUMERACAOAUTO to read "1".
    if (nClientDataSet()->State() != dsInsert || Preenchido(campo) || !Preenchido(Campo("CODIGOEMPRESA"))
        || !Preenchido(Campo("CODIGOESTAB")) || !Preenchido(Campo("CONTACTB")))
        return;
    const QVariant automatica = TnDMSQLDataSet::PegarValorCampo(
        QStringLiteral("CFGEMPRESAPAT"), QStringLiteral("USANUMERACAOAUTO"),
        Nutil::ValorParaSQL(Campo("CODIGOEMPRESA"), QStringLiteral("=")));
    if (automatica.toString().trimmed() != QLatin1String("1"))
        return;
    // The next item number is counted within the same company, establishment and account.
    const QString condicao = Nutil::ValorParaSQL(Campo("CODIGOEMPRESA"), QStringLiteral("=")) + QStringLiteral(" and ")
                             + Nutil::ValorParaSQL(Campo("CODIGOESTAB"), QStringLiteral("=")) + QStringLiteral(" and ")
                             + Nutil::ValorParaSQL(Campo("CONTACTB"), QStringLiteral("="));
    campo->SetAsLargeInt(
        TnDMSQLDataSet::PegarProximoCodigo(QStringLiteral("PATRIMONIOOBJCTB"), QStringLiteral("NUMEROITEM"), condicao, 0, 1));
    SelecionarConteudo(campo);
}

namespace {

QString CondicaoNumeroItem(TnClientDataSet *ds)
{
    QStringList partes;
    // Equality conditions on the four key fields, joined with "and".
    for (const char *c : {"CODIGOEMPRESA", "CODIGOESTAB", "CONTACTB", "NUMEROITEM"})
        partes << Nutil::ValorParaSQL(ds->FieldByName(QLatin1String(c)), QStringLiteral("="));
    return partes.join(QStringLiteral(" and "));
}

} // namespace

void TVexaDMPatrimonioObjCtb::nClientDataSetNUMEROADICAODefIntEnter(TnField *campo)
{
    TnClientDataSet *ds = nClientDataSet();
    if (ds->State() != dsInsert || Preenchido(campo))
        return;
    for (const char *c : {"CODIGOEMPRESA", "CODIGOESTAB", "CONTACTB", "NUMEROITEM"})
        if (!Preenchido(Campo(c)))
            return;
    const QString condicao = CondicaoNumeroItem(ds);
    // The first row with a given item number gets addition 0. If stored rows already have that
    // number, the next addition number among them is suggested.
    campo->SetAsLargeInt(TnDMSQLDataSet::PegarTemRegistro(QStringLiteral("PATRIMONIOOBJCTB"), condicao)
                             ? TnDMSQLDataSet::PegarProximoCodigo(QStringLiteral("PATRIMONIOOBJCTB"),
                                                                  QStringLiteral("NUMEROADICAO"), condicao, 0, 1)
                             : 0);
    SelecionarConteudo(campo);
}

void TVexaDMPatrimonioObjCtb::nClientDataSetNUMEROADICAODefIntExit(TnField *campo)
{
    TnClientDataSet *ds = nClientDataSet();
    if (ds->State() != dsInsert)
        return;
    for (const char *c : {"CODIGOEMPRESA", "CODIGOESTAB", "CONTACTB", "NUMEROITEM", "NUMEROADICAO"})
        if (!Preenchido(Campo(c)))
            return;
    // Only a warning: the row may still be stored.
    if (TnDMSQLDataSet::PegarTemRegistro(QStringLiteral("PATRIMONIOOBJCTB"),
                                         CondicaoNumeroItem(ds) + QStringLiteral(" and ")
                                             + Nutil::ValorParaSQL(campo, QStringLiteral("="))))
        Ndialogs::nMessageDlg(QStringLiteral("Já existe um item cadastrado com o mesmo número de Adição!"),
                              TnTipoDialogo::Informacao, {QStringLiteral("Ok")});
}

void TVexaDMPatrimonioObjCtb::nClientDataSetPERCENTENCARGODefIntEnter(TnField *campo)
{
    if (!IsSugerir(campo) || !Preenchido(Campo("CONTACTB")))
        return;
    // The rate comes from the account's TaxaEncargo in the account control.
    campo->SetAsFloat(ControleContaCtb().AsFloat(CodigoEmpresa(), Campo("CONTACTB")->AsLargeInt(),
                                                 QStringLiteral("TaxaEncargo")));
    SelecionarConteudo(campo);
}

void TVexaDMPatrimonioObjCtb::nClientDataSetVALORENCARGOACUMDefIntEnter(TnField *campo)
{
    TnField *valor = Campo("VALORPATRIMONIO");
    // While inserting, a value changed from its old one forces the charge to be recalculated even
    // when the field is already filled.
    const bool novoValor = nClientDataSet()->State() == dsInsert && !Nexpressao::Igual(valor->Value(), valor->OldValue());
    if (!novoValor && !IsCalcular(campo))
        return;
    // Needs the rate, the value and the posting date; without any of them the field is left as it
    // is.
    if (!Preenchido(Campo("PERCENTENCARGO")) || !Preenchido(valor) || !Preenchido(Campo("DATALCTOPAT")))
        return;
    campo->SetAsFloat(VexaSugestoesItem::EncargoAcumulado(valor->AsFloat(), Campo("PERCENTENCARGO")->AsFloat(),
                                                          Campo("DATALCTOPAT")->AsDate(), InicioExercicio()));
    SelecionarConteudo(campo);
}

void TVexaDMPatrimonioObjCtb::nClientDataSetDATALCTOPATDefIntExit(TnField *campo)
{
    if (!EmEdicao(nClientDataSet()) || campo->IsNull() || Campo("CODIGOESTAB")->IsNull())
        return;
    const QDate exercicio = InicioExercicio();
    // An item posted on or after the start of the fiscal year has its accumulated charge set to
    // zero. An invalid year start leaves the charge untouched.
    if (exercicio.isValid() && exercicio <= campo->AsDate())
        Campo("VALORENCARGOACUM")->SetAsFloat(0);
}

void TVexaDMPatrimonioObjCtb::nClientDataSetDACONBASECALCULODefIntEnter(TnField *campo)
{
    TnClientDataSet *ds = nClientDataSet();
    // When DACONCREDITO is 1, the base is forced to zero and the field disabled, entering edit
    // first if the row is only being browsed.
    if (Campo("DACONCREDITO")->AsInteger() == 1) {
        if (ds->State() == dsBrowse)
            ds->Edit();
        campo->SetAsFloat(0);
        EdEnabledField(campo, false);
        return;
    }
    // In edit only an empty base is filled. In insert a zero base is replaced too, with the item's
    // value.
    const bool preencher = (ds->State() == dsEdit && !Preenchido(campo))
                           || (ds->State() == dsInsert && (!Preenchido(campo) || campo->AsFloat() == 0));
    if (!preencher)
        return;
    campo->SetValue(Campo("VALORPATRIMONIO")->Value());
    SelecionarConteudo(campo);
}

void TVexaDMPatrimonioObjCtb::nClientDataSetDATAINICIALCREDDefIntEnter(TnField *campo)
{
    if (!IsCalcular(campo))
        return;
    // The credit period starts on the posting date by default.
    campo->SetValue(Campo("DATALCTOPAT")->Value());
    SelecionarConteudo(campo);
}

void TVexaDMPatrimonioObjCtb::nClientDataSetDATAFINALCREDDefIntEnter(TnField *campo)
{
    if (!IsCalcular(campo))
        return;
    const QDate fim = VexaSugestoesItem::DataFinalCredito(
        Campo("DACONCREDITO")->AsInteger(), Campo("DATAINICIALCRED")->AsDate(), Campo("PERCENTENCARGO")->AsFloat());
    // When the helper gives no valid date, the field stays empty.
    if (!fim.isValid())
        return;
    campo->SetAsDate(fim);
    SelecionarConteudo(campo);
}
