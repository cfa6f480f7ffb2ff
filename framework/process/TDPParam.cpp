#include "TDPParam.h"

#include "EnErro.h"
#include "Nutildicionario.h"
#include "TnPowerParam.h"

#include <algorithm>

TDPParam::TDPParam() = default;
TDPParam::~TDPParam() = default;

void TDPParam::MapearParams(const TnPowerParam *painel)
{
    for (const TMembro &m : FMembros) {
        const TnPowerParamItem *item = painel->Find(m.Alias);
        if (!item) {
            if (m.Opcional)
                continue;
            throw EnErro(QStringLiteral("Mapeamento de parâmetros: o parâmetro '%1' não existe em %2")
                             .arg(m.Alias, painel->Caption.isEmpty() ? painel->objectName() : painel->Caption));
        }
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
    for (const TMembro &m : FMembros)
        if (std::none_of(parametros.begin(), parametros.end(),
                         [&](const TnParametro &p) { return p.Alias.compare(m.Alias, Qt::CaseInsensitive) == 0; }))
            throw EnErro(QStringLiteral("%1: o parâmetro '%2' lido não está declarado").arg(classe, m.Alias));
}
