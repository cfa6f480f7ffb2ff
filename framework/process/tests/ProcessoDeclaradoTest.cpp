// A process declared as data: what the declaration gives (panel, menu action,
// selection, form class, messages, transaction, result datasets) and the
// parameters copied into the record's members by their types. Form extensions
// registered by class name run for the class and its bases.

#include "EnErro.h"
#include "EnParam.h"
#include "NextensaoForm.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

namespace {

// Process whose whole setup comes from one declaration passed to the base constructor. The tests
// call Criar and then read back the panel, action, datasets and members built from that
// declaration.
class TVexaDPDeclarado : public TnDMPowerParamGrid {
public:
    // Members that the parameters are copied into. Each initializer is the default the member
    // returns to when its item is empty: pCodigos goes back to {9}, and pMes, which has none, goes
    // back to an invalid QDate.
    struct TParams {
        QString pTexto = QStringLiteral("padrão");
        qint64 pCodigo = -1;
        int pAno = 2010;
        double pValor = -1;
        bool pDetalhar = true;
        QDate pData, pMes;
        QList<qint64> pCodigos{9};
        QStringList pTipos;
    } FParams;

    // Eleven parameter entries, including pSolto and pSemMembro, which bind no member. An entry
    // without Tipo is plain text. Invalido replaces the conversion error, with %1 standing for the
    // text given. Lista gives checklist choices as label=value. Nparametros::Data builds the
    // standard date item, which is required unless Requerido is false, so pData is required and
    // pSemMembro is not.
    TVexaDPDeclarado()
        : TnDMPowerParamGrid(
              {.Caption = QStringLiteral("Processo Declarado"),
               .Selecao = QStringLiteral("CodigoEmpresa"),
               .Acoes = {{.Categoria = QStringLiteral("50 Utilitários"), .Caption = QStringLiteral("Declarado"),
                          .Ordem = 5}},
               .Parametros = {{.Alias = QStringLiteral("pTexto"), .Membro = &FParams.pTexto},
                              {.Alias = QStringLiteral("pCodigo"), .Caption = QStringLiteral("Código"),
                               .Tipo = TnTipoParam::Inteiro, .Membro = &FParams.pCodigo},
                              {.Alias = QStringLiteral("pAno"), .Tipo = TnTipoParam::Inteiro,
                               .Invalido = QStringLiteral("Ano inválido: %1"), .Membro = &FParams.pAno},
                              {.Alias = QStringLiteral("pValor"), .Tipo = TnTipoParam::Numero,
                               .Membro = &FParams.pValor},
                              {.Alias = QStringLiteral("pDetalhar"), .Tipo = TnTipoParam::SimNao,
                               .Membro = &FParams.pDetalhar},
                              Nparametros::Data(&FParams.pData, {.Alias = QStringLiteral("pData"),
                                                                 .Caption = QStringLiteral("Data")}),
                              {.Alias = QStringLiteral("pMes"), .Tipo = TnTipoParam::MesAno,
                               .Membro = &FParams.pMes},
                              {.Alias = QStringLiteral("pCodigos"), .Membro = &FParams.pCodigos},
                              {.Alias = QStringLiteral("pTipos"), .Tipo = TnTipoParam::CheckList,
                               .Lista = QStringLiteral("Normal=LN;Fiscal=LF"), .Membro = &FParams.pTipos},
                              {.Alias = QStringLiteral("pSolto")},
                              Nparametros::Data(nullptr, {.Alias = QStringLiteral("pSemMembro"), .Requerido = false})},
               .ExibirMensagens = true,
               .TransacaoPropria = true,
               .Form = QStringLiteral("TVexaFPDeclarado"),
               .Resultados = {{.Nome = QStringLiteral("nClientDataSet"),
                               .Colunas = {{.Nome = QStringLiteral("CODIGO"), .Tipo = ftLargeint, .Visivel = false},
                                           {.Nome = QStringLiteral("VALOR"), .Tipo = ftFloat,
                                            .Rotulo = QStringLiteral("Valor"), .Formato = QStringLiteral("#,##0.00"),
                                            .Total = true}}},
                              {.Nome = QStringLiteral("cdsResumo"),
                               .Colunas = {{.Nome = QStringLiteral("TEXTO"), .Tamanho = 40}}}}})
    {
    }

