/*
 * Lists each revaluation of an asset in a period, paired with each later configuration of the same
 * depreciation method, for the chosen companies, branches and accounts. The constructor defines
 * the ten result columns itself, in the order of the SQL's select list, and marks the three value
 * columns for totals. Executar empties the dataset. CarregarDados then builds the statement,
 * binding the period and appending a range filter for each non-empty text, and reads each row by
 * column position into the fields. Double-click in every mode, and an extra action outside web
 * mode, open the current row's asset.
 */
#include "VexaDPConsultaCustoAtribuido_U.h"

#include "EnErro.h"
#include "Nmodos.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "VexaAbrirCadastro.h"
#include "VexaConsultasPeriodo.h"

#include <QKeyCombination>

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaCustoAtribuido);

namespace
{

// One display format shared by the three value columns.
const QString valor = QStringLiteral("###,###,##0.00");

} // namespace

TVexaDPConsultaCustoAtribuido::TVexaDPConsultaCustoAtribuido(QObject *parent)
    : TnDMPowerParamGrid({.Caption = QStringLiteral("Consulta Alteração Valor Residual"),
                          .Acoes = {{.Categoria = QStringLiteral("40 Consultas"),
                                     .Caption = QStringLiteral("Consulta Alteração Valor Residual"),
                                     .Ordem = 90,
                                     .Http = true}},
                          .Parametros = {Nparametros::DataInicial(&FParams.pDataInicial),
                                         Nparametros::DataFinal(&FParams.pDataFinal),
                                         Nparametros::Empresas(&FParams.pCodigoEmpresa),
                                         Nparametros::Filiais(&FParams.pCodigoEstab),
                                         Nparametros::Selecao(&FParams.pContaCTB,
                                                              {.Alias = QStringLiteral("pContaCTB"),
                                                               .Dicionario = QStringLiteral("CONTACTBIMOB")})}},
                         parent)
{
    // These names serve both for the columns and for the grid's totals, so the two stay in step.
    const QStringList valores = {QStringLiteral("ValorNovo"), QStringLiteral("ValorResidual"),
                                 QStringLiteral("ValorResidualEncargo")};
    nClientDataSet->DefinirColunas(
        {{.Nome = QStringLiteral("CodigoEmpresa"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Empresa")},
         {.Nome = QStringLiteral("CodigoEstab"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Estabelecimento")},
         {.Nome = QStringLiteral("CodigoBem"), .Tipo = ftLargeint, .Rotulo = QStringLiteral("Chave do Laçamento")},
         {.Nome = QStringLiteral("Descricao"), .Tamanho = 300, .Rotulo = QStringLiteral("Descrição")},
         {.Nome = QStringLiteral("ContaCtb"), .Tipo = ftLargeint, .Rotulo = QStringLiteral("Conta Contábil")},
         {.Nome = QStringLiteral("Data"), .Tipo = ftDate, .Rotulo = QStringLiteral("Data Operação")},
         {.Nome = QStringLiteral("VidaUtil"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Vida Útil")},
         {.Nome = valores[0], .Tipo = ftFloat, .Rotulo = QStringLiteral("Valor"), .Formato = valor},
         {.Nome = valores[1], .Tipo = ftFloat, .Rotulo = QStringLiteral("Valor Residual"), .Formato = valor},
         {.Nome = valores[2], .Tipo = ftFloat, .Rotulo = QStringLiteral("Encargo Residual"), .Formato = valor}});
    // The grid shows totals for these three value columns.
    nDBGrid.CamposTotal << valores;
    // Rows of the same asset come out in date order, after company, branch and asset.
    nClientDataSet->SetIndexFieldNames(QStringLiteral("CodigoEmpresa;CodigoEstab;CodigoBem;Data"));
    // Published under the name its callers know.
    nClientDataSet->setObjectName(QStringLiteral("cdsDados"));
    AddObjeto(QStringLiteral("cdsDados"), nClientDataSet);
    nClientDataSet->SetLogChanges(false);
    // The dataset is created once here; Executar only empties it.
    nClientDataSet->CreateDataSet();
    nDBGrid.ReadOnly = true;
    nDBGrid.Pesquisa = true;
    SetAutoSizeField(QStringLiteral("Descricao"));

    VexaConsultasPeriodo::AdicionarCadastroBem(*this, nClientDataSet);
}

void TVexaDPConsultaCustoAtribuido::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    // Equal dates are accepted; only a start after the end raises the error.
    if (DataInicial() > DataFinal())
        throw EnErro(QStringLiteral("Data inicial deve ser menor ou igual a data final"));
}

void TVexaDPConsultaCustoAtribuido::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    // Double-click is hooked in every mode; the extra action is added only when Nmodos::EhWeb is
    // false.
    nDBGrid.OnDblClick = [this] { actAbrirCadastro(); };
    if (!Nmodos::EhWeb())
        VexaAbrirCadastro::AdicionarAcao(*this, [this] { actAbrirCadastro(); });
}

void TVexaDPConsultaCustoAtribuido::actAbrirCadastro()
{
    // Does nothing on an empty result. CodigoBem is read as a 64-bit integer, matching its
    // ftLargeint column.
    if (!nClientDataSet->IsEmpty())
        TVexaServicos::AbrirDMPatBemParaCodigo(nClientDataSet->FieldByName(QStringLiteral("CodigoBem"))->AsLargeInt());
}

void TVexaDPConsultaCustoAtribuido::Executar()
{
    TnDMPowerParamGrid::Executar();
    // Empties first so a rerun replaces the rows instead of appending to them.
    nClientDataSet->EmptyDataSet();
    CarregarDados();
}

void TVexaDPConsultaCustoAtribuido::CarregarDados()
{
    // F is the configuration the revaluation points to, and C is each later configuration (higher
    // CODIGOCFGBEM) with the same TIPODEPRECIACAO. For example, configurations 10, 12 and 15 of
    // one method with a revaluation on 10 give two rows, one for 12 and one for 15; with no later
    // configuration there is no row. CC is the asset's account allocation with the highest
    // CODIGOBEMCONTACONTABIL.
    QString sql = QStringLiteral(
        "select B.CODIGOEMPRESA, CC.CODIGOESTAB, F.CODIGOBEM, B.DESCRISAO, CC.CONTACTB, R.DATA, C.VIDAUTIL, "
        "R.VALORNOVO, C.VALORRESIDUAL, R.VALORRESIDUALENCARGO from PATREAVALIACAO R "
        "join PATCFGBEM F on F.CODIGOCFGBEM = R.CODIGOCFGBEM "
        "join PATBEM B on B.CODIGOBEM = F.CODIGOBEM "
        "join PATBEMCONTACONTABIL CC on CC.CODIGOBEM = F.CODIGOBEM and CC.CODIGOBEMCONTACONTABIL = "
        "(select max(CODIGOBEMCONTACONTABIL) from PATBEMCONTACONTABIL where CODIGOBEM = CC.CODIGOBEM) "
        "join PATCFGBEM C on C.CODIGOBEM = F.CODIGOBEM and C.CODIGOCFGBEM > F.CODIGOCFGBEM "
        "and C.TIPODEPRECIACAO = F.TIPODEPRECIACAO "
        "where R.DATA between :pDataInicial and :pDataFinal");
    // Each filter text is paired with the column it limits; a blank or all-space text adds
    // nothing, so empty means every company, branch or account.
    for (const auto &[filtro, coluna] :
         {std::pair{&FParams.pCodigoEmpresa, "B.CODIGOEMPRESA"}, std::pair{&FParams.pCodigoEstab, "CC.CODIGOESTAB"},
          std::pair{&FParams.pContaCTB, "CC.CONTACTB"}}) {
        const QString texto = filtro->trimmed();
        // FilterInterval receives the trimmed text, and its fragment is appended after the where
        // clause's date range.
        if (!texto.isEmpty())
            sql += Nutilinclusao::FilterInterval(QLatin1String(coluna), texto);
    }
    // The fields are fetched once, in the select list's order, so position i in the reader and in
    // campos is the same column.
    QList<TnField *> campos;
    for (const char *nome : {"CodigoEmpresa", "CodigoEstab", "CodigoBem", "Descricao", "ContaCtb", "Data", "VidaUtil",
                             "ValorNovo", "ValorResidual", "ValorResidualEncargo"})
        campos << nClientDataSet->FieldByName(QLatin1String(nome));
    // Controls stay off during the appends so the grid does not refresh for each row.
    nClientDataSet->DisableControls();
    // The two dates bind :pDataInicial and :pDataFinal in that order.
    for (TLeitorSQL r(sql, QVariantList{DataInicial(), DataFinal()}); r.Proxima();) {
        nClientDataSet->Append();
        for (int i = 0; i < campos.size(); ++i) {
            // A null leaves the field empty; for example, a configuration with no useful life
            // shows a blank VidaUtil.
            if (r.Nulo(i))
                continue;
            // Position 3 is the description, 5 the revaluation date, and 7 to 9 the three values.
            // Every other position (company, branch, asset, account, useful life) is read as an
            // integer.
            if (i == 3)
                campos[i]->SetValue(r.Texto(i));
            else if (i == 5)
                campos[i]->SetValue(r.Data(i));
            else if (i >= 7)
                campos[i]->SetValue(r.Real(i));
            else
                campos[i]->SetValue(r.Inteiro(i));
        }
        nClientDataSet->Post();
    }
    nClientDataSet->EnableControls();
    // Leaves the cursor on the first row in index order.
    nClientDataSet->First();
}
