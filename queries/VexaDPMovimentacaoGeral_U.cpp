#include "VexaDPMovimentacaoGeral_U.h"

#include "EnParam.h"
#include "Nutil.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnRelatorio.h"

#include <set>
#include <string_view>
#include <algorithm>
#include <array>
#include <tuple>

VEXA_REGISTRAR_PROCESSO(TVexaDPMovimentacaoGeral);

namespace VexaMovimentacaoGeral
{

namespace
{

const QString Compra = QStringLiteral("COMPRA");
const QString TransfDestino = QStringLiteral("TRANSFERÊNCIA DESTINO");
const QString TransfOrigem = QStringLiteral("TRANSFERÊNCIA ORIGEM");

bool EhAquisicao(const QString &tipo)
{
    return tipo == Compra || tipo == TransfDestino;
}

bool EhBaixa(const QString &tipo)
{
    return tipo == QLatin1String("PERDA") || tipo == QLatin1String("VENDA") || tipo == QStringLiteral("DEVOLUÇÃO")
           || tipo == TransfOrigem;
}

double Centavos(double v)
{
    return Nutil::RoundValor(v, 2);
}

} // namespace

double TEncargosBem::AntesDe(const QDate &data) const
{
    double soma = Anteriores;
    for (auto it = Periodo.begin(); it != Periodo.end() && it->first < data; ++it)
        soma += it->second;
    return soma;
}

double TEncargosBem::Entre(const QDate &inicio, const QDate &fim) const
{
    double soma = 0;
    for (auto it = Periodo.lower_bound(inicio); it != Periodo.end() && it->first <= fim; ++it)
        soma += it->second;
    return soma;
}

TValores CalcularMovimento(const TMapDados &linha, double valorLivro, const TEncargosBem &encargos,
                           const QDate &inicio, const QDate &fim)
{
    TValores v;
    // What enters the allocation in the period had no balance at its start.
    if (!EhAquisicao(linha.TIPO))
        v.SaldoInicial = valorLivro - encargos.AntesDe(inicio);
    if (EhAquisicao(linha.TIPO))
        v.Aquisicoes = linha.VALOR;
    else if (EhBaixa(linha.TIPO))
        v.Baixas = linha.VALOR;
    if (linha.TIPO == TransfOrigem) {
        v.Depreciacao = encargos.Entre(inicio, linha.DATA);
    } else if (linha.TIPO == TransfDestino) {
        v.Depreciacao = encargos.Entre(linha.DATA, fim);
        v.SaldoFinal = v.Aquisicoes - v.Baixas - encargos.AntesDe(fim);
    } else {
        v.Depreciacao = encargos.Entre(inicio, fim);
    }
    if (linha.TIPO != TransfDestino)
        v.SaldoFinal = v.SaldoInicial + v.Aquisicoes - v.Baixas - v.Depreciacao;
    return {Centavos(v.SaldoInicial), Centavos(v.Aquisicoes), Centavos(v.Baixas), Centavos(v.Depreciacao),
            std::max(0.0, Centavos(v.SaldoFinal))};
}

TValores CalcularSemMovimento(double valorLivro, const TEncargosBem &encargos, const QDate &inicio, const QDate &fim)
{
    TValores v;
    v.SaldoInicial = Centavos(valorLivro - encargos.AntesDe(inicio));
    v.Depreciacao = Centavos(encargos.Entre(inicio, fim));
    v.SaldoFinal = std::max(0.0, Centavos(v.SaldoInicial - v.Depreciacao));
    return v;
}

} // namespace VexaMovimentacaoGeral