    // Sets the values (the others emptied) and validates.
    void Validar(const QList<QPair<QString, QString>> &valores)
    {
        // Clearing first leaves every alias not given empty, so its member goes back to its
        // default.
        npqPowerParam->LimparValores();
        for (const auto &[alias, valor] : valores)
            Param(alias)->SetAsString(valor);
        // Converts each item by its member's type and writes the members. A text that does not
        // convert raises EnParam for that item.
        ValidarDado();
    }
};

TEST(ProcessoDeclarado, ADeclaracaoDaOPainelAcaoSelecaoFormEResultados)
{
    TVexaDPDeclarado p;
    // Builds the panel, the action list and the datasets from the declaration; every test that
    // reads them calls this first.
    p.Criar();
    EXPECT_EQ(p.npqPowerParam->Caption, QStringLiteral("Processo Declarado"));
    // Eleven: one item per entry in Parametros, with or without a member.
    EXPECT_EQ(p.npqPowerParam->Count(), 11);
    // The standard date item is required by default, and the alias lookup ignores case.
    EXPECT_TRUE(p.Param(QStringLiteral("PDATA"))->Required());
    EXPECT_EQ(p.PegarVerificaSelecao(), QStringLiteral("CodigoEmpresa"));
    EXPECT_EQ(p.GetFormClass(), QStringLiteral("TVexaFPDeclarado"));
    EXPECT_TRUE(p.GetMsgTreeLista()->MsgExibir());
    // The declaration's TransacaoPropria is what NaoCriarTrans reports.
    EXPECT_TRUE(p.NaoCriarTrans());

    TnActionList lista;
    // One action comes from the single Acoes entry when asked for module 12.
    p.GerarPrincAction(lista, TnNotifyAction(), {12});
    ASSERT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.Items(0)->Category, QStringLiteral("50 Utilitários"));
    EXPECT_EQ(lista.Items(0)->Caption, QStringLiteral("Declarado"));

    // The grid's dataset and a further one published by name.
    EXPECT_EQ(p.Objetos(QStringLiteral("nClientDataSet")), p.nClientDataSet);
    EXPECT_FALSE(p.nClientDataSet->FieldByName(QStringLiteral("CODIGO"))->Visible);
    EXPECT_EQ(p.nClientDataSet->FieldByName(QStringLiteral("VALOR"))->DisplayLabel(), QStringLiteral("Valor"));
    EXPECT_EQ(p.nClientDataSet->FieldByName(QStringLiteral("VALOR"))->DisplayFormat, QStringLiteral("#,##0.00"));
    // Columns declared with Total are listed in the grid's CamposTotal.
    EXPECT_EQ(p.nDBGrid.CamposTotal, QStringList{QStringLiteral("VALOR")});
    auto *resumo = qobject_cast<TnClientDataSet *>(p.Objetos(QStringLiteral("cdsResumo")));
    ASSERT_TRUE(resumo);
    // A further result dataset is already open after Criar and has the declared field size.
    EXPECT_TRUE(resumo->Active());
    EXPECT_EQ(resumo->FieldByName(QStringLiteral("TEXTO"))->Size(), 40);
}

