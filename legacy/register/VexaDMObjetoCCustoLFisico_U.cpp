/*
 * Shared data module for an item's allocations to cost centres or physical locations. The
 * constructor hooks remainder suggestions onto the quantity and value fields and keeps the
 * dimension's field description in FDimensao. Before each edit or insert it clones the stored rows
 * into FCDS. CalcularValores sums the rows with the current row's company, item and date, caching
 * the result under FChaveValores, which refilters, posts and deletes clear. ValidarDado keeps
 * those sums within the item's quantity and value. When the module is opened from the item's form,
 * a post closes the form once the totals match, and onCloseQueryEvent asks for confirmation when
 * they do not.
 */
#include "VexaDMObjetoCCustoLFisico_U.h"

#include "EnField.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "TVexaDMControleApuracao.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMControleUsuario.h"
#include "TnField.h"
#include "VexasfuncoesItens.h"

#include <cmath>

#include <algorithm>

namespace {

// Rounds to two places and then to whole cents, so values equal to the cent compare equal even if
// their doubles differ; for example, 0.1 + 0.2 and 0.3 both give 30.
qint64 Centavos(double valor)
{
    return std::llround(Nutil::RoundValor(valor, 2) * 100);
}

} // namespace

// Quantity and value accept -1 as their minimum. The user code and time are hidden and never
// imported because ConfigurarAutoValor fills them, and the origin column is imported only when
// origemImportada is true.
QList<TnCampoTabela> TVexaDMObjetoCCustoLFisico::Campos(const QString &origem, bool origemImportada)
{
    return {{.Campo = QStringLiteral("DATALCTOPAT"),
             .Rotulo = QStringLiteral("Data de Aquisição"),
             .Dica = QStringLiteral("Informe a data de aquisição do item.")},
            {.Campo = QStringLiteral("CODIGOPESSOA"),
             .Rotulo = QStringLiteral("Fornecedor"),
             .Dica = QStringLiteral("Informe o código do fornecedor.")},
            {.Campo = QStringLiteral("NUMERONF"),
             .Rotulo = QStringLiteral("Número da NF"),
             .Dica = QStringLiteral("Informe o número da NF que deu origem ao item que está sendo cadastrado.")},
            {.Campo = QStringLiteral("QUANTIDADE"),
             .Rotulo = QStringLiteral("Quantidade"),
             .Dica = QStringLiteral("Informe a quantidade de itens."),
             .Minimo = -1,
             .Maximo = 999999999,
             .MensagemFaixa = QStringLiteral("Quantidade inválida!")},
            {.Campo = QStringLiteral("VALORPATRIMONIO"),
             .Rotulo = QStringLiteral("Valor do Item"),
             .Dica = QStringLiteral("Informe o valor do item"),
             .FormatoExibicao = QStringLiteral("#,##0.00"),
             .Minimo = -1,
             .Maximo = 99999999999999.0,
             .MensagemFaixa = QStringLiteral("Valor inválido!")},
            {.Campo = QStringLiteral("CODIGOUSUARIO"), .Visivel = false, .NaoImportar = true},
            {.Campo = QStringLiteral("DATAHORAUSUARIO"), .Visivel = false, .NaoImportar = true},
            {.Campo = origem, .Visivel = false, .NaoImportar = !origemImportada}};
}

