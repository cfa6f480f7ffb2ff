/*
 * Lists the transfers of one asset's accounting allocations in the in-memory dataset
 * cdsContaContabil, which the constructor declares with its six columns and the form that shows
 * it. Executar runs the base step and empties the dataset. CarregarTransferenciaBemContaContabil
 * then reads the asset code from the parameters, queries the transfer rows joined to the
 * allocations and appends one dataset row per result row. TMapTransf resolves the result's column
 * positions once per query, so the loop reads each row by index. The flag behind TemTransferencias
 * is set after loading, from whether any row arrived.
 */
#include "VexaDPConsultaTransferenciasBem_U.h"

#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaTransferenciasBem);

// Each index is looked up by the column's name in the result, so reordering the select list does
// not change which field a value lands in.
TMapTransf::TMapTransf(const TResultadoSQL &r)
    : CONTACTB(r.IndiceColuna(QStringLiteral("CONTACTB"))),
      CODIGOCENTROCUSTO(r.IndiceColuna(QStringLiteral("CODIGOCENTROCUSTO"))),
      CODIGOLOCALFISICO(r.IndiceColuna(QStringLiteral("CODIGOLOCALFISICO"))),
      DATATRANSF(r.IndiceColuna(QStringLiteral("DATATRANSF"))),
      QUANTIDADE(r.IndiceColuna(QStringLiteral("QUANTIDADE"))),
      VALOR(r.IndiceColuna(QStringLiteral("VALOR"))),
      CODIGOEMPRESA(r.IndiceColuna(QStringLiteral("CODIGOEMPRESA")))
{
}

TVexaDPConsultaTransferenciasBem::TVexaDPConsultaTransferenciasBem(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Consulta de Transferências por Bem"),
                      .Acoes = {{.Categoria = QStringLiteral("Pat 2.0\\Consultas"),
                                 .Caption = QStringLiteral("Consulta de Transferências por Bem"),
                                 .Ordem = 20,
                                 .Direito = false}},
                      .Parametros = {Nparametros::Bem(&FParams.pCodigoBem, {.Caption = QStringLiteral("Codigo Bem")})},
                      .Form = QStringLiteral("TVexaFMConsultaTransferenciasBem"),
                      .Resultados = {{.Nome = QStringLiteral("cdsContaContabil"),
                                      .Colunas = {{.Nome = QStringLiteral("DataTransf"), .Tipo = ftDate,
                                                   .Rotulo = QStringLiteral("Data da Transferência")},
                                                  {.Nome = QStringLiteral("ContaCtb"), .Tipo = ftLargeint,
                                                   .Rotulo = QStringLiteral("Conta Contábil")},
                                                  {.Nome = QStringLiteral("CodigoCentroCusto"), .Tipo = ftLargeint,
                                                   .Rotulo = QStringLiteral("Centro de Custo")},
                                                  {.Nome = QStringLiteral("CodigoLocalFisico"), .Tipo = ftLargeint,
                                                   .Rotulo = QStringLiteral("Local Físico")},
                                                  {.Nome = QStringLiteral("Quantidade"), .Tipo = ftFloat,
                                                   .Rotulo = QStringLiteral("Quantidade Transferida")},
                                                  {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat,
                                                   .Rotulo = QStringLiteral("Valor Transferido"),
                                                   .Formato = QStringLiteral("###,###,##0.00")}}}}},
                     parent)
{
    // The asset comes from the form that opens the query, or is chosen in the
    // panel when the query opens from the menu.
    npqPowerParam->Find(QStringLiteral("pCodigoBem"))->ParametroUsuario = true;

    // Fetches the dataset built from the cdsContaContabil entry of .Resultados, by the same name
    // declared above.
    cdsContaContabil = static_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsContaContabil")));
}

qint64 TVexaDPConsultaTransferenciasBem::PegarParamsTransferencia()
{
    return FParams.pCodigoBem;
}

void TVexaDPConsultaTransferenciasBem::CarregarTransferenciaBemContaContabil()
{
    // Ordering by date and then by the transfer key keeps same-day transfers in a fixed order
    // between runs.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select T.CONTACTB, T.CODIGOCENTROCUSTO, T.CODIGOLOCALFISICO, T.DATATRANSF, T.QUANTIDADE, "
                       "T.VALOR, C.CODIGOEMPRESA from PATTRANSFBEMCONTACONTABIL T join PATBEMCONTACONTABIL C on "
                       "T.CODIGOBEMCONTACONTABIL = C.CODIGOBEMCONTACONTABIL where C.CODIGOBEM = :pCodigoBem "
                       "order by T.DATATRANSF, T.CODIGOTRANSFBEMCONTACONTABIL"),
        QVariantMap{{QStringLiteral("pCodigoBem"), PegarParamsTransferencia()}});
    // With no rows the dataset stays as empty as Executar left it, and the column map is never
    // built.
    if (r.Linhas.isEmpty())
        return;
    const TMapTransf m(r);
    TnClientDataSet *d = cdsContaContabil;
    for (const QVariantList &l : r.Linhas) {
        d->Append();
        d->FieldByName(QStringLiteral("ContaCtb"))->SetValue(l[m.CONTACTB]);
        d->FieldByName(QStringLiteral("CodigoCentroCusto"))->SetValue(l[m.CODIGOCENTROCUSTO]);
        d->FieldByName(QStringLiteral("CodigoLocalFisico"))->SetValue(l[m.CODIGOLOCALFISICO]);
        d->FieldByName(QStringLiteral("DataTransf"))->SetValue(l[m.DATATRANSF]);
        // The quantity is cut toward zero to a whole number before being stored as a float: 2.7
        // becomes 2.0 and -1.5 becomes -1.0.
        d->FieldByName(QStringLiteral("Quantidade"))->SetAsFloat(double(qint64(l[m.QUANTIDADE].toDouble())));
        d->FieldByName(QStringLiteral("Valor"))->SetAsFloat(l[m.VALOR].toDouble());
        d->Post();
    }
    // Leaves the cursor on the earliest transfer once all rows are appended.
    d->First();
}

void TVexaDPConsultaTransferenciasBem::Executar()
{
    TnDMPowerParam::Executar();
    // Clearing first keeps a second run from adding its rows after those of the previous asset.
    cdsContaContabil->EmptyDataSet();
    CarregarTransferenciaBemContaContabil();
    // Set on every run, so a run that finds nothing clears the flag even after an earlier run that
    // found rows.
    FTemTransferencias = !cdsContaContabil->IsEmpty();
    if (!FTemTransferencias)
        Ndialogs::nShowMessage(QStringLiteral("O bem não possui transferências"));
}
