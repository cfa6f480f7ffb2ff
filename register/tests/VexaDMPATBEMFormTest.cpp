// The register in the desktop's table form, on the demo data.

#include "Abort.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilformprocesso.h"
#include "TnFrmConGridInativo.h"
#include "TnFrmVisDataSet.h"
#include "TnResponderQt.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnFormModelo.h"
#include "TnSelecao.h"
#include "RoteiroJanelas.h"
#include "TnUtilCFGPat.h"
#include "VexaFCLocalFisico_U.h"
#include "VexaServicoDuplicarBem_U.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"
#include "VexaTesteCadastroBem.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class FormCadastroBem : public TesteCadastroBem {};

} // namespace

TEST_F(FormCadastroBem, BensDaDemonstracaoNavegaveisEEditaveis)
{
    VexaTest::Respostas respostas;
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATBEM"));
    auto *t = static_cast<TnDMClientDataSet *>(dm.get());
    std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(t);
    const qint64 bens = Valor("select count(*) from PATBEM where CODIGOEMPRESA = :E", {FEmpresa}).toLongLong();
    ASSERT_GT(bens, 0);
    EXPECT_EQ(m->LinhaCount(), bens);
    EXPECT_TRUE(m->Colunas().contains(QStringLiteral("DESCRISAO"), Qt::CaseInsensitive));
    EXPECT_FALSE(m->Colunas().contains(QStringLiteral("SITUACAO"), Qt::CaseInsensitive));
    EXPECT_EQ(m->Editor(QStringLiteral("VALOR"))->Rotulo, QStringLiteral("Valor do Bem"));

    // Editing the last asset's description.
    m->Ultimo();
    const qint64 codigo = t->nClientDataSet()->FieldByName(QStringLiteral("CODIGOBEM"))->AsLargeInt();
    ASSERT_TRUE(m->DefinirTexto(QStringLiteral("DESCRISAO"), QStringLiteral("Descrição alterada no cadastro")));
    ASSERT_TRUE(m->Gravar()) << m->UltimoErro().toStdString();
    EXPECT_EQ(Valor("select DESCRISAO from PATBEM where CODIGOBEM = :C", {codigo}).toString(),
              QStringLiteral("Descrição alterada no cadastro"));

    // A new asset, as the user types it (the company asks for plate, warranty and group).
    const qint64 grupo = Valor("select min(CODIGOGRUPO) from PATGRUPO where CODIGOEMPRESA = :E and TIPO = 2", {FEmpresa})
                             .toLongLong();
    m->Inserir();
    m->Entrar(QStringLiteral("NUMEROBEM"));
    m->Sair(QStringLiteral("NUMEROBEM"));
    for (const auto &[campo, texto] :
         {std::pair{"DATAAQUISICAO", "15/12/2026"}, std::pair{"QUANTIDADE", "1"}, std::pair{"VALOR", "3500,00"},
          std::pair{"DESCRISAO", "Compressor de ar"}, std::pair{"NUMEROCHAPEIRA", "CH-9001"},
          std::pair{"DATAGARANTIA", "15/12/2027"}})
        ASSERT_TRUE(m->DefinirTexto(QString::fromLatin1(campo), QString::fromUtf8(texto)))
            << campo << ": " << m->UltimoErro().toStdString();
    if (grupo > 0)
        ASSERT_TRUE(m->DefinirTexto(QStringLiteral("CODIGOGRUPO"), QString::number(grupo))) << m->UltimoErro().toStdString();
    ASSERT_TRUE(m->Gravar()) << m->UltimoErro().toStdString();
    EXPECT_EQ(m->LinhaCount(), bens + 1);
    EXPECT_EQ(Valor("select count(*) from PATBEM where DESCRISAO = 'Compressor de ar' and CODIGOEMPRESA = :E", {FEmpresa})
                  .toLongLong(),
              1);

    // The window of the page form.
    std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaModulo(t));
    janela->show();
    EXPECT_TRUE(janela->isVisible());
}

