/*
 * Implements the credit-rule writer over a TnBulkInsert. TDados holds three things: the table's
 * catalog description, the bulk insert bound to its column list, and one pending row prefilled
 * with each column's default. Each setter writes one slot of that row, found by column name.
 * ExecSQL hands the row to the bulk insert and refills the defaults, and Descarregar and Finalizar
 * pass straight through to the bulk insert.
 */
#include "InsertPatCFGDACON.h"

#include "EnErro.h"
#include "Ncatalogo.h"
#include "Nesquema.h"
#include "Nutil.h"
#include "TnBulkInsert.h"

#include <QMetaType>

namespace {

const Nesquema::TTabela &TabelaRegraDacon()
{
    const Nesquema::TTabela *t = Ncatalogo::Tabela(QStringLiteral("PATCFGDACON"));
    // A missing catalog entry raises an EnErro here rather than giving a null reference, so the
    // writer cannot be built without PATCFGDACON described.
    if (!t)
        throw EnErro(QStringLiteral("Tabela PATCFGDACON não descrita no catálogo."));
    return *t;
}

QVariant DataOuNulo(const QDate &d)
{
    // An invalid QDate becomes a null typed as a date, so the column is written NULL with its
    // proper type rather than as an invalid date value.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

} // namespace

struct InsertPatCFGDACON::TDados {
    // Tabela is declared before Inserir, so it is bound first and the bulk insert can take the
    // table's name and columns from it in the initializer.
    explicit TDados(TnDMConexao *conexao)
        : Tabela(TabelaRegraDacon()), Inserir(Tabela.Nome, Tabela.NomesColunas(), conexao)
    {
        Limpar();
    }
    const Nesquema::TTabela &Tabela;
    TnBulkInsert Inserir;
    QVariantList Valores;

    void Limpar()
    {
        Valores.clear();
        // The pending row has one slot per catalog column, in the same order that NomesColunas
        // gave the bulk insert, so slot i feeds column i.
        for (const Nesquema::TColuna &c : Tabela.Colunas)
            Valores << c.Padrao;
    }
};

InsertPatCFGDACON::InsertPatCFGDACON(TnDMConexao *conexao) : d(std::make_unique<TDados>(conexao)) {}

InsertPatCFGDACON::~InsertPatCFGDACON() = default;

void InsertPatCFGDACON::Definir(const char *coluna, const QVariant &valor)
{
    // The slot is found by name in the catalog, so the name passed must be a column of
    // PATCFGDACON.
    d->Valores[d->Tabela.IndiceColuna(QLatin1String(coluna))] = valor;
}

void InsertPatCFGDACON::SetCodigoBem(qint64 valor) { Definir("CODIGOBEM", valor); }
void InsertPatCFGDACON::SetSeq(int valor) { Definir("SEQ", valor); }
void InsertPatCFGDACON::SetDataInicial(const QDate &valor) { Definir("DATAINICIAL", DataOuNulo(valor)); }
void InsertPatCFGDACON::SetTipoApuracao(int valor) { Definir("TIPOAPURACAO", valor); }
void InsertPatCFGDACON::SetIdentificacaoBem(int valor) { Definir("IDENTIFICACAOBEM", valor); }
void InsertPatCFGDACON::SetOrigemBem(int valor) { Definir("ORIGEMBEM", valor); }
void InsertPatCFGDACON::SetUtilizacaoBem(int valor) { Definir("UTILIZACAOBEM", valor); }
void InsertPatCFGDACON::SetCdSituacaoTributPis(int valor) { Definir("CDSITUATRIBUTPIS", valor); }
void InsertPatCFGDACON::SetCdSituacaoTributCofins(int valor) { Definir("CDSITUATRIBUTCOFINS", valor); }
// Money is rounded to two places on the way in, for example 1234.567 is stored as 1234.57.
void InsertPatCFGDACON::SetBaseCalculo(double valor) { Definir("BASECALCULO", Nutil::RoundValor(valor, 2)); }
void InsertPatCFGDACON::SetValorOperacao(double valor) { Definir("VALOROPERACAO", Nutil::RoundValor(valor, 2)); }
void InsertPatCFGDACON::SetTipoDaconCredito(int valor) { Definir("TIPODACONCREDITO", valor); }
void InsertPatCFGDACON::SetDataFinal(const QDate &valor) { Definir("DATAFINAL", DataOuNulo(valor)); }
void InsertPatCFGDACON::SetDataFinalAproveitamento(const QDate &valor)
{
    Definir("DATAFINALAPROVEITAMENTO", DataOuNulo(valor));
}

QDate InsertPatCFGDACON::GetDataInicial() const
{
    // This reads the pending slot, so it returns the date set for the row being built. After
    // ExecSQL it returns the column's default.
    return d->Valores.at(d->Tabela.IndiceColuna(QStringLiteral("DATAINICIAL"))).toDate();
}

void InsertPatCFGDACON::ExecSQL()
{
    d->Inserir.Adicionar(d->Valores);
    // Refilling after each add makes every row start from the defaults, so a value set for one
    // asset's rule never carries into the next row.
    d->Limpar();
}

void InsertPatCFGDACON::Descarregar()
{
    d->Inserir.Descarregar();
}

qint64 InsertPatCFGDACON::Finalizar()
{
    return d->Inserir.Finalizar();
}