TEST(ProcessoDeclarado, OsValoresEntramNosMembrosPeloTipo)
{
    TVexaDPDeclarado p;
    p.Criar();
    const TVexaDPDeclarado::TParams &r = p.FParams;
    // Trace: pTexto keeps the spaces and the ';'. 4294967296 needs more than 32 bits and fits the
    // qint64 member. "1.234,5" reads '.' as the thousands mark and ',' as the decimal mark, giving
    // 1234.5. "Não" gives false, and "02/2026" gives 1 February 2026.
    p.Validar({{"pTexto", " a;b "},
               {"pCodigo", "4294967296"},
               {"pAno", "2024"},
               {"pValor", "1.234,5"},
               {"pDetalhar", "Não"},
               {"pData", "31/01/2026"},
               {"pMes", "02/2026"},
               {"pCodigos", "3; 5;;7"},
               {"pTipos", "LN;LF"},
               {"pSemMembro", "05/03/2026"}});
    EXPECT_EQ(r.pTexto, QStringLiteral(" a;b "));
    EXPECT_EQ(r.pCodigo, 4294967296LL);
    EXPECT_EQ(r.pAno, 2024);
    EXPECT_DOUBLE_EQ(r.pValor, 1234.5);
    EXPECT_FALSE(r.pDetalhar);
    EXPECT_EQ(r.pData, QDate(2026, 1, 31));
    EXPECT_EQ(r.pMes, QDate(2026, 2, 1));
    // "3; 5;;7" is split on ';', the spaces are trimmed and the empty piece is skipped, giving {3,
    // 5, 7}. pTipos receives the values "LN" and "LF", not the labels.
    EXPECT_EQ(r.pCodigos, (QList<qint64>{3, 5, 7}));
    EXPECT_EQ(r.pTipos, (QStringList{QStringLiteral("LN"), QStringLiteral("LF")}));
    // A standard item declared without a member is left to the process.
    EXPECT_EQ(p.Param(QStringLiteral("pSemMembro"))->AsDate(), QDate(2026, 3, 5));

    // Emptied, each member returns to its default, not to the last run's value.
    p.Validar({{"pData", "01/01/2026"}});
    EXPECT_EQ(r.pTexto, QStringLiteral("padrão"));
    EXPECT_EQ(r.pCodigo, -1);
    EXPECT_EQ(r.pAno, 2010);
    EXPECT_DOUBLE_EQ(r.pValor, -1);
    EXPECT_TRUE(r.pDetalhar);
    // pMes has no initializer, so its default is an invalid date.
    EXPECT_FALSE(r.pMes.isValid());
    EXPECT_EQ(r.pCodigos, QList<qint64>{9});
    EXPECT_TRUE(r.pTipos.isEmpty());
}

TEST(ProcessoDeclarado, UmValorQueNaoConverteEErroNoParametro)
{
    struct TCaso {
        const char *Alias, *Valor, *Mensagem;
    };
    // Each case builds a fresh process so that nothing carries over from the previous one. The
    // required pData is always filled, so only the bad value can fail.
    for (const TCaso &c : {
             // The message names the caption when one is declared (Código, Data) and the alias
             // otherwise (pValor, pMes). "1,5" is no integer. "99999999999" does not fit pAno's
             // int and uses the declared Invalido text. "13/2026" has no month 13.
             TCaso{"pCodigo", "12a", "Valor inválido no parâmetro \"Código\": 12a"},
             TCaso{"pCodigo", "1,5", "Valor inválido no parâmetro \"Código\": 1,5"},
             TCaso{"pAno", "99999999999", "Ano inválido: 99999999999"},
             TCaso{"pValor", "abc", "Valor inválido no parâmetro \"pValor\": abc"},
             TCaso{"pDetalhar", "talvez", "Valor inválido no parâmetro \"pDetalhar\": talvez"},
             TCaso{"pData", "31/02/2026", "Valor inválido no parâmetro \"Data\": 31/02/2026"},
             TCaso{"pMes", "13/2026", "Valor inválido no parâmetro \"pMes\": 13/2026"},
             TCaso{"pCodigos", "3;x", "Valor inválido no parâmetro \"pCodigos\": 3;x"},
         }) {
        TVexaDPDeclarado p;
        p.Criar();
        QList<QPair<QString, QString>> valores{{QStringLiteral("pData"), QStringLiteral("01/01/2026")}};
        valores << qMakePair(QString::fromLatin1(c.Alias), QString::fromUtf8(c.Valor));
        try {
            p.Validar(valores);
            // Reached only if Validar accepted the bad value.
            ADD_FAILURE() << c.Alias << "=" << c.Valor << " aceito";
        } catch (const EnParam &e) {
            // The error carries the alias of the failing item, so a form can point at that item.
            EXPECT_EQ(e.Alias(), QLatin1String(c.Alias));
            EXPECT_EQ(e.Mensagem().toStdString(), c.Mensagem);
        }
    }
}

