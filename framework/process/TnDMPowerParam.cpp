/*
 * Runs a process around its parameter panel: construction forwards the panel's events to virtual
 * handlers and, for a declared process, declares its parameters and creates its result datasets.
 * Executar validates once per panel version through ExecutarValidacao, which records the errors it
 * added and the first new one. CriarForm fills session defaults, then saved values;
 * CabecalhoRelatorio composes a report heading from the panel.
 */
#include "TnDMPowerParam.h"

#include "NcadastroParametro.h"
#include "Nutil.h"
#include "Nparametros.h"
#include "Ndireito.h"

#include "EnErro.h"
#include "NparamSalvo.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "Nutildicionario.h"
#include "TnControleMensagem.h"
#include "TnMsgTreeLista.h"
#include "TResultadoSQL.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"

namespace {

// Walks a node and its children depth first, collecting the text of each error node.
void TextosErro(const TnMsgNode *n, QStringList &r)
{
    if (n->Tipo() == ntMsgErro)
        r << n->Texto();
    for (int i = 0; i < n->Count(); ++i)
        TextosErro(n->Filho(i), r);
}

// Error texts of the tree then the list, depth first.
QStringList TextosErro(const TnMsgTreeLista &t)
{
    QStringList r;
    for (int i = 0; i < t.Count(); ++i)
        TextosErro(t.Raiz(i), r);
    for (const TnMensagem &m : t.Lista())
        if (m.Tipo == ntMsgErro)
            r << m.Texto;
    return r;
}

} // namespace

// Messages start in the process's own tree; the panel's change and exit events reach the virtual
// handlers, so an override receives them.
TnDMPowerParam::TnDMPowerParam(QObject *parent)
    : TnDM(parent), npqPowerParam(new TnPowerParam(this)), FArvorePropria(new TnMsgTreeLista),
      FArvore(FArvorePropria.get())
{
    npqPowerParam->OnParamChange = [this](TnPowerParam *p, TnPowerParamItem *i) { npqPowerParamParamChange(p, i); };
    npqPowerParam->OnParamExit = [this](TnPowerParam *p, TnPowerParamItem *i) { npqPowerParamParamExit(p, i); };
}

TnDMPowerParam::TnDMPowerParam(TnDeclaracaoProcesso declaracao, QObject *parent)
    : TnDMPowerParam(parent)
{
    FDeclaracao = std::move(declaracao);
    npqPowerParam->Caption = FDeclaracao.Caption;
    Nparametros::Declarar(*npqPowerParam, FDeclaracao.Parametros);
    DefAdic().VerificaSelecao = FDeclaracao.Selecao;
    for (const TnResultado &r : std::as_const(FDeclaracao.Resultados)) {
        // Each declared result becomes a dataset owned by this process, registered under its name
        // so the form and Objetos find it.
        auto *ds = new TnClientDataSet(this);
        ds->setObjectName(r.Nome);
        ds->DefinirColunas(r.Colunas);
        // Rows appended by a run are not kept as pending changes.
        ds->SetLogChanges(false);
        ds->CreateDataSet();
        if (!r.Indice.isEmpty())
            ds->SetIndexFieldNames(r.Indice);
        AddObjeto(r.Nome, ds);
    }
}

TnDMPowerParam::~TnDMPowerParam() = default;

void TnDMPowerParam::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                      const TnConjuntoModulos &modulos) const
{
    TnDM::GerarPrincAction(lista, onExecute, modulos);
    Nmenu::AdicionarAcoes(lista, this, onExecute, modulos, FDeclaracao.Acoes);
}

QString TnDMPowerParam::GetFormClass() const
{
    return FDeclaracao.Form.isEmpty() ? TnDM::GetFormClass() : FDeclaracao.Form;
}

