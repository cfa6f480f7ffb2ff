/*
 * Builds a tree of a period's transfer chains, with a grid of item rows under it. Executar clears
 * everything and reads the period's transfers through the subclass query plus the parameter
 * filters. It then loads the origin objects level by level into FObjetos and lists each object
 * once in cdsObjeto, under the path of its origin chain, while its item rows go to nClientDataSet.
 * The tree manager builds the tree from cdsObjeto through TnListaClientDataSet. ArrumarDescricao
 * then replaces each node's text with a description and attaches the code. DoChange limits
 * nClientDataSet to the selected node's code, and FPodeChange mutes it while loading.
 */
#include "VexaDPConsultaTransferencia_U.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnParametro.h"
#include "TnPowerParam.h"

#include <QSet>

VEXA_REGISTRAR_CLASSE_ABSTRATA(TVexaDPConsultaTransferencia);

namespace NconsultaTransferencia
{

// The separator used both in the tree descriptions and in the grid rows' item text, so the two
// read alike.
const QString SeparadorItem = QStringLiteral(" - ");
// Codes read per object query.
constexpr int CodigosPorConsulta = 500;

// The text of an object in cdsObjeto's Descricao column and in each path segment. ArrumarDescricao
// recovers the code by keeping only the digits of a node's text: code 42 gives "obj42", which
// comes back as 42. This works only while the prefix holds no digits.
QString TextoObjeto(qint64 codigo)
{
    return QStringLiteral("obj") + QString::number(codigo);
}

} // namespace NconsultaTransferencia

// ---- TnListaClientDataSet ------------------------------------------------------------

void TnListaClientDataSet::ChecarObjetoValido(QObject *objeto) const
{
    // Rejects null as well as any object that is not a TnClientDataSet. The message names the
    // class it found, or "nil" for null.
    if (!qobject_cast<TnClientDataSet *>(objeto))
        throw EnErro(QStringLiteral("Item '%1' esperado, mas '%2' encontrado.")
                         .arg(QStringLiteral("TnClientDataSet"),
                              objeto ? QString::fromLatin1(objeto->metaObject()->className()) : QStringLiteral("nil")));
}

TnClientDataSet *TnListaClientDataSet::Lista() const
{
    // Relies on FLista holding a TnClientDataSet, the only type ChecarObjetoValido lets through.
    return static_cast<TnClientDataSet *>(FLista);
}

int TnListaClientDataSet::GetCount() const
{
    // The list has as many entries as the dataset has records, one per listed object.
    return Lista()->RecordCount();
}

void TnListaClientDataSet::Ir(int i)
{
    // Converts the manager's zero-based index to the dataset's one-based record number: index 0
    // goes to record 1.
    Lista()->SetRecNo(i + 1);
}

// Moves the cursor to record i as a side effect and returns that record's object code.
qint64 TnListaClientDataSet::GetOrdemIndexByIndex(int i)
{
    Ir(i);
    return Lista()->FieldByName(QStringLiteral("CodigoObjeto"))->AsLargeInt();
}

// Category holds the path that CarregarObjeto built for the object's origin. It is empty for an
// object listed at the root.
QString TnListaClientDataSet::GetPais(int i)
{
    Ir(i);
    return Lista()->FieldByName(QStringLiteral("Category"))->AsString();
}

// Reads the current record, so a caller must position it first, as GetTextByIndex does through Ir.
QString TnListaClientDataSet::GetText()
{
    return Lista()->FieldByName(QStringLiteral("Descricao"))->AsString();
}

QString TnListaClientDataSet::GetTextByIndex(int i)
{
    Ir(i);
    return GetText();
}

// ---- TVexaDPConsultaTransferencia ---------------------------------------------------------

