// The period lists of the grid queries. Each table is read once per list (the
// allocations and write-offs once more by VexaEncargosAlocacao, which says whose
// the charges are), its rows streamed (TLeitorSQL) with the company and dates
// bound and the inclusion texts turned into conditions by FilterInterval; the
// rows are put together in memory.

#include "TVexaServicos.h"

#include "Nutil.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnDMConexao.h"
#include "VexaAlocacaoMantida.h"
#include "VexaEncargosAlocacao.h"
#include "VexaValorLivroAlocacao.h"

#include <QHash>
#include <QSet>

#include <array>

namespace
{

// The company of a list: a text that is not a code selects nothing.
bool EmpresaDoTexto(const QString &texto, int &empresa)
{
    bool ok = false;
    empresa = texto.trimmed().toInt(&ok);
    return ok;
}

QString Filtro(const char *coluna, const QString &texto)
{
    return Nutilinclusao::FilterInterval(QLatin1String(coluna), texto.trimmed());
}

// The allocation an asset's charges belong to: branch, account, cost centre and location.
struct TChaveAlocacao {
    qint64 Bem;
    qint64 Conta;
    qint64 Centro;
    qint64 Local;
    int Estab;
    bool operator==(const TChaveAlocacao &o) const
    {
        return Bem == o.Bem && Conta == o.Conta && Centro == o.Centro && Local == o.Local && Estab == o.Estab;
    }
};

size_t qHash(const TChaveAlocacao &c, size_t semente = 0)
{
    return qHashMulti(semente, c.Bem, c.Conta, c.Centro, c.Local, c.Estab);
}

} // namespace

