/*
 * Keeps the names of the variables that rules may use and maps each name to an index. Registration
 * (RegistrarPAT, CriarFieldsPatValorAdic) sets the flag and the additional-value codes, and
 * Reindexar rebuilds the name list and the upper-case lookup from them. Compilar resolves a rule's
 * names through IndiceVariavel, so a rule compiled before registration sees every name as unknown.
 */
#include "TnDMRegraBaseCalculo.h"

#include "Nutildb.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"

#include <algorithm>

TnDMRegraBaseCalculo::TnDMRegraBaseCalculo() : FVarPat(std::make_unique<TnClientDataSet>())
{
    FVarPat->setObjectName(QStringLiteral("cdsVarPat"));
    QList<TnColunaResultado> colunas;
    // One float column per asset variable, in VariaveisPat order, which is also the order of the
    // indexes that Reindexar gives them.
    for (const QString &nome : NregraPat::VariaveisPat())
        colunas.append({.Nome = nome, .Tipo = ftFloat});
    FVarPat->DefinirColunas(colunas);
    FVarPat->CreateDataSet();
}

TnDMRegraBaseCalculo::~TnDMRegraBaseCalculo() = default;

void TnDMRegraBaseCalculo::RegistrarPAT()
{
    FRegistrado = true;
    // Without an open connection VALORADICIONAL cannot be read, so only the asset variables get
    // indexes.
    if (nDMConexaoAtual())
        CriarFieldsPatValorAdic();
    else
        Reindexar();
}

void TnDMRegraBaseCalculo::UnRegistrarFIS()
{
    FRegistrado = false;
    FValoresAdicionais.clear();
    Reindexar();
}

void TnDMRegraBaseCalculo::CriarFieldsPatValorAdic()
{
    QList<qint64> codigos;
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select CODIGOVALORADICIONAL from VALORADICIONAL order by CODIGOVALORADICIONAL"));
    for (const QVariantList &linha : r.Linhas)
        codigos.append(linha.at(0).toLongLong());
    CriarFieldsPatValorAdic(codigos);
}

void TnDMRegraBaseCalculo::CriarFieldsPatValorAdic(QList<qint64> codigos)
{
    // Sorted and without repeats: the codes {7, 3, 7} become {3, 7}, so code 3 takes the first
    // index after the asset variables and code 7 the next one.
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    FValoresAdicionais = codigos;
    FRegistrado = true;
    Reindexar();
}

void TnDMRegraBaseCalculo::Reindexar()
{
    FNomes.clear();
    FIndices.clear();
    // While unregistered, both stay empty, so IndiceVariavel gives -1 for every name and
    // QuantidadeVariaveis gives 0.
    if (!FRegistrado)
        return;
    FNomes = NregraPat::VariaveisPat();
    for (qint64 codigo : FValoresAdicionais)
        FNomes.append(NregraPat::NomeVariavelValorAdicional(codigo));
    for (int i = 0; i < FNomes.size(); ++i)
        FIndices.insert(FNomes.at(i).toUpper(), i);
}

int TnDMRegraBaseCalculo::IndiceVariavel(const QString &nome) const
{
    return FIndices.value(nome.toUpper(), -1);
}

qint64 TnDMRegraBaseCalculo::CodigoValorAdicional(int indice) const
{
    const int base = int(NregraPat::VariaveisPat().size());
    // The index minus the count of asset variables picks the code; asset indexes and indexes past
    // the end give 0.
    return indice >= base && indice - base < FValoresAdicionais.size() ? FValoresAdicionais.at(indice - base) : 0;
}

TRegraPat TnDMRegraBaseCalculo::Compilar(const QString &regra) const
{
    return TRegraPat::Compilar(regra, [this](const QString &nome) { return IndiceVariavel(nome); });
}

bool TnDMRegraBaseCalculo::ValidarFormulaPAT(const QString &regra) const { return Compilar(regra).Valida(); }