// The dimension column goes into the columns and the order. For CODIGOCENTROCUSTO, the columns
// become
// CODIGOEMPRESA;CODIGOPATRIMONIOOBJCTB;CODIGOCENTROCUSTO;DATALCTOPAT;QUANTIDADE;VALORPATRIMONIO.
// The single menu action uses the caller's caption and order.
TnDeclaracaoTabela TVexaDMObjetoCCustoLFisico::DeclaracaoConsulta(const QString &tabela, const QString &dimensao,
                                                                  const QString &caption, const QString &parceiro,
                                                                  int ordem)
{
    return {.Tabela = tabela,
            .Caption = caption,
            .OrdemCaption = caption,
            .TipoObjeto = 2,
            .TipoForm = ntfConGrid,
            .Selecao = QStringLiteral("CodigoEmpresa"),
            .Parceiro = parceiro,
            .Pacote = QStringLiteral("Pb"),
            .Colunas = QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJCTB;%1;DATALCTOPAT;QUANTIDADE;VALORPATRIMONIO")
                           .arg(dimensao),
            .Ordem = QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJCTB;%1;DATALCTOPAT").arg(dimensao),
            .PodeAlterarChave = false,
            .Acoes = {{.Categoria = QStringLiteral("Antigo Patrimonial\\02 Movimentos\\01 Item\\00 Consultas"),
                       .Caption = caption,
                       .Ordem = ordem,
                       .Menu = false,
                       .Direito = false}},
            .Campos = {{.Campo = QStringLiteral("DATALCTOPAT"), .Rotulo = QStringLiteral("Data de Aquisição")},
                       {.Campo = QStringLiteral("QUANTIDADE"), .Rotulo = QStringLiteral("Quantidade")},
                       {.Campo = QStringLiteral("VALORPATRIMONIO"),
                        .Rotulo = QStringLiteral("Valor do Item"),
                        .FormatoExibicao = QStringLiteral("#,##0.00")}}};
}

// The lambda edits the by-value declaration before the base class receives it. The hooks capture
// this and run only when a field is entered, after construction has finished.
TVexaDMObjetoCCustoLFisico::TVexaDMObjetoCCustoLFisico(TnDeclaracaoTabela declaracao, TDimensao dimensao,
                                                       QObject *parent)
    : TVexaDMObjetoCabecalho(
          [&] {
              // The suggestions on entering the quantity and the value.
              for (TnCampoTabela &c : declaracao.Campos) {
                  // Matched by the exact upper-case field name; any other field gets no hook.
                  if (c.Campo == QLatin1String("QUANTIDADE"))
                      c.AoEntrar = [this](TnField *f) { DoQuantidadeEnter(f); };
                  else if (c.Campo == QLatin1String("VALORPATRIMONIO"))
                      c.AoEntrar = [this](TnField *f) { DoValorPatrimonioEnter(f); };
              }
              return declaracao;
          }(),
          parent),
      FDimensao(std::move(dimensao))
{
}

TVexaDMObjetoCCustoLFisico::~TVexaDMObjetoCCustoLFisico() = default;

// The clone is rebuilt before each edit or insert so the sums see the rows as stored at that
// moment, without the pending change.
void TVexaDMObjetoCCustoLFisico::DataModuleCreate()
{
    TVexaDMObjetoCabecalho::DataModuleCreate();
    FChaveValores.clear();
    FCloseAutomatico = false;
    // The second cursor holds the stored rows: taken before every edit and insert.
    nClientDataSet()->BeforeEdit = [this](TnClientDataSet *) { CriarFCDS(); };
    nClientDataSet()->BeforeInsert = [this](TnClientDataSet *) { CriarFCDS(); };
}

// Filtered here only when opened from the menu; from the item's form, the caller sets the company
// and item and then calls FiltrarDados itself.
void TVexaDMObjetoCCustoLFisico::DepoisConfigurar(QObject *form)
{
    TVexaDMObjetoCabecalho::DepoisConfigurar(form);
    if (AcessoMenu())
        FiltrarDados();
}

// The cached totals belong to the old key and rows, so they are dropped.
void TVexaDMObjetoCCustoLFisico::LimparChaveConfig()
{
    TVexaDMObjetoCabecalho::LimparChaveConfig();
    FChaveValores.clear();
}

void TVexaDMObjetoCCustoLFisico::FiltrarDados()
{
    TVexaDMObjetoCabecalho::FiltrarDados();
    FChaveValores.clear();
}

