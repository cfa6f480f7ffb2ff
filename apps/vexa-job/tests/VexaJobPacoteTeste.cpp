// A package for the job executor's tests: one process with a menu action.
#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutilform.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnDMPowerParamGrid.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"

namespace {

// A process with a required integer pValor and an untyped pTexto, where pValor picks the outcome:
// below zero a validation error, 99 a thrown EnErro, any other value an information node with a
// confirmation beneath it.
class TVexaDPJobExemplo : public TnDMPowerParam {
public:
    TVexaDPJobExemplo()
    {
        npqPowerParam->Add(QStringLiteral("pValor"), QStringLiteral("Valor"), TnTipoParam::Inteiro)->SetRequired(true);
        npqPowerParam->Add(QStringLiteral("pTexto"), QStringLiteral("Texto"));
    }
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override
    {
        // The base class's actions go into the list first, whatever the module set holds; only the
        // extra action below depends on module 12.
        TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
        if (!modulos.contains(12))
            return;
        // The new action is tied to this process and runs onExecute when chosen from the menu.
        TnAction *a = lista.NovaAction(this, onExecute);
        a->Category = QStringLiteral("50 Utilitários\\10 Testes");
        a->Caption = QStringLiteral("Exemplo");
    }
    void ValidarDado() override
    {
        // A negative value only posts an error message to the tree here; nothing is thrown.
        if (Param(QStringLiteral("pValor"))->AsInteger() < 0)
            GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Valor negativo."));
    }
    void Executar() override
    {
        // The base Executar runs before any parameter is read, so its work precedes the checks
        // below.
        TnDMPowerParam::Executar();
        // The value 99 makes the run fail before any message is written, so a failing run leaves
        // no information or confirmation nodes.
        if (Param(QStringLiteral("pValor"))->AsInteger() == 99)
            throw EnErro(QStringLiteral("Falha no processamento."));
        // The information node is kept so the confirmation below is added beneath it rather than
        // at the top level.
        TnMsgNode *n = GetMsgTreeLista()->MsgTree(ntMsgInformacao, QStringLiteral("Empresa processada"));
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao,
                                   QStringLiteral("Valor %1 %2").arg(Param(QStringLiteral("pValor"))->AsInteger())
                                       .arg(Param(QStringLiteral("ptexto"))->AsString()),
                                   n);
    }
};

VEXA_REGISTRAR_CLASSE(TVexaDPJobExemplo);

// A process that asks, as each rule of the unattended modes has it: pRegra
// "aviso" goes on with a notice; "recusa" stops silently on "Não"; "mensagem"
// stops with a message of its own. The year's start, when left, loads its end
// (the panel's exit step); the method, when changed, derives the life.
class TVexaDPJobPerguntas : public TnDMPowerParam {
public:
    TVexaDPJobPerguntas()
    {
        // The parameters are added in an order unlike their Posicao numbers, which run 1 to 5 from
        // Início through Método, Fim and Vida to Regra.
        npqPowerParam->Add(QStringLiteral("pDataFinal"), QStringLiteral("Fim"), TnTipoParam::Data)->Posicao = 3;
        npqPowerParam->Add(QStringLiteral("pVida"), QStringLiteral("Vida"), TnTipoParam::Inteiro)->Posicao = 4;
        npqPowerParam->Add(QStringLiteral("pRegra"), QStringLiteral("Regra"))->Posicao = 5;
        npqPowerParam->Add(QStringLiteral("pDataInicial"), QStringLiteral("Início"), TnTipoParam::Data)->Posicao = 1;
        npqPowerParam->Add(QStringLiteral("pMetodo"), QStringLiteral("Método"), TnTipoParam::Inteiro)->Posicao = 2;
        // Leaving the start date fills the end date with one year less a day, so 01/01/2025 gives
        // 31/12/2025; leaving any other item changes nothing.
        npqPowerParam->OnParamExit = [](TnPowerParam *painel, TnPowerParamItem *item) {
            if (item->Alias() == QLatin1String("pDataInicial"))
                painel->Param(QStringLiteral("pDataFinal"))->SetAsDate(item->AsDate().addYears(1).addDays(-1));
        };
        // A change to pMetodo sets pVida to sixty times its value, so method 5 gives a life of
        // 300.
        npqPowerParam->OnParamChange = [](TnPowerParam *painel, TnPowerParamItem *item) {
            if (item->Alias() == QLatin1String("pMetodo"))
                painel->Param(QStringLiteral("pVida"))->SetAsInteger(item->AsInteger() * 60);
        };
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        const QString regra = Param(QStringLiteral("pRegra"))->AsString();
        const QStringList simNao = {QStringLiteral("Sim"), QStringLiteral("Não")};
        // Only "aviso" takes the notice dialog; any other rule, empty included, takes the plain
        // confirmation in the else branch.
        if (regra == QLatin1String("aviso")) {
            // Any answer other than index 0 of simNao, "Sim", ends the run here with no message
            // and no error.
            if (Ndialogs::nMessageDlgAviso(QStringLiteral("Prosseguir com o período?"), TnTipoDialogo::Confirmacao, simNao)
                != 0)
                return;
        } else if (Ndialogs::nMessageDlg(QStringLiteral("Substituir os valores gravados?"), TnTipoDialogo::Confirmacao,
                                         simNao)
                   != 0) {
            // On a refusal only "mensagem" raises an error; "recusa" and any other rule return
            // silently.
            if (regra == QLatin1String("mensagem"))
                throw EnErro(QStringLiteral("Operação cancelada pelo usuário."));
            return;
        }
        // With start 01/01/2025, end 31/12/2025 and life 300 the confirmation reads "01/01/2025 a
        // 31/12/2025, vida 300".
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao,
                                   QStringLiteral("%1 a %2, vida %3")
                                       .arg(Param(QStringLiteral("pDataInicial"))->AsDate().toString(QStringLiteral("dd/MM/yyyy")),
                                            Param(QStringLiteral("pDataFinal"))->AsDate().toString(QStringLiteral("dd/MM/yyyy")))
                                       .arg(Param(QStringLiteral("pVida"))->AsInteger()));
    }
};

