/*
 * Builds the designer's widgets under the process's result area and keeps two trees in step with
 * the process's query definition. The catalogue tree is rebuilt from the configuration's groups,
 * and again whenever the navigation bar changes. The tables tree is rebuilt from the definition
 * with its signals blocked, so filling it writes nothing back. After that, any tick, filter edit
 * or name edit runs LerDefinicao, which rewrites the definition's columns and filters from the
 * tree as a whole. Items carry their class, table index and column in custom data roles.
 */
#include "TnFrmConfiguradorConsulta.h"

#include "Ndialogs.h"
#include "TnDPConsultaPersonalizada.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Custom item data roles. Catalogue entries carry their class; column items carry the table's
// index in the definition and the column's name.
enum { PapelClasse = Qt::UserRole, PapelTabela, PapelCampo };

// Codes and ranges ("1;3;10..20") filter through an inclusion text; anything
// else is the value the column must equal.
bool EhInclusao(const QString &texto)
{
    // Only digits, ';', '.' and whitespace qualify, so "1;3;10..20" is an inclusion while "10-20"
    // or "SP" is a value. The caller trims the text and drops empty text before asking.
    static const QRegularExpression re(QStringLiteral("^[0-9;.\\s]+$"));
    return re.match(texto).hasMatch();
}

} // namespace

TnFrmConfiguradorConsulta::TnFrmConfiguradorConsulta(TnDPConfiguradorConsultaPersonalizada *dm, QWidget *pai)
    : TnFrmPowerParam(dm, pai), FProcesso(dm)
{
}

void TnFrmConfiguradorConsulta::Configurar()
{
    TnFrmPowerParam::Configurar();
    auto *area = new QWidget(AreaResultados());
    auto *layout = new QVBoxLayout(area);
    auto *linhaNome = new QHBoxLayout();
    linhaNome->addWidget(new QLabel(QStringLiteral("Nome da consulta:"), area));
    // The field opens on the name already in the definition and takes at most 100 characters.
    FNome = new QLineEdit(FProcesso->FormConfig().Definicao.Nome, area);
    FNome->setObjectName(QStringLiteral("edtNomeConsulta"));
    FNome->setMaxLength(100);
    linhaNome->addWidget(FNome);
    layout->addLayout(linhaNome);

    auto *divisor = new QSplitter(area);
    FCatalogo = new QTreeWidget(divisor);
    FCatalogo->setObjectName(QStringLiteral("trvCatalogo"));
    FCatalogo->setHeaderLabels({QStringLiteral("Catálogo")});
    FTabelas = new QTreeWidget(divisor);
    FTabelas->setObjectName(QStringLiteral("trvTabelasConsulta"));
    FTabelas->setHeaderLabels({QStringLiteral("Tabelas e colunas da consulta"), QStringLiteral("Filtro")});
    FTabelas->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The tables pane gets twice the stretch of the catalogue when the splitter grows.
    divisor->setStretchFactor(1, 2);
    layout->addWidget(divisor, 1);

    connect(&FProcesso->FormConfig(), &TnFormConfigConsulta::NavBarAlterada, this, [this] { MontarCatalogo(); });
    connect(FCatalogo, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Group nodes carry no class, so double-clicking a group does nothing; only entries add a
        // table.
        if (const QString classe = item->data(0, PapelClasse).toString(); !classe.isEmpty())
            IncluirTabela(classe);
    });
    // Fires for a tick and for an edited filter alike. MontarTabelas blocks it while filling the
    // tree.
    connect(FTabelas, &QTreeWidget::itemChanged, this, [this] { LerDefinicao(); });
    connect(FNome, &QLineEdit::textChanged, this, [this] { LerDefinicao(); });
    CriarToolButton(QStringLiteral("Incluir Tabela"), QStringLiteral("Inclui na consulta a tabela escolhida no catálogo"),
                    -1, [this] {
                        if (QTreeWidgetItem *item = FCatalogo->currentItem())
                            if (const QString classe = item->data(0, PapelClasse).toString(); !classe.isEmpty())
                                IncluirTabela(classe);
                    });
    CriarToolButton(QStringLiteral("Mostrar SQL"), QStringLiteral("Mostra o comando SQL da consulta"), -1, [this] {
        try {
            FProcesso->ActMostrarSQLExecute(this);
        } catch (...) {
            Ndialogs::TratarExcecao(std::current_exception());
        }
        // Runs whether or not showing the statement failed.
        Atualizar();
    });
    MontarCatalogo();
    MontarTabelas();
}

