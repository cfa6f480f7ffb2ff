/*
 * Keeps the master asset's values in the detail module and ties the dataset to them.
 * PrepararDetalhe stores the values and filters the dataset by CODIGOBEM. It reads the dataset
 * again only when the code changed and the dataset is active and not being inserted or edited. The
 * two loaders feed PrepararDetalhe, one from a master dataset row and one from a PATBEM query.
 * AtualizarParametro runs after open when no asset is set outside import mode. New rows receive
 * the asset keys, validation checks them, and each post calls back the master.
 */
#include "TVexaDMPatBemDetalhe.h"

#include "EnErro.h"
#include "EnField.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TnClientDataSet.h"
#include "TnControleConfiguracaoPat.h"
#include "TnSelecao.h"

void TVexaDMPatBemDetalhe::PrepararDetalhe(int codigoEmpresa, qint64 codigoBem, qint64 numeroBem, int adicao,
                                           const QDate &dataAquisicao, double quantidade, double valor)
{
    // Compared before the fields are overwritten, so a repeated call with the same code refreshes
    // the values and the filter without reopening.
    const bool mudou = codigoBem != FCodigoBem;
    FCodigoEmpresa = codigoEmpresa;
    FCodigoBem = codigoBem;
    FNumeroBem = numeroBem;
    FAdicao = adicao;
    FDataAquisicao = dataAquisicao;
    FQuantidade = quantidade;
    FValorTotalBem = valor;
    LimitarAoBem(mudou);
}

void TVexaDMPatBemDetalhe::CarregarInfoLancamentoBem(TnClientDataSet *mestre)
{
    auto valor = [mestre](const char *nome) { return mestre->FieldByName(QLatin1String(nome)); };
    PrepararDetalhe(int(valor("CODIGOEMPRESA")->AsInteger()), valor("CODIGOBEM")->AsLargeInt(),
                    valor("NUMEROBEM")->AsLargeInt(), int(valor("ADICAO")->AsInteger()),
                    valor("DATAAQUISICAO")->AsDate(), valor("QUANTIDADE")->AsFloat(), valor("VALOR")->AsFloat());
}

void TVexaDMPatBemDetalhe::CarregarInfoLancamentoBemBanco(qint64 codigoBem)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select CODIGOEMPRESA, NUMEROBEM, ADICAO, DATAAQUISICAO, QUANTIDADE, VALOR from PATBEM "
                       "where CODIGOBEM = :pCodigoBem"),
        {codigoBem});
    if (r.Linhas.isEmpty()) {
        // An unknown code keeps the current company and zeroes everything else, so the filter then
        // uses CODIGOBEM 0.
        PrepararDetalhe(FCodigoEmpresa, 0, 0, 0, QDate(), 0, 0);
        return;
    }
    // Columns follow the select: company, number, addition, date, quantity, value. The code itself
    // is not selected, so the argument is passed on.
    const QVariantList &l = r.Linhas.first();
    PrepararDetalhe(l[0].toInt(), codigoBem, l[1].toLongLong(), l[2].toInt(), l[3].toDate(),
                    l[4].toDouble(), l[5].toDouble());
}

void TVexaDMPatBemDetalhe::AtualizarParametro()
{
    // A missing or non-numeric global gives 0 through StrToIntDef, which leaves the current
    // company; only a positive code replaces it.
    const int empresa = int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresa")), 0));
    if (empresa > 0)
        FCodigoEmpresa = empresa;
    const TnParams &selecao = Selecao().GetParams();
    // Only used when no master asset was handed over, so a set asset is never replaced by the
    // selection.
    if (FCodigoBem == 0 && selecao.TemValor(QStringLiteral("CODIGOBEM")))
        CarregarInfoLancamentoBemBanco(selecao.Valor(QStringLiteral("CODIGOBEM")).toLongLong());
}

bool TVexaDMPatBemDetalhe::EstaInserindoOuAlterando() const
{
    const TnDataSetState e = nClientDataSet()->State();
    return e == dsInsert || e == dsEdit;
}

void TVexaDMPatBemDetalhe::LimitarAoBem(bool bemMudou)
{
    SetFiltroCampos({{QStringLiteral("CODIGOBEM"), FCodigoBem}});
    // A closed dataset is not reopened here, since it opens later with the filter; nor is one in
    // insert or edit, which keeps a pending row from being read over.
    if (bemMudou && nClientDataSet()->Active() && !EstaInserindoOuAlterando())
        Abrir();
}

void TVexaDMPatBemDetalhe::nClientDataSetAfterOpen(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetAfterOpen(ds);
    // Runs after the inherited step. A reload started from here reopens the dataset; that second
    // open finds the asset set and stops. An unknown selected code leaves the asset 0 and
    // unchanged, so no reopen follows.
    if (FCodigoBem == 0 && !FImportacao)
        AtualizarParametro();
}

void TVexaDMPatBemDetalhe::nClientDataSetNewRecord(TnClientDataSet *ds)
{
    // Without a master asset nothing is filled, and outside import ValidarDado later refuses the
    // row.
    if (FCodigoBem != 0) {
        // Only null fields are filled, so values already given keep theirs.
        if (TnField *f = ds->FindField(QStringLiteral("CODIGOBEM")); f && f->IsNull())
            f->SetAsLargeInt(FCodigoBem);
        // The company is filled only when it is a known positive code.
        if (TnField *f = ds->FindField(QStringLiteral("CODIGOEMPRESA")); f && f->IsNull() && FCodigoEmpresa > 0)
            f->SetAsInteger(FCodigoEmpresa);
    }
    TnDMTabela::nClientDataSetNewRecord(ds);
}

void TVexaDMPatBemDetalhe::ValidarDado()
{
    // The inherited checks run even in import mode.
    TnDMTabela::ValidarDado();
    if (FImportacao)
        return;
    if (FCodigoBem == 0)
        throw EnErro(QStringLiteral("Salve o bem antes de informar os detalhes!"));
    TnField *inicio = nClientDataSet()->FindField(QStringLiteral("DATAINICIAL"));
    // Validation ends if the detail switched the rule off, there is no DATAINICIAL field, the
    // start is null, there is no acquisition date, or the start is on or after acquisition.
    // Example: acquisition 10 March and start 1 March go on to the company check; start 10 March
    // passes.
    if (!FRecusarDataAnteriorAquisicao || !inicio || inicio->IsNull() || !FDataAquisicao.isValid()
        || inicio->AsDate() >= FDataAquisicao)
        return;
    TnControleConfiguracaoPat &cfg = ControleConfiguracaoPat();
    // The company is set first so that the setting read is the master asset's company's.
    cfg.SetCodigoEmpresa(FCodigoEmpresa);
    if (!cfg.DepreciacaoRetroativa())
        throw EnField(QStringLiteral("DATAINICIAL"),
                      QStringLiteral("A data inicial não pode ser anterior à data de aquisição do bem!"), inicio);
}

void TVexaDMPatBemDetalhe::nClientDataSetAfterPost(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetAfterPost(ds);
    // An unset callback is skipped.
    if (AoGravarDetalhe)
        AoGravarDetalhe();
}

QDate TVexaDMPatBemDetalhe::InicioDaMudanca(const TnField *inicio)
{
    const QDate novo = inicio->AsDate();
    const QDate antigo = inicio->OldValue().toDate();
    // Example: old 1 May, new 1 June gives 1 May; old 1 June, new 1 May gives 1 May; an invalid
    // old value gives the new date; a cleared start with an old date gives the old one.
    return antigo.isValid() && (!novo.isValid() || antigo < novo) ? antigo : novo;
}
