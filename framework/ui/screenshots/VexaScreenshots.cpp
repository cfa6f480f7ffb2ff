// vexa-screenshots --db BANCO DIR: opens the main forms of the desktop
// offscreen over a database with demonstration data and saves each as a PNG
// picture into DIR, for review. The packages found are loaded, so that the
// menu shows every registered class; two sample classes of this program give
// a table form, a grid process and a banded grid process whatever the packages
// hold.

#include "EnErro.h"
#include "Kxconsts.h"
#include "Ndireito.h"
#include "Nmenu.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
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
#include "TnTransacao.h"
#include "TnResponderQt.h"
#include "TnResponderRoteiro.h"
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
    // A table module over ESTAB opened in the grid form kind, giving the program a table form
    // whatever the packages hold.
    TnDMAmostraEstab()
    {
        Tabela = QStringLiteral("ESTAB");
        Caption = QStringLiteral("Estabelecimentos");
        TipoForm = ntfConGrid;
    }
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override
    {
        // The entry joins the menu only when the modules in use include 12; otherwise the class
        // stays registered but gets no menu action.
        if (!modulos.contains(12))
            return;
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
    // The same module check as the table sample; both grid samples share this menu category.
    if (!modulos.contains(12))
        return;
    TnAction *a = lista.NovaAction(dm, onExecute);
    a->Category = QStringLiteral("40 Consultas\\90 Amostras");
    a->Caption = caption;
}

TnField *Campo(TnClientDataSet *ds, const char *nome, TnFieldType tipo, const char *rotulo, int tamanho = 0)
{
    // The field name is read as Latin-1 and the label as UTF-8, so accented labels such as
    // "Descrição" come through; tamanho defaults to 0 and is passed on as is.
    TnField *f = ds->AddField(QString::fromLatin1(nome), tipo, tamanho);
    f->SetDisplayLabel(QString::fromUtf8(rotulo));
    return f;
}

