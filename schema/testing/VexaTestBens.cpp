/*
 * Builds test rows for assets and for items of the older item model. Each constructor and row
 * method merges the caller's columns with defaults from the owner and inserts the row at once
 * through Inserir, so rows are stored in call order. TBemTeste keeps the asset's company and
 * acquisition date so that its allocations and books take them. Gravado reads these values back
 * for an asset that is already stored. EncargosAlemDoValor checks stored data by comparing each
 * asset book's net charges with the value left after write-offs.
 */
#include "VexaTestBens.h"

#include "EnErro.h"
#include "Nutil.h"
#include "Nutildb.h"

#include <algorithm>
#include <map>

namespace VexaTest {

namespace {

// Matches the column name without regard to case, so "valor" finds "VALOR". The first match wins.
// A missing column gives an invalid QVariant, which Com treats as absent.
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
    // Owner defaults go after the caller's columns, and only for columns without a valid caller
    // value. For example, caller {VALOR} and owner {CODIGOBEM 7, CODIGOEMPRESA 1} give VALOR,
    // CODIGOBEM, CODIGOEMPRESA.
    for (const auto &[nome, valor] : doDono)
        if (valor.isValid() && !ValorDe(campos, nome).isValid())
            campos.append({nome, valor});
    return campos;
}

// Pairs names and values by position. A row shorter than the column list gets invalid values from
// QList::value, which Com can then fill from the owner. Extra row values are ignored.
TCampos Campos(const QStringList &colunas, const QVariantList &linha)
{
    TCampos campos;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        campos.append({colunas[i], linha.value(i)});
    return campos;
}

} // namespace

// Company and acquisition date are read from the merged row, so a caller's own company or date
// carries on to later row methods. Without DATAAQUISICAO, FAquisicao stays invalid and Com leaves
// DATAINICIAL out.
TBemTeste::TBemTeste(qint64 codigo, const TCampos &campos) : FCodigo(codigo)
{
    const TCampos linha = Com(campos, {{"CODIGOBEM", codigo}, {"CODIGOEMPRESA", 1}, {"NUMEROBEM", codigo}});
    FEmpresa = ValorDe(linha, QStringLiteral("CODIGOEMPRESA"));
    FAquisicao = ValorDe(linha, QStringLiteral("DATAAQUISICAO"));
    Inserir(QStringLiteral("PATBEM"), linha);
}

// Reads the row back instead of inserting one. A missing asset gives an invalid value and a null
// company gives a null one; both raise EnErro before the date is read.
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

// Unless the caller gives them, the start date is the asset's acquisition date and the quantity is
// 1. Returning *this lets calls chain.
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

// Key 0 is only a fallback: a key column among colunas overrides it, because Com keeps the
// caller's valid values.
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
    // An absent item gives an invalid value and raises EnErro. The company is taken from the
    // argument, not read back.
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

QString EncargosAlemDoValor()
{
    // Per asset: its value and the share of it written off.
    std::map<qint64, std::pair<double, double>> bens;
    for (const QVariantList &l :
         Nutildb::ConsultarSQL(QStringLiteral("select B.CODIGOBEM, B.VALOR, (select sum(X.VALOR) from "
                                              "PATBAIXABEMCONTACONTABIL X join PATBEMCONTACONTABIL A on "
                                              "A.CODIGOBEMCONTACONTABIL = X.CODIGOBEMCONTACONTABIL where "
                                              "A.CODIGOBEM = B.CODIGOBEM) from PATBEM B"))
             .Linhas) {
        const double valor = l[1].toDouble();
        // The written-off share is the sum of write-offs over the asset's allocations divided by
        // its value, capped at 1. For example, value 1000 with write-offs of 250 gives 0.25. A
        // null sum reads as 0, and a value of zero or below gives 0.
        bens[l[0].toLongLong()] = {valor, valor > 0 ? std::min(1.0, l[2].toDouble() / valor) : 0.0};
    }
    // Per asset and book (0 fiscal): the largest corporate value.
    std::map<std::pair<qint64, int>, double> societarios;
    // Rows with TIPODEPRECIACAO 1 are left out because the charge query counts them in book 0
    // (fiscal), which uses the asset's own value.
    for (const QVariantList &l :
         Nutildb::ConsultarSQL(QStringLiteral("select CODIGOBEM, TIPOCONFIGURACAO, max(VALORSOCIETARIO) from "
                                              "PATCFGBEM where TIPODEPRECIACAO <> 1 group by CODIGOBEM, "
                                              "TIPOCONFIGURACAO"))
             .Linhas)
        societarios[{l[0].toLongLong(), l[1].toInt()}] = l[2].toDouble();
    QString r;
    // Charge types 1, 5 and 6 add, and every other type subtracts. Rows with TIPODEPRECIACAO 1
    // fall into book 0 whatever their TIPOCONFIGURACAO.
    for (const QVariantList &l :
         Nutildb::ConsultarSQL(
             QStringLiteral("select CODIGOBEM, case when TIPODEPRECIACAO = 1 then 0 else TIPOCONFIGURACAO end, "
                            "sum(case when TIPOENCARGO in (1, 5, 6) then VALOR else -VALOR end) from "
                            "PATENCCONTACONTABIL group by CODIGOBEM, case when TIPODEPRECIACAO = 1 then 0 else "
                            "TIPOCONFIGURACAO end order by 1, 2"))
             .Linhas) {
        const qint64 bem = l[0].toLongLong();
        const int livro = l[1].toInt();
        // operator[] creates a zero entry when a lookup misses, so an asset without a PATBEM row,
        // or a book without a corporate value, is measured against 0.
        const auto &[valorBem, baixado] = bens[bem];
        const double base = livro == 0 ? valorBem : societarios[{bem, livro}];
        // For example, base 1000 with share 0.25 leaves 750.00. Charges of 750.004 round to 750.00
        // and pass; 750.01 exceeds 750.005 and is listed.
        const double restante = Nutil::RoundValor(base * (1 - baixado), 2);
        const double encargos = Nutil::RoundValor(l[2].toDouble(), 2);
        if (encargos > restante + 0.005)
            r += QStringLiteral("bem %1 livro %2: encargos %3 > valor %4\n")
                     .arg(bem)
                     .arg(livro)
                     .arg(encargos, 0, 'f', 2)
                     .arg(restante, 0, 'f', 2);
    }
    return r;
}

} // namespace VexaTest