TVexaDPConsultaTransferencia::TVexaDPConsultaTransferencia(const TVariante &v, QObject *parent)
    : TnDMPowerParamTab(
          {.Caption = v.Caption,
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\30 Consultas\\30 Transferências"),
                      .Caption = v.CaptionAcao,
                      .Ordem = v.Ordem}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa, {.Caption = QStringLiteral("Empresa"),
                                                                         .Requerido = false}),
                          Nparametros::DataInicial(&FParams.pDataInicial),
                          Nparametros::DataFinal(&FParams.pDataFinal),
                          Nparametros::Filiais(&FParams.pCodigoEstab),
                          Nparametros::Selecao(&FParams.pDimensao, {.Alias = v.AliasDimensao,
                                                                    .Caption = v.CaptionDimensao,
                                                                    .Dicionario = v.DicionarioDimensao}),
                          Nparametros::Selecao(&FParams.pCodigoPessoa, {.Alias = QStringLiteral("pCodigoPessoa"),
                                                                        .Caption = QStringLiteral("Fornecedor")})},
           .Resultados = {{.Nome = QStringLiteral("nClientDataSet"), .Colunas = VexaConsultaItens::Colunas()},
                          {.Nome = QStringLiteral("cdsObjeto"),
                           .Colunas = {{.Nome = QStringLiteral("CodigoObjeto"), .Tipo = ftFloat,
                                        .Rotulo = QStringLiteral("Item")},
                                       {.Nome = QStringLiteral("Descricao"), .Tamanho = 30,
                                        .Rotulo = QStringLiteral("Descrição")},
                                       // A path as long as the chain it names.
                                       {.Nome = QStringLiteral("Category"), .Rotulo = QStringLiteral("Caminho")}}}}},
          parent),
      FTreeView(new TnArvoreTreeView(this)), cdsObjeto(qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsObjeto")))),
      FColunaEstab(v.ColunaEstab), FColunaObjeto(v.ColunaObjeto)
{
    // The grid can be sorted by column, but it stays read-only. DoChange puts the code index back
    // before each range.
    SetDBGridOrdenar(true);
    SetDBGridReadOnly(true);
    SetAutoSizeScrollParam(false);
    SetPesquisa(false);
    // The tab holds the tree and, docked below it, the grid of the selected node.
    CaptionGrid = QStringLiteral("Transferência");
    // The grid is tied to the tree, so the tree drives which rows the grid shows.
    ArvoreGrid = FTreeView;
    AlturaGrid = 75;
    // Node selection filters the grid. Node deletion frees the TnObjetoPat that ArrumarDescricao
    // stored in the node's Data.
    FTreeView->OnChange = [this](TnNoArvore *no) { DoChange(no); };
    FTreeView->OnDeletion = [this](TnNoArvore *no) { DoDeletion(no); };
}

TVexaDPConsultaTransferencia::~TVexaDPConsultaTransferencia()
{
    // The nodes' objects go with the tree, before the datasets.
    FTreeView->Clear();
}

// Builds the allocation query for a dimension variant, with columns in the order Ler reads them.
// Column 0 is the dimension code aliased as the object code, column 1 its origin, and column 2 the
// code again. With objeto false it keeps rows with an origin dated within the period. With objeto
// true it wraps the select in a row_number window and leaves a literal %1 at the end for the
// caller's code condition.
QString TVexaDPConsultaTransferencia::SqlAlocacao(const TAlocacao &a, bool objeto)
{
    // Campo and CampoOrig are each used several times, so they are converted once. Every field of
    // TAlocacao must point to Latin-1 text.
    const QString campo = QLatin1String(a.Campo), origem = QLatin1String(a.CampoOrig);
    const QString colunas =
        QStringLiteral("select P.%1 as CODIGOPATRIMONIOOBJCTB, P.%2 as CODIGOPATRIMONIOOBJCTBORI, P.%1, "
                       "P.VALORPATRIMONIO, P.QUANTIDADE, I.PERCENTENCARGO, P.DATALCTOPAT, I.CODIGOESTAB, I.NUMEROITEM, "
                       "I.NUMEROADICAO, D.%3 as DESCR, O.DESCRPATRIMONIO")
            .arg(campo, origem, QLatin1String(a.Descricao));
    const QString tabelas = QStringLiteral(" from %1 P "
                                           "join PATRIMONIOOBJCTB I on I.CODIGOEMPRESA = P.CODIGOEMPRESA "
                                           "and I.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB "
                                           "join PATRIMONIOOBJ O on O.CODIGOEMPRESA = I.CODIGOEMPRESA "
                                           "and O.CODIGOPATRIMONIOOBJ = I.CODIGOPATRIMONIOOBJ "
                                           "join %2 D on D.CODIGOEMPRESA = P.CODIGOEMPRESA and D.%3 = P.%3 "
                                           "where P.CODIGOEMPRESA = :pCodigoEmpresa")
                                .arg(QLatin1String(a.Tabela), QLatin1String(a.TabelaDimensao), campo);
    // Period query: only rows that record where the object came from, dated between the two
    // parameters.
    if (!objeto)
        return colunas + tabelas
             + QStringLiteral(" and P.%1 is not null and P.DATALCTOPAT between :pDataInicial and :pDataFinal").arg(origem);
    // A location or cost centre came from the origin of its latest transfer
    // received up to the final date; one that received none is a root, shown
    // with its latest allocation row.
    return QStringLiteral("select * from (") + colunas
         + QStringLiteral(", row_number() over (partition by P.%1 order by case when P.%2 is null then 1 else 0 end, "
                          "P.DATALCTOPAT desc, P.DATAHORAUSUARIO desc, P.CODIGOPATRIMONIOOBJCTB desc) as ORDEM")
               .arg(campo, origem)
         + tabelas + QStringLiteral(" and P.DATALCTOPAT <= :pDataFinal and %1) X where ORDEM = 1");
}

// Each non-blank inclusion text becomes a FilterInterval on its column, and the filters are joined
// by CRLF. The result is appended straight after the period query's where clause. The object
// query, by contrast, builds its condition with SemConector.
QString TVexaDPConsultaTransferencia::GetFiltroParams() const
{
    QStringList filtros;
    // The branch column comes from the variant, the supplier column is fixed, and the dimension
    // column is "P." plus the subclass's code column.
    for (const auto &[texto, coluna] : {std::pair{&FParams.pCodigoEstab, FColunaEstab},
                                        std::pair{&FParams.pCodigoPessoa, QStringLiteral("P.CODIGOPESSOA")},
                                        std::pair{&FParams.pDimensao, QString(QStringLiteral("P.") + GetNomeCampoCodigo())}})
        if (!texto->trimmed().isEmpty())
            filtros << Nutilinclusao::FilterInterval(coluna, texto->trimmed());
    return filtros.join(QStringLiteral("\r\n"));
}

// Maps each result row by position: 0 is the object code, 1 the origin, 2 the dimension code kept
// as text, 3 to 9 the item's figures, 10 and 11 the two descriptions. A query whose column order
// differs fills the wrong fields.
std::vector<TVexaDPConsultaTransferencia::TLinha> TVexaDPConsultaTransferencia::Ler(const QString &sql,
                                                                                   const QVariantMap &valores) const
{
    std::vector<TLinha> linhas;
    for (TLeitorSQL r(sql, valores); r.Proxima();) {
        TLinha l;
        VexaConsultaItens::TLinhaItem &i = l.Item;
        i.Codigo = r.Inteiro(0);
        // Origem is read even when null; TemOrigem alone tells whether it means anything.
        l.TemOrigem = !r.Nulo(1);
        l.Origem = r.Inteiro(1);
        i.Dimensao = QString::number(r.Inteiro(2));
        i.ValorPatrimonio = r.Real(3);
        i.Quantidade = r.Inteiro(4);
        i.PercentEncargo = r.Real(5);
        i.DataLctoPat = r.Data(6);
        i.CodigoEstab = int(r.Inteiro(7));
        i.NumeroItem = r.Inteiro(8);
        i.NumeroAdicao = r.Inteiro(9);
        i.DescrDimensao = r.Texto(10);
        i.DescrPatrimonio = r.Texto(11);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

std::vector<TVexaDPConsultaTransferencia::TLinha> TVexaDPConsultaTransferencia::CarregarTransferencias() const
{
    // Only the three named parameters are bound. The filters carry their values as text inside the
    // SQL.
    return Ler(GetSqlTransferencia() + GetFiltroParams(),
               {{QStringLiteral("pCodigoEmpresa"), FParams.pCodigoEmpresa},
                {QStringLiteral("pDataInicial"), FParams.pDataInicial},
                {QStringLiteral("pDataFinal"), FParams.pDataFinal}});
}

// Breadth-first fetch of origins. pedidos stops a code from being queued twice in one run, and an
// entry in FObjetos stops it from being queried again. Chains that loop back on themselves
// therefore end.
void TVexaDPConsultaTransferencia::CarregarOrigens(const std::vector<TLinha> &linhas)
{
    QList<qint64> pendentes;
    QSet<qint64> pedidos;
    const auto pedir = [&](const TLinha &l) {
        if (l.TemOrigem && !FObjetos.contains(l.Origem) && !pedidos.contains(l.Origem)) {
            pedidos.insert(l.Origem);
            pendentes << l.Origem;
        }
    };
    for (const TLinha &l : linhas)
        pedir(l);
    // Level by level: the origins, then the origins of those, each code once.
    while (!pendentes.isEmpty()) {
        // Takes the current level and leaves pendentes empty, so the pedir calls below fill the
        // next level.
        const QList<qint64> nivel = std::exchange(pendentes, {});
        // Reads at most 500 codes per query: 1200 queued origins give three queries, of 500, 500
        // and 200 codes.
        for (qsizetype inicio = 0; inicio < nivel.size(); inicio += NconsultaTransferencia::CodigosPorConsulta) {
            QStringList codigos;
            for (qint64 c : nivel.mid(inicio, NconsultaTransferencia::CodigosPorConsulta)) {
                codigos << QString::number(c);
                // Creates an empty entry for every requested code before the query. A code that
                // returns no row stays marked as read with no row and is never asked for again.
                FObjetos[c];
            }
            const QString condicao =
                Nutilinclusao::FilterInterval(FColunaObjeto, codigos.join(QLatin1Char(';')), Nutilinclusao::SemConector);
            for (TLinha &l : Ler(GetSqlCarregarObjeto().arg(condicao),
                                 {{QStringLiteral("pCodigoEmpresa"), FParams.pCodigoEmpresa},
                                  {QStringLiteral("pDataFinal"), FParams.pDataFinal}})) {
                std::vector<TLinha> &doObjeto = FObjetos[l.Item.Codigo];
                // Keeps only the first row per code. That row's own origin is queued for the next
                // level.
                if (doObjeto.empty()) {
                    pedir(l);
                    doObjeto.push_back(std::move(l));
                }
            }
        }
    }
}

// Lists one object. Its path and grid description are remembered by code, and a row is appended to
// cdsObjeto by field position. The positions follow the column order declared in the constructor:
// code, text, path. The item's rows go to nClientDataSet.
void TVexaDPConsultaTransferencia::Adicionar(const TLinha &l, const QString &caminho)
{
    const qint64 codigo = l.Item.Codigo;
    FCaminhos.insert(codigo, caminho);
    FDescricoes.insert(codigo, VexaConsultaItens::ItemAdicDescr(l.Item, NconsultaTransferencia::SeparadorItem));
    cdsObjeto->Append();
    cdsObjeto->Fields(0)->SetValue(double(codigo));
    cdsObjeto->Fields(1)->SetValue(NconsultaTransferencia::TextoObjeto(codigo));
    cdsObjeto->Fields(2)->SetValue(caminho);
    cdsObjeto->Post();
    VexaConsultaItens::Adicionar(nClientDataSet, FParams.pCodigoEmpresa, l.Item, NconsultaTransferencia::SeparadorItem, FApelidos);
}

// Lists every unlisted object on the chain above codigo and returns the path ending in codigo's
// own segment. This is the path a row whose origin is codigo goes under.
QString TVexaDPConsultaTransferencia::CarregarObjeto(qint64 codigo)
{
    // Up the chain of origins until one with no origin, one already listed or
    // one on this chain (locations and cost centres may go back and forth)...
    std::vector<const TLinha *> cadeia;
    QSet<qint64> naCadeia;
    for (qint64 c = codigo;;) {
        const auto objeto = FObjetos.constFind(c);
        // A code with no row read ends the walk there. If codigo itself has none, the chain is
        // empty and the result is an empty path, which means the root.
        if (objeto == FObjetos.cend() || objeto->empty())
            break;
        const TLinha &l = objeto->front();
        cadeia.push_back(&l);
        naCadeia.insert(c);
        // A code already on this chain ends the walk, so a location moved A→B→A lists A once, at
        // the top.
        if (!l.TemOrigem || FCaminhos.contains(l.Origem) || naCadeia.contains(l.Origem))
            break;
        c = l.Origem;
    }
    // ...then down again, each object listed under the path of the one before.
    QString caminho;
    // Example chain 3←2←1, where 1 has no origin. Going down, 1 is listed with an empty path, then
    // 2 under "1", then 3 under "1" plus the separator plus "2". The function returns that path
    // extended by 3's segment.
    for (auto it = cadeia.rbegin(); it != cadeia.rend(); ++it) {
        const TLinha &l = **it;
        const auto listado = FCaminhos.constFind(l.Item.Codigo);
        // An object listed earlier keeps its existing place. Its stored path becomes the base for
        // the objects below it.
        if (listado != FCaminhos.cend())
            caminho = *listado;
        else
            Adicionar(l, caminho);
        caminho = (caminho.isEmpty() ? QString() : caminho + TnGerenteArvore::Separador)
                + TnGerenteArvore::Segmento(l.Item.Codigo, NconsultaTransferencia::TextoObjeto(l.Item.Codigo));
    }
    return caminho;
}

// Origins must be loaded first so that CarregarObjeto finds the whole chain in FObjetos.
void TVexaDPConsultaTransferencia::GerarLista(const std::vector<TLinha> &linhas)
{
    CarregarOrigens(linhas);
    for (const TLinha &l : linhas) {
        // A row without an origin goes at the root. Otherwise it goes under the path ending in its
        // origin.
        const QString caminho = l.TemOrigem ? CarregarObjeto(l.Origem) : QString();
        // The first listing of a code wins, whether it came through a chain or from an earlier row
        // of the period.
        if (!FCaminhos.contains(l.Item.Codigo))
            Adicionar(l, caminho);
    }
}

void TVexaDPConsultaTransferencia::GerarArvore()
{
    // The manager is given the list adaptor, reads cdsObjeto through it and fills FTreeView.
    TnGerenteArvore gerente(std::make_unique<TnListaClientDataSet>());
    gerente.SetLista(cdsObjeto);
    gerente.SetArvore(FTreeView);
    gerente.Gerar();
}

// Replaces each node's text with its description and attaches the object's code to the node.
void TVexaDPConsultaTransferencia::ArrumarDescricao()
{
    FTreeView->BeginUpdate();
    for (int i = 0; i < FTreeView->Count(); ++i) {
        TnNoArvore *no = FTreeView->Item(i);
        QString digitos;
        // Relies on the node text still holding the code as its only digits, as TextoObjeto wrote
        // it.
        for (const QChar c : std::as_const(no->Text))
            if (c.isDigit())
                digitos += c;
        bool ok = false;
        const qint64 codigo = digitos.toLongLong(&ok);
        // A node whose digits do not parse, or whose code has no description, keeps its text and
        // gets no Data, so DoChange shows code 0 for it.
        const auto descricao = FDescricoes.constFind(ok ? codigo : 0);
        if (descricao == FDescricoes.cend())
            continue;
        FTreeView->SetText(no, *descricao);
        // The object's parent is FTreeView, which owns it. DoDeletion deletes it earlier when its
        // node goes.
        auto *objeto = new TnObjetoPat(FTreeView);
        objeto->FCodigoObjeto = double(codigo);
        no->Data = objeto;
    }
    FTreeView->EndUpdate();
}

void TVexaDPConsultaTransferencia::LimparDados()
{
    // The range that DoChange set is cancelled before nClientDataSet is emptied.
    cdsObjeto->EmptyDataSet();
    nClientDataSet->CancelRange();
    nClientDataSet->EmptyDataSet();
    // Clearing the tree raises OnDeletion for each node, which frees the objects attached to the
    // nodes.
    FTreeView->Clear();
    FObjetos.clear();
    FCaminhos.clear();
    FDescricoes.clear();
    FApelidos.clear();
}

void TVexaDPConsultaTransferencia::Executar()
{
    TnDMPowerParamTab::Executar();
    // Loading appends rows and rebuilds the tree, and each of these could fire DoChange.
    // FPodeChange mutes it until the tree is complete.
    FPodeChange = false;
    nClientDataSet->DisableControls();
    // The guard turns grid controls and FPodeChange back on at every exit: normal end, empty
    // result or exception.
    struct TFim {
        TVexaDPConsultaTransferencia *P;
        ~TFim()
        {
            P->nClientDataSet->EnableControls();
            P->FPodeChange = true;
        }
    } fim{this};
    LimparDados();
    // Rows go in as read; the orders apply once they are all in.
    cdsObjeto->SetIndexFieldNames(QString());
    nClientDataSet->SetIndexFieldNames(QString());
    const std::vector<TLinha> linhas = CarregarTransferencias();
    // With no transfers the user is told so, and the tab stays emptied.
    if (linhas.empty()) {
        Ndialogs::nShowMessageConclusion(QStringLiteral("Não existem transferências no período selecionado."));
        return;
    }
    GerarLista(linhas);
    // The orders are set only after all rows are in. DoChange's range on nClientDataSet needs the
    // code index.
    cdsObjeto->SetIndexFieldNames(QStringLiteral("CodigoObjeto"));
    nClientDataSet->SetIndexFieldNames(QStringLiteral("CodigoPatrimonioObjCtb"));
    GerarArvore();
    ArrumarDescricao();
    // FObjetos is only needed while building the tree. FCaminhos and FDescricoes stay until the
    // next run.
    FObjetos.clear();
    // FPodeChange is set here because the guard only restores it on leaving the method. Without
    // it, the DoChange below would return at once.
    FPodeChange = true;
    DoChange(FTreeView->GetFirstNode());
}

// Limits the grid to the rows of the selected node's object code. For a node carrying 42, only
// rows whose CodigoPatrimonioObjCtb is 42 show.
void TVexaDPConsultaTransferencia::DoChange(TnNoArvore *no)
{
    if (!FPodeChange)
        return;
    const auto *objeto = no ? qobject_cast<TnObjetoPat *>(no->Data) : nullptr;
    // No node, or a node without a TnObjetoPat, gives code 0.
    const double codigo = objeto ? objeto->FCodigoObjeto : 0;
    // Controls are off while the index and range change, so the grid redraws once.
    nClientDataSet->DisableControls();
    // The range needs the code's order back, whatever column the user sorted by.
    nClientDataSet->SetIndexFieldNames(QStringLiteral("CodigoPatrimonioObjCtb"));
    nClientDataSet->SetRange({codigo}, {codigo});
    nClientDataSet->EnableControls();
}

// Frees the node's object and clears the pointer, so the node cannot be used to delete it a second
// time.
void TVexaDPConsultaTransferencia::DoDeletion(TnNoArvore *no)
{
    delete no->Data;
    // Deleting a QObject removes it from its parent's children, so the tree does not delete it
    // again.
    no->Data = nullptr;
}
