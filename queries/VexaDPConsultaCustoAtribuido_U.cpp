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
#include "VexaConsultasPeriodo.h"

#include <QKeyCombination>

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaCustoAtribuido);

namespace
{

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
                                         {.Alias = QStringLiteral("pCodigoEstab"),
                                          .Tipo = TnTipoParam::Lookup,
                                          .Dicionario = QStringLiteral("CODIGOESTAB"),
                                          .MultiplaSelecao = true,
                                          .Membro = &FParams.pCodigoEstab},
                                         {.Alias = QStringLiteral("pContaCTB"),
                                          .Tipo = TnTipoParam::Lookup,
                                          .Dicionario = QStringLiteral("CONTACTBIMOB"),
                                          .MultiplaSelecao = true,
                                          .Membro = &FParams.pContaCTB}}},
                         parent)
{
    struct TCampo {
        const char *Nome;
        TnFieldType Tipo;
        int Tamanho;
        const char *Rotulo;
        bool Valor;
    };
    const TCampo campos[] = {
        {"CodigoEmpresa", ftInteger, 0, "Empresa", false},
        {"CodigoEstab", ftInteger, 0, "Estabelecimento", false},
        {"CodigoBem", ftLargeint, 0, "Chave do Laçamento", false},
        {"Descricao", ftString, 300, "Descrição", false},
        {"ContaCtb", ftLargeint, 0, "Conta Contábil", false},
        {"Data", ftDate, 0, "Data Operação", false},
        {"VidaUtil", ftInteger, 0, "Vida Útil", false},
        {"ValorNovo", ftFloat, 0, "Valor", true},
        {"ValorResidual", ftFloat, 0, "Valor Residual", true},
        {"ValorResidualEncargo", ftFloat, 0, "Encargo Residual", true},
    };
    for (const TCampo &c : campos) {
        TnField *f = nClientDataSet->AddField(QLatin1String(c.Nome), c.Tipo, c.Tamanho);
        f->SetDisplayLabel(QString::fromUtf8(c.Rotulo));
        if (c.Valor) {
            f->DisplayFormat = valor;
            nDBGrid.CamposTotal << f->FieldName();
        }
    }
    nClientDataSet->SetIndexFieldNames(QStringLiteral("CodigoEmpresa;CodigoEstab;CodigoBem;Data"));
    // Published under the name its callers know.
    nClientDataSet->setObjectName(QStringLiteral("cdsDados"));
    AddObjeto(QStringLiteral("cdsDados"), nClientDataSet);
    nClientDataSet->SetLogChanges(false);
    nClientDataSet->CreateDataSet();
    nDBGrid.ReadOnly = true;
    nDBGrid.Pesquisa = true;
    SetAutoSizeField(QStringLiteral("Descricao"));

    VexaConsultasPeriodo::AdicionarCadastroBem(*this, nClientDataSet);
}

void TVexaDPConsultaCustoAtribuido::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    if (DataInicial() > DataFinal())
        throw EnErro(QStringLiteral("Data inicial deve ser menor ou igual a data final"));
}

void TVexaDPConsultaCustoAtribuido::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    nDBGrid.OnDblClick = [this] { actAbrirCadastro(); };
    if (Nmodos::EhWeb() || ActionsForm().Find(QStringLiteral("actAbrirCadastro")))
        return;
    TnAction *abrir = AddAction(new TnAction());
    abrir->Name = QStringLiteral("actAbrirCadastro");
    abrir->Caption = QStringLiteral("Abrir Cadastro");
    abrir->Hint = QStringLiteral("Abrir Cadastro");
    abrir->ImageIndex = 88;
    abrir->ShortCut = QKeyCombination(Qt::CTRL, Qt::Key_Return).toCombined();
    abrir->SetControlaDireito(false);
    abrir->OnExecute = [this](TnAction *) { actAbrirCadastro(); };
}

void TVexaDPConsultaCustoAtribuido::actAbrirCadastro()
{
    if (!nClientDataSet->IsEmpty())
        TVexaServicos::AbrirDMPatBemParaCodigo(nClientDataSet->FieldByName(QStringLiteral("CodigoBem"))->AsLargeInt());
}

void TVexaDPConsultaCustoAtribuido::Executar()
{
    TnDMPowerParamGrid::Executar();
    nClientDataSet->EmptyDataSet();
    CarregarDados();
}

void TVexaDPConsultaCustoAtribuido::CarregarDados()
{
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
    for (const auto &[filtro, coluna] :
         {std::pair{&FParams.pCodigoEmpresa, "B.CODIGOEMPRESA"}, std::pair{&FParams.pCodigoEstab, "CC.CODIGOESTAB"},
          std::pair{&FParams.pContaCTB, "CC.CONTACTB"}}) {
        const QString texto = filtro->trimmed();
        if (!texto.isEmpty())
            sql += Nutilinclusao::FilterInterval(QLatin1String(coluna), texto);
    }
    QList<TnField *> campos;
    for (const char *nome : {"CodigoEmpresa", "CodigoEstab", "CodigoBem", "Descricao", "ContaCtb", "Data", "VidaUtil",
                             "ValorNovo", "ValorResidual", "ValorResidualEncargo"})
        campos << nClientDataSet->FieldByName(QLatin1String(nome));
    nClientDataSet->DisableControls();
    for (TLeitorSQL r(sql, QVariantList{DataInicial(), DataFinal()}); r.Proxima();) {
        nClientDataSet->Append();
        for (int i = 0; i < campos.size(); ++i) {
            if (r.Nulo(i))
                continue;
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
    nClientDataSet->First();
}
