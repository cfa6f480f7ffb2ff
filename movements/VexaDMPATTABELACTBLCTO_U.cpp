/*
 * Holds the entry templates of the accounting table, which appear as the detail of
 * TVexaDMPATTABELACTB. Creation builds the rule validator before the base creation, then sets up
 * the batch field; destruction frees the rule module and the validator after the base. After a
 * form is configured, the history control is wired to GetHistorico, and in cloud mode the history
 * complement and the rule become dictionary lookups. ValidarDado checks each rule twice: first it
 * must parse in a rule module, then it must pass the validator for its entry type.
 */
#include "VexaDMPATTABELACTBLCTO_U.h"

#include "EnErro.h"
#include "EnField.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TFactoryValidador.h"
#include "TResultadoSQL.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMRegraBaseCalculo.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "TnFormModelo.h"
#include "TnFraCtrlDBHistorio.h"
#include "VexaComplementoHistorico.h"
#include "VexaTabelaCtb.h"

VEXA_REGISTRAR_CLASSE(TVexaDMPATTABELACTBLCTO);

namespace
{

const QString REGRA = QStringLiteral("REGRAVALORLCTOCTB");

} // namespace

TVexaDMPATTABELACTBLCTO::TVexaDMPATTABELACTBLCTO(QObject *parent)
    : TnDMTabela(
          [] {
              // Pai ties this action under the table's own action, so it has no menu entry of its
              // own.
              TnDeclaracaoTabela d = VexaTabelaCtb::DeclaracaoLancamento(1);
              // A detail of the table's action, with no menu entry of its own.
              d.Acoes = {{.Categoria = QStringLiteral("01 Cadastros\\02 Contabilização"),
                          .Caption = QStringLiteral("Tabela Contábil Patrimonial - Lançamento Contábil"),
                          .Ordem = 40,
                          .Menu = false,
                          .Pai = QStringLiteral("actTVexaDMPATTABELACTB")}};
              return d;
          }(),
          parent)
{
}

TVexaDMPATTABELACTBLCTO::~TVexaDMPATTABELACTBLCTO() = default;

void TVexaDMPATTABELACTBLCTO::DataModuleCreate()
{
    // FValidador must exist before any ValidarDado, which dereferences it without checking.
    FValidador = TFactoryValidador::NovoValidadorRegraCTBPat();
    TnDMTabela::DataModuleCreate();
    ConfigurarLote();
}

void TVexaDMPATTABELACTBLCTO::DataModuleDestroy()
{
    TnDMTabela::DataModuleDestroy();
    // The rule module may still be alive here, kept from an import; both pointers are released
    // only after the base teardown.
    FDMRegra.reset();
    FValidador.reset();
}

void TVexaDMPATTABELACTBLCTO::ConfigurarLote()
{
    // The batch belongs to the partner edition's journal.
    const bool vandra = Vexasfuncoes_u::EhVandra();
    // Runs both at creation and after each form configuration, so the definition and any existing
    // LOTE field follow EhVandra. FindField returns null when the dataset has no such field.
    TnDefinicaoCampo &lote = Definir(QStringLiteral("LOTE"));
    lote.Habilitado = vandra;
    lote.Requerido = vandra;
    lote.Visivel = vandra;
    if (TnField *f = nClientDataSet()->FindField(QStringLiteral("LOTE"))) {
        EdRequiredField(f, vandra);
        f->Visible = vandra;
    }
}

