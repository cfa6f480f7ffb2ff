/*
 * Lists a company's item merges for a period. CarregarAglutinacao fills the master with one row
 * per item a merge produced. CarregarAglutinados then appends each source item into the nested
 * detail, under its merged item's row. Both loads read the same item columns through Ler and share
 * the optional branch, account and supplier conditions from GetFiltroParams. The detail lives in
 * the master's hidden nested field, so the master must be filled first: the source loop positions
 * the master with FindKey before each append. Executar empties both datasets and freezes their
 * controls, and a scope guard restores the controls.
 */
#include "VexaDPConsultaAglutinado_U.h"

#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnDeclaracaoProcesso.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "VexaConsultaItens.h"

#include <QKeyCombination>

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaAglutinado);

namespace NconsultaAglutinado
{

const QString Separador = QStringLiteral(" / ");

// The item columns both statements select, in this order, after their own.
const QString ColunasItem = QStringLiteral(
    "O.CODIGOESTAB, O.CONTACTB, O.NUMEROITEM, O.NUMEROADICAO, O.DATALCTOPAT, O.QUANTIDADE, O.VALORPATRIMONIO, "
    "O.PERCENTENCARGO, PE.DESCRCONTA, P.DESCRPATRIMONIO");
// The leading and trailing spaces let these joins sit between each statement's from clause and its
// where.
const QString JuncoesItem = QStringLiteral(
    " join PLANOESPEC PE on O.CODIGOEMPRESA = PE.CODIGOEMPRESA and O.CONTACTB = PE.CONTACTB "
    "join PATRIMONIOOBJ P on O.CODIGOEMPRESA = P.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJ = P.CODIGOPATRIMONIOOBJ ");

// The rows of a statement whose first column is the item and second the
// merged item (or the source), then the columns above: (second, item).
std::vector<std::pair<qint64, VexaConsultaItens::TLinhaItem>> Ler(const QString &sql, qint64 empresa,
                                                                  const QDate &inicio, const QDate &fim)
{
    // Column 0 is the row's item and column 1 the code it is paired with; from column 2 on, the
    // columns follow ColunasItem's order, so a column added there needs a matching index here.
    std::vector<std::pair<qint64, VexaConsultaItens::TLinhaItem>> linhas;
    for (TLeitorSQL r(sql, {empresa, inicio, fim}); r.Proxima();) {
        VexaConsultaItens::TLinhaItem l;
        l.Codigo = r.Inteiro(0);
        // Index of the first ColunasItem column.
        const int i = 2;
        l.CodigoEstab = int(r.Inteiro(i));
        // The account number goes into Dimensao as text, and its description into DescrDimensao.
        l.Dimensao = QString::number(r.Inteiro(i + 1));
        l.NumeroItem = r.Inteiro(i + 2);
        l.NumeroAdicao = r.Inteiro(i + 3);
        l.DataLctoPat = r.Data(i + 4);
        l.Quantidade = r.Inteiro(i + 5);
        l.ValorPatrimonio = r.Real(i + 6);
        l.PercentEncargo = r.Real(i + 7);
        l.DescrDimensao = r.Texto(i + 8);
        l.DescrPatrimonio = r.Texto(i + 9);
        // The pair holds the paired code first and the item's row second.
        linhas.emplace_back(r.Inteiro(1), std::move(l));
    }
    return linhas;
}

} // namespace NconsultaAglutinado

TVexaDPConsultaAglutinado::TVexaDPConsultaAglutinado(QObject *parent)
    : TnDMPowerParamTab(
          {.Caption = QStringLiteral("Consulta dos Itens Aglutinados"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\30 Consultas"),
                      .Caption = QStringLiteral("Aglutinados"),
                      .Ordem = 40,
                      .Atalho = QKeyCombination(Qt::SHIFT | Qt::CTRL, Qt::Key_F8).toCombined()}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa, {.Caption = QStringLiteral("Empresa"),
                                                                         .Requerido = false}),
                          Nparametros::DataInicial(&FParams.pDataInicial),
                          Nparametros::DataFinal(&FParams.pDataFinal),
                          Nparametros::Filiais(&FParams.pCodigoEstab),
                          Nparametros::Selecao(&FParams.pContaCtb, {.Alias = QStringLiteral("pContaCtb"),
                                                                    .Caption = QStringLiteral("Conta Contábil"),
                                                                    .Dicionario = QStringLiteral("CONTACTB"),
                                                                    .CampoLookup = QStringLiteral("ContaCtb")}),
                          Nparametros::Selecao(&FParams.pCodigoPessoa, {.Alias = QStringLiteral("pCodigoPessoa"),
                                                                        .Caption = QStringLiteral("Fornecedor")})}},
          parent),
      cdsDetalhe(new TnClientDataSet(this))
{
    // The master's rows hold their sources in the hidden nested field.
    VexaConsultaItens::AdicionarCampos(nClientDataSet);
    // Each master row's nested rows are stored in this hidden dataset field.
    nClientDataSet->DefinirColunas({{.Nome = QStringLiteral("Aglutinado"), .Tipo = ftDataSet, .Visivel = false}});
    cdsDetalhe->setObjectName(QStringLiteral("cdsDetalhe"));
    VexaConsultaItens::AdicionarCampos(cdsDetalhe);
    // The detail is bound to the nested field before either dataset is created.
    cdsDetalhe->SetDataSetField(nClientDataSet->FieldByName(QStringLiteral("Aglutinado")));
    nClientDataSet->SetLogChanges(false);
    nClientDataSet->CreateDataSet();
    // Both datasets are indexed by the item code; the FindKey calls of both loads search the
    // master through this index.
    nClientDataSet->SetIndexFieldNames(QStringLiteral("CodigoPatrimonioObjCtb"));
    cdsDetalhe->SetLogChanges(false);
    cdsDetalhe->CreateDataSet();
    cdsDetalhe->SetIndexFieldNames(QStringLiteral("CodigoPatrimonioObjCtb"));
    AddObjeto(QStringLiteral("cdsDetalhe"), cdsDetalhe);

    CaptionGrid = QStringLiteral("Aglutinações");
    // The detail grid shows cdsDetalhe, which holds the sources of the master's current row.
    DetalheGrid.DataSet = cdsDetalhe;
    TituloDetalhe = QStringLiteral("Itens Aglutinados");
    AlturaDetalhe = 250;
}

