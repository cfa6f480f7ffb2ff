/*
 * Holds the custom query designer's form model, the designer process around it, and the process
 * that runs a saved query. AddTabela collects catalogue entries, and RebuildNavBar groups the
 * registered ones so that Entrada can find them. The view adds tables to Definicao through
 * IncluirTabela, and Salvar checks Definicao against the grouped entries, builds it, stamps the
 * action type and stores it. The designer lists each saved query as a menu action that opens the
 * class bound to its action type, passing the query's code as pConsulta. The runner reads that
 * code, checks and builds the query, fills its client dataset, and labels each column from its
 * table's module and the dictionary.
 */
#include "TnDPConsultaPersonalizada.h"

#include "EnErro.h"
#include "NutilCDS.h"
#include "Nmenu.h"
#include "Nutildb.h"
#include "SqlExecucao.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMTabela.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "TnDMConexao.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"

// ---- Designer form model ---------------------------------------------------------------

TnFormConfigConsulta::TnFormConfigConsulta(QObject *parent) : QObject(parent) {}

// Only records the entry: Entrada, Colunas and IncluirTabela see it after the next RebuildNavBar.
void TnFormConfigConsulta::AddTabela(const QString &classe, const QString &grupo, const QString &tipo,
                                     const QString &texto4, const QString &texto5, const QString &visao,
                                     const QStringList &lista)
{
    FEntradas.append({classe, grupo, tipo, texto4, texto5, visao, lista});
}

void TnFormConfigConsulta::RebuildNavBar()
{
    // Groups are rebuilt from scratch, so every call reflects all entries added so far; a class
    // added twice stays twice, and Entrada finds the first.
    FGrupos.clear();
    for (const TnEntradaCatalogoConsulta &e : FEntradas) {
        // Entries whose class has no registered model are dropped here and are never offered or
        // accepted.
        if (!Nutilform::ClasseModelo(e.Classe))
            continue;
        // Exact, case-sensitive group match, so groups keep first-seen order; entries in groups A,
        // B, A give group A with two entries, then B.
        auto grupo = std::find_if(FGrupos.begin(), FGrupos.end(),
                                  [&e](const TnGrupoCatalogoConsulta &g) { return g.Nome == e.Grupo; });
        if (grupo == FGrupos.end()) {
            FGrupos.append({e.Grupo, {}});
            grupo = FGrupos.end() - 1;
        }
        grupo->Entradas.append(e);
    }
    Q_EMIT NavBarAlterada();
}

// Class match ignores case; the pointer points into FGrupos and is invalidated by the next
// RebuildNavBar.
const TnEntradaCatalogoConsulta *TnFormConfigConsulta::Entrada(const QString &classe) const
{
    for (const TnGrupoCatalogoConsulta &g : FGrupos)
        for (const TnEntradaCatalogoConsulta &e : g.Entradas)
            if (e.Classe.compare(classe, Qt::CaseInsensitive) == 0)
                return &e;
    return nullptr;
}

QStringList TnFormConfigConsulta::Colunas(const QString &classe) const
{
    const TnEntradaCatalogoConsulta *e = Entrada(classe);
    if (!e)
        throw EnErro(QStringLiteral("O cadastro %1 não está no catálogo de consultas.").arg(classe));
    // Passes the catalogue's own spelling of the class, not the caller's.
    return NconsultaPersonalizada::Fonte({e->Classe, e->Tipo, e->Visao}).Colunas;
}

int TnFormConfigConsulta::IncluirTabela(const QString &classe)
{
    const TnEntradaCatalogoConsulta *e = Entrada(classe);
    if (!e)
        throw EnErro(QStringLiteral("O cadastro %1 não está no catálogo de consultas.").arg(classe));
    // The table is stored with the catalogue's class text, type and view, whatever case the caller
    // used.
    Definicao.Tabelas.append({e->Classe, e->Tipo, e->Visao});
    if (OnAlterarTabelas)
        OnAlterarTabelas();
    // Position of the appended table: with two tables already in the query it returns 2.
    return int(Definicao.Tabelas.size()) - 1;
}

std::unique_ptr<TnConstrutorConsultaPersonalizada> TnFormConfigConsulta::CriarConstrutor() const
{
    // A factory gets nullptr as the panel, because the designer has no parameter panel to give the
    // builder.
    return FFabrica ? FFabrica(Definicao, nullptr) : std::make_unique<TnConstrutorConsultaPersonalizada>(Definicao);
}

TnSQLConsulta TnFormConfigConsulta::MontarSQL() const
{
    return CriarConstrutor()->Montar();
}

