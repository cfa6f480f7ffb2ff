// vexa-screenshots --db BANCO DIR: opens the main forms of the desktop
// offscreen over a database with demonstration data and saves each as a PNG
// picture into DIR, for review. The packages found are loaded, so that the
// menu shows every registered class, and every screenshot they declare
// (VEXA_FOTO, Nfotos.h) is taken in order of its key; sample classes of this
// program give a table form, a grid process and a banded grid process whatever
// the packages hold.

#include "EnErro.h"
#include "Kxconsts.h"
#include "Ndireito.h"
#include "Nmenu.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "Nfotos.h"
#include "Nutilformqt.h"
#include "Ndialogs.h"
#include "Nutilinclusao.h"
#include "Nutilprojeto.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMConexao.h"
#include "TnConfigGridDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnDMPowerParamcxGrid.h"
#include "TnFrmMenuOstrane.h"
#include "TnFormModelo.h"
#include "TnFrmPowerParam.h"
#include "TnFrmPowerParamCxGrid.h"
#include "TnFrmVisDataSet.h"
#include "TnGerentecxGrid.h"
#include "TnMsgTreeLista.h"
#include "TnPainelParametros.h"
#include "TnPowerParam.h"
#include "TnFrmDlgScrollBox.h"
#include "TnProgressoQt.h"
#include "VexaSMenu_U.h"
#include "TnTransacao.h"
#include "TnResponderQt.h"
#include "TnSelecao.h"
#include "VexaPacotes.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <string_view>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The branches of the company, in the table form.
class TnDMAmostraEstab : public TnDMClientDataSet {
public:
    TnDMAmostraEstab()
    {
        // The table form works on the ESTAB table itself, so it needs no dataset of its own: the
        // sample shows whatever branches the demonstration database holds.
        Tabela = QStringLiteral("ESTAB");
        Caption = QStringLiteral("Estabelecimentos");
        TipoForm = ntfConGrid;
    }
    // Only when the module set holds 12 does this class get a menu action; without it the class is
    // still registered but nothing in the menu opens it.
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override
    {
        if (!modulos.contains(12))
            return;
        // The action is tied to this class and to onExecute, so choosing it runs the callback main
        // passes to Nmenu::GerarAcoes, which opens the class by its name.
        TnAction *a = lista.NovaAction(this, onExecute);
        a->Category = QStringLiteral("10 Cadastros\\90 Amostras");
        a->Caption = QStringLiteral("Estabelecimentos");
    }
};
VEXA_REGISTRAR_CLASSE(TnDMAmostraEstab);

// A sample's menu entry among the queries' samples.
void AcaoAmostra(const TnDM *dm, TnActionList &lista, const TnNotifyAction &onExecute, const TnConjuntoModulos &modulos,
                 const QString &caption)
{
    // Shared by the two process samples so both land under the same queries category, with the
    // same module 12 condition as the table sample.
    if (!modulos.contains(12))
        return;
    TnAction *a = lista.NovaAction(dm, onExecute);
    a->Category = QStringLiteral("40 Consultas\\90 Amostras");
    a->Caption = caption;
}

