/*
 * Builds, for one asset, a one-row in-memory module whose fields are the details defined for the
 * asset's group, and writes those values back when the row is posted. CriarCadastroGrupo
 * constructs the module, which reads PATGRUPODETALHE and defines one column per detail, and then
 * creates it. Only when at least one field exists does it open the module and call Carregar, which
 * fills the single row from PATBEMGRUPODETALHE. Carregar sets FCarregando so that its own post
 * does not write anything back. Every later post replaces the asset's stored values in a
 * transaction of its own, and the service keeps both the current module and the one before it.
 */
#include "TVexaServicosGrupo.h"

#include "Nutildb.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnTransacao.h"
#include "Utilitarios.h"

#include <QStringList>

namespace {

// One field per detail of the group; the row holds the asset's values.
class TVexaDMCadastroGrupo : public TnDMClientDataSet {
public:
    // Each detail row gives a field named DETALHE followed by its code, so detail 12 gives
    // DETALHE12. The codes are kept in FDetalhes in the query's order, so the post handler can
    // visit the same fields.
    TVexaDMCadastroGrupo(qint64 codigoBem, qint64 codigoGrupo) : FCodigoBem(codigoBem)
    {
        Caption = QStringLiteral("Detalhes do Grupo/Família");
        OnLine = false;
        FIgnorarPrepararSQL = true;
        TnClientDataSet *ds = nClientDataSet();
        const TResultadoSQL detalhes = Nutildb::ConsultarSQL(
            QStringLiteral("select CODIGODETALHE, DESCRICAO, TIPODETALHE, VALORES from PATGRUPODETALHE where "
                           "CODIGOGRUPO = :G order by CODIGODETALHE"),
            {codigoGrupo});
        QList<TnColunaResultado> colunas;
        for (const QVariantList &l : detalhes.Linhas) {
            const QString nome = QStringLiteral("DETALHE%1").arg(l[0].toLongLong());
            const QString tipo = l[2].toString().trimmed().toUpper();
            TnDefinicaoCampo &def = Definir(nome);
            def.Rotulo = l[1].toString();
            if (tipo == QLatin1String("DICNUMERICO") || tipo == QLatin1String("DICVALOR")) {
                colunas.append({.Nome = nome, .Tipo = ftFloat});
                def.Dicionario = tipo;
            } else if (tipo == QLatin1String("DICDATA") || tipo == QLatin1String("DICDATAMESANO")) {
                colunas.append({.Nome = nome, .Tipo = ftDate});
                def.Dicionario = tipo;
            } else {
                // Any kind not matched above, LISTA and unknown kinds included, becomes a text
                // column: 255 characters for DICTEXTO and 500 for every other kind.
                colunas.append({.Nome = nome, .Tamanho = tipo == QLatin1String("DICTEXTO") ? 255 : 500});
                if (tipo == QLatin1String("LISTA")) {
                    QStringList itens;
                    // VALORES is split on ';' with empty items dropped, and each trimmed item
                    // becomes 'value=value', so the shown and stored text are the same. For
                    // example, 'A; B;' gives 'A=A;B=B'.
                    for (const QString &v : l[3].toString().split(QLatin1Char(';'), Qt::SkipEmptyParts))
                        itens << v.trimmed() + QLatin1Char('=') + v.trimmed();
                    def.Lista = itens.join(QLatin1Char(';'));
                }
            }
            FDetalhes << l[0].toLongLong();
        }
        // The columns are defined only after the loop. A group without detail rows defines none,
        // and CriarCadastroGrupo tests for that through FieldCount.
        ds->DefinirColunas(colunas);
    }

    qint64 CodigoBem() const { return FCodigoBem; }