// The rows of a select into a dataset of the same columns.
void CopiarLinhas(TnClientDataSet *sel, TnClientDataSet *destino)
{
    // Values are copied by position, so the select's columns must come in the destination's order.
    // The select is left at its end and is not freed here.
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
        // Both dates are required, and the order between them is checked in ValidarDado.
        auto *ini = npqPowerParam->Add(QStringLiteral("pDataInicial"), QStringLiteral("Data Inicial"), TnTipoParam::Data);
        ini->SetRequired(true);
        ini->Hint = QStringLiteral("Informe a data inicial");
        auto *fim = npqPowerParam->Add(QStringLiteral("pDataFinal"), QStringLiteral("Data Final"), TnTipoParam::Data);
        fim->SetRequired(true);
        auto *num = npqPowerParam->Add(QStringLiteral("pNumeroBem"), QStringLiteral("Número do Bem"), TnTipoParam::Lookup);
        num->MultiplaSelecao = true;
        auto *destino = npqPowerParam->Add(QStringLiteral("pDestino"), QStringLiteral("Destino"), TnTipoParam::Combo);
        destino->ListaItens = QStringLiteral("Tela=0;Arquivo=1");
        auto *arquivo = npqPowerParam->Add(QStringLiteral("pArquivo"), QStringLiteral("Arquivo"), TnTipoParam::ArquivoSalvar);
        // The file item is enabled and required only while the destination holds 1, which is
        // "Arquivo" in the combo list. AtualizarExpressoes evaluates these expressions again.
        arquivo->SetExpressaoEnabled(QStringLiteral("IGUAL(PDESTINO, 1)"));
        arquivo->SetExpressaoRequired(QStringLiteral("IGUAL(PDESTINO, 1)"));
        // Binds the shared Campo helper to this module's dataset.
        auto campo = [this](const char *nome, TnFieldType tipo, const char *rotulo, int tamanho = 0) {
            return Campo(nClientDataSet, nome, tipo, rotulo, tamanho);
        };
        campo("NUMEROBEM", ftLargeint, "Número do Bem");
        campo("ADICAO", ftSmallint, "Adição");
        campo("DESCRISAO", ftString, "Descrição", 300);
        campo("DATAAQUISICAO", ftDate, "Aquisição");
        campo("QUANTIDADE", ftFloat, "Quantidade")->DisplayFormat = QStringLiteral("#,##0.##");
        campo("VALOR", ftFloat, "Valor")->DisplayFormat = QStringLiteral("#,##0.00");
        // The fields must be declared before CreateDataSet builds the dataset.
        nClientDataSet->CreateDataSet();
        // The grid shows totals for these two columns.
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
        // The base checks run first. A reversed interval then adds an error to the message tree;
        // main uses 01/12/2024 to 01/01/2020 to picture such a refused run.
        TnDMPowerParamGrid::ValidarDado();
        if (Param(QStringLiteral("pDataInicial"))->AsDate() > Param(QStringLiteral("pDataFinal"))->AsDate())
            GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("A data inicial é posterior à data final."));
    }
    void Executar() override
    {
        TnDMPowerParamGrid::Executar();
        // Emptied first, so a second run does not keep the rows of the first.
        nClientDataSet->EmptyDataSet();
        // The lookup item's text becomes an interval filter appended after the period condition,
        // and the company, start and end are bound as parameters.
        TnClientDataSet *sel = Nutildb::ExecutarSQL(
            QStringLiteral("SELECT NUMEROBEM, ADICAO, DESCRISAO, DATAAQUISICAO, QUANTIDADE, VALOR FROM PATBEM "
                           "WHERE CODIGOEMPRESA = :pEmpresa AND DATAAQUISICAO BETWEEN :pInicio AND :pFim")
                + Nutilinclusao::FilterInterval(QStringLiteral("NUMEROBEM"), Param(QStringLiteral("pNumeroBem"))->AsString())
                + QStringLiteral(" ORDER BY NUMEROBEM, ADICAO"),
            QVariantMap{{QStringLiteral("pEmpresa"), Selecao().CodigoEmpresa()},
                        {QStringLiteral("pInicio"), Param(QStringLiteral("pDataInicial"))->AsDate()},
                        {QStringLiteral("pFim"), Param(QStringLiteral("pDataFinal"))->AsDate()}});
        CopiarLinhas(sel, nClientDataSet);
        // An information node for the company, with the count of rows as a confirmation child
        // under it.
        TnMsgNode *no = GetMsgTreeLista()->MsgTree(ntMsgInformacao, QStringLiteral("Empresa %1").arg(Selecao().CodigoEmpresa()));
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("%1 bens listados.").arg(sel->RecordCount()), no);
        // Freed only after RecordCount was read from it.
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
        // The key stays hidden; it is the column that joins each asset to its detail rows.
        Campo(nClientDataSet, "CODIGOBEM", ftLargeint, "Chave do Lançamento")->Visible = false;
        Campo(nClientDataSet, "NUMEROBEM", ftLargeint, "Número do Bem");
        Campo(nClientDataSet, "ADICAO", ftSmallint, "Adição");
        Campo(nClientDataSet, "DESCRISAO", ftString, "Descrição", 300);
        Campo(nClientDataSet, "DATAAQUISICAO", ftDate, "Aquisição");
        Campo(nClientDataSet, "QUANTIDADE", ftFloat, "Quantidade")->DisplayFormat = QStringLiteral("#,##0.##");
        Campo(nClientDataSet, "VALOR", ftFloat, "Valor")->DisplayFormat = QStringLiteral("#,##0.00");
        nClientDataSet->CreateDataSet();
        // The grid sums VALOR.
        nClientDataSet->GridSumFields = {QStringLiteral("VALOR")};
        TnConfigGridDataSet *c = TnConfigGridDataSet::De(nClientDataSet);
        c->GridOptions = {goZebrar, goPermitirFiltro, goTotalizarValores, goColumnHidingEnabled, goGridReadOnly};
        c->AddBanda(QStringLiteral("Bem"), QStringLiteral("Bem"),
                    {QStringLiteral("NUMEROBEM"), QStringLiteral("ADICAO"), QStringLiteral("DESCRISAO")}, true);
        TnGridBandsItem &aquisicao = c->AddBanda(QStringLiteral("Aquisicao"), QStringLiteral("Aquisição"),
                                                 {QStringLiteral("DATAAQUISICAO")}, true);
        aquisicao.Filhas.push_back(TnGridBandsItem{QStringLiteral("Valores"), QStringLiteral("Valores"), true,
                                                   {QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR")}, {}});
        // The detail dataset is created with this module as its parent; the datasource member
        // exposes it to the grid manager under the name dsConfiguracao.
        cdsConfiguracao = new TnClientDataSet(this);
        Campo(cdsConfiguracao, "CODIGOBEM", ftLargeint, "Chave do Lançamento")->Visible = false;
        Campo(cdsConfiguracao, "TIPODEPRECIACAO", ftSmallint, "Tipo de Depreciação");
        Campo(cdsConfiguracao, "DATAINICIAL", ftDate, "Início");
        Campo(cdsConfiguracao, "PERCENTUALENCARGO", ftFloat, "Taxa Anual (%)")->DisplayFormat = QStringLiteral("#,##0.00");
        Campo(cdsConfiguracao, "VIDAUTIL", ftInteger, "Vida Útil (meses)");
        cdsConfiguracao->CreateDataSet();
        TnConfigGridDataSet::De(cdsConfiguracao)->GridOptions = {goZebrar, goGridReadOnly};
        dsConfiguracao.DataSet = cdsConfiguracao;
        dsConfiguracao.Name = QStringLiteral("dsConfiguracao");
        // The detail level is joined by CODIGOBEM, the hidden key both datasets carry.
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
        const QVariantMap empresa{{QStringLiteral("pEmpresa"), Selecao().CodigoEmpresa()}};
        // Both selects are ordered by asset, and the detail select also by configuration code.
        Copiar(QStringLiteral("SELECT CODIGOBEM, NUMEROBEM, ADICAO, DESCRISAO, DATAAQUISICAO, QUANTIDADE, VALOR FROM PATBEM "
                              "WHERE CODIGOEMPRESA = :pEmpresa ORDER BY NUMEROBEM, ADICAO"),
               empresa, nClientDataSet);
        Copiar(QStringLiteral("SELECT CODIGOBEM, TIPODEPRECIACAO, DATAINICIAL, PERCENTUALENCARGO, VIDAUTIL FROM PATCFGBEM "
                              "WHERE CODIGOEMPRESA = :pEmpresa ORDER BY CODIGOBEM, CODIGOCFGBEM"),
               empresa, cdsConfiguracao);
        // Back on the first asset, so the grid starts at its top row.
        nClientDataSet->First();
    }

    TnClientDataSet *cdsConfiguracao;
    TnDatasource dsConfiguracao;

private:
    // Empties the destination, copies the select's rows into it and frees the select.
    static void Copiar(const QString &sql, const QVariantMap &valores, TnClientDataSet *destino)
    {
        destino->EmptyDataSet();
        TnClientDataSet *sel = Nutildb::ExecutarSQL(sql, valores);
        CopiarLinhas(sel, destino);
        Nutildb::DestruirSQL(sel);
    }
};
VEXA_REGISTRAR_CLASSE(TnDPAmostraBandas);

// Nothing waits for a user here: questions are written to the error output and
// answered as if closed, modal windows are cancelled.
class TnResponderSemUsuario : public TnResponder {
public:
    int Perguntar(const TnPergunta &p) override
    {
        // Printed so that an unexpected question still leaves a trace in the run's output.
        QTextStream(stderr) << p.Texto << Qt::endl;
        // The answer is the escape button, as if the box had been closed.
        return Ndialogs::BotaoEscape(p.Botoes);
    }
    std::optional<QString> PedirTexto(const TnPedidoTexto &) override { return std::nullopt; }
    // Modal windows are cancelled, except while a picture of one is taken.
    int ExibirModal(const TnPedidoModal &p) override { return Mostrar ? TnResponderQt().ExibirModal(p) : int(mrCancel); }
    bool Mostrar = false;
};

bool SalvarImagem(const QPixmap &imagem, const QDir &dir, const QString &nome, QTextStream &saida)
{
    const QString arquivo = dir.filePath(nome);
    const bool ok = imagem.save(arquivo);
    // Each picture prints its path, or "falhou: " and the path, so the output lists every file
    // tried.
    saida << (ok ? arquivo : QStringLiteral("falhou: ") + arquivo) << Qt::endl;
    return ok;
}

bool Salvar(QWidget *w, const QDir &dir, const QString &nome, QTextStream &saida)
{
    // The widget is shown and given one pass of events so that layout and painting happen before
    // grab.
    w->show();
    QApplication::processEvents();
    return SalvarImagem(w->grab(), dir, nome, saida);
}

// Answers questions with their first button and renders each parameter
// dialog into a file instead of waiting for a user (then cancels it).
class TnResponderCaptura : public TnResponder {
public:
    TnResponderCaptura(const QDir &dir, QTextStream &saida) : FDir(dir), FSaida(saida) {}
    // Every question is answered with its first button.
    int Perguntar(const TnPergunta &) override { return 0; }
    std::optional<QString> PedirTexto(const TnPedidoTexto &) override { return std::nullopt; }
    int ExibirModal(const TnPedidoModal &pedido) override
    {
        auto *painel = qobject_cast<TnPowerParam *>(pedido.Modelo);
        // Only a parameter panel, and only while a file name is pending, gets a picture. A second
        // panel, or one after the name was used, is cancelled without a picture.
        if (!painel || Arquivo.isEmpty())
            return mrCancel;
        TnFrmDlgScrollBox dialogo;
        dialogo.setWindowTitle(pedido.Titulo);
        dialogo.DisplayParamsMake(painel);
        // The dialog gets room around the panel: a request of 200 by 100 gives 450 by 210, since
        // the minimums of 350 and 150 apply first.
        dialogo.resize(qMax(pedido.Largura, 350) + 100, qMax(pedido.Altura, 150) + 60);
        Falhas += !Salvar(&dialogo, FDir, Arquivo, FSaida);
        // The name is used once, and clearing it is how SalvarTelasBem learns the dialog was
        // reached.
        Arquivo.clear();
        return mrCancel;
    }
    QString Arquivo;
    int Falhas = 0;

private:
    QDir FDir;
    QTextStream &FSaida;
};

// The asset module's own screens over the demo data: asset 26's depreciation
// configurations and its revaluation dialog, and the units produced of
// 12/2025; asset 26's charges are recalculated and asset 12's credits
// regenerated for the register's windows pictured afterwards.
int SalvarTelasBem(const QDir &dir, QTextStream &saida)
{
    int falhas = 0;
    // The module reads the asset from the selection's parameters, so the asset is set before the
    // module is created and removed after.
    Selecao().GetParams().Add(QStringLiteral("CODIGOBEM"), 26);
    if (auto *cfg = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(QStringLiteral("TVexaDMPATCFGBEM")))) {
        // The window is owned here and destroyed when the block ends.
        std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaModulo(cfg));
        cfg->nClientDataSet()->Locate(QStringLiteral("CODIGOCFGBEM"), 116);
        janela->resize(1000, 620);
        falhas += !Salvar(janela.get(), dir, QStringLiteral("configuracao-bem.png"), saida);
        TnResponderCaptura captura(dir, saida);
        captura.Arquivo = QStringLiteral("reavaliacao-bem.png");
        {
            // The capturing responder stands only for this block, so the action's dialog goes to
            // it.
            TnResponderInstalado instalado(&captura);
            // Menu texts carry & mnemonics, which are stripped before comparing, so "&Reavaliar"
            // matches.
            for (QAction *a : janela->findChildren<QAction *>())
                if (a->text().remove(QLatin1Char('&')) == QLatin1String("Reavaliar")) {
                    a->trigger();
                    break;
                }
        }
        // A name still pending means no parameter dialog reached the responder (or the action was
        // not found), which also counts as a failure.
        falhas += captura.Falhas + !captura.Arquivo.isEmpty();
    }
    Selecao().GetParams().Remove(QStringLiteral("CODIGOBEM"));

    // Asset 12's PIS/COFINS credit instalments, regenerated.
    if (Nutilform::ClasseRegistrada(QStringLiteral("TVexaDPRegerarCreditosDACON"))) {
        // Ownership from CriarDMNovo is released, and the module is freed with Liberar after its
        // run.
        if (auto *regerar = qobject_cast<TnDMPowerParam *>(
                Nutilform::CriarDMNovo(QStringLiteral("TVexaDPRegerarCreditosDACON")).release())) {
            regerar->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
            regerar->Param(QStringLiteral("pCodigoBem"))->SetAsString(QStringLiteral("12"));
            regerar->Param(QStringLiteral("pPeriodo"))->SetAsString(QStringLiteral("01/2019"));
            // Run without a form, only for its data, so that the windows pictured later show the
            // regenerated instalments.
            regerar->Executar();
            regerar->Liberar();
        }
    }

    if (auto *rec = qobject_cast<TnDMPowerParam *>(Nutilform::CriarDMNovo(QStringLiteral("TVexaDPRecalcularEncargosCloud")).release())) {
        rec->Param(QStringLiteral("pCodigoBem"))->SetAsString(QStringLiteral("26"));
        rec->Param(QStringLiteral("pData"))->SetAsString(QStringLiteral("08/2024"));
        rec->Executar();
        rec->Liberar();
    }
    if (auto *unidades = qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(QStringLiteral("TVexaDPCfgBemUnidadeProduzida")))) {
        // The form is made first and the values are set after it, so Ler is needed to bring them
        // into its editors.
        std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(unidades));
        unidades->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
        unidades->Param(QStringLiteral("pPeriodo"))->SetAsString(QStringLiteral("12/2025"));
        form->Parametros()->Ler();
        form->resize(1100, 600);
        form->Executar();
        falhas += !Salvar(form.get(), dir, QStringLiteral("unidades-produzidas.png"), saida);
        // A figure typed in the grid and not yet saved: its row in the pending rows' green.
        auto *grade = form->findChild<QTableView *>();
        // Without a grid, or with no rows, the loop below does nothing.
        QAbstractItemModel *linhas = grade ? grade->model() : nullptr;
        for (int c = 0; linhas && linhas->rowCount() > 0 && c < linhas->columnCount(); ++c)
            if (linhas->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Produção Informada")) {
                // Written through the model into row 0 as if typed, without saving; the second
                // picture shows the row pending.
                linhas->setData(linhas->index(0, c), QStringLiteral("9100"), Qt::EditRole);
                falhas += !Salvar(form.get(), dir, QStringLiteral("unidades-produzidas-pendente.png"), saida);
                // Cancelling drops the pending figure, so nothing typed here is kept.
                if (auto *processo = qobject_cast<TnDMPowerParamGrid *>(unidades))
                    processo->actCancelarExecute(nullptr);
                break;
            }
    }
    // The bulk credit-rule utility after an inclusion listing of 12-month rules.
    if (Nutilform::ClasseRegistrada(QStringLiteral("TVexaDPAlterarRegraAPropriacaoCredito")))
        if (auto *apropriacao = qobject_cast<TnDMPowerParam *>(
                Nutilform::CriarDM(QStringLiteral("TVexaDPAlterarRegraAPropriacaoCredito")))) {
            std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(apropriacao));
            // Each alias gets its text through SetAsString, pair by pair.
            for (const auto &[alias, valor] :
                 {std::pair{"pCodigoEmpresa", "1"}, std::pair{"pTipoProcesso", "0"}, std::pair{"pAproveitamento", "2"},
                  std::pair{"pTipoApuracao", "0"}, std::pair{"pIdentificacao", "5"}, std::pair{"pOrigem", "0"},
                  std::pair{"pUtilizacao", "1"}, std::pair{"pIncluirAproveitamento", "0"},
                  std::pair{"pNovoAproveitamento", "2"}, std::pair{"pCSTPIS", "50"}, std::pair{"pCSTCOFINS", "50"}})
                apropriacao->Param(QLatin1String(alias))->SetAsString(QLatin1String(valor));
            form->Parametros()->Ler();
            form->resize(1300, 700);
            form->Executar();
            falhas += !Salvar(form.get(), dir, QStringLiteral("apropriacao-credito-dacon.png"), saida);
        }
    // The merge's list of sources (the office fittings and the land) and the
    // split of the chairs into two parts.
    struct TGrade {
        const char *Classe, *Arquivo;
        QList<QPair<QString, QString>> Valores;
        QList<QVariantList> Linhas;
        QStringList Campos;
    };
    // For each grid process, the panel is filled and run. The rows are then appended, each Linhas
    // value written into the Campos field at the same position; for example {321} writes 321 into
    // CodigoBem.
    for (const TGrade &g :
         {TGrade{"TVexaDPAglutinarBem", "aglutinar-bens.png",
                 {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                  {QStringLiteral("pDataAglutinacao"), QStringLiteral("15/03/2026")},
                  {QStringLiteral("pCodigoEstab"), QStringLiteral("1")},
                  {QStringLiteral("pContaContabil"), QStringLiteral("202")},
                  {QStringLiteral("pCentroCusto"), QStringLiteral("11")},
                  {QStringLiteral("pLocalFisico"), QStringLiteral("3")},
                  {QStringLiteral("pTipoDaconCredito"), QStringLiteral("2")},
                  {QStringLiteral("pDataGarantia"), QStringLiteral("15/03/2027")},
                  {QStringLiteral("pDescrisao"), QStringLiteral("Instalações do escritório")}},
                 {{321}, {322}, {20}},
                 {QStringLiteral("CodigoBem")}},
          TGrade{"TVexaDPDesmembrarBem", "desmembrar-bem.png",
                 {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")}, {QStringLiteral("pCodigoBem"), QStringLiteral("10")}},
                 {{QStringLiteral("Cadeiras ergonômicas da sala de reuniões"), 5, 5950.00}},
                 {QStringLiteral("Descricao"), QStringLiteral("Quantidade"), QStringLiteral("Valor")}}}) {
        // An unregistered class is skipped without counting a failure.
        if (!Nutilform::ClasseRegistrada(QLatin1String(g.Classe)))
            continue;
        auto *processo = qobject_cast<TnDMPowerParamGrid *>(Nutilform::CriarDM(QLatin1String(g.Classe)));
        std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(processo));
        for (const auto &[alias, valor] : g.Valores)
            processo->Param(alias)->SetAsString(valor);
        form->Parametros()->Ler();
        form->resize(1100, 600);
        form->Executar();
        TnClientDataSet *ds = processo->nClientDataSet;
        for (const QVariantList &linha : g.Linhas) {
            ds->Append();
            for (int i = 0; i < linha.size(); ++i)
                ds->FieldByName(g.Campos[i])->SetValue(linha[i]);
            ds->Post();
        }
        // Compared as text through string_view, because comparing the two char pointers directly
        // would compare addresses.
        if (g.Classe == std::string_view("TVexaDPDesmembrarBem")) {
            ds->First();
            ds->Edit();
            // The first row's quantity and value are edited after all rows were added.
            ds->FieldByName(QStringLiteral("Quantidade"))->SetAsFloat(15);
            ds->FieldByName(QStringLiteral("Valor"))->SetAsFloat(17850.00);
            ds->Post();
        }
        // Refreshes the form so the edited rows show before the picture.
        form->Atualizar();
        falhas += !Salvar(form.get(), dir, QString::fromLatin1(g.Arquivo), saida);
    }
    return falhas;
}