void TnDMPowerParam::DataModuleCreate()
{
    TnDM::DataModuleCreate();
    // Declared options apply after the inherited creation: a process with its own transactions
    // tells the runner not to open one.
    if (FDeclaracao.ExibirMensagens)
        GetMsgTreeLista()->SetMsgExibir(true);
    if (FDeclaracao.TransacaoPropria)
        SetNaoCriarTrans(true);
}

TnPowerParamItem *TnDMPowerParam::Param(const QString &alias) const
{
    return npqPowerParam->Param(alias);
}

void TnDMPowerParam::AntesConfigurar(QObject *) {}
void TnDMPowerParam::DepoisConfigurar(QObject *) {}
void TnDMPowerParam::ValidarDado()
{
    // Parameters are copied into their members using the defaults in FPadroes; an override that
    // skips this call leaves its members unbound.
    Nparametros::Vincular(*npqPowerParam, FDeclaracao.Parametros, FPadroes);
}
void TnDMPowerParam::Notification(QObject *, int) {}
void TnDMPowerParam::npqPowerParamParamChange(TnPowerParam *, TnPowerParamItem *) {}
void TnDMPowerParam::npqPowerParamParamExit(TnPowerParam *, TnPowerParamItem *) {}

void TnDMPowerParam::Executar()
{
    // The tree and its error count now are what ErrosUltimaExecucao measures from, so errors of
    // the validation below count toward this run.
    FArvoreExecucao = FArvore;
    FErrosInicioExecucao = FArvore->ErrosAdicionados();
    // Validation runs here unless ExecutarValidacao already completed for the panel's current
    // version.
    if (!ValidadoParaVersaoAtual())
        ExecutarValidacao();
    // The count is that of the last validation, even one made before this call, so an override's
    // own work runs only when it found no error.
    if (FErrosValidacao > 0)
        throw EnErro(FPrimeiroErroValidacao);
}

namespace {

// A single company or branch parameter left empty by its declaration shows
// the session's company and branch (the framework's variables), and so does
// the company of the run offered as a multiple choice (the run takes one). Any
// other multiple choice stays empty: there empty means every company or branch.
void PadroesDaSessao(TnPowerParam &painel)
{
    for (int i = 0; i < painel.Count(); ++i) {
        TnPowerParamItem *item = painel.Items(i);
        // Skipped: any item with a value, and a multiple choice unless it is the run's company.
        if (!item->Vazio() || (item->MultiplaSelecao && !item->EmpresaDaExecucao))
            continue;
        const QString dicionario = item->Dicionario.trimmed();
        QString valor;
        if (dicionario.compare(QLatin1String("CODIGOEMPRESA"), Qt::CaseInsensitive) == 0)
            valor = ExternalVar(QStringLiteral("gCodigoEmpresa"));
        else if (dicionario.compare(QLatin1String("CODIGOESTAB"), Qt::CaseInsensitive) == 0 && Selecao().CodigoEstab() != 0)
            valor = ExternalVar(QStringLiteral("gCodigoEstab"));
        if (!valor.isEmpty())
            item->SetAsString(valor);
    }
}

} // namespace
std::optional<TnRelatorio> TnDMPowerParam::Relatorio()
{
    return std::nullopt;
}

QString TnDMPowerParam::TituloRelatorio() const
{
    return npqPowerParam->Caption.isEmpty() ? NomeClasse() : npqPowerParam->Caption;
}