TEST_F(FormCadastroBem, ConsultaDeLocaisMostraOPlano)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDCLocalFisico"));
    auto *t = static_cast<TnDMClientDataSet *>(dm.get());
    std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaModulo(t));
    auto *plano = qobject_cast<TVexaFCLocalFisico *>(janela.get());
    ASSERT_NE(plano, nullptr);
    EXPECT_EQ(plano->CampoClassif(), QStringLiteral("CLASSIFLOCALFISICO"));
    EXPECT_EQ(plano->CampoTipo(), QStringLiteral("TIPOLOCALFISICO"));
    const qint64 locais =
        Valor("select count(*) from LOCALFISICO where CODIGOEMPRESA = :E", {FEmpresa}).toLongLong();
    ASSERT_GT(locais, 0);
    int linhas = 0;
    for (QTreeWidgetItemIterator it(plano->Arvore()); *it; ++it)
        ++linhas;
    EXPECT_EQ(linhas, locais);
}

// A user finds an asset by part of its description, from the register's own
// search (Ctrl+F) and from the search beside its key: both make that asset the
// register's current row; the key of the record on screen is never rewritten.
TEST_F(FormCadastroBem, AnAssetFoundByPartOfItsDescriptionBecomesTheCurrentRow)
{
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    Nutilformqt::InstalarFormsModais();
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATBEM"));
    auto *t = static_cast<TnDMClientDataSet *>(dm.get());
    std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaModulo(t));
    auto *form = qobject_cast<TnFrmVisual *>(janela.get());
    ASSERT_NE(form, nullptr);
    janela->show();
    TnClientDataSet *ds = t->nClientDataSet();
    const auto alvo = Nutildb::ConsultarSQL(
        QStringLiteral("select CODIGOBEM, DESCRISAO from PATBEM p where CODIGOEMPRESA = :E and COALESCE(SITUACAO, 0) = 0 "
                       "and not exists (select 1 from PATBEM q where q.CODIGOEMPRESA = p.CODIGOEMPRESA "
                       "and q.CODIGOBEM <> p.CODIGOBEM and q.DESCRISAO like '%' || p.DESCRISAO || '%') "
                       "order by CODIGOBEM desc"),
        {FEmpresa}).Linhas;
    ASSERT_GE(alvo.size(), 3);
    const qint64 antes = Valor("select count(*) from PATBEM where CODIGOEMPRESA = :E", {FEmpresa}).toLongLong();

    // Types part of the description in whichever search box the window has,
    // then Enter.
    auto digitar = [](QWidget *w, const QString &texto) {
        auto *pesquisa = w->findChild<QLineEdit *>(QStringLiteral("edPesquisa"));
        ASSERT_NE(pesquisa, nullptr);
        QTest::keyClicks(pesquisa, texto);
        QTest::keyClick(pesquisa, Qt::Key_Return);
    };
    struct Caso {
        const char *como;
        QVariantList bem;
    };
    const QList<Caso> casos = {{"Ctrl+F", alvo[1]}, {"botão da chave", alvo[2]}, {"F2 na chave", alvo[0]}};
    for (const Caso &c : casos) {
        // Typed without accents: the search ignores them.
        QString parte = c.bem[1].toString().mid(1).toLower().normalized(QString::NormalizationForm_D);
        parte.removeIf([](QChar ch) { return ch.unicode() > 127; });
        bool agiu = false;
        QTimer passo;
        passo.setInterval(10);
        QObject::connect(&passo, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String("frmEscolha")) {
                    passo.stop();
                    agiu = true;
                    digitar(w, parte);
                    return;
                }
        });
        passo.start();
        if (QLatin1String(c.como) == QLatin1String("Ctrl+F")) {
            form->findChild<QAction *>(QStringLiteral("nActFPesquisar"))->trigger();
        } else {
            // The button the user sees: the detail pages hold hidden editors of
            // their own CODIGOBEM under the same name.
            QToolButton *botao = nullptr;
            for (QToolButton *b : form->findChildren<QToolButton *>(QStringLiteral("btnPesquisarCODIGOBEM")))
                if (b->isVisibleTo(form)) {
                    ASSERT_EQ(botao, nullptr);
                    botao = b;
                }
            ASSERT_NE(botao, nullptr);
            if (QLatin1String(c.como) == QLatin1String("F2 na chave"))
                QTest::keyClick(botao->parentWidget()->findChild<QLineEdit *>(), Qt::Key_F2);
            else
                botao->click();
        }
        EXPECT_TRUE(agiu) << c.como;
        EXPECT_EQ(ds->State(), dsBrowse) << c.como;
        EXPECT_EQ(ds->FieldByName(QStringLiteral("CODIGOBEM"))->AsLargeInt(), c.bem[0].toLongLong())
            << c.como << " " << parte.toStdString();
        // The description is edited in a memo.
        auto *descricao = qobject_cast<QPlainTextEdit *>(form->EditorCampo(QStringLiteral("DESCRISAO")));
        ASSERT_NE(descricao, nullptr);
        EXPECT_EQ(descricao->toPlainText(), c.bem[1].toString());
    }
    EXPECT_EQ(Valor("select count(*) from PATBEM where CODIGOEMPRESA = :E", {FEmpresa}).toLongLong(), antes);
}