// The asset's allocations (asset 10, two of them), its fiscal documents (asset
// 2: the six-column row under the issuer, the additional values on their page)
// and the table of value kinds.
int SalvarTelasAlocacoesEDocumentos(const QDir &dir, QTextStream &saida)
{
    int falhas = 0;
    struct TTela {
        const char *Classe;
        qint64 Bem;
        const char *Arquivo;
        int Pagina;
    };
    // A Bem of 0 sets no asset, and a Pagina of -1 leaves the form on the page it opens with. The
    // fiscal document module is pictured twice, the second time on page 0.
    for (const TTela &t : {TTela{"TVexaDMPATBEMCONTACONTABIL", 10, "alocacoes-bem.png", -1},
                           TTela{"TVexaDMPATBEMDOCUMENTOFISCAL", 2, "documentos-bem.png", -1},
                           TTela{"TVexaDMPATBEMDOCUMENTOFISCAL", 2, "documentos-bem-valores.png", 0},
                           TTela{"TVexaDMVALORADICIONAL", 0, "tabela-valores-adicionais.png", -1}}) {
        if (t.Bem)
            Selecao().GetParams().Add(QStringLiteral("CODIGOBEM"), t.Bem);
        auto *dm = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(QLatin1String(t.Classe)));
        // A module that is not created counts as a failure.
        if (!dm) {
            ++falhas;
            continue;
        }
        {
            // The inner block destroys the window before the asset is removed from the selection.
            std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaModulo(dm));
            if (auto *modelo = janela->findChild<TnFormModelo *>(); modelo && t.Pagina >= 0)
                modelo->SetPaginaAtual(t.Pagina);
            janela->resize(1000, 620);
            falhas += !Salvar(janela.get(), dir, QLatin1String(t.Arquivo), saida);
        }
        Selecao().GetParams().Remove(QStringLiteral("CODIGOBEM"));
    }
    return falhas;
}