TnRelatorio TnDMPowerParam::CabecalhoRelatorio() const
{
    TnRelatorio r;
    r.Nome = NomeClasse();
    r.Titulo = TituloRelatorio();
    r.Emissao = Nutil::Now();
    r.Usuario = Ndireito::UsuarioAtual().Nome;
    const TnPowerParamItem *empresa = nullptr;
    // Items go in the panel's order; the first filled company item is kept aside for the heading.
    for (const TnPowerParamItem *item : npqPowerParam->ItensNaOrdem()) {
        if (!empresa && item->Dicionario.trimmed().compare(QLatin1String("CODIGOEMPRESA"), Qt::CaseInsensitive) == 0
            && !item->Vazio())
            empresa = item;
        // The company shows in the heading of every page: not again among them.
        if (!item->Visible() || item->Vazio() || item == empresa)
            continue;
        r.Parametros.append({item->CaptionMostrado(), Nparametros::TextoMostrado(*item)});
    }
    // Without a filled company item, the session's company code goes through a throwaway item of
    // the company dictionary, so the heading shows it as a panel would.
    if (empresa) {
        r.Empresa = Nparametros::TextoMostrado(*empresa);
    } else if (const QString codigo = ExternalVar(QStringLiteral("gCodigoEmpresa")); !codigo.isEmpty()) {
        TnPowerParam painel;
        TnPowerParamItem *item = painel.Add(QStringLiteral("pCodigoEmpresa"), QString(), TnTipoParam::Lookup);
        item->Dicionario = QStringLiteral("CODIGOEMPRESA");
        item->SetAsString(codigo);
        r.Empresa = Nparametros::TextoMostrado(*item);
    }
    // The period: of dates, else of months, else the one month of a query of a
    // month, or of a range of months given only its end.
    for (const auto &[de, ate] : {std::pair{"pDataInicial", "pDataFinal"}, std::pair{"pPeriodoInicial", "pPeriodoFinal"}}) {
        const TnPowerParamItem *inicio = npqPowerParam->Find(QLatin1String(de));
        const TnPowerParamItem *fim = npqPowerParam->Find(QLatin1String(ate));
        if (inicio && fim && !inicio->Vazio() && !fim->Vazio()) {
            r.Periodo = inicio->AsString().trimmed() + QStringLiteral(" a ") + fim->AsString().trimmed();
            return r;
        }
    }
    // Only a month-and-year item counts, pPeriodo before pPeriodoFinal; with neither filled the
    // heading has no period.
    for (const char *alias : {"pPeriodo", "pPeriodoFinal"})
        if (const TnPowerParamItem *mes = npqPowerParam->Find(QLatin1String(alias));
            mes && mes->Tipo == TnTipoParam::MesAno && !mes->Vazio()) {
            r.Periodo = mes->AsString().trimmed();
            break;
        }
    return r;
}

void TnDMPowerParam::CriarForm()
{
    TnDM::CriarForm();
    // Session defaults fill empty items first, saved values loaded next may replace them, and
    // expressions are evaluated over the result.
    PadroesDaSessao(*npqPowerParam);
    CarregarParamsINI();
    npqPowerParam->AtualizarExpressoes();
}

void TnDMPowerParam::ExecutarValidacao()
{
    TnMsgTreeLista *arvore = FArvore;
    const int antes = arvore->ErrosAdicionados();
    // Texts already present let this validation's first error be told apart from earlier ones.
    QStringList errosAntes = TextosErro(*arvore);
    // Stays false if a check raises, so the process is then not taken as validated.
    FValidado = false;
    {
        // The binding sends these checks' messages to this tree while the block lasts.
        TnVinculoMensagem vinculo(arvore);
        npqPowerParam->VerificarObrigatorios();
        ValidarDado();
        // After the process's own checks, which may name an unknown code in
        // words of their own.
        NcadastroParametro::VerificarLookups(*npqPowerParam);
    }
    FErrosValidacao = arvore->ErrosAdicionados() - antes;
    FPrimeiroErroValidacao.clear();
    if (FErrosValidacao > 0) {
        // Each earlier text cancels one equal text now, so repeats count: before ["A"], now ["A",
        // "A", "B"] gives the second "A" as the first new error.
        for (const QString &t : TextosErro(*arvore)) {
            if (!errosAntes.removeOne(t)) {
                FPrimeiroErroValidacao = t;
                break;
            }
        }
        // When the comparison finds no new text, the tree's first error is used.
        if (FPrimeiroErroValidacao.isEmpty())
            FPrimeiroErroValidacao = arvore->PrimeiroErro();
    }
    FVersaoValidada = npqPowerParam->Versao();
    FValidado = true;
}

