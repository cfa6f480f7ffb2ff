/*
 * Lists one asset's write-offs in a single grid. The constructor declares the asset parameter and
 * the six-column result, then finds that grid by its name. Executar runs the base step, empties
 * the grid and refills it from the write-offs of every allocation of the asset, and tells the user
 * when there are none. Each row's kind is turned into its description while loading, so a kind
 * outside 2, 3 and 7 raises and stops the load part way.
 */
#include "VexaDPConsultaBaixasBem_U.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaBaixasBem);

TVexaDPConsultaBaixasBem::TVexaDPConsultaBaixasBem(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Consulta de Baixas por Bem"),
                      .Acoes = {{.Categoria = QStringLiteral("Pat 2.0\\Consultas"),
                                 .Caption = QStringLiteral("Consulta de Baixas por Bem"),
                                 .Ordem = 10,
                                 .Direito = false}},
                      .Parametros = {Nparametros::Bem(&FParams.pCodigoBem, {.Caption = QStringLiteral("Codigo Bem")})},
                      .Form = QStringLiteral("TVexaFMConsultaBaixasBem"),
                      .Resultados = {{.Nome = QStringLiteral("cdsBaixasContaContabil"),
                                      .Colunas = {{.Nome = QStringLiteral("DataBaixa"), .Tipo = ftDate,
                                                   .Rotulo = QStringLiteral("Data Baixa")},
                                                  {.Nome = QStringLiteral("Quantidade"), .Tipo = ftFloat},
                                                  {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat,
                                                   .Formato = QStringLiteral("#,##0.00")},
                                                  {.Nome = QStringLiteral("TipoBaixa"), .Tipo = ftInteger, .Visivel = false},
                                                  {.Nome = QStringLiteral("DescrTipoBaixa"), .Tipo = ftString, .Tamanho = 20,
                                                   .Rotulo = QStringLiteral("Tipo Baixa")},
                                                  {.Nome = QStringLiteral("SumariaBaixa"), .Tipo = ftString, .Tamanho = 40,
                                                   .Rotulo = QStringLiteral("Sumária")}}}}},
                     parent)
{
    // The asset comes from the form that opens the query, or is chosen in the
    // panel when the query opens from the menu.
    npqPowerParam->Find(QStringLiteral("pCodigoBem"))->ParametroUsuario = true;

    // The dataset is found by the name declared in Resultados above, and the two names must match.
    cdsBaixasContaContabil = static_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsBaixasContaContabil")));
}

// The code goes in as text through the parameter, the same path the panel uses; GetCodigoBem
// returns the field handed to that parameter's declaration.
void TVexaDPConsultaBaixasBem::SetCodigoBem(qint64 codigoBem)
{
    Param(QStringLiteral("pCodigoBem"))->SetAsString(QString::number(codigoBem));
}

qint64 TVexaDPConsultaBaixasBem::GetCodigoBem()
{
    return FParams.pCodigoBem;
}

// Only kinds 2, 3 and 7 have a description. Any other kind throws EnErro, which aborts
// CarregarBaixasContaContabil with the rows appended so far left in the grid.
QString TVexaDPConsultaBaixasBem::DescrisaoTipoBaixa(int tipoBaixa)
{
    switch (tipoBaixa) {
    case 2: return QStringLiteral("Baixa por Perda");
    case 3: return QStringLiteral("Baixa por Venda");
    case 7: return QStringLiteral("Baixa por Devolução");
    default:
        throw EnErro(QStringLiteral("TVexaDPConsultaBaixasBem.DescrisaoTipoBaixa - Tipo da Baixa não suportado"));
    }
}

void TVexaDPConsultaBaixasBem::CarregarBaixasContaContabil()
{
    // DESCRTIPOBAIXA is selected as null and filled in code. The loop reads the columns by
    // position: 0 date, 1 quantity, 2 value, 3 kind and 5 summary. Rows with the same date keep
    // the order of their write-off code.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select B.DATABAIXA, B.QUANTIDADE, B.VALOR, B.TIPOBAIXA, null as DESCRTIPOBAIXA, B.SUMARIABAIXA "
                       "from PATBAIXABEMCONTACONTABIL B join PATBEMCONTACONTABIL C on B.CODIGOBEMCONTACONTABIL = "
                       "C.CODIGOBEMCONTACONTABIL where C.CODIGOBEM = :pCodigoBem order by B.DATABAIXA, "
                       "B.CODIGOBAIXABEMCONTACONTABIL"),
        QVariantMap{{QStringLiteral("pCodigoBem"), GetCodigoBem()}});
    TnClientDataSet *d = cdsBaixasContaContabil;
    for (const QVariantList &l : r.Linhas) {
        d->Append();
        d->FieldByName(QStringLiteral("DataBaixa"))->SetValue(l[0]);
        // The description comes from the kind in column 3, and an unknown kind throws here.
        d->FieldByName(QStringLiteral("DescrTipoBaixa"))->SetAsString(DescrisaoTipoBaixa(l[3].toInt()));
        d->FieldByName(QStringLiteral("Quantidade"))->SetAsFloat(l[1].toDouble());
        // The summary is cut to 40 characters to fit the column declared with Tamanho 40.
        d->FieldByName(QStringLiteral("SumariaBaixa"))->SetAsString(l[5].toString().left(40));
        d->FieldByName(QStringLiteral("TipoBaixa"))->SetAsInteger(l[3].toInt());
        d->FieldByName(QStringLiteral("Valor"))->SetAsFloat(l[2].toDouble());
        d->Post();
    }
    // The grid is put back on its first row after the appends, so the display starts at the
    // earliest write-off.
    d->First();
}

void TVexaDPConsultaBaixasBem::Executar()
{
    // The grid is emptied after the base step and before the reload, so running the query again
    // replaces the rows and does not add to them.
    TnDMPowerParam::Executar();
    cdsBaixasContaContabil->EmptyDataSet();
    CarregarBaixasContaContabil();
    if (cdsBaixasContaContabil->IsEmpty())
        Ndialogs::nShowMessage(QStringLiteral("O bem não possui baixas"));
}