VEXA_REGISTRAR_CLASSE(TVexaDPJobPerguntas);

// The framework's company, branch and multiple-selection parameters.
class TVexaDPJobSelecao : public TnDMPowerParam {
public:
    TVexaDPJobSelecao()
    {
        // A lookup that is required and checked against the CODIGOEMPRESA dictionary.
        TnPowerParamItem *empresa =
            npqPowerParam->Add(QStringLiteral("pCodigoEmpresa"), QStringLiteral("Empresa"), TnTipoParam::Lookup);
        empresa->Dicionario = QStringLiteral("CODIGOEMPRESA");
        empresa->SetRequired(true);
        // As Nparametros::Empresa marks it: the company --company fills or checks.
        empresa->EmpresaDaExecucao = true;
        // The branch parameter is an optional lookup against CODIGOESTAB.
        npqPowerParam->Add(QStringLiteral("pCodigoEstab"), QStringLiteral("Estabelecimento"), TnTipoParam::Lookup)
            ->Dicionario = QStringLiteral("CODIGOESTAB");
        // The asset lookup takes several values at once and is required, but no dictionary is set
        // for it.
        TnPowerParamItem *bens = npqPowerParam->Add(QStringLiteral("pCodigoBem"), QStringLiteral("Bens"), TnTipoParam::Lookup);
        bens->MultiplaSelecao = true;
        bens->SetRequired(true);
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        // The three parameters' text forms are joined by single spaces into one information
        // message.
        GetMsgTreeLista()->MsgTree(ntMsgInformacao, QStringLiteral("%1 %2 %3")
                                                        .arg(Param(QStringLiteral("pCodigoEmpresa"))->AsString(),
                                                             Param(QStringLiteral("pCodigoEstab"))->AsString(),
                                                             Param(QStringLiteral("pCodigoBem"))->AsString()));
    }
};

VEXA_REGISTRAR_CLASSE(TVexaDPJobSelecao);

// Several companies at once: the process's own choice, whatever --company says.
class TVexaDPJobEmpresas : public TnDMPowerParam {
public:
    TVexaDPJobEmpresas()
    {
        TnPowerParamItem *empresas =
            npqPowerParam->Add(QStringLiteral("pCodigoEmpresa"), QStringLiteral("Empresas"), TnTipoParam::Lookup);
        // Unlike TVexaDPJobSelecao, this company parameter takes several values and does not set
        // EmpresaDaExecucao.
        empresas->MultiplaSelecao = true;
        empresas->SetRequired(true);
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        GetMsgTreeLista()->MsgTree(ntMsgInformacao, Param(QStringLiteral("pCodigoEmpresa"))->AsString());
    }
};

VEXA_REGISTRAR_CLASSE(TVexaDPJobEmpresas);

