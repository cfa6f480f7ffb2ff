/*
 * Checks the charge percentage rows below an item's header before each save and delete: the user's
 * date window, that neither date lies in a calculated period, and that the initial date is not
 * before the item's own date. Three private helpers do these checks. Each calls the shared
 * controls directly unless a batch opened by IniciarLote covers the row's company. In a batch, the
 * answers are kept in FLote per date, and the item dates come from one query. An import skips all
 * of these checks, and EncerrarLote drops the cached answers.
 */
#include "VexaDMPatrimonioObjPerc_U.h"

#include "EnField.h"
#include "Nutildb.h"
#include "TLeitorSQL.h"
#include "TResultadoSQL.h"
#include "TnProvedor.h"
#include "TVexaDMControleApuracao.h"
#include "TnClientDataSet.h"
#include "TnDMControleUsuario.h"
#include "TnField.h"
#include "VexaPercentuaisItem.h"
#include "VexasfuncoesItens.h"

TVexaDMPatrimonioObjPerc::TVexaDMPatrimonioObjPerc(QObject *parent)
    : TVexaDMObjetoCabecalho(
          {.Tabela = QStringLiteral("PATRIMONIOOBJPERC"),
           .Caption = QStringLiteral("Percentuais de Encargo"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Parceiro = QStringLiteral("VexaDCPatrimonioObjPerc"),
           .Ordem = QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJCTB;DATAINICIAL"),
           .PodeAlterarChave = false,
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\10 Item"),
                      .Caption = QStringLiteral("Percentuais de Encargo"),
                      .Ordem = 40}},
           .Campos = VexaPercentuaisItem::Campos()},
          parent)
{
    // No handlers of its own when the rows are written: they go in groups.
    Provedor()->GravarEmGrupos = true;
}

// Replaces any earlier batch. The item dates are read now, while the window and calculation
// answers start empty and fill as rows are checked.
void TVexaDMPatrimonioObjPerc::IniciarLote(int codigoEmpresa)
{
    TLote lote{.Empresa = codigoEmpresa};
    // One query for the whole company. A repeated item code keeps the date of the last row read.
    for (TLeitorSQL l(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, DATALCTOPAT from PATRIMONIOOBJCTB where "
                                     "CODIGOEMPRESA = :E"),
                      QVariantList{codigoEmpresa});
         l.Proxima();)
        lote.DatasItens.insert(l.Inteiro(0), l.Data(1));
    // The batch is built locally and moved in last, so FLote only changes once the read has
    // finished.
    FLote = std::move(lote);
}

void TVexaDMPatrimonioObjPerc::ValidarJanela(const QString &campo)
{
    const TnClientDataSet *ds = nClientDataSet();
    const TnField *f = ds->FieldByName(campo);
    // A null date, a row of another company, or no open batch goes straight to the per-row check,
    // so null dates are never cached.
    if (!FLote || f->IsNull() || ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->AsInteger() != FLote->Empresa) {
        ControleUsuario().ValidarAcaoUsuarioPat(*ds, campo);
        return;
    }
    const QDate data = f->AsDate();
    auto it = FLote->Janela.find(data);
    if (it == FLote->Janela.end())
        it = FLote->Janela.insert(data, ControleUsuario().VerificarLimiteUsuarioLctoPat(FLote->Empresa, 0, data, data));
    // A non-empty stored message is the error, raised on the checked field.
    if (!it->isEmpty())
        throw EnField(campo, *it);
}

bool TVexaDMPatrimonioObjPerc::ForaDeApuracao(const QString &campo)
{
    const TnClientDataSet *ds = nClientDataSet();
    const TnField *f = ds->FieldByName(campo);
    if (!FLote || f->IsNull() || ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->AsInteger() != FLote->Empresa)
        return ControleApuracao().ValidarDataApuracao(*ds, campo, true);
    const QDate data = f->AsDate();
    auto it = FLote->ForaDeApuracao.find(data);
    if (it == FLote->ForaDeApuracao.end())
        it = FLote->ForaDeApuracao.insert(data, ControleApuracao().ValidarDataApuracao(*ds, campo, true));
    return *it;
}

bool TVexaDMPatrimonioObjPerc::DepoisDoItem(int empresa, qint64 item, const QDate &data)
{
    if (!FLote || empresa != FLote->Empresa)
        return Vexasfuncoes_u::VerificarDataObjeto(empresa, item, data);
    // As VerificarDataObjeto answers: an unknown item or an empty date passes.
    const auto it = FLote->DatasItens.constFind(item);
    // Example: item date 2020-03-01 rejects 2020-02-15 and accepts 2020-03-01 itself.
    return it == FLote->DatasItens.cend() || !data.isValid() || data >= *it;
}

void TVexaDMPatrimonioObjPerc::ValidarDado()
{
    TVexaDMObjetoCabecalho::ValidarDado();
    // An import keeps only the base class's checks.
    if (FImportacao)
        return;
    TnClientDataSet *ds = nClientDataSet();
    // Order: window, initial period, final period, item date; the first failure raises.
    ValidarJanela(QStringLiteral("DataInicial"));
    TnField *inicial = ds->FieldByName(QStringLiteral("DATAINICIAL"));
    TnField *final = ds->FieldByName(QStringLiteral("DATAFINAL"));
    if (!ForaDeApuracao(QStringLiteral("DATAINICIAL")))
        throw EnField(inicial->FieldName(),
                      QStringLiteral("Já foi efetuada a apuração no período da data inicial. Exclua a apuração para "
                                     "poder cadastrar esta data."),
                      inicial);
    if (!ForaDeApuracao(QStringLiteral("DATAFINAL")))
        throw EnField(final->FieldName(),
                      QStringLiteral("Já foi efetuada a apuração no período da data final. Exclua a apuração para "
                                     "poder cadastrar esta data."),
                      final);
    if (!DepoisDoItem(int(ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->AsInteger()),
                      ds->FieldByName(QStringLiteral("CODIGOPATRIMONIOOBJCTB"))->AsLargeInt(), inicial->AsDate()))
        throw EnField(inicial->FieldName(),
                      QStringLiteral("A ") + inicial->DisplayLabel()
                          + QStringLiteral(" não pode ser anterior à data de cadastro do item."),
                      inicial);
}

void TVexaDMPatrimonioObjPerc::nClientDataSetBeforeDelete(TnClientDataSet *ds)
{
    TVexaDMObjetoCabecalho::nClientDataSetBeforeDelete(ds);
    if (FImportacao)
        return;
    // A row still being inserted skips the window check but not the calculation check below.
    if (ds->State() != dsInsert)
        ValidarJanela(QStringLiteral("DataInicial"));
    // Only the first day counts on a delete.
    if (!ForaDeApuracao(QStringLiteral("DATAINICIAL"))) {
        TnField *inicial = ds->FieldByName(QStringLiteral("DATAINICIAL"));
        throw EnField(inicial->FieldName(),
                      QStringLiteral("Já foi efetuada a apuração no período da data inicial. Exclua a apuração para "
                                     "poder excluir este registro."),
                      inicial);
    }
}

VEXA_REGISTRAR_CLASSE(TVexaDMPatrimonioObjPerc);