bool TnDMPowerParam::ValidadoParaVersaoAtual() const
{
    return FValidado && FVersaoValidada == npqPowerParam->Versao();
}

int TnDMPowerParam::ErrosUltimaExecucao() const
{
    // Zero before any Executar; otherwise errors added since that run began, counted in its tree
    // even after a later SetMsgTreeLista.
    return FArvoreExecucao ? FArvoreExecucao->ErrosAdicionados() - FErrosInicioExecucao : 0;
}

void TnDMPowerParam::SetMsgTreeLista(TnMsgTreeLista *arvore)
{
    FArvore = arvore ? arvore : FArvorePropria.get();
}

TnMsgTreeLista *TnDMPowerParam::GetMsgTreeLista() const
{
    return FArvore;
}

void TnDMPowerParam::AddObjeto(const QString &nome, QObject *objeto)
{
    // Names are trimmed, and an object stored under a name equal but for case is replaced.
    FObjetos.insert({nome.trimmed()}, objeto);
}

QObject *TnDMPowerParam::Objetos(const QString &nome) const
{
    const auto it = FObjetos.constFind({nome.trimmed()});
    // The QPointer turns null once its object is destroyed, which counts as absent.
    if (it == FObjetos.constEnd() || it->isNull())
        throw EnErro(QStringLiteral("Objeto não encontrado: %1").arg(nome));
    return it->data();
}

TnAction *TnDMPowerParam::AddAction(TnAction *action)
{
    // An opening action finds its master dataset among this process's components.
    if (auto *abrir = dynamic_cast<TnActAbrirForm *>(action); abrir && !abrir->Dono)
        abrir->Dono = this;
    return FActionsForm.Add(action);
}

void TnDMPowerParam::ExecutarAction(const QString &nome)
{
    if (TnAction *a = FActionsForm.Find(nome))
        a->Execute();
}

void TnDMPowerParam::PreencherResultado(TnClientDataSet *ds, const TResultadoSQL &linhas)
{
    // Columns are matched to fields once, by position in the row, before any row is appended.
    QList<QPair<int, TnField *>> campos;
    for (int i = 0; i < linhas.Colunas.size(); ++i)
        if (TnField *f = ds->FindField(linhas.Colunas.at(i).Nome))
            campos << qMakePair(i, f);
    // Each row is appended and posted whole; a field with no column stays as Append leaves it.
    for (const QVariantList &l : linhas.Linhas) {
        ds->Append();
        for (const auto &[i, f] : std::as_const(campos))
            f->SetValue(l.at(i));
        ds->Post();
    }
}

void TnDMPowerParam::LimparParamsINI()
{
    // The panel is emptied, then this class's saved values are removed, so a later load finds
    // none.
    npqPowerParam->LimparValores();
    NparamSalvo::Limpar(NomeClasse());
}

void TnDMPowerParam::SalvarParamsINI()
{
    NparamSalvo::Salvar(NomeClasse(), npqPowerParam->Valores());
}

void TnDMPowerParam::CarregarParamsINI()
{
    const QMap<QString, QString> v = NparamSalvo::Carregar(NomeClasse());
    if (!v.isEmpty())
        npqPowerParam->CarregarValores(v);
}

TnDMPowerParamInterno::TnDMPowerParamInterno(QObject *parent) : TnDMPowerParam(parent) {}

TnDMPowerParamInterno::TnDMPowerParamInterno(TnDeclaracaoProcesso declaracao, QObject *parent)
    : TnDMPowerParam(std::move(declaracao), parent)
{
}

// No form is built, so the inherited session defaults, saved values and expressions are not
// applied.
void TnDMPowerParamInterno::CriarForm() {}