qint64 TnFormConfigConsulta::Salvar()
{
    // Only grouped entries count, so a query using an entry whose class is not registered fails
    // the check.
    QList<TnEntradaCatalogoConsulta> catalogo;
    for (const TnGrupoCatalogoConsulta &g : std::as_const(FGrupos))
        catalogo += g.Entradas;
    NconsultaPersonalizada::VerificarCatalogo(Definicao, catalogo);
    // The statement is discarded; building it makes a query that cannot be built raise before
    // anything is saved.
    MontarSQL();
    // Stamped just before saving so the stored query is listed under this designer's action type.
    Definicao.TipoAction = FTipoAction;
    return NconsultaPersonalizada::Salvar(Definicao);
}

// ---- Designer ----------------------------------------------------------------------------

namespace {

// The designer's own form unless the declaration names another; the query is
// designed in it by a user, so the job executor refuses the class.
TnDeclaracaoProcesso ComForm(TnDeclaracaoProcesso d)
{
    // An empty Form selects the designer's own form.
    if (d.Form.isEmpty())
        d.Form = QStringLiteral("TnFrmConfiguradorConsulta");
    // With no interactive rule given, the process is always interactive.
    if (!d.Interativo.Regra)
        d.Interativo = TnInterativo::Sempre();
    return d;
}

} // namespace

TnDPConfiguradorConsultaPersonalizada::TnDPConfiguradorConsultaPersonalizada(TnDeclaracaoProcesso declaracao,
                                                                             QObject *parent)
    : TnDMPowerParam(ComForm(std::move(declaracao)), parent), FFormConfig(this)
{
}

TnDPConfiguradorConsultaPersonalizada::~TnDPConfiguradorConsultaPersonalizada() = default;

void TnDPConfiguradorConsultaPersonalizada::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                            const TnConjuntoModulos &modulos) const
{
    // First action sharing a module with the enabled set; its Categoria files the saved queries.
    const auto propria = std::find_if(Declaracao().Acoes.cbegin(), Declaracao().Acoes.cend(), [&](const TnAcaoMenu &a) {
        return std::any_of(a.Modulos.cbegin(), a.Modulos.cend(), [&](int m) { return modulos.contains(m); });
    });
    // Empty when no class is bound to the action type: then no saved query is listed.
    const QString runner = Nutilform::GetActionPowerInfo(FFormConfig.TipoAction());
    // The saved queries need the database: none before the login (or its table).
    if (propria != Declaracao().Acoes.cend() && !runner.isEmpty() && nDMConexaoAtual()) {
        QList<QPair<qint64, QString>> salvas;
        // A failing read leaves the list empty, so the menu still gets the designer's own entries.
        try {
            salvas = NconsultaPersonalizada::Salvas(FFormConfig.TipoAction());
        } catch (const EnErro &) {
        }
        for (const auto &[codigo, nome] : salvas) {
            TnAction *a = lista.Add();
            // Unique per query: runner TnDPX and code 7 give actTnDPX_7.
            a->Name = QStringLiteral("act%1_%2").arg(runner).arg(codigo);
            a->Category = propria->Categoria;
            a->Caption = nome;
            a->OnExecute = onExecute;
            a->Opcoes.insert(QStringLiteral("Classe"), runner);
            // Key pConsulta matches the runner's parameter alias, so the action opens with that
            // query chosen.
            a->Opcoes.insert(QStringLiteral("Parametros"), QVariantMap{{QStringLiteral("pConsulta"), codigo}});
            a->Opcoes.insert(QStringLiteral("ExecutarAoAbrir"), true);
        }
    }
    // The designer's own entries come after the saved queries.
    TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
}

void TnDPConfiguradorConsultaPersonalizada::AntesConfigurar(QObject *form)
{
    TnDMPowerParam::AntesConfigurar(form);
    // Set after the base call on both hooks, so the model pointer is there whichever hook a form
    // reaches.
    AFormConfig = &FFormConfig;
}

void TnDPConfiguradorConsultaPersonalizada::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    AFormConfig = &FFormConfig;
}

void TnDPConfiguradorConsultaPersonalizada::ActMostrarSQLExecute(QObject *)
{
    // Built from the current Definicao; a builder error propagates to the caller.
    GetMsgTreeLista()->MsgTree(ntMsgSQL, FFormConfig.MontarSQL().SQL);
}

void TnDPConfiguradorConsultaPersonalizada::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // Nor is it run by code, without its form (the job executor refuses it first).
    if (EhConduzido())
        GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Processo interativo: use o desktop."));
}