// The write-off and its cancellation as a user fills them.
int SalvarTelasBaixasETransferencias(const QDir &dir, QTextStream &saida)
{
    int falhas = 0;
    struct TPainel {
        const char *Classe;
        QList<QPair<const char *, const char *>> Valores;
        const char *Arquivo;
        bool Executar;
    };
    // Both panels are pictured filled but not run, since Executar is false for each, so nothing is
    // written.
    const TPainel paineis[] = {
        {"TVexaDPBaixarPatBem",
         {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "11"}, {"pTipoBaixa", "3"}, {"pDataBaixa", "20/02/2026"},
          {"pSumaria", "Venda dos armários"}},
         "baixar-bem.png", false},
        {"TVexaDPCancelarBaixaPatBem",
         {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "28"}, {"pCodigoControleBaixa", "101"}},
         "cancelar-baixa-bem.png", false},
    };
    for (const TPainel &t : paineis) {
        // An unregistered class, or a module that is not a parameter module, gives null and counts
        // as a failure.
        auto *dm = Nutilform::ClasseRegistrada(QLatin1String(t.Classe))
                       ? qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(QLatin1String(t.Classe)))
                       : nullptr;
        if (!dm) {
            ++falhas;
            continue;
        }
        std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(dm));
        for (const auto &[alias, valor] : t.Valores)
            dm->Param(QLatin1String(alias))->SetAsString(QString::fromUtf8(valor));
        form->Parametros()->Ler();
        form->resize(1000, 600);
        if (t.Executar)
            form->Executar();
        falhas += !Salvar(form.get(), dir, QLatin1String(t.Arquivo), saida);
    }
    return falhas;
}

// The residual value change of asset 3 as a user fills it, then the query of
// the year's changes after it runs; undone afterwards.
int SalvarTelasValorResidual(const QDir &dir, QTextStream &saida)
{
    int falhas = 0;
    // Everything the two runs write happens inside this transaction and is rolled back at the end.
    TnTransacao alteracao;
    struct TPainel {
        const char *Classe;
        QList<QPair<QString, QString>> Valores;
        const char *Arquivo;
    };
    const TPainel paineis[] = {
        {"TVexaDPCustoAtribuido",
         {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "3"}, {"pDataReavaliacao", "02/2026"}, {"pValorResidual", "40000"},
          {"pVidaUtil", "120"}},
         "alterar-valor-residual.png"},
        {"TVexaDPConsultaCustoAtribuido", {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/12/2026"}},
         "consulta-alteracao-valor-residual.png"},
    };
    for (const TPainel &t : paineis) {
        auto *dm = Nutilform::ClasseRegistrada(QLatin1String(t.Classe))
                       ? qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(QLatin1String(t.Classe)))
                       : nullptr;
        if (!dm) {
            ++falhas;
            continue;
        }
        std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(dm));
        // The panel is filled through PreencherComoUsuario instead of one parameter at a time.
        dm->npqPowerParam->PreencherComoUsuario(t.Valores);
        form->Parametros()->Ler();
        form->resize(1000, 600);
        // The query is run before its picture. The change is pictured filled and run afterwards,
        // so the query that follows finds the change.
        const bool consulta = QLatin1String(t.Classe) == QLatin1String("TVexaDPConsultaCustoAtribuido");
        if (consulta)
            form->Executar();
        falhas += !Salvar(form.get(), dir, QLatin1String(t.Arquivo), saida);
        if (!consulta)
            form->Executar();
    }
    // Undoes the change the first panel wrote.
    alteracao.RollBack();
    return falhas;
}

