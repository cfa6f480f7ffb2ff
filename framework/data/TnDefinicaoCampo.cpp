/*
 * Builds the definition of one field as its module declares it. Properties the module sets itself
 * are marked local, so the data dictionary's entry only fills those still empty and unmarked.
 * AplicarAoCampo then copies the result onto the dataset's field. CondicaoLookup and
 * CampoChaveNoLookup give the condition and the key column under which a field's code is sought in
 * its lookup.
 */
#include "TnDefinicaoCampo.h"

#include "EnErro.h"
#include "NutilCDS.h"
#include "Nutildicionario.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnField.h"

TnDefinicaoCampo::TnDefinicaoCampo(const QString &nomeCampo)
    : NomeCampo(nomeCampo)
{
}

void TnDefinicaoCampo::DefinirLocal(const QString &propriedade)
{
    // Names are compared ignoring case, so each property is recorded once however it is spelled.
    if (!EhLocal(propriedade))
        PropriedadesLocais << propriedade;
}

bool TnDefinicaoCampo::EhLocal(const QString &propriedade) const
{
    return PropriedadesLocais.contains(propriedade, Qt::CaseInsensitive);
}

QString TnDefinicaoCampo::CondicaoLookup() const
{
    QStringList condicoes;
    // Each condition is trimmed and parenthesised, and blank ones are skipped. For example, "ATIVO
    // = 'S'" and "TIPO = 2" give "(ATIVO = 'S') and (TIPO = 2)", while none gives an empty string.
    // The row's condition is only read when it is set.
    for (const QString &c : {FiltroLookup, RestricaoLookup,
                             RestricaoLookupDaLinha ? RestricaoLookupDaLinha() : QString()})
        if (!c.trimmed().isEmpty())
            condicoes << QStringLiteral("(%1)").arg(c.trimmed());
    return condicoes.join(QStringLiteral(" and "));
}

void TnDefinicaoCampo::AplicarDicionario(const TnEntradaDicionario &e)
{
    auto texto = [this](QString &destino, const QString &origem, const char *propriedade) {
        if (destino.isEmpty() && !EhLocal(QLatin1String(propriedade)))
            destino = origem;
    };
    texto(Rotulo, e.Rotulo, "DisplayLabel");
    texto(Dica, e.Dica, "Hint");
    texto(FormatoExibicao, e.FormatoExibicao, "DisplayFormat");
    texto(FormatoEdicao, e.FormatoEdicao, "EditFormat");
    texto(Lista, e.Lista, "Lista");
    texto(CaracteresAceitos, e.CaracteresAceitos, "CaracteresAceitos");
    texto(MensagemFaixa, e.MensagemFaixa, "MensagemFaixa");
    texto(ClasseLookup, e.ClasseLookup, "ClasseLookup");
    // The key, result and filter are guarded by the "ClasseLookup" mark too, so a lookup class
    // chosen locally takes none of the dictionary's lookup settings.
    texto(CamposChaveLookup, e.CamposChaveLookup, "ClasseLookup");
    texto(CampoResultadoLookup, e.CampoResultadoLookup, "ClasseLookup");
    texto(FiltroLookup, e.FiltroLookup, "ClasseLookup");
    if (e.Maiusculo && !EhLocal(QStringLiteral("Maiusculo")))
        Maiusculo = true;
    // Bounds are taken only while still null, so a value the module set wins.
    if (Minimo.isNull() && !EhLocal(QStringLiteral("Minimo")))
        Minimo = e.Minimo;
    if (Maximo.isNull() && !EhLocal(QStringLiteral("Maximo")))
        Maximo = e.Maximo;
}

void TnDefinicaoCampo::AplicarAoCampo(TnField *campo) const
{
    if (!Rotulo.isEmpty())
        campo->SetDisplayLabel(Rotulo);
    if (!Dica.isEmpty())
        campo->Hint = Dica;
    if (!FormatoExibicao.isEmpty())
        campo->DisplayFormat = FormatoExibicao;
    if (!FormatoEdicao.isEmpty())
        campo->EditFormat = FormatoEdicao;
    // Unlike the texts, these three flags are always copied, overwriting what the field held.
    campo->Required = Requerido;
    campo->Visible = Visivel;
    campo->ReadOnly = SomenteLeitura;
    // At most one of list, month-year or set-text handling is installed, and an existing set-text
    // handler is kept.
    if (!Lista.isEmpty())
        Nutildicionario::LigarLista(campo, Lista);
    else if (FormatoExibicao.compare(QLatin1String("mm/yyyy"), Qt::CaseInsensitive) == 0)
        Nutildicionario::LigarMesAno(campo);
    else if ((Maiusculo || !CaracteresAceitos.isEmpty()) && !campo->OnSetText) {
        const bool maiusculo = Maiusculo;
        const QString aceitos = CaracteresAceitos;
        campo->OnSetText = [maiusculo, aceitos](TnField *f, const QString &texto) {
            // A character outside the accepted set raises before anything is stored, leaving the
            // field's value unchanged.
            if (!aceitos.isEmpty())
                for (const QChar c : texto)
                    if (!aceitos.contains(c))
                        throw EnErro(QStringLiteral("Caractere inválido em %1: '%2'").arg(f->DisplayLabel(), c));
            f->SetAsString(maiusculo ? texto.toUpper() : texto);
        };
    }
}

QString TnDefinicaoCampo::CampoChaveNoLookup(const TnDMClientDataSet &lookup) const
{
    // For example, "CODIGOEMPRESA;CODIGOPRODUTO" gives CODIGOPRODUTO. It is kept when it is in the
    // lookup's key or is a column of its dataset; otherwise the lookup's last key column is used.
    const QString ultimo =
        (CamposChaveLookup.isEmpty() ? NomeCampo : CamposChaveLookup).section(QLatin1Char(';'), -1).trimmed();
    const QStringList chave = Nutildb::SepararCampos(lookup.ChavePrimaria());
    if (chave.isEmpty() || chave.contains(ultimo, Qt::CaseInsensitive) || lookup.nClientDataSet()->FindField(ultimo))
        return ultimo;
    return chave.last();
}
