/*
 * Creates company 2 (Antiga) beside company E, a company still kept in the item model. Its
 * establishments and asset settings are inserted directly. Its chart, cost centres and locations
 * are duplicated from company E by CopiarDaEmpresa1, which takes the column list from the
 * catalogue. Item headers and items come from two local tables matched by code. Each item then
 * gets cost-centre and location allocations, and the truck item 204 gets a partial write-off, two
 * computed periods precede the settings, and an LCTOBEM row links the notebooks.
 */
#include "NesquemaDemoKit.h"

#include "Ncatalogo.h"
#include "Nesquema.h"
#include "TnDMConexao.h"

#include <QDateTime>
#include <algorithm>

namespace NesquemaDemo
{
namespace
{

// Company code of every row this file writes, and the literal CopiarDaEmpresa1 puts in place of
// CODIGOEMPRESA.
constexpr int Antiga = 2;

// Copies company 1's rows of a table to company 2, column by column as the
// catalogue lists them.
void CopiarDaEmpresa1(TnDMConexao &c, const char *tabela)
{
    // The SELECT list repeats each catalogue column by name except CODIGOEMPRESA, which becomes
    // the number 2, so each source row is copied with only its company changed. For PLANOESPEC
    // this reads INSERT INTO PLANOESPEC (CODIGOEMPRESA, CONTACTB, ...) SELECT 2, CONTACTB, ...
    // FROM PLANOESPEC WHERE CODIGOEMPRESA = E.
    QStringList colunas, valores;
    for (const Nesquema::TColuna &col : Ncatalogo::Tabela(QLatin1String(tabela))->Colunas) {
        colunas << col.Nome;
        valores << (col.Nome == QLatin1String("CODIGOEMPRESA") ? QString::number(Antiga) : col.Nome);
    }
    // %1 appears twice and both take the table name; the first arg call fills %1 to %3, leaving %4
    // for the second call, which receives E.
    c.Executar(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE CODIGOEMPRESA = %4")
                   .arg(QLatin1String(tabela), colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")))
                   .arg(E));
}

// Company 2 still keeps its fixed assets in the item model: items up to
// December 2017 with their charges calculated to that month, to be converted
// into assets from 01/01/2018 (its asset settings start that year). It shares
// company 1's chart, cost centres and locations. Item 1 of account 201 has an
// addition; the shelves (203) stand on two cost centres; one of the two trucks
// of 204 was sold in June 2017, the other going on as item 207; the notebooks
// (205) bear a CIAP record.
void EmpresaModeloAntigo(TnDMConexao &c)
{
    TInsercao(c, "EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}).L({Antiga, T("Transportes Serra Azul Ltda.")});
    TInsercao(
        c, "ESTAB",
        {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB", "INSCRFEDERAL", "USACONTABILIDADE", "ATIVO"})
        .L({Antiga, 1, T("Transportes Serra Azul Ltda. - Matriz Lages"), T("MATRIZ LAGES"), T("23.456.789/0001-10"),
            T("1"), T("1")})
        .L({Antiga, 2, T("Transportes Serra Azul Ltda. - Filial Chapecó"), T("FILIAL CHAPECÓ"), T("23.456.789/0002-00"),
            T("1"), T("1")});
    // Copied in this order, each configuration table before the rows it configures, with whatever
    // rows company E holds in them when this step runs.
    for (const char *tabela : {"CFGEMPRESACTB", "CFGPLANOESPEC", "PLANOESPEC", "CFGCENTROCUSTO", "CENTROCUSTO",
                               "CFGLOCALFISICO", "LOCALFISICO"})
        CopiarDaEmpresa1(c, tabela);
    // The asset settings start on 01/01/2018, after every item date below (the latest is
    // 10/02/2017).
    TInsercao(c, "CFGEMPRESAPAT",
              {"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC", "USANUMERACAOAUTO", "UTILCENTROCUSTO",
               "INICIOUTILCENTROCUSTO", "UTILLOCALFISICO", "INICIOUTILLOCALFISICO", "TIPOCONTABILIZACAO"})
        .L({Antiga, AMD(2018, 1, 1), AMD(2018, 12, 31), T("1"), T("1"), AMD(2018, 1, 1), T("1"), AMD(2018, 1, 1), 1});

    // One item row: Cabecalho is the header it belongs to, and ContaEncargo and Origem are
    // QVariant so that a row can pass N for them.
    struct TItem {
        qint64 Codigo, Cabecalho;
        int Estab;
        qint64 Conta, NumeroItem;
        int Adicao;
        QDate Data;
        int Quantidade;
        double Valor, Percentual, Acumulado;
        QVariant ContaEncargo, Origem;
    };
    // Item 207 repeats header 204 and names 204 as its origin: it holds the truck left after the
    // sale, quantity 1 and 45000.00, half of 204's 2 and 90000.00. Item 202 is the addition
    // (NUMEROADICAO 1) to account 201's item 1, and 206 has percentage 0 and no charge account.
    const QList<TItem> itens{
        {201, 201, 1, 201, 1, 0, AMD(2015, 3, 10), 1, 50000.00, 10, 13750.00, 301, N},
        {202, 202, 1, 201, 1, 1, AMD(2016, 6, 1), 1, 8000.00, 10, 1266.67, 301, N},
        {203, 203, 1, 202, 1, 0, AMD(2016, 1, 15), 10, 20000.00, 10, 3833.33, 302, N},
        {204, 204, 2, 203, 1, 0, AMD(2014, 5, 20), 2, 90000.00, 20, 55500.00, 303, N},
        {205, 205, 2, 204, 1, 0, AMD(2017, 2, 10), 5, 15000.00, 20, 2750.00, 304, N},
        {206, 206, 1, 206, 1, 0, AMD(2012, 1, 5), 1, 120000.00, 0, 0.00, N, N},
        {207, 204, 2, 203, 1, 0, AMD(2014, 5, 20), 1, 45000.00, 20, 32250.00, 303, 204},
    };
    // Rows with six initialisers leave InicioCredito as an invalid QVariant, which the header loop
    // turns into N for DACONBASECALCULO and passes on as DATAINICIALCRED.
    struct TCabecalho {
        qint64 Codigo;
        int Quantidade;
        double Valor;
        int Credito;
        const char *Chapa, *Descricao;
        QVariant InicioCredito;
    };
    const QList<TCabecalho> cabecalhos{
        {201, 1, 50000.00, 1, "SA-0201", "Torno mecânico da oficina de manutenção"},
        {202, 1, 8000.00, 1, "SA-0202", "Reforma do torno mecânico"},
        {203, 10, 20000.00, 2, "SA-0203", "Estantes do almoxarifado", AMD(2016, 2, 1)},
        {204, 2, 90000.00, 6, "SA-0204", "Caminhões baú 3/4", AMD(2014, 6, 1)},
        {205, 5, 15000.00, 2, "SA-0205", "Notebooks da equipe de rotas", AMD(2017, 3, 1)},
        {206, 1, 120000.00, 1, "SA-0206", "Terreno do pátio de Lages"},
    };
    const QDateTime gravacao(AMD(2018, 1, 3), QTime(9, 0));
    TInsercao cabecalho(c, "PATRIMONIOOBJ",
                        {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJ", "TIPOPATRIMONIO", "DATALCTOPAT", "QUANTIDADE",
                         "VALORPATRIMONIO", "DACONCREDITO", "DACONBASECALCULO", "NUMEROCHAP", "DESCRPATRIMONIO",
                         "DATAINICIALCRED"});
    // Each header takes its DATALCTOPAT from the item with the same code; codes 201 to 206 each
    // appear among the items, and 207 has no header of its own. Only 203, 204 and 205, which set
    // InicioCredito, get their value as credit base.
    for (const TCabecalho &h : cabecalhos) {
        const TItem &i =
            *std::find_if(itens.begin(), itens.end(), [&](const TItem &x) { return x.Codigo == h.Codigo; });
        cabecalho.L({Antiga, h.Codigo, 1, i.Data, h.Quantidade, h.Valor, h.Credito,
                     h.InicioCredito.isValid() ? QVariant(h.Valor) : N, T(h.Chapa), T(h.Descricao), h.InicioCredito});
    }
    TInsercao item(c, "PATRIMONIOOBJCTB",
                   {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOPATRIMONIOOBJ", "CODIGOESTAB", "CONTACTB",
                    "NUMEROITEM", "NUMEROADICAO", "DATALCTOPAT", "QUANTIDADE", "VALORPATRIMONIO", "PERCENTENCARGO",
                    "VALORENCARGOACUM", "CONTACTBENCARGO", "BAIXADO", "CODIGOUSUARIO", "DATAHORAUSUARIO", "ORIGEMDADO",
                    "CODIGOPATRIMONIOOBJCTBORI", "TIPOENTRADA"});
    // BAIXADO is '1' only for 204, the item written off below; TIPOENTRADA is 2 only where Origem
    // is set, which here is 207.
    for (const TItem &i : itens)
        item.L({Antiga, i.Codigo, i.Cabecalho, i.Estab, i.Conta, i.NumeroItem, i.Adicao, i.Data, i.Quantidade, i.Valor,
                i.Percentual, i.Acumulado, i.ContaEncargo, T(i.Codigo == 204 ? "1" : "0"), CodigoUsuario, gravacao, 2,
                i.Origem, i.Origem.isNull() ? N : QVariant(2)});

    // Allocations: every row at the item's date, summing to the item.
    const QStringList alocacao{
        "CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "", "DATALCTOPAT", "QUANTIDADE", "VALORPATRIMONIO",
        "CODIGOUSUARIO", "DATAHORAUSUARIO"};
    // Both allocation tables share the column list and differ only in the third column, set here
    // before either statement is prepared.
    QStringList colunasCentro = alocacao, colunasLocal = alocacao;
    colunasCentro[2] = QStringLiteral("CODIGOCENTROCUSTO");
    colunasLocal[2] = QStringLiteral("CODIGOLOCALFISICO");
    TInsercao centro(c, "PATRIMONIOOBJCCUSTO", colunasCentro);
    TInsercao local(c, "PATRIMONIOOBJLFISICO", colunasLocal);
    const struct {
        qint64 Item, Centro, Local;
    } lugares[] = {{201, 23, 7}, {202, 23, 7}, {203, 11, 3}, {204, 32, 16}, {205, 31, 16}, {206, 11, 3}, {207, 32, 16}};
    for (const auto &l : lugares) {
        const TItem &i = *std::find_if(itens.begin(), itens.end(), [&](const TItem &x) { return x.Codigo == l.Item; });
        // The shelves split between cost centres 11 and 12: 6 + 4 = 10 units and 12000.00 +
        // 8000.00 = 20000.00, the item's whole quantity and value, while the location row keeps
        // the item undivided.
        if (i.Codigo == 203) {
            centro.L({Antiga, i.Codigo, 11, i.Data, 6, 12000.00, CodigoUsuario, gravacao});
            centro.L({Antiga, i.Codigo, 12, i.Data, 4, 8000.00, CodigoUsuario, gravacao});
        } else {
            centro.L({Antiga, i.Codigo, l.Centro, i.Data, i.Quantidade, i.Valor, CodigoUsuario, gravacao});
        }
        local.L({Antiga, i.Codigo, l.Local, i.Data, i.Quantidade, i.Valor, CodigoUsuario, gravacao});
    }

    // Writes off 1 of item 204's 2 units, 45000.00 of 90000.00, on 30/06/2017; the remaining unit
    // is item 207.
    TInsercao(c, "PATRIMONIOOBJBAIXA",
              {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "SEQ", "TIPOBAIXA", "DATABAIXA",
               "QUANTIDADE", "VALORPATRIMONIO", "QUANTIDADEBAIXA", "VALORBAIXA", "SUMARIABAIXA", "CODIGOUSUARIO",
               "DATAHORAUSUARIO", "ORIGEMDADO", "BAIXA"})
        .L({Antiga, 2, 204, 203, 1, 1, AMD(2017, 6, 30), 2, 90000.00, 1, 45000.00, T("Venda de um caminhão"),
            CodigoUsuario, QDateTime(AMD(2017, 7, 3), QTime(10, 0)), 2, 2});
    // November and December 2017 are recorded as computed, the months just before the 2018 start
    // of the asset settings.
    TInsercao(c, "PERIODOAPURADOPAT", {"CODIGOEMPRESA", "DATAINICIAL", "DATAFINAL", "CODIGOUSUARIO", "DATAHORAUSUARIO"})
        .L({Antiga, AMD(2017, 11, 1), AMD(2017, 11, 30), CodigoUsuario, QDateTime(AMD(2017, 12, 4), QTime(9, 0))})
        .L({Antiga, AMD(2017, 12, 1), AMD(2017, 12, 31), CodigoUsuario, QDateTime(AMD(2018, 1, 3), QTime(9, 0))});
    // Links the notebooks, item 205 of establishment 2, through LCTOBEM row 1.
    TInsercao(c, "LCTOBEM", {"CODIGOEMPRESA", "CHAVELCTOBEM", "CODIGOESTAB", "DESCRBEM", "CODIGOPATRIMONIOOBJCTB"})
        .L({Antiga, 1, 2, T("Notebooks da equipe de rotas"), 205});
}
// Its number, 2110, is above those of the steps that fill company E's chart (200), cost centres
// (300) and locations (400), which CopiarDaEmpresa1 reads.
VEXA_PASSO_DEMO(EmpresaModeloAntigo, 2110);

} // namespace
} // namespace NesquemaDemo