// The users' posting windows of every company, and in the Vandra edition the
// area posting accounts and the panel of the yearly integration file.
int SalvarTelasLimitesEVandra(const QDir &dir, QTextStream &saida)
{
    int falhas = 0;
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirFlag(TnFlagModo::Vandra, true);
    for (const auto &[classe, arquivo] : {std::pair{"TVexaDCRelacaoLimiteUsuario", "limites-lancamentos-usuarios.png"},
                                          std::pair{"TVexaDMPatInfoCtbAdicVandra", "contas-area-vandra.png"}}) {
        auto *dm = Nutilform::ClasseRegistrada(QLatin1String(classe))
                       ? qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(QLatin1String(classe)))
                       : nullptr;
        if (!dm) {
            ++falhas;
            continue;
        }
        std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaModulo(dm));
        janela->resize(1000, 620);
        falhas += !Salvar(janela.get(), dir, QLatin1String(arquivo), saida);
    }
    // The integration panel is pictured filled but not run, and its absence is not counted.
    if (Nutilform::ClasseRegistrada(QStringLiteral("TVexaDPIntegracaoAnualVandra"))) {
        auto *dm = qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(QStringLiteral("TVexaDPIntegracaoAnualVandra")));
        std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(dm));
        for (const auto &[alias, valor] : {std::pair{"pCodigoEmpresa", "1"}, std::pair{"pDataInicial", "11/2025"},
                                           std::pair{"pDataFinal", "02/2026"}, std::pair{"pContasSocietarias", "504;505"},
                                           std::pair{"pCaminhoArquivo", "/tmp"}})
            dm->Param(QLatin1String(alias))->SetAsString(QLatin1String(valor));
        form->Parametros()->Ler();
        form->resize(1000, 600);
        falhas += !Salvar(form.get(), dir, QStringLiteral("integracao-anual-vandra.png"), saida);
    }
    return falhas;
}

// The item model's charge run of February 2026 as its message tree shows it
// (confirmed), and the fiscal-year closing's panel on the first company.
int SalvarTelasApuracaoItens(const QDir &dir, QTextStream &saida)
{
    int falhas = 0;
    for (const char *classe : {"TVexaDPApurarEncargos", "TVexaDPEncerrarPeriodoExercSocial"}) {
        auto *dm = Nutilform::ClasseRegistrada(QLatin1String(classe))
                       ? qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(QLatin1String(classe)))
                       : nullptr;
        if (!dm) {
            ++falhas;
            continue;
        }
        std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(dm));
        form->resize(1000, 600);
        const bool apuracao = QLatin1String(classe) == QLatin1String("TVexaDPApurarEncargos");
        if (apuracao) {
            for (const auto &[alias, valor] :
                 {std::pair{"pCompetInicial", "02/2026"}, std::pair{"pCompetFinal", "02/2026"}, std::pair{"pCodigoEmpresa", "1"}})
                dm->Param(QLatin1String(alias))->SetAsString(QLatin1String(valor));
            form->Parametros()->Ler();
            // Only the charge run is executed. The scripted responder expects this exact question
            // and answers it with button 0, and it stands only for this block.
            TnResponderRoteiro sim;
            sim.Esperar(QStringLiteral("Deseja realmente efetuar a apuração dos encargos dos itens?"), 0);
            TnResponderInstalado instalado(&sim);
            form->Executar();
        } else {
            form->Parametros()->Ler();
        }
        // The charge run is pictured after running; the closing panel is pictured only filled.
        falhas += !Salvar(form.get(), dir, QLatin1String(apuracao ? "apuracao-encargos-itens.png"
                                                                  : "encerrar-exercicio-social.png"),
                          saida);
    }
    return falhas;
}

// The general asset list by ledger account as a user fills it and runs it
// (its lines are printed or exported from the tool bar).
int SalvarTelaRelacaoGeral(const QDir &dir, QTextStream &saida)
{
    const QString classe = QStringLiteral("TVexaDPRelacGeralBemContaContabil");
    auto *dm = Nutilform::ClasseRegistrada(classe) ? qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(classe))
                                                   : nullptr;
    // A class that is missing or not a parameter module counts as one failure.
    if (!dm)
        return 1;
    std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(dm));
    for (const auto &[alias, valor] : {std::pair{"pCodigoEmpresa", "1"}, std::pair{"pDataInicial", "01/01/2026"},
                                       std::pair{"pDataFinal", "31/01/2026"}, std::pair{"pDataAquisicaoInicial", "01/01/2000"},
                                       std::pair{"pDataAquisicaoFinal", "31/12/2026"}, std::pair{"pFormaDeprec", "0"},
                                       std::pair{"pModelo", "0"}})
        dm->Param(QLatin1String(alias))->SetAsString(QString::fromUtf8(valor));
    form->Parametros()->Ler();
    form->resize(1000, 600);
    form->Executar();
    return !Salvar(form.get(), dir, QStringLiteral("relacao-geral-bens.png"), saida);
}

// Answers the copies of "Duplicar Bem" with 2 and pictures each of its
// dialogs: the additions are confirmed, the list of new assets cancelled, so
// nothing is written.
class TnResponderDuplicacao : public TnResponder {
public:
    TnResponderDuplicacao(const QDir &dir, QTextStream &saida) : FDir(dir), FSaida(saida) {}
    // Questions are answered as if closed, and the copy count asked for is always 2.
    int Perguntar(const TnPergunta &p) override { return Ndialogs::BotaoEscape(p.Botoes); }
    std::optional<QString> PedirTexto(const TnPedidoTexto &) override { return QStringLiteral("2"); }
    int ExibirModal(const TnPedidoModal &p) override
    {
        // Counts the dialogs: the first (n 0) is the additions, any later one is the list of new
        // assets.
        const int n = FDialogos++;
        // A zero timer fires once the modal's own event loop runs, when the window exists and is
        // visible.
        QTimer::singleShot(0, [this, n] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String("frmModal")) {
                    w->resize(760, 420);
                    QApplication::processEvents();
                    Falhas += !SalvarImagem(w->grab(), FDir,
                                            n == 0 ? QStringLiteral("duplicar-bem-adicoes.png")
                                                   : QStringLiteral("duplicar-bem-novos-bens.png"),
                                            FSaida);
                    // The first dialog is confirmed with its Ok so the duplication goes on; any
                    // other dialog, or one without btnOk, is rejected.
                    if (auto *ok = w->findChild<QAbstractButton *>(QStringLiteral("btnOk")); ok && n == 0)
                        ok->click();
                    else
                        static_cast<QDialog *>(w)->reject();
                }
        });
        // Runs the installed builder, which blocks until the timer above closes the window.
        return TnResponderQt().ExibirModal(p);
    }
    int Falhas = 0;

private:
    QDir FDir;
    QTextStream &FSaida;
    int FDialogos = 0;
};

// The asset register on asset 1: each of its pages (the details that follow the
// asset, the group details), and the two dialogs of "Duplicar Bem".
int SalvarTelasCadastroBem(const QDir &dir, QTextStream &saida)
{
    auto *dm = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(QStringLiteral("TVexaDMPATBEM")));
    if (!dm)
        return 1;
    int falhas = 0;
    std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaModulo(dm));
    auto *modelo = janela->findChild<TnFormModelo *>();
    // Locate only moves the dataset; Ler brings the asset into the form's editors.
    dm->nClientDataSet()->Locate(QStringLiteral("CODIGOBEM"), 1);
    if (modelo)
        modelo->Ler();
    janela->resize(1100, 680);
    const int paginas = modelo ? int(modelo->Paginas().size()) : 0;
    // The index starts at -1, so the files are numbered from 0: three pages give
    // cadastro-bem-pagina-0 through cadastro-bem-pagina-3.
    for (int i = -1; i < paginas; ++i) {
        modelo->SetPaginaAtual(i);
        falhas += !Salvar(janela.get(), dir, QStringLiteral("cadastro-bem-pagina-%1.png").arg(i + 1), saida);
    }
    // Only when the register has the duplication action.
    if (modelo && modelo->Acao(QStringLiteral("actDuplicarBem"))) {
        TnResponderDuplicacao duplicacao(dir, saida);
        TnResponderInstalado instalado(&duplicacao);
        modelo->ExecutarAcao(QStringLiteral("actDuplicarBem"));
        falhas += duplicacao.Falhas;
    }
    return falhas;
}