// The standard parameters: what the process's entry gives wins, the standard
// fills the rest; the one company is marked as the run's, several are not.
TEST(ProcessoDeclarado, OPadraoCompletaOQueOProcessoNaoDiz)
{
    // Targets for the builders' members. Only the declarations are checked here; no value is read.
    qint64 empresa = 0;
    QString empresas;
    QDate inicio, fim;
    bool sim = false;
    // The expected declaration for each builder. An empty Caption or Dicionario string means that
    // field is left empty.
    struct TCaso {
        TnParametro Dado;
        const char *Alias, *Caption, *Dicionario;
        TnTipoParam Tipo;
        bool Requerido, Multipla, DaExecucao;
    };
    for (const TCaso &c : {
             // Empresa alone gives pCodigoEmpresa with dictionary CODIGOEMPRESA, as a required
             // Lookup marked as the run's company. When Caption, Requerido and Dicionario are
             // given, those win and the rest stays standard. Empresas gives multiple selection and
             // is not marked as the run's.
             TCaso{Nparametros::Empresa(&empresa), "pCodigoEmpresa", "", "CODIGOEMPRESA", TnTipoParam::Lookup, true,
                   false, true},
             TCaso{Nparametros::Empresa(&empresa, {.Caption = QStringLiteral("Empresa"), .Requerido = false,
                                                   .Dicionario = QStringLiteral("CodigoEmpresa")}),
                   "pCodigoEmpresa", "Empresa", "CodigoEmpresa", TnTipoParam::Lookup, false, false, true},
             TCaso{Nparametros::Empresas(&empresas, {.Requerido = true}), "pCodigoEmpresa", "", "CODIGOEMPRESA",
                   TnTipoParam::Lookup, true, true, false},
             TCaso{Nparametros::DataInicial(&inicio), "pDataInicial", "Data Inicial", "DICDATA", TnTipoParam::Data,
                   true, false, false},
             TCaso{Nparametros::DataFinal(&fim, {.Caption = QStringLiteral("Até"), .Requerido = false}), "pDataFinal",
                   "Até", "DICDATA", TnTipoParam::Data, false, false, false},
             TCaso{Nparametros::SimNao(&sim, {.Alias = QStringLiteral("pSim"), .Caption = QStringLiteral("Sim?")}),
                   "pSim", "Sim?", "DICSIMNAO", TnTipoParam::SimNao, false, false, false},
             TCaso{Nparametros::Codigo(&empresa, {.Alias = QStringLiteral("pCodigoEmpresaOri"), .Requerido = true,
                                                  .Dicionario = QStringLiteral("CODIGOEMPRESA")}),
                   "pCodigoEmpresaOri", "", "CODIGOEMPRESA", TnTipoParam::Lookup, true, false, false},
             TCaso{Nparametros::EscolhaMultipla(&empresas, {.Alias = QStringLiteral("pTipos"),
                                                            .Caption = QStringLiteral("Tipos"),
                                                            .Lista = QStringLiteral("A=1;B=2")}),
                   "pTipos", "Tipos", "", TnTipoParam::CheckList, false, false, false},
             TCaso{Nparametros::Inteiro(&empresa, {.Alias = QStringLiteral("pNumero"),
                                                   .Caption = QStringLiteral("Número"),
                                                   .Dicionario = QStringLiteral("DICNUMERICO")}),
                   "pNumero", "Número", "DICNUMERICO", TnTipoParam::Inteiro, false, false, false},
             TCaso{Nparametros::Numero({}, {.Alias = QStringLiteral("pValor"), .Caption = QStringLiteral("Valor")}),
                   "pValor", "Valor", "", TnTipoParam::Numero, false, false, false},
         }) {
        const TnParametro &p = c.Dado;
        SCOPED_TRACE(p.Alias.toStdString() + " " + p.Caption.toStdString());
        EXPECT_EQ(p.Alias, QLatin1String(c.Alias));
        EXPECT_EQ(p.Caption, QString::fromUtf8(c.Caption));
        EXPECT_EQ(p.Dicionario, QLatin1String(c.Dicionario));
        EXPECT_EQ(p.Tipo, c.Tipo);
        // Requerido is optional, and here an unset value counts as not required.
        EXPECT_EQ(p.Requerido.value_or(false), c.Requerido);
        EXPECT_EQ(p.MultiplaSelecao, c.Multipla);
        EXPECT_EQ(p.EmpresaDaExecucao, c.DaExecucao);
    }
}