    // Appends the only row, fills it and posts it while FCarregando is set, so the write-back in
    // nClientDataSetAfterPost is skipped for this load.
    void Carregar()
    {
        TnClientDataSet *ds = nClientDataSet();
        FCarregando = true;
        ds->Append();
        const TResultadoSQL valores = Nutildb::ConsultarSQL(
            QStringLiteral("select CODIGODETALHE, VALOR from PATBEMGRUPODETALHE where CODIGOBEM = :B"), {FCodigoBem});
        for (const QVariantList &l : valores.Linhas) {
            // Stored values whose code has no field in the group are skipped, and so are null
            // values.
            TnField *f = ds->FindField(QStringLiteral("DETALHE%1").arg(l[0].toLongLong()));
            if (!f || l[1].isNull())
                continue;
            const QString texto = l[1].toString();
            if (f->DataType() == ftDate)
                f->SetValue(QDate::fromString(texto, Qt::ISODate));
            else if (f->DataType() == ftFloat)
                f->SetValue(texto.toDouble());
            else
                f->SetAsString(texto);
        }
        ds->Post();
        ds->MergeChangeLog();
        FCarregando = false;
    }

    // The base handler runs first. Outside loading, the handler deletes all of the asset's
    // PATBEMGRUPODETALHE rows and inserts one row per field that is neither null nor blank,
    // committing the transaction here.
    void nClientDataSetAfterPost(TnClientDataSet *ds) override
    {
        TnDMClientDataSet::nClientDataSetAfterPost(ds);
        if (FCarregando)
            return;
        TnTransacao transacao;
        Nutildb::ExecutarSQLDireto(QStringLiteral("delete from PATBEMGRUPODETALHE where CODIGOBEM = :B"), {FCodigoBem});
        for (const qint64 detalhe : FDetalhes) {
            const TnField *f = ds->FieldByName(QStringLiteral("DETALHE%1").arg(detalhe));
            if (f->IsNull() || f->AsString().trimmed().isEmpty())
                continue;
            const QString valor = f->DataType() == ftDate    ? f->AsDate().toString(Qt::ISODate)
                                  : f->DataType() == ftFloat ? QString::number(f->AsFloat(), 'g', 15)
                                                             : f->AsString();
            Nutildb::ExecutarSQLDireto(QStringLiteral("insert into PATBEMGRUPODETALHE (CODIGOBEM, CODIGODETALHE, VALOR) "
                                                      "values (:B, :D, :V)"),
                                       {FCodigoBem, detalhe, valor});
        }
        transacao.Commit();
    }

private:
    qint64 FCodigoBem;
    QList<qint64> FDetalhes;
    bool FCarregando = false;
};

} // namespace

struct TVexaServicosGrupo::TDados {
    // The module returned by the latest CriarCadastroGrupo.
    TnDMPtr Cadastro;
    // The previous call's module, freed by the next call (its form may still be shown).
    TnDMPtr Anterior;
};

TVexaServicosGrupo::TVexaServicosGrupo() : d(new TDados) {}

// Unregisters the instance from the utilities before freeing its data.
TVexaServicosGrupo::~TVexaServicosGrupo()
{
    DesRegistrarUtilitarios(this);
    delete d;
}

TVexaServicosGrupo &ServicosGrupo()
{
    return Utilitarios::Obter<TVexaServicosGrupo>();
}

TnDMClientDataSet *TVexaServicosGrupo::CriarCadastroGrupo(qint64 codigoBem, qint64 codigoGrupo)
{
    // The current module moves into Anterior, replacing the module held there by the call before.
    // A form may still show the module that has just moved.
    d->Anterior = std::move(d->Cadastro);
    auto *cadastro = new TVexaDMCadastroGrupo(codigoBem, codigoGrupo);
    d->Cadastro = TnDMPtr(cadastro);
    // The caller gets the module whether or not it has fields, and must test FieldCount itself
    // before using the row.
    cadastro->Criar();
    if (cadastro->nClientDataSet()->FieldCount() > 0) {
        cadastro->Abrir();
        cadastro->Carregar();
    }
    return cadastro;
}

// Releases both the current and the previous module, so the next CriarCadastroGrupo starts with
// nothing kept.
void TVexaServicosGrupo::DestruirObjetos()
{
    d->Cadastro.reset();
    d->Anterior.reset();
}