// Three rows of a grid: a heading, an item and a total (by the grid's row style).
class TVexaDPJobGrade : public TnDMPowerParamGrid {
public:
    TVexaDPJobGrade()
    {
        npqPowerParam->Caption = QStringLiteral("Grade de Teste");
        // TIPO holds each row's TnEstiloLinha as an integer; it is hidden from the grid and only
        // read by EstiloLinha below.
        nClientDataSet->AddField(QStringLiteral("TIPO"), ftInteger)->Visible = false;
        nClientDataSet->AddField(QStringLiteral("DESCRICAO"), ftString, 40)->SetDisplayLabel(QStringLiteral("Descrição"));
        nClientDataSet->AddField(QStringLiteral("VALOR"), ftFloat)->SetDisplayLabel(QStringLiteral("Valor"));
        nClientDataSet->CreateDataSet();
        // VALOR is the grid's only totalled column.
        nDBGrid.CamposTotal = {QStringLiteral("VALOR")};
        // Each row's style is rebuilt from its TIPO value, so the integer stored in Executar picks
        // heading, item or total styling.
        nDBGrid.EstiloLinha = [](TnClientDataSet *cds) {
            return TnEstiloLinha(cds->FieldByName(QStringLiteral("TIPO"))->AsInteger());
        };
    }
    void Executar() override
    {
        TnDMPowerParamGrid::Executar();
        // The data set is emptied first, so every run leaves exactly the three rows below.
        nClientDataSet->EmptyDataSet();
        // Each tuple gives a style, a description and a value; the style enum is stored through
        // SetAsInteger into TIPO.
        for (const auto &[tipo, descricao, valor] : {std::tuple{elTitulo, "Grupo", 0.0}, {elNormal, "Item", 10.5},
                                                     {elTotal, "Total", 10.5}}) {
            nClientDataSet->Append();
            nClientDataSet->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(tipo);
            nClientDataSet->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QString::fromUtf8(descricao));
            nClientDataSet->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(valor);
            nClientDataSet->Post();
        }
    }
};

VEXA_REGISTRAR_CLASSE(TVexaDPJobGrade);

// A process that is no grid and names its report: two of its three fields.
// pValor 99 fails the run after the rows are written.
class TVexaDPJobRelatorio : public TnDMPowerParam {
public:
    TnClientDataSet *cdsLinhas;
    TVexaDPJobRelatorio() : cdsLinhas(new TnClientDataSet(this))
    {
        npqPowerParam->Caption = QStringLiteral("Relatório de Teste");
        npqPowerParam->Add(QStringLiteral("pValor"), QStringLiteral("Valor"), TnTipoParam::Inteiro)->SetRequired(true);
        cdsLinhas->AddField(QStringLiteral("CODIGO"), ftInteger)->SetDisplayLabel(QStringLiteral("Código"));
        cdsLinhas->AddField(QStringLiteral("DESCRICAO"), ftString, 40)->SetDisplayLabel(QStringLiteral("Descrição"));
        cdsLinhas->AddField(QStringLiteral("VALOR"), ftFloat)->SetDisplayLabel(QStringLiteral("Valor"));
        // VALOR shows thousands separators and two decimals.
        cdsLinhas->FieldByName(QStringLiteral("VALOR"))->DisplayFormat = QStringLiteral("#,##0.00");
        cdsLinhas->CreateDataSet();
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        const int valor = Param(QStringLiteral("pValor"))->AsInteger();
        // Two rows are written with codes 1 and 2; with pValor 2 their values are 2 × 1 × 1000.5 =
        // 2001.0 and 2 × 2 × 1000.5 = 4002.0.
        for (int i = 1; i <= 2; ++i) {
            cdsLinhas->Append();
            cdsLinhas->FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(i);
            cdsLinhas->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Linha; %1").arg(i));
            cdsLinhas->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(valor * i * 1000.5);
            cdsLinhas->Post();
        }
        // The check comes after both Post calls, so cdsLinhas already holds the rows when the
        // error is thrown.
        if (valor == 99)
            throw EnErro(QStringLiteral("Falha no processamento."));
    }
    // The report takes the standard heading from CabecalhoRelatorio and prints cdsLinhas with
    // VALOR before DESCRICAO, leaving CODIGO out.
    std::optional<TnRelatorio> Relatorio() override
    {
        TnRelatorio r = CabecalhoRelatorio();
        r.DataSet = cdsLinhas;
        r.Colunas = {QStringLiteral("VALOR"), QStringLiteral("DESCRICAO")};
        return r;
    }
};

VEXA_REGISTRAR_CLASSE(TVexaDPJobRelatorio);

} // namespace