void TnDPConfiguradorConsultaPersonalizada::Executar()
{
    // If Salvar raises, no message is shown and the menu is not told to refresh.
    TnDMPowerParam::Executar();
    const qint64 codigo = FFormConfig.Salvar();
    GetMsgTreeLista()->MsgTree(ntMsgInformacao,
                               QStringLiteral("Consulta \"%1\" gravada com o código %2.")
                                   .arg(FFormConfig.Definicao.Nome)
                                   .arg(codigo));
    // The saved query is an entry of the menu from now on.
    Nmenu::AvisarAcoesMudaram();
}

// ---- Runner ------------------------------------------------------------------------------

TnDPConsultaPersonalizada::TnDPConsultaPersonalizada(QObject *parent)
    : TnDMPowerParamcxGrid(
          {.Caption = QStringLiteral("Consulta Personalizada"),
           .Parametros = {Nparametros::Inteiro(
               &FParams.pConsulta,
               {.Alias = QStringLiteral("pConsulta"), .Caption = QStringLiteral("Consulta"), .Requerido = true})}},
          parent)
{
    // Rows come from a built statement, so the grid is read-only with search enabled.
    nDBGrid.ReadOnly = true;
    nDBGrid.Pesquisa = true;
}

TnDPConsultaPersonalizada::~TnDPConsultaPersonalizada() = default;

void TnDPConsultaPersonalizada::CreateContructor()
{
    // Needs FDefinicao already read; a derived class overrides this to give its own builder with
    // join links.
    FConstrutor = std::make_unique<TnConstrutorConsultaPersonalizada>(FDefinicao, npqPowerParam);
}

void TnDPConsultaPersonalizada::Executar()
{
    TnDMPowerParamcxGrid::Executar();
    // The order matters: read, check against the catalogue, make the builder, then build.
    FDefinicao = NconsultaPersonalizada::Ler(FParams.pConsulta);
    NconsultaPersonalizada::VerificarCatalogo(FDefinicao, Catalogo());
    CreateContructor();
    const TnSQLConsulta consulta = FConstrutor->Montar();
    // Values are bound apart from the SQL text.
    const TResultadoSQL linhas = Nutildb::ConsultarSQL(consulta.SQL, consulta.Valores);
    // Clears the previous run's field definitions before defining the new result's.
    Kxsfuncoes_u::LimparFieldsDefCDS(nClientDataSet);
    SqlExecucao::DefinirCampos(nClientDataSet, linhas);
    SqlExecucao::Preencher(nClientDataSet, linhas);
    nClientDataSet->FinalizarCarga();
    // Each column as its table's module shows it: its caption, its display
    // format and the texts of its codes.
    for (int i = 0; i < FDefinicao.Colunas.size() && i < consulta.Colunas.size(); ++i) {
        const TnColunaConsulta &c = FDefinicao.Colunas.at(i);
        TnField *campo = nClientDataSet->FindField(consulta.Colunas.at(i));
        // The i-th declared column pairs with the i-th built column name; columns with no field or
        // a table index out of range are skipped.
        if (!campo || c.Tabela < 0 || c.Tabela >= FDefinicao.Tabelas.size())
            continue;
        TnDefinicaoCampo d(c.Campo);
        // Only TnDMTabela modules give field declarations; if several declarations match the
        // field, the last wins.
        if (const auto *modulo = dynamic_cast<const TnDMTabela *>(Nutilform::ClasseModelo(FDefinicao.Tabelas.at(c.Tabela).Classe)))
            for (const TnCampoTabela &t : modulo->Declaracao().Campos)
                if (t.Campo.compare(c.Campo, Qt::CaseInsensitive) == 0) {
                    d.Rotulo = t.Rotulo;
                    d.FormatoExibicao = t.FormatoExibicao;
                    d.Lista = t.Lista;
                    d.Dicionario = t.Dicionario;
                }
        // The declared dictionary name if any, else the field name itself.
        if (const TnEntradaDicionario *e = Nutildicionario::Entrada(d.Dicionario.isEmpty() ? c.Campo : d.Dicionario))
            d.AplicarDicionario(*e);
        // Only non-empty values override what the dataset set.
        if (!d.Rotulo.isEmpty())
            campo->SetDisplayLabel(d.Rotulo);
        if (!d.FormatoExibicao.isEmpty())
            campo->DisplayFormat = d.FormatoExibicao;
        if (!d.Lista.isEmpty())
            Nutildicionario::LigarLista(campo, d.Lista);
    }
}