std::vector<TBemAtivoPeriodo> TVexaServicos::ListaBensAtivosPeriodo(const QDate &data, const QString &codigoEmpresa,
                                                                    const QString &codigoEstab,
                                                                    const QString &contaCtb,
                                                                    const QString &centroCusto,
                                                                    const QString &localFisico, qint64 numeroBem)
{
    int empresa = 0;
    if (!EmpresaDoTexto(codigoEmpresa, empresa) || !data.isValid())
        return {};
    const QString numero = numeroBem != 0 ? QStringLiteral(" and B.NUMEROBEM = :N") : QString();
    const QString filtros = Filtro("A.CODIGOESTAB", codigoEstab) + Filtro("A.CONTACTB", contaCtb) +
                            Filtro("A.CODIGOCENTROCUSTO", centroCusto) + Filtro("A.CODIGOLOCALFISICO", localFisico);
    // The allocations that hold the asset at the end of the date: one a
    // transfer of that day created, not the one it left.
    const auto vigente = [](char alias) {
        return VexaAlocacaoMantida::Sql(QString(QLatin1Char(alias)), QStringLiteral(":D"), QStringLiteral(":S"));
    };
    const QString ativo = QStringLiteral(" and B.DATAINCORPORACAO <= :D and (coalesce(B.SITUACAO, 0) not in (1, 2, 3, 7) "
                                         "or B.DATASITUACAO > :D)");
    QVariantMap valores{{QStringLiteral("E"), empresa}, {QStringLiteral("D"), data}, {QStringLiteral("S"), data.addDays(1)}};
    if (numeroBem != 0)
        valores.insert(QStringLiteral("N"), numeroBem);

    // The asset number chosen, as a condition on a table's assets (empty: every asset).
    const auto bensDoNumero = [&numero](char alias) -> QString {
        return numero.isEmpty() ? QString()
                                : QStringLiteral("%1.CODIGOBEM in (select B.CODIGOBEM from PATBEM B where "
                                                 "B.CODIGOEMPRESA = :E%2)")
                                      .arg(QLatin1Char(alias))
                                      .arg(numero);
    };
    const auto eBensDoNumero = [&](char alias) -> QString {
        return numero.isEmpty() ? QString() : QStringLiteral(" and ") + bensDoNumero(alias);
    };

    std::vector<TBemAtivoPeriodo> bens;
    // The rows of the allocations that their write-offs emptied, by allocation.
    QHash<qint64, size_t> esvaziadas;
    // The places of the rows' charges (VexaEncargosAlocacao), each with its
    // balance in the three books.
    QHash<TChaveAlocacao, std::array<double, 3>> saldos;
    // Per book outside the fiscal one, the assets that hold their fiscal figures there.
    std::vector<QSet<qint64>> comValoresFiscais;
    {
        // The allocation's part of the corporate and fair-value books' values in
        // force at the date, less what its write-offs took of it (the column
        // ParteDe), as the ledgers value it (VexaValorLivroAlocacao).
        const std::vector<QHash<qint64, double>> livros =
            VexaValorLivroAlocacao::ValoresEmVigor(QStringLiteral(":E"), {1, 2}, data, valores, bensDoNumero('A'),
                                                   &comValoresFiscais);
        const QString sql =
            QStringLiteral("select A.CODIGOBEMCONTACONTABIL, B.CODIGOBEM, A.CODIGOESTAB, B.DESCRISAO, B.NUMEROBEM, "
                           "B.ADICAO, B.DATAAQUISICAO, A.QUANTIDADE, A.VALOR, %1, "
                           "A.CONTACTB, coalesce(A.CODIGOCENTROCUSTO, 0), coalesce(A.CODIGOLOCALFISICO, 0), "
                           "B.NUMEROCHAPEIRA, coalesce(B.SITUACAO, 0), coalesce(W.Q, 0), coalesce(W.V, 0) "
                           "from PATBEMCONTACONTABIL A join PATBEM B on B.CODIGOBEM = A.CODIGOBEM "
                           "left join (select Y.CODIGOBEMCONTACONTABIL, sum(Y.QUANTIDADE) Q, sum(Y.VALOR) V "
                           "from PATBAIXABEMCONTACONTABIL Y join PATBEMCONTACONTABIL YA on "
                           "YA.CODIGOBEMCONTACONTABIL = Y.CODIGOBEMCONTACONTABIL where YA.CODIGOEMPRESA = :E and "
                           "Y.DATABAIXA <= :D group by Y.CODIGOBEMCONTACONTABIL) W on "
                           "W.CODIGOBEMCONTACONTABIL = A.CODIGOBEMCONTACONTABIL")
                .arg(VexaValorLivroAlocacao::ParteDe(QStringLiteral("A"), QStringLiteral("coalesce(W.V, 0)"),
                                                     QStringLiteral("coalesce(W.Q, 0)"))) +
            QStringLiteral(" where A.CODIGOEMPRESA = :E and ") + vigente('A') + ativo + numero + filtros +
            QStringLiteral(" order by B.NUMEROBEM, B.ADICAO, A.CODIGOBEMCONTACONTABIL");
        // ValorDe: the book value less its part that the write-offs took.
        const auto mantido = [](double valor, double parte) { return valor - valor * parte; };
        for (TLeitorSQL l(sql, valores); l.Proxima();) {
            TBemAtivoPeriodo b;
            b.CodigoBemContaContabil = l.Inteiro(0);
            b.CodigoBem = l.Inteiro(1);
            b.CodigoEstab = int(l.Inteiro(2));
            b.Descricao = l.Texto(3);
            b.NumeroBem = l.Inteiro(4);
            b.Adicao = int(l.Inteiro(5));
            b.DataAquisicao = l.Data(6);
            b.Quantidade = l.Real(7) - l.Real(15);
            b.Valor = Nutil::RoundValor(l.Real(8) - l.Real(16), 2);
            b.ContaCtb = l.Inteiro(10);
            b.CodigoCentroCusto = l.Inteiro(11);
            b.CodigoLocalFisico = l.Inteiro(12);
            b.NumeroChapeira = l.Texto(13);
            b.Situacao = int(l.Inteiro(14));
            b.ValorSocietario = Nutil::RoundValor(mantido(livros[0].value(b.CodigoBemContaContabil), l.Real(9)), 2);
            b.ValorJusto = Nutil::RoundValor(mantido(livros[1].value(b.CodigoBemContaContabil), l.Real(9)), 2);
            saldos.insert({b.CodigoBem, b.ContaCtb, b.CodigoCentroCusto, b.CodigoLocalFisico, b.CodigoEstab}, {});
            if ((l.Real(15) != 0 || l.Real(16) != 0) && b.Quantidade <= 0 && b.Valor <= 0)
                esvaziadas.insert(b.CodigoBemContaContabil, bens.size());
            bens.push_back(std::move(b));
        }
    }
    if (bens.empty())
        return bens;
    // An allocation its write-offs emptied is in the situation its last one gives.
    if (!esvaziadas.isEmpty())
        for (TLeitorSQL l(QStringLiteral("select Y.CODIGOBEMCONTACONTABIL, Y.TIPOBAIXA from PATBAIXABEMCONTACONTABIL Y "
                                         "join PATBEMCONTACONTABIL Z on Z.CODIGOBEMCONTACONTABIL = "
                                         "Y.CODIGOBEMCONTACONTABIL where Z.CODIGOEMPRESA = :E and Y.DATABAIXA <= :D") +
                              eBensDoNumero('Z') +
                              QStringLiteral(" order by Y.DATABAIXA, Y.CODIGOBAIXABEMCONTACONTABIL"),
                          valores);
             l.Proxima();)
            if (const auto linha = esvaziadas.constFind(l.Inteiro(0)); linha != esvaziadas.cend())
                bens[*linha].Situacao = SituacaoDaBaixa(int(l.Inteiro(1)));
    // The fiscal rate of the configuration started by the date with the highest code.
    {
        QHash<qint64, double> taxas;
        for (TLeitorSQL l(QStringLiteral("select C.CODIGOBEM, C.PERCENTUALENCARGO from PATCFGBEM C where "
                                         "C.CODIGOEMPRESA = :E and C.TIPODEPRECIACAO = 1 and C.DATAINICIAL <= :D") +
                              eBensDoNumero('C') + QStringLiteral(" order by C.CODIGOBEM, C.CODIGOCFGBEM"),
                          valores);
             l.Proxima();)
            taxas[l.Inteiro(0)] = l.Real(1);
        for (TBemAtivoPeriodo &b : bens)
            b.PercentualEncargo = taxas.value(b.CodigoBem);
    }

    // The charges up to the date, in each book the rows the ledgers take
    // (VexaValorLivroAlocacao::LivroDoEncargo, decided per row with the assets
    // that hold their fiscal figures in a book known from the values above),
    // each counted on its day (VexaAlocacaoMantida::SqlEncargoAte: the balance
    // a transfer of the date brings to the allocation it created, dated the
    // next day, counts on the date): the balance (signed) of each row's place
    // and the month's charges as they stream, each of the allocations whose it
    // is (VexaEncargosAlocacao: those of the allocations a row continues since
    // the month began included).
    {
        // The unary plus keeps SQLite from reaching the company's charges through
        // an index that lacks the cost centre and location and then each row in
        // the table: the scan reads most of them, which a pass over the table
        // reads in half the time. PostgreSQL, which plans by its statistics,
        // read them more slowly so.
        const QString empresa = nDMConexao().Dialeto().EhSQLite() ? QStringLiteral("+E.CODIGOEMPRESA")
                                                                  : QStringLiteral("E.CODIGOEMPRESA");
        const QString sql =
            QStringLiteral("select E.CODIGOBEM, E.CODIGOESTAB, E.CONTACTB, E.CODIGOCENTROCUSTO, E.CODIGOLOCALFISICO, "
                           "E.TIPODEPRECIACAO, E.TIPOCONFIGURACAO, E.TIPOENCARGO, E.VALOR, "
                           "case when E.TIPOENCARGO = 1 and E.DATAINICIAL >= :I then E.VALOR else 0 end, E.DATAFINAL "
                           "from PATENCCONTACONTABIL E where ") +
            empresa + QStringLiteral(" = :E and ") +
            VexaAlocacaoMantida::SqlEncargoAte(QStringLiteral("E."), QStringLiteral(":D"), QStringLiteral(":S")) +
            eBensDoNumero('E');
        QVariantMap comInicio = valores;
        comInicio.insert(QStringLiteral("I"), Nutil::StartOfTheMonth(data));
        const VexaEncargosAlocacao::TRepartidor repartidor(valores, data, bensDoNumero('A'));
        QHash<qint64, size_t> linhaDaAlocacao;
        for (size_t i = 0; i < bens.size(); ++i)
            linhaDaAlocacao.insert(bens[i].CodigoBemContaContabil, i);
        std::vector<std::array<double, 3>> doMes(bens.size(), std::array<double, 3>{});
        std::vector<VexaEncargosAlocacao::TParte> partes;
        // The rows of a place come together: the last one found is tried first.
        TChaveAlocacao ultima{-1, 0, 0, 0, 0};
        std::array<double, 3> *saldo = nullptr;
        for (TLeitorSQL l(sql, comInicio); l.Proxima();) {
            const TChaveAlocacao chave{l.Inteiro(0), l.Inteiro(2), l.Inteiro(3), l.Inteiro(4), int(l.Inteiro(1))};
            if (!(chave == ultima)) {
                ultima = chave;
                const auto it = saldos.find(chave);
                saldo = it == saldos.end() ? nullptr : &*it;
            }
            const double doPeriodo = l.Real(9);
            if (!saldo && doPeriodo == 0)
                continue;
            if (doPeriodo != 0)
                repartidor.DoPeriodo({chave.Bem, chave.Estab, chave.Conta, chave.Centro, chave.Local}, l.Data(10),
                                     doPeriodo, data, partes);
            const qint64 metodo = l.Inteiro(5);
            const qint64 tipoConfiguracao = l.Inteiro(6);
            const double assinado = VexaValorLivroAlocacao::SinalEncargo(int(l.Inteiro(7))) * l.Real(8);
            for (size_t livro = 0; livro < 3; ++livro)
                if (VexaValorLivroAlocacao::DosTresLivros(livro, metodo, tipoConfiguracao, chave.Bem,
                                                          comValoresFiscais)) {
                    if (saldo)
                        (*saldo)[livro] += assinado;
                    for (const VexaEncargosAlocacao::TParte &p : partes) {
                        const auto linha = linhaDaAlocacao.constFind(p.Alocacao);
                        if (linha != linhaDaAlocacao.cend())
                            doMes[*linha][livro] += p.Valor;
                    }
                }
            partes.clear();
        }
        for (size_t i = 0; i < bens.size(); ++i) {
            TBemAtivoPeriodo &b = bens[i];
            b.EncargoFiscalMes = Nutil::RoundValor(doMes[i][0], 2);
            b.EncargoSocietarioMes = Nutil::RoundValor(doMes[i][1], 2);
            b.EncargoJustoMes = Nutil::RoundValor(doMes[i][2], 2);
        }
        // Each place's balance shared among the allocations that hold it.
        for (auto it = saldos.cbegin(); it != saldos.cend(); ++it) {
            const TChaveAlocacao &c = it.key();
            for (size_t livro = 0; livro < 3; ++livro) {
                repartidor.Saldo({c.Bem, c.Estab, c.Conta, c.Centro, c.Local}, Nutil::RoundValor((*it)[livro], 2),
                                 data, partes);
                for (const VexaEncargosAlocacao::TParte &p : partes) {
                    const auto linha = linhaDaAlocacao.constFind(p.Alocacao);
                    if (linha == linhaDaAlocacao.cend())
                        continue;
                    TBemAtivoPeriodo &b = bens[*linha];
                    (livro == 0 ? b.EncargoFiscal : livro == 1 ? b.EncargoSocietario : b.EncargoJusto) = p.Valor;
                }
            }
        }
    }
    return bens;
}

