/*
 * Describes the item write-off register over PATRIMONIOOBJBAIXA as a TnDMTabela. Its rows are
 * selected by company and ordered by company, item and sequence. Each field carries its caption,
 * hint and, for the two quantities, a permitted range. The auto-value step of the base class is
 * extended so that records being inserted or changed are also passed to CarimbarRegistro.
 */
#include "VexaDMPatrimonioObjBaixa_U.h"

#include "TnClientDataSet.h"

// TIPOBAIXA maps each caption to a number, e.g. a transfer is kept as 3 and shown as
// Transferência. Both quantities accept 1 to 999999999, so zero or a negative count is out of
// range, each with its own message. CODIGOUSUARIO and DATAHORAUSUARIO are hidden and skipped on
// import; ORIGEMDADO, BAIXA and DATAFINALCREDANT are hidden only.
TVexaDMPatrimonioObjBaixa::TVexaDMPatrimonioObjBaixa(QObject *parent)
    : TnDMTabela(
          {.Tabela = QStringLiteral("PATRIMONIOOBJBAIXA"),
           .Caption = QStringLiteral("Patrimônio - Baixas"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Ordem = QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJCTB;SEQ"),
           .Acoes = {{.Categoria = QStringLiteral("02 Movimentos\\01 Patrimônio"),
                      .Caption = QStringLiteral("Patrimônio - Baixas"),
                      .Ordem = 10,
                      .Menu = false,
                      .Direito = false}},
           .Campos = {{.Campo = QStringLiteral("TIPOBAIXA"),
                       .Rotulo = QStringLiteral("Tipo da Baixa"),
                       .Dica = QStringLiteral("Informe o tipo da baixa"),
                       .Lista = QStringLiteral("Venda=1;Perda=2;Transferência=3;Aglutinação=4")},
                      {.Campo = QStringLiteral("DATABAIXA"),
                       .Rotulo = QStringLiteral("Data Baixa"),
                       .Dica = QStringLiteral("Informe a data de ocorrência da baixa")},
                      {.Campo = QStringLiteral("QUANTIDADE"),
                       .Rotulo = QStringLiteral("Quantidade de Patrimônio"),
                       .Dica = QStringLiteral("Informe a quantidade de itens atual do patrimônio"),
                       .Minimo = 1,
                       .Maximo = 999999999,
                       .MensagemFaixa = QStringLiteral("Quantidade inválida!")},
                      {.Campo = QStringLiteral("VALORPATRIMONIO"),
                       .Rotulo = QStringLiteral("Valor de Patrimônio"),
                       .Dica = QStringLiteral("Informe o valor atual de patrimônio (avaliação ou reavalição)")},
                      {.Campo = QStringLiteral("QUANTIDADEBAIXA"),
                       .Rotulo = QStringLiteral("Quantidade da Baixa"),
                       .Dica = QStringLiteral("Informe a quantidade de itens da baixa"),
                       .Minimo = 1,
                       .Maximo = 999999999,
                       .MensagemFaixa = QStringLiteral("Quantidade da Baixa inválida!")},
                      {.Campo = QStringLiteral("VALORBAIXA"),
                       .Rotulo = QStringLiteral("Valor da Baixa"),
                       .Dica = QStringLiteral("Informe o valor da baixa")},
                      {.Campo = QStringLiteral("SUMARIABAIXA"),
                       .Rotulo = QStringLiteral("Sumária da Baixa"),
                       .Dica = QStringLiteral("Descreve a sumária da baixa")},
                      {.Campo = QStringLiteral("CODIGOUSUARIO"), .Visivel = false, .NaoImportar = true},
                      {.Campo = QStringLiteral("DATAHORAUSUARIO"), .Visivel = false, .NaoImportar = true},
                      {.Campo = QStringLiteral("ORIGEMDADO"), .Visivel = false},
                      {.Campo = QStringLiteral("BAIXA"), .Visivel = false},
                      // The item's credit end before the write-off, kept for its cancellation only.
                      {.Campo = QStringLiteral("DATAFINALCREDANT"), .Visivel = false}}},
          parent)
{
}

// Runs the base auto values first, then stamps the record only when it needs it.
void TVexaDMPatrimonioObjBaixa::ConfigurarAutoValor()
{
    TnDMTabela::ConfigurarAutoValor();
    // CarimbarRegistro is called for a record in insert state or one with changes. A record opened
    // and left unchanged is not passed to it.
    if (nClientDataSet()->State() == dsInsert || HouveAlteracoes())
        CarimbarRegistro();
}

VEXA_REGISTRAR_CLASSE(TVexaDMPatrimonioObjBaixa);