// ---- Totals ---------------------------------------------------------------------------------------------------

void TVexaDMObjetoCCustoLFisico::CriarFCDS()
{
    // Each call replaces the previous clone. The index on company, item and date is what lets
    // SetRange take those three values.
    FCDS = std::make_unique<TnClientDataSet>();
    FCDS->CloneCursor(nClientDataSet(), true);
    FCDS->SetIndexFieldNames(QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJCTB;DATALCTOPAT"));
}

// Leaves the last totals unchanged when there is no clone, when the key is unchanged, or when the
// company or item is 0 or the date is invalid. Otherwise it sums every stored row with the same
// company, item and date, so the totals are per date.
void TVexaDMObjetoCCustoLFisico::CalcularValores()
{
    if (!FCDS)
        return;
    TnClientDataSet *ds = nClientDataSet();
    const qint64 empresa = ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->AsInteger();
    const qint64 item = ds->FieldByName(QStringLiteral("CODIGOPATRIMONIOOBJCTB"))->AsLargeInt();
    const QDate data = ds->FieldByName(QStringLiteral("DATALCTOPAT"))->AsDate();
    const QString chave = QStringLiteral("%1;%2;%3")
                              .arg(empresa)
                              .arg(Nutil::FloatToStr(double(item)))
                              .arg(data.toString(QStringLiteral("dd/MM/yyyy")));
    if (chave == FChaveValores || empresa == 0 || item == 0 || !data.isValid())
        return;
    FQuantidadeLanc = 0;
    FValorPatLanc = 0;
    // The same values as start and end select exactly that key. CancelRange afterwards leaves the
    // clone unrestricted for the next call.
    FCDS->SetRange({empresa, item, data}, {empresa, item, data});
    for (FCDS->First(); !FCDS->Eof(); FCDS->Next()) {
        FValorPatLanc += FCDS->FieldByName(QStringLiteral("VALORPATRIMONIO"))->AsFloat();
        FQuantidadeLanc += int(FCDS->FieldByName(QStringLiteral("QUANTIDADE"))->AsInteger());
    }
    FCDS->CancelRange();
    FChaveValores = chave;
}

// Clearing the key forces a recount. With novaCopia the clone is first retaken, so rows posted
// since the last edit are included.
void TVexaDMObjetoCCustoLFisico::AtualizarValores(bool novaCopia)
{
    FChaveValores.clear();
    FQuantidadeLanc = 0;
    FValorPatLanc = 0;
    if (novaCopia)
        CriarFCDS();
    CalcularValores();
}

int TVexaDMObjetoCCustoLFisico::GetQuantidadeLanc()
{
    CalcularValores();
    return FQuantidadeLanc;
}

double TVexaDMObjetoCCustoLFisico::GetValorPatLanc()
{
    CalcularValores();
    return FValorPatLanc;
}

void TVexaDMObjetoCCustoLFisico::SeguirItemDaLinha()
{
    TnClientDataSet *ds = nClientDataSet();
    SetCodigoEmpresa(int(ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->AsInteger()));
    SetCodigoPatrimonioObjCtb(ds->FieldByName(QStringLiteral("CODIGOPATRIMONIOOBJCTB"))->AsLargeInt());
}

// Suggests what is left of the item, only when IsSugerir allows. For example, with an item
// quantity of 10 and 6 already allocated, it suggests 4; it never suggests less than 0.
void TVexaDMObjetoCCustoLFisico::DoQuantidadeEnter(TnField *campo)
{
    if (!IsSugerir(campo))
        return;
    SeguirItemDaLinha();
    campo->SetAsInteger(std::max(0, QuantidadeItem() - GetQuantidadeLanc()));
    SelecionarConteudo(campo);
}

// Suggests the value left over, rounded to cents. For example, 9300 minus 5000 allocated gives
// 4300; it never suggests less than 0.
void TVexaDMObjetoCCustoLFisico::DoValorPatrimonioEnter(TnField *campo)
{
    if (!IsSugerir(campo))
        return;
    SeguirItemDaLinha();
    campo->SetAsFloat(std::max(0.0, Nutil::RoundValor(ValorItem() - GetValorPatLanc(), 2)));
    SelecionarConteudo(campo);
}

// ---- Saving and deleting ----------------------------------------------------------------------------------------

void TVexaDMObjetoCCustoLFisico::ValidarDado()
{
    // Outside import, it checks the user's right, checks that the date is not before the item's
    // registration date and that the date's period has no apuração yet, and then checks the
    // totals.
    TVexaDMObjetoCabecalho::ValidarDado();
    TnClientDataSet *ds = nClientDataSet();
    if (!FImportacao) {
        ControleUsuario().ValidarAcaoUsuarioPat(*ds, QStringLiteral("DataLctoPat"));
        TnField *data = ds->FieldByName(QStringLiteral("DATALCTOPAT"));
        TnField *item = ds->FieldByName(QStringLiteral("CODIGOPATRIMONIOOBJCTB"));
        if (!Vexasfuncoes_u::VerificarDataObjeto(int(ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->AsInteger()),
                                                 item->AsLargeInt(), data->AsDate()))
            throw EnField(data->FieldName(),
                          QStringLiteral("A ") + data->DisplayLabel()
                              + QStringLiteral(" não pode ser anterior à data de cadastro do item."),
                          data);
        if (!ControleApuracao().ValidarDataApuracao(*ds, QStringLiteral("DataLctoPat"), true))
            throw EnField(data->FieldName(),
                          QStringLiteral("Já foi efetuada a apuração no período da data informada. Exclua a apuração "
                                         "para poder cadastrar esta data."),
                          data);
        // What the row adds: all of it when new, the increase over the stored
        // values when edited.
        TnField *quantidade = ds->FieldByName(QStringLiteral("QUANTIDADE"));
        TnField *valor = ds->FieldByName(QStringLiteral("VALORPATRIMONIO"));
        // The clone holds the stored rows, so on insert it lacks the new row and the whole row is
        // added. On edit it already holds the old values, so only the increase counts. For
        // example, with an item of 10, rows totalling 8 (including the edited 3), and the 3 raised
        // to 5: 8 + 2 = 10 passes, while raising it to 6 gives 11 and is refused. A decrease adds
        // 0 and never fails.
        double maisQuantidade = quantidade->AsFloat(), maisValor = valor->AsFloat();
        if (ds->State() != dsInsert) {
            maisQuantidade = std::max(0.0, quantidade->AsFloat() - quantidade->OldValue().toDouble());
            maisValor = std::max(0.0, valor->AsFloat() - valor->OldValue().toDouble());
        }
        SeguirItemDaLinha();
        if (double(GetQuantidadeLanc()) + maisQuantidade > double(QuantidadeItem()))
            throw EnField(quantidade->FieldName(),
                          QStringLiteral("A quantidade não pode ser maior do que a quantidade do item selecionado."),
                          quantidade);
        // Both sides are rounded to cents, so a difference below a cent is not refused.
        if (Nutil::RoundValor(GetValorPatLanc() + maisValor, 2) > Nutil::RoundValor(ValorItem(), 2))
            throw EnField(valor->FieldName(),
                          QStringLiteral("O valor do item não pode ser maior do que o valor do item selecionado."),
                          valor);
    }
    // Also in import mode: only analytic cost centres and locations.
    TnField *dimensao = ds->FieldByName(FDimensao.Campo);
    // The type is looked up through the dimension field's lookup. A code with no type, or a type
    // that reads 1 after trimming, is refused with the dimension's own message.
    const QVariant tipo = EdFindValueDataSetLookup(dimensao->FieldName(), FDimensao.CampoTipo);
    if (tipo.isNull() || tipo.toString().trimmed() == QLatin1String("1"))
        throw EnField(dimensao->FieldName(), FDimensao.MensagemAnalitico, dimensao);
}

// Import deletes skip every check. A row still being inserted skips the user check but not the
// apuração check.
void TVexaDMObjetoCCustoLFisico::nClientDataSetBeforeDelete(TnClientDataSet *ds)
{
    TVexaDMObjetoCabecalho::nClientDataSetBeforeDelete(ds);
    if (FImportacao)
        return;
    if (ds->State() != dsInsert)
        ControleUsuario().ValidarAcaoUsuarioPat(*ds, QStringLiteral("DataLctoPat"));
    if (!ControleApuracao().ValidarDataApuracao(*ds, QStringLiteral("DataLctoPat"), true)) {
        TnField *data = ds->FieldByName(QStringLiteral("DATALCTOPAT"));
        throw EnField(data->FieldName(),
                      QStringLiteral("Já foi efetuada a apuração no período da data informada. Exclua a apuração para "
                                     "poder excluir este registro."),
                      data);
    }
}

// Stamps the user code and time on inserts, and on edits only when something changed.
void TVexaDMObjetoCCustoLFisico::ConfigurarAutoValor()
{
    TVexaDMObjetoCabecalho::ConfigurarAutoValor();
    TnClientDataSet *ds = nClientDataSet();
    if (ds->State() != dsInsert && !HouveAlteracoes())
        return;
    ds->FieldByName(QStringLiteral("CODIGOUSUARIO"))->SetAsInteger(nDMConexao().CodigoUsuario());
    ds->FieldByName(QStringLiteral("DATAHORAUSUARIO"))->SetValue(Nutil::Now());
}

// When the module was opened from the item's form and that form exists, each post checks whether
// the totals now allow the form to close.
void TVexaDMObjetoCCustoLFisico::nClientDataSetAfterPost(TnClientDataSet *ds)
{
    TVexaDMObjetoCabecalho::nClientDataSetAfterPost(ds);
    FChaveValores.clear();
    if (!AcessoMenu() && TemForm())
        VerificarCloseForm();
}

void TVexaDMObjetoCCustoLFisico::nClientDataSetAfterDelete(TnClientDataSet *ds)
{
    TVexaDMObjetoCabecalho::nClientDataSetAfterDelete(ds);
    FChaveValores.clear();
}

// ---- Closing the item's form ------------------------------------------------------------------------------------

bool TVexaDMObjetoCCustoLFisico::VerificarValores()
{
    AtualizarValores(true);
    // In cents, as the save check compares.
    return FQuantidadeLanc == QuantidadeItem() && Centavos(FValorPatLanc) == Centavos(ValorItem());
}

// A pending edit or insert is cancelled first, so the fresh clone in VerificarValores holds only
// stored rows. Setting FCloseAutomatico before closing stops onCloseQueryEvent from asking.
void TVexaDMObjetoCCustoLFisico::VerificarCloseForm()
{
    TnClientDataSet *ds = nClientDataSet();
    if (ds->State() == dsEdit || ds->State() == dsInsert)
        ds->Cancel();
    if (!VerificarValores())
        return;
    FCloseAutomatico = true;
    if (FecharForm)
        FecharForm();
}

// A module opened from the menu always closes. Otherwise, when the data set is open and the totals
// differ, closing needs the first button, Sim. The automatic flag is reset for the next close
// either way.
bool TVexaDMObjetoCCustoLFisico::onCloseQueryEvent()
{
    if (AcessoMenu())
        return true;
    bool pode = true;
    if (!FCloseAutomatico && nClientDataSet()->Active() && !VerificarValores())
        pode = Ndialogs::nMessageDlg(QStringLiteral("Os valores totais lançados (Quantidade e/ou Valor Item) diferem dos "
                                                    "valores do item. Confirma estes dados?"),
                                     TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
               == 0;
    FCloseAutomatico = false;
    return pode;
}