// The windows the asset register opens, each through the user's path inside
// the main window: its per-asset queries from its tool bar (asset 26's charges,
// asset 28's write-offs, asset 29's transfers), its credit rule page with the
// rule's instalments (asset 12), and the charges query from the menu. A window
// that does not open is a failure.
int SalvarTelasPeloCadastroBem(TnFrmMenuOstrane &menu, const QDir &dir, QTextStream &saida)
{
    int falhas = 0;
    // The widget of the active MDI subwindow, or null when none is active.
    auto ativa = [&menu]() -> QWidget * {
        QMdiSubWindow *sub = menu.AreaDocumentos()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    };
    if (!menu.AbrirClasse(QStringLiteral("TVexaDMPATBEM")))
        return 1;
    // Opened through the menu, so the register is the active subwindow.
    QWidget *cadastro = ativa();
    auto *modelo = cadastro ? cadastro->findChild<TnFormModelo *>() : nullptr;
    if (!modelo)
        return 1;
    // Locate moves the dataset and Ler brings the asset into the form.
    auto irPara = [&](qint64 bem) {
        modelo->DataSet()->Locate(QStringLiteral("CODIGOBEM"), bem);
        modelo->Ler();
    };
    struct TConsulta {
        const char *Acao;
        qint64 Bem;
        const char *Arquivo;
    };
    for (const TConsulta &c : {TConsulta{"actExibirConsultaEncargos", 26, "consulta-encargos-bem.png"},
                               TConsulta{"actExibirConsultaBaixas", 28, "consulta-baixas-bem.png"},
                               TConsulta{"actExibirConsultaTransferencias", 29, "consulta-transferencias-bem.png"}}) {
        irPara(c.Bem);
        // The register is made active again before each action, since the previous query was the
        // active window until it closed.
        menu.AreaDocumentos()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(cadastro->parentWidget()));
        QAction *acao = cadastro->findChild<QAction *>(QLatin1String(c.Acao));
        if (acao)
            acao->trigger();
        QWidget *consulta = ativa();
        // A missing action, or an active window that is not a parameter form, means the query did
        // not open.
        if (!acao || !qobject_cast<TnFrmPowerParam *>(consulta)) {
            saida << QStringLiteral("falhou: ") << QLatin1String(c.Arquivo) << Qt::endl;
            ++falhas;
            continue;
        }
        // The whole main window is pictured, with the query inside it.
        falhas += !Salvar(&menu, dir, QLatin1String(c.Arquivo), saida);
        menu.AreaDocumentos()->closeActiveSubWindow();
        QApplication::processEvents();
    }
    // The credit rule page: the rule, its instalments below.
    irPara(12);
    menu.AreaDocumentos()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(cadastro->parentWidget()));
    bool pagina = false;
    // The tab is found by its caption, & mnemonic included.
    for (QTabWidget *t : cadastro->findChildren<QTabWidget *>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == QStringLiteral("Crédito Pis/Cofins (&4)")) {
                t->setCurrentIndex(i);
                pagina = true;
            }
    // Without the page no picture is taken, and that counts as one failure.
    falhas += !pagina || !Salvar(&menu, dir, QStringLiteral("regra-credito-dacon.png"), saida);
    // Closes the register and every query, so the next part starts with an empty area.
    menu.FecharJanelas();
    QApplication::processEvents();

    // The charges query from its menu entry: the asset is chosen in its panel.
    if (menu.AbrirClasse(QStringLiteral("TVexaDPConsultaEncargosBem"))) {
        if (auto *consulta = qobject_cast<TnFrmPowerParam *>(ativa())) {
            // The panel gets the asset here, the way a user would choose it.
            consulta->DM()->Param(QStringLiteral("pCodigoBem"))->SetAsString(QStringLiteral("26"));
            consulta->Parametros()->Ler();
            consulta->Executar();
            falhas += !Salvar(&menu, dir, QStringLiteral("consulta-encargos-bem-menu.png"), saida);
        } else {
            ++falhas;
        }
        menu.FecharJanelas();
        QApplication::processEvents();
    } else {
        ++falhas;
    }
    return falhas;
}

// The main window with the windows standing over it painted in (offscreen,
// each top-level window is grabbed on its own).
QPixmap ComJanelasSobre(QWidget *principal, const QList<QWidget *> &sobre)
{
    // Each window is drawn at its frame's offset from the main window: a main window at (100, 50)
    // and a dialog frame at (300, 200) draw the dialog at (200, 150).
    QPixmap fundo = principal->grab();
    QPainter pintor(&fundo);
    for (QWidget *w : sobre)
        pintor.drawPixmap(w->frameGeometry().topLeft() - principal->geometry().topLeft(), w->grab());
    return fundo;
}

// The desktop's progress window, pictured over the main window halfway
// through the run.
class TnProgressoFoto : public TnProgressoQt {
public:
    TnProgressoFoto(QWidget *pai, std::function<void(QWidget *)> foto) : TnProgressoQt(pai), FFoto(std::move(foto)) {}

protected:
    void Mudou(const QString &operacao, const QString &texto) override
    {
        TnProgressoQt::Mudou(operacao, texto);
        // The picture is taken on the first total increment that reaches half the total while the
        // window shows. A total of 10 takes it at position 5; a total of 1 takes it on the first
        // increment.
        if (FFoto && operacao == QLatin1String("IncProgressoTotal") && Total() > 0 && Posicao() >= Total() / 2
            && Janela() && Janela()->isVisible()) {
            // One more pass of events so the window paints its latest state before the grab.
            QApplication::processEvents();
            FFoto(Janela());
            // Cleared so that later increments take no more pictures.
            FFoto = nullptr;
        }
    }

private:
    std::function<void(QWidget *)> FFoto;
};

} // namespace