namespace
{

TnColunaResultado ColunaValor(const char *nome, const char *rotulo)
{
    return {.Nome = QLatin1String(nome), .Tipo = ftFloat, .Rotulo = QString::fromUtf8(rotulo), .Formato = QStringLiteral("#,##0.00")};
}

QList<TnColunaResultado> ColunasMovimentacao()
{
    return {{.Nome = QStringLiteral("TIPOMOV"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Contas")},
            {.Nome = QStringLiteral("CODIGOEMPRESA"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Empresa")},
            {.Nome = QStringLiteral("CODIGOESTAB"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Filial")},
            {.Nome = QStringLiteral("CODIGOBEM"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Chave do Lançamento")},
            {.Nome = QStringLiteral("DESCRICAOBEM"), .Tamanho = 300, .Rotulo = QStringLiteral("Descrição")},
            {.Nome = QStringLiteral("NUMEROBEM"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Número do Bem")},
            {.Nome = QStringLiteral("NUMEROCHAPEIRA"), .Tamanho = 15, .Rotulo = QStringLiteral("Chapeira")},
            {.Nome = QStringLiteral("DATAGARANTIA"), .Tipo = ftDate, .Rotulo = QStringLiteral("Garantia")},
            {.Nome = QStringLiteral("CONTACTB"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Conta")},
            {.Nome = QStringLiteral("DESCRICAOCONTACTB"), .Tamanho = 50, .Rotulo = QStringLiteral("Descrição da Conta")},
            {.Nome = QStringLiteral("DATA"), .Tipo = ftDate, .Rotulo = QStringLiteral("Data")},
            ColunaValor("AQUISICOES", "Aquisições"),
            ColunaValor("BAIXAS", "Baixas"),
            ColunaValor("DEPRECIACAO", "Depreciação"),
            ColunaValor("DEPRECIACAO_TOTALIZAR", "Depreciação"),
            ColunaValor("SALDOINICIAL", "Saldo Inicial"),
            ColunaValor("SALDOFINAL", "Saldo Final"),
            ColunaValor("SALDOFINAL_TOTALIZAR", "Saldo Final"),
            ColunaValor("PERCENTUALENCARGO", "% Encargo"),
            ColunaValor("TAXAENCARGO", "Taxa Encargo")};
}

// The columns of cdsDados the run writes, in the order of NomesColunasDados.
enum TColunaDados {
    cTipoMov, cCodigoEmpresa, cCodigoEstab, cCodigoBem, cNumeroBem, cNumeroChapeira, cDataGarantia, cDescricaoBem,
    cContaCtb, cDescricaoContaCtb, cTaxaEncargo, cData, cSaldoInicial, cAquisicoes, cBaixas, cDepreciacao, cSaldoFinal,
    cDepreciacaoTotalizar, cSaldoFinalTotalizar, cPercentualEncargo
};
const char *const NomesColunasDados[] = {
    "TIPOMOV", "CODIGOEMPRESA", "CODIGOESTAB", "CODIGOBEM", "NUMEROBEM", "NUMEROCHAPEIRA", "DATAGARANTIA",
    "DESCRICAOBEM", "CONTACTB", "DESCRICAOCONTACTB", "TAXAENCARGO", "DATA", "SALDOINICIAL", "AQUISICOES", "BAIXAS",
    "DEPRECIACAO", "SALDOFINAL", "DEPRECIACAO_TOTALIZAR", "SALDOFINAL_TOTALIZAR", "PERCENTUALENCARGO"};

TnParametro MultiplaMov(const char *alias, const char *caption, const char *dicionario, QString *membro)
{
    return {.Alias = QLatin1String(alias), .Caption = QString::fromUtf8(caption), .Tipo = TnTipoParam::Lookup,
            .Dicionario = QLatin1String(dicionario), .MultiplaSelecao = true, .Membro = membro};
}

QString PeriodoMov(const QString &coluna)
{
    return coluna + QStringLiteral(" between :I and :F");
}

} // namespace

TVexaDPMovimentacaoGeral::TVexaDPMovimentacaoGeral(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Movimentação Geral"),
           .Acoes = {{.Categoria = QStringLiteral("Processos"), .Caption = QStringLiteral("Movimentação Geral"),
                      .Menu = false, .Direito = false}},
           .Parametros = {{.Alias = QStringLiteral("pModelo"), .Caption = QStringLiteral("Modelo"),
                           .Tipo = TnTipoParam::Combo, .Requerido = true,
                           .Lista = QStringLiteral("Analítico=1;Sintético=2"), .Padrao = QStringLiteral("1"),
                           .Membro = &FParams.pModelo},
                          {.Alias = QStringLiteral("pFormaDeprec"), .Caption = QStringLiteral("Forma de Depreciação"),
                           .Tipo = TnTipoParam::Combo, .Requerido = true,
                           .Lista = QStringLiteral("Fiscal=0;Societário=1;Valor Justo=2"), .Padrao = QStringLiteral("0"),
                           .Membro = &FParams.pFormaDeprec},
                          Nparametros::DataInicial(&FParams.pDataInicial,
                                                   {.Invalido = QStringLiteral("Valor inválido para Data Inicial")}),
                          Nparametros::DataFinal(&FParams.pDataFinal,
                                                 {.Invalido = QStringLiteral("Valor inválido para Data Final")}),
                          MultiplaMov("pCodigoEmpresa", "", "CODIGOEMPRESA", &FParams.pCodigoEmpresa),
                          MultiplaMov("pCodigoEstab", "", "CODIGOESTAB", &FParams.pCodigoEstab),
                          MultiplaMov("pContaCtbImo", "Conta Contábil Imobilizado", "CONTACTBIMOB", &FParams.pContaCtbImo),
                          MultiplaMov("pContaCtbInt", "Conta Contábil Intangível", "CONTACTB", &FParams.pContaCtbInt),
                          {.Alias = QStringLiteral("pListarTaxaEncargo"), .Caption = QStringLiteral("Listar Taxa Encargo"),
                           .Tipo = TnTipoParam::SimNao, .Requerido = true, .Padrao = QStringLiteral("0"),
                           .Dica = QStringLiteral("Listar coluna Taxa Encargo"),
                           .Dicionario = QStringLiteral("DICSIMNAO"), .Membro = &FParams.pListarTaxaEncargo},
                          {.Alias = QStringLiteral("pOrdem"), .Caption = QStringLiteral("Ordem"),
                           .Tipo = TnTipoParam::Combo, .Requerido = true,
                           .Lista = QStringLiteral("Código do Bem=1;Número Chapeira=2;Data Movimentação=3;Valor Saldo "
                                                   "Final=4;Data Garantia=5;Número Bem=6"),
                           .Padrao = QStringLiteral("1"), .Membro = &FParams.pOrdem}},
           .Resultados = {{.Nome = QStringLiteral("cdsDados"), .Colunas = ColunasMovimentacao()},
                          {.Nome = QStringLiteral("cdsSintetico"),
                           .Colunas = {{.Nome = QStringLiteral("TIPOMOV"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Contas")},
                                       {.Nome = QStringLiteral("CONTACTB"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Conta")},
                                       {.Nome = QStringLiteral("DESCRICAOCONTACTB"), .Tamanho = 50,
                                        .Rotulo = QStringLiteral("Descrição da Conta")},
                                       ColunaValor("AQUISICOES", "Aquisições"), ColunaValor("BAIXAS", "Baixas"),
                                       ColunaValor("DEPRECIACAO", "Depreciação"), ColunaValor("SALDOFINAL", "Saldo Final")}}}},
          parent)
{
    cdsDados = qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsDados")));
    cdsSintetico = qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsSintetico")));
    for (TnClientDataSet *ds : {cdsDados, cdsSintetico})
        ds->FieldByName(QStringLiteral("TIPOMOV"))->OnGetText = [](TnField *f, QString &texto, bool) {
            texto = f->IsNull() ? QString() : f->AsInteger() == 1 ? QStringLiteral("Imobilizado") : QStringLiteral("Intangível");
        };
}

void TVexaDPMovimentacaoGeral::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    if (FParams.pDataInicial > FParams.pDataFinal)
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("A data inicial deve ser menor que a final"));
    FParams.pCodigoEmpresa = FParams.pCodigoEmpresa.trimmed();
    FParams.pCodigoEstab = FParams.pCodigoEstab.trimmed();
    FParams.pContaCtbImo = FParams.pContaCtbImo.trimmed();
    FContaCtbInt = FParams.pContaCtbInt.trimmed();
    if (FContaCtbInt.isEmpty())
        FContaCtbInt = QStringLiteral("0");
}

QString TVexaDPMovimentacaoGeral::CondicaoLivro(const QString &p) const
{
    switch (FParams.pFormaDeprec) {
    case 0:
        return QStringLiteral(" and %1TIPODEPRECIACAO = 1 and %1TIPOCONFIGURACAO = 1").arg(p);
    case 1:
        return QStringLiteral(" and %1TIPODEPRECIACAO <> 1 and %1TIPOCONFIGURACAO = 1").arg(p);
    default:
        return QStringLiteral(" and %1TIPODEPRECIACAO <> 1 and %1TIPOCONFIGURACAO = 2").arg(p);
    }
}

bool TVexaDPMovimentacaoGeral::Incluido(int filtro, qint64 valor)
{
    const auto [it, novo] = FIncluidos[size_t(filtro)].try_emplace(valor);
    if (novo) {
        const QString &texto = filtro == 0 ? FParams.pContaCtbImo : filtro == 1 ? FContaCtbInt : FParams.pCodigoEstab;
        it->second = Nutilinclusao::CheckInInclusion(valor, texto);
    }
    return it->second;
}

QString TVexaDPMovimentacaoGeral::GetSQLDados() const
{
    const QString colunas = QStringLiteral("D.CODIGOEMPRESA, D.CODIGOBEM, %1 as TIPO, %2 as DATA, D.CODIGOESTAB, "
                                           "D.CONTACTB, D.VALOR");
    const QString compras = QStringLiteral("select ") + colunas.arg(QStringLiteral("'COMPRA'"), QStringLiteral("D.DATAINICIAL"))
                            + QStringLiteral(" from PATBEMCONTACONTABIL D join PATBEM B on B.CODIGOBEM = D.CODIGOBEM and "
                                             "B.DATAAQUISICAO = D.DATAINICIAL");
    const QString baixas =
        QStringLiteral("select ")
        + colunas.arg(QStringLiteral("case B.TIPOBAIXA when 2 then 'PERDA' when 3 then 'VENDA' when 7 then 'DEVOLUÇÃO' "
                                     "else '' end"),
                      QStringLiteral("B.DATABAIXA"))
        + QStringLiteral(" from PATBEMCONTACONTABIL D join PATBAIXABEMCONTACONTABIL B on B.CODIGOBEMCONTACONTABIL = "
                         "D.CODIGOBEMCONTACONTABIL");
    // An allocation a transfer closed in the period, and one it created: an allocation
    // both created and closed by transfers in the period is both.
    const auto transferencia = [&](const char *tipo, const char *data, const char *ligacao) -> QString {
        return QStringLiteral("select ") + colunas.arg(QStringLiteral("'%1'").arg(QString::fromUtf8(tipo)),
                                                       QLatin1String(data))
               + QStringLiteral(" from PATBEMCONTACONTABIL D join PATTRANSFBEMCONTACONTABIL T on "
                                "T.CODIGOBEMCONTACONTABIL = D.%1 where ")
                     .arg(QLatin1String(ligacao))
               + PeriodoMov(QStringLiteral("T.DATATRANSF")) + QStringLiteral(" and ") + PeriodoMov(QLatin1String(data));
    };
    const QString transferencias = transferencia("TRANSFERÊNCIA ORIGEM", "D.DATAFINAL", "CODIGOBEMCONTACONTABIL")
                                   + QStringLiteral(" union ")
                                   + transferencia("TRANSFERÊNCIA DESTINO", "D.DATAINICIAL", "CODIGOORIGEM");
    const auto contas = [](const QString &filtro) {
        return Nutilinclusao::FilterInterval(QStringLiteral("S.CONTACTB"), filtro, Nutilinclusao::SemConector);
    };
    return QStringLiteral("select S.CODIGOEMPRESA, S.CODIGOBEM, PB.DESCRISAO, PB.NUMEROBEM, PB.NUMEROCHAPEIRA, "
                          "PB.DATAGARANTIA, S.TIPO, S.DATA, S.CODIGOESTAB, S.CONTACTB, P.DESCRCONTA, P.TAXAENCARGO, "
                          "S.VALOR from (")
           + compras + QStringLiteral(" union ") + baixas + QStringLiteral(" union ") + transferencias
           + QStringLiteral(") S join PLANOESPEC P on P.CODIGOEMPRESA = S.CODIGOEMPRESA and P.CONTACTB = S.CONTACTB "
                            "join PATBEM PB on PB.CODIGOBEM = S.CODIGOBEM where ")
           + PeriodoMov(QStringLiteral("S.DATA"))
           + Nutilinclusao::FilterInterval(QStringLiteral("S.CODIGOEMPRESA"), FParams.pCodigoEmpresa)
           + Nutilinclusao::FilterInterval(QStringLiteral("S.CODIGOESTAB"), FParams.pCodigoEstab)
           + QStringLiteral(" and (") + contas(FParams.pContaCtbImo) + QStringLiteral(" or ") + contas(FContaCtbInt)
           + QLatin1Char(')');
}

void TVexaDPMovimentacaoGeral::LerConfiguracoes()
{
    FBens.clear();
    // The book's configuration in force in the period, the latest (by start, then
    // code) when several are, with its asset's description. Chosen here: sorted
    // in the statement, SQLite took five times as long.
    for (TLeitorSQL r(QStringLiteral("select C.CODIGOBEM, C.DATAINICIAL, C.CODIGOCFGBEM, C.PERCENTUALENCARGO, "
                                     "C.VALORSOCIETARIO, PB.CODIGOBEM, PB.NUMEROBEM, PB.DESCRISAO, PB.NUMEROCHAPEIRA, "
                                     "PB.DATAGARANTIA from PATCFGBEM C left join PATBEM PB on PB.CODIGOBEM = "
                                     "C.CODIGOBEM where ")
                          + CondicaoConfiguracao(),
                      QVariantMap{{QStringLiteral("I"), FParams.pDataInicial}, {QStringLiteral("F"), FParams.pDataFinal}});
         r.Proxima();) {
        const auto [it, novo] = FBens.try_emplace(r.Inteiro(0));
        TBem &b = it->second;
        const std::pair<QDate, qint64> configuracao{r.Data(1), r.Inteiro(2)};
        if (!novo && configuracao < b.Configuracao)
            continue;
        b.Configuracao = configuracao;
        b.Percentual = r.Real(3);
        b.TemPercentual = !r.Nulo(3);
        b.ValorSocietario = r.Real(4);
        if (b.Cadastrado || r.Nulo(5))
            continue;
        b.Cadastrado = true;
        b.NUMEROBEM = r.Inteiro(6);
        b.DESCRICAOBEM = r.Texto(7);
        b.NUMEROCHAPEIRA = r.Texto(8);
        b.DATAGARANTIA = r.Nulo(9) ? QDate() : r.Data(9);
    }
}

QString TVexaDPMovimentacaoGeral::CondicaoConfiguracao() const
{
    return QStringLiteral("C.DATAINICIAL <= :F and (C.DATAFINAL is null or C.DATAFINAL >= :I)")
           + CondicaoLivro(QStringLiteral("C."))
           + Nutilinclusao::FilterInterval(QStringLiteral("C.CODIGOEMPRESA"), FParams.pCodigoEmpresa);
}

void TVexaDPMovimentacaoGeral::LerEncargos()
{
    const QString livro = CondicaoLivro(QStringLiteral("C."))
                          + Nutilinclusao::FilterInterval(QStringLiteral("C.CODIGOEMPRESA"), FParams.pCodigoEmpresa);
    const QVariantMap periodo{{QStringLiteral("I"), FParams.pDataInicial}, {QStringLiteral("F"), FParams.pDataFinal}};
    for (TLeitorSQL r(QStringLiteral("select C.CODIGOBEM, sum(C.VALOR) from PATENCCONTACONTABIL C where "
                                     "C.TIPOENCARGO = 1")
                          + livro + QStringLiteral(" and C.DATAINICIAL < :I group by C.CODIGOBEM"),
                      QVariantMap{{QStringLiteral("I"), FParams.pDataInicial}});
         r.Proxima();) {
        const auto it = FBens.find(r.Inteiro(0));
        if (it != FBens.end())
            it->second.Encargos.Anteriores = r.Real(1);
    }
    // The charges begun or ended in the period, as stored: those of depreciation
    // begun in it are added up here per month, and every one names an allocation
    // charged in the period. Grouped or made distinct in the statement, PostgreSQL
    // read them through the asset index to keep the groups' order (random reads of
    // the whole table) and SQLite sorted them. The book is tested before the dates
    // (SQLite tests the terms in their order; a date comparison costs more).
    qint64 codigo = 0;
    TBem *bem = nullptr;
    for (TLeitorSQL r(QStringLiteral("select C.CODIGOBEM, C.DATAINICIAL, C.VALOR, C.TIPOENCARGO, C.CODIGOEMPRESA, "
                                     "C.CODIGOESTAB, C.CONTACTB from PATENCCONTACONTABIL C where (1 = 1)")
                          + livro + QStringLiteral(" and (") + PeriodoMov(QStringLiteral("C.DATAINICIAL"))
                          + QStringLiteral(" or ") + PeriodoMov(QStringLiteral("C.DATAFINAL")) + QLatin1Char(')'),
                      periodo);
         r.Proxima();) {
        if (!bem || r.Inteiro(0) != codigo) {
            codigo = r.Inteiro(0);
            const auto it = FBens.find(codigo);
            bem = it == FBens.end() ? nullptr : &it->second;
            if (!bem)
                continue;
        }
        const QDate inicio = r.Data(1);
        if (r.Inteiro(3) == 1 && inicio >= FParams.pDataInicial && inicio <= FParams.pDataFinal)
            bem->Encargos.Periodo[inicio] += r.Real(2);
        const std::array<qint64, 3> alocacao{r.Inteiro(4), r.Inteiro(5), r.Inteiro(6)};
        if (std::find(bem->Alocacoes.begin(), bem->Alocacoes.end(), alocacao) == bem->Alocacoes.end())
            bem->Alocacoes.push_back(alocacao);
    }
    // The value of each asset's allocations in force, by branch and account.
    for (TLeitorSQL r(QStringLiteral("select A.CODIGOBEM, A.CODIGOESTAB, A.CONTACTB, A.VALOR from PATBEMCONTACONTABIL "
                                     "A where A.DATAINICIAL <= :F and (A.DATAFINAL is null or A.DATAFINAL >= :I) and "
                                     "A.CODIGOBEM in (select C.CODIGOBEM from PATCFGBEM C where ")
                          + CondicaoConfiguracao() + QLatin1Char(')'),
                      periodo);
         r.Proxima();) {
        const auto it = FBens.find(r.Inteiro(0));
        if (it == FBens.end())
            continue;
        auto &valores = it->second.Valores;
        const qint64 estab = r.Inteiro(1), conta = r.Inteiro(2);
        const auto v = std::find_if(valores.begin(), valores.end(), [&](const auto &x) {
            return std::get<0>(x) == estab && std::get<1>(x) == conta;
        });
        if (v == valores.end())
            valores.emplace_back(estab, conta, r.Real(3));
        else
            std::get<2>(*v) += r.Real(3);
    }
}

const TVexaDPMovimentacaoGeral::TConta &TVexaDPMovimentacaoGeral::Conta(qint64 empresa, qint64 conta)
{
    const auto [it, nova] = FContas.try_emplace({empresa, conta});
    if (nova)
        for (TLeitorSQL r(QStringLiteral("select P.DESCRCONTA, P.TAXAENCARGO from PLANOESPEC P where "
                                         "P.CODIGOEMPRESA = :E and P.CONTACTB = :C"),
                          QVariantList{empresa, conta});
             r.Proxima();)
            it->second = {true, r.Texto(0), r.Nulo(1) ? QVariant() : QVariant(r.Real(1))};
    return it->second;
}

double TVexaDPMovimentacaoGeral::ValorLivro(const TBem &bem, double valorAlocacao) const
{
    // The fiscal book's value is the allocation's; the others' their configuration's.
    return FParams.pFormaDeprec == 0 ? valorAlocacao : bem.ValorSocietario;
}

void TVexaDPMovimentacaoGeral::Gravar(int tipomov, qint64 empresa, qint64 estab, qint64 bem, qint64 numero,
                                      const QString &chapeira, const QDate &garantia, const QString &descricao,
                                      qint64 conta, const QString &descrConta, const QVariant &taxa, const QDate &data,
                                      const VexaMovimentacaoGeral::TValores &v, const QVariant &totalizar,
                                      const TBem &cfg)
{
    TnLinhaCarga &l = *FLinha;
    const auto c = [this](TColunaDados coluna) { return FColunas[size_t(coluna)]; };
    l.Limpar();
    l.Inteiro(c(cTipoMov), tipomov);
    l.Inteiro(c(cCodigoEmpresa), int(empresa));
    l.Inteiro(c(cCodigoEstab), int(estab));
    l.Real(c(cCodigoBem), double(bem));
    l.Real(c(cNumeroBem), double(numero));
    l.Texto(c(cNumeroChapeira), chapeira);
    l.Data(c(cDataGarantia), garantia);
    l.Texto(c(cDescricaoBem), descricao);
    l.Real(c(cContaCtb), double(conta));
    l.Texto(c(cDescricaoContaCtb), descrConta);
    if (!taxa.isNull())
        l.Real(c(cTaxaEncargo), taxa.toDouble());
    l.Data(c(cData), data);
    l.Real(c(cSaldoInicial), v.SaldoInicial);
    l.Real(c(cAquisicoes), v.Aquisicoes);
    l.Real(c(cBaixas), v.Baixas);
    l.Real(c(cDepreciacao), v.Depreciacao);
    l.Real(c(cSaldoFinal), v.SaldoFinal);
    // Totals: a copy, 0 for a purchase another row of the asset carries, empty without movement.
    if (!totalizar.isNull()) {
        l.Real(c(cDepreciacaoTotalizar), totalizar.toBool() ? v.Depreciacao : 0.0);
        l.Real(c(cSaldoFinalTotalizar), totalizar.toBool() ? v.SaldoFinal : 0.0);
    }
    if (cfg.TemPercentual)
        l.Real(c(cPercentualEncargo), cfg.Percentual);
    cdsDados->CarregarLinha(l);
}

void TVexaDPMovimentacaoGeral::Executar()
{
    using namespace VexaMovimentacaoGeral;
    TnDMPowerParam::Executar();
    cdsDados->EmptyDataSet();
    cdsSintetico->EmptyDataSet();
    // The rows go into cdsDados as they are made; a failed run leaves it empty.
    cdsDados->IniciarCarga();
    FLinha = std::make_unique<TnLinhaCarga>(cdsDados);
    if (FColunas.empty()) {
        const std::vector<TnFieldDef> colunas = cdsDados->Colunas();
        for (const char *nome : NomesColunasDados)
            FColunas.push_back(int(std::find_if(colunas.begin(), colunas.end(),
                                                [nome](const TnFieldDef &d) {
                                                    return d.Name.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
                                                })
                                   - colunas.begin()));
    }
    try {
        Gerar();
    } catch (...) {
        FBens.clear();
        cdsDados->EmptyDataSet();
        throw;
    }
    cdsDados->FinalizarCarga();
    FLinha.reset();
}

void TVexaDPMovimentacaoGeral::Gerar()
{
    using namespace VexaMovimentacaoGeral;
    FContas.clear();
    for (auto &incluidos : FIncluidos)
        incluidos.clear();
    LerConfiguracoes();
    LerEncargos();
    const QVariantMap periodo{{QStringLiteral("I"), FParams.pDataInicial}, {QStringLiteral("F"), FParams.pDataFinal}};
    // Both sections' movements in one read, each row going to the sections of its account.
    std::vector<TMapDados> linhas[2];
    for (TLeitorSQL r(GetSQLDados(), periodo); r.Proxima();) {
        // Only assets in the book: those with its configuration in force.
        const auto bem = FBens.find(r.Inteiro(1));
        if (bem == FBens.end())
            continue;
        const TBem &b = bem->second;
        const qint64 empresa = r.Inteiro(0), conta = r.Inteiro(9);
        // Texts of the same asset or account are shared by its rows.
        TConta &c = FContas[{empresa, conta}];
        if (!c.Existe)
            c = {true, r.Texto(10), r.Nulo(11) ? QVariant() : QVariant(r.Real(11))};
        for (int secao = 1; secao <= 2; ++secao)
            if (Incluido(secao - 1, conta))
                linhas[secao - 1].push_back({secao, empresa, bem->first, b.NUMEROBEM, r.Inteiro(8), conta,
                                             b.DESCRICAOBEM, b.NUMEROCHAPEIRA, r.Texto(6).trimmed(), c.DESCRCONTA,
                                             b.DATAGARANTIA, r.Data(7), c.TAXAENCARGO, r.Real(12)});
    }
    static const TEncargosBem semEncargos;
    for (int secao = 1; secao <= 2; ++secao) {
        std::vector<TMapDados> &movimentos = linhas[secao - 1];
        std::stable_sort(movimentos.begin(), movimentos.end(), [](const TMapDados &a, const TMapDados &b) {
            return std::tie(a.CODIGOBEM, a.DATA, a.CODIGOESTAB, a.CONTACTB, a.TIPO, a.VALOR)
                   < std::tie(b.CODIGOBEM, b.DATA, b.CODIGOESTAB, b.CONTACTB, b.TIPO, b.VALOR);
        });
        // Assets a transfer or write-off row carries in each company and branch.
        std::set<std::tuple<qint64, qint64, qint64>> levados;
        std::set<std::tuple<qint64, qint64, qint64, qint64>> movimentados;
        for (const TMapDados &l : movimentos) {
            if (l.TIPO != Compra && (EhAquisicao(l.TIPO) || EhBaixa(l.TIPO)))
                levados.insert({l.CODIGOEMPRESA, l.CODIGOESTAB, l.CODIGOBEM});
            movimentados.insert({l.CODIGOEMPRESA, l.CODIGOESTAB, l.CODIGOBEM, l.CONTACTB});
        }
        for (const TMapDados &l : movimentos) {
            const TBem &b = FBens.at(l.CODIGOBEM);
            const TValores v =
                CalcularMovimento(l, ValorLivro(b, l.VALOR), b.Encargos, FParams.pDataInicial, FParams.pDataFinal);
            const bool totalizar =
                l.TIPO != Compra || !levados.contains({l.CODIGOEMPRESA, l.CODIGOESTAB, l.CODIGOBEM});
            Gravar(secao, l.CODIGOEMPRESA, l.CODIGOESTAB, l.CODIGOBEM, l.NUMEROBEM, l.NUMEROCHAPEIRA, l.DATAGARANTIA,
                   l.DESCRICAOBEM, l.CONTACTB, l.DESCRCONTA, l.TAXAENCARGO, l.DATA, v, totalizar, b);
        }
        // Allocations with charges in the period and no movement, of an asset and
        // an account in the chart; the value of its allocations in force. The texts
        // are the asset's, taken when the row is written.
        std::vector<TMapDadosEncargos> semMovimento;
        for (const auto &[codigo, b] : FBens) {
            if (!b.Cadastrado)
                continue;
            for (const auto &[empresa, estab, conta] : b.Alocacoes)
                if (Incluido(secao - 1, conta) && Incluido(2, estab)
                    && !movimentados.contains({empresa, estab, codigo, conta})) {
                    TMapDadosEncargos &e = semMovimento.emplace_back();
                    e.TIPOMOV = secao;
                    e.CODIGOEMPRESA = empresa;
                    e.CODIGOESTAB = estab;
                    e.CODIGOBEM = codigo;
                    e.CONTACTB = conta;
                }
        }
        std::sort(semMovimento.begin(), semMovimento.end(), [](const TMapDadosEncargos &a, const TMapDadosEncargos &b) {
            return std::tie(a.CODIGOBEM, a.CODIGOEMPRESA, a.CODIGOESTAB, a.CONTACTB)
                   < std::tie(b.CODIGOBEM, b.CODIGOEMPRESA, b.CODIGOESTAB, b.CONTACTB);
        });
        for (TMapDadosEncargos &e : semMovimento) {
            const TConta &c = Conta(e.CODIGOEMPRESA, e.CONTACTB);
            if (!c.Existe)
                continue;
            const TBem &b = FBens.at(e.CODIGOBEM);
            for (const auto &[estab, conta, valor] : b.Valores)
                if (estab == e.CODIGOESTAB && conta == e.CONTACTB)
                    e.VALOR = valor;
            Gravar(secao, e.CODIGOEMPRESA, e.CODIGOESTAB, e.CODIGOBEM, b.NUMEROBEM, b.NUMEROCHAPEIRA, b.DATAGARANTIA,
                   b.DESCRICAOBEM, e.CONTACTB, c.DESCRCONTA, c.TAXAENCARGO, QDate(),
                   CalcularSemMovimento(ValorLivro(b, e.VALOR), b.Encargos, FParams.pDataInicial, FParams.pDataFinal),
                   QVariant(), b);
        }
    }
    FBens.clear();
}

std::optional<TnRelatorio> TVexaDPMovimentacaoGeral::Relatorio()
{
    TnRelatorio r = CabecalhoRelatorio();
    r.CampoGrupo = QStringLiteral("TIPOMOV");
    if (FParams.pModelo == 2) {
        // One line per section and account, with what enters the totals.
        std::map<std::pair<int, qint64>, std::pair<QString, std::array<double, 4>>> contas;
        for (cdsDados->First(); !cdsDados->Eof(); cdsDados->Next()) {
            const auto f = [this](const char *nome) { return cdsDados->FieldByName(QLatin1String(nome)); };
            auto &[descricao, somas] = contas[{f("TIPOMOV")->AsInteger(), qint64(f("CONTACTB")->AsFloat())}];
            descricao = f("DESCRICAOCONTACTB")->AsString();
            somas[0] += f("AQUISICOES")->AsFloat();
            somas[1] += f("BAIXAS")->AsFloat();
            somas[2] += f("DEPRECIACAO_TOTALIZAR")->AsFloat();
            somas[3] += f("SALDOFINAL_TOTALIZAR")->AsFloat();
        }
        cdsSintetico->EmptyDataSet();
        for (const auto &[chave, conta] : contas) {
            cdsSintetico->Append();
            cdsSintetico->FieldByName(QStringLiteral("TIPOMOV"))->SetAsInteger(chave.first);
            cdsSintetico->FieldByName(QStringLiteral("CONTACTB"))->SetAsFloat(double(chave.second));
            cdsSintetico->FieldByName(QStringLiteral("DESCRICAOCONTACTB"))->SetAsString(conta.first);
            int i = 0;
            for (const char *nome : {"AQUISICOES", "BAIXAS", "DEPRECIACAO", "SALDOFINAL"})
                cdsSintetico->FieldByName(QLatin1String(nome))->SetAsFloat(Nutil::RoundValor(conta.second[size_t(i++)], 2));
            cdsSintetico->Post();
        }
        r.DataSet = cdsSintetico;
        r.Colunas = {QStringLiteral("CONTACTB"), QStringLiteral("DESCRICAOCONTACTB"), QStringLiteral("AQUISICOES"),
                     QStringLiteral("BAIXAS"), QStringLiteral("DEPRECIACAO"), QStringLiteral("SALDOFINAL")};
        r.CamposTotal = {QStringLiteral("AQUISICOES"), QStringLiteral("BAIXAS"), QStringLiteral("DEPRECIACAO"),
                         QStringLiteral("SALDOFINAL")};
        return r;
    }
    static const char *const ordens[] = {"CODIGOBEM", "NUMEROCHAPEIRA", "DATA", "SALDOFINAL", "DATAGARANTIA", "NUMEROBEM"};
    const int ordem = std::clamp(FParams.pOrdem, 1, 6);
    cdsDados->SetIndexFieldNames(QStringLiteral("TIPOMOV;%1;CODIGOBEM").arg(QLatin1String(ordens[ordem - 1])));
    r.DataSet = cdsDados;
    r.Colunas = {QStringLiteral("NUMEROBEM"), QStringLiteral("DESCRICAOBEM"), QStringLiteral("NUMEROCHAPEIRA"),
                 QStringLiteral("CODIGOESTAB"), QStringLiteral("CONTACTB"), QStringLiteral("DATA"),
                 QStringLiteral("SALDOINICIAL"), QStringLiteral("AQUISICOES"), QStringLiteral("BAIXAS"),
                 QStringLiteral("DEPRECIACAO"), QStringLiteral("SALDOFINAL"), QStringLiteral("PERCENTUALENCARGO")};
    if (FParams.pListarTaxaEncargo)
        r.Colunas << QStringLiteral("TAXAENCARGO");
    r.CamposTotal = {QStringLiteral("AQUISICOES"), QStringLiteral("BAIXAS")};
    return r;
}
