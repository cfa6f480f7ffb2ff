/*
 * Maintains the item headers. The constructor declares each field's label, hint, choice list and
 * allowed range. The hooks act only when a row is saved: an inserted row lacking a code gets the
 * company's next one before posting, and ValidarDado checks the user's permission for the
 * acquisition date unless importing.
 */
#include "VexaDMPatrimonioObj_U.h"

#include "NutilSQL.h"
#include "TnClientDataSet.h"
#include "TnDMControleUsuario.h"
#include "TnDMSQLDataSet.h"
#include "TnField.h"

// Ranges reject on save with their own messages: code 1 to 9999999999, quantity 1 to 999999999. A
// Lista maps each caption to its stored value; for example, choosing Reavaliação stores 2.
TVexaDMPatrimonioObj::TVexaDMPatrimonioObj(QObject *parent)
    : TnDMTabela(
          {.Tabela = QStringLiteral("PATRIMONIOOBJ"),
           .Caption = QStringLiteral("Patrimônio - Itens"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Parceiro = QStringLiteral("VexaDCPatrimonioObj"),
           .Ordem = QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJ"),
           .PodeAlterarChave = false,
           .Acoes = {{.Categoria = QStringLiteral("Antigo Patrimonial\\02 Movimentos"),
                      .Caption = QStringLiteral("Patrimônio - Itens"),
                      .Menu = false,
                      .Direito = false}},
           .Campos = {{.Campo = QStringLiteral("CODIGOPATRIMONIOOBJ"),
                       .Minimo = 1,
                       .Maximo = Q_INT64_C(9999999999),
                       .MensagemFaixa = QStringLiteral("Código do objeto inválido!")},
                      {.Campo = QStringLiteral("TIPOPATRIMONIO"),
                       .Rotulo = QStringLiteral("Tipo"),
                       .Dica = QStringLiteral("Informe a forma como foi adquirido esse bem."),
                       .Lista = QStringLiteral("Aquisição=1;Reavaliação=2")},
                      {.Campo = QStringLiteral("DATALCTOPAT"),
                       .Rotulo = QStringLiteral("Data de Aquisição"),
                       .Dica = QStringLiteral("Informe a data de aquisição do bem.")},
                      {.Campo = QStringLiteral("QUANTIDADE"),
                       .Rotulo = QStringLiteral("Quantidade"),
                       .Dica = QStringLiteral("Informe a quantidade de itens."),
                       .Minimo = 1,
                       .Maximo = 999999999,
                       .MensagemFaixa = QStringLiteral("Quantidade inválida!")},
                      {.Campo = QStringLiteral("VALORPATRIMONIO"),
                       .Rotulo = QStringLiteral("Valor de aquisição"),
                       .Dica = QStringLiteral("Informe o valor de aquisição"),
                       .FormatoExibicao = QStringLiteral("#,##0.00")},
                      {.Campo = QStringLiteral("DACONCREDITO"),
                       .Rotulo = QStringLiteral("DACON"),
                       .Dica = QStringLiteral(
                           "Informe a forma como deve ser apropriado esse item nos créditos da DACON."),
                       .Lista = QStringLiteral("Não utiliza=1;12 meses=2;24 meses=3;48 meses=4;"
                                               "Lei 11.529/2007 - Integral=5;Depreciação=6")},
                      {.Campo = QStringLiteral("DACONBASECALCULO"),
                       .Rotulo = QStringLiteral("Valor DACON Base Cálculo"),
                       .Dica = QStringLiteral("Informe o valor")},
                      {.Campo = QStringLiteral("NUMEROCHAP"),
                       .Rotulo = QStringLiteral("Número da Chapeira"),
                       .Dica = QStringLiteral("Informe o número da chapeira do bem.")},
                      {.Campo = QStringLiteral("DATAGARANTIA"),
                       .Rotulo = QStringLiteral("Data Garantia"),
                       .Dica = QStringLiteral("Informe a data de termino da garantia desse bem.")},
                      {.Campo = QStringLiteral("DESCRPATRIMONIO"), .Rotulo = QStringLiteral("Descrição")}}},
          parent)
{
    // The same key order as the table's Ordem, written with commas instead of semicolons.
    DefAdic().Ordem = QStringLiteral("CodigoEmpresa, CodigoPatrimonioObj");
}

void TVexaDMPatrimonioObj::nClientDataSetBeforePost(TnClientDataSet *ds)
{
    // A new row's code: the company's next, read when it is saved.
    TnField *codigo = ds->FieldByName(QStringLiteral("CODIGOPATRIMONIOOBJ"));
    TnField *empresa = ds->FieldByName(QStringLiteral("CODIGOEMPRESA"));
    // Only an insert with an empty code and a filled company takes a number. An edited row or a
    // typed code keeps its value, and a row with no company is left without a code here. The
    // company filter limits the search to that company's rows, and the upper bound matches the
    // code's range.
    if (ds->State() == dsInsert && codigo->IsNull() && !empresa->IsNull())
        codigo->SetAsLargeInt(TnDMSQLDataSet::PegarProximoCodigo(QStringLiteral("PATRIMONIOOBJ"),
                                                                 QStringLiteral("CODIGOPATRIMONIOOBJ"),
                                                                 Nutil::ValorParaSQL(empresa, QStringLiteral("=")),
                                                                 Q_INT64_C(9999999999), 1));
    // The base handling runs after the code is set, so it sees the row complete.
    TnDMTabela::nClientDataSetBeforePost(ds);
}

void TVexaDMPatrimonioObj::ValidarDado()
{
    // The base checks run first and raise before the permission check.
    TnDMTabela::ValidarDado();
    // An import skips the permission check on DataLctoPat; typed rows are checked against the
    // user's rights for that date.
    if (!FImportacao)
        ControleUsuario().ValidarAcaoUsuarioPat(*nClientDataSet(), QStringLiteral("DataLctoPat"));
}

VEXA_REGISTRAR_CLASSE(TVexaDMPatrimonioObj);