int SituacaoDaBaixa(int tipoBaixa)
{
    return tipoBaixa == 2 ? 1 : tipoBaixa == 3 ? 2 : 7;
}

std::vector<TDocumentoBemAtivo> TVexaServicos::ListaDocumentoFisBensAtivosPeriodo(
    const QString &codigoEmpresa, const std::vector<TBemAtivoPeriodo> &bens)
{
    int empresa = 0;
    if (!EmpresaDoTexto(codigoEmpresa, empresa) || bens.empty())
        return {};
    QSet<qint64> listados;
    for (const TBemAtivoPeriodo &b : bens)
        listados.insert(b.CodigoBem);
    std::vector<TDocumentoBemAtivo> documentos;
    for (TLeitorSQL l(QStringLiteral("select D.CODIGOBEM, L.NUMERONF, P.NOMEPESSOA from PATBEMDOCUMENTOFISCAL D "
                                     "join LCTODOCUMENTOFISCAL L on L.CODIGODOCUMENTOFISCAL = D.CODIGODOCUMENTOFISCAL "
                                     "left join PESSOA P on P.CODIGOPESSOA = L.CODIGOPESSOA where D.TIPODOCUMENTO = 0 "
                                     "and D.CODIGOBEM in (select B.CODIGOBEM from PATBEM B where B.CODIGOEMPRESA = :E) "
                                     "order by D.CODIGOBEM, D.CODIGODOCUMENTOFISCAL"),
                      QVariantList{empresa});
         l.Proxima();) {
        const qint64 bem = l.Inteiro(0);
        if (listados.contains(bem))
            documentos.push_back({bem, l.Inteiro(1), l.Texto(2)});
    }
    return documentos;
}

