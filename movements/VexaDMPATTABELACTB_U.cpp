/*
 * Holds the accounting table module. The constructor declares the table through
 * VexaTabelaCtb::Declaracao(1) with an HTTP-enabled action, and builds the "Duplicar
 * Configurações" action, which opens TVexaDPPatTabelaCtb with the current row's company and
 * account. Creation links that action to the dataset and registers the template module as a detail
 * keyed on CodigoEmpresa;ContaCTB. Model forms get two tool buttons: one to copy templates and one
 * to check every rule. Posting a new table on the desktop offers the copy.
 */
#include "VexaDMPATTABELACTB_U.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TFactoryValidador.h"
#include "TResultadoSQL.h"
#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "TnFormModelo.h"
#include "TnProgresso.h"
#include "VexaTabelaCtb.h"

#include <QKeyCombination>

VEXA_REGISTRAR_CLASSE(TVexaDMPATTABELACTB);

TVexaDMPATTABELACTB::TVexaDMPATTABELACTB(QObject *parent)
    : TnDMTabela(
          [] {
              TnDeclaracaoTabela d = VexaTabelaCtb::Declaracao(1);
              d.Acoes = {{.Categoria = QStringLiteral("20 Cadastros\\30 Contabilização"),
                          .Caption = d.Caption,
                          .Ordem = 10,
                          .Http = true}};
              return d;
          }(),
          parent),
      nActDuplicarConfiguracoes(nActionList1.Add<TnActAbrirProcesso>())
{
    TnActAbrirProcesso &a = *nActDuplicarConfiguracoes;
    a.Name = QStringLiteral("nActDuplicarConfiguracoes");
    a.Caption = QStringLiteral("Duplicar Configurações");
    a.Hint = QStringLiteral("Copiar as configurações de outra tabela contábil");
    a.ImageIndex = 45;
    a.ShortCut = QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_D).toCombined();
    a.Category = QStringLiteral("Actions Ostrane");
    a.MenuSeparador = true;
    a.CriarMenu = false;
    a.CriarHTTP = true;
    a.TipoWeb = QStringLiteral("principal");
    a.ClasseCSS = QStringLiteral("btn-grid-green");
    a.SetControlaDireito(false);
    a.LogarDB = false;
    a.ClasseAbrir = QStringLiteral("TVexaDPPatTabelaCtb");
    a.Dono = this;
    // The master and detail lists pair up by position: CODIGOEMPRESA fills pCodigoEmpresa, and
    // CONTACTB fills pCodigoContaCtb.
    a.CamposMestre = QStringLiteral("CODIGOEMPRESA;CONTACTB");
    a.CamposDetalhe = QStringLiteral("pCodigoEmpresa;pCodigoContaCtb");
}

TVexaDMPATTABELACTB::~TVexaDMPATTABELACTB() = default;

void TVexaDMPATTABELACTB::DataModuleCreate()
{
    TnDMTabela::DataModuleCreate();
    // The action takes its master values from this module's dataset. The detail link uses the same
    // two keys on both sides.
    nActDuplicarConfiguracoes->Mestre = nClientDataSet();
    AddInfoDetalhe(QStringLiteral("TVexaDMPATTABELACTBLCTO"), QStringLiteral("CodigoEmpresa;ContaCTB"),
                   QStringLiteral("CodigoEmpresa;ContaCTB"), QString(), QString());
}

void TVexaDMPATTABELACTB::DepoisConfigurar(QObject *form)
{
    TnDMTabela::DepoisConfigurar(form);
    auto *modelo = qobject_cast<TnFormModelo *>(form);
    if (!modelo)
        return;
    FAutoInsert = false;
    TnActAbrirProcesso *duplicar = nActDuplicarConfiguracoes;
    // The lambda captures the action pointer, not this, and runs the same action the list holds.
    modelo->CriarToolButton(
        duplicar->Caption, duplicar->Hint, duplicar->ImageIndex, [duplicar] { duplicar->Execute(); },
        QStringLiteral("Ctrl+Shift+D"));
    modelo->CriarToolButton(
        QStringLiteral("Validar Regras Contábeis"), QStringLiteral("Validar as Regras Contábeis da Tabela"), 196,
        [this] { ValidarRegrasContabeis(); }, QStringLiteral("Ctrl+Shift+V"));
}

void TVexaDMPATTABELACTB::nClientDataSetAfterPost(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetAfterPost(ds);
    // The offer appears only right after an insert is posted, never during an import or in web
    // mode. Answer 0 corresponds to "Sim".
    if (FCDSUpdateKind != ukInsert || FImportacao || ModoWeb())
        return;
    if (Ndialogs::nMessageDlg(QStringLiteral("Deseja duplicar os lançamentos de outra tabela já cadastrada?"),
                              TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")}) == 0)
        nActDuplicarConfiguracoes->Execute();
}

QString TVexaDMPATTABELACTB::TextoRegrasContabeis() const
{
    const TnClientDataSet *ds = nClientDataSet();
    // Account codes are 64-bit: bound as such.
    const TResultadoSQL regras = Nutildb::ConsultarSQL(
        QStringLiteral("select SEQ, TIPOLANCAMENTO, REGRAVALORLCTOCTB from PATTABELACTBLCTO where CODIGOEMPRESA = "
                       ":pCodigoEmpresa and CONTACTB = :pContaCtb  order by SEQ, TIPOLANCAMENTO "),
        {ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->AsInteger(),
         ds->FieldByName(QStringLiteral("CONTACTB"))->AsLargeInt()});
    // One validator serves every row. A failing row adds a line with its SEQ padded to three
    // digits, so SEQ 7 reads "Sequência: 007 - " followed by the message; rows that pass add
    // nothing.
    const auto validador = TFactoryValidador::NovoValidadorRegraCTBPat();
    QString problemas;
    for (const QVariantList &linha : regras.Linhas) {
        try {
            validador->ValidarFormula(linha.at(2).toString(), linha.at(1).toString());
        } catch (const EnErro &e) {
            problemas += QStringLiteral("\r\n  Sequência: ") +
                         QStringLiteral("%1").arg(linha.at(0).toInt(), 3, 10, QLatin1Char('0')) +
                         QStringLiteral(" - ") + e.Mensagem();
        }
    }
    if (problemas.isEmpty())
        return QStringLiteral("Nenhum problema Encontrado");
    return QStringLiteral("Problemas encontrados: \r\n") + problemas;
}

void TVexaDMPATTABELACTB::ValidarRegrasContabeis()
{
    QString texto;
    {
        // The progress indicator lives only in this block, so it is gone before the message box
        // opens.
        const auto progresso = TnProgresso::Criar(this);
        progresso->SetEhCircular(true);
        progresso->MostrarSimples(QStringLiteral("Validando regras contábeis..."));
        texto = TextoRegrasContabeis();
    }
    Ndialogs::nShowMessage(texto);
}