void TVexaDMPATTABELACTBLCTO::DepoisConfigurar(QObject *form)
{
    TnDMTabela::DepoisConfigurar(form);
    // Only model forms get the history control, its list of complement variables, and the callback
    // that rereads the current row's history.
    if (qobject_cast<TnFormModelo *>(form)) {
        TnFraCtrlDBHistorio *historico = TnFraCtrlDBHistorio::Controle(form, QStringLiteral("COMPLHISTCTB"));
        QStringList itens;
        for (int v = 0; v < NcomplementoHistorico::QuantidadeVarComplemento; ++v)
            itens << NcomplementoHistorico::Item(NcomplementoHistorico::TVarComplemento(v));
        historico->SetItens(itens);
        historico->SetOnGetHistorico([this] { return GetHistorico(); });
        historico->SetHistorio(GetHistorico());
    }
    FAutoInsert = false;
    ChecarConfigurarCampo(nClientDataSet()->FieldByName(QStringLiteral("CONTACTB")));
    ConfigurarLote();
    // In cloud mode, each field's lookup points at a dictionary module, with DICIONARIO as both
    // the key and the result.
    if (Nmodos::EhCloud()) {
        // The web client has no history control nor rule editor: both pick from the vocabularies.
        for (const auto &[campo, classe] : {std::pair{"COMPLHISTCTB", "TVexaDCDicComplementoHistCtb"},
                                            std::pair{"REGRAVALORLCTOCTB", "TVexaDCDicRegraBaseCalculo"}}) {
            TnDefinicaoCampo &d = Definir(QString::fromLatin1(campo));
            d.ClasseLookup = QString::fromLatin1(classe);
            d.CamposChaveLookup = QStringLiteral("DICIONARIO");
            d.CampoResultadoLookup = QStringLiteral("DICIONARIO");
            ChecarConfigurarCampo(nClientDataSet()->FieldByName(QString::fromLatin1(campo)));
        }
    }
}

void TVexaDMPATTABELACTBLCTO::ValidarDado()
{
    TnDMTabela::ValidarDado();
    TnClientDataSet *ds = nClientDataSet();
    const QString regra = ds->FieldByName(REGRA)->AsString();
    bool valida = false;
    {
        // The rule module is created lazily and registered for assets.
        if (!FDMRegra) {
            FDMRegra = std::make_unique<TnDMRegraBaseCalculo>();
            FDMRegra->RegistrarPAT();
        }
        // The destructor of TLiberar runs on every exit from the block, including when
        // ValidarFormulaPAT throws. Outside an import, it unregisters and frees the module, so
        // each save builds a fresh one; during an import, the module survives for the next row.
        struct TLiberar {
            TVexaDMPATTABELACTBLCTO *dm;
            ~TLiberar()
            {
                // While importing, one rule module serves every row.
                if (!dm->FImportacao) {
                    dm->FDMRegra->UnRegistrarFIS();
                    dm->FDMRegra.reset();
                }
            }
        } liberar{this};
        // A rule that is blank or made only of spaces fails without reaching the parser, and gets
        // the same message as a rule that does not parse.
        valida = !regra.trimmed().isEmpty() && FDMRegra->ValidarFormulaPAT(regra);
    }
    if (!valida)
        throw EnField(REGRA, QStringLiteral("Problema na fórmula para gerar o valor do lançamento!"));
    // The second check depends on TIPOLANCAMENTO. Any EnErro from it is rethrown as a field error
    // on REGRAVALORLCTOCTB, keeping its message.
    try {
        FValidador->ValidarFormula(regra, ds->FieldByName(QStringLiteral("TIPOLANCAMENTO"))->AsString());
    } catch (const EnErro &e) {
        throw EnField(REGRA, e.Mensagem());
    }
}

// Returns empty when the dataset has no CODIGOHISTCTB field or it is null. Otherwise it prefers a
// non-empty lookup field keyed on CodigoHistCtb that yields DescrHistCtb, and falls back to one
// query on HISTORICOCTB. When no row matches, an empty text still goes through SubstituirDic.
QString TVexaDMPATTABELACTBLCTO::GetHistorico() const
{
    const TnClientDataSet *ds = nClientDataSet();
    const TnField *codigo = ds->FindField(QStringLiteral("CODIGOHISTCTB"));
    if (!codigo || codigo->IsNull())
        return QString();
    // The description the history lookup already brought, when the dataset has it.
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const TnField *f = ds->Fields(i);
        if (f->FieldKind() == fkLookup &&
            f->KeyFields.compare(QLatin1String("CodigoHistCtb"), Qt::CaseInsensitive) == 0 &&
            f->LookupResultField.compare(QLatin1String("DescrHistCtb"), Qt::CaseInsensitive) == 0 &&
            !f->AsString().isEmpty())
            return Kxsfuncoes_u::SubstituirDic(f->AsString());
    }
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select DESCRHISTCTB from HISTORICOCTB where CODIGOHISTCTB = :C"), {codigo->AsLargeInt()});
    return Kxsfuncoes_u::SubstituirDic(r.Linhas.isEmpty() ? QString() : r.Linhas.first().at(0).toString());
}