void TnFrmConfiguradorConsulta::MontarCatalogo()
{
    // Each entry is labelled by its view, else by its class's table, else by the class itself; the
    // tooltip always shows the class.
    FCatalogo->clear();
    for (const TnGrupoCatalogoConsulta &g : FProcesso->FormConfig().Grupos()) {
        auto *grupo = new QTreeWidgetItem(FCatalogo, {g.Nome});
        for (const TnEntradaCatalogoConsulta &e : g.Entradas) {
            QString nome = e.Visao;
            if (nome.isEmpty())
                nome = NconsultaPersonalizada::TabelaDaClasse(e.Classe);
            auto *item = new QTreeWidgetItem(grupo, {nome.isEmpty() ? e.Classe : nome});
            item->setData(0, PapelClasse, e.Classe);
            item->setToolTip(0, e.Classe);
        }
        grupo->setExpanded(true);
    }
}

void TnFrmConfiguradorConsulta::IncluirTabela(const QString &classe)
{
    try {
        // A refused inclusion is reported, and the tree is still rebuilt from whatever the
        // definition now holds.
        FProcesso->FormConfig().IncluirTabela(classe);
    } catch (...) {
        Ndialogs::TratarExcecao(std::current_exception());
    }
    MontarTabelas();
}

void TnFrmConfiguradorConsulta::MontarTabelas()
{
    // Without the block, each setCheckState or setText below would fire itemChanged. LerDefinicao
    // would then rewrite the definition from a half-built tree, dropping the columns and filters
    // of tables not yet added.
    const QSignalBlocker bloqueio(FTabelas);
    FTabelas->clear();
    const TnDefinicaoConsulta &d = FProcesso->FormConfig().Definicao;
    for (int i = 0; i < d.Tabelas.size(); ++i) {
        QStringList colunas;
        QString nome;
        try {
            // A table whose source cannot be resolved is reported and left out. Its index is still
            // used up, so the "T" numbers of later tables keep matching their index in the
            // definition.
            const NconsultaPersonalizada::TnFonte fonte = NconsultaPersonalizada::Fonte(d.Tabelas.at(i));
            colunas = fonte.Colunas;
            nome = fonte.Nome;
        } catch (...) {
            Ndialogs::TratarExcecao(std::current_exception());
            continue;
        }
        // The label is 1-based: index 0 shows as "T1: <source name>".
        auto *tabela = new QTreeWidgetItem(FTabelas, {QStringLiteral("T%1: %2").arg(i + 1).arg(nome)});
        for (const QString &c : colunas) {
            auto *item = new QTreeWidgetItem(tabela, {c, QString()});
            item->setData(0, PapelTabela, i);
            item->setData(0, PapelCampo, c);
            // A column is ticked when the definition lists the same table index and a column name
            // that matches ignoring case.
            const bool marcada = std::any_of(d.Colunas.cbegin(), d.Colunas.cend(), [&](const TnColunaConsulta &x) {
                return x.Tabela == i && x.Campo.compare(c, Qt::CaseInsensitive) == 0;
            });
            item->setCheckState(0, marcada ? Qt::Checked : Qt::Unchecked);
            // When several filters match one column, the last one's text stays. The inclusion text
            // is shown when set, else the value.
            for (const TnFiltroConsulta &f : d.Filtros)
                if (f.Tabela == i && f.Campo.compare(c, Qt::CaseInsensitive) == 0)
                    item->setText(1, f.Inclusao.isEmpty() ? f.Valor.toString() : f.Inclusao);
            item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        }
        tabela->setExpanded(true);
    }
}

void TnFrmConfiguradorConsulta::LerDefinicao()
{
    // The name is trimmed, and columns and filters are rebuilt in tree order, so nothing set
    // earlier survives unless the tree still shows it.
    TnDefinicaoConsulta &d = FProcesso->FormConfig().Definicao;
    d.Nome = FNome->text().trimmed();
    d.Colunas.clear();
    d.Filtros.clear();
    for (int t = 0; t < FTabelas->topLevelItemCount(); ++t) {
        QTreeWidgetItem *tabela = FTabelas->topLevelItem(t);
        for (int c = 0; c < tabela->childCount(); ++c) {
            QTreeWidgetItem *item = tabela->child(c);
            // The table index comes from the item's data, not from the top-level position t, which
            // differs once a table has been left out.
            const int i = item->data(0, PapelTabela).toInt();
            const QString campo = item->data(0, PapelCampo).toString();
            if (item->checkState(0) == Qt::Checked)
                d.Colunas.append({i, campo});
            // For example, "1;3" becomes {i, campo, "1;3", {}} (an inclusion) and "SP" becomes {i,
            // campo, {}, "SP"} (a value).
            if (const QString filtro = item->text(1).trimmed(); !filtro.isEmpty())
                d.Filtros.append(EhInclusao(filtro) ? TnFiltroConsulta{i, campo, filtro, {}}
                                                    : TnFiltroConsulta{i, campo, {}, filtro});
        }
    }
}
