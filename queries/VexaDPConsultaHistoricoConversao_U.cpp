/*
 * Shows a company's conversion log, optionally limited to some branches. The constructor declares
 * the company and branch parameters and nine columns whose order matches PegarSQLHistorico's
 * select. It also adds two actions, each also a grid menu item sharing the same shortcut. Executar
 * streams the query into the dataset by column position. AbrirCadastrodoBemClick opens the asset
 * register on the row's asset. AbrirCadastroAntigodoBemClick opens the old item register with a
 * range on the row's company and old code, and drops that range when the modal form closes.
 */
#include "VexaDPConsultaHistoricoConversao_U.h"

#include "TLeitorSQL.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilinclusao.h"
#include "TVexaServicos.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnField.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaHistoricoConversao);

TVexaDPConsultaHistoricoConversao::TVexaDPConsultaHistoricoConversao(QObject *parent)
    : TnDMPowerParamGrid(
          {.Caption = QStringLiteral("Consulta do Histórico de Conversão"),
           .Acoes = {{.Categoria = QStringLiteral("40 Consultas"),
                      .Caption = QStringLiteral("Consulta do Histórico de Conversão"),
                      .Ordem = 160,
                      .Separador = true}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                               {.Caption = QStringLiteral("Empresa"),
                                                .Dica = QStringLiteral("Informe o código das empresas a serem analisadas")}),
                          Nparametros::Filiais(&FParams.pCodigoEstab,
                                               {.Caption = QStringLiteral("Filial"),
                                                .Requerido = false,
                                                .Dica = QStringLiteral("Informe o código das filiais a serem analisadas")})},
           .Resultados =
               {{.Nome = QStringLiteral("nClientDataSet"),
                 .Colunas =
                     {{.Nome = QStringLiteral("CodigoEmpresa"), .Tipo = ftInteger, .Visivel = false},
                      {.Nome = QStringLiteral("CodigoEstab"),
                       .Tipo = ftInteger,
                       .Rotulo = QStringLiteral("Estabelecimento")},
                      {.Nome = QStringLiteral("DataConversao"),
                       .Tipo = ftDate,
                       .Rotulo = QStringLiteral("Data Conversão")},
                      {.Nome = QStringLiteral("CodigoPatrimonioObjCtb"),
                       .Tipo = ftFloat,
                       .Rotulo = QStringLiteral("Antigo Código")},
                      {.Nome = QStringLiteral("CodigoBem"),
                       .Tipo = ftFloat,
                       .Rotulo = QStringLiteral("Chave do Lançamento")},
                      {.Nome = QStringLiteral("Numero"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Número do Bem")},
                      {.Nome = QStringLiteral("Adicao"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Adição")},
                      {.Nome = QStringLiteral("NumeroChapeira"),
                       .Tamanho = 15,
                       .Rotulo = QStringLiteral("Número da Chapeira")},
                      {.Nome = QStringLiteral("Descricao"), .Tamanho = 200, .Rotulo = QStringLiteral("Descrição")}}}}},
          parent)
{
    TnClientDataSet *ds = nClientDataSet;
    ds->SetLogChanges(false);
    for (const char *campo : {"Numero", "Adicao"})
        ds->FieldByName(QLatin1String(campo))->DisplayWidth = 5;
    ds->FieldByName(QStringLiteral("NumeroChapeira"))->DisplayWidth = 15;
    ds->FieldByName(QStringLiteral("Descricao"))->DisplayWidth = 200;
    // The index Numero;Adicao matches the query's order by P.NUMEROBEM, P.ADICAO, so the rows keep
    // that order in the grid.
    ds->SetIndexFieldNames(QStringLiteral("Numero;Adicao"));
    // The grid's dataset is the history.
    ds->setObjectName(QStringLiteral("cdsHistorico"));
    AddObjeto(QStringLiteral("cdsHistorico"), ds);
    SetAutoSizeField(QStringLiteral("Descricao"));
    // Double-click runs the same step as the first action below.
    nDBGrid.OnDblClick = [this] { AbrirCadastrodoBemClick(); };
    // Each way of opening is a tool button and an entry of the grid's pop-up menu.
    struct TBotao {
        // Nome names both the action and its menu item; Caption is the button's text and hint, and
        // CaptionMenu is the menu text.
        const char *Nome, *Caption, *CaptionMenu;
        int Imagem;
        // Combined with Return to give the shortcut.
        Qt::KeyboardModifier Modificador;
        // The step called on this object through a pointer to member.
        void (TVexaDPConsultaHistoricoConversao::*Passo)();
    };
    for (const TBotao &b :
         {TBotao{"AbrirCadastrodoBem", "Abrir Cadastro", "Abrir Cadastro do Bem", 88, Qt::ControlModifier,
                 &TVexaDPConsultaHistoricoConversao::AbrirCadastrodoBemClick},
          TBotao{"AbrirCadastroAntigodoBem", "Abrir Cadastro Antigo", "Abrir Cadastro Antigo do Bem", 87,
                 Qt::ShiftModifier, &TVexaDPConsultaHistoricoConversao::AbrirCadastroAntigodoBemClick}}) {
        // Gives Ctrl+Return for the asset and Shift+Return for the old item; the same combined
        // code is both the action's shortcut and the menu item's.
        const int atalho = QKeyCombination(b.Modificador, Qt::Key_Return).toCombined();
        // The member pointer is captured by value, so the lambda stays usable after the loop's
        // temporary list of TBotao is gone.
        const auto passo = [this, passo = b.Passo] { (this->*passo)(); };
        TnAction *a = AddAction(new TnAction());
        a->Name = QLatin1String(b.Nome);
        a->Caption = a->Hint = QString::fromUtf8(b.Caption);
        a->ImageIndex = b.Imagem;
        a->ShortCut = atalho;
        a->SetControlaDireito(false);
        // The action and the menu item call the same passo, so both run the same method.
        a->OnExecute = [passo](TnAction *) { passo(); };
        nDBGrid.Menu << TnItemMenuGrid{QLatin1String(b.Nome), QString::fromUtf8(b.CaptionMenu), atalho, passo};
    }
}

// An empty or all-space pCodigoEstab means every branch. Otherwise the text goes untrimmed to
// FilterInterval on H.CODIGOESTAB, and the fragment sits between the company test and the order
// by.
QString TVexaDPConsultaHistoricoConversao::PegarSQLHistorico() const
{
    // The company is bound; the branches come only through FilterInterval's literals.
    const QString estab = FParams.pCodigoEstab.trimmed().isEmpty()
                              ? QString()
                              : Nutilinclusao::FilterInterval(QStringLiteral("H.CODIGOESTAB"), FParams.pCodigoEstab);
    // The columns in the result's order.
    return QStringLiteral("select H.CODIGOEMPRESA , H.CODIGOESTAB , H.DATA , H.CODIGOPATRIMONIOOBJCTB , H.CODIGOBEM , "
                          "P.NUMEROBEM , P.ADICAO , P.NUMEROCHAPEIRA , P.DESCRISAO from pathistoricoconversao H join "
                          "patbem P on P.CODIGOBEM = H.CODIGOBEM where H.CODIGOEMPRESA = :pCodigoEmpresa ") +
           estab + QStringLiteral(" order by P.NUMEROBEM, P.ADICAO");
}

void TVexaDPConsultaHistoricoConversao::Executar()
{
    TnDMPowerParam::Executar();
    TnClientDataSet *ds = nClientDataSet;
    // Clears the previous run's rows before loading.
    ds->EmptyDataSet();
    // Read as it streams and loaded in one go, each value by its kind (no
    // variant per value), in the columns' order.
    ds->IniciarCarga();
    // One TnLinhaCarga is reused for every row; Limpar resets it, so a null in one row never keeps
    // the previous row's value.
    TnLinhaCarga linha(ds);
    // pCodigoEmpresa binds the query's :pCodigoEmpresa.
    for (TLeitorSQL l(PegarSQLHistorico(), QVariantList{FParams.pCodigoEmpresa}); l.Proxima();) {
        linha.Limpar();
        // Positions 0, 1, 3, 4, 5 and 6 are company, branch, old code, asset, asset number and
        // addition, all read as integers; a null leaves its column empty.
        for (int c : {0, 1, 3, 4, 5, 6})
            if (!l.Nulo(c))
                linha.Inteiro(c, l.Inteiro(c));
        // The date and the two texts are written without a null test.
        linha.Data(2, l.Data(2));
        linha.Texto(7, l.Texto(7));
        linha.Texto(8, l.Texto(8));
        ds->CarregarLinha(linha);
    }
    ds->FinalizarCarga();
}

void TVexaDPConsultaHistoricoConversao::AbrirCadastrodoBemClick()
{
    TnClientDataSet *ds = nClientDataSet;
    if (ds->IsEmpty())
        return;
    // The float field is truncated to a 64-bit code; an empty result opens nothing.
    TVexaServicos::AbrirDMPatBemParaCodigo(qint64(ds->FieldByName(QStringLiteral("CodigoBem"))->AsFloat()));
}

void TVexaDPConsultaHistoricoConversao::AbrirCadastroAntigodoBemClick()
{
    TnClientDataSet *ds = nClientDataSet;
    if (ds->IsEmpty())
        return;
    // A zero old code returns before any form is created.
    const qint64 item = qint64(ds->FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"))->AsFloat());
    if (item == 0)
        return;
    // The register is created by class name through Nutilform; a null result, or one that is not a
    // TnDMClientDataSet, raises the error below.
    auto *antigo = qobject_cast<TnDMClientDataSet *>(
        Nutilform::CriarDM(QStringLiteral("TVexaDMPatrimonioObjCtb"), QString(), QStringLiteral("Consulta")));
    if (!antigo)
        throw EnErro(QStringLiteral("Classe não registrada: TVexaDMPatrimonioObjCtb"));
    // The form and the data are opened only when not already open, so a reused register keeps its
    // state.
    if (!antigo->TemForm())
        antigo->CriarForm();
    TnClientDataSet *itens = antigo->nClientDataSet();
    if (!itens->Active())
        antigo->Abrir();
    const QString indice = QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJCTB");
    // The index is compared first, so an index already in place is not set again.
    if (itens->IndexFieldNames() != indice)
        itens->SetIndexFieldNames(indice);
    // Any earlier range is cleared first. The range starts and ends at the same (company, old
    // code) key, so only that item shows.
    itens->CancelRange();
    const QVariantList chave{ds->FieldByName(QStringLiteral("CodigoEmpresa"))->AsInteger(), item};
    itens->SetRange(chave, chave);
    // Its destructor drops the range when the function leaves, after the modal form closes or if
    // showing it throws.
    struct TCancelar {
        TnClientDataSet *ds;
        ~TCancelar() { ds->CancelRange(); }
    } cancelar{itens};
    Ndialogs::ExibirFormModal(antigo);
}