int main(int argc, char **argv)
{
    // Offscreen by default; a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    QStringList args = app.arguments().mid(1);
    QString banco = qEnvironmentVariable("VEXA_DB");
    // --db and its value are taken out, leaving at most the folder: --db base out gives banco
    // "base" and args [out]. Without --db, the database comes from the environment variable read
    // above.
    if (const qsizetype i = args.indexOf(QStringLiteral("--db")); i >= 0 && i + 1 < args.size()) {
        banco = args.at(i + 1);
        args.remove(i, 2);
    }
    // No database, or more than one folder, is a usage error with exit code 2.
    if (banco.isEmpty() || args.size() > 1) {
        erros << QStringLiteral("Uso: vexa-screenshots --db BANCO [PASTA]") << Qt::endl;
        return 2;
    }
    // The folder defaults to "screenshots" and is created when missing.
    QDir dir(args.value(0, QStringLiteral("screenshots")));
    if (!dir.mkpath(QStringLiteral("."))) {
        erros << QStringLiteral("Não foi possível criar a pasta %1").arg(dir.path()) << Qt::endl;
        return 1;
    }
    // This responder stands for the whole run and answers everything that has no responder of its
    // own.
    TnResponderSemUsuario responder;
    TnResponderInstalado instalado(&responder);
    Nutilprojeto::ConfigurarAparencia();
    Nutilformqt::InstalarFormsModais();
    Nutilformprocesso::InstalarFormsProcesso();
    int falhas = 0;
    try {
        TnDMConexao conexao(banco);
        conexao.TornarAtual();
        Ndireito::LoginLocal();
        // The first company by code; an empty result gives an invalid value, which reads as 0.
        const TResultadoSQL empresas = Nutildb::ConsultarSQL(QStringLiteral("SELECT MIN(CODIGOEMPRESA) FROM EMPRESA"));
        Selecao().SetCodigoEmpresa(empresas.Linhas.value(0).value(0).toLongLong());
        for (const QString &pacote : VexaPacotes()) {
            try {
                // A package that fails to load is reported and skipped, and the run goes on.
                Npacotes::CarregarPacote(pacote);
            } catch (const EnErro &e) {
                erros << e.Mensagem() << Qt::endl;
            }
        }

        // The main menu with its tree, at the size it opens.
        TnActionList acoes;
        TnFrmMenuOstrane menu;
        // Each action opens its class in the main window; the module set passed holds only the
        // current module.
        Nmenu::GerarAcoes(acoes, [&menu](TnAction *a) { menu.AbrirClasse(a->NomeClasse()); },
                          TnConjuntoModulos{Nmodos::PegarModuloAtual()});
        menu.setWindowTitle(QStringLiteral("Controle Patrimonial - Ostrane"));
        menu.ItensTopo = {QStringLiteral("&Pat 2.0"),    QStringLiteral("Á&reas de Trabalho"), QStringLiteral("&Cadastros"),
                          QStringLiteral("&Movimentos"), QStringLiteral("C&onsultas"),         QStringLiteral("&Utilitários"),
                          QStringLiteral("Co&nfigurações"), QStringLiteral("R&elatórios"),     QStringLiteral("Ant&igo Patrimonial")};
        menu.Montar(&acoes);
        menu.AtualizarStatus();
        // The navigation tree is expanded so the picture shows every entry.
        menu.Nav->expandAll();
        menu.Exibir();
        falhas += !Salvar(&menu, dir, QStringLiteral("menu-principal.png"), saida);

        // The asset register inside the main window, on an asset with its data.
        if (menu.AbrirClasse(QStringLiteral("TVexaDMPATBEM"))) {
            QApplication::processEvents();
            falhas += !Salvar(&menu, dir, QStringLiteral("janela-cadastro-bens.png"), saida);

            // The search window over the register's rows, part of a description typed.
            QMdiSubWindow *sub = menu.AreaDocumentos()->activeSubWindow();
            auto *form = sub ? qobject_cast<TnFrmVisual *>(sub->widget()) : nullptr;
            if (QAction *pesquisar = form ? form->findChild<QAction *>(QStringLiteral("nActFPesquisar")) : nullptr) {
                // Scheduled before the trigger, it fires inside the search dialog's event loop: it
                // types "tor" into the field, pictures the dialog over the main window and closes
                // it.
                QTimer::singleShot(0, [&] {
                    for (QWidget *w : QApplication::topLevelWidgets())
                        if (w->isVisible() && w->objectName() == QLatin1String("frmEscolha")) {
                            w->findChild<QLineEdit *>(QStringLiteral("edPesquisa"))->setText(QStringLiteral("tor"));
                            QApplication::processEvents();
                            falhas += !SalvarImagem(ComJanelasSobre(&menu, {w}), dir, QStringLiteral("pesquisa-bens.png"),
                                                    saida);
                            static_cast<QDialog *>(w)->reject();
                        }
                });
                // Mostrar lets this one modal window open and is lowered as soon as the action
                // returns.
                responder.Mostrar = true;
                pesquisar->trigger();
                responder.Mostrar = false;
            }
            menu.FecharJanelas();
            QApplication::processEvents();
        }

        // The charge recalculation inside the main window, its progress halfway.
        if (Nutilform::ClasseRegistrada(QStringLiteral("TVexaDPRecalculoEncargo"))
            && menu.AbrirClasse(QStringLiteral("TVexaDPRecalculoEncargo"))) {
            QMdiSubWindow *sub = menu.AreaDocumentos()->activeSubWindow();
            if (auto *recalculo = sub ? qobject_cast<TnFrmPowerParam *>(sub->widget()) : nullptr) {
                TnPowerParam *p = recalculo->DM()->npqPowerParam;
                p->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QString::number(Selecao().CodigoEmpresa()));
                // The asset item takes an interval of codes here.
                p->Param(QStringLiteral("pCodigoBem"))->SetAsString(QStringLiteral("1..99999"));
                p->Param(QStringLiteral("pPeriodoInicial"))->SetAsString(QStringLiteral("01/2019"));
                recalculo->Parametros()->Ler();
                bool tirada = false;
                // During this run each progress is a TnProgressoFoto over the main window; the
                // empty factory installed afterwards clears it.
                TnProgresso::InstalarFabrica([&](QObject *) -> std::unique_ptr<TnProgresso> {
                    return std::make_unique<TnProgressoFoto>(&menu, [&](QWidget *janela) {
                        tirada = true;
                        falhas += !SalvarImagem(ComJanelasSobre(&menu, {janela}), dir,
                                                QStringLiteral("progresso-recalculo.png"), saida);
                    });
                });
                recalculo->Executar();
                TnProgresso::InstalarFabrica({});
                // A run that took no picture counts as a failure.
                falhas += !tirada;
                falhas += !Salvar(&menu, dir, QStringLiteral("recalculo-concluido.png"), saida);
            }
            menu.FecharJanelas();
            QApplication::processEvents();
        }

        // A table form.
        auto *estab = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(QStringLiteral("TnDMAmostraEstab")));
        // Kept until the end of the run and destroyed before the modules.
        std::unique_ptr<QWidget> cadastro(Nutilformqt::CriarJanelaModulo(estab));
        cadastro->resize(900, 560);
        falhas += !Salvar(cadastro.get(), dir, QStringLiteral("cadastro.png"), saida);

        // The accounting table of the first fixed-asset account with its templates.
        if (Nutilform::ClasseRegistrada(QStringLiteral("TVexaDMPATTABELACTB"))) {
            auto *tabela = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(QStringLiteral("TVexaDMPATTABELACTB")));
            std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaModulo(tabela));
            janela->resize(1100, 700);
            // On the page of its templates.
            if (auto *modelo = janela->findChild<TnFormModelo *>())
                modelo->SetPaginaAtual(0);
            falhas += !Salvar(janela.get(), dir, QStringLiteral("tabela-contabil.png"), saida);
            // The two copy panels: between companies, and of templates within one.
            struct TCopia {
                const char *Classe, *Arquivo;
                QList<QPair<QString, QString>> Valores;
            };
            // Both copy panels are only pictured filled, never run.
            for (const TCopia &c :
                 {TCopia{"TVexaDPDuplicarTabelaContabil", "duplicar-tabela-contabil.png",
                         {{QStringLiteral("pCodigoEmpresaOri"), QStringLiteral("1")},
                          {QStringLiteral("pCodigoEmpresaDest"), QStringLiteral("3")}}},
                  TCopia{"TVexaDPPatTabelaCtb", "duplicar-configuracoes.png",
                         {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                          {QStringLiteral("pCodigoContaCtb"), QStringLiteral("206")},
                          {QStringLiteral("pCodigoTabelaOrigem"), QStringLiteral("201")}}}}) {
                const char *arquivo = c.Arquivo;
                auto *copia = qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(QString::fromLatin1(c.Classe)));
                for (const auto &[alias, valor] : c.Valores)
                    copia->Param(alias)->SetAsString(valor);
                std::unique_ptr<TnFrmPowerParam> formCopia(Nutilformprocesso::CriarFormProcesso(copia));
                formCopia->resize(900, 500);
                falhas += !Salvar(formCopia.get(), dir, QString::fromLatin1(arquivo), saida);
            }
        }

        // The data audit's view after a run of every kind, on the location audit's level.
        if (auto *audit = qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(QStringLiteral("TVexaDPAuditoriaPatrimonial")))) {
            std::unique_ptr<TnFrmPowerParam> formAudit(Nutilformprocesso::CriarFormProcesso(audit));
            audit->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QString::number(Selecao().CodigoEmpresa()));
            audit->Param(QStringLiteral("pAuditoria"))->SetAsString(QStringLiteral("2;3;5;6;7;8"));
            formAudit->Parametros()->Ler();
            formAudit->resize(1100, 620);
            formAudit->Executar();
            // On the finding, so that the title row above it shows its own style.
            if (auto *cx = qobject_cast<TnFrmPowerParamCxGrid *>(formAudit.get()))
                if (TnDetalhecxGrid *local = cx->GetGerenteGrid()->GetDetalhes(QStringLiteral("AlocacaoporLocalFisico"))) {
                    cx->Niveis()->setCurrentWidget(cx->Pagina(local)->parentWidget());
                    cx->SelecionarLinha(local, 1);
                }
            falhas += !Salvar(formAudit.get(), dir, QStringLiteral("auditoria-patrimonial.png"), saida);
        }

        // The posting run of January 2026 to the journal with its message tree,
        // then the postings query over the months it stored and the next one;
        // undone afterwards, so that the later screens find the months open.
        TnTransacao postagem;
        // Everything the posting run writes happens inside the postagem transaction. The query
        // runs inside it too, so it sees the postings before the rollback below.
        for (const auto &[classe, arquivo] : {std::pair{"TVexaDPContabilizarBem", "contabilizacao.png"},
                                              std::pair{"TVexaDPConsultaLancamentosContabeis",
                                                        "consulta-lancamentos-contabeis.png"}}) {
            auto *dm = Nutilform::ClasseRegistrada(QLatin1String(classe))
                           ? qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(QLatin1String(classe)))
                           : nullptr;
            if (!dm)
                continue;
            std::unique_ptr<TnFrmPowerParam> formDm(Nutilformprocesso::CriarFormProcesso(dm));
            const QString empresa = QString::number(Selecao().CodigoEmpresa());
            // Any class but the posting run is the query, with its own period and values.
            const bool consulta = QLatin1String(classe) != QLatin1String("TVexaDPContabilizarBem");
            const QList<QPair<QString, QString>> valores =
                consulta ? QList<QPair<QString, QString>>{{"pCodigoEmpresa", empresa}, {"pPeriodoInicial", "01/2026"},
                                                          {"pPeriodoFinal", "02/2026"}, {"pTipoLancamento", "LN;LF;LS"}}
                         : QList<QPair<QString, QString>>{{"pCodigoEmpresa", empresa}, {"pDataInicial", "01/2026"},
                                                          {"pDataFinal", "01/2026"}, {"pTipoContabilizar", "0"},
                                                          {"pTipoLancamento", "LN;LF;LS"}, {"pOrigem", "0"}};
            for (const auto &[alias, valor] : valores)
                dm->Param(alias)->SetAsString(valor);
            formDm->Parametros()->Ler();
            formDm->resize(1100, 700);
            formDm->Executar();
            falhas += !Salvar(formDm.get(), dir, QLatin1String(arquivo), saida);
        }
        postagem.RollBack();

        // A grid process: its panel and message tree after a refused run, then
        // its result grid after a run.
        auto *bens = qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(QStringLiteral("TnDPAmostraBens")));
        // Built directly as a parameter form rather than through the process form factory.
        auto form = std::make_unique<TnFrmPowerParam>(bens);
        form->resize(1000, 700);
        TnPowerParam *p = bens->npqPowerParam;
        p->Param(QStringLiteral("pDataInicial"))->SetAsString(QStringLiteral("01/12/2024"));
        p->Param(QStringLiteral("pDataFinal"))->SetAsString(QStringLiteral("01/01/2020"));
        p->Param(QStringLiteral("pDestino"))->SetAsString(QStringLiteral("1"));
        p->Param(QStringLiteral("pArquivo"))->SetAsString(QDir::temp().filePath(QStringLiteral("bens.csv")));
        // Evaluates the rules again, so with pDestino at 1 the pArquivo item is enabled and
        // required.
        p->AtualizarExpressoes();
        // ValidarDado refuses this run because the start date comes after the end; the picture
        // shows the panel and the error.
        form->Executar();
        falhas += !Salvar(form.get(), dir, QStringLiteral("processo-parametros.png"), saida);
        p->Param(QStringLiteral("pDataInicial"))->SetAsString(QStringLiteral("01/01/2000"));
        p->Param(QStringLiteral("pDataFinal"))->SetAsString(QStringLiteral("31/12/2030"));
        // Destination 0 makes the file item disabled and not required once the rules are evaluated
        // below.
        p->Param(QStringLiteral("pDestino"))->SetAsString(QStringLiteral("0"));
        p->AtualizarExpressoes();
        // Ler brings the new values into the panel's editors before the second run.
        form->Parametros()->Ler();
        form->Executar();
        falhas += !Salvar(form.get(), dir, QStringLiteral("processo-grade.png"), saida);
        form.reset();

        // A banded grid process, its first asset's settings shown under it.
        auto *bandas = qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(QStringLiteral("TnDPAmostraBandas")));
        std::unique_ptr<TnFrmPowerParam> formBandas(Nutilformprocesso::CriarFormProcesso(bandas));
        formBandas->resize(1000, 700);
        formBandas->Executar();
        // Row 0 is selected so the first asset's detail rows show under it.
        if (auto *cx = qobject_cast<TnFrmPowerParamCxGrid *>(formBandas.get()))
            cx->SelecionarLinha(cx->GetGerenteGrid()->ActiveView(), 0);
        falhas += !Salvar(formBandas.get(), dir, QStringLiteral("processo-bandas.png"), saida);
        formBandas.reset();
        falhas += SalvarTelasBem(dir, saida);
        falhas += SalvarTelasPeloCadastroBem(menu, dir, saida);
        falhas += SalvarTelasAlocacoesEDocumentos(dir, saida);
        falhas += SalvarTelasBaixasETransferencias(dir, saida);
        falhas += SalvarTelasValorResidual(dir, saida);
        falhas += SalvarTelasCadastroBem(dir, saida);
        falhas += SalvarTelasLimitesEVandra(dir, saida);
        falhas += SalvarTelaRelacaoGeral(dir, saida);
        falhas += SalvarTelasApuracaoItens(dir, saida);
        // The table window goes before DestruirTodosDM frees the modules.
        cadastro.reset();
        Nutilform::DestruirTodosDM();
    } catch (const EnErro &e) {
        erros << e.Mensagem() << Qt::endl;
        // An exception stops the run with exit code 1 and skips Npacotes::Finalizar.
        return 1;
    }
    Npacotes::Finalizar();
    // Exit code 0 only when every picture was saved.
    return falhas == 0 ? 0 : 1;
}