// The fiscal-entry lookup offers the company's entries of the acquisition date
// of the asset on screen only (a stored asset, and a new one once its date is
// typed); the entry chosen goes to the asset and the lookup keeps all its rows.
TEST_F(FormCadastroBem, TheFiscalEntryLookupOffersTheEntriesOfTheAcquisitionDate)
{
    // The suite's fiscal entries and their lookup, as the desktop program has them.
    VexaTest::CarregarPacotesConstruidos({QStringLiteral("VexaSvcSuite")});
    const qint64 bem = Valor("select min(CODIGOBEM) from PATBEM where CODIGOEMPRESA = :E and DATAAQUISICAO is not null",
                             {FEmpresa})
                           .toLongLong();
    const QDate aquisicao =
        Nutil::VarToDateDef(Valor("select DATAAQUISICAO from PATBEM where CODIGOBEM = :C", {bem}), QDate());
    ASSERT_TRUE(aquisicao.isValid());
    const QDate outra = aquisicao.addDays(1);
    for (const auto &[chave, data] : {std::pair{990001, aquisicao}, std::pair{990002, outra}})
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, DATALCTOFIS) values (:E, :C, :D)"),
            {FEmpresa, chave, data});
    auto doDia = [this](const QDate &dia) {
        QStringList chaves;
        for (const QVariantList &l :
             Nutildb::ConsultarSQL(QStringLiteral("select CHAVELCTOFISENT, DATALCTOFIS from LCTOFISENT where "
                                                  "CODIGOEMPRESA = :E order by CHAVELCTOFISENT"),
                                   {FEmpresa})
                 .Linhas)
            if (Nutil::VarToDateDef(l[1], QDate()) == dia)
                chaves << l[0].toString();
        return chaves;
    };

    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATBEM"));
    auto *t = static_cast<TnDMClientDataSet *>(dm.get());
    std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(t);
    TnClientDataSet *ds = t->nClientDataSet();
    // The search on screen: the keys offered; the given one is chosen.
    TnClientDataSet *lookup = nullptr;
    auto pesquisar = [&](const QString &escolher) {
        QStringList chaves;
        VexaTest::Respostas r;
        r.EsperarModal(QStringLiteral("Lançamentos Fiscais de Entrada"), [&](const TnPedidoModal &p) {
            lookup = qobject_cast<TnClientDataSet *>(p.Modelo);
            for (lookup->First(); !lookup->Eof(); lookup->Next())
                chaves << lookup->FieldByName(QStringLiteral("CHAVELCTOFISENT"))->AsString();
            return lookup->Locate(QStringLiteral("CHAVELCTOFISENT"), escolher) ? int(mrOk) : int(mrCancel);
        });
        EXPECT_TRUE(m->Pesquisar(QStringLiteral("CHAVELCTOFISENT"))) << m->UltimoErro().toStdString();
        return chaves;
    };

    ASSERT_TRUE(ds->Locate(QStringLiteral("CODIGOBEM"), bem));
    m->Ler();
    ASSERT_EQ(ds->FieldByName(QStringLiteral("DATAAQUISICAO"))->AsDate(), aquisicao);
    EXPECT_EQ(pesquisar(QStringLiteral("990001")), doDia(aquisicao));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("CHAVELCTOFISENT"))->AsLargeInt(), 990001);
    m->Cancelar();

    m->Inserir();
    ASSERT_TRUE(m->DefinirTexto(QStringLiteral("DATAAQUISICAO"), outra.toString(QStringLiteral("dd/MM/yyyy"))))
        << m->UltimoErro().toStdString();
    EXPECT_EQ(pesquisar(QStringLiteral("990002")), doDia(outra));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("CHAVELCTOFISENT"))->AsLargeInt(), 990002);
    m->Cancelar();
    ASSERT_NE(lookup, nullptr);
    EXPECT_FALSE(lookup->Filtered());
    EXPECT_GE(lookup->RecordCount(), 2);
}

