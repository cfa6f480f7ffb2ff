#pragma once
// Row mappers: the rows of a query result read into structures, column by name,
// so that two statements over the same table may select different columns in
// different orders and share one mapping.
//
//   const TnMapaLinha<TConfiguracaoEncargo> mapa{
//       {"CODIGOCFGBEM", &TConfiguracaoEncargo::CodigoCfgBem},
//       {"TIPOCONFIGURACAO", &TConfiguracaoEncargo::TipoConfiguracao},
//       {"DATAINICIAL", &TConfiguracaoEncargo::DataInicial}};
//   const auto leitor = mapa.Ligar(resultado);        // once per result
//   for (const QVariantList &l : resultado.Linhas)
//       cfgs.push_back(leitor.Ler(l));
//
// Column names ignore letter case. A member whose column the result lacks, or
// whose value is NULL, keeps the value it has (Ler: the structure's default).
// Numbers and dates read as the engines give them (SQLite's texts are parsed).

#include "TResultadoSQL.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <vector>

namespace NmapaLinha {
// Non-null values only: the member is left alone for NULL.
void Atribuir(qint64 &membro, const QVariant &v);
void Atribuir(int &membro, const QVariant &v);
void Atribuir(double &membro, const QVariant &v);
void Atribuir(QDate &membro, const QVariant &v);
void Atribuir(QString &membro, const QVariant &v);
} // namespace NmapaLinha

template <class T>
class TnMapaLinha {
public:
    struct TMembro {
        QString Coluna;
        std::function<void(T &, const QVariant &)> Atribuir;

        template <class M>
        TMembro(const char *coluna, M T::*membro)
            : Coluna(QLatin1String(coluna)),
              Atribuir([membro](T &alvo, const QVariant &v) { NmapaLinha::Atribuir(alvo.*membro, v); })
        {
        }
    };

    TnMapaLinha(std::initializer_list<TMembro> membros) : FMembros(membros) {}

    // The mapping bound to one result's column positions.
    class TLeitor {
    public:
        void Preencher(T &alvo, const QVariantList &linha) const
        {
            for (const auto &[indice, membro] : FLigados)
                membro.Atribuir(alvo, linha.at(indice));
        }
        T Ler(const QVariantList &linha) const
        {
            T alvo{};
            Preencher(alvo, linha);
            return alvo;
        }

    private:
        friend class TnMapaLinha;
        std::vector<std::pair<int, TMembro>> FLigados;
    };

    TLeitor Ligar(const TResultadoSQL &resultado) const
    {
        TLeitor leitor;
        for (const TMembro &m : FMembros)
            if (const int i = resultado.IndiceColuna(m.Coluna); i >= 0)
                leitor.FLigados.push_back({i, m});
        return leitor;
    }

private:
    std::vector<TMembro> FMembros;
};
