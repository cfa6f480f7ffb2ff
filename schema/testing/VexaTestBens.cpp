#include "VexaTestBens.h"

#include "EnErro.h"

namespace VexaTest {

namespace {

QVariant ValorDe(const TCampos &campos, const QString &coluna)
{
    for (const auto &[nome, valor] : campos)
        if (nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return valor;
    return {};
}

// The caller's columns, then what the owner gives for those it left out
// (an invalid value gives nothing).
TCampos Com(TCampos campos, const TCampos &doDono)
{
    for (const auto &[nome, valor] : doDono)
        if (valor.isValid() && !ValorDe(campos, nome).isValid())
            campos.append({nome, valor});
    return campos;
}

TCampos Campos(const QStringList &colunas, const QVariantList &linha)
{
    TCampos campos;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        campos.append({colunas[i], linha.value(i)});
    return campos;
}

} // namespace

TBemTeste::TBemTeste(qint64 codigo, const TCampos &campos) : FCodigo(codigo)
{
    const TCampos linha = Com(campos, {{"CODIGOBEM", codigo}, {"CODIGOEMPRESA", 1}, {"NUMEROBEM", codigo}});
    FEmpresa = ValorDe(linha, QStringLiteral("CODIGOEMPRESA"));
    FAquisicao = ValorDe(linha, QStringLiteral("DATAAQUISICAO"));
    Inserir(QStringLiteral("PATBEM"), linha);
}

TBemTeste TBemTeste::Gravado(qint64 codigo)
{
    TBemTeste bem;
    bem.FCodigo = codigo;
    bem.FEmpresa = Valor(QStringLiteral("select CODIGOEMPRESA from PATBEM where CODIGOBEM = :B"), {codigo});
    if (!bem.FEmpresa.isValid() || bem.FEmpresa.isNull())
        throw EnErro(QStringLiteral("Bem %1 não gravado.").arg(codigo));
    bem.FAquisicao = Valor(QStringLiteral("select DATAAQUISICAO from PATBEM where CODIGOBEM = :B"), {codigo}).toDate();
    return bem;
}

const TBemTeste &TBemTeste::Alocacao(qint64 codigo, const TCampos &campos) const
{
    Inserir(QStringLiteral("PATBEMCONTACONTABIL"),
            Com(campos, {{"CODIGOBEMCONTACONTABIL", codigo}, {"CODIGOEMPRESA", FEmpresa}, {"CODIGOBEM", FCodigo},
                         {"DATAINICIAL", FAquisicao}, {"QUANTIDADE", 1}}));
    return *this;
}

const TBemTeste &TBemTeste::Livro(qint64 codigo, const TCampos &campos) const
{
    Inserir(QStringLiteral("PATCFGBEM"), Com(campos, {{"CODIGOCFGBEM", codigo}, {"CODIGOEMPRESA", FEmpresa},
                                                      {"CODIGOBEM", FCodigo}, {"DATAINICIAL", FAquisicao}}));
    return *this;
}

const TBemTeste &TBemTeste::Encargo(qint64 codigo, const TCampos &campos) const
{
    Inserir(QStringLiteral("PATENCCONTACONTABIL"),
            Com(campos, {{"CODIGOENCCONTACONTABIL", codigo}, {"CODIGOEMPRESA", FEmpresa}, {"CODIGOBEM", FCodigo}}));
    return *this;
}

const TBemTeste &TBemTeste::Alocacoes(const QStringList &colunas, const QList<QVariantList> &linhas) const
{
    for (const QVariantList &linha : linhas)
        Alocacao(0, Campos(colunas, linha));   // the key among the columns
    return *this;
}

const TBemTeste &TBemTeste::Livros(const QStringList &colunas, const QList<QVariantList> &linhas) const
{
    for (const QVariantList &linha : linhas)
        Livro(0, Campos(colunas, linha));
    return *this;
}

const TBemTeste &TBemTeste::Encargos(const QStringList &colunas, const QList<QVariantList> &linhas) const
{
    for (const QVariantList &linha : linhas)
        Encargo(0, Campos(colunas, linha));
    return *this;
}

TItemTeste::TItemTeste(qint64 codigo, const TCampos &campos) : FCodigo(codigo)
{
    const TCampos linha = Com(campos, {{"CODIGOPATRIMONIOOBJ", codigo}, {"CODIGOEMPRESA", 1}});
    FEmpresa = ValorDe(linha, QStringLiteral("CODIGOEMPRESA"));
    Inserir(QStringLiteral("PATRIMONIOOBJ"), linha);
}

TItemTeste TItemTeste::Gravado(qint64 codigo, qint64 empresa)
{
    if (!Valor(QStringLiteral("select 1 from PATRIMONIOOBJ where CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJ = :I"),
               {empresa, codigo})
             .isValid())
        throw EnErro(QStringLiteral("Item %1 da empresa %2 não gravado.").arg(codigo).arg(empresa));
    TItemTeste item;
    item.FCodigo = codigo;
    item.FEmpresa = empresa;
    return item;
}

const TItemTeste &TItemTeste::Alocacao(qint64 codigo, const TCampos &campos) const
{
    Inserir(QStringLiteral("PATRIMONIOOBJCTB"), Com(campos, {{"CODIGOPATRIMONIOOBJCTB", codigo},
                                                             {"CODIGOEMPRESA", FEmpresa},
                                                             {"CODIGOPATRIMONIOOBJ", FCodigo}}));
    return *this;
}

} // namespace VexaTest