// The two dialogs of "Duplicar Bem" show the rows they were given and none of
// the form's record steps (insert, delete, edit, ...): the user marks DUPLICAR,
// shown by its text, and changes the descriptions (and the plates) only.
TEST_F(FormCadastroBem, TheDuplicationDialogsOfferOnlyWhatTheUserMayChange)
{
    const qint64 bem =
        Valor("select CODIGOBEM from PATBEM where CODIGOEMPRESA = :E and NUMEROBEM = 5 and ADICAO = 0", {FEmpresa})
            .toLongLong();
    ASSERT_NE(bem, 0);
    struct TVisto {
        QStringList Acoes, Editaveis, Duplicar;
        // The grid's width its columns leave over, and the widest column's field.
        int Sobra = -1;
        QString MaisLarga;
        QSize Tamanho;
    };
    // The real dialog: what its tool bar, its editors and its grid show; then Ok or Cancelar.
    auto olhar = [](TVisto &visto, const char *botao) {
        return [&visto, botao](const TnPedidoModal &p) {
            VexaTest::RoteiroJanelas roteiro;
            roteiro.Em(QStringLiteral("frmModal"), [&visto, botao](QWidget *w) {
                auto *form = w->findChild<TnFrmVisDataSet *>();
                ASSERT_NE(form, nullptr);
                for (QAction *a : form->BarraFerramentas()->actions())
                    if (a->isVisible())
                        visto.Acoes << a->text();
                for (const TnEditorModelo &e : form->Modelo()->Editores())
                    if (e.Visivel && e.Habilitado)
                        visto.Editaveis << e.Campo;
                const int coluna = int(form->Modelo()->Colunas().indexOf(QStringLiteral("DUPLICAR")));
                for (int linha = 0; coluna >= 0 && linha < form->Grade()->model()->rowCount(); ++linha)
                    visto.Duplicar << form->Grade()->model()->index(linha, coluna).data().toString();
                visto.Tamanho = w->size();
                w->resize(760, 420);
                QApplication::processEvents();
                const QTableView *grade = form->Grade();
                int soma = 0, maisLarga = 0;
                for (int c = 0; c < grade->model()->columnCount(); ++c) {
                    soma += grade->columnWidth(c);
                    maisLarga = grade->columnWidth(c) > grade->columnWidth(maisLarga) ? c : maisLarga;
                }
                visto.Sobra = grade->viewport()->width() - soma;
                visto.MaisLarga = form->Modelo()->Colunas().value(maisLarga);
                w->findChild<QPushButton *>(QString::fromLatin1(botao))->click();
            });
            return Nutilformqt::ExibirModalQt(p, nullptr);
        };
    };
    TVisto adicoes, lista;
    {
        VexaTest::Respostas r;
        r.EsperarTexto(QStringLiteral("cópias"), QStringLiteral("1"));
        r.EsperarModal(QStringLiteral("Adições"), olhar(adicoes, "btnOk"));
        r.EsperarModal(QStringLiteral("Novos Bens Criados"), olhar(lista, "btnCancelar"));
        EXPECT_THROW(ServicoDuplicarBem().DuplicarBem(bem), EAbort);
    }
    const qint64 adicoesDoBem =
        Valor("select count(*) from PATBEM where CODIGOEMPRESA = :E and NUMEROBEM = 5", {FEmpresa}).toLongLong();
    EXPECT_EQ(adicoes.Acoes, QStringList());
    EXPECT_EQ(adicoes.Editaveis, QStringList({QStringLiteral("DESCRICAO"), QStringLiteral("DUPLICAR")}));
    EXPECT_EQ(adicoes.Duplicar, QStringList(int(adicoesDoBem), QStringLiteral("Sim")));
    EXPECT_EQ(lista.Acoes, QStringList());
    QStringList editaveisLista{QStringLiteral("DESCRISAO")};
    if (ControlePat().UtilizaControleChapeira())
        editaveisLista << QStringLiteral("NUMEROCHAPEIRA");
    EXPECT_EQ(lista.Editaveis, editaveisLista);
    // Both open at the size of their list; their grids' columns fill the width,
    // the description taking the most.
    EXPECT_EQ(adicoes.Tamanho, QSize(656, 295));
    EXPECT_EQ(lista.Tamanho, QSize(656, 295));
    EXPECT_NEAR(adicoes.Sobra, 0, 3);
    EXPECT_EQ(adicoes.MaisLarga, QStringLiteral("DESCRICAO"));
    EXPECT_NEAR(lista.Sobra, 0, 3);
    EXPECT_EQ(lista.MaisLarga, QStringLiteral("DESCRISAO"));
}