// A change handler reads the panel's current value by member, typed, before
// the run binds the members; an empty or unconverted value is the empty one.
TEST(ProcessoDeclarado, OHandlerLeOValorAtualPeloMembro)
{
    TVexaDPDeclarado p;
    p.Criar();
    // Spaces around a number do not stop it from being read as 42.
    p.Param(QStringLiteral("pCodigo"))->SetAsString(QStringLiteral(" 42 "));
    p.Param(QStringLiteral("pData"))->SetAsString(QStringLiteral("31/01/2026"));
    p.Param(QStringLiteral("pDetalhar"))->SetAsString(QStringLiteral("Não"));
    p.Param(QStringLiteral("pCodigos"))->SetAsString(QStringLiteral("3;7"));
    // An unconvertible text makes ValorAtual return 0 for this int member.
    p.Param(QStringLiteral("pAno"))->SetAsString(QStringLiteral("20x"));
    EXPECT_EQ(p.ValorAtual(&p.FParams.pCodigo), 42);
    EXPECT_EQ(p.ValorAtual(&p.FParams.pData), QDate(2026, 1, 31));
    EXPECT_FALSE(p.ValorAtual(&p.FParams.pDetalhar));
    EXPECT_EQ(p.ValorAtual(&p.FParams.pCodigos), (QList<qint64>{3, 7}));
    EXPECT_EQ(p.ValorAtual(&p.FParams.pAno), 0);
    // pMes was never set, so its current value is an invalid date.
    EXPECT_FALSE(p.ValorAtual(&p.FParams.pMes).isValid());
    // The members themselves wait for the run.
    EXPECT_EQ(p.FParams.pCodigo, -1);
    // A pointer that is the member of no declared item raises EnErro.
    int solto = 0;
    EXPECT_THROW(p.ValorAtual(&solto), EnErro);
}

TEST(ProcessoDeclarado, ExtensoesDoFormPelaClasseESuasBases)
{
    QStringList chamadas;
    // Registration is by class-name text, and matching ignores case: "tndmpowerparam" still
    // matches the base class.
    NextensaoForm::Registrar(QStringLiteral("TnDMPowerParamGrid"),
                             [&](TnDM &, QObject *) { chamadas << QStringLiteral("grade"); });
    NextensaoForm::Registrar(QStringLiteral("tndmpowerparam"),
                             [&](TnDM &, QObject *) { chamadas << QStringLiteral("processo"); });
    // No Criar here; only the class and its bases are used.
    TVexaDPDeclarado p;
    QObject form;
    NextensaoForm::Aplicar(p, &form);
    // Extensions run from the base down: TnDMPowerParam's runs before TnDMPowerParamGrid's.
    EXPECT_EQ(chamadas, (QStringList{QStringLiteral("processo"), QStringLiteral("grade")}));
    NextensaoForm::Remover(QStringLiteral("TnDMPowerParamGrid"));
    // Removal works under a spelling other than the one used to register. It leaves no extension
    // behind for later tests.
    NextensaoForm::Remover(QStringLiteral("TnDMPowerParam"));
    chamadas.clear();
    NextensaoForm::Aplicar(p, &form);
    EXPECT_TRUE(chamadas.isEmpty());
}

} // namespace
