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

TVexaDMPATTABELACTBLCTO::TVexaDMPATTABELACTBLCTO() = default;
TVexaDMPATTABELACTBLCTO::~TVexaDMPATTABELACTBLCTO() = default;

void TVexaDMPATTABELACTBLCTO::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                               const TnConjuntoModulos &modulos) const
{
    TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
    if (!modulos.contains(12))
        return;
    TnAction *a = lista.NovaAction(this, onExecute);
    a->Category = QStringLiteral("01 Cadastros\\02 Contabilização");
    a->Caption = QStringLiteral("Tabela Contábil Patrimonial - Lançamento Contábil");
    a->MenuIndex = 40;
    a->CriarMenu = false;
    a->FDireitoProprio = false;
    // A detail of the table's action.
    a->FHash = TnActionList::Hash(QStringLiteral("actTVexaDMPATTABELACTB"));
}

QString TVexaDMPATTABELACTBLCTO::PegarVerificaSelecao() const
{
    return QStringLiteral("CODIGOEMPRESA");
}

int TVexaDMPATTABELACTBLCTO::PegarTipoObjeto() const
{
    return 1;
}

QString TVexaDMPATTABELACTBLCTO::ChavePrimaria() const
{
    return QStringLiteral("CODIGOEMPRESA;CONTACTB;SEQ");
}

void TVexaDMPATTABELACTBLCTO::DataModuleCreate()
{
    FValidador = TFactoryValidador::NovoValidadorRegraCTBPat();
    TnDMClientDataSet::DataModuleCreate();
    VexaTabelaCtb::DeclararLancamento(*this, true);
    CadCons = QStringLiteral("VexaDCPATTABELACTBLCTO");
    TipoForm = ntfCadPage;
    ConfigurarLote();
}

void TVexaDMPATTABELACTBLCTO::DataModuleDestroy()
{
    TnDMClientDataSet::DataModuleDestroy();
    FDMRegra.reset();
    FValidador.reset();
}

void TVexaDMPATTABELACTBLCTO::ConfigurarLote()
{
    // The batch belongs to the partner edition's journal.
    const bool vandra = Vexasfuncoes_u::EhVandra();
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
    TnDMClientDataSet::DepoisConfigurar(form);
    if (qobject_cast<TnFormModelo *>(form)) {
        TnFraCtrlDBHistorio *historico = TnFraCtrlDBHistorio::Controle(form, QStringLiteral("COMPLHISTCTB"));
        QStringList itens;
        for (int v = 0; v < NcomplementoHistorico::QuantidadeVarComplemento; ++v)
            itens << NcomplementoHistorico::VariaveisComplemento().at(size_t(v)).Descricao + QLatin1Char(' ') +
                         NcomplementoHistorico::Marcador(NcomplementoHistorico::TVarComplemento(v));
        historico->SetItens(itens);
        historico->SetOnGetHistorico([this] { return GetHistorico(); });
        historico->SetHistorio(GetHistorico());
    }
    FAutoInsert = false;
    ChecarConfigurarCampo(nClientDataSet()->FieldByName(QStringLiteral("CONTACTB")));
    ConfigurarLote();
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
    TnDMClientDataSet::ValidarDado();
    TnClientDataSet *ds = nClientDataSet();
    const QString regra = ds->FieldByName(REGRA)->AsString();
    bool valida = false;
    {
        if (!FDMRegra) {
            FDMRegra = std::make_unique<TnDMRegraBaseCalculo>();
            FDMRegra->RegistrarPAT();
        }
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
        valida = !regra.trimmed().isEmpty() && FDMRegra->ValidarFormulaPAT(regra);
    }
    if (!valida)
        throw EnField(REGRA, QStringLiteral("Problema na fórmula para gerar o valor do lançamento!"));
    try {
        FValidador->ValidarFormula(regra, ds->FieldByName(QStringLiteral("TIPOLANCAMENTO"))->AsString());
    } catch (const EnErro &e) {
        throw EnField(REGRA, e.Mensagem());
    }
}

QString TVexaDMPATTABELACTBLCTO::GetHistorico() const
{
    const TnField *codigo = nClientDataSet()->FindField(QStringLiteral("CODIGOHISTCTB"));
    if (!codigo || codigo->IsNull())
        return QString();
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select DESCRHISTCTB from HISTORICOCTB where CODIGOHISTCTB = :C"), {codigo->AsLargeInt()});
    return Kxsfuncoes_u::SubstituirDic(r.Linhas.isEmpty() ? QString() : r.Linhas.first().at(0).toString());
}
