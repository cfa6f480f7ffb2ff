/*
 * Connects process parameter records to their panel. Nparametros::Declarar builds the panel's
 * items from a TnParametro table. MapearParams then copies each item into the member registered
 * under its alias, and VerificarAliases checks at library load that every member's alias is
 * declared. VerificarCodigosDeclarados checks a value given for a combo or checklist item against
 * that item's codes.
 */
#include "TDPParam.h"

#include "EnErro.h"
#include "EnParam.h"
#include "Nparametros.h"
#include "Nutildicionario.h"
#include "TnPowerParam.h"

#include <algorithm>

TDPParam::TDPParam() = default;
TDPParam::~TDPParam() = default;

void TDPParam::MapearParams(const TnPowerParam *painel)
{
    // Members are copied in registration order; if one raises, the members before it already hold
    // their new values.
    for (const TMembro &m : FMembros) {
        const TnPowerParamItem *item = painel->Find(m.Alias);
        if (!item) {
            if (m.Opcional)
                continue;
            throw EnErro(QStringLiteral("Mapeamento de parâmetros: o parâmetro '%1' não existe em %2")
                             .arg(m.Alias, painel->Caption.isEmpty() ? painel->objectName() : painel->Caption));
        }
        // The pointer type held in the variant picks the item reader at compile time; bool, the
        // only type left, goes through TnDicSimNaoHelper.
        std::visit(
            [item](auto *alvo) {
                using T = std::remove_pointer_t<decltype(alvo)>;
                if constexpr (std::is_same_v<T, QDate>)
                    *alvo = item->AsDate();
                else if constexpr (std::is_same_v<T, qint64>)
                    *alvo = item->AsInteger();
                else if constexpr (std::is_same_v<T, double>)
                    *alvo = item->AsFloat();
                else if constexpr (std::is_same_v<T, QString>)
                    *alvo = item->AsString();
                else
                    *alvo = TnDicSimNaoHelper::AsBoolean(item->Valor());
            },
            m.Alvo);
    }
}

void TDPParam::VerificarAliases(const QList<TnParametro> &parametros, const QString &classe) const
{
    // A linear search per member: any match ignoring case is enough, and the first member without
    // one raises.
    for (const TMembro &m : FMembros)
        if (std::none_of(parametros.begin(), parametros.end(),
                         [&](const TnParametro &p) { return p.Alias.compare(m.Alias, Qt::CaseInsensitive) == 0; }))
            throw EnErro(QStringLiteral("%1: o parâmetro '%2' lido não está declarado").arg(classe, m.Alias));
}

namespace Nparametros {

void Declarar(TnPowerParam &painel, const QList<TnParametro> &parametros)
{
    for (const TnParametro &p : parametros) {
        // Items are added in the order of the table.
        TnPowerParamItem *item = painel.Add(p.Alias, p.Caption, p.Tipo);
        item->SetRequired(p.Requerido);
        item->ListaItens = p.Lista;
        item->Default = p.Padrao;
        item->Hint = p.Dica;
        item->Dicionario = p.Dicionario;
        item->CampoLookup = p.CampoLookup;
        item->MultiplaSelecao = p.MultiplaSelecao;
        item->RestricaoLookup = p.RestricaoLookup;
        // A new panel shows each item's default; the last used values (desktop)
        // and the values given to the job executor are set over it.
        if (!p.Padrao.isEmpty())
            item->SetAsString(p.Padrao);
    }
}

void VerificarCodigosDeclarados(const TnPowerParamItem &item, const QString &valor)
{
    const bool lista = item.Tipo == TnTipoParam::CheckList;
    // Only Combo and CheckList items have codes to check; a blank value passes here.
    if ((!lista && item.Tipo != TnTipoParam::Combo) || valor.trimmed().isEmpty())
        return;
    QStringList codigos;
    for (const auto &[caption, codigo] : item.Itens())
        codigos << codigo;
    // A checklist value holds several codes separated by ';'; a combo value is a single code.
    const QStringList dados = lista ? valor.split(QLatin1Char(';')) : QStringList{valor};
    for (const QString &dado : dados)
        if (!codigos.contains(dado.trimmed()))
            throw EnParam(item.Alias(), QStringLiteral("Valor inválido para o parâmetro %1: \"%2\". %3: %4.")
                                            .arg(item.Alias(), valor,
                                                 lista ? QStringLiteral("Informe códigos separados por \";\" dentre")
                                                       : QStringLiteral("Valores aceitos"),
                                                 codigos.join(QStringLiteral(", "))));
}

} // namespace Nparametros