// The asset's columns the samples list.
QList<TnColunaResultado> ColunasBem()
{
    // CopiarLinhas copies by position, so this order must match the column order of every SELECT
    // that fills a dataset built from these columns. The Formato masks give QUANTIDADE up to two
    // decimals and VALOR always two.
    return {{.Nome = QStringLiteral("NUMEROBEM"), .Tipo = ftLargeint, .Rotulo = QStringLiteral("Número do Bem")},
            {.Nome = QStringLiteral("ADICAO"), .Tipo = ftSmallint, .Rotulo = QStringLiteral("Adição")},
            {.Nome = QStringLiteral("DESCRISAO"), .Tamanho = 300, .Rotulo = QStringLiteral("Descrição")},
            {.Nome = QStringLiteral("DATAAQUISICAO"), .Tipo = ftDate, .Rotulo = QStringLiteral("Aquisição")},
            {.Nome = QStringLiteral("QUANTIDADE"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Quantidade"),
             .Formato = QStringLiteral("#,##0.##")},
            {.Nome = QStringLiteral("VALOR"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Valor"),
             .Formato = QStringLiteral("#,##0.00")}};
}

// A hidden key put first in both the banded master and its detail dataset, so the grid can link a
// configuration row to its asset through CODIGOBEM.
const TnColunaResultado ChaveBem = {.Nome = QStringLiteral("CODIGOBEM"), .Tipo = ftLargeint,
                                    .Rotulo = QStringLiteral("Chave do Lançamento"), .Visivel = false};

// The rows of a select into a dataset of the same columns.
void CopiarLinhas(TnClientDataSet *sel, TnClientDataSet *destino)
{
    // Field i of the select goes to field i of the destination, so both must have the same columns
    // in the same order. An empty select appends nothing, and the destination is not emptied here.
    for (sel->First(); !sel->Eof(); sel->Next()) {
        destino->Append();
        for (int i = 0; i < sel->FieldCount(); ++i)
            destino->Fields(i)->SetValue(sel->Fields(i)->Value());
        destino->Post();
    }
}

// The company's assets acquired in a period, with value and quantity totals.
class TnDPAmostraBens : public TnDMPowerParamGrid {
public:
    TnDPAmostraBens()
    {
        npqPowerParam->Caption = QStringLiteral("Bens Adquiridos no Período");
        // Both dates are required, so the panel refuses a run without them before ValidarDado
        // compares them.
        auto *ini = npqPowerParam->Add(QStringLiteral("pDataInicial"), QStringLiteral("Data Inicial"), TnTipoParam::Data);
        ini->SetRequired(true);
        ini->Hint = QStringLiteral("Informe a data inicial");
        auto *fim = npqPowerParam->Add(QStringLiteral("pDataFinal"), QStringLiteral("Data Final"), TnTipoParam::Data);
        fim->SetRequired(true);
        auto *num = npqPowerParam->Add(QStringLiteral("pNumeroBem"), QStringLiteral("Número do Bem"), TnTipoParam::Lookup);
        num->MultiplaSelecao = true;
        auto *destino = npqPowerParam->Add(QStringLiteral("pDestino"), QStringLiteral("Destino"), TnTipoParam::Combo);
        // Each item is caption=code: choosing "Arquivo" stores 1 in pDestino, which the
        // expressions on pArquivo test.
        destino->ListaItens = QStringLiteral("Tela=0;Arquivo=1");
        auto *arquivo = npqPowerParam->Add(QStringLiteral("pArquivo"), QStringLiteral("Arquivo"), TnTipoParam::ArquivoSalvar);
        // pArquivo is enabled and required only while pDestino is 1; the expressions are evaluated
        // again when AtualizarExpressoes is called, as ProcessoAmostra does after changing
        // pDestino.
        arquivo->SetExpressaoEnabled(QStringLiteral("IGUAL(PDESTINO, 1)"));
        arquivo->SetExpressaoRequired(QStringLiteral("IGUAL(PDESTINO, 1)"));
        // The columns must be defined before CreateDataSet builds the dataset the grid shows.
        nClientDataSet->DefinirColunas(ColunasBem());
        nClientDataSet->CreateDataSet();
        // Totals are kept for the two numeric columns only.
        nDBGrid.CamposTotal = {QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR")};
        SetAutoSizeField(QStringLiteral("DESCRISAO"));
    }
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override
    {
        AcaoAmostra(this, lista, onExecute, modulos, QStringLiteral("Bens Adquiridos no Período"));
    }
    void ValidarDado() override
    {
        // The base validation runs first; the date check then adds its own error. For example,
        // start 01/12/2024 and end 01/01/2020 give this message, which is the refused run
        // ProcessoAmostra pictures.
        TnDMPowerParamGrid::ValidarDado();
        if (Param(QStringLiteral("pDataInicial"))->AsDate() > Param(QStringLiteral("pDataFinal"))->AsDate())
            GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("A data inicial é posterior à data final."));
    }
    void Executar() override
    {
        // The dataset is emptied on each run because the same form can be executed again, as
        // ProcessoAmostra does; without it a second run would add its rows to the first.
        TnDMPowerParamGrid::Executar();
        nClientDataSet->EmptyDataSet();
        // The NUMEROBEM filter built from pNumeroBem is appended to the WHERE clause before ORDER
        // BY. The company is the one main chose as the lowest CODIGOEMPRESA, and the selected
        // columns follow ColunasBem.
        TnClientDataSet *sel = Nutildb::ExecutarSQL(
            QStringLiteral("SELECT NUMEROBEM, ADICAO, DESCRISAO, DATAAQUISICAO, QUANTIDADE, VALOR FROM PATBEM "
                           "WHERE CODIGOEMPRESA = :pEmpresa AND DATAAQUISICAO BETWEEN :pInicio AND :pFim")
                + Nutilinclusao::FilterInterval(QStringLiteral("NUMEROBEM"), Param(QStringLiteral("pNumeroBem"))->AsString())
                + QStringLiteral(" ORDER BY NUMEROBEM, ADICAO"),
            QVariantMap{{QStringLiteral("pEmpresa"), Selecao().CodigoEmpresa()},
                        {QStringLiteral("pInicio"), Param(QStringLiteral("pDataInicial"))->AsDate()},
                        {QStringLiteral("pFim"), Param(QStringLiteral("pDataFinal"))->AsDate()}});
        CopiarLinhas(sel, nClientDataSet);
        // An information node for the company with the row count as its confirmation child. For
        // example, a select of 3 rows adds "3 bens listados." under "Empresa 1".
        TnMsgNode *no = GetMsgTreeLista()->MsgTree(ntMsgInformacao, QStringLiteral("Empresa %1").arg(Selecao().CodigoEmpresa()));
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("%1 bens listados.").arg(sel->RecordCount()), no);
        // The count above is read before the select is destroyed; reading it after this call would
        // use a dataset already released.
        Nutildb::DestruirSQL(sel);
    }
};
VEXA_REGISTRAR_CLASSE(TnDPAmostraBens);

// The company's assets in bands, each with its depreciation settings as detail rows.
class TnDPAmostraBandas : public TnDMPowerParamcxGrid {
public:
    TnDPAmostraBandas()
    {
        npqPowerParam->Caption = QStringLiteral("Bens e Configurações");
        // ChaveBem comes first here because the SELECT in Executar starts with CODIGOBEM, and the
        // copy goes by position.
        nClientDataSet->DefinirColunas(QList<TnColunaResultado>{ChaveBem} + ColunasBem());
        nClientDataSet->CreateDataSet();
        // Only VALOR gets a grid sum, while the flat sample also totals QUANTIDADE.
        nClientDataSet->GridSumFields = {QStringLiteral("VALOR")};
        TnConfigGridDataSet *c = TnConfigGridDataSet::De(nClientDataSet);
        c->GridOptions = {goZebrar, goPermitirFiltro, goTotalizarValores, goColumnHidingEnabled, goGridReadOnly};
        // The asset band shows number, addition and description; the acquisition band holds the
        // date and, as a child band, quantity and value.
        c->AddBanda(QStringLiteral("Bem"), QStringLiteral("Bem"),
                    {QStringLiteral("NUMEROBEM"), QStringLiteral("ADICAO"), QStringLiteral("DESCRISAO")}, true);
        TnGridBandsItem &aquisicao = c->AddBanda(QStringLiteral("Aquisicao"), QStringLiteral("Aquisição"),
                                                 {QStringLiteral("DATAAQUISICAO")}, true);
        aquisicao.Filhas.push_back(TnGridBandsItem{QStringLiteral("Valores"), QStringLiteral("Valores"), true,
                                                   {QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR")}, {}});
        // The detail dataset is created with this object as its parent; its columns match the
        // PATCFGBEM SELECT in Executar, key first.
        cdsConfiguracao = new TnClientDataSet(this);
        cdsConfiguracao->DefinirColunas(
            {ChaveBem,
             {.Nome = QStringLiteral("TIPODEPRECIACAO"), .Tipo = ftSmallint, .Rotulo = QStringLiteral("Tipo de Depreciação")},
             {.Nome = QStringLiteral("DATAINICIAL"), .Tipo = ftDate, .Rotulo = QStringLiteral("Início")},
             {.Nome = QStringLiteral("PERCENTUALENCARGO"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Taxa Anual (%)"),
              .Formato = QStringLiteral("#,##0.00")},
             {.Nome = QStringLiteral("VIDAUTIL"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Vida Útil (meses)")}});
        cdsConfiguracao->CreateDataSet();
        TnConfigGridDataSet::De(cdsConfiguracao)->GridOptions = {goZebrar, goGridReadOnly};
        // The datasource is a member, so the address given to the grid manager stays valid for the
        // object's life.
        dsConfiguracao.DataSet = cdsConfiguracao;
        dsConfiguracao.Name = QStringLiteral("dsConfiguracao");
        // CODIGOBEM is the field the detail level uses to link each configuration row to its asset
        // row.
        GetGerenteGrid()->CriarNivelDetalhe(nullptr, &dsConfiguracao, QStringLiteral("CODIGOBEM"));
    }
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override
    {
        AcaoAmostra(this, lista, onExecute, modulos, QStringLiteral("Bens e Configurações"));
    }
    void Executar() override
    {
        TnDMPowerParamcxGrid::Executar();
        // Both selects use the same company, so master and detail rows come from one company only.
        const QVariantMap empresa{{QStringLiteral("pEmpresa"), Selecao().CodigoEmpresa()}};
        Copiar(QStringLiteral("SELECT CODIGOBEM, NUMEROBEM, ADICAO, DESCRISAO, DATAAQUISICAO, QUANTIDADE, VALOR FROM PATBEM "
                              "WHERE CODIGOEMPRESA = :pEmpresa ORDER BY NUMEROBEM, ADICAO"),
               empresa, nClientDataSet);
        Copiar(QStringLiteral("SELECT CODIGOBEM, TIPODEPRECIACAO, DATAINICIAL, PERCENTUALENCARGO, VIDAUTIL FROM PATCFGBEM "
                              "WHERE CODIGOEMPRESA = :pEmpresa ORDER BY CODIGOBEM, CODIGOCFGBEM"),
               empresa, cdsConfiguracao);
        // Moves to the first asset so the grid opens on it; BandasAmostra then selects row 0 to
        // show that asset's settings.
        nClientDataSet->First();
    }

    TnClientDataSet *cdsConfiguracao;
    TnDatasource dsConfiguracao;

private:
    static void Copiar(const QString &sql, const QVariantMap &valores, TnClientDataSet *destino)
    {
        // Emptying first keeps a repeated run from duplicating rows in either dataset.
        destino->EmptyDataSet();
        TnClientDataSet *sel = Nutildb::ExecutarSQL(sql, valores);
        CopiarLinhas(sel, destino);
        Nutildb::DestruirSQL(sel);
    }
};
VEXA_REGISTRAR_CLASSE(TnDPAmostraBandas);

// The main menu with its tree, at the size it opens.
void MenuPrincipal(TnFotos &f)
{
    // f.Menu is the menu main built, opened and expanded before any shot is taken.
    f.Salvar(f.Menu, QStringLiteral("menu-principal.png"));
}
// The key orders the shots: 100 puts the menu before the samples at 400, 800 and 900.
VEXA_FOTO(MenuPrincipal, 100);

// A table form.
void CadastroAmostra(TnFotos &f)
{
    // JanelaModulo may give no window, in which case no picture is saved; 900 by 560 is the size
    // it is given.
    if (std::unique_ptr<QWidget> cadastro = f.JanelaModulo(QStringLiteral("TnDMAmostraEstab"), 900, 560))
        f.Salvar(cadastro.get(), QStringLiteral("cadastro.png"));
}
VEXA_FOTO(CadastroAmostra, 400);

// A grid process: its panel and message tree after a refused run, then its
// result grid after a run.
void ProcessoAmostra(TnFotos &f)
{
    auto *bens = qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(QStringLiteral("TnDPAmostraBens")));
    auto form = std::make_unique<TnFrmPowerParam>(bens);
    form->resize(1000, 700);
    TnPowerParam *p = bens->npqPowerParam;
    // The start date is after the end date, so ValidarDado refuses the run. pDestino is 1, so
    // pArquivo becomes enabled and required once the expressions are updated.
    p->Param(QStringLiteral("pDataInicial"))->SetAsString(QStringLiteral("01/12/2024"));
    p->Param(QStringLiteral("pDataFinal"))->SetAsString(QStringLiteral("01/01/2020"));
    p->Param(QStringLiteral("pDestino"))->SetAsString(QStringLiteral("1"));
    p->Param(QStringLiteral("pArquivo"))->SetAsString(QDir::temp().filePath(QStringLiteral("bens.csv")));
    p->AtualizarExpressoes();
    // This run is refused, so the picture shows the panel with its values and the message tree
    // with the date error.
    form->Executar();
    f.Salvar(form.get(), QStringLiteral("processo-parametros.png"));
    // A wide period with pDestino back at 0 (Tela) lets the second run pass validation and fill
    // the grid.
    p->Param(QStringLiteral("pDataInicial"))->SetAsString(QStringLiteral("01/01/2000"));
    p->Param(QStringLiteral("pDataFinal"))->SetAsString(QStringLiteral("31/12/2030"));
    p->Param(QStringLiteral("pDestino"))->SetAsString(QStringLiteral("0"));
    p->AtualizarExpressoes();
    // Runs after AtualizarExpressoes and before Executar, so the second run starts from the
    // changed values.
    form->Parametros()->Ler();
    form->Executar();
    f.Salvar(form.get(), QStringLiteral("processo-grade.png"));
}
VEXA_FOTO(ProcessoAmostra, 800);

// A banded grid process, its first asset's settings shown under it.
void BandasAmostra(TnFotos &f)
{
    auto *bandas = qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(QStringLiteral("TnDPAmostraBandas")));
    // CriarFormProcesso chooses the form for the process; the cast below selects a row only when
    // that form is the banded grid form.
    std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(bandas));
    form->resize(1000, 700);
    form->Executar();
    if (auto *cx = qobject_cast<TnFrmPowerParamCxGrid *>(form.get()))
        cx->SelecionarLinha(cx->GetGerenteGrid()->ActiveView(), 0);
    f.Salvar(form.get(), QStringLiteral("processo-bandas.png"));
}
VEXA_FOTO(BandasAmostra, 900);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is only a default: a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    // The program name is dropped so that only options and the folder remain.
    QStringList args = app.arguments().mid(1);
    QString banco = qEnvironmentVariable("VEXA_DB");
    // --db wins over VEXA_DB, and both it and its value are removed. For example, "--db demo.fdb
    // out" leaves banco "demo.fdb" and args ["out"].
    if (const qsizetype i = args.indexOf(QStringLiteral("--db")); i >= 0 && i + 1 < args.size()) {
        banco = args.at(i + 1);
        args.remove(i, 2);
    }
    // Without a database, or with more than one argument left, the usage goes to stderr and the
    // exit status is 2.
    if (banco.isEmpty() || args.size() > 1) {
        erros << QStringLiteral("Uso: vexa-screenshots --db BANCO [PASTA]") << Qt::endl;
        return 2;
    }
    // Without a folder argument, "screenshots" is used, relative to the working directory.
    QDir dir(args.value(0, QStringLiteral("screenshots")));
    // mkpath creates the folder and any missing parents; failing that, the exit status is 1.
    if (!dir.mkpath(QStringLiteral("."))) {
        erros << QStringLiteral("Não foi possível criar a pasta %1").arg(dir.path()) << Qt::endl;
        return 1;
    }
    // Declared before the try block so it outlives every form opened there; it is also handed to
    // TnFotos.
    TnResponderSemUsuario responder;
    TnResponderInstalado instalado(&responder);
    Nutilprojeto::ConfigurarAparencia();
    Nutilformqt::InstalarFormsModais();
    Nutilformprocesso::InstalarFormsProcesso();
    // Stays 0 if the try block ends early; only TnFotos' count sets it.
    int falhas = 0;
    try {
        TnDMConexao conexao(banco);
        conexao.TornarAtual();
        Ndireito::LoginLocal();
        // The samples work on the lowest company code. An empty EMPRESA table gives an empty row,
        // and the missing value converts to 0.
        const TResultadoSQL empresas = Nutildb::ConsultarSQL(QStringLiteral("SELECT MIN(CODIGOEMPRESA) FROM EMPRESA"));
        Selecao().SetCodigoEmpresa(empresas.Linhas.value(0).value(0).toLongLong());
        for (const QString &pacote : VexaPacotes()) {
            // Each package is loaded on its own: a failing one is reported on stderr and the
            // others still load.
            try {
                Npacotes::CarregarPacote(pacote);
            } catch (const EnErro &e) {
                erros << e.Mensagem() << Qt::endl;
            }
        }

        // The main window with its tree, at the size it opens.
        TnActionList acoes;
        TVexaSMenu menu;
        // Actions are generated for the current module only, and each opens its class by name in
        // the menu.
        Nmenu::GerarAcoes(acoes, [&menu](TnAction *a) { menu.AbrirClasse(a->NomeClasse()); },
                          TnConjuntoModulos{Nmodos::PegarModuloAtual()});
        menu.Montar(&acoes);
        menu.AtualizarStatus();
        // The whole tree is expanded so the menu picture shows every registered class.
        menu.Nav->expandAll();
        menu.Exibir();

        TnFotos fotos(dir, saida, &menu, &responder);
        // Fotos() gives the declared shots in order of their keys, each taking its pictures
        // through the shared TnFotos.
        for (const Nfotos::TnFoto &foto : Nfotos::Fotos())
            foto.Tirar(fotos);
        // The failure count is read while fotos still exists.
        falhas = fotos.Falhas;
        // The data modules are destroyed here, while the connection declared above is still open;
        // it closes only when the try block ends.
        Nutilform::DestruirTodosDM();
    } catch (const EnErro &e) {
        erros << e.Mensagem() << Qt::endl;
        // Any EnErro outside the package loading ends the program with status 1, before
        // Npacotes::Finalizar.
        return 1;
    }
    Npacotes::Finalizar();
    // The exit status is 0 only when no shot failed.
    return falhas == 0 ? 0 : 1;
}