namespace
{

// A dimension of the charges: its column and chart (table, code, classification and description columns).
struct TDimensaoEncargo {
    const char *Coluna;
    const char *Tabela;
    const char *Codigo;
    const char *Classificacao;
    const char *Descricao;
};

const TDimensaoEncargo DimConta{"E.CONTACTB", "PLANOESPEC", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA"};
const TDimensaoEncargo DimCentro{"E.CODIGOCENTROCUSTO", "CENTROCUSTO", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO",
                                 "DESCRCENTROCUSTO"};
const TDimensaoEncargo DimLocal{"E.CODIGOLOCALFISICO", "LOCALFISICO", "CODIGOLOCALFISICO", "CLASSIFLOCALFISICO",
                                "DESCRLOCALFISICO"};

std::vector<TEncargoAlocacao> ListaEncargos(const TDimensaoEncargo &dim, const QDate &data,
                                            const QString &codigoEmpresa, const QString &codigoEstab,
                                            const QString &selecao, int tipoConfiguracao, int tipoDepreciacao,
                                            bool relacionarContas)
{
    int empresa = 0;
    if (!EmpresaDoTexto(codigoEmpresa, empresa) || !data.isValid())
        return {};
    // The book's charges as the ledgers take them: outside the fiscal book also
    // the fiscal charges of the assets that hold their fiscal figures there.
    const QString livro = VexaValorLivroAlocacao::CondicaoEncargos(QStringLiteral("E."), tipoDepreciacao == 0,
                                                                   QStringLiteral(":E"), tipoConfiguracao);
    const QString filtros = Filtro("E.CODIGOESTAB", codigoEstab) + Filtro(dim.Coluna, selecao);
    const QString conta = relacionarContas ? QStringLiteral(", E.CONTACTB, PC.DESCRCONTA") : QString();
    const QString sql =
        QStringLiteral("select P.%1, E.%2, P.%3, sum(E.VALOR)%4 from PATENCCONTACONTABIL E join %5 P on "
                       "P.CODIGOEMPRESA = E.CODIGOEMPRESA and P.%2 = E.%2 ")
            .arg(QLatin1String(dim.Classificacao), QLatin1String(dim.Codigo), QLatin1String(dim.Descricao), conta,
                 QLatin1String(dim.Tabela)) +
        (relacionarContas ? QStringLiteral("left join PLANOESPEC PC on PC.CODIGOEMPRESA = E.CODIGOEMPRESA and "
                                           "PC.CONTACTB = E.CONTACTB ")
                          : QString()) +
        QStringLiteral("where E.CODIGOEMPRESA = :E and E.TIPOENCARGO = 1 and E.DATAINICIAL >= :I and "
                       "E.DATAFINAL <= :F") +
        livro + filtros +
        QStringLiteral(" group by P.%1, E.%2, P.%3%4 order by P.%1%5")
            .arg(QLatin1String(dim.Classificacao), QLatin1String(dim.Codigo), QLatin1String(dim.Descricao), conta,
                 relacionarContas ? QStringLiteral(", E.CONTACTB") : QString());
    std::vector<TEncargoAlocacao> linhas;
    for (TLeitorSQL l(sql, QVariantMap{{QStringLiteral("E"), empresa},
                                       {QStringLiteral("I"), Nutil::StartOfTheMonth(data)},
                                       {QStringLiteral("F"), Nutil::EndOfTheMonth(data)}});
         l.Proxima();) {
        TEncargoAlocacao e;
        e.Classif = l.Texto(0);
        e.CodigoAlocacao = l.Inteiro(1);
        e.Descrisao = l.Texto(2);
        e.Valor = Nutil::RoundValor(l.Real(3), 2);
        if (relacionarContas) {
            e.ContaCtb = l.Inteiro(4);
            e.DescrisaoConta = l.Texto(5);
        }
        linhas.push_back(std::move(e));
    }
    return linhas;
}

} // namespace

std::vector<TEncargoAlocacao> TVexaServicos::ListaEncargosContabeisPeriodo(const QDate &data,
                                                                           const QString &codigoEmpresa,
                                                                           const QString &codigoEstab,
                                                                           const QString &contaCtb,
                                                                           int tipoConfiguracao, int tipoDepreciacao)
{
    return ListaEncargos(DimConta, data, codigoEmpresa, codigoEstab, contaCtb, tipoConfiguracao, tipoDepreciacao,
                         false);
}

std::vector<TEncargoAlocacao> TVexaServicos::ListaEncargosCentrosPeriodo(const QDate &data,
                                                                         const QString &codigoEmpresa,
                                                                         const QString &codigoEstab,
                                                                         const QString &centroCusto,
                                                                         int tipoConfiguracao, int tipoDepreciacao,
                                                                         bool relacionarContas)
{
    return ListaEncargos(DimCentro, data, codigoEmpresa, codigoEstab, centroCusto, tipoConfiguracao, tipoDepreciacao,
                         relacionarContas);
}

std::vector<TEncargoAlocacao> TVexaServicos::ListaEncargosLocaisPeriodo(const QDate &data,
                                                                        const QString &codigoEmpresa,
                                                                        const QString &codigoEstab,
                                                                        const QString &localFisico,
                                                                        int tipoConfiguracao, int tipoDepreciacao,
                                                                        bool relacionarContas)
{
    return ListaEncargos(DimLocal, data, codigoEmpresa, codigoEstab, localFisico, tipoConfiguracao, tipoDepreciacao,
                         relacionarContas);
}