// A new asset saved from the register's form names, in each field backed by a
// lookup, a row that field may use: a synthetic group is refused in the
// register's own words, a group of no row and a fiscal entry of another date
// than the acquisition's (one the field's lookup does not offer) by the
// field's check, naming the field and the code; nothing is stored and the
// focus is on the field. An empty optional field saves.
TEST_F(FormCadastroBem, ANewAssetNamesOnlyRowsItsLookupsOffer)
{
    VexaTest::CarregarPacotesConstruidos({QStringLiteral("VexaSvcSuite")});
    const QDate aquisicao(2026, 12, 15);
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, DATALCTOFIS) values (:E, 990001, :A), "
                       "(:E, 990002, :O)"),
        {FEmpresa, aquisicao, aquisicao.addDays(-1)});
    const struct {
        const char *Campo, *Texto;
        QString Recusa;   // empty: saved
    } casos[] = {
        {"CODIGOGRUPO", "1", QStringLiteral("Grupo inválido!\n\rO Grupo informado deve ser do tipo analítico!")},
        {"CODIGOGRUPO", "77", QStringLiteral("Valor inválido para o campo 'Grupo': 77!")},
        {"CODIGOGRUPO", "", {}},
        {"CHAVELCTOFISENT", "990002", QStringLiteral("Valor inválido para o campo 'Número Lançamento': 990002!")},
        {"CHAVELCTOFISENT", "12345", QStringLiteral("Lançamento fiscal de entrada não cadastrado para a empresa!")},
        {"CHAVELCTOFISENT", "", {}},
    };
    int chapeira = 9000;
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.Campo) + "=" + c.Texto);
        const QString campo = QString::fromLatin1(c.Campo);
        const bool vazio = !*c.Texto;
        // An empty group is the company's choice when it does not control groups.
        Nutildb::ExecutarSQLDireto(QStringLiteral("update CFGEMPRESAPAT set USACONTROLEGRUPO = '%1' where CODIGOEMPRESA = :E")
                                       .arg(vazio && campo == QLatin1String("CODIGOGRUPO") ? 0 : 1),
                                   {FEmpresa});
        ControlePat().Refresh();
        VexaTest::Respostas respostas;
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATBEM"));
        auto *t = static_cast<TnDMClientDataSet *>(dm.get());
        std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(t);
        const qint64 bens = Valor("select count(*) from PATBEM").toLongLong();
        m->Inserir();
        m->Entrar(QStringLiteral("NUMEROBEM"));
        m->Sair(QStringLiteral("NUMEROBEM"));
        QList<std::pair<QString, QString>> textos{
            {"DATAAQUISICAO", "15/12/2026"}, {"QUANTIDADE", "1"},           {"VALOR", "3500,00"},
            {"DESCRISAO", "Compressor de ar"}, {"NUMEROCHAPEIRA", QStringLiteral("CH-%1").arg(++chapeira)},
            {"DATAGARANTIA", "15/12/2027"}, {"CODIGOGRUPO", "2"}};
        for (auto &[nome, texto] : textos)
            if (nome == campo)
                texto = QString::fromLatin1(c.Texto);
        if (campo != QLatin1String("CODIGOGRUPO"))
            textos.append({campo, QString::fromLatin1(c.Texto)});
        for (const auto &[nome, texto] : textos)
            if (!texto.isEmpty())
                ASSERT_TRUE(m->DefinirTexto(nome, texto)) << nome.toStdString() << ": " << m->UltimoErro().toStdString();
        if (!c.Recusa.isEmpty()) {
            // The refusal is shown to the user.
            respostas.Esperar(c.Recusa, 0);
            EXPECT_FALSE(m->Gravar());
            EXPECT_EQ(m->UltimoErro().toStdString(), c.Recusa.toStdString());
            EXPECT_EQ(m->FocoCampo().toUpper(), campo);
            m->Cancelar();
            EXPECT_EQ(Valor("select count(*) from PATBEM").toLongLong(), bens);
            continue;
        }
        ASSERT_TRUE(m->Gravar()) << m->UltimoErro().toStdString();
        EXPECT_EQ(Valor("select count(*) from PATBEM").toLongLong(), bens + 1);
        EXPECT_TRUE(Valor(QStringLiteral("select %1 from PATBEM where CODIGOBEM = (select max(CODIGOBEM) from PATBEM)")
                              .arg(campo)
                              .toUtf8()
                              .constData())
                        .isNull());
    }
}