// Each non-empty inclusion text becomes a FilterInterval condition on its column, and a blank one
// adds nothing. The conditions are joined by line breaks and appended right after the date
// condition of each where. Alias O is the merged item in the master query and the source in the
// detail query, so each row is filtered on its own item.
QString TVexaDPConsultaAglutinado::GetFiltroParams() const
{
    QStringList filtros;
    for (const auto &[texto, coluna] : {std::pair{&FParams.pCodigoEstab, "O.CODIGOESTAB"},
                                        std::pair{&FParams.pContaCtb, "O.CONTACTB"},
                                        std::pair{&FParams.pCodigoPessoa, "O.CODIGOPESSOA"}})
        if (!texto->trimmed().isEmpty())
            filtros << Nutilinclusao::FilterInterval(QLatin1String(coluna), texto->trimmed());
    return filtros.join(QStringLiteral("\r\n"));
}

void TVexaDPConsultaAglutinado::Executar()
{
    TnDMPowerParamTab::Executar();
    // The rows loaded here are not pending changes.
    SetTemAlteracao(false);
    cdsDetalhe->EmptyDataSet();
    nClientDataSet->EmptyDataSet();
    // The progress display is shown for as long as the loading lasts.
    std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(this);
    progresso->MostrarSimples(QStringLiteral("Carregando movimento..."));
    nClientDataSet->DisableControls();
    cdsDetalhe->DisableControls();
    // Re-enables detail then master and moves the master to its first row, even if a load throws.
    struct TFim {
        TnClientDataSet *Mestre, *Detalhe;
        ~TFim()
        {
            Detalhe->EnableControls();
            Mestre->EnableControls();
            Mestre->First();
        }
    } fim{nClientDataSet, cdsDetalhe};
    // The order is required: sources are placed only under master rows that are already loaded.
    CarregarAglutinacao();
    CarregarAglutinados();
}

// Column 0 is the merged item and column 1 a source, so a merged item comes back once per source.
// FindKey drops the repeats: a merge of three sources gives one master row. The date bounds apply
// to the merged item's launch date.
void TVexaDPConsultaAglutinado::CarregarAglutinacao()
{
    // Starts empty on each load and is handed to every Adicionar call of the load.
    QHash<int, QString> apelidos;
    const QString sql = QStringLiteral("select G.CODIGOPATRIMONIOOBJCTB, G.CODIGOPATRIMONIOOBJCTBORI, ")
                      + NconsultaAglutinado::ColunasItem
                      + QStringLiteral(" from PATRIMONIOOBJGRUPO G join PATRIMONIOOBJCTB O on O.CODIGOEMPRESA = "
                                       "G.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJCTB = G.CODIGOPATRIMONIOOBJCTB")
                      + NconsultaAglutinado::JuncoesItem
                      + QStringLiteral("where G.CODIGOEMPRESA = :pCodigoEmpresa and O.DATALCTOPAT between "
                                       ":pDataInicial and :pDataFinal ")
                      + GetFiltroParams();
    for (const auto &linha :
         NconsultaAglutinado::Ler(sql, FParams.pCodigoEmpresa, FParams.pDataInicial, FParams.pDataFinal))
        if (!nClientDataSet->FindKey({double(linha.second.Codigo)}))
            VexaConsultaItens::Adicionar(nClientDataSet, FParams.pCodigoEmpresa, linha.second,
                                         NconsultaAglutinado::Separador, apelidos);
}

// Column 0 is the source item and column 1 the merged item it went into, so Ler's pair is (merged
// item, source row). The date bounds here apply to the source's own launch date.
void TVexaDPConsultaAglutinado::CarregarAglutinados()
{
    QHash<int, QString> apelidos;
    const QString sql = QStringLiteral("select O.CODIGOPATRIMONIOOBJCTB, G.CODIGOPATRIMONIOOBJCTB as CODIGOPAT, ")
                      + NconsultaAglutinado::ColunasItem
                      + QStringLiteral(" from PATRIMONIOOBJCTB O join PATRIMONIOOBJGRUPO G on O.CODIGOEMPRESA = "
                                       "G.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJCTB = G.CODIGOPATRIMONIOOBJCTBORI")
                      + NconsultaAglutinado::JuncoesItem
                      + QStringLiteral("where O.CODIGOEMPRESA = :pCodigoEmpresa and O.DATALCTOPAT between "
                                       ":pDataInicial and :pDataFinal ")
                      + GetFiltroParams();
    // FindKey makes the merged item the master's current row, so the append into cdsDetalhe lands
    // among that row's nested sources.
    for (const auto &[aglutinado, item] : NconsultaAglutinado::Ler(sql, FParams.pCodigoEmpresa, FParams.pDataInicial,
                                                                  FParams.pDataFinal))
        // A source whose merge is not listed is not listed either.
        if (nClientDataSet->FindKey({double(aglutinado)}))
            VexaConsultaItens::Adicionar(cdsDetalhe, FParams.pCodigoEmpresa, item, NconsultaAglutinado::Separador,
                                         apelidos);
}
